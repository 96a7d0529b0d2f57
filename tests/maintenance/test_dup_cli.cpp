// The duplicate tools through the driver, as a user or script meets them:
// the search's output lines, the question before a group-wide deletion with
// its counts, the same-name finder, and the explorer window's dump.
#include "common/TestEnv.h"
#include "common/TextLines.h"
#include "database/Connection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using textlines::Lines;

// Each step runs the command-line driver as a program of its own, so the library file and the
// stored settings are what carry state from one call to the next. The rows form two checksum
// groups: K1 with titles 1, 2 and 3 in albums 10, 11 and 12, and K0 with 4 and 5 in albums 10 and
// 12. Tests read the driver's output as lines of fields separated by "|" and check changes with
// its sql command. Each group has a copy in compilation 12, and 2 is the only variable-bitrate
// title; many expected values rest on these two facts.
struct DupCli : ::testing::Test {
    void SetUp() override
    {
        // The in-process tests of this program keep a connection open; the
        // driver gets a fresh library file of its own.
        FreeGlobalConnection();
        const QString db = Ok({"call", "GetDatabaseFileName"});
        QFile::remove(db);
        // A rollback journal left behind belongs to the removed database and must not be found
        // beside the new one.
        QFile::remove(db + "-journal");
        Ok({"sql", "insert into artist (artistid, ArtistName, ArtistNameCI, main, deleted, preview) values (1, 'Anna', 'ANNA', 1, 0, 0)"});
        Ok({"sql", "insert into album (albumid, artistid, folderid, AlbumName, sampler, complete, main, deleted, preview) values "
                   "(10, 1, 1, 'Erstes', 0, 1, 1, 0, 0), (11, 1, 1, 'Zweites', 0, 0, 1, 0, 0), (12, 1, 2, 'Hits', 1, 0, 1, 0, 0)"});
        // In SQL the doubled quote stands for one, so the stored id is p"'1, with both kinds of
        // quote in it. Titles 4 and 5 have no fingerprint id and can only meet by checksum or by
        // name.
        Ok({"sql", "insert into title (trackid, artistid, albumid, TrackName, TrackNameCI, filename, md5sum, puid, bitrate, isvbr, duration, "
                   "main, deleted, preview) values "
                   "(1, 1, 10, 'Intro', 'INTRO', '/m/1.mp3', 'K1', 'p\"''1', 192, 0, 0.0023148, 1, 0, 0), "
                   "(2, 1, 11, 'Intro', 'INTRO', '/m/2.mp3', 'K1', 'p\"''1', 160, 1, 0.0023148, 1, 0, 0), "
                   "(3, 1, 12, 'Intro', 'INTRO', '/m/3.mp3', 'K1', 'p\"''1', 192, 0, 0.0023148, 1, 0, 0), "
                   "(4, 1, 10, 'Song', 'SONG', '/m/4.mp3', 'K0', null, 128, 0, 0.001, 1, 0, 0), "
                   "(5, 1, 12, 'Song', 'SONG', '/m/5.mp3', 'K0', null, 128, 0, 0.001, 1, 0, 0)"});
    }
    // Runs the driver for calls that must succeed and returns its output without the final line
    // break, so that single values compare directly. A failure is recorded with both output
    // streams but does not end the test, since fatal assertions cannot be used in a function that
    // returns a value. Calls that are meant to fail use Mmkcli directly.
    QString Ok(const QStringList& args)
    {
        const auto r = mmktest::Mmkcli(args, 120000);
        EXPECT_EQ(r.exitCode, 0) << args.join(' ').toStdString() << ": " << r.err.toStdString() << r.out.toStdString();
        return r.out.trimmed();
    }
};

