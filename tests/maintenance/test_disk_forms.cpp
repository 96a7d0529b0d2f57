// The dialogs that keep the library and the disk in step, driven through
// "mmkcli gui" in German: the empty-folder search in check-only and real
// mode with its refusals, the immediate move with its proposed folder, the
// metadata renames and deletion, and the deletion of new files from the
// comparison's result window. Pictures of the launcher, the result window
// and the four dialogs under a real X server in German and English when
// MMK_UI_SCREENSHOT_DIR names a folder:
//   MMK_UI_SCREENSHOT_DIR=/tmp/shots bin/test_maintenance --gtest_filter=DiskForms.Screens*
#include "common/TestEnv.h"
#include "common/TestFiles.h"
#include "common/TextLines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using textlines::Lines;

bool AnyContains(const QStringList& lines, const QString& part)
{
    for (const QString& l : lines)
        if (l.contains(part))
            return true;
    return false;
}

using testfiles::Put;

struct DiskForms : ::testing::Test {
    QString src, lib, wav;
    void SetUp() override
    {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        if (name.rfind("Screens", 0) == 0 && qEnvironmentVariable("MMK_UI_SCREENSHOT_DIR").isEmpty())
            GTEST_SKIP() << "MMK_UI_SCREENSHOT_DIR not set";
        for (const char* p : {"sox", "lame"})
            if (!mmktest::HaveProgram(QString::fromLatin1(p)))
                GTEST_SKIP() << p << " missing";
        ASSERT_EQ(mmktest::Mmkcli({"settings-store", "set", "Settings", "Language", "DE"}).exitCode, 0);
        src = mmktest::FreshDir(QStringLiteral("dfsrc"));
        lib = mmktest::FreshDir(QStringLiteral("dflib"));
        wav = mmktest::TestHome() + QStringLiteral("/tone.wav");
        if (!QFileInfo::exists(wav)) {
            ASSERT_EQ(mmktest::Run("sox", {"-n", "-r", "22050", "-c", "1", wav, "synth", "1", "sine", "440"}).exitCode, 0);
        }
        QStringList files;
        for (const char* t : {"Eins", "Zwei", "Drei"}) {
            const QString out = src + QStringLiteral("/%1.mp3").arg(QLatin1String(t));
            Mp3(out, t);
            files << out;
        }
        const QString db = Ok({"call", "GetDatabaseFileName"});
        QFile::remove(db);
        QFile::remove(db + "-journal");
        Ok({"settings", "set", "TargetDir", lib});
        Ok(QStringList{"import"} + files);
        Ok({"commit", "MoveFiles=1", "RenameFiles=1"});
    }
    void Mp3(const QString& out, const char* title)
    {
        ASSERT_EQ(mmktest::Run("lame", {"--quiet", "-b", "64", "--ta", "Berta", "--tl", "Zweites", "--tt", title, wav, out}).exitCode, 0);
    }
    QString Ok(const QStringList& args)
    {
        const auto r = mmktest::Mmkcli(args, 120000);
        EXPECT_EQ(r.exitCode, 0) << args.join(' ').toStdString() << ": " << r.err.toStdString() << r.out.toStdString();
        return r.out.trimmed();
    }
    QStringList Gui(const QStringList& stepsAndAnswers) { return Lines(Ok(QStringList{"gui"} + stepsAndAnswers)); }
    QStringList Sql(const QString& s) { return Lines(Ok({"sql", s})); }
    QString FileOf(const QString& title)
    {
        return Ok({"sql", QStringLiteral("select coalesce(nullif(filename,''), sourcefilename) from title where trackname = '%1' "
                                         "and deleted = 0")
                              .arg(title)});
    }
    QString IdOf(const QString& title)
    {
        return Ok({"sql", QStringLiteral("select trackid from title where trackname = '%1' and deleted = 0").arg(title)});
    }
    QString AlbumFolder() { return QFileInfo(FileOf("Eins")).absolutePath() + QLatin1Char('/'); }
    // Picture rows of the album: (name, id, main).
    void AddPictures(const QStringList& names)
    {
        const QString folder = AlbumFolder();
        const QString albumId = Ok({"sql", "select albumid from title where trackname = 'Eins'"});
        int id = 9201;
        for (const QString& n : names) {
            Put(folder + n, "img");
            Sql(QStringLiteral("insert into metadata (dataid, datatype, albumid, artistid, filename, sourcefilename, main, deleted, "
                               "preview) values (%1, 2, %2, -1, '%3', '%3', %4, 0, 0)")
                    .arg(QString::number(id), albumId, folder + n, id == 9201 ? QStringLiteral("1") : QStringLiteral("0")));
            ++id;
        }
    }
};

} // namespace

