/*
 * Answers type-ahead searches from an in-memory index of artist, album and title names. BuildIndex
 * files each id under the prefixes of its words; RunLookup tries the spreadings of the search
 * words over the three kinds, and SpreadAssignment narrows the resulting bit sets by one another.
 * The ids go as a copied TLookupMatch to BuildResults, which adds related ids from the database
 * and fills Results and ResultRows. With StartLookup the first half runs on a worker thread.
 * LookupLock guards the index: a name change that finds it taken is queued, and the holder applies
 * it in ReleaseLock.
 */
#include "LookupTools.h"
#include "LookupReads.h"

#include "core/LibraryEvents.h"
#include "core/Logging.h"
#include "core/QuestionService.h"
#include "core/Registry.h"
#include "database/Connection.h"
#include "database/Query.h"
#include "database/RowQueries.h"
#include "database/Settings.h"

#include <QCoreApplication>
#include <QFile>
#include <QMetaObject>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sqlite3.h>

// The receiver made in FollowNameChanges reads this at each event; while it is null, name changes
// are passed over.
TLookupHandler* LookupHandler = nullptr;

// Recursive, so a thread that already holds it can take it again: a Rename made there succeeds
// with try_lock and is applied at once instead of being queued.
std::recursive_mutex& LookupLock()
{
    static std::recursive_mutex lock;
    return lock;
}

namespace {

constexpr const char* kSender = "TLookupHandler";
// Bounds the work of a lookup, as ten words over three kinds already allow 3^10 = 59049
// spreadings. It is also the fixed number of fields in the key that EvaluateAssignment builds.
constexpr int MaxSearchWords = 10;

const QString& Separators()
{
    static const QString s = QStringLiteral("/\\-;,.()?[]!{}:_\"'&");
    return s;
}

bool HasSeparator(const QString& word)
{
    for (QChar c : word)
        if (Separators().contains(c))
            return true;
    return false;
}

// Each separator becomes one space: "ac/dc" gives "ac dc", which SplitWords then parts into two
// words. The result holds no separator any more, so the recursion in AddName and RemoveName ends
// after one level.
QString ReplaceSeparators(QString word)
{
    for (QChar& c : word)
        if (Separators().contains(c))
            c = QLatin1Char(' ');
    return word;
}

// Trims Unicode white space and control characters at both ends.
QString TrimWord(const QString& w)
{
    auto skip = [](QChar c) { return c.isSpace() || c.category() == QChar::Other_Control; };
    int b = 0, e = int(w.size());
    while (b < e && skip(w.at(b)))
        ++b;
    while (e > b && skip(w.at(e - 1)))
        --e;
    return w.mid(b, e - b);
}

QString IdText(const QList<int>& ids, int count = -1)
{
    QStringList parts;
    for (int i = 0; i < ids.size() && (count < 0 || i < count); ++i)
        parts << QString::number(ids.at(i));
    return parts.join(QLatin1Char(','));
}

// The ids as one bound value that "in (select value from json_each(?))"
// reads: the statement text stays the same for every keystroke.
// Sorted and each id once, as SQLite walks a literal list: the rows come in
// the same order whichever way it reads the ids.
QString IdArray(const QList<int>& ids)
{
    QList<int> sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    // The ids 7, 3, 7 become "[3,7]"; an empty list becomes "[]", which matches no row.
    return QLatin1Char('[') + IdText(sorted) + QLatin1Char(']');
}

// Holds one placeholder. Each use in a statement needs one IdArray among the parameters, appended
// in the order in which the placeholders stand in the text.
const QString kInIds = QStringLiteral(" in (select value from json_each(?)) ");

// Refers to a list it does not own, which has to outlive it. The search is linear and costs
// nothing to set up, which pays for a few questions to a long list.
struct TFoundIds {
    const QList<int>& Ids;
    bool contains(int id) const { return std::find(Ids.begin(), Ids.end(), id) != Ids.end(); }
};

// -1 stands for "no id" throughout the index and the queries and is kept out here.
void AddUnique(QList<int>& list, int id)
{
    if (id != -1 && !list.contains(id))
        list << id;
}

} // namespace

// The entries have two letters each. One-letter words need no place in the list, since AddName and
// RunLookup drop words shorter than two characters on their own.
QString TLookupHandler::DefaultStopwords()
{
    return QStringLiteral("am,an,as,at,au,be,bu,by,ça,ce,ci,da,de,do,du,en,er,es,et,eu,he,if,il,im,in,is,it,ja,je,ki,la,"
                          "là,le,ma,me,mu,mü,my,mý,ne,ni,no,of,on,or,ou,où,sa,si,so,ta,þu,to,tu,üç,up,ve,vu,we,wo,ya,zu");
}

void FollowNameChanges()
{
    // One receiver for the process, on the thread of the first index (the
    // main thread): a rename written on a worker thread reaches the index
    // there, after the write. It serves whichever handler is current.
    static QObject* receiver = nullptr;
    // Without this test a second handler would connect the slots again, and each rename would be
    // applied twice.
    if (receiver)
        return;
    receiver = new QObject;
    TLibraryEvents& events = LibraryEvents();
    QObject::connect(&events, &TLibraryEvents::ArtistRenamed, receiver, [](const TLibraryRename& r) {
        if (LookupHandler)
            LookupHandler->RenameArtist(r.OldName, r.NewName, r.OldId, r.NewId);
    });
    QObject::connect(&events, &TLibraryEvents::AlbumRenamed, receiver, [](const TLibraryRename& r) {
        if (LookupHandler)
            LookupHandler->RenameAlbum(r.OldName, r.NewName, r.OldId, r.NewId, r.OldArtistId, r.NewArtistId);
    });
    QObject::connect(&events, &TLibraryEvents::TitleRenamed, receiver, [](const TLibraryRename& r) {
        if (LookupHandler)
            LookupHandler->RenameTitle(r.OldName, r.NewName, r.OldId, r.NewId, r.OldArtistId, r.NewArtistId, r.OldAlbumId, r.NewAlbumId);
    });
    QObject::connect(&events, &TLibraryEvents::NamedRowRemoved, receiver, [](TNamedRow kind, int id) {
        if (LookupHandler)
            LookupHandler->RemoveRow(int(kind), id);
    });
}

TLookupHandler::TLookupHandler()
{
    FollowNameChanges();
    m_titleCount = GetNumberOfTracks();
    // Room is reserved before the names pour in, so the map need not rehash again and again: 10000
    // titles reserve 51000 keys.
    m_prefixIndex.reserve(size_t(m_titleCount) * 5 + 1000);
    if (TSettings* s = GlobalSettings())
        SearchMoreArtists = s->SearchMoreArtists;
    // Up to 50000 titles the stop list stays empty, so two-letter words are indexed and can be
    // searched for. Only a larger library leaves the listed words out.
    if (m_titleCount > 50000)
        LoadStopwords(RegistryReadStringDefault(QStringLiteral("Settings"), QStringLiteral("SearchStopwords"), DefaultStopwords()));
}

// The flags are raised before the join: Aborted makes a running walk return early, and Destroying
// turns away later builds, lookups and queued results. The index is freed only after the worker
// has ended, as its sets point into the entry lists.
TLookupHandler::~TLookupHandler()
{
    Destroying = true;
    Aborted = true;
    StopLookupThread();
    FreeIndexItems();
}

// AddName, RemoveName and RunLookup all test this set, so it has to be filled before the index is
// built. A word added later would keep its entries in the index, and RemoveName would pass over
// them. Words are stored in lower case, because the words they are compared with are lower-cased
// first.
void TLookupHandler::LoadStopwords(const QString& commaText)
{
    m_stopWords.clear();
    for (const QString& item : commaText.split(QLatin1Char(','))) {
        const QString w = item.trimmed().toLower();
        if (w.isEmpty())
            continue;
        // A word listed twice is simply ignored.
        m_stopWords.insert(w);
    }
}

// More than 400000 titles are refused without a message. Below that the need is put at 1.5 MB per
// 1000 titles, so 200000 titles ask for 300 MB. Where /proc/meminfo cannot be read or lacks the
// line, availableKB stays -1 and the answer is yes.
bool TLookupHandler::CheckMemory()
{
    if (m_titleCount > 400000)
        return false;
    const double needMB = std::nearbyint(m_titleCount / 1000.0 * 1.5);
    qint64 availableKB = -1;
    QFile f(QStringLiteral("/proc/meminfo"));
    if (f.open(QIODevice::ReadOnly)) {
        // From "MemAvailable:  2048000 kB" the 13 characters of the label are cut and the rest is
        // trimmed and parted at the space. That leaves 2048000, which the test below takes as 2000
        // MB.
        for (const QByteArray& line : f.readAll().split('\n'))
            if (line.startsWith("MemAvailable:"))
                availableKB = line.mid(13).trimmed().split(' ').value(0).toLongLong();
    }
    if (availableKB >= 0 && availableKB / 1024.0 < needMB) {
        ShowWarning(QCoreApplication::translate("TLookupHandler", "Nicht genügend freier Speicher, um den Suchindex aufzubauen."));
        return false;
    }
    return true;
}

