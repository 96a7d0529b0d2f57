#include "database/OpenDatabase.h"

#include "core/Logging.h"
#include "core/ProgramState.h"
#include "core/QuestionService.h"
#include "core/Registry.h"
#include "database/Connection.h"
#include "database/DBRegistry.h"
#include "database/DatabaseFile.h"
#include "database/LibraryHolder.h"
#include "database/Query.h"
#include "database/Reorg.h"
#include "database/SchemaUpdate.h"
#include "tags/TagSettings.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>
#include <vector>

int DBCacheBytes = 0;

namespace {

const char* kSender = "TOpenDatabase";
bool g_readOnly = false;
std::vector<std::function<void()>>& Listeners()
{
    static std::vector<std::function<void()>> list;
    return list;
}

QString EnglishNumber(double v, int decimals)
{
    return QLocale(QLocale::English).toString(v, 'f', decimals);
}

bool RegistryTableExists()
{
    try {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral("select * from registry where 1 = 0");
        q->Open();
        return true;
    } catch (...) {
        // The answer is the probe: a library without the table.
        return false;
    }
}

} // namespace

bool DatabaseIsReadOnly() { return g_readOnly; }

void AddOpenConnectionListener(std::function<void()> listener) { Listeners().push_back(std::move(listener)); }

void ClearReadOnlyAttribute(const QString& path)
{
    QFileInfo fi(path);
    if (fi.exists() && !fi.isWritable() && !QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner | QFileDevice::WriteUser))
        WriteLog(kSender, LOG_WARN, QStringLiteral("Cannot make %1 writable").arg(path));
}

bool CheckFileWriteAccess(const QString& fileName)
{
    const QFileInfo fi(fileName);
    if (!fi.exists() || fi.isDir())
        return true;
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("Writeaccesscheck: Failed."), true);
        return false;
    }
    ::close(fd);
    return true;
}

void SetPragmas(TMP3UNIDacConnection* connection)
{
    connection->MmkCommitTrans();
    int n = RegistryReadIntegerDefault(QStringLiteral("Settings"), QStringLiteral("DBCacheSize"), 100);
    n = std::clamp(n, 50, 1500);
    const int pages = n * 256;
    const qint64 bytes = qint64(pages) * 4096;
    WriteLog(kSender, LOG_INFO, QStringLiteral("Setting Database-Cachesize to %1 MB (%2 pages)")
                                    .arg(EnglishNumber(double(bytes) / 1024 / 1024, 2), EnglishNumber(pages, 0)));
    connection->Execute(QStringLiteral("PRAGMA page_size = 4096"));
    DBCacheBytes = int(bytes);
    connection->Execute(QStringLiteral("PRAGMA cache_size = %1").arg(pages));
    connection->Execute(QStringLiteral("PRAGMA temp_store = file"));
    connection->Execute(QStringLiteral("PRAGMA synchronous=NORMAL"));
    // The rollback journal, not WAL: the commit's crash safety and the
    // journal layer (JournalVfs) rest on it. It also lets a second program
    // read beside an edit held open for the undo: the holder keeps only the
    // RESERVED lock while its changed pages fit its cache (the cache size
    // above), and readers see the last committed state; the file is taken
    // from them only for the moment of the commit, or when an edit outgrows
    // the cache, and then they are told which program holds it
    // (Connection.cpp, LibraryHolder.h).
    connection->Execute(QStringLiteral("PRAGMA journal_mode=PERSIST"));
    connection->EnsureTransaction();
}

void Reindex()
{
    static const char* const kSteps[][4] = {
        {"Reindexing ARTIST-table", "REINDEX ARTIST", "Reindex Artist", " (20%)"},
        {"Reindexing ALBUM-table", "REINDEX ALBUM", "Reindex Album", " (40%)"},
        {"Reindexing TITLE-table", "REINDEX TITLE", "Reindex Title", " (75%)"},
        {"Reindexing METADATA-table", "REINDEX METADATA", "Reindex Metadata", " (90%)"},
        {"Reindexing USERCATALOG-table", "REINDEX USERCATALOG", "Reindex Usercatalog", " (100%)"},
    };
    const QString wait = QCoreApplication::translate("OpenDatabase", "Datenbank-Aktualisierung, bitte warten...");
    try {
        if (GetNumberOfTracks() > 20000)
            PumpMessagesWithStatus(wait);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Reindex"), &e);
    }
    for (int i = 0; i < 5; ++i) {
        WriteLog(kSender, LOG_INFO, QLatin1String(kSteps[i][0]), true);
        try {
            GlobalConnection->Execute(QLatin1String(kSteps[i][1]));
            if (i < 4)
                GlobalConnection->CommitTrans();
        } catch (const std::exception& e) {
            LogException(kSender, QLatin1String(kSteps[i][2]), &e);
        }
        PumpMessagesWithStatus(wait + QLatin1String(kSteps[i][3]));
    }
    GlobalConnection->CommitTrans();
    WriteLog(kSender, LOG_INFO, QStringLiteral("Reindexing done."), true);
    GlobalConnection->EnsureTransaction();
}