TEST_F(DiskForms, TheEmptyFolderDialogChecksFirstThenDeletes)
{
    if (HasFatalFailure() || IsSkipped())
        return;
    const QString junk = lib + QStringLiteral("/Leer");
    Put(junk + QStringLiteral("/desktop.ini"));
    Put(junk + QStringLiteral("/Tief/thumbs.db"));
    QDir().mkpath(lib + QStringLiteral("/Behalten/.Melomk.tag"));

    const QStringList out = Gui({"open TDeleteEmptyFoldersForm " + lib, "set ckOnlyCheck=1", "press btnOK", "empty-wait",
                                 "set ckOnlyCheck=0", "press btnOK", "empty-wait", "dump widgets", "close"});
    const qsizetype firstEnd = out.indexOf(QRegularExpression(QStringLiteral("^finished\\|.*")));
    ASSERT_GE(firstEnd, 0) << out.join('\n').toStdString();
    const QStringList check = out.mid(0, firstEnd);
    EXPECT_TRUE(check.contains("would-delete-folder|" + junk + "/Tief/")) << out.join('\n').toStdString();
    EXPECT_TRUE(check.contains("would-delete-folder|" + junk + "/"));
    EXPECT_FALSE(AnyContains(check, QStringLiteral("Behalten")));
    EXPECT_TRUE(out.contains("deleted-folder|" + junk + "/"));
    EXPECT_FALSE(QFileInfo::exists(junk));
    EXPECT_TRUE(QFileInfo::exists(lib + QStringLiteral("/Behalten/.Melomk.tag")));
    EXPECT_TRUE(QFileInfo::exists(FileOf("Eins")));
    // The options come back after each run.
    EXPECT_TRUE(out.contains("widget|QCheckBox|ckOnlyCheck|1|1|0")) << out.join('\n').toStdString();
}

TEST_F(DiskForms, TheEmptyFolderDialogRefusesBadInputBeforeAnythingRuns)
{
    if (HasFatalFailure() || IsSkipped())
        return;
    const QString outside = mmktest::FreshDir(QStringLiteral("dfdraussen"));
    Put(outside + QStringLiteral("/Leer/desktop.ini"));
    QDir().mkpath(lib + QStringLiteral("x"));
    const struct {
        QStringList steps;
        const char* message;
    } cases[] = {
        {{"set sSourceDir=/gibt/es/nicht"}, "ist ungültig"},
        {{"set sSourceDir=.", "set ckDeleteOrphaned=1"}, "ist ungültig"},
        {{"set sSourceDir=" + outside, "set ckDeleteOrphaned=1"}, "nicht Teil Ihrere Musiksammlung"},
        // A sibling that only begins with the root's name lies outside.
        {{"set sSourceDir=" + lib + "x", "set ckDeleteOrphaned=1"}, "nicht Teil Ihrere Musiksammlung"},
        {{"set ckDeleteOrphaned=1", "set ckDeleteFiles=1", "set sDeleteable=jp?,png"}, "Platzhaltern"},
        {{"set ckDeleteOrphaned=1", "set ckKeepFiles=1", "set sKeep=*.mp3"}, "Platzhaltern"},
    };
    for (const auto& c : cases) {
        const QStringList out = Gui(QStringList{"--answer", "OK", "open TDeleteEmptyFoldersForm " + lib} + c.steps
                                    + QStringList{"press btnOK", "close"});
        EXPECT_TRUE(AnyContains(out, QString::fromUtf8(c.message))) << c.steps.join(' ').toStdString() << "\n"
                                                                  << out.join('\n').toStdString();
        EXPECT_FALSE(AnyContains(out, QStringLiteral("finished|")));
    }
    EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/Leer/desktop.ini")));
    // The orphan options follow their box and keep the user's state.
    const QStringList deps = Gui({"open TDeleteEmptyFoldersForm " + lib, "set ckDeleteOrphaned=1", "set ckDeleteFiles=1",
                                  "set ckDeleteOrphaned=0", "dump widgets", "set ckDeleteOrphaned=1", "dump widgets", "close"});
    EXPECT_TRUE(deps.contains("widget|QCheckBox|ckDeleteFiles|1|0|0")) << deps.join('\n').toStdString();
    EXPECT_TRUE(deps.contains("widget|QCheckBox|ckDeleteFiles|1|1|1"));
    QDir(lib + QStringLiteral("x")).removeRecursively();
}

