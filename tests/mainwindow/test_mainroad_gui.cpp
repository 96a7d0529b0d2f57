// The main window's main road end to end through "mmkcli gui": import,
// commit, rollback and undo through the wizards, the details panel, the
// read-only mode, database switches and patches, the messages, the player
// around a commit, and the hand-over from a second MeloMK.
#include "MainWindowSessionFixture.h"
#include "common/TestEnv.h"
#include "core/SingleInstance.h"
#include "import/ImportTestUtil.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace {

using mmktest::Mmkcli;

// Runs the statement in a process of its own and returns one entry per non-empty output line, so
// it sees what the window's process left in the database. A failing statement marks the test as
// failed but lets it run on.
QStringList Sql(const QString& sql)
{
    const auto r = Mmkcli({QStringLiteral("sql"), sql});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

using mainwindowtest::Line;
using mainwindowtest::Lines;

// Searches subfolders too, so a count does not depend on the folders a commit creates below the
// target. An empty or missing folder gives 0.
int CountFiles(const QString& folder, const QString& pattern)
{
    int n = 0;
    for (QDirIterator it(folder, {pattern}, QDir::Files, QDirIterator::Subdirectories); it.hasNext(); it.next())
        ++n;
    return n;
}

// Runs each test against a private home, music folder and target folder. The library lives on disk
// under that home, so separate mmkcli runs within one test build on each other's results.
class MainRoadGui : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!mmktest::HaveProgram(QStringLiteral("sox")) || !mmktest::HaveProgram(QStringLiteral("lame")))
            GTEST_SKIP() << "sox or lame missing";
        // Each test has data and settings folders of its own.
        home = mmktest::FreshDir(QStringLiteral("roadhome"));
        // The old values are kept before they are replaced, and restore is set once that is done.
        // A skipped SetUp leaves it false, and TearDown then does not overwrite the variables with
        // empty values.
        oldData = qgetenv("XDG_DATA_HOME");
        oldConfig = qgetenv("XDG_CONFIG_HOME");
        // Child processes inherit these variables, so they have to be set before the first Mmkcli
        // call below; otherwise the settings would land in the user's own folders.
        qputenv("XDG_DATA_HOME", (home + QStringLiteral("/data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/config")).toUtf8());
        restore = true;
        music = mmktest::FreshDir(QStringLiteral("roadmusic"));
        target = mmktest::FreshDir(QStringLiteral("roadtarget"));
        // The tests compare the program's messages with their German texts, so the language is
        // fixed before the first window opens.
        ASSERT_EQ(Mmkcli({"settings-store", "set", "Settings", "Language", "DEU"}).exitCode, 0);
        ASSERT_EQ(Mmkcli({"settings", "set", "TargetDir", target}).exitCode, 0);
    }
    void TearDown() override
    {
        if (!restore)
            return;
        // A variable that was not set before comes back as an empty one, which the XDG rules treat
        // like an unset one.
        qputenv("XDG_DATA_HOME", oldData);
        qputenv("XDG_CONFIG_HOME", oldConfig);
    }
    // Titles "Song 1".. of one album in a folder of their own.
    QString Album(const QString& folder, const QString& artist, const QString& album, int titles)
    {
        // With folder "a" and titles 2 this makes a/1.mp3 as "Song 1", track 1, and a/2.mp3 as
        // "Song 2", track 2. It returns the folder, ready to be an import source.
        const QString dir = music + QLatin1Char('/') + folder;
        const QString wav = music + QStringLiteral("/.tone.wav");
        for (int t = 1; t <= titles; ++t)
            importtest::ToneMp3(wav, dir + QStringLiteral("/%1.mp3").arg(t), artist, album, QStringLiteral("Song %1").arg(t), t);
        // The shared source tone lies in the music folder itself and goes once all titles are
        // made.
        QFile::remove(wav);
        return dir;
    }
    // Options such as --answer, --input and --file come before the steps. Each call is a new start
    // of the program, so only what was stored carries over from one call to the next.
    mmktest::RunResult Gui(const QStringList& options, const QStringList& steps, int timeoutMs = 300000)
    {
        return Mmkcli(QStringList{QStringLiteral("gui")} + options + steps, timeoutMs);
    }
    QString DataFolder() const { return home + QStringLiteral("/data/MeloMK/"); }

    QString home, music, target;
    QByteArray oldData, oldConfig;
    bool restore = false;
};

} // namespace

