#!/usr/bin/env bash
# The real program's notch under a compositor: screenshots of the closed, hovered and open panel, then
# a file dragged by the helper onto the notch opens a landing zone and a drop on it shows the assets tool.
set -euo pipefail
fail() { echo "FAIL: $*"; exit 1; }
. "$(dirname "$0")/lib/program.bash"

out="$QB_ARTIFACTS/panel"
mkdir -p "$out"
cfg="$XDG_CONFIG_HOME/Quillbay/defaults.json"
mkdir -p "$(dirname "$cfg")"
# Opening by resting the pointer would race the hover screenshot: a long delay keeps it hovered.
printf '{"app.hasCompletedOnboarding": true, "general.hoverOpenDelay": 30}' > "$cfg"

xcompmgr >/dev/null 2>&1 & cm=$!
helper=""
start_program
cleanup() { kill "$pid" "$cm" ${helper:+"$helper"} 2>/dev/null || true; }
trap cleanup EXIT

read -r sw sh < <(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2] }')
cx=$((sw / 2))
shot() { import -window root -crop "900x260+$((cx - 450))+0" +repage "$out/$1.png"; }
# The pixel at x,y of the screen as "r,g,b".
pixel() { import -window root -crop "1x1+$1+$2" +repage -depth 8 txt:- | awk 'NR == 2 { print $2 }' | tr -d '()' | cut -d, -f1-3; }
background=$(pixel 20 700)
drawn() { [ "$(pixel "$1" "$2")" != "$background" ]; }
waitDrawn() { for _ in $(seq 1 60); do drawn "$1" "$2" && return 0; sleep 0.05; done; return 1; }
waitBare() { for _ in $(seq 1 60); do drawn "$1" "$2" || return 0; sleep 0.05; done; return 1; }

# Closed: the peek strip's shape, as tall as the menu bar (24) and 192 wide.
waitDrawn "$cx" 10 || fail "no closed notch drawn"
drawn "$((cx + 120))" 10 && fail "closed notch wider than its strip"
shot closed

# Hovered: raw relative motion reaches the notch; the shape grows by 14 × 5.
xdotool mousemove "$cx" 300
sleep 0.1
xdotool mousemove_relative -- 0 -290
sleep 0.05
xdotool mousemove_relative -- 1 0
waitDrawn "$cx" 27 || fail "the hovered notch did not grow"
wait_settled
shot hovered

# A click opens the selector: 588 wide.
xdotool click 1
waitDrawn "$((cx - 280))" 80 || fail "a click did not open the selector"
wait_settled
shot selector
xdotool key Escape
waitBare "$((cx - 280))" 80 || fail "Escape did not close the panel"
xdotool mousemove_relative -- 0 500
wait_settled

# A plain file offers one zone (Assets): 180 wide, 146 tall.
file="$HOME/notes.txt"
echo "notes" > "$file"
"$QB_HELPERS/qb-dragsource" --rect "$((cx - 100)),500,200,120" "$file" > "$HOME/drag.log" 2>&1 & helper=$!
for _ in $(seq 1 100); do grep -q '^ready' "$HOME/drag.log" && break; sleep 0.05; done
xdotool mousemove "$cx" 560
sleep 0.2
xdotool mousedown 1
for _ in $(seq 1 10); do xdotool mousemove_relative -- 0 -10; sleep 0.03; done
grep -q 'drag started' "$HOME/drag.log" || fail "the helper did not start its drag"
for _ in $(seq 1 40); do xdotool mousemove_relative -- 0 -10; sleep 0.02; done
# The point is now 60 below the top edge, inside the widened drop frame.
waitDrawn "$cx" 120 || fail "the landing zone did not open"
drawn "$((cx - 200))" 80 && fail "more than the one zone was offered"
wait_settled
shot zones
# Onto the zone's centre: 24 + 14 + 38 below the top.
xdotool mousemove_relative -- 0 16
wait_settled
shot zone-hovered
xdotool mouseup 1
for _ in $(seq 1 60); do grep -q 'drag ended' "$HOME/drag.log" && break; sleep 0.05; done
grep -q 'drag ended 1' "$HOME/drag.log" || fail "the drop was not taken: $(tail -1 "$HOME/drag.log")"
# The assets tool: the open width again, and taller than the zones.
waitDrawn "$((cx - 280))" 80 || fail "the assets tool was not shown"
wait_settled
shot assets

kill -TERM "$pid"
wait "$pid" || fail "exit status $?"
echo "1 passed, 0 failed"
