/*
 * Lets the user tick and reorder the columns of an explorer list in a dialog and carries the
 * result over to that list's header. The browser class copies the header into a check list in
 * which row order stands for column order and the tick for visibility; its edits stay there,
 * marked by Modified, until ApplyToList writes them back. The form adds a filter that hides rows
 * without removing them, the move and check buttons, and the closing logic. SetExplorer has to
 * come first, since it creates the browser the other steps work on. OK, or Yes to the question on
 * closing, leads to ApplyChanges, which updates the header before it stores the layout.
 */
#include "settingsui/ui/ExplorerColumnSelectForm.h"

#include "core/ColumnIds.h"
#include "core/Logging.h"
#include "core/QuestionService.h"
#include "core/Translator.h"
#include "core/ui/FormScaling.h"
#include "core/ui/IconSets.h"
#include "explorer/VirtualTree.h"
#include "explorer/ui/ExplorerView.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// One column: the list column's caption with its check box.
enum class TChoiceColumn : int { Caption };

const char* const kSender = "TExplorerColumnSelectForm";
// Holds the header's logical column index. It stays with the entry when rows move, while the row's
// position gives the wanted visual index.
constexpr int kColumnRole = Qt::UserRole;

const TTranslator Tr("TExplorerColumnSelectForm");
} // namespace

// ---- the check list ----------------------------------------------------------------

TExplorerColumnBrowser::TExplorerColumnBrowser(QWidget* panel, TExplorerView* list) : QObject(panel), m_list(list)
{
    m_tree = new QTreeWidget(panel);
    m_tree->setObjectName(QStringLiteral("ColumnTree"));
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(false);
    m_tree->setColumnCount(1);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setDragEnabled(true);
    m_tree->setAcceptDrops(true);
    m_tree->setDragDropMode(QAbstractItemView::DragDrop);
    m_tree->setDefaultDropAction(Qt::CopyAction);
    m_tree->setAutoScroll(true);
    // Drag and drop events of a scroll area arrive at its viewport, so a filter on the tree itself
    // would not see them.
    m_tree->viewport()->installEventFilter(this);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tree);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { UpdateMoveButtons(); });
    // Fires when an entry's data changes, a tick by the user included. While m_loading is set, the
    // changes come from filling or moving and must not count as edits.
    connect(m_tree, &QTreeWidget::itemChanged, this, [this] {
        if (!m_loading)
            Modified = true;
    });
}

// Answers the logical column of an entry, or -1 for a null entry, which ApplyToList skips.
int TExplorerColumnBrowser::ColumnOf(const QTreeWidgetItem* entry) { return entry ? entry->data(ColId(TChoiceColumn::Caption), kColumnRole).toInt() : -1; }

// Rebuilds the check list from the header's present order and visibility. Modified is put back to
// its former value at the end, so a reload neither counts as an edit nor hides an earlier one.
// Without a list the tree stays empty.
void TExplorerColumnBrowser::LoadColumns()
{
    const bool modified = Modified;
    m_loading = true;
    m_tree->setUpdatesEnabled(false);
    m_tree->clear();
    if (m_list) {
        const QHeaderView* h = m_list->header();
        for (int p = 0; p < h->count(); ++p) {
            // p runs over visual positions, so the rows appear in the order the user sees. If
            // logical column 4 was dragged to the front, p = 0 yields 4.
            const int column = h->logicalIndex(p);
            auto* entry = new QTreeWidgetItem(m_tree);
            entry->setText(ColId(TChoiceColumn::Caption), m_list->Model()->ColumnCaption(column));
            entry->setData(ColId(TChoiceColumn::Caption), kColumnRole, column);
            entry->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled);
            entry->setCheckState(ColId(TChoiceColumn::Caption), h->isSectionHidden(column) ? Qt::Unchecked : Qt::Checked);
        }
    }
    if (QTreeWidgetItem* first = m_tree->topLevelItem(0)) {
        m_tree->setCurrentItem(first);
        first->setSelected(true);
    }
    UpdateMoveButtons();
    m_tree->setUpdatesEnabled(true);
    m_loading = false;
    Modified = modified;
}

// Reports through the two optional callbacks whether the current entry can go down or up. With
// three rows and the first one current, down is true and up is false; without a current entry i is
// -1 and both are false.
void TExplorerColumnBrowser::UpdateMoveButtons()
{
    QTreeWidgetItem* focused = m_tree->currentItem();
    const int i = focused ? m_tree->indexOfTopLevelItem(focused) : -1;
    if (OnDownChanged)
        OnDownChanged(i >= 0 && i < m_tree->topLevelItemCount() - 1);
    if (OnUpChanged)
        OnUpChanged(i > 0);
}

