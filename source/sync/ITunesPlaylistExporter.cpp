/*
 * Brings a folder tree on disk into iTunes, either as one playlist per folder (or one for all)
 * filled with its media files, or by restoring each playlist file found as a playlist of its own.
 * LoadFolders reads the existing playlists into FolderAccess and has to run before Export, which
 * looks up its targets there. Export normalises the two roots, then ExportFolder walks the tree,
 * and CleanTarget can follow to clear out what is empty. The walk handles events between steps and
 * tests m_cancel after them, and failures on single files are collected in Messages without
 * stopping the run.
 */
#include "sync/ITunesPlaylistExporter.h"

#include "core/Errors.h"
#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/TextUtils.h"
#include "core/Translator.h"
#include "player/PlaylistTool.h"
#include "sync/ITunesAccessInternal.h"
#include "sync/ITunesAutomation.h"
#include "sync/ITunesTrackTags.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <algorithm>

using itunes::PumpEvents;
using itunes::Quoted;

namespace {

const char* const kSender = "TITunesPlaylistExporter";
// Two backslash characters. Alone they name the top level of the library, a case that TargetRoot
// holds as an empty string.
const QString kSeparator = QStringLiteral("\\\\");

const TTranslator Tr("TITunesPlaylistExporter");

QString WithSlash(const QString& folder) { return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'); }

} // namespace

TITunesPlaylistExporter::TITunesPlaylistExporter()
{
    iTunes = CreateITunesApp();
    // The export works without this setting, so a refusal is only logged. A failure of
    // CreateITunesApp above does leave the constructor.
    try {
        iTunes->SetForceToForegroundOnDialog(true);
    } catch (...) {
        LogCaught();
    }
    FolderAccess = std::make_unique<TITunesFolderAccess>(iTunes);
    Messages.reserve(100);
}

TITunesPlaylistExporter::~TITunesPlaylistExporter() = default;

void TITunesPlaylistExporter::status(const QString& text)
{
    // An exception from the handler must not get out: LoadFolders calls this from a destructor,
    // where an escaping exception would end the program.
    try {
        if (OnStatus)
            OnStatus(text);
    } catch (...) {
        LogCaught();
    }
}

// A call with (-1, -1) tells the handler that the current step is over. CleanTarget sends it from
// a destructor, so exceptions are held back here as in status.
void TITunesPlaylistExporter::progress(int position, int maximum)
{
    try {
        if (OnProgress)
            OnProgress(position, maximum);
    } catch (...) {
        LogCaught();
    }
}

void TITunesPlaylistExporter::slowCall(const char* what, double seconds)
{
    // At most ten slow calls are logged until Export sets the counter back to zero, which keeps a
    // sluggish iTunes from flooding the log.
    if (seconds > 2.0 && m_slowCalls < 10) {
        ++m_slowCalls;
        WriteLog(kSender, LOG_DEBUG,
                 QLatin1String(what) + QLocale(QLocale::English).toString(seconds, 'f', 2) + QStringLiteral(" sec."));
    }
}

void TITunesPlaylistExporter::LoadFolders()
{
    status(Tr("Playlistenstruktur von iTunes wird eingelesen..."));
    // The destructor empties the status text on every way out, also when reading the playlists
    // throws.
    struct Clear {
        TITunesPlaylistExporter* e;
        ~Clear() { e->status(QString()); }
    } clear{this};
    readFoldersFromITunes();
    // Runs once, after the entries have been added, not once per entry.
    FolderAccess->RebuildTree();
}

void TITunesPlaylistExporter::readFoldersFromITunes()
{
    const auto playlists = iTunes->LibrarySource()->Playlists();
    const int count = playlists->Count();
    // iTunes collections count from 1, so the last valid index is count itself.
    for (int i = 1; i <= count; ++i) {
        progress(i, count);
        // Each playlist has its own try block, so one that iTunes fails to deliver is logged and
        // the rest are still read.
        try {
            const auto playlist = playlists->Item(i);
            if (playlist->Kind() != ITPlaylistKindUser)
                continue;
            std::shared_ptr<IITUserPlaylist> user;
            try {
                user = AsUserPlaylist(playlist);
            } catch (const std::exception& e) {
                LogException(kSender, QStringLiteral("Cannot cast playlist %1 to IITUserPlaylist").arg(Quoted(playlist->Name())), &e);
                continue;
            }
            auto entry = std::make_unique<TItunesFolderData>(user);
            // Read before the call below: the order in which arguments are evaluated is not fixed,
            // so entry could already be moved from when IsFolder is fetched.
            const bool folder = entry->IsFolder;
            FolderAccess->AddFolder(std::move(entry), folder);
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("readFoldersFromITunes"), &e);
        }
    }
    progress(-1, -1);
}

