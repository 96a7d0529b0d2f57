#pragma once
// The stored choices of archiving duplicates (settings store, section
// Settings\ArchiveDuplicates): a folder per artist and per album below the
// target. The files keep their names; KeepFilename records that and is not
// read back.

struct TArchiveDuplicatesOptions {
    bool FolderForArtist = false;
    bool FolderForAlbum = false;
    bool KeepFilename = true; // saved only, never loaded

    static TArchiveDuplicatesOptions Load();
    void Save() const;
};
