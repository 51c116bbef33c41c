#!/usr/bin/env bash
# first_page.sh [BUILD_BIN] [ROUNDS] [BEFORE_BIN]
#
# The reader's first page in a real X session (Xvfb and openbox), beside a peer reader's, in one
# run: each round starts every contender in turn with a fresh profile and times it from exec to
# its first settled frame (the screen unchanged for 1.5 s after the last change), with its peak
# resident memory. The contenders alternate, so a busy machine slows all of them alike:
#   tavinel          the 10 MB benchmark book (CP949, from tav_bookgen)
#   tavinel-nobook   the reader alone (the splash)
#   fbreader         the same book in UTF-8, when FBReader is installed (Debian's package, for this
#                    comparison only; nothing of the reader depends on it)
#   before           with BEFORE_BIN (a folder holding another tavinel, Tavinel.dat and
#                    tavinel-fonts.conf): that reader on the book, to show a change's gain
# Run it under the CPU lock: tbuild bench/app/first_page.sh build/bin 3
set -euo pipefail
BIN=$(readlink -f "${1:-build/bin}")
ROUNDS=${2:-3}
BEFORE=${3:+$(readlink -f "$3")}
HERE=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb openbox cc; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
echo '#include <X11/Xlib.h>' | cc -E - >/dev/null 2>&1 || { echo "SKIP: no X11 headers (libx11-dev)"; exit 77; }
[[ -x $BIN/tavinel && -x $BIN/tav_bookgen ]] || { echo "no tavinel or tav_bookgen in $BIN" >&2; exit 2; }
WORK=$(mktemp -d /tmp/tav_firstpage_XXXXXX)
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
cc -O2 -o "$WORK/first_frame" "$HERE/first_frame.c" -lX11
"$BIN/tav_bookgen" "$WORK/book.txt" 10
"$BIN/tav_bookgen" "$WORK/book-utf8.txt" 10 --utf8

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

contenders=(tavinel tavinel-nobook)
command -v fbreader >/dev/null && contenders+=(fbreader)
[[ -n $BEFORE ]] && contenders+=(before)

# A fresh profile and a fresh copy of the reader's folder (History.dat lives beside it).
fresh() {
  rm -rf "$WORK/home" "$WORK/app"
  mkdir -p "$WORK/home/runtime" "$WORK/app"
  chmod 700 "$WORK/home/runtime"
  local from=$BIN
  [[ $1 == before ]] && from=$BEFORE
  cp "$from/tavinel" "$from/Tavinel.dat" "$from/tavinel-fonts.conf" "$WORK/app/"
}
run() {
  fresh "$1"
  local cmd
  case $1 in
    tavinel | before) cmd=("$WORK/app/tavinel" "$WORK/book.txt") ;;
    tavinel-nobook) cmd=("$WORK/app/tavinel") ;;
    fbreader) cmd=(fbreader "$WORK/book-utf8.txt") ;;
  esac
  HOME=$WORK/home XDG_CONFIG_HOME=$WORK/home/config XDG_DATA_HOME=$WORK/home/data \
    XDG_CACHE_HOME=$WORK/home/cache XDG_RUNTIME_DIR=$WORK/home/runtime \
    "$WORK/first_frame" 1500 30000 -- "${cmd[@]}" 2>>"$WORK/$1.err" || echo "-1 -1 0"
  sleep 0.5
}

declare -A seconds memory
printf '%-16s %5s %10s %10s\n' contender round "first (s)" "peak (MB)"
for round in $(seq "$ROUNDS"); do
  for c in "${contenders[@]}"; do
    read -r s kb _ < <(run "$c")
    printf '%-16s %5d %10.3f %10.1f\n' "$c" "$round" "$s" "$(awk -v k="$kb" 'BEGIN {print k / 1024}')"
    seconds[$c]+="$s "
    memory[$c]+="$kb "
  done
done
median() { tr ' ' '\n' | grep -v '^$' | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
echo
printf '%-16s %12s %12s\n' contender "median (s)" "median (MB)"
for c in "${contenders[@]}"; do
  printf '%-16s %12.3f %12.1f\n' "$c" "$(echo "${seconds[$c]}" | median)" \
    "$(awk -v k="$(echo "${memory[$c]}" | median)" 'BEGIN {print k / 1024}')"
done
