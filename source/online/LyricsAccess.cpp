/*
 * Runs a search from artist and title to an escaped page and plain text, announced through
 * callbacks. SearchLyrics loops over ever shorter artist names and calls getLyrics for each;
 * getLyrics sends the service request and then the page request through fetch, and passes the
 * page's HTML through ExtractLyricsHtml and LyricsHtmlToText. fetch runs the request on a worker
 * and polls a shared TFetch while events go on, so a cancel or the deadline can end the wait.
 * State held in this object decides what comes next: m_cancelled stops further variants and holds
 * pages back, and m_stop carries a cancel to the workers. Results must be in the members before
 * OnDone is called, because the callback receives only the object.
 */
#include "online/LyricsAccess.h"

#include "core/HtmlTable.h"
#include "core/Logging.h"
#include "core/ProgramState.h"
#include "core/Registry.h"
#include "core/SystemUtils.h"
#include "core/TextUtils.h"
#include "core/Translator.h"
#include "core/WebRequest.h"
#include "online/AdBlock.h"

#include <QCoreApplication>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <mutex>

namespace {

constexpr const char* kSender = "TLyricsAccess";
constexpr qint64 kMaxAnswerBytes = 1024 * 1024;
constexpr qint64 kMaxPageBytes = 8 * 1024 * 1024;
// Counts the first try too. A further try is made only when a request ended without any answer; an
// error status is an answer and is not repeated.
constexpr int kAttempts = 4;
constexpr int kMaxBoxes = 5;
constexpr int kMaxTags = 1000;

// The end of a shown page, after its body's last paragraph.
QString PageEnd() { return THtmlPage::End().join(QString()); }

const TTranslator Tr("TLyricsAccess");

// Process-wide mark that a search is running. The object that raised it has m_holdsBusy set, and
// code that lowers it checks m_holdsBusy first, so an object does not clear another one's mark.
std::atomic<bool> g_busy{false};
std::mutex g_retryLock;
// Guarded by g_retryLock; -1 means that no question has been answered yet.
qint64 g_lastRetryAnswer = -1; // ms of the monotonic clock

// Uses the steady clock, so setting the system time neither shortens nor stretches a deadline.
qint64 NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

QString FontStyle(int points)
{
    return QStringLiteral("font-family: arial, verdana, sans-serif; font-size: %1pt").arg(std::max(10, points));
}

// Single-quoted strings of the service's object notation as JSON strings.
QByteArray SingleToDoubleQuotes(const QByteArray& in)
{
    // Works as a small state machine: quote is 0 outside a string, else the character that opened
    // it. Inside, an escaped single quote loses its backslash, which JSON does not allow, and a
    // bare double quote gains one. {'a':'it\'s "x"'} becomes {"a":"it's \"x\""}.
    QByteArray out;
    out.reserve(in.size());
    char quote = 0;
    for (qsizetype i = 0; i < in.size(); ++i) {
        const char c = in.at(i);
        if (!quote) {
            if (c == '\'' || c == '"') {
                quote = c;
                out += '"';
            } else {
                out += c;
            }
            continue;
        }
        if (c == '\\' && i + 1 < in.size()) {
            // The escaped character is consumed together with its backslash, so an escaped quote
            // cannot be taken for the end of the string.
            const char next = in.at(++i);
            if (next == '\'')
                out += '\'';
            else
                out += '\\', out += next;
        } else if (c == quote) {
            quote = 0;
            out += '"';
        } else if (c == '"') {
            out += "\\\"";
        } else {
            out += c;
        }
    }
    return out;
}

// Makes a single pass and does not look at its own output again, so "&amp;lt;" becomes the text
// "&lt;" and not "<". A reference that is unknown or out of range stays as written.
QString DecodeEntities(const QString& text)
{
    static const QRegularExpression entity(QStringLiteral("&(#[0-9]+|#[xX][0-9a-fA-F]+|[a-zA-Z]+);"));
    QString out;
    qsizetype last = 0;
    QRegularExpressionMatchIterator it = entity.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).mid(last, m.capturedStart() - last);
        const QString name = m.captured(1);
        QString replacement = m.captured(0);
        if (name.startsWith(QLatin1Char('#'))) {
            bool ok = false;
            const uint code = (name.size() > 1 && (name.at(1) == QLatin1Char('x') || name.at(1) == QLatin1Char('X')))
                                  ? name.mid(2).toUInt(&ok, 16)
                                  : name.mid(1).toUInt(&ok, 10);
            // Zero, values above the Unicode range and the surrogate halves D800 to DFFF are no
            // characters; a number too large for uint fails through ok.
            if (ok && code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
                const char32_t c = char32_t(code);
                replacement = QString::fromUcs4(&c, 1);
            }
        } else {
            static const QHash<QString, QString> named{{QStringLiteral("amp"), QStringLiteral("&")},
                                                        {QStringLiteral("lt"), QStringLiteral("<")},
                                                        {QStringLiteral("gt"), QStringLiteral(">")},
                                                        {QStringLiteral("quot"), QStringLiteral("\"")},
                                                        {QStringLiteral("apos"), QStringLiteral("'")},
                                                        {QStringLiteral("nbsp"), QString(QChar(0xA0))}};
            replacement = named.value(name.toLower(), replacement);
        }
        out += replacement;
        last = m.capturedEnd();
    }
    out += QStringView(text).mid(last);
    return out;
}

