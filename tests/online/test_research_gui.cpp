// The research window and its dialogs offscreen through "mmkcli gui": the
// commands on library titles (play as next, ratings by key, the copied text
// and files, the library submenu), the album import as previews, and the
// artist, album and barcode dialogs.
#include "OnlineTestSupport.h"
#include "ResearchTestSupport.h"

#include "common/TextLines.h"
#include "core/test_web_server.h"
#include "core/Registry.h"
#include "database/TagSupport.h"

#include <atomic>

using namespace researchtest;
using mmktest::Mmkcli;

namespace {

using onlinetest::Sql;
using textlines::Rows;

// Runs the window through a list of text steps per call and checks the dumped rows. What a run
// leaves behind is then read from the database with Sql, or from the request log of the server.
class ResearchGui : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateResearchLibrary();
        // Artists 7, 8, 9 and 20 serve the dialog tests: 7 has one exact candidate, 8 has several,
        // 9 differs from the catalogue only in case, and 20 gets an id with an apostrophe.
        AddArtist(7, QStringLiteral("The Lanterns"));
        AddArtist(8, QStringLiteral("Lanterns"));
        AddArtist(9, QStringLiteral("the lanterns"));
        AddArtist(20, QStringLiteral("Quote Band"));
        // A library besides the main collection.
        m_library = TTagSupport::GetTagID(TTagSupport::SystemNamePrefix() + QStringLiteral("Road & Trip"), true, true);
        TTagSupport::AddTagToGroup(m_library, 1);
        // The added artists and the library must be committed before the connection is given up,
        // or the runs of the tool would not find them.
        GlobalConnection->CommitTrans();
        FreeGlobalConnection();
        qputenv("MMK_LOOPBACK_ONLY", "1");
        const QString s = QStringLiteral("Settings");
        RegistryWriteString(s, QStringLiteral("MusicBrainzURL"), m_server.Root());
        RegistryWriteInteger(s, QStringLiteral("MusicBrainzDelay"), 20);
        RegistryWriteString(s, QStringLiteral("DiscogsURL"), m_server.Root());
        // Without a folder of its own a test could be served answers cached by another, and the
        // request counts below would be off.
        RegistryWriteString(QStringLiteral("Settings/HTTPCACHE"), QStringLiteral("Cachefolder"), mmktest::FreshDir(QStringLiteral("guicache")));
    }
    void TearDown() override { qunsetenv("MMK_LOOPBACK_ONLY"); }

    mmktest::RunResult Gui(const QStringList& steps, const QStringList& options = {})
    {
        // Options stand between the command and the steps. The steps keep their order, and the
        // tests rely on it: a dump shows the state left by the steps before it.
        auto r = Mmkcli(QStringList{QStringLiteral("gui")} + options + steps);
        // Both streams go into the failure text, because the dump rows on the standard output show
        // how far the steps came.
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
        return r;
    }
    onlinetest::FixtureServer m_server;
    // The id is handed out by the database in SetUp, so tests build their expected rows from this
    // field and not from a fixed number.
    int m_library = 0;
};

// The Beatles' four titles in number order: 100, 101, 102, 104.
const QStringList kBeatles{QStringLiteral("open TMBResearchForm local"), QStringLiteral("set sArtist=beatles"), QStringLiteral("press btSearch")};

} // namespace