// Polls the operation every 100 ms and gives up after 51 sleeps, about 5.1 seconds. Giving up is
// no error: the caller goes on with the next file while iTunes may still be busy. A null operation
// means there is nothing to wait for, and an exception while polling is logged and ends the wait.
void TITunesPlaylistExporter::WaitForITunes(const std::shared_ptr<IITOperationStatus>& operation)
{
    try {
        for (int sleeps = 0; operation;) {
            if (!operation->InProgress())
                return;
            QThread::msleep(100);
            if (++sleeps >= 51)
                return;
            PumpEvents();
            if (m_cancel)
                return;
        }
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("WaitForITunes"), &e);
    }
}

void TITunesPlaylistExporter::Export(const QString& sourceFolder, const QString& targetPath)
{
    m_slowCalls = 0;
    m_cancel = false;
    Messages.clear();
    SourceRoot = WithSlash(QDir::cleanPath(sourceFolder));
    TargetRoot = targetPath;
    // The target ends up empty or with a leading and no trailing separator, so that further names
    // can be appended: "Music" and "\\Music\\" both become "\\Music", and a lone separator becomes
    // an empty string.
    if (TargetRoot.endsWith(kSeparator))
        TargetRoot.chop(2);
    if (!TargetRoot.isEmpty() && !TargetRoot.startsWith(kSeparator))
        TargetRoot = kSeparator + TargetRoot;
    ExportFolder(QDir::cleanPath(sourceFolder));
    // Cleaning comes after the whole tree is exported, so playlists that this run has just filled
    // are not taken for empty ones.
    if (RemoveEmptyFolders && !m_cancel)
        CleanTarget(targetPath);
    status(QString());
    iTunes->Flush();
}

void TITunesPlaylistExporter::CleanTarget(const QString& path)
{
    m_cleanPosition = 0;
    struct End {
        TITunesPlaylistExporter* e;
        ~End() { e->progress(-1, -1); }
    } end{this};
    // Counted up front because CleanFolder removes entries while it works. Position and total are
    // members, so the recursive calls advance one common progress value.
    m_cleanTotal = CountFolderItems(path);
    CleanFolder(path);
}

// Cuts SourceRoot off by its length without comparing it, so folder has to be the source folder or
// lie below it. With SourceRoot "C:/Music/" and TargetRoot "\\Import", the folder
// "C:/Music/Rock/Live" gives "\\Import\\Rock\\Live", and "C:/Music" itself gives "\\Import".
QString TITunesPlaylistExporter::MapFolderToITunesPath(const QString& folder) const
{
    const QString relative = WithSlash(folder).mid(SourceRoot.size());
    if (relative.isEmpty())
        return TargetRoot.isEmpty() ? kSeparator : TargetRoot;
    // Folder names here may hold a backslash: each name is escaped whole.
    QStringList names = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (QString& name : names)
        name = TITunesFolderAccess::EscapeITunesName(name);
    return TargetRoot + kSeparator + names.join(kSeparator);
}

