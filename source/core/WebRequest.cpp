#include "core/WebRequest.h"

#include "core/Logging.h"
#include "core/ProxyDetection.h"
#include "core/curl/CurlLoader.h"

#include <QCoreApplication>
#include <QFile>
#include <QMutex>
#include <QRegularExpression>

#include <curl/curl.h>

#include <cstring>
#include <mutex>
#include <new>

namespace {

constexpr char kSender[] = "TWebRequest";

QMutex g_resolverMutex;
TWebRequest::THostResolver g_resolver;

void GlobalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Bytes that cannot stand in a request line are percent-encoded, so that no
// value can split the request or add a header.
QByteArray SafeUrlPart(const QByteArray& s)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(s.size());
    for (char ch : s) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c >= 0x7F || c == '#') {
            out.append('%');
            out.append(hex[c >> 4]);
            out.append(hex[c & 15]);
        } else {
            out.append(ch);
        }
    }
    return out;
}

QByteArray HeaderValue(const QByteArray& s)
{
    QByteArray out;
    for (char ch : s)
        if (static_cast<unsigned char>(ch) >= 0x20 && ch != 0x7F)
            out.append(ch);
    return out;
}

// A host name that could change what the URL means (user info, a second
// host, a path) is not sent anywhere.
bool IsUsableHostName(const QByteArray& host)
{
    for (char ch : host) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7F || std::strchr("@#?\\%[]<>\"'`^{}|", ch))
            return false;
    }
    return true;
}

// Non-zero ends the transfer with CURLE_ABORTED_BY_CALLBACK.
int OnTransferProgress(void* request, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<const TWebRequest*>(request)->CancelRequested() ? 1 : 0;
}

bool IsDnsError(CURLcode rc)
{
    return rc == CURLE_COULDNT_RESOLVE_HOST || rc == CURLE_COULDNT_RESOLVE_PROXY;
}

// Which failures mean that no server answered; answered is true once a
// status line arrived (a transfer that broke off later did reach it).
TWebFailure FailureOf(CURLcode rc, bool answered)
{
    switch (rc) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return TWebFailure::HostNotFound;
    case CURLE_COULDNT_CONNECT: return TWebFailure::Refused;
    case CURLE_OPERATION_TIMEDOUT: return answered ? TWebFailure::None : TWebFailure::TimedOut;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_USE_SSL_FAILED: return TWebFailure::Secure;
    case CURLE_GOT_NOTHING: return TWebFailure::NoAnswer;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR: return answered ? TWebFailure::None : TWebFailure::NoAnswer;
    default: return TWebFailure::None;
    }
}

} // namespace

QString WebErrorName(TWebError e)
{
    static const char* const names[] = {"OKAY",
                                        "UNKNOWN_ERROR",
                                        "SERVERNAME_NOT_SPECIFIED",
                                        "SEND_REQUEST_FAILED",
                                        "ERROR_INTERNET_SETOPTION",
                                        "ERROR_INTERNET_OPEN",
                                        "ERROR_INTERNET_CONNECT",
                                        "ERROR_OPEN_REQUEST",
                                        "ERROR_HTTPQUERYINFO",
                                        "ERROR_HTTPSTATUS",
                                        "ERROR_NOPROXYPASSWORD",
                                        "ERROR_OUT_OF_MEMORY",
                                        "ERROR_WHILE_READING_RESPONSE",
                                        "ERROR_NO_DNS"};
    const int i = int(e);
    return (i >= 0 && i <= int(ERROR_NO_DNS)) ? QString::fromLatin1(names[i]) : QStringLiteral("UNKNOWN_ERROR");
}

QString WebFailureText(TWebFailure failure, const QByteArray& host)
{
    switch (failure) {
    case TWebFailure::None: break;
    case TWebFailure::HostNotFound:
        return QCoreApplication::translate("TWebRequest", "Name %1 nicht gefunden").arg(QString::fromLatin1(host));
    case TWebFailure::Refused: return QCoreApplication::translate("TWebRequest", "Verbindung abgelehnt");
    case TWebFailure::TimedOut: return QCoreApplication::translate("TWebRequest", "keine Antwort in der vorgesehenen Zeit");
    case TWebFailure::Secure: return QCoreApplication::translate("TWebRequest", "sichere Verbindung fehlgeschlagen");
    case TWebFailure::NoAnswer: return QCoreApplication::translate("TWebRequest", "Verbindung ohne Antwort beendet");
    }
    return QString();
}

