#!/usr/bin/env bash
# bench_inspectors with a private PulseAudio whose only output is a null sink, so the preview plays.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(dirname "${QB_BIN:-$here/build/quillbay}")
tmp=$(mktemp -d)
trap 'kill "$pulse" 2>/dev/null || true; rm -rf "$tmp"' EXIT
export HOME="$tmp" XDG_RUNTIME_DIR="$tmp/run" XDG_CONFIG_HOME="$tmp/.config" XDG_DATA_HOME="$tmp/.local/share"
mkdir -m 0700 -p "$XDG_RUNTIME_DIR"
pulseaudio --daemonize=no --exit-idle-time=-1 -n --load=module-native-protocol-unix --use-pid-file=no \
    --log-target=stderr >"$tmp/pulse.log" 2>&1 & pulse=$!
for _ in $(seq 1 100); do pactl info >/dev/null 2>&1 && break; sleep 0.05; done
pactl load-module module-null-sink sink_name=qbnull >/dev/null
pactl set-default-sink qbnull
QT_QPA_PLATFORM=offscreen "$build/bench/bench_inspectors" "$@"
