/*
 * Holds the handles of one open file and the rules that the format classes share: frame access
 * through the binding, parsing and formatting of number pairs, and the building of the artist
 * text. Pairs are parsed on a quick path when they are plain digits and through a filtered copy
 * otherwise. The Format methods and WriteZeroRuled follow the same SupressZeroValues flag, so both
 * treat number 0 alike. The factory at the end maps file type codes to creating functions and
 * fills its table when it is first asked for.
 */
#include "tags/TaglibBase.h"

#include "core/Errors.h"
#include "core/TextUtils.h"
#include "core/UnicodeCompare.h"
#include "tags/ID3AccessBase.h"
#include "tags/TagSettings.h"
#include "tags/TagText.h"

// The handles are only copied and the destructor releases nothing, so the file must stay open
// while this object is in use.
TTaglibBase::TTaglibBase(int taglibFileType, const QString& fileName, TaglibTagHandle tagHandle,
                         TaglibFileHandle fileHandle)
    : TaglibFileType(taglibFileType), FileName(fileName), TagHandle(tagHandle), FileHandle(fileHandle)
{
    // The separator by which several values of one item read joined.
    ArtistSeparator = tagtext::FromTag(tagtext::ValueSeparator(taglibFileType));
}

float TTaglibBase::ParseGain(const QString& text)
{
    return float(ParseGainValue(text.trimmed().toUtf8()));
}

void TTaglibBase::SetTrackCount(int)
{
    throw EMelomark(QStringLiteral("Not allowed"));
}

// The count comes first here, while FormatDiscNumber and FormatTrackNumber take the number first.
// Both are ints, so a swapped call still compiles.
void TTaglibBase::SetDisc(int count, int number)
{
    SetDiscCount(count);
    SetDiscNumber(number);
}

bool TTaglibBase::RemoveComments()
{
    // The result tells whether there was a comment to remove; without one nothing is written.
    if (GetComment().isEmpty())
        return false;
    SetComment(QString());
    return true;
}

QString TTaglibBase::GetFrame(const QByteArray& key)
{
    return taglib_tag_frame_get_w(TagHandle, key);
}

void TTaglibBase::SetFrame(const QByteArray& key, const QString& value)
{
    taglib_tag_frame_set(TagHandle, key, value.toUtf8());
}

void TTaglibBase::DeleteFrame(const QByteArray& key)
{
    taglib_tag_frame_delete(TagHandle, key);
}

int TTaglibBase::GetIntFrame(const QByteArray& key)
{
    return taglib_tag_intframe_get(TagHandle, key);
}

void TTaglibBase::SetIntFrame(const QByteArray& key, int value)
{
    taglib_tag_intframe_set(TagHandle, key, value);
}

int TTaglibBase::StrToIntSafe(const QString& text)
{
    int v = 0;
    // Failure reads as 0, so a caller cannot tell it from a stored 0.
    return TagStrToInt(text, v) ? v : 0;
}

// "7", "07" or "3/12": what nearly every tag holds, read without building
// the filtered copy below. False for anything else, which takes the full way.
static bool ParsePlainNumberPair(const QString& text, int& number, int& count)
{
    const qsizetype n = text.size();
    const QChar* c = text.constData();
    qsizetype i = 0;
    // The results are gathered here and handed out at the end, so a return of false leaves the
    // caller's variables alone.
    int parts[2] = {0, 0};
    int part = 0;
    int digits = 0;
    for (; i < n; ++i) {
        const char16_t u = c[i].unicode();
        if (u >= u'0' && u <= u'9') {
            // Nine digits always fit; longer numbers take the full way.
            if (++digits > 9)
                return false;
            parts[part] = parts[part] * 10 + int(u - u'0');
        } else if (u == u'/' && part == 0 && digits > 0) {
            // For 3/12 the first part is closed with 3 and the digit count starts again for 12. A
            // second slash, or one with no digit before it, ends the quick path.
            part = 1;
            digits = 0;
        } else {
            return false;
        }
    }
    if (part == 0 && digits == 0)
        return false;
    number = parts[0];
    // A slash with nothing after it is accepted: 12/ gives number 12 and count 0.
    count = part == 1 && digits > 0 ? parts[1] : 0;
    return true;
}