TEST_F(ResearchGui, TheSearchShowsTheCascadeAndItsCount)
{
    const auto r = Gui(kBeatles + QStringList{QStringLiteral("dump research")});
    EXPECT_EQ(Rows(r.out, QStringLiteral("artist")),
              (QStringList{QStringLiteral("artist|0|*|[alle]||"), QStringLiteral("artist|1|1|The Beatles||60%")}));
    // Row 0 of the albums is the "[alle]" row, so the first real album is at index 1.
    EXPECT_EQ(Rows(r.out, QStringLiteral("album")).value(1), QStringLiteral("album|1|10|Abbey Road|4||"));
    const QStringList titles = Rows(r.out, QStringLiteral("title"));
    ASSERT_EQ(titles.size(), 4);
    // Stars go up in halves, one half for each ten begun: the rating 85 counts as 90 and gives
    // four and a half stars.
    EXPECT_EQ(titles.at(0), QStringLiteral("title|0|100|The Beatles|Abbey Road|Come Together|1|00:04:40|★★★★½"));
    EXPECT_EQ(titles.at(1), QStringLiteral("title|1|101|The Beatles|Abbey Road|Something|2|00:04:41|★★★★★"));
    // The line breaks on both sides make the match cover a whole line, so "14 Titel" would not
    // pass as "4 Titel".
    EXPECT_TRUE(r.out.contains(QStringLiteral("\nstatus|4 Titel\n")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("\nfocus|titles|0\n")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("\nmode|Lokale Datenbank durchsuchen\n")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("\naction|acPlay|1|0\n")));
}

TEST_F(ResearchGui, PlayAsNextQueuesTheFocusedTitleFirst)
{
    // The rows are named out of list order on purpose. Rows 1, 0, 2 are the titles 101, 100, 102,
    // and the queue must take them in that order behind the current entry; sorted by row, 100
    // would come first.
    const auto r = Gui(kBeatles + QStringList{QStringLiteral("research-titles 1,0,2"), QStringLiteral("action acPlayAsNext"),
                                              QStringLiteral("action acPlay"), QStringLiteral("dump research-editor")});
    EXPECT_EQ(Rows(r.out, QStringLiteral("entry")),
              (QStringList{QStringLiteral("entry|0|/music/current.mp3"), QStringLiteral("entry|1|/music/101.mp3"), QStringLiteral("entry|2|/music/100.mp3"),
                           QStringLiteral("entry|3|/music/102.mp3")}));
    // Playing starts with title 101, the first one queued, and not with entry 0, which was there
    // before.
    EXPECT_EQ(Rows(r.out, QStringLiteral("play")), QStringList{QStringLiteral("play|/music/101.mp3|0")});
}

TEST_F(ResearchGui, CtrlDigitsRateTheSelectedTitles)
{
    // A digit is worth 20 points and Shift adds 10: Ctrl+4 gives 80, Ctrl+Shift+4 gives 90.
    // Ctrl+Shift+5 would come to 110, above the highest rating of 100.
    Gui(kBeatles + QStringList{QStringLiteral("research-titles 0"), QStringLiteral("focus TitleList"), QStringLiteral("key Ctrl+4"),
                               QStringLiteral("research-titles 1"), QStringLiteral("key Ctrl+Shift+4"), QStringLiteral("research-titles 2"),
                               QStringLiteral("key Ctrl+Shift+5")});
    // The ratings wait as previews; Ctrl+Shift+5 made none for title 102.
    EXPECT_EQ(Sql(QStringLiteral("select trackid, rating from title where preview = 1 and trackid in (100, 101, 102) order by trackid")),
              QStringLiteral("100|80\n101|90"));
}

