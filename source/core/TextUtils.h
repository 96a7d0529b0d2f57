#pragma once
// Small conversions the whole program shares: escaping, gain values, placeholder
// names, duration/day/size texts, version numbers, hexadecimal and GUID texts,
// database values (variants), the program data block inside tag comments, folder
// sort orders, channel modes and extension families. Pure functions, safe on any
// thread.
//
// Dates are day numbers since 1899-12-30 (the fraction is the time of day);
// durations are day fractions. Numbers shown to the user use the default
// QLocale, which follows the language in use.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>
#include <cstdint>
#include <functional>

class QDateTime;
class QIODevice;

// --- Escaping and small text operations ------------------------------------

// "-1" for true, "0" for false: Booleans as logs, folder settings files and
// the settings store's log lines write them.
inline QString BoolToText(bool v) { return v ? QStringLiteral("-1") : QStringLiteral("0"); }

// "&" → "&&", then "\" → "/".
QString EscapeMenuCaption(const QString& s);
// "\" → "\\", then CR → "\r", LF → "\n": a text stored on one line.
QString EscapeText(const QString& s);
// "\r" → CR, "\n" → LF, then "\\" → "\".
QString UnescapeText(const QString& s);
// Every pair of backslashes becomes CR LF, pairing from the end of the text.
QString DecodeLineBreaks(const QString& s);
QString RemoveDoubleSpaces(const QString& s);
// Without blanks and control characters (up to U+0020) at either end; with
// unicodeSpaces also without other white space (no-break and wide spaces),
// as names of files and folders want it. Inline, so that programs that link
// no more than Qt Core use it too.
inline QString TrimControls(const QString& s, bool unicodeSpaces = false)
{
    auto trimmed = [unicodeSpaces](QChar c) { return c.unicode() <= 0x20 || (unicodeSpaces && c.isSpace()); };
    qsizetype b = 0, e = s.size();
    while (b < e && trimmed(s.at(b)))
        ++b;
    while (e > b && trimmed(s.at(e - 1)))
        --e;
    return s.mid(b, e - b);
}
// The text before the first " :: ", trimmed; the whole text when there is none.
QString CutAtDoubleColon(const QString& s);
// Without the suffix (ignoring case), trimmed, when the text ends with it.
QString RemoveSuffixText(const QString& s, const QString& suffix);
// Longer than maxLength: the first maxLength-3 characters plus "...".
QString ShortenText(const QString& s, int maxLength);
QString QuoteIfNeeded(const QString& s);
// A cell of a CSV file as a spreadsheet should show it: a text it would run
// as a formula (beginning with "=", "+", "-", "@", a tab or a carriage
// return, also inside the double quotes QuoteIfNeeded keeps) gets an
// apostrophe before it, which makes it text; plain numbers stay as they are.
QString SpreadsheetSafeText(const QString& s);
// The text as a literal part of a LIKE pattern with "escape '!'": its own
// "%", "_" and "!" are preceded by "!".
QString EscapeLike(const QString& s);
QString UnquoteString(const QString& s);
QChar FirstCharOrSpace(const QString& s);
// The text begins with the prefix, ignoring case.
bool StartsText(const QString& s, const QString& prefix);
bool IsLowerCase(const QString& s);
bool IsUpperCase(const QString& s);
bool IsWideChar(QChar c);
bool HasWideChars(const QString& s);
// Entries whose first characters, as 8-bit text, equal the prefix ignoring case.
int CountItemsWithPrefix(const QByteArray& prefix, const QStringList& list);
// Index of the first entry equal to the text ignoring case; -1 when none.
int IndexOfText(const QByteArray& text, const QList<QByteArray>& list);
// Sorted ascending, duplicates removed.
void SortUniqueList(QList<int>& list);
// Keeps ! $ ' ( ) * - . @ _ digits and ASCII letters; every other byte → %XX.
QByteArray URLEncodeAnsi(const QByteArray& s);
// The album name without a numbered ending (" Vol. 2", " Disc 3", " 2"); empty
// when the name has none.
QString GetAlbumBaseName(const QString& albumName);
// Installed by the layer that knows the setting UseSubfolderForMultiDiscAlbum and
// the merge engine's disc-name rule: returns the name without its disc part when
// that setting is on, else the name unchanged. Without a hook names stay as they are.
void SetAlbumNameWithoutDiscHook(std::function<QString(const QString&)> hook);
// A placeholder name ("Unknown", "New album 2", "Various Artists", blank): the
// placeholder word or phrase alone, or followed only by blanks and a number. A
// real name that merely begins with such a word is not a placeholder.
bool IsUnknownAlbum(const QString& name);
bool IsUnknownArtist(const QString& name);

// --- Gain values (decibels; -100 means none) --------------------------------

