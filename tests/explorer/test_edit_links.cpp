// The editor links offscreen: the key protocol, the read-only hint, the
// detached editors, the links of other windows over stand-in rows of their
// grids, the drop-down item texts, and the explorer's list and tree links
// over the small library.
#include "ExplorerFixture.h"

#include "core/MainMessages.h"
#include "core/Registry.h"
#include "explorer/ListColumns.h"
#include "explorer/ui/EditLinks.h"
#include "explorer/ui/ExplorerHostForm.h"
#include "explorer/ui/ExplorerView.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTreeView>

using namespace explorertest;

namespace {

// Delivers press and release directly, so the handlers have finished when this returns and the
// widget needs no focus. The events carry no text, so a letter key reaches the key handling
// without typing anything. The widget has to survive the press, because the release goes to the
// same pointer.
void Key(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(w, &release);
}

// Records the messages posted to the main window.
class TMessages : public QObject {
public:
    // Registration and removal are tied to the object's life, so no message is sent to a receiver
    // that has gone.
    TMessages() { RegisterMainMessageReceiver(this); }
    ~TMessages() override { UnregisterMainMessageReceiver(this); }
    bool event(QEvent* e) override
    {
        if (IsMainMessageEvent(e)) {
            Ids << static_cast<TMainMessageEvent*>(e)->Id;
            return true;
        }
        return QObject::event(e);
    }
    // The messages are posted, not sent, so the event queue has to run before they can be counted.
    // The count covers the whole life of the object and not the time since the last call.
    int Count(int id)
    {
        QApplication::processEvents();
        return int(Ids.count(id));
    }
    QList<int> Ids;
};

// ---- stand-in rows of the other windows' grids --------------------------------------------------

struct MBRow : TMBSyncGridRow {
    bool album = true;
    QString name = QStringLiteral("Arrival");
    // Set by SetName for album rows alone, so a renamed track leaves it false.
    bool nameEdited = false;
    int number = 3;
    bool checked = true;
    QList<TMBCandidateText> candidates;
    QList<TMBTrackText> tracks;
    int selected = 0;
    // -1 means that no track was added, which keeps it apart from index 0.
    int appended = -1;
    bool IsAlbumRow() const override { return album; }
    QString Name() const override { return name; }
    void SetName(const QString& n) override
    {
        name = n;
        nameEdited = album;
    }
    int TrackNumber() const override { return number; }
    void SetTrackNumber(int n) override { number = n; }
    void SetChecked(bool c) override { checked = c; }
    QList<TMBCandidateText> Candidates() const override { return candidates; }
    QList<TMBTrackText> Tracks() const override { return tracks; }
    int SelectedIndex() const override { return selected; }
    void SetSelectedCandidate(int i) override { selected = i; }
    void AppendTrackCandidate(int i) override { appended = i; }
};

struct AARow : TAutoAssignGridRow {
    QList<TAAAlternativeText> alts;
    int selected = 0;
    QList<TAAAlternativeText> Alternatives() const override { return alts; }
    int SelectedAlternative() const override { return selected; }
    void SetSelectedAlternative(int i) override { selected = i; }
};

struct CDRow : TCDRipGridRow {
    QString title, artist;
    QStringList more;
    void SetTitle(const QString& t) override { title = t; }
    void SetArtist(const QString& a) override { artist = a; }
    void ClearAdditionalArtists() override { more.clear(); }
    // Keeps the joining text and the name in one string with a bar between them. An artist added
    // with an empty joining text therefore reads "|David Bowie".
    void AddAdditionalArtist(const QString& name, const QString& joining) override { more << joining + QLatin1Char('|') + name; }
};

struct CatalogRow : TUserCatalogGridRow {
    QHash<int, QString> texts;
    // A start value that no test types, so that a kept number can be told from one that was
    // written.
    int number = 7;
    void SetColumnText(int c, const QString& t) override { texts[c] = t; }
    int Number() const override { return number; }
    void SetNumber(int n) override { number = n; }
};

struct SamplerRow : TSearchSamplerGridRow {
    // Rows are groups unless a test says otherwise. The link treats the two kinds differently:
    // groups can be renamed, titles cannot.
    TKind kind = rkGroup;
    QString name = QStringLiteral("Bravo Hits");
    TKind Kind() const override { return kind; }
    QString Name() const override { return name; }
    void SetName(const QString& n) override { name = n; }
};

// A grid of rows with six columns whose cells read "rR cC".
struct Grid {
    // The grid keeps only pointers to the rows, so they have to outlive it. The tests declare the
    // rows first for this reason.
    explicit Grid(const QList<TEditLinkRow*>& rows) : model(int(rows.size()), 6)
    {
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < 6; ++c) {
                auto* item = new QStandardItem(QStringLiteral("r%1 c%2").arg(r).arg(c));
                // The pointer is stored as void* after conversion to TEditLinkRow*, so it has to
                // be cast back to that same base type and not to the concrete row. Every cell of a
                // row carries it, so any column leads to the row.
                item->setData(QVariant::fromValue<void*>(rows.at(r)), EditLinkRowRole);
                model.setItem(r, c, item);
            }
        view.setModel(&model);
        view.setSelectionMode(QAbstractItemView::ExtendedSelection);
        view.setSelectionBehavior(QAbstractItemView::SelectRows);
        view.resize(600, 300);
        // The view is sized and shown so that visualRect has a real layout from which to give the
        // cell's rectangle.
        view.show();
    }
    QModelIndex At(int r, int c = 0) const { return model.index(r, c); }
    // Adds whole rows to the selection and leaves what was selected before.
    void Select(std::initializer_list<int> rows)
    {
        for (int r : rows)
            view.selectionModel()->select(At(r), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Declared before the view so that it is destroyed after it, since members go in reverse
    // order.
    QStandardItemModel model;
    QTreeView view;
};

// Runs a link through prepare, bounds and begin on a cell.
bool Open(IVTEditLink& link, Grid& g, int row, int column)
{
    // A link can refuse a column here, and then neither the bounds are set nor the edit begun. The
    // second chance to refuse is BeginEdit, whose result is returned, so false may mean either.
    if (!link.PrepareEdit(&g.view, g.At(row, column), column))
        return false;
    link.SetBounds(g.view.visualRect(g.At(row, column)));
    return link.BeginEdit();
}

// The result is null when the link made another kind of editor, so the tests also use this to
// check which kind was opened. ComboOf works the same way.
QLineEdit* EditOf(TMP3PropertyEditLink& link) { return qobject_cast<QLineEdit*>(link.EditControl()); }
QComboBox* ComboOf(TMP3PropertyEditLink& link) { return qobject_cast<QComboBox*>(link.EditControl()); }

struct EditLinks : ExplorerTest {
    void SetUp() override
    {
        ExplorerTest::SetUp();
        // This flag is shared by all links, so it is cleared to keep a focus change in one test
        // from affecting the next.
        EditLinkFocusLeaving = false;
    }
};

} // namespace

TEST(EditLinkTexts, DropDownItemsReadAsTheWindowsShowThem)
{
    // The score is rounded, so 97.6 reads 98%. The other two candidates hold the limits: a name of
    // 120 characters is cut to 100 plus dots, a count of 0 appears without "Titel", a score of 0
    // is left out, and 250 is capped at 100%.
    TMBCandidateText c1{QStringLiteral("Arrival"), 10, {QStringLiteral("CD")}, QStringLiteral(" Album "),
                        QStringLiteral("1976-10-11"), 97.6};
    TMBCandidateText c2{QString(120, QLatin1Char('x')), 0, {}, QString(), QString(), 0};
    TMBCandidateText c3{QStringLiteral("Live"), 3, {}, QString(), QStringLiteral("1980"), 250};
    EXPECT_EQ(MBCandidateItemText(c1), QStringLiteral("Arrival, 10 Titel (CD Album) 1976-10-11, 98%"));
    EXPECT_EQ(MBCandidateItemText(c2), QString(100, QLatin1Char('x')) + QStringLiteral("..., 0"));
    EXPECT_EQ(MBCandidateItemText(c3), QStringLiteral("Live, 3 Titel1980, 100%"));
    // The length is given as a fraction of a day, here 185 seconds. Only the beginning of the text
    // is checked, so the form of the time is left open.
    TMBTrackText t{4, QStringLiteral("Money"), 185.0 / 86400};
    EXPECT_TRUE(MBTrackItemText(t).startsWith(QStringLiteral("4. Money ("))) << MBTrackItemText(t).toStdString();
    TAAAlternativeText a;
    a.Score = 88.4;
    a.Title = QStringLiteral("Dancing Queen");
    a.Artist = QStringLiteral("ABBA");
    a.TrackNumber = 2;
    // Unlike the track above, this length is in whole seconds: 231 is 3 * 60 + 51, shown as 03:51.
    a.DurationSeconds = 231;
    a.Album = QStringLiteral("Arrival");
    a.AlbumTrackCount = 10;
    EXPECT_EQ(AAAlternativeItemText(a), QStringLiteral("88%, Dancing Queen von ABBA #2 (03:51), Arrival, 10 Titel"));
    // The release data appears in brackets after the album only when this flag is set. The text
    // before and after it stays the same.
    a.HasRelease = true;
    a.ReleaseText = QStringLiteral("Official");
    a.Country = QStringLiteral("SE");
    a.Year = 1976;
    EXPECT_EQ(AAAlternativeItemText(a),
              QStringLiteral("88%, Dancing Queen von ABBA #2 (03:51), Arrival (Official/SE, 1976), 10 Titel"));
}

TEST_F(EditLinks, KeysEndCancelPassOnAndHintOnce)
{
    CatalogRow row;
    Grid g({&row});
    TMessages messages;
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        // The three outcomes need three values, because a key that ends nothing must not look like
        // a cancel.
        int ended; // 1 commit, 0 cancel, -1 nothing
    } cases[] = {{Qt::Key_Return, Qt::NoModifier, 1},
                 {Qt::Key_Tab, Qt::NoModifier, 1},
                 {Qt::Key_Escape, Qt::NoModifier, 0},
                 {Qt::Key_A, Qt::NoModifier, -1},
                 {Qt::Key_Home, Qt::NoModifier, -1}};
    for (const Case& c : cases) {
        // A new link for each key, so that an edit already ended cannot influence the next case.
        TMP3GridEditLink link(false);
        int ended = -1;
        link.OnTreeEndEditing = [&](bool commit) { ended = commit ? 1 : 0; };
        ASSERT_TRUE(Open(link, g, 0, 1));
        ASSERT_TRUE(EditOf(link));
        Key(EditOf(link), c.key, c.mods);
        EXPECT_EQ(ended, c.ended) << c.key;
    }
    // Page Down asks the main window to end the tree's editing.
    TMP3GridEditLink link(false);
    ASSERT_TRUE(Open(link, g, 0, 1));
    Key(EditOf(link), Qt::Key_PageDown);
    EXPECT_EQ(messages.Count(WM_CANCELTREEEDIT), 1);
    // A read-only view hints once per edit, not once per key.
    g.view.setProperty("mmkReadOnly", true);
    // The link itself is not made read-only. The state comes from the property of the view, which
    // is read when the edit is opened.
    TMP3GridEditLink ro(false);
    ASSERT_TRUE(Open(ro, g, 0, 1));
    EXPECT_TRUE(EditOf(ro)->isReadOnly());
    for (int k : {Qt::Key_A, Qt::Key_B, Qt::Key_C})
        Key(EditOf(ro), k);
    EXPECT_EQ(messages.Count(WM_READONLYVIEWHINT), 1);
    EXPECT_TRUE(ro.HintPosted());
}

