/*
 * Answers the iTunes automation interfaces from a library XML file, without a running iTunes.
 * OpenSimulatedITunes loads the file into one TSimLibrary, and the objects handed out share it and
 * hold little more than an ID, which they look up again when used; an object whose track or
 * playlist was deleted therefore raises. Changes go into the document in memory and set Dirty. The
 * order of playlist entries lives in vectors and is written into the document by Flush, which runs
 * on request and when the last object releases the library.
 */
#include "sync/ITunesSimulated.h"

#include "core/Errors.h"
#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/TextUtils.h"
#include "sync/ITunesIdentity.h"
#include "sync/ITunesTrackTags.h"
#include "sync/PlistDocument.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <vector>

namespace {

const char* const kSender = "TSimulatedITunes";

QString K(const char* key) { return QString::fromLatin1(key); }

// Everything the handles of one opened library share.
struct TSimLibrary {
    // Items holds track IDs in playing order and is what counts while the library is open; the
    // "Playlist Items" in the document are outdated until Flush. Deleted playlists stay in memory
    // with the flag set, so references and running loops over Playlists remain valid.
    struct Playlist {
        TPlistNode Node = -1;
        int ID = 0;
        quint64 Pid = 0;
        bool Master = false;
        bool Deleted = false;
        std::vector<int> Items;
    };

    QString FileName;
    TPlistDocument Doc;
    TPlistNode TracksDict = -1;
    TPlistNode PlaylistsArray = -1;
    // Without it Flush writes nothing. Load does not set it, even where it adds missing parts, so
    // merely opening a library leaves the file alone.
    bool Dirty = false;

    QHash<int, TPlistNode> TrackNode;
    // The library's own order of track IDs. Item and Count of the library playlist read it
    // directly, and the master playlist's Items are copied from it.
    std::vector<int> LibraryOrder;
    QHash<quint64, int> TrackByPid;
    // Upper case makes the lookup ignore case, so AddFile recognises a file given in another
    // spelling.
    QHash<QString, int> TrackByLocation; // upper-case path
    // The counters are start values; Load lifts them above the highest number found in the file.
    int NextTrackID = 1000;
    quint64 NextPid = 0x00C0FFEE00000001ull;

    // Load guarantees the master playlist at the front, and Flush and TSimLibraryPlaylist rely on
    // it.
    std::vector<std::unique_ptr<Playlist>> Playlists; // [0] the library
    // Plain pointers to objects owned by Playlists. They survive growth of that vector, because it
    // moves the owners and not the playlists.
    QHash<int, Playlist*> PlaylistByID;
    int NextPlaylistID = 100000;

    std::unique_ptr<TTrackTagReader> Tags;

    // Saves what was not flushed. An exception leaving a destructor would end the program, so a
    // failure is only logged.
    ~TSimLibrary()
    {
        try {
            Flush();
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("Cannot save the simulated iTunes library \"%1\"").arg(FileName), &e);
        }
    }

    void Load();
    void Flush();
    quint64 NewPid()
    {
        return NextPid++;
    }

    // Turns an ID into its node at the moment of use. The objects keep IDs because a node is gone
    // once its track is deleted; this is where such an object raises.
    TPlistNode Track(int id) const
    {
        const TPlistNode n = TrackNode.value(id, -1);
        if (n < 0)
            throw EMelomark(QStringLiteral("The track %1 no longer exists").arg(id));
        return n;
    }
    // The same check for playlists. PlaylistByID still knows deleted ones, hence the test of the
    // flag.
    Playlist& List(int id) const
    {
        Playlist* p = PlaylistByID.value(id, nullptr);
        if (!p || p->Deleted)
            throw EMelomark(QStringLiteral("The playlist %1 no longer exists").arg(id));
        return *p;
    }
    QString TrackLocationPath(TPlistNode t) const
    {
        const QString url = Doc.StringOf(t, K("Location"));
        return url.isEmpty() ? QString() : ITunesLocationToPath(url);
    }
    // An empty text is stored by leaving the key out, so the file holds no empty entries.
    void SetText(TPlistNode dict, const char* key, const QString& v)
    {
        if (v.isEmpty())
            Doc.RemoveKey(dict, K(key));
        else
            Doc.SetString(dict, K(key), v);
        Dirty = true;
    }
    // 0 is stored as a missing key, which number() reads back as 0. Setting a rating of 0
    // therefore removes "Rating".
    void SetNumber(TPlistNode dict, const char* key, int v)
    {
        if (v == 0)
            Doc.RemoveKey(dict, K(key));
        else
            Doc.SetInteger(dict, K(key), v);
        Dirty = true;
    }
    void SetFlag(TPlistNode dict, const char* key, bool v)
    {
        if (v)
            Doc.SetBool(dict, K(key), true);
        else
            Doc.RemoveKey(dict, K(key));
        Dirty = true;
    }
    // Enters a track into the three lookups, reading persistent id and location from its node,
    // which must be filled before. If two tracks share an id or a path, the later one replaces the
    // earlier in that lookup.
    void IndexTrack(int id, TPlistNode t)
    {
        TrackNode.insert(id, t);
        const QString pid = Doc.StringOf(t, K("Persistent ID"));
        if (!pid.isEmpty())
            TrackByPid.insert(PersistentIDValue(pid), id);
        try {
            const QString path = TrackLocationPath(t);
            if (!path.isEmpty())
                TrackByLocation.insert(path.toUpper(), id);
        } catch (const EMelomark&) {
            // A location that is no file URL names no file to find.
            LogCaught(LOG_DEBUG);
        }
    }
    void DeleteTrack(int id);
    int AddFile(const QString& path);
    Playlist& NewPlaylist(const QString& name, quint64 parentPid, bool folder);
    void DeletePlaylist(int id);
};

