/*
 * Search texts and filter flags become SQL condition fragments here, and a full select over title,
 * artist and album is assembled from them. Most builders return an empty string when there is
 * nothing to filter, so BuildListFilterSQL can append their results freely; some fragments bring
 * their own leading "and", the others get it from AndPart. Dates pass through BuildDateCondition,
 * which splits the text and has ParseRelativeDate turn each piece into a day number. The settings
 * and the replaceable clock are shared by these functions. MatchesReplayFilter applies genre and
 * rating limits in memory, without SQL.
 */
#include "explorer/ListConditions.h"

#include "core/Logging.h"
#include "core/MaskW.h"
#include "core/TextUtils.h"
#include "database/Connection.h"
#include "database/NameForms.h"
#include "database/Settings.h"
#include "database/TagSupport.h"

#include <QDateTime>
#include <QLocale>

#include <cmath>
#include <memory>

namespace {

// Created by ExplorerSettings on first need and not released before the program ends, so
// references handed out stay valid until then.
std::unique_ptr<TSettings> g_ownSettings;
// Null means that the database clock is used; see ExplorerNow.
double (*g_clock)() = nullptr;

// With an empty prefix the column name stays bare instead of starting with a stray point.
QString Dot(const QString& prefix) { return prefix.isEmpty() ? QString() : prefix + QLatin1Char('.'); }

QString StripCommas(QString s)
{
    while (s.startsWith(QLatin1Char(',')))
        s.remove(0, 1);
    while (s.endsWith(QLatin1Char(',')))
        s.chop(1);
    return s;
}

// What the number scanner of a search text found.
struct TScannedNumbers {
    QStringList Values;
    bool Range = false;
    bool Comparison = false;
    QChar Operator;
};

// Blanks are skipped; "<" or ">" as the text's first character makes a
// comparison; "-" makes a range (or ends the scan after a marker); digits
// and "," are collected (with decimal also "." and "," as "."), everything
// else ends the scan after a marker and is skipped before one.
TScannedNumbers ScanNumbers(const QString& text, bool decimal)
{
    // Traced for whole numbers: "1990-1999" collects "1990,1999" and sets Range, "1990,1995" gives
    // a plain list of two, and ">1990" gives one value with the operator. Blanks do not separate
    // numbers, so "19 90" reads as 1990.
    TScannedNumbers r;
    bool marker = false;
    QString collected;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char(' '))
            continue;
        // Only the very first character counts, even before a blank: in " >5" the sign sits at
        // index 1, is skipped like any other character, and the result is a plain 5.
        if ((c == QLatin1Char('<') || c == QLatin1Char('>')) && i == 0) {
            marker = true;
            r.Comparison = true;
            r.Operator = c;
            continue;
        }
        if (c == QLatin1Char('-')) {
            // A second marker ends the scan, so Comparison and Range can't both be set:
            // ">1990-2000" keeps only 1990.
            if (marker)
                break;
            marker = true;
            r.Range = true;
            collected += QLatin1Char(',');
            continue;
        }
        // isDigit also accepts the digits of other scripts. The values go into the SQL unquoted,
        // so only ASCII digits may be collected.
        if (c.isDigit() && c.unicode() < 128) {
            collected += c;
            continue;
        }
        if (c == QLatin1Char(',')) {
            // In decimal mode the comma is a decimal sign, so "3,5" becomes "3.5" and the one
            // comma left as a separator is the one a range inserts: "3,5-4" collects "3.5,4".
            collected += decimal ? QLatin1Char('.') : QLatin1Char(',');
            continue;
        }
        if (decimal && c == QLatin1Char('.')) {
            collected += c;
            continue;
        }
        if (marker)
            break;
    }
    // An open range such as "-1990" or "1990-" leaves a comma at one end, which goes here.
    collected = StripCommas(collected);
    if (collected.isEmpty())
        return r;
    r.Values = collected.split(QLatin1Char(','), Qt::SkipEmptyParts);
    // A range with only one end falls back to a plain value, because NumberTerm reads two values
    // without checking when Range is set.
    if (r.Range && r.Values.size() < 2)
        r.Range = false;
    return r;
}

QString NumberTerm(const QString& column, const TScannedNumbers& n)
{
    // No number found, for example with a lone ">", means no condition at all rather than one that
    // matches nothing.
    if (n.Values.isEmpty())
        return QString();
    if (n.Range)
        return QStringLiteral(" (") + column + QStringLiteral(" >= ") + n.Values.at(0) + QStringLiteral(" and ") + column
            + QStringLiteral(" <= ") + n.Values.at(1) + QStringLiteral(") ");
    if (n.Comparison)
        return QStringLiteral(" (") + column + QLatin1Char(' ') + n.Operator + QLatin1Char(' ') + n.Values.at(0)
            + QStringLiteral(") ");
    // A single value takes this form too: "1990" on ID3Year gives "ID3Year in (1990)".
    return QStringLiteral(" (") + column + QStringLiteral(" in (") + n.Values.join(QLatin1Char(','))
        + QStringLiteral(")) ");
}

// A number with five decimals, a point as separator: how date bounds and
// the play time are written into SQL.
QString DayText(double day) { return QString::number(day, 'f', 5); }

double StartOf(double x) { return x - std::floor(x) < 0.00001 ? std::floor(x) : x; }
// The day's last moment that five decimals can write without rounding into
// the next day.
double EndOf(double x) { return x - std::floor(x) < 0.00001 ? std::floor(x) + 0.99999 : x; }

// Midnight of the current day, so relative dates start from a whole day and StartOf and EndOf
// treat them as such.
double Today() { return std::floor(ExplorerNow()); }

bool IsUnitLetter(QChar c, const char* letters)
{
    for (const char* p = letters; *p; ++p)
        if (c == QLatin1Char(*p))
            return true;
    return false;
}

