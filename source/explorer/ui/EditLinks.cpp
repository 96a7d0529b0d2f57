/*
 * Supplies the in-place editors of the program's trees and lists: each link creates a line edit or
 * combo box for one cell, handles its keys and writes the text back to the row. An edit runs from
 * PrepareEdit, which disposes of the previous editor and fills FTree, FNode and FColumn, through
 * SetBounds and BeginEdit to EndEdit or CancelEdit, and Release gives the link up. Keys, combo
 * choices and Tab focus changes meet in TreeEndEditing, which hands the end to OnTreeEndEditing if
 * that is set. FEnding blocks a second EndEdit while the first moves the focus. Moving the focus
 * can free the link, so code after it checks that the link is still alive.
 */
#include "explorer/ui/EditLinks.h"

#include "core/GarbageCollector.h"
#include "core/Language.h"
#include "core/Logging.h"
#include "core/MainMessages.h"
#include "core/ProgramState.h"
#include "core/TextUtils.h"
#include "core/ui/SmallControls.h"
#include "database/AdditionalArtists.h"
#include "database/DatabaseFile.h"
#include "database/LibraryLists.h"
#include "database/Settings.h"
#include "explorer/ListColumns.h"
#include "explorer/VirtualTree.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QApplication>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <cmath>

// While this is true, EditFocusLeaving answers true for whatever view it is asked about, and the
// links do not pull the focus back to their tree.
bool EditLinkFocusLeaving = false;

bool EditFocusLeaving(const QWidget* view)
{
    if (EditLinkFocusLeaving)
        return true;
    const QWidget* focus = QApplication::focusWidget();
    // A focus on the view itself or on a child, such as the open editor, does not count as
    // leaving. Without a focus widget the answer is false too, so the tree may then take the
    // focus.
    return view && focus && focus != view && !view->isAncestorOf(focus);
}

namespace {

const char* const kSender = "TEditLink";

bool suggestionsOn()
{
    const TSettings* s = GlobalSettings();
    return s && s->Suggestions;
}

bool largeLibrary()
{
    // A negative flag means not determined yet, so the count is brought up to date on first use.
    // If it is still negative afterwards, the library is treated as not large.
    if (ManyArtistsFlag() < 0)
        RunLogged([] { UpdateManyArtistsFlag(); });
    return ManyArtistsFlag() == 1;
}

// Runs a suggestion fill and asks for the hint when it was slow.
void timedFill(const std::function<void()>& fill)
{
    // SuggestionFillLimit is in seconds and the timer counts milliseconds, hence the factor: a
    // limit of 2 would ask for the hint from 2001 ms on.
    QElapsedTimer t;
    t.start();
    RunLogged(fill);
    if (t.elapsed() > qint64(SuggestionFillLimit * 1000))
        PostMainMessage(WM_SUGGESTHINT);
}

TEditLinkRow* rowOf(const QModelIndex& index)
{
    // The model has to store the pointer as a TEditLinkRow* before it becomes void*. The cast back
    // does not adjust the address, so a pointer to a derived class with several bases could end up
    // wrong.
    return index.isValid() ? static_cast<TEditLinkRow*>(index.data(EditLinkRowRole).value<void*>()) : nullptr;
}

template <class T>
QList<T*> selectedRows(QAbstractItemView* tree, const QModelIndex& node)
{
    // Collects the selected rows that are of type T and leaves out others. If none is found, the
    // edited row alone is used, so an edit also reaches its row when the selection has moved away
    // or is empty.
    QList<T*> rows;
    if (tree && tree->selectionModel())
        for (const QModelIndex& i : tree->selectionModel()->selectedRows())
            if (auto* r = dynamic_cast<T*>(rowOf(i)))
                rows << r;
    if (rows.isEmpty())
        if (auto* r = dynamic_cast<T*>(rowOf(node)))
            rows << r;
    return rows;
}

QString cut(const QString& text)
{
    // Up to 103 characters stay whole, because cutting them to 100 and adding three dots would
    // save nothing; 104 characters become 103.
    return text.size() > 103 ? text.left(100) + QStringLiteral("...") : text;
}

QString editorText(QWidget* editor)
{
    // A combo box is tried first, since its text is read through the box and not through its inner
    // edit. Text is limited to 4096 characters, and a missing or other editor gives an empty
    // string.
    if (auto* c = qobject_cast<QComboBox*>(editor))
        return c->currentText().left(4096);
    if (auto* e = qobject_cast<QLineEdit*>(editor))
        return e->text().left(4096);
    return QString();
}

} // namespace

