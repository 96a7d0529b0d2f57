// The duplicate review through "mmkcli review": a folder imported twice, the
// second copy with two files re-encoded at a lower bitrate, lists the set-aside
// files with their comparison marks; each decision writes its column and the
// undo takes it back.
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

// The size and bitrate marks of each listed row (the file dates of copies differ).
QStringList SizeAndBitrate(const QString& out)
{
    QStringList r;
    for (const QString& l : Rows(out, "row")) {
        const QStringList f = l.split(QLatin1Char('|'));
        r << QFileInfo(f.value(3)).fileName() + QLatin1Char(' ') + f.value(5) + f.value(7) + QLatin1Char(' ') + f.value(2);
    }
    return r;
}

TEST_F(ReviewTest, ListsTheSetAsideFilesWithMarks)
{
    const auto r = Mmkcli({"review", "dump rows", "dump actions"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(SizeAndBitrate(r.out), (QStringList{"1.mp3 == neu importiert", "2.mp3 == neu importiert", "3.mp3 == neu importiert",
                                                  "4.mp3 == neu importiert", "5.mp3 << neu importiert", "6.mp3 << neu importiert"}));
    EXPECT_TRUE(Rows(r.out, "row").first().contains(second));
    // The spectrum and archive windows exist: both act on the focused first row.
    EXPECT_TRUE(r.out.contains(QStringLiteral("action|acShowSpectrum|1|")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("action|acArchiveDuplicates|1|")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("action|acUndo|0")));
    EXPECT_EQ(Rows(r.out, "changes").value(0), QStringLiteral("changes|0|rolledback|0"));
    // Nothing is written by looking.
    EXPECT_EQ(Sql("select count(*) from title where resolved = 1"), QStringList{"0"});
}

TEST_F(ReviewTest, AcceptSetsResolvedAndUndoTakesItBack)
{
    auto r = Mmkcli({"review", "select 5,6", "action acAccept", "dump rows", "dump actions", "action acUndo", "dump rows"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList rows = Rows(r.out, "row");
    ASSERT_EQ(rows.size(), 4 + 6);
    EXPECT_TRUE(r.out.contains(QStringLiteral("action|acUndo|1")));
    EXPECT_EQ(Rows(r.out, "changes").value(0), QStringLiteral("changes|1|rolledback|1"));
    EXPECT_EQ(Sql("select count(*) from title where resolved = 1"), QStringList{"0"});

    r = Mmkcli({"review", "select 5,6", "action acAccept"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Sql("select sourcefilename from title where resolved = 1 order by row_id"),
              (QStringList{second + "/Anna Berg/Licht/5.mp3", second + "/Anna Berg/Licht/6.mp3"}));
    EXPECT_EQ(Rows(Mmkcli({"review", "dump rows"}).out, "row").size(), 4);
}

TEST_F(ReviewTest, ImportReplacesTheRightTitleAndImportAsDuplicateAddsOne)
{
    const QString left5 = second + "/Anna Berg/Licht/5.mp3";
    auto r = Mmkcli({"review", "select 5", "action acImport", "dump rows"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Rows(r.out, "row").size(), 5);
    // Track 5 is now the left file; the old preview went.
    EXPECT_EQ(Sql(QStringLiteral("select sourcefilename, bitrate from title where trackid = 5 and deleted = 0")),
              QStringList{left5 + "|32"});

    r = Mmkcli({"review", "--input", "Lied 3 (zweite)", "select 3", "action acImpAsDup"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Sql(QStringLiteral("select TrackName from title where deleted = 0 and sourcefilename = '%1'")
                      .arg(second + "/Anna Berg/Licht/3.mp3")),
              QStringList{"Lied 3 (zweite)"});
    EXPECT_EQ(Sql("select count(*) from title where deleted = 0"), QStringList{"7"});
}

TEST_F(ReviewTest, RenameExistingMovesTheRightTitle)
{
    const auto r = Mmkcli({"review", "--input", "Neuer Name", "--input", "Carl Dorn", "--input", "Schatten", "select 2",
                           "action acRenameExisting", "dump rows"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Rows(r.out, "row").size(), 6);
    EXPECT_EQ(Sql("select t.TrackName, a.ArtistName, b.AlbumName from title t join artist a on a.artistid = t.artistid "
                  "join album b on b.albumid = t.albumid where t.trackid = 2 and t.deleted = 0 and t.main = 1"),
              QStringList{"Neuer Name|Carl Dorn|Schatten"});
}

TEST_F(ReviewTest, SearchAndFilterSelectRows)
{
    const auto r = Mmkcli({"review", "--input", "5.mp3", "--input", "", "--input", "", "--input", "", "action acSearch", "dump rows",
                           "dump actions", "action acResetFilter", "dump rows"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList rows = Rows(r.out, "row");
    ASSERT_EQ(rows.size(), 1 + 6);
    EXPECT_TRUE(rows.first().contains(QStringLiteral("/5.mp3|")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("action|acResetFilter|1")));
    const auto none = Mmkcli({"review", "--input", "", "--input", "Niemand", "--input", "", "--input", "", "action acSearch"});
    EXPECT_TRUE(none.out.contains(QStringLiteral("Keine Titel gefunden"))) << none.out.toStdString();
}

TEST_F(ReviewTest, MissingLeftFileAndDeletedPartner)
{
    ASSERT_TRUE(QFile::remove(second + "/Anna Berg/Licht/6.mp3"));
    // Retry (the file is still missing), then Ignore: nothing changes.
    auto r = Mmkcli({"review", "--answer", "Retry", "--answer", "Ignore", "select 6", "action acImport", "dump rows"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Rows(r.out, "question").size(), 2) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("existiert nicht.")));
    EXPECT_EQ(Rows(r.out, "row").size(), 6);
    EXPECT_EQ(Sql("select count(*) from title where resolved = 1"), QStringList{"0"});
    // Abort stops the run.
    r = Mmkcli({"review", "--answer", "Abort", "select 6", "action acImport"});
    EXPECT_TRUE(r.out.contains(QStringLiteral("aborted"))) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(Sql("select count(*) from title where resolved = 1"), QStringList{"0"});

    // A partner deleted meanwhile: its duplicate is not listed.
    Sql("update title set deleted = 1 where trackid = 4 and deleted = 0");
    r = Mmkcli({"review", "dump rows"});
    EXPECT_EQ(Rows(r.out, "row").size(), 5);
    EXPECT_FALSE(r.out.contains(QStringLiteral("/4.mp3|")));
}

TEST_F(ReviewTest, SameFileOnBothSidesIsDecidedSilently)
{
    // A recorded duplicate that points to its title's own file (the same
    // folder imported twice): decided while the list fills, never listed.
    Sql("insert into title (trackid, artistid, albumid, TrackName, sourcefilename, resolved, deleted, main) "
        "select trackid, artistid, albumid, TrackName, sourcefilename, 0, 1, 1 from title where row_id = 1");
    auto r = Mmkcli({"review", "dump rows"});
    EXPECT_EQ(Rows(r.out, "row").size(), 6);
    for (const QString& row : Rows(r.out, "row"))
        EXPECT_TRUE(row.contains(second)) << row.toStdString();
    EXPECT_EQ(Rows(r.out, "changes").value(0), QStringLiteral("changes|0|rolledback|0"));
    // The duplicate row itself is marked, so the next fill does not find it again.
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from title where resolved = 1 and deleted = 1 and sourcefilename like '%1%'")
                      .arg(first)),
              QStringList{"1"});
    // In trash mode nothing is written.
    r = Mmkcli({"review", "--trash", "dump rows"});
    EXPECT_TRUE(Rows(r.out, "row").isEmpty());
    EXPECT_EQ(Sql("select count(*) from title where resolved = 1"), QStringList{"1"});
}

} // namespace
