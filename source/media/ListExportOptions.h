#pragma once
// The file types the list exports of the main window chose last (the
// extension without the dot; empty before the first export): titles of a
// tree node, titles of the track list, album lists and statistics reports.
// Kept in the settings store, section Settings.
#include <QString>

struct TListExportOptions {
    QString NodeExtension;      // DefaultExtExpNode
    QString ResultExtension;    // DefaultExtExpResult
    QString AlbumListExtension; // DefaultExtExpAlbumList
    QString StatsExtension;     // DefaultExtStats

    static TListExportOptions Load();
    // Each export keeps only its own choice.
    void SaveNodeExtension() const;
    void SaveResultExtension() const;
    void SaveAlbumListExtension() const;
    void SaveStatsExtension() const;
    void Save() const; // all of them
};
