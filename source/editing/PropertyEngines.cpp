/*
 * Loads an album, artist or folder row into plain members, builds the SQL text for names and sums,
 * and writes the edited members back through TMerge and editable queries. Load comes first: it
 * stores the ids that the SQL builders and Apply work with. Apply may end on another id, because a
 * rename can hand back a different album, artist or folder, so code that runs afterwards must read
 * the id member and not the id once passed to Load. RefreshNeeded is cleared by a completed Load
 * and set when Apply has run to its end.
 */
#include "editing/PropertyEngines.h"

#include "core/Logging.h"
#include "core/ProgramState.h"
#include "core/SystemUtils.h"
#include "database/Connection.h"
#include "database/LibraryLists.h"
#include "database/Query.h"
#include "database/TagSupport.h"
#include "import/Merge.h"

#include <QCoreApplication>
#include <QLocale>

namespace {


QString Str(TDebugAdoQuery& q, const char* column) { return q.FieldByName(QLatin1String(column))->AsString(); }
int Int(TDebugAdoQuery& q, const char* column) { return q.FieldByName(QLatin1String(column))->AsInteger(); }
bool Bool(TDebugAdoQuery& q, const char* column) { return q.FieldByName(QLatin1String(column))->AsBoolean(); }

// The shown value of a range: the minimum unless it is empty (or "0" for
// years), then the maximum; red when they differ.
TPropertyField Range(const QString& min, const QString& max, bool zeroIsEmpty)
{
    TPropertyField f;
    f.Min = min;
    f.Max = max;
    // Years "0" and "1999" give the text "1999" and red, since the two ends differ. Genres pass
    // zeroIsEmpty as false, so a genre named "0" would still be shown.
    f.Text = (min.isEmpty() || (zeroIsEmpty && min == QLatin1String("0"))) ? max : min;
    f.Red = min != max;
    return f;
}

// The number in a year field as decimal text; empty for none or 0.
QString YearValue(const QString& text)
{
    // The whole text must be a number: " 07 " gives "7", while "19x9", "-1" and "0" give the empty
    // string. Apply passes both the field and the stored column through here, so different
    // spellings of the same year compare equal.
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok && n > 0 ? QString::number(n) : QString();
}

// Goes together with LibraryCondition: the extra table without its join condition would pair every
// title with every tagrel row and inflate the sums.
QString LibraryTables(int libraryId) { return HasLibraryFilter(libraryId) ? QStringLiteral(", tagrel") : QString(); }

// Starts with " and" and refers to title, so it can only follow an existing where clause of a
// statement that already selects from title.
QString LibraryCondition(int libraryId)
{
    return HasLibraryFilter(libraryId)
        ? QStringLiteral(" and title.trackid = tagrel.trackid and tagrel.deleted = 0 and tagrel.tagid = %1").arg(libraryId)
        : QString();
}

} // namespace

// ---- album ---------------------------------------------------------------------

