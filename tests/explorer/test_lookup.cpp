// The type-ahead name index and its lookup over a small library written row
// by row: prefixes and separators, spreading search words over artists,
// albums and titles, exclusions, renames and their meeting with a lookup.
#include "ExplorerFixture.h"
#include "core/LibraryEvents.h"
#include "explorer/LookupTools.h"
#include "import/Merge.h"

#include <QDeadlineTimer>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <chrono>
#include <thread>

namespace {

using namespace explorertest;

struct LookupTest : ExplorerTest {
    void SetUp() override
    {
        ExplorerTest::SetUp();
        if (HasFatalFailure())
            return;
        Artist(1, QStringLiteral("AC/DC"));
        Artist(2, QStringLiteral("Queen"));
        Artist(3, QStringLiteral("Oasis"));
        Album(1, 1, 1, QStringLiteral("Back in Black"));
        Album(2, 2, 1, QStringLiteral("Live Killers"));
        Album(3, 2, 1, QStringLiteral("A Night at the Opera"));
        Album(4, 3, 1, QStringLiteral("Be Here Now"));
        Title(1, 1, 1, QStringLiteral("Hells Bells"));
        Title(2, 1, 1, QStringLiteral("Back in Black"), 2);
        Title(3, 2, 2, QStringLiteral("We Will Rock You"));
        Title(4, 2, 3, QStringLiteral("Bohemian Rhapsody"));
        Title(5, 2, 3, QStringLiteral("Love of My Life"), 2);
        Title(6, 3, 4, QStringLiteral("Live Forever"));
        GlobalConnection->CommitTrans();
        handler = std::make_unique<TLookupHandler>();
        LookupHandler = handler.get();
        handler->BuildIndex();
    }
    void TearDown() override
    {
        LookupHandler = nullptr;
        handler.reset();
        ExplorerTest::TearDown();
    }
    // The title rows the words found themselves (related titles follow them).
    QStringList TitleRows(const QString& text)
    {
        QStringList r;
        for (const QString& row : Rows(text))
            if (row.startsWith(QStringLiteral("title|")) && row.endsWith(QStringLiteral("|1")))
                r << row;
        return r;
    }
    // Result rows as "kind|artist|album or title|direct".
    QStringList Rows(const QString& text)
    {
        handler->Lookup(text);
        QStringList r;
        for (int i = 0; i < handler->Results.Count(); ++i) {
            const TSpotifyResultItem* it = handler->Results.GetItem(i);
            switch (it->EntryKind()) {
            case TSpotifyResultItem::Kind::Artist: r << QStringLiteral("artist|%1|%2").arg(it->ArtistName).arg(it->Marked); break;
            case TSpotifyResultItem::Kind::Album:
                r << QStringLiteral("album|%1|%2|%3").arg(it->ArtistName, it->AlbumName).arg(it->Marked);
                break;
            case TSpotifyResultItem::Kind::Title:
                r << QStringLiteral("title|%1|%2|%3").arg(it->ArtistName, it->TitleName).arg(it->Marked);
                break;
            }
        }
        return r;
    }
    std::unique_ptr<TLookupHandler> handler;
};

TEST_F(LookupTest, PrefixesAndSeparators)
{
    struct Case {
        const char* key;
        int kind;
        int entries;
    };
    // AC/DC: a, ac, ac/, ac/d, ac/dc and from the second pass a, ac, d, dc.
    const Case cases[] = {
        {"a", LookupArtist, 2}, {"ac", LookupArtist, 2}, {"ac/", LookupArtist, 1}, {"ac/dc", LookupArtist, 1},
        {"dc", LookupArtist, 1}, {"d", LookupArtist, 1},
        // "A Night at the Opera": the one-letter word adds nothing.
        {"nigh", LookupAlbum, 1}, {"opera", LookupAlbum, 1},
        // Small libraries keep stop words ("in", "of").
        {"in", LookupAlbum, 1}, {"of", LookupTitle, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(handler->Entries(QString::fromLatin1(c.key), c.kind).size(), c.entries);
    }
    EXPECT_FALSE(handler->HasKey(QStringLiteral("zz")));
}

TEST_F(LookupTest, StopWordsAreLeftOutOnceLoaded)
{
    TLookupHandler h;
    h.LoadStopwords(QStringLiteral("of,in,OF"));
    EXPECT_TRUE(h.IsStopword(QStringLiteral("of")));
    h.BuildIndex();
    EXPECT_TRUE(h.Entries(QStringLiteral("of"), LookupTitle).isEmpty());
    EXPECT_EQ(h.Entries(QStringLiteral("love"), LookupTitle).size(), 1);
    EXPECT_FALSE(TLookupHandler::DefaultStopwords().isEmpty());
}

TEST_F(LookupTest, WordsSpreadOverArtistAndAlbum)
{
    const QStringList rows = Rows(QStringLiteral("ac back"));
    EXPECT_TRUE(rows.contains(QStringLiteral("album|AC/DC|Back in Black|1"))) << rows.join('\n').toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("artist|AC/DC|1"))) << rows.join('\n').toStdString();
    EXPECT_TRUE(handler->AlbumsComplete);
}

