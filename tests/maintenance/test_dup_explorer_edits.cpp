// The duplicate explorer's edits and arrangement through the driver: names
// and folder by a re-import (and undo), title properties on marked titles,
// another main artist, the list of unidentified files, the checksum
// recalculation, sorting by a column, the kept column layout, and folder
// menus that group from 21 folders on.
#include "common/TestEnv.h"
#include "common/TextLines.h"
#include "database/Connection.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using textlines::Lines;

// A test changes rows with the sql command, plays one script in a window through the gui command,
// and then reads the rows back or searches the lines the script printed.
struct DupExplorer : ::testing::Test {
    QString dir;
    void SetUp() override
    {
        // Lets go of this process's own connection before the file goes; on Linux an open handle
        // would keep working on the unlinked file.
        FreeGlobalConnection();
        const QString db = Ok({"call", "GetDatabaseFileName"});
        // The journal has to go with its database: SQLite may take a journal left beside a new
        // file for an interrupted transaction and roll it back into that file.
        QFile::remove(db);
        QFile::remove(db + "-journal");
        dir = mmktest::FreshDir(QStringLiteral("dup-explorer"));
        Ok({"sql", "insert into artist (artistid, ArtistName, ArtistNameCI, main, deleted, preview) values (1, 'Anna', 'ANNA', 1, 0, 0)"});
        Ok({"sql", "insert into album (albumid, artistid, folderid, AlbumName, sampler, complete, main, deleted, preview) values "
                   "(10, 1, 1, 'Erstes', 0, 1, 1, 0, 0), (11, 1, 1, 'Zweites', 0, 0, 1, 0, 0)"});
        // Two groups that the tests count on: titles 1 to 3 share K1 and P1, titles 4 and 5 share
        // K0 and have no puid. Title 2 differs from title 1 in bitrate and genre, which the
        // sorting and the properties tests use. The /m/ paths are names without files behind them.
        Ok({"sql", "insert into title (trackid, artistid, albumid, TrackName, TrackNameCI, filename, md5sum, puid, puidstate, bitrate, "
                   "duration, genre, main, deleted, preview) values "
                   "(1, 1, 10, 'Intro', 'INTRO', '/m/1.mp3', 'K1', 'P1', 1, 192, 0.0023148, 'Pop', 1, 0, 0), "
                   "(2, 1, 11, 'Intro', 'INTRO', '/m/2.mp3', 'K1', 'P1', 1, 160, 0.0023148, 'Jazz', 1, 0, 0), "
                   "(3, 1, 11, 'Intro', 'INTRO', '/m/3.mp3', 'K1', 'P1', 1, 192, 0.0023148, 'Pop', 1, 0, 0), "
                   "(4, 1, 10, 'Song', 'SONG', '/m/4.mp3', 'K0', '', 0, 128, 0.001, 'Pop', 1, 0, 0), "
                   "(5, 1, 11, 'Song', 'SONG', '/m/5.mp3', 'K0', '', 0, 128, 0.001, 'Pop', 1, 0, 0)"});
    }
    // Uses EXPECT because a gtest ASSERT cannot stand in a function that returns a value. A
    // failing command is therefore recorded and the caller goes on with whatever was printed.
    // Trimming drops the final line break, so single values compare directly.
    QString Ok(const QStringList& args)
    {
        const auto r = mmktest::Mmkcli(args, 120000);
        EXPECT_EQ(r.exitCode, 0) << args.join(' ').toStdString() << ": " << r.err.toStdString() << r.out.toStdString();
        return r.out.trimmed();
    }
    // A short MP3 with tags of its own; empty when the tools are missing.
    QString Mp3(const QString& name)
    {
        const QString wav = dir + "/tone.wav";
        // The tone is made on the first call and reused by later ones, so two files from one test
        // start from the same audio.
        if (!QFile::exists(wav) && mmktest::Run("sox", {"-n", "-r", "44100", "-c", "2", wav, "synth", "1", "sine", "440"}).exitCode != 0)
            return QString();
        const QString out = dir + "/" + name;
        // The tags differ from the names the tests type in and from the fixture's rows, so a name
        // that was merely read from the file would show up as "Tag title", "Tag artist" or "Tag
        // album".
        if (mmktest::Run("lame", {"--quiet", "-b", "128", "--tt", "Tag title", "--ta", "Tag artist", "--tl", "Tag album", wav, out}).exitCode != 0)
            return QString();
        return out;
    }
};

