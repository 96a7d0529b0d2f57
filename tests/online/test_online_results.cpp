// The result lists: id index, ownership, copies, sorts, the release-date
// text, and the search box's look-up result list.
#include "OnlineTestSupport.h"
#include "online/OnlineResults.h"
#include "explorer/SpotifyResultList.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

using onlinetest::Day;

// The album gets one release event with an empty country even when the date is left at 0, so "no
// date" here means an undated event, not an empty event list. The caller owns the pointer until it
// goes into a list that owns its items.
TAlbumItem* Album(const QString& id, const QString& title, double date = 0, int tracks = 0)
{
    auto* a = new TAlbumItem(id);
    a->Title = title;
    a->TrackCount = tracks;
    a->Releases->Add(QString(), date);
    return a;
}

// Counts how many of its kind are alive, to see what a list frees.
struct Counted : TTrackItem {
    // Shared by the tests that use it, so each of them sets it back to 0 before counting.
    static inline int alive = 0;
    explicit Counted(const QString& id) : TTrackItem(id) { ++alive; }
    // Lists hold these as TTrackItem pointers, so the count only goes down if deleting through
    // that base type reaches this destructor.
    ~Counted() { --alive; }
};

} // namespace

// An event is written as the year if dated, then a space and the country in parentheses if there
// is one, then a comma; a further space parts two events. An undated DE after 2001 therefore has
// two spaces: "2001," plus the separator plus " (DE),".
TEST(OnlineResults, ReleaseDatesText)
{
    struct Case {
        // Date first, country second: the reverse of the argument order of Add, which is why the
        // loop swaps them.
        QList<QPair<double, QString>> events;
        QString text;
    } cases[] = {
        {{}, QString()},
        {{{Day(1999, 5, 1), QStringLiteral("GB")}}, QStringLiteral("1999 (GB),")},
        {{{0, QString()}}, QStringLiteral(",")},
        {{{Day(2001, 1, 1), QString()}, {0, QStringLiteral("DE")}}, QStringLiteral("2001,  (DE),")},
        {{{Day(1999, 5, 1), QStringLiteral("GB")}, {0, QString()}}, QStringLiteral("1999 (GB), ,")},
    };
    for (const Case& c : cases) {
        TReleaseList list;
        for (const auto& e : c.events)
            list.Add(e.second, e.first);
        EXPECT_EQ(FormatReleaseDates(list), c.text);
    }
}

// The whole of 1900 counts as a placeholder, down to 31 December, while 1901 is a real year. With
// 1999, 0, 1901 and 1985 the answer is 1901, and -1 means that no usable date was left.
TEST(OnlineResults, EarliestReleaseYearSkipsUndatedAndPlaceholderEvents)
{
    struct Case {
        QList<double> dates;
        int year;
    } cases[] = {
        {{}, -1},
        {{0}, -1},
        {{Day(1900, 1, 1)}, -1},
        {{Day(1900, 12, 31), Day(1973, 3, 1)}, 1973},
        {{Day(1999, 5, 1), 0, Day(1901, 1, 1), Day(1985, 1, 1)}, 1901},
    };
    for (const Case& c : cases) {
        TReleaseList list;
        for (double d : c.dates)
            list.Add(QString(), d);
        EXPECT_EQ(GetEarliestReleaseYear(list), c.year);
    }
}

TEST(OnlineResults, IdIndexIsCaseBlindHoldsAnIdOnceAndForgetsDeletedItems)
{
    TAlbumList list;
    list.Add(Album(QStringLiteral("R-1"), QStringLiteral("One")));
    // The second spelling is still stored as an item, so the count is 3, but the index goes on
    // pointing at the first one, position 0.
    list.Add(Album(QStringLiteral("r-1"), QStringLiteral("One again")));
    list.Add(Album(QStringLiteral("R-2"), QStringLiteral("Two")));
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.IndexOfID(QStringLiteral("r-1")), 0);
    EXPECT_EQ(list.IndexOfID(QStringLiteral("R-2")), 2);
    EXPECT_EQ(list.IndexOfID(QStringLiteral("R-3")), -1);

    // Positions outside the list are ignored, neither raising nor removing anything.
    list.Delete(7);
    list.Delete(-1);
    EXPECT_EQ(list.Count(), 3);

    list.Delete(0);
    EXPECT_TRUE(list.ContainsID(QStringLiteral("R-1"))); // the copy with that id is still there
    EXPECT_EQ(list.IndexOfID(QStringLiteral("R-1")), 0);
    // Each deletion moves the later items down, and the index has to follow: R-2 started at
    // position 2 and is found at 0 after two deletions.
    list.Delete(0);
    EXPECT_FALSE(list.ContainsID(QStringLiteral("R-1")));
    EXPECT_EQ(list.IndexOfID(QStringLiteral("R-2")), 0);

    // Removal by condition must drop the ids from the index as well, otherwise ContainsID would
    // report an album that has been freed.
    list.RemoveIf([](const TAlbumItem& a) { return a.Title == QLatin1String("Two"); });
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(list.ContainsID(QStringLiteral("R-2")));

    TArtistList artists;
    artists.Add(new TArtistItem(QStringLiteral("abc")));
    artists.Add(new TArtistItem(QStringLiteral("ABC")));
    EXPECT_EQ(artists.Count(), 2);
    EXPECT_EQ(artists.IndexOfID(QStringLiteral("Abc")), 0);
    artists.Clear();
    EXPECT_EQ(artists.IndexOfID(QStringLiteral("abc")), -1);
}

