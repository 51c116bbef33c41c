#!/usr/bin/env bash
# test_deb.sh CPACK BUILD_DIR VERSION
#
# Makes the Debian package of the build tree into a folder of its own and checks it without
# installing it: its version, its Depends (the shared libraries' packages found by dpkg-shlibdeps
# and the font packages of the four families), the files it carries, no maintainer scripts (the
# desktop database, icon cache and manual index are Debian's triggers' work), and lintian.
# packaging/test_deb_install.sh installs and removes it for real.
set -euo pipefail
CPACK=$1 BUILD=$2 VERSION=$3
WORK=$(mktemp -d /tmp/tav_deb_XXXXXX)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$BUILD" && "$CPACK" -G DEB -B "$WORK" >"$WORK/cpack.log" 2>&1) || { cat "$WORK/cpack.log"; fail "cpack"; }
DEB=$(ls "$WORK"/tavinel_*.deb)
[[ $(basename "$DEB") == "tavinel_${VERSION}_$(dpkg --print-architecture).deb" ]] || fail "package named $(basename "$DEB")"

field() { dpkg-deb -f "$DEB" "$1"; }
[[ $(field Package) == tavinel ]] || fail "Package: $(field Package)"
[[ $(field Version) == "$VERSION" ]] || fail "Version: $(field Version), the build is $VERSION"
depends=$(field Depends)
for dep in fonts-unfonts-core fonts-nanum fonts-lexi-gulim libqt6widgets6 libqt6gui6 libfreetype6 libsqlite3-0 libc6; do
  [[ ", $depends," == *", $dep"[\ ,]* ]] || fail "Depends lacks $dep: $depends"
done
[[ $(field Description | head -1) != "" ]] || fail "no summary line"

dpkg-deb -c "$DEB" | awk '{ print $6 }' | sed 's|^\./|/|' >"$WORK/files"
for f in /usr/bin/tavinel /usr/share/tavinel/Tavinel.dat /usr/share/tavinel/tavinel-fonts.conf \
  /usr/share/tavinel/Tavinel.html /usr/share/applications/tavinel.desktop \
  /usr/share/icons/hicolor/48x48/apps/tavinel.png /usr/share/icons/hicolor/256x256/apps/tavinel.png \
  /usr/share/metainfo/example.quorvane.tavinel.metainfo.xml /usr/share/man/man1/tavinel.1.gz \
  /usr/share/man/ko/man1/tavinel.1.gz /usr/share/doc/tavinel/copyright /usr/share/doc/tavinel/changelog.gz; do
  grep -qxF "$f" "$WORK/files" || fail "the package lacks $f"
done
! grep -vE '^/usr/' "$WORK/files" | grep -q . || fail "files outside /usr: $(grep -vE '^/usr/' "$WORK/files")"

mkdir "$WORK/control"
dpkg-deb -e "$DEB" "$WORK/control"
for script in preinst postinst prerm postrm; do
  [[ ! -e $WORK/control/$script ]] || fail "the package has a $script"
done

# Errors and warnings fail; the remaining notes are printed for whoever reads the log.
rc=0
lintian --fail-on error,warning --display-info "$DEB" >"$WORK/lintian.log" 2>&1 || rc=$?
grep -v 'running with root privileges' "$WORK/lintian.log" || true
((rc == 0)) || fail "lintian"
echo "package $(basename "$DEB"): fields, files and lintian all right"
