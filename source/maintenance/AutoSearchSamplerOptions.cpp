/*
 * Loads and saves the limits of the compilation search as integers in the settings store.
 */
#include "maintenance/AutoSearchSamplerOptions.h"

#include "core/Registry.h"

namespace {

const QString kSection = QStringLiteral("Settings\\SamplerDetection");

} // namespace

TAutoSearchSamplerOptions TAutoSearchSamplerOptions::Load()
{
    TAutoSearchSamplerOptions o;
    // Each default comes from the freshly built struct, so an absent AlbumCount yields 5. Values
    // are taken as stored, without a range check.
    o.AlbumCount = RegistryReadIntegerDefault(kSection, QStringLiteral("AlbumCount"), o.AlbumCount);
    o.MaxTrackCount = RegistryReadIntegerDefault(kSection, QStringLiteral("MaxTrackCount"), o.MaxTrackCount);
    o.MinLength = RegistryReadIntegerDefault(kSection, QStringLiteral("MinLength"), o.MinLength);
    return o;
}

void TAutoSearchSamplerOptions::Save() const
{
    RegistryWriteInteger(kSection, QStringLiteral("AlbumCount"), AlbumCount);
    RegistryWriteInteger(kSection, QStringLiteral("MaxTrackCount"), MaxTrackCount);
    RegistryWriteInteger(kSection, QStringLiteral("MinLength"), MinLength);
    // Goes to the general section, not to kSection, and has no counterpart in Load().
    RegistryWriteBoolean(QStringLiteral("Settings"), QStringLiteral("SuspendAfterSearchSampler"), SuspendAfterSearch);
}
