#!/usr/bin/env bash
# kill_stress.sh [ROUNDS] [BUILD_BIN]
#
# The long form of the suite's SIGKILL test: a reader killed at random moments while it turns
# pages, switches books and keeps its place, ROUNDS times (default 500; the suite runs 30). After
# every round the history must parse and hold every record it held before.
set -euo pipefail
ROUNDS=${1:-500}
BIN=${2:-$(dirname "$0")/../../build/bin}
[[ -x $BIN/app_tests ]] || { echo "kill_stress.sh: no $BIN/app_tests; build first" >&2; exit 2; }
TAVINEL_KILL_ROUNDS=$ROUNDS exec "$BIN/app_tests" --gtest_filter='Place.KilledAtAnyMomentLosesNoEarlierRecord'
