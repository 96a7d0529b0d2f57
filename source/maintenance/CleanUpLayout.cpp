/*
 * Keeps one integer per window in the settings store; Load and Save build the same section and
 * value name, so a width saved under a window name is found again under it.
 */
#include "maintenance/CleanUpLayout.h"

#include "core/Registry.h"

namespace {

QString Section(const QString& windowName)
{
    return QStringLiteral("Storage\\") + windowName;
}

} // namespace

TCleanUpLayout TCleanUpLayout::Load(const QString& windowName, int defaultWidth)
{
    TCleanUpLayout l;
    l.RightPaneWidth = RegistryReadIntegerDefault(Section(windowName), QStringLiteral("Splitter1"), defaultWidth);
    return l;
}

void TCleanUpLayout::Save(const QString& windowName) const
{
    RegistryWriteInteger(Section(windowName), QStringLiteral("Splitter1"), RightPaneWidth);
}
