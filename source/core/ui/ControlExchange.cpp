/*
 * Carries tab order and anchors across the exchange of a control by keeping both under control
 * names. SaveTabOrders fills one static table that RecordedTabOrder and RestoreTabOrders read, so
 * the save has to come first and a later save discards the earlier one. SaveFormAnchors hands out
 * a heap store that RestoreFormAnchors applies and frees. Both pairs rely on the naming rule that
 * a placeholder bears its replacement's name plus a trailing "A", which is the name
 * ReplaceWithSuggestEdit shortens.
 */
#include "core/ui/ControlExchange.h"

#include "core/Logging.h"
#include "core/ui/SmallControls.h"

#include <QLayout>
#include <QLineEdit>
#include <QMap>
#include <QSet>

namespace {

QHash<QString, int>& tabRecord()
{
    static QHash<QString, int> record;
    return record;
}

// The container counts as inside itself.
bool isInside(const QWidget* w, const QWidget* container)
{
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (p == container)
            return true;
    return false;
}

// Named widgets inside the container, the container's own children first.
void collectNamed(QWidget* container, QList<QWidget*>& out)
{
    for (QObject* o : container->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow())
            continue;
        if (!w->objectName().isEmpty())
            out << w;
        collectNamed(w, out);
    }
}

} // namespace

void SaveTabOrders(QWidget* container)
{
    // Emptied before the null check, so a call without a container still discards the old record.
    tabRecord().clear();
    if (!container)
        return;
    try {
        int position = 0;
        QWidget* w = container;
        // The chain is a ring. The walk ends on coming back to the container, or on meeting a
        // widget twice.
        QSet<QWidget*> seen;
        // Qt keeps one focus chain per window: its order inside the container
        // is the tab order.
        while ((w = w->nextInFocusChain()) && !seen.contains(w)) {
            seen.insert(w);
            if (w == container)
                break;
            // Skipped widgets use up no position, so the recorded numbers run on from 0 without
            // gaps.
            if (!isInside(w, container) || w->objectName().isEmpty() || !(w->focusPolicy() & Qt::TabFocus))
                continue;
            tabRecord().insert(w->objectName().toUpper(), position++);
        }
    } catch (const std::exception& e) {
        LogException("SaveTabOrders", container->objectName(), &e);
    }
}

int RecordedTabOrder(const QString& name)
{
    return tabRecord().value(name.toUpper(), -1);
}

void RestoreTabOrders(QWidget* container)
{
    if (!container)
        return;
    try {
        QList<QWidget*> all;
        collectNamed(container, all);
        // The map is sorted by position, which turns the controls found in child order back into
        // tab order.
        QMap<int, QWidget*> ordered;
        for (QWidget* w : all) {
            if (!(w->focusPolicy() & Qt::TabFocus) || w->isHidden())
                continue;
            const QString name = w->objectName().toUpper();
            int order = tabRecord().value(name, -1);
            // A new "sTitle" has no entry of its own, so it takes the position recorded for
            // "STITLEA".
            if (order < 0)
                order = tabRecord().value(name + QLatin1Char('A'), -1);
            // The first control to claim a position keeps it; a hidden placeholder has already
            // been passed over above.
            if (order >= 0 && !ordered.contains(order))
                ordered.insert(order, w);
        }
        QWidget* previous = nullptr;
        for (QWidget* w : ordered) {
            if (previous)
                QWidget::setTabOrder(previous, w);
            previous = w;
        }
    } catch (const std::exception& e) {
        LogException("RestoreTabOrders", container->objectName(), &e);
    }
}

TAnchorStore* SaveFormAnchors(QWidget* form)
{
    auto* store = new TAnchorStore;
    // Even without a form the caller gets a store, and owns it.
    if (!form)
        return store;
    QList<QWidget*> all;
    collectNamed(form, all);
    for (QWidget* w : all) {
        const QString name = w->objectName();
        const TAnchors a = GetAnchors(w);
        store->insert(name, a);
        // "sTitleA" is also filed as "sTitle". Should a real "sTitle" turn up later, its own
        // insert replaces this entry.
        if (name.size() > 1 && name.endsWith(QLatin1Char('A')) && !store->contains(name.chopped(1)))
            store->insert(name.chopped(1), a);
        if (a != akLeftTop)
            SetAnchors(w, akLeftTop);
    }
    return store;
}

void RestoreFormAnchors(QWidget* form, TAnchorStore*& store)
{
    if (form && store) {
        QList<QWidget*> all;
        collectNamed(form, all);
        for (QWidget* w : all) {
            auto it = store->constFind(w->objectName());
            if (it != store->constEnd())
                SetAnchors(w, it.value());
        }
    }
    // Freed outside the condition, so a null form does not leak the store.
    delete store;
    store = nullptr;
}

TSuggestEdit* ReplaceWithSuggestEdit(QWidget* form, QLineEdit* placeholder, std::function<void()> chained)
{
    if (!placeholder)
        return nullptr;
    QWidget* parent = placeholder->parentWidget();
    // isHidden, not isVisible: on a form not yet shown a control is not visible although nobody
    // hid it.
    const bool shown = !placeholder->isHidden();
    auto* edit = new TSuggestEdit(parent);
    edit->setGeometry(placeholder->geometry());
    edit->setEnabled(placeholder->isEnabled());
    edit->setReadOnly(placeholder->isReadOnly());
    edit->setMaxLength(placeholder->maxLength());
    edit->setAlignment(placeholder->alignment());
    edit->setPlaceholderText(placeholder->placeholderText());
    edit->setToolTip(placeholder->toolTip());
    edit->setStatusTip(placeholder->statusTip());
    edit->setSizePolicy(placeholder->sizePolicy());
    edit->setFocusPolicy(placeholder->focusPolicy());
    edit->setMinimumSize(placeholder->minimumSize());
    edit->setMaximumSize(placeholder->maximumSize());
    edit->setProperty("Tag", placeholder->property("Tag"));
    // replaceWidget hands back the layout item of the placeholder, which the caller must delete;
    // null when it was not in the layout.
    if (parent && parent->layout())
        delete parent->layout()->replaceWidget(placeholder, edit);
    const QString name = placeholder->objectName();
    edit->setObjectName(name.isEmpty() ? name : name.chopped(1));
    edit->clear();
    SetAnchors(edit, GetAnchors(placeholder));
    if (chained)
        edit->SetChainedOnChange(std::move(chained));
    // The edit takes the placeholder's place in the tab order.
    if (placeholder->window() == edit->window())
        QWidget::setTabOrder(placeholder, edit);
    // The placeholder lives on, hidden and disabled, so pointers to it stay valid.
    placeholder->hide();
    placeholder->setEnabled(false);
    edit->setHidden(!shown);
    if (form)
        WriteLog("ReplaceWithSuggestEdit", LOG_DEBUG,
                 QStringLiteral("%1: %2 completes from suggestions").arg(form->objectName(), edit->objectName()));
    return edit;
}
