// The cover search when a service cannot be reached: the name not found, the
// connection refused, or a server that takes the request and never answers.
// The wizard says which service it was, leaves it out for the other albums,
// asks once per Cancel and lets its thread end as soon as it was cancelled.
#include "CoverTestSupport.h"

#include "core/QuestionService.h"
#include "core/WindowTimer.h"
#include "core/ui/RootForm.h"
#include "online/ui/WizardSearchAlbumCoverForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <atomic>

using namespace covertest;

namespace {

// Takes every request and never answers it while the test runs.
class OfflineHangingServer {
public:
    OfflineHangingServer()
        : m_server([this](const webtest::HttpRequest&, int) {
            ++m_arrived;
            while (!m_self->stopping())
                m_self->Pause(20);
        })
    {
        m_self = &m_server;
    }
    QString Root() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_server.port()); }
    int Arrived() const { return m_arrived.load(); }

private:
    std::atomic<int> m_arrived{0};
    webtest::TestHttpServer* m_self = nullptr;
    webtest::TestHttpServer m_server;
};

// Takes each request and closes the connection without a word.
class OfflineClosingServer {
public:
    OfflineClosingServer()
        : m_server([this](const webtest::HttpRequest&, int) { ++m_arrived; })
    {
    }
    QString Root() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_server.port()); }
    int Arrived() const { return m_arrived.load(); }

private:
    std::atomic<int> m_arrived{0};
    webtest::TestHttpServer m_server;
};

// Answers Yes; on its first question it first cancels again the ways a user
// can while the question is open (a second click, Escape, the status bar).
class OfflineNestedCancels : public IQuestionService {
public:
    TQuestionAnswer Ask(const TQuestion& q) override
    {
        Asked << q.Text;
        if (Asked.size() == 1 && Wizard) {
            Wizard->btCancelClick(Wizard->WizCancel);
            Wizard->btCancelClick(nullptr);
            Wizard->close();
        }
        TQuestionAnswer a;
        a.Button = qbYes;
        return a;
    }
    bool Input(TInputQuery&) override { return false; }
    QStringList ChooseFiles(const TFileQuery&) override { return {}; }
    QStringList Asked;
    TWizardSearchAlbumCoverForm* Wizard = nullptr;
};

const QString kCancelQuestion = QStringLiteral("Möchten Sie die Verarbeitung wirklich abbrechen?");

class CoverOffline : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateCoverLibrary();
        FenceAndFreshCache();
        TGetAlbumCoverThread::ResetPacing();
        PointLastFMAt(server);
        SetQuestionService(questions);
        w = CreateMmkForm<TWizardSearchAlbumCoverForm>(nullptr);
        for (QCheckBox* c : {w->cAmazon, w->cGoogle, w->cLastfm, w->cCoverArtArchive, w->cDiscogs, w->cSearchSubset})
            c->setChecked(false);
        w->cImageCount->setCurrentIndex(0);
        w->RetryQuery = [this](QWidget*, const QString& message, bool& abort) {
            retryMessages << message;
            abort = true;
        };
    }
    void TearDown() override
    {
        delete w;
        EXPECT_TRUE(PumpUntil([] { return RunningThreadCount() == 0; })) << "a cover thread is still running";
        SetQuestionService(nullptr);
        FreeHTTPCaches();
        TWebRequest::SetHostResolver(nullptr);
        FreeGlobalConnection();
    }
    // The thread's services on the local server, with one of them elsewhere.
    void Point(const std::function<void(TGetAlbumCoverThread&)>& change)
    {
        w->ConfigureThread = [this, change](TGetAlbumCoverThread& t) {
            PointAt(t, server);
            change(t);
        };
    }
    QStringList QuestionsAsked() const
    {
        QStringList list;
        for (const TQuestion& q : questions->Asked())
            list << q.Text;
        return list;
    }
    CoverServer server;
    std::shared_ptr<TScriptedQuestionService> questions = std::make_shared<TScriptedQuestionService>();
    TWizardSearchAlbumCoverForm* w = nullptr;
    QStringList retryMessages;
};

} // namespace

