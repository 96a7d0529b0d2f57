#pragma once
// The backup of the whole collection into another folder: first the
// library's extra data beside the copy (tag backups, album and artist
// status, title status, play counts, a copy of the library file), then the
// one-way sync of the music folder into the target, then the protocol
// "BackupLog.txt" in the data folder. The backup wizard runs it and shows
// its progress; mmkcli runs it without a window.
#include "maintenance/SyncDirectories.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

// The wizard's options (section "Settings/BackupDir" of the library's
// settings store).
struct TBackupOptions {
    bool CompareOnlySizeAndDate = true;
    bool IgnoreReadonlyFlag = true;
    bool RemoveEmptyDirectories = true;
    bool RemoveOrphanedFiles = false; // off until the user turns it on
    bool CheckFreeDiskSpace = true;
    bool BackupTags = true;
    bool BackupStats = true;
    bool BackupTitleStats = true;
    bool AutoCalcMD5 = true;
    bool BackupLastPlayed = true;
    bool BackupDatabase = true;
    bool LogAdded = false;
    bool LogUnchanged = false;
    bool LogDeleted = true;
    bool LogErrors = true;
    bool LogOverwritten = true;

    void Load();
    void Save() const;
    unsigned LogFlags() const;
    // name=value with the names above (values 0/1); false for an unknown name.
    bool Set(const QString& name, bool value);
    static QStringList Names();
};

class TBackupRun {
public:
    static constexpr const char* kSection = "Settings/BackupDir";

    TBackupOptions Options;
    QString Source; // with a trailing "/"
    QString Target; // with a trailing "/"

    std::function<void(const QString&)> OnStatus;
    std::function<void(int position, int maximum)> OnProgress;
    // (target, needed, free): true goes on.
    std::function<bool(const QString& target, qint64 needed, qint64 free)> OnCheckFreeSpace;
    // Before orphans are deleted: their number; false keeps them.
    std::function<bool(int count)> OnConfirmOrphans;
    // During the copy of one file (see TSyncDirectories::OnFileBytes).
    std::function<void(const QString& file, qint64 done, qint64 total)> OnFileBytes;

    // Validates the folders (messages as the wizard shows them), prepares,
    // syncs and writes the protocol. Raises only for invalid folders or when
    // the sync cannot start; every later failure is counted and listed.
    void Run();
    // From any thread.
    void Cancel();
    bool Cancelled() const { return m_cancelled; }

    // Results of the last run.
    int PreparationErrors = 0;
    QStringList PreparationErrorLines;
    QStringList Exclusions;
    QString DatabaseCopy;
    QString FinalStatus;
    qint64 ElapsedMs = 0;
    std::unique_ptr<TSyncDirectories> Sync;
    int Unchanged() const { return Sync ? Sync->Unchanged : 0; }
    int Added() const { return Sync ? Sync->Added : 0; }
    int Overwritten() const { return Sync ? Sync->Overwritten : 0; }
    int Deleted() const { return Sync ? Sync->Deleted : 0; }
    int ErrorCount() const { return (Sync ? Sync->Errors : 0) + PreparationErrors; }
    // The five summary lines of the wizard's memo.
    QStringList SummaryLines() const;

    // The data folder's "BackupLog.txt".
    static QString ProtocolFileName();
    // Writes the protocol (UTF-16LE with byte-order mark, CR LF).
    void WriteProtocol() const;

    // The wizard asks once before it writes into a folder that holds files;
    // a Yes with "don't ask again" is remembered per folder.
    static bool TargetConfirmed(const QString& target);
    static void SetTargetConfirmed(const QString& target);
    static bool FolderHasEntries(const QString& folder);

private:
    void prepare();
    void step(const char* where, const char* prefix, const std::function<void()>& f);
    std::atomic<bool> m_cancelled{false};
};
