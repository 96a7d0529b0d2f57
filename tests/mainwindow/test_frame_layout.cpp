// The start-up and shut-down order of the main window's core, its failure
// rules, and the stored layout values.
#include "core/LibraryEvents.h"
#include "core/Logging.h"
#include "core/Registry.h"
#include "common/TestEnv.h"
#include "mainwindow/CrashReport.h"
#include "mainwindow/MainFrame.h"
#include "mainwindow/MainLayout.h"
#include "mainwindow/WindowState.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Records the steps the hooks run.
struct Steps {
    QStringList done;
    std::function<void()> hook(const char* name)
    {
        return [this, name] { done << QLatin1String(name); };
    }
};

void wire(TMainFrame& f, Steps& s)
{
    f.Hooks.CreateSettings = [&s] {
        s.done << QStringLiteral("settings");
        return QString();
    };
    f.Hooks.CreateMerge = s.hook("merge");
    f.Hooks.CreateExplorer = s.hook("explorer");
    f.Hooks.BindExplorer = s.hook("bind");
    f.Hooks.ReloadTree = s.hook("reload");
    f.Hooks.ExecuteCommandLine = s.hook("commandline");
    f.Hooks.EndTrans = s.hook("endtrans");
    f.Hooks.CleanupPictureFiles = s.hook("pictures");
    f.Hooks.SaveWindowState = s.hook("state");
    f.Hooks.FreeObjects = s.hook("free");
    f.Hooks.Terminate = [&s](int code) { s.done << QStringLiteral("terminate %1").arg(code); };
    f.Hooks.ShowInitErrors = s.hook("box");
}

} // namespace

TEST(MainFrame, StartsAndEndsInOrder)
{
    TMainFrame f;
    Steps s;
    wire(f, s);
    f.FormCreate();
    f.Initialize();
    EXPECT_FALSE(f.InitFailed());
    f.FormActivate(false); // before the first show: nothing to finish yet
    EXPECT_FALSE(f.StartupComplete());
    f.FormShow();
    EXPECT_TRUE(f.StartupComplete());
    f.FormShow();
    f.FormActivate(false);
    f.FormDestroy();
    f.FormDestroy(); // the second only logs
    EXPECT_EQ(s.done, QStringList({QStringLiteral("settings"), QStringLiteral("merge"), QStringLiteral("explorer"), QStringLiteral("bind"),
                                   QStringLiteral("reload"), QStringLiteral("commandline"), QStringLiteral("endtrans"),
                                   QStringLiteral("pictures"), QStringLiteral("state"), QStringLiteral("free")}));
    const QString log = GetRecentLogLines(200, 0);
    int at = -1;
    for (const char* line : {"CreateMerge", "CreateExplorer", "FormCreate successfully done.", "-->FormDestroy", "FormDestroy.CleanUpProcessList",
                             "<--FormDestroy", "Attempt to free MainForm twice, bailing out."}) {
        const int next = log.indexOf(QLatin1String(line), at + 1);
        EXPECT_GT(next, at) << line << "\n" << log.toStdString();
        at = qMax(at, next);
    }
}

// The commit actions' state is loaded while the window is still hidden (the
// start window shows meanwhile); the first show neither counts again nor
// misses a notice of the library that came in between.
TEST(MainFrame, CommitStateLoadedWhileHiddenIsKeptAtTheFirstShow)
{
    TMainFrame f;
    Steps s;
    wire(f, s);
    int asked = 0;
    f.Hooks.CommitCounts = [&asked] {
        TCommitCounts c;
        c.Titles = [&asked] {
            ++asked;
            return 2;
        };
        return c;
    };
    f.FormCreate();
    f.Initialize();
    f.PrepareShow();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(f.Actions().Enabled(QStringLiteral("acCommit")));
    EXPECT_TRUE(f.Actions().Enabled(QStringLiteral("acRollback")));
    EXPECT_FALSE(f.StartupComplete()) << "the rest waits for the first show";
    LibraryEvents().NotifyPending(false);
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.Actions().Enabled(QStringLiteral("acCommit"))) << "the notices are followed from then on";
    f.FormShow();
    EXPECT_TRUE(f.StartupComplete());
    EXPECT_EQ(asked, 1) << "the first show does not count again";
    EXPECT_FALSE(f.Actions().Enabled(QStringLiteral("acCommit")));
    EXPECT_EQ(s.done, QStringList({QStringLiteral("settings"), QStringLiteral("merge"), QStringLiteral("explorer"), QStringLiteral("bind"),
                                   QStringLiteral("reload"), QStringLiteral("commandline")}));
}

