// Renames in the tree's rename box with real X keys (Xvfb, openbox,
// xdotool), as a user makes them: three in a row on the same artist, and one
// after two in-place edits in the track list. Only real key events show the
// fault this guards: the editor losing the focus while its edit is written
// ends the edit a second time from inside the first.
#include "MainWindowSessionFixture.h"
#include "common/RealDisplay.h"

namespace {

using mainwindowtest::Lines;

class TreeRenamesOnARealX : public mainwindowtest::MainWindowSession {
protected:
    void SetUp() override
    {
        MainWindowSession::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        CommittedAlbum(QStringLiteral("Album 1"), QStringLiteral("night drive"), QStringLiteral("Album 1"), 3);
        if (HasFailure())
            return;
        artist = AlbumPath(QStringLiteral("Album 1")).section(QLatin1Char('/'), 0, -2);
        ASSERT_TRUE(artist.endsWith(QLatin1String("/night drive"))) << artist.toStdString();
    }
    // xdotool steps, each of which must succeed.
    void Do(const mmktest::RealDisplay& x, const QList<QStringList>& steps)
    {
        for (const QStringList& step : steps) {
            const auto r = x.Xdotool(step);
            ASSERT_EQ(r.exitCode, 0) << step.join(QLatin1Char(' ')).toStdString() << ": " << r.err.toStdString();
        }
    }
    // F2 on the focused tree node, everything selected, the new name, Return.
    void Rename(const mmktest::RealDisplay& x, const QString& name)
    {
        Do(x, {{"key", "F2"}, {"key", "ctrl+a"}, {"type", "--delay", "20", name}, {"key", "Return"}});
    }
    // The x and y of the n-th "viewpos|" or "cellpos|" line.
    static QStringList Position(mmktest::RunningProgram& app, const char* prefix, int n)
    {
        return Lines(app.Out(), prefix).value(n - 1).split(QLatin1Char('|')).mid(1);
    }
    static std::string Said(mmktest::RunningProgram& app)
    {
        return (app.Out() + QStringLiteral("\n--- errors:\n") + app.Err()).toStdString();
    }
    QString artist;
};

} // namespace

TEST_F(TreeRenamesOnARealX, RenamesInARowAndAfterListEditsKeepTheProgramUp)
{
    mmktest::RealDisplay x;
    ASSERT_TRUE(x.Ok()) << x.Error().toStdString();
    const QString parent = artist.section(QLatin1Char('/'), 0, -2) + QLatin1Char('/');

    // Three renames in a row; after each the program waits until the tree
    // shows the new name, lets the explorer's queued work run and tells
    // where the node is now ("viewpos|").
    {
        const QStringList names{"Night Drive", "night drive", "Night Drive"};
        QStringList steps{"expandall", "dump viewpos tree " + artist};
        for (const QString& name : names)
            steps << "await-dump tree \"|" + name + "|\" 120000" << "settle" << "dump viewpos tree " + parent + name;
        mmktest::RunningProgram app(mmktest::MmkcliPath(), QStringList{"gui"} + steps, x.Environment());
        ASSERT_TRUE(app.Started());
        ASSERT_TRUE(app.WaitForLines(QStringLiteral("viewpos|"), 1)) << Said(app);
        const QString id = x.WaitForWindow(QStringLiteral("^Melomark"));
        ASSERT_FALSE(id.isEmpty());
        const QStringList at = Position(app, "viewpos|", 1);
        ASSERT_EQ(at.size(), 2) << Said(app);
        ASSERT_NO_FATAL_FAILURE(Do(x, {{"windowfocus", "--sync", id}, {"mousemove", "--sync", at[0], at[1]}, {"click", "1"}}));
        for (int i = 0; i < names.size(); ++i) {
            ASSERT_NO_FATAL_FAILURE(Rename(x, names[i]));
            ASSERT_TRUE(app.WaitForLines(QStringLiteral("viewpos|"), i + 2))
                << "rename " << i + 1 << " to " << names[i].toStdString() << ": " << Said(app);
        }
        ASSERT_TRUE(app.WaitForEnd()) << Said(app);
        EXPECT_FALSE(app.Crashed()) << Said(app);
        EXPECT_EQ(app.ExitCode(), 0) << Said(app);
        EXPECT_FALSE(app.Err().contains(QLatin1String("does not belong to this view"))) << Said(app);
    }
    EXPECT_EQ(Sql("select artistname from artist where deleted = 0 and preview = 1"), QStringList{"Night Drive"});

    // Two edits in the list, then the tree rename: the album of the first
    // title in its drop-down, its case changed; the second title (Return
    // goes on to the next row and opens its editor, which the click into the
    // tree closes).
    {
        const QStringList steps{"expandall", "dump cellpos 0 2",
                                "await-dump list \"|album 1|\" 120000", "settle", "dump cellpos 1 0",
                                "await-dump list \"|Song Two|\" 120000", "settle", "await-dump list editing 120000",
                                "dump viewpos tree " + parent + "Night Drive",
                                "await-dump tree \"|night drive|\" 120000", "settle", "dump list"};
        mmktest::RunningProgram app(mmktest::MmkcliPath(), QStringList{"gui"} + steps, x.Environment());
        ASSERT_TRUE(app.Started());
        ASSERT_TRUE(app.WaitForLines(QStringLiteral("cellpos|"), 1)) << Said(app);
        const QString id = x.WaitForWindow(QStringLiteral("^Melomark"));
        ASSERT_FALSE(id.isEmpty());
        const auto editCell = [&](const QStringList& cell, const QString& text) {
            ASSERT_EQ(cell.size(), 2) << Said(app);
            Do(x, {{"mousemove", "--sync", cell[0], cell[1]}, {"click", "1"}, {"key", "F2"}, {"key", "ctrl+a"},
                   {"type", "--delay", "20", text}, {"key", "Return"}});
        };
        ASSERT_NO_FATAL_FAILURE(Do(x, {{"windowfocus", "--sync", id}}));
        ASSERT_NO_FATAL_FAILURE(editCell(Position(app, "cellpos|", 1), QStringLiteral("album 1")));
        ASSERT_TRUE(app.WaitForLines(QStringLiteral("cellpos|"), 2)) << "the album edit: " << Said(app);
        ASSERT_NO_FATAL_FAILURE(editCell(Position(app, "cellpos|", 2), QStringLiteral("Song Two")));
        ASSERT_TRUE(app.WaitForLines(QStringLiteral("viewpos|"), 1)) << "the title edit: " << Said(app);
        const QStringList node = Position(app, "viewpos|", 1);
        ASSERT_EQ(node.size(), 2) << Said(app);
        ASSERT_NO_FATAL_FAILURE(Do(x, {{"mousemove", "--sync", node[0], node[1]}, {"click", "1"}}));
        ASSERT_NO_FATAL_FAILURE(Rename(x, QStringLiteral("night drive")));
        ASSERT_TRUE(app.WaitForEnd()) << Said(app);
        EXPECT_FALSE(app.Crashed()) << Said(app);
        EXPECT_EQ(app.ExitCode(), 0) << Said(app);
        EXPECT_FALSE(app.Err().contains(QLatin1String("does not belong to this view"))) << Said(app);
    }
    EXPECT_EQ(Sql("select artistname from artist where deleted = 0 and preview = 1"), QStringList{"night drive"});
    EXPECT_EQ(Sql("select trackname from title where main = 1 and deleted = 0 and preview = 1 order by tracknumber"),
              (QStringList{"Song 1", "Song Two", "Song 3"}));
    EXPECT_EQ(Sql("select albumname from album where deleted = 0 and preview = 1"), QStringList{"album 1"});
}
