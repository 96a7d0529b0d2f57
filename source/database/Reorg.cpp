/*
 * Maintains the library database: reorganising it, rebuilding its statistics, clearing fingerprint
 * data, repairing a damaged file and switching to another one. The work runs on the shared
 * GlobalConnection, and transaction boundaries matter throughout, because VACUUM cannot run inside
 * a transaction. Repair goes from a verified backup through a text dump made by the SQLite shell
 * into a fresh file, with ReadDump replaying the statements one by one. RepairDatabase and
 * ChangeDatabasename close and reopen the connection, so a pointer to it taken before calling them
 * must not be used afterwards. The outcome of the last repair stays in a file-level exit code
 * until the next one starts.
 */
#include "database/Reorg.h"

#include "core/AppFolders.h"
#include "core/ExecuteProgram.h"
#include "core/Logging.h"
#include "core/Registry.h"
#include "database/AlbumNames.h"
#include "database/Connection.h"
#include "database/DBRegistry.h"
#include "database/DatabaseFile.h"
#include "database/OpenDatabase.h"
#include "database/Query.h"
#include "database/SchemaUpdate.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

const char* kSender = "TReorg";
// 0 is a complete repair, 1 an exception or heavy losses, 2 losses of at most a tenth of the
// successes, 3 a dump without tables or no library file. RepairDatabase sets 99 on entry and
// replaces it before returning.
int g_repairExitCode = 0;
std::function<void()> g_saveSettings;
std::function<void()> g_loadSettings;

// Lets pending events through between long steps, and does nothing without an application object.
// Their handlers run inside this call, so they may use the database before the next step starts.
void Pump()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

// For steps that may fail without stopping those after them: the error is logged and the caller
// gets no sign of it.
void ExecIgnoring(const QString& sql)
{
    try {
        GlobalConnection->Execute(sql);
    } catch (...) {
        LogCaught();
    }
}

// VACUUM builds the new file in a database of its own, with a page cache as
// large as the library's: a library that fills its cache would hold it
// twice. Both stay small while it runs; the library's cache fills again
// from the file as it is read.
void VacuumWithSmallCache()
{
    constexpr int kVacuumCachePages = 2000;
    int pages = 0;
    // The query object is gone at the end of this block, before the VACUUM, which SQLite refuses
    // while another statement is still running. If reading fails, pages stays 0 and the cache size
    // is left alone.
    try {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral("pragma cache_size");
        q->Open();
        pages = q->IsEmpty() ? 0 : q->Fields(0)->AsInteger();
    } catch (...) {
        LogCaught();
    }
    // SQLite reports a cache size given in KiB as a negative number; that is not above the limit,
    // so it stays untouched. With 50000 pages the cache goes to 2000 for the VACUUM and back to
    // 50000, even when the VACUUM fails.
    const bool smaller = pages > kVacuumCachePages;
    if (smaller)
        ExecIgnoring(QStringLiteral("PRAGMA cache_size = %1").arg(kVacuumCachePages));
    ExecIgnoring(QStringLiteral("Vacuum"));
    if (smaller)
        ExecIgnoring(QStringLiteral("PRAGMA cache_size = %1").arg(pages));
}

// An empty result alone does not tell a failure apart for the caller, so ok does. An empty file is
// no failure: it has a hash and sets ok.
QByteArray FileMd5(const QString& path, bool& ok)
{
    ok = false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash h(QCryptographicHash::Md5);
    if (!h.addData(&f))
        return QByteArray();
    ok = true;
    return h.result();
}

// A copy that is only trusted after it reads back identical to the original.
bool VerifiedCopy(const QString& from, const QString& to)
{
    // QFile::copy does not overwrite, so an earlier file of that name has to go first. It is lost
    // even if the copying then fails.
    QFile::remove(to);
    if (!QFile::copy(from, to))
        return false;
    bool ok1 = false, ok2 = false;
    const QByteArray a = FileMd5(from, ok1);
    const QByteArray b = FileMd5(to, ok2);
    // The ok flags are checked as well because two unreadable files would both give an empty hash
    // and compare equal. A copy that differs is removed, so no bad file is left under the target
    // name.
    if (!ok1 || !ok2 || a != b || QFileInfo(from).size() != QFileInfo(to).size()) {
        QFile::remove(to);
        return false;
    }
    return true;
}

