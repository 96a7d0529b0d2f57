#pragma once
// The options of backing up iTunes playlists into files: keep the playlist
// folders as folders, and write UTF-8 (UTF-16 otherwise). Kept in the
// library's settings (section Settings\ITPlaylistExport).

struct TITunesImportPlaylistOptions {
    bool KeepFolderStructure = true;
    bool UTF8 = true;

    static TITunesImportPlaylistOptions Load();
    void Save() const;
};
