// The main window's clean-up commands through "mmkcli gui": play counters,
// emptying a node, deleting all titles, failed titles, empty albums and
// artists, each behind its question.
#include "MainWindowSessionFixture.h"

namespace {

using namespace mainwindowtest;

// The library holds two albums of different artists, three titles in "Erstes" and two in
// "Zweites". Most tests act on the first and use the second to show that a command stays within
// its target.
class CleanUpActions : public MainWindowSession {
protected:
    void SetUp() override
    {
        MainWindowSession::SetUp();
        // The base class may have skipped the test. Its skip does not leave this function, so it
        // has to be asked for here.
        if (IsSkipped())
            return;
        ImportedAlbum(QStringLiteral("a"), QStringLiteral("Anna Berg"), QStringLiteral("Erstes"), 3);
        ImportedAlbum(QStringLiteral("b"), QStringLiteral("Bo Carl"), QStringLiteral("Zweites"), 2);
        // Clears the preview marks of the import, so that the commands meet committed rows, and
        // gives each title the same play data. A reset then shows up as a change from 4:45000.0 to
        // 0:null.
        Sql(QStringLiteral("update title set preview = 0, playcount = 4, lastplayed = 45000; update album set preview = 0; "
                           "update artist set preview = 0"));
    }
    // Returns the play data of an album as one string in track order, such as
    // "4:45000.0,0:null,4:45000.0". The inner select fixes the order before the rows are joined.
    QString Played(const QString& album)
    {
        // A null lastplayed would make the whole concatenation null, and group_concat leaves nulls
        // out. The ifnull keeps such a title visible in the result.
        return Sql(QStringLiteral("select group_concat(playcount || ':' || ifnull(lastplayed, 'null'), ',') from "
                                  "(select playcount, lastplayed from title join album using (albumid) where albumname = '%1' "
                                  "order by tracknumber)")
                       .arg(album))
            .value(0);
    }
    // Counts the titles not marked deleted. Marked rows and removed rows both lower the number, so
    // tests that care about the difference count the table itself.
    QString Alive(const QString& album)
    {
        return Sql(QStringLiteral("select count(*) from title join album using (albumid) where albumname = '%1' and title.deleted = 0")
                       .arg(album))
            .value(0);
    }
};

} // namespace

