/*
 * Answers yes/no and counting questions about the music library for the settings dialog and
 * carries out its heavier jobs: rewriting the ID tags of the library's files, resizing the
 * database cache and moving the data folder. The questions are short queries, while the jobs
 * change state shared with the rest of the program: the settings model, the registry, DBCacheBytes
 * and GlobalConnection. A move takes two steps: PlanDataFolderMove works out the paths without
 * changing anything, then MoveDataFolder acts on that plan, with FolderWritable and
 * VerifyDatabaseFile as its checks. Tag rewriting and the move both put back what they changed,
 * the first on every exit, the second on failure.
 */
#include "settingsui/SettingsLibraryOps.h"

#include "core/AppFolders.h"
#include "core/Errors.h"
#include "core/FolderCleanup.h"
#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/Registry.h"
#include "database/Connection.h"
#include "database/DatabaseFile.h"
#include "database/FileValueForms.h"
#include "database/OpenDatabase.h"
#include "database/Query.h"
#include "database/Settings.h"
#include "settingsui/SettingsRules.h"
#include "tags/ID3Access.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QTemporaryFile>
#include <cstring>
#include <sqlite3.h>

namespace {

const char* const kSender = "TSettingsForm";

// The callers end their SQL with "limit 1", so SQLite can stop at the first match instead of
// reading the whole table.
bool AnyRow(const QString& sql)
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = sql;
    q->Open();
    return !q->IsEmpty();
}

int CountOf(const QString& sql)
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = sql;
    q->Open();
    return q->IsEmpty() ? 0 : q->Fields(0)->AsInteger();
}

// An empty path stays empty; adding the slash would turn it into "/", the root folder. "D:\Music"
// becomes "D:/Music/", so a file name can be appended directly.
QString WithSlash(QString path)
{
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

// QSaveFile writes to a temporary file and puts it in place on commit, so a failure leaves an
// earlier file of that name as it was. Each line ends with CR LF, the last one too.
void WriteLines(const QString& file, const QStringList& lines)
{
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly))
        throw EMelomark(QStringLiteral("Cannot write %1: %2").arg(file, f.errorString()));
    f.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    if (!f.commit())
        throw EMelomark(QStringLiteral("Cannot write %1: %2").arg(file, f.errorString()));
}

// Points the main connection at a database file and opens it there.
void OpenMainConnectionAt(const QString& path)
{
    GlobalConnection->Database = path;
    GlobalConnection->Open();
    SetPragmas(GlobalConnection);
}

} // namespace

// A title counts when it is no preview, or when it is a preview with both a file name and a source
// file name. The second query runs only if the first finds nothing. A NULL name fails the <> ''
// test and so does not count.
bool LibraryHasCommittedTitles()
{
    return AnyRow(QStringLiteral("select trackid from title where main=1 and deleted = 0 and preview = 0 limit 1"))
        || AnyRow(QStringLiteral("select trackid from title where main=1 and preview = 1 and deleted = 0"
                                 " and filename <> '' and sourcefilename <> '' limit 1"));
}

// Either number is enough: disc 1 of 2 counts through disccount, disc 2 with no count through
// discnumber, while disc 1 of 1 does not.
bool LibraryHasCommittedMultiDiscAlbum()
{
    return AnyRow(QStringLiteral("select albumid from album where main=1 and deleted = 0 and preview = 0 and "
                                 " (discnumber > 1 or disccount > 1) limit 1"));
}

bool LibraryHasCommittedCompilation()
{
    return AnyRow(QStringLiteral("select * from album where main=1 and deleted = 0 and preview = 0 and (sampler <> 0) limit 1"));
}

bool LibraryHasCommittedMp3()
{
    return AnyRow(QStringLiteral(" select trackid  from title  where main=1   and preview = 0   and deleted = 0   and (filetype = 'mp3') limit 1"));
}

int LibraryFolderCount() { return CountOf(QStringLiteral("select count(*) from folders where deleted = 0")); }

int LibraryUncommittedCount()
{
    return GetNumberOfUncommittedTracks(true) + GetNumberOfUncommittedDetails();
}

// The suffix follows the eight digits of the day, so a second call on the same day gives the same
// name and WriteLines replaces the earlier log. The folder is joined without a separator and
// therefore has to end with one.
QString DatedDataFile(const QString& suffix)
{
    return GetApplicationDataFolder() + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + suffix;
}

