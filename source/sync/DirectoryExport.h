#pragma once
// The export of library titles into a folder on disk or on a portable
// device: artist and album folders as the library's folder rules and the
// export masks lay them out, file names from the name templates, the
// library's current tag values written into each copy, optional transcoding
// in background encoders, the artists' and albums' pictures copied along,
// and a report of what failed.
#include "media/ExportDirOptions.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TDebugAdoQuery;
class TMerge;
class TMkThread;
class TPortableDeviceManager;
class TProgramGroup;

class TDirectoryExport {
public:
    TDirectoryExport();
    ~TDirectoryExport();
    TDirectoryExport(const TDirectoryExport&) = delete;
    TDirectoryExport& operator=(const TDirectoryExport&) = delete;

    // The stored options (TExportDirSettings::Load plus the two masks),
    // read by LoadOptions; they may be changed before Run.
    TExportDirSettings Options;
    void LoadOptions();

    // Which levels of folders the copies get, from the node the titles come
    // from (ids -1 when the node has none): an album node only the album
    // level, an artist node artist and album, a folder node everything; the
    // library folder path only outside the file-system view. "No
    // sub-folders" switches all three off.
    bool FolderPath = true;
    bool ArtistLevel = true;
    bool AlbumLevel = true;
    bool FileSystemView = false;
    void SetNode(int folderId, int artistId, int albumId, bool fileSystemView);

    // Source file name and track id of each title, in export order.
    QList<QPair<QString, int>> Titles;

    std::function<void()> OnIdle;
    std::function<void(int position, int maximum)> OnProgress;
    std::function<void(const QString&)> OnStatus;

    // The export into folder (a disk folder or a device path). False when it
    // stopped early: the device could not be prepared, or a title is no
    // longer in the library (Error says which); what was copied stays.
    bool Run(const QString& folder);
    // Titles not yet begun are skipped; running encoders are ended (with
    // whatever they started) and their output and input copy are dropped.
    // Run returns only when every encoder of the run has been reaped.
    void Cancel();
    bool Cancelled() const { return m_cancelled; }

    QString Error;
    QStringList Failures;
    int FailCount = 0;
    QStringList TranscodeErrors;
    // The target of every title copied (the encoded name when transcoded).
    QStringList ExportedFiles;
    // Whether this run transcoded (the encoder was asked for and found).
    bool Transcoding() const { return m_transcode; }

    // The closing message when titles failed or encoders reported errors:
    // "%d Titel konnte(n) nicht kopiert werden." with the encoder errors
    // (at most five lines); empty when all went well.
    QString ResultMessage() const;
    // Writes Failures as "ExportFailed.txt" in the data folder (UTF-16 with
    // byte-order mark, CR LF); its name, or empty when it could not be written.
    QString SaveFailures() const;
    static QString FailureFileName();

    // The recent export folders: the folder (without a leading "&") moves to
    // the top unless it is already among the first nine; at most ten stay.
    static void AddRecentFolder(QStringList& folders, const QString& folder);

    // Writes the library's values of the title in the current row of the
    // export query into file; false (logged) when the file could not be tagged.
    // writeError tells a write that failed (its error; the file may be
    // damaged) from a format that takes no tags or a file that may not be
    // written (0; the file is as it was).
    static bool SetTagsToFile(const QString& file, TDebugAdoQuery& row, int* writeError = nullptr);
    // The per-title statement, its track id bound.
    static QString TitleQueryText();

private:
    void ExportTitle(const QString& source, int trackId, int number, int count);
    QString TitleFolder(TDebugAdoQuery& row, int trackId, const QString& maskPath);
    QString FolderPathOf(int folderId);
    bool MakeFolder(const QString& folder);
    void ExportMetadata(const QString& idColumn, int dataType, int id, const QString& targetFolder);
    void StartTranscoder(const QString& copy, const QString& source, const QString& target);
    void TranscoderDone(TMkThread* thread);
    bool Upload(const QString& localFile, const QString& devicePath, const QString& contentType);
    void AddFailure(const QString& text);
    void WaitForTranscoders(int atMost);
    void Idle();

    struct TJob {
        QString Source;
        QString Output;
        QString Target;
    };
    std::unique_ptr<TMerge> m_merge;
    std::unique_ptr<TPortableDeviceManager> m_device;
    QHash<TMkThread*, TJob> m_transcoders;
    // The encoders of the running export (core/ExecuteProgram.h).
    std::shared_ptr<TProgramGroup> m_programs;
    QHash<int, QString> m_folderPaths;
    QSet<QString> m_picturesDone;
    QString m_root;
    QString m_targetExtension;
    bool m_transcode = false;
    bool m_maskFolderSeen = false;
    bool m_cancelled = false;
};
