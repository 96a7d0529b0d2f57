#!/usr/bin/env bash
# Screenshots of the settings dialog in German and English, taken under Xvfb
# from "mmkcli gui" steps over a throw-away home: a few pages, the quick
# filter at work and the rule page.
#   scripts/settings_screens.sh [OUTDIR]   (default: build/shots)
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
"$mmkcli" sql "insert into userdictionary (searchtext, replacetext, searchtype, searchkinds, casesensitive)
  values ('teh', 'the', 1, 1, 0), ('feat', 'feat.', 3, 1, 0)" > /dev/null
gui() { xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" "$mmkcli" gui "$@" > /dev/null; }
for lang in de en; do
  "$mmkcli" settings-store set Settings Language "$lang"
  for page in O1 O3 O8 O9 T1 T2 N0 N1 D3 D6 W1 W3 Anzeige O13; do
    gui "open TSettingsForm $page" "shot $out/settings_${page}_$lang.png"
  done
  gui "open TSettingsForm" "set sQuickFilter=proxy" "shot $out/settings_filter_proxy_$lang.png"
  gui "open TSettingsForm" "set sQuickFilter=dubletten" "shot $out/settings_filter_dubletten_$lang.png"
done
ls "$out"/settings_*
