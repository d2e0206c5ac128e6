#!/usr/bin/env bash
# A row's context menu in the real program: right-click the newest entry of the open clipboard tool,
# choose "Delete" with the keyboard; the program keeps running and the entry is gone from the file.
set -euo pipefail
fail() { echo "FAIL: $*"; exit 1; }
. "$(dirname "$0")/lib/program.bash"

support="$XDG_DATA_HOME/Quillbay"
cfg="$XDG_CONFIG_HOME/Quillbay/defaults.json"
mkdir -p "$support" "$(dirname "$cfg")"
printf '{"app.hasCompletedOnboarding": true}' > "$cfg"
cat > "$support/clipboard.json" <<'JSON'
[{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","kind":"text","date":788918400,"pinned":false,"text":"delete me"},
 {"id":"7F9619FF-8B86-D011-B42D-00C04FC964FF","kind":"text","date":788900000,"pinned":false,"text":"keep me"}]
JSON

start_compositor
read -r sw _ < <(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2] }')
cx=$((sw / 2))
desktop=$(pixel 20 700)

pid=""
trap 'kill -TERM ${pid:+"$pid"} 2>/dev/null || true; kill $cm 2>/dev/null || true' EXIT
start_program
wait_for 10 "the closed notch" drawn "$cx" 10

xdotool key super+shift+v
# The tool is up once its list reaches below the second row (24 + 106 + 40 + 2 × 44).
wait_for 10 "the clipboard tool to open" drawn "$((cx - 250))" 250
wait_settled
# The newest entry's row: the first under the search field. Whatever the pointer changes there has
# settled before the row's colour is taken.
xdotool mousemove "$((cx - 100))" 191
wait_settled
row=$(pixel "$((cx - 40))" 205)
xdotool click 3
# The menu opens at the pointer, over the row.
wait_for 10 "a menu on the row" changed "$((cx - 40))" 205 "$row"
import -window root -crop "900x400+$((cx - 450))+0" +repage "$QB_ARTIFACTS/row-menu.png" 2>/dev/null || true
# Up from no choice goes to the last entry, "Delete".
xdotool key Up Return

poll 10 eval '! grep -q "delete me" "$support/clipboard.json"' || fail "the entry is still in clipboard.json"
kill -0 "$pid" 2>/dev/null || fail "the program is gone after Delete"
grep -q 'keep me' "$support/clipboard.json" || fail "the other entry went too"
echo "1 passed, 0 failed"