QString WebUnreachableText(const QString& service, TWebFailure failure, const QByteArray& host)
{
    QString text = QCoreApplication::translate("TWebRequest", "%1: Der Server ist nicht erreichbar").arg(service);
    const QString cause = WebFailureText(failure, host);
    if (!cause.isEmpty())
        text += QStringLiteral(" (") + cause + QLatin1Char(')');
    return text;
}

bool TWebRequest::CancelRequested() const
{
    if (CancelFlag && CancelFlag->load())
        return true;
    try {
        return CancelCheck && CancelCheck();
    } catch (...) {
        // A check that fails cannot keep the request from ending.
        return true;
    }
}

QString TWebRequest::UnreachableText(const QString& service) const { return WebUnreachableText(service, m_failure, m_failedHost); }

struct TWebRequest::Transfer {
    QByteArray body;
    QByteArray headers;     // header block of the latest response
    QByteArray status;      // its status code text
    bool headersDone = false;
    bool tooLarge = false;
    qint64 maxSize = 0;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    void Reset()
    {
        body.clear();
        headers.clear();
        status.clear();
        headersDone = false;
        tooLarge = false;
        errorBuffer[0] = 0;
    }

    static size_t OnBody(char* data, size_t size, size_t n, void* user)
    {
        auto* t = static_cast<Transfer*>(user);
        const size_t len = size * n;
        if (qint64(t->body.size()) + qint64(len) > t->maxSize) {
            t->tooLarge = true;
            return 0;
        }
        try {
            t->body.append(data, qsizetype(len));
        } catch (const std::bad_alloc&) {
            // More than memory holds: the request reports it as too large.
            t->tooLarge = true;
            return 0;
        }
        return len;
    }

    static size_t OnHeader(char* data, size_t size, size_t n, void* user)
    {
        auto* t = static_cast<Transfer*>(user);
        const size_t len = size * n;
        const QByteArray line(data, qsizetype(len));
        // Redirects, interim answers and a proxy's tunnel answer each start a
        // new block; only the last one is kept.
        if (line.startsWith("HTTP/")) {
            t->headers.clear();
            t->headersDone = false;
            const QList<QByteArray> parts = line.simplified().split(' ');
            t->status = parts.size() > 1 ? parts[1] : QByteArray();
        }
        if (t->headers.size() < 1024 * 1024)
            t->headers.append(line);
        if (line == "\r\n" || line == "\n")
            t->headersDone = true;
        return len;
    }
};

TWebRequest::TWebRequest()
{
    GlobalInit();
}

TWebRequest::~TWebRequest()
{
    CloseHandles();
}

void TWebRequest::SetHostResolver(THostResolver resolver)
{
    QMutexLocker lock(&g_resolverMutex);
    g_resolver = std::move(resolver);
}

void TWebRequest::SetProtocol(TWebProtocol v)
{
    m_protocol = v;
    m_serverPort = (v == TWebProtocol::https) ? 443 : 80;
}

void TWebRequest::SetServerName(const QByteArray& v)
{
    if (v.contains(':') || v.contains('/'))
        return;
    m_serverName = v;
}

void TWebRequest::SetServerPort(int v)
{
    if (v <= 0 || v > 65535)
        return;
    m_serverPort = v;
}

void TWebRequest::SetServerFilename(const QByteArray& v)
{
    if (v.contains(':'))
        return;
    m_serverFilename = v;
}

void TWebRequest::CloseHandles()
{
    if (m_curl) {
        curl_easy_cleanup(static_cast<CURL*>(m_curl));
        m_curl = nullptr;
    }
}

void TWebRequest::SetError(TWebError e, const QByteArray& message)
{
    m_errorCode = e;
    m_errorMessage = message;
}

