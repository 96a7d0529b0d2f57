/*
 * Reads and writes two flags, one value each in the settings store; a missing value reads as true,
 * like the members' own defaults, so a fresh store and a fresh struct agree.
 */
#include "mainwindow/ToolbarControlsOptions.h"

#include "core/Registry.h"

TToolbarControlsOptions TToolbarControlsOptions::Load()
{
    TToolbarControlsOptions o;
    o.ShowSliderControls = RegistryReadBoolDefault(QStringLiteral("Settings"), QStringLiteral("ShowSliderControls"), true);
    o.ShowPlayerControls = RegistryReadBoolDefault(QStringLiteral("Settings"), QStringLiteral("ShowPlayerControls"), true);
    return o;
}

void TToolbarControlsOptions::Save() const
{
    RegistryWriteBoolean(QStringLiteral("Settings"), QStringLiteral("ShowSliderControls"), ShowSliderControls);
    RegistryWriteBoolean(QStringLiteral("Settings"), QStringLiteral("ShowPlayerControls"), ShowPlayerControls);
}
