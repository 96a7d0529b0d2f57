// The library sync wizard through "mmkcli gui": its pages, the options it
// keeps per library and restores, the checks before a run, and whole runs
// onto a folder target (a real one and a test run).
#include "LibrarySyncFixture.h"

namespace {

struct SyncWizardTest : librarysync::SyncTest {
    void SetUp() override
    {
        SyncTest::SetUp();
        if (IsSkipped())
            return;
        Ok({QStringLiteral("settings-store"), QStringLiteral("set"), QStringLiteral("Settings"), QStringLiteral("Language"),
            QStringLiteral("DE")});
        tagId = librarysync::Sql(QStringLiteral("select tagid from tags where tagname = 'Car'"));
        // "Car" becomes a library: the wizard offers libraries only.
        Ok({QStringLiteral("call"), QStringLiteral("TTagSupport.AddTagToGroup"), tagId, QStringLiteral("1")});
        librarysync::Sql(QStringLiteral("delete from settings where preset = ") + tagId);
        // Libraries without a preset take the shared transcoding choice: off.
        Ok({QStringLiteral("settings-store"), QStringLiteral("set"), QStringLiteral("Settings\\Transcode"),
            QStringLiteral("TranscodeOnExport"), QStringLiteral("0")});
    }
    // Runs the wizard's steps; answers are queued for its questions.
    QString Gui(const QStringList& steps, const QStringList& answers = {}, int expectedExit = 0)
    {
        QStringList args{QStringLiteral("gui")};
        for (const QString& a : answers)
            args << QStringLiteral("--answer") << a;
        const auto r = librarysync::Cli(args + steps);
        EXPECT_EQ(r.exitCode, expectedExit) << r.err.toStdString() << r.out.toStdString();
        return r.out;
    }
    static QString Row(const QString& out, const QString& name)
    {
        for (const QString& l : librarysync::Lines(out))
            if (l.section(QLatin1Char('|'), 0, 0) == name)
                return l.section(QLatin1Char('|'), 1);
        return QStringLiteral("<none>");
    }
    QString tagId;
};

TEST_F(SyncWizardTest, PagesLibraryListAndARunOntoAFolder)
{
    if (IsSkipped())
        return;
    QString out = Gui({QStringLiteral("open TWizarSyncLibraryForm Car"), QStringLiteral("dump sync"),
                       QStringLiteral("set \"sTargetDir=") + target + QLatin1Char('"'), QStringLiteral("press WizNext"),
                       QStringLiteral("dump sync"), QStringLiteral("press WizNext"), QStringLiteral("press WizNext"),
                       QStringLiteral("dump sync"), QStringLiteral("press WizFinish")},
                      {QStringLiteral("No")});
    EXPECT_TRUE(out.contains(QStringLiteral("page|1|Einstellungen"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("page|2|Weitere Einstellungen")));
    // Page 4 is the last one Next reaches.
    EXPECT_TRUE(out.contains(QStringLiteral("page|4|Energie-Optionen")));
    EXPECT_TRUE(out.contains(QStringLiteral("buttons|back||finish|Fertigstellen"))) << out.toStdString();
    // The main collection is no library to carry; "Car" lists its titles.
    EXPECT_TRUE(out.contains(QStringLiteral("library|%1|Car (3 Titel - ").arg(tagId))) << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("library|1|")));
    EXPECT_EQ(Row(out, QStringLiteral("copied")), QStringLiteral("3")) << out.toStdString();
    EXPECT_EQ(Row(out, QStringLiteral("completed")), QStringLiteral("True"));
    EXPECT_EQ(librarysync::FilesBelow(target).size(), 3);
    // The outcome question offers the log.
    EXPECT_TRUE(out.contains(QStringLiteral("Bibliothek wurde erfolgreich synchronisiert."))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Möchten Sie das Protokoll anzeigen?")));
    EXPECT_FALSE(out.contains(QStringLiteral("showlog|")));
    // The task-bar progress followed the run and is off afterwards.
    EXPECT_EQ(Row(out, QStringLiteral("taskbar")).section(QLatin1Char('|'), 0, 0), QStringLiteral("False")) << out.toStdString();
    EXPECT_GT(Row(out, QStringLiteral("taskbar")).section(QLatin1Char('|'), 1, 1).toInt(), 0);
    // The first Finish created the library's row and remembered the library.
    EXPECT_EQ(librarysync::Sql(QStringLiteral("select TargetDir || '|' || Caption from settings where preset = ") + tagId), target + QStringLiteral("|Car"));
    EXPECT_EQ(librarysync::Cli({QStringLiteral("settings-store"), QStringLiteral("get"), QStringLiteral("Settings"), QStringLiteral("LastSyncLib")})
                  .out.trimmed(),
              tagId);

    // Again, opened without a library: the last one is chosen; Yes shows the log.
    out = Gui({QStringLiteral("open TWizarSyncLibraryForm"), QStringLiteral("press WizFinish")}, {QStringLiteral("Yes")});
    EXPECT_EQ(Row(out, QStringLiteral("copied")), QStringLiteral("0")) << out.toStdString();
    EXPECT_EQ(Row(out, QStringLiteral("unchanged")), QStringLiteral("3"));
    EXPECT_TRUE(Row(out, QStringLiteral("showlog")).endsWith(QStringLiteral("/Sync_Car.txt"))) << out.toStdString();
}

TEST_F(SyncWizardTest, OptionsAreKeptPerLibraryAndRestored)
{
    if (IsSkipped())
        return;
    QString out = Gui({QStringLiteral("open TWizarSyncLibraryForm Car --simulate"),
                       QStringLiteral("set \"sTargetDir=") + target + QLatin1Char('"'), QStringLiteral("set cBacksync=#2"),
                       QStringLiteral("set cCreatePlaylists=1"), QStringLiteral("set cAuto=1"), QStringLiteral("set cSyncMeta=0"),
                       QStringLiteral("set cSkipCheckForFreeDiskSpace=1"), QStringLiteral("set cUseGenre=1"),
                       QStringLiteral("set sMaxDirLen=300"), QStringLiteral("leave sMaxDirLen"), QStringLiteral("set cLrtShutdown=1"),
                       QStringLiteral("set cTranscode=1"), QStringLiteral("set PageControlLame=1"),
                       QStringLiteral("set sExtension=ogg"), QStringLiteral("set cWriteWav=1"), QStringLiteral("press WizFinish")});
    // A test run: the log opens at once, no question offers it, nothing lands.
    EXPECT_EQ(Row(out, QStringLiteral("simulated")), QStringLiteral("True")) << out.toStdString();
    EXPECT_TRUE(Row(out, QStringLiteral("showlog")).endsWith(QStringLiteral("/Sync_Car.txt")));
    EXPECT_FALSE(out.contains(QStringLiteral("Möchten Sie das Protokoll anzeigen?")));
    EXPECT_TRUE(librarysync::FilesBelow(target).isEmpty());
    EXPECT_EQ(librarysync::Sql(QStringLiteral("select Backsyncmode || '|' || CaseConvertMode || '|' || UseMetadata || '|' || UseGenre || '|' || "
                                              "MaxDirLen || '|' || EnergyMode || '|' || TranscodeOnExport || '|' || TranscodeOnExportEncoderSettings "
                                              "from settings where preset = ") + tagId),
              QStringLiteral("2|13|0|1|247|2|1|1"));

    out = Gui({QStringLiteral("open TWizarSyncLibraryForm Car"), QStringLiteral("dump sync")});
    EXPECT_EQ(Row(out, QStringLiteral("sTargetDir")), target);
    EXPECT_TRUE(Row(out, QStringLiteral("cBacksync")).startsWith(QStringLiteral("2|Aus Melomark Datenbank entfernen")));
    EXPECT_TRUE(out.contains(QStringLiteral("cCreatePlaylists|1|enabled")));
    EXPECT_TRUE(out.contains(QStringLiteral("cAuto|1|enabled")));
    EXPECT_TRUE(out.contains(QStringLiteral("cSyncMeta|0|")));
    EXPECT_TRUE(out.contains(QStringLiteral("cSkipCheckForFreeDiskSpace|1|")));
    EXPECT_TRUE(out.contains(QStringLiteral("cUseGenre|1|")));
    EXPECT_TRUE(out.contains(QStringLiteral("cWriteWav|1|")));
    EXPECT_TRUE(out.contains(QStringLiteral("cTranscode|1|")));
    EXPECT_EQ(Row(out, QStringLiteral("PageControlLame")), QStringLiteral("1"));
    // The power choice is never restored; a stored length is kept in range.
    EXPECT_TRUE(out.contains(QStringLiteral("cLrtNone|1|")));
    EXPECT_TRUE(out.contains(QStringLiteral("cLrtShutdown|0|")));
    EXPECT_EQ(Row(out, QStringLiteral("sMaxDirLen")), QStringLiteral("243|enabled"));

    librarysync::Sql(QStringLiteral("update settings set MaxDirLen = 5, MaxFileLen = 300 where preset = ") + tagId);
    out = Gui({QStringLiteral("open TWizarSyncLibraryForm Car"), QStringLiteral("dump sync")});
    EXPECT_EQ(Row(out, QStringLiteral("sMaxDirLen")), QStringLiteral("10|enabled"));
    EXPECT_EQ(Row(out, QStringLiteral("sMaxFilenameLen")), QStringLiteral("255|enabled"));
}

TEST_F(SyncWizardTest, DependentControls)
{
    if (IsSkipped())
        return;
    const QString root = mmktest::FreshDir(QStringLiteral("devroot"));
    Ok({QStringLiteral("settings-store"), QStringLiteral("set"), QStringLiteral("Settings\\PortableDevices"), QStringLiteral("Root"), root});
    QDir().mkpath(root + QStringLiteral("/Phone/Card"));
    const QString out = Gui({QStringLiteral("open TWizarSyncLibraryForm Car"), QStringLiteral("set cSyncPlaylist=1"),
                             QStringLiteral("set cIgnoreReadOnly=1"), QStringLiteral("set \"sTargetDir=Phone/Card/Music\""),
                             QStringLiteral("set cUseFolder=1"), QStringLiteral("set cIncludeArtist=1"),
                             QStringLiteral("set cOverwrite=0"), QStringLiteral("set cAllowDelete=1"),
                             QStringLiteral("set \"cmb1=%artist%/%title%\""), QStringLiteral("dump sync"),
                             QStringLiteral("set cImportNew=1"), QStringLiteral("set cUseMaskDefault=1"), QStringLiteral("dump sync")});
    const QStringList dumps = out.split(QStringLiteral("page|1|"));
    ASSERT_EQ(dumps.size(), 3) << out.toStdString();
    // A device target takes neither the album playlists nor the read-only switch.
    EXPECT_TRUE(dumps[1].contains(QStringLiteral("cSyncPlaylist|0|disabled"))) << dumps[1].toStdString();
    EXPECT_TRUE(dumps[1].contains(QStringLiteral("cIgnoreReadOnly|0|disabled")));
    EXPECT_TRUE(dumps[1].contains(QStringLiteral("cCopyAll|0|disabled")));
    EXPECT_TRUE(dumps[1].contains(QStringLiteral("sbCaution|visible")));
    // A format string with folders clears the folder levels.
    EXPECT_TRUE(dumps[1].contains(QStringLiteral("cIncludeArtist|0|disabled")));
    EXPECT_TRUE(dumps[1].contains(QStringLiteral("cUseFolderDefault|0|disabled")));
    EXPECT_TRUE(dumps[1].contains(QStringLiteral("cUseFolder|1|enabled")));
    // Importing new files and deleting surplus ones exclude each other.
    EXPECT_TRUE(dumps[2].contains(QStringLiteral("cAllowDelete|0|"))) << dumps[2].toStdString();
    EXPECT_TRUE(dumps[2].contains(QStringLiteral("sbCaution|hidden")));
    EXPECT_TRUE(dumps[2].contains(QStringLiteral("cIncludeArtist|0|enabled")));
    EXPECT_TRUE(Row(dumps[2], QStringLiteral("cmb1")).endsWith(QStringLiteral("|disabled")));

    // The caution button asks the delete question again; No takes the option back.
    const QString caution = Gui({QStringLiteral("open TWizarSyncLibraryForm Car"), QStringLiteral("set cAllowDelete=1"),
                                 QStringLiteral("press sbCaution"), QStringLiteral("dump sync")},
                                {QStringLiteral("No")});
    EXPECT_TRUE(caution.contains(QStringLiteral("Sind Sie sicher, dass Sie diese Option verwenden möchten?"))) << caution.toStdString();
    EXPECT_TRUE(caution.contains(QStringLiteral("cAllowDelete|0|enabled")));
    EXPECT_TRUE(caution.contains(QStringLiteral("sbCaution|hidden")));
}

TEST_F(SyncWizardTest, ChecksBeforeARunAndTheErrorPage)
{
    if (IsSkipped())
        return;
    // A target below a file is no folder: the message, back on page 1.
    const QString file = target + QStringLiteral("/plain.txt");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QString out = Gui({QStringLiteral("open TWizarSyncLibraryForm Car"), QStringLiteral("press WizNext"),
                       QStringLiteral("set \"sTargetDir=") + file + QStringLiteral("/sub\""), QStringLiteral("press WizFinish"),
                       QStringLiteral("dump sync")});
    EXPECT_TRUE(out.contains(QStringLiteral("Das angegebene Zielverzeichnis \"%1/sub\" ist ungültig").arg(file))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("page|1|Einstellungen")));
    EXPECT_FALSE(out.contains(QStringLiteral("copied|")));
    // A relative folder is no target either, and nothing is made for it.
    out = Gui({QStringLiteral("open TWizarSyncLibraryForm Car"), QStringLiteral("set sTargetDir=relative/music"),
               QStringLiteral("press WizFinish")});
    EXPECT_TRUE(out.contains(QStringLiteral("Das angegebene Zielverzeichnis \"relative/music\" ist ungültig"))) << out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("relative")));

    // The delete option is confirmed first; No runs nothing.
    out = Gui({QStringLiteral("open TWizarSyncLibraryForm Car"), QStringLiteral("set \"sTargetDir=") + target + QLatin1Char('"'),
               QStringLiteral("set cAllowDelete=1"), QStringLiteral("press WizFinish"), QStringLiteral("dump sync")},
              {QStringLiteral("No")});
    EXPECT_TRUE(out.contains(QStringLiteral("Optionen bestätigen"))) << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("copied|")));
    EXPECT_TRUE(out.contains(QStringLiteral("page|1|")));
    EXPECT_TRUE(QFileInfo::exists(file));

    // A run with an error ends on the error page; "Schließen" then closes.
    ASSERT_TRUE(QFile::remove(files.at(1)));
    out = Gui({QStringLiteral("open TWizarSyncLibraryForm Car"), QStringLiteral("set cAllowDelete=0"), QStringLiteral("press WizFinish"),
               QStringLiteral("dump sync"), QStringLiteral("press WizFinish")},
              {QStringLiteral("No")});
    EXPECT_EQ(Row(out, QStringLiteral("copied")), QStringLiteral("2")) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("page|6|Auswertung")));
    EXPECT_TRUE(out.contains(QStringLiteral("buttons|||finish|S&chließen"))) << out.toStdString();
    EXPECT_TRUE(Row(out, QStringLiteral("error")).contains(files.at(1)));
    EXPECT_TRUE(out.contains(QStringLiteral("Beim Synchronisieren der Bibliothek sind Fehler aufgetreten.")));
    // The stray file was not deleted: deletion was switched off.
    EXPECT_TRUE(QFileInfo::exists(file));
}

