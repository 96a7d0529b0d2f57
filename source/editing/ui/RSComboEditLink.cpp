/*
 * Runs one in-place edit of a grid cell: the constructor puts a combo box or a read-only line edit
 * into the cell, and an event filter watches its keys. Keys and list picks lead to End, which
 * reports the outcome once through OnEnd. Storing the choice and taking the editor out of the cell
 * are left to that callback.
 */
#include "editing/ui/RSComboEditLink.h"

#include <QAbstractItemView>
#include <algorithm>
#include <QComboBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeWidget>

TRSComboEditLink::TRSComboEditLink(QTreeWidget* grid, int row, int column, const QStringList& items, int index, const QString& text)
    : QObject(grid), Row(row), Column(column)
{
    QTreeWidgetItem* item = grid->topLevelItem(row);
    if (index < 0) {
        auto* e = new QLineEdit(grid);
        e->setReadOnly(true);
        e->setText(text);
        m_editor = e;
    } else {
        auto* c = new QComboBox(grid);
        c->setMaxVisibleItems(15);
        c->addItems(items);
        // Caps the index at the last entry: with 3 items an index of 7 selects entry 2, and an
        // empty list gives -1, no selection.
        c->setCurrentIndex(std::min(index, int(items.size()) - 1));
        // The list opens as wide as its longest entry.
        int widest = 0;
        const QFontMetrics fm(c->font());
        for (const QString& s : items)
            widest = std::max(widest, fm.horizontalAdvance(s));
        c->view()->setMinimumWidth(widest + 40);
        // activated fires only for a pick by the user, so code that sets the index does not end
        // the edit.
        connect(c, &QComboBox::activated, this, [this] { End(TEnd::Accept); });
        m_editor = c;
    }
    m_editor->setObjectName(QStringLiteral("Editor"));
    m_editor->installEventFilter(this);
    grid->setItemWidget(item, column, m_editor);
    m_editor->setFocus(Qt::OtherFocusReason);
}

TRSComboEditLink::~TRSComboEditLink() = default;

QComboBox* TRSComboEditLink::Combo() const { return qobject_cast<QComboBox*>(m_editor.data()); }

int TRSComboEditLink::SelectedIndex() const { return Combo() ? Combo()->currentIndex() : -1; }

bool TRSComboEditLink::End(TEnd how)
{
    // The flag is set before OnEnd runs, so a call of End from within the callback returns false
    // instead of reporting twice.
    if (m_ended)
        return false;
    m_ended = true;
    if (m_editor)
        m_editor->removeEventFilter(this);
    if (OnEnd)
        OnEnd(how);
    return true;
}

bool TRSComboEditLink::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_editor || event->type() != QEvent::KeyPress || m_ended)
        return QObject::eventFilter(watched, event);
    auto* k = static_cast<QKeyEvent*>(event);
    // Leaves out the keypad modifier, so the arrows of the numeric keypad count as unmodified.
    const Qt::KeyboardModifiers mods = k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    switch (k->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        End(TEnd::Accept);
        return true;
    case Qt::Key_Escape:
        End(TEnd::Cancel);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // While the list is open the arrows belong to it and are passed on.
        if (mods == Qt::NoModifier && !(Combo() && Combo()->view()->isVisible())) {
            End(k->key() == Qt::Key_Up ? TEnd::Up : TEnd::Down);
            return true;
        }
        return false;
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_F1:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return false;
    default:
        if (!(mods & (Qt::ControlModifier | Qt::AltModifier)) && !m_notified) {
            m_notified = true;
            if (OnForeignKey)
                OnForeignKey();
        }
        return false;
    }
}