// Takes a trailing "<digits><letter>" component off the text.
int TakeComponent(QString& text, const char* letters)
{
    // Only the last character is examined. A text without a fitting unit at its end stays
    // untouched and yields 0.
    if (text.isEmpty() || !IsUnitLetter(text.back(), letters))
        return 0;
    int end = int(text.size()) - 1;
    int start = end;
    while (start > 0 && text.at(start - 1).isDigit())
        --start;
    // A letter without digits before it gives 0 but is still removed, since converting an empty
    // text fails with 0. A number too large for int gives 0 as well.
    const int number = text.mid(start, end - start).toInt();
    // The character before the digits is dropped along with them as a separator: "01.02.2020-3M"
    // with "Mm" returns 3 and leaves "01.02.2020".
    text = start > 0 ? text.left(start - 1) : QString();
    return number;
}

// The user's date in the formats of the language in use, with or without a
// time, and the ISO form.
bool ConvertLocaleDate(const QString& text, double& day)
{
    // On every false return, day keeps the value the caller gave it.
    if (text.isEmpty())
        return false;
    const QLocale locale;
    QString shortDate = locale.dateFormat(QLocale::ShortFormat);
    QStringList dateFormats{shortDate};
    // Where the language's short form has a two-digit year, the four-digit spelling is accepted in
    // addition, so "dd.MM.yy" also brings "dd.MM.yyyy".
    if (!shortDate.contains(QLatin1String("yyyy")))
        dateFormats << QString(shortDate).replace(QLatin1String("yy"), QLatin1String("yyyy"));
    dateFormats << QStringLiteral("yyyy-MM-dd");
    const QStringList timeFormats{QStringLiteral(" HH:mm:ss"), QStringLiteral(" HH:mm"), QString()};
    for (const QString& d : dateFormats) {
        // A format has to fit the whole text, so a date with a time needs one of the first two
        // forms and a bare date the empty one. The first fit wins, which puts the language's own
        // order of day and month before the ISO form.
        for (const QString& t : timeFormats) {
            const QString format = d + t;
            if (t.isEmpty()) {
                const QDate date = locale.toDate(text, format);
                if (date.isValid()) {
                    // A date without a time is taken as midnight, which the callers recognise as
                    // meaning the whole day.
                    day = DateTimeToDayNumber(QDateTime(date, QTime(0, 0)));
                    return true;
                }
            } else {
                const QDateTime dt = locale.toDateTime(text, format);
                if (dt.isValid()) {
                    day = DateTimeToDayNumber(dt);
                    return true;
                }
            }
        }
    }
    return false;
}

QDate ClampedDate(int year, int month, int day)
{
    // The first of the month exists whenever year and month are valid, so it serves both to test
    // them and to ask for the month's length. The 31st asked for in February 2024 becomes the
    // 29th.
    const QDate first(year, month, 1);
    if (!first.isValid())
        return QDate();
    return QDate(year, month, std::min(day, first.daysInMonth()));
}

} // namespace

TSettings& ExplorerSettings()
{
    // The global settings are looked up again at each call, so they take over as soon as they
    // exist, even if the local ones were used before. Nothing is copied from one to the other.
    if (TSettings* s = GlobalSettings())
        return *s;
    if (!g_ownSettings)
        g_ownSettings = std::make_unique<TSettings>();
    return *g_ownSettings;
}

// The function must return a day number like DatabaseNow does, with the time as its fraction.
// Passing null switches back to the database clock.
void SetExplorerClock(double (*now)()) { g_clock = now; }

double ExplorerNow() { return g_clock ? g_clock() : DatabaseNow(); }

void InitListViewQueryParam(int exploreMode, const QString& albumIDs, const QString& folderIDList, bool dndOnly,
                            bool fpResultOnly, const QString& searchTags, const QString& searchYear,
                            const QString& searchBPM, const QString& searchLyrics, const QString& searchArtistComment,
                            const QString& searchAlbumComment, const QString& searchRating, const QString& searchGenre,
                            const QString& searchComment, const QString& searchFilename,
                            const QString& searchTrackcount, const QString& searchImported,
                            const QString& searchPlayCount, const QString& searchLastPlayed,
                            const QString& searchOrgImported, const QString& searchChanged, bool allPreview,
                            bool allDeleted, bool titlesWithErrors, bool noPictures, bool withoutReplayGain,
                            bool withoutMP3Gain, bool suspiciousBitrate, int duplicateFilter, bool incompleteAlbums,
                            bool todoArtist, bool todoAlbum, bool onlyReviewed, TListViewQueryParam& out)
{
    // Long runs of neighbouring parameters share one type, so two swapped arguments at a call
    // would compile without complaint. A new field has to be added to the parameter list, to this
    // copy and to every call in the same position.
    out.ExploreMode = exploreMode;
    out.AlbumIDs = albumIDs;
    out.FolderIDList = folderIDList;
    out.DndOnly = dndOnly;
    out.FPResultOnly = fpResultOnly;
    out.SearchTags = searchTags;
    out.SearchYear = searchYear;
    out.SearchBPM = searchBPM;
    out.SearchLyrics = searchLyrics;
    out.SearchArtistComment = searchArtistComment;
    out.SearchAlbumComment = searchAlbumComment;
    out.SearchRating = searchRating;
    out.SearchGenre = searchGenre;
    out.SearchComment = searchComment;
    out.SearchFilename = searchFilename;
    out.SearchTrackcount = searchTrackcount;
    out.SearchImported = searchImported;
    out.SearchPlayCount = searchPlayCount;
    out.SearchLastPlayed = searchLastPlayed;
    out.SearchOrgImported = searchOrgImported;
    out.SearchChanged = searchChanged;
    out.AllPreview = allPreview;
    out.AllDeleted = allDeleted;
    out.ShowTitlesWithErrors = titlesWithErrors;
    out.ShowNoPictures = noPictures;
    out.ShowWithoutReplayGain = withoutReplayGain;
    out.ShowWithoutMP3Gain = withoutMP3Gain;
    out.ShowSuspiciousBitrate = suspiciousBitrate;
    out.DuplicateFilter = duplicateFilter;
    out.ShowIncompleteAlbums = incompleteAlbums;
    out.ShowTodoArtist = todoArtist;
    out.ShowTodoAlbum = todoAlbum;
    out.ShowOnlyReviewed = onlyReviewed;
}

