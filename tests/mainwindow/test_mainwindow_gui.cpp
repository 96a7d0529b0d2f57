// The main window end to end through "mmkcli gui": the action catalogue, the
// start-up and shut-down with their log lines and stored values, pages,
// status, progress and Cancel, balloons, jobs' programs, and bad input.
#include "common/TestEnv.h"
#include "core/AppFolders.h"
#include "core/Logging.h"
#include "core/Registry.h"
#include "database/DatabaseFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Each step is one command-line argument, so "dump actions" stays whole although it holds a space.
// Two gui() calls are two runs of the driver: what the second knows of the first comes from the
// settings file and the library on disk.
mmktest::RunResult gui(const QStringList& steps, int timeoutMs = 120000)
{
    return mmktest::Mmkcli(QStringList{QStringLiteral("gui")} + steps, timeoutMs);
}

// Gives the log as text, or an empty string when the file can't be opened, so that a check with
// contains() fails instead of the test stopping here.
QString logText()
{
    QFile f(LogFileName());
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray raw = f.readAll();
    // The log is UTF-16, two bytes a unit: 200 bytes give 100 units, and an odd last byte is
    // dropped by the division. A byte order mark is honoured; without one the host's byte order is
    // assumed.
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(raw.constData()), raw.size() / 2);
}

// Reads through a new QSettings at each call, so values stored by a finished driver run are seen.
// A missing key gives an empty string.
QString iniValue(const QString& group, const QString& name)
{
    QSettings ini(SettingsStoreFileName(), QSettings::IniFormat);
    return ini.value(group + QLatin1Char('/') + name).toString();
}

// The value is on disk when this returns, as the driver run that follows reads the file from
// another process. A value stays for later runs until something overwrites it.
void setIni(const QString& group, const QString& name, const QVariant& value)
{
    QSettings ini(SettingsStoreFileName(), QSettings::IniFormat);
    ini.setValue(group + QLatin1Char('/') + name, value);
    ini.sync();
}

// Keeps the lines that begin with the prefix, in output order and without their line ends; a
// prefix further along in a line doesn't count. No hit gives an empty list, so callers assert the
// size before they index.
QStringList linesStarting(const QString& out, const QString& prefix)
{
    QStringList r;
    for (const QString& l : out.split(QLatin1Char('\n')))
        if (l.startsWith(prefix))
            r << l;
    return r;
}

// Gives each test an empty library and the German language. Other stored settings aren't reset
// here, so a test that depends on one sets it itself before it starts the window.
class MainWindowGui : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir().mkpath(GetApplicationDataFolder());
        // The captions and messages expected below are German, hence the fixed language.
        setIni(QStringLiteral("Settings"), QStringLiteral("Language"), QStringLiteral("DEU"));
        // A library of its own for each test.
        QFile::remove(GetDatabaseFileName());
        // The file is gone at this point, so the query can succeed only if the driver builds a
        // library with a title table first. A fatal failure in SetUp keeps the test body from
        // running.
        const auto r = mmktest::Mmkcli({QStringLiteral("sql"), QStringLiteral("select count(*) from title")});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    }
};

} // namespace

