/*
 * Turns a URL, the stored proxy settings and the environment into one "host:port" answer, or an
 * empty one for a direct connection. ProxyForURL makes the decision from its arguments alone; the
 * helpers above it take URLs and proxy values apart, and the ProxyEntry functions split an answer
 * into host and port again. TGetProxyThread runs that decision on a worker thread, and its result
 * may be read only once the thread has finished. ResolveProxy wraps this for callers that simply
 * wait: TProxyHelp starts a thread, waits a limited time and treats a timeout or failure as no
 * proxy.
 */
#include "core/ProxyDetection.h"

#include "core/Logging.h"
#include "core/ProgramState.h"
#include "core/Registry.h"

#include <QCoreApplication>
#include <QPointer>
#include <QProcessEnvironment>

namespace {

constexpr char kSender[] = "TGetProxyThread";
// Upper limit for how long ResolveProxy holds up its caller.
constexpr int kResolveWaitMs = 5000;

// The lower-case name wins; the upper-case one is tried only when the first is unset or blank and
// upperToo allows it.
QString EnvValue(const QHash<QString, QString>& env, const QString& name, bool upperToo)
{
    QString v = env.value(name).trimmed();
    if (v.isEmpty() && upperToo)
        v = env.value(name.toUpper()).trimmed();
    return v;
}

QString UrlScheme(const QByteArray& url)
{
    const qsizetype p = url.indexOf("://");
    // A URL without a scheme, or with nothing before "://", counts as http.
    return p > 0 ? QString::fromLatin1(url.left(p)).toLower() : QStringLiteral("http");
}

QString UrlHost(const QByteArray& url)
{
    QByteArray s = url;
    const qsizetype p = s.indexOf("://");
    if (p >= 0)
        s = s.mid(p + 3);
    // The path, query and fragment go first, at whichever separator comes earliest, so that an "@"
    // or ":" in them is not taken for user data or a port.
    qsizetype end = s.size();
    for (char sep : {'/', '?', '#'}) {
        const qsizetype q = s.indexOf(sep);
        if (q >= 0 && q < end)
            end = q;
    }
    s = s.left(end);
    const qsizetype at = s.lastIndexOf('@');
    if (at >= 0)
        s = s.mid(at + 1);
    // An IPv6 host contains colons itself, so it is handled before the port is cut. The brackets
    // are dropped, "[::1]:80" giving "::1", to match how BypassedByNoProxy strips its entries.
    if (s.startsWith('[')) {
        const qsizetype close = s.indexOf(']');
        return QString::fromLatin1(close > 0 ? s.mid(1, close - 1) : s.mid(1)).toLower();
    }
    const qsizetype colon = s.indexOf(':');
    if (colon >= 0)
        s = s.left(colon);
    return QString::fromLatin1(s).toLower();
}

// Expects host in lower case, as UrlHost returns it, because only the entries are lowered here. An
// unknown host or an empty list bypasses nothing.
bool BypassedByNoProxy(const QString& host, const QString& noProxy)
{
    if (noProxy.isEmpty() || host.isEmpty())
        return false;
    const QStringList entries = noProxy.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (QString e : entries) {
        e = e.trimmed().toLower();
        if (e == QLatin1String("*"))
            return true;
        // Ports are ignored, so an entry covers its host on every port: "localhost:8080" becomes
        // "localhost". An entry with several colons and no brackets is a bare IPv6 address and
        // stays whole.
        if (e.startsWith(QLatin1Char('[')) && e.contains(QLatin1Char(']')))
            e = e.mid(1, e.indexOf(QLatin1Char(']')) - 1);
        else if (e.count(QLatin1Char(':')) == 1)
            e = e.left(e.indexOf(QLatin1Char(':')));
        // ".example.org" and "example.org" mean the same. An entry of dots alone ends up empty and
        // is skipped below.
        while (e.startsWith(QLatin1Char('.')))
            e.remove(0, 1);
        if (e.isEmpty())
            continue;
        if (host == e || host.endsWith(QLatin1Char('.') + e))
            return true;
    }
    return false;
}

// "http://user:pw@host:port/" -> "host:port"; empty for proxies that are not
// plain HTTP proxies (SOCKS and the like cannot be given as host and port).
QByteArray ProxyFromValue(const QString& value)
{
    QString v = value.trimmed();
    if (v.isEmpty())
        return {};
    const qsizetype p = v.indexOf(QLatin1String("://"));
    if (p >= 0) {
        const QString scheme = v.left(p).toLower();
        if (scheme != QLatin1String("http")) {
            WriteLog(kSender, LOG_DEBUG, QStringLiteral("Proxy of scheme %1 ignored").arg(scheme));
            return {};
        }
        v = v.mid(p + 3);
    }
    const qsizetype slash = v.indexOf(QLatin1Char('/'));
    if (slash >= 0)
        v = v.left(slash);
    // The last "@" is the border, so a password may contain one: "a:p@ss@proxy:3128" gives
    // "proxy:3128".
    const qsizetype at = v.lastIndexOf(QLatin1Char('@'));
    if (at >= 0)
        v = v.mid(at + 1); // credentials are never part of the answer
    if (v.isEmpty())
        return {};
    QString host = v, port;
    if (v.startsWith(QLatin1Char('['))) {
        const qsizetype close = v.indexOf(QLatin1Char(']'));
        if (close < 0)
            return {};
        // Unlike in UrlHost the brackets stay, since the port is appended again: "[::1]:3128"
        // splits into "[::1]" and "3128".
        host = v.left(close + 1);
        if (v.mid(close + 1).startsWith(QLatin1Char(':')))
            port = v.mid(close + 2);
    } else if (v.contains(QLatin1Char(':'))) {
        host = v.left(v.indexOf(QLatin1Char(':')));
        port = v.mid(v.indexOf(QLatin1Char(':')) + 1);
    }
    bool ok = false;
    const int n = port.toInt(&ok);
    // A missing, non-numeric or out-of-range port falls back to 80, so "proxy:70000" gives
    // "proxy:80".
    if (port.isEmpty() || !ok || n <= 0 || n > 65535)
        port = QStringLiteral("80");
    if (host.isEmpty())
        return {};
    return (host + QLatin1Char(':') + port).toLatin1();
}

} // namespace

