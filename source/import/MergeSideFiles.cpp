// Side files of a scanned folder (pictures, play lists, booklets) and the
// folder-wide artist and album that a folder's files without tags receive.
#include "import/Merge.h"
#include "import/MergeImportRun.h"
#include "import/MergeImportStep.h"
#include "import/MergeMaintenance.h"

#include "core/Logging.h"
#include "database/Query.h"
#include "database/TimeEstimater.h"

#include <QFileInfo>

#include <algorithm>
#include <cctype>

namespace {

// Compares like the disc check of the names: only ASCII letters fold.
bool SameIgnoringAsciiCase(const QString& a, const QString& b)
{
    // Also keeps b.at(i) in range in the loop below.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        QChar x = a.at(i), y = b.at(i);
        // std::tolower is defined only for unsigned char values and EOF, so larger code units stay
        // as they are: "Ä" and "ä" count as different.
        if (x.unicode() < 128)
            x = QChar(QLatin1Char(char(std::tolower(x.unicode()))));
        if (y.unicode() < 128)
            y = QChar(QLatin1Char(char(std::tolower(y.unicode()))));
        if (x != y)
            return false;
    }
    return true;
}

// An entry is a duplicate only when id and name both match, so two artists of the same name with
// different ids are both kept. The spelling met first stays.
void AddDistinct(QList<QPair<QString, int>>& list, const QString& name, int id)
{
    for (const auto& e : std::as_const(list))
        if (e.second == id && e.first.compare(name, Qt::CaseInsensitive) == 0)
            return;
    list.append({name, id});
}

} // namespace

bool TMergeImportRun::AttachFolderFiles(const QStringList& files, const QList<QPair<QString, int>>& artists,
                               const QList<QPair<QString, int>>& albums, bool perArtist)
{
    bool allDiscs = false;
    // Several albums count as one set only when their names agree once the disc part is removed; a
    // single differing name makes allDiscs false.
    if (albums.size() >= 2) {
        const QString first = C.GetAlbumNameWithoutDisc(albums.first().first);
        allDiscs = std::all_of(albums.cbegin(), albums.cend(), [&](const QPair<QString, int>& a) {
            return SameIgnoringAsciiCase(C.GetAlbumNameWithoutDisc(a.first), first);
        });
    }
    bool registered = false;
    for (const QString& file : files) {
        if (C.AbortFlag)
            break;
        try {
            // The narrowest link wins: album, then the general entry for several artists, then the
            // single artist. Three unrelated albums by one artist end at the artist; with two
            // artists the file gets neither an album nor an artist. A file that fits no case is
            // passed over.
            if (!albums.isEmpty() && (albums.size() == 1 || allDiscs)) {
                const QVariant artist = artists.size() == 1 ? QVariant(artists.first().second) : QVariant();
                // In a set of three discs the file is attached to each of the three albums.
                const qsizetype n = allDiscs ? albums.size() : 1;
                for (qsizetype i = 0; i < n; ++i)
                    C.AppendPlaylistToMetadata(2, artist, albums.at(i).second, file, true, false, allDiscs, false);
                registered = true;
            } else if ((perArtist && artists.isEmpty()) || artists.size() >= 2) {
                C.AppendPlaylistToMetadata(3, QVariant(), QVariant(), file, true, false, false, false);
                registered = true;
            } else if (artists.size() == 1) {
                C.AppendPlaylistToMetadata(1, artists.first().second, QVariant(), file, true, false, false, false);
                registered = true;
            }
        } catch (const std::exception& e) {
            // One file that cannot be registered costs only that file.
            LogException("TMerge", QStringLiteral("Side file not registered: ") + file, &e);
        }
    }
    return registered;
}

