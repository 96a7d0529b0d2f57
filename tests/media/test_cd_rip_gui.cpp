// The CD rip dialog through "mmkcli gui": a disc image with CD-TEXT, a local
// CDDB server, the album choices, the applied choice and a rip from the
// window.
#include "CDImageFixture.h"
#include "common/TestEnv.h"
#include "core/test_web_server.h"
#include "online/LyricsTestSupport.h"

#include <gtest/gtest.h>

#include <QDirIterator>

using namespace mediatest;

TEST(CDRipForm, ShowsTheChoicesAppliesTheFirstOnlineOneAndRips)
{
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    const QString data = mmktest::FreshDir(QStringLiteral("cdripgui-data"));
    qputenv("XDG_DATA_HOME", data.toUtf8());
    const QString dir = mmktest::FreshDir(QStringLiteral("cdripgui"));
    const QString cue = WriteCDImage(dir, QStringLiteral("disc"), ThreeTrackImage());
    webtest::TestHttpServer server([](const webtest::HttpRequest& r, int fd) {
        QByteArray body;
        if (r.target.contains("cmd=cddb+query"))
            body = "200 rock 0a0b0c0d Die Band / Das Album\r\n";
        else
            body = "210 rock 0a0b0c0d\r\nDTITLE=Die Band / Das Album\r\nDGENRE=Rock\r\nDYEAR=1987\r\n"
                   "TTITLE0=Eins\r\nTTITLE1=Zwei\r\nTTITLE2=Drei\r\n.\r\n";
        webtest::SendAll(fd, webtest::Response(200, body));
    });
    ASSERT_TRUE(server.ok());
    const QString url = QStringLiteral("http://127.0.0.1:%1/~cddb/cddb.cgi").arg(server.port());
    const auto r = mmktest::Mmkcli({"gui", QStringLiteral("open TCDRipForm image:%1 server=%2").arg(cue, url), "dump cdchoices",
                                    "dump cdfields", "dump cdtracks", "cd-choice 0", "dump cdtracks", "set cWriteWav=1",
                                    "cd-start", "dump cdtracks", "dump cdfields"});
    qputenv("XDG_DATA_HOME", oldData);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_TRUE(lines.contains(QStringLiteral("0|[CDTEXT]|")));
    EXPECT_TRUE(lines.contains(QStringLiteral("1|[FreeDB] Die Band / Das Album|current")));
    EXPECT_TRUE(lines.contains(QStringLiteral("genre|Rock")));
    EXPECT_TRUE(lines.contains(QStringLiteral("year|1987")));
    EXPECT_TRUE(lines.contains(QStringLiteral("x|2|Zwei|Die Band|0:04|")));
    // The CD-TEXT choice keeps the album name of the disc's CD-TEXT.
    EXPECT_TRUE(lines.contains(QStringLiteral("x|2|Zweiter Weg|Die Testband|0:04|")));
    EXPECT_TRUE(lines.contains(QStringLiteral("-|1|Erster Morgen|Die Testband|0:03|Der Titel wurde erfolgreich importiert.")))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Die markierten Titel wurden erfolgreich konvertiert.")));
    int wavs = 0;
    QDirIterator it(data, {QStringLiteral("*.wav")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++wavs;
    }
    EXPECT_EQ(wavs, 3);
}

TEST(CDRipForm, CoversFoundDuringTheRunAreEmbeddedWhenChosen)
{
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
    ASSERT_EQ(mmktest::Run(QStringLiteral("ffmpeg"), {"-loglevel", "error", "-f", "lavfi", "-i", "color=c=blue:s=64x64", "-frames:v",
                                                      "1", picture})
                  .exitCode,
              0);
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
    service.PageAt(QStringLiteral("wiki/Song"), lyricstest::Page("<div class='lyricbox'>Erste Zeile<br>Zweite Zeile</div>"));
    ASSERT_TRUE(service.Start());
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_DATA_HOME", mmktest::FreshDir(QStringLiteral("cdriplyrics-data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", mmktest::FreshDir(QStringLiteral("cdriplyrics-config")).toUtf8());
    ASSERT_EQ(mmktest::Mmkcli({"settings-store", "set", "Settings", "LyricsURL", service.Root()}).exitCode, 0);
    const QString dir = mmktest::FreshDir(QStringLiteral("cdriplyrics"));
    const QString cue = WriteCDImage(dir, QStringLiteral("disc"), ThreeTrackImage());
    const auto r = mmktest::Mmkcli({"gui", QStringLiteral("open TCDRipForm image:%1 offline").arg(cue), "dump cdoptions", "cd-lyrics",
                                    "set cGetLyrics=1", "dump cdoptions", "cd-start"});
    const auto stored = mmktest::Mmkcli({"sql", "select count(*) from title where lyrics = 'Erste Zeile' || char(10) || 'Zweite Zeile'"});
    qputenv("XDG_DATA_HOME", oldData);
    qputenv("XDG_CONFIG_HOME", oldConfig);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Without the lookup the option is not offered; with it, it is.
    EXPECT_TRUE(lines.contains(QStringLiteral("cGetLyrics|0|disabled"))) << r.out.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("cGetLyrics|1|enabled"))) << r.out.toStdString();
    EXPECT_EQ(stored.out.trimmed(), QStringLiteral("3")) << stored.out.toStdString() << stored.err.toStdString();
    EXPECT_EQ(service.CountTo(QStringLiteral("/api.php")), 3);
}
