/*
 * Loads and saves the one choice of TRecalcMd5Options as a boolean setting that defaults to false.
 */
#include "analysis/RecalcMd5Options.h"

#include "core/Registry.h"

TRecalcMd5Options TRecalcMd5Options::Load()
{
    TRecalcMd5Options o;
    o.SuspendAfter = RegistryReadBoolDefault(QStringLiteral("Settings"), QStringLiteral("SuspendAfterCalcMd5"), false);
    return o;
}

void TRecalcMd5Options::Save() const
{
    RegistryWriteBoolean(QStringLiteral("Settings"), QStringLiteral("SuspendAfterCalcMd5"), SuspendAfter);
}