void TAlbumProperties::Load(int albumId, int libraryId)
{
    AlbumID = albumId;
    LibraryID = libraryId;
    auto q = OpenQuery(TQueryMode::ReadOnly, QStringLiteral("select albumname, albumartist, discnumber, disccount,folderid, mbid, dgid, artistid, "
                                         "albumcomment, reviewed, complete,ambiguous  from album  where    albumid = %1"
                                         "   and main=1    and deleted = 0")
                              .arg(albumId));
    if (q->RecordCount() != 1)
        throw EMelomark(QStringLiteral("invalid albumid, cnt=%1").arg(q->RecordCount()));
    Comment = Str(*q, "albumcomment");
    // Values below 1 are raised to 1, so a row without usable disc data counts as disc 1 of 1 and
    // ends up with DiscEntry 0.
    const int discNumber = std::max(1, Int(*q, "discnumber"));
    int discCount = std::max(1, Int(*q, "disccount"));
    FolderID = Int(*q, "folderid");
    MBID = Str(*q, "mbid");
    DGID = Str(*q, "dgid");
    Reviewed = Bool(*q, "reviewed");
    Complete = Bool(*q, "complete");
    Ambiguous = Bool(*q, "ambiguous");
    ArtistID = q->FieldByName(QStringLiteral("artistid"))->IsNull() ? -1 : Int(*q, "artistid");
    AlbumArtist = Str(*q, "albumartist");
    // The name comes from the row itself: a library filter that leaves the
    // sums without a row must not rename the album.
    Name = LoadedName = Str(*q, "albumname");
    // A disc suffix in the name wins over the disc columns. Setting the count to 2 makes even disc
    // 1 show as an entry: a suffix that yields 1 gives DiscEntry 1, while no suffix with disc 1 of
    // 1 gives 0. Numbers from 100 up also give 0.
    int number = discNumber;
    const QString disc = TMerge::GetDiscSuffix(Name, true);
    if (!disc.isEmpty() && TMerge::IsDiscToken(disc)) {
        number = TMerge::GetDiscNumberFromText(disc);
        discCount = 2;
    }
    DiscEntry = (number > 1 || discCount > 1) && number < 100 ? number : 0;

    // Because of the group by, an album without titles yields no row at all instead of one row of
    // NULLs. The six texts then stay empty and the three fields come out empty and not red.
    auto r = OpenQuery(TQueryMode::ReadOnly, QStringLiteral("select min(ID3Year) as y, max(ID3Year) as y2,   min(genre) as genre, max(genre) as genre2,"
                                         "   min(ID3OrigYear) as yy, max(ID3OrigYear) as yy2   from title   where albumid = %1"
                                         "    and main=1 and deleted = 0  group by albumid")
                              .arg(albumId));
    QString y, y2, yy, yy2, g, g2;
    if (!r->IsEmpty()) {
        y = Str(*r, "y");
        y2 = Str(*r, "y2");
        g = Str(*r, "genre");
        g2 = Str(*r, "genre2");
        // Negative values stand for no original year and become empty. Titles with -1 and 1975
        // therefore give "" and "1975", which Range turns into the text "1975" marked red.
        auto orig = [](const QString& t) {
            bool ok = false;
            const int n = t.toInt(&ok);
            return ok && n >= 0 ? t : QString();
        };
        yy = orig(Str(*r, "yy"));
        yy2 = orig(Str(*r, "yy2"));
    }
    Year = Range(y, y2, true);
    OrgYear = Range(yy, yy2, true);
    Genre = Range(g, g2, false);
    RefreshNeeded = false;
}

// The three-argument arg fills all markers in one pass, so inserted text is not scanned for
// markers again; %2 takes the album id in both places. Sizes are divided by 1024 before summing,
// and ReadSums multiplies the sum by 1024 again. Both sides have to change together.
QString TAlbumProperties::SumsSQL() const
{
    return QStringLiteral("select album.AlbumName as itemname, count(albumname) as SumTrackCount, sum(title.duration) as SumDuration, "
                          "sum(title.filesize/1024) as SumSize from album, title%1 where album.main=1 and album.deleted = 0 "
                          "and title.main=1 and title.deleted = 0 and album.albumid = %2 and title.albumid = %2 "
                          "and album.albumid = title.albumid%3 group by albumname")
        .arg(LibraryTables(LibraryID), QString::number(AlbumID), LibraryCondition(LibraryID));
}

// Reads just the first row, which is enough because the statement groups a single album by its
// name. An empty result, for example when the library filter excludes all titles, gives zero sums
// and no ItemName, which is why Load takes the name from the album row.
TPropertySums TAlbumProperties::ReadSums(TDebugAdoQuery& q)
{
    TPropertySums s;
    if (q.IsEmpty())
        return s;
    q.First();
    s.TrackCount = Int(q, "SumTrackCount");
    s.Duration = q.FieldByName(QStringLiteral("SumDuration"))->AsFloat();
    s.Size = qint64(std::llround(q.FieldByName(QStringLiteral("SumSize"))->AsFloat() * 1024.0));
    s.ItemName = Str(q, "itemname");
    return s;
}

// The old suffix is read from the full name before it is cut off, because its subtitle is carried
// over into the new one. Entry 2 gives the base name, then the disc token, "2" and the old
// subtitle in one pair of brackets. An entry below 1 returns the bare base name, so the subtitle
// goes as well.
QString TAlbumProperties::NameWithDisc(const QString& name, int entry)
{
    const QString oldDisc = TMerge::GetDiscSuffix(name, true);
    QString base = TMerge::GetAlbumNameWithoutDisc(name);
    if (entry < 1)
        return base;
    return base + QStringLiteral(" (") + DiscIDToken() + QLatin1Char(' ') + QString::number(entry)
        + TMerge::GetDiscSubtitle(oldDisc) + QLatin1Char(')');
}