// Reads or creates the library and builds the lookups: tracks first, because playlist entries are
// checked against them. If it raises, Dirty is still false, so the destructor does not write over
// the file.
void TSimLibrary::Load()
{
    QString error;
    if (QFileInfo::exists(FileName)) {
        if (!QFileInfo(FileName).isFile())
            throw EMelomark(QStringLiteral("The iTunes library \"%1\" is no file").arg(FileName));
        if (!Doc.Load(FileName, error))
            throw EMelomark(QStringLiteral("The iTunes library \"%1\" cannot be read: %2").arg(FileName, error));
        // iTunes does not start on a library it cannot write.
        const QFile::Permissions perms = QFile::permissions(FileName);
        if (!(perms & QFileDevice::WriteOwner) || !QFileInfo(FileName).isWritable())
            throw EMelomark(QStringLiteral("The iTunes library \"%1\" is read-only").arg(FileName));
    } else {
        // A missing file is no error. The empty document gets its header here; the track and
        // playlist sections are added below, as for a file that lacks them. The file itself
        // appears with the first flushed change.
        Doc.InitEmpty();
        const TPlistNode top = Doc.FirstChild(Doc.Root());
        Doc.SetInteger(top, K("Major Version"), 1);
        Doc.SetInteger(top, K("Minor Version"), 1);
        Doc.SetString(top, K("Application Version"), K("12.13.0.9"));
        Doc.SetString(top, K("Music Folder"), MakeITunesLocationURL(QFileInfo(FileName).absolutePath() + QLatin1Char('/')));
    }
    const TPlistNode top = Doc.FirstChild(Doc.Root());
    if (top < 0 || Doc.Kind(top) != TPlistDocument::pkDict)
        throw EMelomark(QStringLiteral("The iTunes library \"%1\" holds no dict").arg(FileName));
    TracksDict = Doc.ValueOf(top, K("Tracks"));
    if (TracksDict < 0) {
        // A dict is a flat row of nodes in which a key is followed by its value, so the two must
        // be appended together and in this order.
        Doc.Append(top, TPlistDocument::pkKey, K("Tracks"));
        TracksDict = Doc.Append(top, TPlistDocument::pkDict);
    }
    PlaylistsArray = Doc.ValueOf(top, K("Playlists"));
    if (PlaylistsArray < 0) {
        Doc.Append(top, TPlistDocument::pkKey, K("Playlists"));
        PlaylistsArray = Doc.Append(top, TPlistDocument::pkArray);
    }
    if (Doc.Kind(TracksDict) != TPlistDocument::pkDict || Doc.Kind(PlaylistsArray) != TPlistDocument::pkArray)
        throw EMelomark(QStringLiteral("The iTunes library \"%1\" is no library file").arg(FileName));

    quint64 maxPid = 0;
    // Walks pairs of key and dict. For a good pair k is set to the value, and the loop's step
    // leads to the next key; for a broken one k stays, so the walk moves by a single node and can
    // find the next pair.
    for (TPlistNode k = Doc.FirstChild(TracksDict); k >= 0; k = Doc.Next(k)) {
        const TPlistNode t = Doc.Next(k);
        if (Doc.Kind(k) != TPlistDocument::pkKey || t < 0 || Doc.Kind(t) != TPlistDocument::pkDict)
            continue;
        k = t;
        // If the dict has no "Track ID", the number in the key before it is used: a key 1234 gives
        // 1234. A key that is no number gives 0, and the track is skipped.
        const int id = int(Doc.IntegerOf(t, K("Track ID"), Doc.Text(Doc.Prev(t)).toInt()));
        // Of two tracks with the same ID the first counts. A skipped one stays in the document but
        // cannot be reached through the objects.
        if (id <= 0 || TrackNode.contains(id))
            continue;
        IndexTrack(id, t);
        LibraryOrder.push_back(id);
        NextTrackID = std::max(NextTrackID, id + 1);
        maxPid = std::max(maxPid, PersistentIDValue(Doc.StringOf(t, K("Persistent ID"))));
    }
    for (TPlistNode p = Doc.FirstChild(PlaylistsArray); p >= 0; p = Doc.Next(p)) {
        if (Doc.Kind(p) != TPlistDocument::pkDict)
            continue;
        auto pl = std::make_unique<Playlist>();
        pl->Node = p;
        pl->ID = int(Doc.IntegerOf(p, K("Playlist ID"), 0));
        pl->Pid = PersistentIDValue(Doc.StringOf(p, K("Playlist Persistent ID")));
        pl->Master = Doc.BoolOf(p, K("Master"));
        // A missing or repeated ID is replaced by a free one, since PlaylistByID needs them
        // unique. The counter is above the IDs read so far; a later playlist with the same number
        // is replaced in turn.
        if (pl->ID <= 0 || PlaylistByID.contains(pl->ID))
            pl->ID = NextPlaylistID++;
        const TPlistNode items = Doc.ValueOf(p, K("Playlist Items"));
        if (items >= 0)
            for (TPlistNode i = Doc.FirstChild(items); i >= 0; i = Doc.Next(i)) {
                const int id = int(Doc.IntegerOf(i, K("Track ID"), 0));
                // Entries for unknown tracks are left out, so that Items holds nothing Track()
                // would raise on. The next Flush writes the playlist without them.
                if (TrackNode.contains(id))
                    pl->Items.push_back(id);
            }
        NextPlaylistID = std::max(NextPlaylistID, pl->ID + 1);
        maxPid = std::max(maxPid, pl->Pid);
        // Must come before the moves below, after which pl is empty. The playlist itself stays
        // where it is, so the pointer remains good.
        PlaylistByID.insert(pl->ID, pl.get());
        // The first master playlist goes to the front. A further one is added like an ordinary
        // playlist and does not displace it.
        if (pl->Master && (Playlists.empty() || !Playlists.front()->Master))
            Playlists.insert(Playlists.begin(), std::move(pl));
        else
            Playlists.push_back(std::move(pl));
    }
    // Has to happen before the first NewPid below, or the new master could get an id the file
    // already uses.
    NextPid = std::max(NextPid, maxPid + 1);
    if (Playlists.empty() || !Playlists.front()->Master) {
        // Every library has its master playlist: the whole library.
        auto master = std::make_unique<Playlist>();
        master->Node = Doc.Append(PlaylistsArray, TPlistDocument::pkDict);
        master->ID = NextPlaylistID++;
        master->Pid = NewPid();
        master->Master = true;
        Doc.SetString(master->Node, K("Name"), K("Library"));
        Doc.SetBool(master->Node, K("Master"), true);
        Doc.SetInteger(master->Node, K("Playlist ID"), master->ID);
        Doc.SetString(master->Node, K("Playlist Persistent ID"), FormatPersistentID(master->Pid));
        Doc.SetBool(master->Node, K("Visible"), false);
        Doc.SetBool(master->Node, K("All Items"), true);
        PlaylistByID.insert(master->ID, master.get());
        Playlists.insert(Playlists.begin(), std::move(master));
    }
    // The master playlist lists the whole library in the library's order.
    Playlists.front()->Items = LibraryOrder;
}

