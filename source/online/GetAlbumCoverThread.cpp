/*
 * Turns album data into picture files by asking web sources in turn. The thread's main loop hands
 * one album at a time to RunAlbum, which passes the sources through Step; the addresses they yield
 * go to AddImage, which downloads, checks the bytes and writes a file into the slot numbered
 * m_count. The calling step then raises m_count, so a slot becomes visible after its file is
 * complete. Failures travel through m_lastError: Step clears it before a source runs and reads it
 * afterwards. m_stop ends waits, requests and loops, while m_lock guards the texts, lists and
 * client pointers that other threads touch.
 */
#include "online/GetAlbumCoverThread.h"

#include "core/AppFolders.h"
#include "core/Errors.h"
#include "core/Logging.h"
#include "core/ProgramState.h"
#include "core/TextUtils.h"
#include "core/Translator.h"
#include "core/WebEncoding.h"
#include "core/WebRequest.h"
#include "import/Merge.h"
#include "online/Discogs.h"
#include "online/MusicBrainz.h"
#include "online/RequestSpacing.h"
#include "online/XmlAnswer.h"
#include "player/LastFM.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QUrl>
#include <QUuid>

#include <algorithm>
#include <cstring>

namespace {

const char kSender[] = "TGetAlbumCoverThread";

// Process-wide pacing of all cover threads: shop requests, web searches and
// picture downloads each keep their own interval.
TRequestSpacing& AmazonSpacing()
{
    // Initialised once even when two threads arrive together; later callers get the same object,
    // which is what makes the interval process-wide.
    static TRequestSpacing s;
    return s;
}
TRequestSpacing& SearchSpacing()
{
    static TRequestSpacing s;
    return s;
}
TRequestSpacing& DownloadSpacing()
{
    static TRequestSpacing s;
    return s;
}

// When the user last answered "retry": failures within 3 s start a new
// series at once instead of asking again.
std::mutex g_retryLock;
QElapsedTimer g_lastRetryAnswer;

// The timer is invalid until the first NoteRetryAnswer and again after ResetPacing, so isValid is
// tested before elapsed. An answer 3000 ms old still counts, one 3001 ms old does not.
bool RetryAnsweredRecently()
{
    std::lock_guard<std::mutex> lock(g_retryLock);
    return g_lastRetryAnswer.isValid() && g_lastRetryAnswer.elapsed() <= 3000;
}

// Called by AskRetry when the user chose to go on. One answer thus also covers other threads that
// fail in the same moment, which would otherwise each put the question again.
void NoteRetryAnswer()
{
    std::lock_guard<std::mutex> lock(g_retryLock);
    g_lastRetryAnswer.start();
}

const TTranslator Tr("TGetAlbumCoverThread");

// The size test comes first so that memcmp does not read past the end of a short answer.
bool StartsWith(const QByteArray& d, const char* magic, int n) { return d.size() >= n && memcmp(d.constData(), magic, size_t(n)) == 0; }

} // namespace

// Judges by the leading bytes and ignores the address's extension. BMP has the weakest signature
// and so needs a minimum length too: 25 bytes starting with "BM" give an empty string, 26 give
// ".bmp".
QString PictureExtensionOfData(const QByteArray& d)
{
    if (StartsWith(d, "\xFF\xD8\xFF", 3))
        return QStringLiteral(".jpg");
    if (StartsWith(d, "\x89PNG\r\n\x1A\n", 8))
        return QStringLiteral(".png");
    if (StartsWith(d, "GIF87a", 6) || StartsWith(d, "GIF89a", 6))
        return QStringLiteral(".gif");
    // "BM", then the file size and two reserved words; a real header is 14
    // bytes plus an information header of at least 12.
    if (StartsWith(d, "BM", 2) && d.size() >= 26)
        return QStringLiteral(".bmp");
    return QString();
}

TGetAlbumCoverThread::TGetAlbumCoverThread(const QString& proxyServer, int proxyPort)
    : m_proxyServer(proxyServer.trimmed()), m_proxyPort(proxyPort)
{
    // Online and Services are the thread's own copies, so the owner can change them for this
    // thread before it starts.
    Online = TOnlineSettings::Current();
    Services = TCoverServiceSettings::Current();
    m_searchSuffix = Tr("CD Cover");
    m_domain = GetAmazonLocaleDomain();
    // The list keeps these 51 entries for the object's life, which lets DownloadImage assign by
    // index. AddImage refuses once m_count reaches 51, so a larger ImageCount brings no more
    // pictures.
    for (int i = 0; i < 51; ++i)
        m_slots << QString();
    // Id128 gives 32 hexadecimal digits without braces or hyphens, usable both as folder name and
    // as start of the file names.
    m_filePrefix = QUuid::createUuid().toString(QUuid::Id128).toLower();
    // A folder of its own: a second thread must not delete this one's pictures.
    m_coverFolder = GetApplicationDataFolder() + QStringLiteral("Cover/") + m_filePrefix + QLatin1Char('/');
    // A failure is only logged; the downloads then fail one by one when their files cannot be
    // opened.
    if (!QDir().mkpath(m_coverFolder))
        WriteLog(kSender, LOG_ERROR, QStringLiteral("Cannot create the cover folder %1").arg(m_coverFolder));
}

