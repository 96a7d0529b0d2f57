/*
 * Synchronises one library artist, or one compilation album, with an online catalogue.
 * ReadSelection and FillTree load the library side into LocalAlbums; SearchOnline sets OnlineID,
 * which LoadOnline needs to fill OnlineAlbums and match the two lists. ApplyAlbum then copies the
 * chosen catalogue values into the items in memory, and SaveChanges writes them to the database.
 * Writes run in two nested transactions, one for the session and one for the latest step, so Undo
 * takes back a step and UndoAll the whole session; Finish commits both. Worker threads fetch track
 * lists, and m_token ties them to the run that started them, so a new token disowns whatever is
 * still under way.
 */
#include "online/SyncSession.h"

#include "core/Errors.h"
#include "core/LibraryEvents.h"
#include "core/Logging.h"
#include "core/MkThread.h"
#include "core/ProgramState.h"
#include "core/Translator.h"
#include "database/Connection.h"
#include "database/NameForms.h"
#include "database/Query.h"
#include "database/RowLookup.h"
#include "database/Settings.h"
#include "import/Merge.h"
#include "online/Discogs.h"
#include "online/MBThread.h"

#include <QCoreApplication>
#include <QSet>
#include <QUuid>

#include <algorithm>
#include <cmath>

namespace {

constexpr char kSender[] = "MBSyncFm";

const TTranslator Tr("TMBSyncForm");

// An empty text equals another empty text here, so callers that compare catalogue ids test for an
// empty id first.
bool SameText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// An empty id is passed on as an invalid QVariant, that is as null and not as an empty text. The
// queries below that compare ids in SQL therefore wrap the column in coalesce(..., '').
QVariant IdOrNull(const QString& id) { return id.isEmpty() ? QVariant() : QVariant(id); }

// Returns the first column of the first row as an integer. That is normally a count(*), but
// CommitMatchedTtracks also reads a plain flag column through it.
int CountRows(const QString& sql, const QVariantList& params)
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = sql;
    q->Params = params;
    q->Open();
    return q->Fields(0)->AsInteger();
}

void Exec(const QString& sql, const QVariantList& params)
{
    auto q = CreateQuery(TQueryMode::Editable);
    q->SQL = sql;
    q->Params = params;
    q->ExecSQL();
}

// Local tracks keep what was loaded in the free values of the item.
QString LoadedName(const TTrackItem& t) { return t.Note; }
// Data holds the number as last read from the library, while TrackNumber may since have been
// changed by Applytracks. SaveTrack compares the two to decide whether the row needs an update, so
// nothing else may be kept in Data.
int LoadedNumber(const TTrackItem& t) { return t.Data; }
int LibraryArtist(const TTrackItem& t) { return t.RefID; }

} // namespace

// m_client exists from here on, before a runner or an error handler can be set. The two setters
// below therefore also change the existing client instead of only remembering the value.
TMBSyncSession::TMBSyncSession(bool useDiscogs, TClientFactory makeClient) : m_useDiscogs(useDiscogs), m_makeClient(std::move(makeClient))
{
    m_client = MakeClient();
    NewToken();
}

TMBSyncSession::~TMBSyncSession()
{
    // The worker callbacks capture this and change m_threads and m_running, so the object must
    // outlive them: cancel first, then wait until none runs. An exception leaving a destructor
    // would end the program, so it is logged here.
    try {
        Cancel();
        WaitForWorkers();
    } catch (...) {
        LogCaught();
    }
}

// A given factory takes precedence over m_useDiscogs. It is called once for m_client and once per
// worker, so that no two threads share a client, and must deliver a new object each time.
std::unique_ptr<TMusicBrainz> TMBSyncSession::MakeClient() const
{
    std::unique_ptr<TMusicBrainz> client;
    if (m_makeClient)
        client = m_makeClient();
    else if (m_useDiscogs)
        client = std::make_unique<TDiscogs>();
    else
        client = std::make_unique<TMusicBrainz>();
    if (client && m_blockingRunner)
        client->RunBlocking = m_blockingRunner;
    return client;
}

void TMBSyncSession::SetClientErrorHandler(TMusicBrainz::TErrorCallback handler)
{
    m_clientError = std::move(handler);
    m_client->OnError = m_clientError;
}

// Reaches m_client at once and later workers through MakeClient; workers already running keep the
// runner they were created with.
void TMBSyncSession::SetBlockingRunner(std::function<void(const std::function<void()>& step)> runner)
{
    m_blockingRunner = std::move(runner);
    m_client->RunBlocking = m_blockingRunner;
}

void TMBSyncSession::Status(const QString& text) const
{
    if (OnStatus)
        OnStatus(text);
}