TEST_F(EditLinks, TabLeavingTheEditorCommitsAndCancelledCloseUpDoesNothing)
{
    AARow row;
    row.alts = {TAAAlternativeText{}, TAAAlternativeText{}, TAAAlternativeText{}};
    Grid g({&row});
    TMP3GridEditLink link(false);
    int commits = 0;
    link.OnTreeEndEditing = [&](bool commit) { commits += commit ? 1 : 0; };
    ASSERT_TRUE(Open(link, g, 0, 3));
    // The reason for the focus change decides: leaving by Tab commits, while the loss of focus to
    // a mouse click further down must not add a second commit.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(link.EditControl(), &out);
    EXPECT_EQ(commits, 1);
    QFocusEvent click(QEvent::FocusOut, Qt::MouseFocusReason);
    QApplication::sendEvent(link.EditControl(), &click);
    EXPECT_EQ(commits, 1);

    TAAGridEditLink aa;
    int closed = 0;
    aa.OnTreeEndEditing = [&](bool) { ++closed; };
    // This link takes column 5 only among the two tried here; for column 4 it refuses in
    // PrepareEdit, before an editor is wanted.
    EXPECT_FALSE(aa.PrepareEdit(&g.view, g.At(0, 4), 4));
    ASSERT_TRUE(Open(aa, g, 0, 5));
    QComboBox* c = ComboOf(aa);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->count(), 3);
    EXPECT_EQ(c->maxVisibleItems(), 20);
    // After a cancel the drop-down can still report a choice as it closes. The link remembers the
    // cancel and ignores that signal, or the edit would be ended a second time.
    aa.CancelEdit();
    EXPECT_TRUE(aa.Cancelled());
    emit c->activated(2);
    EXPECT_EQ(closed, 0);
    // Chosen without a cancel: the close-up ends the edit; end edit takes the item.
    c->setCurrentIndex(2);
    // Beginning again lifts the cancel, so the same signal now ends the edit. Emitting activated
    // does not change the current index, which is why it is set by hand above.
    aa.BeginEdit();
    emit c->activated(2);
    EXPECT_EQ(closed, 1);
    // The row is written only now. The signal merely asks for the end of the edit, and EndEdit
    // takes over the chosen index.
    EXPECT_TRUE(aa.EndEdit());
    EXPECT_EQ(row.selected, 2);
}

