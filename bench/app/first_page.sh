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
source "$HERE/x_session.sh"
xs_require
xs_work /tmp/tav_firstpage_XXXXXX
"$BIN/tav_bookgen" "$WORK/book.txt" 10
"$BIN/tav_bookgen" "$WORK/book-utf8.txt" 10 --utf8

xs_display

contenders=(tavinel tavinel-nobook)
command -v fbreader >/dev/null && contenders+=(fbreader)
[[ -n $BEFORE ]] && contenders+=(before)

run() {
  local from=$BIN
  [[ $1 == before ]] && from=$BEFORE
  xs_fresh "$from"
  local cmd
  case $1 in
    tavinel | before) cmd=("$WORK/app/tavinel" "$WORK/book.txt") ;;
    tavinel-nobook) cmd=("$WORK/app/tavinel") ;;
    fbreader) cmd=(fbreader "$WORK/book-utf8.txt") ;;
  esac
  xs_time 1500 30000 -- "${cmd[@]}"
  sleep 0.5
}

xs_rounds "$ROUNDS" "first (s)" "${contenders[@]}"
