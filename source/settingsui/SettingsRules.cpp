/*
 * Converts between what the dialog's controls hold (slider positions, typed text) and the values
 * behind them, and judges typed input. The functions keep no state between calls, and several form
 * pairs that undo each other, so a changed scale or name has to be changed for both directions.
 * Typed whole numbers go through IntegerOf, which reports failure separately from the value 0. Hot
 * keys take their names from one table for writing and reading.
 */
#include "settingsui/SettingsRules.h"

#include "core/Language.h"

#include "core/FilenameTemplate.h"
#include "core/Translator.h"
#include "database/CommaText.h"
#include "database/NameForms.h"
#include "database/PictureSize.h"
#include "database/Settings.h"

#include <QCoreApplication>
#include <QLocale>
#include <algorithm>
#include <cmath>

namespace {

const TTranslator Tr("TSettingsForm");

// "%1.1f" with the decimal point of the language in use (German unless English).
QString OneDecimal(double v)
{
    // 2.5 reads "2.5" in English and "2,5" otherwise, whatever the system's locale is.
    const QLocale locale(CurrentLanguage() == QLatin1String("ENU") ? QLocale::English : QLocale::German);
    return locale.toString(v, 'f', 1);
}

} // namespace

// One slider step is 0.025: factor 0.5 gives 0, 1.0 gives 20, and 2.75 or more gives 90.
int NodeHeightToPosition(double factor)
{
    return int(std::lround(std::clamp(factor - 0.5, 0.0, 2.25) * 40));
}

double PositionToNodeHeight(int position) { return position / 40.0 + 0.5; }

// Rounds before shifting, so a factor with no exact binary form still returns to its position: 13
// gives 0.3 and 0.3 gives 13 again.
int SoundexToPosition(double factor) { return int(std::lround(factor * 10)) + 10; }

double PositionToSoundex(int position) { return (position - 10) / 10.0; }

// Empty text, "12.5" and numbers too large for an int all fail and give 0, so a caller that must
// tell these from a typed 0 has to pass ok, which may be null.
int IntegerOf(const QString& text, bool* ok)
{
    bool good = false;
    const int v = text.trimmed().toInt(&good);
    if (ok)
        *ok = good;
    return good ? v : 0;
}

int ClampText(const QString& text, int lo, int hi, int def)
{
    bool ok = false;
    const int v = IntegerOf(text, &ok);
    // The default is clamped too, so the result lies in the range even when def does not; lo must
    // not exceed hi.
    return std::clamp(ok ? v : def, lo, hi);
}

int ListSizeFromText(const QString& text)
{
    bool ok = false;
    int v = IntegerOf(text, &ok);
    if (!ok)
        v = 5000;
    // There is no upper limit: "100" gives 2000, "90000" stays as it is.
    return std::max(v, 2000);
}

// Letting codes below 32 through keeps keys such as Backspace working in the field. A minus sign
// is refused.
bool NumberFieldAccepts(QChar c) { return c.unicode() < 32 || (c >= QLatin1Char('0') && c <= QLatin1Char('9')); }

// An empty field is marked as well, because it is no integer.
bool FadingValueMarked(const QString& text)
{
    bool ok = false;
    const int v = IntegerOf(text, &ok);
    return !ok || v < 0 || v > 60000;
}

bool FadingValueValid(const QString& text)
{
    bool ok = false;
    const int v = IntegerOf(text, &ok);
    return ok && v >= 0 && v <= 59999;
}

bool PictureSizeValid(const QString& text)
{
    bool ok = false;
    const int v = IntegerOf(text, &ok);
    return ok && v >= PictureSizeMin && v <= PictureSizeMax;
}

bool SubfolderNameValid(const QString& trimmedName)
{
    // Compares with the argument as it stands, so the caller has to trim before.
    return !trimmedName.isEmpty() && MakeValidFilename(trimmedName, false, false) == trimmedName;
}

QString MediaMonkeyRatingOwner() { return QStringLiteral("no@email"); }
QString WindowsMediaPlayerRatingOwner() { return QStringLiteral("Windows Media Player 9 Series"); }
QString TraktorRatingOwner() { return QStringLiteral("traktor@native-instruments.de"); }

QStringList NormalizeRatingOwners(const QStringList& lines, bool allowWildcard)
{
    QStringList r = lines;
    // Runs from the end so that removeAt does not shift lines still to be visited.
    for (int i = int(r.size()) - 1; i >= 0; --i) {
        QString line = r[i].trimmed();
        // The bracket is cut before wildcards are looked for, so "name (a*)" becomes "name" and
        // not "*".
        const int bracket = line.indexOf(QLatin1Char('('));
        if (bracket >= 0)
            line = line.left(bracket).trimmed();
        if (line.contains(QLatin1Char('?')) || line.contains(QLatin1Char('*')))
            line = QStringLiteral("*");
        if (line.isEmpty() || (line == QLatin1String("*") && !allowWildcard))
            r.removeAt(i);
        else
            r[i] = line;
    }
    // Reached also when the input had lines but all were dropped, for example a lone "*" without
    // wildcards allowed.
    if (r.isEmpty())
        r << DefaultRatingOwner();
    return r;
}