TProxySettings ReadProxySettings()
{
    TProxySettings s;
    const int mode = RegistryReadIntegerDefault(QStringLiteral("Settings"), QStringLiteral("ProxyMode"), 1);
    // A stored mode outside 0 to 2 is ignored, which leaves the struct's default of 1 (automatic).
    if (mode >= 0 && mode <= 2)
        s.mode = mode;
    s.server = RegistryReadStringDefault(QStringLiteral("Settings"), QStringLiteral("ProxyServer"), QString()).trimmed();
    s.port = RegistryReadIntegerDefault(QStringLiteral("Settings"), QStringLiteral("ProxyPort"), 80);
    return s;
}

QHash<QString, QString> ProxyEnvironment()
{
    // Keys keep the exact spelling of the variable, because EnvValue looks for the lower-case and
    // upper-case names separately.
    QHash<QString, QString> env;
    const QProcessEnvironment pe = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY"}) {
        const QString n = QString::fromLatin1(name);
        if (pe.contains(n))
            env.insert(n, pe.value(n));
    }
    return env;
}

// Mode 0 ends the search at once, and a manual server is used without looking at no_proxy. Manual
// mode with an empty server name falls through to the environment, just like automatic mode.
QByteArray ProxyForURL(const QByteArray& url, const TProxySettings& settings, const QHash<QString, QString>& env)
{
    if (settings.mode == 0)
        return {};
    if (settings.mode == 2 && !settings.server.isEmpty()) {
        QString server = settings.server;
        // The port setting is added only when the server text has no port: "proxy" with 3128
        // becomes "proxy:3128". For a bracketed address only "]:" shows a port, as the colons
        // inside belong to the address.
        const bool hasPort = server.startsWith(QLatin1Char('['))
                                 ? server.contains(QLatin1String("]:"))
                                 : (server.contains(QLatin1Char(':')) && !server.contains(QLatin1String("://")));
        if (!hasPort && !server.contains(QLatin1String("://")))
            server += QLatin1Char(':') + QString::number(settings.port > 0 ? settings.port : 80);
        return ProxyFromValue(server);
    }
    const QString host = UrlHost(url);
    QString noProxy = EnvValue(env, QStringLiteral("no_proxy"), true);
    if (BypassedByNoProxy(host, noProxy))
        return {};
    const QString scheme = UrlScheme(url);
    QString value;
    // Like curl, the upper-case HTTP_PROXY is not honoured: a CGI environment
    // lets a request header set it.
    if (scheme == QLatin1String("https"))
        value = EnvValue(env, QStringLiteral("https_proxy"), true);
    else if (scheme == QLatin1String("http"))
        value = EnvValue(env, QStringLiteral("http_proxy"), false);
    // Serves schemes that have no variable of their own, such as ftp, as well as http and https
    // when theirs is unset.
    if (value.isEmpty())
        value = EnvValue(env, QStringLiteral("all_proxy"), true);
    return ProxyFromValue(value);
}

