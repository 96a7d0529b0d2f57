// The main window's quick commands end to end through "mmkcli gui": flags
// and marks on imported titles (undone by acUndo), copy, cut and paste, the
// delete questions, the stored tool bar and short-cuts, pop-ups and keys.
#include "MainWindowSessionFixture.h"
#include "common/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using mmktest::Mmkcli;

// Runs the text through the "sql" subcommand and returns its output one row per entry, columns
// joined as the tool prints them. Blank lines are dropped, so statements that print nothing give
// an empty list, and value(0) on that gives an empty string. The text may hold several statements
// separated by semicolons. A failing run is recorded by EXPECT without stopping the caller, which
// goes on with whatever was printed.
QStringList Sql(const QString& sql)
{
    const auto r = Mmkcli({QStringLiteral("sql"), sql});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

using mainwindowtest::Lines;

// Gives each test a library of its own: the data and config folders are redirected by environment
// variables that the mmkcli runs read. Every Gui and Sql call is a separate mmkcli run, so
// clipboard, focus and check boxes start afresh each time, while rows and settings written by one
// run are there for the next. Tests therefore undo a change inside the run, or rely on it
// afterwards on purpose.
class CommandsGui : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The skip has to come before the environment is touched. GTEST_SKIP leaves SetUp at once,
        // but TearDown still runs, and the restore flag tells it that there is nothing to put
        // back.
        if (!mmktest::HaveProgram(QStringLiteral("sox")) || !mmktest::HaveProgram(QStringLiteral("lame")))
            GTEST_SKIP() << "sox or lame missing";
        home = mmktest::FreshDir(QStringLiteral("cmdhome"));
        oldData = qgetenv("XDG_DATA_HOME");
        oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_DATA_HOME", (home + QStringLiteral("/data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/config")).toUtf8());
        // Set only after both old values are saved and replaced. From here on TearDown must run
        // its restore, also when the ASSERT below fails.
        restore = true;
        music = mmktest::FreshDir(QStringLiteral("cmdmusic"));
        // The tests compare German captions such as "Alle entfernen", "Verschieben in Ordner" and
        // "Neuer Titel", so the language is fixed before the first GUI run instead of being left
        // to the machine's locale.
        ASSERT_EQ(Mmkcli({"settings-store", "set", "Settings", "Language", "DEU"}).exitCode, 0);
    }
    void TearDown() override
    {
        // Without this check a skipped test would write the still empty oldData and oldConfig over
        // the real variables of the test process.
        if (!restore)
            return;
        qputenv("XDG_DATA_HOME", oldData);
        qputenv("XDG_CONFIG_HOME", oldConfig);
    }
    // Titles "<album> 1".. of one album, each with a tone of its own (equal
    // audio would make them duplicates of each other).
    void Import(const QString& artist, const QString& album, int titles)
    {
        // The files end up as music/<album>/<number>.mp3. Some tests delete "/Erstes/1.mp3" or
        // "/Zweites/1.mp3" by that path, so the layout is part of what Import promises.
        const QString dir = music + QLatin1Char('/') + album;
        QDir().mkpath(dir);
        for (int t = 1; t <= titles; ++t) {
            // The counter belongs to the fixture and not to the call, so a second Import in the
            // same test goes on with new tones. The first title gets 300 + 37 * 1 = 337 Hz, the
            // next 374 Hz, whichever album it is in. The raw tone lies in the music folder,
            // outside the album folder that is imported below.
            const QString wav = music + QStringLiteral("/.tone%1.wav").arg(++tones);
            // ASSERT returns from Import only, not from the test that called it. A failed encoding
            // is reported, but the test body continues with a library that lacks titles.
            ASSERT_EQ(mmktest::Run(QStringLiteral("sox"), {"-n", "-r", "22050", "-c", "1", wav, "synth", "1", "sine",
                                                           QString::number(300 + 37 * tones)}).exitCode, 0);
            // Album and number form the title name, for example "Erstes 2". Tests find their rows
            // again by these names even after a move has given them another album.
            ASSERT_EQ(mmktest::Run(QStringLiteral("lame"), {"--quiet", "-b", "64", "--ta", artist, "--tl", album, "--tt",
                                                            QStringLiteral("%1 %2").arg(album).arg(t), "--tn", QString::number(t), wav,
                                                            dir + QStringLiteral("/%1.mp3").arg(t)}).exitCode, 0);
            QFile::remove(wav);
        }
        ASSERT_EQ(Mmkcli({"import", dir}, 300000).exitCode, 0);
    }
    // The tree path of an album ("folder/.../artist/album") as the tree dump shows it.
    QString AlbumPath(const QString& album)
    {
        // Each line of the dump starts with the node's level and its caption, separated by bars.
        // The nodes come in display order, parents before children, so a stack of captions is
        // enough to rebuild the path.
        const auto r = Gui({}, {"dump tree"});
        QStringList stack;
        for (const QString& l : r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList f = l.split(QLatin1Char('|'));
            if (f.size() < 2)
                continue;
            const int level = f[0].toInt();
            // Drops the captions of deeper or equal nodes before the new one is pushed. After the
            // levels 0, 1, 2, 3 the stack holds four captions; a following line of level 2 cuts it
            // to two, and its own caption becomes the third.
            while (stack.size() > level)
                stack.removeLast();
            stack << f[1];
            // Only the caption is compared and the first match wins, so an album must not share
            // its name with a folder or artist that is listed earlier. mid(1) leaves out the top
            // node, which the paths of "select tree" do not name: the result looks like
            // "Alben/Anna Berg/Erstes".
            if (f[1] == album)
                return stack.mid(1).join(QLatin1Char('/'));
        }
        // ASSERT cannot be used in a function that returns a value, so the failure is recorded by
        // hand and an empty path goes back to the caller.
        ADD_FAILURE() << "no album " << album.toStdString() << " in " << r.out.toStdString();
        return QString();
    }
    // Runs the steps in the given order within one program session and returns everything they
    // print together in one text. Tests pick their lines out of it by prefix, and the order of
    // those lines is the order of the steps. Options such as "--answer" go before the steps and
    // hold for the whole run.
    mmktest::RunResult Gui(const QStringList& options, const QStringList& steps)
    {
        // Tree paths name nodes that exist once their parents were expanded.
        return Mmkcli(QStringList{QStringLiteral("gui")} + options + QStringList{QStringLiteral("expandall")} + steps, 300000);
    }

    QString home, music;
    QByteArray oldData, oldConfig;
    bool restore = false;
    // Number of tones made so far in this test; it only grows, so that no two titles have equal
    // audio.
    int tones = 0;
};

} // namespace

