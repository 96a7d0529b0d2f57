#pragma once
// Support of the online catalogue tests: the fixture server (a Python
// process answering from tests/online/fixtures, logging every request with
// its arrival time), client settings that point every service at it, a fresh
// answer cache, and a name resolver that knows the loopback address only, so
// no test can reach a real service even by mistake.
#include "common/TestEnv.h"
#include "database/DbTestUtil.h"
#include "core/HTTPCache.h"
#include "core/WebRequest.h"
#include "online/MusicBrainz.h"
#include "online/OnlineSettings.h"
#include "online/RequestSpacing.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>

#include <cmath>

namespace onlinetest {

// A date as the catalogue stores it: days since 30 December 1899.
inline double Day(int y, int m, int d) { return double(QDate(1899, 12, 30).daysTo(QDate(y, m, d))); }
// A span of days in whole seconds.
inline int Seconds(double days) { return int(std::llround(days * 86400.0)); }

// Runs statements through "mmkcli sql": their output without the last line end.
inline QString Sql(const QString& statement)
{
    const auto r = mmktest::Mmkcli({QStringLiteral("sql"), statement});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return r.out.trimmed();
}

inline QString FixtureDir() { return mmktest::SourceDir() + QStringLiteral("/tests/online/fixtures"); }

inline QByteArray Fixture(const QString& name)
{
    QFile f(FixtureDir() + QLatin1Char('/') + name);
    if (!f.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "missing fixture " << name.toStdString();
    return f.readAll();
}

struct LoggedRequest {
    double Time = 0; // seconds since the epoch
    QString Target;  // path and query as sent
    QString UserAgent;
    QString Path() const { return Target.section(QLatin1Char('?'), 0, 0); }
    // A query parameter, percent-decoded.
    QString Param(const QString& name) const
    {
        const QUrlQuery q(Target.section(QLatin1Char('?'), 1));
        return q.queryItemValue(name, QUrl::FullyDecoded);
    }
};

class FixtureServer {
public:
    // fixtures: the answer folder (the stored fixtures unless a test wrote
    // its own).
    explicit FixtureServer(const QString& routes = QString(), const QString& fixtures = FixtureDir())
    {
        m_log = mmktest::FreshDir(QStringLiteral("fixture-log")) + QStringLiteral("/requests.log");
        QStringList args{mmktest::SourceDir() + QStringLiteral("/tests/online/fixture_server.py"), QStringLiteral("--fixtures"), fixtures,
                         QStringLiteral("--log"), m_log};
        if (!routes.isEmpty())
            args << QStringLiteral("--routes") << routes;
        m_process.start(QStringLiteral("/usr/bin/python3"), args);
        if (!m_process.waitForStarted(10000) || !m_process.waitForReadyRead(10000)) {
            ADD_FAILURE() << "fixture server did not start: " << m_process.readAllStandardError().toStdString();
            return;
        }
        const QByteArray line = m_process.readLine().trimmed();
        if (line.startsWith("PORT "))
            m_port = line.mid(5).toInt();
        if (m_port <= 0)
            ADD_FAILURE() << "fixture server said " << line.toStdString();
    }
    ~FixtureServer()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }
    int Port() const { return m_port; }
    QString Root() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_port); }

    QList<LoggedRequest> Requests() const
    {
        QList<LoggedRequest> list;
        QFile f(m_log);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            return list;
        for (const QByteArray& raw : f.readAll().split('\n')) {
            const QList<QByteArray> parts = raw.split('\t');
            if (parts.size() < 4)
                continue;
            LoggedRequest r;
            r.Time = parts[0].toDouble();
            r.Target = QString::fromUtf8(parts[2]);
            r.UserAgent = QString::fromUtf8(parts[3]);
            list << r;
        }
        return list;
    }
    // The requests whose path is the given one.
    QList<LoggedRequest> RequestsTo(const QString& path) const
    {
        QList<LoggedRequest> list;
        for (const LoggedRequest& r : Requests())
            if (r.Path() == path)
                list << r;
        return list;
    }

private:
    QProcess m_process;
    QString m_log;
    int m_port = 0;
};

// Only the loopback address can be reached.
inline void AllowLoopbackOnly()
{
    TWebRequest::SetHostResolver([](const QByteArray& host, QByteArray& address) {
        if (host == "127.0.0.1" || host == "localhost") {
            address = "127.0.0.1";
            return true;
        }
        return false;
    });
}

// Every service of the settings on the fixture server, with a short spacing
// unless the test is about spacing.
inline TOnlineSettings ServerSettings(const FixtureServer& server, int delayMs = 20)
{
    TOnlineSettings s;
    s.MusicBrainzURL = server.Root();
    s.MusicBrainzDelay = delayMs;
    s.CoverArtArchiveURL = server.Root() + QStringLiteral("release/");
    s.DiscogsURL = server.Root();
    s.DiscogsWebURL = QStringLiteral("https://www.discogs.test/");
    s.OfficialAlbumsOnly = true;
    s.CacheEmptyResults = true;
    return s;
}

// A fresh general cache (on or off) in a folder of its own.
inline QString UseFreshCache(bool on)
{
    FreeHTTPCaches();
    THTTPCacheConfig config;
    config.cacheFolder = mmktest::FreshDir(QStringLiteral("httpcache")) + QLatin1Char('/');
    config.useCache = on;
    ConfigureHTTPCaches(config);
    GeneralHTTPCache()->WaitForScan(5000);
    return config.cacheFolder;
}

// The common frame of tests against the fixture server.
class ServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AllowLoopbackOnly();
        TRequestSpacing::MusicBrainz().Reset();
        TRequestSpacing::Discogs().Reset();
        TMusicBrainz::ResetPromptChoices();
        m_cacheFolder = UseFreshCache(true);
    }
    void TearDown() override
    {
        FreeHTTPCaches();
        TWebRequest::SetHostResolver(nullptr);
    }
    // A client on the fixture server whose retries are quick.
    template <class Client = TMusicBrainz>
    std::unique_ptr<Client> MakeClient(int delayMs = 20)
    {
        auto c = std::make_unique<Client>(ServerSettings(m_server, delayMs));
        c->RetryStepMs = 50;
        c->FailurePushMs = 10;
        return c;
    }
    FixtureServer m_server;
    QString m_cacheFolder;
};

} // namespace onlinetest
