/*
 * Runs a fixed series of repairs over the library database and gathers what they find into a text
 * report. Execute clears the results of the previous run, rebuilds through Reindex, then sends
 * each repair through runStep, which turns an exception into a line of m_errors so that the next
 * repair still runs. Steps share the report lines, the two error counters and m_stepName, which a
 * step may change while it works. At the end the collected errors are shown in a single question,
 * and the report is saved and handed to the opener if one is set. The repairs shown here write
 * through GlobalConnection unless they are given another connection.
 */
#include "database/ConsistencyCheck.h"

#include "core/AppFolders.h"
#include "core/Logging.h"
#include "core/ProgramState.h"
#include "core/QuestionService.h"
#include "database/Connection.h"
#include "database/NameForms.h"
#include "database/OpenDatabase.h"
#include "database/Query.h"
#include "database/Reorg.h"
#include "database/SchemaUpdate.h"
#include "database/DatabaseFile.h"
#include "database/TagSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QUuid>

namespace {

const char* const kSender = "TConsistencyCheck";

// Holds the opener shared by all instances. As a function-local static it is built on first use,
// so it can be set from any start-up code; it stays empty until SetReportOpener is called, which
// is why Execute tests it first.
TConsistencyCheck::TReportOpener& ReportOpener()
{
    static TConsistencyCheck::TReportOpener opener;
    return opener;
}

// Lets the event loop work between long statements. Without an application object, as in a plain
// command-line run, it does nothing.
void PumpMessages()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

} // namespace

// Only reserves room for 1000 report lines; a longer report simply grows the list.
TConsistencyCheck::TConsistencyCheck() { m_report.reserve(1000); }

// True once this check is cancelled or the whole program is ending, so that a long run does not
// hold up the shutdown.
bool TConsistencyCheck::Cancelled() const { return m_cancelled || IsApplicationTerminating(); }

QString TConsistencyCheck::NewGuidText() { return QUuid::createUuid().toString(QUuid::WithBraces).toUpper(); }

void TConsistencyCheck::AddReportLine(const QString& line) { m_report << line; }

// Adds to the totals that Execute sets to zero. Callers that repair all they find pass the same
// number twice.
void TConsistencyCheck::countErrors(int found, int fixed)
{
    m_errorsFound += found;
    m_errorsFixed += fixed;
}

// Puts the title between two rules of 74 dashes, the same width that CheckMoreArtists uses for its
// own block.
void TConsistencyCheck::section(const QString& title)
{
    const QString rule(74, QLatin1Char('-'));
    AddReportLine(rule);
    AddReportLine(title);
    AddReportLine(rule);
}

// The callback is optional. What it raises is logged and swallowed here, because an exception let
// through would be taken for a failure of the running repair and end it halfway.
void TConsistencyCheck::progress(int position, int maximum)
{
    if (!m_progress)
        return;
    try {
        m_progress(position, maximum);
    } catch (...) {
        LogCaught();
    }
}

// Guarded like progress: an error while displaying text must not end the step that reports it.
void TConsistencyCheck::status(const QString& text)
{
    if (!m_status)
        return;
    try {
        m_status(text);
    } catch (...) {
        LogCaught();
    }
}

// The name is appended directly, so the folder text has to end with a separator.
QString TConsistencyCheck::ReportFileName() { return GetApplicationDataFolder() + QStringLiteral("consistency.txt"); }

void TConsistencyCheck::SetReportOpener(TReportOpener opener) { ReportOpener() = std::move(opener); }

