#!/usr/bin/env bash
# The first-run tour under a compositor: a fresh home opens it on the first start; clicking through the
# five pages to "Get Started" opens the panel on the selector and no later start shows the tour, while
# "Welcome…" does; a
# fresh home closed with Alt+F4 on the third page counts as done too; quitting while it is open does
# not; the background drags the window; a screenshot of every page in light and in dark.
set -euo pipefail
fail() { echo "FAIL: $*"; exit 1; }
. "$(dirname "$0")/lib/program.bash"

out="$QB_ARTIFACTS/onboarding"
mkdir -p "$out"
cfg="$XDG_CONFIG_HOME/Quillbay/defaults.json"
mkdir -p "$(dirname "$cfg")"

pid=""
start_compositor
cleanup() { kill ${pid:+"$pid"} "$cm" 2>/dev/null || true; }
trap cleanup EXIT

read -r sw sh < <(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2] }')
cx=$((sw / 2))
desktop=$(pixel 20 700)

# The tour has no title: it is the managed window whose role is "onboarding".
tour() {
  for id in $(xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -o '0x[0-9a-f]*'); do
    xprop -id "$id" WM_WINDOW_ROLE 2>/dev/null | grep -q '"onboarding"' && echo "$id"
  done
  return 0
}
shown() { [ -n "$(tour)" ]; }
origin() {
  xwininfo -id "$(tour | head -1)" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 } END { print x, y }'
}
# The tour's window on the screen, as WxH+X+Y.
tourRegion() { read -r ox oy < <(origin); echo "600x560+$ox+$oy"; }
clickIn() { # x y within the tour
  read -r ox oy < <(origin)
  xdotool mousemove $((ox + $1)) $((oy + $2)) click 1
}
# The main button sits at the footer's trailing end; "Get Started" is wider, so aim near the edge.
continueButton() {
  local r before
  r=$(tourRegion); before=$(region "$r")
  clickIn 545 527
  wait_for 10 "the next page" region_changed "$r" "$before"
  wait_settled "$r"
}
shoot() { import -window root -crop "$(tourRegion)" +repage "$out/$1.png"; }
completed() { [ -f "$cfg" ] && tr -d ' \n' < "$cfg" 2>/dev/null | grep -q '"app.hasCompletedOnboarding":true'; }
# The second page's notch demonstration opens 0.7 s in: its black reaches down the card.
demoOpen() { read -r ox oy < <(origin); [ "$(pixel $((ox + 300)) $((oy + 130)))" = 9,7,10 ]; }

start() {
  start_program
  wait_for 10 "the notch" drawn "$cx" 10
}
stop() {
  kill -TERM "$pid"
  wait "$pid" || fail "exit status $?"
  pid=""
}

# 1. A fresh home: the tour opens by itself, 600 × 560, and is the only managed window.
rm -f "$cfg"
start
wait_for 10 "the tour on the first start" shown
[ "$(tour | wc -l)" -eq 1 ] || fail "more than one tour window"
read -r w h < <(xdotool getwindowgeometry --shell "$(tour)" | awk -F= '/WIDTH|HEIGHT/ { printf "%s ", $2 } END { print "" }')
[ "$w" = 600 ] && [ "$h" = 560 ] || fail "tour window is ${w}x${h}"
wait_settled "$(tourRegion)"
names=(welcome reach tools look ready)

# Its background moves it.
read -r ox oy < <(origin)
moved() { read -r nx ny < <(origin); [ "$nx" -ne "$ox" ] || [ "$ny" -ne "$oy" ]; }
xdotool mousemove $((ox + 300)) $((oy + 470)) mousedown 1
glide 10 6 4
xdotool mouseup 1
wait_for 10 "dragging the background to move the window" moved
wait_settled "$(tourRegion)"

for i in 0 1 2 3; do
  if [ "$i" = 1 ]; then
    wait_for 10 "the notch demonstration to open" demoOpen
    wait_settled "$(tourRegion)"
  fi
  shoot "${names[i]}-light"
  continueButton
