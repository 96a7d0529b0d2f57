#pragma once
// Upper-casing and hashing of keys for the hash maps, computed on the fly so
// that a lookup needs no upper-cased copy of its key.
#include <QString>
#include <QStringView>

// The text upper-cased as QString::toUpper does it (full mapping: ß → SS);
// unpaired surrogates stay as they are.
QString UpperCaseText(QStringView s);
// A well-spread 32-bit hash of the text's code units.
quint32 HashTextRaw(QStringView s);
// HashTextRaw(UpperCaseText(s)), without building the upper-cased text.
quint32 HashTextUpper(QStringView s);
// -1, 0 or 1: UpperCaseText(s) against an already upper-cased text, by code unit.
int CompareUpperWithRaw(QStringView s, QStringView upper);
// CompareTextWideFull over views: -1, 0 or 1.
int CompareUpperBoth(QStringView a, QStringView b);