bool TAlbumProperties::CheckName()
{
    if (!Name.trimmed().isEmpty())
        return false;
    Name = QCoreApplication::translate("TAlbumPropertiesForm", "Unbekanntes Album");
    return true;
}

// Works in a fixed order: titles under the current AlbumID, then the rename, which may replace
// AlbumID, then the comment, marks and album artist on the row of the resulting id. This version
// returns true whenever it finishes; a missing album row surfaces as an exception from readRow.
bool TAlbumProperties::Apply()
{
    TitlesChanged = 0;
    // Decides whether the titles need a pass at all. A mixed field whose red mark was removed
    // counts even if its text is unchanged: with years 1990 to 1995 the field shows "1990", equal
    // to Min, yet accepting it must set the 1995 titles to 1990. The pass may also start for a
    // field that is still red; the lambdas below then skip that field.
    const bool titles = Year.Text != Year.Min || Genre.Text != Genre.Min || OrgYear.Text != OrgYear.Min
        || (Year.Min != Year.Max && !Year.Red) || (OrgYear.Min != OrgYear.Max && !OrgYear.Red)
        || (Genre.Min != Genre.Max && !Genre.Red);
    if (titles) {
        const QString genre = Genre.Text.trimmed(), year = YearValue(Year.Text), orgYear = YearValue(OrgYear.Text);
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral("select * from title where main=1 and deleted = 0 and albumid = ?");
        q->Params = {AlbumID};
        q->Open();
        const int n = q->RecordCount();
        int i = 0;
        for (q->First(); !q->Eof(); q->Next()) {
            if (OnProgress)
                OnProgress(++i, n);
            QStringList names, values;
            // Compares with the stored text exactly, so only titles that really differ are
            // collected. The new genre is trimmed beforehand but the stored one is not, so a
            // stored genre with a leading blank is rewritten.
            auto take = [&](const TPropertyField& f, const char* column, const QString& value) {
                if (!f.Red && Str(*q, column) != value) {
                    names << QLatin1String(column);
                    values << value;
                }
            };
            // Years compare as numbers: 0, negative and empty all mean none,
            // which is stored as 0 (year) and -1 (original year), never as ''.
            auto takeYear = [&](const TPropertyField& f, const char* column, const QString& value, const char* none) {
                if (!f.Red && YearValue(Str(*q, column)) != value) {
                    names << QLatin1String(column);
                    values << (value.isEmpty() ? QLatin1String(none) : value);
                }
            };
            take(Genre, "genre", genre);
            // A stored 0 with an empty field is left alone, since both sides reduce to the empty
            // string. A stored 1987 with an empty field is written as "0", and for the original
            // year as "-1".
            takeYear(Year, "ID3Year", year, "0");
            takeYear(OrgYear, "ID3OrigYear", orgYear, "-1");
            if (!names.isEmpty()) {
                // The two lists run in parallel, one value for each column name, so a title gets a
                // single call however many of its fields changed.
                m_merge.SetTitleProperties(Int(*q, "trackid"), names, values, -1, false);
                ++TitlesChanged;
            }
        }
        // The pair -1, -1 tells the progress receiver that the title pass is over. It is not sent
        // when an exception ends the loop early.
        if (OnProgress)
            OnProgress(-1, -1);
    }
    // Reads AlbumID at the time of the call, not when the lambda is created. The second call below
    // therefore opens the row that the rename has produced. Anything but exactly one row is an
    // error.
    auto readRow = [this] {
        auto a = CreateQuery(TQueryMode::Editable);
        a->SQL = QStringLiteral("select * from album where main=1 and deleted = 0 and albumid = ?");
        a->Params = {AlbumID};
        a->Open();
        if (a->RecordCount() != 1)
            throw EMelomark(QStringLiteral("Album (id=%1) not found: %2").arg(AlbumID).arg(a->RecordCount()));
        return a;
    };
    // The rename comes first: it makes the album's preview row, which then
    // takes the comment and the marks.
    {
        auto a = readRow();
        if (Str(*a, "albumname") != Name) {
            // The values the rename needs are copied out before Close, because the fields belong
            // to the open query. Closing first also keeps this editable query from staying open on
            // the album while RenameAlbum works on it.
            const QVariant rowArtistId = a->FieldByName(QStringLiteral("artistid"))->Value();
            const bool rowSampler = Bool(*a, "sampler");
            const int rowFolder = Int(*a, "folderid");
            a->Close();
            m_merge.RenameAlbum(rowArtistId, AlbumID, rowFolder, Name, rowSampler, true, false, false);
            // A result id of 0 or below means there is no other album to continue with, and
            // AlbumID stays as it is.
            if (m_merge.ResultAlbumID > 0)
                AlbumID = m_merge.ResultAlbumID;
            LoadedName = Name;
        }
    }
    auto a = readRow();
    a->Edit();
    if (Str(*a, "albumcomment") != Comment)
        a->FieldByName(QStringLiteral("albumcomment"))->SetAsString(Comment);
    a->FieldByName(QStringLiteral("reviewed"))->SetAsBoolean(Reviewed);
    a->FieldByName(QStringLiteral("complete"))->SetAsBoolean(Complete);
    a->Post();
    // Checked after the Post, so the row edit is finished before UpdateAlbumArtist is called for
    // the same album, and called only if the artist text differs.
    const QString rowArtist = Str(*a, "albumartist");
    if (AlbumArtist != rowArtist)
        TMerge::UpdateAlbumArtist(AlbumID, AlbumArtist);
    RefreshNeeded = true;
    return true;
}

