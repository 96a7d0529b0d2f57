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
