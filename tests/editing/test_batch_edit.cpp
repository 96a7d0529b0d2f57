// The batch tools' runs over library rows: wording, code pages, UTF-8 repair,
// clean-up and renumbering, with their title query, cancel and rollback.
#include "BatchRows.h"
#include "editing/BatchEdit.h"
#include "editing/CodePages.h"


using namespace batchtest;

namespace {

// Each test seeds artist, album and title rows through the BatchRows helpers, sets the options of
// one batch step, calls Execute and reads the rows back. An OnChange callback, where set, records
// what the step reports, so the tests can tell a title that was already right from one that was
// written again. Changes land as preview rows, which RollbackPreview can take back. Case
// conversion, query text, sort terms and code page functions are also checked directly, without
// running a step.
struct BatchEditTest : BatchRows {};

TEST(BatchWording, ModesAndRestrictionsAsATable)
{
    struct Case {
        const char* in;
        int mode, exec;
        const char* out;
    };
    // Expected texts may differ in length from the input: "straße" becomes "STRASSE", so a
    // conversion in place would not do. With a restriction, a text of mixed case such as "Hello"
    // comes back unchanged.
    const Case cases[] = {
        {"hello wORLD again", 1, 0, "hello world again"},
        {"hello wORLD again", 2, 0, "HELLO WORLD AGAIN"},
        {"HELLO WORLD", 3, 0, "Hello world"},
        {"hello wORLD again", 4, 0, "Hello World Again"},
        {"", 3, 0, ""},
        {"über straße", 2, 0, "ÜBER STRASSE"},
        // Restrictions: 1 only all-lower texts, 2 only all-upper, 3 either.
        {"hello world", 2, 1, "HELLO WORLD"},
        {"Hello world", 2, 1, "Hello world"},
        {"HELLO", 1, 2, "hello"},
        {"Hello", 1, 2, "Hello"},
        {"HELLO", 1, 3, "hello"},
        {"hello", 2, 3, "HELLO"},
        {"Hello", 2, 3, "Hello"},
        // Text stored as UTF-8 bytes is read as Unicode first.
        {"m\xc3\x83\xc2\xbcller", 4, 0, "Müller"},
    };
    // Both sides pass through fromUtf8, so umlauts compare as characters. In the last row the
    // bytes C3 83 C2 BC decode to "Ã¼"; those two characters stand for the bytes C3 BC, which are
    // the UTF-8 form of "ü", hence "Müller".
    for (const Case& c : cases)
        EXPECT_EQ(TUnifyWordingStep::ConvertCaseText(QString::fromUtf8(c.in), c.mode, c.exec, nullptr), QString::fromUtf8(c.out))
            << c.in << " mode " << c.mode << " exec " << c.exec;
}

TEST(BatchWording, TitleQueryIsThePlainStatementForTheIds)
{
    // No rows are needed, since only the statement text is compared. The comparison is exact, so
    // even a changed run of blanks in the builder fails here.
    TUnifyWordingStep s;
    s.Scope.FolderId = 2;
    s.Scope.ArtistId = 7;
    const QString head = QStringLiteral(
        "select   a.artistid, a.artistname,   b.albumid, b.albumname,   b.folderid, b.sampler,   c.row_id, c.trackid, "
        "c.trackname, c.genre, c.tracknumber, c.preview, c.orchestra,   c.conductor, c.composer, c.remixartist  from    "
        "artist a,   album b,   title c  where       a.artistid = c.artistid   and b.albumid = c.albumid   and a.deleted = 0 "
        "and a.main=1   and b.deleted = 0 and b.main=1   and c.deleted = 0 and c.main=1 ");
    // A limit of 0 adds no LIMIT clause. Folder 2 and artist 7 become two conditions between the
    // fixed head and the order clause.
    EXPECT_EQ(s.BuildTitleQuery(0), head + QStringLiteral(" and b.folderid = 2 and a.artistid = 7 order by  b.albumid, a.artistid, c.trackid"));
    // A letter group without a folder adds nothing.
    s.Scope.FolderPath = QStringLiteral("A");
    // The same step is used on, so ArtistId 7 stays in force while -1 lifts the folder
    // restriction.
    s.Scope.FolderId = -1;
    EXPECT_EQ(s.BuildTitleQuery(0), head + QStringLiteral(" and a.artistid = 7 order by  b.albumid, a.artistid, c.trackid"));
    // A track list alone decides; a limit takes its first ids.
    s.Scope.TrackIds = {5, 9, 12};
    // ArtistId is still 7 but no longer appears, because the track list replaces the other
    // restrictions. The limit of 2 acts twice: it cuts 5, 9, 12 down to 5, 9 and adds LIMIT 2.
    EXPECT_EQ(s.BuildTitleQuery(2),
              head + QStringLiteral(" and c.trackid in (5,9) ") + QStringLiteral(" order by  b.albumid, a.artistid, c.trackid LIMIT 2"));
}

TEST_F(BatchEditTest, WordingRunWritesEachFieldAndKeepsTrackIdsOnCaseChanges)
{
    Artist(1, QStringLiteral("the black keys"));
    Album(10, 1, QStringLiteral("EL CAMINO"));
    const int a = Title(1, 10, QStringLiteral("lonely boy"), 1);
    // This title already has the form that mode 4 produces, so it must be missing from the
    // recorded changes.
    const int b = Title(1, 10, QStringLiteral("Gold On The Ceiling"), 2);
    const int c = Title(1, 10, QStringLiteral("LITTLE BLACK SUBMARINES"), 3, QStringLiteral("composer"), QStringLiteral("dan AUERBACH"));
    TUnifyWordingStep s;
    s.ConvertMode = 4;
    // Only the composer has to be switched on; artist, album and title take part by default, as
    // the expected changes show.
    s.Fields.Composer = true;
    QStringList changes;
    // The three-argument form of arg fills all places in one pass, so a percent sign inside a name
    // could not be taken for a placeholder.
    s.OnChange = [&](const TBatchChange& ch) { changes << QStringLiteral("%1|%2|%3").arg(QString::number(ch.Id), ch.Field, ch.New); };
    s.Execute();
    EXPECT_TRUE(s.Changed());
    // The order is part of the check: title rows first, each with its track name before its
    // composer, then the album pass, then the artist pass.
    EXPECT_EQ(changes, (QStringList{QStringLiteral("%1|trackname|Lonely Boy").arg(a),
                                    QStringLiteral("%1|trackname|Little Black Submarines").arg(c),
                                    QStringLiteral("%1|composer|Dan Auerbach").arg(c), QStringLiteral("10|albumname|El Camino"),
                                    QStringLiteral("1|artistname|The Black Keys")}));
    // The ids are the ones Title returned at seeding, so a change of case alone must not give a
    // title a new track id.
    EXPECT_EQ(Titles(QStringLiteral("trackid, TrackName, ifnull(composer, '')")),
              (QStringList{QStringLiteral("%1|Lonely Boy|").arg(a), QStringLiteral("%1|Gold On The Ceiling|").arg(b),
                           QStringLiteral("%1|Little Black Submarines|Dan Auerbach").arg(c)}));
    EXPECT_EQ(Column(QStringLiteral("select AlbumName from album where main = 1 and deleted = 0")), QStringList{QStringLiteral("El Camino")});
    EXPECT_EQ(Column(QStringLiteral("select ArtistName from artist where main = 1 and deleted = 0")),
              QStringList{QStringLiteral("The Black Keys")});

    // A second run finds nothing more to do.
    changes.clear();
    // ConvertMode keeps its default, which gives the same form as mode 4; the cancel test below
    // relies on that too.
    TUnifyWordingStep again;
    again.Fields.Composer = true;
    // The copied callback still refers to the same list, which is why the list is cleared before
    // this run.
    again.OnChange = s.OnChange;
    again.Execute();
    EXPECT_EQ(changes, QStringList());
}

TEST_F(BatchEditTest, WordingModesTurnOneAlbumInFourStylesIntoEachForm)
{
    Artist(1, QStringLiteral("Anna"));
    Album(10, 1, QStringLiteral("Album"));
    for (const char* t : {"one more time", "ONE MORE TIME", "One more time", "One More Time"})
        Title(1, 10, QLatin1String(t), nextTrack + 1);
    const struct {
        int mode;
        const char* form;
    } modes[] = {{1, "one more time"}, {2, "ONE MORE TIME"}, {3, "One more time"}, {4, "One More Time"}};
    // The modes run one after another on the same rows, so only mode 1 meets the four mixed
    // styles. Mode 2 then starts from four times "one more time", mode 3 from capitals and mode 4
    // from "One more time".
    for (const auto& md : modes) {
        TUnifyWordingStep s;
        s.ConvertMode = md.mode;
        s.Fields.Artist = s.Fields.Album = false;
        s.Execute();
        // With no rows this loop would check nothing; the id comparison after it demands that all
        // four titles are still there.
        for (const QString& row : Titles(QStringLiteral("TrackName")))
            EXPECT_EQ(row, QLatin1String(md.form)) << md.mode;
        // Letter case only: every title keeps its track id.
        EXPECT_EQ(Titles(QStringLiteral("trackid")), (QStringList{"1", "2", "3", "4"}));
    }
}

TEST_F(BatchEditTest, CancelKeepsThePreviewsSoFarAndRollbackRemovesThem)
{
    Artist(1, QStringLiteral("anna"));
    Album(10, 1, QStringLiteral("album"));
    for (int i = 1; i <= 6; ++i)
        Title(1, 10, QStringLiteral("song number %1").arg(i), i);
    TUnifyWordingStep s;
    int rows = 0;
    // The first call comes before the query, then one before every row.
    s.ProcessEvents = [&]() {
        // Counting starts at 0: call 0 precedes the query, calls 1 to 3 let three rows through,
        // and call 4, made before the fourth row, sets Cancelled. That gives three converted
        // titles out of six.
        if (rows++ == 4)
            s.Cancelled = true;
    };
    s.Execute();
    // Cancelling is not an error: Execute returns normally and leaves the previews written so far
    // for the caller to keep or roll back.
    EXPECT_TRUE(s.Cancelled);
    EXPECT_EQ(Titles(QStringLiteral("TrackName")),
              (QStringList{"Song Number 1", "Song Number 2", "Song Number 3", "song number 4", "song number 5", "song number 6"}));
    // The cancelled run stops before the album and artist passes.
    EXPECT_EQ(Scalar(QStringLiteral("select AlbumName from album where main = 1 and deleted = 0")), QStringLiteral("album"));
    m->RollbackPreview();
    EXPECT_EQ(Titles(QStringLiteral("TrackName")),
              (QStringList{"song number 1", "song number 2", "song number 3", "song number 4", "song number 5", "song number 6"}));
    // This counts over the whole table and not just the current rows, so a preview row left behind
    // in any state would show.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from title where preview = 1")), QStringLiteral("0"));
}

TEST_F(BatchEditTest, PeriodicCommitsFollowTheStepCounter)
{
    Artist(1, QStringLiteral("anna"));
    Album(10, 1, QStringLiteral("Album"));
    for (int i = 1; i <= 9; ++i)
        Title(1, 10, QStringLiteral("t%1").arg(i), i);
    TUnifyWordingStep s;
    s.Fields.Artist = s.Fields.Album = false;
    // The small interval makes commits happen within nine rows.
    s.TitleCommitEvery = 5;
    s.Execute();
    // The counter starts at 1: rows 4 and 9 reach 5 and 10, then once at the end.
    EXPECT_EQ(s.CommitCount(), 3);
    // With the default interval the same nine rows bring no commit at all, so the closing commit
    // counted above is not part of every run.
    TUnifyWordingStep few;
    few.Execute();
    EXPECT_EQ(few.CommitCount(), 0);
}

TEST_F(BatchEditTest, ReadOnlyLibraryChangesNothing)
{
    Artist(1, QStringLiteral("anna"));
    Album(10, 1, QStringLiteral("album"));
    Title(1, 10, QStringLiteral("song"), 1);
    // The mode outlives this step object, so it has to be switched back before the rows are read
    // and before other tests run.
    SetLibraryReadOnlyMode(true);
    TUnifyWordingStep s;
    try {
        s.Execute();
        // ADD_FAILURE notes the failure and carries on, whereas FAIL would leave the test and skip
        // the reset of the read-only mode.
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("schreibgeschützt"))) << e.what();
    }
    SetLibraryReadOnlyMode(false);
    // A preview value of 0 shows that the refusal came before any preview row was made.
    EXPECT_EQ(Titles(QStringLiteral("TrackName, preview")), QStringList{QStringLiteral("song|0")});
}

