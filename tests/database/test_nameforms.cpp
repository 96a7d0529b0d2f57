/*
 * Checks the forms in which names are stored, searched and compared: the upper-case form, phonetic
 * keys, key conditions, similarity scores, numbering and SQL escaping. Most tests run literal
 * inputs against literal results; the similarity score is also held against a separate full-matrix
 * calculation. No test here opens a database. Keys of this kind are stored in columns such as
 * TrackNameKey, so a changed result would no longer match rows written earlier. One pair of calls
 * shares state: LikeEscapeClause answers for the EscapeSQLString call before it.
 */
#include "common/QStringPrinter.h"
#include "common/Utf8Text.h"
#include "database/NameForms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>
#include <ostream>

namespace {
using mmktest::U;
}

TEST(NameForms, CaseInsensitiveForm)
{
    EXPECT_EQ(GetNameCI(U("  abc  ")), U("ABC"));
    EXPECT_EQ(GetNameCI(U("Müller")), U("MÜLLER"));
    const QString longName = QString(300, QLatin1Char('x'));
    EXPECT_EQ(GetNameCI(longName), QString(255, QLatin1Char('X')));
    // The cut comes before the trim: a blank at position 255 disappears.
    EXPECT_EQ(GetNameCI(QString(254, QLatin1Char('a')) + QStringLiteral(" b")), QString(254, QLatin1Char('A')));
}

TEST(NameForms, PhoneticKeys)
{
    struct Case {
        const char* name;
        const char* key;
        const char* keyEx;
    };
    // The first key is filled with zeros to four characters, the second has no fixed length: an
    // empty name gives "0000" and "". A leading vowel is left out of the first key but is a 0 in
    // the second, as in Anna with N000 and 06. Both spellings of Müller must share both keys.
    const Case cases[] = {
        {"Müller", "M460", "657"},
        {"Mueller", "M460", "657"},
        {"Robert", "R163", "7172"},
        {"Anna", "N000", "06"},
        {"", "0000", ""},
        {"Otto", "T000", "08"},
        {"Schmidt", "S253", "8682"},
        {"Philipp", "P410", "351"},
        {"Chor", "C600", "47"},
        {"Cäsar", "C260", "87"},
        {"Straße", "S362", "878"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetPhoneticKey(U(c.name)), U(c.key)) << c.name;
        EXPECT_EQ(GetPhoneticKeyEx(U(c.name)), U(c.keyEx)) << c.name;
    }
    // The umlaut, the blank and the digit all drop out before a key is built.
    EXPECT_EQ(NormalizeForKey(U("Müller 2")), U("MLLER"));
    // Key mode 1 selects the longer key; modes 0 and 2 both give the four-character one.
    EXPECT_EQ(GetNameKey(U("Müller"), 1), U("657"));
    EXPECT_EQ(GetNameKey(U("Müller"), 0), U("M460"));
    EXPECT_EQ(GetNameKey(U("Müller"), 2), U("M460"));
    // Names in scripts above code 255 keep their characters.
    EXPECT_EQ(GetPhoneticKey(U("東京")), U("東京00"));
}

TEST(NameForms, KeyListsAndLikeConditions)
{
    // Commas enclose every key, at the ends of the list too, so that a pattern like '%,08,%'
    // matches a whole key and not a part of a longer one.
    EXPECT_EQ(GetNameKeyList(U("Velvet Lanterns"), 1), QStringLiteral(",") + GetNameKey(U("Velvet"), 1) + QStringLiteral(",") + GetNameKey(U("Lanterns"), 1) + QStringLiteral(","));
    EXPECT_EQ(GetNameKeyList(U("  "), 1), QString());
    EXPECT_EQ(GetNameKeyList(U("123"), 1), QString());
    EXPECT_EQ(BuildLikeCondition(U("ArtistNameKeyEx"), U(""), 1), QString());
    // Each word adds a condition and all must hold. The doubled blank adds no empty condition
    // between them.
    EXPECT_EQ(BuildLikeCondition(U("ArtistNameKeyEx"), U("Otto  Anna"), 1),
              U("( (ArtistNameKeyEx like '%,08,%')  and  (ArtistNameKeyEx like '%,06,%') )"));
    EXPECT_EQ(SplitSearchValues(U("a   b c")), (QStringList{U("a"), U("b"), U("c")}));
    // Inside quotes a blank belongs to the value; two quotes with nothing between them come back
    // unchanged.
    EXPECT_EQ(SplitSearchValues(U("\"New York\",\"LA\"")), (QStringList{U("New York"), U("LA")}));
    EXPECT_EQ(SplitSearchValues(U("\"\"")), (QStringList{U("\"\"")}));
}

