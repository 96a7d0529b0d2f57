// The lyrics lookup: cutting the text out of the lyrics boxes, reading the
// service's answer, the artist variants, and whole searches against a local
// stand-in of the service (spacing, retries, bad answers, escaping).
#include "LyricsTestSupport.h"

#include "core/QuestionService.h"
#include "online/AdBlock.h"

#include <gtest/gtest.h>

using namespace lyricstest;

namespace {

// One page and what should come of it. The text is looked at just when found is true, so cases
// without a hit leave it empty.
struct ExtractCase {
    const char* name;
    QByteArray page;
    bool found;
    QString text;
};

TEST(LyricsExtraction, BoxesGiveTheirTextOrNothing)
{
    // A box that holds nothing but a link in a nested block, so it counts as having no text and
    // the search moves on to the next box.
    const QByteArray empty = "<div class='lyricbox'><div class='rtMatcher'><a href='x'>ring</a></div></div>";
    // Some rows belong together: four empty boxes still let the fifth win, while after five empty
    // ones the sixth is not looked at. In "text ends at other markup" the nested block ends the
    // text for good, so "after" is lost as well as "Buy".
    const ExtractCase cases[] = {
        {"plain box", Page("<div class='lyricbox'>Line one<br>Line two<br />Line three</div>"), true,
         QStringLiteral("Line one\nLine two\nLine three")},
        {"quoted and unquoted class", Page("<DIV CLASS=lyricbox>Upper<BR>case</DIV>"), true, QStringLiteral("Upper\ncase")},
        {"first box only markup", Page(empty + "<div class=\"lyricbox\">Second box<br/>wins</div>"), true,
         QStringLiteral("Second box\nwins")},
        {"comments dropped", Page("<div class='lyricbox'><!-- one -->Hello<br><!-- two -->World</div>"), true,
         QStringLiteral("Hello\nWorld")},
        {"text ends at other markup", Page("<div class='lyricbox'>Sung<br>words<div class='ad'>Buy</div>after</div>"), true,
         QStringLiteral("Sung\nwords")},
        {"character references decoded", Page("<div class='lyricbox'>&#72;&#105; &amp; &lt;b&gt;<br>&#x263A;</div>"), true,
         QStringLiteral("Hi & <b>\n") + QChar(0x263A)},
        {"styles kept as text", Page("<div class='lyricbox'><i>La</i> <b>la</b></div>"), true, QStringLiteral("La la")},
        {"blank lines at the ends", Page("<div class='lyricbox'><br><br>Middle<br><br></div>"), true, QStringLiteral("Middle")},
        {"five empty boxes", Page(empty + empty + empty + empty + empty + "<div class='lyricbox'>Sixth</div>"), false, QString()},
        {"fifth box counts", Page(empty + empty + empty + empty + "<div class='lyricbox'>Fifth</div>"), true, QStringLiteral("Fifth")},
        {"no box", Page("<div class='other'>Nothing</div>"), false, QString()},
        {"script text is no box", "<script>var b = \"<div class='lyricbox'>x</div>\";</script><p>Page</p>", false, QString()},
        {"script in a box is dropped", Page("<div class='lyricbox'><script>var a = '<b>';</script>Sung<br>on</div>"), true,
         QStringLiteral("Sung\non")},
        {"box never closes", "<div class='lyricbox'>Open<br>end", true, QStringLiteral("Open\nend")},
    };
    for (const ExtractCase& c : cases) {
        QString html;
        // Extraction works in two steps: this one finds the box and reduces it to a few tags, and
        // LyricsHtmlToText then turns those into plain text with line breaks and decoded
        // references.
        EXPECT_EQ(TLyricsAccess::ExtractLyricsHtml(QString::fromUtf8(c.page), html), c.found) << c.name;
        if (c.found) {
            EXPECT_EQ(TLyricsAccess::LyricsHtmlToText(html), c.text) << c.name;
        }
    }
    QString html;
    ASSERT_TRUE(TLyricsAccess::ExtractLyricsHtml(QStringLiteral("<div class=lyricbox><i>La</i><br>x</div>"), html));
    // Fixes the form between the two steps: tags that are kept come out in capitals, and a break
    // becomes "<BR />" however it was written.
    EXPECT_EQ(html, QStringLiteral("<I>La</I><BR />x"));
}

TEST(LyricsExtraction, TooManyTagsDropTheBox)
{
    QByteArray deep = "<div class='lyricbox'>";
    // 1100 opening tags that are never closed, more than a box may hold. Such a box is given up as
    // a whole, and its "Deep" must not appear; the next box is still read.
    for (int i = 0; i < 1100; ++i)
        deep += "<span>";
    deep += "Deep</div><div class='lyricbox'>Shallow</div>";
    QString html;
    ASSERT_TRUE(TLyricsAccess::ExtractLyricsHtml(QString::fromUtf8(deep), html));
    EXPECT_EQ(TLyricsAccess::LyricsHtmlToText(html), QStringLiteral("Shallow"));
}

TEST(LyricsAnswer, PrefixQuotesAndGarbage)
{
    // The answer is a script assignment and not strict JSON: it has a "song = " prefix, single
    // quotes and an escaped \' inside a value. "Not found" parses successfully, since judging the
    // text is left to the search; text without the assignment and an empty answer fail.
    const struct {
        QByteArray answer;
        bool ok;
        const char* lyrics;
        const char* url;
    } cases[] = {
        {Answer(QStringLiteral("Some words"), QStringLiteral("wiki/A:B")), true, "Some words", "wiki/A:B"},
        {"song = {'artist':'A','song':'B','lyrics':'It\\'s \"here\"','url':'http://h/wiki/A:B'}", true, "It's \"here\"",
         "http://h/wiki/A:B"},
        {"song = {'lyrics':'Not found','url':''}", true, "Not found", ""},
        {"<html>Service unavailable</html>", false, "", ""},
        {"", false, "", ""},
    };
    for (const auto& c : cases) {
        // Declared anew for each case, so the empty strings expected after a failure cannot be
        // leftovers of the case before.
        QString lyrics, url;
        EXPECT_EQ(TLyricsAccess::ParseAnswer(c.answer, lyrics, url), c.ok) << c.answer.constData();
        EXPECT_EQ(lyrics, QString::fromUtf8(c.lyrics)) << c.answer.constData();
        EXPECT_EQ(url, QString::fromUtf8(c.url)) << c.answer.constData();
    }
}

TEST(LyricsAnswer, ArtistVariants)
{
    // A variant is the name without its last word: "Earth Wind Fire" gives "Earth Wind". An empty
    // result means that nothing is left to try, as for a single word; "The Beatles" also ends
    // there and is not shortened to "The". Blanks around the name do not count as words.
    const struct {
        const char* artist;
        const char* next;
    } cases[] = {{"Abba", ""},         {"Abcd Efgh", "Abcd"}, {"The Beatles", ""}, {"Simple Minds", "Simple"},
                 {"Earth Wind Fire", "Earth Wind"}, {"  Abcd Efgh  ", "Abcd"}, {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(TLyricsAccess::NextArtistVariant(QString::fromUtf8(c.artist)), QString::fromUtf8(c.next)) << c.artist;
}

// Runs searches against a local server and collects the pages they show. Names may resolve to the
// loopback address only, which keeps a mistaken address from leaving the machine.
class LyricsService : public ::testing::Test {
protected:
    void SetUp() override
    {
        onlinetest::AllowLoopbackOnly();
        // The spacing is static and shared between TLyricsAccess objects, so the last request of
        // one test could otherwise delay the first of the next.
        TLyricsAccess::Spacing().Reset();
    }
    void TearDown() override
    {
        TWebRequest::SetHostResolver(nullptr);
        SetQuestionService(nullptr);
    }
    // Creates a lookup that counts its completions in done, if one is given, and appends the pages
    // it shows to m_pages. The counter is kept by address and must outlive the lookup. The server
    // is started before this is called, except where a test sets a ServiceURL of its own.
    std::unique_ptr<TLyricsAccess> Access(int* done = nullptr)
    {
        auto a = std::make_unique<TLyricsAccess>([done](TLyricsAccess*) {
            if (done)
                ++*done;
        },
                                                 [this](const QString& html) { m_pages << html; });
        a->ServiceURL = m_server.Root();
        // Switches the waiting off; the two tests about the gap set it back to 2000.
        a->SpacingMs = 0;
        return a;
    }
    LyricsServer m_server;
    QStringList m_pages;
};

TEST_F(LyricsService, FoundSongIsShownEscapedAndAnsweredAgainWithoutRequest)
{
    // Names with characters that have a meaning in both a URL and HTML, so one song tests the
    // escaping of the request as well as that of the page.
    m_server.Song(QStringLiteral("Ann <B>"), QStringLiteral("Song & Dance"), Answer(QStringLiteral("Words"), QStringLiteral("wiki/Ann:Song")));
    // The page holds script twice: once as escaped text, which is part of the lyrics, and once as
    // a real element, which has to vanish together with its content.
    m_server.PageAt(QStringLiteral("wiki/Ann:Song"),
                    Page("<div class='lyricbox'>First &lt;script&gt;alert(1)&lt;/script&gt;<br>Second<script>alert(2)</script></div>"));
    ASSERT_TRUE(m_server.Start());
    int done = 0;
    auto a = Access(&done);
    EXPECT_TRUE(a->SearchLyrics(QStringLiteral("Ann <B>"), QStringLiteral("Song & Dance")));
    EXPECT_TRUE(a->Found());
    EXPECT_EQ(done, 1);
    // LyricsText is plain text, so the escaped tag appears here in its decoded form. It must be
    // escaped again before it goes into a page, which the checks of the shown HTML verify.
    EXPECT_EQ(a->LyricsText, QStringLiteral("First <script>alert(1)</script>\nSecond"));
    // The answer gave the relative address "wiki/Ann:Song", which is completed with the service's
    // root.
    EXPECT_EQ(a->SongURL(), m_server.Root() + QStringLiteral("wiki/Ann:Song"));
    const QString shown = a->ShownHtml();
    EXPECT_FALSE(shown.contains(QLatin1String("<script"), Qt::CaseInsensitive)) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QLatin1String("<B>"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QLatin1String("&lt;script&gt;alert(1)&lt;/script&gt;<br />Second")));
    EXPECT_TRUE(shown.contains(QLatin1String("Ann &lt;B&gt;: Song &amp; Dance")));
    EXPECT_TRUE(shown.contains(QLatin1String("-- Powered by ")));
    EXPECT_EQ(m_pages.last(), shown);
    const auto api = m_server.Requests().first();
    EXPECT_EQ(api.Path(), QStringLiteral("/api.php"));
    EXPECT_EQ(api.Param(QStringLiteral("artist")), QStringLiteral("Ann <B>"));
    // Had the "&" been sent unescaped, it would have ended the parameter and left "Song " here.
    EXPECT_EQ(api.Param(QStringLiteral("song")), QStringLiteral("Song & Dance"));

    // The same song in other letter cases: answered from what is known.
    EXPECT_TRUE(a->SearchLyrics(QStringLiteral("ANN <b>"), QStringLiteral("song & dance")));
    EXPECT_TRUE(a->LastTry);
    // An answer from memory reports its completion just like one that came over the network.
    EXPECT_EQ(done, 2);
    EXPECT_EQ(m_server.CountTo(QStringLiteral("/api.php")), 1);
    EXPECT_FALSE(TLyricsAccess::LyricsSearchRunning());
}

TEST_F(LyricsService, NotFoundAnswersAndArtistRetry)
{
    // The full name is refused and the shortened one is known, so the words can be found only
    // through the second attempt.
    m_server.Song(QStringLiteral("Abcd Efgh"), QStringLiteral("Tune"), Answer(QStringLiteral("NOT FOUND"), QStringLiteral("wiki/x")));
    m_server.Song(QStringLiteral("Abcd"), QStringLiteral("Tune"), Answer(QStringLiteral("Tune words"), QStringLiteral("wiki/Abcd:Tune")));
    m_server.PageAt(QStringLiteral("wiki/Abcd:Tune"), Page("<div class='lyricbox'>Tune words</div>"));
    m_server.Song(QStringLiteral("Solo"), QStringLiteral("Gone"), Answer(QStringLiteral("not found"), QStringLiteral("wiki/Solo:Gone")));
    // Words without an address count as not found, because the full text is taken from the page
    // and there is none to load.
    m_server.Song(QStringLiteral("Abba"), QStringLiteral("Empty"), Answer(QStringLiteral("Words"), QString()));
    ASSERT_TRUE(m_server.Start());
    int done = 0;
    auto a = Access(&done);
    EXPECT_TRUE(a->SearchLyrics(QStringLiteral("Abcd Efgh"), QStringLiteral("Tune")));
    EXPECT_TRUE(a->Found());
    EXPECT_TRUE(a->LastTry);
    EXPECT_EQ(a->LyricsText, QStringLiteral("Tune words"));
    QStringList artists;
    for (const auto& r : m_server.Requests())
        if (r.Path() == QLatin1String("/api.php"))
            artists << r.Param(QStringLiteral("artist"));
    // The order matters too: the name as given comes first, then the one without its last word.
    EXPECT_EQ(artists, QStringList({QStringLiteral("Abcd Efgh"), QStringLiteral("Abcd")}));

    // Both names are single words, so no variant is left and the first refusal is final.
    for (const char* artist : {"Solo", "Abba"}) {
        done = 0;
        const QString title = QLatin1String(artist) == QLatin1String("Solo") ? QStringLiteral("Gone") : QStringLiteral("Empty");
        EXPECT_FALSE(a->SearchLyrics(QString::fromLatin1(artist), title)) << artist;
        EXPECT_FALSE(a->Found()) << artist;
        EXPECT_TRUE(a->LastTry) << artist;
        EXPECT_EQ(done, 1) << artist;
        EXPECT_TRUE(a->ShownHtml().contains(QLatin1String("nicht gefunden"))) << artist;
    }
    // A "not found" answer ends the matter even when it brings an address; the page is not
    // requested.
    EXPECT_EQ(m_server.CountTo(QStringLiteral("/wiki/Solo:Gone")), 0);
}

TEST_F(LyricsService, RequestsAreTwoSecondsApart)
{
    m_server.Song(QString(), QString(), Answer(QStringLiteral("NOT FOUND"), QString()));
    ASSERT_TRUE(m_server.Start());
    // Replaces the spacing's clock, so the two seconds are counted without really passing. It has
    // to exist before the first search.
    FakeSpacingClock clock;
    auto a = Access();
    a->SpacingMs = 2000;
    // Access() sets the gap to 0, so the default is read from an object created separately.
    EXPECT_EQ(TLyricsAccess(nullptr).SpacingMs, 2000);
    a->SearchLyrics(QStringLiteral("One"), QStringLiteral("First"));
    const auto first = TLyricsAccess::Spacing().LastStart();
    a->SearchLyrics(QStringLiteral("Two"), QStringLiteral("Second"));
    const auto second = TLyricsAccess::Spacing().LastStart();
    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(second - first).count(), 2000);
    // The difference of the start times alone could come from slow answers; this shows that the
    // gap was really waited for.
    EXPECT_GE(clock.SleptMs(), 2000.0);
    // "One" and "Two" have no shorter variant, so a search that finds nothing sends a single
    // request.
    EXPECT_EQ(m_server.CountTo(QStringLiteral("/api.php")), 2);
}

// The service wants two seconds between requests where they arrive: after a
// slow answer the next request still waits them, counted from the answer.
// Measured at the server (the arrival of the second request lies at least
// the answer's delay and the gap after the first's).
TEST_F(LyricsService, AfterASlowAnswerTheNextRequestArrivesTwoSecondsLater)
{
    // Status 200 with an answer held back for 600 ms. The fake clock is not used in this test, so
    // the waiting takes real time.
    m_server.Song(QStringLiteral("One"), QStringLiteral("First"), Answer(QStringLiteral("NOT FOUND"), QString()), 200, 600);
    m_server.Song(QString(), QString(), Answer(QStringLiteral("NOT FOUND"), QString()));
    ASSERT_TRUE(m_server.Start());
    auto a = Access();
    a->SpacingMs = 2000;
    a->SearchLyrics(QStringLiteral("One"), QStringLiteral("First"));
    a->SearchLyrics(QStringLiteral("Two"), QStringLiteral("Second"));
    const QList<onlinetest::LoggedRequest> sent = m_server.Requests();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].Param(QStringLiteral("artist")), QStringLiteral("One"));
    // The times are in seconds. The second request must arrive at least 600 + 2000 ms after the
    // first; a gap counted from the first request's start would give about 2000 and fail. One
    // millisecond is allowed for rounding.
    EXPECT_GE((sent[1].Time - sent[0].Time) * 1000.0, 600.0 + 2000.0 - 1.0);
}

