// Drops onto a playlist's list: entries of the same list move, entries of
// another playlist are copied, the library's drags go to the host, and a
// drop's place follows the mouse (above or below the entry under it, or after
// the last one).
#include "PlayerTestSupport.h"
#include "common/TestEnv.h"
#include "player/PlaylistEditor.h"
#include "player/ui/PlaylistPanel.h"

#include <QApplication>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTableView>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Drops entries onto playlist panels and checks the resulting order by file name. TList builds an
// editor with its panel, fills it with the made-up entries from this function and produces the
// same drag data the model would give a view. Most drops go straight to the panel's DropMime with
// a target node and a mode; the last test derives both from mouse positions and then sends real Qt
// drop events.
RPENodeData ScannedTitleEntry(const QString& name)
{
    RPENodeData d;
    d.FileName = QStringLiteral("/music/") + name;
    d.Title = name;
    d.Artist = QStringLiteral("Artist");
    // Durations are fractions of a day, so this is one minute.
    d.Duration = 60 / 86400.0;
    d.Scanned = true;
    return d;
}

using ptest::Names;

// The panel is given a raw pointer to the editor, so the editor is declared first and has to
// outlive the panel.
struct TList {
    std::unique_ptr<TPlaylistEditor> editor;
    std::unique_ptr<TPlaylistPanel> panel;
    TList(const QString& host, const QStringList& names)
        : editor(std::make_unique<TPlaylistEditor>(host, false)), panel(std::make_unique<TPlaylistPanel>(editor.get()))
    {
        QList<RPENodeData> entries;
        for (const QString& n : names)
            entries << ScannedTitleEntry(n);
        editor->DropFromPlaylist(entries, nullptr, TDropMode::Nowhere);
        panel->resize(400, 500);
        panel->show();
        // Lets the shown panel finish its layout; the mouse test needs real row rectangles.
        QApplication::processEvents();
    }
    ~TList()
    {
        // The panel goes first, while the editor it points to still exists.
        panel.reset();
        editor.reset();
    }
    // Rows are positions in the list at the time of the call, so after a drop the same number may
    // mean another entry. The caller owns the result.
    std::unique_ptr<QMimeData> Drag(const QList<int>& rows) const
    {
        QModelIndexList indexes;
        for (int r : rows)
            indexes << editor->index(r, 0);
        return std::unique_ptr<QMimeData>(editor->mimeData(indexes));
    }
};

TEST(PlaylistDrops, EntriesMoveWithinAListAndAreCopiedFromAnother)
{
    TList a(QStringLiteral("DropsA"), {"1.mp3", "2.mp3", "3.mp3", "4.mp3"});
    TList b(QStringLiteral("DropsB"), {"x.mp3", "y.mp3"});

    // Every step starts from the order the previous one left. Here rows 0 and 1 land behind row 3
    // as a block in their old order; next, row 3 is 2.mp3 and goes to the top.
    EXPECT_TRUE(a.panel->DropMime(a.Drag({0, 1}).get(), a.editor->NodeAt(3), TDropMode::Below));
    EXPECT_EQ(Names(*a.editor), (QStringList{"3.mp3", "4.mp3", "1.mp3", "2.mp3"}));
    EXPECT_TRUE(a.panel->DropMime(a.Drag({3}).get(), a.editor->NodeAt(0), TDropMode::Above));
    EXPECT_EQ(Names(*a.editor), (QStringList{"2.mp3", "3.mp3", "4.mp3", "1.mp3"}));
    EXPECT_TRUE(a.panel->DropMime(a.Drag({1}).get(), nullptr, TDropMode::Nowhere)) << "after the last entry";
    EXPECT_EQ(Names(*a.editor), (QStringList{"2.mp3", "4.mp3", "1.mp3", "3.mp3"}));
    // A drop that would change nothing is refused with false and leaves the order alone.
    EXPECT_FALSE(a.panel->DropMime(a.Drag({2}).get(), a.editor->NodeAt(2), TDropMode::Above)) << "onto itself";
    EXPECT_EQ(Names(*a.editor), (QStringList{"2.mp3", "4.mp3", "1.mp3", "3.mp3"}));

    EXPECT_TRUE(a.panel->DropMime(b.Drag({1}).get(), a.editor->NodeAt(0), TDropMode::Below));
    EXPECT_EQ(Names(*a.editor), (QStringList{"2.mp3", "y.mp3", "4.mp3", "1.mp3", "3.mp3"}));
    EXPECT_EQ(Names(*b.editor), (QStringList{"x.mp3", "y.mp3"})) << "the other list keeps its entries";
}

