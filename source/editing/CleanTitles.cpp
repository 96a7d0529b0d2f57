/*
 * Strips unwanted parts from a title, album or artist text by a chain of switchable rules. Clean
 * drives the chain: it passes the text from rule to rule, trims it, and repeats until a whole
 * round leaves it unchanged, because one rule can expose work for another. The bracket,
 * special-character and leading/trailing rules first split off a disc designation at the end and
 * put it back afterwards, so that "(CD 2)" survives them. The rules change no member, so a call
 * depends on its text, the switches and the three character sets.
 */
#include "editing/CleanTitles.h"

#include "database/AlbumNames.h"

namespace {

// Control characters count as blanks here, so a stray tab or zero character at an edge goes as
// well.
bool IsTrimmed(QChar c) { return c.isSpace() || c.category() == QChar::Other_Control; }

QString TrimStart(const QString& s)
{
    qsizetype i = 0;
    while (i < s.size() && IsTrimmed(s.at(i)))
        ++i;
    return s.mid(i);
}

QString TrimEnd(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && IsTrimmed(s.at(n - 1)))
        --n;
    return s.left(n);
}

QString TrimBoth(const QString& s) { return TrimEnd(TrimStart(s)); }

// Splits a disc designation ("CD 2") off the end of the text.
bool SplitDisc(const QString& text, QString& rest, QString& disc)
{
    // On failure disc is empty and rest is the whole text, so callers can work on rest without
    // looking at the return value.
    disc = GetDiscSuffix(text, true);
    if (disc.isEmpty() || !IsDiscToken(disc)) {
        disc.clear();
        rest = text;
        return false;
    }
    rest = GetAlbumNameWithoutDisc(text);
    return true;
}

// Rebuilds the designation in round brackets: "Album" and "CD 2" give "Album (CD 2)". An empty
// text gets no leading blank and becomes "(CD 2)".
QString AppendDiscAfterBlank(const QString& text, const QString& disc)
{
    if (disc.isEmpty())
        return text;
    QString r = text;
    if (!r.isEmpty() && !r.endsWith(QLatin1Char(' ')))
        r += QLatin1Char(' ');
    return r + QLatin1Char('(') + disc + QLatin1Char(')');
}

bool IsOpening(QChar c)
{
    return c == QLatin1Char('(') || c == QLatin1Char('[') || c == QLatin1Char('{') || c == QLatin1Char('<');
}

bool IsClosing(QChar c)
{
    return c == QLatin1Char(')') || c == QLatin1Char(']') || c == QLatin1Char('}') || c == QLatin1Char('>');
}

} // namespace

TCleanTitels::TCleanTitels()
    : SpecialChars(DefaultSpecialChars()), LeadingChars(DefaultLeadingChars()), TrailingChars(DefaultTrailingChars())
{
}

QString TCleanTitels::DefaultSpecialChars()
{
    return QStringLiteral("+=#*~\"'§$%/\\´;.|²³@_");
}

QString TCleanTitels::DefaultLeadingChars()
{
    return QStringLiteral("0123456789.,:!?-_\"'*");
}

// Unlike the leading set, this one leaves out the full stop, "!", "?" and "-", so a title such as
// "Help!" keeps its ending.
QString TCleanTitels::DefaultTrailingChars()
{
    return QStringLiteral("0123456789_,:*\"'");
}

// Looks at the first five characters and ignores what follows: "03:45" and "03:45 min" pass,
// "3:45" does not.
bool TCleanTitels::IsTimeText(const QString& s)
{
    return s.size() >= 5 && s.at(0).isDigit() && s.at(1).isDigit() && s.at(2) == QLatin1Char(':') && s.at(3).isDigit() &&
           s.at(4).isDigit();
}

