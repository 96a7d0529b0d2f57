/*
 * Identifies audio files by acoustic fingerprint on a few worker threads and stores the ids found,
 * a match state per title and the candidate releases. TPUIDHelper::Run starts the threads; each
 * one repeatedly fetches a file, computes and looks up its fingerprint, writes the result and
 * reports the step. Fetching, database writes and callbacks are synchronised to the main thread,
 * so the coordinator's counters need no lock, while a thread's error text and failure count are
 * guarded by m_errorLock. The last thread to end commits the work and calls the done handler,
 * unless a detaching Stop has reported it earlier.
 */
#include "analysis/PuidTools.h"

#include "analysis/JobTransaction.h"
#include "core/Errors.h"
#include "core/ExecuteProgram.h"
#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/SystemUtils.h"
#include "database/Connection.h"
#include "database/Query.h"
#include "import/Merge.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>

#include <cmath>
#include <map>
#include <sched.h>
#include <utility>

namespace {

const char* const kSender = "TPUIDHelper";
// Shared by the lookup threads: each takes the next number in its constructor, and the log lines
// use it to tell them apart.
std::atomic<int> g_threadNumbers{0};

// Runs one statement with positional parameters. The lookup threads call it inside Synchronize, so
// it works on the main thread there.
void Exec(const QString& sql, const QVariantList& params)
{
    auto q = CreateQuery(TQueryMode::Editable);
    q->SQL = sql;
    q->Params = params;
    q->ExecSQL();
}

} // namespace

// ---- candidate lists ----------------------------------------------------------------

int PuidStateOf(const TTrackList& tracks)
{
    // The result grades how far the candidates agree: 0 for none, 1 for a single one, 3 when
    // artists and titles match, 4 when artists differ, 5 when titles differ, 6 when both do.
    // Comparing with the first track is enough, because if two tracks differ from one another, at
    // least one of them differs from the first. Case is ignored.
    if (tracks.IsEmpty())
        return 0;
    if (tracks.Count() == 1)
        return 1;
    const TTrackItem* first = tracks[0];
    bool artistDiffers = false, titleDiffers = false;
    for (int i = 1; i < tracks.Count(); ++i) {
        artistDiffers |= tracks[i]->ArtistName.compare(first->ArtistName, Qt::CaseInsensitive) != 0;
        titleDiffers |= tracks[i]->Title.compare(first->Title, Qt::CaseInsensitive) != 0;
    }
    if (artistDiffers && titleDiffers)
        return 6;
    if (titleDiffers)
        return 5;
    if (artistDiffers)
        return 4;
    return 3;
}

// Counts values without regard to case and returns the spelling met first. "Abba", "ABBA", "Queen"
// gives "Abba".
QString MostFrequentValue(const TTrackList& tracks, const std::function<QString(const TTrackItem&)>& field)
{
    QHash<QString, int> counts;
    QHash<QString, QString> spelling;
    QString best;
    // Starting at 1 means a value must occur twice to win; if the values are all different, the
    // result is empty. In a tie the value that reached the count first stays, since a later one
    // has to exceed it.
    int bestCount = 1;
    for (const TTrackItem* t : tracks) {
        const QString v = field(*t);
        if (v.isEmpty())
            continue;
        const QString key = v.toUpper();
        if (!spelling.contains(key))
            spelling.insert(key, v);
        const int c = ++counts[key];
        if (c > bestCount) {
            bestCount = c;
            best = spelling.value(key);
        }
    }
    return best;
}

// Keeps the order of the results, which matters later: BuildTrackLists falls back to the first
// candidate for the reference artist and for the preferred entry.
void FillCandidateAlbums(const TAIDResultList& results, TAlbumList& albums)
{
    for (int i = 0; i < results.Count(); ++i) {
        const TAIDItem* c = results.GetItem(i);
        auto* a = new TAlbumItem(QString::number(i));
        a->ArtistName = c->TrackArtistName;
        a->ArtistID = c->TrackArtistID;
        a->Title = c->ReleaseTitle;
        a->ReleaseKind = c->Type;
        a->MainRelease = c->ReleaseID;
        a->Country = QString::fromLatin1(c->Country);
        // Relevance becomes a whole percentage, for example 0.876 gives 88; WriteToDatabase
        // divides by 100 again for the cache row.
        a->Score = int(std::nearbyint(c->Relevance * 100));
        a->MatchedTitle = c->TrackTitle;
        a->Duration = c->Duration;
        // Data carries the track position from here to BuildTrackLists, which reads it back as the
        // track number.
        a->Data = c->TrackPosition;
        a->Releases->Add(QString(), c->ReleaseDate);
        albums.Add(a);
    }
}