// Goes through the main titles that are neither deleted nor previews and writes the library's
// values into each file with the chosen tag version and encoding. One failing file does not stop
// the run: it adds a line "file, tab, reason" to the returned list. logFile names the written
// error log and is empty when there were no errors or the log could not be written. extraCondition
// is appended to the where clause as it stands, so it is either empty or starts with "and".
QStringList RefreshIDTags(const TID3RewriteOptions& options, const QString& extraCondition, const TProgressCallback& progress,
                          QString& logFile)
{
    logFile.clear();
    QStringList errors;
    TSettings* model = GlobalSettings();
    const bool oldV1 = model ? model->SaveID3V1 : false;
    const bool oldUTF8 = model ? model->AutoUTF8 : false;
    TID3Access access(options.Version, options.Encoding);
    QString ticket;
    access.lock(QStringLiteral("TSettingsForm"), QByteArrayLiteral("RefreshIDTags"), ticket);
    // Undoes the run's temporary state on every way out, including an exception from the query. It
    // is declared after access and therefore destroyed before it, so the lock is released while
    // the object still exists. Progress(-1, -1) tells the callback that the run is over.
    struct Restore {
        TID3Access& Access;
        QString& Ticket;
        TSettings* Model;
        bool V1, UTF8;
        const TProgressCallback& Progress;
        ~Restore()
        {
            if (Progress)
                Progress(-1, -1);
            if (Model) {
                Model->SaveID3V1 = V1;
                Model->AutoUTF8 = UTF8;
            }
            Access.unlock(Ticket, QStringLiteral("TSettingsForm"));
        }
    } restore{access, ticket, model, oldV1, oldUTF8, progress};
    // The two options are changed in the model only for this run. The guard above already holds
    // the old values, so they come back even if the next step raises.
    if (model) {
        model->SaveID3V1 = options.SaveID3V1;
        model->AutoUTF8 = options.AutoUTF8;
    }
    access.SetID3V2Encoding(options.Encoding);
    access.SetID3V2Format(options.Version);

    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral(
                 " Select artist.artistname, album.albumname, album.sampler, title.trackname, title.genre, title.filename,  "
                 "title.rating, title.comment, title.conductor, title.orchestra, title.composer, title.remixartist   from artist, "
                 "album, title  where title.main=1     and title.deleted = 0     and title.preview = 0     and album.albumid = "
                 "title.albumid     and album.main=1     and album.deleted = 0     and artist.artistid = title.artistid     and "
                 "artist.main=1     and artist.deleted = 0 ")
        + extraCondition;
    q->Open();
    const int count = q->RecordCount();
    int row = 0;
    for (; !q->Eof(); q->Next()) {
        ++row;
        if (progress)
            progress(row, count);
        const QString file = q->FieldByName(QStringLiteral("filename"))->AsString();
        try {
            access.SetFileName(file);
            TID3AccessBase* tags = access.GetAccess();
            // A file without valid tags is passed over and gets no entry in the error list,
            // although progress has already counted it.
            if (!tags || !tags->Valid)
                continue;
            // The rewrite changes how the tags are stored, not what they say:
            // a value the library keeps in a narrower form (a name cut to 255
            // characters, blanks trimmed) stays as the file has it.
            const auto value = [&q](const char* column, const QString& own, bool name = false) {
                return FileValueUnlessEdited(q->FieldByName(QLatin1String(column))->AsString(), own, name);
            };
            tags->SetArtist(value("artistname", tags->Artist, true));
            tags->SetTitle(value("trackname", tags->Title));
            tags->SetGenre(value("genre", tags->Genre));
            tags->SetComment(value("comment", tags->Comment));
            tags->SetOrchestra(value("orchestra", tags->Orchestra));
            tags->SetConductor(value("conductor", tags->Conductor));
            tags->SetComposer(value("composer", tags->Composer));
            tags->SetRemixArtist(value("remixartist", tags->RemixArtist));
            tags->SetRating(q->FieldByName(QStringLiteral("rating"))->AsInteger());
            if (!tags->Commit(false)) {
                errors << file + QLatin1Char('\t') + tags->GetLastErrorText();
                continue;
            }
            // The file as written now; a file that could not be opened keeps
            // the size its row has.
            auto u = CreateQuery(TQueryMode::Editable);
            // The row is found by file name, not by track id, so every title row with this name
            // gets the new size.
            u->SQL = QStringLiteral("update title set filesize = ? where filename = ?");
            u->Params = {GetFileSize64(file), file};
            u->ExecSQL();
        } catch (const std::exception& e) {
            errors << file + QLatin1Char('\t') + QString::fromUtf8(e.what());
        } catch (...) {
            // Reported with the others: the error list becomes the log the
            // dialog opens.
            errors << file + QStringLiteral("\t(unknown)");
        }
    }
    // The heading lines are prepended in reverse: first the dashes, then the sentence, which thus
    // ends up on top. They go into a copy, so the returned list and the count logged below hold
    // the failures alone.
    if (!errors.isEmpty()) {
        QStringList lines = errors;
        lines.prepend(QString(86, QLatin1Char('-')));
        lines.prepend(QStringLiteral("Fehler: ID-Tags konnten nicht gesetzt werden."));
        logFile = DatedDataFile(QStringLiteral("-Encoding.log"));
        try {
            WriteLines(logFile, lines);
        } catch (const std::exception& e) {
            // The tags are already processed at this point, so a log that cannot be written is
            // only reported. Clearing the name keeps the caller from opening a file that was not
            // written.
            LogException(kSender, QStringLiteral("RefreshIDTags: the error list"), &e);
            logFile.clear();
        }
        WriteLog(kSender, LOG_WARN, QStringLiteral("RefreshIDTags: %1 files could not be written").arg(errors.size()));
    }
    return errors;
}

