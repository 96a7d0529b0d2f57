/*
 * Brings a library to CurrentDatabaseVersion and applies patch files. CheckDatabaseVersion
 * compares the versions and calls UpdateDatabase, which loops: read the version, run the script
 * named after it, read again. RunUpdateScript executes the script's statements in a transaction,
 * lets RunDataStep do the part that needs code, and rolls back on failure. CheckPatch feeds the
 * patches in the data folder to ApplyPatch, which works in a similar way. Script folder and status
 * handler are process-wide and have to be set before the update that should use them.
 */
#include "database/SchemaUpdate.h"

#include "core/AppFolders.h"
#include "core/Logging.h"
#include "core/Registry.h"
#include "database/Connection.h"
#include "database/ConsistencyCheck.h"
#include "database/DatabaseFile.h"
#include "database/NameForms.h"
#include "database/OpenDatabase.h"
#include "database/Query.h"
#include "database/Reorg.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringDecoder>

namespace {

const char* kSender = "TSchemaUpdate";
QString g_scriptFolder;
UpdateStatusHandler g_statusHandler;

// Script and patch files are 8-bit text: UTF-8, or Windows-1252 when the
// bytes are no valid UTF-8.
QStringList ReadTextLines(const QString& fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw EMelomark(QStringLiteral("Cannot open \"%1\": %2").arg(fileName, f.errorString()));
    const QByteArray bytes = f.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        QStringDecoder latin(QStringConverter::Latin1);
        text = latin.decode(bytes);
    }
    // The pair has to go first: if lone carriage returns were replaced first, each Windows line
    // end would become two breaks and add an empty line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // A line break at the end of the file gives an empty last element, dropped here so that
    // callers can recognise the last line by its index. An empty file yields no lines.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Positions are found in the statement itself, never in an upper-cased copy,
// whose length may differ ("ß" upper-cases to "SS").
QString NameAfter(const QString& statement, const QString& keyword, const QString& endMark)
{
    // "CREATE TABLE tags (tagid int)" with the end mark "(" gives "tags". The keyword must occur
    // in the statement, which LogCreatedObjects checks first; without an end mark the whole rest
    // is the name.
    const int at = int(statement.indexOf(keyword, 0, Qt::CaseInsensitive));
    QString rest = statement.mid(at + keyword.size()).trimmed();
    const int end = int(rest.indexOf(endMark, 0, Qt::CaseInsensitive));
    if (end >= 0)
        rest = rest.left(end);
    return rest.trimmed();
}

// Expects text from CleanStatementText, as the keywords are matched with single blanks. CREATE
// UNIQUE INDEX does not contain CREATE INDEX, so such an index is logged once. WriteErrorLog
// raises when the log cannot be written, which makes the running update fail.
void LogCreatedObjects(const QString& statement)
{
    const QString up = statement.toUpper();
    if (up.contains(QLatin1String("CREATE TABLE")))
        WriteErrorLog(QStringLiteral("Table ") + NameAfter(statement, QStringLiteral("CREATE TABLE"), QStringLiteral("(")) + QStringLiteral(" successfully created"));
    if (up.contains(QLatin1String("CREATE INDEX")))
        WriteErrorLog(QStringLiteral("Index ") + NameAfter(statement, QStringLiteral("CREATE INDEX"), QStringLiteral(" ON ")) + QStringLiteral(" successfully created"));
    if (up.contains(QLatin1String("CREATE UNIQUE INDEX")))
        WriteErrorLog(QStringLiteral("Unique Index ") + NameAfter(statement, QStringLiteral("CREATE UNIQUE INDEX"), QStringLiteral(" ON ")) + QStringLiteral(" successfully created"));
}

// For "@progressbar @1 Teil 2" the rest is "@1 Teil 2"; mid(3) skips the code and its blank, and
// "Teil 2" is put after the translated standard text. A text without a code is shown as it is.
// Other directives just let pending events run.
void Directive(const QString& line)
{
    const QString body = line.mid(1);
    if (body.left(11).compare(QLatin1String("progressbar"), Qt::CaseInsensitive) == 0) {
        const QString rest = body.mid(11).trimmed();
        QString text = rest;
        auto withTail = [&rest](const QString& base) {
            const QString tail = rest.mid(3).trimmed();
            return tail.isEmpty() ? base : base + QLatin1Char(' ') + tail;
        };
        if (rest.startsWith(QLatin1String("@1")))
            text = withTail(QCoreApplication::translate("SchemaUpdate", "Datenbank-Aktualisierung, bitte warten..."));
        else if (rest.startsWith(QLatin1String("@2")))
            text = withTail(QCoreApplication::translate("SchemaUpdate", "Datenbank-Aktualisierung (kann etwas dauern)..."));
        PumpMessagesWithStatus(text);
    } else {
        PumpMessagesWithStatus(QString());
    }
}

void VersionOneStep()
{
    WriteErrorLog(QStringLiteral("Updating version 1..."));
    InitDefaultFolders(false);
    auto q = CreateQuery(TQueryMode::Editable);
    // The condition 1 = 0 selects no row: FillStopwords gets an open, editable and empty result of
    // the table.
    q->SQL = QStringLiteral("select * from stopwords where 1 = 0");
    q->Open();
    FillStopwords(*q);
    WriteErrorLog(QStringLiteral("Updating version 1 done."));
}

void VersionFourStep()
{
    WriteErrorLog(QStringLiteral("Updating to version 4..."));
    const QString group = QCoreApplication::translate("SchemaUpdate", "Tragbare Endgeräte");
    // The leading blank makes the main library sort first.
    const QString tag = QLatin1Char(' ') + QCoreApplication::translate("SchemaUpdate", "Hauptsammlung");
    auto q = CreateQuery(TQueryMode::Editable);
    q->SQL = QStringLiteral(" insert into taggroups (groupid, GroupName, GroupKey)  values (?, ?, ?)");
    q->Params = {1, group, group.toUpper()};
    q->ExecSQL();
    q->SQL = QStringLiteral(" insert into tags (tagid, TagName, TagKey, preview, deleted)  values (?, ?, ?, 0, 0)");
    q->Params = {1, tag, tag.toUpper()};
    q->ExecSQL();
    q->SQL = QStringLiteral(" insert into grouprel (tagid, groupid)  values (1,1)");
    q->Params.clear();
    q->ExecSQL();
    WriteErrorLog(QStringLiteral("Updating version 4 done."));
}

// Commits what the script has done so far, then gives each of the 22 updates (11 types, two
// columns) its own transaction, so those already finished stay in place. A failure is logged and
// ends the loop without stopping the version update. The connection is closed and reopened in both
// cases.
void SetFileTypesByExtension(TMP3UNIDacConnection* c)
{
    c->MmkCommitTrans();
    WriteErrorLog(QStringLiteral("Updating version 12..."));
    static const char* const kPairs[][2] = {{"mp3", ".mp3"}, {"wma", ".wma"}, {"flac", ".flac"}, {"ogg", ".ogg"},
                                            {"mp4", ".mp4"}, {"wav", ".wav"}, {"aac", ".aac"}, {"m4a", ".m4a"},
                                            {"ape", ".ape"}, {"mpp", ".mpp"}, {"monkey", ".monkey"}};
    try {
        for (const auto& p : kPairs) {
            for (const char* column : {"filename", "sourcefilename"}) {
                c->BeginTrans();
                // The first round reads: set filetype = 'mp3' where filename like '%.mp3'. The
                // first % of %%3 stays as the SQL wildcard, and %3 becomes the extension. If the
                // two name columns differ in extension, the later matching update wins.
                c->Execute(QStringLiteral("update title set filetype = '%1' where %2 like '%%3'")
                               .arg(QLatin1String(p[0]), QLatin1String(column), QLatin1String(p[1])));
                c->CommitTrans();
            }
        }
        c->MmkBeginTrans();
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Update V12 failed"), &e);
        WriteLog(kSender, LOG_ERROR, QStringLiteral("Problem updating database:\n") + QString::fromUtf8(e.what()), true);
    }
    c->CloseDatabase();
    c->OpenDatabase();
}

// The version is the one the script started from, so case 3 belongs to the step from 3 to 4. This
// runs after the script's statements and can use the tables and columns they created. Versions
// without a case need no code.
void RunDataStep(TMP3UNIDacConnection* c, int version)
{
    switch (version) {
    case 0:
        VersionOneStep();
        VersionFourStep();
        break;
    case 3:
        VersionFourStep();
        break;
    case 11:
        SetFileTypesByExtension(c);
        break;
    case 12:
        c->Execute(QStringLiteral("delete from puidcache"));
        c->Execute(QStringLiteral("update title set fpchk = 0 where fpchk=1"));
        c->Execute(QStringLiteral("update title set puidstate = null where puidstate is not null"));
        break;
    case 13:
        try {
            AnalyzeDatabaseAndCount();
        } catch (...) {
            LogCaught();
        }
        break;
    case 15: {
        // The old words are deleted first so that the refill does not add to them.
        c->Execute(QStringLiteral("Delete from stopwords"));
        auto q = CreateQuery(TQueryMode::Editable, c);
        q->SQL = QStringLiteral("select * from stopwords where 1 = 0");
        q->Open();
        FillStopwords(*q);
        ClearDuplicateMd5AndPuid(10);
        break;
    }
    case 17:
        c->Execute(QStringLiteral("update folders set includealbum = 1"));
        break;
    case 18:
        // The order matters: an artist without a default genre may get ForceDefaultGenreSampler =
        // 1 from the first statement, and the second sets it back to 0.
        c->Execute(QStringLiteral("update artist set ForceDefaultGenreSampler = 1 where ForceDefaultGenre <> 1"));
        c->Execute(QStringLiteral("update artist set ForceDefaultGenre=0,ForceDefaultGenreSampler=0 where DefaultGenre is null or DefaultGenre = ''"));
        break;
    case 39:
        TConsistencyCheck::CheckBooleanFields(c);
        break;
    default:
        break;
    }
}

} // namespace

