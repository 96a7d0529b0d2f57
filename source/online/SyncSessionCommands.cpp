// The synchronisation's commands on one local album beyond applying and
// saving: moving its unmarked tracks into another album, completing it from
// titles the library has elsewhere, and storing a release found by barcode.
// Each runs in one change step, so the window's undo takes it back whole; a
// failure rolls its step back and passes the error on.
#include "online/SyncSession.h"

#include "core/AppFolders.h"
#include "core/Errors.h"
#include "core/FolderCleanup.h"
#include "core/Logging.h"
#include "core/Translator.h"
#include "database/DatabaseFile.h"
#include "database/NameForms.h"
#include "database/Query.h"
#include "database/RowLookup.h"
#include "database/Settings.h"
#include "import/Merge.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

constexpr char kSender[] = "MBSyncFm";

const TTranslator Tr("TMBSyncForm");

bool SameText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Runs the lookups of a step with exact names only, as the saving does.
class TExactNames {
public:
    // The factor belongs to TSettings, not to this object, so the change is seen by every lookup
    // that reads it until the destructor puts the saved value back. Holding it in an object
    // restores it on exceptions too.
    TExactNames() : m_factor(TSettings::SimilarityFactor()) { TSettings::SetSimilarityFactor(1.0); }
    ~TExactNames() { TSettings::SetSimilarityFactor(m_factor); }
    TExactNames(const TExactNames&) = delete;
    TExactNames& operator=(const TExactNames&) = delete;

private:
    double m_factor;
};

// Whether a local album has a track for a catalogue track: the same
// catalogue id (stored, or assigned and marked) or the same name. A weak
// assignment the user did not take says nothing.
bool AlbumHasTrack(const TAlbumItem& album, const TTrackItem& online)
{
    for (const TTrackItem* t : *album.Tracks) {
        // The catalogue id must be non-empty: a local track without an id would otherwise equal a
        // catalogue track without one, and the missing title would be skipped.
        if (!online.ID.isEmpty() && SameText(t->ID, online.ID))
            return true;
        const TTrackItem* assigned = t->Accepted ? AssignedOnlineTrack(*t) : nullptr;
        if (assigned && !online.ID.isEmpty() && SameText(assigned->ID, online.ID))
            return true;
        // Only case is ignored here: "Intro" covers "INTRO" but not "Intro (Live)". One local
        // track covers all catalogue tracks of the same title.
        if (SameText(t->Title, online.Title))
            return true;
    }
    return false;
}

// The main title row of an artist for a name, outside one album: by name
// form, else the most similar name above the name's threshold. -1 none.
int FindTitleOfArtist(const QString& name, int artistId, int exceptAlbum)
{
    // Both queries below use the same conditions, and the values {artistId, exceptAlbum} must keep
    // the order of the two question marks. Leaving out the album itself keeps a title from being
    // copied into the album it already belongs to.
    const QString where = QStringLiteral(" and artistid = ? and main = 1 and deleted = 0 and albumid <> ? ");
    auto q = CreateQuery(TQueryMode::ReadOnly);
    // On a hit the query stands on the found row, so the trackid is read from it directly.
    if (LocateByName(QStringLiteral("title"), name, *q, QStringLiteral("TrackNameCI"), QStringLiteral("TrackNameKey"), TSettings::GetNameMatchMode(),
                     where, {artistId, exceptAlbum})
        != LocateNotFound)
        return q->FieldByName(QStringLiteral("trackid"))->AsInteger();
    // The fallback scores the artist's main titles one by one. Only a higher score replaces the
    // best, so with 70, 85, 85 the first 85 stays; a score above 99 ends the search early.
    auto all = CreateQuery(TQueryMode::ReadOnly);
    all->SQL = QStringLiteral("select trackid, TrackName from title where artistid = ? and main = 1 and deleted = 0 and albumid <> ?");
    all->Params = {artistId, exceptAlbum};
    all->Open();
    int best = -1, bestScore = -1;
    for (; !all->Eof(); all->Next()) {
        const int score = GetNameSimilarity(name, all->Fields(1)->AsString());
        if (score > bestScore) {
            bestScore = score;
            best = all->Fields(0)->AsInteger();
            if (score > 99)
                break;
        }
    }
    // The score must lie strictly above the threshold, which follows from the current similarity
    // factor. SearchMissingTracks does not use TExactNames, so the configured factor applies here.
    return best >= 0 && bestScore > GetSimilarityThreshold(name, TSettings::SimilarityFactor()) ? best : -1;
}

