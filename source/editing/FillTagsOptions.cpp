/*
 * Reads and writes three switches in the library's settings, with Load and Save using the same
 * section and key names.
 */
#include "editing/FillTagsOptions.h"

#include "database/DBRegistry.h"

namespace {

const QString kSection = QStringLiteral("Settings");

} // namespace

TFillTagsOptions TFillTagsOptions::Load()
{
    TFillTagsOptions o;
    // The struct's own value is passed as the fallback: true for a missing AdjustYear, false for a
    // missing AdjustForced.
    o.AdjustYear = TDBRegistry::ReadBool(kSection, QStringLiteral("AdjustYear"), o.AdjustYear);
    o.AdjustGenre = TDBRegistry::ReadBool(kSection, QStringLiteral("AdjustGenre"), o.AdjustGenre);
    o.AdjustForced = TDBRegistry::ReadBool(kSection, QStringLiteral("AdjustForced"), o.AdjustForced);
    return o;
}

void TFillTagsOptions::Save() const
{
    TDBRegistry::WriteBool(kSection, QStringLiteral("AdjustYear"), AdjustYear);
    TDBRegistry::WriteBool(kSection, QStringLiteral("AdjustGenre"), AdjustGenre);
    TDBRegistry::WriteBool(kSection, QStringLiteral("AdjustForced"), AdjustForced);
}
