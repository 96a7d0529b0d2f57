#pragma once
// Sets of picture types (bit n = type n) as the commit stores and shows them:
// the comma text of the stored list and the names a user reads. The
// picture-type dialog offers the types 0..20.
#include <QString>
#include <QtGlobal>

constexpr int kPictureTypeCount = 21;

// "0, 1, …, 20".
QString PictureTypesAllText();
// Bits 0..20.
quint32 PictureTypesAllSet();
// The numbers of a comma text (commas and blanks separate); entries that are
// no integer are passed over, numbers outside 0..23 add nothing.
quint32 PictureTypeTextToSet(const QString& text);
// The types 0..20 of the set, ascending, joined by ", "; empty for none.
QString PictureTypeSetToText(quint32 set);
// "Keine" for an empty set, "Alle" when all 21 types are in it, else the
// names of the types 0..20 in it joined by ", ".
QString PictureTypeSetToDisplayText(quint32 set);
