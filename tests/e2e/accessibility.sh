#!/usr/bin/env bash
# The real program as a screen reader sees it: on a private session bus with its accessibility bus,
# every view with content (the tour's pages, the selector, the six tools, each section of the
# settings window, the panel's menu) is walked over AT-SPI: each control on screen has a name and a
# control's role, the values and states a reader announces are there, and every button found is
# pressed — menus, choosers and alerts answered with Escape, Quit last — with the program still up and
# printing no warning after each press (lib/a11y_walk.py).
set -euo pipefail
fail() { echo "FAIL: $*"; import -window root "$QB_ARTIFACTS/accessibility-failure.png" 2>/dev/null || true; exit 1; }

# A session bus of this test's own, on which the accessibility bus starts.
if [ -z "${QB_A11Y_BUS:-}" ]; then
  exec dbus-run-session -- env QB_A11Y_BUS=1 bash "$0" "$@"
fi
. "$(dirname "$0")/lib/program.bash"

support="$XDG_DATA_HOME/Quillbay"
cfg="$XDG_CONFIG_HOME/Quillbay/defaults.json"
files="$HOME/Files"
mkdir -p "$support" "$(dirname "$cfg")" "$files/Work"

# Content for every tool: two clipboard entries, a staged image and sound, a pinned folder, a recent
# colour and a recent file in each inspector.
convert-im6.q16 -size 64x48 xc:red "$files/photo.png"
sox -n -r 44100 -c 1 -b 16 "$files/tone.wav" synth 2 sine 440 2>/dev/null
b64() { printf '%s' "$1" | base64 -w0; }
recent() { printf '[{"path":"%s","name":"%s","summary":"%s","date":788918400}]' "$files/$1" "$1" "$2"; }
cat > "$cfg" <<JSON
{"general.hoverOpenDelay": 1,
 "color.recents": {"\$data": "$(b64 '[{"r":1,"g":0.5,"b":0},{"r":0,"g":0.5,"b":1}]')"},
 "imageInfo.recents": {"\$data": "$(b64 "$(recent photo.png "64 × 48 · PNG")")"},
 "audioInfo.recents": {"\$data": "$(b64 "$(recent tone.wav "0:02 · WAV")")"}}
JSON
cat > "$support/clipboard.json" <<'JSON'
[{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","kind":"text","date":788918400,"pinned":false,"text":"first entry"},
 {"id":"7F9619FF-8B86-D011-B42D-00C04FC964FF","kind":"text","date":788900000,"pinned":true,"text":"second entry"}]
JSON
printf '[{"id":"1F9619FF-8B86-D011-B42D-00C04FC964FF","path":"%s","addedAt":788918400},{"id":"2F9619FF-8B86-D011-B42D-00C04FC964FF","path":"%s","addedAt":788918300}]' \
  "$files/photo.png" "$files/tone.wav" > "$support/shelf.json"
printf '[{"id":"3F9619FF-8B86-D011-B42D-00C04FC964FF","path":"%s","displayName":"Work"}]' "$files/Work" > "$support/projects.json"

pid=""; pulse=""; fm=""
trap 'kill ${pid:+"$pid"} ${pulse:+"$pulse"} ${fm:+"$fm"} 2>/dev/null || true' EXIT

# A private sound server whose only output is a null sink, for the play buttons.
pulseaudio --daemonize=no --exit-idle-time=-1 -n --load=module-native-protocol-unix --use-pid-file=no \
    --log-target=stderr >"$HOME/pulse.log" 2>&1 & pulse=$!
poll 10 pactl info || fail "the sound server did not start: $(tail -2 "$HOME/pulse.log")"
pactl load-module module-null-sink sink_name=qbnull >/dev/null
pactl set-default-sink qbnull

# A stand-in file manager on the session bus, for "Show in File Manager".
"$QB_HELPERS/qb-filemanager" > "$HOME/fm.log" 2>&1 & fm=$!
poll 10 grep -q '^ready' "$HOME/fm.log" || fail "the stand-in file manager did not start: $(cat "$HOME/fm.log")"

# The accessibility bus and its registry are up before the program looks for them.
/usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0"); from gi.repository import Atspi; Atspi.get_desktop(0).get_child_count()' \
  || fail "no accessibility bus"

xdotool mousemove 40 900
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 start_program
# The program's stderr with the markers of Qt's own warnings (lib/run.sh); its plain copy without.
log="$HOME/qb-stderr.log"
[ -f "$log" ] || log="$QB_LOG"
/usr/bin/python3 "$(dirname "$0")/lib/a11y_walk.py" "$pid" "$log" || fail "the walk found faults"
wait "$pid" || fail "the program's exit status after Quit: $?"
pid=""
