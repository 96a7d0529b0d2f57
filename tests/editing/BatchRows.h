#pragma once
// Committed library rows written straight into the tables for the batch
// tools' tests: no audio needed.
#include "common/TestEnv.h"
#include "import/ImportTestUtil.h"
#include "core/ProgramState.h"
#include "database/Connection.h"
#include "database/NameForms.h"
#include "database/OpenDatabase.h"
#include "database/Query.h"
#include "database/RowLookup.h"
#include "import/Merge.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace batchtest {

inline QString Q(const QString& s) { return SQLQuoted(s); }
using importtest::Column;
using importtest::Exec;
using importtest::Scalar;

struct BatchRows : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(OpenConnection());
        SetActiveSimilarityFactor(1.0);
        SetLibraryReadOnlyMode(false);
        m = std::make_unique<TMerge>();
        m->ClearLibrary();
        Exec(QStringLiteral("delete from userdictionary"));
        TMerge::ReloadSearchItems();
        m->SetImportTime(DatabaseNow());
    }

    static void Artist(int id, const QString& name)
    {
        Exec(QStringLiteral("insert into artist (artistid, ArtistName, ArtistNameCI, ArtistNameKey, ArtistNameKeyEx, main, deleted, preview) "
                            "values (%1, %2, %3, %4, %5, 1, 0, 0)")
                 .arg(QString::number(id), Q(name), Q(GetNameCI(name)), Q(GetNameKey(name, 1)), Q(GetNameKeyList(name, 1))));
    }

    static void Album(int id, int artist, const QString& name, int disc = 0)
    {
        Exec(QStringLiteral("insert into album (albumid, artistid, folderid, AlbumName, AlbumNameCI, AlbumNameKey, AlbumNameKeyEx, "
                            "trackcount, sampler, discnumber, main, deleted, preview) values (%1, %2, 1, %3, %4, %5, %6, 0, 0, %7, 1, 0, 0)")
                 .arg(QString::number(id), QString::number(artist), Q(name), Q(GetNameCI(name)), Q(GetNameKey(name, 1)),
                      Q(GetNameKeyList(name, 1)), QString::number(disc)));
    }

    // A committed title; the track id counts up from 1.
    int Title(int artist, int album, const QString& name, int track, const QString& extra = QString(), const QString& extraValue = QString())
    {
        const int id = ++nextTrack;
        const QString file = QStringLiteral("/music/%1/%2.mp3").arg(QString::number(album), QString::number(id));
        Exec(QStringLiteral("insert into title (trackid, artistid, albumid, TrackName, TrackNameCI, TrackNameKey, TrackNameKeyEx, "
                            "tracknumber, filename, sourcefilename, filesize, duration, main, deleted, preview%1) "
                            "values (%2, %3, %4, %5, %6, %7, %8, %9, %10, %10, 1048576, 0.002, 1, 0, 0%11)")
                 .arg(extra.isEmpty() ? QString() : QStringLiteral(", ") + extra, QString::number(id), QString::number(artist),
                      QString::number(album), Q(name), Q(GetNameCI(name)), Q(GetNameKey(name, 1)), Q(GetNameKeyList(name, 1)),
                      QString::number(track), Q(file), extra.isEmpty() ? QString() : QStringLiteral(", ") + Q(extraValue)));
        return id;
    }

    // The current names of the main, undeleted titles, in track-id order.
    static QStringList Titles(const QString& columns = QStringLiteral("trackid, TrackName"))
    {
        return Column(QStringLiteral("select %1 from title where main = 1 and deleted = 0 order by trackid, preview").arg(columns));
    }

    int nextTrack = 0;
    std::unique_ptr<TMerge> m;
};

} // namespace batchtest
