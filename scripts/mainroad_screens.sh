#!/usr/bin/env bash
# Screenshots in English of what a new user meets first, under Xvfb at 96 dpi:
# the main window over a small new library (its system folders in English),
# the import wizard opened twice, the album dialog, and the pop-up menus of
# the tree and the track list (the whole screen, as the menus are windows of
# their own). Usage: scripts/mainroad_screens.sh BUILD OUTDIR
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
out=$(mkdir -p "${2:?output folder}" && cd "$2" && pwd)
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config XDG_RUNTIME_DIR=$home/run QT_QPA_PLATFORM=xcb
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME/Trovane" && chmod 700 "$XDG_RUNTIME_DIR"
cli=$build/bin/mmkcli
run() { xvfb-run -a -s "-screen 0 1280x900x24 -dpi 96" "$cli" gui "$@"; }

# A small album, made here.
music=$home/music
mkdir -p "$music/Anna Berg - First Album"
sox -n -r 22050 -c 1 "$home/tone.wav" synth 2 sine 440
for t in 1 2 3; do
  lame --quiet -b 64 --ta "Anna Berg" --tl "First Album" --tt "Song $t" --tn "$t" "$home/tone.wav" \
    "$music/Anna Berg - First Album/$t.mp3"
done
printf '[Settings]\nLanguage=ENU\nFirstImportHint=1\nFirstCommitHint=1\n' > "$XDG_CONFIG_HOME/Trovane/MeloMK.ini"
"$cli" settings set TargetDir "$home/library" > /dev/null
"$cli" import "$music" > /dev/null

run "expandall" "rclick tree *First Album" "keys Escape" "shot $out/mainroad_main_en.png" "dump tree"
run "expandall" "rclick tree *First Album" "wait 300" "screen $out/mainroad_tree_popup_en.png" "dump openmenu" "keys Escape"
run "expandall" "rclick tree *First Album" "keys Escape" "rclick list 1" "wait 300" "screen $out/mainroad_list_popup_en.png" \
    "dump openmenu" "keys Escape"
# The import wizard twice: its buttons stay whole the second time.
run "action acExecuteImport" "shot $out/mainroad_import_wizard_en.png" "dump geometry" "close"
run "action acExecuteImport" "shot $out/mainroad_import_wizard_again_en.png" "dump geometry" "close"
run "expandall" "rclick tree *First Album" "keys Escape" "action acAlbumProperties" "shot $out/mainroad_album_dialog_en.png" \
    "dump geometry" "close"
ls -l "$out"
