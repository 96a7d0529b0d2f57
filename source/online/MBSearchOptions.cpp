/*
 * Maps the search options to booleans in the settings store, with Load and Save sharing the key
 * names.
 */
#include "online/MBSearchOptions.h"

#include "core/Registry.h"

#include <QString>

namespace {

const QString kSection = QStringLiteral("Settings");

} // namespace

TMBSearchOptions TMBSearchOptions::Load()
{
    TMBSearchOptions o;
    // The fallback is the member's own initial value, so a default is changed in the struct alone.
    o.UseMusicBrainz = RegistryReadBoolDefault(kSection, QStringLiteral("MBSearchUseMusicBrainz"), o.UseMusicBrainz);
    o.ProcessEmptyIds = RegistryReadBoolDefault(kSection, QStringLiteral("MBProcessEmptyIds"), o.ProcessEmptyIds);
    // This key and the next must stay spelled exactly as in Save, or a stored choice is no longer
    // found.
    o.SuspendAfter = RegistryReadBoolDefault(kSection, QStringLiteral("SuspendAftertMBSearch"), o.SuspendAfter);
    o.ShutdownAfter = RegistryReadBoolDefault(kSection, QStringLiteral("ShutdownAftertMBSearch"), o.ShutdownAfter);
    return o;
}

void TMBSearchOptions::Save(bool withAfterRun) const
{
    RegistryWriteBoolean(kSection, QStringLiteral("MBSearchUseMusicBrainz"), UseMusicBrainz);
    RegistryWriteBoolean(kSection, QStringLiteral("MBProcessEmptyIds"), ProcessEmptyIds);
    // Without withAfterRun the values stored earlier stay as they are.
    if (withAfterRun) {
        RegistryWriteBoolean(kSection, QStringLiteral("SuspendAftertMBSearch"), SuspendAfter);
        RegistryWriteBoolean(kSection, QStringLiteral("ShutdownAftertMBSearch"), ShutdownAfter);
    }
}