TEST(NameForms, Similarity)
{
    struct Case {
        const char* a;
        const char* b;
        int similarity;
    };
    // The score is the share of the longer form left after the edits. ABCA and ABAC differ by one
    // swap, (4 - 1) / 4 = 75; kitten and sitting by three edits, 4 / 7 = 57. Punctuation and a
    // leading track number do not count.
    const Case cases[] = {
        {"ABCA", "ABAC", 75}, {"", "", 100},        {"a", "", 0},          {"", "a", 0},
        {"abc", "ABC", 100},  {"a-b-c", "abc", 100}, {"07 - Song", "Song", 100}, {"kitten", "sitting", 57},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetNameSimilarity(U(c.a), U(c.b)), c.similarity) << c.a << " / " << c.b;
    // Blanks and the comma are dropped, but the words are not put in another order.
    EXPECT_EQ(GetNameSimilarity(U("The Lanterns"), U("Lanterns, The")), GetNameSimilarity(U("THELANTERNS"), U("LANTERNSTHE")));
    // Against the plain full-matrix edit distance with transpositions, over
    // names of different lengths and swaps near either end; every pair twice,
    // as a look-up meets its candidates again for the next file.
    auto reference = [](const QString& a, const QString& b) {
        // Upper-casing is enough here because these names hold only letters and digits. They must
        // not both be empty, or the division at the end would be by zero.
        const QString x = a.toUpper(), y = b.toUpper();
        const int n = int(x.size()), m = int(y.size());
        // d[i][j] is the lowest cost of turning the first i characters of x into the first j of y.
        std::vector<std::vector<int>> d(size_t(n + 1), std::vector<int>(size_t(m + 1)));
        for (int i = 0; i <= n; ++i)
            d[size_t(i)][0] = i;
        for (int j = 0; j <= m; ++j)
            d[0][size_t(j)] = j;
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= m; ++j) {
                const int cost = x[i - 1] == y[j - 1] ? 0 : 1;
                int v = std::min({d[size_t(i - 1)][size_t(j)] + 1, d[size_t(i)][size_t(j - 1)] + 1, d[size_t(i - 1)][size_t(j - 1)] + cost});
                // Two swapped neighbours cost one edit instead of two, as in Song and Sogn.
                if (i > 1 && j > 1 && x[i - 1] == y[j - 2] && x[i - 2] == y[j - 1])
                    v = std::min(v, d[size_t(i - 2)][size_t(j - 2)] + cost);
                d[size_t(i)][size_t(j)] = v;
            }
        const int longest = std::max(n, m);
        // nearbyint rounds halves to the even number by default: three edits in eight characters
        // give 62.5 and thus 62. Rounding halves up would give 63.
        return int(std::nearbyint(double(longest - d[size_t(n)][size_t(m)]) / double(longest) * 100.0));
    };
    const char* const names[] = {"Song01of001", "Song10of001", "Sogn01of001", "Song01of01", "oSng01of001",
                                 "Song01of010", "ab", "ba", "abcdefghij", "abdcefghji", "Velvet", "Harbour"};
    for (int round = 0; round < 2; ++round)
        for (const char* a : names)
            for (const char* b : names)
                EXPECT_EQ(GetNameSimilarity(U(a), U(b)), reference(U(a), U(b))) << a << " / " << b;
    // The quick bound never says "at most" where the real score is higher,
    // and it does rule out names whose letters are far apart.
    const char* const more[] = {"", "a", "Velvet Harbour", "Harbour Velvet", "Amber Falcons", "Ämber Fälcons",
                                "Paper Saints", "Quiet Tigers", "The Lanterns", "Lanterns, The", "07 - Song"};
    QStringList all;
    for (const char* n : names)
        all << U(n);
    for (const char* n : more)
        all << U(n);
    int ruledOut = 0;
    for (const QString& a : all)
        for (const QString& b : all)
            for (int limit = 0; limit <= 100; limit += 5)
                if (NameSimilarityAtMost(a, b, limit)) {
                    EXPECT_LE(GetNameSimilarity(a, b), limit) << a.toStdString() << " / " << b.toStdString();
                    ++ruledOut;
                }
    // A bound that answered false throughout would pass the loop above unnoticed.
    EXPECT_GT(ruledOut, 0);
    EXPECT_EQ(StripLeadingTrackNumber(U("07 - Song")), U("Song"));
    // A number followed by just a blank is part of the name and stays.
    EXPECT_EQ(StripLeadingTrackNumber(U("2 Unlimited")), U("2 Unlimited"));
    EXPECT_EQ(StripLeadingTrackNumber(U("100 Years")), U("100 Years"));
    // The threshold, in percent, rises with the length of the name and with the factor; factor 1
    // demands the full 100.
    EXPECT_EQ(GetSimilarityThreshold(QString(10, QLatin1Char('a')), 0.5), 90);
    EXPECT_EQ(GetSimilarityThreshold(QString(20, QLatin1Char('a')), 0.5), 91);
    EXPECT_EQ(GetSimilarityThreshold(QString(30, QLatin1Char('a')), 0), 85);
    EXPECT_EQ(GetSimilarityThreshold(QString(30, QLatin1Char('a')), 1), 100);
}

