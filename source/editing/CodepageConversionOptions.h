#pragma once
// The stored choices of the code page conversion and of the conversion of
// titles to UTF-8, kept in the settings store under the section their dialog
// names (see TUnifyWordingOptions).
#include "editing/UnifyWordingOptions.h"

#include <QString>

#include <array>

struct TCodepageConversionOptions {
    TWordingFields Fields;
    int Language = -1; // the index in the list of code pages; -1 when none is stored

    static TCodepageConversionOptions Load(const QString& section);
    void Save(const QString& section) const;
};

// The UTF-8 conversion keeps the fields artist … remix artist; the genre is
// neither read nor stored.
struct TConvertTitlesUTF8Options {
    std::array<bool, TWordingFields::Genre> On{true, true, true, false, false, false, false};

    static TConvertTitlesUTF8Options Load(const QString& section);
    void Save(const QString& section) const;
};
