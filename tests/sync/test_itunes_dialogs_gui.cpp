// The iTunes export and quick-sync dialogs through "mmkcli gui" over the
// simulated iTunes, each test with a data folder and settings of its own.
#include "SyncTestUtil.h"

#include "common/TestEnv.h"
#include "common/TextLines.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

using synctest::TTrack;
using textlines::Lines;

// Drives the export and quick-sync dialogs with scripted steps given to "mmkcli gui" and reads the
// result from the printed control, status and summary lines. SetUp points the XDG folders at a
// fresh directory, which the child processes inherit, so a test starts with empty settings and
// TearDown puts the old folders back. Library() stores three tracks in the simulated iTunes and
// imports them, and tests then change one side to create a difference. Each Gui call is a new
// process, so only saved settings, the database and the simulated library carry over between
// calls.
struct ExportGui : ::testing::Test {
    void SetUp() override
    {
        if (!mmktest::HaveProgram(QStringLiteral("sox")) || !mmktest::HaveProgram(QStringLiteral("lame")))
            GTEST_SKIP() << "sox or lame missing";
        dir = mmktest::FreshDir(QStringLiteral("exportgui"));
        // The old values must be taken before the variables are overwritten, or TearDown would
        // have nothing to put back.
        oldData = qgetenv("XDG_DATA_HOME");
        oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_DATA_HOME", (dir + QStringLiteral("/data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (dir + QStringLiteral("/config")).toUtf8());
        // Set only once both variables have been replaced. When SetUp skips, TearDown still runs,
        // and without this flag it would overwrite the real folders with empty values.
        restore = true;
        // The tests compare German captions and messages, so the language is fixed and does not
        // depend on the machine's locale.
        Cli({QStringLiteral("settings-store"), QStringLiteral("set"), QStringLiteral("Settings"), QStringLiteral("Language"), QStringLiteral("de")});
    }
    void TearDown() override
    {
        if (!restore)
            return;
        // A variable that was unset before comes back as an empty one, which the XDG base
        // directory specification treats the same way.
        qputenv("XDG_DATA_HOME", oldData);
        qputenv("XDG_CONFIG_HOME", oldConfig);
    }
    static mmktest::RunResult Cli(const QStringList& args)
    {
        const auto r = mmktest::Mmkcli(args, 180000);
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. A failed command marks the test as failed, but the test goes on with
        // the result.
        EXPECT_EQ(r.exitCode, 0) << args.join(' ').toStdString() << ": " << r.err.toStdString() << r.out.toStdString();
        return r;
    }
    static mmktest::RunResult Gui(const QStringList& args) { return Cli(QStringList{QStringLiteral("gui")} + args); }
    // Three tracks in the simulated iTunes, imported into the library.
    void Library()
    {
        const QString music = dir + QStringLiteral("/music");
        QDir().mkpath(music);
        for (int i = 0; i < 3; ++i)
            tracks << synctest::ToneTrack(i, music);
        sim = dir + QStringLiteral("/sim/iTunes Library.xml");
        QDir().mkpath(QFileInfo(sim).path());
        // Written before the setting names it and before the import reads it. Importing from this
        // very file gives the titles the persistent IDs of the simulated tracks, so both sides
        // start out matching.
        synctest::WriteFile(sim, synctest::LibraryXml(tracks));
        Cli({QStringLiteral("settings-store"), QStringLiteral("set"), QStringLiteral("Settings"), QStringLiteral("ITunesSimulatedLibrary"), sim});
        Cli({QStringLiteral("itunes"), QStringLiteral("import-xml"), sim});
    }
    // Returns what follows the name: 1 or 0 for enabled, then the value, as in "1|Auto". The first
    // match wins, so with several dumps in one script this is the state of the earliest. "?" fits
    // none of the expected states, so a control that was not printed fails the comparison.
    static QString Control(const QString& out, const QString& name)
    {
        for (const QString& l : Lines(out))
            if (l.startsWith(QStringLiteral("control|") + name + QLatin1Char('|')))
                return l.section(QLatin1Char('|'), 2);
        return QStringLiteral("?");
    }
    QString dir, sim;
    QList<TTrack> tracks;
    QByteArray oldData, oldConfig;
    bool restore = false;
};

