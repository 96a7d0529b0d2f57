/*
 * Puts a table, toolbar, name label and filter edit around a TPlaylistEditor, which serves both as
 * the table's model and as the target of the commands. View and editor keep separate selections: a
 * change in the view is written to the editor by syncToModel, and after an editor command
 * SyncFromModel carries the result back, with m_syncing keeping one from setting off the other.
 * Key, drag and drop events of the list reach eventFilter before the table sees them, so drops and
 * clipboard keys are handled here and not by Qt's item view. Editor calls that can change the list
 * are followed by SyncFromModel or ShowName, so that selection and label match the new state.
 */
#include "player/ui/PlaylistPanel.h"

#include "core/Logging.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QRegularExpression>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The panels alive: a drop names its source editor by address, which
// counts only while a panel shows that editor.
QList<TPlaylistPanel*>& livePanels()
{
    // Built on first use, filled by the constructor and emptied by the destructor, so an address
    // found here belongs to a panel that still exists.
    static QList<TPlaylistPanel*> panels;
    return panels;
}

// Icons only: the panel is narrow, the texts show as tooltips.
QToolButton* button(QWidget* parent, const QString& name, const QString& text, const QString& hint, QStyle::StandardPixmap icon)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(hint);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    b->setAutoRaise(true);
    return b;
}
} // namespace