// Makes one track per candidate album, filling an empty artist or title from the item itself, and
// marks one track as preferred with Status 1. The list stays empty when there are no albums or
// when the item has neither artist nor title; callers take that as nothing to store.
void BuildTrackLists(const TPUIDListItem& item, const QString& referenceArtist, TTrackList& out)
{
    out.Clear();
    if (!item.Albums || item.Albums->IsEmpty() || (item.ArtistName.isEmpty() && item.Title.isEmpty()))
        return;
    for (const TAlbumItem* a : *item.Albums) {
        auto* t = new TTrackItem(a->MainRelease);
        t->ArtistName = a->ArtistName.isEmpty() ? item.ArtistName : a->ArtistName;
        t->AlbumTitle = a->Title;
        t->ReleaseKind = a->ReleaseKind;
        t->Score = a->Score;
        t->Country = a->Country.toLatin1();
        t->Title = a->MatchedTitle.isEmpty() ? item.Title : a->MatchedTitle;
        t->Genre = item.Genre;
        t->Duration = a->Duration;
        t->TrackNumber = a->Data;
        t->ReleaseID = a->MainRelease;
        t->ArtistID = a->ArtistID;
        t->Status = 0;
        // Dates count days from 30 December 1899, so 36526 is 1 January 2000. A missing date (0)
        // is given the year 1899, and years up to 1900 are stored as 0, meaning unknown.
        const double date = a->Releases->IsEmpty() ? 0 : a->Releases->GetItem(0)->Date;
        const int year = date == 0 ? 1899 : QDate(1899, 12, 30).addDays(qint64(date)).year();
        t->Year = year <= 1900 ? 0 : year;
        out.Add(t);
    }
    // Reading out[0] is possible because the check at the top guarantees at least one album.
    const QString reference = referenceArtist.isEmpty() ? out[0]->ArtistName : referenceArtist;
    int preferred = -1;
    int best = 0;
    for (int i = 0; i < out.Count(); ++i) {
        const TTrackItem* t = out[i];
        if (t->ArtistName.compare(reference, Qt::CaseInsensitive) != 0)
            continue;
        // An album wins by beating the best score so far; a single or EP must do that too, but
        // only while the best is below 50. With the reference artist throughout, Album 45, EP 60,
        // Single 90, Album 61 selects the EP, skips the single because 60 is not below 50, and
        // ends with the last album.
        const bool album = t->ReleaseKind == QLatin1String("Album") && t->Score > best;
        const bool small = (t->ReleaseKind == QLatin1String("Single") || t->ReleaseKind == QLatin1String("EP"))
                           && t->Score > best && best < 50;
        if (album || small) {
            preferred = i;
            best = t->Score;
        }
    }
    // Without a preferred candidate, for example when the scores are 0 or the release kinds are
    // others, the first one gets the mark. The rest keep the Status 0 set above.
    out[preferred < 0 ? 0 : preferred]->Status = 1;
    // Gaps in the first track are filled from the value at least two candidates share; without
    // such a value the field stays empty.
    TTrackItem* first = out[0];
    if (first->ArtistName.isEmpty())
        first->ArtistName = MostFrequentValue(out, [](const TTrackItem& t) { return t.ArtistName; });
    if (first->AlbumTitle.isEmpty())
        first->AlbumTitle = MostFrequentValue(out, [](const TTrackItem& t) { return t.AlbumTitle; });
    if (first->Title.isEmpty())
        first->Title = MostFrequentValue(out, [](const TTrackItem& t) { return t.Title; });
}

// ---- thread count and placement -------------------------------------------------------

int LookupThreadCount(int processors, double availableMB, int files)
{
    // One thread is allowed per 50 MB, rounded to the nearest whole number. 26 MB gives 1, while
    // 20 MB gives 0 and ends in the exception, as does the -1 that AvailableMemoryMB returns when
    // it finds no figure.
    const int b0 = int(std::nearbyint(availableMB / 50));
    if (b0 < 1)
        throw EMelomark(QCoreApplication::translate("TPUIDHelper", "Nicht genügend freier Arbeitsspeicher vorhanden.")
                        + QStringLiteral("\r\n")
                        + QCoreApplication::translate(
                            "TPUIDHelper", "Bitte starten Sie Melomark neu und beenden Sie ggf. nicht benötigte Programme."));
    // Memory allows four threads at most. Two threads per processor are planned if that allowance
    // is at least twice the processor count: 2 processors with 200 MB free give 4 threads, with
    // 150 MB free 2. Eight processors are cut to 4, and there are never more threads than files.
    const int b = qMin(b0, 4);
    const int f = double(b) / qMax(1, processors) >= 2 ? 2 : 1;
    int t = processors <= 1 ? 2 : qMax(processors * f, 2);
    t = qMin(t, b);
    return qMin(t, files);
}

