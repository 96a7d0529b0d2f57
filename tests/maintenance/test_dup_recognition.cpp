// The duplicate explorer's music recognition through the driver, for real:
// fpcalc fingerprints generated files, a local stand-in of the AcoustID
// service answers by their duration. The fingerprint pre-pass names the
// titles without an id and the groups follow; the power action after a run
// (not after a cancelled one, never past another program's inhibitor); the
// recognition of the marked titles from the popup menu; and the balloon hint
// over many missing checksums.
#include "common/AcoustIDServer.h"
#include "common/TestEnv.h"
#include "common/TextLines.h"
#include "database/Connection.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

using textlines::Lines;

QStringList Starting(const QStringList& lines, const QString& prefix)
{
    QStringList r;
    for (const QString& l : lines)
        if (l.startsWith(prefix))
            r << l;
    return r;
}

// An answer of one recording on one album.
QJsonObject Found(const QString& id, const QString& artist, const QString& album, const QString& track, int year)
{
    const QJsonObject a{{"id", artist.toLower() + "-id"}, {"name", artist}};
    const QJsonObject t{{"title", track}, {"id", "trk-" + id}, {"position", 3}, {"artists", QJsonArray{a}}};
    const QJsonObject medium{{"position", 1}, {"format", "CD"}, {"track_count", 12}, {"tracks", QJsonArray{t}}};
    const QJsonObject release{{"title", album},       {"id", "rel-" + id},           {"country", "DE"},
                              {"medium_count", 1},    {"artists", QJsonArray{a}},     {"mediums", QJsonArray{medium}},
                              {"date", QJsonObject{{"year", year}, {"month", 5}, {"day", 2}}}};
    const QJsonObject group{{"type", "Album"}, {"releases", QJsonArray{release}}};
    const QJsonObject recording{{"sources", 5}, {"duration", 180}, {"artists", QJsonArray{a}}, {"releasegroups", QJsonArray{group}}};
    const QJsonObject result{{"id", id}, {"score", 0.95}, {"recordings", QJsonArray{recording}}};
    return QJsonObject{{"body", QJsonObject{{"status", "ok"}, {"results", QJsonArray{result}}}}};
}

struct DupRecognition : ::testing::Test {
    QString dir;
    std::unique_ptr<mmktest::AcoustIDServer> server;

