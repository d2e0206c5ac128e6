#!/usr/bin/env bash
# The two inspectors' file choosers in the real program: the header's folder button opens Qt's own
# dialog over the open panel, Escape cancels it and leaves the panel as it was, and a file typed into
# the dialog shows its card (a PNG in Image info, a video in Audio info, which reads its sound).
set -euo pipefail
fail() { echo "FAIL: $*"; [ -n "${out:-}" ] && import -window root "$out/failure.png" 2>/dev/null || true; kill -0 "${pid:-0}" 2>/dev/null || echo "(the program is not running)"; tail -5 "${QB_LOG:-/dev/null}"; exit 1; }
. "$(dirname "$0")/lib/program.bash"

out="$QB_ARTIFACTS/choosers"
mkdir -p "$out"
cfg="$XDG_CONFIG_HOME/Quillbay/defaults.json"
mkdir -p "$(dirname "$cfg")"
printf '{"app.hasCompletedOnboarding": true, "general.hoverOpenDelay": 30}' > "$cfg"

convert-im6.q16 -size 640x480 gradient:'#3050c0-#c03070' "$HOME/photo.png"
ffmpeg -nostdin -v error -y -f lavfi -i color=c=red:s=320x180:d=2 -f lavfi -i sine=f=440:d=2 -shortest \
    -pix_fmt yuv420p -c:a aac "$HOME/clip.mp4"

start_compositor
pid=""
cleanup() { kill ${pid:+"$pid"} "$cm" 2>/dev/null || true; }
trap cleanup EXIT
read -r sw sh < <(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2] }')
cx=$((sw / 2))
desktop=$(pixel 20 700)
start_program
wait_for 10 "the closed notch" drawn "$cx" 10

# The recent-file summaries a tool stored, one a line (the list is bytes: {"$data": base64}).
summaries() {
    python3 - "$cfg" "$1" <<'PY'
import base64, json, sys
try:
    value = json.load(open(sys.argv[1])).get(sys.argv[2])
except (OSError, ValueError):
    sys.exit(0)
if isinstance(value, dict) and "$data" in value:
    for item in json.loads(base64.b64decode(value["$data"])):
        print(item["summary"])
PY
}
summaryIs() { [ "$(summaries "$1" | head -1)" = "$2" ]; }

dialog() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1; }
shown() { [ -n "$(dialog "$1")" ]; }
hidden() { [ -z "$(dialog "$1")" ]; }
panel=900x420+$((cx - 450))+0

# openTool DIGIT: the panel opened by a click on the notch, then the tool chosen by its digit.
openTool() {
    xdotool mousemove "$cx" 5 click 1
    wait_for 10 "the panel to open" drawn "$cx" 150
    xdotool key "$1"
    wait_settled
}

# choose TITLE SHOT: the header's folder button (at the panel's trailing edge) opens the dialog.
choose() {
    xdotool mousemove "$((cx + 270))" 46
    wait_settled
    xdotool click 1
    wait_for 10 "the dialog \"$1\"" shown "$1"
    wait_settled 1920x1080+0+0
    import -window root "$out/$2.png"
}

openTool 5
xdotool mousemove "$((cx + 270))" 46
wait_settled
before=$(region "$panel")
choose "Choose an image to inspect." image-chooser
# Escape cancels: no file, and the panel is as it was.
xdotool key Escape
wait_for 10 "the dialog to close" hidden "Choose an image to inspect."
wait_settled
[ "$(region "$panel")" = "$before" ] || fail "cancelling the dialog changed the panel"
[ -z "$(summaries imageInfo.recents)" ] || fail "a cancelled dialog recorded a file: $(summaries imageInfo.recents)"

choose "Choose an image to inspect." image-chooser-again
xdotool type --delay 5 "$HOME/photo.png"
xdotool key Return
wait_for 10 "the chosen image's card" summaryIs imageInfo.recents "640 × 480 · PNG"
wait_settled
import -window root -crop "$panel" +repage "$out/image-card.png"

# A video is inspected by the audio tool when chosen in its dialog: its tile in the tool strip.
xdotool mousemove "$((cx + 229))" 92 click 1
wait_settled
choose "Choose an audio file to inspect." audio-chooser
xdotool type --delay 5 "$HOME/clip.mp4"
xdotool key Return
wait_for 10 "the chosen video's card" summaryIs audioInfo.recents "00:02 · MP4"
wait_settled
import -window root -crop "$panel" +repage "$out/audio-card.png"

kill -TERM "$pid"
wait "$pid" || fail "exit status $?"
pid=""
echo "1 passed, 0 failed"
