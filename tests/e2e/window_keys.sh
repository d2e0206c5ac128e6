#!/usr/bin/env bash
# The tour and the settings window from the keyboard: Return goes through the tour's pages and "Get
# Started" opens the selector; Escape closes the tour (which counts as done) and the settings window,
# and so does Ctrl+W.
set -euo pipefail
fail() { echo "FAIL: $*"; import -window root "$QB_ARTIFACTS/window-keys-failure.png" 2>/dev/null || true; exit 1; }
. "$(dirname "$0")/lib/program.bash"

cfg="$XDG_CONFIG_HOME/Quillbay/defaults.json"
mkdir -p "$(dirname "$cfg")"
pid=""
start_compositor
trap 'kill ${pid:+"$pid"} "$cm" 2>/dev/null || true' EXIT
read -r sw _ < <(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2] }')
cx=$((sw / 2))
desktop=$(pixel 20 700)

tour() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null || true); do
    xprop -id "$w" WM_WINDOW_ROLE 2>/dev/null | grep -q '"onboarding"' && echo "$w"
  done
  return 0
}
tour_open() { [ -n "$(tour)" ]; }
settings() { xdotool search --name '^Quillbay Settings$' 2>/dev/null || true; }
settings_open() { [ -n "$(settings)" ]; }
done_stored() { tr -d ' \n' < "$cfg" 2>/dev/null | grep -q '"app.hasCompletedOnboarding":true'; }
# The tour's page dots: the step is the one drawn darkest; a changed picture of the footer is enough here.
footer() { read -r ox oy < <(xwininfo -id "$(tour | head -1)" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 } END { print x, y }'); echo "600x66+$ox+$((oy + 494))"; }

# A first start shows the tour; Return four times reaches the last page, a fifth presses "Get Started".
start_program
wait_for 10 "the tour" tour_open
xdotool windowactivate --sync "$(tour | head -1)"
for page in 1 2 3 4; do
  before=$(region "$(footer)")
  xdotool key Return
  wait_for 10 "Return to go to page $((page + 1))" region_changed "$(footer)" "$before"
  wait_settled "$(footer)"
done
xdotool key KP_Enter
wait_for 10 "Enter on the last page to close the tour" eval '! tour_open'
wait_for 10 "Get Started to open the selector" drawn "$((cx - 280))" 80
done_stored || fail "finishing the tour was not stored"
xdotool key Escape
wait_for 10 "Escape to close the panel" bare "$((cx - 280))" 80
kill -TERM "$pid"; wait "$pid" || fail "exit status $?"; pid=""

# Escape on any page closes the tour and counts as done.
printf '{}' > "$cfg"
start_program
wait_for 10 "the tour" tour_open
xdotool windowactivate --sync "$(tour | head -1)"
xdotool key Escape
wait_for 10 "Escape to close the tour" eval '! tour_open'
wait_for 10 "closing the tour to be stored as done" done_stored

# Settings: Escape closes it, and so does Ctrl+W; the program stays.
open_settings() {
  xdotool mousemove "$cx" 8 click 3
  wait_for 10 "the notch's menu" drawn "$((cx + 120))" 40
  xdotool mousemove_relative -- 30 12 click 1
  wait_for 10 "\"Settings…\" to open the window" settings_open
  xdotool windowactivate --sync "$(settings | head -1)"
}
for keys in Escape ctrl+w; do
  open_settings
  xdotool key "$keys"
  wait_for 10 "$keys to close the settings window" eval '! settings_open'
  kill -0 "$pid" || fail "closing the settings window with $keys ended the program"
done
kill -TERM "$pid"; wait "$pid" || fail "exit status $?"; pid=""
echo "1 passed, 0 failed"
