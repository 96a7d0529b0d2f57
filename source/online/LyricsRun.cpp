/*
 * Takes titles one at a time through a lookup: Run fixes the list of ids, reads each title's row
 * afresh and passes artist and title to a TLyricsAccess. The lookup reports back through onDone,
 * which stores the text or counts a miss; Run then compares the counters to name the outcome.
 * m_done and m_currentId tie the callback to the title in hand, while m_access and m_merge point
 * at objects that live only during Run. The finish step commits and tears everything down on both
 * the normal and the failing way out.
 */
#include "online/LyricsRun.h"

#include "core/Logging.h"
#include "core/ProgramState.h"
#include "core/SystemUtils.h"
#include "core/Translator.h"
#include "database/Connection.h"
#include "database/Query.h"
#include "import/Merge.h"
#include "online/LyricsAccess.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QVariant>

#include <algorithm>
#include <vector>

namespace {

constexpr const char* kSender = "TWizardSearchLyricsForm";
// Counted in processed titles, whether or not a text was stored for them.
constexpr int kCommitEvery = 501;

const TTranslator Tr("TWizardSearchLyricsForm");

// Commits what the run wrote unless the user has an edit open: then the
// previews stay inside that edit and keep its rollback point.
void CommitRunWork()
{
    if (GlobalConnection && GlobalConnection->SavepointDepth == 0)
        GlobalConnection->CommitTrans();
}

} // namespace

TLyricsRun::TLyricsRun() = default;
TLyricsRun::~TLyricsRun() = default;

// The counts choose singular or plural. With total 10, processed 3 and notFound 1 the second line
// reads "3 Dateien wurden verarbeitet. Ein Liedtext konnte nicht gefunden werden." A total of 0
// ends the text early, so the other counts are then not looked at.
QString TLyricsRun::ClosingMessage(bool cancelled, int total, int processed, int notFound)
{
    QString text = cancelled ? Tr("Die Suche nach Liedtexten wurde abgebrochen.") : Tr("Die Suche nach Liedtexten wurde abgeschlossen.");
    text += QLatin1Char('\n');
    if (total <= 0)
        return text + Tr("Keine Dateien zu verarbeiten.");
    text += processed == 1 ? Tr("Eine Datei wurde verarbeitet.") : Tr("%1 Dateien wurden verarbeitet.").arg(QLocale().toString(processed));
    text += QLatin1Char(' ');
    if (notFound == 0)
        text += Tr("Alle Liedtexte wurden erfolgreich ermittelt.");
    else if (notFound == 1)
        text += Tr("Ein Liedtext konnte nicht gefunden werden.");
    else
        text += Tr("%1 Liedtexte konnten nicht gefunden werden.").arg(QLocale().toString(notFound));
    return text;
}

// Run takes the title that met the failure out of Processed again. A service that is down from the
// first title therefore arrives here with processed 0, and the text leaves all counts out.
QString TLyricsRun::FailureMessage(const QString& failure, int total, int processed, int notFound)
{
    if (processed <= 0)
        return failure + QLatin1Char('\n') + Tr("Die Suche nach Liedtexten wurde abgebrochen.");
    return failure + QLatin1Char('\n') + ClosingMessage(true, total, processed, notFound);
}

// Takes effect only while Run is active, because Run clears the flag when it starts. The flag
// stops the loop before its next title; the forwarded call ends the lookup in progress.
void TLyricsRun::Cancel()
{
    m_cancelled = true;
    if (m_access)
        m_access->Cancel();
}

// A report that is neither a find nor the last try changes nothing: m_done stays false, and Run
// counts the title as missing if no further report follows.
void TLyricsRun::onDone(TLyricsAccess* access)
{
    if (access->Found()) {
        try {
            QVariant stored;
            m_merge->SetTitleProperty(m_currentId, QStringLiteral("lyrics"), access->LyricsText, stored);
            ++m_stats.Saved;
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("SetTitleProperty(%1, lyrics)").arg(m_currentId), &e);
        }
        // Set even when storing failed. Neither counter has moved then, so Run reports the title
        // as Skipped and does not count it as not found.
        m_done = true;
    } else if (access->LastTry) {
        ++m_stats.NotFound;
        m_done = true;
    }
}