constexpr double NoGainValue = -100.0;
// "-3.5 dB" → -3.5; empty or unreadable → -100.
double ParseGainValue(const QByteArray& s);
// "+0.000" style with the user's decimal separator; empty when hasValue is false.
QString FormatGainValue(bool hasValue, double value);

// --- Dates, durations and sizes ----------------------------------------------

double DateTimeToDayNumber(const QDateTime& dt);
QDateTime DayNumberToDateTime(double day);
double TruncToFloat(double value);
// The same date at 23:59:59.999.
double EndOfDay(double date);
// 1 January of the year; a year of 0 or less means 1900; 0 when out of range.
double YearToDate(int year);
// 0 when the date cannot be decoded.
int YearOfDate(double date);
// "NN:SS" below one hour, else "HH:NN:SS" (hours counted on past 24).
QByteArray FormatDuration(double duration);
// "1 Tag, HH:NN:SS", "3 Tage, HH:NN:SS" or "HH:NN:SS".
QByteArray FormatDurationWithDays(double duration);
// Like FormatDurationWithDays; more than 7 days give " > 1 Woche?!" alone.
QString FormatElapsedDays(double duration);
// The day part for any number of days, then the time.
QString FormatDaysAndTime(double duration);
// "1.5 KB", "1.0 MB", "51,200 KB" (coarse) … with the user's separators.
QString FormatFileSize(bool coarse, qint64 bytes);

// --- Numbers, hexadecimal and GUID texts --------------------------------------

// 7,3 → "007"; -5,3 → "0-5" (the zeros stand before the sign).
QString IntToZeroPaddedStr(qint64 value, int width);
QString ZeroPadStr(const QString& s, int width);
// Throws EMelomark "Invalid hexadecimal value".
int HexDigitToInt(char c);
// Optional "0x"; "" and "0x" give 0. Throws on a bad digit.
qint64 HexToInt(const QByteArray& s);
// One byte per pair of digits (first digit high); an odd last digit is ignored.
void HexToStream(const QByteArray& s, QIODevice& stream);
// Two lower-case digits per byte, with "0x" in front when withPrefix is set.
QByteArray BytesToHex(const void* bytes, int count, bool withPrefix);
QByteArray BytesToHex(const QByteArray& bytes, bool withPrefix);
// The 16 bytes in memory order: the first three fields low byte first.
QByteArray GUIDToHex(const QUuid& guid);
QByteArray CreateGUIDHex();
// Up to four dot-separated numbers; missing or non-numeric parts are 0.
void ParseVersion(const QString& text, int& major, int& minor, int& release, int& build);
// -1, 0 or 1, comparing the four parts as integers. With ignoreNewerBuild a
// newer build (fourth part) of a counts as equal. Throws EMelomark when a part
// that decides is not a number.
int CompareVersions(const QString& a, const QString& b, bool ignoreNewerBuild);
qint32 EncodeFolderSortOrder(int level1, int level2, int level3);
void DecodeFolderSortOrder(qint32 value, int& level1, int& level2, int& level3);
// Channel modes as the tag back ends report them: 0 stereo, 1 joint stereo,
// 2 dual channel, 3 mono.
int ChannelModeRank(int mode);
QString ChannelModeToText(int mode);

// --- Database values ----------------------------------------------------------

// Neither invalid (empty) nor null.
bool VarHasValue(const QVariant& v);
int VarToInt(const QVariant& v);
bool VarIntAsBoolean(const QVariant& v);
// Texts are read with "." as decimal separator; throws EMelomark
// "Invalid float value: <text>" when a text is not a number.
double VarToFloat(const QVariant& v);
bool VarToBool(const QVariant& v);
QVariant BoolToVariant(bool b);
// The value when hasValue, else null.
QVariant FloatToVariantOrNull(bool hasValue, double value);
// -1 for true, 0 for false (flags kept in pointer lists).
std::intptr_t BoolToPointer(bool b);

// --- Program data block inside tag comments -----------------------------------

bool HasMeloMKBlock(const QString& s);
QString ExtractMeloMKBlock(const QString& s);
QString RemoveMeloMKBlock(const QString& s);

// --- Extension families (compared without a leading ".", ignoring case) ------

bool IsAudioExtension(const QString& ext);
bool IsVideoExtension(const QString& ext);
bool IsPlaylistExtension(const QString& ext);
bool IsSCNExtension(const QString& ext);
// Also trims; false for an empty text.
bool IsExecutableExtension(const QString& ext);
bool IsAudioFile(const QString& fileName);
bool IsVideoFile(const QString& fileName);
bool IsPlaylistFile(const QString& fileName);
bool IsSCNFile(const QString& fileName);
// "MP3,WMA,FLAC,…" for display and dialogs.
QString GetAudioExtensionList();
// "*.MP3;*.WMA;…" for open dialogs.
QString GetAudioFileMask();