TEST_F(DupCli, SearchLinesAndMarks)
{
    if (HasFatalFailure())
        return;
    // A title line ends with its length in seconds and its mark. The length is stored as a
    // fraction of a day: 0.0023148 * 86400 is just under 200 and shows as 200, and 0.001 gives
    // 86.4, shown as 86. A mark of 0 is the copy to keep: in K1 that is 2, whose variable bitrate
    // of 160 wins over the constant 192 of 1 and 3.
    EXPECT_EQ(Lines(Ok({"dups", "md5"})),
              (QStringList{"group|K0", "title|4|/m/4.mp3|128|cbr|86|0", "title|5|/m/5.mp3|128|cbr|86|1", "group|K1",
                           "title|1|/m/1.mp3|192|cbr|200|1", "title|2|/m/2.mp3|160|vbr|200|0", "title|3|/m/3.mp3|192|cbr|200|1"}));
    // Without compilation 12, K1 keeps titles 1 and 2 and K0 is down to one title, which is no
    // group. That leaves one group line and two title lines.
    EXPECT_EQ(Lines(Ok({"dups", "md5", "SuppressSampler=1"})).size(), 3);
    // A fingerprint id with quotes is a value like any other.
    EXPECT_EQ(Lines(Ok({"dups", "puid"})).value(0), QStringLiteral("group|p\"'1"));
    // With the preference for variable bitrate switched off, 1 becomes the copy to keep in K1, so
    // 2 is marked in its place.
    EXPECT_EQ(Lines(Ok({"dups", "mark", "md5", "PreferVBR=0"})), (QStringList{"mark|5", "mark|2", "mark|3"}));
    const auto bad = mmktest::Mmkcli({"dups", "md5", "Bogus=1"});
    EXPECT_NE(bad.exitCode, 0);
    // The error has to name the unknown option, so that a script's typing mistake is not silently
    // ignored.
    EXPECT_TRUE(bad.err.contains("Bogus"));
}

TEST_F(DupCli, GroupWideDeletesAskWithTheirCountsFirst)
{
    if (HasFatalFailure())
        return;
    // Answer 1 declines. The question counts what would go: 3 from K1 and 5 from K0, hence two
    // titles from two groups.
    const QStringList no = Lines(Ok({"dups", "delete", "md5", "sampler", "--answer", "1"}));
    ASSERT_FALSE(no.isEmpty());
    EXPECT_TRUE(no[0].startsWith("question|Es werden 2 Titel aus 2 Gruppen gelöscht.")) << no[0].toStdString();
    EXPECT_EQ(no.last(), QStringLiteral("cancelled"));
    // Checked through a separate call, so it shows what the library file holds after the refusal,
    // not just what the command reported.
    EXPECT_EQ(Ok({"sql", "select count(*) from title where deleted = 1"}), QStringLiteral("0"));
    const QStringList yes = Lines(Ok({"dups", "delete", "md5", "sampler", "--answer", "0"}));
    EXPECT_TRUE(yes.contains("deleted|2"));
    EXPECT_EQ(Ok({"sql", "select group_concat(trackid) from title where deleted = 1"}), QStringLiteral("3,5"));
    // One group line and titles 1 and 2. K0 has only title 4 left and no longer appears.
    EXPECT_EQ(Lines(Ok({"dups", "md5"})).size(), 3) << "K1 keeps its two titles outside compilations";
}

TEST_F(DupCli, SameNameFinderMovesIntoOneAlbum)
{
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(Lines(Ok({"samename", "1", "complete=1"})).contains("status|Verarbeite Interpret: Anna"));
    // "Intro" starts out in three albums, 10, 11 and 12. After the run its remaining titles,
    // leaving out albums in folder 3, must all lie in a single one; which one is left open.
    EXPECT_EQ(Ok({"sql", "select count(distinct t.albumid) from title t join album a on a.albumid = t.albumid and a.main = 1 "
                   "where t.TrackName = 'Intro' and t.main = 1 and t.deleted = 0 and a.folderid <> 3"}),
              QStringLiteral("1"));
    const auto none = mmktest::Mmkcli({"samename", "-"});
    EXPECT_NE(none.exitCode, 0);
    EXPECT_TRUE(none.err.contains("Either Artist, Album oder Folder must be specified"));
}

