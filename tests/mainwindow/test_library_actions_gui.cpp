// The main window's libraries through "mmkcli gui": a new library, its
// entries in the library menus, adding and removing titles, highlighting,
// renaming and deleting.
#include "MainWindowSessionFixture.h"

namespace {

using namespace mainwindowtest;

class LibraryActions : public MainWindowSession {
protected:
    void SetUp() override
    {
        MainWindowSession::SetUp();
        if (IsSkipped())
            return;
        ImportedAlbum(QStringLiteral("a"), QStringLiteral("Anna Berg"), QStringLiteral("Erstes"), 3);
        Sql(QStringLiteral("update title set preview = 0; update album set preview = 0; update artist set preview = 0"));
        path = AlbumPath(QStringLiteral("Erstes"));
    }
    // Library names (as stored) of tag group 1 other than the main collection.
    QStringList Stored()
    {
        return Sql(QStringLiteral("select '[' || tagname || ']' from tags join grouprel using (tagid) where groupid = 1 and tagid <> 1 "
                                  "and tags.deleted = 0 order by tagname"));
    }
    QString Members(const QString& library)
    {
        return Sql(QStringLiteral("select count(*) from tagrel join tags using (tagid) where tagname = ' %1' and tagrel.deleted = 0")
                       .arg(library))
            .value(0);
    }
    QString path;
};

} // namespace

TEST_F(LibraryActions, ANewLibraryIsStoredTrimmedAndASecondOneOfThatNameIsRefused)
{
    auto r = Gui({"--input", "  Rock  "}, {"focus tree", "enable", "action acNewLibrary", "dump menu MainMenu"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Stored(), QStringList{"[ Rock]"});
    // Every library menu lists it.
    EXPECT_GE(r.out.count(QStringLiteral("|Rock|")), 6) << r.out.toStdString();
    r = Gui({"--input", "Rock"}, {"focus tree", "enable", "action acNewLibrary"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Eine Bibliothek mit dem Namen \"Rock\" existiert bereits!"))) << r.out.toStdString();
    EXPECT_EQ(Stored(), QStringList{"[ Rock]"});
}

TEST_F(LibraryActions, TitlesGoIntoALibraryAndOutOfTheHighlightedOneAgain)
{
    // "Add to a new library" with the album node focused: the new library holds its titles.
    auto r = Gui({"--input", "Jazz"}, {"select tree " + path, "focus tree", "enable", "action acSendToNewLibrary"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Members(QStringLiteral("Jazz")), QStringLiteral("3"));
    // Highlighted, one selected title leaves it through "remove from the highlighted library".
    r = Gui({}, {"select tree " + path, "focus tree", "enable", "popup pick mnLibrary3 Jazz", "focus list", "select list 0", "enable",
                 "action acRemoveFromLib", "status"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Members(QStringLiteral("Jazz")), QStringLiteral("2")) << r.out.toStdString();
    // No library highlighted: adding to or removing from "the highlighted library" is off.
    r = Gui({}, {"select tree " + path, "focus tree", "enable", "click mnHighlightNoneLib", "dump actions"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    for (const QString& l : Lines(r.out, "action|")) {
        if (l.contains(QStringLiteral("|acRemoveFromLib|")) || l.contains(QStringLiteral("|acAddToLib|"))) {
            EXPECT_EQ(l.section(QLatin1Char('|'), 5, 5), QStringLiteral("0")) << l.toStdString();
        }
    }
}

TEST_F(LibraryActions, RenamingAndDeletingALibraryGoThroughItsMenus)
{
    auto r = Gui({"--input", "Pop"}, {"focus tree", "enable", "action acNewLibrary"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    ASSERT_EQ(Stored(), QStringList{"[ Pop]"});
    r = Gui({"--input", " Schlager "}, {"focus tree", "enable", "popup pick mnLibrary4 Pop"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Stored(), QStringList{"[ Schlager]"}) << r.out.toStdString();
    r = Gui({"--answer", "No"}, {"focus tree", "enable", "popup pick mnLibrary5 Schlager"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Bibliothek \"Schlager\" wirklich löschen?"))) << r.out.toStdString();
    EXPECT_EQ(Stored(), QStringList{"[ Schlager]"});
    r = Gui({"--answer", "Yes"}, {"focus tree", "enable", "popup pick mnLibrary5 Schlager", "dump menu MainMenu"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(Stored().isEmpty());
    EXPECT_FALSE(r.out.contains(QStringLiteral("|Schlager|"))) << r.out.toStdString();
}
