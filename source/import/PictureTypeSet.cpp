/*
 * Converts picture types between a bit set, the stored comma text and the names shown to a user.
 * Text read by PictureTypeTextToSet comes back from PictureTypeSetToText in ascending order and
 * without duplicates, and no state is kept between calls.
 */
#include "import/PictureTypeSet.h"

#include "core/Translator.h"
#include "tags/ID3Access.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>

namespace {

const TTranslator Tr("TSelectPictureTypeForm");
} // namespace

QString PictureTypesAllText()
{
    QStringList parts;
    for (int i = 0; i < kPictureTypeCount; ++i)
        parts << QString::number(i);
    return parts.join(QStringLiteral(", "));
}

quint32 PictureTypesAllSet()
{
    // With 21 types this is 2^21 - 1 = 0x1FFFFF.
    return (1u << kPictureTypeCount) - 1;
}

quint32 PictureTypeTextToSet(const QString& text)
{
    quint32 set = 0;
    static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
    // "3, 1 3,x" gives bits 1 and 3, the value 10: the second 3 changes nothing and x fails toInt.
    for (const QString& part : text.split(separators, Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = part.toInt(&ok);
        if (ok && n >= 0 && n <= 23)
            set |= 1u << n;
    }
    return set;
}

QString PictureTypeSetToText(quint32 set)
{
    QStringList parts;
    for (int i = 0; i < kPictureTypeCount; ++i)
        if (set & (1u << i))
            parts << QString::number(i);
    return parts.join(QStringLiteral(", "));
}

QString PictureTypeSetToDisplayText(quint32 set)
{
    if (set == 0)
        return Tr("Keine");
    // Masked first, so bits above 20 do not affect the comparison.
    if ((set & PictureTypesAllSet()) == PictureTypesAllSet())
        return Tr("Alle");
    QStringList names;
    for (int i = 0; i < kPictureTypeCount; ++i)
        if (set & (1u << i))
            names << GetPictureTypeName(i);
    return names.join(QStringLiteral(", "));
}
