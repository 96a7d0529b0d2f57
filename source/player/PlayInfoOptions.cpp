/*
 * Stores the column settings as one integer per value, named by a prefix and the column index, so
 * column 2 uses ColWidth2, Pos2 and Visible2. Load and Save build these names with the same
 * helpers, which keeps the two in step.
 */
#include "player/PlayInfoOptions.h"

#include "core/Registry.h"

namespace {

const QString kStorage = QStringLiteral("Storage\\PlayInfoForm\\");

QString WidthName(qsizetype n) { return QStringLiteral("ColWidth%1").arg(n); }
QString PosName(qsizetype n) { return QStringLiteral("Pos%1").arg(n); }
QString VisibleName(qsizetype n) { return QStringLiteral("Visible%1").arg(n); }

} // namespace

TPlayInfoColumns TPlayInfoColumns::Load(int count)
{
    TPlayInfoColumns c;
    c.Stored = RegistryReadIntegerDefault(kStorage, WidthName(0), -1) != -1;
    for (int n = 0; n < count; ++n) {
        TPlayInfoColumn col;
        // col.Width still holds the struct's initial 80 here, so a missing value leaves that width
        // in place.
        col.Width = RegistryReadIntegerDefault(kStorage, WidthName(n), col.Width);
        col.Visible = RegistryReadIntegerDefault(kStorage, VisibleName(n), 1) != 0;
        col.Pos = RegistryReadIntegerDefault(kStorage, PosName(n), n);
        c.Columns << col;
    }
    return c;
}

void TPlayInfoColumns::Save() const
{
    for (qsizetype n = 0; n < Columns.size(); ++n) {
        RegistryWriteInteger(kStorage, WidthName(n), Columns[n].Width);
        RegistryWriteInteger(kStorage, PosName(n), Columns[n].Pos);
        RegistryWriteInteger(kStorage, VisibleName(n), Columns[n].Visible ? 1 : 0);
    }
}
