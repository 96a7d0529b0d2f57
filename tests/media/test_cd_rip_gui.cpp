// The CD rip dialog through "mmkcli gui": a disc image with CD-TEXT, a local
// CDDB server, the album choices, the applied choice and a rip from the
// window.
#include "CDImageFixture.h"
#include "common/TestEnv.h"
#include "core/test_web_server.h"
#include "online/LyricsTestSupport.h"

#include <gtest/gtest.h>

#include <QDirIterator>

#include <atomic>

using namespace mediatest;

// Drives the CD rip window through one mmkcli call per scenario: each test writes a three-track
// disc image, points XDG_DATA_HOME at a fresh directory, passes a list of GUI commands and then
// checks the printed output. The commands run in list order, and a dump may appear several times
// to show the state before and after a step. All dumps share one output, so a check that finds a
// line does not tell which dump printed it. The environment has to be set before the run and is
// put back before the exit code is asserted, since a failed ASSERT leaves the test at once.
TEST(CDRipForm, ShowsTheChoicesAppliesTheFirstOnlineOneAndRips)
{
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    const QString data = mmktest::FreshDir(QStringLiteral("cdripgui-data"));
    qputenv("XDG_DATA_HOME", data.toUtf8());
    const QString dir = mmktest::FreshDir(QStringLiteral("cdripgui"));
    const QString cue = WriteCDImage(dir, QStringLiteral("disc"), ThreeTrackImage());
    // Plays both halves of a CDDB look-up. The query gets a single exact match (code 200 with
    // category, disc id and title); any other request gets the entry itself (code 210), which a
    // line holding only a dot ends. TTITLE counts from 0 while the window counts tracks from 1, so
    // TTITLE1=Zwei has to show up as track 2.
    webtest::TestHttpServer server([](const webtest::HttpRequest& r, int fd) {
        QByteArray body;
        // The space in the CDDB command arrives in the request target as a plus sign, hence
        // "cddb+query".
        if (r.target.contains("cmd=cddb+query"))
            body = "200 rock 0a0b0c0d Die Band / Das Album\r\n";
        else
            body = "210 rock 0a0b0c0d\r\nDTITLE=Die Band / Das Album\r\nDGENRE=Rock\r\nDYEAR=1987\r\n"
                   "TTITLE0=Eins\r\nTTITLE1=Zwei\r\nTTITLE2=Drei\r\n.\r\n";
        webtest::SendAll(fd, webtest::Response(200, body));
    });
    ASSERT_TRUE(server.ok());
    const QString url = QStringLiteral("http://127.0.0.1:%1/~cddb/cddb.cgi").arg(server.port());
    // The first cdtracks dump comes before cd-choice 0 and so shows the online titles; the second
    // shows those of the CD-TEXT, and the third the state after the rip. Both values go into one
    // arg() call, which replaces the markers in a single pass, so a percent sign in the image path
    // cannot be taken for a marker.
    const auto r = mmktest::Mmkcli({"gui", QStringLiteral("open TCDRipForm image:%1 server=%2").arg(cue, url), "dump cdchoices",
                                    "dump cdfields", "dump cdtracks", "cd-choice 0", "dump cdtracks", "set cWriteWav=1",
                                    "cd-start", "dump cdtracks", "dump cdfields"});
    // A variable that was unset before comes back as an empty one, which the XDG rules treat the
    // same as unset.
    qputenv("XDG_DATA_HOME", oldData);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_TRUE(lines.contains(QStringLiteral("0|[CDTEXT]|")));
    // The online entry is listed second yet is already the current one when the window has opened;
    // the empty last field of the CD-TEXT line above shows that it is not.
    EXPECT_TRUE(lines.contains(QStringLiteral("1|[FreeDB] Die Band / Das Album|current")));
    EXPECT_TRUE(lines.contains(QStringLiteral("genre|Rock")));
    EXPECT_TRUE(lines.contains(QStringLiteral("year|1987")));
    EXPECT_TRUE(lines.contains(QStringLiteral("x|2|Zwei|Die Band|0:04|")));
    // The CD-TEXT choice keeps the album name of the disc's CD-TEXT.
    EXPECT_TRUE(lines.contains(QStringLiteral("x|2|Zweiter Weg|Die Testband|0:04|")));
    // After the import the mark in the first field has gone from x to - and the last field carries
    // the result for that track.
    EXPECT_TRUE(lines.contains(QStringLiteral("-|1|Erster Morgen|Die Testband|0:03|Der Titel wurde erfolgreich importiert.")))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Die markierten Titel wurden erfolgreich konvertiert.")));
    int wavs = 0;
    // The search goes through all subdirectories of the data directory, so the test does not
    // depend on the folder names the rip chooses. One file per track makes three.
    QDirIterator it(data, {QStringLiteral("*.wav")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++wavs;
    }
    EXPECT_EQ(wavs, 3);
}

TEST(CDRipForm, CoversFoundDuringTheRunAreEmbeddedWhenChosen)
{
    // The skip comes before any variable is changed, so nothing has to be restored on this path.
    if (!mmktest::HaveProgram(QStringLiteral("lame")) || !mmktest::HaveProgram(QStringLiteral("ffprobe")))
        GTEST_SKIP() << "lame or ffprobe missing";
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    const QString data = mmktest::FreshDir(QStringLiteral("cdripcovers-data"));
    qputenv("XDG_DATA_HOME", data.toUtf8());
    // Settings of their own: the LAME page, whatever earlier runs chose.
    qputenv("XDG_CONFIG_HOME", mmktest::FreshDir(QStringLiteral("cdripcovers-config")).toUtf8());
    const QString dir = mmktest::FreshDir(QStringLiteral("cdripcovers"));
    const QString cue = WriteCDImage(dir, QStringLiteral("disc"), ThreeTrackImage());
    const QString picture = dir + QStringLiteral("/front.png");
    // Draws a single blue frame of 64x64 pixels as the cover, which spares the test a picture file
    // of its own.
    ASSERT_EQ(mmktest::Run(QStringLiteral("ffmpeg"), {"-loglevel", "error", "-f", "lavfi", "-i", "color=c=blue:s=64x64", "-frames:v",
                                                      "1", picture})
                  .exitCode,
              0);
    // The four cdoptions dumps mark the stages: before a picture source exists, after it is given
    // and both options are set, after the rip with the chooser open, and after picture 0 was
    // chosen with the chooser closed.
    const auto r = mmktest::Mmkcli({"gui", QStringLiteral("open TCDRipForm image:%1 offline").arg(cue), "dump cdoptions",
                                    QStringLiteral("cd-covers %1").arg(picture), "set cSearchAlbumCover=1",
                                    "set cIntegratePics=1", "dump cdoptions", "cd-start", "dump cdoptions",
                                    "cd-cover-choose 0", "dump cdoptions"});
    qputenv("XDG_DATA_HOME", oldData);
    qputenv("XDG_CONFIG_HOME", oldConfig);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Without a picture source the search is off; an image has no speeds.
    EXPECT_TRUE(lines.contains(QStringLiteral("cSearchAlbumCover|0|disabled"))) << r.out.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("cKeepFiles|0|disabled")));
    EXPECT_TRUE(lines.contains(QStringLiteral("speeds||65535")));
    EXPECT_TRUE(lines.contains(QStringLiteral("cIntegratePics|1|enabled")));
    EXPECT_TRUE(lines.contains(QStringLiteral("chooser|open|0")));
    EXPECT_TRUE(lines.contains(QStringLiteral("chooser|closed|0")));
    int withPicture = 0, mp3s = 0;
    QDirIterator it(data, {QStringLiteral("*.mp3")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        ++mp3s;
        const auto probe = mmktest::Run(QStringLiteral("ffprobe"), {"-v", "error", "-show_entries", "stream=codec_type", "-of", "csv=p=0", file});
        // ffprobe prints one type per stream and reports an embedded cover as a video stream, so
        // an MP3 with a picture lists video next to audio.
        if (probe.out.contains(QStringLiteral("video")))
            ++withPicture;
    }
    EXPECT_EQ(mp3s, 3) << r.out.toStdString();
    EXPECT_EQ(withPicture, 3);
}