TEST_F(DupCli, TheWindowNamesTheSearchItIsOpenedForBeforeItRuns)
{
    if (HasFatalFailure())
        return;
    // Has to be a named object: a temporary would be destroyed before the first window is opened.
    const mmktest::StoredLanguage english("EN");
    const struct {
        const char* mode;
        const char* title;
    } cases[] = {{"md5", "Check duplicates by MD5 checksum"},
                 {"puid", "Check duplicates by fingerprint"},
                 {"names", "Check duplicates by artist, title and duration"}};
    for (const auto& c : cases) {
        // Unlike the other window tests this one does not wait before the dump, since the title
        // must already be right before the search has run.
        const QStringList out = Lines(Ok({"gui", QStringLiteral("open TDuplicatesForm ") + QLatin1String(c.mode), "dump window"}));
        ASSERT_FALSE(out.isEmpty()) << c.mode;
        EXPECT_EQ(out.first().section(QLatin1Char('|'), 3, 3), QStringLiteral("Melomark - ") + QLatin1String(c.title)) << c.mode;
    }
}

// The cases build on each other and must keep their order, because each one finds the rows as the
// case before left them. The first leaves a fingerprint on title 1 alone: 1 of 5 is 20%. The
// fourth gives 2 and 3 the same id as 1, which makes one group, and sets 4 and 5 to unidentified:
// 2 of 5 is 40%. The fifth gives 4 and 5 an id of their own, so there are two groups. The checksum
// and name searches find two groups from the fixture's rows.
TEST_F(DupCli, TheStatusLineAndItsHintNameTheSearchTheWindowRuns)
{
    if (HasFatalFailure())
        return;
    // One after the other on the same rows; "{.}" is the decimal separator.
    const struct {
        const char* language;
        const char* mode;
        // Statements run before the window opens; empty leaves the rows as they are.
        const char* sql;
        // The whole text after "status|", compared as a complete line.
        const char* status;
        const char* hint; // empty: none is shown
        const char* description; // a part of the header's description; empty: not looked at
    } cases[] = {
        {"DEU", "puid", "update title set puid = null, puidstate = null where trackid <> 1; update title set puidstate = 1 where trackid = 1",
         "Es wurden bisher für 1 von 5 Titeln Fingerabdrücke berechnet (20{.}0%). Es werden daher evtl. nicht alle Dubletten gefunden.",
         "Hinweis Klicken Sie hier, um die fehlenden Fingerabdrücke zu berechnen. Es wurden bisher für 1 von 5 Titeln Fingerabdrücke berechnet (20{.}0%).",
         "Fehlende Fingerabdrücke können über das Menü \"Datei | Fingerabdrücke berechnen...\" berechnet werden."},
        {"EN", "puid", "", "Fingerprints have been computed for 1 of 5 titles so far (20{.}0%). Therefore not all duplicates may be found.",
         "Note Click here to compute the missing fingerprints. Fingerprints have been computed for 1 of 5 titles so far (20{.}0%).",
         "Missing fingerprints can be computed through the menu \"File | Calculate fingerprints...\"."},
        {"EN", "md5", "", "Checksums were computed successfully for all titles. 2 groups found.", "",
         "Missing checksums can be computed through the menu \"File | Calculate checksums...\"."},
        {"DEU", "puid", "update title set puid = (select puid from title where trackid = 1), puidstate = 1 where trackid in (2, 3); "
                        "update title set puid = '', puidstate = 0 where trackid in (4, 5)",
         "Es wurden alle Titel verarbeitet. 2 Titel (40{.}0%) konnte(n) nicht vom Musikerkennungsserver identifiziert werden. "
         "Es werden daher evtl. nicht alle Dubletten gefunden. 1 Gruppe(n) gefunden.",
         "", ""},
        {"EN", "puid", "update title set puid = 'p2', puidstate = 1 where trackid in (4, 5)",
         "Fingerprints were computed successfully for all titles. 2 groups found.", "", ""},
        {"EN", "names", "", "2 groups found.", "", "Duplicate titles are found by their artist, title and duration."},
    };
    for (const auto& c : cases) {
        // Created anew for each case, so it covers the window call below and ends with the round.
        const mmktest::StoredLanguage language(c.language);
        // The sql command gets one statement at a time. The text is split at a semicolon followed
        // by a space, so that sequence must not occur inside a value in the table.
        if (*c.sql)
            for (const QString& statement : QString::fromUtf8(c.sql).split(QStringLiteral("; ")))
                Ok({"sql", statement});
        // The wait lets the search finish, as the status line includes its result. Both dumps come
        // from the same run of the window and therefore describe one state.
        const QStringList out = Lines(Ok({"gui", QStringLiteral("open TDuplicatesForm ") + QLatin1String(c.mode), "wait 150", "dump dups", "dump widgets"}));
        // Accepts either decimal separator, since the percentages may be written with a point or a
        // comma. It works on copies because replace changes the string it is called on.
        const auto shown = [&out](const QString& want) {
            return out.contains(QString(want).replace(QStringLiteral("{.}"), QStringLiteral(".")))
                || out.contains(QString(want).replace(QStringLiteral("{.}"), QStringLiteral(",")));
        };
        EXPECT_TRUE(shown(QStringLiteral("status|") + QString::fromUtf8(c.status))) << c.mode << ": " << out.filter("status|").join('\n').toStdString();
        // The second field tells whether a hint is shown. Without one the line must be exactly
        // "balloon|0|", so a hint appearing where none is expected fails as well.
        EXPECT_TRUE(shown(QStringLiteral("balloon|%1|").arg(*c.hint ? 1 : 0) + QString::fromUtf8(c.hint)))
            << c.mode << ": " << out.filter("balloon|").join('\n').toStdString();
        // Only a part of the description is compared. If the label is missing from the dump,
        // value(0) yields an empty string and the check fails instead of reading past the list.
        if (*c.description)
            EXPECT_TRUE(out.filter(QStringLiteral("|lblDialogDescription|")).value(0).contains(QString::fromUtf8(c.description)))
                << c.mode << ": " << out.filter(QStringLiteral("|lblDialogDescription|")).join('\n').toStdString();
    }
}

