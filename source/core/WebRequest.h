#pragma once
// One synchronous HTTP or HTTPS request over libcurl. Callers create one
// instance per request, fill its properties (usually from SplitURL), call
// Execute and read the results.
#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>

enum class TWebProtocol { http, https };
enum class TWebMethodType { GET, POST };

enum TWebError {
    OKAY = 0,
    UNKNOWN_ERROR,
    SERVERNAME_NOT_SPECIFIED,
    SEND_REQUEST_FAILED,
    ERROR_INTERNET_SETOPTION,
    ERROR_INTERNET_OPEN,
    ERROR_INTERNET_CONNECT,
    ERROR_OPEN_REQUEST,
    ERROR_HTTPQUERYINFO,
    ERROR_HTTPSTATUS,
    ERROR_NOPROXYPASSWORD,
    ERROR_OUT_OF_MEMORY,
    ERROR_WHILE_READING_RESPONSE,
    ERROR_NO_DNS
};
// The member's name ("ERROR_HTTPSTATUS").
QString WebErrorName(TWebError e);

// Why a server could not be reached at all: no answer of it arrived. A
// status code (404, 503 …) or an answer cut short is never one of these.
enum class TWebFailure { None, HostNotFound, Refused, TimedOut, Secure, NoAnswer };
// The cause in the user's words ("Verbindung abgelehnt"); host names the
// server whose name was not found.
QString WebFailureText(TWebFailure failure, const QByteArray& host);
// "MusicBrainz: Der Server ist nicht erreichbar (Verbindung abgelehnt)": what
// every online job says when its service cannot be reached.
QString WebUnreachableText(const QString& service, TWebFailure failure, const QByteArray& host);

class TWebRequest {
public:
    TWebRequest();
    ~TWebRequest();
    TWebRequest(const TWebRequest&) = delete;
    TWebRequest& operator=(const TWebRequest&) = delete;

    // True when a response body has been read (also a partial one or one
    // with an error status); false when the request failed before.
    bool Execute();
    void CloseHandles();

    QByteArray PlainErrorCode() const { return m_plainErrorCode; }
    QByteArray UserAgent() const { return m_userAgent; }
    void SetUserAgent(const QByteArray& v) { m_userAgent = v; }
    TWebProtocol Protocol() const { return m_protocol; }
    // Also sets ServerPort to 80 or 443.
    void SetProtocol(TWebProtocol v);
    bool UseProxyPreconfig() const { return m_useProxyPreconfig; }
    void SetUseProxyPreconfig(bool v) { m_useProxyPreconfig = v; }
    QByteArray ProxyServerAndPort() const { return m_proxyServerAndPort; }
    void SetProxyServerAndPort(const QByteArray& v) { m_proxyServerAndPort = v; }
    QByteArray ProxyUserName() const { return m_proxyUserName; }
    void SetProxyUserName(const QByteArray& v) { m_proxyUserName = v; }
    QByteArray ProxyPassword() const { return m_proxyPassword; }
    void SetProxyPassword(const QByteArray& v) { m_proxyPassword = v; }
    QByteArray ServerName() const { return m_serverName; }
    // Ignores a value containing ":" or "/".
    void SetServerName(const QByteArray& v);
    int ServerPort() const { return m_serverPort; }
    // Ignores values of 0 or less (and above 65535).
    void SetServerPort(int v);
    QByteArray ServerFilename() const { return m_serverFilename; }
    // Ignores a value containing ":".
    void SetServerFilename(const QByteArray& v);
    QByteArray Username() const { return m_username; }
    void SetUsername(const QByteArray& v) { m_username = v; }
    QByteArray Password() const { return m_password; }
    void SetPassword(const QByteArray& v) { m_password = v; }
    TWebMethodType MethodType() const { return m_methodType; }
    void SetMethodType(TWebMethodType v) { m_methodType = v; }
    QByteArray AcceptTypes() const { return m_acceptTypes; }
    void SetAcceptTypes(const QByteArray& v) { m_acceptTypes = v; }
    QByteArray ContentTypePost() const { return m_contentTypePost; }
    void SetContentTypePost(const QByteArray& v) { m_contentTypePost = v; }
    QByteArray RequestString() const { return m_requestString; }
    void SetRequestString(const QByteArray& v) { m_requestString = v; }
    QByteArray ResponseString() const { return m_responseString; }
    TWebError ErrorCode() const { return m_errorCode; }
    QByteArray ErrorMessage() const { return m_errorMessage; }
    // What failed, in words for the user: the error message without the
    // internal name in front of it ("Couldn't connect to server (…)").
    QString UserErrorText() const;
    QByteArray FullResponseHeader() const { return m_fullResponseHeader; }
    // The request ended because a time limit ran out (connecting, silence
    // while receiving, or the whole request).
    bool TimedOut() const { return m_timedOut; }
    // The server was not reached (name unknown, refused, no connection in
    // time, secure connection failed, closed without answer); None after an
    // answer of any status, a cancel or a refusal of our own.
    TWebFailure Failure() const { return m_failure; }
    bool ConnectionFailed() const { return m_failure != TWebFailure::None; }
    // WebUnreachableText for this request's failure and server.
    QString UnreachableText(const QString& service) const;

