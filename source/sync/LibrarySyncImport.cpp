// Two optional steps of a library sync: the import of audio files that
// appeared on the target (they join the library with its tag) and a
// playlist in every target folder that received, kept or lost files.
#include "sync/LibrarySync.h"

#include "core/AppFolders.h"
#include "core/FilenameTemplate.h"
#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/TextUtils.h"
#include "database/Settings.h"
#include "import/ImportRuns.h"
#include "import/Merge.h"
#include "player/PlaylistTool.h"
#include "sync/PortableDeviceManager.h"
#include "tags/ID3Access.h"
#include "tags/ID3AccessBase.h"
#include "tags/MP3List.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>

namespace {

const char* const kSender = "TLibrarySync";

// Keeps the trailing slash: "D:/Music/a.mp3" gives "D:/Music/". A path that already ends in a
// slash comes back unchanged.
QString FolderOf(const QString& path) { return path.section(QLatin1Char('/'), 0, -2) + QLatin1Char('/'); }

// Returns the first entry, trimmed, if the whole list agrees with it regardless of case and outer
// blanks, else an empty string. {"Abba", "abba "} gives "Abba"; {"Abba", "Queen"} and an empty
// list give nothing.
QString GetCommonValue(const QStringList& list)
{
    if (list.isEmpty())
        return QString();
    const QString first = list.first().trimmed();
    for (const QString& v : list)
        if (v.trimmed().compare(first, Qt::CaseInsensitive) != 0)
            return QString();
    return first;
}

// Blank values are left out, so a file without an artist tag does not stop the remaining files
// from having a common artist in GetCommonValue.
void AddUnique(QStringList& list, const QString& value)
{
    if (value.trimmed().isEmpty())
        return;
    for (const QString& v : std::as_const(list))
        if (v.compare(value, Qt::CaseInsensitive) == 0)
            return;
    list << value;
}

} // namespace

// Picks the name from what the files share. For a folder "Gold": one artist and one album give
// "Abba - Hits.m3u", one artist with mixed albums gives "Abba - Gold.m3u", one album by several
// artists gives "Hits.m3u", and nothing in common gives "Gold.m3u". The folder must come without a
// trailing slash, because one is added before the name.
QString GetPlaylistFileName(const QString& folder, const QStringList& artists, const QStringList& albums)
{
    const QString artist = GetCommonValue(artists);
    const QString album = GetCommonValue(albums);
    const QString folderName = folder.section(QLatin1Char('/'), -1, -1, QString::SectionSkipEmpty);
    QString name;
    if (!artist.isEmpty() && !album.isEmpty())
        name = artist + QStringLiteral(" - ") + album;
    else if (!artist.isEmpty())
        name = artist + QStringLiteral(" - ") + folderName;
    else if (!album.isEmpty())
        name = album;
    else
        name = folderName;
    // Tag text can hold characters that a file name may not. If cleaning and trimming leave
    // nothing, the folder name steps in, so the result is never a bare ".m3u".
    name = MakeValidFilename(name, false, true).trimmed();
    if (name.isEmpty())
        name = folderName;
    return folder + QLatin1Char('/') + name + QStringLiteral(".m3u");
}

