/*
 * Fills in catalogue ids for library artists or albums from MusicBrainz or Discogs, using up to
 * four task threads. A start method resets the state, reads the work list from the database and
 * launches the threads, which fetch items through the GetNext callbacks and deliver answers
 * through the OnDone callbacks. Those callbacks pick the best match and update the library rows. A
 * run id stamped on the tasks keeps answers from an earlier run out of the current one. The run
 * ends when the last thread reports its end, or through Cancel, and the done callback is guarded
 * by a flag so that it fires once per run.
 */
#include "online/MusicBrainzCheck.h"

#include "core/Errors.h"
#include "core/Logging.h"
#include "core/TextUtils.h"
#include "database/NameForms.h"
#include "database/Query.h"
#include "import/Merge.h"
#include "online/Discogs.h"

#include <QDateTime>

#include <cmath>

namespace {

constexpr const char* kSender = "TMBCheck";

// Process-wide, across runs: every launched thread gets the next number.
std::atomic<int> g_threadNumber{-1};

bool IsOfficialKind(const QString& kind) { return kind.toUpper().contains(QLatin1String("OFFICIAL")); }

// An empty id is stored as NULL, never as an empty string; the start queries accept both as "no id
// yet".
QVariant IdOrNull(const QString& id) { return id.isEmpty() ? QVariant() : QVariant(id); }

} // namespace

TMBCheck::TMBCheck(bool discogs, bool useCache, TProgress progress, TDone onDone, int proxyPort, const QString& proxyServer)
    : m_discogs(discogs), m_useCache(useCache), m_progress(std::move(progress)), m_onDone(std::move(onDone)), m_proxyPort(proxyPort),
      m_proxyServer(proxyServer)
{
}

TMBCheck::~TMBCheck()
{
    // Threads still running must not call back into a freed object.
    for (TMBThread* t : std::as_const(m_alive)) {
        t->OnTerminate = nullptr;
        t->Cancel();
    }
}

std::unique_ptr<TMusicBrainz> TMBCheck::NewClient() const
{
    // A client from MakeClient is used exactly as delivered: the proxy settings below reach only
    // the clients made here.
    if (MakeClient)
        return MakeClient();
    std::unique_ptr<TMusicBrainz> c;
    if (m_discogs)
        c = std::make_unique<TDiscogs>();
    else
        c = std::make_unique<TMusicBrainz>();
    c->SetProxyServer(m_proxyServer);
    c->SetProxyPort(m_proxyPort);
    return c;
}

// Prepares the members for a new run but leaves m_runningThreads and m_alive alone, since threads
// of an earlier run may still have to report their end. The work lists are refilled by the start
// methods, and m_filter is kept from run to run.
void TMBCheck::Reset()
{
    for (TMBThread*& t : m_slots)
        t = nullptr;
    m_startTime = DateTimeToDayNumber(QDateTime::currentDateTime());
    m_cancelled = false;
    m_failure.clear();
    m_doneReported = false;
    m_started = true;
    m_nextItem = 1;
    m_itemsDone = 0;
    m_rowsWritten = 0;
    m_tasksHandedOut = 0;
    // The id goes down to the millisecond: 3 February 2024, 14:05:09.007 becomes
    // 03022024140509007. Tasks carrying another id are neither given work nor have their answers
    // stored.
    m_runId = QDateTime::currentDateTime().toString(QStringLiteral("ddMMyyyyHHmmsszzz"));
    if (!m_filter)
        m_filter = NewClient();
}

