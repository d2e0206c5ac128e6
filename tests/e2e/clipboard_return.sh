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

xcompmgr >/dev/null 2>&1 & cm=$!
pixel() { import -window root -crop "1x1+$1+$2" +repage -depth 8 txt:- | awk 'NR == 2 { print $2 }' | tr -d '()' | cut -d, -f1-3; }
desktop=$(pixel 20 700)

trap 'kill -TERM $pid 2>/dev/null || true; kill $cm 2>/dev/null || true' EXIT
start_program
for _ in $(seq 1 100); do [ -n "$(panel_height)" ] && break; sleep 0.05; done
closed=$(panel_height)
[ -n "$closed" ] || fail "no panel window"

xdotool key super+shift+v
for _ in $(seq 1 60); do [ "$(panel_height)" -gt 150 ] && break; sleep 0.05; done
[ "$(panel_height)" -gt 150 ] || fail "the clipboard tool did not open"
wait_settled
# Beside the list, at the panel's left margin, the glass is drawn, not the desktop.
[ "$(pixel 672 185)" != "$desktop" ] || fail "the list punches a hole through the panel"

xdotool key Return
for _ in $(seq 1 40); do
  [ "$(timeout 2 xclip -selection clipboard -o 2>/dev/null || true)" = "from the history" ] && break
  sleep 0.05
done
[ "$(timeout 2 xclip -selection clipboard -o 2>/dev/null || true)" = "from the history" ] || fail "the entry was not written back"
# The window shrinks 0.52 s after the panel closed.
for _ in $(seq 1 60); do [ "$(panel_height)" -le "$closed" ] && break; sleep 0.05; done
[ "$(panel_height)" -le "$closed" ] || fail "the panel did not close (height $(panel_height), closed $closed)"
echo "1 passed, 0 failed"
