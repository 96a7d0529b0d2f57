/*
 * Loads and stores the cover search settings in two stores that use the same section name: the
 * sources and the picture count go through TDBRegistry, the web search words and the after-run
 * switches through the plain registry functions. Load gathers everything into one object, while
 * each save method writes one group and leaves the stored values of the others alone.
 */
#include "online/SearchAlbumCoverOptions.h"

#include "core/Registry.h"
#include "database/DBRegistry.h"

namespace {

const QString kSection = QStringLiteral("Settings");

} // namespace

TSearchAlbumCoverOptions TSearchAlbumCoverOptions::Load(const QString& defaultTuneWords)
{
    TSearchAlbumCoverOptions o;
    // Each read passes the member's initial value as the default, so these defaults live in the
    // header alone and a setting never stored keeps them.
    o.SearchLastFM = TDBRegistry::ReadBool(kSection, QStringLiteral("CoverSearchLastFM"), o.SearchLastFM);
    o.SearchDiscogs = TDBRegistry::ReadBool(kSection, QStringLiteral("CoverSearchDiscogs"), o.SearchDiscogs);
    o.SearchAmazon = TDBRegistry::ReadBool(kSection, QStringLiteral("CoverSearchAmazon"), o.SearchAmazon);
    o.SearchCoverArtArchive = TDBRegistry::ReadBool(kSection, QStringLiteral("CoverSearchCoverArtArchive"), o.SearchCoverArtArchive);
    o.SearchGoogle = TDBRegistry::ReadBool(kSection, QStringLiteral("CoverSearchGoogle"), o.SearchGoogle);
    o.SearchMeta = TDBRegistry::ReadBool(kSection, QStringLiteral("CoverSearchMeta"), o.SearchMeta);
    o.SearchCount = TDBRegistry::ReadInteger(kSection, QStringLiteral("CoverSearchCount"), o.SearchCount);
    o.TuneWords = RegistryReadStringDefault(kSection, QStringLiteral("GoogleTuneWords"), defaultTuneWords);
    // The key texts must match those in the save methods letter for letter; a changed spelling on
    // one side would no longer find the stored choice.
    o.SuspendAfter = RegistryReadBoolDefault(kSection, QStringLiteral("SuspendAftertAlbumSearch"), o.SuspendAfter);
    o.ShutdownAfter = RegistryReadBoolDefault(kSection, QStringLiteral("ShutdownAftertAlbumSearch"), o.ShutdownAfter);
    return o;
}

void TSearchAlbumCoverOptions::SaveSources() const
{
    TDBRegistry::WriteBool(kSection, QStringLiteral("CoverSearchLastFM"), SearchLastFM);
    TDBRegistry::WriteBool(kSection, QStringLiteral("CoverSearchDiscogs"), SearchDiscogs);
    TDBRegistry::WriteBool(kSection, QStringLiteral("CoverSearchAmazon"), SearchAmazon);
    TDBRegistry::WriteBool(kSection, QStringLiteral("CoverSearchCoverArtArchive"), SearchCoverArtArchive);
    TDBRegistry::WriteBool(kSection, QStringLiteral("CoverSearchGoogle"), SearchGoogle);
    TDBRegistry::WriteBool(kSection, QStringLiteral("CoverSearchMeta"), SearchMeta);
    TDBRegistry::WriteInteger(kSection, QStringLiteral("CoverSearchCount"), SearchCount);
}

void TSearchAlbumCoverOptions::SaveAfterRun() const
{
    RegistryWriteBoolean(kSection, QStringLiteral("SuspendAftertAlbumSearch"), SuspendAfter);
    RegistryWriteBoolean(kSection, QStringLiteral("ShutdownAftertAlbumSearch"), ShutdownAfter);
}

void TSearchAlbumCoverOptions::SaveTuneWords() const
{
    RegistryWriteString(kSection, QStringLiteral("GoogleTuneWords"), TuneWords);
}
