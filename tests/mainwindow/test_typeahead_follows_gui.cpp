// The type-ahead search follows the library while the window is open: a
// title imported since the start is found, a deleted album is not.
#include "MainWindowSessionFixture.h"

using namespace mainwindowtest;

namespace {

// The result rows of the search pop-up that name a text.
int Found(const QString& out, const QString& text)
{
    int n = 0;
    for (const QString& l : Lines(out, "row|"))
        if (l.contains(text))
            ++n;
    return n;
}

} // namespace

TEST_F(MainWindowSession, TheTypeAheadSearchFindsWhatWasImportedSinceTheStartAndNotWhatWasDeleted)
{
    ImportedAlbum(QStringLiteral("a"), QStringLiteral("Anna Berg"), QStringLiteral("Erstes Album"), 1);
    const QString later = Album(QStringLiteral("b"), QStringLiteral("Carl Dorn"), QStringLiteral("Zweites Album"), 2);
    auto r = Gui({}, {"lookupwait", "wizard sSourceDirA=" + later + " rNTIgnore=1", "action acExecuteImport", "lookupwait",
                      "focus SearchBox", "type Zweites", "lookupwait", "dump popup", "key Escape SearchBox"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_GE(Found(r.out, QStringLiteral("Zweites Album")), 1) << r.out.toStdString();

    // Deleted in the tree (not yet committed): the search forgets it at once.
    const QString path = AlbumPath(QStringLiteral("Zweites Album"));
    r = Gui({"--answer", "100"}, {"lookupwait", "select tree " + path, "focus tree", "enable", "action acDeleteTree", "focus SearchBox",
                                  "type Zweites", "lookupwait", "dump popup"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(Found(r.out, QStringLiteral("Zweites Album")), 0) << r.out.toStdString();
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from album where albumname = 'Zweites Album' and deleted = 0")), QStringList{"0"});
}
