// The rescan dialog through "mmkcli gui": a lost library rebuilt from the
// archive with the dialog's progress and final texts, a plain folder
// refused with the library unchanged, a cancelled folder choice and a No;
// each closes the dialog by itself and asks for the explorer's tree to be
// rebuilt. Pictures under a real X server in German and English when
// MMK_UI_SCREENSHOT_DIR names a folder:
//   MMK_UI_SCREENSHOT_DIR=/tmp/shots bin/test_maintenance --gtest_filter=RescanForm.Screens*
#include "common/TestEnv.h"
#include "common/TextLines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using textlines::Lines;

// Each test starts from a fresh two-title archive in lib, built by running the command line
// program step by step. Every mmkcli call is its own process, so the tests share state with it
// only through the settings store, the database file and the folders.
struct RescanForm : ::testing::Test {
    QString lib, src;
    void SetUp() override
    {
        // The pictures need a folder to go to: without one, no library is built.
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // rfind with start position 0 can match only at index 0, so this is a "starts with" test
        // on the test's name. A new picture test must keep the Screens prefix to be left out here.
        if (name.rfind("Screens", 0) == 0 && qEnvironmentVariable("MMK_UI_SCREENSHOT_DIR").isEmpty())
            GTEST_SKIP() << "MMK_UI_SCREENSHOT_DIR not set";
        for (const char* p : {"sox", "lame"})
            if (!mmktest::HaveProgram(QString::fromLatin1(p)))
                GTEST_SKIP() << p << " missing";
        // The expected texts below are German, so the stored language has to be set before any
        // dialog is opened.
        ASSERT_EQ(mmktest::Mmkcli({"settings-store", "set", "Settings", "Language", "DE"}).exitCode, 0);
        src = mmktest::FreshDir(QStringLiteral("rfsrc"));
        lib = mmktest::FreshDir(QStringLiteral("rflib"));
        const QString wav = mmktest::TestHome() + QStringLiteral("/tone.wav");
        // The tone lies in the shared test home and is made once; later tests find it there and
        // only encode it again.
        if (!QFileInfo::exists(wav)) {
            ASSERT_EQ(mmktest::Run("sox", {"-n", "-r", "22050", "-c", "1", wav, "synth", "1", "sine", "440"}).exitCode, 0);
        }
        QStringList files;
        for (const char* t : {"Eins", "Zwei"}) {
            const QString out = src + QStringLiteral("/%1.mp3").arg(QLatin1String(t));
            // Both files carry the same artist and album and differ only in the title tag. No play
            // count goes into them here, which makes the count set further down a value that the
            // encoder's tags cannot supply.
            ASSERT_EQ(mmktest::Run("lame", {"--quiet", "-b", "64", "--ta", "Clara", "--tl", "Tag", "--tt", t, wav, out})
                          .exitCode,
                      0);
            files << out;
        }
        // The program itself is asked for the database path. The journal goes with the database,
        // because SQLite could take a leftover one for an interrupted transaction of the new file.
        const QString db = Ok({"call", "GetDatabaseFileName"});
        QFile::remove(db);
        QFile::remove(db + "-journal");
        // TargetDir must be set before the commit below, which moves and renames the imported
        // files.
        Ok({"settings", "set", "TargetDir", lib});
        Ok(QStringList{"import"} + files);
        Ok({"commit", "MoveFiles=1", "RenameFiles=1"});
        // The two titles now differ in their play count, 0 and 7. If a rebuild only read titles
        // and artists, Zwei would come back with 0 and the comparison with the earlier list would
        // fail.
        Ok({"sql", "update title set playcount = 7 where trackname = 'Zwei'"});
        Ok({"commit"});
    }
    // A failed call is recorded with EXPECT and the output is still returned, since the ASSERT
    // macros cannot be used in a function that returns a value. Callers therefore go on after a
    // failure, possibly with an empty string.
    QString Ok(const QStringList& args)
    {
        const auto r = mmktest::Mmkcli(args, 120000);
        EXPECT_EQ(r.exitCode, 0) << args.join(' ').toStdString() << ": " << r.err.toStdString() << r.out.toStdString();
        return r.out.trimmed();
    }
    // Sorted by track name, not by id, so the list stays comparable after a rebuild that may
    // number the rows differently.
    QStringList Titles() { return Lines(Ok({"sql", "select trackname, playcount from title where deleted = 0 order by 1"})); }
};

} // namespace

