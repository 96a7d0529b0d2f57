#pragma once
// The stored choices of the online research and the barcode search: which
// catalogue an online research starts with (UseDiscogsOnlineResearch in the
// settings store, section Settings), and whether the question to import a
// release not found in the chosen folder as placeholders is skipped with its
// remembered answer (SuppressImportAlbumMetaHint and
// SuppressImportAlbumMetaHintResult in the library's settings, section
// Settings).
#include <QString>

struct TOnlineResearchOptions {
    bool UseDiscogs = false; // else MusicBrainz

    static TOnlineResearchOptions Load();
    void Save() const;
};

struct TImportAlbumMetaHintOptions {
    bool Suppress = false;
    bool Result = true; // the answer given while the question is skipped

    static TImportAlbumMetaHintOptions Load();
    void Save() const;
    // Asks again, leaving the remembered answer.
    void SaveSuppress() const;
};