// Workers carry the token of the run that started them, and their callbacks compare it with
// m_token. A new token thus makes them find no further work and drops results that still arrive,
// without having to wait for them.
void TMBSyncSession::NewToken()
{
    m_token = QLatin1Char('*') + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// ---- selection ----

void TMBSyncSession::ReadSelection()
{
    // The table name also forms the id column, so one statement serves both modes: "album" gives
    // albumid, "artist" gives artistid.
    const QString table = AlbumMode ? QStringLiteral("album") : QStringLiteral("artist");
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select * from %1 where main=1 and deleted = 0 and %1id = ?").arg(table);
    q->Params = {LocalID};
    q->Open();
    // One id may have several rows, but at most one that is both main and not deleted. The check
    // comes before the first member is set, so a failed read leaves the previous selection values
    // untouched.
    if (q->RecordCount() > 1)
        throw EMelomark(AlbumMode ? QStringLiteral("duplicate album (%1) found - run consistency check!").arg(LocalID)
                                  : QStringLiteral("duplicate artist (%1) found - run consistency check").arg(LocalID));
    if (q->IsEmpty())
        throw EMelomark(AlbumMode ? QStringLiteral("album  (%1) not found").arg(LocalID) : QStringLiteral("artist (%1) not found").arg(LocalID));
    LocalName = q->FieldByName(AlbumMode ? QStringLiteral("AlbumName") : QStringLiteral("ArtistName"))->AsString();
    StoredOnlineName = q->FieldByName(Prefix() + (AlbumMode ? QStringLiteral("AlbumName") : QStringLiteral("ArtistName")))->AsString();
    if (!AlbumMode) {
        // Cuts a separator that has nothing behind it: a stored "Abba" followed by " :: " and
        // blanks becomes "Abba", whereas "Abba :: Sweden" stays whole.
        const int sep = StoredOnlineName.indexOf(QStringLiteral(" :: "));
        if (sep >= 0 && StoredOnlineName.mid(sep + 4).trimmed().isEmpty())
            StoredOnlineName = StoredOnlineName.left(sep).trimmed();
    }
    StoredOnlineID = q->FieldByName(Prefix() + QStringLiteral("id"))->AsString();
    // An ambiguous match does not count as a stored one outside Discogs, so its id is dropped
    // here. SaveSelectionRow resets the flag once a choice is saved.
    if (!m_useDiscogs && q->FieldByName(QStringLiteral("ambiguous"))->AsInteger() != 0)
        StoredOnlineID.clear();
    LocalIsCompilation = AlbumMode && q->FieldByName(QStringLiteral("Sampler"))->AsInteger() != 0;
    LocalArtistID = q->FieldByName(QStringLiteral("ArtistID"))->AsInteger();
    // 0 means that the name has no disc part, and LoadAlbumTracks then takes the tracks of all
    // media. A positive number limits it to that medium.
    DiscNumber = 0;
    if (AlbumMode && !TMerge::GetDiscSuffix(LocalName, true).isEmpty())
        DiscNumber = TMerge::GetDiscNumberFromText(TMerge::GetDiscSuffix(LocalName, true));
}

// An empty answer means that the selection can be synchronised. FillTree demands sampler=1 in
// album mode, so an ordinary album would give an empty tree; this tells the user where its titles
// are handled instead. It relies on the values set by ReadSelection.
QString TMBSyncSession::WhyNotSynchronisable() const
{
    if (AlbumMode && !LocalIsCompilation)
        return QStringLiteral("album %1 (\"%2\") is not a compilation; its titles are synchronised with its artist (--artist %3)")
            .arg(LocalID)
            .arg(LocalName)
            .arg(LocalArtistID);
    return QString();
}

void TMBSyncSession::FillTree()
{
    // Rebuilds the list with new items, one query row per title; an album without titles does not
    // appear, because the tables are inner-joined. Pointers to earlier items must not be kept
    // across this call, which is why RefreshAll saves its state by name.
    LocalAlbums.Clear();
    const QString p = Prefix();
    QString sql = QStringLiteral(
                      "select Artist.ArtistName, Artist.ArtistID, Album.AlbumName, Album.AlbumID, Album.Sampler, Album.%1id as AlbumMBID, "
                      "Album.Ambiguous as AlbumAmbiguous, album.asin, album.folderid, album.disccount, album.discnumber, Album.mbtype, "
                      "Album.complete, title.trackid, title.trackname, title.tracknumber, title.duration, %2 as TitleMBID, title.preview, "
                      "title.filename, title.sourcefilename, title.ID3Year, title.artistid as TitleArtistID, folders.foldername "
                      "from Artist, Album, Title, Folders where ")
                      .arg(p, m_useDiscogs ? QStringLiteral("''") : QStringLiteral("title.mbid"));
    // Parameters are bound by position, so each value has to be appended together with its
    // placeholder, in the order of the text.
    QVariantList params{LocalID};
    if (AlbumMode) {
        // The artist is joined through the title here, so each track of a compilation brings its
        // own artist name. In artist mode the join goes through the album, and all rows carry the
        // album's artist.
        sql += QStringLiteral("Album.albumID = ? and album.sampler=1 and artist.artistid = title.artistid ");
    } else {
        sql += QStringLiteral("Artist.ArtistID = ? and album.sampler = 0 and Album.ArtistID = Artist.ArtistID ");
        // A negative filter means all folders; 0 is a folder id like any other.
        if (FolderFilter >= 0) {
            sql += QStringLiteral(" and album.folderid=? ");
            params << FolderFilter;
        }
        if (OnlyPreview)
            sql += QStringLiteral(" and (album.preview=1) ");
        if (OnlyUnchecked)
            sql += QStringLiteral(" and (album.reviewed = 0) ");
    }
    sql += QStringLiteral("and Artist.main=1 and Album.main=1 and title.albumid = album.albumid and title.main=1 "
                          "and folders.folderid = album.folderid "
                          "and ((album.deleted = 0) and (artist.deleted = 0) and (title.deleted = 0) and (folders.deleted = 0)) "
                          "order by album.AlbumNameCI collate unicode_ciAlb, album.folderid, title.tracknumber, "
                          "title.TrackNameCI collate unicode_ci, album.deleted, album.preview, title.preview");
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = sql;
    q->Params = params;
    q->Open();
    TAlbumItem* album = nullptr;
    QString lastKey;
    for (; !q->Eof(); q->Next()) {
        const QString albumName = q->FieldByName(QStringLiteral("AlbumName"))->AsString();
        const QString key = albumName + QLatin1Char('\t') + q->FieldByName(QStringLiteral("foldername"))->AsString();
        // A new album begins whenever name or folder changes from one row to the next, so the
        // grouping depends on the sort order of the query. "Live" in two folders gives two albums,
        // since the folder is part of the key.
        if (!album || key != lastKey) {
            lastKey = key;
            album = new TAlbumItem(q->FieldByName(QStringLiteral("AlbumMBID"))->AsString());
            // StoredID, StoredName and StoredASIN keep what the library holds, while ID, Title and
            // ASIN are overwritten when a match is applied. AlbumFits looks for the earlier match
            // by StoredID, and SaveAlbum renames only when Title differs from StoredName.
            album->StoredID = album->ID;
            album->Title = albumName;
            album->StoredName = albumName;
            album->ArtistName = q->FieldByName(QStringLiteral("ArtistName"))->AsString();
            album->ASIN = q->FieldByName(QStringLiteral("asin"))->AsString();
            album->StoredASIN = album->ASIN;
            // Numbers of zero or below count as 1, so an album without disc data is treated as
            // medium 1 of 1. AlbumFits compares these numbers for equality.
            album->DiscNumber = std::max(1, q->FieldByName(QStringLiteral("discnumber"))->AsInteger());
            album->DiscCount = std::max(1, q->FieldByName(QStringLiteral("disccount"))->AsInteger());
            album->IsSampler = q->FieldByName(QStringLiteral("Sampler"))->AsInteger() != 0;
            album->LibraryAlbumID = q->FieldByName(QStringLiteral("AlbumID"))->AsInteger();
            album->LibraryArtistID = q->FieldByName(QStringLiteral("ArtistID"))->AsInteger();
            album->LibraryFolderID = q->FieldByName(QStringLiteral("folderid"))->AsInteger();
            album->IsComplete = q->FieldByName(QStringLiteral("complete"))->AsInteger() != 0;
            album->ReleaseKind = q->FieldByName(QStringLiteral("mbtype"))->AsString();
            album->Unconfirmed = true;
            LocalAlbums.Add(album);
        }
        auto* t = new TTrackItem(q->FieldByName(QStringLiteral("TitleMBID"))->AsString());
        t->LibraryTrackID = q->FieldByName(QStringLiteral("trackid"))->AsInteger();
        t->TrackNumber = q->FieldByName(QStringLiteral("tracknumber"))->AsInteger();
        // Data, Note, Note2, RefID and RefID2 take number, title, catalogue id, artist and year as
        // loaded. SaveTrack finds the changes by comparing the visible fields with them, so they
        // must not follow edits.
        t->Data = t->TrackNumber;
        t->Duration = q->FieldByName(QStringLiteral("duration"))->AsFloat();
        t->Title = q->FieldByName(QStringLiteral("trackname"))->AsString();
        t->Note = t->Title;
        t->Note2 = t->ID;
        t->ArtistName = q->FieldByName(QStringLiteral("ArtistName"))->AsString();
        t->RefID = q->FieldByName(QStringLiteral("TitleArtistID"))->AsInteger();
        t->ArtistID = QString::number(t->RefID);
        t->Year = q->FieldByName(QStringLiteral("ID3Year"))->AsInteger();
        t->RefID2 = t->Year;
        const QString file = q->FieldByName(QStringLiteral("filename"))->AsString();
        // The source file name stands in when the title has no file name of its own;
        // RefreshLibraryValues applies the same choice when it compares.
        t->Note3 = file.isEmpty() ? q->FieldByName(QStringLiteral("sourcefilename"))->AsString() : file;
        t->AlbumTitle = album->Title;
        album->Tracks->Add(t);
    }
    for (TAlbumItem* a : LocalAlbums)
        a->TrackCount = a->Tracks->Count();
    // A disc part in the name says which medium an album is, whatever its
    // stored number; the album of the bare name then has at least as many.
    for (TAlbumItem* a : LocalAlbums) {
        const QString suffix = TMerge::GetDiscSuffix(a->Title, true);
        if (suffix.isEmpty())
            continue;
        const int disc = TMerge::GetDiscNumberFromText(suffix);
        if (disc <= 0 || disc == a->DiscNumber)
            continue;
        // Example: a name whose disc part reads 2, stored as medium 1 of 1, becomes 2 of 2. The
        // album of the bare name is raised to a count of 2, and AlbumFits then demands a single
        // medium on the catalogue side for both.
        a->DiscNumber = disc;
        a->DiscCount = std::max(a->DiscCount, disc);
        const QString bare = TMerge::GetAlbumNameWithoutDisc(a->Title);
        for (TAlbumItem* b : LocalAlbums)
            if (SameText(b->Title, bare))
                b->DiscCount = std::max(b->DiscCount, disc);
    }
}

// ---- catalogue side ----

bool TMBSyncSession::SearchOnline(const QString& text)
{
    ErrorText.clear();
    m_cancelled = false;
    // The small guard object below clears the flag on every way out, early returns and exceptions
    // included. m_cancelled is reset first, or an earlier cancel would be reported for this
    // search.
    m_searching = true;
    struct TSearchEnd {
        bool& Flag;
        ~TSearchEnd() { Flag = false; }
    } searchEnd{m_searching};
    // The text is searched up to the first " :: " with its blanks collapsed, so "Nirvana :: US
    // band" looks for "Nirvana". A text without the separator is used whole.
    QString s = text.section(QStringLiteral(" :: "), 0, 0).simplified();
    if (s.isEmpty()) {
        ErrorText = Tr("Bitte geben Sie einen Suchbegriff an.");
        return false;
    }
    if (AlbumMode) {
        TAlbumList found;
        bool failed = false;
        // A false result alone does not end the search, since hits that did arrive are still used.
        // It counts as a failure only when the client left an error text, because the message
        // shown below is built from it.
        if (!m_client->SearchAlbum(s, found, 200)) {
            WriteLog(kSender, LOG_WARN, QStringLiteral("SearchAlbum(s, FMBAlbumList, 200): ") + m_client->LastError);
            failed = !m_client->LastError.isEmpty();
        }
        // Tested ahead of the other messages: a cancelled search is empty as well and would
        // otherwise be reported as failed or not found.
        if (found.IsEmpty() && m_cancelled) {
            ErrorText = Tr("Abgebrochen.");
            return false;
        }
        if (found.IsEmpty()) {
            // A search that failed says why; "not found" would send the user
            // looking for a spelling fault.
            ErrorText = failed ? Tr("Die Suche ist fehlgeschlagen: ") + m_client->LastError.simplified() : Tr("Das gesuchte Album wurde nicht gefunden.");
            return false;
        }
        // The first hit is the fallback; the first one whose title equals the search text,
        // ignoring case, is preferred. The artist search below takes the first hit without such a
        // comparison.
        const TAlbumItem* best = found.GetItem(0);
        for (const TAlbumItem* a : found)
            if (SameText(a->Title, s)) {
                best = a;
                break;
            }
        OnlineID = best->ID;
        OnlineName = best->Title;
        return true;
    }
    TArtistList found;
    bool failed = false;
    if (!m_client->SearchArtist(s, found, 200)) {
        WriteLog(kSender, LOG_WARN, QStringLiteral("SearchArtist(s, al, 200): ") + m_client->LastError);
        failed = !m_client->LastError.isEmpty();
    }
    if (found.IsEmpty() && m_cancelled) {
        ErrorText = Tr("Abgebrochen.");
        return false;
    }
    if (found.IsEmpty()) {
        ErrorText = failed ? Tr("Die Suche ist fehlgeschlagen: ") + m_client->LastError.simplified() : Tr("Der gesuchte Interpret wurde nicht gefunden.");
        return false;
    }
    OnlineID = found.GetItem(0)->ID;
    OnlineName = found.GetItem(0)->Name;
    return true;
}

// Fills a catalogue album from a fetched list. The tracks are cloned because the list stays with
// the caller, and earlier tracks are replaced, not added to.
void TMBSyncSession::TakeTracks(TAlbumItem& album, const TTrackList& tracks) const
{
    album.Tracks->Clear();
    for (const TTrackItem* t : tracks) {
        // The catalogue answers with the tracks of the whole release, so an entry that stands for
        // one medium has to pick out its own.
        if (album.IsDiscPart && t->DiscNumber != album.DiscNumber)
            continue;
        album.Tracks->Add(t->Clone());
    }
    if (album.IsDiscPart) {
        // One medium of several stands alone: its first track is number 1.
        int first = -1;
        for (const TTrackItem* t : *album.Tracks)
            if (t->TrackNumber > 0 && (first < 0 || t->TrackNumber < first))
                first = t->TrackNumber;
        // Example: a second medium numbered 11 to 20 has first = 11, so 10 is subtracted and it
        // runs from 1 to 10, like the local album. Numbers of 0 or below mean no number and are
        // left alone.
        if (first > 1)
            for (TTrackItem* t : *album.Tracks)
                if (t->TrackNumber > 0)
                    t->TrackNumber -= first - 1;
    }
    // Set even if no track remained, so the album counts as read and ReadAlbumTracks does not ask
    // for it again.
    album.TracksRead = true;
}

// Album mode has a single catalogue release, so it is fetched directly on the calling thread
// without workers. The result becomes one entry of OnlineAlbums, reduced to the selected medium if
// DiscNumber is set. No tracks at all means failure.
bool TMBSyncSession::LoadAlbumTracks(TMusicBrainz& client)
{
    Status(Tr("Ermittle Titel..."));
    TTrackList tracks;
    if (!client.GetAlbumTracks(OnlineID, tracks, -1))
        WriteLog(kSender, LOG_WARN, QStringLiteral("GetAlbumtracks(mbid, tl, -1): ") + client.LastError);
    if (tracks.IsEmpty())
        return false;
    auto* album = new TAlbumItem(OnlineID);
    album->Title = tracks.GetItem(0)->AlbumTitle.isEmpty() ? OnlineName : tracks.GetItem(0)->AlbumTitle;
    QList<TTrackItem*> chosen;
    for (TTrackItem* t : tracks)
        if (DiscNumber <= 0 || t->DiscNumber == DiscNumber)
            chosen << t;
    // The disc part is added so that the title resembles the local name it is scored against:
    // "Hits" with DiscNumber 2 and no token becomes "Hits (disc 2)".
    if (DiscNumber > 0) {
        const QString token = DiscIDToken();
        album->Title += QStringLiteral(" (") + (token.isEmpty() ? QStringLiteral("disc") : token) + QLatin1Char(' ') + QString::number(DiscNumber)
                        + QLatin1Char(')');
    }
    int first = -1;
    for (const TTrackItem* t : chosen)
        if (t->TrackNumber > 0 && (first < 0 || t->TrackNumber < first))
            first = t->TrackNumber;
    for (const TTrackItem* t : chosen) {
        TTrackItem* c = t->Clone();
        // Numbers restart at 1 for a single medium, as in TakeTracks. The clone is changed and not
        // the fetched track, since first was taken from the originals.
        if (DiscNumber > 0 && first > 1 && c->TrackNumber > 0)
            c->TrackNumber -= first - 1;
        album->Tracks->Add(c);
    }
    album->TrackCount = album->Tracks->Count();
    album->TracksRead = true;
    if (!tracks.GetItem(0)->Releases->IsEmpty())
        album->Releases->CopyFrom(*tracks.GetItem(0)->Releases);
    // Artist, release kind and releases describe the release as a whole, so they come from its
    // first track, whichever medium that belongs to.
    album->ArtistName = tracks.GetItem(0)->AlbumArtist;
    album->ReleaseKind = tracks.GetItem(0)->ReleaseKind;
    OnlineAlbums.Add(album);
    Status(Tr("Titel wurden eingelesen."));
    return true;
}

// Fetches the tracks on demand, for albums that BuildTaskList gave no task. An empty answer leaves
// TracksRead false, so a later call tries again.
bool TMBSyncSession::ReadAlbumTracks(TAlbumItem& online)
{
    if (online.TracksRead)
        return true;
    Status(Tr("Ermittle Titel..."));
    TTrackList tracks;
    if (!m_client->GetAlbumTracks(online.ID, tracks, -1))
        WriteLog(kSender, LOG_WARN, QStringLiteral("GetAlbumtracks(mbid, tl, -1): ") + m_client->LastError);
    if (!tracks.IsEmpty())
        TakeTracks(online, tracks);
    Status(QString());
    return online.TracksRead;
}

// Cheap test made before tracks are fetched, to spare requests for albums that can hardly belong
// to a local one. The counts are the lengths of the two album lists, not numbers of tracks.
bool TMBSyncSession::AlbumFits(const TAlbumItem& local, const TAlbumItem& online, int localCount, int onlineCount)
{
    const bool sameId = !local.StoredID.isEmpty() && SameText(local.StoredID, online.ID);
    // Names matter only when the catalogue has far more albums than the library. With 10 local
    // albums the limit is 15, so from 16 on a title must contain the other or be more than 70
    // similar. An album with the stored id skips this test but not the disc tests below.
    if (!sameId && onlineCount > int(std::lround(localCount * 1.5))) {
        const QString a = local.Title.toUpper();
        const QString b = online.Title.toUpper();
        if (!a.contains(b) && !b.contains(a) && GetNameSimilarity(local.Title, online.Title) <= 70)
            return false;
    }
    if (local.DiscNumber != online.DiscNumber)
        return false;
    if (local.DiscCount >= 2 && !online.IsDiscPart)
        return false;
    return true;
}

// Queues at most one fetch per catalogue album: the first local album that fits settles it, hence
// the break. A task whose id is that album's stored one goes to the front, so that known matches
// are read first.
void TMBSyncSession::BuildTaskList()
{
    m_tasks.clear();
    for (int oi = 0; oi < OnlineAlbums.Count(); ++oi) {
        const TAlbumItem* o = OnlineAlbums.GetItem(oi);
        for (const TAlbumItem* l : LocalAlbums) {
            if (!AlbumFits(*l, *o, LocalAlbums.Count(), OnlineAlbums.Count()))
                continue;
            // The task remembers the position in OnlineAlbums, so that list must not be sorted or
            // changed until the workers have finished. The done callback checks the id at that
            // position as well.
            const TPendingTask task{o->ID, oi};
            if (!l->StoredID.isEmpty() && SameText(l->StoredID, o->ID))
                m_tasks.prepend(task);
            else
                m_tasks.append(task);
            break;
        }
    }
    m_tasksTotal = int(m_tasks.size());
    m_tasksDone = 0;
}

void TMBSyncSession::StartWorkers()
{
    // No more threads than tasks, but at least one.
    const int count = std::min(ThreadCountFor(OnlineAlbums.Count()), std::max(1, int(m_tasks.size())));
    for (int n = 0; n < count; ++n) {
        // Counted before the thread is created; otherwise WaitForWorkers could see zero while a
        // worker is only just starting.
        ++m_running;
        ++m_threadsStarted;
        auto getNext = [this](TTask& task) {
            // Kind None tells the worker that nothing is left. It is also the answer for a worker
            // of an earlier run, which must not take tasks from the new queue.
            if (task.RunID != m_token || m_tasks.isEmpty()) {
                task.Kind = TTask::None;
                return;
            }
            const TPendingTask next = m_tasks.takeFirst();
            task.Kind = TTask::ReleaseTracks;
            task.Query = next.ID;
            task.ItemIndex = next.Index;
            m_fetched << next.ID;
        };
        auto done = [this](TTask& task) {
            // Results of an earlier run, and tasks without a track list, are dropped before any
            // album is touched. Progress therefore advances only for lists that were really taken
            // over.
            if (task.RunID != m_token || !task.TrackResult)
                return;
            TAlbumItem* album = OnlineAlbums.GetItem(task.ItemIndex);
            if (!album || !SameText(album->ID, task.Query))
                return;
            ++m_tasksDone;
            if (OnProgress)
                OnProgress(m_tasksDone, m_tasksTotal);
            Status(Tr("Ermittle Titel...") + QStringLiteral(" - ") + album->Title);
            TakeTracks(*album, *task.TrackResult);
            if (OnAlbumTracksRead)
                OnAlbumTracksRead(*album);
        };
        auto terminated = [this](TMkThread* thread) {
            m_threads.removeAll(thread);
            --m_running;
        };
        auto* thread = new TMBThread(MakeClient(), {}, n + 1, m_token, terminated, done, getNext);
        m_threads << thread;
    }
}

void TMBSyncSession::WaitForWorkers()
{
    try {
        while (m_running.load() > 0) {
            // Waits in short slices and lets window events through, so the user can press Cancel
            // during this loop. Anything called from there may change m_token and m_cancelled, and
            // LoadOnline has to look at m_cancelled afterwards.
            TMkThread::WaitForSynchronize(20);
            if (QCoreApplication::instance())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (Pump)
                Pump();
        }
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("WaitForThreads"), &e);
    }
}

