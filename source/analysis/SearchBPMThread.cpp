/*
 * Determines the tempo of library titles in a worker thread and stores it in their bpm field.
 * executeInternal takes either the given titles or the titles of the given albums and hands them
 * to ProcessTitles, which looks each one up, analyses its file and writes the rounded result.
 * Queries, writes and status calls go through Synchronize to the main thread, while the audio
 * analysis stays in the worker. Create is the way to start a job; the thread then frees itself.
 */
#include "analysis/SearchBPMThread.h"

#include "analysis/AlbumJobs.h"
#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/ProgramState.h"
#include "core/Translator.h"
#include "database/DBRegistry.h"
#include "database/Query.h"
#include "import/Merge.h"
#include "player/BassAccess.h"

#include <QCoreApplication>
#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kSender = "TSearchBPMThread";

const TTranslator Tr("TSearchBPMThread");

// The numbers are kept as text: " 120 " gives 120, while text that is no integer gives def.
int ReadTextInt(const QString& name, int def)
{
    bool ok = false;
    const int v = TDBRegistry::ReadString(QStringLiteral("Settings"), name, QString::number(def)).trimmed().toInt(&ok);
    return ok ? v : def;
}

// Current time in days, the unit the elapsed times and the title durations here share; six hours
// are 0.25.
double NowDays() { return QDateTime::currentMSecsSinceEpoch() / 1000.0 / 86400.0; }

} // namespace

void TBPMSettings::Load()
{
    MaxBPM = ReadTextInt(QStringLiteral("MaxBPM"), 180);
    BPMStart = ReadTextInt(QStringLiteral("BPMStart"), 30);
    BPMDuration = ReadTextInt(QStringLiteral("BPMDuration"), 120);
}

void TBPMSettings::Save() const
{
    TDBRegistry::WriteString(QStringLiteral("Settings"), QStringLiteral("MaxBPM"), QString::number(MaxBPM));
    TDBRegistry::WriteString(QStringLiteral("Settings"), QStringLiteral("BPMStart"), QString::number(BPMStart));
    TDBRegistry::WriteString(QStringLiteral("Settings"), QStringLiteral("BPMDuration"), QString::number(BPMDuration));
}

// Window to analyse, in seconds. When it would run past the end of the title, its start moves
// forward, but never before second 1. With start 30 and duration 120, a title of 200 s gives 30 to
// 150; one of 140 s starts at 20, one of 100 s at 1.
void BPMWindowOf(int lengthSeconds, int start, int duration, double& from, double& to)
{
    int s = start;
    const int e = start + duration;
    if (e > lengthSeconds)
        s = lengthSeconds - duration;
    from = std::max(1, s);
    to = e;
}

TSearchBPMThread::TSearchBPMThread(const QList<int>& albumIds, bool processAll, TStatus status, int windowLength,
                                   int windowStart, int maxBPM, int minBPM, const QList<int>& trackIds)
    : m_albums(albumIds), m_tracks(trackIds), m_processAll(processAll), m_status(std::move(status)),
      m_windowLength(windowLength), m_windowStart(windowStart), m_maxBPM(maxBPM), m_minBPM(minBPM)
{
    // The engine reads the library when it is made: main thread.
    m_merge = std::make_unique<TMerge>();
}

TSearchBPMThread::~TSearchBPMThread() = default;

TSearchBPMThread* TSearchBPMThread::Create(const QList<int>& albumIds, bool processAll, TStatus status,
                                           std::function<void(TMkThread*)> onTerminate, int windowLength, int windowStart,
                                           int maxBPM, int minBPM, const QList<int>& trackIds)
{
    // Both members must be set before Start, since the thread may end at any moment afterwards.
    // For the same reason the returned pointer is valid only until the thread has terminated, and
    // the caller must not delete it.
    auto* t = new TSearchBPMThread(albumIds, processAll, std::move(status), windowLength, windowStart, maxBPM, minBPM, trackIds);
    t->FreeOnTerminate = true;
    t->OnTerminate = std::move(onTerminate);
    t->Start();
    return t;
}

// Shows a progress text unless the job was cancelled. An exception from the callback is logged
// here, so a failing display does not end the search.
void TSearchBPMThread::SetStatus(const QString& text)
{
    if (!m_status || Terminated())
        return;
    try {
        Synchronize([this, text] { m_status(text); });
    } catch (...) {
        LogCaught();
    }
}

