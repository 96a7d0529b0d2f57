#include "database/NameForms.h"
#include "database/SimilarityLetters.h"

#include "core/UnicodeCompare.h"

#include <QHash>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

thread_local QString t_likeEscapeClause;

const QChar kMarker(1);

QString SimpleUpper(const QString& s)
{
    // Per-character simple mapping: stored forms keep the length of the name.
    QString r = s;
    for (QChar& c : r)
        c = c.toUpper();
    return r;
}

bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool In(QChar c, const char* set)
{
    for (const char* p = set; *p; ++p)
        if (c == QLatin1Char(*p))
            return true;
    return false;
}

int RoundHalfEven(double v) { return int(std::nearbyint(v)); }

QString StripTrailingPairs(QString s)
{
    while (s.size() >= 3 && s.endsWith(QLatin1String("()")))
        s = s.left(s.size() - 2).trimmed();
    while (s.size() >= 3 && s.endsWith(QLatin1String("[]")))
        s = s.left(s.size() - 2).trimmed();
    return s;
}

QString StripLeadingDashes(QString s)
{
    s = s.trimmed();
    while (s.size() > 1 && (s[0] == QLatin1Char('-') || s[0] == QLatin1Char('_')))
        s.remove(0, 1);
    return s;
}

bool IsWordBoundary(QChar c) { return In(c, " !()*+-.:?[]_{}~"); }

// Marks and separators that the similarity of two names passes over.
bool IsSimilarityFiller(QChar c)
{
    return c.unicode() <= 255 && (In(c, " !\"&'+,-.:;?_~") || c.unicode() == 96 || c.unicode() == 180);
}

// Whether a text of n units starts with a track number: two digits, the
// first of them 0 to 2, and no third.
bool StartsWithTrackNumber(const char16_t* p, qsizetype n)
{
    return n >= 6 && In(QChar(p[0]), "012") && IsDigit(QChar(p[1])) && !IsDigit(QChar(p[2]));
}

} // namespace

QString GetNameCI(const QString& name)
{
    return SimpleUpper(name).left(255).trimmed();
}

QString StoredNameForm(const QString& name)
{
    return name.left(255).trimmed();
}

QString NormalizeForKey(const QString& name)
{
    QString up = SimpleUpper(name);
    up.replace(QChar(0xDF), QLatin1String("SS"));
    QString r;
    r.reserve(up.size());
    for (QChar c : up)
        if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || c.unicode() > 255)
            r += c;
    return r;
}

QString GetNameKey(const QString& name, int mode)
{
    return (mode == 1 ? GetPhoneticKeyEx(name) : GetPhoneticKey(name)).left(255);
}

QString GetPhoneticKey(const QString& name)
{
    const QString s = NormalizeForKey(name.left(255).trimmed());
    QString result;
    const bool wide = !s.isEmpty() && s[0].unicode() > 255;
    for (int i = 0; i < s.size() && result.size() < 4; ++i) {
        const QChar c = s[i];
        if (i > 0 && c == s[i - 1])
            continue;
        if (wide) {
            result += c;
            continue;
        }
        char digit = 0;
        switch (c.toLatin1()) {
        case 'B': case 'F': case 'P': case 'V': digit = '1'; break;
        case 'C': case 'G': case 'J': case 'K': case 'Q': case 'S': case 'X': case 'Z': digit = '2'; break;
        case 'D': case 'T': digit = '3'; break;
        case 'L': digit = '4'; break;
        case 'M': case 'N': digit = '5'; break;
        case 'R': digit = '6'; break;
        default: break;
        }
        if (!digit)
            continue;
        if (result.isEmpty())
            result += c;
        else if (!result.endsWith(QLatin1Char(digit)))
            result += QLatin1Char(digit);
    }
    while (result.size() < 4)
        result += QLatin1Char('0');
    return result;
}

