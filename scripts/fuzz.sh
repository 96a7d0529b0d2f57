#!/usr/bin/env bash
# Runs every fuzz target for a bounded time: audio decoding, both tag readers
# and the scanner's list reader, built once with the sanitizers into
# $MMK_BUILD_DIR/fuzz (default build/fuzz).
#   scripts/fuzz.sh [SECONDS]     (default 30 per target)
# Exits non-zero when any target reports a finding.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${MMK_BUILD_DIR:-$root/build}
exec "$root/fuzz/run.sh" "${1:-30}" "$build/fuzz"
