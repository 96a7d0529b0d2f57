/*
 * Turns typed search text into LIKE and filter patterns, tests titles against them, and builds
 * display and copy texts from counts, titles and albums. LikeForm only swaps characters, while
 * MakeLikePattern decides on the framing by "%". TitleFilterPatterns yields upper-case patterns
 * with a mode flag; TitleMatchesPatterns needs both, and a title in upper case as well.
 */
#include "online/ResearchText.h"

#include "core/TextUtils.h"
#include "core/Translator.h"
#include "online/OnlineResults.h"

#include <QCoreApplication>
#include <QLocale>

namespace {

const TTranslator Tr("TMBResearchForm");

// The phonetic flag is only set here, not cleared, so the caller starts it at false. Typed "%" and
// "_" pass through and act as wildcards too: with words set, "ab* c?" becomes "ab%%c_".
QString LikeForm(const QString& text, bool words, bool* phonetic)
{
    QString r = text;
    r.replace(QLatin1Char('?'), QLatin1Char('_'));
    r.replace(QLatin1Char('*'), QLatin1Char('%'));
    if (r.contains(QLatin1Char('~'))) {
        r.remove(QLatin1Char('~'));
        if (phonetic)
            *phonetic = true;
    }
    if (words)
        r.replace(QLatin1Char(' '), QLatin1Char('%'));
    return r;
}

// Matches pattern[p..] against text[t..]; "*" any run, "?" one character.
bool MatchFrom(const QString& pattern, qsizetype p, const QString& text, qsizetype t)
{
    // Iterative with one back-track point: the last "*" seen.
    qsizetype star = -1, mark = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern.at(p) == QLatin1Char('?') || pattern.at(p) == text.at(t))) {
            ++p;
            ++t;
        } else if (p < pattern.size() && pattern.at(p) == QLatin1Char('*')) {
            star = p++;
            mark = t;
        } else if (star >= 0) {
            // Lets the last "*" take one more character and tries again behind it: for "*AB" on
            // "AAB" the first try fails at the second A, mark goes to 1 and the rest fits. mark
            // grows with each retry, so the loop ends.
            p = star + 1;
            t = ++mark;
        } else {
            return false;
        }
    }
    // The text is used up; stars left over stand for an empty run, anything else left means no
    // match.
    while (p < pattern.size() && pattern.at(p) == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}

} // namespace

QString WildcardsToLike(const QString& text, bool* phonetic) { return LikeForm(text, false, phonetic); }

QString WildcardsToLikeWords(const QString& text, bool* phonetic) { return LikeForm(text, true, phonetic); }

bool HasWildcard(const QString& text)
{
    for (const QChar c : text)
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('*') || c == QLatin1Char('?'))
            return true;
    return false;
}

// abc in both quotes gives abc, with a leading quote alone abc%, without quotes %abc%. A lone
// quote gives "%", an empty pair of quotes the empty text. "*" and "?" are not translated here.
QString MakeLikePattern(const QString& text)
{
    if (text.isEmpty())
        return text;
    if (text.startsWith(QLatin1Char('"'))) {
        QString rest = text.mid(1);
        if (!rest.isEmpty() && rest.endsWith(QLatin1Char('"'))) {
            rest.chop(1);
            return rest;
        }
        if (!rest.contains(QLatin1Char('%')) && !rest.contains(QLatin1Char('_')))
            rest += QLatin1Char('%');
        return rest;
    }
    if (HasWildcard(text))
        return text;
    return QLatin1Char('%') + text + QLatin1Char('%');
}

TTitlePatterns TitleFilterPatterns(const QString& titleField, bool showAllTracks)
{
    TTitlePatterns r;
    // The size check keeps a lone quote from counting as both ends. An empty pair of quotes leaves
    // no pattern, and TitleMatchesPatterns then answers false.
    if (titleField.size() >= 2 && titleField.startsWith(QLatin1Char('"')) && titleField.endsWith(QLatin1Char('"'))) {
        const QString exact = titleField.mid(1, titleField.size() - 2).toUpper();
        if (!exact.isEmpty())
            r.Patterns << exact;
        return r;
    }
    QString u = titleField.trimmed().toUpper();
    if (u.contains(QLatin1Char('~')) || showAllTracks)
        u.clear();
    // Taken before "%" and "_" are converted, so only a typed "*" or "?" demands a match of the
    // whole title: "LOV%" becomes "LOV*" but is still tried on single words.
    r.Wildcard = u.contains(QLatin1Char('*')) || u.contains(QLatin1Char('?'));
    u.replace(QLatin1Char('_'), QLatin1Char('?'));
    u.replace(QLatin1Char('%'), QLatin1Char('*'));
    u.replace(QLatin1Char('+'), QLatin1Char(' '));
    // The words go only with blanks on both sides, which the "+" step has already supplied:
    // "A+AND+B" ends as *A* and *B*, while "ANDY" stays whole.
    u.replace(QLatin1String(" AND "), QLatin1String(" "));
    u.replace(QLatin1String(" OR "), QLatin1String(" "));
    for (QString p : u.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!p.contains(QLatin1Char('*')) && !p.contains(QLatin1Char('?')))
            p = QLatin1Char('*') + p + QLatin1Char('*');
        r.Patterns << p;
    }
    return r;
}