// The editor may already hold entries when it is handed over, and no model signal would announce
// them. The three calls at the end of the body therefore bring hidden rows, selection and name up
// to date once.
TPlaylistPanel::TPlaylistPanel(TPlaylistEditor* editor, QWidget* parent) : QWidget(parent), m_editor(editor)
{
    setObjectName(QStringLiteral("PanelPlaylist"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(2, 2, 2, 2);
    v->setSpacing(2);

    auto* bar = new QHBoxLayout;
    m_play = button(this, QStringLiteral("tbPlay3"), tr("Abspielen"), tr("Titel abspielen"), QStyle::SP_MediaPlay);
    auto* bNew = button(this, QStringLiteral("btPlaylistNew"), tr("Neu"), tr("Neue Playliste"), QStyle::SP_FileIcon);
    auto* bOpen = button(this, QStringLiteral("btPlaylistOpen"), tr("Öffnen"), tr("Playliste öffnen..."), QStyle::SP_DialogOpenButton);
    auto* bSave = button(this, QStringLiteral("btPlaylistSave"), tr("Speichern"), tr("Playliste speichern"), QStyle::SP_DialogSaveButton);
    auto* bSaveAs = button(this, QStringLiteral("btPlaylistSaveAs"), tr("Speichern unter"), tr("Speichern unter..."), QStyle::SP_DriveFDIcon);
    auto* bRemove = button(this, QStringLiteral("btPlaylistRemoveTitle"), tr("Entfernen"), tr("Aus Playliste entfernen (Entf)"),
                           QStyle::SP_TrashIcon);
    auto* bWindow = button(this, QStringLiteral("btNewPlaylistEditor"), tr("Fenster"), tr("Neues Playlisten-Fenster"),
                           QStyle::SP_TitleBarNormalButton);
    auto* bRepair = button(this, QStringLiteral("tbRepairPlaylist"), tr("Reparieren"), tr("Playliste reparieren..."),
                           QStyle::SP_BrowserReload);
    // The button appears through SetRepairHook. Setting OnRepair directly makes a click work but
    // does not show the button.
    bRepair->hide();
    for (QToolButton* b : {m_play, bNew, bOpen, bSave, bSaveAs, bRemove, bWindow, bRepair})
        bar->addWidget(b);
    bar->addStretch(1);
    v->addLayout(bar);

    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("sCurrentPlaylist"));
    v->addWidget(m_name);

    auto* filterRow = new QHBoxLayout;
    m_filter = new QLineEdit(this);
    m_filter->setObjectName(QStringLiteral("ePlaylistQuickSearch"));
    m_filter->setPlaceholderText(tr("Filtern"));
    auto* reset = button(this, QStringLiteral("btResetPlaylistQuickSearch"), QStringLiteral("×"), tr("Filter zurücksetzen"),
                         QStyle::SP_LineEditClearButton);
    filterRow->addWidget(m_filter, 1);
    filterRow->addWidget(reset);
    v->addLayout(filterRow);

    m_list = new QTableView(this);
    m_list->setObjectName(QStringLiteral("PlaylistTree"));
    m_list->setModel(m_editor);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Without edit triggers a double-click opens no cell editor and is left to OnDoubleClick.
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setDragDropMode(QAbstractItemView::DragDrop);
    m_list->setDefaultDropAction(Qt::MoveAction);
    m_list->verticalHeader()->hide();
    // Rows as high as the text needs, number and length as wide as theirs.
    m_list->verticalHeader()->setDefaultSectionSize(m_list->fontMetrics().height() + 6);
    m_list->horizontalHeader()->setStretchLastSection(false);
    m_list->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_list->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_list->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    m_list->setWordWrap(false);
    v->addWidget(m_list, 1);

    // Keys are delivered to the table itself, drag and drop events to its viewport, so both need
    // the filter. The filter edit needs it for Up, Down and Enter.
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
    m_filter->installEventFilter(this);
    livePanels() << this;

    connect(m_play, &QToolButton::clicked, this, [this] {
        if (OnPlay)
            OnPlay();
    });
    connect(bNew, &QToolButton::clicked, this, [this] {
        RunLogged([this] { m_editor->NewPlaylist(); });
        ShowName();
    });
    connect(bOpen, &QToolButton::clicked, this, [this] { open(); });
    connect(bSave, &QToolButton::clicked, this, [this] { save(false); });
    connect(bSaveAs, &QToolButton::clicked, this, [this] { save(true); });
    connect(bRemove, &QToolButton::clicked, this, [this] { RemoveSelected(); });
    connect(bWindow, &QToolButton::clicked, this, [this] {
        if (OnNewWindow)
            OnNewWindow();
    });
    connect(bRepair, &QToolButton::clicked, this, [this] {
        if (OnRepair)
            OnRepair();
    });
    connect(reset, &QToolButton::clicked, this, [this] { ResetFilter(); });
    // textChanged also fires for text set by code, so SetFilterText and keys typed in the list
    // filter through this one connection.
    connect(m_filter, &QLineEdit::textChanged, this, [this](const QString& t) { m_editor->QuickFilter(t); });
    connect(m_editor, &TPlaylistEditor::visibilityChanged, this, [this] { applyHidden(); });
    // On a reset the selection model clears itself without a signal, so syncToModel does not run
    // and the editor keeps its selection. The view has to take it back from there.
    connect(m_editor, &QAbstractItemModel::modelReset, this, [this] {
        applyHidden();
        SyncFromModel();
        ShowName();
    });
    // Inserted rows may already be hidden by the running filter, and they shift the row numbers of
    // the entries after them.
    connect(m_editor, &QAbstractItemModel::rowsInserted, this, [this] {
        applyHidden();
        SyncFromModel();
    });
    connect(m_editor, &QAbstractItemModel::rowsMoved, this, [this] { SyncFromModel(); });
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { syncToModel(); });
    // Ctrl with an arrow key moves the current row without changing the selection, so the focus
    // needs a connection of its own.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { syncToModel(); });
    connect(m_list, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        if (PPENode n = m_editor->NodeAt(i.row()); n && OnDoubleClick)
            OnDoubleClick(n);
    });
    applyHidden();
    SyncFromModel();
    ShowName();
}

// The list and the filter edit are children and are deleted later, by the QWidget destructor. From
// here on their events must no longer come to this panel, and a drop must no longer find its
// editor.
TPlaylistPanel::~TPlaylistPanel()
{
    livePanels().removeAll(this);
    m_list->viewport()->removeEventFilter(this);
    m_list->removeEventFilter(this);
    m_filter->removeEventFilter(this);
}