// Counts changes between neighbouring names, so the list must be sorted, as AlbumCountSQL delivers
// it. Names that reduce to a, a, b give 2 albums on 3 discs; the order a, b, a would count 3
// albums.
QString AlbumCountText(const QStringList& albumNames)
{
    int n = 0;
    QByteArray last;
    for (const QString& name : albumNames) {
        const QByteArray key = TMerge::GetAlbumNameWithoutDisc(name).toLocal8Bit().toLower();
        if (key != last || n == 0) {
            if (key != last)
                ++n;
            last = key;
        }
    }
    return AlbumCountText(n, int(albumNames.size()));
}

// The singular has its own text because the translated patterns do not inflect. Numbers are
// formatted by the default locale, so larger counts can carry group separators. With 2 albums on 3
// discs both parts appear; with 3 on 3 just the number.
QString AlbumCountText(int n, int m)
{
    const QLocale l;
    if (n == m)
        return l.toString(n);
    const QString albums = n == 1 ? QCoreApplication::translate("TArtistPropertiesForm", "1 Album") : QCoreApplication::translate("TArtistPropertiesForm", "%1 Alben").arg(l.toString(n));
    const QString cds = m == 1 ? QCoreApplication::translate("TArtistPropertiesForm", "1 CD") : QCoreApplication::translate("TArtistPropertiesForm", "%1 CDs").arg(l.toString(m));
    return albums + QStringLiteral(", ") + cds;
}

// ---- artist --------------------------------------------------------------------

void TArtistProperties::Load(int artistId, int folderId, int libraryId)
{
    ArtistID = artistId;
    FolderID = folderId;
    LibraryID = libraryId;
    auto q = OpenQuery(TQueryMode::ReadOnly, QStringLiteral(" select artistname, defaultgenre, forcedefaultgenre, ForceDefaultGenreSampler, mbid, dgid, "
                                         "Artistcomment,libid, reviewed, ambiguous   from artist  where artistid = %1   and main=1 "
                                         "   and deleted = 0")
                              .arg(artistId));
    // Unlike an album or folder, an artist without a row is no error: the fields fall back to
    // empty values, and Apply later skips the row update if there is still none.
    if (q->IsEmpty()) {
        Name.clear();
        Genre.clear();
        MBID.clear();
        DGID.clear();
        Comment.clear();
        LibID = -1;
        ForceGenre = ForceSampler = Reviewed = Ambiguous = false;
    } else {
        Comment = Str(*q, "Artistcomment");
        MBID = Str(*q, "mbid");
        DGID = Str(*q, "dgid");
        Name = Str(*q, "artistname");
        Genre = Str(*q, "defaultgenre");
        ForceGenre = Bool(*q, "forcedefaultgenre");
        ForceSampler = Bool(*q, "ForceDefaultGenreSampler");
        Reviewed = Bool(*q, "reviewed");
        Ambiguous = Bool(*q, "ambiguous");
        LibID = q->FieldByName(QStringLiteral("libid"))->IsNull() ? -1 : Int(*q, "libid");
    }
    // Taken after both branches, so the snapshot matches the members for a missing artist too.
    // Apply decides what to write by comparing with these copies, so a new editable member needs
    // its own copy here and in Apply.
    LoadedName = Name;
    LoadedGenre = Genre;
    LoadedComment = Comment;
    LoadedForceGenre = ForceGenre;
    LoadedForceSampler = ForceSampler;
    LoadedReviewed = Reviewed;
    LoadedLibID = LibID;
    RefreshNeeded = false;
}

