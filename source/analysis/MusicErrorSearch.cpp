/*
 * Runs the error detector over main titles that are not deleted, taken from TrackIds or, when that
 * is empty, from a query over the library, and stores each result through TAnalyzeTools. Run
 * registers the job, holds the explorer's list updates and works file by file, while the lambda
 * finish undoes this setup at the normal end and after a caught exception. The work stays on the
 * calling thread; Alive lets events in between, so Cancel can arrive during a run, and the loops
 * watch m_cancelled for it.
 */
#include "analysis/MusicErrorSearch.h"

#include "analysis/AnalyzeTools.h"
#include "analysis/ErrorDetector.h"
#include "analysis/JobTransaction.h"
#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/ProgramState.h"
#include "core/SystemUtils.h"
#include "core/Translator.h"
#include "database/Connection.h"
#include "database/Query.h"
#include "explorer/MP3Explorer.h"

#include <QCoreApplication>
#include <QDateTime>

#include <cmath>
#include <vector>

namespace {

constexpr const char* kSender = "TWizardSearchMusicErrorsForm";
constexpr int kCommitEvery = 501;

const TTranslator Tr("TWizardSearchMusicErrorsForm");

// Durations are stored in days: 0.0025 days become 216 seconds, rounded to the nearest second.
int ExpectedSeconds(double durationDays) { return int(std::lround(durationDays * 86400.0)); }

} // namespace

TMusicErrorSearch::TMusicErrorSearch() = default;
TMusicErrorSearch::~TMusicErrorSearch() = default;

QString TMusicErrorSearch::ClosingMessage(bool cancelled, int total, int position, int filesWithFindings)
{
    // Cancelled at position 3 of 10 with one finding, the second line reads "3 Dateien überprüft,
    // einen Fehler gefunden." The last number counts files with findings, not single findings.
    QString text = cancelled ? Tr("Prüflauf abgebrochen.") : Tr("Prüflauf Beendet.");
    text += QLatin1Char('\n');
    if (total > 0) {
        text += position == 1 ? Tr("Eine Datei überprüft.") : Tr("%1 Dateien überprüft, ").arg(position);
        if (filesWithFindings == 0)
            text += Tr("keine Fehler gefunden.");
        else if (filesWithFindings == 1)
            text += Tr("einen Fehler gefunden.");
        else
            text += Tr("%1 Fehler gefunden.").arg(filesWithFindings);
    } else {
        text += Tr("Keine Dateien zum Überprüfen vorhanden.");
    }
    return text;
}

void TMusicErrorSearch::Cancel()
{
    // Set before the detector is told, so the loop ends even if the detector's Cancel throws.
    m_cancelled = true;
    if (m_detector) {
        try {
            m_detector->Cancel();
        } catch (...) {
            LogCaught();
        }
    }
}

void TMusicErrorSearch::Alive()
{
    // A KeepAlive callback replaces the event processing. Without one, events are handled only on
    // the main thread and with an application object, which a command-line caller may lack.
    if (KeepAlive)
        KeepAlive();
    else if (QCoreApplication::instance() && IsMainThread())
        QCoreApplication::processEvents();
}

void TMusicErrorSearch::Statistics(double startMs)
{
    const double elapsedMs = QDateTime::currentMSecsSinceEpoch() - startMs;
    m_stats.ElapsedDays = elapsedMs / 1000.0 / 86400.0;
    // Skipped titles take hardly any time and are left out of the average; the minimum of 1 avoids
    // a division by zero. With 60 s elapsed, position 30, 10 skipped and a total of 90, a file
    // takes 3 s and 180 s remain, both kept in days.
    const double rate = m_stats.ElapsedDays / std::max(m_stats.Position - m_stats.Skipped, 1);
    m_stats.RemainingDays = std::max(0.0, rate * (m_stats.Total - m_stats.Position));
    if (OnStatistics)
        OnStatistics(m_stats);
    Alive();
}

