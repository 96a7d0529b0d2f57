// An in-place edit that leaves the text as it was changes nothing, in the
// library or in the files, however many titles are selected: Return without
// typing, Ctrl+A in the editor, the old text typed again, Ctrl+A in the list
// before the editor opens, and an unchanged tree rename. A changed text still
// goes to every selected title.
#include "MainWindowSessionFixture.h"

#include <QDirIterator>

namespace {

class UnchangedEdits : public mainwindowtest::MainWindowSession {
protected:
    void SetUp() override
    {
        MainWindowSession::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // "Song 1".."Song 3" of one album, committed: nothing pending.
        CommittedAlbum(QStringLiteral("Album 1"), QStringLiteral("night drive"), QStringLiteral("Album 1"), 3);
        if (HasFailure())
            return;
        ASSERT_EQ(Sql("select count(*) from title where main = 1 and deleted = 0 and preview = 0"), QStringList{"3"});
        album = AlbumPath(QStringLiteral("Album 1"));
        ASSERT_FALSE(album.isEmpty());
        artist = album.section(QLatin1Char('/'), 0, -2);
    }
    // Everything an edit could change: the rows of titles, albums and
    // artists, and the files below the target folder with their sizes.
    QStringList LibraryAndFiles()
    {
        QStringList state = Sql("select trackid, trackname, albumid, artistid, filename, main, preview, deleted from title order by trackid, main");
        state += Sql("select albumid, albumname, artistid, preview, deleted from album order by albumid");
        state += Sql("select artistid, artistname, preview, deleted from artist order by artistid");
        QStringList files;
        for (QDirIterator it(target, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            it.next();
            files << it.filePath() + QLatin1Char('|') + QString::number(it.fileInfo().size());
        }
        files.sort();
        return state + files;
    }
    QString album, artist;
};

} // namespace

TEST_F(UnchangedEdits, ReturnOnAnUnchangedCellChangesNothingForOneRowOrMany)
{
    struct Case {
        const char* what;
        QStringList steps;
    };
    const QString selectAll = QStringLiteral("select list 0,1,2");
    const QList<Case> cases = {
        {"Return without typing, three rows", {selectAll, "key F2 list", "key Return explorerEditor"}},
        {"Return without typing, one row", {"select list 1", "key F2 list", "key Return explorerEditor"}},
        {"Ctrl+A in the editor, three rows", {selectAll, "key F2 list", "key Ctrl+A explorerEditor", "key Return explorerEditor"}},
        {"Ctrl+A (select all) in the list before the editor opens",
         {"select list 0", "focus list", "action acSelectAll", "key F2 list", "key Return explorerEditor"}},
        {"the old text typed again, three rows", {selectAll, "edit list 0 0 \"Song 1\""}},
        {"the old text typed again, one row", {"select list 2", "edit list 2 0 \"Song 3\""}},
        {"an unchanged tree rename", {"edit tree \"" + artist + "\" \"night drive\""}},
    };
    const QStringList before = LibraryAndFiles();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = Gui({}, QStringList{"select tree " + album} + c.steps + QStringList{"settle", "dump list"});
        EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
        EXPECT_FALSE(r.out.contains(QStringLiteral("preview"))) << r.out.toStdString();
        if (LibraryAndFiles() != before) {
            ADD_FAILURE() << "the library or the files changed";
            // The next case starts from the library as it was.
            EXPECT_EQ(mmktest::Mmkcli({"rollback"}, 300000).exitCode, 0);
            ASSERT_EQ(LibraryAndFiles(), before);
        }
    }

    // A changed text still renames every selected title.
    const auto r = Gui({}, {"select tree " + album, selectAll, "edit list 0 0 Tune", "settle"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(Sql("select count(*) from title where main = 1 and deleted = 0 and trackname like 'Tune%'"), QStringList{"3"});
    EXPECT_EQ(Sql("select count(*) from title where main = 1 and deleted = 0 and trackname like 'Song%'"), QStringList{"0"});
}