TEST_F(LookupTest, SearchTexts)
{
    struct Case {
        const char* text;
        const char* expected;   // a row that must be there, or empty
        const char* forbidden;  // a row fragment that must not be there
        bool empty;
    };
    const Case cases[] = {
        {"queen -live", "artist|Queen|1", "|Live", false},
        {"-live", "", "", true},
        {"back zzzz", "", "", true},
        {"a b", "", "", true},
        {"bohem", "title|Queen|Bohemian Rhapsody|1", "", false},
        {"live", "album|Queen|Live Killers|1", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QStringList rows = Rows(QString::fromLatin1(c.text));
        if (c.empty) {
            EXPECT_TRUE(rows.isEmpty()) << rows.join('\n').toStdString();
        }
        if (*c.expected) {
            EXPECT_TRUE(rows.contains(QString::fromLatin1(c.expected))) << rows.join('\n').toStdString();
        }
        for (const QString& r : rows) {
            if (*c.forbidden) {
                EXPECT_EQ(r.indexOf(QString::fromLatin1(c.forbidden)), -1) << r.toStdString();
            }
        }
    }
    // One character starts nothing.
    handler->Lookup(QStringLiteral("q"));
    EXPECT_EQ(handler->Results.Count(), 0);
}

TEST_F(LookupTest, RenamesKeepTheIndexCurrent)
{
    handler->RenameTitle(QStringLiteral("Hells Bells"), QStringLiteral("Thunderstruck"), 1, 1, 1, 1, 1, 1);
    EXPECT_TRUE(handler->Entries(QStringLiteral("hells"), LookupTitle).isEmpty());
    EXPECT_TRUE(handler->HasKey(QStringLiteral("hells")));
    EXPECT_EQ(handler->Entries(QStringLiteral("thunder"), LookupTitle).size(), 1);
    handler->RenameArtist(QString(), QStringLiteral("Blur"), -1, 9);
    EXPECT_EQ(handler->Entries(QStringLiteral("blur"), LookupArtist).size(), 1);
    handler->RenameArtist(QStringLiteral("Blur"), QString(), 9, -1);
    EXPECT_TRUE(handler->Entries(QStringLiteral("blur"), LookupArtist).isEmpty());
}

// What a lookup keeps from the keystrokes before (the match of the same
// words, the title ids under a word that narrows) never outlives a change
// of the index.
TEST_F(LookupTest, WhatKeystrokesKeepFollowsRenames)
{
    Title(7, 3, 4, QStringLiteral("Hells Kitchen"));
    GlobalConnection->CommitTrans();
    handler = std::make_unique<TLookupHandler>();
    LookupHandler = handler.get();
    handler->BuildIndex();
    EXPECT_EQ(TitleRows(QStringLiteral("bells hells")), QStringList{QStringLiteral("title|AC/DC|Hells Bells|1")});
    Exec(QStringLiteral("update title set TrackName = 'Bells Ringing' where trackid = 1"));
    GlobalConnection->CommitTrans();
    handler->RenameTitle(QStringLiteral("Hells Bells"), QStringLiteral("Bells Ringing"), 1, 1, 1, 1, 1, 1);
    // The same words as the keystroke before, then another first word
    // before the same narrowing word.
    EXPECT_EQ(TitleRows(QStringLiteral("bells hells ")), QStringList());
    EXPECT_EQ(TitleRows(QStringLiteral("bell hells")), QStringList());
    EXPECT_EQ(TitleRows(QStringLiteral("bell ringing")), QStringList{QStringLiteral("title|AC/DC|Bells Ringing|1")});
    EXPECT_EQ(TitleRows(QStringLiteral("hells kit")), QStringList{QStringLiteral("title|Oasis|Hells Kitchen|1")});
}

// Renames and removals are notices of the library: one written on another
// thread reaches the index on the index's own thread, once its events run;
// the engine's deletes take the rows out at once.
TEST_F(LookupTest, NameNoticesReachTheIndexOnItsOwnThread)
{
    std::thread writer([] {
        LibraryEvents().NotifyTitleRenamed({QStringLiteral("Hells Bells"), QStringLiteral("Thunderstruck"), 1, 1, 1, 1, 1, 1});
        LibraryEvents().NotifyNamedRowRemoved(TNamedRow::Album, 4);
    });
    writer.join();
    EXPECT_EQ(handler->Entries(QStringLiteral("hells"), LookupTitle).size(), 1) << "not on the writer's thread";
    QCoreApplication::processEvents();
    EXPECT_TRUE(handler->Entries(QStringLiteral("hells"), LookupTitle).isEmpty());
    EXPECT_EQ(handler->Entries(QStringLiteral("thunder"), LookupTitle).size(), 1);
    EXPECT_TRUE(handler->Entries(QStringLiteral("here"), LookupAlbum).isEmpty());
    EXPECT_TRUE(handler->Entries(QStringLiteral("forever"), LookupTitle).isEmpty()) << "the album's titles went with it";

    TMerge m;
    m.DeleteTitle(4, false);
    EXPECT_TRUE(handler->Entries(QStringLiteral("bohemian"), LookupTitle).isEmpty());
    EXPECT_EQ(handler->Entries(QStringLiteral("love"), LookupTitle).size(), 1);
}

// The engine's renames of artists and albums reach the index: a rename
// replaces the name of its id, a merge into another row moves the old name
// to the id that took it.
TEST_F(LookupTest, EngineRenamesOfArtistsAndAlbumsKeepTheIndexCurrent)
{
    auto ids = [&](const char* key, int kind) {
        QList<int> r;
        for (const TIDListItem& e : handler->Entries(QString::fromLatin1(key), kind))
            r << e.Id;
        return r;
    };
    TMerge m;
    m.RenameArtist(2, -1, QStringLiteral("Queen Band"), false);
    EXPECT_EQ(ids("band", LookupArtist), QList<int>{2});
    m.RenameAlbum(QVariant(1), 1, 1, QStringLiteral("Highway to Hell"), false, false, false, false);
    EXPECT_EQ(ids("highway", LookupAlbum), QList<int>{1});
    EXPECT_TRUE(ids("black", LookupAlbum).isEmpty());
    EXPECT_EQ(ids("black", LookupTitle), QList<int>{2});
    // Onto a sibling album: "Live Killers" now stands for album 3.
    m.RenameAlbum(QVariant(2), 2, 1, QStringLiteral("A Night at the Opera"), false, false, false, false);
    EXPECT_EQ(ids("killers", LookupAlbum), QList<int>{3});
    // Onto another artist: "Oasis" now stands for artist 2.
    m.RenameArtist(3, -1, QStringLiteral("Queen Band"), false);
    EXPECT_EQ(ids("oasis", LookupArtist), QList<int>{2});
    GlobalConnection->CommitTrans();
    const QStringList rows = Rows(QStringLiteral("highway"));
    EXPECT_TRUE(rows.contains(QStringLiteral("album|AC/DC|Highway to Hell|1"))) << rows.join('\n').toStdString();
}

TEST_F(LookupTest, ARenameWaitsForARunningLookup)
{
    const QString tenWords = QStringLiteral("back black bells hells in queen live rock we will");
    std::atomic<bool> done{false};
    qint64 ms = 0;
    std::thread worker([&] {
        QElapsedTimer t;
        t.start();
        const TLookupMatch m = handler->RunLookup(tenWords);
        ms = t.elapsed();
        EXPECT_TRUE(m.Valid);
        done = true;
    });
    // Renames while the lookup may hold the lock: queued or applied, never
    // blocking (the bounds catch a hang, not a slow machine).
    QElapsedTimer t;
    t.start();
    const QString names[] = {QStringLiteral("We Will Rock You"), QStringLiteral("We Are The Champions")};
    for (int i = 0; i < 21; ++i)
        handler->RenameTitle(names[i % 2], names[(i + 1) % 2], 3, 3, 2, 2, 2, 2);
    EXPECT_LT(t.elapsed(), 20000);
    worker.join();
    EXPECT_TRUE(done);
    EXPECT_LT(ms, 20000);
    handler->Lookup(QStringLiteral("champions"));
    EXPECT_EQ(handler->Entries(QStringLiteral("champions"), LookupTitle).size(), 1);
    EXPECT_TRUE(handler->Entries(QStringLiteral("rock"), LookupTitle).isEmpty());
}

TEST_F(LookupTest, StartLookupCallsBackOnTheMainThread)
{
    int calls = 0;
    handler->StartLookup(QStringLiteral("hel"), [&] { ++calls; });
    handler->StartLookup(QStringLiteral("oasis"), [&] { calls += 10; });
    QDeadlineTimer limit(60000);
    while (calls == 0 && !limit.hasExpired()) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(calls, 10);
    ASSERT_GT(handler->Results.Count(), 0);
    EXPECT_EQ(handler->Results.GetItem(0)->ArtistName, QStringLiteral("Oasis"));
}

TEST_F(LookupTest, DriverLookupAndFiles)
{
    LookupHandler = nullptr;
    handler.reset();
    FreeGlobalConnection();
    const auto r = mmktest::Mmkcli({QStringLiteral("lookup"), QStringLiteral("--files"), QStringLiteral("0"),
                                    QStringLiteral("ac back"), QStringLiteral("oasis")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("album|AC/DC|Back in Black|1\n"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("artist|Oasis|1\n"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("file|/music/6.mp3\n"))) << r.out.toStdString();
    const auto bits = mmktest::Mmkcli({QStringLiteral("bits"), QStringLiteral("--indexed"), QStringLiteral("100"),
                                       QStringLiteral("set"), QStringLiteral("500"), QStringLiteral("set"), QStringLiteral("7"),
                                       QStringLiteral("text"), QStringLiteral("count"), QStringLiteral("get"), QStringLiteral("7")});
    ASSERT_EQ(bits.exitCode, 0) << bits.err.toStdString();
    EXPECT_EQ(bits.out, QStringLiteral("500,7\n2\nTrue\n"));
    ASSERT_TRUE(OpenConnection());
}

// More matches than a bit list holds (10,000 bits): the rows show the first
// titles in list order and say that there are more; a second word narrows
// within the ids numbered first, also when its own list is the long one.
TEST_F(LookupTest, LongListsShowTheirFirstRowsInListOrder)
{
    Exec(QStringLiteral(
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < 10050) "
        "insert into title (trackid, artistid, albumid, TrackName, filename, main, deleted, preview) "
        "select 100 + i, 2, 2, case when i % 1000 = 0 then 'Common Rare Tune ' || i else 'Common Tune ' || i end, "
        "'/music/c' || i || '.mp3', 1, 0, 0 from n"));
    GlobalConnection->CommitTrans();
    handler = std::make_unique<TLookupHandler>();
    LookupHandler = handler.get();
    handler->BuildIndex();
    QStringList first;
    for (int i = 1; i <= 20; ++i)
        first << QStringLiteral("title|Queen|Common Tune %1|1").arg(i);
    EXPECT_EQ(TitleRows(QStringLiteral("common")), first);
    EXPECT_FALSE(handler->TitlesComplete);
    QStringList rare;
    for (int i = 1000; i <= 10000; i += 1000)
        rare << QStringLiteral("title|Queen|Common Rare Tune %1|1").arg(i);
    for (const char* text : {"common rare", "rare tune", "tun rar comm"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(TitleRows(QString::fromLatin1(text)), rare);
    }
    const QStringList without = TitleRows(QStringLiteral("tune -rare"));
    EXPECT_EQ(without.size(), 20);
    EXPECT_EQ(without.filter(QStringLiteral("Rare")).size(), 0);
    EXPECT_FALSE(handler->TitlesComplete);
}

// Further artists and a moved title among more matches than a bit list
// holds. A title past the end of the bit lists is never found, whatever its
// further artist; one within shows and is found by its further artist; a
// title moved to another artist and album goes to the end of its names'
// lists and leaves the first rows.
TEST_F(LookupTest, LongListsWithFurtherArtistsAndAMovedTitle)
{
    Exec(QStringLiteral(
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < 10050) "
        "insert into title (trackid, artistid, albumid, TrackName, filename, main, deleted, preview) "
        "select 100 + i, 2, 2, 'Common Tune ' || i, '/music/c' || i || '.mp3', 1, 0, 0 from n"));
    Exec(QStringLiteral("insert into MoreArtists (trackid, artistid, deleted) values (105, 3, 0), (10140, 1, 0)"));
    GlobalConnection->CommitTrans();
    handler = std::make_unique<TLookupHandler>();
    LookupHandler = handler.get();
    handler->BuildIndex();
    auto firstTunes = [](const QList<int>& numbers) {
        QStringList r;
        for (int i : numbers)
            r << QStringLiteral("title|Queen|Common Tune %1|1").arg(i);
        return r;
    };
    QList<int> first;
    for (int i = 1; i <= 20; ++i)
        first << i;
    EXPECT_EQ(TitleRows(QStringLiteral("common")), firstTunes(first));
    bool shown = false;
    for (int i = 0; i < handler->Results.Count(); ++i) {
        const TSpotifyResultItem* it = handler->Results.GetItem(i);
        if (it->TitleName == QStringLiteral("Common Tune 5")) {
            EXPECT_EQ(it->MoreArtists, QStringLiteral("Oasis"));
            shown = true;
        }
    }
    EXPECT_TRUE(shown);
    EXPECT_EQ(TitleRows(QStringLiteral("common oasis")), firstTunes({5}));
    EXPECT_EQ(TitleRows(QStringLiteral("tune oasis")), firstTunes({5}));
    // Tune 10040's further artist is AC/DC, but the title lies past the end.
    EXPECT_TRUE(TitleRows(QStringLiteral("common ac")).isEmpty());
    EXPECT_TRUE(TitleRows(QStringLiteral("tune ac/dc")).isEmpty());

    // The index moves tune 3 to Oasis and their album "Be Here Now".
    handler->RenameTitle(QStringLiteral("Common Tune 3"), QStringLiteral("Common Tune 3"), 103, 103, 2, 3, 2, 4);
    first.removeOne(3);
    first << 21;
    for (const char* text : {"common", "tune", "comm tun"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(TitleRows(QString::fromLatin1(text)), firstTunes(first));
    }
    EXPECT_EQ(TitleRows(QStringLiteral("tune oasis")), firstTunes({5}));
    // An excluded artist takes out the titles that are its own; one that
    // is merely a further artist does not. Excluded titles keep their
    // places in the bit lists, so tune 3 stays past their end, and tune 5
    // is still found through its further artist.
    EXPECT_EQ(TitleRows(QStringLiteral("tune -oasis")), firstTunes(first));
    EXPECT_EQ(TitleRows(QStringLiteral("tune -queen")), firstTunes({5}));
    // Typed on letter by letter and back again: each text as on its own.
    const QStringList typed = {QStringLiteral("co"), QStringLiteral("com"), QStringLiteral("common"), QStringLiteral("common o"),
                               QStringLiteral("common oa"), QStringLiteral("common o"), QStringLiteral("common"), QStringLiteral("co")};
    for (const QString& text : typed) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(TitleRows(text), text == QStringLiteral("common oa") ? firstTunes({5}) : firstTunes(first));
    }
}

} // namespace
