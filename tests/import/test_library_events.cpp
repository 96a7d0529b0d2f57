// The library-change notices of the engine: what an import, a rename, a
// commit and a rollback announce, with the ids of the rows they changed.
#include "ImportTestUtil.h"
#include "common/LibraryEventLog.h"
#include "common/TestEnv.h"
#include "database/AdditionalArtists.h"
#include "database/Connection.h"
#include "database/MergeServices.h"
#include "import/Merge.h"

#include <QCoreApplication>
#include <QObject>
#include <functional>
#include <gtest/gtest.h>

namespace {

using importtest::Id;
using importtest::Scalar;

// Runs real imports, renames, commits and rollbacks on small generated MP3 files and checks the
// notices the engine sends while doing so. A LibraryEventLog collects them as text lines, such as
// a kind with its row ids, and Take hands over the lines gathered since the last call. After
// imports and renames the tests commit the open transaction before they read the log. Engines are
// made afresh for commits and rollbacks, which works because the previews live in the database and
// not in the engine that made them.
struct LibraryEventsTest : importtest::ToneLibraryTest {
    void SetUp() override
    {
        ToneLibraryTest::SetUp();
        // A plain return does not keep gtest from running the test body, so each test asks Ready()
        // again.
        if (!Ready())
            return;
        lib = mmktest::FreshDir(QStringLiteral("library"));
    }
    // The caller owns the engine; one used as a temporary lives to the end of its statement.
    std::unique_ptr<TMerge> Engine()
    {
        auto e = std::make_unique<TMerge>();
        e->CommitTargetFolder = lib;
        e->SaveTags = false;
        return e;
    }
    // All files carry the same album, so titles by one artist differ in name and track number.
    QString Mp3(const QString& name, const QString& artist, const QString& title, int track)
    {
        return importtest::ToneMp3(mmktest::TestHome() + QStringLiteral("/tone.wav"), dir + QLatin1Char('/') + name, artist,
                                   QStringLiteral("Events"), title, track);
    }

    QString lib;
};

TEST_F(LibraryEventsTest, ImportRenameCommitAndRollbackAnnounceTheirRows)
{
    if (!Ready())
        return;
    const QString a = Mp3("a.mp3", QStringLiteral("Anna Berg"), QStringLiteral("One"), 1);
    const QString b = Mp3("b.mp3", QStringLiteral("Anna Berg"), QStringLiteral("Two"), 2);
    mmktest::LibraryEventLog log;

    auto m = Engine();
    ASSERT_TRUE(m->ImportFile(a, nullptr, false));
    // Read at once, as the next import puts its own id there.
    const int one = m->LastTitleID;
    ASSERT_TRUE(m->ImportFile(b, nullptr, false));
    const int two = m->LastTitleID;
    GlobalConnection->CommitTrans();
    ASSERT_NE(one, two);
    // The pending line is a state and not a count: it stays 1 with two previews waiting.
    EXPECT_EQ(log.Take(), (QStringList{QStringLiteral("titles:%1").arg(one), "pending:1", QStringLiteral("titles:%1").arg(two),
                                       "pending:1"}))
        << "each imported title, as a preview";

    EXPECT_EQ(m->RenameTitle(one, 1, QStringLiteral("One (live)"), -1, -1, QString(), QString(), -1), one);
    GlobalConnection->CommitTrans();
    EXPECT_EQ(log.Take(), (QStringList{QStringLiteral("titles:%1").arg(one), "pending:1"}));

    const int artist = Id(QStringLiteral("select artistid from title where trackid = %1 and main = 1 and deleted = 0").arg(one));
    m->RenameArtist(artist, 1, QStringLiteral("Anna Berg-Lind"), false);
    GlobalConnection->CommitTrans();
    // Just the artist's notice and the closing pending line are fixed; a rename of an artist may
    // announce other rows between them.
    const QStringList renamed = log.Take();
    EXPECT_TRUE(renamed.endsWith(QStringLiteral("pending:1"))) << renamed.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(renamed.contains(QStringLiteral("artists:%1").arg(artist))) << renamed.join(QLatin1Char(' ')).toStdString();

    auto commit = Engine();
    commit->CommitPreview();
    ASSERT_EQ(commit->CommittedTitleCount, 2);
    const QStringList committed = log.Take();
    ASSERT_GE(committed.size(), 2) << committed.join(QLatin1Char(' ')).toStdString();
    // In the order the run took them.
    EXPECT_TRUE(committed.at(committed.size() - 2) == QStringLiteral("committed:%1,%2").arg(one).arg(two)
                || committed.at(committed.size() - 2) == QStringLiteral("committed:%1,%2").arg(two).arg(one))
        << committed.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(committed.last(), QStringLiteral("pending:0")) << "nothing is left to commit or roll back";

    // A change after the commit, then taken back.
    EXPECT_EQ(m->RenameTitle(two, 1, QStringLiteral("Two (edit)"), -1, -1, QString(), QString(), -1), two);
    GlobalConnection->CommitTrans();
    EXPECT_EQ(log.Take(), (QStringList{QStringLiteral("titles:%1").arg(two), "pending:1"}));
    // The title was committed as \"Two\" before the edit, so the rollback has that row to return
    // to. Its notice carries no ids.
    Engine()->RollbackPreview();
    EXPECT_EQ(log.Take(), (QStringList{"rolledback", "pending:0"}));
    EXPECT_EQ(Scalar(QStringLiteral("select trackname from title where trackid = %1 and main = 1 and deleted = 0").arg(two)),
              QStringLiteral("Two"));
}

TEST_F(LibraryEventsTest, ACommitOfASelectionLeavesTheOtherPreviewsPending)
{
    if (!Ready())
        return;
    auto m = Engine();
    ASSERT_TRUE(m->ImportFile(Mp3("a.mp3", QStringLiteral("Carl Dorn"), QStringLiteral("One"), 1), nullptr, false));
    const int one = m->LastTitleID;
    ASSERT_TRUE(m->ImportFile(Mp3("b.mp3", QStringLiteral("Carl Dorn"), QStringLiteral("Two"), 2), nullptr, false));
    GlobalConnection->CommitTrans();
    // Created after the imports, so it hears nothing but the commit.
    mmktest::LibraryEventLog log;
    auto commit = Engine();
    // The flag and the list of ids are set together; the second title is left out and has to
    // remain a preview, hence pending:1 at the end.
    commit->CommitSelectionOnly = true;
    commit->CommitSelection = QString::number(one);
    commit->CommitPreview();
    ASSERT_EQ(commit->CommittedTitleCount, 1);
    const QStringList lines = log.Take();
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines.mid(lines.size() - 2), (QStringList{QStringLiteral("committed:%1").arg(one), "pending:1"}));
}

