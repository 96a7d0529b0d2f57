// The synchronisation window's in-place editing, the dragging of catalogue
// tracks onto local rows, and its research command.
//
// Editing goes through Qt's editor machinery with the grid's edit link as
// the editor: the link writes what the user chose into the album or track
// item, and the view commits an edit whenever its row changes or the focus
// leaves the editor. Every commit ends in TreeViewLEdited, which decides on
// the items at once and refreshes the views from the event loop, so that no
// view is rebuilt inside its own signals.
#include "online/ui/MBSyncForm.h"

#include "core/Logging.h"
#include "core/ui/LibraryFollow.h"
#include "core/ui/WaitCursor.h"
#include "database/Settings.h"
#include "explorer/ui/EditLinks.h"
#include "online/ui/MBResearchForm.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

namespace {

// Turns clicks, row changes and drops in the two views into changed local albums and tracks, then
// rematches the album and redraws. BeginCellEdit hangs a TMBSyncEditRow on the tree item, keeps
// the old values in m_cellEdit and opens the delegate's editor. Ending the edit with a commit runs
// setModelData and then TreeViewLEdited, which compares the items with those old values. Drops
// write to the track directly but share the rematch and the refresh. Clicks and refreshes are
// queued, so by the time they run the rows may have been rebuilt and must be looked up again.
constexpr char kSender[] = "MBSyncFm";
// The row number the window's fill stores in column 0 (albums from 1: row 0
// of the album tree is its empty first row).
constexpr int kItemRole = Qt::UserRole + 1;
// The payload under this type is three numbers separated by spaces: the window's address, the
// album's LibraryAlbumID and the row in the track list. DropTrack refuses it unless all three
// still fit.
constexpr char kTrackMime[] = "application/x-melomark-sync-track";

// An album or track of the window as the grid's edit link sees it.
class TMBSyncEditRow : public TMBSyncGridRow {
public:
    // The album is needed for both kinds of row: a track's catalogue tracks come from the album's
    // chosen candidate. A null track makes this an album row.
    TMBSyncEditRow(TAlbumItem* album, TTrackItem* track) : Album(album), Track(track) {}
    bool IsAlbumRow() const override { return !Track; }
    QString Name() const override { return Track ? Track->Title : Album->Title; }
    void SetName(const QString& name) override
    {
        if (Track) {
            Track->Title = name;
        } else {
            Album->Title = name;
            Album->NameEdited = true;
        }
    }
    int TrackNumber() const override { return Track ? Track->TrackNumber : 0; }
    void SetTrackNumber(int number) override
    {
        if (Track)
            Track->TrackNumber = number;
    }
    void SetChecked(bool checked) override
    {
        if (Track) {
            // Locked is set whichever way the mark goes, so taking a mark away by hand counts as
            // much as setting it.
            Track->Accepted = checked;
            Track->Locked = true;
        } else {
            Album->Applied = checked;
            Album->Unconfirmed = false;
        }
    }
    QList<TMBCandidateText> Candidates() const override
    {
        // The list keeps the order and length of the album's Candidates, because a position in it
        // is used as ChosenCandidate.
        QList<TMBCandidateText> list;
        if (Track)
            return list;
        for (const TAmbiguousItem* c : *Album->Candidates) {
            TMBCandidateText text;
            // A candidate without an album still adds an entry with empty texts; leaving it out
            // would shift the positions of those behind it.
            if (const TAlbumItem* o = c->Album) {
                text.Title = o->Title;
                // The real count is used once the tracks were read; until then only the count
                // stored in the catalogue album is known.
                text.TrackCount = o->TracksRead ? o->Tracks->Count() : o->TrackCount;
                text.Formats = o->Formats;
                text.ReleaseType = o->ReleaseKind;
                text.ReleaseDates = FormatReleaseDates(*o->Releases);
                while (text.ReleaseDates.endsWith(QLatin1Char(',')))
                    text.ReleaseDates.chop(1);
            }
            // The shown score stops at 100: a candidate scored 120 reads 100, one scored 85 stays
            // 85.
            text.Score = std::min(c->Score, 100);
            list << text;
        }
        return list;
    }
    QList<TMBTrackText> Tracks() const override
    {
        QList<TMBTrackText> list;
        // Empty for an album row, and for a track whose album has no chosen catalogue album.
        if (const TAlbumItem* o = Track ? ChosenOnlineAlbum(*Album) : nullptr)
            for (const TTrackItem* t : *o->Tracks)
                list << TMBTrackText{t->TrackNumber, t->Title, t->Duration};
        return list;
    }
    int SelectedIndex() const override
    {
        if (!Track)
            return Album->ChosenCandidate;
        // For a track the result is the position in the catalogue album's track list, not in the
        // track's own candidates. If candidate 0 is chosen and its Index is 4, the result is 4;
        // without a chosen candidate it is -1.
        const TAmbiguousItem* c = Track->Candidates->GetItem(Track->ChosenCandidate);
        return c ? c->Index : -1;
    }
    void SetSelectedCandidate(int index) override
    {
        // An index outside the candidates leaves the earlier choice in place, and track rows are
        // chosen through AppendTrackCandidate instead.
        if (!Track && index >= 0 && index < Album->Candidates->Count())
            Album->ChosenCandidate = index;
    }
    void AppendTrackCandidate(int trackIndex) override
    {
        TAlbumItem* o = Track ? ChosenOnlineAlbum(*Album) : nullptr;
        TTrackItem* t = o ? o->Tracks->GetItem(trackIndex) : nullptr;
        if (!t)
            return;
        // The user's pick goes in with score 100 behind the candidates already there and becomes
        // the chosen one: with three present it gets position 3. Its Index is the catalogue
        // position, which SelectedIndex reads back.
        Track->Candidates->Add(new TAmbiguousItem(100, t, o, trackIndex));
        Track->ChosenCandidate = Track->Candidates->Count() - 1;
    }

