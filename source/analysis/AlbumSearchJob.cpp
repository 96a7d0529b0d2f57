/*
 * Carries the shared steps of an album search against an online music service: picking the albums,
 * loading one album's names and ids, writing a value to its titles and reporting progress. Library
 * access goes through Synchronize, except in the constructor, which has to run on the main thread.
 * m_cancelRequested and m_clientLock tie Cancel to the client that WatchClient has registered; the
 * same lock guards m_failure. m_updateAll turns off both the album reduction and the extra
 * condition in ApplyValue.
 */
#include "analysis/AlbumSearchJob.h"

#include "analysis/AlbumJobs.h"
#include "core/Logging.h"
#include "import/Merge.h"
#include "database/Query.h"
#include "online/Discogs.h"
#include "online/MusicBrainz.h"

#include <QDateTime>

TAlbumSearchJob::TAlbumSearchJob(const QList<int>& albumIds, bool updateAll, bool useDiscogs, TStatus status, const QList<int>& trackIds)
    : m_albums(albumIds), m_tracks(trackIds), m_updateAll(updateAll), m_useDiscogs(useDiscogs), m_status(std::move(status))
{
    // The engine reads the library when it is made: main thread.
    m_merge = std::make_unique<TMerge>();
    // Given track ids replace the album list: the albums are those of the first kMaxTrackFilter
    // tracks. ApplyValue uses the same filter, so later ids have no effect.
    if (!m_tracks.isEmpty()) {
        m_trackFilter = JoinIds(m_tracks.mid(0, kMaxTrackFilter));
        m_albums.clear();
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral("select distinct albumid from title where title.trackid in (") + m_trackFilter + QStringLiteral(") and deleted = 0");
        q->Open();
        for (; !q->Eof(); q->Next())
            m_albums << q->Fields(0)->AsInteger();
    }
}

TAlbumSearchJob::~TAlbumSearchJob() = default;

std::unique_ptr<TMusicBrainz> TAlbumSearchJob::NewClient(bool discogs) const
{
    if (MakeClient)
        return MakeClient(discogs);
    if (discogs)
        return std::make_unique<TDiscogs>();
    return std::make_unique<TMusicBrainz>();
}

void TAlbumSearchJob::Cancel()
{
    // Setting the flag before taking the lock closes the gap with WatchClient: either the client
    // is registered already and is cancelled here, or it is registered later and WatchClient sees
    // the flag.
    m_cancelRequested = true;
    Terminate();
    std::lock_guard<std::mutex> g(m_clientLock);
    if (m_client)
        m_client->Cancel();
}

// Null unregisters the client. That must happen before the client is destroyed, since Cancel uses
// this raw pointer.
void TAlbumSearchJob::WatchClient(TMusicBrainz* client)
{
    std::lock_guard<std::mutex> g(m_clientLock);
    m_client = client;
    if (client && m_cancelRequested.load())
        client->Cancel();
}

QString TAlbumSearchJob::Failure() const
{
    std::lock_guard<std::mutex> g(m_clientLock);
    return m_failure;
}

bool TAlbumSearchJob::EndsUnreachable(const TMusicBrainz& client) { return EndsUnreachable(client.LastFailure, client.LastError); }

bool TAlbumSearchJob::EndsUnreachable(TWebFailure failure, const QString& text)
{
    if (failure == TWebFailure::None || Terminated())
        return false;
    {
        // The lock ends with this block, before SetStatus waits in Synchronize; held longer, it
        // could deadlock with a main thread waiting in Failure or Cancel.
        std::lock_guard<std::mutex> g(m_clientLock);
        m_failure = text;
    }
    WriteLog("TAlbumSearchJob", LOG_WARN, text + QStringLiteral("; the search ends"));
    SetStatus(text);
    return true;
}

void TAlbumSearchJob::SetStatus(const QString& text)
{
    if (!m_status || Terminated())
        return;
    try {
        Synchronize([this, text] { m_status(text); });
    } catch (...) {
        // A status display that fails does not end the search.
        LogCaught();
    }
}

void TAlbumSearchJob::ProgressStatus(const QString& format, int done)
{
    if (!m_status)
        return;
    const double elapsed = (QDateTime::currentMSecsSinceEpoch() - m_startMs) / 86400000.0;
    // An empty list counts as 1, which avoids a division by zero; 3 of 12 albums give 25 percent.
    const int count = std::max<int>(1, int(m_albums.size()));
    SetStatus(JobProgressText(format, done * 100.0 / count, elapsed, RemainingTime(elapsed, done, count)));
}

void TAlbumSearchJob::ShrinkAlbumList(const QString& condition, const char* sender)
{
    if (m_updateAll)
        return;
    Synchronize([&] { ReduceAlbumList(m_albums, condition, [this] { return Terminated(); }, sender); });
}

bool TAlbumSearchJob::LoadAlbum(int albumId, TAlbumRow& row)
{
    bool ok = false;
    Synchronize([&] {
        const QString column = IdColumn();
        auto q = CreateQuery(TQueryMode::ReadOnly);
        // The left join keeps an album whose artist row is absent or deleted. The column name is
        // joined into the text because SQL parameters carry values, not identifiers.
        q->SQL = QStringLiteral("select  album.albumname,  album.") + column + QStringLiteral(" as albummbid,  artist.artistname,  artist.") + column +
                 QStringLiteral(" as artistmbid  from album  left join artist on artist.artistid=album.artistid and artist.main=1 and artist.deleted = 0 "
                                " where album.albumid = ? and album.main=1 and album.deleted = 0 ");
        q->Params = {albumId};
        q->Open();
        if (q->IsEmpty())
            return;
        row.AlbumID = albumId;
        row.AlbumName = q->Fields(0)->AsString();
        row.AlbumServiceID = q->Fields(1)->AsString().trimmed();
        row.ArtistName = q->Fields(2)->AsString();
        row.ArtistServiceID = q->Fields(3)->AsString().trimmed();
        // A blank album name gives false although row is already filled, so callers must go by the
        // return value.
        ok = !row.AlbumName.trimmed().isEmpty();
    });
    return ok;
}

void TAlbumSearchJob::ApplyValue(const TAlbumRow& album, const QString& column, const QVariant& value, const QString& missingCondition,
                                 const QString& statusFormat, const QString& logText, const char* sender)
{
    Synchronize([&] {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral("select trackid from title where albumid = ?  and main=1 and deleted = 0 ");
        // missingCondition is appended as it is, so it must begin with "and" after a space or
        // follow the trailing space above.
        if (!m_updateAll)
            q->SQL += missingCondition;
        if (!m_trackFilter.isEmpty())
            q->SQL += QStringLiteral(" and title.trackid in (") + m_trackFilter + QLatin1Char(')');
        q->Params = {album.AlbumID};
        q->Open();
        QList<int> ids;
        for (; !q->Eof(); q->Next())
            ids << q->Fields(0)->AsInteger();
        if (m_status) {
            // This already runs inside Synchronize, so the callback is called directly instead of
            // through SetStatus, which would synchronize again.
            try {
                m_status(statusFormat.arg(album.AlbumName));
            } catch (...) {
                // The status display is no part of the result.
                LogCaught();
            }
        }
        WriteLog(sender, LOG_DEBUG, logText.arg(ids.size()));
        for (int id : ids) {
            // Termination takes effect between two titles; those already written are not rolled
            // back here.
            if (Terminated())
                break;
            QVariant stored;
            m_merge->SetTitleProperty(id, column, value, stored);
            ++m_titlesUpdated;
        }
    });
}
