#pragma once
// A local stand-in for the Last.fm service and the client's configuration
// pointing at it, plus an independent signature check.
#include "common/TestEnv.h"
#include "core/HTTPCache.h"
#include "core/Registry.h"
#include "core/test_web_server.h"
#include "player/LastFM.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QThread>
#include <QUrlQuery>

#include <functional>
#include <mutex>

namespace lfmtest {

inline const QByteArray kApiKey = "0123456789abcdef0123456789abcdef";
inline const QByteArray kSecret = "fedcba9876543210secretsecret0000";
inline const QByteArray kSession = "d580d57f32848f5dcf574d1ce18d78b2";

// The parameters of a request (query or form body), decoded.
inline QList<QPair<QString, QString>> ParamsOf(const webtest::HttpRequest& r)
{
    QByteArray text = r.method == "POST" ? r.body : r.target.mid(r.target.indexOf('?') + 1);
    text.replace('+', "%20");
    QList<QPair<QString, QString>> out;
    for (const QByteArray& item : text.split('&')) {
        const qsizetype eq = item.indexOf('=');
        out.append({QString::fromUtf8(QByteArray::fromPercentEncoding(item.left(eq))),
                    QString::fromUtf8(QByteArray::fromPercentEncoding(eq < 0 ? QByteArray() : item.mid(eq + 1)))});
    }
    return out;
}

inline QMap<QString, QString> ParamMap(const webtest::HttpRequest& r)
{
    QMap<QString, QString> m;
    for (const auto& p : ParamsOf(r))
        m.insert(p.first, p.second);
    return m;
}

// The signature as the service checks it: every parameter but api_sig and
// format, ordered by "name=value" ignoring case, names and values joined,
// the secret appended, MD5.
inline QByteArray ExpectedSignature(const webtest::HttpRequest& r)
{
    QList<QPair<QString, QString>> ps = ParamsOf(r);
    ps.erase(std::remove_if(ps.begin(), ps.end(), [](const auto& p) {
                 return p.first == QLatin1String("api_sig") || p.first == QLatin1String("format");
             }),
             ps.end());
    std::stable_sort(ps.begin(), ps.end(), [](const auto& a, const auto& b) {
        return (a.first + QLatin1Char('=') + a.second).compare(b.first + QLatin1Char('=') + b.second, Qt::CaseInsensitive) < 0;
    });
    QByteArray text;
    for (const auto& p : ps)
        text += p.first.toUtf8() + p.second.toUtf8();
    return QCryptographicHash::hash(text + kSecret, QCryptographicHash::Md5).toHex().toUpper();
}

// Answers requests from a list of canned bodies (the last one repeats) and
// notes when each request came.
class FakeService {
public:
    FakeService()
        : m_server([this](const webtest::HttpRequest& r, int fd) { Serve(r, fd); })
    {
        m_clock.start();
    }
    int port() const { return m_server.port(); }
    QString apiURL() const { return QStringLiteral("http://127.0.0.1:%1/2.0/").arg(port()); }
    void SetAnswers(QList<QByteArray> bodies, int status = 200)
    {
        std::lock_guard<std::mutex> g(m_lock);
        m_answers = std::move(bodies);
        m_status = status;
        m_next = 0;
    }
    // Custom handling (slow or silent servers).
    void SetHandler(std::function<void(const webtest::HttpRequest&, int)> h)
    {
        std::lock_guard<std::mutex> g(m_lock);
        m_handler = std::move(h);
    }
    QList<webtest::HttpRequest> requests() { return m_server.requests(); }
    QList<qint64> times()
    {
        std::lock_guard<std::mutex> g(m_lock);
        return m_times;
    }
    webtest::TestHttpServer& server() { return m_server; }

private:
    void Serve(const webtest::HttpRequest& r, int fd)
    {
        QByteArray body;
        int status;
        std::function<void(const webtest::HttpRequest&, int)> handler;
        {
            std::lock_guard<std::mutex> g(m_lock);
            m_times.append(m_clock.elapsed());
            handler = m_handler;
            body = m_answers.isEmpty() ? QByteArray("{}") : m_answers.value(std::min<qsizetype>(m_next, m_answers.size() - 1));
            ++m_next;
            status = m_status;
        }
        (void)r;
        if (handler) {
            handler(r, fd);
            return;
        }
        webtest::SendAll(fd, webtest::Response(status, body, "Content-Type: application/json\r\n"));
    }

    std::mutex m_lock;
    QList<QByteArray> m_answers;
    int m_status = 200;
    qsizetype m_next = 0;
    QList<qint64> m_times;
    QElapsedTimer m_clock;
    std::function<void(const webtest::HttpRequest&, int)> m_handler;
    webtest::TestHttpServer m_server;
};

// Points the client at the service, with the test's keys and a session.
inline void Configure(const QString& apiURL, bool withSession = true)
{
    const QString s = QString::fromLatin1(kLastFMSection);
    RegistryWriteString(s, QStringLiteral("APIURL"), apiURL);
    RegistryWriteString(s, QStringLiteral("WebURL"), QStringLiteral("https://web.lastfm.test"));
    RegistryWriteString(s, QStringLiteral("AuthURL"), QStringLiteral("https://web.lastfm.test/api/auth/"));
    RegistryWriteString(s, QStringLiteral("APIKey"), QString::fromLatin1(kApiKey));
    RegistryWriteString(s, QStringLiteral("SharedSecret"), QString::fromLatin1(kSecret));
    RegistryWriteString(s, QStringLiteral("Session"), withSession ? QString::fromLatin1(TLastFM::ScrambleSessionKey(kSession)) : QString());
    RegistryWriteString(s, QStringLiteral("Username"), QStringLiteral("listener"));
    RegistryWriteBoolean(s, QStringLiteral("UpdateLastPlayed"), true);
    RegistryWriteBoolean(s, QStringLiteral("Scrobble"), true);
    RegistryWriteInteger(s, QStringLiteral("TimeoutMs"), 3000);
    // A web cache of the test's own.
    THTTPCacheConfig c;
    c.cacheFolder = mmktest::FreshDir(QStringLiteral("httpcache"));
    ConfigureHTTPCaches(c);
    GeneralHTTPCache()->WaitForScan(5000);
}

// A browser stand-in: an "xdg-open" first on the PATH that writes the
// address it was given to a file.
inline QString FakeBrowser()
{
    const QString dir = mmktest::FreshDir(QStringLiteral("browser"));
    const QString log = dir + QStringLiteral("/opened.txt");
    QFile f(dir + QStringLiteral("/xdg-open"));
    f.open(QIODevice::WriteOnly);
    f.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + log.toUtf8() + "'\n");
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("PATH", dir.toUtf8() + ":" + qgetenv("PATH"));
    return log;
}

// The lines the fake browser got, waiting a moment for it to run.
inline QStringList Opened(const QString& log, int expected = 1)
{
    QElapsedTimer t;
    t.start();
    QStringList lines;
    do {
        QFile f(log);
        if (f.open(QIODevice::ReadOnly))
            lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (lines.size() >= expected)
            break;
        QThread::msleep(20);
    } while (t.elapsed() < 60000);
    return lines;
}

} // namespace lfmtest