TEST_F(EditLinks, EditorsAreDetachedNotFreed)
{
    CatalogRow row;
    Grid g({&row});
    // A QPointer becomes null when its widget is destroyed, so it can show that an editor outlives
    // both the edit and the link.
    QPointer<QWidget> first, second;
    {
        TUserCatalogEditLink link;
        ASSERT_TRUE(Open(link, g, 0, 1));
        first = link.EditControl();
        // A second preparation disposes of the first editor.
        ASSERT_TRUE(Open(link, g, 0, 2));
        second = link.EditControl();
        // The replaced editor is still alive, but hidden and without a parent. Deleting it at once
        // would be dangerous while one of its own events is being handled.
        ASSERT_TRUE(first && second && first != second);
        EXPECT_EQ(first->parentWidget(), nullptr);
        EXPECT_FALSE(first->isVisible());
        EXPECT_EQ(second->parentWidget(), g.view.viewport());
        // The right edge follows the edited column.
        link.SetBounds(QRect(5, 5, 10, 18));
        // The width passed in is ignored: its right edge would be 14, but the edge of the edited
        // cell is used. The left edge is taken as given.
        EXPECT_EQ(link.GetBounds().right(), g.view.visualRect(g.At(0, 2)).right());
        EXPECT_EQ(link.GetBounds().left(), 5);
    }
    QApplication::processEvents();
    ASSERT_TRUE(second);
    // The end of the link detaches the second editor as well. Without a parent it is not deleted
    // together with the viewport.
    EXPECT_EQ(second->parentWidget(), nullptr);
}

