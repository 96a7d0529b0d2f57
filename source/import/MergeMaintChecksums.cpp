// Library maintenance over many titles: recomputing the stored checksums and
// filling a library with titles drawn at random.
#include "import/Merge.h"
#include "import/MergeMaintenance.h"
#include "import/MergeRenames.h"

#include <QCoreApplication>
#include <QSet>

#include "core/Errors.h"
#include "core/ExecuteProgram.h"
#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/ProgramState.h"
#include "core/Registry.h"
#include "tags/ID3Access.h"
#include "database/Connection.h"
#include "database/Query.h"
#include "database/TagSupport.h"

#include <sys/resource.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <random>
#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace {

// A long run lowers the process priority only when it can raise it again
// afterwards: without RLIMIT_NICE headroom Linux refuses the way back.
class TLoweredPriority {
public:
    // Lowers the priority for the lifetime of the object. An early return leaves m_changed false,
    // so the destructor then restores nothing.
    explicit TLoweredPriority(int priorityClass)
    {
        // getpriority may legitimately return -1, so only errno tells a failure apart, and it has
        // to be cleared first.
        errno = 0;
        m_old = getpriority(PRIO_PROCESS, 0);
        if (errno != 0)
            return;
        // A higher nice value means a lower priority. qMax keeps a process that is already nicer
        // than asked where it is, so this class never raises the priority.
        const int wanted = qMax(m_old, NiceLevelForPriorityClass(priorityClass));
        if (wanted <= m_old)
            return;
        struct rlimit rl {};
        // A limit of n allows nice values down to 20 - n. With an old value of 0 the limit must be
        // at least 20; with a limit of 15 the process could only return to 5, so the priority
        // stays as it is.
        const bool canRestore = getrlimit(RLIMIT_NICE, &rl) == 0 && (rl.rlim_cur == RLIM_INFINITY || 20 - int(rl.rlim_cur) <= m_old);
        if (!canRestore) {
            WriteLog("TMerge", LOG_INFO,
                     QStringLiteral("Priority kept at %1: the system would not allow it back afterwards").arg(m_old));
            return;
        }
        m_changed = setpriority(PRIO_PROCESS, 0, wanted) == 0;
    }
    ~TLoweredPriority()
    {
        if (m_changed && setpriority(PRIO_PROCESS, 0, m_old) != 0)
            WriteLog("TMerge", LOG_WARN, QStringLiteral("Priority could not be restored: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
    }
    TLoweredPriority(const TLoweredPriority&) = delete;
    TLoweredPriority& operator=(const TLoweredPriority&) = delete;

private:
    int m_old = 0;
    bool m_changed = false;
};

// A job that was running before (the caller's own) stays marked afterwards.
struct TJobMark {
    // The member initializer runs before the constructor body, so this reads the state from before
    // the mark is set.
    bool before = IsJobRunning();
    TJobMark() { SetJobRunning(true); }
    ~TJobMark() { SetJobRunning(before); }
};

// Upper bound of rows per select. A batch with fewer rows is the sign that the table has been
// walked to its end.
constexpr int kBatchRows = 200000;

// One title's file and its checksum.
struct TChecksumJob {
    qint64 rowId = 0;
    QString path;
    // The stored checksum, kept so that an unchanged one costs no update.
    QString oldSum;
    // Set as soon as a thread takes the job; later passes over the same rows skip it.
    bool done = false;
    bool exists = false;
    // Stays empty when the file is missing or no checksum could be computed; exists tells the two
    // cases apart.
    QString sum;
};

// Checksums are computed a chunk at a time on a few threads: decoding the
// audio data of a file costs several times what reading it does, so one
// thread would leave the disk idle. Counting, writing and progress stay in
// row order on the calling thread.
constexpr size_t kChunkRows = 256;

// MPEG files go through the tag library, whose one-time set-up should
// happen on the calling thread too.
bool LooksLikeMpeg(const QString& path)
{
    for (const char* ext : {".mp3", ".mp2", ".mpga", ".aac"})
        if (path.endsWith(QLatin1String(ext), Qt::CaseInsensitive))
            return true;
    return false;
}

void ComputeChecksum(TMergeContext& m, TChecksumJob& job)
{
    // Repeated calls for one job are expected: the first files of a run and the final pass of
    // ComputeChecksums rely on this return.
    if (job.done)
        return;
    job.done = true;
    job.exists = SafeFileExists(job.path);
    if (job.exists)
        job.sum = m.GetMD5Sum(job.path, true);
}

// The file the engine's tag access has open is done on the calling thread:
// its reader may answer from that open file.
void ComputeChecksums(TMergeContext& m, std::vector<TChecksumJob>& jobs, size_t from, size_t to, const QString& openFile)
{
    // hardware_concurrency may answer 0 when the number is unknown.
    const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
    // With 8 cores and 2 jobs left this gives 2 threads, with 256 jobs it gives 4.
    const size_t threads = std::min<size_t>({size_t(hardware), 4, to - from});
    // The shared counter hands out each index once, so two workers never hold the same job and the
    // vector needs no lock. The vector must not grow while they run.
    std::atomic<size_t> next{from};
    auto work = [&] {
        for (size_t k = next++; k < to; k = next++) {
            if (!openFile.isEmpty() && jobs[k].path == openFile)
                continue;
            ComputeChecksum(m, jobs[k]);
        }
    };
    std::vector<std::thread> pool;
    // Counting starts at 1 because the calling thread is a worker itself: 4 threads mean 3 in the
    // pool.
    for (size_t t = 1; t < threads; ++t)
        pool.emplace_back(work);
    work();
    for (std::thread& t : pool)
        t.join();
    // Runs after the joins and picks up the jobs that the workers left out because their file is
    // open; for the others the done flag ends the call at once.
    for (size_t k = from; k < to; ++k)
        ComputeChecksum(m, jobs[k]);
}

// The handler is told after the commit, when the steps so far are already behind it.
void IntermediateCommit(TMergeContext& m)
{
    GlobalConnection->CommitTrans();
    if (m.OnIntermediateCommit)
        m.OnIntermediateCommit();
}

} // namespace

// Reads the titles in batches by row_id, computes each batch in chunks through ComputeChecksums
// and writes changed sums on the calling thread. computed counts files that gave a checksum,
// failed counts missing files and those that gave none; failedPaths (may be null) receives a path
// for the latter and a whole message for the former. Setting AbortFlag ends the run early, with
// the work done so far kept.
void TMergeMaintenance::RecalcMD5(bool all, int& computed, const std::function<void(int position, int count)>& progress, int& failed,
                       QStringList* failedPaths)
{
    // Comes before any worker is started: on Linux a new thread inherits the nice value of the
    // thread that creates it.
    TLoweredPriority priority(RegistryReadIntegerDefault(QStringLiteral("Settings"), QStringLiteral("ExecutePriorityClass"),
                                                         BELOW_NORMAL_PRIORITY_CLASS));
    TJobMark job;
    C.AbortFlag = 0;
    computed = 0;
    failed = 0;
    C.CalcMD5 = true;
    C.SetMD5Check(true);
    // The count and the batches share this condition, so the total fits the rows that progress
    // runs through.
    const QString condition = all ? QString() : QStringLiteral(" and ((md5sum = '') or (md5sum is null))");
    const int total = QueryCount(QStringLiteral(" select count(*) as anz  from title  where main=1    and deleted = 0 ") + condition);
    WriteLog("TMerge", LOG_INFO, QStringLiteral("RecalcMD5: %1 title(s)").arg(total), false);

    auto update = CreateQuery(TQueryMode::ReadOnly);
    update->SQL = QStringLiteral("update title set md5sum = ? where row_id = ?");
    int writes = 0;
    bool committed = false;
    int i = 0;
    // Batches walk by row number: rows whose checksum cannot be computed
    // keep matching the condition and must not be read again.
    qint64 lastRowId = -1;
    // Stands in the row of a missing file during the run and becomes null at the end, so such a
    // title loses a checksum it had before.
    const QString missingMark = QStringLiteral("x");
    bool first = true;
    for (;;) {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral(" select row_id, trackid, main, deleted, filename, sourcefilename, md5sum  from title  where main=1 "
                                "   and deleted = 0 ")
                 + condition + QStringLiteral(" and row_id > %1 order by row_id limit %2").arg(lastRowId).arg(kBatchRows);
        q->Open();
        const int rows = q->RecordCount();
        std::vector<TChecksumJob> jobs;
        jobs.reserve(size_t(rows));
        for (; !q->Eof(); q->Next()) {
            TChecksumJob job;
            job.rowId = q->Fields(0)->AsLargeInt();
            job.path = q->Fields(4)->AsString();
            // Titles without a file name of their own are read from their source file.
            if (job.path.isEmpty())
                job.path = q->Fields(5)->AsString();
            job.oldSum = q->Fields(6)->AsString();
            jobs.push_back(std::move(job));
        }
        q->Close();
        // AbortFlag is looked at between chunks and between rows, so after an abort at most the
        // current chunk is still computed.
        for (size_t from = 0; from < jobs.size() && C.AbortFlag == 0; from += kChunkRows) {
            const size_t to = std::min(jobs.size(), from + kChunkRows);
            // The first file of the run is done here, so that one-time set-ups
            // of the readers never race.
            if (first) {
                ComputeChecksum(C, jobs[from]);
                // The first MPEG file of this chunk follows. If it is also the chunk's first row,
                // it is already done and the call returns at once.
                for (size_t k = from; k < to; ++k)
                    if (LooksLikeMpeg(jobs[k].path)) {
                        ComputeChecksum(C, jobs[k]);
                        break;
                    }
                first = false;
            }
            // An empty name means no file is open, and the workers then skip nothing.
            ComputeChecksums(C, jobs, from, to, C.m_tags && !C.m_tags->FileName.isEmpty() ? C.m_tags->FileName : QString());
            for (size_t k = from; k < to && C.AbortFlag == 0; ++k) {
                TChecksumJob& job = jobs[k];
                ++i;
                if (progress)
                    progress(i, total);
                lastRowId = job.rowId;
                QString md5 = job.sum;
                if (job.exists) {
                    if (!md5.isEmpty()) {
                        ++computed;
                    } else {
                        ++failed;
                        if (failedPaths)
                            failedPaths->append(job.path);
                    }
                } else {
                    if (failedPaths)
                        failedPaths->append(QCoreApplication::translate("TMerge", "Die angegebene Datei \"%1\" existiert nicht.").arg(job.path));
                    ++failed;
                    md5 = missingMark;
                }
                // An empty sum here belongs to a file that exists but gave no checksum: its row
                // keeps the old value. An equal sum needs no write.
                if (md5.isEmpty() || md5 == job.oldSum)
                    continue;
                update->Params = {md5, job.rowId};
                update->ExecSQL();
                // Only real updates count. With 1200 of them, commits follow the 500th and the
                // 1000th, and the last 200 wait for the commit after the loop.
                if (++writes % 500 == 0) {
                    IntermediateCommit(C);
                    committed = true;
                }
            }
        }
        // 450000 rows take batches of 200000, 200000 and 50000, and the short one ends the loop.
        // Exactly 200000 rows cost one more select, which finds nothing.
        if (rows < kBatchRows || C.AbortFlag != 0)
            break;
    }
    // Also reached after an abort, so no mark stays behind in the table.
    GlobalConnection->Execute(QStringLiteral("update title set md5sum = null where md5sum = 'x'"));
    // A run that never committed leaves its updates to the caller's transaction; once a part is
    // committed, the rest follows.
    if (committed)
        IntermediateCommit(C);
    WriteLog("TMerge", LOG_INFO, QStringLiteral("RecalcMD5 done: %1 computed, %2 failed").arg(computed).arg(failed), false);
}

// Draws titles from the given ids and tags them with the library's tag until count, size or
// duration is reached. Returns the tag id, even if the run was aborted or nothing fitted, and -1
// when there is no title to draw, the name is blank or the library exists and clear is false.
int TMergeMaintenance::CreateRandomLibrary(const QList<int>& titleIds, int count, int maxMinutes, int maxMB, const QString& name,
                                bool clear)
{
    C.AbortFlag = 0;
    // A fixed seed other than 0 makes the draw repeatable for the same ids.
    const quint64 seed = C.RandomSeed != 0 ? C.RandomSeed
                                         : quint64(std::chrono::system_clock::now().time_since_epoch().count());
    std::mt19937_64 random(seed);
    // Only current titles can join a library: an id without one would leave
    // a relation to nothing.
    QSet<int> current;
    {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral("select distinct trackid from title where main = 1 and deleted = 0");
        q->Open();
        for (; !q->Eof(); q->Next())
            current.insert(q->Fields(0)->AsInteger());
    }
    QList<int> pool;
    pool.reserve(titleIds.size());
    QSet<int> seen;
    for (int id : titleIds) {
        if (!current.contains(id)) {
            WriteLog("TMerge", LOG_WARN, QStringLiteral("CreateRandomLibrary: no current title %1, passed over").arg(id), false);
            continue;
        }
        // An id given twice enters the pool once, so it has no better chance than the others.
        if (!seen.contains(id)) {
            seen.insert(id);
            pool << id;
        }
    }
    if (pool.isEmpty()) {
        WriteLog("TMerge", LOG_ERROR, QStringLiteral("CreateRandomLibrary: no title to draw from"), false);
        return -1;
    }
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        WriteLog("TMerge", LOG_ERROR, QStringLiteral("CreateRandomLibrary: the library needs a name"), false);
        return -1;
    }
    const QString libraryName = TTagSupport::SystemNamePrefix() + trimmed;
    WriteLog("TMerge", LOG_INFO,
             QStringLiteral("CreateRandomLibrary(%1 id(s), %2, %3 min, %4 MB, %5, %6)")
                 .arg(QString::number(titleIds.size()), QString::number(count), QString::number(maxMinutes),
                      QString::number(maxMB), libraryName, QString::number(clear ? -1 : 0)),
             false);
    int existing = -1;
    try {
        existing = TTagSupport::GetTagID(libraryName, false, true);
    } catch (const EMelomark&) {
        // No library of that name yet.
        existing = -1;
    }
    if (existing != -1) {
        // Up to here nothing was written, so a refusal leaves the existing library as it was.
        if (!clear)
            return -1;
        TTagSupport::DeleteTag(existing);
    }
    const int tagId = TTagSupport::GetTagID(libraryName, true, true);
    TTagSupport::AddTagToGroup(tagId, 1);