QString MBCandidateItemText(const TMBCandidateText& c)
{
    // Builds the entry step by step and leaves out parts without data: a track count of 0 shows
    // the number without its word, and a score of 0 shows no percentage.
    QString s = cut(c.Title) + QStringLiteral(", ") + QString::number(c.TrackCount);
    if (c.TrackCount > 0)
        s += QLatin1Char(' ') + MmkTr("Titel");
    QString paren;
    if (!c.Formats.isEmpty())
        paren = c.Formats.first() + QLatin1Char(' ');
    paren += c.ReleaseType.trimmed();
    if (!paren.trimmed().isEmpty())
        s += QStringLiteral(" (") + paren + QLatin1Char(')');
    if (!c.ReleaseDates.isEmpty())
        s += (paren.trimmed().isEmpty() ? QString() : QStringLiteral(" ")) + c.ReleaseDates;
    // The score is rounded before it is capped, so 87.5 gives 88% and 104.2 gives 100%.
    if (c.Score > 0)
        s += QStringLiteral(", ") + QString::number(qMin(100, int(std::lround(c.Score)))) + QLatin1Char('%');
    return s;
}

QString MBTrackItemText(const TMBTrackText& t)
{
    return QString::number(t.Number) + QStringLiteral(". ") + cut(t.Title) + QStringLiteral(" (") +
           QString::fromUtf8(FormatDurationWithDays(t.Duration)) + QLatin1Char(')');
}

QString AAAlternativeItemText(const TAAAlternativeText& a)
{
    // The duration is split into minutes and seconds of at least two digits: 185 seconds give 185
    // / 60 = 3 and 185 % 60 = 5, shown as 03:05. Hours are not split off, so 3700 seconds read
    // 61:40.
    QString s = QString::number(int(std::lround(a.Score))) + QStringLiteral("%, ") + a.Title + QLatin1Char(' ') +
                MmkTr("von") + QLatin1Char(' ') + a.Artist + QStringLiteral(" #") + QString::number(a.TrackNumber) +
                QStringLiteral(" (") +
                QStringLiteral("%1:%2").arg(a.DurationSeconds / 60, 2, 10, QLatin1Char('0')).arg(a.DurationSeconds % 60, 2, 10, QLatin1Char('0')) +
                QStringLiteral("), ") + a.Album;
    if (a.HasRelease) {
        s += QStringLiteral(" (") + a.ReleaseText + QLatin1Char('/') + a.Country;
        // The year is padded to four digits and dropped when it is 0 or negative; the bracket is
        // closed in both cases.
        if (a.Year > 0)
            s += QStringLiteral(", ") + QStringLiteral("%1").arg(a.Year, 4, 10, QLatin1Char('0'));
        s += QLatin1Char(')');
    }
    s += QStringLiteral(", ") + QString::number(a.AlbumTrackCount) + QLatin1Char(' ') + MmkTr("Titel");
    return s;
}

// ---- the base link -------------------------------------------------------------------------------

TMP3PropertyEditLink::TMP3PropertyEditLink(bool readOnly) : FReadOnly(readOnly) {}

TMP3PropertyEditLink::~TMP3PropertyEditLink() { DisposeEditor(); }

void TMP3PropertyEditLink::Release()
{
    // The link is marked finished before the editor goes, so that events set off by hiding it do
    // not start another end of the edit.
    Finish();
    DisposeEditor();
    // deleteLater keeps to the event loop level it was called at: a loop
    // that the edit's end runs inside (a question box) does not free it.
    deleteLater();
}

void TMP3PropertyEditLink::DisposeEditor()
{
    // The member is cleared first: hiding the widget can move the focus and call back into the
    // link, which then finds no editor and does nothing.
    QWidget* e = FEditControl;
    FEditControl = nullptr;
    if (!e)
        return;
    // The filter sits on the inner edit of a combo box as well, so the children are cleared too.
    // Otherwise the outgoing widget could still report keys and focus changes to this link.
    e->removeEventFilter(this);
    for (QWidget* child : e->findChildren<QWidget*>())
        child->removeEventFilter(this);
    e->disconnect(this);
    e->hide();
    // Without a parent the widget no longer depends on the life of the view. It is freed later and
    // not here, because this may run inside one of the editor's own event handlers.
    e->setParent(nullptr);
    if (TGarbageCollector* gc = GarbageCollector())
        gc->Add(e, EditorFreeDelayMs);
    else
        e->deleteLater();
}

TVirtualTree* TMP3PropertyEditLink::Model() const
{
    return FTree ? qobject_cast<TVirtualTree*>(FTree->model()) : nullptr;
}

TExplorerNode* TMP3PropertyEditLink::Node() const
{
    // The node is looked up anew on each call, so the result is null once the row has left the
    // model or when the view shows another kind of model. Callers have to check it.
    TVirtualTree* m = Model();
    return m && FNode.isValid() ? m->NodeOf(FNode) : nullptr;
}

