// The request engine of the catalogue clients: construction from the
// settings, the HTTP GET, the answer cache, the process-wide spacing, retries
// with the error prompt, cancellation and the paging query runner.
#include "online/MusicBrainz.h"

#include "core/Errors.h"
#include "core/FastMD5.h"
#include "core/HTTPCache.h"
#include "core/Logging.h"
#include "core/MainMessages.h"
#include "core/MkThread.h"
#include "core/ProxyDetection.h"
#include "core/ProgramState.h"
#include "core/QuestionService.h"
#include "core/SystemUtils.h"
#include "core/TextUtils.h"
#include "core/WebRequest.h"
#include "online/RequestSpacing.h"
#include "online/XmlAnswer.h"

#include <QDate>

#include <chrono>
#include <mutex>
#include <thread>

namespace {

constexpr char kSender[] = "TMusicBrainz";
// Caps all attempts of one Request, even when the user keeps choosing to retry.
constexpr int kMaxAttempts = 9;
// The prompt comes when the count exceeds this, that is after the fourth failure in a row.
constexpr int kTriesBeforePrompt = 3;
constexpr qint64 kPromptWindowMs = 3000;

// The user's last answers to the error prompt: one answer serves every
// thread that fails within the following 3 seconds.
std::mutex g_promptLock;
// Steady-clock milliseconds of the last answer of each sort; 0 means there is none. Both are
// guarded by g_promptLock.
qint64 g_lastRetryChoice = 0;
qint64 g_lastCancelChoice = 0;

// The steady clock does not jump when the system time is changed, so the prompt window keeps its
// length.
qint64 NowMs() { return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// Takes a lock without ever stalling the main thread: while another thread
// holds it (perhaps waiting for the main thread to answer a prompt), the main
// thread keeps running the synchronised calls of worker threads.
std::unique_lock<std::mutex> LockWithoutStallingMainThread(std::mutex& m)
{
    if (!IsMainThread())
        return std::unique_lock<std::mutex>(m);
    std::unique_lock<std::mutex> lk(m, std::try_to_lock);
    while (!lk.owns_lock()) {
        TMkThread::CheckSynchronize();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        lk.try_lock();
    }
    return lk;
}

// Returns the whole text when there is no line break. Trimming removes the carriage return that
// ends an HTTP header line.
QString FirstLine(const QByteArray& text)
{
    const qsizetype n = text.indexOf('\n');
    return QString::fromUtf8(n < 0 ? text : text.left(n)).trimmed();
}

} // namespace

TMusicBrainz::TMusicBrainz() : m_settings(TOnlineSettings::Current()) { Init(); }

TMusicBrainz::TMusicBrainz(const TOnlineSettings& settings) : m_settings(settings) { Init(); }

TMusicBrainz::~TMusicBrainz() = default;

void TMusicBrainz::Init()
{
    KeepEmptyResults = m_settings.CacheEmptyResults;
    StatusFilter = m_settings.OfficialAlbumsOnly ? 1 : 0;
    Delay = 1050;
    // A private mirror sets its own pace; the public service's is fixed.
    if (!m_settings.MusicBrainzURL.toUpper().contains(QLatin1String("MUSICBRAINZ.ORG")))
        Delay = qMax(0, m_settings.MusicBrainzDelay);
    // An address is accepted with or without the service path and the final slash: "mirror",
    // "mirror/ws/2" and "mirror/ws/2/" all give "mirror/ws/2/". The slash must be added first, or
    // the test for the path would miss the second form and append it twice.
    QString root = m_settings.MusicBrainzURL.trimmed();
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    BaseURL = root.endsWith(QLatin1String("ws/2/")) ? root : root + QStringLiteral("ws/2/");
    m_userAgent = OnlineUserAgent(m_settings);
}

// Gives a name of fixed length whatever the address holds. Whoever looks up an entry must convert
// the address as Request does, or the hash differs for non-ASCII text.
QString TMusicBrainz::CacheKeyOf(const QString& url) { return WideStringMD5Hex(url) + QStringLiteral(".xml"); }

// A proxy set on the client wins, with port 80 if none is given. Otherwise the proxy is resolved
// once for each protocol and host and remembered in m_proxies, an empty result included.
TMusicBrainz::TRequestSetup TMusicBrainz::RequestSetup(const QByteArray& url) const
{
    TRequestSetup s;
    s.UserAgent = m_userAgent;
    s.ConnectTimeoutMs = ConnectTimeoutMs;
    s.ReadTimeoutMs = ReadTimeoutMs;
    if (!ProxyServer.trimmed().isEmpty()) {
        s.Proxy = ProxyServer.trimmed().toLatin1() + ":" + QByteArray::number(ProxyPort > 0 ? ProxyPort : 80);
    } else {
        QByteArray protocol, host, path, query;
        SplitURL(url, protocol, host, path, query);
        const QByteArray key = protocol.toLower() + "://" + host;
        const auto it = m_proxies.constFind(key);
        s.Proxy = it != m_proxies.cend() ? it.value() : m_proxies.insert(key, ResolveProxy(QString::fromLatin1(key + "/"))).value();
    }
    return s;
}

void TMusicBrainz::PrepareRequest(TWebRequest& r, const QByteArray& url, const TRequestSetup& setup)
{
    QByteArray protocol, host, path, query;
    SplitURL(url, protocol, host, path, query);
    // Takes the port out of the host, which would otherwise go into the server name. If none is
    // found, the request keeps its own default.
    const int port = TakePortOfHost(host);
    r.SetServerName(host);
    r.SetProtocol(protocol.compare("https", Qt::CaseInsensitive) == 0 ? TWebProtocol::https : TWebProtocol::http);
    if (port > 0)
        r.SetServerPort(port);
    r.SetServerFilename(path);
    r.SetRequestString(query);
    r.SetMethodType(TWebMethodType::GET);
    r.SetUserAgent(setup.UserAgent);
    r.SetContentTypePost("application/x-www-form-urlencoded");
    // The proxy was already decided in RequestSetup, so the request must not apply a preconfigured
    // one as well.
    r.SetUseProxyPreconfig(false);
    r.SetProxyServerAndPort(setup.Proxy);
    r.ConnectTimeoutMs = setup.ConnectTimeoutMs;
    r.ReceiveTimeoutMs = setup.ReadTimeoutMs;
    // Four read timeouts, but at least 30 s: a read timeout of 10000 ms allows 40000 ms in all,
    // one of 5000 ms still 30000 ms.
    r.TotalTimeoutMs = qMax(30000, setup.ReadTimeoutMs * 4);
    r.MaxResponseSize = kMaxXmlAnswerBytes;
}

// An empty result means no error. For an HTTP error the server's own status line is preferred, as
// it says more than the general text.
QString TMusicBrainz::RequestError(const TWebRequest& r)
{
    if (r.ErrorCode() == OKAY)
        return {};
    if (r.ErrorCode() == ERROR_OUT_OF_MEMORY)
        return QStringLiteral("The answer is larger than %1 bytes and was not read").arg(kMaxXmlAnswerBytes);
    const QString statusLine = FirstLine(r.FullResponseHeader());
    if (r.ErrorCode() == ERROR_HTTPSTATUS && !statusLine.isEmpty())
        return statusLine;
    return r.UserErrorText();
}

QString TMusicBrainz::ServiceName(const QString& url) const
{
    const QString caa = m_settings.CoverArtArchiveURL.trimmed();
    // The empty check matters because every address starts with an empty string.
    if (!caa.isEmpty() && url.startsWith(caa, Qt::CaseInsensitive))
        return QStringLiteral("Cover Art Archive");
    return QStringLiteral("MusicBrainz");
}

// Returns normally only with an accepted answer; every failure is thrown. The Last... members are
// filled before the later throws, because Request decides from them whether another attempt makes
// sense.
void TMusicBrainz::geturl(const QString& url, QByteArray& answer)
{
    answer.clear();
    TWebRequest r;
    PrepareRequest(r, url.toUtf8());
    r.SetAcceptTypes("application/xml");
    // The request watches the client's own flag, so Cancel on another thread can stop a transfer
    // under way.
    r.CancelFlag = &Cancelled;
    bool ok = false;
    Blocking([&] { ok = r.Execute(); });
    LastFailure = r.Failure();
    // Comes before the response code is read, so LastResponseCode keeps the -1 that Request set
    // when the server was not reached.
    if (r.ConnectionFailed())
        throw EMelomark(r.UnreachableText(ServiceName(url)));
    bool isNumber = false;
    LastResponseCode = r.PlainErrorCode().toInt(&isNumber);
    if (!isNumber)
        LastResponseCode = -1;
    LastResponseHeaders = r.FullResponseHeader();
    LastStatusLine = FirstLine(LastResponseHeaders);
    const QString error = RequestError(r);
    // An answer too large to read stays too large: no retry.
    if (r.ErrorCode() == ERROR_OUT_OF_MEMORY)
        throw EOnlineAnswer(error);
    if (!error.isEmpty())
        throw EMelomark(error);
    if (!ok)
        throw EMelomark(QStringLiteral("Unknown error"));
    answer = r.ResponseString();
}

// Only raises the flag. The running transfer, the wait for a turn and the loops of Request and
// RunQuery each look at it and stop by themselves.
void TMusicBrainz::Cancel()
{
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Cancelling MB-Task..."));
    Cancelled = true;
}

// An empty entry or one that cannot be read counts as a miss, so the question goes to the service
// instead of failing.
bool TMusicBrainz::CachedAnswer(const QString& key, QByteArray& answer) const
{
    THTTPCache* cache = GeneralHTTPCache();
    if (IgnoreCachedAnswers || !cache || !cache->Enabled() || !cache->Contains(key))
        return false;
    try {
        answer = cache->Get(key);
        return !answer.isEmpty();
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Reading the cached answer %1").arg(key), &e);
        answer.clear();
        return false;
    }
}

// A failed write costs only the cache entry; the caller still has its answer.
void TMusicBrainz::StoreAnswer(const QString& key, const QByteArray& answer) const
{
    THTTPCache* cache = GeneralHTTPCache();
    if (!cache || !cache->Enabled() || answer.isEmpty())
        return;
    try {
        cache->Put(key, answer);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Storing the answer %1").arg(key), &e);
    }
}

void TMusicBrainz::DropCachedAnswer(const QString& key) const
{
    if (THTTPCache* cache = GeneralHTTPCache(); cache && !key.isEmpty())
        cache->Delete(key);
}

// After this the next thread to fail is asked anew, even within the 3 seconds.
void TMusicBrainz::ResetPromptChoices()
{
    std::lock_guard<std::mutex> g(g_promptLock);
    g_lastRetryChoice = 0;
    g_lastCancelChoice = 0;
}

// The lock stays held while the prompt is open, so other failing threads queue here and then find
// a fresh answer. If the user answers at 10000 ms, a thread entering at 10040 ms takes that answer
// over; one entering at 13000 ms no longer does. A retry sets tries to 0, which makes the loop in
// Request start another round.
void TMusicBrainz::PromptDecision(bool done, int& tries)
{
    std::unique_lock<std::mutex> lk = LockWithoutStallingMainThread(g_promptLock);
    const qint64 now = NowMs();
    if (g_lastRetryChoice && now - g_lastRetryChoice < kPromptWindowMs) {
        tries = 0;
    } else if (g_lastCancelChoice && now - g_lastCancelChoice < kPromptWindowMs) {
        Cancel();
    } else if (!done && tries > kTriesBeforePrompt && OnError && !Cancelled) {
        bool cancel = false;
        try {
            OnError(LastError, cancel);
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("OnError"), &e);
            // A prompt that fails counts as cancel, so the loop does not go on without an answer.
            cancel = true;
        }
        if (cancel) {
            // Read from the clock again, because the prompt may have been open far longer than the
            // window since now was taken.
            g_lastCancelChoice = NowMs();
            Cancel();
        } else {
            tries = 0;
            g_lastRetryChoice = NowMs();
        }
    }
}

