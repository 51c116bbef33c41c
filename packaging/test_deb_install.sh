#!/usr/bin/env bash
# test_deb_install.sh DEB BUILD_DIR SOURCE_DIR
#
# Installs the Debian package on this machine with apt-get (root only), starts the installed reader
# headless on a book, removes the package again and checks that nothing of it is left: every file
# `dpkg -L` listed is gone, and so is every folder no other package owns. The installed reader must
# draw the book as the build tree's reader does, and write nothing into the home it ran in.
#
# It changes the system for a few seconds, so it is not a ctest test: ./tavinel.sh test runs it
# when root, and refuses to touch a tavinel package that was installed before it.
set -euo pipefail
DEB=$(readlink -f "$1") BUILD=$2 SRC=$3
WORK=$(mktemp -d /tmp/tav_debinst_XXXXXX)
INSTALLED=
cleanup() {
  if [[ -n $INSTALLED ]]; then
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -q tavinel >/dev/null 2>&1 || true
  fi
  rm -rf "$WORK"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d\n", $3 * 256 + $4, $7 * 256 + $8 }'; }

[[ $(id -u) -eq 0 ]] || fail "installing a package needs root"
if dpkg-query -W -f='${Status}' tavinel 2>/dev/null | grep -q 'installed'; then
  fail "a tavinel package is installed already; remove it first (apt-get purge tavinel)"
fi

DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$DEB" >"$WORK/apt.log" 2>&1 ||
  { cat "$WORK/apt.log"; fail "apt-get install $DEB"; }
INSTALLED=1
dpkg -L tavinel >"$WORK/files"
grep -qx /usr/bin/tavinel "$WORK/files" || fail "dpkg -L does not list /usr/bin/tavinel"
# The desktop database is brought up to date by desktop-file-utils' trigger, not by the package.
MIMECACHE=/usr/share/applications/mimeinfo.cache
grep -q '^text/plain=.*tavinel\.desktop' "$MIMECACHE" || fail "the desktop database does not offer tavinel for text/plain"

# The installed reader, found on the PATH as the desktop entry starts it, in a home of its own.
export HOME=$WORK/home XDG_CONFIG_HOME=$WORK/home/config XDG_DATA_HOME=$WORK/home/data
export XDG_RUNTIME_DIR=$WORK/runtime
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
[[ $(command -v tavinel) == /usr/bin/tavinel ]] || fail "tavinel on the PATH is $(command -v tavinel)"
[[ $(tavinel --version) == "$("$BUILD/bin/tavinel" --version)" ]] || fail "installed --version: $(tavinel --version)"
BOOK="$WORK/책 한 권.txt"
cp "$SRC/data/sample.txt" "$BOOK"
tavinel --snapshot "$WORK/installed.png" --size 1024x700 "$BOOK" || fail "the installed reader with a book"
[[ $(png_size "$WORK/installed.png") == 1024x700 ]] || fail "snapshot is $(png_size "$WORK/installed.png")"
HOME=$WORK/home2 XDG_CONFIG_HOME=$WORK/home2/config XDG_DATA_HOME=$WORK/home2/data \
  "$BUILD/bin/tavinel" --snapshot "$WORK/build.png" --size 1024x700 "$BOOK" || fail "the build's reader"
cmp -s "$WORK/installed.png" "$WORK/build.png" || fail "installed and build-tree readers draw the book differently"
# (The history's folder may be made, empty; no file is written.)
[[ -z $(find "$HOME" -mindepth 1 ! -type d) ]] || fail "a snapshot wrote into the home: $(find "$HOME" ! -type d)"
man -w tavinel | grep -qx /usr/share/man/man1/tavinel.1.gz || fail "man does not find the page"

DEBIAN_FRONTEND=noninteractive apt-get purge -y -q tavinel >"$WORK/apt.log" 2>&1 ||
  { cat "$WORK/apt.log"; fail "apt-get purge tavinel"; }
INSTALLED=
! grep -q 'tavinel\.desktop' "$MIMECACHE" || fail "the desktop database still names tavinel.desktop"
left=()
while read -r path; do
  [[ $path == /. ]] && continue
  [[ -e $path || -L $path ]] || continue
  # A folder that stays must belong to another package (/usr/share/man/ko and the like).
  if [[ -d $path && ! -L $path ]] && dpkg-query -S "$path" >/dev/null 2>&1; then continue; fi
  left+=("$path")
done <"$WORK/files"
((${#left[@]} == 0)) || fail "left behind after removal: ${left[*]}"
echo "apt-get install, the installed reader with a book, apt-get purge: nothing left of $(wc -l <"$WORK/files") paths"
