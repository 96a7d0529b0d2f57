// The explorer's queued calls on itself: the tree refresh that an ended edit
// or a search asks for and the start of a list cell's editor, with no main
// window to carry them.
#include "ExplorerFixture.h"

#include "core/ProgramState.h"
#include "explorer/ListColumns.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <functional>

using namespace explorertest;

namespace {

struct ExplorerRequests : ExplorerTest {
    void SetUp() override
    {
        ExplorerTest::SetUp();
        SmallLibrary();
        Make();
        QObject::connect(explorer.get(), &TMP3Explorer::ListEditDue, [this](TExplorerNode* row, int column) {
            due << QStringLiteral("%1|%2").arg(RowName(row)).arg(column);
        });
        QObject::connect(explorer.get(), &TMP3Explorer::TreeRefreshStarting, [this] { refreshes << QStringLiteral("start"); });
        QObject::connect(explorer.get(), &TMP3Explorer::TreeRefreshed, [this](bool edit) {
            refreshes << (edit ? QStringLiteral("done, edit on") : QStringLiteral("done"));
        });
        Focus(NodeByText(QStringLiteral("Arrival")));
        ASSERT_GE(list.Root()->Children.size(), 2);
    }
    static QString RowName(const TExplorerNode* row) { return row->Track ? row->Track->TrackName : row->Text; }
    TExplorerNode* Row(int i) const { return list.Root()->Children.at(i); }
    // Until the queued calls, and those they queue in turn, have run.
    bool Settle() const
    {
        QDeadlineTimer limit(60000);
        while ((explorer->TreeRefreshPending() || explorer->ListEditPending()) && !limit.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return !explorer->TreeRefreshPending() && !explorer->ListEditPending();
    }
    QStringList due, refreshes;
};

TEST_F(ExplorerRequests, ANewerListEditRequestReplacesAPendingOne)
{
    const quint64 first = Row(0)->Id, second = Row(1)->Id;
    const QString firstName = RowName(Row(0)), secondName = RowName(Row(1));
    list.SetFocused(Row(1));
    struct Case {
        const char* what;
        std::function<void()> ask;
        QStringList due;
    };
    const QList<Case> cases = {
        {"the later of two requests",
         [&] {
             explorer->RequestListEdit(first, 2);
             explorer->RequestListEdit(second, 3);
         },
         {secondName + QStringLiteral("|3")}},
        {"node 0, the row focused when it runs",
         [&] {
             explorer->RequestListEdit(0, 5);
             list.SetFocused(Row(0));
         },
         {firstName + QStringLiteral("|5")}},
        {"a dropped request",
         [&] {
             explorer->RequestListEdit(first, 2);
             EXPECT_TRUE(explorer->DropPendingListEdit());
             EXPECT_FALSE(explorer->DropPendingListEdit());
         },
         {}},
        {"a request after a dropped one",
         [&] {
             explorer->RequestListEdit(first, 2);
             explorer->DropPendingListEdit();
             explorer->RequestListEdit(second, 4);
         },
         {secondName + QStringLiteral("|4")}},
    };
    for (const Case& c : cases) {
        due.clear();
        c.ask();
        EXPECT_TRUE(due.isEmpty()) << c.what << ": the request waits for the events queued before it";
        ASSERT_TRUE(Settle()) << c.what;
        EXPECT_EQ(due, c.due) << c.what;
    }
}

// An album typed into the list moves the title to another album: the tree
// is rebuilt after the edit has ended and editing goes on in the focused
// cell, though no main window takes messages.
TEST_F(ExplorerRequests, AnAlbumEditInTheListRebuildsTheTreeAndEditsOn)
{
    ASSERT_EQ(MainWindowHandle(), nullptr);
    list.ClearSelection();
    list.SetSelected(Row(0), true);
    list.SetFocused(Row(0));
    list.SetFocusedColumn(ColAlbum);
    Row(0)->Text = QStringLiteral("Arrival (Deluxe)");
    Row(0)->Edited = true;
    explorer->ListEdited(Row(0), ColAlbum, TMP3Explorer::ekNone);
    EXPECT_EQ(NodeByText(QStringLiteral("Arrival (Deluxe)")), nullptr) << "the rebuild waits until the edit has ended";
    ASSERT_TRUE(Settle());
    EXPECT_NE(NodeByText(QStringLiteral("Arrival (Deluxe)")), nullptr) << TreeLines().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(refreshes, QStringList({QStringLiteral("start"), QStringLiteral("done, edit on")}));
    EXPECT_FALSE(explorer->TreeRebuildPending()) << "the library notices' rebuild ran with the refresh";
    ASSERT_NE(list.Focused(), nullptr);
    EXPECT_EQ(due, QStringList{RowName(list.Focused()) + QStringLiteral("|") + QString::number(list.FocusedColumn())});
}

// A tree rename asks for a rebuild around the renamed node's parent; the
// renamed artist shows once the queued refresh has run.
TEST_F(ExplorerRequests, ATreeRenameRefreshesTheTreeAfterTheEdit)
{
    TExplorerNode* artist = NodeByText(QStringLiteral("ABBA"));
    ASSERT_NE(artist, nullptr);
    artist->Text = QStringLiteral("ABBA Teens");
    artist->Edited = true;
    explorer->TreeEdited(artist);
    ASSERT_TRUE(Settle());
    EXPECT_NE(NodeByText(QStringLiteral("ABBA Teens")), nullptr) << TreeLines().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(refreshes, QStringList({QStringLiteral("start"), QStringLiteral("done")}));
    EXPECT_TRUE(due.isEmpty());
}

TEST_F(ExplorerRequests, NoRefreshRunsOnceTheProgramTerminates)
{
    explorer->RequestTreeRefresh(0, true);
    explorer->RequestListEdit(0, 2);
    TerminateApplication();
    const bool settled = Settle();
    ResetApplicationTerminating();
    ASSERT_TRUE(settled);
    EXPECT_TRUE(refreshes.isEmpty());
    EXPECT_TRUE(due.isEmpty());
}

} // namespace