TEST_F(LyricsService, BadAnswersEndAsNotFound)
{
    m_server.Song(QStringLiteral("A"), QStringLiteral("404"), "missing", 404);
    m_server.Song(QStringLiteral("A"), QStringLiteral("500"), "broken", 500);
    // The length is given because the data begins with a zero byte, at which a constructor without
    // a length would stop. 16 is the 15 bytes written out plus the literal's closing zero.
    m_server.Song(QStringLiteral("A"), QStringLiteral("garbage"), QByteArray("\x00\xff\xfe garbage {{{", 16));
    m_server.Song(QStringLiteral("A"), QStringLiteral("page404"), Answer(QStringLiteral("x"), QStringLiteral("wiki/none")));
    // The service knows the song, but its address contains "pagead". The page itself exists
    // further down and has a readable box, so a search that loaded it would count as found.
    m_server.Song(QStringLiteral("A"), QStringLiteral("blocked"), Answer(QStringLiteral("x"), QStringLiteral("pagead/wiki/A")));
    // An address that leaves the web for the local disk must not be followed, and the search ends
    // without a text.
    m_server.Song(QStringLiteral("A"), QStringLiteral("file"), Answer(QStringLiteral("x"), QStringLiteral("file:///etc/passwd")));
    m_server.Song(QStringLiteral("A"), QStringLiteral("hang"), Answer(QStringLiteral("x"), QStringLiteral("wiki/hang")));
    m_server.HangingPage(QStringLiteral("wiki/hang"));
    m_server.PageAt(QStringLiteral("pagead/wiki/A"), Page("<div class='lyricbox'>Ad</div>"));
    ASSERT_TRUE(m_server.Start());
    int done = 0;
    auto a = Access(&done);
    // Short, because the hanging page is waited for until this limit.
    a->TimeLimitMs = 1500;
    for (const char* title : {"404", "500", "garbage", "page404", "blocked", "file", "hang"}) {
        done = 0;
        a->SearchLyrics(QStringLiteral("A"), QString::fromLatin1(title));
        EXPECT_FALSE(a->Found()) << title;
        EXPECT_TRUE(a->LyricsText.isEmpty()) << title;
        EXPECT_TRUE(a->LastTry) << title;
        EXPECT_FALSE(TLyricsAccess::LyricsSearchRunning()) << title;
        // The hanging page is told from the other failures by TimedOut().
        if (QLatin1String(title) == QLatin1String("hang")) {
            EXPECT_TRUE(a->TimedOut());
        } else {
            EXPECT_EQ(done, 1) << title;
        }
    }
    // The blocked page was not requested at all, rather than loaded and thrown away.
    EXPECT_EQ(m_server.CountTo(QStringLiteral("/pagead/wiki/A")), 0);
}