QString UpdateScriptFolder()
{
    return g_scriptFolder.isEmpty() ? GetProgramFolder() + QStringLiteral("SQL/") : g_scriptFolder;
}

void SetUpdateScriptFolder(const QString& folder)
{
    g_scriptFolder = folder;
    if (!g_scriptFolder.isEmpty() && !g_scriptFolder.endsWith(QLatin1Char('/')))
        g_scriptFolder += QLatin1Char('/');
}

void SetUpdateStatusHandler(UpdateStatusHandler handler) { g_statusHandler = std::move(handler); }

// Called from a running script, this lets timers and input handlers run while the script's
// transaction is open, so what they do falls into that moment. An empty text leaves the shown
// status alone, and without an application object no events are processed.
void PumpMessagesWithStatus(const QString& text)
{
    if (g_statusHandler && !text.isEmpty())
        g_statusHandler(text);
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 40);
}

QString ErrorLogFileName() { return GetApplicationDataFolder() + QStringLiteral("errorlog.txt"); }

void WriteErrorLog(const QString& text)
{
    QFile f(ErrorLogFileName());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        throw EMelomark(QStringLiteral("Cannot write \"%1\": %2").arg(f.fileName(), f.errorString()));
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale loc;
    const QString line = loc.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ')
        + loc.toString(now.time(), QLocale::LongFormat) + QLatin1Char('\t') + text + QLatin1Char('\n');
    // The length is compared in bytes, as a text with umlauts is longer in UTF-8 than in
    // characters. flush is checked too, because a full disk may show only when the buffer is
    // written out.
    const QByteArray bytes = line.toUtf8();
    if (f.write(bytes) != bytes.size() || !f.flush())
        throw EMelomark(QStringLiteral("Cannot write \"%1\": %2").arg(f.fileName(), f.errorString()));
}