// Rebuilds the entries of the living playlists in the document from Items and saves the file. Does
// nothing if no change was made.
void TSimLibrary::Flush()
{
    if (!Dirty)
        return;
    // AddFile extends LibraryOrder but not the master playlist, so its list is brought up to date
    // before it is written.
    Playlists.front()->Items = LibraryOrder;
    for (const auto& pl : Playlists) {
        if (pl->Deleted)
            continue;
        Doc.RemoveKey(pl->Node, K("Playlist Items"));
        // The old entries are removed first in either case. An empty folder then gets no entry
        // list, while an empty ordinary playlist gets an empty one.
        if (pl->Items.empty() && Doc.BoolOf(pl->Node, K("Folder")))
            continue;
        Doc.Append(pl->Node, TPlistDocument::pkKey, K("Playlist Items"));
        const TPlistNode items = Doc.Append(pl->Node, TPlistDocument::pkArray);
        for (const int id : pl->Items) {
            const TPlistNode item = Doc.Append(items, TPlistDocument::pkDict);
            Doc.SetInteger(item, K("Track ID"), id);
        }
    }
    Doc.Save(FileName);
    // Cleared after the save, so if that raises, the changes still count as unsaved and a later
    // Flush tries again.
    Dirty = false;
}

// Removes a track from the library, the lookups and the playlists. Unknown IDs raise at the first
// line, before anything is changed.
void TSimLibrary::DeleteTrack(int id)
{
    const TPlistNode t = Track(id);
    // The key in front and the persistent id must be read while the node still exists; without
    // removing the key too, the dict would lose its order of key and value.
    const TPlistNode key = Doc.Prev(t);
    TrackByPid.remove(PersistentIDValue(Doc.StringOf(t, K("Persistent ID"))));
    // Searched by ID and not by path, so it also works for a location that cannot be turned into a
    // path. erase answers the next position, so the iterator is advanced only in the other case.
    for (auto it = TrackByLocation.begin(); it != TrackByLocation.end();) {
        if (it.value() == id)
            it = TrackByLocation.erase(it);
        else
            ++it;
    }
    Doc.Remove(t);
    if (key >= 0 && Doc.Kind(key) == TPlistDocument::pkKey)
        Doc.Remove(key);
    TrackNode.remove(id);
    LibraryOrder.erase(std::remove(LibraryOrder.begin(), LibraryOrder.end(), id), LibraryOrder.end());
    // Takes out repeated entries of the track as well.
    for (const auto& pl : Playlists)
        pl->Items.erase(std::remove(pl->Items.begin(), pl->Items.end(), id), pl->Items.end());
    Dirty = true;
}

