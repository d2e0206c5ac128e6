#!/usr/bin/env bash
# Runs one e2e script and fails it when the program printed a warning of Qt's own (a "QColor::fromRgbF:
# Alpha parameter out of range", a "QPainter::begin" and the like), even when the script itself passed.
# Every start of "$QB_BIN" goes through a wrapper that copies the program's stderr to a log. The
# program's own lines are its messages to the user and do not count: they are told apart by their
# source file, which our code is built to carry (QT_MESSAGELOGCONTEXT) and Qt's libraries are not.
set -uo pipefail
script="$1"; shift

log="$HOME/qb-stderr.log"
: > "$log"
: > "$log.pids"
wrapper="$HOME/.qb-bin-wrapper"
cat > "$wrapper" <<WRAP
#!/usr/bin/env bash
# The log keeps the markers; what the script itself sees is the program's text as it is.
exec 2> >(tee -a "$log" | sed -u -E 's/ \[qb-(warning|critical|fatal) [^]]*\]\$//' >&2)
echo "\$! \$\$" >> "$log.pids"
exec "$QB_BIN" "\$@"
WRAP
chmod +x "$wrapper"
export QB_BIN="$wrapper"
# Each warning and worse carries a marker at its end, with the file that raised it: "unknown" inside
# Qt's libraries, a path under /usr for Qt's headers.
export QT_MESSAGE_PATTERN='%{if-category}%{category}: %{endif}%{message}%{if-warning} [qb-warning %{file}]%{endif}%{if-critical} [qb-critical %{file}]%{endif}%{if-fatal} [qb-fatal %{file}]%{endif}'

bash "$script" "$@"
rc=$?

# Let every program started and its copy of stderr finish before reading the log (at most 5 s).
. "$(dirname "${BASH_SOURCE[0]}")/wait.bash"
all_ended() {
  local tee program
  while read -r tee program; do
    gone "$program" || return 1
    [ -z "$tee" ] || gone "$tee" || return 1
  done < "$log.pids"
}
poll 5 all_ended || true

qt=$(grep -E '\[qb-(warning|critical|fatal) (unknown|/usr/[^]]*)\]$' "$log" || true)
if [ -n "$qt" ]; then
  echo "FAIL: the program printed Qt warnings:"
  echo "$qt" | sed -E 's/ \[qb-[a-z]+ [^]]*\]$//' | sort | uniq -c
  exit 1
fi
exit "$rc"
