#pragma once
// The search for folders that hold no music any more, and their deletion
// together with the side files that would keep them from being empty
// ("Melomk.ini", "Melomk.inf", "desktop.ini", "thumbs.db", ".bak" files) and,
// on request, with files the library does not know. In check-only mode
// nothing is deleted; the lists say what would be.
#include "maintenance/CancellableBackgroundThread.h"

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

class TDeleteEmptyFolderThread : public TCancellableBackgroundThread {
public:
    // Comma-separated extension lists; raises EMelomark "Wildcards are not
    // allowed" for an entry with "*" or "?" (other than "*", ".*", "*.*").
    TDeleteEmptyFolderThread(const QString& baseFolder, bool deleteOrphaned, const QString& deletableExtensions,
                             const QString& keptExtensions, bool ignoreWriteProtection, bool checkOnly);

    // Results, read after the end. Tags: -1 side file, 0 orphaned file,
    // 1 orphaned file with metadata rows.
    QList<QPair<QString, int>> DeletedFiles;
    QStringList DeletedFolders;
    // Empty files that the library still knows: their folders stay.
    QStringList KeptEmptyFiles;
    int SideFileCount = 0, FolderCount = 0, OrphanedCount = 0;
    bool CheckOnly() const { return m_checkOnly; }

    // The library root and the paths of the library folders 1 to 4; filled
    // at the start of the run when empty (tests set them).
    QStringList ProtectedFolders;

    // The folder test of the start dialog: the folder lies inside the
    // library root by whole path components.
    static bool IsInsideLibrary(const QString& folder, const QString& root);
    static QSet<QString> ParseExtensions(const QString& list);

protected:
    void executeInternal() override;

private:
    bool examineFolder(const QString& folder);
    // Main-thread look-ups: -1 known (not orphaned), 0 orphaned, 1 orphaned
    // with metadata rows.
    int orphanState(const QString& path);

    QString m_base;
    bool m_deleteOrphaned, m_ignoreWriteProtection, m_checkOnly;
    QSet<QString> m_deletable, m_kept;
    int m_foldersSeen = 0;
    double m_lastStatus = 0;
};
