#!/usr/bin/env bash
# Builds every libFuzzer target in one instrumented build folder and runs each
# over its seeds for a bounded time.
#   fuzz/run.sh [SECONDS] [BUILD_DIR] [TARGET...]
# SECONDS: time per target (default 60). BUILD_DIR: the instrumented build
# (default build/fuzz). TARGETs: fuzz_decode, fuzz_tag_read, fuzz_ag3_read,
# fuzz_loudprobe_list (default all). MMK_FUZZ_JOBS targets run at once
# (default: the number of processors). Each target's output goes to
# BUILD_DIR/<target>.log and inputs that made it fail to
# BUILD_DIR/findings/. Before that, each target runs every input of its
# seeds/<target>/ folder 20 times in one process (BUILD_DIR/<target>-repeat.log).
# Exits non-zero when any target reports a finding (crash, leak, failed
# check, time-out, out of memory).
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build=${2:-$root/build/fuzz}
shift $(( $# >= 2 ? 2 : $# ))
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_decode fuzz_tag_read fuzz_ag3_read fuzz_loudprobe_list)
jobs=${MMK_FUZZ_JOBS:-$(nproc)}
case "$seconds" in
    ''|*[!0-9]*) echo "fuzz/run.sh: SECONDS must be a whole number, not '$seconds'" >&2; exit 2 ;;
esac
mkdir -p "$build"
build=$(cd "$build" && pwd)

san="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DMMK_FUZZ=ON -DMMK_BUILD_TESTS=OFF \
    -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link $san -gline-tables-only" \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link $san -gline-tables-only" \
    -DCMAKE_EXE_LINKER_FLAGS="$san" >/dev/null || exit 1
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}" || exit 1

# Seeds: short files of each family, generated here, and the inputs that once
# made a target fail (seeds/<target>/). The tag targets take the file's
# extension from the first byte (see FuzzTagRead.h).
work=$(mktemp -d "${TMPDIR:-/tmp}/mmk-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT
findings="$build/findings"
mkdir -p "$findings"
for t in "${targets[@]}"; do mkdir -p "$work/$t"; done
sox -n -r 8000 -c 1 -b 16 "$work/tone.wav" synth 0.3 sine 440
sox -n -r 22050 -c 2 -b 16 "$work/stereo.wav" synth 0.3 sine 440 sine 1000 vol 0.5
lame --quiet -b 32 --tt Title --ta Artist --tl Album --tn 3/12 --add-id3v2 "$work/tone.wav" "$work/tags.mp3"
flac -s -f -T TITLE=Title -T TRACKNUMBER=3/12 "$work/tone.wav" -o "$work/tags.flac"
ffmpeg -loglevel error -y -i "$work/tone.wav" -c:a wmav2 -metadata title=Title "$work/tags.wma"
flac -s -f "$work/stereo.wav" -o "$work/fuzz_decode/seed.flac" 2>/dev/null
lame --quiet -b 64 "$work/stereo.wav" "$work/fuzz_decode/seed.mp3" 2>/dev/null
oggenc -Q -q 0 "$work/stereo.wav" -o "$work/fuzz_decode/seed.ogg" 2>/dev/null
# Files as users have them: a WAV written to a pipe (its sizes say
# 0xFFFFFFFF) and files cut short, whose headers promise more than they hold.
ffmpeg -loglevel error -i "$work/stereo.wav" -f wav pipe:1 | cat > "$work/piped.wav"
cut_half() { local size; size=$(stat -c %s "$1"); head -c $((size / 2)) "$1" > "$2"; }
cut_half "$work/tags.mp3" "$work/cut.mp3"
cut_half "$work/tags.flac" "$work/cut.flac"
cut_half "$work/tags.wma" "$work/cut.wma"
cut_half "$work/stereo.wav" "$work/cut.wav"
if [ -d "$work/fuzz_decode" ]; then
    cp "$work/piped.wav" "$work/cut.mp3" "$work/cut.flac" "$work/cut.wav" "$work/fuzz_decode/"
    cut_half "$work/fuzz_decode/seed.ogg" "$work/fuzz_decode/cut.ogg"
fi
seed() { local target=$1 byte=$2 file=$3 name=$4; [ -d "$work/$target" ] || return 0; { printf "$byte"; cat "$file"; } > "$work/$target/$name"; }
seed fuzz_tag_read '\x00' "$work/tags.mp3" mp3
seed fuzz_tag_read '\x01' "$work/tags.flac" flac
seed fuzz_ag3_read '\x00' "$work/tags.mp3" mp3
seed fuzz_ag3_read '\x01' "$work/tags.flac" flac
seed fuzz_ag3_read '\x02' "$work/tags.wma" wma
# The tag readers take a WAV by its content whatever its name says.
for t in fuzz_tag_read fuzz_ag3_read; do
    seed $t '\x00' "$work/cut.mp3" cut-mp3
    seed $t '\x01' "$work/cut.flac" cut-flac
    seed $t '\x00' "$work/piped.wav" piped-wav
    seed $t '\x00' "$work/cut.wav" cut-wav
done
seed fuzz_ag3_read '\x02' "$work/cut.wma" cut-wma
if [ -d "$work/fuzz_loudprobe_list" ]; then
    printf '/a/b.flac\r\n# c\r\n  d.mp3 \n' > "$work/fuzz_loudprobe_list/ansi.txt"
    printf '\xef\xbb\xbf/\xc3\xa4.flac\r\n' > "$work/fuzz_loudprobe_list/utf8.txt"
    printf '\xff\xfe/\x00a\x00\r\x00\n\x00' > "$work/fuzz_loudprobe_list/le.txt"
    printf '\xfe\xff\x00/\x00a\x00\r\x00\n' > "$work/fuzz_loudprobe_list/be.txt"
    printf '/x\x80\x9c\r/y\x00z' > "$work/fuzz_loudprobe_list/cp1252.txt"
fi
for t in "${targets[@]}"; do
    if [ -d "$root/fuzz/seeds/$t" ]; then
        find "$root/fuzz/seeds/$t" -maxdepth 1 -type f -exec cp {} "$work/$t/" \;
    fi
done

# Settings, logs and scratch files of the targets stay in this run's folder.
export HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" XDG_CONFIG_HOME="$work/home/.config" TMPDIR="$work"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

run_target() {
    local t=$1 max_len=65536 extra=()
    case "$t" in
        fuzz_decode) extra=(-timeout=20); export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 ;;
        fuzz_loudprobe_list) max_len=4096 ;;
    esac
    (cd "$work" && "$build/bin/$t" -max_total_time="$seconds" -max_len="$max_len" -rss_limit_mb=2048 "${extra[@]}" \
        -print_final_stats=1 -artifact_prefix="$findings/$t-" "$work/$t") >"$build/$t.log" 2>&1
}