// Runs one step and keeps its failure. A number of 0 or more is shown as "Consistencycheck 5/23";
// a negative one shows nothing, which Execute uses for Reindex. Nothing the step raises leaves
// this method, so the caller can go on with the next one.
void TConsistencyCheck::runStep(int number, const QString& stepName, const char* logText,
                                const std::function<void()>& step)
{
    if (number >= 0)
        status(QStringLiteral("Consistencycheck %1/23").arg(number));
    // Kept in a member, not just in the parameter, because a step may refine it while running:
    // FixTags sets FixTags1 to FixTags3, and the handlers below then name the part that failed.
    m_stepName = stepName;
    try {
        step();
    } catch (const std::exception& e) {
        LogException(kSender, QLatin1String(logText), &e);
        if (!m_errors.isEmpty())
            m_errors += QStringLiteral("\r\n");
        // Failures are joined as "name: message" with a line break between them; an empty message
        // becomes "?", so that the entry still shows that something went wrong.
        const QString message = QString::fromUtf8(e.what());
        m_errors += m_stepName + QStringLiteral(": ") + (message.isEmpty() ? QStringLiteral("?") : message);
    } catch (...) {
        LogUnknownException(kSender, QLatin1String(logText), "unknown");
        if (!m_errors.isEmpty())
            m_errors += QStringLiteral("\r\n");
        m_errors += m_stepName + QStringLiteral(": ?");
    }
}

