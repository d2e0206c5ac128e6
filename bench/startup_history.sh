#!/usr/bin/env bash
# Start-up to an idle event loop with a full history (60 images of 1 MiB each, captured through the real
# clipboard), and the memory at idle against the memory right after those 60 captures. When CopyQ is
# installed, the same 60 images go through it too and its start-up is measured the same way, side by
# side. Idle = the main thread seen in poll/ppoll five times in a row, 2 ms apart.
# Usage: QB_BIN=... RUNS=5 bench/startup_history.sh
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bin=${QB_BIN:-$here/build/quillbay}
runs=${RUNS:-5}

exec "$here/scripts/with-xvfb" --wm -- bash -c '
set -euo pipefail
bin=$1; runs=$2
work=$(mktemp -d); trap "rm -rf $work" EXIT
for i in $(seq 1 60); do
  { printf "\x89PNG\r\n\x1a\n"; head -c $((1048576 - 8)) /dev/urandom; } > "$work/img$i.png"
done

# Milliseconds from now until the process is idle; prints the time.
idle_after_start() { # pid t0
  local pid=$1 t0=$2 seen=0 nr
  while [ "$seen" -lt 5 ]; do
    nr=$(cut -d" " -f1 /proc/$pid/syscall 2>/dev/null || echo x)
    if [ "$nr" = 7 ] || [ "$nr" = 271 ]; then seen=$((seen + 1)); else seen=0; fi
    sleep 0.002
  done
  echo $(( ($(date +%s%N) - t0) / 1000000 ))
}
rss() { awk "/VmRSS/ {print \$2}" /proc/$1/status; }
median() { printf "%s\n" "$@" | sort -n | sed -n "$(( ($# + 1) / 2 ))p"; }
xclip_pid=
offer() { # image file: hand it to the clipboard (the previous owner leaves when this one takes over)
  xclip -quiet -selection clipboard -t image/png -i "$1" >/dev/null 2>&1 & xclip_pid=$!
  sleep 0.05
}

# ---- ours ----
mkdir -p "$XDG_CONFIG_HOME/Quillbay"
printf "{\"app.hasCompletedOnboarding\": true}" > "$XDG_CONFIG_HOME/Quillbay/defaults.json"
history="$XDG_DATA_HOME/Quillbay/clipboard.json"
"$bin" & pid=$!
idle_after_start $pid $(date +%s%N) >/dev/null
for i in $(seq 1 60); do
  offer "$work/img$i.png"
  # Wait for the save that holds it: the file passes i × 1.33 MiB.
  for _ in $(seq 1 500); do
    size=$(stat -c %s "$history" 2>/dev/null || echo 0)
    [ "$size" -gt $(( i * 1398000 )) ] && break
    sleep 0.01
  done
done
sleep 2
ours_captured=$(rss $pid)
kill -TERM $pid; wait $pid || true
[ -n "$xclip_pid" ] && kill "$xclip_pid" 2>/dev/null || true
echo "history file: $(( $(stat -c %s "$history") / 1048576 )) MiB"

times=(); rsss=()
for r in $(seq 1 "$runs"); do
  t0=$(date +%s%N); "$bin" & pid=$!
  times+=($(idle_after_start $pid $t0))
  sleep 2; rsss+=($(rss $pid))
  kill -TERM $pid; wait $pid || true
done
ours_time=$(median "${times[@]}"); ours_rss=$(median "${rsss[@]}")
echo "ours:  start-up to idle (ms) median $ours_time (runs: ${times[*]}); RSS at idle $(( ours_rss / 1024 )) MiB; right after the 60 captures $(( ours_captured / 1024 )) MiB (ratio $(awk "BEGIN {printf \"%.2f\", $ours_rss / $ours_captured}"))"

# ---- CopyQ, when installed ----
if ! command -v copyq >/dev/null; then echo "CopyQ: not installed, no side-by-side figure"; exit 0; fi
copyq >/dev/null 2>&1 & cpid=$!
idle_after_start $cpid $(date +%s%N) >/dev/null
for _ in $(seq 1 100); do copyq eval 1 >/dev/null 2>&1 && break; sleep 0.05; done
for i in $(seq 1 60); do
  copyq write image/png - < "$work/img$i.png" >/dev/null
done
for _ in $(seq 1 100); do [ "$(copyq count 2>/dev/null)" -ge 60 ] && break; sleep 0.05; done
sleep 2
copyq_captured=$(rss $cpid)
copyq exit >/dev/null 2>&1 || true; wait $cpid || true
times=(); rsss=()
for r in $(seq 1 "$runs"); do
  t0=$(date +%s%N); copyq >/dev/null 2>&1 & cpid=$!
  times+=($(idle_after_start $cpid $t0))
  sleep 2; rsss+=($(rss $cpid))
  [ "$r" = 1 ] && echo "CopyQ items after restart: $(copyq count 2>/dev/null || echo ?)"
  copyq exit >/dev/null 2>&1 || true; wait $cpid || true
done
copyq_time=$(median "${times[@]}"); copyq_rss=$(median "${rsss[@]}")
echo "CopyQ: start-up to idle (ms) median $copyq_time (runs: ${times[*]}); RSS at idle $(( copyq_rss / 1024 )) MiB; right after the 60 writes $(( copyq_captured / 1024 )) MiB"
echo "ours / CopyQ start-up: $(awk "BEGIN {printf \"%.2f\", $ours_time / $copyq_time}")"
' _ "$bin" "$runs"
