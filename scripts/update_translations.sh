#!/usr/bin/env bash
# Refreshes the English catalog from the German source texts of the code
# (tr(), QCoreApplication::translate and MmkTr calls). Existing translations
# stay; new texts appear as unfinished entries to translate. Run after adding
# user-visible texts; the build compiles the catalog beside the programs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
lupdate=$(command -v lupdate6 || true)
[ -n "$lupdate" ] || lupdate=/usr/lib/qt6/bin/lupdate
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# MmkTr("…") translates in the context "Melomark" at run time, which lupdate
# cannot see through; spell each such call out as the call it stands for
# (adjacent literals included).
python3 - "$root" >"$work/mmktr_texts.cpp" <<'PY'
import pathlib, re, sys
call = re.compile(r'MmkTr\(((?:\s*"(?:[^"\\]|\\.)*")+)\s*\)')
texts = set()
for folder in ("source", "app"):
    for f in pathlib.Path(sys.argv[1], folder).rglob("*"):
        if f.suffix in (".cpp", ".h"):
            for m in call.finditer(f.read_text(encoding="utf-8", errors="replace")):
                texts.add(m.group(1).strip())
for t in sorted(texts):
    print('QCoreApplication::translate("Melomark", %s);' % t)
PY
"$lupdate" -locations none -no-obsolete -source-language de -target-language en \
  "$root/source" "$root/app" "$work/mmktr_texts.cpp" -ts "$root/translations/melomark_en.ts"
echo "Unfinished entries: $(grep -c 'type="unfinished"' "$root/translations/melomark_en.ts" || true)"
