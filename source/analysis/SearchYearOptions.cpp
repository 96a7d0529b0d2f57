/*
 * Loads and saves the choices through two stores: the service and suspend choices go through the
 * registry functions, UpdateAllYears through the loaded settings object and TDBRegistry.
 */
#include "analysis/SearchYearOptions.h"

#include "core/Registry.h"
#include "database/DBRegistry.h"
#include "database/Settings.h"

namespace {

const QString kSection = QStringLiteral("Settings");

} // namespace

TSearchYearOptions TSearchYearOptions::Load()
{
    TSearchYearOptions o;
    o.UseMusicBrainz = RegistryReadBoolDefault(kSection, QStringLiteral("SearchYearAtMusicBrainz"), o.UseMusicBrainz);
    const TSettings* s = GlobalSettings();
    // The loaded settings win; the store is read only while GlobalSettings() gives null.
    o.UpdateAllYears = s ? s->UpdateAllYears : TDBRegistry::ReadBool(kSection, QStringLiteral("UpdateAllYears"), o.UpdateAllYears);
    return o;
}

void TSearchYearOptions::Save() const
{
    RegistryWriteBoolean(kSection, QStringLiteral("SuspendAfterSearch"), SuspendAfterSearch);
    if (TSettings* s = GlobalSettings())
        s->UpdateAllYears = UpdateAllYears;
    // Written even when the settings object took the value, so that a Load without that object
    // finds it too.
    TDBRegistry::WriteBool(kSection, QStringLiteral("UpdateAllYears"), UpdateAllYears);
    RegistryWriteBoolean(kSection, QStringLiteral("SearchYearAtMusicBrainz"), UseMusicBrainz);
}
