// The folder list of the file-system view: items owned, track lists and tree
// nodes only referred to.
#include "explorer/FolderListData.h"
#include "tags/MP3List.h"

#include <QStandardItemModel>
#include <gtest/gtest.h>

namespace {
int g_freed = 0;
struct TCountedItem : TFolderListItem {
    using TFolderListItem::TFolderListItem;
    ~TCountedItem() override { ++g_freed; }
};
} // namespace

TEST(FolderListData, ClearFreesTheItemsButNotTheirTrackLists)
{
    g_freed = 0;
    TMP3List rock, pop;
    auto* song = new TMP3Item();
    song->FileName = QStringLiteral("/m/Rock/a.mp3");
    rock.Add(song);
    QStandardItemModel tree;
    tree.appendRow(new QStandardItem(QStringLiteral("Rock")));
    {
        TFolderListData list;
        list.SetCapacity(100000);
        EXPECT_EQ(list.AddObject(QStringLiteral("/m/Rock/"),
                                 new TCountedItem(QStringLiteral("/m/Rock/"), QPersistentModelIndex(tree.index(0, 0)), &rock)),
                  0);
        EXPECT_EQ(list.AddObject(QStringLiteral("/m/Pop/"), new TCountedItem(QStringLiteral("/m/Pop/"), {}, &pop)), 1);
        EXPECT_EQ(list.Count(), 2);
        EXPECT_EQ(list.IndexOf(QStringLiteral("/m/Pop/")), 1);
        EXPECT_EQ(list.GetItem(0)->TrackList, &rock);
        EXPECT_EQ(list.GetItem(0)->Node.data().toString(), QStringLiteral("Rock"));
        EXPECT_FALSE(list.GetItem(1)->Node.isValid());
        EXPECT_EQ(list.GetItem(2), nullptr);
        EXPECT_EQ(list.GetItem(-1), nullptr);

        // A removed folder keeps its slot; its node reference goes with the row.
        list.SetString(1, QString(QChar(0)));
        EXPECT_EQ(list.Strings(1), QString(QChar(0)));
        tree.removeRow(0);
        EXPECT_FALSE(list.GetItem(0)->Node.isValid());

        list.Clear();
        EXPECT_EQ(g_freed, 2);
        EXPECT_EQ(list.Count(), 0);
        EXPECT_EQ(list.GetItem(0), nullptr);
        list.AddObject(QStringLiteral("/m/Jazz/"), new TCountedItem(QStringLiteral("Jazz"), {}, nullptr));
    }
    // The list's end frees what it still holds.
    EXPECT_EQ(g_freed, 3);
    // The track lists and their records are untouched.
    ASSERT_EQ(rock.Count(), 1);
    EXPECT_EQ(rock.GetItem(0)->FileName, QStringLiteral("/m/Rock/a.mp3"));
    EXPECT_EQ(pop.Count(), 0);
}
