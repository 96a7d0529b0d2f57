/*
 * Measures the cut-off frequency of library titles and stores it with a bitrate estimated from it.
 * executeInternal first settles the list of albums, or splits a selection of titles into parts
 * that run through the same loop under the album id -1. For each of them LoadTitles reads the
 * entries, the files are analysed in pairs, and WriteTitles stores and commits the results, so a
 * cancelled run keeps the albums it has finished. Errors gather under m_lock until ErrorList
 * copies them out.
 */
#include "analysis/SearchTriggerFrequencyThread.h"

#include "analysis/AlbumJobs.h"
#include "analysis/AnalysisOptions.h"
#include "analysis/FileAnalyzerThread.h"
#include "analysis/JobTransaction.h"
#include "core/AppFolders.h"
#include "core/LibraryEvents.h"
#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/ProgramState.h"
#include "core/Translator.h"
#include "database/Query.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>

namespace {

constexpr const char* kSender = "TSearchTriggerFrequencyThread";
// Track ids per statement of the titles' query.
constexpr int kTracksPerQuery = 10001;

const TTranslator Tr("TSearchTriggerFrequencyThread");

// A band reaches up to and including upTo (Hz) and stands for bitrate (kbit/s). The table must
// stay sorted by upTo, because BitrateOfCutoff takes the first band that fits.
struct TBand {
    int upTo, bitrate;
};
// Above the last band: 320.
constexpr TBand kBands[] = {
    {1000, 0},    {9200, 32},   {9950, 56},   {10950, 64},  {11950, 80},  {12950, 96},
    {13950, 112}, {16600, 128}, {17300, 160}, {17900, 192}, {18500, 224}, {19100, 256},
};

} // namespace

int BitrateOfCutoff(int f)
{
    if (f <= 0)
        return f;
    // 16000 and 16600 both give 128, 16601 gives 160, and 19101 lies above every band and falls
    // through to 320.
    for (const TBand& b : kBands)
        if (f <= b.upTo)
            return b.bitrate;
    return 320;
}

int EstimateBitrateFromCutoff(int frequency, int tagged, bool isVBR)
{
    // Example for the variable-bitrate step: 18000 Hz gives 224, so a tag of 240 (16 above) is
    // taken over, while with a tag of 245 (21 above) the estimate stays 224.
    int e = BitrateOfCutoff(frequency);
    // A VBR file averages a little below its top rate.
    if (isVBR && e < tagged && tagged > 170 && tagged - e < 18)
        e = tagged;
    // The table ends at 320, so a higher tag replaces it: 20000 Hz with a tag of 900 gives 900.
    if (e >= 320 && e < tagged)
        e = tagged;
    if (tagged > 320 && e >= 320)
        return tagged;
    // BitrateOfCutoff passes a negative frequency through; it is stored as an estimate of 0.
    if (e < 0)
        return 0;
    // The estimate never exceeds the tag: 20000 Hz tagged 128 gives 128, and a title whose tagged
    // bitrate is 0 gets 0.
    return e > tagged ? tagged : e;
}

QString SaveBitrateAnalyzerErrors(const QStringList& lines)
{
    const QString path = GetApplicationDataFolder() + QStringLiteral("bitrateanalyzer.txt");
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // write leaves an earlier list intact. A write error in the loop also makes commit() fail,
    // which is why it is tested only there.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        WriteLog(kSender, LOG_ERROR, QStringLiteral("Cannot write %1: %2").arg(path, f.errorString()));
        return QString();
    }
    for (const QString& line : lines)
        f.write(line.toUtf8() + "\n");
    if (!f.commit()) {
        WriteLog(kSender, LOG_ERROR, QStringLiteral("Cannot write %1: %2").arg(path, f.errorString()));
        return QString();
    }
    return path;
}

TSearchTriggerFrequencyThread::TSearchTriggerFrequencyThread(const QList<int>& albumIds, bool wholeLibrary, bool processAll,
                                                             TStatus status, const QList<int>& trackIds)
    : m_albums(albumIds), m_tracks(trackIds), m_wholeLibrary(wholeLibrary), m_processAll(processAll), m_status(std::move(status))
{
    // The id -1 marks "take the titles from m_tracks" for executeInternal and LoadTitles.
    if (!m_tracks.isEmpty())
        m_albums = {-1};
    // The whole library wins over a selection of titles. A -1 set above does no harm then, since
    // executeInternal fills the album list anew.
    if (m_wholeLibrary)
        m_tracks.clear();
    TTriggerFrequencyOptions window;
    window.Load();
    WindowStart = window.Start;
    WindowEnd = window.Duration;
}

