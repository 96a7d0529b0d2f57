// The library queries of the research window: artists, albums (with the
// compilations found through their titles' artists), titles, the detail and
// tag conditions, and the loads of the selection cascade. Every value from a
// field reaches SQL bound; the condition builders of the library are reused
// and their literals bound (BindLiterals).
#include "online/ResearchSession.h"

#include "core/Logging.h"
#include "database/NameForms.h"
#include "database/Query.h"
#include "database/RowQueries.h"
#include "database/TagSupport.h"
#include "explorer/ListConditions.h"
#include "online/ResearchText.h"

#include <QHash>
#include <QPair>

namespace {

// Turns the search fields into SELECT statements and the rows found into items for the result
// lists. Small helpers give pieces of SQL together with their parameters, the Query methods join
// such pieces, keep the statement in LastQuery and run it read-only through Open. QueryTitles also
// records its conditions in m_searchCondition, which QueryTitlesOfSelection puts into its own
// statement, so both must call artist, album and title a, b and c. RefreshLibraryValues reads the
// items again by their ids and updates them in place. A failing statement is logged and thrown on
// to the caller.
const char* const kSender = "TMBResearchForm";

// "column like 'value' ESCAPE…" for a name value: its case-insensitive form,
// LIKE escapes translated, bound; framed adds "%" on both sides.
TBoundSql NameLike(const QString& column, const QString& value, bool framed = false)
{
    // The value is escaped before the frame goes around it, so the added percent signs stay
    // wildcards. If the escaped form is abc, framed gives '%abc%' inside the quotes, and
    // BindLiterals then takes the whole pattern as one literal.
    const QString escaped = EscapeSQLText(GetNameCI(value), true, false);
    const QString clause = LikeEscapeClause();
    const QString frame = framed ? QStringLiteral("%") : QString();
    return BindLiterals(column + QStringLiteral(" like '") + frame + escaped + frame + QStringLiteral("' ") + clause);
}

// The phonetic condition of a key column (every word's key), bound.
TBoundSql KeyLike(const QString& column, const QString& text, int mode)
{
    // The callers put the result right behind "where", so an empty text there would break the
    // statement; " (1=0) " keeps it valid.
    const QString condition = BuildLikeCondition(column, text, mode);
    // A text without words matches no name.
    return condition.isEmpty() ? TBoundSql(QStringLiteral(" (1=0) ")) : BindLiterals(condition);
}

// " (prefixColumn like 'value' ESCAPE…) " for a free-text detail field.
TBoundSql TextLike(const QString& prefix, const QString& column, const QString& value)
{
    // The value arrives with its wildcards already turned into those of LIKE by PersonValue or
    // FreeTextValue. The outer parentheses keep the condition whole when detailConditions joins it
    // to others.
    const QString escaped = EscapeSQLText(value, true, false);
    return BindLiterals(QStringLiteral(" (") + prefix + column + QStringLiteral(" like '") + escaped + QStringLiteral("' ")
                        + LikeEscapeClause() + QStringLiteral(") "));
}

QString DotPrefix(const QString& alias)
{
    // "c" gives "c."; an empty alias stays empty, so that the columns stand unqualified, and one
    // that begins with a dot is returned as it is.
    if (alias.isEmpty() || alias.startsWith(QLatin1Char('.')))
        return alias;
    return alias + QLatin1Char('.');
}

// Conductor, orchestra and composer: the text with its wildcards, a prefix
// match when it has none.
QString PersonValue(const QString& text)
{
    // A wildcard in the text switches the prefix match off: "mah" becomes "mah%", while a text
    // with a wildcard of its own gets nothing added.
    const QString v = WildcardsToLike(text);
    return HasWildcard(text) ? v : v + QLatin1Char('%');
}

// Lyrics and comment: the text with its wildcards, else its words anywhere.
QString FreeTextValue(const QString& text)
{
    // Without a wildcard the frame finds the words in the middle of a long text; with one, the
    // user's pattern has to cover the whole column.
    return HasWildcard(text) ? WildcardsToLike(text) : QLatin1Char('%') + WildcardsToLikeWords(text) + QLatin1Char('%');
}

std::unique_ptr<TDebugAdoQuery> Open(const TBoundSql& sql)
{
    // The caller owns the query and gets it open on its first row, so it can loop with Eof and
    // Next at once.
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = sql.Text;
    q->Params = sql.Params;
    try {
        q->Open();
    } catch (const std::exception& e) {
        // Logged here, where the statement is at hand, then thrown on; FocusRow turns it into a
        // message when a selection caused it.
        LogException(kSender, QStringLiteral("Research query failed: ") + sql.Describe(), &e);
        throw;
    }
    return q;
}

// A title row of the title queries (columns by name).
TTrackItem* TitleFromRow(TDebugAdoQuery& q, int score)
{
    // Reading by name makes the column order of a statement irrelevant, but a statement that feeds
    // this must select all the names used below. The new item belongs to the caller: the title
    // queries add it to a list, RefreshLibraryValues deletes it.
    auto f = [&q](const char* name) { return q.FieldByName(QLatin1String(name)); };
    auto* t = new TTrackItem(f("trackid")->AsString());
    t->LibraryTrackID = f("trackid")->AsInteger();
    t->Title = f("trackname")->AsString();
    t->TrackNumber = f("tracknumber")->AsInteger();
    t->Duration = f("duration")->AsFloat();
    t->Genre = f("genre")->AsString();
    SetTitleRating(*t, f("rating")->AsInteger());
    const QString file = f("filename")->AsString();
    t->Note = file.isEmpty() ? f("sourcefilename")->AsString() : file;
    t->AlbumTitle = f("albumname")->AsString();
    // The album id as text is the form in which ShowTitles and albumSelected compare a title with
    // its album.
    t->ReleaseID = f("albumid")->AsString();
    t->TrackCount = f("trackcount")->AsInteger();
    t->ArtistName = f("artistname")->AsString();
    t->ArtistID = f("artistid")->AsString();
    t->RefID = f("artistid")->AsInteger();
    t->Score = score;
    return t;
}

QString IdList(const QList<int>& ids)
{
    // The ids may stand in the statement as text because an int prints as digits and perhaps a
    // sign: 3, 7, 12 give "3,7,12".
    QStringList parts;
    for (int id : ids)
        parts << QString::number(id);
    return parts.join(QLatin1Char(','));
}

} // namespace

