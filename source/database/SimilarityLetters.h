#pragma once
// A name's compared form (NameForms.h) reduced to what the bound of
// NameSimilarityAtMost reads: its length and its letters counted by code unit
// modulo 64. Worked out once for a name that is judged against many wanted
// names, the bound then costs no pass over the name's text.
#include "database/NameForms.h"

#include <QtGlobal>

struct TSimilarityLetters {
    int Length = 0;
    qint16 Counts[64] = {};
};

TSimilarityLetters SimilarityLettersOf(const TSimilarityForm& form);
// NameSimilarityAtMost(a, b, limit) told from the two names' letters alone
// (the same answer).
bool NameSimilarityAtMost(const TSimilarityLetters& a, const TSimilarityLetters& b, int limit);
// GetNameSimilarity of two names from their compared forms (SimilarityFormFor).
int NameSimilarityOfForms(const TSimilarityForm& x, const TSimilarityForm& y);

// What the numbering comparison (GetNumberingSimilarity) reads of a name,
// worked out once for a name compared with many.
struct TNumberingParts {
    QString Trimmed;
    QString Numbers;
    QString Core;
    // The core is not the name without its leading track number.
    bool CoreDiffers = false;
};
TNumberingParts NumberingPartsOf(const QString& name);
// GetNumberingSimilarity of two names from their parts (the same answer).
int NumberingSimilarityOfParts(const TNumberingParts& a, const TNumberingParts& b);
