#!/usr/bin/env bash
# The notch's context menu draws in the program's scheme: dark on a dark appearance, light on a light
# one (screenshots of both).
set -euo pipefail
fail() { echo "FAIL: $*"; import -window root "$QB_ARTIFACTS/menu-failure.png" 2>/dev/null || true; exit 1; }
. "$(dirname "$0")/lib/program.bash"

cfg="$XDG_CONFIG_HOME/Quillbay/defaults.json"
mkdir -p "$(dirname "$cfg")"

start_compositor
pid=""
trap 'kill ${pid:+"$pid"} "$cm" 2>/dev/null || true' EXIT
read -r sw _ < <(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2] }')
cx=$((sw / 2))
desktop=$(pixel 20 700)
# The menu's plate right of its items' text, below the notch: the menu opens down and right of the pointer.
in_menu_x=$((cx + 120)); in_menu_y=40
# Grey level of "r,g,b".
level() { IFS=, read -r r g b <<<"$1"; echo $(((r + g + b) / 3)); }

for scheme in dark light; do
  printf '{"app.hasCompletedOnboarding": true, "general.hoverOpenDelay": 30, "appearance.preference": "%s"}' "$scheme" > "$cfg"
  start_program
  wait_for 10 "the closed notch" drawn "$cx" 10
  xdotool mousemove "$cx" 8 click 3
  wait_for 10 "the notch's menu" drawn "$in_menu_x" "$in_menu_y"
  wait_settled "400x200+$cx+0"
  import -window root -crop "400x200+$((cx - 100))+0" +repage "$QB_ARTIFACTS/menu-$scheme.png"
  grey=$(level "$(pixel "$in_menu_x" "$in_menu_y")")
  if [ "$scheme" = dark ]; then
    [ "$grey" -lt 90 ] || fail "the menu is light (grey $grey) on a dark appearance"
  else
    [ "$grey" -gt 180 ] || fail "the menu is dark (grey $grey) on a light appearance"
  fi
  xdotool key Escape
  wait_for 10 "Escape to close the menu" bare "$in_menu_x" "$in_menu_y"
  kill -TERM "$pid"
  wait "$pid" || fail "exit status $?"
  pid=""
done
echo "1 passed, 0 failed"
