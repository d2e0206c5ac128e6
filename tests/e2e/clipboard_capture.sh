#!/usr/bin/env bash
# The real program records a copy made by another program, and keeps it on disk.
set -euo pipefail
fail() { echo "FAIL: $*"; exit 1; }
. "$(dirname "$0")/lib/program.bash"

cfg="$XDG_CONFIG_HOME/Quillbay/defaults.json"
mkdir -p "$(dirname "$cfg")"
printf '{"app.hasCompletedOnboarding": true}' > "$cfg"
history="$XDG_DATA_HOME/Quillbay/clipboard.json"

start_program
printf 'copied elsewhere %s' "$$" | xclip -selection clipboard -i
# Well within the half second on an idle machine; the limit is for a loaded one.
wait_for 10 "the copy in $history" grep -q "copied elsewhere $$" "$history"
[ "$(stat -c %a "$history")" = 600 ] || fail "history mode $(stat -c %a "$history")"
[ "$(stat -c %a "$(dirname "$history")")" = 700 ] || fail "folder mode"
kill -TERM "$pid"; wait "$pid" || fail "exit status $?"
echo "1 passed, 0 failed"