// Takes the entry out and puts it back at index to, which is counted without the entry. The
// callers have to allow for that shift when the entry moves down.
void TExplorerColumnBrowser::moveEntry(QTreeWidgetItem* entry, int to)
{
    m_loading = true;
    const int from = m_tree->indexOfTopLevelItem(entry);
    m_tree->takeTopLevelItem(from);
    m_tree->insertTopLevelItem(to, entry);
    m_loading = false;
    // A new order has to be recorded here, because itemChanged reports an item's data and not its
    // place.
    Modified = true;
    // Taking the current entry out makes the tree choose another one, so it must be made current
    // again for repeated moves to act on the same column.
    m_tree->setCurrentItem(entry);
    entry->setSelected(true);
    m_tree->scrollToItem(entry);
    UpdateMoveButtons();
}

// Moves the current entry in front of the nearest shown row above, stepping over rows hidden by
// the filter. With A, hidden B and current C, the result is C, A, B. If no shown row lies above,
// nothing changes.
void TExplorerColumnBrowser::MoveUp()
{
    QTreeWidgetItem* focused = m_tree->currentItem();
    if (!focused)
        return;
    for (int i = m_tree->indexOfTopLevelItem(focused) - 1; i >= 0; --i)
        if (!m_tree->topLevelItem(i)->isHidden()) {
            moveEntry(focused, i);
            return;
        }
}

void TExplorerColumnBrowser::MoveDown()
{
    QTreeWidgetItem* focused = m_tree->currentItem();
    if (!focused)
        return;
    const int from = m_tree->indexOfTopLevelItem(focused);
    for (int i = from + 1; i < m_tree->topLevelItemCount(); ++i)
        if (!m_tree->topLevelItem(i)->isHidden()) {
            // Behind entry i, which moves up by one once the focused entry is out.
            moveEntry(focused, i);
            return;
        }
}

// Places the current entry before or behind target. A drop on empty space (null target) or on the
// entry itself moves nothing.
void TExplorerColumnBrowser::MoveFocusedTo(QTreeWidgetItem* target, bool below)
{
    QTreeWidgetItem* focused = m_tree->currentItem();
    if (!target || !focused || target == focused) {
        UpdateMoveButtons();
        return;
    }
    const int from = m_tree->indexOfTopLevelItem(focused);
    int to = m_tree->indexOfTopLevelItem(target) + (below ? 1 : 0);
    // Removing the entry shifts the rows after it up by one. Moving row 1 below row 3 gives to =
    // 4, then 3: the target sits at 2 after the removal and the entry lands right behind it.
    // Moving up needs no correction.
    if (from < to)
        --to;
    moveEntry(focused, to);
}

// Covers rows hidden by the filter as well.
void TExplorerColumnBrowser::CheckAll(bool checked)
{
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        m_tree->topLevelItem(i)->setCheckState(ColId(TChoiceColumn::Caption), checked ? Qt::Checked : Qt::Unchecked);
}

void TExplorerColumnBrowser::ApplyToList()
{
    if (!m_list)
        return;
    QHeaderView* h = m_list->header();
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* entry = m_tree->topLevelItem(i);
        const int column = ColumnOf(entry);
        if (column < 0 || column >= h->count())
            continue;
        // Rows are handled from the top, so the places before i are already settled and a later
        // move does not disturb them. For a header A, B, C and rows C, A, B, the first step moves
        // C from 2 to 0, giving C, A, B; the other two are then in place.
        h->moveSection(h->visualIndex(column), i);
        h->setSectionHidden(column, entry->checkState(ColId(TChoiceColumn::Caption)) != Qt::Checked);
    }
}