    // Both are borrowed from the session and may be replaced while an editor is open, so
    // TreeViewLEdited checks them before use.
    TAlbumItem* Album;
    TTrackItem* Track;
};

// Lets a function watch the events of a few objects.
class TEventHook : public QObject {
public:
    TEventHook(QObject* parent, std::function<bool(QObject*, QEvent*)> filter) : QObject(parent), m_filter(std::move(filter)) {}
    // A true result from the function keeps the event from the watched object.
    bool eventFilter(QObject* watched, QEvent* event) override { return m_filter(watched, event); }

private:
    std::function<bool(QObject*, QEvent*)> m_filter;
};

int TopLevelRow(const QTreeWidget* view, const QPoint& viewportPos)
{
    // Empty space below the rows and child items both give -1, which DropTrack refuses as a
    // target.
    const QModelIndex index = view->indexAt(viewportPos);
    return index.isValid() && !index.parent().isValid() ? index.row() : -1;
}

} // namespace

// The editor of one view: the grid's edit link inside Qt's editing.
class TMBSyncEditDelegate : public QStyledItemDelegate {
public:
    // The view is the parent and deletes the delegate with itself, which is why the window holds
    // its delegates in QPointers.
    TMBSyncEditDelegate(QTreeWidget* view, std::function<void()> edited, std::function<bool(const QKeySequence&)> isCommand)
        : QStyledItemDelegate(view), m_view(view), m_edited(std::move(edited)), m_isCommand(std::move(isCommand))
    {
    }

    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        // The link of the previous edit is let go first. If the new one refuses the cell, m_link
        // stays empty, and BeginCellEdit learns from Editor() that nothing opened.
        m_link.reset();
        auto link = std::make_unique<TMBGridEditLink>();
        if (!link->PrepareEdit(m_view, index, index.column()) || !link->EditControl())
            return nullptr;
        QWidget* editor = link->EditControl();
        // Qt declares createEditor const, but the signals that end the edit need a non-const
        // delegate.
        auto* self = const_cast<TMBSyncEditDelegate*>(this);
        // The commit has to come before the close: commitData leads to setModelData, which needs
        // the link, while closeEditor leads to destroyEditor, which lets it go.
        link->OnTreeEndEditing = [self, editor](bool commit) {
            if (commit)
                emit self->commitData(editor);
            emit self->closeEditor(editor, commit ? QAbstractItemDelegate::SubmitModelCache : QAbstractItemDelegate::RevertModelCache);
        };
        m_link = TEditLinkPtr<TMBGridEditLink>(link.release());
        m_index = index;
        return editor;
    }
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The first call places the editor and starts the edit. Later calls, when the view scrolls
        // or a column is resized, find it visible and only move it.
        if (m_link && editor == m_link->EditControl()) {
            m_link->SetBounds(option.rect);
            if (!editor->isVisible())
                m_link->BeginEdit();
            return;
        }
        QStyledItemDelegate::updateEditorGeometry(editor, option, index);
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        // The link filled its editor from the row; the model's text is the display.
        if (m_link && editor == m_link->EditControl())
            return;
        QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex&) const override
    {
        if (!m_link || editor != m_link->EditControl())
            return;
        // Nothing is written to the model here. The link finishes first, so that the callback
        // compares the final values of the album or track with those from before the edit.
        m_link->EndEdit();
        if (m_edited)
            m_edited();
    }
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override
    {
        // Letting the link go also makes Editor() return null, the sign everywhere in this window
        // that no edit is open. The base class would delete the editor itself.
        if (m_link && editor == m_link->EditControl()) {
            // The link hands its editor to the garbage collector.
            m_link.reset();
            return;
        }
        QStyledItemDelegate::destroyEditor(editor, index);
    }

    QWidget* Editor() const { return m_link ? m_link->EditControl() : nullptr; }
    // Closes the running edit without keeping it.
    void Drop()
    {
        // No commitData is sent, so neither setModelData nor the edited callback runs.
        if (QWidget* e = Editor())
            emit closeEditor(e, QAbstractItemDelegate::RevertModelCache);
    }
    // m_index keeps the last cell after its edit ended, so it only counts while an editor is open.
    QModelIndex EditedIndex() const { return Editor() ? QModelIndex(m_index) : QModelIndex(); }
    // Ends the running edit as Enter does.
    void Commit()
    {
        QWidget* e = Editor();
        if (!e)
            return;
        // The commit itself may already have closed the editor. The comparison afterwards keeps it
        // from being closed a second time.
        emit commitData(e);
        if (Editor() == e)
            emit closeEditor(e, QAbstractItemDelegate::NoHint);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_link && watched == m_link->EditControl()) {
            if (event->type() == QEvent::KeyPress) {
                // Returning false passes the key on to the editor; the base class would take Enter
                // itself and commit later from the event loop.
                const int key = static_cast<QKeyEvent*>(event)->key();
                // The link ends the edit on Enter itself, at once.
                if (key == Qt::Key_Return || key == Qt::Key_Enter)
                    return false;
            } else if (event->type() == QEvent::ShortcutOverride) {
                // A command of the window (save, refresh …) sees the edit done.
                const auto* k = static_cast<QKeyEvent*>(event);
                // Qt sends ShortcutOverride before it runs a shortcut, so the commit happens ahead
                // of the command.
                if (m_isCommand && m_isCommand(QKeySequence(k->keyCombination()))) {
                    Commit();
                    return true;
                }
            }
        }
        return QStyledItemDelegate::eventFilter(watched, event);
    }

