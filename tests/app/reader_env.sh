# reader_env.sh: sourced by the test scripts that run the real reader.
#
# reader_work NAME     a work folder of the test's own (WORK, removed at exit unless KEEP is set)
#                      holding its home (reader_home); every process whose pid the test adds to
#                      PIDS, and the one in PID, is ended at exit
# reader_home WORK     a home of the test's own below WORK (settings, data, runtime folder), so the
#                      reader reads and writes nothing of the user's
# reader_desktop WxH   a display of the test's own (Xvfb) with a window manager (openbox) on it;
#                      exports DISPLAY
# reader_copy BIN DIR  a copy of the reader with its resources in DIR: its History.dat (kept next
#                      to it) is then the test's
# reader_up PID WHAT   waits until the reader shows its book (the settings name it as the last
#                      book), failing if it ends or does not come up
# fail MESSAGE...      the test fails with the message

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

reader_home() {
  export HOME=$1/home XDG_CONFIG_HOME=$1/home/config XDG_DATA_HOME=$1/home/data
  export XDG_RUNTIME_DIR=$1/runtime
  export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
  mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  SETTINGS=$XDG_CONFIG_HOME/Quorvane/Tavinel.conf
}

reader_copy() {
  mkdir -p "$2"
  cp "$1/tavinel" "$1/Tavinel.dat" "$1/tavinel-fonts.conf" "$2/"
}

reader_up() {
  local _
  for _ in $(seq 200); do
    grep -qs LastBook "$SETTINGS" && return 0
    kill -0 "$1" 2>/dev/null || fail "$2: the reader ended before showing the book"
    sleep 0.1
  done
  fail "$2: the reader did not come up"
}

reader_work() {
  WORK=$(mktemp -d "/tmp/tav_$1_XXXXXX")
  PIDS=()
  PID=
  trap reader_cleanup EXIT
  reader_home "$WORK"
}

reader_cleanup() {
  local p
  for p in "${PIDS[@]}" ${PID:+"$PID"}; do
    [[ $p -gt 1 ]] && kill "$p" 2>/dev/null || true
  done
  for _ in $(seq 20); do
    jobs -pr | grep -q . || break
    sleep 0.1
  done
  for p in $(jobs -pr); do kill -9 "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  [[ -n ${KEEP:-} ]] || rm -rf "$WORK"
}

reader_desktop() {
  local display _
  for tool in Xvfb openbox; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
  done
  # Xvfb picks a free display number and writes it to the pipe.
  exec 3<> <(:)
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
  PIDS+=($!)
  read -r -t 20 -u 3 display || fail "Xvfb did not start"
  export DISPLAY=:$display
  unset QT_QPA_PLATFORM
  # openbox runs its start-up command once it manages the screen.
  openbox --startup "touch $WORK/wm-ready" >"$WORK/openbox.log" 2>&1 &
  PIDS+=($!)
  for _ in $(seq 100); do
    [[ -e $WORK/wm-ready ]] && return 0
    sleep 0.1
  done
  fail "openbox did not start"
}