TEST_F(DiskForms, TheMoveDialogProposesTheRemainingTrackFolderAndMoves)
{
    if (HasFatalFailure() || IsSkipped())
        return;
    const QString folder = AlbumFolder();
    const QString eins = IdOf("Eins"), zwei = IdOf("Zwei");
    const QString target = lib + QStringLiteral("/Sofort");
    const QStringList out = Gui({"open TFileMoveForm " + eins + " " + zwei, "dump widgets", "set sTargetFolder=" + target, "press btnOK"});
    EXPECT_TRUE(out.contains("widget|QComboBox|sTargetFolder|1|1|" + folder)) << out.join('\n').toStdString();
    EXPECT_TRUE(out.contains("closed|result=1|moved=1|errors=0"));
    EXPECT_EQ(QFileInfo(FileOf("Eins")).absolutePath(), target);
    EXPECT_EQ(QFileInfo(FileOf("Zwei")).absolutePath(), target);
    EXPECT_TRUE(QFileInfo::exists(FileOf("Zwei")));
    EXPECT_EQ(AlbumFolder(), target + QLatin1Char('/'));

    // A target that cannot be made keeps the dialog open; a taken name fails
    // that file only, with the message and the log line.
    const QStringList refused = Gui({"--answer", "OK", "open TFileMoveForm " + eins, "set sTargetFolder=/proc/mmk/nein", "press btnOK",
                                     "dump window", "close"});
    EXPECT_TRUE(AnyContains(refused, QStringLiteral("kann nicht gefunden werden"))) << refused.join('\n').toStdString();
    EXPECT_TRUE(AnyContains(refused, QStringLiteral("window|TFileMoveForm")));
    Put(folder + QFileInfo(FileOf("Eins")).fileName(), "besetzt");
    const QStringList taken = Gui({"--answer", "OK", "open TFileMoveForm " + eins + " " + zwei, "set sTargetFolder=" + folder, "press btnOK"});
    EXPECT_TRUE(AnyContains(taken, QStringLiteral("konnte(n) nicht verschoben werden"))) << taken.join('\n').toStdString();
    EXPECT_TRUE(taken.contains("closed|result=1|moved=1|errors=1"));
    EXPECT_EQ(QFileInfo(FileOf("Eins")).absolutePath(), target);
    EXPECT_EQ(QFileInfo(FileOf("Zwei")).absolutePath() + QLatin1Char('/'), folder);
}

TEST_F(DiskForms, TheRenameDialogNumbersTheCoversAndRefusesBadNames)
{
    if (HasFatalFailure() || IsSkipped())
        return;
    AddPictures({"cover.jpg", "back.jpg", "scan.png"});
    const QString folder = AlbumFolder();
    const QString albumId = Ok({"sql", "select albumid from title where trackname = 'Eins'"});
    const struct {
        const char* control;
        const char* value;
        const char* message;
    } refusals[] = {
        {"sBaseName", "Fo*der", "gültigen Dateinamen"},
        {"sExtensions", "JPG,*", "gültige Dateierweiterungen"},
        {"sNameFilter", "/tmp/Folder*.*", "ohne Pfadangabe"},
    };
    for (const auto& r : refusals) {
        const QStringList out = Gui({"--answer", "OK", "open TMetaRenameForm " + albumId, "set cOnlyMatching=1",
                                     QStringLiteral("set %1=%2").arg(QLatin1String(r.control), QLatin1String(r.value)), "press btnOK",
                                     "dump window", "close"});
        EXPECT_TRUE(AnyContains(out, QString::fromUtf8(r.message))) << out.join('\n').toStdString();
        EXPECT_TRUE(AnyContains(out, QStringLiteral("window|TMetaRenameForm")));
    }
    EXPECT_TRUE(QFileInfo::exists(folder + "cover.jpg"));

    const QStringList out = Gui({"--answer", "OK", "open TMetaRenameForm " + albumId, "dump widgets", "set sExtensions=JPG",
                                 "set cOnlyMatching=0", "press btnOK"});
    EXPECT_TRUE(out.contains("widget|QLabel|LabelHint|1|1|Es wird das aktuell markierte Album verarbeitet.")) << out.join('\n').toStdString();
    EXPECT_TRUE(AnyContains(out, QStringLiteral("2 Dateien wurde umbenannt.")));
    EXPECT_TRUE(out.contains("closed|result=1|renamed=1"));
    EXPECT_TRUE(QFileInfo::exists(folder + "Folder.jpg"));
    EXPECT_TRUE(QFileInfo::exists(folder + "Folder1.jpg"));
    EXPECT_TRUE(QFileInfo::exists(folder + "scan.png"));
    EXPECT_EQ(Sql("select filename from metadata where dataid in (9201, 9202) order by dataid"),
              (QStringList{folder + "Folder.jpg", folder + "Folder1.jpg"}));
    // The options are kept for the next time.
    const QStringList again = Gui({"open TMetaRenameForm", "dump widgets", "close"});
    EXPECT_TRUE(again.contains("widget|QComboBox|sExtensions|1|1|JPG")) << again.join('\n').toStdString();
    EXPECT_TRUE(again.contains("widget|QLabel|LabelHint|1|1|Die gesamte Sammlung wird verarbeitet"));
}

