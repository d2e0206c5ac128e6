#!/usr/bin/env bash
# From start-up to the first frame of the first-run tour on a fresh home (goal ≤ 300 ms), under a private
# Xvfb with a window manager and a compositor: the time from exec to the tour's "first frame" debug line.
# Usage: QB_BIN=... onboarding_startup.sh
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bin=${QB_BIN:-$here/build/quillbay}
runs=${RUNS:-10}

exec "$here/scripts/with-xvfb" --wm --compositor -- python3 - "$bin" "$runs" <<'PY'
import os, shutil, signal, statistics, subprocess, sys, time
binary, runs = sys.argv[1], int(sys.argv[2])
cfg = os.path.join(os.environ["XDG_CONFIG_HOME"], "Quillbay")
env = dict(os.environ, QT_LOGGING_RULES="quillbay.onboarding.debug=true")
times = []
for _ in range(runs):
    shutil.rmtree(cfg, ignore_errors=True)  # a fresh home every time
    t0 = time.monotonic()
    p = subprocess.Popen([binary], stderr=subprocess.PIPE, env=env, text=True)
    for line in p.stderr:
        if "First frame of the tour" in line:
            times.append((time.monotonic() - t0) * 1000)
            break
    p.send_signal(signal.SIGTERM)
    p.communicate(timeout=10)
    time.sleep(0.3)
times.sort()
print("start-up to the tour's first frame (ms): min %.0f median %.0f max %.0f (%d runs)"
      % (times[0], statistics.median(times), times[-1], len(times)))
PY