TEST_F(ExportGui, EmptySettingsGiveTheDefaultsAndMissingTracksStayInITunes)
{
    // Nothing but the language has been stored at this point, so the dump shows the built-in
    // defaults.
    const auto r = Gui({QStringLiteral("open TITunesExportForm"), QStringLiteral("dump itunes-dialog")});
    struct Case {
        const char* control;
        const char* state;
    };
    // Read as enabled flag, then value. The disc token and the category are disabled because the
    // check boxes they belong to are off, and the library box is disabled while the whole
    // collection is its only entry.
    const Case cases[] = {{"cArtist", "1|0"},          {"cRating", "1|0"},         {"cCompilation", "1|0"},  {"cUseDiscNumber", "1|0"},
                          {"sDiscIDToken", "0|disc"},  {"cAppendFiles", "1|1"},    {"cUpdateFilenames", "1|1"}, {"cIgnoreDeleted", "1|1"},
                          {"cDeleteFiles", "1|0"},     {"cFlagDeleted", "1|0"},    {"cFlagDeletedCategory", "0|Melomark"},
                          {"cUpdatePlaylists", "1|1"}, {"cCleanPlaylists", "1|1"}, {"cCompare", "1|0"},      {"cbLibrary", "0|Gesamte Sammlung"},
                          {"btnOK", "1|&Starten"},     {"btnCancel", "1|S&chließen"}};
    for (const Case& c : cases)
        EXPECT_EQ(Control(r.out, QLatin1String(c.control)), QString::fromUtf8(c.state)) << c.control << "\n" << r.out.toStdString();
    // The normal mode's caption carries a warning about speed; the XML mode in the next test shows
    // a plain caption.
    EXPECT_TRUE(Control(r.out, QStringLiteral("gbTags")).contains(QStringLiteral("(abartig langsam bei großen Sammlungen)")));
}

TEST_F(ExportGui, XmlModeSettingsModeAndAVanishedLibrary)
{
    // A library of the user's, and the stored id of one that no longer exists.
    Cli({QStringLiteral("sql"), QStringLiteral("insert into tags (TagID, TagName, TagKey, preview, deleted) values (300, 'Auto', 'AUTO', 0, 0); "
                                               "insert into grouprel (groupid, tagid) values (1, 300)")});
    // No library has the id 999, so the dialog has to cope with a stored choice that it cannot
    // select.
    Cli({QStringLiteral("settings-store"), QStringLiteral("set"), QStringLiteral("Settings"), QStringLiteral("iTunesExpLib"), QStringLiteral("999")});
    // The XML file does not exist, and the dialog opens all the same: the path is not needed
    // before a run starts.
    auto r = Gui({QStringLiteral("open TITunesExportForm xml /nowhere.xml"), QStringLiteral("dump itunes-dialog")});
    // With the added library there are two entries, so the box is enabled, but the unknown id
    // falls back to the whole collection.
    EXPECT_EQ(Control(r.out, QStringLiteral("cbLibrary")), QStringLiteral("1|Gesamte Sammlung")) << r.out.toStdString();
    EXPECT_TRUE(Lines(r.out).contains(QStringLiteral("library|300|Auto"))) << r.out.toStdString();
    // Adding and deleting tracks and handling playlists are not offered for an XML file, so these
    // controls are disabled, whatever their value is.
    for (const char* off : {"cDeleteFiles", "cAppendFiles", "cUpdatePlaylists", "cCleanPlaylists"})
        EXPECT_TRUE(Control(r.out, QLatin1String(off)).startsWith(QLatin1String("0|"))) << off;
    EXPECT_EQ(Control(r.out, QStringLiteral("gbTags")), QStringLiteral("1| Tags aktualisieren "));

    // Settings mode: OK saves and closes; the run's controls are hidden.
    r = Gui({QStringLiteral("open TITunesExportForm settings"), QStringLiteral("dump itunes-dialog"),
             QStringLiteral("set cbLibrary=Auto"), QStringLiteral("set cRating=1"), QStringLiteral("press btnOK")});
    // The dump comes before the set steps, so this is the dialog as it opened, with "Ok" in place
    // of the start button's caption.
    EXPECT_EQ(Control(r.out, QStringLiteral("btnOK")), QStringLiteral("1|Ok")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("closed|result=1"))) << r.out.toStdString();
    // A new process in normal mode. It can know the library and the rating choice only from what
    // the settings mode saved.
    r = Gui({QStringLiteral("open TITunesExportForm"), QStringLiteral("dump itunes-dialog")});
    EXPECT_EQ(Control(r.out, QStringLiteral("cbLibrary")), QStringLiteral("1|Auto")) << r.out.toStdString();
    EXPECT_EQ(Control(r.out, QStringLiteral("cRating")), QStringLiteral("1|1")) << r.out.toStdString();
}