// Control characters are dropped, not replaced, so a tab must not be the only gap between two
// words: "a", tab, "b" becomes "ab". Runs of blanks shrink to one, inside quoted texts as well.
QString CleanStatementText(const QString& text)
{
    QString r;
    r.reserve(text.size());
    for (QChar c : text) {
        if (c.unicode() < 32)
            continue;
        if (c == QLatin1Char(' ') && r.endsWith(QLatin1Char(' ')))
            continue;
        r += c;
    }
    return r;
}

int ReadDatabaseVersion(TMP3UNIDacConnection* connection)
{
    auto q = CreateQuery(TQueryMode::Editable, connection);
    q->SQL = QStringLiteral("Select max(VersionNbr) as vn from version");
    q->Open();
    TField* f = q->FieldByName(QStringLiteral("vn"));
    // max returns one row even for an empty table, with null in it; that counts as version 0, the
    // number of the first script.
    if (f->IsNull())
        return 0;
    try {
        return f->AsInteger();
    } catch (...) {
        // A version that is no number counts as none: the update starts from the first step.
        return 0;
    }
}

bool CheckDatabaseVersion(TMP3UNIDacConnection* connection)
{
    int version = 1;
    bool needed = false;
    try {
        version = ReadDatabaseVersion(connection);
        needed = version < CurrentDatabaseVersion;
    } catch (...) {
        // Unreadable counts as outdated: the update runs and says what fails.
        needed = true;
    }
    // Tested outside the try, so this refusal is not swallowed as an unreadable version. After a
    // failed read the version is still 1.
    if (version > CurrentDatabaseVersion)
        throw EMelomark(QCoreApplication::translate("SchemaUpdate",
                                                     "Sie versuchen, eine Version mit der Datenversionsnummer von %1\n"
                                                     "über eine bestehende Version mit der Datenversionsnummer von %2 zu installieren.\n"
                                                     "Das Zurückstufen auf eine alte Version wird jedoch nicht unterstützt.")
                            .arg(CurrentDatabaseVersion)
                            .arg(version));
    if (needed) {
        OpeningDatabase = true;
        UpdateDatabase(connection);
    }
    return true;
}

