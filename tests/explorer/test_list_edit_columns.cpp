// An ended list edit, column by column: what reaches the database and the
// row records, and in which cell editing goes on.
#include "ExplorerFixture.h"

#include "core/LibraryEvents.h"
#include "core/MainMessages.h"
#include "core/ProgramState.h"
#include "core/ui/LibraryFollow.h"
#include "explorer/ListColumns.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QWidget>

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
    // Until the explorer's queued refreshes and the notices' rebuild have run.
    bool SettleEdits() const
    {
        QDeadlineTimer limit(60000);
        const auto busy = [this] {
            return explorer->TreeRefreshPending() || explorer->ListEditPending() || explorer->TreeRebuildPending();
        };
        while (busy() && !limit.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return !busy();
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

// The columns an artist or an album keeps itself (catalogue ids, comments,
// the album artist): the edit reaches the row and every window that shows
// such rows hears of it, as a tool window open beside the main window does.
TEST_F(ListEditColumns, AnArtistOrAlbumColumnEditIsHeardByAnOpenToolWindow)
{
    SmallLibrary();
    Make();
    struct Case {
        TListColumn column;
        const char* text;
        bool artist; // the artist's row, else the album's
        const char* field;
        const char* stored;
    };
    // The album comment and the album artist come first: the album artist
    // makes the album a preview, so the keys after it change a preview row.
    const Case cases[] = {
        {TListColumn::ArtistMBID, "mb-artist-1", true, "mbid", "mb-artist-1"},
        {TListColumn::ArtistDiscogsID, "d77", true, "dgid", "d77"},
        {TListColumn::ArtistComment, "From Stockholm", true, "artistcomment", "From Stockholm"},
        {TListColumn::AlbumComment, "Their fourth", false, "albumcomment", "Their fourth"},
        {TListColumn::AlbumArtist, "ABBA & Friends", false, "albumartist", "ABBA & Friends"},
        {TListColumn::AlbumMBID, "mb-album-1", false, "mbid", "mb-album-1"},
        {TListColumn::ASIN, "B000001", false, "asin", "B000001"},
        {TListColumn::AlbumDiscogsID, "r12ab", false, "dgid", "R12AB"},
    };
    QWidget window;
    int refreshes = 0;
    new TLibraryFollow(&window, lkArtists | lkAlbums, [&refreshes] { ++refreshes; });
    window.show();
    TLibraryIds artists, albums;
    const QMetaObject::Connection a =
        QObject::connect(&LibraryEvents(), &TLibraryEvents::ArtistsChanged, [&artists](const TLibraryIds& ids) { artists += ids; });
    const QMetaObject::Connection b =
        QObject::connect(&LibraryEvents(), &TLibraryEvents::AlbumsChanged, [&albums](const TLibraryIds& ids) { albums += ids; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        ASSERT_TRUE(SettleEdits());
        ShowRows(QStringLiteral("Arrival"), {0});
        const int artist = Row(0)->Track->ArtistID, album = Row(0)->Track->AlbumID;
        ASSERT_TRUE(SettleEdits());
        const int before = refreshes;
        artists.clear();
        albums.clear();
        Edit(Row(0), c.column, QString::fromUtf8(c.text));
        const QString sql = c.artist ? QStringLiteral("select %1 from artist where artistid = %2 and main = 1 and deleted = 0")
                                     : QStringLiteral("select %1 from album where albumid = %2 and main = 1 and deleted = 0");
        EXPECT_EQ(Scalar(sql.arg(QLatin1String(c.field)).arg(c.artist ? artist : album)), QString::fromUtf8(c.stored));
        EXPECT_TRUE((c.artist ? artists : albums).contains(c.artist ? artist : album)) << "the notice names the edited row";
        QDeadlineTimer limit(60000);
        while (refreshes == before && !limit.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_GT(refreshes, before) << "the open window read its rows again";
    }
    QObject::disconnect(a);
    QObject::disconnect(b);
}

// Records the private messages that reach it as the main window.
struct TMessageRecorder : QObject {
    QList<int> Ids;
    bool event(QEvent* e) override
    {
        if (!IsMainMessageEvent(e))
            return QObject::event(e);
        Ids << static_cast<TMainMessageEvent*>(e)->Id;
        return true;
    }
};

// One refresh for one edit: the rebuild the edit's notices ask for runs
// once, right after the edit, and no message asks the window for another.
TEST_F(ListEditColumns, AnEditRefreshesTheViewsOnceThroughItsNotice)
{
    SmallLibrary();
    Make();
    TMessageRecorder window;
    QObject* previous = MainWindowHandle();
    RegisterMainMessageReceiver(&window);
    int starts = 0;
    const QMetaObject::Connection c = QObject::connect(explorer.get(), &TMP3Explorer::TreeRefreshStarting, [&starts] { ++starts; });
    struct Case {
        TListColumn column;
        const char* text;
    };
    // Each reaches beyond its cell: the list is due for a reload.
    const Case cases[] = {{TListColumn::ArtistDiscogsID, "d12"}, {TListColumn::AlbumDiscogsID, "r1"}, {TListColumn::ArtistComment, "x"}};
    for (const Case& k : cases) {
        ShowRows(QStringLiteral("Arrival"), {0});
        ASSERT_TRUE(SettleEdits());
        starts = 0;
        window.Ids.clear();
        Edit(Row(0), k.column, QString::fromUtf8(k.text));
        EXPECT_TRUE(explorer->TreeRebuildPending()) << "the edit's notice asked for the rebuild";
        ASSERT_TRUE(SettleEdits());
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(starts, 1) << ColId(k.column);
        EXPECT_FALSE(window.Ids.contains(WM_REFRESHLIST)) << ColId(k.column);
    }
    QObject::disconnect(c);
    RegisterMainMessageReceiver(previous);
}

} // namespace