TEST(NameForms, NumberingSimilarity)
{
    // Names score 100 when they differ in their numbers alone, Roman ones included. Without any
    // number, or with different text around it, the result is 0.
    EXPECT_EQ(GetNumberingSimilarity(U("Symphony No. 5"), U("Symphony No. 7")), 100);
    EXPECT_EQ(GetNumberingSimilarity(U("Part II"), U("Part III")), 100);
    EXPECT_EQ(GetNumberingSimilarity(U("Song"), U("SONG")), 0);
    EXPECT_EQ(GetNumberingSimilarity(U("Song 1"), U("Other 1")), 0);
    QString numbers, rest;
    SplitNumbers(U("Part IV - 12"), numbers, rest);
    EXPECT_EQ(numbers, U("IV12"));
    // Taking out IV leaves the blanks on both sides of it; the blank at the end is trimmed.
    EXPECT_EQ(rest, U("Part  -"));
    EXPECT_EQ(LeadingDigits(U("12abc")), U("12"));
    EXPECT_EQ(LeadingDigits(U("abc")), QString());
}

TEST(NameForms, EscapingForSqlLiterals)
{
    struct Case {
        const char* text;
        bool pattern;
        bool literal;
        const char* escaped;
        bool clause;
    };
    // With the pattern flag a single % stays a wildcard and %% means a real percent sign. With the
    // literal flag the wildcards are escaped, and so is the escape character itself: x!'y% becomes
    // x!!''y!%. Quotes are doubled in either case.
    const Case cases[] = {
        {"50% off", false, true, "50!% off", true},
        {"it's", false, false, "it''s", false},
        {"100%%", true, false, "100!%", true},
        {"a_b", false, true, "a!_b", true},
        {"a%b", true, false, "a%b", false},
        {"x!'y%", false, true, "x!!''y!%", true},
        {"[^]", false, true, "![!^]", true},
        {"Ärger", false, false, "Ärger", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QString::fromUtf8(EscapeSQLString(U(c.text), c.pattern, c.literal)), U(c.escaped)) << c.text;
        // The clause takes no argument and tells whether the call just before wrote an escape, so
        // no other escaping may come between the two.
        EXPECT_EQ(LikeEscapeClause(), c.clause ? QStringLiteral("  ESCAPE '!' ") : QString()) << c.text;
    }
    EXPECT_EQ(EscapeSQLString(U("Ä")), QByteArray("\xC3\x84"));
    EXPECT_EQ(SQLQuoted(U("it's")), U("'it''s'"));
}