TEST(MainFrame, FailedSettingsEndTheStartUp)
{
    TMainFrame f;
    Steps s;
    wire(f, s);
    f.Hooks.CreateSettings = [] { return QStringLiteral("file is not a database"); };
    f.FormCreate();
    EXPECT_TRUE(f.InitFailed());
    f.Initialize();
    f.FormShow();
    f.FormActivate(true);
    EXPECT_FALSE(f.StartupComplete());
    EXPECT_FALSE(f.VersionCheckStarted());
    EXPECT_EQ(s.done, QStringList({QStringLiteral("terminate 1")})) << "no merge engine, no explorer";
    EXPECT_TRUE(GetRecentLogLines(50, 0).contains(QStringLiteral("Programm wird beendet.")));

    TMainFrame g;
    Steps t;
    wire(g, t);
    g.Hooks.CreateExplorer = [] { throw std::runtime_error("no tree"); };
    g.FormCreate();
    EXPECT_TRUE(g.InitFailed());
    EXPECT_FALSE(t.done.contains(QStringLiteral("explorer")));
}

TEST(MainFrame, InitializeCollectsErrorsInOneBox)
{
    TMainFrame f;
    Steps s;
    wire(f, s);
    f.Hooks.LoadIcons = [] { throw std::runtime_error("invalid iconfile"); };
    f.Hooks.DataFolderWritable = [] { return false; };
    f.Hooks.DataFolder = [] { return QStringLiteral("/data/MeloMK"); };
    f.FormCreate();
    f.Initialize();
    EXPECT_FALSE(f.InitFailed()) << "both failures let the start-up go on";
    const QStringList lines = f.InitErrors().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("Loading icons failed: invalid iconfile"));
    EXPECT_EQ(lines[1], QStringLiteral("MeloMKIcons.dll wurde nicht gefunden. Bitte installieren Sie die Anwendung erneut."));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Der Ordner für die Anwendungsdaten (/data/MeloMK) ist schreibgeschützt.")));
    EXPECT_EQ(s.done.count(QStringLiteral("box")), 1);
    EXPECT_FALSE(s.done.contains(QStringLiteral("terminate 1")));

    TMainFrame declined;
    Steps d;
    wire(declined, d);
    declined.Hooks.CheckVersionChange = [] { return false; };
    declined.FormCreate();
    declined.Initialize();
    EXPECT_TRUE(declined.InitFailed());
    EXPECT_TRUE(d.done.contains(QStringLiteral("terminate 1")));
}

TEST(MainFrame, StartupVersionCheckCounts)
{
    const struct {
        int stored;
        bool allow;
        bool checks;
        int after;
    } rows[] = {{0, false, false, 1}, {1, false, false, 1}, {4, true, true, 5}, {5, true, false, 5}, {0, true, true, 1}};
    for (const auto& r : rows) {
        RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("FirstVersionCheckCount"), r.stored);
        TMainFrame f;
        f.FormActivate(r.allow);
        EXPECT_EQ(f.VersionCheckStarted(), r.checks) << r.stored << " " << r.allow;
        EXPECT_EQ(RegistryReadIntegerDefault(QStringLiteral("Settings"), QStringLiteral("FirstVersionCheckCount"), -1), r.after)
            << r.stored << " " << r.allow;
    }
}

TEST(MainFrame, CloseQueryAsksInOrder)
{
    struct Row {
        const char* what;
        TCloseQueryInput in;
        bool result;
    };
    auto base = [] {
        TCloseQueryInput in;
        in.AskReadOnlyPassword = [] { return false; };
        in.QueryCloseApp = [] { return false; };
        in.SavePlaylists = [] { return true; };
        return in;
    };
    TCloseQueryInput ro = base();
    ro.ReadOnly = true;
    TCloseQueryInput playing = base();
    playing.Playing = true;
    TCloseQueryInput job = base();
    job.JobRunning = true;
    TCloseQueryInput failed = base();
    failed.InitFailed = true;
    failed.Playing = true;
    failed.JobRunning = true;
    failed.SavePlaylists = [] { return false; };
    TCloseQueryInput unsaved = base();
    unsaved.SavePlaylists = [] { return false; };
    const Row rows[] = {{"plain", base(), true},       {"read-only, wrong password", ro, false}, {"playing, No", playing, false},
                        {"job running", job, false},   {"start-up failed", failed, true},         {"playlist kept", unsaved, false}};
    for (const Row& r : rows)
        EXPECT_EQ(FormCloseQuery(r.in), r.result) << r.what;
}

