#pragma once
// The file page of the delimited-text imports (user catalog, title
// properties): the file, the separator and quote choices, whether the first
// line holds column titles, and whether the catalog is emptied first. Each
// import keeps them in a settings-store section of its own.
#include <QString>

struct TDelimitedImportFileOptions {
    int SeparatorIndex = 1; // 0 user-defined, 1 tab, 2 ";", 3 ","; kept in -1..3
    int QuoteIndex = 1;     // 0 user-defined, 1 '"', 2 "'"; kept in -1..2
    QString Separator;      // the user-defined characters, one at most when read
    QString Quote;
    QString Filename;
    bool Header = true;
    bool FullImport = true;

    static TDelimitedImportFileOptions Load(const QString& section);
    // All values in one write of the settings store.
    void Save(const QString& section) const;
};