// Each pass reads the version before it runs a script, so one more pass confirms the last script:
// a library two scripts behind takes three passes. If a script does not raise the version it is
// run again, until the limit ends the loop after 101 passes and the test below raises the
// mismatch.
void UpdateDatabase(TMP3UNIDacConnection* connection)
{
    bool updated = false;
    int passes = 0;
    int version = 0;
    do {
        bool isNew = false;
        try {
            auto probe = CreateQuery(TQueryMode::Editable, connection);
            probe->SQL = QStringLiteral("Select * from version");
            probe->Open();
        } catch (...) {
            // The answer is the probe: no version table, a new library file.
            isNew = true;
        }
        if (isNew) {
            try {
                connection->CloseDatabase();
            } catch (...) {
                LogCaught();
            }
            connection->Database = GetDatabaseFileName();
            connection->ProviderName = QStringLiteral("sqlite");
            connection->OpenDatabase();
            SetPragmas(connection);
            if (!connection->Connected())
                connection->OpenDatabase();
            // UPDATE_0.lsql has to create the version table: the query after it stands outside a
            // try, so without the table the update ends with an exception instead of a further
            // pass.
            RunUpdateScript(connection, 0);
            auto again = CreateQuery(TQueryMode::Editable, connection);
            again->SQL = QStringLiteral("Select * from version");
            again->Open();
        }
        OpeningDatabase = false;
        try {
            version = ReadDatabaseVersion(connection);
        } catch (...) {
            // Unreadable counts as the first version: the update runs and says what fails.
            version = 1;
        }
        if (version < CurrentDatabaseVersion) {
            RunUpdateScript(connection, version);
            updated = true;
        }
        ++passes;
    } while (version < CurrentDatabaseVersion && passes <= 100);

    if (version != CurrentDatabaseVersion)
        throw EMelomark(QCoreApplication::translate("SchemaUpdate",
                                                     "Datenversion (%1) passt nicht zur Programmversion (%2/%3). Bitten wenden Sie sich an den Hersteller.")
                            .arg(version)
                            .arg(1)
                            .arg(CurrentDatabaseVersion));
    if (updated)
        AnalyzeDatabase();
    try {
        // The caller gets the connection back with a transaction open. A failure here is only
        // logged, since the scripts have committed their work by now.
        connection->MmkCommitTrans();
        connection->EnsureTransaction();
    } catch (...) {
        LogCaught();
    }
}