void TMusicErrorSearch::Run()
{
    m_stats = TErrorSearchStats();
    // A Cancel from before the run is forgotten here.
    m_cancelled = false;
    m_running = true;
    SetJobRunning(true);
    // OnCancelRequest takes the place of the direct Cancel call, it is not called in addition.
    SetJobCancelHandler(OnCancelRequest ? OnCancelRequest : [this](QObject*) { Cancel(); });
    auto detector = std::make_unique<TErrorDetector>();
    detector->TimeBudgetSeconds = TimeBudgetSeconds;
    if (KeepAlive)
        detector->KeepAlive = KeepAlive;
    m_detector = detector.get();
    struct TEntry {
        QString file;
        int expected = 0;
    };
    std::vector<TEntry> entries;
    if (Explorer) {
        Explorer->SaveListStatus();
        Explorer->BeginListUpdate();
    }
    // The steps have separate try blocks, so a failing one does not keep the job flag set or the
    // cancel handler registered.
    auto finish = [&] {
        if (Explorer) {
            try {
                Explorer->EndListUpdate();
                Explorer->RestoreListStatus(false);
            } catch (...) {
                LogCaught();
            }
        }
        try {
            CommitJobWork();
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("execute.commit"), &e);
        }
        // Cleared before the detector is destroyed, so that Cancel cannot reach a dead object.
        m_detector = nullptr;
        try {
            detector.reset();
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("execute.freeAnalyzer"), &e);
        }
        // Analysed counts only files found on disk; 100 of them do not trigger this, 101 do.
        if (m_stats.Analysed > 100) {
            try {
                // Inside the transaction: it may hold the user's edit.
                GlobalConnection->Execute(QStringLiteral("ANALYZE"));
            } catch (const std::exception& e) {
                LogException(kSender, QStringLiteral("execute.Analyze"), &e);
            }
        }
        SetJobRunning(false);
        ClearJobCancelHandler();
        m_running = false;
    };

    QString current;
    try {
        const bool listMode = !TrackIds.isEmpty();
        if (listMode) {
            m_stats.Total = int(TrackIds.size());
        } else {
            auto q = CreateQuery(TQueryMode::ReadOnly);
            q->SQL = QStringLiteral("select filename, sourcefilename, duration from title where deleted = 0 and main=1 ");
            // The same choice that list mode makes title by title: without ForceRecalc, only
            // titles without a quality value are checked.
            if (!ForceRecalc)
                q->SQL += QStringLiteral(" and quality is null");
            q->Open();
            entries.reserve(size_t(q->RecordCount()));
            for (; !q->Eof(); q->Next()) {
                TEntry e;
                e.file = q->Fields(0)->AsString();
                // When both names are empty the entry still counts in Total, and the loop below
                // passes over it.
                if (e.file.isEmpty())
                    e.file = q->Fields(1)->AsString();
                e.expected = ExpectedSeconds(q->Fields(2)->AsFloat());
                entries.push_back(e);
            }
            m_stats.Total = int(entries.size());
        }
        const double startMs = QDateTime::currentMSecsSinceEpoch();
        auto title = CreateQuery(TQueryMode::ReadOnly);
        title->SQL = QStringLiteral(" select filename, sourcefilename, quality, duration  from title  where  trackid = ?   and main=1    and deleted = 0 ");
        int iterations = 0;
        while (m_stats.Position < m_stats.Total && !m_cancelled) {
            QString file;
            int expected = 0;
            if (listMode) {
                // Moves past titles that need no check within one round of the outer loop, still
                // advancing Position and the statistics for each, until a file name turns up, the
                // list ends or the user cancels.
                do {
                    title->Params = {TrackIds.at(m_stats.Position)};
                    title->Open();
                    if (title->IsEmpty() || (!ForceRecalc && !title->Fields(2)->IsNull())) {
                        ++m_stats.Skipped;
                    } else {
                        file = title->Fields(0)->AsString();
                        if (file.isEmpty())
                            file = title->Fields(1)->AsString();
                        expected = ExpectedSeconds(title->Fields(3)->AsFloat());
                    }
                    title->Close();
                    ++m_stats.Position;
                    Statistics(startMs);
                } while (file.isEmpty() && m_stats.Position < m_stats.Total && !m_cancelled);
            } else {
                const TEntry& e = entries[size_t(m_stats.Position)];
                file = e.file;
                expected = e.expected;
                // Raised before the analysis, so Position includes the file being worked on.
                ++m_stats.Position;
            }
            Alive();
            // Asked again because Alive may just have handled a cancel.
            if (!file.isEmpty() && !m_cancelled) {
                current = file;
                if (OnFile)
                    OnFile(file);
                Alive();
                // A missing file is passed over without a message. It counts in Position but in
                // neither Analysed nor Skipped.
                if (SafeFileExists(AddLongPathPrefix(file))) {
                    ++m_stats.Analysed;
                    bool ok = false;
                    // A failure costs only this file: it is logged, ok stays false and the run
                    // goes on.
                    try {
                        ok = m_detector->AnalyzeSingleFile(file, expected);
                    } catch (const std::exception& e) {
                        LogException(kSender, QStringLiteral("execute.AnalyzeSingleFile"), &e);
                    }
                    if (ok) {
                        const TResultItem* result = m_detector->CurrentResult();
                        try {
                            TAnalyzeTools::UpdateCheckInfo(result, file);
                        } catch (const std::exception& e) {
                            LogException(kSender, QStringLiteral("execute: Could not update checkinfo for ") + file, &e);
                        }
                        // Stands outside the try block above, so a finding counts even when
                        // storing it failed.
                        if (result && result->Silences.HasItems())
                            ++m_stats.FilesWithFindings;
                    }
                }
            }
            Statistics(startMs);
            // Commits at rounds 501, 1002 and so on; finish commits the rest. In list mode a whole
            // stretch of skipped titles is one round.
            if (++iterations % kCommitEvery == 0)
                CommitJobWork();
        }
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("execute (%1/%2), lastFile=%3").arg(m_stats.Position).arg(m_stats.Total).arg(current), &e);
        // Restores the list and frees the detector before the caller sees the exception; the throw
        // keeps the call below from running it twice.
        finish();
        throw;
    }
    finish();
}