// Returns one row for each distinct album name of the artist in this folder. The order by matters
// to AlbumCountText, which recognises the discs of an album only when they are neighbours.
QString TArtistProperties::AlbumCountSQL() const
{
    return QStringLiteral("select album.Albumname from album, title%1 where album.main=1 and album.deleted = 0 and title.main=1 "
                          "and title.deleted = 0 and title.albumid = album.albumid and album.folderid = %2 and title.artistid = %3%4 "
                          "group by albumname order by albumname")
        .arg(LibraryTables(LibraryID), QString::number(FolderID), QString::number(ArtistID), LibraryCondition(LibraryID));
}

// Delivers the same column names as the album sums, so TAlbumProperties::ReadSums can read the
// result. Albums in child folders are not included.
QString TArtistProperties::SumsSQL() const
{
    return QStringLiteral("select artist.ArtistName as itemname, count(Artistname) as SumTrackCount, sum(title.duration) as SumDuration, "
                          "sum(title.filesize/1024) as SumSize from artist, album, title where artist.main=1 and artist.deleted = 0 "
                          "and album.main=1 and album.deleted = 0 and title.main=1 and title.deleted = 0 and title.artistid = %1 "
                          "and artist.artistid = %1 and album.folderid = %2 and album.albumid = title.albumid group by ArtistName")
        .arg(QString::number(ArtistID), QString::number(FolderID));
}

// The checks run before the first write, so a refusal text means that nothing was stored.
// ForceGenre may already have been switched on in the object by then.
QString TArtistProperties::Apply()
{
    // Forcing the genre for compilations implies forcing it in general. Setting this before the
    // next check makes an empty genre invalid for either switch.
    if (ForceSampler)
        ForceGenre = true;
    if (ForceGenre && Genre.trimmed().isEmpty())
        return QCoreApplication::translate("TArtistPropertiesForm", "Das Genre darf bei diesen Einstellungen nicht leer sein.");
    QString name = Name.trimmed();
    if (name.isEmpty())
        name = QCoreApplication::translate("TArtistPropertiesForm", "Unbekannter Interpret");
    // Renamed only when the name changed: the rename re-applies the
    // auto-correct rules and would otherwise touch an untouched artist.
    if (name != LoadedName) {
        m_merge.RenameArtist(ArtistID, FolderID, name, true);
        // The rename can end on another artist. The id has to be taken over before the update
        // below, which would otherwise address the artist that was renamed away.
        if (m_merge.ResultArtistID > 0)
            ArtistID = m_merge.ResultArtistID;
        LoadedName = Name = name;
    }
    const bool same = Genre == LoadedGenre && Comment == LoadedComment && ForceGenre == LoadedForceGenre && LibID == LoadedLibID
        && ForceSampler == LoadedForceSampler && Reviewed == LoadedReviewed;
    if (!same) {
        auto q = CreateQuery(TQueryMode::Editable);
        q->SQL = QStringLiteral(" select *  from artist  where artistid =  ?   and main=1    and deleted = 0");
        q->Params = {ArtistID};
        q->Open();
        if (!q->IsEmpty()) {
            q->Edit();
            q->FieldByName(QStringLiteral("defaultgenre"))->SetAsString(Genre);
            q->FieldByName(QStringLiteral("forcedefaultgenre"))->SetAsBoolean(ForceGenre);
            q->FieldByName(QStringLiteral("ForceDefaultGenreSampler"))->SetAsBoolean(ForceSampler);
            q->FieldByName(QStringLiteral("ArtistComment"))->SetAsString(Comment);
            // Stores "no library" as NULL, which Load turns back into -1. Writing -1 itself would
            // put a library id into the column.
            if (LibID == -1)
                q->FieldByName(QStringLiteral("libid"))->Clear();
            else
                q->FieldByName(QStringLiteral("libid"))->SetAsInteger(LibID);
            q->FieldByName(QStringLiteral("reviewed"))->SetAsBoolean(Reviewed);
            q->Post();
        }
        // Titles get the default genre only when it changed (or its rules did).
        if (Genre != LoadedGenre || ForceGenre != LoadedForceGenre || ForceSampler != LoadedForceSampler)
            m_merge.FillMissingGenres(ArtistID, LoadedGenre, Genre, ForceGenre, ForceSampler);
    }
    // The snapshot moves on only now, because FillMissingGenres above still needs LoadedGenre as
    // the old genre. Afterwards a second Apply without further edits renames nothing and writes
    // nothing.
    LoadedGenre = Genre;
    LoadedComment = Comment;
    LoadedForceGenre = ForceGenre;
    LoadedForceSampler = ForceSampler;
    LoadedReviewed = Reviewed;
    LoadedLibID = LibID;
    RefreshNeeded = true;
    return QString();
}

