// The cover search over 200 albums against a local server that answers at
// once (each album: the archive's answer, then one picture of about 40 KB),
// with no spacing between requests, beside curl fetching the same 400
// addresses one after the other in one process (the floor: transfer only,
// no parsing, no database). Prints albums per second of both.
#include "../tests/core/test_web_server.h"
#include "core/HTTPCache.h"
#include "core/WebRequest.h"
#include "database/Connection.h"
#include "database/NameForms.h"
#include "database/OpenDatabase.h"
#include "database/Query.h"
#include "online/AlbumCoverRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kAlbums = 200;

// Returns exactly 40,000 bytes: four lead bytes, then pseudo-random filler from a fixed seed, the
// same in each run. The explicit length 4 fixes how many bytes are taken from the literal.
QByteArray Picture()
{
    QByteArray d("\xFF\xD8\xFF\xE0", 4);
    QRandomGenerator rng(7);
    while (d.size() < 40000)
        d.append(char(rng.generate() & 0xFF));
    return d;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/mmkbench-covers-XXXXXX"));
    const QString home = dir.path();
    // The home and XDG folders must point into the temporary folder before OpenConnection runs, so
    // that the library is created there and not in the user's own data folder.
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home + QStringLiteral("/.local/share")).toUtf8());
    TWebRequest::SetHostResolver([](const QByteArray& host, QByteArray& address) {
        address = "127.0.0.1";
        return host == "127.0.0.1";
    });
    THTTPCacheConfig config;
    config.cacheFolder = home + QStringLiteral("/cache/");
    // With the cache off, requests go to the server and no answer is taken from an earlier one.
    config.useCache = false;
    ConfigureHTTPCaches(config);

    const QByteArray picture = Picture();
    // The handler captures this variable by reference because the port is known only once the
    // server exists. It is filled in below, before the first request is sent.
    int port = 0;
    webtest::TestHttpServer server([&](const webtest::HttpRequest& r, int fd) {
        const QByteArray path = r.target.split('?').value(0);
        if (path.startsWith("/release/")) {
            // "/release/" has nine characters, so mid(9) leaves the album's key: "/release/mb-7"
            // is answered with an image address ending in "/img/mb-7.jpg". A request for that
            // address takes the other branch and gets the picture.
            const QByteArray body = "{\"images\":[{\"front\":true,\"image\":\"http://127.0.0.1:" + QByteArray::number(port) + "/img/" +
                                    path.mid(9) + ".jpg\"}]}";
            webtest::SendAll(fd, webtest::Response(200, body, "Content-Type: application/json\r\n"));
        } else {
            webtest::SendAll(fd, webtest::Response(200, picture, "Content-Type: image/jpeg\r\n"));
        }
    });
    port = server.port();

    if (!OpenConnection()) {
        std::fprintf(stderr, "cannot open the library\n");
        return 1;
    }
    {
        auto q = CreateQuery(2);
        // The one artist that all album rows refer to through artistid 1.
        q->SQL = QStringLiteral("insert into artist (artistid, ArtistName, ArtistNameCI, main, deleted, preview) values (1, 'Bench', 'BENCH', 1, 0, 0)");
        q->ExecSQL();
        for (int i = 1; i <= kAlbums; ++i) {
            auto a = CreateQuery(2);
            a->SQL = QStringLiteral("insert into album (albumid, artistid, folderid, AlbumName, AlbumNameCI, mbid, main, deleted, preview) "
                                    "values (?, 1, 1, ?, ?, ?, 1, 0, 0)");
            const QString name = QStringLiteral("Album %1").arg(i, 3, 10, QLatin1Char('0'));
            // Album 7 is stored as "Album 007" with mbid "mb-7". The same "mb-" keys are used for
            // the curl addresses below, so both sides ask for the same albums.
            a->Params = {i, name, GetNameCI(name), QStringLiteral("mb-%1").arg(i)};
            a->ExecSQL();
        }
        // The rows are committed before the run selects its albums.
        GlobalConnection->CommitTrans();
    }

    TAlbumCoverRun run;
    // The archive is the only source left on, and one picture per album is asked for, which makes
    // two requests per album.
    run.Options.UseLastFM = run.Options.UseDiscogs = run.Options.UseAmazon = run.Options.UseGoogle = false;
    run.Options.UseCoverArtArchive = true;
    run.Options.ImageCount = 1;
    run.Options.Subset = false;
    run.Options.Resize = false;
    run.Options.TargetFolder = home + QStringLiteral("/library");
    // Sends the archive requests to the local server and sets all pauses to 0, so the time
    // measured is work and not waiting. The port is captured by value, which is right only because
    // it was assigned above.
    run.ConfigureThread = [port](TGetAlbumCoverThread& t) {
        t.Online.CoverArtArchiveURL = QStringLiteral("http://127.0.0.1:%1/release/").arg(port);
        t.Online.MusicBrainzDelay = 0;
        t.AmazonGapMs = t.SearchGapMs = t.DownloadGapMs = 0;
    };
    // Albums are selected before the clock starts; the time covers Start and RunToEnd only.
    run.SelectAlbums();
    QElapsedTimer clock;
    clock.start();
    run.Start();
    run.RunToEnd();
    const double runSeconds = clock.elapsed() / 1000.0;

    // One curl process gets all 400 addresses. Each needs its own -o, since curl applies one to a
    // single address and would write the remaining bodies to standard output; -s silences the
    // progress display.
    QStringList args{QStringLiteral("-s")};
    for (int i = 1; i <= kAlbums; ++i)
        for (const QString& u : {QStringLiteral("http://127.0.0.1:%1/release/mb-%2").arg(port).arg(i),
                                 QStringLiteral("http://127.0.0.1:%1/img/mb-%2.jpg").arg(port).arg(i)})
            args << QStringLiteral("-o") << QStringLiteral("/dev/null") << u;
    // Restarted before the process is launched, so curl's start-up counts towards its time. The
    // wait ends after 600,000 ms at the latest.
    clock.restart();
    QProcess curl;
    curl.start(QStringLiteral("curl"), args);
    curl.waitForFinished(600000);
    const double curlSeconds = clock.elapsed() / 1000.0;

    // Both rates divide by the number of albums, not requests: 200 albums in 4 s give 50 albums/s,
    // although 400 addresses were fetched.
    std::printf("cover wizard run, %d albums (archive answer + one 40 KB picture each, spacing 0): %.2f s, %.1f albums/s, %d imported\n",
                kAlbums, runSeconds, kAlbums / runSeconds, run.ImportedCount());
    std::printf("curl, the same %d addresses in sequence (floor): %.2f s, %.1f albums/s (exit %d)\n", 2 * kAlbums, curlSeconds,
                kAlbums / curlSeconds, curl.exitCode());
    // The library is closed while its folder still exists; the temporary folder is removed when
    // dir goes out of scope at the end of main.
    FreeGlobalConnection();
    FreeHTTPCaches();
    return 0;
}
