/*
 * Reads the explorer's layout from the settings store and writes it back in two separate parts, so
 * saving the list leaves the stored tree width alone and the reverse.
 */
#include "explorer/ExplorerLayoutOptions.h"

#include "core/Registry.h"

namespace {

const QString kSection = QStringLiteral("Storage/Explorer");

} // namespace

TExplorerLayoutOptions TExplorerLayoutOptions::Load()
{
    // A freshly built object supplies the fallback passed with each key: with no TreeWidth stored,
    // 250 is handed in as the default.
    TExplorerLayoutOptions o;
    o.ListColumns = RegistryReadStringDefault(kSection, QStringLiteral("ListColumns"), o.ListColumns);
    o.SortColumn = RegistryReadIntegerDefault(kSection, QStringLiteral("SortColumn"), o.SortColumn);
    o.SortDirection = RegistryReadIntegerDefault(kSection, QStringLiteral("SortDirection"), o.SortDirection);
    o.TreeWidth = RegistryReadIntegerDefault(kSection, QStringLiteral("TreeWidth"), o.TreeWidth);
    return o;
}

void TExplorerLayoutOptions::SaveList() const
{
    RegistryWriteString(kSection, QStringLiteral("ListColumns"), ListColumns);
    RegistryWriteInteger(kSection, QStringLiteral("SortColumn"), SortColumn);
    RegistryWriteInteger(kSection, QStringLiteral("SortDirection"), SortDirection);
}

void TExplorerLayoutOptions::SaveTree() const
{
    RegistryWriteInteger(kSection, QStringLiteral("TreeWidth"), TreeWidth);
}
