// The main window's file-system view, flex filter page and the search
// pop-up's targets through "mmkcli gui": switching the display mode, the
// folder rename that message 1801 starts, the tree refresh in that view, the
// flex filter's page caption and save action, playing and library entries
// of the pop-up, and the stored width of the search box.
#include "MainWindowSessionFixture.h"
#include "common/TestEnv.h"
#include "core/AppFolders.h"
#include "core/Registry.h"
#include "database/DatabaseFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using mainwindowtest::Lines;

// Drives the main window from outside: a test hands a list of steps to "mmkcli gui", which carries
// them out in order in one run, and then compares the "kind|field|field" lines it printed. The
// fixture lays out a small music folder with matching library rows before the test body, and the
// tests read the database back through "mmkcli sql". Settings file, database and music folder
// outlive a single run, so a test can start the program again to see what was kept. Since both
// sides share these files, settings have to be written before the run that should see them.
void setIni(const QString& key, const QVariant& value)
{
    QSettings ini(SettingsStoreFileName(), QSettings::IniFormat);
    ini.setValue(key, value);
    // The program under test is another process, so the value must be on disk before it starts.
    ini.sync();
}

// Creates the missing parent folders first, because QFile does not, and returns the path so that a
// call can stand inside a larger expression. An existing file is overwritten. The default body is
// no real audio, which is enough for files that are listed, moved or copied but not played.
QString write(const QString& path, const QByteArray& body = QByteArrayLiteral("data"))
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(body);
    return path;
}

// Silence as 16-bit PCM (one second, mono, 8 kHz unless told).
QByteArray silentWav(quint32 rate = 8000, quint16 channels = 1, quint32 seconds = 1)
{
    // Two bytes per sample: the defaults give 8000 * 1 * 2 * 1 = 16000 bytes, and 44100 Hz in
    // stereo for four seconds gives 705600.
    const quint32 bytes = rate * channels * 2 * seconds;
    QByteArray w("RIFF");
    // Appends the value's bytes as they lie in memory, which is the little-endian order RIFF wants
    // on a little-endian machine.
    auto u32 = [&w](quint32 v) { w.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&w](quint16 v) { w.append(reinterpret_cast<const char*>(&v), 2); };
    // The RIFF size leaves out its own eight bytes: 36 bytes of header follow it before the
    // samples, so the default file says 16036.
    u32(36 + bytes);
    w.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(channels);
    u32(rate);
    u32(rate * channels * 2);
    // Block align, the bytes of one sample across all channels; the byte rate above must equal the
    // sample rate times this.
    u16(quint16(channels * 2));
    u16(16);
    w.append("data");
    u32(bytes);
    w.append(QByteArray(int(bytes), '\0'));
    return w;
}

// Fixture with three files and their library rows: track 1 is Old/1.wav by ABBA, track 2 is
// Old/cd2/2.mp3 and track 3 is Other/3.mp3, both by Beatles. The tests rely on these ids, on the
// sub-folder under Old and on the genres Pop and Rock.
class SearchPanelsGui : public ::testing::Test {
protected:
    // Builds the same starting state for each test. The old settings and database go first,
    // because a view mode left switched on would turn the first click around and the fixed ids
    // would meet rows of the test before. The language is set because some tests compare German
    // texts.
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        t = tmp.path();
        QDir().mkpath(GetApplicationDataFolder());
        QFile::remove(SettingsStoreFileName());
        setIni(QStringLiteral("Settings/Language"), QStringLiteral("DEU"));
        QFile::remove(GetDatabaseFileName());
        const QString f1 = write(t + QStringLiteral("/m/Old/1.wav"), silentWav());
        const QString f2 = write(t + QStringLiteral("/m/Old/cd2/2.mp3"));
        const QString f3 = write(t + QStringLiteral("/m/Other/3.mp3"));
        sql(QStringLiteral("insert into artist (artistid, ArtistName, ArtistNameCI, main, deleted, preview) values "
                           "(1, 'ABBA', 'ABBA', 1, 0, 0), (2, 'Beatles', 'BEATLES', 1, 0, 0)"));
        sql(QStringLiteral("insert into album (albumid, artistid, folderid, AlbumName, main, deleted, preview, sampler) values "
                           "(1, 1, 1, 'Arrival', 1, 0, 0, 0), (2, 2, 1, 'Abbey Road', 1, 0, 0, 0)"));
        // The three-argument form of arg() fills the places in one pass, so a percent sign within
        // a path is not taken for another place. The paths must be the ones on disk, since the
        // tests look files up by them.
        sql(QStringLiteral("insert into title (trackid, artistid, albumid, trackname, filename, tracknumber, genre, main, deleted, preview) "
                           "values (1, 1, 1, 'Dancing Queen', '%1', 1, 'Pop', 1, 0, 0), (2, 2, 2, 'Abracadabra', '%2', 1, 'Rock', 1, 0, 0), "
                           "(3, 2, 2, 'Come Together', '%3', 2, 'Rock', 1, 0, 0)")
                .arg(f1, f2, f3));
    }
    // Runs one statement in a process of its own. A fatal failure leaves just this function, so
    // SetUp carries on with its next statement, but gtest then skips the test body.
    static void sql(const QString& s)
    {
        const auto r = mmktest::Mmkcli({QStringLiteral("sql"), s});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << " " << s.toStdString();
    }
    // Returns the trimmed output of a statement as text, so numbers are compared as strings such
    // as "1". It uses EXPECT because the ASSERT macros need a function that returns void.
    static QString query(const QString& s)
    {
        const auto r = mmktest::Mmkcli({QStringLiteral("sql"), s});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return r.out.trimmed();
    }
    // Options such as "--input" go between "gui" and the steps. Everything in one call shares one
    // window, and a second call is a fresh start that knows just what was stored.
    static mmktest::RunResult gui(const QStringList& steps, const QStringList& options = {})
    {
        return mmktest::Mmkcli(QStringList{QStringLiteral("gui")} + options + steps, 120000);
    }
    QTemporaryDir tmp;
    QString t;
};

