#!/usr/bin/env bash
# The first-run tour under a compositor: a fresh home opens it on the first start; clicking through the
# five pages to "Get Started" opens the panel on the selector and no later start shows the tour, while
# "Welcome…" does; a
# fresh home closed with Alt+F4 on the third page counts as done too; quitting while it is open does
# not; the background drags the window; a screenshot of every page in light and in dark.
set -euo pipefail
fail() { echo "FAIL: $*"; exit 1; }

out="$QB_ARTIFACTS/onboarding"
mkdir -p "$out"
cfg="$XDG_CONFIG_HOME/Quillbay/defaults.json"
mkdir -p "$(dirname "$cfg")"

pid=""
xcompmgr >/dev/null 2>&1 & cm=$!
cleanup() { kill ${pid:+"$pid"} "$cm" 2>/dev/null || true; }
trap cleanup EXIT

read -r sw sh < <(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2] }')
cx=$((sw / 2))
pixel() { import -window root -crop "1x1+$1+$2" +repage -depth 8 txt:- | awk 'NR == 2 { print $2 }' | tr -d '()' | cut -d, -f1-3; }
background=$(pixel 20 700)
drawn() { [ "$(pixel "$1" "$2")" != "$background" ]; }
waitDrawn() { for _ in $(seq 1 60); do drawn "$1" "$2" && return 0; sleep 0.05; done; return 1; }

# The tour has no title: it is the managed window whose role is "onboarding".
tour() {
  for id in $(xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -o '0x[0-9a-f]*'); do
    xprop -id "$id" WM_WINDOW_ROLE 2>/dev/null | grep -q '"onboarding"' && echo "$id"
  done
  return 0
}
waitTour() { for _ in $(seq 1 100); do [ -n "$(tour)" ] && return 0; sleep 0.05; done; return 1; }
waitNoTour() { for _ in $(seq 1 100); do [ -z "$(tour)" ] && return 0; sleep 0.05; done; return 1; }
origin() {
  xwininfo -id "$(tour | head -1)" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 } END { print x, y }'
}
clickIn() { # x y within the tour
  read -r ox oy < <(origin)
  xdotool mousemove $((ox + $1)) $((oy + $2))
  sleep 0.05
  xdotool click 1
}
# The main button sits at the footer's trailing end; "Get Started" is wider, so aim near the edge.
continueButton() { clickIn 545 527; sleep 0.7; }
shoot() { read -r ox oy < <(origin); import -window root -crop "600x560+$ox+$oy" +repage "$out/$1.png"; }
completed() { tr -d ' \n' < "$cfg" 2>/dev/null | grep -q '"app.hasCompletedOnboarding":true'; }

start() {
  "$QB_BIN" & pid=$!
  waitDrawn "$cx" 10 || fail "no notch drawn"
}
stop() {
  kill -TERM "$pid"
  wait "$pid" || fail "exit status $?"
  pid=""
}

# 1. A fresh home: the tour opens by itself, 600 × 560, and is the only managed window.
rm -f "$cfg"
start
waitTour || fail "no tour on the first start"
[ "$(tour | wc -l)" -eq 1 ] || fail "more than one tour window"
read -r w h < <(xdotool getwindowgeometry --shell "$(tour)" | awk -F= '/WIDTH|HEIGHT/ { printf "%s ", $2 } END { print "" }')
[ "$w" = 600 ] && [ "$h" = 560 ] || fail "tour window is ${w}x${h}"
sleep 0.5
names=(welcome reach tools look ready)

# Its background moves it.
read -r ox oy < <(origin)
xdotool mousemove $((ox + 300)) $((oy + 470))
xdotool mousedown 1
for _ in $(seq 1 10); do xdotool mousemove_relative -- 6 4; sleep 0.03; done
xdotool mouseup 1
sleep 0.4
read -r nx ny < <(origin)
[ "$nx" -ne "$ox" ] || [ "$ny" -ne "$oy" ] || fail "dragging the background did not move the window"

for i in 0 1 2 3; do
  [ "$i" = 1 ] && sleep 1.2 # the notch demonstration opens 0.7 s in
  shoot "${names[i]}-light"
  continueButton
done
shoot "${names[4]}-light"
completed && fail "onboarding recorded as done before the tour ended"
continueButton # Get Started
waitNoTour || fail "\"Get Started\" did not close the tour"
waitDrawn "$((cx - 280))" 80 || fail "\"Get Started\" did not open the panel on the selector"
completed || fail "\"Get Started\" did not record onboarding as done"
stop

# ... and a later start shows no tour; "Welcome…" in the panel's menu shows it again, once.
welcome() {
  xdotool mousemove "$cx" 8
  sleep 0.2
  xdotool click 3
  sleep 0.4
  xdotool key Down Down Return
}
start
sleep 1.5
[ -z "$(tour)" ] || fail "the tour opened again after it was finished"
welcome
waitTour || fail "\"Welcome…\" opened no tour"
sleep 0.5
welcome
sleep 0.8
[ "$(tour | wc -l)" -eq 1 ] || fail "a second \"Welcome…\" opened another tour"
clickIn 18 18 # its own close button
waitNoTour || fail "the close button did not close the tour"
kill -0 "$pid" || fail "closing the tour quit the program"
stop

# 2. A fresh home closed with Alt+F4 on the third page: done as well.
rm -f "$cfg"
start
waitTour || fail "no tour on the second fresh start"
sleep 0.3
continueButton
continueButton
xdotool windowactivate --sync "$(tour | head -1)"
xdotool key alt+F4
waitNoTour || fail "Alt+F4 did not close the tour"
sleep 0.3
kill -0 "$pid" || fail "closing the tour quit the program"
completed || fail "closing with Alt+F4 did not record onboarding as done"
stop
start
sleep 1.5
[ -z "$(tour)" ] || fail "the tour opened again after Alt+F4"
stop

# 3. Dark: every page; then quitting while the tour is open leaves it to show next time.
printf '{"appearance.preference": "dark"}' > "$cfg"
start
waitTour || fail "no tour in dark"
sleep 0.5
for i in 0 1 2 3 4; do
  [ "$i" = 1 ] && sleep 1.2
  shoot "${names[i]}-dark"
  [ "$i" -lt 4 ] && continueButton
done
stop
completed && fail "quitting with the tour open recorded onboarding as done"
echo "1 passed, 0 failed"
