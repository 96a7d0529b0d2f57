/*
 * Feeds the albums of one SQL selection to a single cover search thread and imports the pictures
 * it brings back. SelectAlbums must fill m_albums before Start, which binds the thread's callbacks
 * to this object: the thread fetches each album through NextAlbum and reports it through
 * AlbumRead, which leaves the import to ImportPictures. ThreadEnded or Cancel closes the run,
 * whichever comes first, and m_finished keeps OnFinished to one call per run. The thread frees
 * itself, so m_thread is cleared as soon as the run lets go of it.
 */
#include "online/AlbumCoverRun.h"

#include "core/Logging.h"
#include "core/ProgramState.h"
#include "core/ServiceKeys.h"
#include "database/PictureSize.h"
#include "database/Query.h"
#include "database/Settings.h"
#include "import/Merge.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>

namespace {

const char kSender[] = "TAlbumCoverRun";

const char* const kPictureExtensions[] = {".jpg", ".jpeg", ".jpe", ".jp2", ".jpc", ".jpf", ".bmp", ".png", ".gif", ".pcx"};

// An aggregate gives one row even over an empty table, and that row holds null, so null becomes 0.
// ImportPictures takes the value as a mark before it imports.
qint64 LastMetadataRow()
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select max(row_id) from metadata");
    q->Open();
    return q->Eof() || q->Fields(0)->IsNull() ? 0 : q->Fields(0)->AsLargeInt();
}

} // namespace

int ClampCoverSize(int pixels) { return std::clamp(pixels, PictureSizeMin, PictureSizeMax); }
int ClampJpgQuality(int quality) { return std::clamp(quality, 50, 100); }

QString AlbumCoverSelectSQL(bool subset, const QList<int>& albumIds)
{
    // The conditions on artist stand in the join and not in the where part, so an album whose
    // artist row is deleted or not main still comes, with a null artistname.
    QString sql = QStringLiteral("Select album.*, artist.artistname  from  album left join artist on artist.artistid = album.artistid and "
                                 "artist.main=1 and artist.deleted = 0 where    album.main=1 and album.deleted = 0 ");
    if (subset) {
        sql += QStringLiteral(" and not   ( albumid in      ( select albumid from metadata      where datatype = 2 and deleted = 0 and       (");
        bool first = true;
        for (const char* column : {"filename", "sourcefilename"})
            for (const char* ext : kPictureExtensions) {
                if (!first)
                    sql += QStringLiteral("  or  ");
                // The first percent sign is the wildcard of LIKE, the second begins the
                // placeholder: filename with .jpg gives (filename like '%.jpg'). Two columns times
                // ten extensions make twenty conditions joined by or, so a picture name in either
                // column leaves the album out.
                sql += QStringLiteral("      (%1 like '%%2') ").arg(QLatin1String(column), QLatin1String(ext));
                first = false;
            }
        sql += QStringLiteral(" ))");
        sql += QStringLiteral(")");
    }
    if (!albumIds.isEmpty()) {
        QStringList ids;
        for (int id : albumIds)
            ids << QString::number(id);
        // Ids 3 and 7 add "and (albumid in (3,7))". The subset condition still holds beside it, so
        // a listed album that has a picture is left out.
        sql += QStringLiteral(" and (albumid in (") + ids.join(QLatin1Char(',')) + QStringLiteral(")) ");
    }
    sql += QStringLiteral(" order by ArtistNameCI collate unicode_ci, AlbumNameCI collate unicode_ciAlb");
    return sql;
}

TAlbumCoverRun::TAlbumCoverRun() = default;

TAlbumCoverRun::~TAlbumCoverRun()
{
    if (m_thread) {
        // The thread frees itself; it must no longer call into this object.
        // It asks nothing of a cancelled run any more.
        m_thread->Cancel(true);
    }
}

int TAlbumCoverRun::SelectAlbums()
{
    m_albums.clear();
    m_cursor = 0;
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = AlbumCoverSelectSQL(Options.Subset, Options.AlbumIds);
    q->Open();
    for (; !q->Eof(); q->Next()) {
        TAlbumSearchListItem item;
        item.Asin = q->FieldByName(QStringLiteral("asin"))->AsString().toLatin1();
        item.MBID = q->FieldByName(QStringLiteral("mbid"))->AsString().toLatin1();
        item.DiscogsId = q->FieldByName(QStringLiteral("dgid"))->AsString().toLatin1();
        item.ArtistName = q->FieldByName(QStringLiteral("artistname"))->AsString();
        item.AlbumName = q->FieldByName(QStringLiteral("albumname"))->AsString();
        item.ArtistId = q->FieldByName(QStringLiteral("artistid"))->IsNull() ? -1 : q->FieldByName(QStringLiteral("artistid"))->AsInteger();
        item.AlbumId = q->FieldByName(QStringLiteral("albumid"))->AsInteger();
        m_albums.push_back(item);
    }
    return int(m_albums.size());
}