TEST_F(RescanForm, RebuildsALostLibraryAndClosesItself)
{
    if (HasFatalFailure() || IsSkipped())
        return;
    const QStringList before = Titles();
    ASSERT_EQ(before, (QStringList{"Eins|0", "Zwei|7"}));
    const QString db = Ok({"call", "GetDatabaseFileName"});
    // Only the database is removed. The folder in lib stays, and it is what the dialog is given to
    // rebuild from.
    ASSERT_TRUE(QFile::remove(db));
    // The answers are used in the order given: Yes for the question, OK for the box after it. The
    // script has no close step, so the closed line checked below can only come from the dialog
    // ending by itself.
    const auto r = mmktest::Mmkcli({"gui", "--file", lib, "--answer", "Yes", "--answer", "OK", "open TRescanFolderForm",
                                    "wait 5", "dump rescan", "wait 30"},
                                   120000);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    const QStringList l = Lines(r.out);
    // Texts with a variable or longer rest are searched in the whole output, fixed ones as
    // complete lines. The elapsed check fixes hours and minutes: 00:00:04 passes, 00:01:04 does
    // not.
    EXPECT_TRUE(r.out.contains("question|warning|Melomark|Druch das erneute Einlesen")) << r.out.toStdString();
    EXPECT_TRUE(l.contains("task|Musiksammlung wurde erfolgreich eingelesen.")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("elapsed|Gesamtzeit: |00:00:")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("folders|")) << r.out.toStdString();
    EXPECT_TRUE(l.contains("refresh")) << r.out.toStdString();
    EXPECT_TRUE(l.contains("closed|result=1")) << r.out.toStdString();
    EXPECT_EQ(Titles(), before);
}

TEST_F(RescanForm, RefusalsAndCancelsLeaveTheLibrary)
{
    if (HasFatalFailure() || IsSkipped())
        return;
    const QStringList before = Titles();
    // Each row adds its own options to the same script and names one text that must appear. The
    // cases run one after another on the same library, so a change made by one would also show in
    // the rows after it.
    struct {
        const char* name;
        QStringList options;
        const char* expect;
    } const cases[] = {
        // A folder that is no archive: the Part's refusal in an error box.
        {"plain folder", {"--file", src, "--answer", "Yes", "--answer", "OK"},
         "Das angegebene Verzeichnis ist kein Melomark Musikarchiv!"},
        // No to the question, and no folder chosen at all.
        {"no", {"--file", lib, "--answer", "No"}, "question|warning"},
        {"no folder", {}, "file|"},
    };
    for (const auto& c : cases) {
        const auto r = mmktest::Mmkcli(QStringList{"gui"} + c.options + QStringList{"open TRescanFolderForm", "wait 5", "wait 30"},
                                       120000);
        EXPECT_EQ(r.exitCode, 0) << c.name << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(QLatin1String(c.expect))) << c.name << ": " << r.out.toStdString();
        // Refusal, No and a missing choice end like a success: the tree is to be rebuilt and the
        // result is 1. The result code therefore does not tell whether anything was read.
        EXPECT_TRUE(Lines(r.out).contains("refresh")) << c.name << ": " << r.out.toStdString();
        EXPECT_TRUE(Lines(r.out).contains("closed|result=1")) << c.name << ": " << r.out.toStdString();
        // The list was taken once before the loop; comparing after each case shows which one
        // touched the library.
        EXPECT_EQ(Titles(), before) << c.name;
    }
}

TEST_F(RescanForm, ScreensInGermanAndEnglish)
{
    if (HasFatalFailure() || IsSkipped())
        return;
    const QString dir = qEnvironmentVariable("MMK_UI_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "MMK_UI_SCREENSHOT_DIR not set";
    if (!mmktest::HaveProgram("xvfb-run"))
        GTEST_SKIP() << "xvfb-run missing";
    QDir().mkpath(dir);
    for (const char* lang : {"DE", "EN"}) {
        ASSERT_EQ(mmktest::Mmkcli({"settings-store", "set", "Settings", "Language", QString::fromLatin1(lang)}).exitCode, 0);
        const QString prefix = dir + QStringLiteral("/rescan-%1-").arg(QString::fromLatin1(lang).toLower());
        // The -a option lets xvfb-run pick a free display number, so parallel runs do not collide.
        // The platform is set through env for this one process. The first picture is taken before
        // the wait, the second after it.
        const QStringList argv{"-a", "env", "QT_QPA_PLATFORM=xcb", mmktest::MmkcliPath(), "gui", "--file", lib, "--answer", "Yes",
                               "--answer", "OK", "open TRescanFolderForm", "shot " + prefix + "start.png", "wait 5",
                               "shot " + prefix + "done.png"};
        const auto r = mmktest::Run("xvfb-run", argv, 120000);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
        // QFileInfo gives size 0 for a file that does not exist, so this check catches a missing
        // picture as well as an almost empty one.
        for (const char* p : {"start", "done"})
            EXPECT_GT(QFileInfo(prefix + QLatin1String(p) + ".png").size(), 1000) << p;
    }
    // The loop ends with EN in the store; German is put back for whatever runs next.
    ASSERT_EQ(mmktest::Mmkcli({"settings-store", "set", "Settings", "Language", "DE"}).exitCode, 0);
}
