#pragma once
// The options of renaming and numbering album covers and other metadata
// files: the new base name, the extensions handled, the name filter with its
// two choices (section Settings\MetaRename), and whether the whole library is
// handled instead of the caller's selection (section Settings). All in the
// settings store.
#include <QString>

struct TMetaRenameOptions {
    QString MetaBaseName = QStringLiteral("Folder");
    QString ImageExtensions = DefaultImageExtensions();
    bool MetaRenameMatching = true;
    bool MetaRenameMain = true;
    bool MetaRenameOnlyMain = false;
    QString MetaRenameFilter = QStringLiteral("Folder*.*");
    bool ReplaceMetaGlobally = false;

    static QString DefaultImageExtensions();

    static TMetaRenameOptions Load();
    // Everything but the scope.
    void Save() const;
    // The scope alone: the window keeps it before it checks the filter.
    void SaveScope() const;
};