    // Time limits: connecting, silence while receiving (no byte for this
    // long ends the transfer) and the whole request (0: none).
    int ConnectTimeoutMs = 30000;
    int ReceiveTimeoutMs = 60000;
    int TotalTimeoutMs = 600000;
    // Certificates (PEM file) trusted instead of the system's; empty: the
    // system's. Servers are always verified.
    QString CAFile;
    // A body beyond this ends the request with ERROR_OUT_OF_MEMORY.
    qint64 MaxResponseSize = qint64(512) * 1024 * 1024;
    // When set, the transfer ends as soon as the flag turns true (another
    // thread's cancel): SEND_REQUEST_FAILED, UserErrorText "Abgebrochen".
    const std::atomic<bool>* CancelFlag = nullptr;
    // The same for an owner whose cancel is no flag (a thread's terminate
    // request): asked on the requesting thread while the request waits,
    // at least about once a second, also while nothing arrives.
    std::function<bool()> CancelCheck;
    // The last Execute ended through CancelFlag or CancelCheck.
    bool Cancelled() const { return m_cancelled; }
    // CancelFlag or CancelCheck asks the request to end now.
    bool CancelRequested() const;

    // Name resolution override for tests and diagnostics: when set, every
    // host the request contacts is looked up here first; false means the name
    // is unknown, otherwise address is used without asking the system.
    using THostResolver = std::function<bool(const QByteArray& host, QByteArray& address)>;
    static void SetHostResolver(THostResolver resolver);

private:
    struct Transfer;
    bool Perform(Transfer& t, bool withProxyCredentials);
    void SetError(TWebError e, const QByteArray& message);

    QByteArray m_plainErrorCode;
    QByteArray m_userAgent;
    TWebProtocol m_protocol = TWebProtocol::http;
    bool m_useProxyPreconfig = false;
    QByteArray m_proxyServerAndPort;
    QByteArray m_proxyUserName;
    QByteArray m_proxyPassword;
    QByteArray m_serverName;
    int m_serverPort = 80;
    QByteArray m_serverFilename;
    QByteArray m_username;
    QByteArray m_password;
    TWebMethodType m_methodType = TWebMethodType::GET;
    QByteArray m_acceptTypes = "text/*";
    QByteArray m_contentTypePost = "application/x-www-form-urlencoded";
    QByteArray m_requestString;
    QByteArray m_responseString;
    TWebError m_errorCode = OKAY;
    QByteArray m_errorMessage;
    QByteArray m_fullResponseHeader;
    bool m_cancelled = false;
    bool m_timedOut = false;
    TWebFailure m_failure = TWebFailure::None;
    QByteArray m_failedHost;
    QByteArray m_proxyInUse;
    void* m_curl = nullptr;
};

// Cuts a URL into protocol ("https"), host, path (with its leading "/"; empty
// when the address has none) and query (after "?"). Backslashes count as
// slashes.
void SplitURL(const QByteArray& url, QByteArray& protocol, QByteArray& host, QByteArray& path, QByteArray& query);
// Cuts a ":port" off host (a bracketed IPv6 address keeps its colons) and
// answers the port, or -1 when host names none.
int TakePortOfHost(QByteArray& host);