// A service that fails or answers something unreadable is said to have
// failed, with the reason, on the page and in LastError; only a song the
// service does not know is "not found".
TEST_F(LyricsService, FailuresAreShownAsFailuresNotAsNotFound)
{
    m_server.Song(QStringLiteral("A"), QStringLiteral("500"), "broken", 500);
    m_server.Song(QStringLiteral("A"), QStringLiteral("garbage"), QByteArray("\x00\xff\xfe garbage {{{", 16));
    m_server.Song(QStringLiteral("A"), QStringLiteral("page404"), Answer(QStringLiteral("x"), QStringLiteral("wiki/none")));
    m_server.Song(QStringLiteral("A"), QStringLiteral("file"), Answer(QStringLiteral("x"), QStringLiteral("file:///etc/passwd")));
    m_server.Song(QStringLiteral("A"), QStringLiteral("hang"), Answer(QStringLiteral("x"), QStringLiteral("wiki/hang")));
    m_server.Song(QStringLiteral("A"), QStringLiteral("unknown"), Answer(QStringLiteral("NOT FOUND"), QStringLiteral("wiki/x")));
    m_server.HangingPage(QStringLiteral("wiki/hang"));
    // Here the missing page is registered with its status, so that the number 404 has a definite
    // source in the message.
    m_server.PageAt(QStringLiteral("wiki/none"), "missing", 404);
    ASSERT_TRUE(m_server.Start());
    // The reason is searched for as a part of the message, which leaves its remaining wording
    // free.
    struct Case {
        const char* title;
        const char* reason; // a part of LastError; nullptr: not found, no failure
    } cases[] = {
        {"500", "500"},
        {"garbage", "nicht lesbar"},
        {"page404", "404"},
        {"file", "file:///etc/passwd"},
        {"hang", "nicht rechtzeitig"},
        {"unknown", nullptr},
    };
    int done = 0;
    auto a = Access(&done);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Only the hanging page is to run out of time.
        a->TimeLimitMs = QLatin1String(c.title) == QLatin1String("hang") ? 1500 : 120000;
        done = 0;
        a->SearchLyrics(QStringLiteral("A"), QString::fromLatin1(c.title));
        EXPECT_FALSE(a->Found());
        EXPECT_EQ(done, 1);
        EXPECT_FALSE(TLyricsAccess::LyricsSearchRunning());
        // The counterpart to the failures: the service answered properly and does not know the
        // song, so there is no error and the page says "nicht gefunden".
        if (!c.reason) {
            EXPECT_TRUE(a->LastError().isEmpty()) << a->LastError().toStdString();
            EXPECT_TRUE(a->ShownHtml().contains(QLatin1String("nicht gefunden")));
            continue;
        }
        EXPECT_TRUE(a->LastError().contains(QString::fromUtf8(c.reason))) << a->LastError().toStdString();
        EXPECT_FALSE(a->ShownHtml().contains(QLatin1String("nicht gefunden"))) << a->ShownHtml().toStdString();
        EXPECT_TRUE(a->ShownHtml().contains(QLatin1String("konnten nicht geladen werden")));
        // The failure page also reaches the display callback and is not just kept for a later
        // query.
        EXPECT_EQ(m_pages.last(), a->ShownHtml());
    }
}

TEST_F(LyricsService, FailedConnectionsAskAndStop)
{
    // A port nobody listens on: every attempt fails at once.
    auto a = Access();
    a->ServiceURL = QStringLiteral("http://127.0.0.1:9/");
    FakeSpacingClock clock;
    QStringList asked;
    // Notes the message and asks to stop. One entry in the list afterwards shows that the answer
    // is respected: no second question follows and the search ends.
    a->OnRetryQuery = [&asked](const QString& message, bool& abort) {
        asked << message;
        abort = true;
    };
    EXPECT_FALSE(a->SearchLyrics(QStringLiteral("Nobody"), QStringLiteral("Home")));
    EXPECT_FALSE(a->Found());
    EXPECT_EQ(asked.size(), 1);
    EXPECT_FALSE(TLyricsAccess::LyricsSearchRunning());
}

} // namespace
