#pragma once
// TResolvePlaylist: reads a playlist and finds, for each entry, the existing
// file or the library title it most likely means, with a match state that
// says how sure the match is. The playlist repair works on its items.
//
// Match states: -1 not resolved; 0 the file exists (names from its tags);
// 1 title found under the artist (and album) once; 2 several such hits, or
// once under the artist alone after the album failed; 3 under the artist
// alone, several; 4 title alone once, or the wildcard search with album;
// 5 title alone several, or the wildcard search without album.
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TID3Access;
class TMerge;

class TResolvedPlaylistItem {
public:
    // The entry expanded against the list's folder (or the file found for it).
    QString EntryFileName;
    // The file the entry is taken to mean; empty when unresolved.
    QString ResolvedFileName;
    bool FileExists = false;
    int MatchState = 0;
    QString Artist;
    QString Album;
    QString Title;
};

class TResolvedPlaylist {
public:
    void Clear() { m_items.clear(); }
    int Count() const { return int(m_items.size()); }
    TResolvedPlaylistItem* GetItem(int index) const { return m_items.at(size_t(index)).get(); }
    TResolvedPlaylistItem* Add();

private:
    std::vector<std::unique_ptr<TResolvedPlaylistItem>> m_items;
};

class TResolvePlaylist {
public:
    TResolvePlaylist();
    ~TResolvePlaylist();
    TResolvePlaylist(const TResolvePlaylist&) = delete;
    TResolvePlaylist& operator=(const TResolvePlaylist&) = delete;

    bool Cancelled = false;
    // (entry, count) per line; (-1, -1) at the end.
    std::function<void(int position, int count)> OnProgress;
    TResolvedPlaylist Items;
    QString PlaylistFileName;
    QStringList Lines;
    QString BaseFolder;

    void Cancel() { Cancelled = true; }
    // Raises EMelomark when the list cannot be read.
    void Resolve(const QString& fileName);
    // Looks the item's title up under its artist (and album) in the library.
    static void RematchItem(TResolvedPlaylistItem& item);
    // For names in which characters were lost as "?".
    static void MatchWithWildcards(TResolvedPlaylistItem& item);

private:
    void ResolveEntry(const QString& line);

    std::unique_ptr<TID3Access> m_tags;
    std::unique_ptr<TMerge> m_merge;
};
