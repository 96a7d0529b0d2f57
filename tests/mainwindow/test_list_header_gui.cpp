// The track list's header pop-up through "mmkcli gui": a right click on a
// column's header opens it; its entries sort by that column either way and
// hide the column.
#include "MainWindowSessionFixture.h"

namespace {

using namespace mainwindowtest;

// The list rows of a run with one "dump list".
QStringList ListRows(const QString& out)
{
    QStringList rows;
    for (const QString& l : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (l[0].isDigit())
            rows << l;
    return rows;
}

QStringList Titles(const QStringList& rows)
{
    QStringList t;
    for (const QString& row : rows)
        t << row.section(QLatin1Char('|'), 3, 3);
    return t;
}

class ListHeader : public MainWindowSession {
protected:
    void SetUp() override
    {
        MainWindowSession::SetUp();
        if (IsSkipped())
            return;
        ImportedAlbum(QStringLiteral("a"), QStringLiteral("Anna Berg"), QStringLiteral("Erstes"), 3);
        path = AlbumPath(QStringLiteral("Erstes"));
    }
    QString path;
};

} // namespace

TEST_F(ListHeader, ARightClickOnAColumnSortsByItAndHidesIt)
{
    const QStringList open{"select tree " + path, "focus list"};
    auto r = Gui({}, open + QStringList{"rclick header 0", "popup pick PopupMenuHeader Absteigend sortieren", "dump list"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_EQ(Titles(ListRows(r.out)), (QStringList{"Song 3", "Song 2", "Song 1"})) << r.out.toStdString();
    r = Gui({}, open + QStringList{"rclick header 0", "popup pick PopupMenuHeader Aufsteigend sortieren", "dump list"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList ascending = ListRows(r.out);
    EXPECT_EQ(Titles(ascending), (QStringList{"Song 1", "Song 2", "Song 3"})) << r.out.toStdString();
    // The hidden column's cells are gone from the rows (also at the next
    // start); the title stays first.
    r = Gui({}, open + QStringList{"rclick header 1", "popup pick PopupMenuHeader Ausblenden"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    r = Gui({}, open + QStringList{"dump list"});
    const QStringList hidden = ListRows(r.out);
    ASSERT_EQ(hidden.size(), 3) << r.out.toStdString();
    EXPECT_EQ(hidden[0].count(QLatin1Char('|')), ascending[0].count(QLatin1Char('|')) - 1) << r.out.toStdString();
    EXPECT_EQ(Titles(hidden), Titles(ascending));
}

TEST_F(ListHeader, TheEntriesFollowTheSortOfTheClickedColumn)
{
    const auto r = Gui({}, {"select tree " + path, "focus list", "rclick header 0", "popup pick PopupMenuHeader Absteigend sortieren",
                            "popup header 0", "popup header 1"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    const QStringList menu = Lines(r.out, "PopupMenuHeader|");
    const auto entry = [&menu](int dump, const QString& caption) {
        int seen = -1;
        for (const QString& l : menu) {
            if (l.contains(QStringLiteral("Ausblenden")))
                ++seen;
            if (seen == dump && l.contains(caption))
                return l.section(QLatin1Char('|'), -1);
        }
        return QString();
    };
    // On the sorted column only the other direction can be chosen.
    const std::string shown = menu.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(entry(0, QStringLiteral("Aufsteigend")), QStringLiteral("1")) << shown;
    EXPECT_EQ(entry(0, QStringLiteral("Absteigend")), QStringLiteral("0")) << shown;
    // On another column both can.
    EXPECT_EQ(entry(1, QStringLiteral("Aufsteigend")), QStringLiteral("1")) << shown;
    EXPECT_EQ(entry(1, QStringLiteral("Absteigend")), QStringLiteral("1")) << shown;
}

// The header's arrow says which column the rows are sorted by: none while
// they keep the album and track order, the clicked column after a click on
// its header (each click turning its direction), and the stored layout keeps it.
TEST_F(ListHeader, TheSortArrowShowsOnlyOnTheColumnTheRowsAreSortedBy)
{
    auto r = Gui({}, {"select tree " + path, "dump sortindicator", "headerclick 0", "dump sortindicator", "headerclick 0",
                      "dump sortindicator", "dump list"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_EQ(Lines(r.out, "sortindicator|"),
              (QStringList{"sortindicator|-1|asc", "sortindicator|0|asc", "sortindicator|0|desc"}))
        << r.out.toStdString();
    EXPECT_EQ(Titles(ListRows(r.out)), (QStringList{"Song 3", "Song 2", "Song 1"})) << r.out.toStdString();
    r = Gui({}, {"select tree " + path, "dump sortindicator"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Line(r.out, "sortindicator|"), QStringLiteral("sortindicator|0|desc")) << r.out.toStdString();
}

// The main window's dialog of a title's artists: a new main artist moves the
// title to an album of that artist, inside the explorer's transaction.
class ArtistsDialog : public ListHeader {};

TEST_F(ArtistsDialog, GivesTheFocusedTitleANewMainArtist)
{
    Sql(QStringLiteral("update title set preview = 0; update album set preview = 0; update artist set preview = 0"));
    const QString moved = QStringLiteral("query select a.artistname from title t join artist a on a.artistid = t.artistid "
                                         "where t.trackname = 'Song 1' and t.deleted = 0 and t.preview = 1");
    const auto r = Gui({}, {"select tree " + path, "focus list", "select list 0", "enable", "action acManageArtists", "dump artists",
                            "set \"cMainArtistA=Bo Carl\"", "action acSaveExit", moved, "action acUndo", moved});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_EQ(Line(r.out, "main|"), QStringLiteral("main|Anna Berg")) << r.out.toStdString();
    // Undo takes the move back: no preview row of the title is left.
    EXPECT_EQ(Lines(r.out, "query|"), QStringList{QStringLiteral("query|Bo Carl")}) << r.out.toStdString();
}
