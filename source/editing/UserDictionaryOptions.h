#pragma once
// The file the user dictionary was last exported to or imported from; the
// file dialog of the next export or import starts there. Kept in the
// library's settings (section Settings, value BackupDictionaryFilename).
#include <QString>

struct TUserDictionaryOptions {
    QString BackupFile; // TSearchTypesDao::DefaultBackupFile() when none is stored

    static TUserDictionaryOptions Load();
    void Save() const;
};
