#include "core/FilenameTemplate.h"

#include "core/Logging.h"
#include "core/TextUtils.h"
#include "core/UnicodeCompare.h"

#include <QCoreApplication>
#include <iterator>
#include <mutex>

namespace {

const char* const kSender = "FilenameTemplate";

// Where `find` first stands in `text`, compared without regard to case. A
// placeholder or function call begins with '%' or '$', which no other
// character folds to: only the places of that character are compared (a
// name is rendered with some fifty such searches).
// Two texts of one length are the same without regard to case. ASCII is
// compared here; where a character outside it differs, Qt compares.
bool SameCaseless(QStringView a, QStringView b)
{
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x == y)
            continue;
        // Either side may be the one outside ASCII: the Kelvin sign folds to 'k'. Qt compares the
        // whole views, so its answer stands alone.
        if (x >= 0x80 || y >= 0x80)
            return a.compare(b, Qt::CaseInsensitive) == 0;
        // Setting bit 0x20 makes 'A' and 'a' equal, but also '[' and '{'; the range test after it
        // admits letters only.
        const char16_t lower = x | 0x20;
        if (lower != (y | 0x20) || lower < u'a' || lower > u'z')
            return false;
    }
    return true;
}

// Returns -1 when nothing matches. The scan ends at the first candidate too close to the end to
// hold `find`, as later ones are closer still. An empty `find`, or one with another first
// character, goes to Qt's search.
qsizetype IndexOfCaseless(const QString& text, const QString& find)
{
    const QChar first = find.isEmpty() ? QChar() : find.front();
    if (first != u'%' && first != u'$')
        return text.indexOf(find, 0, Qt::CaseInsensitive);
    const QStringView view(text);
    for (qsizetype at = view.indexOf(first); at >= 0 && at + find.size() <= view.size(); at = view.indexOf(first, at + 1))
        if (SameCaseless(view.sliced(at, find.size()), find))
            return at;
    return -1;
}

// Widths of NUM and texts that template functions build are bounded: a
// template must not be able to ask for a name of a billion zeros.
constexpr qint64 kMaxNumWidth = 255;
// The text a template can grow to while its functions are evaluated.
constexpr int kMaxWorkingLength = 100000;
// Rounds of one function over a text; every round consumes one call, so a
// real template never comes near this.
constexpr int kMaxFunctionRounds = 10000;
// The file systems here limit one name to 255 bytes of UTF-8, whatever the
// setting allows in characters.
constexpr qint64 kMaxNameBytes = 255;

// Guards g_hooks. Callers take a copy under the lock and call the hooks after releasing it, so a
// hook may itself use the functions here without a deadlock.
std::mutex g_hookLock;
TFilenameTemplateHooks g_hooks;

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

QString StripEnclosingQuotes(const QString& s)
{
    // The length test keeps a lone quote, which is both start and end of its text, from counting
    // as a pair.
    if (s.size() >= 2 && s.startsWith(u'"') && s.endsWith(u'"'))
        return s.mid(1, s.size() - 2);
    return s;
}

// With zeroIsEmpty, a text that is wholly a number of value zero counts as empty too: "0", "000"
// and " 0 " do, "0a" does not, because reading it is not complete.
bool CountsAsEmpty(const QString& a, bool zeroIsEmpty)
{
    if (a.isEmpty())
        return true;
    if (!zeroIsEmpty)
        return false;
    bool complete = false;
    return ReadTemplateInt(a, &complete) == 0 && complete;
}

QString PaddedNumber(qint64 value, qint64 width)
{
    // The width is bounded as a 64-bit value before it is narrowed to int, so a huge one from a
    // template cannot wrap.
    return IntToZeroPaddedStr(value, int(qBound<qint64>(0, width, kMaxNumWidth)));
}

// A count read from blanks and digits; very long digit runs saturate.
qint64 ReadCount(const QString& s)
{
    // Digits are taken from the first run only: " 12 7" gives 12, and a text without digits gives
    // 0. The bound of 2^40 is applied at every digit, so the next multiplication by 10 cannot
    // overflow.
    qint64 v = 0;
    bool any = false;
    for (QChar c : s) {
        if (c.unicode() >= '0' && c.unicode() <= '9') {
            any = true;
            v = qMin<qint64>(v * 10 + (c.unicode() - '0'), qint64(1) << 40);
        } else if (any) {
            break;
        }
    }
    return v;
}

// An empty text passes as well, so an argument left blank counts as a number and ReadCount then
// reads it as 0.
bool OnlyBlanksAndDigits(const QString& s)
{
    for (QChar c : s)
        if (!IsBlank(c) && !(c.unicode() >= '0' && c.unicode() <= '9'))
            return false;
    return true;
}

// --- Function bodies ----------------------------------------------------------

QString TemplateFuncNum(const QString& args)
{
    // NUM(7,3) asks for 7 at width 3. Without a comma the single argument is the width and the
    // number is 0. Text after the first comma that does not start as a number gives width 0.
    const int comma = int(args.indexOf(u','));
    if (comma < 0)
        return PaddedNumber(0, ReadTemplateInt(args.trimmed()));
    return PaddedNumber(ReadTemplateInt(args.left(comma).trimmed()), ReadTemplateInt(args.mid(comma + 1).trimmed()));
}

QString TemplateFuncFirstName(const QString& args)
{
    QString first, last;
    SplitPersonName(args, first, last);
    return first;
}

QString TemplateFuncLastName(const QString& args)
{
    QString first, last;
    SplitPersonName(args, first, last);
    return last;
}

QString TemplateFuncToLastFirst(const QString& args)
{
    QString first, last;
    SplitPersonName(args, first, last);
    // A name that does not split into two parts is returned as it came, so a band of one word is
    // not given a stray comma. "Johann Sebastian Bach" becomes "Bach, Johann Sebastian".
    if (first.isEmpty() || last.isEmpty())
        return args;
    return last + QStringLiteral(", ") + first;
}

