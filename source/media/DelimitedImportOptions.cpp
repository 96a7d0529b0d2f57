/*
 * Loads and saves the file page of a delimited import in the section the caller passes. Range and
 * length limits apply on reading only; Save writes the fields as they stand.
 */
#include "media/DelimitedImportOptions.h"

#include "core/Registry.h"

#include <algorithm>

TDelimitedImportFileOptions TDelimitedImportFileOptions::Load(const QString& section)
{
    TDelimitedImportFileOptions o;
    // Out-of-range values move to the nearest end: a stored 7 becomes 3, a stored -5 becomes -1.
    o.SeparatorIndex = std::clamp(RegistryReadIntegerDefault(section, QStringLiteral("SeparatorIndex"), 1), -1, 3);
    o.QuoteIndex = std::clamp(RegistryReadIntegerDefault(section, QStringLiteral("QuoteIndex"), 1), -1, 2);
    // Cuts a longer stored text to its first character; an empty one stays empty.
    o.Separator = RegistryReadStringDefault(section, QStringLiteral("Separator"), QString()).left(1);
    o.Quote = RegistryReadStringDefault(section, QStringLiteral("Quote"), QString()).left(1);
    o.Filename = RegistryReadStringDefault(section, QStringLiteral("Filename"), QString());
    o.Header = RegistryReadBoolDefault(section, QStringLiteral("Header"), true);
    o.FullImport = RegistryReadBoolDefault(section, QStringLiteral("FullImport"), true);
    return o;
}

void TDelimitedImportFileOptions::Save(const QString& section) const
{
    // The batch must exist before the first write and be finished after the last, so that the
    // values go out together.
    TRegistryWriteBatch batch;
    RegistryWriteInteger(section, QStringLiteral("SeparatorIndex"), SeparatorIndex);
    RegistryWriteInteger(section, QStringLiteral("QuoteIndex"), QuoteIndex);
    RegistryWriteString(section, QStringLiteral("Separator"), Separator);
    RegistryWriteString(section, QStringLiteral("Quote"), Quote);
    RegistryWriteString(section, QStringLiteral("Filename"), Filename);
    RegistryWriteBoolean(section, QStringLiteral("Header"), Header);
    RegistryWriteBoolean(section, QStringLiteral("FullImport"), FullImport);
    batch.Finish();
}