TEST_F(BatchEditTest, VeryLongTitleIsConverted)
{
    Artist(1, QStringLiteral("anna"));
    Album(10, 1, QStringLiteral("album"));
    // 3333 times three characters plus the closing x make 10000 characters. The x also keeps the
    // title from ending in a blank.
    const QString longTitle = QStringLiteral("la ").repeated(3333) + QLatin1Char('x');
    Title(1, 10, longTitle, 1);
    TUnifyWordingStep s;
    s.ConvertMode = 2;
    s.Execute();
    EXPECT_EQ(Titles(QStringLiteral("TrackName")), QStringList{longTitle.toUpper()});
}

// ---- code pages and UTF-8 ---------------------------------------------------------------

TEST(CodePages, LanguageTableAndConversions)
{
    const auto& l = CodepageLanguages();
    // This has to be an ASSERT, since the lines below index up to row 63 and would read past the
    // end of a shorter table.
    ASSERT_EQ(l.size(), 79u);
    // These spot checks go by position, so a language inserted or moved ahead of them is noticed.
    EXPECT_STREQ(l[47].Name, "Russisch");
    EXPECT_EQ(l[47].CodePage, 1251);
    EXPECT_EQ(l[10].CodePage, 950);
    EXPECT_EQ(l[63].CodePage, 874);
    // Every code page of the table has a converter on this system.
    for (const TCodepageLanguage& lang : l)
        EXPECT_TRUE(CodePageAvailable(lang.CodePage)) << lang.CodePage;
    // Asking about an unknown code page just answers false; decoding with one throws, as the last
    // line of this test checks.
    EXPECT_FALSE(CodePageAvailable(99999));

    // "Привет" in Windows-1251 read as Windows-1252 is "Ïðèâåò".
    EXPECT_EQ(ConvertFromCodePage(QStringLiteral("Ïðèâåò"), 1251), QStringLiteral("Привет"));
    // ASCII characters have the same bytes in both code pages, so they survive the conversion
    // unchanged.
    EXPECT_EQ(ConvertFromCodePage(QStringLiteral("plain ASCII 123"), 1251), QStringLiteral("plain ASCII 123"));
    // Already Unicode: untouched.
    EXPECT_EQ(ConvertFromCodePage(QStringLiteral("Привет"), 1251), QStringLiteral("Привет"));
    // DecodeCodePage takes raw bytes: C1 and E1 are the capital and small alpha of Windows-1253.
    EXPECT_EQ(DecodeCodePage("\xC1\xE1", 1253), QStringLiteral("Αα"));
    EXPECT_THROW(DecodeCodePage("abc", 99999), std::exception);
}

