// The main window's jobs while their service does not answer ("Beste Alben
// für Titel suchen...", the problem report's upload, the Last.fm entry of the
// external tools): the requests wait off the window's thread, so the
// window's events keep running (the next steps act on it while the job
// waits) and its Cancel button ends the wait.
#include "MainWindowSessionFixture.h"
#include "common/SilentServer.h"
#include "core/test_web_server.h"

#include <atomic>

using namespace mainwindowtest;

TEST_F(MainWindowSession, TheBestAlbumsJobWaitsWithTheWindowRunningAndCancelEndsIt)
{
    std::atomic<int> asked{0};
    webtest::TestHttpServer* self = nullptr;
    webtest::TestHttpServer silent([&](const webtest::HttpRequest&, int) {
        ++asked;
        while (!self->stopping())
            self->Pause(20);
    });
    self = &silent;
    ASSERT_EQ(mmktest::Mmkcli({"settings-store", "set", "Settings", "MusicBrainzURL", QStringLiteral("http://127.0.0.1:%1/").arg(silent.port())})
                  .exitCode,
              0);
    ASSERT_EQ(mmktest::Mmkcli({"settings-store", "set", "Settings", "MusicBrainzDelay", "5"}).exitCode, 0);
    ImportedAlbum(QStringLiteral("a"), QStringLiteral("Anna Berg"), QStringLiteral("Erstes Album"), 2);
    // A catalogue id of the artist: the job asks for its releases at once.
    Sql(QStringLiteral("update artist set mbid = '0a000000-0000-4000-8000-0000000000ee' where ArtistName = 'Anna Berg'"));
    const QString artist = AlbumPath(QStringLiteral("Erstes Album")).section(QLatin1Char('/'), 0, -2);
    const auto r = Gui({}, {"steps-during-waits", "select tree " + artist, "focus tree", "enable", "action acCompressAlbums", "dump status", "press btCancel", "job-idle",
                            "dump status"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    const QStringList cancel = Lines(r.out, "cancel|");
    ASSERT_EQ(cancel.size(), 2) << r.out.toStdString();
    // While the job waited: its Cancel at hand; afterwards gone.
    EXPECT_EQ(cancel[0], QStringLiteral("cancel|1|1")) << r.out.toStdString();
    EXPECT_EQ(cancel[1], QStringLiteral("cancel|0|0")) << r.out.toStdString();
    EXPECT_LE(asked.load(), 1);
    EXPECT_TRUE(r.out.contains(QStringLiteral("|Suchlauf wurde abgebrochen.\n"))) << r.out.toStdString();
    // No question: neither the retry prompt nor "no changes".
    EXPECT_FALSE(r.out.contains(QStringLiteral("question|"))) << r.out.toStdString();
}

// An artist without a catalogue id while the catalogue's name is not found:
// the window says that MusicBrainz cannot be reached, not that the artist
// was not found, and asks nothing more.
TEST_F(MainWindowSession, TheBestAlbumsJobSaysTheCatalogueCannotBeReached)
{
    ASSERT_EQ(mmktest::Mmkcli({"settings-store", "set", "Settings", "MusicBrainzURL", "http://musicbrainz.invalid/"}).exitCode, 0);
    ASSERT_EQ(mmktest::Mmkcli({"settings-store", "set", "Settings", "MusicBrainzDelay", "5"}).exitCode, 0);
    ImportedAlbum(QStringLiteral("a"), QStringLiteral("Anna Berg"), QStringLiteral("Erstes Album"), 2);
    const QString artist = AlbumPath(QStringLiteral("Erstes Album")).section(QLatin1Char('/'), 0, -2);
    const QByteArray oldFence = qgetenv("MMK_LOOPBACK_ONLY");
    qputenv("MMK_LOOPBACK_ONLY", "1");
    const auto r = Gui({}, {"select tree " + artist, "focus tree", "enable", "action acCompressAlbums", "job-idle"});
    if (oldFence.isNull())
        qunsetenv("MMK_LOOPBACK_ONLY");
    else
        qputenv("MMK_LOOPBACK_ONLY", oldFence);
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(Lines(r.out, "error|"),
              QStringList{QStringLiteral("error|MusicBrainz: Der Server ist nicht erreichbar (Name musicbrainz.invalid nicht gefunden)")})
        << r.out.toStdString();
    EXPECT_FALSE(r.out.contains(QStringLiteral("question|"))) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains(QStringLiteral("Der gesuchte Interpret wurde nicht gefunden."))) << r.out.toStdString();

    // With the artist's id the job itself asks: the end names the catalogue
    // too, instead of "no changes" alone.
    Sql(QStringLiteral("update artist set mbid = '0a000000-0000-4000-8000-0000000000ee' where ArtistName = 'Anna Berg'"));
    qputenv("MMK_LOOPBACK_ONLY", "1");
    const auto again = Gui({}, {"select tree " + artist, "focus tree", "enable", "action acCompressAlbums", "job-idle"});
    if (oldFence.isNull())
        qunsetenv("MMK_LOOPBACK_ONLY");
    else
        qputenv("MMK_LOOPBACK_ONLY", oldFence);
    ASSERT_EQ(again.exitCode, 0) << again.out.toStdString() << again.err.toStdString();
    const QStringList ends = Lines(again.out, "error|");
    ASSERT_EQ(ends.size(), 1) << again.out.toStdString();
    EXPECT_TRUE(ends[0].startsWith(QStringLiteral("error|MusicBrainz: Der Server ist nicht erreichbar (Name musicbrainz.invalid nicht gefunden)")))
        << ends[0].toStdString();
    EXPECT_TRUE(ends[0].endsWith(QStringLiteral("Es wurden keine Änderungen vorgenommen."))) << ends[0].toStdString();
    EXPECT_FALSE(again.out.contains(QStringLiteral("question|"))) << again.out.toStdString();
}

// An artist without a catalogue id: the artist search before the job waits
// off the window's thread too (a refused or silent catalogue is retried for
// seconds), with the window's Cancel at hand, which ends it without a
// question and without "the artist was not found".
TEST_F(MainWindowSession, TheArtistSearchBeforeTheBestAlbumsJobKeepsTheWindowRunningAndCancelEndsIt)
{
    std::atomic<int> asked{0};
    webtest::TestHttpServer* self = nullptr;
    webtest::TestHttpServer silent([&](const webtest::HttpRequest&, int) {
        ++asked;
        while (!self->stopping())
            self->Pause(20);
    });
    self = &silent;
    ASSERT_EQ(mmktest::Mmkcli({"settings-store", "set", "Settings", "MusicBrainzURL", QStringLiteral("http://127.0.0.1:%1/").arg(silent.port())})
                  .exitCode,
              0);
    ASSERT_EQ(mmktest::Mmkcli({"settings-store", "set", "Settings", "MusicBrainzDelay", "5"}).exitCode, 0);
    ImportedAlbum(QStringLiteral("a"), QStringLiteral("Anna Berg"), QStringLiteral("Erstes Album"), 2);
    const QString artist = AlbumPath(QStringLiteral("Erstes Album")).section(QLatin1Char('/'), 0, -2);
    const auto r = Gui({}, {"steps-during-waits", "select tree " + artist, "focus tree", "enable", "action acCompressAlbums", "dump status",
                            "press btCancel", "job-idle", "dump status"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    const QStringList cancel = Lines(r.out, "cancel|");
    ASSERT_EQ(cancel.size(), 2) << r.out.toStdString();
    EXPECT_EQ(cancel[0], QStringLiteral("cancel|1|1")) << r.out.toStdString();
    EXPECT_EQ(cancel[1], QStringLiteral("cancel|0|0")) << r.out.toStdString();
    EXPECT_LE(asked.load(), 1);
    EXPECT_TRUE(r.out.contains(QStringLiteral("|Suchlauf wurde abgebrochen.\n"))) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains(QStringLiteral("question|"))) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains(QStringLiteral("Der gesuchte Interpret wurde nicht gefunden."))) << r.out.toStdString();
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from artist where ArtistName = 'Anna Berg' and coalesce(mbid, '') = ''")),
              QStringList{QStringLiteral("1")});
}