private:
    QTreeWidget* m_view;
    std::function<void()> m_edited;
    std::function<bool(const QKeySequence&)> m_isCommand;
    // Let go through TEditLinkPtr: the edit is closed from inside the
    // link's own key handler, which must not free it under itself.
    mutable TEditLinkPtr<TMBGridEditLink> m_link;
    // Persistent, so it follows its row when others are inserted or removed, and turns invalid
    // when the row goes.
    mutable QPersistentModelIndex m_index;
};

void TMBSyncForm::SetupEditing()
{
    // Actions without a shortcut are passed over, so that an empty key sequence matches none of
    // them.
    auto isCommand = [this](const QKeySequence& key) {
        for (const QAction* a : m_actions)
            if (!a->shortcut().isEmpty() && a->shortcut() == key)
                return true;
        return false;
    };
    // The callbacks hold their own copy of this pointer. They can outlive the window, and must
    // read the flag before they touch any member.
    const std::shared_ptr<bool> alive = m_editEnd.Alive;
    auto edited = [this, alive] {
        if (*alive)
            RunGuarded("TreeViewLEdited", [this] { TreeViewLEdited(); });
    };
    // The order matters: BeginCellEdit takes delegate 0 for the album tree and 1 for the track
    // list.
    QTreeWidget* const views[2] = {m_tree, m_list};
    for (int i = 0; i < 2; ++i) {
        m_editDelegate[i] = new TMBSyncEditDelegate(views[i], edited, isCommand);
        views[i]->setItemDelegate(m_editDelegate[i]);
        // Library changes that came while an editor was open are read once it went.
        connect(m_editDelegate[i], &QAbstractItemDelegate::closeEditor, this, [this] {
            if (m_follow)
                m_follow->CatchUp();
        });
    }
    m_editHook = new TEventHook(this, [this, alive](QObject* watched, QEvent* event) {
        if (!*alive)
            return false;
        // Events of the track list's viewport all go to TrackListEvent and commit nothing here;
        // BeginCellEdit ends an open edit when another cell is opened.
        if (watched == m_list->viewport())
            return TrackListEvent(event);
        // A command clicked on a bar, the album tree's pop-up menu and the
        // question whether to save on closing see the edit done (bars and
        // menus do not take the focus).
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::ContextMenu || event->type() == QEvent::Close)
            RunGuarded("CommitCellEdits", [this] { CommitCellEdits(); });
        return false;
    });
    installEventFilter(m_editHook);
    m_editEnd.Run = [this] {
        for (TMBSyncEditDelegate* d : m_editDelegate)
            if (d)
                d->Drop();
    };
    m_list->viewport()->installEventFilter(m_editHook);
    m_tree->viewport()->installEventFilter(m_editHook);
    m_btRematch->installEventFilter(m_editHook);

    // The edit is posted rather than started here, since opening it can refill the views while the
    // tree is still handling the click.
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int column) {
        if (column == ColId(TMBSyncAlbumColumn::Name) || column == ColId(TMBSyncAlbumColumn::Candidate))
            PostCellEdit(m_tree, m_tree->indexOfTopLevelItem(item), column);
    });
    connect(m_list, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int column) {
        if (column == ColId(TMBSyncTitleColumn::Name) || column == ColId(TMBSyncTitleColumn::TrackNumber))
            PostCellEdit(m_list, m_list->indexOfTopLevelItem(item), column);
    });
    // Moving through the list (the editor passes Up and Down on) edits the
    // same column of the next row.
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        // Rows made current by a refill or by this code itself open no editor; only the user's own
        // movement does.
        if (m_filling || m_quietRowChange || !current)
            return;
        // The editor is a child of the list, so focus inside it counts as focus in the list. With
        // the focus elsewhere a row change opens nothing.
        QWidget* focus = focusWidget();
        if (!focus || !(focus == m_list || m_list->isAncestorOf(focus)))
            return;
        const int column = m_list->currentColumn();
        if (column == ColId(TMBSyncTitleColumn::Name) || column == ColId(TMBSyncTitleColumn::TrackNumber))
            PostCellEdit(m_list, m_list->indexOfTopLevelItem(current), column);
    });
}