// Parts at the plain space only. Two spaces in a row leave an empty word, which falls to the
// length test of the callers. Repeated words are kept: "Bye Bye" gives "bye" twice.
QStringList TLookupHandler::SplitWords(const QString& name)
{
    QStringList words;
    for (const QString& part : name.toLower().split(QLatin1Char(' ')))
        words << TrimWord(part);
    words.sort();
    return words;
}

namespace {
// Marks kept in the ArtistId field of the owner table. They lie at the bottom of the number range
// because -1 is taken: it means that a title has no artist.
constexpr qint32 kOwnerUnset = std::numeric_limits<qint32>::min();
constexpr qint32 kOwnerMixed = kOwnerUnset + 1;
} // namespace

// Notes whether all entries of a title id name the same artist and album, which the shortcuts of
// EvaluateAssignment rest on. Title 5 seen with artist 10 and album 3 is stored; the same pair
// again changes nothing; artist 11 turns it to mixed and raises m_mixedTitles once. A mixed title
// stays mixed until FreeIndexItems empties the table.
void TLookupHandler::NoteTitleOwner(int id, int artistId, int albumId)
{
    m_titleArtists.Add(artistId);
    m_titleAlbums.Add(albumId);
    // An id outside the table cannot be followed, so it is counted as mixed. That switches the
    // shortcuts off for the whole index rather than letting them rest on something unknown.
    if (id < 0 || id >= TitleOwnerIds) {
        ++m_mixedTitles;
        return;
    }
    // Grows by half at least, so ids that arrive in rising order do not resize the table each
    // time: with 1000 places, id 1000 asks for the larger of 1001 and 1500. TitleOwnerIds is the
    // upper limit.
    if (size_t(id) >= m_titleOwners.size())
        m_titleOwners.resize(std::min<size_t>(TitleOwnerIds, std::max<size_t>(size_t(id) + 1, m_titleOwners.size() * 3 / 2)),
                             TTitleOwner{kOwnerUnset, kOwnerUnset});
    TTitleOwner& o = m_titleOwners[size_t(id)];
    if (o.ArtistId == kOwnerUnset) {
        o = TTitleOwner{artistId, albumId};
    } else if (o.ArtistId != kOwnerMixed && (o.ArtistId != artistId || o.AlbumId != albumId)) {
        o.ArtistId = kOwnerMixed;
        ++m_mixedTitles;
    }
}

// Collects each id once; Known answers whether it is already there without a search of Ids. An id
// beyond the range is not collected and sets Open instead, which tells TitleUniversesNumbered that
// the list does not hold every id.
void TLookupHandler::TIdUniverse::Add(int id)
{
    if (id == -1)
        return;
    if (id < 0 || id >= TitleOwnerIds) {
        Open = true;
        return;
    }
    if (size_t(id) >= Known.size())
        Known.resize(std::max<size_t>(size_t(id) + 1, Known.size() * 3 / 2));
    if (!Known[size_t(id)]) {
        Known[size_t(id)] = true;
        Ids.push_back(id);
    }
}

void TLookupHandler::TIdUniverse::Clear()
{
    Ids = {};
    Known = {};
    Open = false;
}

// Answers whether every artist and album that a title names already has a bit index. The cursor
// runs over both lists as one: with three artists, positions 0 to 2 are artists and 3 is the first
// album. It halts at the first id without an index and goes on from there at the next call, so
// repeated questions do not scan the lists anew.
bool TLookupHandler::TitleUniversesNumbered()
{
    if (m_universesNumbered)
        return true;
    if (m_titleArtists.Open || m_titleAlbums.Open)
        return false;
    // Numbering only grows within a lookup: the cursor never goes back.
    const size_t artists = m_titleArtists.Ids.size(), total = artists + m_titleAlbums.Ids.size();
    for (; m_universeCursor < total; ++m_universeCursor) {
        const bool numbered = m_universeCursor < artists
                                  ? m_foundArtists.MappedIndex(quint32(m_titleArtists.Ids[m_universeCursor])) >= 0
                                  : m_foundAlbums.MappedIndex(quint32(m_titleAlbums.Ids[m_universeCursor - artists])) >= 0;
        if (!numbered)
            return false;
    }
    m_universesNumbered = true;
    return true;
}

// Files the id under every prefix of every word: "Abba" goes under "a", "ab", "abb" and "abba". A
// search word then needs a single map access and no scan. The price is memory, one entry per
// letter of each word.
void TLookupHandler::AddName(const QString& name, int id, int artistId, int albumId, int kind, int extraArtistId)
{
    // The raised version makes RunLookup give up the match it kept and TitleIdBits the id sets it
    // kept, as both describe the index before this change.
    ++m_indexVersion;
    // A title with a further artist is noted under both artists, which makes it a mixed title as
    // soon as the two differ.
    if (kind == LookupTitle) {
        NoteTitleOwner(id, artistId, albumId);
        if (extraArtistId != -1)
            NoteTitleOwner(id, extraArtistId, albumId);
    }
    for (const QString& word : SplitWords(name)) {
        if (Aborted)
            return;
        // The length test is about whole words. The one-letter beginnings of longer words are
        // still filed by the loop below.
        if (word.size() < 2 || m_stopWords.contains(word))
            continue;
        for (int len = 1; len <= word.size(); ++len) {
            TIDList& list = m_prefixIndex[word.left(len)].Lists[kind];
            TIndexEntry e{id, artistId, albumId, -1};
            // Two entries are made: one with the title's own artist, which lists the further
            // artist as an extra, and one that carries the further artist as its own. The extras
            // live in m_extras, and an entry holds only a slot number, so the many entries without
            // extras stay small.
            if (extraArtistId != -1) {
                e.Extra = NewExtraSlot();
                m_extras[size_t(e.Extra)] << extraArtistId;
                list.push_back(e);
                list.push_back(TIndexEntry{id, extraArtistId, albumId, -1});
            } else {
                list.push_back(e);
            }
        }
        // "ac/dc" is filed as it stands and then again as "ac" and "dc", so the search finds it by
        // either spelling.
        if (HasSeparator(word))
            AddName(ReplaceSeparators(word), id, artistId, albumId, kind, -1);
    }
}

// Has to visit the same keys as AddName: same splitting, same length and stop word tests, same
// second round for separators. A key that only AddName visited would keep the old entry. All
// entries with the id go, whatever artist they carry, and the key itself stays in the map with a
// shorter or empty list.
void TLookupHandler::RemoveName(const QString& name, int id, int kind)
{
    ++m_indexVersion;
    for (const QString& word : SplitWords(name)) {
        if (Aborted)
            return;
        if (word.size() < 2 || m_stopWords.contains(word))
            continue;
        for (int len = 1; len <= word.size(); ++len) {
            const auto it = m_prefixIndex.find(word.left(len));
            if (it == m_prefixIndex.end())
                continue;
            TIDList& list = it->second.Lists[kind];
            // The extra slot is given back while the entry can still be read. After remove_if the
            // tail no longer tells which entries were taken out.
            const auto keep = std::remove_if(list.begin(), list.end(), [&](TIndexEntry& e) {
                if (e.Id != id)
                    return false;
                FreeExtra(e);
                return true;
            });
            list.erase(keep, list.end());
        }
        if (HasSeparator(word))
            RemoveName(ReplaceSeparators(word), id, kind);
    }
}

// The version rises only when an artist is really added. RunLookup compares it before and after a
// run to learn whether the walk has altered an entry.
void TLookupHandler::AddExtra(TIndexEntry& r, int artistId)
{
    if (artistId == -1 || artistId == r.ArtistId)
        return;
    if (r.Extra < 0)
        r.Extra = NewExtraSlot();
    QList<int>& list = m_extras[size_t(r.Extra)];
    if (!list.contains(artistId)) {
        list << artistId;
        ++m_extrasVersion;
    }
}

// Slots from the free list come back empty, because FreeExtra clears them before it puts them
// there.
qint32 TLookupHandler::NewExtraSlot()
{
    if (!m_freeExtras.empty()) {
        const qint32 slot = m_freeExtras.back();
        m_freeExtras.pop_back();
        return slot;
    }
    m_extras.emplace_back();
    return qint32(m_extras.size() - 1);
}

const QList<int>& TLookupHandler::ExtrasOf(const TIndexEntry& e) const
{
    static const QList<int> none;
    return e.Extra < 0 ? none : m_extras[size_t(e.Extra)];
}

// Extra goes back to -1 so that a second call does nothing. Otherwise the slot would stand on the
// free list twice and be handed to two entries, which would then share their further artists.
void TLookupHandler::FreeExtra(TIndexEntry& e)
{
    if (e.Extra < 0)
        return;
    m_extras[size_t(e.Extra)].clear();
    m_freeExtras.push_back(e.Extra);
    e.Extra = -1;
}

// After a build: every list gives back what it reserved beyond its entries.
void TLookupHandler::CompactIndex()
{
    for (auto& [key, item] : m_prefixIndex)
        for (TIDList& list : item.Lists)
            if (list.capacity() > list.size())
                list.shrink_to_fit();
}