    void SetUp() override
    {
        if (!mmktest::HaveProgram("fpcalc") || !mmktest::HaveProgram("sox"))
            GTEST_SKIP() << "fpcalc or sox missing";
        FreeGlobalConnection();
        const QString db = Ok({"call", "GetDatabaseFileName"});
        QFile::remove(db);
        QFile::remove(db + "-journal");
        dir = mmktest::FreshDir(QStringLiteral("dup-recognition"));
        server = std::make_unique<mmktest::AcoustIDServer>(
            QJsonObject{{"11", Found("aid-one", "Ann", "Solo", "Song", 2004)},
                        {"12", Found("aid-two", "Bob", "Best", "Hit", 2001)},
                        {"13", Found("aid-three", "Cid", "Covers", "Tune", 2010)}});
        ASSERT_GT(server->Port(), 0);
        Ok({"settings-store", "set", "Settings", "MusicDNSURL", server->Base()});
        Ok({"settings-store", "set", "Settings", "AcoustIDClientKey", "test-key"});
        qputenv("MMK_LOOPBACK_ONLY", "1");
        Ok({"sql", "insert into artist (artistid, ArtistName, ArtistNameCI, main, deleted, preview) values (1, 'Anna', 'ANNA', 1, 0, 0)"});
        Ok({"sql", "insert into album (albumid, artistid, folderid, AlbumName, sampler, complete, main, deleted, preview) values "
                   "(10, 1, 1, 'Erstes', 0, 0, 1, 0, 0), (11, 1, 1, 'Zweites', 0, 0, 1, 0, 0)"});
    }
    void TearDown() override
    {
        qunsetenv("MMK_LOOPBACK_ONLY");
        qunsetenv("MMK_POWER_SIMULATE");
    }
    QString Ok(const QStringList& args)
    {
        const auto r = mmktest::Mmkcli(args, 420000);
        EXPECT_EQ(r.exitCode, 0) << args.join(' ').toStdString() << ": " << r.err.toStdString() << r.out.toStdString();
        return r.out.trimmed();
    }
    // Whole seconds of music, different per seed (16-bit samples, which fpcalc reads).
    QString Music(const QString& name, int seconds, int seed)
    {
        const QString path = dir + "/" + name;
        const QString from = QString::number(200 + seed * 97), to = QString::number(900 + seed * 131);
        const auto r = mmktest::Run("sox", {"-n", "-r", "44100", "-c", "2", "-b", "16", path, "synth", QString::number(seconds), "sine",
                                            from + "-" + to, "sine", QString::number(300 + seed * 50)});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return path;
    }
    void Title(int id, int album, const QString& file, int seconds, const QString& md5 = QString(), const QString& puid = QString())
    {
        Ok({"sql", QStringLiteral("insert into title (trackid, artistid, albumid, TrackName, TrackNameCI, filename, md5sum, puid, puidstate, "
                                  "bitrate, duration, main, deleted, preview) values (%1, 1, %2, 'T%1', 'T%1', '%3', %4, %5, %6, 1411, %7, 1, 0, 0)")
                       .arg(id)
                       .arg(album)
                       .arg(file, md5.isEmpty() ? QStringLiteral("null") : "'" + md5 + "'",
                            puid.isEmpty() ? QStringLiteral("null") : "'" + puid + "'", puid.isEmpty() ? QStringLiteral("null") : QStringLiteral("1"))
                       .arg(seconds / 86400.0, 0, 'f', 8)});
    }
    // Five titles without a fingerprint id (two files of the same music,
    // two of 12 s, one of 13 s) and one whose id is known and whose file is gone.
    void FiveUnknownAndOneKnown()
    {
        const QString a = Music("a.wav", 11, 1);
        const QString copy = dir + "/a-copy.wav";
        ASSERT_TRUE(QFile::copy(a, copy));
        Title(1, 10, a, 11);
        Title(2, 11, copy, 11);
        Title(3, 10, Music("b.wav", 12, 2), 12);
        Title(4, 11, Music("c.wav", 12, 3), 12);
        Title(5, 10, Music("d.wav", 13, 4), 13);
        Title(6, 11, "/m/gone.mp3", 11, QString(), "aid-one");
    }
    QStringList Groups(const QStringList& dump)
    {
        QStringList r;
        for (const QString& l : dump)
            if (l.startsWith("group|") || l.startsWith("title|"))
                r << l.section('|', 0, 1);
        return r;
    }
};

TEST_F(DupRecognition, ThePrePassNamesTitlesWithoutAnIdAndTheGroupsFollow)
{
    if (IsSkipped() || HasFatalFailure())
        return;
    FiveUnknownAndOneKnown();
    const QStringList out = Lines(Ok({"gui", "open TDuplicatesForm puid", "wait 150", "dump dups", "action acRecalc",
                                      "dups-recognition-wait 300000", "dump dups"}));
    // The first dump ends with its balloon line; before the run only one
    // title has an id, so nothing pairs up.
    const int split = int(out.indexOf(QRegularExpression(QStringLiteral("^balloon\\|.*"))));
    ASSERT_GE(split, 0) << out.join('\n').toStdString();
    EXPECT_TRUE(Groups(out.mid(0, split)).isEmpty()) << out.join('\n').toStdString();
    EXPECT_EQ(Groups(out.mid(split + 1)), (QStringList{"group|aid-one", "title|1", "title|2", "title|6", "group|aid-two", "title|3", "title|4"}))
        << out.join('\n').toStdString();
    EXPECT_TRUE(Starting(out, "power|").isEmpty());
    EXPECT_EQ(Ok({"sql", "select group_concat(x, ',') from (select trackid || ':' || puid || ':' || puidstate as x from title "
                         "where deleted = 0 and main = 1 order by trackid)"}),
              QStringLiteral("1:aid-one:1,2:aid-one:1,3:aid-two:1,4:aid-two:1,5:aid-three:1,6:aid-one:1"));
    // Only the files without an id were looked up, with the stored key, on the loopback stand-in.
    QSet<QString> durations;
    for (const auto& r : server->Requests()) {
        EXPECT_EQ(r.Path, QStringLiteral("/v2/lookup"));
        EXPECT_EQ(r.Body.queryItemValue("client"), QStringLiteral("test-key"));
        durations.insert(r.Body.queryItemValue("duration"));
    }
    EXPECT_EQ(durations, (QSet<QString>{"11", "12", "13"}));
}

