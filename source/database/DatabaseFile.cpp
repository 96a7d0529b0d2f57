/*
 * Settles which library file is opened, fills a library with its built-in rows and counts rows by
 * state. The path starts as the cached setting, is resolved against the data folder, and is then
 * checked in a loop that may ask the user for another file. Everything after that talks to the
 * library through SQL and so needs a connection. Two flags run through those statements: deleted =
 * 0 marks a live row, and preview = 0 marks a committed one. A row can carry both marks, which is
 * why the counts test them separately.
 */
#include "database/DatabaseFile.h"

#include "core/AppFolders.h"
#include "core/Logging.h"
#include "core/ProgramState.h"
#include "core/QuestionService.h"
#include "core/Registry.h"
#include "core/Translator.h"
#include "database/AlbumNames.h"
#include "database/Connection.h"
#include "database/DBRegistry.h"
#include "database/NameForms.h"
#include "database/Query.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <mutex>

namespace {

// Guards the cached setting and its read flag. It is not recursive, so code holding it must not
// call the two functions that take it.
std::mutex g_fileLock;
QString g_dbFileSetting;
bool g_dbFileSettingRead = false;
DatabaseFileChooser g_chooser;
int g_manyArtists = -1;

// One built-in folder. Apart from the id and the name, which is translated first, the fields go
// unchanged into the folders columns of the same names.
struct SystemFolder {
    int id;
    const char* name;
    int sortOrder;
    int includeArtist;
    int samplerFolder;
};
// A new library names its system folders in the language in use when it is
// made (the names become folders on disk at the first commit); a library
// that exists keeps the names it has.
const SystemFolder kSystemFolders[] = {
    {1, QT_TRANSLATE_NOOP("DatabaseFile", "Alben"), 1000000, 1, 0},
    {2, QT_TRANSLATE_NOOP("DatabaseFile", "Compilations"), 2000000, 0, 1},
    {3, QT_TRANSLATE_NOOP("DatabaseFile", "Papierkorb"), 3000000, 0, 1},
    {4, QT_TRANSLATE_NOOP("DatabaseFile", "Nicht vertaggt"), 4000000, 0, 1},
};

// The context given here must equal the one in the QT_TRANSLATE_NOOP entries above, or the lookup
// finds no translation for the folder names.
const TTranslator FolderName("DatabaseFile");
} // namespace

// Reads the registry on the first call only. The lock is held across that read, so two threads
// arriving together still cause one read and get the same value.
QString GetDBFileNameSetting()
{
    std::lock_guard<std::mutex> l(g_fileLock);
    if (!g_dbFileSettingRead) {
        QString s = RegistryReadStringDefault(QStringLiteral("Settings"), QStringLiteral("DBFileName"), QStringLiteral("Melomark.db3")).trimmed();
        // A stored value of nothing but blanks is empty after trimming, and the default given to
        // the registry read does not cover that case.
        if (s.isEmpty())
            s = QStringLiteral("Melomark.db3");
        g_dbFileSetting = s;
        g_dbFileSettingRead = true;
    }
    return g_dbFileSetting;
}

// Changes the cache alone; the caller stores the setting itself if it is to outlast the program
// run. Setting the read flag keeps a later first read from replacing this value with the stored
// one.
void SetDBFileNameSettingCache(const QString& setting)
{
    std::lock_guard<std::mutex> l(g_fileLock);
    g_dbFileSetting = setting.trimmed().isEmpty() ? QStringLiteral("Melomark.db3") : setting.trimmed();
    g_dbFileSettingRead = true;
}

// Any backslash, slash or colon makes the setting a path, which is returned as it stands.
// "Music.db3" lands in the data folder, while "D:\Music.db3" and "sub/Music.db3" stay unchanged.
// No separator is put in between, so the folder text has to end with one.
QString ResolveDatabaseFileName(const QString& setting)
{
    QString s = setting.trimmed();
    if (s.isEmpty())
        s = QStringLiteral("Melomark.db3");
    if (!s.contains(QLatin1Char('\\')) && !s.contains(QLatin1Char('/')) && !s.contains(QLatin1Char(':')))
        return GetApplicationDataFolder() + s;
    return s;
}