// Needs m_total and the work list to be final, because the thread count follows from m_total: 0
// items give 1 thread, 2 give 3, and 3 or more give 4. The single thread of an empty run matters,
// as the end of a run is reported only from ThreadTerminated or Cancel.
void TMBCheck::LaunchThreads(bool albums)
{
    m_albumRun = albums;
    const int count = ThreadCountFor(m_total);
    for (int k = 0; k < count; ++k) {
        // Counted before the thread exists, so that its own ThreadTerminated finds it included in
        // the number it decrements.
        ++m_runningThreads;
        const int number = ++g_threadNumber;
        if (albums)
            WriteLog(kSender, LOG_DEBUG, QStringLiteral("Launching Thread %1, id %2...").arg(k).arg(m_runId));
        else
            WriteLog(kSender, LOG_DEBUG, QStringLiteral("Launching Thread %1...").arg(k + 1));
        ++m_threadsLaunched;
        auto onTerminate = [this](TMkThread* t) { ThreadTerminated(t); };
        TMBThread::TTaskCallback done, next;
        if (albums) {
            // The failure test comes first: a task whose service was not reached must neither
            // count as a finished item nor be read as "no match".
            done = [this](TTask& t) {
                if (!StopWhenUnreachable(t))
                    OnAlbumDone(t);
            };
            next = [this](TTask& t) { GetNextAlbum(t); };
        } else {
            done = [this](TTask& t) {
                if (!StopWhenUnreachable(t))
                    OnArtistDone(t);
            };
            next = [this](TTask& t) { GetNextArtist(t); };
        }
        auto* thread = new TMBThread(NewClient(), OnError, number, m_runId, std::move(onTerminate), std::move(done), std::move(next));
        // Slots are what Cancel walks through, while m_alive is what the destructor walks through.
        // With four threads at most, k stays within 0 to 3 and the limit to the last slot does not
        // take effect.
        m_slots[std::min(k, kSlots - 1)] = thread;
        m_alive.insert(thread);
    }
}

// Decides whether a task may receive new work. It also turns false once m_nextItem has passed
// m_total, which is how the threads run out of items.
bool TMBCheck::TaskBelongsToRun(const TTask& task) const
{
    return m_started && !m_cancelled && m_nextItem <= m_total && task.RunID == m_runId;
}

// ---- Artists ----

void TMBCheck::StartArtists()
{
    Reset();
    const QString p = Prefix();
    // Picks main, undeleted artists that have no id in the chosen catalogue and own at least one
    // main, undeleted album. The column names are built from Prefix, so the same text reads mbid
    // or dgid.
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral(" select artistid, artistname  from artist  where main=1  and deleted = 0  and ((") + p + QStringLiteral("id is NULL) or (") +
             p + QStringLiteral("id = '')) ") + (IncludeReviewed ? QString() : QStringLiteral(" and (reviewed=0) ")) +
             QStringLiteral(" and artistid in (select artistid from album where album.main=1 and album.deleted=0) order by artistid");
    q->Open();
    // The rows are copied into a list that stays unchanged during the run, because a task refers
    // to its artist only by position.
    m_artists.clear();
    for (; !q->Eof(); q->Next())
        m_artists.append({q->Fields(0)->AsInteger(), q->Fields(1)->AsString()});
    m_total = int(m_artists.size());
    LaunchThreads(false);
}

void TMBCheck::GetNextArtist(TTask& task)
{
    // Set first, so that every early return hands out no work.
    task.Kind = TTask::None;
    try {
        if (!TaskBelongsToRun(task))
            return;
        while (m_nextItem <= m_total && !m_cancelled) {
            const TArtistRow& row = m_artists.at(m_nextItem - 1);
            // The index counts from 1; OnArtistDone subtracts 1 to find the same row again.
            task.ItemIndex = m_nextItem;
            ++m_nextItem;
            // Artists with a blank name use up their position but never become a task. With 10
            // artists, 2 of them blank, the progress therefore stops at 8 of 10.
            if (row.Name.trimmed().isEmpty())
                continue;
            task.Query = row.Name;
            task.Kind = TTask::ArtistSearch;
            ++m_tasksHandedOut;
            return;
        }
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Exception in GetNextArtist"), &e);
        task.Kind = TTask::None;
    }
}

