#!/usr/bin/env bash
# The real program with a history large enough to load on a worker: the entries come back, and the
# next copy is captured and saved on top of them, the images' text unchanged.
set -euo pipefail
fail() { echo "FAIL: $*"; exit 1; }

cfg="$XDG_CONFIG_HOME/Quillbay/defaults.json"
mkdir -p "$(dirname "$cfg")"
printf '{"app.hasCompletedOnboarding": true}' > "$cfg"
history="$XDG_DATA_HOME/Quillbay/clipboard.json"
mkdir -p "$(dirname "$history")"
python3 - "$history" <<'PY'
import base64, os, sys, uuid
entries = []
for i in range(12):
    data = b"\x89PNG\r\n\x1a\n" + os.urandom(1024 * 1024 - 8 + i)
    entries.append('{"id":"%s","kind":"image","imageData":"%s","imageType":"public.png","date":%d.25,"pinned":false}'
                   % (str(uuid.uuid4()).upper(), base64.b64encode(data).decode(), 700000000 + i))
open(sys.argv[1], "w").write("[" + ",".join(entries) + "]")
PY
images_before=$(grep -o '"imageData":"[^"]*"' "$history" | sha256sum)

"$QB_BIN" & pid=$!
for _ in $(seq 1 100); do [ -e "$XDG_RUNTIME_DIR/quillbay.lock" ] && break; sleep 0.05; done
sleep 1
printf 'after the images %s' "$$" | xclip -selection clipboard -i
for _ in $(seq 1 60); do
  grep -q "after the images $$" "$history" 2>/dev/null && break
  sleep 0.05
done
grep -q "after the images $$" "$history" || fail "the copy was not recorded within 3 s"
[ "$(grep -o '"id"' "$history" | wc -l)" = 13 ] || fail "entries: $(grep -o '"id"' "$history" | wc -l), not 13"
[ "$(grep -o '"imageData":"[^"]*"' "$history" | sha256sum)" = "$images_before" ] || fail "the images' text changed"
[ -e "$history.unreadable" ] && fail "a readable history was moved aside"
kill -TERM "$pid"; wait "$pid" || fail "exit status $?"
echo "1 passed, 0 failed"