// The import manages its own transactions and commits in batches, so the dump's own transaction
// statements must not reach the connection.
bool IsDropped(const QString& statement)
{
    QString s = statement.trimmed();
    // The shell closes a dump of a damaged file with "ROLLBACK; -- due to errors".
    const int comment = int(s.indexOf(QLatin1String("--")));
    if (comment > 0)
        s = s.left(comment).trimmed();
    return s.compare(QLatin1String("BEGIN TRANSACTION;"), Qt::CaseInsensitive) == 0
        || s.compare(QLatin1String("COMMIT;"), Qt::CaseInsensitive) == 0
        || s.compare(QLatin1String("ROLLBACK;"), Qt::CaseInsensitive) == 0;
}

// Statements skipped by IsDropped, failed DROP TABLEs and the one tolerated kind of failed insert
// appear in neither count.
struct DumpResult {
    int succeeded = 0;
    int failed = 0;
};

DumpResult ReadDump(const QString& dumpFile)
{
    QFile f(dumpFile);
    if (!f.open(QIODevice::ReadOnly))
        throw EMelomark(QStringLiteral("Cannot open \"%1\": %2").arg(dumpFile, f.errorString()));
    WriteLog(kSender, LOG_INFO, QStringLiteral("SQL dump successfully openend."), true);
    DumpResult r;
    // Failures since the last success. A single bad row does not end the import, but the 1001st
    // failure in a row does, as nothing useful is arriving any more.
    int run = 0;
    int executed = 0;
    int lineNo = -1;
    bool inLiteral = false;
    QString statement;
    while (!f.atEnd()) {
        QByteArray raw = f.readLine();
        ++lineNo;
        while (raw.endsWith('\n') || raw.endsWith('\r'))
            raw.chop(1);
        const QString line = QString::fromUtf8(raw);
        if (!statement.isEmpty())
            statement += QStringLiteral("\r\n");
        statement += line;
        // Tracks whether the text so far ends inside a quoted literal, so a line of a title text
        // ending in ";" does not cut the statement short. A doubled quote, as in 'Don''t', flips
        // the flag twice and leaves it as it was. The flag carries over from line to line.
        for (QChar c : line)
            if (c == QLatin1Char('\''))
                inLiteral = !inLiteral;
        if (statement.isEmpty() || !statement.endsWith(QLatin1Char(';')) || inLiteral)
            continue;
        const QString st = statement;
        statement.clear();
        if (IsDropped(st))
            continue;
        // The new file already has tables from OpenConnection, so the existing one is dropped to
        // make room for the dumped definition. The name ends at the first space or bracket,
        // whichever comes first: "CREATE TABLE title(id INTEGER);" gives "title". A table the new
        // file lacks makes the DROP fail, which is only logged.
        if (st.left(12).compare(QLatin1String("CREATE TABLE"), Qt::CaseInsensitive) == 0) {
            QString rest = st.mid(12).trimmed();
            int end = int(rest.indexOf(QLatin1Char(' ')));
            const int paren = int(rest.indexOf(QLatin1Char('(')));
            if (paren >= 0 && (end < 0 || paren < end))
                end = paren;
            const QString table = end >= 0 ? rest.left(end) : rest;
            try {
                GlobalConnection->ExecRaw(QStringLiteral("DROP TABLE ") + table + QLatin1Char(';'));
            } catch (const std::exception& e) {
                WriteLog(kSender, LOG_WARN, QStringLiteral("DROP TABLE failed before: ") + st + QStringLiteral(" (") + QString::fromUtf8(e.what()) + QLatin1Char(')'), true);
            }
        }
        ++executed;
        try {
            GlobalConnection->ExecRaw(st);
            ++r.succeeded;
            run = 0;
        } catch (const std::exception& e) {
            const QString up = st.toUpper();
            // A failed insert containing this key is neither logged nor counted, so it cannot turn
            // a good repair into a partial one.
            if (!(up.startsWith(QLatin1String("INSERT INTO")) && up.contains(QLatin1String("'PUIDUPDATECHECKED'")))) {
                ++r.failed;
                ++run;
                WriteLog(kSender, LOG_ERROR, QStringLiteral("Statement failed (%1): %2").arg(QString::fromUtf8(e.what()), st), true);
                if (run > 1000)
                    throw EMelomark(QStringLiteral("More than 1000 statements in a row failed, last: ") + QString::fromUtf8(e.what()));
            }
        }
        // Failed statements count here too. Committing in batches keeps the open transaction
        // small. Progress is logged at 1000, 2000 up to 10000, then every 10000 up to 100000, then
        // every 100000, so a large library does not flood the log.
        if (executed % 1000 == 0) {
            GlobalConnection->CommitTrans();
            const bool report = executed < 10000 || (executed < 100000 && executed % 10000 == 0) || executed % 100000 == 0;
            if (report)
                WriteLog(kSender, LOG_DEBUG, QStringLiteral("Progress: %1 (%2)").arg(executed).arg(lineNo));
        }
    }
    return r;
}

} // namespace