// ---- folder --------------------------------------------------------------------

void DeleteFolderMetadata(TMerge& merge, int folderId)
{
    WriteLog("TMerge", LOG_INFO, QStringLiteral("Checking changed playlists..."));
    auto q = OpenQuery(TQueryMode::ReadOnly, QStringLiteral("select distinct p.DataID from PlaylistInfo p, metadata m, title t where p.deleted = 0 "
                                         "and m.dataid = p.DataID and m.preview = 0 and m.deleted = 0 and t.trackid = p.TrackID "
                                         "and t.main = 1 and t.deleted = 0 and (t.preview = 1 or t.albumid in (select albumid from album "
                                         "where folderid = %1 and main = 1 and deleted = 0))").arg(folderId));
    // The ids are collected first, so the walk over the playlists is finished before the first
    // MarkMetadataForCommit call. The select distinct keeps a playlist with several matching
    // titles from being marked more than once.
    QList<int> ids;
    for (q->First(); !q->Eof(); q->Next())
        ids << q->Fields(0)->AsInteger();
    for (int id : ids)
        merge.MarkMetadataForCommit(id, true, false, true);
}

QString AlbumIdCondition(const QList<int>& ids)
{
    // An empty list must not become an empty condition, which would select every album, nor "in
    // ()", which is not standard SQL. The comparison with -2 keeps the statement valid.
    if (ids.isEmpty())
        return QStringLiteral(" and album.albumid = -2 ");
    auto list = [&](int from, int to) {
        QStringList s;
        for (int i = from; i < to; ++i)
            s << QString::number(ids.at(i));
        return s.join(QLatin1Char(','));
    };
    const int n = int(ids.size());
    if (n <= 1000)
        return QStringLiteral(" and album.albumid in (") + list(0, n) + QStringLiteral(") ");
    QStringList chunks;
    int start = 0;
    // A remainder of fewer than 10 ids joins the chunk before it. With 1605 ids the first chunk
    // takes 800; the second would end at 1600 with 5 left, so it runs to 1605 and holds 805.
    while (start < n) {
        int end = std::min(n, start + 800);
        if (n - end < 10)
            end = n;
        chunks << QStringLiteral(" album.albumid in (") + list(start, end) + QLatin1Char(')');
        start = end;
    }
    // The outer brackets are needed because "and" binds tighter than "or": without them the later
    // chunks would escape the other conditions of the statement.
    return QStringLiteral(" and (") + chunks.join(QStringLiteral(" or ")) + QStringLiteral(" )");
}

void TFolderProperties::Load(int folderId, int libraryId, const QString& condition)
{
    FolderID = folderId;
    LibraryID = libraryId;
    Condition = condition;
    // The root has no row in folders, so its name comes from the library tag or the default text,
    // and the function returns before the lookup. It is read-only, and Apply throws for this id.
    if (folderId == -1) {
        MaskPath.clear();
        Userdefined = false;
        Name = LoadedName = HasLibraryFilter(libraryId) ? TTagSupport::GetTagName(libraryId).trimmed() : QCoreApplication::translate("TFolderPropertiesForm", "Meine Musik");
        ReadOnly = true;
        RefreshNeeded = false;
        return;
    }
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("Select * from folders where folderid = ? and deleted = 0");
    q->Params = {folderId};
    q->Open();
    if (q->RecordCount() != 1)
        throw EMelomark(QStringLiteral("folder not found or duplicate"));
    MaskPath = Str(*q, "MaskPath");
    Userdefined = Bool(*q, "userdefined");
    Name = LoadedName = Str(*q, "foldername");
    Mask = Str(*q, "OverrideMask");
    IncludeArtist = Bool(*q, "IncludeArtist");
    IncludeAlbum = Bool(*q, "IncludeAlbum");
    Subcategories = Bool(*q, "Subcategories");
    Sampler = Bool(*q, "SamplerFolder");
    // Folder 1 is locked and always loaded as no compilation folder. If its stored flag is set,
    // Apply sees a difference and clears it.
    SamplerLocked = Sampler || folderId == 1;
    if (folderId == 1)
        Sampler = false;
    // Conditions built by AlbumIdCondition contain "albumid" even for an empty list, so a group
    // node is read-only: its name and rules do not belong to one folder row.
    ReadOnly = !condition.isEmpty() && condition.contains(QLatin1String("albumid"));
    RefreshNeeded = false;
}