TMBSyncForm::TEditEnd::~TEditEnd()
{
    // Run is empty if SetupEditing was never called. The flag falls after the edits were dropped;
    // callbacks that still share it can read it once this member is gone.
    if (Run)
        RunLogged([this] { Run(); });
    *Alive = false;
}

void TMBSyncForm::PostCellEdit(QTreeWidget* view, int row, int column)
{
    // The row number is passed on, not the item, because a refill before the call would delete the
    // item. A row that no longer exists is ignored, and the call lapses if the window goes first.
    QMetaObject::invokeMethod(
        this,
        [this, view, row, column] {
            RunGuarded("StartEdit", [&] {
                if (QTreeWidgetItem* item = view->topLevelItem(row))
                    BeginCellEdit(view, item, column);
            });
        },
        Qt::QueuedConnection);
}

bool TMBSyncForm::EditCell(QTreeWidget* view, int row, int column)
{
    if (view != m_tree && view != m_list)
        return false;
    // The album tree starts with its header row, so album row 0 is item 1; the track list needs no
    // shift.
    return BeginCellEdit(view, view->topLevelItem(view == m_tree ? row + 1 : row), column);
}

QWidget* TMBSyncForm::CellEditor() const
{
    for (const TMBSyncEditDelegate* d : m_editDelegate)
        if (d && d->Editor())
            return d->Editor();
    return nullptr;
}

