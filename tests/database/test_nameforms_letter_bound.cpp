// The letter bound of name comparisons lets fuzzy look-ups pass over a
// candidate without its score: it must never say "at most" where the real
// score is higher, whatever the names hold (punctuation the comparison drops,
// leading track numbers, letters whose upper case lies elsewhere, surrogate
// pairs, lone surrogates, very long names).
#include "database/NameForms.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <random>

namespace {

// Pieces names are made of, each a code unit sequence of its own.
const QStringList& Pieces()
{
    static const QStringList pieces = [] {
        QStringList p;
        for (char c = 'a'; c <= 'z'; ++c)
            p << QString(QChar(c)) << QString(QChar(c).toUpper());
        for (char c = '0'; c <= '9'; ++c)
            p << QString(QChar(c));
        // Dropped by the comparison, and near neighbours that are kept.
        for (const char* s : {" ", "!", "\"", "&", "'", "+", ",", "-", ".", ":", ";", "?", "_", "~", "`", "(", ")",
                              "/", "#", "*", "[", "]", "  ", " - ", ". "})
            p << QString::fromLatin1(s);
        for (char16_t u : {char16_t(0x00B4), char16_t(0x00AB), char16_t(0x00BB), char16_t(0x00A0), char16_t(0x00E4),
                           char16_t(0x00C4), char16_t(0x00F6), char16_t(0x00DF), char16_t(0x00FF), char16_t(0x0178),
                           char16_t(0x00B5), char16_t(0x0131), char16_t(0x0130), char16_t(0x03C2), char16_t(0x03C3),
                           char16_t(0x03A3), char16_t(0x0436), char16_t(0x0416), char16_t(0x2014), char16_t(0x2019),
                           char16_t(0x201C), char16_t(0x3001), char16_t(0x6771), char16_t(0xFF11), char16_t(0x01C5),
                           char16_t(0x1E9E), char16_t(0x0040), char16_t(0x0080), char16_t(0x001F), char16_t(0x0000),
                           char16_t(0xFFFD), char16_t(0xD800), char16_t(0xDC00)})
            p << QString(QChar(u));
        // Surrogate pairs: an emoji, and letters with a case of their own
        // (Deseret small and capital long I).
        p << QString::fromUtf8("\xF0\x9F\x8E\xB5") << QString::fromUtf8("\xF0\x90\x90\xA8")
          << QString::fromUtf8("\xF0\x90\x90\x80");
        return p;
    }();
    return pieces;
}

// Leading texts that meet the track-number rule or just miss it.
const QStringList& Heads()
{
    static const QStringList heads = {QString(), QString(), QString(), QStringLiteral("07 - "), QStringLiteral("1 - "),
                                      QStringLiteral("012"), QStringLiteral("00"), QStringLiteral("29."),
                                      QStringLiteral("30 "), QStringLiteral("2x"), QStringLiteral("01-"),
                                      QStringLiteral("0 7 "), QStringLiteral("_12_"), QStringLiteral("19")};
    return heads;
}

QString RandomName(std::mt19937& rng, int maxPieces)
{
    const QStringList& pieces = Pieces();
    const QStringList& heads = Heads();
    QString s = heads[std::uniform_int_distribution<int>(0, int(heads.size()) - 1)(rng)];
    const int n = std::uniform_int_distribution<int>(0, maxPieces)(rng);
    for (int i = 0; i < n; ++i)
        s += pieces[std::uniform_int_distribution<int>(0, int(pieces.size()) - 1)(rng)];
    return s;
}

// A near copy: a few edits, swaps, case changes and dropped characters, so
// that pairs with high scores are judged too.
QString Mutate(std::mt19937& rng, QString s)
{
    const QStringList& pieces = Pieces();
    const int edits = std::uniform_int_distribution<int>(0, 3)(rng);
    for (int e = 0; e < edits; ++e) {
        const int at = s.isEmpty() ? 0 : std::uniform_int_distribution<int>(0, int(s.size()) - 1)(rng);
        switch (std::uniform_int_distribution<int>(0, 5)(rng)) {
        case 0: s.insert(at, pieces[std::uniform_int_distribution<int>(0, int(pieces.size()) - 1)(rng)]); break;
        case 1: if (!s.isEmpty()) s.remove(at, 1); break;
        case 2: if (at + 1 < s.size()) std::swap(s[at], s[at + 1]); break;
        case 3: if (!s.isEmpty()) s[at] = s[at].isUpper() ? s[at].toLower() : s[at].toUpper(); break;
        case 4: s.prepend(Heads()[std::uniform_int_distribution<int>(0, int(Heads().size()) - 1)(rng)]); break;
        default: if (!s.isEmpty()) s[at] = pieces[std::uniform_int_distribution<int>(0, int(pieces.size()) - 1)(rng)][0]; break;
        }
    }
    return s;
}

void ExpectBoundHolds(const QString& a, const QString& b)
{
    const int score = GetNameSimilarity(a, b);
    ASSERT_TRUE(NameSimilarityAtMost(a, b, 100)) << a.toStdString() << " / " << b.toStdString();
    // The bound is monotone in the limit: the first limit it accepts is the
    // bound itself, and it must not lie below the real score.
    int first = 0;
    while (first <= 100 && !NameSimilarityAtMost(a, b, first))
        ++first;
    for (int limit = first; limit <= 100; ++limit)
        ASSERT_TRUE(NameSimilarityAtMost(a, b, limit)) << a.toStdString() << " / " << b.toStdString() << " " << limit;
    ASSERT_GE(first, score) << "bound " << first << " below the real score for \"" << a.toStdString() << "\" / \""
                            << b.toStdString() << "\"";
}

} // namespace

