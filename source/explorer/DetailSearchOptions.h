#pragma once
// The masks of "Ergebnisse durchsuchen", kept in the library's settings under
// the section the calling list names (its prefix and "DetailSearch").
#include <QString>

struct TDetailSearchOptions {
    QString Filename;
    QString Artist;
    QString Album;
    QString Title;

    static TDetailSearchOptions Load(const QString& section);
    void Save(const QString& section) const;
};
