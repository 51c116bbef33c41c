#!/usr/bin/env bash
# test_window_close.sh BUILD_BIN SOURCE_DIR
#
# The real reader in a real X session with a window manager (Xvfb and openbox), closed the way a
# desktop closes windows: Alt+F4 makes openbox send the window manager's close request
# (WM_DELETE_WINDOW), as a taskbar's close or a title bar's X does. The reader must end and keep
# the book's place in History.dat and its settings, as its own close button does.
set -euo pipefail
BIN=$1 SRC=$2
source "$(dirname "$0")/reader_env.sh"
for tool in Xvfb openbox xdotool; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
WORK=$(mktemp -d /tmp/tav_wmclose_XXXXXX)
PIDS=()
cleanup() {
  local p
  for p in "${PIDS[@]}"; do
    [[ $p -gt 1 ]] && kill "$p" 2>/dev/null || true
  done
  wait 2>/dev/null || true
  [[ -n ${KEEP:-} ]] || rm -rf "$WORK"
}
trap cleanup EXIT
reader_home "$WORK"
unset QT_QPA_PLATFORM
reader_copy "$BIN" "$WORK/app"
cp "$SRC/data/sample.txt" "$WORK/book.txt"

# A display of our own: Xvfb picks a free number and writes it to the pipe.
exec 3<> <(:)
Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
PIDS+=($!)
read -r -t 20 -u 3 display || fail "Xvfb did not start"
export DISPLAY=:$display
# openbox runs its start-up command once it manages the screen.
openbox --startup "touch $WORK/wm-ready" >"$WORK/openbox.log" 2>&1 &
PIDS+=($!)
for _ in $(seq 100); do
  [[ -e $WORK/wm-ready ]] && break
  sleep 0.1
done
[[ -e $WORK/wm-ready ]] || fail "openbox did not start"

for way in alt+F4; do
  rm -rf "$XDG_CONFIG_HOME" "$WORK/app/History.dat"
  "$WORK/app/tavinel" --page 6 "$WORK/book.txt" 2>"$WORK/reader.err" &
  PID=$!
  PIDS+=("$PID")
  reader_up "$PID" "$way"
  grep -qs '^\[Trial\]' "$SETTINGS" && fail "$way: the settings were written before the end"
  win=$(xdotool search --sync --onlyvisible --pid "$PID" | head -n1)
  [[ -n $win ]] || fail "$way: no window of the reader's on the display"
  xdotool windowactivate --sync "$win" >/dev/null 2>&1 || xdotool windowfocus --sync "$win"
  xdotool key --clearmodifiers "$way"
  ended=
  for _ in $(seq 100); do
    kill -0 "$PID" 2>/dev/null || { ended=1; break; }
    sleep 0.1
  done
  [[ -n $ended ]] || fail "$way: the reader did not end on the window manager's close request"
  status=0
  wait "$PID" || status=$?
  [[ $status -eq 0 ]] || fail "$way: the reader ended with status $status"
  grep -qs '^\[Trial\]' "$SETTINGS" || fail "$way: the settings were not kept"
  tr -d '\r' <"$WORK/app/History.dat" | grep -qxF "$(readlink -f "$WORK/book.txt")" ||
    fail "$way: the book's place was not kept"
  echo "$way: the window manager's close kept the place and the settings"
done