// Takes the first acceptable hit in the order the service gave and goes on counting the others,
// only to learn whether the choice was unique.
void TMBCheck::OnArtistDone(TTask& task)
{
    try {
        ++m_itemsDone;
        if (m_cancelled || task.RunID != m_runId || task.ItemIndex < 1 || task.ItemIndex > m_artists.size())
            return;
        if (m_progress)
            m_progress(m_itemsDone, m_total);
        // The progress display lets the user cancel.
        if (m_cancelled || !task.ArtistResult)
            return;
        const TArtistRow& row = m_artists.at(task.ItemIndex - 1);
        const TArtistItem* choice = nullptr;
        int matches = 0;
        for (const TArtistItem* a : *task.ArtistResult) {
            const QString type = a->ArtistType.toLower();
            if (type == QLatin1String("other") || type == QLatin1String("character"))
                continue;
            // Only MusicBrainz hits are judged by score: 75 is refused, 76 goes on to the name
            // test. Discogs hits depend on the name alone.
            if (!m_discogs && a->Score <= 75)
                continue;
            // With name similarities of 100, 80 and 60 the first hit is chosen and matches becomes
            // 2, so the artist is stored as ambiguous.
            if (GetNameSimilarity(row.Name, a->Name) > 75) {
                ++matches;
                if (!choice)
                    choice = a;
            }
        }
        // Without a match nothing is written, so the artist still has no id and a later run
        // searches for it again.
        if (!choice)
            return;
        const QString p = Prefix();
        auto q = CreateQuery(TQueryMode::ReadOnly);
        // The conditions on main and deleted are repeated because the row may have changed since
        // StartArtists read it.
        q->SQL = QStringLiteral("update artist set ") + p + QStringLiteral("id = ?, ambiguous = ?, ") + p +
                 QStringLiteral("ArtistName = ? where artistid = ? and main = 1 and deleted = 0");
        q->Params = {IdOrNull(choice->ID), matches != 1 ? 1 : 0, choice->Name + QStringLiteral(" :: ") + choice->Disambiguation, row.ArtistID};
        q->ExecSQL();
        ++m_rowsWritten;
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("exception in OnArtistDone"), &e);
    }
}

// ---- Albums ----

void TMBCheck::StartAlbums()
{
    Reset();
    const QString p = Prefix();
    m_queue.clear();
    {
        // First part of the queue: artists that already have a catalogue id and own an album
        // without one. Text holds the catalogue id and LibraryID the artist, so one request serves
        // all albums of that artist.
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral(" select artistid, ") + p + QStringLiteral("id  from artist  where        main=1    and deleted = 0    and (") + p +
                 QStringLiteral("id is not NULL)    and (") + p +
                 QStringLiteral("id <> '')    and exists (        select *         from album         where album.artistid = artist.artistid "
                                "          and ((album.") +
                 p + QStringLiteral("id = '') or (album.") + p + QStringLiteral("id is null))           ") +
                 (IncludeReviewed ? QString() : QStringLiteral(" and album.reviewed = 0 ")) + QStringLiteral("       ) order by artistid");
        q->Open();
        for (; !q->Eof(); q->Next()) {
            // The SQL excludes empty ids but not ids made of blanks; trimming catches those.
            const QString id = q->Fields(1)->AsString().trimmed();
            if (!id.isEmpty())
                m_queue.append({id, q->Fields(0)->AsInteger(), false});
        }
    }
    {
        // Second part: compilations (sampler=1), which cannot be found through one artist. Here
        // Text holds the album name and LibraryID the album, the opposite of the artist entries
        // above.
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral(" select albumid, albumname  from album  where main=1    and deleted = 0 ") +
                 (IncludeReviewed ? QString() : QStringLiteral(" and reviewed = 0 ")) + QStringLiteral("   and trackcount > 0    and ((") + p +
                 QStringLiteral("id is NULL)    or (") + p + QStringLiteral("id = ''))    and sampler=1 order by albumid");
        q->Open();
        for (; !q->Eof(); q->Next()) {
            const QString name = q->Fields(1)->AsString().trimmed();
            if (!name.isEmpty() && !IsUnknownAlbum(name))
                m_queue.append({name, q->Fields(0)->AsInteger(), true});
        }
    }
    m_total = int(m_queue.size());
    LaunchThreads(true);
}

