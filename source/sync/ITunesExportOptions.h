#pragma once
// The options of the export to iTunes: which tags are taken over, the disc
// number from the album name, the library exported, file names, what
// happens to tracks gone from the library, the playlists, the playlist backup
// folder and the comparison before the run. Kept in the settings store
// (section Settings).
#include <QString>

struct TITunesExportOptions {
    bool TagArtist = false;
    bool TagAlbum = false;
    bool TagTitle = false;
    bool Rating = false;
    bool TagGenre = false;
    bool TagNumber = false;
    bool TagComposer = false;
    bool TagCompilation = false;
    bool UseDiscNumber = false;
    QString DiscToken = QStringLiteral("disc");
    int Library = -1; // the tag id of the library exported; -1 the whole collection
    bool UpdateFilenames = true;
    // Tracks gone from the library: flagged, left alone, or deleted.
    bool DeleteFlag = false;
    bool DeleteNone = true;
    bool Delete = false;
    bool Append = true;
    bool UpdatePlaylists = true;
    bool CleanPlaylists = true;
    // Stored when an export starts; the window always starts with it off and
    // does not read it back.
    bool ExportPlaylist = false;
    QString PlaylistBackupDir; // "iTunesPlaylists/" in the data folder when none is stored
    bool Check = false;

    static TITunesExportOptions Load();
    // All values in one write of the settings store.
    void Save() const;
};
