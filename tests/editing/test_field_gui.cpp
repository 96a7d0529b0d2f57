// The field tools through "mmkcli edit" and their dialogs through "mmkcli gui"
// on the offscreen platform.
#include "common/DriverCalls.h"
#include "common/TestEnv.h"
#include "database/NameForms.h"
#include "database/OpenDatabase.h"

#include <gtest/gtest.h>

namespace {

using drivercalls::Cli;

// Each test starts from a small library that is emptied and filled again with SQL, so ids, names
// and counts in the expectations are fixed. The tools are then driven only through the command
// line: one call for an edit command, or one call with a whole series of dialog steps. Their text
// output is searched for exact lines, and the database is queried where the stored result matters.
// Within a test the calls build on each other, because an edit without preview changes the titles
// that the next call sees.
struct FieldGui : ::testing::Test {
    void SetUp() override
    {
        // The connection of the test program is closed first, since the commands work on the
        // library themselves.
        CloseConnection();
        // Several expected texts are German, so the language is set and not left to the machine.
        Cli({QStringLiteral("settings-store"), QStringLiteral("set"), QStringLiteral("Settings"), QStringLiteral("Language"), QStringLiteral("de")});
        // Of the tags, number 1 and those whose name begins with a blank are kept; all other tags
        // and all titles, albums and artists go.
        QString sql = QStringLiteral("delete from title; delete from album; delete from artist; delete from moreartists; delete from tagrel; "
                                     "delete from userdictionary; delete from tags where tagid <> 1 and substr(TagName, 1, 1) <> ' '; ");
        // The two extra name columns are computed with the program's own functions, so searches
        // and comparisons by them find these rows as they would find imported ones.
        auto artist = [&](int id, const QString& name) {
            sql += QStringLiteral("insert into artist (artistid, ArtistName, ArtistNameCI, ArtistNameKey, main, deleted, preview) "
                                  "values (%1, %2, %3, %4, 1, 0, 0); ")
                       .arg(QString::number(id), SQLQuoted(name), SQLQuoted(GetNameCI(name)), SQLQuoted(GetNameKey(name, 1)));
        };
        artist(1, QStringLiteral("Band"));
        artist(2, QStringLiteral("A feat. Bee & Cee"));
        sql += QStringLiteral("insert into album (albumid, artistid, folderid, AlbumName, AlbumNameCI, AlbumNameKey, sampler, main, deleted, "
                              "preview) values (10, 1, 1, 'Record', 'RECORD', %1, 0, 1, 0, 0); ")
                   .arg(SQLQuoted(GetNameKey(QStringLiteral("Record"), 1)));
        sql += QStringLiteral("insert into album (albumid, artistid, folderid, AlbumName, AlbumNameCI, AlbumNameKey, sampler, main, deleted, "
                              "preview) values (20, 2, 1, 'Duets', 'DUETS', %1, 0, 1, 0, 0); ")
                   .arg(SQLQuoted(GetNameKey(QStringLiteral("Duets"), 1)));
        const char* titles[] = {"01 - Intro", "02 - Song", "Plain", "Duet"};
        // Titles 1 to 3 belong to album 10 of the first artist, title 4 to album 20 of the second,
        // whose name can be split. The track numbers start at 0, and the file names carry other
        // titles than the database, for example Title 1 against 01 - Intro, so a value taken from
        // the file name can be recognised.
        for (int i = 1; i <= 4; ++i) {
            const QString t = QString::fromUtf8(titles[i - 1]);
            sql += QStringLiteral("insert into title (trackid, artistid, albumid, TrackName, TrackNameCI, TrackNameKey, tracknumber, "
                                  "filename, sourcefilename, genre, main, deleted, preview) values (%1, %5, %6, %2, %3, %4, 0, "
                                  "'/m/Band/Band - %1 - Title %1.mp3', '', 'Rock', 1, 0, 0); ")
                       .arg(QString::number(i), SQLQuoted(t), SQLQuoted(GetNameCI(t)), SQLQuoted(GetNameKey(t, 1)), i == 4 ? QStringLiteral("2") : QStringLiteral("1"),
                            i == 4 ? QStringLiteral("20") : QStringLiteral("10"));
        }
        Cli({QStringLiteral("sql"), sql});
    }
    static QString Sql(const QString& q) { return Cli({QStringLiteral("sql"), q}).out; }
};

// Runs the tools one after the other on the same library. The order matters: later expectations
// count on the names that the first edit has written.
TEST_F(FieldGui, EditCommandRunsEachTool)
{
    auto r = Cli({QStringLiteral("edit"), QStringLiteral("modify"), QStringLiteral("--node"), QStringLiteral("album=10"), QStringLiteral("--preview")});
    EXPECT_TRUE(r.out.contains(QStringLiteral("preview|1|trackname|01 - Intro|Intro\n"))) << r.out.toStdString();
    // Three titles are looked at. Two of them lose the number from their name and gain it as track
    // number, which makes two changes each and four in all.
    EXPECT_TRUE(r.out.contains(QStringLiteral("summary|rows=3|changed=4|complete=1\n"))) << r.out.toStdString();
    // The same command without the preview stores the changes; Plain has no number in its name and
    // is not among the two titles saved.
    r = Cli({QStringLiteral("edit"), QStringLiteral("modify"), QStringLiteral("--node"), QStringLiteral("album=10")});
    EXPECT_TRUE(r.out.contains(QStringLiteral("summary|titles=2|"))) << r.out.toStdString();
    // The rows are sorted by their text, so Plain with its 0 stands between Intro and Song.
    EXPECT_EQ(Sql(QStringLiteral("select TrackName || '/' || tracknumber from title where main=1 and deleted=0 and albumid=10 order by 1")),
              QStringLiteral("Intro/1\nPlain/0\nSong/2\n"));

    // Only Song begins with an S, and only since the edit above has taken its number away.
    r = Cli({QStringLiteral("edit"), QStringLiteral("regex"), QStringLiteral("sSearchIn=0"), QStringLiteral("sMask=^S")});
    EXPECT_TRUE(r.out.contains(QStringLiteral("summary|found=1|modified=0|cancelled=0|1 Titel gefunden\n"))) << r.out.toStdString();
    // The open bracket is not a valid expression. The command must fail, and with another message
    // than the one for a search without hits.
    r = mmktest::Mmkcli({QStringLiteral("edit"), QStringLiteral("regex"), QStringLiteral("sMask=(")}, 60000);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_FALSE(r.err.contains(QStringLiteral("Keine Titel gefunden"))) << r.err.toStdString();

    // The two settings exchange the third and the fourth field: c3 takes field 3 and c4 takes
    // field 2, counted from 0. The track name Plain thus becomes the genre Rock.
    r = Cli({QStringLiteral("edit"), QStringLiteral("switch"), QStringLiteral("--titles"), QStringLiteral("3"), QStringLiteral("c3=3"),
             QStringLiteral("c4=2")});
    EXPECT_TRUE(r.out.contains(QStringLiteral("change|3|trackname|Plain|Rock\n"))) << r.out.toStdString();

    r = Cli({QStringLiteral("edit"), QStringLiteral("fromname"), QStringLiteral("--titles"), QStringLiteral("1,2"),
             QStringLiteral("cFormat=%artist% - %track% - %title%"), QStringLiteral("--preview")});
    // The format fills three of the nine groups, and the other six are printed empty, which gives
    // the row of bars at the end.
    EXPECT_TRUE(r.out.contains(QStringLiteral("preview|/m/Band/Band - 1 - Title 1.mp3|Band|1|Title 1||||||\n"))) << r.out.toStdString();
    r = Cli({QStringLiteral("edit"), QStringLiteral("fromname"), QStringLiteral("--titles"), QStringLiteral("1,2"),
             QStringLiteral("cFormat=%artist% - %track% - %title%")});
    EXPECT_TRUE(r.out.contains(QStringLiteral("summary|titles=2|errors=0|"))) << r.out.toStdString();
    // No title has the id 999, so the command must end with an error even though it is only a
    // preview.
    r = mmktest::Mmkcli({QStringLiteral("edit"), QStringLiteral("fromname"), QStringLiteral("--titles"), QStringLiteral("999"),
                         QStringLiteral("--preview")},
                        60000);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Es wurden keine Titel gefunden"))) << r.err.toStdString();

    // Splitting leaves A as the main artist and finds two more in the rest of the name, and saving
    // stores those two as rows of their own for title 4.
    r = Cli({QStringLiteral("edit"), QStringLiteral("artists"), QStringLiteral("track=4"), QStringLiteral("split=1"), QStringLiteral("save=1")});
    EXPECT_TRUE(r.out.contains(QStringLiteral("summary|A| feat. Bee & Cee|modified=0|saved=1|"))) << r.out.toStdString();
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from moreartists where trackid = 4 and preview = 1")), QStringLiteral("2\n"));

    r = Cli({QStringLiteral("edit"), QStringLiteral("tags"), QStringLiteral("apply=rock,pop"), QStringLiteral("commit=1")});
    // The tags were given as rock and pop and come back in alphabetical order, once with blanks
    // and once with commas.
    EXPECT_TRUE(r.out.contains(QStringLiteral("summary|pop rock|pop,rock\n"))) << r.out.toStdString();
}

TEST_F(FieldGui, DialogsShowTheirPreviews)
{
    auto r = Cli({QStringLiteral("gui"), QStringLiteral("open TTagModifyForm --node album=10"), QStringLiteral("dump fieldpreview"),
                  QStringLiteral("set cShowOnlyModified=1"), QStringLiteral("dump fieldpreview"), QStringLiteral("press btnCancel")});
    EXPECT_TRUE(r.out.contains(QStringLiteral("caption|Vorschau\n"))) << r.out.toStdString();
    // The first dump shows all three titles of the album. The second shows the two that would
    // change, since Plain stays as it is.
    EXPECT_EQ(r.out.count(QStringLiteral("row|")), 3 + 2) << r.out.toStdString();

    r = Cli({QStringLiteral("gui"), QStringLiteral("open TSwitchTagsForm"), QStringLiteral("dump fieldpreview"), QStringLiteral("set c1=<Album>"),
             QStringLiteral("dump fieldpreview"), QStringLiteral("press btnCancel")});
    // At the start each field maps to itself and there is nothing to carry out. Choosing the album
    // for the first field switches OK on, and the row then shows Record twice: once in place of
    // the artist and once as the album itself.
    EXPECT_TRUE(r.out.contains(QStringLiteral("ok|0\n"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("row|Record|Record|01 - Intro|"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("ok|1\n"))) << r.out.toStdString();

    r = Cli({QStringLiteral("gui"), QStringLiteral("open TImportTagsFromFilenameForm --titles 1"),
             QStringLiteral("set \"cFormat=%artist% - %track% - %title%\""), QStringLiteral("press btPreview2"),
             QStringLiteral("dump fieldpreview"), QStringLiteral("press btnCancel")});
    // The columns are numbered in the order of the placeholders in the format, with the field each
    // one fills in brackets.
    EXPECT_TRUE(r.out.contains(QStringLiteral("header|Dateiname|#1 (Interpret)|#2 (Titel-Nummer)|#3 (Titel)|"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("row|/m/Band/Band - 1 - Title 1.mp3|Band|1|Title 1|"))) << r.out.toStdString();

    r = Cli({QStringLiteral("gui"), QStringLiteral("open TRegexForm"), QStringLiteral("dump fieldpreview"), QStringLiteral("set sMask=Plain"),
             QStringLiteral("press OK")});
    // The dump is taken before a mask is entered, when OK is still off. After Plain is set as mask
    // the button can be pressed and the dialog closes with result 1.
    EXPECT_TRUE(r.out.contains(QStringLiteral("regex|Es werden alle Titel verarbeitet.|global=0|ok=0|"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("closed|result=1\n"))) << r.out.toStdString();

    r = Cli({QStringLiteral("gui"), QStringLiteral("open TManageArtistsForm 4"), QStringLiteral("action acSplitArtist"),
             QStringLiteral("dump artists"), QStringLiteral("action acSaveExit")});
    // The name is broken up into A, Bee and Cee, while the preview still puts them together to the
    // full original name.
    EXPECT_TRUE(r.out.contains(QStringLiteral("main|A\nline|0|Bee\nline|1|Cee\npreview|A feat. Bee & Cee|split=0|modified=1\n")))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("closed|result=1|saved=1|A\n"))) << r.out.toStdString();
}

TEST_F(FieldGui, TagCloudDialog)
{
    Cli({QStringLiteral("edit"), QStringLiteral("tags"), QStringLiteral("apply=jazz,pop"), QStringLiteral("commit=1")});
    // Title 1 and title 2 both get the tag pop and none gets jazz, so the cloud has one tag in use
    // and one without titles.
    Cli({QStringLiteral("sql"), QStringLiteral("insert into tagrel (trackid, tagid, preview, deleted) select 1, tagid, 1, 0 from tags where "
                                               "TagName = 'pop'; insert into tagrel (trackid, tagid, preview, deleted) select 2, tagid, 1, "
                                               "0 from tags where TagName = 'pop'")});
    // The click puts pop into the text field. The text typed afterwards replaces it, and its plus
    // sign is read as a separator, so the second dump shows pop and rock.
    auto r = Cli({QStringLiteral("gui"), QStringLiteral("open TTagSelectForm 0 --andor"), QStringLiteral("tag-click pop"),
                  QStringLiteral("dump tagcloud"), QStringLiteral("set sTagsA=pop+rock"),
                  QStringLiteral("dump tagcloud"), QStringLiteral("press OK")});
    EXPECT_TRUE(r.out.contains(QStringLiteral("tag|jazz|12|0\ntag|pop|"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("text|pop\n"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("text|pop rock\n"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("closed|result=1|pop="))) << r.out.toStdString();
    // Only jazz and pop were applied at the start, so the row for rock comes from the text typed
    // into the dialog and confirmed with OK.
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from tags where TagName = 'rock' and deleted = 0")), QStringLiteral("1\n"));
}

} // namespace

TEST_F(FieldGui, ADoubledPlaceholderThatFindsNothingChangesAndReportsNothing)
{
    // The second %artist% takes the group; the first, greedy, leaves it empty.
    const auto r = Cli({QStringLiteral("edit"), QStringLiteral("fromname"), QStringLiteral("--titles"), QStringLiteral("3"),
                        QStringLiteral("cFormat=%artist%%artist% - %track% - %title%")});
    // An empty group must not be reported as a new artist name, while the other groups of the same
    // title still take effect: the track name becomes Title 3.
    EXPECT_FALSE(r.out.contains(QStringLiteral("change|3|artistname|"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("change|3|trackname|Plain|Title 3\n"))) << r.out.toStdString();
    // Looks the artist up through the saved title, to show that the stored row still points to
    // Band and not to an artist without a name.
    EXPECT_EQ(Sql(QStringLiteral("select a.ArtistName from title t join artist a on a.artistid = t.artistid "
                                 "where t.main = 1 and t.deleted = 0 and t.TrackName = 'Title 3'")),
              QStringLiteral("Band\n"));
}