TEST_F(DupExplorer, RenameReimportsUnderTheNewNamesAndUndoBringsTheOldTitleBack)
{
    if (HasFatalFailure())
        return;
    if (!mmktest::HaveProgram("sox") || !mmktest::HaveProgram("lame"))
        GTEST_SKIP() << "sox or lame missing";
    const QString file = Mp3("one.mp3");
    ASSERT_FALSE(file.isEmpty());
    // The re-import reads the file itself, so title 1 needs a real path in place of /m/1.mp3.
    Ok({"sql", "update title set filename = '" + file + "' where trackid = 1"});
    // The steps run in order in one window: the focus picks the title that the rename acts on, and
    // btnOK carries it out. The inner quotes keep "Neuer Titel" together despite its space.
    Ok({"gui", "open TDuplicatesForm md5", "wait 150", "dups-focus 1", "action acRename", "set \"sTitle=Neuer Titel\"", "set sArtist=Bert",
        "set sAlbum=Drittes", "press btnOK"});
    // The old title is marked as deleted and its row stays, which is what undo relies on further
    // down.
    EXPECT_EQ(Ok({"sql", "select deleted from title where trackid = 1 and main = 1"}), QStringLiteral("1"));
    // The new row may hold its path in filename or, with that empty, in sourcefilename; nullif
    // turns the empty text into NULL so that coalesce moves on to the second column. Bert and
    // Drittes are not in the fixture, so the joins also show that artist and album were created.
    EXPECT_EQ(Ok({"sql", "select t.TrackName || '|' || a.ArtistName || '|' || b.AlbumName from title t join artist a on a.artistid = t.artistid "
                  "join album b on b.albumid = t.albumid where coalesce(nullif(t.filename, ''), t.sourcefilename) = '" + file + "' "
                  "and t.deleted = 0 and t.main = 1"}),
              QStringLiteral("Neuer Titel|Bert|Drittes"));
    // The new title keeps its place among the checksum duplicates.
    EXPECT_EQ(Ok({"sql", "select count(*) from title where sourcefilename = '" + file + "' and deleted = 0 and md5sum <> ''"}),
              QStringLiteral("1"));
    // The same change again, taken back by undo in the same window.
    Ok({"sql", "update title set deleted = 1 where sourcefilename = '" + file + "'"});
    // With the new row deleted and title 1 back, the second run starts from the state the first
    // one found.
    Ok({"sql", "update title set deleted = 0 where trackid = 1"});
    Ok({"gui", "open TDuplicatesForm md5", "wait 150", "dups-focus 1", "action acRename", "set sTitle=Anders", "press btnOK",
        "action acUndo"});
    // Undo may leave a deleted row named Anders behind; what counts is that none is live and that
    // title 1 is.
    EXPECT_EQ(Ok({"sql", "select count(*) from title where TrackName = 'Anders' and deleted = 0"}), QStringLiteral("0"));
    EXPECT_EQ(Ok({"sql", "select deleted from title where trackid = 1 and main = 1"}), QStringLiteral("0"));
}