bool TMBSyncForm::BeginCellEdit(QTreeWidget* view, QTreeWidgetItem* item, int column)
{
    if (!item || !isVisible() || !isEnabled() || !view->isVisible() || !view->isEnabled() || m_busy || m_filling)
        return false;
    TMBSyncEditDelegate* delegate = m_editDelegate[view == m_tree ? 0 : 1];
    // Kept as a number because ending the open edit below can refill the view and delete the item
    // passed in. The item is fetched again by this row.
    const int row = view->indexOfTopLevelItem(item);
    // One click on another row can ask for the same cell twice, through the row change and through
    // the click. The second request must leave the open editor alone.
    if (delegate->Editor()) {
        const QModelIndex open = delegate->EditedIndex();
        if (open.isValid() && open.row() == row && open.column() == column)
            return true;
    }
    if (!m_barsHooked) {
        // The bars exist once the window is built.
        if (layout() && layout()->menuBar())
            layout()->menuBar()->installEventFilter(m_editHook);
        // findChildren also reaches buttons in dialogs whose parent is this window; those are left
        // out.
        for (QToolButton* b : findChildren<QToolButton*>())
            if (b->window() == this)
                b->installEventFilter(m_editHook);
        m_barsHooked = true;
    }
    // An open edit ends first, and what it changed is shown before the next.
    CommitCellEdits();
    // A refresh still waiting in the event loop would rebuild the rows under the new editor. Done
    // now, it clears the flag, and the queued call then does nothing.
    if (m_refreshPending)
        RefreshViewsNow();
    item = view->topLevelItem(row);
    if (!item)
        return false;
    TAlbumItem* album = nullptr;
    TTrackItem* track = nullptr;
    if (view == m_tree) {
        // Album numbers count from 1, so a stored 3 means LocalAlbums item 2. The candidate column
        // opens only for an album that has candidates to choose from.
        album = m_session->LocalAlbums.GetItem(item->data(0, kItemRole).toInt() - 1);
        if (!album || (column != ColId(TMBSyncAlbumColumn::Name) && column != ColId(TMBSyncAlbumColumn::Candidate)) || (column == ColId(TMBSyncAlbumColumn::Candidate) && album->Candidates->IsEmpty()))
            return false;
    } else {
        if (!m_rows || (column != ColId(TMBSyncTitleColumn::Name) && column != ColId(TMBSyncTitleColumn::TrackNumber)))
            return false;
        // Track rows count from 0, and value() gives null for a number out of range. Placeholders
        // are refused below because there is no local track to change.
        track = m_rows->Rows().value(item->data(0, kItemRole).toInt());
        album = FocusedAlbum();
        if (!track || !album || TAlbumRows::IsPlaceholder(*track))
            return false;
    }
    if (view == m_tree && view->currentItem() != item) {
        // As a click does: the album's tracks come into the list.
        view->setCurrentItem(item, column);
    } else {
        // The flag keeps the currentItemChanged handler from posting a second edit for the row
        // being opened here.
        m_quietRowChange = true;
        view->setCurrentItem(item, column);
        m_quietRowChange = false;
    }
    auto editRow = std::make_shared<TMBSyncEditRow>(album, track);
    const Qt::ItemFlags flags = item->flags();
    // setData and setFlags make the tree report a changed item; m_filling marks this as the
    // window's own doing.
    m_filling = true;
    // The cast to TEditLinkRow comes before the one to void*, so that the link can turn the
    // pointer back into that base class. The item does not own the row; m_editRow keeps it alive
    // until the next edit replaces it.
    item->setData(0, EditLinkRowRole, QVariant::fromValue<void*>(static_cast<TEditLinkRow*>(editRow.get())));
    // Qt opens an editor only on an editable item. The flag is taken back right after editItem, so
    // Qt's own edit triggers never start an edit past the checks above.
    item->setFlags(flags | Qt::ItemIsEditable);
    m_filling = false;
    m_editRow = editRow;
    // Taken before the editor opens, because the link writes straight into the album or track and
    // the old values would be lost.
    m_cellEdit = TCellEdit{true,
                           view,
                           album,
                           track,
                           column,
                           track ? track->Title : album->Title,
                           track ? track->TrackNumber : 0,
                           album->ChosenCandidate};
    view->setFocus();
    view->editItem(item, column);
    m_filling = true;
    item->setFlags(flags);
    m_filling = false;
    // The delegate found no editor for the cell. Without clearing Active, a later commit would be
    // judged by this snapshot.
    if (!delegate->Editor()) {
        m_cellEdit.Active = false;
        return false;
    }
    return true;
}