void TITunesPlaylistExporter::ExportFolder(const QString& folder)
{
    if (m_cancel)
        return;
    status(Tr("Verarbeite") + QLatin1Char(' ') + folder);
    // Without CreateFolders each subfolder gets the same place, so the whole tree feeds one
    // target.
    QString place = CreateFolders ? MapFolderToITunesPath(folder) : TargetRoot;
    if (place == kSeparator)
        place.clear();
    QString name;
    // For media files the last part of the path is the playlist and the rest its folder:
    // "\\Import\\Rock" becomes place "\\Import" and name "Rock". "\\Rock" leaves place empty,
    // which turns into the top level below, and an empty target yields a playlist named "Playlist"
    // there. In PlaylistFileMode the path stays whole, since each list file brings its own name.
    if (!PlaylistFileMode) {
        const qsizetype cut = place.lastIndexOf(kSeparator);
        name = cut >= 0 ? place.mid(cut + 2) : place;
        place = cut >= 0 ? place.left(cut) : QString();
    }
    if (place.isEmpty())
        place = kSeparator;
    if (name.isEmpty())
        name = QStringLiteral("Playlist");

    TItunesFolderData* playlist = nullptr;
    // Upper-case paths of the files already in the playlist, so that a repeated export adds only
    // what is new.
    QSet<QString> known;
    known.reserve(1000);
    const bool placeExists = place == kSeparator || FolderAccess->FindByPath(place, true);
    if (placeExists) {
        playlist = FolderAccess->FindByPath((place == kSeparator ? QString() : place) + kSeparator + name, false);
        if (playlist)
            CollectPlaylistFiles(playlist, known);
        else if (place != kSeparator)
            FolderAccess->ForceFolderPath(place);
    } else {
        // A missing target is not created without CreateFolders; the folder is then passed over
        // together with its subfolders.
        if (!CreateFolders)
            return;
        FolderAccess->ForceFolderPath(place);
    }

    QDir dir(folder);
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    const QStringList subFolders = RecurseSubFolders ? dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)
                                                     : QStringList();
    // Each file can count twice, once when its tags are read and once when it is added. With 10
    // files, 8 of them media and 3 of those already known, the position reaches 8 and then 13 of
    // 20 before the closing (-1, -1).
    const int maximum = int(files.size()) * 2;
    int position = 0;
    struct TSortEntry {
        QString Key;
        qsizetype Index;
    };
    std::vector<TSortEntry> sorted;
    QStringList paths;
    for (const QString& fileName : files) {
        PumpEvents();
        if (m_cancel)
            return;
        const QString path = dir.filePath(fileName);
        if (PlaylistFileMode) {
            if (IsPlaylistFile(fileName)) {
                status(Tr("Verarbeite") + QLatin1Char(' ') + folder + QLatin1Char('/') + fileName);
                ExportPlaylistFile(path, place);
            }
            // Nothing reaches the sort list in this mode, so no playlist is made for the folder
            // itself.
            continue;
        }
        if (!IsAudioFile(fileName) && !(IncludeVideoFiles && IsVideoFile(fileName)))
            continue;
        progress(++position, maximum);
        if (known.contains(path.toUpper()))
            continue;
        // Created when the first new file needs it and then kept for the following folders.
        if (!m_tags)
            m_tags = std::make_unique<TTrackTagReader>();
        TTrackTags tags;
        QString key = fileName;
        // The key orders by album, then track, then title, with the file name as the last resort.
        // The track number is padded to four digits because keys are compared as text: 7 becomes
        // "0007" and sorts before "0012", while a plain "7" would sort after "12". A file whose
        // tags cannot be read is sorted by its file name alone.
        if (m_tags->Read(path, tags))
            key = tags.Album.toLower() + QLatin1Char('\t') + QStringLiteral("%1").arg(tags.TrackNumber, 4, 10, QLatin1Char('0'))
                + QLatin1Char('\t') + tags.Title.toLower() + QLatin1Char('\t') + fileName;
        // The index is the place that path takes in the next statement, so the entry has to be
        // pushed before paths grows.
        sorted.push_back({key, paths.size()});
        paths << path;
    }
    std::stable_sort(sorted.begin(), sorted.end(), [](const TSortEntry& a, const TSortEntry& b) {
        return a.Key.compare(b.Key, Qt::CaseInsensitive) < 0;
    });
    // A playlist is created only when there is something to put in, so folders without media files
    // leave none behind. The name was cut from an escaped path, while CreatePlaylist is given the
    // plain one.
    if (!sorted.empty() && !playlist)
        playlist = FolderAccess->CreatePlaylist(place, TITunesFolderAccess::UnescapeITunesName(name));
    for (const TSortEntry& entry : sorted) {
        // Leaves only this loop, so that the closing progress call below is still made.
        if (m_cancel)
            break;
        progress(++position, maximum);
        const QString& path = paths.at(entry.Index);
        try {
            // Thrown inside the try block so that a missing playlist is reported for each file in
            // the same way as a failed add.
            if (!playlist || !playlist->Playlist)
                throw EMelomark(QStringLiteral("Playlist not assigned"));
            // Waiting here gives iTunes time to finish one file before the next is handed over.
            WaitForITunes(playlist->Playlist->AddFile(AddLongPathPrefix(path)));
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("data.Playlist.AddFile(%1)").arg(Quoted(path)), &e);
            Messages << Tr("Datei \"%1\" kann nicht in iTunes hinzugefügt werden: %2").arg(path, QString::fromUtf8(e.what()));
        }
    }
    progress(-1, -1);
    for (const QString& sub : subFolders) {
        if (m_cancel)
            break;
        ExportFolder(dir.filePath(sub));
    }
    // Runs last, when the new files are in and the subfolders are done, and is left out after a
    // cancel.
    if (RemoveMissingFiles && playlist && !m_cancel)
        RemoveMissingTracks(playlist);
}