TGetAlbumCoverThread::~TGetAlbumCoverThread()
{
    if (!KeepImages) {
        // The files have to go first, because rmdir removes only an empty folder. If one cannot be
        // deleted, the folder stays as well.
        DeleteImages();
        QDir().rmdir(m_coverFolder);
    }
}

void TGetAlbumCoverThread::ResetPacing()
{
    AmazonSpacing().Reset();
    SearchSpacing().Reset();
    DownloadSpacing().Reset();
    std::lock_guard<std::mutex> lock(g_retryLock);
    // With an invalid timer RetryAnsweredRecently answers false until the next retry answer.
    g_lastRetryAnswer.invalidate();
}

void TGetAlbumCoverThread::Search(const QByteArray& asin, const QString& artist, int albumId, int artistId,
                                  const QString& albumName, const QByteArray& mbid, const QByteArray& discogsId)
{
    m_album = TCoverAlbum();
    m_album.Asin = asin;
    m_album.ArtistName = artist;
    m_album.AlbumId = albumId;
    m_album.ArtistId = artistId;
    m_album.AlbumName = albumName;
    m_album.MBID = mbid;
    m_album.DiscogsId = discogsId;
    // Lets executeInternal skip its first NextAlbum call. If OnGetNextAlbum is set too, this album
    // comes first and the series follows.
    m_albumGiven = true;
    m_count = 0;
    // Comes last because the worker reads m_album without a lock; the fields must be complete
    // before it runs.
    Start();
}

void TGetAlbumCoverThread::SetSearchText(const QString& text) { m_searchText = text; }
void TGetAlbumCoverThread::SetSearchSuffix(const QString& text) { m_searchSuffix = text; }

// A false flag stops the work just the same, but Cancelled() then stays false. m_stop is set
// before m_lock is taken, which SetActiveClient relies on.
void TGetAlbumCoverThread::Cancel(bool flag)
{
    m_stop = true;
    Terminate();
    m_cancelled = flag;
    {
        // Holding the lock across the calls keeps a client alive meanwhile: DiscogsStep must take
        // the same lock to detach its local client before that is destroyed.
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_mb)
            m_mb->Cancel();
        if (m_activeClient)
            m_activeClient->Cancel();
    }
    // Detached on the main thread only: the thread calls them there.
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread()) {
        // On other threads the handlers stay set; the Stopped test inside NextAlbum's synchronized
        // call then keeps OnGetNextAlbum from being run.
        OnTerminate = nullptr;
        OnGetNextAlbum = nullptr;
    }
}

// The spacing waits and the requests are handed m_stop alone; the other conditions take effect at
// the places where this is called. Callers repeat the test inside Synchronize, since the state can
// change while they wait for the main thread.
bool TGetAlbumCoverThread::Stopped() const { return m_stop.load() || m_cancelled.load() || Terminated() || IsApplicationTerminating(); }

QString TGetAlbumCoverThread::GetImageFileName(int index) const
{
    // The bound is m_count, not the list's size: a slot may already hold a name that its step has
    // not counted yet. With one picture stored, index 0 gives a name and index 1 an empty string.
    if (index < 0 || index >= m_count.load() || index >= m_slots.size())
        return QString();
    return m_slots.at(index);
}

QString TGetAlbumCoverThread::LastError() const
{
    // The copy is made under the lock because the worker may be assigning the text at the same
    // time. The list getters below do likewise.
    std::lock_guard<std::mutex> lock(m_lock);
    return m_lastError;
}

QString TGetAlbumCoverThread::LastResponse() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_lastResponse;
}

QStringList TGetAlbumCoverThread::SourcesAsked() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_sourcesAsked;
}

QStringList TGetAlbumCoverThread::SourcesFailed() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_sourcesFailed;
}

QStringList TGetAlbumCoverThread::SourcesUnreachable() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    // The hash m_unreachable has no order, so the names are kept a second time in the order they
    // were found.
    return m_unreachableOrder;
}

// Does not take ownership: the caller must pass nullptr before the client is destroyed. Because
// Cancel sets m_stop before it locks, either Cancel finds the pointer stored here or the test
// below sees the flag.
void TGetAlbumCoverThread::SetActiveClient(TMusicBrainz* client)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_activeClient = client;
    // A cancel that came while the client was being made reaches it too.
    if (client && m_stop.load())
        client->Cancel();
}