// Builds one affinity mask per thread, bit n standing for processor n. Below 8 processors a mask
// holds one processor (1, 2, 4, 8); from 8 on it holds two neighbours (3, 12, 48, 192).
QList<quint64> LookupThreadMasks(int processors, int threads)
{
    QList<quint64> masks;
    const quint64 step = processors >= 8 ? 4 : 2;
    const quint64 start = step == 2 ? 0 : 2;
    quint64 m = 1, o = start;
    for (int i = 1; i <= threads; ++i) {
        masks << o + m;
        // After as many masks as there are processors the pattern starts again, so 4 threads on 2
        // processors get 1, 2, 1, 2.
        if (processors > 0 && i % processors != 0) {
            m *= step;
            o *= step;
        } else {
            m = 1;
            o = start;
        }
    }
    return masks;
}

// The kernel gives the figure in kB, so a line with 2048000 yields 2000 MB. The result is -1 when
// the file can't be opened or has no such line.
double AvailableMemoryMB()
{
    QFile f(QStringLiteral("/proc/meminfo"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("MemAvailable:"))
            return line.mid(13).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

// ---- lookup thread ------------------------------------------------------------------------

TAcoustIDLookupThread::TAcoustIDLookupThread(const TAcoustIDSettings& settings, TGetNextFile getNext,
                                             TStepDone stepDone, TPuidErrorHandler onError,
                                             std::function<void(TAcoustIDLookupThread*)> onTerminated,
                                             quint64 affinityMask)
    : m_settings(settings), m_number(++g_threadNumbers), m_getNext(std::move(getNext)), m_stepDone(std::move(stepDone)),
      m_onError(std::move(onError)), m_onTerminated(std::move(onTerminated)), m_mask(affinityMask)
{
    // With a termination callback the thread frees itself after running, so the creator must drop
    // its pointer in that callback or when detaching. Without one the creator keeps ownership.
    if (m_onTerminated) {
        FreeOnTerminate = true;
        // Runs on the main thread; Detach (main thread too) may have cleared it.
        OnTerminate = [this](TMkThread*) {
            if (m_onTerminated)
                m_onTerminated(this);
        };
    }
    // Must stay last: the new thread may enter executeInternal at once and needs the callbacks and
    // the termination handler in place.
    Start();
}

void TAcoustIDLookupThread::ResetNumbers() { g_threadNumbers = 0; }

// Call on the main thread. The callbacks are read there too, inside Synchronize, so clearing them
// needs no lock. Afterwards the thread finds no further file and no longer reaches its
// coordinator.
void TAcoustIDLookupThread::Detach()
{
    m_getNext = nullptr;
    m_stepDone = nullptr;
    m_onError = nullptr;
    m_onTerminated = nullptr;
}

QString TAcoustIDLookupThread::ErrorText() const
{
    std::lock_guard<std::mutex> g(m_errorLock);
    return m_error;
}

int TAcoustIDLookupThread::TakeLookupFailures(QString& text)
{
    std::lock_guard<std::mutex> g(m_errorLock);
    // Reading also resets the count, so a failure is reported once although the coordinator asks
    // after a step, on a stop and at the thread's end. The text is that of the latest failure and
    // is left untouched when there was none.
    const int n = std::exchange(m_lookupFailures, 0);
    if (n > 0)
        text = m_lookupFailure;
    return n;
}

// Runs on the main thread through Synchronize. It takes one file at a time, passing over names
// that are empty or no longer exist. The four batch lists are filled together and share one index.
void TAcoustIDLookupThread::FetchFiles()
{
    m_batchFiles.clear();
    m_batchIds.clear();
    m_items.clear();
    m_trackLists.clear();
    while (!Terminated() && m_batchFiles.isEmpty()) {
        int id = -1;
        QString name;
        QByteArray md5, known;
        // A detached thread has no callback left, which counts as the end of the list.
        if (!m_getNext || !m_getNext(id, name, md5, known)) {
            m_noMoreFiles = true;
            return;
        }
        if (name.isEmpty() || !SafeFileExists(name))
            continue;
        m_batchFiles << name;
        m_batchIds << id;
        auto item = std::make_unique<TPUIDListItem>();
        item->FingerprintID = known;
        item->MD5 = md5;
        m_items.push_back(std::move(item));
        m_trackLists.push_back(nullptr);
    }
}

// Called by the client on the worker thread; the decision is made on the main thread, with the
// worker waiting for it.
void TAcoustIDLookupThread::OnHandleError(const QString& text, bool& abort)
{
    if (Terminated()) {
        abort = true;
        return;
    }
    try {
        {
            std::lock_guard<std::mutex> g(m_errorLock);
            m_error = text;
        }
        // Abort is the default, so a missing handler ends the lookup; a handler has to clear the
        // flag to let it go on.
        bool a = true;
        Synchronize([&] {
            a = true;
            // A handler that stops the job detaches this thread while it runs:
            // it works on a copy.
            const TPuidErrorHandler handler = m_onError;
            if (handler)
                RunLogged([&] { handler(text, a); });
        });
        abort = a;
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("OnHandleError"), &e);
        abort = true;
    }
}

// Does the slow work on the worker thread, outside Synchronize, so the main thread stays free. An
// exception from here makes executeInternal mark the thread as failed and end it.
void TAcoustIDLookupThread::ComputeAcoustID()
{
    if (Terminated() || m_batchFiles.isEmpty())
        return;
    TAcoustID client(m_settings);
    if (m_settings.ClientKey.isEmpty())
        throw EMelomark(TAcoustID::MissingKeyText());
    client.OnError = [this](const QString& text, bool& abort) { OnHandleError(text, abort); };
    client.ShouldStop = [this] { return Terminated(); };
    // Must come before Identify, which also needs the duration the client learns while
    // fingerprinting.
    const QByteArray fingerprint = client.CalcFingerprint(m_batchFiles.first(), m_settings.FingerprintDurationSec);
    const bool found = client.Identify(QString::fromLatin1(fingerprint), client.FingerprintDuration());
    if (Terminated())
        client.Cancel();
    // A failed lookup is counted but does not end the thread; the coordinator collects the count
    // later.
    if (const QString failure = client.FailureText(); !failure.isEmpty()) {
        std::lock_guard<std::mutex> g(m_errorLock);
        ++m_lookupFailures;
        m_lookupFailure = failure;
    }
    // If nothing was found, the item keeps the id it came with and has no album list.
    // WriteToDatabase then marks the title as checked without writing candidates.
    if (!fingerprint.isEmpty() && found && !Terminated() && !m_items.empty()) {
        TPUIDListItem& item = *m_items.front();
        const TAIDItem* first = client.Results().GetItem(0);
        item.FingerprintID = first->AcoustID;
        item.ArtistName = first->TrackArtistName;
        item.Title = first->TrackTitle;
        item.Genre.clear();
        item.ReleaseDate = 0;
        item.Albums = std::make_unique<TAlbumList>();
        // The id reaches the file's tag at commit: the title becomes a preview
        // change of its puid (before the plain row updates set the column),
        // never a write to the file during the lookup. Errors are only logged.
        const int trackId = m_batchIds.value(0, -1);
        if (m_settings.ApplyMusicbrainzIDs && trackId != -1) {
            const QString id = QString::fromLatin1(item.FingerprintID);
            Synchronize([&] {
                try {
                    TMerge merge;
                    QVariant stored;
                    merge.SetTitleProperty(trackId, QStringLiteral("puid"), id, stored);
                } catch (const std::exception& e) {
                    LogException(kSender, QStringLiteral("SaveFingerprint"), &e);
                }
            });
        }
        FillCandidateAlbums(client.Results(), *item.Albums);
    }
    // Copied out because the client is gone when WriteToDatabase needs the name to choose the
    // preferred candidate.
    m_referenceArtist = client.ReferenceArtist();
    // Terminating here also skips the database write for this file, since executeInternal checks
    // the flag first. m_ok stays true: an abort does not count as a failed thread.
    if (client.Aborted()) {
        m_clientAborted = true;
        Terminate();
    }
}

// Works in two passes, both inside Synchronize. Without tracks it stores the id and marks the
// title as checked; with tracks it sets the match state calculated from them. WriteToDatabase
// makes the first pass for each item and the second only if there are candidates.
void TAcoustIDLookupThread::WriteFileRows(int trackId, const QByteArray& id, const TTrackList* tracks)
{
    const QString puid = QString::fromLatin1(id);
    if (!tracks) {
        if (trackId == -1)
            return;
        // Commits once more than 100 statements have been counted, which limits the size of a
        // transaction. The counter belongs to the thread, so each thread commits by its own count.
        if (m_statements > 100) {
            CommitJobWork();
            m_statements = 0;
        }
        m_statements += 3;
        // A stored id is only ever replaced by a found one.
        Exec(QStringLiteral("update title set puid = case when ? <> '' then ? else coalesce(puid, '') end, fpchk = 1 "
                            "where trackid = ? and main = 1 and deleted = 0"),
             {puid, puid, trackId});
        // Only titles without a state get 0; a state from an earlier lookup survives a lookup that
        // finds nothing.
        Exec(QStringLiteral("update title set puidstate = 0, fpchk = 1 where trackid = ? and main = 1 and deleted = 0 "
                            "and (puidstate = -1  or puidstate is null)"),
             {trackId});
        return;
    }
    if (m_statements > 100) {
        CommitJobWork();
        m_statements = 0;
    }
    ++m_statements;
    const int state = PuidStateOf(*tracks);
    if (trackId == -1)
        return;
    auto q = CreateQuery(TQueryMode::Editable);
    q->SQL = QStringLiteral("Select * from title where trackid = ? and main = 1 and deleted = 0");
    q->Params = {trackId};
    q->Open();
    if (q->IsEmpty())
        return;
    // Titles with the same checksum are the same audio, so they get the state and id together.
    // Without a checksum only the row of this track is changed. The id is written directly here
    // because the caller has ruled out an empty one.
    const QString md5 = q->FieldByName(QStringLiteral("md5sum"))->AsString();
    if (!md5.isEmpty()) {
        q->Close();
        Exec(QStringLiteral("update title set puidstate = ?, puid = ?, fpchk = 1 where md5sum = ? and main = 1 and deleted = 0"),
             {state, puid, md5});
    } else {
        q->Edit();
        q->FieldByName(QStringLiteral("puidstate"))->SetAsInteger(state);
        q->FieldByName(QStringLiteral("puid"))->SetAsString(puid);
        q->FieldByName(QStringLiteral("fpchk"))->SetAsInteger(1);
        q->Post();
    }
}

// Stores the batch item by item. A title is marked as checked even when no id was found;
// candidates go to puidcache only if there is an id and at least one track.
void TAcoustIDLookupThread::WriteToDatabase()
{
    if (m_items.empty()) {
        WriteLog(kSender, LOG_WARN, QStringLiteral("WriteToDatabase: PuidList is empty."));
        return;
    }
    for (size_t i = 0; i < m_items.size(); ++i) {
        const int trackId = m_batchIds.value(int(i), -1);
        const QByteArray id = m_items[i]->FingerprintID;
        Synchronize([&] { WriteFileRows(trackId, id, nullptr); });
        m_state = -1000;
        if (id.isEmpty())
            continue;
        auto tracks = std::make_unique<TTrackList>();
        BuildTrackLists(*m_items[i], m_referenceArtist, *tracks);
        // Leaving here keeps the cached rows of an earlier lookup, because the delete comes later.
        if (tracks->IsEmpty())
            continue;
        m_state = PuidStateOf(*tracks);
        // Delete, inserts and the title update share one synchronised call, so no other work on
        // the main thread can come between them and see half a set.
        Synchronize([&] {
            // All rows of one id are replaced together.
            Exec(QStringLiteral("delete from puidcache where puid = ?"), {QString::fromLatin1(id)});
            // The time of day is cut off, so checkedon holds a whole day.
            const double today = std::floor(DatabaseNow());
            for (const TTrackItem* t : *tracks)
                Exec(QStringLiteral("insert into puidcache (puid, Artistname, AlbumName, AlbumType, AlbumCountry, "
                                    "TrackName, TrackNumber, AlbumMBID, ArtistMBID, Genre, ID3Year, Status, duration, "
                                    "score, checkedon) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {QString::fromLatin1(id), t->ArtistName, t->AlbumTitle, t->ReleaseKind, QString::fromLatin1(t->Country),
                      t->Title, t->TrackNumber, t->ReleaseID, t->ArtistID, t->Genre, qMax(0, t->Year), t->Status,
                      t->Duration, t->Score / 100.0, today});
            WriteFileRows(trackId, id, tracks.get());
        });
        m_trackLists[i] = std::move(tracks);
    }
}

// Loops over fetch, lookup, write and report until the files run out, the thread is stopped or a
// step fails. Exceptions end here as an error text with m_ok false, which the coordinator reads
// when the thread terminates.
void TAcoustIDLookupThread::executeInternal()
{
    // A mask of 0 leaves the placement to the system. The first argument 0 of sched_setaffinity
    // means the calling thread, so this has to run here and not in the constructor.
    if (m_mask != 0) {
        cpu_set_t set;
        CPU_ZERO(&set);
        for (int cpu = 0; cpu < 64; ++cpu)
            if (m_mask & (quint64(1) << cpu))
                CPU_SET(cpu, &set);
        // A mask beyond the processors there are is left alone.
        sched_setaffinity(0, sizeof(set), &set);
    }
    m_noMoreFiles = false;
    m_statements = 0;
    {
        std::lock_guard<std::mutex> g(m_errorLock);
        m_error.clear();
    }
    m_ok = true;
    try {
        while (!Terminated() && !m_noMoreFiles) {
            try {
                Synchronize([this] { FetchFiles(); });
            } catch (const std::exception& e) {
                LogException(kSender, QStringLiteral("FetchFiles"), &e);
            }
            m_state = -1000;
            // Also ends the loop after a failed fetch that left the batch empty.
            if (m_batchFiles.isEmpty() || Terminated()) {
                m_noMoreFiles = true;
                break;
            }
            WriteLog(kSender, LOG_DEBUG,
                     QStringLiteral("%1. Computing AcoustID for \"%2\"").arg(QString::number(m_number), m_batchFiles.first()));
            try {
                ComputeAcoustID();
            } catch (const std::exception& e) {
                m_ok = false;
                std::lock_guard<std::mutex> g(m_errorLock);
                m_error = dynamic_cast<const EMelomark*>(&e) ? static_cast<const EMelomark&>(e).message()
                                                             : QString::fromUtf8(e.what());
                LogException(kSender, QStringLiteral("%1. ComputeAcoustID").arg(m_number), &e);
            }
            if (m_ok && !Terminated()) {
                try {
                    WriteToDatabase();
                } catch (const std::exception& e) {
                    LogException(kSender, QStringLiteral("WriteToDataBase"), &e);
                    // Passed on to the outer handler, so a database failure ends this thread
                    // instead of repeating with the next file.
                    throw;
                }
            }
            if (!m_ok) {
                Terminate();
            } else if (!Terminated()) {
                // Reported after the rows are written, so progress counts stored files. The stop
                // flag is read again on the main thread because a stop may have come while this
                // call was waiting.
                Synchronize([this] {
                    if (!Terminated() && m_stepDone)
                        RunLogged([&] { m_stepDone(this, int(m_batchFiles.size())); });
                });
            }
        }
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Execute"), &e);
        m_ok = false;
        std::lock_guard<std::mutex> g(m_errorLock);
        m_error = QString::fromUtf8(e.what());
    } catch (...) {
        LogCaught();
        m_ok = false;
        std::lock_guard<std::mutex> g(m_errorLock);
        m_error = QStringLiteral("(unknown)");
    }
}

// ---- coordinator --------------------------------------------------------------------------

int TPUIDHelper::ThreadStartDelayMs = 300;
// Both figures come from assignable functions, so the thread count can be worked out from values
// other than the machine's own.
std::function<int()> TPUIDHelper::ProcessorCount = [] { return GetProcessorCount(); };
std::function<double()> TPUIDHelper::FreeMemoryMB = [] { return AvailableMemoryMB(); };

// The three lists belong together by index. Where the ids or checksums are shorter than the files,
// OnGetNextFile reads -1 or an empty checksum.
TPUIDHelper::TPUIDHelper(const QStringList& files, const QList<int>& trackIds, const QList<QByteArray>& md5s, TDone done,
                         TProgress progress)
    : m_files(files), m_ids(trackIds), m_md5s(md5s), m_done(std::move(done)), m_progress(std::move(progress))
{
    // Clears the checked marks of earlier runs, so that a 1 afterwards shows a title handled since
    // this helper was made.
    Exec(QStringLiteral("update title set fpchk = 0 where fpchk <> 0"), {});
    Settings = TAcoustIDSettings::Current();
}

TPUIDHelper::~TPUIDHelper()
{
    // Detaching is essential here: the threads may outlive the helper, and their callbacks hold a
    // pointer to it.
    RunLogged([this] { Stop(true); });
}

void TPUIDHelper::ResetPuidCacheCheckDates() { Exec(QStringLiteral("update puidcache set checkedon = 0"), {}); }

// Returns the number of threads started. With no files it returns 0 and the done handler is not
// called. Too little memory throws before a thread exists.
int TPUIDHelper::Run()
{
    CommitJobWork();
    m_failedThreads = 0;
    m_stopped = false;
    m_doneReported = false;
    m_threads.clear();
    if (m_files.isEmpty())
        return 0;
    const int processors = ProcessorCount();
    const int count = LookupThreadCount(processors, FreeMemoryMB(), int(m_files.size()));
    const QList<quint64> masks = LookupThreadMasks(processors, count);
    // One group is shared by the threads through the settings, which lets Stop end their external
    // programs in one call.
    m_programs = std::make_shared<TProgramGroup>();
    TAcoustIDSettings settings = Settings;
    settings.Programs = m_programs;
    m_started = true;
    for (int i = 0; i < count; ++i) {
        // Counted before the thread is created, because its constructor starts it.
        ++m_running;
        auto* t = new TAcoustIDLookupThread(
            settings, [this](int& id, QString& name, QByteArray& md5, QByteArray& known) { return OnGetNextFile(id, name, md5, known); },
            [this](TAcoustIDLookupThread* th, int n) { OnStepDone(th, n); }, OnError,
            [this](TAcoustIDLookupThread* th) { OnThreadDone(th); }, Affinity ? masks.value(i) : 0);
        m_threads << t;
        // With affinity on, starts are spaced out, with no wait after the last one. The wait keeps
        // serving synchronised calls, since the threads already running need the main thread to
        // get their files.
        if (Affinity && i + 1 < int(m_files.size()) && i + 1 < count) {
            QElapsedTimer wait;
            wait.start();
            while (wait.elapsed() < ThreadStartDelayMs)
                TMkThread::WaitForSynchronize(qMax<int>(1, ThreadStartDelayMs - int(wait.elapsed())));
        }
    }
    return count;
}

// Without detach the threads are asked to end and OnThreadDone reports when the last one has. With
// detach they are forgotten at once and the done handler is called from here.
void TPUIDHelper::Stop(bool detach)
{
    m_progress = nullptr;
    m_stopped = true;
    for (TAcoustIDLookupThread* t : m_threads) {
        // Taken before detaching, because a detached thread no longer reports its failures.
        TakeLookupFailures(t);
        if (detach)
            RunLogged([t] { t->Detach(); });
        RunLogged([t] { t->Terminate(); });
    }
    // A thread that looked at its stop flag just before may be starting its
    // fpcalc now: the group refuses that start or ends it here.
    if (m_programs)
        m_programs->EndAll();
    if (detach) {
        m_threads.clear();
        m_running = 0;
        if (m_done && !m_doneReported) {
            // Set before the call, so a handler that stops the helper again does not cause a
            // second report. The helper's members are used after the handler returns, so the
            // handler must not delete the helper directly.
            m_doneReported = true;
            RunLogged([this] { m_done(this); });
        }
        m_done = nullptr;
    }
}

QByteArray TPUIDHelper::ComputeMD5(const QString& fileName)
{
    if (!m_merge)
        m_merge = std::make_unique<TMerge>();
    return m_merge->GetMD5Sum(fileName, true).toLatin1();
}

// Hands out the next existing file, on the main thread, so m_next needs no lock although several
// threads draw from it. An entry with a name gets its checksum completed; an entry without one is
// looked up by its track id, which also supplies the known id.
bool TPUIDHelper::OnGetNextFile(int& trackId, QString& fileName, QByteArray& md5, QByteArray& knownId)
{
    if (m_stopped)
        return false;
    bool result = false;
    try {
        do {
            if (m_stopped)
                return false;
            result = m_next < m_files.size();
            md5.clear();
            knownId.clear();
            fileName.clear();
            trackId = -1;
            if (result) {
                fileName = m_files[m_next];
                trackId = m_ids.value(m_next, -1);
                md5 = m_md5s.value(m_next);
                if (!fileName.isEmpty()) {
                    // The checksum comes from the title row if it has one. Otherwise it is
                    // computed from the file and stored in the row, which saves the work next
                    // time.
                    if (trackId != -1 && md5.isEmpty()) {
                        auto q = CreateQuery(TQueryMode::ReadOnly);
                        q->SQL = QStringLiteral("select md5sum from title where trackid = ? and main = 1 and deleted = 0");
                        q->Params = {trackId};
                        q->Open();
                        if (!q->IsEmpty())
                            md5 = q->FieldByName(QStringLiteral("md5sum"))->AsString().toLatin1();
                        const bool row = !q->IsEmpty();
                        q->Close();
                        if (md5.isEmpty() && SafeFileExists(fileName)) {
                            md5 = ComputeMD5(fileName);
                            if (row && !md5.isEmpty())
                                Exec(QStringLiteral("update title set md5sum = ? where trackid = ? and main = 1 and deleted = 0"),
                                     {QString::fromLatin1(md5), trackId});
                        }
                    }
                } else {
                    auto q = CreateQuery(TQueryMode::ReadOnly);
                    q->SQL = QStringLiteral("select filename, sourcefilename, puid, md5sum from title "
                                            "where trackid = ? and main = 1 and deleted = 0");
                    q->Params = {trackId};
                    q->Open();
                    if (!q->IsEmpty()) {
                        knownId = q->FieldByName(QStringLiteral("puid"))->AsString().toLatin1();
                        md5 = q->FieldByName(QStringLiteral("md5sum"))->AsString().toLatin1();
                        fileName = q->FieldByName(QStringLiteral("filename"))->AsString();
                        // The source file name stands in when the title has no file name of its
                        // own.
                        if (fileName.isEmpty())
                            fileName = q->FieldByName(QStringLiteral("sourcefilename"))->AsString();
                        q->Close();
                        if (md5.isEmpty() && !fileName.isEmpty() && SafeFileExists(fileName)) {
                            md5 = ComputeMD5(fileName);
                            if (!md5.isEmpty())
                                Exec(QStringLiteral("update title set md5sum = ? where trackid = ? and main = 1 and deleted = 0"),
                                     {QString::fromLatin1(md5), trackId});
                        }
                    }
                }
                result = m_next < m_files.size();
            }
            // Moved on before the file is tested, so an entry passed over is not offered again.
            ++m_next;
            if (result && !fileName.isEmpty() && SafeFileExists(fileName))
                break;
            if (result) {
                // Skipped entries count as processed, otherwise the progress would not reach the
                // total. m_missing counts those that had a name but no file.
                ++m_processed;
                if (!fileName.isEmpty())
                    ++m_missing;
            }
        } while (result);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("OnGetNextFile"), &e);
        // An exception here stops the supply for the other threads as well: they get false at
        // their next request and run out.
        m_stopped = true;
        result = false;
    }
    if (!m_stopped)
        WriteLog(kSender, LOG_DEBUG,
                 QStringLiteral("TPUIDHelper.OnGetNextFile: %1 (%2): %3").arg(fileName, QString::number(trackId),
                                                                                 result ? QStringLiteral("-1") : QStringLiteral("0")));
    return result;
}

