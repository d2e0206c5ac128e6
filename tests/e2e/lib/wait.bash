# Sourced by the e2e scripts (through program.bash): waiting for a state — a pixel, a window, a file,
# a log line — instead of for a time, and the few pauses that are meant, named as such.
#
# A wait returns as soon as the state is there; its limit is only how long a loaded machine may take,
# so it is generous. A script fails with what it waited for when the limit passes.

# The script's own fail() when it has one (some take a screenshot first).
declare -F fail >/dev/null || fail() { echo "FAIL: $*"; exit 1; }

# poll SECONDS COMMAND...: runs COMMAND until it succeeds (status 0) or SECONDS pass (status 1).
poll() {
  local deadline=$((SECONDS + $1)); shift
  until "$@" 2>/dev/null; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

# wait_for SECONDS WHAT COMMAND...: as poll, but the script fails naming WHAT it waited for.
wait_for() {
  local limit=$1 what=$2; shift 2
  poll "$limit" "$@" || fail "waited ${limit} s for $what"
}

# hold_for SECONDS WHY: a pause that is the point, not a wait: a check that something does not happen
# for as long as a user would notice, or the pace of a hand moving the pointer. WHY says which.
hold_for() {
  [ -n "${2:-}" ] || fail "hold_for $1 without a reason"
  sleep "$1"
}

# glide STEPS DX DY: moves the pointer by DX,DY STEPS times at a hand's pace. Raw relative motion, so
# the program's hover tracking and a drag source see the pointer travel, each step as its own event.
glide() {
  local i
  for ((i = 0; i < $1; i++)); do
    xdotool mousemove_relative -- "$2" "$3"
    hold_for 0.02 "a hand moves the pointer over time, not in one jump"
  done
}

# The process PID has ended.
gone() { ! kill -0 "$1" 2>/dev/null; }

# The pixel at X,Y of the screen as "r,g,b".
pixel() { import -window root -crop "1x1+$1+$2" +repage -depth 8 txt:- | awk 'NR == 2 { print $2 }' | tr -d '()' | cut -d, -f1-3; }
# Something other than the desktop ($desktop, which the script takes from a bare spot) is drawn at X,Y.
drawn() { [ "$(pixel "$1" "$2")" != "$desktop" ]; }
bare() { ! drawn "$1" "$2"; }

# The pixel at X,Y is no longer FROM.
changed() { [ "$(pixel "$1" "$2")" != "$3" ]; }

# start_compositor: xcompmgr ($cm) blending the windows, once it paints the desktop: grey, where the
# bare root is black like the closed notch, so a desktop colour taken before would hide the notch.
start_compositor() {
  xcompmgr >/dev/null 2>&1 & cm=$!
  wait_for 10 "the compositor to paint the desktop" eval '[ "$(pixel 20 700)" != 0,0,0 ]'
}

# A fingerprint of the region WxH+X+Y of the screen.
region() { import -window root -crop "$1" +repage -depth 8 rgb:- | md5sum; }
# The region no longer looks as it did when FROM=$(region ...) was taken.
region_changed() { [ "$(region "$1")" != "$2" ]; }
# The region stopped changing — an animation ended: two pictures 50 ms apart are the same.
settled() {
  local a b
  a=$(region "$1"); sleep 0.05; b=$(region "$1")
  [ "$a" = "$b" ]
}
# red_pixels WxH+X+Y FILE: how many pixels of the region are plainly red (red above 0.8, green and blue
# below 0.25), as the test fixtures' thumbnails are; the region is kept in FILE to look at.
red_pixels() {
  import -window root -crop "$1" +repage "$2"
  convert-im6.q16 "$2" -depth 8 rgb:- | python3 -c '
import sys
d = sys.stdin.buffer.read()
print(sum(1 for i in range(0, len(d) - 2, 3) if d[i] > 204 and d[i + 1] < 64 and d[i + 2] < 64))'
}
# wait_settled [WxH+X+Y]: the top of the screen, where the panel lives, unless told otherwise.
wait_settled() { wait_for 10 "the picture to settle" settled "${1:-1920x520+0+0}"; }
