// The property dialogs, the picture editor, the path-mask, compilation and
// fill dialogs through "mmkcli gui" on the offscreen platform.
#include "../core/test_web_server.h"
#include "PictureFixtures.h"
#include "common/DriverCalls.h"
#include "common/TestEnv.h"
#include "database/NameForms.h"
#include "database/OpenDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using drivercalls::Cli;
using drivercalls::Sql;

// Runs the property, picture, path and fill dialogs by handing a script of commands to the command
// line driver, then checks the text it prints and, where a dialog saves, the rows left in the
// database. The fixture rebuilds one small library before each test: one artist, one album on two
// discs, and three titles. Commands in a script run in order, so a dump placed before a "set"
// shows loaded values and one placed after it shows edited ones. Expected texts are German, which
// is why the language setting is part of the fixture. Tests that need real files or other tag
// values first update the title rows, then open the dialog.
struct PropsGui : ::testing::Test {
    void SetUp() override
    {
        CloseConnection();
        // The language is stored before a dialog opens because the expected captions and messages
        // are compared as German text. Tests that also try English switch it themselves, and this
        // line puts it back for the next test.
        Cli({QStringLiteral("settings-store"), QStringLiteral("set"), QStringLiteral("Settings"), QStringLiteral("Language"), QStringLiteral("de")});
        // Folder 1 survives the cleanup because both albums inserted below point to it. The fixed
        // ids can be inserted again for each test only because the old rows are gone.
        QString sql = QStringLiteral("delete from title; delete from album; delete from artist; delete from folders where folderid <> 1; ");
        sql += QStringLiteral("insert into artist (artistid, ArtistName, ArtistNameCI, ArtistNameKey, defaultgenre, main, deleted, preview) "
                              "values (1, 'Anna', 'ANNA', %1, 'Pop', 1, 0, 0); ").arg(SQLQuoted(GetNameKey(QStringLiteral("Anna"), 1)));
        // The two albums differ only in the disc number and share the key 'L'. The folder dialogs
        // are expected to count them as "1 Album, 2 CDs", so a change to either name or key
        // affects those tests.
        sql += QStringLiteral("insert into album (albumid, artistid, folderid, AlbumName, AlbumNameCI, AlbumNameKey, sampler, main, deleted, preview) "
                              "values (10, 1, 1, 'Live (disc 1)', 'LIVE (DISC 1)', 'L', 0, 1, 0, 0); ");
        sql += QStringLiteral("insert into album (albumid, artistid, folderid, AlbumName, AlbumNameCI, AlbumNameKey, sampler, main, deleted, preview) "
                              "values (11, 1, 1, 'Live (disc 2)', 'LIVE (DISC 2)', 'L', 0, 1, 0, 0); ");
        // Titles 1 and 2 are on disc 1 with the years 1998 and 2001, so that album has mixed
        // years. All titles share the genre Rock, which gives the tests a uniform field to compare
        // with.
        const int years[] = {1998, 2001, 1998};
        // QString::arg replaces every occurrence of the lowest numbered marker, so the first call
        // fills all the %1 places with the track number. For i = 3 the row becomes "Lied 3", file
        // /m/3.mp3, album 11, year 1998.
        for (int i = 1; i <= 3; ++i)
            sql += QStringLiteral("insert into title (trackid, artistid, albumid, TrackName, TrackNameCI, TrackNameKey, tracknumber, filename, "
                                  "sourcefilename, genre, ID3Year, duration, filesize, rating, main, deleted, preview) values (%1, 1, %2, 'Lied %1', "
                                  "'LIED %1', 'L', %1, '/m/%1.mp3', '', 'Rock', %3, 0.003, 2048000, 50, 1, 0, 0); ")
                       .arg(i)
                       .arg(i == 3 ? 11 : 10)
                       .arg(years[i - 1]);
        // All statements go over in one call, so the library is complete before a test opens its
        // first dialog.
        Cli({QStringLiteral("sql"), sql});
    }
};