TEST_F(MainWindowGui, DumpsAllActionsPerCategory)
{
    const auto r = gui({QStringLiteral("dump actions"), QStringLiteral("dump caption")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList actions = linesStarting(r.out, QStringLiteral("action|"));
    // The total over the categories. A new action changes this figure and, if it belongs to Player
    // or Edit, the category's count below as well.
    EXPECT_EQ(actions.size(), 278);
    // The line end belongs to the expected text: without it, 38 would also match a count of 380.
    EXPECT_TRUE(r.out.contains(QStringLiteral("category|Player|38\n"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("category|Edit|42\n")));
    // The modifier key may be printed in German or English, so both spellings pass.
    EXPECT_TRUE(r.out.contains(QStringLiteral("action|File|acCommit|Über&nehmen...|F9 Strg+F9|")) ||
                r.out.contains(QStringLiteral("action|File|acCommit|Über&nehmen...|F9 Ctrl+F9|")))
        << r.out.toStdString();
    // A caption's trailing key becomes the entry's short-cut text.
    EXPECT_TRUE(r.out.contains(QStringLiteral("action|Tools|acFingerprintSearch|Musikerkennung/Autotagging|Strg+K|")) ||
                r.out.contains(QStringLiteral("action|Tools|acFingerprintSearch|Musikerkennung/Autotagging|Ctrl+K|")))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("caption|Melomark - "))) << r.out.toStdString();
    // No step asks for the close: the driver closes the window itself after the last one. The
    // first figure is 1 for a window that did close; a refused close gives 0, as the read-only
    // test shows.
    EXPECT_TRUE(r.out.contains(QStringLiteral("closed|1|0\n"))) << r.out.toStdString();
}

TEST_F(MainWindowGui, StartsAndClosesInOrderAndStoresItsValues)
{
    // Lines left by earlier runs would otherwise satisfy the search for this run's lines.
    QFile::remove(LogFileName());
    const auto r = gui({QStringLiteral("dump menu Datei1"), QStringLiteral("dump layout")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("0|Beenden2|&Beenden|"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("0|mnCreateCD|CD erstellen||0|"))) << "no disc recorder\n" << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("layout|1008x681|"))) << r.out.toStdString();
    const QString log = logText();
    // Checks the order as well as the presence. Each search begins one character after the last
    // hit: with a hit at 200, the next starts at 201. A missing line gives -1 and fails, while
    // qMax keeps the old position so that the remaining lines are still checked from there.
    int at = -1;
    for (const char* line : {"CreateMerge", "CreateExplorer", "FormCreate successfully done.", "-->FormDestroy", "<--FormDestroy"}) {
        const int next = log.indexOf(QLatin1String(line), at + 1);
        EXPECT_GT(next, at) << line << "\n" << log.toStdString();
        at = qMax(at, next);
    }
    // No step touches these two values, so they are what a plain start and close leaves in the
    // settings file. They are read after gui() has returned, when the driver is done.
    EXPECT_EQ(iniValue(QStringLiteral("Storage/Explorer"), QStringLiteral("EditHeight")), QStringLiteral("253"));
    EXPECT_EQ(iniValue(QStringLiteral("Settings/Playing"), QStringLiteral("ContinuousPlaying")), QStringLiteral("1"));
}

