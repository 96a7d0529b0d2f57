/*
 * Keeps the findings in checkrel and the quality in title in step when a file is analysed, marked
 * as OK or takes another title's place. Two flags carry the state of a finding: preview marks a
 * row not yet committed, deleted marks one that is superseded. Commit and rollback are mirror
 * images over these flags and touch checkrel alone. InstallCheckInfoHooks passes commit, rollback
 * and copy to the import code, so the findings follow its previews.
 */
#include "analysis/AnalyzeTools.h"

#include "analysis/AlbumJobs.h"
#include "analysis/ErrorDetector.h"
#include "core/LibraryEvents.h"
#include "core/Logging.h"
#include "database/Query.h"
#include "import/CheckInfoHooks.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kSender = "TAnalyzeTools";

int Exec(const QString& sql, const QVariantList& params = {})
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = sql;
    q->Params = params;
    return q->ExecSQL();
}

// The order of the tests makes an error win over an overlong silence. The numbers are also a
// ranking, since CopyCheckInfo takes the highest one as the quality.
int ErrorType(const TSilenceItem& item)
{
    if (item.IsError)
        return 3;
    return item.Overlength ? 2 : 1;
}

} // namespace

void TAnalyzeTools::UpdateCheckInfo(const TResultItem* result, const QString& fileName)
{
    if (!result && fileName.isEmpty())
        return;
    try {
        // A title can match through both columns; the set keeps its id once, otherwise its
        // findings would be inserted twice.
        QSet<int> found;
        for (const char* column : {"filename", "sourcefilename"}) {
            auto q = CreateQuery(TQueryMode::ReadOnly);
            q->SQL = QStringLiteral(" select distinct trackid  from title where  (%1 = ? collate unicode_ci)  and main=1  and deleted = 0")
                         .arg(QLatin1String(column));
            q->Params = {fileName};
            q->Open();
            for (; !q->Eof(); q->Next())
                found.insert(q->Fields(0)->AsInteger());
        }
        if (found.isEmpty())
            return;
        // A QSet has no defined order; sorting makes the SQL text and the order of the inserts
        // repeatable.
        QList<int> ids(found.begin(), found.end());
        std::sort(ids.begin(), ids.end());
        // Ids come from the database: joined as integers they are safe in the text.
        const QString list = JoinIds(ids);
        const int quality = result ? QualityToVariant(result->Silences.GetQuality()).toInt() : 0;
        Exec(QStringLiteral("update title  set quality = ? where main=1 and deleted = 0 and trackid in (%1)").arg(list), {quality});
        // The old rows must be marked before the new ones are inserted, or the new ones would be
        // marked too. Marked previews are then removed for good, while a marked committed row
        // stays for a rollback.
        Exec(QStringLiteral("update checkrel set deleted = 1 where trackid in (%1)").arg(list));
        Exec(QStringLiteral("delete from checkrel where preview = 1 and deleted = 1"));
        if (result) {
            auto insert = CreateQuery(TQueryMode::ReadOnly);
            insert->SQL = QStringLiteral("insert into checkrel (trackid, preview, deleted, seconds, errtype)  values (?, 1, 0, ?, ?)");
            // The limit counts findings, not rows: 12 findings for a file with two titles give 9
            // times 2, so 18 rows.
            const int n = std::min(result->Silences.Count(), MaxStoredFindings);
            for (int i = 0; i < n; ++i) {
                const TSilenceItem& item = result->Silences.At(i);
                for (int id : ids) {
                    // Seconds are stored as whole numbers, rounded to the nearest: 12.6 becomes
                    // 13.
                    insert->Params = {id, qint64(std::llround(item.StartTime)), ErrorType(item)};
                    insert->ExecSQL();
                }
            }
        }
        TLibraryIds changed;
        for (int id : ids)
            changed << id;
        // Listeners are told after the rows are written, so that they read the new state. A file
        // without a matching title has returned earlier and notifies nobody.
        LibraryEvents().NotifyTitles(changed);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("TAnalyzeTools.UpdateCheckInfo(.., ") + fileName + QLatin1Char(')'), &e);
    }
}