TEST_F(EditLinks, SyncWindowRowsTakeNamesNumbersAndCandidates)
{
    MBRow album, title;
    album.candidates = {TMBCandidateText{QStringLiteral("A"), 1, {}, {}, {}, 50},
                        TMBCandidateText{QStringLiteral("B"), 2, {}, {}, {}, 60}};
    title.album = false;
    title.name = QStringLiteral("Money");
    title.tracks = {TMBTrackText{1, QStringLiteral("One"), 0}, TMBTrackText{2, QStringLiteral("Two"), 0}};
    Grid g({&album, &title});
    TMBGridEditLink link;
    // Column 3 has no editor in this window, so preparing fails.
    EXPECT_FALSE(link.PrepareEdit(&g.view, g.At(0, 3), 3));
    ASSERT_TRUE(Open(link, g, 0, 0));
    EditOf(link)->setText(QStringLiteral("Arrival (Deluxe)"));
    link.EndEdit();
    EXPECT_EQ(album.name, QStringLiteral("Arrival (Deluxe)"));
    EXPECT_TRUE(album.nameEdited);
    // A new name leaves the check mark alone, in contrast to the number edits below.
    EXPECT_TRUE(album.checked);
    // The number: text that is no number keeps it, but the mark goes.
    for (const auto& [text, expected] : {std::pair{QStringLiteral("12"), 12}, std::pair{QStringLiteral("x"), 12}}) {
        title.checked = true;
        ASSERT_TRUE(Open(link, g, 1, 1));
        EditOf(link)->setText(text);
        link.EndEdit();
        EXPECT_EQ(title.number, expected);
        EXPECT_FALSE(title.checked);
    }
    // The same column does two different things. On an album row it offers the candidates and
    // selects one; on a title row it offers the tracks and passes the index to
    // AppendTrackCandidate.
    ASSERT_TRUE(Open(link, g, 0, 2));
    ASSERT_EQ(ComboOf(link)->count(), 2);
    EXPECT_EQ(ComboOf(link)->itemText(1), QStringLiteral("B, 2 Titel, 60%"));
    ComboOf(link)->setCurrentIndex(1);
    link.EndEdit();
    EXPECT_EQ(album.selected, 1);
    ASSERT_TRUE(Open(link, g, 1, 2));
    ComboOf(link)->setCurrentIndex(1);
    link.EndEdit();
    EXPECT_EQ(title.appended, 1);
}

