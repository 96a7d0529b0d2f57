/*
 * Converts between the values the program works with and the texts it shows, stores or compares.
 * The file-local helpers carry the shared rules: FormatClock and SaneDuration feed the duration
 * texts, IsPlaceholder both unknown-name tests, VersionParts both version functions, and
 * UpperExtension with InFamily the extension tests. Bad input mostly yields a neutral result such
 * as 0, an empty text or NoGainValue, while hexadecimal, version comparison and VarToFloat throw
 * EMelomark. The one piece of mutable shared state is the album hook, which its setter and
 * GetAlbumBaseName reach under the same mutex.
 */
#include "core/TextUtils.h"

#include "core/Errors.h"
#include "core/Translator.h"
#include "core/UnicodeCompare.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QIODevice>
#include <QLocale>
#include <QMutex>
#include <QRegularExpression>
#include <QTimeZone>
#include <algorithm>
#include <cmath>

namespace {

const TTranslator Tr("TextUtils");

const QDate& DayZero()
{
    static const QDate zero(1899, 12, 30);
    return zero;
}

constexpr qint64 kMsPerDay = 86400000;

// "HH:NN:SS" (hours run on past 24) or "NN:SS" for a non-negative duration.
QByteArray FormatClock(double duration, bool withHours)
{
    // Written as a negated comparison so that NaN, which fails every comparison, also ends up as
    // 0.
    if (!(duration > 0) || !std::isfinite(duration))
        duration = 0;
    // The cap of 1e9 days gives at most 8.64e16 ms, which fits qint64. Rounding to whole
    // milliseconds first keeps a product that falls a hair below a full second from losing that
    // second in the division: 0.5 gives 43200000 ms and "12:00:00".
    const qint64 ms = qint64(std::llround(std::min(duration, 1e9) * double(kMsPerDay)));
    const qint64 totalSeconds = ms / 1000;
    const qint64 h = totalSeconds / 3600;
    const qint64 n = (totalSeconds / 60) % 60;
    const qint64 s = totalSeconds % 60;
    char buf[64];
    if (withHours)
        std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", (long long)h, (long long)n, (long long)s);
    else
        std::snprintf(buf, sizeof buf, "%02lld:%02lld", (long long)(totalSeconds / 60), (long long)s);
    return QByteArray(buf);
}

QString DayPart(qint64 days)
{
    if (days == 1)
        return QStringLiteral("1 ") + Tr("Tag") + QStringLiteral(", ");
    return QString::number(days) + QStringLiteral(" ") + Tr("Tage") + QStringLiteral(", ");
}

// Durations as the day texts take them: not negative, and bounded so that
// absurd values cannot overflow the arithmetic.
double SaneDuration(double duration)
{
    // Infinity counts as unusable and becomes 0; it is not cut down to the upper bound.
    if (!std::isfinite(duration) || duration <= 0)
        return 0;
    return std::min(duration, 1e9);
}

qint64 WholeDays(double duration)
{
    return qint64(std::trunc(SaneDuration(duration)));
}

// The placeholder phrase alone, or followed by blanks and a number.
bool IsPlaceholder(const QString& trimmed, const QString& phrase)
{
    if (trimmed.size() < phrase.size() || !StartsText(trimmed, phrase))
        return false;
    qsizetype i = phrase.size();
    if (i == trimmed.size())
        return true;
    while (i < trimmed.size() && trimmed.at(i).isSpace())
        ++i;
    const qsizetype digitsStart = i;
    while (i < trimmed.size() && trimmed.at(i).isDigit())
        ++i;
    // Needs at least one digit and nothing after the digits, so "unknown 2 live" is not a
    // placeholder.
    return i > digitsStart && i == trimmed.size();
}

// A function-local static, so it is constructed on first use. Hold AlbumHookLock whenever the
// returned reference is read or assigned.
std::function<QString(const QString&)>& AlbumHook()
{
    static std::function<QString(const QString&)> hook;
    return hook;
}

QMutex& AlbumHookLock()
{
    static QMutex lock;
    return lock;
}

// Brings an extension into the form the family lists use: ".mp3" and "mp3" both become "MP3". One
// leading dot is removed and blanks stay.
QString UpperExtension(const QString& ext)
{
    QString e = ext.toUpper();
    if (e.startsWith(u'.'))
        e.remove(0, 1);
    return e;
}

QString FileExtension(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot < 0)
        return QString();
    // A dot before the last separator belongs to a folder name: in "music.old/song" the dot is at
    // 5 and the slash at 9, so there is no extension. The colon covers names that follow a drive
    // letter directly.
    const qsizetype sep = std::max({fileName.lastIndexOf(u'/'), fileName.lastIndexOf(u'\\'), fileName.lastIndexOf(u':')});
    if (dot < sep)
        return QString();
    return fileName.mid(dot + 1);
}

