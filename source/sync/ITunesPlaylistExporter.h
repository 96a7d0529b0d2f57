#pragma once
// TITunesPlaylistExporter mirrors a folder tree into iTunes without the
// library database: every folder of music files becomes one user playlist,
// the folder hierarchy becomes a hierarchy of playlist folders; in playlist
// file mode every playlist file (M3U, M3U8, PLS) of the tree becomes a
// playlist instead. Afterwards it can remove tracks whose files vanished,
// playlists that became empty and empty folders below the target.
//
// Use: create (this starts iTunes; failing to reach it raises EMelomark),
// LoadFolders, set the options, Export(source folder, iTunes target path)
// once or more; Messages holds the lines of what failed in the last run.
// Cancel stops between items; what was made until then stays in iTunes.
// All on the calling thread; events are processed between items.
#include "sync/ITunesFolderData.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class IiTunes;
class IITOperationStatus;
class TTrackTagReader;

class TITunesPlaylistExporter {
public:
    TITunesPlaylistExporter();
    ~TITunesPlaylistExporter();
    TITunesPlaylistExporter(const TITunesPlaylistExporter&) = delete;
    TITunesPlaylistExporter& operator=(const TITunesPlaylistExporter&) = delete;

    std::shared_ptr<IiTunes> iTunes;
    std::unique_ptr<TITunesFolderAccess> FolderAccess;
    QString SourceRoot; // ends with "/"
    QString TargetRoot; // an iTunes path without trailing "\\"; empty: the top level
    QStringList Messages;
    std::function<void(const QString& text)> OnStatus;
    std::function<void(int position, int maximum)> OnProgress;
    bool RemoveMissingFiles = true;
    bool CreateFolders = true;
    bool RemoveEmptyFolders = true;
    bool IncludeVideoFiles = true;
    bool RecurseSubFolders = true;
    bool PlaylistFileMode = false;

    void LoadFolders();
    void readFoldersFromITunes();
    // One run; then iTunes keeps the changes (raises when it cannot).
    void Export(const QString& sourceFolder, const QString& targetPath);
    void Cancel() { m_cancel = true; }
    bool Cancelled() const { return m_cancel; }
    // Waits (at most about five seconds) while the added file is in progress.
    void WaitForITunes(const std::shared_ptr<IITOperationStatus>& status);

    // The iTunes path of a source folder: TargetRoot and the folder's path
    // below SourceRoot, every name escaped.
    QString MapFolderToITunesPath(const QString& folder) const;
    void ExportFolder(const QString& folder);
    void ExportPlaylistFile(const QString& playlistFile, const QString& place);
    void CollectPlaylistFiles(TItunesFolderData* entry, QSet<QString>& files);
    void RemoveMissingTracks(TItunesFolderData* entry);
    int CountFolderItems(const QString& path);
    void CleanFolder(const QString& path);
    void CleanTarget(const QString& path);

private:
    void status(const QString& text);
    void progress(int position, int maximum);
    void slowCall(const char* what, double seconds);

    bool m_cancel = false;
    int m_slowCalls = 0;
    int m_cleanPosition = 0;
    int m_cleanTotal = 0;
    std::unique_ptr<TTrackTagReader> m_tags;
};