// Answers from the cache if possible, even on a cancelled client, and otherwise asks the service
// until it succeeds, gives up or is cancelled. False means that there is no content, which
// includes an empty reply.
bool TMusicBrainz::Request(const QString& url, QByteArray& answer)
{
    answer.clear();
    // Addresses are sent as UTF-8; the key is taken over those bytes read one
    // per character, so that an ASCII address hashes as itself.
    const QString sent = QString::fromLatin1(url.toUtf8());
    LastCacheKey = CacheKeyOf(sent);
    if (CachedAnswer(LastCacheKey, answer))
        return true;
    if (Cancelled)
        return false;

    const TRequestSetup setup = RequestSetup(url.toUtf8());
    TRequestSpacing& spacing = TRequestSpacing::MusicBrainz();
    // attempts runs on through the whole call, while tries starts again after each retry choice. A
    // service that keeps failing gets rounds of 4, 4 and 1 attempts, with a prompt after the
    // fourth and the eighth. Without OnError the call ends after four.
    int attempts = 0;
    int tries = 0;
    bool done = false;
    do {
        LastError.clear();
        LastFailure = TWebFailure::None;
        done = false;
        ++tries;
        ++attempts;
        if (attempts > kMaxAttempts)
            break;
        bool turn = false;
        // Each further try of a round waits one RetryStepMs longer: with a Delay of 1050 the first
        // asks for 1050 ms, the third for 1050 plus two steps. No turn means no request, and the
        // answer stays empty.
        Blocking([&] { turn = spacing.WaitForTurn(Delay + (tries - 1) * RetryStepMs, Cancelled); });
        if (!turn)
            break;
        try {
            WriteLog(kSender, LOG_DEBUG, QStringLiteral("Query MB: ") + url);
            spacing.MarkRequest();
            // Reset so that an old 404 does not end the retries of a request that never reached
            // the server.
            LastResponseCode = -1;
            geturl(url, answer);
            // A failure pushes the next turn back from its own moment (below).
            spacing.MarkAnswer();
            done = true;
            WriteLog(kSender, LOG_DEBUG,
                     QStringLiteral("Query succeeded (%1): %2").arg(LastResponseCode).arg(QString::fromUtf8(answer.left(100))));
            if (LastResponseCode != 200 && LastResponseCode != -1) {
                WriteLog(kSender, LOG_WARN,
                         QStringLiteral("MB Request failed, Errorcode %1: %2").arg(LastResponseCode).arg(QString::fromUtf8(LastResponseHeaders.left(500))));
                WriteLog(kSender, LOG_WARN, QStringLiteral("MB Request failed, Errorcode %1: %2").arg(LastResponseCode).arg(LastStatusLine.left(500)));
            }
            // A cancelled transfer may have been cut short and must not be kept as the answer to
            // this address.
            if (!Cancelled && !answer.isEmpty())
                StoreAnswer(LastCacheKey, answer);
        } catch (const std::exception& e) {
            answer.clear();
            // The spacing object is shared, so one failure also holds back the other clients that
            // wait for a turn on it.
            spacing.PushBack(FailurePushMs);
            LastError = QString::fromUtf8(e.what()).trimmed();
            if (dynamic_cast<const EOnlineAnswer*>(&e))
                done = true;
            // RunQuery takes an empty LastError for "nothing went wrong", so a failure always
            // needs some text.
            if (LastError.isEmpty())
                LastError = QStringLiteral("Unknown error");
            // A missing page stays missing; a busy server is asked again a
            // few times. A name that is not found, or a server whose secure
            // connection fails, does not change from one second to the next.
            if (LastResponseCode == 404 || LastFailure == TWebFailure::HostNotFound || LastFailure == TWebFailure::Secure)
                done = true;
            // The user hears of it now, not only after the last retry.
            if (Unreachable() && tries == 1 && !Cancelled && MainWindowHandle())
                PostMainStatusText(LastError);
            else if (LastResponseCode == 503 && tries > kTriesBeforePrompt)
                done = true;
            if (tries > kTriesBeforePrompt) {
                WriteLog(kSender, LOG_INFO, QStringLiteral("MB-Access failed %1 time(s): %2").arg(tries).arg(LastError));
                WriteLog(kSender, LOG_INFO, QStringLiteral("URL: ") + url);
                WriteLog(kSender, LOG_INFO, QStringLiteral("Proxy: ") + QString::fromLatin1(setup.Proxy));
            }
            // Leaves before the prompt, since a choice to retry could no longer be honoured.
            if (attempts >= kMaxAttempts)
                break;
        } catch (...) {
            LogCaught();
            answer.clear();
            spacing.PushBack(FailurePushMs);
            LastError = QStringLiteral("(unknown)");
            if (attempts >= kMaxAttempts)
                break;
        }
        // A failure marked done brings up no new prompt, because asking again would not help.
        PromptDecision(done, tries);
    } while (!done && tries <= kTriesBeforePrompt && !Cancelled);
    return !answer.isEmpty();
}

