/*
 * Turns text that was read with the wrong code page into proper Unicode, and supplies the language
 * list from which a page is chosen. ConvertFromCodePage filters out text that needs no work, gets
 * the bytes back and passes them to DecodeCodePage, which decodes them with an ICU converter.
 * CodePageAvailable asks beforehand whether such a converter exists and remembers the answer. Both
 * obtain the converter from OpenConverter, and whoever receives one must close it.
 */
#include "editing/CodePages.h"

#include "core/Errors.h"
#include "core/TextUtils.h"
#include "core/UnicodeCompare.h"

#include <QCoreApplication>
#include <QHash>
#include <QLocale>
#include <QMutex>

#include <unicode/ucnv.h>

namespace {

// ICU knows the Windows code pages under several names, depending on its
// version and the page.
UConverter* OpenConverter(int codePage)
{
    // The names are tried in order and the first that opens wins; for 1252 they are
    // "windows-1252", "cp1252", "ibm-1252" and "windows-1252-2000". The caller owns the result and
    // must pass it to ucnv_close.
    const QByteArray n = QByteArray::number(codePage);
    for (const QByteArray& name : {QByteArray("windows-") + n, QByteArray("cp") + n, QByteArray("ibm-") + n,
                                   QByteArray("windows-") + n + QByteArray("-2000")}) {
        // Reset for every name, because ICU functions do nothing when they are handed an error
        // code that already holds a failure.
        UErrorCode err = U_ZERO_ERROR;
        UConverter* c = ucnv_open(name.constData(), &err);
        if (U_SUCCESS(err) && c)
            return c;
        if (c)
            ucnv_close(c);
    }
    // Null means that none of the names opened; the callers turn it into false or an exception.
    return nullptr;
}

} // namespace

// Each row holds the German caption, the code page and the Windows locale id. QT_TRANSLATE_NOOP
// merely marks the caption for translation, and LanguageCaption looks it up later under the same
// context, so the two context names must match. Callers refer to a row by its position, and
// DefaultLanguageIndex takes the first match, so reordering rows can change its result. The table
// is built once, on first use, and the reference stays valid afterwards.
const std::vector<TCodepageLanguage>& CodepageLanguages()
{
    static const std::vector<TCodepageLanguage> kLanguages = {
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Afrikaans"), 1252, 1078},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Albanisch"), 1250, 1052},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Arabisch"), 1256, 1025},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Aserbaidschanisch"), 1251, 2092},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Azerbaidschanisch"), 1254, 1068},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Baskisch"), 1252, 1069},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Belarussisch"), 1251, 1059},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Belgisch"), 1252, 2060},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Birmanisch"), 1252, 1109},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Bulgarisch"), 1251, 1026},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Chinesisch (traditionell)"), 950, 3076},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Chinesisch (vereinfacht)"), 936, 4100},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Dänisch"), 1252, 1030},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Deutsch"), 1252, 1031},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Englisch"), 1252, 3081},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Estnisch"), 1257, 1061},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Färöisch"), 1252, 1080},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Farsi"), 1256, 1065},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Finnisch"), 1252, 1035},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Französisch"), 1252, 1036},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Friesisch"), 1252, 1122},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "FYROM"), 1251, 1071},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Gälisch"), 1252, 2108},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Galizisch"), 1252, 1110},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Griechisch"), 1253, 1032},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Hebräisch"), 1255, 1037},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Indonesisch"), 1252, 1057},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Isländisch"), 1252, 1039},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Italienisch"), 1252, 1040},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Japanisch"), 932, 1041},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Kashmiri"), 1252, 1120},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Katalanisch"), 1252, 1027},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Kirgisisch"), 1251, 1088},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Koreanisch"), 949, 1042},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Kroatisch"), 1250, 1050},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Lettisch"), 1257, 1062},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Litauisch"), 1257, 1063},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Malaiisch"), 1252, 1086},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Manipuri"), 1252, 1112},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Mongolisch"), 1251, 1104},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Niederländisch"), 1252, 1043},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Norwegisch"), 1252, 1044},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Polnisch"), 1250, 1045},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Portugiesisch"), 1252, 2070},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Rätoromanisch"), 1252, 1047},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Rumänisch"), 1250, 1048},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Rumänisch (Moldawien)"), 1252, 2072},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Russisch"), 1251, 1049},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Russisch (Moldavien)"), 1252, 2073},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Samisch"), 1252, 1083},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Schwedisch"), 1252, 1053},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Serbisch (Kyrillisch)"), 1251, 3098},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Serbisch (Lateinisch)"), 1250, 2074},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Sesothisch"), 1252, 1072},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Sindhi"), 1252, 1113},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Slowakisch"), 1250, 1051},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Slowenisch"), 1250, 1060},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Sorbisch"), 1252, 1070},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Spanisch"), 1252, 11274},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Suaheli"), 1252, 1089},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Sutu"), 1252, 1072},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Tadschikisch"), 1251, 1064},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Tatarisch"), 1251, 1092},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Thailändisch"), 874, 1054},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Tschechisch"), 1250, 1029},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Tsonga"), 1252, 1073},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Tswana"), 1252, 1074},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Türkisch"), 1254, 1055},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Turkmenisch"), 1250, 1090},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Ukrainisch"), 1251, 1058},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Ungarisch"), 1250, 1038},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Urdu"), 1256, 1056},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Usbekisch (Kyrillisch)"), 1251, 2115},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Usbekisch (Lateinisch)"), 1254, 1091},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Venda"), 1252, 1075},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Vietnamesisch"), 1258, 1066},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Walisisch"), 1252, 1106},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Xhosa"), 1252, 1076},
        {QT_TRANSLATE_NOOP("TCodepageConversionForm", "Zulu"), 1252, 1077},
    };
    return kLanguages;
}