TEST_F(DiskForms, TheMetadataDeletionPreviewsThenDeletesAfterTheWarning)
{
    if (HasFatalFailure() || IsSkipped())
        return;
    AddPictures({"cover.jpg", "notes.txt"});
    const QString folder = AlbumFolder();
    // The preview runs by itself shortly after opening.
    const QStringList preview = Gui({"open TDeleteMetadataForm " + folder, "wait 150", "dump widgets", "close"});
    EXPECT_TRUE(preview.contains("widget|QLabel|lInfo|1|1|1 Metadatei wird verarbeitet.")) << preview.join('\n').toStdString();
    EXPECT_TRUE(preview.contains("widget|QPushButton|btnOK|1|1|Start"));

    // No to the warning deletes nothing; nothing chosen is refused.
    const QStringList no = Gui({"--answer", "No", "open TDeleteMetadataForm", "wait 150", "press btnOK", "close"});
    EXPECT_TRUE(AnyContains(no, QStringLiteral("nicht rückgängig gemacht werden"))) << no.join('\n').toStdString();
    EXPECT_TRUE(QFileInfo::exists(folder + "cover.jpg"));
    const QStringList none = Gui({"--answer", "OK", "open TDeleteMetadataForm", "wait 150", "set cDeletePic=0", "wait 3000",
                                  "dump widgets", "close"});
    EXPECT_TRUE(none.contains("widget|QPushButton|btnOK|1|0|Start")) << none.join('\n').toStdString();

    // The other files by mask within the folder, only from the library.
    const QStringList rows = Gui({"--answer", "Yes", "--answer", "OK", "open TDeleteMetadataForm " + folder, "set cSelectDir=1",
                                  "set cDeleteOther=1", "set sFilter=*.txt", "set cRemoveOnly=1", "wait 3000", "dump widgets",
                                  "press btnOK", "close"});
    EXPECT_TRUE(rows.contains("widget|QCheckBox|cDeletePic|1|0|1")) << rows.join('\n').toStdString();
    EXPECT_TRUE(AnyContains(rows, QStringLiteral("erfolgreich gelöscht")));
    EXPECT_TRUE(rows.contains("closed|result=0|deleted=1"));
    EXPECT_TRUE(QFileInfo::exists(folder + "notes.txt"));
    EXPECT_TRUE(Sql("select dataid from metadata where dataid = 9202").isEmpty());
    EXPECT_EQ(Sql("select count(*) from metadata where dataid = 9201"), QStringList{"1"});

    // The pictures, files and rows.
    Gui({"--answer", "Yes", "--answer", "OK", "open TDeleteMetadataForm", "set cDeleteOther=0", "set cRemoveOnly=0", "wait 3000",
         "press btnOK", "close"});
    EXPECT_FALSE(QFileInfo::exists(folder + "cover.jpg"));
    EXPECT_TRUE(Sql("select dataid from metadata where dataid = 9201").isEmpty());
    EXPECT_TRUE(QFileInfo::exists(FileOf("Eins")));
}

