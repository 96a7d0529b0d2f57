// Track records, track lists and tree-node payloads.
#include <gtest/gtest.h>

#include "core/Errors.h"
#include "tags/MP3List.h"

#include <memory>

// Checks track records, the list that holds them and the tree-node payload through the text keys
// they build, their starting values and the positions the list reports. Two loaders installed
// through free functions supply the extra artists and the track data; they outlast the call that
// sets them, so the tests using them end by setting null.
TEST(TagRecords, KeysAndDefaults)
{
    TMP3Item item;
    EXPECT_EQ(item.GetKey(), QByteArray("0*-1*0*0"));
    EXPECT_EQ(item.Duration, -1.0);
    EXPECT_EQ(item.GetCompareMark(5), -1);
    EXPECT_TRUE(TMP3Item::IsNullVariant(item.GetAdditionalArtistsValue()));
    item.FolderID = 3;
    item.TrackID = 812;
    item.Preview = true;
    // FolderID comes first and TrackID second, and a true Preview appears as -1 in the last place,
    // where false gave 0.
    EXPECT_EQ(item.GetKey(), QByteArray("3*812*0*-1"));
    item.SetCompareMark(2, 7);
    EXPECT_EQ(item.GetCompareMark(2), 7);

    TNodeData node(5, 7, 9, true, false, false, true, false, QStringLiteral("Äb"));
    EXPECT_TRUE(node.GetKey().startsWith("0*"));
    // The name enters the key as UTF-8, so "Ä" becomes the bytes C3 84. The literal is split
    // before "b" because a hex escape would otherwise take that letter as another digit.
    EXPECT_EQ(node.GetKey(), QByteArray("0*\xC3\x84" "b*7*9*-1*0*-1"));
    EXPECT_EQ(node.CachedCount, -1);
}

TEST(TagRecords, GenreNames)
{
    TMP3Item item;
    item.SetGenreID(17);
    EXPECT_EQ(item.GenreName, QStringLiteral("Rock"));
    EXPECT_EQ(item.GenreID, 17);
    // The name is still "Rock" from the call before, so an ID without a name has to clear it.
    item.SetGenreID(-1);
    EXPECT_TRUE(item.GenreName.isEmpty());
    item.SetGenreID(400);
    EXPECT_TRUE(item.GenreName.isEmpty());
}

TEST(TagRecords, ListIndexKeepsFirstAndDoesNotRenumber)
{
    TMP3List list;
    auto make = [](int track) {
        auto* i = new TMP3Item;
        i->TrackID = track;
        return i;
    };
    EXPECT_EQ(list.Add(make(1)), 0);
    EXPECT_EQ(list.Add(make(1)), 1);
    EXPECT_EQ(list.Add(make(2)), 2);
    // A null entry takes a position and counts like a record.
    EXPECT_EQ(list.Add(nullptr), 3);
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list.IndexOfKey(QStringLiteral("0*1*0*0")), 0) << "the first of two equal keys";
    EXPECT_EQ(list.IndexOfKey(QStringLiteral("0*9*0*0")), -1);
    list.Delete(0);
    EXPECT_EQ(list.Count(), 3);
    // Track 2 has moved to position 1, but the index still gives the 2 stored when it was added.
    EXPECT_EQ(list.IndexOfKey(QStringLiteral("0*2*0*0")), 2) << "positions are not renumbered";
    // Deleting the first of two equal keys removes the key, although the second record is still in
    // the list.
    EXPECT_EQ(list.IndexOfKey(QStringLiteral("0*1*0*0")), -1);
    auto* replacement = make(5);
    // PutItem doesn't free the record it displaces, so the pointer is fetched first and deleted
    // here.
    TMP3Item* old = list.GetItem(0);
    list.PutItem(0, replacement);
    delete old;
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(list.TrackKeyIndex.isEmpty());
}

TEST(TagRecords, AdditionalArtistsLoadOnceAndCloneKeepsThem)
{
    int loads = 0;
    // The lambda holds a reference to the local counter, so it must be uninstalled before this
    // test returns.
    SetAdditionalArtistsLoader([&loads](int trackID, int mode) {
        ++loads;
        return QStringLiteral("feat. B (%1/%2)").arg(trackID).arg(mode);
    });
    TMP3Item item;
    item.TrackID = 4;
    EXPECT_EQ(item.AdditionalArtists(3), QStringLiteral("feat. B (4/3)"));
    EXPECT_EQ(item.AdditionalArtists(5), QStringLiteral("feat. B (4/3)")) << "the mode matters only for the first load";
    std::unique_ptr<TMP3Item> clone(item.Clone());
    // The clone carries the loaded text, so asking with mode 1 still gives "4/3" and the counter
    // stays at 1.
    EXPECT_EQ(clone->AdditionalArtists(1), QStringLiteral("feat. B (4/3)"));
    EXPECT_EQ(loads, 1);
    item.ClearAdditionalArtists();
    EXPECT_EQ(item.AdditionalArtists(1), QStringLiteral("feat. B (4/1)"));
    EXPECT_EQ(loads, 2);
    SetAdditionalArtistsLoader(nullptr);
}

TEST(TagRecords, CreateFromTrackID)
{
    SetTrackLoader(nullptr);
    EXPECT_THROW(TMP3Item::CreateFromTrackID(1), EMelomark);
    SetTrackLoader([](int trackID, TMP3Item& item) {
        if (trackID != 7)
            return false; // deleted, not main, or missing
        item.TrackID = 7;
        item.TrackName = QStringLiteral("Song");
        item.FileName = QStringLiteral("/music/a.mp3");
        return true;
    });
    std::unique_ptr<TMP3Item> item(TMP3Item::CreateFromTrackID(7));
    EXPECT_EQ(item->TrackName, QStringLiteral("Song"));
    // A record made this way differs from a plain TMP3Item, whose Duration and compare marks start
    // at -1.
    EXPECT_EQ(item->ArtistID, 0) << "the record starts all zero";
    EXPECT_EQ(item->Duration, 0.0);
    EXPECT_EQ(item->GetCompareMark(0), 0);
    try {
        // The delete matters only if no exception comes: it frees the record before the failure is
        // reported.
        delete TMP3Item::CreateFromTrackID(8);
        ADD_FAILURE() << "expected an exception";
    } catch (const EMelomark& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Track not found"));
    }
    SetTrackLoader(nullptr);
}
