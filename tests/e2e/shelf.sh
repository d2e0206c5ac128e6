#!/usr/bin/env bash
# The asset shelf in the real program: files staged by an earlier launch come back with thumbnails (PNG,
# PDF, SVG, MP4), a damaged PDF leaves the program up, a file dragged onto the shelf zone is staged, a
# tile dragged out onto another window hands over its URI for a copy, and "Show in File Manager" calls
# ShowItems on a stand-in file manager on a private session bus.
set -euo pipefail
fail() { echo "FAIL: $*"; [ -n "${out:-}" ] && import -window root "$out/failure.png" 2>/dev/null || true; exit 1; }
. "$(dirname "$0")/lib/program.bash"

out="$QB_ARTIFACTS/shelf"
mkdir -p "$out"
cfg="$XDG_CONFIG_HOME/Quillbay/defaults.json"
mkdir -p "$(dirname "$cfg")"
printf '{"app.hasCompletedOnboarding": true, "general.hoverOpenDelay": 30}' > "$cfg"

# A private session bus with a stand-in file manager on it.
eval "$(dbus-launch --sh-syntax)"
pids=("$DBUS_SESSION_BUS_PID")
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; }
trap cleanup EXIT
"$QB_HELPERS/qb-filemanager" > "$HOME/fm.log" 2>&1 & pids+=($!)
poll 10 grep -q '^ready' "$HOME/fm.log" || fail "the stand-in file manager did not start: $(cat "$HOME/fm.log")"

# Red fixtures of four kinds, and a PDF that no renderer can read.
files="$HOME/Staged"
mkdir -p "$files"
convert-im6.q16 -size 300x200 xc:red "$files/photo.png"
printf '<svg xmlns="http://www.w3.org/2000/svg" width="300" height="200"><rect width="300" height="200" fill="#ff0000"/></svg>' > "$files/drawing.svg"
printf '%%PDF-1.4\n1 0 obj <</Type/Catalog/Pages 2 0 R>> endobj\n2 0 obj <</Type/Pages/Kids[3 0 R]/Count 1>> endobj\n3 0 obj <</Type/Page/Parent 2 0 R/MediaBox[0 0 300 200]/Contents 4 0 R>> endobj\n4 0 obj <</Length 25>> stream\n1 0 0 rg 0 0 300 200 re f\nendstream endobj\ntrailer <</Root 1 0 R>>\n%%%%EOF\n' > "$files/page.pdf"
ffmpeg -nostdin -v error -y -f lavfi -i color=c=red:s=320x180:d=3 -pix_fmt yuv420p "$files/clip.mp4"
{ printf '%%PDF-1.7\n1 0 obj <</Type/Catalog/Pages 2 0 R/Kids[[[[[[['; head -c 200000 /dev/urandom; } > "$files/broken.pdf"

# The shelf of an earlier launch.
support="$XDG_DATA_HOME/Quillbay"
mkdir -p "$support"
entry() { printf '{"id":"%s","path":"%s","addedAt":%s}' "$(tr a-f A-F < /proc/sys/kernel/random/uuid)" "$1" "$2"; }
{
  printf '['
  entry "$files/broken.pdf" 787000005.5; printf ','
  entry "$files/clip.mp4" 787000004.5; printf ','
  entry "$files/page.pdf" 787000003.5; printf ','
  entry "$files/drawing.svg" 787000002.5; printf ','
  entry "$files/photo.png" 787000001.5; printf ','
  entry "$files/gone.txt" 787000000.5
  printf ']'
} > "$support/shelf.json"

start_compositor
pids+=("$cm")
read -r sw sh < <(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2] }')
cx=$((sw / 2))
desktop=$(pixel 20 700)
start_program
pids+=("$pid")

# The missing file is pruned from the list at launch.
poll 10 eval '! grep -q gone.txt "$support/shelf.json"' || fail "the missing file was not pruned"
wait_for 10 "the closed notch" drawn "$cx" 10

# The window the tile is dragged to later, opened now: a window that appears takes the activation,
# which closes the panel.
"$QB_HELPERS/qb-droptarget" --rect "$((cx - 200)),800,400,200" > "$HOME/drop.log" 2>&1 & pids+=($!)
wait_for 10 "the drop target's window" grep -q '^ready' "$HOME/drop.log"

# A file dragged by the helper onto the shelf's landing zone is staged and opens the tool.
note="$files/notes.txt"
echo "notes" > "$note"
drag_to_notch "$note"
pids+=("$helper")
xdotool mousemove_relative -- 0 16
wait_settled
drop_here
grep -q 'drag ended 1' "$HOME/drag.log" || fail "the drop was not taken: $(tail -1 "$HOME/drag.log")"
poll 10 grep -q 'notes.txt' "$support/shelf.json"
grep -q '"path":"\\/' "$support/shelf.json" || fail "the list file does not escape its slashes: $(cat "$support/shelf.json")"
grep -q 'notes.txt' "$support/shelf.json" || fail "the dropped file was not staged"
[ "$(grep -o '"id"' "$support/shelf.json" | wc -l)" = 6 ] || fail "the shelf does not hold six files: $(cat "$support/shelf.json")"

# The tool shows the grid; the four red fixtures have their thumbnails (the damaged PDF has none).
red=0
thumbnails() {
  red=$(red_pixels "900x400+$((cx - 450))+0" "$out/assets.png")
  [ "$red" -gt 6000 ]
}
poll 20 thumbnails || fail "the thumbnails did not appear ($red red pixels)"
echo "red thumbnail pixels: $red"
kill -0 "$pid" 2>/dev/null || fail "the program did not survive the damaged PDF"

# The first tile (newest: notes.txt) sits at the grid's top leading corner.
tx=$((cx - 230))
ty=172

# Its context menu's "Show in File Manager" asks the file manager to show it.
xdotool mousemove "$tx" "$ty"
wait_settled
grid=$(region "900x400+$((cx - 450))+0")
xdotool click 3
wait_for 10 "the tile's menu" region_changed "900x400+$((cx - 450))+0" "$grid"
wait_settled
import -window root -crop "900x400+$((cx - 450))+0" +repage "$out/menu.png"
xdotool key Down Down Return
poll 10 grep -q '^ShowItems' "$HOME/fm.log"
grep -q "^ShowItems file://$files/notes.txt$" "$HOME/fm.log" || fail "ShowItems was not called for the file: $(cat "$HOME/fm.log")"

# Dragged out onto another application's window, the tile hands over its URI for a copy, and stays.
xdotool mousemove "$tx" "$ty"
wait_settled
xdotool mousedown 1
glide 10 3 5
glide 70 3 10
wait_for 10 "the drag to come over the drop target" grep -q '^entered' "$HOME/drop.log"
import -window root "$out/dragging.png"
xdotool mouseup 1
poll 10 grep -q '^drop' "$HOME/drop.log"
grep -q "^drop 1 file://$files/notes.txt$" "$HOME/drop.log" || fail "the drop target did not get a copy of the file: $(cat "$HOME/drop.log")"
grep -q '^offered 5$' "$HOME/drop.log" || fail "the drag offered more than copy and link: $(grep offered "$HOME/drop.log")"
[ -f "$note" ] || fail "the staged file went away"
hold_for 0.5 "a shelf that dropped the file after the drag would have saved its list by now"
grep -q 'notes.txt' "$support/shelf.json" || fail "the shelf lost the dragged file"
kill -0 "$pid" 2>/dev/null || fail "the program did not survive the drag"

kill -TERM "$pid"
wait "$pid" || fail "exit status $?"
echo "1 passed, 0 failed"