// The test reads OnRepair because hook has been moved from by then. An empty hook hides the button
// again.
void TPlaylistPanel::SetRepairHook(std::function<void()> hook)
{
    OnRepair = std::move(hook);
    if (auto* b = findChild<QToolButton*>(QStringLiteral("tbRepairPlaylist")))
        b->setVisible(OnRepair != nullptr);
}

// Changes the look alone: nothing is started or paused and OnPlay is not called.
void TPlaylistPanel::SetPlaying(bool playing)
{
    m_play->setText(playing ? tr("Pause") : tr("Abspielen"));
    m_play->setIcon(style()->standardIcon(playing ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
}

// An empty file name stands for a playlist not saved yet. The label shows the bare name, so
// "/music/mix.m3u" reads "mix.m3u", and the tooltip gives the whole path.
void TPlaylistPanel::ShowName()
{
    const QString f = m_editor->PlaylistFileName;
    m_name->setText(f.isEmpty() ? tr("Unbenannte Playliste") : QFileInfo(f).fileName());
    m_name->setToolTip(f);
}

// Relies on NodeAt returning an entry for each row below Count(), as the result is used without a
// null check.
void TPlaylistPanel::applyHidden()
{
    // Only rows whose state changes are touched: each change relayouts the
    // header, and a filter keystroke changes few of many thousand rows.
    for (int r = 0; r < m_editor->Count(); ++r) {
        const bool hidden = m_editor->NodeAt(r)->Hidden;
        if (m_list->isRowHidden(r) != hidden)
            m_list->setRowHidden(r, hidden);
    }
}

// View to editor. SyncFromModel's select() and setCurrentIndex() emit the very signals that lead
// here. Without the guard, the first of them would overwrite the editor's focus before
// SyncFromModel has read it.
void TPlaylistPanel::syncToModel()
{
    if (m_syncing)
        return;
    m_syncing = true;
    m_editor->ClearSelection();
    for (const QModelIndex& i : m_list->selectionModel()->selectedRows())
        if (PPENode n = m_editor->NodeAt(i.row()))
            m_editor->SetSelected(n, true);
    const QModelIndex cur = m_list->selectionModel()->currentIndex();
    // With no current row in the view the editor's focus is cleared too, so no old entry stays the
    // target of a paste.
    m_editor->SetFocusedNode(cur.isValid() ? m_editor->NodeAt(cur.row()) : nullptr);
    m_syncing = false;
}

// Editor to view, the counterpart of syncToModel. It is called after commands that change the
// editor's selection or focus on their own.
void TPlaylistPanel::SyncFromModel()
{
    if (m_syncing)
        return;
    m_syncing = true;
    QItemSelectionModel* sm = m_list->selectionModel();
    // The ranges are collected first and applied in one select(), which gives one change signal
    // instead of one per entry. Each range spans all columns because selectedRows() reports a row
    // only when the whole of it is selected.
    QItemSelection sel;
    for (PPENode n : m_editor->SelectedNodes())
        sel.select(m_editor->index(n->Row, 0), m_editor->index(n->Row, m_editor->columnCount() - 1));
    sm->select(sel, QItemSelectionModel::ClearAndSelect);
    // NoUpdate moves the current index and leaves the selection just made alone. Without a focused
    // entry the view's current index stays where it was.
    if (PPENode f = m_editor->FocusedNode())
        sm->setCurrentIndex(m_editor->index(f->Row, 0), QItemSelectionModel::NoUpdate);
    m_syncing = false;
}

void TPlaylistPanel::SetFilterText(const QString& text) { m_filter->setText(text); }

// clear() emits nothing when the edit is already empty, so QuickFilter is called directly as well.
// Scrolling comes last, when the hidden rows are back and the focused row has its final place.
void TPlaylistPanel::ResetFilter()
{
    m_filter->clear();
    m_editor->QuickFilter(QString());
    if (PPENode f = m_editor->FocusedNode())
        m_list->scrollTo(m_editor->index(f->Row, 0), QAbstractItemView::PositionAtCenter);
}

// Walks from the focused row to the next visible one. With 5 rows, of which 1 and 3 are visible,
// and the focus on 3, a step down passes 4, wraps to 0 and stops at 1. A step up from 1 passes 0,
// runs off the top and leaves the focus unchanged.
void TPlaylistPanel::StepFocus(int direction)
{
    const int count = m_editor->Count();
    if (count == 0)
        return;
    PPENode f = m_editor->FocusedNode();
    // Without a focus the walk starts just outside the list, so that the first step lands on row 0
    // going down or on the last row going up.
    int row = f ? f->Row : (direction > 0 ? -1 : count);
    // Bounded by the row count, so a filter that hides everything ends the walk instead of
    // wrapping forever.
    for (int tries = 0; tries < count; ++tries) {
        row += direction;
        if (row >= count)
            row = 0; // Down on the last visible entry wraps
        if (row < 0)
            return;
        PPENode n = m_editor->NodeAt(row);
        if (n && !n->Hidden) {
            m_editor->FocusNode(n);
            SyncFromModel();
            m_list->scrollTo(m_editor->index(row, 0));
            return;
        }
    }
}

// Offers the same files as URLs and as text with one path a line. Null entries and entries without
// a file name are left out. The caller owns the result until it hands it on, as CopyEntries does
// to the clipboard.
QMimeData* TPlaylistPanel::EntriesMime(const QList<PPENode>& nodes)
{
    auto* mime = new QMimeData;
    QList<QUrl> urls;
    QStringList names;
    for (PPENode n : nodes)
        if (n && !n->Data.FileName.isEmpty()) {
            urls << QUrl::fromLocalFile(n->Data.FileName);
            names << n->Data.FileName;
        }
    mime->setUrls(urls);
    mime->setText(names.join(QLatin1Char('\n')));
    return mime;
}

// URLs take precedence: when there are some, the text is not looked at, even if none of them is
// local. Paths from URLs are returned unchecked, while those from text must name an existing file.
QStringList TPlaylistPanel::FilesOfMime(const QMimeData* mime)
{
    QStringList files;
    if (!mime)
        return files;
    if (mime->hasUrls()) {
        for (const QUrl& u : mime->urls())
            if (u.isLocalFile())
                files << u.toLocalFile();
        return files;
    }
    // Text: one file a line; of tab-separated lines the field that names a file.
    const QStringList lines = mime->text().split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
    for (const QString& line : lines)
        for (const QString& field : line.split(QLatin1Char('\t')))
            if (QFileInfo(field).isFile()) {
                // The first field that is a file wins: "Artist", "Title" and "/m/a.mp3" separated
                // by tabs give "/m/a.mp3", and the rest of the line is skipped.
                files << field;
                break;
            }
    return files;
}

// An empty selection returns early, so the clipboard keeps what it held.
void TPlaylistPanel::CopyEntries()
{
    const QList<PPENode> nodes = m_editor->SelectedNodes();
    if (nodes.isEmpty())
        return;
    QApplication::clipboard()->setMimeData(EntriesMime(nodes));
}

// Copies before removing, because the clipboard data is built from the entries that RemoveSelected
// takes out of the list.
void TPlaylistPanel::CutEntries()
{
    if (m_editor->SelectedNodes().isEmpty())
        return;
    CopyEntries();
    RemoveSelected();
}

// Returns how many files were handed to DropFiles. SaveUndo runs once it is known that there are
// files, and before the list changes.
int TPlaylistPanel::PasteEntries()
{
    const QStringList files = FilesOfMime(QApplication::clipboard()->mimeData());
    if (files.isEmpty())
        return 0;
    PPENode target = m_editor->FocusedNode();
    m_editor->SaveUndo();
    m_editor->DropFiles(files, target, target ? TDropMode::Below : TDropMode::Nowhere);
    SyncFromModel();
    return int(files.size());
}

// The middle of the row divides above from below. For a row at y 48 that is 24 pixels high, the
// centre is 59: a drop at 58 goes above the entry, one at 59 below it. Past the last row target is
// null and the mode is Nowhere.
TDropMode TPlaylistPanel::DropTarget(const QPoint& pos, PPENode& target) const
{
    target = nullptr;
    const QModelIndex i = m_list->indexAt(pos);
    if (!i.isValid())
        return TDropMode::Nowhere;
    target = m_editor->NodeAt(i.row());
    if (!target)
        return TDropMode::Nowhere;
    const QRect r = m_list->visualRect(i);
    return pos.y() < r.center().y() ? TDropMode::Above : TDropMode::Below;
}

// Looks at the formats alone, as it is asked on each drag move. DropMime may still refuse the
// drop, for example when the text names no file.
bool TPlaylistPanel::CanDrop(const QMimeData* mime) const
{
    if (!mime)
        return false;
    return mime->hasFormat(QString::fromLatin1(kPlaylistNodesMime)) || mime->hasUrls() || mime->hasText();
}

// Tries three readings in turn: entries dragged from a playlist, then the library hook, then
// files. The first that fits takes the drop.
bool TPlaylistPanel::DropMime(const QMimeData* mime, PPENode target, TDropMode mode)
{
    if (!mime)
        return false;
    bool taken = false;
    RunLogged([&] {
        const QByteArray nodes = mime->data(QString::fromLatin1(kPlaylistNodesMime));
        if (!nodes.isEmpty()) {
            // The data is the source editor's address followed by entry keys, separated by blanks:
            // "5000 7 9" means entries 7 and 9 of the editor at 5000. The address is compared as
            // text with the live panels and is not turned back into a pointer.
            const QList<QByteArray> parts = nodes.split(' ');
            TPlaylistEditor* source = nullptr;
            for (TPlaylistPanel* p : livePanels())
                if (QByteArray::number(quintptr(p->m_editor)) == parts.value(0))
                    source = p->m_editor;
            // If no live panel shows the source editor, the drop is not lost: it goes on to the
            // hook and the files below.
            if (source) {
                QList<PPENode> dragged;
                for (int i = 1; i < parts.size(); ++i)
                    if (PPENode n = source->NodeByKey(parts.at(i).toULongLong()))
                        dragged << n;
                // Dropped onto one of the dragged entries: nothing moves.
                if (dragged.isEmpty() || (source == m_editor && target && dragged.contains(target)))
                    return;
                if (source == m_editor) {
                    // MoveSelected works on the editor's selection, so the dragged entries have to
                    // become that selection first. The focus is noted before and goes back to its
                    // entry if that was among the dragged ones, otherwise to the first of them.
                    PPENode focused = m_editor->FocusedNode();
                    m_editor->ClearSelection();
                    for (PPENode n : dragged)
                        m_editor->SetSelected(n, true);
                    m_editor->MoveSelected(target, mode);
                    m_editor->SetFocusedNode(dragged.contains(focused) ? focused : dragged.first());
                } else {
                    // Entries of another playlist are passed on as copies of their data, and the
                    // source list is not changed.
                    QList<RPENodeData> entries;
                    for (PPENode n : dragged)
                        entries << n->Data;
                    m_editor->DropFromPlaylist(entries, target, mode);
                }
                taken = true;
                return;
            }
        }
        if (OnDropLibrary && OnDropLibrary(mime, target, mode)) {
            taken = true;
            return;
        }
        const QStringList files = FilesOfMime(mime);
        if (!files.isEmpty()) {
            m_editor->DropFiles(files, target, mode);
            taken = true;
        }
    });
    // Runs whether or not something was taken, so that view and editor agree in either case.
    SyncFromModel();
    if (PPENode f = m_editor->FocusedNode())
        m_list->scrollTo(m_editor->index(f->Row, 0));
    return taken;
}

void TPlaylistPanel::RemoveSelected()
{
    RunLogged([this] { m_editor->RemoveSelected(); });
    SyncFromModel();
}

// The old filter is dropped so that the newly opened list shows in full. When nothing was opened,
// filter, name and host stay untouched.
void TPlaylistPanel::open()
{
    QString name;
    bool opened = false;
    RunLogged([&] { opened = m_editor->OpenPlaylistDialog(name); });
    if (!opened)
        return;
    ResetFilter();
    ShowName();
    if (OnOpened)
        OnOpened(m_editor->PlaylistFileName);
}

// A playlist without a file name goes to the Save As path even for a plain save. OnOpened is
// called after a save too, since the file name may be new.
void TPlaylistPanel::save(bool as)
{
    bool saved = false;
    RunLogged([&] {
        if (!as && !m_editor->PlaylistFileName.isEmpty())
            saved = m_editor->SavePlaylist(true);
        else
            saved = m_editor->SavePlaylistAs();
    });
    if (!saved)
        return;
    ShowName();
    if (OnOpened)
        OnOpened(m_editor->PlaylistFileName);
}

// Returning true keeps an event from the watched widget. For drags and drops this stops the table
// from running its own drop handling on the model as well.
bool TPlaylistPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list->viewport()) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // A drag-enter event is a kind of drag-move event, so one cast serves both cases.
            auto* e = static_cast<QDragMoveEvent*>(event);
            if (CanDrop(e->mimeData())) {
                e->setDropAction(Qt::CopyAction);
                e->accept();
            } else {
                e->ignore();
            }
            return true;
        }
        case QEvent::Drop: {
            auto* e = static_cast<QDropEvent*>(event);
            PPENode target = nullptr;
            const TDropMode mode = DropTarget(e->position().toPoint(), target);
            // The source list never removes anything itself: moves happen here.
            e->setDropAction(Qt::CopyAction);
            if (DropMime(e->mimeData(), target, mode))
                e->accept();
            else
                e->ignore();
            return true;
        }
        default: return QWidget::eventFilter(watched, event);
        }
    }
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // The keypad flag is removed so that keypad keys compare like their plain counterparts, for
    // instance Delete without a modifier.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if (watched == m_list) {
        const bool ctrl = mods == Qt::ControlModifier;
        // matches() covers the platform's own bindings, and the second test adds plain Ctrl+C
        // where the platform uses another one.
        if (key->matches(QKeySequence::Copy) || (ctrl && key->key() == Qt::Key_C)) {
            CopyEntries();
            return true;
        }
        if (key->matches(QKeySequence::Cut) || (ctrl && key->key() == Qt::Key_X)) {
            CutEntries();
            return true;
        }
        if (key->matches(QKeySequence::Paste) || (ctrl && key->key() == Qt::Key_V)) {
            PasteEntries();
            return true;
        }
        if (key->key() == Qt::Key_Delete && mods == Qt::NoModifier) {
            RemoveSelected();
            return true;
        }
        const QString text = key->text();
        // Shift is allowed for capitals, while Ctrl and Alt combinations are not text. A space is
        // left to the table.
        if ((mods & ~Qt::ShiftModifier) == Qt::NoModifier && !text.isEmpty() && text.at(0).isPrint() && !text.at(0).isSpace()) {
            // Typing filters: the key arrives in the filter edit.
            m_filter->setFocus();
            m_filter->insert(text);
            return true;
        }
        // Keys not used here, such as the arrows, go on to the table.
        return false;
    }
    if (watched == m_filter) {
        switch (key->key()) {
        case Qt::Key_Down: StepFocus(1); return true;
        case Qt::Key_Up: StepFocus(-1); return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            ResetFilter();
            m_list->setFocus();
            return true;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