TEST_F(EditLinks, CDRipAndCatalogRowsChangeEverySelectedRow)
{
    CDRow a, b, c;
    Grid g({&a, &b, &c});
    // The row in the middle stays unselected, to show that an edit spreads over the selection and
    // not over the range between its ends.
    g.Select({0, 2});
    TCDRipEditLink rip;
    // Column 0 can be opened but not changed. The link is used again for the other columns, so
    // each preparation has to set up the editor anew.
    ASSERT_TRUE(Open(rip, g, 0, 0));
    EXPECT_TRUE(EditOf(rip)->isReadOnly());
    ASSERT_TRUE(Open(rip, g, 0, 1));
    EditOf(rip)->setText(QStringLiteral("Intro"));
    rip.EndEdit();
    EXPECT_EQ(a.title, QStringLiteral("Intro"));
    EXPECT_EQ(c.title, QStringLiteral("Intro"));
    EXPECT_TRUE(b.title.isEmpty());
    // The artist text is split at the additional-artist separators.
    settings->AllowAutoSplitArtist = true;
    // An old entry that has to disappear, since the additional artists are replaced and not
    // extended.
    a.more = {QStringLiteral("old")};
    ASSERT_TRUE(Open(rip, g, 0, 2));
    EditOf(rip)->setText(QStringLiteral("Queen; David Bowie"));
    rip.EndEdit();
    EXPECT_EQ(a.artist, QStringLiteral("Queen"));
    // The name arrives trimmed and with an empty joining text, so nothing stands before the bar.
    EXPECT_EQ(a.more, QStringList{QStringLiteral("|David Bowie")});
    // Without splitting, the separator stays part of the artist name. The additional artists are
    // still cleared, so none are left from the edit before.
    settings->AllowAutoSplitArtist = false;
    ASSERT_TRUE(Open(rip, g, 0, 2));
    EditOf(rip)->setText(QStringLiteral("Queen; David Bowie"));
    rip.EndEdit();
    EXPECT_EQ(c.artist, QStringLiteral("Queen; David Bowie"));
    EXPECT_TRUE(c.more.isEmpty());
    // Column 4 has no editor: editing does not start.
    EXPECT_TRUE(rip.PrepareEdit(&g.view, g.At(0, 4), 4));
    // This link refuses later than the others: PrepareEdit accepts the column, and only BeginEdit
    // returns false. Code that uses it has to check both results.
    EXPECT_FALSE(rip.BeginEdit());

    CatalogRow r0, r1;
    Grid cat({&r0, &r1});
    cat.Select({0, 1});
    TUserCatalogEditLink link;
    int cancelled = 0;
    link.OnTreeEndEditing = [&](bool commit) { cancelled += commit ? 0 : 1; };
    ASSERT_TRUE(Open(link, cat, 0, 5));
    EditOf(link)->setText(QStringLiteral("x"));
    link.EndEdit();
    // Text that is no number changes nothing, so the row keeps its 7.
    EXPECT_EQ(r0.number, 7);
    ASSERT_TRUE(Open(link, cat, 0, 5));
    EditOf(link)->setText(QStringLiteral("42"));
    link.EndEdit();
    EXPECT_EQ(r0.number, 42);
    EXPECT_EQ(r1.number, 42);
    ASSERT_TRUE(Open(link, cat, 0, 4));
    EditOf(link)->setText(QStringLiteral("Label"));
    link.EndEdit();
    EXPECT_EQ(r1.texts.value(4), QStringLiteral("Label"));
    ASSERT_TRUE(Open(link, cat, 0, 3));
    EXPECT_TRUE(EditOf(link)->isReadOnly());
    Key(EditOf(link), Qt::Key_Escape);
    // Exactly one cancel: the earlier calls of EndEdit did not report any, only Escape did.
    EXPECT_EQ(cancelled, 1);
}

