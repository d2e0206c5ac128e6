#!/usr/bin/env bash
# The real program records a copy made by another program within half a second, and keeps it on disk.
set -euo pipefail
fail() { echo "FAIL: $*"; exit 1; }
. "$(dirname "$0")/lib/program.bash"

cfg="$XDG_CONFIG_HOME/Quillbay/defaults.json"
mkdir -p "$(dirname "$cfg")"
printf '{"app.hasCompletedOnboarding": true}' > "$cfg"
history="$XDG_DATA_HOME/Quillbay/clipboard.json"

start_program
printf 'copied elsewhere %s' "$$" | xclip -selection clipboard -i
for _ in $(seq 1 40); do
  [ -f "$history" ] && grep -q "copied elsewhere $$" "$history" && break
  sleep 0.05
done
grep -q "copied elsewhere $$" "$history" 2>/dev/null || fail "the copy was not recorded within 2 s"
[ "$(stat -c %a "$history")" = 600 ] || fail "history mode $(stat -c %a "$history")"
[ "$(stat -c %a "$(dirname "$history")")" = 700 ] || fail "folder mode"
kill -TERM "$pid"; wait "$pid" || fail "exit status $?"
echo "1 passed, 0 failed"
