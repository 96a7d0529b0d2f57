// What the comparison's results change in the library: missing rows removed,
// new files imported, changed tags taken over or written back later.
#include "maintenance/CompareArchive.h"

#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/Translator.h"
#include "database/Connection.h"
#include "database/DatabaseFile.h"
#include "database/Query.h"
#include "database/RowLookup.h"
#include "database/RowQueries.h"
#include "database/Settings.h"
#include "import/ImportRuns.h"
#include "import/Merge.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMap>
#include <algorithm>

namespace {

const TTranslator Tr("TCompareArchiveResultForm");

// Returns the path up to and including its last slash: "/music/a/x.mp3" gives "/music/a/". A bare
// name without a slash gives an empty string.
QString FolderOf(const QString& path)
{
    const qsizetype i = path.lastIndexOf(QLatin1Char('/'));
    return i < 0 ? QString() : path.left(i + 1);
}

// One library folder as ImportNew matches it against the folders of new files. Path ends in "/" so
// that a prefix test compares whole folder names.
struct TLibraryFolder {
    QString Path; // with trailing "/"
    int Id = -1;
    bool Sampler = false;
};

// Reads the folders not marked deleted and makes their paths comparable with those on disk. With
// TargetDir "/data/lib", a stored "Rock" becomes "/data/lib/Rock/". Without a TargetDir a relative
// path stays relative and then matches no absolute file path.
QList<TLibraryFolder> LoadLibraryFolders()
{
    QList<TLibraryFolder> list;
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select folderid, samplerfolder from folders where deleted = 0");
    q->Open();
    for (; !q->Eof(); q->Next()) {
        TLibraryFolder f;
        f.Id = q->Fields(0)->AsInteger();
        f.Sampler = q->Fields(1)->AsInteger() != 0;
        try {
            // A failed lookup leaves Path empty, so the test below drops this folder and the
            // others are still loaded.
            f.Path = TMerge::GetFolderPath(f.Id);
        } catch (...) {
            LogCaught(LOG_INFO);
        }
        if (f.Path.isEmpty())
            continue;
        // Library folders lie below the library root unless stored absolute.
        if (!f.Path.startsWith(QLatin1Char('/')) && TMerge::EngineSettings() && !TMerge::EngineSettings()->TargetDir.isEmpty()) {
            QString root = TMerge::EngineSettings()->TargetDir;
            if (!root.endsWith(QLatin1Char('/')))
                root += QLatin1Char('/');
            f.Path = root + f.Path;
        }
        if (!f.Path.endsWith(QLatin1Char('/')))
            f.Path += QLatin1Char('/');
        list << f;
    }
    return list;
}

} // namespace

// Deletes the database rows of the selected items and returns the paths it left alone because the
// file is there after all. The disk is asked again here since time may have passed since the scan.
QStringList TCompareApply::RemoveMissing(const TFileItemList& items)
{
    status(Tr("Zu löschende Dateien verarbeiten..."));
    QStringList kept;
    TMerge m;
    int n = 0;
    const int total = int(items.size());
    for (TFileItem* it : items) {
        if (cancelled())
            break;
        if (OnProgress)
            OnProgress(++n, total);
        if (!it->Selected)
            continue;
        // Only a file that is really gone takes its rows along.
        if (QFileInfo::exists(it->Path)) {
            kept << it->Path;
            WriteLog("TCompareApply", LOG_INFO, QStringLiteral("Not removed, the file exists: ") + it->Path);
            continue;
        }
        // One path can stand for several rows, whose ids AddToMap has gathered in TrackIds; all of
        // them go. An id that is not a number is passed over.
        for (const QString& id : it->TrackIds) {
            bool ok = false;
            const int v = id.toInt(&ok);
            if (!ok)
                continue;
            // Caught per row, so one failing delete is logged and the remaining ids and items are
            // still handled.
            try {
                if (it->Metadata) {
                    auto q = CreateQuery(TQueryMode::ReadOnly);
                    q->SQL = QStringLiteral("Delete from metadata where dataid = ?");
                    q->Params = {v};
                    q->ExecSQL();
                } else {
                    m.DeleteTitleImmediate(v, false);
                }
            } catch (const std::exception& e) {
                LogException("TCompareApply", QStringLiteral("Failed to remove row %1 of %2").arg(id, it->Path), &e);
            }
        }
        RefreshNeeded = true;
    }
    // RefreshNeeded is a member and is not reset here, so a change made by an earlier step also
    // brings on the recount.
    if (RefreshNeeded)
        UpdateAlbumTrackCount(-1, -1, -1);
    if (OnProgress)
        OnProgress(-1, -1);
    return kept;
}