// Skips a tag from its "<": the index after its ">" (quotes inside the tag
// hide a ">"); -1 when it never ends.
qsizetype TagEnd(const QString& s, qsizetype from)
{
    QChar quote;
    for (qsizetype i = from + 1; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('>')) {
            return i + 1;
        }
    }
    return -1;
}

// The leading block of a box's content whose tags balance, up to the tag that
// closes the box. Empty after too many tags.
QString BalancedBlock(const QString& s)
{
    // Only the nesting is counted, tag names are not compared. In "a<b>x</b>c</div>d" the depth
    // goes 1, 0, -1, and the text before "</div>" is returned. Without a surplus closing tag the
    // whole input is the block.
    int depth = 0, tags = 0;
    qsizetype i = 0;
    while (i < s.size()) {
        const qsizetype lt = s.indexOf(QLatin1Char('<'), i);
        if (lt < 0)
            return s;
        const qsizetype end = TagEnd(s, lt);
        if (end < 0)
            return s;
        // Bounds the work on a page with endless tags; the empty result makes ExtractLyricsHtml go
        // on to the next box.
        if (++tags > kMaxTags)
            return QString();
        const QString tag = s.mid(lt, end - lt);
        const QString upper = tag.toUpper();
        if (upper.startsWith(QLatin1String("</"))) {
            if (--depth < 0)
                return s.left(lt);
        } else if (upper.startsWith(QLatin1String("<SCRIPT"))) {
            // A script's text may hold anything, quotes and tags included.
            const qsizetype close = upper.endsWith(QLatin1String("/>")) ? end : s.indexOf(QLatin1String("</script"), end, Qt::CaseInsensitive);
            if (close < 0)
                return s.left(lt);
            const qsizetype closeEnd = close == end ? end : TagEnd(s, close);
            i = closeEnd < 0 ? s.size() : closeEnd;
            continue;
        } else if (!upper.startsWith(QLatin1String("<IMG")) && !upper.startsWith(QLatin1String("<BR")) && !upper.startsWith(QLatin1String("<!"))
                   && !upper.endsWith(QLatin1String("/>"))) {
            // Images, breaks, comments and self-closed tags have no closing tag to lower the depth
            // again, so counting them would carry the block past the end of its box.
            ++depth;
        }
        i = end;
    }
    return s;
}

} // namespace

// The result of one request, owned jointly by the worker and the caller of fetch. The other fields
// are plain, so they may be read only after Done has been seen true; the worker writes them before
// it.
struct TLyricsAccess::TFetch {
    std::atomic<bool> Done{false};
    bool Executed = false; // an answer came (perhaps with an error status)
    bool StatusOK = false;
    QByteArray Body;
    QString Error;
    // The service was not reached (Error then says so in the user's words).
    TWebFailure Failure = TWebFailure::None;
};

TLyricsAccess::TLyricsAccess(TDoneEvent onDone, TShowPageEvent onShowPage)
    : m_onDone(std::move(onDone)), m_onShowPage(std::move(onShowPage)), m_adBlock(std::make_unique<TAdBlock>())
{
    ServiceURL = StoredServiceURL();
}

// Raises the stop flag before joining, so that a worker waiting for its turn or for an answer is
// told to give up first. The workers do not capture this object, but a std::thread destroyed while
// joinable would end the program.
TLyricsAccess::~TLyricsAccess()
{
    m_cancelled = true;
    m_found = false;
    if (m_stop)
        m_stop->store(true);
    if (m_holdsBusy)
        g_busy = false;
    // Every request ends by its own time limit.
    for (std::thread& t : m_workers)
        if (t.joinable())
            t.join();
}

QString TLyricsAccess::StoredServiceURL()
{
    const QString def = QStringLiteral("https://lyrics.fandom.com/");
    QString v = RegistryReadStringDefault(QStringLiteral("Settings"), QStringLiteral("LyricsURL"), def).trimmed();
    if (v.isEmpty())
        v = def;
    // The slash is needed because "api.php" is appended directly, and because resolving a relative
    // page address replaces whatever follows the last slash: "/w" becomes "/w/", which gives
    // "/w/api.php".
    if (!v.endsWith(QLatin1Char('/')))
        v += QLatin1Char('/');
    return v;
}

