/*
 * Hides the rows of a list or tree that do not match the mask typed above it. Each change of the
 * text restarts ChangeTimer, and its tick calls ApplyFilter, which walks the rows with filterRow,
 * stores AnyMatch and then calls OnFilterApplied. Up and Down pressed in the edit are caught by
 * eventFilter and move the current row instead. Deriving forms fill the list, and their items must
 * be TFilterRow objects, because Row and FocusedRow cast without a check.
 */
#include "player/ui/FilterEditForm.h"

#include "core/Logging.h"
#include "core/MaskW.h"
#include "core/Translator.h"
#include "core/UnicodeCompare.h"
#include "core/WindowTimer.h"
#include "core/ui/IconSets.h"

#include <QPushButton>
#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const TTranslator Tr("TFilterEditForm");

bool MatchesFilter(const QString& matchText, const QString& filter)
{
    try {
        return MatchesMaskW(matchText, filter, true);
    } catch (const std::exception&) {
        // A mask the user is still typing ("[a") matches nothing yet.
        return false;
    }
}

} // namespace

bool TFilterRow::operator<(const QTreeWidgetItem& other) const
{
    // Follows the column the tree is sorted by; a row that is in no tree compares by column 0.
    const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
    return CompareTextWide(text(column), other.text(column)) < 0;
}

TFilterEditForm::TFilterEditForm(QWidget* parent, const QString& name) : TDialogBaseForm(parent, name)
{
    ResizeDesignedDialog(this, 640, 460);
    const int top = DialogHeaderHeight + 8;
    sFilter = new QLineEdit(this);
    sFilter->setObjectName(QStringLiteral("sFilter"));
    // The edit ends at 8 + 598 = 606 and the button starts at 610, which leaves a gap of 4.
    sFilter->setGeometry(8, top, 640 - 16 - 26, 22);
    sFilter->setClearButtonEnabled(false);
    SetAnchors(sFilter, akLeft | akTop | akRight);
    btResetFilter = new QToolButton(this);
    btResetFilter->setObjectName(QStringLiteral("btResetFilter"));
    btResetFilter->setGeometry(640 - 8 - 22, top, 22, 22);
    btResetFilter->setToolTip(Tr("Filter zurücksetzen"));
    btResetFilter->setAutoRaise(true);
    SetAnchors(btResetFilter, akTop | akRight);
    pnlparent2 = new QFrame(this);
    pnlparent2->setObjectName(QStringLiteral("pnlparent2"));
    pnlparent2->setGeometry(8, top + 30, 640 - 16, 460 - (top + 30) - 45 - 4);
    SetAnchors(pnlparent2, akAll);
    auto* box = new QVBoxLayout(pnlparent2);
    box->setContentsMargins(0, 0, 0, 0);
    m_list = new QTreeWidget(pnlparent2);
    m_list->setObjectName(QStringLiteral("FilterList"));
    m_list->setUniformRowHeights(true);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setAllColumnsShowFocus(true);
    // A double-click belongs to NodeDblClick and must not fold or unfold the row as well.
    m_list->setExpandsOnDoubleClick(false);
    box->addWidget(m_list);
    ChangeTimer = new TTimer(this, 200);
    ChangeTimer->SetEnabled(false);
    ChangeTimer->OnTimer = [this] { ChangeTimerTimer(); };
    // Nothing in this class enables OK again; that is left to the deriving form.
    btnOK->setEnabled(false);
    connect(sFilter, &QLineEdit::textChanged, this, [this] { sFilterAChange(); });
    connect(btResetFilter, &QToolButton::clicked, this, [this] { btResetFilterClick(); });
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        // Exceptions must not travel through Qt's signal delivery, so whatever an overridden
        // NodeChanged throws ends here in the log.
        try {
            NodeChanged(current);
        } catch (const std::exception& e) {
            LogException("TFilterEditForm", QStringLiteral("NodeChanged"), &e);
        }
    });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { NodeDblClick(item); });
    sFilter->installEventFilter(this);
}

TFilterEditForm::~TFilterEditForm()
{
    // Stops a pending tick from filtering while the form is being taken apart.
    if (ChangeTimer)
        ChangeTimer->SetEnabled(false);
}

void TFilterEditForm::FormCreate()
{
    TDialogBaseForm::FormCreate();
    loadResetGlyph();
}

void TFilterEditForm::FormShow()
{
    TDialogBaseForm::FormShow();
    sFilter->setFocus();
    loadResetGlyph();
}

void TFilterEditForm::loadResetGlyph()
{
    QIcon icon = ExtractProgramIcon(125);
    // Without the program's picture the style's clear glyph stands in.
    if (icon.isNull())
        icon = style()->standardIcon(QStyle::SP_LineEditClearButton);
    btResetFilter->setIcon(icon);
}

