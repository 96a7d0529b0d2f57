// The main window's player area end to end through "mmkcli gui": the docked
// playlist panel with next and previous, the quick filter's key flow, cut and
// paste of entries, a playlist window, the large player window, the playing
// title's stars, and stop.
#include "MainWindowSessionFixture.h"
#include "common/TestEnv.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using mmktest::Mmkcli;
using mainwindowtest::Lines;

// Each test hands a whole session to the program as a list of steps, run in order, and then reads
// the text it printed. Dump steps write lines with a fixed prefix, and Lines picks them out by
// that prefix, so the position of a line in the result tells which dump it came from. The programs
// inherit the environment set here and keep their data in the test's own directory.
class PlayerGui : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The skip comes before the environment is touched. TearDown runs even after a skip, and
        // the restore flag, still false, keeps it from writing empty values over the two
        // variables.
        if (!mmktest::HaveProgram(QStringLiteral("sox")))
            GTEST_SKIP() << "sox is missing";
        home = mmktest::FreshDir(QStringLiteral("playergui"));
        oldData = qgetenv("XDG_DATA_HOME");
        oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_DATA_HOME", (home + QStringLiteral("/data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/config")).toUtf8());
        // Set before the first assertion that can leave SetUp, so the environment is put back even
        // when the preparation fails.
        restore = true;
        // No question about the changed playlist may wait at the end of a run.
        ASSERT_EQ(mmktest::Mmkcli({"settings-store", "set", "Settings", "QuerySavePlaylist", "0"}).exitCode, 0);
        // Long enough that the cross-fade before a title's end (on by
        // default) does not end it at once.
        for (const char* n : {"a", "b", "c"}) {
            const QString f = home + QStringLiteral("/%1.wav").arg(QLatin1String(n));
            const auto r = mmktest::Run(QStringLiteral("sox"), {"-n", "-r", "44100", "-c", "2", f, "synth", "20", "sine", "440", "vol", "0.2"});
            ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
            files << f;
        }
    }
    void TearDown() override
    {
        if (!restore)
            return;
        qputenv("XDG_DATA_HOME", oldData);
        qputenv("XDG_CONFIG_HOME", oldConfig);
    }
    mmktest::RunResult Gui(const QStringList& steps) { return Mmkcli(QStringList{QStringLiteral("gui")} + steps, 120000); }
    // The step separates its files by blanks, so the paths must not contain blanks themselves.
    QString Add() const { return QStringLiteral("playlist add ") + files.join(QLatin1Char(' ')); }

    QString home;
    QStringList files;
    QByteArray oldData, oldConfig;
    bool restore = false;
};

} // namespace