TEST_F(DupExplorer, RenamingATitleWhoseFileVanishedAsksAndCancelLeavesItAlone)
{
    if (HasFatalFailure())
        return;
    // Retry or Cancel: cancel.
    const QStringList out = Lines(Ok({"gui", "--answer", "1", "open TDuplicatesForm md5", "wait 150", "dups-focus 2", "action acRename",
                                      "set sTitle=Weg", "press btnOK", "dump dups"}));
    // Each printed line is a record split by bars whose first field tells its kind, so the prefix
    // finds the question and the path shows which title it is about.
    bool asked = false;
    for (const QString& l : out)
        asked = asked || (l.startsWith("question|") && l.contains("/m/2.mp3"));
    EXPECT_TRUE(asked) << out.join('\n').toStdString();
    // Name and deleted flag are read as one text, so a changed name and a lost title both fail the
    // same comparison.
    EXPECT_EQ(Ok({"sql", "select TrackName || '|' || deleted from title where trackid = 2 and main = 1"}), QStringLiteral("Intro|0"));
    EXPECT_TRUE(out.contains("title|2|0|/m/2.mp3"));

    // Nobody answers (no answers left, a closed box): asked once, taken as
    // Cancel; the run ends and nothing changes.
    const QStringList alone = Lines(Ok({"gui", "open TDuplicatesForm md5", "wait 150", "dups-focus 2", "action acRename", "set sTitle=Weg",
                                        "press btnOK", "dump dups"}));
    // Collected and not merely flagged, because the number matters: a dialog that kept retrying
    // without an answer would print the question more than once.
    QStringList questions;
    for (const QString& l : alone)
        if (l.startsWith("question|") && l.contains("/m/2.mp3"))
            questions << l;
    ASSERT_EQ(questions.size(), 1) << alone.join('\n').toStdString();
    // The last field of a question line is the answer that was taken.
    EXPECT_TRUE(questions[0].endsWith("|Cancel")) << questions[0].toStdString();
    EXPECT_EQ(Ok({"sql", "select TrackName || '|' || deleted from title where trackid = 2 and main = 1"}), QStringLiteral("Intro|0"));
    EXPECT_TRUE(alone.contains("title|2|0|/m/2.mp3"));

    // A file that is no music makes no new title: the old one comes back.
    const QString junk = dir + "/junk.mp3";
    // This file exists, so the question about a vanished file does not come up and the failure has
    // to come from the import.
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("this is no audio at all");
    // Closing writes the buffered text to disk before another process reads the file.
    f.close();
    Ok({"sql", "update title set filename = '" + junk + "' where trackid = 4"});
    const QStringList bad = Lines(Ok({"gui", "open TDuplicatesForm md5", "wait 150", "dups-focus 4", "action acRename", "set sTitle=Weg",
                                      "press btnOK", "dump dups"}));
    bool told = false;
    for (const QString& l : bad)
        told = told || (l.startsWith("error|") && l.contains(junk));
    EXPECT_TRUE(told) << bad.join('\n').toStdString();
    // The old title was given up for the import, so its name and its flag must both be restored
    // after the failure.
    EXPECT_EQ(Ok({"sql", "select TrackName || '|' || deleted from title where trackid = 4 and main = 1"}), QStringLiteral("Song|0"));
    // The open window has to list the title again too, not just the database.
    EXPECT_TRUE(bad.contains("title|4|0|" + junk));
}

TEST_F(DupExplorer, TitlePropertiesGoToEveryMarkedTitleAndAnotherMainArtistMovesTheTitle)
{
    if (HasFatalFailure())
        return;
    // Title 3 belongs to the same group but is not marked, so it must get no preview row.
    Ok({"gui", "open TDuplicatesForm md5", "wait 150", "dups-check 1 2", "action acSetTitleProperties", "set sComposerA=Clara",
        "press btnOK"});
    // The query covers title 3 as well, to show that it is left out. Without coalesce a missing
    // composer would make the whole text NULL, and group_concat skips NULL, so such a row would go
    // unnoticed; with it the row reads "1:".
    EXPECT_EQ(Ok({"sql", "select group_concat(x, ',') from (select trackid || ':' || coalesce(composer, '') as x from title where trackid <= 3 and main = 1 and preview = 1 "
                  "order by trackid)"}),
              QStringLiteral("1:Clara,2:Clara")) << "the change waits as preview rows of the two marked titles";
    // Genres differ (red): the field is not written.
    EXPECT_EQ(Ok({"sql", "select group_concat(genre, ',') from (select genre from title where trackid <= 2 and main = 1 and preview = 1 order by trackid)"}), QStringLiteral("Pop,Jazz"));

    // Carl is not in the artist table, so saving has to create him. The check below finds the
    // title by its path and holds whether the row is changed or replaced, and the album must stay
    // Zweites.
    Ok({"gui", "open TDuplicatesForm md5", "wait 150", "dups-focus 3", "action acEditMoreArtists", "set cMainArtistA=Carl",
        "action acSaveExit"});
    EXPECT_EQ(Ok({"sql", "select a.ArtistName || '|' || b.AlbumName from title t join artist a on a.artistid = t.artistid "
                  "join album b on b.albumid = t.albumid where t.filename = '/m/3.mp3' and t.deleted = 0 and t.main = 1"}),
              QStringLiteral("Carl|Zweites"));
}

