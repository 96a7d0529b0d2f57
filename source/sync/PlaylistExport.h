#pragma once
// Copying every file of one playlist (M3U, M3U8 or PLS) flat into one target
// folder: each copy is named from a file-name template over its own tags, with
// the entry's position as "%sequence%", its track number becomes that
// position, it may go through a command-line encoder on the way, and a
// playlist of the copies may be written beside them. The target may also be a
// folder on a portable device. Missing entries, failed copies and encoder
// errors are collected in an error log the user can open afterwards.
//
// Everything runs on the calling (main) thread except the encoders: at most
// one transcoder thread per processor, whose completion comes back on the main
// thread while the run waits. The export dialog presents this run; mmkcli
// playlist export runs it without a window.
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TMkThread;
class TPortableDeviceManager;
class TProgramGroup;

// What the dialog stores: the export's own values in the library's settings
// (section Settings), the encoder's in the settings store
// (Settings\PlaylistExport\Transcode).
struct TPlaylistExportSettings {
    QString Template = QStringLiteral("$num(%sequence%, 3) - %title%");
    QString Source;
    QString Target;
    int MaxLen = 255;
    bool CreateTargetPlaylist = true;
    QString TargetPlaylistName = QStringLiteral("playlist.m3u");

    int LAMEQuality = 2;
    bool Transcode = false;
    bool TranscodeSameType = false;
    int EncoderPage = 0; // 0 the LAME page, 1 user-defined
    QString CommandLine;
    QString Extension = QStringLiteral("mp3");

    static TPlaylistExportSettings Load();
    // At the start of an export: template, source, target, length.
    void SaveStart() const;
    // When the dialog closes: the encoder settings, the target playlist.
    void SaveClose() const;
};

// The options of one run.
struct TPlaylistExportOptions {
    QString Playlist;
    QString Target;
    QString Template = QStringLiteral("$num(%sequence%, 3) - %title%");
    int MaxLen = 255;
    bool EmptyTarget = false;
    bool Transcode = false;
    // Also files that already have the target extension.
    bool TranscodeSameType = false;
    // Uncompressed WAV instead of the encoder (the copies get ".wav").
    bool WriteWav = false;
    QString CommandLine;
    // Without a dot ("mp3").
    QString Extension = QStringLiteral("mp3");
    bool CreatePlaylist = false;
    QString PlaylistName = QStringLiteral("playlist.m3u");
};

class TPlaylistExport {
public:
    TPlaylistExport();
    ~TPlaylistExport();
    TPlaylistExport(const TPlaylistExport&) = delete;
    TPlaylistExport& operator=(const TPlaylistExport&) = delete;

    TPlaylistExportOptions Options;

    // Called between entries and about every 50 ms while encoders run (the
    // window processes its messages there).
    std::function<void()> OnIdle;
    std::function<void(int position, int maximum)> OnProgress;

    // What must hold before a run: an existing target folder (or a device
    // path) and an existing playlist file. False with the user's message.
    bool CheckStart(QString& message) const;
    // The export (the checks above are the caller's). Never raises for a
    // single file; what failed is in ErrorLog. A playlist that cannot be read
    // raises EMelomark with the reason before anything is changed.
    void Run();
    // Entries not yet begun are skipped; the encoders in hand are ended
    // (with whatever they started) and their output is dropped; no target
    // playlist is written. Run returns only when every encoder of the run
    // has been reaped.
    void Cancel();

    bool Running() const { return m_running; }
    bool Cancelled() const { return m_cancelled; }
    bool TargetIsDevice() const { return m_targetIsDevice; }
    // The entries as read from the playlist.
    QStringList EntryFiles;
    // Why the playlist could not be read; empty when it was.
    QString ReadError;
    // Target names of all copies in the order they were made.
    QStringList ExportedFiles;
    QStringList ErrorLog;
    int MissingCount = 0;
    // Entries that are no music files (the tag layer does not read them as
    // audio): not exported, and named in ErrorLog.
    int RefusedCount = 0;
    int ExportedCount = 0;
    // Whether and with how many digits the fallback name of an untagged file
    // is prefixed with its position.
    bool SequencePrefix = false;
    int SequenceWidth = 2;
    // The target playlist written (empty when none).
    QString WrittenPlaylist;

    // The box after a run that was not cancelled: its text and whether it
    // offers the error log (a warning with Yes and No).
    QString SummaryText() const;
    bool SummaryOffersLog() const { return MissingCount > 0 || RefusedCount > 0 || !ErrorLog.isEmpty(); }
    // "Export abgebrochen, %d Datei(en) wurden exportiert."
    QString CancelledText() const;
    // Writes ErrorLog as "ExportPlaylistLog.txt" in the data folder (UTF-16
    // little-endian with byte-order mark, CR LF); the file name, empty when
    // it could not be written.
    QString SaveErrorLog() const;
    static QString ErrorLogFileName();

    // ---- parts of the run, for tests and the driver ------------------------------
    // The playlist's entries by its extension (".pls", ".m3u", ".m3u8");
    // other extensions give none. A list that cannot be read (missing, binary
    // data, another format) gives none and says why in ReadError; Run then
    // raises that message instead of reporting an export of nothing.
    QStringList ReadPlaylist(const QString& fileName);
    QStringList ReadM3U(const QString& fileName);
    QStringList ReadPLS(const QString& fileName);
    // SequencePrefix and SequenceWidth from the template.
    static void SequenceOf(const QString& templ, bool& prefix, int& width);
    // The length field: its number (fallback when none), kept in 10..259.
    static int CheckMaxLen(const QString& text, int fallback);
    // The name of the copy of file at position p in folder (which ends with
    // "/"); false when the file's tags cannot be read.
    bool BuildTargetName(const QString& folder, const QString& file, int p, bool useTargetExtension, QString& name) const;
    // The target extension with its dot (".mp3", ".wav" with WriteWav).
    QString TargetExtension() const;

private:
    void ExportEntries();
    void EmptyTargetFolder();
    bool PrepareDevice();
    void TranscodeOrCopy(const QString& file, int p);
    void TranscoderDone(TMkThread* thread);
    void CopyToTarget(const QString& file, const QString& source, bool useTargetExtension, int p);
    bool CopyToFolder(const QString& file, const QString& source, const QString& name, int p);
    bool CopyToDevice(const QString& file, const QString& name, int p);
    void WriteTargetPlaylist();
    void Idle();
    void WaitForTranscoders(int atMost);

    struct TJob {
        QString Source;
        QString Output;
        int Position = 0;
    };
    QHash<TMkThread*, TJob> m_transcoders;
    // The encoders of the running export (core/ExecuteProgram.h).
    std::shared_ptr<TProgramGroup> m_programs;
    std::unique_ptr<TPortableDeviceManager> m_device;
    QString m_targetFolder;
    QString m_deviceFolder;
    bool m_targetIsDevice = false;
    bool m_transcodeUsed = false;
    bool m_running = false;
    bool m_cancelled = false;
};
