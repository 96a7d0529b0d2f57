#pragma once
// The options of the search for empty folders: the folder last searched,
// the extension lists of side files to delete and of files to keep, check
// only, and deleting files the library does not know with its three choices.
// Kept in the library's settings (section Settings\DeleteEmptyFolders).
#include <QString>

struct TDeleteEmptyFoldersOptions {
    QString Path; // the library root when none is stored
    QString DeleteExt = DefaultDeleteExt();
    QString KeepExt = DefaultKeepExt();
    bool OnlyCheck = true;
    bool Orphaned = false;
    // The choices that go with Orphaned.
    bool IgnoreReadOnly = false;
    bool AllowDelete = false;
    bool AllowKeep = true;

    static QString DefaultDeleteExt();
    static QString DefaultKeepExt();

    static TDeleteEmptyFoldersOptions Load(const QString& libraryRoot);
    // The three choices that go with Orphaned are kept only while they could
    // be chosen; otherwise their stored values stay.
    void Save(bool withOrphanedChoices) const;
};
