// The batch id runs against a local stand-in of MusicBrainz that answers at
// once, with the request spacing set to 0 and no answer cache:
//   an artist run over 2,000 library artists (one search each),
//   an album run over 500 identified artists with one album of three titles
//   each (the artist's releases, and the track look-up of the release whose
//   track count matches);
// beside curl fetching the same answers one after the other (the floor of
// the requests themselves). Reports the run's own cost per item.
//   bench_album_jobs [--artists N] [--albums N]
#include "BenchFiles.h"

#include "core/HTTPCache.h"
#include "core/MkThread.h"
#include "core/WebRequest.h"
#include "database/Connection.h"
#include "database/NameForms.h"
#include "database/OpenDatabase.h"
#include "database/Query.h"
#include "online/MusicBrainzCheck.h"
#include "online/RequestSpacing.h"

#include "../tests/core/test_web_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QUrl>
#include <QUrlQuery>

#include <cstdio>
#include <memory>

namespace {

// Wraps a fragment in the metadata root. The ext prefix has to be declared here because Serve's
// answers use ext:score; inner is pasted in as it is, so text in it must already be escaped.
QByteArray Meta(const QByteArray& inner)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><metadata xmlns=\"http://musicbrainz.org/ns/mmd-2.0#\" "
           "xmlns:ext=\"http://musicbrainz.org/ns/ext#-2.0\">" + inner + "</metadata>";
}

// Answers every artist search with the artist of that name, every
// release-of-artist query with that artist's album, every look-up with its
// three tracks.
void Serve(const webtest::HttpRequest& r, int fd)
{
    // The target is split at its first question mark: the part before it selects the answer, the
    // rest is parsed as the query string.
    const QString target = QString::fromUtf8(r.target);
    const QString path = target.section(QLatin1Char('?'), 0, 0);
    const QUrlQuery q(target.section(QLatin1Char('?'), 1));
    const QString query = q.queryItemValue(QStringLiteral("query"), QUrl::FullyDecoded);
    QByteArray body;
    if (path == QLatin1String("/ws/2/artist")) {
        // Skips a seven-character prefix of the query, then escapes the name so that an ampersand
        // or quote in it can't break the XML. The id is a hash of the name, so one name gets the
        // same id throughout a run.
        const QByteArray name = query.mid(7).toHtmlEscaped().toUtf8();
        body = Meta("<artist-list count=\"1\" offset=\"0\"><artist id=\"id-" + QByteArray::number(qHash(name)) +
                    "\" type=\"Group\" ext:score=\"100\"><name>" + name + "</name></artist></artist-list>");
    } else if (path == QLatin1String("/ws/2/release")) {
        // Takes what follows the last hyphen: a query ending in arid-2001 gives 2001 and so the
        // title "Record 2001", the name main stores for that artist's album. Without a hyphen the
        // whole query is used.
        const QByteArray n = query.mid(query.lastIndexOf(QLatin1Char('-')) + 1).toUtf8();
        // The track count of 3 has to agree with the trackcount main stores for these albums.
        body = Meta("<release-list count=\"1\" offset=\"0\"><release id=\"rel-" + n + "\" ext:score=\"100\"><title>Record " + n +
                    "</title><status>Official</status><release-group><primary-type>Album</primary-type></release-group><date>1999</date>"
                    "<country>GB</country><medium-list count=\"1\"><track-count>3</track-count><medium><format>CD</format>"
                    "<track-list count=\"3\"/></medium></medium-list></release></release-list>");
    } else {
        // Any other path ends up here and gets the same three tracks, whatever id was asked for.
        // Their titles and their length of 180000 ms repeat the title rows main inserts.
        QByteArray tracks;
        for (int i = 1; i <= 3; ++i)
            tracks += "<track id=\"t" + QByteArray::number(i) + "\"><position>" + QByteArray::number(i) + "</position><number>" +
                      QByteArray::number(i) + "</number><title>Song " + QByteArray::number(i) + "</title><length>180000</length></track>";
        body = Meta("<release id=\"x\"><title>Record</title><medium-list count=\"1\"><medium><position>1</position><track-list count=\"3\">" +
                    tracks + "</track-list></medium></medium-list></release>");
    }
    webtest::SendAll(fd, webtest::Response(200, body, "Content-Type: application/xml\r\n"));
}