    double sizeTotal = 0, durationTotal = 0;
    int failures = 0, added = 0;
    // A count of 0 or less means the whole pool, limited only by size and duration.
    int toDraw = count > 0 ? count : int(pool.size());
    // Durations are added up as fractions of a day: 60 minutes are 60 / 1440, about 0.0417.
    const double maxDays = maxMinutes / 1440.0;
    const double oneSecond = 1.0 / 86400.0;
    while (toDraw > 0 && !pool.isEmpty() && C.AbortFlag == 0 && !(maxMB > 0 && sizeTotal >= maxMB)) {
        if (C.OnProgress)
            C.OnProgress(added, toDraw);
        // With 250 titles to draw, this commits when 200 and when 100 remain.
        if (toDraw % 100 == 0)
            IntermediateCommit(C);
        const int index = int(std::uniform_int_distribution<qsizetype>(0, pool.size() - 1)(random));
        const int trackId = pool.at(index);
        double size = 0, duration = 0;
        bool fits = true;
        if (maxMB > 0) {
            size = C.GetTitleSizeMB(trackId);
            fits = sizeTotal + size <= maxMB;
        }
        if (fits && maxMinutes > 0) {
            duration = C.GetTitleDuration(trackId);
            // One second is kept in reserve. With a limit of 60 minutes and 59:30 drawn, a title
            // of 20 seconds fits and one of 30 seconds does not.
            fits = durationTotal + duration + oneSecond <= maxDays;
        }
        // A title that does not fit stays in the pool and may be drawn again. The misfits are
        // counted over the whole run, and the 51st ends it, since otherwise a pool of titles too
        // large for the rest would loop forever.
        if (!fits) {
            if (++failures > 50)
                break;
            continue;
        }
        // Size and duration are 0 here when their limit is off, as they are measured only for a
        // limit.
        sizeTotal += size;
        durationTotal += duration;
        TTagSupport::AddTagToTrack(trackId, tagId);
        pool.removeAt(index);
        ++added;
        --toDraw;
    }
    IntermediateCommit(C);
    if (C.OnProgress)
        C.OnProgress(-1, -1);
    WriteLog("TMerge", LOG_INFO, QStringLiteral("CreateRandomLibrary: %1 title(s) added to %2").arg(added).arg(tagId), false);
    return tagId;
}