void TLookupHandler::FreeIndexItems()
{
    AlbumsComplete = TitlesComplete = ArtistsComplete = true;
    // The worker is joined before the lock is taken. Joining while holding it could wait forever
    // for a thread that itself waits for the lock.
    StopLookupThread();
    std::lock_guard<std::recursive_mutex> g(LookupLock());
    ++m_indexVersion;
    m_prefixIndex.clear();
    // The owner table, the count of mixed titles and the two id lists describe the title entries
    // just dropped, so they have to go with them.
    m_titleOwners = {};
    m_mixedTitles = 0;
    m_titleArtists.Clear();
    m_titleAlbums.Clear();
    m_extras.clear();
    m_freeExtras.clear();
}

// Each statement must give the id in field 0 and the name in field 1. A column number of -1 says
// that the statement has no such field, and AddName then gets -1, meaning no artist or no album.
void TLookupHandler::LoadNames(TMP3UNIDacConnection* connection, const QString& sql, int kind, int artistColumn,
                               int albumColumn, bool extraColumn)
{
    auto q = CreateQuery(TQueryMode::ReadOnly, connection);
    q->SQL = sql;
    q->Open();
    for (; !q->Eof(); q->Next()) {
        if (Aborted)
            return;
        AddName(q->Fields(1)->AsString(), q->Fields(0)->AsInteger(),
                artistColumn >= 0 ? q->Fields(artistColumn)->AsInteger() : -1,
                albumColumn >= 0 ? q->Fields(albumColumn)->AsInteger() : -1, kind,
                extraColumn ? q->FieldByName(QStringLiteral("moreartistid"))->AsInteger() : -1);
    }
}

// Holds the lock for the whole build, so a lookup waits for the finished index while renames are
// queued and applied on the way out. The old index is dropped before the new one is read, which
// keeps the two from being in memory together.
void TLookupHandler::BuildIndex(TMP3UNIDacConnection* connection)
{
    if (Destroying)
        return;
    FreeIndexItems();
    LookupLock().lock();
    // Runs on every way out, exceptions included. A plain unlock would leave the renames queued
    // during the build to wait for some later holder of the lock. The connection below is declared
    // after it and so is closed before the lock is let go.
    struct Leave {
        TLookupHandler* h;
        ~Leave() { h->ReleaseLock(); }
    } leave{this};
    // Cleared only now, because FreeIndexItems above sets it when it has a worker to stop.
    Aborted = false;
    std::unique_ptr<TMP3UNIDacConnection> own;
    if (!connection) {
        own.reset(CreateThreadConnection(GlobalConnection));
        own->Open();
        connection = own.get();
    }
    // The order has to agree with kinds and with the column numbers in the loop below. A sampler
    // album comes once for each artist with a title on it, so it is filed under all of them. A
    // title with further artists comes from the fourth statement and again, once for each of them,
    // from the fifth.
    const QStringList statements = {
        SearchMoreArtists
            ? QStringLiteral("Select a.artistid, a.artistname  from artist a  where a.main=1 and a.deleted = 0   and a.artistid in "
                             "(select artistid from title where main=1 and deleted=0 union select artistid from moreartists where deleted = 0)")
            : QStringLiteral("Select a.artistid, a.artistname  from artist a, title t  where t.artistid = a.artistid and t.main=1 and "
                             "t.deleted=0 and a.main=1 and a.deleted=0  "),
        QStringLiteral("Select a.albumid,  a.albumname, a.artistid  from album a  where a.main=1 and a.deleted = 0 and a.sampler = 0   "
                       "and exists (select t.row_id from title t where t.albumid = a.albumid and t.deleted=0)"),
        QStringLiteral(" Select distinct album.albumid,  album.albumname, title.artistid from album, title  where album.main=1 and "
                       "album.deleted = 0 and album.sampler = 1   and title.albumid = album.albumid and title.main=1 and title.deleted = 0"),
        QStringLiteral(" Select trackid,  trackname, artistid, albumid  from title  where main=1 and deleted = 0"),
        QStringLiteral(" Select t.trackid, t.trackname, t.artistid, t.albumid, m.artistid as moreartistid  from title t, moreartists m  "
                       "where m.trackid=t.trackid and m.deleted = 0 and t.main=1 and t.deleted = 0")};
    const int kinds[] = {LookupArtist, LookupAlbum, LookupAlbum, LookupTitle, LookupTitle};
    for (int i = 0; i < statements.size(); ++i) {
        if (Aborted)
            return;
        if (i == 4 && !SearchMoreArtists)
            break;
        // Artists have neither an artist nor an album field. From the second statement on the
        // artist is in field 2; the two title statements have the album in field 3, and only the
        // last one has the further artist.
        LoadNames(connection, statements.at(i), kinds[i], i == 0 ? -1 : 2, i >= 3 ? 3 : -1, i == 4);
    }
    CompactIndex();
}

// ---- renames ------------------------------------------------------------------------

void TLookupHandler::DrainRenames()
{
    // A change is taken off the queue under the mutex but run outside it, so another thread can
    // queue its own meanwhile. The caller holds LookupLock, and the changes run in the order in
    // which they came, which matters when one row is renamed twice.
    for (;;) {
        std::function<void()> change;
        {
            std::lock_guard<std::mutex> g(m_renameMutex);
            if (m_pendingRenames.empty())
                return;
            change = std::move(m_pendingRenames.front());
            m_pendingRenames.pop_front();
        }
        RunLogged([&] { change(); });
        ++QueuedRenames;
    }
}

// Takes the place of a plain unlock in BuildIndex, RunLookup and Rename. A change may be queued
// between the last drain and the unlock, by a thread whose try_lock has just failed; without the
// second look at the queue it could wait there until the next lookup.
void TLookupHandler::ReleaseLock()
{
    for (;;) {
        DrainRenames();
        LookupLock().unlock();
        {
            std::lock_guard<std::mutex> g(m_renameMutex);
            if (m_pendingRenames.empty())
                return;
        }
        // A rename came in while the lock was let go: apply it unless
        // another holder took the lock (it drains on its way out).
        if (!LookupLock().try_lock())
            return;
    }
}

// Does not wait for LookupLock, so a running build or lookup does not hold up the thread that
// reports the change. The wrapper logs a standard exception under the name given in what, and the
// changes queued behind it still run.
void TLookupHandler::Rename(std::function<void()> change, const char* what)
{
    auto guarded = [change = std::move(change), what] {
        try {
            change();
        } catch (const std::exception& e) {
            LogException(kSender, QString::fromLatin1(what), &e);
        }
    };
    if (LookupLock().try_lock()) {
        guarded();
        ReleaseLock();
        return;
    }
    std::lock_guard<std::mutex> g(m_renameMutex);
    m_pendingRenames.push_back(std::move(guarded));
}

void TLookupHandler::RenameArtist(const QString& oldName, const QString& newName, int oldId, int newId)
{
    // Captures copies of the names, as the change may run long after the caller's strings are
    // gone. An id of -1 leaves out its half: without an old id the name is only added, without a
    // new one only removed.
    Rename([=, this] {
        if (oldId != -1)
            RemoveName(oldName, oldId, LookupArtist);
        if (newId != -1)
            AddName(newName, newId, -1, -1, LookupArtist, -1);
    }, "RenameArtist");
}

void TLookupHandler::RenameAlbum(const QString& oldName, const QString& newName, int oldId, int newId, int,
                                 int newArtistId)
{
    Rename([=, this] {
        RemoveName(oldName, oldId, LookupAlbum);
        AddName(newName, newId, newArtistId, -1, LookupAlbum, -1);
    }, "RenameAlbum");
}

void TLookupHandler::RenameTitle(const QString& oldName, const QString& newName, int oldId, int newId, int,
                                 int newArtistId, int, int newAlbumId)
{
    Rename([=, this] {
        if (oldId != -1)
            RemoveName(oldName, oldId, LookupTitle);
        if (newId != -1)
            AddName(newName, newId, newArtistId, newAlbumId, LookupTitle, -1);
    }, "RenameTitle");
}

void TLookupHandler::RemoveRow(int kind, int id)
{
    if (id == -1)
        return;
    Rename([=, this] {
        // The names of the deleted rows are not at hand: every list is
        // searched by id (a delete is rare beside a lookup).
        ++m_indexVersion;
        // Removing artist 7 drops id 7 from the artist lists and every album and title entry whose
        // artist is 7. Removing album 4 drops that album and its title entries; removing a title
        // drops just its own. The loop below starts at kind, so it needs artist, album and title
        // to be numbered in this order.
        auto goes = [kind, id](int list, const TIndexEntry& e) {
            if (list == kind)
                return e.Id == id;
            if (kind == LookupArtist)
                return e.ArtistId == id;
            return kind == LookupAlbum && list == LookupTitle && e.AlbumId == id;
        };
        for (auto& [key, item] : m_prefixIndex) {
            for (int list = kind; list <= LookupTitle; ++list) {
                TIDList& l = item.Lists[list];
                const auto keep = std::remove_if(l.begin(), l.end(), [&](TIndexEntry& e) {
                    if (!goes(list, e))
                        return false;
                    FreeExtra(e);
                    return true;
                });
                l.erase(keep, l.end());
            }
        }
    }, "RemoveRow");
}