void SetDatabaseFileChooser(DatabaseFileChooser chooser) { g_chooser = std::move(chooser); }

// With no chooser installed the answer is empty, which callers read as a cancelled dialog.
QString ChooseDatabaseFile() { return g_chooser ? g_chooser() : QString(); }

// Loops until the path lies in a folder that exists, or the user gives up and the exception ends
// the loop.
QString GetDatabaseFileName()
{
    QString path = ResolveDatabaseFileName(GetDBFileNameSetting());
    for (;;) {
        // Only the folder is tested, not the file, so the name of a library that has yet to be
        // created passes.
        const QString folder = QFileInfo(path).path();
        if (folder.isEmpty() || QFileInfo(folder).isDir())
            return path;
        const QString text = QCoreApplication::translate("DatabaseFile", "Die Datenbankdatei \"%1\" kann nicht geöffnet werden.\r\n\r\nMöchten Sie eine andere Datei auswählen?").arg(path);
        if (MessageBoxQuestion(text, TQuestionKind::Error, {qbYes, qbNo}, qbNo) != qbYes)
            throw EMelomark(QCoreApplication::translate("DatabaseFile", "Programm wird beendet."));
        const QString chosen = ChooseDatabaseFile();
        // A cancelled dialog leaves path as it was, so the same question comes up again and "No"
        // remains the way out.
        if (chosen.isEmpty())
            continue;
        path = chosen;
        SetDBFileNameSettingCache(chosen);
        // The choice is stored for later runs only if its folder exists. Otherwise just the cache
        // holds it, and the next round of the loop asks again.
        if (QFileInfo(QFileInfo(chosen).path()).isDir())
            RegistryWriteString(QStringLiteral("Settings"), QStringLiteral("DBFileName"), chosen);
    }
}

// Reads from the database alone, so a disc word mirrored into the settings store by another
// library is not picked up here. A missing or blank token means "disc".
void initDiscIDQualifier()
{
    const QString token = TDBRegistry::ReadDBString(QStringLiteral("Settings"), QStringLiteral("DiscIDToken"), QStringLiteral("disc")).trimmed();
    const QString use = token.isEmpty() ? QStringLiteral("disc") : token;
    // The collation cache is dropped only when the word really changes, and after the new word is
    // set, so that entries built from then on use it.
    if (use != DiscIDToken()) {
        SetDiscIDToken(use);
        ClearAlbumNameCollationCache();
    }
}

// A preview row counts as existing too; only rows marked deleted are passed over.
bool FolderExists(int folderId)
{
    return QueryCount(QStringLiteral("select count(*) as anz from folders where folderid = %1 and deleted = 0").arg(folderId)) > 0;
}

// True when a committed row with this id is marked deleted. InitDefaultFolders uses it to choose
// the state of the replacement row.
bool IsDeletedCommittedFolder(int folderId)
{
    return QueryCount(QStringLiteral("select count(*) as anz from folders where folderid = %1 and preview = 0 and deleted = 1").arg(folderId)) > 0;
}

// Can be run on any library: folders with a live row are skipped. With ignoreErrors a failure is
// logged and the remaining folders are still tried; without it the first failure is logged and
// raised.
void InitDefaultFolders(bool ignoreErrors)
{
    auto q = CreateQuery(TQueryMode::Editable);
    // The condition is never true, so the query opens with the columns needed for Append but
    // without loading a single folder.
    q->SQL = QStringLiteral("Select * from folders where 1 = 0");
    if (ignoreErrors) {
        try {
            q->Open();
        } catch (const std::exception& e) {
            LogException("TDatabaseFile", QStringLiteral("InitDefaultFolders"), &e);
            return;
        }
    } else {
        q->Open();
    }
    for (const SystemFolder& f : kSystemFolders) {
        try {
            if (FolderExists(f.id))
                continue;
            // If the old committed row is still there, marked deleted, the new one starts as
            // preview and is counted as uncommitted. With no such row, as in a new library, it
            // starts as committed.
            const bool preview = IsDeletedCommittedFolder(f.id);
            q->Append();
            q->FieldByName(QStringLiteral("FolderID"))->SetAsInteger(f.id);
            q->FieldByName(QStringLiteral("FolderName"))->SetAsString(FolderName(f.name));
            q->FieldByName(QStringLiteral("SortOrder"))->SetAsInteger(f.sortOrder);
            q->FieldByName(QStringLiteral("IncludeArtist"))->SetAsInteger(f.includeArtist);
            q->FieldByName(QStringLiteral("SamplerFolder"))->SetAsInteger(f.samplerFolder);
            q->FieldByName(QStringLiteral("UseGenre"))->SetAsInteger(0);
            q->FieldByName(QStringLiteral("SubCategories"))->SetAsInteger(0);
            q->FieldByName(QStringLiteral("ParentFolderID"))->SetAsInteger(0);
            q->FieldByName(QStringLiteral("preview"))->SetAsInteger(preview ? 1 : 0);
            q->FieldByName(QStringLiteral("deleted"))->SetAsInteger(0);
            q->Post();
        } catch (const std::exception& e) {
            // Discards the half-filled row, so that the next folder begins with a fresh Append.
            q->Cancel();
            LogException("TDatabaseFile", QStringLiteral("InitDefaultFolders: folder %1").arg(f.id), &e);
            if (!ignoreErrors)
                throw;
        }
    }
}