TEST_F(EditLinks, ReadOnlyAndCompilationSearchLinks)
{
    SamplerRow group, title;
    title.kind = TSearchSamplerGridRow::rkTitle;
    title.name = QStringLiteral("Hit One");
    Grid g({&group, &title});
    TUnicodeReadOnlyEditLink ro;
    int ended = -1;
    ro.OnTreeEndEditing = [&](bool commit) { ended = commit ? 1 : 0; };
    ASSERT_TRUE(Open(ro, g, 1, 2));
    EXPECT_TRUE(EditOf(ro)->isReadOnly());
    EXPECT_EQ(EditOf(ro)->text(), QStringLiteral("r1 c2"));
    Key(EditOf(ro), Qt::Key_Return);
    // Return ends this edit as a cancel, not as a commit, because a read-only text has nothing to
    // write.
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(ro.EndEdit());

    TSearchSamplerEditLink s;
    ASSERT_TRUE(Open(s, g, 0, 0));
    EditOf(s)->setText(QStringLiteral("Bravo Hits 2"));
    s.EndEdit();
    EXPECT_EQ(group.name, QStringLiteral("Bravo Hits 2"));
    // A title row opens read-only, and ending the edit leaves its name as it was.
    ASSERT_TRUE(Open(s, g, 1, 0));
    EXPECT_TRUE(EditOf(s)->isReadOnly());
    s.EndEdit();
    EXPECT_EQ(title.name, QStringLiteral("Hit One"));
}