// Stays true for a key whose lists have been emptied by RemoveName or RemoveRow, since these leave
// the key in the map.
bool TLookupHandler::HasKey(const QString& key) const { return m_prefixIndex.count(key) > 0; }

QList<TIDListItem> TLookupHandler::Entries(const QString& key, int kind) const
{
    QList<TIDListItem> r;
    const auto it = m_prefixIndex.find(key);
    if (it == m_prefixIndex.end())
        return r;
    for (const TIndexEntry& e : it->second.Lists[kind])
        r << TIDListItem{e.Id, e.ArtistId, e.AlbumId, ExtrasOf(e)};
    return r;
}

// ---- lookup -------------------------------------------------------------------------

TIndexedBitList& TLookupHandler::FamilyOf(int kind)
{
    // The found list of a kind also lends its numbering of ids to the working sets of that kind.
    // One id has the same bit index in all of them, which is what lets whole sets be combined bit
    // by bit.
    return kind == LookupArtist ? m_foundArtists : (kind == LookupAlbum ? m_foundAlbums : m_foundTitles);
}

namespace {

// The bit indexes (below the end of the bit lists) that one walk has met.
class TLowIds {
public:
    explicit TLowIds(qint64 end) : m_end(end), m_words(size_t((end + 63) / 64), 0) {}
    // Counts an index only the first time it is met, so All compares two numbers and need not look
    // through the words.
    void Meet(quint32 index)
    {
        if (qint64(index) >= m_end)
            return;
        quint64& w = m_words[index / 64];
        const quint64 bit = quint64(1) << (index % 64);
        if (!(w & bit)) {
            w |= bit;
            ++m_met;
        }
    }
    bool All() const { return m_met == m_end; }

private:
    qint64 m_end;
    qint64 m_met = 0;
    std::vector<quint64> m_words;
};

} // namespace

// Turns one spreading of the words into a set of ids per kind. The first word given to a kind
// fills its set, each later one narrows it. With "abba gold" as artist and album, each word fills
// a set of its own and SpreadAssignment relates the two; as album and album, only albums under
// both words are left.
void TLookupHandler::EvaluateAssignment(const std::vector<int>& assignment, const std::vector<TLookUpItem*>& items)
{
    QString key;
    // The key has ten fields whatever the number of words, with -1 for those not in use: the kinds
    // 1 and 0 give "1*0*" followed by eight times "-1*".
    for (int i = 0; i < MaxSearchWords; ++i)
        key += QString::number(i < int(assignment.size()) ? assignment[size_t(i)] : -1) + QLatin1Char('*');
    if (m_evaluated.contains(key))
        return;
    m_evaluated.insert(key);

    // GetBit by hand on the hot paths: the index (a mere test numbers the
    // id, as GetBit does), then the raw bit.
    auto exclArtist = [this](int id) {
        return id != -1 && m_excludedArtists.TestIndex(m_excludedArtists.IndexOf(quint32(id)));
    };
    auto exclAlbum = [this](int id) {
        return id != -1 && m_excludedAlbums.TestIndex(m_excludedAlbums.IndexOf(quint32(id)));
    };
    auto addExtra = [this](TIndexEntry& r, int artistId) {
        if (artistId != -1 && artistId != r.ArtistId)
            AddExtra(r, artistId);
    };

    // A title entry whose id has (or would get) a bit index beyond the bit
    // lists never holds a bit. Walking it still numbers its artist and album
    // and may add a further artist to its representative; when its id's
    // entries all carry one artist and album and both are numbered already,
    // the walk would change nothing and passes it over.
    const TTitleOwner* const owners = m_titleOwners.data();
    const size_t ownerCount = m_titleOwners.size();
    auto inert = [&](const TIndexEntry& e) {
        return e.Id >= 0 && size_t(e.Id) < ownerCount && owners[e.Id].ArtistId != kOwnerMixed
               && (e.ArtistId == -1 || m_foundArtists.MappedIndex(quint32(e.ArtistId)) >= 0)
               && (e.AlbumId == -1 || m_foundAlbums.MappedIndex(quint32(e.AlbumId)) >= 0);
    };

    // When every title id is of one artist and album and every artist and
    // album of a title is numbered, a title entry changes nothing once the
    // walk has met its id before or the id lies beyond the bit lists: a
    // walk that has met every id below the bit lists' end can stop.
    auto canStop = [this] { return m_mixedTitles == 0 && TitleUniversesNumbered(); };
    // A walk that only narrows looks at the representatives alone, and a
    // title gets one only after its artist and album were numbered: there
    // the rest of the list changes nothing once every title is of one
    // artist and album.
    auto canStopNext = [this] { return m_mixedTitles == 0; };

    std::unique_ptr<TIndexedBitList> sets[3];
    bool used[3] = {false, false, false};
    for (int i = 0; i < int(assignment.size()); ++i) {
        if (Aborted)
            return;
        const int kind = assignment[size_t(i)];
        if (!items[size_t(i)])
            return;
        TIndexedBitList& family = FamilyOf(kind);
        TIDList& list = items[size_t(i)]->Lists[kind];
        // A walk over a word's list gives the same bits and leaves the
        // index as it was while its family keeps its version: the bits of
        // the last such walk are taken again.
        const bool first = !used[kind];
        // Each word has six places: three kinds, each once as the first word of its kind and once
        // as a later one, as these two walks give different bits. Word 1, kind 2, as a later word
        // takes (1 * 3 + 2) * 2 + 1 = 11. RunLookup sizes the vector to match.
        TWalk& walk = m_walks[(size_t(i) * 3 + size_t(kind)) * 2 + (first ? 0 : 1)];
        const bool known = walk.Bits && walk.Version == family.FamilyVersion();
        auto keep = [&](TIndexedBitList& bits) {
            if (!walk.Bits)
                walk.Bits = std::make_unique<TIndexedBitList>(10000, &family);
            walk.Bits->AssignBits(bits);
            // Read when the walk is over, so that what the walk itself added to the family does
            // not make its own bits look out of date.
            walk.Version = family.FamilyVersion();
        };
        if (first) {
            used[kind] = true;
            sets[kind] = std::make_unique<TIndexedBitList>(10000, &family);
            TIndexedBitList& S = *sets[kind];
            if (known) {
                S.AssignBits(*walk.Bits);
                continue;
            }
            // The representative is the data slot's entry, else the entry itself.
            const qint64 bitRoom = qint64(S.WordCount()) * 32;
            // Stays set once the numbered ids fill the bit lists. Until then each new title id
            // takes the next free place in list order, so no entry may be passed over. Afterwards
            // a new id can no longer get a bit, and the shortcuts below come into play.
            bool full = false;
            TLowIds low(bitRoom);
            for (TIndexEntry& e : list) {
                if (kind == LookupTitle && (full || (full = S.MappedCount() >= bitRoom))) {
                    if (low.All() && canStop())
                        break;
                    const qint64 known = S.MappedIndex(quint32(e.Id));
                    if ((known < 0 || known >= bitRoom) && inert(e))
                        continue;
                }
                const quint32 idx = S.IndexOf(quint32(e.Id));
                if (kind == LookupTitle)
                    low.Meet(idx);
                auto* r = static_cast<TIndexEntry*>(S.DataSlot(idx));
                if (!r)
                    r = &e;
                if (exclArtist(r->ArtistId) || exclAlbum(r->AlbumId))
                    continue;
                // An id filed under several artists has one representative, which gathers the
                // others. Sampler album 4 with entries for artists 10 and 11 ends with the entry
                // for 10 as its representative and 11 among its extras.
                addExtra(*r, e.ArtistId);
                S.SetRaw(idx);
                // Points into the entry list itself. The lists must not grow or shrink while the
                // sets are in use; RunLookup holds the lock for that time.
                S.SetDataSlot(idx, r);
            }
            keep(S);
        } else if (sets[kind]->Count() > 0) {
            // Reached only while the set has members, as a narrowing cannot bring an id back. When
            // no title is mixed, the walk over the list is replaced by a test of ids.
            if (kind == LookupTitle && m_mixedTitles == 0) {
                NarrowTitles(*sets[kind], *items[size_t(i)], walk);
                continue;
            }
            if (known) {
                sets[kind]->AndBits(*walk.Bits);
                continue;
            }
            // An id the family has not numbered by now, with no room left
            // for a new index, could only be numbered beyond the words: it
            // never holds a bit and is passed over.
            TIndexedBitList next(10000, &family);
            const qint64 bitRoom = qint64(next.WordCount()) * 32;
            TLowIds low(bitRoom);
            for (TIndexEntry& e : list) {
                if (kind == LookupTitle && low.All() && canStopNext())
                    break;
                const qint64 found = next.IndexOfWhileRoom(quint32(e.Id));
                if (found < 0)
                    continue;
                if (kind == LookupTitle) {
                    if (found >= bitRoom && (!next.DataSlot(quint32(found)) || inert(e)))
                        continue;
                    low.Meet(quint32(found));
                }
                const quint32 idx = quint32(found);
                // Here a representative may gain artists, but none is chosen. An id without one
                // still gets its bit, and the AND with the first word's set drops it unless that
                // set holds it too.
                if (auto* r = static_cast<TIndexEntry*>(next.DataSlot(idx))) {
                    addExtra(*r, e.ArtistId);
                    if (exclArtist(r->ArtistId) || exclAlbum(r->AlbumId))
                        continue;
                }
                next.SetRaw(idx);
            }
            keep(next);
            sets[kind]->AndBits(next);
        }
    }
    SpreadAssignment(sets, used);
}