void TMBCheck::GetNextAlbum(TTask& task)
{
    task.Kind = TTask::None;
    try {
        if (!TaskBelongsToRun(task) || m_nextItem > m_queue.size())
            return;
        const TQueueItem& item = m_queue.at(m_nextItem - 1);
        task.Query = item.Text;
        task.ItemIndex = m_nextItem;
        // The kind tells the two meanings of Query apart: an album name to search for, or an
        // artist id whose releases are wanted.
        task.Kind = item.Compilation ? TTask::CompilationSearch : TTask::AlbumsOfArtist;
        ++m_nextItem;
        ++m_tasksHandedOut;
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Exception in GetNextAlbum"), &e);
        task.Kind = TTask::None;
    }
}

bool TMBCheck::NamesPreferredCountry(const TAlbumItem& album) const
{
    // The brackets are part of the searched text, so the letters DE inside a longer word do not
    // count. The name is compared in upper case because m_countryName is kept that way.
    const QString dates = FormatReleaseDates(*album.Releases);
    return dates.contains(QLatin1Char('(') + m_countryCode + QLatin1Char(')')) ||
           dates.toUpper().contains(QLatin1Char('(') + m_countryName + QLatin1Char(')'));
}

// Handles one answer, which may concern many library albums: for an artist entry, each album of
// that artist still lacking a clear id is matched against the same list of releases.
void TMBCheck::OnAlbumDone(TTask& task)
{
    ++m_itemsDone;
    if (m_cancelled || task.RunID != m_runId || task.ItemIndex < 1 || task.ItemIndex > m_queue.size())
        return;
    if (m_progress)
        m_progress(m_itemsDone, m_total);
    if (m_cancelled || !task.AlbumResult)
        return;
    try {
        TAlbumList& found = *task.AlbumResult;
        // Shortens the list in place before matching, so releases refused by the status or country
        // settings cannot win or make a match ambiguous.
        if (!m_discogs && m_filter)
            m_filter->FilterAlbums(found);
        const TQueueItem& item = m_queue.at(task.ItemIndex - 1);
        const QString p = Prefix();
        auto q = CreateQuery(TQueryMode::ReadOnly);
        if (item.Compilation)
            q->SQL = QStringLiteral("select albumid, albumname, ") + p + QStringLiteral("id, ambiguous, mbtype from album where albumid = ? and main=1 and deleted = 0");
        else
            q->SQL = QStringLiteral("select albumid, albumname, ") + p +
                     QStringLiteral("id, ambiguous, mbtype from album where sampler = 0 and artistid = ? and main=1 and deleted = 0") +
                     (IncludeReviewed ? QString() : QStringLiteral(" and reviewed = 0"));
        // One parameter fits both queries, since LibraryID is an album id for compilations and an
        // artist id otherwise.
        q->Params = {item.LibraryID};
        q->Open();
        struct Row {
            int id;
            QString name, stored, type;
            bool ambiguous;
        };
        // The rows are read out completely before MatchAlbumRow starts to update the same table.
        QList<Row> rows;
        for (; !q->Eof(); q->Next())
            rows.append({q->Fields(0)->AsInteger(), q->Fields(1)->AsString(), q->Fields(2)->AsString(), q->Fields(4)->AsString(),
                         q->Fields(3)->AsInteger() != 0});
        for (const Row& r : rows) {
            // Tested for each row because the track comparison inside MatchAlbumRow makes a
            // request, during which the run can be cancelled.
            if (m_cancelled)
                return;
            // An album with a clear id is left alone; one marked ambiguous is tried again and may
            // get another release.
            if (!r.stored.isEmpty() && !r.ambiguous)
                continue;
            MatchAlbumRow(r.id, r.name, r.stored, r.type, found);
        }
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("exception in OnAlbumDone"), &e);
    }
}