// Each base word is stored plain and with numbers from 0 to its highest, both joined and after a
// blank. "Artist" with 20 gives 1 + 21 * 2 + 10 * 2 = 63 rows; "various" with 0 gives 5.
void FillStopwords(TDebugAdoQuery& query)
{
    struct Base {
        int kind;
        const char* word;
        int highest;
    };
    static const Base kBases[] = {
        {1, "Artist", 20}, {1, "Unknown Artist", 20}, {1, "Unknownartist", 20}, {1, "Interpret", 20},
        {1, "Unbekannter Interpret", 20}, {1, "Neuer Interpret", 10}, {1, "New artist", 10},
        {1, "various", 0}, {1, "various artist", 0}, {1, "various artists", 0}, {1, "variousartist", 0},
        {1, "variousartists", 0}, {1, "Unknown", 20}, {1, "Unbekannt", 20},
        {2, "Album", 30}, {2, "Unknown Album", 30}, {2, "Unknownalbum", 30}, {2, "Unbekanntes Album", 30},
        {2, "Neues Album", 10}, {2, "New album", 10}, {2, "Umknown", 10}, {2, "Unbenannt", 10},
        {2, "CD", 10}, {2, "DISK", 10}, {2, "DISC", 10},
    };
    // Without a connection on the caller's query no transaction is opened, and the matching
    // commits below are skipped as well.
    TMP3UNIDacConnection* c = query.Connection;
    if (c)
        c->BeginTrans();
    // The rows go in through one bound statement (a new library gets about a
    // thousand of them); the result set of the caller's query stays as it is.
    auto insert = CreateQuery(TQueryMode::Editable, c);
    insert->SQL = QStringLiteral("insert into stopwords (rectype, title) values (?, ?)");
    // Swallows and logs the failure of a single row, so one rejected word does not stop the rest
    // of the list.
    auto add = [&insert](int kind, const QString& word) {
        try {
            insert->Params = {kind, word};
            insert->ExecSQL();
        } catch (...) {
            LogCaught();
        }
    };
    try {
        for (const Base& b : kBases) {
            const QString w = QString::fromUtf8(b.word);
            add(b.kind, w);
            for (int n = 0; n <= b.highest; ++n) {
                add(b.kind, w + QString::number(n));
                add(b.kind, w + QLatin1Char(' ') + QString::number(n));
                // Numbers of one digit also get a zero-padded form: 7 yields "Album7", "Album 7",
                // "Album07" and "Album 07". From 10 on the padded form would be no different.
                if (n <= 9) {
                    add(b.kind, w + QStringLiteral("0%1").arg(n));
                    add(b.kind, w + QStringLiteral(" 0%1").arg(n));
                }
            }
        }
        QStringList words = {QStringLiteral("(bonus)"), QStringLiteral("(bonus disc)"), QStringLiteral("(live)"),
                             QStringLiteral("(remix)"), QStringLiteral("(single)"), QStringLiteral("(single version)")};
        for (int d = 1; d <= 9; ++d)
            words << QStringLiteral("(disk %1)").arg(d);
        words << QStringLiteral("I") << QStringLiteral("II") << QStringLiteral("III") << QStringLiteral("IV")
              << QStringLiteral("V") << QStringLiteral("VI") << QStringLiteral("VII") << QStringLiteral("VIII")
              << QStringLiteral("IX") << QStringLiteral("X") << QStringLiteral("XI") << QStringLiteral("XII")
              << QStringLiteral("XIII") << QStringLiteral("XIV") << QStringLiteral("XV") << QStringLiteral("XVI")
              << QStringLiteral("XVII") << QStringLiteral("XVIII") << QStringLiteral("XIX") << QStringLiteral("XX");
        // These words go in once each under their own rectype, without numbered variants.
        for (const QString& w : words)
            add(11, w);
    } catch (...) {
        // Failed inserts never get here, as add handles them. For anything else the rows already
        // inserted are kept and the transaction is closed before the exception goes on.
        if (c)
            c->CommitTrans();
        throw;
    }
    if (c)
        c->CommitTrans();
}