QString GetPhoneticKeyEx(const QString& name)
{
    const QString s = NormalizeForKey(name.left(255).trimmed());
    if (s.isEmpty())
        return QString();
    QString code;
    const int n = int(s.size());
    int start = 0;
    const QChar first = s[0];
    if (In(first, "AEIJOUY")) {
        code += QLatin1Char('0');
        start = 1;
    } else if (first == QLatin1Char('C')) {
        code += (n > 1 && In(s[1], "AHKLOQRUX")) ? QLatin1Char('4') : QLatin1Char('8');
        start = 1;
    }
    for (int i = start; i < n; ++i) {
        const QChar c = s[i];
        const bool last = i == n - 1;
        const QChar next = last ? QChar() : s[i + 1];
        const QChar prev = i > 0 ? s[i - 1] : QChar();
        if (c.unicode() > 255) {
            code += c;
            continue;
        }
        switch (c.toLatin1()) {
        case 'B': code += QLatin1Char('1'); break;
        case 'P':
            if (next == QLatin1Char('H')) {
                code += QLatin1Char('3');
                ++i;
            } else {
                code += QLatin1Char('1');
            }
            break;
        case 'D': case 'T':
            code += (last || In(next, "CSZ")) ? QLatin1Char('2') : QLatin1Char('8');
            break;
        case 'F': case 'V': case 'W': code += QLatin1Char('3'); break;
        case 'G': case 'K': case 'Q': code += QLatin1Char('4'); break;
        case 'C':
            if (!last && !In(next, "AHKOQUX"))
                code += QLatin1Char('8');
            else
                code += (prev == QLatin1Char('S') || prev == QLatin1Char('Z')) ? QLatin1Char('8') : QLatin1Char('4');
            break;
        case 'X':
            if (!In(prev, "CKQ"))
                code += QLatin1String("48");
            break;
        case 'L': code += QLatin1Char('5'); break;
        case 'M': case 'N': code += QLatin1Char('6'); break;
        case 'R': code += QLatin1Char('7'); break;
        case 'S': case 'Z': code += QLatin1Char('8'); break;
        default: break;
        }
    }
    QString r;
    for (QChar c : code)
        if (r.isEmpty() || r.back() != c)
            r += c;
    return r;
}

QStringList SplitSearchValues(const QString& text)
{
    QStringList list;
    if (text.size() > 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"'))) {
        // Comma text: quoted entries may hold blanks and commas; "" is a quote.
        int i = 0;
        const int n = int(text.size());
        while (i < n) {
            while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char(',')))
                ++i;
            if (i >= n)
                break;
            QString item;
            if (text[i] == QLatin1Char('"')) {
                ++i;
                while (i < n) {
                    if (text[i] == QLatin1Char('"')) {
                        if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                            item += QLatin1Char('"');
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    item += text[i++];
                }
            } else {
                while (i < n && text[i] != QLatin1Char(',') && text[i] != QLatin1Char(' '))
                    item += text[i++];
            }
            list << item;
        }
        return list;
    }
    for (const QString& w : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        list << w;
    return list;
}

QString GetNameKeyList(const QString& text, int mode)
{
    const QString s = text.left(255).trimmed();
    QString r;
    for (const QString& w : SplitSearchValues(s)) {
        if (w.isEmpty())
            continue;
        const QString k = GetNameKey(w, mode);
        if (!k.isEmpty())
            r += k + QLatin1Char(',');
    }
    if (!r.isEmpty())
        r.prepend(QLatin1Char(','));
    return r.left(255);
}

QString BuildLikeCondition(const QString& column, const QString& text, int mode)
{
    const QStringList words = SplitSearchValues(text);
    if (words.isEmpty())
        return QString();
    QStringList parts;
    for (const QString& w : words)
        parts << QStringLiteral(" (") + column + QStringLiteral(" like ") + QStringLiteral("'%,")
                + EscapeSQLText(GetNameKey(w, mode)) + QStringLiteral(",%') ");
    return QLatin1Char('(') + parts.join(QStringLiteral(" and ")) + QLatin1Char(')');
}

QByteArray EscapeSQLString(const QString& text, bool patternFlag, bool literalFlag)
{
    return EscapeSQLText(text, patternFlag, literalFlag).toUtf8();
}

QString EscapeSQLText(const QString& text, bool patternFlag, bool literalFlag)
{
    t_likeEscapeClause.clear();
    QString r = text;
    const QString before = r;
    if (literalFlag) {
        QString o;
        o.reserve(r.size() + 8);
        for (QChar c : r) {
            if (In(c, "%_[^"))
                o += kMarker;
            o += c;
        }
        r = o;
    } else if (patternFlag) {
        r.replace(QLatin1String("%%"), QString(kMarker) + QLatin1Char('%'));
        r.replace(QLatin1String("%_"), QString(kMarker) + QLatin1Char('_'));
        r.replace(QLatin1String("["), QString(kMarker) + QLatin1Char('['));
        r.replace(QLatin1String("^"), QString(kMarker) + QLatin1Char('^'));
    }
    if (r != before) {
        r.replace(QLatin1String("'"), QLatin1String("''"));
        r.replace(QLatin1String("!"), QLatin1String("!!"));
        r.replace(kMarker, QLatin1Char('!'));
        t_likeEscapeClause = QStringLiteral("  ESCAPE '!' ");
    } else {
        r.replace(QLatin1String("'"), QLatin1String("''"));
    }
    return r;
}