void TConsistencyCheck::Execute()
{
    // The results are reset before anything runs, so one object can be executed repeatedly without
    // carrying over lines or counts.
    WriteLog(kSender, LOG_INFO, QStringLiteral("Consistencycheck"), true);
    m_report.clear();
    m_errors.clear();
    m_errorsFound = 0;
    m_errorsFixed = 0;

    struct Step {
        const char* name;
        const char* log;
        std::function<void()> run;
    };
    // The position in this list is the number shown to the user, 0 to 23, and it also matches the
    // CC numbers in the log. Inserting or removing an entry shifts both, as well as the "/23" in
    // runStep and the index 22 tested in the loop below.
    const QList<Step> steps = {
        {"CheckLib", "CheckLib", [] { CheckTagGroups(); }},
        {"RebuildIndices", "CC1", [] { RunIndexScript(true); }},
        {"CheckFolders", "CC2", [this] { CheckFolders(); }},
        {"CheckOriginal", "CC3", [this] { CheckOriginal(); }},
        {"CheckPreview", "CC4", [this] { CheckPreview(); }},
        {"CheckDeleted", "CC5", [this] { CheckDeleted(); }},
        {"CheckMain", "CC6", [this] { CheckMain(); }},
        {"CheckUnique", "CC7", [this] { CheckUnique(); }},
        {"CheckReferences", "CC8", [this] { CheckReferences(); }},
        {"CheckTags", "CC9", [this] { CheckTags(); }},
        {"CheckMetadata", "CC10", [this] { CheckMetadata(); }},
        {"CheckNon-Sampler", "CC11", [this] { CheckNonSampler(); }},
        {"CleanupInvalidIDs", "CC12", [] { ClearDuplicateMd5AndPuid(100); }},
        {"FixDuplicateAlbums", "CC13", [this] { FixDuplicateAlbums(); }},
        {"resetInvalidMd5sum", "CC14", [] { ResetInvalidMd5sum(); }},
        {"CheckMoreArtists", "CC15", [this] { CheckMoreArtists(); }},
        {"FixTags1", "CC16", [this] { FixTags(); }},
        {"CheckPreviewAlbums", "CC17",
         [this] {
             // The function returns one number, counted as found and as fixed alike. The report
             // gets a section only when it is above zero, whereas the artist step further down
             // writes its section every time.
             const int n = CheckPreviewAlbums();
             countErrors(n, n);
             if (n > 0) {
                 section(QStringLiteral("consistencycheck for albumconsistency"));
                 AddReportLine(QString::number(n) + QStringLiteral(" error(s) fixed."));
                 AddReportLine(QString());
             }
         }},
        {"CheckBooleanFields", "CC18",
         [this] {
             const int n = CheckBooleanFields();
             countErrors(n, n);
             if (n > 0) {
                 section(QStringLiteral("consistencycheck for boolean fields"));
                 AddReportLine(QString::number(n) + QStringLiteral(" error(s) fixed."));
                 AddReportLine(QString());
             }
         }},
        {"CheckArtists", "CC19",
         [this] {
             section(QStringLiteral("consistencycheck for duplicate artists"));
             const int n = CheckArtists();
             countErrors(n, n);
             AddReportLine(QString::number(n) + QStringLiteral(" error(s) fixed."));
             AddReportLine(QString());
         }},
        {"CheckArtistsOfNormalAlbums", "CC20", [this] { CheckArtistsOfNormalAlbums(); }},
        {"CheckReviewed", "CC21", [] { CheckReviewed(); }},
        {"UpdateAlbumCount", "CC22",
         [this] {
             // Replaces the numbered text that runStep has just set, since this step has a
             // description of its own.
             status(QCoreApplication::translate("TConsistencyCheck", "Alben werden aktualisiert..."));
             ConsistencyMerge()->NormalizeDiscNumbers();
         }},
        {"UpdateAlbumTrackCount", "CC23",
         [this] {
             status(QCoreApplication::translate("TConsistencyCheck", "Titelanzahl der Alben wird aktualisiert..."));
             UpdateAlbumTrackCount(-1, -1, -1);
         }},
    };

    WriteLog(kSender, LOG_INFO, QStringLiteral("Consistencycheck: Reindex started."));
    // Goes through runStep as well, so a failed reindex is listed among the errors and the steps
    // still follow. It runs before the first test for a cancel.
    runStep(-1, QStringLiteral("Reindex"), "Reindex", [] { Reindex(); });
    WriteLog(kSender, LOG_INFO, QStringLiteral("Consistencycheck: Reindex done."));
    if (!Cancelled()) {
        for (int i = 0; i < steps.size(); ++i) {
            runStep(i, QLatin1String(steps[i].name), steps[i].log, steps[i].run);
            // A cancel is honoured after every step except number 22: once the disc numbers have
            // been normalized, step 23 still runs, so the track counts are brought up to date with
            // them. A cancel during step 21 skips both.
            if (i != 22 && Cancelled())
                break;
        }
    }

    // From here on everything also runs after a cancel: the display gets an empty text and -1/-1,
    // and the errors and report lines gathered so far are still delivered.
    status(QString());
    progress(-1, -1);
    // Has a try block of its own, so that a failure while asking the user does not prevent the
    // report from being written.
    try {
        if (!m_errors.isEmpty()) {
            WriteLog(kSender, LOG_ERROR, QStringLiteral("Consistencycheck error summary\r\n") + m_errors, true);
            TQuestion q;
            q.Kind = TQuestionKind::Error;
            q.Text = m_errors;
            AskQuestion(q);
        }
    } catch (...) {
        LogCaught();
    }
    try {
        // QSaveFile writes to a temporary file and replaces the target only in commit, so an
        // interrupted write leaves the previous report intact.
        QSaveFile f(ReportFileName());
        if (f.open(QIODevice::WriteOnly)) {
            for (const QString& line : std::as_const(m_report))
                f.write(line.toUtf8() + "\r\n");
            if (!f.commit())
                WriteLog(kSender, LOG_ERROR, QStringLiteral("Could not write ") + ReportFileName());
        }
        if (ReportOpener())
            ReportOpener()(ReportFileName());
    } catch (...) {
        LogCaught();
    }
    WriteLog(kSender, LOG_INFO, QStringLiteral("Consistencycheck done"), true);
}