void TGetAlbumCoverThread::NoteUnreachable(TWebFailure failure, const QString& message)
{
    // A request broken off by Cancel must not be held against its source.
    if (failure == TWebFailure::None || Stopped())
        return;
    // Read by the retry loops of AmazonGet and WebSearchStep, which give up at once on
    // HostNotFound and Secure.
    m_stepFailure = failure;
    SetLastError(message);
    {
        // The lock covers this block alone. SetLastError above takes the same non-recursive mutex,
        // and a handler called below may use getters that lock it.
        std::lock_guard<std::mutex> lock(m_lock);
        // Further failures of the same source in its retry loop end here, so the owner is told
        // once per source and run.
        if (m_unreachable.contains(m_stepName))
            return;
        m_unreachable.insert(m_stepName, message);
        m_unreachableOrder << m_stepName;
    }
    WriteLog(kSender, LOG_WARN, QStringLiteral("%1; the source is not asked again in this run").arg(message));
    if (OnSourceUnreachable) {
        try {
            // Caught here, an exception from the handler does not break off the retry loop that is
            // still running.
            Synchronize([&] {
                if (OnSourceUnreachable && !Stopped())
                    OnSourceUnreachable(message);
            });
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("OnSourceUnreachable"), &e);
        }
    }
}

void TGetAlbumCoverThread::SetLastError(const QString& text)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_lastError = text;
}

bool TGetAlbumCoverThread::NextAlbum()
{
    bool more = false;
    // Filled apart from m_album, so that when the series ends the accessors still describe the
    // last album worked on.
    TCoverAlbum next;
    Synchronize([&] {
        // Cancel detaches the event on the main thread.
        if (OnGetNextAlbum && !Stopped())
            more = OnGetNextAlbum(next);
    });
    if (more)
        m_album = next;
    return more;
}

void TGetAlbumCoverThread::executeInternal()
{
    try {
        {
            // Fully set up before it is moved into m_mb under the lock, where Cancel looks for it.
            // If the cancel came earlier, m_stop keeps the steps from using it.
            auto mb = std::make_unique<TMusicBrainz>(Online);
            mb->ProxyServer = m_proxyServer;
            mb->ProxyPort = m_proxyPort;
            if (CatalogueDelayMs >= 0)
                mb->Delay = CatalogueDelayMs;
            std::lock_guard<std::mutex> lock(m_lock);
            m_mb = std::move(mb);
        }
        // Read once at the start, because Cancel may empty OnGetNextAlbum on the main thread while
        // the worker runs.
        const bool series = bool(OnGetNextAlbum);
        if (!m_albumGiven) {
            if (!series || Stopped())
                return;
            if (!NextAlbum())
                return;
        }
        for (;;) {
            RunAlbum();
            if (OnAlbumRead && !Stopped()) {
                // An exception while one album is handed over is logged and the series goes on.
                // One from NextAlbum reaches the outer catch and ends the run.
                try {
                    Synchronize([this] {
                        // A cancel may come while the call waits for the main thread.
                        if (OnAlbumRead && !Stopped())
                            OnAlbumRead(this);
                    });
                } catch (const std::exception& e) {
                    LogException(kSender, QStringLiteral("SyncedOnAlbumRead"), &e);
                }
            }
            if (Stopped() || !series)
                break;
            // The next album is requested while the previous files still exist; they are deleted
            // afterwards, even when none follows. A one-album or stopped run leaves through the
            // break above, so its files last until the destructor.
            const bool more = NextAlbum();
            DeleteImages();
            if (!more)
                break;
        }
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Execute"), &e);
    }
}

void TGetAlbumCoverThread::Step(const char* name, const char* logText, const std::function<void()>& step)
{
    // A source skipped here does not appear in SourcesAsked. With ImageCount 2 and two pictures
    // from the shop, "lastfm" and those after it are left out.
    if (Stopped() || m_count.load() >= ImageCount)
        return;
    QString unreachable;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Appended on each call, so "amazon" stands here twice when both the ASIN lookup and the
        // search ran. A source skipped below as unreachable is listed too.
        m_sourcesAsked << QLatin1String(name);
        // An empty text means the name has no entry. The text is carried out of the block because
        // SetLastError locks again.
        unreachable = m_unreachable.value(QLatin1String(name));
        if (!unreachable.isEmpty() && !m_sourcesFailed.contains(QLatin1String(name)))
            m_sourcesFailed << QLatin1String(name);
    }
    // A source found unreachable earlier in the run is not waited for again.
    if (!unreachable.isEmpty()) {
        SetLastError(unreachable);
        return;
    }
    // Must be set before step() runs: NoteUnreachable files the failure under this name.
    m_stepName = QLatin1String(name);
    // Without the reset, a HostNotFound from an earlier source would stop the next one's retries
    // after its first failure.
    m_stepFailure = TWebFailure::None;
    // A failure of this source shows as an error it leaves behind.
    SetLastError(QString());
    bool failed = false;
    try {
        // A std::exception ends just this source; RunAlbum carries on with the next one.
        step();
    } catch (const std::exception& e) {
        LogException(kSender, QLatin1String(logText), &e);
        SetLastError(QString::fromUtf8(e.what()));
        failed = true;
    }
    // One failed download is enough to mark the source, even if another of its pictures was
    // stored, since a successful HttpGet does not clear the text.
    failed = failed || !LastError().isEmpty();
    if (failed) {
        std::lock_guard<std::mutex> lock(m_lock);
        if (!m_sourcesFailed.contains(QLatin1String(name)))
            m_sourcesFailed << QLatin1String(name);
    }
}