// A later title word narrows the set to the ids under it. While every
// title id is of one artist and album, the walk over its list that the
// other kinds take adds no further artist, excludes nothing that the
// representatives did not (a representative is stored only when it is not
// excluded) and numbers new ids in list order while there is room: its
// bits are the numbered ids within the bit lists that the list holds,
// wherever in the list they stand. So the room is filled as the walk would
// fill it, and the set keeps the ids that the word's set of title ids
// holds, without the walk over a list of perhaps all titles.
void TLookupHandler::NarrowTitles(TIndexedBitList& set, const TLookUpItem& item, TWalk& walk)
{
    const TIDList& list = item.Lists[LookupTitle];
    const quint32 room = set.WordCount() * 32;
    // Ends at the end of the list or when the last place is given, so of a list of all titles only
    // a beginning need be read.
    for (size_t k = 0; k < list.size() && set.MappedCount() < room; ++k)
        set.IndexOfWhileRoom(quint32(list[k].Id));
    // The word's bits depend on nothing but the numbering within the bit
    // lists, which stays once they are full: kept for the other spreadings.
    const quint32 mapped = set.MappedCount();
    // In this place Version holds the count of numbered ids, not the family's version. With room
    // for 320 ids, bits kept at a count of 320 or more serve for the rest of the lookup; bits kept
    // at 100 serve only while the count is still 100.
    if (walk.Bits && (walk.Version >= room || walk.Version == mapped)) {
        set.AndBits(*walk.Bits);
        return;
    }
    const std::vector<quint64>& ids = TitleIdBits(item);
    const size_t idCount = ids.size() * 64;
    // Goes from the bit index back to the title id and tests that id in the word's own set: id 130
    // is bit 2 of element 2. An id beyond the end of the set is not held by the word.
    auto holds = [&](quint32 index) {
        const quint32 id = set.IdAt(index);
        return id < idCount && ((ids[id / 64] >> (id % 64)) & 1u);
    };
    // Indexes beyond the room have no bit, so no more than room are looked at. With 320 of them in
    // use, a set of up to 19 titles takes the short way below and one of 20 does not, as 20 * 16
    // is no longer less than 320.
    const quint32 low = std::min(mapped, room);
    // A few ids are tested on their own.
    if (quint32(set.Count()) * 16 < low) {
        // Only the titles of this set were tested, so the outcome is not put into walk, where
        // another spreading would take it for the whole word.
        set.KeepBits(holds);
        return;
    }
    if (!walk.Bits)
        walk.Bits = std::make_unique<TIndexedBitList>(10000, &m_foundTitles);
    TIndexedBitList& bits = *walk.Bits;
    bits.TBitList::ClearAll();
    for (quint32 index = 0; index < low; ++index)
        if (holds(index))
            bits.SetRaw(index);
    walk.Version = mapped;
    set.AndBits(bits);
}

// Keeps the title ids of up to 16 words as bit arrays from one lookup to the next, found again by
// the address of the index item. They hold only while the index version stands, since a change can
// alter the list behind the same address. When all places are taken, the one that was asked for
// longest ago is filled anew.
const std::vector<quint64>& TLookupHandler::TitleIdBits(const TLookUpItem& item)
{
    constexpr size_t kept = 16;
    if (m_titleIdsVersion != m_indexVersion) {
        m_titleIds.clear();
        m_titleIdsVersion = m_indexVersion;
    }
    ++m_titleIdsUse;
    TTitleIds* slot = nullptr;
    for (TTitleIds& t : m_titleIds)
        if (t.Item == &item) {
            t.LastUse = m_titleIdsUse;
            return t.Bits;
        }
    if (m_titleIds.size() < kept) {
        slot = &m_titleIds.emplace_back();
    } else {
        slot = &*std::min_element(m_titleIds.begin(), m_titleIds.end(),
                                  [](const TTitleIds& a, const TTitleIds& b) { return a.LastUse < b.LastUse; });
    }
    slot->Item = &item;
    slot->LastUse = m_titleIdsUse;
    // The owner table covers every title id while no title is mixed.
    std::vector<quint64>& bits = slot->Bits;
    // Also wipes what a reused place held before. The additional element covers the remainder: 130
    // owners need 130 / 64 + 1 = 3 elements.
    bits.assign(m_titleOwners.size() / 64 + 1, 0);
    for (const TIndexEntry& e : item.Lists[LookupTitle]) {
        const size_t word = quint32(e.Id) / 64;
        if (word >= bits.size())
            bits.resize(word + 1, 0);
        bits[word] |= quint64(1) << (quint32(e.Id) % 64);
    }
    return bits;
}