// Adds a file to the library and answers its track ID. A file already known gives its existing ID,
// a file that is neither audio nor video gives 0, which callers report as an empty track list, and
// a missing file raises.
int TSimLibrary::AddFile(const QString& pathIn)
{
    const QString path = RemoveLongPathPrefix(pathIn);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        throw EMelomark(QStringLiteral("The file \"%1\" does not exist").arg(path));
    const int known = TrackByLocation.value(path.toUpper(), 0);
    if (known > 0)
        return known;
    if (!IsAudioFile(path) && !IsVideoFile(path))
        return 0;
    if (!Tags)
        Tags = std::make_unique<TTrackTagReader>();
    TTrackTags tags;
    // The tags are read before an ID is taken and the document is touched, so a reader that raises
    // leaves no half-made track behind.
    Tags->Read(path, tags);
    const int id = NextTrackID++;
    Doc.Append(TracksDict, TPlistDocument::pkKey, QString::number(id));
    const TPlistNode t = Doc.Append(TracksDict, TPlistDocument::pkDict);
    Doc.SetInteger(t, K("Track ID"), id);
    // Without a title tag the file name serves, up to its last dot: "Intro.live.mp3" becomes
    // "Intro.live".
    SetText(t, "Name", tags.Title.isEmpty() ? QFileInfo(path).completeBaseName() : tags.Title);
    SetText(t, "Artist", tags.Artist);
    SetText(t, "Album Artist", tags.AlbumArtist);
    SetText(t, "Album", tags.Album);
    SetText(t, "Genre", tags.Genre);
    SetText(t, "Composer", tags.Composer);
    SetNumber(t, "Disc Number", tags.DiscNumber);
    SetNumber(t, "Disc Count", tags.DiscCount);
    SetNumber(t, "Track Number", tags.TrackNumber);
    SetFlag(t, "Compilation", tags.Compilation);
    Doc.SetString(t, K("Persistent ID"), FormatPersistentID(NewPid()));
    Doc.SetString(t, K("Track Type"), K("File"));
    // A file type that counts as both audio and video is treated as audio.
    if (IsVideoFile(path) && !IsAudioFile(path))
        Doc.SetBool(t, K("Has Video"), true);
    Doc.SetString(t, K("Location"), MakeITunesLocationURL(path));
    // After the persistent id and location are set, because IndexTrack reads both from the node.
    IndexTrack(id, t);
    LibraryOrder.push_back(id);
    Dirty = true;
    return id;
}

// Appends a playlist or folder; parentPid 0 puts it on the top level. Names are not compared with
// existing ones, so a second playlist of the same name is a new one.
TSimLibrary::Playlist& TSimLibrary::NewPlaylist(const QString& name, quint64 parentPid, bool folder)
{
    auto pl = std::make_unique<Playlist>();
    pl->Node = Doc.Append(PlaylistsArray, TPlistDocument::pkDict);
    pl->ID = NextPlaylistID++;
    pl->Pid = NewPid();
    Doc.SetString(pl->Node, K("Name"), name);
    Doc.SetInteger(pl->Node, K("Playlist ID"), pl->ID);
    Doc.SetString(pl->Node, K("Playlist Persistent ID"), FormatPersistentID(pl->Pid));
    if (parentPid != 0)
        Doc.SetString(pl->Node, K("Parent Persistent ID"), FormatPersistentID(parentPid));
    if (folder)
        Doc.SetBool(pl->Node, K("Folder"), true);
    Doc.SetBool(pl->Node, K("All Items"), true);
    // Taken before pl is moved away. The object stays in place, so the reference is still good
    // when it is returned.
    Playlist& result = *pl;
    PlaylistByID.insert(pl->ID, pl.get());
    Playlists.push_back(std::move(pl));
    Dirty = true;
    return result;
}

// Deletes a playlist, for a folder its contents first, found by their parent's persistent id. The
// tracks stay in the library.
void TSimLibrary::DeletePlaylist(int id)
{
    Playlist& pl = List(id);
    if (pl.Master)
        throw EMelomark(QStringLiteral("The library playlist cannot be deleted"));
    // A folder goes with everything in it, as in iTunes.
    const QString pid = FormatPersistentID(pl.Pid);
    // The recursion runs inside this loop, which works because Playlists keeps its size; a
    // playlist deleted by an inner call is recognised by its flag.
    for (const auto& other : Playlists)
        if (!other->Deleted && Doc.StringOf(other->Node, K("Parent Persistent ID")) == pid)
            DeletePlaylist(other->ID);
    Doc.Remove(pl.Node);
    pl.Deleted = true;
    Dirty = true;
}

