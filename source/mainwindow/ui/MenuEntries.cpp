/*
 * Turns TMenuEntry trees into menu actions and keeps the move-to-folder choosers up to date.
 * AddEntries marks what it adds with the kDynamic property, and the other functions recognise a
 * fill's entries by that mark alone, so designed entries stay untouched. InsertSentToFolder
 * rebuilds a chooser only when its cache check fails, then sets the enabled states in either case.
 */
#include "mainwindow/ui/MenuEntries.h"

#include <QAction>
#include <QMenu>

namespace menuui {

namespace {

// Dynamic entries carry this property so that a rebuild removes exactly them.
constexpr const char* kDynamic = "mmkDynamic";

// Ids come from the action data that AddEntries set. With samplerIds {3, 7}, disableId 7 and
// allowAll false, 3 is enabled while 5 and 7 are not; allowAll adds 5 but never 7. A sub-menu's
// own entry keeps its state.
void SetStates(QMenu* menu, const QSet<int>& samplerIds, int disableId, bool allowAll)
{
    for (QAction* a : menu->actions()) {
        if (!a->property(kDynamic).toBool() || a->isSeparator())
            continue;
        if (a->menu()) {
            SetStates(a->menu(), samplerIds, disableId, allowAll);
            continue;
        }
        const int id = a->data().toInt();
        a->setEnabled(id != disableId && (allowAll || samplerIds.contains(id)));
    }
}

} // namespace

void RemoveDynamic(QMenu* menu)
{
    if (!menu)
        return;
    for (QAction* a : menu->actions())
        if (a->property(kDynamic).toBool()) {
            menu->removeAction(a);
            // A sub-menu owns its menuAction, which goes with it; plain entries and separators
            // belong to menu and are deleted below. deleteLater lets a click still in progress
            // finish first.
            if (QMenu* sub = a->menu())
                sub->deleteLater();
            if (a->parent() == menu)
                a->deleteLater();
        }
}

void AddEntries(QMenu* menu, const QList<TMenuEntry>& entries, const std::function<void(const TMenuEntry&)>& click)
{
    for (const TMenuEntry& e : entries) {
        QAction* a = nullptr;
        if (e.Separator) {
            a = menu->addSeparator();
        } else if (!e.Children.isEmpty() || e.Tag == -1) {
            // A Tag of -1 makes a sub-menu even when it has no children.
            QMenu* sub = menu->addMenu(e.Caption);
            a = sub->menuAction();
            AddEntries(sub, e.Children, click);
        } else {
            a = menu->addAction(e.Caption);
            a->setToolTip(e.Hint);
            a->setStatusTip(e.Hint);
            if (click)
                QObject::connect(a, &QAction::triggered, menu, [click, e] { click(e); });
        }
        a->setData(e.Tag);
        a->setEnabled(e.Enabled);
        a->setProperty(kDynamic, true);
        a->setProperty("imageIndex", e.Image);
    }
}

int DynamicCount(QMenu* menu)
{
    int n = 0;
    for (QAction* a : menu->actions())
        if (a->property(kDynamic).toBool()) {
            ++n;
            if (a->menu())
                n += DynamicCount(a->menu());
        }
    return n;
}

} // namespace menuui

bool TSendToFolderMenus::InsertSentToFolder(QMenu* menu, const QList<menufill::TFolderItem>& folders, const QSet<int>& samplerIds,
                                            int disableId, bool allowAll, std::function<void(int)> click)
{
    if (!menu)
        return false;
    // The tree and the list share a chooser with different moves: the entries
    // ask for the move of the pop-up that showed them last.
    m_click.insert(menu, std::move(click));
    menu->setUpdatesEnabled(false);
    const QString key = QString::number(quintptr(menu));
    const bool build = !m_cache.Check(key, int(folders.size()));
    if (build) {
        menuui::RemoveDynamic(menu);
        QPointer<QMenu> guarded(menu);
        menuui::AddEntries(menu, menufill::BuildFolderEntries(folders), [this, guarded](const TMenuEntry& e) {
            if (!guarded)
                return;
            // Clicks in sub-menus arrive here too, and find their move under the top menu's key.
            const auto it = m_click.constFind(guarded.data());
            if (it != m_click.cend() && it.value())
                it.value()(e.Tag);
        });
    }
    menuui::SetStates(menu, samplerIds, disableId, allowAll);
    menu->setUpdatesEnabled(true);
    return build;
}

void TSendToFolderMenus::Empty(QMenu* menu)
{
    if (!menu)
        return;
    // The -1 passed below is a size no folder list has, so the next check cannot match it.
    menuui::RemoveDynamic(menu);
    // A later fill must build the entries again.
    m_cache.Check(QString::number(quintptr(menu)), -1);
}