// The sets of one assignment spread over each other: an artist stays when
// one of its albums or titles stayed, and so on; what is left of every set
// joins the found ids.
void TLookupHandler::SpreadAssignment(std::unique_ptr<TIndexedBitList> (&sets)[3], const bool (&used)[3])
{
    // GetBit by hand on the hot path: the index (a mere test numbers the
    // id, as GetBit does), then the raw bit.
    auto exclArtist = [this](int id) {
        return id != -1 && m_excludedArtists.TestIndex(m_excludedArtists.IndexOf(quint32(id)));
    };
    // GetBit, IncludeValue and IncludeValueWithData as the lists do them, without
    // the calls: these run for every found bit of every spreading.
    auto has = [](TIndexedBitList* s, int id) { return s && id != -1 && s->TestIndex(s->IndexOf(quint32(id))); };
    auto include = [](TIndexedBitList& s, quint32 id) { s.SetRaw(s.IndexOf(id)); };
    auto includeWithData = [](TIndexedBitList& s, quint32 id, void* data) {
        const quint32 idx = s.IndexOf(id);
        s.SetRaw(idx);
        s.SetDataSlot(idx, data);
    };
    static const QList<int> noExtras;
    auto extrasOf = [this](const TIndexEntry& e) -> const QList<int>& { return e.Extra < 0 ? noExtras : ExtrasOf(e); };
    // Each word has to match within its kind. One used kind without ids makes the whole spreading
    // void, and it returns before it has touched the found lists.
    for (int k = 0; k < 3; ++k)
        if (used[k] && sets[k]->Count() == 0)
            return;
    TIndexedBitList* A = sets[LookupArtist].get();
    const bool usedA = used[LookupArtist], usedB = used[LookupAlbum], usedT = used[LookupTitle];

    std::unique_ptr<TIndexedBitList> B2, AA;
    if (usedB) {
        TIndexedBitList& B = *sets[LookupAlbum];
        // B2 starts as a copy, so albums can be cleared from it while B is being walked. An album
        // stays when its own artist or a further one is in A, or, without an artist word, when it
        // has an artist at all. AA collects the artists that qualified.
        B2 = std::make_unique<TIndexedBitList>(10000, &m_foundAlbums);
        B2->AssignBits(B);
        AA = std::make_unique<TIndexedBitList>(10000, &m_foundArtists);
        B.ForEachBitDown([&](quint32 index) {
            auto* r = static_cast<TIndexEntry*>(B.GetDataByIndex(index));
            bool put = false;
            if (r) {
                if (r->ArtistId != -1 && (!usedA || has(A, r->ArtistId))) {
                    includeWithData(*AA, quint32(r->ArtistId), r);
                    put = true;
                }
                for (int x : extrasOf(*r))
                    if (x != -1 && (!usedA || has(A, x))) {
                        includeWithData(*AA, quint32(x), r);
                        put = true;
                    }
            }
            if (!put)
                B2->ClearIndex(index);
        });
        // With artists 1 and 2 in A and albums by 2 and 3 in B, AA holds 2 and B2 keeps the album
        // by 2. The AND then takes artist 1 out of A, as none of the found albums is his.
        if (usedA) {
            A->AndBits(*AA);
            if (A->Count() == 0)
                return;
        }
    }

    std::unique_ptr<TIndexedBitList> T2, TA;
    if (usedT) {
        TIndexedBitList& T = *sets[LookupTitle];
        T2 = std::make_unique<TIndexedBitList>(10000, &m_foundTitles);
        T2->AssignBits(T);
        TA = std::make_unique<TIndexedBitList>(10000, &m_foundArtists);
        TIndexedBitList TB(10000, &m_foundAlbums);
        // Judges a title by the artist and album sets as they are at the moment of the call. Both
        // title passes use it, and A and B2 are narrowed between them. With an album word in play
        // the title's own artist must be one of AA; for an artist word a further artist will do as
        // well.
        auto fits = [&](TIndexEntry* r) {
            if (usedB && !has(AA.get(), r->ArtistId))
                return false;
            if (usedA) {
                bool any = has(A, r->ArtistId);
                for (int x : extrasOf(*r))
                    any = any || has(A, x);
                if (!any)
                    return false;
            }
            return !(usedB && !has(B2.get(), r->AlbumId));
        };
        // The title family numbers nothing in these loops: its size holds.
        const quint32 titlesMapped = T.MappedCount();
        auto titleAt = [&](quint32 idx) { return static_cast<TIndexEntry*>(idx < titlesMapped ? T.DataSlot(idx) : nullptr); };
        // A title without further artists (the common case) takes the same
        // steps with its artist's and album's indexes looked up once each.
        TIndexedBitList& artists = m_foundArtists;
        TIndexedBitList& albums = m_foundAlbums;
        // This pass changes no title set. It only gathers in TA and TB the artists and albums of
        // the titles that fit, by which A and B2 are cut down afterwards.
        T.ForEachBit([&](quint32 idx) {
            auto* r = titleAt(idx);
            if (!r)
                return;
            if (r->Extra < 0) {
                const int ar = r->ArtistId, al = r->AlbumId;
                const quint32 a = ar != -1 ? artists.IndexOf(quint32(ar)) : 0;
                if (ar != -1 && m_excludedArtists.TestIndex(a))
                    return;
                if (usedB && !(ar != -1 && AA->TestIndex(a)))
                    return;
                if (usedA && !(ar != -1 && A->TestIndex(a)))
                    return;
                quint32 b = 0;
                if (usedB) {
                    if (al == -1 || !B2->TestIndex(b = albums.IndexOf(quint32(al))))
                        return;
                } else if (al != -1) {
                    b = albums.IndexOf(quint32(al));
                }
                if (ar != -1) {
                    TA->SetRaw(a);
                    TA->SetDataSlot(a, r);
                }
                if (al != -1) {
                    TB.SetRaw(b);
                    TB.SetDataSlot(b, r);
                }
                return;
            }
            if (exclArtist(r->ArtistId))
                return;
            // One excluded artist among the further ones is enough to leave the title out, even
            // when its own artist is wanted.
            bool excluded = false;
            for (int x : extrasOf(*r))
                excluded = excluded || exclArtist(x);
            if (excluded || !fits(r))
                return;
            if (r->ArtistId != -1)
                includeWithData(*TA, quint32(r->ArtistId), r);
            for (int x : extrasOf(*r))
                if (x != -1)
                    includeWithData(*TA, quint32(x), r);
            if (r->AlbumId != -1)
                includeWithData(TB, quint32(r->AlbumId), r);
        });
        if (usedA) {
            A->AndBits(*TA);
            if (A->Count() == 0)
                return;
        }
        if (usedB) {
            B2->AndBits(TB);
            if (B2->Count() == 0)
                return;
        }
        // Final filter over the copy: what is left after the narrowing above.
        TIndexedBitList FA(10000, &m_foundArtists), FB(10000, &m_foundAlbums);
        // Now T2 itself loses the titles that do not agree with the narrowed sets. FA and FB
        // gather the artists and albums of the titles that stay, so that after the ANDs below no
        // artist or album is left without such a title.
        T2->ForEachBitDown([&](quint32 idx) {
            auto* r = titleAt(idx);
            if (r && r->Extra < 0) {
                const int ar = r->ArtistId, al = r->AlbumId;
                const quint32 a = ar != -1 ? artists.IndexOf(quint32(ar)) : 0;
                bool fit = !(usedB && !(ar != -1 && AA->TestIndex(a))) && !(usedA && !(ar != -1 && A->TestIndex(a)));
                quint32 b = 0;
                if (fit && usedB)
                    fit = al != -1 && B2->TestIndex(b = albums.IndexOf(quint32(al)));
                else if (fit && al != -1)
                    b = albums.IndexOf(quint32(al));
                if (!fit) {
                    T2->ClearRaw(idx);
                    return;
                }
                if (ar != -1)
                    FA.SetRaw(a);
                if (al != -1)
                    FB.SetRaw(b);
                return;
            }
            if (!r || !fits(r)) {
                T2->ClearIndex(idx);
                return;
            }
            if (r->ArtistId != -1)
                include(FA, quint32(r->ArtistId));
            for (int x : extrasOf(*r))
                if (x != -1)
                    include(FA, quint32(x));
            if (r->AlbumId != -1)
                include(FB, quint32(r->AlbumId));
        });
        if (A)
            A->AndBits(FA);
        if (B2)
            B2->AndBits(FB);
    }

    // The found lists are touched only when every kind in use still has members, so a spreading
    // that fails on the way leaves nothing behind. For titles TA is asked, which means that at
    // least one fitting title must have an artist.
    if ((usedA && A->Count() == 0) || (usedB && B2->Count() == 0) || (usedT && TA->Count() == 0) || Aborted)
        return;
    if (A)
        m_foundArtists.OrBits(*A);
    if (B2)
        m_foundAlbums.OrBits(*B2);
    if (T2)
        m_foundTitles.OrBits(*T2);
    // The tests above go by the artists and album of a representative. This step takes away the
    // ids that were excluded themselves, such as a title whose own name holds an excluded word.
    m_foundTitles.AndNotBits(m_excludedTitles);
    m_foundAlbums.AndNotBits(m_excludedAlbums);
    m_foundArtists.AndNotBits(m_excludedArtists);
}