// Goes through m_albums from the beginning on every call. An empty list also returns true:
// OnFinished then fires inside this call and no thread is made.
bool TAlbumCoverRun::Start()
{
    const TCoverRunOptions& o = Options;
    if (!(o.UseAmazon || o.UseGoogle || o.UseLastFM || o.UseDiscogs || o.UseCoverArtArchive) || o.ImageCount < 1)
        return false;
    m_finished = false;
    m_cancelled = false;
    m_handedOut = 0;
    m_imported = 0;
    m_albumsWithFailures = 0;
    m_albumsWithoutAnswer = 0;
    m_lastFailure.clear();
    m_skipped.clear();
    m_cursor = 0;
    // Last.fm answers only requests signed with the user's key and secret.
    bool useLastFM = o.UseLastFM;
    if (useLastFM && (ReadServiceKey(ServiceKeys::LastFMAPIKey).isEmpty() || ReadServiceKey(ServiceKeys::LastFMSharedSecret).isEmpty())) {
        useLastFM = false;
        m_skipped << QCoreApplication::translate("TAlbumCoverRun", "Last.fm wurde übersprungen: Für Last.fm ist kein API-Schlüssel eingerichtet "
                                                                   "(Einstellungen, Seite \"last.fm\": API-Schlüssel und Geheimnis).");
        WriteLog(kSender, LOG_WARN, QStringLiteral("Last.fm skipped: no API key or shared secret set up (settings store, section Settings\\LastFM)"));
    }
    // Tests useLastFM instead of the option: with Last.fm as the only source and no key, the run
    // ends at once and m_skipped holds the reason.
    if (m_albums.empty() || !(o.UseAmazon || o.UseGoogle || useLastFM || o.UseDiscogs || o.UseCoverArtArchive)) {
        m_finished = true;
        if (OnFinished)
            OnFinished();
        return true;
    }
    auto* t = new TGetAlbumCoverThread(o.ProxyServer, o.ProxyPort);
    if (!o.SearchText.trimmed().isEmpty())
        t->SetSearchText(o.SearchText);
    t->SetSearchSuffix(o.TuneWords);
    t->OnGetNextAlbum = [this](TCoverAlbum& album) { return NextAlbum(album); };
    t->OnAlbumRead = [this](TGetAlbumCoverThread* thread) { AlbumRead(thread); };
    t->OnRetryQuery = [this](const QString& message, bool& abort) {
        // Without a handler abort stays true and the run ends; a handler must set it to false to
        // go on.
        abort = true;
        if (OnRetryQuery)
            OnRetryQuery(message, abort);
        if (abort)
            Cancel();
    };
    t->OnSourceUnreachable = [this](const QString& message) {
        if (OnSourceUnreachable && !m_cancelled)
            OnSourceUnreachable(message);
    };
    t->OnTerminate = [this](TMkThread* thread) { ThreadEnded(thread); };
    t->SetUseAmazon(o.UseAmazon);
    t->SetUseGoogle(o.UseGoogle);
    t->UseLastFM = useLastFM;
    t->UseDiscogs = o.UseDiscogs;
    t->UseCoverArtArchive = o.UseCoverArtArchive;
    t->ImageCount = o.ImageCount;
    t->FreeOnTerminate = true;
    if (ConfigureThread)
        ConfigureThread(*t);
    m_thread = t;
    // The key is copied because the thread frees itself; ThreadEnded can then tell this thread
    // from one of an earlier, cancelled run.
    m_threadKey = t->Key();
    t->Start();
    return true;
}

// The flag comes first, so that NextAlbum hands out nothing more. OnFinished fires here without
// waiting for the thread, and m_finished keeps ThreadEnded from firing it again.
void TAlbumCoverRun::Cancel()
{
    m_cancelled = true;
    if (m_thread) {
        m_thread->Cancel(true);
        m_thread = nullptr;
    }
    if (!m_finished) {
        m_finished = true;
        if (OnFinished)
            OnFinished();
    }
}

