// What the review window adds to the decisions: the details of both sides
// with their colours and compare images, red text over differing rows and
// the typed value that ends it, the file manager on either side, trash mode
// deciding with deleted = 1, and listening to both sides through the main
// window's player, whose state comes back when the review closes.
#include "ReviewFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using mmktest::Mmkcli;
using reviewtest::ReviewTest;
using reviewtest::Rows;
using reviewtest::Sql;

// "field|SIDE|NAME|TEXT|COLOUR" by SIDE and NAME.
QHash<QString, QStringList> Details(const QString& out)
{
    QHash<QString, QStringList> d;
    for (const QString& l : Rows(out, "field")) {
        const QStringList f = l.split(QLatin1Char('|'));
        d.insert(f.value(1) + QLatin1Char('.') + f.value(2), f);
    }
    return d;
}

TEST_F(ReviewTest, DetailsCompareBothSides)
{
    // Row 5: the left file at 32 kbit/s against the kept title at 64.
    const auto r = Mmkcli({"review", "select 5", "dump details"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const auto d = Details(r.out);
    struct Case {
        const char* field;
        QString left, right, colour;
    };
    const Case cases[] = {
        {"artist", "Anna Berg", "Anna Berg", "green"},
        {"album", "Licht", "Licht", "green"},
        {"title", "Lied 5", "Lied 5", "green"},
        {"bitrate", "", "", "red"},
        {"filename", "5.mp3", "5.mp3", "green"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const QStringList l = d.value(QStringLiteral("L.") + QLatin1String(c.field));
        const QStringList rr = d.value(QStringLiteral("R.") + QLatin1String(c.field));
        EXPECT_TRUE(l.value(3).startsWith(c.left)) << l.join('|').toStdString();
        EXPECT_TRUE(rr.value(3).startsWith(c.right)) << rr.join('|').toStdString();
        // The background; a finished frequency analysis may add red text.
        EXPECT_TRUE(l.value(4).startsWith(c.colour)) << l.join('|').toStdString();
        EXPECT_TRUE(rr.value(4).startsWith(c.colour)) << rr.join('|').toStdString();
    }
    // The bitrates as read from the files (the encoder's average may lie a
    // little above its nominal rate): the left one is the lower.
    const int leftRate = d.value(QStringLiteral("L.bitrate")).value(3).section(QLatin1Char(' '), 0, 0).toInt();
    const int rightRate = d.value(QStringLiteral("R.bitrate")).value(3).section(QLatin1Char(' '), 0, 0).toInt();
    EXPECT_GE(leftRate, 30);
    EXPECT_LE(leftRate, 34);
    EXPECT_GE(rightRate, 62);
    EXPECT_LE(rightRate, 70);
    // Compare images: the lower bitrate and the smaller file are marked on the left.
    const QStringList marks = Rows(r.out, "mark");
    EXPECT_TRUE(marks.contains(QStringLiteral("mark|L|3|1"))) << r.out.toStdString();
    EXPECT_TRUE(marks.contains(QStringLiteral("mark|R|3|3"))) << r.out.toStdString();
    EXPECT_TRUE(marks.contains(QStringLiteral("mark|L|1|1")));
}

TEST_F(ReviewTest, DifferingRowsKeepTheirOwnValues)
{
    // Two rows with different titles: the left title shows red text and the
    // import keeps each file's own title.
    const auto r = Mmkcli({"review", "select 5,6", "dump details", "action acImport"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(Details(r.out).value("L.title").value(4).endsWith(QStringLiteral("/red"))) << r.out.toStdString();
    EXPECT_FALSE(Details(r.out).value("L.artist").value(4).endsWith(QStringLiteral("/red")));
    EXPECT_EQ(Sql("select TrackName from title where deleted = 0 and trackid in (5, 6) order by trackid"),
              (QStringList{"Lied 5", "Lied 6"}));
}

TEST_F(ReviewTest, TypingForcesTheValueOnEveryRow)
{
    const auto r = Mmkcli({"review", "select 5,6", "edit title Gleich", "dump details", "action acImport", "dump rows"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_FALSE(Details(r.out).value("L.title").value(4).endsWith(QStringLiteral("/red"))) << r.out.toStdString();
    EXPECT_EQ(Rows(r.out, "row").size(), 4);
    // Both files are imported under the typed title; as they share it in one
    // album, the import by name leaves one title of that name.
    EXPECT_EQ(Sql("select count(*) from title where deleted = 0 and main = 1 and TrackName = 'Gleich'"), QStringList{"1"});
    EXPECT_EQ(Sql("select count(*) from title where deleted = 0 and main = 1 and resolved = 1 and trackid in (5, 6)"),
              QStringList{"2"});
}

TEST_F(ReviewTest, FileManagerOpensEitherSide)
{
    ASSERT_TRUE(QFile::remove(second + "/Anna Berg/Licht/6.mp3"));
    const auto r = Mmkcli({"review", "select 5", "action acExplorer", "action acExplore2", "select 6", "action acExplorer"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList shown = Rows(r.out, "filemanager");
    ASSERT_EQ(shown.size(), 3) << r.out.toStdString();
    EXPECT_EQ(shown[0], "filemanager|" + second + "/Anna Berg/Licht/5.mp3|select");
    EXPECT_TRUE(shown[1].startsWith("filemanager|" + first + "/Anna Berg/Licht/")) << shown[1].toStdString();
    // A vanished file: its folder opens.
    EXPECT_EQ(shown[2], "filemanager|" + second + "/Anna Berg/Licht|folder");
}

TEST_F(ReviewTest, TrashModeDecidesWithDeleted)
{
    // Two set-aside files become titles moved into the trash folder as
    // duplicates (their refid names the title they duplicate).
    Sql("insert into album (albumid, artistid, folderid, AlbumName, main, deleted) "
        "select 900, artistid, 3, 'Licht', 1, 0 from title where trackid = 5 and deleted = 0");
    Sql(QStringLiteral("update title set deleted = 0, refid = trackid, trackid = 1000 + trackid, albumid = 900 "
                       "where resolved = 0 and deleted = 1 and (sourcefilename like '%1%5.mp3' or sourcefilename like '%1%6.mp3')")
            .arg(second));
    auto r = Mmkcli({"review", "--trash", "dump rows", "dump actions", "select 1", "action acAccept", "dump rows"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    ASSERT_EQ(Rows(r.out, "row").size(), 2 + 1) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("action|acResetResolved|0|"))) << "no reset in trash mode";
    EXPECT_EQ(Sql("select trackid, deleted, resolved from title where trackid in (1005, 1006) order by trackid"),
              (QStringList{"1005|1|0", "1006|0|0"}));
    EXPECT_EQ(Rows(r.out, "changes").value(0), QStringLiteral("changes|1|rolledback|0"));
}

TEST_F(ReviewTest, AdditionalArtistsShowAndStayWithTheRenamedTitle)
{
    // The kept title of row 5 has two additional artists, the first joined
    // by a word, the second by a plain comma.
    Sql("insert into artist (artistid, ArtistName, ArtistNameCI, main, deleted, preview) values "
        "(901, 'Bob Kern', 'BOB KERN', 1, 0, 0), (902, 'Cara Lind', 'CARA LIND', 1, 0, 0)");
    Sql("insert into moreartists (trackid, artistid, attrib, SortID, deleted, preview) values "
        "(5, 901, ' feat.', 1, 0, 0), (5, 902, '', 2, 0, 0)");
    auto r = Mmkcli({"review", "select 5", "dump details"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const auto d = Details(r.out);
    // The left row is the duplicate of track 5: it carries that track's id.
    EXPECT_EQ(d.value("L.moreartists").value(3), QStringLiteral(" feat. Bob Kern, Cara Lind")) << r.out.toStdString();
    EXPECT_EQ(d.value("R.moreartists").value(3), QStringLiteral(" feat. Bob Kern, Cara Lind"));
    EXPECT_TRUE(d.value("L.moreartists").value(4).startsWith(QStringLiteral("green")));

    // Renaming the kept title rewrites its additional artists from the left
    // field: as shown, they stay what they were.
    r = Mmkcli({"review", "--input", "Lied 5 neu", "select 5", "action acRenameExisting"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Sql("select a.ArtistName, m.attrib from moreartists m join artist a on a.artistid = m.artistid "
                  "where m.trackid = 5 and m.deleted = 0 and a.main = 1 order by m.SortID"),
              (QStringList{"Bob Kern| feat.", "Cara Lind|"}));
    EXPECT_EQ(Sql("select TrackName from title where trackid = 5 and deleted = 0 and main = 1"), QStringList{"Lied 5 neu"});
}

TEST(ReviewAdditionalArtists, TheShownTextParsesBack)
{
    struct Case {
        const char* text;
        QStringList rows;
    };
    const Case cases[] = {
        {" feat. Bob Kern, Cara Lind", {"Bob Kern| feat.", "Cara Lind|"}},
        {"feat. Bob Kern", {"Bob Kern| feat."}},
        {", Cara Lind", {"Cara Lind|"}},
        {"Cara Lind", {"Cara Lind|"}},
        {"Bob Kern; Cara Lind", {"Bob Kern|", "Cara Lind|"}},
        {"   ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto r = Mmkcli({"call", "TCleanUpReview.ParseAdditionalArtists", QString::fromUtf8(c.text)});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts), c.rows) << r.out.toStdString();
    }
}

// The review opened by the import wizard's "Dubletten überprüfen" after the
// second folder's run.
struct ReviewFromWizardTest : ReviewTest {
    bool ImportSecond() const override { return false; }
};

TEST_F(ReviewFromWizardTest, CheckDuplicatesOpensTheReviewOfTheRun)
{
    const auto r = Mmkcli({"gui", "open TWizardImportForm", QStringLiteral("set \"sSourceDirA=%1\"").arg(second), "set rNTIgnore=1",
                           "press WizFinish", "dump widgets", "press btCheckDup", "wait 50", "dump review rows", "review-select 1",
                           "review-action acAccept", "dump review rows", "review-end", "press WizFinish"},
                          300000);
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    // The run found existing files: the button shows.
    EXPECT_TRUE(r.out.contains(QStringLiteral("widget|QPushButton|btCheckDup|1|1|"))) << r.out.toStdString();
    // The six files of the second run, then five after one was decided.
    EXPECT_EQ(Rows(r.out, "row").size(), 6 + 5) << r.out.toStdString();
    EXPECT_TRUE(Rows(r.out, "row").value(0).contains(second)) << r.out.toStdString();
    EXPECT_EQ(Rows(r.out, "changes").value(0), QStringLiteral("changes|1|rolledback|0"));
    // Kept when the review closed.
    EXPECT_EQ(Sql("select count(*) from title where deleted = 1 and resolved = 1"), QStringList{"1"});
}

TEST_F(ReviewFromWizardTest, TheMainWindowsImportWizardOpensTheReviewInItsTransaction)
{
    const auto r = Mmkcli({"gui", "action acExecuteImport", QStringLiteral("set \"sSourceDirA=%1\"").arg(second), "set rNTIgnore=1",
                           "press WizFinish", "press btCheckDup", "wait 50", "dump review rows", "review-select 1",
                           "dump review actions", "review-action acAccept", "review-end", "press WizFinish"},
                          300000);
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(Rows(r.out, "row").size(), 6) << r.out.toStdString();
    // The main window's review plays through its player.
    EXPECT_TRUE(Rows(r.out, "action").contains(QStringLiteral("action|acPlayLeft|1|Linken Titel abspielen"))) << r.out.toStdString();
    EXPECT_EQ(Rows(r.out, "changes").value(0), QStringLiteral("changes|1|rolledback|0"));
    EXPECT_EQ(Sql("select count(*) from title where deleted = 1 and resolved = 1"), QStringList{"1"});
}

// Disabled until the player keeps short titles playing: a title of less than
// about five seconds reports "stopped" at once on the "No sound" device, and
// the review's files last one second.
TEST_F(ReviewTest, PlayingBothSidesRestoresTheMainPlayer)
{
    const QString wav = first + QStringLiteral("/long.wav");
    ASSERT_EQ(mmktest::Run(QStringLiteral("sox"), {"-n", "-r", "44100", "-c", "2", wav, "synth", "20", "sine", "330", "vol", "0.2"})
                  .exitCode,
              0);
    const QString left = second + "/Anna Berg/Licht/5.mp3";
    const auto r = Mmkcli({"gui", "play " + wav, "wait 300", "dump player", "action acCleanup", "wait 50", "review-select 5",
                           "review-action acPlayLeft", "dump player", "review-action acPlayRight", "dump player", "wait 100",
                           "close", "dump player"},
                          120000);
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    const QStringList players = Rows(r.out, "player");
    ASSERT_EQ(players.size(), 4) << r.out.toStdString();
    const QStringList before = players[0].split('|'), after = players[3].split('|');
    EXPECT_EQ(before.value(1), QStringLiteral("playing"));
    EXPECT_EQ(before.value(2), wav);
    EXPECT_TRUE(players[1].startsWith("player|playing|" + left + "|")) << players[1].toStdString();
    EXPECT_TRUE(players[2].startsWith("player|playing|" + first + "/Anna Berg/Licht/5.mp3|")) << players[2].toStdString();
    // The remembered title plays again from where it was.
    EXPECT_EQ(after.value(1), QStringLiteral("playing"));
    EXPECT_EQ(after.value(2), wav);
    EXPECT_GE(after.value(3).toLongLong(), before.value(3).toLongLong());
    EXPECT_GT(before.value(3).toLongLong(), 0);
}

} // namespace
