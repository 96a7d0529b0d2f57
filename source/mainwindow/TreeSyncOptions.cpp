/*
 * Loads and saves one flag in the settings store; a missing value reads as false, like the
 * member's own default.
 */
#include "mainwindow/TreeSyncOptions.h"

#include "core/Registry.h"

TTreeSyncOptions TTreeSyncOptions::Load()
{
    TTreeSyncOptions o;
    o.AlwaysSyncTree = RegistryReadBoolDefault(QStringLiteral("Settings"), QStringLiteral("AlwaysSyncTree"), false);
    return o;
}

void TTreeSyncOptions::Save() const
{
    RegistryWriteBoolean(QStringLiteral("Settings"), QStringLiteral("AlwaysSyncTree"), AlwaysSyncTree);
}