bool TMBSyncSession::LoadArtistAlbums(TMusicBrainz& client)
{
    Status(Tr("Suche Alben..."));
    if (!client.GetAlbumsOfArtist(OnlineID, OnlineAlbums, -1))
        WriteLog(kSender, LOG_WARN, QStringLiteral("GetArtistAlbums(mbid, FMBAlbumList, -1): ") + client.LastError);
    if (OnlineAlbums.IsEmpty())
        return false;
    // Sorting has to come before BuildTaskList, because the tasks refer to albums by their
    // position.
    OnlineAlbums.SortByTitle();
    Status(Tr("Alben wurden eingelesen."));
    BuildTaskList();
    if (OnProgress)
        OnProgress(0, m_tasksTotal);
    // An empty queue is not a failure: the albums are there, and Rematch can read the tracks of a
    // chosen one later.
    if (!m_tasks.isEmpty()) {
        StartWorkers();
        WaitForWorkers();
    }
    return true;
}

// Loads the catalogue side for OnlineID and matches it. False comes with a message in ErrorText,
// and Unreachable separates a catalogue that did not answer from one that had nothing. Earlier
// choices are lost, since all candidates are cleared.
bool TMBSyncSession::LoadOnline()
{
    ErrorText.clear();
    Unreachable = false;
    m_loading = true;
    m_cancelled = false;
    // Workers left from an earlier load would otherwise still deliver into the new album list.
    NewToken();
    for (TAlbumItem* a : LocalAlbums) {
        // Candidates point into OnlineAlbums, so they are cleared before that list is emptied
        // further down; the other order would leave them pointing at albums that are gone.
        a->Candidates->Clear();
        a->ChosenCandidate = -1;
        for (TTrackItem* t : *a->Tracks) {
            t->Candidates->Clear();
            t->ChosenCandidate = -1;
        }
    }
    OnlineAlbums.Clear();
    m_fetched.clear();
    bool ok = false;
    try {
        ok = AlbumMode ? LoadAlbumTracks(*m_client) : LoadArtistAlbums(*m_client);
    } catch (...) {
        // Without this reset an exception would leave the session marked as loading.
        m_loading = false;
        throw;
    }
    m_loading = false;
    // A load the user cancelled found nothing because it was stopped.
    if (m_cancelled) {
        ErrorText = Tr("Abgebrochen.");
        return false;
    }
    if (!ok) {
        // A catalogue that gave no answer found nothing: that is said alone.
        if (m_client->Unreachable()) {
            ErrorText = m_client->LastError;
            Unreachable = true;
            return false;
        }
        ErrorText = Tr("Keine Alben gefunden.");
        if (!m_client->LastError.isEmpty())
            ErrorText += QStringLiteral(": ") + m_client->LastError;
        return false;
    }
    Status(Tr("Alben werden zugeordnet..."));
    Match();
    if (OnlyPreview && OnlyUnchecked)
        Status(Tr("Es werden nur ungeprüfte Alben angezeigt, die sich im Vorschaumodus befinden."));
    else if (OnlyPreview)
        Status(Tr("Es werden nur Alben angezeigt, die sich im Vorschaumodus befinden."));
    else if (OnlyUnchecked)
        Status(Tr("Es werden nur Alben angezeigt, die noch nicht überprüft wurden."));
    else
        Status(QString());
    return true;
}