TEST_F(DupCli, TheExplorerWindowShowsGroupsAndMarks)
{
    if (HasFatalFailure())
        return;
    // The window's texts are read in English, as the program shows them by default.
    const mmktest::StoredLanguage english("EN");
    const QStringList dump = Lines(Ok({"gui", "open TDuplicatesForm md5", "wait 150", "action acMarkDuplicates", "dump dups"}));
    // The fields are key, number of titles and a last one that reads "hidden" when the filter
    // hides the group, so here it must be empty.
    EXPECT_TRUE(dump.contains("group|K0|2|"));
    EXPECT_TRUE(dump.contains("title|5|1|/m/5.mp3"));
    // The marks agree with the search command: 5 is checked, while 2 is the copy of K1 to keep.
    EXPECT_TRUE(dump.contains("title|2|0|/m/2.mp3"));
    EXPECT_TRUE(dump.contains("action|acResetFilter|1|Show checked only (switch filter on)"));
    // A new window with its own checks: nothing is carried over from the run above. Both checked
    // titles belong to K0, so switching the filter on hides K1, which still reports its three
    // titles.
    const QStringList filtered =
        Lines(Ok({"gui", "open TDuplicatesForm md5", "wait 150", "dups-check 4 5", "action acResetFilter", "dump dups"}));
    EXPECT_TRUE(filtered.contains("group|K1|3|hidden"));
    EXPECT_TRUE(filtered.contains("action|acRemoveDups|0|Delete duplicate titles (all but one)"));
}