// Both flags are only raised here, never reset, so their values on entry count in the result. The
// names are meant for use only after true: a false return can leave them filled.
bool TMergeImportRun::CheckUnknownArtistAlbum(const TAlbumStatList& stats, QString& artist, bool& artistUnknown,
                                     bool& albumUnknown, QString& album)
{
    artist.clear();
    album.clear();
    // Exactly one album group is accepted, and only up to 49 files.
    if (stats.Count() != 1 || stats.GetItem(0)->FileCount >= 50)
        return false;
    const TAlbumStatItem* item = stats.GetItem(0);
    const QString& orgAlbum = item->TagAlbum;
    if (!orgAlbum.isEmpty() && item->Key.compare(C.UnknownAlbumText, Qt::CaseInsensitive) != 0 &&
        orgAlbum.compare(C.UnknownAlbumText, Qt::CaseInsensitive) != 0)
        album = orgAlbum;
    else
        albumUnknown = true;
    for (const auto& a : item->Artists) {
        // The second value is an index into TagArtists; one out of range yields an empty name,
        // which counts as unknown.
        const QString o = a.second >= 0 && a.second < item->TagArtists.size() ? item->TagArtists.at(a.second) : QString();
        if (!o.isEmpty() && a.first.compare(C.UnknownArtistText, Qt::CaseInsensitive) != 0 &&
            o.compare(C.UnknownArtistText, Qt::CaseInsensitive) != 0) {
            // Two different known artists leave no single name for the whole folder.
            if (!artist.isEmpty() && artist.compare(o, Qt::CaseInsensitive) != 0)
                return false;
            artist = o;
        } else {
            artistUnknown = true;
        }
    }
    // One entry tagged "Abba" beside one without an artist gives true with artist "Abba"; if all
    // artists are known, the first half is false.
    return (artistUnknown && !artist.isEmpty()) || (albumUnknown && !album.isEmpty());
}

// Appends to the caller's lists without clearing them.
void TMergeImportRun::ArtistsAlbumsUnderFolder(const QString& file, QList<QPair<QString, int>>& artists,
                                      QList<QPair<QString, int>>& albums)
{
    // The closing slash keeps "/music/Rock" from also matching files in "/music/Rock2".
    QString folder = QFileInfo(file).path();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    // The first pass looks at the file's own folder, the second at its parent.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The folder is a bound prefix, compared as stored: a file-name mask
        // would read "*" and "?" of a folder name as wildcards.
        auto q = CreateQuery(TQueryMode::ReadOnly);
        // The prefix also matches titles in deeper subfolders. Either the present or the source
        // file name may match.
        q->SQL = QStringLiteral("select distinct artist.artistid, artist.artistname, album.albumid, album.albumname"
                                "  from title, album, artist  where        title.deleted = 0   and  title.main=1 "
                                "  and artist.deleted = 0   and artist.main=1   and album.deleted = 0   and album.main=1 "
                                "  and ( (substr(title.filename, 1, length(?)) = ?)  or  (substr(title.sourcefilename, 1, length(?)) = ?) ) "
                                "  and artist.artistid = title.artistid   and album.albumid = title.albumid  LIMIT 50");
        q->Params = {folder, folder, folder, folder};
        q->Open();
        bool any = false;
        for (; !q->Eof(); q->Next()) {
            any = true;
            // A row pairs an artist with an album, so an artist with three albums comes back three
            // times.
            AddDistinct(artists, q->Fields(1)->AsString(), q->Fields(0)->AsInteger());
            AddDistinct(albums, q->Fields(3)->AsString(), q->Fields(2)->AsInteger());
            if (artists.size() + albums.size() >= 100)
                break;
        }
        // Any hit ends the search, so the parent's artists and albums never mix with those of the
        // folder itself.
        if (any)
            return;
        // Finds the slash before the last folder name. "/music/Abba/" gives 6 and goes on with
        // "/music/"; "/mnt/x/" gives 4 and stops, so that a very short parent path does not match
        // a large part of the library.
        const int cut = int(folder.left(folder.size() - 1).lastIndexOf(QLatin1Char('/')));
        if (cut <= 4)
            return;
        folder = folder.left(cut + 1);
    }
}
