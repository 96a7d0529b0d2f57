#!/usr/bin/env bash
# Runs every fuzz target for a bounded time: audio decoding, both tag readers
# and the scanner's list reader. Each target runs SECONDS (default 30).
#   scripts/fuzz.sh [SECONDS]
# Build folders lie below $MMK_BUILD_DIR (default build/). Exits non-zero when
# any target reports a finding.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
build=${MMK_BUILD_DIR:-$root/build}
jobs=$(nproc)
export MMK_FUZZ_JOBS=$jobs FUZZ_BUILD_JOBS=$jobs
status=0
mkdir -p "$build"
# Fuzz targets end by the fuzzer's own exit, which runs no clean-up of theirs:
# their scratch files go to a folder of this run, removed at the end.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/mmk-fuzz-run.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export TMPDIR=$scratch
step() {
  local name=$1; shift
  echo "== fuzz: $name ($seconds s)"
  if "$@" >"$build/fuzz-$name.log" 2>&1; then
    echo "   no findings"
  else
    echo "   FAILED: see $build/fuzz-$name.log"
    tail -n 30 "$build/fuzz-$name.log"
    status=1
  fi
}
step decode "$root/fuzz/run_fuzz.sh" "$seconds" "$build/fuzz-decode"
step tags "$root/source/tags/fuzz/run_fuzz.sh" "$seconds" "$build/fuzz-tags"
step loudprobe-list "$root/tests/loudprobe/run_fuzz_list.sh" "$seconds" "$build/fuzz-loudprobe"
exit $status