QString TMP3PropertyEditLink::CellText() const
{
    if (!FTree || !FNode.isValid())
        return QString();
    // FNode holds column 0 of the row, so the cell is reached through its sibling; a negative
    // column is read as column 0.
    return QModelIndex(FNode).siblingAtColumn(qMax(0, FColumn)).data(Qt::DisplayRole).toString();
}

bool TMP3PropertyEditLink::TreeEditable() const
{
    // Any one of several locks is enough to make the tree read-only: the library mode, the model's
    // flag, the view's mmkReadOnly property or switched-off edit triggers.
    if (!FTree || LibraryReadOnlyMode())
        return false;
    if (TVirtualTree* m = Model(); m && m->ReadOnly)
        return false;
    return !FTree->property("mmkReadOnly").toBool() && FTree->editTriggers() != QAbstractItemView::NoEditTriggers;
}

void TMP3PropertyEditLink::TreeEndEditing(bool commit)
{
    if (EndingOrFinished())
        return;
    // The handler may delete this link, and so may EndEdit or CancelEdit through the focus change.
    // FEndAsked is therefore reset only if the link still exists.
    const QPointer<TMP3PropertyEditLink> alive(this);
    // Set before the handler runs, so that a combo activation or focus change caused by the end
    // itself is not taken for a new request.
    FEndAsked = true;
    if (OnTreeEndEditing)
        OnTreeEndEditing(commit);
    else if (commit)
        EndEdit();
    else
        CancelEdit();
    if (alive)
        FEndAsked = false;
}

QWidget* TMP3PropertyEditLink::NewLineEdit(const QString& text, bool readOnly)
{
    // The editor is a child of the viewport, because cell rectangles are given in viewport
    // coordinates. It stays hidden until BeginEdit, after SetBounds has placed it.
    auto* e = new QLineEdit(FTree ? FTree->viewport() : nullptr);
    e->setObjectName(QStringLiteral("explorerEditor"));
    e->hide();
    e->setFrame(false);
    // setText also clears the modified mark of the line edit, so Touched sees only what the user
    // does afterwards.
    e->setText(text);
    e->setReadOnly(readOnly);
    e->selectAll();
    e->installEventFilter(this);
    FEditControl = e;
    FStartText = text;
    // Allows the link to serve a further edit after an earlier one has finished.
    FFinished = false;
    return e;
}

QComboBox* TMP3PropertyEditLink::NewCombo(const QString& text, const QStringList& items, const QList<int>& ids,
                                          bool dropDownList, int rows, bool sorted)
{
    auto* c = new TZQTNTAutosizeCombobox(FTree ? FTree->viewport() : nullptr);
    c->setObjectName(QStringLiteral("explorerCombo"));
    c->hide();
    c->setEditable(!dropDownList);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMaxVisibleItems(rows);
    QList<QPair<QString, int>> entries;
    // An entry without an id of its own gets its position as the id. Text and id are paired before
    // sorting, so they stay together.
    for (int i = 0; i < items.size(); ++i)
        entries.append({items.at(i), ids.value(i, i)});
    // The stable sort keeps equal names in the order in which they were handed in. Callers that
    // use the combo index as a position in their own list must pass sorted as false.
    if (sorted)
        std::stable_sort(entries.begin(), entries.end(),
                         [](const auto& a, const auto& b) { return a.first.localeAwareCompare(b.first) < 0; });
    for (const auto& e : entries)
        c->addItem(e.first, e.second);
    if (!dropDownList) {
        c->lineEdit()->setObjectName(QStringLiteral("explorerEditor"));
        // The matching entry is selected first and the text set after it, since selecting an entry
        // replaces the edit text. A text that is not in the list gives index -1 and still appears
        // in the edit.
        c->setCurrentIndex(c->findText(text, Qt::MatchExactly));
        c->setEditText(text);
        c->lineEdit()->installEventFilter(this);
    }
    // Both the box and its inner edit are watched: an editable box receives its typing in the
    // inner edit, while a pure drop-down list has none.
    c->installEventFilter(this);
    // activated comes only from a user's choice, not from setCurrentIndex, so presetting the box
    // does not end the edit.
    connect(c, &QComboBox::activated, this, [this] { ComboCloseUp(); });
    FEditControl = c;
    FStartText = text;
    FFinished = false;
    return c;
}

