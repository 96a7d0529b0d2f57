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
# lupdate does not see through small wrappers such as MmkTr("…") (context
# "Melomark"), a file's own translator (const TTranslator Tr("TMainForm"))
# or a function that calls QCoreApplication::translate with a fixed context:
# spell each of their calls out as the call it stands for (adjacent literals
# included).
python3 - "$root" >"$work/wrapped_texts.cpp" <<'PY'
import pathlib, re, sys
literals = r'((?:\s*"(?:[^"\\]|\\.)*")+)'
wrapper = re.compile(r'QString\s+(\w+)\s*\(\s*const\s+char\s*\*\s*(\w+)\s*\)\s*\{\s*'
                     r'return\s+QCoreApplication::translate\(\s*"([^"]+)"\s*,\s*\2\s*\)\s*;')
translator = re.compile(r'TTranslator\s+(\w+)\s*\(\s*"([^"]+)"\s*\)')
calls = set()
for folder in ("source", "app"):
    for f in sorted(pathlib.Path(sys.argv[1], folder).rglob("*")):
        if f.suffix not in (".cpp", ".h"):
            continue
        text = f.read_text(encoding="utf-8", errors="replace")
        wrappers = {"MmkTr": "Melomark"}
        wrappers.update({m.group(1): m.group(3) for m in wrapper.finditer(text)})
        wrappers.update({m.group(1): m.group(2) for m in translator.finditer(text)})
        code = translator.sub('', text)
        for name, context in wrappers.items():
            for m in re.finditer(r'(?<![\w:.>])' + name + r'\(' + literals + r'\s*\)', code):
                calls.add('QCoreApplication::translate("%s", %s);' % (context, m.group(1).strip()))
for c in sorted(calls):
    print(c)
PY
"$lupdate" -locations none -no-obsolete -source-language de -target-language en \
  "$root/source" "$root/app" "$work/wrapped_texts.cpp" -ts "$root/translations/melomark_en.ts"
echo "Unfinished entries: $(grep -c 'type="unfinished"' "$root/translations/melomark_en.ts" || true)"
