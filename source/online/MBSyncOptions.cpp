/*
 * Maps the two list filters to booleans in the settings store under the same key names in both
 * directions.
 */
#include "online/MBSyncOptions.h"

#include "core/Registry.h"

#include <QString>

namespace {

const QString kSection = QStringLiteral("Settings");

} // namespace

TMBSyncOptions TMBSyncOptions::Load()
{
    TMBSyncOptions o;
    // A missing key falls back to the member's initial value in the struct.
    o.OnlyPreview = RegistryReadBoolDefault(kSection, QStringLiteral("MBSyncOnlyPreview"), o.OnlyPreview);
    o.OnlyUnchecked = RegistryReadBoolDefault(kSection, QStringLiteral("MBSyncOnlyUnchecked"), o.OnlyUnchecked);
    return o;
}

void TMBSyncOptions::Save() const
{
    RegistryWriteBoolean(kSection, QStringLiteral("MBSyncOnlyPreview"), OnlyPreview);
    RegistryWriteBoolean(kSection, QStringLiteral("MBSyncOnlyUnchecked"), OnlyUnchecked);
}