bool TMP3PropertyEditLink::Touched() const
{
    if (!FEditControl)
        return false;
    // The start text is cut like the editor's text, so a very long value does not count as changed
    // merely because it was shortened.
    if (editorText(FEditControl) != FStartText.left(4096))
        return true;
    auto* c = qobject_cast<QComboBox*>(FEditControl.data());
    const QLineEdit* e = c ? c->lineEdit() : qobject_cast<QLineEdit*>(FEditControl.data());
    // The modified mark also catches text that was changed and typed back to what it was, which
    // the comparison above cannot see.
    return e && e->isModified();
}

bool TMP3PropertyEditLink::BeginEdit()
{
    // A link whose PrepareEdit created no editor ends here with false, so no edit begins.
    if (!FEditControl)
        return false;
    FCancelled = false;
    FEditControl->show();
    FEditControl->setFocus();
    return true;
}

bool TMP3PropertyEditLink::CancelEdit()
{
    FCancelled = true;
    if (FEditControl)
        FEditControl->hide();
    return true;
}

QRect TMP3PropertyEditLink::GetBounds() const { return FEditControl ? FEditControl->geometry() : QRect(); }

bool TMP3PropertyEditLink::ProcessMessage(QEvent* event)
{
    // An editor that has lost its parent is on its way out and gets no more events.
    if (!FEditControl || !FEditControl->parentWidget())
        return false;
    QApplication::sendEvent(FEditControl, event);
    return true;
}

void TMP3PropertyEditLink::SetBounds(const QRect& rect)
{
    if (!FEditControl)
        return;
    QRect r = rect;
    if (FTree && FNode.isValid()) {
        // The right edge follows the cell's column as it is now, while the left edge, top and
        // height come from the caller. For a cell from 100 to 249, a rectangle that ends at 400 is
        // pulled back to 249.
        const QRect cell = FTree->visualRect(QModelIndex(FNode).siblingAtColumn(qMax(0, FColumn)));
        if (cell.isValid())
            r.setRight(cell.right());
    }
    FEditControl->setGeometry(r);
    if (auto* c = qobject_cast<QComboBox*>(FEditControl.data()))
        AdjustComboDropDownWidth(c);
}

// Returns false when the focus change has freed this link. The caller must then leave without
// touching a member, which is why the EndEdit methods reset FEnding only on true.
bool TMP3PropertyEditLink::FocusTreeAndHide()
{
    const QPointer<TMP3PropertyEditLink> alive(this);
    // If the focus has already gone to a widget outside the tree, it stays there; otherwise the
    // click that ended the edit would lose its target.
    if (FTree && !EditFocusLeaving(FTree))
        FTree->setFocus();
    if (!alive)
        return false;
    if (FEditControl)
        FEditControl->hide();
    return true;
}

bool TMP3PropertyEditLink::PassUpDown(int key, Qt::KeyboardModifiers shift)
{
    const bool plain = !(shift & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier));
    if (plain && QGuiApplication::mouseButtons() == Qt::NoButton && !qobject_cast<QComboBox*>(FEditControl.data()) &&
        FTree) {
        // The key is posted and not sent, so the tree moves its current row only after the
        // editor's key handler has returned. A combo box keeps the arrow keys for its own list.
        QApplication::postEvent(FTree, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
        return true;
    }
    return false;
}

bool TMP3PropertyEditLink::EditKeyDown(int key, Qt::KeyboardModifiers shift)
{
    // Any key takes back an earlier cancel mark, which would otherwise make ComboCloseUp ignore
    // the next choice.
    FCancelled = false;
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter: TreeEndEditing(true); return true;
    case Qt::Key_Escape: TreeEndEditing(false); return true;
    case Qt::Key_PageUp:
    // The end is asked for by message and the key is still passed on, so the edit is not ended
    // from within this key handler.
    case Qt::Key_PageDown: PostMainMessage(WM_CANCELTREEEDIT, qintptr(FTree.data()), 0); return false;
    case Qt::Key_Up:
    case Qt::Key_Down: return PassUpDown(key, shift);
    // These keys change no text and are listed only to keep them from raising the read-only hint
    // below.
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_F1: return false;
    default:
        // Typing into a read-only view posts the hint once and not for each letter. Combinations
        // with Alt or Ctrl, such as Ctrl+C, are left out because copying is allowed there.
        if (!TreeEditable() && !(shift & (Qt::AltModifier | Qt::ControlModifier)) && !FHintPosted) {
            PostMainMessage(WM_READONLYVIEWHINT, qintptr(FTree.data()), 0);
            FHintPosted = true;
        }
        return false;
    }
}

void TMP3PropertyEditLink::EditExit()
{
    // The Tab key that moved the focus on ends the edit.
    Qt::KeyboardModifiers shift = QGuiApplication::keyboardModifiers() & Qt::ControlModifier;
    if (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier)
        shift |= Qt::ShiftModifier;
    // Leaving by Tab takes the same way as the key itself, so both end the edit by the same rule;
    // only Shift and Ctrl are carried over.
    EditKeyDown(Qt::Key_Tab, shift);
}