TEST_F(EditLinks, TrackListLinkMarksWritesAndRefuses)
{
    SmallLibrary();
    // Removes what the explorer may have stored, so that a layout kept from an earlier run does
    // not shape the form built below.
    RegistryDeleteKey(QStringLiteral("Storage/Explorer"));
    // Without suggestions the columns get a plain edit, which EditOf relies on in the first
    // blocks.
    settings->Suggestions = false;
    TExplorerHostForm form;
    form.show();
    QApplication::processEvents();
    TMP3Explorer* e = form.Explorer();
    TVirtualTree* tree = e->Tree();
    TExplorerNode* arrival = nullptr;
    for (TExplorerNode* n = tree->GetFirst(); n; n = tree->GetNext(n))
        if (n->Text == QLatin1String("Arrival"))
            arrival = n;
    ASSERT_TRUE(arrival);
    e->ShowNodeTracks(arrival);
    TVirtualTree* list = e->List();
    // The assertion ends the test here if the list does not hold both tracks, before they are
    // fetched by index.
    ASSERT_EQ(list->Root()->Children.size(), 2);
    TExplorerView* v = form.ListView();
    TExplorerNode* r0 = list->Root()->Children.at(0);
    TExplorerNode* r1 = list->Root()->Children.at(1);
    // A copy, because the edits below may change the track and it has to be put back.
    const QString title0 = r0->Track->TrackName;

    // An unchanged title of one of several selected rows is no edit: the
    // other rows must not take its text.
    list->SetSelected(r0, true);
    list->SetSelected(r1, true);
    {
        TMP3GridEditLink link(false);
        ASSERT_TRUE(link.PrepareEdit(v, v->IndexOfNode(r0, ColTitle), ColTitle));
        // Ended right after preparing, with the text as the cell gave it. This is what happens
        // when an editor is opened and left again.
        link.EndEdit();
        EXPECT_FALSE(r0->Edited);
        EXPECT_EQ(r0->Track->TrackName, title0);
    }
    // A changed one is, for them all to take.
    {
        TMP3GridEditLink link(false);
        ASSERT_TRUE(link.PrepareEdit(v, v->IndexOfNode(r0, ColTitle), ColTitle));
        EditOf(link)->setText(title0 + QStringLiteral(" (live)"));
        link.EndEdit();
        EXPECT_TRUE(r0->Edited);
        EXPECT_EQ(r0->Text, title0 + QStringLiteral(" (live)"));
    }
    // The edit is undone by hand and the second row deselected, so the next block starts from an
    // unedited, single row.
    r0->Track->TrackName = title0;
    r0->Edited = false;
    list->SetSelected(r1, false);
    // Emptying the title leaves the row as it was.
    {
        TMP3GridEditLink link(false);
        ASSERT_TRUE(link.PrepareEdit(v, v->IndexOfNode(r0, ColTitle), ColTitle));
        EditOf(link)->clear();
        link.EndEdit();
        EXPECT_FALSE(r0->Edited);
        EXPECT_EQ(r0->Track->TrackName, title0);
    }
    // A changed number is written to the row and shown as the column shows it.
    {
        TMP3GridEditLink link(false);
        ASSERT_TRUE(link.PrepareEdit(v, v->IndexOfNode(r0, 3), 3));
        EditOf(link)->setText(QStringLiteral("7"));
        link.EndEdit();
        EXPECT_TRUE(r0->Edited);
        EXPECT_EQ(r0->Track->TrackNumber, 7);
        // The row text comes from the same function as the column, so what is shown after the edit
        // matches a freshly drawn cell.
        EXPECT_EQ(r0->Text, GetColumnDisplayText(r0->Track.get(), 3));
    }
    r0->Edited = false;
    // A read-only column opens a read-only edit and writes nothing.
    int readOnlyColumn = -1;
    // Looks for the first read-only column instead of naming one, so the check still works when
    // the column table changes.
    for (int c = 0; c < ListColumnCount && readOnlyColumn < 0; ++c)
        if (IsColumnReadOnly(c))
            readOnlyColumn = c;
    ASSERT_GE(readOnlyColumn, 0);
    {
        TMP3GridEditLink link(true);
        ASSERT_TRUE(link.PrepareEdit(v, v->IndexOfNode(r0, readOnlyColumn), readOnlyColumn));
        EXPECT_TRUE(EditOf(link)->isReadOnly());
        EXPECT_TRUE(link.EndEdit());
        EXPECT_FALSE(r0->Edited);
    }
    // With suggestions the album column gets a drop-down of the artist's albums.
    settings->Suggestions = true;
    {
        TMP3GridEditLink link(false);
        ASSERT_TRUE(link.PrepareEdit(v, v->IndexOfNode(r0, ColAlbum), ColAlbum));
        QComboBox* c = ComboOf(link);
        ASSERT_TRUE(c);
        // The albums offered include the current one, which is also preset in the edit field.
        EXPECT_GE(c->findText(QStringLiteral("Arrival")), 0);
        EXPECT_EQ(c->currentText(), QStringLiteral("Arrival"));
        // An emptied drop-down keeps the old value: no edit.
        c->setEditText(QString());
        link.EndEdit();
        EXPECT_FALSE(r0->Edited);
        EXPECT_EQ(r0->Track->AlbumName, QStringLiteral("Arrival"));
    }
}