TFilterRow* TFilterEditForm::FocusedRow() const { return static_cast<TFilterRow*>(m_list->currentItem()); }

QString TFilterEditForm::GetNodeText(QTreeWidgetItem* item, int column) const
{
    return column <= 0 && item ? item->text(0) : QString();
}

void TFilterEditForm::NodeChanged(QTreeWidgetItem*) {}

void TFilterEditForm::NodeDblClick(QTreeWidgetItem* item)
{
    // HasNodeObject is false for a plain TFilterRow, so a double-click accepts the dialog only for
    // rows of a deriving class that overrides it.
    if (item && item == m_list->currentItem() && Row(item)->HasNodeObject() && item->childCount() == 0 && AllowDblClickOk)
        done(QDialog::Accepted);
}

void TFilterEditForm::sFilterAChange()
{
    // Off and on again restarts the wait, so quick typing leads to one filter run after the last
    // key instead of one per key.
    ChangeTimer->SetEnabled(false);
    ChangeTimer->SetEnabled(true);
}

void TFilterEditForm::ChangeTimerTimer()
{
    ChangeTimer->SetEnabled(false);
    ApplyFilter(sFilter->text());
}

// Clearing the text emits textChanged, so the rows come back through the timer and not at once.
void TFilterEditForm::btResetFilterClick() { sFilter->clear(); }

void TFilterEditForm::showSubtree(QTreeWidgetItem* item)
{
    item->setHidden(false);
    for (int i = 0; i < item->childCount(); ++i)
        showSubtree(item->child(i));
}

// Returns whether the row or one below it matched. Below a matching row everything is shown
// untested, so a matching folder keeps all its children.
bool TFilterEditForm::filterRow(QTreeWidgetItem* item, const QString& text)
{
    if (MatchesFilter(Row(item)->MatchText, text)) {
        showSubtree(item);
        for (QTreeWidgetItem* p = item->parent(); p; p = p->parent())
            p->setHidden(false);
        return true;
    }
    // Hiding comes before the children are tried: if folder "Rock" fails but its child "Live"
    // matches, the child's call shows the folder again. Hiding afterwards would undo that.
    item->setHidden(true);
    bool any = false;
    // The call stands left of "||" on purpose; the other way round, the first match would leave
    // the later siblings unfiltered.
    for (int i = 0; i < item->childCount(); ++i)
        any = filterRow(item->child(i), text) || any;
    return any;
}

bool TFilterEditForm::ApplyFilter(const QString& text)
{
    bool any = false;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        any = filterRow(m_list->topLevelItem(i), text) || any;
    AnyMatch = any;
    QTreeWidgetItem* focus = m_list->currentItem();
    // The first row serves only as the place to scroll to; the current item stays as it is even
    // when hidden.
    if (!focus || focus->isHidden())
        focus = m_list->topLevelItemCount() > 0 ? m_list->topLevelItem(0) : nullptr;
    if (focus && !focus->isHidden())
        m_list->scrollToItem(focus, QAbstractItemView::PositionAtCenter);
    m_list->viewport()->update();
    if (OnFilterApplied)
        OnFilterApplied(this);
    return any;
}

bool TFilterEditForm::sFilterAKeyDown(int key)
{
    if (key != Qt::Key_Up && key != Qt::Key_Down)
        return false;
    if (key == Qt::Key_Up && OnFilterKeyUp)
        OnFilterKeyUp(this, key);
    if (key == Qt::Key_Down && OnFilterKeyDown)
        OnFilterKeyDown(this, key);
    // Read after the handlers, so a row that a handler made current is the starting point.
    QTreeWidgetItem* focus = m_list->currentItem();
    if (!focus)
        return true;
    QTreeWidgetItem* parent = focus->parent();
    auto count = [&] { return parent ? parent->childCount() : m_list->topLevelItemCount(); };
    auto at = [&](int i) { return parent ? parent->child(i) : m_list->topLevelItem(i); };
    const int index = parent ? parent->indexOfChild(focus) : m_list->indexOfTopLevelItem(focus);
    const int step = key == Qt::Key_Up ? -1 : 1;
    // Skips hidden siblings and never leaves the parent: from index 1 with 2 and 3 hidden, Down
    // goes to 4. Without a visible sibling the focus stays, and the key still counts as handled.
    for (int i = index + step; i >= 0 && i < count(); i += step) {
        if (!at(i)->isHidden()) {
            m_list->setCurrentItem(at(i));
            m_list->scrollToItem(at(i));
            break;
        }
    }
    return true;
}

bool TFilterEditForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == sFilter && event->type() == QEvent::KeyPress) {
        if (sFilterAKeyDown(static_cast<QKeyEvent*>(event)->key()))
            return true;
    }
    return TDialogBaseForm::eventFilter(watched, event);
}