TEST_F(DupRecognition, ThePowerActionFollowsAFinishedRunButNotACancelledOne)
{
    if (IsSkipped() || HasFatalFailure())
        return;
    FiveUnknownAndOneKnown();
    // A computer that can neither hibernate nor sleep is switched off.
    qputenv("MMK_POWER_SIMULATE", "hibernate=0,suspend=0");
    const QStringList cancelled = Lines(Ok({"gui", "open TDuplicatesForm puid", "wait 150", "hold-threads", "action acRecalc", "set cSuspend=1",
                                            "press btCancel", "release-threads", "dups-recognition-wait 300000", "dump dups"}));
    EXPECT_TRUE(Starting(cancelled, "power|").isEmpty()) << cancelled.join('\n').toStdString();
    EXPECT_FALSE(Starting(cancelled, "status|").isEmpty()) << "the window lives on after the cancel";

    const QStringList done = Lines(Ok({"gui", "open TDuplicatesForm puid", "wait 150", "hold-threads", "action acRecalc", "set cSuspend=1",
                                       "release-threads", "dups-recognition-wait 300000", "dump dups"}));
    EXPECT_EQ(Starting(done, "power|"), QStringList{"power|poweroff"}) << done.join('\n').toStdString();
    // The results were kept before the computer went down.
    EXPECT_EQ(Ok({"sql", "select count(*) from title where deleted = 0 and main = 1 and puid like 'aid-%'"}), QStringLiteral("6"));

    // Without the box nothing happens; with standby the computer sleeps.
    Ok({"sql", "update title set puid = null, puidstate = null where trackid = 5"});
    qputenv("MMK_POWER_SIMULATE", "hibernate=0,suspend=1");
    const QStringList sleeps = Lines(Ok({"gui", "open TDuplicatesForm puid", "wait 150", "hold-threads", "action acRecalc", "set cSuspend=1",
                                         "release-threads", "dups-recognition-wait 300000"}));
    EXPECT_EQ(Starting(sleeps, "power|"), QStringList{"power|suspend"}) << sleeps.join('\n').toStdString();
    Ok({"sql", "update title set puid = null, puidstate = null where trackid = 5"});
    const QStringList unchecked = Lines(Ok({"gui", "open TDuplicatesForm puid", "wait 150", "action acRecalc",
                                            "dups-recognition-wait 300000"}));
    EXPECT_TRUE(Starting(unchecked, "power|").isEmpty()) << unchecked.join('\n').toStdString();
}

// Another program's block inhibitor (a burner, an update) stops the power
// action: the computer is neither put to sleep nor switched off instead.
TEST_F(DupRecognition, ThePowerActionNeverPassesAnotherProgramsInhibitor)
{
    if (IsSkipped() || HasFatalFailure())
        return;
    FiveUnknownAndOneKnown();
    const QStringList run{"gui", "open TDuplicatesForm puid", "wait 150", "hold-threads", "action acRecalc", "set cSuspend=1",
                          "release-threads", "dups-recognition-wait 300000"};
    // The program's log says why nothing happened.
    const QString logFile = Ok({"call", "LogFileName"});
    const auto logged = [&logFile](const QString& line) {
        QFile f(logFile);
        if (!f.open(QIODevice::ReadOnly))
            return qsizetype(0);
        const QByteArray data = f.readAll();
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(data.constData()), data.size() / 2).count(line);
    };
    const QString sleepReason = QStringLiteral("Suspend not requested: blocked by burner: writing a disc");
    const qsizetype before = logged(sleepReason);
    qputenv("MMK_POWER_SIMULATE", "hibernate=0,suspend=1,block=sleep/burner/writing a disc");
    const QStringList sleepBlocked = Lines(Ok(run));
    EXPECT_TRUE(Starting(sleepBlocked, "power|").isEmpty()) << sleepBlocked.join('\n').toStdString();
    EXPECT_EQ(logged(sleepReason), before + 1) << logFile.toStdString();
    // The results were kept all the same.
    EXPECT_EQ(Ok({"sql", "select count(*) from title where deleted = 0 and main = 1 and puid like 'aid-%'"}), QStringLiteral("6"));

    // A computer that cannot sleep would be switched off, unless that is blocked.
    Ok({"sql", "update title set puid = null, puidstate = null where trackid = 5"});
    qputenv("MMK_POWER_SIMULATE", "hibernate=0,suspend=0,block=shutdown/apt/upgrading");
    const QStringList shutdownBlocked = Lines(Ok(run));
    EXPECT_TRUE(Starting(shutdownBlocked, "power|").isEmpty()) << shutdownBlocked.join('\n').toStdString();
    EXPECT_GT(logged(QStringLiteral("Power off not requested: blocked by apt: upgrading")), 0);
    EXPECT_EQ(Ok({"sql", "select puid from title where trackid = 5"}), QStringLiteral("aid-three"));
}