// Either hook may be empty and is then skipped. ChangeDatabasename calls save while the old
// library is still open and load once the new one is.
void SetSettingsPersistenceHooks(std::function<void()> save, std::function<void()> load)
{
    g_saveSettings = std::move(save);
    g_loadSettings = std::move(load);
}

void ReorgDatabase(int position, int maximum, const ReorgProgress& progress)
{
    TMP3UNIDacConnection* c = GlobalConnection;
    // Callers expect an open transaction afterwards. The destructor provides it on a normal return
    // and also when a step throws; it catches its own errors because an exception leaving a
    // destructor during unwinding would end the program.
    struct Restore {
        TMP3UNIDacConnection* c;
        ~Restore()
        {
            try {
                c->EnsureTransaction();
            } catch (...) {
                LogCaught();
            }
        }
    } restore{c};
    // Everything but the VACUUM (which runs outside any transaction) joins
    // the work still open and is committed with it at once: each commit
    // waits for the disk several times. The statistics do not depend on the
    // order of the file's pages, so they can be taken before the VACUUM.
    c->EnsureTransaction();
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Updating puidcache..."));
    // Titles without a fingerprint must not make "not in" unknown for every row.
    ExecIgnoring(QStringLiteral("delete from puidcache where puid not in (select puid from title where puid is not null)"));
    if (progress)
        progress(position + 1, maximum);
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("UpdateAlbumTrackCount..."));
    UpdateAlbumTrackCount(-1, -1, -1);
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("DeleteEmptyAlbums..."));
    try {
        DeleteEmptyAlbums();
    } catch (...) {
        LogCaught();
    }
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Analyze..."));
    ExecIgnoring(QStringLiteral("Analyze"));
    if (progress)
        progress(position + 2, maximum);
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Analyze sqlite_master..."));
    // Gathers nothing new: it makes the running connection load the stored statistics again for
    // its query planner.
    ExecIgnoring(QStringLiteral("ANALYZE sqlite_master"));
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("GetNumberOfTracks..."));
    {
        // The reorganisation rebuilt the statistics too: the count of both,
        // so that no second rebuild follows it at once; one write of the
        // settings file for the two.
        const int tracks = GetNumberOfTracks();
        TRegistryWriteBatch batch;
        TDBRegistry::WriteInteger(QStringLiteral("Settings"), QStringLiteral("LastReorgCount"), tracks);
        TDBRegistry::WriteInteger(QStringLiteral("Settings"), QStringLiteral("LastAnalyzeCount"), tracks);
    }
    // Has to come before the VACUUM, which SQLite rejects inside a transaction.
    c->MmkCommitTrans();
    Pump();
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Vacuum..."));
    VacuumWithSmallCache();
    Pump();
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Reorg done."));
}