status=0

# The inputs that once made a target fail, each run 20 times in one process
# under a tighter memory limit: a target whose memory grows with every run
# of one input (TagLib reading a million phantom entries of an ASF header
# did) fails here every time, where a timed round ran out of memory only by
# chance.
repeat_seeds() {
    local t=$1 seeds=("$root/fuzz/seeds/$1"/*)
    [ -e "${seeds[0]}" ] || return 0
    (cd "$work" && "$build/bin/$t" -runs=20 -rss_limit_mb="${MMK_FUZZ_REPEAT_RSS_MB:-512}" -timeout=60 \
        -artifact_prefix="$findings/$t-repeat-" "${seeds[@]}") >"$build/$t-repeat.log" 2>&1
}
for t in "${targets[@]}"; do
    if repeat_seeds "$t"; then
        echo "== $t: its seeds, 20 runs each in one process: no findings"
    else
        echo "== $t: its seeds, 20 runs each in one process: FAILED (see $build/$t-repeat.log)"
        tail -n 30 "$build/$t-repeat.log"
        status=1
    fi
done

pids=() names=()
wait_one() {
    wait "${pids[0]}"
    local rc=$?
    if [ $rc -eq 0 ]; then
        echo "== ${names[0]}: no findings"
    else
        echo "== ${names[0]}: FAILED (see $build/${names[0]}.log; inputs in $findings)"
        tail -n 30 "$build/${names[0]}.log"
        status=1
    fi
    pids=("${pids[@]:1}") names=("${names[@]:1}")
}
for t in "${targets[@]}"; do
    [ ${#pids[@]} -lt "$jobs" ] || wait_one
    echo "== $t for ${seconds}s"
    run_target "$t" &
    pids+=($!) names+=("$t")
done
while [ ${#pids[@]} -gt 0 ]; do wait_one; done
exit $status