// Times are fractions of a day. After 60000 ms with 4 of 10 titles processed, 60 s / 4 gives 15 s
// a title, so RemainingDays is 90 s / 86400, about 0.00104.
void TLyricsRun::statistics(qint64 startMs)
{
    const double elapsedMs = double(QDateTime::currentMSecsSinceEpoch() - startMs);
    m_stats.ElapsedDays = elapsedMs / 1000.0 / 86400.0;
    // At least 1 as divisor: Processed is 0 when the very first title finds the service
    // unreachable.
    const double rate = m_stats.ElapsedDays / std::max(m_stats.Processed, 1);
    m_stats.RemainingDays = std::max(0.0, rate * (m_stats.Total - m_stats.Processed));
    if (OnStatistics)
        OnStatistics(m_stats);
    // Between two titles this is the place where pending events are handled, so a cancel request
    // can reach Cancel here. Without KeepAlive, events are processed only on the main thread of a
    // running application.
    if (KeepAlive)
        KeepAlive();
    else if (QCoreApplication::instance() && IsMainThread())
        QCoreApplication::processEvents();
}

void TLyricsRun::Run()
{
    m_stats = TLyricsRunStats();
    m_cancelled = false;
    m_failure.clear();
    m_running = true;
    SetJobRunning(true);
    // The default handler captures this object, so finish has to remove it before the object can
    // go away.
    SetJobCancelHandler(OnCancelRequest ? OnCancelRequest : [this](QObject*) { Cancel(); });
    // The locals own both helpers; the members only lend them to onDone and Cancel until finish
    // sets them back to null.
    auto merge = std::make_unique<TMerge>();
    m_merge = merge.get();
    auto access = std::make_unique<TLyricsAccess>([this](TLyricsAccess* a) { onDone(a); }, OnShowPage);
    if (!ServiceURL.isEmpty())
        access->ServiceURL = ServiceURL.endsWith(QLatin1Char('/')) ? ServiceURL : ServiceURL + QLatin1Char('/');
    if (SpacingMs >= 0)
        access->SpacingMs = SpacingMs;
    access->TimeLimitMs = TitleTimeLimitMs;
    access->OnRetryQuery = OnRetryQuery;
    access->KeepAlive = KeepAlive;
    m_access = access.get();

    // Titles really handed to the lookup, not those merely passed over; it decides on the ANALYZE
    // at the end.
    int looked = 0;
    // Each risky step has its own try, so a failed commit still leaves the lookup freed and the
    // job marked as ended. It also keeps such an error from replacing the one that Run is about to
    // raise again.
    auto finish = [&] {
        try {
            CommitRunWork();
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("execute.commit"), &e);
        }
        // Cleared before the object is destroyed, so a Cancel arriving meanwhile does not reach
        // it. The lookup goes before the merge engine because its callback writes through m_merge.
        m_access = nullptr;
        try {
            access.reset();
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("execute.freeLyricsAccess"), &e);
        }
        // Refreshing the database's statistics is worth its time only after a larger run: 100
        // lookups do not trigger it, 101 do.
        if (looked > 100) {
            try {
                GlobalConnection->Execute(QStringLiteral("ANALYZE"));
            } catch (const std::exception& e) {
                LogException(kSender, QStringLiteral("execute.Analyze"), &e);
            }
        }
        m_merge = nullptr;
        merge.reset();
        SetJobRunning(false);
        ClearJobCancelHandler();
        m_running = false;
    };

    QString current;
    try {
        struct TEntry {
            int id = 0;
            QString file;
        };
        std::vector<TEntry> entries;
        const bool listMode = !TrackIds.isEmpty();
        if (listMode) {
            m_stats.Total = int(TrackIds.size());
        } else {
            // All ids are collected before the first lookup. That gives Total for the progress and
            // keeps the texts stored along the way from changing the set being walked.
            auto q = CreateQuery(TQueryMode::ReadOnly);
            q->SQL = QStringLiteral("select filename, sourcefilename, trackid from title where deleted = 0 and main=1 ");
            if (!ForceRecalc)
                q->SQL += QStringLiteral(" and ((lyrics = '') or (lyrics is null))");
            q->Open();
            for (; !q->Eof(); q->Next()) {
                TEntry e;
                e.file = q->Fields(0)->AsString();
                if (e.file.isEmpty())
                    e.file = q->Fields(1)->AsString();
                e.id = q->Fields(2)->AsInteger();
                entries.push_back(e);
            }
            m_stats.Total = int(entries.size());
        }
        const qint64 startMs = QDateTime::currentMSecsSinceEpoch();
        // One query serves all titles with a new parameter each time. Its lyrics column is
        // current, so a text that arrived after the list was built is respected unless ForceRecalc
        // is set. A title whose artist is deleted or not main yields no row.
        auto row = CreateQuery(TQueryMode::ReadOnly);
        row->SQL = QStringLiteral(" select filename, sourcefilename, lyrics, trackname, artistname  from title, artist  where   title.trackid = ?"
                                  "   and title.main=1    and title.deleted = 0    and Artist.artistid = title.artistid "
                                  "   and Artist.main=1    and Artist.deleted = 0 ");
        int sinceCommit = 0;
        for (int index = 0; index < m_stats.Total && !m_cancelled; ++index) {
            const int id = listMode ? TrackIds.at(index) : entries[size_t(index)].id;
            row->Params = {id};
            row->Open();
            QString file, lyrics, title, artist;
            if (!row->IsEmpty()) {
                file = row->Fields(0)->AsString();
                if (file.isEmpty())
                    file = row->Fields(1)->AsString();
                lyrics = row->Fields(2)->AsString();
                title = row->Fields(3)->AsString();
                artist = row->Fields(4)->AsString();
            }
            // Closed before the lookup, which may wait for as long as TitleTimeLimitMs.
            row->Close();
            if (!listMode)
                file = entries[size_t(index)].file.isEmpty() ? file : entries[size_t(index)].file;
            // A given id without a usable file is passed over before it counts as processed; no
            // callback hears of it.
            if (listMode && file.isEmpty())
                continue;
            ++m_stats.Processed;
            TLyricsOutcome outcome = TLyricsOutcome::Skipped;
            if (!file.isEmpty() && !m_cancelled) {
                current = file;
                if (OnTitle)
                    OnTitle(artist, title);
                // A title that already has lyrics is not looked up, yet OnOutcome still receives
                // it as Skipped.
                if (ForceRecalc || lyrics.isEmpty()) {
                    m_done = false;
                    m_currentId = id;
                    // onDone reports through the counters alone, so their values before the lookup
                    // are needed to tell what happened: Saved going from 4 to 5 means Found.
                    const int savedBefore = m_stats.Saved;
                    const int missingBefore = m_stats.NotFound;
                    ++looked;
                    try {
                        m_access->SearchLyrics(artist, title);
                    } catch (const std::exception& e) {
                        LogException(kSender, QStringLiteral("execute.GetLyrics"), &e);
                        // Keeps a lookup that raised an exception from being counted as not found
                        // further down.
                        m_done = true;
                    }
                    // A service that cannot be reached found nothing: the
                    // run ends here, saying so, instead of counting every
                    // further title as not found.
                    if (m_access->Unreachable() && !m_cancelled) {
                        // The title is withdrawn from both counters, since onDone may already have
                        // counted it as a miss. The break also passes over OnOutcome, although
                        // OnTitle has announced the title.
                        m_failure = m_access->LastError();
                        if (m_stats.NotFound > missingBefore)
                            m_stats.NotFound = missingBefore;
                        --m_stats.Processed;
                        statistics(startMs);
                        break;
                    }
                    // A lookup that ran out of time (or never reported) is a title
                    // without lyrics; the run goes on with the next one.
                    if (!m_done && !m_cancelled) {
                        ++m_stats.NotFound;
                        m_done = true;
                    }
                    outcome = m_stats.Saved > savedBefore ? TLyricsOutcome::Found
                              : m_stats.NotFound > missingBefore ? TLyricsOutcome::NotFound
                                                                 : TLyricsOutcome::Skipped;
                }
                if (OnOutcome)
                    OnOutcome(id, artist, title, outcome);
            }
            statistics(startMs);
            // The 501st processed title triggers the first commit and the count starts again, so a
            // long run does not keep all its changes in one transaction.
            if (++sinceCommit >= kCommitEvery) {
                sinceCommit = 0;
                CommitRunWork();
            }
        }
    } catch (const std::exception& e) {
        // The state is restored before the error is raised again, so the caller finds the job
        // ended and Running() false.
        LogException(kSender, QStringLiteral("execute (%1/%2), lastFile=%3").arg(m_stats.Processed).arg(m_stats.Total).arg(current), &e);
        finish();
        throw;
    }
    finish();
}