void TGetAlbumCoverThread::RunAlbum()
{
    // Addresses count as seen within one album only, because the files of the previous album are
    // gone. m_unreachable is left alone here: it holds for the whole run.
    m_seen.clear();
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_sourcesAsked.clear();
        m_sourcesFailed.clear();
    }
    if (UseCoverArtArchive)
        Step("caa", "Error in CoverArtArchiveSearch", [this] { CoverArtArchiveStep(); });
    if (UseAmazon) {
        if (!Services.HasAmazonAccount()) {
            // Set outside Step, so a shop without an account is neither listed as asked nor as
            // failed.
            SetLastError(AmazonKeyMissingText());
        } else {
            if (!m_album.Asin.trimmed().isEmpty())
                Step("amazon", "Error in AmazonSearch ASIN", [this] { AmazonLookupStep(); });
            // Also runs after a successful ASIN lookup while pictures are still wanted; m_seen
            // drops addresses that both answers contain.
            Step("amazon", "Error in AmazonSearch", [this] { AmazonSearchStep(); });
        }
    }
    if (UseLastFM)
        Step("lastfm", "Error in LastFMSearch", [this] { LastFMStep(); });
    if (UseDiscogs)
        Step("discogs", "Error in DiscogsSearch", [this] { DiscogsStep(); });
    // m_webRefused is not reset between albums, so one refusal ends the web search for the series.
    if (UseGoogle && !m_webRefused.load())
        Step("web", "Error in GoogleSearch", [this] { WebSearchStep(); });
}

void TGetAlbumCoverThread::CoverArtArchiveStep()
{
    const QString mbid = QString::fromLatin1(m_album.MBID).trimmed();
    if (mbid.isEmpty())
        return;
    QString url;
    // A release without a cover (404) is an answer, not a failure.
    if (!m_mb->GetCoverURL(mbid, url) && !m_mb->LastError.isEmpty() && m_mb->LastResponseCode != 404) {
        // Needed besides NoteUnreachable, which ignores TWebFailure::None: an HTTP error would
        // otherwise not reach Step as a failure.
        SetLastError(m_mb->LastError);
        NoteUnreachable(m_mb->LastFailure, m_mb->LastError);
    }
    if (!url.isEmpty() && AddImage(url))
        ++m_count;
}

void TGetAlbumCoverThread::AmazonLookupStep()
{
    const QString query = Services.AmazonAccountParameters() + QStringLiteral("&IdType=ASIN&ItemId=") +
                          QString::fromLatin1(URLEncode(m_album.Asin.trimmed())) +
                          QStringLiteral("&Operation=ItemLookup&ResponseGroup=Images&Service=AWSECommerceService");
    const QByteArray answer = AmazonGet(query);
    if (!answer.isEmpty())
        ParseAmazonImages(answer);
}

void TGetAlbumCoverThread::AmazonSearchStep()
{
    QString query = Services.AmazonAccountParameters() +
                    QStringLiteral("&Operation=ItemSearch&ResponseGroup=Images&SearchIndex=Music&Service=AWSECommerceService");
    QString title = TMerge::GetAlbumNameWithoutDisc(m_album.AlbumName).trimmed();
    title = StripTrailingGroup(title, QLatin1Char('('), QLatin1Char(')'));
    title = StripTrailingGroup(title, QLatin1Char('['), QLatin1Char(']'));
    title = StripTrailingGroup(title, QLatin1Char('<'), QLatin1Char('>'));
    bool any = false;
    // A placeholder title is left out, so the search then goes by artist alone.
    if (!title.isEmpty() && !IsUnknownAlbum(title)) {
        query += QStringLiteral("&Title=") + QString::fromLatin1(URLEncode(title.toUtf8()));
        any = true;
    }
    if (!m_album.ArtistName.trimmed().isEmpty()) {
        query += QStringLiteral("&Artist=") + QString::fromLatin1(URLEncode(m_album.ArtistName.trimmed().toUtf8()));
        any = true;
    }
    // With neither title nor artist nothing is sent. No error is set either, so Step does not
    // count the shop as failed.
    if (!any)
        return;
    const QByteArray answer = AmazonGet(query);
    if (!answer.isEmpty())
        ParseAmazonImages(answer);
}

