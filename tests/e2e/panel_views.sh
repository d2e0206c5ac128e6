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

start_compositor
helper=""
start_program
cleanup() { kill "$pid" "$cm" ${helper:+"$helper"} 2>/dev/null || true; }
trap cleanup EXIT

read -r sw sh < <(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2] }')
cx=$((sw / 2))
shot() { import -window root -crop "900x260+$((cx - 450))+0" +repage "$out/$1.png"; }
# The pixel at x,y of the screen as "r,g,b".
desktop=$(pixel 20 700)

# Closed: the peek strip's shape, as tall as the menu bar (24) and 192 wide.
wait_for 10 "the closed notch" drawn "$cx" 10
wait_settled
drawn "$((cx + 120))" 10 && fail "closed notch wider than its strip"
shot closed

# Hovered: raw relative motion reaches the notch; the shape grows by 14 × 5.
xdotool mousemove "$cx" 300
glide 1 0 -290
glide 1 1 0
wait_for 10 "the hovered notch to grow" drawn "$cx" 27
wait_settled
shot hovered

# A click opens the selector: 588 wide.
xdotool click 1
wait_for 10 "a click to open the selector" drawn "$((cx - 280))" 80
wait_settled
shot selector
xdotool key Escape
wait_for 10 "Escape to close the panel" bare "$((cx - 280))" 80
xdotool mousemove_relative -- 0 500
wait_settled

# A plain file offers one zone (Assets): 180 wide, 146 tall.
file="$HOME/notes.txt"
echo "notes" > "$file"
drag_to_notch "$file"
wait_settled
drawn "$((cx - 200))" 80 && fail "more than the one zone was offered"
shot zones
# Onto the zone's centre: 24 + 14 + 38 below the top.
xdotool mousemove_relative -- 0 16
wait_settled
shot zone-hovered
drop_here
grep -q 'drag ended 1' "$HOME/drag.log" || fail "the drop was not taken: $(tail -1 "$HOME/drag.log")"
# The assets tool: the open width again, and taller than the zones.
wait_for 10 "the assets tool" drawn "$((cx - 280))" 80
wait_settled
shot assets

kill -TERM "$pid"
wait "$pid" || fail "exit status $?"
echo "1 passed, 0 failed"