TBoundSql TResearchSession::BuildDetailConditions(const QString& alias) const { return detailConditions(alias, true); }

// Joins the conditions of the filled fields with "and". The result has no leading "and" and is
// empty when no field is set, so callers test IsEmpty before they put anything in front of it. A
// field of blanks alone counts as not set. withTags is false for the conditions that QueryTitles
// remembers.
TBoundSql TResearchSession::detailConditions(const QString& alias, bool withTags) const
{
    // Two forms of the alias are needed: for "c", prefix is "c.", which TextLike puts straight
    // before the column, and table is "c".
    const QString prefix = DotPrefix(alias);
    // The builders take the table name and add its dot themselves.
    const QString table = prefix.endsWith(QLatin1Char('.')) ? prefix.chopped(1) : prefix;
    const TResearchFields& f = Fields;
    QList<TBoundSql> parts;
    if (!f.Genre.trimmed().isEmpty())
        parts << BindLiterals(BuildGenreCondition(table, f.Genre.trimmed()));
    if (!f.Year.trimmed().isEmpty())
        parts << BindLiterals(BuildNumberCondition(table, QStringLiteral("ID3Year"), f.Year.trimmed()));
    if (!f.BPM.trimmed().isEmpty())
        parts << BindLiterals(BuildNumberCondition(table, QStringLiteral("bpm"), f.BPM.trimmed()));
    if (!f.Rating.trimmed().isEmpty())
        parts << BindLiterals(BuildRatingCondition(table, f.Rating.trimmed()));
    if (!f.Conductor.trimmed().isEmpty())
        parts << TextLike(prefix, QStringLiteral("Conductor"), PersonValue(f.Conductor.trimmed()));
    if (!f.Orchestra.trimmed().isEmpty())
        parts << TextLike(prefix, QStringLiteral("Orchestra"), PersonValue(f.Orchestra.trimmed()));
    if (!f.Composer.trimmed().isEmpty())
        parts << TextLike(prefix, QStringLiteral("Composer"), PersonValue(f.Composer.trimmed()));
    if (!f.Lyrics.trimmed().isEmpty())
        parts << TextLike(prefix, QStringLiteral("Lyrics"), FreeTextValue(f.Lyrics.trimmed()));
    if (!f.Comment.trimmed().isEmpty())
        parts << TextLike(prefix, QStringLiteral("Comment"), FreeTextValue(f.Comment.trimmed()));
    if (!f.FileName.trimmed().isEmpty())
        parts << BindLiterals(BuildFileNameCondition(table, WildcardsToLike(f.FileName.trimmed())));
    if (withTags && !f.Tags.trimmed().isEmpty()) {
        // A tag nobody has yet is searched as such (no title carries it); the
        // search creates no tag.
        const QString expression = TTagSupport::NormalizeTagExpression(f.Tags.trimmed(), false);
        parts << BindLiterals(TTagSupport::BuildTagFilter(table, true, expression, false));
    }
    return JoinBound(parts, QStringLiteral(" and "));
}

