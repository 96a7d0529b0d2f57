#include "core/UnicodeCompare.h"

#include "core/CaseMapping.h"

#include <QChar>
#include <QHash>
#include <QList>
#include <array>
#include <cstring>
#include <vector>

namespace {

// Upper-case and fold mappings that expand to more than one code unit (ß → SS,
// ﬁ → FI, ᾳ → ΑΙ …). Everything else maps one code point to one, which QChar
// answers without allocating; the few expansions come from QString itself so the
// streaming comparisons below agree exactly with QString::toUpper.
struct CaseTables {
    // Index into expansions + 1 for each BMP code unit, 0 when none.
    std::vector<quint16> upperIndex;
    std::vector<quint16> foldIndex;
    std::vector<QString> expansions;

    CaseTables() : upperIndex(0x10000, 0), foldIndex(0x10000, 0)
    {
        expansions.reserve(256);
        for (uint c = 0x80; c < 0x10000; ++c) {
            if (QChar::isSurrogate(c))
                continue;
            // Only lower-case and title-case letters have a multi-letter or
            // special upper-case form; asking QString for the other 60,000
            // code units would cost every process some milliseconds.
            const QChar::Category cat = QChar::category(c);
            if (cat != QChar::Letter_Lowercase && cat != QChar::Letter_Titlecase)
                continue;
            const QString single{QChar(char16_t(c))};
            const QString up = single.toUpper();
            if (up.size() != 1 || up.at(0).unicode() != QChar::toUpper(c)) {
                expansions.push_back(up);
                upperIndex[c] = quint16(expansions.size());
            }
        }
        // Full case folding: the simple fold, widened where the folded letter
        // has a multi-letter upper-case form (ß, ẞ → ss; ᾳ → αι; ﬃ → ffi).
        for (uint c = 0x80; c < 0x10000; ++c) {
            if (QChar::isSurrogate(c))
                continue;
            const char16_t f = char16_t(QChar::toCaseFolded(c));
            const quint16 ui = upperIndex[f];
            QString full;
            if (c == 0x0130)
                full = QStringLiteral(u"i\u0307");
            else if (ui != 0) {
                const QString& up = expansions[ui - 1];
                for (QChar u : up)
                    full += QChar(char16_t(QChar::toCaseFolded(u.unicode())));
            }
            if (!full.isEmpty()) {
                expansions.push_back(full);
                foldIndex[c] = quint16(expansions.size());
            }
        }
    }
};

const CaseTables& Tables()
{
    static const CaseTables tables;
    return tables;
}

enum class CaseMode { None, Upper, Fold };

// Yields the code units of the case-mapped text one by one, so that comparisons
// stop at the first difference without building the mapped copy.
template <CaseMode mode>
class MappedCursor {
public:
    MappedCursor(QStringView s, const CaseTables* t)
        : m_p(s.data()), m_end(s.data() + s.size()), m_t(t) {}

    bool atEnd() const { return m_pendingLen == m_pendingPos && m_p == m_end; }

