# Sourced by the e2e scripts: starting the program and waiting for it on events, not on time.
. "$(dirname "${BASH_SOURCE[0]}")/wait.bash"

# Starts the program in the background ($pid), its messages in $QB_LOG (a file for each start), and
# waits until it reports that start-up is done.
QB_STARTS=0
start_program() {
  QB_STARTS=$((QB_STARTS + 1))
  QB_LOG="$HOME/quillbay.$QB_STARTS.log"
  "$QB_BIN" "$@" 2>>"$QB_LOG" & pid=$!
  poll 10 grep -q 'quillbay.app: ready' "$QB_LOG" || fail "the program did not get ready: $(cat "$QB_LOG")"
}

# The program said PATTERN (grep -E) since it last started.
logged() { grep -qE "$1" "$QB_LOG"; }

# drag_to_notch FILE: the drag helper (its output in $HOME/drag.log, its pid in $helper) shows a window
# under the notch; the pointer presses on it and moves up until the notch, armed for the drop, has
# opened its landing zones (60 below the top edge). The button stays down. Needs $cx and $desktop.
drag_to_notch() {
  "$QB_HELPERS/qb-dragsource" --rect "$((cx - 100)),500,200,120" "$1" > "$HOME/drag.log" 2>&1 & helper=$!
  # Its colour under the pointer: placed, mapped and painted.
  wait_for 10 "the drag helper's window" eval '[ "$(pixel "$cx" 560)" = 160,90,40 ]'
  local notch=600x80+$((cx - 300))+0 closed
  closed=$(region "$notch")
  xdotool mousemove "$cx" 560 mousedown 1
  glide 4 0 -10 # past the helper's drag distance
  wait_for 10 "the helper to start its drag" grep -q 'drag started' "$HOME/drag.log"
  # Armed for the drop, the notch changes shape; only then does it take the drag's motion.
  wait_for 10 "the notch to arm for the drag" region_changed "$notch" "$closed"
  glide 46 0 -10
  wait_for 10 "the landing zone to open" drawn "$cx" 120
}

# drop_here: lets go of the button and waits for the helper to report how its drag ended.
drop_here() {
  xdotool mouseup 1
  wait_for 10 "the helper's drag to end" grep -q 'drag ended' "$HOME/drag.log"
}

# summaries KEY: the recent-file summaries a tool stored in the preferences, one a line (the list is
# bytes: {"$data": base64}).
summaries() {
  python3 - "$XDG_CONFIG_HOME/Quillbay/defaults.json" "$1" <<'PY'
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
# summaryIs KEY TEXT: the newest of them is TEXT.
summaryIs() { [ "$(summaries "$1" | head -1)" = "$2" ]; }
