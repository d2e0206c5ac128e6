#!/usr/bin/env bash
# The closed notch's context menu stays on top while the pointer rests on the notch: 1.5 s after the
# right click (past the 1 s hover-open delay) the menu is still drawn and the panel has not opened over
# it; Escape closes it. A second time, the keys choose what the menu shows: Down ×3, Return quits.
set -euo pipefail
fail() { echo "FAIL: $*"; exit 1; }

cfg="$XDG_CONFIG_HOME/Quillbay/defaults.json"
mkdir -p "$(dirname "$cfg")"
printf '{"app.hasCompletedOnboarding": true, "general.hoverOpenDelay": 1.0}' > "$cfg"

xcompmgr >/dev/null 2>&1 & cm=$!
pid=""
trap 'kill ${pid:+"$pid"} "$cm" 2>/dev/null || true' EXIT
pixel() { import -window root -crop "1x1+$1+$2" +repage -depth 8 txt:- | awk 'NR == 2 { print $2 }' | tr -d '()' | cut -d, -f1-3; }
read -r sw _ < <(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2] }')
cx=$((sw / 2))
desktop=$(pixel 20 700)

"$QB_BIN" & pid=$!
for _ in $(seq 1 100); do [ "$(pixel "$cx" 10)" != "$desktop" ] && break; sleep 0.05; done
[ "$(pixel "$cx" 10)" != "$desktop" ] || fail "no closed notch drawn"

# Onto the notch with raw motion, as a hand would move.
xdotool mousemove "$cx" 300
xdotool mousemove_relative -- 0 -290
xdotool mousemove_relative -- 1 0
# A point inside the menu (it opens down and right of the pointer) and one the open panel would cover.
in_menu_x=$((cx + 40)); in_menu_y=40
panel_x=$((cx - 250)); panel_y=100
open_menu() {
  xdotool click 3
  for _ in $(seq 1 60); do [ "$(pixel "$in_menu_x" "$in_menu_y")" != "$desktop" ] && return 0; sleep 0.05; done
  fail "no menu after the right click"
}

open_menu
menu=$(pixel "$in_menu_x" "$in_menu_y")
sleep 1.5
import -window root -crop "900x260+$((cx - 450))+0" +repage "$QB_ARTIFACTS/panel-menu.png" 2>/dev/null || true
[ "$(pixel "$panel_x" "$panel_y")" = "$desktop" ] || fail "the panel opened over its menu"
[ "$(pixel "$in_menu_x" "$in_menu_y")" = "$menu" ] || fail "the menu is no longer drawn on top"
xdotool key Escape
for _ in $(seq 1 60); do [ "$(pixel "$in_menu_x" "$in_menu_y")" = "$desktop" ] && break; sleep 0.05; done
[ "$(pixel "$in_menu_x" "$in_menu_y")" = "$desktop" ] || fail "Escape did not close the menu"

# Off the notch and back, so the menu comes up over a closed panel again.
xdotool mousemove_relative -- 0 400
sleep 0.3
[ "$(pixel "$panel_x" "$panel_y")" = "$desktop" ] || xdotool key Escape
for _ in $(seq 1 60); do [ "$(pixel "$panel_x" "$panel_y")" = "$desktop" ] && break; sleep 0.05; done
xdotool mousemove_relative -- 0 -400
open_menu
sleep 1.5
xdotool key Down Down Down Return
for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
if kill -0 "$pid" 2>/dev/null; then fail "Down ×3 and Return did not choose \"Quit Quillbay\""; fi
wait "$pid" || fail "the program quit with status $?"
pid=""
echo "1 passed, 0 failed"
