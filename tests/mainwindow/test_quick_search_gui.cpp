// The quick-search panel at the bottom of the main window through
// "mmkcli gui": its fields narrow the tree, Escape closes it and shows the
// whole library again, Shift+Escape only empties the fields, and the saved
// and recent quick filters come back.
#include "MainWindowSessionFixture.h"

namespace {

using namespace mainwindowtest;

// The tree's nodes by name with their states, from the run's last tree dump.
QMap<QString, QString> TreeStates(const QString& out)
{
    QMap<QString, QString> states;
    const int last = out.lastIndexOf(QStringLiteral("0|Meine Musik|"));
    for (const QString& l : out.mid(qMax(0, last)).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList f = l.split(QLatin1Char('|'));
        if (f.size() > 3 && !f[0].isEmpty() && f[0][0].isDigit())
            states.insert(f[1], f[3]);
    }
    return states;
}

// The widget rows of the last "dump widgets" for one control.
QString Widget(const QString& out, const QString& name)
{
    QString last;
    for (const QString& l : Lines(out, "widget|"))
        if (l.section(QLatin1Char('|'), 2, 2) == name)
            last = l;
    return last;
}

class QuickSearch : public MainWindowSession {
protected:
    void SetUp() override
    {
        MainWindowSession::SetUp();
        if (IsSkipped())
            return;
        ImportedAlbum(QStringLiteral("a"), QStringLiteral("Anna Berg"), QStringLiteral("Erstes"), 1);
        ImportedAlbum(QStringLiteral("b"), QStringLiteral("Bo Carl"), QStringLiteral("Zweites"), 1);
        Sql(QStringLiteral("update title set preview = 0; update album set preview = 0; update artist set preview = 0"));
    }
    QStringList RecentFilters()
    {
        return Sql(QStringLiteral("select ValueStr from registry where regkey = 'MRUQUICKFILTER' and regname like '%-00' order by 1"));
    }
};

} // namespace

