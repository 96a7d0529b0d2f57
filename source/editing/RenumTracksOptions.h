#pragma once
// The stored choices of "Titel neu nummerieren" (section Settings\Renum of
// the library's settings): the first number and three sort keys with their
// directions.
#include <QString>

#include <array>

struct TRenumTracksOptions {
    QString StartNumber = QStringLiteral("1");
    std::array<int, 3> SortBy{0, 1, 2};    // sortby1..3: the index in the list of sort keys
    std::array<int, 3> Direction{0, 0, 0}; // direction1..3: 1 descending, else 0

    static TRenumTracksOptions Load();
    void Save() const;
};
