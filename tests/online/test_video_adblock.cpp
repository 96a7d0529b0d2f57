// Video references and services, the video search settings and the ad-block
// list (built-in patterns, stored rows, broken patterns).
#include "ResearchTestSupport.h"

#include "online/AdBlock.h"
#include "core/Errors.h"
#include "online/VideoAPI.h"
#include "online/VideoFavourite.h"
#include "online/Youtube.h"

#include <gtest/gtest.h>

namespace {

TEST(VideoAPI, ReferencesServicesAndAddresses)
{
    // The split is at the first colon only, so "Youtube:a:b" keeps "a:b" as its id. Text without a
    // colon is all id, and ":x" has an empty service name.
    const struct {
        const char* ref;
        const char* service;
        const char* id;
    } refs[] = {{"Vimeo:123", "Vimeo", "123"}, {"abc", "", "abc"}, {"Youtube:a:b", "Youtube", "a:b"}, {":x", "", "x"}, {"", "", ""}};
    for (const auto& r : refs) {
        EXPECT_EQ(TVideoAPI::GetVideoService(QString::fromLatin1(r.ref)), QString::fromLatin1(r.service)) << r.ref;
        EXPECT_EQ(TVideoAPI::GetVideoId(QString::fromLatin1(r.ref)), QString::fromLatin1(r.id)) << r.ref;
    }
    const TVideoAPI api{TVideoHosts()};
    // The checks below use the positions as well as the names, so a reordered or added service
    // fails here.
    ASSERT_EQ(api.Items().size(), 3);
    EXPECT_EQ(api.Items().at(0)->Name, QStringLiteral("Youtube"));
    EXPECT_EQ(api.Items().at(1)->ImageIndex, 190);
    // The lookup ignores case but returns the item with its own spelling. The assert stops the
    // test before a null result is dereferenced.
    ASSERT_NE(api.FindByName(QStringLiteral("youtube")), nullptr);
    EXPECT_EQ(api.FindByName(QStringLiteral("youtube"))->Name, QStringLiteral("Youtube"));
    EXPECT_EQ(api.FindByName(QStringLiteral("DAILYMOTION"))->ImageIndex, 53);
    EXPECT_EQ(api.FindByName(QStringLiteral("Flickr")), nullptr);

    EXPECT_EQ(api.EmbedAddressOf(QStringLiteral("Vimeo:123"), QString(), false), QStringLiteral("https://player.vimeo.com/video/123?autoplay=0"));
    EXPECT_EQ(api.EmbedAddressOf(QStringLiteral("Vimeo:123"), QString(), true), QStringLiteral("https://player.vimeo.com/video/123?autoplay=1"));
    // Without a service name the chosen one plays it.
    EXPECT_EQ(api.EmbedAddressOf(QStringLiteral("x1y2"), QStringLiteral("Dailymotion"), false),
              QStringLiteral("https://www.dailymotion.com/embed/video/x1y2?autoplay=0&allowfullscreen"));
    // With no service in the reference and none chosen, Youtube plays the id. The id stands in the
    // address twice, since the Youtube player loops a single video only when the playlist names it
    // too.
    EXPECT_EQ(api.EmbedAddressOf(QStringLiteral("abc"), QString(), false),
              QStringLiteral("https://www.youtube.com/embed/abc?playlist=abc&autoplay=0&loop=1&controls=1"));
    // A service name with an empty id gives no address instead of a player page without a video.
    EXPECT_EQ(api.EmbedAddressOf(QStringLiteral("Youtube:"), QString(), false), QString());

    const TVideoAPIItem* yt = api.FindByName(QStringLiteral("Youtube"));
    // The v parameter is found behind another one and ends at the next "&", which leaves "dQw4".
    EXPECT_EQ(yt->VideoIdOfLink(QStringLiteral("https://www.youtube.com/watch?feature=x&v=dQw4&t=3")), QStringLiteral("dQw4"));
    // The id is one path part: "/config" after it is cut off, as is the "_song-name" tail of the
    // Dailymotion link below.
    EXPECT_EQ(api.FindByName(QStringLiteral("Vimeo"))->VideoIdOfLink(QStringLiteral("https://player.vimeo.com/video/765/config")),
              QStringLiteral("765"));
    EXPECT_EQ(api.FindByName(QStringLiteral("Dailymotion"))->VideoIdOfLink(QStringLiteral("https://www.dailymotion.com/video/x7abc_song-name")),
              QStringLiteral("x7abc"));
    // The album is passed but does not appear in the Youtube address, whose search uses only
    // artist and title.
    EXPECT_EQ(yt->SearchAddress(QStringLiteral("AC/DC"), QStringLiteral("Powerage"), QStringLiteral("T.N.T.")),
              QStringLiteral("https://www.youtube.com/results?q=AC%2fDC+T.N.T.&sp=EgIQAQ%253D%253D"));
    EXPECT_FALSE(TVideoAPI::IsFlashPlayerInstalled());
}

TEST(VideoAPI, PagesForTheBrowserAndTheLinksAUserCopiesFromThem)
{
    const TVideoAPI api{TVideoHosts()};
    // The page of each service, and back: the link of that page gives the
    // reference again.
    const struct {
        const char* reference;
        const char* page;
    } pages[] = {{"Youtube:dQw4w9WgXcQ", "https://www.youtube.com/watch?v=dQw4w9WgXcQ"},
                 {"Vimeo:76979871", "https://vimeo.com/76979871"},
                 {"Dailymotion:x7abc", "https://www.dailymotion.com/video/x7abc"}};
    // Each row is checked in both directions, so a change to the page format in WatchAddressOf
    // needs the matching change in ReferenceOfLink.
    for (const auto& p : pages) {
        EXPECT_EQ(api.WatchAddressOf(QString::fromLatin1(p.reference), QString()), QString::fromLatin1(p.page)) << p.reference;
        EXPECT_EQ(api.ReferenceOfLink(QString::fromLatin1(p.page)), QString::fromLatin1(p.reference)) << p.page;
    }
    // Without a service name the chosen service plays it; no id, no page; an
    // id is one path part, whatever it holds.
    EXPECT_EQ(api.WatchAddressOf(QStringLiteral("x1y2"), QStringLiteral("dailymotion")), QStringLiteral("https://www.dailymotion.com/video/x1y2"));
    // An id of blanks counts as no id.
    EXPECT_EQ(api.WatchAddressOf(QStringLiteral("Vimeo: "), QString()), QString());
    // The slashes and the question mark are escaped, otherwise the id would change the path or
    // start a query. The hex digits are upper case here, unlike those of the search encoding.
    EXPECT_EQ(api.WatchAddressOf(QStringLiteral("Vimeo:1/../2?x"), QString()), QStringLiteral("https://vimeo.com/1%2F..%2F2%3Fx"));

    const struct {
        const char* link;
        const char* reference;
    } links[] = {
        {"https://youtu.be/dQw4w9WgXcQ?t=42", "Youtube:dQw4w9WgXcQ"},
        {"https://m.youtube.com/watch?feature=share&v=abc_-1", "Youtube:abc_-1"},
        {"https://youtube.com/watch?v=abc#t=1", "Youtube:abc"},
        {"https://www.youtube.com/embed/abc?autoplay=1", "Youtube:abc"},
        {"https://player.vimeo.com/video/765?autoplay=1", "Vimeo:765"},
        {"https://www.vimeo.com/765", "Vimeo:765"},
        {"https://www.dailymotion.com/embed/video/x9?autoplay=0", "Dailymotion:x9"},
        // Pages that are no video of a service.
        {"https://vimeo.com/channels/staffpicks", ""},
        {"https://www.youtube.com/results?q=x", ""},
        {"https://notvimeo.com/765", ""},
        {"https://example.org/watch?v=1", ""},
        {"", ""},
    };
    // A link that is no video gives an empty reference and no exception. "notvimeo.com" ends in
    // "vimeo.com", so comparing only the end of the host name would wrongly accept it.
    for (const auto& l : links)
        EXPECT_EQ(api.ReferenceOfLink(QString::fromLatin1(l.link)), QString::fromLatin1(l.reference)) << l.link;

    // Hosts of the settings (a local stand-in) serve the links of that host.
    TVideoHosts local;
    // The host setting carries scheme and port, and both must survive into the page address and be
    // recognised again in the link.
    local.Youtube = QStringLiteral("http://127.0.0.1:8080");
    const TVideoAPI stand{local};
    EXPECT_EQ(stand.WatchAddressOf(QStringLiteral("Youtube:a1"), QString()), QStringLiteral("http://127.0.0.1:8080/watch?v=a1"));
    EXPECT_EQ(stand.ReferenceOfLink(QStringLiteral("http://127.0.0.1:8080/watch?v=a1")), QStringLiteral("Youtube:a1"));
}

// The search pages take the names as UTF-8 bytes, each byte but ASCII
// letters, digits and "@*-._" as "%" and two lower-case hex digits.
TEST(VideoAPI, SearchNamesAreEncodedByteByByte)
{
    // One character can become several escapes: the e with acute is the bytes c3 a9, hence
    // "%c3%a9". A blank is "%20", not "+", and a real plus is "%2b". Qt's usual percent encoding
    // would not do here, as it keeps "~", escapes "@" and "*" and writes upper-case digits.
    const struct {
        const char* name; // UTF-8
        const char* encoded;
    } names[] = {
        {"AC/DC", "AC%2fDC"},
        {"Anna Berg", "Anna%20Berg"},
        {"B\xc3\xa9rg", "B%c3%a9rg"},
        {"\xe2\x82\xac 5", "%e2%82%ac%205"},
        {"a@b*c-d.e_f", "a@b*c-d.e_f"},
        {"x~y+z&q=1#", "x%7ey%2bz%26q%3d1%23"},
        {"${title}", "%24%7btitle%7d"},
        {"", ""},
    };
    for (const auto& n : names)
        EXPECT_EQ(VideoSearchEncode(QString::fromUtf8(n.name)), QString::fromLatin1(n.encoded)) << n.name;

    // Every placeholder is filled, each name encoded; a name that reads like
    // a placeholder stays a name.
    TVideoAPIItem item;
    item.SearchTemplate = QStringLiteral("https://video.example/s?a=${artist}&l=${album}&t=${title}&again=${artist}");
    // The artist is itself "${album}". Inserted unencoded, it could be taken for the album's
    // placeholder by a later replacement; encoded as "%24%7balbum%7d" it no longer matches. The
    // artist's placeholder occurs twice and both places must be filled.
    EXPECT_EQ(item.SearchAddress(QStringLiteral("${album}"), QStringLiteral("Erstes Album"), QStringLiteral("Song/1")),
              QStringLiteral("https://video.example/s?a=%24%7balbum%7d&l=Erstes%20Album&t=Song%2f1&again=%24%7balbum%7d"));
}

TEST(VideoFavourite, TheUsersInputAndTheStoredReference)
{
    const TVideoAPI api{TVideoHosts()};
    // Blanks around the input are dropped before the link is read.
    EXPECT_EQ(TVideoFavourite::ReferenceOfInput(api, QStringLiteral("  https://vimeo.com/765  ")), QStringLiteral("Vimeo:765"));
    // A reference as the list shows it, with the service's own spelling.
    EXPECT_EQ(TVideoFavourite::ReferenceOfInput(api, QStringLiteral("youtube:abc")), QStringLiteral("Youtube:abc"));
    // Blank input is valid and means no reference, whereas input that cannot be understood throws,
    // as the loop below checks.
    EXPECT_EQ(TVideoFavourite::ReferenceOfInput(api, QStringLiteral(" ")), QString());
    for (const char* bad : {"https://example.org/v/1", "Flickr:1", "Vimeo:", "Vimeo:a b", "just text"}) {
        try {
            TVideoFavourite::ReferenceOfInput(api, QString::fromLatin1(bad));
            // Reached only when nothing was thrown. The failure is recorded and the loop goes on
            // to the next input.
            ADD_FAILURE() << bad << " was taken";
        } catch (const EMelomark& e) {
            // The message has to list the services the user can choose from, in the order of the
            // items.
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("Youtube, Vimeo, Dailymotion"))) << e.what();
        }
    }

    // Stored in the title's row, values bound as they are; an empty
    // reference is none; a title that is not there is an error.
    researchtest::CreateResearchLibrary();
    // The quote would end a text literal if the value were pasted into the SQL. Store also takes
    // it without checking its form, so user input has to pass through ReferenceOfInput first.
    const QString odd = QStringLiteral("Vimeo:1'; drop table title; --");
    TVideoFavourite::Store(101, odd);
    EXPECT_EQ(TVideoFavourite::Stored(101), odd);
    // The table still holds the ten titles of the research library; a change to that library
    // changes this number.
    EXPECT_EQ(researchtest::CountOf(QStringLiteral("select count(*) from title")), 10);
    TVideoFavourite::Store(101, QString());
    // The empty reference is stored as null, not as an empty text.
    EXPECT_EQ(researchtest::CountOf(QStringLiteral("select count(*) from title where videourl is null and trackid = 101")), 1);
    // An update that matches no row is no error in SQL, so Store itself has to notice that title
    // 999 is absent.
    EXPECT_THROW(TVideoFavourite::Store(999, QStringLiteral("Vimeo:1")), EMelomark);
    FreeGlobalConnection();
}