bool TWebRequest::Perform(Transfer& t, bool withProxyCredentials)
{
    CURL* c = static_cast<CURL*>(m_curl);
    t.Reset();
    if (withProxyCredentials) {
        curl_easy_setopt(c, CURLOPT_PROXYUSERNAME, m_proxyUserName.constData());
        curl_easy_setopt(c, CURLOPT_PROXYPASSWORD, m_proxyPassword.constData());
        curl_easy_setopt(c, CURLOPT_PROXYAUTH, long(CURLAUTH_ANY));
    }
    const CURLcode rc = curl_easy_perform(c);

    long connectCode = 0;
    curl_easy_getinfo(c, CURLINFO_HTTP_CONNECTCODE, &connectCode);
    if (rc != CURLE_OK && connectCode == 407) {
        // The proxy refused to open a tunnel without credentials.
        t.status = "407";
        t.body.clear();
        return true;
    }
    if (rc == CURLE_OK)
        return true;

    if (rc == CURLE_OPERATION_TIMEDOUT)
        m_timedOut = true;
    const bool answered = t.headersDone || !t.status.isEmpty();
    if (!t.tooLarge && !(rc == CURLE_ABORTED_BY_CALLBACK)) {
        m_failure = FailureOf(rc, answered);
        if (m_failure != TWebFailure::None) {
            m_failedHost = rc == CURLE_COULDNT_RESOLVE_PROXY ? ProxyEntryHost(QString::fromLatin1(m_proxyInUse)).toLatin1() : m_serverName;
            if (m_failedHost.isEmpty())
                m_failedHost = m_serverName;
        }
    }
    QByteArray text = curl_easy_strerror(rc);
    if (t.errorBuffer[0])
        text += QByteArray(" (") + t.errorBuffer + ")";
    const QByteArray prefix = withProxyCredentials ? "SEND_REQUEST_FAILED.1: " : "SEND_REQUEST_FAILED.2: ";
    if (t.tooLarge) {
        SetError(ERROR_OUT_OF_MEMORY, "ERROR_OUT_OF_MEMORY");
        return false;
    }
    if (rc == CURLE_ABORTED_BY_CALLBACK && CancelRequested()) {
        SetError(SEND_REQUEST_FAILED, prefix + "Cancelled");
        m_cancelled = true;
        return false;
    }
    if (IsDnsError(rc)) {
        SetError(ERROR_NO_DNS, prefix + text);
        return false;
    }
    if (rc == CURLE_WEIRD_SERVER_REPLY || (rc == CURLE_UNSUPPORTED_PROTOCOL && !t.headersDone)) {
        // Whatever answered did not speak HTTP: there is no status to read.
        SetError(ERROR_HTTPQUERYINFO, "ERROR_HTTPQUERYINFO: " + text);
        return false;
    }
    if (rc == CURLE_URL_MALFORMAT || rc == CURLE_UNSUPPORTED_PROTOCOL) {
        SetError(ERROR_OPEN_REQUEST, "ERROR_OPEN_REQUEST: " + text);
        return false;
    }
    if (t.headersDone && !t.status.isEmpty()) {
        // The answer had begun: keep what arrived.
        SetError(ERROR_WHILE_READING_RESPONSE, "ERROR_WHILE_READING_RESPONSE: " + text);
        return true;
    }
    SetError(SEND_REQUEST_FAILED, prefix + text);
    return false;
}

QString TWebRequest::UserErrorText() const
{
    if (m_errorCode == OKAY)
        return QString();
    if (m_cancelled)
        return QCoreApplication::translate("TWebRequest", "Abgebrochen");
    // "SEND_REQUEST_FAILED.2: text", "ERROR_HTTPQUERYINFO: text": the name
    // before the colon is ours, the text after it says what happened.
    static const QRegularExpression internalName(QStringLiteral("^[A-Z_]+(\\.\\d+)?(: |$)"));
    QString text = QString::fromUtf8(m_errorMessage).trimmed();
    text.remove(internalName);
    text = text.trimmed();
    if (text.isEmpty())
        text = QCoreApplication::translate("TWebRequest", "Die Anfrage ist fehlgeschlagen");
    return text;
}

