#!/usr/bin/env bash
# The real program: one instance per session, no window and no preference written once onboarding is
# done, and an orderly quit on SIGTERM.
set -euo pipefail
fail() { echo "FAIL: $*"; exit 1; }
. "$(dirname "$0")/lib/program.bash"

cfg="$XDG_CONFIG_HOME/Quillbay/defaults.json"
mkdir -p "$(dirname "$cfg")"
printf '{"app.hasCompletedOnboarding": true}' > "$cfg"
before=$(sha256sum "$cfg")

start_program
[ -e "$XDG_RUNTIME_DIR/quillbay.lock" ] || fail "no lock taken"

timeout 5 "$QB_BIN"; rc=$?
[ "$rc" -eq 0 ] || fail "second instance exited with $rc"
kill -0 "$pid" || fail "first instance died"

# Start-up is over: the panel is override-redirect; any window the manager manages would be one the program opened.
clients=$(xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -o '0x[0-9a-f]*' || true)
[ -z "$clients" ] || fail "a window is shown: $clients"
[ "$(sha256sum "$cfg")" = "$before" ] || fail "preferences were written without an assignment"

kill -TERM "$pid"
poll 5 gone "$pid" || fail "still running 5 s after SIGTERM"
wait "$pid" || fail "exit status $?"
echo "1 passed, 0 failed"
