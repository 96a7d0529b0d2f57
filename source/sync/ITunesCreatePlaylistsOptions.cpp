/*
 * Reads and writes five switches in one settings section. Load passes true as the fallback of each
 * read, matching the defaults in the struct, so a changed default has to be changed in both
 * places. Load and Save must agree on the key of each switch.
 */
#include "sync/ITunesCreatePlaylistsOptions.h"

#include "database/DBRegistry.h"

TITunesCreatePlaylistsOptions TITunesCreatePlaylistsOptions::Load(const QString& section)
{
    TITunesCreatePlaylistsOptions o;
    o.AllowCreateFolders = TDBRegistry::ReadBool(section, QStringLiteral("AllowCreateFolders"), true);
    o.AllowRemoveFolders = TDBRegistry::ReadBool(section, QStringLiteral("AllowRemoveFolders"), true);
    o.AllowRemoveFiles = TDBRegistry::ReadBool(section, QStringLiteral("AllowRemoveFiles"), true);
    // The key lacks the "o" of Video here and in Save; changing one side alone would lose the
    // saved choice.
    o.AllowVideoFiles = TDBRegistry::ReadBool(section, QStringLiteral("AllowVideFiles"), true);
    o.RecurseSubFolders = TDBRegistry::ReadBool(section, QStringLiteral("RecurseSubFolders"), true);
    return o;
}

void TITunesCreatePlaylistsOptions::Save(const QString& section) const
{
    TDBRegistry::WriteBool(section, QStringLiteral("AllowCreateFolders"), AllowCreateFolders);
    TDBRegistry::WriteBool(section, QStringLiteral("AllowRemoveFolders"), AllowRemoveFolders);
    TDBRegistry::WriteBool(section, QStringLiteral("AllowRemoveFiles"), AllowRemoveFiles);
    TDBRegistry::WriteBool(section, QStringLiteral("AllowVideFiles"), AllowVideoFiles);
    TDBRegistry::WriteBool(section, QStringLiteral("RecurseSubFolders"), RecurseSubFolders);
}