TEST_F(CommandsGui, ProtectReviewAndResetsAreUndone)
{
    Import(QStringLiteral("Anna Berg"), QStringLiteral("Erstes"), 2);
    // As a commit leaves them: analysed, fingerprinted, with lyrics, a
    // corrected bitrate and an additional artist per title.
    ASSERT_EQ(Sql("update title set preview = 0, hasReplayGain = 1, hasMP3Gain = 1, lyrics = 'la la', puid = 'p1', puidstate = 1, "
                  "fpchk = 1, estimatedbitrate = 99; update album set preview = 0; update artist set preview = 0; "
                  "insert into moreartists (trackid, artistid, deleted, preview) select trackid, artistid, 0, 0 from title")
                  .size(),
              0);
    const QString path = AlbumPath(QStringLiteral("Erstes"));
    ASSERT_FALSE(path.isEmpty());
    auto r = Gui({}, {"select tree " + path, "focus list", "select list 0,1", "enable", "action acProtectTitle"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // "distinct" makes one line stand for both titles: had only one of them been protected, two
    // different values would come back. As this is a run of its own, it also shows that the flag
    // was stored.
    EXPECT_EQ(Sql("select distinct IsProtected from title where deleted = 0"), QStringList{"1"}) << r.out.toStdString();

    // Each command on the album node, then undo: inside the run the rows are
    // back, and so they are in the file.
    const QString snapshot = QStringLiteral("select * from title order by rowid; select * from album order by rowid; "
                                            "select * from moreartists order by rowid");
    // Taken after the protect command, so both titles count as protected in it. The
    // acUnprotectTree case depends on that: it goes from 2 to 0 and back to 2.
    const QStringList before = Sql(snapshot);
    // "check" is a counting query, "after" its result once the action has run, and "undone" its
    // result once acUndo has run. For the commands that remove something the pair is "0" and "2",
    // for those that mark the album "1" and "0".
    struct Case { const char* action; const char* check; const char* after; const char* undone; };
    const Case cases[] = {
        {"acReview", "select count(*) from album where preview = 1 and reviewed = 1", "1", "0"},
        {"acReviewAndComplete", "select count(*) from album where preview = 1 and reviewed = 1 and complete = 1", "1", "0"},
        {"acSetToPreview", "select count(*) from album where preview = 1", "1", "0"},
        {"acUnprotectTree", "select count(*) from title where IsProtected = 1", "0", "2"},
        {"acRemoveRGInfo", "select count(*) from title where hasReplayGain <> 0", "0", "2"},
        {"acRemoveMp3GainInfo", "select count(*) from title where hasMP3Gain <> 0", "0", "2"},
        {"acResetEstimatedBitrate", "select count(*) from title where estimatedbitrate <> bitrate", "0", "2"},
        {"acClearPuidInfo", "select count(*) from title where puid is not null", "0", "2"},
        {"acRemoveAdditionalArtist", "select count(*) from moreartists where deleted = 0", "0", "2"},
        {"acRemoveLyrics", "select count(*) from title where deleted = 0 and main = 1 and lyrics = 'la la'", "0", "2"},
    };
    // The cases share one library and run one after the other. That works only because each leaves
    // the rows as it found them, which the snapshot comparison at the end of the loop body
    // confirms before the next case starts.
    for (const Case& c : cases) {
        const QString check = QStringLiteral("query %1").arg(QLatin1String(c.check));
        // The same query stands before and after acUndo in a single session, so the output holds
        // exactly two "query|" lines. "--answer Yes" replies to commands that ask first; the
        // others do not need it.
        r = Gui({"--answer", "Yes"}, {"select tree " + path, "focus tree", "enable", QStringLiteral("action %1").arg(QLatin1String(c.action)),
                                      check, "action acUndo", check});
        ASSERT_EQ(r.exitCode, 0) << c.action << r.err.toStdString();
        EXPECT_EQ(Lines(r.out, "query|"), (QStringList{QStringLiteral("query|") + QLatin1String(c.after), QStringLiteral("query|") + QLatin1String(c.undone)}))
            << c.action << r.out.toStdString();
        // Compares whole rows and not just the counted column, so an undo that restores the flag
        // but alters another field of title, album or moreartists is caught too.
        EXPECT_EQ(Sql(snapshot), before) << c.action;
    }
}

TEST_F(CommandsGui, PreviewModeAsksAboveTwentyAndNoKeepsTheRows)
{
    Import(QStringLiteral("Anna Berg"), QStringLiteral("Erstes"), 1);
    // 22 committed titles in the album: copies of the imported row.
    QString copies = QStringLiteral("update title set preview = 0; update album set preview = 0; "
                                    "create table copyrow as select * from title; ");
    // The single helper row is changed and inserted again in each round. Since trackid is raised
    // from its last value, the copies get id + 1000, id + 2000 and so on up to id + 21000, all
    // different. row_id is set to null so that no copy carries the original's value. With the
    // imported title, 21 rounds make 22 rows.
    for (int i = 0; i < 21; ++i)
        copies += QStringLiteral("update copyrow set row_id = null, trackid = trackid + 1000, trackname = 'Kopie %1'; "
                                 "insert into title select * from copyrow; ").arg(i);
    copies += QStringLiteral("drop table copyrow");
    Sql(copies);
    // Makes sure the copies exist before the GUI runs; otherwise a missing question below could
    // simply mean that too few rows were selected.
    ASSERT_EQ(Sql("select count(*) from title where deleted = 0"), QStringList{"22"});
    const QString path = AlbumPath(QStringLiteral("Erstes"));
    QStringList rows;
    for (int i = 0; i < 22; ++i)
        rows << QString::number(i);
    // Shared by the "No" and the "Yes" run, so the answer is the only difference between them. The
    // query is the last step and counts the titles that are in preview after the action.
    const QStringList steps = {"select tree " + path, "focus list", "select list " + rows.join(QLatin1Char(',')), "enable", "action acSetToPreview",
                               "query select count(*) from title where preview = 1"};
    auto r = Gui({"--answer", "No"}, steps);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList asked = Lines(r.out, "question|");
    ASSERT_EQ(asked.size(), 1) << r.out.toStdString();
    // The number in the question has to match the 22 selected rows.
    EXPECT_TRUE(asked.first().contains(QStringLiteral("22 Alben"))) << asked.first().toStdString();
    EXPECT_EQ(Lines(r.out, "query|"), QStringList{"query|0"});
    // The undo is appended behind the query: the query still sees 22 rows in preview, and
    // afterwards they are committed again. The last run of this test needs that state, because it
    // expects exactly 2 rows in preview.
    r = Gui({"--answer", "Yes"}, steps + QStringList{"action acUndo"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Lines(r.out, "query|"), QStringList{"query|22"}) << r.out.toStdString();
    // Two titles ask nothing.
    r = Gui({}, {"select tree " + path, "focus list", "select list 0,1", "enable", "action acSetToPreview",
                 "query select count(*) from title where preview = 1"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(Lines(r.out, "question|").isEmpty()) << r.out.toStdString();
    EXPECT_EQ(Lines(r.out, "query|"), QStringList{"query|2"});
}

TEST_F(CommandsGui, CutAndPasteMovesTitlesBetweenAlbums)
{
    Import(QStringLiteral("Anna Berg"), QStringLiteral("Erstes"), 2);
    Import(QStringLiteral("Anna Berg"), QStringLiteral("Zweites"), 1);
    const QString first = AlbumPath(QStringLiteral("Erstes")), second = AlbumPath(QStringLiteral("Zweites"));
    // The album is remembered by id, so the count after the paste asks for the target row itself
    // and not for a name.
    const QString target = Sql("select albumid from album where albumname = 'Zweites' and deleted = 0").value(0);
    // Cut works on the row selected in the list, paste on the node focused in the tree, so the
    // focus has to be switched in between. The clipboard is dumped once when filled and once after
    // the paste.
    auto r = Gui({}, {"select tree " + first, "focus list", "select list 0", "cut", "dump clipboard", "select tree " + second,
                      "focus tree", "enable", "paste", "dump clipboard"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    // Mode 1 is a cut clipboard and mode 2 an empty one; a copied clipboard shows as mode 0 in
    // PasteOfNodesAndCopiedTitles. A cut can thus be pasted once only.
    EXPECT_EQ(Lines(r.out, "mode|"), (QStringList{"mode|1", "mode|2"})) << r.out.toStdString();
    // "Zweites" had one title of its own, and the moved one makes two.
    EXPECT_EQ(Sql("select count(*) from title where deleted = 0 and albumid = " + target), QStringList{"2"}) << r.out.toStdString();

    // Paste with nothing on the clipboard and copy onto a folder change nothing.
    const QStringList rows = Sql("select trackid, albumid from title where deleted = 0 order by trackid");
    // The clipboard does not reach over from the run before, so the first paste finds it empty.
    // section('/', 0, 0) keeps the first part of the path, which is the folder. The copy on that
    // folder must leave the clipboard empty as well, or the last paste would add titles to the
    // album.
    r = Gui({}, {"select tree " + first.section('/', 0, 0), "focus tree", "paste", "copy", "select tree " + second, "paste"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Sql("select trackid, albumid from title where deleted = 0 order by trackid"), rows);
}

TEST_F(CommandsGui, StoredShortcutsAndToolbarApplyAtStart)
{
    const QString s = QStringLiteral("Storage\\ActionShortcuts\\Main");
    // The stored number is a key code with the Ctrl bit added: 0x4000 + 'K' is 16384 + 75 = 16459,
    // and the action dump has to show it as "Ctrl+K".
    ASSERT_EQ(Mmkcli({"settings-store", "set", s, "acCommit", QString::number(0x4000 + 'K')}).exitCode, 0);
    // The same key also holds image numbers, told apart by the prefix before the action's name.
    // Here acUndo gets image 17, which must appear on its button as well as on the action itself.
    ASSERT_EQ(Mmkcli({"settings-store", "set", s, "IIDX2#acUndo", "17"}).exitCode, 0);
    // This value is not a number. It has to be ignored, so that acPaste keeps its built-in Ctrl+V,
    // which is tested in the loop below.
    ASSERT_EQ(Mmkcli({"settings-store", "set", s, "acPaste", "abc"}).exitCode, 0);
    const QString t = QStringLiteral("Storage\\Toolbar\\ToolbarR");
    // Count is far larger than the four entries that follow. Loading has to pass over the
    // positions without a value; the band still ends with acUndo.
    ASSERT_EQ(Mmkcli({"settings-store", "set", t, "Count", "1000"}).exitCode, 0);
    ASSERT_EQ(Mmkcli({"settings-store", "set", t, "Action0", "acCommit"}).exitCode, 0);
    ASSERT_EQ(Mmkcli({"settings-store", "set", t, "Action1", "*"}).exitCode, 0);
    // A name that no action has is left out without disturbing its neighbours. Of the four stored
    // entries "acCommit * acUndo" remains, with "*" as the separator.
    ASSERT_EQ(Mmkcli({"settings-store", "set", t, "Action2", "acNoSuchThing"}).exitCode, 0);
    ASSERT_EQ(Mmkcli({"settings-store", "set", t, "Action3", "acUndo"}).exitCode, 0);
    const auto r = Gui({}, {"dump toolbar", "dump actions"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("band|ToolBarTools|1|72|acCommit * acUndo"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("image|acUndo|17"))) << r.out.toStdString();
    // The line break is part of the text so that the number must end there; an image 170 would not
    // pass.
    EXPECT_TRUE(r.out.contains(QStringLiteral("actionimage|acUndo|17\n"))) << r.out.toStdString();
    // Band 0: nine buttons and two separators.
    EXPECT_TRUE(r.out.contains(QStringLiteral("band|ToolBarMain|1|297|"))) << r.out.toStdString();
    // The loop below tests the short-cut only on lines that it finds, so this makes sure that
    // acCommit is printed at all.
    EXPECT_TRUE(r.out.contains(QStringLiteral("|acCommit|"))) << r.out.toStdString();
    for (const QString& l : Lines(r.out, "action|")) {
        if (l.contains(QStringLiteral("|acCommit|"))) {
            EXPECT_TRUE(l.contains(QStringLiteral("Ctrl+K"))) << l.toStdString();
        } else if (l.contains(QStringLiteral("|acPaste|"))) {
            EXPECT_TRUE(l.contains(QStringLiteral("Ctrl+V"))) << l.toStdString();
        }
    }
    // Without the player buttons band 0 is narrower: five buttons, one separator.
    ASSERT_EQ(Mmkcli({"settings-store", "set", "Settings", "ShowPlayerControls", "0"}).exitCode, 0);
    const auto r2 = Gui({}, {"dump toolbar"});
    ASSERT_EQ(r2.exitCode, 0) << r2.err.toStdString();
    // The number after the band's name falls from 297 to 165 when the player buttons go, and the
    // list of actions shows which five buttons and which separator are left.
    EXPECT_TRUE(r2.out.contains(QStringLiteral("band|ToolBarMain|1|165|acExecuteImport acCommit acRollback acUndo * acSyncListAndExplorer")))
        << r2.out.toStdString();
}

TEST_F(CommandsGui, PopupsKeysAndDeleteQuestions)
{
    Import(QStringLiteral("Anna Berg"), QStringLiteral("Erstes"), 2);
    const QString path = AlbumPath(QStringLiteral("Erstes"));
    // The pop-ups are opened only to be printed. Ctrl+F2 switches the check boxes on, and the two
    // F3 presses go to another page and back. The "folderchecks|1" of the last dump shows that the
    // switch outlives the page changes.
    auto r = Gui({}, {"select tree " + path, "focus tree", "popup tree", "popup header 2", "popup meta", "key Ctrl+F2", "key F3",
                      "dump pages", "key F3", "dump pages", "dump repeat"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_FALSE(Lines(r.out, "PopupMenuTree|").isEmpty()) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("folderchecks|1"))) << r.out.toStdString();

    // Deleting the album: Cancel keeps it, the first choice deletes it.
    const QString album = Sql("select albumid from album where albumname = 'Erstes'").value(0);
    r = Gui({"--answer", "Cancel"}, {"select tree " + path, "focus tree", "enable", "action acDeleteTree"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Sql("select count(*) from album where deleted = 0 and albumid = " + album), QStringList{"1"}) << r.out.toStdString();

    // The fixed library folders are never deleted (Delete on their node does nothing).
    r = Gui({"--answer", "Yes"}, {"select tree Alben", "focus tree", "enable", "key Delete"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Sql("select count(*) from folders where folderid = 1 and deleted = 0"), QStringList{"1"});

    // A new title waits in the album as a preview named "Neuer Titel".
    r = Gui({}, {"select tree " + path, "focus tree", "enable", "action acNewTrack",
                 "query select count(*) from title where trackname = 'Neuer Titel' and albumid = " + album});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Lines(r.out, "query|"), QStringList{"query|1"}) << r.out.toStdString();
}

TEST_F(CommandsGui, DeleteAnswersAndNewRows)
{
    Import(QStringLiteral("Anna Berg"), QStringLiteral("Erstes"), 2);
    Import(QStringLiteral("Bert Lang"), QStringLiteral("Zweites"), 1);
    const QString album = AlbumPath(QStringLiteral("Erstes"));
    const QString albumId = Sql("select albumid from album where albumname = 'Erstes' and deleted = 0").value(0);
    // Cuts the last part off the path: "Alben/Anna Berg/Erstes" becomes "Alben/Anna Berg", the
    // path of the artist node.
    const QString artist = album.section(QLatin1Char('/'), 0, -2);
    const QString artistId = Sql("select artistid from artist where artistname = 'Anna Berg' and deleted = 0").value(0);
    // The album question: 100 deletes the album with its titles, 101 moves
    // its titles to the trash folder, 102 cancels.
    const QString albumLeft = "query select count(*) from album where deleted = 0 and albumid = " + albumId;
    const QString titlesLeft = "query select count(*) from title where deleted = 0 and albumid = " + albumId;
    // The trash is the folder with id 3. The titles are looked up by name there, because a moved
    // title belongs to another album row and albumId no longer finds it.
    const QString inTrash = QStringLiteral("query select count(*) from title t, album a where a.albumid = t.albumid and a.folderid = 3 "
                                           "and t.deleted = 0 and a.deleted = 0 and t.trackname like 'Erstes%'");
    // "expected" holds one line per query in the order of the steps. For the album these are the
    // album itself, its titles and the titles in the trash: answer 101 gives 0, 0 and 2, because
    // the two titles have left the album but still exist.
    struct Case { const char* answer; QStringList expected; };
    const Case albumCases[] = {
        {"100", {"query|0", "query|0", "query|0"}},
        {"101", {"query|0", "query|0", "query|2"}},
        {"102", {"query|1", "query|2", "query|0"}},
    };
    for (const Case& c : albumCases) {
        // Undone at the end: the next case finds the album again.
        const auto r = Gui({"--answer", c.answer},
                           {"select tree " + album, "focus tree", "enable", "action acDeleteTree", albumLeft, titlesLeft, inTrash, "action acUndo"});
        ASSERT_EQ(r.exitCode, 0) << c.answer << r.err.toStdString();
        EXPECT_EQ(Lines(r.out, "query|"), c.expected) << c.answer << r.out.toStdString();
        // One question covers the album with all its titles, whichever answer is given.
        EXPECT_EQ(Lines(r.out, "question|").size(), 1) << r.out.toStdString();
    }
    // The artist question the same way.
    const QString artistLeft = "query select count(*) from artist where deleted = 0 and artistid = " + artistId;
    const Case artistCases[] = {
        {"100", {"query|0", "query|0"}},
        {"102", {"query|1", "query|2"}},
    };
    for (const Case& c : artistCases) {
        const auto r = Gui({"--answer", c.answer},
                           {"select tree " + artist, "focus tree", "enable", "action acDeleteTree", artistLeft, titlesLeft, "action acUndo"});
        ASSERT_EQ(r.exitCode, 0) << c.answer << r.err.toStdString();
        EXPECT_EQ(Lines(r.out, "query|"), c.expected) << c.answer << r.out.toStdString();
    }
    // A folder of the user's goes; the fixed folders 1 to 4 stay.
    Sql("insert into folders (folderid, foldername, deleted) values (50, 'Extra', 0); update album set folderid = 50 where albumname = 'Zweites'");
    // The tree is read again after the SQL change. The first part of the album's path must now be
    // the new folder, which proves that the node to be deleted below is really shown.
    const QString extra = AlbumPath(QStringLiteral("Zweites")).section(QLatin1Char('/'), 0, 0);
    ASSERT_EQ(extra, QStringLiteral("Extra"));
    // This deletion is neither answered nor undone: folder 50 stays deleted for the rest of the
    // test, and only the fixed folders are used from here on.
    auto r = Gui({}, {"select tree Extra", "focus tree", "enable", "action acDeleteTree",
                      "query select deleted from folders where folderid = 50"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Lines(r.out, "query|"), QStringList{"query|1"}) << r.out.toStdString();
    const QString fixed = album.section(QLatin1Char('/'), 0, 0);
    r = Gui({"--answer", "Yes"}, {"select tree " + fixed, "focus tree", "enable", "key Delete",
                                  "query select count(*) from folders where folderid between 1 and 4 and deleted = 0"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Lines(r.out, "query|"), QStringList{"query|4"}) << r.out.toStdString();

    // New folder, artist and album rows wait in the tree for their names.
    struct NewCase { const char* node; const char* action; const char* count; };
    const NewCase news[] = {
        {"", "acNewFolder", "select count(*) from folders where deleted = 0"},
        {"artist", "AcNewArtist", "select count(*) from artist where deleted = 0"},
        {"artist", "acNewAlbum", "select count(*) from album where deleted = 0"},
    };
    for (const NewCase& n : news) {
        const QString node = QLatin1String(n.node) == QLatin1String("artist") ? artist : fixed;
        const QString count = QStringLiteral("query %1").arg(QLatin1String(n.count));
        r = Gui({}, {"select tree " + node, "focus tree", "enable", count, QStringLiteral("action %1").arg(QLatin1String(n.action)), count});
        ASSERT_EQ(r.exitCode, 0) << n.action << r.err.toStdString();
        const QStringList q = Lines(r.out, "query|");
        ASSERT_EQ(q.size(), 2) << n.action << r.out.toStdString();
        // Only the difference of the two counts is compared, so rows left over from the import or
        // from an earlier case do not matter. section('|', 1) takes the number out of a line such
        // as "query|3".
        EXPECT_EQ(q[1].section('|', 1).toInt(), q[0].section('|', 1).toInt() + 1) << n.action << r.out.toStdString();
    }
}

TEST_F(CommandsGui, PasteOfNodesAndCopiedTitles)
{
    Import(QStringLiteral("Anna Berg"), QStringLiteral("Erstes"), 2);
    Import(QStringLiteral("Bert Lang"), QStringLiteral("Zweites"), 1);
    Import(QStringLiteral("Carl Ott"), QStringLiteral("Drittes"), 1);
    Sql("insert into folders (folderid, foldername, deleted) values (50, 'Extra', 0); update album set folderid = 50 where albumname = 'Zweites'");
    const QString first = AlbumPath(QStringLiteral("Erstes")), second = AlbumPath(QStringLiteral("Zweites")),
                  third = AlbumPath(QStringLiteral("Drittes"));
    // The artist nodes are the album paths without their last part. As "Zweites" was put into
    // folder 50 first, Bert Lang is found at "Extra/Bert Lang" and not in the folder of the
    // import.
    const QString bert = second.section(QLatin1Char('/'), 0, -2), carl = third.section(QLatin1Char('/'), 0, -2);
    const QString bertId = Sql("select artistid from artist where artistname = 'Bert Lang' and deleted = 0").value(0);
    const QString secondId = Sql("select albumid from album where albumname = 'Zweites' and deleted = 0").value(0);

    // A cut album onto an artist: it moves to that artist, into an album of the same name.
    auto r = Gui({}, {"select tree " + first, "focus tree", "cut", "select tree " + bert, "enable", "paste",
                      "query select count(*) from album where albumname = 'Erstes' and deleted = 0 and artistid = " + bertId,
                      "query select count(*) from title where deleted = 0 and trackname like 'Erstes%' and artistid = " + bertId, "action acUndo"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Lines(r.out, "query|"), (QStringList{"query|1", "query|2"})) << r.out.toStdString();

    // A cut artist onto a folder: its albums move into that folder.
    r = Gui({}, {"select tree " + carl, "focus tree", "cut", "select tree Extra", "enable", "paste",
                 "query select count(*) from album where albumname = 'Drittes' and deleted = 0 and folderid = 50", "action acUndo"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Lines(r.out, "query|"), QStringList{"query|1"}) << r.out.toStdString();

    // Copied titles are imported again into the target album.
    const QString inSecond = "query select count(*) from title where deleted = 0 and albumid = " + secondId;
    // The copies join the title that "Zweites" already has: 1 + 2 = 3. The originals are not
    // touched, and the undo removes the copies again before the next run.
    r = Gui({}, {"select tree " + first, "focus list", "select list 0,1", "copy", "dump clipboard", "select tree " + second, "focus tree", "enable",
                 "paste", inSecond, "action acUndo"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Lines(r.out, "mode|"), QStringList{"mode|0"}) << r.out.toStdString();
    EXPECT_EQ(Lines(r.out, "query|"), QStringList{"query|3"}) << r.out.toStdString();

    // A copied title whose file is gone ends the paste; the status names the file.
    const QString gone = music + QStringLiteral("/Erstes/1.mp3");
    ASSERT_TRUE(QFile::remove(gone)) << gone.toStdString();
    // The failure does not end the program, so the exit code is still 0. It can be recognised only
    // by the file's full path in the dumped status.
    r = Gui({}, {"select tree " + first, "focus list", "select list 0,1", "copy", "select tree " + second, "focus tree", "enable", "paste",
                 inSecond, "dump status"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(gone)) << r.out.toStdString();
}

TEST_F(CommandsGui, PasteOntoFoldersAndDeletedClipboardTitlesChangesNothing)
{
    Import(QStringLiteral("Anna Berg"), QStringLiteral("Erstes"), 2);
    Import(QStringLiteral("Anna Berg"), QStringLiteral("Zweites"), 1);
    const QString first = AlbumPath(QStringLiteral("Erstes")), second = AlbumPath(QStringLiteral("Zweites"));
    // Includes the deleted column, so a title that was marked as deleted instead of moved would
    // also count as a change.
    const QString rows = "query select trackid, albumid, deleted from title order by trackid";
    // Titles onto a folder node: no album, nothing moves.
    auto r = Gui({}, {rows, "select tree " + first, "focus list", "select list 0", "cut", "select tree " + first.section('/', 0, 0), "focus tree",
                      "enable", "paste", rows, "dump clipboard"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QStringList q = Lines(r.out, "query|");
    // The same query ran twice in this session and prints one line per title, three lines each
    // time. Cutting the list in the middle gives the state before and after the paste; an odd
    // number would make that cut meaningless.
    ASSERT_EQ(q.size() % 2, 0);
    EXPECT_EQ(q.mid(0, q.size() / 2), q.mid(q.size() / 2)) << r.out.toStdString();
    EXPECT_EQ(Lines(r.out, "mode|"), QStringList{"mode|2"}) << "the clipboard is empty after a paste";

    // The cut title was deleted before the paste: it stays deleted where it was.
    const QString secondId = Sql("select albumid from album where albumname = 'Zweites' and deleted = 0").value(0);
    const QString victim = Sql("select trackid from title where trackname = 'Erstes 1' and deleted = 0").value(0);
    // The "query" step can also write. The title is deleted behind the clipboard's back, after the
    // cut and before the paste, and the update prints no line of its own. Of the two cut titles
    // only the living one may arrive: 1 + 1 = 2 in the target.
    r = Gui({}, {"select tree " + first, "focus list", "select list 0,1", "cut", "query update title set deleted = 1 where trackid = " + victim,
                 "select tree " + second, "focus tree", "enable", "paste",
                 "query select count(*) from title where deleted = 0 and albumid = " + secondId,
                 "query select count(*) from title where deleted = 0 and trackid = " + victim});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Lines(r.out, "query|"), (QStringList{"query|2", "query|0"})) << r.out.toStdString();
}

TEST_F(CommandsGui, RepeatActionWithF4AndPageToggles)
{
    Import(QStringLiteral("Anna Berg"), QStringLiteral("Erstes"), 2);
    // Import encodes at 64 kbit/s, so an estimate of 99 differs from the real bitrate for both
    // titles and the counting query starts at 2.
    Sql("update title set estimatedbitrate = 99");
    const QString path = AlbumPath(QStringLiteral("Erstes"));
    const QString reset = "query select count(*) from title where deleted = 0 and estimatedbitrate <> bitrate";
    // The bitrate reset becomes the repeat action even when answered No; F4
    // repeats it without asking, on the list's selection and on the tree's node.
    auto r = Gui({"--answer", "No"}, {"select tree " + path, "focus list", "select list 0", "enable", "action acResetEstimatedBitrate", "dump repeat",
                                      reset, "key F4", reset, "focus tree", "key F4", reset});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Lines(r.out, "question|").size(), 1) << r.out.toStdString();
    EXPECT_TRUE(Lines(r.out, "repeat|").value(0).contains(QStringLiteral("|F4: "))) << r.out.toStdString();
    EXPECT_EQ(Lines(r.out, "query|"), (QStringList{"query|2", "query|1", "query|0"})) << r.out.toStdString();

    // F3 goes to the player page and back; Ctrl+F3 to the first page and back.
    r = Gui({}, {"dump pages", "key F3", "dump pages", "key F3", "dump pages", "key Ctrl+F3", "dump pages"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QStringList current;
    // Every dump lists all pages, and the field with index 5 is "1" for the current one.
    // Collecting the names from index 2 gives one entry per dump, four in all, in the order of the
    // key presses.
    for (const QString& l : Lines(r.out, "page|"))
        if (l.section('|', 5, 5) == QLatin1String("1"))
            current << l.section('|', 2, 2);
    ASSERT_EQ(current.size(), 4) << r.out.toStdString();
    EXPECT_EQ(current[1], QStringLiteral("tsPlayerInfo"));
    EXPECT_EQ(current[2], current[0]);

    // No key acts while a job's progress holds the window; afterwards they do.
    r = Gui({}, {"select tree " + path, "focus tree", "enable", "progress 0 100", "wait 400", "progress 30 100", "key Ctrl+F2", "dump repeat",
                 "progress -1 -1", "focus tree", "key Ctrl+F2", "dump repeat"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Lines(r.out, "folderchecks|"), (QStringList{"folderchecks|0", "folderchecks|1"})) << r.out.toStdString();
}

TEST_F(CommandsGui, MoveToFolderMenuKeepsItsEntriesForAnUnchangedCount)
{
    Import(QStringLiteral("Anna Berg"), QStringLiteral("Erstes"), 1);
    Import(QStringLiteral("Bert Lang"), QStringLiteral("Zweites"), 1);
    // 25 folders of the user's: grouped by leading characters.
    QString folders;
    // Creates the ids 50 to 74 with the names "Rock 00" to "Rock 24". The number is padded to two
    // digits, so all names have the same length and sort in the order of their ids.
    for (int i = 0; i < 25; ++i)
        folders += QStringLiteral("insert into folders (folderid, foldername, deleted) values (%1, 'Rock %2', 0); ").arg(50 + i).arg(i, 2, 10, QLatin1Char('0'));
    folders += QStringLiteral("update album set folderid = 50 where albumname = 'Zweites'");
    Sql(folders);
    const QString first = AlbumPath(QStringLiteral("Erstes")), second = AlbumPath(QStringLiteral("Zweites"));
    // Both pop-ups have to be opened in one session: entries can be kept from the first to the
    // second only there. The number of folders is the same both times, but the node's own folder
    // is not.
    auto r = Gui({}, {"select tree " + first, "focus tree", "popup tree", "select tree " + second, "popup tree"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    // The chooser under "Sendenan1" is printed twice: the same captions, the node's folder off each time.
    const QStringList lines = Lines(r.out, "PopupMenuTree|");
    QStringList rock00;
    for (const QString& l : lines)
        if (l.contains(QStringLiteral("Rock 00|")))
            rock00 << l.section('|', 1);
    ASSERT_GE(rock00.size(), 2) << r.out.toStdString();
    // The last field is 1 for an enabled entry and 0 for a disabled one. "Erstes" is not in "Rock
    // 00", so the entry is enabled the first time; "Zweites" is in it, so it is disabled the
    // second time. Entries that are kept must still get a fresh state.
    EXPECT_TRUE(rock00.first().endsWith(QStringLiteral("|1"))) << rock00.join(' ').toStdString();
    EXPECT_TRUE(rock00.last().endsWith(QStringLiteral("|0"))) << rock00.join(' ').toStdString();
    // The 25 folders sharing "R" hang in a group of that letter.
    EXPECT_TRUE(lines.contains(QStringLiteral("PopupMenuTree|  R|1")) || lines.contains(QStringLiteral("PopupMenuTree|    R|1")))
        << lines.join('\n').toStdString();
    EXPECT_EQ(lines.size() % 2, 0);
    QStringList captions;
    for (const QString& l : lines)
        captions << l.section('|', 1).section('|', 0, -2);
    EXPECT_EQ(captions.mid(0, captions.size() / 2), captions.mid(captions.size() / 2));
}

TEST_F(CommandsGui, MoveToFolderEntriesMoveTitlesAndNodesAndF4RepeatsTheMove)
{
    Import(QStringLiteral("Anna Berg"), QStringLiteral("Erstes"), 2);
    Import(QStringLiteral("Bert Lang"), QStringLiteral("Zweites"), 1);
    Import(QStringLiteral("Carl Ott"), QStringLiteral("Drittes"), 1);
    Sql("insert into folders (folderid, foldername, deleted, samplerfolder) values (50, 'Extra', 0, 0)");
    const QString first = AlbumPath(QStringLiteral("Erstes")), second = AlbumPath(QStringLiteral("Zweites")),
                  third = AlbumPath(QStringLiteral("Drittes"));
    // Counts the living titles in folder 50 by a part of their name. The album row in the new
    // folder may be another one than before, so an id taken before the move would not do.
    const auto inExtra = [](const char* titles) {
        return QStringLiteral("query select count(*) from title t, album a where a.albumid = t.albumid and a.folderid = 50 and t.deleted = 0 "
                              "and a.deleted = 0 and t.trackname like '%1%'").arg(QLatin1String(titles));
    };
    // A title of the list into "Extra": it lands in an album of its name
    // there; F4 then moves the title selected in another album the same way.
    auto r = Gui({}, {"select tree " + first, "focus list", "select list 0", "popup list", "popup pick mnSendTracksToFolder Extra",
                      inExtra("Erstes"), "dump repeat", "select tree " + second, "focus list", "select list 0", "key F4", inExtra("Zweites")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_EQ(Lines(r.out, "query|"), (QStringList{"query|1", "query|1"})) << r.out.toStdString();
    EXPECT_TRUE(Lines(r.out, "repeat|").value(0).contains(QStringLiteral("|F4: Verschieben in Ordner: Extra"))) << r.out.toStdString();
    // mid(6) cuts off the leading "query " and leaves the plain statement, which Sql can run. The
    // result must still be 1 after the session: only the selected title was moved.
    EXPECT_EQ(Sql(inExtra("Erstes").mid(6)), QStringList{"1"}) << "the other title stays where it was";

    // Tree nodes: an album node and an artist node into "Extra".
    const QString carl = third.section(QLatin1Char('/'), 0, -2);
    r = Gui({}, {"select tree " + third, "focus tree", "popup tree", "popup pick Sendenan1 Extra", inExtra("Drittes"), "dump repeat"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_EQ(Lines(r.out, "query|"), QStringList{"query|1"}) << r.out.toStdString();
    EXPECT_TRUE(Lines(r.out, "repeat|").value(0).contains(QStringLiteral("Extra"))) << r.out.toStdString();
    // Takes the album back out of "Extra" by SQL, because the artist node is to be moved next: it
    // has to be found at its old path again, and the count must not already be 1.
    Sql("update album set folderid = 1 where albumname = 'Drittes'");
    r = Gui({}, {"select tree " + carl, "focus tree", "popup tree", "popup pick mnSendToFolder Extra", inExtra("Drittes")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_EQ(Lines(r.out, "query|"), QStringList{"query|1"}) << r.out.toStdString();
    // The folder the node is in is offered disabled.
    r = Gui({}, {"select tree " + first, "focus tree", "popup tree"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString folder = first.section(QLatin1Char('/'), 0, 0);
    // Guards against a loop that finds no matching entry and so tests nothing. The captions are
    // trimmed first because submenu entries are indented.
    bool seen = false;
    for (const QString& l : Lines(r.out, "PopupMenuTree|"))
        if (l.section('|', 1, 1).trimmed() == folder) {
            seen = true;
            EXPECT_TRUE(l.endsWith(QStringLiteral("|0"))) << l.toStdString();
        }
    EXPECT_TRUE(seen) << r.out.toStdString();
}

TEST_F(CommandsGui, RecentPlaylistAndRecentTagEntriesActOnTheSelection)
{
    Import(QStringLiteral("Anna Berg"), QStringLiteral("Erstes"), 2);
    const QString path = AlbumPath(QStringLiteral("Erstes"));
    const QString list = home + QStringLiteral("/lists/neu.m3u");
    QDir().mkpath(home + QStringLiteral("/lists"));
    // A new playlist of the first title becomes the recent playlist; its
    // entry appends the second title, and F4 appends the then selected one again.
    auto r = Gui({"--file", list}, {"select tree " + path, "focus list", "select list 0", "enable", "action acSendToNewPlaylist", "select list 1",
                                    "popup list", "popup pick mnPlaylist2 1: neu.m3u*", "dump repeat", "key F4"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    QFile f(list);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << r.out.toStdString();
    QStringList entries;
    // Lines starting with "#" are comments or extra information in an m3u file. Only the file
    // names of the rest are kept, so it does not matter how the folders are written.
    for (const QString& l : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (!l.startsWith(QLatin1Char('#')))
            entries << QFileInfo(l.trimmed()).fileName();
    // The new list starts with title 1, the menu entry adds title 2, and F4 adds title 2 once
    // more. A title that is already in the list is therefore not skipped.
    EXPECT_EQ(entries, (QStringList{"1.mp3", "2.mp3", "2.mp3"})) << r.out.toStdString();
    EXPECT_TRUE(Lines(r.out, "repeat|").value(0).contains(QStringLiteral("neu.m3u"))) << r.out.toStdString();

    // A recent tag of the tags menu goes onto the selected titles, and a
    // deleted tag is not offered.
    Sql("insert into tags (TagID, TagName, TagKey, preview, deleted) values (500, 'Party', 'PARTY', 0, 0); "
        "insert into tags (TagID, TagName, TagKey, preview, deleted) values (501, 'Alt', 'ALT', 0, 1)");
    // The recent tags are kept in the library's registry table, newest first.
    Sql("delete from registry where regname = 'LASTTAGIDS'; insert into registry (regkey, regname, ValueStr) "
        "values ('STORAGE/EXPLORER', 'LASTTAGIDS', '501' || char(9) || '500')");
    const QString tagged = QStringLiteral("query select count(*) from tagrel r, tags t where t.tagid = r.tagid and t.tagname = 'Party' "
                                          "and r.deleted = 0 and t.deleted = 0");
    // "Party" is picked as number 1 although its id is the second one stored: the numbers are
    // given after the deleted tag was dropped. Both selected titles get the tag, which makes 2
    // relations.
    r = Gui({}, {"select tree " + path, "focus list", "select list 0,1", "popup list", "popup pick mnTags2 1: Party", tagged});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_EQ(Lines(r.out, "query|"), QStringList{"query|2"}) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains(QStringLiteral(": Alt|"))) << r.out.toStdString();
}

// "Add to new playlist..." proposes the user's playlists, not the program's
// working folder, and later beside the playlist used last. A new list is
// written once, without a backup of a list that never was; a list it replaces
// keeps its old content in the backup.
TEST_F(CommandsGui, ANewPlaylistStartsAmongThePlaylistsAndBacksUpOnlyAListItReplaces)
{
    Import(QStringLiteral("Anna Berg"), QStringLiteral("Erstes"), 2);
    const QString path = AlbumPath(QStringLiteral("Erstes"));
    const QString playlists = home + QStringLiteral("/Musik/Playlists");
    ASSERT_TRUE(QDir().mkpath(playlists));
    // SetUp has pointed XDG_CONFIG_HOME to this folder, so the music folder is looked up here and
    // not in the settings of the user who runs the tests.
    QFile dirs(home + QStringLiteral("/config/user-dirs.dirs"));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write(QStringLiteral("XDG_MUSIC_DIR=\"%1/Musik\"\n").arg(home).toUtf8());
    // Closed before the GUI starts, so that the other process reads the complete line and not a
    // buffer that is still waiting.
    dirs.close();
    const QString lists = home + QStringLiteral("/lists");
    ASSERT_TRUE(QDir().mkpath(lists));
    // Reads the titles' file names out of a playlist. A file that cannot be opened gives an empty
    // list, which differs from every "written" value below, so a playlist that was never made
    // fails the comparison.
    auto entries = [](const QString& file) {
        QFile f(file);
        QStringList names;
        if (f.open(QIODevice::ReadOnly))
            for (const QString& l : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                if (!l.startsWith(QLatin1Char('#')))
                    names << QFileInfo(l.trimmed()).fileName();
        return names;
    };
    // "folder" is where the file dialog has to start, "written" the content of the list afterwards
    // and "backup" that of its ".bak" file; an empty backup means that no such file may exist.
    const struct {
        const char* name;
        const char* row;
        const char* folder;
        QStringList written, backup;
    } cases[] = {
        {"neu.m3u", "0", "/Musik/Playlists", {"1.mp3"}, {}},
        {"zwei.m3u", "1", "/lists", {"2.mp3"}, {}},
        {"neu.m3u", "1", "/lists", {"2.mp3"}, {"1.mp3"}},
    };
    // The order of the cases matters. The first run knows no earlier playlist and starts in
    // "/Musik/Playlists", while the next two start in "/lists", where the run before them has
    // saved. The third uses the name of the first again: neu.m3u then holds 2.mp3, and its backup
    // holds the old 1.mp3.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.row);
        const QString list = lists + QLatin1Char('/') + QLatin1String(c.name);
        const auto r = Gui({"--file", list}, {"select tree " + path, "focus list", QStringLiteral("select list ") + QLatin1String(c.row), "enable",
                                              "action acSendToNewPlaylist"});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
        EXPECT_EQ(Lines(r.out, "filefolder|"), QStringList{QStringLiteral("filefolder|") + home + QLatin1String(c.folder)}) << r.out.toStdString();
        EXPECT_EQ(entries(list), c.written);
        // Tests both directions: no ".bak" after the two new lists, and one after the list that
        // was replaced.
        EXPECT_EQ(QFileInfo::exists(list + QStringLiteral(".bak")), !c.backup.isEmpty());
        if (!c.backup.isEmpty())
            EXPECT_EQ(entries(list + QStringLiteral(".bak")), c.backup);
    }
}

TEST_F(CommandsGui, UndeleteBringsADeletedTitleBack)
{
    Import(QStringLiteral("Anna Berg"), QStringLiteral("Erstes"), 2);
    Import(QStringLiteral("Anna Berg"), QStringLiteral("Zweites"), 1);
    const QString folder = AlbumPath(QStringLiteral("Erstes")).section(QLatin1Char('/'), 0, 0);
    // Committed, then the first title of each album deleted: the view of new
    // and deleted rows lists them.
    Sql("update title set preview = 0; update album set preview = 0; update artist set preview = 0; "
        "update title set deleted = 1 where trackname in ('Erstes 1', 'Zweites 1')");
    const QString alive = QStringLiteral("query select count(*) from title where deleted = 0 and trackname = 'Erstes 1'");
    // The list is dumped before row 0 is selected by the next steps, and the line tested below
    // names "Erstes 1" as the focused, selected and deleted row. The same query before and after
    // acUndelete shows the change from 0 to 1.
    auto r = Gui({}, {"explore 3", "select tree " + folder, "focus list", "dump list", alive, "select list 0", "enable", "action acUndelete", alive});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("|focused,selected,deleted|Erstes 1|"))) << r.out.toStdString();
    EXPECT_EQ(Lines(r.out, "query|"), (QStringList{"query|0", "query|1"})) << r.out.toStdString();

    // A title whose file is gone stays deleted; the user is told.
    const QString gone = music + QStringLiteral("/Zweites/1.mp3");
    ASSERT_TRUE(QFile::remove(gone));
    const QStringList rows = Sql("select trackid, deleted, preview from title order by trackid");
    // This run only looks. The row's place in the view is read from the first field of its line
    // and then used by the next run, because it depends on what else the view lists.
    r = Gui({}, {"explore 3", "select tree " + folder, "focus list", "dump list"});
    int row = -1;
    for (const QString& l : r.out.split(QLatin1Char('\n')))
        if (l.contains(QStringLiteral("|Zweites 1|")))
            row = l.section('|', 0, 0).toInt();
    // -1 is left when no line names the title; it must not be passed on as a row number.
    ASSERT_GE(row, 0) << r.out.toStdString();
    r = Gui({}, {"explore 3", "select tree " + folder, "focus list", QStringLiteral("select list %1").arg(row), "enable", "action acUndelete"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("error|Die wiederherzustellende Datei konnte nicht gefunden werden!"))) << r.out.toStdString();
    // The refused command must not change any title: neither the deleted nor the preview flag of
    // any row may differ from before.
    EXPECT_EQ(Sql("select trackid, deleted, preview from title order by trackid"), rows);
}

TEST_F(CommandsGui, CtrlF2SwitchesTheCheckBoxesOfTheFolderNodes)
{
    Import(QStringLiteral("Anna Berg"), QStringLiteral("Erstes"), 1);
    const QString path = AlbumPath(QStringLiteral("Erstes"));
    // On with the first Ctrl+F2 (whatever has the focus), off with the
    // second; a reload of the tree takes them away and forgets the switch.
    auto r = Gui({}, {"select tree " + path, "focus tree", "key Ctrl+F2", "dump checks", "dump repeat", "key Ctrl+F2", "dump checks", "dump repeat",
                      "key Ctrl+F2", "action acRefreshTree", "dump checks"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    const QStringList checks = Lines(r.out, "check|");
    // The folder, artist and album nodes (all carry a folder id); the top node none.
    EXPECT_TRUE(checks.contains(QStringLiteral("check|") + path.section(QLatin1Char('/'), 0, 0) + QStringLiteral("|0"))) << r.out.toStdString();
    EXPECT_TRUE(checks.contains(QStringLiteral("check|Erstes|0"))) << r.out.toStdString();
    EXPECT_FALSE(checks.contains(QStringLiteral("check|Meine Musik|0"))) << r.out.toStdString();
    EXPECT_EQ(Lines(r.out, "folderchecks|"), (QStringList{"folderchecks|1", "folderchecks|0"})) << r.out.toStdString();
    // Only the first dump listed boxes.
    const int first = int(checks.size());
    EXPECT_GT(first, 2);
    const QString out = r.out;
    // The first "dump repeat" comes directly after the first dump of the boxes. From its line
    // onwards only the later two dumps remain, and neither may contain a box.
    const int secondDump = out.indexOf(QStringLiteral("folderchecks|1"));
    // The prefix "check|" does not match the "folderchecks|" lines that also stand in this part of
    // the output.
    EXPECT_EQ(Lines(out.mid(secondDump), "check|").size(), 0) << r.out.toStdString();
}

TEST_F(CommandsGui, AnAlbumMovedToAFolderStaysSelectedAndCheckedNodesMoveTogether)
{
    Import(QStringLiteral("Anna Berg"), QStringLiteral("Erstes"), 1);
    Import(QStringLiteral("Bert Lang"), QStringLiteral("Zweites"), 1);
    Import(QStringLiteral("Carl Ott"), QStringLiteral("Drittes"), 1);
    Sql("insert into folders (folderid, foldername, deleted, samplerfolder) values (50, 'Extra', 0, 0)");
    const QString first = AlbumPath(QStringLiteral("Erstes")), second = AlbumPath(QStringLiteral("Zweites")),
                  third = AlbumPath(QStringLiteral("Drittes"));
    const auto inExtra = [](const char* album) {
        return QStringLiteral("query select count(*) from album where folderid = 50 and deleted = 0 and albumname = '%1'").arg(QLatin1String(album));
    };
    // One album node: after the move and the reload the album is focused and
    // selected in its new folder (and a second move right after works on it).
    auto r = Gui({}, {"select tree " + first, "focus tree", "popup tree", "popup pick Sendenan1 Extra", inExtra("Erstes"), "expandall", "dump tree",
                      "action acUndo"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_EQ(Lines(r.out, "query|"), QStringList{"query|1"}) << r.out.toStdString();
    QString focused, parentOfFocused;
    QStringList stack;
    for (const QString& l : r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList f = l.split(QLatin1Char('|'));
        bool isLevel = false;
        // The output mixes menu and query lines with the tree. Only lines whose first field is a
        // number belong to the tree, and the others must not disturb the stack, which works as in
        // AlbumPath.
        const int level = f[0].toInt(&isLevel);
        if (!isLevel || f.size() < 4)
            continue;
        while (stack.size() > level)
            stack.removeLast();
        stack << f[1];
        // The field with index 3 is a comma-separated list of states. It is split so that
        // "focused" has to be a whole entry. There should be one such node; with several, the last
        // would be remembered.
        if (f[3].split(QLatin1Char(',')).contains(QStringLiteral("focused"))) {
            focused = f[1];
            parentOfFocused = stack.mid(1).join(QLatin1Char('/'));
            EXPECT_TRUE(f[3].contains(QStringLiteral("selected"))) << l.toStdString();
        }
    }
    EXPECT_EQ(focused, QStringLiteral("Erstes")) << r.out.toStdString();
    // The collected path includes the node itself, here "Extra/Anna Berg/Erstes", so its beginning
    // tells which folder the focused album is in. A node left focused at the old place would fail
    // here.
    EXPECT_TRUE(parentOfFocused.startsWith(QStringLiteral("Extra/"))) << parentOfFocused.toStdString();

    // Checked nodes (the boxes of Ctrl+F2) are the move set: both checked
    // albums go, the focused third one stays.
    r = Gui({}, {"key Ctrl+F2", "treecheck " + second, "treecheck " + third, "treecheck " + third + " 0", "treecheck " + first,
                 "select tree " + third, "focus tree", "popup tree", "popup pick Sendenan1 Extra", inExtra("Erstes"), inExtra("Zweites"),
                 inExtra("Drittes"), "dump repeat"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_EQ(Lines(r.out, "query|"), (QStringList{"query|1", "query|1", "query|0"})) << r.out.toStdString();
    EXPECT_TRUE(Lines(r.out, "repeat|").value(0).contains(QStringLiteral("Extra"))) << r.out.toStdString();
    // The reload took the boxes away.
    EXPECT_TRUE(r.out.contains(QStringLiteral("folderchecks|0"))) << r.out.toStdString();
}

TEST_F(CommandsGui, CtrlTInTheTreeMovesTheNodesToTheArtistOfTheDialog)
{
    Import(QStringLiteral("Anna Berg"), QStringLiteral("Erstes"), 2);
    Import(QStringLiteral("Bert Lang"), QStringLiteral("Zweites"), 1);
    Import(QStringLiteral("Carl Ott"), QStringLiteral("Drittes"), 1);
    const QString first = AlbumPath(QStringLiteral("Erstes")), third = AlbumPath(QStringLiteral("Drittes"));
    const QString bertId = Sql("select artistid from artist where artistname = 'Bert Lang' and deleted = 0").value(0);
    // Sorted by name, so that the printed lines have a fixed order when the artist has several
    // albums.
    const QString ofBert = "query select albumname from album where deleted = 0 and artistid = " + bertId + " order by albumname";
    const QString titlesOfBert = "query select count(*) from title where deleted = 0 and artistid = " + bertId;
    // The dialog shows the node's artist and album; the artist typed there
    // takes the album with its titles, and the move becomes the repeat action.
    auto r = Gui({}, {"select tree " + first, "focus tree", "key Ctrl+T", "dump choice", "set \"sArtist=Bert Lang\"", "press btnOK", ofBert,
                      titlesOfBert, "dump repeat", "action acUndo", ofBert});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_TRUE(Lines(r.out, "choice|").value(0).startsWith(QStringLiteral("choice|Anna Berg|Erstes|"))) << r.out.toStdString();
    // The first query prints two lines, "Erstes" and "Zweites". The count is 2 moved titles plus 1
    // of Bert's own, which is 3, and after the undo only "Zweites" is left to him.
    EXPECT_EQ(Lines(r.out, "query|"), (QStringList{"query|Erstes", "query|Zweites", "query|3", "query|Zweites"})) << r.out.toStdString();
    EXPECT_TRUE(Lines(r.out, "repeat|").value(0).contains(QStringLiteral("Verschieben zu Interpret: Bert Lang"))) << r.out.toStdString();

    // Cancel moves nothing; a list title keeps Ctrl+T for the list's own move.
    r = Gui({}, {"select tree " + first, "focus tree", "key Ctrl+T", "press btnCancel", ofBert});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_EQ(Lines(r.out, "query|"), QStringList{"query|Zweites"}) << r.out.toStdString();

    // Two checked album nodes: one dialog, both albums go to the artist.
    r = Gui({}, {"key Ctrl+F2", "treecheck " + first, "treecheck " + third, "select tree " + third, "focus tree", "key Ctrl+T",
                 "set \"sArtist=Bert Lang\"", "set cKeepAlbum=1", "press btnOK", ofBert});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_EQ(Lines(r.out, "query|"), (QStringList{"query|Drittes", "query|Erstes", "query|Zweites"})) << r.out.toStdString();
}

TEST_F(CommandsGui, TheEditMenusMoveEntryMovesTheTreesNodesOrTheListsTitles)
{
    Import(QStringLiteral("Anna Berg"), QStringLiteral("Erstes"), 2);
    Import(QStringLiteral("Bert Lang"), QStringLiteral("Zweites"), 1);
    const QString first = AlbumPath(QStringLiteral("Erstes"));
    const QString bertId = Sql("select artistid from artist where artistname = 'Bert Lang' and deleted = 0").value(0);
    const QString ofBert = "query select albumname from album where deleted = 0 and artistid = " + bertId + " order by albumname";
    // From the tree: the album node's dialog, as Ctrl+T there.
    auto r = Gui({}, {"select tree " + first, "focus tree", "click SendenAn3", "dump choice", "set \"sArtist=Bert Lang\"", "press btnOK", ofBert});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_TRUE(Lines(r.out, "choice|").value(0).startsWith(QStringLiteral("choice|Anna Berg|Erstes|"))) << r.out.toStdString();
    EXPECT_EQ(Lines(r.out, "query|"), (QStringList{"query|Erstes", "query|Zweites"})) << r.out.toStdString();
    // From the list: the dialog of the focused title.
    r = Gui({}, {"select tree " + AlbumPath(QStringLiteral("Zweites")), "focus list", "select list 0", "click SendenAn3", "dump window",
                 "press btnCancel"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    const QString dialog = Lines(r.out, "window|").value(0);
    // An empty line would mean that nothing was dumped, and "TMainForm" that no dialog had opened
    // above the main window. Either one fails the test, whatever kind of dialog it is.
    EXPECT_FALSE(dialog.isEmpty() || dialog.startsWith(QStringLiteral("window|TMainForm|"))) << r.out.toStdString();
}

TEST_F(CommandsGui, RemoveAllTakesEveryTagAndLibraryOffTheTitles)
{
    Import(QStringLiteral("Anna Berg"), QStringLiteral("Erstes"), 2);
    const QString path = AlbumPath(QStringLiteral("Erstes"));
    // A user tag and a library (a tag of group 1) on both titles.
    Sql("insert into tags (TagID, TagName, TagKey, preview, deleted) values (600, 'Party', 'PARTY', 0, 0); "
        "insert into tags (TagID, TagName, TagKey, preview, deleted) values (601, ' Auto', ' AUTO', 0, 0); "
        "insert into grouprel (tagid, groupid) values (601, 1); "
        "insert into tagrel (trackid, tagid, preview, deleted) select trackid, 600, 0, 0 from title; "
        "insert into tagrel (trackid, tagid, preview, deleted) select trackid, 601, 0, 0 from title");
    // Counts the relations that are still valid. Two titles with two tags each make 4 at the
    // start.
    const QString left = QStringLiteral("query select count(*) from tagrel where deleted = 0");
    // The list's entry: only the selected title loses its tags.
    auto r = Gui({}, {"select tree " + path, "focus list", "select list 0", "popup list", "popup pick mnTags2 Alle entfernen", left});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_EQ(Lines(r.out, "query|"), QStringList{"query|2"}) << r.out.toStdString();
    // The tree's entry: every title of the node.
    r = Gui({}, {"select tree " + path, "focus tree", "popup tree", "popup pick mnTags1 Alle entfernen", left});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_EQ(Lines(r.out, "query|"), QStringList{"query|0"}) << r.out.toStdString();
}