bool WildcardMatch(const QString& pattern, const QString& text) { return MatchFrom(pattern, 0, text, 0); }

// The patterns are alternatives: one hit passes the title. Trying the words matters for patterns
// such as "LOV*", which fits "MY LOVE" only at its second word.
bool TitleMatchesPatterns(const QString& upperTitle, const TTitlePatterns& patterns)
{
    for (const QString& p : patterns.Patterns) {
        if (WildcardMatch(p, upperTitle))
            return true;
        if (patterns.Wildcard)
            continue;
        for (const QString& word : upperTitle.split(QLatin1Char(' '))) {
            if (word.isEmpty())
                break;
            if (WildcardMatch(p, word))
                return true;
        }
    }
    return false;
}

QString RatingStars(int r)
{
    static const QString full = QStringLiteral("\u2605");
    static const QString half = QStringLiteral("\u00BD");
    if (r <= 0)
        return QString();
    // Ten steps of half a star: above 90 five, above 80 four and a half …
    const int halves = r > 90 ? 10 : (r - 1) / 10 + 1;
    // A rating of 45 gives 44 / 10 + 1 = 5 halves, so two full stars and a half. Taking 1 off
    // first keeps 10 at half a star.
    return full.repeated(halves / 2) + (halves % 2 ? half : QString());
}

QString TitleCountText(int shown, int total)
{
    QString count;
    if (total == 0)
        count = Tr("Keine Titel");
    else if (total == 1)
        count = Tr("1 Titel");
    else
        count = Tr("%1 Titel").arg(QLocale().toString(total));
    if (shown == total)
        return count;
    return QLocale().toString(shown) + QLatin1Char(' ') + Tr("von") + QLatin1Char(' ') + count;
}

QString HitCountHintText(int resultCount, int reportedCount)
{
    if (resultCount == reportedCount)
        return QString();
    // Each arg fills the lowest-numbered marker still left, so the order of the two calls matters.
    return Tr("Hinweis: Es werden nur %1 von %2 Treffern angezeigt.").arg(resultCount).arg(reportedCount);
}

QString TitleArtistText(const TTrackItem& t)
{
    if (t.MoreArtists.isEmpty())
        return t.ArtistName;
    return t.ArtistName + QStringLiteral(" feat. ") + t.MoreArtists.join(QStringLiteral(", "));
}

QString ScoreText(int score) { return score > 0 ? QString::number(score) + QLatin1Char('%') : QString(); }

QString AlbumReleasesText(const TAlbumItem& a)
{
    // Trimming after each cut exposes a comma behind a blank: "1999, ," shrinks to "1999".
    QString s = FormatReleaseDates(*a.Releases).trimmed();
    while (s.endsWith(QLatin1Char(',')))
        s = s.chopped(1).trimmed();
    return s;
}

QString TitleListText(const QList<const TTrackItem*>& titles)
{
    // Nameless titles at the front are passed over, but an empty name after a named one counts as
    // a difference.
    auto differ = [&titles](auto field) {
        QString first;
        for (const TTrackItem* t : titles) {
            const QString v = field(*t);
            // The comparison starts at the first title with a name.
            if (first.isEmpty())
                first = v;
            else if (v != first)
                return true;
        }
        return false;
    };
    const bool artists = differ([](const TTrackItem& t) { return t.ArtistName; });
    const bool albums = differ([](const TTrackItem& t) { return t.AlbumTitle; });
    QString text;
    for (const TTrackItem* t : titles) {
        text += QString::number(t->TrackNumber) + QStringLiteral(".\t");
        if (artists)
            text += t->ArtistName + QLatin1Char(':');
        if (albums)
            text += t->AlbumTitle + QLatin1Char('/');
        text += t->Title + QLatin1Char('\t') + QString::fromLatin1(FormatDurationWithDays(t->Duration)) + QStringLiteral("\r\n");
    }
    return text;
}

// Compares with the ASCII range, so digits of other scripts are dropped; "0724-3 8" gives
// "072438".
QString DigitsOnly(const QString& text)
{
    QString r;
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            r += c;
    return r;
}

QString BarcodeAlbumLine(const TAlbumItem& a)
{
    QString line = a.Title + QStringLiteral(" (");
    // A barcode names the whole release: the number of its discs is what
    // the line can tell.
    if (a.DiscCount > 1)
        line += Tr("%1 CDs").arg(a.DiscCount) + QStringLiteral(", ");
    if (!a.Role.isEmpty())
        line += a.Role + QStringLiteral(", ");
    line += QString::number(a.TrackCount) + QLatin1Char(' ') + Tr("Titel");
    if (!a.Releases->IsEmpty()) {
        const QString dates = AlbumReleasesText(a);
        // Checked on the formatted text as well, since entries that format to nothing would leave
        // a dangling comma.
        if (!dates.isEmpty())
            line += QStringLiteral(", ") + dates;
    }
    return line + QLatin1Char(')');
}