TEST_F(BatchEditTest, CyrillicAlbumConvertsWithTheRussianRow)
{
    // The names are Windows-1251 bytes shown as Windows-1252. For example "Ï" is byte CF, and CF
    // is "П" in Windows-1251.
    Artist(1, QStringLiteral("Ïðèâåò"));
    Album(10, 1, QStringLiteral("Ëþáîâü (CD 1)"));
    Title(1, 10, QStringLiteral("Çèìà"), 1);
    Title(1, 10, QStringLiteral("Plain"), 2);
    TCodepageConversionStep s;
    s.CodePage = 1251;
    bool complete = false;
    // FillPreview collects the rows and reports through its argument whether it reached the end;
    // UpdatePreview then fills in the New values, so it has to follow.
    QList<TPreviewRow> preview = s.FillPreview(complete);
    s.UpdatePreview(preview);
    // "Plain" is listed as well, because its artist and album still need converting.
    ASSERT_EQ(preview.size(), 2);
    EXPECT_TRUE(complete);
    // The preview shows the album without "(CD 1)", while the stored name keeps that suffix
    // through the run, as checked below.
    EXPECT_EQ(preview[0].Album, QStringLiteral("Ëþáîâü"));
    EXPECT_EQ(preview[0].NewAlbum, QStringLiteral("Любовь"));
    EXPECT_EQ(preview[0].NewTitle, QStringLiteral("Зима"));
    s.Execute();
    EXPECT_EQ(Titles(QStringLiteral("TrackName")), (QStringList{QStringLiteral("Зима"), QStringLiteral("Plain")}));
    EXPECT_EQ(Scalar(QStringLiteral("select AlbumName from album where main = 1 and deleted = 0")), QStringLiteral("Любовь (CD 1)"));
    // Every title stays with its album.
    EXPECT_EQ(Column(QStringLiteral("select distinct b.AlbumName from title c, album b where c.albumid = b.albumid and c.main = 1 and "
                                    "c.deleted = 0 and b.main = 1 and b.deleted = 0")),
              QStringList{QStringLiteral("Любовь (CD 1)")});
    EXPECT_EQ(Scalar(QStringLiteral("select ArtistName from artist where main = 1 and deleted = 0")), QStringLiteral("Привет"));

    // Rows that are all Unicode already stay out of the preview.
    bool end = false;
    // Before the run the same call gave two rows. "Зима" with its album and artist is now Cyrillic
    // throughout and drops out; the ASCII title "Plain" remains.
    EXPECT_EQ(s.FillPreview(end).size(), 1);
}

