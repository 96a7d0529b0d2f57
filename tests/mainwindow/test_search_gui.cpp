// The main window's search box and result pop-up through "mmkcli gui": the
// type-ahead index over a small library, the groups of a typed prefix, the
// keys the box forwards to the pop-up, and texts that find nothing.
#include "MainWindowSessionFixture.h"
#include "common/TestEnv.h"
#include "core/AppFolders.h"
#include "core/Registry.h"
#include "database/DatabaseFile.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

namespace {

using mainwindowtest::Lines;

// Gives each test a new small library and German captions. The tests then drive the window in a
// separate mmkcli process and judge it by the lines it prints.
class SearchGui : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir().mkpath(GetApplicationDataFolder());
        QSettings ini(SettingsStoreFileName(), QSettings::IniFormat);
        // The tests compare German captions such as "Interpreten", so the language must not depend
        // on the machine.
        ini.setValue(QStringLiteral("Settings/Language"), QStringLiteral("DEU"));
        // Writes the file out now, because the mmkcli processes started below read it on their
        // own.
        ini.sync();
        // The inserts use fixed ids, so rows left by an earlier test must be gone first.
        QFile::remove(GetDatabaseFileName());
        // One name of each kind begins with "ab": the artist ABBA, the title Abracadabra and the
        // album Abbey Road. The other names must not, or the row checks of the first test would no
        // longer hold.
        const QStringList sql{
            QStringLiteral("insert into artist (artistid, ArtistName, ArtistNameCI, main, deleted, preview) values "
                           "(1, 'ABBA', 'ABBA', 1, 0, 0), (2, 'Beatles', 'BEATLES', 1, 0, 0)"),
            QStringLiteral("insert into album (albumid, artistid, folderid, AlbumName, main, deleted, preview, sampler) values "
                           "(1, 1, 1, 'Arrival', 1, 0, 0, 0), (2, 2, 1, 'Abbey Road', 1, 0, 0, 0)"),
            QStringLiteral("insert into title (trackid, artistid, albumid, trackname, filename, tracknumber, main, deleted, preview) "
                           "values (1, 1, 1, 'Dancing Queen', '/m/1.mp3', 1, 1, 0, 0), (2, 2, 2, 'Abracadabra', '/m/2.mp3', 1, 1, 0, 0), "
                           "(3, 2, 2, 'Come Together', '/m/3.mp3', 2, 1, 0, 0)")};
        for (const QString& s : sql) {
            const auto r = mmktest::Mmkcli({QStringLiteral("sql"), s});
            // A failed insert ends SetUp with a fatal failure, and GoogleTest then skips the test
            // body instead of running it on half a library.
            ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        }
    }
    // All steps of one call run in the same process, so focus, typed text and the pop-up's state
    // carry over from step to step. Nothing of the window carries over to the next call.
    mmktest::RunResult gui(const QStringList& steps)
    {
        return mmktest::Mmkcli(QStringList{QStringLiteral("gui")} + steps, 120000);
    }
};