void TLibrarySync::ImportNewTargetFiles()
{
    // Works on what is left in TargetFiles after the comparison with the library. The files are
    // imported folder by folder, duplicates are sorted out, and the new tracks are then loaded as
    // items so that the later copy step knows them.
    m_importedFiles.clear();
    ImportedTracks.clear();
    QStringList newFiles;
    // The keys of TargetFiles serve for lookup; m_targetNames holds the spelling found on the
    // target. The key itself is used where no spelling was stored.
    for (auto it = TargetFiles.constBegin(); it != TargetFiles.constEnd(); ++it)
        newFiles << m_targetNames.value(it.key(), it.key());
    // Sorting by path brings files of one folder next to each other, which the batches below
    // depend on.
    std::sort(newFiles.begin(), newFiles.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    // work and newFiles run in parallel: index i means the same file in both. work holds the path
    // to read from, newFiles the path on the target that the log shows. Entries must not be added
    // to or taken from just one of them.
    QStringList work = newFiles;
    FilesImported = !newFiles.isEmpty();
    if (newFiles.isEmpty())
        return;
    QString tempFolder;
    if (m_device) {
        // Device files are imported from a copy in the music folder.
        TSettings* s = GlobalSettings();
        // Without a configured music folder the copies go to a folder of their own under the temp
        // folder; the UUID keeps it apart from those of other runs.
        QString music = s ? s->TargetDir : QString();
        if (music.isEmpty())
            music = GetTempFolder() + QUuid::createUuid().toString() + QLatin1Char('/');
        if (!music.endsWith(QLatin1Char('/')))
            music += QLatin1Char('/');
        for (int i = 0; i < work.size(); ++i) {
            if (!IsAudioFile(work.at(i)))
                continue;
            const QString id = m_devices->getObjectID(work.at(i));
            const QString local = music + QStringLiteral("Import/") + work.at(i).section(QLatin1Char('/'), -1);
            QDir().mkpath(QFileInfo(local).path());
            try {
                // The path is switched to the local copy only after a successful read. On failure
                // the entry keeps its device path and its index, so both lists stay aligned.
                if (!id.isEmpty() && m_devices->ReadObjectToFile(id, local, {}, m_devices->GetObjectSize(id)))
                    work[i] = local;
            } catch (const std::exception& e) {
                LogException(kSender, work.at(i), &e);
            }
        }
    }
    DoStatus(QCoreApplication::translate("TLibrarySync", "Logfiles initialisieren..."));
    TMerge m;
    ConfigureImportRun(m);
    m.SetUseLib(m_tagId);
    // Imports the collected files in one go, logs each and empties both lists for the next folder.
    // The results are matched by position: the ID at index i belongs to file i, and a missing ID
    // becomes -1, which is logged as an error. A simulated run has no IDs at all, so there -1 is
    // logged as added.
    auto importBatch = [&](QList<QPair<QString, int>>& batch, QStringList& shown) {
        if (batch.isEmpty())
            return;
        if (!SimulateOnly)
            ImportFileBatch(m, batch);
        for (int i = 0; i < batch.size(); ++i) {
            int id = -1;
            if (!SimulateOnly)
                id = m.ScanResultTitleIDs.value(i, -1);
            WriteLog(SimulateOnly || id != -1 ? QStringLiteral("Hinzugefügt") : QStringLiteral("Fehler"), shown.at(i));
            m_importedFiles << qMakePair(m_device ? batch.at(i).first : shown.at(i), id);
        }
        batch.clear();
        shown.clear();
    };
    QList<QPair<QString, int>> batch;
    QStringList shown;
    QString lastFolder;
    for (int i = 0; i < work.size(); ++i) {
        if (!IsAudioFile(work.at(i)))
            continue;
        const QString folder = FolderOf(work.at(i));
        // A change of folder closes the current batch. The check comes before the file is
        // appended, so the first file of the new folder starts the next batch.
        if (!batch.isEmpty() && folder.compare(lastFolder, Qt::CaseInsensitive) != 0)
            importBatch(batch, shown);
        lastFolder = folder;
        batch << qMakePair(work.at(i), 0);
        shown << newFiles.at(i);
    }
    // The last folder has no change of folder after it, so its batch is still waiting here.
    importBatch(batch, shown);
    // A file that duplicates a selected track and that no title uses goes.
    for (int i = int(m_importedFiles.size()) - 1; i >= 0; --i) {
        const auto& f = m_importedFiles.at(i);
        // All conditions must hold before a file is deleted: the import gave it the ID of a track
        // already selected, the target is a folder, the file exists, and no title refers to it by
        // name.
        if (f.second != -1 && SelectedTracks.contains(f.second) && !m_device && QFileInfo(f.first).isFile() &&
            TMerge::CountTitlesByFileName(f.first) == 0) {
            WriteLog(QStringLiteral("Gelöscht"), f.first);
            if (!SimulateOnly) {
                QFile::remove(f.first);
                m_importedFiles.removeAt(i);
            }
        }
    }
    // Starts only after the removals above, since ImportedTracks stores positions in
    // m_importedFiles and a later removeAt would make them wrong.
    for (int i = 0; i < m_importedFiles.size(); ++i) {
        const int id = m_importedFiles.at(i).second;
        if (id == -1)
            continue;
        const QString key = QString::number(id);
        // The first file of a track wins. If entries 0 and 3 both have ID 42, ImportedTracks maps
        // "42" to 0 and ImportedCount rises by one.
        if (ImportedTracks.contains(key)) {
            WriteLog(QStringLiteral("Gelöscht"), m_importedFiles.at(i).first);
            continue;
        }
        ImportedTracks.insert(key, i);
        ++ImportedCount;
        TargetFiles.remove(Key(m_importedFiles.at(i).first));
    }
    // Picks up the tracks of the tag that have no file name in tagrel yet, and so has to follow
    // the import that creates them.
    if (!SimulateOnly)
        LoadLibraryTracks(m_tagId, QStringLiteral(" AND (tagrel.filename is null or tagrel.filename ='')"));
    if (OnProgress)
        OnProgress(-1, -1);
}

void TLibrarySync::CreateFolderPlaylists()
{
    // The set has no order of its own; sorting gives the log a repeatable one. An exception is
    // caught per folder, so one unreadable folder does not cost the others their playlist.
    QStringList folders(PlaylistFolders.begin(), PlaylistFolders.end());
    folders.sort(Qt::CaseInsensitive);
    for (const QString& folder : std::as_const(folders)) {
        try {
            CreateFolderPlaylist(folder);
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("playlist of ") + folder, &e);
        }
    }
}

