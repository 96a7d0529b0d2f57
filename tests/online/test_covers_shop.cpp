// The shop's product search against a local server: no request without an
// account, the parameters and a signature that openssl reproduces, the
// answer cache, the switch to "com" after a refusal, discs and tracks, and
// the texts the dialogs make of them.
#include "CoverTestSupport.h"

#include "online/AmazonSearch.h"
#include "online/ui/SearchAmazonAlbumForm.h"
#include "online/ui/SearchAmazonAlbumResultForm.h"
#include "core/QuestionService.h"
#include "core/ui/RootForm.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <atomic>

using namespace covertest;

namespace {

// Two hits chosen for the result lists: the second names two artists, which the search is expected
// to turn into "Various", and its title carries a parenthesised part that has to survive unchanged
// in Titles.
const QByteArray kSearchAnswer =
    "<?xml version=\"1.0\"?><ItemSearchResponse><Items>"
    "<Item><ASIN>B000001</ASIN><DetailPageURL>https://shop.test/dp/B000001</DetailPageURL>"
    "<ItemAttributes><Artist>Lanterns</Artist><Title>Night Lights</Title></ItemAttributes></Item>"
    "<Item><ASIN>B000002</ASIN><DetailPageURL>https://shop.test/dp/B000002</DetailPageURL>"
    "<ItemAttributes><Artist>Lanterns</Artist><Artist>Harbour</Artist><Title>Night Lights (Live)</Title></ItemAttributes></Item>"
    "</Items></ItemSearchResponse>";

// Builds a look-up answer in which disc d has 2 + d tracks, so three discs give 3, 4 and 5 tracks
// and a mix-up of discs shows in the count. Track titles are "Song disc.track", for example "Song
// 2.4" for the last track of disc 2.
QByteArray LookupAnswer(int discs)
{
    QByteArray tracks;
    for (int d = 1; d <= discs; ++d) {
        tracks += "<Disc Number=\"" + QByteArray::number(d) + "\">";
        for (int t = 1; t <= 2 + d; ++t)
            tracks += "<Track Number=\"" + QByteArray::number(t) + "\">Song " + QByteArray::number(d) + "." + QByteArray::number(t) + "</Track>";
        tracks += "</Disc>";
    }
    return "<?xml version=\"1.0\"?><ItemLookupResponse><Items><Item><ASIN>B000009</ASIN>"
           "<DetailPageURL>https://shop.test/dp/B000009</DetailPageURL><ItemAttributes><Artist>Lanterns</Artist>"
           "<Title>Collected</Title></ItemAttributes><Tracks>" +
           tracks + "</Tracks></Item></Items></ItemLookupResponse>";
}

// Gives each test a local server, a fresh cache and reset pacing, so that request counts start
// from nothing and do not depend on which test ran before.
class Shop : public ::testing::Test {
protected:
    void SetUp() override
    {
        FenceAndFreshCache();
        // The pacing is static and outlives a searcher, so it has to be reset here or a test could
        // inherit waiting time from the one before it.
        TAmazonSearch::ResetPacing();
    }
    void TearDown() override
    {
        FreeHTTPCaches();
        TWebRequest::SetHostResolver(nullptr);
    }
    // Returns a searcher that talks to the local server. Without an account the three key fields
    // keep their defaults, which is the state the first test needs; the pauses are cut to 1 ms so
    // that paced or repeated requests do not slow the tests.
    std::unique_ptr<TAmazonSearch> Search(bool withAccount)
    {
        auto s = std::make_unique<TAmazonSearch>(QString(), 0);
        s->Services = TCoverServiceSettings();
        // The "%s" is filled by the searcher with its DomainSuffix, so "de" becomes the path
        // /de/onca/xml. That puts the domain into the path and lets one server play several shops
        // and count their requests apart.
        s->Services.AmazonURL = server.Root() + QStringLiteral("%s/onca/xml");
        if (withAccount) {
            s->Services.AccessKey = "AKEXAMPLE";
            s->Services.SecretKey = "secret-of-test";
            s->Services.AssociateTag = "tag-21";
        }
        s->DomainSuffix = "de";
        s->GapMs = 1;
        s->RetryPauseMs = 1;
        return s;
    }
    CoverServer server;
};

} // namespace

