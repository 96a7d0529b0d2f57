#!/usr/bin/env bash
# Sets up, builds and runs every test. MMK_WERROR=ON (as continuous
# integration sets it) makes a compiler warning fail the build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${MMK_BUILD_DIR:-$root/build}
"$root/scripts/build.sh" -DMMK_WERROR="${MMK_WERROR:-OFF}"
cd "$build"
export QT_QPA_PLATFORM=offscreen
# ctest starts the longest tests first when it knows their times. A build
# that has run no tests yet takes them from tests/ctest-costs.txt (a full
# run's times of the longer tests); later runs keep ctest's own record.
costs=Testing/Temporary/CTestCostData.txt
if [ ! -s "$costs" ]; then
  mkdir -p "$(dirname "$costs")"
  cp "$root/tests/ctest-costs.txt" "$costs"
fi
# Many tests wait for a child process or a local server part of the time:
# two tests more than there are processors keep the processors busy.
jobs=${MMK_TEST_JOBS:-$(( $(nproc) + 2 ))}
ctest --output-on-failure -j "$jobs" --timeout 600
