// The search for music files with errors over the library: which titles it
// takes, what it stores, its periodic commits (never the user's open edit),
// cancelling, and the closing message.
#include "AnalysisTestSupport.h"

#include "analysis/MusicErrorSearch.h"
#include "core/ProgramState.h"

using namespace analysistest;

namespace {

// Both FLAC files are built once per test and shared by the tests as paths. A test that needs the
// same audio under a second title works on a CopyOf, so that each title has its own file.
struct ErrorSearchTest : LibraryTest {
    QString gap80, clean, cut;
    void SetUp() override
    {
        LibraryTest::SetUp();
        if (!Ready())
            return;
        // The three parts add up to 240 s (60 + 0.08 + 179.92), the length the tests store for
        // this title. The gap is therefore the only thing to find, at second 60.
        gap80 = FlacFixture(QStringLiteral("gap80.flac"), {SineFor(60), SilenceFor(0.08), SineFor(179.92)});
        clean = FlacFixture(QStringLiteral("clean30.flac"), {SineFor(30)});
        ASSERT_FALSE(gap80.isEmpty());
        ASSERT_FALSE(clean.isEmpty());
    }
    // Gives one text per finding in track order, joined by blanks: "1|60|1|1|0" is track 1, second
    // 60, errtype 1, preview 1, not deleted. No rows give an empty string.
    static QString Checks()
    {
        return Column(QStringLiteral("select trackid, seconds, errtype, preview, deleted from checkrel order by trackid, rowid")).join(QLatin1Char(' '));
    }
    static QString Qualities()
    {
        return Column(QStringLiteral("select trackid, quality from title where main = 1 order by trackid")).join(QLatin1Char(' '));
    }
};

} // namespace

TEST_F(ErrorSearchTest, StoresTheFindingsAndARollbackUndoesThem)
{
    Title(1, 10, gap80, 240);
    Title(2, 10, CopyOf(clean, QStringLiteral("wrong-length.flac")), 200); // the library's length is wrong
    Title(3, 10, clean, 30);
    // The titles are committed before the user's edit begins. The rollback below can then undo
    // only what the search wrote, and the three rows remain with quality null.
    GlobalConnection->CommitTrans();
    GlobalConnection->BeginTrans(); // the user's open edit
    TMusicErrorSearch s;
    s.Run();
    EXPECT_EQ(s.Stats().Total, 3);
    EXPECT_EQ(s.Stats().Analysed, 3);
    EXPECT_EQ(s.Stats().FilesWithFindings, 2);
    // Title 3 gets 0 for a file without findings, which differs from null for one not analysed.
    // Title 2 is stored with 200 s but its audio ends at 30, hence the finding at second 30.
    EXPECT_EQ(Qualities(), QStringLiteral("1|1 2|3 3|0"));
    EXPECT_EQ(Checks(), QStringLiteral("1|60|1|1|0 2|30|3|1|0"));
    EXPECT_EQ(GlobalConnection->SavepointDepth, 1); // the edit is still open
    EXPECT_FALSE(IsJobRunning());
    GlobalConnection->RollbackTrans();
    EXPECT_EQ(Qualities(), QStringLiteral("1|null 2|null 3|null"));
    EXPECT_EQ(Checks(), QString());
}

TEST_F(ErrorSearchTest, AnalysedTitlesAreSkippedUnlessForced)
{
    Title(1, 10, clean, 30);
    Title(2, 10, CopyOf(clean, QStringLiteral("clean30-2.flac")), 30);
    // Quality 0 already counts as analysed, so the plain run takes title 1 alone. The forced run
    // adds title 2 but still leaves out the deleted title 3, which makes 2.
    Exec(QStringLiteral("update title set quality = 0 where trackid = 2"));
    Title(3, 10, CopyOf(clean, QStringLiteral("clean30-3.flac")), 30);
    Exec(QStringLiteral("update title set deleted = 1 where trackid = 3"));
    TMusicErrorSearch query;
    QStringList files;
    query.OnFile = [&](const QString& f) { files << f; };
    query.Run();
    EXPECT_EQ(query.Stats().Total, 1);
    EXPECT_EQ(files.size(), 1);
    TMusicErrorSearch forced;
    forced.ForceRecalc = true;
    forced.Run();
    EXPECT_EQ(forced.Stats().Total, 2);

    // List mode: a deleted title and an analysed one are skipped, not counted
    // as findings; an unknown id too.
    TMusicErrorSearch list;
    // The runs above stored a quality for title 1; without this reset all four ids would be
    // skipped.
    Exec(QStringLiteral("update title set quality = null where trackid = 1"));
    list.TrackIds = {3, 2, 99, 1};
    list.Run();
    EXPECT_EQ(list.Stats().Total, 4);
    EXPECT_EQ(list.Stats().Position, 4);
    EXPECT_EQ(list.Stats().Skipped, 3);
    EXPECT_EQ(list.Stats().Analysed, 1);
    EXPECT_EQ(list.Stats().FilesWithFindings, 0);
}

