#pragma once
// The program's own Unicode text comparisons. Sorting, the database collations
// and name matching all go through these, so every place orders names the same
// way regardless of the C locale.
#include <QByteArray>
#include <QString>

// -1, 0 or 1. An empty text sorts before any non-empty one; otherwise both texts
// are upper-cased and compared by UTF-16 code unit.
int CompareTextWideFull(const QString& s1, const QString& s2);
// Same result as CompareTextWideFull, but when the lengths differ by more than 5
// only the first (shorter length + 1) characters of the longer text take part,
// which spares upper-casing long tails that cannot change the answer.
int CompareTextWide(const QString& s1, const QString& s2);
// -1, 0 or 1 with the rules of CompareTextWideFull, case-sensitive.
int CompareStrWide(const QString& s1, const QString& s2);
// Equal lengths and equal under full Unicode case folding.
bool SameTextWide(const QString& s1, const QString& s2);
// Repairs text that is really UTF-8 read as 8-bit characters ("MÃ¼ller" →
// "Müller"); any other text comes back unchanged.
QString DecodeUTF8IfValid(const QString& s);
// The text in the 8-bit code page (Windows-1252); characters it cannot hold
// become "?".
QByteArray WideToAnsiString(const QString& s);
// The reverse of WideToAnsiString.
QString AnsiToWideString(const QByteArray& s);
