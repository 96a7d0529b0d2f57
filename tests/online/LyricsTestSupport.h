#pragma once
// A stand-in lyrics service: the fixture server over a folder written by the
// test (answers, pages and the route table), with every request logged. The
// song pages are named by paths relative to the service's root, so the
// answers need not know the server's port.
#include "common/TestEnv.h"
#include "online/LyricsAccess.h"
#include "online/OnlineTestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <atomic>

namespace lyricstest {

// The service's answer for a song: the six-character prefix, then the object.
inline QByteArray Answer(const QString& lyrics, const QString& url)
{
    QJsonObject o;
    o.insert(QStringLiteral("artist"), QStringLiteral("x"));
    o.insert(QStringLiteral("lyrics"), lyrics);
    o.insert(QStringLiteral("url"), url);
    return "song = " + QJsonDocument(o).toJson(QJsonDocument::Compact);
}

inline QByteArray Page(const QByteArray& boxes)
{
    return "<html><head><title>Song</title><script>var ad='<div class=\"lyricbox\">';</script></head><body><h1>Song</h1>" + boxes
           + "<div class='footer'>More songs</div></body></html>";
}

class LyricsServer {
public:
    LyricsServer() { m_dir = mmktest::FreshDir(QStringLiteral("lyrics-service")); }
    ~LyricsServer()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000))
                m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    // The answer of the service for an artist and a title (the first route
    // that matches answers), after delayMs when given.
    void Song(const QString& artist, const QString& title, const QByteArray& body, int status = 200, int delayMs = 0)
    {
        QJsonObject route;
        route.insert(QStringLiteral("path"), QStringLiteral("/api.php"));
        QJsonObject query;
        query.insert(QStringLiteral("func"), QStringLiteral("getSong"));
        query.insert(QStringLiteral("fmt"), QStringLiteral("json"));
        if (!artist.isNull())
            query.insert(QStringLiteral("artist"), artist);
        if (!title.isNull())
            query.insert(QStringLiteral("song"), title);
        route.insert(QStringLiteral("query"), query);
        route.insert(QStringLiteral("file"), File(body));
        route.insert(QStringLiteral("type"), QStringLiteral("application/json"));
        route.insert(QStringLiteral("status"), status);
        if (delayMs > 0)
            route.insert(QStringLiteral("delay_ms"), delayMs);
        m_routes.append(route);
    }
    // A page below the root ("wiki/A:B").
    void PageAt(const QString& path, const QByteArray& body, int status = 200)
    {
        QJsonObject route;
        route.insert(QStringLiteral("path"), QLatin1Char('/') + path);
        route.insert(QStringLiteral("file"), File(body));
        route.insert(QStringLiteral("type"), QStringLiteral("text/html; charset=utf-8"));
        route.insert(QStringLiteral("status"), status);
        m_routes.append(route);
    }
    // A page that reads the request and never answers.
    void HangingPage(const QString& path)
    {
        QJsonObject route;
        route.insert(QStringLiteral("path"), QLatin1Char('/') + path);
        route.insert(QStringLiteral("hang"), true);
        m_routes.append(route);
    }

    bool Start()
    {
        QFile routes(m_dir + QStringLiteral("/routes.json"));
        if (!routes.open(QIODevice::WriteOnly))
            return false;
        routes.write(QJsonDocument(m_routes).toJson());
        routes.close();
        m_log = m_dir + QStringLiteral("/requests.log");
        m_process.start(QStringLiteral("/usr/bin/python3"),
                        {mmktest::SourceDir() + QStringLiteral("/tests/online/fixture_server.py"), QStringLiteral("--fixtures"), m_dir,
                         QStringLiteral("--routes"), routes.fileName(), QStringLiteral("--log"), m_log});
        if (!m_process.waitForStarted(10000) || !m_process.waitForReadyRead(10000))
            return false;
        const QByteArray line = m_process.readLine().trimmed();
        m_port = line.startsWith("PORT ") ? line.mid(5).toInt() : 0;
        return m_port > 0;
    }
    QString Root() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_port); }

    QList<onlinetest::LoggedRequest> Requests() const
    {
        QList<onlinetest::LoggedRequest> list;
        QFile f(m_log);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            return list;
        for (const QByteArray& raw : f.readAll().split('\n')) {
            const QList<QByteArray> parts = raw.split('\t');
            if (parts.size() < 4)
                continue;
            onlinetest::LoggedRequest r;
            r.Time = parts[0].toDouble();
            r.Target = QString::fromUtf8(parts[2]);
            list << r;
        }
        return list;
    }
    int CountTo(const QString& path) const
    {
        int n = 0;
        for (const auto& r : Requests())
            n += r.Path() == path ? 1 : 0;
        return n;
    }

private:
    QString File(const QByteArray& body)
    {
        const QString name = QStringLiteral("f%1.bin").arg(m_files++);
        QFile f(m_dir + QLatin1Char('/') + name);
        if (f.open(QIODevice::WriteOnly))
            f.write(body);
        return name;
    }

    QString m_dir, m_log;
    QJsonArray m_routes;
    QProcess m_process;
    int m_port = 0;
    int m_files = 0;
};

// A clock for the service's spacing that moves only when a wait sleeps, so
// that gaps of seconds are checked at once. Restores the real clock after.
class FakeSpacingClock {
public:
    FakeSpacingClock()
    {
        TRequestSpacing& s = TLyricsAccess::Spacing();
        s.Reset();
        s.Now = [this] {
            return TRequestSpacing::Clock::time_point(
                std::chrono::duration_cast<TRequestSpacing::Clock::duration>(std::chrono::nanoseconds(m_now.load())));
        };
        s.Sleep = [this](TRequestSpacing::Clock::duration d) {
            m_now += std::chrono::duration_cast<std::chrono::nanoseconds>(d).count();
            m_slept += std::chrono::duration_cast<std::chrono::nanoseconds>(d).count();
        };
    }
    ~FakeSpacingClock()
    {
        TRequestSpacing& s = TLyricsAccess::Spacing();
        s.Now = nullptr;
        s.Sleep = nullptr;
        s.Reset();
    }
    double SleptMs() const { return double(m_slept.load()) / 1e6; }

private:
    // Starts well past the clock's epoch: the epoch means "no request yet".
    std::atomic<long long> m_now{1'000'000'000'000LL};
    std::atomic<long long> m_slept{0};
};

} // namespace lyricstest