void TMP3PropertyEditLink::ComboCloseUp()
{
    auto* c = qobject_cast<QComboBox*>(FEditControl.data());
    // An activation while the edit ends is the combo box's own answer to
    // losing the focus, not the user's choice: it would put the item's
    // spelling over the text being written (a case-only rename).
    if (!c || FCancelled || EndingOrFinished())
        return;
    // The chosen entry is copied into the edit explicitly, because EndEdit reads the box's text
    // and has to find the choice there.
    if (c->currentIndex() >= 0 && c->isEditable())
        c->setEditText(c->itemText(c->currentIndex()));
    TreeEndEditing(true);
}

bool TMP3PropertyEditLink::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // Noted before the key is handled, so that whatever ends the edit can still read which key
        // caused it.
        LastKey = k->key();
        LastModifiers = k->modifiers();
        // True stops the event. The link may have been given up inside the call, so nothing of it
        // is touched before returning.
        if (EditKeyDown(k->key(), k->modifiers()))
            return true;
    } else if (event->type() == QEvent::FocusOut && FExitHandler && !FEnding) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Only the editor itself, not a combo box's inner edit handing over.
        if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) && watched == FEditControl)
            EditExit();
    }
    return QObject::eventFilter(watched, event);
}

bool TMP3PropertyEditLink::PrepareEdit(QAbstractItemView* tree, const QModelIndex& node, int column)
{
    DisposeEditor();
    FTree = tree;
    // Column 0 stands for the row; the edited column is kept apart in FColumn.
    FNode = node.siblingAtColumn(0);
    FColumn = column;
    TExplorerNode* n = Node();
    const QString text = n ? n->Text : CellText();
    const bool readOnly = !TreeEditable() || FReadOnly;
    const TNodeData* d = n ? n->Data.get() : nullptr;
    // Folders, nodes without data, switched-off suggestions and read-only trees get a plain line
    // edit. What passes here is an artist or album node that can be renamed with suggestions.
    if (!d || d->IsFolder || !suggestionsOn() || readOnly) {
        NewLineEdit(text, readOnly);
        return true;
    }
    TIdStringList list;
    if (d->AlbumID == -1) {
        // In a large library the artist list is narrowed to the first letter of the present name,
        // so "Miles" asks with "M"; an empty start sets no such limit.
        const QString start = largeLibrary() ? text.left(1) : QString();
        timedFill([&] { FillArtistList(list, false, true, start); });
    } else {
        timedFill([&] { FillAlbumList(list, d->ArtistID, true, d->ID); });
    }
    QStringList items;
    QList<int> ids;
    for (const auto& e : list.Items()) {
        items << e.Text;
        ids << e.Id;
    }
    NewCombo(text, items, ids, false, 15, true);
    return true;
}

bool TMP3PropertyEditLink::EndEdit()
{
    if (FEnding)
        return false;
    FEnding = true;
    FCancelled = false;
    const QString text = editorText(FEditControl);
    // Only the node changes here: the new text and the Edited mark are left for others to act on.
    // An unchanged text leaves both alone.
    if (TExplorerNode* n = Node(); n && text != n->Text) {
        n->Text = text;
        n->Edited = true;
        if (FTree)
            FTree->viewport()->update();
    }
    // FEnding stays set until the focus has moved, so an end asked for by that move returns at the
    // top.
    if (FocusTreeAndHide())
        FEnding = false;
    return true;
}

// ---- the explorer's track list ----------------------------------------------------------------------

TMP3GridEditLink::TMP3GridEditLink(bool readOnlyColumn) : TMP3PropertyEditLink(false), FReadOnlyColumn(readOnlyColumn)
{
    FExitHandler = true;
}

bool TMP3GridEditLink::PrepareEdit(QAbstractItemView* tree, const QModelIndex& node, int column)
{
    DisposeEditor();
    FTree = tree;
    FNode = node.siblingAtColumn(0);
    FColumn = column;
    TExplorerNode* n = Node();
    const TMP3Item* t = n ? n->Track.get() : nullptr;
    const QString display = t ? GetColumnDisplayText(t, column) : CellText();
    const bool editable = TreeEditable();
    // Artist and album cells offer suggestions when the tree is editable and the row has a track;
    // the other cases fall through to a line edit.
    if ((column == ColArtist || column == ColAlbum) && suggestionsOn() && editable && t) {
        TIdStringList list;
        if (column == ColArtist)
            timedFill([&] { FillArtistList(list, false, true, display); });
        else
            timedFill([&] { FillAlbumList(list, t->ArtistID, true, t->FolderID); });
        QStringList items;
        QList<int> ids;
        for (const auto& e : list.Items()) {
            items << e.Text;
            ids << e.Id;
        }
        NewCombo(display, items, ids, false, 15, true);
        return true;
    }
    // For these two columns FReadOnlyColumn is not consulted when the editor is made; only the
    // state of the tree decides.
    if (column == ColArtist || column == ColAlbum)
        NewLineEdit(display, !editable);
    else
        NewLineEdit(display, !editable || FReadOnlyColumn);
    return true;
}