void RunUpdateScript(TMP3UNIDacConnection* connection, int version)
{
    const QString path = UpdateScriptFolder() + QStringLiteral("UPDATE_%1.lsql").arg(version);
    if (!QFileInfo(path).isFile()) {
        WriteLog(kSender, LOG_ERROR, QStringLiteral("Updatescript \"%1\" was not found!").arg(path), true);
        throw EMelomark(QCoreApplication::translate("SchemaUpdate",
                                                     "Update konnte nicht durchgeführt werden, das SQL-Script wurde nicht gefunden. "
                                                     "Bitte installieren Sie das Programm neu oder wenden Sie sich an den Hersteller.")
                        + QStringLiteral(" (%1)").arg(version));
    }
    WriteLog(kSender, LOG_INFO, QStringLiteral("Running update script ") + path, true);
    connection->BeginTrans();
    try {
        const QStringList lines = ReadTextLines(path);
        // The split at the terminator knows nothing of quotes or blocks, so a statement with ; in
        // its body needs another one. "SET TERM ^ ;" switches to ^ and "SET TERM ; ^" switches
        // back.
        QString terminator = QStringLiteral(";");
        QString buffer;
        for (int li = 0; li < lines.size(); ++li) {
            const QString line = lines[li].trimmed();
            const bool lastLine = li == lines.size() - 1;
            // Lines starting with ; are skipped even under another terminator. On the last line
            // the code must go on while the buffer still holds text, or a final statement without
            // terminator would be lost.
            if (line.isEmpty() || line.startsWith(terminator) || line.startsWith(QLatin1Char(';'))) {
                if (!lastLine || buffer.trimmed().isEmpty())
                    continue;
            } else if (line.startsWith(QLatin1Char('@'))) {
                Directive(line);
                if (!lastLine || buffer.trimmed().isEmpty())
                    continue;
            } else {
                buffer = buffer.isEmpty() ? line : buffer + QLatin1Char(' ') + line;
            }
            // Closes an unfinished last statement. If it was finished already, the extra
            // terminator yields an empty statement, which is skipped.
            if (lastLine)
                buffer += terminator;
            int at;
            while ((at = int(buffer.indexOf(terminator))) >= 0) {
                const QString statement = buffer.left(at).trimmed();
                buffer = buffer.mid(at + terminator.size()).trimmed();
                if (statement.isEmpty())
                    continue;
                if (statement.toUpper().contains(QLatin1String("SET TERM"))) {
                    // SET TERM and the blank after it are 9 characters, so "SET TERM ^" leaves ^.
                    // This holds only when the words open the statement. Text already in the
                    // buffer is split by the new terminator from here on.
                    terminator = statement.mid(9).trimmed();
                    if (terminator.isEmpty())
                        terminator = QStringLiteral(";");
                    continue;
                }
                if (statement.startsWith(terminator))
                    continue;
                if (statement.startsWith(QLatin1Char('~'))) {
                    // A leading ~ marks a statement that may fail: the error is logged and the
                    // script goes on. SilentExecute is shared, so its former value is put back on
                    // success and failure alike.
                    const bool was = SilentExecute;
                    SilentExecute = true;
                    try {
                        connection->Execute(CleanStatementText(statement.mid(1)));
                    } catch (...) {
                        LogCaught();
                    }
                    SilentExecute = was;
                    continue;
                }
                const QString clean = CleanStatementText(statement);
                try {
                    connection->Execute(clean);
                } catch (const std::exception& e) {
                    LogException(kSender, QStringLiteral("Update failed"), &e);
                    WriteErrorLog(QStringLiteral("*"));
                    WriteErrorLog(QStringLiteral("s0:") + clean);
                    WriteErrorLog(QStringLiteral("s:") + buffer);
                    throw;
                }
                LogCreatedObjects(clean);
            }
        }
        // Runs before the commit, so a failing data step also undoes the script's statements,
        // except that steps 11 and 15 can commit along the way.
        RunDataStep(connection, version);
        connection->CommitTrans();
    } catch (...) {
        try {
            // The rollback has its own handler, so that its failure is logged and the caller still
            // gets the first error from the throw below.
            connection->RollbackTrans();
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("Rollback of update script %1").arg(version), &e);
        }
        throw;
    }
}