// Handles drags over the check list in place of the tree's own drop code, which would insert a
// copy of the row. Returning true keeps these events from the tree. The drag's data is not read:
// the current entry is the one that moves.
bool TExplorerColumnBrowser::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type t = event->type();
    if (watched == m_tree->viewport() && (t == QEvent::DragEnter || t == QEvent::DragMove || t == QEvent::Drop)) {
        auto* drop = static_cast<QDropEvent*>(event);
        // Drags from other widgets are refused, since their data does not stand for a column of
        // this list.
        if (drop->source() != m_tree) {
            drop->ignore();
            return true;
        }
        // With a move action the view would remove the dragged row itself once the drag ends; with
        // a copy action the row stays and MoveFocusedTo alone changes the order.
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        if (t == QEvent::Drop) {
            const QPoint pos = drop->position().toPoint();
            QTreeWidgetItem* target = m_tree->itemAt(pos);
            // The lower half of a row means behind it, the upper half in front of it.
            const bool below = target && pos.y() > m_tree->visualItemRect(target).center().y();
            MoveFocusedTo(target, below);
        }
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// ---- the dialog ------------------------------------------------------------------

TExplorerColumnSelectForm::TExplorerColumnSelectForm(QWidget* parent) : TDialogBaseForm(parent, QStringLiteral("ExplorerColumnSelectForm"))
{
    lblDialog->setText(Tr("Spalten auswählen"));
    lblDialogDescription->setText(
        Tr("Hier können Sie alle Spalten auswählen und deren Reihenfolge vorgeben, wie sie in der Listenansicht angezeigt werden sollen."));
    SetDialogImage(131);
    ResizeDesignedDialog(this, 444, 420);
    setMinimumSize(405, 350);

    auto* filterLabel = new QLabel(Tr("&Filter:"), this);
    filterLabel->setGeometry(8, 78, 50, 21);
    sQuickFilter = new QLineEdit(this);
    sQuickFilter->setObjectName(QStringLiteral("sQuickFilter"));
    sQuickFilter->setPlaceholderText(Tr("Zum Filtern tippen"));
    sQuickFilter->setGeometry(60, 78, 242, 21);
    SetAnchors(sQuickFilter, akLeft | akTop | akRight);
    sQuickFilter->installEventFilter(this);
    filterLabel->setBuddy(sQuickFilter);
    btCancelFilter = new QPushButton(this);
    btCancelFilter->setObjectName(QStringLiteral("btCancelFilter"));
    btCancelFilter->setIcon(QIcon(LoadProgramIconPixmap(125, 16)));
    btCancelFilter->setToolTip(Tr("Filter löschen"));
    btCancelFilter->setGeometry(306, 77, 23, 23);
    SetAnchors(btCancelFilter, akTop | akRight);
    PanelTreeview = new QWidget(this);
    PanelTreeview->setObjectName(QStringLiteral("PanelTreeview"));
    PanelTreeview->setGeometry(8, 106, 321, 266);
    SetAnchors(PanelTreeview, akAll);
    auto button = [this](const char* name, const QString& caption, int y) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(337, y, 99, 25);
        SetAnchors(b, akTop | akRight);
        return b;
    };
    btMoveUp = button("btMoveUp", Tr("Nach ob&en"), 106);
    btMoveDown = button("btMoveDown", Tr("Nach unte&n"), 136);
    Button3 = button("Button3", Tr("Alle"), 176);
    Button4 = button("Button4", Tr("Keine"), 206);

    connect(sQuickFilter, &QLineEdit::textChanged, this, [this] { ApplyFilter(); });
    connect(btCancelFilter, &QPushButton::clicked, this, [this] { ResetFilter(); });
    connect(btMoveUp, &QPushButton::clicked, this, [this] {
        if (m_browser)
            m_browser->MoveUp();
    });
    connect(btMoveDown, &QPushButton::clicked, this, [this] {
        if (m_browser)
            m_browser->MoveDown();
    });
    connect(Button3, &QPushButton::clicked, this, [this] {
        if (m_browser)
            m_browser->CheckAll(true);
    });
    connect(Button4, &QPushButton::clicked, this, [this] {
        if (m_browser)
            m_browser->CheckAll(false);
    });
    // Drops the connections from this button to the dialog that exist so far, so that a click
    // applies the changes before it accepts.
    disconnect(btnOK, nullptr, this, nullptr);
    connect(btnOK, &QPushButton::clicked, this, [this] {
        ApplyChanges();
        accept();
    });
    disconnect(btnCancel, nullptr, this, nullptr);
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    // Both stay disabled until SetExplorer loads the columns and the browser reports what is
    // possible.
    btMoveUp->setEnabled(false);
    btMoveDown->setEnabled(false);
}

TExplorerColumnSelectForm::~TExplorerColumnSelectForm() = default;

void TExplorerColumnSelectForm::SetExplorer(TExplorerView* list, TExplorerView* tree)
{
    m_tree = tree;
    delete m_browser;
    m_browser = new TExplorerColumnBrowser(PanelTreeview, list);
    // The callbacks must be set before LoadColumns, whose closing UpdateMoveButtons gives the
    // buttons their first state.
    m_browser->OnUpChanged = [this](bool can) { btMoveUp->setEnabled(can); };
    m_browser->OnDownChanged = [this](bool can) { btMoveDown->setEnabled(can); };
    m_browser->LoadColumns();
}

// Applies the check list to the header, then stores the layout. If storing throws, the error is
// logged and shown, but the list keeps its new columns and Modified is cleared all the same, so
// the dialog can close. Without a tree, 250 is passed as its width.
void TExplorerColumnSelectForm::ApplyChanges()
{
    if (!m_browser || !m_browser->List())
        return;
    m_browser->ApplyToList();
    try {
        SaveExplorerSettings(m_browser->List(), m_tree, m_tree ? m_tree->width() : 250);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Storing the explorer layout"), &e);
        ShowError(Tr("Die Spalten wurden übernommen, konnten aber nicht gespeichert werden:\n%1").arg(QString::fromUtf8(e.what())));
    }
    m_browser->List()->viewport()->update();
    m_browser->Modified = false;
}

