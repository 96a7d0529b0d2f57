/*
 * Turns rows of the folders, album, artist and title tables into lists, id strings and a file-name
 * map, and settles which artist an album belongs to. The query functions build their SQL text,
 * have Run open it read-only and walk the rows to the end; CopyFieldValues instead works on two
 * queries the caller has opened. Aliases are rows with main = 0 that share the id of the main = 1
 * row, so the filter on main decides which names come back. The only state kept here is the
 * installed chooser, which SelectAlbumArtist calls when an album has several artists.
 */
#include "database/LibraryLists.h"

#include "core/TextUtils.h"
#include "core/Logging.h"
#include "core/ProgramState.h"
#include "core/UnicodeCompare.h"
#include "core/WideStringHashMap.h"
#include "database/DatabaseFile.h"
#include "database/NameForms.h"
#include "database/Query.h"
#include "database/RowQueries.h"

#include "core/Errors.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <cmath>

namespace {

// The query comes back already open, so callers loop on Eof at once. They must hold the pointer
// while reading; a for loop keeps it in its init part, which lives until the loop ends.
std::unique_ptr<TDebugAdoQuery> Run(const QString& sql, TMP3UNIDacConnection* connection = nullptr)
{
    auto q = CreateQuery(TQueryMode::ReadOnly, connection);
    q->SQL = sql;
    q->Open();
    return q;
}

// Built on first use, so installing a chooser does not depend on the order in which globals are
// constructed. Until one is installed the std::function is empty and tests as false.
TAlbumArtistChooser& Chooser()
{
    static TAlbumArtistChooser c;
    return c;
}

// With allArtists the artistId is ignored and compilations count too; otherwise albums flagged
// sampler are left out. Folders 7 and 9 give "7,9", while records makes each folder a quoted entry
// of id, name and three flags.
QString GetFolderListOfArtist(int artistId, bool allArtists, bool records)
{
    QString sql = QStringLiteral(" select * from folders where deleted = 0 and folderid in (select folderid from album  "
                                 "where (main=1) and (deleted = 0)  ");
    if (!allArtists)
        sql += QStringLiteral(" and (artistid = %1) ").arg(artistId) + QStringLiteral(" and (sampler = 0) ");
    sql += QStringLiteral(") order by samplerFolder asc, sortorder");
    auto q = Run(sql);
    QString r;
    for (; !q->Eof(); q->Next()) {
        const QString id = q->FieldByName(QStringLiteral("folderid"))->AsString();
        if (records) {
            QString name = q->FieldByName(QStringLiteral("foldername"))->AsString();
            name.replace(QLatin1String("\""), QLatin1String("\"\""));
            auto b = [&](const char* c) {
                return BoolToText(q->FieldByName(QLatin1String(c))->AsBoolean());
            };
            // A single arg call fills all five places in one pass, so a folder name containing
            // "%3" stays as it is; chained calls would replace it.
            r += QStringLiteral("\"%1,\"\"%2\"\",%3,%4,%5\"")
                     .arg(id, name, b("IncludeArtist"), b("Subcategories"), b("SamplerFolder"));
        } else {
            r += id;
        }
        r += QLatin1Char(',');
    }
    // Each row leaves a comma behind it. Without rows nothing is cut and the result is empty.
    r.chop(r.endsWith(QLatin1Char(',')) ? 1 : 0);
    return r;
}

} // namespace

// Among equal texts the lowest index wins. Equality is what CompareTextWide says, not QString's
// ==.
int TIdStringList::IndexOf(const QString& text) const
{
    for (int i = 0; i < m_items.size(); ++i)
        if (CompareTextWide(m_items.at(i).Text, text) == 0)
            return i;
    return -1;
}

void FillFolderList(TIdStringList& list, bool includeNormal, bool includeCompilation)
{
    list.Clear();
    QString sql;
    // Equal flags set no condition on samplerfolder, so false with false lists every non-deleted
    // folder, just as true with true does.
    if (includeNormal == includeCompilation)
        sql = QStringLiteral("select * from folders where deleted = 0 order by foldername");
    else if (includeNormal)
        sql = QStringLiteral("select * from folders where deleted = 0 and samplerfolder = 0 order by foldername");
    else
        sql = QStringLiteral("select * from folders where deleted = 0  and samplerfolder=1 order by foldername");
    for (auto q = Run(sql); !q->Eof(); q->Next())
        list.Add(q->FieldByName(QStringLiteral("foldername"))->AsString(),
                 q->FieldByName(QStringLiteral("folderid"))->AsInteger());
}