TEST_F(DupExplorer, CancellingTheAdditionalArtistsLeavesNoUndoStep)
{
    if (HasFatalFailure())
        return;
    // Picks the state out of the first matching line: "action|acUndo|1|..." gives "1". With no
    // such line the result is empty and equals neither "0" nor "1", so the checks fail.
    auto undo = [](const QStringList& dump) {
        for (const QString& l : dump)
            if (l.startsWith("action|acUndo|"))
                return l.section('|', 2, 2);
        return QString();
    };
    // The close belongs to the artists dialog and cancels it; the following steps act on the
    // duplicates window again. All three dumps must come from one run, because undo steps belong
    // to the open window.
    const QStringList out = Lines(Ok({"gui", "open TDuplicatesForm md5", "wait 150", "dups-focus 3", "action acEditMoreArtists", "close",
                                      "dump dups", "dups-check 4", "action acAccept", "dump dups", "action acUndo", "dump dups"}));
    // Starts with one empty part because last() needs an element. A balloon line ends a part, so
    // the list is cut behind each dump and an empty part remains after the last one.
    QList<QStringList> dumps{{}};
    for (const QString& l : out) {
        dumps.last() << l;
        if (l.startsWith("balloon|"))
            dumps << QStringList();
    }
    // Guards the fixed indexes below; a fatal check is needed, as a shorter list would be read
    // past its end.
    ASSERT_GE(dumps.size(), 3) << out.join('\n').toStdString();
    EXPECT_EQ(undo(dumps[0]), QStringLiteral("0")) << "nothing to undo after the cancel";
    EXPECT_EQ(undo(dumps[1]), QStringLiteral("1"));
    // Undo takes back the change after the cancel, and only that.
    EXPECT_EQ(undo(dumps[2]), QStringLiteral("0"));
    auto shows4 = [](const QStringList& dump) {
        return std::any_of(dump.begin(), dump.end(), [](const QString& l) { return l.startsWith("title|4|"); });
    };
    EXPECT_FALSE(shows4(dumps[1])) << "accepted titles are hidden";
    EXPECT_TRUE(shows4(dumps[2])) << dumps[2].join('\n').toStdString();
    // Reads id, accepted flag and artist of each title: "3:0:1" shows that the cancelled dialog
    // left title 3 with Anna, "4:0:1" that undo cleared the acceptance. The flag may be NULL when
    // it was never set, hence coalesce.
    EXPECT_EQ(Ok({"sql", "select group_concat(x, ',') from (select trackid || ':' || coalesce(md5sumaccepted, 0) || ':' || artistid as x "
                         "from title where main = 1 and deleted = 0 order by trackid)"}),
              QStringLiteral("1:0:1,2:0:1,3:0:1,4:0:1,5:0:1"));
    // The cancelled dialog must not leave rows for additional artists either.
    EXPECT_EQ(Ok({"sql", "select count(*) from moreartists"}), QStringLiteral("0"));
}

TEST_F(DupExplorer, UnidentifiedFilesAreListedInTheDataFolder)
{
    if (HasFatalFailure())
        return;
    // The list of unidentified files belongs to the fingerprint mode, so in the checksum mode the
    // button reports 0 and in the run below 1.
    const QStringList md5 = Lines(Ok({"gui", "open TDuplicatesForm md5", "wait 150", "dump dups"}));
    EXPECT_TRUE(md5.contains("button|btLogUnanalyzable|0"));
    const QStringList out = Lines(Ok({"gui", "open TDuplicatesForm puid", "wait 150", "dump dups", "press btLogUnanalyzable"}));
    EXPECT_TRUE(out.contains("button|btLogUnanalyzable|1")) << out.join('\n').toStdString();
    QString path;
    // The program reports the file it would open as "open|path"; mid(5) cuts off the five
    // characters of the prefix.
    for (const QString& l : out)
        if (l.startsWith("open|"))
            path = l.mid(5);
    ASSERT_TRUE(path.endsWith("/not_analyzed.txt")) << out.join('\n').toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Titles 4 and 5 are the ones without a puid. The file has one path to a line with CR LF
    // endings, and skipping empty parts drops the piece behind the last ending.
    EXPECT_EQ(QString::fromUtf8(f.readAll()).split("\r\n", Qt::SkipEmptyParts), (QStringList{"/m/4.mp3", "/m/5.mp3"}));
}

