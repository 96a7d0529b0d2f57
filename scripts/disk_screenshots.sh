#!/usr/bin/env bash
# Screenshots of the comparison's options dialog (idle and after its run) and
# of its result window, in German and English, taken under Xvfb from
# "mmkcli gui" steps over a throw-away home with a small committed library
# whose folder then gains a file, loses one and has one re-tagged.
#   scripts/disk_screenshots.sh [OUTDIR]   (default: build/shots)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/build/shots}")
mmkcli="$root/build/bin/mmkcli"
[ -x "$mmkcli" ] || mmkcli="$root/build/tests/mmkcli"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" XDG_CONFIG_HOME="$work/home/.config"
export XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=xcb
mkdir -p "$out" "$XDG_RUNTIME_DIR" "$work/src" "$work/lib"
chmod 700 "$XDG_RUNTIME_DIR"
sox -n -r 22050 -c 1 "$work/tone.wav" synth 1 sine 440
for t in Eins Zwei Drei; do
  lame --quiet -b 64 --ta Anna --tl Erstes --tt "$t" "$work/tone.wav" "$work/src/$t.mp3"
done
"$mmkcli" settings set TargetDir "$work/lib" > /dev/null
"$mmkcli" import "$work/src/Eins.mp3" "$work/src/Zwei.mp3" "$work/src/Drei.mp3" > /dev/null
"$mmkcli" commit MoveFiles=1 RenameFiles=1 > /dev/null
file_of() { "$mmkcli" sql "select filename from title where trackname = '$1' and deleted = 0"; }
drei=$(file_of Drei)
rm -f "$(file_of Zwei)"
lame --quiet -b 64 --ta Anna --tl Erstes --tt "Drei neu" "$work/tone.wav" "$drei"
lame --quiet -b 64 --ta Anna --tl Erstes --tt Vier "$work/tone.wav" "$(dirname "$drei")/Vier.mp3"
gui() { xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" "$mmkcli" gui "$@" > /dev/null; }
for lang in de en; do
  "$mmkcli" settings-store set Settings Language "$lang" > /dev/null
  gui "open TCompareArchiveOptionsForm $work/lib" "shot $out/compare_options_$lang.png"
  gui "open TCompareArchiveResultForm $work/lib --tags" "shot $out/compare_result_$lang.png"
done
ls "$out"/compare_*