TEST(NameFormsLetterBound, LetterBoundNeverBelowTheRealScore)
{
    std::mt19937 rng(20261214);
    int ruledOut = 0;
    for (int i = 0; i < 6000; ++i) {
        const QString a = RandomName(rng, i % 3 == 0 ? 40 : 12);
        const QString b = i % 2 ? Mutate(rng, a) : RandomName(rng, 12);
        ExpectBoundHolds(a, b);
        ExpectBoundHolds(b, a);
        if (NameSimilarityAtMost(a, b, 79))
            ++ruledOut;
    }
    // The bound does rule out far-off names (else it saves nothing).
    EXPECT_GT(ruledOut, 100);
}

TEST(NameFormsLetterBound, LetterBoundAtTheEdgesOfTheForm)
{
    const QString longA = QString(600, QLatin1Char('a'));
    const QString longAB = QString(499, QLatin1Char('a')) + QString(200, QLatin1Char('b'));
    const QStringList names = {
        QString(), QStringLiteral(" "), QStringLiteral("!!"), QStringLiteral("07 - Song"), QStringLiteral("Song"),
        QStringLiteral("1 - x"), QStringLiteral("x"), QStringLiteral("012abc"), QStringLiteral("12abc"),
        QStringLiteral("abc"), QStringLiteral("07 -"), QStringLiteral("07 - So"), QStringLiteral("07So"),
        QStringLiteral("07-Song"), QStringLiteral("29 Palms"), QStringLiteral("Palms"),
        QString::fromUtf8("Straße"), QString::fromUtf8("STRASSE"), QString::fromUtf8("ÿ"), QString::fromUtf8("Ÿ"),
        QString::fromUtf8("\xF0\x90\x90\xA8\xF0\x90\x90\xA8"), QString::fromUtf8("\xF0\x90\x90\x80\xF0\x90\x90\x80"),
        QString(QChar(0xD800)) + QStringLiteral("ab"), QStringLiteral("ab") + QChar(0xDC00),
        QString::fromUtf8("Song \xE2\x80\x94 Live"), QStringLiteral("Song Live"), longA, longAB,
        QString(500, QLatin1Char('a')), QStringLiteral("01 ") + longA,
    };
    for (const QString& a : names)
        for (const QString& b : names)
            ExpectBoundHolds(a, b);
    // Names that differ only where the comparison does not look are equal to it.
    EXPECT_FALSE(NameSimilarityAtMost(QStringLiteral("07 - Song"), QStringLiteral("song!"), 99));
    EXPECT_FALSE(NameSimilarityAtMost(longA, QString(500, QLatin1Char('a')), 99));
    EXPECT_FALSE(NameSimilarityAtMost(QString(), QStringLiteral("-.-"), 99));
}
