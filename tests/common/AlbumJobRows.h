/*
 * Fills a new, empty library with artists, albums and titles for tests. FreshLibrary comes first,
 * since the other helpers work on the global connection it opens. Rows refer to each other by ids
 * the caller chooses, so the caller has to keep artist, album and title ids consistent. The name
 * columns are derived from the one name given, and Scalar reads single values back for checking.
 */
#pragma once
// Library rows for the tests of the catalogue jobs, written with the name
// forms the program stores, on the global connection of a fresh library (or,
// for driver tests, through "mmkcli sql").
#include "common/LibraryStatement.h"
#include "common/TestEnv.h"
#include "core/AppFolders.h"
#include "database/Connection.h"
#include "database/DatabaseFile.h"
#include "database/NameForms.h"
#include "database/OpenDatabase.h"
#include "database/Query.h"

#include <QFile>
#include <gtest/gtest.h>

namespace jobrows {

using librarysql::Exec;

// Returns the first column of the first row as text, or a null string when there is no row.
inline QString Scalar(const QString& sql, const QVariantList& params = {})
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = sql;
    q->Params = params;
    q->Open();
    return q->IsEmpty() ? QString() : q->Fields(0)->AsString();
}

inline void FreshLibrary()
{
    // The connection is closed before its file is removed, so the next OpenConnection starts on a
    // new database and not on the deleted one.
    FreeGlobalConnection();
    QFile::remove(GetDatabaseFileName());
    ASSERT_TRUE(OpenConnection());
}

inline void Artist(int id, const QString& name, const QString& mbid = QString(), bool reviewed = false)
{
    // An empty mbid is stored as SQL null and not as empty text, so "is null" conditions find the
    // row.
    Exec(QStringLiteral("insert into artist (artistid, ArtistName, ArtistNameCI, ArtistNameKey, ArtistNameKeyEx, mbid, reviewed) "
                        "values (?, ?, ?, ?, ?, ?, ?)"),
         {id, name, GetNameCI(name), GetNameKey(name, 1), GetNameKeyList(name, 1), mbid.isEmpty() ? QVariant() : QVariant(mbid), reviewed ? 1 : 0});
}

inline void Album(int id, int artistId, const QString& name, int trackCount, bool sampler = false, const QString& mbid = QString(),
                  bool reviewed = false)
{
    Exec(QStringLiteral("insert into album (albumid, artistid, folderid, AlbumName, AlbumNameCI, AlbumNameKey, AlbumNameKeyEx, trackcount, "
                        "sampler, mbid, reviewed) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
         {id, artistId, sampler ? 2 : 1, name, GetNameCI(name), GetNameKey(name, 1), GetNameKeyList(name, 1), trackCount, sampler ? 1 : 0,
          mbid.isEmpty() ? QVariant() : QVariant(mbid), reviewed ? 1 : 0});
}

// year 0: none.
inline void Title(int id, int artistId, int albumId, int number, const QString& name, int seconds = 180, int year = 0,
                  const QString& genre = QString())
{
    // The duration is stored as a fraction of a day: 180 s become about 0.00208. The file name is
    // made from the id, so titles with different ids never share one. A year of 0 and an empty
    // genre become null.
    Exec(QStringLiteral("insert into title (trackid, artistid, albumid, tracknumber, TrackName, TrackNameCI, TrackNameKey, TrackNameKeyEx, "
                        "duration, filename, ID3Year, genre) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
         {id, artistId, albumId, number, name, GetNameCI(name), GetNameKey(name, 1), GetNameKeyList(name, 1), seconds / 86400.0,
          QStringLiteral("/music/%1.mp3").arg(id), year > 0 ? QVariant(year) : QVariant(), genre.isEmpty() ? QVariant() : QVariant(genre)});
}

} // namespace jobrows
