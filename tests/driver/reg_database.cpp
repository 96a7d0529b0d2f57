// The library database: statements, name forms and keys, album-name rules,
// counts, reorganisation and repair.
#include "CliLibrary.h"
#include "CliRegistry.h"
#include "core/Registry.h"
#include "database/AlbumNames.h"
#include "database/Connection.h"
#include "database/DBRegistry.h"
#include "database/DatabaseFile.h"
#include "database/NameForms.h"
#include "database/OpenDatabase.h"
#include "database/Query.h"
#include "database/Reorg.h"
#include "database/SchemaUpdate.h"
#include "database/Startup.h"

#include <QEventLoop>
#include <QFile>
#include <QSocketNotifier>
#include <sqlite3.h>
#include <unistd.h>

namespace {

using Library = CliLibrary;

QString CellText(sqlite3_stmt* st, int i)
{
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_NULL:
        return QString();
    case SQLITE_FLOAT:
        return QString::number(sqlite3_column_double(st, i), 'g', 15);
    case SQLITE_BLOB:
        return QString::fromLatin1(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i)).toHex());
    default: {
        const void* p = sqlite3_column_text16(st, i);
        return QString(reinterpret_cast<const QChar*>(p), sqlite3_column_bytes16(st, i) / 2);
    }
    }
}

void RunStatements(const QString& text, CliOut& o)
{
    TMP3UNIDacConnection* c = GlobalConnection;
    sqlite3* db = c->Handle();
    const QByteArray utf8 = text.toUtf8();
    const char* tail = utf8.constData();
    const char* end = tail + utf8.size();
    while (tail < end) {
        sqlite3_stmt* st = nullptr;
        const char* next = nullptr;
        const int prepared = sqlite3_prepare_v2(db, tail, int(end - tail), &st, &next);
        if (prepared != SQLITE_OK)
            throw CliError(QStringLiteral("SQL error: ") + QString::fromUtf8(c->ErrorFor(prepared).what()));
        tail = next;
        if (!st)
            continue;
        try {
            c->BeforeStatement(st);
        } catch (...) {
            sqlite3_finalize(st);
            throw;
        }
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            QStringList fields;
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                fields << CellText(st, i);
            o.row(fields);
        }
        if (rc != SQLITE_DONE) {
            const QString msg = QString::fromUtf8(c->ErrorFor(rc).what());
            sqlite3_finalize(st);
            throw CliError(QStringLiteral("SQL error: ") + msg);
        }
        sqlite3_finalize(st);
        c->AfterStatement();
    }
}

} // namespace

MMK_CLI_COMMAND("sql", "\"STATEMENTS\"", [](const QStringList& a, CliOut& o) {
    CliNeedArgs(a, 1, "\"STATEMENTS\"");
    Library lib;
    RunStatements(a.join(QLatin1Char(' ')), o);
});

// Runs the statements in a level of the main connection, as the main
// window keeps an edit for its undo, says "holding" and keeps it while its
// event loop waits, until a line on standard input says "commit" or
// "rollback" (the end of the input rolls back).
MMK_CLI_COMMAND("hold", "\"STATEMENTS\"", [](const QStringList& a, CliOut& o) {
    CliNeedArgs(a, 1, "\"STATEMENTS\"");
    Library lib;
    GlobalConnection->BeginTrans();
    RunStatements(a.join(QLatin1Char(' ')), o);
    o.item(QStringLiteral("holding"));
    o.stream().flush();
    QString answer;
    QEventLoop loop;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &loop, [&] {
        char buffer[256];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n > 0)
            answer += QString::fromLatin1(buffer, int(n));
        if (n <= 0 || answer.contains(QLatin1Char('\n')))
            loop.quit();
    });
    loop.exec();
    if (answer.trimmed() == QLatin1String("commit")) {
        GlobalConnection->CommitTrans();
        o.item(QStringLiteral("committed"));
    } else {
        GlobalConnection->Rollback();
        o.item(QStringLiteral("rolled back"));
    }
});

MMK_CLI_COMMAND("db open", "", [](const QStringList&, CliOut& o) {
    Library lib;
    o.result(GlobalConnection->Database);
    o.out(QStringLiteral("version"), QString::number(ReadDatabaseVersion(GlobalConnection)));
    o.out(QStringLiteral("readonly"), DatabaseIsReadOnly() ? QStringLiteral("True") : QStringLiteral("False"));
});

MMK_CLI_COMMAND("db repair", "[silent]", [](const QStringList& a, CliOut& o) {
    const int code = RunDatabaseRepair(!a.isEmpty());
    RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("AnalyzeRequired"), 0);
    o.result(QString::number(code));
    o.exitCode = code;
});