bool TMP3GridEditLink::EndEdit()
{
    if (FEnding)
        return false;
    if (FReadOnlyColumn)
        return true;
    FEnding = true;
    TExplorerNode* n = Node();
    TMP3Item* t = n ? n->Track.get() : nullptr;
    QString text = editorText(FEditControl);
    // Compared with what the cell shows and not with a raw track value, so formatting alone is
    // never taken for a change.
    const QString display = t ? GetColumnDisplayText(t, FColumn) : QString();
    // Only a changed text is an edit, for one row as for every selected
    // one: Return on a cell left as it was gives no row its text.
    if (t && text != display) {
        if (qobject_cast<QComboBox*>(FEditControl.data())) {
            // An emptied drop-down keeps the old value.
            if (text.isEmpty())
                text = display;
        } else if (text.isEmpty() && FColumn >= ColTitle && FColumn <= ColAlbum) {
            // An emptied line edit in the columns from ColTitle to ColAlbum writes nothing. This
            // path does not reach the reset at the end, so the flag is cleared here.
            FEnding = false;
            return true;
        }
        // Asked again, because an emptied combo box has just been given its old text back and must
        // not mark the node as edited.
        if (text != display) {
            SetColumnValue(t, FColumn, text);
            n->Edited = true;
        }
    }
    if (n && n->Edited && t) {
        // Other columns are read back from the track, so the node holds the value as the track now
        // shows it; a file name is taken as typed.
        n->Text = FColumn == ColFileName ? text : GetColumnDisplayText(t, FColumn);
        if (FTree)
            FTree->viewport()->update();
    }
    if (FocusTreeAndHide())
        FEnding = false;
    return true;
}

// ---- the links of other windows ----------------------------------------------------------------------

bool TMBGridEditLink::PrepareEdit(QAbstractItemView* tree, const QModelIndex& node, int column)
{
    DisposeEditor();
    FTree = tree;
    FNode = node.siblingAtColumn(0);
    FColumn = column;
    FExitHandler = true;
    // A row of another type gives null and no editor is made; the same check is repeated in
    // EndEdit, as the row may have gone meanwhile.
    auto* row = dynamic_cast<TMBSyncGridRow*>(rowOf(FNode));
    if (!row)
        return false;
    switch (MBSyncGridCol(column)) {
    case TMBSyncGridColumn::Name: NewLineEdit(row->Name(), false); return true;
    case TMBSyncGridColumn::TrackNumber: NewLineEdit(QString::number(row->TrackNumber()), false); return true;
    case TMBSyncGridColumn::Candidate: {
        QStringList items;
        QList<int> ids;
        // Album rows choose among release candidates and title rows among tracks. The list is left
        // unsorted, because EndEdit hands the combo index back as the position in that same list.
        if (row->IsAlbumRow()) {
            const auto c = row->Candidates();
            for (int i = 0; i < c.size(); ++i) {
                items << MBCandidateItemText(c.at(i));
                ids << i;
            }
        } else {
            const auto tracks = row->Tracks();
            for (int i = 0; i < tracks.size(); ++i) {
                items << MBTrackItemText(tracks.at(i));
                ids << i;
            }
        }
        QComboBox* c = NewCombo(QString(), items, ids, true, 20, false);
        // Keeps a stored position within the list: position 7 of 3 entries becomes 2, -1 selects
        // nothing, and an empty list leaves only -1.
        c->setCurrentIndex(qBound(-1, row->SelectedIndex(), c->count() - 1));
        return true;
    }
    default: return false;
    }
}

