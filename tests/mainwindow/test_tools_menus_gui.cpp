// The external-tools menus ("Tools" in the tree's and the list's pop-ups,
// Ctrl+Shift+T): the tools of the focused album or title, filled with its
// values, and the entry that configures them.
#include "MainWindowSessionFixture.h"

#include <QThread>

using namespace mainwindowtest;

namespace {

// The entries of a dumped menu that stand below the entry of that name
// (one level deeper, up to the next entry of its level).
QStringList Below(const QStringList& entries, const QString& name)
{
    QStringList below;
    int level = -1;
    for (const QString& r : entries) {
        const QStringList f = r.split(QLatin1Char('|'));
        if (f.size() < 6)
            continue;
        const int l = f[1].toInt();
        if (level >= 0) {
            if (l <= level)
                break;
            if (l == level + 1)
                below << f[3];
        } else if (f[2] == name) {
            level = l;
        }
    }
    return below;
}

} // namespace

TEST_F(MainWindowSession, TheToolsMenusHoldTheFocusedItemsToolsAndTheirConfiguration)
{
    QString opened;
    const QString bin = FakeOpener(QStringLiteral("toolsbin"), opened);
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", bin.toUtf8() + ':' + oldPath);
    struct Restore {
        QByteArray path;
        ~Restore() { qputenv("PATH", path); }
    } restorePath{oldPath};

    ImportedAlbum(QStringLiteral("a"), QStringLiteral("Anna Berg"), QStringLiteral("Erstes Album"), 2);
    const QString path = AlbumPath(QStringLiteral("Erstes Album"));
    auto r = Gui({}, {"select tree " + path, "rclick tree " + path, "dump openmenu", "keys Escape", "focus list", "select list 0",
                      "rclick list 0", "dump openmenu", "keys Escape"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    const int listStart = r.out.indexOf(QStringLiteral("popup|PopupMenuList"));
    ASSERT_GT(listStart, 0) << r.out.toStdString();
    const QStringList treeEntries = Lines(r.out.left(listStart), "entry|");
    const QStringList listEntries = Lines(r.out.mid(listStart), "entry|");
    // The album node: the album tools, numbered, then the configuration.
    const QStringList albumTools = Below(treeEntries, QStringLiteral("mnTools1"));
    ASSERT_GE(albumTools.size(), 2) << r.out.toStdString();
    EXPECT_EQ(albumTools.first(), QStringLiteral("1: Suche Album bei amazon")) << albumTools.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(albumTools.contains(QStringLiteral("4: Suche Album bei Google"))) << albumTools.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(albumTools.last(), QStringLiteral("Externe Tools konfigurieren...")) << albumTools.join(QLatin1Char(',')).toStdString();
    // The list's title: the title tools.
    const QStringList titleTools = Below(listEntries, QStringLiteral("mnTools2"));
    ASSERT_GE(titleTools.size(), 2) << r.out.toStdString();
    EXPECT_TRUE(titleTools.contains(QStringLiteral("5: Suche Titel bei Google"))) << titleTools.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(titleTools.last(), QStringLiteral("Externe Tools konfigurieren...")) << titleTools.join(QLatin1Char(',')).toStdString();

    // Ctrl+Shift+T on the tree: the album's tools as a pop-up; its fourth
    // entry opens the web search for this album.
    r = Gui({}, {"select tree " + path, "focus tree", "keys Ctrl+Shift+T", "dump openmenu", "keys Down", "keys Down", "keys Down", "keys Down",
                 "keys Return"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(Line(r.out, "popup|"), QStringLiteral("popup|PopupSubmenu")) << r.out.toStdString();
    const QStringList popup = Lines(r.out, "entry|");
    ASSERT_FALSE(popup.isEmpty()) << r.out.toStdString();
    EXPECT_EQ(popup.value(3).split(QLatin1Char('|')).value(3), QStringLiteral("4: Suche Album bei Google")) << r.out.toStdString();
    EXPECT_EQ(popup.last().split(QLatin1Char('|')).value(3), QStringLiteral("Externe Tools konfigurieren...")) << r.out.toStdString();
    QString url;
    for (int i = 0; i < 6000 && url.isEmpty(); ++i) {
        QFile f(opened);
        if (f.open(QIODevice::ReadOnly))
            url = QString::fromUtf8(f.readAll()).trimmed();
        if (url.isEmpty())
            QThread::msleep(10);
    }
    EXPECT_TRUE(url.startsWith(QStringLiteral("https://www.google.com/search?q="))) << url.toStdString();
    EXPECT_TRUE(url.contains(QStringLiteral("Anna")) && url.contains(QStringLiteral("Erstes"))) << url.toStdString();
}

namespace {

// "1" or "0": whether the entry of that name is enabled in a dumped menu.
QString ToolsEntryEnabled(const QStringList& entries, const QString& name)
{
    for (const QString& r : entries)
        if (r.section(QLatin1Char('|'), 2, 2) == name)
            return r.section(QLatin1Char('|'), 5, 5);
    return QStringLiteral("missing");
}

} // namespace

// A tools entry is enabled only with tools to show: "Extras" shows the
// list's title's tools while the tree (on its top node, which has none) is
// not in use; once no tool is configured every tools entry is off, and a
// tool of its kind turns it on again.
TEST_F(MainWindowSession, EveryToolsEntryIsEnabledOnlyWithToolsInIt)
{
    ImportedAlbum(QStringLiteral("a"), QStringLiteral("Anna Berg"), QStringLiteral("Erstes Album"), 2);
    const QString path = AlbumPath(QStringLiteral("Erstes Album"));
    const QStringList extras{"select tree", "focus list", "select list 0", "focus SearchBox", "menuclick Presets1", "dump openmenu", "keys Escape"};
    auto r = Gui({}, extras);
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    QStringList entries = Lines(r.out, "entry|");
    EXPECT_EQ(ToolsEntryEnabled(entries, QStringLiteral("mnTools3")), QStringLiteral("1")) << r.out.toStdString();
    EXPECT_TRUE(Below(entries, QStringLiteral("mnTools3")).contains(QStringLiteral("5: Suche Titel bei Google"))) << r.out.toStdString();

    for (const char* kind : {"Artist", "Album", "Title"})
        ASSERT_EQ(mmktest::Mmkcli({"settings-store", "set", QStringLiteral("Tools\\") + QLatin1String(kind), "count", "0"}).exitCode, 0);
    const QStringList popups{"select tree " + path, "rclick tree " + path, "dump openmenu", "keys Escape", "focus list", "select list 0",
                             "rclick list 0", "dump openmenu", "keys Escape"};
    r = Gui({}, popups + extras.mid(3));
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    entries = Lines(r.out, "entry|");
    for (const char* menu : {"mnTools1", "mnTools2", "mnTools3"})
        EXPECT_EQ(ToolsEntryEnabled(entries, QLatin1String(menu)), QStringLiteral("0")) << menu << ' ' << r.out.toStdString();

    ASSERT_EQ(mmktest::Mmkcli({"settings-store", "set", "Tools\\Title", "count", "1"}).exitCode, 0);
    r = Gui({}, popups);
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    entries = Lines(r.out, "entry|");
    EXPECT_EQ(ToolsEntryEnabled(entries, QStringLiteral("mnTools1")), QStringLiteral("0")) << r.out.toStdString();
    EXPECT_EQ(ToolsEntryEnabled(entries, QStringLiteral("mnTools2")), QStringLiteral("1")) << r.out.toStdString();
}