void TMBSyncForm::CommitCellEdits()
{
    // Commit does nothing without an open editor, so this can be called at any time.
    for (TMBSyncEditDelegate* d : m_editDelegate)
        if (d)
            d->Commit();
}

void TMBSyncForm::TreeViewLEdited()
{
    if (!m_cellEdit.Active)
        return;
    // Copied and switched off before anything else runs, so that a second commit reaching this
    // method during the work below returns at once.
    const TCellEdit e = m_cellEdit;
    m_cellEdit.Active = false;
    // Waiting library changes are read before the check below, since they can replace the very
    // items the edit points to. The album is checked first because its track list is only valid if
    // the album still is.
    m_follow->CatchUp();
    // The items may have been read anew while the editor was open.
    if (!m_session->LocalAlbums.Items().contains(e.Album) || (e.Track && !e.Album->Tracks->Items().contains(e.Track)))
        return;
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("-->TreeViewLEdited"));
    TAlbumItem& album = *e.Album;
    // A user's edit confirms the album: it is saved with the others.
    auto confirm = [&album] {
        album.Unconfirmed = false;
        album.Applied = true;
    };
    bool nameChanged = false;
    bool changed = false;
    if (TTrackItem* t = e.Track) {
        // The value before the edit decides whether to rematch, Note whether there is something to
        // save. With Note "A", an earlier edit to "B" and now back to "A", the album is rematched
        // but this edit does not set Modified; nor does it clear it.
        if (t->Title != e.Name) {
            nameChanged = changed = true;
            // The cache knows the album by its track ids, not by their names.
            TMatchCache::Instance().Purge(album.LibraryAlbumID);
            if (t->Title != t->Note)
                m_session->Modified = true;
            confirm();
        }
        // A new number leads to a rematch, but unlike a new title it neither purges the cache nor
        // confirms the album.
        if (t->TrackNumber != e.Number) {
            changed = true;
            if (t->TrackNumber != t->Data)
                m_session->Modified = true;
        }
    } else {
        if (album.Title != e.Name) {
            nameChanged = changed = true;
            if (album.Title != album.StoredName)
                m_session->Modified = true;
            confirm();
        }
        if (album.ChosenCandidate != e.Candidate) {
            changed = true;
            m_session->Modified = true;
        }
    }
    if (changed && e.Column <= 2) {
        // The rematch may set Applied by its own result; the user's state, or the one confirm()
        // just set, is put back afterwards.
        const bool applied = album.Applied;
        RematchEdited(album, nameChanged);
        album.Applied = applied;
    }
    // Even an unchanged cell may have lost its track's mark.
    RefreshAfterEdit();
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("<--TreeViewLEdited"));
}

void TMBSyncForm::RematchEdited(TAlbumItem& album, bool autoCheck)
{
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("-->RematchAlbum"));
    // A catalogue album the loading skipped is read first.
    {
        TWaitCursor wait;
        m_session->Rematch(album, autoCheck);
    }
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("<--RematchAlbum"));
}

void TMBSyncForm::RefreshAfterEdit()
{
    // Several changes before the event loop runs again share one refresh.
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The flag is down if BeginCellEdit has already refreshed in the meantime.
            if (m_refreshPending)
                RunGuarded("RefreshAfterEdit", [this] { RefreshViewsNow(); });
        },
        Qt::QueuedConnection);
}

void TMBSyncForm::RefreshViewsNow()
{
    m_refreshPending = false;
    // An editor open now would go with its rows.
    CommitCellEdits();
    // Committing an open edit can raise the flag again and queue another refresh. FillViews below
    // shows that change too, so the queued one is called off.
    m_refreshPending = false;
    QTreeWidgetItem* current = m_list->currentItem();
    // FillViews replaces the items, so only the row number survives. Without a current row it is
    // -1, topLevelItem gives null and nothing is selected.
    const int row = current ? m_list->indexOfTopLevelItem(current) : -1;
    const int column = m_list->currentColumn();
    FillViews();
    if (QTreeWidgetItem* item = m_list->topLevelItem(row)) {
        m_quietRowChange = true;
        m_list->setCurrentItem(item, std::max(0, column));
        m_quietRowChange = false;
    }
}

// ---- dragging catalogue tracks ----

