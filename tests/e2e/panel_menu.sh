#!/usr/bin/env bash
# The closed notch's context menu stays on top while the pointer rests on the notch: 1.5 s after the
# right click (past the 1 s hover-open delay) the menu is still drawn and the panel has not opened over
# it; Escape closes it. A second time, the keys choose what the menu shows: Down ×3, Return quits.
set -euo pipefail
fail() { echo "FAIL: $*"; exit 1; }
. "$(dirname "$0")/lib/program.bash"

cfg="$XDG_CONFIG_HOME/Quillbay/defaults.json"
mkdir -p "$(dirname "$cfg")"
printf '{"app.hasCompletedOnboarding": true, "general.hoverOpenDelay": 1.0}' > "$cfg"

start_compositor
pid=""
trap 'kill ${pid:+"$pid"} "$cm" 2>/dev/null || true' EXIT
read -r sw _ < <(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2] }')
cx=$((sw / 2))
desktop=$(pixel 20 700)

start_program
wait_for 10 "the closed notch" drawn "$cx" 10

# Onto the notch with raw motion, as a hand would move.
xdotool mousemove "$cx" 300
xdotool mousemove_relative -- 0 -290
xdotool mousemove_relative -- 1 0
# A point inside the menu (it opens down and right of the pointer) and one the open panel would cover.
in_menu_x=$((cx + 40)); in_menu_y=40
panel_x=$((cx - 250)); panel_y=100
open_menu() {
  xdotool click 3
  wait_for 10 "a menu after the right click" drawn "$in_menu_x" "$in_menu_y"
}

open_menu
menu=$(pixel "$in_menu_x" "$in_menu_y")
hold_for 1.5 "the pointer rests on the notch past its 1 s hover-open delay, under the menu"
import -window root -crop "900x260+$((cx - 450))+0" +repage "$QB_ARTIFACTS/panel-menu.png" 2>/dev/null || true
[ "$(pixel "$panel_x" "$panel_y")" = "$desktop" ] || fail "the panel opened over its menu"
[ "$(pixel "$in_menu_x" "$in_menu_y")" = "$menu" ] || fail "the menu is no longer drawn on top"
xdotool key Escape
wait_for 10 "Escape to close the menu" bare "$in_menu_x" "$in_menu_y"

# Off the notch and back, so the menu comes up over a closed panel again. With the menu gone, the
# pointer resting on the notch may have opened the panel meanwhile: Escape closes it.
xdotool mousemove_relative -- 0 400
drawn "$panel_x" "$panel_y" && xdotool key Escape
wait_for 10 "the panel to be closed" bare "$panel_x" "$panel_y"
xdotool mousemove_relative -- 0 -400
open_menu
hold_for 1.5 "past the hover-open delay again: the keys still reach the menu, not a panel opened under it"
xdotool key Down Down Down Return
poll 10 gone "$pid" || fail "Down ×3 and Return did not choose \"Quit Quillbay\""
wait "$pid" || fail "the program quit with status $?"
pid=""
echo "1 passed, 0 failed"
