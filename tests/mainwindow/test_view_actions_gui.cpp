// The view commands of the main window through "mmkcli gui": the view
// filters and their check marks, the explore modes, the tree's count and
// year columns, keeping tree and list in step, expanding and collapsing.
#include "MainWindowSessionFixture.h"

namespace {

using namespace mainwindowtest;

// The albums the tree shows (level-3 names under folder and artist).
QStringList ShownAlbums(const QString& out, const QStringList& candidates)
{
    QStringList shown;
    for (const QString& l : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList f = l.split(QLatin1Char('|'));
        if (f.size() > 1 && candidates.contains(f[1]))
            shown << f[1];
    }
    return shown;
}

// Whether "dump actions" shows the action checked, from the run's last dump.
QString Checked(const QString& out, const QString& action)
{
    QString last;
    for (const QString& l : Lines(out, "action|")) {
        const QStringList f = l.split(QLatin1Char('|'));
        if (f.size() > 7 && f[2] == action)
            last = f[7];
    }
    return last;
}

class ViewActions : public MainWindowSession {
protected:
    void SetUp() override
    {
        MainWindowSession::SetUp();
        if (IsSkipped())
            return;
        ImportedAlbum(QStringLiteral("a"), QStringLiteral("Anna Berg"), QStringLiteral("Erstes"), 2);
        ImportedAlbum(QStringLiteral("b"), QStringLiteral("Bo Carl"), QStringLiteral("Zweites"), 3);
        // Committed, with one reviewed album.
        Sql(QStringLiteral("update title set preview = 0; update album set preview = 0; update artist set preview = 0; "
                           "update album set reviewed = case when albumname = 'Erstes' then 1 else 0 end"));
    }
    const QStringList albums{QStringLiteral("Erstes"), QStringLiteral("Zweites")};
};

} // namespace

TEST_F(ViewActions, FiltersNarrowTheTreeAndTheirCheckMarksFollowTheExplorer)
{
    struct Case {
        QStringList steps;
        QStringList shown;
        QStringList checked, unchecked;
    };
    const Case cases[] = {
        {{"action acShowReviewed"}, {"Erstes"}, {"acShowReviewed"}, {"acShowTodoAlbum"}},
        // The review filters exclude each other: the explorer drops the other one.
        {{"action acShowReviewed", "action acShowTodoAlbum"}, {"Zweites"}, {"acShowTodoAlbum"}, {"acShowReviewed"}},
        // A second click switches the filter off again.
        {{"action acShowTodoAlbum", "action acShowTodoAlbum"}, {"Erstes", "Zweites"}, {}, {"acShowTodoAlbum"}},
        // One duplicate filter: checking one unchecks the other.
        {{"action acShowDupFilenames", "action acShowSameTracks"}, {}, {"acShowSameTracks"}, {"acShowDupFilenames"}},
        // Reset: every filter off, the whole library shown.
        {{"action acShowReviewed", "action acShowSameTracks", "action acShowIncompleteAlbums", "action acResetAllFilter"},
         {"Erstes", "Zweites"},
         {},
         {"acShowReviewed", "acShowSameTracks", "acShowIncompleteAlbums"}},
    };
    for (const Case& c : cases) {
        const QString label = c.steps.join(QStringLiteral(", "));
        const auto r = Gui({}, QStringList{"focus tree", "enable"} + c.steps + QStringList{"expandall", "dump tree", "dump actions"});
        ASSERT_EQ(r.exitCode, 0) << label.toStdString() << r.err.toStdString();
        EXPECT_EQ(ShownAlbums(r.out, albums), c.shown) << label.toStdString();
        for (const QString& a : c.checked)
            EXPECT_EQ(Checked(r.out, a), QStringLiteral("1")) << label.toStdString() << " " << a.toStdString();
        for (const QString& a : c.unchecked)
            EXPECT_EQ(Checked(r.out, a), QStringLiteral("0")) << label.toStdString() << " " << a.toStdString();
    }
}