// Without OnRetryQuery there are three attempts: with RetryPauseMs 7500 the first failure pushes
// the next request back by 7500 ms, the second by 15000 ms, and the third gives up. With a handler
// the pauses are the same, but the third failure asks the user, and a yes starts again at attempt
// 1.
QByteArray TGetAlbumCoverThread::AmazonGet(const QString& query)
{
    int attempt = 0;
    QByteArray answer;
    while (!Stopped()) {
        if (!AmazonSpacing().WaitForTurn(AmazonGapMs, m_stop))
            return {};
        ++attempt;
        // Otherwise the error of a failed attempt would survive a later success and mark the
        // source as failed.
        SetLastError(QString());
        // Signed anew for each attempt, since the current time goes into the signature and minutes
        // may pass while the user is asked.
        const QString signedQuery = SignAmazonRequestAt(QString(), query, QString::fromLatin1(m_domain), GetUTCNow(), Services.SecretKey);
        const QString address = Services.AmazonAddress(QString::fromLatin1(m_domain), signedQuery);
        int status = 0;
        const bool got = HttpGet(QStringLiteral("Amazon"), address, answer, &status, kMaxXmlAnswerBytes);
        // Called after failures too, so a failed request also counts for the spacing that other
        // threads share.
        AmazonSpacing().MarkAnswer();
        if (got) {
            std::lock_guard<std::mutex> lock(m_lock);
            m_lastResponse = QString::fromUtf8(answer);
            return answer;
        }
        answer.clear();
        const QString error = LastError().isEmpty() ? QStringLiteral("(unknown)") : LastError();
        // The signed address carries the access key: only its start is logged.
        WriteLog(kSender, LOG_WARN, QStringLiteral("HTTP-Access failed %1 time(s): %2").arg(attempt).arg(error));
        WriteLog(kSender, LOG_WARN, QStringLiteral("URL: ") + Services.AmazonAddress(QString::fromLatin1(m_domain), QString()));
        WriteLog(kSender, LOG_WARN, QStringLiteral("Proxy: %1:%2").arg(m_proxyServer).arg(m_proxyPort));
        // A name that is not found stays unknown: no retries, no question.
        if (m_stepFailure == TWebFailure::HostNotFound || m_stepFailure == TWebFailure::Secure || Stopped())
            break;
        // Tested before the handler, so a thread without one also profits from an answer given to
        // another thread. The new series starts without a pushed-back request.
        if (RetryAnsweredRecently()) {
            attempt = 0;
        } else if (!OnRetryQuery) {
            if (attempt > 2)
                break;
            AmazonSpacing().PushBack(attempt * RetryPauseMs);
        } else if (attempt > 2) {
            if (!AskRetry(error + QStringLiteral("\r\n") + Tr("Album") + QStringLiteral(": ") + m_album.AlbumName + QStringLiteral(" // ") +
                          Tr("Interpret") + QStringLiteral(": ") + m_album.ArtistName))
                break;
            attempt = 0;
        } else {
            AmazonSpacing().PushBack(attempt * RetryPauseMs);
        }
    }
    return {};
}

void TGetAlbumCoverThread::ParseAmazonImages(const QByteArray& answer)
{
    QStringList large, medium, small;
    auto add = [&](const QString& size, const TXmlElement& image) {
        // What is neither large nor medium lands in small; the callers let only the three known
        // sizes through isSize.
        QStringList* list = size == QLatin1String("largeimage") ? &large : size == QLatin1String("mediumimage") ? &medium : &small;
        for (const TXmlElement& u : image.Children)
            if (u.Name == QLatin1String("url") && !u.Text.trimmed().isEmpty() && !list->contains(u.Text.trimmed()))
                *list << u.Text.trimmed();
    };
    const auto isSize = [](const QString& n) {
        return n == QLatin1String("smallimage") || n == QLatin1String("mediumimage") || n == QLatin1String("largeimage");
    };
    TXmlElement root;
    try {
        root = ParseXmlAnswer(answer);
    } catch (const EOnlineAnswer& e) {
        WriteLog(kSender, LOG_WARN, QStringLiteral("LoadImage: unreadable shop answer: %1").arg(QString::fromUtf8(e.what())));
        // Caught here rather than in Step to log it as an unreadable answer; setting the text
        // still makes Step count the source as failed.
        SetLastError(QString::fromUtf8(e.what()));
        return;
    }
    const TXmlElement* items = root.Child(QStringLiteral("items"));
    // An answer without items is a search without hits, not an error.
    if (!items)
        return;
    for (const TXmlElement& item : items->Children) {
        if (item.Name != QLatin1String("item"))
            continue;
        for (const TXmlElement& c : item.Children) {
            if (isSize(c.Name)) {
                add(c.Name, c);
            } else if (c.Name == QLatin1String("imagesets")) {
                for (const TXmlElement& set : c.Children) {
                    // Pictures of other categories are passed over. The primary set may repeat the
                    // item's own addresses, which add drops.
                    if (set.Attr(QStringLiteral("category")).compare(QLatin1String("primary"), Qt::CaseInsensitive) != 0)
                        continue;
                    for (const TXmlElement& image : set.Children)
                        if (isSize(image.Name))
                            add(image.Name, image);
                }
            }
        }
    }
    AddImagesFromList(large);
    // Smaller sizes are a fallback for when nothing is stored, and m_count covers the whole album:
    // one picture from the Cover Art Archive is enough to leave out medium and small here.
    if (m_count.load() == 0)
        AddImagesFromList(medium);
    if (m_count.load() == 0)
        AddImagesFromList(small);
}