TEST_F(ResearchGui, TheCopiedListNamesArtistAndAlbumOnlyWhenTheyDiffer)
{
    // The four titles share one artist and one album, so a line has just number, title and
    // duration. The dump writes a tab as <TAB>, which keeps each row on one line.
    auto r = Gui(kBeatles + QStringList{QStringLiteral("action acCopyToClipboard"), QStringLiteral("dump research-clipboard")});
    EXPECT_EQ(Rows(r.out, QStringLiteral("text")).value(0), QStringLiteral("text|1.<TAB>Come Together<TAB>00:04:40"));
    // "love" finds titles of two artists on two albums, so both names go in front of the title.
    r = Gui({QStringLiteral("open TMBResearchForm local"), QStringLiteral("set sTrack=love"), QStringLiteral("press btSearch"),
             QStringLiteral("action acCopyToClipboard"), QStringLiteral("dump research-clipboard")});
    // The leading 2 and 4 are the track numbers on the albums, not positions in the copied list.
    EXPECT_EQ(Rows(r.out, QStringLiteral("text")),
              (QStringList{QStringLiteral("text|2.<TAB>Beat Happening:Dreamy/Love Song<TAB>00:04:45"),
                           QStringLiteral("text|4.<TAB>The Beatles:Abbey Road/Love Me Do<TAB>00:04:44")}));
    // The files go as a URI list and as plain text.
    r = Gui(kBeatles + QStringList{QStringLiteral("research-titles 0,1"), QStringLiteral("focus TitleList"), QStringLiteral("action acCopy"),
                                   QStringLiteral("dump research-clipboard")});
    const QStringList formats = Rows(r.out, QStringLiteral("format"));
    EXPECT_TRUE(formats.contains(QStringLiteral("format|text/uri-list"))) << r.out.toStdString();
    EXPECT_TRUE(formats.contains(QStringLiteral("format|text/plain")));
}

TEST_F(ResearchGui, TheLibrarySubmenuOffersTheLastLibraryOnF4)
{
    const QString id = QString::number(m_library);
    // The menu is dumped twice, before and after two titles are put into the library, because the
    // entry for the last library depends on that step.
    const auto r = Gui(kBeatles + QStringList{QStringLiteral("dump research-menu"), QStringLiteral("research-titles 0,1"),
                                              QStringLiteral("research-library ") + id, QStringLiteral("dump research-menu"),
                                              QStringLiteral("dump research")});
    const QStringList entries = Rows(r.out, QStringLiteral("entry"));
    // Never the main collection (id 1); ampersands are doubled for the menu.
    for (const QString& e : entries)
        EXPECT_FALSE(e.section(QLatin1Char('|'), 2, 2) == QLatin1String("1")) << e.toStdString();
    // Rows collects the entries of both dumps in one list: the library from the first, then the F4
    // entry and the library again from the second, which makes at least three.
    ASSERT_GE(entries.size(), 3);
    EXPECT_EQ(entries.at(0), QStringLiteral("entry|Road && Trip|") + id + QLatin1Char('|'));
    EXPECT_EQ(entries.at(1), QStringLiteral("entry|Zur letzen Bibliothek (Road && Trip) hinzufügen|") + id + QStringLiteral("|F4"));
    // The status line is no menu text, so the ampersand stands there once.
    EXPECT_TRUE(r.out.contains(QStringLiteral("\nstatus|F4: Zur letzen Bibliothek (Road & Trip) hinzufügen\n")));
    // Rows 0 and 1 are the titles 100 and 101. Their new links to the library are marked as
    // previews too, like the ratings.
    EXPECT_EQ(Sql(QStringLiteral("select trackid, preview from tagrel where tagid = ") + id + QStringLiteral(" order by trackid")),
              QStringLiteral("100|1\n101|1"));
}

TEST_F(ResearchGui, AnImportedCompilationWaitsAsPreviewsUntilARollback)
{
    // A step whose value contains blanks is put in quotes as a whole, name and equals sign
    // included.
    const auto r = Gui({QStringLiteral("open TMBResearchForm mb"), QStringLiteral("set \"sAlbum=Harbour Lights\""), QStringLiteral("press btSearch"),
                        QStringLiteral("dump research"), QStringLiteral("research-select albums 0"), QStringLiteral("research-import"),
                        QStringLiteral("set \"mCommentA=COMPILATION shelf 3\""), QStringLiteral("press btnOK")});
    const QStringList imported = Rows(r.out, QStringLiteral("imported"));
    ASSERT_EQ(imported.size(), 1) << r.out.toStdString();
    // The second field of the row is the id of the new album, which the queries below need. The
    // value -1 ends the test, as there would be no album to look at.
    const QString album = imported.first().section(QLatin1Char('|'), 1, 1);
    ASSERT_NE(album, QStringLiteral("-1")) << r.out.toStdString();
    EXPECT_EQ(Sql(QStringLiteral("select folderid, preview from album where albumid = ") + album), QStringLiteral("2|1"));
    // The comment is typed once for the album and must arrive unchanged on each of its five
    // titles, the word COMPILATION included.
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from title where preview = 1 and comment = 'COMPILATION shelf 3'")), QStringLiteral("5"));
    ASSERT_EQ(Mmkcli({QStringLiteral("rollback")}).exitCode, 0);
    // The rollback is a run of its own, so the previews must have outlived the window that made
    // them. Afterwards the album row is gone altogether, not just unmarked.
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from album where albumid = ") + album), QStringLiteral("0"));
}