bool TWebRequest::Execute()
{
    m_plainErrorCode.clear();
    m_cancelled = false;
    CloseHandles();
    m_timedOut = false;
    m_failure = TWebFailure::None;
    m_failedHost.clear();
    m_proxyInUse.clear();
    m_errorCode = OKAY;
    m_errorMessage.clear();

    if (CancelRequested()) {
        SetError(SEND_REQUEST_FAILED, "SEND_REQUEST_FAILED.2: Cancelled");
        m_cancelled = true;
        return false;
    }
    if (m_serverName.isEmpty()) {
        SetError(SERVERNAME_NOT_SPECIFIED, "SERVERNAME_NOT_SPECIFIED");
        return false;
    }
    if (!IsUsableHostName(m_serverName)) {
        SetError(ERROR_OPEN_REQUEST, "ERROR_OPEN_REQUEST: invalid host name");
        WriteLog(kSender, LOG_ERROR, QStringLiteral("Invalid host name in a request: %1").arg(QString::fromLatin1(m_serverName)));
        return false;
    }
    QString loadError;
    if (!mmkcurl::LoadCurl(&loadError)) {
        SetError(ERROR_INTERNET_OPEN, "ERROR_INTERNET_OPEN: " + loadError.toUtf8());
        WriteLog(kSender, LOG_ERROR, loadError);
        return false;
    }
    CURL* c = curl_easy_init();
    if (!c) {
        SetError(ERROR_INTERNET_OPEN, "ERROR_INTERNET_OPEN: the HTTP library could not be initialised");
        return false;
    }
    m_curl = c;
    struct Closer {
        TWebRequest* r;
        ~Closer() { r->CloseHandles(); }
    } closer{this};

    const QByteArray scheme = m_protocol == TWebProtocol::https ? "https" : "http";
    QByteArray path = m_serverFilename;
    if (!path.startsWith('/'))
        path.prepend('/');
    QByteArray url = scheme + "://" + m_serverName + ":" + QByteArray::number(m_serverPort) + SafeUrlPart(path);
    if (m_methodType == TWebMethodType::GET)
        url += "?" + SafeUrlPart(m_requestString);
    // Logged without the query: it may carry access tokens.
    const QByteArray logUrl = scheme + "://" + m_serverName + ":" + QByteArray::number(m_serverPort) + SafeUrlPart(path);

    Transfer t;
    t.maxSize = MaxResponseSize > 0 ? MaxResponseSize : qint64(512) * 1024 * 1024;

    curl_slist* headers = nullptr;
    curl_slist* resolve = nullptr;
    struct ListFree {
        curl_slist*& a;
        curl_slist*& b;
        ~ListFree()
        {
            curl_slist_free_all(a);
            curl_slist_free_all(b);
        }
    } listFree{headers, resolve};

    bool setupOk = true;
    auto opt = [&](CURLcode rc) {
        if (rc != CURLE_OK)
            setupOk = false;
    };
    opt(curl_easy_setopt(c, CURLOPT_ERRORBUFFER, t.errorBuffer));
    opt(curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L));
    opt(curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https"));
    opt(curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
    opt(curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L));
    opt(curl_easy_setopt(c, CURLOPT_MAXREDIRS, 10L));
    opt(curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Transfer::OnBody));
    opt(curl_easy_setopt(c, CURLOPT_WRITEDATA, &t));
    opt(curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader));
    opt(curl_easy_setopt(c, CURLOPT_HEADERDATA, &t));
    if (ConnectTimeoutMs > 0)
        opt(curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(ConnectTimeoutMs)));
    if (TotalTimeoutMs > 0)
        opt(curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(TotalTimeoutMs)));
    if (ReceiveTimeoutMs > 0) {
        opt(curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L));
        opt(curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(qMax(1, (ReceiveTimeoutMs + 999) / 1000))));
    }
    if (CancelFlag || CancelCheck) {
        opt(curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &OnTransferProgress));
        opt(curl_easy_setopt(c, CURLOPT_XFERINFODATA, this));
        opt(curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L));
    }
    opt(curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L));
    opt(curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L));
    if (!CAFile.isEmpty())
        opt(curl_easy_setopt(c, CURLOPT_CAINFO, QFile::encodeName(CAFile).constData()));
    if (!m_userAgent.isEmpty())
        opt(curl_easy_setopt(c, CURLOPT_USERAGENT, HeaderValue(m_userAgent).constData()));
    if (!m_username.isEmpty() || !m_password.isEmpty()) {
        opt(curl_easy_setopt(c, CURLOPT_USERNAME, m_username.constData()));
        opt(curl_easy_setopt(c, CURLOPT_PASSWORD, m_password.constData()));
        opt(curl_easy_setopt(c, CURLOPT_HTTPAUTH, long(CURLAUTH_ANY)));
    }

    // The answer always comes from the server, never from a cache on the way.
    headers = curl_slist_append(headers, "Pragma: no-cache");
    headers = curl_slist_append(headers, "Cache-Control: no-cache");
    headers = curl_slist_append(headers, "Expect:");
    if (!m_acceptTypes.isEmpty())
        headers = curl_slist_append(headers, ("Accept: " + HeaderValue(m_acceptTypes)).constData());
    if (m_methodType == TWebMethodType::POST) {
        headers = curl_slist_append(headers, ("Content-type: " + HeaderValue(m_contentTypePost)).constData());
        opt(curl_easy_setopt(c, CURLOPT_POST, 1L));
        opt(curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(m_requestString.size())));
        opt(curl_easy_setopt(c, CURLOPT_POSTFIELDS, m_requestString.constData()));
    } else {
        opt(curl_easy_setopt(c, CURLOPT_HTTPGET, 1L));
    }
    opt(curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers));

    // The proxy: the system's configuration, the given one, or none at all
    // (an empty setting also keeps curl from reading the environment itself).
    QByteArray proxy;
    if (m_useProxyPreconfig)
        proxy = ResolveProxy(QString::fromLatin1(url));
    else
        proxy = m_proxyServerAndPort.trimmed();
    m_proxyInUse = proxy;
    opt(curl_easy_setopt(c, CURLOPT_PROXY, proxy.isEmpty() ? "" : ("http://" + proxy).constData()));
    opt(curl_easy_setopt(c, CURLOPT_NOPROXY, ""));

    THostResolver resolver;
    {
        QMutexLocker lock(&g_resolverMutex);
        resolver = g_resolver;
    }
    if (resolver) {
        QByteArray host = m_serverName;
        int port = m_serverPort;
        if (!proxy.isEmpty()) {
            const QString entry = QString::fromLatin1(proxy);
            host = ProxyEntryHost(entry).toLatin1();
            port = ProxyEntryPort(entry);
            if (port <= 0)
                port = 80;
        }
        QByteArray address;
        if (!resolver(host, address)) {
            SetError(ERROR_NO_DNS, "SEND_REQUEST_FAILED.2: Couldn't resolve host name (" + host + ")");
            m_failure = TWebFailure::HostNotFound;
            m_failedHost = host;
            WriteLog(kSender, LOG_WARN, QStringLiteral("Host not found: %1").arg(QString::fromLatin1(host)));
            return false;
        }
        if (!host.startsWith('['))
            resolve = curl_slist_append(resolve, (host + ":" + QByteArray::number(port) + ":" + address).constData());
        opt(curl_easy_setopt(c, CURLOPT_RESOLVE, resolve));
    }

    opt(curl_easy_setopt(c, CURLOPT_URL, url.constData()));
    if (!setupOk) {
        SetError(ERROR_INTERNET_CONNECT, "ERROR_INTERNET_CONNECT: the request could not be prepared");
        WriteLog(kSender, LOG_ERROR, QStringLiteral("Could not prepare the request to %1").arg(QString::fromLatin1(logUrl)));
        return false;
    }

    if (!Perform(t, false)) {
        WriteLog(kSender, LOG_WARN, QStringLiteral("Request to %1 failed: %2").arg(QString::fromLatin1(logUrl), QString::fromLatin1(m_errorMessage)));
        return false;
    }
    m_plainErrorCode = t.status;

    if (t.status == "407" && m_errorCode == OKAY) {
        if (m_proxyUserName.isEmpty() || m_proxyPassword.isEmpty()) {
            SetError(ERROR_NOPROXYPASSWORD, "ERROR_NOPROXYPASSWORD");
            return false;
        }
        if (!Perform(t, true)) {
            WriteLog(kSender, LOG_WARN, QStringLiteral("Request to %1 failed: %2").arg(QString::fromLatin1(logUrl), QString::fromLatin1(m_errorMessage)));
            return false;
        }
        // The resent request's own status decides: a second 407 means the
        // proxy refused the credentials.
        m_plainErrorCode = t.status;
    }
    if (m_errorCode == OKAY && (m_plainErrorCode.size() != 3 || m_plainErrorCode != "200")) {
        SetError(ERROR_HTTPSTATUS, "ERROR_HTTPSTATUS: " + m_plainErrorCode);
    } else if (m_errorCode == ERROR_WHILE_READING_RESPONSE && m_plainErrorCode.isEmpty()) {
        m_plainErrorCode = t.status;
    }

    m_responseString = t.body;
    m_fullResponseHeader = t.headers;
    if (m_errorCode != OKAY)
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("%1: %2").arg(QString::fromLatin1(logUrl), QString::fromLatin1(m_errorMessage)));
    return true;
}