// Appends a copy of a title row into an album as a new preview title with
// its own copy of the file. The copied file's name.
QString CopyTitleInto(int trackId, int albumId, int trackNumber)
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select * from title where trackid = ? and main = 1 and deleted = 0");
    q->Params = {trackId};
    q->Open();
    // The row is read again by id with the same main and deleted conditions as the search.
    // Throwing makes the caller roll back the whole step instead of leaving out one title.
    if (q->IsEmpty())
        throw EMelomark(QStringLiteral("title %1 not found").arg(trackId));
    QString source = q->FieldByName(QStringLiteral("filename"))->AsString();
    if (source.isEmpty())
        source = q->FieldByName(QStringLiteral("sourcefilename"))->AsString();
    const QString folder = GetTempMusicFolder();
    if (folder.isEmpty())
        throw EMelomark(QStringLiteral("Could not copy file: ") + Tr("Der temporäre Musikordner ist nicht verfügbar."));
    // The copy gets a name of its own, so the new row never shares a file with the source row. An
    // empty result means that no free name was found and is reported by the throw below.
    const QString target = GetUniqueFilename(folder + QFileInfo(source).fileName(), 2);
    QFile file(source);
    if (target.isEmpty() || !file.copy(target))
        throw EMelomark(QStringLiteral("Could not copy file: ") + (target.isEmpty() ? Tr("Kein freier Dateiname.") : file.errorString()) + QStringLiteral(" (")
                        + source + QLatin1Char(')'));
    // The keys are lower case because they are looked up with the lowered column name; a key with
    // a capital letter would never match, and the source's value would be copied instead.
    const QHash<QString, QVariant> overrides{
        {QStringLiteral("albumid"), albumId},        {QStringLiteral("trackid"), GetNewTrackID()}, {QStringLiteral("main"), 1},
        {QStringLiteral("preview"), 1},              {QStringLiteral("deleted"), 0},               {QStringLiteral("deletedmanually"), 0},
        {QStringLiteral("resolved"), 0},             {QStringLiteral("dnd"), 0},                   {QStringLiteral("playcount"), 0},
        {QStringLiteral("lastplayed"), QVariant()},  {QStringLiteral("refid"), -1},                {QStringLiteral("commitfailed"), 0},
        {QStringLiteral("tracknumber"), trackNumber}, {QStringLiteral("filename"), target},        {QStringLiteral("sourcefilename"), target},
    };
    QStringList columns, marks;
    QVariantList values;
    // Columns are taken from the result set, so columns without an override carry over unchanged.
    // Names, marks and values grow together, which keeps the n-th value under the n-th mark;
    // row_id is skipped in all three, so the new row does not claim the source's value.
    for (int i = 0; i < q->FieldCount(); ++i) {
        const QString name = q->Fields(i)->FieldName;
        const QString key = name.toLower();
        if (key == QLatin1String("row_id"))
            continue;
        columns << name;
        marks << QStringLiteral("?");
        values << (overrides.contains(key) ? overrides.value(key) : q->Fields(i)->Value());
    }
    try {
        auto insert = CreateQuery(TQueryMode::Editable);
        insert->SQL = QStringLiteral("insert into title (%1) values (%2)").arg(columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
        insert->Params = values;
        insert->ExecSQL();
    } catch (...) {
        // Rolling back the database does not remove files. The caller has not received this name
        // yet, so the copy must be deleted here.
        QFile::remove(target);
        throw;
    }
    return target;
}

} // namespace