void FillAlbumList(TIdStringList& list, int artistId, bool includePreview, int folderId)
{
    list.Clear();
    QString columns, cond;
    // The columns matter as much as the condition: with id and folder selected, distinct keeps two
    // albums of one name apart. For -1 only the name is selected, so they collapse into one entry.
    if (artistId == -2) {
        cond = QStringLiteral(" and (Sampler=1) ");
        columns = QStringLiteral("Albumid, folderid, ");
    } else if (artistId != -1) {
        cond = QStringLiteral(" and (artistid = %1) ").arg(artistId);
        columns = QStringLiteral("Albumid, folderid, ");
    }
    cond += includePreview ? QStringLiteral(" and deleted = 0 ") : QStringLiteral(" and deleted = 0 and preview = 0 ");
    // Folder 3 is left out only when no folder is asked for; passing 3 lists its albums.
    cond += folderId == -1 ? QStringLiteral("   and folderid <> 3") : QStringLiteral(" and folderid = %1").arg(folderId);
    const QString sql = QStringLiteral("  select     distinct ") + columns + QStringLiteral("albumname ")
        + QStringLiteral("  from ") + QStringLiteral("    album ") + QStringLiteral("  where ") + QStringLiteral("    main=1 ")
        + cond + QStringLiteral("  order by ") + QStringLiteral("AlbumNameCI collate unicode_ciAlb");
    auto q = Run(sql);
    struct Row {
        QString name;
        int id;
        int folder;
    };
    // The rows are gathered before any entry is added, because marking albums of the same name
    // needs the row after as well as the row before.
    QList<Row> rows;
    for (; !q->Eof(); q->Next())
        rows.append({q->FieldByName(QStringLiteral("albumname"))->AsString(),
                     columns.isEmpty() ? -1 : q->FieldByName(QStringLiteral("albumid"))->AsInteger(),
                     columns.isEmpty() ? -1 : q->FieldByName(QStringLiteral("folderid"))->AsInteger()});
    for (int i = 0; i < rows.size(); ++i) {
        QString text = rows[i].name;
        // Relies on the query's name order to bring equal names together. It compares the names in
        // rows, which never get a suffix, so two albums "Live" in folders Rock and Jazz both
        // change: "Live × [Rock]" and "Live × [Jazz]".
        const bool twin = (i > 0 && rows[i - 1].name == text) || (i + 1 < rows.size() && rows[i + 1].name == text);
        if (twin && rows[i].folder != -1) {
            const QString folder = GetFolderName(rows[i].folder);
            if (!folder.isEmpty())
                text += QStringLiteral(" \u00D7 [") + folder + QLatin1Char(']');
        }
        list.Add(text, rows[i].id);
    }
}

void FillSamplerAlbumList(TIdStringList& list, bool includePreview)
{
    list.Clear();
    const QString sql = QStringLiteral("  select     albumname, albumid   from     album   where     main=1     and sampler=1    ")
        + (includePreview ? QStringLiteral(" and deleted = 0 ") : QStringLiteral(" and preview = 0 "))
        + QStringLiteral("  order by ") + QStringLiteral("AlbumNameCI collate unicode_ciAlb");
    for (auto q = Run(sql); !q->Eof(); q->Next())
        list.Add(q->Fields(0)->AsString(), q->Fields(1)->AsInteger());
}

void FillArtistList(TIdStringList& list, bool upperCase, bool includePreview, const QString& typedText)
{
    list.Clear();
    // A flag of -1 is brought up to date first, since the test below acts only on 1.
    if (ManyArtistsFlag() == -1)
        UpdateManyArtistsFlag();
    QString cond = includePreview ? QStringLiteral(" and deleted = 0 ") : QStringLiteral(" and deleted = 0 and preview = 0 ");
    // Only the first typed character narrows the list: "Bea" loads the artists like 'B%'.
    if (!typedText.isEmpty() && ManyArtistsFlag() == 1) {
        // LikeEscapeClause returns what the latest EscapeSQLText call on this thread left behind,
        // so no other text may be escaped between the two. A typed "%" becomes "!%" and the clause
        // names '!' as escape, giving like '!%%'; for "B" the clause is empty.
        const QString first = EscapeSQLText(typedText.left(1), false, true);
        cond += QStringLiteral(" and ArtistName like '%1%' ").arg(first) + LikeEscapeClause();
    }
    const QString sql = QStringLiteral("  select     distinct artistname, artistid   from     artist   where     main=1    ")
        + cond + QStringLiteral("  order by Artistname");
    for (auto q = Run(sql); !q->Eof(); q->Next()) {
        const QString name = q->Fields(0)->AsString();
        list.Add(upperCase ? name.toUpper() : name, q->Fields(1)->AsInteger());
    }
}