// Compares the GetNameCI form of the name with the TrackNameCI column, among live titles only. An
// albumId of -1 searches all albums.
bool TitleNameExists(const QString& name, int albumId)
{
    QString sql = QStringLiteral("select * from title   where");
    if (albumId != -1)
        sql += QStringLiteral("   (albumid = %1) and ").arg(albumId);
    // The text is escaped after GetNameCI, since it is that result which stands between the
    // quotes.
    sql += QStringLiteral("   (deleted = 0) ") + QStringLiteral(" and ") + QStringLiteral("TrackNameCI") + QStringLiteral(" = ")
        + QLatin1Char('\'') + EscapeSQLText(GetNameCI(name)) + QLatin1Char('\'');
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = sql;
    q->Open();
    return !q->IsEmpty();
}

// Tries the plain name first, then counts up: with "Intro" and "Intro (1)" taken the result is
// "Intro (2)". Nothing is reserved, so the name is free only until another title takes it.
QString GetUniqueTrackName(const QString& name, int albumId)
{
    QString suffix;
    int n = 0;
    while (TitleNameExists(name + suffix, albumId))
        suffix = QStringLiteral(" (%1)").arg(++n);
    return name + suffix;
}

// Recounts in one statement; the inner select is tied to each album row, and an album without live
// titles gets 0. An argument of -1 drops its filter, the others are combined with "and", and three
// times -1 recounts every live main album.
void UpdateAlbumTrackCount(int albumId, int artistId, int folderId)
{
    QString sql = QStringLiteral(
        "update album set trackcount =  (select count(trackid) as anz     from title     where (title.albumid = album.albumid) and "
        "(title.main=1) and (title.deleted = 0))  where (album.main=1) and (album.deleted = 0)");
    if (albumId != -1)
        sql += QStringLiteral(" and album.albumid = %1").arg(albumId);
    if (artistId != -1)
        sql += QStringLiteral(" and album.artistid = %1").arg(artistId);
    if (folderId != -1)
        sql += QStringLiteral(" and album.folderid = %1").arg(folderId);
    WriteLog("TDatabaseFile", LOG_DEBUG, QStringLiteral("UpdateAlbumTrackCount: ") + sql + QStringLiteral("..."));
    GlobalConnection->Execute(sql);
    WriteLog("TDatabaseFile", LOG_DEBUG, QStringLiteral("UpdateAlbumTrackCount done."));
}

// Writes the row only if the table has none, so an existing version number is never overwritten. A
// failed insert is logged and not raised.
void CreateDatabaseVersionRow()
{
    bool empty = true;
    try {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral("select * from version");
        q->Open();
        empty = q->IsEmpty();
    } catch (...) {
        // No readable version table: the row is written below, which says what fails.
        empty = true;
    }
    if (!empty)
        return;
    try {
        GlobalConnection->Execute(QStringLiteral("insert into version (versionnbr) values (%1)").arg(CurrentDatabaseVersion));
    } catch (...) {
        LogCaught();
    }
}

void ClearRegistryTable()
{
    GlobalConnection->Execute(QStringLiteral("delete from registry"));
}

int ManyArtistsFlag() { return g_manyArtists; }