// The three runs work on the same database one after the other, so each starts from what the last
// one left. The focus decides the target: the tree means the whole node, the list means the
// selected rows.
TEST_F(CleanUpActions, PlayCountersAreResetForTheNodeOrTheSelectionAfterTheQuestion)
{
    const QString path = AlbumPath(QStringLiteral("Erstes"));
    // No: nothing changes.
    auto r = Gui({"--answer", "No"}, {"select tree " + path, "focus tree", "enable", "action acClearPlayCouter"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The question names the number of titles it will touch, here the three of the album.
    EXPECT_TRUE(r.out.contains(QStringLiteral("Wiedergabeinfos für 3 Titel zurücksetzen?"))) << r.out.toStdString();
    EXPECT_EQ(Played(QStringLiteral("Erstes")), QStringLiteral("4:45000.0,4:45000.0,4:45000.0"));
    // One selected title: the singular question, only that title.
    r = Gui({"--answer", "Yes"}, {"select tree " + path, "focus list", "select list 1", "enable", "action acClearPlayCouter"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Wiedergabeinfos für 1 Titel zurücksetzen?"))) << r.out.toStdString();
    // Exactly one of the three titles may be reset. The count does not depend on which row the
    // list shows at index 1.
    EXPECT_EQ(Played(QStringLiteral("Erstes")).count(QStringLiteral("0:null")), 1);
    // The whole album node; the other album keeps its counts.
    r = Gui({"--answer", "Yes"}, {"select tree " + path, "focus tree", "enable", "action acClearPlayCouter"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Played(QStringLiteral("Erstes")), QStringLiteral("0:null,0:null,0:null"));
    // Checked at the end, after all three runs, so it covers each of them.
    EXPECT_EQ(Played(QStringLiteral("Zweites")), QStringLiteral("4:45000.0,4:45000.0"));
}

// The same script runs twice and only the answer differs. The first run shows that the question
// comes before any change, the second that the command stops at the album's border.
TEST_F(CleanUpActions, EmptyingAnAlbumMarksItsTitlesDeletedAndAsksFirst)
{
    const QString path = AlbumPath(QStringLiteral("Erstes"));
    auto r = Gui({"--answer", "No"}, {"select tree " + path, "focus tree", "enable", "action acEmptyOut"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The question names the album, so a wrong target would show up in the text even before
    // anything is deleted.
    EXPECT_TRUE(r.out.contains(QStringLiteral("alle Titel des Albums \"Erstes\" löschen?"))) << r.out.toStdString();
    EXPECT_EQ(Alive(QStringLiteral("Erstes")), QStringLiteral("3"));
    r = Gui({"--answer", "Yes"}, {"select tree " + path, "focus tree", "enable", "action acEmptyOut"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Alive(QStringLiteral("Erstes")), QStringLiteral("0"));
    EXPECT_EQ(Alive(QStringLiteral("Zweites")), QStringLiteral("2"));
}

// Two answers are prepared because the command asks twice. The count runs over all rows without
// looking at the deleted mark, so the second run shows that the titles are really removed and not
// just marked.
TEST_F(CleanUpActions, DeletingAllTitlesNeedsTwoYesesAndKeepsArtistsAndAlbums)
{
    // The second question answered No: nothing goes.
    auto r = Gui({"--answer", "Yes", "--answer", "No"}, {"focus tree", "enable", "action acClearTracks"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Both questions appear although the second is refused, so the first Yes alone leads only to
    // the second question.
    EXPECT_EQ(Lines(r.out, "question|").size(), 2) << r.out.toStdString();
    // Three titles of one album and two of the other make five.
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from title")), QStringList{"5"});
    r = Gui({"--answer", "Yes", "--answer", "Yes"}, {"focus tree", "enable", "action acClearTracks"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from title")), QStringList{"0"});
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from album where deleted = 0")), QStringList{"2"});
}

// The first run prepares no answer, since with nothing to delete there is only a notice.
TEST_F(CleanUpActions, FailedTitlesAreDeletedOnlyWhenThereAreAny)
{
    auto r = Gui({}, {"focus tree", "enable", "action acRemoveImportFailures"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Es wurden keine Einträge gefunden"))) << r.out.toStdString();
    // Track 2 exists in both albums, so two titles are marked. The question must then say 2, and
    // three of the five titles remain.
    Sql(QStringLiteral("update title set commitfailed = 1 where tracknumber = 2"));
    r = Gui({"--answer", "Yes"}, {"focus tree", "enable", "action acRemoveImportFailures"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("2 Einträge werden jetzt gelöscht. Fortfahren?"))) << r.out.toStdString();
    // Failed titles are removed from the table, as the count has no condition on the deleted mark.
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from title")), QStringList{"3"});
}

// Unlike titles deleted in bulk, albums and artists keep their rows and get deleted = 1, which is
// what the queries look for.
TEST_F(CleanUpActions, EmptyAlbumsAndArtistsAreMarkedDeleted)
{
    // Bo Carl's titles are gone: his album and he himself are empty.
    Sql(QStringLiteral("delete from title where albumid in (select albumid from album where albumname = 'Zweites')"));
    // One prepared Yes serves both commands. The albums go first and the artists after them, so Bo
    // Carl has neither a title nor a living album when his turn comes.
    auto r = Gui({"--answer", "Yes"}, {"focus tree", "enable", "click LeereAlbenlschen1", "click LeereInterpretenlschen1"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Lines(r.out, "question|").size(), 2) << r.out.toStdString();
    // The exact list shows that "Zweites" is the only album marked, so the one with titles was
    // spared.
    EXPECT_EQ(Sql(QStringLiteral("select albumname from album where deleted = 1")), QStringList{"Zweites"});
    EXPECT_EQ(Sql(QStringLiteral("select artistname from artist where deleted = 1")), QStringList{"Bo Carl"});
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from album where deleted = 0 and albumname = 'Erstes'")), QStringList{"1"});
}

// Each run waits for the form by its class name, dumps it while it is open and then closes it.
// Without the wait the dump could come before the form is there.
TEST_F(CleanUpActions, TheAnalysisWizardsOpenOnTheFocusedAlbum)
{
    const QString path = AlbumPath(QStringLiteral("Erstes"));
    // The error search names what it will analyse.
    auto r = Gui({}, {"select tree " + path, "focus tree", "enable", "click MusikdateienmitFehlernsuchen1",
                      "await TWizardSearchMusicErrorsForm", "dump widgets", "close"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The number in brackets ties the text to the focused album, which has three titles out of
    // five.
    EXPECT_TRUE(r.out.contains(QStringLiteral("Es werden alle Titel des aktuell markierten Albums analysiert. (3 Titel)"))) << r.out.toStdString();
    // Normalisation opens its wizard over the album; closing it changes nothing.
    r = Gui({}, {"select tree " + path, "focus tree", "enable", "action acNormalizeReplayGain", "await TWizardNormalizeForm", "dump normalize",
                 "close"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // At least one page line shows that the dump really came from the wizard, so the unchanged
    // table below is not the result of a window that failed to open.
    EXPECT_FALSE(Lines(r.out, "page|").isEmpty()) << r.out.toStdString();
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from title where hasReplayGain = 1")), QStringList{"0"});
    // Transcoding from the list names the selected titles.
    r = Gui({}, {"select tree " + path, "focus list", "select list 0,1", "enable", "action acTranscode", "await TTranscodeForm", "dump widgets",
                 "close"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // With the focus in the list the text speaks of the marked titles, not of the album whose node
    // is selected in the tree.
    EXPECT_TRUE(r.out.contains(QStringLiteral("Es werden alle markierten Titel verarbeitet."))) << r.out.toStdString();
}

// Splitting "Cara feat. Dan" leaves Cara as the artist of the title and moves Dan to the further
// artists. The album "Viertes" has a name of the same pattern, so a split that ran over the whole
// library would be noticed.
TEST_F(CleanUpActions, ArtistNamesAreSplitAtTheSeparatorForTheFocusedAlbumOnly)
{
    ImportedAlbum(QStringLiteral("c"), QStringLiteral("Cara feat. Dan"), QStringLiteral("Drittes"), 2);
    ImportedAlbum(QStringLiteral("d"), QStringLiteral("Eva feat. Finn"), QStringLiteral("Viertes"), 1);
    const QString path = AlbumPath(QStringLiteral("Drittes"));
    // Gives the distinct artists of an album's living titles. One name in the result means that
    // all those titles agree.
    const auto artistsOf = [this](const QString& album) {
        return Sql(QStringLiteral("select distinct artist.artistname from title join album using (albumid) join artist on "
                                  "artist.artistid = title.artistid where albumname = '%1' and title.deleted = 0")
                       .arg(album));
    };
    // Taken after the import and before the split, so the comparison does not depend on how the
    // import stores such a name.
    const QStringList otherBefore = artistsOf(QStringLiteral("Viertes"));
    // The separator is the prepared reply to the input box.
    auto r = Gui({"--input", "feat."}, {"select tree " + path, "focus tree", "enable", "action acAutosplitArtist"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(artistsOf(QStringLiteral("Drittes")), QStringList{"Cara"}) << r.out.toStdString();
    // Dan is expected twice because the album has two titles and each one gets its own link to
    // him.
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from moreartists join artist using (artistid) where artistname = 'Dan' and "
                                 "moreartists.deleted = 0")),
              QStringList{"2"});
    // The other album keeps its artist.
    EXPECT_EQ(artistsOf(QStringLiteral("Viertes")), otherBefore);
    // The separator is kept for next time.
    r = mmktest::Mmkcli({"settings-store", "get", "Settings", "LastSplitter"});
    // Read back by a separate process, so the separator has reached the stored settings.
    EXPECT_EQ(r.out.trimmed(), QStringLiteral("feat.")) << r.err.toStdString();
}

TEST_F(CleanUpActions, TheDiscsOfAnArtistsMultiDiscAlbumBecomeOneAlbum)
{
    // Both discs in one folder.
    const QString dir = Album(QStringLiteral("c"), QStringLiteral("Anna Berg"), QStringLiteral("Best (Disc 1)"), 2);
    // The second disc is created in its own folder and then moved over, because both discs use the
    // same file names.
    const QString other = Album(QStringLiteral("d"), QStringLiteral("Anna Berg"), QStringLiteral("Best (Disc 2)"), 2);
    // The prefix keeps the names apart: QFile::rename does not overwrite, so moving 1.mp3 onto an
    // existing 1.mp3 would fail.
    for (const QString& f : QDir(other).entryList(QDir::Files))
        ASSERT_TRUE(QFile::rename(other + QLatin1Char('/') + f, dir + QStringLiteral("/disc2-") + f));
    ASSERT_EQ(mmktest::Mmkcli({"import", dir}, 300000).exitCode, 0);
    const QStringList before = Sql(QStringLiteral("select albumname from album where albumname like 'Best%' and deleted = 0 order by 1"));
    // The command needs two separate albums to join. If the import has already made one of them,
    // there is nothing left to test.
    if (before.size() < 2)
        GTEST_SKIP() << "the import joined the discs already: " << before.join(QLatin1Char(',')).toStdString();
    const QString path = AlbumPath(QStringLiteral("Erstes"));
    // Dropping the last part of the album's path leaves the path of the artist's node, so the
    // command covers all of his albums.
    const QString artist = path.section(QLatin1Char('/'), 0, -2);
    auto r = Gui({}, {"select tree " + artist, "focus tree", "enable", "action acJoinMultiDiscAlbum"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The pattern also matches "Best (Disc 1)" and "Best (Disc 2)". A title left behind in one of
    // them would add a second name to the list.
    EXPECT_EQ(Sql(QStringLiteral("select distinct album.albumname from title join album using (albumid) where album.albumname like "
                                 "'Best%' and album.main = 1 and title.deleted = 0")),
              QStringList{"Best"})
        << r.out.toStdString();
    // The other album of the artist is left alone.
    EXPECT_EQ(Alive(QStringLiteral("Erstes")), QStringLiteral("3"));
}

// Cancel during the join stops it without a question and goes off at the
// first press: a second press cannot come.
TEST_F(CleanUpActions, CancelDuringTheMultiDiscJoinGoesOffAtTheFirstPress)
{
    const QString dir = Album(QStringLiteral("c"), QStringLiteral("Anna Berg"), QStringLiteral("Best (Disc 1)"), 2);
    const QString other = Album(QStringLiteral("d"), QStringLiteral("Anna Berg"), QStringLiteral("Best (Disc 2)"), 2);
    for (const QString& f : QDir(other).entryList(QDir::Files))
        ASSERT_TRUE(QFile::rename(other + QLatin1Char('/') + f, dir + QStringLiteral("/disc2-") + f));
    ASSERT_EQ(mmktest::Mmkcli({"import", dir}, 300000).exitCode, 0);
    // As in the test above, the join needs two albums to have any progress during which it could
    // be cancelled.
    if (Sql(QStringLiteral("select count(*) from album where albumname like 'Best%' and deleted = 0")).value(0).toInt() < 2)
        GTEST_SKIP() << "the import joined the discs already";
    const QString artist = AlbumPath(QStringLiteral("Erstes")).section(QLatin1Char('/'), 0, -2);
    // The cancel step comes before the action because it is only prepared here and takes effect
    // while the action reports progress. After the action it would be too late.
    auto r = Gui({}, {"select tree " + artist, "focus tree", "enable", "cancel at-progress", "action acJoinMultiDiscAlbum", "dump status"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    // The whole list is compared, so a further press or a line ending in another value fails as
    // well.
    EXPECT_EQ(Lines(r.out, "cancelpress|"), (QStringList{QStringLiteral("cancelpress|0"), QStringLiteral("cancelpress|0")})) << r.out.toStdString();
    // No answer is prepared in this run, as cancelling is not expected to ask for one.
    EXPECT_FALSE(r.out.contains(QStringLiteral("question|"))) << r.out.toStdString();
    // The job has ended: the button is gone again.
    EXPECT_EQ(Lines(r.out, "cancel|").value(0), QStringLiteral("cancel|0|0")) << r.out.toStdString();
}

// Reaches the form through its menu entry, and the window dump confirms that the class that opened
// is the one waited for.
TEST_F(CleanUpActions, TheExtrasMenusDuplicateEntriesOpenTheDuplicateExplorer)
{
    auto r = Gui({}, {"focus tree", "enable", "click mnCheckDupMD5", "await TDuplicatesForm", "dump window", "close"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("window|TDuplicatesForm|"))) << r.out.toStdString();
}