// Makes sure that tag 1, group 1 and the link between them exist. Only missing rows are added;
// existing ones are left as they are, including a name the user has changed. The link comes last
// because it refers to the other two. Errors go to the caller.
void TConsistencyCheck::CheckTagGroups()
{
    auto q = OpenQuery(TQueryMode::Editable, QStringLiteral("select * from tags where tagid = 1 and deleted = 0"));
    if (q->IsEmpty()) {
        const QString name = TTagSupport::MainLibraryName();
        q->Append();
        q->FieldByName(QStringLiteral("TagID"))->SetAsInteger(1);
        q->FieldByName(QStringLiteral("deleted"))->SetAsInteger(0);
        q->FieldByName(QStringLiteral("preview"))->SetAsInteger(0);
        q->FieldByName(QStringLiteral("TagName"))->SetAsString(name);
        // The key is the upper-case form of the name, stored beside it; the group below follows
        // the same rule.
        q->FieldByName(QStringLiteral("TagKey"))->SetAsString(name.toUpper());
        q->Post();
    }
    q = OpenQuery(TQueryMode::Editable, QStringLiteral("select * from taggroups where groupid = 1"));
    if (q->IsEmpty()) {
        const QString name = QCoreApplication::translate("TConsistencyCheck", "Tragbare Endgeräte");
        q->Append();
        q->FieldByName(QStringLiteral("groupid"))->SetAsInteger(1);
        q->FieldByName(QStringLiteral("GroupName"))->SetAsString(name);
        q->FieldByName(QStringLiteral("GroupKey"))->SetAsString(name.toUpper());
        q->Post();
    }
    q = OpenQuery(TQueryMode::Editable, QStringLiteral("select * from grouprel where groupid = 1 and tagid = 1"));
    if (q->IsEmpty()) {
        q->Append();
        q->FieldByName(QStringLiteral("tagid"))->SetAsInteger(1);
        q->FieldByName(QStringLiteral("groupid"))->SetAsInteger(1);
        q->Post();
    }
}

// Drops and creates again each index named in the script, and returns how many were created. The
// script is read line by line, so a statement has to stand complete on one line. With tolerant
// set, a missing file gives 0 and a failed create is logged and passed over; otherwise either one
// raises, and the commit and the analysis at the end are not reached.
int TConsistencyCheck::RunIndexScript(bool tolerant)
{
    const QString path = UpdateScriptFolder() + QStringLiteral("UPDATE_0.lsql");
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        const QString msg = QStringLiteral("Index script \"%1\" was not found").arg(path);
        WriteLog(kSender, LOG_ERROR, msg, true);
        if (tolerant)
            return 0;
        throw EMelomark(msg);
    }
    TMP3UNIDacConnection* c = GlobalConnection;
    int executed = 0;
    while (!f.atEnd()) {
        QString line = QString::fromUtf8(f.readLine());
        while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        QString rest;
        // The lengths cut off are those of the two prefixes, 20 and 13 characters. "create unique
        // index idx_a on t (x);" leaves "idx_a on t (x);", whose first word is the index to drop.
        // The comparison is case-sensitive, and lines with any other beginning are skipped.
        if (line.startsWith(QLatin1String("create unique index ")))
            rest = line.mid(20);
        else if (line.startsWith(QLatin1String("create index ")))
            rest = line.mid(13);
        else
            continue;
        rest = rest.trimmed();
        const QString indexName = rest.section(QLatin1Char(' '), 0, 0);
        const bool wasSilent = SilentExecute;
        // The drop fails whenever the index does not exist yet, which is normal, so Execute is
        // kept from logging it. The former value is restored before the create, whose failure
        // should be logged.
        SilentExecute = true;
        try {
            c->Execute(QStringLiteral("DROP INDEX ") + indexName);
        } catch (...) {
            LogCaught(LOG_DEBUG);
        }
        SilentExecute = wasSilent;
        // The create runs from the trimmed line without its closing semicolon, while the error
        // message below quotes the line as read.
        QString sql = line.trimmed();
        if (sql.endsWith(QLatin1Char(';')))
            sql.chop(1);
        try {
            c->Execute(sql);
            ++executed;
        } catch (...) {
            if (!tolerant)
                throw;
            WriteLog(kSender, LOG_ERROR, QStringLiteral("Error executing line: ") + line);
        }
    }
    // Index changes are kept at once; inside a caller's unit of work they
    // stay with that unit.
    if (c->SavepointDepth == 0)
        c->CommitTrans();
    AnalyzeDatabase();
    return executed;
}

