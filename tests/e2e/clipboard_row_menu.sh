#!/usr/bin/env bash
# A row's context menu in the real program: right-click the newest entry of the open clipboard tool,
# choose "Delete" with the keyboard; the program keeps running and the entry is gone from the file.
set -euo pipefail
fail() { echo "FAIL: $*"; exit 1; }

support="$XDG_DATA_HOME/Quillbay"
cfg="$XDG_CONFIG_HOME/Quillbay/defaults.json"
mkdir -p "$support" "$(dirname "$cfg")"
printf '{"app.hasCompletedOnboarding": true}' > "$cfg"
cat > "$support/clipboard.json" <<'JSON'
[{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","kind":"text","date":788918400,"pinned":false,"text":"delete me"},
 {"id":"7F9619FF-8B86-D011-B42D-00C04FC964FF","kind":"text","date":788900000,"pinned":false,"text":"keep me"}]
JSON

xcompmgr >/dev/null 2>&1 & cm=$!
pixel() { import -window root -crop "1x1+$1+$2" +repage -depth 8 txt:- | awk 'NR == 2 { print $2 }' | tr -d '()' | cut -d, -f1-3; }
read -r sw _ < <(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2] }')
cx=$((sw / 2))
desktop=$(pixel 20 700)

"$QB_BIN" & pid=$!
trap 'kill -TERM $pid 2>/dev/null || true; kill $cm 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do [ "$(pixel "$cx" 10)" != "$desktop" ] && break; sleep 0.05; done
[ "$(pixel "$cx" 10)" != "$desktop" ] || fail "no closed notch drawn"

xdotool key super+shift+v
# The tool is up once its list reaches below the second row (24 + 106 + 40 + 2 × 44).
for _ in $(seq 1 100); do [ "$(pixel "$((cx - 250))" 250)" != "$desktop" ] && break; sleep 0.05; done
[ "$(pixel "$((cx - 250))" 250)" != "$desktop" ] || fail "the clipboard tool did not open"
sleep 0.6
# The newest entry's row: the first under the search field.
xdotool mousemove "$((cx - 100))" 191
sleep 0.2
row=$(pixel "$((cx - 40))" 205)
xdotool click 3
# The menu opens at the pointer, over the row.
for _ in $(seq 1 60); do [ "$(pixel "$((cx - 40))" 205)" != "$row" ] && break; sleep 0.05; done
[ "$(pixel "$((cx - 40))" 205)" != "$row" ] || fail "no menu on the row"
import -window root -crop "900x400+$((cx - 450))+0" +repage "$QB_ARTIFACTS/row-menu.png" 2>/dev/null || true
# Up from no choice goes to the last entry, "Delete".
xdotool key Up Return

for _ in $(seq 1 60); do
  grep -q 'delete me' "$support/clipboard.json" || break
  sleep 0.05
done
kill -0 "$pid" 2>/dev/null || fail "the program is gone after Delete"
grep -q 'delete me' "$support/clipboard.json" && fail "the entry is still in clipboard.json"
grep -q 'keep me' "$support/clipboard.json" || fail "the other entry went too"
echo "1 passed, 0 failed"
