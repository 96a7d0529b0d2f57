// Real mouse work on the main window from outside, on a real X server with a
// window manager: files and folders dragged from another program onto every
// part of the tree and onto the track list are imported, each with its
// balloon and its log line; a click on the tree's rows reaches them while a
// first-use balloon lies over them.
#include "MainWindowSessionFixture.h"
#include "common/RealDisplay.h"

#include <QStringDecoder>

namespace {

using mainwindowtest::Field;
using mainwindowtest::Lines;

class OutsideDropGui : public mainwindowtest::MainWindowSession {
protected:
    // A point "X|Y" of a dump line "KIND|X|Y…".
    static QStringList PointOf(const QString& line) { return {Field(line, 1), Field(line, 2)}; }
};

} // namespace

TEST_F(OutsideDropGui, OnARealXServerDragsFromAnotherProgramImportAndClicksPassTheBalloon)
{
    // An uncommitted album: the first-use hint to commit shows at the start.
    ImportedAlbum(QStringLiteral("a"), QStringLiteral("Anna Berg"), QStringLiteral("First Album"), 1);
    ASSERT_EQ(mmktest::Mmkcli({"settings-store", "set", "Settings", "FirstCommitHint", "1"}).exitCode, 0);
    // What is dragged in: a folder onto the tree's empty space, a file onto
    // its top node, a folder onto the list.
    const QString folder = Album(QStringLiteral("drop/folder"), QStringLiteral("Dora Vogt"), QStringLiteral("Dropped Folder"), 2);
    const QString file = Album(QStringLiteral("drop/file"), QStringLiteral("Emil Roth"), QStringLiteral("Dropped File"), 1) +
                         QStringLiteral("/1.mp3");
    const QString listed = Album(QStringLiteral("drop/listed"), QStringLiteral("Franz Lang"), QStringLiteral("Listed"), 3);

    mmktest::RealDisplay x;
    ASSERT_TRUE(x.Ok()) << x.Error().toStdString();
    mmktest::RunningProgram app(
        mmktest::MmkcliPath(),
        {"gui", "expandall", "wait 900", "dump treefocus", "dump balloonpos", "await-treefocus-change 60000", "dump balloon",
         "dump viewpos tree empty", "await-dump balloon \"Dateien verarbeitet: 2 \" 60000", "dump viewpos tree (root)",
         "await-dump balloon \"Dateien verarbeitet: 1 \" 60000", "dump viewpos list empty",
         "await-dump balloon \"Dateien verarbeitet: 3 \" 60000"},
        x.Environment());
    ASSERT_TRUE(app.Started());
    ASSERT_FALSE(app.ReadUntil(QStringLiteral("awaiting|treefocus")).isEmpty()) << app.Out().toStdString() << app.Err().toStdString();
    ASSERT_FALSE(x.WaitForWindow(QStringLiteral("^Melomark")).isEmpty());

    // The balloon lies over the tree's top rows; a click on the album's row
    // moves the tree's focus there and closes the balloon.
    ASSERT_EQ(app.ReadUntil(QStringLiteral("treefocus|"), 1000), QStringLiteral("treefocus|Meine Musik")) << app.Out().toStdString();
    ASSERT_EQ(Field(app.ReadUntil(QStringLiteral("balloonpos|"), 1000), 1), QStringLiteral("1")) << app.Out().toStdString();
    QString row;
    for (const QString& l : Lines(app.Out(), "balloonrow|"))
        if (Field(l, 3) == QLatin1String("First Album"))
            row = l;
    ASSERT_FALSE(row.isEmpty()) << "the balloon covers the top rows\n" << app.Out().toStdString();
    for (const QStringList& step : {QStringList{"mousemove", "--sync", Field(row, 1), Field(row, 2)}, QStringList{"click", "1"}})
        ASSERT_EQ(x.Xdotool(step).exitCode, 0) << step.join(QLatin1Char(' ')).toStdString();
    ASSERT_FALSE(app.ReadUntil(QStringLiteral("viewpos|"), 90000).isEmpty()) << app.Out().toStdString() << app.Err().toStdString();
    EXPECT_EQ(Lines(app.Out(), "treefocus|").value(1), QStringLiteral("treefocus|") + Field(row, 3)) << app.Out().toStdString();
    EXPECT_TRUE(app.Out().contains(QStringLiteral("\nballoon|commit|0|"))) << "a click on it closes the balloon\n" << app.Out().toStdString();

    // The other program: the three items in a window over the right end of
    // the screen, clear of the views' drop points.
    mmktest::RunningProgram source(mmktest::BinDir() + QStringLiteral("/mmk_dragsource"),
                                   {"1250", "820", folder, file, listed}, x.Environment());
    ASSERT_TRUE(source.Started());
    ASSERT_TRUE(source.WaitForLines(QStringLiteral("dragrow|"), 3, 60000)) << source.Out().toStdString() << source.Err().toStdString();
    const QStringList rows = Lines(source.Out(), "dragrow|");

    // The drag's answer from the window under the pointer, as the source
    // last reported it: it reports changes only.
    const auto lastAction = [&] {
        const QStringList said = Lines(source.Out(), "dragaction|");
        return said.isEmpty() ? QStringLiteral("none") : Field(said.last(), 1);
    };
    // Moves the pointer to and fro at (x, y) until the drag's answer there is
    // that action: each move is one position the drag reports to the window
    // under it.
    const auto moveUntil = [&](const QString& action, int px, int py) {
        for (int wiggle = 0; wiggle < 100; ++wiggle) {
            x.Xdotool({"mousemove", "--sync", QString::number(px + wiggle % 2), QString::number(py)});
            source.WaitForLines(QStringLiteral("dragaction|"), source.Count(QStringLiteral("dragaction|")) + 1, 200);
            if (lastAction() == action)
                return true;
        }
        return false;
    };
    // Drags item i of the source onto the point the i-th "viewpos" names: a
    // press, a move that starts the drag, a move over the bare screen (no
    // window takes the drag there), the move onto the target until the main
    // window takes the drag, the release.
    const auto drag = [&](int i) -> testing::AssertionResult {
        if (!app.WaitForLines(QStringLiteral("viewpos|"), i + 1, 90000))
            return testing::AssertionFailure() << "no drop point " << i << "\n" << app.Out().toStdString() << app.Err().toStdString();
        const QStringList to = PointOf(Lines(app.Out(), "viewpos|").value(i));
        const QStringList from{Field(rows[i], 2), Field(rows[i], 3)};
        for (const QStringList& step : {QStringList{"mousemove", "--sync", from[0], from[1]}, QStringList{"mousedown", "1"},
                                        QStringList{"mousemove", "--sync", QString::number(from[0].toInt() + 30), from[1]}})
            if (x.Xdotool(step).exitCode != 0)
                return testing::AssertionFailure() << "xdotool " << step.join(QLatin1Char(' ')).toStdString();
        const bool refused = moveUntil(QStringLiteral("none"), 5, 995);
        const bool accepted = refused && moveUntil(QStringLiteral("copy"), to[0].toInt(), to[1].toInt());
        x.Xdotool({"mouseup", "1"});
        if (!accepted)
            return testing::AssertionFailure() << "drag " << i << (refused ? " was not taken\n" : " was taken by the bare screen\n")
                                               << source.Out().toStdString() << app.Out().toStdString();
        return testing::AssertionSuccess();
    };
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(drag(i));
    ASSERT_TRUE(app.WaitForEnd(120000)) << app.Out().toStdString();
    const QString out = app.Out();
    ASSERT_EQ(app.ExitCode(), 0) << out.toStdString() << app.Err().toStdString();
    EXPECT_EQ(source.Count(QStringLiteral("dragged|")), 3) << source.Out().toStdString();

    // Each drop came up as the window's balloon, was logged, and imported its
    // files: onto the tree as they are tagged, onto the list into the album
    // the list shows (where "Song 1" is already).
    const QStringList balloons = Lines(out, "balloon|drop|1|Drag&Drop|");
    ASSERT_EQ(balloons.size(), 3) << out.toStdString();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Field(balloons[i], 4).contains(QStringLiteral("Erfolgreich importierte Dateien: %1 ").arg(i == 1 ? 1 : 2)))
            << balloons[i].toStdString();
    EXPECT_TRUE(Field(balloons[2], 4).contains(QStringLiteral("Bereits vorhandene Dateien: 1 "))) << balloons[2].toStdString();
    const auto titlesOf = [this](const QString& artist, const QString& album) {
        return Sql(QStringLiteral("select distinct trackname from title where main = 1 and deleted = 0 and artistid in (select artistid from artist "
                                  "where artistname = '%1') and albumid in (select albumid from album where albumname = '%2') "
                                  "order by trackname")
                       .arg(artist, album));
    };
    EXPECT_EQ(titlesOf(QStringLiteral("Dora Vogt"), QStringLiteral("Dropped Folder")), (QStringList{"Song 1", "Song 2"}));
    EXPECT_EQ(titlesOf(QStringLiteral("Emil Roth"), QStringLiteral("Dropped File")), QStringList{"Song 1"});
    EXPECT_EQ(titlesOf(QStringLiteral("Anna Berg"), QStringLiteral("First Album")), (QStringList{"Song 1", "Song 2", "Song 3"}));
    QFile log(DataFolder() + QStringLiteral("Logfile.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    QStringDecoder utf16(QStringConverter::Utf16LE);
    const QString text = utf16.decode(log.readAll());
    EXPECT_EQ(text.count(QStringLiteral("Drop: Dateien verarbeitet: ")), 3) << text.right(4000).toStdString();
}