TEST_F(DiskForms, TheResultWindowDeletesMarkedNewFilesFromTheDisk)
{
    if (HasFatalFailure() || IsSkipped())
        return;
    const QString folder = AlbumFolder();
    const QString neu = folder + QStringLiteral("Neu.mp3"), auch = folder + QStringLiteral("Auch.mp3");
    Mp3(neu, "Neu");
    Mp3(auch, "Auch");
    // Messages take their default (OK), the question its default (Yes).
    const QStringList out = Gui({"open TCompareArchiveResultForm " + lib, "dump widgets", "press btDeselectAll", "action acDeleteMarked",
                                 "press btMarkAll", "action acDeleteMarked", "dump compare", "close"});
    // Nothing marked and nothing focused: nothing to delete.
    EXPECT_TRUE(AnyContains(out, QStringLiteral("Keine Dateien markiert."))) << out.join('\n').toStdString();
    EXPECT_TRUE(AnyContains(out, QStringLiteral("2 Dateien erfolgreich gelöscht.")));
    EXPECT_TRUE(out.contains("widget|QPushButton|btDeleteSelected|1|1|Markierte löschen"));
    EXPECT_TRUE(AnyContains(out, QStringLiteral("tab|Neue (0)|current")));
    EXPECT_FALSE(QFileInfo::exists(neu));
    EXPECT_FALSE(QFileInfo::exists(auch));
    EXPECT_TRUE(QFileInfo::exists(FileOf("Eins")));
}

TEST_F(DiskForms, ScreensInGermanAndEnglish)
{
    if (HasFatalFailure() || IsSkipped())
        return;
    const QString dir = qEnvironmentVariable("MMK_UI_SCREENSHOT_DIR");
    if (!mmktest::HaveProgram("xvfb-run"))
        GTEST_SKIP() << "xvfb-run missing";
    QDir().mkpath(dir);
    Mp3(AlbumFolder() + QStringLiteral("Neu.mp3"), "Neu");
    ASSERT_TRUE(QFile::remove(FileOf("Zwei")));
    const QString eins = IdOf("Eins");
    const struct {
        const char* name;
        QStringList steps;
    } windows[] = {
        {"compare-options", {"open TCompareArchiveOptionsForm " + lib}},
        {"compare-result", {"open TCompareArchiveResultForm " + lib}},
        {"empty-folders", {"open TDeleteEmptyFoldersForm " + lib, "set ckDeleteOrphaned=1"}},
        {"file-move", {"open TFileMoveForm " + eins}},
        {"meta-rename", {"open TMetaRenameForm"}},
        {"delete-metadata", {"open TDeleteMetadataForm", "wait 150"}},
    };
    for (const char* lang : {"DE", "EN"}) {
        ASSERT_EQ(mmktest::Mmkcli({"settings-store", "set", "Settings", "Language", QString::fromLatin1(lang)}).exitCode, 0);
        for (const auto& w : windows) {
            const QString file = dir + QStringLiteral("/%1-%2.png").arg(QLatin1String(w.name), QString::fromLatin1(lang).toLower());
            const QStringList argv = QStringList{"-a", "env", "QT_QPA_PLATFORM=xcb", mmktest::MmkcliPath(), "gui"} + w.steps
                                     + QStringList{"shot " + file, "close"};
            const auto r = mmktest::Run("xvfb-run", argv, 120000);
            EXPECT_EQ(r.exitCode, 0) << w.name << ": " << r.err.toStdString() << r.out.toStdString();
            EXPECT_GT(QFileInfo(file).size(), 1000) << file.toStdString();
        }
    }
    ASSERT_EQ(mmktest::Mmkcli({"settings-store", "set", "Settings", "Language", "DE"}).exitCode, 0);
}

TEST_F(DiskForms, TheMainWindowCommandsOpenTheDialogs)
{
    if (HasFatalFailure() || IsSkipped())
        return;
    const struct {
        const char* action;
        const char* window;
    } cases[] = {
        {"acSearchEmptyFolders", "TDeleteEmptyFoldersForm"},
        {"acRenumMeta", "TMetaRenameForm"},
        {"acDeleteMetdata", "TDeleteMetadataForm"},
    };
    for (const auto& c : cases) {
        const QStringList out = Gui({"open TMainForm", QStringLiteral("action %1").arg(QLatin1String(c.action)), "wait 200", "dump window",
                                     "close", "wait 50", "close"});
        EXPECT_TRUE(AnyContains(out, QStringLiteral("window|%1|").arg(QLatin1String(c.window)))) << c.action << "\n"
                                                                                              << out.join('\n').toStdString();
    }
}
