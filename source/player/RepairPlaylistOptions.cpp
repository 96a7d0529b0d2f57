/*
 * Loads and stores the repair window's column layout: one width and one visual position per
 * column, plus the auto-fit switch, which lives in a section of its own.
 */
#include "player/RepairPlaylistOptions.h"

#include "core/Registry.h"

namespace {

const QString kLayoutSection = QStringLiteral("Storage\\RepairPlaylistForm\\");
const QString kSettings = QStringLiteral("Settings");
const QString kAutoFit = QStringLiteral("AutoFitColsReplayPlaylist");

// The number is the column id, so Width[7] is stored as ColWidth7 and belongs to NewFileName.
QString WidthName(size_t i) { return QStringLiteral("ColWidth%1").arg(i); }
QString PosName(size_t i) { return QStringLiteral("Pos%1").arg(i); }

} // namespace

TRepairPlaylistColumns::TRepairPlaylistColumns()
{
    Width.fill(-1);
    for (size_t i = 0; i < Pos.size(); ++i)
        Pos[i] = int(i);
}

TRepairPlaylistColumns TRepairPlaylistColumns::Load()
{
    // The constructor supplies the defaults: a value not yet stored leaves width -1 and the
    // column's own index.
    TRepairPlaylistColumns c;
    c.AutoFit = RegistryReadBoolDefault(kSettings, kAutoFit, c.AutoFit);
    for (size_t i = 0; i < c.Width.size(); ++i) {
        c.Width[i] = RegistryReadIntegerDefault(kLayoutSection, WidthName(i), c.Width[i]);
        c.Pos[i] = RegistryReadIntegerDefault(kLayoutSection, PosName(i), c.Pos[i]);
    }
    return c;
}

void TRepairPlaylistColumns::Save() const
{
    for (size_t i = 0; i < Width.size(); ++i) {
        RegistryWriteInteger(kLayoutSection, WidthName(i), Width[i]);
        RegistryWriteInteger(kLayoutSection, PosName(i), Pos[i]);
    }
    RegistryWriteBoolean(kSettings, kAutoFit, AutoFit);
}