// Condition is appended right after the where clause, so it must be empty or begin with " and".
// With a library filter the join returns an album once for each matching title, and the group by
// reduces that to one row.
QString TFolderProperties::AlbumNamesSQL() const
{
    QString sql;
    if (!HasLibraryFilter(LibraryID))
        sql = QStringLiteral("Select album.albumid, album.albumname   from album  where         album.main=1 and album.deleted = 0 ") + Condition;
    else
        sql = QStringLiteral("Select album.albumid, album.albumname   from album, title, tagrel  where         album.main=1   and album.deleted = 0 ")
            + Condition
            + QStringLiteral("  and album.albumid = title.albumid   and title.main=1   and title.deleted = 0   and title.trackid = tagrel.trackid "
                             "  and tagrel.deleted = 0   and tagrel.tagid = %1").arg(LibraryID);
    if (FolderID != -1)
        sql += QStringLiteral("   and album.folderid = %1").arg(FolderID);
    return sql + QStringLiteral(" group by album.albumid  order by album.albumname");
}

QString TFolderProperties::SumsSQL() const
{
    QString sql = QStringLiteral("select title.artistid, count(title.trackid) as SumTrackCount, sum(title.duration) as SumDuration, "
                                 "sum(title.filesize/1024) as SumSize from album, title%1 where album.main=1 and album.deleted = 0 %2 "
                                 "and title.main=1 and title.deleted = 0%3")
                      .arg(LibraryTables(LibraryID), Condition, LibraryCondition(LibraryID));
    // Covers the folder and its direct children, not deeper levels. The arg call applies to this
    // appended piece alone, so text that came in through Condition is not touched by it.
    if (FolderID != -1)
        sql += QStringLiteral("   and (     (album.folderid = %1)     or (album.folderid in (select folderid from folders where parentfolderid = %1))     ) ")
                   .arg(FolderID);
    return sql + QStringLiteral(" and album.albumid = title.albumid group by title.artistid having count(*) > 0");
}

// Each row is one artist, so the number of rows is the artist count. Sizes are added up as double
// and rounded once at the end, so rounding errors do not pile up over many artists. ItemName stays
// empty because the statement has no such column.
TPropertySums TFolderProperties::ReadSums(TDebugAdoQuery& q)
{
    TPropertySums s;
    double size = 0;
    for (q.First(); !q.Eof(); q.Next()) {
        ++s.ArtistCount;
        s.TrackCount += Int(q, "SumTrackCount");
        s.Duration += q.FieldByName(QStringLiteral("SumDuration"))->AsFloat();
        size += q.FieldByName(QStringLiteral("SumSize"))->AsFloat() * 1024.0;
    }
    s.Size = qint64(std::llround(size));
    return s;
}