void TMBSyncSession::Match()
{
    TMatchControl control;
    control.AlbumMode = AlbumMode;
    control.Pump = Pump;
    control.Cancelled = [this] { return m_cancelled; };
    control.Progress = [this](int i) {
        if (OnProgress)
            OnProgress(i, LocalAlbums.Count());
    };
    // Cancelled reads this flag during matching, so a cancel from an earlier action would stop the
    // run at once if it stayed set.
    m_cancelled = false;
    MatchAlbumList(LocalAlbums, OnlineAlbums, control);
}

// Takes over changes made in the library meanwhile without rebuilding the tree, so matches, marks
// and edits stay. It does nothing while the session is busy, and the result tells whether any
// value changed.
bool TMBSyncSession::RefreshLibraryValues()
{
    if (Busy())
        return false;
    QStringList trackIds, albumIds;
    for (const TAlbumItem* a : LocalAlbums) {
        if (a->LibraryAlbumID >= 0)
            albumIds << QString::number(a->LibraryAlbumID); // integers only: no outside text
        for (const TTrackItem* t : *a->Tracks)
            if (t->LibraryTrackID >= 0)
                trackIds << QString::number(t->LibraryTrackID);
    }
    // Each value as loaded and as the window holds it: unchanged here, it
    // takes the library's; the loaded value is the library's either way.
    auto follow = [](auto& shown, auto& loaded, const auto& now) {
        // Example: loaded "Intro", shown "Intro", library now "Prelude": both become "Prelude".
        // Had the user changed the shown name to "Overture", it would stay and only the loaded
        // value would move, so SaveTrack still sees a difference to write.
        if (loaded == now)
            return false;
        if (shown == loaded)
            shown = now;
        loaded = now;
        return true;
    };
    bool changed = false;
    if (!trackIds.isEmpty()) {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral("select trackid, trackname, tracknumber, duration, ID3Year, filename, sourcefilename from title "
                                "where main=1 and deleted=0 and trackid in (%1)")
                     .arg(trackIds.join(QLatin1Char(',')));
        q->Open();
        struct TNow {
            QString Name, File;
            int Number = 0, Year = 0;
            double Duration = 0;
        };
        QHash<int, TNow> now;
        for (; !q->Eof(); q->Next()) {
            const QString file = q->Fields(5)->AsString();
            now.insert(q->Fields(0)->AsInteger(), {q->Fields(1)->AsString(), file.isEmpty() ? q->Fields(6)->AsString() : file,
                                                   q->Fields(2)->AsInteger(), q->Fields(4)->AsInteger(), q->Fields(3)->AsFloat()});
        }
        for (const TAlbumItem* a : LocalAlbums) {
            bool albumChanged = false;
            for (TTrackItem* t : *a->Tracks) {
                const auto it = now.constFind(t->LibraryTrackID);
                // A title that is no longer in the library keeps its values here; removing rows is
                // left to a full reload.
                if (it == now.constEnd())
                    continue;
                albumChanged |= follow(t->Title, t->Note, it->Name);
                albumChanged |= follow(t->TrackNumber, t->Data, it->Number);
                albumChanged |= follow(t->Year, t->RefID2, it->Year);
                // Duration and file have no separate loaded value, as this session does not change
                // them, so they are simply overwritten.
                if (t->Duration != it->Duration || t->Note3 != it->File) {
                    t->Duration = it->Duration;
                    t->Note3 = it->File;
                    albumChanged = true;
                }
            }
            // Scores kept for the album's old names would be taken for the new.
            if (albumChanged)
                TMatchCache::Instance().Purge(a->LibraryAlbumID);
            changed |= albumChanged;
        }
    }
    if (!albumIds.isEmpty()) {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral("select albumid, AlbumName from album where main=1 and deleted=0 and albumid in (%1)").arg(albumIds.join(QLatin1Char(',')));
        q->Open();
        QHash<int, QString> now;
        for (; !q->Eof(); q->Next())
            now.insert(q->Fields(0)->AsInteger(), q->Fields(1)->AsString());
        for (TAlbumItem* a : LocalAlbums) {
            const auto it = now.constFind(a->LibraryAlbumID);
            if (it == now.constEnd() || a->StoredName == *it)
                continue;
            const QString old = a->Title;
            // An edited name is kept even where it happens to equal the loaded one, a case in
            // which follow would overwrite it.
            if (a->NameEdited)
                a->StoredName = *it;
            else
                follow(a->Title, a->StoredName, *it);
            // Tracks that carried the album's previous name move along with it; a differing album
            // title on a track is left as it is.
            if (a->Title != old)
                for (TTrackItem* t : *a->Tracks)
                    if (t->AlbumTitle == old)
                        t->AlbumTitle = a->Title;
            changed = true;
        }
    }
    return changed;
}

