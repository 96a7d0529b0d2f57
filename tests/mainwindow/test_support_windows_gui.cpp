// The support windows through "mmkcli gui": the drag-and-drop collector
// (one nested level per drop: OK keeps, Cancel takes exactly that drop
// back), its progress text, the files it refuses, and the exception dialog
// that a fault no handler caught opens.
#include "common/TestEnv.h"
#include "common/TextLines.h"
#include "core/AppFolders.h"
#include "database/DatabaseFile.h"
#include "mainwindow/DndCollector.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using textlines::Rows;

// The last "title" rows of a run's output block that ends with the n-th
// "collector" row.
QStringList TitlesAt(const QString& out, int n)
{
    // A dump prints its title rows before its collector row, so that row closes a block. Blocks
    // count from zero: n = 1 returns the titles between the first and the second collector row.
    QStringList block;
    int seen = 0;
    for (const QString& line : out.split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("title|")))
            block << line;
        else if (line.startsWith(QStringLiteral("collector|"))) {
            // The counter is compared before it is raised, and the block is returned before it
            // would be cleared. Clearing keeps the titles of an earlier dump out of the next
            // block.
            if (seen++ == n)
                return block;
            block.clear();
        }
    }
    // With fewer than n + 1 collector rows the result is empty, the same as for a dump without
    // titles. Tests that care about the difference check the number of collector rows as well.
    return {};
}

// Most of these tests run one script in a separate mmkcli process and read the printed rows, where
// TitlesAt picks the titles of a given dump. The music files are made once for the suite and only
// read or copied afterwards, while the database is deleted before each test, so every script
// starts with an empty library. Within a script the order of commands matters: a dump shows the
// state at its own place between drops and button presses. The helpers for progress text and
// address sorting are called directly.
class SupportWindows : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = mmktest::FreshDir(QStringLiteral("dnd-music"));
        for (int i = 1; i <= 3; ++i) {
            // Each file is a one-second tone of its own, 400, 500 and 600 Hz for songs 1 to 3, so
            // the contents differ. Artist and album are the same in all three, and title and track
            // number tell them apart.
            const auto r = mmktest::Run(QStringLiteral("ffmpeg"),
                                        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                                         QStringLiteral("-i"), QStringLiteral("sine=frequency=%1:duration=1").arg(300 + 100 * i),
                                         QStringLiteral("-metadata"), QStringLiteral("title=Song %1").arg(i),
                                         QStringLiteral("-metadata"), QStringLiteral("artist=Dropper"),
                                         QStringLiteral("-metadata"), QStringLiteral("album=Dropped"),
                                         QStringLiteral("-metadata"), QStringLiteral("track=%1").arg(i), QStringLiteral("-y"),
                                         File(i)});
            ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        }
    }
    void SetUp() override
    {
        QDir().mkpath(GetApplicationDataFolder());
        // Removing the file is how the library is emptied; a file that is not there is no error.
        QFile::remove(GetDatabaseFileName());
    }
    // The path is built from dir, which SetUpTestSuite must have set; only the numbers 1 to 3 have
    // a file behind them.
    static QString File(int i) { return dir + QStringLiteral("/song%1.mp3").arg(i); }
    static QString dir;
};
QString SupportWindows::dir;

} // namespace