TEST_F(Shop, WithoutAnAccountNothingIsRequestedAndTheReasonIsGiven)
{
    EXPECT_FALSE(TCoverServiceSettings().HasAmazonAccount());
    auto s = Search(false);
    EXPECT_FALSE(s->SearchAlbums(QStringLiteral("Lanterns"), QStringLiteral("Night Lights")));
    EXPECT_EQ(s->LastError, AmazonKeyMissingText());
    // The look-up is a separate entry point, so it has to refuse on its own and give the same
    // reason as the search.
    TAmazonCDResult result;
    EXPECT_FALSE(s->LookupItem("B000009", 0, result));
    EXPECT_EQ(s->LastError, AmazonKeyMissingText());
    EXPECT_TRUE(server.Requests().isEmpty());
    // Nothing to search for: no request either.
    auto k = Search(true);
    // The account is present here, so the refusal comes from the terms alone: an empty artist
    // together with the placeholder title leaves nothing to ask for.
    EXPECT_FALSE(k->SearchAlbums(QString(), QStringLiteral("Unbekanntes Album")));
    EXPECT_TRUE(server.Requests().isEmpty());
}

TEST_F(Shop, ASearchCarriesItsParametersAndASignatureOpensslReproduces)
{
    server.Set("/de/onca/xml", 200, kSearchAnswer, "text/xml");
    auto s = Search(true);
    ASSERT_TRUE(s->SearchAlbums(QStringLiteral("Lanterns"), QStringLiteral("Night Lights (Deluxe) [Remaster] CD 2")));
    EXPECT_EQ(s->ASINs, (QStringList{QStringLiteral("B000001"), QStringLiteral("B000002")}));
    EXPECT_EQ(s->Artists, (QStringList{QStringLiteral("Lanterns"), QStringLiteral("Various")}));
    EXPECT_EQ(s->Titles.value(1), QStringLiteral("Night Lights (Live)"));
    const QList<webtest::HttpRequest> sent = server.RequestsUnder("/de/onca/xml");
    ASSERT_EQ(sent.size(), 1);
    const QByteArray query = sent[0].target.split('?').value(1);
    const QUrlQuery q(QString::fromLatin1(query));
    // The title sent is shorter than the one passed in: "Night Lights (Deluxe) [Remaster] CD 2"
    // goes out as "Night Lights (Deluxe)", without the bracketed group and the disc number.
    const struct {
        const char* name;
        const char* value;
    } expected[] = {{"AWSAccessKeyId", "AKEXAMPLE"}, {"AssociateTag", "tag-21"}, {"Operation", "ItemSearch"}, {"ResponseGroup", "Small"},
                    {"SearchIndex", "Music"}, {"Service", "AWSECommerceService"}, {"Title", "Night Lights (Deluxe)"}, {"Artist", "Lanterns"}};
    for (const auto& e : expected)
        EXPECT_EQ(q.queryItemValue(QLatin1String(e.name), QUrl::FullyDecoded), QLatin1String(e.value)) << e.name;
    // The time differs from run to run, so its presence is all that can be compared.
    EXPECT_FALSE(q.queryItemValue(QStringLiteral("Timestamp")).isEmpty());
    // Parentheses go before brackets: only the bracketed group was cut.
    EXPECT_EQ(TAmazonSearch::SearchTitle(QStringLiteral("Night Lights [Live] (Deluxe)")), QStringLiteral("Night Lights"));
    // The signature: HMAC-SHA256 over the request line, host, path and the
    // sorted query as sent, Base64.
    const qsizetype at = query.indexOf("&Signature=");
    // Without this stop a missing signature would give -1, and the cuts below would then work on
    // the whole query and fail with a misleading difference.
    ASSERT_GT(at, 0);
    const QByteArray signedPart = query.left(at);
    // The signed text names the shop's host and the path /onca/xml, although the request itself
    // went to the local server under /de/onca/xml. The signature thus follows the domain suffix
    // and not the address that was really contacted.
    const QByteArray toSign = "GET\nwebservices.amazon.de\n/onca/xml\n" + signedPart;
    QProcess openssl;
    // The key has to equal the SecretKey set in Search(). The raw digest from -binary is what gets
    // Base64 encoded; the hex text that openssl prints by default would give another string. The
    // test needs sh, openssl and base64 on the machine.
    openssl.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("openssl dgst -sha256 -hmac secret-of-test -binary | base64")});
    ASSERT_TRUE(openssl.waitForStarted(10000));
    openssl.write(toSign);
    // Closing the input is what tells openssl that the text is complete; otherwise it would go on
    // reading and the wait below would run into its ten seconds.
    openssl.closeWriteChannel();
    ASSERT_TRUE(openssl.waitForFinished(10000));
    const QByteArray expectedSignature = openssl.readAllStandardOutput().trimmed();
    // "&Signature=" is 11 characters long, hence the offset. Base64 may contain "+", "/" and "=",
    // which travel percent-encoded in a query, so the value is decoded before the comparison.
    EXPECT_EQ(QByteArray::fromPercentEncoding(query.mid(at + 11)), expectedSignature);
    // The sorted order is the signed order.
    QList<QByteArray> params = signedPart.split('&');
    QList<QByteArray> sorted = params;
    // QByteArray compares byte by byte, so capitals come before small letters: "AWSAccessKeyId"
    // precedes "AssociateTag" because "W" is smaller than "s". A sort that ignores case would
    // break the signed order.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(params, sorted);
    // The same search again comes from the cache.
    ASSERT_TRUE(s->SearchAlbums(QStringLiteral("Lanterns"), QStringLiteral("Night Lights (Deluxe) [Remaster] CD 2")));
    EXPECT_EQ(server.RequestsUnder("/de/onca/xml").size(), 1);
    // Two and not four: a second search replaces the lists of the first instead of adding to them.
    EXPECT_EQ(s->ASINs.size(), 2);
}