void TAnalyzeTools::ClearCheckInfo(int trackId)
{
    // A preview row marked here carries both flags, and then commit as well as rollback deletes
    // it.
    Exec(QStringLiteral("update checkrel set deleted = 1 where trackid = ?"), {trackId});
}

void TAnalyzeTools::CopyCheckInfo(int sourceTrackId, int targetTrackId)
{
    // Has to come before the copying, because the copied rows get the same track id and would be
    // marked with the old ones.
    Exec(QStringLiteral("update checkrel set deleted = 1 where trackid = ?"), {targetTrackId});
    auto source = CreateQuery(TQueryMode::Editable);
    source->SQL = QStringLiteral("select * from checkrel where trackid = ? and deleted = 0");
    source->Params = {sourceTrackId};
    source->Open();
    auto target = CreateQuery(TQueryMode::Editable);
    // The condition matches nothing; the query just supplies the columns of checkrel for Append.
    target->SQL = QStringLiteral("select * from checkrel where 1 = 0");
    target->Open();
    int worst = 0;
    for (source->First(); !source->Eof(); source->Next()) {
        target->Append();
        for (int i = 0; i < source->FieldCount(); ++i) {
            TField* from = source->Fields(i);
            // Columns are matched by name. Track id and preview flag are then overwritten, while
            // seconds and errtype keep the values of the source.
            if (TField* to = target->FindField(from->FieldName))
                to->SetValue(from->Value());
        }
        target->FieldByName(QStringLiteral("trackid"))->SetAsInteger(targetTrackId);
        target->FieldByName(QStringLiteral("preview"))->SetAsInteger(1);
        target->Post();
        // Findings of type 1, 3 and 2 give the quality 3.
        worst = std::max(worst, source->FieldByName(QStringLiteral("errtype"))->AsInteger());
        // Marking the source row turns the copy into a move. If it was committed, a rollback
        // brings it back; if it was a preview, the delete at the end removes it.
        source->Edit();
        source->FieldByName(QStringLiteral("deleted"))->SetAsInteger(1);
        source->Post();
    }
    Exec(QStringLiteral("update title set quality = ? where trackid = ? and deleted = 0 and main=1"), {worst, targetTrackId});
    Exec(QStringLiteral("delete from checkrel where deleted = 1 and preview = 1"));
}

void TAnalyzeTools::CommitCheckInfo()
{
    // Neither statement names a title, so the pending findings of the whole library become final
    // together.
    Exec(QStringLiteral("delete from checkrel where deleted=1"));
    Exec(QStringLiteral("update checkrel set preview = 0 where preview=1"));
}

void TAnalyzeTools::RollbackCheckInfo()
{
    // The deleted flag is not asked for here, so a preview that was itself superseded goes as well
    // and is not revived by the next statement.
    Exec(QStringLiteral("delete from checkrel where preview=1"));
    Exec(QStringLiteral("update checkrel set deleted = 0 where deleted=1"));
}

void InstallCheckInfoHooks()
{
    TCheckInfoHooks& h = CheckInfoHooks();
    h.Commit = [] { TAnalyzeTools::CommitCheckInfo(); };
    h.Rollback = [] { TAnalyzeTools::RollbackCheckInfo(); };
    // A title that takes another's place takes its findings. Without any,
    // the quality copied with the row stands: a never analysed title does
    // not become one analysed without finding.
    h.Copy = [](int sourceTrackId, int targetTrackId) {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral("select count(*) as anz from checkrel where trackid = ? and deleted = 0");
        q->Params = {sourceTrackId};
        q->Open();
        if (q->Fields(0)->AsInteger() > 0)
            TAnalyzeTools::CopyCheckInfo(sourceTrackId, targetTrackId);
    };
}
