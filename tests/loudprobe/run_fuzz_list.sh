#!/bin/bash
# Builds the scanner's list-reader fuzz target with clang, libFuzzer, ASan and
# UBSan and runs it for a bounded time over a few seed lists.
#   tests/loudprobe/run_fuzz_list.sh [SECONDS] [WORK_DIR]
# Exits non-zero when the fuzzer finds a crash, a leak or a failed check.
set -euo pipefail
SECONDS_TO_RUN=${1:-60}
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
WORK=${2:-$ROOT/build-loudprobe-fuzz}
SAN="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
mkdir -p "$WORK/corpus"

clang++ -std=c++20 -O1 -g -fPIC -fsanitize=fuzzer $SAN -I"$ROOT/source" $(pkg-config --cflags Qt6Core) \
  "$ROOT/tests/loudprobe/fuzz_list.cc" "$ROOT/source/loudprobe/ListFile.cpp" \
  $(pkg-config --libs Qt6Core) -o "$WORK/fuzz_loudprobe_list"

printf '/a/b.flac\r\n# c\r\n  d.mp3 \n' > "$WORK/corpus/ansi.txt"
printf '\xef\xbb\xbf/\xc3\xa4.flac\r\n' > "$WORK/corpus/utf8.txt"
printf '\xff\xfe/\x00a\x00\r\x00\n\x00' > "$WORK/corpus/le.txt"
printf '\xfe\xff\x00/\x00a\x00\r\x00\n' > "$WORK/corpus/be.txt"
printf '/x\x80\x9c\r/y\x00z' > "$WORK/corpus/cp1252.txt"

"$WORK/fuzz_loudprobe_list" -max_total_time="$SECONDS_TO_RUN" -max_len=4096 "$WORK/corpus"
