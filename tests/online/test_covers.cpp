// The cover search against a local server: the sources asked and their
// order, what a download must be to become a picture, the seen addresses,
// the album selection of a run, and the import as preview rows.
#include "core/HTTPCache.h"
#include "CoverTestSupport.h"

#include "database/DBRegistry.h"
#include "online/CoverServices.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

using namespace covertest;

namespace {

// Every test here gets its own library, cache and local server. Most fill in the server's answers,
// build the options with Only(), let Run() carry the search to its end and then check the stored
// files and the server's hits.
class CoverSearch : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateCoverLibrary();
        FenceAndFreshCache();
        // The pacing belongs to the class and not to one thread, so it is reset before a test
        // starts threads of its own.
        TGetAlbumCoverThread::ResetPacing();
        PointLastFMAt(server);
        jpeg = NoisePicture("JPG", 120, 120);
        png = NoisePicture("PNG", 80, 80);
        // A download of 8000 bytes is dropped and one of 8001 is kept, as the size cases below
        // show. A noise picture under that limit would be dropped for its size, and tests about
        // something else would fail.
        ASSERT_GT(jpeg.size(), 8000);
        ASSERT_GT(png.size(), 8000);
    }
    void TearDown() override
    {
        // Self-freeing threads end on the main thread.
        PumpUntil([] { return RunningThreadCount() == 0; });
        // The caches and the connection go only after the wait for the threads, which may still be
        // using them.
        FreeHTTPCaches();
        TWebRequest::SetHostResolver(nullptr);
        FreeGlobalConnection();
    }
    // One run over the albums; the stored files per album id.
    QHash<int, QStringList> Run(TAlbumCoverRun& run)
    {
        // The callback below holds a reference to this local, so the caller's run must not report
        // an album after this method has returned. Waiting for Finished() keeps to that.
        QHash<int, QStringList> stored;
        run.ConfigureThread = [this](TGetAlbumCoverThread& t) {
            PointAt(t, server);
            asked.clear();
        };
        // Albums that end without a picture are reported too, with an empty list. value(id) is
        // also empty for an album never reported, so a test that needs the difference looks at
        // stored.size().
        run.OnAlbumDone = [&stored](const TAlbumSearchListItem& a, const QStringList& files) {
            stored.insert(a.AlbumId, files);
        };
        // The options must be complete by now, since the selection is made from them.
        run.SelectAlbums();
        // EXPECT and not ASSERT, because ASSERT returns without a value and this method has one to
        // return.
        EXPECT_TRUE(run.Start());
        EXPECT_TRUE(PumpUntil([&run] { return run.Finished(); }));
        return stored;
    }
    // The three catalogue sources are on; tests switch off what they don't need. Without the
    // subset, albums that already have a picture are searched as well, and without resizing the
    // picture is not scaled. The target folder is made anew on each call.
    TCoverRunOptions Only(std::initializer_list<int> albums, int count)
    {
        TCoverRunOptions o;
        o.UseLastFM = o.UseDiscogs = o.UseCoverArtArchive = true;
        o.UseAmazon = o.UseGoogle = false;
        o.AlbumIds = albums;
        o.ImageCount = count;
        o.Subset = false;
        o.Resize = false;
        o.TargetFolder = mmktest::FreshDir(QStringLiteral("cover-target"));
        return o;
    }
    CoverServer server;
    QByteArray jpeg, png;
    QStringList asked;
};

} // namespace

// Last.fm and Discogs are switched on here, yet the archive's one picture already meets the count
// of one, so neither gets a request.
TEST_F(CoverSearch, AnAlbumWithAnMbidAndCountOneTakesOnlyTheArchivePicture)
{
    server.Set("/release/mb-20", 200, CaaAnswer(server.Root() + QStringLiteral("img/front.jpg")), "application/json");
    server.Set("/img/front.jpg", 200, jpeg, "image/jpeg");
    TAlbumCoverRun run;
    run.Options = Only({20}, 1);
    const auto stored = Run(run);
    ASSERT_EQ(stored.value(20).size(), 1);
    EXPECT_EQ(server.Hits("/img/front.jpg"), 1);
    EXPECT_TRUE(server.RequestsUnder("/lastfm/").isEmpty());
    EXPECT_TRUE(server.RequestsUnder("/discogs/").isEmpty());
    EXPECT_EQ(run.ImportedCount(), 1);
}

