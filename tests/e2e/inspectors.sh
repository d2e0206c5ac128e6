#!/usr/bin/env bash
# The two info tools in the real program: a PNG and a WAV dragged by the helper onto the notch open
# Image info and Audio info with their properties (screenshots; the summaries the tools record), and
# the audio tool's play badge really plays: a PulseAudio null sink started here, its monitor recorded
# with parec, is loud while the preview plays and silent after it stops.
set -euo pipefail
fail() { echo "FAIL: $*"; type shot >/dev/null 2>&1 && shot failure; kill -0 "${pid:-0}" 2>/dev/null || echo "(the program is not running)"; grep -v QColor "${QB_LOG:-/dev/null}" 2>/dev/null | tail -5; exit 1; }
. "$(dirname "$0")/lib/program.bash"

out="$QB_ARTIFACTS/inspectors"
mkdir -p "$out"
cfg="$XDG_CONFIG_HOME/Quillbay/defaults.json"
mkdir -p "$(dirname "$cfg")"
# Only the two info tools take files, so each drag offers one zone; a long hover delay keeps the
# panel from opening under the pointer by itself.
printf '{"app.hasCompletedOnboarding": true, "general.hoverOpenDelay": 30, "modules.enabled": ["clipboard", "color", "projects", "imageInfo", "audioInfo"]}' > "$cfg"

# A private sound server whose only output is a null sink.
pulseaudio --daemonize=no --exit-idle-time=-1 -n --load=module-native-protocol-unix --use-pid-file=no \
    --log-target=stderr >"$HOME/pulse.log" 2>&1 & pulse=$!
poll 10 pactl info || fail "the sound server did not start: $(tail -2 "$HOME/pulse.log")"
pactl load-module module-null-sink sink_name=qbnull >/dev/null
pactl set-default-sink qbnull

start_compositor
pid=""
helper=""
rec=""
cleanup() { kill ${pid:+"$pid"} "$cm" ${helper:+"$helper"} ${rec:+"$rec"} 2>/dev/null || true; kill "$pulse" 2>/dev/null || true; }
trap cleanup EXIT

read -r sw sh < <(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2] }')
cx=$((sw / 2))
shot() { import -window root -crop "900x560+$((cx - 450))+0" +repage "$out/$1.png"; }
desktop=$(pixel 20 700)
start_program
wait_for 10 "the closed notch" drawn "$cx" 10

waitSummary() { poll 10 summaryIs "$1" "$2"; }

# Drags `file` from the helper up onto the notch's one landing zone and drops it there.
dropOnNotch() {
    drag_to_notch "$1"
    xdotool mousemove_relative -- 0 16
    wait_settled
    drop_here
    grep -q 'drag ended 1' "$HOME/drag.log" || fail "the drop was not taken: $(tail -1 "$HOME/drag.log")"
    kill "$helper" 2>/dev/null || true
    wait "$helper" 2>/dev/null || true
    helper=""
}

convert-im6.q16 -size 640x480 gradient:'#3050c0-#c03070' "$HOME/photo.png"
sox -n -r 44100 -b 16 -c 2 "$HOME/tone.wav" synth 5 sine 440 vol 0.5

dropOnNotch "$HOME/photo.png"
waitSummary imageInfo.recents "640 × 480 · PNG" || fail "the image was not inspected: $(summaries imageInfo.recents)"
wait_settled
shot image-info
# Escape leaves the tool for the selector.
tool=$(region 900x560+$((cx - 450))+0)
xdotool key Escape
wait_for 10 "Escape to leave the image tool" region_changed 900x560+$((cx - 450))+0 "$tool"
xdotool mousemove_relative -- 0 500
wait_settled

dropOnNotch "$HOME/tone.wav"
waitSummary audioInfo.recents "00:05 · WAV" || fail "the audio file was not inspected: $(summaries audioInfo.recents)"
wait_settled
shot audio-info