// The reverse of TemplateFuncToLastFirst: "Bach, Johann" becomes "Johann Bach", and a name of one
// part stays unchanged.
QString TemplateFuncToFirstLast(const QString& args)
{
    QString first, last;
    SplitPersonName(args, first, last);
    if (first.isEmpty() || last.isEmpty())
        return args;
    return first + u' ' + last;
}

QString TemplateFuncCase(const QString& args, bool upper)
{
    return upper ? args.toUpper() : args.toLower();
}

// Arguments are split off from the right, so with all three given, further commas stay in the
// tested value: "Bach, Johann,x,y" tests "Bach, Johann" and yields y. With two arguments the
// result for a non-empty value is empty; with one there is no result at all.
QString TemplateFuncIfEmpty(const QString& args, bool zeroIsEmpty)
{
    QString rest = args, last, mid;
    bool found = false;
    SplitLastCommaArg(rest, found, last);
    if (!found)
        return QString();
    SplitLastCommaArg(rest, found, mid);
    QString a, b, c;
    if (found) {
        a = rest;
        b = mid;
        c = last;
    } else {
        a = rest;
        b = last;
    }
    // Quotes come off only after splitting, because they are what shields a comma inside an
    // argument.
    a = UnquoteString(a);
    b = UnquoteString(b);
    c = UnquoteString(c);
    return CountsAsEmpty(a, zeroIsEmpty) ? b : c;
}

QString TemplateFuncIfEquals(const QString& args, bool ignoreCase)
{
    QString rest = args, x1, x2, x3;
    bool found = false;
    SplitLastCommaArg(rest, found, x1);
    if (!found)
        return QString();
    SplitLastCommaArg(rest, found, x2);
    if (!found)
        return QString();
    // A third comma means four arguments, the last being the result for unequal texts. With three
    // arguments, x2 and x1 move up one role and d stays empty, so unequal texts give nothing.
    SplitLastCommaArg(rest, found, x3);
    QString a, b, c, d;
    if (found) {
        a = rest;
        b = x3;
        c = x2;
        d = x1;
    } else {
        a = rest;
        b = x2;
        c = x1;
    }
    a = UnquoteString(a);
    b = UnquoteString(b);
    c = UnquoteString(c);
    d = UnquoteString(d);
    // IFEQUALS arrives here with ignoreCase false and compares exactly; IFIDENTICAL arrives with
    // true and goes through CompareTextWideFull.
    const bool equal = ignoreCase ? CompareTextWideFull(a, b) == 0 : a == b;
    return equal ? c : d;
}

// Takes text,count or text,start,count, with start counted from 1: "Yesterday,3,4" gives "ster".
// Numbers are recognised from the right, so a text may hold commas itself. If the last argument is
// not a number, the arguments come back unchanged.
QString TemplateFuncSubstr(const QString& args)
{
    int comma = int(args.lastIndexOf(u','));
    if (comma < 0 || !OnlyBlanksAndDigits(args.mid(comma + 1)))
        return args;
    qint64 count = ReadCount(args.mid(comma + 1));
    QString rest = args.left(comma);
    qint64 start = 1;
    comma = int(rest.lastIndexOf(u','));
    // Only a numeric middle part is a start; otherwise its comma belongs to the text: "Bach,
    // Johann,4" takes four characters of "Bach, Johann" from the beginning.
    if (comma >= 0 && OnlyBlanksAndDigits(rest.mid(comma + 1))) {
        start = ReadCount(rest.mid(comma + 1));
        rest = rest.left(comma);
    }
    if (start <= 0)
        start = 1;
    if (count <= 0)
        count = 1;
    if (start > rest.size())
        return QString();
    // The count is limited to the text's length before the cast, since ReadCount may return up to
    // 2^40, more than an int holds.
    return rest.mid(int(start - 1), int(qMin<qint64>(count, rest.size())));
}

QString TemplateFuncLeftRight(const QString& args, bool left)
{
    // Walks back over the trailing count to its comma. Any other character on the way means there
    // is no count, and the arguments are returned whole. "Yesterday,3" gives "Yes" for LEFT and
    // "day" for RIGHT.
    int i = int(args.size()) - 1;
    while (i >= 0 && args.at(i) != u',') {
        if (!IsBlank(args.at(i)) && !(args.at(i).unicode() >= '0' && args.at(i).unicode() <= '9'))
            return args;
        --i;
    }
    const QString text = i >= 0 ? args.left(i) : QString();
    const qint64 n = ReadCount(args.mid(i + 1));
    if (n <= 0)
        return QString();
    if (n >= text.size())
        return text;
    return left ? text.left(int(n)) : text.right(int(n));
}

// mode: 0 NVL, 1 NNVL.
QString TemplateFuncNvl(int mode, const QString& args, bool zeroIsEmpty)
{
    // Splits at the first comma outside quotes and parentheses, unlike the functions that split
    // from the right: everything after that comma, further commas included, is the second
    // argument.
    bool quoted = false;
    int depth = 0;
    int split = -1;
    for (int i = 0; i + 1 < args.size(); ++i) {
        const QChar c = args.at(i);
        if (c == u'"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        else if (c == u',' && depth <= 0) {
            split = i;
            break;
        }
    }
    QString a, b;
    if (split >= 0) {
        a = args.left(split);
        b = args.mid(split + 1);
    } else {
        // The scan leaves out the last character, so a comma standing there is dropped here:
        // "abc," gives "abc" and an empty second argument.
        a = args.left(qMax(0, int(args.size()) - 1));
    }
    a = StripEnclosingQuotes(a.trimmed());
    b = StripEnclosingQuotes(b.trimmed());
    const bool empty = CountsAsEmpty(a, zeroIsEmpty);
    // The result is b or nothing, never the tested value itself: NVL gives b for an empty a, NNVL
    // gives b for a filled one.
    if (mode == 0)
        return empty ? b : QString();
    return empty ? QString() : b;
}