void CheckNameIndexes()
{
    if (!RegistryTableExists())
        return;
    try {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral(
            "select artist.artistid from artist, album, title "
            "where title.artistid = artist.artistid and title.albumid = album.albumid "
            "and artist.main = 1 and artist.deleted = 0 and album.main = 1 and album.deleted = 0 "
            "and title.main = 1 and title.deleted = 0 "
            "and artist.artistname like 'A%' and album.albumname like 'B%' and title.trackname like 'C%' limit 1");
        q->Open();
    } catch (...) {
        try {
            Reindex();
            TDBRegistry::WriteBool(QStringLiteral("Settings"), QStringLiteral("update1228"), false);
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("OpenConnection: Reindex failed"), &e);
        }
    }
}

void checkInternalUpdates()
{
    if (!RegistryTableExists())
        return;
    if (TDBRegistry::ReadBool(QStringLiteral("Settings"), QStringLiteral("update1228"), true)) {
        WriteLog(kSender, LOG_INFO, QStringLiteral("Reindexing for versionupdate 1228"), true);
        Reindex();
        try {
            TDBRegistry::WriteBool(QStringLiteral("Settings"), QStringLiteral("update1228"), false);
            GlobalConnection->CommitTrans();
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("Updating registry"), &e);
        }
    }
    GlobalConnection->EnsureTransaction();
}

void CheckPUIDUpdate()
{
    if (TDBRegistry::ReadBool(QStringLiteral("Settings"), QStringLiteral("PuidUpdateChecked"), false))
        return;
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select * from title where puid is not null limit 1");
    q->Open();
    if (q->IsEmpty()) {
        TDBRegistry::WriteBool(QStringLiteral("Settings"), QStringLiteral("PuidUpdateChecked"), true);
        return;
    }
    const QString text = QCoreApplication::translate("OpenDatabase",
        "In Ihrer Datenbank sind bereits Fingerabdrücke enthalten, die mit einer alten Version von Melomark berechnet wurden.\n\n"
        "Zwischenzeitlich wurde der Dienstanbieter gewechselt, weshalb die alten Fingerabdrücke nicht mehr funktionieren.\n\n"
        "Möchten Sie die gespeicherten Fingerabdrücke jetzt löschen?");
    // Without an answer nothing is deleted and the question comes again.
    const int answer = MessageBoxQuestion(text, TQuestionKind::Confirmation, {qbYes, qbNo, qbCancel}, qbCancel);
    if (answer == qbYes) {
        TDBRegistry::WriteBool(QStringLiteral("Settings"), QStringLiteral("PuidUpdateChecked"), true);
        ResetFingerprintData();
    } else if (answer == qbNo) {
        MessageBoxQuestion(QCoreApplication::translate("OpenDatabase",
                               "Sie können die Ergebnisse jederzeit über das Menü \"Datenbanktools > Alle Ergebnisse der Musikerkennung zurücksetzen\" löschen."),
                           TQuestionKind::Confirmation, {qbOK});
        TDBRegistry::WriteBool(QStringLiteral("Settings"), QStringLiteral("PuidUpdateChecked"), true);
    }
}

void CloseConnection()
{
    if (GlobalConnection) {
        try {
            GlobalConnection->CommitTrans();
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("CloseConnection: committing the open work"), &e);
        }
    }
    FreeGlobalConnection();
    try {
        RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("AnalyzeRequired"), 0);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("CloseConnection: AnalyzeRequired"), &e);
    }
}

