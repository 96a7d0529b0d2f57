#pragma once
// The menus the main window rebuilds each time they open, as plain entry
// trees: the move-to-folder chooser (grouped by leading characters, cached by
// folder count), the export-to-folder menu, the recent playlists, tags and
// the sort menu. The window turns the entries into menu actions.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "core/FolderMenuTree.h"

namespace menufill {

// A path of more than 110 characters as its first 3, "..." and its last 100.
QString ShortenMenuPath(const QString& path);

// Enabled states: the folder to disable off; without allowAll every folder
// that is not a sampler folder off as well.
void SetFolderEntryStates(QList<TMenuEntry>& entries, const QHash<int, bool>& samplerById, int disableId, bool allowAll);

// The move-to-folder menus by their identity, each with the number of
// folders it was last built with. Emptied when folders may have changed.
class TSendToFolderCache {
public:
    // True when the menu keyed so was built with this count (keep its
    // entries); otherwise records the count and answers false.
    bool Check(const QString& key, int count);
    void Clear() { m_counts.clear(); }
    bool IsEmpty() const { return m_counts.isEmpty(); }

private:
    QHash<QString, int> m_counts;
};

// The mounted file systems an export can go to: mount points under /media,
// /run/media/<user> and /mnt, as listed in a mounts table ("/proc/mounts").
QStringList ExportMountPoints(const QString& mountsText, const QString& user);
QStringList ExportMountPoints();

// The export menu after its first entry: a separator, one entry per mount
// point (image 90, Hint the path), then when there are recent folders a
// separator and up to 9 of them, "&n: " + the (shortened) folder, image 45.
QList<TMenuEntry> BuildSendToDirectoryEntries(const QStringList& mountPoints, const QStringList& lastDirectories);
// After the designed entries: a separator and one entry per playlist
// "n: name (folder/)" with image 131, Tag n-1.
QList<TMenuEntry> BuildPlaylistEntries(const QStringList& files);
// After the first entry: a separator and one entry per existing file,
// "n: name\n(folder/)".
QList<TMenuEntry> BuildOpenPlaylistEntries(const QStringList& files);
// After the four designed entries: a separator and up to 9 tags "&n: name", image 174.
QList<TMenuEntry> BuildTagEntries(const QStringList& tagNames);
// One entry per visible column in display order: caption escaped with "\"
// turned into "/", Tag the column index, image 165.
struct TColumnItem {
    int Index = 0;
    QString Name;
};
QList<TMenuEntry> BuildSortEntries(const QList<TColumnItem>& visibleColumns);

// The states of the column header's pop-up.
struct THeaderPopupState {
    bool HideEnabled = false;
    int HideTag = 0;
    bool SortAscEnabled = false, SortAscChecked = false;
    bool SortDescEnabled = false, SortDescChecked = false;
    bool DefIATEnabled = false, DefIATChecked = false;
    bool DefATEnabled = false, DefATChecked = false;
};
// clicked: the column under the mouse (negative none); sortColumn -1 none;
// defaultOrder: 0 none, 1 "Interpret, Album, Titelnummer", 2 "Album, Titelnummer".
THeaderPopupState HeaderPopupState(int clicked, int sortColumn, bool ascending, int defaultOrder);

} // namespace menufill