TEST(PlaylistDrops, LibraryDragsGoToTheHostAndAGoneSourceIsNoMove)
{
    TList a(QStringLiteral("DropsC"), {"1.mp3", "2.mp3"});
    PPENode seenTarget = nullptr;
    // Starts with a mode the test never drops with, so the later check proves that the handler ran
    // and received the real one.
    TDropMode seenMode = TDropMode::OnNode;
    a.panel->OnDropLibrary = [&](const QMimeData* mime, PPENode target, TDropMode mode) {
        seenTarget = target;
        seenMode = mode;
        return mime->hasFormat(QStringLiteral("application/x-melomark-nodes"));
    };
    QMimeData library;
    library.setData(QStringLiteral("application/x-melomark-nodes"), "list 1 2 3");
    EXPECT_TRUE(a.panel->DropMime(&library, a.editor->NodeAt(1), TDropMode::Above));
    EXPECT_EQ(seenTarget, a.editor->NodeAt(1));
    EXPECT_EQ(seenMode, TDropMode::Above);

    // A drag of a list that is gone by now: its entries cannot be found, and
    // its files (which do not exist) are not taken either.
    std::unique_ptr<QMimeData> stale;
    {
        // The list is destroyed at the end of this block, but its drag data lives on in stale. The
        // drop must cope with a source that can no longer be looked up.
        TList gone(QStringLiteral("DropsD"), {"z.mp3"});
        stale = gone.Drag({0});
    }
    a.panel->OnDropLibrary = nullptr;
    a.panel->DropMime(stale.get(), nullptr, TDropMode::Nowhere);
    EXPECT_EQ(Names(*a.editor), (QStringList{"1.mp3", "2.mp3"}));
}

TEST(PlaylistDrops, TheMouseChoosesThePlaceAndARealDropMoves)
{
    TList a(QStringLiteral("DropsE"), {"1.mp3", "2.mp3", "3.mp3"});
    QTableView* list = a.panel->List();
    const QRect r = list->visualRect(a.editor->index(1, 0));
    ASSERT_TRUE(r.isValid());
    PPENode target = nullptr;
    // One pixel below a row's top means above that entry, and one pixel over its bottom means
    // below it; both name the same target.
    EXPECT_EQ(a.panel->DropTarget(QPoint(r.left() + 2, r.top() + 1), target), TDropMode::Above);
    EXPECT_EQ(target, a.editor->NodeAt(1));
    EXPECT_EQ(a.panel->DropTarget(QPoint(r.left() + 2, r.bottom() - 1), target), TDropMode::Below);
    EXPECT_EQ(target, a.editor->NodeAt(1));
    const QRect last = list->visualRect(a.editor->index(2, 0));
    // The next probe needs empty space under the last row, which depends on the panel's height.
    ASSERT_LT(last.bottom() + 5, list->viewport()->height());
    EXPECT_EQ(a.panel->DropTarget(QPoint(4, last.bottom() + 5), target), TDropMode::Nowhere);
    // The target still held row 1 from the call before, so this shows that it is reset.
    EXPECT_EQ(target, nullptr);

    std::unique_ptr<QMimeData> mime = a.Drag({2});
    const QPoint at(r.left() + 2, r.top() + 1);
    // Qt delivers an item view's drag events to its viewport, and a drag enters before it drops,
    // so both events go there in that order.
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    // After a move action, Qt's source view deletes the dragged rows itself. The panel has already
    // moved the entry, so reporting a move would delete rows a second time.
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction) << "the source view removes nothing itself";
    EXPECT_EQ(Names(*a.editor), (QStringList{"1.mp3", "3.mp3", "2.mp3"}));
}

} // namespace
