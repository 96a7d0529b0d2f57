/*
 * Turns a position in the quality list into a lame option and a complete command line template.
 * The texts and the options are tied together by index alone, so both have to change together with
 * LameQualityCount.
 */
#include "media/LameQuality.h"

#include "core/Translator.h"
#include "media/LameAccess.h"

#include <QCoreApplication>

namespace {
const TTranslator Tr("TLameQuality");
} // namespace

QStringList LameQualityTexts()
{
    return {Tr("höchste (320 kBit/s CBR)"),
            Tr("0: sehr hoch (220-260 kBit/s VBR)"),
            Tr("1: hoch (190-250 kBit/s VBR)"),
            Tr("2: standard (170-210 kBit/s VBR)"),
            Tr("3: gut (150-195 kBit/s VBR)"),
            Tr("4: mittel (140-185 kBit/s VBR)"),
            Tr("5: akzeptabel (120-150 kBit/s VBR)"),
            Tr("6: niedrig (100-130 kBit/s VBR)"),
            Tr("7: niedriger (80-120 kBit/s VBR)"),
            Tr("8: sehr niedrig (70-105 kBit/s VBR)"),
            Tr("9: niedrigste (45-85 kBit/s VBR)")};
}

QString LameOptionForQuality(int index)
{
    if (index == 0)
        return QStringLiteral("-b 320");
    // The list position is one ahead of the VBR level because entry 0 is the fixed bit rate: index
    // 3, "2: standard", gives "-V 2".
    if (index >= 1 && index < LameQualityCount)
        return QStringLiteral("-V %1").arg(index - 1);
    return QString();
}

QString LameProgramWord()
{
    QString lame = TLameAccess::GetEncoderPath();
    if (lame.isEmpty())
        return QStringLiteral("lame");
    return lame.contains(QLatin1Char(' ')) ? QLatin1Char('"') + lame + QLatin1Char('"') : lame;
}

QString LameCommandLineForQuality(int index)
{
    const QString option = LameOptionForQuality(index);
    if (option.isEmpty())
        return QString();
    // No arg call runs over this text, so the doubled percent signs reach the template unchanged.
    return LameProgramWord() + QLatin1Char(' ') + option + QStringLiteral(" \"%%sourcefilename%%\" \"%%targetfilename%%\"");
}
