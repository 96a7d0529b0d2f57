// The main window's music recognition through "mmkcli gui", for real: fpcalc
// fingerprints generated files and a local stand-in answers as the AcoustID
// service would (a closed port stands for no connection). The run shows a
// progress window whose Cancel ends it and the programs it started; "Keine
// Titel gewählt." without titles; the question above 1,000 titles; the report
// of titles whose files are gone; the power action after a finished run only;
// one error box for a run without a connection, whose Cancel ends the run;
// and a result window that says why the service gave no answer.
#include "MainWindowSessionFixture.h"
#include "common/AcoustIDServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QThread>
#include <csignal>

namespace {

using namespace mainwindowtest;

class Recognition : public MainWindowSession {
protected:
    void SetUp() override
    {
        MainWindowSession::SetUp();
        if (IsSkipped())
            return;
        if (!mmktest::HaveProgram(QStringLiteral("fpcalc")))
            GTEST_SKIP() << "fpcalc missing";
        qputenv("MMK_LOOPBACK_ONLY", "1");
        ASSERT_EQ(mmktest::Mmkcli({"settings-store", "set", "Settings", "AcoustIDClientKey", "test-key"}).exitCode, 0);
    }
    void TearDown() override
    {
        qunsetenv("MMK_LOOPBACK_ONLY");
        MainWindowSession::TearDown();
    }
    // An album of titles of 12 s each (the service is asked only for more
    // than 9 s of music), imported; answers its tree path.
    QString LongAlbum(int titles)
    {
        const QString dir = music + QStringLiteral("/long");
        QDir().mkpath(dir);
        for (int t = 1; t <= titles; ++t) {
            const QString wav = music + QStringLiteral("/.long%1.wav").arg(t);
            const auto s = mmktest::Run(QStringLiteral("sox"), {"-n", "-r", "22050", "-c", "1", wav, "synth", "12", "sine",
                                                                QString::number(300 + 97 * t) + "-" + QString::number(900 + 131 * t)});
            EXPECT_EQ(s.exitCode, 0) << s.err.toStdString();
            const auto l = mmktest::Run(QStringLiteral("lame"), {"--quiet", "-b", "64", "--ta", "Anna Berg", "--tl", "Lang", "--tt",
                                                                 QStringLiteral("Song %1").arg(t), "--tn", QString::number(t), wav,
                                                                 dir + QStringLiteral("/%1.mp3").arg(t)});
            EXPECT_EQ(l.exitCode, 0) << l.err.toStdString();
            QFile::remove(wav);
        }
        EXPECT_EQ(mmktest::Mmkcli({"import", dir}, 300000).exitCode, 0);
        return AlbumPath(QStringLiteral("Lang"));
    }
    // Titles whose files do not exist, in one album of their own.
    QString MissingTitles(int count)
    {
        Sql(QStringLiteral("insert into artist (artistid, ArtistName, ArtistNameCI, main, deleted, preview) values (900, 'Otto', 'OTTO', 1, 0, 0)"));
        // The tree shows an album by its stored title count.
        Sql(QStringLiteral("insert into album (albumid, artistid, folderid, AlbumName, AlbumNameCI, main, deleted, preview, sampler, trackcount) "
                           "values (900, 900, 1, 'Fort', 'FORT', 1, 0, 0, 0, %1)")
                .arg(count));
        Sql(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
                           "insert into title (trackid, artistid, albumid, trackname, TrackNameCI, filename, tracknumber, duration, "
                           "main, deleted, preview) select 9000 + i, 900, 900, 'T' || i, 'T' || i, '/nowhere/gone' || i || '.mp3', i, "
                           "0.0002, 1, 0, 0 from n")
                .arg(count));
        return AlbumPath(QStringLiteral("Fort"));
    }
    // The settings model's value: the library's own copy of a setting wins
    // over the settings store once the library holds one.
    void Service(const QString& base) { ASSERT_EQ(mmktest::Mmkcli({"settings", "set", "MusicDNSURL", base}).exitCode, 0); }
};

