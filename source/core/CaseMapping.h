#pragma once
// Upper-casing and hashing of keys for the hash maps, computed on the fly so
// that a lookup needs no upper-cased copy of its key.
#include <QString>

// The text upper-cased as QString::toUpper does it (full mapping: ß → SS);
// unpaired surrogates stay as they are.
QString UpperCaseText(const QString& s);
// A well-spread 32-bit hash of the text's code units.
quint32 HashTextRaw(const QString& s);
// HashTextRaw(UpperCaseText(s)), without building the upper-cased text.
quint32 HashTextUpper(const QString& s);
// -1, 0 or 1: UpperCaseText(s) against an already upper-cased text, by code unit.
int CompareUpperWithRaw(const QString& s, const QString& upper);
