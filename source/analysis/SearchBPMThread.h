#pragma once
// The tempo job: the beats per minute of library titles, measured over a
// window of each file and stored (to the nearest integer) in title.bpm as a
// preview change, which the next commit writes into the file's tag. The
// measuring runs on a worker thread; every database read and write on the
// main thread (synchronised).
#include "core/MkThread.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class TMerge;

// Stored as text in the library's settings, section "Settings".
struct TBPMSettings {
    int MaxBPM = 180;
    int BPMStart = 30;
    int BPMDuration = 120;
    static constexpr int MinBPM = 29;
    void Load();
    void Save() const;
};

// The seconds a title of that length is measured over: from `start` for
// `duration` seconds, moved back to end at the length, never before second 1
// (the end stays).
void BPMWindowOf(int lengthSeconds, int start, int duration, double& from, double& to);

class TSearchBPMThread : public TMkThread {
public:
    using TStatus = std::function<void(const QString& text)>;

    // With trackIds those titles, else the albums' titles; processAll also
    // measures titles that have a tempo (10 or more). Not started: call
    // Start(), or use Create().
    TSearchBPMThread(const QList<int>& albumIds, bool processAll, TStatus status, int windowLength, int windowStart,
                     int maxBPM, int minBPM, const QList<int>& trackIds = {});
    ~TSearchBPMThread() override;
    static TSearchBPMThread* Create(const QList<int>& albumIds, bool processAll, TStatus status,
                                    std::function<void(TMkThread*)> onTerminate, int windowLength, int windowStart,
                                    int maxBPM, int minBPM, const QList<int>& trackIds = {});

    void Cancel() { Terminate(); }
    // Titles measured and stored, titles skipped (missing, unreadable, no
    // tempo found), for the caller after the end.
    int TitlesWritten() const { return m_written; }
    int TitlesFailed() const { return m_failed; }

protected:
    void executeInternal() override;

private:
    void SetStatus(const QString& text);
    void ProcessTitles(const QList<int>& trackIds, int albumIndex, int albumCount, double jobStartDays);

    QList<int> m_albums;
    QList<int> m_tracks;
    bool m_processAll;
    TStatus m_status;
    int m_windowLength, m_windowStart, m_maxBPM, m_minBPM;
    std::unique_ptr<TMerge> m_merge;
    int m_written = 0;
    int m_failed = 0;
};