TEST_F(ExportGui, ARunAppendsTheLibrarysTitlesAndDeletionAsksWithTheCount)
{
    Library();
    // The empty persistent ID fits a file that iTunes has never seen. It is imported into the
    // library alone, so the export has to append it.
    const TTrack extra = synctest::OtherTrack(200, QString(), QStringLiteral("Delta"), QStringLiteral("Other"), QStringLiteral("Extra"),
                                              dir + QStringLiteral("/music"));
    Cli({QStringLiteral("import"), extra.Path});
    // Appending is on by default, so no option needs setting. The run goes on after the button
    // press; the wait step has to come before the dump, or the summary could still be missing.
    auto r = Gui({QStringLiteral("open TITunesExportForm"), QStringLiteral("press btnOK"), QStringLiteral("itunes-wait"), QStringLiteral("dump itunes-dialog")});
    EXPECT_TRUE(r.out.contains(QStringLiteral("1 Datei(en) hinzugefügt"))) << r.out.toStdString();
    r = Cli({QStringLiteral("itunes"), QStringLiteral("tracks")});
    EXPECT_TRUE(r.out.contains(extra.Path)) << r.out.toStdString();
    // Four tracks at this point: the three from Library() and the appended one.
    const int before = int(Lines(r.out).size());

    // A missing file: deletion asks with the count first; No keeps the track.
    QFile::remove(tracks[1].Path);
    r = Gui({QStringLiteral("--answer"), QStringLiteral("No"), QStringLiteral("open TITunesExportForm"), QStringLiteral("set cDeleteFiles=1"),
             QStringLiteral("press btnOK"), QStringLiteral("itunes-wait"), QStringLiteral("dump itunes-dialog")});
    // The question gives the number of affected tracks before anything is removed, and after the
    // answer No the count is unchanged.
    EXPECT_TRUE(r.out.contains(QStringLiteral("1 Titel in iTunes verweist auf eine nicht mehr vorhandene Datei."))) << r.out.toStdString();
    EXPECT_EQ(Lines(Cli({QStringLiteral("itunes"), QStringLiteral("tracks")}).out).size(), before);
    // The deletion box is not set again here. The choice from the refused run was saved, so the
    // same dialog, now answered with Yes, goes on to delete.
    r = Gui({QStringLiteral("--answer"), QStringLiteral("Yes"), QStringLiteral("open TITunesExportForm"), QStringLiteral("press btnOK"),
             QStringLiteral("itunes-wait"), QStringLiteral("dump itunes-dialog")});
    EXPECT_TRUE(r.out.contains(QStringLiteral("1 Datei(en) gelöscht"))) << r.out.toStdString();
    r = Cli({QStringLiteral("itunes"), QStringLiteral("tracks")});
    // Four tracks become three, and the path check shows that the one with the missing file went.
    EXPECT_EQ(Lines(r.out).size(), before - 1);
    EXPECT_FALSE(r.out.contains(tracks[1].Path)) << r.out.toStdString();
}

