// A title row of the library with its artist and album as a track record:
// what TMP3Item::CreateFromTrackID gets (InstallLibraryTagHooks).
#include "database/TrackFromLibrary.h"

#include "database/Connection.h"
#include "database/Query.h"
#include "tags/MP3List.h"

#include <mutex>

namespace {

// Guards g_albumHook, which may be replaced while another thread is loading a track.
std::mutex g_hookLock;
TTrackAlbumNameHook g_albumHook;

} // namespace

void SetTrackAlbumNameHook(TTrackAlbumNameHook hook)
{
    std::lock_guard<std::mutex> g(g_hookLock);
    // An empty function removes the hook, and album names are then shown as stored.
    g_albumHook = std::move(hook);
}

bool LoadTrackFromLibrary(int trackID, TMP3Item& item)
{
    if (!GlobalConnection)
        return false;
    auto q = CreateQuery(TQueryMode::ReadOnly);
    // The column order is a contract with the numbered reads below: a column inserted in the
    // middle shifts all that follow. The three tables are joined by conditions, so a title whose
    // artist or album is deleted or not main yields no row at all.
    q->SQL = QStringLiteral(
        "select title.row_id, title.sourcefilename, title.filename, title.filesize, title.genre, title.trackid, "
        "title.tracknumber, title.trackname, title.ID3Year, ID3OrigYear, title.conductor, title.composer, "
        "title.orchestra, title.remixartist, title.comment, album.albumname, album.sampler, album.trackcount, "
        "album.folderid, album.albumid, album.sampler, album.albumartist, artist.artistname, album.discnumber, "
        "album.disccount, artist.artistid from Artist, Album, Title "
        "where title.trackid = ? and title.main=1 and title.deleted = 0 and artist.main=1 and artist.deleted = 0 "
        "and album.main=1 and album.deleted = 0 and album.albumid = title.albumid and artist.artistid = title.artistid");
    // Fills the single placeholder, title.trackid.
    q->Params = {trackID};
    q->Open();
    if (q->IsEmpty())
        return false;
    // By position: the statement names album.sampler twice.
    auto f = [&q](int i) { return q->Fields(i); };
    QString albumName = f(15)->AsString();
    {
        TTrackAlbumNameHook hook;
        {
            // The hook is copied under the lock but called after its release. The mutex is not
            // recursive, so a hook that itself called SetTrackAlbumNameHook would otherwise block,
            // and a slow one would hold up other threads.
            std::lock_guard<std::mutex> g(g_hookLock);
            hook = g_albumHook;
        }
        if (hook)
            albumName = hook(albumName);
    }
    // The record is first written here, so every return of false leaves it as it was. Fields not
    // assigned below keep the caller's values.
    item.Marked = false;
    item.RowID = f(0)->AsInteger();
    // Column 2 is preferred; when it is empty, the source file name in column 1 stands in.
    item.FileName = f(2)->AsString().isEmpty() ? f(1)->AsString() : f(2)->AsString();
    item.FileSize = f(3)->AsLargeInt();
    item.Genre = f(4)->AsString();
    item.TrackID = f(5)->AsInteger();
    item.TrackNumber = f(6)->AsInteger();
    item.TrackName = f(7)->AsString();
    item.Year = f(8)->AsInteger();
    item.OrigYear = f(9)->AsInteger();
    item.Conductor = f(10)->AsString();
    item.Composer = f(11)->AsString();
    item.Orchestra = f(12)->AsString();
    item.RemixArtist = f(13)->AsString();
    item.Comment = f(14)->AsString();
    item.AlbumName = albumName;
    item.Sampler = f(16)->AsInteger() != 0;
    item.TrackCount = f(17)->AsInteger();
    item.FolderID = f(18)->AsInteger();
    item.AlbumID = f(19)->AsInteger();
    // Column 20 is the second album.sampler and is not read, so the numbers go from 19 to 21.
    item.AlbumArtist = f(21)->AsString();
    item.ArtistName = f(22)->AsString();
    item.DiscNumber = f(23)->AsInteger();
    item.DiscCount = f(24)->AsInteger();
    item.ArtistID = f(25)->AsInteger();
    return true;
}
