#!/usr/bin/env bash
# test_quit_signals.sh BUILD_BIN SOURCE_DIR
#
# The real reader, sent SIGTERM, SIGHUP or SIGINT while it shows a book (a logout, a closed
# terminal, Ctrl+C), ends through its event loop and keeps what a close keeps: the book's place in
# History.dat and its settings. A copy of the reader runs from a folder of the test's own, so its
# History.dat (kept next to it) and its settings (a home of its own) are the test's.
set -euo pipefail
BIN=$1 SRC=$2
WORK=$(mktemp -d /tmp/tav_signals_XXXXXX)
trap '[[ -n ${PID:-} ]] && kill -9 "$PID" 2>/dev/null; [[ -n ${KEEP:-} ]] || rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
export HOME=$WORK/home XDG_CONFIG_HOME=$WORK/home/config XDG_DATA_HOME=$WORK/home/data
export XDG_RUNTIME_DIR=$WORK/runtime QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$WORK/app" && chmod 700 "$XDG_RUNTIME_DIR"
cp "$BIN/tavinel" "$BIN/Tavinel.dat" "$BIN/tavinel-fonts.conf" "$WORK/app/"
cp "$SRC/data/sample.txt" "$WORK/book.txt"
SETTINGS=$XDG_CONFIG_HOME/Quorvane/Tavinel.conf

for sig in TERM HUP INT; do
  rm -rf "$XDG_CONFIG_HOME" "$WORK/app/History.dat"
  # Started from a shell script, the reader would inherit SIGINT ignored (a background job's lot)
  # and rightly leave it so; a reader started from a terminal has it set, as here.
  (trap - INT; exec "$WORK/app/tavinel" --page 6 "$WORK/book.txt") &
  PID=$!
  # Up and showing the book: the settings name it as the last book.
  for _ in $(seq 200); do
    grep -qs LastBook "$SETTINGS" && break
    kill -0 "$PID" 2>/dev/null || fail "SIG$sig: the reader ended before showing the book"
    sleep 0.1
  done
  grep -qs LastBook "$SETTINGS" || fail "SIG$sig: the reader did not come up"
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
