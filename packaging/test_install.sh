#!/usr/bin/env bash
# test_install.sh CMAKE BUILD_DIR SOURCE_DIR
#
# Installs the build into a temporary prefix, checks the layout, moves the prefix elsewhere and
# starts the installed reader as the desktop entry would, with a book: it must find its files in
# share/tavinel/, draw the same picture as the build tree's reader, and keep its reading history
# in the user's data folder. A copy of the executable alone must fail, so the test can fail.
set -euo pipefail
CMAKE=$1 BUILD=$2 SRC=$3

WORK=$(mktemp -d /tmp/tav_install_XXXXXX)
READER_PID=
cleanup() {
  if [[ -n $READER_PID ]]; then kill "$READER_PID" 2>/dev/null || true; fi
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
# Width and height of a PNG from its header.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d\n", $3 * 256 + $4, $7 * 256 + $8 }'; }

# A home and desktop of our own: nothing of the user's settings or history is read or written.
export HOME=$WORK/home XDG_DATA_HOME=$WORK/home/data XDG_CONFIG_HOME=$WORK/home/config
export XDG_RUNTIME_DIR=$WORK/home/runtime QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# In a sanitizer build the unit tests look for leaks; here a leak report at exit would only hide
# what this test is about.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

"$CMAKE" --install "$BUILD" --prefix "$WORK/usr" >"$WORK/install.log" || { cat "$WORK/install.log"; fail "cmake --install"; }

# The layout.
P=$WORK/usr
[[ -x $P/bin/tavinel ]] || fail "bin/tavinel missing or not executable"
for f in Tavinel.dat tavinel-fonts.conf Tavinel.html sample.txt; do
  [[ -s $P/share/tavinel/$f ]] || fail "share/tavinel/$f missing"
done
cmp -s "$BUILD/bin/Tavinel.dat" "$P/share/tavinel/Tavinel.dat" || fail "installed Tavinel.dat differs from the build's"
for n in 16 32 48 64 128 256; do
  icon=$P/share/icons/hicolor/${n}x${n}/apps/tavinel.png
  [[ -s $icon ]] || fail "icon ${n}x${n} missing"
  [[ $(png_size "$icon") == "${n}x${n}" ]] || fail "icon ${n}x${n} is $(png_size "$icon")"
done
ENTRY=$P/share/applications/tavinel.desktop
[[ -s $ENTRY ]] || fail "desktop entry missing"
for line in 'Exec=tavinel %f' 'Icon=tavinel' 'Terminal=false' 'Type=Application' 'Name=타비넬' 'Name[en]=Tavinel'; do
  grep -qxF "$line" "$ENTRY" || fail "desktop entry lacks '$line'"
done
grep -qE '^MimeType=(.*;)?text/plain;' "$ENTRY" || fail "desktop entry does not offer text/plain"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$ENTRY" || fail "desktop-file-validate"
fi

# A prefix moved as a whole still works: nothing in it names the place it was installed to.
mv "$WORK/usr" "$WORK/moved"
P=$WORK/moved
ENTRY=$P/share/applications/tavinel.desktop
BOOK="$WORK/책 한 권.txt"
cp "$SRC/data/sample.txt" "$BOOK"

# The entry's command line, %f replaced by the book, the reader found on the PATH; --snapshot
# goes right after the program's name.
exec_line=$(sed -n 's/^Exec=//p' "$ENTRY")
read -r -a words <<<"$exec_line"
cmd=("${words[0]}" --snapshot "$WORK/installed.png" --size 1024x700)
for w in "${words[@]:1}"; do
  if [[ $w == %f ]]; then cmd+=("$BOOK"); else cmd+=("$w"); fi
done
PATH=$P/bin:$PATH "${cmd[@]}" || fail "the installed reader did not start with a book: ${cmd[*]}"
[[ $(png_size "$WORK/installed.png") == 1024x700 ]] || fail "snapshot is $(png_size "$WORK/installed.png")"

# The same book in the build tree's reader gives the same picture: same resources, same fonts.
"$BUILD/bin/tavinel" --snapshot "$WORK/build.png" --size 1024x700 "$BOOK" || fail "the build's reader"
cmp -s "$WORK/installed.png" "$WORK/build.png" || fail "installed and build-tree readers draw the book differently"

# The reading history of an installed copy: in the user's data folder, not in the prefix. The
# reader makes the file at start-up; it is stopped once the file is there.
"$P/bin/tavinel" "$BOOK" >"$WORK/run.log" 2>&1 &
READER_PID=$!
for _ in $(seq 1 100); do
  [[ -e $XDG_DATA_HOME/Tavinel/History.dat ]] && break
  kill -0 "$READER_PID" 2>/dev/null || break
  sleep 0.1
done
kill "$READER_PID" 2>/dev/null || true
wait "$READER_PID" 2>/dev/null || true
READER_PID=
[[ -e $XDG_DATA_HOME/Tavinel/History.dat ]] || { cat "$WORK/run.log"; fail "no History.dat in the user's data folder"; }
[[ -z $(find "$P" -name History.dat) ]] || fail "History.dat written into the prefix"

# The executable alone cannot find its files, and says so.
mkdir -p "$WORK/alone"
cp "$P/bin/tavinel" "$WORK/alone/"
if "$WORK/alone/tavinel" --snapshot "$WORK/alone.png" "$BOOK" 2>"$WORK/alone.log"; then
  fail "a reader without its files started"
fi
grep -q "필요한 파일이 없거나" "$WORK/alone.log" || { cat "$WORK/alone.log"; fail "no missing-files message"; }

echo "installed layout, entry command line, moved prefix, history folder: all right"
