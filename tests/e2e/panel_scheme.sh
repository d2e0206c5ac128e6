#!/usr/bin/env bash
# "System" appearance follows the desktop live: a stand-in settings portal on a private session bus
# starts dark, flips to light and back while the panel is open, and the panel's glass changes with it.
set -euo pipefail
fail() { echo "FAIL: $*"; exit 1; }
. "$(dirname "$0")/lib/program.bash"

cfg="$XDG_CONFIG_HOME/Quillbay/defaults.json"
mkdir -p "$(dirname "$cfg")"
printf '{"app.hasCompletedOnboarding": true, "general.hoverOpenDelay": 30}' > "$cfg"

bus=""; portal=""; cm=""; pid=""
cleanup() { kill ${pid:+"$pid"} ${portal:+"$portal"} ${cm:+"$cm"} ${bus:+"$bus"} 2>/dev/null || true; }
trap cleanup EXIT

dbus-daemon --session --nofork --print-address=1 > "$HOME/bus.address" & bus=$!
wait_for 10 "a private session bus" test -s "$HOME/bus.address"
DBUS_SESSION_BUS_ADDRESS=$(head -1 "$HOME/bus.address")
export DBUS_SESSION_BUS_ADDRESS

mkfifo "$HOME/portal.in"
"$QB_HELPERS/qb-portal" 1 < "$HOME/portal.in" > "$HOME/portal.log" 2>&1 & portal=$!
exec 7> "$HOME/portal.in"
poll 10 grep -q '^ready' "$HOME/portal.log" || fail "the stand-in portal did not start: $(cat "$HOME/portal.log")"
flip() {
  echo "scheme $1" >&7
  wait_for 10 "the portal to take scheme $1" grep -q "^scheme $1" "$HOME/portal.log"
}

start_compositor
read -r sw _ < <(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2] }')
cx=$((sw / 2))
desktop=$(pixel 20 700)
start_program
wait_for 10 "the closed notch" drawn "$cx" 10

# Open the selector; a point of the glass below the tiles.
xdotool mousemove "$cx" 300
xdotool mousemove_relative -- 0 -290
xdotool mousemove_relative -- 1 0
xdotool click 1
at_x=$((cx - 270)); at_y=140
wait_for 10 "the panel to open" drawn "$at_x" "$at_y"
xdotool mousemove_relative -- 0 400 # off the panel: no hover tint in the picture
settle() { # the pixel once the panel stops changing
  wait_settled
  pixel "$at_x" "$at_y"
}
dark=$(settle)
[ "$dark" != "$desktop" ] || fail "the panel did not stay open"
import -window root -crop "900x260+$((cx - 450))+0" +repage "$QB_ARTIFACTS/panel-scheme-dark.png" 2>/dev/null || true

lum() { echo "$1" | awk -F, '{ print int(0.3 * $1 + 0.59 * $2 + 0.11 * $3) }'; }
wait_change() { poll 10 changed "$at_x" "$at_y" "$1"; }
[ "$(lum "$dark")" -lt 128 ] || fail "the panel is not dark at first: $dark"
flip 2
wait_change "$dark" || fail "the panel did not follow the portal to light (still $dark)"
light=$(settle)
[ "$(lum "$light")" -ge 128 ] || fail "the panel did not turn light: $light"
import -window root -crop "900x260+$((cx - 450))+0" +repage "$QB_ARTIFACTS/panel-scheme-light.png" 2>/dev/null || true
flip 1
wait_change "$light" || fail "the panel did not follow the portal back to dark"
again=$(settle)
[ "$(lum "$again")" -lt 128 ] || fail "back to dark draws $again"
kill -0 "$pid" || fail "the program is gone"
echo "1 passed, 0 failed"
