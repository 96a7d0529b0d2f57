/*
 * Keeps the four remembered extensions as string values in one section of the settings store. Load
 * and the matching Save method must spell a value's name alike, or a choice is written under one
 * name and looked up under another.
 */
#include "media/ListExportOptions.h"

#include "core/Registry.h"

namespace {

const QString kSection = QStringLiteral("Settings");

} // namespace

TListExportOptions TListExportOptions::Load()
{
    TListExportOptions o;
    // The last argument is the default, so a choice that was never stored leaves its field empty.
    o.NodeExtension = RegistryReadStringDefault(kSection, QStringLiteral("DefaultExtExpNode"), QString());
    o.ResultExtension = RegistryReadStringDefault(kSection, QStringLiteral("DefaultExtExpResult"), QString());
    o.AlbumListExtension = RegistryReadStringDefault(kSection, QStringLiteral("DefaultExtExpAlbumList"), QString());
    o.StatsExtension = RegistryReadStringDefault(kSection, QStringLiteral("DefaultExtStats"), QString());
    return o;
}

void TListExportOptions::SaveNodeExtension() const
{
    RegistryWriteString(kSection, QStringLiteral("DefaultExtExpNode"), NodeExtension);
}

void TListExportOptions::SaveResultExtension() const
{
    RegistryWriteString(kSection, QStringLiteral("DefaultExtExpResult"), ResultExtension);
}

void TListExportOptions::SaveAlbumListExtension() const
{
    RegistryWriteString(kSection, QStringLiteral("DefaultExtExpAlbumList"), AlbumListExtension);
}

void TListExportOptions::SaveStatsExtension() const
{
    RegistryWriteString(kSection, QStringLiteral("DefaultExtStats"), StatsExtension);
}

// Writes all four fields, so a value stored by someone else since Load is overwritten by this
// copy.
void TListExportOptions::Save() const
{
    SaveNodeExtension();
    SaveResultExtension();
    SaveAlbumListExtension();
    SaveStatsExtension();
}