// Runs one statement with its values bound in the order of the question marks. It doesn't commit;
// main does that once after each batch of rows.
void Exec(const QString& sql, const QVariantList& params)
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = sql;
    q->Params = params;
    q->ExecSQL();
}

// Runs one batch job against the server at root and returns its wall time in milliseconds, pumping
// this thread until the job is over.
double Run(bool albums, const QString& root)
{
    // Declared before check, so the flag the callback refers to outlives the object holding the
    // callback.
    bool done = false;
    TMBCheck check(false, false, {}, [&done](TMBCheck*) { done = true; }, 0, QString());
    // Set before the job starts, so that its clients talk to the local server without a pause
    // between requests. The address is captured by value, so the factory holds its own copy.
    check.MakeClient = [root]() -> std::unique_ptr<TMusicBrainz> {
        TOnlineSettings s;
        s.MusicBrainzURL = root;
        s.MusicBrainzDelay = 0;
        return std::make_unique<TMusicBrainz>(s);
    };
    QElapsedTimer t;
    t.start();
    if (albums)
        check.StartAlbums();
    else
        check.StartArtists();
    // Both conditions must be met: the callback has fired and the job no longer counts as running.
    // Until then each turn serves synchronized calls and then Qt events.
    while (!done || check.Running()) {
        TMkThread::WaitForSynchronize(5);
        QCoreApplication::processEvents();
    }
    const double ms = t.elapsed();
    std::printf("  %s run: %d items, %d written, %.0f ms\n", albums ? "album" : "artist", check.Total(), check.RowsWritten(), ms);
    return ms;
}

// curl over the same addresses, one after the other.
double Floor(const QList<webtest::HttpRequest>& requests, int port, const QString& dir)
{
    // All addresses go into one curl config file, so a single process fetches them and its
    // start-up is paid once. Each url gets its own output line, since curl pairs the two.
    QFile config(dir + QStringLiteral("/curl.cfg"));
    config.open(QIODevice::WriteOnly);
    for (const auto& r : requests)
        config.write("url = \"http://127.0.0.1:" + QByteArray::number(port) + r.target + "\"\noutput = \"/dev/null\"\n");
    // Closing flushes the buffered text; curl could otherwise read a file that lacks its last
    // entries.
    config.close();
    QElapsedTimer t;
    t.start();
    // Waits up to 600 s instead of RunTool's default of 60 s, as the list can hold thousands of
    // requests.
    bench::RunTool(QStringLiteral("curl"), {QStringLiteral("-s"), QStringLiteral("-K"), config.fileName()}, 600000);
    return t.elapsed();
}

} // namespace

