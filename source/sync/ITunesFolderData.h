#pragma once
// The model of the iTunes user playlists and playlist folders: one entry per
// playlist or folder, indexed by playlist id and by iTunes path, with the
// operations that find a place by path and create missing folders and
// playlists in iTunes.
//
// The iTunes path: every name is preceded by the separator "\\" (two
// backslash characters): the playlist Classic in the folder Rock inside the
// top-level folder Music is \\Music\\Rock\\Classic; the top level is "\\"
// alone (or, where said, the empty text). Names are escaped inside a path
// ("^" -> "^^", then "\" -> "^\"), so that a backslash in a name is no
// separator. Path keys ("1*" for a folder, "0*" for a playlist, then the
// UTF-8 bytes of the upper-cased path without one trailing backslash) let a
// folder and a playlist share a path and make look-ups ignore case.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

class IiTunes;
class IITUserPlaylist;

class TItunesFolderData;
// Entries that this list does not own.
using TItunesFolderCopyList = QList<TItunesFolderData*>;

class TItunesFolderData {
public:
    // Reads name, id, special kind, smart flag, track count and parent of the
    // playlist; without one: a folder without playlist (id -1).
    explicit TItunesFolderData(std::shared_ptr<IITUserPlaylist> playlist = nullptr);

    bool IsFolder = true;
    QString Name;          // as iTunes shows it (not escaped)
    int PlaylistID = -1;
    int TrackCount = 0;
    int ParentID = -1;     // -1 at the top level
    TItunesFolderCopyList Children;
    QString Path;          // set by RebuildTree
    std::shared_ptr<IITUserPlaylist> Playlist;
    bool IsEditable = false; // a plain playlist: special kind 0 and not smart
};

// Owns its entries.
using TItunesFolderList = std::vector<std::unique_ptr<TItunesFolderData>>;

class TITunesFolderAccess {
public:
    explicit TITunesFolderAccess(std::shared_ptr<IiTunes> iTunes);
    ~TITunesFolderAccess();
    TITunesFolderAccess(const TITunesFolderAccess&) = delete;
    TITunesFolderAccess& operator=(const TITunesFolderAccess&) = delete;

    // Enters a new entry; an entry whose playlist id is known already is
    // dropped (nullptr comes back). The path key is the folder key when
    // keyAsFolder, else the playlist key.
    TItunesFolderData* AddFolder(std::unique_ptr<TItunesFolderData> entry, bool keyAsFolder);
    // Children lists, paths and the path index made anew from the parent ids.
    void RebuildTree();
    QString BuildPath(const TItunesFolderData* entry) const;
    // "Rock", "\\Rock" and "\\Rock\\" find \\Rock; "" and "\\" find nothing.
    TItunesFolderData* FindByPath(const QString& path, bool asFolder) const;
    TItunesFolderData* FindByID(int playlistId) const;
    // The folder of a path ("\\A\\B"), every missing folder created in
    // iTunes. Raises EMelomark "Parent not found", "Could not find
    // target-path(1): …" or "(2): …"; folders made before stay.
    TItunesFolderData* ForceFolderPath(const QString& path);
    // A new user playlist in the folder of the path ("\\" or "": see the
    // header); nullptr for an empty folder path. Raises "Path "…" not found"
    // and "Playlist not assigned".
    TItunesFolderData* CreatePlaylist(const QString& folderPath, const QString& name);

    static QString EscapeITunesName(const QString& name);
    static QString UnescapeITunesName(const QString& name);
    // For showing a path only (it cannot be parsed back).
    static QString ITunesPathToDisplayName(const QString& path);
    static QByteArray MakePathKey(const QString& path, bool asFolder);

    IiTunes& ITunes() const { return *m_iTunes; }
    const TItunesFolderList& Items() const { return m_items; }
    const TItunesFolderCopyList& TopLevel() const { return m_topLevel; }
    // Gives an entry a new playlist object (after the old one was replaced).
    void ReplacePlaylist(TItunesFolderData* entry, std::shared_ptr<IITUserPlaylist> playlist);

private:
    std::shared_ptr<IiTunes> m_iTunes;
    TItunesFolderList m_items;
    QHash<int, TItunesFolderData*> m_idMap;
    QHash<QByteArray, TItunesFolderData*> m_pathMap;
    TItunesFolderCopyList m_topLevel;
};