// Whatever turns a committed row into a preview says so: the main window's
// commit actions hear of it from nowhere else.
TEST_F(LibraryEventsTest, EveryWayToAPreviewOfACommittedRowAnnouncesIt)
{
    if (!Ready())
        return;
    auto m = Engine();
    ASSERT_TRUE(m->ImportFile(Mp3("a.mp3", QStringLiteral("Gerd Hahn"), QStringLiteral("One"), 1), nullptr, false));
    const int title = m->LastTitleID;
    GlobalConnection->CommitTrans();
    // The title has to be committed first, as the cases are about turning a committed row back
    // into a preview.
    Engine()->CommitPreview();
    const int album = Id(QStringLiteral("select albumid from title where trackid = %1 and main = 1 and deleted = 0").arg(title));
    const int other = Id(QStringLiteral("select artistid from title where trackid = %1 and main = 1 and deleted = 0").arg(title));
    const struct {
        const char* what;
        std::function<void()> change;
        QString notice;
    } cases[] = {
        {"a title copied to its preview (the synchronisation's track numbers)", [&] { TMerge::CopyTitleToPreview(title); },
         QStringLiteral("titles:%1").arg(title)},
        {"additional artists saved for a title",
         [&] {
             TAdditionalArtistList list(title);
             list.Add(new TAdditionalArtistItem(title, other, 1, QStringLiteral(" feat.")));
             SaveAdditionalArtists(title, list);
         },
         QStringLiteral("titles:%1").arg(title)},
        {"an album copied to its preview by the database layer", [&] { MergeCopyAlbumToPreview(album); },
         QStringLiteral("albums:%1").arg(album)},
    };
    for (const auto& c : cases) {
        // Each case needs a library without previews or rows marked deleted, so this also checks
        // that the rollback of the case before cleared up fully.
        ASSERT_EQ(Scalar(QStringLiteral("select count(*) from title where preview = 1 or deleted = 1")), QStringLiteral("0")) << c.what;
        // One log for each case: the notices of the rollback at the end of a pass go to a log that
        // ends with it.
        mmktest::LibraryEventLog log;
        c.change();
        GlobalConnection->CommitTrans();
        const QStringList lines = log.Take();
        EXPECT_TRUE(lines.contains(c.notice)) << c.what << ": " << lines.join(QLatin1Char(' ')).toStdString();
        // For an empty list value(-1) gives an empty string, so a missing notice fails the check
        // instead of reading outside the list.
        EXPECT_EQ(lines.value(lines.size() - 1), QStringLiteral("pending:1")) << c.what << ": " << lines.join(QLatin1Char(' ')).toStdString();
        Engine()->RollbackPreview();
    }
}

TEST_F(LibraryEventsTest, AnEnginesFirstUnsavedChangeIsAnnouncedOnceForTheStatusBar)
{
    if (!Ready())
        return;
    int announced = 0;
    // Declared after the counter and so destroyed before it: the connection ends with the context,
    // and the lambda cannot reach a counter that is gone.
    QObject context;
    QObject::connect(&LibraryEvents(), &TLibraryEvents::FirstUnsavedChange, &context, [&announced] { ++announced; });
    const struct {
        const char* what;
        bool notify;
        int announced;
    } cases[] = {
        {"an engine that tells", true, 1},
        {"an engine told to keep quiet (the import wizard's own)", false, 0},
    };
    // Runs on through both cases, giving u0 to u3, so the second engine imports new files and not
    // those of the first.
    int n = 0;
    for (const auto& c : cases) {
        announced = 0;
        auto m = Engine();
        m->SetAnnounceFirstUnsavedChange(c.notify);
        // Two imports by one engine, yet a single announcement is expected from the engine that
        // tells.
        for (int t = 1; t <= 2; ++t, ++n)
            ASSERT_TRUE(m->ImportFile(Mp3(QStringLiteral("u%1.mp3").arg(n), QStringLiteral("Eva Falk"),
                                          QStringLiteral("Song %1").arg(n), t),
                                      nullptr, false));
        GlobalConnection->CommitTrans();
        // Lets notices that were queued arrive before the count is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(announced, c.announced) << c.what;
    }
}

} // namespace
