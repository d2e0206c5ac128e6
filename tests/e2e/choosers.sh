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
other=""
cleanup() { kill ${pid:+"$pid"} ${other:+"$other"} "$cm" 2>/dev/null || true; }
trap cleanup EXIT
read -r sw sh < <(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2] }')
cx=$((sw / 2))
desktop=$(pixel 20 700)
# Another program has the focus, which goes back to it when a dialog closes.
"$QB_HELPERS/qb-keylogwindow" > "$HOME/other.log" 2>&1 & other=$!
wait_for 10 "the other program to have the focus" grep -q '^focus' "$HOME/other.log"
start_program
wait_for 10 "the closed notch" drawn "$cx" 10


dialog() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1; }
shown() { [ -n "$(dialog "$1")" ]; }
hidden() { [ -z "$(dialog "$1")" ]; }
panel=900x420+$((cx - 450))+0
# The panel below its header, whose buttons keep the pointer's hover and the keyboard's ring.
body=900x360+$((cx - 450))+60
root=$(xwininfo -root | awk '/Window id:/ { print $4 }')

# The child of the root holding window ID: the window manager's frame.
frame() {
    local w parent
    w=$(printf '0x%x' "$1")
    while parent=$(xwininfo -id "$w" -tree | awk '/Parent window id:/ { print $4 }') && [ "$parent" != "$root" ]; do
        w=$parent
    done
    echo "$w"
}
# The dialog TITLE is stacked above the panel (the root's children are listed top first).
aboveThePanel() {
    local top
    top=$(frame "$(dialog "$1")")
    xwininfo -root -children | awk -v top="$top" '
        $1 == top { seen = 1 }
        /\("quillbay" "Quillbay"\)/ && $0 !~ / 1x1\+/ { exit seen ? 0 : 1 }
        END { if (!seen) exit 1 }'
}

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
    aboveThePanel "$1" || fail "the dialog \"$1\" is under the panel"
}

otherIsActive() { xdotool search --name '^qb-keylogwindow$' | grep -qx "$(xdotool getactivewindow)"; }

# cancel TITLE: Escape closes the dialog, and the panel is as it was before it opened.
cancel() {
    xdotool key Escape
    wait_for 10 "the dialog to close" hidden "$1"
    wait_for 10 "the focus back on the other program" otherIsActive
    wait_settled
    [ "$(region "$body")" = "$before" ] || fail "cancelling \"$1\" changed the panel"
}

openTool 5
xdotool mousemove "$((cx + 270))" 46
wait_settled
before=$(region "$body")
choose "Choose an image to inspect." image-chooser
cancel "Choose an image to inspect."
[ -z "$(summaries imageInfo.recents)" ] || fail "a cancelled dialog recorded a file: $(summaries imageInfo.recents)"

# The projects' "+" at the same place opens the folder dialog, over the panel too.
xdotool mousemove "$((cx + 45))" 92 click 1
wait_settled
xdotool mousemove "$((cx + 270))" 46
wait_settled
before=$(region "$body")
choose "Choose the folders you want one click away." folder-chooser
cancel "Choose the folders you want one click away."
[ ! -e "$XDG_DATA_HOME/Quillbay/projects.json" ] || grep -q '^\[\]$' "$XDG_DATA_HOME/Quillbay/projects.json" \
    || fail "a cancelled folder dialog pinned a folder: $(cat "$XDG_DATA_HOME/Quillbay/projects.json")"

xdotool mousemove "$((cx + 137))" 92 click 1
wait_settled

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
