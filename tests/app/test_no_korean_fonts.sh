#!/usr/bin/env bash
# test_no_korean_fonts.sh BUILD_BIN SOURCE_DIR
#
# The reader on a machine without Korean fonts (a fontconfig configuration of the test's own: no
# font at all, then DejaVu alone) says in Korean which packages to install, on standard error in a
# --snapshot run, and still writes the picture; with one Korean face only it draws from that face
# and says nothing.
set -euo pipefail
BIN=$1 SRC=$2
source "$(dirname "$0")/reader_env.sh"
reader_work nofonts
MESSAGE='fonts-unfonts-core, fonts-nanum, fonts-lexi-gulim 꾸러미를 설치하세요'

config() {  # config NAME DIR...: a fontconfig file listing the folders
  local name=$1
  shift
  {
    echo '<?xml version="1.0"?><!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd"><fontconfig>'
    for d in "$@"; do echo "<dir>$d</dir>"; done
    echo "<cachedir>$WORK/cache</cachedir></fontconfig>"
  } >"$WORK/$name.conf"
}
config empty
config dejavu /usr/share/fonts/truetype/dejavu
config lexi /usr/share/fonts/truetype/lexi

for case in empty dejavu lexi; do
  rc=0
  FONTCONFIG_FILE=$WORK/$case.conf "$BIN/tavinel" --snapshot "$WORK/$case.png" --size 800x600 \
    "$SRC/data/sample.txt" 2>"$WORK/$case.err" || rc=$?
  [[ -s $WORK/$case.png ]] || fail "$case: no picture"
  if [[ $case == lexi ]]; then
    ((rc == 0)) || { cat "$WORK/$case.err"; fail "$case: exit code $rc"; }
    ! grep -q "$MESSAGE" "$WORK/$case.err" || fail "$case: the missing-fonts message with a Korean face installed"
  else
    ((rc == 1)) || fail "$case: exit code $rc, not 1"
    grep -q "^tavinel: .*$MESSAGE" "$WORK/$case.err" || { cat "$WORK/$case.err"; fail "$case: no missing-fonts message"; }
    [[ $(grep -c "$MESSAGE" "$WORK/$case.err") == 1 ]] || fail "$case: the message more than once"
  fi
done
# A Korean face other than the families' own draws the page: a different picture from no face.
! cmp -s "$WORK/lexi.png" "$WORK/dejavu.png" || fail "LexiGulim alone draws the page as DejaVu alone does"
echo "no font, DejaVu alone: message and picture; LexiGulim alone: picture, no message"
