#!/usr/bin/env bash
# The two info tools in the real program: a PNG and a WAV dragged by the helper onto the notch open
# Image info and Audio info with their properties (screenshots; the summaries the tools record), and
# the audio tool's play badge really plays: a PulseAudio null sink started here, its monitor recorded
# with parec, is loud while the preview plays and silent after it stops.
set -euo pipefail
fail() { echo "FAIL: $*"; type shot >/dev/null 2>&1 && shot failure; kill -0 "${pid:-0}" 2>/dev/null || echo "(the program is not running)"; grep -v QColor "$HOME/quillbay.log" 2>/dev/null | tail -5; exit 1; }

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
for _ in $(seq 1 100); do pactl info >/dev/null 2>&1 && break; sleep 0.05; done
pactl info >/dev/null 2>&1 || fail "the sound server did not start: $(tail -2 "$HOME/pulse.log")"
pactl load-module module-null-sink sink_name=qbnull >/dev/null
pactl set-default-sink qbnull

xcompmgr >/dev/null 2>&1 & cm=$!
"$QB_BIN" >"$HOME/quillbay.log" 2>&1 & pid=$!
helper=""
rec=""
cleanup() { kill "$pid" "$cm" ${helper:+"$helper"} ${rec:+"$rec"} 2>/dev/null || true; kill "$pulse" 2>/dev/null || true; }
trap cleanup EXIT

read -r sw sh < <(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2] }')
cx=$((sw / 2))
shot() { import -window root -crop "900x560+$((cx - 450))+0" +repage "$out/$1.png"; }
pixel() { import -window root -crop "1x1+$1+$2" +repage -depth 8 txt:- | awk 'NR == 2 { print $2 }' | tr -d '()' | cut -d, -f1-3; }
background=$(pixel 20 700)
drawn() { [ "$(pixel "$1" "$2")" != "$background" ]; }
waitDrawn() { for _ in $(seq 1 60); do drawn "$1" "$2" && return 0; sleep 0.05; done; return 1; }
waitDrawn "$cx" 10 || fail "no closed notch drawn"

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
waitSummary() {
    for _ in $(seq 1 100); do [ "$(summaries "$1" | head -1)" = "$2" ] && return 0; sleep 0.05; done
    return 1
}

# Drags `file` from the helper up onto the notch's one landing zone and drops it there.
dropOnNotch() {
    "$QB_HELPERS/qb-dragsource" --rect "$((cx - 100)),500,200,120" "$1" > "$HOME/drag.log" 2>&1 & helper=$!
    for _ in $(seq 1 100); do grep -q '^ready' "$HOME/drag.log" && break; sleep 0.05; done
    xdotool mousemove "$cx" 560
    sleep 0.2
    xdotool mousedown 1
    for _ in $(seq 1 10); do xdotool mousemove_relative -- 0 -10; sleep 0.03; done
    grep -q 'drag started' "$HOME/drag.log" || fail "the helper did not start its drag"
    for _ in $(seq 1 40); do xdotool mousemove_relative -- 0 -10; sleep 0.02; done
    waitDrawn "$cx" 120 || fail "the landing zone did not open"
    xdotool mousemove_relative -- 0 16
    sleep 0.3
    xdotool mouseup 1
    for _ in $(seq 1 60); do grep -q 'drag ended' "$HOME/drag.log" && break; sleep 0.05; done
    grep -q 'drag ended 1' "$HOME/drag.log" || fail "the drop was not taken: $(tail -1 "$HOME/drag.log")"
    kill "$helper" 2>/dev/null || true
    wait "$helper" 2>/dev/null || true
    helper=""
}

convert-im6.q16 -size 640x480 gradient:'#3050c0-#c03070' "$HOME/photo.png"
sox -n -r 44100 -b 16 -c 2 "$HOME/tone.wav" synth 5 sine 440 vol 0.5

dropOnNotch "$HOME/photo.png"
waitSummary imageInfo.recents "640 × 480 · PNG" || fail "the image was not inspected: $(summaries imageInfo.recents)"
sleep 0.6
shot image-info
xdotool key Escape
sleep 0.6
xdotool mousemove_relative -- 0 500
sleep 0.3

dropOnNotch "$HOME/tone.wav"
waitSummary audioInfo.recents "00:05 · WAV" || fail "the audio file was not inspected: $(summaries audioInfo.recents)"
sleep 0.8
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
# Half a second of the monitor before anything plays.
for _ in $(seq 1 100); do [ "$(size)" -ge 88200 ] && break; sleep 0.05; done
quiet=$(size)
# The play badge on the artwork tile.
xdotool mousemove "$((cx - 232))" 190
sleep 0.3
xdotool click 1
sleep 1.5
from=$(size)
sleep 0.5
to=$(size)
shot audio-playing
xdotool click 1
sleep 0.8
after=$(size)
sleep 0.5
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
grep -q 'playing "tone.wav"' "$HOME/quillbay.log" || fail "the preview did not start: $(grep -i audio "$HOME/quillbay.log" | tail -2)"
[ "$playing" -gt 1000 ] || fail "the preview was not heard (RMS $playing)"
[ "$before" -ge 0 ] && [ "$before" -lt 50 ] || fail "the sink was not silent before (RMS $before)"
[ "$stopped" -ge 0 ] && [ "$stopped" -lt 50 ] || fail "the sink was not silent after stop (RMS $stopped)"

# A file dragged onto the open tool itself goes to that tool.
sox -n -r 48000 -b 16 -c 1 "$HOME/beat.wav" synth 3 sine 220 vol 0.5
"$QB_HELPERS/qb-dragsource" --rect "$((cx - 100)),500,200,120" "$HOME/beat.wav" > "$HOME/drag.log" 2>&1 & helper=$!
for _ in $(seq 1 100); do grep -q '^ready' "$HOME/drag.log" && break; sleep 0.05; done
xdotool mousemove "$cx" 560
sleep 0.2
xdotool mousedown 1
for _ in $(seq 1 30); do xdotool mousemove_relative -- 0 -10; sleep 0.03; done
sleep 0.3
xdotool mouseup 1
for _ in $(seq 1 60); do grep -q 'drag ended' "$HOME/drag.log" && break; sleep 0.05; done
waitSummary audioInfo.recents "00:03 · WAV" || fail "a drop on the open tool was not inspected: $(tail -1 "$HOME/drag.log")"
sleep 0.5
shot audio-dropped-on-tool

kill -TERM "$pid"
wait "$pid" || fail "exit status $?"
echo "1 passed, 0 failed"
