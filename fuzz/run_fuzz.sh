#!/bin/bash
# Builds the decoding layer with clang, libFuzzer, ASan and UBSan, and runs the
# fuzz target over seed MP3, FLAC and Ogg files for a bounded time.
#   fuzz/run_fuzz.sh [SECONDS] [BUILD_DIR]
# Exits non-zero when the fuzzer finds a crash, a leak or a hang.
set -euo pipefail
SECONDS_TO_RUN=${1:-60}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${2:-$ROOT/build-fuzz}
JOBS=${MMK_FUZZ_JOBS:-3}
SAN="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"

cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DMMK_BUILD_TESTS=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link $SAN" -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link $SAN" >/dev/null
cmake --build "$BUILD" -j"$JOBS" --target mmk_audio_decode mmk_ffmpeg mmk_core

# FFmpeg itself is loaded at run time by the decoding layer's loader (mmk_ffmpeg).
LIBS=$(pkg-config --libs soundtouch Qt6Core Qt6Network libcurl minizip zlib libjpeg)
CFLAGS=$(pkg-config --cflags Qt6Core)
clang++ -std=c++20 -O1 -g -fPIC -fsanitize=fuzzer $SAN -I"$ROOT/source" $CFLAGS \
  "$ROOT/fuzz/fuzz_decode.cpp" \
  "$BUILD/source/core/audio/libmmk_audio_decode.a" "$BUILD/source/core/audio/libmmk_ffmpeg.a" \
  "$BUILD/source/core/libmmk_core.a" $LIBS -ldl -lpthread -o "$BUILD/fuzz_decode"

# Seeds: short files of the three families, generated here.
CORPUS="$BUILD/fuzz-corpus"
mkdir -p "$CORPUS"
if [ ! -s "$CORPUS/seed.flac" ]; then
  TMP=$(mktemp -d)
  sox -n -r 22050 -c 2 -b 16 "$TMP/s.wav" synth 0.3 sine 440 sine 1000 vol 0.5
  flac -s -f "$TMP/s.wav" -o "$CORPUS/seed.flac"
  lame --quiet -b 64 "$TMP/s.wav" "$CORPUS/seed.mp3"
  oggenc -Q -q 0 "$TMP/s.wav" -o "$CORPUS/seed.ogg"
  rm -rf "$TMP"
fi

export HOME="$BUILD/fuzz-home" XDG_DATA_HOME="$BUILD/fuzz-home/.local/share" XDG_CONFIG_HOME="$BUILD/fuzz-home/.config"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME"
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$BUILD"
./fuzz_decode -max_total_time="$SECONDS_TO_RUN" -max_len=65536 -timeout=20 -rss_limit_mb=2048 \
  -print_final_stats=1 "$CORPUS"
