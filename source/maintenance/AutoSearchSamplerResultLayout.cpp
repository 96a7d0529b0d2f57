/*
 * Keeps the result list's column widths in the settings store, one integer per column index.
 */
#include "maintenance/AutoSearchSamplerResultLayout.h"

#include "core/Registry.h"

namespace {

const QString kSection = QStringLiteral("Storage\\AutoSearchSamplerResultForm");

QString ValueName(int column)
{
    return QStringLiteral("ColWidth%1").arg(column);
}

} // namespace

TAutoSearchSamplerResultLayout TAutoSearchSamplerResultLayout::Load(int columns)
{
    TAutoSearchSamplerResultLayout l;
    // The result has exactly one entry per column, with -1 filling the gaps: three columns read
    // ColWidth0 to ColWidth2.
    for (int i = 0; i < columns; ++i)
        l.ColumnWidths << RegistryReadIntegerDefault(kSection, ValueName(i), -1);
    return l;
}

void TAutoSearchSamplerResultLayout::Save() const
{
    for (int i = 0; i < ColumnWidths.size(); ++i)
        RegistryWriteInteger(kSection, ValueName(i), ColumnWidths.at(i));
}