// For a change of the encoding: the encoding wins and the version follows, so UTF-8 (3) with
// version 2 gives version 3.
int VersionForEncoding(int encoding, int version) { return encoding > 1 ? 3 : version; }

// The opposite direction: the version wins and an encoding it cannot hold falls back to 1, so
// version 2 with encoding 3 gives 1. Encodings 0 and 1 pass unchanged.
int EncodingForVersion(int version, int encoding) { return version != 3 && encoding > 1 ? 1 : encoding; }

bool ID3V1BoxVisible(int version) { return version == 3 || version == 0; }

bool UTF8BoxVisible(int version, int encoding) { return version == 0 && encoding != 3; }

QString PreAmpText(int position)
{
    // Only the plus sign is added by hand, zero included; the number formatting brings its own
    // minus.
    return (position >= 0 ? QStringLiteral("+") : QString()) + OneDecimal(position / 10.0) + QStringLiteral(" db");
}

bool PreAmpRed(int position) { return position >= 1; }

// The position is already whole per cent, so it is not divided by ten as in PreAmpText.
QString VBRReadoutText(int position)
{
    return (position >= 0 ? QStringLiteral("+") : QString()) + OneDecimal(position) + QStringLiteral(" %");
}

QString CBRForVBR(const QString& vbrText, int position)
{
    bool ok = false;
    const int vbr = IntegerOf(vbrText, &ok);
    if (!ok)
        return QString();
    // Cuts off the fraction: 192 at position 33 is 192 * 1.33 = 255.36 and gives "255".
    return QString::number(qint64(std::trunc(vbr * (position / 100.0 + 1))));
}

// Inverse of CBRForVBR, rounded to the nearest step: 256 over 192 is 133.33 per cent and gives 33.
// A VBR of 0 is refused because it is the divisor, and position keeps its old value on failure.
// The result is not limited: 320 over 100 gives 220.
bool PositionForCBR(const QString& cbrText, const QString& vbrText, int& position)
{
    bool ok1 = false, ok2 = false;
    const int cbr = IntegerOf(cbrText, &ok1);
    const int vbr = IntegerOf(vbrText, &ok2);
    if (!ok1 || !ok2 || vbr == 0)
        return false;
    position = int(std::lround(cbr * 100.0 / vbr - 100));
    return true;
}

bool DatabaseCacheStep(const QString& text, qint64 currentBytes, double& megabytes, bool& changed)
{
    bool ok = false;
    // The C notation is tried first, so "200.5" means the same under every locale; "200,5" fails
    // here and is read by the default locale if that has a decimal comma.
    const double mb = QLocale::c().toDouble(text.trimmed(), &ok);
    double v = mb;
    if (!ok) {
        v = QLocale().toDouble(text.trimmed(), &ok);
        if (!ok)
            return false;
    }
    megabytes = std::clamp(v, 50.0, 1500.0);
    // Compares the clamped value, not the typed one. With 100 MB in use, "101.5" is no change and
    // "103" is one; megabytes is set in both cases.
    changed = std::fabs(megabytes - double(currentBytes) / 1048576.0) > 2.0;
    return true;
}

// Rounds to whole bytes first and then to whole pages: 64 MB are 67108864 bytes or 16384 pages.
qint64 CachePagesForMegabytes(double megabytes) { return std::llround(std::llround(megabytes * 1048576.0) / 4096.0); }

bool FuzzyPairMatches(const QString& first, const QString& second, int sliderPosition)
{
    const double factor = PositionToSoundex(sliderPosition);
    // The threshold is taken from the first name, so the order of the arguments matters, and a
    // similarity equal to the threshold is no match.
    return GetSimilarityThreshold(first, factor) < GetNameSimilarity(first, second);
}

bool FileTypeAcceptable(const QString& text)
{
    // Empty text contains none of these characters and is accepted.
    for (QChar c : QStringLiteral(".\\/*?\""))
        if (text.contains(c))
            return false;
    return true;
}

QStringList PrioListShown(const QStringList& modelList)
{
    QStringList r = modelList;
    std::reverse(r.begin(), r.end());
    return r;
}

// Reversing twice restores the order, so the same function serves both directions.
QString PrioListStored(const QStringList& shown) { return CommaTextJoin(PrioListShown(shown)); }

QStringList DefaultPrioList()
{
    return {QStringLiteral("flac"), QStringLiteral("m4a"), QStringLiteral("mp4"), QStringLiteral("ogg"), QStringLiteral("mp3")};
}

