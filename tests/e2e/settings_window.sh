#!/usr/bin/env bash
# The real settings window: opened from the panel's menu, raised (never doubled) by a second
# "Settings…", closed without quitting; a combination recorded in Shortcuts is grabbed at once and the
# one it replaced is let go; a screenshot of every section in light and in dark.
set -euo pipefail
fail() { echo "FAIL: $*"; import -window root "$QB_ARTIFACTS/settings/failure.png" 2>/dev/null || true; exit 1; }
. "$(dirname "$0")/lib/program.bash"

out="$QB_ARTIFACTS/settings"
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
windows() { xdotool search --name '^Quillbay Settings$' 2>/dev/null || true; }
open() { [ -n "$(windows)" ]; }

start() {
  printf '%s' "$1" > "$cfg"
  start_program
  wait_for 10 "the notch" drawn "$cx" 10
}
stop() {
  kill -TERM "$pid"
  wait "$pid" || fail "exit status $?"
  pid=""
}

# The panel's context menu, first item.
openFromMenu() {
  xdotool mousemove "$cx" 8 click 3
  wait_for 10 "the notch's menu" drawn "$((cx + 40))" 40
  xdotool mousemove_relative -- 30 12 click 1
  wait_for 10 "the menu to close" bare "$((cx + 40))" 40
}

# Geometry of the settings window's client area: x y.
origin() {
  xwininfo -id "$(windows | head -1)" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 } END { print x, y }'
}
clickIn() { # x y within the window
  read -r ox oy < <(origin)
  xdotool mousemove $((ox + $1)) $((oy + $2)) click 1
}
# The window's client area on the screen, as WxH+X+Y.
windowRegion() { read -r ox oy < <(origin); echo "620x452+$ox+$oy"; }
# A section of the sidebar: its page is up once the window has changed and stopped changing (the
# section showing already changes nothing but the sidebar's hover).
section() {
  clickIn 60 $((10 + 28 * $1 + 14))
  wait_settled "$(windowRegion)"
}
shoot() { import -window "$(windows | head -1)" "$out/$1.png"; }

start '{"app.hasCompletedOnboarding": true, "general.hoverOpenDelay": 30}'
openFromMenu
wait_for 10 "\"Settings…\" to open a window" open
wait_settled "$(windowRegion)"
[ "$(windows | wc -l)" -eq 1 ] || fail "more than one settings window"
read -r w h < <(xdotool getwindowgeometry --shell "$(windows)" | awk -F= '/WIDTH|HEIGHT/ { printf "%s ", $2 } END { print "" }')
[ "$w" = 620 ] && [ "$h" = 452 ] || fail "window is ${w}x${h}"
first=$(windows)
# The window's icon, in the sizes a window manager draws and no larger (each size is in _NET_WM_ICON).
sizes=$(xprop -id "$first" -notype 32c _NET_WM_ICON | sed 's/^[^=]*= //' | tr -d ' ' | tr ',' '\n' |
  awk '{ t[NR] = $1 } END { i = 1; while (i <= NR) { printf "%sx%s ", t[i], t[i + 1]; i += 2 + t[i] * t[i + 1] } }')
[[ " $sizes" == *" 16x16 "* && "$sizes" == *" 256x256 "* ]] || fail "window icon sizes: $sizes"
[[ "$sizes" != *512x512* ]] || fail "a 512 px window icon: $sizes"
openFromMenu
hold_for 0.6 "a second settings window, were one opened, would be managed by now"
[ "$(windows)" = "$first" ] || fail "a second \"Settings…\" did not raise the one window"

# A window manager that iconifies it anyway (openbox offers minimise to every normal window): the
# menu's "Settings…" and the tour's "Welcome…" bring the one window back, viewable and active.
mapped() { xwininfo -id "$1" | grep -q 'Map State: IsViewable'; }
active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$(($1))" ]; }
xdotool windowminimize "$first"
wait_for 10 "the window manager to iconify the settings window" eval '! mapped "$first"'
openFromMenu
wait_for 10 "\"Settings…\" to restore the iconified window" mapped "$first"
wait_for 10 "the restored settings window to be active" active "$first"
[ "$(windows)" = "$first" ] || fail "\"Settings…\" opened another window instead of restoring the one"
# The tour has no title: it is the managed window whose role is "onboarding".
tour() {
  for id in $(xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -o '0x[0-9a-f]*'); do
    xprop -id "$id" WM_WINDOW_ROLE 2>/dev/null | grep -q '"onboarding"' && echo "$id"
  done
  return 0
}
welcome() {
  xdotool mousemove 20 700
  wait_settled
  xdotool mousemove "$cx" 8 click 3
  wait_for 10 "the notch's menu" drawn "$((cx + 40))" 40
  xdotool key Down Down Return
  xdotool mousemove 20 700
  wait_for 10 "the menu to close" bare "$((cx + 40))" 40
}
welcome
wait_for 10 "\"Welcome…\" to open the tour" eval '[ -n "$(tour)" ]'
theTour=$(tour)
wait_for 10 "the tour to be mapped" mapped "$theTour"
xdotool windowminimize "$theTour"
wait_for 10 "the window manager to iconify the tour" eval '! mapped "$theTour"'
welcome
wait_for 10 "\"Welcome…\" to restore the iconified tour" mapped "$theTour"
wait_for 10 "the restored tour to be active" active "$theTour"
xdotool key alt+F4
wait_for 10 "the tour to close" eval '[ -z "$(tour)" ]'
xdotool windowactivate --sync "$first"