// Ranks the releases twice in one pass: chosen follows the title and release kind, bestIndex the
// distance in track count. The second ranking overrides the first whenever it found something. The
// result is then checked track by track and written to the album row.
void TMBCheck::MatchAlbumRow(int albumId, const QString& albumName, const QString& storedId, const QString& storedType, const TAlbumList& found)
{
    const int localCount = QueryCount(QStringLiteral("select count(*) as anz from title where albumid = %1 and deleted = 0").arg(albumId));
    const QString name = TMerge::GetAlbumNameWithoutDisc(albumName);

    int bestDiff = 99999, matchCount = 0, equalCount = 0, chosen = -1, bestIndex = -1, countryChoice = -1, bestCountry = -1;
    QString lastKind, bestKind;
    for (int i = 0; i < found.Count(); ++i) {
        const TAlbumItem* a = found[i];
        if (!(m_discogs || a->Score > 80))
            continue;
        if (GetNameSimilarity(name, a->Title) <= 80)
            continue;
        ++matchCount;
        // Once a kind is set, a release of another kind replaces it only if it is an official one:
        // "Official" after "Bootleg" is taken, "Promotion" after "Official" is not.
        const bool otherKind = !m_discogs && !lastKind.isEmpty() && lastKind != a->ReleaseKind && !IsOfficialKind(a->ReleaseKind);
        if (!otherKind) {
            lastKind = a->ReleaseKind;
            if (NamesPreferredCountry(*a))
                countryChoice = i;
            chosen = i;
        }
        const int d = std::abs(a->TrackCount - localCount);
        if (m_discogs || d <= bestDiff) {
            // Counts the releases sharing the smallest distance. With 12 local titles and
            // MusicBrainz releases of 14, 12, 12 and 10 tracks the distances are 2, 0, 0 and 2;
            // the count goes 1, 1, 2 and the last release is skipped.
            equalCount = d < bestDiff ? 1 : equalCount + 1;
            bestDiff = d;
            if (!m_discogs && !bestKind.isEmpty() && bestKind != a->ReleaseKind && !IsOfficialKind(a->ReleaseKind))
                continue;
            bestIndex = i;
            bestKind = a->ReleaseKind;
            if (NamesPreferredCountry(*a))
                bestCountry = i;
        }
    }
    if (countryChoice >= 0)
        chosen = countryChoice;
    if (bestIndex >= 0) {
        matchCount = equalCount;
        // A release of the preferred country is taken before the last one found at the best
        // distance.
        const int pick = bestCountry >= 0 ? bestCountry : bestIndex;
        // A nearly identical title with exactly the local track count settles the matter, even if
        // several releases tied.
        if (GetNameSimilarity(name, found[pick]->Title) > 98 && found[pick]->TrackCount == localCount)
            matchCount = 1;
        chosen = pick;
    }
    if (chosen < 0)
        return;
    const TAlbumItem& c = *found[chosen];
    // Decides only about the preview copy. The update further down also runs for an unchanged
    // assignment, to renew the ambiguous, complete and checked columns.
    bool changed = storedId != c.ID;
    if (!m_discogs && storedType != c.ReleaseKind)
        changed = true;
    bool complete = false;
    // The comparison costs a further request, so it is made only when the track counts already
    // agree.
    if (c.TrackCount == localCount) {
        complete = CompareTracks(c.ID, albumId);
        // Leaves before the first write, so a cancelled comparison does not touch the album.
        if (m_cancelled)
            return;
    }
    // The preview copy first, so that a rollback brings back the row as it
    // was before the run.
    if (changed)
        TMerge::CopyAlbumToPreview(albumId);
    const QString p = Prefix();
    QString sql = QStringLiteral("update album set ") + p + QStringLiteral("id = ?, ") + p +
                  QStringLiteral("AlbumName = ?, ambiguous = ?, complete = ?, checked = ?");
    // A complete track match overrules the count: such an album is never ambiguous, however many
    // releases tied.
    QVariantList params{IdOrNull(c.ID), c.Title + QStringLiteral(" :: ") + QString::number(c.TrackCount) + QStringLiteral(" :: ") +
                                             FormatReleaseDates(*c.Releases),
                        complete ? 0 : (matchCount != 1 ? 1 : 0), complete ? 1 : 0, m_startTime};
    // A completely matched album counts as reviewed, so later runs pass over it unless
    // IncludeReviewed is set.
    if (complete)
        sql += QStringLiteral(", reviewed = 1");
    if (!m_discogs) {
        sql += QStringLiteral(", mbtype = ?");
        params << c.ReleaseKind;
    }
    if (!c.ASIN.isEmpty()) {
        sql += QStringLiteral(", asin = ?");
        params << c.ASIN;
    }
    // The placeholders are filled by position: each optional column adds its text and its value
    // together, and the album id has to come last.
    sql += QStringLiteral(" where albumid = ? and main = 1 and deleted = 0");
    params << albumId;
    auto u = CreateQuery(TQueryMode::ReadOnly);
    u->SQL = sql;
    u->Params = params;
    u->ExecSQL();
    try {
        const int year = GetEarliestReleaseYear(*c.Releases);
        // A year of 1900 or less is treated as unknown, the same limit SetAlbumYear uses for the
        // stored years.
        if (year > 1900)
            SetAlbumYear(albumId, year);
    } catch (const std::exception& e) {
        // A year that cannot be set leaves the album's assignment standing.
        LogException(kSender, QStringLiteral("SetAlbumYear(%1)").arg(albumId), &e);
    }
    ++m_rowsWritten;
}