// ---- explore modes --------------------------------------------------------------

QString BuildExploreModeTitleCondition(int mode, const QString& t)
{
    // This tests the title's flags alone and carries no leading "and". emMerged falls to the
    // default and gives an empty text, because merging puts no extra demand on the title;
    // BuildListFilterSQL checks for that.
    switch (mode) {
    case emOnlyNew:
        return QStringLiteral("  ((") + t + QStringLiteral(".preview=1) and (") + t + QStringLiteral(".deleted = 0)) ");
    case emOnlyDeleted:
        return QStringLiteral("  ((") + t + QStringLiteral(".preview = 0) and (") + t + QStringLiteral(".deleted=1)) ");
    case emNewOrDeleted:
        return QStringLiteral(" (    ((") + t + QStringLiteral(".preview=1) and (") + t + QStringLiteral(".deleted = 0)) ")
            + QStringLiteral("   or ((") + t + QStringLiteral(".preview = 0) and (") + t
            + QStringLiteral(".deleted=1))  )");
    case emFutureVersion:
        return QStringLiteral("  (") + t + QStringLiteral(".deleted = 0) ");
    case emPreviousVersion:
        return QStringLiteral("  (") + t + QStringLiteral(".preview = 0) ");
    default:
        return QString();
    }
}

QString BuildExploreModeCondition(int mode, const QString& r, const QString& a, const QString& t)
{
    // The same flag is demanded of album, artist and title together, so a joined row belongs to
    // one version as a whole.
    auto all = [&](const char* flag, const char* eq) {
        return QStringLiteral("((") + a + QLatin1Char('.') + QLatin1String(flag) + QLatin1String(eq) + QStringLiteral(") and (")
            + r + QLatin1Char('.') + QLatin1String(flag) + QLatin1String(eq) + QStringLiteral(") and (") + t
            + QLatin1Char('.') + QLatin1String(flag) + QLatin1String(eq) + QStringLiteral("))");
    };
    // In the merged modes a row must be free of preview flags throughout or free of deleted flags
    // throughout. A new title (preview=1) joined to a deleted album fails both halves and is left
    // out.
    switch (mode) {
    case emMerged:
    case emNewOrDeleted:
        return QStringLiteral(" (    ") + all("preview", " = 0") + QStringLiteral(" ") + QStringLiteral("   or ")
            + all("deleted", " = 0") + QStringLiteral(" )");
    // This only rules out deleted rows; that the title is really new is demanded by
    // BuildExploreModeTitleCondition, and the two are used together.
    case emOnlyNew:
        return QStringLiteral("  ") + all("deleted", " = 0") + QStringLiteral(" ");
    case emOnlyDeleted:
    case emPreviousVersion:
        return QStringLiteral("  ") + all("preview", " = 0") + QStringLiteral(" ");
    case emFutureVersion:
        return QStringLiteral("  ") + all("deleted", " = 0") + QStringLiteral("   ");
    // BuildListFilterSQL puts the result between two "and" without testing it, so a mode used
    // there needs a case of its own here.
    default:
        return QString();
    }
}

// ---- numbers, ratings, genres, files, texts ------------------------------------------

QString BuildNumberCondition(const QString& prefix, const QString& column, const QString& text)
{
    // Whole numbers only: a comma separates values here, unlike in ratings.
    return NumberTerm(Dot(prefix) + column, ScanNumbers(text, false));
}

QString BuildTrackCountCondition(const QString& prefix, const QString& text)
{
    return BuildNumberCondition(prefix, QStringLiteral("trackcount"), text);
}

QString BuildPlayCountCondition(const QString& prefix, const QString& text)
{
    return BuildNumberCondition(prefix, QStringLiteral("playcount"), text);
}

QString BuildRatingCondition(const QString& prefix, const QString& text)
{
    // Decimal mode, because users enter stars such as "3,5" while the column holds twenty points
    // per star.
    TScannedNumbers n = ScanNumbers(text, true);
    QStringList stored;
    for (const QString& v : n.Values) {
        bool ok = false;
        // The scanner has already turned decimal commas into points, so the conversion must use
        // the C locale and not the user's. A value such as "3.5.2" fails and is dropped.
        double stars = QLocale::c().toDouble(v, &ok);
        if (!ok)
            continue;
        // Input beyond the scale is pulled to its ends. "3,5" becomes 70, "7" becomes 5 stars and
        // so 100, and "3-4,5" becomes a range from 60 to 90.
        stars = std::clamp(stars, 0.0, 5.0);
        stored << QString::number(std::lround(stars * 20));
    }
    n.Values = stored;
    // Dropped values may have left a range with one end, so the check made by the scanner is
    // repeated before NumberTerm reads both.
    if (n.Range && n.Values.size() < 2)
        n.Range = false;
    return NumberTerm(Dot(prefix) + QStringLiteral("RATING"), n);
}