void TGetAlbumCoverThread::AddImagesFromList(const QStringList& list)
{
    // A failed address uses up no slot. With ImageCount 2 and five addresses of which the first
    // fails, the second and third can still fill both places.
    for (const QString& address : list) {
        if (m_count.load() >= ImageCount || Stopped())
            return;
        if (AddImage(address))
            ++m_count;
    }
}

void TGetAlbumCoverThread::LastFMStep()
{
    TLastFM lastfm;
    // The client gets the stop flag itself, so it is not registered with SetActiveClient.
    lastfm.CancelFlag = &m_stop;
    std::unique_ptr<TAlbumInfo> info;
    if (!lastfm.GetAlbumInfo(m_album.AlbumName, m_album.ArtistName, info, m_album.MBID) || !info) {
        // No album found with LASTFM_OK leaves no error behind, so the source does not count as
        // failed.
        if (lastfm.LastError != LASTFM_OK)
            SetLastError(lastfm.GetLastErrorText());
        NoteUnreachable(lastfm.LastFailure, lastfm.GetLastErrorText());
        return;
    }
    // Goes from the largest size down and stops at the first one stored, as these are sizes of one
    // picture. Empty addresses are refused by AddImage.
    for (const QByteArray& image : {info->ImageMega, info->ImageExtraLarge, info->ImageLarge, info->ImageMedium}) {
        if (Stopped())
            return;
        if (AddImage(QString::fromUtf8(image))) {
            ++m_count;
            return;
        }
    }
}

void TGetAlbumCoverThread::DiscogsStep()
{
    TDiscogs discogs(Online);
    discogs.ProxyServer = m_proxyServer;
    discogs.ProxyPort = m_proxyPort;
    SetActiveClient(&discogs);
    // Declared after discogs and therefore destroyed before it, on an early return or exception as
    // well. Cancel can then no longer reach a client that is gone.
    struct TDetach {
        TGetAlbumCoverThread* t;
        ~TDetach() { t->SetActiveClient(nullptr); }
    } detach{this};
    QString url;
    const QString id = QString::fromLatin1(m_album.DiscogsId).trimmed();
    // A known id rules out the search: if it yields no cover, the artist and title are not tried.
    if (!id.isEmpty()) {
        if (!discogs.GetCoverURL(id, url) && !discogs.LastError.isEmpty()) {
            SetLastError(discogs.LastError);
            NoteUnreachable(discogs.LastFailure, discogs.LastError);
        }
    } else {
        if (m_album.AlbumName.trimmed().isEmpty() && m_album.ArtistName.trimmed().isEmpty())
            return;
        TAlbumList list;
        // Asks for up to 10 hits, but the first one alone supplies the picture. An empty list
        // without LastError is no failure.
        if (!discogs.SearchAlbumOfArtist(m_album.ArtistName, m_album.AlbumName, 10, list) || list.Count() == 0) {
            if (!discogs.LastError.isEmpty())
                SetLastError(discogs.LastError);
            NoteUnreachable(discogs.LastFailure, discogs.LastError);
            return;
        }
        url = list[0]->ThumbURL;
    }
    if (!url.isEmpty() && AddImage(url))
        ++m_count;
}

