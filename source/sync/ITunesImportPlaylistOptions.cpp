/*
 * Loads and saves the two playlist backup options as booleans in one settings section. Load hands
 * over each member's default with its read, and Save must keep to the same key names or a stored
 * choice would not be found again.
 */
#include "sync/ITunesImportPlaylistOptions.h"

#include "database/DBRegistry.h"

#include <QString>

namespace {

const QString kSection = QStringLiteral("Settings\\ITPlaylistExport");

} // namespace

TITunesImportPlaylistOptions TITunesImportPlaylistOptions::Load()
{
    TITunesImportPlaylistOptions o;
    o.KeepFolderStructure = TDBRegistry::ReadBool(kSection, QStringLiteral("KeepFolderStructure"), o.KeepFolderStructure);
    o.UTF8 = TDBRegistry::ReadBool(kSection, QStringLiteral("UTF8"), o.UTF8);
    return o;
}

void TITunesImportPlaylistOptions::Save() const
{
    TDBRegistry::WriteBool(kSection, QStringLiteral("KeepFolderStructure"), KeepFolderStructure);
    TDBRegistry::WriteBool(kSection, QStringLiteral("UTF8"), UTF8);
}