// Returns the rows changed, or 0 when the statement fails, so callers can add up results without
// handling errors. ExecRaw does not log, hence the logging here. A null connection means the
// global one.
int TConsistencyCheck::ExecCount(const QString& statement, TMP3UNIDacConnection* connection)
{
    TMP3UNIDacConnection* c = connection ? connection : GlobalConnection;
    try {
        return c->ExecRaw(statement);
    } catch (const std::exception& e) {
        LogException(kSender, statement, &e);
        return 0;
    }
}

// Turns the value -1 into 1 in the listed columns, so that conditions such as "deleted=1" or
// "main=1" match. One update runs per column, for example "Update album set complete=1 where
// complete=-1;", and a column that cannot be updated adds 0 without stopping the rest.
int TConsistencyCheck::CheckBooleanFields(TMP3UNIDacConnection* connection)
{
    static const char* const kTables[][2] = {
        {"artist", "Main,deleted,preview,ForceDefaultGenre,ForceDefaultGenreSampler,reviewed,ambiguous"},
        {"album", "Main,Deleted,Preview,Sampler,complete,reviewed,ambiguous"},
        {"title", "Main,preview,deleted,deletedmanually,IsVBR,puidaccepted,md5sumaccepted,hasReplayGain,hasMP3Gain,"
                  "resolved,isprotected,commitfailed,DND,fpchk"},
        {"moreartists", "deleted,preview"},
        {"metadata", "preview,deleted,main,isPlaylist,isDuplicate"},
        {"playlistinfo", "deleted,preview"},
        {"settings", "DeleteSourceFiles,IgnoreReadOnlyFlag,ScanSubfolders,OverwriteFiles,UsePlaylists,UseMetadata,"
                     "Includeartist,IncludeAlbum,UseFolders,UseGenre,UseSubcat,ImportNewFiles,UseFnMaskDefault,"
                     "UseFldrMaskDefault,TranscodeOnExport,TranscodeMp3OnExport"},
        {"folders", "UseGenre,IncludeArtist,IncludeAlbum,Subcategories,SamplerFolder,deleted,preview"},
        {"tags", "deleted,preview"},
        {"tagrel", "preview,deleted"},
        {"checkrel", "deleted,preview"},
    };
    // Counts changed values, not distinct rows: an album with -1 in both complete and reviewed
    // adds 2.
    int n = 0;
    for (const auto& t : kTables)
        for (const QString& column : QString::fromLatin1(t[1]).split(QLatin1Char(',')))
            n += ExecCount(QStringLiteral("Update %1 set %2=1 where %2=-1;").arg(QLatin1String(t[0]), column), connection);
    if (n != 0)
        WriteLog(kSender, LOG_WARN, QStringLiteral("Fixed wrong boolean fields for %1 records.").arg(n));
    else
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("Boolean fields checked as OK."));
    return n;
}