TEST_F(SupportWindows, ADropIsMarkedWhilePreviewedAndKeptUnmarkedAfterOK)
{
    // The two "dump dnd" commands surround the OK button, so block 0 is the preview and block 1
    // the accepted state.
    const auto r = mmktest::Mmkcli({QStringLiteral("gui"), QStringLiteral("open TDNDModeForm"),
                                    QStringLiteral("dnd-drop %1 %2").arg(File(1), File(2)), QStringLiteral("dump dnd"),
                                    QStringLiteral("dump dnd-preview"), QStringLiteral("press btnOK"), QStringLiteral("dump dnd")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The last field of a title row is the preview mark: 1 while the drop is undecided, NULL once
    // OK has accepted it.
    EXPECT_EQ(TitlesAt(r.out, 0), (QStringList{QStringLiteral("title|Song 1|1"), QStringLiteral("title|Song 2|1")}));
    // The node rows come from "dump dnd-preview", which runs before OK is pressed.
    EXPECT_TRUE(Rows(r.out, QStringLiteral("node")).contains(QStringLiteral("node|2|Dropper"))) << r.out.toStdString();
    EXPECT_EQ(TitlesAt(r.out, 1), (QStringList{QStringLiteral("title|Song 1|NULL"), QStringLiteral("title|Song 2|NULL")}));
    const QStringList state = Rows(r.out, QStringLiteral("collector"));
    ASSERT_EQ(state.size(), 2);
    // Imported, not rolled back, no preview; always on top.
    EXPECT_TRUE(state[1].startsWith(QStringLiteral("collector|1|0|0|"))) << state[1].toStdString();
    EXPECT_TRUE(state[1].endsWith(QStringLiteral("|1")));
}

TEST_F(SupportWindows, ACancelledSecondDropRemovesExactlyItsRows)
{
    // The answers are used up in order: "Cancel" goes to the first press of btnCancel, "No" to the
    // second. The first drop is accepted by OK before the second one starts, so it lies outside
    // the level that is taken back.
    const auto r = mmktest::Mmkcli({QStringLiteral("gui"), QStringLiteral("--answer"), QStringLiteral("Cancel"), QStringLiteral("--answer"),
                                    QStringLiteral("No"), QStringLiteral("open TDNDModeForm"),
                                    QStringLiteral("dnd-drop %1 %2").arg(File(1), File(2)), QStringLiteral("press btnOK"),
                                    QStringLiteral("dnd-drop %1").arg(File(3)), QStringLiteral("dump dnd"),
                                    // "Abbrechen" in the question keeps the preview open; "No" takes the drop back.
                                    QStringLiteral("press btnCancel"), QStringLiteral("dump dnd"), QStringLiteral("press btnCancel"),
                                    QStringLiteral("dump dnd")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Only song 3 carries the mark. The songs accepted earlier must stay NULL, or the preview
    // could not tell the new drop from the kept titles.
    EXPECT_EQ(TitlesAt(r.out, 0), (QStringList{QStringLiteral("title|Song 1|NULL"), QStringLiteral("title|Song 2|NULL"),
                                               QStringLiteral("title|Song 3|1")}));
    const QStringList state = Rows(r.out, QStringLiteral("collector"));
    ASSERT_EQ(state.size(), 3);
    // The three flags stand for imported, rolled back and preview open, so 1, 0, 1 means that
    // nothing has been taken back yet.
    EXPECT_TRUE(state[1].startsWith(QStringLiteral("collector|1|0|1|"))) << "the preview stays open after Cancel in the question";
    EXPECT_EQ(TitlesAt(r.out, 2), (QStringList{QStringLiteral("title|Song 1|NULL"), QStringLiteral("title|Song 2|NULL")}));
    // Now the drop is rolled back and the preview closed, while the imported flag stays set.
    EXPECT_TRUE(state[2].startsWith(QStringLiteral("collector|1|1|0|"))) << state[2].toStdString();
    // Each press of btnCancel asks anew; an answer of "Cancel" is not remembered for the next
    // press.
    EXPECT_EQ(Rows(r.out, QStringLiteral("question")).size(), 2);
}

// A dropped folder is scanned folder by folder, and the scan stores what it
// finished as it goes: inside the drop's level it must not, or Cancel would
// find the folder's rows already in the library's file.
TEST_F(SupportWindows, ACancelledFolderDropRemovesItsRows)
{
    const QString folder = mmktest::FreshDir(QStringLiteral("dnd-folder")) + QStringLiteral("/DroppedAlbum");
    // The subfolder gives the scan a second folder to go through, so the point between two
    // folders, where finished rows would be stored, is really passed.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/Extra")));
    ASSERT_TRUE(QFile::copy(File(3), folder + QStringLiteral("/song3.mp3")));
    ASSERT_TRUE(QFile::copy(File(2), folder + QStringLiteral("/Extra/song2.mp3")));
    const auto r = mmktest::Mmkcli({QStringLiteral("gui"), QStringLiteral("--answer"), QStringLiteral("No"),
                                    QStringLiteral("open TDNDModeForm"), QStringLiteral("dnd-drop %1").arg(File(1)),
                                    QStringLiteral("press btnOK"), QStringLiteral("dnd-drop %1").arg(folder), QStringLiteral("dump dnd"),
                                    QStringLiteral("press btnCancel"), QStringLiteral("dump dnd")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList dropped = TitlesAt(r.out, 0);
    // Song 1 from the accepted drop plus one file from each of the two folders make three titles.
    EXPECT_EQ(dropped.size(), 3) << r.out.toStdString();
    EXPECT_TRUE(dropped.contains(QStringLiteral("title|Song 3|1"))) << r.out.toStdString();
    // Both folder titles are gone and song 1 is still there, so the rollback reached no further
    // than its own drop.
    EXPECT_EQ(TitlesAt(r.out, 1), QStringList{QStringLiteral("title|Song 1|NULL")}) << r.out.toStdString();
    const QStringList state = Rows(r.out, QStringLiteral("collector"));
    ASSERT_EQ(state.size(), 2);
    EXPECT_TRUE(state[1].startsWith(QStringLiteral("collector|1|1|0|"))) << state[1].toStdString();
    // Nothing of the folder is left in the library's file either.
    EXPECT_EQ(mmktest::Mmkcli({QStringLiteral("sql"), QStringLiteral("select count(*) from title")}).out.trimmed(),
              QStringLiteral("1"));
}

TEST_F(SupportWindows, VanishedFilesAndNetworkAddressesAreNamedAndLeftOut)
{
    const QString gone = dir + QStringLiteral("/gone.mp3");
    // The first drop mixes a missing file, a good one and a network address; the second holds the
    // missing file alone. The dump comes after both, so it also shows that the second drop left
    // the library as it was.
    const auto r = mmktest::Mmkcli({QStringLiteral("gui"), QStringLiteral("open TDNDModeForm"),
                                    QStringLiteral("dnd-drop %1 %2 https://example.org/x.mp3").arg(gone, File(1)),
                                    QStringLiteral("press btnOK"), QStringLiteral("dnd-drop %1").arg(gone), QStringLiteral("dump dnd")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList questions = Rows(r.out, QStringLiteral("question"));
    // There is one message for each drop, not one for each file: the first names both the missing
    // file and the address.
    ASSERT_EQ(questions.size(), 2) << r.out.toStdString();
    EXPECT_TRUE(questions[0].contains(gone));
    EXPECT_TRUE(questions[0].contains(QStringLiteral("https://example.org/x.mp3")));
    EXPECT_EQ(TitlesAt(r.out, 0), QStringList{QStringLiteral("title|Song 1|NULL")});
    // A drop of only vanished files imports nothing and opens no preview.
    EXPECT_TRUE(Rows(r.out, QStringLiteral("collector")).value(0).startsWith(QStringLiteral("collector|1|0|0|")));
}

TEST(DndCollector, ProgressTextAndAddressSorting)
{
    // Both numbers count from zero, the second being the last index: 0 of 9 reads as item 1 of 10,
    // which is 10 percent.
    EXPECT_EQ(DndProgressText(0, 9), QStringLiteral("1/10 (10%)"));
    EXPECT_EQ(DndProgressText(9, 9), QStringLiteral("10/10 (100%)"));
    // Adding one to both numbers also keeps a single item from dividing by zero: 0 of 0 becomes
    // 1/1.
    EXPECT_EQ(DndProgressText(0, 0), QStringLiteral("1/1 (100%)"));
    // Negative numbers mean that there is no count to show, and a fixed text takes its place.
    EXPECT_EQ(DndProgressText(-1, -1), QStringLiteral("Ermittle Vorschau..."));
    // The running test program serves as a local file that is sure to exist.
    const QString existing = QCoreApplication::applicationFilePath();
    const TDndDropFiles d = SortDroppedAddresses({QUrl::fromLocalFile(existing), QUrl(QStringLiteral("file://server/share/a.mp3")),
                                                  QUrl(QStringLiteral("http://example.org/a.mp3")),
                                                  QUrl::fromLocalFile(QStringLiteral("/no/such/file.mp3"))});
    EXPECT_EQ(d.Files, QStringList{existing});
    EXPECT_EQ(d.Vanished, QStringList{QStringLiteral("/no/such/file.mp3")});
    EXPECT_EQ(d.Refused.size(), 2);
}

TEST_F(SupportWindows, TheCollectorShowsItsProgressAndFolderMenus)
{
    // The progress is set by command and without a drop, so the text is checked in the window
    // itself and must equal what DndProgressText(0, 9) gives.
    const auto r = mmktest::Mmkcli({QStringLiteral("gui"), QStringLiteral("open TDNDModeForm"), QStringLiteral("dnd-progress 0 9"),
                                    QStringLiteral("dump dnd")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList state = Rows(r.out, QStringLiteral("collector"));
    ASSERT_EQ(state.size(), 1);
    const QStringList f = state[0].split(QLatin1Char('|'));
    EXPECT_EQ(f.value(4), QStringLiteral("1/10 (10%)"));
    EXPECT_EQ(f.value(5), QStringLiteral("1"));
    EXPECT_EQ(f.value(6), QStringLiteral("2"));
    EXPECT_TRUE(Rows(r.out, QStringLiteral("folder")).contains(QStringLiteral("folder|mnS|Compilations|1"))) << r.out.toStdString();
}

TEST_F(SupportWindows, AFaultNoHandlerCaughtOpensTheExceptionDialog)
{
    // A trace left by an earlier run would satisfy the check at the end. The folder name already
    // ends with its separator, so the file name is appended directly.
    QFile::remove(GetApplicationDataFolder() + QStringLiteral("stacktrace.txt"));
    // The script waits for the dialog for up to 60 seconds before it dumps it. The limit for the
    // whole run is twice that, so a dialog that fails to appear is reported by the script and not
    // by a killed process.
    const auto r = mmktest::Mmkcli({QStringLiteral("gui"), QStringLiteral("open TMainForm"), QStringLiteral("raise-unhandled Kaputt im Test"),
                                    QStringLiteral("await TUnhandledExceptionForm 60000"), QStringLiteral("dump exception-dialog"),
                                    QStringLiteral("close")},
                                   120000);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    const QStringList rows = Rows(r.out, QStringLiteral("exception"));
    ASSERT_EQ(rows.size(), 1) << r.out.toStdString();
    EXPECT_EQ(rows[0], QStringLiteral("exception|Melomark Fehlermeldung|Unhandled exception: Kaputt im Test"));
    EXPECT_EQ(Rows(r.out, QStringLiteral("report-entry")).size(), 2);
    QFile f(GetApplicationDataFolder() + QStringLiteral("stacktrace.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Only the start is compared: the message is the first line, and what follows it depends on
    // the build.
    EXPECT_TRUE(f.readAll().startsWith("Unhandled exception: Kaputt im Test\n"));
}

// A second fault while the exception dialog shows gets no box of its own:
// the log keeps it as a nested exception, and the one dialog stays.
TEST_F(SupportWindows, ASecondFaultWhileTheDialogShowsIsOnlyLogged)
{
    // The search below takes the first nested entry in the log, so entries of earlier runs have to
    // go first.
    const QString log = GetApplicationDataFolder() + QStringLiteral("Logfile.txt");
    QFile::remove(log);
    // The await makes sure that the first dialog is open before the second and third faults are
    // raised; without it they might not count as nested.
    const auto r = mmktest::Mmkcli({QStringLiteral("gui"), QStringLiteral("open TMainForm"), QStringLiteral("raise-unhandled Erster Fehler"),
                                    QStringLiteral("await TUnhandledExceptionForm 60000"), QStringLiteral("raise-unhandled Zweiter Fehler"),
                                    QStringLiteral("raise-unhandled Dritter Fehler"), QStringLiteral("dump exception-dialog"),
                                    QStringLiteral("close")},
                                   120000);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    // The whole list is compared, so a second dialog would fail here just as a dialog whose text
    // was replaced by a later fault.
    EXPECT_EQ(Rows(r.out, QStringLiteral("exception")),
              QStringList{QStringLiteral("exception|Melomark Fehlermeldung|Unhandled exception: Erster Fehler")})
        << r.out.toStdString();
    // Neither an error row nor a question row may appear, which rules out that a later fault was
    // shown in some other box.
    EXPECT_TRUE(Rows(r.out, QStringLiteral("error")).isEmpty()) << r.out.toStdString();
    EXPECT_TRUE(Rows(r.out, QStringLiteral("question")).isEmpty()) << r.out.toStdString();
    // The log names the second fault as a nested one (UTF-16LE entries).
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray raw = f.readAll();
    // Each UTF-16 code unit takes two bytes, so the length passed is half the byte count.
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(raw.constData()), raw.size() / 2);
    const qsizetype nested = text.indexOf(QStringLiteral("--- Nested Exception ---"));
    // This has to stop the test: with -1 as its start, mid would read from the beginning of the
    // log and the next check would look at the wrong entry.
    ASSERT_GE(nested, 0) << text.right(3000).toStdString();
    // The fault is looked for in the 400 characters from the marker on, which ties its text to the
    // nested entry and not just to the log as a whole.
    EXPECT_TRUE(text.mid(nested, 400).contains(QStringLiteral("Zweiter Fehler"))) << text.mid(nested, 400).toStdString();
}