bool TMBGridEditLink::EndEdit()
{
    if (FEnding)
        return false;
    FEnding = true;
    try {
        auto* row = dynamic_cast<TMBSyncGridRow*>(rowOf(FNode));
        if (row && FEditControl) {
            if (MBSyncGridCol(FColumn) == TMBSyncGridColumn::Name) {
                const QString text = editorText(FEditControl);
                if (text != row->Name()) {
                    row->SetName(text);
                    // A renamed title row loses its check mark, while an album row keeps it.
                    if (!row->IsAlbumRow())
                        row->SetChecked(false);
                }
            } else if (MBSyncGridCol(FColumn) == TMBSyncGridColumn::TrackNumber) {
                bool ok = false;
                // Text that is no whole number, such as "3a", leaves the track number alone; the
                // check mark is cleared in either case.
                const int number = editorText(FEditControl).trimmed().toInt(&ok);
                if (ok)
                    row->SetTrackNumber(number);
                row->SetChecked(false);
            } else if (MBSyncGridCol(FColumn) == TMBSyncGridColumn::Candidate) {
                const int index = qobject_cast<QComboBox*>(FEditControl.data())->currentIndex();
                if (index >= 0) {
                    if (row->IsAlbumRow())
                        row->SetSelectedCandidate(index);
                    else
                        row->AppendTrackCandidate(index);
                }
            }
        }
        // On false the link no longer exists, so even FTree and FEnding are out of reach.
        if (!FocusTreeAndHide())
            return true;
        if (FTree)
            FTree->viewport()->update();
    } catch (const std::exception& e) {
        // After an exception the flag below is still reset; otherwise each later EndEdit of this
        // link would return at the top.
        LogException(kSender, QStringLiteral("EndEdit"), &e);
    }
    FEnding = false;
    return true;
}

bool TAAGridEditLink::PrepareEdit(QAbstractItemView* tree, const QModelIndex& node, int column)
{
    DisposeEditor();
    FTree = tree;
    FNode = node.siblingAtColumn(0);
    FColumn = column;
    FExitHandler = true;
    auto* row = dynamic_cast<TAutoAssignGridRow*>(rowOf(FNode));
    // Only the new-title column can be edited, and what it offers are the row's alternatives.
    if (!row || AutoAssignGridCol(column) != TAutoAssignGridColumn::NewTitle)
        return false;
    QStringList items;
    QList<int> ids;
    const auto alts = row->Alternatives();
    for (int i = 0; i < alts.size(); ++i) {
        items << AAAlternativeItemText(alts.at(i));
        ids << i;
    }
    // Unsorted for the same reason as the candidate list: the index chosen here is stored as the
    // position of the alternative.
    QComboBox* c = NewCombo(QString(), items, ids, true, 20, false);
    c->setCurrentIndex(qBound(-1, row->SelectedAlternative(), c->count() - 1));
    return true;
}

bool TAAGridEditLink::EndEdit()
{
    auto* row = dynamic_cast<TAutoAssignGridRow*>(rowOf(FNode));
    // Without a choice the index is -1 and the row keeps its alternative.
    if (auto* c = qobject_cast<QComboBox*>(FEditControl.data()); c && row && c->currentIndex() >= 0)
        row->SetSelectedAlternative(c->currentIndex());
    return true;
}

bool TUnicodeReadOnlyEditLink::PrepareEdit(QAbstractItemView* tree, const QModelIndex& node, int column)
{
    DisposeEditor();
    FTree = tree;
    FNode = node.siblingAtColumn(0);
    FColumn = column;
    // The editor is read-only and serves to select and copy the cell's text, so this link has
    // nothing to write.
    NewLineEdit(CellText(), true);
    return true;
}

bool TUnicodeReadOnlyEditLink::EditKeyDown(int key, Qt::KeyboardModifiers shift)
{
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    // Return and Tab end the edit like Escape, without a commit.
    case Qt::Key_Escape: TreeEndEditing(false); return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: TreeEndEditing(false); return false;
    case Qt::Key_Up:
    case Qt::Key_Down: return PassUpDown(key, shift);
    default: return false;
    }
}

bool TCDRipEditLink::PrepareEdit(QAbstractItemView* tree, const QModelIndex& node, int column)
{
    DisposeEditor();
    FTree = tree;
    FNode = node.siblingAtColumn(0);
    FColumn = column;
    FExitHandler = true;
    switch (CDRipGridCol(column)) {
    case TCDRipGridColumn::TrackNumber:
    // Both columns are filled by the program, so their text can be selected but not changed.
    case TCDRipGridColumn::Duration: NewLineEdit(CellText(), true); return true;
    case TCDRipGridColumn::Title:
    case TCDRipGridColumn::Artist: NewLineEdit(CellText(), false); return true;
    default: return true; // no editor: editing does not start
    }
}

bool TCDRipEditLink::CancelEdit()
{
    // The editor is hidden before the focus moves: setFocus can run handlers that free the link,
    // and nothing of it is used afterwards.
    if (FEditControl)
        FEditControl->hide();
    if (FTree && !EditFocusLeaving(FTree))
        FTree->setFocus();
    return true;
}

