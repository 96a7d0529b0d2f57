// An ended list edit, column by column: what reaches the database and the
// row records, and in which cell editing goes on.
#include "ExplorerFixture.h"

#include "explorer/ListColumns.h"

#include <cmath>

using namespace explorertest;

namespace {

struct ListEditColumns : ExplorerTest {
    TExplorerNode* Row(int i) const { return list.Root()->Children.at(i); }
    // Shows the album's titles; focuses and selects the given rows.
    void ShowRows(const QString& album, std::initializer_list<int> rows)
    {
        Focus(NodeByText(album));
        ASSERT_GE(list.Root()->Children.size(), 2);
        list.ClearSelection();
        for (int r : rows)
            list.SetSelected(Row(r), true);
        list.SetFocused(Row(*rows.begin()));
    }
    // An ended edit moves focus and selection on to the next row: the next
    // edit of the same row selects it again.
    void SelectOnly(int row)
    {
        list.ClearSelection();
        list.SetSelected(Row(row), true);
        list.SetFocused(Row(row));
    }
    int Edit(TExplorerNode* row, TListColumn column, const QString& text,
             TMP3Explorer::TEditEndKey key = TMP3Explorer::ekNone, const QList<int>& order = {})
    {
        row->Text = text;
        row->Edited = true;
        return explorer->ListEdited(row, ColId(column), key, order);
    }
    static QString Stored(const char* column, int trackId)
    {
        return Scalar(QStringLiteral("select %1 from title where trackid = %2 and deleted = 0 order by preview desc")
                          .arg(QLatin1String(column))
                          .arg(trackId));
    }
};

TEST_F(ListEditColumns, TextColumnsReachEverySelectedTitle)
{
    SmallLibrary();
    Make();
    ShowRows(QStringLiteral("Arrival"), {0, 1});
    const int first = Row(0)->Track->TrackID, second = Row(1)->Track->TrackID;
    Edit(Row(0), TListColumn::Composer, QStringLiteral("Benny Andersson"));
    for (int id : {first, second})
        EXPECT_EQ(Stored("composer", id), QStringLiteral("Benny Andersson")) << id;
    EXPECT_EQ(Row(0)->Track->Composer, QStringLiteral("Benny Andersson"));
    EXPECT_EQ(Row(1)->Track->Composer, QStringLiteral("Benny Andersson"));
    EXPECT_TRUE(Row(1)->Track->Preview);

    ShowRows(QStringLiteral("Arrival"), {1});
    const int lyricsId = Row(1)->Track->TrackID;
    const int otherId = Row(0)->Track->TrackID;
    Edit(Row(1), TListColumn::Lyrics, QStringLiteral("la la"));
    EXPECT_EQ(Stored("lyrics", lyricsId), QStringLiteral("la la"));
    EXPECT_NE(Stored("lyrics", otherId), QStringLiteral("la la"));
}

TEST_F(ListEditColumns, NumbersAndGainsAreStoredAsNumbers)
{
    SmallLibrary();
    Make();
    ShowRows(QStringLiteral("Arrival"), {0});
    const int id = Row(0)->Track->TrackID;
    Edit(Row(0), TListColumn::BPM, QStringLiteral(" 120 "));
    EXPECT_EQ(Stored("bpm", id), QStringLiteral("120"));
    EXPECT_EQ(Row(0)->Track->BPM, 120);
    SelectOnly(0);
    Edit(Row(0), TListColumn::OriginalYear, QStringLiteral("1975"));
    EXPECT_EQ(Stored("ID3OrigYear", id), QStringLiteral("1975"));

    SelectOnly(0);
    Edit(Row(0), TListColumn::TrackGain, QStringLiteral("-6.5"));
    EXPECT_FLOAT_EQ(Row(0)->Track->TrackGain, -6.5f);
    EXPECT_NEAR(Stored("trackgain", id).toDouble(), -6.5, 1e-6);
    // A text that is no number leaves the gain as it was.
    SelectOnly(0);
    Edit(Row(0), TListColumn::TrackGain, QStringLiteral("loud"));
    EXPECT_FLOAT_EQ(Row(0)->Track->TrackGain, -6.5f);
    EXPECT_NEAR(Stored("trackgain", id).toDouble(), -6.5, 1e-6);
}

TEST_F(ListEditColumns, ArtistAndAlbumColumnsWriteTheirRows)
{
    SmallLibrary();
    Make();
    ShowRows(QStringLiteral("Arrival"), {0});
    const int artist = Row(0)->Track->ArtistID, album = Row(0)->Track->AlbumID;
    Edit(Row(0), TListColumn::ArtistComment, QStringLiteral("From Stockholm"));
    EXPECT_EQ(Scalar(QStringLiteral("select artistcomment from artist where artistid = %1").arg(artist)),
              QStringLiteral("From Stockholm"));
    EXPECT_EQ(NodeByText(QStringLiteral("ABBA"))->Data->ArtistComment, QStringLiteral("From Stockholm"));

    SelectOnly(0);
    Edit(Row(0), TListColumn::AlbumDiscogsID, QStringLiteral("r12ab"));
    EXPECT_EQ(Scalar(QStringLiteral("select dgid from album where albumid = %1").arg(album)), QStringLiteral("R12AB"));
    EXPECT_EQ(Row(0)->Track->AlbumDGID, QByteArray("R12AB"));
}

TEST_F(ListEditColumns, TabAndShiftTabFollowTheDisplayOrder)
{
    SmallLibrary();
    Make();
    const QList<int> order{ColId(TListColumn::Title), ColId(TListColumn::Year), ColId(TListColumn::Genre)};
    ShowRows(QStringLiteral("Arrival"), {0});
    EXPECT_EQ(Edit(Row(0), TListColumn::Year, QStringLiteral("1977"), TMP3Explorer::ekTab, order),
              ColId(TListColumn::Genre));
    EXPECT_EQ(list.Focused(), Row(0));
    EXPECT_EQ(Edit(Row(0), TListColumn::Year, QStringLiteral("1977"), TMP3Explorer::ekShiftTab, order),
              ColId(TListColumn::Title));
    // The last column stays the last; without a key editing stops.
    EXPECT_EQ(Edit(Row(0), TListColumn::Genre, QStringLiteral("Pop"), TMP3Explorer::ekTab, order),
              ColId(TListColumn::Genre));
    EXPECT_EQ(Edit(Row(0), TListColumn::Genre, QStringLiteral("Pop"), TMP3Explorer::ekNone, order), -1);
    EXPECT_EQ(Stored("ID3Year", Row(0)->Track->TrackID), QStringLiteral("1977"));
}

} // namespace
