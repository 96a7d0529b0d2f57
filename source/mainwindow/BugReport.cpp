/*
 * Collects facts about the program, the machine and the library into a text, packs a cleaned copy
 * of the library with the log files into a zip, and hands the result to a mail program or posts it
 * to a configured address. The mail path, SendReport, goes on without the library when that cannot
 * be copied and returns its packing and mailing errors in the result, while Upload throws. Both
 * share the helpers for copying, packing and naming, and both clean the copy before it is packed.
 * Whether the archive stays on disk depends on how the run ended.
 */
#include "mainwindow/BugReport.h"

#include "core/AppFolders.h"
#include "core/Errors.h"
#include "core/FilenameTemplate.h"
#include "core/Logging.h"
#include "core/ProgramState.h"
#include "core/QuestionService.h"
#include "core/Registry.h"
#include "core/ServiceKeys.h"
#include "core/SystemUtils.h"
#include "core/Translator.h"
#include "core/WebRequest.h"
#include "core/ZipArchive.h"
#include "database/Connection.h"
#include "database/DatabaseFile.h"
#include "database/Query.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUrl>

#include <sqlite3.h>

namespace {

const char* const kSender = "TBugReportTool";
const char* const kUploadSender = "TBugReportUpload";
const QString kLine72 = QString(72, QLatin1Char('='));

const TTranslator Tr("TBugReportTool");

QString Folder(const QString& f) { return f.endsWith(QLatin1Char('/')) ? f : f + QLatin1Char('/'); }

// Rounds half away from zero before the cast cuts the fraction: 2.5 gives 3 and -2.5 gives -3.
// Resetting the number options turns group separators on, even in the C locale, which omits them
// by itself.
QString Num0n(double v)
{
    QLocale l;
    l.setNumberOptions(QLocale::DefaultNumberOptions);
    return l.toString(qint64(v >= 0 ? v + 0.5 : v - 0.5));
}
QString Num1n(double v) { return QLocale().toString(v, 'f', 1); }

// A value of /proc/<file> in kB ("MemTotal:  16303984 kB"); -1 when absent.
qint64 ProcKiloBytes(const QString& file, const char* key)
{
    // The key carries its colon, so a longer name with the same start does not match. The file is
    // read in one go because files under /proc report a size of 0. A value that is not a number
    // also gives -1.
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lines = f.readAll().split('\n');
    for (const QByteArray& line : lines) {
        if (!line.startsWith(key))
            continue;
        const QList<QByteArray> parts = line.mid(qstrlen(key)).simplified().split(' ');
        bool ok = false;
        const qint64 v = parts.value(0).toLongLong(&ok);
        return ok ? v : -1;
    }
    return -1;
}

// Takes the first "cpu MHz" line with a value above 0, so on a machine with several cores one of
// them speaks for all. Without such a line the text is "---".
QString CpuSpeedText()
{
    QFile f(QStringLiteral("/proc/cpuinfo"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("---");
    const QList<QByteArray> lines = f.readAll().split('\n');
    for (const QByteArray& line : lines)
        if (line.startsWith("cpu MHz")) {
            const double mhz = line.mid(line.indexOf(':') + 1).trimmed().toDouble();
            if (mhz > 0)
                return Num0n(mhz) + QStringLiteral(" MHz");
        }
    return QStringLiteral("---");
}

// Free bytes of the volume of a folder, -1 when unknown.
double FreeBytes(const QString& folder)
{
    QStorageInfo s(folder);
    return s.isValid() ? double(s.bytesAvailable()) : -1.0;
}

QString UpdateHistory()
{
    // The leading star tells an empty table from a failed query: no rows give "*", two rows give
    // "*, a, b", and an exception gives "?".
    try {
        auto q = OpenQuery(TQueryMode::ReadOnly, QStringLiteral("select versionnbr from version order by row_id"));
        QString text = QStringLiteral("*");
        while (!q->Eof()) {
            text += QStringLiteral(", ") + q->FieldByName(QStringLiteral("versionnbr"))->AsString();
            q->Next();
        }
        return text;
    } catch (...) {
        LogCaught(LOG_DEBUG);
        return QStringLiteral("?");
    }
}

// Wraps a single fact of the report: when the getter throws, the fallback is printed in its place,
// so a broken library costs one value and not the whole report.
template <typename F> QString Fact(F&& f, const QString& fallback = QStringLiteral("?"))
{
    try {
        return f();
    } catch (...) {
        LogCaught(LOG_DEBUG);
        return fallback;
    }
}

int DatabaseCacheMB()
{
    if (!GlobalConnection || !GlobalConnection->Handle())
        return -1;
    sqlite3_stmt* st = nullptr;
    qint64 pages = 0, pageSize = 4096;
    if (sqlite3_prepare_v2(GlobalConnection->Handle(), "pragma cache_size", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        pages = sqlite3_column_int64(st, 0);
    // Finalizing a null statement does nothing, so this line also fits the case where the prepare
    // failed.
    sqlite3_finalize(st);
    st = nullptr;
    if (sqlite3_prepare_v2(GlobalConnection->Handle(), "pragma page_size", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        pageSize = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    // A negative cache size counts KiB, a positive one pages.
    const qint64 bytes = pages < 0 ? -pages * 1024 : pages * pageSize;
    // Whole megabytes, cut and not rounded: 10000 pages of 4096 bytes are 40960000 bytes and give
    // 39; a cache size of -64000 is 65536000 bytes and gives 62.
    return int(bytes / 1024 / 1024);
}

// Zips files (bare member names) into archive; false with error set when it
// failed (the half-written archive is removed).
bool PackFiles(const QString& archive, const QStringList& files, const std::function<void(int, int)>& progress,
               QString& error)
{
    // A file left under this name goes first, so that the existence test below speaks for this
    // run.
    QFile::remove(archive);
    TCASMiniZip zip;
    zip.KeepLastFolderLevel = false;
    zip.OnFileProgress = [&progress](TCASMiniZip*, const QString&, int percent, bool&) {
        if (progress)
            progress(percent, 100);
    };
    zip.SetZipFileName(archive);
    bool ok = zip.CompressFiles(files);
    // CloseArchives stands before the && so that it runs even when compressing failed; the other
    // way round a failure would skip the closing.
    ok = zip.CloseArchives() && ok;
    if (!ok || !QFileInfo::exists(archive)) {
        QFile::remove(archive);
        error = Tr("Das Archiv \"%1\" konnte nicht angelegt werden.").arg(archive);
        return false;
    }
    return true;
}

// Where an archive goes: the data folder, or the temporary folder when the
// data folder cannot be written.
QString ArchiveFolder(const QString& dataFolder)
{
    QFileInfo fi(dataFolder);
    if (fi.isDir() && fi.isWritable())
        return Folder(dataFolder);
    WriteLog(kSender, LOG_WARN, QStringLiteral("Data folder %1 not writable; the report archive goes to the temporary folder").arg(dataFolder));
    return Folder(QDir::tempPath());
}

// The arguments go to the program as a list without a shell, so quotes and line breaks in the
// report text arrive unchanged. True means only that the process was started, not that a mail was
// written or sent.
bool StartMailer(const QStringList& argv)
{
    const QString program = QStandardPaths::findExecutable(argv.value(0));
    if (program.isEmpty())
        return false;
    return QProcess::startDetached(program, argv.mid(1));
}

// SQLite gives the lengths in bytes, so they are halved to UTF-16 units: 10 bytes are 5
// characters. The strings wrap SQLite's buffers without copying and must not be kept beyond the
// call.
int CollateCI(void*, int la, const void* a, int lb, const void* b)
{
    return CollateUnicodeCI(QString::fromRawData(static_cast<const QChar*>(a), la / 2),
                            QString::fromRawData(static_cast<const QChar*>(b), lb / 2));
}

int CollateCIAlb(void*, int la, const void* a, int lb, const void* b)
{
    return CollateUnicodeCIAlb(QString::fromRawData(static_cast<const QChar*>(a), la / 2),
                               QString::fromRawData(static_cast<const QChar*>(b), lb / 2));
}

// A connection of its own on a library file, with the library's collations
// (its indexes need them), outside any transaction of the program.
bool OpenPlain(const QString& file, int flags, sqlite3** db)
{
    // A failed open can still leave a handle in *db, so the caller has to close it on false as
    // well. This holds too when one of the collations cannot be registered.
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), db, flags, nullptr) != SQLITE_OK)
        return false;
    // Waits up to 10 seconds for a lock held by another connection, for instance the program's
    // own, before a statement fails as busy.
    sqlite3_busy_timeout(*db, 10000);
    return sqlite3_create_collation_v2(*db, "unicode_ci", SQLITE_UTF16, nullptr, CollateCI, nullptr) == SQLITE_OK &&
           sqlite3_create_collation_v2(*db, "unicode_ciAlb", SQLITE_UTF16, nullptr, CollateCIAlb, nullptr) == SQLITE_OK;
}

QString MailProblemText()
{
    return Tr("Es konnte kein E-Mail-Programm gestartet werden (xdg-email). Bitte senden Sie den Bericht selbst an "
              "den Hersteller.");
}

} // namespace

namespace bugreport {

// Decides by the name alone, ignoring case. A listed part counts anywhere in the name, "key" only
// at its end: "MyKey" is secret, "KeyColor" is not, and "PlayHotkey" is spared by the exception.
// Since CopyDatabaseWithoutSecrets deletes the rows that match, a harmless setting whose name
// contains "session" or "login" is missing from the copy too.
bool IsSecretRegistryName(const QString& name)
{
    static const char* const parts[] = {"secret", "password", "passwd", "token", "session", "apikey",
                                        "clientkey", "consumerkey", "amazonkey", "credential", "login"};
    const QString n = name.toLower();
    for (const char* p : parts)
        if (n.contains(QLatin1String(p)))
            return true;
    return n.endsWith(QLatin1String("key")) && !n.endsWith(QLatin1String("hotkey"));
}

// Returns the tail of the log for the mail body, shorter when the archive with the full logs is
// meant to go along. For a log of 40000 characters without the database, start is 10000 and the
// last 30000 are taken.
QString LogExcerpt(const QString& log, bool withDatabase)
{
    const qsizetype keep = withDatabase ? 6000 : 30000;
    const qsizetype start = qMax<qsizetype>(0, log.size() - keep);
    QString ex = log.mid(start, keep + 1);
    const qsizetype nl = ex.indexOf(QStringLiteral("\r\n"));
    // The cut usually falls inside a line, so the text up to the first line break is dropped, but
    // only when the break lies in the first half. One very long line at the start therefore cannot
    // cost most of the excerpt.
    if (nl >= 0 && nl + 1 < ex.size() / 2)
        ex = ex.mid(nl + 2);
    if (ex.size() >= 4) {
        // SendReport writes its report to the log behind an "@@" mark just before this excerpt is
        // made. The report already stands in the mail body, so the text from the last mark on is
        // cut.
        const qsizetype at = ex.lastIndexOf(QStringLiteral("\r\n@@"), ex.size() - 4);
        // A mark within the first 100 characters is ignored, as cutting there would leave next to
        // nothing.
        if (at >= 100)
            ex.truncate(at);
    }
    return ex;
}

// Works by value, not by name: it looks up the service keys and the proxy password as they are now
// and replaces each occurrence in the text.
QString HideSecrets(const QString& text)
{
    QString out = text;
    const TServiceKey keys[] = {ServiceKeys::AcoustIDClientKey, ServiceKeys::DiscogsConsumerKey,
                                ServiceKeys::DiscogsConsumerSecret, ServiceKeys::LastFMAPIKey,
                                ServiceKeys::LastFMSharedSecret, ServiceKeys::LastFMSession,
                                ServiceKeys::AmazonKey, ServiceKeys::AmazonSecretKey};
    QStringList values;
    for (const TServiceKey& k : keys)
        values << ReadServiceKey(k);
    values << RegistryReadStringDefault(QStringLiteral("Settings"), QStringLiteral("ProxyPassword"), QString()).trimmed();
    for (const QString& v : values)
        if (v.size() >= 4)
            out.replace(v, QStringLiteral("***"));
    return out;
}

bool NeedsSizeQuestion(qint64 archiveBytes)
{
    // The limit is 7.125 MB of 1024 * 1024 bytes, that is 7471104 bytes. An archive of exactly
    // this size passes without a question, one byte more asks.
    return double(archiveBytes) / 1024.0 / 1024.0 > 7.125;
}

// Works in two stages: the library is opened read-only and written to target in one piece, then
// the secret rows are deleted from the copy alone. On an error it throws and leaves no target
// behind, so callers can pack the file whenever the call returns.
void CopyDatabaseWithoutSecrets(const QString& database, const QString& target)
{
    // VACUUM INTO refuses a target that already has content, so an older file is removed
    // beforehand.
    QFile::remove(target);
    sqlite3* db = nullptr;
    auto fail = [&](const QString& what) {
        // The message belongs to the connection and has to be read before the close. Statements
        // must be finalized before fail is called, since sqlite3_close refuses a connection with
        // open ones.
        const QString text = QStringLiteral("%1: %2").arg(what, db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString());
        sqlite3_close(db);
        QFile::remove(target);
        throw EMelomark(text);
    };
    if (!OpenPlain(database, SQLITE_OPEN_READONLY, &db))
        fail(QStringLiteral("Cannot open the database ") + database);
    sqlite3_stmt* st = nullptr;
    // VACUUM INTO reads the library in one transaction, so the copy is consistent even while the
    // program goes on writing. Copying the bare file could catch it halfway through a change.
    if (sqlite3_prepare_v2(db, "vacuum into ?", -1, &st, nullptr) != SQLITE_OK)
        fail(QStringLiteral("VACUUM INTO"));
    const QByteArray t = QFile::encodeName(target);
    sqlite3_bind_text(st, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        fail(QStringLiteral("VACUUM INTO ") + target);
    sqlite3_close(db);
    db = nullptr;

    if (!OpenPlain(target, SQLITE_OPEN_READWRITE, &db))
        fail(QStringLiteral("Cannot open the copy ") + target);
    // The rows are gathered first and deleted after the select is finalized, so the table does not
    // change under a running query.
    QList<qint64> secretRows;
    if (sqlite3_prepare_v2(db, "select rowid, regname from registry", -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
            if (IsSecretRegistryName(name))
                secretRows << sqlite3_column_int64(st, 0);
        }
    }
    sqlite3_finalize(st);
    if (!secretRows.isEmpty()) {
        if (sqlite3_prepare_v2(db, "delete from registry where rowid = ?", -1, &st, nullptr) != SQLITE_OK)
            fail(QStringLiteral("Removing secrets from the copy"));
        for (qint64 row : secretRows) {
            sqlite3_bind_int64(st, 1, row);
            if (sqlite3_step(st) != SQLITE_DONE) {
                sqlite3_finalize(st);
                fail(QStringLiteral("Removing secrets from the copy"));
            }
            // Without the reset the next bind would be refused, because the statement has already
            // been stepped.
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        // The deleted values must not linger in free pages of the copy.
        if (sqlite3_exec(db, "vacuum", nullptr, nullptr, nullptr) != SQLITE_OK)
            fail(QStringLiteral("Compacting the copy"));
    }
    sqlite3_close(db);
}

// Gives full paths in a fixed order, Logfile.txt, then Logfile.txt2 to Logfile.txt9, then the
// extra names, and leaves out those that do not exist. The caller can pack the list as it is.
QStringList PresentSideFiles(const QString& dataFolder, const QStringList& extra)
{
    const QString f = Folder(dataFolder);
    QStringList names{QStringLiteral("Logfile.txt")};
    for (int i = 2; i <= 9; ++i)
        names << QStringLiteral("Logfile.txt%1").arg(i);
    names << extra;
    QStringList present;
    for (const QString& n : names)
        if (QFileInfo(f + n).isFile())
            present << f + n;
    return present;
}

QString ReadLogText(const QString& fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QByteArray bytes = f.readAll();
    // The text is read as UTF-16, two bytes to a unit. An odd last byte is half a unit and is
    // dropped, and the byte order mark is removed so that it does not show up as a character. A
    // file that cannot be opened gives an empty text.
    if (bytes.size() % 2)
        bytes.chop(1);
    if (bytes.startsWith("\xFF\xFE"))
        bytes.remove(0, 2);
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
}

QString ArchiveName(const QString& stamp, const QString& computer)
{
    QString name = QStringLiteral("BugReport-") + stamp;
    // Null and empty differ here: a null computer name leaves the part out, an empty one becomes
    // "unknown". "My PC" turns into "My_PC", and only the first 20 characters are used.
    if (!computer.isNull()) {
        QString c = MakeValidFilename(computer.isEmpty() ? QStringLiteral("unknown") : computer, true, false);
        c.replace(QLatin1Char(' '), QLatin1Char('_'));
        name += QLatin1Char('-') + c.left(20);
    }
    return name + QStringLiteral(".zip");
}

} // namespace bugreport

using namespace bugreport;

// An empty answer means the address may be used; otherwise it is a text for the user that names
// the setting to correct.
QString WebAddressProblem(const QString& address, const QString& settingName)
{
    const QString a = address.trimmed();
    if (a.isEmpty())
        return QCoreApplication::translate("TBugReportTool", "Es ist keine Adresse eingestellt (Einstellung %1).").arg(settingName);
    const QUrl url(a, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return QCoreApplication::translate("TBugReportTool", "Die Adresse \"%1\" (Einstellung %2) ist ungültig.").arg(a, settingName);
    const QString scheme = url.scheme().toLower();
    const QString host = url.host().toLower();
    // QUrl gives an IPv6 host without its brackets, hence the bare "::1". Plain http is accepted
    // for these three names only, where the data does not leave the machine; any other host needs
    // https.
    const bool loopback = host == QLatin1String("127.0.0.1") || host == QLatin1String("::1") || host == QLatin1String("localhost");
    if (scheme == QLatin1String("https") || (scheme == QLatin1String("http") && loopback))
        return QString();
    return QCoreApplication::translate("TBugReportTool", "Die Adresse \"%1\" (Einstellung %2) wird nicht verwendet: nur "
                                                         "https-Adressen sind erlaubt.")
        .arg(a, settingName);
}

void TBugReportTool::status(const QString& text) const
{
    if (!m_status)
        return;
    // An exception from the caller's display is logged and swallowed, so it cannot stop a report
    // that is half done. The progress method does the same.
    try {
        m_status(text);
    } catch (...) {
        LogCaught(LOG_DEBUG);
    }
}

void TBugReportTool::progress(int position, int maximum) const
{
    if (!m_progress)
        return;
    try {
        m_progress(position, maximum);
    } catch (...) {
        LogCaught(LOG_DEBUG);
    }
}

// The result ends in a slash, so file names can be appended directly.
QString TBugReportTool::dataFolder() const { return Folder(DataFolder.isEmpty() ? GetApplicationDataFolder() : DataFolder); }

// Builds one labelled line per fact, joined with CRLF. The dbState mark goes right behind the word
// Database: SendReport passes "*" when a requested library file is missing, which gives
// "Database*(ERR): ".
QString TBugReportTool::BuildReportText(const QString& dbState) const
{
    QStringList l;
    l << QStringLiteral("VersionNumber:  ") + FileVersionText();
    l << QStringLiteral("TrackCount:     ") + Fact([] { return Num0n(GetNumberOfTracks()); });
    l << QStringLiteral("PreviewCount:   ") + Fact([] { return Num0n(GetNumberOfUncommittedTracks(false)); });
    l << QStringLiteral("DeletedCount:   ") + Fact([] { return Num0n(GetNumberOfDeletedCommittedTracks()); });
    l << QStringLiteral("FileSystemView: ") + (FileSystemView ? QStringLiteral("-1") : QStringLiteral("0"));
    l << QStringLiteral("TabletMode:     0");
    l << QStringLiteral("VersionDate:    ") + ReleaseDateText();
    l << QStringLiteral("OS Version:     ") + GetOSVersionText() +
             (QSysInfo::WordSize == 64 ? QStringLiteral(" (x64)") : QStringLiteral(" (x86)"));
    l << QStringLiteral("Processors:     ") + QString::number(GetProcessorCount());
    l << QStringLiteral("Speed:          ") + CpuSpeedText();
    const qint64 total = ProcKiloBytes(QStringLiteral("/proc/meminfo"), "MemTotal:");
    const qint64 avail = ProcKiloBytes(QStringLiteral("/proc/meminfo"), "MemAvailable:");
    // Both values must be above 0, since -1 stands for a line that was not found; otherwise "---"
    // is printed instead of a wrong size.
    l << QStringLiteral("RAM:            ") +
             (total > 0 && avail > 0 ? QStringLiteral("%1 MB total, %2 MB free").arg(Num0n(total / 1024.0), Num0n(avail / 1024.0))
                                     : QStringLiteral("---"));
    const qint64 vm = ProcKiloBytes(QStringLiteral("/proc/self/status"), "VmSize:");
    const qint64 rss = ProcKiloBytes(QStringLiteral("/proc/self/status"), "VmRSS:");
    // An unknown value of -1 is raised to 0 here, so the line reads "0 MB".
    l << QStringLiteral("VirtualSize:    ") + QStringLiteral("%1 MB").arg(Num0n(qMax<qint64>(vm, 0) / 1024.0));
    l << QStringLiteral("WorkingSet:     ") + QStringLiteral("%1 MB").arg(Num0n(qMax<qint64>(rss, 0) / 1024.0));
    l << QStringLiteral("Max. DB Cache:  ") + QStringLiteral("%1 MB").arg(Num0n(DatabaseCacheMB()));
    const QString db = Fact([] { return GetDatabaseFileName(); }, QString());
    auto gb = [](double bytes) { return QStringLiteral("%1 GB").arg(Num1n((bytes < 0 ? -1.0 : bytes) / 1024 / 1024 / 1024)); };
    l << QStringLiteral("HDD App.Data:   ") + gb(FreeBytes(dataFolder()));
    l << QStringLiteral("HDD Database:   ") + gb(db.isEmpty() ? -1 : FreeBytes(QFileInfo(db).absolutePath()));
    l << QStringLiteral("HDD Tempdir :   ") + gb(FreeBytes(QDir::tempPath()));
    l << QStringLiteral("UpdateHistory:  ") + UpdateHistory();
    l << QStringLiteral("AppDataFolder:  ") + dataFolder();
    const QFileInfo dbInfo(db);
    const bool exists = !db.isEmpty() && dbInfo.isFile();
    // A missing file counts as -1 byte, which Num0n rounds to 0, so the line ends in "(0 KB)"; the
    // "(ERR)" before it tells this from an empty file.
    const double kb = exists ? double(dbInfo.size()) / 1024 : -1.0 / 1024;
    l << QStringLiteral("Database") + dbState + (exists ? QStringLiteral("(OK)") : QStringLiteral("(ERR)")) +
             QStringLiteral(": ") + db + QStringLiteral(" (%1 KB)").arg(Num0n(kb));
    return l.join(QStringLiteral("\r\n"));
}

// Runs in a fixed order: report text, library copy, archive, mail text, mail program. The steps
// from the archive on stand in one try block, whose handler turns an exception into r.Error and a
// message, so the caller reads the outcome from the result.
TBugReportResult TBugReportTool::SendReport(bool withDatabase, bool changeRequest, bool withStackTrace)
{
    TBugReportResult r;
    const QString data = dataFolder();
    QString dbState;
    // When the name cannot be found out, db stays empty and takes the same path as a missing file.
    const QString db = Fact([] { return GetDatabaseFileName(); }, QString());
    if (withDatabase && (db.isEmpty() || !QFileInfo(db).isFile())) {
        dbState = QStringLiteral("*");
        WriteLog(kSender, LOG_ERROR, QStringLiteral("The DatabaseFile \"%1\" does NOT exist!").arg(db), true);
        ShowError(Tr("Die angegebene Datei \"%1\" existiert nicht.").arg(db));
        // From here on the run behaves as if the library had not been asked for: no copy, no
        // attachment, and the longer log excerpt.
        withDatabase = false;
    }
    r.Report = BuildReportText(dbState);
    // Logged before the log files are packed, so that the report is also found in the Logfile.txt
    // inside the archive.
    WriteLog(kSender, LOG_INFO,
             QStringLiteral("\r\n@@Attached Zurerorov-Info:\r\n") + r.Report + QStringLiteral("\r\n") + QString(64, QLatin1Char('=')),
             true);

    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    const QString archive = ArchiveFolder(data) + ArchiveName(stamp);
    // Declared outside the try block and held by pointer: it is created only when a copy is
    // needed, and its destructor removes the folder with the copy on each way out.
    std::unique_ptr<QTemporaryDir> copyDir;
    bool keep = KeepArchive;
    try {
        QStringList files;
        if (withDatabase) {
            status(QStringLiteral("Compressing database..."));
            copyDir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/mmk-bugreport-XXXXXX"));
            // The copy keeps the library's file name, since PackFiles stores bare names and the
            // member should be recognizable.
            const QString copy = copyDir->path() + QLatin1Char('/') + QFileInfo(db).fileName();
            try {
                CopyDatabaseWithoutSecrets(db, copy);
                files << copy;
            } catch (const std::exception& e) {
                // The report goes on without the database.
                LogException(kSender, QStringLiteral("Database copy failed"), &e);
                status(Tr("Die Datenbank konnte nicht kopiert werden: %1").arg(QString::fromUtf8(e.what())));
                // Clearing the flag also skips the attachment question below and gives the mail
                // the longer log excerpt.
                withDatabase = false;
            }
        }
        status(QStringLiteral("Attaching logfiles..."));
        files << PresentSideFiles(data, {QStringLiteral("consistency.txt"), QStringLiteral("stacktrace.txt")});
        QString error;
        if (!PackFiles(archive, files, [this](int p, int m) { progress(p, m); }, error))
            throw EMelomark(error);
        progress(-1, -1);
        r.ArchivePath = archive;
        for (const QString& f : files)
            r.Members << QFileInfo(f).fileName();
        // The copy is in the archive now, so its disk space is freed at once rather than when the
        // user has answered the question below.
        copyDir.reset();

        status(QStringLiteral("Attaching stacktrace..."));
        QStringList stack;
        {
            QFile f(data + QStringLiteral("stacktrace.txt"));
            if (f.open(QIODevice::ReadOnly | QIODevice::Text))
                stack = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
            else
                stack << QStringLiteral("No stacktrace found.");
        }
        status(QStringLiteral("Attaching logfile..."));
        const QString log = ReadLogText(data + QStringLiteral("Logfile.txt"));

        // The archive is attached only when it holds the library. Otherwise the mail carries just
        // the text, with the log excerpt in the body of a bug report.
        bool attach = false;
        if (withDatabase) {
            const qint64 size = QFileInfo(archive).size();
            attach = true;
            if (NeedsSizeQuestion(size)) {
                // No is the starting value, so a question that fails with an exception leaves the
                // large file unattached.
                int answer = qbNo;
                try {
                    answer = MessageBoxQuestion(
                        Tr("Die Datenbankdatei ist sehr groß (%1 MB) und kann daher wahrscheinlich nicht per E-Mail "
                           "versendet werden.\r\nMöchten Sie die Datenbankdatei trotzdem an die E-Mail anhängen?")
                            .arg(Num1n(double(size) / 1024 / 1024)),
                        TQuestionKind::Confirmation, {qbYes, qbNo});
                } catch (...) {
                    LogCaught(LOG_WARN);
                }
                attach = answer == qbYes;
            }
            if (attach)
                status(QStringLiteral("Attaching database..."));
        }

        status(QStringLiteral("Creating mail..."));
        QString body;
        // A change request carries the report text alone; the stack trace and the log excerpt go
        // only into a bug report.
        if (changeRequest) {
            r.Subject = QStringLiteral("CR Melomark");
            body = QStringLiteral("Place CR description here\r\n\r\n\r\n") + kLine72 + QStringLiteral("\r\n") + r.Report;
        } else {
            r.Subject = QStringLiteral("Bugreport Melomark");
            body = Tr("Fehlerbeschreibung") + QStringLiteral(":\r\n") +
                   Tr("(Bitte beschreiben Sie kurz, was Sie vor dem Auftreten des Fehlers getan haben)") +
                   QStringLiteral("\r\n\r\n\r\n") + kLine72 + QStringLiteral("\r\n") + r.Report;
            if (withStackTrace)
                body += QStringLiteral("\r\n") + kLine72 + QStringLiteral("\r\nStacktrace\r\n") + kLine72 + QStringLiteral("\r\n") +
                        stack.join(QStringLiteral("\r\n"));
            body += QStringLiteral("\r\n\r\n") + kLine72 + QStringLiteral("\r\nLogfile\r\n") + kLine72 + QStringLiteral("\r\n") +
                    LogExcerpt(log, withDatabase);
        }
        // Runs over the finished body, so that keys quoted in the log excerpt or the stack trace
        // are covered along with the report.
        r.Body = HideSecrets(body);

        status(QStringLiteral("Preparing mail..."));
        QStringList argv{QStringLiteral("xdg-email"), QStringLiteral("--utf8"), QStringLiteral("--subject"), r.Subject,
                         QStringLiteral("--body"), r.Body};
        if (attach)
            argv << QStringLiteral("--attach") << archive;
        // Without a usable address the mail still opens, just with no recipient filled in.
        const QString to = RegistryReadStringDefault(QStringLiteral("Settings"), QStringLiteral("BugReportMail"), QString()).trimmed();
        if (!to.isEmpty() && !to.startsWith(QLatin1Char('-')))
            argv << QStringLiteral("mailto:") + to;
        bool started = false;
        try {
            // A mailer handed in by the caller gets the same argument list and replaces the start
            // of the real program.
            started = m_mailer ? m_mailer(argv) : StartMailer(argv);
        } catch (...) {
            LogCaught(LOG_WARN);
        }
        if (!started) {
            WriteLog(kSender, LOG_ERROR, QStringLiteral("Mail program failed: xdg-email could not be started"));
            r.Error = MailProblemText();
            status(r.Error);
            // The archive is now the only thing the user can send by hand, so it stays even when
            // KeepArchive is off.
            keep = true;
            ShowError(r.Error + QStringLiteral("\r\n") + Tr("Die erforderlichen Daten wurden in folgender Datei gespeichert: ") +
                      QStringLiteral("\r\n") + archive);
        } else {
            r.MailOpened = true;
            r.Attached = attach;
            // The mail program reads its attachment later, when the user sends.
            keep = keep || attach;
            status(Tr("Der Bugreport wurde in Ihrem E-Mail Programm geöffnet und ist zum Versenden bereit."));
        }
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Bug report failed"), &e);
        r.Error = QString::fromUtf8(e.what());
        status(r.Error);
        // PackFiles removes a half-written archive, so one that exists at this point is complete
        // and worth keeping; the message names it only then.
        keep = QFileInfo::exists(archive);
        ShowError(r.Error + (keep ? QStringLiteral("\r\n") + Tr("Die erforderlichen Daten wurden in folgender Datei gespeichert: ") +
                                        QStringLiteral("\r\n") + archive
                                  : QString()));
    }
    progress(-1, -1);
    // ArchivePath is set once packing has succeeded. A mail opened without an attachment and with
    // KeepArchive off thus ends with the archive deleted.
    if (!keep && !r.ArchivePath.isEmpty())
        QFile::remove(r.ArchivePath);
    r.ArchiveKept = keep && QFileInfo::exists(archive);
    return r;
}

int TBugReportUpload::TimeoutMs = 60000;

void TBugReportUpload::status(const QString& text) const
{
    if (!m_status)
        return;
    try {
        m_status(text);
    } catch (...) {
        LogCaught(LOG_DEBUG);
    }
}

// Checks the address and the library before doing any work, then copies, packs, asks and posts.
// Problems are thrown, while a refusal or a cancelled transfer returns normally with Sent still
// unset and the archive kept.
TBugReportResult TBugReportUpload::Upload()
{
    TBugReportResult r;
    const QString address = RegistryReadStringDefault(QStringLiteral("Settings"), QStringLiteral("BugReportURL"), QString()).trimmed();
    const QString problem = WebAddressProblem(address, QStringLiteral("BugReportURL"));
    if (!problem.isEmpty())
        throw EMelomark(problem);
    const QString data = Folder(DataFolder.isEmpty() ? GetApplicationDataFolder() : DataFolder);
    const QString db = GetDatabaseFileName();
    if (!QFileInfo(db).isFile()) {
        WriteLog(kUploadSender, LOG_ERROR, QStringLiteral("DatabaseFile \"%1\" not found").arg(db));
        throw EMelomark(QStringLiteral("The DatabaseFile \"%1\" does NOT exist!").arg(db));
    }
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    const QString archive = ArchiveFolder(data) + ArchiveName(stamp, QSysInfo::machineHostName());
    WriteLog(kUploadSender, LOG_INFO, QStringLiteral("Compressing database..."), true);
    status(QStringLiteral("Compressing database..."));
    // The folder and the library copy in it are removed when the function ends, also when a later
    // step throws.
    QTemporaryDir copyDir(QDir::tempPath() + QStringLiteral("/mmk-bugreport-XXXXXX"));
    const QString copy = copyDir.path() + QLatin1Char('/') + QFileInfo(db).fileName();
    WriteLog(kUploadSender, LOG_INFO, QStringLiteral("Shrinking database..."), true);
    CopyDatabaseWithoutSecrets(db, copy);
    WriteLog(kUploadSender, LOG_INFO, QStringLiteral("Appending logfile..."), true);
    QStringList files{copy};
    // Takes fewer files than the mail path: no numbered logs and no stack trace.
    for (const QString& n : {QStringLiteral("Logfile.txt"), QStringLiteral("consistency.txt")})
        if (QFileInfo(data + n).isFile())
            files << data + n;
    WriteLog(kUploadSender, LOG_INFO, QStringLiteral("Building zipfile..."), true);
    QString error;
    if (!PackFiles(archive, files, m_progress, error))
        throw EMelomark(error);
    if (m_progress)
        m_progress(-1, -1);
    r.ArchivePath = archive;
    for (const QString& f : files)
        r.Members << QFileInfo(f).fileName();
    const qint64 size = QFileInfo(archive).size();

    // The user sees the target, the members and the size before anything leaves the machine, and
    // No is the default. The size is rounded up to whole KB, so 2049 bytes show as 3.
    const int answer = MessageBoxQuestion(
        QCoreApplication::translate("TBugReportTool",
                                    "Der Fehlerbericht wird zur Fehleranalyse an folgende Adresse gesendet:\r\n%1\r\n\r\n"
                                    "Inhalt: %2\r\nGröße: %3 KB\r\n\r\nMöchten Sie ihn jetzt senden?")
            .arg(address, r.Members.join(QStringLiteral(", ")), QLocale().toString(qint64((size + 1023) / 1024))),
        TQuestionKind::Confirmation, {qbYes, qbNo}, qbNo);
    if (answer != qbYes) {
        WriteLog(kUploadSender, LOG_INFO, QStringLiteral("Upload declined; the archive stays: ") + archive, true);
        status(QCoreApplication::translate("TBugReportTool", "Nichts gesendet. Das Archiv liegt hier: %1").arg(archive));
        r.ArchiveKept = true;
        return r;
    }
    QFile f(archive);
    if (!f.open(QIODevice::ReadOnly))
        throw EMelomark(QStringLiteral("Cannot read %1").arg(archive));
    // The archive is held in memory as a whole, since it becomes the request body in one piece.
    const QByteArray payload = f.readAll();
    f.close();

    WriteLog(kUploadSender, LOG_INFO, QStringLiteral("Uploading data..."), true);
    status(QStringLiteral("Uploading..."));
    QByteArray protocol, host, path, query;
    SplitURL(address.toUtf8(), protocol, host, path, query);
    TWebRequest w;
    // WebAddressProblem has let through only https and http to the local machine, so the http
    // branch serves local addresses alone.
    w.SetProtocol(protocol.toLower() == "https" ? TWebProtocol::https : TWebProtocol::http);
    // Has to come before SetServerName, which should get the host without a port. A port of 0 or
    // less leaves the request's own default in place.
    const int port = TakePortOfHost(host);
    w.SetServerName(host);
    if (port > 0)
        w.SetServerPort(port);
    // An address without a path asks for "/", and the query gets back the question mark that
    // separates it from the path.
    w.SetServerFilename((path.isEmpty() ? QByteArray("/") : path) + (query.isEmpty() ? QByteArray() : "?" + query));
    w.SetUseProxyPreconfig(true);
    w.SetMethodType(TWebMethodType::POST);
    w.SetContentTypePost("application/zip");
    w.SetAcceptTypes("*/*");
    w.SetRequestString(payload);
    w.ConnectTimeoutMs = TimeoutMs;
    w.ReceiveTimeoutMs = TimeoutMs;
    w.TotalTimeoutMs = 0;
    w.MaxResponseSize = 64 * 1024;
    // The request watches this object's flag, so the caller can stop a running transfer by setting
    // it.
    w.CancelFlag = &Cancelled;
    bool sent = false;
    // Counts as sent only when the request ran and also ended with OKAY. The lambda refers to
    // locals, so RunSend may run it elsewhere but must not return before it has finished.
    const auto send = [&] { sent = w.Execute() && w.ErrorCode() == OKAY; };
    if (RunSend)
        RunSend(send);
    else
        send();
    // Tested before the failure branch: a cancelled transfer can leave sent false as well and
    // would otherwise be shown to the user as an error.
    if (w.Cancelled()) {
        WriteLog(kUploadSender, LOG_INFO, QStringLiteral("Upload cancelled; the archive stays: ") + archive, true);
        status(QCoreApplication::translate("TBugReportTool", "Nichts gesendet. Das Archiv liegt hier: %1").arg(archive));
        r.ArchiveKept = true;
        return r;
    }
    if (!sent) {
        WriteLog(kUploadSender, LOG_ERROR,
                 QStringLiteral("Upload failed: %1 %2").arg(WebErrorName(w.ErrorCode()), QString::fromUtf8(w.ErrorMessage())));
        r.ArchiveKept = true;
        // The user reads what failed in words: a server not reached is named
        // with the cause, an answer by what it said.
        throw EMelomark(w.ConnectionFailed() ? w.UnreachableText(QString::fromLatin1(host)) : w.UserErrorText());
    }
    WriteLog(kUploadSender, LOG_INFO, QStringLiteral("Upload successfully finished."), true);
    r.Sent = true;
    if (!KeepArchive)
        QFile::remove(archive);
    // Asks the disk rather than KeepArchive, so the result is also right when the removal did not
    // succeed.
    r.ArchiveKept = QFileInfo::exists(archive);
    status(QStringLiteral("Done."));
    return r;
}