TEST_F(DupCli, TheExplorerOffersOnlyWhatItsRowsAllow)
{
    if (HasFatalFailure())
        return;
    // Collects the names of the enabled actions: field 1 is the name, and field 2 is "1" when it
    // can be used.
    auto actions = [](const QStringList& dump) {
        QStringList on;
        for (const QString& line : dump)
            if (line.startsWith("action|") && line.section('|', 2, 2) == "1")
                on << line.section('|', 1, 1);
        return on;
    };
    // All of these must be available with a title focused and none of them without duplicates. The
    // state in between, with groups but no focus, is checked name by name below.
    const QStringList rowAndMark{"acCheckAll", "acUncheckAll", "acMarkDuplicates", "acCheckAllGroup", "acMarkDuplicatesOfGroup",
                                 "acAccept", "acDeleteTitle", "acRemoveOther"};
    // Groups shown, nothing focused or checked: the list-wide actions only.
    QStringList on = actions(Lines(Ok({"gui", "open TDuplicatesForm md5", "wait 150", "dump dups"})));
    for (const char* a : {"acCheckAll", "acUncheckAll", "acMarkDuplicates"})
        EXPECT_TRUE(on.contains(a)) << a;
    for (const char* a : {"acAccept", "acDeleteTitle", "acRemoveOther"})
        EXPECT_FALSE(on.contains(a)) << a;
    // A focused title is what they act on.
    on = actions(Lines(Ok({"gui", "open TDuplicatesForm md5", "wait 150", "dups-focus 2", "dump dups"})));
    for (const QString& a : rowAndMark)
        EXPECT_TRUE(on.contains(a)) << a.toStdString();
    // No duplicates at all: none of them.
    Ok({"sql", "update title set md5sum = 'U' || trackid"});
    // Every title now has a checksum of its own, U1 to U5, so the search finds no group and the
    // list stays empty.
    on = actions(Lines(Ok({"gui", "open TDuplicatesForm md5", "wait 150", "dump dups"})));
    for (const QString& a : rowAndMark)
        EXPECT_FALSE(on.contains(a)) << a.toStdString();
}

TEST_F(DupCli, ScreensOfThreeGroupsInGermanAndEnglish)
{
    if (HasFatalFailure())
        return;
    // The pictures are made only on request: without this variable the test counts as skipped, not
    // as failed.
    const QString dir = qEnvironmentVariable("MMK_UI_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "MMK_UI_SCREENSHOT_DIR not set";
    if (!mmktest::HaveProgram("xvfb-run"))
        GTEST_SKIP() << "xvfb-run missing";
    QDir().mkpath(dir);
    // Adds K2 as a third group, with titles outside the compilation and far apart in bitrate, 320
    // against 128.
    Ok({"sql", "insert into title (trackid, artistid, albumid, TrackName, TrackNameCI, filename, md5sum, bitrate, duration, main, deleted, "
               "preview) values (6, 1, 10, 'Outro', 'OUTRO', '/m/6.mp3', 'K2', 320, 0.002, 1, 0, 0), "
               "(7, 1, 11, 'Outro', 'OUTRO', '/m/7.mp3', 'K2', 128, 0.002, 1, 0, 0)"});
    for (const char* lang : {"DE", "EN"}) {
        // Fatal on purpose: if the language were not stored, the picture would be taken in the
        // wrong one and still pass the size check.
        ASSERT_EQ(mmktest::Mmkcli({"settings-store", "set", "Settings", "Language", QString::fromLatin1(lang)}).exitCode, 0);
        const QString shot = dir + QStringLiteral("/duplicates-%1.png").arg(QString::fromLatin1(lang).toLower());
        // The platform is set through env for this one child process, so that the window is drawn
        // on the virtual display. Each driver command, including the one with the file path, is a
        // single argument.
        const QStringList argv{"-a", "env", "QT_QPA_PLATFORM=xcb", mmktest::MmkcliPath(), "gui", "open TDuplicatesForm md5", "wait 150",
                               "action acMarkDuplicates", "shot " + shot};
        const auto r = mmktest::Run("xvfb-run", argv, 120000);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
        // The size of a missing file is 0, so this covers both a picture that was not written and
        // one that is next to empty.
        EXPECT_GT(QFileInfo(shot).size(), 1000);
    }
    // The loop ends with English stored, and this test sets the language directly, so it has to
    // leave German behind itself.
    ASSERT_EQ(mmktest::Mmkcli({"settings-store", "set", "Settings", "Language", "DE"}).exitCode, 0);
}

} // namespace
