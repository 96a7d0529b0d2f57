/*
 * Settles the recorded renames after a rollback or a commit. For a rollback, GiveBackRepairedNames
 * walks the records inside EditNameRepairs, asks the database whether a row still uses the new
 * name, and tries to restore the old one if none does; NameGiveBackNotice turns its answers into a
 * text for the user. Around a commit, TNameRepairCommit notes the preview rows of each record in
 * its constructor and checks in its destructor what became of them. Both paths match names through
 * kTitleNames.
 */
#include "import/NameRepairRollback.h"

#include "core/Logging.h"
#include "core/NativeFileNames.h"
#include "database/Query.h"

#include <QCoreApplication>
#include <QFile>
#include <QSet>

namespace {

const char* const kSender = "TMerge";

// The values of a statement's first column; the path is bound to every "?".
template <typename T>
QList<T> PathRows(const QString& sql, const QString& path)
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = sql;
    // Four values for the four placeholders in kTitleNames; the two have to change together.
    q->Params = {path, path, path, path};
    q->Open();
    QList<T> out;
    // Values are read as 64 bits and then converted to T: int for track ids, qint64 for row ids.
    for (; !q->Eof(); q->Next())
        out << T(q->Fields(0)->AsLargeInt());
    return out;
}

// Exact matches only; the unicode_ci half lets the name indexes find them.
const QString kTitleNames = QStringLiteral(
    "(filename = ? collate unicode_ci and filename = ? collate binary or "
    "sourcefilename = ? collate unicode_ci and sourcefilename = ? collate binary)");

// True for any row with this exact name, whether preview, committed or marked deleted, because no
// state is filtered. MetaData is queried just when title has no match. A failing query throws, and
// the caller then keeps the record.
bool LibraryNames(const QString& path)
{
    return !PathRows<qint64>(QStringLiteral("select 1 from title where ") + kTitleNames + QStringLiteral(" limit 1"), path).isEmpty() ||
           !PathRows<qint64>(QStringLiteral("select 1 from MetaData where ") + kTitleNames + QStringLiteral(" limit 1"), path).isEmpty();
}

void LogAnswer(const TNameGiveBackAnswer& a)
{
    switch (a.Outcome) {
    case TNameGiveBack::Restored:
        WriteLog(kSender, LOG_INFO, QStringLiteral("Rollback: \"%1\" has its old name \"%2\" again").arg(a.Renamed, a.Original));
        return;
    case TNameGiveBack::InLibrary:
        WriteLog(kSender, LOG_INFO, QStringLiteral("Rollback: \"%1\" keeps its name: the library names it").arg(a.Renamed));
        return;
    default:
        WriteLog(kSender, LOG_WARN,
                 QStringLiteral("Rollback: \"%1\" does not get its old name \"%2\" back (%3): %4")
                     .arg(a.Renamed, a.Original, NameGiveBackWord(a.Outcome), a.Reason));
    }
}

} // namespace

QList<TNameGiveBackAnswer> GiveBackRepairedNames(bool rowsAreFinal, const std::function<bool(const TNameRepair&)>& which)
{
    // Holds decided records only: one that is skipped by the filter, cannot be looked up, or is
    // still named while rows are not final adds no answer.
    QList<TNameGiveBackAnswer> answers;
    // Most rollbacks have nothing to give back: no record, no lock.
    if (!QFile::exists(NameRepairsFileName()))
        return answers;
    QString error;
    const bool written = EditNameRepairs(
        [&](QList<TNameRepair>& list) {
            // Replaces the list at the end, so a record that is not put in here is dropped.
            QList<TNameRepair> kept;
            for (const TNameRepair& r : std::as_const(list)) {
                if (which && !which(r)) {
                    kept << r;
                    continue;
                }
                TNameGiveBackAnswer a;
                a.Renamed = r.Renamed;
                a.Original = EscapedNativeName(r.Original);
                bool named = false;
                try {
                    named = LibraryNames(r.Renamed);
                } catch (const std::exception& e) {
                    // Without knowing, the file keeps its name and its record.
                    WriteLog(kSender, LOG_WARN, QStringLiteral("Rollback: cannot look up \"%1\": %2").arg(r.Renamed, QString::fromUtf8(e.what())));
                    kept << r;
                    continue;
                }
                if (named) {
                    // While previews may still go away, a row with this name decides nothing yet,
                    // so the record waits. Once the rows are final, the same match means the new
                    // name stays for good.
                    if (!rowsAreFinal) {
                        kept << r;
                        continue;
                    }
                    a.Outcome = TNameGiveBack::InLibrary;
                } else {
                    a.Outcome = GiveBackOriginalName(r, &a.Reason);
                }
                LogAnswer(a);
                if (!NameGiveBackDropsRecord(a.Outcome))
                    kept << r;
                answers << a;
            }
            list = kept;
        },
        &error);
    // The answers are returned even then, since files may already have been renamed on disk.
    if (!written)
        WriteLog(kSender, LOG_ERROR, QStringLiteral("Rollback: the record of renamed names could not be updated: ") + error);
    return answers;
}

