#include "media/CDBurnEditorLayout.h"

#include "core/Registry.h"

namespace {

const QString kSection = QStringLiteral("Settings\\CD");

QString ValueName(int column)
{
    return QStringLiteral("Col%1").arg(column);
}

} // namespace

TCDBurnEditorLayout TCDBurnEditorLayout::Load(const QList<int>& defaultWidths)
{
    TCDBurnEditorLayout l;
    for (int c = 0; c < defaultWidths.size(); ++c)
        l.ColumnWidths << RegistryReadIntegerDefault(kSection, ValueName(c), defaultWidths.at(c));
    return l;
}

void TCDBurnEditorLayout::Save() const
{
    for (int c = 0; c < ColumnWidths.size(); ++c)
        RegistryWriteInteger(kSection, ValueName(c), ColumnWidths.at(c));
}