TSearchTriggerFrequencyThread* TSearchTriggerFrequencyThread::Create(const QList<int>& albumIds, bool wholeLibrary,
                                                                     bool processAll, TStatus status,
                                                                     std::function<void(TMkThread*)> onTerminate,
                                                                     const QList<int>& trackIds)
{
    auto* t = new TSearchTriggerFrequencyThread(albumIds, wholeLibrary, processAll, std::move(status), trackIds);
    // Set before Start, as the thread may finish before Start returns. It frees itself, so the
    // returned pointer is good only while it runs.
    t->FreeOnTerminate = true;
    t->OnTerminate = std::move(onTerminate);
    t->Start();
    return t;
}

QStringList TSearchTriggerFrequencyThread::ErrorList() const
{
    // The worker may be appending at this moment, so the copy is made under the lock.
    std::lock_guard<std::mutex> g(m_lock);
    return m_errors;
}

void TSearchTriggerFrequencyThread::AddError(const QString& file, const QString& text)
{
    std::lock_guard<std::mutex> g(m_lock);
    m_errors << file + QLatin1Char('\t') + text;
}

void TSearchTriggerFrequencyThread::SetStatus(const QString& text)
{
    // After a cancel no more progress is shown. An exception from the callback is logged and does
    // not end the job.
    if (!m_status || Terminated())
        return;
    try {
        Synchronize([this, text] { m_status(text); });
    } catch (...) {
        LogCaught();
    }
}

QList<TSearchTriggerFrequencyThread::TEntry> TSearchTriggerFrequencyThread::LoadTitles(int albumId, const QList<int>& trackIds)
{
    QList<TEntry> entries;
    // The lambda may capture by reference because Synchronize returns only after it has run on the
    // main thread.
    Synchronize([&] {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        if (albumId != -1) {
            q->SQL = QStringLiteral("select trackid, filename, sourcefilename, bitrate, isvbr  from title where ((albumid = ?)  and (deleted = 0)) ");
            q->Params = {albumId};
        } else {
            q->SQL = QStringLiteral("select trackid, filename, sourcefilename, bitrate, isvbr  from title where (trackid in (")
                     + JoinIds(trackIds) + QStringLiteral(")  and (deleted = 0)) ");
        }
        // Both statements end in a closed condition, so this one can simply be appended. It is
        // what lets a later run continue with the titles not yet measured.
        if (!m_processAll)
            q->SQL += QStringLiteral(" and (frequency is null) ");
        q->Open();
        for (; !q->Eof(); q->Next()) {
            TEntry e;
            e.TrackId = q->Fields(0)->AsInteger();
            e.FileName = q->Fields(1)->AsString();
            if (e.FileName.isEmpty())
                e.FileName = q->Fields(2)->AsString();
            e.Bitrate = q->Fields(3)->AsInteger();
            e.IsVBR = q->Fields(4)->AsBoolean();
            entries << e;
        }
    });
    return entries;
}

void TSearchTriggerFrequencyThread::WriteTitles(const QList<TEntry>& entries)
{
    // All titles of one album are written, committed and announced in one main-thread step, so
    // listeners hear of the changes only after the commit.
    Synchronize([&] {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral("update title  set frequency = ?,      estimatedbitrate = ? where trackid = ? and deleted = 0");
        TLibraryIds changed;
        for (const TEntry& e : entries) {
            if (e.TrackId < 0)
                continue;
            q->Params = {e.Frequency, EstimateBitrateFromCutoff(e.Frequency, e.Bitrate, e.IsVBR), e.TrackId};
            q->ExecSQL();
            changed << e.TrackId;
            ++m_written;
        }
        CommitJobWork();
        LibraryEvents().NotifyTitles(changed);
    });
}

