/*
 * Loads and stores the artist dialog's choices: the rename switch through TDBRegistry, each
 * column's width and position under numbered keys through the plain registry functions. Load fills
 * both lists to the length the caller asks for, so that a column's index is also its key number.
 */
#include "online/SelectMusicBrainzArtistOptions.h"

#include "core/Registry.h"
#include "database/DBRegistry.h"

namespace {

const QString kLayoutSection = QStringLiteral("Storage/SelectMBArtist");

QString WidthName(qsizetype c) { return QStringLiteral("ColWidth%1").arg(c); }
QString PosName(qsizetype c) { return QStringLiteral("Pos%1").arg(c); }

} // namespace

TSelectMusicBrainzArtistOptions TSelectMusicBrainzArtistOptions::Load(int columns)
{
    TSelectMusicBrainzArtistOptions o;
    o.RenameArtistToMB = TDBRegistry::ReadBool(QStringLiteral("Settings"), QStringLiteral("RenameArtistToMB"), o.RenameArtistToMB);
    for (int c = 0; c < columns; ++c) {
        o.Widths << RegistryReadIntegerDefault(kLayoutSection, WidthName(c), -1);
        o.Positions << RegistryReadIntegerDefault(kLayoutSection, PosName(c), c);
    }
    return o;
}

void TSelectMusicBrainzArtistOptions::SaveRenameArtist() const
{
    TDBRegistry::WriteBool(QStringLiteral("Settings"), QStringLiteral("RenameArtistToMB"), RenameArtistToMB);
}

void TSelectMusicBrainzArtistOptions::SaveColumns() const
{
    // Stops at the shorter list, so each column written has both a width and a position.
    for (qsizetype c = 0; c < Widths.size() && c < Positions.size(); ++c) {
        RegistryWriteInteger(kLayoutSection, WidthName(c), Widths[c]);
        RegistryWriteInteger(kLayoutSection, PosName(c), Positions[c]);
    }
}
