#!/usr/bin/env bash
# `make install` into a staging folder: the desktop entry and AppStream data validate cleanly, every
# file of the manifest is there, the installed program starts and draws the notch, and `make uninstall`
# takes every file back out.
set -euo pipefail
fail() { echo "FAIL: $*"; exit 1; }
. "$(dirname "$0")/lib/wait.bash"

src=$(cd "$(dirname "$0")/../.." && pwd)
# QB_BIN may be a wrapper of the e2e runner; the build folder comes on its own.
build=${QB_BUILD:?QB_BUILD names the build folder}
dest=$(mktemp -d "$HOME/dest.XXXXXX")
pid=""
cleanup() { [ -n "$pid" ] && kill "$pid" 2>/dev/null || true; }
trap cleanup EXIT

make -s -C "$src" install BUILD="$build" DESTDIR="$dest" > "$HOME/install.log" 2>&1 \
  || { cat "$HOME/install.log"; fail "make install failed"; }
manifest="$build/install_manifest.txt"
[ -s "$manifest" ] || fail "no install manifest"
while IFS= read -r f; do [ -f "$dest$f" ] || fail "listed but not installed: $f"; done < "$manifest"

prefix=$dest/usr/local
entry=$prefix/share/applications/io.quillbay.Quillbay.desktop
meta=$prefix/share/metainfo/io.quillbay.Quillbay.metainfo.xml
[ -x "$prefix/bin/quillbay" ] || fail "no program in bin/"
[ -x "$prefix/lib/quillbay/quillbay-thumbnail" ] || fail "no thumbnail program in lib/quillbay/"
[ ! -e "$prefix/bin/quillbay-thumbnail" ] || fail "the thumbnail program is on PATH"
out=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate says: $out"
out=$(appstreamcli validate --no-net "$meta" 2>&1) || fail "appstreamcli: $out"
if grep -Eq '^[EW]:' <<<"$out"; then fail "appstreamcli says: $out"; fi
grep -q '<release version="[0-9]' "$meta" || fail "metainfo has no release"
for size in 16x16 24x24 32x32 48x48 64x64 128x128 256x256 512x512; do
  [ -f "$prefix/share/icons/hicolor/$size/apps/io.quillbay.Quillbay.png" ] || fail "no $size icon"
done
[ -f "$prefix/share/icons/hicolor/scalable/apps/io.quillbay.Quillbay.svg" ] || fail "no scalable icon"

# The installed program starts from the staging path and draws the closed notch.
cfg="$XDG_CONFIG_HOME/Quillbay/defaults.json"
mkdir -p "$(dirname "$cfg")"
printf '{"app.hasCompletedOnboarding": true}' > "$cfg"
# The closed notch is black, as is a bare root window: paint the root so the shape shows.
xsetroot -solid "#5a6e82"
"$prefix/bin/quillbay" & pid=$!
read -r sw _ < <(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2] }')
desktop=$(pixel 20 700)
poll 10 drawn $((sw / 2)) 10 || fail "the installed program drew no notch"
kill -TERM "$pid"; wait "$pid" || fail "installed program exited with $?"; pid=""

make -s -C "$src" uninstall BUILD="$build" DESTDIR="$dest" > "$HOME/uninstall.log" 2>&1 \
  || { cat "$HOME/uninstall.log"; fail "make uninstall failed"; }
left=$(find "$dest" -not -type d)
[ -z "$left" ] || fail "left behind after uninstall: $left"
echo "1 passed, 0 failed"