TEST_F(CoverSearch, OnlyDownloadsWhoseBytesAreAPictureBecomePictures)
{
    // Each album's archive entry names one address; Last.fm and Discogs are off.
    struct Case {
        const char* path;
        int status;
        QByteArray body;
        QByteArray type;
        const char* storedExtension; // nullptr: nothing stored
    };
    // 12 + 9000 + 14 = 9026 bytes, above the lower size limit, so only the content can be the
    // reason to drop it.
    const QByteArray html = "<html><body>" + QByteArray(9000, 'a') + "</body></html>";
    // Two of the eight are stored. 8000 against 8001 bytes marks the lower limit, and the 50 MiB
    // picture is too large. The body with status 500 is a picture of sufficient size, so the
    // status alone rules it out. The PNG sent as application/octet-stream from an address without
    // extension still becomes ".png": the bytes decide, not the type or the address.
    const Case cases[] = {
        {"/img/exact.jpg", 200, JpegOfSize(8000), "image/jpeg", nullptr},
        {"/img/page.jpg", 200, html, "image/jpeg", nullptr},
        {"/img/noextension", 200, png, "application/octet-stream", ".png"},
        {"/img/above.jpg", 200, JpegOfSize(8001), "image/jpeg", ".jpg"},
        {"/img/missing.jpg", 404, "gone", "text/plain", nullptr},
        {"/img/broken.jpg", 500, JpegOfSize(9000), "image/jpeg", nullptr},
        {"/img/garbage.gif", 200, QByteArray(20000, '\x07'), "image/gif", nullptr},
        {"/img/huge.jpg", 200, JpegOfSize(50 * 1024 * 1024), "image/jpeg", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        TGetAlbumCoverThread::ResetPacing();
        // Every case answers the same release address with a picture of its own.
        if (THTTPCache* cache = GeneralHTTPCache())
            cache->Clear();
        // Root() ends with a slash and the path begins with one, so mid(1) drops the second:
        // "/img/page.jpg" is appended as "img/page.jpg".
        server.Set("/release/mb-20", 200, CaaAnswer(server.Root() + QString::fromLatin1(c.path).mid(1)), "application/json");
        server.Set(c.path, c.status, c.body, c.type);
        TAlbumCoverRun run;
        run.Options = Only({20}, 1);
        run.Options.UseLastFM = run.Options.UseDiscogs = false;
        const auto stored = Run(run);
        if (!c.storedExtension) {
            EXPECT_TRUE(stored.value(20).isEmpty()) << stored.value(20).join(QLatin1Char(' ')).toStdString();
            continue;
        }
        ASSERT_EQ(stored.value(20).size(), 1);
        // suffix() gives "png" without the dot, so the dot is put in front to match the table.
        EXPECT_EQ(QLatin1Char('.') + QFileInfo(stored.value(20).first()).suffix(), QLatin1String(c.storedExtension));
        // The next case starts without this picture: neither its row nor its file.
        researchtest::Exec(QStringLiteral("delete from metadata"));
        for (const QString& f : stored.value(20))
            QFile::remove(f);
    }
    // The function sees only the data, and the opening bytes are enough: a GIF signature with 100
    // zero bytes behind it counts as ".gif". It has no lower size limit itself, as these 106 bytes
    // show. An empty result means no known picture.
    EXPECT_EQ(PictureExtensionOfData(JpegOfSize(9000)), QStringLiteral(".jpg"));
    EXPECT_EQ(PictureExtensionOfData(png), QStringLiteral(".png"));
    EXPECT_EQ(PictureExtensionOfData(QByteArray("GIF89a") + QByteArray(100, 0)), QStringLiteral(".gif"));
    EXPECT_EQ(PictureExtensionOfData(QByteArray("BM") + QByteArray(100, 0)), QStringLiteral(".bmp"));
    EXPECT_TRUE(PictureExtensionOfData(QByteArray("<html>")).isEmpty());
}

// A source that answers something unreadable, or a page where a picture
// should be, counts as failed for the album, with the reason; a release the
// archive has no cover for (404) is no failure.
TEST_F(CoverSearch, BadAnswersAreFailuresOfTheSource)
{
    struct Case {
        const char* name;
        int status;
        QByteArray answer;  // the archive's answer for the release
        const char* reason; // a part of the failure; nullptr: none
    } cases[] = {
        {"unreadable", 200, "{\"images\": [ not json", "not readable JSON"},
        {"page for a picture", 200, CaaAnswer(server.Root() + QStringLiteral("img/page.jpg")), "img/page.jpg"},
        {"no cover", 404, "no cover art", nullptr},
    };
    // Declared as image/jpeg and long enough, so the failure must come from looking at the bytes.
    // The reason then names the picture's address, not the release's.
    server.Set("/img/page.jpg", 200, "<html><body>" + QByteArray(9000, 'a') + "</body></html>", "image/jpeg");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TGetAlbumCoverThread::ResetPacing();
        if (THTTPCache* cache = GeneralHTTPCache())
            cache->Clear();
        server.Set("/release/mb-20", c.status, c.answer, "application/json");
        TAlbumCoverRun run;
        run.Options = Only({20}, 1);
        run.Options.UseLastFM = run.Options.UseDiscogs = false;
        const auto stored = Run(run);
        EXPECT_TRUE(stored.value(20).isEmpty());
        if (!c.reason) {
            EXPECT_EQ(run.AlbumsWithFailures(), 0) << run.LastFailure().toStdString();
            continue;
        }
        // The archive is the only source in use, so its failure also leaves the album without any
        // answer, and both counters show 1.
        EXPECT_EQ(run.AlbumsWithFailures(), 1);
        EXPECT_EQ(run.AlbumsWithoutAnswer(), 1);
        EXPECT_TRUE(run.LastFailure().contains(QLatin1String(c.reason))) << run.LastFailure().toStdString();
    }
    // The catalogue client says what was wrong with the answer and keeps none of it.
    server.Set("/release/mb-20", 200, "{\"images\": [ not json", "application/json");
    TOnlineSettings settings;
    settings.CoverArtArchiveURL = server.Root() + QStringLiteral("release/");
    TMusicBrainz mb(settings);
    mb.Delay = 0;
    QString url;
    EXPECT_FALSE(mb.GetCoverURL(QStringLiteral("mb-20"), url));
    EXPECT_TRUE(mb.LastError.contains(QStringLiteral("not readable JSON"))) << mb.LastError.toStdString();
    // A cached unreadable answer could be served again to later requests for the same release. The
    // check also passes when there is no general cache.
    EXPECT_FALSE(GeneralHTTPCache() && GeneralHTTPCache()->Contains(mb.LastCacheKey));
}