// A value shared by more than n titles does not identify one. With n = 10, a sum found on 11
// titles is cleared and one found on 10 is kept. Just the live main rows are counted, but the
// update clears each row with the value, deleted ones included.
void ClearDuplicateMd5AndPuid(int n)
{
    TMP3UNIDacConnection* c = GlobalConnection;
    QStringList sums;
    {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral(" select count(md5sum) as anz, md5sum  from title  where main=1 and deleted = 0  group by md5sum  having count(md5sum) > %1").arg(n);
        q->Open();
        for (; !q->Eof(); q->Next())
            sums << q->FieldByName(QStringLiteral("md5sum"))->AsString();
    }
    for (const QString& s : sums) {
        if (s.trimmed().isEmpty())
            continue;
        c->Execute(QStringLiteral("update title set md5sum = null where md5sum = ") + SQLQuoted(s));
        c->CommitTrans();
    }
    QStringList puids;
    {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral(" select count(puid) as anz, puid  from title  where main=1 and deleted = 0  group by puid  having count(puid) > %1").arg(n);
        q->Open();
        for (; !q->Eof(); q->Next())
            puids << q->FieldByName(QStringLiteral("puid"))->AsString();
    }
    for (const QString& p : puids) {
        if (p.trimmed().isEmpty())
            continue;
        c->Execute(QStringLiteral("update title set puid=null, puidaccepted=0, puidstate=null where puid = ") + SQLQuoted(p));
        c->Execute(QStringLiteral("delete from puidcache where puid = ") + SQLQuoted(p));
        c->CommitTrans();
    }
}

// ---- Patches ------------------------------------------------------------------

QString PatchVerificationText()
{
    return RegistryReadStringDefault(QStringLiteral("Settings"), QStringLiteral("PatchVerificationText"), QStringLiteral("Melomark library patch"));
}

// Gives 32 upper-case hexadecimal digits, computed over the raw file bytes followed by the
// verification text. Even a changed line end therefore gives another code, and so does a changed
// PatchVerificationText setting.
QString PatchVerificationCode(const QByteArray& content)
{
    QCryptographicHash h(QCryptographicHash::Md5);
    h.addData(content);
    h.addData(PatchVerificationText().toUtf8());
    return QString::fromLatin1(h.result().toHex()).toUpper();
}

