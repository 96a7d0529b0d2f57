#pragma once
// The fingerprint search: TPUIDHelper hands library titles (or plain files)
// to up to four lookup threads, one file at a time; each thread fingerprints
// its file with fpcalc, asks AcoustID through its own TAcoustID, turns the
// answer into candidate tracks with a preferred one and has the main thread
// write title.puid, puidstate, fpchk and the puidcache rows.
//
// Every database step runs on the main thread (synchronised calls). No lock is
// held while a thread waits for the main thread: the main thread itself
// serialises the hand-out, the writes and the cache-date reset.
#include "analysis/AcoustID.h"
#include "core/MkThread.h"
#include "online/OnlineResults.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class TMerge;

using TPuidErrorHandler = std::function<void(const QString& text, bool& abort)>;

// One batch file's result.
struct TPUIDListItem {
    QByteArray FingerprintID; // the stored id, replaced by the first candidate's
    QByteArray MD5;
    QString ArtistName, Title, Genre;
    double ReleaseDate = 0;
    std::unique_ptr<TAlbumList> Albums; // created when the lookup found candidates
};

// puidstate of a non-empty candidate list: 1 one candidate; 3 all share the
// first's artist and title; 4 an artist differs; 5 a title differs; 6 both.
// 0 for an empty list.
int PuidStateOf(const TTrackList& tracks);
// The value of a field that first occurs more often than all earlier ones
// (case-insensitive, counts of 2 or more); empty when none occurs twice.
QString MostFrequentValue(const TTrackList& tracks, const std::function<QString(const TTrackItem&)>& field);
// The candidate tracks of an item with exactly one preferred (Status 1).
void BuildTrackLists(const TPUIDListItem& item, const QString& referenceArtist, TTrackList& out);
// Candidate albums of an answer's candidates, in their order.
void FillCandidateAlbums(const TAIDResultList& results, TAlbumList& albums);

// Thread count for P processors, A MB of free memory and a number of files
// (raises EMelomark with the memory text when A / 50 rounds below 1).
int LookupThreadCount(int processors, double availableMB, int files);
// The processor masks of T threads on P processors.
QList<quint64> LookupThreadMasks(int processors, int threads);
// Free memory in MB (MemAvailable), -1 when unknown.
double AvailableMemoryMB();

class TAcoustIDLookupThread : public TMkThread {
public:
    using TGetNextFile = std::function<bool(int& trackId, QString& fileName, QByteArray& md5, QByteArray& knownId)>;
    using TStepDone = std::function<void(TAcoustIDLookupThread* thread, int batchSize)>;

    // Starts at once. A termination handler makes the thread free itself.
    TAcoustIDLookupThread(const TAcoustIDSettings& settings, TGetNextFile getNext, TStepDone stepDone,
                          TPuidErrorHandler onError, std::function<void(TAcoustIDLookupThread*)> onTerminated,
                          quint64 affinityMask = 0);

    // Main thread: forgets every callback (the owner goes away).
    void Detach();

    bool OK() const { return m_ok; }
    QString ErrorText() const;
    int Number() const { return m_number; }
    int CurrentState() const { return m_state; }
    // The batch: one file.
    QString BatchFile() const { return m_batchFiles.value(0); }
    const TPUIDListItem* BatchItem() const { return m_items.empty() ? nullptr : m_items.front().get(); }
    // Main thread: the lookups that got no answer from the service since the
    // last call (their count; text: the last reason), which are then forgotten.
    int TakeLookupFailures(QString& text);

    // Tests and the result window's loader reach these.
    static void ResetNumbers();

protected:
    void executeInternal() override;

private:
    void FetchFiles();
    void ComputeAcoustID();
    void WriteToDatabase();
    void WriteFileRows(int trackId, const QByteArray& id, const TTrackList* tracks);
    void OnHandleError(const QString& text, bool& abort);