TEST_F(DupExplorer, RecalculatedChecksumsFormNewGroups)
{
    if (HasFatalFailure())
        return;
    // The window's texts are read in English, as the program shows them by default.
    const mmktest::StoredLanguage english("EN");
    if (!mmktest::HaveProgram("sox") || !mmktest::HaveProgram("lame"))
        GTEST_SKIP() << "sox or lame missing";
    const QString a = Mp3("a.mp3");
    ASSERT_FALSE(a.isEmpty());
    const QString b = dir + "/b.mp3";
    // A byte-for-byte copy must get the same checksum, whatever method calculates it.
    ASSERT_TRUE(QFile::copy(a, b));
    // Both rows come in without a checksum, so they can only meet in a group once the
    // recalculation has written one.
    Ok({"sql", "insert into title (trackid, artistid, albumid, TrackName, filename, bitrate, duration, main, deleted, preview) values "
               "(6, 1, 10, 'Neu', '" + a + "', 128, 0.0001, 1, 0, 0), (7, 1, 11, 'Neu', '" + b + "', 128, 0.0001, 1, 0, 0)"});
    const QStringList out = Lines(Ok({"gui", "open TDuplicatesForm md5", "wait 150", "action acRecalc", "press btnOK", "press btnCancel",
                                      "dump dups"}));
    EXPECT_TRUE(out.contains("title|6|0|" + a)) << out.join('\n').toStdString();
    EXPECT_TRUE(out.contains("title|7|0|" + b));
    // Leaving out empty values matters: two rows that were never calculated could otherwise count
    // as one shared value and pass.
    EXPECT_EQ(Ok({"sql", "select count(distinct md5sum) from title where trackid in (6, 7) and md5sum <> ''"}), QStringLiteral("1"));
    // Without cache in the fingerprint mode with nothing left to look up: said so.
    Ok({"sql", "update title set puid = '', puidstate = 0 where trackid in (6, 7)"});
    const QStringList fp = Lines(Ok({"gui", "open TDuplicatesForm puid", "wait 150", "action acRecalcWithoutCache"}));
    bool said = false;
    for (const QString& l : fp)
        said = said || (l.startsWith("error|") && l.contains("No titles selected."));
    EXPECT_TRUE(said) << fp.join('\n').toStdString();
}

TEST_F(DupExplorer, HeaderClicksSortTheGroupsAndTheLayoutIsKept)
{
    if (HasFatalFailure())
        return;
    // Takes the group keys in the printed order, so comparing the lists checks the sorting:
    // "group|K0|..." gives "K0".
    auto groups = [](const QStringList& dump) {
        QStringList keys;
        for (const QString& l : dump)
            if (l.startsWith("group|"))
                keys << l.section('|', 1, 1);
        return keys;
    };
    EXPECT_EQ(groups(Lines(Ok({"gui", "open TDuplicatesForm md5", "wait 150", "dump dups"}))), (QStringList{"K0", "K1"}));
    // Title: "Song" against "Intro"; twice reverses.
    EXPECT_EQ(groups(Lines(Ok({"gui", "open TDuplicatesForm md5", "wait 150", "dups-sort 3", "dump dups"}))), (QStringList{"K1", "K0"}));
    // Both clicks must be in one script, since the sort order does not carry over from the run
    // before: a kept order would make these the second and third click and end at K1, K0.
    EXPECT_EQ(groups(Lines(Ok({"gui", "open TDuplicatesForm md5", "wait 150", "dups-sort 3", "dups-sort 3", "dump dups"}))),
              (QStringList{"K0", "K1"}));
    // Bitrate descending takes each group's smallest: 160 against 128.
    EXPECT_EQ(groups(Lines(Ok({"gui", "open TDuplicatesForm md5", "wait 150", "dups-sort 9", "dups-sort 9", "dump dups"}))),
              (QStringList{"K1", "K0"}));
    // Count of titles.
    EXPECT_EQ(groups(Lines(Ok({"gui", "open TDuplicatesForm md5", "wait 150", "dups-sort 0", "dups-sort 0", "dump dups"}))),
              (QStringList{"K1", "K0"}));

    // The arguments are column, width, visible and position, while the dump prints column,
    // position, width and visible: "2 222 1 5" comes back as "2|5|222|1".
    Ok({"gui", "open TDuplicatesForm md5", "wait 150", "dups-column 2 222 1 5", "dups-column 4 75 0 4"});
    // A new run has nothing but the stored settings to go by, so this shows that the layout was
    // saved.
    const QStringList cols = Lines(Ok({"gui", "open TDuplicatesForm md5", "wait 150", "dump dups-columns"}));
    EXPECT_TRUE(cols.contains("column|2|5|222|1")) << cols.join('\n').toStdString();
    // A hidden column reports -1 as its width, not the 75 it was given.
    EXPECT_TRUE(cols.contains("column|4|4|-1|0"));
    EXPECT_TRUE(cols.contains("column|0|0|40|1"));
    EXPECT_EQ(Ok({"settings-store", "get", "Storage/DupExplorer", "ColWidth2"}), QStringLiteral("222"));
}