// Collects the selected paths, sorts them, cuts them into runs of the same folder and imports each
// run with its own TMerge. Nothing is imported or recounted when no path passes the filter.
void TCompareApply::ImportNew(const TFileItemList& items, bool metadata, bool playlists)
{
    status(Tr("Dateien werden importiert..."));
    QStringList paths;
    for (TFileItem* it : items) {
        if (cancelled())
            break;
        if (!it->Selected)
            continue;
        // Audio files always pass. With metadata false and playlists true a playlist passes too,
        // while other side files such as pictures are left out; with metadata true everything
        // passes.
        if (it->Metadata && !(metadata || (it->Playlist && playlists)))
            continue;
        paths << it->Path;
    }
    if (paths.isEmpty())
        return;
    // The grouping below only joins neighbours, so the files of a folder have to be brought
    // together first. A subfolder that sorts between two files splits their folder: "/a/b.mp3",
    // "/a/c/d.mp3", "/a/e.mp3" gives three batches.
    std::sort(paths.begin(), paths.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    const QList<TLibraryFolder> folders = LoadLibraryFolders();
    // These ids serve when there are no engine settings or when a configured id is not positive.
    int albumFolder = 1, samplerFolder = 2, untagged = 4;
    if (TSettings* s = TMerge::EngineSettings()) {
        albumFolder = s->AlbumFolderID > 0 ? s->AlbumFolderID : 1;
        samplerFolder = s->SamplerAlbumFolderID > 0 ? s->SamplerAlbumFolderID : 2;
        untagged = s->UntaggedFolderID > 0 ? s->UntaggedFolderID : 4;
    }
    qsizetype i = 0;
    while (i < paths.size() && !cancelled()) {
        const QString folder = FolderOf(paths.at(i));
        // Takes at least the path at i and moves i on, which is what brings the outer loop to its
        // end.
        QList<QPair<QString, int>> group;
        while (i < paths.size() && FolderOf(paths.at(i)).compare(folder, Qt::CaseInsensitive) == 0)
            group << qMakePair(paths.at(i++), 0);
        // The longest matching library folder wins: for "/lib/Sampler/X/" both "/lib/" and
        // "/lib/Sampler/" match and the second is taken. The pointer refers into folders, which
        // must not change while it is used.
        const TLibraryFolder* target = nullptr;
        for (const TLibraryFolder& f : folders)
            if (folder.startsWith(f.Path, Qt::CaseInsensitive) && (!target || f.Path.size() > target->Path.size()))
                target = &f;
        try {
            // A new TMerge for each batch keeps the target and KeepFileInPlace of one folder from
            // reaching the next. The general configuration comes first so that the assignments
            // below have the last word.
            TMerge m;
            ConfigureImportRun(m);
            m.OnProgress = OnProgress;
            m.OnTimeUpdate = OnTimeInfo;
            m.OnFileImported = [this](const QString&, const QString&) { ++ImportedFiles; };
            m.OnTitleImported = [this](const QString&, const QString&, const QString&, const QString&) { ++ImportedFiles; };
            m.FileImportMode = metadata ? 0 : 1;
            m.NoTagMode = 1;
            m.UntaggedFolder = untagged;
            if (target) {
                // A folder of the library: the files stay where they are.
                m.KeepFileInPlace = true;
                m.TargetFolder = target->Id;
                // In a sampler folder both targets are that folder itself; in any other folder
                // SamplerFolder is the configured one.
                m.SamplerFolder = target->Sampler ? target->Id : samplerFolder;
                if (target->Sampler)
                    m.TargetFolder = target->Id;
            } else {
                m.TargetFolder = albumFolder;
                m.SamplerFolder = samplerFolder;
            }
            ImportFileBatch(m, group);
        } catch (const std::exception& e) {
            LogException("TCompareApply", QStringLiteral("Import of new files in %1 failed").arg(folder), &e);
        }
        // Set after a failure as well, because part of the batch may already be in the library.
        RefreshNeeded = true;
    }
    if (!cancelled())
        UpdateAlbumTrackCount(-1, -1, -1);
    if (OnProgress)
        OnProgress(-1, -1);
}

// Resolves artist and album ids from the tag values, moves the title if its album differs, then
// writes the title name and the other properties. Items without a title row (TrackId below 0) are
// skipped.
void TCompareApply::TakeOverChanges(const TFileItemList& items)
{
    status(Tr("Musikdateien umbenennen..."));
    TMerge m;
    QMap<int, QString> albumArtists;
    int n = 0;
    for (TFileItem* it : items) {
        if (cancelled())
            break;
        if (OnProgress)
            OnProgress(++n, int(items.size()));
        if (!it->Selected || it->TrackId < 0)
            continue;
        try {
            int folder = it->FolderId;
            bool compilation = it->Compilation;
            // -1 is what FillFileMap enters when the album has no folder id. Such a title goes to
            // folder 2, the same id ImportNew falls back to for samplers, and counts as a
            // compilation.
            if (folder == -1) {
                folder = 2;
                compilation = true;
            }
            // The disc part is taken off the name before it is built again from DiscNumber and
            // DiscCount, so it does not end up in the name twice.
            const QString album = TMerge::RebuildAlbumNameWithDisc(TMerge::GetAlbumNameWithoutDisc(it->Album), it->DiscNumber,
                                                                   it->DiscCount);
            const int keyMode = TMerge::NameKeyMode();
            const int artistId = GetArtistID(it->Artist, keyMode, true, true);
            // A compilation is looked up with artist -1, so its album is not tied to the artist of
            // this one track.
            const int albumId = GetAlbumID(album, compilation ? -1 : artistId, folder, it->AlbumArtist, keyMode, compilation, true,
                                           false, it->DiscNumber, it->DiscCount);
            // A negative albumId means no album was obtained; the title then keeps its album, but
            // its properties are still written. ReassignTitle can hand back another id, which has
            // to be stored before the calls below use TrackId.
            if (albumId != it->AlbumId && albumId >= 0) {
                const int newId = m.ReassignTitle(it->TrackId, albumId, folder, artistId, false, album, it->Artist, compilation, true);
                if (newId >= 0)
                    it->TrackId = newId;
            }
            if (albumId >= 0) {
                // Only noted here and written after the loop. The map is keyed by album, so ten
                // tracks of one album cause one update, with the value of the last track.
                QString stored;
                GetAlbumArtist(albumId, stored);
                if (stored != it->AlbumArtist)
                    albumArtists[albumId] = it->AlbumArtist;
            }
            if (it->TrackId >= 0) {
                m.RenameTitle(it->TrackId, folder, it->Title, -1, -1, QString(), QString(), -1);
                // Names and values are paired by position, 20 of each. An entry added, removed or
                // moved in one list needs the same change in the other.
                const QStringList names = {"conductor", "composer", "comment", "orchestra", "trackGain", "albumGain", "TrackNumber",
                                           "Genre", "ID3Year", "ID3OrigYear", "rating", "hasReplayGain", "filesize", "channelmode",
                                           "bitrate", "samplerate", "picCount", "remixartist", "lyrics", "bpm"};
                // A gain of -100 stands for "none", so hasReplayGain becomes "0" for -100 and "1"
                // for -6.5.
                const QStringList values = {it->Conductor, it->Composer, it->Comment, it->Orchestra,
                                            QString::number(double(it->TrackGain)), QString::number(double(it->AlbumGain)),
                                            QString::number(it->TrackNumber), it->Genre, QString::number(it->Year),
                                            QString::number(it->FirstReleaseYear), QString::number(it->Rating),
                                            it->TrackGain > -100 ? QStringLiteral("1") : QStringLiteral("0"),
                                            QString::number(it->FileSize), QString::number(it->ChannelMode),
                                            QString::number(it->Bitrate), QString::number(it->SampleRate),
                                            QString::number(it->PictureCount), it->RemixArtist, it->Lyrics,
                                            QString::number(it->BPM)};
                m.SetTitleProperties(it->TrackId, names, values, -1, false);
            }
            RefreshNeeded = true;
        } catch (const std::exception& e) {
            LogException("TCompareApply", QStringLiteral("Taking over the tags of %1 failed").arg(it->Path), &e);
        }
    }
    // Runs after a cancel too, so the albums of the titles already handled still get their artist.
    // Each update is guarded on its own and a failure does not hold up the rest.
    for (auto a = albumArtists.cbegin(); a != albumArtists.cend(); ++a)
        RunLogged([&] { TMerge::UpdateAlbumArtist(a.key(), a.value()); });
    if (OnProgress)
        OnProgress(-1, -1);
}

// Copies each selected title to a preview and leaves its tags as they are. A title that fails is
// logged and the next one is tried.
void TCompareApply::SetChangedToPreview(const TFileItemList& items)
{
    status(Tr("Musikdateien umbenennen..."));
    for (TFileItem* it : items) {
        if (cancelled())
            break;
        if (!it->Selected || it->TrackId < 0)
            continue;
        try {
            TMerge::CopyTitleToPreview(it->TrackId);
            RefreshNeeded = true;
        } catch (...) {
            LogCaught(LOG_INFO);
        }
    }
}

// A moved file shows up as one missing and one new item; in this order its old rows are gone
// before the new path is imported. EmptyFiles are not touched. Each step checks for a cancel
// itself, so after one the later steps stop at their first item.
void TCompareApply::ApplyAll(TCompareArchive& c)
{
    RemoveMissing(c.MissingFiles);
    ImportNew(c.NewFiles, true, true);
    TakeOverChanges(c.ChangedFiles);
}