QString NameGiveBackNotice(const QList<TNameGiveBackAnswer>& answers)
{
    QStringList lines;
    for (const TNameGiveBackAnswer& a : answers) {
        QString why;
        switch (a.Outcome) {
        // These outcomes leave nothing to tell the user; continue moves on to the next answer,
        // past the line appended below.
        case TNameGiveBack::Restored:
        case TNameGiveBack::InLibrary:
        case TNameGiveBack::Gone:
            continue;
        case TNameGiveBack::Taken:
            why = QCoreApplication::translate("TMerge", "der ursprüngliche Name ist inzwischen vergeben");
            break;
        case TNameGiveBack::Replaced:
            why = QCoreApplication::translate("TMerge", "die Datei unter dem neuen Namen ist inzwischen eine andere oder wurde geändert");
            break;
        case TNameGiveBack::Unreachable:
            why = QCoreApplication::translate("TMerge", "der Ordner ist nicht erreichbar");
            break;
        case TNameGiveBack::Failed:
            why = QCoreApplication::translate("TMerge", "Umbenennen fehlgeschlagen: %1").arg(a.Reason);
            break;
        }
        // One arg call fills all three places at once, so a "%2" inside a file name stays literal
        // instead of being filled by a later call.
        lines << QCoreApplication::translate("TMerge", "%1 (ursprünglich \"%2\"): %3").arg(a.Renamed, a.Original, why);
    }
    if (lines.isEmpty())
        return QString();
    return QCoreApplication::translate("TMerge", "Diese Dateien behalten den gültigen Namen, den sie beim Import bekommen haben, "
                                                 "weil ihr ursprünglicher Name nicht zurückgegeben werden konnte:") +
           QStringLiteral("\n\n") + lines.join(QLatin1Char('\n'));
}

// Has to be constructed before the run commits anything, because the queries look for preview = 1.
// The list is kept by reference: it must outlive this object, and ids added during the run are
// seen at the end.
TNameRepairCommit::TNameRepairCommit(const QList<int>& committedTrackIds) : m_committed(committedTrackIds)
{
    try {
        for (const TNameRepair& r : ReadNameRepairs()) {
            TWatched w{r, PathRows<int>(QStringLiteral("select trackid from title where preview = 1 and ") + kTitleNames, r.Renamed),
                       PathRows<qint64>(QStringLiteral("select row_id from MetaData where preview = 1 and ") + kTitleNames, r.Renamed)};
            // A record that no preview row uses is not watched, so this commit leaves it alone.
            if (!w.TrackIds.isEmpty() || !w.MetadataRows.isEmpty())
                m_watched << w;
        }
    } catch (const std::exception& e) {
        // The records then stay; a later rollback finds the committed rows.
        WriteLog(kSender, LOG_WARN, QStringLiteral("Commit: the renamed files' rows cannot be read: ") + QString::fromUtf8(e.what()));
        // Drops a partly filled list too, so that the destructor finds nothing to settle.
        m_watched.clear();
    }
}

TNameRepairCommit::~TNameRepairCommit()
{
    // An exception escaping a destructor ends the program, so settle is not called directly.
    RunLogged([this] { settle(); });
}

void TNameRepairCommit::settle()
{
    if (m_watched.isEmpty())
        return;
    const QSet<int> committed(m_committed.cbegin(), m_committed.cend());
    QList<TNameRepair> settled;
    for (const TWatched& w : std::as_const(m_watched)) {
        // One committed row is enough: with track ids 4 and 9 and only 9 committed, the record is
        // settled although 4 is still a preview.
        bool done = false;
        for (int id : w.TrackIds)
            done = done || committed.contains(id);
        for (qint64 row : w.MetadataRows) {
            if (done)
                break;
            auto q = CreateQuery(TQueryMode::ReadOnly);
            q->SQL = QStringLiteral("select preview from MetaData where row_id = ?");
            q->Params = {row};
            q->Open();
            // The committed list covers titles only, so a picture row is read again. A row that is
            // gone or no longer a preview counts as done; Eof is tested first because there is no
            // field to read without a row.
            done = q->Eof() || q->Fields(0)->AsInteger() == 0;
        }
        if (done)
            settled << w.Repair;
    }
    if (settled.isEmpty())
        return;
    for (const TNameRepair& r : std::as_const(settled))
        WriteLog(kSender, LOG_INFO,
                 QStringLiteral("Commit: the name \"%1\" given to \"%2\" at its import is final").arg(r.Renamed, EscapedNativeName(r.Original)));
    QString error;
    // Removes the settled records by value from the list handed in rather than storing the one
    // read at the start, so other records in it stay.
    if (!EditNameRepairs([&](QList<TNameRepair>& list) { list.removeIf([&](const TNameRepair& r) { return settled.contains(r); }); }, &error))
        WriteLog(kSender, LOG_ERROR, QStringLiteral("Commit: the record of renamed names could not be updated: ") + error);
}
