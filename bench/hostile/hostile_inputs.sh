#!/usr/bin/env bash
# hostile_inputs.sh [BUILD_BIN]
#
# Hostile books and files, each given to the real reader in a --snapshot run (no window, nothing
# written to the settings or the history): how long it takes, its peak memory against the budget
# of 4 x the file + 16 MB, its exit code and what it said on standard error. Prints a Markdown
# table. Needs a few hundred MB in /tmp and a minute or two.
set -uo pipefail
BIN=${1:-$(dirname "$0")/../../build/bin}
BIN=$(readlink -f "$BIN")
WORK=$(mktemp -d /tmp/tav_hostile_XXXXXX)
trap 'rm -rf "$WORK"' EXIT
export HOME=$WORK/home XDG_CONFIG_HOME=$WORK/home/config XDG_DATA_HOME=$WORK/home/data
export XDG_RUNTIME_DIR=$WORK/runtime QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$WORK/app" && chmod 700 "$XDG_RUNTIME_DIR"
cp "$BIN/tavinel" "$BIN/Tavinel.dat" "$BIN/tavinel-fonts.conf" "$WORK/app/"

MB=$((1024 * 1024))
rep() {  # rep BYTES PATTERN FILE: PATTERN repeated, cut at BYTES bytes
  local bytes=$1 pattern=$2 file=$3
  printf '%s' "$pattern" >"$file.unit"
  while (($(stat -c %s "$file.unit") < MB)); do
    cat "$file.unit" "$file.unit" >"$file.tmp" && mv "$file.tmp" "$file.unit"
  done
  : >"$file"
  while (($(stat -c %s "$file") < bytes)); do cat "$file.unit" >>"$file"; done
  truncate -s "$bytes" "$file"
  rm -f "$file.unit"
}
# Valid UTF-8 Korean text with one bad byte in the middle, and one cut at the end.
utf8_book() {
  local i
  for ((i = 0; i < 4000; i++)); do printf '%s\n\n' "$i번째 문단입니다. 바다가 보이는 언덕 위에 작은 집이 있었다."; done
}

# What the reader takes with a one-line book: the part of its peak that is not the book's.
printf 'a\n' >"$WORK/tiny.txt"
/usr/bin/time -f '%M' -o "$WORK/time" "$WORK/app/tavinel" --snapshot "$WORK/out.png" --size 800x600 \
  -- "$WORK/tiny.txt" >/dev/null 2>&1
BASE=$(($(tail -n1 "$WORK/time") / 1024))
printf 'Peak memory is counted above the %s MB the reader takes with a one-line book.\n\n' "$BASE"
printf '| case | file | seconds | peak MB (above base) | budget MB | exit | said (standard error, first line) |\n'
printf '|---|---|---|---|---|---|---|\n'
run() {  # run NAME FILE [--timeout S] [reader options...]
  local name=$1 file=$2
  shift 2
  local size=0 budget='-'
  [[ -f $file ]] && size=$(stat -c %s "$file") && budget=$(((4 * size + 16 * MB) / MB))
  local rc
  timeout 120 /usr/bin/time -f '%e %M' -o "$WORK/time" "$WORK/app/tavinel" --snapshot "$WORK/out.png" \
    --size 800x600 "$@" -- "$file" >"$WORK/out" 2>"$WORK/err" </dev/null
  rc=$?
  local secs='>120' peak='-'
  if [[ $rc -ne 124 ]] && [[ -s $WORK/time ]]; then
    read -r secs kb < <(tail -n1 "$WORK/time")
    peak=$((kb / 1024 - BASE))
  fi
  local said
  # The first line of what it said, cut on a character boundary.
  said=$(grep -v '^Command' "$WORK/err" | grep -v ': No such file\|: Is a directory' | head -n1 |
    sed "s|$WORK/||g" | head -c 160 | iconv -f UTF-8 -t UTF-8 -c)
  local shown
  shown=$([[ -f $file ]] && numfmt --to=iec "$size" || echo "${file#"$WORK"/}")
  printf '| %s | %s | %s | %s | %s | %s | %s |\n' "$name" "$shown" "$secs" "$peak" "$budget" "$rc" "${said:-}"
}

rep $((1600 * 1024)) 'abcdefghij' "$WORK/run-1.6M.txt"
run "ASCII run without spaces or line ends" "$WORK/run-1.6M.txt"
rep $((50 * MB)) 'QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVo0NTY3' "$WORK/base64-50M.txt"
run "base64 blob, no line ends" "$WORK/base64-50M.txt"
rep $((1600 * 1024)) $'\xb0\xa1' "$WORK/ga-1.6M.txt"
run "run of one two-byte character (가)" "$WORK/ga-1.6M.txt"
rep $((2 * MB)) $'a\n' "$WORK/onebyte-2M.txt"
run "1 M one-byte lines" "$WORK/onebyte-2M.txt"
rep $((100 * MB)) $'\n' "$WORK/empty-100M.txt"
run "empty lines" "$WORK/empty-100M.txt"
rep $((100 * MB)) $'\r\n' "$WORK/crlf-100M.txt"
run "CR LF empty lines" "$WORK/crlf-100M.txt"
head -c $((100 * MB)) /dev/zero >"$WORK/nul-100M.txt"
run "NUL bytes" "$WORK/nul-100M.txt"
rep $((100 * MB)) $'\xb0\xa1\n' "$WORK/cp949-lines-100M.txt"
run "CP949 one-character lines" "$WORK/cp949-lines-100M.txt"
mkfifo "$WORK/fifo.txt"
run "a FIFO as the book" "$WORK/fifo.txt"
run "/dev/zero as the book" /dev/zero
mkdir "$WORK/folder.txt"
run "a folder as the book" "$WORK/folder.txt"
run "a missing book" "$WORK/missing.txt"
utf8_book >"$WORK/u8.txt"
run "UTF-8 book (sound)" "$WORK/u8.txt" --dump-lines
head -c 150000 "$WORK/u8.txt" >"$WORK/u8-bad.txt"
printf '\xb0\xa1' >>"$WORK/u8-bad.txt"
tail -c +150001 "$WORK/u8.txt" >>"$WORK/u8-bad.txt"
run "UTF-8 book with one CP949 character" "$WORK/u8-bad.txt" --dump-lines
head -c -1 "$WORK/u8.txt" | head -c -2 >"$WORK/u8-cut.txt"
run "UTF-8 book cut inside its last character" "$WORK/u8-cut.txt" --dump-lines
for f in u8 u8-bad u8-cut; do
  "$WORK/app/tavinel" --dump-lines -- "$WORK/$f.txt" 2>/dev/null | tr -d '\n\f' | wc -c >"$WORK/$f.chars"
done
printf '\nUTF-8 books laid out: %s characters (sound), %s (one CP949 character), %s (cut).\n' \
  "$(cat "$WORK/u8.chars")" "$(cat "$WORK/u8-bad.chars")" "$(cat "$WORK/u8-cut.chars")"
"$WORK/app/tavinel" --dump-lines -- "$WORK/u8-bad.txt" 2>/dev/null | grep -m1 -o '.\{6\}?.\{6\}' |
  sed 's/^/The bad byte is shown as: /'