void TMusicBrainz::ReportError(const QString& error)
{
    if (MainWindowHandle())
        PostMainStatusText(error);
    else
        ShowError(error);
}

// parser adds the items of one answer to the caller's list and returns the total the service
// reports; count tells how many the list holds and clear empties it. When paged, url must already
// have a query part, as the offset is appended with "&". If a later page fails, the items of the
// earlier ones stay and the result is still true, but the error is reported.
bool TMusicBrainz::RunQuery(const QString& url, int limit, bool paged, const TParser& parser, const std::function<void()>& clear,
                            const std::function<int()>& count)
{
    ReportedCount = 0;
    ResultCount = 0;
    LastError.clear();
    LastFailure = TWebFailure::None;
    SetLastStatusText(QString());
    // A cancel given before this point does not affect the query; callers that need it to last
    // keep a flag of their own.
    Cancelled = false;

    // A page holds at most 100 items: limit 30 asks for 30, while 250, 0 and -1 ask for 100.
    const int pageSize = (limit < 1 || limit > 100) ? 100 : limit;
    // A negative limit stops at 2000 and 0 switches this bound off. The bound is tested per page,
    // so a limit of 250 can fetch three pages of 100.
    const int maximum = (limit < 0 || limit >= 2000) ? 2000 : limit;
    int offset = 0;
    clear();

    bool unreadable = false;
    bool firstPage = true;
    int reported = 0;
    QByteArray answer;
    for (;;) {
        const QString address = paged ? url + QStringLiteral("&offset=%1&limit=%2").arg(offset).arg(pageSize) : url;
        Request(address, answer);
        // Moved on before the tests below, so offset there is the number of items asked for so
        // far. With 230 reported it reads 100, 200 and 300, and the third page is the last.
        offset += pageSize;
        if (!Cancelled && !answer.isEmpty()) {
            try {
                reported = parser(answer);
            } catch (const std::exception& e) {
                // An answer that cannot be read is no result: it leaves no
                // items and no cache entry behind.
                LastError = QString::fromUtf8(e.what());
                WriteLog(kSender, LOG_ERROR, QStringLiteral("Unreadable answer of %1: %2").arg(address, LastError));
                DropCachedAnswer(LastCacheKey);
                clear();
                unreadable = true;
                break;
            }
            // The total of a paged search is what its first page says; later
            // pages repeat it.
            if (firstPage)
                ReportedCount = reported;
            firstPage = false;
        }
        // Also ends when the list already holds as many items as reported, and on an empty answer,
        // which would otherwise repeat the failure page after page.
        if (answer.isEmpty() || reported <= count() || (maximum > 0 && offset >= maximum) || offset >= ReportedCount || !paged ||
            Cancelled)
            break;
    }
    // Unless empty results are to be kept, the entry is dropped so that the next query asks the
    // service again and can find items added since.
    ResultCount = count();
    if (ResultCount == 0 && !KeepEmptyResults && !Cancelled)
        DropCachedAnswer(LastCacheKey);
    // A query the user cancelled failed for that reason alone: nothing to report.
    if (!LastError.isEmpty() && !Cancelled)
        ReportError(LastError);
    // A readable answer without items is a success too; callers tell it apart by ResultCount.
    return !unreadable && (ResultCount > 0 || !answer.isEmpty()) && !Cancelled;
}

