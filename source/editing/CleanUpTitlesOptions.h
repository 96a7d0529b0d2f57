#pragma once
// The stored choices of "Schreibweise bereinigen": the fields to work on and
// the clean-up rules with their character sets, kept in the settings store
// under the section its dialog names.
#include "editing/UnifyWordingOptions.h"

#include <QString>

struct TCleanUpTitlesOptions {
    TWordingFields Fields;
    bool DoubleBlanks = true;     // CADoubleBlanks
    bool Brackets = true;         // CABrackets
    bool TextInBrackets = true;   // CATextInBrackets
    bool Special = true;          // CASpecial
    bool LeadingSpecial = true;   // CALeadingSpecial
    bool TrailingSpecial = true;  // CATrailingSpecial
    bool Url = true;              // CAURL
    bool MkCheckSum = false;      // CAMKCHECK
    QString LeadingSpecialChars;  // default TCleanTitels::DefaultLeadingChars()
    QString TrailingSpecialChars; // default TCleanTitels::DefaultTrailingChars()
    QString SpecialChars;         // default TCleanTitels::DefaultSpecialChars()

    TCleanUpTitlesOptions();
    static TCleanUpTitlesOptions Load(const QString& section);
    void Save(const QString& section) const;
};
