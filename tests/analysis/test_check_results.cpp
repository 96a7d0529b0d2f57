// Check results in the library: title.quality and the checkrel rows through
// the preview cycle (update, mark as OK, copy, commit, rollback).
#include "AnalysisTestSupport.h"

#include "analysis/AnalyzeTools.h"
#include "analysis/ErrorDetector.h"
#include "import/CheckInfoHooks.h"

using namespace analysistest;

namespace {

struct CheckResultsTest : LibraryTest {
    static QStringList Rows(int track)
    {
        return Column(QStringLiteral("select seconds, errtype, preview, deleted from checkrel where trackid = %1 order by rowid").arg(track));
    }
    static QString Quality(int track)
    {
        return FirstRow(QStringLiteral("select quality from title where trackid = %1 and main = 1").arg(track));
    }
    static TResultItem Result(const QString& file, const QList<TSilenceItem>& items)
    {
        TSilenceList l;
        for (const TSilenceItem& i : items)
            l.Add(i);
        return TResultItem(file, l);
    }
};

TSilenceItem Dropout(double at) { return TSilenceItem(0, at, at + 0.07, 0, false); }

} // namespace

TEST_F(CheckResultsTest, OutcomeGoesToEveryTitleOfTheFileMatchedIgnoringCase)
{
    const QString file = QStringLiteral("/music/Rock'n Roll/Don't Stop.mp3");
    Title(1, 10, file, 200);
    Title(2, 20, QStringLiteral("/MUSIC/rock'n roll/don't stop.MP3"), 200); // another library's row
    Title(3, 10, QStringLiteral("/music/other.mp3"), 200);
    Exec(QStringLiteral("update title set filename = '', sourcefilename = ? where trackid = 2"), {QStringLiteral("/MUSIC/rock'n roll/don't stop.MP3")});
    const TResultItem r = Result(file, {Dropout(60.4), Dropout(90.6)});
    TAnalyzeTools::UpdateCheckInfo(&r, file);
    for (int id : {1, 2}) {
        EXPECT_EQ(Quality(id), QStringLiteral("1")) << id;
        EXPECT_EQ(Rows(id), (QStringList{"60|1|1|0", "91|1|1|0"})) << id;
    }
    EXPECT_EQ(Quality(3), QStringLiteral("null"));
    EXPECT_TRUE(Rows(3).isEmpty());
}

TEST_F(CheckResultsTest, NineFindingsAreKeptAndTheQualityCountsAll)
{
    const QString file = QStringLiteral("/music/many.flac");
    Title(1, 10, file, 600);
    QList<TSilenceItem> items;
    for (int i = 0; i < 11; ++i)
        items << Dropout(10 + 10 * i);
    TSilenceItem error(0, 500, 500, 0, true);
    items << error; // the 12th finding: an error
    const TResultItem r = Result(file, items);
    TAnalyzeTools::UpdateCheckInfo(&r, file);
    EXPECT_EQ(Rows(1).size(), 9);
    EXPECT_EQ(Quality(1), QStringLiteral("3"));
}

TEST_F(CheckResultsTest, MarkAsOkAndANewerOutcomeSupersedeTheOldRows)
{
    const QString file = QStringLiteral("/music/a.mp3");
    Title(1, 10, file, 200);
    TSilenceItem over(0, 190, 190, 0, false);
    over.Overlength = true;
    const TResultItem first = Result(file, {Dropout(30), over});
    TAnalyzeTools::UpdateCheckInfo(&first, file);
    TAnalyzeTools::CommitCheckInfo();
    EXPECT_EQ(Rows(1), (QStringList{"30|1|0|0", "190|2|0|0"}));
    EXPECT_EQ(Quality(1), QStringLiteral("2"));
    // Marked as OK: quality 0, the committed rows only marked deleted.
    TAnalyzeTools::UpdateCheckInfo(nullptr, file);
    EXPECT_EQ(Quality(1), QStringLiteral("0"));
    EXPECT_EQ(Rows(1), (QStringList{"30|1|0|1", "190|2|0|1"}));
    // A rollback brings them back; a commit takes them away.
    TAnalyzeTools::RollbackCheckInfo();
    EXPECT_EQ(Rows(1), (QStringList{"30|1|0|0", "190|2|0|0"}));
    TAnalyzeTools::UpdateCheckInfo(nullptr, file);
    TAnalyzeTools::CommitCheckInfo();
    EXPECT_TRUE(Rows(1).isEmpty());
    // A preview row superseded in the same edit goes at once.
    const TResultItem again = Result(file, {Dropout(44)});
    TAnalyzeTools::UpdateCheckInfo(&again, file);
    TAnalyzeTools::UpdateCheckInfo(&again, file);
    EXPECT_EQ(Rows(1), (QStringList{"44|1|1|0"}));
    // Nothing to do for neither a result nor a name, or a file of no title.
    TAnalyzeTools::UpdateCheckInfo(nullptr, QString());
    TAnalyzeTools::UpdateCheckInfo(&again, QStringLiteral("/music/unknown.mp3"));
    EXPECT_EQ(Column(QStringLiteral("select count(*) from checkrel")), QStringList{"1"});
}

TEST_F(CheckResultsTest, CopyMovesTheRowsAndTheirQuality)
{
    Title(1, 10, QStringLiteral("/music/old.mp3"), 200);
    Title(2, 10, QStringLiteral("/music/new.mp3"), 200);
    Exec(QStringLiteral("insert into checkrel (trackid, errtype, seconds, preview, deleted) values (1, 1, 30, 0, 0), (1, 3, 0, 0, 0), (2, 1, 5, 0, 0)"));
    TAnalyzeTools::CopyCheckInfo(1, 2);
    EXPECT_EQ(Rows(2), (QStringList{"5|1|0|1", "30|1|1|0", "0|3|1|0"}));
    EXPECT_EQ(Rows(1), (QStringList{"30|1|0|1", "0|3|0|1"}));
    EXPECT_EQ(Quality(2), QStringLiteral("3"));
    // A source without rows: the target counts as analysed without finding.
    Title(3, 10, QStringLiteral("/music/third.mp3"), 200);
    TAnalyzeTools::CopyCheckInfo(3, 2);
    EXPECT_EQ(Quality(2), QStringLiteral("0"));
    TAnalyzeTools::ClearCheckInfo(2);
    EXPECT_EQ(Column(QStringLiteral("select count(*) from checkrel where trackid = 2 and deleted = 0")), QStringList{"0"});
}

// The engine's hook for a title that takes another's place: the findings
// move with it; a title never analysed stays never analysed.
TEST_F(CheckResultsTest, TheEngineHookMovesFindingsOnlyWhenThereAreAny)
{
    InstallCheckInfoHooks();
    ASSERT_TRUE(bool(CheckInfoHooks().Copy));
    Title(1, 10, QStringLiteral("/music/old.mp3"), 200);
    Title(2, 10, QStringLiteral("/music/new.mp3"), 200);
    Title(3, 10, QStringLiteral("/music/never.mp3"), 200);
    Title(4, 10, QStringLiteral("/music/never2.mp3"), 200);
    Exec(QStringLiteral("insert into checkrel (trackid, errtype, seconds, preview, deleted) values (1, 2, 30, 0, 0)"));
    CheckInfoHooks().Copy(1, 2);
    EXPECT_EQ(Rows(2), QStringList{"30|2|1|0"});
    EXPECT_EQ(Quality(2), QStringLiteral("2"));
    CheckInfoHooks().Copy(3, 4);
    EXPECT_EQ(Quality(4), QStringLiteral("null"));
    EXPECT_TRUE(Rows(4).isEmpty());
}
