#!/usr/bin/env bash
# The color hot key on the real program: the panel opens on the color tool and the loupe comes up over
# the frozen screen; a click picks the pixel, which lands in "color.recents" in the preferences, and the
# panel stays open.
set -euo pipefail
fail() { echo "FAIL: $*"; exit 1; }
. "$(dirname "$0")/lib/program.bash"

cfg="$XDG_CONFIG_HOME/Quillbay/defaults.json"
mkdir -p "$(dirname "$cfg")" "${QB_ARTIFACTS:=$(mktemp -d)}"
printf '{"app.hasCompletedOnboarding": true}' > "$cfg"
xsetroot -solid '#3366CC'
desktop=$(pixel 20 700)
read -r sw _ < <(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2] }')
cx=$((sw / 2))

panel_height() {
  local id
  id=$(xdotool search --classname '^quillbay$' 2>/dev/null | while read -r w; do
         h=$(xwininfo -id "$w" | awk '/Height:/ {print $2}'); [ "$h" -gt 1 ] && [ "$h" -lt 1080 ] && echo "$w"; done | head -1)
  [ -n "$id" ] && xwininfo -id "$id" | awk '/Height:/ {print $2}'
}
# Our full-screen overlays, by their geometry in the window tree.
overlays() { xwininfo -root -children | grep -c '"quillbay".*1920x1080+0+0' || true; }
# The pixel at X,Y of a screenshot, as "#RRGGBB".
shot_pixel() { convert "$1" -crop "1x1+$2+$3" +repage -depth 8 txt:- | awk 'NR == 2 { print $3 }'; }
recents() {
  tr -d ' \n' < "$cfg" 2>/dev/null | grep -o '"color.recents":{"\$data":"[^"]*"' | sed 's/.*"\([^"]*\)"$/\1/' |
    base64 -d 2>/dev/null || true
}

pid=""
trap 'kill -TERM ${pid:+"$pid"} 2>/dev/null || true' EXIT
start_program
wait_for 10 "the panel window" eval '[ -n "$(panel_height)" ]'
taller() { [ "$(panel_height)" -gt "$1" ]; }

xdotool mousemove 300 700
xdotool key super+shift+c
wait_for 10 "a sampler overlay after the hot key" eval '[ "$(overlays)" -ge 1 ]'
wait_for 10 "the sampler to say it is shown" logged 'quillbay.sampler: sampler shown'
wait_for 10 "the panel to open on the hot key" taller 150
wait_settled 1920x1080+0+0
import -window root "$QB_ARTIFACTS/color-hotkey.png"
# The loupe's grid sits below and right of the pointer, magnifying the desktop's colour.
[ "$(shot_pixel "$QB_ARTIFACTS/color-hotkey.png" 330 730)" = "#3366CC" ] || fail "no loupe of the desktop at the pointer"

xdotool click 1
wait_for 10 "the overlay to go after the pick" eval '[ "$(overlays)" -eq 0 ]'
wait_for 10 "a colour in color.recents" eval '[ -n "$(recents)" ]'
[ "$(recents)" = '[{"r":0.2,"g":0.4,"b":0.8}]' ] || fail "color.recents holds '$(recents)'"
# The panel's glass, left of the tool's content; closing would take it off at once.
hold_for 0.3 "the panel stays open after the pick, for as long as a user would see it close"
drawn "$((cx - 280))" 80 || fail "the pick closed the panel"
import -window root "$QB_ARTIFACTS/color-after.png"
echo "1 passed, 0 failed"