bool TCDRipEditLink::EndEdit()
{
    if (FEnding)
        return false;
    FEnding = true;
    const QString text = editorText(FEditControl);
    const TCDRipGridColumn column = CDRipGridCol(FColumn);
    if (FEditControl && (column == TCDRipGridColumn::Title || column == TCDRipGridColumn::Artist)) {
        // The text goes to all selected rows of the rip list, so one edit can name the artist of a
        // whole disc.
        for (TCDRipGridRow* row : selectedRows<TCDRipGridRow>(FTree, FNode)) {
            if (column == TCDRipGridColumn::Title) {
                row->SetTitle(text);
                continue;
            }
            // Cleared before the text is split, so that earlier additional artists do not stay
            // beside the new ones.
            row->ClearAdditionalArtists();
            const TSettings* s = GlobalSettings();
            if (s && s->AllowAutoSplitArtist && TAdditionalArtistList::CanSplitArtistText(text, false)) {
                TAdditionalArtistList list;
                TAdditionalArtistList::SplitArtistText(text, list, false);
                const auto items = list.Sorted();
                // The first artist of the sorted list becomes the row's main artist and the rest
                // are added with their attribute: a split into A, B and C sets A and adds B and C.
                // An empty result falls back to the whole text.
                row->SetArtist(items.isEmpty() ? text : items.first()->Name);
                for (int i = 1; i < items.size(); ++i)
                    row->AddAdditionalArtist(items.at(i)->Name, items.at(i)->Attribute);
            } else {
                row->SetArtist(text);
            }
        }
    }
    if (FocusTreeAndHide())
        FEnding = false;
    return true;
}

bool TUserCatalogEditLink::PrepareEdit(QAbstractItemView* tree, const QModelIndex& node, int column)
{
    DisposeEditor();
    FTree = tree;
    FNode = node.siblingAtColumn(0);
    FColumn = column;
    // Track number and duration open read-only; EndEdit has no branch for them either, so these
    // columns are never written.
    NewLineEdit(CellText(), UserCatalogGridCol(column) == TUserCatalogGridColumn::TrackNumber
                                || UserCatalogGridCol(column) == TUserCatalogGridColumn::Duration);
    return true;
}

bool TUserCatalogEditLink::EditKeyDown(int key, Qt::KeyboardModifiers shift)
{
    // Handles its keys without the base method, so Page Up and Page Down go to the editor and no
    // read-only hint is posted.
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter: TreeEndEditing(true); return true;
    case Qt::Key_Escape: TreeEndEditing(false); return true;
    case Qt::Key_Up:
    case Qt::Key_Down: return PassUpDown(key, shift);
    default: return false;
    }
}

bool TUserCatalogEditLink::EndEdit()
{
    if (FEnding)
        return false;
    FEnding = true;
    const QString text = editorText(FEditControl);
    const TUserCatalogGridColumn column = UserCatalogGridCol(FColumn);
    if (FEditControl)
        for (TUserCatalogGridRow* row : selectedRows<TUserCatalogGridRow>(FTree, FNode)) {
            if (column == TUserCatalogGridColumn::Title || column == TUserCatalogGridColumn::Artist
                || column == TUserCatalogGridColumn::Genre) {
                row->SetColumnText(FColumn, text);
            } else if (column == TUserCatalogGridColumn::Year) {
                bool ok = false;
                const int v = text.trimmed().toInt(&ok);
                // The year is written only if the text is a whole number: " 1987 " gives 1987,
                // while "1987?" or an emptied field keeps the old year.
                if (ok)
                    row->SetNumber(v);
            }
        }
    if (FocusTreeAndHide())
        FEnding = false;
    return true;
}

bool TSearchSamplerEditLink::PrepareEdit(QAbstractItemView* tree, const QModelIndex& node, int column)
{
    DisposeEditor();
    FTree = tree;
    FNode = node.siblingAtColumn(0);
    FColumn = column;
    auto* row = dynamic_cast<TSearchSamplerGridRow*>(rowOf(FNode));
    if (!row)
        return false;
    // Title rows can be read and copied but not renamed; EndEdit checks the kind again before it
    // writes.
    NewLineEdit(row->Name(), row->Kind() == TSearchSamplerGridRow::rkTitle);
    return true;
}

// Takes over the order used there: the editor is hidden first, then the focus goes back to the
// tree.
bool TSearchSamplerEditLink::CancelEdit() { return TCDRipEditLink::CancelEdit(); }

bool TSearchSamplerEditLink::EndEdit()
{
    if (FEnding)
        return false;
    FEnding = true;
    auto* row = dynamic_cast<TSearchSamplerGridRow*>(rowOf(FNode));
    if (row && FEditControl && row->Kind() != TSearchSamplerGridRow::rkTitle)
        row->SetName(editorText(FEditControl));
    if (FocusTreeAndHide())
        FEnding = false;
    return true;
}