// Finds albums that share artist, name, folder and flags, and first collects the statements that
// part them, running them only afterwards so that the table does not change under the open
// queries. The result is the number of statements, not of rows: a delete counts once however many
// rows it removes.
int TConsistencyCheck::CheckPreviewAlbums()
{
    QStringList statements;
    auto groups = OpenQuery(TQueryMode::ReadOnly, QStringLiteral("select ArtistID, AlbumName, FolderID, Sampler, Main, Deleted from album "
                                              " group by ArtistID, AlbumName, FolderID, Sampler, Main, Deleted having "
                                              "count(albumname) > 1"));
    for (; !groups->Eof(); groups->Next()) {
        // Artist and folder are put into the SQL as bare numbers; a null would leave a gap there
        // and make the statement invalid.
        if (groups->Fields(0)->IsNull() || groups->Fields(2)->IsNull())
            continue;
        const QString artist = groups->Fields(0)->AsString();
        // Escaped because the name is placed between quotes in the statements below; an apostrophe
        // in an album title would otherwise end the text early.
        const QString name = EscapeSQLText(groups->Fields(1)->AsString());
        const QString folder = groups->Fields(2)->AsString();
        // Rows with main = 0 are removed outright, while those with main = 1 are kept and only
        // renamed below.
        statements << QStringLiteral(" delete from album where  artistid = ") + artist + QStringLiteral(" and albumname = '")
                + name + QStringLiteral("' ") + QStringLiteral(" and folderid = ") + folder
                + QStringLiteral(" and main = 0  and deleted = 0 ");
        const QString where = QStringLiteral(" albumname = '") + name + QStringLiteral("'  and artistid = ") + artist
            + QStringLiteral(" and folderid = ") + folder + QStringLiteral(" and main = 1  and deleted = 0 ");
        // Renaming every preview row to one new name would leave them
        // duplicates of each other: one keeps the name unless a committed
        // row holds it, the others get a name of their own.
        bool nameTaken = QueryCount(QStringLiteral("select count(*) as anz from album where ") + where
                                    + QStringLiteral(" and preview = 0")) > 0;
        auto rows = OpenQuery(TQueryMode::ReadOnly, QStringLiteral("select * from album where ") + where + QStringLiteral(" and preview = 1"));
        for (; !rows->Eof(); rows->Next()) {
            // With three preview rows and no committed one, the first keeps the name and two are
            // renamed; with a committed row holding the name, all three are renamed.
            if (!nameTaken) {
                nameTaken = true;
                continue;
            }
            statements << QStringLiteral("update album set albumname = '") + name + QLatin1Char('-') + EscapeSQLText(NewGuidText())
                    + QStringLiteral("' where row_id = ") + rows->FieldByName(QStringLiteral("row_id"))->AsString();
        }
    }
    if (statements.isEmpty())
        WriteLog(kSender, LOG_INFO, QStringLiteral("ConsistencyCheck.CheckPreviewAlbums: No errors detected."));
    else
        WriteLog(kSender, LOG_ERROR, QStringLiteral("ConsistencyCheck.CheckPreviewAlbums: Fixing %1 errors.").arg(statements.size()));
    for (const QString& s : std::as_const(statements)) {
        const QString text = QStringLiteral("ConsistencyCheck.CheckPreviewAlbums: ") + s;
        WriteLog(kSender, LOG_DEBUG, text);
        // Each statement is tried by itself, so a failing one is logged and the remaining ones
        // still run.
        try {
            GlobalConnection->Execute(s);
        } catch (const std::exception& e) {
            LogException(kSender, text, &e);
        }
    }
    return int(statements.size());
}

// Clears the checksums of files recorded with more than one: tmp collects the distinct pairs of
// file name and checksum, tmpres the names with several checksums, and the update empties them. If
// a.mp3 has sum X in one title and Y in another, both are set to null, since the data does not
// tell which is right. Progress runs up to 10; without a callback, events are processed instead.
void TConsistencyCheck::ResetInvalidMd5sum(const TProgress& progress)
{
    TMP3UNIDacConnection* c = GlobalConnection;
    auto report = [&](int position) {
        if (progress) {
            try {
                progress(position, 10);
            } catch (...) {
                LogCaught();
            }
        } else {
            PumpMessages();
        }
    };
    // Drops each table in its own try block, so that a missing tmp does not keep tmpres from being
    // dropped.
    auto dropQuietly = [&](bool silent) {
        const bool was = SilentExecute;
        SilentExecute = silent;
        for (const char* s : {"drop table tmp", "drop table tmpres"}) {
            try {
                c->Execute(QLatin1String(s));
            } catch (...) {
                LogCaught(LOG_DEBUG);
            }
        }
        SilentExecute = was;
    };
    // An earlier run that raised midway may have left its tables behind, and the creates below
    // would then fail. Usually there are none, so this first drop is silent; the last one is not,
    // because by then both must exist.
    dropQuietly(true);
    report(3);
    // A title contributes both its file name and its source file name, so a conflict is also found
    // between the one of one title and the other of another. The union removes equal pairs, and
    // empty names or sums are left out.
    c->Execute(QStringLiteral(
        " create table tmp as  select title1.filename as fn, title1.md5sum as md5sum from title as title1    where "
        "title1.main=1 and title1.deleted = 0      and title1.filename <> '' and title1.filename is not null      and "
        "title1.md5sum <> '' and title1.md5sum is not null  union  select title2.sourcefilename as fn, title2.md5sum as "
        "md5sum from title as title2    where title2.main=1 and title2.deleted = 0      and title2.sourcefilename <> '' "
        "and title2.sourcefilename is not null      and title2.md5sum <> '' and title2.md5sum is not null  "));
    report(4);
    // Uses the same collation as the grouping that follows, so that SQLite can read the names
    // already in order.
    c->Execute(QStringLiteral("create index idx_tmp_fn on tmp (fn collate unicode_ci, md5sum)"));
    report(6);
    c->Execute(QStringLiteral("create table tmpres as   select tmp.fn as fn from tmp group by tmp.fn collate unicode_ci "
                              "having count(distinct md5sum) > 1 "));
    report(8);
    // Equality under the collation: LIKE would read "_" and "%" in file
    // names as wildcards and clear the sums of unrelated files.
    c->Execute(QStringLiteral("update title set md5sum = null where trackid in  (select title.trackid from title, tmpres "
                              "where title.filename = tmpres.fn collate unicode_ci   or title.sourcefilename = tmpres.fn "
                              "collate unicode_ci)"));
    report(9);
    dropQuietly(false);
    report(10);
}