TEST_F(BatchEditTest, MissingCodePageStopsBeforeAnyChange)
{
    Artist(1, QStringLiteral("Ïðèâåò"));
    Album(10, 1, QStringLiteral("a"));
    Title(1, 10, QStringLiteral("Çèìà"), 1);
    TCodepageConversionStep s;
    s.CodePage = 99999;
    // The code page is checked before the first write, so the exception leaves no half-converted
    // library behind.
    EXPECT_THROW(s.Execute(), std::exception);
    EXPECT_EQ(Titles(QStringLiteral("TrackName, preview")), QStringList{QStringLiteral("Çèìà|0")});
}

TEST_F(BatchEditTest, Utf8RepairFixesDoubleEncodedUmlautsOnly)
{
    Artist(1, QStringLiteral("MÃ¼ller"));
    // "ß" is C3 9F in UTF-8, and 9F is "Ÿ" in Windows-1252 but a control character in Latin-1, so
    // the repair has to map back through Windows-1252.
    Album(10, 1, QStringLiteral("GrÃ¶ÃŸe"));
    Title(1, 10, QStringLiteral("SchÃ¶n"), 1);
    Title(1, 10, QStringLiteral("Schön"), 2);
    Title(1, 10, QStringLiteral("plain"), 3);
    TConvertTitlesUTF8Step s;
    QStringList changes;
    s.OnChange = [&](const TBatchChange& ch) { changes << ch.New; };
    s.Execute();
    // Three entries for five names: the correct "Schön" and "plain" are not reported, and titles
    // come before album and artist.
    EXPECT_EQ(changes, (QStringList{QStringLiteral("Schön"), QStringLiteral("Größe"), QStringLiteral("Müller")}));
    QStringList names = Titles(QStringLiteral("TrackName"));
    // After the repair two titles of the album share one name and both must survive. Sorting frees
    // the check from the order in which they are read.
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Schön"), QStringLiteral("Schön"), QStringLiteral("plain")}));
}

