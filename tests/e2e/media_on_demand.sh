#!/usr/bin/env bash
# The media libraries (FFmpeg, libvips, FFTW, lcms2, TagLib, Qt Multimedia and our module over them)
# are mapped only once they are needed: a start with staged images and a full clipboard history,
# images included, maps none of them, also once idle; a PNG dropped on the notch then opens them and is
# inspected.
set -euo pipefail
fail() { echo "FAIL: $*"; kill -0 "${pid:-0}" 2>/dev/null || echo "(the program is not running)"; tail -5 "${QB_LOG:-/dev/null}" 2>/dev/null; exit 1; }
. "$(dirname "$0")/lib/program.bash"

cfg="$XDG_CONFIG_HOME/Quillbay/defaults.json"
mkdir -p "$(dirname "$cfg")" "$XDG_DATA_HOME/Quillbay"
# The shelf's zone is left out so that a dragged image offers one zone; its staged files still load.
printf '{"app.hasCompletedOnboarding": true, "general.hoverOpenDelay": 30, "modules.enabled": ["clipboard", "color", "projects", "imageInfo", "audioInfo"]}' > "$cfg"
for i in 1 2 3; do convert-im6.q16 -size 320x200 "gradient:#30${i}0c0-#c0${i}070" "$HOME/staged$i.png"; done
printf '[{"id":"0E8A7A1B-5B6C-4D7E-8F90-A1B2C3D4E5F1","path":"%s","addedAt":787824000},{"id":"0E8A7A1B-5B6C-4D7E-8F90-A1B2C3D4E5F2","path":"%s","addedAt":787824001},{"id":"0E8A7A1B-5B6C-4D7E-8F90-A1B2C3D4E5F3","path":"%s","addedAt":787824002}]' \
    "$HOME/staged1.png" "$HOME/staged2.png" "$HOME/staged3.png" > "$XDG_DATA_HOME/Quillbay/shelf.json"

pid=""; helper=""; owner=""; cm=""
cleanup() { kill ${pid:+"$pid"} ${helper:+"$helper"} ${owner:+"$owner"} ${cm:+"$cm"} 2>/dev/null || true; }
trap cleanup EXIT
start_compositor

# The shared objects a process maps that belong to the media layer.
media_mapped() {
  awk '{print $6}' /proc/$1/maps | sort -u |
    grep -E '/(libav(codec|format|util)|libsw(resample|scale)|libvips|libfftw3|liblcms2|libtag|libQt6Multimedia|quillbay-media)[^/]*$' || true
}
idle() { # the main thread waits in poll five times in a row
  local n
  for n in 1 2 3 4 5; do
    case "$(cut -d' ' -f1 /proc/$1/syscall 2>/dev/null)" in 7|271) ;; *) return 1 ;; esac
  done
}

# A history of texts and images, captured by the program itself.
history="$XDG_DATA_HOME/Quillbay/clipboard.json"
start_program
for i in $(seq 1 8); do
  printf 'copied text %s' "$i" | xclip -selection clipboard
  wait_for 10 "text $i in the history" grep -q "copied text $i" "$history"
done
for i in 1 2 3; do
  [ -n "$owner" ] && kill "$owner" 2>/dev/null
  xclip -quiet -selection clipboard -t image/png -i "$HOME/staged$i.png" >/dev/null 2>&1 & owner=$!
  wait_for 10 "image $i in the history" eval '[ "$(grep -o "public.png" "$history" | wc -l)" -ge '"$i"' ]'
done
kill "$owner"; owner=""
kill -TERM "$pid"; wait "$pid" || true; pid=""

start_program
wait_for 10 "the program to idle" idle "$pid"
hold_for 1 "staged files' thumbnails would be asked for now, at the latest"
wait_for 10 "the program to idle" idle "$pid"
mapped=$(media_mapped "$pid")
[ -z "$mapped" ] || fail "media libraries mapped at idle: $(echo $mapped)"

read -r sw _ < <(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2] }')
cx=$((sw / 2))
desktop=$(pixel 20 700)
convert-im6.q16 -size 640x480 gradient:'#3050c0-#c03070' "$HOME/photo.png"
drag_to_notch "$HOME/photo.png"
xdotool mousemove_relative -- 0 16
wait_settled
drop_here
inspected() {
  python3 - "$cfg" <<'PY' | grep -q '640 × 480 · PNG'
import base64, json, sys
try:
    v = json.load(open(sys.argv[1])).get("imageInfo.recents", {})
except (OSError, ValueError):
    sys.exit(0)
print(base64.b64decode(v["$data"]).decode() if isinstance(v, dict) and "$data" in v else "")
PY
}
wait_for 10 "the image to be inspected" inspected
media_mapped "$pid" | grep -q libvips || fail "the image was inspected without libvips mapped?"
echo "mapped after the drop: $(media_mapped "$pid" | wc -l) media objects"
