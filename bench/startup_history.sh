#!/usr/bin/env bash
# The clipboard history against CopyQ (installed by scripts/install-deps --tests), each on an Xvfb of
# its own with openbox and a throwaway home, ours first on odd rounds:
#   - wake-ups at idle per second, all threads of all the program's processes (context switches over
#     IDLE seconds, default 30, from 10 s after start-up, when its first jobs such as an update check
#     are done);
#   - text copy -> on disk: from handing a text to the clipboard (xclip) to the history file holding it,
#     COPIES times from an empty history (min / median / max);
#   - RSS right after 60 images of 1 MiB each went in, and at idle after a restart with them (the main
#     process; CopyQ's other processes listed apart), and the start-up to idle with that history.
# CopyQ is set to save a tab as soon as an item is added (its default waits five minutes).
# Then the ratios against CopyQ (goals: wake-ups <= 0.1/s, copy -> disk <= 1.5x, RSS <= 1.0x).
# Idle = the main thread seen in poll/ppoll five times in a row, 2 ms apart.
# Usage: QB_BIN=... RUNS=5 COPIES=15 bench/startup_history.sh
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bin=${QB_BIN:-$here/build/quillbay}
runs=${RUNS:-5}
copies=${COPIES:-15}
idle_for=${IDLE:-30}
out=$(mktemp -d /tmp/qb-history.XXXXXX); trap 'rm -rf "$out"' EXIT
for i in $(seq 1 60); do
  { printf "\x89PNG\r\n\x1a\n"; head -c $((1048576 - 8)) /dev/urandom; } > "$out/img$i.png"
done