TEST_F(SyncWizardTest, TheMainWindowOpensTheWizard)
{
    if (IsSkipped())
        return;
    // The window's command opens the wizard on a library; Cancel closes it
    // and the window goes on.
    const QString out = Gui({QStringLiteral("action acSyncLibrary"), QStringLiteral("dump sync"), QStringLiteral("press WizCancel"),
                             QStringLiteral("dump caption")});
    EXPECT_TRUE(out.contains(QStringLiteral("library|%1|Car (3 Titel - ").arg(tagId))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("|selected"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("page|1|Einstellungen")));
    EXPECT_FALSE(out.contains(QStringLiteral("copied|")));
}

TEST_F(SyncWizardTest, CancelDuringTheRunAndNoLibraries)
{
    if (IsSkipped())
        return;
    // Cancel after the first file: asked first, the run stops after that
    // file, what it did is kept, and no outcome question follows.
    QString out = Gui({QStringLiteral("open TWizarSyncLibraryForm Car --cancel-after 1"),
                       QStringLiteral("set \"sTargetDir=") + target + QLatin1Char('"'), QStringLiteral("press WizFinish")},
                      {QStringLiteral("Yes")});
    EXPECT_TRUE(out.contains(QStringLiteral("Sind Sie sicher, dass Sie den Assistenten jetzt abbrechen möchten?"))) << out.toStdString();
    EXPECT_EQ(Row(out, QStringLiteral("copied")), QStringLiteral("1")) << out.toStdString();
    EXPECT_EQ(Row(out, QStringLiteral("completed")), QStringLiteral("False"));
    EXPECT_FALSE(out.contains(QStringLiteral("Möchten Sie das Protokoll anzeigen?")));
    EXPECT_EQ(librarysync::FilesBelow(target).size(), 1);
    EXPECT_EQ(librarysync::Sql(QStringLiteral("select count(*) from tagrel where deleted = 0 and filename <> ''")), QStringLiteral("1"));

    // A tag that is no library is refused; without a library besides the
    // main collection the wizard says so and closes.
    librarysync::Sql(QStringLiteral("delete from grouprel where groupid = 1 and tagid = ") + tagId);
    const auto refused = librarysync::Cli({QStringLiteral("gui"), QStringLiteral("open TWizarSyncLibraryForm Car")});
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("Invalid Library ID"))) << refused.err.toStdString();
    out = Gui({QStringLiteral("open TWizarSyncLibraryForm"), QStringLiteral("wait 100")});
    EXPECT_TRUE(out.contains(QStringLiteral("error|Es sind keine Bibliotheken verfügbar."))) << out.toStdString();
}