// Adds a condition to those already remembered, all of which must hold; nothing is replaced.
// Callers pass it as it stands in their statement: " and a.artistid = ? " is stored as "
// (a.artistid = ?) ".
void TResearchSession::addSearchCondition(const TBoundSql& condition)
{
    if (condition.IsEmpty())
        return;
    // Just the text of the copy changes, so the parameters still belong to their placeholders in
    // the same order.
    TBoundSql c = condition;
    // The condition as the statement has it, without its leading "and".
    const QString trimmed = c.Text.trimmed();
    if (trimmed.startsWith(QLatin1String("and "), Qt::CaseInsensitive))
        c.Text = trimmed.mid(4);
    // The separator comes only between two conditions, so the stored text never begins with "and"
    // and can follow "where" directly.
    if (!m_searchCondition.IsEmpty())
        m_searchCondition.Text += QStringLiteral(" and ");
    // The parentheses keep an "or" inside the condition from reaching into its neighbours.
    m_searchCondition += QStringLiteral(" (") + c + QStringLiteral(") ");
}

void TResearchSession::QueryArtists(const QString& a, TArtistList& list)
{
    // The detail fields describe titles, so they select artists through a subselect: one matching
    // title is enough, and several do not repeat the artist as a join would.
    TBoundSql d = BuildDetailConditions(QStringLiteral("xtitle"));
    if (!d.IsEmpty())
        d = QStringLiteral(" and artist.artistid in (select xtitle.artistid from title xtitle where ") + d + QStringLiteral(") ");
    // The name is looked up in an inner select that does not ask for main=1. A row with another
    // main value can therefore match, and the outer select gives the main=1 row of the same id.
    TBoundSql sql = QStringLiteral(" select *  from artist  where main=1    and deleted = 0 ") + d
        + QStringLiteral("   and artistid in (select artistid from artist where ");
    // Both branches have to close the parenthesis of the inner select; the phonetic one leaves the
    // order open.
    if (m_phonetic)
        sql += KeyLike(QStringLiteral("artistnamekeyex"), a, NameKeyMode) + QStringLiteral(")");
    else
        sql += NameLike(QStringLiteral("ArtistNameCI"), a) + QStringLiteral(") order by ArtistNameCI collate unicode_ci");
    // Set before the query runs, so a statement that fails can be read here too.
    LastQuery = sql;
    auto q = Open(sql);
    for (; !q->Eof(); q->Next()) {
        auto* item = new TArtistItem(q->FieldByName(QStringLiteral("Artistid"))->AsString());
        item->Name = q->FieldByName(QStringLiteral("ArtistName"))->AsString();
        item->RefID = q->FieldByName(QStringLiteral("Artistid"))->AsInteger();
        item->Score = GetNameSimilarity(item->Name, a);
        list.Add(item);
    }
}

