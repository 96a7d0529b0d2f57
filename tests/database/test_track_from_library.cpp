// The library's track records: a title row with its artist and album, as
// the tag layer's CreateFromTrackID gets it through its loader.
#include "DbTestUtil.h"
#include "core/Errors.h"
#include "database/TrackFromLibrary.h"
#include "tags/MP3List.h"

#include <gtest/gtest.h>
#include <memory>

// Title 30 hangs on live artist 10 and album 20 and is the row to be found. Title 31 is itself
// deleted, title 32 belongs to artist 11 whose main flag is 0, and 99 has no row, so a lookup that
// ignored those flags would wrongly return 31 or 32.
TEST(TrackFromLibrary, ATitleRowBecomesATrackRecord)
{
    ASSERT_TRUE(OpenConnection());
    for (const char* sql : {
             "insert into artist (artistid, ArtistName, main, deleted) values (10, 'Anna Berg', 1, 0)",
             "insert into artist (artistid, ArtistName, main, deleted) values (11, 'Old Name', 0, 0)",
             "insert into album (albumid, artistid, folderid, AlbumName, albumartist, trackcount, discnumber, disccount, sampler, main, deleted) "
             "values (20, 10, 1, 'Erstes Album', 'AA', 12, 1, 2, 1, 1, 0)",
             "insert into title (trackid, artistid, albumid, TrackName, tracknumber, filename, sourcefilename, filesize, genre, "
             "ID3Year, ID3OrigYear, composer, conductor, orchestra, remixartist, comment, main, deleted) "
             "values (30, 10, 20, 'Lied', 3, '', '/music/lied.mp3', 4096, 'Jazz', 1999, 1975, 'K', 'D', 'O', 'R', 'C', 1, 0)",
             "insert into title (trackid, artistid, albumid, TrackName, main, deleted) values (31, 10, 20, 'Deleted', 1, 1)",
             "insert into title (trackid, artistid, albumid, TrackName, main, deleted) values (32, 11, 20, 'Old artist', 1, 0)",
         })
        GlobalConnection->Execute(QString::fromUtf8(sql));
    SetTrackLoader(LoadTrackFromLibrary);
    // The caller owns the returned record, hence the unique_ptr.
    std::unique_ptr<TMP3Item> item(TMP3Item::CreateFromTrackID(30));
    EXPECT_EQ(item->TrackName, QStringLiteral("Lied"));
    EXPECT_EQ(item->FileName, QStringLiteral("/music/lied.mp3")) << "the source file stands in for an empty file name";
    EXPECT_EQ(item->ArtistName, QStringLiteral("Anna Berg"));
    EXPECT_EQ(item->AlbumName, QStringLiteral("Erstes Album"));
    EXPECT_EQ(item->AlbumArtist, QStringLiteral("AA"));
    EXPECT_EQ(item->TrackNumber, 3);
    // The title insert sets neither count, folder nor sampler flag. 12, 2, 1 and true come from
    // album row 20, so these checks fail if the album is not joined in.
    EXPECT_EQ(item->TrackCount, 12);
    EXPECT_EQ(item->DiscCount, 2);
    EXPECT_EQ(item->Year, 1999);
    EXPECT_EQ(item->OrigYear, 1975);
    EXPECT_EQ(item->FolderID, 1);
    EXPECT_EQ(item->ArtistID, 10);
    EXPECT_EQ(item->AlbumID, 20);
    EXPECT_TRUE(item->Sampler);
    EXPECT_EQ(item->Orchestra, QStringLiteral("O"));
    EXPECT_EQ(item->FileSize, 4096);
    EXPECT_EQ(item->Duration, 0.0) << "fields the row does not carry stay zero";
    for (int missing : {31, 32, 99}) {
        try {
            // The delete frees the record should a lookup unexpectedly succeed. In the expected
            // case the exception skips both it and the failure line.
            delete TMP3Item::CreateFromTrackID(missing);
            ADD_FAILURE() << missing << " should not be found";
        } catch (const EMelomark& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Track not found")) << missing;
        }
    }
    SetTrackAlbumNameHook([](const QString& name) { return name + QStringLiteral(" (Disc 1)"); });
    // The hook acts while a record is loaded, so title 30 is read again rather than the first item
    // being checked a second time.
    item.reset(TMP3Item::CreateFromTrackID(30));
    EXPECT_EQ(item->AlbumName, QStringLiteral("Erstes Album (Disc 1)"));
    // Without this, records loaded by later tests in the same process would carry the suffix too.
    SetTrackAlbumNameHook(nullptr);
    FreeGlobalConnection();
}
