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
source "$HERE/x_session.sh"
xs_require
[[ -x $BEFORE/tavinel ]] || { echo "no tavinel in $BEFORE" >&2; exit 2; }
xs_work /tmp/tav_bigbook_XXXXXX
"$BIN/tav_bookgen" "$WORK/big.txt" "$BIG" >/dev/null
"$BIN/tav_bookgen" "$WORK/small.txt" "$SMALL" >/dev/null
cat "$WORK/big.txt" "$WORK/small.txt" >/dev/null

xs_display

run() {
  local from=$BIN book=$WORK/big.txt
  [[ $1 == *-before ]] && from=$BEFORE
  [[ $1 == small* ]] && book=$WORK/small.txt
  xs_fresh "$from"
  # The window fills the 1280x800 screen: its pages lie between the caption and the count strip.
  xs_time --region 0,24,1216,752 1000 30000 -- "$WORK/app/tavinel" "$book"
  sleep 0.3
}

contenders=(big small-before small big-before)
xs_rounds "$ROUNDS" "pages (s)" "${contenders[@]}"
echo "($BIG MB and $SMALL MB books)"