TEST_F(ResearchGui, OneCandidateIsAssignedWithoutADialog)
{
    // No button is pressed in this run: with a single candidate the choice is made by opening the
    // form.
    auto r = Gui({QStringLiteral("open TSelectMusicBrainzArtistForm 7")});
    EXPECT_EQ(Rows(r.out, QStringLiteral("choice")),
              QStringList{QStringLiteral("choice|0a1b2c3d-0000-4000-8000-000000000001|The Lanterns|The Lanterns|0")});
    // The same id and name as in the printed choice must also be in the artist's row.
    EXPECT_EQ(Sql(QStringLiteral("select mbid, mbArtistName, ambiguous from artist where artistid = 7")),
              QStringLiteral("0a1b2c3d-0000-4000-8000-000000000001|The Lanterns|0"));
    // A name that differs only in case is not renamed, whatever the setting.
    RegistryWriteBoolean(QStringLiteral("Settings"), QStringLiteral("RenameArtistToMB"), true);
    Sql(QStringLiteral("delete from registry where regname = 'RenameArtistToMB'"));
    r = Gui({QStringLiteral("open TSelectMusicBrainzArtistForm 9")});
    // The library keeps its own spelling of the name, while the catalogue's spelling goes into a
    // column of its own.
    EXPECT_EQ(Sql(QStringLiteral("select ArtistName, mbArtistName from artist where artistid = 9 and main = 1")),
              QStringLiteral("the lanterns|The Lanterns"));
    // Artist -1: the choice comes back, nothing is written.
    const QString before = Sql(QStringLiteral("select count(*) from artist where mbid is not null and mbid <> ''"));
    // With -1 there is no artist row to take a name from, so the name is passed as a second
    // argument.
    r = Gui({QStringLiteral("open TSelectMusicBrainzArtistForm -1 \"The Lanterns\"")});
    EXPECT_EQ(Rows(r.out, QStringLiteral("choice")).value(0).section(QLatin1Char('|'), 1, 1), QStringLiteral("0a1b2c3d-0000-4000-8000-000000000001"));
    // The count is compared with the one taken just before, because the runs above have already
    // stored ids for other artists.
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from artist where mbid is not null and mbid <> ''")), before);
}

TEST_F(ResearchGui, AnIdWithAQuoteIsStoredAsItStands)
{
    const auto r = Gui({QStringLiteral("open TSelectMusicBrainzArtistForm 20")});
    EXPECT_EQ(Rows(r.out, QStringLiteral("choice")).value(0), QStringLiteral("choice|qu'ote-id|Quote Band|Quote Band|0"));
    // An apostrophe ends a string in SQL. Pasted into the statement, this id would break it or be
    // cut short, so it is compared character by character.
    EXPECT_EQ(Sql(QStringLiteral("select mbid from artist where artistid = 20")), QStringLiteral("qu'ote-id"));
}