// The length range keeps short words made of the letters a to f, such as "Facade", from being
// taken for a checksum.
bool TCleanTitels::IsHexText(const QString& s)
{
    if (s.size() < 20 || s.size() > 35)
        return false;
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        if (!((u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F')))
            return false;
    }
    return true;
}

bool TCleanTitels::IsDashedId(const QString& s)
{
    return s.size() >= 11 && s.size() <= 34 && !s.contains(QLatin1Char(' ')) && s.contains(QLatin1Char('-'));
}

// The prefix is compared without regard to case; the minimum length and the ban on blanks keep
// ordinary words such as "Song" or "Track" out.
bool TCleanTitels::IsPrefixedId(const QString& s)
{
    const QString p = s.left(2).toUpper();
    return (p == QLatin1String("SO") || p == QLatin1String("TR") || p == QLatin1String("AR")) && s.size() >= 13 &&
           s.size() <= 34 && !s.contains(QLatin1Char(' '));
}

QString TCleanTitels::RemoveChecksum(const QString& text)
{
    if (!text.endsWith(QLatin1Char(')')))
        return text;
    // The search starts before the closing bracket and runs backwards, so the last opening bracket
    // decides. For "Song (03:45)" the size is 12 and open is 5; inner takes 12 - 5 - 2 = 5
    // characters, "03:45", and "Song" is returned.
    const qsizetype open = text.lastIndexOf(QLatin1Char('('), text.size() - 2);
    if (open < 0)
        return text;
    const QString inner = text.mid(open + 1, text.size() - open - 2).trimmed();
    if (inner.size() > 4 && (IsTimeText(inner) || IsHexText(inner) || IsDashedId(inner) || IsPrefixedId(inner)))
        return text.left(open).trimmed();
    return text;
}

QString TCleanTitels::RemoveUrls(const QString& text)
{
    QString t = text;
    // Handles one address per turn. It ends because every turn that finds a prefix removes at
    // least that prefix.
    for (;;) {
        // Found in the text itself: a position in an upper-cased copy would
        // not fit it ("ß" upper-cases to "SS").
        qsizetype pos = -1, len = 0;
        for (const QLatin1String prefix : {QLatin1String("HTTP://"), QLatin1String("HTTPS://"), QLatin1String("WWW.")}) {
            pos = t.indexOf(prefix, 0, Qt::CaseInsensitive);
            if (pos >= 0) {
                len = prefix.size();
                break;
            }
        }
        if (pos < 0)
            return t;
        // The address runs up to a blank or a round or square bracket, which stays in the text: an
        // address inside round brackets leaves "()" behind for the later rules.
        while (pos + len < t.size()) {
            const QChar c = t.at(pos + len);
            if (c == QLatin1Char(' ') || c == QLatin1Char('(') || c == QLatin1Char(')') || c == QLatin1Char('[') ||
                c == QLatin1Char(']'))
                break;
            ++len;
        }
        t.remove(pos, len);
    }
}

QString TCleanTitels::RemoveBrackets(const QString& text) const
{
    QString rest, disc;
    // The disc goes aside first; otherwise its own brackets would be treated like any others.
    SplitDisc(text, rest, disc);
    QString r;
    // This switch chooses between dropping the brackets with their content and turning the bracket
    // characters into blanks. Clean reaches it when RemoveBracketsOn is set, so alone it has no
    // effect there.
    if (RemoveTextInBrackets) {
        // Each outermost pair goes on its own, so text between two pairs
        // stays; a bracket without its partner stays too.
        r.reserve(rest.size());
        qsizetype i = 0;
        while (i < rest.size()) {
            if (IsOpening(rest.at(i))) {
                // Depth counts all four bracket kinds together, so any closing kind can end any
                // opening kind. In "A (b [c]) d" it goes 1, 2, 1, 0 and the copy resumes after
                // ")", giving "A  d" with both blanks kept.
                int depth = 0;
                qsizetype j = i;
                for (; j < rest.size(); ++j) {
                    if (IsOpening(rest.at(j)))
                        ++depth;
                    else if (IsClosing(rest.at(j)) && --depth == 0)
                        break;
                }
                // If j reached the end, the bracket has no partner: it is copied like a letter and
                // the scan goes on with the next character.
                if (j < rest.size()) {
                    i = j + 1;
                    continue;
                }
            }
            r += rest.at(i);
            ++i;
        }
    } else {
        r = rest;
        for (QChar& c : r)
            if (IsOpening(c) || IsClosing(c))
                c = QLatin1Char(' ');
    }
    if (!disc.isEmpty())
        r += QStringLiteral(" (") + disc + QLatin1Char(')');
    return r;
}

QString TCleanTitels::RemoveSpecialChars(const QString& text) const
{
    QString rest, disc;
    SplitDisc(text, rest, disc);
    // Without the double-blank rule only the gaps of removed characters
    // close; a non-character marks them, so that no real letter is taken
    // for a gap.
    const QChar gap = RemoveDoubleBlanksOn ? QChar(u' ') : QChar(0xFDD0);
    // Characters are replaced rather than deleted so that words stay apart: "AC/DC" becomes "AC
    // DC" with the default set.
    QString t = rest;
    for (QChar& c : t)
        if (SpecialChars.contains(c))
            c = gap;
    t = TrimBoth(t);
    const QString twoGaps = QString(gap) + gap;
    const QString blankGap = QStringLiteral(" ") + gap;
    const QString gapBlank = QString(gap) + QLatin1Char(' ');
    // Every replacement turns two characters into one, so the loop ends. With the marker as gap,
    // "A + B" shrinks to "A", marker, "B" and ends as "A B", while a double blank elsewhere in the
    // text stays.
    for (;;) {
        const QString before = t;
        t.replace(twoGaps, QString(gap));
        t.replace(blankGap, QString(gap));
        t.replace(gapBlank, QString(gap));
        if (t == before)
            break;
    }
    // Markers must become blanks before the second trim, which would not recognise them at the
    // edges.
    t.replace(gap, QLatin1Char(' '));
    t = TrimBoth(t);
    return AppendDiscAfterBlank(t, disc);
}

QString TCleanTitels::RemoveLeadingTrailing(const QString& text) const
{
    // Needed before front() and back(), which must not be called on an empty string.
    if (text.isEmpty())
        return text;
    const QChar first = text.front();
    const QChar last = text.back();
    QString t, disc;
    SplitDisc(text, t, disc);
    // The set is walked once, in its own order, so a single call may leave characters for the
    // next. With the default set "1-2 Song" loses "1" and then "-", giving "2 Song"; the next
    // round of Clean removes the "2" as well.
    if (RemoveLeadingOn)
        for (const QChar c : LeadingChars)
            while (!t.isEmpty() && t.front().toCaseFolded() == c.toCaseFolded())
                t.remove(0, 1);
    if (RemoveTrailingOn)
        for (const QChar c : TrailingChars)
            while (!t.isEmpty() && t.back().toCaseFolded() == c.toCaseFolded())
                t.chop(1);
    // Blanks laid bare by the removal go, but a text that came in with a blank at this edge keeps
    // it. The ends were noted before the disc was split off, so they are those of the full input.
    if (first != QLatin1Char(' '))
        t = TrimStart(t);
    if (last != QLatin1Char(' '))
        t = TrimEnd(t);
    return AppendDiscAfterBlank(t, disc);
}

QString TCleanTitels::RemoveDoubleBlanks(const QString& text)
{
    QString t = text;
    // One replace pass does not look at its own output: four blanks become two, and the next pass
    // makes them one.
    while (t.contains(QLatin1String("  ")))
        t.replace(QLatin1String("  "), QLatin1String(" "));
    return t;
}

QString TCleanTitels::Clean(const QString& text) const
{
    QString r = text;
    // Each round can only shorten the text or leave it; the bound is a guard.
    for (int round = 0; round < 1000; ++round) {
        // The order matters. The checksum rule needs its closing bracket, which the bracket rule
        // would take, and the address rule needs the slashes and dots that the default special
        // characters contain.
        const QString start = r;
        if (RemoveChecksumOn)
            r = RemoveChecksum(r);
        if (RemoveUrlsOn)
            r = RemoveUrls(r);
        if (RemoveBracketsOn)
            r = RemoveBrackets(r);
        if (RemoveSpecialOn)
            r = RemoveSpecialChars(r);
        if (RemoveLeadingOn || RemoveTrailingOn)
            r = RemoveLeadingTrailing(r);
        if (RemoveDoubleBlanksOn)
            r = RemoveDoubleBlanks(r);
        r = TrimBoth(r);
        // The comparison includes the trim. With the bracket rule off, "Song (03:45) (03:50)"
        // loses one time per round and a last round confirms "Song".
        if (r == start)
            break;
    }
    return r;
}
