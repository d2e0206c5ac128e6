#!/usr/bin/env bash
# The color hot key on the real program: the panel opens on the color tool and the loupe comes up over
# the frozen screen; a click picks the pixel, which lands in "color.recents" in the preferences, and the
# panel stays open.
set -euo pipefail
fail() { echo "FAIL: $*"; exit 1; }

cfg="$XDG_CONFIG_HOME/Quillbay/defaults.json"
mkdir -p "$(dirname "$cfg")" "${QB_ARTIFACTS:=$(mktemp -d)}"
printf '{"app.hasCompletedOnboarding": true}' > "$cfg"
xsetroot -solid '#3366CC'

panel_height() {
  local id
  id=$(xdotool search --classname '^quillbay$' 2>/dev/null | while read -r w; do
         h=$(xwininfo -id "$w" | awk '/Height:/ {print $2}'); [ "$h" -gt 1 ] && [ "$h" -lt 1080 ] && echo "$w"; done | head -1)
  [ -n "$id" ] && xwininfo -id "$id" | awk '/Height:/ {print $2}'
}
# Our full-screen overlays, by their geometry in the window tree.
overlays() { xwininfo -root -children | grep -c '"quillbay".*1920x1080+0+0' || true; }
pixel() { convert "$1" -crop "1x1+$2+$3" +repage -depth 8 txt:- | awk 'NR == 2 { print $3 }'; }
recents() {
  tr -d ' \n' < "$cfg" 2>/dev/null | grep -o '"color.recents":{"\$data":"[^"]*"' | sed 's/.*"\([^"]*\)"$/\1/' |
    base64 -d 2>/dev/null || true
}

"$QB_BIN" & pid=$!
trap 'kill -TERM $pid 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do [ -n "$(panel_height)" ] && break; sleep 0.05; done
closed=$(panel_height)
[ -n "$closed" ] || fail "no panel window"

xdotool mousemove 300 700
xdotool key super+shift+c
for _ in $(seq 1 60); do [ "$(overlays)" -ge 1 ] && break; sleep 0.05; done
[ "$(overlays)" -ge 1 ] || fail "no sampler overlay after the hot key"
sleep 0.3
import -window root "$QB_ARTIFACTS/color-hotkey.png"
# The loupe's grid sits below and right of the pointer, magnifying the desktop's colour.
[ "$(pixel "$QB_ARTIFACTS/color-hotkey.png" 330 730)" = "#3366CC" ] || fail "no loupe of the desktop at the pointer"
[ "$(panel_height)" -gt 150 ] || fail "the panel did not open on the hot key"

xdotool click 1
for _ in $(seq 1 60); do [ "$(overlays)" -eq 0 ] && break; sleep 0.05; done
[ "$(overlays)" -eq 0 ] || fail "the overlay stayed after the pick"
for _ in $(seq 1 40); do [ -n "$(recents)" ] && break; sleep 0.05; done
[ "$(recents)" = '[{"r":0.2,"g":0.4,"b":0.8}]' ] || fail "color.recents holds '$(recents)'"
sleep 0.3
[ "$(panel_height)" -gt 150 ] || fail "the pick closed the panel"
import -window root "$QB_ARTIFACTS/color-after.png"
echo "1 passed, 0 failed"
