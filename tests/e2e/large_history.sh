#!/usr/bin/env bash
# The real program with a history large enough to load on a worker: the entries come back, and the
# next copy is captured and saved on top of them, the images' text unchanged.
set -euo pipefail
fail() { echo "FAIL: $*"; exit 1; }
. "$(dirname "$0")/lib/program.bash"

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

start_program
wait_for 20 "the history to load on its worker" logged 'quillbay.clipboard: Read 12 clipboard entries'
printf 'after the images %s' "$$" | xclip -selection clipboard -i
wait_for 20 "the copy saved on top of the history" grep -q "after the images $$" "$history"
[ "$(grep -o '"id"' "$history" | wc -l)" = 13 ] || fail "entries: $(grep -o '"id"' "$history" | wc -l), not 13"
[ "$(grep -o '"imageData":"[^"]*"' "$history" | sha256sum)" = "$images_before" ] || fail "the images' text changed"
[ -e "$history.unreadable" ] && fail "a readable history was moved aside"
kill -TERM "$pid"; wait "$pid" || fail "exit status $?"
echo "1 passed, 0 failed"
