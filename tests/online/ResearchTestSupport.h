#pragma once
// A small library of known rows for the research window's tests, written
// with the name forms the program stores (case-insensitive names and the
// extended name keys), and a session over it.
//
// Artists: 1 The Beatles, 2 Beat Happening, 3 311, 4 Beatnik Kids,
//          5 Beautiful Smiles, 6 VARIOUS ARTISTS.
// Albums:  10 Abbey Road (1), 11 Dreamy (2), 12 Chartbusters (compilation,
//          folder 2: titles by 2 and 3), 13 Grassroots (3), 14 Smile Songs (5).
// Titles:  100 Come Together (1/10, Rock, 85), 101 Something (1/10, Rock, 91),
//          102 Here Comes the Sun (1/10, Pop, 0), 103 Indian Summer (2/11,
//          Indie, 5), 104 Love Me Do (1/10), 105 Love Song (2/11), 106 Call Me
//          (3/13), 107 Chart Song (2/12), 108 Beautiful Disaster (3/12),
//          109 Down (3/13, Punk).
#include "common/LibraryStatement.h"
#include "common/TestEnv.h"
#include "core/AppFolders.h"
#include "database/Connection.h"
#include "database/NameForms.h"
#include "database/OpenDatabase.h"
#include "database/Query.h"
#include "online/ResearchSession.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace researchtest {

using librarysql::Exec;

inline void AddArtist(int id, const QString& name)
{
    Exec(QStringLiteral("insert into artist (artistid, ArtistName, ArtistNameCI, ArtistNameKey, ArtistNameKeyEx) values (?, ?, ?, ?, ?)"),
         {id, name, GetNameCI(name), GetNameKey(name, 1), GetNameKeyList(name, 1)});
}

inline void AddAlbum(int id, int artistId, int folderId, const QString& name, int trackCount, bool sampler = false)
{
    Exec(QStringLiteral("insert into album (albumid, artistid, folderid, AlbumName, AlbumNameCI, AlbumNameKey, AlbumNameKeyEx, trackcount, "
                        "sampler) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
         {id, artistId, folderId, name, GetNameCI(name), GetNameKey(name, 1), GetNameKeyList(name, 1), trackCount, sampler ? 1 : 0});
}

inline void AddTitle(int id, int artistId, int albumId, int number, const QString& name, const QString& genre = QString(), int rating = 0,
                     const QString& conductor = QString())
{
    Exec(QStringLiteral("insert into title (trackid, artistid, albumid, tracknumber, TrackName, TrackNameCI, TrackNameKey, TrackNameKeyEx, "
                        "duration, filename, genre, rating, conductor) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
         {id, artistId, albumId, number, name, GetNameCI(name), GetNameKey(name, 1), GetNameKeyList(name, 1), (180.0 + id) / 86400.0,
          QStringLiteral("/music/%1.mp3").arg(id), genre, rating, conductor});
}

inline int CountOf(const QString& sql)
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = sql;
    q->Open();
    return q->Fields(0)->AsInteger();
}

// A fresh library with the rows above on the global connection.
inline void CreateResearchLibrary()
{
    FreeGlobalConnection();
    QFile::remove(GetApplicationDataFolder() + QStringLiteral("Melomark.db3"));
    ASSERT_TRUE(OpenConnection());
    AddArtist(1, QStringLiteral("The Beatles"));
    AddArtist(2, QStringLiteral("Beat Happening"));
    AddArtist(3, QStringLiteral("311"));
    AddArtist(4, QStringLiteral("Beatnik Kids"));
    AddArtist(5, QStringLiteral("Beautiful Smiles"));
    AddArtist(6, QStringLiteral("VARIOUS ARTISTS"));
    AddAlbum(10, 1, 1, QStringLiteral("Abbey Road"), 4);
    AddAlbum(11, 2, 1, QStringLiteral("Dreamy"), 2);
    AddAlbum(12, -1, 2, QStringLiteral("Chartbusters"), 2, true);
    AddAlbum(13, 3, 1, QStringLiteral("Grassroots"), 2);
    AddAlbum(14, 5, 1, QStringLiteral("Smile Songs"), 0);
    AddTitle(100, 1, 10, 1, QStringLiteral("Come Together"), QStringLiteral("Rock"), 85, QStringLiteral("George Martin"));
    AddTitle(101, 1, 10, 2, QStringLiteral("Something"), QStringLiteral("Rock"), 91);
    AddTitle(102, 1, 10, 3, QStringLiteral("Here Comes the Sun"), QStringLiteral("Pop"), 0);
    AddTitle(103, 2, 11, 1, QStringLiteral("Indian Summer"), QStringLiteral("Indie"), 5);
    AddTitle(104, 1, 10, 4, QStringLiteral("Love Me Do"), QStringLiteral("Pop"));
    AddTitle(105, 2, 11, 2, QStringLiteral("Love Song"), QStringLiteral("Indie"));
    AddTitle(106, 3, 13, 1, QStringLiteral("Call Me"), QStringLiteral("Punk"));
    AddTitle(107, 2, 12, 1, QStringLiteral("Chart Song"), QStringLiteral("Indie"));
    AddTitle(108, 3, 12, 2, QStringLiteral("Beautiful Disaster"), QStringLiteral("Punk"));
    AddTitle(109, 3, 13, 2, QStringLiteral("Down"), QStringLiteral("Punk"));
    GlobalConnection->CommitTrans();
}

// A session whose client is a plain MusicBrainz client of default settings
// (the library searches never send a request).
inline std::unique_ptr<TResearchSession> LocalSession()
{
    auto s = std::make_unique<TResearchSession>([](bool) { return std::make_unique<TMusicBrainz>(TOnlineSettings()); });
    s->SetSearchLocal(true);
    return s;
}

inline QStringList ArtistNames(const TArtistList& list)
{
    QStringList r;
    for (const TArtistItem* a : list)
        r << a->Name;
    r.sort();
    return r;
}

inline QStringList AlbumNames(const TAlbumList& list)
{
    QStringList r;
    for (const TAlbumItem* a : list)
        r << a->Title + QLatin1Char('/') + a->ArtistName;
    r.sort();
    return r;
}

inline QStringList TitleNames(const TTrackList& list)
{
    QStringList r;
    for (const TTrackItem* t : list)
        r << t->Title;
    r.sort();
    return r;
}

} // namespace researchtest