TEST_F(QuickSearch, TheFieldsNarrowTheTreeAndEscapeShowsTheWholeLibraryAgain)
{
    const auto r = Gui({}, {"action acQuickSearch", "dump widgets", "set sSearchArtist=Anna", "key Return sSearchArtist", "dump tree",
                            "key Escape sSearchArtist", "dump widgets", "dump tree"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Ctrl+F shows the panel with the cursor in the artist field.
    const int firstTree = r.out.indexOf(QStringLiteral("0|Meine Musik|"));
    const QString beforeSearch = r.out.left(firstTree);
    EXPECT_TRUE(Widget(beforeSearch, QStringLiteral("PanelQuickSearch")).contains(QStringLiteral("|1|1|")));
    EXPECT_TRUE(Widget(beforeSearch, QStringLiteral("sSearchAlbumArtist")).contains(QStringLiteral("|0|1|")))
        << "groups hidden by default stay hidden";
    const QString searched = r.out.mid(firstTree, r.out.lastIndexOf(QStringLiteral("0|Meine Musik|")) - firstTree);
    EXPECT_TRUE(searched.contains(QStringLiteral("|Erstes|")));
    EXPECT_FALSE(searched.contains(QStringLiteral("|Zweites|")));
    // Escape in a field hides the panel and reads the whole tree again.
    EXPECT_TRUE(Widget(r.out, QStringLiteral("PanelQuickSearch")).contains(QStringLiteral("|0|1|"))) << r.out.toStdString();
    const QMap<QString, QString> after = TreeStates(r.out);
    EXPECT_TRUE(after.contains(QStringLiteral("Anna Berg")) || after.contains(QStringLiteral("Bo Carl")));
    const auto r2 = Gui({}, {"dump tree"});
    EXPECT_TRUE(r2.out.contains(QStringLiteral("|Zweites|")));
    // The search was remembered once, under its description.
    EXPECT_EQ(RecentFilters(), QStringList{QStringLiteral("Interpret: Anna")});
}

TEST_F(QuickSearch, ShiftEscapeEmptiesTheFieldsButKeepsTheTreeFiltered)
{
    const auto r = Gui({}, {"action acQuickSearch", "set sSearchArtist=Bo", "set sSearchTitle=Song", "key Return sSearchArtist",
                            "focus sSearchTitle", "key Shift+Escape", "dump widgets", "dump tree"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(Widget(r.out, QStringLiteral("sSearchArtist")).endsWith(QStringLiteral("|1|1|")));
    EXPECT_TRUE(Widget(r.out, QStringLiteral("sSearchTitle")).endsWith(QStringLiteral("|1|1|")));
    EXPECT_TRUE(Widget(r.out, QStringLiteral("PanelQuickSearch")).contains(QStringLiteral("|1|1|")));
    const QString tree = r.out.mid(r.out.lastIndexOf(QStringLiteral("0|Meine Musik|")));
    EXPECT_TRUE(tree.contains(QStringLiteral("|Zweites|")));
    EXPECT_FALSE(tree.contains(QStringLiteral("|Erstes|")));
}

TEST_F(QuickSearch, TheSameSearchTwiceKeepsOneRecentEntryAndGoOutsideThePanelDoesNothing)
{
    auto r = Gui({}, {"action acQuickSearch", "set sSearchArtist=Anna", "key Return sSearchArtist", "key Return sSearchArtist",
                      "set sSearchYear=2001", "key Return sSearchYear"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(RecentFilters(), (QStringList{QStringLiteral("Interpret: Anna"), QStringLiteral("Interpret: Anna, Jahr: 2001")}));
    // "Go!" clicked while the focus is in the tree: nothing is searched or remembered.
    r = Gui({}, {"action acQuickSearch", "set sSearchArtist=Bo", "focus tree", "press btQuickSearch", "dump tree"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("|Erstes|")));
    EXPECT_EQ(RecentFilters().size(), 2);
}

TEST_F(QuickSearch, ASavedFilterComesBackIntoTheFieldsAndSearches)
{
    // Nothing saved yet: the loader says so.
    auto r = Gui({}, {"action acQuickSearch", "press btLoadQuickFilter"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Lines(r.out, "error|"), QStringList{QStringLiteral("error|Es sind keine Filter verfügbar.")}) << r.out.toStdString();

    r = Gui({"--input", "Nur Bo"}, {"action acQuickSearch", "set sSearchArtist=Bo", "press btSaveQickFilter"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    ASSERT_TRUE(Line(r.out, "input|").contains(QStringLiteral("Filter speichern"))) << r.out.toStdString();

    r = Gui({}, {"action acQuickSearch", "press btLoadQuickFilter", "select lbFilterA 0", "action acOpen", "dump widgets", "dump tree"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(Widget(r.out, QStringLiteral("sSearchArtist")).endsWith(QStringLiteral("|Bo"))) << r.out.toStdString();
    const QString tree = r.out.mid(r.out.lastIndexOf(QStringLiteral("0|Meine Musik|")));
    EXPECT_TRUE(tree.contains(QStringLiteral("|Zweites|")));
    EXPECT_FALSE(tree.contains(QStringLiteral("|Erstes|")));
}

TEST_F(QuickSearch, TheExpandLevelOpensOnlyTheTopLevelsOfAResult)
{
    ASSERT_EQ(mmktest::Mmkcli({"settings", "set", "AutoExpandLevel", "1"}).exitCode, 0);
    const auto r = Gui({}, {"action acQuickSearch", "set sSearchTitle=Song", "key Return sSearchTitle", "dump tree"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QMap<QString, QString> states = TreeStates(r.out);
    // The top node and its children open; the artists below them show, closed.
    EXPECT_TRUE(states.value(QStringLiteral("Meine Musik")).contains(QStringLiteral("expanded"))) << r.out.toStdString();
    EXPECT_TRUE(states.value(QStringLiteral("Alben")).contains(QStringLiteral("expanded"))) << r.out.toStdString();
    ASSERT_TRUE(states.contains(QStringLiteral("Anna Berg"))) << r.out.toStdString();
    EXPECT_FALSE(states.value(QStringLiteral("Anna Berg")).contains(QStringLiteral("expanded"))) << r.out.toStdString();
}

TEST_F(QuickSearch, APlaylistIsShownInTheListThroughItsTag)
{
    const QString bo = music + QStringLiteral("/b/1.mp3");
    const QString outside = Album(QStringLiteral("c"), QStringLiteral("Cara Dahl"), QStringLiteral("Drittes"), 1) + QStringLiteral("/1.mp3");
    // Only a file the library does not know: an error, the quick search stays as it was.
    auto r = Gui({}, {"playlist show", "playlist add " + outside, "enable", "action acShowPlaylistInListview", "dump widgets", "dump tree"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Lines(r.out, "error|"), QStringList{QStringLiteral("error|Die Titel der Playliste konnten nicht in Ihrer Datenbank gefunden werden.")})
        << r.out.toStdString();
    EXPECT_TRUE(Widget(r.out, QStringLiteral("PanelQuickSearch")).contains(QStringLiteral("|0|1|")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("|Erstes|")));

    // With a title of the library as well (the list may still hold the
    // unknown file): the quick search shows the known one, and the user
    // hears of the others.
    r = Gui({}, {"playlist show", "playlist add " + bo, "playlist add " + outside, "enable", "action acShowPlaylistInListview",
                 "dump widgets", "dump tree"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    const QString told = Line(r.out, "question|");
    EXPECT_TRUE(told.contains(QStringLiteral("Titel der Playliste konnte")) && told.contains(QStringLiteral("information")))
        << r.out.toStdString();
    EXPECT_TRUE(Widget(r.out, QStringLiteral("sSearchTags")).endsWith(QStringLiteral("|@playlist"))) << r.out.toStdString();
    const QString tree = r.out.mid(r.out.lastIndexOf(QStringLiteral("0|Meine Musik|")));
    EXPECT_TRUE(tree.contains(QStringLiteral("|Zweites|"))) << tree.toStdString();
    EXPECT_FALSE(tree.contains(QStringLiteral("|Erstes|"))) << tree.toStdString();
}

TEST_F(QuickSearch, FindMoreOffersTheTitlesValuesAndSearchesTheChosenOneAlone)
{
    Sql(QStringLiteral("update title set genre = 'Rock/Pop', ID3Year = 1999"));
    const auto r = Gui({}, {"select tree " + AlbumPath(QStringLiteral("Erstes")), "focus list", "select list 0", "enable", "popup list",
                            "popup pick PopupMenuList Finde mehr von Album: Erstes", "dump widgets", "dump tree"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    // Artist, album, the whole genre before its sorted parts, then the year.
    QStringList entries;
    for (const QString& l : r.out.split(QLatin1Char('\n')))
        if (l.contains(QStringLiteral("Finde mehr von ")))
            entries << l.mid(l.indexOf(QStringLiteral("Finde mehr von "))).section(QLatin1Char('|'), 0, 0);
    EXPECT_EQ(entries, QStringList({QStringLiteral("Finde mehr von Interpret: Anna Berg"), QStringLiteral("Finde mehr von Album: Erstes"),
                                    QStringLiteral("Finde mehr von Genre: Rock/Pop"), QStringLiteral("Finde mehr von Genre: Pop"),
                                    QStringLiteral("Finde mehr von Genre: Rock"), QStringLiteral("Finde mehr von Jahr: 1999")}))
        << r.out.toStdString();
    // The panel shows the album alone; the tree holds only that album.
    EXPECT_TRUE(Widget(r.out, QStringLiteral("sSearchAlbum")).contains(QStringLiteral("Erstes"))) << r.out.toStdString();
    EXPECT_FALSE(Widget(r.out, QStringLiteral("sSearchArtist")).contains(QStringLiteral("Anna")));
    const QString tree = r.out.mid(r.out.lastIndexOf(QStringLiteral("0|Meine Musik|")));
    EXPECT_TRUE(tree.contains(QStringLiteral("|Erstes|")));
    EXPECT_FALSE(tree.contains(QStringLiteral("|Zweites|")));
}
