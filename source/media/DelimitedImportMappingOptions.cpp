/*
 * Keeps the remembered column titles as numbered values in the library's settings, under the
 * section the caller passes.
 */
#include "media/DelimitedImportMappingOptions.h"

#include "database/DBRegistry.h"

#include <algorithm>

namespace {

// Targets count from 0, values from 1: target 0 is Last1, target 8 is Last9.
QString ValueName(int target)
{
    return QStringLiteral("Last%1").arg(target + 1);
}

} // namespace

TDelimitedImportMappingOptions TDelimitedImportMappingOptions::Load(const QString& section)
{
    TDelimitedImportMappingOptions o;
    for (int t = 0; t < kRememberedTargets; ++t)
        o.LastTitles << TDBRegistry::ReadString(section, ValueName(t), QStringLiteral("*"));
    return o;
}

void TDelimitedImportMappingOptions::Save(const QString& section) const
{
    // A list shorter than nine leaves the remaining stored values as they were.
    const int count = std::min(int(LastTitles.size()), kRememberedTargets);
    for (int t = 0; t < count; ++t)
        TDBRegistry::WriteString(section, ValueName(t), LastTitles.at(t));
}