// Whole megabytes, cut off rather than rounded: 13107200 bytes (12.5 MB) give 12.
int CurrentDatabaseCacheMB() { return int(qint64(DBCacheBytes) / 1048576); }

// Sets the size for the running program and for the next start. With 64 MB, bytes is 67108864 and
// the log shows 16,384 pages of 4096 bytes; the number handed to SQLite comes from
// CachePagesForMegabytes.
void ApplyDatabaseCacheSize(double megabytes)
{
    const qint64 bytes = std::llround(megabytes * 1048576.0);
    const qint64 pages = CachePagesForMegabytes(megabytes);
    WriteLog(kSender, LOG_INFO,
             QStringLiteral("Setting Database-Cachesize to %1 MB (%2 pages)")
                 .arg(QLocale(QLocale::English).toString(megabytes, 'f', 2), QLocale(QLocale::English).toString(double(bytes) / 4096, 'f', 0)));
    RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("DBCacheSize"), int(std::llround(megabytes)));
    GlobalConnection->Execute(QStringLiteral("PRAGMA cache_size = %1").arg(pages));
    DBCacheBytes = int(bytes);
}

// Tests by really creating a file, since permission flags alone do not tell whether a write will
// succeed. QTemporaryFile replaces the six X with a unique ending and deletes the file when probe
// goes out of scope.
bool FolderWritable(const QString& folder)
{
    if (!QFileInfo(folder).isDir())
        return false;
    QTemporaryFile probe(WithSlash(folder) + QStringLiteral(".write-probe-XXXXXX"));
    return probe.open();
}

TDataFolderMove PlanDataFolderMove(const QString& newFolder)
{
    TDataFolderMove m;
    m.OldFolder = GetApplicationDataFolder();
    m.NewFolder = WithSlash(QFileInfo(newFolder).absoluteFilePath());
    // The open connection knows which file is really in use; the configured name is only the
    // fallback when there is no connection or it has no path.
    m.OldDatabase = GlobalConnection && !GlobalConnection->Database.isEmpty() ? GlobalConnection->Database : GetDatabaseFileName();
    const QString setting = GetDBFileNameSetting();
    // A setting with a slash or backslash names a database with a folder of its own, which stays
    // where it is. A bare name such as "music.db" belongs to the data folder: moving to "D:/Data"
    // gives "D:/Data/music.db". Only in that case can a database already be waiting at the target.
    m.DatabaseHasOwnFolder = setting.contains(QLatin1Char('/')) || setting.contains(QLatin1Char('\\'));
    m.NewDatabase = m.DatabaseHasOwnFolder ? m.OldDatabase : m.NewFolder + setting;
    m.TargetDatabaseExists = !m.DatabaseHasOwnFolder && QFileInfo::exists(m.NewDatabase);
    return m;
}

