// A generated library for benchmarks at scale: committed artists, albums and
// titles written straight through prepared statements, so that building
// 100,000 titles takes seconds. Call with the global connection open; the
// rows are committed on return. File names point below musicRoot and need
// not exist.
#pragma once

#include "core/Registry.h"
#include "database/Connection.h"
#include "database/NameForms.h"
#include "database/OpenDatabase.h"
#include "database/Query.h"

#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <memory>

namespace bench {

inline QString GenArtistName(int i) { return QStringLiteral("Artist Nümber %1 of the Night").arg(i); }
inline QString GenAlbumName(int i) { return QStringLiteral("Greatest Hits Vol. %1 (Disc %2)").arg(i / 2 + 1).arg(i % 2 + 1); }
inline QString GenTitleName(int i) { return QStringLiteral("%1 - Song Title Ärger %2").arg(i % 20 + 1, 2, 10, QLatin1Char('0')).arg(i); }

// Titles i = 1..titles go to album (i-1) % albums + 1, album a to artist
// (a-1) % artists + 1, every album to folderId. Ids start above the largest
// id already present, so a library that holds rows keeps them.
inline void FillLibrary(int titles, int albums, int artists, const QString& musicRoot, int folderId = 1)
{
    // The rows go in as one piece of work, begun as a writer: the statements
    // below bypass the query class, which would otherwise begin it.
    GlobalConnection->BeginTrans();
    sqlite3* db = GlobalConnection->Handle();
    auto maxId = [db](const char* sql) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        int v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : 0;
        sqlite3_finalize(st);
        return v;
    };
    const int artist0 = maxId("select coalesce(max(artistid),0) from artist");
    const int album0 = maxId("select coalesce(max(albumid),0) from album");
    const int title0 = maxId("select coalesce(max(trackid),0) from title");
    auto bind = [](sqlite3_stmt* st, int index, const QString& s) {
        sqlite3_bind_text16(st, index, s.utf16(), int(s.size() * 2), SQLITE_TRANSIENT);
    };
    auto run = [](sqlite3_stmt* st) {
        sqlite3_step(st);
        sqlite3_reset(st);
    };
    sqlite3_stmt* artist = nullptr;
    sqlite3_stmt* album = nullptr;
    sqlite3_stmt* title = nullptr;
    sqlite3_prepare_v2(db, "insert into artist (artistid, ArtistName, ArtistNameCI, ArtistNameKey, ArtistNameKeyEx, main, deleted, preview) "
                           "values (?, ?, ?, ?, ?, 1, 0, 0)", -1, &artist, nullptr);
    sqlite3_prepare_v2(db, "insert into album (albumid, artistid, folderid, AlbumName, AlbumNameCI, AlbumNameKey, AlbumNameKeyEx, main, deleted, preview) "
                           "values (?, ?, ?, ?, ?, ?, ?, 1, 0, 0)", -1, &album, nullptr);
    sqlite3_prepare_v2(db, "insert into title (trackid, artistid, albumid, TrackName, TrackNameCI, TrackNameKey, TrackNameKeyEx, filename, main, deleted, preview) "
                           "values (?, ?, ?, ?, ?, ?, ?, ?, 1, 0, 0)", -1, &title, nullptr);
    for (int i = 1; i <= artists; ++i) {
        const QString n = GenArtistName(artist0 + i);
        sqlite3_bind_int(artist, 1, artist0 + i);
        bind(artist, 2, n);
        bind(artist, 3, GetNameCI(n));
        bind(artist, 4, GetNameKey(n, 1));
        bind(artist, 5, GetNameKeyList(n, 1));
        run(artist);
    }
    for (int i = 1; i <= albums; ++i) {
        const QString n = GenAlbumName(album0 + i);
        sqlite3_bind_int(album, 1, album0 + i);
        sqlite3_bind_int(album, 2, artist0 + (i - 1) % artists + 1);
        sqlite3_bind_int(album, 3, folderId);
        bind(album, 4, n);
        bind(album, 5, GetNameCI(n));
        bind(album, 6, GetNameKey(n, 1));
        bind(album, 7, GetNameKeyList(n, 1));
        run(album);
    }
    for (int i = 1; i <= titles; ++i) {
        const int albumIdx = (i - 1) % albums + 1;
        const int artistIdx = (albumIdx - 1) % artists + 1;
        const QString n = GenTitleName(title0 + i);
        sqlite3_bind_int(title, 1, title0 + i);
        sqlite3_bind_int(title, 2, artist0 + artistIdx);
        sqlite3_bind_int(title, 3, album0 + albumIdx);
        bind(title, 4, n);
        bind(title, 5, GetNameCI(n));
        bind(title, 6, GetNameKey(n, 1));
        bind(title, 7, GetNameKeyList(n, 1));
        bind(title, 8, QStringLiteral("%1/Artist %2/Album %3/%4.mp3").arg(musicRoot).arg(artist0 + artistIdx).arg(album0 + albumIdx).arg(title0 + i));
        run(title);
    }
    sqlite3_finalize(artist);
    sqlite3_finalize(album);
    sqlite3_finalize(title);
    GlobalConnection->CommitTrans();
}

// Closes the library as a normal end of the program would.
inline void CloseLibrary()
{
    FreeGlobalConnection();
    RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("AnalyzeRequired"), 0);
}

// Once per run: a data folder of its own ($MMK_BENCH_DIR or the system's
// temporary folder, removed at the end) holding a generated library with
// statistics, closed again on return. Later calls do nothing.
inline void PrepareGeneratedLibrary(const char* name, int titles, int albums, int artists)
{
    static std::unique_ptr<QTemporaryDir> home;
    if (home)
        return;
    const QByteArray base = qgetenv("MMK_BENCH_DIR");
    home = std::make_unique<QTemporaryDir>((base.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(base))
                                           + QStringLiteral("/mmk-bench-%1-XXXXXX").arg(QLatin1String(name)));
    qputenv("XDG_DATA_HOME", (home->path() + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (home->path() + QStringLiteral("/config")).toUtf8());
    OpenConnection();
    FillLibrary(titles, albums, artists, QStringLiteral("/music"));
    GlobalConnection->Execute(QStringLiteral("ANALYZE"));
    GlobalConnection->CommitTrans();
    CloseLibrary();
}

// The first column of a query's rows.
inline QStringList Column(const char* sql)
{
    QStringList r;
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QLatin1String(sql);
    q->Open();
    for (; !q->Eof(); q->Next())
        r << q->Fields(0)->AsString();
    return r;
}

} // namespace bench