void TResearchSession::QueryAlbums(const QString& a, const QString& b, TAlbumList& list)
{
    // A, B and D begin with "and" when set and stay empty otherwise, so the statement can contain
    // them without further tests. As in QueryArtists, the names are looked up without main=1.
    TBoundSql A, B, D;
    if (!a.isEmpty()) {
        A = QStringLiteral("and b.artistid in (select artistid from artist where ")
            + (m_phonetic ? KeyLike(QStringLiteral("artistnamekeyex"), a, NameKeyMode) : NameLike(QStringLiteral("ArtistNameCI"), a))
            + QStringLiteral(") ");
    }
    if (!b.isEmpty()) {
        B = QStringLiteral("and a.albumid in (select albumid from album where ")
            + (m_phonetic ? KeyLike(QStringLiteral("albumnamekeyex"), b, NameKeyMode) : NameLike(QStringLiteral("AlbumNameCI"), b))
            + QStringLiteral(") ");
    }
    D = BuildDetailConditions(QStringLiteral("xtitle"));
    if (!D.IsEmpty())
        D = QStringLiteral(" and a.albumid in (select xtitle.albumid from title xtitle where ") + D + QStringLiteral(") ");
    // UNION drops equal rows: a compilation with three matching titles by one artist gives one row
    // for that artist, with two matching artists it gives two. B, A and D stand in both parts and
    // bring their parameters along each time, so values and placeholders stay in step. "order by
    // 1" sorts the joined result by the album name.
    const QString gap = QStringLiteral("  ");
    // In the second part b is the title table: A then selects compilations
    // by the artists of their titles (one row per matching title artist).
    const TBoundSql sql = QStringLiteral(" select a.albumname, a.albumid, a.artistid, a.trackcount, b.artistname "
                                         "  from album a, artist b   where b.artistid = a.artistid "
                                         "  and a.main=1 and b.main=1   and a.deleted = 0 and b.deleted = 0   ")
        + B + gap + A + gap + D + gap
        + QStringLiteral(" UNION  select a.albumname, a.albumid, c.artistid, a.trackcount, c.artistname "
                         "  from album a, title b, artist c   where a.sampler=1   and b.albumid = a.albumid "
                         "  and a.main=1 and b.main=1 and c.main=1  and a.deleted = 0  and b.deleted = 0 and c.deleted = 0"
                         "  and c.artistid = b.artistid ")
        + B + gap + A + gap + D + gap + QStringLiteral("  order by 1 ");
    LastQuery = sql;
    auto q = Open(sql);
    for (; !q->Eof(); q->Next()) {
        // Fields are read by position, which must follow the select lists: 0 album name, 1 album
        // id, 2 artist id, 3 track count, 4 artist name. In a row of the second part, 2 and 4
        // belong to the artist of a title, not to that of the album.
        auto* item = new TAlbumItem(q->Fields(1)->AsString());
        item->Title = q->Fields(0)->AsString();
        item->LibraryAlbumID = q->Fields(1)->AsInteger();
        item->TrackCount = q->Fields(3)->AsInteger();
        item->ArtistName = q->Fields(4)->AsString();
        item->LibraryArtistID = q->Fields(2)->AsInteger();
        item->ArtistID = q->Fields(2)->AsString();
        item->Score = GetNameSimilarity(item->Title, b);
        list.Add(item);
    }
}