// Functions are evaluated name by name in this order, not from the inside out. A function nested
// in one that stands earlier here is still unevaluated text when the outer one runs, so moving an
// entry changes what nested templates yield. IFEMPTY cannot catch IFEMPTYI, because the search
// text includes the opening parenthesis.
const char* const kFunctionOrder[] = {"NUM",     "FIRSTNAME", "LASTNAME", "TOLASTFIRST", "TOFIRSTLAST", "UCASE",
                                      "LCASE",   "IFEMPTY",   "IFEMPTYI", "IFEQUALS",    "IFIDENTICAL", "SUBSTR",
                                      "LEFT",    "RIGHT",     "NVLI",     "NNVLI",       "NNVL",        "NVL"};

QString ZeroPadded(int value, int width)
{
    return IntToZeroPaddedStr(value, width);
}

// One complete rendering without shortening.
QString RenderOnce(const TFormatFilenameParams& p, const QString& album, const QString& albumArtist)
{
    // The replacements work one after another on the same text, so each sees what the earlier ones
    // put in. Values are therefore protected on insertion, while text that is meant to be expanded
    // further goes in unprotected.
    QString s = p.Template;
    // A placeholder the text does not hold leaves it as it is: its value is
    // not even prepared.
    auto rep = [&s](const char* name, const QString& value) {
        const QString placeholder = QString::fromUtf8(name);
        if (IndexOfCaseless(s, placeholder) >= 0)
            s = ReplacePlaceholder(s, placeholder, ProtectTemplateValue(value));
    };
    // ReplacePlaceholder stops after six places, so running it twice covers up to twelve.
    auto rep2 = [&s](const char* name, const QString& value) {
        const QString placeholder = QString::fromUtf8(name);
        if (IndexOfCaseless(s, placeholder) < 0)
            return;
        const QString v = ProtectTemplateValue(value);
        s = ReplacePlaceholder(s, placeholder, v);
        s = ReplacePlaceholder(s, placeholder, v);
    };
    const int discWidth = DiscNumberWidth(p.DiscCount);
    // A negative track number stands for none and leaves its placeholders empty; 0 is printed.
    const QString track = p.TrackNumber < 0 ? QString() : QString::number(p.TrackNumber);
    const QString trackPadded = p.TrackNumber < 0 ? QString() : ZeroPadded(p.TrackNumber, TrackNumberWidth(p.TrackCount));
    // One known disc above 1 or a count above 1 is enough. For a single disc the forms with '.' or
    // '-' vanish together with their separator, while the plain disc number is still printed.
    const bool multiDisc = p.DiscNumber > 1 || p.DiscCount > 1;

    // Mask text, not a value: its placeholders are replaced below.
    s = ReplacePlaceholder(s, QStringLiteral("%Artists%"), QStringLiteral("%Artist%%Feat %"));
    s = ReplacePlaceholder(s, QStringLiteral("%Interpreten%"), QStringLiteral("%Artist%%Feat %"));
    rep("%Artist%", p.Artist);
    rep("%Interpret%", p.Artist);
    rep("%Albumartist%", albumArtist);
    rep("%Albuminterpret%", albumArtist);
    rep2("%Album%", album);
    rep("%Title%", p.Title);
    rep("%Titel%", p.Title);
    rep("%Conductor%", p.Conductor);
    rep("%Dirigent%", p.Conductor);
    rep("%Composer%", p.Composer);
    rep("%Komponist%", p.Composer);
    rep("%Orchestra%", p.Orchestra);
    rep("%Orchester%", p.Orchestra);
    rep2("%Genre%", p.Genre);
    rep("%Year%", p.Year);
    rep("%Jahr%", p.Year);
    rep2("%Bitrate%", QString::number(p.Bitrate));
    rep("%CorrectedBitrate%", QString::number(p.CorrectedBitrate));
    rep("%KorrigierteBitrate%", QString::number(p.CorrectedBitrate));
    rep("%ArtistMBID%", QString::fromLatin1(p.ArtistMBID));
    rep("%InterpretMBID%", QString::fromLatin1(p.ArtistMBID));
    rep2("%AlbumMBID%", QString::fromLatin1(p.AlbumMBID));
    rep("%ArtistDGID%", QString::fromLatin1(p.ArtistDGID));
    rep("%InterpretDGID%", QString::fromLatin1(p.ArtistDGID));
    rep2("%AlbumDGID%", QString::fromLatin1(p.AlbumDGID));
    rep("%Complete%", CompleteText(p.Complete));
    rep("%Komplett%", CompleteText(p.Complete));
    rep("%Reviewed%", ReviewedText(p.Reviewed));
    rep("%Geprüft%", ReviewedText(p.Reviewed));
    rep("%Track%", track);
    rep("%Nummer%", track);
    rep("%TrackCount%", p.TrackCount > 0 ? QString::number(p.TrackCount) : QString());
    rep("%Track#%", trackPadded);
    rep("%Sequenz%", ZeroPadded(p.Sequence, 3));
    rep("%Sequence%", ZeroPadded(p.Sequence, 3));
    rep2("%RemixArtist%", p.RemixArtist);
    rep("%Comment%", p.Comment);
    rep("%Kommentar%", p.Comment);
    const QString discPadded = ZeroPadded(p.DiscNumber, discWidth);
    rep2("%DiscNumber.%", multiDisc ? discPadded + u'.' : QString());
    rep2("%DiscNumber-%", multiDisc ? discPadded + u'-' : QString());
    rep2("%DiscNumber%", discPadded);
    rep2("%DiscCount%", ZeroPadded(p.DiscCount, discWidth));

    s = ReplaceTagPlaceholder(s, QStringLiteral("%Tags%"), p.TrackID, -1);
    s = ReplaceTagPlaceholder(s, QStringLiteral("%Libraries%"), p.TrackID, 1);
    s = ReplaceFeatPlaceholders(s, p.TrackID);
    // Functions run only after every value is in, so that they work on values, not on placeholder
    // names.
    s = ApplyTemplateFunctions(s);
    // Release comes before MakeValidFilename, which has to see the real '"' and '|' of a value to
    // replace them. It must not come before the functions, or a ')' in a title would end a call
    // early.
    return MakeValidFilename(ReleaseTemplateValues(s), p.AnsiOnly, false);
}