using TLib = std::shared_ptr<TSimLibrary>;

// What every simulated object answers for its persistent id.
class ISimObject {
public:
    virtual ~ISimObject() = default;
    virtual quint64 Pid() = 0;
};

// ---- tracks ---------------------------------------------------------------------

// The common part of the two track kinds. playlistId 0: a track of the library
// playlist; else the entry entryIndex (from 0) of that playlist.
template <class Base>
class TSimTrackBase : public Base, public ISimObject {
public:
    TSimTrackBase(TLib lib, int id, int playlistId, int entryIndex)
        : L(std::move(lib)), ID(id), PlaylistID(playlistId), Entry(entryIndex) {}

    quint64 Pid() override { return PersistentIDValue(L->Doc.StringOf(node(), K("Persistent ID"))); }
    // A track without a type counts as a file. MakeTrack applies the same rule, so the kind and
    // the class of the object agree.
    int Kind() override
    {
        const QString type = L->Doc.StringOf(node(), K("Track Type"));
        if (type.isEmpty())
            return ITTrackKindFile;
        return type.compare(QLatin1String("File"), Qt::CaseInsensitive) == 0 ? ITTrackKindFile : ITTrackKindURL;
    }
    // Texts and numbers are read from and written to the shared document directly, so two objects
    // for the same track see each other's changes.
    QString Name() override { return text("Name"); }
    void SetName(const QString& v) override { L->SetText(node(), "Name", v); }
    QString Artist() override { return text("Artist"); }
    void SetArtist(const QString& v) override { L->SetText(node(), "Artist", v); }
    QString Album() override { return text("Album"); }
    void SetAlbum(const QString& v) override { L->SetText(node(), "Album", v); }
    QString AlbumArtist() override { return text("Album Artist"); }
    void SetAlbumArtist(const QString& v) override { L->SetText(node(), "Album Artist", v); }
    QString Genre() override { return text("Genre"); }
    void SetGenre(const QString& v) override { L->SetText(node(), "Genre", v); }
    QString Composer() override { return text("Composer"); }
    void SetComposer(const QString& v) override { L->SetText(node(), "Composer", v); }
    int Rating() override { return number("Rating"); }
    void SetRating(int v) override
    {
        // Checked before writing, so a refused value leaves the old rating.
        if (v < 0 || v > 100)
            throw EMelomark(QStringLiteral("Rating %1 is outside 0 to 100").arg(v));
        L->SetNumber(node(), "Rating", v);
    }
    int TrackNumber() override { return number("Track Number"); }
    void SetTrackNumber(int v) override { L->SetNumber(node(), "Track Number", v); }
    int DiscNumber() override { return number("Disc Number"); }
    void SetDiscNumber(int v) override { L->SetNumber(node(), "Disc Number", v); }
    int DiscCount() override { return number("Disc Count"); }
    void SetDiscCount(int v) override { L->SetNumber(node(), "Disc Count", v); }
    bool Compilation() override { return L->Doc.BoolOf(node(), K("Compilation")); }
    void SetCompilation(bool v) override { L->SetFlag(node(), "Compilation", v); }
    int PlayedCount() override { return number("Play Count"); }
    // What is deleted depends on where the object came from. From the library or the master
    // playlist the track goes entirely, from another playlist just this entry. The call of node()
    // raises if the track is already gone.
    void Delete() override
    {
        node();
        if (PlaylistID == 0) {
            L->DeleteTrack(ID);
            return;
        }
        TSimLibrary::Playlist& pl = L->List(PlaylistID);
        if (pl.Master) {
            L->DeleteTrack(ID);
            return;
        }
        auto& items = pl.Items;
        // Entry may be outdated, since earlier deletions move the entries. In 5, 7, 5 an object
        // for the last 5 has Entry 2 and removes exactly that one. If the first 5 was deleted
        // before, position 2 no longer exists, and the search finds the 5 at position 1.
        if (Entry >= 0 && Entry < int(items.size()) && items[size_t(Entry)] == ID) {
            items.erase(items.begin() + Entry);
        } else {
            auto it = std::find(items.begin(), items.end(), ID);
            if (it == items.end())
                throw EMelomark(QStringLiteral("The track is no longer in the playlist"));
            items.erase(it);
        }
        L->Dirty = true;
    }

protected:
    TPlistNode node() const { return L->Track(ID); }
    QString text(const char* key) const { return L->Doc.StringOf(node(), K(key)); }
    int number(const char* key) const { return int(L->Doc.IntegerOf(node(), K(key), 0)); }

    TLib L;
    int ID;
    int PlaylistID;
    int Entry;
};

class TSimURLTrack : public TSimTrackBase<IITTrack> {
public:
    using TSimTrackBase::TSimTrackBase;
};