void TResearchSession::QueryTitles(const QString& a, const QString& b, const QString& t, TTrackList& list, int artistId)
{
    TBoundSql A, B, W;
    // A given artistId takes the place of the name in a. The conditions go into the statement with
    // their leading "and" and, through addSearchCondition, into the remembered set without it.
    if (artistId != -1) {
        A = TBoundSql(QStringLiteral(" and a.artistid = ? "), {artistId});
    } else if (!a.isEmpty()) {
        A = QStringLiteral("and a.artistid in (select artistid from artist where ")
            + (m_phonetic ? KeyLike(QStringLiteral("artistnamekeyex"), a, NameKeyMode) : NameLike(QStringLiteral("ArtistNameCI"), a))
            + QStringLiteral(") ");
    }
    addSearchCondition(A);
    if (!b.isEmpty()) {
        B = QStringLiteral("and b.albumid in (select albumid from album where ")
            + (m_phonetic ? KeyLike(QStringLiteral("albumnamekeyex"), b, NameKeyMode) : NameLike(QStringLiteral("AlbumNameCI"), b))
            + QStringLiteral(") ");
    }
    addSearchCondition(B);
    // One enclosing pair of "%" is cut off before the split: "%love me%" becomes "love me".
    // Otherwise "%love" would count as a pattern of its own below and match at the end of a name
    // alone. The size test leaves a lone "%" as it is.
    QString words = t;
    if (words.size() >= 2 && words.startsWith(QLatin1Char('%')) && words.endsWith(QLatin1Char('%')))
        words = words.mid(1, words.size() - 2);
    // One condition per word, joined with "and", so the words may stand in any order in the name.
    // A word without "%" or "_" is framed and found anywhere; one with them is used as its own
    // pattern.
    QList<TBoundSql> wordConditions;
    for (const QString& w : SplitSearchValues(words)) {
        if (w.isEmpty())
            continue;
        // The commas around the key make it match as a whole: a key AB gives "%,AB,%", which does
        // not find ",ABC,".
        if (m_phonetic)
            wordConditions << TBoundSql(QStringLiteral(" (tracknamekeyex like ?) "),
                                        {QStringLiteral("%,") + GetNameKey(w, NameKeyMode) + QStringLiteral(",%")});
        else if (!w.contains(QLatin1Char('%')) && !w.contains(QLatin1Char('_')))
            wordConditions << QStringLiteral(" (") + NameLike(QStringLiteral("TrackNameCI"), w, true) + QStringLiteral(") ");
        else
            wordConditions << QStringLiteral(" (") + NameLike(QStringLiteral("TrackNameCI"), w) + QStringLiteral(") ");
    }
    if (!wordConditions.isEmpty())
        W = QStringLiteral("and c.trackid in (select trackid from title where (") + JoinBound(wordConditions, QStringLiteral(" and "))
            + QStringLiteral("))");
    addSearchCondition(W);
    // The detail conditions are remembered on the alias the later loads use
    // (the tag filter they add themselves).
    addSearchCondition(detailConditions(QStringLiteral("c"), false));
    // Unlike the remembered set this one includes the tags. It has no leading "and", so that is
    // added below when there is something to add.
    const TBoundSql details = BuildDetailConditions(QStringLiteral("c"));
    const QString gap = QStringLiteral("  ");
    TBoundSql sql = QStringLiteral(" select c.trackid, c.trackname, c.tracknumber, c.duration, c.genre, c.rating, c.filename, "
                                   "c.sourcefilename,  b.albumname, c.albumid, c.artistid, b.trackcount, a.artistname "
                                   "  from album b, artist a, title c   where a.artistid = c.artistid   and b.albumid = c.albumid "
                                   "  and a.main=1 and b.main=1 and c.main=1   and a.deleted = 0 and b.deleted = 0 and c.deleted = 0  ")
        + W + gap + B + gap + A + gap;
    if (!details.IsEmpty())
        sql += QStringLiteral("and ") + details;
    sql += QStringLiteral("  order by TrackNameCI collate unicode_ci");
    LastQuery = sql;
    auto q = Open(sql);
    for (; !q->Eof(); q->Next()) {
        TTrackItem* item = TitleFromRow(*q, 0);
        // Replaces the 0 passed to TitleFromRow by the similarity to the searched title.
        item->Score = GetNameSimilarity(item->Title, t);
        list.Add(item);
    }
}

void TResearchSession::QueryTitlesOfSelection(int albumId, TTrackList& list)
{
    // The joins follow s in the statement, so each form of s ends in "and", while d comes last and
    // needs its "and" in front.
    TBoundSql d = BuildDetailConditions(QStringLiteral("c"));
    if (!d.IsEmpty())
        d = QStringLiteral("and ") + d;
    TBoundSql s;
    // For -1 the first of these that exists decides: the focused artist, the remembered search
    // conditions, the ids of the found artists. With none of them no statement runs and the list
    // stays as it was.
    if (albumId == -1) {
        const TArtistItem* artist = FocusedArtist();
        if (artist) {
            s = TBoundSql(QStringLiteral(" c.artistid=? and  "), {artist->RefID});
        } else if (!m_searchCondition.IsEmpty()) {
            // The remembered text names the aliases a, b and c, which the statement below gives to
            // the same three tables.
            s = m_searchCondition + QStringLiteral(" and ");
        } else if (!Artists.IsEmpty()) {
            QList<int> ids;
            for (const TArtistItem* a : Artists)
                ids << a->RefID;
            s = QStringLiteral(" c.artistid in (") + IdList(ids) + QStringLiteral(") and ");
        } else {
            return;
        }
        // Found albums narrow all three cases further, so titles on other albums stay out.
        if (!Albums.IsEmpty()) {
            QList<int> ids;
            for (const TAlbumItem* a : Albums)
                ids << a->LibraryAlbumID;
            s += QStringLiteral(" c.albumid in (") + IdList(ids) + QStringLiteral(") and ");
        }
    } else {
        s = TBoundSql(QStringLiteral(" c.albumid=? and "), {albumId});
    }
    const TBoundSql sql = QStringLiteral(" select a.artistname, b.trackcount, b.albumname,  c.trackname, c.artistid, c.albumid, "
                                         "c.trackid, c.duration, c.tracknumber, c.genre, c.rating,  c.filename, c.sourcefilename "
                                         " from artist a, album b, title c where ")
        + s
        + QStringLiteral("  b.albumid = c.albumid  and a.artistid = c.artistid  and a.deleted = 0 and b.deleted = 0 and c.deleted = 0"
                         " and a.main=1 and b.main=1 and c.main=1 ")
        + d + QStringLiteral(" order by c.tracknumber");
    LastQuery = sql;
    auto q = Open(sql);
    // These titles were selected rather than matched by name, hence the full score.
    for (; !q->Eof(); q->Next())
        list.Add(TitleFromRow(*q, 100));
}