TEST_F(DupRecognition, ThePopupRecognisesTheMarkedTitlesAndThenOffersTheResults)
{
    if (IsSkipped() || HasFatalFailure())
        return;
    const QString a = Music("a.wav", 11, 1);
    const QString copy = dir + "/a-copy.wav";
    ASSERT_TRUE(QFile::copy(a, copy));
    Title(1, 10, a, 11, "K1");
    Title(2, 11, copy, 11, "K1");
    Title(3, 10, Music("b.wav", 12, 2), 12, "K2");
    Title(4, 11, Music("c.wav", 12, 3), 12, "K2");
    const QStringList out = Lines(Ok({"gui", "open TDuplicatesForm md5", "wait 150", "dups-focus 1", "dups-check 1 2", "dups-popup 10 10",
                                      "dump dups-recognition", "dups-popup-pick mnAutoTaggingRun", "dups-recognition-wait 300000",
                                      "dump dups-recognition"}));
    const QStringList entries = Starting(out, "entry|");
    ASSERT_EQ(entries.size(), 4) << out.join('\n').toStdString();
    // Nothing known yet: the entry runs the recognition.
    // (A hidden entry is disabled too, as Qt keeps it.)
    EXPECT_TRUE(entries[0].startsWith("entry|mnAutoTagging|") && entries[0].endsWith("|0|0")) << entries[0].toStdString();
    EXPECT_TRUE(entries[1].startsWith("entry|mnAutoTaggingRun|") && entries[1].endsWith("|1|1")) << entries[1].toStdString();
    // Afterwards the popup is back with the result of the focused title's id.
    EXPECT_EQ(Starting(out, "popup|"), (QStringList{"popup|1", "popup|1"}));
    EXPECT_TRUE(entries[2].startsWith("entry|mnAutoTagging|") && entries[2].contains("(1)") && entries[2].endsWith("|1|1"))
        << entries[2].toStdString();
    EXPECT_TRUE(entries[3].startsWith("entry|mnAutoTaggingRun|") && entries[3].endsWith("|0|0")) << entries[3].toStdString();
    const QStringList candidates = Starting(out, "candidate|");
    ASSERT_EQ(candidates.size(), 1) << out.join('\n').toStdString();
    EXPECT_TRUE(candidates[0].startsWith("candidate|Song (#3), ")) << candidates[0].toStdString();
    EXPECT_TRUE(candidates[0].contains(": Ann, ") && candidates[0].contains(": Solo (2004)")) << candidates[0].toStdString();
    // Only the marked titles were looked up.
    EXPECT_EQ(Ok({"sql", "select group_concat(x, ',') from (select trackid || ':' || coalesce(puid, 'null') as x from title "
                         "where deleted = 0 and main = 1 order by trackid)"}),
              QStringLiteral("1:aid-one,2:aid-one,3:null,4:null"));
    for (const auto& r : server->Requests())
        EXPECT_EQ(r.Body.queryItemValue("duration"), QStringLiteral("11"));
}