// Shows the rows whose caption contains the filter text anywhere, ignoring case: "na" finds
// "Name". Hidden rows keep their place and tick, so ApplyToList still covers them.
void TExplorerColumnSelectForm::ApplyFilter()
{
    if (!m_browser)
        return;
    QTreeWidget* t = m_browser->Tree();
    const QString filter = sQuickFilter->text().toUpper();
    QTreeWidgetItem* firstShown = nullptr;
    for (int i = 0; i < t->topLevelItemCount(); ++i) {
        QTreeWidgetItem* entry = t->topLevelItem(i);
        const bool shown = filter.isEmpty() || entry->text(ColId(TChoiceColumn::Caption)).toUpper().contains(filter);
        entry->setHidden(!shown);
        if (shown && !firstShown)
            firstShown = entry;
    }
    QTreeWidgetItem* focused = t->currentItem();
    // Moves the focus to the first match only if the current row got hidden. With no match at all,
    // the current entry stays as it is.
    if ((!focused || focused->isHidden()) && firstShown) {
        t->setCurrentItem(firstShown);
        firstShown->setSelected(true);
        t->scrollToItem(firstShown, QAbstractItemView::PositionAtCenter);
    }
    m_browser->UpdateMoveButtons();
}

void TExplorerColumnSelectForm::ResetFilter()
{
    sQuickFilter->clear();
    sQuickFilter->setFocus();
    ApplyFilter();
}

// Moves the current row by step (-1 or 1) to the next shown one and stays put at the end. Without
// a current row i starts at -1, so a step down begins at row 0 and a step up ends at once. Needs
// m_browser, which the caller checks.
void TExplorerColumnSelectForm::focusShown(int step)
{
    QTreeWidget* t = m_browser->Tree();
    int i = t->currentItem() ? t->indexOfTopLevelItem(t->currentItem()) : -1;
    for (i += step; i >= 0 && i < t->topLevelItemCount(); i += step)
        if (!t->topLevelItem(i)->isHidden()) {
            t->setCurrentItem(t->topLevelItem(i));
            t->topLevelItem(i)->setSelected(true);
            t->scrollToItem(t->topLevelItem(i));
            return;
        }
}

bool TExplorerColumnSelectForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == sQuickFilter && event->type() == QEvent::KeyPress && m_browser) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ResetFilter();
            // Has to follow ResetFilter, which gives the focus to the filter field.
            m_browser->Tree()->setFocus();
            if (QTreeWidgetItem* f = m_browser->Tree()->currentItem())
                m_browser->Tree()->scrollToItem(f);
            return true;
        }
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            // The arrow keys walk through the matches while the typing focus stays in the filter.
            focusShown(key == Qt::Key_Up ? -1 : 1);
            return true;
        }
    }
    if ((watched == sQuickFilter) && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        // While the filter has the focus Enter belongs to it, not to OK.
        btnOK->setDefault(event->type() == QEvent::FocusOut);
    return TDialogBaseForm::eventFilter(watched, event);
}

// Asks about unsaved edits and answers whether the dialog may close. Cancel keeps it open with the
// edits intact, Yes applies them and marks the result as accepted, and No drops the Modified mark
// so the question does not come again.
bool TExplorerColumnSelectForm::FormCloseQuery()
{
    if (m_browser && m_browser->Modified) {
        const int answer =
            MessageBoxQuestion(Tr("Möchten Sie die Änderungen speichern?"), TQuestionKind::Confirmation, {qbYes, qbNo, qbCancel});
        if (answer == qbCancel)
            return false;
        if (answer == qbYes) {
            ApplyChanges();
            setResult(QDialog::Accepted);
        } else {
            m_browser->Modified = false;
        }
    }
    // Tells a following reject that the question has been settled, so it neither asks again nor
    // stops at the filter.
    m_closing = true;
    return true;
}

void TExplorerColumnSelectForm::reject()
{
    const bool closing = m_closing;
    m_closing = false;
    // With text in the filter, the first Escape or Cancel just clears it and the dialog stays
    // open; the next one goes on to close.
    if (!closing && !sQuickFilter->text().isEmpty()) {
        ResetFilter();
        return;
    }
    if (!closing) {
        if (!FormCloseQuery())
            return;
        // FormCloseQuery has just set this flag, but this call finishes the closing itself. Left
        // set, it would make a later reject skip the question.
        m_closing = false;
        // The user answered Yes, so the caller must see an accepted dialog although it was closed
        // through reject.
        if (result() == QDialog::Accepted) {
            TDialogBaseForm::done(QDialog::Accepted);
            return;
        }
    }
    TDialogBaseForm::reject();
}
