#!/usr/bin/env bash
# Re-records the page-start dump of the sample book (tests/app/expected/sample-pages.txt) after an
# intended change of line breaking or pagination. Review the diff before committing it:
#   git diff tests/app/expected/
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/../.."
flock /tmp/tav-build.lock cmake --build build --target app_tests
TAV_RERECORD=1 build/bin/app_tests --gtest_filter='Layout.SamplePageStarts'
git --no-pager diff --stat -- tests/app/expected/