// Translates at the time of the call, so the caption follows the translator installed then. An
// index outside the table, such as -1 for no selection, gives an empty string.
QString LanguageCaption(int index)
{
    const auto& l = CodepageLanguages();
    if (index < 0 || index >= int(l.size()))
        return QString();
    return QCoreApplication::translate("TCodepageConversionForm", l[size_t(index)].Name);
}

// Finds the row to preselect for the user's language. For German the hash gives 0x07, and the row
// "Deutsch" matches because 1031 is 0x407 and its low ten bits are 7; for English, 3081 is 0xC09
// and gives 9.
int DefaultLanguageIndex()
{
    // The primary language of a Windows locale id is its low ten bits; the
    // user's language maps onto the few of them this program names.
    static const QHash<int, int> kPrimary = {
        {QLocale::German, 0x07}, {QLocale::English, 0x09}, {QLocale::Russian, 0x19}, {QLocale::French, 0x0C},
        {QLocale::Spanish, 0x0A}, {QLocale::Italian, 0x10}, {QLocale::Dutch, 0x13}, {QLocale::Polish, 0x15},
        {QLocale::Czech, 0x05}, {QLocale::Greek, 0x08}, {QLocale::Turkish, 0x1F}, {QLocale::Japanese, 0x11},
        {QLocale::Korean, 0x12}, {QLocale::Ukrainian, 0x22}, {QLocale::Bulgarian, 0x02}, {QLocale::Hungarian, 0x0E},
        {QLocale::Swedish, 0x1D}, {QLocale::Danish, 0x06}, {QLocale::Finnish, 0x0B}, {QLocale::Portuguese, 0x16},
    };
    // A language missing from the hash gives -1. A masked id lies between 0 and 1023, so no row
    // can match it and the fallback below applies.
    const int primary = kPrimary.value(QLocale().language(), -1);
    const auto& l = CodepageLanguages();
    for (size_t i = 0; i < l.size(); ++i)
        if ((l[i].LocaleId & 0x3FF) == primary)
            return int(i);
    // Falls back to the first row, so the result is a valid index in every case.
    return 0;
}

// Opens a converter as a test and closes it at once. The answer is kept per code page, a negative
// one too, so later calls skip the name search.
bool CodePageAvailable(int codePage)
{
    static QMutex lock;
    static QHash<int, bool> known;
    // Held until the return, since the hash is shared by all threads; a second thread asking for
    // the same page waits and then finds the stored answer.
    QMutexLocker guard(&lock);
    auto it = known.find(codePage);
    if (it != known.end())
        return *it;
    UConverter* c = OpenConverter(codePage);
    if (c)
        ucnv_close(c);
    known.insert(codePage, c != nullptr);
    return c != nullptr;
}

// Decodes the bytes as text of the given code page. Raises EMelomark when the page has no
// converter or ICU reports a failure. Bytes without a mapping are no failure by ICU's default:
// they come out as the replacement character.
QString DecodeCodePage(const QByteArray& bytes, int codePage)
{
    UConverter* c = OpenConverter(codePage);
    if (!c)
        throw EMelomark(QCoreApplication::translate("TCodepageConversionForm",
                                                    "Die Codepage %1 ist auf diesem System nicht verfügbar.")
                            .arg(codePage));
    // Two UTF-16 units per byte plus four spare ones: 10 bytes get 24 units. The spare units leave
    // room for the terminating zero and keep the buffer non-empty for empty input. If the room
    // still ran out, ICU would report an overflow, which ends in the exception below.
    std::vector<UChar> out(size_t(bytes.size()) * 2 + 4);
    UErrorCode err = U_ZERO_ERROR;
    // The byte count is passed explicitly, so a zero byte inside the text does not end it. The
    // result n is the length without the terminating zero.
    const int32_t n = ucnv_toUChars(c, out.data(), int32_t(out.size()), bytes.constData(), int32_t(bytes.size()), &err);
    // Closed before the error check, so that the exception does not leak the converter.
    ucnv_close(c);
    if (U_FAILURE(err))
        throw EMelomark(QStringLiteral("Code page %1: conversion failed (%2)").arg(QString::number(codePage),
                                                                                    QString::fromLatin1(u_errorName(err))));
    // UChar and QChar are both 16-bit UTF-16 units, so the buffer can be read as QChar; the string
    // copies n of them before the buffer goes away.
    return QString(reinterpret_cast<const QChar*>(out.data()), n);
}

// Repairs text whose bytes were once taken for the wrong page: it goes back to bytes and is
// decoded anew. If "ï" goes back to the byte 0xEF, page 1251 reads it as the Cyrillic "п".
QString ConvertFromCodePage(const QString& text, int codePage)
{
    // Must come before the way back to bytes: text for which HasWideChars answers true is returned
    // as it is and never reaches WideToAnsiString.
    if (HasWideChars(text))
        return text;
    // Stays true for an empty text as well, which then returns unchanged.
    bool ascii = true;
    for (const QChar c : text)
        ascii = ascii && c.unicode() < 0x80;
    // Every code page of the table keeps plain ASCII as it is.
    if (ascii)
        return text;
    // The converter is first needed here, so a missing code page raises for text with characters
    // from U+0080 up, while plain ASCII passes without an error. A caller that wants to know
    // beforehand asks CodePageAvailable.
    return DecodeCodePage(WideToAnsiString(text), codePage);
}
