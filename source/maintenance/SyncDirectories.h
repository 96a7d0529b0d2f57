#pragma once
// One-way sync of a folder tree: files new or changed in the source are
// copied into the target (through a temporary name and a rename, keeping
// their times), files found only in the target can be deleted, and target
// folders left empty can be removed. Both trees are scanned in parallel on
// worker threads; the comparison and every file operation run on the
// caller's thread.
//
// Safety: nothing is touched outside the target; symbolic links are neither
// followed nor copied nor deleted; a source that cannot be read whole (a
// folder that vanished or cannot be listed) deletes no orphan; the two trees
// may not lie inside one another.
#include "core/Errors.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

struct TFileInfo {
    QString Name; // the full path
    qint64 Size = 0;
    qint64 Date = 0; // last write, milliseconds since the epoch
    unsigned Attr = 0;
};

class TSyncDirectories {
public:
    enum : unsigned { cLogAdded = 1, cLogUnchanged = 2, cLogOverwritten = 4, cLogDeleted = 8, cLogErrors = 16 };

    using TCheckFreeSpace = std::function<bool(TSyncDirectories& sync, qint64 free, qint64 needed)>;
    using TFinished = std::function<void(TSyncDirectories& sync)>;
    using TProgress = std::function<void(int position, int maximum)>;
    using TStatus = std::function<void(const QString& text)>;

    TSyncDirectories(const QString& source, TCheckFreeSpace checkFreeSpace, TFinished finished, TProgress progress,
                     TStatus status, const QStringList& exclusions, unsigned logFlags, bool removeEmptyDirs,
                     bool removeOrphans, bool ignoreReadOnly, bool compareContent, const QString& target);

    // Scans, compares, deletes, copies and removes empty folders, then calls
    // the finished callback. Raises only when the two folders cannot be
    // synced at all (missing source, trees inside one another); per-file
    // failures are counted and listed.
    void Run();
    // From any thread: ends the run at the next file.
    void Cancel() { m_cancelled = true; }
    bool Cancelled() const { return m_cancelled; }

    // Asked before orphans are deleted, with their number; false keeps them.
    std::function<bool(int count)> OnConfirmOrphans;
    // During the copy of one file: its source path, the bytes copied and its
    // size (after each chunk, so a large file shows its progress and a cancel
    // ends its copy without waiting for the rest).
    std::function<void(const QString& file, qint64 done, qint64 total)> OnFileBytes;

    QString Source() const { return m_source; }
    QString Target() const { return m_target; }

    int Unchanged = 0, Overwritten = 0, Added = 0, Deleted = 0, Errors = 0, Exceptions = 0;
    QStringList ErrorList, DeletedList, AddedList, OverwrittenList, UnchangedList;
    // Bytes the copy step needed and the target's free bytes (free-space check).
    qint64 NeededBytes = 0, FreeBytes = 0;

    // True when child is the folder itself or lies below it, compared by
    // whole path components ("/music2" is not below "/music").
    static bool IsSameOrBelow(const QString& child, const QString& folder);

private:
    struct TTree {
        QString Root;
        QHash<QString, TFileInfo> Files; // relative path -> entry
        QStringList Folders;
        bool Incomplete = false;
    };
    void scan(TTree& tree);
    void status(const QString& text);
    void progress(int position, int maximum);
    void addError(const QString& line);
    bool sameFile(const TFileInfo& a, const TFileInfo& b) const;

    QString m_source, m_target;
    TCheckFreeSpace m_checkFreeSpace;
    TFinished m_finished;
    TProgress m_progress;
    TStatus m_status;
    QSet<QString> m_exclusions;
    unsigned m_logFlags;
    bool m_removeEmptyDirs, m_removeOrphans, m_ignoreReadOnly, m_compareContent;
    std::atomic<bool> m_cancelled{false};
    qint64 m_lastProgress = 0;
};
