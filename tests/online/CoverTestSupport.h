#pragma once
// Support of the cover and shop tests: a local server that answers from a
// table of paths filled by the test (pictures made at test time), a library
// of known albums, and a cover thread set up to ask only that server.
//
// Artists: 1 Lanterns, 2 Harbour. Albums: 20 Night Lights (1, MBID
// "mb-20"), 21 Tides (2), 22 Quiet Rooms (1), 23 Dust (2).
#include "../core/test_web_server.h"
#include "ResearchTestSupport.h"

#include "core/HTTPCache.h"
#include "core/Registry.h"
#include "core/WebRequest.h"
#include "online/AlbumCoverRun.h"
#include "online/GetAlbumCoverThread.h"
#include "player/LastFM.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QRandomGenerator>
#include <QUrl>
#include <QUrlQuery>

#include <mutex>

namespace covertest {

struct Route {
    int Status = 200;
    QByteArray Body;
    QByteArray Type = "application/octet-stream";
};

// Answers each request by its path (the query is ignored); unknown paths get
// 404. Counts the requests per path.
class CoverServer {
public:
    CoverServer()
        : m_server([this](const webtest::HttpRequest& r, int fd) { Answer(r, fd); })
    {
    }
    QString Root() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_server.port()); }
    void Set(const QByteArray& path, const Route& route)
    {
        std::lock_guard<std::mutex> g(m_lock);
        m_routes.insert(path, route);
    }
    void Set(const QByteArray& path, int status, const QByteArray& body, const QByteArray& type = "application/octet-stream")
    {
        Set(path, Route{status, body, type});
    }
    int Hits(const QByteArray& path)
    {
        int n = 0;
        for (const webtest::HttpRequest& r : m_server.requests())
            n += r.target.split('?').value(0) == path ? 1 : 0;
        return n;
    }
    QList<webtest::HttpRequest> Requests() { return m_server.requests(); }
    // The requests whose path starts with prefix.
    QList<webtest::HttpRequest> RequestsUnder(const QByteArray& prefix)
    {
        QList<webtest::HttpRequest> list;
        for (const webtest::HttpRequest& r : m_server.requests())
            if (r.target.startsWith(prefix))
                list << r;
        return list;
    }

private:
    void Answer(const webtest::HttpRequest& r, int fd)
    {
        const QByteArray path = r.target.split('?').value(0);
        Route route{404, "no route for " + path, "text/plain"};
        {
            std::lock_guard<std::mutex> g(m_lock);
            const auto it = m_routes.constFind(path);
            if (it != m_routes.cend())
                route = it.value();
        }
        webtest::SendAll(fd, webtest::Response(route.Status, route.Body, "Content-Type: " + route.Type + "\r\n"));
    }
    std::mutex m_lock;
    QHash<QByteArray, Route> m_routes;
    webtest::TestHttpServer m_server;
};

// A picture of noise, so that it does not compress below the size it needs.
inline QByteArray NoisePicture(const char* format, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator rng(width * 7919 + height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, rng.generate() | 0xFF000000u);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 90);
    return data;
}

// A JPEG's first bytes, padded to exactly n bytes.
inline QByteArray JpegOfSize(int n)
{
    QByteArray d("\xFF\xD8\xFF\xE0", 4);
    d.append(QByteArray(n - d.size(), 'x'));
    return d;
}

inline QByteArray CaaAnswer(const QString& imageAddress)
{
    return QStringLiteral("{\"images\":[{\"front\":true,\"image\":\"%1\",\"thumbnails\":{}}]}").arg(imageAddress).toUtf8();
}

inline void CreateCoverLibrary()
{
    FreeGlobalConnection();
    QFile::remove(GetApplicationDataFolder() + QStringLiteral("Melomark.db3"));
    ASSERT_TRUE(OpenConnection());
    researchtest::AddArtist(1, QStringLiteral("Lanterns"));
    researchtest::AddArtist(2, QStringLiteral("Harbour"));
    researchtest::AddAlbum(20, 1, 1, QStringLiteral("Night Lights"), 0);
    researchtest::AddAlbum(21, 2, 1, QStringLiteral("Tides"), 0);
    researchtest::AddAlbum(22, 1, 1, QStringLiteral("Quiet Rooms"), 0);
    researchtest::AddAlbum(23, 2, 1, QStringLiteral("Dust"), 0);
    researchtest::Exec(QStringLiteral("update album set mbid = 'mb-20' where albumid = 20"));
    GlobalConnection->CommitTrans();
}

// Only the loopback address resolves; the answer cache is fresh.
inline void FenceAndFreshCache()
{
    TWebRequest::SetHostResolver([](const QByteArray& host, QByteArray& address) {
        if (host != "127.0.0.1")
            return false;
        address = host;
        return true;
    });
    FreeHTTPCaches();
    THTTPCacheConfig config;
    config.cacheFolder = mmktest::FreshDir(QStringLiteral("cover-cache")) + QLatin1Char('/');
    // The catalogue answers change from case to case; the shop's cache stays on.
    config.useCache = false;
    ConfigureHTTPCaches(config);
    GeneralHTTPCache()->WaitForScan(5000);
}

// Every service of a cover thread on the server, no pauses.
inline void PointAt(TGetAlbumCoverThread& t, const CoverServer& server)
{
    t.Online = TOnlineSettings();
    t.Online.MusicBrainzURL = server.Root();
    t.Online.MusicBrainzDelay = 0;
    t.Online.CoverArtArchiveURL = server.Root() + QStringLiteral("release/");
    t.Online.DiscogsURL = server.Root() + QStringLiteral("discogs/");
    t.Services.AmazonURL = server.Root() + QStringLiteral("%s/onca/xml");
    t.Services.ImageSearchURL = server.Root() + QStringLiteral("images");
    t.AmazonGapMs = t.SearchGapMs = t.DownloadGapMs = 0;
    t.RetryPauseMs = 0;
    t.TimeoutMs = 5000;
}

// Last.fm answers from the server (its configuration is a settings section).
inline void PointLastFMAt(const CoverServer& server)
{
    const QString S = QString::fromLatin1(kLastFMSection);
    RegistryWriteString(S, QStringLiteral("APIURL"), server.Root() + QStringLiteral("lastfm/"));
    RegistryWriteString(S, QStringLiteral("APIKey"), QStringLiteral("k"));
    RegistryWriteString(S, QStringLiteral("SharedSecret"), QStringLiteral("s"));
}

// Serves the thread's synchronised calls until done (or 60 s passed).
inline bool PumpUntil(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 60000)
            return false;
        TMkThread::WaitForSynchronize(10);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

} // namespace covertest