bool OpenConnection()
{
    for (const auto& l : Listeners()) {
        try {
            l();
        } catch (...) {
            LogCaught();
        }
    }
    if (GlobalConnection)
        return true;

    struct OpeningGuard {
        OpeningGuard() { OpeningDatabase = true; }
        ~OpeningGuard() { OpeningDatabase = false; }
    } guard;

    SetDiscIDToken(QStringLiteral("disc"));
    const QString path = GetDatabaseFileName();

    // A file the user cannot write is opened for reading only; its mode stays
    // as the user set it.
    g_readOnly = !CheckFileWriteAccess(path);
    if (g_readOnly) {
        const QString text = QCoreApplication::translate("OpenDatabase",
            "Die Datenbankdatei \"%1\" ist schreibgeschützt. Sie wird nur zum Lesen geöffnet; Änderungen können nicht gespeichert werden.").arg(path);
        WriteLog(kSender, LOG_ERROR, QStringLiteral("Writeaccess check failed, opening read-only: ") + path, true);
        ShowWarning(text);
    }
    // A journal left by an interrupted commit is never deleted here: SQLite
    // rolls it back itself when the file is opened.

    GlobalConnection = new TMP3UNIDacConnection();
    GlobalConnection->LoginPrompt = false;
    GlobalConnection->Database = path;
    GlobalConnection->ProviderName = QStringLiteral("sqlite");
    GlobalConnection->ReadOnly = g_readOnly;
    // A library another program holds (an edit of its user larger than its
    // cache keeps even readers out) ends the opening at the first answer
    // that says so: the steps below catch their own failures, and each
    // would wait for the holder again.
    GlobalConnection->StopAtFirstHeldAnswer = true;
    const auto endIfHeld = [] { GlobalConnection->ThrowIfHeld(); };

    try {
        // A connection without its pragmas would write in another journal
        // mode than every other program on the library: never used. A file
        // opened for reading only is never written through it.
        try {
            GlobalConnection->Open();
            SetPragmas(GlobalConnection);
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("OpenConnection: SetPragmas"), &e);
            if (!g_readOnly || !GlobalConnection->HeldAnswer().isEmpty())
                throw;
        }

        // The repair after an abnormal end writes; while another program
        // holds the library it waits for a start that has it alone (the
        // value stays set).
        const TLibraryHolder holder = FindLibraryHolder(path);
        const bool heldElsewhere = holder.Pid > 0 && !holder.OwnProcess;
        if (heldElsewhere)
            WriteLog(kSender, LOG_INFO, QStringLiteral("OpenConnection: the library is in use by %1 (process %2); no reorganisation now")
                                            .arg(holder.Program).arg(holder.Pid), true);
        if (!heldElsewhere && RegistryReadIntegerDefault(QStringLiteral("Settings"), QStringLiteral("AnalyzeRequired"), 0) != 0) {
            ReorgAfterAbnormalEnd = true;
            WriteLog(kSender, LOG_INFO, QStringLiteral("OpenConnection: AutoReorg after abnormal program termination..."), true);
            CheckNameIndexes();
            try {
                GlobalConnection->Execute(QStringLiteral("ANALYZE"));
            } catch (const std::exception& e) {
                LogException(kSender, QStringLiteral("OpenConnection: Analyze"), &e);
            }
            try {
                GlobalConnection->Execute(QStringLiteral("ANALYZE sqlite_master"));
            } catch (const std::exception& e) {
                LogException(kSender, QStringLiteral("OpenConnection: Analyze sqlite_master"), &e);
            }
            WriteLog(kSender, LOG_DEBUG, QStringLiteral("OpenConnection: AutoReorg after abnormal program termination done"));
            endIfHeld();
        }
        try {
            RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("AnalyzeRequired"), 1);
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("OpenConnection: AnalyzeRequired"), &e);
        }

        WriteLog(kSender, LOG_DEBUG, QStringLiteral("initDiscIDQualifier..."));
        initDiscIDQualifier();
        endIfHeld();
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("checkInternalUpdates..."));
        if (!g_readOnly) {
            try {
                checkInternalUpdates();
            } catch (...) {
                LogCaught();
            }
            endIfHeld();
        }
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("CheckDatabaseVersion..."));
        bool result;
        try {
            result = CheckDatabaseVersion(GlobalConnection);
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("OpenConnection.CheckDatabaseVersion"), &e);
            throw;
        }
        if (!g_readOnly) {
            WriteLog(kSender, LOG_DEBUG, QStringLiteral("CheckPatch..."));
            CheckPatch(GlobalConnection);
            WriteLog(kSender, LOG_DEBUG, QStringLiteral("CheckPUIDUpdate..."));
            try {
                CheckPUIDUpdate();
            } catch (const std::exception& e) {
                LogException(kSender, QStringLiteral("OpenConnection.CheckPuidUpdate"), &e);
            }
            endIfHeld();
            // Written only when it is not so already: a program that only
            // reads takes no write lock for it.
            if (TDBRegistry::ReadBool(QStringLiteral("Settings"), QStringLiteral("update1228"), true))
                TDBRegistry::WriteBool(QStringLiteral("Settings"), QStringLiteral("update1228"), false);
            GlobalConnection->CommitTrans();
        }
        // The tag layer now reads its settings as this library keeps them.
        ReloadTagSettings();
        endIfHeld();
        // From here on each statement waits for a holder on its own.
        GlobalConnection->StopAtFirstHeldAnswer = false;
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("done."));
        return result;
    } catch (...) {
        // A half-opened library must not be mistaken for an open one by the
        // next call. A step that failed for another reason after the holder
        // was named (its statements were refused at once) gives way to
        // that answer.
        const QString held = GlobalConnection->HeldAnswer();
        FreeGlobalConnection();
        if (!held.isEmpty())
            throw EDatabaseError(held, SQLITE_BUSY);
        throw;
    }
}