TEST_F(MainWindowGui, AHandlerThatThrowsIsLoggedShownAndTheWindowGoesOn)
{
    QFile::remove(LogFileName());
    // The order matters: await holds the script until the exception dialog is up, for at most a
    // minute, and only then can it be dumped. The close step is meant for that dialog, not the
    // main window, since the steps after it still get their answers.
    const auto r = gui({QStringLiteral("throw Kaputt im Handler"), QStringLiteral("await TUnhandledExceptionForm 60000"),
                        QStringLiteral("dump exception-dialog"), QStringLiteral("close"), QStringLiteral("wait 50"),
                        QStringLiteral("status weiter"), QStringLiteral("dump caption")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The exception dialog names the failure and offers the report; no
    // error box besides.
    EXPECT_EQ(r.out.count(QStringLiteral("error|")), 0) << r.out.toStdString();
    // The thrown text appears behind a fixed prefix, and the line end makes sure that nothing
    // follows it.
    EXPECT_TRUE(r.out.contains(QStringLiteral("exception|Melomark Fehlermeldung|Unhandled exception: Kaputt im Handler\n")))
        << r.out.toStdString();
    // The window still answers after the failure and closes normally.
    EXPECT_TRUE(r.out.contains(QStringLiteral("caption|Melomark - "))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("closed|1|0\n"))) << r.out.toStdString();
    // The log has to carry both the place, an event handler of the main form, and the thrown text,
    // so that a failure can be traced without the dialog.
    const QString log = logText();
    EXPECT_TRUE(log.contains(QStringLiteral("Exception in an event handler of TMainForm"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Kaputt im Handler"))) << log.toStdString();
}

TEST_F(MainWindowGui, PagesStatusProgressAndCancel)
{
    // The dumps stand between showing and hiding Cancel and after the second progress step, so
    // they catch the busy state. The last dump comes after "progress -1 -1" and catches the idle
    // one.
    const auto r = gui({QStringLiteral("page Liedtext"), QStringLiteral("page tsCDBurn"), QStringLiteral("dump pages"),
                        QStringLiteral("status !Fertig"), QStringLiteral("cancel show"), QStringLiteral("progress 0 10"),
                        QStringLiteral("wait 400"), QStringLiteral("progress 2 10"), QStringLiteral("dump progress"),
                        QStringLiteral("dump status"), QStringLiteral("cancel click"), QStringLiteral("progress -1 -1"),
                        QStringLiteral("cancel hide"), QStringLiteral("dump progress")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The last page step asked for tsCDBurn, yet the first page carries the flags here, and
    // tsCDBurn has zeros in the next check.
    EXPECT_TRUE(r.out.contains(QStringLiteral("page|0|TabSheet1|Allgemein|1|1|0\n"))) << "the CD page needs CD access\n" << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("page|9|tsCDBurn|CD brennen|0|0|0\n"))) << r.out.toStdString();
    // The 10 and the 2 are the maximum and position from "progress 2 10". After "progress -1 -1"
    // the same fields read 0, as checked further down.
    EXPECT_TRUE(r.out.contains(QStringLiteral("progress|1|1|10|2|1\n"))) << r.out.toStdString();
    // The captured number is the panel's width. The text was set as "!Fertig" but must show as
    // "Fertig": the leading mark isn't displayed.
    const QRegularExpression panel1(QStringLiteral("panel\\|1\\|(\\d+)\\|Fertig\n")), panel2(QStringLiteral("panel\\|2\\|(\\d+)\\|"));
    const auto p1 = panel1.match(r.out), p2 = panel2.match(r.out);
    // Fatal on purpose: without a match both captures would be empty strings, and the comparison
    // of widths would pass on nothing.
    ASSERT_TRUE(p1.hasMatch() && p2.hasMatch()) << r.out.toStdString();
    EXPECT_EQ(p1.captured(1), p2.captured(1)) << "panels 1 and 2 share the room";
    // Equal widths alone would also hold for two collapsed panels, so a lower bound goes with the
    // comparison.
    EXPECT_GT(p1.captured(1).toInt(), 300);
    EXPECT_TRUE(r.out.contains(QStringLiteral("cancel|1|1\n"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("cancelled\n"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("progress|0|0|0|"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("closed|1|0\n"))) << r.out.toStdString();
}

TEST_F(MainWindowGui, FirstImportBalloonOnAnEmptyLibrary)
{
    // The balloon needs two things: this flag and a library without titles, which SetUp has just
    // made.
    setIni(QStringLiteral("Settings"), QStringLiteral("FirstImportHint"), 1);
    const auto r = gui({QStringLiteral("wait 900"), QStringLiteral("dump balloon")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("balloon|import|1|Hinweis|Um mit Melomark arbeiten zu können,"))) << r.out.toStdString();
    // The flag isn't set again and the library is still empty, so a missing balloon here means
    // that the first run stored the fact that it was shown.
    const auto again = gui({QStringLiteral("wait 900"), QStringLiteral("dump balloon")});
    EXPECT_TRUE(again.out.contains(QStringLiteral("balloon||0|"))) << "shown once\n" << again.out.toStdString();
}

TEST_F(MainWindowGui, AJobsProgramEndsAtCloseAndAStrangerIsLeftAlone)
{
    // This process is a child of the test, not of the driver. Its id is passed to the window in a
    // message, and it must outlive the window all the same.
    QProcess stranger;
    stranger.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    // The process id used in the message below is valid only once the process has started.
    ASSERT_TRUE(stranger.waitForStarted());
    // Both programs would sleep for a minute, far longer than the script takes, so the job's early
    // end must come from the window's close.
    const auto r = gui({QStringLiteral("job sleep 60"), QStringLiteral("message 1817 %1 1").arg(stranger.processId()), QStringLiteral("wait 50")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("job|started|1\n"))) << r.out.toStdString();
    // By shell convention a program ended by a signal reports 128 plus the signal's number: 128 +
    // 15 for SIGTERM gives 143.
    EXPECT_TRUE(r.out.contains(QStringLiteral("job|sleep|143\n"))) << "SIGTERM, a failure for the waiter\n" << r.out.toStdString();
    EXPECT_EQ(stranger.state(), QProcess::Running);
    // Ended and waited for here, because the destructor of a QProcess that is still running prints
    // a warning and kills the child.
    stranger.kill();
    stranger.waitForFinished();
}

TEST_F(MainWindowGui, ShutDownKeepsPicturesOfUncommittedImports)
{
    // File names are appended directly below, so the folder must come with its closing separator.
    const QString filedata = GetFiledataFolder();
    QDir().mkpath(filedata + QStringLiteral("ABBA"));
    // Three cases: a picture in a sub-folder with a MetaData row, one at the top level with a row,
    // and one at the top level that no row names. Only the last may be removed at shut-down.
    const QString imported = filedata + QStringLiteral("ABBA/cover.jpg");
    const QString named = filedata + QStringLiteral("front.jpg");
    const QString shown = filedata + QStringLiteral("display.jpg");
    for (const QString& f : {imported, named, shown}) {
        // Three bytes are enough, as the test looks at whether the files exist and not at their
        // content.
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("jpg");
    }
    // The rows are written without any title being inserted, which is the state an import leaves
    // before it is committed. arg() with two strings fills both places in one pass, so a percent
    // sign in the first path isn't taken for a place holder.
    const auto ins = mmktest::Mmkcli({QStringLiteral("sql"),
                                      QStringLiteral("insert into MetaData (DataID, DataType, filename, preview) values (1, 1, '%1', 1), "
                                                     "(1, 1, '%2', 1)")
                                          .arg(imported, named)});
    ASSERT_EQ(ins.exitCode, 0) << ins.err.toStdString();
    // No steps at all: the window starts and closes, and the clean-up under test happens on that
    // way.
    const auto r = gui({});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(QFile::exists(imported));
    EXPECT_TRUE(QFile::exists(named));
    EXPECT_FALSE(QFile::exists(shown)) << "the window's own display extraction goes";
    const auto rows = mmktest::Mmkcli({QStringLiteral("sql"), QStringLiteral("select count(*) from MetaData")});
    EXPECT_TRUE(rows.out.contains(QStringLiteral("2"))) << rows.out.toStdString();
}

TEST_F(MainWindowGui, ARandomByteDatabaseEndsTheStartUp)
{
    // SetUp has left a valid library here; Truncate empties it, so none of its header or pages
    // survives below the junk.
    QFile db(GetDatabaseFileName());
    ASSERT_TRUE(db.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // 64 * 1024 gives 65536 bytes, each then drawn from 0 to 255. The bytes differ from run to
    // run, so the test depends on no particular pattern.
    QByteArray junk(64 * 1024, '\0');
    for (char& c : junk)
        c = char(QRandomGenerator::global()->bounded(256));
    db.write(junk);
    // Closing flushes the bytes to disk before the driver opens the file.
    db.close();
    const auto r = gui({QStringLiteral("dump caption")});
    // A damaged library ends the program with exit code 1, unlike missing icons, with which the
    // window still runs and the code is 0.
    EXPECT_EQ(r.exitCode, 1) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(logText().contains(QStringLiteral("Programm wird beendet."))) << logText().toStdString();
    EXPECT_EQ(QFileInfo(GetDatabaseFileName()).size(), junk.size()) << "the file is left as it was";
}

TEST_F(MainWindowGui, JunkInTheStoredLayoutGivesASaneWindow)
{
    // One kind of junk each: a height far too large, a negative width, a page index past the end,
    // a count that is no number, and a page name with a path in front of it.
    setIni(QStringLiteral("Storage/Explorer"), QStringLiteral("EditHeight"), 99999999);
    setIni(QStringLiteral("Settings"), QStringLiteral("pnlTreeView"), -40000);
    setIni(QStringLiteral("Settings"), QStringLiteral("ActivePageIndex"), 977);
    setIni(QStringLiteral("Settings/UndockedTabs"), QStringLiteral("Count"), QStringLiteral("junk"));
    setIni(QStringLiteral("Settings/UndockedTabs"), QStringLiteral("Item1"), QStringLiteral("../../tsLyrics"));
    const auto r = gui({QStringLiteral("dump layout"), QStringLiteral("dump pages")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The window's size must be the usual one despite the junk, so it is part of the pattern.
    // Since \d+ takes digits only, a negative size would not match either.
    const QRegularExpression re(QStringLiteral("layout\\|1008x681\\|(\\d+)\\|(\\d+)\\|"));
    const auto m = re.match(r.out);
    ASSERT_TRUE(m.hasMatch()) << r.out.toStdString();
    EXPECT_GE(m.captured(1).toInt(), 100);
    // 504 is half of the window's width of 1008, so the stored -40000 has to end up between 100
    // and 504.
    EXPECT_LE(m.captured(1).toInt(), 504);
    EXPECT_GE(m.captured(2).toInt(), 50);
    // The stored 99999999 must come out below the window's own height of 681.
    EXPECT_LT(m.captured(2).toInt(), 681);
    EXPECT_TRUE(r.out.contains(QStringLiteral("page|0|TabSheet1|Allgemein|1|1|0\n"))) << r.out.toStdString();
    // The last field is 1 for a page in its own window, so 0 shows that "../../tsLyrics" was not
    // taken as the name tsLyrics.
    EXPECT_TRUE(r.out.contains(QStringLiteral("page|1|tsLyrics|Liedtext|1|0|0\n"))) << "junk undocks nothing\n" << r.out.toStdString();
}

TEST_F(MainWindowGui, AMissingIconSetIsReportedAndTheWindowRuns)
{
    // A copy of the driver without the icons beside it.
    const QString dir = mmktest::FreshDir(QStringLiteral("noicons"));
    const QString bin = QFileInfo(mmktest::MmkcliPath()).absolutePath();
    ASSERT_TRUE(QFile::copy(mmktest::MmkcliPath(), dir + QStringLiteral("/mmkcli")));
    QFile::setPermissions(dir + QStringLiteral("/mmkcli"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The SQL and translation files go along, so that the icons are what this copy lacks. Only
    // plain files directly in the two folders are copied.
    for (const QString& sub : {QStringLiteral("SQL"), QStringLiteral("translations")}) {
        QDir().mkpath(dir + QLatin1Char('/') + sub);
        for (const QFileInfo& fi : QDir(bin + QLatin1Char('/') + sub).entryInfoList(QDir::Files))
            QFile::copy(fi.filePath(), dir + QLatin1Char('/') + sub + QLatin1Char('/') + fi.fileName());
    }
    // Started through Run() with its full path, because gui() would start the usual driver, which
    // has its icons.
    const auto r = mmktest::Run(dir + QStringLiteral("/mmkcli"), {QStringLiteral("gui"), QStringLiteral("dump caption")}, 120000);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList errors = linesStarting(r.out, QStringLiteral("error|"));
    // Fatal, since the checks below index the first entry and an empty list has none.
    ASSERT_EQ(errors.size(), 1) << "one box\n" << r.out.toStdString();
    EXPECT_TRUE(errors[0].contains(QStringLiteral("Loading icons failed"))) << r.out.toStdString();
    EXPECT_TRUE(errors[0].contains(QStringLiteral("MeloMKIcons.dll wurde nicht gefunden."))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("caption|Melomark - "))) << "a running window\n" << r.out.toStdString();
}

TEST_F(MainWindowGui, UndockedPagesComeBackAtTheNextStart)
{
    // The undock entry works on the current page, so Liedtext has to be selected first.
    const auto r = gui({QStringLiteral("page Liedtext"), QStringLiteral("click Abdocken1"), QStringLiteral("dump pages")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("page|1|tsLyrics|Liedtext|1|0|1\n"))) << "in a window of its own\n" << r.out.toStdString();
    // The stored name is the page's object name, not its caption Liedtext, so it doesn't depend on
    // the language.
    EXPECT_EQ(iniValue(QStringLiteral("Settings/UndockedTabs"), QStringLiteral("Item1")), QStringLiteral("tsLyrics"));
    const auto again = gui({QStringLiteral("dump pages")});
    // The middle flag may be either digit: the test is about the page being undocked again, which
    // the last field tells.
    EXPECT_TRUE(again.out.contains(QRegularExpression(QStringLiteral("page\\|1\\|tsLyrics\\|Liedtext\\|1\\|\\d\\|1\n"))))
        << again.out.toStdString();
}

TEST_F(MainWindowGui, ReadOnlyModeAsksForItsPasswordBeforeClosing)
{
    // --input supplies the answer to the password question that comes up at the close. Here it
    // differs from the password set by the readonly step.
    const auto wrong = gui({QStringLiteral("--input"), QStringLiteral("guess"), QStringLiteral("readonly 1 secret"),
                            QStringLiteral("dump actions")});
    ASSERT_EQ(wrong.exitCode, 0) << wrong.err.toStdString();
    // The 0 after the short-cut is the enabled state: read-only mode switches the import off.
    EXPECT_TRUE(wrong.out.contains(QStringLiteral("action|File|acExecuteImport|Musik &importieren...|F8|0|"))) << wrong.out.toStdString();
    EXPECT_TRUE(wrong.out.contains(QStringLiteral("error|Falsches Passwort!"))) << wrong.out.toStdString();
    // A wrong password refuses the close, yet the driver itself still ends with exit code 0, so
    // the refusal shows in this line alone.
    EXPECT_TRUE(wrong.out.contains(QStringLiteral("closed|0|0\n"))) << wrong.out.toStdString();
    const auto right = gui({QStringLiteral("--input"), QStringLiteral("secret"), QStringLiteral("readonly 1 secret")});
    EXPECT_TRUE(right.out.contains(QStringLiteral("closed|1|0\n"))) << right.out.toStdString();
}

TEST_F(MainWindowGui, MissingIconsAndAnUnwritableDataFolderGiveOneBox)
{
    // The driver without its icons, run by an ordinary user whose data folder
    // it may not write; the library lies outside that folder.
    // Below the build folder: the test home is closed to other users.
    QTemporaryDir scratch(mmktest::BinDir() + QStringLiteral("/../mainwindow-twofaults-XXXXXX"));
    ASSERT_TRUE(scratch.isValid());
    const QString d = scratch.path();
    const QString bin = QFileInfo(mmktest::MmkcliPath()).absolutePath();
    for (const QString& sub : {QStringLiteral("prog/SQL"), QStringLiteral("prog/translations"), QStringLiteral("home/config/Trovane"),
                               QStringLiteral("home/data/MeloMK"), QStringLiteral("db")})
        QDir().mkpath(d + QLatin1Char('/') + sub);
    ASSERT_TRUE(QFile::copy(mmktest::MmkcliPath(), d + QStringLiteral("/prog/mmkcli")));
    for (const QString& sub : {QStringLiteral("SQL"), QStringLiteral("translations")})
        for (const QFileInfo& fi : QDir(bin + QLatin1Char('/') + sub).entryInfoList(QDir::Files))
            QFile::copy(fi.filePath(), d + QStringLiteral("/prog/") + sub + QLatin1Char('/') + fi.fileName());
    {
        // DBFileName puts the library into db, so that locking the data folder later doesn't lock
        // the library too.
        QFile ini(d + QStringLiteral("/home/config/Trovane/MeloMK.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[Settings]\nLanguage=DEU\nDBFileName=%1/db/Melomark.db3\n").arg(d).toUtf8());
    }
    // Each level is listed because chmod doesn't descend, and the new folders' modes depend on the
    // umask. The scratch folder itself is created for its owner alone, so without wider rights the
    // other user couldn't even reach the program.
    const QStringList all = {QStringLiteral("prog"), QStringLiteral("prog/SQL"), QStringLiteral("prog/translations"), QStringLiteral("home"),
                             QStringLiteral("home/config"), QStringLiteral("home/config/Trovane"), QStringLiteral("home/data"),
                             QStringLiteral("home/data/MeloMK"), QStringLiteral("db")};
    ::chmod(QFile::encodeName(d).constData(), 0755);
    for (const QString& sub : all)
        ::chmod(QFile::encodeName(d + QLatin1Char('/') + sub).constData(), 0777);
    ::chmod(QFile::encodeName(d + QStringLiteral("/home/config/Trovane/MeloMK.ini")).constData(), 0666);
    ::chmod(QFile::encodeName(d + QStringLiteral("/prog/mmkcli")).constData(), 0755);
    for (const QString& sub : {QStringLiteral("prog/SQL"), QStringLiteral("prog/translations")})
        for (const QFileInfo& fi : QDir(d + QLatin1Char('/') + sub).entryInfoList(QDir::Files))
            ::chmod(QFile::encodeName(fi.filePath()).constData(), 0644);
    const QString home = d + QStringLiteral("/home");
    // Runs the copied driver as the ordinary user. env stands after the prefix, so the folders are
    // set for the process that user runs. With an empty prefix env becomes the program itself, as
    // takeFirst() splits off whatever comes first.
    auto run = [&](const QStringList& args) {
        QStringList cmd = mmktest::OrdinaryUserPrefix();
        cmd << QStringLiteral("env") << QStringLiteral("HOME=") + home << QStringLiteral("XDG_DATA_HOME=") + home + QStringLiteral("/data")
            << QStringLiteral("XDG_CONFIG_HOME=") + home + QStringLiteral("/config")
            << QStringLiteral("XDG_RUNTIME_DIR=") + home + QStringLiteral("/run") << d + QStringLiteral("/prog/mmkcli") << args;
        const QString program = cmd.takeFirst();
        return mmktest::Run(program, cmd, 120000);
    };
    // Root may write to a folder whatever its mode bits say, so the 0555 below has no effect
    // without an ordinary user. An empty prefix is fine when the test isn't run by root.
    if (mmktest::RunningAsRoot() && mmktest::OrdinaryUserPrefix().isEmpty())
        GTEST_SKIP() << "no ordinary user to run as";
    // Makes the library while the data folder can still be written, so the window's start
    // afterwards meets just the two faults under test.
    const auto made = run({QStringLiteral("sql"), QStringLiteral("select count(*) from title")});
    ASSERT_EQ(made.exitCode, 0) << made.out.toStdString() << made.err.toStdString();
    ::chmod(QFile::encodeName(home + QStringLiteral("/data/MeloMK")).constData(), 0555);
    // The data folder is locked for this run alone. It is opened again before the first check, so
    // a fatal failure can't leave a folder behind that the scratch clean-up is unable to empty.
    const auto r = run({QStringLiteral("gui"), QStringLiteral("dump caption")});
    ::chmod(QFile::encodeName(home + QStringLiteral("/data/MeloMK")).constData(), 0777);
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    const QStringList errors = linesStarting(r.out, QStringLiteral("error|"));
    ASSERT_EQ(errors.size(), 1) << "one box\n" << r.out.toStdString();
    EXPECT_TRUE(errors[0].contains(QStringLiteral("Loading icons failed"))) << r.out.toStdString();
    EXPECT_TRUE(errors[0].contains(QStringLiteral("MeloMKIcons.dll wurde nicht gefunden."))) << r.out.toStdString();
    // Found in the same single entry as the icon message: the two faults are joined in one box
    // rather than shown one after the other.
    EXPECT_TRUE(errors[0].contains(QStringLiteral("ist schreibgeschützt"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("caption|Melomark - "))) << "a running window\n" << r.out.toStdString();
}

TEST_F(MainWindowGui, TheWindowHidesInTheNotificationAreaAndComesBack)
{
    // Without a notification area (the offscreen desktop has none) the
    // entries have nothing to do and stay disabled.
    auto r = gui({QStringLiteral("dump handlers"), QStringLiteral("enable"), QStringLiteral("dump actions")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("handler|acMinimizeToTray|0"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("handler|Wiederherstellen2|0"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("|acMinimizeToTray|Anwendung in Infobereich minimieren|Ctrl+Alt+M|0|"))) << r.out.toStdString();
    // With one: the icon replaces the window and the menu's "Wiederherstellen"
    // brings it back.
    r = gui({QStringLiteral("tray install"), QStringLiteral("dump tray"), QStringLiteral("click acMinimizeToTray"), QStringLiteral("dump tray"),
             QStringLiteral("click Wiederherstellen2"), QStringLiteral("dump tray")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The first figure is the icon, the second the window: 0|1 before, 1|0 while hidden, 0|1 once
    // restored. Matching the three lines as one text also fixes their order.
    EXPECT_TRUE(r.out.contains(QStringLiteral("tray|0|1\ntray|1|0\ntray|0|1\n"))) << r.out.toStdString();
}

TEST_F(MainWindowGui, ShareAndWebEntriesOpenTheirSetAddressesAndStayOffWithoutOne)
{
    // Nothing set: nothing to open.
    auto r = gui({QStringLiteral("dump handlers")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    for (const char* entry : {"acFacebook", "acGooglePlus", "acTwitter", "mnWeb"})
        EXPECT_TRUE(r.out.contains(QStringLiteral("handler|%1|0").arg(QLatin1String(entry)))) << entry;

    // An opener stand-in that notes what it opens.
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    const QString opened = bin.filePath(QStringLiteral("opened.txt"));
    {
        QFile f(bin.filePath(QStringLiteral("xdg-open")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Appends its first argument as one line per call, so the file lists the addresses in the
        // order they were opened.
        f.write(QStringLiteral("#!/bin/sh\necho \"$1\" >> '%1'\n").arg(opened).toUtf8());
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    const QByteArray oldPath = qgetenv("PATH");
    // The old path stays behind the new folder, since the driver and the script still need the
    // system's programs.
    qputenv("PATH", bin.path().toUtf8() + ':' + oldPath);
    setIni(QStringLiteral("Settings"), QStringLiteral("HomePageURL"), QStringLiteral("https://melomark.example/"));
    setIni(QStringLiteral("Settings"), QStringLiteral("TwitterShareURL"), QStringLiteral("https://share.example/home"));
    // Set, but with a scheme that is no web address: the entry must stay off just like acFacebook,
    // which has nothing set.
    setIni(QStringLiteral("Settings"), QStringLiteral("GooglePlusShareURL"), QStringLiteral("javascript:alert(1)"));
    setIni(QStringLiteral("Settings"), QStringLiteral("ChangeLogURL"), QStringLiteral("https://melomark.example/changes"));
    r = gui({QStringLiteral("dump handlers"), QStringLiteral("click acTwitter"), QStringLiteral("click mnWeb")});
    // Restored before the first assertion, so a failure can't pass the changed PATH on to the
    // tests that follow.
    qputenv("PATH", oldPath);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("handler|acTwitter|1"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("handler|mnWeb|1"))) << r.out.toStdString();
    // No share page, or one that is no web address: off.
    EXPECT_TRUE(r.out.contains(QStringLiteral("handler|acFacebook|0"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("handler|acGooglePlus|0"))) << r.out.toStdString();
    QFile f(opened);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Two clicks, two addresses: acTwitter's first, then mnWeb's.
    ASSERT_EQ(lines.size(), 2) << lines.join(QLatin1Char('\n')).toStdString();
    // The text travels percent-encoded in one query item.
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("https://share.example/home?status=Geniales%20Programm"))) << lines[0].toStdString();
    // The umlaut travels as its two UTF-8 bytes, %C3%A4, and the comma as %2C. The text ends with
    // the home page's address, whose colon and slashes are encoded too, so it can't be mistaken
    // for part of the outer address.
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("Aufr%C3%A4umen%20von%20Musiksammlungen%2C%20https%3A%2F%2Fmelomark.example%2F")))
        << lines[0].toStdString();
    // mnWeb opens the change log's address as it was set, with nothing added; the home page's
    // address is used in the shared text.
    EXPECT_EQ(lines[1], QStringLiteral("https://melomark.example/changes"));
}