TEST(Layout, StoredSizesStaySane)
{
    EXPECT_EQ(TreePanelWidth(50, 96, 1008), 100);
    EXPECT_EQ(TreePanelWidth(5000, 96, 1008), 504);
    EXPECT_EQ(TreePanelWidth(-300000, 96, 1008), 100);
    EXPECT_EQ(EditPanelHeight(253, 96, 600, 60, 5), 253);
    EXPECT_EQ(EditPanelHeight(253, 96, 300, 60, 5), 188) << "four fifths of the room";
    EXPECT_EQ(EditPanelHeight(10, 96, 600, 60, 5), 50);
    EXPECT_EQ(EditPanelHeight(99999999, 96, 600, 60, 5), 428);
    EXPECT_EQ(SharedStatusPanelWidth(1008, 22, 55, 65), 433);
    EXPECT_EQ(SharedStatusPanelWidth(1009, 22, 55, 65), 433) << "an odd remainder is lost";
    EXPECT_EQ(SearchBandWidths(1000, 300, 0, 400, 100).Band3, 250);
    const QList<bool> visible = {true, true, true, false, true, true, true, true, true, false, true, false};
    EXPECT_EQ(RestoredPageIndex(1, false, visible), 1);
    EXPECT_EQ(RestoredPageIndex(11, false, visible), 0) << "video without the browser";
    EXPECT_EQ(RestoredPageIndex(3, false, visible), 0) << "a hidden page";
    EXPECT_EQ(RestoredPageIndex(0x10001, false, visible), 1) << "low 16 bits";
    EXPECT_EQ(RestoredPageIndex(-7, false, visible), 0);
    EXPECT_EQ(PageAfterChange(QStringLiteral("tsCDBurn"), false), QStringLiteral("TabSheet1"));
    EXPECT_EQ(PageAfterChange(QStringLiteral("tsCDBurn"), true), QStringLiteral("tsCDBurn"));
    EXPECT_EQ(PageHelpKeyword(QStringLiteral("tsFlexFilter")), QStringLiteral("flexfilter.htm"));
    EXPECT_EQ(PageHelpKeyword(QStringLiteral("tsLyrics")), QStringLiteral("main.htm"));
}

TEST(Layout, UndockedTabsIgnoreJunk)
{
    const QString key = QStringLiteral("Settings\\UndockedTabs");
    RegistryDeleteKey(key);
    EXPECT_TRUE(StoredUndockedTabs().isEmpty());
    RegistryWriteString(key, QStringLiteral("Count"), QStringLiteral("lots"));
    EXPECT_TRUE(StoredUndockedTabs().isEmpty());
    RegistryWriteInteger(key, QStringLiteral("Count"), 2000000000);
    RegistryWriteString(key, QStringLiteral("Item1"), QStringLiteral("TSLYRICS"));
    RegistryWriteString(key, QStringLiteral("Item2"), QStringLiteral("../../etc"));
    RegistryWriteString(key, QStringLiteral("Item3"), QStringLiteral("tsLyrics"));
    RegistryWriteString(key, QStringLiteral("Item4"), QStringLiteral("tsEqualizer"));
    EXPECT_EQ(StoredUndockedTabs(), QStringList({QStringLiteral("tsLyrics"), QStringLiteral("tsEqualizer")}));
    SaveUndockedTabs({QStringLiteral("tsQuality")});
    EXPECT_EQ(StoredUndockedTabs(), QStringList({QStringLiteral("tsQuality")}));
    RegistryDeleteKey(key);
}

TEST(WindowState, IdListsAndRecentPlaylists)
{
    EXPECT_EQ(ParseIdList(QStringLiteral("3\tx\t 5 \t\t-1\t2.5")), QList<int>({3, 5, -1}));
    QList<int> ids;
    for (int i = 1; i <= 25; ++i)
        ids << i;
    EXPECT_EQ(JoinIdList(ids).split(QLatin1Char('\t')).size(), 20);
    EXPECT_TRUE(JoinIdList(ids).startsWith(QStringLiteral("1\t2\t")));
    QStringList files;
    for (int i = 0; i < 35; ++i)
        files << QStringLiteral("/music/list%1.m3u").arg(i);
    SaveLastExternalPlaylists(files);
    EXPECT_EQ(RegistryReadIntegerDefault(QStringLiteral("MRU\\Playlist"), QStringLiteral("Count"), 0), 30);
    EXPECT_EQ(ReadLastExternalPlaylists(), files.mid(0, 30));
}

TEST(WindowState, PictureCleanupKeepsWhatTheLibraryNames)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("filedata"));
    QDir().mkpath(dir + QStringLiteral("/ABBA"));
    for (const QString& f : {QStringLiteral("/shown.jpg"), QStringLiteral("/named.jpg"), QStringLiteral("/ABBA/import.jpg")}) {
        QFile file(dir + f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    const int n = CleanupPictureFiles(dir, [&](const QString& path) { return path.endsWith(QLatin1String("named.jpg")); });
    EXPECT_EQ(n, 1);
    EXPECT_FALSE(QFile::exists(dir + QStringLiteral("/shown.jpg")));
    EXPECT_TRUE(QFile::exists(dir + QStringLiteral("/named.jpg")));
    EXPECT_TRUE(QFile::exists(dir + QStringLiteral("/ABBA/import.jpg")));
    // When the library cannot answer, nothing goes.
    EXPECT_EQ(CleanupPictureFiles(dir, [](const QString&) -> bool { throw std::runtime_error("locked"); }), 0);
}

TEST(CrashReport, WritesTheExceptionAndABacktrace)
{
    const QString file = mmktest::FreshDir(QStringLiteral("crash")) + QStringLiteral("/stacktrace.txt");
    ASSERT_TRUE(WriteCrashReport(file, QStringLiteral("boom")));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.startsWith(QStringLiteral("Unhandled exception: boom"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Backtrace:")));
    EXPECT_GT(text.count(QLatin1Char('\n')), 4) << "frames follow";
    EXPECT_FALSE(WriteCrashReport(QStringLiteral("/nonexistent-folder/x/stacktrace.txt"), QStringLiteral("x")));
}