// Measures two passes over one library, first artists, then albums. Each pass has its own server,
// and curl replays the requests that server recorded.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int artists = 2000, albums = 500;
    const QStringList args = app.arguments();
    // An option consumes the argument after it. If that is missing or not a number, the count
    // becomes 0, which the divisions below guard against with max(1, ...).
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--artists"))
            artists = args.value(++i).toInt();
        else if (args[i] == QLatin1String("--albums"))
            albums = args.value(++i).toInt();
    }
    // Must come before OpenConnection, because it points HOME and the XDG folders at the temporary
    // folder where the library is to be created.
    std::unique_ptr<QTemporaryDir> home(bench::MakeHome(QStringLiteral("mmkbench-albumjobs-XXXXXX")));
    TWebRequest::SetHostResolver([](const QByteArray& host, QByteArray& address) {
        address = "127.0.0.1";
        return host == "127.0.0.1";
    });
    // With the cache off, repeated questions reach the server too, so its record holds the full
    // list for curl to replay.
    THTTPCacheConfig cache;
    cache.cacheFolder = home->path() + QStringLiteral("/cache/");
    cache.useCache = false;
    ConfigureHTTPCaches(cache);
    if (!OpenConnection()) {
        std::fprintf(stderr, "bench_album_jobs: no library\n");
        return 1;
    }
    for (int i = 1; i <= artists; ++i) {
        const QString name = QStringLiteral("Artist %1").arg(i);
        Exec(QStringLiteral("insert into artist (artistid, ArtistName, ArtistNameCI, ArtistNameKey) values (?, ?, ?, ?)"),
             {i, name, GetNameCI(name), GetNameKey(name, 1)});
        Exec(QStringLiteral("insert into album (albumid, artistid, folderid, AlbumName, AlbumNameCI, trackcount) values (?, ?, 1, 'A', 'A', 1)"), {i, i});
    }
    // Committed before Run starts its timer, so writing the test rows isn't part of the result.
    GlobalConnection->CommitTrans();
    std::printf("bench_album_jobs: %d artists, %d albums, spacing 0, no cache\n", artists, albums);

    {
        webtest::TestHttpServer server(Serve);
        const QString root = QStringLiteral("http://127.0.0.1:%1/").arg(server.port());
        const double run = Run(false, root);
        // Copied before curl runs, because curl asks the same server and would add its own
        // requests to the record.
        const auto requests = server.requests();
        const double floor = Floor(requests, server.port(), home->path());
        // The difference is the job's own work. For example, a run of 5000 ms with a floor of 1000
        // ms over 2000 artists gives 2.00 ms each.
        std::printf("  artist run: %lld requests; curl alone %.0f ms; run's own cost %.2f ms per artist\n", (long long)requests.size(), floor,
                    (run - floor) / std::max(1, artists));
    }
    // The album run: the first `albums` artists identified, one album of three titles each.
    const int base = artists + 1;
    // Ids continue after the first batch: with the defaults they are 2001 to 2500, so they don't
    // collide with artists and albums 1 to 2000.
    for (int i = 0; i < albums; ++i) {
        const int a = base + i;
        const QString name = QStringLiteral("Band %1").arg(a);
        Exec(QStringLiteral("insert into artist (artistid, ArtistName, ArtistNameCI, mbid) values (?, ?, ?, ?)"),
             {a, name, GetNameCI(name), QStringLiteral("arid-%1").arg(a)});
        Exec(QStringLiteral("insert into album (albumid, artistid, folderid, AlbumName, AlbumNameCI, trackcount) values (?, ?, 1, ?, ?, 3)"),
             {a, a, QStringLiteral("Record %1").arg(a), QStringLiteral("RECORD %1").arg(a)});
        // Title ids are a * 10 + t, so artist 2001 gets 20011 to 20013 and the next starts at
        // 20021. The duration is a fraction of a day: 180 s divided by 86400.
        for (int t = 1; t <= 3; ++t)
            Exec(QStringLiteral("insert into title (trackid, artistid, albumid, tracknumber, TrackName, TrackNameCI, duration) values (?, ?, ?, ?, ?, ?, ?)"),
                 {a * 10 + t, a, a, t, QStringLiteral("Song %1").arg(t), QStringLiteral("SONG %1").arg(t), 180.0 / 86400.0});
    }
    // Gives the albums of the first batch an mbid, which leaves the new ones as the albums without
    // one.
    Exec(QStringLiteral("update album set mbid = 'done' where albumid <= ?"), {artists});
    GlobalConnection->CommitTrans();
    {
        webtest::TestHttpServer server(Serve);
        const QString root = QStringLiteral("http://127.0.0.1:%1/").arg(server.port());
        const double run = Run(true, root);
        const auto requests = server.requests();
        const double floor = Floor(requests, server.port(), home->path());
        std::printf("  album run: %lld requests; curl alone %.0f ms; run's own cost %.2f ms per album\n", (long long)requests.size(), floor,
                    (run - floor) / std::max(1, albums));
    }
    // Closed explicitly while the home folder still exists; home removes it when main returns.
    CloseConnection();
    return 0;
}