void TResearchSession::QueryAlbumsOfArtist(int artistId, TAlbumList& list)
{
    // Albums are found through the artist of their titles, so a compilation with a single title by
    // the artist is listed too. -1 stands for all artists in Artists.
    TBoundSql s;
    QString artistName;
    if (artistId == -1) {
        QList<int> ids;
        for (const TArtistItem* a : Artists)
            ids << a->RefID;
        s = QStringLiteral(" y.artistid in (") + IdList(ids) + QStringLiteral(") ");
    } else {
        s = TBoundSql(QStringLiteral(" y.artistid=? "), {artistId});
        // Looked up once for all items below: they show the artist that was asked for, not the
        // album's own. For -1 the name stays empty.
        GetArtistName(artistId, artistName);
    }
    TBoundSql d = BuildDetailConditions(QStringLiteral("y"));
    if (!d.IsEmpty())
        d = QStringLiteral("and ") + d;
    const TBoundSql sql = QStringLiteral(" select *  from album  where album.albumid in     (select y.albumid      from title y       where ")
        + s + QStringLiteral("        and y.main=1 and y.deleted = 0  ") + d
        + QStringLiteral("    )  and album.main=1 and album.deleted = 0  order by album.AlbumNameCI collate unicode_ciAlb");
    LastQuery = sql;
    auto q = Open(sql);
    for (; !q->Eof(); q->Next()) {
        auto* item = new TAlbumItem(q->FieldByName(QStringLiteral("albumid"))->AsString());
        item->Title = q->FieldByName(QStringLiteral("albumname"))->AsString();
        item->LibraryAlbumID = q->FieldByName(QStringLiteral("albumid"))->AsInteger();
        item->TrackCount = q->FieldByName(QStringLiteral("trackcount"))->AsInteger();
        item->ArtistName = artistName;
        // For -1 this stays -1, which LibraryIds skips, so RefreshLibraryValues asks for no such
        // artist.
        item->LibraryArtistID = artistId;
        item->ArtistID = QString::number(artistId);
        item->Score = 100;
        list.Add(item);
    }
}