// Every entry carries artistId itself, as aliases have no id of their own here; only the texts
// differ. An id of -1 leaves the list empty without a query.
void FillArtistAliasList(int artistId, TIdStringList& list)
{
    list.Clear();
    if (artistId == -1)
        return;
    const QString sql = QStringLiteral(" select ArtistID, ArtistName  from Artist  where main = 0 and deleted = 0 and artistid = %1")
                            .arg(artistId)
        + QStringLiteral(" order by ") + QStringLiteral("ArtistNameCI collate unicode_ci");
    for (auto q = Run(sql); !q->Eof(); q->Next())
        list.Add(q->Fields(1)->AsString(), q->Fields(0)->AsInteger());
}

void FillAlbumAliasList(int albumId, bool compilation, TIdStringList& list)
{
    list.Clear();
    if (albumId == -1)
        return;
    const QString sql = QStringLiteral(" select AlbumID, AlbumName  from Album  where main = 0    and deleted = 0    and albumid = %1")
                            .arg(albumId)
        + (compilation ? QStringLiteral(" and sampler=1 ") : QStringLiteral(" and sampler = 0"))
        + QStringLiteral("  order by ") + QStringLiteral("AlbumNameCI collate unicode_ciAlb");
    for (auto q = Run(sql); !q->Eof(); q->Next())
        list.Add(q->Fields(1)->AsString(), q->Fields(0)->AsInteger());
}

QString GetFolderIDsOfArtist(int artistId, bool allArtists) { return GetFolderListOfArtist(artistId, allArtists, false); }

QString GetFolderRecordsOfArtist(int artistId, bool allArtists)
{
    return GetFolderListOfArtist(artistId, allArtists, true);
}

void GetChildFolderIDs(int folderId, QList<int>& ids)
{
    ids.clear();
    for (auto q = Run(QStringLiteral("Select folderid from folders where parentfolderid = %1 and deleted = 0").arg(folderId));
         !q->Eof(); q->Next())
        ids.append(q->Fields(0)->AsInteger());
}

// The folder's own id comes first, so the list is never empty and can follow "in" even without
// sub-folders: " (7)".
QString GetFolderIDList(int folderId)
{
    QList<int> children;
    GetChildFolderIDs(folderId, children);
    QString r = QStringLiteral(" (") + QString::number(folderId);
    for (int id : children)
        r += QLatin1Char(',') + QString::number(id);
    return r + QLatin1Char(')');
}

std::unique_ptr<TCaseInsensitiveWideStringHashMap> LoadTrackFileNameMap(double progressFactor, const TListProgress& progress)
{
    auto q = Run(QStringLiteral("select trackid, filename, sourcefilename from title where deleted = 0 and main=1"));
    const int n = q->RecordCount();
    // Three times the row count, held between 100 and 300000: 20 rows give 100, 5000 give 15000
    // and 200000 give 300000.
    const int capacity = std::min(300000, std::max(100, n * 3));
    auto map = std::make_unique<TCaseInsensitiveWideStringHashMap>(quint32(capacity));
    QElapsedTimer timer;
    timer.start();
    int done = 0;
    for (; !q->Eof(); q->Next()) {
        QString file = q->Fields(1)->AsString();
        if (file.isEmpty())
            file = q->Fields(2)->AsString();
        map->SetData(file, q->Fields(0)->AsInteger());
        ++done;
        // Reports at most once per 100 ms, so the callback does not slow a long load. The last
        // rows may pass without a report, so callers cannot count on a final one.
        if (progress && timer.elapsed() >= 100) {
            // Only the position is scaled: with a factor of 0.5 and 1000 rows it gets no further
            // than 500 of 1000.
            progress(int(std::nearbyint(done * progressFactor)), n);
            timer.restart();
        }
    }
    return map;
}

void LoadTracksWithoutPUID(QStringList& list)
{
    auto q = Run(QStringLiteral(" select filename, sourcefilename  from title  where puid = ''    and puidstate = 0    "
                                "and main=1    and deleted = 0"));
    // Reserves on top of what the list already holds, since the new names go behind the caller's
    // own entries.
    list.reserve(list.size() + std::max(10, q->RecordCount()));
    for (; !q->Eof(); q->Next()) {
        const QString f = q->Fields(0)->AsString();
        list.append(f.isEmpty() ? q->Fields(1)->AsString() : f);
    }
}