QString BuildGenreCondition(const QString& prefix, const QString& text)
{
    // The album-id column of the mixed-genre forms belongs to the titles; in
    // a statement over several tables it must say so.
    const QString albumColumn = (prefix.isEmpty() ? QStringLiteral("title.") : Dot(prefix)) + QStringLiteral("albumid");
    // Minimum and maximum differ exactly when an album holds at least two different genres. Null
    // is ignored by these aggregates, but an empty genre counts as a value, so "Rock" beside "" is
    // mixed here.
    if (text == QLatin1String("~"))
        return QStringLiteral(" (") + albumColumn
            + QStringLiteral(" in (select albumid from title group by albumid having min(genre) <> max(genre) )) ");
    // Here empty genres are left out first, so an album with "Rock" and "" is not mixed.
    if (text == QLatin1String("~~"))
        return QStringLiteral(" (") + albumColumn
            + QStringLiteral(" in (select albumid from title where genre is not null and genre <> '' group by albumid "
                             "having min(genre) <> max(genre) )) ");
    // A comma list; an item in double quotes keeps its commas.
    QStringList items;
    QString item;
    bool quoted = false;
    for (QChar c : text) {
        // The quotes stay in the item, since the loop below needs them to recognise a quoted
        // genre. After an unclosed quote, the rest of the text is one item, commas included.
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        if (c == QLatin1Char(',') && !quoted) {
            items << item;
            item.clear();
            continue;
        }
        item += c;
    }
    items << item;
    QStringList terms;
    for (const QString& raw : items) {
        const QString g = TrimControls(raw);
        // A trailing comma must not add a term, because "like '%%'" would match every title that
        // has a genre.
        if (g.isEmpty())
            continue;
        // No percent signs are added round a quoted genre, so "Rock" in quotes does not find "Hard
        // Rock", while the unquoted form below does.
        if (g.size() > 2 && g.startsWith(QLatin1Char('"')) && g.endsWith(QLatin1Char('"'))) {
            const QString escaped = EscapeSQLText(g.mid(1, g.size() - 2), false, true);
            terms << QStringLiteral(" (") + Dot(prefix) + QStringLiteral("genre like '") + escaped + QStringLiteral("'")
                    + LikeEscapeClause() + QStringLiteral(") ");
        } else {
            const QString escaped = EscapeSQLText(g, true, false);
            terms << QStringLiteral(" (") + Dot(prefix) + QStringLiteral("genre like '%") + escaped + QStringLiteral("%' ")
                    + LikeEscapeClause() + QStringLiteral(") ");
        }
    }
    if (terms.isEmpty())
        return QString();
    if (terms.size() == 1)
        return terms.first();
    // Several genres are alternatives. The outer brackets keep the "or" from reaching into the
    // conditions that callers join with "and".
    return QStringLiteral(" (") + terms.join(QStringLiteral(" or ")) + QStringLiteral(") ");
}

QString BuildFileNameCondition(const QString& prefix, const QString& text)
{
    const QString t = TrimControls(text);
    if (t.isEmpty())
        return QString();
    // The mask is tested against the current and the source file name, and a hit in either is
    // enough. CompFilename is not standard SQL, so the statement runs only on a connection that
    // knows this function.
    const QString mask = EscapeSQLText(t);
    return QStringLiteral("( (CompFilename(") + Dot(prefix) + QStringLiteral("filename, '") + mask
        + QStringLiteral("')<>0) ") + QStringLiteral(" or (CompFilename(") + Dot(prefix)
        + QStringLiteral("sourcefilename, '") + mask + QStringLiteral("')<>0) )");
}

QString BuildTextCondition(const QString& prefix, const QString& column, const QString& text)
{
    const QString c = Dot(prefix) + column;
    // One wildcard makes the whole text a pattern that must fit from start to end: "love*" becomes
    // like 'love%' and no longer finds the word in the middle. Percent and underscore typed by the
    // user act as wildcards here too.
    if (text.contains(QLatin1Char('%')) || text.contains(QLatin1Char('_')) || text.contains(QLatin1Char('*'))
        || text.contains(QLatin1Char('?'))) {
        QString pattern = text;
        pattern.replace(QLatin1Char('*'), QLatin1Char('%')).replace(QLatin1Char('?'), QLatin1Char('_'));
        return QStringLiteral(" (") + c + QStringLiteral(" like '") + EscapeSQLText(pattern) + QStringLiteral("' ) ");
    }
    // Without wildcards the text may stand anywhere in the column.
    if (!text.isEmpty()) {
        const QString escaped = EscapeSQLText(text, true, false);
        return QStringLiteral(" (") + c + QStringLiteral(" like '%") + escaped + QStringLiteral("%' ") + LikeEscapeClause()
            + QStringLiteral(") ");
    }
    // An empty text asks for rows where the column is empty or null. Callers that mean "no filter"
    // by an empty text must therefore not call this, which is why BuildListFilterSQL tests lyrics
    // and comment first.
    return QStringLiteral(" (") + c + QStringLiteral(" = '' or ") + c + QStringLiteral(" is null  ) ");
}

QString BuildIncompleteCondition(const QString& al, bool userDefined, bool database, bool combineWithAnd)
{
    // With neither source chosen there is nothing to decide by, and all albums stay in.
    if (!userDefined && !database)
        return QString();
    // Unlike most builders, this one includes the leading "and", so its result must not go through
    // AndPart. The bracket opened here keeps an OR between the two tests inside.
    QString r = QStringLiteral(" and (");
    if (userDefined)
        r += QStringLiteral("(") + al + QStringLiteral(".complete = 0)");
    if (database) {
        if (userDefined)
            r += combineWithAnd ? QStringLiteral(" AND ") : QStringLiteral(" OR ");
        // Both halves of the union look only at main rows that are not deleted, so leftovers of
        // older versions do not influence the count.
        const QString base = QStringLiteral(" select title.albumid from album, title where ")
            + QStringLiteral(" album.albumid = title.albumid ") + QStringLiteral(" and album.main=1 ")
            + QStringLiteral(" and album.deleted = 0 ") + QStringLiteral(" and title.main=1 ")
            + QStringLiteral(" and title.deleted = 0 ");
        // The first half finds albums whose lowest track number is not 1 or whose highest differs
        // from the track count: tracks 2 to 10 of 10 are listed. The second finds repeated
        // numbers: 1, 1, 2 of 2 passes the first test but has number 1 twice.
        r += al + QStringLiteral(".AlbumID in (") + base + QStringLiteral(" group by title.albumid ")
            + QStringLiteral(" having (min(title.tracknumber)) <> 1 or (max(title.tracknumber) <> album.trackcount) ")
            + QStringLiteral(" UNION ") + base + QStringLiteral(" group by title.albumid, title.tracknumber ")
            + QStringLiteral(" having count(title.tracknumber) > 1 ") + QStringLiteral(" )");
    }
    return r + QStringLiteral(") ");
}

QString BuildTagCondition(const QString& table, const QString& expression, int exploreMode)
{
    // An expression of blanks only counts as no filter.
    if (expression.trimmed().isEmpty())
        return QString();
    // The tag filter has to look at the same versions as the list itself, so the mode decides
    // whether titles flagged preview or deleted take part.
    const bool includePreview = exploreMode != emPreviousVersion;
    const bool includeDeleted = exploreMode == emMerged || exploreMode == emOnlyDeleted || exploreMode == emNewOrDeleted;
    return TTagSupport::BuildTagFilter(table, includePreview, TTagSupport::NormalizeTagExpression(expression),
                                       includeDeleted);
}

