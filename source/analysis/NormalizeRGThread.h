#pragma once
// ReplayGain of one album through the scanner program loudprobe: the album's
// paths go to a list file, loudprobe writes the track gains and the album
// gain to a result file, and the gains are written into the files' tags and
// the library. With Undo the scanner is not started and the ReplayGain tags
// and values are removed instead.
//
// The contract with the scanner: loudprobe LISTFILE RESULTFILE, started with
// an argument vector in the C locale ("." as decimal point, no grouping).
// The list is UTF-16 little-endian with a byte-order mark, one path a line,
// CR LF; the result has the list's encoding, one line per listed existing
// file ("path", TAB, the gain with six decimals or "?") and the album gain
// alone on the last line. Both files, and the folder they lie in, are
// private to one run and gone when the thread is.
#include "analysis/NormalizeWork.h"
#include "core/MkThread.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <memory>

class TProgramGroup;

class QTemporaryDir;

// The list file's bytes for the paths.
QByteArray ScannerListBytes(const QStringList& paths);

// A result file: the lines (path, gain text) in order and the album gain
// text; false when the data hold no line at all.
struct TScannerResult {
    QList<QPair<QString, QString>> Lines;
    QString AlbumGain;
};
bool ParseScannerResult(const QByteArray& data, TScannerResult& result);
// A gain in the scanner's own form; false for "?" or anything else.
bool ParseScannerGain(const QString& text, double& gain);
// The listed path that the scanner's console names as the file it could not
// decode (it quotes the full path); empty when it names none of them.
QString FailedScannerEntry(const QString& console, const QStringList& listed);
// The scanner's exit code for a file whose stream ends before the length its
// header declares (that file is named as above).
constexpr int ScannerExitDamagedFile = 4;
// The scanner's environment variable that sends FFmpeg's messages to its
// standard error ("warning" or "error", a TAB and the text per line).
constexpr const char* ScannerDecoderMessagesVariable = "LOUDPROBE_DECODER_MESSAGES";

class TNormalizeRGThread : public TMkThread {
public:
    // The work list is copied; the temporary folder and the two file names
    // are chosen now, so that a follower can watch ResultFile at once.
    TNormalizeRGThread(const TNormalizeWorkList& files, int targetDB,
                       std::function<void(TMkThread*)> onTerminate = {});
    ~TNormalizeRGThread() override;

    bool Undo = false;
    // The scanner (default: "loudprobe" beside the program) and its time.
    QString ScannerProgram;
    int TimeoutMs = NormalizeToolTimeoutMs;
    // The job's programs: the tool runs as one of them (core/ExecuteProgram.h).
    std::shared_ptr<TProgramGroup> Programs;

    int TargetDB() const { return m_targetDB; }
    QString ResultFile() const { return m_resultFile; }
    QString ListFile() const { return m_listFile; }
    // Filled by the body; read after the thread has ended.
    const TNormalizeResults& Results() const { return m_results; }
    const QString& ErrorText() const { return m_errorText; }

    static QString DefaultScannerProgram();

protected:
    void executeInternal() override;

private:
    void RemoveTags();
    // One scanner run over the pending paths; false when it must run again
    // (a file it could not decode was taken out of the list).
    bool Scan(QStringList& pending);
    void ApplyResults(const TScannerResult& result, const QStringList& listed);
    void Fail(const QString& path, const QString& error);
    void AddError(const QString& text);
    int IndexOf(const QString& path) const;
    bool ShouldStop() const;
    // FFmpeg's messages of one scanner run into the log, each text once per job.
    void LogDecoderMessages();

    TNormalizeWorkList m_files;
    int m_targetDB;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_listFile, m_resultFile, m_consoleFile, m_messagesFile;
    QSet<QString> m_loggedMessages;
    TNormalizeResults m_results;
    QString m_errorText;
};
