// The explorer window offscreen: the host window over the small library,
// painting, in-place editing with synthetic keys, tree renames, sorting,
// incremental search, stored layout and colours.
#include "ExplorerFixture.h"

#include "core/MainMessages.h"
#include "core/Registry.h"
#include "explorer/ExplorerColors.h"
#include "explorer/ListColumns.h"
#include "explorer/ui/ExplorerHostForm.h"
#include "explorer/ui/ExplorerView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSet>

using namespace explorertest;

namespace {

// Sends a press and a release of one key straight to the widget, then turns the event loop. The
// events carry a key code but no text, so a line edit reacts to Return, Tab or Escape while
// letters would insert nothing; the tests set text with setText for that reason.
void Key(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, mods);
    // sendEvent delivers synchronously and takes no ownership, so the event can live on the stack.
    // The widget must still exist for the release below, which holds as long as handling the press
    // does not delete the editor at once.
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(w, &release);
    // The delegate commits through a queued call; the explorer's follow-up
    // messages are posted in turn.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// The editor reopens through posted messages; on a busy machine a timer of
// the explorer may run first and put the reopening off a little.
bool WaitForEditor(const TExplorerView* v, int ms = 5000)
{
    QElapsedTimer t;
    t.start();
    // Returns at once if an editor is already open, even one on the old cell. Callers that expect
    // a move must therefore check EditedNode or EditedColumn afterwards.
    while (!v->EditedNode() && t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    // The result is the editor's state and not the elapsed time, so an editor that opens during
    // the very last pass still counts.
    return v->EditedNode() != nullptr;
}

// Fixture for the window tests. A test calls Open, then Show to fill the list, and then works on
// rows through Row, SelectRows and Editor. Node pointers last only until the tree or list is
// filled again, so tests fetch them anew after such a step.
struct ExplorerViews : ExplorerTest {
    void SetUp() override
    {
        ExplorerTest::SetUp();
        SmallLibrary();
        // Column layout and colours are read from these two keys. Without the deletion, a width,
        // sort column or colour left by an earlier test would change what the next window shows.
        RegistryDeleteKey(QStringLiteral("Storage/Explorer"));
        RegistryDeleteKey(QStringLiteral("Settings/Colors"));
    }
    void TearDown() override
    {
        // The window goes first, so that nothing of it is left when the base fixture cleans up.
        form.reset();
        ExplorerTest::TearDown();
    }
    TExplorerHostForm& Open()
    {
        // The new window is constructed before the assignment destroys the old one. A test that
        // opens twice and wants the second window to see what the first one stored must reset form
        // itself before calling this.
        form = std::make_unique<TExplorerHostForm>();
        form->show();
        QApplication::processEvents();
        return *form;
    }
    // Walks the whole tree in its own order and returns the first node whose text matches exactly,
    // case included, or null when there is none. With equal names at several places the topmost
    // one wins.
    TExplorerNode* TreeNode(const QString& text) const
    {
        TVirtualTree* t = form->Explorer()->Tree();
        for (TExplorerNode* n = t->GetFirst(); n; n = t->GetNext(n))
            if (n->Text == text)
                return n;
        return nullptr;
    }
    // Focuses a tree node through the view; its titles fill the list.
    void Show(const QString& text)
    {
        TExplorerNode* n = TreeNode(text);
        // A failed ASSERT leaves only this helper, not the calling test. The test goes on with
        // whatever the list held before, so later failures may be mere consequences of this one.
        ASSERT_TRUE(n) << text.toStdString();
        form->Explorer()->Tree()->ScrollIntoView(n, false);
        form->TreeView()->setCurrentIndex(form->TreeView()->IndexOfNode(n));
        // The pending change is flushed and the events are processed before returning, so that
        // callers can read the list's rows immediately.
        form->Explorer()->Tree()->FlushChange();
        QApplication::processEvents();
    }
    // An index outside the list gives null instead of an assertion, so check the number of rows
    // before using the result where it is in doubt.
    TExplorerNode* Row(int i) const { return form->Explorer()->List()->Root()->Children.value(i); }
    // The list's rows in their order, as "trackid/preview".
    QStringList ListRowIds() const
    {
        // The preview flag is part of the id, so two rows with the same track id but a different
        // flag still count as different when orders are compared.
        QStringList r;
        for (TExplorerNode* n : form->Explorer()->List()->Root()->Children)
            r << QStringLiteral("%1/%2").arg(n->Track->TrackID).arg(n->Track->Preview);
        return r;
    }
    // Null when no editor is open or when it is not a line edit. Ask again after each key that
    // moves the editor, because the earlier widget may be gone by then.
    QLineEdit* Editor() const { return qobject_cast<QLineEdit*>(form->ListView()->EditorControl()); }
    // Selects whole rows and makes the first one current. For {0, 2, 5} row 0 stays current while
    // all three end up selected.
    void SelectRows(std::initializer_list<int> rows)
    {
        TExplorerView* v = form->ListView();
        v->selectionModel()->clearSelection();
        bool first = true;
        for (int r : rows) {
            const QModelIndex i = v->model()->index(r, 0);
            // NoUpdate sets the current cell without touching the selection. Only the first row
            // does this; later rows are added to the selection and leave the current cell where it
            // is.
            if (first)
                v->selectionModel()->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
            v->selectionModel()->select(i, QItemSelectionModel::Select | QItemSelectionModel::Rows);
            first = false;
        }
    }
    std::unique_ptr<TExplorerHostForm> form;
};

} // namespace

TEST(ExplorerPainting, StarBarWidthsFollowTheHalfStars)
{
    // The index is the number of half stars. A whole star takes 15 pixels, and a half adds 9 or 8
    // in turn: 2 halves give 15, 3 give 15 + 8 = 23, 4 give 30 and 5 give 30 + 9 = 39.
    const int expected[] = {0, 9, 15, 23, 30, 39, 45, 53, 60, 69, 75};
    for (int h = 0; h <= 10; ++h)
        EXPECT_EQ(StarBarWidth(h), expected[h]) << h;
    // Values outside 0 to 10 are clamped to the ends, so a bad rating gives an empty or a full
    // bar.
    EXPECT_EQ(StarBarWidth(-3), 0);
    EXPECT_EQ(StarBarWidth(12), 75);
}

TEST(ExplorerPainting, LongCommentsShowOnOneLineCutAt250)
{
    // Each line has 12 characters including its line end, so 30 lines make 360, well past the
    // length at which the text is cut.
    QString comment;
    for (int i = 0; i < 30; ++i)
        comment += QStringLiteral("line %1 ..\r\n").arg(i, 2, 10, QLatin1Char('0'));
    ASSERT_GE(comment.size(), 300);
    const QString shown = ListPaintedText(comment, 24);
    // 250 characters are kept and three dots are added, which makes 253.
    EXPECT_EQ(shown.size(), 253);
    EXPECT_TRUE(shown.endsWith(QStringLiteral("...")));
    EXPECT_FALSE(shown.contains(QLatin1Char('\n')));
    EXPECT_TRUE(shown.contains(QChar(0x21A9)));
    EXPECT_EQ(ListPaintedText(QStringLiteral("a\nb\rc"), 28), QStringLiteral("a\u21A9b\u21A9c"));
    // With 0 as the second argument the text comes back unchanged; the line breaks are replaced
    // for 24 and 28.
    EXPECT_EQ(ListPaintedText(QStringLiteral("a\nb"), 0), QStringLiteral("a\nb"));
    // 255 characters pass whole although a cut text keeps only 250. The limit that triggers the
    // cut is thus higher than the length it cuts to.
    EXPECT_EQ(ListPaintedText(QString(255, QLatin1Char('x')), 24).size(), 255);
}

TEST(ExplorerPainting, StoredColoursParseOrKeepTheDefault)
{
    // Decimal, "$" and "0x" forms are accepted: 13828095 and $D2FFFF are the same number. Words,
    // negative numbers, the empty string and 16777216, one more than the largest 24-bit value, are
    // refused.
    struct Case {
        const char* text;
        bool ok;
        TMmkColor value;
    } cases[] = {{"13828095", true, 0xD2FFFF}, {"$D2FFFF", true, 0xD2FFFF}, {"0xff", true, 0xFF},
                 {"red", false, 0},           {"-5", false, 0},           {"16777216", false, 0}, {"", false, 0}};
    for (const Case& c : cases) {
        TMmkColor v = 0;
        EXPECT_EQ(ParseStoredColor(QString::fromLatin1(c.text), v), c.ok) << c.text;
        // The value is compared only after a successful parse; for refused texts this test asks
        // nothing about what v holds.
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

TEST_F(ExplorerViews, ColourThatIsNotANumberKeepsTheDefault)
{
    RegistryWriteString(QStringLiteral("Settings/Colors"), QStringLiteral("ColorPreview"), QStringLiteral("green"));
    RegistryWriteString(QStringLiteral("Settings/Colors"), QStringLiteral("ColorDeleted"), QStringLiteral("255"));
    TExplorerColors c;
    c.Load();
    // The low byte is red, so 0x009060 means red 0x60 = 96, green 0x90 = 144 and blue 0. That is
    // the QColor(96, 144, 0) expected for preview rows in the painting test. The second entry
    // loads although the first one was refused.
    EXPECT_EQ(c.Preview, 0x009060u);
    EXPECT_EQ(c.Deleted, 255u);
}

TEST_F(ExplorerViews, HostShowsTreeAndListWithMarks)
{
    Open();
    ASSERT_TRUE(TreeNode(QStringLiteral("ABBA")));
    Show(QStringLiteral("Debut"));
    TVirtualTree* list = form->Explorer()->List();
    ASSERT_GE(list->Root()->Children.size(), 2);
    // The delegate is asked directly for fonts and colours, so these checks depend on neither
    // pixels nor the scroll position.
    TExplorerDelegate* d = form->ListView()->Delegate();
    // Preview rows paint in the preview colour, deleted ones in red.
    for (TExplorerNode* n : list->Root()->Children) {
        // A preview that is also deleted is left out here because the deleted colour takes
        // precedence, as the next check demands for every deleted row.
        if (n->Track->Preview && !n->Track->Deleted) {
            EXPECT_EQ(d->TextColor(n, 0, false), QColor(96, 144, 0));
        }
        if (n->Track->Deleted) {
            EXPECT_EQ(d->TextColor(n, 0, false), QColor(200, 0, 0));
        }
    }
    // An empty album artist shows "<Automatisch>" in italics and pale grey.
    TExplorerNode* first = Row(0);
    // Only the row's track in memory is changed, not the library. The delegate works from the
    // track at each call, so the next question already sees the new value.
    first->Track->AlbumArtist.clear();
    EXPECT_TRUE(d->CellFont(first, ColAlbumArtist, QFont()).italic());
    EXPECT_EQ(d->TextColor(first, ColAlbumArtist, false), QColor(0xB4, 0xB4, 0xB4));
    // Estimated bitrate far below the bitrate: bold and red.
    first->Track->Bitrate = 192;
    // 170 lies 22 below the bitrate of 192 and turns the cell red. With 185, only 7 below, it
    // stays bold but loses the red, so the two marks have separate thresholds.
    first->Track->EstimatedBitrate = 170;
    EXPECT_TRUE(d->CellFont(first, 35, QFont()).bold());
    EXPECT_EQ(d->TextColor(first, 35, false), QColor(255, 0, 0));
    first->Track->EstimatedBitrate = 185;
    EXPECT_TRUE(d->CellFont(first, 35, QFont()).bold());
    EXPECT_NE(d->TextColor(first, 35, false), QColor(255, 0, 0));
}

TEST_F(ExplorerViews, RatingStarsPaintTheirWidthInTheCell)
{
    Open();
    Show(QStringLiteral("Arrival"));
    TExplorerView* v = form->ListView();
    // The full bar of 75 pixels starts 8 pixels into the cell and so ends at 83. 120 pixels leave
    // room for it, and the column must be scrolled into view or there is nothing to grab.
    v->setColumnWidth(ColRating, 120);
    v->scrollTo(v->model()->index(0, ColRating));
    QApplication::processEvents();
    for (int rating : {100, 60, 30}) {
        Row(0)->Track->Rating = rating;
        // The rating was changed behind the view's back, so the repaint has to be requested and
        // processed before the cell is grabbed.
        v->viewport()->update();
        QApplication::processEvents();
        const QRect cell = v->visualRect(v->model()->index(0, ColRating));
        ASSERT_TRUE(cell.isValid());
        const QImage img = v->viewport()->grab(cell).toImage();
        // Finds the rightmost yellow or orange pixel. It stays -1 when no star was painted, and
        // the lower bound below then fails.
        int right = -1;
        for (int x = 0; x < img.width(); ++x)
            for (int y = 0; y < img.height(); ++y) {
                const QColor c = img.pixelColor(x, y);
                if (c.red() > 200 && c.green() > 120 && c.blue() < 80)
                    right = qMax(right, x);
            }
        // A rating of 0 to 100 becomes half stars by dividing by 10: 30 gives 3 half stars, 23
        // pixels, so the last coloured pixel must lie between 28 and 31. The slack of 3 allows for
        // the tip of a star not reaching the edge.
        const int w = StarBarWidth(rating / 10);
        EXPECT_LE(right, 8 + w) << rating;
        EXPECT_GE(right, 8 + w - 3) << rating;
    }
}

TEST_F(ExplorerViews, EditingTheTitleOfThreeSelectedRowsRenamesAllThree)
{
    Open();
    Show(QStringLiteral("Rock"));
    TVirtualTree* list = form->Explorer()->List();
    // Three rows that are not deleted.
    // Three rows of three albums (two titles of one album with one name
    // would become one title).
    QList<int> rows;
    QSet<int> albums;
    for (TExplorerNode* n : list->Root()->Children)
        if (!n->Track->Deleted && rows.size() < 3 && !albums.contains(n->Track->AlbumID)) {
            rows << n->Row;
            albums.insert(n->Track->AlbumID);
        }
    ASSERT_EQ(rows.size(), 3);
    SelectRows({rows[0], rows[1], rows[2]});
    ASSERT_EQ(list->SelectedCount(), 3);
    // The ids are noted before the edit, because storing it may refill the list, and row numbers
    // would then no longer identify the same titles.
    QList<int> ids;
    for (int r : rows)
        ids << Row(r)->Track->TrackID;
    // The editor opens on one row only, but the text it commits goes to all selected rows.
    ASSERT_TRUE(form->ListView()->StartEdit(Row(rows[0]), ColTitle));
    QLineEdit* e = Editor();
    ASSERT_TRUE(e);
    e->setText(QStringLiteral("Same Title"));
    Key(e, Qt::Key_Return);
    QApplication::processEvents();
    for (int id : ids)
        EXPECT_EQ(Scalar(QStringLiteral("select trackname from title where trackid = %1 and deleted = 0").arg(id)),
                  QStringLiteral("Same Title"))
            << id;
}

TEST_F(ExplorerViews, ReturnTabShiftTabAndEscapeMoveOrEndTheEditor)
{
    Open();
    Show(QStringLiteral("Arrival"));
    TVirtualTree* list = form->Explorer()->List();
    ASSERT_EQ(list->Root()->Children.size(), 2);
    TExplorerView* v = form->ListView();
    // Only this row is selected, so the commit below renames one title and not several.
    SelectRows({0});
    ASSERT_TRUE(v->StartEdit(Row(0), ColTitle));
    Editor()->setText(QStringLiteral("Queen of Dancing"));
    Key(Editor(), Qt::Key_Return);
    ASSERT_TRUE(WaitForEditor(v)) << "the editor reopens on the next row";
    EXPECT_EQ(v->EditedNode(), Row(1));
    EXPECT_EQ(v->EditedColumn(), ColTitle);
    EXPECT_EQ(Row(0)->Track->TrackName, QStringLiteral("Queen of Dancing"));
    // The change's delayed refresh of the views waits while the next cell is
    // edited.
    QElapsedTimer pause;
    pause.start();
    while (pause.elapsed() < 400)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(v->EditedNode(), Row(1)) << "the editor stays open";

    // The track number follows the title.
    v->header()->moveSection(v->header()->visualIndex(3), v->header()->visualIndex(ColTitle) + 1);
    // Tab is expected to follow the order the header shows, not the column numbers. After the
    // move, the cell to the right of the title is column 3.
    const int next = 3;
    Key(Editor(), Qt::Key_Tab);
    ASSERT_TRUE(WaitForEditor(v));
    EXPECT_EQ(v->EditedNode(), Row(1));
    EXPECT_EQ(v->EditedColumn(), next);

    // Qt reports Shift+Tab as the separate key Backtab, so both the key and the modifier are given
    // here.
    Key(Editor(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(WaitForEditor(v));
    EXPECT_EQ(v->EditedColumn(), ColTitle);

    ASSERT_NE(Editor(), nullptr);
    Editor()->setText(QStringLiteral("Never stored"));
    // Unlike Return and Tab, Escape drops the text and opens no further editor. The row in memory
    // and the database are both checked, since either could have taken the text alone.
    Key(Editor(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(v->EditedNode(), nullptr);
    EXPECT_NE(Row(1)->Track->TrackName, QStringLiteral("Never stored"));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from title where trackname = 'Never stored'")), QStringLiteral("0"));
}

TEST_F(ExplorerViews, DeletedRowsRatingAndArtistColumnsRefuseTheEditor)
{
    Open();
    Show(QStringLiteral("Debut"));
    TMP3Explorer* e = form->Explorer();
    ASSERT_GE(e->List()->Root()->Children.size(), 2);
    TExplorerNode* normal = Row(0);
    TExplorerNode* deleted = Row(1);
    // The flags are set by hand in memory, so the cases do not depend on which of the library's
    // titles happen to be deleted.
    normal->Track->Deleted = false;
    deleted->Track->Deleted = true;
    int dialogs = 0;
    // A counter stands in for the dialog, so nothing modal can block the test. Of the five cases
    // only the artist cell may raise it, hence the count of 1 further down.
    e->OnArtistAlbumDialog = [&](TExplorerNode*, int, bool) { ++dialogs; };
    struct Case {
        TExplorerNode* node;
        int column;
        TMP3Explorer::TListEditKind kind;
    } cases[] = {{deleted, ColTitle, TMP3Explorer::leRefused}, {normal, ColRating, TMP3Explorer::leRefused},
                 {normal, ColArtist, TMP3Explorer::leDialog},  {normal, ColTitle, TMP3Explorer::leAllowed},
                 {nullptr, ColTitle, TMP3Explorer::leRefused}};
    for (const Case& c : cases)
        EXPECT_EQ(e->ListEditing(c.node, c.column, true), c.kind) << c.column;
    EXPECT_EQ(dialogs, 1);
    // StartEdit follows the same rules as ListEditing: it returns false for a refused cell and
    // leaves no editor behind.
    EXPECT_FALSE(form->ListView()->StartEdit(deleted, ColTitle));
    EXPECT_FALSE(form->ListView()->StartEdit(normal, ColRating));
    EXPECT_EQ(Editor(), nullptr);
    // A compilation title edits its artist in place.
    Show(QStringLiteral("Bravo Hits"));
    // Show has refilled the list, so the row is fetched anew; the two pointers from above must not
    // be used from here on.
    TExplorerNode* hit = Row(0);
    ASSERT_TRUE(hit && hit->Track->Sampler);
    EXPECT_EQ(e->ListEditing(hit, ColArtist, true), TMP3Explorer::leAllowed);
    EXPECT_EQ(e->ListEditing(hit, ColArtist, false), TMP3Explorer::leDialog);
}

TEST_F(ExplorerViews, FolderRenameOntoASiblingIsRefusedAndReopened)
{
    // Puts a second folder next to Jazz, which has id 6, so that the name typed below is already
    // taken at that level. It has to be in the library before the window opens and reads the tree.
    Folder(7, 5, QStringLiteral("Blues"), 5002000);
    GlobalConnection->CommitTrans();
    Open();
    TExplorerNode* jazz = TreeNode(QStringLiteral("Jazz"));
    ASSERT_TRUE(jazz);
    ASSERT_TRUE(form->TreeView()->StartEdit(jazz, 0));
    auto* e = form->TreeView()->findChild<QLineEdit*>(QStringLiteral("explorerEditor"));
    ASSERT_TRUE(e);
    e->setText(QStringLiteral("Blues"));
    Key(e, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(Scalar(QStringLiteral("select foldername from folders where folderid = 6")), QStringLiteral("Jazz"));
    // Message 1801 opened the editor again on the old name.
    EXPECT_EQ(form->TreeView()->EditedNode(), jazz);
    // The refused editor was closed and a new one opened, so it has to be looked up again by its
    // object name; the earlier pointer may be dangling.
    e = form->TreeView()->findChild<QLineEdit*>(QStringLiteral("explorerEditor"));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->text(), QStringLiteral("Jazz"));
    e->setText(QStringLiteral("Cool Jazz"));
    Key(e, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(Scalar(QStringLiteral("select foldername from folders where folderid = 6")), QStringLiteral("Cool Jazz"));
    EXPECT_TRUE(TreeNode(QStringLiteral("Cool Jazz")));
}

TEST_F(ExplorerViews, ArtistRenameMovesToTheOtherLetterAndRollbackBringsItBack)
{
    Open();
    TExplorerNode* abba = TreeNode(QStringLiteral("ABBA"));
    ASSERT_TRUE(abba);
    // Precondition: the artist starts out under the letter A, so that finding it under Z later
    // proves a move between groups and not just a new text.
    ASSERT_EQ(abba->Parent->Text, QStringLiteral("A"));
    ASSERT_TRUE(form->TreeView()->StartEdit(abba, 0));
    auto* e = form->TreeView()->findChild<QLineEdit*>(QStringLiteral("explorerEditor"));
    ASSERT_TRUE(e);
    e->setText(QStringLiteral("Zabba"));
    Key(e, Qt::Key_Return);
    QApplication::processEvents();
    TExplorerNode* moved = TreeNode(QStringLiteral("Zabba"));
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->Parent->Text, QStringLiteral("Z"));
    EXPECT_FALSE(TreeNode(QStringLiteral("ABBA")));
    // False rolls the rename back. The tree must follow: the old name returns and the new node
    // disappears, without the window being opened again.
    form->Explorer()->EndTrans(false);
    QApplication::processEvents();
    EXPECT_TRUE(TreeNode(QStringLiteral("ABBA")));
    EXPECT_FALSE(TreeNode(QStringLiteral("Zabba")));
}

TEST_F(ExplorerViews, HeaderClicksSortAndReverse)
{
    Open();
    Show(QStringLiteral("Rock"));
    TVirtualTree* list = form->Explorer()->List();
    auto titles = [&] {
        QStringList r;
        for (TExplorerNode* n : list->Root()->Children)
            r << n->Track->TrackName;
        return r;
    };
    form->ListView()->HeaderClicked(ColTitle);
    QStringList sorted = titles();
    // The expected order is made from the rows shown, so the test judges only their order and not
    // which titles the list contains.
    QStringList expected = sorted;
    std::sort(expected.begin(), expected.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    EXPECT_EQ(sorted, expected);
    form->ListView()->HeaderClicked(ColTitle);
    std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(titles(), expected);
    // A click on another column starts ascending again, whatever direction the previous column
    // had. Comparing first and last is enough to show this.
    form->ListView()->HeaderClicked(ColRating);
    EXPECT_LE(list->Root()->Children.first()->Track->Rating, list->Root()->Children.last()->Track->Rating);
}

// Rows that differ only where a column's order is at stake: umlauts and case
// in names and texts, empty and missing values, equal values that the
// tie-breaks must settle.
void VariedTitles()
{
    Title(11, 1, 1, QStringLiteral("Ärger im Paradies"), 3);
    Title(12, 1, 1, QStringLiteral("ärger"), 4);
    Title(13, 1, 1, QStringLiteral("zebra"), 5);
    Title(14, 2, 2, QStringLiteral("Äpfel"), 3);
    Title(15, 2, 2, QStringLiteral("apfel"), 3);
    // The remainders by 7, 4, 3 and 5 share no factor, so the columns do not repeat in step.
    // Trackid 12 gets genre 'Zebra', composer 'Öko', no bitrate, no gain, file size 0 and rating
    // 444 % 101 = 40. A source file name is set only where trackid is divisible by 4 and is null
    // elsewhere.
    Exec(QStringLiteral("update title set genre = case trackid % 7 when 0 then 'Ärger' when 1 then 'ärger' "
                        "when 2 then 'apfel' when 3 then null when 4 then '' when 5 then 'Zebra' else 'über' end, "
                        "composer = case trackid % 4 when 0 then 'Öko' when 1 then 'oko' when 2 then null else 'OKO' end, "
                        "bitrate = case trackid % 3 when 0 then null when 1 then 320 else 128 end, "
                        "ID3Year = case when trackid % 5 = 0 then null else ID3Year end, "
                        "filesize = 1000 * (trackid % 4), rating = (trackid * 37) % 101, "
                        "trackgain = case trackid % 3 when 0 then null when 1 then -6.5 else 2.25 end, "
                        "sourcefilename = case when trackid % 4 = 0 then '/Quelle/Ä' || trackid || '.mp3' end, "
                        "filename = case trackid % 2 when 0 then '/music/b' || trackid || '.mp3' "
                        "else '/music/B' || trackid || '.mp3' end"));
    GlobalConnection->CommitTrans();
}

TEST_F(ExplorerViews, HeaderClickSortsTheHeldRowsAsTheListQueryOrdersThem)
{
    VariedTitles();
    Open();
    Show(QStringLiteral("Rock"));
    TMP3Explorer* e = form->Explorer();
    TVirtualTree* list = e->List();
    ASSERT_GE(list->Root()->Children.size(), 10);
    // The same sort column and direction read again through the statement.
    auto queried = [&] {
        // Show left the folder focused, so this fills the list for the same node again, with the
        // sort column and direction the click has just set.
        e->ShowNodeTracks(e->Tree()->Focused());
        return ListRowIds();
    };
    const struct {
        int column;
        const char* what;
    } columns[] = {{ColTitle, "names with umlauts and case"},
                   {ColArtist, "artist names"},
                   {ColAlbum, "album names by their key"},
                   {3, "track numbers, many equal"},
                   {ColRating, "ratings"},
                   {6, "numbers, some missing"},
                   {ColFileName, "the file name shown, source or stored"},
                   {11, "texts with umlauts, case, empty and missing"},
                   {12, "file sizes, many equal"},
                   {15, "years, some missing"},
                   {23, "texts equal but for case"},
                   {25, "gains, some missing"},
                   {ColFolder, "folders"}};
    for (const auto& c : columns) {
        // Without a sort column the refill brings the rows in their basic order, so the following
        // click really has to sort and starts ascending.
        list->SortColumn = -1;
        e->ShowNodeTracks(e->Tree()->Focused());
        // A click sorts the held rows only when the list is complete; a list cut at its limit is
        // read again. Without this check the comparison could be between two runs of the same
        // query.
        ASSERT_TRUE(e->ListComplete());
        for (const char* direction : {"ascending", "descending"}) {
            form->ListView()->HeaderClicked(c.column);
            const QStringList clicked = ListRowIds();
            EXPECT_EQ(clicked, queried()) << c.what << ", " << direction;
        }
        // Proves that the second click did turn the direction. Otherwise both rounds could agree
        // while testing ascending order twice.
        EXPECT_EQ(list->SortDirection, Qt::DescendingOrder) << c.what;
    }
}

// The keys a sort keeps with the rows are made again when a row's value
// changes in place: after names and genres are edited, a click sorts by the
// new values as the statement does.
TEST_F(ExplorerViews, HeaderClickAfterAnEditInPlaceSortsByTheNewValues)
{
    VariedTitles();
    Open();
    Show(QStringLiteral("Rock"));
    TMP3Explorer* e = form->Explorer();
    TVirtualTree* list = e->List();
    ASSERT_GE(list->Root()->Children.size(), 10);
    auto update = [](const QString& sql, const QVariantList& params) {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = sql;
        q->Params = params;
        q->ExecSQL();
    };
    // New values that reverse the old order, with case and umlauts.
    const auto titleOf = [](int id) { return (id % 2 ? QStringLiteral("ö") : QStringLiteral("O")) + QString::number(900 - id); };
    // Every id divisible by 3 gets no genre at all; id 11 gets "Ärger 8", as 9 - 11 % 5 is 8.
    const auto genreOf = [](int id) { return id % 3 ? QStringLiteral("Ärger %1").arg(9 - id % 5) : QString(); };
    // The new name depends only on the old one, so rows of one album arrive at the same name.
    // "Arrival" with 7 letters becomes "zz Vol. 92".
    const auto albumOf = [](const QString& old) { return QStringLiteral("%1 Vol. %2").arg(old.size() % 2 ? "zz" : "ZZ").arg(99 - old.size()); };
    for (const int column : {ColTitle, ColAlbum, 11}) {
        list->SortColumn = -1;
        e->ShowNodeTracks(e->Tree()->Focused());
        ASSERT_TRUE(e->ListComplete());
        // This first click sorts by the old values, so that keys for them exist before the rows
        // are changed.
        form->ListView()->HeaderClicked(column);
        for (TExplorerNode* n : list->Root()->Children) {
            TMP3Item& t = *n->Track;
            t.TrackName = titleOf(t.TrackID);
            t.Genre = genreOf(t.TrackID);
            const QString album = albumOf(t.AlbumName);
            // The name and its GetNameCI key are written together. A key left on the old name
            // would make the statement order by outdated values.
            update(QStringLiteral("update album set AlbumName = ?, AlbumNameCI = ? where albumid = ?"),
                   {album, GetNameCI(album), t.AlbumID});
            t.AlbumName = album;
            update(QStringLiteral("update title set TrackName = ?, TrackNameCI = ?, genre = ? where trackid = ?"),
                   {t.TrackName, GetNameCI(t.TrackName), t.Genre, t.TrackID});
        }
        GlobalConnection->CommitTrans();
        // Makes the next click count as the first on this column, so it sorts ascending instead of
        // turning the direction.
        list->SortColumn = -1;
        form->ListView()->HeaderClicked(column);
        const QStringList clicked = ListRowIds();
        e->ShowNodeTracks(e->Tree()->Focused());
        EXPECT_EQ(clicked, ListRowIds()) << column;
    }
}

TEST_F(ExplorerViews, HeaderClickOnAListCutAtItsLimitReadsTheListAgain)
{
    VariedTitles();
    settings->ShowTracksIfMaxReached = true;
    Open();
    // The limit is set before the folder is shown, because it takes effect when the list is
    // filled.
    form->Explorer()->SetMaxTracksInList(3);
    Show(QStringLiteral("Rock"));
    TMP3Explorer* e = form->Explorer();
    TVirtualTree* list = e->List();
    ASSERT_EQ(list->Root()->Children.size(), 3);
    EXPECT_FALSE(e->ListComplete());
    // The three best rated titles of the whole folder (with its sub-folder
    // Jazz), not of the three held.
    form->ListView()->HeaderClicked(ColRating);
    // The first click sorts ascending and the second descending. Reordering the three held rows
    // would merely turn them round; the best rated of the folder appear only if each click reads
    // the list again.
    form->ListView()->HeaderClicked(ColRating);
    QStringList shown;
    for (TExplorerNode* n : list->Root()->Children)
        shown << QString::number(n->Track->Rating);
    // Ratings are compared instead of ids, so titles with equal ratings at the limit could not
    // upset the result.
    EXPECT_EQ(shown, Column(QStringLiteral("select title.rating from title, album where title.albumid = album.albumid "
                                           "and album.folderid in (5, 6) and title.main = 1 and title.deleted = 0 "
                                           "order by title.rating desc limit 3")));
}

TEST_F(ExplorerViews, TreeSearchSkipsLetterGroups)
{
    Open();
    TExplorerNode* letter = TreeNode(QStringLiteral("A"));
    ASSERT_TRUE(letter);
    // Zero means a match, as in a comparison function. Case is ignored and a beginning is enough
    // for ABBA, but the group "A" matches only the single letter, so typing "ab" passes it by and
    // lands on the artist.
    EXPECT_NE(TMP3Explorer::TreeIncrementalSearch(letter, QStringLiteral("ab")), 0);
    EXPECT_EQ(TMP3Explorer::TreeIncrementalSearch(letter, QStringLiteral("a")), 0);
    EXPECT_EQ(TMP3Explorer::TreeIncrementalSearch(TreeNode(QStringLiteral("ABBA")), QStringLiteral("ab")), 0);
}

TEST_F(ExplorerViews, CtrlPlusOnTheTreeExpandsAllThroughTheMessage)
{
    Open();
    TExplorerView* t = form->TreeView();
    t->setFocus();
    Key(t, Qt::Key_Plus, Qt::ControlModifier);
    QApplication::processEvents();
    TExplorerNode* abba = TreeNode(QStringLiteral("ABBA"));
    ASSERT_TRUE(abba);
    // The parent of ABBA is its letter group, so this shows that the key opened a level below the
    // top.
    EXPECT_TRUE(t->isExpanded(t->IndexOfNode(abba->Parent)));
    Key(t, Qt::Key_Minus, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_FALSE(t->isExpanded(t->IndexOfNode(abba->Parent)));
    // The top node cannot be collapsed.
    EXPECT_TRUE(t->isExpanded(t->IndexOfNode(form->Explorer()->Tree()->GetFirst())));
}

TEST_F(ExplorerViews, LayoutSurvivesARestartAndNarrowWidthsShowAs50)
{
    Open();
    QHeaderView* h = form->ListView()->header();
    h->resizeSection(ColAlbum, 140);
    h->moveSection(h->visualIndex(ColAlbum), 0);
    form->ListView()->HeaderClicked(3);
    form->close();
    form.reset();
    Open();
    // The header belonged to the destroyed window, so it must be fetched again. Width, position
    // and sort column are all expected back.
    h = form->ListView()->header();
    EXPECT_EQ(h->sectionSize(ColAlbum), 140);
    EXPECT_EQ(h->logicalIndex(0), ColAlbum);
    EXPECT_EQ(form->Explorer()->List()->SortColumn, 3);
    form.reset();

    for (const char* stored : {"20", "-5", "wide"}) {
        // The value is written while no window exists, since it is read on opening. Entries are
        // separated by semicolons; a first width that is too small, negative or not a number shows
        // as 50, and the second entry must still give its 120.
        RegistryWriteString(QStringLiteral("Storage/Explorer"), QStringLiteral("ListColumns"),
                            QStringLiteral("0:%1:1;1:120:1").arg(QLatin1String(stored)));
        Open();
        EXPECT_EQ(form->ListView()->header()->sectionSize(0), 50) << stored;
        EXPECT_EQ(form->ListView()->header()->sectionSize(1), 120) << stored;
        form.reset();
    }
}

TEST_F(ExplorerViews, ANodeSelectedInsideAnUpdateBracketShowsOnceTheBracketEnds)
{
    Open();
    TMP3Explorer* e = form->Explorer();
    TVirtualTree* t = e->Tree();
    for (TExplorerNode* n = t->GetFirst(); n; n = t->GetNext(n))
        t->SetExpanded(n, true);
    QApplication::processEvents();
    TExplorerNode* album = TreeNode(QStringLiteral("Arrival"));
    ASSERT_TRUE(album && album->Data);
    // The ids are copied out now because the refresh below frees this node; reading them through
    // album afterwards would touch freed memory.
    const int folder = album->Data->ID, artist = album->Data->ArtistID, albumId = album->Data->AlbumID;
    // A rebuild inside the caller's bracket frees every node the view still
    // shows; selecting the album's new node right then must not ask the view.
    t->BeginUpdate();
    e->RefreshTree(-1, -1, -1, QString(), QString(), false);
    e->SelectTreeNode(folder, artist, albumId);
    t->EndUpdate();
    QApplication::processEvents();
    // The focused node is a new object, so it is recognised by its album id. The checks below make
    // sure that the tree's focus and the view's current index, selection and scroll position agree
    // again.
    TExplorerNode* f = t->Focused();
    ASSERT_TRUE(f && f->Data);
    EXPECT_EQ(f->Data->AlbumID, albumId);
    EXPECT_TRUE(f->Selected);
    TExplorerView* v = form->TreeView();
    EXPECT_EQ(v->currentIndex(), v->IndexOfNode(f));
    EXPECT_TRUE(v->selectionModel()->isSelected(v->IndexOfNode(f)));
    EXPECT_TRUE(t->IsNodeInView(f));
}

TEST_F(ExplorerViews, RowDeletedWhileEditedIsDroppedWithoutACrash)
{
    Open();
    Show(QStringLiteral("Arrival"));
    TExplorerView* v = form->ListView();
    ASSERT_TRUE(v->StartEdit(Row(0), ColTitle));
    Editor()->setText(QStringLiteral("Lost edit"));
    // The row goes away under the editor.
    form->Explorer()->List()->DeleteNode(Row(0));
    QApplication::processEvents();
    EXPECT_EQ(v->EditedNode(), nullptr);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from title where trackname = 'Lost edit'")), QStringLiteral("0"));
    // The album had two titles, so one row is left. The next Row(0) is therefore the former second
    // title.
    EXPECT_EQ(form->Explorer()->List()->Root()->Children.size(), 1);
    // A refill under the editor ends it without a crash.
    ASSERT_TRUE(v->StartEdit(Row(0), ColTitle));
    form->Explorer()->List()->Clear();
    QApplication::processEvents();
    EXPECT_EQ(v->EditedNode(), nullptr);
}

TEST_F(ExplorerViews, RefillWhileEditingKeepsTheTypedText)
{
    Open();
    Show(QStringLiteral("Arrival"));
    TExplorerView* v = form->ListView();
    ASSERT_EQ(form->Explorer()->List()->Root()->Children.size(), 2);
    // The title is followed by its id through the whole test, because each refill replaces the
    // nodes and may place the row elsewhere.
    const int title = Row(1)->Track->TrackID;
    const auto stored = [title] {
        return Scalar(QStringLiteral("select trackname from title where trackid = %1 and deleted = 0").arg(title));
    };
    // The list is filled again (a library change, a timer) under the editor:
    // the fill accepts the edit, so what was typed is stored.
    SelectRows({1});
    ASSERT_TRUE(v->StartEdit(Row(1), ColTitle));
    Editor()->setText(QStringLiteral("Typed before the refresh"));
    form->Explorer()->ShowNodeTracks(form->Explorer()->Tree()->Focused());
    QApplication::processEvents();
    EXPECT_EQ(stored(), QStringLiteral("Typed before the refresh"));
    // Rows rebuilt under the editor by other means: the editor opens again
    // on the same title with the typed text.
    TExplorerNode* row = nullptr;
    // The stored name has changed and the rows are new, so the row is searched by id instead of
    // assuming that it is still the second.
    for (TExplorerNode* n : form->Explorer()->List()->Root()->Children)
        if (n->Track->TrackID == title)
            row = n;
    ASSERT_TRUE(row);
    SelectRows({row->Row});
    ASSERT_TRUE(v->StartEdit(row, ColTitle));
    Editor()->setText(QStringLiteral("Typed before the rebuild"));
    TVirtualTree* list = form->Explorer()->List();
    // The bracket changes nothing itself, but ending it makes the view build its rows again, which
    // costs the open editor its row.
    list->BeginUpdate();
    list->EndUpdate();
    QApplication::processEvents();
    TExplorerNode* edited = v->EditedNode();
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->Track->TrackID, title);
    EXPECT_EQ(v->EditedColumn(), ColTitle);
    ASSERT_TRUE(Editor());
    // At this point the text lives only in the reopened editor; it reaches the database with the
    // Return below.
    EXPECT_EQ(Editor()->text(), QStringLiteral("Typed before the rebuild"));
    Key(Editor(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(stored(), QStringLiteral("Typed before the rebuild"));
}

TEST_F(ExplorerViews, GuiDriverDumpsTreeAndList)
{
    const auto r = mmktest::Mmkcli({QStringLiteral("gui"), QStringLiteral("select tree Rock/A/ABBA/Arrival"),
                                    QStringLiteral("dump tree"), QStringLiteral("dump list")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("|Rock|"))) << r.out.toStdString();
    // Focus and selection must stand on Arrival's own line. Searching the whole output would also
    // accept them on some other node.
    bool arrivalFocused = false;
    for (const QString& line : r.out.split(QLatin1Char('\n')))
        if (line.contains(QStringLiteral("|Arrival|")) && line.contains(QStringLiteral("focused,selected")))
            arrivalFocused = true;
    EXPECT_TRUE(arrivalFocused) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("|Dancing Queen|"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("|Money, Money, Money|"))) << r.out.toStdString();

    // Runs one edit ended by Escape and one that is refused. A refusal is reported as a line of
    // output and not as an error, so the exit code is still 0, and the dump at the end must not
    // contain the dropped text.
    const auto e = mmktest::Mmkcli({QStringLiteral("gui"), QStringLiteral("select tree Rock/A/ABBA/Arrival"),
                                    QStringLiteral("select list 0"), QStringLiteral("edit list 0 0 \"Dancing King\" Escape"),
                                    QStringLiteral("edit list 1 5 x"), QStringLiteral("dump list")});
    ASSERT_EQ(e.exitCode, 0) << e.err.toStdString();
    EXPECT_TRUE(e.out.contains(QStringLiteral("edit|refused"))) << e.out.toStdString();
    EXPECT_FALSE(e.out.contains(QStringLiteral("Dancing King"))) << e.out.toStdString();
}

// "status" and "columns" are shared by several windows: each window answers
// with its own, whatever order the driver's registrations ran in.
TEST_F(ExplorerViews, SharedDumpTopicsAnswerForTheOpenWindow)
{
    const auto alone = mmktest::Mmkcli({QStringLiteral("gui"), QStringLiteral("open TExplorerHostForm"),
                                        QStringLiteral("dump status"), QStringLiteral("dump columns")});
    ASSERT_EQ(alone.exitCode, 0) << alone.err.toStdString();
    // The host window answers "dump status" with a status line, the main window with panel lines.
    // Each run checks that its own kind is present and the other absent.
    EXPECT_TRUE(alone.out.startsWith(QStringLiteral("status|"))) << alone.out.toStdString();
    EXPECT_FALSE(alone.out.contains(QStringLiteral("panel|"))) << alone.out.toStdString();
    // A columns line is a number, a text without bars and another number, and it must be a
    // complete line of its own.
    EXPECT_TRUE(alone.out.contains(QRegularExpression(QStringLiteral("\n\\d+\\|[^|]+\\|\\d+\n")))) << alone.out.toStdString();

    // Without an open command the main window is the one that answers.
    const auto main = mmktest::Mmkcli({QStringLiteral("gui"), QStringLiteral("dump status"), QStringLiteral("dump columns")});
    ASSERT_EQ(main.exitCode, 0) << main.err.toStdString();
    EXPECT_TRUE(main.out.contains(QStringLiteral("panel|0|"))) << main.out.toStdString();
    EXPECT_FALSE(main.out.contains(QStringLiteral("status|"))) << main.out.toStdString();
    EXPECT_TRUE(main.out.contains(QRegularExpression(QStringLiteral("\n\\d+\\|[^|]+\\|\\d+\n")))) << main.out.toStdString();
}
