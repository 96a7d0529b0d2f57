// What the main window and its dialogs open in the user's browser, as a user
// reaches it: the help entry and the dialogs' help buttons open the page of
// their window in the language in use; the list's "Video" entries open the
// services' search for the focused title and its favourite video, and the
// favourite is taken from a link the user gives.
#include "MainWindowSessionFixture.h"

#include <QElapsedTimer>
#include <QThread>

namespace {

using mainwindowtest::FakeOpener;
using mainwindowtest::Line;
using mainwindowtest::Lines;

class BrowserPages : public mainwindowtest::MainWindowSession {
protected:
    void SetUp() override
    {
        MainWindowSession::SetUp();
        if (IsSkipped())
            return;
        oldPath = qgetenv("PATH");
        qputenv("PATH", FakeOpener(QStringLiteral("helpbin"), record).toUtf8() + ':' + oldPath);
    }
    void TearDown() override
    {
        if (!oldPath.isNull())
            qputenv("PATH", oldPath);
        MainWindowSession::TearDown();
    }
    // What the opener was asked to open so far, one entry per line.
    QStringList Opened() const
    {
        QFile f(record);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // Waits (generously) until the opener, which runs on its own, has noted
    // count entries.
    QStringList OpenedAtLeast(int count) const
    {
        QStringList got;
        mmktest::WaitUntil([&] {
            got = Opened();
            return got.size() >= count;
        });
        return got;
    }
    static QString Page(const QString& language, const QString& page)
    {
        return QFileInfo(mmktest::BinDir() + QStringLiteral("/help/") + (language == QLatin1String("en") ? QStringLiteral("en/") : QString())
                         + page)
            .absoluteFilePath();
    }
    QString record;
    QByteArray oldPath;
};

} // namespace

TEST_F(BrowserPages, TheHelpEntryOpensTheMainPageInTheLanguageInUse)
{
    auto r = Gui({}, {"dump handlers", "click Hilfe1"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("handler|Hilfe1|1"))) << "the pages are shipped, so the entry is on";
    ASSERT_EQ(mmktest::Mmkcli({"settings-store", "set", "Settings", "Language", "ENU"}).exitCode, 0);
    r = Gui({}, {"click Hilfe1"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(OpenedAtLeast(2), (QStringList{Page(QStringLiteral("de"), QStringLiteral("main.htm")),
                                             Page(QStringLiteral("en"), QStringLiteral("main.htm"))}));
}

TEST_F(BrowserPages, TheHelpButtonsOfDialogsOpenTheirWindowsPage)
{
    ImportedAlbum(QStringLiteral("a"), QStringLiteral("Anna Berg"), QStringLiteral("Erstes Album"), 1);
    const QString album = Sql(QStringLiteral("select albumid from album where albumname = 'Erstes Album' and main = 1")).value(0);
    ASSERT_FALSE(album.isEmpty());
    // The settings dialog opens the page of the page it shows; the field
    // tools and the property dialogs have a page each.
    const struct {
        QStringList steps;
        const char* page;
    } cases[] = {
        {{"open TSettingsForm O8", "press btHelp"}, "internetoptions.htm"},
        {{"open TSettingsForm Anzeige2", "press btHelp"}, "settings.htm"},
        {{"open TTagModifyForm", "press btHelp"}, "tagmodify.htm"},
        {{"open TAlbumPropertiesForm " + album, "press btHelp"}, "properties.htm"},
    };
    QStringList expected;
    for (const auto& c : cases) {
        const auto r = Gui({}, c.steps);
        ASSERT_EQ(r.exitCode, 0) << c.steps.join(' ').toStdString() << "\n" << r.out.toStdString() << r.err.toStdString();
        expected << Page(QStringLiteral("de"), QLatin1String(c.page));
        EXPECT_EQ(OpenedAtLeast(int(expected.size())), expected) << c.steps.join(' ').toStdString();
    }
}

TEST_F(BrowserPages, TheVideoEntriesOpenTheServicesPagesAndKeepTheFavourite)
{
    ImportedAlbum(QStringLiteral("a"), QStringLiteral("Anna Bérg"), QStringLiteral("Erstes Album"), 1);
    const QString path = AlbumPath(QStringLiteral("Erstes Album"));
    const QString video = QStringLiteral("select videourl from title where main = 1 and deleted = 0");

    // Without a favourite: the searches run, the favourite cannot be shown.
    auto r = Gui({}, {"select tree " + path, "focus list", "select list 0", "popup list"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    for (const char* entry : {"  Bei Youtube suchen|1", "  Bei Vimeo suchen|1", "  Bei Dailymotion suchen|1", "  Favoriten-Video ansehen|0",
                              "  Als Favorit markieren...|1"})
        EXPECT_TRUE(r.out.contains(QStringLiteral("PopupMenuList|") + QLatin1String(entry))) << entry << "\n" << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("PopupMenuList|Video|1"))) << r.out.toStdString();

    // A search, then a link that names no video of a service (refused, the
    // title keeps nothing), then a Vimeo page the user copied.
    r = Gui({"--input", "https://example.org/watch?v=1", "--input", " https://vimeo.com/76979871 "},
            {"select tree " + path, "focus list", "select list 0", "popup list", "popup pick PopupMenuList Bei Youtube suchen", "popup list",
             "popup pick PopupMenuList Als Favorit markieren...", "popup list", "popup pick PopupMenuList Als Favorit markieren...",
             "popup list", "popup pick PopupMenuList Favoriten-Video ansehen"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("zeigt auf kein Video von Youtube, Vimeo, Dailymotion"))) << r.out.toStdString();
    const QStringList opened = OpenedAtLeast(2);
    ASSERT_EQ(opened.size(), 2) << opened.join('\n').toStdString();
    // The title's names travel percent-encoded as UTF-8.
    EXPECT_EQ(opened[0], QStringLiteral("https://www.youtube.com/results?q=Anna%20B%c3%a9rg+Song%201&sp=EgIQAQ%253D%253D"));
    EXPECT_EQ(opened[1], QStringLiteral("https://vimeo.com/76979871"));
    EXPECT_EQ(Sql(video), QStringList{QStringLiteral("Vimeo:76979871")});

    // The favourite can be shown now; emptying the address takes it away.
    r = Gui({"--input", ""}, {"select tree " + path, "focus list", "select list 0", "popup list",
                              "popup pick PopupMenuList Als Favorit markieren...", "popup list"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    const QStringList shown = Lines(r.out, "PopupMenuList|  Favoriten-Video ansehen|");
    EXPECT_EQ(shown, (QStringList{QStringLiteral("PopupMenuList|  Favoriten-Video ansehen|1"),
                                  QStringLiteral("PopupMenuList|  Favoriten-Video ansehen|0")}))
        << r.out.toStdString();
    EXPECT_TRUE(Sql(video).value(0).isEmpty()) << Sql(video).join(' ').toStdString();
}