TEST_F(PropsGui, AlbumDialogShowsRangesAndWrites)
{
    // The dump comes before the edit, so the checks on year and genre see the loaded values. The
    // new genre is checked through the database instead.
    auto r = Cli({QStringLiteral("gui"), QStringLiteral("open TAlbumPropertiesForm 10"), QStringLiteral("sums"), QStringLiteral("dump props"),
                  QStringLiteral("set sGenreA=Jazz"), QStringLiteral("press btnOK")});
    EXPECT_TRUE(r.out.contains(QStringLiteral("caption|Eigenschaften von Live (disc 1)\n"))) << r.out.toStdString();
    // The third field is the colour. Titles 1 and 2 have 1998 and 2001, so the first year is shown
    // in red, while the genre they share has an empty colour field.
    EXPECT_TRUE(r.out.contains(QStringLiteral("sYearA|1998|red\n"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("sGenreA|Rock|\n"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("cmbDiscNumber|1\n"))) << r.out.toStdString();
    // The count is that of this disc only. Title 3 belongs to album 11 and must not be included.
    EXPECT_TRUE(r.out.contains(QStringLiteral("lTrackCount|2\n"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("closed|result=1"))) << r.out.toStdString();
    // Only the edited genre may be written. The years must stay 1998 and 2001, because the red
    // year field was never touched, and saving its shown value would level them. The inner select
    // sorts the rows so that the joined text follows the track ids.
    EXPECT_EQ(Sql(QStringLiteral("select group_concat(genre || '/' || ID3Year, ',') from (select genre, ID3Year from title where main = 1 and deleted = 0 "
                                 "and albumid = 10 order by trackid)")),
              QStringLiteral("Jazz/1998,Jazz/2001"));
    // Unsaved changes: Cancel asks, "Cancel" keeps the dialog, "No" discards.
    r = Cli({QStringLiteral("gui"), QStringLiteral("--answer"), QStringLiteral("Cancel"), QStringLiteral("--answer"), QStringLiteral("No"),
             QStringLiteral("open TAlbumPropertiesForm 10"), QStringLiteral("sums"), QStringLiteral("set sNameA=Anders"), QStringLiteral("press btnCancel"),
             QStringLiteral("dump props"), QStringLiteral("press btnCancel")});
    // The two answers are used up in order, one for each press of btnCancel. A count of 2 shows
    // that the first answer left the dialog open with its change still pending, since otherwise
    // the second press would not ask.
    EXPECT_EQ(r.out.count(QStringLiteral("question|confirmation")), 2) << r.out.toStdString();
    // This dump lies between the two presses, so it shows that the edit survives the answer
    // "Cancel".
    EXPECT_TRUE(r.out.contains(QStringLiteral("sNameA|Anders|"))) << r.out.toStdString();
    EXPECT_EQ(Sql(QStringLiteral("select AlbumName from album where albumid = 10 and main = 1 and deleted = 0")), QStringLiteral("Live (disc 1)"));
}

TEST_F(PropsGui, AlbumLookupsWithoutServiceSayNothingWasFound)
{
    // Both lookups run in one dialog, so the first failure must leave it usable for the second.
    // The dump at the end shows that a failed genre lookup does not empty or replace the genre.
    auto r = Cli({QStringLiteral("gui"), QStringLiteral("open TAlbumPropertiesForm 10"), QStringLiteral("sums"), QStringLiteral("press sbSearchGenreLastFM"),
                  QStringLiteral("press sbSearchYear"), QStringLiteral("dump props")});
    EXPECT_TRUE(r.out.contains(QStringLiteral("Leider konnten keine Genre-Informationen gefunden werden!"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Leider konnte keine Jahr-Information gefunden werden!"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("sGenreA|Rock|"))) << r.out.toStdString();
}

TEST_F(PropsGui, ArtistFolderAndTitleDialogs)
{
    // Clearing the genre while cForceSampler is set must make OK refuse. The dialog then stays
    // open, which is why the script ends with btnCancel.
    auto r = Cli({QStringLiteral("gui"), QStringLiteral("open TArtistPropertiesForm 1 1"), QStringLiteral("sums"), QStringLiteral("dump props"),
                  QStringLiteral("set cForceSampler=1"), QStringLiteral("set sGenreA="), QStringLiteral("press btnOK"), QStringLiteral("press btnCancel")});
    // The value is the artist's own default genre, Pop. The titles' genre is Rock, so reading it
    // from them would fail here.
    EXPECT_TRUE(r.out.contains(QStringLiteral("sGenreA|Pop|"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("error|Das Genre darf bei diesen Einstellungen nicht leer sein."))) << r.out.toStdString();
    r = Cli({QStringLiteral("gui"), QStringLiteral("open TFolderPropertiesForm 1"), QStringLiteral("sums"), QStringLiteral("dump props")});
    EXPECT_TRUE(r.out.contains(QStringLiteral("lTrackCount|3\n"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("lArtistCount|1\n"))) << r.out.toStdString();
    // Albums 10 and 11 are two rows in the table but count as one album with two CDs.
    EXPECT_TRUE(r.out.contains(QStringLiteral("lAlbumCount|1 Album, 2 CDs\n"))) << r.out.toStdString();
    // The id -1 belongs to no folder row. The dialog shows it under the name "Meine Musik".
    r = Cli({QStringLiteral("gui"), QStringLiteral("open TFolderPropertiesForm -1"), QStringLiteral("dump props")});
    EXPECT_TRUE(r.out.contains(QStringLiteral("sNameA|Meine Musik|"))) << r.out.toStdString();
    // The year is set to 1998, the very text the field already shows. It still has to count as an
    // edit, since otherwise title 2 would keep 2001.
    r = Cli({QStringLiteral("gui"), QStringLiteral("open TTitlePropertiesForm 1 2 3"), QStringLiteral("dump props"), QStringLiteral("set sYearA=1998"),
             QStringLiteral("press btnOK")});
    EXPECT_TRUE(r.out.contains(QStringLiteral("caption|Eigenschaften von Lied 1 (und 2 weitere)"))) << r.out.toStdString();
    // The dump was taken before the edit, so the red colour comes from the stored years 1998, 2001
    // and 1998.
    EXPECT_TRUE(r.out.contains(QStringLiteral("sYearA|1998|red"))) << r.out.toStdString();
    // The stored rating of 50 is shown as two and a half stars. Both decimal separators are
    // accepted, so the check does not depend on the number format in use.
    EXPECT_TRUE(r.out.contains(QStringLiteral("jvCBA|2,5 Sterne")) || r.out.contains(QStringLiteral("jvCBA|2.5 Sterne"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("written|1"))) << r.out.toStdString();
    // Title 2 changes from 2001 to 1998, which proves that the value went to every title in the
    // dialog and not only to the shown one.
    EXPECT_EQ(Sql(QStringLiteral("select group_concat(ID3Year, ',') from (select ID3Year from title where main = 1 and deleted = 0 order by trackid)")),
              QStringLiteral("1998,1998,1998"));
}

// The title dialog's file name and folder are long: each has a row of its
// own, and no text or field covers another, in either language.
TEST_F(PropsGui, TitleDialogFieldsNeitherCoverNorCutEachOther)
{
    for (const char* language : {"EN", "de"}) {
        SCOPED_TRACE(language);
        Cli({QStringLiteral("settings-store"), QStringLiteral("set"), QStringLiteral("Settings"), QStringLiteral("Language"), QLatin1String(language)});
        // Both dumps are checked for what they must not contain: a line starting with "overlap|"
        // or "clipped|" stands for a problem. The whole output is printed on failure to show which
        // field is affected.
        const auto r = Cli({QStringLiteral("gui"), QStringLiteral("open TTitlePropertiesForm 1 2"), QStringLiteral("dump clipped"),
                            QStringLiteral("dump overlaps"), QStringLiteral("press btnCancel")});
        EXPECT_FALSE(r.out.contains(QStringLiteral("overlap|"))) << r.out.toStdString();
        EXPECT_FALSE(r.out.contains(QStringLiteral("clipped|"))) << r.out.toStdString();
    }
}

// The file information is the shown title's; with several titles a value
// another title does not share is red. The header's description has the
// lines it needs, in either language.
TEST_F(PropsGui, TitleDialogShowsTheFileInformationOfTheShownTitle)
{
    // Bit rate, variable rate flag and channel mode differ between the titles, but the sample rate
    // is the same. One run can therefore check red and uncoloured fields side by side.
    Sql(QStringLiteral("update title set bitrate = 192, isvbr = 0, samplerate = 44100, channelmode = 1 where trackid = 1; "
                       "update title set bitrate = 128, isvbr = 1, samplerate = 44100, channelmode = 3 where trackid = 2"));
    // The first number is the shown title and the list after it holds the titles being edited. "2
    // 1,2" must show title 2's 128 (vbr) in red although title 1 comes first in the list, while
    // "1" alone has nothing to differ from and stays uncoloured.
    const struct {
        const char* titles;
        const char* bitrate;
        const char* stereo;
    } cases[] = {{"1", "sBitrate|192|\n", "sStereomode|joint stereo|\n"},
                 {"1 1,2", "sBitrate|192|red\n", "sStereomode|joint stereo|red\n"},
                 {"2 1,2", "sBitrate|128 (vbr)|red\n", "sStereomode|mono|red\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.titles);
        const auto r = Cli({QStringLiteral("gui"), QStringLiteral("open TTitlePropertiesForm ") + QLatin1String(c.titles), QStringLiteral("dump props")});
        // The duration is stored as a fraction of a day: 0.003 * 86400 = 259.2 seconds, shown as
        // 00:04:19. It is the same for all titles, so the colour field is empty in every case.
        EXPECT_TRUE(r.out.contains(QStringLiteral("sDuration|00:04:19|\n"))) << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(QLatin1String(c.bitrate))) << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(QLatin1String(c.stereo))) << r.out.toStdString();
        // The thousands separator may be a comma, a dot or absent, depending on the number format.
        // The empty colour field is still required, since both titles have 44100.
        EXPECT_TRUE(r.out.contains(QRegularExpression(QStringLiteral("sSamplerate\\|44[.,]?100\\|\n")))) << r.out.toStdString();
    }
    for (const char* language : {"EN", "de"}) {
        SCOPED_TRACE(language);
        Cli({QStringLiteral("settings-store"), QStringLiteral("set"), QStringLiteral("Settings"), QStringLiteral("Language"), QLatin1String(language)});
        const auto r = Cli({QStringLiteral("gui"), QStringLiteral("open TTitlePropertiesForm 1 1,2"), QStringLiteral("dump props")});
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("\ndescription\\|(\\d+)\\|(\\d+)\n")).match(r.out);
        // This must stop the test. Without a match both captures would be empty and convert to 0,
        // and the comparison below would pass as 0 <= 0.
        ASSERT_TRUE(m.hasMatch()) << r.out.toStdString();
        // The first number is what the description needs and the second what it has, so equal
        // values still fit.
        EXPECT_LE(m.captured(1).toInt(), m.captured(2).toInt()) << r.out.toStdString();
    }
}

// A title the import brought in and no commit placed yet has its file where
// the import found it: the dialog shows that file's size, time, name and
// folder, as it does for a committed title's file.
TEST_F(PropsGui, TitleDialogShowsTheFileOfAnUncommittedTitle)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("propsfile"));
    // A real file is needed because the expected size and folder are read from disk. The helper
    // returns an empty string when it cannot make one, and the test is then skipped instead of
    // failing.
    const QString file = picturetest::Audio(dir, QStringLiteral("Lied 1.mp3"));
    if (file.isEmpty())
        GTEST_SKIP() << "ffmpeg missing";
    const QFileInfo fi(file);
    // The same path moves from one column to the other while the column it left is emptied. In the
    // second round filename is empty, so the dialog can pass only by using sourcefilename.
    for (const bool committed : {true, false}) {
        SCOPED_TRACE(committed ? "committed" : "preview");
        if (committed)
            Sql(QStringLiteral("update title set filename = %1, sourcefilename = '', preview = 0 where trackid = 1").arg(SQLQuoted(file)));
        else
            Sql(QStringLiteral("update title set filename = '', sourcefilename = %1, preview = 1 where trackid = 1").arg(SQLQuoted(file)));
        const auto r = Cli({QStringLiteral("gui"), QStringLiteral("open TTitlePropertiesForm 1"), QStringLiteral("dump props")});
        EXPECT_TRUE(r.out.contains(QStringLiteral("sFileNameA|Lied 1.mp3|\n"))) << r.out.toStdString();
        // The folder is shown with a closing slash, which absolutePath() does not supply.
        EXPECT_TRUE(r.out.contains(QStringLiteral("sFolderNameA|") + fi.absolutePath() + QStringLiteral("/|\n"))) << r.out.toStdString();
        const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("\nsFileSize\\|([0-9.,\\s]+) Bytes\\|\n")).match(r.out);
        ASSERT_TRUE(size.hasMatch()) << r.out.toStdString();
        // Separators are removed before comparing, so 12.345 and 12,345 both become 12345. The
        // expected number is the file's size on disk, not the 2048000 the fixture stored in the
        // row.
        EXPECT_EQ(size.captured(1).remove(QRegularExpression(QStringLiteral("\\D"))), QString::number(fi.size())) << r.out.toStdString();
        // Only the presence of a time is checked, not its text, because its format depends on the
        // language and its value on when the file was made.
        EXPECT_TRUE(r.out.contains(QRegularExpression(QStringLiteral("\nsChangedTS\\|\\S.*\\|\n")))) << r.out.toStdString();
    }
}

TEST_F(PropsGui, PathMaskSamplerAndFillDialogs)
{
    // The doubled backslash is a single one in the mask passed to the dialog. The mask must come
    // back with a forward slash instead.
    auto r = Cli({QStringLiteral("gui"), QStringLiteral("open TUserdefinedPathSettingsForm 1 %Artist%\\%Album%"), QStringLiteral("dump pathtree"),
                  QStringLiteral("press btnOK")});
    // The album level reads "Live", without the disc suffix, so both discs lead to the same
    // folder.
    EXPECT_TRUE(r.out.contains(QStringLiteral("Anna\n  Live\n"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("mask|%Artist%/%Album%"))) << r.out.toStdString();
    r = Cli({QStringLiteral("gui"), QStringLiteral("open TResolveSamplerResultForm 10"), QStringLiteral("dump sampler"), QStringLiteral("press Button3"),
             QStringLiteral("press btnOK")});
    EXPECT_TRUE(r.out.contains(QStringLiteral("1|Anna (100%)|Lied 1|Live (disc 1) (100%)|"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("assigned|0"))) << r.out.toStdString();
    // Both titles already have a genre, so cForceAll is needed for Blues to replace it. The second
    // dump follows OK and holds the final status line.
    r = Cli({QStringLiteral("gui"), QStringLiteral("open TFillTagsForm --albums 10"), QStringLiteral("dump filltags"), QStringLiteral("set sDefaultGenreA=Blues"),
             QStringLiteral("set cForceAll=1"), QStringLiteral("press btnOK"), QStringLiteral("dump filltags")});
    EXPECT_TRUE(r.out.contains(QStringLiteral("year|1998|\n"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("search|genre|year"))) << r.out.toStdString();
    // Album 10 has two titles, and both change from Rock to Blues. The year found is 1998, which
    // title 1 already has, so only title 2 with 2001 is adjusted and the year count is 1.
    EXPECT_TRUE(r.out.contains(QStringLiteral("status|Vorgang wurde erfolgreich beendet. 2 Genre-Tags wurden angepasst. 1 Jahr-Tag wurden angepasst."))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("btnCancel|S&chließen"))) << r.out.toStdString();
}

TEST_F(PropsGui, PictureEditorRowsAndBalloon)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("propsgui"));
    // The same front picture goes into both files, which is what lets its row show "check" later.
    const QString front = picturetest::Picture(dir, QStringLiteral("front.png"), Qt::red, 8, 8);
    QStringList files;
    for (int i = 0; i < 2; ++i) {
        const QString f = picturetest::Audio(dir, QStringLiteral("%1.mp3").arg(i));
        if (f.isEmpty())
            GTEST_SKIP() << "ffmpeg missing";
        // Each entry is path, picture type and description joined by colons; type 3 is the front
        // cover and 4 the back cover. The back picture's green value is 50 * i, so it is 0 in the
        // first file and 50 in the second, and the two versions differ on purpose.
        ASSERT_TRUE(picturetest::Embed(f, {front + QStringLiteral(":3:Cover"),
                                           picturetest::Picture(dir, QStringLiteral("b%1.jpg").arg(i), QColor(0, 50 * i, 0), 60, 40) + QStringLiteral(":4:Hinten")}));
        // The loop counts from 0 and the track ids from 1. Title 3 gets no file and keeps
        // /m/3.mp3, which the missing file notice below relies on.
        Sql(QStringLiteral("update title set filename = %1 where trackid = %2").arg(SQLQuoted(f)).arg(i + 1));
    }
    // The picture named by --file is the one acAdd takes in. Rows count from 0, so "select Rows 1"
    // picks the second picture, whose differing versions the status line reports.
    auto r = Cli({QStringLiteral("gui"), QStringLiteral("--file"), dir + QStringLiteral("/front.png"), QStringLiteral("open TFileImageEditForm 1 2 3"),
                  QStringLiteral("dump pictures"), QStringLiteral("select Rows 1"), QStringLiteral("dump pictures"), QStringLiteral("action acAdd"),
                  QStringLiteral("dump pictures")});
    EXPECT_TRUE(r.out.contains(QStringLiteral("row|Bild 1|check|Front|Cover|"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("row|Bild 2|lamp|Back|Hinten|"))) << r.out.toStdString();
    // Three titles were opened but only two have a file, so the count is 2 and the balloon
    // mentions the rest.
    EXPECT_TRUE(r.out.contains(QStringLiteral("lInfo|Sie bearbeiten Bilder für 2 Dateien."))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("balloon|Hinweis / Eine oder mehrere Dateien konnten nicht im Dateisystem gefunden werden."))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("status|Für Bild Nr. 2 sind unterschiedliche Versionen in den Dateien vorhanden."))) << r.out.toStdString();
    // The third row can come only from the last dump, after acAdd, because the files hold two
    // pictures each.
    EXPECT_TRUE(r.out.contains(QStringLiteral("row|Bild 3|check|Front|Cover|"))) << r.out.toStdString();
}

TEST_F(PropsGui, ReviewGridEditsInPlace)
{
    // A list editor on row 1's album; Down ends it and edits row 2's album;
    // Escape cancels that one. From then on Escape no longer closes.
    auto r = Cli({QStringLiteral("gui"), QStringLiteral("open TResolveSamplerResultForm 10"), QStringLiteral("celledit 1 3"), QStringLiteral("dump sampler"),
                  QStringLiteral("key Down Editor"), QStringLiteral("dump sampler"), QStringLiteral("key Escape Editor"), QStringLiteral("dump sampler"),
                  QStringLiteral("key Escape Grid"), QStringLiteral("dump sampler")});
    EXPECT_TRUE(r.out.contains(QStringLiteral("editor|1|3|Live (disc 1) (100%)"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("editor|2|3|"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("changed|1|notices=0"))) << r.out.toStdString();
    // Each of the four dumps prints one "changed|" line. If Escape on the grid closed the dialog,
    // the last dump would be missing and the count would drop to 3.
    EXPECT_EQ(r.out.count(QStringLiteral("changed|")), 4) << "Escape on the grid did not close: " << r.out.toStdString();
    // An editor is open in the first dump on row 1 and in the second on row 2. After Escape there
    // must be none, so two is the exact number.
    EXPECT_EQ(r.out.count(QStringLiteral("\neditor|")), 2) << r.out.toStdString();
    // The title cell is read only: typing asks once for the notice; the
    // folder list offers every folder; Enter keeps the choice.
    r = Cli({QStringLiteral("gui"), QStringLiteral("open TResolveSamplerResultForm 10"), QStringLiteral("celledit 2 2"), QStringLiteral("key X Editor"),
             QStringLiteral("key Y Editor"), QStringLiteral("dump sampler"), QStringLiteral("celledit 1 4"), QStringLiteral("dump sampler"),
             QStringLiteral("key Return Editor"), QStringLiteral("dump sampler"), QStringLiteral("celledit 1 9"), QStringLiteral("dump sampler")});
    // Two keys were typed but only one notice is counted, and the text is still "Lied 2". The
    // pattern spans the line break, so the editor and the counters must come from the same dump.
    EXPECT_TRUE(r.out.contains(QStringLiteral("editor|2|2||Lied 2\nchanged|0|notices=1"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("editor|1|4|"))) << r.out.toStdString();
    // Column 9 does not exist in the grid, and the editor is expected to open on column 2, the
    // title, instead.
    EXPECT_TRUE(r.out.contains(QStringLiteral("editor|1|2||Lied 1"))) << "an unknown column edits the title: " << r.out.toStdString();
}

TEST_F(PropsGui, LastFmAndDiscogsPagesFromLocalServers)
{
    // This server gives every request the same unreadable answer without looking at it, so the
    // lookup fails after the connection has succeeded.
    webtest::TestHttpServer lastfm([](const webtest::HttpRequest&, int fd) { webtest::SendAll(fd, webtest::Response(200, "<<<garbage", "")); });
    webtest::TestHttpServer discogs([](const webtest::HttpRequest& req, int fd) {
        // A hit depends on "Live" being in the request, so the album search finds a release while
        // a search for the artist Anna gets an empty list.
        const bool found = req.target.contains("Live");
        webtest::SendAll(fd, webtest::Response(200,
                                               found ? QByteArray("{\"pagination\":{\"pages\":1},\"results\":[{\"id\":77,\"type\":\"release\",\"title\":"
                                                                  "\"Anna - Live\",\"uri\":\"/release/77-Anna-Live\"}]}")
                                                     : QByteArray("{\"pagination\":{\"pages\":1},\"results\":[]}"),
                                               "Content-Type: application/json\r\n"));
    });
    ASSERT_TRUE(lastfm.ok() && discogs.ok());
    const QString lf = QStringLiteral("Settings\\LastFM");
    // The ports are known only once the servers are running, so the addresses are built here and
    // stored before the dialog opens.
    Cli({QStringLiteral("settings-store"), QStringLiteral("set"), lf, QStringLiteral("APIURL"), QStringLiteral("http://127.0.0.1:%1/2.0/").arg(lastfm.port())});
    Cli({QStringLiteral("settings-store"), QStringLiteral("set"), lf, QStringLiteral("WebURL"), QStringLiteral("http://127.0.0.1:%1/web").arg(lastfm.port())});
    Cli({QStringLiteral("settings-store"), QStringLiteral("set"), lf, QStringLiteral("APIKey"), QStringLiteral("0123456789abcdef0123456789abcdef")});
    Cli({QStringLiteral("settings-store"), QStringLiteral("set"), lf, QStringLiteral("SharedSecret"), QStringLiteral("fedcba9876543210secretsecret0000")});
    Cli({QStringLiteral("settings-store"), QStringLiteral("set"), QStringLiteral("Settings"), QStringLiteral("DiscogsURL"), QStringLiteral("http://127.0.0.1:%1/").arg(discogs.port())});
    Cli({QStringLiteral("settings-store"), QStringLiteral("set"), QStringLiteral("Settings"), QStringLiteral("DiscogsWebURL"), QStringLiteral("http://127.0.0.1:%1/site/").arg(discogs.port())});
    // Last.fm answers garbage: its search page for album and artist.
    auto r = Cli({QStringLiteral("gui"), QStringLiteral("open TAlbumPropertiesForm 10"), QStringLiteral("press sbSearchLastFM"),
                  QStringLiteral("press sbSearchDiscogs")});
    EXPECT_TRUE(r.out.contains(QStringLiteral("open|http://127.0.0.1:%1/web/search?q=Live").arg(lastfm.port()))) << r.out.toStdString();
    // The uri in the answer starts with a slash and the stored web address ends with one. The
    // opened address must contain just one between them.
    EXPECT_TRUE(r.out.contains(QStringLiteral("open|http://127.0.0.1:%1/site/release/77-Anna-Live\n").arg(discogs.port()))) << r.out.toStdString();
    // Shows that the service was really asked before the search page was opened.
    EXPECT_FALSE(lastfm.requests().isEmpty());
    // A stored Discogs id opens its page without a search; an artist that
    // is not found says so.
    Sql(QStringLiteral("update album set dgid = 'R-123' where albumid = 10"));
    // Taken after the first run, so the comparison below counts only the requests of the second.
    const int searches = int(discogs.requests().size());
    r = Cli({QStringLiteral("gui"), QStringLiteral("open TAlbumPropertiesForm 10"), QStringLiteral("press sbSearchDiscogs"),
             QStringLiteral("open TArtistPropertiesForm 1 1"), QStringLiteral("press sbSearchDiscogs")});
    // The prefix of the stored id chooses the kind of page and is then dropped: R-123 opens
    // release/123.
    EXPECT_TRUE(r.out.contains(QStringLiteral("open|http://127.0.0.1:%1/site/release/123\n").arg(discogs.port()))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Der gesuchte Interpret wurde nicht gefunden."))) << r.out.toStdString();
    // The artist has no stored id, so its search must reach the server and raise the count.
    EXPECT_GT(int(discogs.requests().size()), searches);
}

TEST_F(PropsGui, FolderDialogOfTheFileSystemView)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("propsfs"));
    ASSERT_TRUE(QDir().mkpath(dir + QStringLiteral("/Alt")));
    // The title rows must point to these files, since the dialog's statistics for a disk folder
    // are expected to show the library's titles, artist and albums. The files themselves can stay
    // empty.
    for (int i = 1; i <= 3; ++i) {
        const QString f = dir + QStringLiteral("/Alt/%1.mp3").arg(i);
        QFile(f).open(QIODevice::WriteOnly);
        Sql(QStringLiteral("update title set filename = %1 where trackid = %2").arg(SQLQuoted(f)).arg(i));
    }
    // Statistics of the disk folder; only the name can change.
    auto r = Cli({QStringLiteral("gui"), QStringLiteral("open TFolderPropertiesForm --fs ") + dir + QStringLiteral("/Alt"), QStringLiteral("dump props"),
                  QStringLiteral("set sNameA=Neu"), QStringLiteral("press btnOK")});
    EXPECT_TRUE(r.out.contains(QStringLiteral("sNameA|Alt|"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("lTrackCount|3\n"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("lArtistCount|1\n"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("lAlbumCount|1 Album, 2 CDs\n"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("cSampler|0|disabled"))) << r.out.toStdString();
    // This button must not appear at all for a disk folder, whereas cSampler is present but
    // disabled.
    EXPECT_FALSE(r.out.contains(QStringLiteral("btUserdefined|"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("path|") + dir + QStringLiteral("/Neu"))) << r.out.toStdString();
    // Pressing OK renames the folder on disk, so the files must be found under the new name and
    // the old folder must be gone.
    EXPECT_TRUE(QFileInfo(dir + QStringLiteral("/Neu/2.mp3")).isFile());
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/Alt")));
    // The stored path has to follow the rename, or the title would point to a file that is no
    // longer there.
    EXPECT_EQ(Sql(QStringLiteral("select filename from title where trackid = 2")), dir + QStringLiteral("/Neu/2.mp3"));
    // "Mein Computer" is shown read-only.
    r = Cli({QStringLiteral("gui"), QStringLiteral("open TFolderPropertiesForm --fs /"), QStringLiteral("dump props")});
    EXPECT_TRUE(r.out.contains(QStringLiteral("sNameA|Mein Computer|"))) << r.out.toStdString();
    // The root holds no titles directly, so the count of 3 shows that titles in deeper folders are
    // included.
    EXPECT_TRUE(r.out.contains(QStringLiteral("lTrackCount|3\n"))) << r.out.toStdString();
}

TEST_F(PropsGui, MainWindowPropertyCommands)
{
    // The properties command of the focused folder node, then the album
    // properties of the focused title's album, through the main window.
    auto r = Cli({QStringLiteral("gui"), QStringLiteral("select tree Alben"), QStringLiteral("action acFolderProperties"), QStringLiteral("sums"),
                  QStringLiteral("dump props"), QStringLiteral("press btnCancel"), QStringLiteral("select list 0"),
                  QStringLiteral("action acAlbumProperties"), QStringLiteral("sums"), QStringLiteral("dump props"), QStringLiteral("press btnCancel")});
    EXPECT_TRUE(r.out.contains(QStringLiteral("caption|Eigenschaften von Alben\n"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("lTrackCount|3\n"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("caption|Eigenschaften von Live (disc 1)\n"))) << r.out.toStdString();
    // The folder node counts all 3 titles and the album of the first list row only 2, so each
    // count can come from just one of the two dialogs.
    EXPECT_TRUE(r.out.contains(QStringLiteral("lTrackCount|2\n"))) << r.out.toStdString();
}

} // namespace