void TTaglibBase::ParseNumberPair(const QString& text, int& number, int& count)
{
    // Both are set before any parsing, so every early return below leaves a defined result.
    number = 0;
    count = 0;
    if (ParsePlainNumberPair(text, number, count))
        return;
    QString s;
    for (const QChar c : text.trimmed())
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(' ') || c == QLatin1Char('-')
            || c == QLatin1Char('.') || c == QLatin1Char('/') || c == QLatin1Char(':') || c == QLatin1Char('\\'))
            s.append(c);
    if (s.isEmpty())
        return;
    // The earliest separator of any kind wins: 3-12 splits at 1 into 3 and 12. The minus counts as
    // one, so the number part never holds a sign. The point is kept in the text but does not split
    // it.
    int sep = -1;
    for (const QChar c : QStringLiteral(" /\\:-")) {
        const int p = int(s.indexOf(c));
        if (p >= 0 && (sep < 0 || p < sep))
            sep = p;
    }
    const QString numberPart = sep < 0 ? s : s.left(sep);
    int v = 0;
    if (!TagStrToInt(numberPart, v))
        return;
    // Set before the count is looked at, so a bad count does not cost the number: 3/x is filtered
    // to 3/, which gives number 3 and count 0.
    number = v;
    if (sep < 0)
        return;
    const QString rest = s.mid(sep + 1);
    if (!rest.isEmpty() && TagStrToInt(rest, v))
        count = v;
}

int TTaglibBase::ParseNumberPart(const QString& text)
{
    int n = 0, c = 0;
    ParseNumberPair(text, n, c);
    return n;
}

int TTaglibBase::ParseCountPart(const QString& text)
{
    int n = 0, c = 0;
    ParseNumberPair(text, n, c);
    return c;
}

QByteArray TTaglibBase::FormatDiscNumber(int number, int count) const
{
    QByteArray result = QByteArray::number(number);
    // A count of 1 is left out, and so is one below the number: 1 of 2 gives 1/2, but 1 of 1 gives
    // 1 and 3 of 2 gives 3.
    if (IncludeDiscCount && count > 1 && count >= number)
        result += '/' + QByteArray::number(count);
    if (SupressZeroValues && number == 0)
        return QByteArray();
    return result;
}

QByteArray TTaglibBase::FormatTrackNumber(int number, int count) const
{
    QString result;
    if (UserTrackFormatOn) {
        // The closing percent sign keeps %Track% from matching inside %Track#% or %TrackCount%.
        // With number 3 and count 12, "%Track% of %TrackCount%" gives "3 of 12". IncludeTrackCount
        // has no effect on this branch.
        result = QString::fromUtf8(UserTrackFormat);
        result.replace(QLatin1String("%Track%"), QString::number(number), Qt::CaseInsensitive);
        result.replace(QLatin1String("%Nummer%"), QString::number(number), Qt::CaseInsensitive);
        result.replace(QLatin1String("%Track#%"), QString::number(number), Qt::CaseInsensitive);
        result.replace(QLatin1String("%TrackCount%"), QString::number(count), Qt::CaseInsensitive);
        result.replace(QLatin1String("%AnzahlTitel%"), QString::number(count), Qt::CaseInsensitive);
    } else {
        result = QString::number(number);
        // Unlike the disc rule, a count of 1 is written: 1 of 1 gives 1/1.
        if (IncludeTrackCount && count > 0 && count >= number)
            result += QLatin1Char('/') + QString::number(count);
    }
    // Comes last so that it also overrides a user format.
    if (SupressZeroValues && number == 0)
        return QByteArray();
    return result.toUtf8();
}