    TAcoustIDSettings m_settings;
    int m_number;
    TGetNextFile m_getNext;
    TStepDone m_stepDone;
    TPuidErrorHandler m_onError;
    std::function<void(TAcoustIDLookupThread*)> m_onTerminated;
    quint64 m_mask;
    std::atomic<bool> m_ok{true};
    mutable std::mutex m_errorLock;
    QString m_error;
    bool m_noMoreFiles = false;
    std::atomic<int> m_state{-1000};
    QString m_referenceArtist;
    int m_statements = 0;
    QStringList m_batchFiles;
    QList<int> m_batchIds;
    std::vector<std::unique_ptr<TPUIDListItem>> m_items;
    std::vector<std::unique_ptr<TTrackList>> m_trackLists;
    bool m_clientAborted = false;
    int m_lookupFailures = 0; // under m_errorLock, with m_lookupFailure
    QString m_lookupFailure;
};

class TPUIDHelper {
public:
    using TDone = std::function<void(TPUIDHelper* helper)>;
    using TProgress = std::function<void(int position, int maximum)>;

    // files: names with their title ids (-1: not in the library; an empty name
    // with an id: the title's file). Clears the last job's fpchk marks.
    TPUIDHelper(const QStringList& files, const QList<int>& trackIds, const QList<QByteArray>& md5s, TDone done,
                TProgress progress);
    ~TPUIDHelper();
    TPUIDHelper(const TPUIDHelper&) = delete;
    TPUIDHelper& operator=(const TPUIDHelper&) = delete;

    TPuidErrorHandler OnError;
    // Read by Run; tests and the driver may change them before.
    TAcoustIDSettings Settings;
    bool Affinity = true;
    static int ThreadStartDelayMs;
    // Replaceable for tests: processors and free memory.
    static std::function<int()> ProcessorCount;
    static std::function<double()> FreeMemoryMB;

    // Number of threads started; raises EMelomark when memory is short.
    int Run();
    // Asks the threads to end and ends the programs they started (fpcalc):
    // when it returns, each has ended and been reaped, and no thread starts
    // another for this run. Without detach the threads finish their file and
    // the done callback then reports the end once (a cancelled run's window
    // closes by it); with detach every callback is forgotten at once and the
    // end is reported now when it was not yet.
    void Stop(bool detach);
    // Main thread: true once the done callback ran (or would have).
    bool Finished() const { return m_doneReported || (m_running == 0 && m_started); }

    bool Success() const { return m_success; }
    QString LastError() const { return m_lastError; }
    int Processed() const { return m_processed; }
    int Missing() const { return m_missing; }
    bool Stopped() const { return m_stopped; }
    int RunningThreads() const { return m_running; }
    // Titles whose lookup got no answer from the service (no connection, an
    // error answer), and the last reason; a title without candidates is none.
    int LookupFailures() const { return m_lookupFailures; }
    QString LookupFailureText() const { return m_lookupFailureText; }

    static void ResetPuidCacheCheckDates();

private:
    bool OnGetNextFile(int& trackId, QString& fileName, QByteArray& md5, QByteArray& knownId);
    void OnStepDone(TAcoustIDLookupThread* thread, int batchSize);
    void OnThreadDone(TAcoustIDLookupThread* thread);
    void TakeLookupFailures(TAcoustIDLookupThread* thread);
    QByteArray ComputeMD5(const QString& fileName);

    QStringList m_files;
    QList<int> m_ids;
    QList<QByteArray> m_md5s;
    int m_next = 0;
    int m_processed = 0;
    int m_missing = 0;
    int m_running = 0;
    bool m_started = false;
    bool m_success = true;
    QString m_lastError;
    bool m_stopped = false;
    bool m_doneReported = false;
    int m_failedThreads = 0;
    int m_lookupFailures = 0;
    QString m_lookupFailureText;
    QList<TAcoustIDLookupThread*> m_threads;
    // The programs of this run's threads (ExecuteProgram.h).
    std::shared_ptr<TProgramGroup> m_programs;
    TDone m_done;
    TProgress m_progress;
    std::unique_ptr<TMerge> m_merge; // for audio checksums
};