// Makes user text literal for the search syntax: "AC/DC" becomes "AC\/DC" and "Salt and Pepper"
// becomes "Salt \and Pepper".
QString TMusicBrainz::EscapeQuery(const QString& text)
{
    QString s = text;
    // The backslash has to stay first; later in the list it would double the backslashes just
    // added for other characters.
    static const QString special = QStringLiteral("\\+-&|!(){}[]^\"~*?:/");
    for (const QChar c : special)
        s.replace(c, QStringLiteral("\\") + c);
    for (const QString& word : {QStringLiteral("AND"), QStringLiteral("OR"), QStringLiteral("NOT")}) {
        const QString framedWord = QLatin1Char(' ') + word + QLatin1Char(' ');
        // Searched in the text itself, never in an upper-cased copy, whose
        // positions would not fit it ("ß" upper-cases to "SS"); the search
        // goes on after the word just escaped.
        qsizetype from = 0;
        for (;;) {
            // The added blanks let a word at the very start or end of the text match as well.
            const QString framed = QLatin1Char(' ') + s + QLatin1Char(' ');
            const qsizetype p = framed.indexOf(framedWord, from, Qt::CaseInsensitive);
            if (p < 0)
                break;
            // The word begins at p + 1 in the framed text, at p in s.
            s.insert(p, QLatin1Char('\\'));
            // The inserted backslash shifts the text by one, so this lands on the blank after the
            // word. In "Salt and Pepper" p is 5 and the search resumes at 10, where that blank can
            // also open a match for a word directly following.
            from = p + framedWord.size();
        }
    }
    return s;
}

// Escaping comes first: after URL encoding the special characters would no longer be recognisable.
QString TMusicBrainz::EncodeQueryValue(const QString& text) { return QString::fromLatin1(URLEncodeAnsi(EscapeQuery(text).toUtf8())); }

// Gives the days since 30 December 1899, with 0 for an impossible date such as "1969-02-30" or a
// part that is zero. Missing parts become 1, so "1969" counts as 1 January 1969 and gives 25204. A
// missing year becomes 1900, so an empty text gives 2, not 0.
double ParseReleaseDate(const QString& text)
{
    auto part = [&text](int from, int length, int minLength, int def) {
        // A part counts only if the text reaches its last digit: "1969-9" has 6 characters, too
        // few for the month, which stays 1.
        if (text.size() <= minLength)
            return def;
        bool ok = false;
        const int v = text.mid(from, length).toInt(&ok);
        return ok ? v : def;
    };
    const int year = part(0, 4, 3, 1900);
    const int month = part(5, 2, 6, 1);
    const int day = part(8, 2, 9, 1);
    if (year == 0 || month == 0 || day == 0)
        return 0;
    const QDate d(year, month, day);
    if (!d.isValid())
        return 0;
    return double(QDate(1899, 12, 30).daysTo(d));
}