class TSimFileTrack : public TSimTrackBase<IITFileOrCDTrack> {
public:
    using TSimTrackBase::TSimTrackBase;
    QString Location() override { return L->TrackLocationPath(node()); }
    // Changes the file and keeps TrackByLocation in step, so that AddFile knows the track by its
    // new path and no longer by the old one.
    void SetLocation(const QString& pathIn) override
    {
        const QString path = RemoveLongPathPrefix(pathIn);
        const TPlistNode t = node();
        const QString old = L->TrackLocationPath(t).toUpper();
        // The old path may meanwhile belong to another track, whose lookup entry must stay.
        if (L->TrackByLocation.value(old, 0) == ID)
            L->TrackByLocation.remove(old);
        if (path.isEmpty()) {
            L->SetText(t, "Location", QString());
            return;
        }
        L->SetText(t, "Location", MakeITunesLocationURL(path));
        L->TrackByLocation.insert(path.toUpper(), ID);
    }
    bool Podcast() override { return L->Doc.BoolOf(node(), K("Podcast")); }
    // Answers 1 for whichever of the video flags is set and does not tell the kinds apart.
    // UpdatePlaylist tests for a value other than 0.
    int VideoKind() override
    {
        const TPlistNode t = node();
        return L->Doc.BoolOf(t, K("Has Video")) || L->Doc.BoolOf(t, K("Movie")) || L->Doc.BoolOf(t, K("TV Show"))
                || L->Doc.BoolOf(t, K("Music Video"))
            ? 1
            : 0;
    }
    QString Category() override { return text("Category"); }
    void SetCategory(const QString& v) override { L->SetText(node(), "Category", v); }
};

// Chooses the class by track type. Only the file class offers IITFileOrCDTrack, so a cast to it
// fails for streams, and callers can tell them by that. An unknown ID raises.
std::shared_ptr<IITTrack> MakeTrack(const TLib& lib, int id, int playlistId, int entry)
{
    const TPlistNode t = lib->Track(id);
    const QString type = lib->Doc.StringOf(t, K("Track Type"));
    if (type.isEmpty() || type.compare(QLatin1String("File"), Qt::CaseInsensitive) == 0)
        return std::make_shared<TSimFileTrack>(lib, id, playlistId, entry);
    return std::make_shared<TSimURLTrack>(lib, id, playlistId, entry);
}

// The tracks of a playlist (0: the library), live.
class TSimTrackCollection : public IITTrackCollection {
public:
    TSimTrackCollection(TLib lib, int playlistId) : L(std::move(lib)), PlaylistID(playlistId) {}
    int Count() override { return int(items().size()); }
    // Indexes start at 1, the vector and Entry at 0: Item(3) reads position 2. The position is
    // given to the track so that Delete hits this very entry. After a deletion the following
    // indexes move down by one.
    std::shared_ptr<IITTrack> Item(int index) override
    {
        const auto& v = items();
        if (index < 1 || index > int(v.size()))
            throw EMelomark(QStringLiteral("Track index %1 is outside 1 to %2").arg(index).arg(v.size()));
        return MakeTrack(L, v[size_t(index - 1)], PlaylistID, index - 1);
    }
    std::shared_ptr<IITTrack> ItemByPersistentID(quint32 high, quint32 low) override
    {
        // Joins the halves: 0x00C0FFEE and 0x00000001 give 0x00C0FFEE00000001. high is widened
        // before the shift, as a 32-bit value cannot be shifted by 32. An unknown id gives 0.
        const int id = L->TrackByPid.value((quint64(high) << 32) | low, 0);
        if (id <= 0)
            return nullptr;
        const auto& v = items();
        // A track that exists but is not in this playlist gives null. If it is in there more than
        // once, the first entry is meant.
        const auto it = std::find(v.begin(), v.end(), id);
        if (it == v.end())
            return nullptr;
        return MakeTrack(L, id, PlaylistID, int(it - v.begin()));
    }

private:
    const std::vector<int>& items() const
    {
        // Playlist 0 reads the library's order; for others List raises once the playlist is
        // deleted, so the collection stops answering with it.
        return PlaylistID == 0 ? L->LibraryOrder : L->List(PlaylistID).Items;
    }
    TLib L;
    int PlaylistID;
};

// A fixed list of tracks (what an added file reports).
class TSimTrackList : public IITTrackCollection {
public:
    TSimTrackList(TLib lib, QList<int> ids) : L(std::move(lib)), IDs(std::move(ids)) {}
    int Count() override { return int(IDs.size()); }
    std::shared_ptr<IITTrack> Item(int index) override
    {
        if (index < 1 || index > IDs.size())
            throw EMelomark(QStringLiteral("Track index %1 is outside 1 to %2").arg(index).arg(IDs.size()));
        // Playlist 0 and entry -1 make these library tracks, even if the file was added to a user
        // playlist. Delete on one removes the track from the library, not an entry.
        return MakeTrack(L, IDs.at(index - 1), 0, -1);
    }
    std::shared_ptr<IITTrack> ItemByPersistentID(quint32 high, quint32 low) override
    {
        const int id = L->TrackByPid.value((quint64(high) << 32) | low, 0);
        // An unknown id gives 0, which is not among IDs because AddFile's results are listed only
        // when above 0.
        return IDs.contains(id) ? MakeTrack(L, id, 0, -1) : nullptr;
    }

private:
    TLib L;
    QList<int> IDs;
};