QMimeData* TMBSyncForm::TrackDragData(int row, int column) const
{
    if (column < 3 || !m_rows || row < 0 || row >= m_rows->Rows().size())
        return nullptr;
    const TAlbumItem* album = FocusedAlbum();
    if (!album || !AssignedOnlineTrack(*m_rows->Rows()[row]))
        return nullptr;
    auto* data = new QMimeData;
    // Row 3 of the album with LibraryAlbumID 42 becomes "<address> 42 3".
    data->setData(QString::fromLatin1(kTrackMime),
                  QByteArray::number(quintptr(this)) + ' ' + QByteArray::number(album->LibraryAlbumID) + ' ' + QByteArray::number(row));
    return data;
}

bool TMBSyncForm::TrackListEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(event);
        // -1 means that no drag can start. Only a left press on column 3 or later sets a row, and
        // the press is still passed on, so the list selects as usual.
        m_dragRow = -1;
        if (m->button() != Qt::LeftButton)
            return false;
        const QModelIndex index = m_list->indexAt(m->position().toPoint());
        if (index.isValid() && index.column() >= 3) {
            m_dragRow = index.row();
            m_dragColumn = index.column();
            m_dragStart = m->position().toPoint();
        }
        return false;
    }
    case QEvent::MouseMove: {
        // The distance is the sum of both directions: with a drag distance of 10, 6 across and 5
        // down make 11 and start the drag, while 4 and 5 do not.
        auto* m = static_cast<QMouseEvent*>(event);
        if (m_dragRow < 0 || !(m->buttons() & Qt::LeftButton))
            return false;
        // Pressed on a catalogue column: the mouse drags the row, it does
        // not select others on its way.
        if ((m->position().toPoint() - m_dragStart).manhattanLength() < QApplication::startDragDistance())
            return true;
        QMimeData* data = TrackDragData(m_dragRow, m_dragColumn);
        // Cleared before exec, which runs its own event loop and may swallow the button's release;
        // one press starts at most one drag.
        m_dragRow = -1;
        if (!data)
            return true;
        // The drag takes over the data, and Qt deletes the drag object itself once it has ended.
        auto* drag = new QDrag(m_list);
        drag->setMimeData(data);
        drag->exec(Qt::CopyAction);
        return true;
    }
    case QEvent::MouseButtonRelease:
        m_dragRow = -1;
        return false;
    case QEvent::DragEnter: {
        // Whether a row takes the drop is decided row by row as it moves.
        auto* d = static_cast<QDragEnterEvent*>(event);
        const QMimeData* data = d->mimeData();
        // Only a drag that began in this very window is let in; the row number it carries would
        // mean nothing in another.
        if (data && data->hasFormat(QString::fromLatin1(kTrackMime))
            && data->data(QString::fromLatin1(kTrackMime)).split(' ').value(0).toULongLong() == quintptr(this))
            d->acceptProposedAction();
        else
            d->ignore();
        return true;
    }
    case QEvent::DragMove: {
        auto* d = static_cast<QDragMoveEvent*>(event);
        // Starts as false, so the drop is refused if the guarded work breaks off.
        bool ok = false;
        RunGuarded("ListViewDragOver", [&] { ok = DropTrack(d->mimeData(), TopLevelRow(m_list, d->position().toPoint()), false); });
        if (ok)
            d->acceptProposedAction();
        else
            d->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto* d = static_cast<QDropEvent*>(event);
        bool ok = false;
        RunGuarded("ListViewDragDrop", [&] { ok = DropTrack(d->mimeData(), TopLevelRow(m_list, d->position().toPoint()), true); });
        if (ok)
            d->acceptProposedAction();
        else
            d->ignore();
        return true;
    }
    default: return false;
    }
}