// Reloads the tree from the library and matches it against the catalogue albums already loaded,
// without new searches. The state is kept by folder and name because FillTree creates new items,
// and the library ids may have changed through renaming.
void TMBSyncSession::RefreshAll()
{
    // What the user chose survives the reload: per album its catalogue
    // album and applied flag, per track its mark and lock.
    struct AlbumState {
        QString CandidateID;
        bool Applied, Unconfirmed;
    };
    struct TrackState {
        bool Marked, Locked;
    };
    QHash<QString, AlbumState> albums;
    QHash<QString, TrackState> tracks;
    auto albumKey = [](const TAlbumItem& a) { return a.Title + QLatin1Char('\t') + QString::number(a.LibraryFolderID); };
    auto trackKey = [](const TAlbumItem& a, const TTrackItem& t) {
        return QString::number(a.LibraryFolderID) + QLatin1Char('\t') + a.Title + QLatin1Char('#') + t.Title;
    };
    for (const TAlbumItem* a : LocalAlbums) {
        if (const TAlbumItem* o = ChosenOnlineAlbum(*a))
            albums.insert(albumKey(*a), {o->ID, a->Applied, a->Unconfirmed});
        for (const TTrackItem* t : *a->Tracks)
            if (t->ChosenCandidate >= 0)
                tracks.insert(trackKey(*a, *t), {t->Accepted, t->Locked});
    }
    const bool modified = Modified;
    FillTree();
    Status(Tr("Alben werden zugeordnet..."));
    Match();
    for (TAlbumItem* a : LocalAlbums) {
        const auto it = albums.constFind(albumKey(*a));
        if (it == albums.constEnd())
            continue;
        for (int i = 0; i < a->Candidates->Count(); ++i)
            if (a->Candidates->GetItem(i)->Album && SameText(a->Candidates->GetItem(i)->Album->ID, it->CandidateID)) {
                // Matching picked another catalogue album than the user had. Changing the index
                // alone would leave the tracks assigned to the wrong album, so they are assigned
                // again.
                if (a->ChosenCandidate != i) {
                    a->ChosenCandidate = i;
                    RematchAlbum(*a, true);
                }
                break;
            }
        a->Applied = it->Applied;
        a->Unconfirmed = it->Unconfirmed;
        for (TTrackItem* t : *a->Tracks) {
            const auto ts = tracks.constFind(trackKey(*a, *t));
            // Restored after a possible RematchAlbum, which sets marks of its own. A track that
            // has no candidate now gets no mark back, since a mark without an assignment would
            // mean nothing.
            if (ts != tracks.constEnd() && t->ChosenCandidate >= 0) {
                t->Accepted = ts->Marked;
                t->Locked = ts->Locked;
            }
        }
    }
    Modified = modified;
    Status(QString());
}

bool TMBSyncSession::Rematch(TAlbumItem& local, bool autoCheck)
{
    // RematchAlbum needs the catalogue tracks to be there, and an album without a fetch task may
    // not have them yet.
    if (TAlbumItem* online = ChosenOnlineAlbum(local))
        ReadAlbumTracks(*online);
    return RematchAlbum(local, autoCheck);
}

// Stops the running work without waiting for it. Flag and token change first, so a worker that
// returns from its aborted request finds no new task. Errors of m_client are logged and not passed
// on, because the destructor and SaveChanges must be able to carry on.
void TMBSyncSession::Cancel()
{
    m_cancelled = true;
    NewToken();
    for (TMkThread* t : m_threads)
        if (auto* worker = dynamic_cast<TMBThread*>(t))
            worker->Cancel();
    m_tasks.clear();
    try {
        m_client->Cancel();
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Cancel"), &e);
    }
}

// ---- applying ----

void TMBSyncSession::ApplyAlbum(bool withTracks)
{
    // Changes items in memory only; SaveChanges writes them later. Albums without a chosen
    // catalogue album, or not flagged as applied, are passed over.
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("-->ApplyAlbum"));
    for (TAlbumItem* a : LocalAlbums) {
        const TAmbiguousItem* c = a->Candidates->GetItem(a->ChosenCandidate);
        if (!c || !c->Album || !a->Applied)
            continue;
        const TAlbumItem& o = *c->Album;
        WriteLog(kSender, LOG_DEBUG, a->Title + QStringLiteral("...") + o.Title + QLatin1Char('\t') + o.ID);
        Modified = true;
        a->ID = o.ID;
        // A name the user typed wins over the catalogue's. In album mode the title is not touched
        // at all, while the artist is taken over instead.
        if (!AlbumMode && !a->NameEdited)
            a->Title = o.Title;
        if (AlbumMode)
            a->ArtistName = o.ArtistName;
        a->ASIN = o.ASIN;
        a->Score = o.Score;
        a->ReleaseKind = o.ReleaseKind;
        a->Applied = true;
        // The catalogue's own count is preferred; where it gives none, the number of tracks read
        // has to do.
        const int onlineCount = o.TrackCount > 0 ? o.TrackCount : o.Tracks->Count();
        bool allAssigned = true;
        for (const TTrackItem* t : *a->Tracks)
            allAssigned = allAssigned && AssignedOnlineTrack(*t) != nullptr;
        // Example: with 12 catalogue tracks, 12 local ones that are all assigned make the album
        // complete. 11 do not, nor do 13 of which one found no partner.
        a->IsComplete = a->Tracks->Count() > 0 && onlineCount > 0 && a->Tracks->Count() >= std::max(o.Tracks->Count(), onlineCount) && allAssigned;
        a->HasTrackCount = a->Tracks->Count() > 0;
        if (withTracks)
            Applytracks(*a);
    }
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("<--ApplyAlbum"));
}

void TMBSyncSession::Applytracks(TAlbumItem& album)
{
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("-->Applytracks"));
    for (int i = 0; i < album.Tracks->Count(); ++i) {
        TTrackItem* t = album.Tracks->GetItem(i);
        const TTrackItem* o = AssignedOnlineTrack(*t);
        // The user's mark decides: an unmarked track keeps its values even if a catalogue track is
        // assigned to it. Placeholders have no library title behind them.
        if (!t->Accepted || !o || TAlbumRows::IsPlaceholder(*t))
            continue;
        t->ID = o->ID;
        t->Title = o->Title;
        if (AlbumMode)
            t->ArtistName = o->ArtistName;
        t->ReleaseKind = o->ReleaseKind;
        t->TrackNumber = o->TrackNumber;
        t->Score = o->Score;
        t->ASIN = o->ASIN;
        t->MoreArtists = o->MoreArtists;
        t->Accepted = true;
        Modified = true;
        // Two tracks of one album must not end up with the same name. If tracks 3 and 7 are both
        // "Intro", the later one becomes "Intro [7]". Looking at earlier tracks is enough, as each
        // pair is seen once, and the suffix cannot pile up because Title was just set afresh from
        // the catalogue.
        for (int j = 0; j < i; ++j) {
            const TTrackItem* e = album.Tracks->GetItem(j);
            if (SameText(e->Title, t->Title) && e->TrackNumber != t->TrackNumber) {
                t->Title += QStringLiteral(" [") + QString::number(t->TrackNumber) + QLatin1Char(']');
                break;
            }
        }
    }
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("<--Applytracks"));
}

// ---- change steps ----

void TMBSyncSession::BeginChangeStep()
{
    // A new step commits the one before it into the session transaction, so Undo reaches back
    // exactly one step. The list is not reloaded on this path, and references to albums held by a
    // caller stay valid.
    if (m_stepOpen)
        EndChangeStep(true);
    // The callback runs once and ahead of the first transaction, while the database is still
    // outside any change of this session.
    if (!m_firstWriteDone) {
        m_firstWriteDone = true;
        if (OnFirstWrite)
            OnFirstWrite();
    }
    // The outer transaction opens with the first step and stays open until Finish or UndoAll; the
    // inner one below belongs to this step alone.
    if (!m_levelOpen) {
        GlobalConnection->BeginTrans();
        m_levelOpen = true;
    }
    GlobalConnection->BeginTrans();
    m_stepOpen = true;
}

void TMBSyncSession::EndChangeStep(bool commit)
{
    if (!m_stepOpen)
        return;
    // Cleared before the database is called, so a failing commit or rollback is not attempted a
    // second time by a later call.
    m_stepOpen = false;
    if (commit) {
        GlobalConnection->CommitTrans();
        return;
    }
    GlobalConnection->Rollback();
    // Has to come before RefreshAll: that matches again and would pick up the stale scores. It
    // also needs the album ids still held in LocalAlbums.
    ForgetScores();
    RefreshAll();
}

