#!/usr/bin/env bash
# Quitting with "clipboard.clearOnQuit" on keeps exactly the pinned entries on disk, also on SIGTERM;
# with it off the history file is left as it was. The history lives in a 0700 folder with mode 0600.
set -euo pipefail
fail() { echo "FAIL: $*"; exit 1; }
. "$(dirname "$0")/lib/program.bash"

support="$XDG_DATA_HOME/Quillbay"
cfg="$XDG_CONFIG_HOME/Quillbay/defaults.json"
mkdir -p "$support" "$(dirname "$cfg")"
seed() {
  cat > "$support/clipboard.json" <<'JSON'
[{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","kind":"text","date":788918400,"pinned":true,"text":"keep me"},
 {"id":"7F9619FF-8B86-D011-B42D-00C04FC964FF","kind":"text","date":788918500,"pinned":false,"text":"drop me"}]
JSON
}

run_and_term() {
  local pid
  start_program
  kill -TERM "$pid"
  wait "$pid" || fail "exit status $?"
}

# clearOnQuit off: untouched.
printf '{"app.hasCompletedOnboarding": true}' > "$cfg"
seed
before=$(sha256sum "$support/clipboard.json")
run_and_term
[ "$(sha256sum "$support/clipboard.json")" = "$before" ] || fail "history changed with clearOnQuit off"

# clearOnQuit on: only the pinned entry stays.
printf '{"app.hasCompletedOnboarding": true, "clipboard.clearOnQuit": true}' > "$cfg"
seed
run_and_term
grep -q 'keep me' "$support/clipboard.json" || fail "the pinned entry is gone"
if grep -q 'drop me' "$support/clipboard.json"; then fail "the unpinned entry survived the quit"; fi
[ "$(stat -c %a "$support/clipboard.json")" = 600 ] || fail "history mode $(stat -c %a "$support/clipboard.json")"
[ "$(stat -c %a "$support")" = 700 ] || fail "support folder mode $(stat -c %a "$support")"
echo "1 passed, 0 failed"
