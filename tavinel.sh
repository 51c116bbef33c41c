#!/usr/bin/env bash
# Set-up, build and run in one place.
#   ./tavinel.sh run [book]   install what is missing, build, start the reader (sample book by default)
#   ./tavinel.sh test         install what is missing, build, run every test, the sanitizer pass and the fuzzers
#   ./tavinel.sh package      install what is missing, build, make the Debian package build/tavinel_*.deb
# Installing packages needs root (or sudo); once everything is installed no root is needed.
set -euo pipefail
# Books named on the command line are found from the folder the script was started in.
CALLER_DIR=$PWD
cd "$(dirname "$(readlink -f "$0")")"
ROOT=$PWD
JOBS=$(nproc)
# The clang of the sanitizer and fuzzer builds; packages.txt names its packages with $CLANG_VERSION.
CLANG_VERSION=14
CLANG_ENV=(CC=clang-$CLANG_VERSION CXX=clang++-$CLANG_VERSION)

log() { printf '\n== %s\n' "$*"; }

install_packages() {
  local missing=()
  while read -r pkg; do
    [[ -z "$pkg" || "$pkg" == \#* ]] && continue
    pkg=${pkg//\$CLANG_VERSION/$CLANG_VERSION}
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'ok installed' || missing+=("$pkg")
  done < packages.txt
  ((${#missing[@]} == 0)) && return 0
  log "installing ${missing[*]}"
  local sudo=()
  [[ $(id -u) -ne 0 ]] && sudo=(sudo)
  "${sudo[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

build_main() {
  log "building (build/)"
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j "$JOBS"
}

make_package() {
  log "the Debian package"
  rm -f build/tavinel_*.deb
  (cd build && cpack -G DEB >/dev/null)
  ls build/tavinel_*.deb
}

run_tests() {
  log "unit tests"
  ctest --test-dir build --output-on-failure -j "$JOBS"

  if [[ $(id -u) -eq 0 ]]; then
    make_package
    log "the package installed with apt-get, started and removed"
    bash packaging/test_deb_install.sh build/tavinel_*.deb build "$ROOT"
  else
    log "skipping the install test of the package (it needs root)"
  fi

  log "the same tests under AddressSanitizer + UBSan (build-asan/)"
  env "${CLANG_ENV[@]}" cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DTAVINEL_SANITIZE=ON -DTAVINEL_BENCH=OFF -DTAVINEL_DAT="$ROOT/build/bin/Tavinel.dat" >/dev/null
  cmake --build build-asan -j "$JOBS"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -j "$JOBS"

  log "fuzzers, briefly, on their kept corpus (build-fuzz/)"
  env "${CLANG_ENV[@]}" cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTAVINEL_FUZZ=ON -DTAVINEL_SANITIZE=ON -DTAVINEL_TESTS=OFF -DTAVINEL_BENCH=OFF -DTAVINEL_QT=OFF \
    -DTAVINEL_DAT="$ROOT/build/bin/Tavinel.dat" >/dev/null
  cmake --build build-fuzz -j "$JOBS"
  local seconds=${FUZZ_SECONDS:-30}
  for fuzzer in build-fuzz/bin/fuzz_*; do
    [[ -x "$fuzzer" ]] || continue
    local name corpus work
    name=$(basename "$fuzzer")
    corpus=fuzz/corpus/$name
    work=$(mktemp -d)
    log "$name for ${seconds}s"
    # A target that starts the reader keeps its library in the run's own folder.
    XDG_DATA_HOME="$work-data" "$fuzzer" -max_total_time="$seconds" -artifact_prefix="$work/" \
      "$work" "$corpus" 2>&1 | tail -n 3
    rm -rf "$work" "$work-data"
  done
}

cmd=${1:-}
case "$cmd" in
  run)
    shift
    install_packages
    build_main
    if (($# == 0)); then set -- "$ROOT/data/sample.txt"; fi
    cd "$CALLER_DIR"
    exec "$ROOT/build/bin/tavinel" "$@"
    ;;
  test)
    install_packages
    build_main
    run_tests
    log "all tests passed"
    ;;
  package)
    install_packages
    build_main
    make_package
    ;;
  *)
    echo "usage: $0 run [book] | test | package" >&2
    exit 2
    ;;
esac
