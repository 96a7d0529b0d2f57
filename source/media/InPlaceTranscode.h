#pragma once
// Converting library titles into one target format next to their files: each
// source is encoded by a TTransCoderThread into a file of the same name with
// the target extension, the title rows are pointed at the new files, and the
// sources stay or are deleted. The transcoding dialog presents this run;
// mmkcli transcode-inplace runs it without a window.
//
// Every file the thread finishes is recorded in the library before a cancel
// is honoured, so no row ever names a file that was deleted.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TProgramGroup;
class TTransCoderThread;

// The dialog's settings (section Settings of the settings store).
struct TInPlaceTranscodeSettings {
    int LAMEQuality = 3;
    int EncoderSettings = 0; // 0 the LAME page, 1 user-defined
    QString CommandLine;
    QString Extension = QStringLiteral("mp3");
    bool KeepOriginalFiles = true;
    int AvgTranscodeTime = 80; // tenths of a second per file

    static TInPlaceTranscodeSettings Load();
    // All but AvgTranscodeTime, which the run stores itself.
    void Save() const;
    // The command line the run uses: on the LAME page the one of the quality.
    QString EffectiveCommandLine() const;
};

class TInPlaceTranscode {
public:
    TInPlaceTranscode();
    ~TInPlaceTranscode();
    TInPlaceTranscode(const TInPlaceTranscode&) = delete;
    TInPlaceTranscode& operator=(const TInPlaceTranscode&) = delete;

    // Filled by the caller before Run.
    QList<int> TrackIDs;
    QString CommandLine;
    // Normalised; ".mp3" when empty (see SetExtension).
    QString TargetExtension = QStringLiteral(".mp3");
    // The rows' file type: the extension without its dot.
    QString FileTypeText = QStringLiteral("mp3");
    bool KeepOriginalFiles = true;
    // Seconds per file assumed before the first file is done.
    double AssumedSecondsPerFile = 8.0;

    // The extension field's text: "" -> ".mp3", "ogg" -> ".ogg".
    void SetExtension(const QString& text);

    // Callbacks, all on the main thread.
    std::function<void(int position, int maximum)> OnProgress;
    std::function<void(const QString& text)> OnStatus;
    // A title was pointed at its new file (the file-system view refreshes it).
    std::function<void(int trackId)> OnTitleRecorded;
    // After each recorded file: the library explorer commits its savepoint.
    std::function<void()> OnCommit;
    // Called between the waits, about every 50 ms while the thread works.
    std::function<void()> OnIdle;
    // The clock (days); tests replace it.
    std::function<double()> Now;

    // Runs the conversion on a thread and waits for it, keeping the event
    // loop going. Raises when a row could not be updated (the run ends).
    void Run();
    // The thread finishes the file in hand, which is recorded; nothing more
    // is handed out. Run returns when the thread has ended and every
    // program it started has been reaped.
    void Cancel();

    // The thread's OnGetNextFile (public for tests).
    bool GetNextFile(QString& source, QString& target, QString& lookupName);
    // Elapsed and remaining time in days (remaining never below 0).
    void UpdateTimes(double& elapsed, double& remaining);
    // Writes the report to "TranscodeLog.txt" in the data folder when it has
    // lines; true when written. The report is kept.
    bool SaveReport();
    static QString ReportFileName();

    // "Vorgang beendet. 1 Titel wurde erfolgreich transcodiert." and the
    // plural form.
    QString ResultMessage() const;

    bool Busy() const { return m_busy; }
    bool Cancelled() const { return m_cancelled; }
    bool ConvertedAnything() const { return m_converted > 0; }
    int Attempted() const { return m_attempted; }
    int Converted() const { return m_converted; }
    int NextIndex() const { return m_next; }
    // The title whose file the thread has in hand; -1 when none.
    int CurrentTrackID() const { return m_trackId; }
    const QStringList& Report() const { return m_report; }

    // Bitrate, VBR flag, channel mode and sample rate of a file; on a failure
    // VBR, 44,100 Hz, bitrate 1 and channel mode 0.
    static void GetFileInfo(const QString& file, int& bitrate, bool& vbr, int& channelMode, int& sampleRate);

private:
    void RecordConverted();

    TTransCoderThread* m_thread = nullptr;
    // The encoders of the running conversion (core/ExecuteProgram.h).
    std::shared_ptr<TProgramGroup> m_programs;
    QStringList m_report;
    int m_next = 0;
    int m_attempted = 0;
    int m_converted = 0;
    QString m_source;
    QString m_target;
    int m_trackId = -1;
    double m_start = 0;
    double m_average = 0;
    int m_estimateAttempted = -1;
    double m_estimatedEnd = 0;
    bool m_busy = false;
    bool m_cancelled = false;
    bool m_finished = false;
};
