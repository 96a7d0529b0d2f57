// Single columns of artist, album and folder rows that the explorer edits in
// place, and the file paths that follow the file-system view's changes on
// disk. They are written here, not by the explorer, so that every window
// that shows the rows hears of the edit through the rows' notice, and so
// that a new column of this kind has one place to go.
//
// The edits run inside the caller's open edit (the explorer's savepoint): an
// undo takes them back like every other change of that edit.
#include "import/Merge.h"

#include "core/Errors.h"
#include "core/LibraryEvents.h"
#include "database/BoundStatements.h"
#include "database/Query.h"

namespace {

QString CatalogueColumn(TCatalogueKey key)
{
    switch (key) {
    case TCatalogueKey::MusicBrainz: return QStringLiteral("mbid");
    case TCatalogueKey::ASIN: return QStringLiteral("asin");
    case TCatalogueKey::Discogs: return QStringLiteral("dgid");
    }
    return QString();
}

// The committed (main, not deleted) row of the artist or album; the value
// goes as a bound value and is stored exactly as given.
void WriteMainRow(const char* table, const char* idColumn, const QString& column, const QString& value, int id)
{
    ExecuteBound(QStringLiteral("update %1 set %2 = ? where %3 = ? and main = 1 and deleted = 0")
                     .arg(QLatin1String(table), column, QLatin1String(idColumn)),
                 {value, id});
}

} // namespace

void TMergeContext::SetArtistCatalogueId(int artistId, TCatalogueKey key, const QString& id)
{
    // The artist row has no shop key.
    if (key == TCatalogueKey::ASIN)
        throw EMelomark(QStringLiteral("SetArtistCatalogueId: an artist keeps no ASIN"));
    WriteMainRow("artist", "artistid", CatalogueColumn(key), id, artistId);
    LibraryEvents().NotifyArtists(ToLibraryIds({artistId}));
}

void TMergeContext::SetAlbumCatalogueId(int albumId, TCatalogueKey key, const QString& id)
{
    // The album's committed state stays in its retired copy, for the rollback.
    CopyAlbumToPreview(albumId);
    WriteMainRow("album", "albumid", CatalogueColumn(key), id, albumId);
    LibraryEvents().PreviewAlbums(ToLibraryIds({albumId}));
}

void TMergeContext::SetArtistComment(int artistId, const QString& comment)
{
    WriteMainRow("artist", "artistid", QStringLiteral("artistcomment"), comment, artistId);
    LibraryEvents().NotifyArtists(ToLibraryIds({artistId}));
}

void TMergeContext::SetAlbumComment(int albumId, const QString& comment)
{
    WriteMainRow("album", "albumid", QStringLiteral("albumcomment"), comment, albumId);
    LibraryEvents().NotifyAlbums(ToLibraryIds({albumId}));
}

void TMergeContext::SetFolderName(int folderId, const QString& name)
{
    ExecuteBound(QStringLiteral("update folders set foldername = ? where folderid = ?"), {name, folderId});
    LibraryEvents().NotifyFolders(ToLibraryIds({folderId}));
}

namespace {

const char* const kBelow = "substr(filename, 1, length(?)) = ? or substr(sourcefilename, 1, length(?)) = ?";

// The ids (column of table) of the rows whose files lie below prefix, read
// before they change: what the notice names.
TLibraryIds IdsBelow(const char* table, const char* column, const QString& prefix)
{
    QList<int> ids;
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select distinct %1 from %2 where (%3) and %1 is not null")
                 .arg(QLatin1String(column), QLatin1String(table), QLatin1String(kBelow));
    q->Params = {prefix, prefix, prefix, prefix};
    q->Open();
    for (; !q->Eof(); q->Next())
        ids << q->Fields(0)->AsInteger();
    return ToLibraryIds(ids);
}

// Side files are announced by their albums.
void Announce(const TLibraryIds& titles, const TLibraryIds& albums)
{
    if (!titles.isEmpty())
        LibraryEvents().NotifyTitles(titles);
    if (!albums.isEmpty())
        LibraryEvents().NotifyAlbums(albums);
}

} // namespace

void TMergeContext::MoveFilePaths(const QString& oldPrefix, const QString& newPrefix)
{
    const TLibraryIds titles = IdsBelow("title", "trackid", oldPrefix);
    const TLibraryIds albums = IdsBelow("metadata", "albumid", oldPrefix);
    for (const char* table : {"title", "metadata"})
        for (const char* column : {"filename", "sourcefilename"})
            ExecuteBound(QStringLiteral("update %1 set %2 = ? || substr(%2, length(?) + 1) where substr(%2, 1, length(?)) = ?")
                             .arg(QLatin1String(table), QLatin1String(column)),
                         {newPrefix, oldPrefix, oldPrefix, oldPrefix});
    Announce(titles, albums);
}

void TMergeContext::DeleteTitleRowsBelow(const QString& prefix)
{
    const TLibraryIds titles = IdsBelow("title", "trackid", prefix);
    ExecuteBound(QStringLiteral("delete from title where ") + QLatin1String(kBelow), {prefix, prefix, prefix, prefix});
    Announce(titles, {});
}

void TMergeContext::DeleteSideFileRowsBelow(const QString& prefix)
{
    const TLibraryIds albums = IdsBelow("metadata", "albumid", prefix);
    ExecuteBound(QStringLiteral("delete from metadata where ") + QLatin1String(kBelow), {prefix, prefix, prefix, prefix});
    Announce({}, albums);
}

void TMergeContext::SetTitleFileName(int trackId, const QString& oldName, const QString& newName)
{
    for (const char* column : {"filename", "sourcefilename"})
        ExecuteBound(QStringLiteral("update title set %1 = ? where trackid = ? and %1 = ?").arg(QLatin1String(column)),
                     {newName, trackId, oldName});
    LibraryEvents().NotifyTitles(ToLibraryIds({trackId}));
}

void TMergeContext::TakeFileNameFromSource(const QString& file)
{
    QList<int> ids;
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select trackid from title where sourcefilename = ?");
    q->Params = {file};
    q->Open();
    for (; !q->Eof(); q->Next())
        ids << q->Fields(0)->AsInteger();
    q->Close();
    ExecuteBound(QStringLiteral("update title set filename = sourcefilename where sourcefilename = ?"), {file});
    Announce(ToLibraryIds(ids), {});
}