void TMBSyncSession::ForgetScores()
{
    // Rolled-back rows may carry the track ids the cache knows with other
    // names and numbers.
    for (const TAlbumItem* a : LocalAlbums)
        TMatchCache::Instance().Purge(a->LibraryAlbumID);
}

void TMBSyncSession::Undo()
{
    Undone = true;
    EndChangeStep(false);
    // Cleared last, because RefreshAll puts back the value it found.
    Modified = false;
}

// The step inside must be closed first, since transactions end from the inside out; UndoAll and
// Finish both see to that.
void TMBSyncSession::CloseSessionLevel(bool commit)
{
    if (!m_levelOpen)
        return;
    m_levelOpen = false;
    if (commit)
        GlobalConnection->CommitTrans();
    else
        GlobalConnection->Rollback();
}

void TMBSyncSession::UndoAll()
{
    Undone = true;
    // Rolled back directly and not through EndChangeStep, whose RefreshAll would reload once too
    // often and carry the user's choices over.
    if (m_stepOpen) {
        m_stepOpen = false;
        GlobalConnection->Rollback();
    }
    CloseSessionLevel(false);
    Modified = false;
    // The selection is read anew, as when it was opened: no choice made
    // since survives.
    ForgetScores();
    FillTree();
    Match();
    Modified = false;
}

// Commits the open step into the session transaction and then that one. Until then another call
// can still take everything back. The destructor does not end the transactions, so the caller must
// choose between this and UndoAll.
void TMBSyncSession::Finish()
{
    EndChangeStep(true);
    CloseSessionLevel(true);
}

// ---- saving ----

void TMBSyncSession::AddMoreArtists(const TTrackItem& track, int trackId)
{
    // Adds missing links only; artists already linked stay, even if the catalogue does not name
    // them.
    if (track.MoreArtists.isEmpty())
        return;
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select artistid from moreartists where trackid = ? and deleted = 0");
    q->Params = {trackId};
    q->Open();
    QSet<int> linked;
    const int existing = q->RecordCount();
    for (; !q->Eof(); q->Next())
        linked.insert(q->Fields(0)->AsInteger());
    int added = 0;
    for (const QString& name : track.MoreArtists) {
        if (name.trimmed().isEmpty())
            continue;
        const int artistId = GetArtistID(name, TSettings::GetNameMatchMode(), true, true);
        // Also catches two names in the list that lead to the same artist, because each new id is
        // added to the set.
        if (artistId < 0 || linked.contains(artistId))
            continue;
        // The sort position continues after the existing links: with two present, new ones get 2
        // and 3. "feat." is written only for the very first link of a track.
        Exec(QStringLiteral("insert into moreartists (trackid, artistid, sortid, attrib, preview, deleted) values (?, ?, ?, ?, 1, 0)"),
             {trackId, artistId, existing + added, (existing == 0 && added == 0) ? QVariant(QStringLiteral("feat.")) : QVariant()});
        linked.insert(artistId);
        ++added;
    }
}

void TMBSyncSession::SaveSelectionRow()
{
    const QString table = AlbumMode ? QStringLiteral("album") : QStringLiteral("artist");
    const QString where = QStringLiteral(" where deleted = 0 and main=1 and %1id = ?").arg(table);
    // Anything but exactly one row is an error, and the exception makes SaveChanges roll back the
    // whole step.
    if (CountRows(QStringLiteral("select count(*) from ") + table + where, {LocalID}) != 1)
        throw EMelomark(AlbumMode ? QStringLiteral("album not found") : QStringLiteral("artist not found"));
    const QString nameColumn = Prefix() + (AlbumMode ? QStringLiteral("AlbumName") : QStringLiteral("ArtistName"));
    try {
        Exec(QStringLiteral("update %1 set %2id = ?, reviewed = ?, ambiguous = 0, %3 = ?").arg(table, Prefix(), nameColumn) + where,
             {IdOrNull(OnlineID), OnlineID.isEmpty() ? 0 : 1, OnlineName, LocalID});
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("SaveChanges.UpdateAlbum/Artist:") + (AlbumMode ? QStringLiteral("True") : QStringLiteral("False")), &e);
        throw;
    }
}

// Writes one track in two stages: number, catalogue id and artist by a direct update, then name
// and year through TMerge::RenameTitle. The order matters, because the rename may return another
// track id, which is kept in the item from then on. The result is the artist id.
int TMBSyncSession::SaveTrack(TAlbumItem& album, TTrackItem& track, bool& nameChanged)
{
    int artistId = LibraryArtist(track);
    if (AlbumMode && !track.ArtistName.trimmed().isEmpty())
        artistId = GetArtistID(track.ArtistName, TSettings::GetNameMatchMode(), true, true);
    AddMoreArtists(track, track.LibraryTrackID);
    // Note2 is the id as loaded. Discogs has no ids for single titles, so there is nothing to
    // compare in that case.
    const bool idChanged = !m_useDiscogs && track.ID != track.Note2;
    if (track.TrackNumber != LoadedNumber(track) || artistId != LibraryArtist(track) || idChanged) {
        try {
            const int rows = CountRows(QStringLiteral("select count(*) from title where main=1 and deleted = 0 and trackid = ?"), {track.LibraryTrackID});
            if (rows > 1)
                throw EMelomark(QStringLiteral("Invalid trackcount %1 for track %2 - Please run consistencycheck").arg(rows).arg(track.LibraryTrackID));
            if (rows == 1) {
                const bool committed = CountRows(QStringLiteral("select count(*) from title where main=1 and deleted = 0 and preview = 0 and trackid = ?"),
                                                 {track.LibraryTrackID})
                                       > 0;
                // A title that so far has no preview row is copied to preview before the update
                // below touches it.
                if (committed)
                    TMerge::CopyTitleToPreview(track.LibraryTrackID);
                QString sql = QStringLiteral("update title set TrackNumber = ?");
                QVariantList params{track.TrackNumber};
                if (!m_useDiscogs) {
                    sql += QStringLiteral(", mbid = ?");
                    params << IdOrNull(track.ID);
                }
                if (AlbumMode) {
                    sql += QStringLiteral(", ArtistID = ?");
                    params << artistId;
                }
                sql += QStringLiteral(" where main=1 and deleted = 0 and trackid = ?");
                params << track.LibraryTrackID;
                Exec(sql, params);
                LibraryEvents().PreviewTitles({track.LibraryTrackID});
            }
        } catch (const EMelomark& e) {
            // This error is recognised by the start of its text, so the wording must match the
            // throw above. It aborts the save, whereas other failures in this block are logged and
            // the save goes on with name and year.
            if (QString::fromUtf8(e.what()).startsWith(QStringLiteral("Invalid trackcount")))
                throw;
            LogException(kSender, QStringLiteral("SaveChanges.SetToPreview / SetMBID"), &e);
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("SaveChanges.SetToPreview / SetMBID"), &e);
        }
    }
    int year = track.Year;
    // The catalogue fills a gap but never replaces a year: a track with year 0 and an earliest
    // release in 1984 gets 1984, while one with 1991 keeps it. Values up to 1900 count as unknown
    // on both sides.
    if (const TAlbumItem* o = ChosenOnlineAlbum(album); o && year <= 1900) {
        const int earliest = GetEarliestReleaseYear(*o->Releases);
        if (earliest > 1900)
            year = earliest;
    }
    nameChanged = track.Title != LoadedName(track);
    if (nameChanged || year != track.RefID2) {
        try {
            TMerge merge;
            // The year is handed over only if it differs from the loaded one; a pure rename passes
            // an empty text.
            const QString yearText = year != track.RefID2 ? QString::number(std::max(year, 0)) : QString();
            // The engine takes the name as given (an empty one included).
            const int id = merge.RenameTitle(track.LibraryTrackID, album.LibraryFolderID, track.Title, -1, -1, QString(), yearText, -1);
            if (id >= 0)
                track.LibraryTrackID = id;
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("SaveChanges.Rename.1"), &e);
            throw;
        }
    }
    return artistId;
}

