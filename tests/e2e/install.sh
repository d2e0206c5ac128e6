#!/usr/bin/env bash
# `make install` into a staging folder as a packager runs it, with PREFIX=/usr and no way to install
# packages: the files are all there, the programs and the media module are stripped, the thumbnail
# program and the media module are off PATH, the man page renders cleanly, the licence is there, the
# desktop entry and AppStream data validate, the installed program draws the notch and renders a PDF's
# thumbnail through the installed media module and thumbnail program, and `make uninstall` takes every
# file back out.
set -euo pipefail
fail() { echo "FAIL: $*"; [ -n "${art:-}" ] && import -window root "$art/failure.png" 2>/dev/null || true; exit 1; }
. "$(dirname "$0")/lib/wait.bash"

src=$(cd "$(dirname "$0")/../.." && pwd)
# QB_BIN may be a wrapper of the e2e runner; the build folder comes on its own.
build=${QB_BUILD:?QB_BUILD names the build folder}
art="$QB_ARTIFACTS/install"
mkdir -p "$art"
dest=$(mktemp -d "$HOME/dest.XXXXXX")
pid=""
cleanup() { [ -n "$pid" ] && kill "$pid" 2>/dev/null || true; }
trap cleanup EXIT

# A packager's chroot has no network and no root: installing packages must not be tried, even where a
# package looks missing (the stand-in dpkg-query says every one is).
stubs="$HOME/stubs"
mkdir -p "$stubs"
for tool in apt-get apt sudo dpkg-query; do
  printf '#!/bin/sh\necho "%s $*" >> "%s/called"\nexit 100\n' "$tool" "$stubs" > "$stubs/$tool"
  chmod +x "$stubs/$tool"
done
PATH="$stubs:$PATH" make -s -C "$src" install BUILD="$build" DESTDIR="$dest" PREFIX=/usr > "$HOME/install.log" 2>&1 \
  || { cat "$HOME/install.log"; fail "make install failed"; }
[ ! -e "$stubs/called" ] || fail "make install tried to install packages: $(cat "$stubs/called")"
manifest="$build/install_manifest.txt"
[ -s "$manifest" ] || fail "no install manifest"
while IFS= read -r f; do [ -f "$dest$f" ] || fail "listed but not installed: $f"; done < "$manifest"
(cd "$dest" && find . -type f -printf '%s %P\n' | sort -k2) > "$art/files.txt"

