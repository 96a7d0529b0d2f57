#!/usr/bin/env bash
# Screenshots of the main window under Xvfb at 96 dpi, in German and English:
# the window as it starts, a job with its progress bar and Cancel button, and
# the first-import balloon. Usage: scripts/mainwindow_screens.sh BUILD OUTDIR
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
out=$(mkdir -p "${2:?output folder}" && cd "$2" && pwd)
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config XDG_RUNTIME_DIR=$home/run QT_QPA_PLATFORM=xcb
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
cli=$build/bin/mmkcli
run() { xvfb-run -a -s "-screen 0 1280x900x24 -dpi 96" "$cli" gui "$@"; }
for lang in DEU ENU; do
  mkdir -p "$XDG_CONFIG_HOME/Trovane"
  printf '[Settings]\nLanguage=%s\nFirstImportHint=1\n' "$lang" > "$XDG_CONFIG_HOME/Trovane/MeloMK.ini"
  "$cli" sql "select count(*) from title" > /dev/null
  tag=$(echo "$lang" | cut -c1-2 | tr 'A-Z' 'a-z')
  run "wait 900" "shot $out/mainwindow_balloon_$tag.png" "dump balloon"
  run "shot $out/mainwindow_$tag.png" "dump layout"
  run "status Titel werden verarbeitet..." "cancel show" "progress 0 100" "wait 400" "progress 30 100" \
      "shot $out/mainwindow_job_$tag.png" "dump progress" "progress -1 -1" "cancel hide"
done
ls -l "$out"
