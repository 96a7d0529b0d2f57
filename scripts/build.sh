#!/usr/bin/env bash
# Configures and builds Melomark into build/ (or $MMK_BUILD_DIR).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${MMK_BUILD_DIR:-$root/build}
"$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${MMK_BUILD_TYPE:-RelWithDebInfo} "$@" >/dev/null
jobs=$(nproc)
cmake --build "$build" -j "$jobs"