// "a:1;;b:2" gives "a:1", "" and "b:2", while "a:1;" gives just "a:1".
QStringList SplitProxyAnswer(const QByteArray& answer)
{
    QStringList list;
    if (answer.isEmpty())
        return list;
    const QString s = QString::fromLatin1(answer);
    qsizetype start = 0;
    for (;;) {
        const qsizetype p = s.indexOf(QLatin1Char(';'), start);
        if (p < 0)
            break;
        list << s.mid(start, p - start);
        start = p + 1;
    }
    const QString rest = s.mid(start);
    if (!rest.isEmpty())
        list << rest;
    return list;
}

QString ProxyEntryHost(const QString& entry)
{
    if (entry.startsWith(QLatin1Char('['))) {
        const qsizetype close = entry.indexOf(QLatin1Char(']'));
        if (close > 0)
            return entry.left(close + 1);
    }
    const qsizetype p = entry.indexOf(QLatin1Char(':'));
    return p < 0 ? entry : entry.left(p);
}

// Uses the length of the host part to find the colon, so brackets need no second check: in
// "[::1]:3128" the host has 5 characters and the port starts at index 6. The result is 0 when
// there is no readable port.
int ProxyEntryPort(const QString& entry)
{
    const QString host = ProxyEntryHost(entry);
    if (entry.size() <= host.size() || entry.at(host.size()) != QLatin1Char(':'))
        return 0;
    bool ok = false;
    const int port = entry.mid(host.size() + 1).toInt(&ok);
    return ok ? port : 0;
}

// ---- TGetProxyThread ----

TGetProxyThread::TGetProxyThread(const QByteArray& url, TTerminateCallback onTerminate, bool freeOnTerminate)
    : m_url(url), m_onTerminate(std::move(onTerminate))
{
    // Only a self-freeing thread gets this connection; otherwise the callback is not called and
    // the creator must delete the object.
    if (freeOnTerminate) {
        QObject* context = QCoreApplication::instance();
        QObject::connect(this, &QThread::finished, context ? context : this, [this]() {
            if (m_onTerminate && !IsApplicationTerminating()) {
                try {
                    m_onTerminate(this);
                } catch (const std::exception& e) {
                    LogException(kSender, QStringLiteral("OnTerminate"), &e);
                }
            }
            deleteLater();
        }, Qt::QueuedConnection);
    }
    // Comes last because run() may begin at once and needs m_url and the finished connection in
    // place.
    start();
}

QByteArray TGetProxyThread::GetProxyOption(const QByteArray& url)
{
    return ProxyForURL(url, ReadProxySettings(), ProxyEnvironment());
}

// Fills m_proxyList without a lock, so the getters are for use after wait() has succeeded or
// inside the termination callback. No exception may leave a thread's run(), as that would end the
// program; after a failure the list is empty, which reads as no proxy.
void TGetProxyThread::run()
{
    try {
        m_proxyList.clear();
        m_proxyList = SplitProxyAnswer(GetProxyOption(m_url));
    } catch (const std::exception& e) {
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("Proxy detection failed: %1").arg(QString::fromLocal8Bit(e.what())));
    } catch (...) {
        LogCaught();
    }
}

QStringList TGetProxyThread::ProxyList() const
{
    return m_proxyList;
}

QString TGetProxyThread::GetFirstProxy() const
{
    return m_proxyList.isEmpty() ? QString() : m_proxyList.first();
}

QString TGetProxyThread::GetProxyHost() const
{
    return ProxyEntryHost(GetFirstProxy());
}

int TGetProxyThread::GetProxyPort() const
{
    return ProxyEntryPort(GetFirstProxy());
}

// ---- TProxyHelp ----

TProxyHelp::TProxyHelp(const QString& url)
    : m_url(url.toUtf8())
{
}

void TProxyHelp::ThreadDone(TGetProxyThread* thread)
{
    m_result = thread->GetFirstProxy().toLatin1();
}

void TProxyHelp::resolve(QByteArray& proxy)
{
    try {
        // Not self-freeing, because the object must outlive its run so that the result can be read
        // below.
        auto* t = new TGetProxyThread(m_url, nullptr, false);
        // True means run() has ended, which makes both reading the list and the delete
        // permissible; destroying a QThread that still runs aborts the program.
        if (t->wait(kResolveWaitMs)) {
            ThreadDone(t);
            delete t;
        } else {
            // Never block a caller for good; the thread frees itself later.
            WriteLog("TProxyHelp", LOG_WARN, QStringLiteral("Proxy detection did not finish in time"));
            QObject::connect(t, &QThread::finished, t, &QObject::deleteLater);
            m_result.clear();
        }
    } catch (const std::exception& e) {
        LogException("TProxyHelp", QStringLiteral("TProxyHelp.resolve"), &e);
        m_result.clear();
    }
    proxy = m_result;
}

QByteArray ResolveProxy(const QString& url)
{
    TProxyHelp help(url);
    QByteArray proxy;
    help.resolve(proxy);
    return proxy;
}
