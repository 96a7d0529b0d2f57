/*
 * Builds a small, fully controlled library for tests by inserting folder, artist, album and title
 * rows through the global connection. SetUp opens that connection, empties the library and creates
 * a fresh TMerge, so it has to run before any row helper. A test then adds its rows, calls an
 * operation on m and reads the tables back. Comparing a Snapshot from before and after shows
 * whether a refused operation left the listed tables unchanged.
 */
#pragma once
// Committed library rows written straight into the tables, for the tests of
// folder, checksum and compilation maintenance: no audio needed.
#include "ImportTestUtil.h"
#include "core/TextUtils.h"
#include "database/Connection.h"
#include "database/NameForms.h"
#include "database/OpenDatabase.h"
#include "database/RowLookup.h"
#include "import/Merge.h"

#include <gtest/gtest.h>

namespace mainttest {

using importtest::Column;
using importtest::Scalar;

inline QString Q(const QString& s) { return SQLQuoted(s); }

struct MaintRows : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(OpenConnection());
        SetActiveSimilarityFactor(1.0);
        // A new object on each SetUp also drops callbacks and settings from an earlier round when
        // a test calls SetUp repeatedly.
        m = std::make_unique<TMerge>();
        m->ClearLibrary();
        // Folders 1 to 4 are the system folders and stay, which is why test folders start at 5.
        Exec(QStringLiteral("delete from folders where folderid > 4 or folderid < 1"));
        Exec(QStringLiteral("delete from stopwords"));
        // Loaded after the table is emptied, so that no leftover stopword can influence the name
        // keys.
        m->LoadStopwords();
        m->SetImportTime(DatabaseNow());
    }

    static void Exec(const QString& sql) { GlobalConnection->Execute(sql); }

    // Parent and level numbers are stored as given and not checked against each other, so the
    // caller keeps them consistent: a folder below the one at 5, 1 takes 5, 1 and its own third
    // number.
    static void Folder(int id, int parent, const QString& name, int l1, int l2 = 0, int l3 = 0, bool sampler = false)
    {
        Exec(QStringLiteral("insert into folders (folderid, parentfolderid, foldername, sortorder, SamplerFolder, deleted, preview) "
                            "values (%1, %2, %3, %4, %5, 0, 0)")
                 .arg(id).arg(parent).arg(Q(name)).arg(EncodeFolderSortOrder(l1, l2, l3)).arg(sampler ? 1 : 0));
    }

    // Direct inserts have to fill the derived name columns themselves, here from the same name.
    static void Artist(int id, const QString& name)
    {
        Exec(QStringLiteral("insert into artist (artistid, ArtistName, ArtistNameCI, ArtistNameKey, ArtistNameKeyEx, main, deleted, preview) "
                            "values (%1, %2, %3, %4, %5, 1, 0, 0)")
                 .arg(id).arg(Q(name), Q(GetNameCI(name)), Q(GetNameKey(name, 1)), Q(GetNameKeyList(name, 1))));
    }

    // Album with `tracks` committed titles; artist -1 makes a compilation.
    void Album(int id, int artist, int folder, const QString& name, int tracks, const QString& dir = QStringLiteral("/music"))
    {
        // A compilation has a null artistid and the sampler flag set.
        const bool sampler = artist == -1;
        Exec(QStringLiteral("insert into album (albumid, artistid, folderid, AlbumName, AlbumNameCI, AlbumNameKey, AlbumNameKeyEx, "
                            "trackcount, sampler, main, deleted, preview) values (%1, %2, %3, %4, %5, %6, %7, %8, %9, 1, 0, 0)")
                 .arg(id).arg(sampler ? QStringLiteral("null") : QString::number(artist)).arg(folder)
                 .arg(Q(name), Q(GetNameCI(name)), Q(GetNameKey(name, 1)), Q(GetNameKeyList(name, 1)))
                 .arg(tracks).arg(sampler ? 1 : 0));
        // Inserts as many titles as trackcount states; with 0 the album stays empty.
        for (int t = 1; t <= tracks; ++t) {
            const int track = ++nextTrack;
            // Titles of a compilation belong to artist 1, which the test adds itself.
            const int titleArtist = sampler ? 1 : artist;
            const QString title = QStringLiteral("Song %1").arg(track);
            // The file number restarts per album while the title uses the running id: after an
            // album of three, the next begins with "Song 4" in 1.mp3. No such file is created.
            const QString file = QStringLiteral("%1/%2/%3.mp3").arg(dir, name).arg(t);
            // The %9 appears twice, so filename and sourcefilename are equal. Each title has 1 MB
            // and 180 of the 86400 seconds of a day, which is three minutes.
            Exec(QStringLiteral("insert into title (trackid, artistid, albumid, TrackName, TrackNameCI, TrackNameKey, TrackNameKeyEx, "
                                "tracknumber, filename, sourcefilename, filesize, duration, main, deleted, preview) "
                                "values (%1, %2, %3, %4, %5, %6, %7, %8, %9, %9, 1048576, %10, 1, 0, 0)")
                     .arg(track).arg(titleArtist).arg(id)
                     .arg(Q(title), Q(GetNameCI(title)), Q(GetNameKey(title, 1)), Q(GetNameKeyList(title, 1)))
                     .arg(t).arg(Q(file)).arg(180.0 / 86400.0));
        }
    }

    // Every row of the tables a maintenance operation may touch.
    static QStringList Snapshot()
    {
        QStringList all;
        // Selecting all columns makes any changed value visible, and sorting by the first two
        // gives a repeatable order.
        for (const char* t : {"folders", "album", "artist", "title", "MetaData", "tags", "tagrel"})
            all << Column(QStringLiteral("select * from %1 order by 1, 2").arg(QLatin1String(t)));
        return all;
    }

    std::unique_ptr<TMerge> m;
    // Last track id handed out, counted across albums. A repeated SetUp does not reset it, so ids
    // then continue instead of starting at 1.
    int nextTrack = 0;
};

} // namespace mainttest