TEST(OnlineResults, AlbumCopiesOwnTheirEventsAndLeaveTracksAndRunStateBehind)
{
    auto* a = Album(QStringLiteral("R-9"), QStringLiteral("Nine"), Day(1990, 2, 3), 9);
    a->Releases->GetItem(0)->Country = QStringLiteral("GB");
    a->Tracks->Add(new TTrackItem(QStringLiteral("t1")));
    a->Role = QStringLiteral("Main");
    a->IsComplete = true;
    a->HasTrackCount = true;
    a->Unconfirmed = true;
    a->MoreArtists << QStringLiteral("Guest");
    a->MediumNumbers << 5 << 4;
    // Changed after construction to tell the two ids apart: InitialID keeps the constructor's R-9
    // while ID becomes R-10, and the copy has to carry both.
    a->ID = QStringLiteral("R-10");
    std::unique_ptr<TAlbumItem> c(a->Clone());
    EXPECT_EQ(c->ID, QStringLiteral("R-10"));
    EXPECT_EQ(c->InitialID, QStringLiteral("R-9"));
    EXPECT_EQ(c->Title, QStringLiteral("Nine"));
    EXPECT_EQ(c->MoreArtists, a->MoreArtists);
    EXPECT_EQ(c->MediumNumbers, a->MediumNumbers);
    ASSERT_EQ(c->Releases->Count(), 1);
    EXPECT_NE(c->Releases->GetItem(0), a->Releases->GetItem(0));
    EXPECT_EQ(c->Releases->GetItem(0)->Country, QStringLiteral("GB"));
    EXPECT_EQ(c->Tracks->Count(), 0);
    EXPECT_TRUE(c->Role.isEmpty());
    EXPECT_FALSE(c->IsComplete || c->HasTrackCount || c->Unconfirmed);
    // The original goes first, so the date read afterwards can only come from an event that
    // belongs to the copy.
    delete a;
    EXPECT_EQ(c->Releases->GetItem(0)->Date, Day(1990, 2, 3));
}

TEST(OnlineResults, TrackListsFreeOnlyWhatTheyOwn)
{
    Counted::alive = 0;
    {
        // The inner scope makes the list's destructor run before the final count: Delete frees one
        // of the two items, the destructor the other.
        TTrackList owning;
        owning.Add(new Counted(QStringLiteral("a")));
        owning.Add(new Counted(QStringLiteral("b")));
        owning.Delete(0);
        EXPECT_EQ(Counted::alive, 1);
    }
    EXPECT_EQ(Counted::alive, 0);

    auto* x = new Counted(QStringLiteral("x"));
    auto* y = new Counted(QStringLiteral("y"));
    {
        TTrackList borrowing(false);
        borrowing.Add(x);
        borrowing.Add(y);
        borrowing.Delete(0);
        borrowing.Clear();
        EXPECT_EQ(Counted::alive, 2);
        // Put back so that the destructor also meets a borrowed item, not just an emptied list.
        borrowing.Add(x);
    }
    EXPECT_EQ(Counted::alive, 2);
    // A copy of a borrowing list owns its copies.
    TTrackList borrowing(false);
    borrowing.Add(x);
    std::unique_ptr<TTrackList> copy(borrowing.Clone());
    EXPECT_TRUE(copy->OwnsItems);
    EXPECT_NE(copy->GetItem(0), x);
    // Freed by hand because the borrowing lists never do it; the copy holds a separate item and is
    // not affected.
    delete x;
    delete y;
}