// The album as the name uses it: empty for an unknown album when that handling is on. Lengths and
// cuts are taken from this text, not from p.Album.
QString WorkingAlbum(const TFormatFilenameParams& p, const TFilenameSettings& settings)
{
    if (settings.UnknownAlbumHandling && IsUnknownAlbum(p.Album))
        return QString();
    return p.Album;
}

// Tries the given album artist, then the hook's answer, then the track artist. A hook that throws
// or returns nothing falls through to the track artist, so cutting the artist also shortens this
// value in the last case.
QString WorkingAlbumArtist(const TFormatFilenameParams& p, const TFilenameTemplateHooks& hooks)
{
    if (!p.AlbumArtist.isEmpty())
        return p.AlbumArtist;
    if (p.ResolveAlbumArtist && hooks.ResolveAlbumArtist) {
        try {
            const QString resolved = hooks.ResolveAlbumArtist(p.Album, p.Artist, p.Composer, p.Comment);
            if (!resolved.isEmpty())
                return resolved;
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("ResolveAlbumArtist"), &e);
        }
    }
    return p.Artist;
}

// The stand-ins of ProtectTemplateValue, in the order of kProtectedChars.
constexpr char16_t kProtectedChars[] = {u'%', u'$', u'(', u')', u'"', u'|'};
// Six code points of the private use area from here on, one per entry of kProtectedChars: '(' at
// index 2 becomes U+F6A2. Both directions of the conversion depend on that order.
constexpr char16_t kStandInBase = 0xF6A0;

// A cut as long as the text or longer leaves an empty text.
QString CutEnd(const QString& s, int m)
{
    return m >= s.size() ? QString() : s.left(int(s.size()) - m);
}

} // namespace

// ---------------------------------------------------------------------------

TFormatFilenameParams MakeFormatFilenameParams(
    const QString& templ, int trackId, const QString& artist, const QString& album, const QString& albumArtist,
    const QString& title, int trackNumber, int trackCount, int sequence, int discNumber, int discCount,
    const QString& genre, const QString& year, const QString& conductor, const QString& composer,
    const QString& orchestra, const QString& remixArtist, const QString& comment, int bitrate,
    int correctedBitrate, int reservedLength, bool ansiOnly, bool resolveAlbumArtist, const QByteArray& artistMBID,
    const QByteArray& artistDGID, const QByteArray& albumMBID, const QByteArray& albumDGID, bool complete,
    bool reviewed)
{
    // Many neighbouring parameters share a type, so two swapped arguments still compile. The
    // assignments follow the parameter list, which makes a comparison by eye possible.
    TFormatFilenameParams p;
    p.Template = templ;
    p.TrackID = trackId;
    p.Artist = artist;
    p.Album = album;
    p.AlbumArtist = albumArtist;
    p.Title = title;
    p.TrackNumber = trackNumber;
    p.TrackCount = trackCount;
    p.Sequence = sequence;
    p.DiscNumber = discNumber;
    p.DiscCount = discCount;
    p.Genre = genre;
    p.Year = year;
    p.Conductor = conductor;
    p.Composer = composer;
    p.Orchestra = orchestra;
    p.RemixArtist = remixArtist;
    p.Comment = comment;
    p.Bitrate = bitrate;
    p.CorrectedBitrate = correctedBitrate;
    p.ReservedLength = reservedLength;
    p.AnsiOnly = ansiOnly;
    p.ResolveAlbumArtist = resolveAlbumArtist;
    p.ArtistMBID = artistMBID;
    p.ArtistDGID = artistDGID;
    p.AlbumMBID = albumMBID;
    p.AlbumDGID = albumDGID;
    p.Complete = complete;
    p.Reviewed = reviewed;
    return p;
}

void SetFilenameTemplateHooks(const TFilenameTemplateHooks& hooks)
{
    std::lock_guard<std::mutex> lock(g_hookLock);
    g_hooks = hooks;
}

// Returns a copy, so a later SetFilenameTemplateHooks does not change the functions a caller is
// already working with.
TFilenameTemplateHooks FilenameTemplateHooks()
{
    std::lock_guard<std::mutex> lock(g_hookLock);
    return g_hooks;
}

TFilenameSettings CurrentFilenameSettings()
{
    TFilenameSettings s;
    const TFilenameTemplateHooks hooks = FilenameTemplateHooks();
    if (hooks.Settings) {
        // Default settings are used when there is no hook or when it throws, so a name can be
        // built in either case.
        try {
            s = hooks.Settings();
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("FilenameSettings"), &e);
            s = TFilenameSettings();
        }
    }
    // Whatever the hook delivers, the length stays between 20 and 255, and the callers need no
    // check of their own.
    s.MaxFilenameLen = qBound(20, s.MaxFilenameLen, 255);
    return s;
}

QString ReviewedText(bool reviewed)
{
    return reviewed ? QCoreApplication::translate("Melomark", "OK") : QString();
}

QString CompleteText(bool complete)
{
    return complete ? QCoreApplication::translate("Melomark", "vollständig") : QString();
}

// The number of digits in the track count, from 1 to 4, so that names of one album sort in track
// order: of 12 tracks the third is padded to width 2.
int TrackNumberWidth(int trackCount)
{
    if (trackCount < 10)
        return 1;
    if (trackCount < 100)
        return 2;
    if (trackCount < 1000)
        return 3;
    return 4;
}