TEST_F(DupExplorer, FolderMenusAreFlatUpTo20FoldersAndGroupedFrom21)
{
    if (HasFatalFailure())
        return;
    const int have = Ok({"sql", "select count(*) from folders"}).toInt();
    // Room for at least one more folder is needed: with 20 already there the list of values would
    // be empty and the insert no valid SQL.
    ASSERT_LT(have, 20);
    QStringList values;
    // Fills up to exactly 20. With 3 folders present, i runs from 0 to 16 and makes ids 100 to
    // 116, Rock A to Rock Q.
    for (int i = 0; i < 20 - have; ++i)
        values << QStringLiteral("(%1, 'Rock %2', 0, 0)").arg(100 + i).arg(QChar('A' + i));
    Ok({"sql", "insert into folders (folderid, foldername, samplerfolder, deleted) values " + values.join(',')});
    auto groupsOf = [](const QStringList& dump) {
        int n = 0;
        for (const QString& l : dump)
            n += l.startsWith("group|") ? 1 : 0;
        return n;
    };
    const QStringList flat = Lines(Ok({"gui", "open TDuplicatesForm md5", "wait 150", "dump dups-menu mnSelectDuplicatesFromFolder"}));
    EXPECT_EQ(groupsOf(flat), 0) << flat.join('\n').toStdString();
    // Twenty lines for twenty folders: a flat menu prints nothing besides its items.
    EXPECT_EQ(flat.size(), 20);
    // The 21st folder crosses the limit. Its id lies above the highest one the loop can give, 119.
    Ok({"sql", "insert into folders (folderid, foldername, samplerfolder, deleted) values (200, 'Rock Z', 0, 0)"});
    const QStringList grouped = Lines(Ok({"gui", "open TDuplicatesForm md5", "wait 150", "dump dups-menu mnSelectDuplicatesFromFolder"}));
    EXPECT_GT(groupsOf(grouped), 0) << grouped.join('\n').toStdString();
    // The second field is the group path. Whether the R folders are split once more depends on how
    // many there are, so both depths are accepted.
    EXPECT_TRUE(grouped.contains("item|R/Rock |Rock Z|200") || grouped.contains("item|R|Rock Z|200")) << grouped.join('\n').toStdString();
    // The filter menu groups the same way and keeps its check marks.
    const QStringList filter = Lines(Ok({"gui", "open TDuplicatesForm md5", "wait 150", "dump dups-menu mnFolders"}));
    EXPECT_EQ(groupsOf(filter), groupsOf(grouped));
}

} // namespace

namespace {

TEST_F(DupExplorer, ThePlayerSlidersFollowThePlayerAndSeekAndSetTheVolume)
{
    if (HasFatalFailure())
        return;
    // The waits give the player time to report its position between the steps; the three dumps
    // show the sliders before, during and after playing.
    const QStringList out = Lines(Ok({"gui", "open TDuplicatesForm md5", "wait 150", "dump dups", "dups-focus 1", "action acPlay", "wait 300",
                                      "dump dups", "set PositionSlider=50", "set VolumeSlider=70", "wait 20", "action acStop", "wait 300",
                                      "dump dups"}));
    // Keeps the player's lines and the slider states in the order they were printed, so the
    // numbered checks below also fix the sequence of events.
    QStringList sliders;
    for (const QString& l : out)
        if (l.startsWith("sliders|") || l.startsWith("seek|") || l.startsWith("volume|") || l == "stop" || l.startsWith("play|"))
            sliders << l;
    // 40 from the player at start; three looks of 10 bytes in 300 ms: 3 %.
    ASSERT_GE(sliders.size(), 6) << out.join('\n').toStdString();
    // value() gives an empty text for an index past the end, so a short list fails a comparison
    // and does not end the test program.
    EXPECT_EQ(sliders.value(0), QStringLiteral("sliders|40|0"));
    EXPECT_EQ(sliders.value(1), QStringLiteral("play|/m/1.mp3"));
    EXPECT_EQ(sliders.value(2), QStringLiteral("sliders|40|3"));
    // The slider counts in percent and the seek in tenths of a percent: 50 becomes 500.
    EXPECT_EQ(sliders.value(3), QStringLiteral("seek|500"));
    EXPECT_EQ(sliders.value(4), QStringLiteral("volume|70"));
    EXPECT_EQ(sliders.value(5), QStringLiteral("stop"));
    // Stopped: the position stays where it was.
    EXPECT_EQ(sliders.value(6), QStringLiteral("sliders|70|50"));
}

} // namespace