void TLibrarySync::CreateFolderPlaylist(const QString& folderPath)
{
    // PlaylistFolders is filled with paths that end in a slash (see FolderOf). It is cut off here
    // because the names below add their own.
    const QString folder = folderPath.endsWith(QLatin1Char('/')) ? folderPath.chopped(1) : folderPath;
    const QString folderName = folder.section(QLatin1Char('/'), -1);
    QString name = UseFixedPlaylistName ? folder + QStringLiteral("/playlist.m3u") : folder + QLatin1Char('/') + folderName + QStringLiteral(".m3u");
    QStringList artists, albums;
    QList<QPair<QString, QString>> entries;  // sort key, file name
    bool compilation = false;
    QStringList files;
    if (m_device) {
        // The object list covers more than this folder, so the parent path must match exactly;
        // files in subfolders do not count. Entries for which no object ID is found any more are
        // passed over.
        for (const TDevicePathEntry& e : m_devices->ObjectPaths)
            if (FolderOf(e.Path).compare(folder + QLatin1Char('/'), Qt::CaseInsensitive) == 0 && IsAudioFile(e.Path) &&
                !m_devices->getObjectID(e.Path).isEmpty())
                files << e.Path;
    } else {
        for (const QString& f : QDir(folder).entryList(QDir::Files, QDir::Name))
            if (IsAudioFile(f))
                files << folder + QLatin1Char('/') + f;
    }
    for (const QString& file : std::as_const(files)) {
        try {
            QString artist, albumArtist, album, title, track;
            if (m_device) {
                if (!m_devices->ReadMediaProperties(m_devices->getObjectID(file), artist, albumArtist, album, title, track))
                    continue;
            } else {
                TID3Access tags;
                tags.SetFileName(file);
                TID3AccessBase* a = tags.GetAccess();
                if (!a || !a->Valid) {
                    tags.Setactive(false);
                    continue;
                }
                artist = a->Artist;
                album = a->Album;
                title = a->Title;
                track = QString::number(a->TrackNumber);
                compilation = compilation || a->Compilation;
                tags.Setactive(false);
            }
            AddUnique(artists, artist);
            AddUnique(albums, album);
            // The key sorts by album, track, title and artist. The track number is padded to six
            // digits because the comparison is textual: "000002" comes before "000010", whereas
            // "10" would come before "2". Track text that is not a plain number counts as 0.
            entries << qMakePair(album + QLatin1Char('\t') + QStringLiteral("%1").arg(track.toInt(), 6, 10, QLatin1Char('0')) +
                                     QLatin1Char('\t') + title + QLatin1Char('\t') + artist,
                                 file.section(QLatin1Char('/'), -1));
        } catch (const std::exception& e) {
            LogException(kSender, file, &e);
        }
    }
    // With no artists left, GetPlaylistFileName falls back to the album alone, or to the folder
    // name if the albums differ.
    if (compilation)
        artists.clear();
    // Takes precedence over the fixed name and the folder name chosen above.
    if (AutoPlaylistName)
        name = GetPlaylistFileName(folder, artists, albums);
    WriteLog(QStringLiteral("Playliste erzeugt"), name);
    if (SimulateOnly)
        return;
    // Entries with equal keys keep the order in which the files were listed.
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
    });
    QStringList lines;
    for (const auto& e : std::as_const(entries))
        lines << e.second;
    QString written;
    if (!m_device) {
        // With nothing to list, an old playlist would only point to files that are gone. rmdir
        // removes empty directories only, so a folder that still holds anything stays.
        if (lines.isEmpty()) {
            QFile::remove(name);
            QDir().rmdir(folder);
            return;
        }
        TPlaylistTool::SavePlaylistFile(lines, name, written, false);
        return;
    }
    // The old playlist goes first, even if no new one follows: a folder without entries ends up
    // without a playlist.
    const QString existing = m_devices->getObjectID(name);
    if (!existing.isEmpty())
        m_devices->deleteObject(existing, false);
    if (lines.isEmpty())
        return;
    // The device cannot be written to by path, so the list is saved to a local temporary file,
    // transferred as an object into the folder and the local file is removed afterwards.
    const QString temp = CreateTempFileName(QStringLiteral(".m3u"), true);
    TPlaylistTool::SavePlaylistFile(lines, temp, written, false);
    QString newId;
    m_devices->CreateObjectWithContent(m_devices->GetFolderObjectID(folder), written, newId, {},
                                       QStringLiteral("{1A33F7E4-AF13-48F5-994E-77369DFE04A3}"), name.section(QLatin1Char('/'), -1), name);
    QFile::remove(written);
}
