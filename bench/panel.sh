#!/usr/bin/env bash
# The panel's idle wake-ups and one raw event round, on a private Xvfb with openbox.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(dirname "${QB_BIN:-$here/build/quillbay}")
exec "$here/scripts/with-xvfb" --wm -- "$build/bench/bench_PanelIdle" "$@"
