#!/usr/bin/env bash
# The main thread's longest stall while a clipboard owner that never answers holds the clipboard, on a
# private Xvfb with openbox (goal: under 50 ms with the worker reads).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(dirname "${QB_BIN:-$here/build/quillbay}")
exec "$here/scripts/with-xvfb" --wm -- env QB_HELPERS="$build/helpers" "$build/bench/bench_clipboard_owner" "$@"
