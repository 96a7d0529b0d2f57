/*
 * Reads and writes one integer setting per viewer kind; loading and saving build the value name
 * through the same helper, so a saved height is found again.
 */
#include "explorer/ImageViewerOptions.h"

#include "core/Registry.h"

namespace {

QString ValueName(const QString& suffix)
{
    return QStringLiteral("IVHeight") + suffix;
}

} // namespace

TImageViewerOptions TImageViewerOptions::Load(const QString& suffix)
{
    TImageViewerOptions o;
    o.StripHeight = RegistryReadIntegerDefault(QStringLiteral("Settings"), ValueName(suffix), 150);
    return o;
}

void TImageViewerOptions::Save(const QString& suffix) const
{
    RegistryWriteInteger(QStringLiteral("Settings"), ValueName(suffix), StripHeight);
}