QString LikeEscapeClause() { return t_likeEscapeClause; }

QString SQLQuoted(const QString& text)
{
    QString r = text;
    r.replace(QLatin1String("'"), QLatin1String("''"));
    return QLatin1Char('\'') + r + QLatin1Char('\'');
}

QString LeadingDigits(const QString& text)
{
    int k = 0;
    while (k < text.size() && IsDigit(text[k]))
        ++k;
    return text.left(k);
}

QString StripLeadingTrackNumber(const QString& text)
{
    if (!StartsWithTrackNumber(reinterpret_cast<const char16_t*>(text.constData()), text.size()))
        return text;
    QString r = text.mid(2);
    while (r.size() > 3 && In(r[0], " +-.:_"))
        r.remove(0, 1);
    return r;
}

QString FilterNameForSimilarity(const QString& name)
{
    QString r;
    r.reserve(name.size());
    for (QChar c : name)
        if (!IsSimilarityFiller(c))
            r += c;
    return StripLeadingTrackNumber(r);
}

namespace {

// The form GetNameSimilarity compares (FilterNameForSimilarity, then the
// simple upper case, at most 500 units), written into a buffer without
// building strings: a look-up in a large library judges thousands of names.
void SimilarityFormInto(const QString& name, QVarLengthArray<char16_t, 128>& out)
{
    out.clear();
    for (QChar c : name)
        if (!IsSimilarityFiller(c))
            out.append(c.unicode());
    // StripLeadingTrackNumber on the filtered text; the separators it would
    // go on to remove were filtered already.
    if (StartsWithTrackNumber(out.constData(), out.size()))
        out.remove(0, 2);
    if (out.size() > 500)
        out.resize(500);
    for (char16_t& u : out)
        u = QChar(u).toUpper().unicode();
}

// The form a name is compared in. Look-ups compare one name against many
// candidates, and the same candidates come back for the next file of an
// album: the forms are kept for a while.
const QString& SimilarityFormOf(const QString& name)
{
    thread_local QHash<QString, QString> kept;
    auto it = kept.constFind(name);
    if (it != kept.constEnd())
        return it.value();
    if (kept.size() >= 8192)
        kept.clear();
    QVarLengthArray<char16_t, 128> form;
    SimilarityFormInto(name, form);
    return kept.insert(name, QString(reinterpret_cast<const QChar*>(form.constData()), form.size())).value();
}

} // namespace

namespace {

// The score of two compared forms: 100 less the edit distance (with
// transpositions) in hundredths of the longer form.
int SimilarityOfForms(const char16_t* px, int n, const char16_t* py, int m)
{
    if (n == 0 && m == 0)
        return 100;
    if (n == 0 || m == 0)
        return 0;
    if (n == m && std::equal(px, px + n, py))
        return 100;
    const int longest = std::max(n, m);
    // A common start and end take no edit step: the distance is that of the
    // parts between (names that differ in a few letters compare in a few
    // steps). The score still relates it to the whole length.
    while (n > 0 && m > 0 && *px == *py) {
        ++px;
        ++py;
        --n;
        --m;
    }
    while (n > 0 && m > 0 && px[n - 1] == py[m - 1]) {
        --n;
        --m;
    }
    if (n == 0 || m == 0)
        return RoundHalfEven(double(longest - std::max(n, m)) / double(longest) * 100.0);
    // Edit distance with transpositions, three rows at a time.
    thread_local std::vector<int> rows;
    rows.resize(size_t(3) * size_t(m + 1));
    int* before = rows.data();      // row i - 2
    int* previous = before + m + 1; // row i - 1
    int* current = previous + m + 1;
    for (int j = 0; j <= m; ++j)
        previous[j] = j;
    for (int i = 1; i <= n; ++i) {
        current[0] = i;
        for (int j = 1; j <= m; ++j) {
            const int cost = px[i - 1] == py[j - 1] ? 0 : 1;
            int v = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
            if (i > 1 && j > 1 && px[i - 1] == py[j - 2] && px[i - 2] == py[j - 1])
                v = std::min(v, before[j - 2] + cost);
            current[j] = v;
        }
        int* const spare = before;
        before = previous;
        previous = current;
        current = spare;
    }
    return RoundHalfEven(double(longest - previous[m]) / double(longest) * 100.0);
}

} // namespace