TEST_F(CoverSearch, TheSameAddressFromTwoSourcesIsFetchedOnce)
{
    const QString address = server.Root() + QStringLiteral("img/shared.jpg");
    server.Set("/release/mb-20", 200, CaaAnswer(address), "application/json");
    // Last.fm names the shared address first, but in capitals: "/img/shared.jpg" becomes
    // "/IMG/SHARED.JPG", with only the scheme put back to lower case. The comparison with
    // addresses already seen must therefore ignore case.
    server.Set("/lastfm/", 200,
               QStringLiteral("{\"album\":{\"name\":\"Night Lights\",\"artist\":\"Lanterns\",\"image\":[{\"size\":\"mega\",\"#text\":\"%1\"},"
                              "{\"size\":\"large\",\"#text\":\"%2\"}]}}")
                   .arg(address.toUpper().replace(QStringLiteral("HTTP://"), QStringLiteral("http://")), server.Root() + QStringLiteral("img/other.png"))
                   .toUtf8(),
               "application/json");
    server.Set("/img/shared.jpg", 200, jpeg, "image/jpeg");
    server.Set("/img/other.png", 200, png, "image/png");
    TAlbumCoverRun run;
    // With a count of two the archive fills one place. The repeated address must not use up the
    // other, or other.png would not be fetched.
    run.Options = Only({20}, 2);
    run.Options.UseDiscogs = false;
    const auto stored = Run(run);
    // The archive's picture, then Last.fm's first new address.
    EXPECT_EQ(stored.value(20).size(), 2);
    EXPECT_EQ(server.Hits("/img/shared.jpg"), 1);
    EXPECT_EQ(server.Hits("/img/other.png"), 1);
}