// Runs from the cheap tests to the expensive one: existence, size, opening, then SQLite's
// integrity check. A negative expectedSize skips the size test, for a file that is not a fresh
// copy. error is set only when the result is false.
bool VerifyDatabaseFile(const QString& path, qint64 expectedSize, QString& error)
{
    const QFileInfo fi(path);
    if (!fi.isFile()) {
        error = QStringLiteral("%1 does not exist").arg(path);
        return false;
    }
    if (expectedSize >= 0 && fi.size() != expectedSize) {
        error = QStringLiteral("%1 has %2 bytes instead of %3").arg(path).arg(fi.size()).arg(expectedSize);
        return false;
    }
    // Through our own connection class: the check needs the collations the
    // library's indexes are built with.
    TMP3UNIDacConnection connection;
    connection.Database = path;
    // Read-only, so checking a file cannot alter it.
    connection.ReadOnly = true;
    try {
        connection.Open();
    } catch (const std::exception& e) {
        error = QStringLiteral("%1 cannot be opened: %2").arg(path, QString::fromUtf8(e.what()));
        return false;
    }
    sqlite3* db = connection.Handle();
    sqlite3_stmt* st = nullptr;
    QString result;
    // A sound database yields a single row "ok"; otherwise the first row describes a problem, and
    // that row is all that is read. The text is copied into result before sqlite3_finalize, which
    // invalidates SQLite's pointer. If the prepare fails, st stays null, which finalize accepts.
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        result = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    else
        result = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(st);
    connection.Close();
    if (result != QLatin1String("ok")) {
        error = QStringLiteral("%1 is not a sound database: %2").arg(path, result);
        return false;
    }
    return true;
}

// Switches the program to the new data folder, copying the database when it lives in the data
// folder. keepExisting takes over a database already found there instead of replacing it. The old
// database file is not deleted. On false, error holds the reason, and the old setting and
// connection are restored as far as possible.
bool MoveDataFolder(const TDataFolderMove& move, bool keepExisting, QString& error)
{
    error.clear();
    if (!FolderWritable(move.NewFolder)) {
        error = QStringLiteral("%1 cannot be written").arg(move.NewFolder);
        return false;
    }
    // Remembered before closing, because opening the new file overwrites the connection's path and
    // the way back needs the old one. The connection is closed before the size is taken and the
    // copy made, so it does not write to the file meanwhile.
    const QString oldDatabase = GlobalConnection->Database;
    GlobalConnection->Close();
    bool switched = false;
    try {
        if (!move.DatabaseHasOwnFolder) {
            if (!keepExisting || !QFileInfo::exists(move.NewDatabase)) {
                // Measured before the copy and compared afterwards, so a copy that was cut short
                // is noticed before the integrity check.
                const qint64 size = QFileInfo(move.OldDatabase).size();
                if (QFileInfo::exists(move.NewDatabase) && !QFile::remove(move.NewDatabase))
                    throw EMelomark(QStringLiteral("%1 cannot be replaced").arg(move.NewDatabase));
                if (!CopyFileWithProgress(move.OldDatabase, move.NewDatabase, true))
                    throw EMelomark(QStringLiteral("Copying %1 to %2 failed: %3")
                                        .arg(move.OldDatabase, move.NewDatabase, QString::fromLocal8Bit(strerror(LastCopyFileError))));
                QString why;
                if (!VerifyDatabaseFile(move.NewDatabase, size, why)) {
                    // A bad copy is removed so that a later attempt does not find it and offer it
                    // as an existing database.
                    QFile::remove(move.NewDatabase);
                    throw EMelomark(QStringLiteral("The copy of the database is not sound: ") + why);
                }
            } else {
                QString why;
                if (!VerifyDatabaseFile(move.NewDatabase, -1, why))
                    throw EMelomark(QStringLiteral("The database in the new folder is not sound: ") + why);
            }
        }
        // Written only once the database in the new folder has passed its check; a failure before
        // this point leaves the setting on the old folder. switched records that the way back has
        // to rewrite it.
        RegistryWriteString(QStringLiteral("Settings"), QStringLiteral("ApplicationDataFolder"), move.NewFolder);
        switched = true;
        OpenMainConnectionAt(move.DatabaseHasOwnFolder ? oldDatabase : move.NewDatabase);
        WriteLog(kSender, LOG_INFO, QStringLiteral("Data folder moved from %1 to %2").arg(move.OldFolder, move.NewFolder), true);
        return true;
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
        LogException(kSender, QStringLiteral("Moving the data folder to %1").arg(move.NewFolder), &e);
    }
    // Back to the old folder and its database.
    try {
        // Runs only after a failure above. If going back fails as well, its message is appended to
        // error after "; ", so the first cause stays in front.
        if (switched)
            RegistryWriteString(QStringLiteral("Settings"), QStringLiteral("ApplicationDataFolder"), move.OldFolder);
        if (!GlobalConnection->Connected())
            OpenMainConnectionAt(oldDatabase);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Reopening %1").arg(oldDatabase), &e);
        error += QStringLiteral("; ") + QString::fromUtf8(e.what());
    }
    return false;
}
