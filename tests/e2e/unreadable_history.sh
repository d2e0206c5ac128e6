#!/usr/bin/env bash
# The real program with a 50-entry history holding one bad entry: it starts empty, says so on stderr,
# and the first copy keeps the old file beside the new one, byte for byte.
set -euo pipefail
fail() { echo "FAIL: $*"; exit 1; }

cfg="$XDG_CONFIG_HOME/Quillbay/defaults.json"
mkdir -p "$(dirname "$cfg")"
printf '{"app.hasCompletedOnboarding": true}' > "$cfg"
history="$XDG_DATA_HOME/Quillbay/clipboard.json"
mkdir -p "$(dirname "$history")"
{
  printf '['
  for i in $(seq 1 50); do
    [ "$i" -gt 1 ] && printf ','
    pinned=false; [ "$i" = 25 ] && pinned='"yes"'
    printf '{"id":"%08X-0000-4000-8000-000000000000","kind":"text","text":"entry %d","date":%d.5,"pinned":%s}' \
      "$i" "$i" "$((700000000 + i))" "$pinned"
  done
  printf ']'
} > "$history"
chmod 0644 "$history"
before=$(sha256sum < "$history")

log="$QB_ARTIFACTS/unreadable_history.log"; mkdir -p "$QB_ARTIFACTS"
"$QB_BIN" 2> "$log" & pid=$!
for _ in $(seq 1 100); do [ -e "$XDG_RUNTIME_DIR/quillbay.lock" ] && break; sleep 0.05; done
sleep 0.5
[ -e "$history.unreadable" ] && fail "moved aside before any save"
printf 'new copy %s' "$$" | xclip -selection clipboard -i
for _ in $(seq 1 40); do
  [ -f "$history" ] && grep -q "new copy $$" "$history" && break
  sleep 0.05
done
grep -q "new copy $$" "$history" 2>/dev/null || fail "the copy was not recorded within 2 s"
[ -f "$history.unreadable" ] || fail "no clipboard.json.unreadable"
[ "$(sha256sum < "$history.unreadable")" = "$before" ] || fail "the kept copy differs from the old file"
[ "$(stat -c %a "$history.unreadable")" = 600 ] || fail "kept copy mode $(stat -c %a "$history.unreadable")"
[ "$(grep -o '"id"' "$history" | wc -l)" = 1 ] || fail "the new history is not the one copy"
kill -TERM "$pid"; wait "$pid" || fail "exit status $?"
grep -q "clipboard history .* is unreadable" "$log" || fail "nothing logged about the unreadable file: $(cat "$log")"
grep -q "Kept the unreadable clipboard history" "$log" || fail "nothing logged about keeping it"
grep -q "entry 1" "$log" && fail "clipboard contents in the log"
echo "1 passed, 0 failed"
