#!/usr/bin/env bash
# The real program: one instance per session, whose second start opens the running one's panel on the
# tool selector and leaves; no window, no window icon and no preference written once onboarding is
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

read -r sw sh < <(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2] }')
cx=$((sw / 2))
desktop=$(pixel 20 700)
# No icon work at start: the notch has no window icon, and no image format has been loaded for one.
windows=$(xdotool search --pid "$pid" 2>/dev/null || true)
[ -n "$windows" ] || fail "no window of the program found"
for w in $windows; do
  xprop -id "$w" _NET_WM_ICON 2>/dev/null | grep -q 'not found' || fail "window $w has an icon at start"
done
! grep -q '/imageformats/' "/proc/$pid/maps" || fail "image format plugins loaded at start: $(grep -o '[^/]*imageformats/[^ ]*' "/proc/$pid/maps" | sort -u)"

bare "$((cx - 280))" 80 || fail "the panel is open before the second start"
second="$HOME/second.log"
timeout 5 "$QB_BIN" 2>"$second"; rc=$?
[ "$rc" -eq 0 ] || fail "second instance exited with $rc: $(cat "$second")"
kill -0 "$pid" || fail "first instance died"
grep -q 'The running instance opened its panel' "$second" || fail "the second start got no answer: $(cat "$second")"
wait_for 10 "the second start to open the selector" drawn "$((cx - 280))" 80
xdotool key Escape
wait_for 10 "Escape to close the panel" bare "$((cx - 280))" 80

# Start-up is over: the panel is override-redirect; any window the manager manages would be one the program opened.
clients=$(xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -o '0x[0-9a-f]*' || true)
[ -z "$clients" ] || fail "a window is shown: $clients"
[ "$(sha256sum "$cfg")" = "$before" ] || fail "preferences were written without an assignment"

kill -TERM "$pid"
poll 5 gone "$pid" || fail "still running 5 s after SIGTERM"
wait "$pid" || fail "exit status $?"
echo "1 passed, 0 failed"
