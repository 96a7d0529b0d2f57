/*
 * Keeps ForceAnalyze between runs: Load passes the default of a fresh struct as the fallback, so a
 * choice that was never stored comes back as false.
 */
#include "analysis/SearchMusicErrorsOptions.h"

#include "core/Registry.h"

namespace {

const QString kSection = QStringLiteral("Settings");

} // namespace

TSearchMusicErrorsOptions TSearchMusicErrorsOptions::Load()
{
    TSearchMusicErrorsOptions o;
    o.ForceAnalyze = RegistryReadBoolDefault(kSection, QStringLiteral("ForceAnalyze"), o.ForceAnalyze);
    return o;
}

void TSearchMusicErrorsOptions::Save() const
{
    RegistryWriteBoolean(kSection, QStringLiteral("ForceAnalyze"), ForceAnalyze);
    RegistryWriteBoolean(kSection, QStringLiteral("SuspendAfterSearchError"), SuspendAfterSearch);
}