TEST_F(SearchPanelsGui, FileSystemViewReplacesTheTreeAndRenamesAFolderInPlace)
{
    // The four "dump fsview" steps give the views checked below: 0 after switching the view on, 1
    // with the folder's editor open, 2 after the rename and 3 after switching back. Adding or
    // moving a dump shifts these indexes.
    const auto r = gui({QStringLiteral("click acFileSystemView"), QStringLiteral("dump fsview"), QStringLiteral("dump actions"),
                        QStringLiteral("fsfolder ") + t + QStringLiteral("/m/Old"), QStringLiteral("panels editing"), QStringLiteral("dump fsview"),
                        QStringLiteral("fsrename New"), QStringLiteral("dump fsview"), QStringLiteral("panels refresh"),
                        QStringLiteral("click acFileSystemView"), QStringLiteral("dump fsview"), QStringLiteral("panels editing")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    const QStringList views = Lines(r.out, QStringLiteral("fsview|"));
    // Fatal, because at() below must not be called beyond the end of the list.
    ASSERT_EQ(views.size(), 4) << r.out.toStdString();
    // Mode 1: the view's tree is shown, the explorer's tree is not.
    EXPECT_TRUE(views.at(0).startsWith(QStringLiteral("fsview|1|"))) << views.at(0).toStdString();
    EXPECT_TRUE(views.at(0).endsWith(QStringLiteral("|0|1|0"))) << views.at(0).toStdString();
    EXPECT_TRUE(Lines(r.out, QStringLiteral("folder|")).contains(QStringLiteral("folder|") + t + QStringLiteral("/m/Old/cd2")));
    // The hint of the view was asked once.
    EXPECT_EQ(Lines(r.out, QStringLiteral("question|")).size(), 1) << r.out.toStdString();
    // Its commands: the sub-folder switch shows, checked by default; the duplicate file names hide.
    const QStringList actions = Lines(r.out, QStringLiteral("action|"));
    // Finds an action by field 2 of its line and returns all from field 5 on, for example "1|1|1".
    // An action that was not dumped gives an empty string, which fails the comparisons below.
    auto action = [&](const QString& name) {
        for (const QString& a : actions)
            if (a.section(QLatin1Char('|'), 2, 2) == name)
                return a.section(QLatin1Char('|'), 5);
        return QString();
    };
    EXPECT_EQ(action(QStringLiteral("acFileSystemView")), QStringLiteral("1|1|1"));
    // Field 0 of the returned part is cut off, so this check does not depend on it.
    EXPECT_EQ(action(QStringLiteral("acShowFilesystemChildren")).section(QLatin1Char('|'), 1), QStringLiteral("1|1"));
    EXPECT_EQ(action(QStringLiteral("acShowDupFilenames")).section(QLatin1Char('|'), 1, 1), QStringLiteral("0"));
    // Message 1801: the focused folder's editor opens; the rename moves it on disk and in the library.
    EXPECT_TRUE(Lines(r.out, QStringLiteral("panels|editing|")).value(0) == QStringLiteral("panels|editing|1"));
    // The flag after the path tells whether the editor is open: 1 here, and 0 with the new path
    // once the rename is done.
    EXPECT_TRUE(views.at(1).contains(QStringLiteral("|") + t + QStringLiteral("/m/Old|1|"))) << views.at(1).toStdString();
    EXPECT_TRUE(views.at(2).contains(QStringLiteral("|") + t + QStringLiteral("/m/New|0|"))) << views.at(2).toStdString();
    EXPECT_TRUE(QFileInfo::exists(t + QStringLiteral("/m/New/cd2/2.mp3")));
    EXPECT_FALSE(QFileInfo::exists(t + QStringLiteral("/m/Old")));
    // Track 2 lies one level below the renamed folder, so this shows that paths in sub-folders are
    // rewritten too, not just those directly in it.
    EXPECT_EQ(query(QStringLiteral("select filename from title where trackid = 2")), t + QStringLiteral("/m/New/cd2/2.mp3"));
    // A tree refresh reads the files again; back in the library view both answer no.
    EXPECT_EQ(Lines(r.out, QStringLiteral("panels|refresh|")).value(0), QStringLiteral("panels|refresh|1"));
    // Mode 0 comes with an empty folder, and the last two flags are the reverse of the first
    // dump's: the explorer's tree is back.
    EXPECT_TRUE(views.at(3).startsWith(QStringLiteral("fsview|0||0|0|1"))) << views.at(3).toStdString();
    EXPECT_EQ(Lines(r.out, QStringLiteral("panels|editing|")).value(1), QStringLiteral("panels|editing|0"));
}

TEST_F(SearchPanelsGui, TheFileSystemViewComesBackAtTheNextStart)
{
    // This run ends with the view switched on. The next one must start in it and switches it off
    // again, and the third must start in the library view.
    auto r = gui({QStringLiteral("click acFileSystemView")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    r = gui({QStringLiteral("wait 100"), QStringLiteral("dump fsview"), QStringLiteral("click acFileSystemView")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(Lines(r.out, QStringLiteral("fsview|")).value(0).startsWith(QStringLiteral("fsview|1|"))) << r.out.toStdString();
    // The first run has already asked the question, and the settings file is kept between the
    // runs, so it must not come again.
    EXPECT_TRUE(Lines(r.out, QStringLiteral("question|")).isEmpty()) << r.out.toStdString();
    r = gui({QStringLiteral("wait 100"), QStringLiteral("dump fsview")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(Lines(r.out, QStringLiteral("fsview|")).value(0).startsWith(QStringLiteral("fsview|0|"))) << r.out.toStdString();
}

TEST_F(SearchPanelsGui, PasteIntoTheFileSystemViewCopiesAndImportsTheFiles)
{
    const QString source = t + QStringLiteral("/m/Old/1.wav");
    // The clipboard is filled once and pasted twice: first into Other, then into Old, where the
    // source file itself lies.
    const auto r = gui({QStringLiteral("click acFileSystemView"), QStringLiteral("fsfolder ") + t + QStringLiteral("/m/Other"),
                        QStringLiteral("clipfiles ") + source, QStringLiteral("click acPaste"), QStringLiteral("dump fsview"),
                        // A paste of a file onto itself brings nothing new.
                        QStringLiteral("fsfolder ") + t + QStringLiteral("/m/Old"), QStringLiteral("click acPaste")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_TRUE(QFileInfo::exists(t + QStringLiteral("/m/Other/1.wav")));
    EXPECT_TRUE(QFileInfo::exists(source));
    EXPECT_TRUE(Lines(r.out, QStringLiteral("file|1.wav|")).size() >= 1) << r.out.toStdString();
    // One row for the copy proves the import; the next check finds still one row for the source,
    // so pasting it onto itself added no duplicate.
    EXPECT_EQ(query(QStringLiteral("select count(*) from title where filename = '") + t + QStringLiteral("/m/Other/1.wav'")), QStringLiteral("1"));
    EXPECT_EQ(query(QStringLiteral("select count(*) from title where filename = '") + source + QStringLiteral("'")), QStringLiteral("1"));
}

// The fields of the details panel by name ("field|NAME|TEXT|READONLY").
QString detail(const QString& out, const QString& name, int nth = 0)
{
    // The closing bar in the prefix keeps a name from matching a longer one that begins the same
    // way. With several dumps in the output, nth picks the dump, counted from 0; a missing one
    // gives an empty string.
    return Lines(out, QStringLiteral("field|") + name + QLatin1Char('|')).value(nth).section(QLatin1Char('|'), 2, 2);
}

TEST_F(SearchPanelsGui, TheFileSystemViewsFilesFillTheTitleListTheDetailsAndTheStatusBar)
{
    // List rows count from 0, so "select list 1" takes 2.mp3. The waits give the window time to
    // fill the details before they are dumped.
    const auto r = gui({QStringLiteral("click acFileSystemView"), QStringLiteral("fsfolder ") + t + QStringLiteral("/m/Old"),
                        QStringLiteral("dump fsview"), QStringLiteral("select list 1"), QStringLiteral("wait 500"), QStringLiteral("dump details"),
                        QStringLiteral("dump status"), QStringLiteral("gototrack 3"), QStringLiteral("wait 500"), QStringLiteral("dump fsview"),
                        QStringLiteral("dump details")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    // The explorer's title list shows the folder's files with its sub-folder's, by file name.
    const QStringList views = Lines(r.out, QStringLiteral("fsview|"));
    ASSERT_EQ(views.size(), 2) << r.out.toStdString();
    const QStringList files = Lines(r.out, QStringLiteral("file|"));
    // Two files from the first dump, Old with its sub-folder cd2, and one from the second, Other:
    // 2 + 1 = 3.
    ASSERT_EQ(files.size(), 3) << r.out.toStdString();
    EXPECT_TRUE(files.at(0).startsWith(QStringLiteral("file|1.wav|ABBA|Arrival|Dancing Queen|0|"))) << files.at(0).toStdString();
    EXPECT_TRUE(files.at(1).startsWith(QStringLiteral("file|2.mp3|Beatles|Abbey Road|Abracadabra|0|"))) << files.at(1).toStdString();
    // Selecting a file shows it in the details panel and its place in the status bar.
    EXPECT_EQ(detail(r.out, QStringLiteral("sTrackName")), QStringLiteral("Abracadabra"));
    EXPECT_EQ(detail(r.out, QStringLiteral("sArtist")), QStringLiteral("Beatles"));
    EXPECT_EQ(detail(r.out, QStringLiteral("sGenre")), QStringLiteral("Rock"));
    EXPECT_TRUE(Lines(r.out, QStringLiteral("panel|1|")).value(0).endsWith(QStringLiteral(" : Beatles - Abbey Road"))) << r.out.toStdString();
    // Going to a title in another folder opens that folder and selects the title.
    EXPECT_TRUE(views.at(1).startsWith(QStringLiteral("fsview|1|") + t + QStringLiteral("/m/Other|"))) << views.at(1).toStdString();
    EXPECT_EQ(files.at(2), QStringLiteral("file|3.mp3|Beatles|Abbey Road|Come Together|0|1|1"));
    // The second dump of the details, taken after "gototrack 3".
    EXPECT_EQ(detail(r.out, QStringLiteral("sTrackName"), 1), QStringLiteral("Come Together"));
}

TEST_F(SearchPanelsGui, APlayedFileCountsInTheFileSystemViewAndKeepsItsCount)
{
    setIni(QStringLiteral("Settings/AudioDeviceID1"), 0);
    // A play counts after a second of this title of four.
    setIni(QStringLiteral("Settings/CountAsPlayedMS"), 1000);
    // Replaces the one-second file from SetUp: the title must still be playing when the 1000 ms
    // for a counted play are reached.
    write(t + QStringLiteral("/m/Old/1.wav"), silentWav(44100, 2, 4));
    // Played as the user plays it: the focused file of the list.
    const auto r = gui({QStringLiteral("playhistory"), QStringLiteral("click acFileSystemView"), QStringLiteral("fsfolder ") + t + QStringLiteral("/m/Old"),
                        QStringLiteral("select list 0"), QStringLiteral("action acPlayFile"), QStringLiteral("wait 500"), QStringLiteral("dump fsview"), QStringLiteral("wait 1000"),
                        QStringLiteral("dump fsview"),
                        QStringLiteral("fsfolder ") + t + QStringLiteral("/m/Other"), QStringLiteral("fsfolder ") + t + QStringLiteral("/m/Old"),
                        QStringLiteral("dump fsview")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    const QStringList counted = Lines(r.out, QStringLiteral("file|1.wav|"));
    // One line from each of three dumps: about 500 ms into the play, about 1500 ms into it, and
    // after leaving the folder and coming back.
    ASSERT_EQ(counted.size(), 3) << r.out.toStdString();
    // Field 5 is the play count. At 500 ms the limit of 1000 ms is not reached, so it is still 0;
    // the next dump, another 1000 ms later, must show 1.
    EXPECT_EQ(counted.at(0).section(QLatin1Char('|'), 5, 5), QStringLiteral("0")) << counted.at(0).toStdString();
    EXPECT_EQ(counted.at(1).section(QLatin1Char('|'), 5, 5), QStringLiteral("1")) << counted.at(1).toStdString();
    // The view's own record counted it: the folder shown again keeps the count.
    EXPECT_EQ(counted.at(2).section(QLatin1Char('|'), 5, 5), QStringLiteral("1")) << counted.at(2).toStdString();
    EXPECT_EQ(Lines(r.out, QStringLiteral("file|2.mp3|")).value(0).section(QLatin1Char('|'), 5, 5), QStringLiteral("0"));
    // The count must also have reached the library's row, not just the list on screen.
    EXPECT_EQ(query(QStringLiteral("select playcount from title where trackid = 1")), QStringLiteral("1"));
}

TEST_F(SearchPanelsGui, FlexFilterPageFollowsTheFilterAndSavesIt)
{
    // The page is dumped four times: untouched, with Rock selected, after saving and after the
    // reset. The "--input" option supplies the name that the save action asks for.
    const auto r = gui({QStringLiteral("page tsFlexFilter"), QStringLiteral("dump flexpage"), QStringLiteral("flexfield 0 Genre"),
                        QStringLiteral("flexselect 0 Rock"), QStringLiteral("wait 600"), QStringLiteral("dump flexpage"),
                        QStringLiteral("click acFlexFilterSaveAs"), QStringLiteral("dump flexpage"), QStringLiteral("click acFlexFilterReset"),
                        QStringLiteral("wait 600"), QStringLiteral("dump flexpage"), QStringLiteral("dump flex")},
                       {QStringLiteral("--input"), QStringLiteral("Nur Rock")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    const QStringList pages = Lines(r.out, QStringLiteral("flexpage|"));
    ASSERT_EQ(pages.size(), 4) << r.out.toStdString();
    // Three columns at first; saving is off until the filter changes.
    EXPECT_EQ(pages.at(0).section(QLatin1Char('|'), 2), QStringLiteral("3|0|1"));
    EXPECT_EQ(Lines(r.out, QStringLiteral("tool|")).mid(0, 3),
              (QStringList{QStringLiteral("tool|acFlexFilterReset"), QStringLiteral("tool|acFlexFilterRefresh"), QStringLiteral("tool|acFlexFilterOpen")}));
    // A selected value marks the page and allows saving.
    EXPECT_EQ(pages.at(1), QStringLiteral("flexpage|FlexFilter (*)|3|1|1"));
    EXPECT_EQ(Lines(r.out, QStringLiteral("input|")).value(0).section(QLatin1Char('|'), 1, 1), QStringLiteral("Filter speichern"));
    // Saving turns the save action off again, since the filter no longer differs from what is
    // stored.
    EXPECT_EQ(pages.at(2).section(QLatin1Char('|'), 3, 3), QStringLiteral("0"));
    // After the reset the caption has lost its "(*)" mark.
    EXPECT_EQ(pages.at(3).section(QLatin1Char('|'), 1, 1), QStringLiteral("FlexFilter"));
    // Saved under its name: it loads back with its selection.
    const auto saved = gui({QStringLiteral("open TSelectFlexFilterForm"), QStringLiteral("dump entries")});
    ASSERT_EQ(saved.exitCode, 0) << saved.err.toStdString();
    EXPECT_EQ(Lines(saved.out, QStringLiteral("entry|")).size(), 1) << saved.out.toStdString();
    const auto loaded = gui({QStringLiteral("flexload Nur Rock"), QStringLiteral("dump flex")});
    ASSERT_EQ(loaded.exitCode, 0) << loaded.err.toStdString();
    EXPECT_TRUE(Lines(loaded.out, QStringLiteral("column|0|")).value(0).contains(QStringLiteral("|Rock|"))) << loaded.out.toStdString();
}

TEST_F(SearchPanelsGui, PopupPlaysAndAddsToANewLibraryAndExplainsWhatIsMissing)
{
    setIni(QStringLiteral("Settings/AudioDeviceID1"), 0);
    // The pop-up is dumped twice, before and after the library is made, and "Party" answers the
    // question for its name.
    const auto r = gui({QStringLiteral("lookupwait"), QStringLiteral("focus SearchBox"), QStringLiteral("type abba SearchBox"),
                        QStringLiteral("lookupwait"), QStringLiteral("dump popupmenu"), QStringLiteral("popupmenu mnPlay"), QStringLiteral("dump searchplayer"),
                        QStringLiteral("popupmenu mnNewLibrary"), QStringLiteral("dump popupmenu")},
                       {QStringLiteral("--input"), QStringLiteral("Party")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    const QStringList entries = Lines(r.out, QStringLiteral("entry|"));
    // Returns the first line with this name, so the checks below see the first dump, before the
    // new library exists.
    auto entry = [&](const QString& name) {
        for (const QString& e : entries)
            if (e.section(QLatin1Char('|'), 1, 1) == name)
                return e;
        return QString();
    };
    // Flag 1 followed by an empty last field: the entry is enabled and has no reason to give. The
    // disabled playlist entry below carries 0 and its explanation.
    EXPECT_TRUE(entry(QStringLiteral("mnPlay")).endsWith(QStringLiteral("|1|"))) << entry(QStringLiteral("mnPlay")).toStdString();
    EXPECT_TRUE(entry(QStringLiteral("mnPlaylist")).contains(QStringLiteral("|0|In diesem Fenster ist keine Playliste geöffnet.")));
    EXPECT_TRUE(entry(QStringLiteral("mnAddCDTop")).contains(QStringLiteral("|0|")));
    EXPECT_EQ(Lines(r.out, QStringLiteral("searchplayer|")).value(0), QStringLiteral("searchplayer|") + t + QStringLiteral("/m/Old/1.wav"));
    // The new library holds ABBA's title and is offered in the menu.
    const QString tag = query(QStringLiteral("select tagid from tags where tagname = ' Party'"));
    // Fatal, because an empty id would leave the next statement without a value after "tagid =".
    // The name is looked up with the leading space it is stored with, while the menu shows it
    // without.
    ASSERT_FALSE(tag.isEmpty());
    // group_concat joins all track ids of the library, so a second title would give something like
    // "1,2" and fail.
    EXPECT_EQ(query(QStringLiteral("select group_concat(trackid) from tagrel where tagid = ") + tag), QStringLiteral("1"));
    // Looks through both dumps; the single match has to come from the second, as the library did
    // not exist at the first.
    EXPECT_EQ(Lines(r.out, QStringLiteral("entry|")).filter(QStringLiteral("|Party|1|")).size(), 1) << r.out.toStdString();
}

TEST_F(SearchPanelsGui, SearchBoxWidthIsRestoredAndStored)
{
    // Stored at 96 dpi, junk bounded.
    for (const auto& [stored, shown] : {std::pair{400, 400}, std::pair{10, 250}, std::pair{999999, 2000}}) {
        // Written before every start, because the width is read from the stored settings: 400 is
        // kept, 10 is raised to 250 and 999999 is cut to 2000.
        setIni(QStringLiteral("Settings/WidthSearchBox"), stored);
        const auto r = gui({QStringLiteral("dump searchwidth")});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(Lines(r.out, QStringLiteral("searchwidth|")).value(0).section(QLatin1Char('|'), 1, 1), QString::number(shown)) << stored;
    }
    setIni(QStringLiteral("Settings/WidthSearchBox"), 320);
    const auto r = gui({QStringLiteral("lookupwait"), QStringLiteral("focus SearchBox"), QStringLiteral("type ab SearchBox"), QStringLiteral("lookupwait"),
                        QStringLiteral("dump searchwidth")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString line = Lines(r.out, QStringLiteral("searchwidth|")).value(0);
    // A lower bound instead of an exact value, so a width above the stored 320 passes as well. A
    // missing line gives 0 and fails.
    EXPECT_GE(line.section(QLatin1Char('|'), 2, 2).toInt(), 320) << line.toStdString();
}

} // namespace