// The limit itself does not count as many: 1000 artists give 0, 1001 give 1. The flag keeps its
// value until the next call, whatever is added or removed meanwhile.
void UpdateManyArtistsFlag()
{
    g_manyArtists = QueryCount(QStringLiteral("select count(*) as anz from artist where main=1 and deleted = 0")) > 1000 ? 1 : 0;
}

// Without includeDeleted the deleted flag is not looked at, so a preview title counts even when
// marked deleted. With it, committed titles marked deleted are added; a title with both marks
// still counts once.
int GetNumberOfUncommittedTracks(bool includeDeleted)
{
    return QueryCount(includeDeleted
                          ? QStringLiteral("select count(*) as anz from title where main=1 and (preview = 1 or deleted = 1)")
                          : QStringLiteral("select count(*) as anz from title where main=1 and preview = 1"));
}

int GetNumberOfDeletedCommittedTracks()
{
    return QueryCount(QStringLiteral("select count(*) as anz from title where main=1 and preview = 0 and deleted = 1"));
}

int GetNumberOfCommittedTracks()
{
    return QueryCount(QStringLiteral("select count(*) as anz from title where main=1 and deleted = 0 and preview = 0"));
}

// The folder is a property of the album, so titles are reached through their album; those whose
// album is marked deleted drop out.
int GetNumberOfCommittedTracksInFolder(int folderId)
{
    return QueryCount(QStringLiteral("select count(*) as anz from title where main=1 and deleted = 0 and preview = 0 and albumid in "
                                     "(select albumid from album where main=1 and deleted = 0 and folderid = %1)").arg(folderId));
}

// Counts live preview titles only, and both the file name and the source file name must be filled.
int GetNumberOfTracksWithFileNames()
{
    return QueryCount(QStringLiteral("select count(*) as anz from title where main=1 and deleted = 0 and preview = 1 "
                                     "and filename is not null and filename <> '' and sourcefilename is not null and sourcefilename <> ''"));
}

int GetNumberOfAlbumTracks(int albumId)
{
    return QueryCount(QStringLiteral("select count(*) as anz from title where main=1 and deleted = 0 and albumid = %1").arg(albumId));
}

int GetNumberOfTracksWithoutMD5()
{
    return QueryCount(QStringLiteral("select count(*) as anz from title where main=1 and deleted = 0 and (md5sum is null or md5sum = '')"));
}

int GetNumberOfUncommittedAlbums()
{
    return QueryCount(QStringLiteral("select count(*) as anz from album where main=1 and (preview = 1 or deleted = 1)"));
}

int GetNumberOfUncommittedFolders()
{
    return QueryCount(QStringLiteral("select count(*) as anz from folders where deleted = 1 or preview = 1"));
}

// Adds up three tables in one query. A row that is both deleted and preview counts once, as each
// table is tested with "or".
int GetNumberOfUncommittedDetails()
{
    return QueryCount(QStringLiteral("select (select count(*) from metadata where deleted = 1 or preview = 1)"
                                     " + (select count(*) from moreartists where deleted = 1 or preview = 1)"
                                     " + (select count(*) from playlistinfo where deleted = 1 or preview = 1) as anz"));
}

// Null and the empty string both mean no checksum, so the two results together cover every live
// main title.
void GetMD5Counts(int& withMD5, int& withoutMD5)
{
    withMD5 = QueryCount(QStringLiteral("select count(*) as anz from title where main=1 and deleted = 0 and md5sum is not null and md5sum <> ''"));
    withoutMD5 = QueryCount(QStringLiteral("select count(*) as anz from title where main=1 and deleted = 0 and (md5sum is null or md5sum = '')"));
}

// An empty puid with state 0 means looked up without a match; a null in either column means not
// looked up yet. The groups are separate tests, so their sum need not equal the number of titles.
void GetPUIDCounts(int& withPUID, int& notFound, int& notChecked)
{
    withPUID = QueryCount(QStringLiteral("select count(*) as anz from title where main=1 and deleted = 0 and puid is not null and puid <> ''"));
    notFound = QueryCount(QStringLiteral("select count(*) as anz from title where main=1 and deleted = 0 and puid = '' and puidstate = 0"));
    notChecked = QueryCount(QStringLiteral("select count(*) as anz from title where main=1 and deleted = 0 and (puid is null or puidstate is null)"));
}