// Walks through the local titles in order and stops at the first difference. Release tracks beyond
// the last local title are not looked at, which is why MatchAlbumRow calls this only for equal
// track counts. A failed request gives false, so the album is not marked complete.
bool TMBCheck::CompareTracks(const QString& releaseId, int albumId)
{
    std::unique_ptr<TMusicBrainz> client = NewClient();
    client->OnError = OnError;
    TTrackList online;
    if (!client->GetAlbumTracks(releaseId, online, -1))
        return false;
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select tracknumber, trackname, duration from title  where albumid=? and deleted = 0  order by tracknumber");
    q->Params = {albumId};
    q->Open();
    int i = 0;
    for (; !q->Eof(); q->Next()) {
        ++i;
        const TTrackItem* t = online.GetItem(i - 1);
        if (!t)
            return false;
        // Local numbers have to run 1, 2, 3 without a gap or a duplicate: the numbers 1, 2, 4 fail
        // at the third title.
        if (q->Fields(0)->AsInteger() != i)
            return false;
        const QString local = q->Fields(1)->AsString();
        const QString a = local.toUpper(), b = t->Title.toUpper();
        // One title containing the other is enough, so "Song" matches "Song (Live)"; otherwise the
        // similarity must reach 90.
        if (!a.contains(b) && !b.contains(a) && GetNameSimilarity(local, t->Title) < 90)
            return false;
        // Durations are fractions of a day, and 86400 turns the difference into seconds: 200 s
        // against 209 s passes, 200 s against 211 s fails.
        if (std::abs(q->Fields(2)->AsFloat() - t->Duration) * 86400.0 > 10.0)
            return false;
    }
    return true;
}