// Compares exactly, so the caller must pass upper-case text without the dot. An empty extension
// matches none of the families.
bool InFamily(const QString& upperExt, std::initializer_list<const char*> family)
{
    for (const char* e : family)
        if (upperExt == QLatin1String(e))
            return true;
    return false;
}

} // namespace

// --- Escaping and small text operations ------------------------------------

QString EscapeMenuCaption(const QString& s)
{
    QString r = s;
    // Qt menus read a single ampersand as the mark of a shortcut letter; a doubled one is shown as
    // a plain ampersand.
    r.replace(QStringLiteral("&"), QStringLiteral("&&"));
    r.replace(u'\\', u'/');
    return r;
}

QString EscapeText(const QString& s)
{
    QString r = s;
    // Backslashes must go first. Done last, this step would also double the backslashes that the
    // CR and LF replacements put in.
    r.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
    r.replace(QStringLiteral("\r"), QStringLiteral("\\r"));
    r.replace(QStringLiteral("\n"), QStringLiteral("\\n"));
    return r;
}

QString UnescapeText(const QString& s)
{
    QString r = s;
    r.replace(QStringLiteral("\\r"), QStringLiteral("\r"));
    r.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    r.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    return r;
}

QString DecodeLineBreaks(const QString& s)
{
    QString r = s;
    // Walks backwards so that an odd run keeps its first backslash: of three in a row, the last
    // two become the line break. Two characters replace two, so the positions still to be visited
    // do not shift.
    qsizetype i = r.size() - 1;
    while (i >= 1) {
        if (r.at(i) == u'\\' && r.at(i - 1) == u'\\') {
            r.replace(i - 1, 2, QStringLiteral("\r\n"));
            i -= 2;
        } else {
            --i;
        }
    }
    return r;
}

QString RemoveDoubleSpaces(const QString& s)
{
    QString r = s;
    // One pass only halves a run: four spaces become two, then one. Hence the repetition until no
    // pair is left. Tabs and other white space are not touched.
    while (r.contains(QStringLiteral("  ")))
        r.replace(QStringLiteral("  "), QStringLiteral(" "));
    return r;
}

QString CutAtDoubleColon(const QString& s)
{
    const qsizetype p = s.indexOf(QStringLiteral(" :: "));
    return p < 0 ? s : s.left(p).trimmed();
}

QString RemoveSuffixText(const QString& s, const QString& suffix)
{
    // A text that does not end with the suffix comes back exactly as given; trimming happens only
    // after a cut.
    if (suffix.isEmpty() || s.size() < suffix.size())
        return s;
    if (!SameTextWide(s.right(suffix.size()), suffix))
        return s;
    return s.left(s.size() - suffix.size()).trimmed();
}

QString ShortenText(const QString& s, int maxLength)
{
    if (s.size() <= maxLength)
        return s;
    // With maxLength 10, a longer text keeps 7 characters plus the dots. The lower bound of 0
    // matters because QString::left returns the whole text for a negative length; limits below 3
    // therefore give just the three dots.
    return s.left(std::max(0, maxLength - 3)) + QStringLiteral("...");
}

// Works in a single pass, so an added "!" is never escaped again: "50%_a!" becomes "50!%!_a!!".
// The pattern only matches as intended when the query names "!" as its escape character.
QString EscapeLike(const QString& s)
{
    QString r;
    r.reserve(s.size() + 4);
    for (const QChar c : s) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('!'))
            r += QLatin1Char('!');
        r += c;
    }
    return r;
}

// Inner quotes are doubled before the outer pair is added: say "hi" becomes "say ""hi""". A text
// that already begins and ends with a quote passes unchanged, and its inside is not examined. An
// empty text stays empty and gets no quotes.
QString QuoteIfNeeded(const QString& s)
{
    if (s.isEmpty())
        return s;
    if (s.size() >= 2 && s.startsWith(u'"') && s.endsWith(u'"'))
        return s;
    QString inner = s;
    inner.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QStringLiteral("\"") + inner + QStringLiteral("\"");
}