// ---- renumbering ------------------------------------------------------------------------------

TEST_F(BatchEditTest, RenumberingByOneTwoAndThreeKeysPerAlbum)
{
    Artist(1, QStringLiteral("anna"));
    // Both albums are called "First", so the numbers starting again in album 11 show that equal
    // names are not counted as one album.
    Album(10, 1, QStringLiteral("First"), 1);
    Album(11, 1, QStringLiteral("First"), 2);
    Title(1, 10, QStringLiteral("c"), 5, QStringLiteral("genre"), QStringLiteral("Rock"));
    Title(1, 10, QStringLiteral("a"), 9, QStringLiteral("genre"), QStringLiteral("Pop"));
    Title(1, 10, QStringLiteral("b"), 1, QStringLiteral("genre"), QStringLiteral("Rock"));
    Title(1, 11, QStringLiteral("z"), 3, QStringLiteral("genre"), QStringLiteral("Pop"));
    Title(1, 11, QStringLiteral("y"), 1, QStringLiteral("genre"), QStringLiteral("Pop"));
    struct Case {
        // As the results show, key 0 sorts by the present track number, 1 by title and 5 by genre,
        // while -1 leaves a place unused. Direction 0 is ascending and 1 descending.
        int keys[3];
        int dirs[3];
        const char* start;
        QStringList numbers; // track ids 1..5
    };
    // The cases build on each other's numbers. Case three sorts Pop before Rock, then by title: a,
    // b, c get 10, 11, 12. Case four leaves c, b, a at -1, 0, 1, and that order is what the last
    // case sorts by; its start "x" is no number, so counting begins at 1 and gives c 1, b 2, a 3.
    const Case cases[] = {
        {{0, -1, -1}, {0, 0, 0}, "1", {"2", "3", "1", "2", "1"}},
        {{1, -1, -1}, {1, 0, 0}, "1", {"1", "3", "2", "1", "2"}},
        {{5, 1, -1}, {0, 0, 0}, "10", {"12", "10", "11", "11", "10"}},
        {{5, 1, 0}, {1, 1, 0}, "-1", {"-1", "1", "0", "-1", "0"}},
        {{0, -1, -1}, {0, 0, 0}, "x", {"1", "3", "2", "1", "2"}},
    };
    for (const Case& c : cases) {
        TRenumTracksStep s;
        for (int i = 0; i < 3; ++i) {
            s.SortBy[i] = c.keys[i];
            s.Direction[i] = c.dirs[i];
        }
        s.StartNumber = QLatin1String(c.start);
        // The clause is built from the keys and directions as they stand, so this call must follow
        // the loop and precede Execute.
        s.BuildOrderClause();
        QList<int> written;
        s.OnChange = [&](const TBatchChange& ch) { written << ch.Id; };
        s.Execute();
        EXPECT_EQ(Titles(QStringLiteral("tracknumber")), c.numbers) << s.OrderClause.toStdString();
        // A second run finds every number right and writes nothing.
        TRenumTracksStep again;
        for (int i = 0; i < 3; ++i) {
            again.SortBy[i] = c.keys[i];
            again.Direction[i] = c.dirs[i];
        }
        again.StartNumber = s.StartNumber;
        again.BuildOrderClause();
        int rewritten = 0;
        again.OnChange = [&](const TBatchChange&) { ++rewritten; };
        // With key 0 this run sorts by the numbers just written, which keep the same order, so
        // nothing moves.
        again.Execute();
        EXPECT_EQ(rewritten, 0) << s.OrderClause.toStdString();
    }
    // One key may cover two columns. DESC binds to a single column in SQL, so it is repeated, and
    // the leading comma lets the term follow an earlier one.
    EXPECT_EQ(TRenumTracksStep::BuildSortTerm(4, 1), QStringLiteral(", c.filename  DESC , c.sourcefilename  DESC "));
    EXPECT_EQ(TRenumTracksStep::BuildSortTerm(-1, 0), QString());
}