int TMBSyncSession::ReassignNonMarked(TAlbumItem& album, const QString& targetName)
{
    // The ids are collected before anything changes. A track stays only if it is both accepted and
    // assigned: of one placeholder, two accepted tracks with an assignment, one accepted without
    // and one not accepted, the last two move.
    QList<int> moving;
    for (const TTrackItem* t : *album.Tracks)
        if (!TAlbumRows::IsPlaceholder(*t) && !(t->Accepted && AssignedOnlineTrack(*t)))
            moving << t->LibraryTrackID;
    // Returning before BeginChangeStep keeps a call with nothing to move from opening a step.
    if (moving.isEmpty())
        return 0;
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("-->acReassignNonMarkedExecute"));
    QString name = targetName.trimmed();
    if (name.isEmpty())
        name = Tr("Unbekanntes Album");
    // In album mode the target is a sampler without a single artist, hence -1; the sampler
    // condition below and the AlbumMode arguments must agree with this choice.
    const int artistId = AlbumMode ? -1 : LocalID;
    const int folder = TargetFolder > 0 ? TargetFolder : album.LibraryFolderID;
    const int sourceAlbum = album.LibraryAlbumID;
    BeginChangeStep();
    int target = -1;
    try {
        // Declared inside the try block, so the factor is already restored when the handler below
        // runs.
        TExactNames exact;
        TMerge::DeleteSecondaryRows(QStringLiteral("Album"), QStringLiteral("AlbumNameCI"),
                                    AlbumMode ? QStringLiteral(" and (sampler=1) ") : QStringLiteral(" and artistid = %1 and (sampler = 0) ").arg(artistId),
                                    folder, GetNameCI(name));
        target = GetAlbumID(name, artistId, folder, QString(), TSettings::GetNameMatchMode(), AlbumMode, true, false, 0, 0);
        // The name can resolve to the album the tracks come from, for instance when its own title
        // is entered. The throw also takes back what the step has done up to here.
        if (target == sourceAlbum)
            throw EMelomark(Tr("Die Titel sind bereits in diesem Album."));
        TMerge merge;
        for (int id : moving)
            merge.ReassignTitle(id, target, folder, artistId, false, name, QString(), AlbumMode, true);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("acReassignNonMarkedExecute"), &e);
        // Undone is set before the step is ended with false, and the exception then goes on to the
        // caller. Both other commands handle a failure in the same order.
        Undone = true;
        EndChangeStep(false);
        throw;
    }
    Modified = true;
    LibraryChanged = true;
    // Both albums have a changed track list, so the cached matches of both are dropped before
    // RefreshAll can use them. The ids were copied earlier, so album is not needed after the
    // refresh.
    TMatchCache::Instance().Purge(target);
    TMatchCache::Instance().Purge(sourceAlbum);
    RefreshAll();
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("<--acReassignNonMarkedExecute"));
    return int(moving.size());
}

