#!/usr/bin/env bash
# The colour sampler's hot-key latency and loupe repaint, on a private 1920 × 1080 Xvfb with openbox.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(dirname "${QB_BIN:-$here/build/quillbay}")
exec "$here/scripts/with-xvfb" --wm -- "$build/bench/bench_ColorSampler" "$@"