TEST(OnlineResults, Sorts)
{
    TAlbumList albums;
    albums.Add(Album(QStringLiteral("1"), QStringLiteral("B"), Day(1990, 1, 1), 10));
    albums.Add(Album(QStringLiteral("2"), QStringLiteral("A"), Day(2000, 1, 1), 10));
    albums.Add(Album(QStringLiteral("3"), QStringLiteral("C"), Day(1990, 1, 1), 12));
    // Latest first gives 2 from the year 2000. Of the two albums of 1990, number 3 with 12 tracks
    // comes before number 1 with 10.
    albums.SortByDate();
    EXPECT_EQ(albums[0]->ID + albums[1]->ID + albums[2]->ID, QStringLiteral("231"));
    albums.Add(Album(QStringLiteral("4"), QStringLiteral("C"), Day(1980, 1, 1), 14));
    albums.SortByTitle();
    // Equal titles: more tracks first.
    EXPECT_EQ(albums[0]->ID + albums[1]->ID + albums[2]->ID + albums[3]->ID, QStringLiteral("2143"));

    TReleaseList events;
    events.Add(QStringLiteral("a"), Day(1995, 1, 1));
    events.Add(QStringLiteral("b"), Day(2005, 1, 1));
    events.Add(QStringLiteral("c"), 0);
    // Latest first as well, which leaves the undated event, with its 0, at the end.
    events.SortByDate();
    EXPECT_EQ(events[0]->Country + events[1]->Country + events[2]->Country, QStringLiteral("bac"));

    TTrackList tracks;
    for (int n : {3, 1, 2}) {
        auto* t = new TTrackItem(QString::number(n));
        t->TrackNumber = n;
        // Not used by the sort by number; the candidates further down are ranked by it.
        t->Score = n * 10;
        tracks.Add(t);
    }
    tracks.SortByNumber();
    EXPECT_EQ(tracks[0]->ID + tracks[1]->ID + tracks[2]->ID, QStringLiteral("123"));

    TAmbiguousList candidates;
    // A candidate without a track must survive the sort and ends last. The others point at tracks
    // scoring 10 and 30, so index 2 comes first.
    candidates.Add(new TAmbiguousItem(0, nullptr, nullptr, 0));
    candidates.Add(new TAmbiguousItem(0, tracks[0], nullptr, 1));
    candidates.Add(new TAmbiguousItem(0, tracks[2], nullptr, 2));
    candidates.SortByScore();
    EXPECT_EQ(candidates[0]->Index, 2);
    EXPECT_EQ(candidates[1]->Index, 1);
    EXPECT_EQ(candidates[2]->Index, 0);
    // Copies point at the same items and own nothing.
    std::unique_ptr<TAmbiguousList> copy(candidates.Clone());
    EXPECT_EQ(copy->GetItem(0)->Track, tracks[2]);
    EXPECT_FALSE(copy->GetItem(0)->OwnsItems);
}

TEST(OnlineResults, OwningCandidatesFreeTheirItems)
{
    Counted::alive = 0;
    {
        TAmbiguousList list;
        auto* e = new TAmbiguousItem(90, new Counted(QStringLiteral("t")), new TAlbumItem(QStringLiteral("a")), 0);
        // Ownership is set per candidate, not per list: this one frees its track and album, the
        // next one leaves its track alive.
        e->OwnsItems = true;
        list.Add(e);
        list.Add(new TAmbiguousItem(50, new Counted(QStringLiteral("kept")), nullptr, 1));
        EXPECT_EQ(Counted::alive, 2);
        // Fetched before Clear, which destroys the candidate that holds the pointer.
        TTrackItem* kept = list[1]->Track;
        list.Clear();
        EXPECT_EQ(Counted::alive, 1);
        delete kept;
    }
    EXPECT_EQ(Counted::alive, 0);
}

TEST(OnlineResults, LookupResultListOwnsAndClearsItsEntries)
{
    TSpotifyResultList list;
    list.Add(new TSpotifyResultItem(QStringLiteral("The Lanterns"), false, true, QString(), QString(), QString()));
    list.Add(new TSpotifyResultItem(QStringLiteral("The Lanterns"), false, false, QString(), QString(), QStringLiteral("Harbour Lights")));
    // An entry with a track title is of kind Title even though it names an album too; the one
    // above, with just an album, is an Album, and with neither it is an Artist.
    list.Add(new TSpotifyResultItem(QStringLiteral("The Lanterns"), true, false, QStringLiteral("Mara Quay"), QStringLiteral("Tide Tables"),
                                    QStringLiteral("Harbour Lights")));
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.GetItem(0)->EntryKind(), TSpotifyResultItem::Kind::Artist);
    EXPECT_TRUE(list.GetItem(0)->Marked);
    EXPECT_EQ(list.GetItem(1)->EntryKind(), TSpotifyResultItem::Kind::Album);
    EXPECT_EQ(list.GetItem(2)->EntryKind(), TSpotifyResultItem::Kind::Title);
    EXPECT_TRUE(list.GetItem(2)->MoreArtistMarked);
    EXPECT_EQ(list.GetItem(2)->MoreArtists, QStringLiteral("Mara Quay"));
    // A position past the end gives null, and so does position 0 once the list is cleared.
    EXPECT_EQ(list.GetItem(3), nullptr);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.GetItem(0), nullptr);
}