// ---- the list statement ------------------------------------------------------------

namespace {

// Empty and null names are excluded, or all titles without a file name would pass as duplicates of
// one another. Grouping ignores case through the unicode_ci collation, which the connection must
// provide. The fragment starts with its own "and".
const char* const kDuplicateFileNames =
    " and ( (    title.sourcefilename in (   select x2.sourcefilename      from title x2     where x2.sourcefilename "
    "<> ''      and x2.sourcefilename is not null      and x2.main=1      and x2.deleted = 0     group by "
    "x2.sourcefilename collate unicode_ci    having count(x2.sourcefilename) > 1)  )  OR  (    title.filename in (   "
    "select x3.filename      from title x3     where x3.filename <> ''      and x3.filename is not null      and "
    "x3.main=1      and x3.deleted = 0     group by x3.filename collate unicode_ci    having count(x3.filename) > 1)  "
    ") )";
// Name and artist id are joined into one string so that a single "in" tests both: the same name by
// another artist is no duplicate.
const char* const kDuplicateNames =
    " and  (    title.TrackNameCI ||  title.artistid  in (      select TrackNameCI || artistid from title x2 where "
    "main=1 and deleted = 0 group by x2.trackname, x2.artistid having count(x2.trackname) > 1)  ) ";

// The text ends in "where", so a condition must follow directly, without "and"; the join
// conditions are among those added by BuildListFilterSQL. The flags deleted and preview exist in
// all three tables and get aliases to keep them apart in the result.
const char* const kListSelect =
    "select    artist.Artistname, artist.Artistid, artist.artistcomment,   artist.deleted as ard, artist.preview as "
    "arp, artist.mbid as artistmbid, artist.dgid as artistdgid,    album.AlbumName, album.AlbumArtist, album.albumid, "
    "album.sampler, album.albumcomment,    album.deleted as ad, album.preview as ap, album.asin, album.mbid as "
    "albummbid, album.dgid as albumdgid,   album.complete,   album.folderid,    album.trackcount,    "
    "album.discnumber,    album.disccount,    title.TrackName, title.trackid,     title.deleted as td, title.preview "
    "as tp,    title.TrackNumber, title.Duration, title.Bitrate, title.IsVBR,    title.SampleRate, title.ChannelMode, "
    "title.FileName, title.GenreID, title.GenreID, title.Genre,     title.Fingerprint, title.FileSize, "
    "title.SourceFilename, title.imported, title.rating,    title.md5sum, title.IsProtected, title.quality, "
    "title.ID3Year , title.ID3OrigYear, title.filetype, title.puid,    title.orchestra, title.composer, "
    "title.conductor, title.remixartist, title.lyrics, title.comment, title.trackgain,    title.albumgain, "
    "title.hasreplaygain, title.piccount, title.playcount, title.lastplayed, title.replaced, title.changed,    "
    "title.frequency, title.estimatedbitrate, title.piccount, title.bpm, title.videourl   from     title, artist, "
    "album   where ";

// An empty condition must stay empty, since a lone "and" would break the statement.
QString AndPart(const QString& condition)
{
    return condition.isEmpty() ? QString() : QStringLiteral(" and ") + condition + QStringLiteral(" ");
}

} // namespace

QString DuplicateFilterCondition(int kind)
{
    // Any kind other than 1 and 2 means no duplicate filter. Both fragments carry their own "and".
    if (kind == 1)
        return QLatin1String(kDuplicateFileNames);
    if (kind == 2)
        return QLatin1String(kDuplicateNames);
    return QString();
}

