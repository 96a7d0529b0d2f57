// The clean-up rules one by one and together.
#include "editing/CleanTitles.h"

#include <gtest/gtest.h>

namespace {

enum Rule : int { R1 = 1, R2 = 2, R3 = 4, R3Text = 8, R4 = 16, R5Lead = 32, R5Trail = 64, R6 = 128 };

TCleanTitels Cleaner(int rules)
{
    TCleanTitels c;
    c.RemoveChecksumOn = rules & R1;
    c.RemoveUrlsOn = rules & R2;
    c.RemoveBracketsOn = rules & (R3 | R3Text);
    c.RemoveTextInBrackets = rules & R3Text;
    c.RemoveSpecialOn = rules & R4;
    c.RemoveLeadingOn = rules & R5Lead;
    c.RemoveTrailingOn = rules & R5Trail;
    c.RemoveDoubleBlanksOn = rules & R6;
    return c;
}

TEST(CleanTitles, EachRuleAloneAndCombined)
{
    struct Case {
        int rules;
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        // Rule 1: checksums, times and ids in a final bracket.
        {R1, "Song (0123456789abcdef0123456789ABCDEF)", "Song"},
        {R1, "Song (Live)", "Song (Live)"},
        {R1, "Song (03:45)", "Song"},
        {R1, "Song (ab-cd-ef-gh-ij)", "Song"},
        {R1, "Song (SOABCDEFGHIJKLM)", "Song"},
        {R1, "Song (a b-c d e f g)", "Song (a b-c d e f g)"},
        // Rule 2: web addresses.
        {R2, "http://example.com/x (Live)", "(Live)"},
        {R2, "Song www.example.com", "Song"},
        {R2, "Song HTTPS://a.b/c[1]", "Song [1]"},
        // Letters whose upper case is longer ("ß" is "SS") before the address.
        {R2, "Straße www.example.com (Live)", "Straße  (Live)"},
        {R2, "ßßßßwww.x", "ßßßß"},
        // Rule 3 with rule 6.
        {R3 | R6, "Song (Live) [2004]", "Song Live 2004"},
        {R3Text | R6, "Song (Live) [2004]", "Song"},
        {R3Text | R6, "A (x) B (y)", "A B"},
        {R3Text | R6, "A (x [y]) B", "A B"},
        {R3Text | R6, "A (open", "A (open"},
        {R3 | R6, "Best Of [CD 2]", "Best Of (CD 2)"},
        {R3Text | R6, "Best Of (Bonus) (CD 2)", "Best Of (CD 2)"},
        // Rule 4: special characters; without rule 6 only their gaps close.
        {R4 | R6, "A + B  #  C", "A B C"},
        {R4, "A  B # C", "A  B C"},
        {R4, "Ÿÿ A_B", "Ÿÿ A B"},
        {R4 | R6, "Album_Name (CD 2)", "Album Name (CD 2)"},
        // Rule 5: leading and trailing characters.
        {R5Lead, "01. Intro", "Intro"},
        {R5Lead | R5Trail, "- Song 2 _", "Song"},
        {R5Trail, "Song_01", "Song"},
        {R5Lead | R5Trail, "Album (CD 2)", "Album (CD 2)"},
        // Rule 6 alone.
        {R6, "a   b  c", "a b c"},
        // Everything that the rules would remove: the caller keeps the input.
        {R4 | R6, "+++", ""},
        // All rules together.
        {R1 | R2 | R3Text | R4 | R5Lead | R5Trail | R6, "01 - Song [www.x.com] (deadbeefdeadbeefdeadbeef)__", "Song"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Cleaner(c.rules).Clean(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in << " rules " << c.rules;
}

TEST(CleanTitles, DefaultsAndSets)
{
    TCleanTitels c;
    EXPECT_FALSE(c.RemoveChecksumOn);
    EXPECT_TRUE(c.RemoveLeadingOn && c.RemoveTrailingOn && c.RemoveDoubleBlanksOn);
    EXPECT_EQ(c.SpecialChars, QStringLiteral("+=#*~\"'§$%/\\´;.|²³@_"));
    EXPECT_EQ(c.LeadingChars, QStringLiteral("0123456789.,:!?-_\"'*"));
    EXPECT_EQ(c.TrailingChars, QStringLiteral("0123456789_,:*\"'"));
    const QString longTitle = QStringLiteral("ab  (x) ").repeated(1250);
    EXPECT_FALSE(Cleaner(R3Text | R6).Clean(longTitle).contains(QLatin1Char('(')));
}

} // namespace