TEST_F(ResearchGui, SeveralCandidatesAreOfferedWithTheRenameOptionForOtherNames)
{
    // "Lanterns" has more than one candidate, so the form stays open for the dump, and OK has to
    // be pressed to get a choice.
    const auto r = Gui({QStringLiteral("open TSelectMusicBrainzArtistForm 8"), QStringLiteral("dump mbartists"), QStringLiteral("press btnOK")});
    const QStringList candidates = Rows(r.out, QStringLiteral("candidate"));
    ASSERT_GE(candidates.size(), 2) << r.out.toStdString();
    // Sorted by score, best first.
    EXPECT_EQ(candidates.first().section(QLatin1Char('|'), 2, 2), QStringLiteral("100%"));
    EXPECT_TRUE(r.out.contains(QStringLiteral("\nrename|1|0\n"))) << r.out.toStdString();
    // The name is the fourth field of a candidate row but the third of the choice row, hence the
    // different section numbers. OK without a selection step takes the first candidate, the one
    // with the best score.
    EXPECT_EQ(Rows(r.out, QStringLiteral("choice")).value(0).section(QLatin1Char('|'), 2, 2), candidates.first().section(QLatin1Char('|'), 3, 3));
}

TEST_F(ResearchGui, TheAlbumDialogRefusesAnEmptyNameAndKeepsTheOriginalOnRequest)
{
    // The refused OK must leave the dialog open, since the next steps type a name and press OK
    // again in the same run.
    auto r = Gui({QStringLiteral("open TSelectAlbumForm 1"), QStringLiteral("dump selectalbum"), QStringLiteral("set cbAlbum="),
                  QStringLiteral("press btnOK"), QStringLiteral("set \"cbAlbum=Abbey Road\""), QStringLiteral("press btnOK")});
    EXPECT_TRUE(r.out.contains(QStringLiteral("item|0|Abbey Road|10")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("error|Album darf nicht leer sein!")));
    // Exactly one result row proves that the refused OK gave none. The typed name matched the
    // album in the list, so its id 10 comes back with it.
    EXPECT_EQ(Rows(r.out, QStringLiteral("result")), QStringList{QStringLiteral("result|1|Abbey Road|0|10")});

    // A name typed while the option was off is dropped once it is checked again.
    r = Gui({QStringLiteral("open TSelectAlbumForm --keep 1"), QStringLiteral("set cKeepOriginalAlbum=0"), QStringLiteral("set \"cbAlbum=Abbey Road\""),
             QStringLiteral("set cKeepOriginalAlbum=1"), QStringLiteral("dump selectalbum"), QStringLiteral("press btnOK")});
    EXPECT_TRUE(r.out.contains(QStringLiteral("\nbox|0\n")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("\nkeep|1|1\n")));
    // With the original kept, the result has an empty name and no album id, although "Abbey Road"
    // was typed in between.
    EXPECT_EQ(Rows(r.out, QStringLiteral("result")), QStringList{QStringLiteral("result|1||-1|-1")});

    r = Gui({QStringLiteral("open TSelectAlbumForm --keep 1"), QStringLiteral("set cKeepOriginalAlbum=0"), QStringLiteral("select-album-all"),
             QStringLiteral("dump selectalbum")});
    EXPECT_TRUE(r.out.contains(QStringLiteral("\nbox|1\n")));
    const QStringList items = Rows(r.out, QStringLiteral("item"));
    ASSERT_GE(items.size(), 5);
    // After the switch to all albums the items carry no album id, unlike the artist's own list
    // above, where Abbey Road came with 10.
    for (const QString& i : items)
        EXPECT_TRUE(i.endsWith(QStringLiteral("|-1"))) << i.toStdString();
}

