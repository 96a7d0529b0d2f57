// Pasting cut titles into an album (titlepaste::PasteTitles): the rows, the
// merge decisions and the album counts must be those of moving the titles one
// by one with the merge engine and counting the albums afterwards, which the
// paste does faster (it keeps the target's title names between look-ups and
// counts the target album once). The reference runs on the same library,
// built anew.
#include "common/TestEnv.h"
#include "database/Connection.h"
#include "database/DatabaseFile.h"
#include "database/NameForms.h"
#include "database/OpenDatabase.h"
#include "database/Query.h"
#include "database/RowLookup.h"
#include "database/Settings.h"
#include "import/ImportTestUtil.h"
#include "import/Merge.h"
#include "mainwindow/TitlePaste.h"
#include "tags/MP3List.h"

#include <QPair>
#include <QSet>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <memory>

namespace {

using importtest::Column;
using importtest::Exec;

// What a paste may change, without the times it stamps.
QStringList State()
{
    return Column(QStringLiteral("select row_id, trackid, albumid, artistid, trackname, filename, main, deleted, preview, resolved "
                                 "from title order by row_id"))
        + Column(QStringLiteral("select row_id, albumid, artistid, folderid, albumname, albumartist, trackcount, main, deleted, "
                                "preview from album order by row_id"));
}

int Count(const QString& sql) { return Column(sql).value(0).toInt(); }

// Artist 1 owns the targets: album 10 (empty, its album artist "Old") and
// album 11 with "Morning Song" and "Evening Song". Artist 2 owns the source
// albums 20 to 24 (album artists "AA20" to "AA24"), each with titles
// "Piece nnn"; album 24 also holds "Morning Song!", which the look-up takes
// for album 11's "Morning Song". Everything is committed, the counts right.
void BuildLibrary()
{
    for (const char* t : {"title", "album", "artist"})
        Exec(QStringLiteral("delete from %1").arg(QLatin1String(t)));
    for (int a : {1, 2})
        Exec(QStringLiteral("insert into artist (artistid, artistname, artistnameci, artistnamekey, main, preview, deleted) "
                            "values (%1, 'Artist %1', '%2', '%3', 1, 0, 0)")
                 .arg(a)
                 .arg(GetNameCI(QStringLiteral("Artist %1").arg(a)), GetNameKey(QStringLiteral("Artist %1").arg(a), 1)));
    auto album = [](int id, int artist, const QString& albumArtist) {
        const QString name = QStringLiteral("Album %1").arg(id);
        Exec(QStringLiteral("insert into album (albumid, artistid, folderid, albumname, albumnameci, albumnamekey, albumartist, "
                            "trackcount, main, preview, deleted, complete) values (%1, %2, 1, '%3', '%4', '%5', '%6', 0, 1, 0, 0, 0)")
                 .arg(id)
                 .arg(artist)
                 .arg(name, GetNameCI(name), GetNameKey(name, 1), albumArtist));
    };
    int track = 100;
    auto title = [&track](int albumId, int artist, const QString& name) {
        Exec(QStringLiteral("insert into title (trackid, albumid, artistid, trackname, trackNameCI, trackNameKey, filename, "
                            "tracknumber, duration, ID3Year, main, preview, deleted, IsProtected) values (%1, %2, %3, '%4', '%5', '%6', "
                            "'/music/missing/%1.mp3', 1, 0.002, 2000, 1, 0, 0, 0)")
                 .arg(track++)
                 .arg(albumId)
                 .arg(artist)
                 .arg(name, GetNameCI(name), GetNameKey(name, 1)));
    };
    album(10, 1, QStringLiteral("Old"));
    album(11, 1, QStringLiteral("Artist 1"));
    title(11, 1, QStringLiteral("Morning Song"));
    title(11, 1, QStringLiteral("Evening Song"));
    int piece = 1;
    for (int a = 20; a <= 24; ++a) {
        album(a, 2, QStringLiteral("AA%1").arg(a));
        for (int i = 0; i < 3; ++i)
            title(a, 2, QStringLiteral("Piece %1").arg(piece++, 3, 10, QLatin1Char('0')));
    }
    title(24, 2, QStringLiteral("Morning Song!"));
    UpdateAlbumTrackCount(-1, -1, -1);
    GlobalConnection->MmkCommitTrans();
    GlobalConnection->EnsureTransaction();
    ResetIdCounters();
}

struct TRecords {
    std::vector<std::unique_ptr<TMP3Item>> items;
    QList<TMP3Item*> list;
};

// The titles of the source albums (album 24 last), as a cut leaves them.
TRecords CutTitles(const QString& condition)
{
    TRecords r;
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select trackid, albumid, artistid, filename from title where deleted = 0 and (") + condition
        + QStringLiteral(") order by albumid, trackid");
    q->Open();
    for (; !q->Eof(); q->Next()) {
        auto item = std::make_unique<TMP3Item>();
        item->SetTrackID(q->Fields(0)->AsInteger());
        item->SetAlbumID(q->Fields(1)->AsInteger());
        item->SetArtistID(q->Fields(2)->AsInteger());
        item->SetFolderID(1);
        item->SetFileName(q->Fields(3)->AsString());
        r.list << item.get();
        r.items.push_back(std::move(item));
    }
    return r;
}

titlepaste::TTarget Target(int album)
{
    titlepaste::TTarget t;
    t.AlbumID = album;
    t.ArtistID = 1;
    t.FolderID = 1;
    return t;
}

// The paste as the merge engine alone does it: every title moved with the
// engine's own count after each, the transaction committed and begun anew
// every commitEvery titles, the albums counted at the end.
void ReferencePaste(const QList<TMP3Item*>& records, const titlepaste::TTarget& target, int commitEvery)
{
    TMerge merge;
    QSet<int> albums{target.AlbumID};
    int n = 0;
    for (TMP3Item* r : records) {
        if (++n % commitEvery == 0) {
            GlobalConnection->MmkCommitTrans();
            GlobalConnection->EnsureTransaction();
        }
        albums.insert(r->AlbumID);
        merge.ReassignTitle(r->TrackID, target.AlbumID, target.FolderID, target.ArtistID, false, target.AlbumName,
                            target.ArtistName, target.Sampler, false);
    }
    titlepaste::RecountAlbums(albums);
}

// The committed state as another connection sees it: the target album's
// stored count and its titles.
QPair<int, int> CommittedCount(int album)
{
    sqlite3* db = nullptr;
    const QByteArray file = GlobalConnection->Database.toUtf8();
    EXPECT_EQ(sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    auto scalar = [db](const QByteArray& sql) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
        const int v = st && sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
        sqlite3_finalize(st);
        return v;
    };
    const QPair<int, int> r{
        scalar(QByteArray("select trackcount from album where main = 1 and deleted = 0 and albumid = ") + QByteArray::number(album)),
        scalar(QByteArray("select count(*) from title where main = 1 and deleted = 0 and albumid = ") + QByteArray::number(album))};
    sqlite3_close(db);
    return r;
}

struct TitlePaste : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(OpenConnection());
        settings = std::make_unique<TSettings>();
        // Look-ups by similarity, with the factor a new library starts with.
        savedFactor = GetActiveSimilarityFactor();
        SetActiveSimilarityFactor(0.0);
    }
    void TearDown() override
    {
        SetActiveSimilarityFactor(savedFactor);
        settings.reset();
    }
    std::unique_ptr<TSettings> settings;
    double savedFactor = 1.0;
};

} // namespace