int GetNameSimilarity(const QString& a, const QString& b)
{
    // Copies: the second look-up may clear the kept forms.
    const QString x = SimilarityFormOf(a);
    const QString y = SimilarityFormOf(b);
    return SimilarityOfForms(reinterpret_cast<const char16_t*>(x.constData()), int(x.size()),
                             reinterpret_cast<const char16_t*>(y.constData()), int(y.size()));
}

int NameSimilarityOfForms(const TSimilarityForm& x, const TSimilarityForm& y)
{
    return SimilarityOfForms(x.constData(), int(x.size()), y.constData(), int(y.size()));
}


TSimilarityForm SimilarityFormFor(const QString& name)
{
    TSimilarityForm form;
    SimilarityFormInto(name, form);
    return form;
}

bool NameSimilarityAtMost(const QString& a, const QString& b, int limit)
{
    return NameSimilarityAtMost(a, SimilarityFormFor(b), limit);
}

namespace {

// The score a bound on the edit distance leaves at most: the larger surplus of
// the two letter counts is at most the edit distance (every edit step, insert,
// delete, replace or swap, removes at most one surplus letter from each side).
int SimilarityBound(int surplusX, int surplusY, int lengthX, int lengthY)
{
    const int atLeast = std::max(surplusX, surplusY);
    const int longest = std::max(lengthX, lengthY);
    return RoundHalfEven(double(longest - atLeast) / double(longest) * 100.0);
}

} // namespace

bool NameSimilarityAtMost(const QString& a, const TSimilarityForm& y, int limit)
{
    TSimilarityForm x;
    SimilarityFormInto(a, x);
    // The cases GetNameSimilarity answers without an edit distance.
    if (x.isEmpty() && y.isEmpty())
        return 100 <= limit;
    if (x.isEmpty() || y.isEmpty())
        return 0 <= limit;
    if (x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin()))
        return 100 <= limit;
    // Letters are counted by their code unit modulo 64.
    int counts[64] = {};
    for (char16_t u : x)
        ++counts[u & 63];
    for (char16_t u : y)
        --counts[u & 63];
    int surplusX = 0, surplusY = 0;
    for (int n : counts) {
        if (n > 0)
            surplusX += n;
        else
            surplusY -= n;
    }
    return SimilarityBound(surplusX, surplusY, int(x.size()), int(y.size())) <= limit;
}

TSimilarityLetters SimilarityLettersOf(const TSimilarityForm& form)
{
    TSimilarityLetters letters;
    letters.Length = int(form.size()); // at most 500: the counts fit
    for (char16_t u : form)
        ++letters.Counts[u & 63];
    return letters;
}

bool NameSimilarityAtMost(const TSimilarityLetters& a, const TSimilarityLetters& b, int limit)
{
    if (a.Length == 0 && b.Length == 0)
        return 100 <= limit;
    if (a.Length == 0 || b.Length == 0)
        return 0 <= limit;
    // Equal forms have equal counts: the bound is 100 then, as the score.
    // The counts add up to the lengths, so the two surpluses are half of the
    // summed differences plus and minus half the difference of the lengths.
    int differences = 0;
    for (int i = 0; i < 64; ++i)
        differences += std::abs(a.Counts[i] - b.Counts[i]);
    const int lengths = a.Length - b.Length;
    return SimilarityBound((differences + lengths) / 2, (differences - lengths) / 2, a.Length, b.Length) <= limit;
}

int GetSimilarityThreshold(const QString& name, double factor)
{
    const int len = int(name.size());
    const int base = len <= 14 ? 79 : (len <= 23 ? 82 : 85);
    return RoundHalfEven((100 - base) * factor + base);
}

namespace {

// Index of a Roman numeral i..xx (0 for "i") when the word is one in any case,
// else -1. Letters are compared case-folded, as a case-blind search does.
int RomanNumeralIndex(const QChar* w, int n)
{
    static const char* const kRoman[] = {"i", "ii", "iii", "iv", "v", "vi", "vii", "viii", "ix", "x",
                                         "xi", "xii", "xiii", "xiv", "xv", "xvi", "xvii", "xviii", "xix", "xx"};
    if (n < 1 || n > 5)
        return -1;
    char folded[6];
    for (int k = 0; k < n; ++k) {
        const char16_t c = w[k].toCaseFolded().unicode();
        if (c != u'i' && c != u'v' && c != u'x')
            return -1;
        folded[k] = char(c);
    }
    folded[n] = 0;
    for (int r = 0; r < 20; ++r)
        if (std::strcmp(folded, kRoman[r]) == 0)
            return r;
    return -1;
}

} // namespace