QString BuildListFilterSQL(const TListViewQueryParam& p)
{
    TSettings& s = ExplorerSettings();
    const QString titleMode = [&] {
        const QString c = BuildExploreModeTitleCondition(p.ExploreMode, QStringLiteral("title"));
        return c.isEmpty() ? QString() : QStringLiteral(" and ") + c;
    }();
    const QString artistAlbumMode =
        BuildExploreModeCondition(p.ExploreMode, QStringLiteral("artist"), QStringLiteral("album"), QStringLiteral("title"));
    // The columns built with an empty prefix appear bare in the statement, so their names may
    // exist in only one of the three joined tables; otherwise the database could not tell which is
    // meant.
    const QString year = AndPart(BuildNumberCondition(QString(), QStringLiteral("ID3Year"), p.SearchYear));
    const QString bpm = AndPart(BuildNumberCondition(QString(), QStringLiteral("BPM"), p.SearchBPM));
    const QString lyrics = p.SearchLyrics.isEmpty()
        ? QString()
        : AndPart(BuildTextCondition(QString(), QStringLiteral("lyrics"), p.SearchLyrics));
    const QString trackCount = AndPart(BuildTrackCountCondition(QString(), p.SearchTrackcount));
    QString dates;
    dates += AndPart(BuildDateCondition(QString(), QStringLiteral("imported"), p.SearchImported));
    dates += AndPart(BuildDateCondition(QString(), QStringLiteral("lastPlayed"), p.SearchLastPlayed));
    dates += AndPart(BuildDateCondition(QString(), QStringLiteral("replaced"), p.SearchOrgImported));
    dates += AndPart(BuildDateCondition(QString(), QStringLiteral("changed"), p.SearchChanged));
    const QString playCount = AndPart(BuildPlayCountCondition(QString(), p.SearchPlayCount));
    const QString genre = p.SearchGenre.isEmpty() ? QString() : AndPart(BuildGenreCondition(QString(), p.SearchGenre));
    const QString comment = p.SearchComment.isEmpty()
        ? QString()
        : AndPart(BuildTextCondition(QString(), QStringLiteral("comment"), p.SearchComment));
    const QString fileName = AndPart(BuildFileNameCondition(QString(), p.SearchFilename));
    const QString rating = AndPart(BuildRatingCondition(QString(), p.SearchRating));
    const QString errors = p.ShowTitlesWithErrors ? QStringLiteral(" and title.quality > 0 ") : QString();
    // Titles without an estimate (0) are left out, as they would always fall below the limit. With
    // a bitrate of 192, an estimate of 177 is listed and one of 178 is not.
    const QString bitrate = p.ShowSuspiciousBitrate
        ? QStringLiteral(" and ((title.estimatedbitrate > 0) and (title.estimatedbitrate < title.bitrate- ")
            + QStringLiteral("14") + QStringLiteral(")) ")
        : QString();
    QString review;
    // The reviewed filter takes precedence, because together with the open-review flags it would
    // demand opposite values of album.reviewed and find nothing.
    if (p.ShowOnlyReviewed) {
        review = QStringLiteral(" and album.reviewed=1 ");
    } else {
        if (p.ShowTodoAlbum)
            review = QStringLiteral(" and album.reviewed = 0");
        if (p.ShowTodoArtist)
            review += QStringLiteral(" and artist.reviewed = 0 and album.sampler=0 ");
    }
    const QString pictures = p.ShowNoPictures ? QStringLiteral(" and (title.piccount <= 0) ") : QString();
    QString gains;
    if (p.ShowWithoutReplayGain)
        gains = QStringLiteral(" and ((title.hasReplayGain = 0) and ((title.filetype='ogg') or (title.filetype='mp3'))) ");
    // Both gain filters can be on at once; the title must then lack both values.
    if (p.ShowWithoutMP3Gain)
        gains += QStringLiteral(" and ((title.hasMP3Gain = 0) and (title.filetype='mp3')) ");
    const QString duplicates = DuplicateFilterCondition(p.DuplicateFilter);
    // When the caller names albums, those are shown whether complete or not, so the test is
    // dropped.
    const QString incomplete = p.ShowIncompleteAlbums && p.AlbumIDs.isEmpty()
        ? BuildIncompleteCondition(QStringLiteral("album"), s.IncompleteUserdefined, s.IncompleteDatabase, s.IncompleteAnd)
        : QString();
    const QString dnd = p.DndOnly ? QStringLiteral(" and title.dnd=1 ") : QString();
    const QString fingerprint = p.FPResultOnly ? QStringLiteral(" and title.fpchk=1 ") : QString();
    QString tags;
    if (!p.SearchTags.isEmpty()) {
        const QString c = BuildTagCondition(QStringLiteral("title"), p.SearchTags, p.ExploreMode);
        // Brackets hold the tag condition together, as it may contain alternatives of its own.
        if (!c.isEmpty())
            tags = QStringLiteral(" and (") + c + QStringLiteral(")");
    }

    QString sql = QLatin1String(kListSelect);
    const QString folders = p.FolderIDList.trimmed();
    // The folder list is inserted as it is and must bring its own brackets, whereas the album ids
    // get theirs below. A real folder list takes precedence over album ids; "*" stands for all
    // folders and lets the ids apply.
    if (!p.FolderIDList.isEmpty() && folders != QLatin1String("*"))
        sql += QStringLiteral(" (album.folderid in ") + p.FolderIDList + QStringLiteral(")  AND ");
    else if (!p.AlbumIDs.isEmpty())
        sql += QStringLiteral(" album.albumid in (") + p.AlbumIDs + QStringLiteral(") AND ");
    sql += QStringLiteral("     (artist.artistID = title.artistID) ") + QStringLiteral("    and (album.albumID = title.AlbumID) ");
    const bool wholeAlbums = s.ShowEntireAlbumOnSearch;
    // With whole albums, the filters move into a subselect that yields the albums with at least
    // one matching title, and the outer statement then lists all their titles. The "title.main=1"
    // also gives the following parts, which start with "and", something to follow. Parts naming
    // album or artist refer to the outer row.
    if (wholeAlbums)
        sql += QStringLiteral(" and album.albumid in (select albumid from title where title.main=1 ");
    sql += titleMode + tags + errors + pictures + gains + duplicates + incomplete + dnd + fingerprint + year + bpm + lyrics
        + trackCount + dates + playCount + genre + comment + fileName + rating + bitrate + review;
    if (wholeAlbums)
        sql += QStringLiteral(") ");
    // These conditions stay outside the subselect: they need all three tables and must hold for
    // each listed row, including titles that came in only through their album.
    sql += QStringLiteral("    and ") + artistAlbumMode + QStringLiteral("    and (album.main=1) ")
        + QStringLiteral("    and (artist.main=1) ") + QStringLiteral("    and (title.main=1) ");
    return sql;
}

// ---- names and dates ------------------------------------------------------------------