// Works in two stages: an empty album is first marked deleted, and a preview album already marked
// is removed by a later call. Deleting therefore comes before marking; the other way round, a
// preview album would vanish in the very call that found it empty. Albums that are not previews
// are only marked. An album counts as filled while it has a title that is not deleted, or a
// deleted one that still has a refid.
void DeleteEmptyAlbums()
{
    const QString empty = QStringLiteral("albumid not in (select albumid from title where deleted = 0 or refid is not null)");
    ExecIgnoring(QStringLiteral("delete from metadata where datatype = 2 and preview = 1 and deleted = 1 and ") + empty);
    ExecIgnoring(QStringLiteral("update metadata set deleted = 1 where datatype = 2 and ") + empty);
    ExecIgnoring(QStringLiteral("delete from album where preview = 1 and deleted = 1 and ") + empty);
    ExecIgnoring(QStringLiteral("update album set deleted = 1 where ") + empty);
}

// Commits the work still open first, so rolling back a failed ANALYZE does not take that work with
// it. The failure is not passed on to the caller.
void AnalyzeDatabase()
{
    TMP3UNIDacConnection* c = GlobalConnection;
    c->MmkCommitTrans();
    c->MmkBeginTrans();
    c->BeginTrans();
    try {
        c->Execute(QStringLiteral("ANALYZE"));
        c->CommitTrans();
    } catch (...) {
        try {
            c->RollbackTrans();
        } catch (...) {
            LogCaught();
        }
    }
}

// The variant for callers in the middle of a nested transaction, whose outer work must not be
// committed as AnalyzeDatabase would do. False means there was no such level and nothing was done.
// True means ANALYZE was attempted, not that it succeeded; a failure is logged.
bool AnalyzeWithinLevel()
{
    TMP3UNIDacConnection* c = GlobalConnection;
    if (!c || c->SavepointDepth == 0)
        return false;
    c->BeginTrans();
    try {
        c->Execute(QStringLiteral("ANALYZE"));
        c->CommitTrans();
    } catch (const std::exception& e) {
        WriteLog(kSender, LOG_WARN, QStringLiteral("Statistics not rebuilt: ") + QString::fromUtf8(e.what()));
        try {
            c->Rollback();
        } catch (...) {
            LogCaught();
        }
    }
    return true;
}

void AnalyzeDatabaseAndCount()
{
    AnalyzeDatabase();
    // Uses the same entry as ReorgDatabase, so both move the same mark. GetNumberOfTracks raises
    // when its statement fails, and the old count then stays.
    TDBRegistry::WriteInteger(QStringLiteral("Settings"), QStringLiteral("LastAnalyzeCount"), GetNumberOfTracks());
}

void ResetFingerprintData()
{
    TMP3UNIDacConnection* c = GlobalConnection;
    c->CommitTrans();
    // Each statement is committed by itself, so an error in a later one leaves the earlier ones
    // done. The "is not null" conditions keep rows that are already clear from being rewritten,
    // which makes a repeated run cheap.
    for (const char* sql : {"update title set puid=null where puid is not null",
                            "update title set puidstate=null where puidstate is not null",
                            "update title set fpchk=null where fpchk is not null", "delete from puidcache"}) {
        c->Execute(QLatin1String(sql));
        c->CommitTrans();
    }
    c->EnsureTransaction();
}

// A configured program that is not executable gives an empty result rather than falling back to
// the search path. The setting is checked as a file path, so a bare name is looked up in the
// working directory.
QString SQLiteShellProgram()
{
    const QString configured = RegistryReadStringDefault(QStringLiteral("Settings"), QStringLiteral("SQLiteShell"), QString()).trimmed();
    if (!configured.isEmpty())
        return QFileInfo(configured).isExecutable() ? configured : QString();
    return QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
}

int RepairExitCode() { return g_repairExitCode; }

int RepairExitCodeFor(int succeeded, int failed)
{
    if (failed <= 0)
        return 0;
    // Any statement that did not make it into the new library is a loss, so
    // the repair is never reported as a plain success then.
    return succeeded * 0.1 >= failed ? 2 : 1;
}