QString TTaglibBase::DefaultArtistSeparator() const
{
    // Read at each call, so changed settings reach objects that already exist.
    const TTagSettings& s = TagSettings();
    return s.UseUserdefinedSeparator ? s.ID3ArtistSeparator : ArtistSeparator;
}

void TTaglibBase::WriteZeroRuled(const QByteArray& key, int number, const QByteArray& text)
{
    if (number != 0 || !SupressZeroValues) {
        // The Format methods return UTF-8, while SetFrame takes a QString and encodes it itself.
        SetFrame(key, QString::fromUtf8(text));
    } else {
        SetFrame(key, QString());
        DeleteFrame(key);
    }
}

QString TTaglibBase::GainText(float gain)
{
    // QString::asprintf ignores the system locale, so the decimal sign stays a point.
    return QString::asprintf("%.6f", double(gain));
}

QStringList SplitQuotedCommaText(const QString& text)
{
    QStringList lines;
    QString current;
    bool inQuotes = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('"')) {
            // A doubled quote stands for one quote character and does not open or close a quoted
            // stretch.
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                current.append(c);
                ++i;
                continue;
            }
            inQuotes = !inQuotes;
            // The enclosing quotes stay in the item; BuildArtistText removes them with
            // UnquoteString.
            current.append(c);
        } else if (c == QLatin1Char(',') && !inQuotes) {
            lines.append(current);
            current.clear();
        } else {
            current.append(c);
        }
    }
    // A trailing comma yields a last empty item, while an empty text yields no items at all.
    if (!current.isEmpty() || !lines.isEmpty())
        lines.append(current);
    return lines;
}

QString TTaglibBase::BuildArtistText(const QString& artist, const QString& additional, const QString& attributes,
                                     const QString& caption)
{
    // Names and joining words are paired by position, so an empty word has to keep its place.
    // Artist Ann, names "Ann,Bob" and words ",feat." give "Ann feat. Bob".
    QStringList names = SplitQuotedCommaText(additional);
    const QStringList words = SplitQuotedCommaText(attributes);
    QString sortArtist = (!artist.isEmpty() || names.isEmpty()) ? artist : names.first();
    QString result = artist;
    for (int i = 0; i < names.size(); ++i) {
        names[i] = UnquoteString(names[i]);
        // The main artist already opens the result, so its entry in the list is skipped together
        // with its word.
        if (SameTextWide(names[i], artist)) {
            sortArtist = names[i];
            continue;
        }
        QString joining;
        if (i < words.size() && !words[i].isEmpty()) {
            joining = UnquoteString(words[i]).trimmed();
            // Words get spaces around them, a single character does not: "/" gives Ann/Bob.
            if (joining.size() > 1)
                joining = QLatin1Char(' ') + joining + QLatin1Char(' ');
        } else {
            joining = DefaultArtistSeparator();
        }
        result += joining + names[i];
    }
    if (TagSettings().UsePerformerSortOrder)
        return sortArtist + caption;
    return result;
}

// ---- factory ----------------------------------------------------------------------

TTaglibFactory& TTaglibFactory::Instance()
{
    static TTaglibFactory instance;
    return instance;
}

TTaglibFactory::TTaglibFactory()
{
    // Runs while the static in Instance is still being built, so the registration must use the
    // reference it is given and not call Instance.
    RegisterTaglibFormatClasses(*this);
}

void TTaglibFactory::RegisterClass(TTaglibClassFactory factory, int code)
{
    // Each code is kept once, which lets FindClass stop at the first match.
    for (auto& entry : m_classes) {
        if (entry.first == code) {
            entry.second = factory;
            return;
        }
    }
    m_classes.append({code, factory});
}

TTaglibClassFactory TTaglibFactory::FindClass(int code) const
{
    for (const auto& entry : m_classes)
        if (entry.first == code)
            return entry.second;
    return nullptr;
}
