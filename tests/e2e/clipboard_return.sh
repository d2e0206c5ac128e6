#!/usr/bin/env bash
# The open clipboard tool writes the selected entry back on Return and closes the panel; under a
# compositor, its list sits on the panel's glass (no hole through to the desktop).
set -euo pipefail
fail() { echo "FAIL: $*"; exit 1; }
. "$(dirname "$0")/lib/program.bash"

support="$XDG_DATA_HOME/Quillbay"
cfg="$XDG_CONFIG_HOME/Quillbay/defaults.json"
mkdir -p "$support" "$(dirname "$cfg")"
printf '{"app.hasCompletedOnboarding": true}' > "$cfg"
cat > "$support/clipboard.json" <<'JSON'
[{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","kind":"text","date":788918400,"pinned":false,"text":"from the history"}]
JSON

panel_height() {
  local id
  id=$(xdotool search --classname '^quillbay$' 2>/dev/null | while read -r w; do
         h=$(xwininfo -id "$w" | awk '/Height:/ {print $2}'); [ "$h" -gt 1 ] && echo "$w"; done | head -1)
  [ -n "$id" ] && xwininfo -id "$id" | awk '/Height:/ {print $2}'
}

start_compositor
desktop=$(pixel 20 700)

trap 'kill -TERM $pid 2>/dev/null || true; kill $cm 2>/dev/null || true' EXIT
start_program
wait_for 10 "the panel window" eval '[ -n "$(panel_height)" ]'
closed=$(panel_height)

taller() { [ "$(panel_height)" -gt "$1" ]; }
xdotool key super+shift+v
wait_for 10 "the clipboard tool to open" taller 150
wait_settled
# Beside the list, at the panel's left margin, the glass is drawn, not the desktop.
[ "$(pixel 672 185)" != "$desktop" ] || fail "the list punches a hole through the panel"

clipboard() { timeout 2 xclip -selection clipboard -o 2>/dev/null || true; }
xdotool key Return
wait_for 10 "the entry written back to the clipboard" eval '[ "$(clipboard)" = "from the history" ]'
# The window shrinks 0.52 s after the panel closed.
poll 10 eval '! taller "$closed"' || fail "the panel did not close (height $(panel_height), closed $closed)"
echo "1 passed, 0 failed"