// The numbers have gaps (6 and 9 are not there) and the rows are sorted, so a style has to be
// identified by its number and not by its row.
QList<QPair<int, QString>> MenuStyleItems()
{
    static const struct {
        int Number;
        const char* Text;
    } kStyles[] = {
        {0, QT_TRANSLATE_NOOP("TSettingsForm", "Office 2003 blau")},     {1, QT_TRANSLATE_NOOP("TSettingsForm", "Office 2003 silber")},
        {2, QT_TRANSLATE_NOOP("TSettingsForm", "Office 2003 oliv")},     {3, "XP"},
        {4, "Office 2007 Luna"},                                        {5, "Office 2007 Obsidian"},
        {7, QT_TRANSLATE_NOOP("TSettingsForm", "Office 2007 silber")},   {8, "Vista"},
        {10, "Win 7"},                                                  {11, "Terminal"},
        {12, QT_TRANSLATE_NOOP("TSettingsForm", "Office 2010 blau")},    {13, QT_TRANSLATE_NOOP("TSettingsForm", "Office 2010 silber")},
        {14, QT_TRANSLATE_NOOP("TSettingsForm", "schwarz")},             {15, "Win 8"},
        {16, QT_TRANSLATE_NOOP("TSettingsForm", "Office 2013 weiß")},    {17, QT_TRANSLATE_NOOP("TSettingsForm", "Office 2013 hellgrau")},
        {18, QT_TRANSLATE_NOOP("TSettingsForm", "Office 2013 grau")},
    };
    QList<QPair<int, QString>> r;
    for (const auto& s : kStyles)
        r.append({s.Number, Tr(s.Text)});
    // Sorts after translating, as the order depends on the language's texts.
    std::sort(r.begin(), r.end(), [](const auto& a, const auto& b) { return a.second.localeAwareCompare(b.second) < 0; });
    return r;
}

namespace {

// Serves HotKeyText directly and ParseHotKeyText as a search, so a name added here works both
// ways. Names must be unique apart from case and must not contain "+", which separates the parts.
// Empty means the code has no name.
QString VirtualKeyName(int vk)
{
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        return QString(QChar(vk));
    // 0x70 gives F1 and 0x87 gives F24.
    if (vk >= 0x70 && vk <= 0x87)
        return QStringLiteral("F%1").arg(vk - 0x6F);
    static const struct {
        int Vk;
        const char* Name;
    } kNames[] = {{0x20, "Space"},      {0x21, "PgUp"},          {0x22, "PgDown"},        {0x23, "End"},
                  {0x24, "Home"},       {0x25, "Left"},          {0x26, "Up"},            {0x27, "Right"},
                  {0x28, "Down"},       {0x2D, "Ins"},           {0x2E, "Del"},           {0x13, "Pause"},
                  {173, "VolumeMute"}, {174, "VolumeDown"},     {175, "VolumeUp"},       {176, "MediaNext"},
                  {177, "MediaPrevious"}, {178, "MediaStop"},  {179, "MediaPlay"}};
    for (const auto& n : kNames)
        if (n.Vk == vk)
            return QLatin1String(n.Name);
    return QString();
}

} // namespace

QString HotKeyText(int virtualKey, int modifiers)
{
    // A key without a name gives an empty text even when modifiers are set.
    const QString name = VirtualKeyName(virtualKey);
    if (name.isEmpty())
        return QString();
    QString r;
    if (modifiers & 8)
        r += QStringLiteral("Meta+");
    if (modifiers & 2)
        r += QStringLiteral("Ctrl+");
    if (modifiers & 4)
        r += QStringLiteral("Alt+");
    if (modifiers & 1)
        r += QStringLiteral("Shift+");
    return r + name;
}

// Modifiers may come in any order and case, and a repeated one changes nothing, so "shift+ctrl+f5"
// gives 0x74 with bits 3. Use the outputs only after true.
bool ParseHotKeyText(const QString& text, int& virtualKey, int& modifiers)
{
    virtualKey = 0;
    modifiers = 0;
    const QString t = text.trimmed();
    if (t.isEmpty())
        return true;
    QStringList parts = t.split(QLatin1Char('+'));
    // The last part is the key and must come off before the loop, which accepts nothing but
    // modifier names.
    const QString key = parts.takeLast();
    for (const QString& p : parts) {
        const QString m = p.trimmed().toLower();
        if (m == QLatin1String("shift"))
            modifiers |= 1;
        else if (m == QLatin1String("ctrl"))
            modifiers |= 2;
        else if (m == QLatin1String("alt"))
            modifiers |= 4;
        else if (m == QLatin1String("meta"))
            modifiers |= 8;
        else
            return false;
    }
    for (int vk = 1; vk < 256; ++vk)
        if (VirtualKeyName(vk).compare(key.trimmed(), Qt::CaseInsensitive) == 0) {
            virtualKey = vk;
            return true;
        }
    modifiers = 0;
    return false;
}