void SplitURL(const QByteArray& url, QByteArray& protocol, QByteArray& host, QByteArray& path, QByteArray& query)
{
    QByteArray s = url;
    s.replace('\\', '/');
    const qsizetype p = s.indexOf("//");
    protocol.clear();
    if (p >= 0) {
        protocol = s.left(p);
        protocol.chop(1);
    }
    if (!protocol.isEmpty())
        s = s.mid(p + 2);
    else if (p > 0)
        s = s.mid(p);
    // The host ends where the path or, in an address without a path
    // ("http://host:8080?q"), the query begins: a query left on the host
    // would hide its port.
    qsizetype end = s.indexOf('/');
    const qsizetype question = s.indexOf('?');
    if (question >= 0 && (end < 0 || question < end))
        end = question;
    host = end < 0 ? s : s.left(end);
    s = end < 0 ? QByteArray() : s.mid(end);
    const qsizetype q = s.indexOf('?');
    path = q < 0 ? s : s.left(q);
    query = q < 0 ? QByteArray() : s.mid(q + 1);
}

int TakePortOfHost(QByteArray& host)
{
    const qsizetype colon = host.lastIndexOf(':');
    if (colon <= 0 || host.startsWith('['))
        return -1;
    const int port = host.mid(colon + 1).toInt();
    host = host.left(colon);
    return port;
}
