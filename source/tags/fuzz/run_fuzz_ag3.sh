#!/usr/bin/env bash
# Builds the fuzz target of the second tag back end with clang and libFuzzer in
# its own build folder, seeds it with small generated MP3, FLAC and WMA files
# and runs it for a bounded time (FUZZ_SECONDS, default 60). Exit status non-zero on a crash.
set -euo pipefail
root="$(cd "$(dirname "$0")/../../.." && pwd)"
build="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${FUZZ_SECONDS:-60}"
jobs="${FUZZ_BUILD_JOBS:-3}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMMK_FUZZ=ON -DMMK_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$jobs" --target fuzz_ag3_read
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus"
sox -n -r 8000 -c 1 -b 16 "$work/tone.wav" synth 0.3 sine 440
lame --quiet -b 32 --tt Title --ta Artist --tl Album --tn 3/12 --add-id3v2 "$work/tone.wav" "$work/seed.mp3"
flac -s -f -T TITLE=Title -T TRACKNUMBER=3/12 "$work/tone.wav" -o "$work/seed.flac"
ffmpeg -loglevel error -y -i "$work/tone.wav" -c:a wmav2 -metadata title=Title "$work/seed.wma"
# The first byte of an input picks the extension: 0 .mp3, 1 .flac, 2 .wma.
{ printf '\x00'; cat "$work/seed.mp3"; } > "$work/corpus/mp3"
{ printf '\x01'; cat "$work/seed.flac"; } > "$work/corpus/flac"
{ printf '\x02'; cat "$work/seed.wma"; } > "$work/corpus/wma"
cd "$work"
"$build/bin/fuzz_ag3_read" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 "$work/corpus"
