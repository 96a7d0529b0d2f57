#pragma once
// TCDBurn burns the compilation of the burn editor onto a disc: as an audio
// CD (each file decoded to a raw PCM track in the work folder "_cd/") or as a
// data disc (the files, optionally named by a file-name template and
// transcoded, in an ISO image). It lists the recorders, tells the medium's
// space and the compilation's size and playing time, lists write speeds,
// erases and ejects. Jobs run on the calling (main) thread; the progress and
// status callbacks keep the window informed, and questions go through the
// question service.
#include "media/DiscRecorder.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

struct TBurnFileInfo {
    qint64 Size = 0;
    double Duration = -1; // seconds; -1 when not audio
    bool IsAudio = false;
};

class TCDBurn {
public:
    // Scans for the system's recorders.
    TCDBurn();
    // Works with these recorders only (tests, mmkcli --device).
    explicit TCDBurn(const QList<TDiscRecorderPtr>& recorders);

    // --- recorders and media ---
    void RefreshRecorders();
    QStringList RecorderNames() const;
    int RecorderIndex() const { return m_recorderIndex; }
    // When it changes: the medium's facts are read anew.
    void SetRecorderIndex(int index);
    TDiscRecorderPtr Recorder() const;
    void RefreshMediaInfo();
    double GetFreeBytes() const { return double(m_freeSectors) * DataSectorBytes; }
    double GetCapacityBytes() const { return double(m_totalSectors) * DataSectorBytes; }
    double GetFreeMinutes() const { return GetFreeBytes() / CdAudioBytesPerMinute; }
    double GetCapacityMinutes() const { return GetCapacityBytes() / CdAudioBytesPerMinute; }
    int GetMediaType() const { return m_mediaType; }
    // "16x", "48x " (a blank after CAV speeds), each text once.
    QStringList GetWriteSpeeds();

    // --- the burn list ---
    // Appends the file; its facts are kept when none are known yet.
    void AddFile(const QString& fileName, bool isAudio, double durationSeconds, qint64 size);
    // Appends the file; its facts are read from it when first needed.
    void AddFile(const QString& fileName) { m_burnList << fileName; }
    void ClearFiles() { m_burnList.clear(); }
    const QStringList& BurnList() const { return m_burnList; }
    double GetTotalMinutes();
    qint64 GetTotalSize();
    // How often a file was opened to learn its facts (the cache's test).
    int FileInfoReads() const { return m_fileInfoReads; }

    // --- options ---
    void SetAudioCD(bool on) { m_audioCD = on; }
    bool AudioCD() const { return m_audioCD; }
    void SetFinalize(bool on) { m_finalize = on; }
    void SetVerify(int mode) { m_verify = mode; }
    // Index in GetWriteSpeeds(); -1 the drive's best.
    void SetSpeed(int index) { m_speed = index; }
    void SetEject(bool on) { m_eject = on; }
    void SetTranscode(bool on) { m_transcode = on; }
    void SetTranscodeMP3(bool on) { m_reencode = on; }
    void SetEncoderCommandLine(const QString& commandLine) { m_encoderCommand = commandLine; }
    void SetEncoderExtension(const QString& extension);
    void SetVolumeLabel(const QString& label) { m_volumeLabel = label; }
    // A set of DiscFs* bits; UDF only by default.
    int FileSystems = DiscFsUDF;
    // Template for the names of data-disc music files; empty keeps the names.
    QString FileNameTemplate;
    // Longest name on a disc without UDF.
    static constexpr int LongestName = 107;

    // --- jobs ---
    // Raises EMelomark (after the final status) when it fails.
    void Burn();
    void Cancel() { m_cancel = true; }
    bool Cancelled() const { return m_cancel; }
    void EraseDisc(bool full);
    // 0 quick, 1 full, -1 cancel (asked through the question service).
    static int ChooseEraseMode();
    void EjectMedia();
    QString WorkFolder() const;

    std::function<void(const QString& text)> OnStatus;
    std::function<void(qint64 position, qint64 maximum)> OnProgress;
    // The burn editor calls it after a drop.
    std::function<void()> OnChange;

private:
    // Clears the status and empties the work folder when a burn ends.
    struct TJobEnd {
        TCDBurn* Burn;
        ~TJobEnd();
    };
    void BurnAudioCD();
    void BurnDataDisc();
    QStringList PrepareAudioTracks();
    void PrepareDataFiles(QList<TDataDiscFile>& files);
    bool CheckFreeSpace(const QList<TDataDiscFile>& files);
    QString TranscodeFile(const QString& source, const QString& targetName, QStringList& failures);
    void UpdateTotals();
    TBurnFileInfo GetFileInfo(const QString& fileName);
    void Status(const QString& text);
    void Progress(qint64 position, qint64 maximum);
    bool WriteProgress(const TBurnProgress& p);
    TBurnOptions Options();

    QList<TDiscRecorderPtr> m_recorders;
    bool m_scan = true;
    QHash<QString, TBurnFileInfo> m_fileInfo;
    QStringList m_burnList;
    QList<TDiscSpeed> m_speeds;
    int m_recorderIndex = -1;
    bool m_finalize = false;
    bool m_audioCD = false;
    int m_verify = 0;
    int m_speed = -1;
    bool m_eject = false;
    QString m_volumeLabel;
    qint64 m_freeSectors = 0;
    qint64 m_totalSectors = 0;
    int m_mediaType = 0;
    qint64 m_totalSize = 0;
    double m_totalMinutes = 0;
    QString m_totalsKey;
    bool m_totalsKnown = false;
    bool m_transcode = false;
    bool m_reencode = false;
    QString m_encoderCommand;
    QString m_encoderExtension = QStringLiteral("mp3");
    std::atomic<bool> m_cancel{false};
    int m_trackCount = 0;
    int m_fileInfoReads = 0;
};