int DiscNumberWidth(int discCount)
{
    return discCount < 11 ? 1 : 2;
}

// Reads blanks, a sign, then decimal digits, or hexadecimal ones after '$' or "0x": "$1F" gives
// 31. Reading stops at the first other character and keeps what it has, so "12a" gives 12, and
// `complete` tells the caller that something was left over.
qint64 ReadTemplateInt(const QString& text, bool* complete)
{
    int i = 0;
    const int n = int(text.size());
    while (i < n && IsBlank(text.at(i)))
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == u'-' || text.at(i) == u'+')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    int base = 10;
    if (i < n && text.at(i) == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < n && text.at(i) == u'0' && (text.at(i + 1) == u'x' || text.at(i + 1) == u'X')) {
        base = 16;
        i += 2;
    }
    const int digitsStart = i;
    qint64 v = 0;
    // Far above any width or number of use here, and low enough that limit * 16 + 15 still fits
    // into 64 bits.
    const qint64 limit = qint64(1) << 48;
    for (; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        int d = -1;
        if (c >= u'0' && c <= u'9')
            d = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            d = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            d = c - u'A' + 10;
        if (d < 0)
            break;
        v = qMin(limit, v * base + d);
    }
    const bool anyDigit = i > digitsStart;
    int end = i;
    while (end < n && IsBlank(text.at(end)))
        ++end;
    // Blanks after the number do not spoil completeness, but a sign or prefix without digits does,
    // and the value is then 0.
    if (complete)
        *complete = anyDigit && end == n;
    if (!anyDigit)
        return 0;
    return negative ? -v : v;
}

QString ReplaceFirstText(const QString& text, const QString& find, const QString& replacement)
{
    if (find.isEmpty())
        return text;
    const qsizetype at = IndexOfCaseless(text, find);
    if (at < 0)
        return text;
    QString r = text;
    // Works on a copy at the place found without regard to case, so the text around it keeps its
    // own case.
    r.replace(at, find.size(), replacement);
    return r;
}

QString ReplacePlaceholder(const QString& text, const QString& placeholder, const QString& value)
{
    QString s = text;
    // The bound matters for unprotected values: one that contains its own placeholder would be
    // found again in every round. The loop ends sooner once a round changes nothing.
    for (int round = 0; round < 6; ++round) {
        const QString next = ReplaceFirstText(s, placeholder, value);
        if (next == s)
            break;
        s = next;
    }
    return s;
}

void SplitPersonName(const QString& name, QString& firstName, QString& lastName)
{
    // The trimmed copy is taken before the results are cleared, so the name may be the same string
    // object as one of them.
    const QString s = name.trimmed();
    firstName.clear();
    lastName.clear();
    const int comma = int(s.indexOf(u','));
    // "Bach, Johann" gives the last name first. A comma at the very start or end separates
    // nothing, and the name goes on to the search for a blank.
    if (comma > 0 && comma < s.size() - 1) {
        lastName = s.left(comma).trimmed();
        firstName = s.mid(comma + 1).trimmed();
        return;
    }
    // Splits at the last blank, so all given names stay together: "Johann Sebastian Bach" gives
    // "Johann Sebastian" and "Bach".
    for (int i = int(s.size()) - 2; i >= 1; --i) {
        if (s.at(i) == u' ') {
            firstName = s.left(i).trimmed();
            lastName = s.mid(i + 1).trimmed();
            return;
        }
    }
    // A name of one word counts as first name, and the last name stays empty. Callers use that to
    // recognise a name that cannot be turned round.
    firstName = s;
}

// The hook is asked only when the placeholder occurs. If it is missing or throws, the tag list is
// empty and the placeholder gives way to an empty text.
QString ReplaceTagPlaceholder(const QString& text, const QString& placeholder, int trackId, int groupId)
{
    if (IndexOfCaseless(text, placeholder) < 0)
        return text;
    if (trackId == -1)
        return ReplaceFirstText(text, placeholder, QString());
    QStringList tags;
    const TFilenameTemplateHooks hooks = FilenameTemplateHooks();
    if (hooks.TagsOfTrack) {
        try {
            tags = hooks.TagsOfTrack(trackId, groupId);
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("Tags of track %1").arg(trackId), &e);
        }
    }
    // Protection covers the joined text, so a '%' or '$' in a tag or in the separator is not read
    // as template syntax.
    return ReplacePlaceholder(text, placeholder, ProtectTemplateValue(tags.join(CurrentFilenameSettings().TagSeparatorFilename)));
}

QString ReplaceFeatPlaceholders(const QString& text, int trackId)
{
    static const QString kSpaced[] = {QStringLiteral("%Feat %"), QStringLiteral("%Featuring %")};
    static const QString kPlain[] = {QStringLiteral("%Feat%"), QStringLiteral("%Featuring%")};
    QString s = text;
    QString prefix;
    QString value;
    bool valueRead = false;
    // An artist name that itself reads like the placeholder would bring it back
    // forever; a template holds only a few of these.
    for (int round = 0; round < 32; ++round) {
        QString found;
        for (const QString& p : kSpaced) {
            if (IndexOfCaseless(s, p) >= 0) {
                found = p;
                prefix = QStringLiteral(" ");
                break;
            }
        }
        if (found.isEmpty()) {
            for (const QString& p : kPlain) {
                if (IndexOfCaseless(s, p) >= 0) {
                    found = p;
                    break;
                }
            }
        }
        if (found.isEmpty())
            return s;
        // The hook is asked at most once per call and only if a placeholder is there; later rounds
        // reuse the value, even an empty one.
        if (!valueRead) {
            valueRead = true;
            const TFilenameTemplateHooks hooks = FilenameTemplateHooks();
            if (trackId != -1 && hooks.AdditionalArtistsText) {
                try {
                    value = hooks.AdditionalArtistsText(trackId).trimmed();
                } catch (const std::exception& e) {
                    LogException(kSender, QStringLiteral("Additional artists of track %1").arg(trackId), &e);
                }
            }
        }
        // The blank goes in front only of a value that has text and does not begin with a comma,
        // so no name ends up with a loose blank or with one before its comma.
        const QString v = ProtectTemplateValue(!value.isEmpty() && !value.startsWith(u',') ? prefix + value : value);
        s = ReplacePlaceholder(s, found, v);
    }
    WriteLog(kSender, LOG_WARN, QStringLiteral("Featuring placeholders of track %1 keep coming back; left in the name").arg(trackId));
    return s;
}