MMK_CLI_COMMAND("db reorg", "", [](const QStringList&, CliOut& o) {
    Library lib;
    ReorgDatabase(0, 2, [&o](int p, int m) { o.item(QStringLiteral("step %1 of %2").arg(p).arg(m)); });
});

MMK_CLI_COMMAND("db analyze", "", [](const QStringList&, CliOut&) {
    Library lib;
    AnalyzeDatabaseAndCount();
});

MMK_CLI_COMMAND("db switch", "DBFILENAME", [](const QStringList& a, CliOut& o) {
    CliNeedArgs(a, 1, "DBFILENAME");
    Library lib;
    ChangeDatabasename(a[0]);
    o.result(GlobalConnection->Database);
});

MMK_CLI_COMMAND("db patchname", "FILE", [](const QStringList& a, CliOut& o) {
    CliNeedArgs(a, 1, "FILE");
    QFile f(a[0]);
    if (!f.open(QIODevice::ReadOnly))
        throw CliError(QStringLiteral("cannot read ") + a[0]);
    o.result(PatchVerificationCode(f.readAll()));
});

// ---- Name forms and keys ---------------------------------------------------
MMK_CLI_CALL("GetNameCI", "NAME", [](const QStringList& a, CliOut& o) { o.result(GetNameCI(CliArg(a, 0, "name"))); });
MMK_CLI_CALL("StoredNameForm", "NAME", [](const QStringList& a, CliOut& o) { o.result(StoredNameForm(CliArg(a, 0, "name"))); });
MMK_CLI_CALL("NormalizeForKey", "NAME", [](const QStringList& a, CliOut& o) { o.result(NormalizeForKey(CliArg(a, 0, "name"))); });
MMK_CLI_CALL("GetNameKey", "NAME MODE", [](const QStringList& a, CliOut& o) { o.result(GetNameKey(CliArg(a, 0, "name"), int(CliIntArg(a, 1, "mode")))); });
MMK_CLI_CALL("GetNameKeyList", "TEXT MODE", [](const QStringList& a, CliOut& o) { o.result(GetNameKeyList(CliArg(a, 0, "text"), int(CliIntArg(a, 1, "mode")))); });
MMK_CLI_CALL("GetPhoneticKey", "NAME", [](const QStringList& a, CliOut& o) { o.result(GetPhoneticKey(CliArg(a, 0, "name"))); });
MMK_CLI_CALL("GetPhoneticKeyEx", "NAME", [](const QStringList& a, CliOut& o) { o.result(GetPhoneticKeyEx(CliArg(a, 0, "name"))); });
MMK_CLI_CALL("GetNameSimilarity", "A B", [](const QStringList& a, CliOut& o) { o.result((long long)GetNameSimilarity(CliArg(a, 0, "a"), CliArg(a, 1, "b"))); });
MMK_CLI_CALL("GetSimilarityThreshold", "NAME FACTOR", [](const QStringList& a, CliOut& o) { o.result((long long)GetSimilarityThreshold(CliArg(a, 0, "name"), CliFloatArg(a, 1, "factor"))); });
MMK_CLI_CALL("GetNumberingSimilarity", "A B", [](const QStringList& a, CliOut& o) { o.result((long long)GetNumberingSimilarity(CliArg(a, 0, "a"), CliArg(a, 1, "b"))); });
MMK_CLI_CALL("FilterNameForSimilarity", "NAME", [](const QStringList& a, CliOut& o) { o.result(FilterNameForSimilarity(CliArg(a, 0, "name"))); });
MMK_CLI_CALL("StripLeadingTrackNumber", "TEXT", [](const QStringList& a, CliOut& o) { o.result(StripLeadingTrackNumber(CliArg(a, 0, "text"))); });
MMK_CLI_CALL("LeadingDigits", "TEXT", [](const QStringList& a, CliOut& o) { o.result(LeadingDigits(CliArg(a, 0, "text"))); });
MMK_CLI_CALL("SplitNumbers", "TEXT", [](const QStringList& a, CliOut& o) {
    QString numbers, rest;
    SplitNumbers(CliArg(a, 0, "text"), numbers, rest);
    o.out(QStringLiteral("numbers"), numbers);
    o.out(QStringLiteral("rest"), rest);
});
MMK_CLI_CALL("EscapeSQLString", "TEXT PATTERNFLAG LITERALFLAG", [](const QStringList& a, CliOut& o) {
    o.result(QString::fromUtf8(EscapeSQLString(CliArg(a, 0, "text"), a.size() > 1 && CliBoolArg(a, 1, "pattern flag"), a.size() > 2 && CliBoolArg(a, 2, "literal flag"))));
    o.out(QStringLiteral("LikeEscapeClause"), LikeEscapeClause());
});
MMK_CLI_CALL("SplitSearchValues", "TEXT", [](const QStringList& a, CliOut& o) {
    for (const QString& w : SplitSearchValues(CliArg(a, 0, "text")))
        o.item(w);
});
MMK_CLI_CALL("BuildLikeCondition", "COLUMN TEXT MODE", [](const QStringList& a, CliOut& o) {
    o.result(BuildLikeCondition(CliArg(a, 0, "column"), CliArg(a, 1, "text"), int(CliIntArg(a, 2, "mode"))));
});