    // Precondition: !atEnd().
    char16_t next()
    {
        if constexpr (mode == CaseMode::None) {
            // Plain comparison: nothing is ever pending.
            return (m_p++)->unicode();
        } else {
            if (m_pendingPos < m_pendingLen)
                return m_pending[std::size_t(m_pendingPos++)];
            const char16_t c = m_p->unicode();
            ++m_p;
            if (c < 0x80) {
                if constexpr (mode == CaseMode::Upper)
                    return (c >= 'a' && c <= 'z') ? char16_t(c - 32) : c;
                else
                    return (c >= 'A' && c <= 'Z') ? char16_t(c + 32) : c;
            }
            if (QChar::isHighSurrogate(c) && m_p != m_end && QChar::isLowSurrogate(m_p->unicode())) {
                const char32_t cp = QChar::surrogateToUcs4(c, m_p->unicode());
                ++m_p;
                const char32_t m = (mode == CaseMode::Upper) ? QChar::toUpper(cp) : QChar::toCaseFolded(cp);
                if (QChar::requiresSurrogates(m)) {
                    m_pending[0] = QChar::lowSurrogate(m);
                    m_pendingPos = 0;
                    m_pendingLen = 1;
                    return QChar::highSurrogate(m);
                }
                return char16_t(m);
            }
            const quint16 idx = (mode == CaseMode::Upper) ? m_t->upperIndex[c] : m_t->foldIndex[c];
            if (idx != 0) {
                const QString& e = m_t->expansions[idx - 1];
                m_pendingLen = 0;
                for (qsizetype i = 1; i < e.size() && m_pendingLen < int(m_pending.size()); ++i)
                    m_pending[m_pendingLen++] = e.at(i).unicode();
                m_pendingPos = 0;
                return e.at(0).unicode();
            }
            if constexpr (mode == CaseMode::Upper)
                return char16_t(QChar::toUpper(c));
            else
                return char16_t(QChar::toCaseFolded(c));
        }
    }

private:
    const QChar* m_p;
    const QChar* m_end;
    const CaseTables* m_t;
    std::array<char16_t, 4> m_pending{};
    int m_pendingPos = 0;
    int m_pendingLen = 0;
};

// Hash state over a stream of code units, four to a 64-bit word.
class UnitHasher {
public:
    void add(char16_t u)
    {
        m_word |= quint64(u) << (16 * m_n);
        if (++m_n == 4)
            flushWord();
        ++m_length;
    }
    void addWord(quint64 word)
    {
        m_word = word;
        m_n = 4;
        flushWord();
        m_length += 4;
    }
    bool aligned() const { return m_n == 0; }
    quint32 result()
    {
        if (m_n > 0)
            flushWord();
        quint64 h = m_h ^ (m_length * 0xff51afd7ed558ccdULL);
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdULL;
        h ^= h >> 33;
        h *= 0xc4ceb9fe1a85ec53ULL;
        h ^= h >> 33;
        return quint32(h) ^ quint32(h >> 32);
    }
private:
    void flushWord()
    {
        m_h = (m_h ^ m_word) * 0x9E3779B97F4A7C15ULL;
        m_h ^= m_h >> 29;
        m_word = 0;
        m_n = 0;
    }
    quint64 m_h = 0x243F6A8885A308D3ULL;
    quint64 m_word = 0;
    quint64 m_length = 0;
    int m_n = 0;
};

template <CaseMode mode>
int CompareMapped(QStringView s1, QStringView s2)
{
    if (s1.isEmpty())
        return s2.isEmpty() ? 0 : -1;
    if (s2.isEmpty())
        return 1;
    const CaseTables* t = (mode == CaseMode::None) ? nullptr : &Tables();
    MappedCursor<mode> a(s1, t);
    MappedCursor<mode> b(s2, t);
    for (;;) {
        const bool endA = a.atEnd();
        const bool endB = b.atEnd();
        if (endA || endB)
            return endA == endB ? 0 : (endA ? -1 : 1);
        const char16_t ca = a.next();
        const char16_t cb = b.next();
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
}

// Windows-1252: the bytes 0x80–0x9F; the five bytes it leaves undefined map to
// the C1 control of the same number, so every byte converts both ways.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The byte of a character in Windows-1252, or -1.
int AnsiByte(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == c)
            return 0x80 + i;
    return -1;
}

char16_t AnsiChar(uchar b)
{
    return (b >= 0x80 && b < 0xA0) ? kCp1252High[b - 0x80] : char16_t(b);
}

// Strict UTF-8 check (no overlong forms, no surrogates, nothing above U+10FFFF).
// multiByte tells whether at least one sequence of two or more bytes occurred.
bool IsValidUtf8(const QByteArray& bytes, bool& multiByte)
{
    multiByte = false;
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const uchar b = p[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        int len;
        char32_t cp;
        if (b >= 0xC2 && b <= 0xDF) { len = 2; cp = b & 0x1F; }
        else if (b >= 0xE0 && b <= 0xEF) { len = 3; cp = b & 0x0F; }
        else if (b >= 0xF0 && b <= 0xF4) { len = 4; cp = b & 0x07; }
        else return false;
        if (i + len > n)
            return false;
        for (int k = 1; k < len; ++k) {
            const uchar c = p[i + k];
            if ((c & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        if ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        multiByte = true;
        i += len;
    }
    return true;
}

} // namespace

namespace {

constexpr quint64 kLaneHigh = 0xFF80FF80FF80FF80ULL;

// Four ASCII code units upper-cased at once (each lane below 0x80).
inline quint64 AsciiUpper4(quint64 w)
{
    const quint64 atLeastA = w + 0x001F001F001F001FULL;  // bit 7 set from 'a' on
    const quint64 aboveZ = w + 0x0005000500050005ULL;    // bit 7 set from '{' on
    const quint64 lower = atLeastA & ~aboveZ & 0x0080008000800080ULL;
    return w - (lower >> 2);
}

// The upper-cased code units of the code point at p (one to four); advances p.
inline int UpperUnitsAt(const char16_t*& p, const char16_t* end, const CaseTables& t, char16_t out[4])
{
    const char16_t c = *p++;
    if (c < 0x80) {
        out[0] = (c >= 'a' && c <= 'z') ? char16_t(c - 32) : c;
        return 1;
    }
    if (QChar::isHighSurrogate(c) && p != end && QChar::isLowSurrogate(*p)) {
        const char32_t m = QChar::toUpper(QChar::surrogateToUcs4(c, *p++));
        if (QChar::requiresSurrogates(m)) {
            out[0] = QChar::highSurrogate(m);
            out[1] = QChar::lowSurrogate(m);
            return 2;
        }
        out[0] = char16_t(m);
        return 1;
    }
    if (const quint16 idx = t.upperIndex[c]) {
        const QString& e = t.expansions[idx - 1];
        const int n = int(std::min<qsizetype>(e.size(), 4));
        for (int i = 0; i < n; ++i)
            out[i] = e.at(i).unicode();
        return n;
    }
    out[0] = char16_t(QChar::toUpper(c));
    return 1;
}

} // namespace

int CompareUpperBoth(QStringView a, QStringView b)
{
    return CompareMapped<CaseMode::Upper>(a, b);
}

QString UpperCaseText(QStringView s)
{
    const CaseTables& t = Tables();
    // Expansions make the text at most three times longer per code unit.
    QString out(s.size(), Qt::Uninitialized);
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    qsizetype used = 0;
    const char16_t* p = reinterpret_cast<const char16_t*>(s.data());
    const char16_t* const end = p + s.size();
    while (p < end) {
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
        if (end - p >= 4 && used + 4 <= out.size()) {
            quint64 w;
            std::memcpy(&w, p, 8);
            if ((w & kLaneHigh) == 0) {
                w = AsciiUpper4(w);
                std::memcpy(o + used, &w, 8);
                used += 4;
                p += 4;
                continue;
            }
        }
#endif
        char16_t units[4];
        const int n = UpperUnitsAt(p, end, t, units);
        if (used + n > out.size()) {
            out.resize(std::max(out.size() * 2, used + n + 8));
            o = reinterpret_cast<char16_t*>(out.data());
        }
        for (int i = 0; i < n; ++i)
            o[used++] = units[i];
    }
    out.truncate(used);
    return out;
}

quint32 HashTextRaw(QStringView s)
{
    UnitHasher h;
    const char16_t* p = reinterpret_cast<const char16_t*>(s.data());
    qsizetype n = s.size();
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    // Four code units at a time; the same words the per-unit path builds.
    while (n >= 4) {
        quint64 w;
        std::memcpy(&w, p, 8);
        h.addWord(w);
        p += 4;
        n -= 4;
    }
#endif
    while (n-- > 0)
        h.add(*p++);
    return h.result();
}

quint32 HashTextUpper(QStringView s)
{
    const CaseTables& t = Tables();
    UnitHasher h;
    const char16_t* p = reinterpret_cast<const char16_t*>(s.data());
    const char16_t* const end = p + s.size();
    while (p < end) {
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
        if (end - p >= 4 && h.aligned()) {
            quint64 w;
            std::memcpy(&w, p, 8);
            if ((w & kLaneHigh) == 0) {
                h.addWord(AsciiUpper4(w));
                p += 4;
                continue;
            }
        }
#endif
        char16_t units[4];
        const int n = UpperUnitsAt(p, end, t, units);
        for (int i = 0; i < n; ++i)
            h.add(units[i]);
    }
    return h.result();
}

int CompareUpperWithRaw(QStringView s, QStringView upper)
{
    const CaseTables& t = Tables();
    const char16_t* p = reinterpret_cast<const char16_t*>(s.data());
    const char16_t* const end = p + s.size();
    const char16_t* q = reinterpret_cast<const char16_t*>(upper.data());
    const char16_t* const qEnd = q + upper.size();
    while (p < end) {
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
        if (end - p >= 4 && qEnd - q >= 4) {
            quint64 w, v;
            std::memcpy(&w, p, 8);
            std::memcpy(&v, q, 8);
            if ((w & kLaneHigh) == 0 && AsciiUpper4(w) == v) {
                p += 4;
                q += 4;
                continue;
            }
        }
#endif
        char16_t units[4];
        const int n = UpperUnitsAt(p, end, t, units);
        for (int i = 0; i < n; ++i) {
            if (q == qEnd)
                return 1;
            if (units[i] != *q)
                return units[i] < *q ? -1 : 1;
            ++q;
        }
    }
    return q == qEnd ? 0 : -1;
}

int CompareTextWideFull(const QString& s1, const QString& s2)
{
    return CompareMapped<CaseMode::Upper>(s1, s2);
}

int CompareTextWide(const QString& s1, const QString& s2)
{
    // The streaming comparison reads only up to the first difference, so a long
    // tail is never upper-cased; the answer is always the full one.
    return CompareMapped<CaseMode::Upper>(s1, s2);
}

int CompareStrWide(const QString& s1, const QString& s2)
{
    return CompareMapped<CaseMode::None>(s1, s2);
}

bool SameTextWide(const QString& s1, const QString& s2)
{
    if (s1.size() != s2.size())
        return false;
    if (s1.isEmpty())
        return true;
    const CaseTables* t = &Tables();
    MappedCursor<CaseMode::Fold> a(s1, t);
    MappedCursor<CaseMode::Fold> b(s2, t);
    for (;;) {
        const bool endA = a.atEnd();
        const bool endB = b.atEnd();
        if (endA || endB)
            return endA == endB;
        if (a.next() != b.next())
            return false;
    }
}

QString DecodeUTF8IfValid(const QString& s)
{
    QByteArray bytes;
    bytes.reserve(s.size());
    for (QChar c : s) {
        const int b = AnsiByte(c.unicode());
        // A character outside the code page cannot come from UTF-8 bytes read as
        // 8-bit text; converting it would only lose it.
        if (b < 0)
            return s;
        bytes.append(char(b));
    }
    bool multiByte = false;
    if (!IsValidUtf8(bytes, multiByte) || !multiByte)
        return s;
    QString decoded = QString::fromUtf8(bytes);
    if (decoded.isEmpty())
        return s;
    // C1 controls that came out of the bytes stand for the code page's
    // characters at those positions (a decoded U+0080 is the euro sign).
    for (qsizetype i = 0; i < decoded.size(); ++i) {
        const char16_t c = decoded.at(i).unicode();
        if (c >= 0x80 && c < 0xA0)
            decoded[i] = QChar(AnsiChar(uchar(c)));
    }
    return decoded;
}

QByteArray WideToAnsiString(const QString& s)
{
    QByteArray out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s.at(i).unicode();
        int b = AnsiByte(c);
        if (b < 0 && !QChar::isSurrogate(c)) {
            // Closest equivalent: the base letter of a composed character (Ā → A).
            const QString base = QString(QChar(c)).normalized(QString::NormalizationForm_D);
            if (base.size() > 1)
                b = AnsiByte(base.at(0).unicode());
        }
        if (QChar::isHighSurrogate(c) && i + 1 < s.size() && QChar::isLowSurrogate(s.at(i + 1).unicode()))
            ++i;
        out.append(b < 0 ? '?' : char(b));
    }
    return out;
}

QString AnsiToWideString(const QByteArray& s)
{
    QString out(s.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < s.size(); ++i)
        out[i] = QChar(AnsiChar(uchar(s.at(i))));
    return out;
}
