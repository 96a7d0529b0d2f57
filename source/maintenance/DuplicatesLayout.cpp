/*
 * Keeps the width, place and visibility of one column as three integers, each under a name built
 * from a prefix and the column index.
 */
#include "maintenance/DuplicatesLayout.h"

#include "core/Registry.h"

namespace {

const QString kSection = QStringLiteral("Storage\\DupExplorer");

// These names are the storage format: changing a prefix makes layouts already saved unreadable.
QString WidthName(int column) { return QStringLiteral("ColWidth%1").arg(column); }
QString PositionName(int column) { return QStringLiteral("Pos%1").arg(column); }
QString VisibleName(int column) { return QStringLiteral("Visible%1").arg(column); }

} // namespace

TDuplicatesColumnLayout TDuplicatesColumnLayout::Load(int column, int defaultWidth)
{
    TDuplicatesColumnLayout c;
    c.Width = RegistryReadIntegerDefault(kSection, WidthName(column), defaultWidth);
    // Any number but 0 shows the column; Save writes 1 or 0.
    c.Visible = RegistryReadIntegerDefault(kSection, VisibleName(column), 1) != 0;
    c.Position = RegistryReadIntegerDefault(kSection, PositionName(column), column);
    return c;
}

void TDuplicatesColumnLayout::Save(int column) const
{
    RegistryWriteInteger(kSection, WidthName(column), Width);
    RegistryWriteInteger(kSection, PositionName(column), Position);
    RegistryWriteInteger(kSection, VisibleName(column), Visible ? 1 : 0);
}