TEST_F(PlayerGui, NextAndPreviousWalkThePanelsPlaylist)
{
    const auto r = Gui({"playlist show", Add(), "playlist focus 0", "action acPlayFile", "dump playlist", "action acPlayNextTrack",
                        "dump player", "dump playlist", "action acPlayPreviousTrack", "dump player", "action acStopPlaying",
                        "dump player", "dump playlist"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    const QStringList players = Lines(r.out, "player|");
    ASSERT_EQ(players.size(), 3) << r.out.toStdString();
    EXPECT_TRUE(players[0].startsWith(QStringLiteral("player|playing|") + files[1] + QLatin1Char('|'))) << players[0].toStdString();
    EXPECT_TRUE(players[1].startsWith(QStringLiteral("player|playing|") + files[0] + QLatin1Char('|'))) << players[1].toStdString();
    EXPECT_TRUE(players[2].startsWith(QStringLiteral("player|none|"))) << players[2].toStdString();
    const QStringList entries = Lines(r.out, "entry|");
    ASSERT_EQ(entries.size(), 9);
    EXPECT_EQ(entries[0], QStringLiteral("entry|0|%1|FSCP").arg(files[0]));
    // Entry 1 of the second dump. It has taken over the playing mark P but not F and S, so playing
    // on does not move the focus or the selection.
    EXPECT_EQ(entries[4], QStringLiteral("entry|1|%1|CP").arg(files[1]));
    EXPECT_EQ(entries[7], QStringLiteral("entry|1|%1|").arg(files[1])) << "stop clears the playing mark";
    // The fields after the prefix begin with the number of entries. The third holds the filter
    // text, empty here, and the last is the source mark.
    EXPECT_EQ(Lines(r.out, "playlist|").value(0), QStringLiteral("playlist|3|||1")) << "the shown panel is the source";
}

TEST_F(PlayerGui, TypingFiltersAndEnterShowsEverything)
{
    const auto r = Gui({"playlist show", Add(), "playlist focus 0", "playlist key b", "dump playlist", "playlist key down filter",
                        "dump playlist", "playlist key enter filter", "dump playlist"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList entries = Lines(r.out, "entry|");
    ASSERT_EQ(entries.size(), 9);
    // H marks an entry the filter hides. The first entry keeps focus and selection although it is
    // hidden, until the down key in the second dump moves them to b, the one visible entry.
    EXPECT_EQ(entries[0], QStringLiteral("entry|0|%1|FSH").arg(files[0])) << "the key arrives in the filter";
    EXPECT_EQ(entries[1], QStringLiteral("entry|1|%1|").arg(files[1]));
    EXPECT_EQ(entries[2], QStringLiteral("entry|2|%1|H").arg(files[2]));
    EXPECT_EQ(entries[4], QStringLiteral("entry|1|%1|FS").arg(files[1])) << "down walks the visible entries";
    EXPECT_EQ(entries[8], QStringLiteral("entry|2|%1|").arg(files[2])) << "enter empties the filter";
    const QStringList lists = Lines(r.out, "playlist|");
    // The filter text itself is checked as well: it is b after the key press and empty after
    // enter.
    EXPECT_EQ(lists.value(0).section(QLatin1Char('|'), 3, 3), QStringLiteral("b"));
    EXPECT_EQ(lists.value(2).section(QLatin1Char('|'), 3, 3), QString());
}

TEST_F(PlayerGui, CutAndPasteMoveEntriesAndAWindowOpensTheSavedList)
{
    const QString m3u = home + QStringLiteral("/list.m3u");
    // Entries 0 and 2 are cut one by one, not as a range, which leaves b alone. Focusing it and
    // pasting puts a and c below it, so the order becomes b, a, c.
    const auto r = Gui({"playlist show", Add(), "playlist select 0 2", "playlist key ctrl+x", "playlist focus 0", "playlist key ctrl+v",
                        "dump playlist", "playlist saveas " + m3u, "playlist window " + m3u, "dump playlist 1", "dump recentplaylists"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList entries = Lines(r.out, "entry|");
    // Three entries from the panel and three from window 1, which was opened from the saved file.
    ASSERT_EQ(entries.size(), 6) << r.out.toStdString();
    EXPECT_EQ(entries[0].section(QLatin1Char('|'), 2, 2), files[1]);
    EXPECT_EQ(entries[1].section(QLatin1Char('|'), 2, 2), files[0]);
    EXPECT_EQ(entries[2].section(QLatin1Char('|'), 2, 2), files[2]);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(entries[3 + i].section(QLatin1Char('|'), 2, 2), entries[i].section(QLatin1Char('|'), 2, 2)) << "the window reads the file";
    // Saving the list and opening it in a window both concern the same file, yet it is listed
    // once.
    EXPECT_EQ(Lines(r.out, "recent|"), QStringList{QStringLiteral("recent|") + m3u});
}

TEST_F(PlayerGui, StarsAndThePlayDetailsWindowFollowThePlayingTitle)
{
    const auto r = Gui({"playlist show", Add(), "playlist focus 1", "action acPlayFile", "stars hover 46", "dump playingtitle",
                        "stars click 83", "dump playingtitle", "action acShowPlayDetails", "dump playdetails", "action acStopPlaying",
                        "dump playingtitle"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList stars = Lines(r.out, "stars|");
    ASSERT_EQ(stars.size(), 3);
    // The first number counts half stars, so 5 is the two and a half under the pointer. The second
    // stays at -1 because hovering stores no rating; the click at 83 gives ten halves and the
    // value 100.
    EXPECT_EQ(stars[0], QStringLiteral("stars|5|-1|0")) << "the hover look: two and a half stars";
    EXPECT_EQ(stars[1], QStringLiteral("stars|10|100|0"));
    // After the stop the stars go back to 0 and -1, and the last field changes from 0 to 1.
    EXPECT_EQ(stars[2], QStringLiteral("stars|0|-1|1")) << "blank without a title";
    EXPECT_EQ(Lines(r.out, "title|").value(0).section(QLatin1Char('|'), 1, 1), QStringLiteral("b"));
    EXPECT_EQ(Lines(r.out, "row|").value(1), QStringLiteral("row|1|%1|1").arg(files[1]));
    EXPECT_EQ(Lines(r.out, "details|"), QStringList{QStringLiteral("details|1")});
}

TEST_F(PlayerGui, ThePlaylistsPopupCopiesItsEntriesShortOrLong)
{
    const auto r = Gui({"playlist show", Add(), "playlist focus 0", "click mnPECopyToClipboard", "dump cliptext", "click mnPECopyToClipboardLong",
                        "dump cliptext"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    const QStringList lines = Lines(r.out, "cliptext|");
    // A heading and one line per entry, twice.
    ASSERT_EQ(lines.size(), 8) << r.out.toStdString();
    const QStringList shortFirst = lines[1].section(QLatin1Char('|'), 1).split(QLatin1Char('\t'));
    EXPECT_EQ(shortFirst.size(), 3) << lines[1].toStdString();
    EXPECT_EQ(shortFirst.value(0), QStringLiteral("1"));
    // Taking the part from the first bar onwards removes the prefix but keeps further bars within
    // the copied text.
    EXPECT_EQ(lines[3].section(QLatin1Char('|'), 1).section(QLatin1Char('\t'), 0, 0), QStringLiteral("3"));
    // The long form names the files.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(lines[5 + i].endsWith(files[i])) << lines[5 + i].toStdString();
}