void TSearchBPMThread::ProcessTitles(const QList<int>& trackIds, int albumIndex, int albumCount, double jobStartDays)
{
    const double listStart = NowDays();
    // Keeps the division in the percentage below defined for an album count of 0.
    const int a = std::max(1, albumCount);
    const QString format = Tr("Suche BPM... (%1% erledigt)");
    for (int i = 0; i < trackIds.size() && !Terminated(); ++i) {
        const int id = trackIds.at(i);
        bool found = false, skip = false;
        QString file;
        double duration = 0;
        // The return statements leave only this lambda; found and skip carry the outcome to the
        // worker.
        Synchronize([&] {
            auto q = CreateQuery(TQueryMode::ReadOnly);
            q->SQL = QStringLiteral("select * from title where trackid = ? and Main=1 and deleted = 0");
            q->Params = {id};
            q->Open();
            if (q->IsEmpty())
                return;
            found = true;
            const QVariant bpm = q->FieldByName(QStringLiteral("bpm"))->Value();
            // A value below 10 counts as no tempo, as in the queries of executeInternal. An
            // explicit title list was not filtered there, so this test is what spares its finished
            // titles.
            if (!m_processAll && !bpm.isNull() && bpm.toInt() >= 10) {
                skip = true;
                return;
            }
            file = q->FieldByName(QStringLiteral("filename"))->AsString();
            if (file.isEmpty())
                file = q->FieldByName(QStringLiteral("sourcefilename"))->AsString();
            duration = q->FieldByName(QStringLiteral("duration"))->AsFloat();
        });
        if (!found) {
            WriteLog(kSender, LOG_ERROR, QStringLiteral("Track with ID %1 not found in database.").arg(id));
        } else if (!skip) {
            if (!SafeFileExists(AddLongPathPrefix(file))) {
                WriteLog(kSender, LOG_ERROR, QStringLiteral("File \"%1\" does not exist.").arg(file));
                ++m_failed;
            } else {
                double from = 0, to = 0;
                // The duration is stored in days: 0.00390625 is 337.5 s, cut to 337.
                BPMWindowOf(int(duration * 86400.0), m_windowStart, m_windowLength, from, to);
                float tempo = 0;
                try {
                    // Runs outside Synchronize, so the main thread stays free during the analysis.
                    tempo = TBassAccess::GetFileBPM(file, from, float(m_maxBPM), float(m_minBPM), to);
                } catch (const std::exception& e) {
                    // One file that cannot be read does not end the job.
                    LogException(kSender, QStringLiteral("GetFileBPM(") + file + QLatin1Char(')'), &e);
                    tempo = -1;
                }
                // Zero or the -1 set above counts as failed and leaves the stored value alone;
                // 127.6 is stored as 128.
                if (tempo > 0) {
                    const int bpm = int(std::lround(tempo));
                    Synchronize([&] {
                        QVariant stored;
                        m_merge->SetTitleProperty(id, QStringLiteral("bpm"), bpm, stored);
                    });
                    ++m_written;
                } else {
                    ++m_failed;
                }
            }
        }
        if (m_status) {
            const double now = NowDays();
            const double jobElapsed = now - jobStartDays;
            const double listElapsed = now - listStart;
            // Finished albums plus this album's share: title 5 of 10 in the second of 4 albums
            // gives (0.25 + 0.125) * 100 = 37.5.
            const double percent = (double(albumIndex) / a + double(i + 1) / trackIds.size() / a) * 100.0;
            const double remaining = RemainingTime(jobElapsed, albumIndex + 1, albumCount)
                                     + RemainingTime(listElapsed, i + 1, double(trackIds.size()));
            SetStatus(JobProgressText(format, percent, jobElapsed, remaining));
        }
    }
}

void TSearchBPMThread::executeInternal()
{
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("started."));
    const double jobStart = NowDays();
    SetStatus(Tr("Suche nach BPM gestarted."));
    try {
        // Given titles take precedence over albums, so the album list is reduced only when it will
        // be used. The condition matches the title query below, which drops albums with nothing
        // left to do.
        if (!m_processAll && m_tracks.isEmpty() && !m_albums.isEmpty()) {
            Synchronize([this] {
                ReduceAlbumList(m_albums, QStringLiteral("title.main=1 and title.deleted = 0 and  ((title.bpm is null) or (title.bpm < 10)) "),
                                [this] { return Terminated(); }, kSender);
            });
        }
        if (!m_tracks.isEmpty()) {
            ProcessTitles(m_tracks, 0, 1, jobStart);
        } else {
            const int count = int(m_albums.size());
            for (int a = 0; a < count && !Terminated() && !IsApplicationTerminating(); ++a) {
                QList<int> ids;
                // One short main thread call per album, so the main thread can do other work
                // between them.
                Synchronize([&] {
                    auto q = CreateQuery(TQueryMode::ReadOnly);
                    q->SQL = QStringLiteral("select trackid from title where albumid=? and main = 1 and deleted = 0");
                    if (!m_processAll)
                        q->SQL += QStringLiteral(" and ((bpm is null) or (bpm < 10))");
                    q->Params = {m_albums.at(a)};
                    q->Open();
                    for (; !q->Eof(); q->Next())
                        ids << q->Fields(0)->AsInteger();
                });
                ProcessTitles(ids, a, count, jobStart);
                // Also moves the display on for an album whose title list is empty, where
                // ProcessTitles reports nothing. After the third of 8 albums it shows 37.5.
                if (m_status) {
                    const double el = NowDays() - jobStart;
                    SetStatus(JobProgressText(Tr("Suche BPM... (%1% erledigt)"), (a + 1) * 100.0 / count, el,
                                              RemainingTime(el, a + 1, count)));
                }
            }
        }
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("General Error in Execute"), &e);
    }
    // Placed after the outer try so that the engine is released after an error or a cancel too.
    try {
        // The engine goes where it was made.
        Synchronize([this] { m_merge.reset(); });
    } catch (...) {
        LogCaught();
    }
    // Calls m_status directly because SetStatus stays silent once the thread is terminated; the
    // closing text thus appears after a cancel as well.
    if (m_status) {
        try {
            Synchronize([this] { m_status(Tr("Suche nach BPM beendet. Drücken Sie F5, um die Ergebnisse anzuzeigen.")); });
        } catch (...) {
            LogCaught();
        }
    }
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("stopped."));
    // During program shutdown the termination handler is dropped, so it is not called into an
    // owner that may be going away.
    if (IsApplicationTerminating())
        OnTerminate = nullptr;
}
