// The play history and the Last.fm client through mmkcli.
#include "LastFMTestSupport.h"

#include "common/TestEnv.h"
#include "common/TextLines.h"

#include <gtest/gtest.h>

using mmktest::Mmkcli;

namespace {

using textlines::Lines;

// Tests the play history and the Last.fm client from outside, by running mmkcli commands and
// reading their exit codes and printed lines. Titles are put in with the sql command, played,
// backed up or edited by further commands, and read back with sql again, so the state passes from
// one call to the next through the library and not through memory. Output lines begin with a
// keyword and a bar, and this helper picks out those of one kind in the order they were printed.
QStringList Starting(const QStringList& lines, const QString& prefix)
{
    QStringList r;
    for (const QString& l : lines)
        if (l.startsWith(prefix))
            r << l;
    return r;
}

// For setup statements: a failure is reported with the error text of the command, but the calling
// test is not stopped by it.
void Sql(const QString& statement)
{
    const auto r = Mmkcli({QStringLiteral("sql"), statement});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
}

} // namespace

TEST(HistoryCli, PlaysCountSurviveARollbackAndTheTableHoldsTheHistory)
{
    // Stored with a capital L and played below in lower case, so the count has to find it without
    // regard to case.
    Sql(QStringLiteral("insert into title (trackid, filename, main, deleted) values (1, '/music/Long.mp3', 1, 0)"));
    Sql(QStringLiteral("insert into title (trackid, filename, main, deleted) values (2, '/music/short.mp3', 1, 0)"));
    Sql(QStringLiteral("insert into title (trackid, filename, main, deleted) values (3, '/music/skipped.mp3', 1, 0)"));
    // The options after a file name belong to that title. The third one is left after 3 s through
    // --at. The edit touches the genre only, so after the rollback it can be told apart from the
    // counts.
    const auto r = Mmkcli({QStringLiteral("history"), QStringLiteral("play"),
                           QStringLiteral("/music/long.mp3"), QStringLiteral("--duration"), QStringLiteral("100"),
                           QStringLiteral("/music/short.mp3"), QStringLiteral("--duration"), QStringLiteral("25"),
                           QStringLiteral("/music/skipped.mp3"), QStringLiteral("--duration"), QStringLiteral("300"), QStringLiteral("--at"), QStringLiteral("3"),
                           QStringLiteral("--edit"), QStringLiteral("update title set genre = 'Preview' where trackid = 3"),
                           QStringLiteral("--rollback")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList out = Lines(r.out);
    // The numbers are milliseconds until the count and until the scrobble. 300 s gives 60000, the
    // upper limit, as 51 % would be 153 s, and half the length, 150000. For 25 s the -1 means no
    // scrobble.
    EXPECT_EQ(Starting(out, QStringLiteral("started|")),
              (QStringList{QStringLiteral("started|/music/long.mp3|51000|50000"), QStringLiteral("started|/music/short.mp3|12750|-1"),
                           QStringLiteral("started|/music/skipped.mp3|60000|150000")}));
    EXPECT_EQ(Starting(out, QStringLiteral("counted|")).size(), 2);
    // The 2 is the number of plays counted before the rollback; the title skipped after 3 s adds
    // nothing.
    EXPECT_EQ(Starting(out, QStringLiteral("rollback|")), QStringList{QStringLiteral("rollback|2")});
    const QStringList counts = Starting(out, QStringLiteral("playcount|"));
    ASSERT_EQ(counts.size(), 3);
    // Only the beginning is compared, since the time of the play follows and differs from run to
    // run.
    EXPECT_TRUE(counts[0].startsWith(QStringLiteral("playcount|/music/Long.mp3|1|")));
    EXPECT_TRUE(counts[1].startsWith(QStringLiteral("playcount|/music/short.mp3|1|")));
    // The last field is empty because this title has never been played and has no time.
    EXPECT_EQ(counts[2], QStringLiteral("playcount|/music/skipped.mp3|0|"));
    const auto genre = Mmkcli({QStringLiteral("sql"), QStringLiteral("select count(*) from title where genre = 'Preview'")});
    EXPECT_EQ(genre.out.trimmed(), QStringLiteral("0")) << "the edit was rolled back";

    const auto list = Mmkcli({QStringLiteral("history"), QStringLiteral("list")});
    ASSERT_EQ(list.exitCode, 0);
    const QStringList rows = Lines(list.out);
    ASSERT_EQ(rows.size(), 2) << "the title skipped after 3 s left no entry";
    // The newest entry comes first. Durations are fractions of a day: 25 / 86400 = 0.000289 and
    // 100 / 86400 = 0.001157. The empty fields before them are there because the command was given
    // file names only.
    EXPECT_TRUE(rows[0].startsWith(QStringLiteral("/music/short.mp3||||0.000289|")));
    EXPECT_TRUE(rows[1].startsWith(QStringLiteral("/music/long.mp3||||0.001157|")));
}

TEST(HistoryCli, BackupAndRestore)
{
    Sql(QStringLiteral("insert into title (trackid, filename, playcount, lastplayed, main, deleted) values (1, '/m/a.mp3', 7, 40123.5, 1, 0)"));
    const QString file = mmktest::FreshDir(QStringLiteral("cli")) + QStringLiteral("/$playInfo.txt");
    auto r = Mmkcli({QStringLiteral("history"), QStringLiteral("backup"), file});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("written=1\n"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString line = QStringLiteral("/m/a.mp3\t7\t40123.500000\r\n");
    // The 16-bit units of the string are taken as raw bytes, two for each, which is UTF-16LE on a
    // little-endian machine.
    EXPECT_EQ(f.readAll(), QByteArray(reinterpret_cast<const char*>(line.utf16()), line.size() * 2)) << "UTF-16LE, no BOM";
    // Clears both values and changes the case of the name, so the restore has to find the title
    // without regard to case and write count and time anew.
    Sql(QStringLiteral("update title set playcount = 0, lastplayed = null, filename = '/M/A.MP3'"));
    r = Mmkcli({QStringLiteral("history"), QStringLiteral("restore"), file});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("matched=1")));
    // The time was 40123.500000 in the file but prints as 40123.5, since it is stored as a number
    // and not as the text of the line.
    EXPECT_EQ(Mmkcli({QStringLiteral("sql"), QStringLiteral("select playcount || '|' || lastplayed from title")}).out.trimmed(),
              QStringLiteral("7|40123.5"));
    r = Mmkcli({QStringLiteral("history"), QStringLiteral("restore"), file + QStringLiteral(".none")});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Cannot open the play-info backup")));
}

TEST(HistoryCli, LastFMMethodsPrintTheMaskedQueryAndTheAnswer)
{
    lfmtest::FakeService service;
    // The client has to be pointed at the local service before the first command runs, so that the
    // requests end up there.
    lfmtest::Configure(service.apiURL());
    service.SetAnswers({R"({"album":{"name":"Mezzanine","artist":"Massive Attack","releasedate":"20 Apr 1998, 00:00",
                          "toptags":{"tag":[{"name":"trip-hop","count":100}]}}})"});
    auto r = Mmkcli({QStringLiteral("lastfm"), QStringLiteral("album.getinfo"), QStringLiteral("artist=Massive Attack"),
                     QStringLiteral("album=Mezzanine")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList out = Lines(r.out);
    ASSERT_FALSE(out.isEmpty());
    // The parameters keep the order in which they were given and the space is sent as %20. Key,
    // session and signature appear as asterisks.
    EXPECT_EQ(out[0], QStringLiteral("query=%1?method=album.getinfo&artist=Massive%20Attack&album=Mezzanine&api_key=***&sk=***&api_sig=***&format=json")
                          .arg(service.apiURL()));
    EXPECT_TRUE(out.contains(QStringLiteral("LastError=0")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("\"name\": \"Mezzanine\"")));
    // Searches the whole output, not just the query line, for each of the three values.
    for (const QByteArray& secret : {lfmtest::kApiKey, lfmtest::kSecret, lfmtest::kSession})
        EXPECT_FALSE(r.out.contains(QString::fromLatin1(secret)));
    const auto p = lfmtest::ParamMap(service.requests().value(0));
    // The masking affects the printed text only: the service received the real signature, which is
    // compared with one computed from the same request.
    EXPECT_EQ(p.value(QStringLiteral("api_sig")).toLatin1(), lfmtest::ExpectedSignature(service.requests().value(0)));

    // No new answer is set, so the service has to give the album once more. This time the method
    // is called by its class name and prints its result and the filled fields instead of the JSON.
    r = Mmkcli({QStringLiteral("call"), QStringLiteral("TLastFM.GetAlbumInfo"), QStringLiteral("Mezzanine"), QStringLiteral("Massive Attack")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("True\n")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("Name=Mezzanine\n")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("tag|trip-hop|100\n")));

    // The HTTP status is 403, yet the error number and text that get printed, 10 and its message,
    // come from the JSON body.
    service.SetAnswers({R"({"error":10,"message":"Invalid API key"})"}, 403);
    r = Mmkcli({QStringLiteral("lastfm"), QStringLiteral("artist.search"), QStringLiteral("artist=x")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.contains(QStringLiteral("LastError=10\nLastErrorText=Invalid API key\n")));
}

TEST(HistoryCli, APlayOfAnEditedTitleSurvivesRollingTheEditBack)
{
    // The title gets a real artist and album, because the edit below goes through the merge code
    // and not through plain SQL.
    Sql(QStringLiteral("insert into artist (artistid, ArtistName, main, deleted) values (1, 'A', 1, 0)"));
    Sql(QStringLiteral("insert into album (albumid, artistid, folderid, AlbumName, main, deleted) values (1, 1, 1, 'B', 1, 0)"));
    Sql(QStringLiteral("insert into title (trackid, artistid, albumid, TrackName, filename, playcount, main, deleted, preview) "
                       "values (1, 1, 1, 'T', '/music/a.mp3', 3, 1, 0, 0)"));
    // Edit, play and rollback are three separate commands, so the edit must still be open when the
    // play is counted and when it is rolled back.
    auto r = Mmkcli({QStringLiteral("call"), QStringLiteral("TMerge.SetTitleProperty"), QStringLiteral("1"), QStringLiteral("genre"), QStringLiteral("Rock")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // A title of 100 s is played past its threshold of 51 s, which raises the stored count from 3
    // to 4.
    r = Mmkcli({QStringLiteral("history"), QStringLiteral("play"), QStringLiteral("/MUSIC/A.mp3"), QStringLiteral("--duration"), QStringLiteral("100")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    r = Mmkcli({QStringLiteral("rollback")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // One string checks the number of rows, the count and the genre. Joining a null with || would
    // make the whole result null, hence the coalesce around the genre, which is empty again.
    EXPECT_EQ(Mmkcli({QStringLiteral("sql"), QStringLiteral("select count(*) || '|' || max(playcount) || '|' || coalesce(max(genre), '') from title")}).out.trimmed(),
              QStringLiteral("1|4|")) << "the preview is gone, the play stays";
}