// The problem report's upload to a server that takes it and keeps silent:
// the window runs meanwhile with its Cancel at hand, which ends the upload
// at once, keeps the archive and asks nothing more.
TEST_F(MainWindowSession, TheReportUploadWaitsWithTheWindowRunningAndCancelKeepsTheArchive)
{
    std::atomic<int> asked{0};
    webtest::TestHttpServer* self = nullptr;
    webtest::TestHttpServer silent([&](const webtest::HttpRequest&, int) {
        ++asked;
        while (!self->stopping())
            self->Pause(20);
    });
    self = &silent;
    ASSERT_EQ(mmktest::Mmkcli({"settings-store", "set", "Settings", "BugReportURL", QStringLiteral("http://127.0.0.1:%1/reports").arg(silent.port())})
                  .exitCode,
              0);
    const auto r = Gui({"--answer", "Yes"}, {"steps-during-waits", "enable", "action FTPUpload1", "dump status", "press btCancel", "job-idle",
                                             "dump status"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    const QStringList cancel = Lines(r.out, "cancel|");
    ASSERT_EQ(cancel.size(), 2) << r.out.toStdString();
    EXPECT_EQ(cancel[0], QStringLiteral("cancel|1|1")) << r.out.toStdString();
    EXPECT_EQ(cancel[1], QStringLiteral("cancel|0|0")) << r.out.toStdString();
    EXPECT_LE(asked.load(), 1);
    // One question: whether to send.
    EXPECT_EQ(Lines(r.out, "question|").size(), 1) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("|Nichts gesendet. Das Archiv liegt hier: "))) << r.out.toStdString();
}

