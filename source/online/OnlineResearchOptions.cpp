/*
 * Each Load returns a fresh struct and keeps no cache, so a changed copy takes effect only once
 * its own Save has run. The research choice goes through the Registry functions and the hint pair
 * through TDBRegistry, two stores that share one section name.
 */
#include "online/OnlineResearchOptions.h"

#include "core/Registry.h"
#include "database/DBRegistry.h"

namespace {

const QString kSection = QStringLiteral("Settings");

} // namespace

TOnlineResearchOptions TOnlineResearchOptions::Load()
{
    TOnlineResearchOptions o;
    o.UseDiscogs = RegistryReadBoolDefault(kSection, QStringLiteral("UseDiscogsOnlineResearch"), false);
    return o;
}

void TOnlineResearchOptions::Save() const
{
    RegistryWriteBoolean(kSection, QStringLiteral("UseDiscogsOnlineResearch"), UseDiscogs);
}

TImportAlbumMetaHintOptions TImportAlbumMetaHintOptions::Load()
{
    TImportAlbumMetaHintOptions o;
    o.Suppress = TDBRegistry::ReadBool(kSection, QStringLiteral("SuppressImportAlbumMetaHint"), false);
    o.Result = TDBRegistry::ReadBool(kSection, QStringLiteral("SuppressImportAlbumMetaHintResult"), true);
    return o;
}

void TImportAlbumMetaHintOptions::Save() const
{
    // Writing the flag through SaveSuppress keeps its key in one place for both ways of saving.
    SaveSuppress();
    TDBRegistry::WriteBool(kSection, QStringLiteral("SuppressImportAlbumMetaHintResult"), Result);
}

void TImportAlbumMetaHintOptions::SaveSuppress() const
{
    TDBRegistry::WriteBool(kSection, QStringLiteral("SuppressImportAlbumMetaHint"), Suppress);
}