// The return value is false only after an exception; losses and an empty export return true, so
// the caller has to read RepairExitCode as well. On full success the backup stays beside the
// library. With any other code the original file is put back from a backup made in this run.
bool RepairDatabase(bool silent)
{
    g_repairExitCode = 99;
    bool result = true;
    QString dbPath, backup;
    bool backupMadeNow = false;
    try {
        dbPath = GetDatabaseFileName();
        WriteLog(kSender, LOG_INFO, QStringLiteral("RepairDatabase started for ") + dbPath, true);
        const QString dbFolder = QFileInfo(dbPath).absolutePath() + QLatin1Char('/');
        backup = dbFolder + QStringLiteral("melomark.db3.bak");
        const QString shell = SQLiteShellProgram();
        if (shell.isEmpty())
            throw EMelomark(QStringLiteral("\"sqlite3\" not found - please install the SQLite command-line shell (Debian package sqlite3)"));

        // The file is copied, deleted and replaced below, so nothing may hold it open from here
        // on.
        FreeGlobalConnection();

        // Deletes itself, dump included, at the end of the try block, on errors too.
        QTemporaryDir work(QDir::tempPath() + QStringLiteral("/mmkrepair-XXXXXX"));
        if (!work.isValid())
            throw EMelomark(QStringLiteral("Cannot create a temporary folder for the repair"));
        const QString dump = work.path() + QStringLiteral("/melomark.sql");

        bool haveDump = false;
        if (QFileInfo(dbPath).isFile()) {
            if (!VerifiedCopy(dbPath, backup))
                throw EMelomark(QStringLiteral("Could not make a verified backup of \"%1\" as \"%2\"").arg(dbPath, backup));
            // Set only after the verified copy, so the recovery below never restores from a backup
            // of an earlier run.
            backupMadeNow = true;
            WriteLog(kSender, LOG_INFO, QStringLiteral("Exporting database..."), true);
            QString quotedDump = dump;
            // The shell reads backslash escapes inside double quotes. Backslashes are doubled
            // first; in the other order, those added before quotes would be doubled as well.
            quotedDump.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
            // The shell reads the library itself, so a journal left by an
            // interrupted commit is rolled back before the export.
            const int rc = ExecuteAndWait(QStringList{shell, QStringLiteral("-batch"), dbPath,
                                                      QStringLiteral(".output \"") + quotedDump + QLatin1Char('"'), QStringLiteral(".dump")},
                                          work.path(), silent ? SW_HIDE : SW_SHOWNORMAL);
            // A shell that found nothing to export (no database at all) leaves
            // a dump without a single table: there is nothing to rebuild from.
            QFile d(dump);
            if (d.open(QIODevice::ReadOnly)) {
                while (!d.atEnd() && !haveDump)
                    haveDump = d.readLine().trimmed().toUpper().startsWith("CREATE TABLE");
            }
            if (haveDump)
                WriteLog(kSender, LOG_INFO, QStringLiteral("Database successfully exported."), true);
            else
                WriteLog(kSender, LOG_ERROR, QStringLiteral("The SQLite shell exported no table (exit code %1)").arg(rc), true);
        }

        DumpResult counts;
        if (haveDump) {
            if (!QFile::remove(dbPath))
                throw EMelomark(QStringLiteral("Cannot delete \"%1\"").arg(dbPath));
            // SQLite would take a leftover journal as belonging to the new file of the same name
            // and roll its old pages back into it.
            QFile::remove(dbPath + QStringLiteral("-journal"));
            try {
                OpenConnection();
            } catch (const std::exception& e) {
                LogException(kSender, QStringLiteral("RepairDatabase.InitDatabaseConnection"), &e);
                throw;
            }
            WriteLog(kSender, LOG_INFO, QStringLiteral("Cleanup..."));
            // Whatever rows opening put into the new file must not remain as if they came from the
            // library when the dump lacks one of these tables.
            for (const char* t : {"stopwords", "version", "sampler", "folders", "tags", "taggroups", "tagrel", "grouprel", "registry"})
                ExecIgnoring(QStringLiteral("delete from %1").arg(QLatin1String(t)));
            GlobalConnection->MmkCommitTrans();
            GlobalConnection->MmkBeginTrans();
            WriteLog(kSender, LOG_INFO, QStringLiteral("Opening sql..."), true);
            counts = ReadDump(dump);
            // A dump without version rows (the table was lost) would make the
            // reopening below take the library for an empty one.
            CreateDatabaseVersionRow();
            GlobalConnection->CommitTrans();
            WriteLog(kSender, LOG_INFO, QStringLiteral("Reimport done. Reopening database..."));
            FreeGlobalConnection();
            OpenConnection();
            CreateDatabaseVersionRow();
            GlobalConnection->CommitTrans();
        } else {
            WriteLog(kSender, LOG_ERROR, QStringLiteral("Exporting database failed."), true);
            g_repairExitCode = 3;
        }

        // Without a dump both counts are 0, so code 3 from above is kept; otherwise no failures
        // means success.
        if (counts.failed > 0) {
            WriteLog(kSender, LOG_INFO, QStringLiteral("Number of errors: %1").arg(counts.failed), true);
            g_repairExitCode = RepairExitCodeFor(counts.succeeded, counts.failed);
        } else if (g_repairExitCode != 3) {
            g_repairExitCode = 0;
        }
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("RepairDatabase"), &e);
        g_repairExitCode = 1;
        result = false;
    }

    // Partial losses (code 2) end up here too: the rebuilt file is set aside and the original
    // comes back.
    if (g_repairExitCode != 0) {
        WriteLog(kSender, LOG_ERROR, QStringLiteral("RepairDatabase failed: %1").arg(g_repairExitCode), true);
        FreeGlobalConnection();
        if (backupMadeNow && !dbPath.isEmpty()) {
            const QFileInfo fi(dbPath);
            // "melomark.db3" becomes "melomark_failed.db3" in the same folder.
            const QString failed = fi.absolutePath() + QLatin1Char('/') + fi.completeBaseName() + QStringLiteral("_failed.db3");
            QFile::remove(failed);
            const bool kept = !fi.exists() || QFile::copy(dbPath, failed);
            // The current file is deleted only once it is saved under the other name or did not
            // exist, and the backup only after the restored copy was verified. If a step fails, a
            // copy of the original remains.
            if (kept) {
                QFile::remove(dbPath);
                if (VerifiedCopy(backup, dbPath))
                    QFile::remove(backup);
                else
                    WriteLog(kSender, LOG_ERROR, QStringLiteral("Could not restore \"%1\" from \"%2\"; the backup is kept").arg(dbPath, backup), true);
            }
        }
        // The program goes on after a repair and needs a connection, even if the repair ended
        // before touching the file.
        try {
            OpenConnection();
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("RepairDatabase: reopening"), &e);
        }
    }
    return result;
}

// Returns true or throws. The new name is at first only set in the cache and is written to the
// settings after the library has opened, so a name that cannot be opened is not stored.
bool ChangeDatabasename(const QString& newSetting)
{
    if (g_saveSettings)
        g_saveSettings();
    FreeGlobalConnection();
    ClearAlbumNameCollationCache();
    const QString old = GetDBFileNameSetting();
    SetDBFileNameSettingCache(newSetting);
    try {
        RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("AnalyzeRequired"), 0);
        OpenConnection();
        RegistryWriteString(QStringLiteral("Settings"), QStringLiteral("DBFileName"), newSetting);
    } catch (const std::exception& e) {
        SetDBFileNameSettingCache(old);
        LogException(kSender, QStringLiteral("ChangeDatabasename.InitDatabaseConnection"), &e);
        FreeGlobalConnection();
        // Errors from reopening the old library are caught here, so that the rethrow below passes
        // on the original one, which tells why the switch failed.
        try {
            OpenConnection();
        } catch (...) {
            LogCaught();
        }
        throw;
    }
    if (g_loadSettings)
        g_loadSettings();
    return true;
}