// Creates or replaces the one playlist named after the list file, then adds the entries in file
// order. Only the last extension is taken off the name: "Best.of.m3u" gives "Best.of".
void TITunesPlaylistExporter::ExportPlaylistFile(const QString& playlistFile, const QString& place)
{
    const QFileInfo info(playlistFile);
    const QString name = info.completeBaseName();
    const QString folder = info.absolutePath();
    QSet<QString> added;
    added.reserve(10000);
    TItunesFolderData* playlist = nullptr;
    // Empty at the top level, because appending a separator to a separator would yield a path with
    // an empty first name.
    const QString prefix = place == kSeparator ? QString() : place;
    if (place == kSeparator || FolderAccess->FindByPath(place, true)) {
        // The lookup takes a path and needs the name escaped, whereas CreatePlaylist takes the
        // plain name.
        TItunesFolderData* existing =
            FolderAccess->FindByPath(prefix + kSeparator + TITunesFolderAccess::EscapeITunesName(name), false);
        if (existing) {
            // Restoring replaces the playlist: it gets exactly the file's entries.
            if (!existing->Playlist || existing->Playlist->Kind() != ITPlaylistKindUser || existing->Playlist->Smart()
                || existing->Playlist->SpecialKind() != ITUserPlaylistSpecialKindNone)
                return;
            // The parent is fetched before Delete, as the old playlist can no longer be asked for
            // it afterwards.
            const auto parent = existing->Playlist->Parent();
            try {
                existing->Playlist->Delete();
            } catch (const std::exception& e) {
                LogException(kSender, QStringLiteral("Playlist %1 could not be deleted, skipping").arg(Quoted(prefix + kSeparator + name)), &e);
                return;
            }
            // The new playlist goes where the old one was: into its parent folder, or to the top
            // level when there was no parent.
            const auto created = parent ? parent->CreatePlaylist(name) : iTunes->CreatePlaylist(name);
            // The entry in FolderAccess is kept and only given the new iTunes object, so existing
            // can go on being used below.
            FolderAccess->ReplacePlaylist(existing, AsUserPlaylist(created));
            playlist = existing;
        } else {
            playlist = FolderAccess->CreatePlaylist(place, name);
        }
    } else {
        if (!CreateFolders)
            return;
        FolderAccess->ForceFolderPath(place);
        playlist = FolderAccess->CreatePlaylist(place, name);
    }
    QStringList lines;
    try {
        TPlaylistTool::LoadPlaylistLines(playlistFile, lines);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Cannot read %1").arg(Quoted(playlistFile)), &e);
        Messages << QString::fromUtf8(e.what());
        return;
    }
    // PLS files name their entries in keys; the M3U view of them is the list.
    if (playlistFile.endsWith(QLatin1String(".pls"), Qt::CaseInsensitive)) {
        TPlaylistTool tool(-1, QString(), playlistFile);
        lines = tool.Entries;
    }
    for (int i = 0; i < lines.size(); ++i) {
        progress(i, int(lines.size()) - 1);
        const QString line = lines.at(i).trimmed();
        // Comment lines ("#EXTINF", "#EXTM3U") name no file.
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QString entry = TPlaylistTool::ExpandPlaylistEntry(WithSlash(folder), line);
        // Repeated entries are added once, ignoring case. The entry is noted before the file is
        // looked for, so a missing file that is listed twice is also reported once.
        if (added.contains(entry.toUpper()))
            continue;
        added.insert(entry.toUpper());
        try {
            if (SafeFileExists(AddLongPathPrefix(entry))) {
                if (!playlist || !playlist->Playlist)
                    throw EMelomark(QStringLiteral("Playlist not assigned"));
                WaitForITunes(playlist->Playlist->AddFile(AddLongPathPrefix(entry)));
            } else {
                Messages << entry + QStringLiteral(" does not exist (") + folder + QStringLiteral("  ") + line + QLatin1Char(')');
            }
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("Error adding file %1 to playlist").arg(Quoted(entry)), &e);
            Messages << QStringLiteral("error adding %1: %2").arg(Quoted(entry), QString::fromUtf8(e.what()));
        }
    }
    progress(-1, -1);
}

