#pragma once
// The cut-off frequency job: for titles of the library, the highest
// frequency each file really contains (title.frequency) and the bitrate the
// audio was once encoded with, estimated from it (title.estimatedbitrate).
// The files are analysed two at a time on worker threads; every database read
// and write runs on the main thread (synchronised), inside the user's open
// edit when there is one.
#include "core/MkThread.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>

// The bitrate (kbit/s) a cut-off frequency (Hz) stands for, by the encoders'
// usual low-pass filters; 0 or less gives the value itself.
int BitrateOfCutoff(int frequency);
// The estimate stored for a title: the cut-off's bitrate, corrected by the
// tagged bitrate (kbit/s) and the variable-bitrate flag.
int EstimateBitrateFromCutoff(int frequency, int taggedBitrate, bool isVBR);

class TSearchTriggerFrequencyThread : public TMkThread {
public:
    using TStatus = std::function<void(const QString& text)>;

    // albumIds: the albums to do; wholeLibrary: every album instead;
    // processAll: also titles that have a frequency; trackIds: these titles
    // instead of albums. Reads the analysis window from the settings (main
    // thread). Not started: call Start(), or use Create().
    TSearchTriggerFrequencyThread(const QList<int>& albumIds, bool wholeLibrary, bool processAll, TStatus status,
                                  const QList<int>& trackIds = {});
    // Created, self-freeing, started at once.
    static TSearchTriggerFrequencyThread* Create(const QList<int>& albumIds, bool wholeLibrary, bool processAll,
                                                 TStatus status, std::function<void(TMkThread*)> onTerminate,
                                                 const QList<int>& trackIds = {});

    void Cancel() { Terminate(); }
    // Lines "file TAB error" of the files that could not be analysed.
    QStringList ErrorList() const;
    // The titles written (main thread reads them after the end).
    int TitlesWritten() const { return m_written; }

    double WindowStart = -20;
    double WindowEnd = 60;

protected:
    void executeInternal() override;

private:
    struct TEntry {
        int TrackId = -1;
        QString FileName;
        int Frequency = 0;
        bool IsVBR = false;
        int Bitrate = 0;
    };
    void SetStatus(const QString& text);
    void AddError(const QString& file, const QString& text);
    QList<TEntry> LoadTitles(int albumId, const QList<int>& trackIds);
    void WriteTitles(const QList<TEntry>& entries);

    QList<int> m_albums;
    QList<int> m_tracks;
    bool m_wholeLibrary;
    bool m_processAll;
    TStatus m_status;
    mutable std::mutex m_lock;
    QStringList m_errors;
    int m_written = 0;
};

// Writes the error lines to "bitrateanalyzer.txt" in the data folder (UTF-8);
// the file's path, empty when it could not be written (logged).
QString SaveBitrateAnalyzerErrors(const QStringList& lines);
