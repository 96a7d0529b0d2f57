#!/usr/bin/env bash
# Ripping a 10-track, 40-minute disc image (BIN/CUE through libcdio's image
# driver, the same reading code as a drive) to FLAC and to MP3 with
# "mmkcli cd rip", beside the reference way: cdparanoia reading the same disc
# into WAVs, then flac and lame on those WAVs (one encoder per core, as the
# rip runs them one after the other per track).
#   bench/bench_cdrip.sh            (build/bin/mmkcli; needs sox, flac, lame)
# cdparanoia reads only drives (SCSI generic or the kernel's CD-ROM ioctls),
# not image files: without a drive holding the same disc (CDROM=/dev/sr0
# names one) its part is skipped
# and the reason printed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
mmkcli="$root/build/bin/mmkcli"
. "$root/bench/bench_common.sh"
bench_start bench_cdrip
for tool in sox flac lame; do
  command -v "$tool" >/dev/null || { echo "bench_cdrip: $tool is missing" >&2; exit 1; }
done

# The disc: ten tracks of 240 s each, a tone and soft noise per track, whole
# frames (75 per second) so every track starts on a frame.
image=$work/disc
mkdir -p "$image"
{
  echo 'PERFORMER "Bench Band"'
  echo 'TITLE "Bench Album"'
  echo 'FILE "disc.bin" BINARY'
} >"$image/disc.cue"
: >"$image/disc.bin"
seconds=0
for n in $(seq 1 10); do
  sox -n -t raw -r 44100 -c 2 -b 16 -e signed-integer -L "$work/t.raw" synth 240 sine $((200 + n * 50)) synth 240 pinknoise mix vol 0.3
  cat "$work/t.raw" >>"$image/disc.bin"
  printf '  TRACK %02d AUDIO\n    TITLE "Track %d"\n    INDEX 01 %02d:%02d:00\n' "$n" "$n" $((seconds / 60)) $((seconds % 60)) >>"$image/disc.cue"
  seconds=$((seconds + 240))
done
rm -f "$work/t.raw"
echo "image|10 tracks|$((seconds / 60)) min|$(du -m "$image/disc.bin" | cut -f1) MB"

fresh_home
measure rip_flac "$mmkcli" cd rip --drive "image:$image/disc.cue" \
  'CommandLine=flac -s -f -o "%%targetfilename%%" -' Extension=flac
fresh_home
measure rip_mp3 "$mmkcli" cd rip --drive "image:$image/disc.cue" \
  'CommandLine=lame --quiet -V 2 - "%%targetfilename%%"' Extension=mp3
fresh_home
measure rip_wav "$mmkcli" cd rip --drive "image:$image/disc.cue" WAV=true

# The reference: cdparanoia on a drive holding this disc.
if ! command -v cdparanoia >/dev/null 2>&1; then
  echo "cdparanoia|skipped (apt-get install cdparanoia)"
elif ! cdparanoia -d "${CDROM:-$image/disc.bin}" -Q >"$work/cdp.txt" 2>&1; then
  echo "cdparanoia|skipped: it reads drives only and cannot open the image ($(grep -m1 -i 'unable\|error\|not' "$work/cdp.txt" || echo 'no drive')); set CDROM to a drive holding this disc"
  # The stand-in without a drive: the image's tracks cut into WAVs by sox
  # (the raw read cdparanoia would do, without its verification), then the
  # encoders on those WAVs, one per core.
  mkdir -p "$work/ref" && cd "$work/ref"
  measure reference_read sh -c 'for n in $(seq 0 9); do
      sox -t raw -r 44100 -c 2 -b 16 -e signed-integer -L "$1" "track$n.wav" trim $((n * 240)) 240; done' sh "$image/disc.bin"
  measure reference_flac sh -c 'ls *.wav | xargs -P "$(nproc)" -n 1 flac -s -f'
  measure reference_lame sh -c 'ls *.wav | xargs -P "$(nproc)" -I{} lame --quiet -V 2 {} {}.mp3'
else
  mkdir -p "$work/cdp" && cd "$work/cdp"
  measure cdparanoia_read cdparanoia -d "${CDROM:-$image/disc.bin}" -B -q
  measure cdparanoia_flac sh -c 'for f in *.wav; do flac -s -f "$f"; done'
  measure cdparanoia_lame sh -c 'for f in *.wav; do lame --quiet -V 2 "$f"; done'
fi
