#!/usr/bin/env bash
# Start-up to an idle event loop, and memory at idle, of the real program under a private Xvfb.
# Idle = the main thread blocked in poll after the instance lock was taken. Usage: QB_BIN=... startup.sh
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bin=${QB_BIN:-$here/build/quillbay}
runs=${RUNS:-10}

exec "$here/scripts/with-xvfb" --wm -- bash -c '
bin=$1; runs=$2
mkdir -p "$XDG_CONFIG_HOME/Quillbay"
printf "{\"app.hasCompletedOnboarding\": true}" > "$XDG_CONFIG_HOME/Quillbay/defaults.json"
times=(); rss=()
for i in $(seq 1 "$runs"); do
  t0=$(date +%s%N)
  "$bin" & pid=$!
  while :; do
    if [ -e "$XDG_RUNTIME_DIR/quillbay.lock" ]; then
      nr=$(cut -d" " -f1 /proc/$pid/syscall 2>/dev/null || echo x)
      # 7 = poll, 271 = ppoll on x86_64
      if [ "$nr" = 7 ] || [ "$nr" = 271 ]; then break; fi
    fi
    sleep 0.002
  done
  t1=$(date +%s%N)
  times+=($(( (t1 - t0) / 1000000 )))
  sleep 2
  rss+=($(awk "/VmRSS/ {print \$2}" /proc/$pid/status))
  # CPU ticks over 5 idle seconds on the last run
  if [ "$i" = "$runs" ]; then
    c0=$(awk "{print \$14+\$15}" /proc/$pid/stat); sleep 5; c1=$(awk "{print \$14+\$15}" /proc/$pid/stat)
    echo "idle CPU over 5 s: $((c1 - c0)) ticks ($(getconf CLK_TCK)/s)"
  fi
  kill -TERM $pid; wait $pid || true
done
sorted=$(printf "%s\n" "${times[@]}" | sort -n)
echo "start-up to idle loop (ms): min $(echo "$sorted" | head -1) median $(echo "$sorted" | sed -n "$(( (runs+1)/2 ))p") max $(echo "$sorted" | tail -1)"
sorted=$(printf "%s\n" "${rss[@]}" | sort -n)
echo "RSS at idle (KiB): median $(echo "$sorted" | sed -n "$(( (runs+1)/2 ))p")"
' _ "$bin" "$runs"
