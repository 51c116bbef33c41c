#!/usr/bin/env bash
# big_book.sh BUILD_BIN BEFORE_BIN [ROUNDS] [BIG_MB] [SMALL_MB]
#
# How long a large book takes to show its first page, beside a small one on an earlier reader, in
# one run under Xvfb and openbox. Each round starts, in turn and with a fresh profile:
#   big        BUILD_BIN's reader on a BIG_MB book (100 MB unless given)
#   small-before  BEFORE_BIN's reader on a SMALL_MB book (10 MB unless given): the floor to meet
#   small      BUILD_BIN's reader on the small book
#   big-before BEFORE_BIN's reader on the big book
# BEFORE_BIN is a folder holding another tavinel, Tavinel.dat and tavinel-fonts.conf. The books
# are CP949 from tav_bookgen, read once before the first round so every run finds them cached.
# Timed from exec to the last change of the pages (the screen without the caption line and the
# page-count strip: a large book's count follows its first page), with the peak resident memory.
# Run it under the CPU lock: tbuild bench/app/big_book.sh build/bin /path/to/before 5
set -euo pipefail
BIN=$(readlink -f "${1:?BUILD_BIN}")
BEFORE=$(readlink -f "${2:?BEFORE_BIN}")
ROUNDS=${3:-5}
BIG=${4:-100}
SMALL=${5:-10}
HERE=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb openbox cc; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
echo '#include <X11/Xlib.h>' | cc -E - >/dev/null 2>&1 || { echo "SKIP: no X11 headers (libx11-dev)"; exit 77; }
[[ -x $BIN/tavinel && -x $BIN/tav_bookgen ]] || { echo "no tavinel or tav_bookgen in $BIN" >&2; exit 2; }
[[ -x $BEFORE/tavinel ]] || { echo "no tavinel in $BEFORE" >&2; exit 2; }
WORK=$(mktemp -d /tmp/tav_bigbook_XXXXXX)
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
"$BIN/tav_bookgen" "$WORK/big.txt" "$BIG" >/dev/null
"$BIN/tav_bookgen" "$WORK/small.txt" "$SMALL" >/dev/null
cat "$WORK/big.txt" "$WORK/small.txt" >/dev/null

exec 3<> <(:)
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
PIDS+=($!)
read -r -t 20 -u 3 display || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$display
unset QT_QPA_PLATFORM
openbox --startup "touch $WORK/wm-ready" >"$WORK/openbox.log" 2>&1 &
PIDS+=($!)
for _ in $(seq 100); do
  [[ -e $WORK/wm-ready ]] && break
  sleep 0.1
done
[[ -e $WORK/wm-ready ]] || { echo "openbox did not start" >&2; exit 1; }
sleep 0.5

run() {
  local from=$BIN book=$WORK/big.txt
  [[ $1 == *-before ]] && from=$BEFORE
  [[ $1 == small* ]] && book=$WORK/small.txt
  rm -rf "$WORK/home" "$WORK/app"
  mkdir -p "$WORK/home/runtime" "$WORK/app"
  chmod 700 "$WORK/home/runtime"
  cp "$from/tavinel" "$from/Tavinel.dat" "$from/tavinel-fonts.conf" "$WORK/app/"
  # The window fills the 1280x800 screen: its pages lie between the caption and the count strip.
  HOME=$WORK/home XDG_CONFIG_HOME=$WORK/home/config XDG_DATA_HOME=$WORK/home/data \
    XDG_CACHE_HOME=$WORK/home/cache XDG_RUNTIME_DIR=$WORK/home/runtime \
    "$WORK/first_frame" --region 0,24,1216,752 1000 30000 -- "$WORK/app/tavinel" "$book" \
    2>>"$WORK/$1.err" || echo "-1 -1 0"
  sleep 0.3
}

contenders=(big small-before small big-before)
declare -A seconds memory
printf '%-14s %5s %10s %10s\n' contender round "pages (s)" "peak (MB)"
for round in $(seq "$ROUNDS"); do
  for c in "${contenders[@]}"; do
    read -r s kb _ < <(run "$c")
    printf '%-14s %5d %10.3f %10.1f\n' "$c" "$round" "$s" "$(awk -v k="$kb" 'BEGIN {print k / 1024}')"
    seconds[$c]+="$s "
    memory[$c]+="$kb "
  done
done
median() { tr ' ' '\n' | grep -v '^$' | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
echo
printf '%-14s %12s %12s   (%s MB and %s MB books)\n' contender "median (s)" "median (MB)" "$BIG" "$SMALL"
for c in "${contenders[@]}"; do
  printf '%-14s %12.3f %12.1f\n' "$c" "$(echo "${seconds[$c]}" | median)" \
    "$(awk -v k="$(echo "${memory[$c]}" | median)" 'BEGIN {print k / 1024}')"
done