// Cuts the last argument off `text`, so repeated calls deliver the arguments from right to left.
// Commas in quotes do not count: a,"x,y" leaves a and delivers "x,y" with its quotes.
void SplitLastCommaArg(QString& text, bool& found, QString& lastArg)
{
    bool quoted = false;
    for (int i = int(text.size()) - 1; i >= 0; --i) {
        const QChar c = text.at(i);
        if (c == u'"')
            quoted = !quoted;
        else if (c == u',' && !quoted) {
            lastArg = text.mid(i + 1).trimmed();
            text = text.left(i).trimmed();
            found = true;
            return;
        }
    }
    // Without a comma the whole text is delivered and `text` stays unchanged; callers must look at
    // `found` to tell the cases apart.
    lastArg = text;
    found = false;
}

// Arguments arrive as raw text, since each function splits them by its own rules. A new function
// needs a branch here and an entry in kFunctionOrder, as ApplyTemplateFunctions looks only for the
// names listed there.
QString CallTemplateFunction(const QString& name, const QString& arguments)
{
    auto is = [&name](const char* n) { return CompareTextWide(name, QString::fromLatin1(n)) == 0; };
    if (is("NUM"))
        return TemplateFuncNum(arguments);
    if (is("FIRSTNAME"))
        return TemplateFuncFirstName(arguments);
    if (is("LASTNAME"))
        return TemplateFuncLastName(arguments);
    if (is("TOLASTFIRST"))
        return TemplateFuncToLastFirst(arguments);
    if (is("TOFIRSTLAST"))
        return TemplateFuncToFirstLast(arguments);
    if (is("UCASE"))
        return TemplateFuncCase(arguments, true);
    if (is("LCASE"))
        return TemplateFuncCase(arguments, false);
    if (is("IFEMPTY"))
        return TemplateFuncIfEmpty(arguments, false);
    if (is("IFEMPTYI"))
        return TemplateFuncIfEmpty(arguments, true);
    if (is("IFEQUALS"))
        return TemplateFuncIfEquals(arguments, false);
    if (is("IFIDENTICAL"))
        return TemplateFuncIfEquals(arguments, true);
    if (is("SUBSTR"))
        return TemplateFuncSubstr(arguments);
    if (is("LEFT"))
        return TemplateFuncLeftRight(arguments, true);
    if (is("RIGHT"))
        return TemplateFuncLeftRight(arguments, false);
    if (is("NVL"))
        return TemplateFuncNvl(0, arguments, false);
    if (is("NNVL"))
        return TemplateFuncNvl(1, arguments, false);
    if (is("NVLI"))
        return TemplateFuncNvl(0, arguments, true);
    if (is("NNVLI"))
        return TemplateFuncNvl(1, arguments, true);
    // An unknown name puts the call back together as it was, which EvalTemplateFunctionAll
    // recognises as no change and stops.
    return u'$' + name + u'(' + arguments + u')';
}

// Evaluates the first call of this one function and returns the text unchanged if there is none.
// The result is not examined here; a call it contains is found by the next round of
// EvalTemplateFunctionAll.
QString EvalTemplateFunction(const QString& text, const QString& name)
{
    const QString opener = u'$' + name + u'(';
    const qsizetype start = IndexOfCaseless(text, opener);
    if (start < 0)
        return text;
    const int argStart = int(start + opener.size());
    // Finds the parenthesis belonging to the opener: inner pairs are counted and quoted ones
    // ignored, so "$LEFT(a(b)c,2)" passes on "a(b)c,2".
    int depth = 0;
    bool quoted = false;
    int close = -1;
    for (int i = argStart; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'"') {
            quoted = !quoted;
        } else if (quoted) {
            continue;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            if (depth == 0) {
                close = i;
                break;
            }
            --depth;
        }
    }
    // Without its closing parenthesis a call takes the rest of the text as its
    // arguments; nothing of the text is lost.
    const int argEnd = close >= 0 ? close : int(text.size());
    const int callEnd = close >= 0 ? close + 1 : int(text.size());
    const QString value = CallTemplateFunction(name, text.mid(argStart, argEnd - argStart));
    QString r = text.left(int(start));
    r += value;
    r += QStringView(text).mid(callEnd);
    return r;
}

// Repeats until a round changes nothing, which covers several calls side by side as well as calls
// of the same function nested in each other.
QString EvalTemplateFunctionAll(const QString& text, const QString& name)
{
    QString s = text;
    for (int round = 0; round < kMaxFunctionRounds; ++round) {
        const QString next = EvalTemplateFunction(s, name);
        if (next == s)
            return s;
        // Only a call that makes the text grow past the bound is stopped: a
        // long value alone (a title of a megabyte) leaves its functions to work.
        if (next.size() > kMaxWorkingLength && next.size() > s.size()) {
            WriteLog(kSender, LOG_WARN, QStringLiteral("Template function %1 makes the name longer than %2 characters; evaluation stopped")
                                            .arg(name, QString::number(kMaxWorkingLength)));
            // Returns the text from before the growing call, so that call remains in it
            // unevaluated.
            return s;
        }
        s = next;
    }
    WriteLog(kSender, LOG_WARN, QStringLiteral("Template function %1 still found after %2 rounds; evaluation stopped").arg(name, QString::number(kMaxFunctionRounds)));
    return s;
}