// Goes through three states of the library: a committed album, a second import that is rolled
// back, and the same import again with the rollback refused. The counts at each stage rely on the
// stages before it.
TEST_F(MainRoadGui, ImportCommitRollbackAndUndoThroughTheWindow)
{
    const QString first = Album(QStringLiteral("a"), QStringLiteral("Anna Berg"), QStringLiteral("Album 1"), 3);
    // A wizard step comes before the action that opens that wizard, because it holds the values to
    // be filled in once the wizard shows.
    auto r = Gui({}, {"wizard sSourceDirA=" + first + " rNTIgnore=1", "action acExecuteImport", "wizard sTargetDirA=" + target,
                      "action acCommit", "dump status"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(Lines(r.out, "wizard|"), (QStringList{"wizard|import", "wizard|commit"})) << r.out.toStdString();
    EXPECT_EQ(Sql("select count(*) from title where preview = 1 and deleted = 0"), QStringList{"0"});
    EXPECT_EQ(CountFiles(target, QStringLiteral("*.mp3")), 3) << "the files are placed";

    // A second import, rolled back with two Yes.
    const QString second = Album(QStringLiteral("b"), QStringLiteral("Carl Dorn"), QStringLiteral("Album 2"), 2);
    // The rollback asks twice, and the answers are used up in the order given, one Yes for each
    // question.
    r = Gui({"--answer", "Yes", "--answer", "Yes"},
            {"wizard sSourceDirA=" + second + " rNTIgnore=1", "action acExecuteImport", "action acRollback", "dump actions"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Möchten Sie alle vorgenommenen Änderungen seit dem letzten Übernahmelauf verwerfen?")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("Sind Sie sicher, dass Sie alle Änderungen")));
    // This count leaves out the deleted filter: a rolled-back title may not stay behind even as a
    // deleted preview row.
    EXPECT_EQ(Sql("select count(*) from title where preview = 1"), QStringList{"0"});
    // Three titles were committed and two came with the second import; 3 instead of 5 shows that
    // the rollback took out the new ones and spared the committed ones.
    EXPECT_EQ(Sql("select count(*) from title where deleted = 0"), QStringList{"3"});
    const QString filedata = DataFolder() + QStringLiteral("Filedata");
    // Both a missing folder and an empty one pass; what must not remain is file data from the
    // rolled-back import.
    EXPECT_TRUE(!QFileInfo::exists(filedata) || QDir(filedata).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
    EXPECT_TRUE(Line(r.out, "action|Edit|acUndo|").contains(QStringLiteral("|0|"))) << Line(r.out, "action|Edit|acUndo|").toStdString();

    // A No at the first question changes nothing.
    r = Gui({"--answer", "No"}, {"wizard sSourceDirA=" + second + " rNTIgnore=1", "action acExecuteImport", "action acRollback"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The two titles of the second album are still there as a preview, so the refused rollback has
    // removed nothing.
    EXPECT_EQ(Sql("select count(*) from title where preview = 1 and deleted = 0"), QStringList{"2"});
}

// Follows one title through going to it, editing, saving and undoing. Each "dump details" adds one
// title-name line and one save line, so index 0 to 4 in both lists is the state after the matching
// stage.
TEST_F(MainRoadGui, DetailsPanelRenameSaveAndUndo)
{
    const QString a = Album(QStringLiteral("a"), QStringLiteral("Anna Berg"), QStringLiteral("Album 1"), 2);
    ASSERT_EQ(Mmkcli({"import", a}, 300000).exitCode, 0);
    // The second title: a start that restores the last focus shows the
    // album's first one.
    const QString id = Sql("select trackid from title where TrackName = 'Song 2'").value(0);
    ASSERT_FALSE(id.isEmpty());
    auto r = Gui({}, {"dump details", "gototrack " + id, "dump details", "edit sTrackName Renamed", "dump details", "save",
                      "dump details", "action acUndo", "dump details"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    const QStringList names = Lines(r.out, "field|sTrackName|");
    ASSERT_EQ(names.size(), 5) << r.out.toStdString();
    // Without this check the next one could pass merely because the start already showed Song 2,
    // and gototrack would go untested.
    EXPECT_NE(names[0], QStringLiteral("field|sTrackName|Song 2|0")) << "not yet gone to";
    EXPECT_EQ(names[1], QStringLiteral("field|sTrackName|Song 2|0"));
    // Index 3 is the dump after saving: the new name, with the last field 0 because the panel is
    // still editable.
    EXPECT_EQ(names[3], QStringLiteral("field|sTrackName|Renamed|0")) << "saved and shown again";
    const QStringList saves = Lines(r.out, "save|");
    ASSERT_EQ(saves.size(), 5);
    // Index 1 is the title just shown, with nothing to save; index 2 is the same title after the
    // edit.
    EXPECT_EQ(saves[1], QStringLiteral("save|0"));
    EXPECT_EQ(saves[2], QStringLiteral("save|1")) << "an edit enables Speichern";
    // Read from the database and not from the panel, so the undo must have reached the stored
    // title. In between it was called "Renamed".
    EXPECT_EQ(Sql("select TrackName from title where deleted = 0 order by trackid"), (QStringList{"Song 1", "Song 2"})) << "undone";
}

TEST_F(MainRoadGui, ReadOnlyModeOnAndOff)
{
    const QString a = Album(QStringLiteral("a"), QStringLiteral("Anna Berg"), QStringLiteral("Album 1"), 1);
    ASSERT_EQ(Mmkcli({"import", a}, 300000).exitCode, 0);
    const QString id = Sql("select trackid from title").value(0);
    // The first two entries set the password and repeat it. "wrong" goes to the second
    // acReadOnlyMode, which must fail, and the last "pw" to the third, which switches the mode
    // off.
    auto r = Gui({"--input", "pw", "--input", "pw", "--input", "wrong", "--input", "pw"},
                 {"action acReadOnlyMode", "gototrack " + id, "dump details", "edit sTrackName X", "action acReadOnlyMode",
                  "dump details", "action acReadOnlyMode", "dump details"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    const QStringList names = Lines(r.out, "field|sTrackName|");
    ASSERT_EQ(names.size(), 3);
    // The last field of a field line is 1 while the panel is read-only and 0 while it can be
    // edited.
    EXPECT_EQ(names[0], QStringLiteral("field|sTrackName|Song 1|1")) << "read-only";
    // The edit step is refused while the mode is on, so the later dumps still show Song 1 and not
    // X.
    EXPECT_TRUE(r.out.contains(QStringLiteral("edit|readonly")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("Falsches Passwort!")));
    EXPECT_EQ(names[1], QStringLiteral("field|sTrackName|Song 1|1")) << "a wrong password keeps it on";
    EXPECT_EQ(names[2], QStringLiteral("field|sTrackName|Song 1|0")) << "off again";

    // Two different entries leave the mode off.
    r = Gui({"--input", "a", "--input", "b"}, {"action acReadOnlyMode", "gototrack " + id, "dump details"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Passwörter stimmt nicht überein!")));
    // A trailing 0 means the panel can still be edited: the mismatch has not switched the mode on
    // with either of the two passwords.
    EXPECT_EQ(Line(r.out, "field|sTrackName|"), QStringLiteral("field|sTrackName|Song 1|0"));
}

TEST_F(MainRoadGui, NewAndSwitchedDatabaseWithTheirCaptions)
{
    const QString other = home + QStringLiteral("/Other.db3");
    const QString bad = home + QStringLiteral("/bad.db3");
    {
        // 4096 times "x" lacks the header an SQLite file begins with, so the file exists and can
        // be chosen but cannot be opened as a library.
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    // The --file values are used up in order: Other.db3 for the new database, bad.db3 for the
    // switch.
    auto r = Gui({"--file", other, "--file", bad}, {"dump caption", "action acNewDatabase", "dump caption", "action acChangeDatabase",
                                                    "dump caption"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    const QStringList captions = Lines(r.out, "caption|");
    ASSERT_EQ(captions.size(), 3);
    // The standard library shows no file name; only the caption of the newly made one ends with
    // its name in brackets.
    EXPECT_FALSE(captions[0].contains(QLatin1Char('('))) << captions[0].toStdString();
    EXPECT_TRUE(captions[1].endsWith(QStringLiteral(" (Other.db3)"))) << captions[1].toStdString();
    EXPECT_TRUE(QFileInfo::exists(other));
    EXPECT_TRUE(r.out.contains(QStringLiteral("error|"))) << "the failed switch is shown";
    // Equal captions mean Other.db3 is still the open library after the failed switch, and not the
    // broken file or the standard one.
    EXPECT_EQ(captions[2], captions[1]) << "the previous library stays open";
}

// Both halves use the same patch content and differ in the file name alone, so the name decides
// whether the patch is taken.
TEST_F(MainRoadGui, APatchThatFailsVerificationIsNotCopied)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("roadpatch"));
    const QString bad = dir + QStringLiteral("/fix.lpatch");
    {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("update title set TrackName = 'x';\n");
    }
    auto r = Gui({"--file", bad}, {"click Patch1"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Die gewählte Datei ist keine Melomark Patch Datei.")));
    EXPECT_FALSE(QFileInfo::exists(DataFolder() + QStringLiteral("fix.lpatch")));

    // Named with its verification code, it is copied after Yes.
    const QString code = Mmkcli({"db", "patchname", bad}).out.trimmed();
    ASSERT_FALSE(code.isEmpty());
    // The code goes between the base name and the extension, giving fix, then the code, then
    // .lpatch.
    const QString good = dir + QStringLiteral("/fix") + code + QStringLiteral(".lpatch");
    ASSERT_TRUE(QFile::copy(bad, good));
    r = Gui({"--file", good, "--answer", "Yes"}, {"click Patch1"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Die Änderungen werden erst nach einem neuen Programmstart wirksam.")));
    // The copy keeps its full name, code included. The patch itself is not applied in this run, as
    // the message about the next program start says.
    EXPECT_TRUE(QFileInfo::exists(DataFolder() + QFileInfo(good).fileName()));
}

TEST_F(MainRoadGui, MessagesAsTable)
{
    const QString a = Album(QStringLiteral("a"), QStringLiteral("Anna Berg"), QStringLiteral("Album 1"), 2);
    ASSERT_EQ(Mmkcli({"import", a}, 300000).exitCode, 0);
    const QString id = Sql("select trackid from title order by trackid").value(0);
    // The steps share one run, so each dump shows the state left by what came before it. The last
    // message is followed by one more road dump, whose presence shows that the window is still
    // working through its script.
    auto r = Gui({}, {"gototrack " + id, "treerefresh edit edit", "dump road", "msg 1806 1 0", "dump actions", "msg 1813 0 0",
                      "dump balloon", "msg 1804 -1 0", "dump road"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    const QStringList road = Lines(r.out, "road|");
    ASSERT_EQ(road.size(), 2);
    // "treerefresh edit edit" asks for editing twice in a row; the 1 in the third field shows that
    // the two requests were joined into one start.
    EXPECT_TRUE(road[0].startsWith(QStringLiteral("road|0|1|"))) << "two refreshes start one edit";
    EXPECT_TRUE(Line(r.out, "action|File|acCommit|").contains(QStringLiteral("|1|1|"))) << Line(r.out, "action|File|acCommit|").toStdString();
    EXPECT_TRUE(Line(r.out, "balloon|").contains(QStringLiteral("Ungültige Syntax für die Tagsuche!")));
}

// An in-place edit in the main window's list: the title shows in the list,
// an album in the tree, and editing goes on in the cell the edit moved to;
// the explorer does it all itself, no private message reaches the window.
TEST_F(MainRoadGui, InPlaceListEditsShowWithoutAnyMessage)
{
    const QString a = Album(QStringLiteral("a"), QStringLiteral("Anna Berg"), QStringLiteral("Album 1"), 2);
    ASSERT_EQ(Mmkcli({"import", a}, 300000).exitCode, 0);
    const QString id = Sql("select trackid from title order by trackid").value(0);
    // One edit with the place where its result should appear and the row where the editor should
    // stand afterwards.
    struct Case {
        const char* edit;
        const char* shown; // in the list's rows, or in the tree's when tree is set
        bool tree;
        QString editingRow; // the list row whose editor is open afterwards
    };
    // The cases run in this order on one library, so the second starts with the title already
    // renamed. Editing row 0 moves the editor to row 1, and editing row 1 moves it to row 0.
    const Case cases[] = {
        {"edit list 0 0 \"Song Eins\"", "|Song Eins|", false, QStringLiteral("1")},
        {"edit list 1 2 \"Album Zwei\"", "|Album Zwei|", true, QStringLiteral("0")},
    };
    for (const Case& c : cases) {
        // msglog comes before the edit so that the edit itself is recorded, and settle lets queued
        // work finish before the list and the tree are dumped.
        auto r = Gui({}, {"gototrack " + id, "msglog", c.edit, "settle", "dump list", "dump tree", "dump msglog", "dump road"});
        ASSERT_EQ(r.exitCode, 0) << c.edit << r.out.toStdString() << r.err.toStdString();
        QStringList rows, nodes, editing;
        // List lines "ROW|IMAGE|MARKS|TEXT…" (a text per shown column), tree
        // lines "LEVEL|CAPTION|IMAGE|MARKS".
        for (const QString& line : r.out.split(QLatin1Char('\n'))) {
            // Even an empty line splits into one empty part, so f[0] exists for each line; toInt
            // then fails on it and numbered stays false.
            const QStringList f = line.split(QLatin1Char('|'));
            bool numbered = false;
            f[0].toInt(&numbered);
            // List and tree lines both begin with a number, so the field count tells them apart:
            // more than ten for a list row, exactly four for a tree node.
            if (numbered && f.size() > 10) {
                rows << line;
                // MARKS is a comma-separated list, compared entry by entry, so a longer mark that
                // merely contains "editing" does not count.
                if (f[2].split(QLatin1Char(',')).contains(QStringLiteral("editing")))
                    editing << f[0];
            } else if (numbered && f.size() == 4) {
                nodes << line;
            }
        }
        const QStringList& where = c.tree ? nodes : rows;
        EXPECT_TRUE(where.join(QLatin1Char('\n')).contains(QLatin1String(c.shown))) << c.edit << "\n" << r.out.toStdString();
        // Comparing the whole list also catches a second editor left open in another row.
        EXPECT_EQ(editing, QStringList{c.editingRow}) << c.edit << "\n" << r.out.toStdString();
        // Nothing may follow the bar: an entry there would be a private message that reached the
        // window.
        EXPECT_EQ(Line(r.out, "msglog|"), QStringLiteral("msglog|")) << c.edit;
        EXPECT_TRUE(Line(r.out, "road|").startsWith(QStringLiteral("road|0|1|"))) << c.edit << ": one queued edit start";
    }
}

TEST_F(MainRoadGui, CommitWhilePlayingStopsAndPlaysOnFromTheSamePlace)
{
    // The tone lies outside the music and target folders and is not imported, so the commit has no
    // reason to move the file being played.
    const QString wav = mmktest::FreshDir(QStringLiteral("roadplay")) + QStringLiteral("/tone.wav");
    ASSERT_EQ(mmktest::Run(QStringLiteral("sox"), {"-n", "-r", "44100", "-c", "2", wav, "synth", "10", "sine", "440"}).exitCode, 0);
    // Both rounds use one library. The first round's album is committed by then, so the paused
    // round brings another folder and album to have something to commit.
    for (const bool paused : {false, true}) {
        // Something to commit each time.
        const QString a = Album(paused ? QStringLiteral("p") : QStringLiteral("a"), QStringLiteral("Anna Berg"),
                                paused ? QStringLiteral("Album 2") : QStringLiteral("Album 1"), 1);
        ASSERT_EQ(Mmkcli({"import", a}, 300000).exitCode, 0);
        QStringList steps{"play " + wav, "wait 1500"};
        if (paused)
            steps << QStringLiteral("media 47");
        steps << QStringLiteral("dump player") << "wizard sTargetDirA=" + target << QStringLiteral("action acCommit") << QStringLiteral("dump player");
        auto r = Gui({}, steps);
        ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
        const QStringList players = Lines(r.out, "player|");
        // One dump before the commit and one after it.
        ASSERT_EQ(players.size(), 2) << r.out.toStdString();
        // Field 0 is the word "player" and field 1 the state, so "player|paused|" gives "paused".
        EXPECT_EQ(players[0].section(QLatin1Char('|'), 1, 1), paused ? QStringLiteral("paused") : QStringLiteral("playing"));
        // The whole lines are compared, so a player that came back in the right state but started
        // the file over would fail too.
        EXPECT_EQ(players[1], players[0]) << "same file, state and byte position after the commit";
        EXPECT_TRUE(r.out.contains(QStringLiteral("wizard|commit")));
    }
}

// None of the cases has a closing step of its own: the question comes when the program closes at
// the end of its script, and the closed line tells whether the window really went.
TEST_F(MainRoadGui, ClosingWhilePlayingAsksFirst)
{
    const QString wav = mmktest::FreshDir(QStringLiteral("roadclose")) + QStringLiteral("/tone.wav");
    ASSERT_EQ(mmktest::Run(QStringLiteral("sox"), {"-n", "-r", "44100", "-c", "2", wav, "synth", "10", "sine", "440"}).exitCode, 0);
    struct {
        QStringList steps;
        QString answer;
        // How often the program asks. The stopped case is given a No but expects 0 questions and a
        // closed window, which shows that the answer was not used.
        int questions;
        const char* closed;
    } cases[] = {
        {{"play " + wav, "wait 300"}, QStringLiteral("No"), 1, "closed|0|0\n"},
        {{"play " + wav, "wait 300"}, QStringLiteral("Yes"), 1, "closed|1|0\n"},
        {{"play " + wav, "wait 300", "media 13"}, QStringLiteral("No"), 0, "closed|1|0\n"}, // stopped: no question
    };
    for (const auto& c : cases) {
        auto r = Gui({QStringLiteral("--answer"), c.answer}, c.steps);
        ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
        const QStringList asked = Lines(r.out, "question|");
        EXPECT_EQ(asked.size(), c.questions) << r.out.toStdString();
        // The stopped case has no question line, so there is no first entry to look at.
        if (!asked.isEmpty()) {
            EXPECT_TRUE(asked[0].contains(QStringLiteral("Möchten Sie Melomark beenden?"))) << asked[0].toStdString();
        }
        EXPECT_TRUE(r.out.contains(QLatin1String(c.closed))) << c.answer.toStdString() << "\n" << r.out.toStdString();
    }
}

// Fields 4 and 5 of the player line are the volume and the mute flag, so "0|1" is a muted player
// with its volume shown as 0.
TEST_F(MainRoadGui, MuteTwiceAndAtVolumeZero)
{
    auto r = Gui({}, {"media 8", "dump player", "media 8", "dump player", "media 9", "media 9", "dump player"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    const QStringList p = Lines(r.out, "player|");
    ASSERT_EQ(p.size(), 3);
    // Taken from the second dump, after unmuting, since the volume in the first reads 0. The start
    // volume itself is not fixed by the test.
    const QString before = p[1].section(QLatin1Char('|'), 4, 4);
    EXPECT_EQ(p[0].section(QLatin1Char('|'), 4, 5), QStringLiteral("0|1")) << "muted";
    EXPECT_EQ(p[1].section(QLatin1Char('|'), 5, 5), QStringLiteral("0")) << "unmuted";
    // The two volume steps together take off 10, and the result stops at 0: from 50 it is 40, from
    // 5 it is 0.
    EXPECT_EQ(p[2].section(QLatin1Char('|'), 4, 4).toInt(), std::max(0, before.toInt() - 10));
}

// The first process waits for a command line from outside while the real program is started with
// files to import. The titles must end up in the library through the first process, and the second
// has to leave promptly.
TEST_F(MainRoadGui, ASecondStartHandsItsImportOver)
{
    const QString a = Album(QStringLiteral("a"), QStringLiteral("Anna Berg"), QStringLiteral("Album 1"), 3);
    const QString x = a + QStringLiteral("/1.mp3"), y = a + QStringLiteral("/2.mp3"), z = a + QStringLiteral("/3.mp3");
    const QString missing = a + QStringLiteral("/gone.mp3");
    QProcess first;
    first.setProgram(mmktest::MmkcliPath());
    first.setArguments({"gui", "idle 60000 cmdline", "dump road"});
    first.start();
    ASSERT_TRUE(first.waitForStarted());
    // The running instance listens once its socket is there.
    QElapsedTimer t;
    t.start();
    // A second start before the socket exists would find nobody to hand over to and would open as
    // an instance of its own.
    while (!QFileInfo::exists(TSingleInstance::SocketPath()) && t.elapsed() < 60000)
        QThread::msleep(50);
    ASSERT_TRUE(QFileInfo::exists(TSingleInstance::SocketPath()));
    // Restarted so that the limit below measures the second start alone, without the first one's
    // start-up.
    t.restart();
    // The file before /import and the missing one between the others are there on purpose: neither
    // may turn up as a title or keep the files after it from being imported.
    const auto second = mmktest::Run(mmktest::BinDir() + QStringLiteral("/MeloMK"), {x, "/import", y, missing, z}, 30000);
    EXPECT_EQ(second.exitCode, 0) << second.err.toStdString();
    EXPECT_LT(t.elapsed(), 15000) << "the second start ends at once";
    ASSERT_TRUE(first.waitForFinished(120000));
    const QString out = QString::fromUtf8(first.readAllStandardOutput());
    EXPECT_EQ(first.exitCode(), 0) << out.toStdString() << first.readAllStandardError().toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("road|1|"))) << out.toStdString();
    // Song 1 stood before the switch and is left out, gone.mp3 does not exist, and so y and z
    // remain. They are still previews, because nothing has committed them.
    EXPECT_EQ(Sql("select TrackName from title where preview = 1 and deleted = 0 order by TrackName"), (QStringList{"Song 2", "Song 3"}));
    EXPECT_FALSE(QFileInfo::exists(DataFolder() + QStringLiteral("mmk.param")));
}

// The library is still empty here: the test checks that the command line switch starts the check,
// that the cancel control is hidden again and that a report is written.
TEST_F(MainRoadGui, CleanRunsTheConsistencyCheckWithCancelShown)
{
    auto r = Gui({}, {"cmdline /CLEAN", "dump road", "dump status"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(Line(r.out, "road|"), QStringLiteral("road|1|0|1|1|0")) << r.out.toStdString();
    EXPECT_EQ(Line(r.out, "cancel|"), QStringLiteral("cancel|0|0")) << "hidden again afterwards";
    EXPECT_TRUE(QFileInfo::exists(DataFolder() + QStringLiteral("consistency.txt")));
}

TEST_F(MainRoadGui, AHotKeyWithExactModifiersMutesAndUnmutes)
{
    // HKMute on Ctrl+Shift+F12 with the standard media keys off.
    ASSERT_EQ(Mmkcli({"settings-store", "set", "Settings\\Hotkeys\\HKPrev", "Default", "0"}).exitCode, 0);
    // 123 is the virtual-key code of F12, and 3 stands for Ctrl and Shift together. Both are
    // stored before the window starts, so the key is there from the beginning.
    ASSERT_EQ(Mmkcli({"settings-store", "set", "Settings\\Hotkeys\\HKMute", "VK", "123"}).exitCode, 0);
    ASSERT_EQ(Mmkcli({"settings-store", "set", "Settings\\Hotkeys\\HKMute", "Modifiers", "3"}).exitCode, 0);
    // The middle press adds Alt and must change nothing. If it toggled as well, the second dump
    // would show the player unmuted and the third would show it muted again.
    auto r = Gui({}, {"key Ctrl+Shift+F12", "dump player", "key Ctrl+Shift+Alt+F12", "dump player", "key Ctrl+Shift+F12", "dump player"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    const QStringList p = Lines(r.out, "player|");
    ASSERT_EQ(p.size(), 3);
    EXPECT_EQ(p[0].section(QLatin1Char('|'), 4, 5), QStringLiteral("0|1")) << "muted: " << p[0].toStdString();
    EXPECT_EQ(p[1].section(QLatin1Char('|'), 4, 5), QStringLiteral("0|1")) << "Alt also held: no hot key";
    EXPECT_EQ(p[2].section(QLatin1Char('|'), 5, 5), QStringLiteral("0")) << "unmuted: " << p[2].toStdString();
}

TEST_F(MainRoadGui, LoggingEntriesShowAndStoreTheLogLevel)
{
    // The store's values as the menu opens: switch off ticks only "Ausgeschaltet".
    ASSERT_EQ(Mmkcli({"settings-store", "set", "", "Logging", "0"}).exitCode, 0);
    auto r = Gui({}, {"dump menu mnDatabaseTools"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Collects the names of the ticked logging entries: a line such as "1|mnLogOff|…|1" gives
    // "mnLogOff". A list and not a single name, so that two ticks at once fail the comparison.
    auto ticked = [](const QString& out) {
        QStringList names;
        for (const QString& l : out.split(QLatin1Char('\n')))
            if (l.startsWith(QLatin1String("1|mnLog")) && l.endsWith(QLatin1String("|1")))
                names << l.section(QLatin1Char('|'), 1, 1);
        return names;
    };
    EXPECT_EQ(ticked(r.out), QStringList{QStringLiteral("mnLogOff")}) << r.out.toStdString();

    // Each entry stores its switch and level and is the one ticked afterwards.
    const struct {
        const char* entry;
        const char* logging;
        // The order of the cases matters. mnLogOff changes the switch and leaves the level alone,
        // so its "1" is what mnLogInfo stored just before; moved behind mnLogError it would have
        // to read "3".
        const char* level;
    } cases[] = {{"mnLogDebug", "1", "0"}, {"mnLogError", "1", "3"}, {"mnLogWarn", "1", "2"}, {"mnLogInfo", "1", "1"}, {"mnLogOff", "0", "1"}};
    for (const auto& c : cases) {
        r = Gui({}, {QStringLiteral("click %1").arg(QLatin1String(c.entry)), "dump menu mnDatabaseTools"});
        ASSERT_EQ(r.exitCode, 0) << c.entry << r.err.toStdString();
        EXPECT_EQ(ticked(r.out), QStringList{QLatin1String(c.entry)}) << c.entry;
        // Read back by a separate process after the window has ended, so the values must have
        // reached the store and not just the menu.
        EXPECT_EQ(Mmkcli({"settings-store", "get", "", "Logging"}).out.trimmed(), QLatin1String(c.logging)) << c.entry;
        EXPECT_EQ(Mmkcli({"settings-store", "get", "", "LogLevel"}).out.trimmed(), QLatin1String(c.level)) << c.entry;
    }
}

TEST_F(MainRoadGui, AlbumTrackCountsAreRecounted)
{
    const QString a = Album(QStringLiteral("a"), QStringLiteral("Anna Berg"), QStringLiteral("Album 1"), 3);
    auto r = Gui({}, {"wizard sSourceDirA=" + a + " rNTIgnore=1", "action acExecuteImport", "wizard sTargetDirA=" + target, "action acCommit"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Spoils the stored count between two runs of the window. The album really has 3 titles, so a
    // result of 3 can only come from counting again.
    Sql(QStringLiteral("update album set trackcount = 99 where main = 1"));
    r = Gui({}, {"click rackcountneuberechnen1", "dump status"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(Sql(QStringLiteral("select trackcount from album where main = 1 and deleted = 0")), QStringList{"3"});
}

// The files are moved on disk first, and the library learns of it afterwards: the dialog changes
// the stored paths and moves no files itself.
TEST_F(MainRoadGui, BasePathOfTheCollectionIsReplacedInTheLibrary)
{
    const QString a = Album(QStringLiteral("a"), QStringLiteral("Anna Berg"), QStringLiteral("Album 1"), 2);
    auto r = Gui({}, {"wizard sSourceDirA=" + a + " rNTIgnore=1", "action acExecuteImport", "wizard sTargetDirA=" + target, "action acCommit"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString moved = mmktest::FreshDir(QStringLiteral("roadmoved"));
    // FreshDir leaves an existing folder, and QDir::rename does not replace one, so the empty
    // folder has to go and only its path is kept.
    ASSERT_TRUE(QDir().rmdir(moved));
    ASSERT_TRUE(QDir().rename(target, moved)) << "the collection moves";

    // Wildcards are refused and the dialog stays; then the change runs with Yes.
    r = Gui({"--answer", "OK", "--answer", "Yes", "--answer", "OK"},
            {"click acChangeLibPath", "set sSource=" + target + "* sTarget=" + moved, "press OK", "set sSource=" + target,
             "wait 200", "dump widgets", "press OK"});
    // The answers go in turn to the refusal of the wildcard, the question before the change and
    // the closing message. The second set step corrects sSource alone, as sTarget is still filled
    // in from the first try.
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Die Verwendung von Platzhaltern (* oder ?) ist nicht zulässig."))) << r.out.toStdString();
    // Two entries, one for each title of the album.
    EXPECT_TRUE(r.out.contains(QStringLiteral("Verarbeitung durchgeführt. Es wurden 2 Einträge geändert"))) << r.out.toStdString();
    const QStringList files = Sql(QStringLiteral("select filename from title where main = 1 and deleted = 0 order by filename"));
    ASSERT_EQ(files.size(), 2);
    for (const QString& f : files) {
        // The slash belongs to the comparison: without it, a sibling folder whose name merely
        // begins like the new one would pass.
        EXPECT_TRUE(f.startsWith(moved + QLatin1Char('/'))) << f.toStdString();
        EXPECT_TRUE(QFileInfo::exists(f)) << f.toStdString();
    }
    // cleanPath drops a trailing slash, so the stored folder matches whether or not it is written
    // with one.
    EXPECT_EQ(QDir::cleanPath(Mmkcli({"settings", "get", "TargetDir"}).out.trimmed()), moved) << "the base folder follows";
}

TEST_F(MainRoadGui, ResettingAllSettingsAsksTwiceAndEnds)
{
    // A value that is easy to recognise later: 333 must outlast the refused reset and be gone
    // after the confirmed one.
    ASSERT_EQ(Mmkcli({"settings-store", "set", "Settings", "WidthSearchBox", "333"}).exitCode, 0);
    // A No at the second question keeps everything.
    auto r = Gui({"--answer", "Yes", "--answer", "No"}, {"click acClearRegistry", "dump caption"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    // Both questions must have been asked; otherwise the value could have survived because the
    // reset did not get as far as the second one.
    EXPECT_EQ(Lines(r.out, "question|").size(), 2) << r.out.toStdString();
    EXPECT_EQ(Mmkcli({"settings-store", "get", "Settings", "WidthSearchBox"}).out.trimmed(), QStringLiteral("333"));
    // Yes, Yes: the stored settings go and the program ends.
    r = Gui({"--answer", "Yes", "--answer", "Yes"}, {"click acClearRegistry"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    // There is no closing step in this run, and both questions belong to the reset, so the window
    // has to end by itself.
    EXPECT_TRUE(r.out.contains(QStringLiteral("closed|1|0\n"))) << r.out.toStdString();
    // Reading a value that is not stored ends with a non-zero exit code, which tells a removed
    // value from an empty one.
    EXPECT_NE(Mmkcli({"settings-store", "get", "Settings", "WidthSearchBox"}).exitCode, 0) << "the value is gone";
}

// Dumps the player three times: while playing, with the CD dialog open over it, and after the
// dialog has closed.
TEST_F(MainRoadGui, CDImportStopsThePlayerAndBringsItBack)
{
    const QString wav = mmktest::FreshDir(QStringLiteral("roadcd")) + QStringLiteral("/tone.wav");
    ASSERT_EQ(mmktest::Run(QStringLiteral("sox"), {"-n", "-r", "44100", "-c", "2", wav, "synth", "10", "sine", "440"}).exitCode, 0);
    // The dialog opens over a playing title, which stops, and plays on from
    // the same place when the dialog closes without a rip.
    auto r = Gui({"--answer", "Yes"}, {"play " + wav, "wait 1000", "dump player", "click acImportCD", "dump window", "dump player", "close",
                                       "dump player"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    // Makes sure the dialog really came up; without it the player would have had no reason to
    // stop, and the comparison at the end would prove little.
    EXPECT_TRUE(Line(r.out, "window|").startsWith(QStringLiteral("window|TCDRipForm|"))) << r.out.toStdString();
    const QStringList p = Lines(r.out, "player|");
    ASSERT_EQ(p.size(), 3) << r.out.toStdString();
    // Any state other than playing will do here; what counts is that the title does not go on
    // while the dialog is open.
    EXPECT_NE(p[1].section(QLatin1Char('|'), 1, 1), QStringLiteral("playing")) << p[1].toStdString();
    EXPECT_EQ(p[0].section(QLatin1Char('|'), 1, 1), QStringLiteral("playing")) << p[0].toStdString();
    EXPECT_EQ(p[2], p[0]) << "same file, state and position afterwards";
}
