#pragma once
// Menu entries of the menus that fill themselves (TMenuEntry trees) as menu
// actions, and the move-to-folder choosers with their cache: a chooser whose
// folder count is unchanged keeps its entries and only gets its enabled
// states anew.
#include "mainwindow/MenuFillers.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <functional>

class QMenu;

namespace menuui {

// Removes the entries a fill added (the designed ones stay).
void RemoveDynamic(QMenu* menu);
// Appends the entries; click runs for a chosen entry without children.
void AddEntries(QMenu* menu, const QList<TMenuEntry>& entries, const std::function<void(const TMenuEntry&)>& click);
// The number of entries a fill added (sub-menus' entries included).
int DynamicCount(QMenu* menu);

} // namespace menuui

class TSendToFolderMenus {
public:
    // Builds the folder chooser under menu from the folders (in name order);
    // samplerIds: the compilation folders. The chosen folder's id goes to
    // click; the click of the latest call counts, also for kept entries.
    // True when the entries were built anew.
    bool InsertSentToFolder(QMenu* menu, const QList<menufill::TFolderItem>& folders, const QSet<int>& samplerIds, int disableId,
                            bool allowAll, std::function<void(int folderId)> click);
    // Empties the chooser's entries (the file-system view has none).
    void Empty(QMenu* menu);
    // Folders may have changed: every chooser is built anew next time.
    void Clear() { m_cache.Clear(); }

private:
    menufill::TSendToFolderCache m_cache;
    QHash<QMenu*, std::function<void(int)>> m_click;
};