TEST_F(ErrorSearchTest, MissingAndVanishingFilesArePassedOverAndTheRunGoesOn)
{
    const QString gone = WorkDir() + QStringLiteral("/gone.flac");
    const QString vanishing = WorkDir() + QStringLiteral("/vanishing.flac");
    // QFile::copy does not overwrite, so a leftover of an earlier run has to go first.
    QFile::remove(vanishing);
    ASSERT_TRUE(QFile::copy(clean, vanishing));
    Title(1, 10, gone, 30);
    Title(2, 10, clean, 30);
    Title(3, 10, vanishing, 30);
    TMusicErrorSearch s;
    // The file disappears once the run has reached title 2, when title 3 is already part of it.
    // Position therefore still reaches 3, while title 3 keeps its null quality.
    s.OnFile = [&](const QString& f) {
        if (f == clean)
            QFile::remove(vanishing); // removed while the job runs
    };
    s.Run();
    EXPECT_EQ(s.Stats().Position, 3);
    EXPECT_EQ(s.Stats().Analysed, 1);
    EXPECT_EQ(Qualities(), QStringLiteral("1|null 2|0 3|null"));
}

TEST_F(ErrorSearchTest, WorkIsCommittedEvery501EntriesButNeverTheUsersEdit)
{
    for (int i = 1; i <= 502; ++i)
        Title(i, 10, QStringLiteral("/nowhere/%1.mp3").arg(i), 30);
    Title(1000, 10, clean, 30);
    int commits = 0;
    GlobalConnection->StatementTrace = [&](const QString& sql) {
        if (sql.startsWith(QLatin1String("COMMIT"), Qt::CaseInsensitive))
            ++commits;
    };
    TMusicErrorSearch s;
    // The one title with a real file goes first, so there is work to commit when the 501st entry
    // is reached.
    s.TrackIds = {1000};
    for (int i = 1; i <= 502; ++i)
        s.TrackIds << i;
    s.Run();
    // After 501 entries; the last entry (a missing file) wrote nothing, so
    // the end has no work left to commit.
    EXPECT_EQ(commits, 1);
    // Inside the user's edit nothing is committed.
    commits = 0;
    GlobalConnection->BeginTrans();
    TMusicErrorSearch again;
    again.TrackIds = s.TrackIds;
    // Title 1000 was analysed by the first run. Without force nothing would be written, and zero
    // commits would prove nothing.
    again.ForceRecalc = true;
    again.Run();
    // The trace refers to the local counter and must be removed before the test returns.
    GlobalConnection->StatementTrace = nullptr;
    EXPECT_EQ(commits, 0);
    EXPECT_EQ(GlobalConnection->SavepointDepth, 1);
}

TEST_F(ErrorSearchTest, CancelStopsAndKeepsWhatWasStored)
{
    Title(1, 10, clean, 30);
    Title(2, 10, gap80, 240);
    Title(3, 10, CopyOf(clean, QStringLiteral("clean30-3.flac")), 30);
    TMusicErrorSearch s;
    s.TrackIds = {1, 2, 3};
    // The cancel comes while title 2 is being handled: it counts in Position, but its result is
    // not stored.
    s.OnFile = [&](const QString& f) {
        if (f == gap80)
            s.Cancel();
    };
    s.Run();
    EXPECT_TRUE(s.Cancelled());
    EXPECT_EQ(s.Stats().Position, 2);
    EXPECT_EQ(Qualities(), QStringLiteral("1|0 2|null 3|null"));
    EXPECT_EQ(TMusicErrorSearch::ClosingMessage(true, 3, 2, 0),
              QStringLiteral("Prüflauf abgebrochen.\n2 Dateien überprüft, keine Fehler gefunden."));
}

TEST(ErrorSearchMessage, Texts)
{
    // A cancelled run reports the position it reached, not the total: 9 titles stopped at 4 read
    // "4 Dateien".
    const struct {
        bool cancelled;
        int total, position, findings;
        const char* text;
    } cases[] = {
        {false, 1, 1, 0, "Prüflauf Beendet.\nEine Datei überprüft.keine Fehler gefunden."},
        {false, 5, 5, 1, "Prüflauf Beendet.\n5 Dateien überprüft, einen Fehler gefunden."},
        {false, 5, 5, 3, "Prüflauf Beendet.\n5 Dateien überprüft, 3 Fehler gefunden."},
        {false, 0, 0, 0, "Prüflauf Beendet.\nKeine Dateien zum Überprüfen vorhanden."},
        {true, 9, 4, 2, "Prüflauf abgebrochen.\n4 Dateien überprüft, 2 Fehler gefunden."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TMusicErrorSearch::ClosingMessage(c.cancelled, c.total, c.position, c.findings), QString::fromUtf8(c.text));
}