TEST_F(Shop, ARefusedDomainSwitchesToCom)
{
    // The "de" path refuses and the "com" path knows the item, so a result can come only from the
    // second address.
    server.Set("/de/onca/xml", 400, "<Error>bad domain</Error>", "text/xml");
    server.Set("/com/onca/xml", 200, LookupAnswer(1), "text/xml");
    auto s = Search(true);
    TAmazonCDResult result;
    ASSERT_TRUE(s->LookupItem("B000009", 0, result));
    // The switch is stored in the searcher itself and not just used for the one request.
    EXPECT_EQ(s->DomainSuffix, QByteArray("com"));
    // One request on either side shows that the refused domain is not tried again before the
    // change.
    EXPECT_EQ(server.RequestsUnder("/de/").size(), 1);
    EXPECT_EQ(server.RequestsUnder("/com/").size(), 1);
    const QUrlQuery q(QString::fromLatin1(server.RequestsUnder("/com/").first().target.split('?').value(1)));
    EXPECT_EQ(q.queryItemValue(QStringLiteral("IdType")), QStringLiteral("ASIN"));
    EXPECT_EQ(q.queryItemValue(QStringLiteral("ItemId")), QStringLiteral("B000009"));
    // The comma may arrive as %2C, which the default decoding of QUrlQuery leaves as it is; full
    // decoding makes both spellings compare equal.
    EXPECT_EQ(q.queryItemValue(QStringLiteral("ResponseGroup"), QUrl::FullyDecoded), QStringLiteral("Small,Tracks"));
}

// An address with a port and no path ("http://host:port"): the request
// goes to that port, not to the scheme's.
TEST_F(Shop, AnAddressWithAPortButNoPathKeepsItsPort)
{
    server.Set("/", 200, kSearchAnswer, "text/xml");
    auto s = Search(true);
    QString root = server.Root();
    root.chop(1);
    s->Services.AmazonURL = root;
    ASSERT_TRUE(s->SearchAlbums(QStringLiteral("Lanterns"), QStringLiteral("Night Lights"))) << s->LastError.toStdString();
    EXPECT_EQ(s->ASINs.size(), 2);
    // "/?" matches a query that follows the root path directly, so the missing path must have been
    // sent as "/".
    const QList<webtest::HttpRequest> sent = server.RequestsUnder("/?");
    ASSERT_EQ(sent.size(), 1);
    const QUrlQuery q(QString::fromLatin1(sent[0].target.split('?').value(1)));
    EXPECT_EQ(q.queryItemValue(QStringLiteral("Operation")), QStringLiteral("ItemSearch"));
}

TEST_F(Shop, BadAnswersGiveAClearErrorAndNoResult)
{
    // Two refusals by status and two answers with status 200 that hold no usable XML: broken text,
    // and 50 MiB (52,428,800 bytes) of blanks.
    struct Case {
        int status;
        QByteArray body;
    } cases[] = {{404, "gone"}, {500, "<Error/>"}, {200, "garbage <<<"}, {200, QByteArray(50 * 1024 * 1024, ' ')}};
    for (const Case& c : cases) {
        // Both cases with status 200 ask for the same id, "B00000200", so a cache kept between the
        // cases could let one of them rest on the other.
        FenceAndFreshCache();
        server.Set("/de/onca/xml", c.status, c.body, "text/xml");
        auto s = Search(true);
        TAmazonCDResult result;
        EXPECT_FALSE(s->LookupItem(QByteArray("B00000") + QByteArray::number(c.status), 0, result)) << c.status;
        EXPECT_EQ(result.Count(), 0);
        EXPECT_FALSE(s->LastError.isEmpty()) << c.status;
    }
}