TRequestSpacing& TLyricsAccess::Spacing()
{
    // One object for all searches, so requests of different TLyricsAccess objects are spaced
    // against each other too.
    static TRequestSpacing spacing;
    return spacing;
}

bool TLyricsAccess::LyricsSearchRunning() { return g_busy; }

QString TLyricsAccess::NextArtistVariant(const QString& artist)
{
    const QString a = artist.trimmed();
    const qsizetype blank = a.lastIndexOf(QLatin1Char(' '));
    // Gives up words from the end: "The Rolling Stones" has its last blank at index 11 and yields
    // "The Rolling", whose blank at index 3 is too early, so the result is empty and the variants
    // end there.
    if (a.size() >= 5 && blank >= 4)
        return a.left(blank).trimmed();
    return QString();
}

// Handlers of any kind may run in here, a call of Cancel() among them, so code that waits through
// this must test m_cancelled again afterwards.
void TLyricsAccess::alive()
{
    if (KeepAlive)
        KeepAlive();
    else if (QCoreApplication::instance() && IsMainThread())
        QCoreApplication::processEvents();
}

// A deadline of 0 stands for no limit.
bool TLyricsAccess::pastDeadline() const { return m_deadline > 0 && NowMs() >= m_deadline; }

bool TLyricsAccess::SearchLyrics(const QString& artist, const QString& title)
{
    LastTry = false;
    m_timedOut = false;
    // Set once for all variants: a later, shorter artist name gets only the time the earlier ones
    // left over.
    m_deadline = TimeLimitMs > 0 ? NowMs() + TimeLimitMs : 0;
    QString working = artist.trimmed();
    bool result = false;
    for (;;) {
        const QString next = NextArtistVariant(working);
        // Must be set before getLyrics, which calls OnDone for each variant that is not found;
        // LastTry tells the receiver whether another one follows.
        LastTry = next.isEmpty();
        result = getLyrics(working, title);
        // m_cancelled also ends the loop after the service failed, since getLyrics sets it then;
        // asking the same service for a shorter name is spared.
        if (result || next.isEmpty() || m_cancelled)
            break;
        working = next;
    }
    if (m_timedOut) {
        WriteLog(kSender, LOG_WARN, QStringLiteral("getLyrics: no answer within %1 ms for %2: %3").arg(TimeLimitMs).arg(artist, title));
        LastTry = true;
    }
    // Catches the ways out of getLyrics that do not lower the mark themselves, such as a cancel
    // during the page request.
    if ((!result || m_cancelled || m_timedOut) && m_holdsBusy) {
        g_busy = false;
        m_holdsBusy = false;
    }
    return result;
}