TEST_F(ResearchGui, TheBarcodeSearchNeedsNineDigitsAndListsItsResults)
{
    // The first input has eight digits, one too few. The second has thirteen once its blank and
    // hyphens are left out, so the button becomes available.
    const auto r = Gui({QStringLiteral("open TSearchBarcodeForm"), QStringLiteral("set sBarcode=1234-5678"), QStringLiteral("dump barcode"),
                        QStringLiteral("set \"sBarcode=4 006381-333931\""), QStringLiteral("dump barcode"), QStringLiteral("press btSearch"),
                        QStringLiteral("dump barcode"), QStringLiteral("press btnOK")});
    const QStringList search = Rows(r.out, QStringLiteral("search"));
    // There is one search row per dump, three in all. The first two show the button before and
    // after the valid number.
    ASSERT_EQ(search.size(), 3);
    EXPECT_EQ(search.at(0), QStringLiteral("search|0"));
    EXPECT_EQ(search.at(1), QStringLiteral("search|1"));
    const QStringList lines = Rows(r.out, QStringLiteral("line"));
    ASSERT_FALSE(lines.isEmpty()) << r.out.toStdString();
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("line|0|Harbour Lights ("))) << lines.first().toStdString();
    EXPECT_TRUE(lines.first().contains(QStringLiteral(" Titel"))) << lines.first().toStdString();
    EXPECT_EQ(Rows(r.out, QStringLiteral("result")).value(0).section(QLatin1Char('|'), 0, 2), QStringLiteral("result|1|0"));
    const QList<onlinetest::LoggedRequest> requests = m_server.RequestsTo(QStringLiteral("/ws/2/release"));
    // One request in all: typing a number sends nothing, only the button does.
    ASSERT_EQ(requests.size(), 1);
    // The catalogue is asked with the bare digits, not with the text as typed.
    EXPECT_EQ(requests.first().Param(QStringLiteral("query")), QStringLiteral("barcode:4006381333931"));
    EXPECT_EQ(requests.first().Param(QStringLiteral("limit")), QStringLiteral("25"));
}

// Cancel while the catalogue took the barcode search and keeps silent: the
// dialog ran meanwhile, the search ends at once and the dialog closes,
// without "not found" or any other question.
TEST_F(ResearchGui, CancelDuringASilentBarcodeSearchEndsItAndClosesTheDialog)
{
    // The handler counts while the test itself waits in Gui, so the counter is shared between
    // threads and has to be atomic.
    std::atomic<int> asked{0};
    // The handler needs the server it belongs to, which does not exist yet while the lambda is
    // written. The pointer is set right after construction, before the address is stored and a
    // request can arrive.
    webtest::TestHttpServer* self = nullptr;
    webtest::TestHttpServer silent([&](const webtest::HttpRequest&, int) {
        ++asked;
        // The request is held without an answer until the server is stopped. The check in short
        // pauses lets the handler end then, so that the test can finish.
        while (!self->stopping())
            self->Pause(20);
    });
    self = &silent;
    // Replaces the address of the fixture server that SetUp stored.
    RegistryWriteString(QStringLiteral("Settings"), QStringLiteral("MusicBrainzURL"), QStringLiteral("http://127.0.0.1:%1/").arg(silent.port()));
    // From "steps-during-waits" on, steps also run while the form waits for an answer. Otherwise
    // Cancel would have its turn only after the search had ended by itself.
    const auto r = Gui({QStringLiteral("open TSearchBarcodeForm"), QStringLiteral("set sBarcode=4006381333931"), QStringLiteral("steps-during-waits"),
                        QStringLiteral("press btSearch"), QStringLiteral("press btnCancel")});
    EXPECT_EQ(Rows(r.out, QStringLiteral("result")).value(0).section(QLatin1Char('|'), 0, 1), QStringLiteral("result|0")) << r.out.toStdString();
    EXPECT_TRUE(Rows(r.out, QStringLiteral("question")).isEmpty()) << r.out.toStdString();
    EXPECT_TRUE(Rows(r.out, QStringLiteral("warning")).isEmpty()) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains(QStringLiteral("nicht gefunden"))) << r.out.toStdString();
    // None is allowed as well as one, because Cancel may come before the request reaches the
    // server. Two would mean that the search tried again after the cancel.
    EXPECT_LE(asked.load(), 1);
}
