#!/usr/bin/env bash
# test_quit_signals.sh BUILD_BIN SOURCE_DIR
#
# The real reader, sent SIGTERM, SIGHUP or SIGINT while it shows a book (a logout, a closed
# terminal, Ctrl+C), ends through its event loop and keeps what a close keeps: the book's place in
# History.dat and its settings. A copy of the reader runs from a folder of the test's own, so its
# History.dat (kept next to it) and its settings (a home of its own) are the test's.
set -euo pipefail
BIN=$1 SRC=$2
source "$(dirname "$0")/reader_env.sh"
reader_work signals
export QT_QPA_PLATFORM=offscreen
reader_copy "$BIN" "$WORK/app"
cp "$SRC/data/sample.txt" "$WORK/book.txt"

for sig in TERM HUP INT; do
  rm -rf "$XDG_CONFIG_HOME" "$WORK/app/History.dat"
  # Started from a shell script, the reader would inherit SIGINT ignored (a background job's lot)
  # and rightly leave it so; a reader started from a terminal has it set, as here.
  (trap - INT; exec "$WORK/app/tavinel" --page 6 "$WORK/book.txt") &
  PID=$!
  reader_up "$PID" "SIG$sig"
  grep -qs '^\[Trial\]' "$SETTINGS" && fail "SIG$sig: the settings were written before the end"
  kill -s "$sig" "$PID"
  status=0
  wait "$PID" || status=$?
  PID=
  grep -qs '^\[Trial\]' "$SETTINGS" || fail "SIG$sig: the settings were not kept (exit $status)"
  tr -d '\r' <"$WORK/app/History.dat" | grep -qxF "$(readlink -f "$WORK/book.txt")" ||
    fail "SIG$sig: the book's place was not kept (exit $status)"
  echo "SIG$sig: place and settings kept (exit $status)"
done