// ---- Album names and collations ---------------------------------------------
MMK_CLI_CALL("AlbumNameCollationKey", "NAME", [](const QStringList& a, CliOut& o) { o.result(AlbumNameCollationKey(CliArg(a, 0, "name"))); });
MMK_CLI_CALL("TMerge.GetAlbumNameWithoutDisc", "NAME", [](const QStringList& a, CliOut& o) { o.result(GetAlbumNameWithoutDisc(CliArg(a, 0, "name"))); });
MMK_CLI_CALL("TMerge.GetDiscSuffix", "NAME UNDERSCORESASBLANKS", [](const QStringList& a, CliOut& o) { o.result(GetDiscSuffix(CliArg(a, 0, "name"), a.size() > 1 && CliBoolArg(a, 1, "flag"))); });
MMK_CLI_CALL("TMerge.FindDiscPartStart", "TEXT UNDERSCORESASBLANKS", [](const QStringList& a, CliOut& o) { o.result((long long)FindDiscPartStart(CliArg(a, 0, "text"), a.size() > 1 && CliBoolArg(a, 1, "flag"))); });
MMK_CLI_CALL("TMerge.GetDiscSubtitle", "DISCPART", [](const QStringList& a, CliOut& o) { o.result(GetDiscSubtitle(CliArg(a, 0, "disc part"))); });
MMK_CLI_CALL("TMerge.ParseDiscNumberText", "DISCPART", [](const QStringList& a, CliOut& o) { o.result((long long)ParseDiscNumberText(CliArg(a, 0, "disc part"))); });
MMK_CLI_CALL("TMerge.GetDiscNumberFromText", "DISCPART", [](const QStringList& a, CliOut& o) { o.result((long long)GetDiscNumberFromText(CliArg(a, 0, "disc part"))); });
MMK_CLI_CALL("TMerge.GetDiscCountFromText", "DISCPART", [](const QStringList& a, CliOut& o) { o.result((long long)GetDiscCountFromText(CliArg(a, 0, "disc part"))); });
MMK_CLI_CALL("TMerge.IsDiscToken", "TEXT", [](const QStringList& a, CliOut& o) { o.result(IsDiscToken(CliArg(a, 0, "text"))); });
MMK_CLI_CALL("CompFilename", "FILENAME PATTERN", [](const QStringList& a, CliOut& o) { o.result((long long)(CompFilename(CliArg(a, 0, "file name"), CliArg(a, 1, "pattern")) ? 1 : 0)); });
MMK_CLI_CALL("unicode_ci", "A B", [](const QStringList& a, CliOut& o) { o.result((long long)CollateUnicodeCI(CliArg(a, 0, "a"), CliArg(a, 1, "b"))); });
MMK_CLI_CALL("unicode_ciAlb", "A B", [](const QStringList& a, CliOut& o) { o.result((long long)CollateUnicodeCIAlb(CliArg(a, 0, "a"), CliArg(a, 1, "b"))); });
MMK_CLI_CALL("CleanStatementText", "TEXT", [](const QStringList& a, CliOut& o) { o.result(CleanStatementText(CliArg(a, 0, "text"))); });

// ---- Library file and counts ---------------------------------------------------
MMK_CLI_CALL("GetDBFileNameSetting", "", [](const QStringList&, CliOut& o) { o.result(GetDBFileNameSetting()); });
MMK_CLI_CALL("GetDatabaseFileName", "", [](const QStringList&, CliOut& o) { o.result(GetDatabaseFileName()); });
MMK_CLI_CALL("ResolveDatabaseFileName", "SETTING", [](const QStringList& a, CliOut& o) { o.result(ResolveDatabaseFileName(CliArg(a, 0, "setting"))); });

#define MMK_DB_COUNT(fn)                                                                 \
    MMK_CLI_CALL(#fn, "", [](const QStringList&, CliOut& o) {                            \
        Library lib;                                                                     \
        o.result((long long)fn());                                                       \
    })