// Passes the text once through the functions in list order. A call that appears only after its
// function has had its turn is not evaluated any more.
QString ApplyTemplateFunctions(const QString& text)
{
    QString s = text;
    for (const char* name : kFunctionOrder) {
        // Every call begins with '$': a text without one is done.
        if (!s.contains(u'$'))
            break;
        s = EvalTemplateFunctionAll(s, QString::fromLatin1(name));
    }
    return s;
}

QString MakeValidFilename(const QString& text, bool ansiOnly, bool allowEmpty)
{
    // The ANSI conversion comes first, so any character it puts in place of another still passes
    // the filter below.
    const QString source = ansiOnly ? AnsiToWideString(WideToAnsiString(text)) : text;
    QString r;
    r.reserve(source.size());
    for (QChar c : source) {
        const char16_t u = c.unicode();
        // Control characters, '*' and '?' vanish, while the ones below are replaced, so that words
        // stay apart: "AC/DC: Live?" becomes "AC DC - Live".
        if (u < 32 || u == u'*' || u == u'?' || u == 0x7F)
            continue;
        switch (u) {
        case u'"': r += u'\''; break;
        case u'/':
        case u'\\':
        case u'|': r += u' '; break;
        case u':': r += QStringLiteral(" -"); break;
        case u'<': r += u'['; break;
        case u'>': r += u']'; break;
        default: r += c;
        }
    }
    r = TrimControls(r, true);
    // Taking off a dot can lay bare a blank and behind it another dot, as in "Vol. .", so trimming
    // and chopping alternate until neither finds anything.
    while (r.endsWith(u'.')) {
        r.chop(1);
        r = TrimControls(r, true);
    }
    if (r.isEmpty() && !allowEmpty)
        r = QStringLiteral("_");
    return r;
}

// Cleans every folder name on its own and ends each with '/'. Parts that come out empty are left
// out, so double and leading separators disappear, and so does "..", which loses its dots:
// "../a//b" gives "a/b/".
QString MakeValidPath(const QString& path, bool ansiOnly)
{
    QString unified = path;
    unified.replace(u'\\', u'/');
    unified.replace(u'\r', u'/');
    unified.replace(u'\n', u'/');
    QString r;
    for (const QString& part : unified.split(u'/')) {
        const QString valid = MakeValidFilename(part, ansiOnly, true);
        if (!valid.isEmpty())
            r += valid + u'/';
    }
    return r;
}

namespace {

// The lengths of the three values the shortening cuts, as its rules read them.
struct TCutLengths {
    int Artist = 0;
    // Length of the album as WorkingAlbum gives it, thus 0 for an unknown album that the settings
    // suppress.
    int Album = 0;
    int Title = 0;
};

enum class TCutTarget { None, Comment, Artist, Album, Title };

// Which value the rules cut by m, for values of these lengths and a comment
// of commentLength; m comes back changed when the second attempt takes 5.
TCutTarget ChooseCut(const TCutLengths& l, qsizetype commentLength, int& m)
{
    // The first attempt uses the wanted cut; if no value is long enough for it, the second tries
    // 5, so several short values can still give up a little each.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // A long comment goes before anything else, whatever the other lengths are.
        if (commentLength > 10)
            return TCutTarget::Comment;
        // The longest value is cut. The artist wins a tie with either of the others, and between
        // album and title a tie goes to the title. A cut of up to 5 may empty a value of at least
        // 2 characters, whereas a larger one must leave something over.
        if (l.Artist >= l.Album && l.Artist >= l.Title && ((l.Artist >= 2 && m <= 5) || m < l.Artist))
            return TCutTarget::Artist;
        if (l.Album > l.Artist && l.Album > l.Title && ((l.Album >= 2 && m <= 5) || m < l.Album))
            return TCutTarget::Album;
        if ((l.Title >= 2 && m <= 5) || m < l.Title)
            return TCutTarget::Title;
        m = 5;
    }
    // Reached when no value has 2 characters left to give.
    return TCutTarget::None;
}

// How many characters the name is too long, as the shortening counts it: a
// character takes at most three bytes per UTF-16 unit, so the byte excess
// counts a third (further rounds cut more when that estimate was short).
qint64 NameExcess(const QString& name, int allowed)
{
    const qint64 charExcess = name.size() - allowed;
    const qint64 byteExcess = name.toUtf8().size() - kMaxNameBytes;
    if (charExcess <= 0 && byteExcess <= 0)
        return 0;
    // At least 1 for every name that is too long, so a round always asks for a cut. A name of 100
    // characters and 300 bytes is 45 bytes over and counts as (45 + 2) / 3 = 15.
    return qMax<qint64>(1, qMax(charExcess, (byteExcess + 2) / 3));
}

// The largest cut of one round.
constexpr int kMaxCut = 20;
// From this excess on, the rounds of full cuts are not rendered one by one.
constexpr qint64 kSkipFromExcess = 8 * kMaxCut;

} // namespace

