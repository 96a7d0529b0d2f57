#pragma once
// The stored choices of "Schreibweise vereinheitlichen" and of the tools
// built on its dialog, kept in the settings store under the section the
// dialog names ("Storage/" and its class name without the T).
#include <QString>

#include <array>

// The fields a wording tool works on, stored as CCArtist … CCGenre; artist,
// album and title are on by default.
struct TWordingFields {
    enum { Artist, Album, Title, Conductor, Composer, Orchestra, RemixArtist, Genre, Count };
    std::array<bool, Count> On{true, true, true, false, false, false, false, false};

    static TWordingFields Load(const QString& section);
    void Save(const QString& section) const;
};

struct TUnifyWordingOptions {
    int ConvertMode = 4;     // 1 lower case, 2 upper case, 3 first letter, 4 every word capitalised
    int ConvertExecMode = 0; // the list's index; 0 for anything but 1..3
    TWordingFields Fields;

    static TUnifyWordingOptions Load(const QString& section);
    void Save(const QString& section) const;
};
