#!/usr/bin/env bash
# Staged files, and a recent image, on a disk whose reads fail (qb-faultfs: ".eio." files fail every
# read, ".gone." ones every stat and read after their first): the program starts, opens Assets and
# Image info over them and stays up, without their thumbnails. A mapped read of such a file was a
# SIGBUS, and libvips aborted on a share that went away mid-read.
set -euo pipefail
fail() { echo "FAIL: $*"; [ -n "${out:-}" ] && import -window root "$out/failure.png" 2>/dev/null || true; tail -5 "${QB_LOG:-/dev/null}"; exit 1; }
. "$(dirname "$0")/lib/program.bash"
. "$(dirname "$0")/lib/faultfs.bash"
faultfs_or_skip

out="$QB_ARTIFACTS/failing_disk"
mkdir -p "$out"
real="$HOME/disk"
mnt="$HOME/mnt"
mkdir -p "$real" "$mnt"
names=()
for kind in eio gone; do
    for ext in gif webp png jpg; do
        convert-im6.q16 -size 40x40 xc:blue "$real/photo.$kind.$ext"
        names+=("photo.$kind.$ext")
    done
done
cfg="$XDG_CONFIG_HOME/Quillbay/defaults.json"
mkdir -p "$(dirname "$cfg")"
recent=$(printf '[{"path":"%s","name":"photo.eio.webp","summary":"40 × 40 · WEBP","date":787000000.5}]' "$mnt/photo.eio.webp" | base64 -w0)
printf '{"app.hasCompletedOnboarding": true, "imageInfo.recents": {"$data": "%s"}}' "$recent" > "$cfg"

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
{
    printf '['
    n=0
    for name in "${names[@]}"; do
        [ $n -gt 0 ] && printf ','
        printf '{"id":"%s","path":"%s","addedAt":%s}' "$(tr a-f A-F < /proc/sys/kernel/random/uuid)" "$mnt/$name" "78700000$n.5"
        n=$((n + 1))
    done
    printf ']'
} > "$support/shelf.json"

read -r sw sh < <(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2] }')
cx=$((sw / 2))
desktop=$(pixel 20 700)
start_program
wait_for 10 "the closed notch" drawn "$cx" 10
alive() { kill -0 "$pid" 2>/dev/null; }

xdotool mousemove "$cx" 5 click 1
wait_for 10 "the panel to open" drawn "$cx" 150
xdotool key 3
wait_settled
alive || fail "the program ended while Assets showed files on a failing disk"
import -window root -crop "900x420+$((cx - 450))+0" +repage "$out/assets.png"
before=$(region "900x360+$((cx - 450))+60")
xdotool mousemove "$((cx + 137))" 92 click 1
wait_for 10 "Image info to show" region_changed "900x360+$((cx - 450))+60" "$before"
wait_settled
alive || fail "the program ended while Image info showed a recent image on a failing disk"
import -window root -crop "900x420+$((cx - 450))+0" +repage "$out/image-info.png"
echo "1 passed, 0 failed"
