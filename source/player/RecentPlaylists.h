#pragma once
// The playlist files the main window remembers: the files opened recently
// (newest first, one entry per file whatever its letter case) and the
// playlists titles were last added to, each with the id of its row in the
// library's metadata table. Main thread only.
#include <QString>
#include <QStringList>
#include <functional>

class TRecentPlaylists {
public:
    // Opened recently.
    QStringList External;
    // Added to recently, and the metadata ids beside them.
    QStringList Files;
    QStringList Ids;

    // At most this many are read (of at most StoredMax values) and stored.
    static constexpr int LoadedMax = 10;
    static constexpr int StoredMax = 30;
    static constexpr int RecentStoredMax = 20;
    static const QString Section;

    // Reads the stored list; files that vanished are dropped. Never raises.
    void LoadExternal();
    // Writes the first StoredMax entries.
    void SaveExternal() const;
    // Moves fileName to the top (a spelling in another letter case replaces it).
    void AddExternal(const QString& fileName);
    // Existing files only, in order (the open menus).
    QStringList ExistingExternal() const;
    // A playlist titles were added to: moved to the top of both lists.
    void AddRecent(int dataId, const QString& fileName);

    // Existence test (replaced in tests).
    std::function<bool(const QString& fileName)> Exists;

private:
    bool exists(const QString& f) const;
};

// Kind of the metadata row of a playlist made from titles: 2 when they share
// one album, 1 when they share one artist, else 3.
int PlaylistKindOf(int artistId, int albumId);