// Works on ids alone, without names or database, so it can run on the worker thread. An aborted
// run gives a match that is not valid; a text without usable words gives a valid one with nothing
// in it.
TLookupMatch TLookupHandler::RunLookup(const QString& text)
{
    TLookupMatch match;
    if (Destroying)
        return match;
    LookupLock().lock();
    Busy = true;
    struct Leave {
        TLookupHandler* h;
        ~Leave()
        {
            // The renames that waited for this lookup are applied here, before Busy goes down.
            h->ReleaseLock();
            h->Busy = false;
        }
    } leave{this};
    Aborted = false;
    QStringList words, exclusions;
    const QStringList parts = text.toLower().split(QLatin1Char(' '));
    for (int i = int(parts.size()) - 1; i >= 0; --i) {
        const QString& w = parts.at(i);
        if (w.size() < 2 || m_stopWords.contains(w))
            continue;
        // "-live" excludes what is found under "live". A minus with one letter after it is dropped
        // altogether, as is a lone minus by the length test above.
        if (w.startsWith(QLatin1Char('-'))) {
            if (w.size() - 1 > 1)
                exclusions << w.mid(1);
            continue;
        }
        words << w;
    }
    words.sort();
    exclusions.sort();
    // The cut follows the sort: of twelve words the first ten in sorted order count, not the ten
    // typed first.
    if (words.size() > MaxSearchWords)
        words = words.mid(0, MaxSearchWords);
    // The same words on the same index give the same match: a keystroke
    // that only adds a space or a one-letter word takes the last one again.
    if (m_lastMatch.Match.Valid && m_lastMatch.IndexVersion == m_indexVersion && m_lastMatch.ExtrasVersion == m_extrasVersion
        && m_lastMatch.Words == words && m_lastMatch.Exclusions == exclusions)
        return m_lastMatch.Match;
    m_lastMatch.Match.Valid = false;
    m_evaluated.clear();
    m_universeCursor = 0;
    m_universesNumbered = false;
    for (TIndexedBitList* l : {&m_excludedArtists, &m_excludedAlbums, &m_excludedTitles, &m_foundTitles, &m_foundAlbums,
                               &m_foundArtists})
        l->ClearAll();
    match.Valid = true;
    if (words.isEmpty())
        return match;
    // A lookup may add further artists to entries; a match that did so is
    // not taken again, as a second walk would start from what it added.
    const quint64 extrasBefore = m_extrasVersion;
    bool failed = false;
    try {
        // Exclusions work on beginnings of words, as the search does: "-liv" shuts out every
        // artist, album and title with a word that starts with "liv". An exclusion that is no key
        // has no effect, while a search word that is no key empties the result.
        for (const QString& x : exclusions) {
            const auto it = m_prefixIndex.find(x);
            if (it == m_prefixIndex.end())
                continue;
            for (const TIndexEntry& e : it->second.Lists[LookupArtist])
                m_excludedArtists.IncludeValue(quint32(e.Id));
            for (const TIndexEntry& e : it->second.Lists[LookupAlbum])
                m_excludedAlbums.IncludeValue(quint32(e.Id));
            for (const TIndexEntry& e : it->second.Lists[LookupTitle])
                m_excludedTitles.IncludeValue(quint32(e.Id));
        }
        // A word that is no key matches nothing in any spreading.
        const int n = int(words.size());
        std::vector<TLookUpItem*> items(size_t(n), nullptr);
        m_walks.clear();
        m_walks.resize(size_t(n) * 6);
        bool allKeys = true;
        for (int i = 0; i < n; ++i) {
            const auto it = m_prefixIndex.find(words.at(i));
            if (it != m_prefixIndex.end())
                items[size_t(i)] = &it->second;
            allKeys = allKeys && items[size_t(i)];
        }
        // Every spreading of the words over the three kinds, each once. A
        // word goes only to kinds that have entries under it: any other
        // spreading leaves a set empty and contributes nothing.
        std::vector<std::vector<int>> kinds(static_cast<size_t>(n));
        for (int i = 0; allKeys && i < n; ++i) {
            const TLookUpItem& item = *items[size_t(i)];
            for (int k = 0; k < 3; ++k)
                if (!item.Lists[k].empty())
                    kinds[size_t(i)].push_back(k);
            allKeys = !kinds[size_t(i)].empty();
        }
        // Counts like an odometer whose place i runs over the kinds of word i. With two kinds for
        // the first word and three for the second it goes 0-0, 1-0, 0-1, 1-1, 0-2, 1-2, six
        // spreadings in all. The carry past the last place ends the loop.
        std::vector<size_t> digit(size_t(n), 0);
        std::vector<int> assignment(size_t(n), 0);
        while (allKeys && !Aborted) {
            for (int i = 0; i < n; ++i)
                assignment[size_t(i)] = kinds[size_t(i)][digit[size_t(i)]];
            EvaluateAssignment(assignment, items);
            int i = 0;
            while (i < n && ++digit[size_t(i)] == kinds[size_t(i)].size())
                digit[size_t(i++)] = 0;
            if (i == n)
                break;
        }
    } catch (const std::exception& e) {
        // What was found up to the error is still handed on as a valid match, but the flag keeps
        // it from being stored for the next lookup.
        LogException(kSender, QStringLiteral("RunLookup"), &e);
        failed = true;
    }
    // A walk that was broken off leaves the sets half filled, so nothing is copied out of them.
    if (Aborted || Destroying) {
        match.Valid = false;
        return match;
    }
    // The copy that the main thread works with once the lock is let go.
    QList<quint32> ids;
    m_foundArtists.GetList(ids);
    match.Artists.resize(ids.size());
    std::copy(ids.cbegin(), ids.cend(), match.Artists.begin());
    auto copy = [this](TIndexedBitList& found, QList<int>& out, QHash<int, TLookupMatch::TRep>& reps) {
        out.resize(found.Count());
        int* to = out.data();
        int i = 0;
        found.ForEachBit([&](quint32 index) {
            const int id = int(index < found.MappedCount() ? found.IdAt(index) : index);
            to[i] = id;
            // All ids are copied, but representatives only for the first rows. BuildResults asks
            // for those of the first 15 albums and 20 titles, so RepresentedRows must not fall
            // below 20.
            if (i++ >= TLookupMatch::RepresentedRows)
                return;
            // Copied out as plain numbers, because the entry belongs to the index and may be moved
            // or removed once the lock is released.
            if (auto* r = static_cast<TIndexEntry*>(found.GetDataByIndex(index)))
                reps.insert(id, {r->ArtistId, r->AlbumId, int(ExtrasOf(*r).size())});
        });
    };
    copy(m_foundAlbums, match.Albums, match.AlbumRep);
    copy(m_foundTitles, match.Titles, match.TitleRep);
    for (auto [set, out] : {std::pair{&m_excludedArtists, &match.ExcludedArtists},
                            std::pair{&m_excludedAlbums, &match.ExcludedAlbums},
                            std::pair{&m_excludedTitles, &match.ExcludedTitles}}) {
        set->GetList(ids);
        for (quint32 id : ids)
            out->insert(int(id));
    }
    if (!failed && !Aborted && m_extrasVersion == extrasBefore) {
        m_lastMatch.Words = words;
        m_lastMatch.Exclusions = exclusions;
        m_lastMatch.IndexVersion = m_indexVersion;
        m_lastMatch.ExtrasVersion = m_extrasVersion;
        m_lastMatch.Match = match;
    }
    return match;
}

