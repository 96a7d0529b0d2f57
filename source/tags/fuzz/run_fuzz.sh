#!/usr/bin/env bash
# Fuzzes the read paths of both tag back ends with libFuzzer.
#   source/tags/fuzz/run_fuzz.sh [SECONDS] [BUILD_DIR]
# Builds fuzz_tag_read (TagLib back end) and fuzz_ag3_read (second back end)
# with clang in one build folder (default: build-fuzz-tags in the repository;
# not build-fuzz, whose cache the decoding layer's runner configures
# differently), seeds each with small generated files and runs each for
# SECONDS (default 60). Both targets always run; the exit status is non-zero
# when either reports a finding (crash, leak, time-out, out of memory).
# Inputs that trigger a finding are kept in BUILD_DIR/fuzz-findings.
# FUZZ_BUILD_JOBS sets the build's parallel jobs (default 3).
set -euo pipefail
root="$(cd "$(dirname "$0")/../../.." && pwd)"
seconds="${1:-60}"
build="${2:-$root/build-fuzz-tags}"
jobs="${FUZZ_BUILD_JOBS:-3}"
case "$seconds" in
    ''|*[!0-9]*) echo "run_fuzz.sh: SECONDS must be a whole number, not '$seconds'" >&2; exit 2 ;;
esac
build="$(mkdir -p "$build" && cd "$build" && pwd)"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMMK_FUZZ=ON -DMMK_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$jobs" --target fuzz_tag_read fuzz_ag3_read

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
findings="$build/fuzz-findings"
mkdir -p "$findings"

sox -n -r 8000 -c 1 -b 16 "$work/tone.wav" synth 0.3 sine 440
lame --quiet -b 32 --tt Title --ta Artist --tl Album --tn 3/12 --add-id3v2 "$work/tone.wav" "$work/seed.mp3"
flac -s -f -T TITLE=Title -T TRACKNUMBER=3/12 "$work/tone.wav" -o "$work/seed.flac"
ffmpeg -loglevel error -y -i "$work/tone.wav" -c:a wmav2 -metadata title=Title "$work/seed.wma"

# The first byte of an input picks the extension. fuzz_tag_read: even .mp3,
# odd .flac. fuzz_ag3_read: 0 .mp3, 1 .flac, 2 .wma.
mkdir -p "$work/corpus_tag_read" "$work/corpus_ag3_read"
{ printf '\x00'; cat "$work/seed.mp3"; } > "$work/corpus_tag_read/mp3"
{ printf '\x01'; cat "$work/seed.flac"; } > "$work/corpus_tag_read/flac"
{ printf '\x00'; cat "$work/seed.mp3"; } > "$work/corpus_ag3_read/mp3"
{ printf '\x01'; cat "$work/seed.flac"; } > "$work/corpus_ag3_read/flac"
{ printf '\x02'; cat "$work/seed.wma"; } > "$work/corpus_ag3_read/wma"
# Inputs that once made a target fail stay in its corpus, so that every run
# tries them again (seeds/<target>/, each with the target's first byte).
for target in fuzz_tag_read fuzz_ag3_read; do
    if [ -d "$root/source/tags/fuzz/seeds/$target" ]; then
        cp "$root/source/tags/fuzz/seeds/$target/"* "$work/corpus_${target#fuzz_}/"
    fi
done

status=0
cd "$work"
for target in fuzz_tag_read fuzz_ag3_read; do
    echo "== $target for ${seconds}s"
    if ! "$build/bin/$target" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 \
            -artifact_prefix="$findings/$target-" "$work/corpus_${target#fuzz_}"; then
        echo "run_fuzz.sh: $target reported a finding; inputs in $findings" >&2
        status=1
    fi
done
exit "$status"
