/*
 * Reads and writes the view settings and column layout of the result window in the registry. Load
 * starts from the defaults of a fresh object and replaces them with what is stored, while Save
 * covers only the settings that change in normal use. The one-time flags have their own small save
 * methods, and columns are stored one by one under numbered names.
 */
#include "analysis/FingerprintResultOptions.h"

#include "core/Registry.h"

namespace {

const QString kStorage = QStringLiteral("Storage\\FPResult");
const QString kSettings = QStringLiteral("Settings");

// The window stores its switches as 1 and 0 and takes any other number but 0 as on.
bool ReadSwitch(const QString& name, bool def)
{
    return RegistryReadIntegerDefault(kStorage, name, def ? 1 : 0) != 0;
}

void WriteSwitch(const QString& name, bool on)
{
    RegistryWriteInteger(kStorage, name, on ? 1 : 0);
}

// Joins prefix, tag and index without a separator: "CW", 1 and 2 give "CW12".
QString ColumnName(const char* prefix, int tag, int index)
{
    return QLatin1String(prefix) + QString::number(tag) + QString::number(index);
}

} // namespace

// The two hint flags come from the general settings, everything else from the window's own key.
TFPResultViewOptions TFPResultViewOptions::Load()
{
    TFPResultViewOptions o;
    o.ShowCellHints = RegistryReadIntegerDefault(kSettings, QStringLiteral("ShowHintFPR"), 1) != 0;
    o.ShowExpertHint = RegistryReadBoolDefault(kSettings, QStringLiteral("ShowFPExpertHint"), true);
    o.SamplerName = RegistryReadStringDefault(kStorage, QStringLiteral("SamplerName"), o.SamplerName);
    o.Splitter1H = RegistryReadIntegerDefault(kStorage, QStringLiteral("Splitter1H"), o.Splitter1H);
    o.Aggregate = ReadSwitch(QStringLiteral("Aggregate"), o.Aggregate);
    o.HideDeleted = ReadSwitch(QStringLiteral("HideDeleted"), o.HideDeleted);
    o.AlbumMode = ReadSwitch(QStringLiteral("AlbumMode"), o.AlbumMode);
    o.ShowDetails = ReadSwitch(QStringLiteral("ShowDetails"), o.ShowDetails);
    o.ShowAlbum = ReadSwitch(QStringLiteral("ShowAlbum"), o.ShowAlbum);
    // Only 1 fits the columns: the flag is a number, not a switch.
    o.AutoSize = RegistryReadIntegerDefault(kStorage, QStringLiteral("AutoSize"), 1) == 1;
    return o;
}

// The caller decides whether Aggregate is stored; without the flag the old entry stays. The hint
// flags and AutoSize are left out here.
void TFPResultViewOptions::Save(bool withAggregate) const
{
    RegistryWriteInteger(kStorage, QStringLiteral("Splitter1H"), Splitter1H);
    RegistryWriteString(kStorage, QStringLiteral("SamplerName"), SamplerName);
    if (withAggregate)
        WriteSwitch(QStringLiteral("Aggregate"), Aggregate);
    WriteSwitch(QStringLiteral("HideDeleted"), HideDeleted);
    WriteSwitch(QStringLiteral("ShowDetails"), ShowDetails);
    WriteSwitch(QStringLiteral("ShowAlbum"), ShowAlbum);
    WriteSwitch(QStringLiteral("AlbumMode"), AlbumMode);
}

// A missing entry reads as 1, so the columns are fitted until this 0 has been stored.
void TFPResultViewOptions::SaveAutoSizeDone()
{
    RegistryWriteInteger(kStorage, QStringLiteral("AutoSize"), 0);
}

void TFPResultViewOptions::SaveExpertHintDismissed()
{
    RegistryWriteBoolean(kSettings, QStringLiteral("ShowFPExpertHint"), false);
}

// Columns without entries are visible and keep their natural place: three unsaved columns get the
// positions 0, 1 and 2. A count of 0 gives an empty list.
QList<TFPResultColumn> TFPResultColumnLayout::Load(int tag, int count)
{
    QList<TFPResultColumn> columns;
    for (int i = 0; i < count; ++i) {
        TFPResultColumn c;
        c.Width = RegistryReadIntegerDefault(kStorage, ColumnName("CW", tag, i), c.Width);
        c.Visible = RegistryReadIntegerDefault(kStorage, ColumnName("V", tag, i), 1) != 0;
        c.Pos = RegistryReadIntegerDefault(kStorage, ColumnName("Pos", tag, i), i);
        columns << c;
    }
    return columns;
}

// The position is written on each call; width and visibility only on request, so that the stored
// values otherwise remain.
void TFPResultColumnLayout::Save(int tag, int index, const TFPResultColumn& column, bool withWidth, bool withVisible)
{
    if (withWidth)
        RegistryWriteInteger(kStorage, ColumnName("CW", tag, index), column.Width);
    if (withVisible)
        RegistryWriteInteger(kStorage, ColumnName("V", tag, index), column.Visible ? 1 : 0);
    RegistryWriteInteger(kStorage, ColumnName("Pos", tag, index), column.Pos);
}