// With 200 characters allowed, a name of 275 made from an artist of 30, an album of 40 and a title
// of 100, each used once, loses 20, 20, 20 and 15 characters of its title, which keeps 25. In the
// last round the title equals the album in length and is chosen by the tie rule.
QString FormatFilename(const TFormatFilenameParams& params)
{
    const TFilenameSettings settings = CurrentFilenameSettings();
    const TFilenameTemplateHooks hooks = FilenameTemplateHooks();
    TFormatFilenameParams p = params;
    // The reserved length is room the caller needs for something else. If it uses up the whole
    // allowance, the loop still ends, as ChooseCut runs out of values to cut.
    const int allowed = settings.MaxFilenameLen - p.ReservedLength;
    auto render = [&](const TFormatFilenameParams& q) {
        return RenderOnce(q, WorkingAlbum(q, settings), WorkingAlbumArtist(q, hooks));
    };
    auto lengthsOf = [&](const TFormatFilenameParams& q) {
        return TCutLengths{int(q.Artist.size()), int(WorkingAlbum(q, settings).size()), int(q.Title.size())};
    };
    // The values as they stand after the cuts to l: each cut keeps a value's start.
    const QString fullArtist = p.Artist, fullTitle = p.Title;
    auto withLengths = [&](const TCutLengths& l, const QString& workingAlbum) {
        TFormatFilenameParams q = p;
        q.Artist = fullArtist.left(l.Artist);
        q.Title = fullTitle.left(l.Title);
        // An uncut album is left alone. If WorkingAlbum had emptied an unknown one, writing that
        // back would change what the ResolveAlbumArtist hook receives.
        if (l.Album != workingAlbum.size())
            q.Album = workingAlbum.left(l.Album);
        return q;
    };
    QString name;
    bool cutAny = false;
    // Each round renders the whole template; a cut value makes the next round.
    // Every round cuts at least one character of a finite value, so this ends.
    for (;;) {
        name = render(p);
        const qint64 excess = NameExcess(name, allowed);
        if (excess <= 0)
            break;
        int m = int(qMin<qint64>(excess, kMaxCut));
        // Measured anew each round, because the previous one has shortened one of the values.
        const TCutLengths lengths = lengthsOf(p);
        const TCutTarget target = ChooseCut(lengths, p.Comment.size(), m);
        if (target == TCutTarget::None)
            break;
        cutAny = true;
        if (target == TCutTarget::Comment) {
            // The name is rendered again before another value is touched, since this alone may be
            // enough, or may change nothing if the template has no comment.
            p.Comment = p.Comment.left(10);
            continue;
        }
        if (excess >= kSkipFromExcess && m == kMaxCut) {
            // A value far too long (a title of a megabyte) would take a round
            // of rendering for every 20 characters. The rounds of full cuts
            // depend only on the values' lengths, so they are worked out here
            // and the name rendered only to find where the rounds of full cuts
            // end: the first state whose name is less than 20 too long. The
            // rounds then go on from that state as they would have.
            const QString workingAlbum = WorkingAlbum(p, settings);
            QList<TCutLengths> states{lengths};
            for (TCutLengths l = lengths;;) {
                int full = kMaxCut;
                // The comment length is passed as 0 because a long comment was already cut in an
                // earlier round.
                const TCutTarget next = ChooseCut(l, 0, full);
                // ChooseCut lowering the cut to 5 means that no value can give 20 characters any
                // more; such rounds are left to the outer loop.
                if (next == TCutTarget::None || full != kMaxCut)
                    break;
                (next == TCutTarget::Artist ? l.Artist : next == TCutTarget::Album ? l.Album : l.Title) -= kMaxCut;
                states << l;
            }
            // states[0] is known to need a full cut; find the first that does not.
            qsizetype needs = 0, enough = states.size();
            // Binary search: states[needs] is still at least 20 too long, and `enough` is a state
            // that is not, or the end of the list. With a thousand states this takes about ten
            // renderings.
            while (enough - needs > 1) {
                const qsizetype mid = needs + (enough - needs) / 2;
                if (NameExcess(render(withLengths(states.at(mid), workingAlbum)), allowed) >= kMaxCut)
                    needs = mid;
                else
                    enough = mid;
            }
            // If even the last state is too long, that one is taken. The list has a second entry
            // at least, as the full cut chosen above is its first step, so p always gets shorter
            // here.
            p = withLengths(states.at(qMin(enough, states.size() - 1)), workingAlbum);
            continue;
        }
        if (target == TCutTarget::Artist)
            p.Artist = CutEnd(p.Artist, m);
        else if (target == TCutTarget::Album)
            p.Album = CutEnd(WorkingAlbum(p, settings), m);
        else
            p.Title = CutEnd(p.Title, m);
    }
    // An excess at this point means that ChooseCut found nothing left to cut. The name is returned
    // all the same, and only the log tells that it is too long.
    if (NameExcess(name, allowed) > 0)
        WriteLog(kSender, LOG_WARN, QStringLiteral("File name \"%1\" is longer than %2 characters (or 255 bytes) and cannot be shortened further")
                                        .arg(name, QString::number(allowed)));
    else if (cutAny)
        WriteLog(kSender, LOG_WARN, QStringLiteral("File name shortened to %1 characters (artist %2 of %3, album %4 of %5, title %6 of %7 characters kept): %8")
                                        .arg(allowed)
                                        .arg(p.Artist.size()).arg(params.Artist.size())
                                        .arg(WorkingAlbum(p, settings).size()).arg(WorkingAlbum(params, settings).size())
                                        .arg(p.Title.size()).arg(params.Title.size())
                                        .arg(name));
    return name;
}

// Replaces each character one for one, so the length of a value and the positions SUBSTR, LEFT and
// RIGHT count stay the same.
QString ProtectTemplateValue(const QString& value)
{
    QString r = value;
    for (QChar& c : r) {
        for (size_t i = 0; i < std::size(kProtectedChars); ++i)
            if (c.unicode() == kProtectedChars[i]) {
                c = QChar(char16_t(kStandInBase + i));
                break;
            }
    }
    return r;
}

// The inverse of ProtectTemplateValue, to be applied only once no step that looks for placeholders
// or calls will follow.
QString ReleaseTemplateValues(const QString& text)
{
    QString r = text;
    for (QChar& c : r) {
        const char16_t u = c.unicode();
        if (u >= kStandInBase && u < kStandInBase + std::size(kProtectedChars))
            c = QChar(kProtectedChars[u - kStandInBase]);
    }
    return r;
}