void TAlbumCoverRun::RunToEnd()
{
    // The loop also ends when the application terminates; m_finished can then still be false.
    while (!m_finished && !IsApplicationTerminating()) {
        TMkThread::WaitForSynchronize(50);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

bool TAlbumCoverRun::NextAlbum(TCoverAlbum& album)
{
    // The count is reported before it is raised: three albums give 0, 1 and 2 of 3, and a further
    // request, which gets false, gives 3 of 3.
    if (OnProgress)
        OnProgress(m_handedOut, int(m_albums.size()));
    ++m_handedOut;
    if (m_cancelled || m_cursor >= int(m_albums.size()))
        return false;
    const TAlbumSearchListItem& item = m_albums[size_t(m_cursor)];
    album.Asin = item.Asin;
    album.ArtistName = item.ArtistName;
    album.AlbumName = item.AlbumName;
    album.ArtistId = item.ArtistId;
    album.AlbumId = item.AlbumId;
    album.MBID = item.MBID;
    album.DiscogsId = item.DiscogsId;
    ++m_cursor;
    return true;
}

void TAlbumCoverRun::AlbumRead(TGetAlbumCoverThread* thread)
{
    TAlbumSearchListItem album;
    album.AlbumId = thread->AlbumId();
    album.ArtistId = thread->ArtistId();
    album.AlbumName = thread->AlbumName();
    album.ArtistName = thread->ArtistName();
    const QStringList failed = thread->SourcesFailed();
    if (!failed.isEmpty()) {
        ++m_albumsWithFailures;
        QStringList asked = thread->SourcesAsked();
        asked.removeDuplicates();
        // Repeated names in the asked list count once: if Discogs was asked twice and Last.fm
        // once, two failures mean that no source answered. A picture found all the same keeps the
        // album out of this count.
        if (failed.size() >= asked.size() && thread->Count() == 0)
            ++m_albumsWithoutAnswer;
        if (!thread->LastError().isEmpty())
            m_lastFailure = thread->LastError();
    }
    QStringList stored;
    if (thread->Count() > 0)
        stored = ImportPictures(thread);
    if (OnAlbumDone)
        OnAlbumDone(album, stored);
}

QStringList TAlbumCoverRun::ImportPictures(TGetAlbumCoverThread* thread)
{
    const TCoverRunOptions& o = Options;
    TMerge merge;
    if (!o.TargetFolder.isEmpty())
        merge.SetCommitTargetFolder(o.TargetFolder);
    if (TSettings* s = TMerge::EngineSettings())
        s->JpgQuality = ClampJpgQuality(o.Quality);
    const qint64 before = LastMetadataRow();
    for (int i = 0; i < thread->Count(); ++i) {
        const QString file = thread->GetImageFileName(i);
        if (file.isEmpty())
            continue;
        QString resized;
        try {
            if (OnPicture)
                OnPicture(file);
            QString source = file;
            if (o.Resize) {
                // A shrunk picture is a JPEG and is imported under a ".jpg" name.
                const QString result = TMerge::ResizePicture(file, ClampCoverSize(o.MaxX), ClampCoverSize(o.MaxY), QString(), false);
                // The same name back means that there is no separate file. Only a differing name
                // is kept in resized and removed below, so the picture supplied by the thread is
                // not deleted here.
                if (result != file) {
                    resized = result;
                    source = result;
                }
            }
            if (merge.ImportMetaData(source, thread->ArtistId(), thread->AlbumId(), o.Mask, true))
                ++m_imported;
            TMerge::CopyAlbumToPreview(thread->AlbumId());
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("OnAlbumRead"), &e);
        }
        // Stands after the catch, so that the shrunk file goes even when the import throws; the
        // loop then continues with the next picture.
        if (!resized.isEmpty())
            QFile::remove(resized);
    }
    QStringList stored;
    auto q = CreateQuery(TQueryMode::ReadOnly);
    // With a mark of 500, the undeleted picture rows of this album from 501 on are the ones just
    // stored.
    q->SQL = QStringLiteral("select filename from metadata where row_id > ? and albumid = ? and datatype = 2 and deleted = 0 order by row_id");
    q->Params = {before, thread->AlbumId()};
    q->Open();
    for (; !q->Eof(); q->Next())
        stored << q->Fields(0)->AsString();
    return stored;
}

// A cancelled thread may end after a new run has begun. Its key then differs, m_thread still
// points to the newer thread, and the early return keeps that run from being reported as finished.
void TAlbumCoverRun::ThreadEnded(TMkThread* thread)
{
    if (thread && thread->Key() == m_threadKey)
        m_thread = nullptr;
    if (m_thread)
        return;
    if (!m_finished) {
        m_finished = true;
        if (OnFinished)
            OnFinished();
    }
}
