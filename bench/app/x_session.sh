# x_session.sh: what the first-page scripts share, sourced by them. A private X session (Xvfb
# and openbox, 1280x800), a work folder removed at exit with everything started in it, the
# first_frame timer, a fresh profile per run, and the rounds with their medians.
# The sourcing script sets BIN (the build's bin folder) and HERE (bench/app) first.

# Skips (exit 77) where the session cannot be made; fails where BIN lacks the reader.
xs_require() {
  local tool
  for tool in Xvfb openbox cc; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
  done
  echo '#include <X11/Xlib.h>' | cc -E - >/dev/null 2>&1 || { echo "SKIP: no X11 headers (libx11-dev)"; exit 77; }
  [[ -x $BIN/tavinel && -x $BIN/tav_bookgen ]] || { echo "no tavinel or tav_bookgen in $BIN" >&2; exit 2; }
}

# Makes WORK (mktemp pattern $1) and the timer in it; kills what was started and removes WORK
# (unless KEEP is set) at exit.
xs_work() {
  WORK=$(mktemp -d "$1")
  PIDS=()
  trap xs_cleanup EXIT
  cc -O2 -o "$WORK/first_frame" "$HERE/first_frame.c" -lX11
}
xs_cleanup() {
  local p
  for p in "${PIDS[@]}"; do
    [[ $p -gt 1 ]] && kill "$p" 2>/dev/null || true
  done
  wait 2>/dev/null || true
  [[ -n ${KEEP:-} ]] || rm -rf "$WORK"
}

# Starts Xvfb and openbox and waits for both; DISPLAY names the session.
xs_display() {
  local display
  exec 3<> <(:)
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
  PIDS+=($!)
  read -r -t 20 -u 3 display || { echo "Xvfb did not start" >&2; exit 1; }
  export DISPLAY=:$display
  export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
  unset QT_QPA_PLATFORM
  openbox --startup "touch $WORK/wm-ready" >"$WORK/openbox.log" 2>&1 &
  PIDS+=($!)
  for _ in $(seq 100); do
    [[ -e $WORK/wm-ready ]] && break
    sleep 0.1
  done
  [[ -e $WORK/wm-ready ]] || { echo "openbox did not start" >&2; exit 1; }
  sleep 0.5
}

# A fresh profile and a fresh copy of the reader's folder $1 (History.dat lives beside it).
xs_fresh() {
  rm -rf "$WORK/home" "$WORK/app"
  mkdir -p "$WORK/home/runtime" "$WORK/app"
  chmod 700 "$WORK/home/runtime"
  cp "$1/tavinel" "$1/Tavinel.dat" "$1/tavinel-fonts.conf" "$WORK/app/"
}

# Times a command in the fresh profile: first_frame's arguments, then -- and the command. Prints
# "seconds peak-kB changes" ("-1 -1 0" when it failed); standard error goes to $WORK/$XS_NAME.err.
xs_time() {
  HOME=$WORK/home XDG_CONFIG_HOME=$WORK/home/config XDG_DATA_HOME=$WORK/home/data \
    XDG_CACHE_HOME=$WORK/home/cache XDG_RUNTIME_DIR=$WORK/home/runtime \
    "$WORK/first_frame" "$@" 2>>"$WORK/$XS_NAME.err" || echo "-1 -1 0"
}

# ROUNDS rounds of run (the sourcing script's function, given a contender's name) over the
# contenders, each round in turn so a busy machine slows them alike; then each one's medians.
# $1 the rounds, $2 the time column's title, the rest the contenders.
xs_rounds() {
  local rounds=$1 title=$2 round c s kb
  shift 2
  declare -A seconds memory
  printf '%-16s %5s %10s %10s\n' contender round "$title" "peak (MB)"
  for round in $(seq "$rounds"); do
    for c in "$@"; do
      read -r s kb _ < <(XS_NAME=$c run "$c")
      printf '%-16s %5d %10.3f %10.1f\n' "$c" "$round" "$s" "$(awk -v k="$kb" 'BEGIN {print k / 1024}')"
      seconds[$c]+="$s "
      memory[$c]+="$kb "
    done
  done
  echo
  printf '%-16s %12s %12s\n' contender "median (s)" "median (MB)"
  for c in "$@"; do
    printf '%-16s %12.3f %12.1f\n' "$c" "$(echo "${seconds[$c]}" | xs_median)" \
      "$(awk -v k="$(echo "${memory[$c]}" | xs_median)" 'BEGIN {print k / 1024}')"
  done
}
xs_median() { tr ' ' '\n' | grep -v '^$' | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
