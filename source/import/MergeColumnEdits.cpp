// Single columns of artist, album and folder rows that the explorer edits in
// place. They are written here, not by the explorer, so that every window
// that shows the row hears of the edit through the row's notice, and so that
// a new column of this kind has one place to go.
//
// The edits run inside the caller's open edit (the explorer's savepoint): an
// undo takes them back like every other change of that edit.
#include "import/Merge.h"

#include "core/Errors.h"
#include "core/LibraryEvents.h"
#include "database/BoundStatements.h"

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