// A service that cannot be reached: one box for the run, naming the service
// and the cause, whose Cancel ends the whole run (the other lookups ask
// nothing more) and takes no power action.
TEST_F(DupRecognition, WithoutAConnectionOneBoxAsksAndItsCancelEndsTheRun)
{
    if (IsSkipped() || HasFatalFailure())
        return;
    FiveUnknownAndOneKnown();
    Ok({"settings-store", "set", "Settings", "MusicDNSURL", "http://127.0.0.1:9/v2/"});
    qputenv("MMK_POWER_SIMULATE", "hibernate=0,suspend=0");
    const QStringList out = Lines(Ok({"gui", "open TDuplicatesForm puid", "wait 150", "hold-threads", "action acRecalc", "set cSuspend=1",
                                      "release-threads", "await TFPRetryForm 120000", "dump fp-retry", "press btnCancel", "dups-recognition-wait 120000",
                                      "dump dups"}));
    const QStringList errors = Starting(out, "error|");
    ASSERT_EQ(errors.size(), 2) << out.join('\n').toStdString();
    EXPECT_EQ(errors[0], QStringLiteral("error|Keine Verbindung zum Dienst der Musikerkennung (127.0.0.1:9).")) << out.join('\n').toStdString();
    EXPECT_EQ(errors[1], QStringLiteral("error|AcoustID: Der Server ist nicht erreichbar (Verbindung abgelehnt)")) << out.join('\n').toStdString();
    EXPECT_TRUE(Starting(out, "power|").isEmpty()) << out.join('\n').toStdString();
    EXPECT_FALSE(Starting(out, "status|").isEmpty()) << "the window lives on after the cancel";
    EXPECT_EQ(Ok({"sql", "select count(*) from title where puid like 'aid-%'"}), QStringLiteral("1"));
}

TEST_F(DupRecognition, TheBalloonHintPointsAtManyMissingChecksumsOnceAWindow)
{
    if (IsSkipped() || HasFatalFailure())
        return;
    // One title of four has a checksum: 75 % missing.
    Title(1, 10, "/m/1.mp3", 11, "K1");
    Title(2, 10, "/m/2.mp3", 11);
    Title(3, 10, "/m/3.mp3", 11);
    Title(4, 11, "/m/4.mp3", 11);
    const QStringList out = Lines(Ok({"gui", "open TDuplicatesForm md5", "wait 150", "dump dups", "wait 11000", "dump dups", "wait 1000",
                                      "dump dups", "action acRefresh", "dump dups"}));
    const QStringList balloon = Starting(out, "balloon|");
    ASSERT_EQ(balloon.size(), 4) << out.join('\n').toStdString();
    EXPECT_TRUE(balloon[0].startsWith("balloon|1|")) << balloon[0].toStdString();
    // Its sentence is the status line's first: 1 of 4 titles (25.0 %).
    EXPECT_TRUE(balloon[0].contains(" 1 ") && balloon[0].contains(" 4 ") && balloon[0].contains("25.0")) << balloon[0].toStdString();
    EXPECT_TRUE(balloon[1].startsWith("balloon|1|")) << "still there after 11 s";
    EXPECT_TRUE(balloon[2].startsWith("balloon|0|")) << "gone after 12 s";
    EXPECT_TRUE(balloon[3].startsWith("balloon|0|")) << "shown once per window";

    // A click closes it; the recalculation hides it too.
    const QStringList clicked = Starting(Lines(Ok({"gui", "open TDuplicatesForm md5", "wait 150", "dups-balloon-click", "dump dups"})), "balloon|");
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_TRUE(clicked[0].startsWith("balloon|0|"));
    const QStringList recalc = Starting(
        Lines(Ok({"gui", "open TDuplicatesForm md5", "wait 150", "action acRecalc", "press btnCancel", "dump dups"})), "balloon|");
    ASSERT_GE(recalc.size(), 1);
    EXPECT_TRUE(recalc.last().startsWith("balloon|0|"));

    // Exactly 66 % missing (33 of 50) is not "many": no balloon.
    Ok({"sql", "with recursive n(i) as (select 5 union all select i + 1 from n where i < 50) "
               "insert into title (trackid, artistid, albumid, TrackName, filename, md5sum, bitrate, duration, main, deleted, preview) "
               "select i, 1, 10, 'T' || i, '/m/' || i || '.mp3', case when i <= 20 then 'S' || i else null end, 128, 0.0001, 1, 0, 0 from n"});
    ASSERT_EQ(Ok({"sql", "select count(*) from title where md5sum is null"}), QStringLiteral("33"));
    const QStringList edge = Starting(Lines(Ok({"gui", "open TDuplicatesForm md5", "wait 150", "dump dups"})), "balloon|");
    ASSERT_EQ(edge.size(), 1);
    EXPECT_TRUE(edge[0].startsWith("balloon|0|")) << edge[0].toStdString();
}

} // namespace
