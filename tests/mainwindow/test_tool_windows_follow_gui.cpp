// Modeless tool windows follow the library while they are open: a title
// renamed in the main window's list shows in the duplicate explorer and in
// the research window without the user refreshing them, and what the user
// set in the window (checks, the selected rows) stays.
#include "MainWindowSessionFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using mainwindowtest::Lines;

class ToolWindowsFollowGui : public mainwindowtest::MainWindowSession {
protected:
    void SetUp() override
    {
        MainWindowSession::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The same two titles in two albums, with the same checksums: two
        // groups of duplicates.
        ImportedAlbum(QStringLiteral("a"), QStringLiteral("Anna Berg"), QStringLiteral("Album a"), 2);
        ImportedAlbum(QStringLiteral("b"), QStringLiteral("Anna Berg"), QStringLiteral("Album b"), 2);
        Sql(QStringLiteral("update title set md5sum = 'sum' || tracknumber"));
        const QStringList ids = Sql(QStringLiteral("select t.trackid from title t join album a on a.albumid = t.albumid "
                                                   "where t.main = 1 and t.deleted = 0 order by a.albumname, t.tracknumber"));
        ASSERT_EQ(ids.size(), 4);
        renamed = ids[0];
        other = ids[2];
    }
    QString renamed, other; // "Song 1" of album a and of album b
};

struct TFollowingWindow {
    const char* Name;
    // Opens the window over the main window (the renamed title's album is
    // the one shown in the main window's list) and sets something in it.
    QStringList Open;
    const char* Dump;
    // The renamed row as the dump shows it; %1 the renamed title's id, %2 the other's.
    const char* Renamed;
    // A line of the dump with what the user set, the same before and after.
    const char* Kept;
};

} // namespace

TEST_F(ToolWindowsFollowGui, ATitleRenamedInTheMainWindowsListShowsInTheOpenToolWindow)
{
    const TFollowingWindow windows[] = {
        {"duplicates", {"open TDuplicatesForm md5", "wait 150", "dups-check %2"}, "dups-rows", "row|%1|0|Anna Berg|Album a|Song Eins", "row|%2|"},
        {"research",
         {"action InDatenbanksuchen1", "set sArtist=Anna", "set sTrack=Song", "press btSearch", "research-titles 2"},
         "research",
         "|%1|Anna Berg|Album a|Song Eins|",
         "selected|"},
    };
    for (const TFollowingWindow& w : windows) {
        SCOPED_TRACE(w.Name);
        const auto fill = [this](const QString& text) {
            return QString(text).replace(QLatin1String("%1"), renamed).replace(QLatin1String("%2"), other);
        };
        // Each window sees the title under its first name.
        Sql(QStringLiteral("update title set trackname = 'Song 1', TrackNameCI = 'SONG 1' where trackid = %1").arg(renamed));
        QStringList steps{QStringLiteral("gototrack ") + renamed};
        for (const QString& s : w.Open)
            steps << fill(s);
        const QString dump = QString::fromLatin1(w.Dump);
        const QString expected = fill(QString::fromLatin1(w.Renamed));
        steps << QStringLiteral("dump ") + dump << QStringLiteral("edit list 0 0 \"Song Eins\"")
              << QStringLiteral("await-dump %1 \"%2\" 60000").arg(dump, expected);
        const auto r = Gui({}, steps);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
        EXPECT_EQ(Sql(QStringLiteral("select trackname from title where main = 1 and deleted = 0 and trackid = %1").arg(renamed)),
                  QStringList{"Song Eins"})
            << "the main window's list renamed that title";
        const QStringList kept = Lines(r.out, fill(QString::fromLatin1(w.Kept)));
        ASSERT_EQ(kept.size(), 2) << r.out.toStdString();
        EXPECT_EQ(kept[0], kept[1]) << "what the user set stays";
        // The window showed the old name before the rename.
        const QStringList shown = r.out.split(QLatin1Char('\n'));
        const qsizetype before = std::count_if(shown.begin(), shown.end(), [&](const QString& l) { return l.contains(expected); });
        EXPECT_EQ(before, 1) << r.out.toStdString();
    }
}