TEST_F(EditLinks, TreeLinkOffersArtistsAndAlbumsAndMarksRenames)
{
    SmallLibrary();
    settings->Suggestions = true;
    TExplorerHostForm form;
    form.show();
    QApplication::processEvents();
    TVirtualTree* tree = form.Explorer()->Tree();
    TExplorerNode *abba = nullptr, *rock = nullptr;
    for (TExplorerNode* n = tree->GetFirst(); n; n = tree->GetNext(n)) {
        if (n->Text == QLatin1String("ABBA"))
            abba = n;
        if (n->Text == QLatin1String("Rock"))
            rock = n;
    }
    ASSERT_TRUE(abba && rock);
    TExplorerView* v = form.TreeView();
    TMP3PropertyEditLink link(false);
    ASSERT_TRUE(link.PrepareEdit(v, v->IndexOfNode(abba), 0));
    QComboBox* c = ComboOf(link);
    ASSERT_TRUE(c);
    // The drop-down on an artist node lists other artists too, not just the one being edited.
    EXPECT_GE(c->findText(QStringLiteral("Beatles")), 0);
    EXPECT_EQ(c->maxVisibleItems(), 15);
    c->setEditText(QStringLiteral("ABBA"));
    link.EndEdit();
    EXPECT_FALSE(abba->Edited);
    // A difference in case alone counts as a rename, so the comparison must not ignore case. With
    // the unchanged text above, the node stays unmarked.
    c->setEditText(QStringLiteral("Abba"));
    link.EndEdit();
    EXPECT_TRUE(abba->Edited);
    EXPECT_EQ(abba->Text, QStringLiteral("Abba"));
    // Folders are renamed in a plain edit; a read-only link makes it read-only.
    TMP3PropertyEditLink ro(true);
    ASSERT_TRUE(ro.PrepareEdit(v, v->IndexOfNode(rock), 0));
    // Suggestions are still on, yet a folder gets no drop-down. A combo box would make EditOf
    // return null and end the test here.
    ASSERT_TRUE(EditOf(ro));
    EXPECT_TRUE(EditOf(ro)->isReadOnly());
    EXPECT_EQ(EditOf(ro)->text(), QStringLiteral("Rock"));
}