TEST_F(BatchEditTest, RenumberingLeavesRightTitlesWithoutPreviewRows)
{
    Artist(1, QStringLiteral("anna"));
    Album(10, 1, QStringLiteral("A"));
    Title(1, 10, QStringLiteral("a"), 1);
    Title(1, 10, QStringLiteral("b"), 3);
    TRenumTracksStep s;
    s.Execute();
    // Only title 2 moves, from 3 to 2, and gets a preview row under its old track id; title 1
    // keeps its original row.
    EXPECT_EQ(Titles(QStringLiteral("trackid, tracknumber, preview")), (QStringList{"1|1|0", "2|2|1"}));
}

// ---- clean-up ------------------------------------------------------------------------------------

TEST_F(BatchEditTest, CleanupRunKeepsEntriesThatWouldVanish)
{
    Artist(1, QStringLiteral("anna"));
    Album(10, 1, QStringLiteral("Best (CD 2)"));
    Title(1, 10, QStringLiteral("01. Intro"), 1);
    // Cleaning would leave nothing of "+++", so the title stays as it is instead of becoming
    // empty.
    Title(1, 10, QStringLiteral("+++"), 2);
    TCleanUpTitlesStep s;
    s.Execute();
    EXPECT_EQ(Titles(QStringLiteral("TrackName")), (QStringList{"Intro", "+++"}));
    // With the default options the disc suffix is not treated as clutter.
    EXPECT_EQ(Scalar(QStringLiteral("select AlbumName from album where main = 1 and deleted = 0")), QStringLiteral("Best (CD 2)"));
}

} // namespace