void TSearchTriggerFrequencyThread::executeInternal()
{
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("started."));
    QElapsedTimer clock;
    clock.start();
    // The elapsed time as a fraction of a day, the unit handed to the progress helpers: 43.2
    // seconds are 0.0005.
    auto elapsedDays = [&clock] { return clock.elapsed() / 1000.0 / 86400.0; };
    SetStatus(Tr("Die Berechnung der korrigierten Bitrate wurde gestartet"));
    const QString progressFormat = Tr("Berechne korrigierte Bitrate...  (%1% erledigt)");
    try {
        Synchronize([this] {
            if (m_wholeLibrary) {
                auto q = CreateQuery(TQueryMode::ReadOnly);
                q->SQL = QStringLiteral("select distinct albumid from title where title.deleted = 0");
                if (!m_processAll)
                    q->SQL += QStringLiteral(" and (title.frequency is null) ");
                q->Open();
                m_albums.clear();
                for (; !q->Eof(); q->Next())
                    m_albums << q->Fields(0)->AsInteger();
            } else if (!m_processAll && m_tracks.isEmpty()) {
                ReduceAlbumList(m_albums, QStringLiteral("title.deleted = 0 and  (title.frequency is null) "),
                                [this] { return Terminated(); }, kSender);
            }
        });
        // A long selection of titles is read in parts, each like an album.
        QList<QList<int>> trackParts;
        if (!m_tracks.isEmpty()) {
            m_albums.clear();
            // With 25000 ids the parts hold 10001, 10001 and 4998. Each adds one -1 to m_albums,
            // so index a in the loop below finds its ids in trackParts at the same place.
            for (qsizetype i = 0; i < m_tracks.size(); i += kTracksPerQuery) {
                trackParts << m_tracks.mid(i, kTracksPerQuery);
                m_albums << -1;
            }
        }
        const int albumCount = int(m_albums.size());
        for (int a = 0; a < albumCount && !Terminated(); ++a) {
            const int albumId = m_albums.at(a);
            if (albumId != -1)
                WriteLog(kSender, LOG_DEBUG, QStringLiteral("Processing albumid %1").arg(albumId));
            QList<TEntry> entries = LoadTitles(albumId, albumId == -1 ? trackParts.value(a) : QList<int>());
            WriteLog(kSender, LOG_DEBUG, QStringLiteral("processing %1 track(s)").arg(entries.size()));
            // Rounded up: five entries make three pairs, the last with a null second entry and an
            // empty file name.
            const int pairs = int((entries.size() + 1) / 2);
            for (int p = 0; p < pairs; ++p) {
                // These pointers stay valid because entries is not resized until WriteTitles has
                // used it.
                TEntry* e[2] = {&entries[2 * p], 2 * p + 1 < entries.size() ? &entries[2 * p + 1] : nullptr};
                QString files[2];
                for (int k = 0; k < 2; ++k) {
                    if (!e[k])
                        continue;
                    files[k] = e[k]->FileName;
                    if (!files[k].isEmpty() && !SafeFileExists(AddLongPathPrefix(files[k])))
                        AddError(files[k], Tr("Fehler: Datei konnte nicht mehr gefunden werden."));
                }
                TFileAnalyzerHelper::TResult r[2];
                TFileAnalyzerHelper::AnalyzeFiles(files[0], files[1], r[0], r[1], WindowStart, WindowEnd);
                for (int k = 0; k < 2; ++k) {
                    if (!e[k])
                        continue;
                    if (!r[k].Error.isEmpty())
                        AddError(files[k], r[k].Error);
                    e[k]->Frequency = r[k].Frequency;
                }
                // A single album reports after each pair, several albums only after each album, so
                // the percentage always runs over the whole job.
                if (albumCount == 1 && m_status) {
                    const double el = elapsedDays();
                    SetStatus(JobProgressText(progressFormat, (p + 1) * 100.0 / pairs, el, RemainingTime(el, p + 1, pairs)));
                }
            }
            WriteLog(kSender, LOG_DEBUG, QStringLiteral("applying values..."));
            WriteTitles(entries);
            if (albumCount > 1 && m_status) {
                const double el = elapsedDays();
                SetStatus(JobProgressText(progressFormat, (a + 1) * 100.0 / albumCount, el, RemainingTime(el, a + 1, albumCount)));
            }
        }
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("General Error in Execute"), &e);
    }
    // Calls m_status directly, because SetStatus would drop the closing message after a cancel.
    if (m_status) {
        try {
            Synchronize([this] { m_status(Tr("Berechnung der korrigierten Bitrate beendet. Drücken Sie F5, um die Ergebnisse anzuzeigen.")); });
        } catch (...) {
            LogCaught();
        }
    }
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("stopped."));
    // The end handler is dropped so that it does not run while the program shuts down.
    if (IsApplicationTerminating())
        OnTerminate = nullptr;
}