void ApplyPatch(TMP3UNIDacConnection* connection, const QString& fileName)
{
    if (!QFileInfo(fileName).isFile())
        throw EMelomark(QCoreApplication::translate("SchemaUpdate",
                                                     "Update konnte nicht durchgeführt werden, das SQL-Script wurde nicht gefunden. "
                                                     "Bitte installieren Sie das Programm neu oder wenden Sie sich an den Hersteller.")
                        + QStringLiteral(" (") + fileName + QStringLiteral(")"));
    QByteArray content;
    {
        QFile f(fileName);
        if (!f.open(QIODevice::ReadOnly))
            throw EMelomark(QStringLiteral("Cannot open \"%1\": %2").arg(fileName, f.errorString()));
        content = f.readAll();
    }
    const QString code = PatchVerificationCode(content);
    const QString base = QFileInfo(fileName).completeBaseName();
    // The code must end the base name: of "update-" plus code plus ".lpatch", the last 32
    // characters before the extension are compared. A shorter name is compared whole and fails.
    const QString tail = base.right(code.size());
    WriteLog(kSender, LOG_INFO, QStringLiteral("Applying patch: ") + fileName);
    connection->BeginTrans();
    int count = 0;
    try {
        // The refusals lie inside the try, so a patch refused halfway, such as at a MIN line below
        // some statements, is rolled back with what it had executed.
        if (tail.compare(code, Qt::CaseInsensitive) != 0)
            throw EMelomark(QStringLiteral("Script could not be verified, patch discarded. Please restart the application."));
        const QStringList lines = ReadTextLines(fileName);
        QString buffer;
        // Unlike update scripts, patches know just ; as the end of a statement and have no SET
        // TERM, ~ or @ handling. Text after the last ; waits in the buffer for the next line.
        auto runReady = [&](bool flushAll) {
            int at;
            while ((at = int(buffer.indexOf(QLatin1Char(';')))) >= 0) {
                const QString statement = CleanStatementText(buffer.left(at)).trimmed();
                buffer = buffer.mid(at + 1);
                if (statement.isEmpty() || statement.startsWith(QLatin1Char(';')))
                    continue;
                WriteLog(kSender, LOG_DEBUG, QStringLiteral("cmd: ") + statement);
                try {
                    connection->Execute(statement);
                } catch (const std::exception& e) {
                    LogException(kSender, QStringLiteral("Patch failed"), &e);
                    WriteErrorLog(QStringLiteral("*"));
                    WriteErrorLog(QStringLiteral("s0:") + statement);
                    WriteErrorLog(QStringLiteral("s:") + buffer);
                    throw;
                }
                ++count;
            }
            Q_UNUSED(flushAll);
        };
        for (int li = 0; li < lines.size(); ++li) {
            const QString line = lines[li].trimmed();
            const bool lastLine = li == lines.size() - 1;
            if (!line.isEmpty() && !line.startsWith(QLatin1Char(';'))) {
                // Both limits are compared with the version this program needs, not with one read
                // from the library. If that were 40, MIN:41 and MAX:39 would refuse the patch,
                // while MIN:40 and MAX:40 would pass. Zero, negative numbers and texts that are no
                // number are ignored.
                const QString head = line.left(4).toUpper();
                if (head == QLatin1String("MIN:") || head == QLatin1String("MIN=")) {
                    bool ok = false;
                    const int n = line.mid(4).trimmed().toInt(&ok);
                    if (ok && n > 0 && n > CurrentDatabaseVersion)
                        throw EMelomark(QStringLiteral("This patch requires a database version of %1. Your version is %2").arg(n).arg(CurrentDatabaseVersion));
                } else if (head == QLatin1String("MAX:") || head == QLatin1String("MAX=")) {
                    bool ok = false;
                    const int n = line.mid(4).trimmed().toInt(&ok);
                    if (ok && n > 0 && n < CurrentDatabaseVersion)
                        throw EMelomark(QStringLiteral("This patch must not be applied to a database as of version %1. Your version is %2").arg(n).arg(CurrentDatabaseVersion));
                } else {
                    buffer += line;
                }
            }
            if (lastLine)
                buffer += QLatin1Char(';');
            runReady(lastLine);
        }
        if (!QFile::remove(fileName))
            WriteLog(kSender, LOG_WARN, QStringLiteral("Could not delete the applied patch ") + fileName, true);
        connection->CommitTrans();
        WriteLog(kSender, LOG_INFO, QStringLiteral("Patch successfully applied, %1 command(s) executed.").arg(count));
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Patch could not be applied"), &e);
        try {
            connection->RollbackTrans();
        } catch (const std::exception& e2) {
            LogException(kSender, QStringLiteral("Rollback of patch"), &e2);
        }
        throw;
    }
}

void CheckPatch(TMP3UNIDacConnection* connection)
{
    const QDir dir(GetApplicationDataFolder());
    // Patches are applied in the order of their names, which matters when one builds on another.
    // Subfolders are not searched, so patches already moved to "rejected" are not tried again.
    const QStringList files = dir.entryList({QStringLiteral("*.lpatch")}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : files) {
        const QString path = dir.filePath(name);
        try {
            ApplyPatch(connection, path);
        } catch (const std::exception& e) {
            // The library is unchanged (the patch was rolled back). Moving the
            // file aside stops the same refusal at every start.
            const QString rejected = dir.filePath(QStringLiteral("rejected"));
            QDir().mkpath(rejected);
            QString target = rejected + QLatin1Char('/') + name;
            // QFile::rename does not overwrite, so a patch whose name was rejected before gets the
            // current time in milliseconds as a suffix, and both files are kept.
            if (QFileInfo::exists(target))
                target += QStringLiteral(".%1").arg(QDateTime::currentMSecsSinceEpoch());
            const bool moved = QFile::rename(path, target);
            WriteLog(kSender, LOG_ERROR,
                     QStringLiteral("Patch %1 was not applied: %2%3").arg(name, QString::fromUtf8(e.what()),
                                                                          moved ? QStringLiteral(" (moved to ") + target + QLatin1Char(')') : QStringLiteral(" (could not be moved aside)")),
                     true);
            try {
                WriteErrorLog(QStringLiteral("Patch ") + name + QStringLiteral(" rejected: ") + QString::fromUtf8(e.what()));
            } catch (...) {
                LogCaught();
            }
        }
    }
}
