#!/usr/bin/env bash
# Screenshots of the review windows in German and English, taken under Xvfb
# (96 dpi, the xcb platform) over a throw-away home: the duplicate review
# with two set-aside files (a folder imported, then a copy of it with two
# files encoded again at a lower bitrate), the delete confirmation with its
# four options, and the report browser showing the second import's run.
# Usage: scripts/review_screenshots.sh [BUILD] [OUTDIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
out=$(realpath -m "${2:-$build/shots/review}")
cli=$build/bin/mmkcli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" XDG_CONFIG_HOME="$work/home/.config"
export XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=xcb
mkdir -p "$out" "$work/first/Anna Berg/Licht" "$work/second/Anna Berg/Licht" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
sox -n -r 22050 -c 1 "$work/tone.wav" synth 3 sine 440
for n in 1 2 3; do
  lame --quiet -b 64 --ta "Anna Berg" --tl "Licht" --tt "Lied $n" --tn "$n" "$work/tone.wav" "$work/first/Anna Berg/Licht/$n.mp3"
done
cp "$work/first/Anna Berg/Licht/1.mp3" "$work/second/Anna Berg/Licht/1.mp3"
for n in 2 3; do
  lame --quiet -b 32 --ta "Anna Berg" --tl "Licht" --tt "Lied $n" --tn "$n" "$work/tone.wav" "$work/second/Anna Berg/Licht/$n.mp3"
done
# The imports need no screen.
QT_QPA_PLATFORM=offscreen "$cli" wizard import "sSourceDirA=$work/first" rNTIgnore=1 > /dev/null
QT_QPA_PLATFORM=offscreen "$cli" wizard import "sSourceDirA=$work/second" rNTIgnore=1 > /dev/null
QT_QPA_PLATFORM=offscreen "$cli" review "dump rows" > /dev/null
x() { xvfb-run -a -s "-screen 0 1280x900x24 -dpi 96" "$cli" "$@"; }
for lang in de en; do
  "$cli" settings-store set Settings Language "$lang" > /dev/null
  x gui "open TCleanUpForm" "review-select 1" "wait 50" "shot $out/CleanUpForm_$lang.png" > /dev/null
  x gui "open TConfirmDeleteForm 1 12 3 2 1 Licht Schatten Wind" "shot $out/ConfirmDeleteForm_$lang.png" > /dev/null
  x gui "open TReportBrowserForm" "show-run 1" "shot $out/ReportBrowserForm_$lang.png" > /dev/null
done
ls "$out"
