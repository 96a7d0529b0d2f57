#pragma once
// The column page of the delimited-text imports (user catalog, title
// properties): for the first nine targets, the title of the file column last
// mapped onto it ("*" before the first import), which the page prefers when
// it maps the columns of the next file. Each import keeps them in a section
// of its own in the library's settings (values Last1..Last9).
#include <QString>
#include <QStringList>

struct TDelimitedImportMappingOptions {
    static constexpr int kRememberedTargets = 9;

    // One entry per target, at most kRememberedTargets.
    QStringList LastTitles;

    static TDelimitedImportMappingOptions Load(const QString& section);
    // Writes one value per entry of LastTitles (beyond the ninth none).
    void Save(const QString& section) const;
};
