#!/usr/bin/env bash
# Quit on SIGTERM with no read in flight: from the signal to the process's end, of the real program at
# idle under a private Xvfb, with a copy captured just before (its save must be on disk when the process
# is gone). Usage: QB_BIN=... quit.sh (RUNS=10)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bin=${QB_BIN:-$here/build/quillbay}
runs=${RUNS:-10}

exec "$here/scripts/with-xvfb" --wm -- bash -c '
bin=$1; runs=$2
mkdir -p "$XDG_CONFIG_HOME/Quillbay"
printf "{\"app.hasCompletedOnboarding\": true}" > "$XDG_CONFIG_HOME/Quillbay/defaults.json"
history="$XDG_DATA_HOME/Quillbay/clipboard.json"
times=()
for i in $(seq 1 "$runs"); do
  "$bin" 2> "$HOME/log" & pid=$!
  until grep -q "quillbay.app: ready" "$HOME/log"; do sleep 0.01; done
  printf "quit bench copy %s" "$i" | xclip -selection clipboard -i
  until grep -q "quit bench copy $i" "$history" 2>/dev/null; do sleep 0.01; done
  # Idle: the main thread blocked in poll.
  until nr=$(cut -d" " -f1 /proc/$pid/syscall 2>/dev/null) && { [ "$nr" = 7 ] || [ "$nr" = 271 ]; }; do sleep 0.002; done
  t0=$(date +%s%N)
  kill -TERM $pid; wait $pid || true
  t1=$(date +%s%N)
  times+=($(( (t1 - t0) / 1000000 )))
  grep -q "quit bench copy $i" "$history" || { echo "the history lost the last copy at quit"; exit 1; }
done
sorted=$(printf "%s\n" "${times[@]}" | sort -n)
echo "SIGTERM to exit (ms): min $(echo "$sorted" | head -1) median $(echo "$sorted" | sed -n "$(( (runs+1)/2 ))p") max $(echo "$sorted" | tail -1)"
' _ "$bin" "$runs"