QString SpreadsheetSafeText(const QString& s)
{
    // Looks through an outer pair of quotes, since the spreadsheet drops them and judges the first
    // character behind them.
    const bool wrapped = s.size() >= 2 && s.startsWith(u'"') && s.endsWith(u'"');
    const QStringView seen = wrapped ? QStringView(s).mid(1, s.size() - 2) : QStringView(s);
    if (seen.isEmpty())
        return s;
    const QChar first = seen.front();
    if (first != u'=' && first != u'+' && first != u'-' && first != u'@' && first != u'\t' && first != u'\r')
        return s;
    // Signed numbers begin with a formula character too but must stay numbers: "-12,5" passes
    // unchanged, while "-12-3" gets the apostrophe.
    static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]+([.,][0-9]+)?$"));
    if (number.match(seen).hasMatch())
        return s;
    // In a quoted cell the apostrophe has to go inside the opening quote, so that the quotes still
    // enclose the whole cell: "=A1" in quotes becomes "'=A1" in quotes.
    return wrapped ? QStringLiteral("\"'") + s.mid(1) : QStringLiteral("'") + s;
}

// Undoes the quoting of QuoteIfNeeded: takes off the outer pair, then turns doubled quotes back
// into single ones. A text without both outer quotes is returned as it is, doubled quotes
// included.
QString UnquoteString(const QString& s)
{
    if (s.size() < 2 || !s.startsWith(u'"') || !s.endsWith(u'"'))
        return s;
    QString inner = s.mid(1, s.size() - 2);
    inner.replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return inner;
}

QChar FirstCharOrSpace(const QString& s)
{
    return s.isEmpty() ? QChar(u' ') : s.at(0);
}

bool StartsText(const QString& s, const QString& prefix)
{
    if (prefix.size() > s.size())
        return false;
    return SameTextWide(s.left(prefix.size()), prefix);
}

// Compares with the converted text, so a text without letters, such as "123", counts as lower case
// and as upper case.
bool IsLowerCase(const QString& s) { return s == s.toLower(); }
bool IsUpperCase(const QString& s) { return s == s.toUpper(); }
// Wide means beyond the Latin-1 range, judged per UTF-16 unit: U+00FF is not wide, U+0100 is.
bool IsWideChar(QChar c) { return c.unicode() > 255; }

bool HasWideChars(const QString& s)
{
    for (QChar c : s)
        if (c.unicode() > 255)
            return true;
    return false;
}

int CountItemsWithPrefix(const QByteArray& prefix, const QStringList& list)
{
    const QString widePrefix = AnsiToWideString(prefix);
    int count = 0;
    for (const QString& entry : list) {
        const QByteArray head = WideToAnsiString(entry.left(prefix.size()));
        // The length test drops entries shorter than the prefix before the texts are compared.
        if (head.size() == prefix.size() && CompareTextWide(AnsiToWideString(head), widePrefix) == 0)
            ++count;
    }
    return count;
}

int IndexOfText(const QByteArray& text, const QList<QByteArray>& list)
{
    const QString wide = AnsiToWideString(text);
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list.at(i).size() == text.size() && CompareTextWide(AnsiToWideString(list.at(i)), wide) == 0)
            return int(i);
    return -1;
}

void SortUniqueList(QList<int>& list)
{
    // std::unique removes only neighbouring duplicates, so the list has to be sorted first.
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
}

