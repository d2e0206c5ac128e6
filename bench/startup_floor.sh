#!/usr/bin/env bash
# Start-up and idle memory against the floor: a bare Qt Widgets program that maps one frameless window,
# built here with the same compiler and Qt. Both run alternately on one Xvfb with openbox, ROUNDS
# rounds each (15 by default); each start is timed from fork to the map of its first window
# (bench/floor/mapwatch.cpp), and its RSS read at idle (the main thread seen in poll five times in a
# row, 2 ms apart, then 2 s). Prints min/median/max for both, the ratios against the goals (start
# ≤ 2.0×, RSS ≤ 1.3×), and the shared objects the program maps at idle; fails when a media library
# is among them.
# Usage: QB_BIN=build/quillbay ROUNDS=15 bench/startup_floor.sh
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bin=${QB_BIN:-$here/build/quillbay}
rounds=${ROUNDS:-15}
out=$(mktemp -d /tmp/qb-floor.XXXXXX); trap 'rm -rf "$out"' EXIT

flags=$(pkg-config --cflags Qt6Widgets)
libs=$(pkg-config --libs Qt6Widgets)
g++ -std=c++20 -O2 -fPIC $flags "$here/bench/floor/bare.cpp" -o "$out/bare" $libs
g++ -std=c++20 -O2 "$here/bench/floor/mapwatch.cpp" -o "$out/mapwatch" $(pkg-config --libs xcb)

"$here/scripts/with-xvfb" --wm -- bash -c '
set -euo pipefail
bin=$1; rounds=$2; out=$3
mkdir -p "$XDG_CONFIG_HOME/Quillbay"
printf "{\"app.hasCompletedOnboarding\": true}" > "$XDG_CONFIG_HOME/Quillbay/defaults.json"

wait_idle() { # pid
  local seen=0 nr
  while [ "$seen" -lt 5 ]; do
    nr=$(cut -d" " -f1 /proc/$1/syscall 2>/dev/null || echo x)
    if [ "$nr" = 7 ] || [ "$nr" = 271 ]; then seen=$((seen + 1)); else seen=0; fi
    sleep 0.002
  done
}
rss() { awk "/VmRSS/ {print \$2}" /proc/$1/status; }
stats() { printf "%s\n" "$@" | sort -g | awk "{v[NR]=\$1} END {printf \"%s / %s / %s\", v[1], v[int((NR+1)/2)], v[NR]}"; }
median() { printf "%s\n" "$@" | sort -g | awk "{v[NR]=\$1} END {print v[int((NR+1)/2)]}"; }
objects() { awk "\$6 ~ /\\.so/ {print \$6}" /proc/$1/maps | sort -u; }

run() { # program -> "ms rss_kib"
  local line ms pid
  line=$("$out/mapwatch" "$1")
  ms=${line% *}; pid=${line#* }
  wait_idle "$pid"; sleep 2
  echo "$ms $(rss "$pid")"
  [ "$1" = "$bin" ] && objects "$pid" > "$out/objects"
  kill -TERM "$pid"; while kill -0 "$pid" 2>/dev/null; do sleep 0.01; done
}

bare_ms=(); bare_rss=(); ours_ms=(); ours_rss=()
for r in $(seq 1 "$rounds"); do
  # The order alternates, so neither program always starts on a warmer cache.
  if [ $((r % 2)) = 1 ]; then order="bare ours"; else order="ours bare"; fi
  for who in $order; do
    if [ "$who" = bare ]; then read -r ms kib < <(run "$out/bare"); bare_ms+=($ms); bare_rss+=($kib)
    else read -r ms kib < <(run "$bin"); ours_ms+=($ms); ours_rss+=($kib); fi
  done
done
bm=$(median "${bare_ms[@]}"); om=$(median "${ours_ms[@]}")
br=$(median "${bare_rss[@]}"); or=$(median "${ours_rss[@]}")
echo "load: $(cut -d" " -f1-3 /proc/loadavg) on $(nproc) cores; $rounds rounds, min / median / max"
echo "start -> first map (ms): bare Qt $(stats "${bare_ms[@]}"); Quillbay $(stats "${ours_ms[@]}")"
echo "RSS at idle (MiB):       bare Qt $(awk "BEGIN {printf \"%.1f\", $br / 1024}"); Quillbay $(awk "BEGIN {printf \"%.1f\", $or / 1024}")"
awk "BEGIN {printf \"ratios: start %.2fx (goal <= 2.0), RSS %.2fx (goal <= 1.3)\n\", $om / $bm, $or / $br}"
echo "objects mapped at idle: $(wc -l < "$out/objects")"
media=$(grep -E "/(libav(codec|format|util)|libsw(resample|scale)|libvips|libfftw3|liblcms2|libtag|libQt6Multimedia|quillbay-media)[^/]*$" "$out/objects" || true)
if [ -n "$media" ]; then
  echo "FAIL: media libraries mapped at idle:"; echo "$media" | sed "s/^/  /"
  exit 1
fi
echo "no media library mapped at idle"
' _ "$bin" "$rounds" "$out"