TEST_F(CoverSearch, TheSubsetSkipsAlbumsWithAPictureAndTheRestrictionNamesTheAlbums)
{
    // Only album 21 counts as having a picture. The row of 22 is marked deleted, and the file of
    // 23 is a text file, so the subset must still offer both.
    researchtest::Exec(QStringLiteral("insert into metadata (DataID, DataType, albumid, artistid, filename, sourcefilename, deleted) "
                                      "values (1, 2, 21, 2, '/m/a.png', '/m/a.png', 0), (2, 2, 22, 1, '/m/b.jpg', '/m/b.jpg', 1), "
                                      "(3, 2, 23, 2, '/m/notes.txt', '/m/notes.txt', 0)"));
    struct Case {
        bool subset;
        QList<int> ids;
        QList<int> expected; // in artist, album order
    };
    // Without ids the subset turns 23, 21, 20, 22 into 23, 20, 22. The order is not by id: 21 by
    // Harbour comes before 20 by Lanterns.
    const Case cases[] = {
        {false, {}, {23, 21, 20, 22}},
        {true, {}, {23, 20, 22}},
        {true, {22}, {22}},
        {false, {21, 20}, {21, 20}},
    };
    for (const Case& c : cases) {
        TAlbumCoverRun run;
        run.Options.Subset = c.subset;
        run.Options.AlbumIds = c.ids;
        // Selecting is enough to fill Albums(); the run is not started and no service is asked.
        run.SelectAlbums();
        QList<int> got;
        for (const TAlbumSearchListItem& a : run.Albums())
            got << a.AlbumId;
        EXPECT_EQ(got, c.expected) << c.subset;
    }
    // Whether a row is a picture is decided in the SQL by the extension of its file name.
    EXPECT_TRUE(AlbumCoverSelectSQL(true, {}).contains(QStringLiteral("(filename like '%.png')")));
}

TEST_F(CoverSearch, TheWebSearchStopsForTheRunWhenRefusedAndIsOffByDefault)
{
    EXPECT_FALSE(TCoverRunOptions().UseGoogle);
    EXPECT_TRUE(TCoverServiceSettings().ImageSearchURL.startsWith(QLatin1String("https://")));
    EXPECT_TRUE(TCoverServiceSettings().AmazonURL.startsWith(QLatin1String("https://")));
    server.Set("/images", 429, "slow down", "text/plain");
    TAlbumCoverRun run;
    run.Options = Only({20, 21, 22}, 1);
    run.Options.UseLastFM = run.Options.UseDiscogs = run.Options.UseCoverArtArchive = false;
    run.Options.UseGoogle = true;
    const auto stored = Run(run);
    // The refusal for the first album holds for the run: the other two are still reported as done,
    // but the server sees a single request, without a retry.
    EXPECT_EQ(stored.size(), 3);
    EXPECT_EQ(server.Hits("/images"), 1);
}

TEST_F(CoverSearch, TheWebSearchTakesThePicturesItsPageNames)
{
    // An advertising address of the page is never fetched.
    const QString page =
        QStringLiteral("<html><img src=\"%1pagead/ad.jpg\"><img SRC=\"%1img/w1.jpg\"><img src=\"javascript:x\"><img src=\"%1img/w2.png\"></html>")
            .arg(server.Root());
    server.Set("/images", 200, page.toUtf8(), "text/html");
    // The advertisement is served as a proper picture, so if it were tried it would be stored. It
    // is its address that keeps it out.
    server.Set("/pagead/ad.jpg", 200, jpeg, "image/jpeg");
    server.Set("/img/w1.jpg", 200, jpeg, "image/jpeg");
    server.Set("/img/w2.png", 200, png, "image/png");
    TAlbumCoverRun run;
    // Two places for two usable pictures. The advertisement stands first on the page and would
    // take one of them, w1 is found although its attribute is written SRC, and the javascript:
    // address is passed over.
    run.Options = Only({21}, 2);
    run.Options.UseLastFM = run.Options.UseDiscogs = run.Options.UseCoverArtArchive = false;
    run.Options.UseGoogle = true;
    run.Options.TuneWords = QStringLiteral("CD Cover");
    const auto stored = Run(run);
    EXPECT_EQ(stored.value(21).size(), 2);
    EXPECT_TRUE(server.RequestsUnder("/pagead").isEmpty());
    const QList<webtest::HttpRequest> searches = server.RequestsUnder("/images");
    ASSERT_EQ(searches.size(), 1);
    // The part after the question mark; value(1) gives an empty array if there is none, where an
    // index would be out of range.
    const QUrlQuery q(QString::fromLatin1(searches[0].target.split('?').value(1)));
    // QUrlQuery leaves a plus sign as it is, so it is turned into a space here. The search words
    // are the artist, the album and then the tune words.
    EXPECT_EQ(q.queryItemValue(QStringLiteral("as_q"), QUrl::FullyDecoded).replace(QLatin1Char('+'), QLatin1Char(' ')),
              QStringLiteral("Harbour Tides CD Cover"));
}