// Removes rows whose trackid is -1. They are counted before the delete, for the report and the
// totals, and the report gets its line even when nothing was found.
void TConsistencyCheck::CheckMoreArtists()
{
    const int n = QueryCount(QStringLiteral("select count(*) as anz from moreartists where trackid = -1"));
    const QString rule(74, QLatin1Char('-'));
    AddReportLine(rule);
    if (n == 0) {
        AddReportLine(QStringLiteral("consistencycheck for moreartists: No problems detected."));
    } else {
        GlobalConnection->Execute(QStringLiteral("delete from moreartists where trackid = -1"));
        countErrors(n, n);
        AddReportLine(QStringLiteral("consistencycheck for moreartists: %1 record(s) fixed.").arg(n));
    }
    AddReportLine(rule);
}

// Removes deleted tags whose key is also held by a live, committed tag, and then links to titles
// that no longer exist. If tag 7 is deleted and tag 3 is live with the same key, tag 7 and its
// links go; a deleted tag without such a twin stays.
void TConsistencyCheck::FixTags()
{
    TMP3UNIDacConnection* c = GlobalConnection;
    m_stepName = QStringLiteral("FixTags1");
    // Must come before the tags are deleted: the subquery finds the links through those very tag
    // rows and would match nothing once they are gone.
    c->Execute(QStringLiteral("delete from tagrel where tagid in (select tagid from tags where deleted=1 and tagkey in "
                              "(select tagkey from tags where deleted = 0 and preview = 0))"));
    m_stepName = QStringLiteral("FixTags2");
    c->Execute(QStringLiteral("delete from tags where deleted=1 and tagkey in (select tagkey from tags where deleted = 0 "
                              "and preview = 0)"));
    m_stepName = QStringLiteral("FixTags3");
    c->Execute(QStringLiteral("delete from tagrel where trackid not in (select trackid from title)"));
}

// Marks live main albums as reviewed when they are complete or carry an mbid. It logs database
// errors itself, so runStep does not see them and they are absent from the error summary; if the
// first update fails, the second is skipped.
void TConsistencyCheck::CheckReviewed()
{
    try {
        GlobalConnection->Execute(QStringLiteral(
            "update album set reviewed=1 where reviewed=0 and main=1 and deleted=0 and complete=1"));
        GlobalConnection->Execute(QStringLiteral("update album set reviewed=1 where reviewed=0 and main=1 and deleted=0 "
                                                 "and ((mbid is not null) and (mbid <> ''))"));
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("CheckReviewed"), &e);
    }
}