void TMBCheck::SetAlbumYear(int albumId, int year)
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    // A missing year reads as 0 here, so it falls under the same limit as an implausible one;
    // titles with a year after 1900 keep it.
    q->SQL = QStringLiteral("select trackid from title where albumid=? and main=1 and deleted = 0 and coalesce(ID3Year, 0) <= 1900");
    q->Params = {albumId};
    q->Open();
    QList<int> ids;
    for (; !q->Eof(); q->Next())
        ids << q->Fields(0)->AsInteger();
    if (ids.isEmpty())
        return;
    // One engine for the run: making one reads the library's stop words.
    if (!m_merge)
        m_merge = std::make_unique<TMerge>();
    for (int id : ids) {
        QVariant stored;
        m_merge->SetTitleProperty(id, QStringLiteral("ID3Year"), year, stored);
    }
}

// ---- End ----

void TMBCheck::ThreadTerminated(TMkThread* thread)
{
    // The slot is emptied so that a later Cancel does not reach for a thread that has ended.
    for (TMBThread*& t : m_slots)
        if (t == thread)
            t = nullptr;
    m_alive.remove(static_cast<TMBThread*>(thread));
    const int left = --m_runningThreads;
    const auto* mb = dynamic_cast<const TMBThread*>(thread);
    WriteLog(kSender, LOG_DEBUG,
             QStringLiteral("Thread %1 (%2) terminated. Remaining number of threads: %3")
                 .arg(mb ? mb->Number : -1)
                 .arg(mb ? mb->Name : QString())
                 .arg(left));
    // Only the last thread to end reports the run.
    if (left > 0)
        return;
    try {
        // A cancelled run reports its end directly, without the closing progress call that Finish
        // makes.
        if (!m_cancelled)
            Finish();
        else if (!m_doneReported && m_onDone) {
            m_doneReported = true;
            m_onDone(this);
        }
    } catch (...) {
        LogCaught();
    }
}

void TMBCheck::Finish()
{
    if (m_cancelled)
        return;
    try {
        // The pair -1, -1 marks the end of the run; OnArtistDone and OnAlbumDone always pass a
        // count of at least 1.
        if (m_progress)
            m_progress(-1, -1);
    } catch (...) {
        LogCaught();
    }
    // Tested after the progress call because that call may cancel the run, and Cancel then reports
    // the end itself.
    if (m_doneReported)
        return;
    // Set before the callback, so that a Cancel from inside it does not report a second time.
    m_doneReported = true;
    try {
        if (m_onDone)
            m_onDone(this);
    } catch (...) {
        LogCaught();
    }
}

bool TMBCheck::StopWhenUnreachable(const TTask& task)
{
    // A failure from an earlier run must not end the current one; it returns false here and is
    // then dropped by the run id test in the done callbacks.
    if (task.Failure.isEmpty() || task.RunID != m_runId)
        return false;
    // Every further item would fail the same way: the run ends, saying why.
    if (m_failure.isEmpty() && !m_cancelled) {
        m_failure = task.Failure;
        WriteLog(kSender, LOG_WARN, m_failure + QStringLiteral("; the run ends"));
        Cancel();
    }
    return true;
}

void TMBCheck::Cancel()
{
    // Set before the threads are stopped, so that callbacks arriving from now on neither hand out
    // nor store anything.
    m_cancelled = true;
    for (int n = 0; n < kSlots; ++n) {
        TMBThread* t = m_slots[n];
        if (!t)
            continue;
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("Cancelling thread %1...").arg(n));
        try {
            t->Cancel();
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("Failed to terminate thread %1").arg(n), &e);
        }
        // A second Cancel skips this thread. It stays in m_alive and in the running count until
        // ThreadTerminated is called for it.
        m_slots[n] = nullptr;
    }
    // A run whose threads have all ended already reports at once.
    if (m_runningThreads.load() <= 0 && m_started && !m_doneReported && m_onDone) {
        m_doneReported = true;
        m_onDone(this);
    }
}
