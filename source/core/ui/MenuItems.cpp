#include "core/ui/MenuItems.h"

#include "core/MenuCaption.h"

#include <QMenu>
#include <QMenuBar>

void SetCaptionAndHint(const QString& text, QAction* item)
{
    if (!item)
        return;
    QString caption, hint;
    SplitCaption(text, caption, hint);
    item->setText(hint.isEmpty() ? caption : caption + QLatin1Char('\t') + hint);
}

QString MenuItemCaption(const QAction* item)
{
    return item ? item->text().section(QLatin1Char('\t'), 0, 0) : QString();
}

QString MenuItemHint(const QAction* item)
{
    return item ? item->text().section(QLatin1Char('\t'), 1) : QString();
}

QString TMmkMenuItem::Caption() const
{
    return MenuItemCaption(this);
}

void TMmkMenuItem::SetCaptionAndHint(const QString& text)
{
    QString caption;
    SplitCaption(text, caption, m_hint);
    ::SetCaptionAndHint(text, this);
}

namespace {
int convertActions(const QList<QAction*>& actions)
{
    int hints = 0;
    for (QAction* a : actions) {
        if (a->isSeparator())
            continue;
        if (!a->text().contains(QLatin1Char('\t')))
            SetCaptionAndHint(a->text(), a);
        if (!MenuItemHint(a).isEmpty())
            ++hints;
        if (QMenu* sub = a->menu())
            hints += convertActions(sub->actions());
    }
    return hints;
}
} // namespace

int ConvertToOwnerDrawMenu(QMenu* menu)
{
    return menu ? convertActions(menu->actions()) : 0;
}

int ConvertToOwnerDrawMenuBar(QMenuBar* bar)
{
    return bar ? convertActions(bar->actions()) : 0;
}

void SetMenuUpdating(QAction* item, bool updating)
{
    if (!item)
        return;
    for (QObject* o : item->associatedObjects())
        if (auto* w = qobject_cast<QWidget*>(o); w && (qobject_cast<QMenu*>(w) || qobject_cast<QMenuBar*>(w))) {
            w->setUpdatesEnabled(!updating);
            if (!updating)
                w->update();
        }
}