namespace {

// Assigns when different; answers whether it did.
template <class T>
bool Take(T& field, const T& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

// The ids of the items with an id in the library, for "in (…)".
template <class List, class Id>
QList<int> LibraryIds(std::initializer_list<const List*> lists, Id id)
{
    // A negative id means there is no library row for it. An id met twice, such as a title in both
    // lists, is taken once: 5, -1, 5, 8 give 5, 8.
    QList<int> ids;
    for (const List* list : lists)
        for (const auto* item : *list)
            if (id(*item) >= 0 && !ids.contains(id(*item)))
                ids << id(*item);
    return ids;
}

} // namespace

// Answers whether a value changed. The items are altered in place, so rows that point to them stay
// valid; row order, focus and scores are left alone.
bool TResearchSession::RefreshLibraryValues()
{
    // While the session is busy the lists may be half exchanged, so nothing is read then.
    if (!HasLibraryResults() || m_busy)
        return false;
    bool changed = false;
    const QList<int> titleIds = LibraryIds<TTrackList>({&Titles, &LoadedTracks}, [](const TTrackItem& t) { return t.LibraryTrackID; });
    if (!titleIds.isEmpty()) {
        auto q = Open(QStringLiteral(" select c.trackid, c.trackname, c.tracknumber, c.duration, c.genre, c.rating, c.filename, "
                                     "c.sourcefilename, b.albumname, c.albumid, c.artistid, b.trackcount, a.artistname "
                                     " from album b, artist a, title c where c.trackid in (")
                      + IdList(titleIds)
                      + QStringLiteral(") and a.artistid = c.artistid and b.albumid = c.albumid and a.main=1 and b.main=1 and c.main=1 "
                                       " and a.deleted = 0 and b.deleted = 0 and c.deleted = 0 "));
        // Holds the freshly read items by track id. They serve for the comparison alone and belong
        // to this block, which deletes them at its end.
        QHash<int, TTrackItem*> now;
        for (; !q->Eof(); q->Next()) {
            TTrackItem* t = TitleFromRow(*q, 0);
            now.insert(t->LibraryTrackID, t);
        }
        for (const TTrackList* list : {&Titles, &LoadedTracks})
            for (TTrackItem* t : *list) {
                const TTrackItem* n = now.value(t->LibraryTrackID);
                // A title the query no longer gives, for instance because it was deleted, keeps
                // its old values and its row.
                if (!n)
                    continue;
                // "|=" evaluates its right side even when changed is already true; with "||" the
                // fields after the first difference would not be updated.
                changed |= Take(t->Title, n->Title);
                changed |= Take(t->TrackNumber, n->TrackNumber);
                changed |= Take(t->Duration, n->Duration);
                changed |= Take(t->Genre, n->Genre);
                changed |= Take(t->Data, n->Data);
                changed |= Take(t->Note, n->Note);
                changed |= Take(t->ArtistName, n->ArtistName);
                // Titles of an album focused show the album's own caption.
                if (t->ReleaseID == n->ReleaseID)
                    changed |= Take(t->AlbumTitle, n->AlbumTitle);
                changed |= Take(t->TrackCount, n->TrackCount);
            }
        qDeleteAll(now);
    }
    const QList<int> albumIds = LibraryIds<TAlbumList>({&Albums, &LoadedAlbums}, [](const TAlbumItem& a) { return a.LibraryAlbumID; });
    if (!albumIds.isEmpty()) {
        auto q = Open(QStringLiteral(" select albumid, albumname, trackcount from album where main=1 and deleted = 0 and albumid in (")
                      + IdList(albumIds) + QStringLiteral(") "));
        QHash<int, QPair<QString, int>> now;
        for (; !q->Eof(); q->Next())
            now.insert(q->Fields(0)->AsInteger(), {q->Fields(1)->AsString(), q->Fields(2)->AsInteger()});
        for (const TAlbumList* list : {&Albums, &LoadedAlbums})
            for (TAlbumItem* a : *list) {
                const auto it = now.constFind(a->LibraryAlbumID);
                if (it == now.constEnd())
                    continue;
                changed |= Take(a->Title, it->first);
                changed |= Take(a->TrackCount, it->second);
            }
    }
    // One query serves both lists: the ids of the found artists come first, then those of the
    // albums' artists not yet among them.
    QList<int> artistIds = LibraryIds<TArtistList>({&Artists}, [](const TArtistItem& a) { return a.RefID; });
    for (int id : LibraryIds<TAlbumList>({&Albums, &LoadedAlbums}, [](const TAlbumItem& a) { return a.LibraryArtistID; }))
        if (!artistIds.contains(id))
            artistIds << id;
    if (!artistIds.isEmpty()) {
        auto q = Open(QStringLiteral(" select artistid, artistname from artist where main=1 and deleted = 0 and artistid in (")
                      + IdList(artistIds) + QStringLiteral(") "));
        QHash<int, QString> now;
        for (; !q->Eof(); q->Next())
            now.insert(q->Fields(0)->AsInteger(), q->Fields(1)->AsString());
        for (TArtistItem* a : Artists)
            if (const auto it = now.constFind(a->RefID); it != now.constEnd())
                changed |= Take(a->Name, *it);
        // An album takes the name of the artist it is listed under, which for a compilation can be
        // the artist of one of its titles.
        for (const TAlbumList* list : {&Albums, &LoadedAlbums})
            for (TAlbumItem* a : *list)
                if (const auto it = now.constFind(a->LibraryArtistID); it != now.constEnd())
                    changed |= Take(a->ArtistName, *it);
    }
    return changed;
}