void TPUIDHelper::TakeLookupFailures(TAcoustIDLookupThread* thread)
{
    QString text;
    if (const int n = thread->TakeLookupFailures(text); n > 0) {
        m_lookupFailures += n;
        m_lookupFailureText = text;
    }
}

void TPUIDHelper::OnStepDone(TAcoustIDLookupThread* thread, int batchSize)
{
    // Failures and processed files are counted even after a stop; only the progress call is left
    // out then.
    TakeLookupFailures(thread);
    m_processed += batchSize;
    if (m_stopped || !m_progress)
        return;
    RunLogged([&] { m_progress(qMin(m_processed, int(m_files.size())), int(m_files.size())); });
}

// Runs on the main thread as a thread's last act before it is freed, so its error text must be
// copied and its pointer removed from m_threads here.
void TPUIDHelper::OnThreadDone(TAcoustIDLookupThread* thread)
{
    try {
        TakeLookupFailures(thread);
        if (!thread->OK()) {
            if (!thread->ErrorText().isEmpty())
                m_lastError = thread->ErrorText();
            ++m_failedThreads;
        }
        m_threads.removeAll(thread);
        --m_running;
        if (m_running > 0) {
            // One failed thread is tolerated while others still work; the second stops the run.
            // m_success is set first because Stop calls the done handler, which may read it.
            if (m_failedThreads > 1) {
                m_success = false;
                Stop(true);
            }
            return;
        }
        // Reached by the last thread. The commit comes before the handler, so the handler finds
        // the results stored.
        CommitJobWork();
        // After larger runs analyze refreshes the index statistics that the query planner uses; a
        // failure is only logged and does not hold up the report.
        if (m_files.size() > 50)
            RunLogged([] { GlobalConnection->Execute(QStringLiteral("analyze")); });
        // A single failure that did not stop the run still makes the result unsuccessful.
        if (m_failedThreads > 0)
            m_success = false;
        if (m_done && !m_doneReported) {
            m_doneReported = true;
            RunLogged([this] { m_done(this); });
        }
        m_doneReported = true;
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("OnThreadDone"), &e);
    }
}