TEST_F(Recognition, WithoutTitlesItSaysSoAndAboveAThousandItAsksFirst)
{
    // Nothing selected in the list.
    auto r = Gui({}, {"focus list", "action acFingerprintSearch", "dump fprun"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("error|Keine Titel gewählt."))) << r.out.toStdString();
    EXPECT_EQ(Line(r.out, "fprun|"), QStringLiteral("fprun|0|0|0|0|"));

    // 1,001 titles under the focused album: the question, and No starts nothing.
    const QString path = MissingTitles(1001);
    r = Gui({"--answer", "No"}, {"select tree " + path, "focus tree", "action acFingerprintSearch", "dump fprun"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    // Counts carry the locale's thousands separator.
    EXPECT_TRUE(r.out.contains(QStringLiteral("Möchten Sie die Musikerkennung für die gewählten %1 Titel jetzt starten?|No").arg(QLocale().toString(1001))))
        << r.out.toStdString();
    EXPECT_FALSE(r.out.contains(QStringLiteral("Dateien konnten nicht im Dateisystem gefunden werden"))) << r.out.toStdString();
    EXPECT_EQ(Line(r.out, "fprun|"), QStringLiteral("fprun|0|0|0|0|"));

    // Exactly 1,000 start without the question; their files are gone, which
    // the end of the run reports, and the progress window has closed.
    Sql(QStringLiteral("delete from title where trackid = 10001"));
    r = Gui({}, {"select tree " + path, "focus tree", "action acFingerprintSearch", "fingerprint-wait 120000"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_FALSE(r.out.contains(QStringLiteral("jetzt starten?"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral(
        "question|information|Melomark|Es konnten nicht alle Titel analyisert werden, %1 Dateien konnten nicht im Dateisystem gefunden werden.")
                                   .arg(QLocale().toString(1000))))
        << r.out.toStdString();
    EXPECT_EQ(Line(r.out, "fprun|"), QStringLiteral("fprun|0|0|0|0|"));
}

// Cancel in the progress window ends the run and the fpcalc it started; the
// power action follows only a run that ended by itself.
TEST_F(Recognition, CancelEndsTheRunAndItsProgramsAndOnlyAFinishedRunPowersDown)
{
    const QString path = LongAlbum(2);
    // An fpcalc that never ends: the run waits in its progress window.
    const QString bin = mmktest::FreshDir(QStringLiteral("slowfpcalc"));
    const QString pids = bin + QStringLiteral("/pids");
    {
        QFile f(bin + QStringLiteral("/fpcalc"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\necho $$ >> '%1'\nexec sleep 600\n").arg(pids).toUtf8());
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    ASSERT_EQ(mmktest::Mmkcli({"settings-store", "set", "Settings", "FpcalcProgram", bin + QStringLiteral("/fpcalc")}).exitCode, 0);
    Service(QStringLiteral("http://127.0.0.1:9/v2/"));
    // The steps run inside the progress window; Cancel once an fpcalc runs.
    auto r = Gui({}, {"fingerprint-power off", "select tree " + path, "focus list", "select list 0,1", "action acFingerprintSearch",
                      "await TProgressForm 60000", "set cSuspend=1", "programs-wait 60000 " + pids, "press btCancel", "fingerprint-wait 60000",
                      "dump children", "programs-end-wait 60000"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    // When the run reports its end, every program it started has ended and
    // has been reaped: none is left to outlive it.
    EXPECT_EQ(Line(r.out, "children|"), QStringLiteral("children|0")) << r.out.toStdString();
    const QStringList programs = Lines(r.out, "programs|");
    ASSERT_EQ(programs.size(), 2) << r.out.toStdString();
    EXPECT_NE(programs.first(), QStringLiteral("programs|0")) << r.out.toStdString();
    EXPECT_EQ(programs.last(), QStringLiteral("programs|0")) << r.out.toStdString();
    EXPECT_EQ(Line(r.out, "fprun|"), QStringLiteral("fprun|0|0|0|1|")) << r.out.toStdString();
    EXPECT_TRUE(Lines(r.out, "power|").isEmpty()) << r.out.toStdString();
    EXPECT_TRUE(Lines(r.out, "fpresult|").isEmpty()) << r.out.toStdString();
    // Every fpcalc the run started has ended with it.
    QFile f(pids);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "no fpcalc was started";
    int checked = 0;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const int pid = line.trimmed().toInt();
        if (pid <= 0)
            continue;
        ++checked;
        mmktest::WaitUntil([pid] { return ::kill(pid, 0) != 0; }, 20000);
        EXPECT_NE(::kill(pid, 0), 0) << "fpcalc " << pid << " still runs";
    }
    EXPECT_GT(checked, 0);

    // A run that ends by itself (all files gone) with the box ticked powers down.
    const QString gone = MissingTitles(3);
    r = Gui({}, {"fingerprint-power off", "select tree " + gone, "focus tree", "hold-threads", "action acFingerprintSearch",
                 "set cSuspend=1", "release-threads", "fingerprint-wait 60000"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_EQ(Lines(r.out, "power|"), QStringList{QStringLiteral("power|poweroff")}) << r.out.toStdString();
}

// No connection: one box for the run, at the first failed request, that names
// the service; its Cancel ends the whole run (no box for the next title, no
// empty result window).
TEST_F(Recognition, WithoutAConnectionOneBoxSaysSoAndItsCancelEndsTheRun)
{
    const QString path = LongAlbum(3);
    Service(QStringLiteral("http://127.0.0.1:9/v2/"));
    const auto r = Gui({}, {"select tree " + path, "focus list", "select list 0,1,2", "action acFingerprintSearch", "await TFPRetryForm 120000",
                            "dump fp-retry", "press btnCancel", "fingerprint-wait 60000"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    const QStringList errors = Lines(r.out, "error|");
    ASSERT_FALSE(errors.isEmpty()) << r.out.toStdString();
    EXPECT_TRUE(errors.first().startsWith(QStringLiteral("error|Keine Verbindung zum Dienst der Musikerkennung (127.0.0.1:9)."))) << r.out.toStdString();
    // One box, the run stopped; it found nothing, so no result window opens.
    EXPECT_TRUE(Line(r.out, "fprun|").startsWith(QStringLiteral("fprun|0|1|0|1|"))) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains(QStringLiteral("fpnote|"))) << r.out.toStdString();
    // Nothing was written about the titles: they were never looked up.
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from title where puidstate is not null or fpchk <> 0")), QStringList{QStringLiteral("0")});
}

// The run keeps its writes in an edit of its own: an undo afterwards takes
// back neither what it found nor what the user had changed before it (the
// run's start keeps that), only what followed the run.
TEST_F(Recognition, AnUndoAfterTheRunKeepsWhatItFound)
{
    const QString path = LongAlbum(2);
    const QJsonObject artist{{"id", "ann-id"}, {"name", "Ann"}};
    const QJsonObject track{{"title", "Song"}, {"id", "trk-1"}, {"position", 1}, {"artists", QJsonArray{artist}}};
    const QJsonObject medium{{"position", 1}, {"format", "CD"}, {"track_count", 2}, {"tracks", QJsonArray{track}}};
    const QJsonObject release{{"title", "Solo"}, {"id", "rel-1"}, {"medium_count", 1}, {"artists", QJsonArray{artist}},
                              {"mediums", QJsonArray{medium}}, {"date", QJsonObject{{"year", 2004}}}};
    const QJsonObject group{{"type", "Album"}, {"releases", QJsonArray{release}}};
    const QJsonObject recording{{"sources", 5}, {"duration", 12}, {"artists", QJsonArray{artist}}, {"releasegroups", QJsonArray{group}}};
    const QJsonObject result{{"id", "aid-1"}, {"score", 0.95}, {"recordings", QJsonArray{recording}}};
    mmktest::AcoustIDServer server(QJsonObject{{"*", QJsonObject{{"body", QJsonObject{{"status", "ok"}, {"results", QJsonArray{result}}}}}}});
    ASSERT_GT(server.Port(), 0);
    Service(server.Base());
    const QString found = QStringLiteral("query select count(*) from title where fpchk = 1 and puid = 'aid-1'");
    const QString protectedTitles = QStringLiteral("query select count(*) from title where IsProtected = 1");
    const auto r = Gui({}, {"select tree " + path, "focus list", "select list 0,1", "enable", "action acProtectTitle", protectedTitles,
                            "action acFingerprintSearch", "fingerprint-wait 120000", found, "await TFingerprintResultForm", "close",
                            "enable", "action acUndo", found,
                            protectedTitles});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_EQ(Lines(r.out, "query|"), (QStringList{"query|2", "query|2", "query|2", "query|2"})) << r.out.toStdString();
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from title where fpchk = 1 and puid = 'aid-1'")), QStringList{"2"});
}

// The service answers, but with an error for every title: the result window
// says above its list why nothing was found for them.
TEST_F(Recognition, TheResultWindowSaysWhyTheServiceGaveNoAnswer)
{
    const QString path = LongAlbum(2);
    mmktest::AcoustIDServer server(QJsonObject{
        {"*", QJsonObject{{"status", 400}, {"body", QJsonObject{{"status", "error"}, {"error", QJsonObject{{"code", 4}, {"message", "invalid API key"}}}}}}}});
    ASSERT_GT(server.Port(), 0);
    Service(server.Base());
    const auto r = Gui({}, {"select tree " + path, "focus list", "select list 0,1", "action acFingerprintSearch", "fingerprint-wait 120000",
                            "dump fpresult", "dump fpresult-note"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_EQ(server.Requests().size(), 2);
    const QString note = QStringLiteral("2 Titel konnten nicht nachgeschlagen werden: AcoustID: invalid API key");
    EXPECT_EQ(Line(r.out, "fprun|"), QStringLiteral("fprun|0|0|2|0|") + note) << r.out.toStdString();
    EXPECT_EQ(Line(r.out, "fpnote|"), QStringLiteral("fpnote|1|") + note) << r.out.toStdString();
}

} // namespace
