// A right click on the tree and on the track list opens their pop-up menus
// with their entries enabled for what was clicked; the list keeps its rows.
#include "MainWindowSessionFixture.h"

#include <QRegularExpression>

using namespace mainwindowtest;

namespace {

// The enabled flag of an entry of a dumped pop-up menu ("" when missing).
QString Enabled(const QStringList& entries, const QString& name)
{
    for (const QString& r : entries) {
        const QStringList f = r.split(QLatin1Char('|'));
        if (f.size() >= 6 && f[2] == name)
            return f[5];
    }
    return QString();
}

// The rows of a dumped track list ("ROW|IMAGE|…").
int ListRows(const QString& out)
{
    static const QRegularExpression row(QStringLiteral("^\\d+\\|-?\\d+\\|"));
    int n = 0;
    for (const QString& l : out.split(QLatin1Char('\n')))
        if (row.match(l).hasMatch())
            ++n;
    return n;
}

} // namespace

TEST_F(MainWindowSession, RightClicksOpenThePopupMenusOfTreeAndList)
{
    ImportedAlbum(QStringLiteral("a"), QStringLiteral("Anna Berg"), QStringLiteral("Erstes Album"), 3);
    const QString path = AlbumPath(QStringLiteral("Erstes Album"));
    auto r = Gui({}, {"select tree " + path, "dump list", "rclick tree " + path, "dump openmenu",
                      "keys Escape", "dump list"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(Line(r.out, "popup|"), QStringLiteral("popup|PopupMenuTree")) << r.out.toStdString();
    const QStringList tree = Lines(r.out, "entry|");
    ASSERT_FALSE(tree.isEmpty()) << r.out.toStdString();
    // An album node: rename and delete work, and "Move to…" too.
    for (const char* entry : {"Umbenennen1", "Lschen1", "mnTreeSendToArtist"})
        EXPECT_EQ(Enabled(tree, QLatin1String(entry)), QStringLiteral("1")) << entry << "\n" << r.out.toStdString();
    // The track list kept its three rows through the right click.
    EXPECT_EQ(ListRows(r.out), 6) << r.out.toStdString();

    r = Gui({}, {"select tree " + path, "rclick list 1", "dump openmenu", "keys Escape", "dump list"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(Line(r.out, "popup|"), QStringLiteral("popup|PopupMenuList")) << r.out.toStdString();
    const QStringList list = Lines(r.out, "entry|");
    for (const char* entry : {"Sendenan2", "Umbenennen2", "btDeleteList", "TitelProperties"})
        EXPECT_EQ(Enabled(list, QLatin1String(entry)), QStringLiteral("1")) << entry << "\n" << r.out.toStdString();
    // Restoring a title that is not deleted does nothing: disabled.
    EXPECT_EQ(Enabled(list, QStringLiteral("Wiederherstellen1")), QStringLiteral("0")) << r.out.toStdString();
    EXPECT_EQ(ListRows(r.out), 3) << r.out.toStdString();
}

TEST_F(MainWindowSession, TheListsDeleteEntryDeletesTheSelectedTitlesBehindItsQuestion)
{
    ImportedAlbum(QStringLiteral("a"), QStringLiteral("Anna Berg"), QStringLiteral("Erstes Album"), 3);
    const QString path = AlbumPath(QStringLiteral("Erstes Album"));
    // Cancelled: nothing goes.
    auto r = Gui({"--answer", "Cancel"}, {"select tree " + path, "focus list", "select list 0,1", "enable", "action acDeleteList"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("question|"))) << r.out.toStdString();
    EXPECT_EQ(Sql("select count(*) from title where main = 1 and deleted = 0"), QStringList{"3"});
    // The two selected titles are deleted, the third stays.
    // Confirmed with "Löschen" (button 100).
    r = Gui({"--answer", "100"}, {"select tree " + path, "focus list", "select list 0,1", "enable", "action acDeleteList"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(Sql("select count(*) from title where main = 1 and deleted = 0"), QStringList{"1"}) << r.out.toStdString();
}

TEST_F(MainWindowSession, DeletingSelectedTitlesShowsCancelWhileItRunsAndHidesItAfter)
{
    ImportedAlbum(QStringLiteral("c"), QStringLiteral("Anna Berg"), QStringLiteral("Drittes Album"), 3);
    const QString path = AlbumPath(QStringLiteral("Drittes Album"));
    auto r = Gui({"--answer", "100"},
                 {"select tree " + path, "focus list", "select list 0,1", "enable", "action acDeleteList", "dump road", "dump status"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(Sql("select count(*) from title where main = 1 and deleted = 0"), QStringList{"1"}) << r.out.toStdString();
    EXPECT_TRUE(Line(r.out, "road|").endsWith(QStringLiteral("|1"))) << "the run showed Cancel once\n" << r.out.toStdString();
    EXPECT_EQ(Line(r.out, "cancel|"), QStringLiteral("cancel|0|0")) << "hidden again afterwards";
}

TEST_F(MainWindowSession, TheTreesPopUpSpeaksEnglishInEnglish)
{
    ASSERT_EQ(mmktest::Mmkcli({"settings-store", "set", "Settings", "Language", "EN"}).exitCode, 0);
    ImportedAlbum(QStringLiteral("a"), QStringLiteral("Anna Berg"), QStringLiteral("Erstes Album"), 1);
    const QString path = AlbumPath(QStringLiteral("Erstes Album"));
    const auto r = Gui({}, {"select tree " + path, "rclick tree " + path, "dump openmenu", "keys Escape"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    // The review entry shows its action's caption without the key: translated too.
    QString review;
    for (const QString& l : Lines(r.out, "entry|"))
        if (l.split(QLatin1Char('|')).value(2) == QLatin1String("Abhaken1"))
            review = l.split(QLatin1Char('|')).value(3).trimmed();
    EXPECT_EQ(review, QStringLiteral("Mark as done")) << r.out.toStdString();
}