// Each source that is not reached is named with its cause, once, and the
// other albums of the run do not wait for it again.
TEST_F(CoverOffline, AServiceNotReachedIsNamedAndNotAskedAgain)
{
    struct Case {
        const char* box;
        const char* expected;
    } cases[] = {
        {"cDiscogs", "Discogs: Der Server ist nicht erreichbar (Name discogs.invalid nicht gefunden)"},
        {"cGoogle", "Google: Der Server ist nicht erreichbar (Name images.invalid nicht gefunden)"},
        {"cLastfm", "Last.fm: Der Server ist nicht erreichbar (Name lastfm.invalid nicht gefunden)"},
        {"cCoverArtArchive", "Cover Art Archive: Der Server ist nicht erreichbar (Verbindung ohne Antwort beendet)"},
    };
    OfflineClosingServer closing;
    for (const Case& c : cases) {
        delete w;
        TGetAlbumCoverThread::ResetPacing();
        retryMessages.clear();
        RegistryWriteString(QString::fromLatin1(kLastFMSection), QStringLiteral("APIURL"), QStringLiteral("https://lastfm.invalid/"));
        w = CreateMmkForm<TWizardSearchAlbumCoverForm>(nullptr);
        for (QCheckBox* b : {w->cAmazon, w->cGoogle, w->cLastfm, w->cCoverArtArchive, w->cDiscogs, w->cSearchSubset})
            b->setChecked(false);
        w->findChild<QCheckBox*>(QLatin1String(c.box))->setChecked(true);
        w->RetryQuery = [this](QWidget*, const QString& message, bool& abort) {
            retryMessages << message;
            abort = true;
        };
        const QString closingRoot = closing.Root();
        Point([closingRoot](TGetAlbumCoverThread& t) {
            t.Online.DiscogsURL = QStringLiteral("http://discogs.invalid/");
            t.Services.ImageSearchURL = QStringLiteral("http://images.invalid/images");
            t.Online.CoverArtArchiveURL = closingRoot + QStringLiteral("release/");
            t.CatalogueDelayMs = 0;
        });
        researchtest::Exec(QStringLiteral("update album set mbid = 'mb-' || albumid"));
        w->AlbumIds = {20, 21, 22};
        w->FinishClick();
        ASSERT_TRUE(w->RunFinished()) << c.box;
        const QString text = w->lWait->text();
        EXPECT_TRUE(text.startsWith(QStringLiteral("Suchlauf fehlgeschlagen: Keine Quelle hat geantwortet."))) << text.toStdString();
        EXPECT_EQ(text.count(QString::fromUtf8(c.expected)), 1) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Couldn't"))) << text.toStdString();
        EXPECT_TRUE(retryMessages.isEmpty()) << retryMessages.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(w->RunLines().size(), 3) << c.box;
    }
    // The archive got the catalogue's four attempts for the first album and
    // nothing for the other two.
    EXPECT_EQ(closing.Arrived(), 4);
    EXPECT_EQ(server.Requests().size(), 0);
}

// Cancel while a request hangs: one question, and the thread ends at once
// instead of waiting for a time limit that is minutes away.
TEST_F(CoverOffline, CancelDuringAHangingRequestAsksOnceAndEndsTheThread)
{
    OfflineHangingServer hanging;
    auto nested = std::make_shared<OfflineNestedCancels>();
    nested->Wizard = w;
    SetQuestionService(nested);
    w->cGoogle->setChecked(true);
    const QString root = hanging.Root();
    Point([root](TGetAlbumCoverThread& t) {
        t.Services.ImageSearchURL = root + QStringLiteral("images");
        t.TimeoutMs = 600000;
    });
    w->AlbumIds = {20};
    // The wizard's clock is stepped: it starts at 0 with the run.
    SetWindowClockStepped(true);
    QString elapsedWhileWaiting;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (hanging.Arrived() > 0) {
            poll.stop();
            StepWindowClock(3000);
            elapsedWhileWaiting = w->lElapsed->text();
            w->btCancelClick(w->WizCancel);
        }
    });
    poll.start();
    w->FinishClick();
    SetWindowClockStepped(false);
    // The time counts while the request waits.
    EXPECT_EQ(elapsedWhileWaiting, QStringLiteral("00:00:03"));
    EXPECT_TRUE(w->RunCancelled());
    EXPECT_EQ(nested->Asked, QStringList{kCancelQuestion});
    EXPECT_EQ(w->lWait->text(), QStringLiteral("Suchlauf wurde abgebrochen."));
    EXPECT_TRUE(PumpUntil([] { return RunningThreadCount() == 0; })) << "the hanging request was not ended by the cancel";
    SetQuestionService(questions);
}

// "Abort" in the retry dialog is the user's answer: the run ends without a
// second question.
TEST_F(CoverOffline, AbortInTheRetryDialogEndsTheRunWithoutAskingAgain)
{
    server.Set("/images", 500, "broken", "text/plain");
    w->cGoogle->setChecked(true);
    Point([](TGetAlbumCoverThread&) {});
    w->AlbumIds = {20, 21};
    w->FinishClick();
    EXPECT_EQ(retryMessages.size(), 1);
    EXPECT_TRUE(w->RunCancelled());
    EXPECT_FALSE(QuestionsAsked().contains(kCancelQuestion)) << QuestionsAsked().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(w->lWait->text(), QStringLiteral("Suchlauf wurde abgebrochen."));
}
