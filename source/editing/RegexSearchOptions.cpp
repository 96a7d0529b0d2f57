/*
 * Loads and saves the choices of the regex search in the library's settings; both methods must use
 * the same keys, or a saved choice is not found again.
 */
#include "editing/RegexSearchOptions.h"

#include "database/DBRegistry.h"

#include <QString>

namespace {

const QString kSection = QStringLiteral("Settings");

} // namespace

TRegexSearchOptions TRegexSearchOptions::Load()
{
    // A fresh object supplies the fallbacks, so a missing entry yields the default declared in the
    // struct.
    TRegexSearchOptions o;
    o.Field = TDBRegistry::ReadInteger(kSection, QStringLiteral("RegexSearchField"), o.Field);
    o.Replace = TDBRegistry::ReadBool(kSection, QStringLiteral("MRUReplace"), o.Replace);
    o.Global = TDBRegistry::ReadBool(kSection, QStringLiteral("RegexSearchGlobal"), o.Global);
    return o;
}

void TRegexSearchOptions::Save() const
{
    TDBRegistry::WriteInteger(kSection, QStringLiteral("RegexSearchField"), Field);
    TDBRegistry::WriteBool(kSection, QStringLiteral("MRUReplace"), Replace);
    TDBRegistry::WriteBool(kSection, QStringLiteral("RegexSearchGlobal"), Global);
}