QByteArray URLEncodeAnsi(const QByteArray& s)
{
    static const char digits[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(s.size() * 3);
    for (char ch : s) {
        // Plain char may be signed; without the cast a byte above 127 would give a negative index
        // into the digits. As it is, byte 0xE4 becomes "%E4".
        const uchar c = uchar(ch);
        const bool keep = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')
            || c == '!' || c == '$' || c == '\'' || c == '(' || c == ')' || c == '*' || c == '-'
            || c == '.' || c == '@' || c == '_';
        if (keep) {
            out.append(char(c));
        } else {
            out.append('%');
            out.append(digits[c >> 4]);
            out.append(digits[c & 15]);
        }
    }
    return out;
}

// Replaces the hook for the whole process; passing an empty function removes it.
void SetAlbumNameWithoutDiscHook(std::function<QString(const QString&)> hook)
{
    QMutexLocker lock(&AlbumHookLock());
    AlbumHook() = std::move(hook);
}

// Strips in three steps: the hook's disc part, then trailing digits, blanks and joining signs,
// then a volume word. "Best Of Vol. 2" becomes "Best Of Vol." and then "Best Of"; "Hits 1 & 2"
// becomes "Hits". A name made up of digits alone, such as "1989", leaves nothing and gives an
// empty result.
QString GetAlbumBaseName(const QString& albumName)
{
    QString name = albumName.trimmed();
    {
        std::function<QString(const QString&)> hook;
        {
            QMutexLocker lock(&AlbumHookLock());
            // Copies the hook and calls it after the lock is released. QMutex is not recursive, so
            // a hook that itself called this function or the setter would deadlock if the lock
            // were still held.
            hook = AlbumHook();
        }
        if (hook)
            name = hook(name);
    }
    qsizetype end = name.size();
    while (end > 0) {
        const QChar c = name.at(end - 1);
        if (c.isDigit() || c == u' ' || c == u'+' || c == u'-' || c == u'&')
            --end;
        else
            break;
    }
    name = name.left(end).trimmed();
    // The leading blank in each suffix protects words that merely end in these letters, such as
    // "Revol". Each suffix is tried on the result of the one before, so two stacked words can both
    // go.
    for (const char* suffix : {" vol", " vol.", " volume", " disc", " disk", " part"})
        name = RemoveSuffixText(name, QLatin1String(suffix));
    // Compares with the original name, not the hook's result, so a disc part that only the hook
    // removed still counts as a numbered ending.
    if (CompareTextWide(name, albumName.trimmed()) == 0)
        return QString();
    return name;
}

bool IsUnknownAlbum(const QString& name)
{
    const QString t = name.trimmed();
    if (t.isEmpty())
        return true;
    if (SameTextWide(t, Tr("Unbekanntes Album")))
        return true;
    // The fixed German and English phrases stand beside the translated one so that placeholders
    // are recognised whatever language the program runs in now.
    const QString phrases[] = {Tr("Neues Album"), QStringLiteral("unbekannt"), QStringLiteral("unbekanntes album"),
                               QStringLiteral("unknown"), QStringLiteral("unknown album"), QStringLiteral("neues album"),
                               QStringLiteral("new album")};
    for (const QString& p : phrases)
        if (IsPlaceholder(t, p))
            return true;
    return false;
}

bool IsUnknownArtist(const QString& name)
{
    const QString t = name.trimmed();
    if (t.isEmpty())
        return true;
    if (SameTextWide(t, Tr("Unbekannter Interpret")))
        return true;
    const QString phrases[] = {Tr("Neuer Interpret"), QStringLiteral("neuer Interpret"), QStringLiteral("new artist"),
                               QStringLiteral("unbekannt"), QStringLiteral("unknown"), QStringLiteral("unknown artist"),
                               QStringLiteral("unknown artists"), QStringLiteral("various"),
                               QStringLiteral("various artist"), QStringLiteral("various artists")};
    for (const QString& p : phrases)
        if (IsPlaceholder(t, p))
            return true;
    return false;
}

// --- Gain values ---------------------------------------------------------------

double ParseGainValue(const QByteArray& s)
{
    QByteArray t = s.trimmed();
    // The unit is cut off in two ways: at the first blank for "-3.5 dB", at the "d" for "-3.5dB".
    // Only a lower-case "d" is looked for.
    const qsizetype blank = t.indexOf(' ');
    if (blank >= 0)
        t.truncate(blank);
    const qsizetype d = t.indexOf('d');
    if (d >= 0)
        t.truncate(d);
    if (t.isEmpty())
        return NoGainValue;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return NoGainValue;
    return v;
}

QString FormatGainValue(bool hasValue, double value)
{
    if (!hasValue)
        return QString();
    if (!std::isfinite(value))
        return QString();
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // Negative zero compares equal to 0 and is replaced by a plain one; otherwise the sign added
    // below would give "+-0.000".
    QString text = locale.toString(value == 0 ? 0.0 : value, 'f', 3);
    if (value >= 0)
        text.prepend(u'+');
    return text;
}

// --- Dates, durations and sizes ------------------------------------------------

double DateTimeToDayNumber(const QDateTime& dt)
{
    // An invalid date gives 0, which is also the number of midnight on day zero, so callers cannot
    // tell the two apart by the result.
    if (!dt.isValid())
        return 0;
    const qint64 days = DayZero().daysTo(dt.date());
    const qint64 ms = dt.time().msecsSinceStartOfDay();
    const double frac = double(ms) / double(kMsPerDay);
    // Before day zero the fraction still counts forward from midnight, but the
    // number as a whole runs negative (-1.25 is 29 Dec 1899, 06:00).
    return days >= 0 ? double(days) + frac : double(days) - frac;
}

// Whole part and fraction are taken apart towards zero and the fraction is used without its sign,
// matching DateTimeToDayNumber: -1.25 is day -1 at 06:00. As a consequence -0.25 and 0.25 give the
// same moment. Non-finite numbers and those beyond three million days either way give an invalid
// date-time.
QDateTime DayNumberToDateTime(double day)
{
    if (!std::isfinite(day) || std::fabs(day) > 3.0e6)
        return QDateTime();
    const double whole = std::trunc(day);
    const double frac = std::fabs(day - whole);
    qint64 ms = qint64(std::llround(frac * double(kMsPerDay)));
    qint64 days = qint64(whole);
    // Rounding can reach a full day, which QTime cannot hold. 1.9999999999 rounds to 86400000 ms
    // and becomes day 2 at midnight.
    if (ms >= kMsPerDay) {
        ms -= kMsPerDay;
        days += day >= 0 ? 1 : -1;
    }
    return QDateTime(DayZero().addDays(days), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

// Drops the time of day by cutting towards zero, which keeps the date on both sides of day zero:
// -1.25 gives -1, where rounding down would give the day before.
double TruncToFloat(double value) { return std::trunc(value); }

double EndOfDay(double date)
{
    const double lastMs = double(kMsPerDay - 1) / double(kMsPerDay);
    const double whole = std::trunc(date);
    // For negative numbers the time of day is subtracted, since their fraction grows away from
    // zero: -1.25 gives about -1.99999999, still 29 Dec 1899.
    return date >= 0 ? whole + lastMs : whole - lastMs;
}

double YearToDate(int year)
{
    if (year <= 0)
        year = 1900;
    const QDate d(year, 1, 1);
    if (!d.isValid() || year > 9999)
        return 0;
    // For 1900 this is 2, as 1 January 1900 lies two days after 30 December 1899.
    return double(DayZero().daysTo(d));
}

int YearOfDate(double date)
{
    const QDateTime dt = DayNumberToDateTime(date);
    if (!dt.isValid() || dt.date().year() > 9999 || dt.date().year() < 1)
        return 0;
    return dt.date().year();
}

QByteArray FormatDuration(double duration)
{
    // The hour field appears from 1/24 of a day: 0.5 gives "12:00:00", while a 90-second duration
    // gives "01:30".
    return FormatClock(duration, std::isfinite(duration) && duration >= 1.0 / 24.0);
}

QByteArray FormatDurationWithDays(double duration)
{
    duration = SaneDuration(duration);
    const qint64 days = WholeDays(duration);
    if (days >= 1)
        return WideToAnsiString(DayPart(days)) + FormatClock(std::max(0.0, duration - double(days)), true);
    return FormatClock(std::max(0.0, duration), true);
}

QString FormatElapsedDays(double duration)
{
    duration = SaneDuration(duration);
    const qint64 days = WholeDays(duration);
    // Whole days decide: 7.5 is still written out, and 8.0 is the first to give the short text.
    if (days > 7)
        return Tr(" > 1 Woche?!");
    // What is passed on is less than one day, so FormatDurationWithDays adds no day part of its
    // own; the day part comes from the next line.
    const QString time = AnsiToWideString(FormatDurationWithDays(duration - double(days)));
    return days >= 1 ? DayPart(days) + time : time;
}

QString FormatDaysAndTime(double duration)
{
    duration = SaneDuration(duration);
    const qint64 days = WholeDays(duration);
    const QString time = AnsiToWideString(FormatClock(std::max(0.0, duration - double(days)), true));
    return days >= 1 ? DayPart(days) + time : time;
}

QString FormatFileSize(bool coarse, qint64 bytes)
{
    double value = double(bytes) / 1024.0;
    // A file that is not empty shows at least 1 KB; 0 bytes remain 0.
    if (value > 0 && value < 1)
        value = 1;
    // The next unit is taken once the size reaches this many of it. Coarse, 50 MB stays "51,200
    // KB" and 150 MB becomes "150 MB"; otherwise 1048576 bytes already give "1.0 MB".
    const double switchPoint = coarse ? 100 : 1;
    QString unit = QStringLiteral(" KB");
    const double mb = value / 1024.0;
    if (mb >= switchPoint) {
        value = mb;
        unit = QStringLiteral(" MB");
        const double gb = mb / 1024.0;
        if (gb >= switchPoint) {
            value = gb;
            unit = QStringLiteral(" GB");
        }
    }
    // Tests the value in its final unit, so it has to follow the choice of unit.
    const int decimals = (coarse || value > 100) ? 0 : 1;
    return QLocale().toString(value, 'f', decimals) + unit;
}

// --- Numbers, hexadecimal and GUID texts -------------------------------------

QString IntToZeroPaddedStr(qint64 value, int width)
{
    QString s = QString::number(value);
    if (s.size() < width)
        s.prepend(QString(width - s.size(), u'0'));
    return s;
}

QString ZeroPadStr(const QString& s, int width)
{
    // Trims before measuring, so " 7 " with width 3 gives "007". Longer texts are never cut.
    QString t = s.trimmed();
    if (t.size() < width)
        t.prepend(QString(width - t.size(), u'0'));
    return t;
}

int HexDigitToInt(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    throw EMelomark(QStringLiteral("Invalid hexadecimal value"));
}

namespace {
qsizetype HexStart(const QByteArray& s)
{
    return (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) ? 2 : 0;
}
} // namespace

qint64 HexToInt(const QByteArray& s)
{
    // Gathers in an unsigned value, where overflow is defined: beyond 16 digits the leading ones
    // drop out, and sixteen F digits come back as -1.
    quint64 v = 0;
    for (qsizetype i = HexStart(s); i < s.size(); ++i)
        v = v * 16 + quint64(HexDigitToInt(s[i]));
    return qint64(v);
}

void HexToStream(const QByteArray& s, QIODevice& stream)
{
    // Collects all bytes before writing, so a bad digit throws while the stream is still
    // untouched. "0x4D5A" writes the two bytes 4D and 5A.
    QByteArray bytes;
    const qsizetype start = HexStart(s);
    bytes.reserve((s.size() - start) / 2);
    for (qsizetype i = start; i + 1 < s.size(); i += 2)
        bytes.append(char(HexDigitToInt(s[i]) * 16 + HexDigitToInt(s[i + 1])));
    if (!bytes.isEmpty() && stream.write(bytes) != bytes.size())
        throw EMelomark(QStringLiteral("Cannot write to stream: %1").arg(stream.errorString()));
}

QByteArray BytesToHex(const void* bytes, int count, bool withPrefix)
{
    static const char digits[] = "0123456789abcdef";
    QByteArray out;
    if (withPrefix)
        out = "0x";
    // A null pointer or a count of 0 or less gives just the prefix, or an empty text without one.
    if (!bytes || count <= 0)
        return out;
    const auto* p = static_cast<const uchar*>(bytes);
    out.reserve(out.size() + count * 2);
    for (int i = 0; i < count; ++i) {
        out.append(digits[p[i] >> 4]);
        out.append(digits[p[i] & 15]);
    }
    return out;
}

QByteArray BytesToHex(const QByteArray& bytes, bool withPrefix)
{
    return BytesToHex(bytes.constData(), int(bytes.size()), withPrefix);
}

QByteArray GUIDToHex(const QUuid& guid)
{
    uchar raw[16];
    // Shifting fixes the byte order whatever the processor's own order is.
    // 00112233-4455-6677-8899-aabbccddeeff gives 33221100554477668899aabbccddeeff.
    for (int i = 0; i < 4; ++i)
        raw[i] = uchar(guid.data1 >> (8 * i));
    raw[4] = uchar(guid.data2);
    raw[5] = uchar(guid.data2 >> 8);
    raw[6] = uchar(guid.data3);
    raw[7] = uchar(guid.data3 >> 8);
    for (int i = 0; i < 8; ++i)
        raw[8 + i] = guid.data4[i];
    return BytesToHex(raw, 16, false);
}

QByteArray CreateGUIDHex() { return GUIDToHex(QUuid::createUuid()); }

namespace {
// Returns exactly four parts, which lets the callers index 0 to 3 unchecked: "2.1" becomes 2, 1,
// 0, 0 and a fifth part is dropped.
QStringList VersionParts(const QString& text)
{
    QStringList parts = text.split(u'.');
    while (parts.size() < 4)
        parts.append(QStringLiteral("0"));
    return parts.mid(0, 4);
}
} // namespace

void ParseVersion(const QString& text, int& major, int& minor, int& release, int& build)
{
    const QStringList parts = VersionParts(text);
    int* out[4] = {&major, &minor, &release, &build};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const int v = parts[i].trimmed().toInt(&ok);
        *out[i] = ok ? v : 0;
    }
}

int CompareVersions(const QString& a, const QString& b, bool ignoreNewerBuild)
{
    const QStringList pa = VersionParts(a);
    const QStringList pb = VersionParts(b);
    for (int i = 0; i < 4; ++i) {
        // Identical parts are skipped without being read as numbers, so "1.x" against "1.x" gives
        // 0. A difference further left also returns before a later bad part is reached.
        if (pa[i] == pb[i])
            continue;
        bool okA = false, okB = false;
        const qint64 va = pa[i].trimmed().toLongLong(&okA);
        const qint64 vb = pb[i].trimmed().toLongLong(&okB);
        if (!okA || !okB)
            throw EMelomark(QStringLiteral("Invalid version number: %1").arg(okA ? pb[i] : pa[i]));
        // "01" and "1" are the same part.
        if (va == vb)
            continue;
        if (va < vb)
            return -1;
        return (i == 3 && ignoreNewerBuild) ? 0 : 1;
    }
    return 0;
}

// Packs the levels as decimal groups, so that comparing the numbers compares level by level: 2,
// 15, 3 gives 2015003. Levels 2 and 3 must lie within 0 to 999, or they spill into the group above
// and decode differently. Level 1 fits qint32 up to 2146 with any lower levels.
qint32 EncodeFolderSortOrder(int level1, int level2, int level3)
{
    return qint32(qint64(level1) * 1000000 + qint64(level2) * 1000 + qint64(level3));
}

void DecodeFolderSortOrder(qint32 value, int& level1, int& level2, int& level3)
{
    level1 = value / 1000000;
    const int rest = value % 1000000;
    level2 = rest / 1000;
    level3 = rest % 1000;
}

// The mode numbers themselves carry no order; this ranks joint stereo highest, then stereo, dual
// channel and mono, with unknown modes below them all.
int ChannelModeRank(int mode)
{
    switch (mode) {
    case 0: return 3;
    case 1: return 4;
    case 2: return 2;
    case 3: return 1;
    default: return 0;
    }
}

QString ChannelModeToText(int mode)
{
    switch (mode) {
    case 0: return QStringLiteral("stereo");
    case 1: return QStringLiteral("joint stereo");
    case 2: return QStringLiteral("dual channel");
    case 3: return QStringLiteral("mono");
    default: return QStringLiteral("---");
    }
}

// --- Database values -----------------------------------------------------------

namespace {
bool IsTextVariant(const QVariant& v)
{
    const int id = v.metaType().id();
    return id == QMetaType::QString || id == QMetaType::QByteArray;
}

// Byte arrays go through the program's own 8-bit conversion, because QVariant would decode them as
// UTF-8.
QString VariantText(const QVariant& v)
{
    return v.metaType().id() == QMetaType::QByteArray ? AnsiToWideString(v.toByteArray()) : v.toString();
}

bool IsIntegerVariant(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Int: case QMetaType::UInt:
    case QMetaType::Long: case QMetaType::ULong: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}
} // namespace

bool VarHasValue(const QVariant& v)
{
    return v.isValid() && !v.isNull();
}

// Never throws, unlike VarToFloat: a missing value or a text that is not a whole number, such as
// "3.7", gives 0.
int VarToInt(const QVariant& v)
{
    if (!VarHasValue(v))
        return 0;
    bool ok = false;
    if (!IsTextVariant(v)) {
        const int i = v.toInt(&ok);
        if (ok)
            return i;
    }
    const int i = VariantText(v).trimmed().toInt(&ok);
    return ok ? i : 0;
}

bool VarIntAsBoolean(const QVariant& v) { return VarToInt(v) != 0; }

double VarToFloat(const QVariant& v)
{
    if (!VarHasValue(v))
        return 0;
    if (IsTextVariant(v)) {
        const QString text = VariantText(v);
        bool ok = false;
        const double d = QLocale::c().toDouble(text.trimmed(), &ok);
        if (!ok)
            throw EMelomark(QStringLiteral("Invalid float value: ") + text);
        return d;
    }
    return v.toDouble();
}

bool VarToBool(const QVariant& v)
{
    if (!VarHasValue(v))
        return false;
    if (IsIntegerVariant(v))
        return v.toLongLong() != 0;
    if (IsTextVariant(v)) {
        // The added "0" guarantees a first character, so an empty text reads as false. Only that
        // character counts, and letters must be upper case: "-1", "1" and "T" are true.
        const QString t = VariantText(v) + QStringLiteral("0");
        const QChar c = t.at(0);
        return c == u'-' || c == u'1' || c == u'T' || c == u'Y';
    }
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool();
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (ok)
        return d != 0;
    if (v.canConvert<bool>())
        return v.toBool();
    // A value that is present but converts to neither a number nor a Boolean counts as true.
    return true;
}

// Stores the integer 1 or 0, which VarToInt and VarToBool both read back; BoolToText writes true
// as "-1" instead.
QVariant BoolToVariant(bool b) { return QVariant(b ? 1 : 0); }

QVariant FloatToVariantOrNull(bool hasValue, double value)
{
    return hasValue ? QVariant(value) : QVariant();
}

std::intptr_t BoolToPointer(bool b) { return b ? -1 : 0; }

// --- Program data block ----------------------------------------------------------

namespace {
const QString kBlockOpen = QStringLiteral("<MeloMK>");
const QString kBlockClose = QStringLiteral("</MeloMK>");
} // namespace

bool HasMeloMKBlock(const QString& s) { return s.contains(kBlockOpen); }

QString ExtractMeloMKBlock(const QString& s)
{
    const qsizetype open = s.indexOf(kBlockOpen);
    if (open < 0)
        return QString();
    const qsizetype start = open + kBlockOpen.size();
    // Searches behind the opening tag, so a stray closing tag earlier in the text is ignored. If
    // the block is never closed, it runs to the end of the text.
    const qsizetype close = s.indexOf(kBlockClose, start);
    return close < 0 ? s.mid(start) : s.mid(start, close - start);
}

// Uses the same limits as ExtractMeloMKBlock, so what one returns the other removes along with the
// tags. Only the first block goes; an unclosed one takes the rest of the text with it.
QString RemoveMeloMKBlock(const QString& s)
{
    const qsizetype open = s.indexOf(kBlockOpen);
    if (open < 0)
        return s;
    const qsizetype close = s.indexOf(kBlockClose, open + kBlockOpen.size());
    if (close < 0)
        return s.left(open);
    return s.left(open) + s.mid(close + kBlockClose.size());
}

// --- Extension families ----------------------------------------------------------

bool IsAudioExtension(const QString& ext)
{
    return InFamily(UpperExtension(ext), {"MP3", "WMA", "FLAC", "OGG", "OPUS", "DSD", "DSF", "AIF", "AIFF", "MP4", "M4P",
                                          "MV4", "M4A", "M4B", "WAV", "WV", "DTS", "AAC", "APE", "MPP", "MPC", "SPX", "MONKEY"});
}

bool IsVideoExtension(const QString& ext)
{
    return InFamily(UpperExtension(ext), {"MOV", "M4V", "MVC", "QT", "MP4"});
}

bool IsPlaylistExtension(const QString& ext)
{
    return InFamily(UpperExtension(ext), {"M3U", "M3U8", "PLS"});
}

bool IsSCNExtension(const QString& ext)
{
    return UpperExtension(ext) == QLatin1String("SCN");
}

bool IsExecutableExtension(const QString& ext)
{
    // Has to be trimmed before UpperExtension, which removes the dot only when it is the very
    // first character: " .exe" would otherwise keep it and match nothing.
    const QString t = ext.trimmed();
    if (t.isEmpty())
        return false;
    return InFamily(UpperExtension(t), {"EXE", "BAT", "CMD", "COM", "INF", "MSP", "MSI", "PIF", "SCR", "SHS", "VBS", "WSH"});
}

bool IsAudioFile(const QString& fileName) { return IsAudioExtension(FileExtension(fileName)); }
bool IsVideoFile(const QString& fileName) { return IsVideoExtension(FileExtension(fileName)); }
bool IsPlaylistFile(const QString& fileName) { return IsPlaylistExtension(FileExtension(fileName)); }
bool IsSCNFile(const QString& fileName) { return IsSCNExtension(FileExtension(fileName)); }

QString GetAudioExtensionList()
{
    return QStringLiteral("MP3,WMA,FLAC,OGG,MP4,M4P,MV4,M4A,M4B,WAV,AAC,APE,MPP,MPC,MONKEY,OPUS,AIFF,DTS,WV,SPX,DSD,DSF");
}

QString GetAudioFileMask()
{
    return QStringLiteral("*.MP3;*.WMA;*.FLAC;*.OGG;*.MP4;*.M4P;*.MV4;*.M4A;*.M4B;*.WAV;*.AAC;*.APE;*.MPP;*.MPC;*.MONKEY;"
                          "*.OPUS;*.AIFF;*.DTS;*.WV;*.SPX;*.DSD;*.DSF");
}