class TSimStatus : public IITOperationStatus {
public:
    TSimStatus(TLib lib, QList<int> ids) : m_tracks(std::make_shared<TSimTrackList>(std::move(lib), std::move(ids))) {}
    // The file is already added when the status is made, so a caller that waits for it ends at
    // once. An empty track list tells that the file was not accepted.
    bool InProgress() override { return false; }
    std::shared_ptr<IITTrackCollection> Tracks() override { return m_tracks; }

private:
    std::shared_ptr<TSimTrackList> m_tracks;
};

// ---- playlists ------------------------------------------------------------------

class TSimUserPlaylist : public IITUserPlaylist, public ISimObject {
public:
    TSimUserPlaylist(TLib lib, int id) : L(std::move(lib)), ID(id) {}
    quint64 Pid() override { return L->List(ID).Pid; }
    QString Name() override { return L->Doc.StringOf(L->List(ID).Node, K("Name")); }
    int PlaylistID() override
    {
        // The result is not needed; the call raises if the playlist was deleted in the meantime.
        L->List(ID);
        return ID;
    }
    int Kind() override { return ITPlaylistKindUser; }
    std::shared_ptr<IITTrackCollection> Tracks() override
    {
        L->List(ID);
        return std::make_shared<TSimTrackCollection>(L, ID);
    }
    void Delete() override { L->DeletePlaylist(ID); }
    int SpecialKind() override
    {
        const TPlistNode n = L->List(ID).Node;
        // The folder flag goes before a stored special kind, because create() and AddFile decide
        // by this answer.
        if (L->Doc.BoolOf(n, K("Folder")))
            return ITUserPlaylistSpecialKindFolder;
        return int(L->Doc.IntegerOf(n, K("Special Kind"), ITUserPlaylistSpecialKindNone));
    }
    bool Smart() override
    {
        const TPlistNode n = L->List(ID).Node;
        // The presence of either key makes the playlist smart, whatever its value is.
        return L->Doc.FindKey(n, K("Smart Info")) >= 0 || L->Doc.FindKey(n, K("Smart Criteria")) >= 0;
    }
    // Null means the top level, and also a parent id that belongs to no living playlist. The
    // master playlist is not accepted as a parent.
    std::shared_ptr<IITUserPlaylist> Parent() override
    {
        const QString parent = L->Doc.StringOf(L->List(ID).Node, K("Parent Persistent ID"));
        if (parent.isEmpty())
            return nullptr;
        const quint64 pid = PersistentIDValue(parent);
        for (const auto& pl : L->Playlists)
            if (!pl->Deleted && !pl->Master && pl->Pid == pid)
                return std::make_shared<TSimUserPlaylist>(L, pl->ID);
        return nullptr;
    }
    std::shared_ptr<IITPlaylist> CreatePlaylist(const QString& name) override { return create(name, false); }
    std::shared_ptr<IITPlaylist> CreateFolder(const QString& name) override { return create(name, true); }
    std::shared_ptr<IITOperationStatus> AddFile(const QString& path) override
    {
        TSimLibrary::Playlist& pl = L->List(ID);
        // Tested before the library is touched, so a refused call does not leave the file's track
        // behind in the library.
        if (SpecialKind() != ITUserPlaylistSpecialKindNone || Smart())
            throw EMelomark(QStringLiteral("Files cannot be added to the playlist \"%1\"").arg(Name()));
        const int id = L->AddFile(path);
        if (id <= 0)
            return std::make_shared<TSimStatus>(L, QList<int>());
        // A known file gets its existing track but a new entry, so adding the same file twice
        // gives two entries.
        pl.Items.push_back(id);
        L->Dirty = true;
        return std::make_shared<TSimStatus>(L, QList<int>{id});
    }

private:
    // The new playlist gets this folder's persistent id as its parent. pl stays good while
    // NewPlaylist extends the vector, as the playlist does not move.
    std::shared_ptr<IITPlaylist> create(const QString& name, bool folder)
    {
        TSimLibrary::Playlist& pl = L->List(ID);
        if (SpecialKind() != ITUserPlaylistSpecialKindFolder)
            throw EMelomark(QStringLiteral("The playlist \"%1\" is no folder").arg(Name()));
        return std::make_shared<TSimUserPlaylist>(L, L->NewPlaylist(name, pl.Pid, folder).ID);
    }
    TLib L;
    int ID;
};