void TGetAlbumCoverThread::WebSearchStep()
{
    QString terms = m_searchText.trimmed();
    if (!terms.isEmpty()) {
        // Cleared on use, so the free text serves one album and later ones are searched by artist,
        // title and suffix. The suffix is not added to the free text.
        m_searchText.clear();
    } else {
        terms = m_album.ArtistName + QLatin1Char(' ') + m_album.AlbumName;
        if (!m_searchSuffix.isEmpty())
            terms += QLatin1Char(' ') + m_searchSuffix;
    }
    const QString query = QStringLiteral("as_q=") + QString::fromLatin1(URLEncodeAnsi(terms.toUtf8())) +
                          QStringLiteral("&output=images&svnum=10&as_epq=&as_oq=&as_eq=&imgsz=large&imgc=&as_sitesearch=&safe=active&as_st=y");
    // Joins with "&" when the configured address already has a query, otherwise with "?".
    const QString address = Services.ImageSearchURL + (Services.ImageSearchURL.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?')) + query;
    WriteLog(kSender, LOG_DEBUG, address);
    QByteArray answer;
    int failures = 0;
    for (;;) {
        if (!SearchSpacing().WaitForTurn(SearchGapMs, m_stop))
            return;
        int status = 0;
        // After an HTTP error answer still holds the page sent with it, which the test for the
        // busy page needs; after a failed connection it is empty.
        const bool got = HttpGet(QStringLiteral("Google"), address, answer, &status, kMaxXmlAnswerBytes);
        SearchSpacing().MarkAnswer();
        if (got)
            break;
        if (Stopped())
            return;
        // A name that is not found stays unknown: no retries, no question.
        if (m_stepFailure == TWebFailure::HostNotFound || m_stepFailure == TWebFailure::Secure)
            return;
        // A refusal is respected: no disguised retries, no more searches in this run.
        if (status == 429 || answer.contains(">Sorry...<")) {
            m_webRefused = true;
            WriteLog(kSender, LOG_WARN, QStringLiteral("The image search refused the request (%1); it is not asked again in this run")
                                            .arg(status == 429 ? QStringLiteral("429") : QStringLiteral("busy page")));
            return;
        }
        // The first failure is repeated without a question, after the usual gap only. The second
        // asks the user, or ends the step when there is no handler.
        ++failures;
        if (failures < 2)
            continue;
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("LoadImage: ") + LastError());
        if (RetryAnsweredRecently()) {
            failures = 0;
            continue;
        }
        if (!OnRetryQuery || !AskRetry(LastError()))
            return;
        failures = 0;
    }
    // The busy page can also come with a success status, which leaves the loop above as a good
    // answer.
    if (answer.contains(">Sorry...<")) {
        m_webRefused = true;
        WriteLog(kSender, LOG_WARN, QStringLiteral("The image search answered with its busy page; it is not asked again in this run"));
        return;
    }
    // Picture addresses of the result page: every SRC="…".
    QByteArray rest = answer;
    for (;;) {
        if (m_count.load() >= ImageCount || Stopped())
            return;
        // The lower-case copy has the same length, so the position fits rest, whose addresses keep
        // their case. The 5 skipped next are the characters of src=".
        const qsizetype at = rest.toLower().indexOf("src=\"");
        if (at < 0)
            return;
        rest = rest.mid(at + 5);
        const qsizetype end = rest.indexOf('"');
        // An address whose quote is not closed ends the reading. Otherwise rest shrinks past each
        // address, which brings the loop to its end.
        if (end < 0)
            return;
        const QString url = QString::fromUtf8(rest.left(end));
        rest = rest.mid(end + 1);
        // Only addresses a picture can come from: no scripts, no local names.
        if (!url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) && !url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
            continue;
        if (m_adBlock.IsBlocked(url)) {
            WriteLog(kSender, LOG_DEBUG, QStringLiteral("Blocked address of the result page: ") + url);
            continue;
        }
        if (AddImage(url))
            ++m_count;
    }
}

// True means that a file stands in slot m_count. The caller must then raise m_count, or the next
// picture would go into the same slot.
bool TGetAlbumCoverThread::AddImage(const QString& address)
{
    const QString a = address.trimmed();
    if (a.isEmpty() || m_count.load() >= m_slots.size())
        return false;
    // Addresses that differ only in letter case count as the same picture.
    const QString key = a.toLower();
    if (m_seen.contains(key))
        return false;
    // Noted before the download, so a failed address is not tried again for this album when
    // another source names it.
    m_seen.insert(key);
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Getting image from ") + a);
    return DownloadImage(a, m_count.load());
}

void TGetAlbumCoverThread::PrepareRequest(TWebRequest& r, const QByteArray& url) const
{
    // Takes the catalogue client's setup for this address as the base, then puts this thread's
    // agent and timeouts over it.
    TMusicBrainz::TRequestSetup setup = m_mb ? m_mb->RequestSetup(url) : TMusicBrainz::TRequestSetup();
    setup.UserAgent = OnlineUserAgent(Online);
    setup.ConnectTimeoutMs = TimeoutMs;
    setup.ReadTimeoutMs = TimeoutMs;
    TMusicBrainz::PrepareRequest(r, url, setup);
    // Set last, so that it holds whatever the shared preparation chose; the same requests fetch
    // XML, web pages and pictures.
    r.SetAcceptTypes("*/*");
}

