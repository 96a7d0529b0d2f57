#!/usr/bin/env bash
# Screenshots of the batch dialogs (with their previews) and the auto-correct
# editor in German and English, taken under Xvfb from "mmkcli gui" steps over
# a throw-away home with a small library of mis-encoded and untidy names.
#   scripts/batch_edit_screenshots.sh [OUTDIR]   (default: build/shots)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/build/shots}")
mmkcli="$root/build/bin/mmkcli"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" XDG_CONFIG_HOME="$work/home/.config"
export XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=xcb
mkdir -p "$out" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
"$mmkcli" sql "insert into artist (artistid, ArtistName, ArtistNameCI, main, deleted, preview) values (1, 'Ïðèâåò', 'ÏÐÈÂÅÒ', 1, 0, 0);
  insert into album (albumid, artistid, folderid, AlbumName, AlbumNameCI, sampler, main, deleted, preview)
    values (10, 1, 1, 'Ëþáîâü (CD 2)', 'ËÞÁÎÂÜ (CD 2)', 0, 1, 0, 0);
  insert into title (trackid, artistid, albumid, TrackName, TrackNameCI, tracknumber, filename, sourcefilename, main, deleted, preview)
    values (1, 1, 10, '01. Çèìà (Live)', 'x', 3, '/m/1.mp3', '/m/1.mp3', 1, 0, 0),
           (2, 1, 10, 'song  two [www.example.com]', 'x', 1, '/m/2.mp3', '/m/2.mp3', 1, 0, 0),
           (3, 1, 10, 'SchÃ¶n (0123456789abcdef0123456789abcdef)', 'x', 2, '/m/3.mp3', '/m/3.mp3', 1, 0, 0)" > /dev/null
"$mmkcli" rules add 2 8 0 feat ft. > /dev/null
"$mmkcli" rules add 3 511 0 '\s{2,}' ' ' > /dev/null
gui() { xvfb-run -a "$mmkcli" gui "$@" > /dev/null; }
for lang in de en; do
  "$mmkcli" settings-store set Settings Language "$lang"
  gui "open TUnifyWordingForm --info Ïðèâåò" "shot $out/unify_wording_$lang.png"
  gui "open TCodepageConversionForm" "set cLanguage=#47" "shot $out/codepage_$lang.png"
  gui "open TConvertTitlesUTF8Form" "shot $out/utf8_$lang.png"
  gui "open TCleanUpTitlesForm" "shot $out/cleanup_$lang.png"
  gui "open TRenumTracksForm" "shot $out/renumber_$lang.png"
  gui "open TAutoCorrectDetailsForm 3 511 0 (\\w+)\\s+feat\\. \$1 ft." "shot $out/autocorrect_rule_$lang.png"
  gui "open TUserDictionaryForm" "shot $out/autocorrect_table_$lang.png"
done
ls "$out"