MMK_DB_COUNT(GetNumberOfTracks);
MMK_DB_COUNT(CountFolders);
MMK_DB_COUNT(CountPreviewPlaylists);
MMK_DB_COUNT(GetNumberOfDeletedCommittedTracks);
MMK_DB_COUNT(GetNumberOfCommittedTracks);
MMK_DB_COUNT(GetNumberOfTracksWithFileNames);
MMK_DB_COUNT(GetNumberOfTracksWithoutMD5);
MMK_DB_COUNT(GetNumberOfUncommittedAlbums);
MMK_DB_COUNT(GetNumberOfUncommittedFolders);
MMK_DB_COUNT(GetNumberOfUncommittedDetails);
MMK_CLI_CALL("GetNumberOfUncommittedTracks", "[INCLUDEDELETED]", [](const QStringList& a, CliOut& o) {
    Library lib;
    o.result((long long)GetNumberOfUncommittedTracks(!a.isEmpty() && CliBoolArg(a, 0, "flag")));
});
MMK_CLI_CALL("GetNumberOfCommittedTracksInFolder", "FOLDERID", [](const QStringList& a, CliOut& o) {
    Library lib;
    o.result((long long)GetNumberOfCommittedTracksInFolder(int(CliIntArg(a, 0, "folder id"))));
});
MMK_CLI_CALL("GetNumberOfAlbumTracks", "ALBUMID", [](const QStringList& a, CliOut& o) {
    Library lib;
    o.result((long long)GetNumberOfAlbumTracks(int(CliIntArg(a, 0, "album id"))));
});
MMK_CLI_CALL("GetMD5Counts", "", [](const QStringList&, CliOut& o) {
    Library lib;
    int with = 0, without = 0;
    GetMD5Counts(with, without);
    o.out(QStringLiteral("withMD5"), QString::number(with));
    o.out(QStringLiteral("withoutMD5"), QString::number(without));
});
MMK_CLI_CALL("GetPUIDCounts", "", [](const QStringList&, CliOut& o) {
    Library lib;
    int with = 0, notFound = 0, notChecked = 0;
    GetPUIDCounts(with, notFound, notChecked);
    o.out(QStringLiteral("withPUID"), QString::number(with));
    o.out(QStringLiteral("notFound"), QString::number(notFound));
    o.out(QStringLiteral("notChecked"), QString::number(notChecked));
});
MMK_CLI_CALL("GetUniqueTrackName", "NAME ALBUMID", [](const QStringList& a, CliOut& o) {
    Library lib;
    o.result(GetUniqueTrackName(CliArg(a, 0, "name"), int(CliIntArg(a, 1, "album id"))));
});
MMK_CLI_CALL("UpdateAlbumTrackCount", "ALBUMID ARTISTID FOLDERID", [](const QStringList& a, CliOut&) {
    Library lib;
    UpdateAlbumTrackCount(int(CliIntArg(a, 0, "album id")), int(CliIntArg(a, 1, "artist id")), int(CliIntArg(a, 2, "folder id")));
});
MMK_CLI_CALL("InitDefaultFolders", "IGNOREERRORS", [](const QStringList& a, CliOut&) {
    Library lib;
    InitDefaultFolders(!a.isEmpty() && CliBoolArg(a, 0, "flag"));
});
MMK_CLI_CALL("DeleteEmptyAlbums", "", [](const QStringList&, CliOut&) {
    Library lib;
    DeleteEmptyAlbums();
});
MMK_CLI_CALL("TDBRegistry.ReadString", "SECTION NAME DEFAULT", [](const QStringList& a, CliOut& o) {
    Library lib;
    o.result(TDBRegistry::ReadString(CliArg(a, 0, "section"), CliArg(a, 1, "name"), a.value(2)));
});
MMK_CLI_CALL("TDBRegistry.WriteString", "SECTION NAME VALUE", [](const QStringList& a, CliOut&) {
    Library lib;
    TDBRegistry::WriteString(CliArg(a, 0, "section"), CliArg(a, 1, "name"), CliArg(a, 2, "value"));
});

#include "database/ThreadedDBTools.h"

MMK_CLI_COMMAND("db tool", "statistics|reorganize|reorganize-full", [](const QStringList& a, CliOut& o) {
    CliNeedArgs(a, 1, "statistics|reorganize|reorganize-full");
    TDBToolKind kind;
    if (a[0] == QLatin1String("statistics"))
        kind = TDBToolKind::UpdateStatistics;
    else if (a[0] == QLatin1String("reorganize"))
        kind = TDBToolKind::Reorganize;
    else if (a[0] == QLatin1String("reorganize-full"))
        kind = TDBToolKind::ReorganizeFull;
    else
        throw CliError(QStringLiteral("unknown tool: ") + a[0], 2);
    Library lib;
    if (!RunThreadedDBTool(kind, [&o](const QString& s) { o.item(s); }))
        throw CliError(QStringLiteral("the database tool failed (see the log)"));
});
