// The split of a name into its numbering (Roman numerals i..xx as whole words,
// then digits) and the rest must give the same results as the plain search of
// every numeral that it replaced: the album look-up compares these strings.
#include "database/NameForms.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <random>

namespace {

// Only the characters in this list count as word ends. Comma, slash, apostrophe, tab and no-break
// space are not in it, so "i,ii" and "a/i" keep their numerals in the rest.
bool IsBoundaryRef(QChar c)
{
    for (const char* p = " !()*+-.:?[]_{}~"; *p; ++p)
        if (c == QLatin1Char(*p))
            return true;
    return false;
}

// Reference: each numeral searched case-blind from the end, removed where it
// stands between boundaries, in the order i..xx.
void SplitNumbersRef(const QString& text, QString& numbers, QString& rest)
{
    // The order of this list shows in the result, because numerals are collected pass by pass and
    // not from left to right: "x-ii" gives the numbers "iix" and the rest "-".
    static const char* const kRoman[] = {"i", "ii", "iii", "iv", "v", "vi", "vii", "viii", "ix", "x",
                                         "xi", "xii", "xiii", "xiv", "xv", "xvi", "xvii", "xviii", "xix", "xx"};
    numbers.clear();
    rest.clear();
    QString t = text;
    for (const char* numeral : kRoman) {
        const QString r = QLatin1String(numeral);
        int from = int(t.size()) - 1;
        // The loop has to end when from drops to -1, after a hit at position 0.
        // QString::lastIndexOf takes -1 as the last character and would start over from the end.
        while (from >= 0) {
            const int at = int(t.lastIndexOf(r, from, Qt::CaseInsensitive));
            if (at < 0)
                break;
            const int after = at + int(r.size());
            const bool okBefore = at == 0 || IsBoundaryRef(t[at - 1]);
            const bool okAfter = after >= t.size() || IsBoundaryRef(t[after]);
            if (okBefore && okAfter) {
                numbers += t.mid(at, r.size());
                // Later passes search the shortened text. "I(II)III" loses "I", then "II", then
                // "III", which gives the numbers "IIIIII" and the rest "()".
                t.remove(at, r.size());
            }
            from = at - 1;
        }
    }
    t = t.trimmed();
    for (QChar c : t) {
        // Digits follow all numerals, wherever they stood: "12 III 34" gives "III1234". Only ASCII
        // digits count; other characters go to the rest.
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            numbers += c;
        else
            rest += c;
    }
    // Taking out digits can leave blanks at the ends, so a second trim is needed: "Best Of 1999"
    // leaves "Best Of " before it.
    rest = rest.trimmed();
}

// Both halves are checked with EXPECT, so a wrong number part does not hide a wrong rest.
void ExpectSameSplit(const QString& name)
{
    QString n1, r1, n2, r2;
    SplitNumbers(name, n1, r1);
    SplitNumbersRef(name, n2, r2);
    EXPECT_EQ(n1, n2) << "numbers of \"" << name.toStdString() << "\"";
    EXPECT_EQ(r1, r2) << "rest of \"" << name.toStdString() << "\"";
}

// No expected values are written down; the reference supplies them. The table mixes whole-word
// numerals with near misses such as "xxi" and "iiii", which stay in the rest, and with non-ASCII
// letters that could upset a case-blind search.
TEST(NameFormsNumbers, TableOfNamesSplitsAsTheNumeralSearch)
{
    const char* const names[] = {
        "", " ", "i", "I", "ii", "III", "iv", "IV", "v", "Vi", "vII", "viii", "ix", "X", "xi", "xII", "xiii", "XIV", "xv",
        "xvi", "xvii", "xviii", "xix", "xx", "xxi", "iiii", "vv", "ivx", "Rocky II", "Rocky ii", "Part IV (Remix)",
        "Symphony No. 9", "Vol. III - 2", "Teil 2 [Live]", "II: The Return", "x-ii", "X.I.V", "i i i", "I(II)III",
        "Final Fantasy XIII-2", "Best Of 1999", "Mix (Vol. XX)", "Side A / Side B", "vivid", "Xiv.", "-v-", "_x_",
        "{ix}", "~i~", "? xx !", "Ⅳ", "İ", "ı", "Iİ", "ⅰ", "Ⅹ x", "Ǉ", "Disc ii of iii", "Chapter xviii, Verse 3",
        "12 III 34", "   vi   ", "a/i", "i,ii", "i's", "'iv'", "iv\tv", "X\u00a0I",
    };
    for (const char* n : names)
        ExpectSameSplit(QString::fromUtf8(n));
}

TEST(NameFormsNumbers, GeneratedNamesSplitAsTheNumeralSearch)
{
    const QStringList tokens = {
        "i", "I", "ii", "Ii", "iii", "IV", "iV", "v", "V", "vi", "VII", "viii", "Ix", "x", "X", "xi", "XII", "xiii",
        "xiv", "XV", "xvi", "xvii", "xviii", "XIX", "xx", "xxi", "iiii", "vx", "Vol", "Part", "Teil", "Live", "Mix",
        "1", "2", "07", "1999", "Ⅱ", "İ", "ı", "ä", "Ω", "\U0001F3B5",
    };
    // The empty join glues tokens together, so "x" and "v" can become the numeral "xv". Comma,
    // slash and apostrophe are joins that do not end a word.
    const QStringList joins = {" ", "  ", "-", ".", "", "(", ")", ":", "/", ",", "[", "]", "_", "~", "'", " - ", "!", "?"};
    std::mt19937 rng(20261214);
    for (int k = 0; k < 20000; ++k) {
        QString name;
        const int parts = 1 + int(rng() % 6);
        if (rng() % 4 == 0)
            name += joins.at(int(rng() % joins.size()));
        for (int p = 0; p < parts; ++p) {
            if (p > 0)
                name += joins.at(int(rng() % joins.size()));
            name += tokens.at(int(rng() % tokens.size()));
        }
        if (rng() % 4 == 0)
            name += joins.at(int(rng() % joins.size()));
        ExpectSameSplit(name);
        // Stops at the first name that differs, so that one fault does not fill the output with
        // thousands of messages. The fixed seed brings the same name up again on the next run.
        if (HasFailure())
            return;
    }
}

} // namespace