TEST_F(SearchGui, TypingShowsTheGroupsAndKeysMoveInThePopup)
{
    // The first lookupwait lets the index get ready, the second lets the lookup for the typed text
    // finish. Without the second, the dump could come before the rows do.
    const auto r = gui({QStringLiteral("lookupwait"), QStringLiteral("dump searchbox"), QStringLiteral("focus SearchBox"),
                        QStringLiteral("type ab SearchBox"), QStringLiteral("lookupwait"), QStringLiteral("dump popup"),
                        QStringLiteral("key Up SearchBox"), QStringLiteral("dump popup"), QStringLiteral("key Down SearchBox"),
                        QStringLiteral("key Escape SearchBox"), QStringLiteral("dump popup"), QStringLiteral("dump searchbox")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    const QStringList boxes = Lines(r.out, QStringLiteral("searchbox|"));
    ASSERT_EQ(boxes.size(), 2) << r.out.toStdString();
    // Empty, no search applied; lookup mode once the index is ready.
    EXPECT_EQ(boxes.at(0).split(QLatin1Char('|')).value(1), QString());
    EXPECT_EQ(boxes.at(0).split(QLatin1Char('|')).value(2), QStringLiteral("0"));
    EXPECT_EQ(boxes.at(0).split(QLatin1Char('|')).value(4), QStringLiteral("1"));
    const QStringList groups = Lines(r.out, QStringLiteral("group|"));
    // Three dumps with three groups each; the closed pop-up of the last dump lists its groups too.
    ASSERT_EQ(groups.size(), 9);
    EXPECT_EQ(groups.mid(0, 3), (QStringList{QStringLiteral("group|Interpreten"), QStringLiteral("group|Titel"), QStringLiteral("group|Alben")}));
    const QStringList popups = Lines(r.out, QStringLiteral("popup|"));
    ASSERT_EQ(popups.size(), 3);
    // The row count is taken from the first dump, and the later positions are worked out from it.
    const int n = popups.at(0).section(QLatin1Char('|'), 2).toInt();
    EXPECT_EQ(popups.at(0), QStringLiteral("popup|1|%1").arg(n));
    // Escape hides the pop-up but leaves its rows in place: the first field turns 0, the count
    // stays.
    EXPECT_EQ(popups.at(2), QStringLiteral("popup|0|%1").arg(n));
    const QStringList rows = Lines(r.out, QStringLiteral("row|"));
    // The rows of the three dumps follow each other, so dump d (from 0) holds the indexes d*n to
    // d*n+n-1. With n = 3, index 5 is the last row of the second dump and index 6 the first row of
    // the third.
    ASSERT_EQ(rows.size(), 3 * n);
    // A star in the last field marks the focused row; after typing that is the first one.
    EXPECT_EQ(rows.at(0), QStringLiteral("row|1|ABBA||1|*"));
    EXPECT_TRUE(rows.contains(QStringLiteral("row|2|Abracadabra| von Beatles|1|")));
    // Up on the first row wraps to the last (an album); Down goes back to the first.
    EXPECT_TRUE(rows.at(2 * n - 1).startsWith(QStringLiteral("row|3|")));
    EXPECT_TRUE(rows.at(2 * n - 1).endsWith(QStringLiteral("|*")));
    // No dump was taken between Down and Escape, so the effect of Down is read from the closed
    // pop-up.
    EXPECT_TRUE(rows.at(2 * n).endsWith(QStringLiteral("|*")));
    EXPECT_EQ(boxes.at(1), QStringLiteral("searchbox|ab|0|0|1|SearchBox"));
}

TEST_F(SearchGui, KeysOfTheBoxDriveThePopupEndToEnd)
{
    // Twelve more titles that "ab" finds: the pop-up holds more than a page.
    QStringList values;
    // The first turn gives id 10, 'Abend 01' and track 2, the last id 21, 'Abend 12' and track 13.
    // Ids start at 10 to stay clear of the fixture's 1 to 3, and tracks at 2 because Dancing Queen
    // is the album's first.
    for (int i = 0; i < 12; ++i)
        values << QStringLiteral("(%1, 1, 1, 'Abend %2', '/m/x%1.mp3', %3, 1, 0, 0)").arg(10 + i).arg(i + 1, 2, 10, QLatin1Char('0')).arg(i + 2);
    const auto sql = mmktest::Mmkcli({QStringLiteral("sql"), QStringLiteral("insert into title (trackid, artistid, albumid, trackname, "
                                                                            "filename, tracknumber, main, deleted, preview) values ")
                                                                 + values.join(QLatin1Char(','))});
    ASSERT_EQ(sql.exitCode, 0) << sql.err.toStdString();
    // The albums' counts, as the library keeps them (the tree leaves out albums without titles).
    const auto counts = mmktest::Mmkcli(
        {QStringLiteral("sql"), QStringLiteral("update album set trackcount = (select count(*) from title where title.albumid = album.albumid)")});
    // Album 1 now counts 13 titles, Dancing Queen and the twelve new ones, and album 2 counts 2.
    ASSERT_EQ(counts.exitCode, 0) << counts.err.toStdString();
    // The nine pop-up dumps are checked by position below: 0 after typing, 1 page down, 2 page up,
    // 3 next group, 4 down and up, 5 Escape, 6 reopened, 7 next group, 8 Return. A dump added in
    // between shifts the indexes of all later checks.
    const auto r = gui({QStringLiteral("lookupwait"), QStringLiteral("focus SearchBox"), QStringLiteral("type ab SearchBox"),
                        QStringLiteral("lookupwait"), QStringLiteral("dump popup"),
                        // A page down and back up, then the next group and one row back.
                        QStringLiteral("key PgDown SearchBox"), QStringLiteral("dump popup"), QStringLiteral("key PgUp SearchBox"),
                        QStringLiteral("dump popup"), QStringLiteral("key Ctrl+Down SearchBox"), QStringLiteral("dump popup"),
                        QStringLiteral("key Down SearchBox"), QStringLiteral("key Up SearchBox"), QStringLiteral("dump popup"),
                        // Escape closes the pop-up; Down then looks the text up again.
                        QStringLiteral("key Escape SearchBox"), QStringLiteral("dump popup"), QStringLiteral("key Down SearchBox"),
                        QStringLiteral("lookupwait"), QStringLiteral("dump popup"),
                        // Return on a title.
                        QStringLiteral("key Ctrl+Down SearchBox"), QStringLiteral("dump popup"), QStringLiteral("key Return SearchBox"),
                        QStringLiteral("dump popup"),
                        QStringLiteral("dump searchbox"), QStringLiteral("dump list")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    // The focused row of each dump: its position among the rows.
    QList<int> focused;
    QList<int> visible;
    // Stays -1 until the first pop-up line, so row lines before any dump are not counted.
    int row = -1;
    QString focusedTitle;
    for (const QString& l : r.out.split(QLatin1Char('\n'))) {
        if (l.startsWith(QStringLiteral("popup|"))) {
            visible << l.section(QLatin1Char('|'), 1, 1).toInt();
            // Each dump starts with -1, which remains if none of its rows carries the star.
            focused << -1;
            row = 0;
        } else if (l.startsWith(QStringLiteral("row|")) && row >= 0 && !focused.isEmpty()) {
            if (l.endsWith(QStringLiteral("|*"))) {
                focused.last() = row;
                // Overwritten at each focused row, so after the loop it names the one from the
                // last dump that had any.
                focusedTitle = l.section(QLatin1Char('|'), 2, 2);
            }
            // Counts on across the groups, so a position is relative to the whole pop-up and not
            // to a group.
            ++row;
        }
    }
    ASSERT_EQ(focused.size(), 9) << r.out.toStdString();
    // The two zeros are the dumps after Escape and after Return.
    EXPECT_EQ(visible, (QList<int>{1, 1, 1, 1, 1, 0, 1, 1, 0})) << r.out.toStdString();
    // The artists come first; Ctrl+Down goes to the first title.
    const int titlesStart = focused.at(3);
    EXPECT_EQ(focused.at(0), 0);
    EXPECT_EQ(focused.at(1), 8) << "a page is eight rows";
    EXPECT_EQ(focused.at(2), 0);
    EXPECT_GT(titlesStart, 0) << "Ctrl+Down goes to the first row of the next group";
    // Down and Up cancel out, so the focus is back on the group's first row.
    EXPECT_EQ(focused.at(4), titlesStart);
    EXPECT_EQ(focused.at(6), 0) << "a new lookup starts on the first row";
    EXPECT_EQ(focused.at(7), titlesStart);
    // Return on a title closes the pop-up, leaves the box's search inactive
    // and shows the title in the track list, focused and selected.
    EXPECT_EQ(Lines(r.out, QStringLiteral("searchbox|")).value(0).section(QLatin1Char('|'), 1, 2), QStringLiteral("ab|0")) << r.out.toStdString();
    // "Abend" sorts before "Abracadabra", so the first title row is one of the twelve added here.
    EXPECT_TRUE(focusedTitle.startsWith(QStringLiteral("Abend"))) << focusedTitle.toStdString();
    bool listed = false;
    // In the list's lines the third field holds the row's state and the fourth its title; both
    // must match on the same line.
    for (const QString& l : r.out.split(QLatin1Char('\n')))
        if (l.section(QLatin1Char('|'), 2, 2) == QStringLiteral("focused,selected") && l.section(QLatin1Char('|'), 3, 3) == focusedTitle)
            listed = true;
    EXPECT_TRUE(listed) << focusedTitle.toStdString() << r.out.toStdString();
}

TEST_F(SearchGui, LongOrUnknownTextsShowNoPopup)
{
    // No name in the library begins with this text, so there is no row that Return could choose.
    const auto r = gui({QStringLiteral("lookupwait"), QStringLiteral("focus SearchBox"),
                        QStringLiteral("type ") + QString(300, QLatin1Char('x')) + QStringLiteral(" SearchBox"),
                        QStringLiteral("lookupwait"), QStringLiteral("dump popup"), QStringLiteral("key Return SearchBox"),
                        QStringLiteral("dump searchbox")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList popups = Lines(r.out, QStringLiteral("popup|"));
    ASSERT_EQ(popups.size(), 1);
    // Hidden and without rows, unlike the pop-up closed by Escape, which keeps its count.
    EXPECT_TRUE(popups.first() == QStringLiteral("popup|0|0")) << popups.first().toStdString();
    // Enter starts the search with the text as it is.
    EXPECT_TRUE(Lines(r.out, QStringLiteral("searchbox|")).value(0).contains(QStringLiteral("|1|0|1|")));
}

TEST_F(SearchGui, GlyphAndDrawingCalls)
{
    auto r = mmktest::Mmkcli({QStringLiteral("call"), QStringLiteral("SearchGlyphSize"), QStringLiteral("-1"), QStringLiteral("-1"),
                              QStringLiteral("30")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("22\nlist=22\n"));
    r = mmktest::Mmkcli({QStringLiteral("call"), QStringLiteral("DrawImageScaled"), QStringLiteral("400"), QStringLiteral("100"),
                         QStringLiteral("80"), QStringLiteral("80"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // 400 by 100 has to shrink to a fifth to fit the width of 80, which makes it 20 high. The 60
    // left over are split evenly, so it starts at 30. Only the first line of the output is
    // compared.
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("0,30,80,20\n"))) << r.out.toStdString();
}

} // namespace
