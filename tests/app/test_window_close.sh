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
command -v xdotool >/dev/null || { echo "SKIP: xdotool is not installed"; exit 77; }
reader_work wmclose
reader_copy "$BIN" "$WORK/app"
cp "$SRC/data/sample.txt" "$WORK/book.txt"
reader_desktop 1280x900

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
