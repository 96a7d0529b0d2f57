#!/usr/bin/env bash
# Configures and builds Melomark into build/ (or $MMK_BUILD_DIR).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${MMK_BUILD_DIR:-$root/build}
"$root/scripts/setup.sh"
# clang builds this tree several times faster than g++ (its precompiled
# headers are small and read lazily); CC and CXX choose another compiler.
# Either is taken when the build folder is first configured.
if [ ! -f "$build/CMakeCache.txt" ] && command -v clang++ >/dev/null 2>&1; then
  export CC=${CC:-clang} CXX=${CXX:-clang++}
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${MMK_BUILD_TYPE:-Release} "$@" >/dev/null
jobs=$(nproc)
cmake --build "$build" -j "$jobs"