names=(general modules shortcuts appearance privacy about)

# Modules: the first row dragged down over the third takes its place.
section 1
read -r ox oy < <(origin)
xdotool mousemove $((ox + 400)) $((oy + 104)) mousedown 1
glide 12 0 8
# The rows make room for the dragged one before it is let go.
wait_settled "$(windowRegion)"
xdotool mouseup 1
order() { tr -d ' \n' < "$cfg" | grep -o '"modules.order":\[[^]]*' || true; }
reordered() { [[ "$(order)" == '"modules.order":["color","assets","clipboard"'* ]]; }
poll 10 reordered || fail "the drag did not reorder: $(order)"

for i in 0 1 2 3 4 5; do section "$i"; shoot "${names[i]}-light"; done

# Shortcuts: record Control-Alt-N for Open Notch, then press it with the window still in front.
section 2
# A recorder waits for keys once it shows so.
recorder() {
  local r before
  r=$(windowRegion); before=$(region "$r")
  clickIn 547 "$1"
  wait_for 10 "the recorder to listen" region_changed "$r" "$before"
  wait_settled "$r"
}
recorder 100
xdotool key ctrl+alt+n
wait_for 10 "the recorded combination to be stored" grep -q '"shortcut.toggleNotch"' "$cfg"
wait_settled "$(windowRegion)"
shoot shortcuts-recorded
xdotool key ctrl+alt+n
wait_for 10 "the recorded combination to open the panel" drawn "$((cx - 280))" 80
xdotool key ctrl+alt+n
wait_for 10 "the recorded combination to close the panel" bare "$((cx - 280))" 80

# Open Clipboard: Control-Alt-B replaces Shift-Super-V, which is let go at once.
recorder 142
xdotool key ctrl+alt+b
want=$(printf '{"keyCode":11,"carbonModifiers":6144}' | base64 -w0)
wait_for 10 "Control-Alt-B stored for Open Clipboard" grep -q "$want" "$cfg"
wait_settled "$(windowRegion)"
xdotool key super+shift+v
hold_for 0.6 "the replaced combination, were it still grabbed, would have opened the panel by now"
drawn "$((cx - 280))" 80 && fail "the replaced combination still opens the panel"
xdotool key ctrl+alt+b
wait_for 10 "the new clipboard combination to open the panel" drawn "$((cx - 280))" 80
xdotool key ctrl+alt+n
wait_for 10 "the toggle to close the panel" bare "$((cx - 280))" 80

# Closing the window does not quit; the menu opens a new one.
xdotool windowactivate --sync "$(windows | head -1)"
xdotool key alt+F4
wait_for 10 "the window to close" eval '! open'
hold_for 0.3 "a program that quit with its last window would be gone by now"
kill -0 "$pid" || fail "closing the settings window quit the program"
openFromMenu
wait_for 10 "a window after closing the first" open
stop

start '{"app.hasCompletedOnboarding": true, "general.hoverOpenDelay": 30, "appearance.preference": "dark"}'
openFromMenu
wait_for 10 "a window in dark" open
wait_settled "$(windowRegion)"
for i in 0 1 2 3 4 5; do section "$i"; shoot "${names[i]}-dark"; done

# Privacy's "Clear…" asks first, in the window's scheme; Escape answers Cancel.
section 4
# Managed windows: the settings window, and the alert while it is up (the panel is unmanaged).
named() { xprop -root _NET_CLIENT_LIST | grep -o '0x[0-9a-f]*' | wc -l; }
before=$(named)
clickIn 531 279
wait_for 10 "\"Clear…\" to show an alert" eval '[ "$(named)" -gt "$before" ]'
wait_settled "700x500+$((cx - 350))+$((sh / 2 - 250))"
import -window root -crop "700x500+$((cx - 350))+$((sh / 2 - 250))" +repage "$out/privacy-clear-dark.png"
xdotool key Escape
wait_for 10 "Escape to answer the alert" eval '[ "$(named)" -eq "$before" ]'
kill -0 "$pid" || fail "the program died at the alert"
stop
echo "1 passed, 0 failed"