// Returns false only when no catalogue album is chosen. True says that the search ran, even if
// nothing was missing or found; the two counters then add up to the number of missing tracks.
bool TMBSyncSession::SearchMissingTracks(TAlbumItem& album, int& found, int& notFound)
{
    found = notFound = 0;
    const TAlbumItem* online = ChosenOnlineAlbum(album);
    if (!online)
        return false;
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("-->SearchMissingTracks"));
    // The catalogue album goes away with the refresh below.
    struct TWanted {
        QString Title, ArtistName;
        int Number;
    };
    QList<TWanted> wanted;
    // A catalogue track without an artist of its own takes the album's artist, which may be empty
    // as well.
    for (const TTrackItem* o : *online->Tracks)
        if (!AlbumHasTrack(album, *o))
            wanted.append({o->Title, o->ArtistName.isEmpty() ? online->ArtistName : o->ArtistName, o->TrackNumber});
    const int albumId = album.LibraryAlbumID;
    QStringList copies;
    if (!wanted.isEmpty()) {
        BeginChangeStep();
        try {
            QString lastArtistName;
            int artistId = -1;
            // Needed for the first round: lastArtistName starts empty, so an empty first artist
            // name would look unchanged and the fallback to LocalID would be skipped. After that
            // only a change of name causes a lookup, so the artists A, A, B, A need three.
            bool looked = false;
            int n = 0;
            for (const TWanted& w : wanted) {
                Status(Tr("Suche Titel") + QStringLiteral(" \"") + w.Title + QLatin1Char('"'));
                if (OnProgress)
                    OnProgress(++n, int(wanted.size()));
                if (Pump)
                    Pump();
                if (!looked || w.ArtistName != lastArtistName) {
                    looked = true;
                    lastArtistName = w.ArtistName;
                    artistId = w.ArtistName.isEmpty() ? -1 : GetArtistID(w.ArtistName, TSettings::GetNameMatchMode(), false, true);
                    // The catalogue may spell the selected artist otherwise.
                    if (artistId < 0 && !AlbumMode)
                        artistId = LocalID;
                }
                // In album mode there is no selected artist to fall back on, so a track whose
                // artist is unknown to the library counts as not found.
                const int title = artistId < 0 ? -1 : FindTitleOfArtist(w.Title, artistId, albumId);
                if (title < 0) {
                    ++notFound;
                    continue;
                }
                // The file name is noted only after a complete copy; a copy that fails on the
                // insert has already removed its file itself.
                copies << CopyTitleInto(title, albumId, w.Number);
                ++found;
            }
            if (found > 0) {
                // The count is updated once after all copies, with the artist and folder of the
                // album's main row.
                auto q = CreateQuery(TQueryMode::ReadOnly);
                q->SQL = QStringLiteral("select artistid, folderid from album where albumid = ? and main = 1");
                q->Params = {albumId};
                q->Open();
                if (!q->IsEmpty())
                    UpdateAlbumTrackCount(albumId, q->Fields(0)->AsInteger(), q->Fields(1)->AsInteger());
            }
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("SearchMissingTracks"), &e);
            // The rows go with the step, but the files copied so far have to be deleted one by
            // one.
            for (const QString& f : copies)
                QFile::remove(f);
            Status(QString());
            if (OnProgress)
                OnProgress(-1, -1);
            Undone = true;
            EndChangeStep(false);
            throw;
        }
        // Nothing was written, so the step is ended with false and no refresh follows.
        if (found == 0)
            EndChangeStep(false);
    }
    Status(QString());
    // The pair -1, -1 marks the end of the progress; the failure path sends it too, so a display
    // is not left at its last value.
    if (OnProgress)
        OnProgress(-1, -1);
    if (found > 0) {
        LibraryChanged = true;
        TMatchCache::Instance().Purge(albumId);
        RefreshAll();
    }
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("<--SearchMissingTracks"));
    return true;
}

void TMBSyncSession::StoreRelease(const TAlbumItem& album, const TAlbumItem& release)
{
    // Checked before the step begins, so a release without an id changes nothing.
    if (release.ID.isEmpty())
        throw EMelomark(Tr("Das gewählte Album hat keine MusicBrainz-ID."));
    BeginChangeStep();
    try {
        TMerge merge;
        merge.setMBInfo(album.LibraryAlbumID, release.ArtistName, release.Title, release.ArtistID.toUtf8(), release.ID.toUtf8(), release.ReleaseKind);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("acSearchBarcodeExecute"), &e);
        Undone = true;
        EndChangeStep(false);
        throw;
    }
    // Unlike the other two commands, this one neither sets Modified nor calls RefreshAll; it only
    // drops the album's cached matches.
    LibraryChanged = true;
    TMatchCache::Instance().Purge(album.LibraryAlbumID);
}