TEST(CDRipForm, LyricsFoundDuringTheRunReachTheImportedTitlesWhenChosen)
{
    if (!mmktest::HaveProgram(QStringLiteral("lame")))
        GTEST_SKIP() << "lame missing";
    lyricstest::LyricsServer service;
    service.Song(QString(), QString(), lyricstest::Answer(QStringLiteral("Words"), QStringLiteral("wiki/Song")));
    // The br tag has to become a line break in the stored lyrics; the SQL query below compares
    // with char(10) between the two lines.
    service.PageAt(QStringLiteral("wiki/Song"), lyricstest::Page("<div class='lyricbox'>Erste Zeile<br>Zweite Zeile</div>"));
    ASSERT_TRUE(service.Start());
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_DATA_HOME", mmktest::FreshDir(QStringLiteral("cdriplyrics-data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", mmktest::FreshDir(QStringLiteral("cdriplyrics-config")).toUtf8());
    // The service address is stored by a run of its own. It has to follow the switch of
    // XDG_CONFIG_HOME, or it would land in other settings than the ones the window reads.
    ASSERT_EQ(mmktest::Mmkcli({"settings-store", "set", "Settings", "LyricsURL", service.Root()}).exitCode, 0);
    const QString dir = mmktest::FreshDir(QStringLiteral("cdriplyrics"));
    const QString cue = WriteCDImage(dir, QStringLiteral("disc"), ThreeTrackImage());
    const auto r = mmktest::Mmkcli({"gui", QStringLiteral("open TCDRipForm image:%1 offline").arg(cue), "dump cdoptions", "cd-lyrics",
                                    "set cGetLyrics=1", "dump cdoptions", "cd-start"});
    // This query has to run while XDG_DATA_HOME still names the fresh directory, as it reads the
    // library the rip has just filled.
    const auto stored = mmktest::Mmkcli({"sql", "select count(*) from title where lyrics = 'Erste Zeile' || char(10) || 'Zweite Zeile'"});
    qputenv("XDG_DATA_HOME", oldData);
    qputenv("XDG_CONFIG_HOME", oldConfig);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Without the lookup the option is not offered; with it, it is.
    EXPECT_TRUE(lines.contains(QStringLiteral("cGetLyrics|0|disabled"))) << r.out.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("cGetLyrics|1|enabled"))) << r.out.toStdString();
    EXPECT_EQ(stored.out.trimmed(), QStringLiteral("3")) << stored.out.toStdString() << stored.err.toStdString();
    // Three tracks give three look-ups, so no title is asked for twice.
    EXPECT_EQ(service.CountTo(QStringLiteral("/api.php")), 3);
}

