// The duplicate explorer's edits of one title's names: the re-import under
// another artist, album, title or folder, a new main artist, the title
// properties, and the list of files the recognition could not identify.
#include "maintenance/DuplicateActions.h"

#include "core/Errors.h"
#include "core/Logging.h"
#include "core/PathUtils.h"
#include "database/Connection.h"
#include "database/DatabaseFile.h"
#include "database/Query.h"
#include "database/RowLookup.h"
#include "database/RowQueries.h"
#include "database/Settings.h"
#include "editing/TitleProperties.h"
#include "import/Merge.h"

#include <QDir>
#include <QSaveFile>

namespace {

// Values of one title row, read before the edit and again after it. The ids stay -1 until ReadRow
// fills them.
struct TTitleRowValues {
    QString FileName, Genre, ArtistName, AlbumName;
    int TrackNumber = 0, Year = 0, FolderId = -1, ArtistId = -1, AlbumId = -1;
};

// Returns false, with v untouched, when the id has no main, undeleted row or when the joins find
// no album or artist for it. EditTitleArtistAlbum relies on this to tell a live row from a deleted
// one.
bool ReadRow(int trackId, TTitleRowValues& v)
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select title.filename, title.sourcefilename, title.genre, title.tracknumber, title.ID3Year, album.folderid, "
                            "title.artistid, title.albumid, artist.ArtistName, album.AlbumName "
                            "from title join album on album.albumid = title.albumid join artist on artist.artistid = title.artistid "
                            "where title.trackid = ? and title.main = 1 and title.deleted = 0");
    q->Params = {trackId};
    q->Open();
    if (q->Eof())
        return false;
    v.FileName = q->Fields(0)->AsString();
    if (v.FileName.isEmpty())
        v.FileName = q->Fields(1)->AsString();
    v.Genre = q->Fields(2)->AsString();
    v.TrackNumber = q->Fields(3)->AsInteger();
    v.Year = q->Fields(4)->AsInteger();
    v.FolderId = q->Fields(5)->AsInteger();
    v.ArtistId = q->Fields(6)->AsInteger();
    v.AlbumId = q->Fields(7)->AsInteger();
    v.ArtistName = q->Fields(8)->AsString();
    v.AlbumName = q->Fields(9)->AsString();
    return true;
}

// The forced names hold for one import only.
struct TForcedNames {
    // M is a reference, so the destructor clears the names on the shared merge object itself, on a
    // normal return as well as on an exception.
    TMerge& M;
    ~TForcedNames()
    {
        M.SetForcedArtist(QString());
        M.SetForcedAlbum(QString());
        M.SetForcedTitle(QString());
    }
};

} // namespace

// Deletes the title's row, imports its file again under the forced names and returns the id of the
// resulting row. The answer is -1, with nothing changed, when the file is not there; it raises
// when the title is gone or the import leaves no live row.
int TDupActions::EditTitleArtistAlbum(int trackId, const TDupEdit& e)
{
    TTitleRowValues old;
    if (!ReadRow(trackId, old))
        throw EMelomark(QObject::tr("Der Titel %1 ist nicht mehr in der Bibliothek.").arg(trackId));
    const bool sampler = IsSamplerFolder(e.FolderId); // raises for an unknown folder
    if (!FileExistsWithRetry(old.FileName))
        return -1;
    BeginUndoableChange();
    TMerge& m = Merge();
    m.SetImportTime(DatabaseNow());
    m.DeleteSourceFiles = false;
    m.SetImportTargetFolder(e.FolderId);
    m.SetSamplerFolder(e.FolderId);
    m.SetUntaggedFolder(e.FolderId);
    m.NoSamplerDetection = true;
    m.AutoDetectFolder = false;
    // Declared before the first name is set, so that an exception from a later call still clears
    // all three.
    TForcedNames forced{m};
    m.SetForcedArtist(e.Artist);
    m.SetForcedAlbum(e.Album);
    m.SetForcedTitle(e.Title);
    m.DeleteTitle(trackId, true);
    m.SetDuplicatesToTrash(true);
    // A file that vanishes after the check above is only logged here. Control goes on to the
    // lookup, whose failure branch brings the old row back.
    try {
        m.ImportFile(old.FileName, nullptr, true);
    } catch (const EFileNotFoundException&) {
        LogCaught();
    }
    int newId = GetTrackIDByFileName(old.FileName, e.FolderId);
    // The lookup also answers deleted rows, the old one among them.
    TTitleRowValues check;
    // ReadRow accepts only live main rows, so a hit on the old id or on another deleted row turns
    // into -1 and counts as a failed import.
    if (newId == trackId || (newId > 0 && !ReadRow(newId, check)))
        newId = -1;
    if (newId <= 0) {
        // The old row must not stay deleted when its file made no new one.
        auto u = CreateQuery(TQueryMode::ReadOnly);
        u->SQL = QStringLiteral("update title set deleted = 0 where trackid = ?");
        u->Params = {trackId};
        u->ExecSQL();
        UpdateAlbumTrackCount(old.AlbumId, -1, -1);
        WriteLog("TDupActions", LOG_ERROR, QStringLiteral("Re-import of %1 (title %2) made no title").arg(old.FileName).arg(trackId));
        throw EMelomark(QObject::tr("Die Datei \"%1\" konnte nicht erneut eingelesen werden.").arg(old.FileName));
    }
    UpdateAlbumTrackCount(GetAlbumIDOfTrack(newId), -1, -1);
    Q_UNUSED(sampler);
    int id = newId;
    TTitleRowValues now;
    // Genre, year and track number are not among the forced names, so they are compared with the
    // new row and written only where they differ. An empty genre or a zero number means no change:
    // with e.Year 0 and now.Year 1999, the year is left at 1999.
    if (ReadRow(newId, now)) {
        const bool genre = !e.Genre.isEmpty() && e.Genre != now.Genre;
        const bool year = e.Year > 0 && e.Year != now.Year;
        const bool number = e.TrackNumber > 0 && e.TrackNumber != now.TrackNumber;
        if (genre || year || number) {
            const int renamed = m.RenameTitle(newId, e.FolderId, e.Title, number ? e.TrackNumber : -1, -1, genre ? e.Genre : QString(),
                                              year ? QString::number(e.Year) : QString(), -1);
            // The rename can answer with another id, so callers must go on with the returned id
            // and not with trackId.
            if (renamed > 0)
                id = renamed;
        }
    }
    WriteLog("TDupActions", LOG_INFO, QStringLiteral("Title %1 re-imported as %2").arg(trackId).arg(id));
    return id;
}

