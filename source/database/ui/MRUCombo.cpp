/*
 * Ties a combo box to a list of recent entries in both directions. Changes of the list refill the
 * box through OnItemsChanged, and Ctrl+Delete in the box removes an entry from both. The two sides
 * share row numbers, so they must hold the same entries in the same order.
 */
#include "database/ui/MRUCombo.h"

#include "database/MRUList.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QPointer>

namespace {

class TMRUKeyFilter : public QObject {
public:
    // The combo is the parent and deletes the filter with itself. The list is held by reference
    // and must outlive the filter.
    TMRUKeyFilter(TMRUList& list, QComboBox* combo) : QObject(combo), m_list(list), m_combo(combo) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::ControlModifier) {
                int index = m_combo->currentIndex();
                // In the open popup the highlighted row is meant, which can differ from the
                // combo's current index.
                if (m_combo->view() && watched == m_combo->view() && m_combo->view()->currentIndex().isValid())
                    index = m_combo->view()->currentIndex().row();
                if (index >= 0) {
                    m_combo->removeItem(index);
                    m_list.DeleteAt(index);
                    return true;
                }
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TMRUList& m_list;
    QComboBox* m_combo;
};

void Fill(QComboBox* combo, const QStringList& items)
{
    // Clearing would lose what the user has typed, so the text is put back afterwards. Signals are
    // blocked so that the refill does not look like a selection.
    const QString text = combo->currentText();
    const QSignalBlocker block(combo);
    combo->clear();
    combo->addItems(items);
    if (combo->isEditable())
        combo->setEditText(text);
}

} // namespace

void BindMRUList(TMRUList& list, QComboBox* combo)
{
    combo->clear();
    combo->addItems(list.Items());
    // For an empty list value(0) gives an empty string instead of failing.
    if (combo->isEditable())
        combo->setEditText(list.Items().value(0));
    else
        combo->setCurrentIndex(list.Items().isEmpty() ? -1 : 0);
    // The guard turns null when the combo is destroyed, so a list that lives longer does nothing.
    // Assigning replaces the earlier callback: a list refreshes only the combo bound last.
    list.OnItemsChanged = [guard = QPointer<QComboBox>(combo)](const QStringList& items) {
        if (guard)
            Fill(guard, items);
    };
    // Installed on the popup's view as well, because key presses go there while it is open.
    auto* filter = new TMRUKeyFilter(list, combo);
    combo->installEventFilter(filter);
    if (combo->view())
        combo->view()->installEventFilter(filter);
}