bool TMBSyncForm::DropTrack(const QMimeData* data, int targetRow, bool perform)
{
    if (!data || !data->hasFormat(QString::fromLatin1(kTrackMime)) || !m_rows || m_busy)
        return false;
    const QList<QByteArray> parts = data->data(QString::fromLatin1(kTrackMime)).split(' ');
    if (parts.size() != 3 || parts[0].toULongLong() != quintptr(this))
        return false;
    // Only a real drop ends the open edit, not each move of the mouse. It comes before the album
    // and rows are read, because the commit can change them.
    if (perform)
        CommitCellEdits();
    TAlbumItem* album = FocusedAlbum();
    const int from = parts[2].toInt();
    const QList<TTrackItem*>& rows = m_rows->Rows();
    // The focused album or its rows may have changed since the drag began, so the album must be
    // the same one and both rows must still exist.
    if (!album || album->LibraryAlbumID != parts[1].toInt() || from < 0 || from >= rows.size() || targetRow < 0 || targetRow >= rows.size())
        return false;
    TTrackItem* target = rows[targetRow];
    // The dragged row may be a placeholder, as only its catalogue track counts. The target must be
    // a local track.
    const TTrackItem* online = AssignedOnlineTrack(*rows[from]);
    if (!online || TAlbumRows::IsPlaceholder(*target))
        return false;
    if (!perform)
        return true;
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("-->ListViewDragDrop"));
    // The drop does not assign the catalogue track itself. It copies title and number, and the
    // rematch then pairs the tracks by the new title.
    target->Title = online->Title;
    target->TrackNumber = online->TrackNumber;
    // A title equal to Note needs no rematch: dropping "Intro" on a track whose Note is "Intro"
    // while the number goes from 1 to 2 only sets Modified.
    if (target->Title != target->Note) {
        m_session->Modified = true;
        TMatchCache::Instance().Purge(album->LibraryAlbumID);
        RematchEdited(*album, true);
        // Set after the rematch, so that its result cannot undo the confirmation.
        album->Unconfirmed = false;
        album->Applied = true;
    } else if (target->TrackNumber != target->Data) {
        m_session->Modified = true;
    }
    RefreshAfterEdit();
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("<--ListViewDragDrop"));
    return true;
}

// ---- the research window ----

void TMBSyncForm::OpenResearch()
{
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("-->acMBsearchExecute"));
    // Where the focus is decides which names go along.
    QWidget* focus = focusWidget();
    // Worked out before the commit below, which closes the editor and can move the focus.
    const bool treeFocused = focus && (focus == m_tree || m_tree->isAncestorOf(focus));
    const bool listFocused = focus && (focus == m_list || m_list->isAncestorOf(focus));
    CommitCellEdits();
    QString album, track;
    if (treeFocused)
        if (const TAlbumItem* a = FocusedAlbum())
            album = a->Title;
    if (listFocused && m_rows)
        if (QTreeWidgetItem* item = m_list->currentItem())
            if (const TTrackItem* t = m_rows->Rows().value(m_list->indexOfTopLevelItem(item))) {
                const TTrackItem* online = AssignedOnlineTrack(*t);
                // A placeholder stands for a catalogue track, so that track's title is searched; a
                // local row gives its own, including an edit just committed.
                track = TAlbumRows::IsPlaceholder(*t) && online ? online->Title : t->Title;
            }
    if (!m_research) {
        TResearchSession::TClientFactory factory;
        // The research window's factory takes a flag that the one here does not know, so it is
        // dropped. Without a factory of its own the window passes an empty one.
        if (m_factory)
            factory = [make = m_factory](bool) { return make(); };
        m_research = CreateMmkForm<TMBResearchForm>(this, factory);
        // It lives as long as this window; closing it only hides it.
        m_research->FreeOnClose = false;
    }
    // Set on each call, since the research window is kept and the explorer and the settings may
    // have changed since it was last shown.
    m_research->SetExplorer(m_explorer);
    if (const TSettings* s = GlobalSettings(); s && s->ProxyMode == 2) {
        m_research->SetProxyServer(s->ProxyServer);
        m_research->SetProxyPort(s->ProxyPort);
    }
    const bool discogs = m_session->UseDiscogs();
    // Exactly one catalogue is searched, the one this window is working with, and never the local
    // library.
    m_research->SetSearchLocal(false);
    m_research->SetSearchDiscogs(discogs);
    m_research->SetSearchMusicBrainz(!discogs);
    m_research->sArtist->setText(m_cbArtist->currentText());
    m_research->sAlbum->setText(album);
    // Discogs searches have no title field.
    m_research->sTrack->setText(m_research->sTrack->isEnabled() ? track : QString());
    m_research->show();
    m_research->raise();
    m_research->activateWindow();
    // Comes last, when the catalogue and all three search fields are set.
    m_research->acSearch->trigger();
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("<--acMBsearchExecute"));
}
