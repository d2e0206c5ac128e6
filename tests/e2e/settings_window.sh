#!/usr/bin/env bash
# The real settings window: opened from the panel's menu, raised (never doubled) by a second
# "Settings…", closed without quitting; a combination recorded in Shortcuts is grabbed at once and the
# one it replaced is let go; a screenshot of every section in light and in dark.
set -euo pipefail
fail() { echo "FAIL: $*"; import -window root "$QB_ARTIFACTS/settings/failure.png" 2>/dev/null || true; exit 1; }

out="$QB_ARTIFACTS/settings"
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
waitDrawn() { for _ in $(seq 1 120); do drawn "$1" "$2" && return 0; sleep 0.05; done; return 1; }
waitBare() { for _ in $(seq 1 60); do drawn "$1" "$2" || return 0; sleep 0.05; done; return 1; }
windows() { xdotool search --name '^Quillbay Settings$' 2>/dev/null || true; }
waitWindow() { for _ in $(seq 1 100); do [ -n "$(windows)" ] && return 0; sleep 0.05; done; return 1; }
waitNoWindow() { for _ in $(seq 1 100); do [ -z "$(windows)" ] && return 0; sleep 0.05; done; return 1; }

start() {
  printf '%s' "$1" > "$cfg"
  "$QB_BIN" & pid=$!
  waitDrawn "$cx" 10 || fail "no notch drawn"
}
stop() {
  kill -TERM "$pid"
  wait "$pid" || fail "exit status $?"
  pid=""
}

# The panel's context menu, first item.
openFromMenu() {
  xdotool mousemove "$cx" 8
  sleep 0.2
  xdotool click 3
  sleep 0.4
  xdotool mousemove_relative -- 30 12
  sleep 0.1
  xdotool click 1
}

# Geometry of the settings window's client area: x y.
origin() {
  xwininfo -id "$(windows | head -1)" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 } END { print x, y }'
}
clickIn() { # x y within the window
  read -r ox oy < <(origin)
  xdotool mousemove $((ox + $1)) $((oy + $2))
  sleep 0.05
  xdotool click 1
}
section() { clickIn 60 $((10 + 28 * $1 + 14)); sleep 0.3; }
shoot() { import -window "$(windows | head -1)" "$out/$1.png"; }

start '{"app.hasCompletedOnboarding": true, "general.hoverOpenDelay": 30}'
openFromMenu
waitWindow || fail "\"Settings…\" opened no window"
sleep 0.5
[ "$(windows | wc -l)" -eq 1 ] || fail "more than one settings window"
read -r w h < <(xdotool getwindowgeometry --shell "$(windows)" | awk -F= '/WIDTH|HEIGHT/ { printf "%s ", $2 } END { print "" }')
[ "$w" = 620 ] && [ "$h" = 452 ] || fail "window is ${w}x${h}"
first=$(windows)
openFromMenu
sleep 0.6
[ "$(windows)" = "$first" ] || fail "a second \"Settings…\" did not raise the one window"

names=(general modules shortcuts appearance privacy about)

# Modules: the first row dragged down over the third takes its place.
section 1
read -r ox oy < <(origin)
xdotool mousemove $((ox + 400)) $((oy + 104))
xdotool mousedown 1
for _ in $(seq 1 12); do xdotool mousemove_relative -- 0 8; sleep 0.03; done
sleep 0.3
xdotool mouseup 1
sleep 0.3
order=$(tr -d ' \n' < "$cfg" | grep -o '"modules.order":\[[^]]*' || true)
[[ "$order" == '"modules.order":["color","assets","clipboard"'* ]] || fail "the drag did not reorder: $order"

for i in 0 1 2 3 4 5; do section "$i"; shoot "${names[i]}-light"; done

# Shortcuts: record Control-Alt-N for Open Notch, then press it with the window still in front.
section 2
clickIn 547 100
sleep 0.2
xdotool key ctrl+alt+n
sleep 0.3
shoot shortcuts-recorded
grep -q '"shortcut.toggleNotch"' "$cfg" || fail "the recorded combination was not stored"
xdotool key ctrl+alt+n
waitDrawn "$((cx - 280))" 80 || fail "the recorded combination did not open the panel"
xdotool key ctrl+alt+n
waitBare "$((cx - 280))" 80 || fail "the recorded combination did not close the panel"

# Open Clipboard: Control-Alt-B replaces Shift-Super-V, which is let go at once.
clickIn 547 142
sleep 0.2
xdotool key ctrl+alt+b
want=$(printf '{"keyCode":11,"carbonModifiers":6144}' | base64 -w0)
for _ in $(seq 1 60); do grep -q "$want" "$cfg" && break; sleep 0.05; done
grep -q "$want" "$cfg" || fail "Control-Alt-B was not stored for Open Clipboard"
sleep 0.3
xdotool key super+shift+v
sleep 0.6
drawn "$((cx - 280))" 80 && fail "the replaced combination still opens the panel"
xdotool key ctrl+alt+b
waitDrawn "$((cx - 280))" 80 || fail "the new clipboard combination did not open the panel"
xdotool key ctrl+alt+n
waitBare "$((cx - 280))" 80 || fail "the toggle did not close the panel"

# Closing the window does not quit; the menu opens a new one.
xdotool windowactivate --sync "$(windows | head -1)"
xdotool key alt+F4
waitNoWindow || fail "the window did not close"
sleep 0.3
kill -0 "$pid" || fail "closing the settings window quit the program"
openFromMenu
waitWindow || fail "no window after closing the first"
stop

start '{"app.hasCompletedOnboarding": true, "general.hoverOpenDelay": 30, "appearance.preference": "dark"}'
openFromMenu
waitWindow || fail "no window in dark"
sleep 0.5
for i in 0 1 2 3 4 5; do section "$i"; shoot "${names[i]}-dark"; done

# Privacy's "Clear…" asks first, in the window's scheme; Escape answers Cancel.
section 4
# Managed windows: the settings window, and the alert while it is up (the panel is unmanaged).
named() { xprop -root _NET_CLIENT_LIST | grep -o '0x[0-9a-f]*' | wc -l; }
before=$(named)
clickIn 531 279
for _ in $(seq 1 60); do [ "$(named)" -gt "$before" ] && break; sleep 0.05; done
[ "$(named)" -gt "$before" ] || fail "\"Clear…\" showed no alert"
sleep 0.4
import -window root -crop "700x500+$((cx - 350))+$((sh / 2 - 250))" +repage "$out/privacy-clear-dark.png"
xdotool key Escape
sleep 0.4
for _ in $(seq 1 60); do [ "$(named)" -eq "$before" ] && break; sleep 0.05; done
[ "$(named)" -eq "$before" ] || fail "Escape did not answer the alert"
kill -0 "$pid" || fail "the program died at the alert"
stop
echo "1 passed, 0 failed"