void TMBSyncSession::SaveAlbum(TAlbumItem& album)
{
    // Names swapped within an album would clash on the way: those tracks go
    // through a unique temporary name first.
    QList<QPair<TTrackItem*, QString>> second;
    for (int i = 0; i < album.Tracks->Count(); ++i) {
        TTrackItem* t = album.Tracks->GetItem(i);
        if (t->Title == LoadedName(*t))
            continue;
        // Example: "A" and "B" swap names. Each new title equals the other's loaded name, so both
        // are first saved under temporary names and get their real ones in the second pass, when
        // neither old name is taken any more.
        for (int j = 0; j < album.Tracks->Count(); ++j)
            if (j != i && SameText(t->Title, LoadedName(*album.Tracks->GetItem(j)))) {
                second << qMakePair(t, t->Title);
                t->Title = QUuid::createUuid().toString() + QLatin1Char(' ') + QString::number(i);
                break;
            }
    }
    Status(Tr("Titel des Albums") + QStringLiteral(" \"") + album.Title.left(28) + QStringLiteral("\" ") + Tr("werden umbenannt..."));
    for (TTrackItem* t : *album.Tracks) {
        bool renamed = false;
        SaveTrack(album, *t, renamed);
        if (Pump)
            Pump();
    }
    for (auto& p : second) {
        try {
            TMerge merge;
            // The real name is put back before the rename, so the item does not keep the temporary
            // one if the rename fails. Year and number were already written in the first pass and
            // are passed as unchanged.
            p.first->Title = p.second;
            merge.RenameTitle(p.first->LibraryTrackID, album.LibraryFolderID, p.second, -1, -1, QString(), QString(), -1);
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("SaveChanges.Rename.2"), &e);
        }
    }
    Status(Tr("Album") + QStringLiteral(" \"") + album.Title.left(28) + QStringLiteral("\" ") + Tr("wird gespeichert..."));
    if (AlbumMode && album.Title != album.StoredName) {
        // Repeats until the name is free, as a name typed by the user may clash too. Only other
        // compilations in the same folder count, and not those with the same catalogue id. An
        // empty or unchanged answer, or no AskAlbumName, falls back to the stored name.
        for (;;) {
            const int clashes = CountRows(QStringLiteral("select count(*) from album where main=1 and deleted=0 and sampler=1 and folderid = ? "
                                                         "and albumid <> ? and (AlbumNameCI = ? or AlbumNameKey = ?) and coalesce(%1id,'') <> ?")
                                              .arg(Prefix()),
                                          {album.LibraryFolderID, album.LibraryAlbumID, GetNameCI(album.Title),
                                           GetNameKey(album.Title, TSettings::GetNameMatchMode()), album.ID});
            if (clashes == 0)
                break;
            const QString other = AskAlbumName ? AskAlbumName(Tr("Es existiert bereits ein Album unter diesem Namen. Möchten sie den Namen ändern?"),
                                                              album.Title)
                                               : QString();
            if (other.isEmpty() || other == album.Title) {
                album.Title = album.StoredName;
                break;
            }
            album.Title = other;
        }
    }
    if (album.Title != album.StoredName) {
        Status(Tr("Album") + QStringLiteral(" \"") + album.Title + QStringLiteral("\" ") + Tr("wird umbenannt..."));
        TMerge merge;
        merge.RenameAlbum(AlbumMode ? QVariant(-1) : QVariant(album.LibraryArtistID), album.LibraryAlbumID, album.LibraryFolderID, album.Title,
                          album.IsSampler, false, false, false);
        // Renaming may leave the album under another id; the update below has to address that one.
        if (merge.ResultAlbumID >= 0)
            album.LibraryAlbumID = merge.ResultAlbumID;
    }
    const QString where = QStringLiteral(" where main=1 and deleted = 0 and albumid = ?");
    if (CountRows(QStringLiteral("select count(*) from album") + where, {album.LibraryAlbumID}) != 1)
        throw EMelomark(QStringLiteral("album not found"));
    // The set list and its values grow together, and the album id for the where clause must be
    // appended last.
    QString sql = QStringLiteral("update album set %1id = ?, ambiguous = 0").arg(Prefix());
    QVariantList params{IdOrNull(album.ID)};
    if (!album.ASIN.isEmpty()) {
        sql += QStringLiteral(", asin = ?");
        params << album.ASIN;
    }
    if (!m_useDiscogs) {
        sql += QStringLiteral(", mbtype = ?");
        params << album.ReleaseKind;
    }
    // An album counts as reviewed if it has a catalogue id or is complete. Without tracks nothing
    // can be said about completeness, so that column is left out.
    const bool reviewed = !album.ID.isEmpty();
    if (album.Tracks->Count() > 0) {
        sql += QStringLiteral(", complete = ?, reviewed = ?");
        params << (album.IsComplete ? 1 : 0) << ((reviewed || album.IsComplete) ? 1 : 0);
    } else if (reviewed) {
        sql += QStringLiteral(", reviewed = 1");
    }
    // The catalogue's title is stored beside the library's own, so it is known even where the user
    // kept a different name.
    if (const TAlbumItem* o = ChosenOnlineAlbum(album)) {
        sql += QStringLiteral(", %1AlbumName = ?").arg(Prefix());
        params << o->Title;
    }
    params << album.LibraryAlbumID;
    Exec(sql + where, params);
    // The cache knows the album by its track ids, not by the names and
    // numbers just written: its scores of this album are stale now.
    TMatchCache::Instance().Purge(album.LibraryAlbumID);
}

// Writes all applied albums as one change step; without changes or a catalogue id it does nothing.
// An error rolls the whole step back, reloads the tree and is thrown on to the caller.
void TMBSyncSession::SaveChanges()
{
    if (!Modified || OnlineID.isEmpty())
        return;
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("-->SaveChanges"));
    // Late results must not alter the albums while they are being written. Cancel changes the
    // token, so such results are dropped.
    Cancel();
    LibraryChanged = true;
    BeginChangeStep();
    // The factor is a program-wide setting, changed for the duration of the save and put back on
    // success as well as in the handler.
    const double factor = TSettings::SimilarityFactor();
    TSettings::SetSimilarityFactor(1.0);
    try {
        SaveSelectionRow();
        int total = 0, done = 0;
        for (const TAlbumItem* a : LocalAlbums)
            total += a->Tracks->Count();
        for (TAlbumItem* a : LocalAlbums) {
            if (!a->Applied)
                continue;
            SaveAlbum(*a);
            done += a->Tracks->Count();
            if (OnProgress)
                OnProgress(done, total);
        }
        // Saving the artist's name comes last, since RenameArtist may move everything to another
        // artist id. LocalID follows it, and the catalogue id is then written again, now to the
        // row of the new id.
        if (!AlbumMode) {
            const QString current = LocalName;
            QString stored;
            auto q = CreateQuery(TQueryMode::ReadOnly);
            q->SQL = QStringLiteral("select ArtistName from artist where main=1 and deleted=0 and artistid = ?");
            q->Params = {LocalID};
            q->Open();
            if (!q->IsEmpty())
                stored = q->Fields(0)->AsString();
            if (!stored.isEmpty() && stored != current) {
                TMerge merge;
                merge.RenameArtist(LocalID, -1, current, false);
                if (merge.ResultArtistID >= 0)
                    LocalID = merge.ResultArtistID;
                SaveSelectionRow();
            }
        }
        TSettings::SetSimilarityFactor(factor);
    } catch (const std::exception& e) {
        TSettings::SetSimilarityFactor(factor);
        LogException(kSender, QStringLiteral("SaveChanges.General"), &e);
        Undone = true;
        EndChangeStep(false);
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("<--SaveChanges"));
        throw;
    }
    // The step stays open after a successful save, so Undo can still take it back until the next
    // step begins or Finish commits it.
    Modified = false;
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("<--SaveChanges"));
}

int TMBSyncSession::DeleteNonMarkedTracks(TAlbumItem& album)
{
    QList<int> victims;
    for (const TTrackItem* t : *album.Tracks)
        if (!t->Accepted)
            victims << t->LibraryTrackID;
    // Leaving before BeginChangeStep matters: opening a step would commit the previous one and so
    // end the chance to undo it.
    if (victims.isEmpty())
        return 0;
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("-->acDeleteNonMarkedTracksExecute"));
    BeginChangeStep();
    TMerge merge;
    for (int id : victims)
        merge.DeleteTitle(id, true);
    LibraryChanged = true;
    album.Tracks->RemoveIf([&victims](const TTrackItem& t) { return victims.contains(t.LibraryTrackID); });
    TMatchCache::Instance().Purge(album.LibraryAlbumID);
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("<--acDeleteNonMarkedTracksExecute"));
    return int(victims.size());
}

// ---- automatic assignment ----

std::vector<std::unique_ptr<TTrackItem>> TMBSyncSession::CollectUnassigned(const TAlbumItem* onlyAlbum) const
{
    // Gathers copies of the tracks that are not both marked and assigned; a track with a candidate
    // but no mark is included. Working on copies leaves the tree alone until the result is
    // committed.
    std::vector<std::unique_ptr<TTrackItem>> list;
    for (const TAlbumItem* a : LocalAlbums) {
        if (onlyAlbum && a != onlyAlbum)
            continue;
        for (const TTrackItem* t : *a->Tracks) {
            if (TAlbumRows::IsPlaceholder(*t) || (t->Accepted && t->ChosenCandidate >= 0))
                continue;
            std::unique_ptr<TTrackItem> copy(t->Clone());
            copy->Candidates->Clear();
            copy->ChosenCandidate = -1;
            if (copy->AlbumTitle.isEmpty())
                copy->AlbumTitle = a->Title;
            if (copy->ArtistName.isEmpty())
                copy->ArtistName = a->ArtistName;
            list.push_back(std::move(copy));
        }
    }
    return list;
}

