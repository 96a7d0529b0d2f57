/*
 * Loads and saves the folder choices for archiving duplicates as booleans in one section of the
 * settings store.
 */
#include "maintenance/ArchiveDuplicatesOptions.h"

#include "core/Registry.h"

namespace {

const QString kSection = QStringLiteral("Settings\\ArchiveDuplicates");

} // namespace

TArchiveDuplicatesOptions TArchiveDuplicatesOptions::Load()
{
    TArchiveDuplicatesOptions o;
    // The member's initial value doubles as the fallback, so a value not stored yet leaves the
    // default from the struct in place.
    o.FolderForArtist = RegistryReadBoolDefault(kSection, QStringLiteral("FolderForArtist"), o.FolderForArtist);
    o.FolderForAlbum = RegistryReadBoolDefault(kSection, QStringLiteral("FolderForAlbum"), o.FolderForAlbum);
    return o;
}

void TArchiveDuplicatesOptions::Save() const
{
    RegistryWriteBoolean(kSection, QStringLiteral("FolderForArtist"), FolderForArtist);
    RegistryWriteBoolean(kSection, QStringLiteral("FolderForAlbum"), FolderForAlbum);
    RegistryWriteBoolean(kSection, QStringLiteral("KeepFilename"), KeepFilename);
}