TEST_F(Shop, TwoDiscsGiveTwoEntriesAndTheDialogNamesThem)
{
    // The answer holds three discs with 3, 4 and 5 tracks, whatever the test's name says. The 2
    // passed to LookupItem narrows nothing: three entries are expected.
    server.Set("/de/onca/xml", 200, LookupAnswer(3), "text/xml");
    auto s = Search(true);
    TAmazonCDResult result;
    ASSERT_TRUE(s->LookupItem("4006381333931", 2, result));
    ASSERT_EQ(result.Count(), 3);
    EXPECT_EQ(result[1]->DiscNumber, 2);
    // The ASIN comes from the answer and not from the number asked for, which here is no ASIN at
    // all.
    EXPECT_EQ(result[1]->ASIN, QStringLiteral("B000009"));
    EXPECT_EQ(result[1]->Tracks.size(), 4);
    EXPECT_EQ(result[1]->Tracks[3].Title, QStringLiteral("Song 2.4"));
    // An item built by hand pins the wording for a single track. The flag of DiscText decides
    // whether the disc number is appended, as the two expectations below show.
    TAmazonCDItem one;
    one.Title = QStringLiteral("Collected");
    one.Tracks << TAmazonTrackItem{1, QStringLiteral("A")};
    EXPECT_EQ(TSearchAmazonAlbumResultForm::DiscText(one, false), QStringLiteral("Collected (1 Titel)"));
    EXPECT_EQ(TSearchAmazonAlbumResultForm::DiscText(*result[1], true), QStringLiteral("Collected (4 Titel), CD 2"));

    // The disc dialog over the same answer (from the cache now).
    auto* d = CreateMmkForm<TSearchAmazonAlbumResultForm>(nullptr);
    // The dialog has a searcher of its own. It needs the same account, address and suffix as the
    // first one, or its request would differ and miss the cached answer.
    d->Searcher().Services = s->Services;
    d->Searcher().DomainSuffix = "de";
    d->SearchAlbum("4006381333931", 2);
    EXPECT_EQ(d->ComboBox1->count(), 3);
    EXPECT_TRUE(d->btnOK->isEnabled());
    EXPECT_EQ(d->sAlbum->text(), QStringLiteral("Collected"));
    // The change of index is signalled at once, so the album text and the track tree can be read
    // on the next lines without running an event loop. The first disc shows the plain title; the
    // second one gets "(disc 2)".
    d->ComboBox1->setCurrentIndex(1);
    EXPECT_EQ(d->sAlbum->text(), QStringLiteral("Collected (disc 2)"));
    EXPECT_EQ(d->Tree->topLevelItemCount(), 4);
    EXPECT_EQ(d->GetSelectedResult()->DiscNumber, 2);
    // The form has no parent, so the test owns it. The checks since its creation are EXPECTs,
    // which do not leave the function, so this line is reached even when one of them fails.
    delete d;
    EXPECT_EQ(server.RequestsUnder("/de/").size(), 1);
}

TEST_F(Shop, TheProductDialogSelectsByASIN)
{
    auto questions = std::make_shared<TScriptedQuestionService>();
    // Questions go to the scripted service, where they are recorded instead of opening a message
    // box that would wait for a user.
    SetQuestionService(questions);
    server.Set("/de/onca/xml", 200, kSearchAnswer, "text/xml");
    auto* d = CreateMmkForm<TSearchAmazonAlbumForm>(nullptr);
    EXPECT_TRUE(d->GetSelectedASIN().isEmpty());
    d->Searcher().Services = Search(true)->Services;
    d->Searcher().DomainSuffix = "de";
    d->Search(QStringLiteral("Lanterns"), QStringLiteral("Night Lights"));
    EXPECT_EQ(d->GetSelectedASIN(), QStringLiteral("B000001"));
    // The id is given in lower case on purpose: the selection ignores case but reports the
    // spelling of the answer.
    d->SelectASIN(QStringLiteral("b000002"));
    EXPECT_EQ(d->GetSelectedASIN(), QStringLiteral("B000002"));
    // An unknown id leaves the previous selection in place instead of clearing it.
    d->SelectASIN(QStringLiteral("NOPE"));
    EXPECT_EQ(d->GetSelectedASIN(), QStringLiteral("B000002"));
    EXPECT_TRUE(questions->Asked().isEmpty());
    // Without an account the dialog says a key is needed.
    d->Searcher().Services = TCoverServiceSettings();
    d->Search(QStringLiteral("Lanterns"), QStringLiteral("Night Lights"));
    ASSERT_EQ(questions->Asked().size(), 1);
    EXPECT_EQ(questions->Asked().first().Text, AmazonKeyMissingText());
    EXPECT_FALSE(d->btnOK->isEnabled());
    delete d;
    // The fixture's TearDown does not touch the question service, so the test has to take its own
    // away again.
    SetQuestionService(nullptr);
}

