// The playlist repair's rows without a library: moving rows renumbers their
// positions as each single move shifts them, deleting closes the gaps,
// sorting keeps equal rows in order and is what a save writes.
#include "player/RepairPlaylist.h"

#include <gtest/gtest.h>

namespace {

TRepairPlaylist Five()
{
    TRepairPlaylist r;
    const char* titles[] = {"e", "B", "d", "a", "C"};
    for (int i = 0; i < 5; ++i) {
        TRepairNodeData d;
        d.OrgFileName = QStringLiteral("/m/%1.mp3").arg(i + 1);
        d.Title = QLatin1String(titles[i]);
        d.Position = i + 1;
        r.Rows << d;
    }
    return r;
}

// Positions in list order, and the original files in list order ("1".."5").
QString Positions(const TRepairPlaylist& r)
{
    QStringList p;
    for (const TRepairNodeData& d : r.Rows)
        p << QString::number(d.Position);
    return p.join(QLatin1Char(','));
}

QString Files(const TRepairPlaylist& r)
{
    QStringList p;
    for (const TRepairNodeData& d : r.Rows)
        p << d.OrgFileName.mid(3, 1);
    return p.join(QLatin1Char(','));
}

} // namespace

TEST(RepairRows, MovingRowsRenumbersTheirPositions)
{
    struct Case {
        QList<int> rows;
        int target;
        TRepairDrop mode;
        const char* files;
        const char* positions;
        const char* moved;
    } cases[] = {
        // The second row below the fourth: list order and positions agree again.
        {{1}, 3, TRepairDrop::Below, "1,3,4,2,5", "1,2,3,4,5", "3"},
        {{3}, 0, TRepairDrop::Above, "4,1,2,3,5", "1,2,3,4,5", "0"},
        {{3}, 1, TRepairDrop::OnNode, "1,4,2,3,5", "1,2,3,4,5", "1"},
        // Several rows keep their order, wherever they land.
        {{0, 2}, 4, TRepairDrop::Below, "2,4,5,1,3", "1,2,3,4,5", "3,4"},
        {{1, 4}, 0, TRepairDrop::Above, "2,5,1,3,4", "1,2,3,4,5", "0,1"},
        // No target row: after the last one.
        {{0}, -1, TRepairDrop::Nowhere, "2,3,4,5,1", "1,2,3,4,5", "4"},
        // Onto itself: nothing moves.
        {{2}, 2, TRepairDrop::Above, "1,2,3,4,5", "1,2,3,4,5", "2"},
    };
    for (const Case& c : cases) {
        TRepairPlaylist r = Five();
        const QList<int> moved = r.MoveRows(c.rows, c.target, c.mode);
        QStringList m;
        for (int i : moved)
            m << QString::number(i);
        EXPECT_EQ(Files(r), QLatin1String(c.files)) << c.files;
        EXPECT_EQ(Positions(r), QLatin1String(c.positions)) << c.files;
        EXPECT_EQ(m.join(QLatin1Char(',')), QLatin1String(c.moved)) << c.files;
        EXPECT_TRUE(r.Modified);
    }
}

TEST(RepairRows, MovingInASortedListShiftsThePositionsNotTheOrder)
{
    // Sorted by title the positions run 4,2,5,3,1. The row of position 4
    // dropped below the third row takes the position of the row after it
    // (3), which moves down to 4.
    TRepairPlaylist r = Five();
    r.Sort(6, true);
    EXPECT_EQ(Files(r), QStringLiteral("4,2,5,3,1"));
    r.MoveRows({0}, 2, TRepairDrop::Below);
    EXPECT_EQ(Files(r), QStringLiteral("2,5,4,3,1"));
    EXPECT_EQ(Positions(r), QStringLiteral("2,5,3,4,1"));
}

TEST(RepairRows, DeletingRowsClosesThePositions)
{
    TRepairPlaylist r = Five();
    r.DeleteRows({2, 1});
    EXPECT_EQ(Files(r), QStringLiteral("1,4,5"));
    EXPECT_EQ(Positions(r), QStringLiteral("1,2,3"));
    // A new entry goes to the end with the next position.
    const int row = r.NewEntry();
    EXPECT_EQ(row, 3);
    EXPECT_EQ(r.Rows.at(row).State, int(TRepairPlaylist::StateNew));
    EXPECT_EQ(r.Rows.at(row).Position, 4);
}

TEST(RepairRows, SortingByATextColumnIgnoresCaseAndIsWhatASaveWrites)
{
    TRepairPlaylist r = Five();
    r.Rows[1].NewFileName = QStringLiteral("/n/b.mp3");
    const QList<int> order = r.Sort(6, true);
    EXPECT_EQ(order, (QList<int>{3, 1, 4, 2, 0}));
    EXPECT_EQ(r.BuildLines(), (QStringList{"/m/4.mp3", "/n/b.mp3", "/m/5.mp3", "/m/3.mp3", "/m/1.mp3"}));
    r.Sort(6, false);
    EXPECT_EQ(Files(r), QStringLiteral("1,3,5,2,4"));
    // The position column compares numbers, not texts.
    for (int i = 0; i < r.Rows.size(); ++i)
        r.Rows[i].Position = QList<int>{10, 9, 2, 1, 30}.at(i);
    r.Sort(1, true);
    EXPECT_EQ(Positions(r), QStringLiteral("1,2,9,10,30"));
}

TEST(RepairRows, StatesShowTheirTextsAndImages)
{
    EXPECT_EQ(TRepairPlaylist::StateImage(5), TRepairPlaylist::StateImage(-1));
    EXPECT_EQ(TRepairPlaylist::StateImage(1), 67);
    EXPECT_EQ(TRepairPlaylist::StateImage(7), 1);
    TRepairNodeData d;
    d.State = 5;
    d.OrgFileName = QStringLiteral("/old/a b.mp3");
    d.NewFileName = QStringLiteral("/new/c.mp3");
    EXPECT_EQ(TRepairPlaylist::ColumnText(d, 0), TRepairPlaylist::StateText(5));
    EXPECT_EQ(TRepairPlaylist::ColumnText(d, 3), QStringLiteral("a b.mp3"));
    EXPECT_EQ(TRepairPlaylist::ColumnText(d, 8), QStringLiteral("c.mp3"));
}
