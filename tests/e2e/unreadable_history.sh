#!/usr/bin/env bash
# The real program with a 50-entry history holding one bad entry: it starts empty, says so on stderr,
# and the first copy keeps the old file beside the new one, byte for byte.
set -euo pipefail
fail() { echo "FAIL: $*"; exit 1; }
. "$(dirname "$0")/lib/program.bash"

cfg="$XDG_CONFIG_HOME/Quillbay/defaults.json"
mkdir -p "$(dirname "$cfg")"
printf '{"app.hasCompletedOnboarding": true}' > "$cfg"
history="$XDG_DATA_HOME/Quillbay/clipboard.json"
mkdir -p "$(dirname "$history")"
{
  printf '['
  for i in $(seq 1 50); do
    [ "$i" -gt 1 ] && printf ','
    pinned=false; [ "$i" = 25 ] && pinned='"yes"'
    printf '{"id":"%08X-0000-4000-8000-000000000000","kind":"text","text":"entry %d","date":%d.5,"pinned":%s}' \
      "$i" "$i" "$((700000000 + i))" "$pinned"
  done
  printf ']'
} > "$history"
chmod 0644 "$history"
before=$(sha256sum < "$history")

start_program
log="$QB_LOG"
# Read at start-up: the program has said so and moved nothing yet.
grep -q "clipboard history .* is unreadable" "$log" || fail "nothing logged about the unreadable file: $(cat "$log")"
[ -e "$history.unreadable" ] && fail "moved aside before any save"
printf 'new copy %s' "$$" | xclip -selection clipboard -i
wait_for 10 "the copy in $history" grep -q "new copy $$" "$history"
[ -f "$history.unreadable" ] || fail "no clipboard.json.unreadable"
[ "$(sha256sum < "$history.unreadable")" = "$before" ] || fail "the kept copy differs from the old file"
[ "$(stat -c %a "$history.unreadable")" = 600 ] || fail "kept copy mode $(stat -c %a "$history.unreadable")"
[ "$(grep -o '"id"' "$history" | wc -l)" = 1 ] || fail "the new history is not the one copy"
kill -TERM "$pid"; wait "$pid" || fail "exit status $?"
mkdir -p "$QB_ARTIFACTS" && cp "$log" "$QB_ARTIFACTS/unreadable_history.log"
grep -q "Kept the unreadable clipboard history" "$log" || fail "nothing logged about keeping it"
grep -q "entry 1" "$log" && fail "clipboard contents in the log"
echo "1 passed, 0 failed"
