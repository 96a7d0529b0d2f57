#pragma once
// Typed notices of changes to the library, for whatever shows it (main
// window, explorer, player windows, tool windows). Library code emits them
// where rows change; receivers connect with the default connection type, so
// a notice emitted on a worker thread is delivered on the receiver's thread.
//
// An empty id list means "some rows of this kind changed; ids unknown".
#include <QList>
#include <QObject>
#include <QtGlobal>

#include <functional>

class QTimer;

using TLibraryIds = QList<qint64>;

// The ids of a list of row ids, without repeats, in their first order;
// negative ids ("none") are left out.
TLibraryIds ToLibraryIds(const QList<int>& ids);

// A name that changed in the library, for the name indexes (the type-ahead):
// a rename may also move the row into another one (its new id), a title or
// an album to another artist or album. Ids a notice does not concern are -1.
struct TLibraryRename {
    QString OldName, NewName;
    int OldId = -1, NewId = -1;
    int OldArtistId = -1, NewArtistId = -1;
    int OldAlbumId = -1, NewAlbumId = -1;
};

// The named rows a removal concerns: an artist goes with its albums and
// titles, an album with its titles.
enum class TNamedRow : int { Artist = 0, Album = 1, Title = 2 };

class TLibraryEvents : public QObject {
    Q_OBJECT
public:
    // The process-wide instance (created on first use, lives until exit).
    static TLibraryEvents& Instance();

    // Convenience emitters, callable from any thread.
    void NotifyTitles(const TLibraryIds& ids = {}) { emit TitlesChanged(ids); }
    void NotifyAlbums(const TLibraryIds& ids = {}) { emit AlbumsChanged(ids); }
    void NotifyArtists(const TLibraryIds& ids = {}) { emit ArtistsChanged(ids); }
    void NotifyFolders(const TLibraryIds& ids = {}) { emit FoldersChanged(ids); }
    void NotifyTags(const TLibraryIds& ids = {}) { emit TagsChanged(ids); }
    void NotifyPending(bool pending) { emit PendingChanges(pending); }
    void NotifyCommitted(const TLibraryIds& trackIds = {}) { emit PreviewsCommitted(trackIds); }
    void NotifyRolledBack() { emit PreviewsRolledBack(); }
    void NotifyFirstUnsavedChange() { emit FirstUnsavedChange(); }
    // Emitted after the row was written, on the thread that wrote it.
    void NotifyArtistRenamed(const TLibraryRename& r) { emit ArtistRenamed(r); }
    void NotifyAlbumRenamed(const TLibraryRename& r) { emit AlbumRenamed(r); }
    void NotifyTitleRenamed(const TLibraryRename& r) { emit TitleRenamed(r); }
    void NotifyNamedRowRemoved(TNamedRow kind, int id) { emit NamedRowRemoved(kind, id); }

    // A preview change (one that a commit or a rollback decides): the rows'
    // notice, then PendingChanges(true).
    void PreviewTitles(const TLibraryIds& ids = {}) { NotifyTitles(ids); NotifyPending(true); }
    void PreviewAlbums(const TLibraryIds& ids = {}) { NotifyAlbums(ids); NotifyPending(true); }
    void PreviewArtists(const TLibraryIds& ids = {}) { NotifyArtists(ids); NotifyPending(true); }
    void PreviewFolders(const TLibraryIds& ids = {}) { NotifyFolders(ids); NotifyPending(true); }
    void PreviewTags(const TLibraryIds& ids = {}) { NotifyTags(ids); NotifyPending(true); }
    // Titles gained or lost tags (or libraries): both kinds of rows changed.
    void PreviewTagAssignments(const TLibraryIds& trackIds, const TLibraryIds& tagIds)
    {
        NotifyTags(tagIds);
        NotifyTitles(trackIds);
        NotifyPending(true);
    }

signals:
    void TitlesChanged(const TLibraryIds& ids);
    void AlbumsChanged(const TLibraryIds& ids);
    void ArtistsChanged(const TLibraryIds& ids);
    void FoldersChanged(const TLibraryIds& ids);
    // User tags or libraries (tag ids).
    void TagsChanged(const TLibraryIds& ids);
    // Whether uncommitted previews or edits exist now (commit and rollback
    // become possible or not).
    void PendingChanges(bool pending);
    // Previews were written to the files (the committed title ids).
    void PreviewsCommitted(const TLibraryIds& trackIds);
    // The open edit was rolled back: every uncommitted change is gone.
    void PreviewsRolledBack();
    // A run of the merge engine made its first unsaved change (titles went
    // in, or into the trash folder): the status bar shows its recycle-bin
    // indicator.
    void FirstUnsavedChange();
    // Names that changed or left the library (a removal as a preview too):
    // what name indexes follow, beside the rows' notices above.
    void ArtistRenamed(const TLibraryRename& rename);
    void AlbumRenamed(const TLibraryRename& rename);
    void TitleRenamed(const TLibraryRename& rename);
    void NamedRowRemoved(TNamedRow kind, int id);

private:
    TLibraryEvents() = default;
};

inline TLibraryEvents& LibraryEvents() { return TLibraryEvents::Instance(); }

// The kinds of rows a view shows, for FollowLibrary.
enum TLibraryKind : unsigned {
    lkTitles = 1,
    lkAlbums = 2,
    lkArtists = 4,
    lkFolders = 8,
    lkTags = 16,
    // A commit or a rollback: every row may look different afterwards.
    lkPreviewsDecided = 32,
    lkRows = lkTitles | lkAlbums | lkArtists | lkFolders | lkTags | lkPreviewsDecided,
};

// For a view that shows library rows: calls changed on receiver's thread
// once after a burst of notices of the kinds given, for as long as receiver
// lives. Answers the zero timer that gathers the burst (owned by receiver;
// stopping it drops what it gathered).
QTimer* FollowLibrary(QObject* receiver, unsigned kinds, std::function<void()> changed);