TEST_F(ViewActions, TheBitrateFilterWaitsForTheAnalysis)
{
    // No title analysed: a warning says what to do, the filter stays off.
    auto r = Gui({}, {"focus tree", "enable", "action acShowOnlyFqsError", "expandall", "dump tree", "dump actions"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList asked = Lines(r.out, "question|");
    ASSERT_EQ(asked.size(), 1) << r.out.toStdString();
    EXPECT_TRUE(asked[0].contains(QStringLiteral("zunächst analysieren"))) << asked[0].toStdString();
    EXPECT_EQ(Checked(r.out, QStringLiteral("acShowOnlyFqsError")), QStringLiteral("0"));
    EXPECT_EQ(ShownAlbums(r.out, albums), albums);

    // One analysed title with a suspicious bitrate: the filter shows its album.
    Sql(QStringLiteral("update title set estimatedbitrate = 320 where albumid in (select albumid from album where albumname = 'Zweites') "
                       "and tracknumber = 1; update title set estimatedbitrate = -1 where estimatedbitrate is null"));
    r = Gui({}, {"focus tree", "enable", "action acShowOnlyFqsError", "expandall", "dump tree", "dump actions"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(Lines(r.out, "question|").isEmpty()) << r.out.toStdString();
    EXPECT_EQ(Checked(r.out, QStringLiteral("acShowOnlyFqsError")), QStringLiteral("1"));
}

// The warning names the menu entry that analyses the titles as the menu bar
// shows it, in either language.
TEST_F(ViewActions, TheBitrateFiltersWarningNamesTheRealMenuEntry)
{
    for (const char* language : {"EN", "DEU"}) {
        SCOPED_TRACE(language);
        ASSERT_EQ(mmktest::Mmkcli({"settings-store", "set", "Settings", "Language", language}).exitCode, 0);
        const auto r = Gui({}, {"dump menu MainMenu", "action acShowOnlyFqsError"});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QString menu = Lines(r.out, "0|Suchen1|").value(0).section(QLatin1Char('|'), 2, 2);
        const QString entry = Lines(r.out, "1|MaxFrequenzsuchen1|").value(0).section(QLatin1Char('|'), 2, 2);
        ASSERT_FALSE(menu.isEmpty() || entry.isEmpty()) << r.out.toStdString();
        const QStringList asked = Lines(r.out, "question|");
        ASSERT_EQ(asked.size(), 1) << r.out.toStdString();
        EXPECT_TRUE(asked[0].contains(QStringLiteral("\"%1 > %2\"").arg(QString(menu).remove(QLatin1Char('&')), QString(entry).remove(QLatin1Char('&')))))
            << asked[0].toStdString();
    }
}

TEST_F(ViewActions, ExploreModesCheckOneEntryAndTheFileSystemViewGivesUpTheMergedOne)
{
    auto r = Gui({}, {"focus tree", "enable", "dump exploremode", "click mnEm2", "dump exploremode", "action acFileSystemView",
                      "dump exploremode", "action acFileSystemView", "dump exploremode"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList modes = Lines(r.out, "explore|");
    // Future version at the start; merged; the file-system view cannot show
    // it and goes back to the future version; the library view keeps that.
    EXPECT_EQ(modes, (QStringList{"explore|4", "explore|0", "explore|4", "explore|4"})) << r.out.toStdString();
    const QStringList em = Lines(r.out, "em|");
    ASSERT_EQ(em.size(), 24) << r.out.toStdString();
    const auto checkedEntries = [&em](int dump) {
        QStringList c;
        for (int i = dump * 6; i < dump * 6 + 6; ++i)
            if (em[i].endsWith(QStringLiteral("|1")))
                c << em[i].section(QLatin1Char('|'), 1, 1);
        return c;
    };
    EXPECT_EQ(checkedEntries(0), QStringList{"mnEm0"});
    EXPECT_EQ(checkedEntries(1), QStringList{"mnEm2"});
    EXPECT_EQ(checkedEntries(2), QStringList{"mnEm0"});
    // In the file-system view "merged" and "new or deleted" are not offered.
    EXPECT_EQ(em[12 + 2], QStringLiteral("em|mnEm2|0|0"));
    EXPECT_EQ(em[12 + 5], QStringLiteral("em|mnEm5|0|0"));
    EXPECT_EQ(em[18 + 2], QStringLiteral("em|mnEm2|1|0"));
}

TEST_F(ViewActions, TheTreesCountAndYearColumnsComeAndGo)
{
    Sql(QStringLiteral("update title set ID3Year = 1999"));
    // The count column is on by default; the year column is switched on.
    auto r = Gui({}, {"focus tree", "enable", "dump treecells", "action acShowYearColumn", "expandall", "dump treecells",
                      "action acExtendedTreeInfo", "dump treecells"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList headers = Lines(r.out, "header|");
    ASSERT_EQ(headers.size(), 3) << r.out.toStdString();
    EXPECT_EQ(headers[0], QStringLiteral("header|Name|Anzahl"));
    EXPECT_EQ(headers[1], QStringLiteral("header|Name|Jahr|Anzahl"));
    EXPECT_EQ(headers[2], QStringLiteral("header|Name|Jahr"));
    EXPECT_TRUE(r.out.contains(QStringLiteral("|Zweites|1999|3\n"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("|Erstes|1999\n"))) << r.out.toStdString();

    // Both switches are kept for the next start.
    r = Gui({}, {"dump treecells"});
    EXPECT_EQ(Lines(r.out, "header|").value(0), QStringLiteral("header|Name|Jahr")) << r.out.toStdString();
}

TEST_F(ViewActions, ExpandAndCollapseActOnTheFocusedNode)
{
    const QString path = AlbumPath(QStringLiteral("Zweites"));
    const QString artist = path.section(QLatin1Char('/'), 0, -2);
    // Collapse the artist, then expand it with its albums.
    auto r = mmktest::Mmkcli({"gui", "expandall", "select tree " + artist, "focus tree", "enable", "action acCollapseAllItems", "dump tree",
                              "action acExpandAllItems", "dump tree"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList dumps = r.out.split(QStringLiteral("Bo Carl|"));
    ASSERT_GE(dumps.size(), 3) << r.out.toStdString();
    EXPECT_FALSE(dumps[1].contains(QStringLiteral("|Zweites|"))) << r.out.toStdString();
    EXPECT_TRUE(dumps[2].contains(QStringLiteral("|Zweites|"))) << r.out.toStdString();
}

TEST_F(ViewActions, AlwaysInStepIsStoredAndTurnsOffTheCurrentAlbumCommand)
{
    auto r = Gui({}, {"focus tree", "enable", "action acAlwaysSyncTree", "dump actions"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Checked(r.out, QStringLiteral("acAlwaysSyncTree")), QStringLiteral("1"));
    // The next start takes the stored switch.
    r = Gui({}, {"dump actions"});
    EXPECT_EQ(Checked(r.out, QStringLiteral("acAlwaysSyncTree")), QStringLiteral("1")) << r.out.toStdString();
    r = Gui({}, {"focus tree", "enable", "action acAlwaysSyncTree", "dump actions"});
    EXPECT_EQ(Checked(r.out, QStringLiteral("acAlwaysSyncTree")), QStringLiteral("0"));
}

TEST_F(ViewActions, TheLanguageChoiceIsStoredForTheNextStart)
{
    auto r = Gui({}, {"focus tree", "enable", "click mnSelectEN"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The notice to start again (already in the new language).
    EXPECT_EQ(Lines(r.out, "question|information|").size(), 1) << r.out.toStdString();
    EXPECT_EQ(mmktest::Mmkcli({"settings-store", "get", "Settings", "Language"}).out.trimmed(), QStringLiteral("ENU"));
    // The language in use again: nothing to say.
    r = Gui({}, {"focus tree", "enable", "click mnSelectEN"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(Lines(r.out, "question|").isEmpty()) << r.out.toStdString();
}
