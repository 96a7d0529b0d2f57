/*
 * Moves the export options between a plain struct and the settings store. Load builds a new struct
 * and gives each missing value its default; Save writes the struct back under the same keys,
 * grouped in one batch. The two share nothing but the section and the key names, so a key must be
 * spelled alike in both.
 */
#include "sync/ITunesExportOptions.h"

#include "core/AppFolders.h"
#include "core/Registry.h"

namespace {

const QString kSection = QStringLiteral("Settings");

bool ReadBool(const char* name, bool def) { return RegistryReadBoolDefault(kSection, QLatin1String(name), def); }

void WriteBool(const char* name, bool value) { RegistryWriteBoolean(kSection, QLatin1String(name), value); }

} // namespace

// The defaults here repeat the member initialisers of the struct and have to change with them.
// With an empty store the result leaves missing tracks alone (DeleteNone true) and exports the
// whole collection (Library -1).
TITunesExportOptions TITunesExportOptions::Load()
{
    TITunesExportOptions o;
    o.TagArtist = ReadBool("iTunesTagArtist", false);
    o.TagAlbum = ReadBool("iTunesTagAlbum", false);
    o.TagTitle = ReadBool("iTunesTagTitle", false);
    o.Rating = ReadBool("iTunesRating", false);
    o.TagGenre = ReadBool("iTunesTagGenre", false);
    o.TagNumber = ReadBool("iTunesTagNumber", false);
    o.TagComposer = ReadBool("iTunesTagComposer", false);
    o.TagCompilation = ReadBool("iTunesTagCompilation", false);
    o.UseDiscNumber = ReadBool("UseDiscNumber", false);
    o.DiscToken = RegistryReadStringDefault(kSection, QStringLiteral("UseDiscToken"), QStringLiteral("disc"));
    o.Library = RegistryReadIntegerDefault(kSection, QStringLiteral("iTunesExpLib"), -1);
    // The key keeps this spelling in Save as well; changed on one side only, a stored false would
    // be lost and true come back.
    o.UpdateFilenames = ReadBool("iTunesFilernames", true);
    o.DeleteFlag = ReadBool("iTunesDeleteFlag", false);
    o.DeleteNone = ReadBool("iTunesDeleteNone", true);
    o.Delete = ReadBool("iTunesDelete", false);
    o.Append = ReadBool("iTunesAppend", true);
    o.UpdatePlaylists = ReadBool("iTunesUpdatePlaylists", true);
    o.CleanPlaylists = ReadBool("iTunesCleanPlaylists", true);
    // The default is joined without adding a separator, so GetApplicationDataFolder has to end in
    // one.
    o.PlaylistBackupDir = RegistryReadStringDefault(kSection, QStringLiteral("iTunesPlaylistBackupDir"),
                                                    GetApplicationDataFolder() + QStringLiteral("iTunesPlaylists/"));
    o.Check = ReadBool("iTunesCheck", false);
    return o;
}

void TITunesExportOptions::Save() const
{
    // Must exist before the first write, and Finish must follow the last; a new option belongs
    // between the two.
    TRegistryWriteBatch batch;
    WriteBool("iTunesTagArtist", TagArtist);
    WriteBool("iTunesTagAlbum", TagAlbum);
    WriteBool("iTunesTagTitle", TagTitle);
    WriteBool("iTunesRating", Rating);
    WriteBool("iTunesTagGenre", TagGenre);
    WriteBool("iTunesTagNumber", TagNumber);
    WriteBool("iTunesTagComposer", TagComposer);
    WriteBool("iTunesTagCompilation", TagCompilation);
    WriteBool("UseDiscNumber", UseDiscNumber);
    RegistryWriteString(kSection, QStringLiteral("UseDiscToken"), DiscToken);
    RegistryWriteInteger(kSection, QStringLiteral("iTunesExpLib"), Library);
    WriteBool("iTunesFilernames", UpdateFilenames);
    WriteBool("iTunesDeleteFlag", DeleteFlag);
    WriteBool("iTunesDeleteNone", DeleteNone);
    WriteBool("iTunesDelete", Delete);
    WriteBool("iTunesAppend", Append);
    WriteBool("iTunesUpdatePlaylists", UpdatePlaylists);
    WriteBool("iTunesCleanPlaylists", CleanPlaylists);
    WriteBool("iTunesExportPlaylist", ExportPlaylist);
    RegistryWriteString(kSection, QStringLiteral("iTunesPlaylistBackupDir"), PlaylistBackupDir);
    WriteBool("iTunesCheck", Check);
    batch.Finish();
}