std::shared_ptr<TLyricsAccess::TFetch> TLyricsAccess::fetch(const QString& url, bool spaced, qint64 maxBytes)
{
    auto state = std::make_shared<TFetch>();
    const std::shared_ptr<std::atomic<bool>> stop = m_stop;
    const int gap = SpacingMs;
    // The request's own limit lies a little past the search's deadline, so
    // that a page that does not answer ends as the search's time-out (seen
    // by the loop below), not as an ordinary failed request a moment before.
    const int timeout = m_deadline > 0 ? int(std::max<qint64>(1000, m_deadline - NowMs()) + 1000) : 60000;
    const QByteArray address = url.toUtf8();
    // The worker gets its own shared copies of state and stop. Both therefore outlive this call
    // when the wait is given up while the request is still running.
    m_workers.emplace_back([state, stop, gap, spaced, timeout, address, maxBytes] {
        if (spaced && !Spacing().WaitForTurn(gap, *stop)) {
            state->Error = QStringLiteral("cancelled");
            // Done has to be set on this early way out as well, because the waiting loop below
            // watches it.
            state->Done = true;
            return;
        }
        // An exception that leaves a thread's function ends the program, so it is turned into an
        // error text here; Executed then tells whether an answer had already come.
        try {
            QByteArray protocol, host, path, query;
            SplitURL(address, protocol, host, path, query);
            const int port = TakePortOfHost(host);
            TWebRequest r;
            r.SetServerName(host);
            r.SetProtocol(protocol.compare("https", Qt::CaseInsensitive) == 0 ? TWebProtocol::https : TWebProtocol::http);
            if (port > 0)
                r.SetServerPort(port);
            r.SetServerFilename(path);
            r.SetRequestString(query);
            r.SetMethodType(TWebMethodType::GET);
            r.SetContentTypePost("text/html");
            r.SetAcceptTypes("*/*");
            r.SetUserAgent("Melomark/" + FileVersionText().toLatin1());
            r.SetUseProxyPreconfig(true);
            // With 12,000 ms left until the deadline, timeout is 13,000 and applies to connecting
            // too; without a deadline it is 60,000 and connecting gets 30,000.
            r.ConnectTimeoutMs = std::min(timeout, 30000);
            r.ReceiveTimeoutMs = timeout;
            r.TotalTimeoutMs = timeout;
            r.MaxResponseSize = maxBytes;
            // A cancel ends the request itself, not only the wait for it.
            r.CancelFlag = stop.get();
            state->Executed = r.Execute();
            state->Failure = r.Failure();
            // Both parts are needed: an error status leaves Executed true, which stops the
            // retries, while StatusOK stays false.
            state->StatusOK = state->Executed && r.ErrorCode() == OKAY;
            state->Body = r.ResponseString();
            // An error status is named by its status line ("HTTP/1.1 500 …").
            const QString statusLine = QString::fromLatin1(r.FullResponseHeader()).section(QLatin1Char('\n'), 0, 0).trimmed();
            if (r.ConnectionFailed())
                state->Error = Tr("Der Liedtextdienst ist nicht erreichbar (%1)").arg(WebFailureText(r.Failure(), host));
            else if (r.ErrorCode() == ERROR_HTTPSTATUS && !statusLine.isEmpty())
                state->Error = statusLine;
            else if (r.ErrorCode() != OKAY)
                state->Error = QString::fromLatin1(r.ErrorMessage()).isEmpty() ? WebErrorName(r.ErrorCode())
                                                                               : QString::fromLatin1(r.ErrorMessage());
        } catch (const std::exception& e) {
            state->Error = QString::fromLocal8Bit(e.what());
        }
        // Stands after the catch, so a failed request is reported to the spacing just like an
        // answered one.
        if (spaced)
            Spacing().MarkAnswer();
        // Has to be the last write: this atomic store is what makes the plain fields readable for
        // the polling thread.
        state->Done = true;
    });
    while (!state->Done) {
        if (m_cancelled || IsApplicationTerminating())
            break;
        if (pastDeadline()) {
            // Tells running out of time apart from a cancel or the program's end, which leave this
            // loop without setting it.
            m_timedOut = true;
            break;
        }
        alive();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // A finished worker is joined here almost without waiting, since setting Done is its last
    // step. One that is given up has its stop flag raised and stays in m_workers until the
    // destructor joins it.
    if (state->Done) {
        m_workers.back().join();
        m_workers.pop_back();
    } else {
        stop->store(true);
    }
    return state;
}

// Returns whether to go on. The lock is held during the question, so two searches cannot ask at
// the same time.
bool TLyricsAccess::askRetry(const QString& message)
{
    if (m_cancelled)
        return false;
    std::lock_guard<std::mutex> g(g_retryLock);
    // An answer given at 10,000 ms covers failures up to 13,000 ms; within that span the result
    // depends only on whether this search was cancelled.
    if (g_lastRetryAnswer >= 0 && NowMs() - g_lastRetryAnswer <= 3000)
        return !m_cancelled;
    if (!OnRetryQuery)
        return true;
    bool abort = false;
    OnRetryQuery(message, abort);
    // Taken after the callback returns, so the time spent on the answer does not use up the 3
    // seconds.
    g_lastRetryAnswer = NowMs();
    if (abort)
        Cancel();
    return !abort;
}

bool TLyricsAccess::getLyrics(const QString& artist, const QString& title)
{
    // The same song again: the kept outcome is announced once more without a request. The
    // remembered artist is the variant tried last, not necessarily the name given to SearchLyrics.
    // A null m_lastArtist means nothing is remembered.
    if (!m_lastArtist.isNull() && artist.compare(m_lastArtist, Qt::CaseInsensitive) == 0
        && title.compare(m_lastTitle, Qt::CaseInsensitive) == 0) {
        LastTry = true;
        if (!m_cancelled) {
            if (m_onDone)
                m_onDone(this);
            if (m_holdsBusy) {
                g_busy = false;
                m_holdsBusy = false;
            }
        }
        return true;
    }
    try {
        // Has to come before m_stop is replaced below, as it raises the flag that workers of the
        // previous search still hold.
        Cancel();
        m_lastArtist = artist;
        m_lastTitle = title;
        if (!m_holdsBusy) {
            // Another object's search gets up to 10 seconds to finish; after that this one goes
            // ahead and takes the mark regardless.
            const qint64 waitUntil = NowMs() + 10000;
            while (g_busy && NowMs() < waitUntil && !IsApplicationTerminating()) {
                alive();
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            g_busy = true;
            m_holdsBusy = true;
        }
        // A new flag for each search: lowering the old one instead would set abandoned workers
        // going again.
        m_stop = std::make_shared<std::atomic<bool>>(false);
        // Must be false before the loading page is shown, because showPage drops pages while the
        // search is cancelled.
        m_cancelled = false;
        m_found = false;
        m_unreachable = false;
        m_error.clear();
        m_songURL.clear();
        m_artist = artist;
        m_title = title;
        showPage(pageHead() + QStringLiteral("<br><br><p align=\"center\" style=\"%1\">").arg(FontStyle(FontPointSize))
                 + QStringLiteral("<strong>%1</strong></p>").arg(Tr("Liedtexte werden geladen...").toHtmlEscaped()) + PageEnd());
        // The loading page is not recorded, so ShownHtml() is empty until there is an outcome.
        m_shownHtml.clear();
        LyricsText.clear();

        // The names are encoded because a raw "&" in one of them would begin a new parameter of
        // the query.
        const QString request = ServiceURL + QStringLiteral("api.php?func=getSong&artist=")
                                + QString::fromLatin1(URLEncodeAnsi(artist.toUtf8())) + QStringLiteral("&song=")
                                + QString::fromLatin1(URLEncodeAnsi(title.toUtf8())) + QStringLiteral("&fmt=json");
        std::shared_ptr<TFetch> answer;
        for (int attempt = 0; attempt < kAttempts && !m_cancelled && !m_timedOut; ++attempt) {
            answer = fetch(request, true, kMaxAnswerBytes);
            // Two ways out without a retry: fetch gave up waiting, or an answer of some kind came.
            if (!answer->Done || answer->Executed)
                break;
            WriteLog(kSender, LOG_WARN, QStringLiteral("getLyrics: %1").arg(answer->Error));
            // A name that is not found stays unknown: said at once, not asked.
            if (answer->Failure == TWebFailure::HostNotFound || answer->Failure == TWebFailure::Secure)
                break;
            if (!askRetry(answer->Error)) {
                // Cancelling first makes showNotFound display its page but skip OnDone, and it
                // ends the variants in SearchLyrics.
                Cancel();
                showNotFound();
                return false;
            }
            // After the last failed attempt answer is therefore null, which the test below has to
            // allow for.
            answer.reset();
        }
        if (!answer || !answer->Done || !answer->StatusOK || answer->Body.isEmpty() || m_cancelled) {
            if (answer && answer->Done && !answer->Error.isEmpty())
                WriteLog(kSender, LOG_WARN, QStringLiteral("getLyrics: %1").arg(answer->Error));
            LyricsText.clear();
            m_songURL.clear();
            // The owner hears of the failure; no other variant is tried.
            if (m_stop)
                m_stop->store(true);
            // The order matters: a cancel goes first, and the status is looked at only after the
            // branch for a missing or unfinished answer, since the fields may not be read before
            // Done.
            if (m_cancelled)
                showNotFound();
            else if (answer && answer->Done && answer->Failure != TWebFailure::None) {
                // Set before showFailed, whose OnDone call lets the receiver ask Unreachable().
                m_unreachable = true;
                showFailed(answer->Error);
            } else if (m_timedOut || !answer || !answer->Done)
                showFailed(Tr("Der Liedtextdienst hat nicht rechtzeitig geantwortet."));
            else if (!answer->StatusOK)
                showFailed(Tr("Der Liedtextdienst antwortet mit einem Fehler: %1").arg(answer->Error));
            else
                showFailed(Tr("Der Liedtextdienst hat eine leere Antwort gesendet."));
            // Set only after showFailed, which would otherwise skip OnDone. Cancelled() is thus
            // true after a failure of the service as well as after a real cancel.
            m_cancelled = true;
            return false;
        }
        QString lyrics, url;
        if (!ParseAnswer(answer->Body, lyrics, url)) {
            WriteLog(kSender, LOG_WARN, QStringLiteral("ParseLyricsResonse \"%1\"").arg(QString::fromUtf8(answer->Body.left(2000))));
            showFailed(Tr("Die Antwort des Liedtextdienstes ist nicht lesbar."));
            // m_cancelled stays false here, so SearchLyrics still tries a shorter artist name; the
            // next getLyrics clears the error again.
            return false;
        }
        if (url.isEmpty() || lyrics.compare(QLatin1String("NOT FOUND"), Qt::CaseInsensitive) == 0) {
            showNotFound();
            return false;
        }
        // A relative address is completed from the service's root, an absolute one stays as it is.
        // The scheme is tested afterwards, so that an address such as "file:" is refused in both
        // cases.
        const QUrl page = QUrl(ServiceURL).resolved(QUrl(url));
        const QString scheme = page.scheme().toLower();
        if (!page.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || m_adBlock->IsBlocked(page.toString())) {
            WriteLog(kSender, LOG_WARN, QStringLiteral("getLyrics: page address refused: %1").arg(url));
            showFailed(Tr("Der Liedtextdienst nennt eine Seite, die nicht geladen wird: %1").arg(url));
            return false;
        }
        m_songURL = page.toString();
        if (m_cancelled)
            return false;
        // Song pages are named "Artist:Title"; the request takes no ":" in its
        // path, and a server reads "%3A" as the same name.
        QString pageRequest = page.toString(QUrl::FullyEncoded);
        // The search for "/" starts behind "://", and only the part from there on is changed, so a
        // port keeps its colon: "host:8080/A:B" becomes "host:8080/A%3AB". Without a path the
        // address stays unchanged.
        const qsizetype pathStart = pageRequest.indexOf(QLatin1Char('/'), pageRequest.indexOf(QLatin1String("://")) + 3);
        if (pathStart > 0)
            pageRequest = pageRequest.left(pathStart) + pageRequest.mid(pathStart).replace(QLatin1Char(':'), QLatin1String("%3A"));

        // Asked once and without waiting for a turn. From here on the result is true even on
        // failure: the service knew the song, so a shorter artist name is not tried.
        const std::shared_ptr<TFetch> body = fetch(pageRequest, false, kMaxPageBytes);
        if (m_cancelled)
            return true;
        if (!body->Done) {
            // The page did not come in time: said so, not left "loading".
            LastTry = true;
            showFailed(Tr("Die Seite des Liedtexts hat nicht rechtzeitig geantwortet: %1").arg(m_songURL));
            return true;
        }
        QString lyricsHtml;
        if (!body->StatusOK) {
            WriteLog(kSender, LOG_WARN, QStringLiteral("WebBrowserFullDocumentComplete: %1: %2").arg(m_songURL, body->Error));
            // Set before showFailed, so that OnDone already sees that no other variant follows.
            LastTry = true;
            showFailed(Tr("Die Seite des Liedtexts konnte nicht geladen werden: %1 (%2)").arg(m_songURL, body->Error));
            return true;
        }
        if (!ExtractLyricsHtml(QString::fromUtf8(body->Body), lyricsHtml)) {
            LastTry = true;
            showNotFound();
            return true;
        }
        const QString text = LyricsHtmlToText(lyricsHtml);
        const QString link = QStringLiteral("<a href=\"%1\" target=\"_blank\">").arg(m_songURL.toHtmlEscaped());
        QString html = pageHead() + QStringLiteral("<p style=\"%1\">").arg(FontStyle(FontPointSize)) + link
                       + (m_artist + QStringLiteral(": ") + m_title).toHtmlEscaped() + QStringLiteral("</a> -- Powered by ") + link
                       + QStringLiteral("LyricWiki</a></p><br /><p style=\"%1\">").arg(FontStyle(FontPointSize));
        // Escaping comes before the line breaks are put in; the other way round the "<br />" would
        // be shown as text.
        html += text.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br />")) + QStringLiteral("</p>") + PageEnd();
        m_found = true;
        showPage(html);
        m_shownHtml = html;
        LyricsText = text;
        // Found, the page and LyricsText are complete by now, as the receiver reads them from this
        // object. The busy mark is lowered only afterwards, so LyricsSearchRunning() is still true
        // inside OnDone.
        if (!m_cancelled && m_onDone)
            m_onDone(this);
        if (m_holdsBusy) {
            g_busy = false;
            m_holdsBusy = false;
        }
        return true;
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("getLyrics"), &e);
        if (m_holdsBusy) {
            g_busy = false;
            m_holdsBusy = false;
        }
        return false;
    }
}

// Returns only the opening part of a page; a caller has to finish its HTML with PageEnd().
QString TLyricsAccess::pageHead() const
{
    return THtmlPage(QString()).Charset(THtmlPage::DoubleQuotesUnclosed).Begin().join(QString());
}

// The gate to the display: a search that was cancelled cannot replace what is shown meanwhile.
void TLyricsAccess::showPage(const QString& html)
{
    if (m_cancelled)
        return;
    if (m_onShowPage)
        m_onShowPage(html);
}

// Lifts m_cancelled for a moment so that showPage lets the page through, then puts it back; a
// cancelled search gets its page but no OnDone. m_error is left alone: it was emptied at the
// start, which is how LastError() tells "not found" from a failure.
void TLyricsAccess::showNotFound()
{
    const bool cancelled = m_cancelled;
    m_cancelled = false;
    m_found = false;
    const QString home = QUrl(ServiceURL).toString();
    const QString html = pageHead() + QStringLiteral("<br><br><p align=\"center\" style=\"%1\">").arg(FontStyle(FontPointSize))
                         + Tr("Leider wurden der gesuchte Interpret / Titel nicht gefunden.").toHtmlEscaped()
                         + QStringLiteral("<br><br><a href=\"%1\" target=\"_blank\">%2</a></p>")
                               .arg(home.toHtmlEscaped(), Tr("LyricWiki manuell durchsuchen").toHtmlEscaped())
                         + PageEnd();
    showPage(html);
    m_shownHtml = html;
    LyricsText.clear();
    // Put back before OnDone, so a Cancel() made inside the callback is kept.
    m_cancelled = cancelled;
    if (!cancelled && m_onDone)
        m_onDone(this);
    if (m_holdsBusy) {
        g_busy = false;
        m_holdsBusy = false;
    }
}

void TLyricsAccess::showFailed(const QString& reason)
{
    WriteLog(kSender, LOG_WARN, QStringLiteral("getLyrics: %1 - %2: %3").arg(m_artist, m_title, reason));
    const bool cancelled = m_cancelled;
    m_cancelled = false;
    m_found = false;
    const QString home = QUrl(ServiceURL).toString();
    const QString html = pageHead() + QStringLiteral("<br><br><p align=\"center\" style=\"%1\">").arg(FontStyle(FontPointSize))
                         + Tr("Die Liedtexte konnten nicht geladen werden.").toHtmlEscaped() + QStringLiteral("<br>")
                         + reason.toHtmlEscaped()
                         + QStringLiteral("<br><br><a href=\"%1\" target=\"_blank\">%2</a></p>")
                               .arg(home.toHtmlEscaped(), Tr("LyricWiki manuell durchsuchen").toHtmlEscaped())
                         + PageEnd();
    showPage(html);
    m_shownHtml = html;
    LyricsText.clear();
    // Has to be in place before OnDone, whose receiver may show LastError().
    m_error = reason;
    m_cancelled = cancelled;
    if (!cancelled && m_onDone)
        m_onDone(this);
    if (m_holdsBusy) {
        g_busy = false;
        m_holdsBusy = false;
    }
}

void TLyricsAccess::ShowLyrics(const QString& text)
{
    // A text may be shown after a cancelled search, and showPage would drop it with the flag still
    // set.
    m_cancelled = false;
    QString body = text.toHtmlEscaped();
    // The pair goes first; replacing "\r" and "\n" singly would turn one Windows line end into two
    // breaks.
    body.replace(QLatin1String("\r\n"), QLatin1String("<br />"));
    body.replace(QLatin1Char('\r'), QLatin1String("<br />"));
    body.replace(QLatin1Char('\n'), QLatin1String("<br />"));
    const QString html = pageHead() + QStringLiteral("<p style=\"%1\">").arg(FontStyle(FontPointSize)) + body
                         + QStringLiteral("</p>") + PageEnd();
    showPage(html);
    m_shownHtml = html;
}

// Returns at once and does not wait for the worker. m_cancelled ends the polling in fetch, the
// atomic flag ends the request. m_cancelled is a plain bool, so this belongs on the thread that
// runs the search.
void TLyricsAccess::Cancel()
{
    m_cancelled = true;
    if (m_stop)
        m_stop->store(true);
}

// With a null artist the shortcut in getLyrics no longer applies, so the same song is really asked
// for again.
void TLyricsAccess::ResetLastSearch()
{
    m_lastArtist = QString();
    m_lastTitle = QString();
}

void TLyricsAccess::Clear()
{
    ResetLastSearch();
    m_shownHtml.clear();
    // Goes past showPage on purpose, because the blank page must appear after a cancel too.
    if (m_onShowPage)
        m_onShowPage(QString());
}

bool TLyricsAccess::ParseAnswer(const QByteArray& answer, QString& lyrics, QString& url)
{
    lyrics.clear();
    url.clear();
    // For an answer such as "song = {...}" this leaves the blank and the object, and trimmed()
    // drops the blank. An answer of six bytes or fewer leaves nothing, which is no object and
    // gives false.
    const QByteArray text = answer.mid(6).trimmed();
    QJsonParseError error{};
    QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    // Strict JSON is tried first, so the quotes are converted only in answers that need it.
    if (!doc.isObject())
        doc = QJsonDocument::fromJson(SingleToDoubleQuotes(text), &error);
    if (!doc.isObject())
        return false;
    const QJsonObject o = doc.object();
    // A missing key gives an empty string and still counts as readable; getLyrics takes an empty
    // address as "not found".
    lyrics = o.value(QLatin1String("lyrics")).toString();
    url = o.value(QLatin1String("url")).toString();
    return true;
}

bool TLyricsAccess::ExtractLyricsHtml(const QString& page, QString& lyricsHtml)
{
    static const QRegularExpression box(QStringLiteral("<div\\s+class\\s*=\\s*[\"']?lyricbox\\b"), QRegularExpression::CaseInsensitiveOption);
    // What a browser never shows as text: no box is looked for inside it.
    static const QRegularExpression hidden(QStringLiteral("<!--.*?(-->|$)|<(script|style)\\b.*?(</\\2\\s*>|$)"),
                                           QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression lineBreak(QStringLiteral("<br\\s*/?>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression opening(QStringLiteral("<([ib])>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression closing(QStringLiteral("</([ib])>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression marked(QStringLiteral("([\\x{E001}\\x{E002}])([ibIB])"));
    lyricsHtml.clear();
    QString rest = page;
    // Done before the first search, so a box inside a comment or script neither counts towards the
    // five nor ends another box.
    rest.remove(hidden);
    for (int n = 0; n < kMaxBoxes; ++n) {
        const QRegularExpressionMatch m = box.match(rest);
        if (!m.hasMatch())
            return false;
        // The match ends inside the opening tag, which is why the ">" is looked for below. From
        // "<div class='lyricbox'>La<br/>la</div>" the rest is "'>La<br/>la</div>", then
        // "La<br/>la", and finally "La<BR />la".
        rest = rest.mid(m.capturedEnd());
        QString text = rest;
        const QRegularExpressionMatch further = box.match(text);
        // A box ends at the latest where the next one begins, even when its own tags do not
        // balance.
        if (further.hasMatch())
            text.truncate(further.capturedStart());
        const qsizetype gt = text.indexOf(QLatin1Char('>'));
        text = gt < 0 ? QString() : text.mid(gt + 1);
        text = BalancedBlock(text);
        // Placeholders keep the line breaks and the two styles through the cut.
        text.replace(lineBreak, QString(QChar(0xE000)));
        text.replace(opening, QString(QChar(0xE001)) + QStringLiteral("\\1"));
        text.replace(closing, QString(QChar(0xE002)) + QStringLiteral("\\1"));
        // Whatever tag is left ends the lyrics, so a block or link after the text falls away. A
        // box that starts with such a tag becomes empty and the next one is tried.
        const qsizetype lt = text.indexOf(QLatin1Char('<'));
        if (lt >= 0)
            text.truncate(lt);
        text.replace(QChar(0xE000), QLatin1String("<BR />"));
        QString restored;
        qsizetype last = 0;
        QRegularExpressionMatchIterator it = marked.globalMatch(text);
        while (it.hasNext()) {
            const QRegularExpressionMatch s = it.next();
            restored += QStringView(text).mid(last, s.capturedStart() - last);
            // U+E001 before "i" becomes "<I>", U+E002 before "b" becomes "</B>"; the tag names
            // come out in capitals whatever the page used.
            restored += (s.captured(1).at(0) == QChar(0xE002) ? QStringLiteral("</") : QStringLiteral("<")) + s.captured(2).toUpper()
                        + QLatin1Char('>');
            last = s.capturedEnd();
        }
        restored += QStringView(text).mid(last);
        // Only for the test: a box that holds nothing but breaks and blanks counts as empty.
        QString bare = restored;
        bare.remove(QLatin1String("<BR />"));
        if (!bare.trimmed().isEmpty()) {
            lyricsHtml = restored;
            return true;
        }
    }
    return false;
}

QString TLyricsAccess::LyricsHtmlToText(const QString& lyricsHtml)
{
    static const QRegularExpression lineBreak(QStringLiteral("<br\\s*/?>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QString text = lyricsHtml;
    // Line ends in HTML source are not line breaks of the text, so they go before "<br>" is turned
    // into "\n".
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    text.replace(lineBreak, QStringLiteral("\n"));
    // Tags are removed before the references are decoded; afterwards a "&lt;b&gt;" in the lyrics
    // would look like a tag and be lost.
    text.remove(tag);
    text = DecodeEntities(text);
    text.replace(QChar(0xA0), QLatin1Char(' '));
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& l : lines)
        l = l.trimmed();
    // Only the ends are cleared, empty lines between verses stay: "<BR />La<BR /><BR />la" gives
    // "La\n\nla". A text of blank lines alone gives an empty string.
    while (!lines.isEmpty() && lines.first().isEmpty())
        lines.removeFirst();
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines.join(QLatin1Char('\n'));
}