# RMS (0 … 32768) of the recorded monitor between two byte offsets.
rms() {
    python3 - "$HOME/monitor.raw" "$1" "$2" <<'PY'
import array, math, sys
data = open(sys.argv[1], "rb").read()[int(sys.argv[2]) & ~3:int(sys.argv[3]) & ~3]
samples = array.array("h", data)
print(int(math.sqrt(sum(s * s for s in samples) / len(samples))) if samples else -1)
PY
}
size() { stat -c %s "$HOME/monitor.raw"; }
parec -d qbnull.monitor --format=s16le --rate=44100 --channels=2 --raw --latency-msec=20 > "$HOME/monitor.raw" & rec=$!
# grown SIZE: the recording holds more than SIZE bytes (176400 a second).
grown() { [ "$(size)" -ge "$1" ]; }
# Half a second of the monitor before anything plays.
wait_for 10 "half a second of the sink's monitor" grown 88200
quiet=$(size)
# The play badge on the artwork tile.
xdotool mousemove "$((cx - 232))" 190
wait_settled
xdotool click 1
wait_for 10 "the preview to start" logged 'playing "tone.wav"'
# Once it plays, half a second of the recording while it goes on. The sink's latency lags the
# recording behind the program by a little: a second in is well inside the five of the tone.
start=$(size)
wait_for 10 "a second of the playing preview" grown $((start + 176400))
from=$(size)
wait_for 10 "half a second more of the playing preview" grown $((from + 88200))
to=$(size)
shot audio-playing
xdotool click 1
# Stopped: what was still in flight drains first (0.8 s of recording), then half a second of the
# stopped sink.
stopped_at=$(size)
wait_for 10 "the stopped sink to drain" grown $((stopped_at + 141120))
after=$(size)
wait_for 10 "half a second of the stopped sink" grown $((after + 88200))
end=$(size)
kill "$rec"; wait "$rec" 2>/dev/null || true; rec=""
before=$(rms 0 "$quiet")
playing=$(rms "$from" "$to")
stopped=$(rms "$after" "$end")
echo "monitor RMS: before $before, playing $playing, stopped $stopped"
if [ -n "${QB_DEBUG_RMS:-}" ]; then
    total=$(size); step=17640
    for ((o = 0; o + step <= total; o += step)); do printf '%s ' "$(rms $o $((o + step)))"; done; echo
    echo "quiet=$quiet from=$from to=$to after=$after end=$end (bytes, 176400 a second)"
fi
[ "$playing" -gt 1000 ] || fail "the preview was not heard (RMS $playing)"
[ "$before" -ge 0 ] && [ "$before" -lt 50 ] || fail "the sink was not silent before (RMS $before)"
[ "$stopped" -ge 0 ] && [ "$stopped" -lt 50 ] || fail "the sink was not silent after stop (RMS $stopped)"

# A file dragged onto the open tool itself goes to that tool.
sox -n -r 48000 -b 16 -c 1 "$HOME/beat.wav" synth 3 sine 220 vol 0.5
"$QB_HELPERS/qb-dragsource" --rect "$((cx - 100)),500,200,120" "$HOME/beat.wav" > "$HOME/drag.log" 2>&1 & helper=$!
wait_for 10 "the drag helper's window" eval '[ "$(pixel "$cx" 560)" = 160,90,40 ]'
xdotool mousemove "$cx" 560 mousedown 1
glide 4 0 -10 # past the helper's drag distance
wait_for 10 "the helper to start its drag" grep -q 'drag started' "$HOME/drag.log"
# Up onto the open tool, 260 below the top edge.
glide 26 0 -10
wait_settled
drop_here
waitSummary audioInfo.recents "00:03 · WAV" || fail "a drop on the open tool was not inspected: $(tail -1 "$HOME/drag.log")"
wait_settled
shot audio-dropped-on-tool

kill -TERM "$pid"
wait "$pid" || fail "exit status $?"
echo "1 passed, 0 failed"
