#!/usr/bin/env bash
# Without a reachable X server the program says why and exits 1, before Qt gets to abort.
set -uo pipefail
fail() { echo "FAIL: $*"; exit 1; }

# A display number no server holds.
free=900
while [ -e "/tmp/.X11-unix/X$free" ] || [ -e "/tmp/.X$free-lock" ]; do free=$((free + 1)); done
for display in unset ":$free"; do
  if [ "$display" = unset ]; then
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 10 "$QB_BIN" 2>&1); rc=$?
  else
    out=$(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" timeout 10 "$QB_BIN" 2>&1); rc=$?
  fi
  [ "$rc" -eq 1 ] || fail "DISPLAY $display: exit status $rc ($out)"
  [ "$out" = "Quillbay needs an X11 display." ] || fail "DISPLAY $display: printed '$out'"
done
echo "1 passed, 0 failed"