// Cancel while the shop took the request and keeps silent: the search ends
// at once (no further attempt, no "not found", no question) and the dialog
// that was asked to close closes; the same for the disc dialog's look-up.
TEST_F(Shop, CancelDuringASilentSearchEndsItAndClosesTheDialog)
{
    auto questions = std::make_shared<TScriptedQuestionService>();
    SetQuestionService(questions);
    // Counted up in the server's handler and read by the poll timer in the test's thread, hence
    // atomic.
    std::atomic<int> arrived{0};
    // The handler needs the server it belongs to, which does not exist yet while the lambda is
    // being passed to its constructor. The pointer is filled in right after construction, before a
    // request can come in.
    webtest::TestHttpServer* self = nullptr;
    webtest::TestHttpServer silent([&](const webtest::HttpRequest&, int) {
        ++arrived;
        // Holds the request open without an answer until the server is stopping; a loop without
        // that condition would keep the handler from ever returning.
        while (!self->stopping())
            self->Pause(20);
    });
    self = &silent;
    const TCoverServiceSettings account = Search(true)->Services;
    for (int dialog = 0; dialog < 2; ++dialog) {
        // The pacing is shared by both passes, so the second dialog would otherwise start with
        // what the first one left behind.
        TAmazonSearch::ResetPacing();
        arrived = 0;
        std::unique_ptr<TDialogBaseForm> d;
        // Points into the dialog that d owns, so it is valid just as long as this pass of the
        // loop.
        TAmazonSearch* searcher = nullptr;
        if (dialog == 0) {
            auto* f = CreateMmkForm<TSearchAmazonAlbumForm>(nullptr);
            searcher = &f->Searcher();
            d.reset(f);
        } else {
            auto* f = CreateMmkForm<TSearchAmazonAlbumResultForm>(nullptr);
            searcher = &f->Searcher();
            d.reset(f);
        }
        searcher->Services = account;
        // QString::arg fills in %1 with the port and leaves "%s" alone for the searcher to replace
        // with the suffix.
        searcher->Services.AmazonURL = QStringLiteral("http://127.0.0.1:%1/%s/onca/xml").arg(silent.port());
        searcher->DomainSuffix = "de";
        searcher->GapMs = 1;
        searcher->RetryPauseMs = 1;
        // Time limits far beyond the test's patience: only the cancel ends it.
        searcher->TimeoutMs = 120000;
        // The dialog must be visible first, or the later check that it is hidden would hold
        // without the cancel having closed anything.
        d->show();
        QTimer poll;
        poll.setInterval(10);
        // The calls below do not return before the search has ended, so the click has to come from
        // a timer that fires while the search waits. It waits for the request to arrive, which
        // makes this a cancel during the answer and not before the request, and stops itself first
        // so that it clicks once.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (arrived.load() > 0) {
                poll.stop();
                d->btnCancel->click();
            }
        });
        poll.start();
        if (dialog == 0)
            static_cast<TSearchAmazonAlbumForm*>(d.get())->Search(QStringLiteral("Lanterns"), QStringLiteral("Night Lights"));
        else
            static_cast<TSearchAmazonAlbumResultForm*>(d.get())->SearchAlbum("B000009", 0);
        const bool cancelled = dialog == 0 ? static_cast<TSearchAmazonAlbumForm*>(d.get())->SearchCancelled()
                                           : static_cast<TSearchAmazonAlbumResultForm*>(d.get())->SearchCancelled();
        EXPECT_TRUE(cancelled) << dialog;
        EXPECT_EQ(searcher->RequestsSent, 1) << dialog;
        EXPECT_TRUE(searcher->LastError.isEmpty()) << searcher->LastError.toStdString();
        EXPECT_FALSE(d->isVisible()) << dialog;
        EXPECT_EQ(d->result(), int(QDialog::Rejected)) << dialog;
    }
    EXPECT_TRUE(questions->Asked().isEmpty());
    SetQuestionService(nullptr);
}
