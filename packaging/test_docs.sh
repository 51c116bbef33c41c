#!/usr/bin/env bash
# test_docs.sh BUILD_DIR VERSION
#
# The texts the build writes for people and for the desktop: the manual pages render without a
# warning and give `whatis` its line, --help, the manual and the help page list the same options
# and keys, the software-centre metadata passes appstreamcli and names this version, and the
# screenshot it points at was drawn at the size it says.
set -euo pipefail
BUILD=$1 VERSION=$2
P=$BUILD/packaging
WORK=$(mktemp -d /tmp/tav_docs_XXXXXX)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d\n", $3 * 256 + $4, $7 * 256 + $8 }'; }
export LC_ALL=C.UTF-8 MANWIDTH=80

# Manual pages: man-db's own check of the troff (groff warnings), then the whatis line.
for page in "$P/man/tavinel.1.gz" "$P/man/ko/tavinel.1.gz"; do
  man --warnings -E UTF-8 -l "$page" >"$WORK/page.txt" 2>"$WORK/warnings.txt" || fail "man -l $page"
  [[ ! -s $WORK/warnings.txt ]] || { cat "$WORK/warnings.txt"; fail "warnings from $page"; }
  lexgrog "$page" | grep -q ': "tavinel - ' || fail "no whatis line in $page"
done

# The same options and keys in --help, the English manual and the help page.
"$BUILD/bin/tavinel" --help >"$WORK/help.txt"
grep -oE '^  --[a-z-]+' "$WORK/help.txt" | tr -d ' ' | sort >"$WORK/help.opts"
man -E UTF-8 -l "$P/man/tavinel.1.gz" | grep -oE '^       --[a-z-]+' | tr -d ' ' | sort >"$WORK/man.opts"
grep -oE '<th><code>--[a-z-]+' "$BUILD/bin/Tavinel.html" | sed 's/<th><code>//' | sort >"$WORK/page.opts"
[[ $(wc -l <"$WORK/help.opts") -ge 10 ]] || fail "--help lists too few options: $(cat "$WORK/help.opts")"
cmp -s "$WORK/help.opts" "$WORK/man.opts" || fail "--help and the manual list different options"
cmp -s "$WORK/help.opts" "$WORK/page.opts" || fail "--help and the help page list different options"
for key in Space Backspace; do
  grep -q "^  $key" "$WORK/help.txt" || fail "--help lacks the key $key"
  man -E UTF-8 -l "$P/man/tavinel.1.gz" | grep -q "^       $key" || fail "the manual lacks the key $key"
  grep -q "<kbd>$key</kbd>" "$BUILD/bin/Tavinel.html" || fail "the help page lacks the key $key"
done
! grep -q -e '<!--@' -e '{{' "$BUILD/bin/Tavinel.html" || fail "a marker is left in the help page"
# The home button opens the help's "about" part: it exists and names this version.
grep -q '<h2 id="about">' "$BUILD/bin/Tavinel.html" || fail "the help page has no about part"
grep -q "<td>타비넬 $VERSION " "$BUILD/bin/Tavinel.html" || fail "the about part does not name $VERSION"

# The version: --version, the manual's footer and the metadata's release carry the project's.
[[ $("$BUILD/bin/tavinel" --version) == "tavinel $VERSION" ]] || fail "--version: $("$BUILD/bin/tavinel" --version)"
zcat "$P/man/tavinel.1.gz" | grep -q "^\.TH TAVINEL 1 .*\"Tavinel $VERSION\"" || fail "the manual's version"

# Software-centre metadata.
META=$P/example.quorvane.tavinel.metainfo.xml
appstreamcli validate --no-net "$META" || fail "appstreamcli validate"
grep -q "<release version=\"$VERSION\"" "$META" || fail "the metadata's release is not $VERSION"
grep -q '<mediatype>text/plain</mediatype>' "$META" || fail "the metadata does not offer text/plain"
for lang in 'xml:lang="ko"'; do
  for tag in name summary p; do
    grep -q "<$tag $lang>" "$META" || fail "no Korean <$tag> in the metadata"
  done
done
size=$(sed -n 's/.*<image type="source" width="\([0-9]*\)" height="\([0-9]*\)".*/\1x\2/p' "$META")
[[ -n $size ]] || fail "no screenshot size in the metadata"
if [[ -e $P/tavinel-screenshot.png ]]; then
  [[ $(png_size "$P/tavinel-screenshot.png") == "$size" ]] || fail "screenshot is $(png_size "$P/tavinel-screenshot.png"), metadata says $size"
fi
echo "manual pages, help texts, metadata and screenshot: all right"