done
shoot "${names[4]}-light"
completed && fail "onboarding recorded as done before the tour ended"
clickIn 545 527 # Get Started
wait_for 10 "\"Get Started\" to close the tour" eval '! shown'
wait_for 10 "\"Get Started\" to open the panel on the selector" drawn "$((cx - 280))" 80
wait_for 10 "\"Get Started\" to record onboarding as done" completed
stop

# ... and a later start shows no tour; "Welcome…" in the panel's menu shows it again, once.
# The menu opens down and right of the pointer; a point inside it.
# The notch's menu is a window of its own, opened at the pointer.
menuUp() {
  local id
  for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
    xdotool getwindowgeometry "$id" 2>/dev/null | grep -q "Position: $cx,8 " && return 0
  done
  return 1
}
welcome() {
  local try
  # Just after a window of ours appeared, a right-click's menu can vanish at once: a person clicks
  # again, after the pointer left the notch (so that resting there does not open the panel).
  for try in 1 2 3; do
    xdotool mousemove "$cx" 8 click 3
    for _ in $(seq 10); do menuUp && break 2; sleep 0.05; done
    xdotool mousemove 20 700
  done
  menuUp || fail "the notch's menu did not open"
  wait_for 10 "the notch's menu" drawn "$((cx + 40))" 40
  xdotool key Down Down Return
  # Off the notch, so that the pointer resting there cannot open the panel over the closed menu's spot.
  xdotool mousemove 20 700
  wait_for 10 "the menu to close" eval '! menuUp'
  wait_for 10 "the notch to stay closed" bare "$((cx + 40))" 40
}
opened() { grep -c 'Onboarding window opened' "$QB_LOG" || true; }
start
# The tour opens during start-up, before the program says it is ready.
[ "$(opened)" = 0 ] && [ -z "$(tour)" ] || fail "the tour opened again after it was finished"
welcome
wait_for 10 "\"Welcome…\" to open a tour" shown
wait_settled "$(tourRegion)"
welcome
hold_for 0.8 "a second tour window, were one opened, would be managed by now"
[ "$(opened)" = 1 ] && [ "$(tour | wc -l)" -eq 1 ] || fail "a second \"Welcome…\" opened another tour"
clickIn 18 18 # its own close button
wait_for 10 "the close button to close the tour" eval '! shown'
wait_for 10 "the program to note the tour closed" logged 'Onboarding window closed'
hold_for 0.3 "a program that quit with its last window would be gone by now"
kill -0 "$pid" || fail "closing the tour quit the program"
stop

# 2. A fresh home closed with Alt+F4 on the third page: done as well.
rm -f "$cfg"
start
wait_for 10 "the tour on the second fresh start" shown
wait_settled "$(tourRegion)"
continueButton
continueButton
xdotool windowactivate --sync "$(tour | head -1)"
xdotool key alt+F4
wait_for 10 "Alt+F4 to close the tour" eval '! shown'
wait_for 10 "the program to note the tour closed" logged 'Onboarding window closed'
hold_for 0.3 "a program that quit with its last window would be gone by now"
kill -0 "$pid" || fail "closing the tour quit the program"
wait_for 10 "closing with Alt+F4 to record onboarding as done" completed
stop
start
[ "$(opened)" = 0 ] && [ -z "$(tour)" ] || fail "the tour opened again after Alt+F4"
stop

# 3. Dark: every page; then quitting while the tour is open leaves it to show next time.
printf '{"appearance.preference": "dark"}' > "$cfg"
start
wait_for 10 "the tour in dark" shown
wait_settled "$(tourRegion)"
for i in 0 1 2 3 4; do
  if [ "$i" = 1 ]; then
    wait_for 10 "the notch demonstration to open" demoOpen
    wait_settled "$(tourRegion)"
  fi
  shoot "${names[i]}-dark"
  [ "$i" -lt 4 ] && continueButton
done
stop
completed && fail "quitting with the tour open recorded onboarding as done"
echo "1 passed, 0 failed"