// Finds the best catalogue track for one local track and returns it with the alternatives as
// candidates. Null comes back without a catalogue id, for Discogs, and when no hit scores above
// zero.
std::unique_ptr<TTrackItem> TMBSyncSession::SearchTrackOnline(const TTrackItem& local)
{
    if (OnlineID.isEmpty() || m_useDiscogs)
        return nullptr;
    TTrackList found;
    try {
        if (AlbumMode) {
            // Title with artist is tried first; if that gives nothing, the title alone is
            // searched, with a shorter list.
            if (!m_client->SearchTrackOfArtist(local.Title, local.ArtistName, 50, found) || found.IsEmpty()) {
                found.Clear();
                m_client->SearchTrack(local.Title, found, 25);
            }
        } else {
            QString title = local.Title;
            // The search syntax reads both characters as wildcards, so a title such as "Why?"
            // would be searched as a pattern.
            title.remove(QLatin1Char('*'));
            title.remove(QLatin1Char('?'));
            m_client->SearchRecording(OnlineID, QString(), 50, found, title);
        }
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("search(ArtistAlbum)Tracks()"), &e);
    }
    int best = -1;
    double bestScore = 0;
    QList<double> scores;
    for (int i = 0; i < found.Count(); ++i) {
        const double s = ScoreTrackMatch(local, *found.GetItem(i));
        scores << s;
        if (s > bestScore) {
            bestScore = s;
            best = i;
        }
    }
    if (best < 0)
        return nullptr;
    const TTrackItem& b = *found.GetItem(best);
    std::unique_ptr<TTrackItem> result(b.Clone());
    result->Candidates->Clear();
    // Half comes from the catalogue's own score and half from the comparison with the local track:
    // 90 and 0.8 give 45 + 40 = 85. The best hit was chosen by the comparison alone.
    result->Score = int(std::lround(0.5 * b.Score + 50 * bestScore));
    QList<TAmbiguousItem*> entries;
    for (int i = 0; i < found.Count(); ++i) {
        const int combined = int(std::lround(50 * scores[i] + 0.5 * found.GetItem(i)->Score));
        // Weak alternatives are left out: 40 and 0.2 give 20 + 10 = 30, which is just dropped. The
        // best hit stays whatever its value, as the chosen index below relies on it.
        if (combined <= 30 && i != best)
            continue;
        TTrackItem* copy = found.GetItem(i)->Clone();
        copy->Candidates->Clear();
        copy->Score = combined;
        auto* entry = new TAmbiguousItem(combined, copy, nullptr, i);
        // The list of hits ends with this method, so each entry gets its own clone and is told to
        // own it.
        entry->OwnsItems = true;
        entries << entry;
    }
    // Highest score first; the best result leads whatever its combined value.
    std::stable_sort(entries.begin(), entries.end(), [best](const TAmbiguousItem* x, const TAmbiguousItem* y) {
        if ((x->Index == best) != (y->Index == best))
            return x->Index == best;
        return x->Score > y->Score;
    });
    for (TAmbiguousItem* e : entries)
        result->Candidates->Add(e);
    // Index 0 is the best hit because the sort put it first, even ahead of entries with a higher
    // combined score.
    result->ChosenCandidate = 0;
    return result;
}

// Moves marked tracks into their catalogue albums in the library. It opens no change step itself,
// so the caller has to do that first to be able to roll back when an exception leaves this method
// midway.
int TMBSyncSession::CommitMatchedTtracks(const std::vector<std::unique_ptr<TTrackItem>>& tracks, int& skipped)
{
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("-->CommitMatchedTtracks"));
    skipped = 0;
    int written = 0;
    int total = 0;
    for (const auto& t : tracks)
        total += (t->Accepted && t->MatchedItem) ? 1 : 0;
    QSet<int> artistsSeen;
    TMerge merge;
    int n = 0;
    for (const auto& t : tracks) {
        if (!t->Accepted || !t->MatchedItem) {
            ++skipped;
            continue;
        }
        // The user may have picked another candidate of the match; without one the match itself is
        // used.
        const TTrackItem* chosen = AssignedOnlineTrack(*t->MatchedItem);
        const TTrackItem& r = chosen ? *chosen : *t->MatchedItem;
        if (OnProgress)
            OnProgress(++n, total);
        AddMoreArtists(r, t->LibraryTrackID);
        ++written;
        int artistId = LocalID;
        if (AlbumMode) {
            artistId = GetArtistID(r.ArtistName, TSettings::GetNameMatchMode(), true, true);
            // Each artist is handled once per run. The first update fills in the catalogue id and
            // name only if the artist has none and was not reviewed, so an earlier choice by the
            // user is kept.
            if (!artistsSeen.contains(artistId) && !r.ArtistID.isEmpty()) {
                artistsSeen.insert(artistId);
                if (CountRows(QStringLiteral("select count(*) from artist where artistid=? and main=1 and deleted=0"), {artistId}) == 1) {
                    Exec(QStringLiteral("update artist set mbid = ?, mbArtistName = ? where artistid=? and main=1 and deleted=0 "
                                        "and coalesce(mbid, '') = '' and reviewed = 0"),
                         {r.ArtistID, r.ArtistName, artistId});
                    Exec(QStringLiteral("update artist set reviewed = 1, ambiguous = 0 where artistid=? and main=1 and deleted=0"), {artistId});
                }
            }
        }
        const bool compilation = AlbumMode && r.ReleaseKind.toUpper().contains(QStringLiteral("COMPILATION"));
        // Compilations go to the sampler folder, and in artist mode the titles go to TargetFolder.
        // In album mode other titles follow the artist: the lowest folder id among the artist's
        // albums, or folder 1 if there are none.
        int folder = compilation ? merge.SamplerFolder : TargetFolder;
        if (AlbumMode && !compilation) {
            auto q = CreateQuery(TQueryMode::ReadOnly);
            q->SQL = QStringLiteral("select folderid from album where artistid = ? and main=1 and deleted=0 and sampler=0 order by folderid");
            q->Params = {artistId};
            q->Open();
            folder = q->IsEmpty() ? 1 : q->Fields(0)->AsInteger();
        }
        const QString albumName = r.AlbumTitle;
        TMerge::DeleteSecondaryRows(QStringLiteral("Album"), QStringLiteral("AlbumNameCI"),
                                    compilation ? QStringLiteral(" and (sampler=1) ") : QStringLiteral(" and artistid = %1 and (sampler = 0) ").arg(artistId),
                                    folder, GetNameCI(albumName));
        const int albumId = GetAlbumID(albumName, compilation ? -1 : artistId, folder, QString(), TSettings::GetNameMatchMode(), compilation, true,
                                       false, 0, 0);
        if (CountRows(QStringLiteral("select count(*) from album where main=1 and deleted = 0 and albumid = ?"), {albumId}) != 1)
            throw EMelomark(QStringLiteral("album not found (%1)").arg(
                CountRows(QStringLiteral("select count(*) from album where main=1 and deleted = 0 and albumid = ?"), {albumId})));
        QString sql = QStringLiteral("update album set mbid = ?, reviewed = ?, ambiguous = 0, mbAlbumName = ?");
        QVariantList params{IdOrNull(r.ReleaseID), r.ReleaseID.isEmpty() ? 0 : 1, albumName};
        if (!r.ASIN.isEmpty()) {
            sql += QStringLiteral(", asin = ?");
            params << r.ASIN;
        }
        params << albumId;
        Exec(sql + QStringLiteral(" where main=1 and deleted = 0 and albumid = ?"), params);
        // This reads the sampler flag itself, not a count; the check above made sure that exactly
        // one row answers.
        const bool sampler = CountRows(QStringLiteral("select sampler from album where main=1 and deleted = 0 and albumid = ?"), {albumId}) != 0;
        t->Accepted = true;
        const int moved = merge.ReassignTitle(t->LibraryTrackID, albumId, folder, artistId, false, albumName, r.ArtistName, sampler, true);
        // The title may have a new id after the move, so the rename uses the returned one. A
        // negative result means there is nothing to rename.
        if (moved >= 0) {
            try {
                merge.RenameTitle(moved, folder, r.Title, r.TrackNumber, -1, QString(), QString(), -1);
            } catch (const std::exception& e) {
                // The title is in its album already; a refused rename only
                // leaves its old name and number, which the user sees.
                LogException(kSender, QStringLiteral("CommitMatchedTtracks.Rename"), &e);
            }
        }
        LibraryChanged = true;
    }
    // The pair -1, -1 tells the progress display that the run is over.
    if (OnProgress)
        OnProgress(-1, -1);
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("<--CommitMatchedTtracks"));
    return written;
}