TEST_F(SyncWizardTest, ARunOntoAFolderBackedDevice)
{
    if (IsSkipped())
        return;
    const QString root = mmktest::FreshDir(QStringLiteral("devroot"));
    Ok({QStringLiteral("settings-store"), QStringLiteral("set"), QStringLiteral("Settings\\PortableDevices"), QStringLiteral("Root"), root});
    QDir().mkpath(root + QStringLiteral("/Phone/Card"));
    // A device location needs no folder check; its playlists are the device's.
    QString out = Gui({QStringLiteral("open TWizarSyncLibraryForm Car"), QStringLiteral("set \"sTargetDir=Phone/Card/Music\""),
                       QStringLiteral("set cCreatePlaylists=1"), QStringLiteral("press WizFinish")},
                      {QStringLiteral("No")});
    EXPECT_EQ(Row(out, QStringLiteral("copied")), QStringLiteral("3")) << out.toStdString();
    EXPECT_EQ(Row(out, QStringLiteral("completed")), QStringLiteral("True"));
    QStringList landed = librarysync::FilesBelow(root + QStringLiteral("/Phone/Card/Music"));
    EXPECT_EQ(landed.filter(QStringLiteral(".mp3")).size(), 3) << landed.join(QLatin1Char(',')).toStdString();
    EXPECT_FALSE(landed.filter(QStringLiteral("playlist.m3u")).isEmpty()) << landed.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(librarysync::Sql(QStringLiteral("select min(filename) from tagrel where deleted = 0")).startsWith(QStringLiteral("/Phone/Card/Music/")));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("Phone"))) << "no folder made for the device location";

    // The second run from the stored preset finds everything on the device.
    out = Gui({QStringLiteral("open TWizarSyncLibraryForm Car"), QStringLiteral("press WizFinish")}, {QStringLiteral("No")});
    EXPECT_EQ(Row(out, QStringLiteral("copied")), QStringLiteral("0")) << out.toStdString();
    EXPECT_EQ(Row(out, QStringLiteral("unchanged")), QStringLiteral("3"));
}

} // namespace
