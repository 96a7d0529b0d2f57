// The compilation search's two windows through the driver: the options with
// their limits, the review of the candidates (unticking, deleting, renaming,
// titles read on opening an album) and what applying leaves in the library.
#include "DupTestSupport.h"
#include "common/TestEnv.h"
#include "common/TextLines.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <memory>

using namespace duptest;

namespace {

using textlines::Lines;

// The library is filled directly through the global connection, which is then released; from there
// on each step and each query goes through a separate mmkcli process. The ids are fixed, so the
// tests can name albums and titles by number.
struct SamplerForms : DupLibraryTest {
    void SetUp() override
    {
        DupLibraryTest::SetUp();
        // A failed ASSERT in the base SetUp leaves only that function, so it has to be checked
        // here before the connection is used.
        if (HasFatalFailure())
            return;
        // The windows' texts are read in English, as the program shows them by default.
        english = std::make_unique<mmktest::StoredLanguage>("EN");
        const char* artists[] = {"Anna", "Bert", "Cleo", "Dora"};
        for (int i = 0; i < 4; ++i)
            Artist(i + 1, QString::fromLatin1(artists[i]));
        // "Bravo Hits" spread over three artists, "Kuschelrock" over two, and
        // a full album that shares its name with nothing.
        Album(10, 1, 1, QStringLiteral("Bravo Hits"));
        Album(11, 2, 1, QStringLiteral("Bravo Hits"));
        Album(12, 3, 1, QStringLiteral("Bravo Hits"));
        Album(20, 1, 1, QStringLiteral("Kuschelrock"));
        Album(21, 4, 1, QStringLiteral("Kuschelrock"));
        Album(30, 4, 1, QStringLiteral("Eigenes"));
        // The last number is the length in seconds, shown later as 03:00 for 180 and 03:20 for
        // 200. Album 12 gets two titles, each other album one.
        const TTitleRow titles[] = {
            {1, 1, 10, "Eins", "a", nullptr, 192, false, 180}, {2, 2, 11, "Zwei", "b", nullptr, 192, false, 180},
            {3, 3, 12, "Drei", "c", nullptr, 192, false, 180}, {4, 3, 12, "Vier", "d", nullptr, 192, false, 200},
            {5, 1, 20, "Fünf", "e", nullptr, 192, false, 180}, {6, 4, 21, "Sechs", "f", nullptr, 192, false, 180},
            {7, 4, 30, "Sieben", "g", nullptr, 192, false, 180},
        };
        for (const TTitleRow& t : titles)
            Title(t);
        // Track numbers equal the title ids, so title 4 is listed as number 4 although it is the
        // second title of its album.
        Exec(QStringLiteral("update title set tracknumber = trackid"));
        // The album rows were made without their titles, so the count is computed afterwards: 2
        // for album 12 and 1 for the others.
        Exec(QStringLiteral("update album set trackcount = (select count(*) from title where title.albumid = album.albumid)"));
        Commit();
        // The commit has to come first, as another process sees only committed rows. Freeing the
        // connection then leaves the database to the mmkcli runs.
        FreeGlobalConnection();
    }
    // Overrides the base class's TearDown, because the connection has already been given up at the
    // end of SetUp.
    void TearDown() override {}
    QString Ok(const QStringList& args)
    {
        const auto r = mmktest::Mmkcli(args, 120000);
        EXPECT_EQ(r.exitCode, 0) << args.join(' ').toStdString() << ": " << r.err.toStdString() << r.out.toStdString();
        return r.out.trimmed();
    }
    QString Sql(const QString& sql) { return Ok({"sql", sql}); }
    // The options dialog with low limits, its search run, then the steps on the result window.
    QStringList Review(const QStringList& answers, const QStringList& steps)
    {
        QStringList args{"gui"};
        for (const QString& a : answers)
            args << "--answer" << a;
        // A minimum of two albums lets in both shared names, Bravo Hits with three and Kuschelrock
        // with two, but not the single Eigenes. Lines of both windows and of the questions come
        // back in one list.
        args << "open TAutoSearchSamplerForm" << "set sMinAlbumCount=2" << "set sMaxTrackCount=5" << "set sMinLen=3" << "press btnOK";
        return Lines(Ok(args + steps));
    }
    std::unique_ptr<mmktest::StoredLanguage> english;
};

TEST_F(SamplerForms, LimitsAreClampedAndKeptAndTheTargetIsTheCompilationFolder)
{
    if (HasFatalFailure())
        return;
    // The pattern takes any folder text but wants 2 as the last field, the folder id in which the
    // tests below look for the applied compilation.
    QStringList dump = Lines(Ok({"gui", "open TAutoSearchSamplerForm", "dump sampler"}));
    EXPECT_TRUE(dump.filter(QRegularExpression("^target\\|.+\\|2$")).size() == 1) << dump.join('\n').toStdString();
    // Out of range both ways; a search with nothing to find keeps the dialog open.
    dump = Lines(Ok({"gui", "open TAutoSearchSamplerForm", "set sMinAlbumCount=50", "set sMaxTrackCount=0", "set sMinLen=1",
                     "press btnOK", "dump sampler"}));
    // 50 albums are cut to 30, while 0 tracks and a length of 1 are raised to 1 and 2. With 30
    // albums required, no name in this library qualifies, which gives the status checked next.
    EXPECT_TRUE(dump.contains("limits|30|1|2")) << dump.join('\n').toStdString();
    EXPECT_TRUE(dump.contains("status|No albums found.")) << dump.join('\n').toStdString();
    // A new process reads the limits back, so they were stored although the search found nothing.
    EXPECT_TRUE(Lines(Ok({"gui", "open TAutoSearchSamplerForm", "dump sampler"})).contains("limits|30|1|2"));
}

TEST_F(SamplerForms, TheResultListsNamesAlbumsAndTitlesOnOpening)
{
    if (HasFatalFailure())
        return;
    const QString folder = Sql("select foldername from folders where folderid = 1");
    // A path counts positions from 0: 0/2 is the third album under the first name, and 0/2/1 its
    // second title. Album 12 must be opened first, or its title nodes are not there to dump.
    const QStringList dump = Review({}, {"sampler-expand 0/2", "dump sampler", "close"});
    const QStringList nodes = dump.filter(QRegularExpression("^node\\|"));
    // value(0) yields an empty string when no node was printed, so the check fails cleanly instead
    // of reading past the list. It also fixes the order: the name with three albums is printed
    // first.
    EXPECT_EQ(nodes.value(0), QStringLiteral("node|0|1|Bravo Hits  [3 albums]|||||"));
    EXPECT_TRUE(nodes.contains("node|0/0|1|Anna|1|" + folder + "|||")) << nodes.join('\n').toStdString();
    // The tick field of a title node is empty; names and albums carry 0 or 1 there.
    EXPECT_TRUE(nodes.contains("node|0/2/0||Drei|||3|03:00|/music/3.mp3")) << nodes.join('\n').toStdString();
    EXPECT_TRUE(nodes.contains("node|0/2/1||Vier|||4|03:20|/music/4.mp3")) << nodes.join('\n').toStdString();
    EXPECT_TRUE(nodes.contains("node|1|1|Kuschelrock  [2 albums]|||||"));
    EXPECT_FALSE(dump.join('\n').contains("Eigenes"));
    // Opening an album does not count as a change, and so the close step needs no answer in the
    // list.
    EXPECT_TRUE(dump.contains("changed|0"));
}

TEST_F(SamplerForms, AppliedReviewMovesTickedAlbumsRenamesAndLeavesUntickedOnes)
{
    if (HasFatalFailure())
        return;
    const QString folder = Sql("select foldername from folders where folderid = 1");
    // Unticks all of Kuschelrock, gives the first name and the artist of its second album new
    // texts, and takes the third album out. The dump comes before OK, while the window still shows
    // the edits.
    const QStringList dump = Review({}, {"sampler-check 1 0", "sampler-rename 0 Bravo Hits 12", "sampler-rename 0/1 Bert B.",
                                         "sampler-check 0/2 0", "dump sampler", "press btnOK"});
    // The tick was taken from the name at 1, yet its album at 1/0 shows 0 too: unticking a name
    // passes down to its albums.
    EXPECT_TRUE(dump.contains("node|1/0|0|Anna|1|" + folder + "|||")) << dump.join('\n').toStdString();
    // The count still reads 3 albums, as it includes the unticked one.
    EXPECT_TRUE(dump.contains("node|0|1|Bravo Hits 12  [3 albums]|||||"));
    EXPECT_TRUE(dump.contains("changed|1"));
    // The compilation's album id is not known beforehand, so it is looked up by folder 2 and the
    // sampler flag. The ASSERT after it matters, because an empty id would make the next queries
    // malformed.
    const QString target = Sql("select albumid from album where folderid = 2 and sampler = 1 and main = 1 and deleted = 0");
    ASSERT_FALSE(target.isEmpty());
    EXPECT_EQ(Sql("select AlbumName from album where main = 1 and deleted = 0 and albumid = " + target), QStringLiteral("Bravo Hits 12"));
    // Titles 1 and 2 come from the ticked albums 10 and 11; 3 and 4 belong to album 12 and must
    // not be here.
    EXPECT_EQ(Lines(Sql("select trackid from title where main = 1 and deleted = 0 and albumid = " + target + " order by trackid")),
              (QStringList{"1", "2"}));
    // The unticked album of the group and the unticked group stay where they were.
    EXPECT_EQ(Lines(Sql("select albumid || ':' || folderid from album where albumid in (12, 20, 21) and main = 1 and deleted = 0 "
                        "order by albumid")),
              (QStringList{"12:1", "20:1", "21:1"}));
    // Renaming an album's node changes the artist's name, not the album's.
    EXPECT_EQ(Sql("select ArtistName from artist where artistid = 2 and main = 1 and deleted = 0"), QStringLiteral("Bert B."));
}

TEST_F(SamplerForms, DeletedEntriesAreSoftDeletedWhenApplied)
{
    if (HasFatalFailure())
        return;
    // A name (both Kuschelrock albums), one album, one title of an opened album.
    const QStringList dump = Review({"Yes", "Yes", "Yes"}, {"sampler-node 1", "action acDelete", "sampler-expand 0/2",
                                                           "sampler-node 0/2/1", "action acDelete", "sampler-node 0/1",
                                                           "action acDelete", "dump sampler", "press btnOK"});
    // The pattern allows a single number as the path, so it counts names only and leaves out
    // albums and titles. Kuschelrock is gone and Bravo Hits remains.
    EXPECT_EQ(dump.filter(QRegularExpression("^node\\|\\d+\\|")).size(), 1) << dump.join('\n').toStdString();
    EXPECT_EQ(dump.filter("question|").size(), 3);
    // The filter on deleted = 0 makes this hold for rows that are only marked; the query does not
    // tell a marked row from a missing one.
    EXPECT_EQ(Sql("select count(*) from album where albumid in (11, 20, 21) and main = 1 and deleted = 0"), QStringLiteral("0"));
    EXPECT_EQ(Sql("select count(*) from title where trackid = 4 and main = 1 and deleted = 0"), QStringLiteral("0"));
    // Of four titles under Bravo Hits two arrive: 2 went with its album 11, and 4 was deleted by
    // itself.
    EXPECT_EQ(Lines(Sql("select t.trackid from title t, album a where a.albumid = t.albumid and a.folderid = 2 and a.main = 1 "
                        "and a.deleted = 0 and t.main = 1 and t.deleted = 0 order by t.trackid")),
              (QStringList{"1", "3"}));
}

TEST_F(SamplerForms, ClosingAChangedReviewAsksAndNoKeepsTheLibrary)
{
    if (HasFatalFailure())
        return;
    // The deleted flag is part of the text and deleted albums are not filtered out, so even a soft
    // delete would change it.
    const QString before = Sql("select group_concat(albumid || ':' || folderid || ':' || deleted) from album order by albumid");
    // Cancel keeps the review open; No closes it and the options dialog stays.
    const QStringList dump = Review({"Cancel", "No"}, {"sampler-check 0 0", "close", "dump sampler", "close", "dump sampler"});
    // Both close steps asked, one answered with Cancel and one with No.
    EXPECT_EQ(dump.filter("question|").size(), 2);
    EXPECT_TRUE(dump.contains("node|0|0|Bravo Hits  [3 albums]|||||"));
    // The line appears once, although the script dumps twice: the first dump still shows the
    // review, the second the options dialog with its limits unchanged.
    EXPECT_TRUE(dump.filter(QRegularExpression("^limits\\|2\\|5\\|3$")).size() == 1) << dump.join('\n').toStdString();
    EXPECT_EQ(Sql("select group_concat(albumid || ':' || folderid || ':' || deleted) from album order by albumid"), before);
}

TEST_F(SamplerForms, ScreensOfOptionsAndResultInGermanAndEnglish)
{
    if (HasFatalFailure())
        return;
    const QString dir = qEnvironmentVariable("MMK_UI_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "MMK_UI_SCREENSHOT_DIR not set";
    if (!mmktest::HaveProgram("xvfb-run"))
        GTEST_SKIP() << "xvfb-run missing";
    QDir().mkpath(dir);
    for (const char* lang : {"DE", "EN"}) {
        // The program runs in a process of its own, so the language reaches it through the
        // settings store.
        ASSERT_EQ(mmktest::Mmkcli({"settings-store", "set", "Settings", "Language", QString::fromLatin1(lang)}).exitCode, 0);
        const QString l = QString::fromLatin1(lang).toLower();
        const QString options = dir + QStringLiteral("/compilation-search-%1.png").arg(l);
        const QString result = dir + QStringLiteral("/compilation-search-result-%1.png").arg(l);
        // The result window is opened directly, not by pressing OK in the options dialog, and an
        // album is opened with one of its titles selected before the second picture.
        const QStringList argv{"-a", "env", "QT_QPA_PLATFORM=xcb", mmktest::MmkcliPath(), "gui", "open TAutoSearchSamplerForm",
                               "shot " + options, "close", "open TAutoSearchSamplerResultForm 2 3 5", "sampler-expand 0/2",
                               "sampler-node 0/2/1", "shot " + result};
        const auto r = mmktest::Run("xvfb-run", argv, 120000);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
        EXPECT_GT(QFileInfo(options).size(), 1000);
        EXPECT_GT(QFileInfo(result).size(), 1000);
    }
    ASSERT_EQ(mmktest::Mmkcli({"settings-store", "set", "Settings", "Language", "DE"}).exitCode, 0);
}

} // namespace