# One program's figures, on its own display: prints "key value" lines into $out/<who>.
measure() { # who
  "$here/scripts/with-xvfb" --wm -- bash -c '
set -euo pipefail
who=$1; bin=$2; runs=$3; copies=$4; idle_for=$5; out=$6
idle_after_start() { # pid t0: milliseconds from t0 until the process idles
  local pid=$1 t0=$2 seen=0 nr
  while [ "$seen" -lt 5 ]; do
    nr=$(cut -d" " -f1 /proc/$pid/syscall 2>/dev/null || echo x)
    if [ "$nr" = 7 ] || [ "$nr" = 271 ]; then seen=$((seen + 1)); else seen=0; fi
    sleep 0.002
  done
  echo $(( ($(date +%s%N) - t0) / 1000000 ))
}
rss() { awk "/VmRSS/ {print \$2}" /proc/$1/status; }
family() { echo "$1"; for c in $(pgrep -P "$1" || true); do family "$c"; done; }
switches() { # "tid count" for every thread of the process and its children
  local p f
  for p in $(family "$1"); do
    for f in /proc/$p/task/*/status; do
      awk -v t="$(basename "$(dirname "$f")")" "/^(non)?voluntary_ctxt_switches/ {s += \$2} END {print t, s + 0}" "$f" 2>/dev/null || true
    done
  done | sort
}
# Switches between two snapshots: a thread that ended meanwhile (a pool thread expiring) counts what it
# did until its last snapshot, one that began counts all of its own.
woke() { join -a 2 -e 0 -o 1.2,2.2 "$1" "$2" | awk "{n += \$2 - \$1} END {print n}"; }
stats() { printf "%s\n" "$@" | sort -g | awk "{v[NR]=\$1} END {printf \"%s %s %s\", v[1], v[int((NR+1)/2)], v[NR]}"; }
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

if [ "$who" = ours ]; then
  mkdir -p "$XDG_CONFIG_HOME/Quillbay"
  printf "{\"app.hasCompletedOnboarding\": true}" > "$XDG_CONFIG_HOME/Quillbay/defaults.json"
  store="$XDG_DATA_HOME/Quillbay/clipboard.json"
  start() { "$bin" 2>/dev/null & pid=$!; }
  stop() { kill -TERM "$pid"; wait "$pid" || true; }
  holds() { grep -qF "$1" "$store" 2>/dev/null; }
  add_image() { xclip -quiet -selection clipboard -t image/png -i "$1" >/dev/null 2>&1 & owner=$!; }
  count_images() { grep -o "public.png" "$store" 2>/dev/null | wc -l; }
else
  store_dir="$XDG_CONFIG_HOME/copyq"
  # CopyQ saves a tab five minutes after an item is added unless told otherwise: told to save at once,
  # like ours, so that both are timed to the disk. Started = its clipboard monitor runs.
  start() {
    copyq >/dev/null 2>&1 & pid=$!
    for _ in $(seq 1 200); do copyq eval 1 >/dev/null 2>&1 && break; sleep 0.02; done
    copyq config save_delay_ms_on_item_added 0 >/dev/null
    for _ in $(seq 1 200); do pgrep -P "$pid" -f monitorClipboard >/dev/null && break; sleep 0.02; done
  }
  stop() { copyq exit >/dev/null 2>&1 || true; wait "$pid" || true; }
  holds() { grep -qF "$1" "$store_dir"/copyq_tab_*.dat 2>/dev/null; }
  add_image() { copyq write image/png - < "$1" >/dev/null; owner=; }
  count_images() { copyq count 2>/dev/null || echo 0; }
fi
owner=

# Wake-ups at idle, empty history.
start
idle_after_start "$pid" "$(date +%s%N)" >/dev/null
sleep 10
switches "$pid" > "$out/$who.s0"; sleep "$idle_for"; switches "$pid" > "$out/$who.s1"
echo "wakeups $(awk "BEGIN {printf \"%.2f\", $(woke "$out/$who.s0" "$out/$who.s1") / $idle_for}")" >> "$out/$who"
echo "processes $(family "$pid" | wc -l)" >> "$out/$who"

# Text copy -> on disk.
times=()
for i in $(seq 1 "$copies"); do
  text="quillbay-bench-$RANDOM-$i-$(date +%s%N)"
  t0=$(now_ms)
  printf "%s" "$text" | xclip -selection clipboard
  for _ in $(seq 1 2500); do holds "$text" && break; sleep 0.002; done
  times+=($(( $(now_ms) - t0 )))
  sleep 0.3
done
echo "copy $(stats "${times[@]}")" >> "$out/$who"

# 60 images in, RSS right after; then restarts with them.
for i in $(seq 1 60); do
  [ -n "$owner" ] && kill "$owner" 2>/dev/null || true
  add_image "$out/img$i.png"
  for _ in $(seq 1 1000); do [ "$(count_images)" -ge "$i" ] && break; sleep 0.01; done
done
sleep 3
echo "filled $(rss "$pid")" >> "$out/$who"
stop
[ -n "$owner" ] && kill "$owner" 2>/dev/null || true
starts=(); rsss=(); others=()
for r in $(seq 1 "$runs"); do
  t0=$(date +%s%N); start
  starts+=($(idle_after_start "$pid" "$t0"))
  sleep 3; rsss+=($(rss "$pid"))
  o=0; for p in $(family "$pid" | tail -n +2); do o=$((o + $(rss "$p"))); done; others+=($o)
  stop
done
echo "restart $(stats "${starts[@]}")" >> "$out/$who"
echo "restarted $(stats "${rsss[@]}")" >> "$out/$who"
echo "others $(stats "${others[@]}")" >> "$out/$who"
' _ "$1" "$bin" "$runs" "$copies" "$idle_for" "$out"
}

if ! command -v copyq >/dev/null; then echo "CopyQ is not installed (scripts/install-deps --tests)"; exit 1; fi
measure ours
measure copyq

get() { awk -v k="$2" '$1 == k {print $2, $3, $4}' "$out/$1"; }
mid() { get "$1" "$2" | awk '{print ($2 == "" ? $1 : $2)}'; }
mib() { awk "BEGIN {printf \"%.1f\", $1 / 1024}"; }
ratio() { awk "BEGIN {printf \"%.2f\", $1 / $2}"; }
echo "load: $(cut -d" " -f1-3 /proc/loadavg) on $(nproc) cores; figures min / median / max"
for who in ours copyq; do
  name=$([ $who = ours ] && echo Quillbay || echo CopyQ)
  read -r rmin rmed rmax < <(get $who restarted)
  echo "$name: idle wake-ups $(mid $who wakeups)/s ($(mid $who processes) processes); text copy -> disk $(get $who copy | tr " " /) ms;" \
       "RSS after 60 images $(mib "$(mid $who filled)") MiB, after a restart $(mib "$rmed") MiB (others $(mib "$(mid $who others)") MiB);" \
       "restart to idle $(get $who restart | tr " " /) ms"
done
echo "ratios (ours / CopyQ): wake-ups $(mid ours wakeups) vs $(mid copyq wakeups) (goal <= 0.1/s);" \
     "copy -> disk $(ratio "$(mid ours copy)" "$(mid copyq copy)")x (goal <= 1.5);" \
     "RSS filled $(ratio "$(mid ours filled)" "$(mid copyq filled)")x, restarted $(ratio "$(mid ours restarted)" "$(mid copyq restarted)")x (goal <= 1.0);" \
     "restart to idle $(ratio "$(mid ours restart)" "$(mid copyq restart)")x"
