/*
 * Keeps the equalizer switch as one boolean in the settings store; without a stored value it loads
 * as on.
 */
#include "mainwindow/EqualizerOptions.h"

#include "core/Registry.h"

TEqualizerOptions TEqualizerOptions::Load()
{
    TEqualizerOptions o;
    o.UseEqualizer = RegistryReadBoolDefault(QStringLiteral("Settings"), QStringLiteral("UseEqualizer"), true);
    return o;
}

void TEqualizerOptions::Save() const
{
    RegistryWriteBoolean(QStringLiteral("Settings"), QStringLiteral("UseEqualizer"), UseEqualizer);
}