TEST_F(ExportGui, AnEmptyCategoryOrAnUnusableLibraryChangesNothing)
{
    Library();
    // Gives the run a track that it would have to mark, so an unchanged result comes from the
    // refused category and not from a lack of work.
    QFile::remove(tracks[1].Path);
    auto r = Gui({QStringLiteral("open TITunesExportForm"), QStringLiteral("set cFlagDeleted=1"), QStringLiteral("set cFlagDeletedCategory="),
                  QStringLiteral("press btnOK"), QStringLiteral("itunes-wait"), QStringLiteral("dump itunes-dialog")});
    EXPECT_TRUE(r.out.contains(QStringLiteral("Ungültiger Wert"))) << r.out.toStdString();
    // Summary and status are printed with nothing behind the "|", which shows that the run never
    // began.
    EXPECT_TRUE(Lines(r.out).contains(QStringLiteral("summary|"))) << r.out.toStdString();
    EXPECT_TRUE(Lines(r.out).contains(QStringLiteral("status|"))) << r.out.toStdString();

    // iTunes cannot start on a read-only library: a clear message, nothing changed.
    QFile::setPermissions(sim, QFileDevice::ReadOwner);
    // Taken after the permission change, as the bytes that the failed run must leave alone.
    const QByteArray before = synctest::ReadFile(sim);
    r = Gui({QStringLiteral("open TITunesExportForm"), QStringLiteral("set cDeleteFiles=1"), QStringLiteral("press btnOK"),
             QStringLiteral("itunes-wait"), QStringLiteral("dump itunes-dialog")});
    EXPECT_TRUE(r.out.contains(QStringLiteral("is read-only"))) << r.out.toStdString();
    EXPECT_TRUE(Lines(r.out).contains(QStringLiteral("summary|"))) << r.out.toStdString();
    EXPECT_EQ(synctest::ReadFile(sim), before);
    // Gives the write permission back, since the simulated library is an ordinary file in the test
    // folder that may need replacing later.
    QFile::setPermissions(sim, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

using QuickSyncGui = ExportGui;

TEST_F(QuickSyncGui, ImportsWhatTheLibraryLacksAndRemovesWhatIsGone)
{
    Library();
    // Created on disk and then listed in the simulated library only, so this is the one new file.
    // The third track is known to both sides, but its file is removed, so it is the one that is
    // gone.
    const TTrack extra = synctest::OtherTrack(200, QStringLiteral("00000000000000EE"), QStringLiteral("Delta"), QStringLiteral("Other"),
                                              QStringLiteral("Extra"), dir + QStringLiteral("/music"));
    QList<TTrack> all = tracks;
    all << extra;
    synctest::WriteFile(sim, synctest::LibraryXml(all));
    QFile::remove(tracks[2].Path);
    // Two dumps in one script: the first after the search, the second after the run. The label
    // checks below see the first, so they show what was found before anything was changed.
    auto r = Gui({QStringLiteral("open TITunesQuickSyncForm"), QStringLiteral("itunes-wait"), QStringLiteral("dump itunes-dialog"),
                  QStringLiteral("set cRemoveDeleted=1"), QStringLiteral("press btnOK"), QStringLiteral("itunes-wait"), QStringLiteral("dump itunes-dialog"),
                  QStringLiteral("press btnCancel")});
    EXPECT_EQ(Control(r.out, QStringLiteral("LabelNew")), QStringLiteral("1|Anzahl neue Dateien: 1")) << r.out.toStdString();
    EXPECT_EQ(Control(r.out, QStringLiteral("LabelDeleted")), QStringLiteral("1|Anzahl nicht existierender Dateien:  1")) << r.out.toStdString();
    EXPECT_TRUE(Lines(r.out).contains(QStringLiteral("new|") + extra.Path)) << r.out.toStdString();
    // Closing with Cancel gives result 0 although the run has already done its work; the changed
    // flag is what tells the caller about it.
    EXPECT_TRUE(r.out.contains(QStringLiteral("closed|result=0|duplicates=0|changed=1"))) << r.out.toStdString();
    // The imported title is a preview row that is not deleted, found by the path of its source
    // file.
    EXPECT_EQ(Cli({QStringLiteral("sql"), QStringLiteral("select count(*) from title where preview = 1 and deleted = 0 and sourcefilename = '%1'")
                                              .arg(extra.Path)}).out.trimmed(),
              QStringLiteral("1"));
    r = Cli({QStringLiteral("itunes"), QStringLiteral("tracks")});
    // Three tracks plus the extra one, less the one whose file is gone, makes three again, so the
    // path check is needed to tell the swap from no change.
    EXPECT_EQ(Lines(r.out).size(), 3) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains(tracks[2].Path)) << r.out.toStdString();
}

// The status after the import says how many of the new files were
// imported, not how many were offered, and names the one that was not.
TEST_F(QuickSyncGui, TheImportSaysWhatItImportedAndNamesWhatItDidNot)
{
    Library();
    const TTrack extra = synctest::OtherTrack(200, QStringLiteral("00000000000000EE"), QStringLiteral("Delta"), QStringLiteral("Other"),
                                              QStringLiteral("Extra"), dir + QStringLiteral("/music"));
    TTrack broken = synctest::OtherTrack(201, QStringLiteral("00000000000000EF"), QStringLiteral("Delta"), QStringLiteral("Other"),
                                         QStringLiteral("Broken"), dir + QStringLiteral("/music"));
    // Overwrites a valid file of the right type with bytes that are not audio. The search still
    // offers it as new, and it fails only when the import tries to read it.
    synctest::WriteFile(broken.Path, QByteArray(4096, 'x'));
    QList<TTrack> all = tracks;
    all << extra << broken;
    synctest::WriteFile(sim, synctest::LibraryXml(all));
    const auto r = Gui({QStringLiteral("open TITunesQuickSyncForm"), QStringLiteral("itunes-wait"), QStringLiteral("press btnOK"),
                        QStringLiteral("itunes-wait"), QStringLiteral("dump itunes-dialog"), QStringLiteral("press btnCancel")});
    // No break in the loop below: the last status line counts, so an earlier one cannot stand in
    // for the final text.
    QString status;
    for (const QString& l : Lines(r.out))
        if (l.startsWith(QLatin1String("status|")))
            status = l.mid(7);
    // Two files were offered and one was imported. The check ends at the colon, which leaves the
    // wording of the reason open.
    EXPECT_TRUE(status.startsWith(QStringLiteral("1 Datei(en) importiert. Nicht importiert (1): Broken.mp3: "))) << r.out.toStdString();
}

TEST_F(QuickSyncGui, TheMarkKeepsTheTrackWithTheCategoryAndAnEmptyCategoryRunsNothing)
{
    Library();
    QFile::remove(tracks[2].Path);
    // Everything happens in one dialog session. The first OK is refused because of the empty
    // category, then the same open dialog gets the category "Weg" and runs, so the refusal must
    // leave it usable.
    auto r = Gui({QStringLiteral("open TITunesQuickSyncForm"), QStringLiteral("itunes-wait"), QStringLiteral("dump itunes-dialog"),
                  QStringLiteral("set cFlag=1"), QStringLiteral("set cCategoryName="), QStringLiteral("press btnOK"), QStringLiteral("itunes-wait"),
                  QStringLiteral("dump itunes-dialog"), QStringLiteral("set cCategoryName=Weg"), QStringLiteral("press btnOK"),
                  QStringLiteral("itunes-wait"), QStringLiteral("press btnCancel")});
    // Only missing files: nothing to import, OK waits for a choice.
    EXPECT_TRUE(r.out.contains(QStringLiteral("control|cImportNew|0|0\n"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("control|btnOK|0|"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Ungültiger Wert"))) << r.out.toStdString();
    r = Cli({QStringLiteral("itunes"), QStringLiteral("tracks")});
    // Marking does not remove the track: all three are still listed, including the one whose file
    // is gone.
    EXPECT_EQ(Lines(r.out).size(), 3) << r.out.toStdString();
    // Starts as false, so the test also fails if the track is not listed at all. The category is
    // the last field of a track line.
    bool marked = false;
    for (const QString& l : Lines(r.out))
        if (l.contains(tracks[2].Path))
            marked = l.endsWith(QStringLiteral("|Weg"));
    EXPECT_TRUE(marked) << r.out.toStdString();
}

TEST_F(QuickSyncGui, NothingToDoSaysSoAndCloses)
{
    Library();
    // Both sides match and all the files exist. The script presses no button, so the closing line
    // in the output shows that the dialog ended by itself after the search.
    const auto r = Gui({QStringLiteral("open TITunesQuickSyncForm"), QStringLiteral("itunes-wait")});
    EXPECT_TRUE(r.out.contains(QStringLiteral("Keine Titel gefunden"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("closed|result=0|duplicates=0|changed=0"))) << r.out.toStdString();
}

} // namespace

namespace {

// The main window's ratings import: the ratings of the XML file reach the
// library's titles, nothing is added, and the summary asks about the log.
TEST_F(ExportGui, TheRatingsImportChangesOnlyRatings)
{
    Library();
    // A copy, so the original list keeps the old name and can serve as the expected value later.
    QList<TTrack> rated = tracks;
    // Three differences with three outcomes: this rating must be taken over, the new name must be
    // ignored, and the extra track must not be added.
    rated[0].Rating = 80;
    rated[1].Name = QStringLiteral("Renamed in iTunes");
    TTrack extra = synctest::OtherTrack(300, QStringLiteral("00000000000000FE"), QStringLiteral("Echo"), QStringLiteral("Other"),
                                        QStringLiteral("Only in iTunes"), dir + QStringLiteral("/music"));
    rated << extra;
    const QString xml = dir + QStringLiteral("/rated.xml");
    synctest::WriteFile(xml, synctest::LibraryXml(rated));
    // Counted before the import, to compare with the same query at the end.
    const QString before = Cli({QStringLiteral("sql"), QStringLiteral("select count(*) from title where deleted = 0")}).out.trimmed();
    // The script cannot use a file chooser, so the XML path is passed with --file, and the
    // question about the log is answered with No.
    const auto r = Cli({QStringLiteral("gui"), QStringLiteral("--file"), xml, QStringLiteral("--answer"), QStringLiteral("No"),
                        QStringLiteral("enable"), QStringLiteral("action acImportITunesRatings")});
    EXPECT_TRUE(r.out.contains(QStringLiteral("Import beendet."))) << r.out.toStdString();
    // This is the extra track. Its audio file does exist; what was not found is a matching title
    // in the library.
    EXPECT_TRUE(r.out.contains(QStringLiteral("1 Datei(en) nicht gefunden."))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Möchten Sie die Protokolldatei anzeigen?"))) << r.out.toStdString();
    EXPECT_EQ(Cli({QStringLiteral("sql"), QStringLiteral("select rating from title where itunesid = '") + tracks[0].PersistentID + QLatin1Char('\'')})
                  .out.trimmed(),
              QStringLiteral("80"));
    // Still the name from the first import, although the XML file now has another one for the same
    // persistent ID.
    EXPECT_EQ(Cli({QStringLiteral("sql"), QStringLiteral("select trackname from title where itunesid = '") + tracks[1].PersistentID + QLatin1Char('\'')})
                  .out.trimmed(),
              tracks[1].Name);
    EXPECT_EQ(Cli({QStringLiteral("sql"), QStringLiteral("select count(*) from title where deleted = 0")}).out.trimmed(), before);
}

} // namespace

namespace {

// The commit wizard's iTunes export: after the commit the export dialog runs
// by itself and brings the committed title into iTunes.
TEST_F(ExportGui, TheCommitWizardExportsToITunesAfterTheCommit)
{
    const QString music = dir + QStringLiteral("/music");
    QDir().mkpath(music);
    const TTrack song = synctest::ToneTrack(0, music);
    sim = dir + QStringLiteral("/sim/iTunes Library.xml");
    QDir().mkpath(QFileInfo(sim).path());
    // iTunes starts with no tracks at all, and Library() is not used, so the one file reported as
    // added can only be the committed song.
    synctest::WriteFile(sim, synctest::LibraryXml({}));
    Cli({QStringLiteral("settings-store"), QStringLiteral("set"), QStringLiteral("Settings"), QStringLiteral("ITunesSimulatedLibrary"), sim});
    Cli({QStringLiteral("import"), song.Path});
    const QString target = dir + QStringLiteral("/target");
    // The export dialog opens after the wizard has run, so waiting and dumping come after that
    // step and refer to this dialog. Its own start button is never pressed in the script; Cancel
    // only closes it at the end.
    const auto r = Gui({QStringLiteral("--answer"), QStringLiteral("Yes"), QStringLiteral("--answer"), QStringLiteral("No"),
                        QStringLiteral("enable"), QStringLiteral("action acCommit"), QStringLiteral("set sTargetDirA=") + target,
                        QStringLiteral("set cExportITunes=1"), QStringLiteral("wizard-run"), QStringLiteral("itunes-wait"),
                        QStringLiteral("dump itunes-dialog"), QStringLiteral("press btnCancel")});
    EXPECT_TRUE(r.out.contains(QStringLiteral("1 Datei(en) hinzugefügt"))) << r.out.toStdString();
    // The run starts by itself and never only compares.
    EXPECT_TRUE(r.out.contains(QStringLiteral("control|cCompare|1|0"))) << r.out.toStdString();
    const QString committed = Cli({QStringLiteral("sql"), QStringLiteral("select filename from title where deleted = 0")}).out.trimmed();
    // This has to stop the test. The path must lie in the target folder, and an empty query result
    // would make the next check pass, because every string contains the empty string.
    ASSERT_TRUE(committed.startsWith(target)) << committed.toStdString();
    // iTunes must hold the path after the commit and not the place that the song was imported
    // from, so the export has to run once the file names are final.
    EXPECT_TRUE(Cli({QStringLiteral("itunes"), QStringLiteral("tracks")}).out.contains(committed));
    // The choice is kept for the next commit.
    EXPECT_EQ(Cli({QStringLiteral("sql"), QStringLiteral("select * from registry where upper(regname) = 'AUDOEXPOTITUNES'")})
                  .out.section(QLatin1Char('|'), 1, 2),
              QStringLiteral("AUDOEXPOTITUNES|1"));
}

} // namespace