// Gathers locations in the form ExportFolder looks them up in, without the long path prefix and in
// upper case; changing one side alone would make every file look new. A track that fails is logged
// and left out, so its file may be added again.
void TITunesPlaylistExporter::CollectPlaylistFiles(TItunesFolderData* entry, QSet<QString>& files)
{
    if (!entry || !entry->Playlist)
        return;
    const auto tracks = entry->Playlist->Tracks();
    const int count = tracks ? tracks->Count() : 0;
    for (int i = 1; i <= count; ++i) {
        try {
            const auto track = tracks->Item(i);
            if (track->Kind() != ITTrackKindFile)
                continue;
            const double start = GetPerfSeconds();
            const auto file = AsFileTrack(track);
            slowCall("3. Long duration for cast as IITFileOrCDTrack: ", GetPerfSeconds() - start);
            if (!file) {
                WriteLog(kSender, LOG_ERROR, QStringLiteral("Cannot cast Track %1 as IITFileOrCDTrack").arg(Quoted(track->Name())));
                continue;
            }
            files.insert(RemoveLongPathPrefix(file->Location()).toUpper());
        } catch (const std::exception&) {
            LogCaught();
        }
    }
}

void TITunesPlaylistExporter::RemoveMissingTracks(TItunesFolderData* entry)
{
    if (!entry || !entry->Playlist)
        return;
    const auto tracks = entry->Playlist->Tracks();
    if (!tracks)
        return;
    status(Tr("Überprüfe Playliste..."));
    const int total = tracks->Count();
    int done = 0;
    // Goes backwards because a deletion moves the later tracks down by one. If track 3 of 5 is
    // deleted, the old 4 becomes 3, but it has been checked already and the loop goes on with 2.
    for (int i = total; i >= 1; --i) {
        PumpEvents();
        if (m_cancel)
            break;
        progress(++done, total);
        // Declared outside the try block so that the message can name the track; it stays empty if
        // fetching the track itself fails.
        QString trackName;
        try {
            const auto track = tracks->Item(i);
            trackName = track->Name();
            // Only file tracks can be missing on disk; other kinds, such as streams, stay in the
            // playlist.
            if (track->Kind() != ITTrackKindFile)
                continue;
            double start = GetPerfSeconds();
            const auto file = AsFileTrack(track);
            slowCall("1. Long duration for cast as IITFileOrCDTrack: ", GetPerfSeconds() - start);
            if (!file) {
                WriteLog(kSender, LOG_ERROR, QStringLiteral("Cannot cast Track %1 as IITFileOrCDTrack").arg(Quoted(trackName)));
                continue;
            }
            if (!SafeFileExists(AddLongPathPrefix(file->Location()))) {
                start = GetPerfSeconds();
                track->Delete();
                slowCall("2. Long duration for tracks.delete: ", GetPerfSeconds() - start);
                PumpEvents();
            }
        } catch (const std::exception& e) {
            LogException(kSender,
                         QStringLiteral("Cannot remove track %1 from playlist %2").arg(Quoted(trackName), Quoted(entry->Name)), &e);
            Messages << Tr("Kann Datei nicht aus Playliste entfernen") + QStringLiteral(": ") + trackName + QLatin1Char('(')
                    + QString::fromUtf8(e.what()) + QLatin1Char(')');
        }
    }
    status(QString());
    progress(-1, -1);
}

// Counts each child, folders included, plus what lies below the folders, to match the one step
// CleanFolder takes per child. A folder with three playlists and a subfolder holding two more
// gives 4 + 2 = 6. Top-level entries are not counted themselves, and an unknown path gives 0.
int TITunesPlaylistExporter::CountFolderItems(const QString& path)
{
    if (path.isEmpty() || path == kSeparator) {
        int sum = 0;
        for (TItunesFolderData* top : FolderAccess->TopLevel())
            if (top->IsFolder)
                sum += CountFolderItems(top->Path);
        return sum;
    }
    TItunesFolderData* folder = FolderAccess->FindByPath(path, true);
    if (!folder)
        return 0;
    int count = int(folder->Children.size());
    for (TItunesFolderData* child : folder->Children)
        if (child->IsFolder)
            count += CountFolderItems(path + kSeparator + TITunesFolderAccess::EscapeITunesName(child->Name));
    return count;
}