bool TGetAlbumCoverThread::HttpGet(const QString& service, const QString& address, QByteArray& body, int* status, qint64 maxBytes)
{
    body.clear();
    const QByteArray url = address.toUtf8();
    TWebRequest r;
    PrepareRequest(r, url);
    // A maxBytes of 0 leaves the request's own limit in place.
    if (maxBytes > 0)
        r.MaxResponseSize = maxBytes;
    // Cancel ends a request that hangs, not only the next one.
    r.CancelFlag = &m_stop;
    r.Execute();
    if (status)
        *status = r.PlainErrorCode().toInt();
    // DownloadImage passes the picture's host as service, while the sources pass a name such as
    // "Amazon". Comparing service with the server name below tells the two apart, so a dead
    // picture host does not bar the source.
    if (r.ConnectionFailed()) {
        const QString text = r.UnreachableText(service);
        SetLastError(text);
        // A picture's own host failing says nothing of the source.
        if (service != QString::fromLatin1(r.ServerName()))
            NoteUnreachable(r.Failure(), text);
        return false;
    }
    const QString error = TMusicBrainz::RequestError(r);
    if (!error.isEmpty()) {
        SetLastError(error);
        // The caller may look into body although the result is false; for other errors it stays
        // empty.
        if (r.ErrorCode() == ERROR_HTTPSTATUS)
            body = r.ResponseString();
        return false;
    }
    body = r.ResponseString();
    return true;
}

bool TGetAlbumCoverThread::DownloadImage(const QString& address, int index)
{
    if (!DownloadSpacing().WaitForTurn(DownloadGapMs, m_stop))
        return false;
    QByteArray body;
    const bool got = HttpGet(QUrl(address).host(), address, body, nullptr, kMaxCoverPictureBytes);
    DownloadSpacing().MarkAnswer();
    if (!got) {
        WriteLog(kSender, LOG_INFO, QStringLiteral("No picture from %1: %2").arg(address, LastError()));
        return false;
    }
    const QString ext = PictureExtensionOfData(body);
    // The limit itself is too small: 8000 bytes are refused, 8001 accepted.
    if (ext.isEmpty() || body.size() <= kMinCoverPictureBytes) {
        WriteLog(kSender, LOG_INFO, QStringLiteral("No picture from %1: %2 bytes%3")
                                        .arg(address)
                                        .arg(body.size())
                                        .arg(ext.isEmpty() ? QStringLiteral(", not a picture") : QString()));
        // An answer that is no picture at all (a page where the picture
        // should be) is a failure of the source; a picture too small to be a
        // cover is only passed over.
        if (ext.isEmpty())
            SetLastError(Tr("Keine Bilddatei unter %1 (%2 Bytes)").arg(address).arg(body.size()));
        return false;
    }
    // The first picture has no number: index 0 gives the prefix plus ".jpg", index 1 the prefix
    // plus "1.jpg".
    const QString fileName = m_coverFolder + m_filePrefix + (index > 0 ? QString::number(index) : QString()) + ext;
    QFile f(fileName);
    // A short write, as on a full disk, counts as failure too, and the partial file is removed.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(body) != body.size()) {
        WriteLog(kSender, LOG_ERROR, QStringLiteral("Cannot write the picture %1: %2").arg(fileName, f.errorString()));
        // Closed before removal because Windows does not delete a file that is still open this
        // way.
        f.close();
        QFile::remove(fileName);
        return false;
    }
    f.close();
    // Follows the close, so a name in a slot belongs to a finished file.
    m_slots[index] = fileName;
    return true;
}

void TGetAlbumCoverThread::DeleteImages()
{
    const int n = std::min<int>(m_count.load(), int(m_slots.size()));
    for (int i = 0; i < n; ++i) {
        if (!m_slots[i].isEmpty() && QFile::exists(m_slots[i]) && !QFile::remove(m_slots[i]))
            WriteLog(kSender, LOG_DEBUG, QStringLiteral("Cannot delete %1").arg(m_slots[i]));
        // Cleared even if the file could not be deleted, so a stale name does not show up for the
        // next album.
        m_slots[i].clear();
    }
    // The next album starts at slot 0 and uses the same file names again, so an owner that wants
    // to keep a picture must take it over in OnAlbumRead.
    m_count = 0;
}

bool TGetAlbumCoverThread::AskRetry(const QString& message)
{
    if (Stopped())
        return false;
    // Starts as true, so a missing handler, a cancel during the wait or a handler that leaves it
    // untouched all mean giving up.
    bool abort = true;
    try {
        Synchronize([&] {
            if (OnRetryQuery && !Stopped())
                OnRetryQuery(message, abort);
        });
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("AskRetry"), &e);
        abort = true;
    }
    // Only a yes is noted; a no must not start new series in other threads.
    if (!abort)
        NoteRetryAnswer();
    return !abort;
}