namespace {

// The lines of a run's output that start with prefix.
QStringList RipLinesStarting(const QString& out, const QString& prefix)
{
    QStringList r;
    // Order and repeats are kept, so the size of the result says how often such a line was
    // printed.
    for (const QString& l : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (l.startsWith(prefix))
            r << l;
    return r;
}

} // namespace

// Cancel while the CDDB server took the request and keeps silent (its time
// limit is minutes away): the window stayed responsive, asks once, and the
// look-up ends at once, saying that it was cancelled.
TEST(CDRipForm, CancelDuringTheDiscLookupAsksOnceAndEndsAWaitingRequest)
{
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", mmktest::FreshDir(QStringLiteral("cdripcancel-data")).toUtf8());
    const QString cue = WriteCDImage(mmktest::FreshDir(QStringLiteral("cdripcancel")), QStringLiteral("disc"), ThreeTrackImage());
    // Atomic because the handler counts while the test's own thread is held up in Mmkcli.
    std::atomic<int> arrived{0};
    // The handler needs the server it is passed to, which does not exist yet when the lambda is
    // written. The pointer is filled in right after construction, before the run that sends the
    // first request.
    webtest::TestHttpServer* self = nullptr;
    webtest::TestHttpServer silent([&](const webtest::HttpRequest&, int) {
        ++arrived;
        // Holds the request without a reply until the server is stopping, so the client can only
        // get free by giving up itself. Without the stopping() test the handler would never
        // return.
        while (!self->stopping())
            self->Pause(20);
    });
    self = &silent;
    const QString url = QStringLiteral("http://127.0.0.1:%1/~cddb/cddb.cgi").arg(silent.port());
    qputenv("MMK_LOOPBACK_ONLY", "1");
    // The request may wait 600000 ms, the whole run only 90000 ms. If cancelling did not end the
    // request, the run would hit its own limit first and the test would fail. The command
    // no-refresh leaves the look-up to cd-refresh, after steps-during-waits has been given, so
    // that the press of btnCancel falls into the wait.
    const auto r = mmktest::Mmkcli({"gui", "--answer", "Yes", QStringLiteral("open TCDRipForm image:%1 server=%2 timeout=600000 no-refresh").arg(cue, url),
                                    "steps-during-waits", "cd-refresh", "press btnCancel", "cd-idle", "dump cdfields",
                                    "dump cdchoices"},
                                   90000);
    qunsetenv("MMK_LOOPBACK_ONLY");
    qputenv("XDG_DATA_HOME", oldData);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_EQ(RipLinesStarting(r.out, QStringLiteral("question|")).size(), 1) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Möchten Sie die Verarbeitung wirklich abbrechen?"))) << r.out.toStdString();
    // The line breaks on both sides make this match a whole status line, not a part of a longer
    // message.
    EXPECT_TRUE(r.out.contains(QStringLiteral("\nstatus|Suchlauf wurde abgebrochen.\n"))) << r.out.toStdString();
    // Zero is allowed because the cancel may come before the request reaches the server; two would
    // mean that another request was sent.
    EXPECT_LE(arrived.load(), 1);
    // The disc was read: only the online choices are missing.
    EXPECT_TRUE(r.out.contains(QStringLiteral("0|[CDTEXT]|current"))) << r.out.toStdString();
}

// Neither service reached: the status line names each with its cause in
// the user's words, instead of saying nothing as for an unknown disc.
TEST(CDRipForm, ServicesThatCannotBeReachedAreNamedWithTheirCause)
{
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", mmktest::FreshDir(QStringLiteral("cdripoffline-data")).toUtf8());
    const QString cue = WriteCDImage(mmktest::FreshDir(QStringLiteral("cdripoffline")), QStringLiteral("disc"), ThreeTrackImage());
    // Nothing listens on this port, so the connection is refused at once rather than timing out.
    const int port = webtest::ClosedPort();
    const QString url = QStringLiteral("http://127.0.0.1:%1/~cddb/cddb.cgi").arg(port);
    qputenv("MMK_LOOPBACK_ONLY", "1");
    // Names ending in .invalid are reserved and never resolve. One service thus fails at the name
    // and the other at the connection, which gives two different causes to report.
    const auto r = mmktest::Mmkcli({"gui", QStringLiteral("open TCDRipForm image:%1 server=%2 mb=http://musicbrainz.invalid/").arg(cue, url),
                                    "dump cdfields", "dump cdchoices"},
                                   90000);
    qunsetenv("MMK_LOOPBACK_ONLY");
    qputenv("XDG_DATA_HOME", oldData);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    // Both failures share one status line, MusicBrainz first and CDDB after the semicolon; the
    // port is filled in because it differs from run to run.
    EXPECT_TRUE(r.out.contains(QStringLiteral("\nstatus|MusicBrainz: Der Server ist nicht erreichbar (Name musicbrainz.invalid nicht gefunden); "
                                              "CDDB (127.0.0.1:%1): Der Server ist nicht erreichbar (Verbindung abgelehnt)\n")
                                   .arg(port)))
        << r.out.toStdString();
    // The causes have to be in German, with no English error text passed through.
    EXPECT_FALSE(r.out.contains(QStringLiteral("Couldn't"))) << r.out.toStdString();
    // A failed look-up is told in the status line only and must not stop the user with a message
    // box.
    EXPECT_FALSE(r.out.contains(QStringLiteral("question|"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("0|[CDTEXT]|current"))) << r.out.toStdString();
}
