#!/usr/bin/env bash
# Screenshots of the analysis windows as a user sees them: under Xvfb on the
# xcb platform, in German and in English, through "mmkcli gui".
#   scripts/screens_analysis.sh BUILD_DIR OUT_DIR
# Writes spectrum_*.png (one MP3, channels split), spectrum_two_*.png (two
# files), spectrum_settings_*.png, errorsearch_*.png (first page) and
# errorsearch_progress_*.png (the progress page) for de and en.
set -euo pipefail
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
mmkcli=$build/bin/mmkcli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share XDG_RUNTIME_DIR=$work/run
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
music=$work/Musik/Testband/Erstes\ Album
mkdir -p "$music"

# A minute of a chord over noise: at 128 kbit/s lame cuts it off near 17 kHz;
# the same at 320 kbit/s keeps more.
sox -D -n -r 44100 -c 2 -b 16 "$work/mix.wav" synth 60 sine 220 sine 277 sine 330 pinknoise \
    remix 1,2,3,4 1,2,3,4 vol 0.5
lame --quiet -b 128 "$work/mix.wav" "$music/01 Anfang.mp3"
lame --quiet -b 320 "$work/mix.wav" "$music/02 Mitte.mp3"
lame --quiet -b 192 "$work/mix.wav" "$music/03 Ende.mp3"

# Three titles in the library for the error search.
"$mmkcli" sql "insert into title (trackid, artistid, albumid, TrackName, filename, duration, main, deleted, preview)
  values (1, 1, 1, 'Anfang', '$music/01 Anfang.mp3', 60/86400.0, 1, 0, 0),
         (2, 1, 1, 'Mitte', '$music/02 Mitte.mp3', 60/86400.0, 1, 0, 0),
         (3, 1, 1, 'Ende', '$music/03 Ende.mp3', 60/86400.0, 1, 0, 0)" >/dev/null

shot() {
    xvfb-run -a -s "-screen 0 1600x1200x24 -dpi 96" env QT_QPA_PLATFORM=xcb "$mmkcli" gui "$@"
}
for lang in de en; do
    "$mmkcli" call SetLanguage "$lang" True >/dev/null
    shot "open TShowSpectrumForm \"$music/01 Anfang.mp3\" --split --full" "spectrum-wait" "shot $out/spectrum_$lang.png"
    shot "open TShowSpectrumForm \"$music/01 Anfang.mp3\" \"$music/02 Mitte.mp3\" --full" "spectrum-wait" \
         "shot $out/spectrum_two_$lang.png"
    shot "open TSpectrumSettingsForm" "shot $out/spectrum_settings_$lang.png"
    shot "open TWizardSearchMusicErrorsForm 1,2,3" "shot $out/errorsearch_$lang.png" \
         "error-search-progress 2 3 1 0 \"$music/02 Mitte.mp3\"" "shot $out/errorsearch_progress_$lang.png"
done
ls "$out"