// Hands back trackId when the row is gone, the artist is blank or the name is already the same
// (case counts), and also when the reassignment yields no positive id. A result equal to trackId
// therefore does not prove a change.
int TDupActions::ChangeMainArtist(int trackId, const QString& artist)
{
    TTitleRowValues v;
    if (!ReadRow(trackId, v))
        return trackId;
    if (artist.trimmed().isEmpty() || artist == v.ArtistName)
        return trackId;
    BeginUndoableChange();
    const bool sampler = IsSamplerFolder(v.FolderId);
    const int artistId = GetArtistID(artist, TSettings::GetNameMatchMode(), true, true);
    const int albumId = GetAlbumID(v.AlbumName, artistId, v.FolderId, QString(), TSettings::GetNameMatchMode(), sampler, true, false, 0, 0);
    const int id = Merge().ReassignTitle(trackId, albumId, v.FolderId, artistId, false, v.AlbumName, artist, sampler, true);
    return id > 0 ? id : trackId;
}

int TDupActions::ApplyTitleProperties(const TTitleProperties& values, const QList<int>& trackIds)
{
    if (trackIds.isEmpty())
        return 0;
    // The bracket has to be closed on both ways out, hence the catch that closes it and passes the
    // exception on.
    OpenBracket();
    int n = 0;
    try {
        BeginUndoableChange();
        n = values.Apply(Merge(), trackIds);
    } catch (...) {
        CloseBracket();
        throw;
    }
    CloseBracket();
    return n;
}

QStringList TDupActions::UnanalyzableFiles()
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    // Comparing with '' leaves out rows whose puid is NULL. CountStatus counts its Unidentifiable
    // titles by the same condition.
    q->SQL = QStringLiteral("select filename, sourcefilename from title where puid = '' and puidstate = 0 and main = 1 and deleted = 0 "
                            "order by trackid");
    q->Open();
    QStringList files;
    for (; !q->Eof(); q->Next()) {
        const QString f = q->Fields(0)->AsString();
        files << (f.isEmpty() ? q->Fields(1)->AsString() : f);
    }
    return files;
}

QString TDupActions::WriteUnanalyzableList(const QString& folder)
{
    const QString path = QDir(folder).filePath(QStringLiteral("not_analyzed.txt"));
    QSaveFile f(path);
    QByteArray text;
    for (const QString& file : UnanalyzableFiles())
        text += file.toUtf8() + "\r\n";
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failed
    // open or a short write leaves an earlier list as it was. With no files to report, an empty
    // list is written.
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size() || !f.commit()) {
        WriteLog("TDupActions", LOG_ERROR, QStringLiteral("Cannot write %1: %2").arg(path, f.errorString()));
        throw EMelomark(QObject::tr("Die Datei \"%1\" kann nicht geschrieben werden: %2").arg(path, f.errorString()));
    }
    return path;
}
