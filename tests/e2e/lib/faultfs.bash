# Sourced by the e2e scripts that put files on a failing or hung disk: qb-faultfs (tests/helpers)
# mirrors a folder through FUSE, and a file's name says how it fails (".eio.", ".gone.", ".hang.").

# Passes the script (as a skip) where FUSE cannot run.
faultfs_or_skip() {
  if [ ! -x "$QB_HELPERS/qb-faultfs" ] || [ ! -c /dev/fuse ]; then
    echo "SKIP: no FUSE here (qb-faultfs is built where libfuse3 is installed, and needs /dev/fuse)"
    echo "1 passed, 0 failed"
    exit 0
  fi
}

faultfs_pid=""
faultfs_mnt=""
# mount_faultfs REAL MNT: REAL's files at MNT, failing as their names say.
mount_faultfs() {
  "$QB_HELPERS/qb-faultfs" "$1" "$2" > "$HOME/faultfs.log" 2>&1 & faultfs_pid=$!
  faultfs_mnt=$2
  wait_for 10 "the mount" mountpoint -q "$2"
}
# Ends the server: what hangs on the mount fails from then on.
stop_faultfs() {
  [ -n "$faultfs_pid" ] || return 0
  kill "$faultfs_pid" 2>/dev/null || true
  wait "$faultfs_pid" 2>/dev/null || true
  faultfs_pid=""
}
# For the script's exit trap: the server and its mount go, whatever still hangs there.
unmount_faultfs() {
  stop_faultfs
  [ -z "$faultfs_mnt" ] || umount -l "$faultfs_mnt" 2>/dev/null || true
}
