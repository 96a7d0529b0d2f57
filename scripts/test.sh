#!/usr/bin/env bash
# Sets up, builds and runs every test. MMK_WERROR=ON (as continuous
# integration sets it) makes a compiler warning fail the build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${MMK_BUILD_DIR:-$root/build}
"$root/scripts/build.sh" -DMMK_WERROR="${MMK_WERROR:-OFF}"
cd "$build"
export QT_QPA_PLATFORM=offscreen
ctest --output-on-failure -j "$(nproc)" --timeout 600
