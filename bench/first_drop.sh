#!/usr/bin/env bash
# The first drop after start, RUNS fresh processes each (default 10), alternating: the media module
# opened by the drag's start (the program's way), the module opened by the drop itself (--cold), and
# the media code linked in (the program before the module). Prints min / median / max of: the audio
# properties shown and its tempo shown (goal 50 ms for the properties), the image's properties (read on
# the main thread), and the opening of the media layer.
# Usage: BUILD=build RUNS=10 bench/first_drop.sh
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$here/build}
runs=${RUNS:-10}
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
ffmpeg -nostdin -v error -f lavfi -i "sine=f=440:r=44100:d=180" -ac 2 -b:a 192k "$tmp/song.mp3"
convert-im6.q16 -size 640x480 gradient:'#3050c0-#c03070' "$tmp/photo.png"
declare -A rows
for r in $(seq 1 "$runs"); do
  for mode in prepared cold linked; do
    case $mode in
      prepared) line=$("$build/bench/bench_first_drop" "$tmp/song.mp3" "$tmp/photo.png") ;;
      cold) line=$("$build/bench/bench_first_drop" --cold "$tmp/song.mp3" "$tmp/photo.png") ;;
      linked) line=$("$build/bench/bench_first_drop_linked" --cold "$tmp/song.mp3" "$tmp/photo.png") ;;
    esac
    rows[$mode]+="$line"$'\n'
  done
done
col() { printf "%s" "${rows[$1]}" | awk -v c="$2" 'NF {print $c}' | sort -g | awk '{v[NR]=$1} END {printf "%s / %s / %s", v[1], v[int((NR+1)/2)], v[NR]}'; }
echo "load: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores; $runs runs each, ms min / median / max"
for mode in prepared cold linked; do
  echo "$mode: audio properties $(col $mode 1); tempo $(col $mode 2); image properties $(col $mode 3); media layer opened in $(col $mode 4)"
done