void TITunesPlaylistExporter::CleanFolder(const QString& path)
{
    if (path.isEmpty() || path == kSeparator) {
        // Playlists at the top level are never touched.
        const TItunesFolderCopyList top = FolderAccess->TopLevel();
        for (TItunesFolderData* entry : top)
            if (entry->IsFolder && !m_cancel)
                CleanFolder(entry->Path);
        progress(-1, -1);
        return;
    }
    TItunesFolderData* folder = FolderAccess->FindByPath(path, true);
    if (!folder)
        return;
    status(Tr("Entferne leere Ordner..."));
    // Backwards, since removing entry i shifts only entries that have already been handled.
    for (qsizetype i = folder->Children.size() - 1; i >= 0; --i) {
        progress(++m_cleanPosition, m_cleanTotal);
        PumpEvents();
        if (m_cancel)
            return;
        TItunesFolderData* child = folder->Children.at(i);
        try {
            if (child->IsFolder) {
                // The subfolder is cleaned first, so that the check for empty folders further down
                // sees what is left of it.
                CleanFolder(path + kSeparator + TITunesFolderAccess::EscapeITunesName(child->Name));
                continue;
            }
            // Smart and special playlists fill themselves: an empty one is
            // no leftover of an export.
            if (!RemoveMissingFiles || !child->Playlist || child->Playlist->Kind() != ITPlaylistKindUser || !child->IsEditable)
                continue;
            const auto tracks = child->Playlist->Tracks();
            try {
                // A playlist without a track list starts at 0 and skips the loop. Deleting from
                // the end keeps the lower indexes valid.
                for (int j = tracks ? tracks->Count() : 0; j >= 1; --j) {
                    try {
                        const auto track = tracks->Item(j);
                        if (track->Kind() != ITTrackKindFile)
                            continue;
                        const auto file = AsFileTrack(track);
                        if (!file)
                            continue;
                        const QString location = file->Location();
                        if (SafeFileExists(AddLongPathPrefix(location)))
                            continue;
                        WriteLog(kSender, LOG_DEBUG,
                                 QStringLiteral("deleting nonexisting track %1 from playlist %2.").arg(Quoted(location), Quoted(child->Name)));
                        track->Delete();
                    } catch (const std::exception& e) {
                        LogException(kSender, QStringLiteral("Cannot cast/delete Track %1 as IITFileOrCDTrack").arg(j), &e);
                    }
                }
            } catch (const std::exception& e) {
                LogException(kSender, QStringLiteral("Internal error "), &e);
            }
            // Reached only with RemoveMissingFiles. A playlist that was empty before the run is
            // deleted just as one emptied by the loop above, while one that still holds a track of
            // another kind stays.
            if (!tracks || tracks->Count() == 0) {
                try {
                    child->Playlist->Delete();
                    PumpEvents();
                    // Done only after Delete has succeeded: if that throws, the entry stays and
                    // its folder still counts as filled.
                    folder->Children.removeAt(i);
                } catch (const std::exception& e) {
                    LogException(kSender, QStringLiteral("Failed deleting playlist ") + Quoted(child->Name), &e);
                }
            }
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("Failed on processing playlist ") + Quoted(folder->Name), &e);
        }
    }
    if (!RemoveEmptyFolders)
        return;
    // Deletes subfolders with no children left, for example one that lost its last playlist in the
    // recursive call above.
    for (TItunesFolderData* child : folder->Children) {
        if (!child->IsFolder || !child->Children.isEmpty() || !child->Playlist)
            continue;
        try {
            child->Playlist->Delete();
            PumpEvents();
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("Failed deleting folder ") + Quoted(child->Name), &e);
        }
    }
    // The top-level branch only recurses, so a folder with ParentID -1 has to be deleted by its
    // own call. Other folders are left to their parent's call, so a nested folder given as the
    // starting path is kept even when empty.
    if (folder->Children.isEmpty() && folder->ParentID == -1 && folder->Playlist) {
        try {
            folder->Playlist->Delete();
            PumpEvents();
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("Failed deleting folder ") + Quoted(folder->Name), &e);
        }
    }
}