// The library playlist as an object. It needs no ID, because it is found at the front of
// Playlists, and its tracks come from LibraryOrder.
class TSimLibraryPlaylist : public IITLibraryPlaylist, public ISimObject {
public:
    explicit TSimLibraryPlaylist(TLib lib) : L(std::move(lib)) {}
    quint64 Pid() override { return L->Playlists.front()->Pid; }
    QString Name() override { return L->Doc.StringOf(L->Playlists.front()->Node, K("Name")); }
    int PlaylistID() override { return L->Playlists.front()->ID; }
    int Kind() override { return ITPlaylistKindLibrary; }
    std::shared_ptr<IITTrackCollection> Tracks() override { return std::make_shared<TSimTrackCollection>(L, 0); }
    void Delete() override { throw EMelomark(QStringLiteral("The library playlist cannot be deleted")); }
    std::shared_ptr<IITOperationStatus> AddFile(const QString& path) override
    {
        const int id = L->AddFile(path);
        return std::make_shared<TSimStatus>(L, id > 0 ? QList<int>{id} : QList<int>());
    }

private:
    TLib L;
};

class TSimPlaylistCollection : public IITPlaylistCollection {
public:
    explicit TSimPlaylistCollection(TLib lib) : L(std::move(lib)) {}
    int Count() override { return int(live().size()); }
    std::shared_ptr<IITPlaylist> Item(int index) override
    {
        const QList<int> ids = live();
        if (index < 1 || index > ids.size())
            throw EMelomark(QStringLiteral("Playlist index %1 is outside 1 to %2").arg(index).arg(ids.size()));
        // Index 1 is the library playlist: it stands at the front and DeletePlaylist refuses it.
        // The others close up after a deletion, so a caller that deletes should count down.
        if (index == 1)
            return std::make_shared<TSimLibraryPlaylist>(L);
        return std::make_shared<TSimUserPlaylist>(L, ids.at(index - 1));
    }

private:
    // Built anew for each call, so Count and Item leave out what was deleted since the last one.
    QList<int> live() const
    {
        QList<int> ids;
        for (const auto& pl : L->Playlists)
            if (!pl->Deleted)
                ids << pl->ID;
        return ids;
    }
    TLib L;
};

class TSimSource : public IITSource, public ISimObject {
public:
    explicit TSimSource(TLib lib) : L(std::move(lib)) {}
    quint64 Pid() override { return 0; }
    std::shared_ptr<IITPlaylistCollection> Playlists() override { return std::make_shared<TSimPlaylistCollection>(L); }

private:
    TLib L;
};

class TSimITunes : public IiTunes {
public:
    explicit TSimITunes(TLib lib) : L(std::move(lib)) {}
    std::shared_ptr<IITLibraryPlaylist> LibraryPlaylist() override { return std::make_shared<TSimLibraryPlaylist>(L); }
    std::shared_ptr<IITSource> LibrarySource() override { return std::make_shared<TSimSource>(L); }
    // This file shows the state of the last Flush. Whoever reads it directly has to call Flush
    // first to see later changes.
    QString LibraryXMLPath() override { return L->FileName; }
    void SetForceToForegroundOnDialog(bool) override {}
    std::shared_ptr<IITPlaylist> CreatePlaylist(const QString& name) override
    {
        return std::make_shared<TSimUserPlaylist>(L, L->NewPlaylist(name, 0, false).ID);
    }
    std::shared_ptr<IITPlaylist> CreateFolder(const QString& name) override
    {
        return std::make_shared<TSimUserPlaylist>(L, L->NewPlaylist(name, 0, true).ID);
    }
    // The two halves are the counterpart to ItemByPersistentID: 0x00C0FFEE00000001 gives
    // 0x00C0FFEE and 0x00000001.
    quint32 ITObjectPersistentIDHigh(IITObject& object) override { return quint32(pid(object) >> 32); }
    quint32 ITObjectPersistentIDLow(IITObject& object) override { return quint32(pid(object) & 0xFFFFFFFFu); }
    void Flush() override { L->Flush(); }

private:
    static quint64 pid(IITObject& object)
    {
        // The interface itself has no id to ask for, so the object is cast across to ISimObject.
        // An object from another implementation raises here.
        auto* o = dynamic_cast<ISimObject*>(&object);
        if (!o)
            throw EMelomark(QStringLiteral("The object has no persistent id"));
        return o->Pid();
    }
    TLib L;
};

} // namespace

std::shared_ptr<IiTunes> OpenSimulatedITunes(const QString& libraryFile)
{
    if (libraryFile.trimmed().isEmpty())
        throw EMelomark(QStringLiteral("No iTunes library is configured (setting ITunesSimulatedLibrary)"));
    auto lib = std::make_shared<TSimLibrary>();
    // Made absolute at once, so that a later change of the working directory does not move the
    // place where Flush saves.
    lib->FileName = QFileInfo(libraryFile).absoluteFilePath();
    lib->Load();
    WriteLog(kSender, LOG_DEBUG,
             QStringLiteral("Simulated iTunes opened \"%1\": %2 track(s), %3 playlist(s)")
                 .arg(lib->FileName)
                 .arg(lib->LibraryOrder.size())
                 .arg(lib->Playlists.size()));
    // From here on the returned object and those obtained from it keep the library alive; when the
    // last one goes, unsaved changes are written.
    return std::make_shared<TSimITunes>(std::move(lib));
}