void SplitNumbers(const QString& text, QString& numbers, QString& rest)
{
    // A Roman numeral counts when it is a whole word (word boundaries or the
    // text's ends on both sides). Removing such a word never makes another
    // word whole, so one pass over the words finds them all; the numerals are
    // listed in the order i..xx, each from the text's end towards its start.
    numbers.clear();
    rest.clear();
    struct Found {
        int roman;
        int at;
        int size;
    };
    QVarLengthArray<Found, 8> found;
    const int n = int(text.size());
    const QChar* p = text.constData();
    for (int i = 0; i < n;) {
        if (IsWordBoundary(p[i])) {
            ++i;
            continue;
        }
        int j = i;
        while (j < n && !IsWordBoundary(p[j]))
            ++j;
        const int r = RomanNumeralIndex(p + i, j - i);
        if (r >= 0)
            found.append({r, i, j - i});
        i = j;
    }
    QString t;
    if (found.isEmpty()) {
        t = text;
    } else {
        std::stable_sort(found.begin(), found.end(), [](const Found& x, const Found& y) {
            return x.roman != y.roman ? x.roman < y.roman : x.at > y.at;
        });
        for (const Found& f : found)
            numbers += QStringView(text).mid(f.at, f.size);
        std::sort(found.begin(), found.end(), [](const Found& x, const Found& y) { return x.at < y.at; });
        t.reserve(n);
        int from = 0;
        for (const Found& f : found) {
            t += QStringView(text).mid(from, f.at - from);
            from = f.at + f.size;
        }
        t += QStringView(text).mid(from);
    }
    t = t.trimmed();
    for (QChar c : t) {
        if (IsDigit(c))
            numbers += c;
        else
            rest += c;
    }
    rest = rest.trimmed();
}

namespace {

// What the numbering comparison needs of one name.
struct TNumberingForm {
    QString Trimmed;
    QString Stripped; // without a leading track number
    QString Numbers;
    QString Core;     // without numbers, trailing pairs and leading dashes
};

const TNumberingForm& NumberingFormOf(const QString& name)
{
    // Room for the titles of a large album (a paste compares every title
    // with the album's ones); cleared when full, a bound on memory.
    thread_local QHash<QString, TNumberingForm> kept;
    auto it = kept.constFind(name);
    if (it != kept.constEnd())
        return it.value();
    if (kept.size() >= 32768)
        kept.clear();
    TNumberingForm f;
    f.Trimmed = name.trimmed();
    f.Stripped = StripLeadingTrackNumber(f.Trimmed);
    QString rest;
    SplitNumbers(f.Stripped, f.Numbers, rest);
    f.Core = StripLeadingDashes(StripTrailingPairs(rest));
    return kept.insert(name, f).value();
}

} // namespace

int GetNumberingSimilarity(const QString& a, const QString& b)
{
    // Copies: the second look-up may clear the kept forms.
    const TNumberingForm fa = NumberingFormOf(a);
    const TNumberingForm fb = NumberingFormOf(b);
    if (CompareTextWide(fa.Trimmed, fb.Trimmed) == 0)
        return 0;
    if (fa.Numbers == fb.Numbers)
        return 0;
    if (CompareTextWide(fa.Core, fa.Stripped) != 0 || CompareTextWide(fb.Core, fb.Stripped) != 0)
        return GetNameSimilarity(fa.Core, fb.Core);
    return 0;
}

TNumberingParts NumberingPartsOf(const QString& name)
{
    const TNumberingForm f = NumberingFormOf(name);
    TNumberingParts p;
    p.Trimmed = f.Trimmed;
    p.Numbers = f.Numbers;
    p.Core = f.Core;
    p.CoreDiffers = CompareTextWide(f.Core, f.Stripped) != 0;
    return p;
}

int NumberingSimilarityOfParts(const TNumberingParts& a, const TNumberingParts& b)
{
    // GetNumberingSimilarity step by step.
    if (CompareTextWide(a.Trimmed, b.Trimmed) == 0)
        return 0;
    if (a.Numbers == b.Numbers)
        return 0;
    if (a.CoreDiffers || b.CoreDiffers)
        return GetNameSimilarity(a.Core, b.Core);
    return 0;
}