// Fifteen titles from five albums into the empty album 10, committing every
// 4 titles; then four titles into album 11, one of which the look-up takes
// for a title already there.
TEST_F(TitlePaste, RowsMergesAndCountsAsTheEngineTitleByTitle)
{
    struct Case {
        const char* name;
        QString records;
        int album;
        int commitEvery;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"into an empty album across commits",
         QStringLiteral("albumid between 20 and 23 or (albumid = 24 and trackname like 'Piece%')"), 10, 4,
         [] {
             // The empty album took the album artist of the first title's album only.
             EXPECT_EQ(Column(QStringLiteral("select albumartist from album where albumid = 10 and main = 1 and deleted = 0")),
                       QStringList{QStringLiteral("AA20")});
             EXPECT_EQ(Count(QStringLiteral("select trackcount from album where albumid = 10 and main = 1 and deleted = 0")), 15);
         }},
        {"onto a title of a similar name", QStringLiteral("albumid = 24"), 11, 1000,
         [] {
             // The engine's decision on "Morning Song!" beside "Morning Song"
             // (compared above with the title-by-title run) counts in album 11.
             EXPECT_EQ(Count(QStringLiteral("select trackcount from album where albumid = 11 and main = 1 and deleted = 0")),
                       Count(QStringLiteral("select count(*) from title where albumid = 11 and main = 1 and deleted = 0")));
             // The similar name is taken for the title already there: album
             // 11 keeps its one "Morning Song", the pasted file goes to the
             // trash folder as its duplicate.
             EXPECT_EQ(Count(QStringLiteral("select count(*) from title where albumid = 11 and deleted = 0 and trackname like 'Morning%'")), 1);
             EXPECT_EQ(Count(QStringLiteral("select count(*) from title t join album a on a.albumid = t.albumid where t.deleted = 0 "
                                            "and t.trackname = 'Morning Song!' and a.folderid = 3")),
                       1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildLibrary();
        TRecords reference = CutTitles(c.records);
        ASSERT_FALSE(reference.list.isEmpty());
        ReferencePaste(reference.list, Target(c.album), c.commitEvery);
        const QStringList expected = State();

        BuildLibrary();
        TRecords records = CutTitles(c.records);
        TMerge merge;
        const titlepaste::TResult result = titlepaste::PasteTitles(merge, records.list, Target(c.album), true, 46000.0, c.commitEvery);
        EXPECT_EQ(result.Pasted, records.list.size());
        EXPECT_EQ(result.Committed, records.list.size() >= c.commitEvery);
        if (result.Committed) {
            // What the last intermediate commit left counts the target as it stood.
            const QPair<int, int> committed = CommittedCount(c.album);
            EXPECT_EQ(committed.first, committed.second);
            EXPECT_GT(committed.first, 0);
        }
        titlepaste::RecountAlbums(result.Albums);
        EXPECT_EQ(State(), expected);
        // Every album counts its titles.
        EXPECT_EQ(Count(QStringLiteral("select count(*) from album a where main = 1 and deleted = 0 and trackcount <> "
                                       "(select count(*) from title t where t.albumid = a.albumid and t.main = 1 and t.deleted = 0)")),
                  0);
        c.check();
    }
}

// A paste without an intermediate commit inside a transaction level: rolling
// the level back brings every row back, also after the same paste again.
TEST_F(TitlePaste, RollbackBringsEverythingBack)
{
    BuildLibrary();
    const QStringList before = State();
    for (int round = 0; round < 2; ++round) {
        GlobalConnection->BeginTrans();
        TRecords records = CutTitles(QStringLiteral("albumid >= 20"));
        TMerge merge;
        const titlepaste::TResult result = titlepaste::PasteTitles(merge, records.list, Target(11), true, 46000.0);
        EXPECT_FALSE(result.Committed);
        titlepaste::RecountAlbums(result.Albums);
        EXPECT_NE(State(), before);
        GlobalConnection->Rollback();
        EXPECT_EQ(State(), before);
    }
}
