#pragma once
// The files and folders the status backups of the main window used last:
// play information, the status of albums and artists, the user tags and the
// status of titles, and the remembered answer whether missing MD5 sums are
// computed for a title-status backup.
//
// A path that was never stored is empty; its default is computed only when
// the backup asks for it (the defaults create their folders).
#include <QString>

struct TStatusBackupOptions {
    // The library's settings (section Settings).
    QString PlayInfoFile;    // BackupPlayinfoFilename
    QString StatsFolder;     // LastStatBackupDir
    QString TagBackupFolder; // LastTagBackupDir
    // The settings store (section Settings).
    QString TitleStatusFile; // TitleStatusBackupFile
    // StatusBackupAutoCalcMD5: 1 compute, 0 do not, AskForMD5 ask each time.
    static constexpr int AskForMD5 = -101;
    int AutoCalcMD5 = AskForMD5;

    // The stored path, or where a backup goes when none is stored.
    QString PlayInfoFileOrDefault() const;
    QString StatsFolderOrDefault() const;
    QString TagBackupFolderOrDefault() const;
    QString TitleStatusFileOrDefault() const;

    static TStatusBackupOptions Load();
    // Each backup keeps only its own value.
    void SavePlayInfoFile() const;
    void SaveStatsFolder() const;
    void SaveTagBackupFolder() const;
    void SaveTitleStatusFile() const;
    void SaveAutoCalcMD5() const;
    void Save() const; // all of them
};