// Shows up to 7 artists, 20 titles and 15 albums, in that order. Results and ResultRows grow
// together, so a row of one is described by the same position in the other. It works on the copied
// match without the lock; rows found here by way of the database come after those that the words
// found.
void TLookupHandler::BuildResults(const TLookupMatch& match)
{
    Results.Clear();
    ResultRows.clear();
    if (!match.Valid)
        return;
    ArtistsComplete = AlbumsComplete = TitlesComplete = true;
    const TLookupReadPin readPin(GlobalConnection);
    // The few ids the rows show are looked up in the found lists as they
    // stand; no set is built over thousands of found ids.
    const TFoundIds foundArtists{match.Artists}, foundAlbums{match.Albums}, foundTitles{match.Titles};

    // Two lists are kept per kind: artists, albums and titles hold the rows to show in their
    // order, while the Text lists hold the ids whose names are loaded and which feed the query for
    // related titles.
    QList<int> artists = match.Artists, albums = match.Albums, titles = match.Titles;
    QList<int> artistText = artists.mid(0, 7);
    // Taken before the artists of albums and titles join, so it holds only artists that the words
    // themselves found.
    const QList<int> directArtistText = artistText;
    QList<int> albumText = albums.mid(0, 15);
    for (int id : albums.mid(0, 15)) {
        if (Aborted)
            return;
        // Eight is one more than the seven artists shown: the eighth is not displayed but makes
        // ArtistsComplete false further down. The limits of 30 titles and 20 albums exceed their
        // 20 and 15 rows in the same way.
        const auto rep = match.AlbumRep.constFind(id);
        if (rep == match.AlbumRep.constEnd() || artists.size() >= 8)
            continue;
        // Only an album with a single artist brings that artist in; with several, the one in the
        // representative is merely the first that the walk met.
        if (rep->ArtistId != -1 && rep->ExtraCount == 0 && !artists.contains(rep->ArtistId)) {
            artists << rep->ArtistId;
            artistText << rep->ArtistId;
        }
    }
    const QList<int> directAlbumText = albumText;
    QList<int> titleText = titles.mid(0, 20);
    for (int id : titles.mid(0, 20)) {
        if (Aborted)
            return;
        const auto rep = match.TitleRep.constFind(id);
        if (rep == match.TitleRep.constEnd())
            continue;
        if (artists.size() < 8 && rep->ArtistId != -1 && !match.ExcludedArtists.contains(rep->ArtistId)
            && !artists.contains(rep->ArtistId)) {
            artists << rep->ArtistId;
            artistText << rep->ArtistId;
        }
        if (albums.size() < 20 && rep->AlbumId != -1 && !match.ExcludedAlbums.contains(rep->AlbumId)
            && !albums.contains(rep->AlbumId)) {
            albums << rep->AlbumId;
            albumText << rep->AlbumId;
        }
    }

    // Related titles of what was found.
    if (!artistText.isEmpty() || !albumText.isEmpty() || !titles.isEmpty()) {
        const bool artistsDirect = !match.Artists.isEmpty();
        const bool albumsDirect = !match.Albums.isEmpty();
        const bool titlesDirect = !match.Titles.isEmpty();
        // When artists were found along with albums or titles, only those artists draw in related
        // titles. The ones added for display would widen the query to all their work. Without such
        // a direct find the added artists are all there is to go by. Albums follow the same idea,
        // but need both albums and titles to be found.
        const QList<int> artistClause = artistsDirect && (albumsDirect || titlesDirect) ? directArtistText : artistText;
        const QList<int> albumClause = albumsDirect && titlesDirect ? directAlbumText : albumText;
        QStringList clauses;
        QStringList params;
        if (!artistClause.isEmpty()) {
            QString c = QStringLiteral(" artistid") + kInIds;
            params << IdArray(artistClause);
            // A title counts when the artist is its own or a further one. The ids therefore stand
            // in the clause twice and are bound twice.
            if (SearchMoreArtists) {
                c += QStringLiteral(" or (trackid in (select trackid from moreartists where artistid") + kInIds
                     + QStringLiteral(" and deleted = 0)) ");
                params << IdArray(artistClause);
            }
            clauses << c;
        }
        if (!albumClause.isEmpty()) {
            clauses << QStringLiteral(" albumid") + kInIds;
            params << IdArray(albumClause);
        }
        if (!titleText.isEmpty()) {
            clauses << QStringLiteral(" trackid") + kInIds;
            params << IdArray(titleText);
        }
        if (!clauses.isEmpty()) {
            const QString sql = QStringLiteral("select trackid, artistid, albumid as cnt from title where (")
                                + clauses.join(QStringLiteral(" or ")) + QStringLiteral(") and main=1 and deleted = 0  limit 300");
            // The rows are read only until every list they add to is full:
            // the rest could not change what is shown.
            const bool albumsTaken = albumsDirect && !artistsDirect;
            ForEachLookupIdRow(GlobalConnection, sql, params, [&](sqlite3_stmt* st) {
                const int t = int(sqlite3_column_int64(st, 0)), ar = int(sqlite3_column_int64(st, 1)),
                          al = int(sqlite3_column_int64(st, 2));
                if (titles.size() < 30 && t != -1 && !match.ExcludedTitles.contains(t) && !titles.contains(t)) {
                    titles << t;
                    titleText << t;
                }
                // Artists that the words found are not mixed with those of related titles; only
                // when there were none do the titles supply them, up to 15.
                if (!artistsDirect && artists.size() < 15 && ar != -1 && !match.ExcludedArtists.contains(ar) && !artists.contains(ar)) {
                    artists << ar;
                    artistText << ar;
                }
                // Albums are filled up when none was found, or when artists were found whose
                // albums belong in the list. Albums found without any artist are left as they are.
                if ((!albumsDirect || artistsDirect) && albums.size() < 20 && al != -1 && !match.ExcludedAlbums.contains(al)
                    && !albums.contains(al)) {
                    albums << al;
                    albumText << al;
                }
                // Repeats the room tests of the three lists above. A limit changed there has to be
                // changed here too, or the reading stops before a list is full or goes on for
                // nothing.
                return titles.size() < 30 || (!artistsDirect && artists.size() < 15) || (!albumsTaken && albums.size() < 20);
            });
        }
    }

    // Names of every row to show.
    QHash<QString, int> nameKeys;
    QStringList names;
    QList<int> nameArtist, nameAlbum;
    QHash<int, QList<int>> titleExtras;
    // The statements must give id, name, artist and album in fields 0 to 3, and with extra a
    // further artist in field 4. A second row for the same id adds only its further artist. The
    // key joins kind and id, which keeps "TR12" and "AL12" apart.
    auto loadRows = [&](const QString& kind, const QString& sql, const QVariantList& params, bool extra, QList<int>* artistsOut,
                        QList<int>* albumsOut) {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = sql;
        q->Params = params;
        q->Open();
        for (; !q->Eof(); q->Next()) {
            const int id = q->Fields(0)->AsInteger();
            const int ar = q->Fields(2)->AsInteger(), al = q->Fields(3)->AsInteger();
            const QString key = kind + QString::number(id);
            if (!nameKeys.contains(key)) {
                nameKeys.insert(key, int(names.size()));
                names << q->Fields(1)->AsString();
                nameArtist << ar;
                nameAlbum << al;
            }
            if (extra) {
                const int x = q->Fields(4)->AsInteger();
                if (x != -1 && !titleExtras[id].contains(x))
                    titleExtras[id] << x;
            }
            if (artistsOut)
                AddUnique(*artistsOut, ar);
            if (albumsOut)
                AddUnique(*albumsOut, al);
        }
    };
    // The order titles, albums, artists matters: the title rows add the artists and albums they
    // need, and the album rows add their artists, before the names of those are loaded.
    if (!titleText.isEmpty()) {
        const QString ids = IdArray(titleText);
        // A title with two further artists comes in three rows, one with -1 and one for each of
        // them. The first part of the union makes sure that a title without further artists is not
        // lost.
        if (SearchMoreArtists)
            loadRows(QStringLiteral("TR"),
                     QStringLiteral("Select TrackID, TrackName, artistid, albumid, -1 from title  where title.trackid") + kInIds
                         + QStringLiteral("and title.main=1 and title.deleted = 0 UNION Select t.TrackID, t.TrackName, t.artistid, "
                                          "t.albumid, m.artistid from title t, moreartists m  where t.trackid")
                         + kInIds + QStringLiteral("and t.main=1 and t.deleted = 0    and m.trackid=t.trackid and m.deleted = 0"),
                     {ids, ids}, true, &artistText, &albumText);
        else
            loadRows(QStringLiteral("TR"),
                     QStringLiteral("Select TrackID, TrackName, artistid, albumid from title  where title.trackid") + kInIds
                         + QStringLiteral("and title.main=1 and title.deleted = 0"),
                     {ids}, false, &artistText, &albumText);
    }
    if (!albumText.isEmpty())
        loadRows(QStringLiteral("AL"),
                 QStringLiteral("Select AlbumID, AlbumName, artistid, -1 from album  where album.albumid") + kInIds
                     + QStringLiteral("and album.main=1 and album.deleted = 0"),
                 {IdArray(albumText)}, false, &artistText, nullptr);
    if (!artistText.isEmpty())
        loadRows(QStringLiteral("AR"),
                 QStringLiteral("Select ArtistID, ArtistName, -1, -1 from artist  where artist.artistid") + kInIds
                     + QStringLiteral("and artist.main=1 and artist.deleted = 0"),
                 {IdArray(artistText)}, false, nullptr, nullptr);
    // Gives null for an id that the statements above did not return, for example a row deleted
    // after the index was built. The pointer reaches into names, which must not grow any more from
    // here on.
    auto nameOf = [&](const QString& kind, int id, int* pos = nullptr) -> const QString* {
        const auto it = nameKeys.constFind(kind + QString::number(id));
        if (it == nameKeys.constEnd())
            return nullptr;
        if (pos)
            *pos = it.value();
        return &names.at(it.value());
    };

    // Counts the ids collected, not the rows that come out, so a row skipped for want of a name
    // does not change it.
    ArtistsComplete = artists.size() <= 7;
    for (int id : artists.mid(0, 7)) {
        if (Aborted)
            return;
        if (const QString* n = nameOf(QStringLiteral("AR"), id)) {
            // The mark is true only for an artist that the words found, not for one that came in
            // through an album or a title.
            Results.Add(new TSpotifyResultItem(*n, false, foundArtists.contains(id), QString(), QString(), QString()));
            ResultRows << TLookupRow{LookupArtist, id, id, -1};
        }
    }
    TitlesComplete = titles.size() <= 20;
    for (int id : titles.mid(0, 20)) {
        if (Aborted)
            return;
        int pos = -1;
        const QString* n = nameOf(QStringLiteral("TR"), id, &pos);
        if (!n)
            continue;
        QStringList extraNames;
        bool extraMarked = false;
        for (int x : titleExtras.value(id)) {
            QString name;
            GetArtistName(x, name);
            extraNames << name;
            extraMarked = extraMarked || foundArtists.contains(x);
        }
        const QString* artistName = nameOf(QStringLiteral("AR"), nameArtist.at(pos));
        const QString* albumName = nameOf(QStringLiteral("AL"), nameAlbum.at(pos));
        // A title is shown only when the names of its artist and its album are both at hand;
        // otherwise it is left out.
        if (artistName && albumName) {
            Results.Add(new TSpotifyResultItem(*artistName, extraMarked, foundTitles.contains(id),
                                               extraNames.join(QStringLiteral(", ")), *n, *albumName));
            ResultRows << TLookupRow{LookupTitle, id, nameArtist.at(pos), nameAlbum.at(pos)};
        }
    }
    AlbumsComplete = albums.size() <= 15;
    for (int id : albums.mid(0, 15)) {
        if (Aborted)
            return;
        int pos = -1;
        const QString* n = nameOf(QStringLiteral("AL"), id, &pos);
        if (!n)
            continue;
        // Unlike a title, an album whose artist has no loaded name is still shown, with an empty
        // artist.
        const QString* artistName = nameOf(QStringLiteral("AR"), nameArtist.at(pos));
        Results.Add(new TSpotifyResultItem(artistName ? *artistName : QString(), false, foundAlbums.contains(id), QString(),
                                           QString(), *n));
        ResultRows << TLookupRow{LookupAlbum, id, nameArtist.at(pos), -1};
    }
}

// Runs both halves on the caller's thread, after any worker has been stopped. A text of fewer than
// two characters just empties the results.
void TLookupHandler::Lookup(const QString& text)
{
    StopLookupThread();
    Results.Clear();
    ResultRows.clear();
    if (Destroying || text.size() < 2)
        return;
    BuildResults(RunLookup(text));
}

// The generation is raised even when no thread is running: the worker may have ended with its
// result still waiting in the event queue, and the new number makes that one void. It must not be
// called from the worker, which cannot join itself.
void TLookupHandler::StopLookupThread()
{
    ++*m_generation;
    if (m_thread.joinable()) {
        Aborted = true;
        m_thread.join();
    }
}

// Returns at once. The callback runs on the application object's thread after the results are
// filled, and not at all when a newer lookup has begun, the run was aborted or the text is shorter
// than two characters. Until then Results keeps the rows of the search before.
void TLookupHandler::StartLookup(const QString& text, std::function<void()> callback)
{
    StopLookupThread();
    if (Destroying || text.size() < 2)
        return;
    const int generation = *m_generation;
    // The worker and the queued call compare through their own copy of the pointer. The queued
    // call does so before it looks at a member, so a call left over after the destructor has
    // raised the number returns without using the handler.
    auto gen = m_generation;
    m_thread = std::thread([this, text, callback = std::move(callback), generation, gen] {
        TLookupMatch match;
        // An exception that left the thread function would end the program, so it is logged here
        // and the match stays invalid.
        try {
            match = RunLookup(text);
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("Execute"), &e);
        }
        if (!match.Valid || *gen != generation || !QCoreApplication::instance())
            return;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this, match, callback, generation, gen] {
                // A newer lookup or the handler's end makes this one void.
                if (*gen != generation || Destroying)
                    return;
                RunLogged([&] { BuildResults(match); });
                if (callback)
                    callback();
            },
            Qt::QueuedConnection);
    });
}