void TFolderProperties::SetUserMask(const QString& cleanedMask)
{
    for (const QString& part : QString(cleanedMask).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/')))
        if (part.trimmed() == QLatin1String("..") || part.trimmed() == QLatin1String("."))
            throw EMelomark(QCoreApplication::translate("TFolderPropertiesForm", "Die Maske darf keine Verweise auf übergeordnete Verzeichnisse (\"..\") enthalten."));
    Userdefined = true;
    MaskPath = cleanedMask + QLatin1Char('/');
}

QString TFolderProperties::Apply()
{
    if (Name.trimmed().isEmpty())
        return QCoreApplication::translate("TFolderPropertiesForm", "Name darf nicht leer sein!");
    if (FolderID == -1)
        throw EMelomark(QStringLiteral("folderid not set"));
    auto q = CreateQuery(TQueryMode::Editable);
    q->SQL = QStringLiteral("Select * from folders where folderid = ? and deleted = 0");
    q->Params = {FolderID};
    q->Open();
    if (q->RecordCount() != 1)
        throw EMelomark(QStringLiteral("folder not found"));
    auto c = OpenQuery(TQueryMode::ReadOnly, QStringLiteral("select count(title.trackid) from title, album where title.main=1 and title.deleted = 0 "
                                         "and title.preview = 0 and title.albumid = album.albumid and album.main=1 "
                                         "and album.deleted = 0 and album.folderid = %1").arg(FolderID));
    const int committed = c->IsEmpty() ? 0 : c->Fields(0)->AsInteger();
    // With 200 titles or fewer nothing is asked. From 201 on a missing callback counts as a
    // refusal, so a caller that never sets ConfirmManyTitles gets "cancelled". Nothing has been
    // written at this point.
    if (committed > 200 && (!ConfirmManyTitles || !ConfirmManyTitles(committed)))
        return QStringLiteral("cancelled");
    // Everything that depends on the stored row is worked out before the Close below. The flag is
    // needed again at the very end, when the row already holds the new value.
    const bool samplerChanged = Bool(*q, "SamplerFolder") != Sampler;
    const QString mask = Mask.trimmed();
    const bool storedArtist = Bool(*q, "IncludeArtist"), storedAlbum = Bool(*q, "IncludeAlbum");
    // A different Subcategories value counts only if the stored row includes artist or album.
    // Otherwise it is still saved below, but does not by itself send albums into preview. MaskPath
    // likewise counts only for a user-defined mask.
    const bool changed = Str(*q, "foldername") != Name || Str(*q, "OverrideMask") != mask || storedArtist != IncludeArtist
        || storedAlbum != IncludeAlbum || ((storedAlbum || storedArtist) && Bool(*q, "Subcategories") != Subcategories)
        || samplerChanged || Bool(*q, "Userdefined") != Userdefined || (Userdefined && Str(*q, "MaskPath") != MaskPath);
    q->Close();
    int target = FolderID;
    if (changed) {
        target = m_merge.RenameFolder(FolderID, Name.trimmed(), true);
        // The albums of the folder and of its direct child folders go into
        // preview, so that the commit moves their files under the new rules.
        auto albums = OpenQuery(TQueryMode::ReadOnly, QStringLiteral("select albumid from album where main = 1 and deleted = 0 and preview = 0 and (folderid = %1 "
                                                  "or folderid in (select folderid from folders where parentfolderid = %1 and deleted = 0))")
                                       .arg(target));
        QList<int> ids;
        for (albums->First(); !albums->Eof(); albums->Next())
            ids << albums->Fields(0)->AsInteger();
        for (int id : ids)
            TMerge::CopyAlbumToPreview(id);
    }
    // A merge into a sibling folder carries on with the folder that holds
    // the albums now.
    FolderID = target;
    // The row is fetched again under the resulting id. After a merge this is the sibling's row,
    // and it takes over the name and rules held in the members.
    q->SQL = QStringLiteral("Select * from folders where folderid = ? and deleted = 0");
    q->Params = {FolderID};
    q->Open();
    if (q->RecordCount() != 1)
        throw EMelomark(QStringLiteral("folder not found"));
    q->Edit();
    q->FieldByName(QStringLiteral("foldername"))->SetAsString(Name.trimmed());
    q->FieldByName(QStringLiteral("OverrideMask"))->SetAsString(mask);
    q->FieldByName(QStringLiteral("IncludeArtist"))->SetAsBoolean(IncludeArtist);
    q->FieldByName(QStringLiteral("IncludeAlbum"))->SetAsBoolean(IncludeAlbum);
    q->FieldByName(QStringLiteral("Subcategories"))->SetAsBoolean(Subcategories);
    q->FieldByName(QStringLiteral("SamplerFolder"))->SetAsBoolean(Sampler);
    q->FieldByName(QStringLiteral("Userdefined"))->SetAsBoolean(Userdefined);
    q->FieldByName(QStringLiteral("MaskPath"))->SetAsString(MaskPath);
    q->Post();
    Mask = mask;
    LoadedName = Name = Name.trimmed();
    // Must follow the CopyAlbumToPreview loop, since it touches preview rows only and would miss
    // copies made later. Committed albums keep their old flag here.
    if (samplerChanged)
        GlobalConnection->Execute(QStringLiteral("Update album set sampler = %1 where folderid = %2 and preview=1")
                                      .arg(Sampler ? 1 : 0)
                                      .arg(FolderID));
    RefreshNeeded = true;
    return QString();
}