QString BuildNameCondition(const QString& text, bool phonetic, const QString& table, const QString& outerTable,
                           const QString& idColumn, const QString& nameColumn, const QString& keyColumn, bool exact,
                           int nameMatchMode, bool searchMoreArtists)
{
    QStringList values;
    bool quoteOpen = false, quoteClose = false, wild = false;
    // In exact mode the text is compared as a whole, so quotes and wildcards in it are ordinary
    // characters, and the phonetic flag has no effect.
    if (exact) {
        values << text;
    } else {
        QString t = text;
        t.replace(QLatin1Char('*'), QLatin1Char('%')).replace(QLatin1Char('?'), QLatin1Char('_'));
        if (t.size() >= 3 && t.startsWith(QLatin1Char('"'))) {
            // A leading quote anchors the first word at the start of the
            // name; without a closing one the quote itself goes.
            quoteOpen = true;
            quoteClose = t.endsWith(QLatin1Char('"'));
            if (!quoteClose)
                t.remove(0, 1);
        }
        bool surrounded = false;
        // Percent signs at both ends alone do not make a wildcard search: "*foo*" shrinks to
        // "foo", which gets the same signs back from lead and trail below. Only if another
        // wildcard remains inside are the outer ones restored.
        if (t.size() > 2 && t.startsWith(QLatin1Char('%')) && t.endsWith(QLatin1Char('%'))) {
            t = t.mid(1, t.size() - 2);
            surrounded = true;
        }
        wild = t.contains(QLatin1Char('%')) || t.contains(QLatin1Char('_'));
        if (wild && surrounded)
            t = QLatin1Char('%') + t + QLatin1Char('%');
        // A pattern is put in quotes before the split, and the set flags keep the loop below from
        // adding percent signs of its own.
        if (wild) {
            if (!quoteOpen) {
                t.prepend(QLatin1Char('"'));
                quoteOpen = true;
            }
            if (!quoteClose) {
                t.append(QLatin1Char('"'));
                quoteClose = true;
            }
        }
        values = SplitSearchValues(t);
    }
    QStringList terms;
    for (int i = 0; i < values.size(); ++i) {
        const QString& v = values.at(i);
        if (exact) {
            terms << QStringLiteral(" (") + nameColumn + QStringLiteral(" = '") + EscapeSQLText(v) + QStringLiteral("' )");
        } else if (phonetic) {
            // The key is looked for between two commas, so the key column must hold its keys with
            // a comma on either side of each. This way a key matches only in full and not as the
            // beginning of a longer one.
            terms << QStringLiteral(" (") + keyColumn + QStringLiteral(" like '%,") + EscapeSQLText(GetNameKey(v, nameMatchMode))
                    + QStringLiteral(",%') ");
        } else {
            // A plain value may stand anywhere in the name. An opening quote alone removes only
            // the first value's leading percent sign, so "Beat with the quote unclosed gives like
            // 'Beat%'; with both quotes nothing is added.
            const QString trail = (wild || quoteClose) ? QString() : QStringLiteral("%");
            const QString lead = (i == 0 && quoteOpen) ? QString() : trail;
            const QString escaped = EscapeSQLText(v, true, false);
            terms << QStringLiteral(" (") + nameColumn + QStringLiteral(" like '") + lead + escaped + trail + QStringLiteral("' ")
                    + LikeEscapeClause() + QStringLiteral(")");
        }
    }
    // Nothing to search for after the split means no condition.
    if (terms.isEmpty())
        return QString();
    // All values must occur in the same name, in any order, and only main rows that are not
    // deleted are searched.
    const QString inner = QStringLiteral("select ") + idColumn + QStringLiteral(" from ") + table + QStringLiteral(" where (")
        + terms.join(QStringLiteral(" and ")) + QStringLiteral(" and deleted = 0 and main=1)");
    const QString own = QStringLiteral(" (") + outerTable + QLatin1Char('.') + idColumn + QStringLiteral(" in (") + inner
        + QStringLiteral(") ) ");
    // A title can have further artists in moreartists, so a search by artist name over titles also
    // accepts a hit there, linked by track id. For other columns or outer tables that link would
    // make no sense, and the flag is ignored.
    if (searchMoreArtists && nameColumn.compare(QLatin1String("ArtistNameCI"), Qt::CaseInsensitive) == 0
        && outerTable.compare(QLatin1String("title"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("(") + own + QStringLiteral(" or ") + QStringLiteral(" (") + outerTable
            + QStringLiteral(".trackid in (select trackid from moreartists where moreartists.artistid in (") + inner
            + QStringLiteral(")) ) ") + QStringLiteral(")");
    return own;
}

double ParseRelativeDate(const QString& input)
{
    // Today is the starting point whenever the text holds no readable date, so "3M" alone counts
    // back from today.
    double start = Today();
    QString text = input;
    // Each unit is recognised by the last character only, so these letters have to go before the
    // first component is taken.
    text.remove(QLatin1Char('h')).remove(QLatin1Char('n'));
    // The calls peel the text from its end, so their order fixes the order of the units: days
    // first, then years, weeks and months last. "2D-1Y-3M" gives 3 months, 1 year and 2 days and
    // leaves an empty text.
    const int months = TakeComponent(text, "Mm");
    const int weeks = TakeComponent(text, "Ww");
    const int years = TakeComponent(text, "JYjy");
    const int days = TakeComponent(text, "DTdt");
    double converted = 0;
    // The language's own formats come first; pure digits are interpreted only if none fits.
    if (ConvertLocaleDate(text, converted)) {
        start = converted;
    } else {
        bool ok = false;
        const int n = text.toInt(&ok);
        QDate d;
        // The number of digits decides: "24" is 1 January 2024, "1999" is 1 January 1999, "310124"
        // and "31012024" are both 31 January 2024. Two-digit years belong to the 2000s.
        if (ok && text.size() == 2)
            d = QDate(2000 + n, 1, 1);
        else if (ok && text.size() == 4)
            d = QDate(n, 1, 1);
        else if (ok && text.size() == 6)
            d = QDate(2000 + text.mid(4, 2).toInt(), text.mid(2, 2).toInt(), text.left(2).toInt());
        else if (ok && text.size() == 8)
            d = QDate(text.mid(4, 4).toInt(), text.mid(2, 2).toInt(), text.left(2).toInt());
        // An impossible date such as "320124" is logged and leaves today as the start.
        if (d.isValid())
            start = DateTimeToDayNumber(QDateTime(d, QTime(0, 0)));
        else if (ok && (text.size() == 6 || text.size() == 8))
            WriteLog(nullptr, LOG_DEBUG, QStringLiteral("Could not decode ") + input);
    }
    if (months == 0 && years == 0 && days == 0 && weeks == 0)
        return start;
    const QDateTime dt = DayNumberToDateTime(start);
    int y = dt.date().year();
    int m = dt.date().month() - months;
    // Months below 1 borrow from the year: February 2024 minus 3 months gives month -1, which
    // becomes 11 in 2023.
    while (m < 1) {
        m += 12;
        --y;
    }
    y -= years;
    // A day the month does not have becomes the month's last day.
    const QDate shifted = ClampedDate(y, m, dt.date().day());
    if (!shifted.isValid()) {
        WriteLog(nullptr, LOG_DEBUG, QStringLiteral("Could not decode ") + input);
        return start;
    }
    const double day = DateTimeToDayNumber(QDateTime(shifted, dt.time()));
    // Days and weeks are subtracted after the shift by months and years, and the order matters
    // near a month's end: from 31 March 2024, one month and one day back is 29 February first,
    // then 28 February.
    return day - days - 7.0 * weeks;
}

QString BuildDateCondition(const QString& table, const QString& field, const QString& searchTextIn)
{
    if (searchTextIn.isEmpty())
        return QString();
    QString searchText = searchTextIn;
    bool op = false, range = false, relative = false;
    QString v;
    for (int i = 0; i < searchText.size(); ++i) {
        const QChar c = searchText.at(i);
        if (c == QLatin1Char(' '))
            continue;
        if ((c == QLatin1Char('<') || c == QLatin1Char('>')) && i == 0) {
            op = true;
            continue;
        }
        // A minus separates two dates only after a unit letter or six collected characters; before
        // that it belongs to the date. "01-02-2020" keeps both, as the second comes after five
        // characters, while "010124-310124" splits into a range.
        if (c == QLatin1Char('-') && (relative || v.size() >= 6)) {
            // After a comparison sign only the first date counts, and a second minus ends a range.
            if (op)
                break;
            op = true;
            range = true;
            v += QLatin1Char(',');
            continue;
        }
        if (QStringLiteral(",-./0123456789:HNhn").contains(c)) {
            v += c;
            continue;
        }
        // One of these letters makes the text relative, which also gives it a default direction
        // below.
        if (QStringLiteral("%DJMTWYdjmtwy").contains(c)) {
            v += c;
            relative = true;
            continue;
        }
        if (op)
            break;
    }
    v = StripCommas(v);
    if (v.isEmpty())
        return QString();
    // A relative text without an operator means "since then": "3M" is handled like ">3M". A range
    // has already set op and is left alone.
    if ((relative || searchText.contains(QLatin1Char('%'))) && !op)
        searchText.prepend(QLatin1Char('>'));
    const QString column = table.isEmpty() ? field : table + QLatin1Char('.') + field;
    QStringList parts = v.split(QLatin1Char(','), Qt::SkipEmptyParts);
    // The list is capped so that a long text cannot inflate the statement; parts after the
    // fiftieth are ignored.
    if (parts.size() > 50)
        parts = parts.mid(0, 50);
    if (range && parts.size() < 2)
        range = false;
    QList<double> d;
    for (const QString& part : parts)
        d << ParseRelativeDate(part);
    if (d.isEmpty())
        return QString();
    // Relative ranges are easily entered backwards, since the larger distance is the earlier day:
    // "1W-1M" yields the later day first and would match nothing without the swap.
    if (d.size() == 2 && d.at(0) > d.at(1))
        std::swap(d[0], d[1]);
    // Every date column holds day numbers; five decimals as the play time.
    auto text = [](double x) { return DayText(x); };
    // Both days belong to the range in full: days 45000 and 45002 give >= 45000.00000 and <=
    // 45002.99999.
    if (range)
        return QStringLiteral(" (") + column + QStringLiteral(" >= ") + text(StartOf(d.at(0))) + QStringLiteral(" and ") + column
            + QStringLiteral(" <= ") + text(EndOf(d.at(1))) + QStringLiteral(") ");
    if (searchText.startsWith(QLatin1Char('<')))
        return QStringLiteral(" (") + column + QStringLiteral(" < ") + text(StartOf(d.at(0))) + QStringLiteral(") ");
    // Later than a whole day means after its end, so the named day itself is not included; "<"
    // likewise stops before the day begins.
    if (searchText.startsWith(QLatin1Char('>')))
        return QStringLiteral(" (") + column + QStringLiteral(" > ") + text(EndOf(d.at(0))) + QStringLiteral(") ");
    QStringList terms;
    for (double x : d) {
        // A whole day matches any time within it, while a date with a time is compared for
        // equality at five decimals.
        if (x - std::floor(x) < 0.00001)
            terms << QStringLiteral(" (") + column + QStringLiteral(" >= ") + text(StartOf(x)) + QStringLiteral(" and ") + column
                    + QStringLiteral(" <= ") + text(EndOf(x)) + QStringLiteral(") ");
        else
            terms << column + QStringLiteral(" = ") + text(x);
    }
    return QStringLiteral(" (") + terms.join(QStringLiteral(" OR ")) + QStringLiteral(") ");
}

// ---- playback filter and export types ---------------------------------------------------

bool MatchesReplayFilter(const QString& genre, int rating)
{
    TSettings& s = ExplorerSettings();
    // With both filters off everything passes; with both on, a title must satisfy each.
    if (!s.UseGenreFilter && !s.UseRatingFilter)
        return true;
    if (s.UseRatingFilter) {
        // Ratings use the same twenty points per star as BuildRatingCondition, so 70 is 3.5 stars.
        // Both limits are inclusive.
        const double stars = std::clamp(rating / 20.0, 0.0, 5.0);
        if (stars < s.MinRating || stars > s.MaxRating)
            return false;
    }
    if (!s.UseGenreFilter)
        return true;
    // An empty list, or one whose first entry is empty, restricts nothing, even if the filter is
    // on.
    if (s.GenreList.isEmpty() || s.GenreList.first().isEmpty())
        return true;
    // One fitting mask is enough. A mask that throws is logged and passed over, so the remaining
    // ones still get their chance.
    for (const QString& mask : s.GenreList) {
        try {
            if (MatchesMaskW(genre, mask, false))
                return true;
        } catch (const std::exception& e) {
            LogException(nullptr, QStringLiteral("MatchesReplayFilter"), &e);
        }
    }
    return false;
}

int GetExportFileType(const QString& name)
{
    // Case, surrounding blanks and one leading point are ignored, so ".HTML" and "html" both give
    // 1. Unknown names give 0.
    QString t = name.trimmed().toLower();
    if (t.startsWith(QLatin1Char('.')))
        t.remove(0, 1);
    if (t == QLatin1String("htm") || t == QLatin1String("html"))
        return 1;
    if (t == QLatin1String("csv"))
        return 2;
    if (t == QLatin1String("xml"))
        return 3;
    if (t == QLatin1String("xls") || t == QLatin1String("xlsx"))
        return 4;
    return 0;
}