// Runs one query per folder and appends its track ids, so the folders' sortorder ranks above every
// other criterion. When the sort column is refused, ids has already been cleared.
void LoadLibraryPlayOrder(const QString& titleSortColumn, QList<int>& ids, TMP3UNIDacConnection* connection)
{
    ids.clear();
    auto folders = Run(QStringLiteral("select * from folders where deleted = 0 order by sortorder"), connection);
    QString titleOrder;
    // Either spelling of the track name sorts by tracknameci under its collation, with the number
    // second. Another column, such as "year", goes first and is followed by number, then name.
    if (titleSortColumn.compare(QLatin1String("trackname"), Qt::CaseInsensitive) == 0
        || titleSortColumn.compare(QLatin1String("tracknameci"), Qt::CaseInsensitive) == 0)
        titleOrder = QStringLiteral("title.tracknameci collate unicode_ci, title.tracknumber");
    else if (!titleSortColumn.isEmpty())
        titleOrder = QStringLiteral("title.") + titleSortColumn + QStringLiteral(", ")
            + QStringLiteral("title.tracknumber, title.tracknameci collate unicode_ci");
    else
        titleOrder = QStringLiteral("title.tracknumber, title.tracknameci collate unicode_ci");
    // The column comes from the caller's own list of sort columns; refuse
    // anything that is not a plain column name.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    // Must stay ahead of the loop: titleOrder already contains the column, but it reaches the
    // database only through the queries below.
    if (!titleSortColumn.isEmpty() && !plain.match(titleSortColumn).hasMatch())
        throw EMelomark(QStringLiteral("LoadLibraryPlayOrder: invalid sort column %1").arg(titleSortColumn));
    for (; !folders->Eof(); folders->Next()) {
        // Returns with the folders done so far, so the list may be incomplete when the program is
        // ending.
        if (IsApplicationTerminating())
            return;
        // Decides the leading sort key: album name in a compilation folder, artist name in the
        // others.
        const bool compilation = folders->FieldByName(QStringLiteral("samplerfolder"))->AsBoolean();
        const QString sql = QStringLiteral(" select title.trackid  from artist,album,title  where   album.albumid=title.albumid   "
                                           "and album.main=1   and album.deleted=0   and album.folderid=")
            + folders->FieldByName(QStringLiteral("folderid"))->AsString() + QStringLiteral("  and artist.artistid=title.artistid ")
            + QStringLiteral("  and artist.main=1 ") + QStringLiteral("  and artist.deleted=0 ")
            + QStringLiteral("  and title.deleted=0 ") + QStringLiteral(" order by ")
            + (compilation ? QStringLiteral("  album.albumnameci collate unicode_ci, ")
                           : QStringLiteral(" artist.artistnameci collate unicode_ci, "))
            + titleOrder;
        for (auto q = Run(sql, connection); !q->Eof(); q->Next())
            ids.append(q->Fields(0)->AsInteger());
    }
}

// Only assigns values: the caller puts the destination into append or edit state before and posts
// it afterwards. Columns the destination lacks are passed over.
void CopyFieldValues(TDebugAdoQuery& source, TDebugAdoQuery& destination)
{
    for (int i = 0; i < source.FieldCount(); ++i) {
        TField* f = source.Fields(i);
        if (f->FieldName.compare(QLatin1String("ROW_ID"), Qt::CaseInsensitive) == 0)
            continue;
        if (TField* d = destination.FindField(f->FieldName))
            d->SetValue(f->Value());
    }
}

void SetAlbumArtistChooser(TAlbumArtistChooser chooser) { Chooser() = std::move(chooser); }

// Writes artistId only when it returns true. Aliases do not raise the number of artists, as only
// main, non-deleted rows are joined.
bool SelectAlbumArtist(int& artistId, int albumId)
{
    auto q = Run(QStringLiteral(" select distinct artist.artistname, artist.artistid  from artist, title  where title.albumid = %1")
                     .arg(albumId)
                 + QStringLiteral(" and artist.artistid = title.artistid ")
                 + QStringLiteral(" and artist.main=1 and artist.deleted = 0 ")
                 + QStringLiteral(" and title.main=1 and title.deleted = 0"));
    // Fewer than two artists need no question. An album with none yields id 0 and still returns
    // true, so callers must be ready for 0.
    if (q->RecordCount() < 2) {
        artistId = q->IsEmpty() ? 0 : q->Fields(1)->AsInteger();
        return true;
    }
    TIdStringList artists;
    for (; !q->Eof(); q->Next())
        artists.Add(q->Fields(0)->AsString(), q->Fields(1)->AsInteger());
    if (!Chooser()) {
        WriteLog("LibraryLists", LOG_WARN, QStringLiteral("SelectAlbumArtist: album %1 has several artists and no chooser is available").arg(albumId));
        return false;
    }
    // Any negative answer counts as cancelled; 0 and above are taken without a look-up in artists.
    const int chosen = Chooser()(artists);
    if (chosen < 0)
        return false;
    artistId = chosen;
    return true;
}
