#!/usr/bin/env bash
# Refreshes the English catalog from the German source texts of the code
# (tr() and QCoreApplication::translate calls). Existing translations stay;
# new texts appear as unfinished entries to translate. Run after adding
# user-visible texts; the build compiles the catalog beside the programs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
lupdate=$(command -v lupdate6 || true)
[ -n "$lupdate" ] || lupdate=/usr/lib/qt6/bin/lupdate
"$lupdate" -locations none -no-obsolete -source-language de -target-language en \
  "$root/source" "$root/app" -ts "$root/translations/melomark_en.ts"
echo "Unfinished entries: $(grep -c 'type="unfinished"' "$root/translations/melomark_en.ts" || true)"