TEST(VideoAPI, SearchSettingsAreKeptInRange)
{
    // The count is clamped to 5 to 50, with rows on and just beyond both limits: 4 gives 5, 51
    // gives 50, and a negative count gives 5.
    const std::pair<int, int> counts[] = {{3, 5}, {4, 5}, {5, 5}, {25, 25}, {50, 50}, {51, 50}, {80, 50}, {-7, 5}};
    for (const auto& [in, out] : counts)
        EXPECT_EQ(TYoutube::ValidateResultCount(in), out) << in;
    // Known modes match in any case and come back in lower case. Everything else falls back to
    // "strict", even " moderate", because blanks are not trimmed.
    const std::pair<const char*, const char*> modes[] = {{"Moderate", "moderate"}, {"NONE", "none"}, {"strict", "strict"},
                                                         {"loose", "strict"},     {"", "strict"},   {" moderate", "strict"}};
    for (const auto& [in, out] : modes)
        EXPECT_EQ(TYoutube::ValidateSearchMode(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}

TEST(AdBlock, BuiltInStoredAndBrokenPatterns)
{
    // A connection left open could supply stored patterns in place of the built-in ones tested
    // first.
    FreeGlobalConnection();
    EXPECT_EQ(TAdBlock::BuiltInPatterns().size(), 26);
    const TAdBlock builtIn;
    // "ADSERVER" shows that case is ignored. The last two rows are ordinary lyrics pages that must
    // load, one with "Paged" in its path, which is close to the blocked "pagead".
    const struct {
        const char* url;
        bool blocked;
    } cases[] = {{"https://www.youtube.test/pagead/conversion.js", true},
                 {"https://ad.doubleclick.net/ddm/x", true},
                 {"https://video.test/api/stats/ads?x=1", true},
                 {"https://video.test/watch?v=1&ex_ad=2", true},
                 {"https://Host.test/ADSERVER/x", true},
                 {"https://lyrics.test/wiki/Artist:Title", false},
                 {"https://lyrics.test/wiki/Paged_Artist", false}};
    for (const auto& c : cases)
        EXPECT_EQ(builtIn.IsBlocked(QString::fromLatin1(c.url)), c.blocked) << c.url;

    // Stored rows replace the built-in list.
    researchtest::CreateResearchLibrary();
    // The row named "b" goes in before "a", yet Patterns lists "a" first: the order follows
    // regname, not insertion.
    researchtest::Exec(QStringLiteral("insert into registry (regkey, regname, ValueStr) values (?, ?, ?)"),
                       {TAdBlock::SectionName(), QStringLiteral("b"), QStringLiteral(".*lyrics\\.test.*")});
    // The open bracket makes this an invalid regular expression. It stays in the list but must not
    // keep the pattern after it from working.
    researchtest::Exec(QStringLiteral("insert into registry (regkey, regname, ValueStr) values (?, ?, ?)"),
                       {TAdBlock::SectionName(), QStringLiteral("a"), QStringLiteral("([unclosed")});
    const TAdBlock stored;
    EXPECT_EQ(stored.Patterns(), QStringList({QStringLiteral("([unclosed"), QStringLiteral(".*lyrics\\.test.*")}));
    EXPECT_TRUE(stored.IsBlocked(QStringLiteral("https://LYRICS.test/wiki/Artist:Title")));
    // This address was blocked by the built-in list above, so the stored rows are not merged with
    // it.
    EXPECT_FALSE(stored.IsBlocked(QStringLiteral("https://www.youtube.test/pagead/conversion.js")));
    // A broken pattern is not compared as plain text either, so even its own text passes.
    EXPECT_FALSE(stored.IsBlocked(QStringLiteral("([unclosed")));
    FreeGlobalConnection();

    // A list given directly has no fallback: with its only pattern broken nothing is blocked, not
    // even an address the built-in list catches.
    const TAdBlock broken(QStringList{QStringLiteral("(")});
    EXPECT_FALSE(broken.IsBlocked(QStringLiteral("(")));
    EXPECT_FALSE(broken.IsBlocked(QStringLiteral("https://ad.doubleclick.net/")));
}

} // namespace
