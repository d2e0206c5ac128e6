#!/usr/bin/env bash
# A shelf of files, a pinned folder and a recent image on a mount that never answers (qb-faultfs, a FUSE server whose ".hang." files never
# answer a stat, an open or a read): the program still starts, shows the notch and opens Assets, a copy
# made meanwhile is captured, and SIGTERM ends the program's own work at once with the copy on disk. Its
# workers stuck on the mount are left behind: the process goes once the mount does, with status 0.
set -euo pipefail
fail() { echo "FAIL: $*"; [ -n "${out:-}" ] && import -window root "$out/failure.png" 2>/dev/null || true; tail -5 "${QB_LOG:-/dev/null}"; exit 1; }
. "$(dirname "$0")/lib/program.bash"
. "$(dirname "$0")/lib/faultfs.bash"
faultfs_or_skip

out="$QB_ARTIFACTS/hung_mount"
mkdir -p "$out"
cfg="$XDG_CONFIG_HOME/Quillbay/defaults.json"
mkdir -p "$(dirname "$cfg")"
# A recent image on the mount too (the list is bytes: {"$data": base64}).
recent=$(printf '[{"path":"%s","name":"photo1.hang.png","summary":"40 × 40 · PNG","date":787000000.5}]' "$HOME/mnt/photo1.hang.png" | base64 -w0)
printf '{"app.hasCompletedOnboarding": true, "general.hoverOpenDelay": 30, "imageInfo.recents": {"$data": "%s"}}' "$recent" > "$cfg"
history="$XDG_DATA_HOME/Quillbay/clipboard.json"

real="$HOME/share"
mnt="$HOME/mnt"
mkdir -p "$real" "$mnt"
for i in $(seq 1 32); do convert-im6.q16 -size 40x40 xc:blue "$real/photo$i.hang.png"; done
mkdir -p "$real/folder.hang.d"
convert-im6.q16 -size 40x40 xc:red "$HOME/local.png"
pid=""
start_compositor
cleanup() {
    kill ${pid:+"$pid"} "$cm" 2>/dev/null || true
    unmount_faultfs
}
trap cleanup EXIT
mount_faultfs "$real" "$mnt"

support="$XDG_DATA_HOME/Quillbay"
mkdir -p "$support"
entry() { printf '{"id":"%s","path":"%s","addedAt":%s}' "$(tr a-f A-F < /proc/sys/kernel/random/uuid)" "$1" "$2"; }
{
    printf '['
    for i in $(seq 1 32); do entry "$mnt/photo$i.hang.png" "7870000$i.5"; printf ','; done
    entry "$HOME/local.png" 787000000.5
    printf ']'
} > "$support/shelf.json"
# A pinned folder on the mount.
printf '[{"id":"%s","path":"%s","displayName":"Share"}]' "$(tr a-f A-F < /proc/sys/kernel/random/uuid)" "$mnt/folder.hang.d" \
    > "$support/projects.json"

read -r sw sh < <(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2] }')
cx=$((sw / 2))
desktop=$(pixel 20 700)
start_program
wait_for 10 "the closed notch" drawn "$cx" 10

# The workers for the shelf's files are stuck; the clipboard's are not.
printf 'copied beside a hung mount %s' "$$" | xclip -selection clipboard -i
wait_for 10 "the copy in $history" grep -q "copied beside a hung mount $$" "$history"

# The panel answers, and Assets opens on the staged files.
xdotool mousemove "$cx" 5 click 1
wait_for 10 "the panel to open" drawn "$cx" 150
xdotool key 3
wait_settled
import -window root -crop "900x420+$((cx - 450))+0" +repage "$out/assets.png"
# Projects with its pinned folder and Image info with its recent file: both tools come up.
for tile in 45 137; do
    before=$(region "900x360+$((cx - 450))+60")
    xdotool mousemove "$((cx + tile))" 92 click 1
    wait_for 10 "the tool at +$tile to show" region_changed "900x360+$((cx - 450))+60" "$before"
    wait_settled
done
import -window root -crop "900x420+$((cx - 450))+0" +repage "$out/image-info.png"
tiles=$(python3 -c 'import json, sys; print(len(json.load(open(sys.argv[1]))))' "$support/shelf.json")
[ "$tiles" = 33 ] || fail "the shelf list changed to $tiles entries while its files could not be looked at"

# SIGTERM while the shelf's workers are stuck: the program's own quit ends at once (its main thread is
# gone), and the history it wrote is whole.
kill -TERM "$pid"
mainGone() { [ ! -e "/proc/$pid/task/$pid" ] || grep -q '^State:.*[ZX]' "/proc/$pid/task/$pid/status"; }
wait_for 10 "the program's main thread to end after SIGTERM" mainGone
python3 -c 'import json, sys; json.load(open(sys.argv[1]))' "$history" || fail "the history on disk is not whole"
grep -q "copied beside a hung mount $$" "$history" || fail "the copy is not on disk after quitting"

# The stuck workers go with the mount; nothing aborts.
stop_faultfs
wait_for 10 "the process to end once the mount went" gone "$pid"
status=0
wait "$pid" || status=$?
pid=""
[ "$status" = 0 ] || fail "exit status $status"
echo "1 passed, 0 failed"