prefix=$dest/usr
entry=$prefix/share/applications/io.quillbay.Quillbay.desktop
meta=$prefix/share/metainfo/io.quillbay.Quillbay.metainfo.xml
helper=$prefix/lib/quillbay/quillbay-thumbnail
[ -x "$prefix/bin/quillbay" ] || fail "no program in bin/"
[ -x "$helper" ] || fail "no thumbnail program in lib/quillbay/"
module=$prefix/lib/quillbay/quillbay-media.so
[ -f "$module" ] || fail "no media module in lib/quillbay/"
[ "$(ls "$prefix/bin")" = quillbay ] || fail "bin/ holds more than the program: $(ls "$prefix/bin")"
for program in "$prefix/bin/quillbay" "$prefix"/lib/quillbay/*; do
  sections=$(readelf -SW "$program" | { grep -oE '\.(z?debug|gnu_debug)[a-z_]*' || true; } | sort -u | tr '\n' ' ')
  [ -z "$sections" ] || fail "$(basename "$program") is not stripped: $sections"
done
# Run by hand, the thumbnail program says what it is for.
set +e; said=$("$helper" 2>&1 </dev/null); rc=$?; set -e
[ "$rc" = 2 ] && grep -q 'thumbnails for quillbay' <<<"$said" || fail "the thumbnail program run by hand said ($rc): $said"

man=$prefix/share/man/man1/quillbay.1.gz
[ -f "$man" ] || fail "no man page"
warnings=$(zcat "$man" | groff -ww -z -man 2>&1) || fail "groff failed: $warnings"
[ -z "$warnings" ] || fail "the man page has warnings: $warnings"
page=$(MANWIDTH=80 man -l "$man" 2>"$HOME/man.err") || fail "man -l failed: $(cat "$HOME/man.err")"
[ ! -s "$HOME/man.err" ] || fail "man -l says: $(cat "$HOME/man.err")"
for heading in NAME SYNOPSIS DESCRIPTION "HOT KEYS" FILES ENVIRONMENT "SEE ALSO"; do
  grep -q "^$heading" <<<"$page" || fail "the man page has no $heading"
done
grep -q 'GNU GENERAL PUBLIC LICENSE' "$prefix/share/doc/quillbay/COPYING" || fail "no licence installed"
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$meta" || fail "the metainfo names no GPL-3.0-or-later"
out=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate says: $out"
out=$(appstreamcli validate --no-net "$meta" 2>&1) || fail "appstreamcli: $out"
if grep -Eq '^[EW]:' <<<"$out"; then fail "appstreamcli says: $out"; fi
grep -q '<release version="[0-9]' "$meta" || fail "metainfo has no release"
for size in 16x16 22x22 24x24 32x32 48x48 64x64 128x128 256x256 512x512; do
  [ -f "$prefix/share/icons/hicolor/$size/apps/io.quillbay.Quillbay.png" ] || fail "no $size icon"
done
[ -f "$prefix/share/icons/hicolor/scalable/apps/io.quillbay.Quillbay.svg" ] || fail "no scalable icon"

# The installed program starts from the staging path, draws the closed notch and shows a staged PDF's
# thumbnail, which only the installed thumbnail program can have made.
cfg="$XDG_CONFIG_HOME/Quillbay/defaults.json"
mkdir -p "$(dirname "$cfg")"
printf '{"app.hasCompletedOnboarding": true, "general.hoverOpenDelay": 30}' > "$cfg"
pdf="$HOME/page.pdf"
printf '%%PDF-1.4\n1 0 obj <</Type/Catalog/Pages 2 0 R>> endobj\n2 0 obj <</Type/Pages/Kids[3 0 R]/Count 1>> endobj\n3 0 obj <</Type/Page/Parent 2 0 R/MediaBox[0 0 300 200]/Contents 4 0 R>> endobj\n4 0 obj <</Length 25>> stream\n1 0 0 rg 0 0 300 200 re f\nendstream endobj\ntrailer <</Root 1 0 R>>\n%%%%EOF\n' > "$pdf"
mkdir -p "$XDG_DATA_HOME/Quillbay"
printf '[{"id":"%s","path":"%s","addedAt":787000000.5}]' "$(tr a-f A-F < /proc/sys/kernel/random/uuid)" "$pdf" \
  > "$XDG_DATA_HOME/Quillbay/shelf.json"
# The closed notch is black, as is a bare root window: paint the root so the shape shows.
xsetroot -solid "#5a6e82"
"$prefix/bin/quillbay" & pid=$!
read -r sw _ < <(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2] }')
cx=$((sw / 2))
desktop=$(pixel 20 700)
poll 10 drawn "$cx" 10 || fail "the installed program drew no notch"
xdotool mousemove "$cx" 5 click 1
wait_for 10 "a click to open the selector" drawn "$((cx - 280))" 80
xdotool key 3
red=0
thumbnail() {
  red=$(red_pixels "900x400+$((cx - 450))+0" "$art/assets.png")
  [ "$red" -gt 1500 ]
}
poll 20 thumbnail || fail "the PDF's thumbnail did not appear ($red red pixels)"
kill -TERM "$pid"; wait "$pid" || fail "installed program exited with $?"; pid=""

make -s -C "$src" uninstall BUILD="$build" DESTDIR="$dest" > "$HOME/uninstall.log" 2>&1 \
  || { cat "$HOME/uninstall.log"; fail "make uninstall failed"; }
left=$(find "$dest" -not -type d)
[ -z "$left" ] || fail "left behind after uninstall: $left"
echo "1 passed, 0 failed"