TEST_F(CoverSearch, ImportedPicturesArePreviewRowsThatRollbackRemoves)
{
    TDBRegistry::WriteString(QStringLiteral("Settings"), QStringLiteral("TargetDir"), mmktest::FreshDir(QStringLiteral("cover-library")));
    // The program started below is a process of its own: it sees the setting only once it is
    // committed, and this process gives up its connection first.
    GlobalConnection->CommitTrans();
    FreeGlobalConnection();
    server.Set("/release/mb-20", 200, CaaAnswer(server.Root() + QStringLiteral("img/big.png")), "application/json");
    server.Set("/img/big.png", 200, NoisePicture("PNG", 600, 400), "image/png");
    RegistryWriteString(QStringLiteral("Settings"), QStringLiteral("CoverArtArchiveURL"), server.Root() + QStringLiteral("release/"));
    // The started program inherits the environment, so this must be set before the first call.
    qputenv("MMK_LOOPBACK_ONLY", "1");
    const auto r = mmktest::Mmkcli({"covers", "--albums", "20,21", "--sources", "caa", "--count", "1", "--resize", "100x3000",
                                    "--quality", "20", "--spacing", "0"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QString file;
    // The line is album id, artist, title, number of pictures and file. section() from field 4
    // takes everything to the end of the line, so a file name containing the separator stays
    // whole.
    for (const QString& l : lines)
        if (l.startsWith(QLatin1String("20|Lanterns|Night Lights|1|")))
            file = l.section(QLatin1Char('|'), 4);
    ASSERT_FALSE(file.isEmpty()) << r.out.toStdString();
    // An album without a picture gets its line too, with 0 as the number and no file.
    EXPECT_TRUE(lines.contains(QStringLiteral("21|Harbour|Tides|0|")));
    EXPECT_TRUE(lines.contains(QStringLiteral("imported=1")));
    // Shrunk to 100 pixels wide and stored as a JPEG under a ".jpg" name.
    EXPECT_TRUE(file.endsWith(QLatin1String(".jpg"))) << file.toStdString();
    QImageReader reader(file);
    EXPECT_EQ(reader.format(), QByteArray("jpeg"));
    // 600x400 fitted into 100x3000: the width is the tighter bound, 100/600, and 400/6 = 66.7
    // rounds to 67. The aspect ratio is kept.
    EXPECT_EQ(reader.size(), QSize(100, 67));
    // The output must be exactly one row, so album 21 has left none.
    const auto sql = mmktest::Mmkcli({"sql", "select preview, deleted, datatype, albumid from metadata"});
    EXPECT_EQ(sql.out.trimmed(), QStringLiteral("1|0|2|20")) << sql.err.toStdString();
    ASSERT_EQ(mmktest::Mmkcli({"rollback"}).exitCode, 0);
    EXPECT_TRUE(mmktest::Mmkcli({"sql", "select count(*) from metadata"}).out.trimmed() == QStringLiteral("0"));
    // Bad input on the command line says what is wrong.
    const auto bad = mmktest::Mmkcli({"covers", "--sources", "caa,elsewhere"});
    EXPECT_NE(bad.exitCode, 0);
    EXPECT_TRUE(bad.err.contains(QStringLiteral("unknown source elsewhere")));
    qunsetenv("MMK_LOOPBACK_ONLY");
    // The connection was given up above for the program's runs; the test puts it back.
    ASSERT_TRUE(OpenConnection());
}

TEST_F(CoverSearch, EveryThreadWorksInAFolderOfItsOwn)
{
    // Neither thread is started: the folder exists from construction on. Both get the same
    // arguments, so the difference between the folders cannot come from those.
    TGetAlbumCoverThread a(QString(), 0), b(QString(), 0);
    EXPECT_NE(a.CoverFolder(), b.CoverFolder());
    EXPECT_TRUE(QFileInfo(a.CoverFolder()).isDir());
    EXPECT_TRUE(QFileInfo(b.CoverFolder()).isDir());
    // Nothing has been downloaded yet, so index 0 gives an empty name.
    EXPECT_TRUE(a.GetImageFileName(0).isEmpty());
}
