# reader_env.sh: sourced by the test scripts that run the real reader.
#
# reader_home WORK     a home of the test's own below WORK (settings, data, runtime folder), so the
#                      reader reads and writes nothing of the user's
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
