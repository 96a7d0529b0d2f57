#pragma once
// The iTunes automation interface as the iTunes exchange uses it: the
// application, its library playlist and source, playlist and track
// collections, user playlists, file tracks and the status of an added file.
//
// There is no iTunes on this system. The one implementation is a simulated
// iTunes over a library file of its own (ITunesSimulated.h), chosen by the
// setting ITunesSimulatedLibrary; CreateITunesApp hands it out. Every call may
// raise EMelomark, as a failing automation call would; the callers handle it.
//
// Collections count from 1 and are live views: an item is fetched anew each
// time. A track taken from a playlist's collection belongs to that playlist:
// its Delete removes the entry; a track of the library playlist deletes the
// track itself (and every entry of it).
#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

// Track kinds.
enum : int { ITTrackKindUnknown = 0, ITTrackKindFile = 1, ITTrackKindCD = 2, ITTrackKindURL = 3 };
// Playlist kinds.
enum : int { ITPlaylistKindUnknown = 0, ITPlaylistKindLibrary = 1, ITPlaylistKindUser = 2 };
// Special kinds of user playlists (ITUserPlaylistSpecialKind).
enum : int {
    ITUserPlaylistSpecialKindNone = 0,
    ITUserPlaylistSpecialKindPurchases = 1,
    ITUserPlaylistSpecialKindPartyShuffle = 2,
    ITUserPlaylistSpecialKindPodcasts = 3,
    ITUserPlaylistSpecialKindFolder = 4,
    ITUserPlaylistSpecialKindVideos = 5,
    ITUserPlaylistSpecialKindMusic = 6,
    ITUserPlaylistSpecialKindMovies = 7,
    ITUserPlaylistSpecialKindTVShows = 8,
    ITUserPlaylistSpecialKindAudiobooks = 9,
    ITUserPlaylistSpecialKindRingtones = 10,
    ITUserPlaylistSpecialKindPurchasedVideos = 11,
};

class IITTrack;
class IITPlaylist;

// Anything that has a persistent id (tracks and playlists).
class IITObject {
public:
    virtual ~IITObject() = default;
};

class IITTrackCollection {
public:
    virtual ~IITTrackCollection() = default;
    virtual int Count() = 0;
    // Raises for an index outside 1..Count.
    virtual std::shared_ptr<IITTrack> Item(int index) = 0;
    // Null when no track has that id.
    virtual std::shared_ptr<IITTrack> ItemByPersistentID(quint32 high, quint32 low) = 0;
};

class IITTrack : public IITObject {
public:
    virtual int Kind() = 0;
    virtual QString Name() = 0;
    virtual void SetName(const QString& v) = 0;
    virtual QString Artist() = 0;
    virtual void SetArtist(const QString& v) = 0;
    virtual QString Album() = 0;
    virtual void SetAlbum(const QString& v) = 0;
    virtual QString AlbumArtist() = 0;
    virtual void SetAlbumArtist(const QString& v) = 0;
    virtual QString Genre() = 0;
    virtual void SetGenre(const QString& v) = 0;
    virtual QString Composer() = 0;
    virtual void SetComposer(const QString& v) = 0;
    // 0 to 100.
    virtual int Rating() = 0;
    virtual void SetRating(int v) = 0;
    virtual int TrackNumber() = 0;
    virtual void SetTrackNumber(int v) = 0;
    virtual int DiscNumber() = 0;
    virtual void SetDiscNumber(int v) = 0;
    virtual int DiscCount() = 0;
    virtual void SetDiscCount(int v) = 0;
    virtual bool Compilation() = 0;
    virtual void SetCompilation(bool v) = 0;
    virtual int PlayedCount() = 0;
    virtual void Delete() = 0;
};

// A track with a file (queried from a track with AsFileTrack).
class IITFileOrCDTrack : public IITTrack {
public:
    // A path (the caller adds or strips the long-path prefix).
    virtual QString Location() = 0;
    virtual void SetLocation(const QString& path) = 0;
    virtual bool Podcast() = 0;
    // 0: no video.
    virtual int VideoKind() = 0;
    virtual QString Category() = 0;
    virtual void SetCategory(const QString& v) = 0;
};

// What adding a file reports.
class IITOperationStatus {
public:
    virtual ~IITOperationStatus() = default;
    virtual bool InProgress() = 0;
    // The added track first; null or empty when nothing was added.
    virtual std::shared_ptr<IITTrackCollection> Tracks() = 0;
};

class IITPlaylist : public IITObject {
public:
    virtual QString Name() = 0;
    // Stable while the object lives.
    virtual int PlaylistID() = 0;
    virtual int Kind() = 0;
    // Null for a playlist without tracks (a folder may have none).
    virtual std::shared_ptr<IITTrackCollection> Tracks() = 0;
    virtual void Delete() = 0;
};

class IITUserPlaylist : public IITPlaylist {
public:
    virtual int SpecialKind() = 0;
    virtual bool Smart() = 0;
    // Null at the top level.
    virtual std::shared_ptr<IITUserPlaylist> Parent() = 0;
    virtual std::shared_ptr<IITPlaylist> CreatePlaylist(const QString& name) = 0;
    virtual std::shared_ptr<IITPlaylist> CreateFolder(const QString& name) = 0;
    virtual std::shared_ptr<IITOperationStatus> AddFile(const QString& path) = 0;
};

class IITLibraryPlaylist : public IITPlaylist {
public:
    virtual std::shared_ptr<IITOperationStatus> AddFile(const QString& path) = 0;
};

class IITPlaylistCollection {
public:
    virtual ~IITPlaylistCollection() = default;
    virtual int Count() = 0;
    virtual std::shared_ptr<IITPlaylist> Item(int index) = 0;
};

class IITSource : public IITObject {
public:
    virtual std::shared_ptr<IITPlaylistCollection> Playlists() = 0;
};

class IiTunes {
public:
    virtual ~IiTunes() = default;
    virtual std::shared_ptr<IITLibraryPlaylist> LibraryPlaylist() = 0;
    virtual std::shared_ptr<IITSource> LibrarySource() = 0;
    // Path of the library XML file.
    virtual QString LibraryXMLPath() = 0;
    virtual void SetForceToForegroundOnDialog(bool v) = 0;
    // New playlists and folders at the top level.
    virtual std::shared_ptr<IITPlaylist> CreatePlaylist(const QString& name) = 0;
    virtual std::shared_ptr<IITPlaylist> CreateFolder(const QString& name) = 0;
    virtual quint32 ITObjectPersistentIDHigh(IITObject& object) = 0;
    virtual quint32 ITObjectPersistentIDLow(IITObject& object) = 0;
    // Makes the changes so far lasting (iTunes keeps its library itself; the
    // simulated one writes its file). Raises when they cannot be kept.
    virtual void Flush() = 0;
};

// The file-track view of a track; null when it is none.
std::shared_ptr<IITFileOrCDTrack> AsFileTrack(const std::shared_ptr<IITTrack>& track);
// The user-playlist view of a playlist; raises EMelomark when it is none.
std::shared_ptr<IITUserPlaylist> AsUserPlaylist(const std::shared_ptr<IITPlaylist>& playlist);

// The iTunes application: the simulated iTunes over the library file named
// by the setting ITunesSimulatedLibrary (section Settings). Raises EMelomark
// when none is configured or it cannot be opened. The setting ITunesHost has
// no meaning here (there is no remote activation) and is only logged.
std::shared_ptr<IiTunes> CreateITunesApp();
// Replaces what CreateITunesApp hands out (an empty function restores it).
void SetITunesAppFactory(std::function<std::shared_ptr<IiTunes>()> factory);