// An upload server that refuses: the error says that it cannot be reached,
// with the cause in words, not the request's internal names.
TEST_F(MainWindowSession, TheReportUploadSaysTheServerCannotBeReached)
{
    ASSERT_EQ(mmktest::Mmkcli({"settings-store", "set", "Settings", "BugReportURL",
                               QStringLiteral("http://127.0.0.1:%1/reports").arg(webtest::ClosedPort())})
                  .exitCode,
              0);
    const auto r = Gui({"--answer", "Yes"}, {"enable", "action FTPUpload1"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(Lines(r.out, "question|").size(), 1) << r.out.toStdString();
    const QStringList errors = Lines(r.out, "error|");
    ASSERT_EQ(errors.size(), 1) << r.out.toStdString();
    EXPECT_TRUE(errors[0].endsWith(QStringLiteral("127.0.0.1: Der Server ist nicht erreichbar (Verbindung abgelehnt)"))) << r.out.toStdString();
    for (const char* internal : {"SEND_REQUEST_FAILED", "ERROR_", "Couldn't"})
        EXPECT_FALSE(errors[0].contains(QLatin1String(internal))) << errors[0].toStdString();
}

// The artist's Last.fm tool looks the artist up before it opens his page:
// while the service keeps silent the window runs with its Cancel at hand,
// which ends the lookup, and then no page opens and nothing is asked.
TEST_F(MainWindowSession, TheLastFmToolWaitsWithTheWindowRunningAndCancelOpensNothing)
{
    mmktest::SilentServer silent;
    ASSERT_TRUE(silent.Ok());
    QString opened;
    const QString bin = FakeOpener(QStringLiteral("lastfmbin"), opened);
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", bin.toUtf8() + ':' + oldPath);
    struct Restore {
        QByteArray path;
        ~Restore() { qputenv("PATH", path); }
    } restorePath{oldPath};
    for (const auto& [name, value] : {std::pair{"APIURL", silent.Root() + QStringLiteral("2.0/")},
                                      std::pair{"APIKey", QStringLiteral("0123456789abcdef0123456789abcdef")},
                                      std::pair{"SharedSecret", QStringLiteral("fedcba9876543210fedcba9876543210")}})
        ASSERT_EQ(mmktest::Mmkcli({"settings-store", "set", "Settings\\LastFM", name, value}).exitCode, 0);
    ImportedAlbum(QStringLiteral("a"), QStringLiteral("Anna Berg"), QStringLiteral("Erstes Album"), 2);
    const QString artist = AlbumPath(QStringLiteral("Erstes Album")).section(QLatin1Char('/'), 0, -2);
    // Ctrl+Shift+T: the artist's tools; the first is "Suche Interpret bei last.fm".
    const auto r = Gui({}, {"steps-during-waits", "select tree " + artist, "focus tree", "enable", "keys Ctrl+Shift+T", "keys Down",
                            "keys Return", "dump status", "press btCancel", "job-idle", "dump status"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    const QStringList cancel = Lines(r.out, "cancel|");
    ASSERT_EQ(cancel.size(), 2) << r.out.toStdString();
    EXPECT_EQ(cancel[0], QStringLiteral("cancel|1|1")) << r.out.toStdString();
    EXPECT_EQ(cancel[1], QStringLiteral("cancel|0|0")) << r.out.toStdString();
    EXPECT_LE(silent.Asked(), 1);
    EXPECT_FALSE(QFileInfo::exists(opened)) << opened.toStdString();
    EXPECT_FALSE(r.out.contains(QStringLiteral("question|"))) << r.out.toStdString();
}
