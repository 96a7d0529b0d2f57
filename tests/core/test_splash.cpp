// The splash window: memory check, start picture, label colours, centring
// and the hand-over to the main window.
#include "common/TestEnv.h"
#include "core/AppFolders.h"
#include "core/Language.h"
#include "core/Logging.h"
#include "core/MainMessages.h"
#include "core/ProgramState.h"
#include "core/QuestionService.h"
#include "core/Registry.h"
#include "core/ui/SplashForm.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Records every hand-over call and main message as text in one list, so a test can compare the
// whole sequence with a single expectation. It registers as the receiver of main messages when
// built and unregisters when destroyed, so the registration does not outlive the widget.
class FakeMain : public QWidget, public IMainFormHandOver {
public:
    FakeMain() { RegisterMainMessageReceiver(this); }
    ~FakeMain() override { UnregisterMainMessageReceiver(this); }
    QWidget* FormWidget() override { return this; }
    void SetSplashForm(TSplashForm* s) override { calls.append(s ? QStringLiteral("SetSplashForm(splash)") : QStringLiteral("SetSplashForm(nil)")); }
    void Initialize(TSplashForm*) override { calls.append(QStringLiteral("Initialize")); }
    bool event(QEvent* e) override
    {
        // Main messages arrive as Qt events. They are noted by number and consumed here; all other
        // events must still reach QWidget, or showing the window would not work.
        if (IsMainMessageEvent(e)) {
            calls.append(QStringLiteral("message %1").arg(int(e->type())));
            return true;
        }
        return QWidget::event(e);
    }
    QStringList calls;
};

// The start window works through timers, which fire only while an event loop runs. The loop is
// also the timer's context object, so a late quit cannot reach a loop that is gone.
void runEvents(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

TEST(Splash, HandsOverToTheMainWindowOnce)
{
    FakeMain* created = nullptr;
    int factoryCalls = 0;
    SetMainFormFactory([&]() -> IMainFormHandOver* {
        ++factoryCalls;
        created = new FakeMain();
        return created;
    });
    auto* splash = new TSplashForm();
    EXPECT_EQ(splash->lStatus->text(), QStringLiteral("starting..."));
    EXPECT_EQ(splash->Label1Shadow->text(), QStringLiteral("Version ") + FileVersionText());
    splash->show();
    runEvents(3500);
    ASSERT_EQ(factoryCalls, 1);
    ASSERT_NE(created, nullptr);
    // The order is the contract: the main window gets the start window, initializes with it, and
    // has the pointer taken back before message 1811 reaches it.
    EXPECT_EQ(created->calls, (QStringList{QStringLiteral("SetSplashForm(splash)"), QStringLiteral("Initialize"),
                                           QStringLiteral("SetSplashForm(nil)"), QStringLiteral("message 1811")}));
    EXPECT_TRUE(created->isVisible());
    EXPECT_TRUE(created->isEnabled());
    EXPECT_FALSE(splash->isVisible());
    EXPECT_TRUE(TSplashForm::MainFormCreated);

    // A second creation attempt is refused.
    splash->ShowMainformTimer->start(10);
    runEvents(100);
    EXPECT_EQ(factoryCalls, 1);
    EXPECT_TRUE(GetRecentLogLines(0, 0).contains(QStringLiteral("Attempt to recreate MainForm, bailing out.")));

    delete splash; // frees the main window and ends the program
    EXPECT_TRUE(IsApplicationTerminating());
    // The terminating flag belongs to the process and not to the form, so it would otherwise
    // outlast this test.
    ResetApplicationTerminating();
}

// The main window is built while the start window shows, hidden, and shown
// only when the start window's show timer fires; that timer, started by the
// first activation, runs during the build.
TEST(Splash, BuildsTheMainWindowWhileItShowsAndShowsItOnItsTimer)
{
    // The flag is static and outlives any one start window; clearing it lets this test begin as if
    // no main window had been built.
    TSplashForm::MainFormCreated = false;
    // Each field starts with the opposite of the value expected below, so a hook that is never
    // called fails the test instead of passing unnoticed.
    struct Seen {
        bool splashVisibleAtInitialize = false;
        bool mainShownAtInitialize = true;
        bool mainShownAtShow = false;
        bool showTimerRunningAtInitialize = false;
    } seen;
    // Samples the start window at two moments, in Initialize and in the show event, and stores the
    // answers in the test's own Seen.
    class WatchingMain : public FakeMain {
    public:
        explicit WatchingMain(Seen& s) : m_seen(s) {}
        void Initialize(TSplashForm* splash) override
        {
            FakeMain::Initialize(splash);
            m_seen.splashVisibleAtInitialize = splash && splash->isVisible();
            m_seen.mainShownAtInitialize = splash && splash->MainFormShown();
            m_seen.showTimerRunningAtInitialize = splash && splash->ShowMainformTimer->isActive();
            // Kept for showEvent. If the window were shown before Initialize, this would still be
            // null and mainShownAtShow would stay false.
            m_splash = splash;
        }

    protected:
        void showEvent(QShowEvent* e) override
        {
            FakeMain::showEvent(e);
            m_seen.mainShownAtShow = m_splash && m_splash->MainFormShown();
        }

    private:
        Seen& m_seen;
        TSplashForm* m_splash = nullptr;
    };
    WatchingMain* created = nullptr;
    SetMainFormFactory([&]() -> IMainFormHandOver* {
        created = new WatchingMain(seen);
        return created;
    });
    auto* splash = new TSplashForm();
    splash->show();
    QEventLoop loop;
    QTimer poll;
    // Message 1811 is the last step of the hand-over, so the loop ends as soon as the sequence is
    // complete. The null check covers the time before the factory has run.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (created && created->calls.contains(QStringLiteral("message 1811")))
            loop.quit();
    });
    poll.start(10);
    // Upper limit for a hand-over that never completes; the expectations on the calls then fail
    // instead of the test hanging.
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(seen.splashVisibleAtInitialize);
    EXPECT_FALSE(seen.mainShownAtInitialize) << "built before the start window's time was over";
    EXPECT_TRUE(seen.mainShownAtShow) << "shown only when the show timer fired";
    EXPECT_TRUE(seen.showTimerRunningAtInitialize) << "the minimum time only began after the build";
    // Qt allows a coarse timer to be off by five percent, so one of 2000 ms could fire after 1900
    // ms.
    EXPECT_EQ(splash->ShowMainformTimer->timerType(), Qt::PreciseTimer) << "a coarse timer may fire early";
    EXPECT_EQ(created->calls, (QStringList{QStringLiteral("SetSplashForm(splash)"), QStringLiteral("Initialize"),
                                           QStringLiteral("SetSplashForm(nil)"), QStringLiteral("message 1811")}));
    EXPECT_TRUE(created->isVisible());
    EXPECT_FALSE(splash->isVisible());
    delete splash;
    ResetApplicationTerminating();
}

TEST(Splash, TooLittleMemorySaysSoAndEndsTheProgram)
{
    auto questions = std::make_shared<TScriptedQuestionService>();
    SetQuestionService(questions);
    // The probe must be in place before the form is built, because the constructor itself checks
    // the memory. The scripted question service takes the error message, so no dialog blocks the
    // test.
    TSplashForm::AvailableMemoryProbe = [] { return 99.0; };
    TSplashForm splash;
    EXPECT_TRUE(splash.MemoryCheckFailed());
    EXPECT_TRUE(IsApplicationTerminating());
    ASSERT_EQ(questions->Asked().size(), 1);
    const TQuestion q = questions->Asked().first();
    EXPECT_EQ(q.Caption, QStringLiteral("Melomark"));
    EXPECT_EQ(q.Kind, TQuestionKind::Error);
    EXPECT_TRUE(q.Text.endsWith(QStringLiteral("\n\n") + MmkTr("Programm wird beendet."))) << q.Text.toStdString();
    ResetApplicationTerminating();
    SetQuestionService(nullptr);
}

TEST(Splash, StartPictureFromTheDataFolderAndDamagedPictures)
{
    const QString dataPicture = GetApplicationDataFolder() + QStringLiteral("start.jpg");
    QImage img(528, 347, QImage::Format_RGB32);
    // A light grey far above the limit between dark and light, so the small losses of JPEG
    // compression cannot change the label colour.
    img.fill(QColor(240, 240, 240));
    ASSERT_TRUE(img.save(dataPicture, "JPG"));
    {
        TSplashForm splash;
        EXPECT_TRUE(splash.PictureLoadedFromFile());
        EXPECT_EQ(splash.PicturePath(), dataPicture);
        splash.AdjustLabels();
        EXPECT_EQ(splash.Label1Shadow->palette().color(QPalette::WindowText), QColor(Qt::black)) << "dark text on a light picture";
        // The form is never shown, so isVisible would be false for every label; isVisibleTo asks
        // whether the label would show together with its parent.
        EXPECT_TRUE(splash.LabelMelomark->isVisibleTo(&splash));
    }
    QFile f(dataPicture);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("not a picture");
    // QFile buffers what it writes, so the file has to be closed before the next form reads it.
    f.close();
    TSplashForm damaged;
    EXPECT_TRUE(damaged.LoadSplashImage(dataPicture)) << "an existing damaged file still counts";
    EXPECT_FALSE(damaged.PictureLoadedFromFile());
    EXPECT_FALSE(damaged.LoadSplashImage(dataPicture + QStringLiteral(".missing")));
    // The name label goes with a picture that was really loaded from a file; here none could be
    // decoded, so it stays hidden.
    EXPECT_FALSE(damaged.LabelMelomark->isVisibleTo(&damaged));
}

TEST(Splash, ColoursAndCentring)
{
    // The first two cases sit on either side of the limit: taking one step of red from 128, 128,
    // 128 turns the contrast from black to white.
    const struct {
        QColor in;
        QColor contrast;
    } cases[] = {{QColor(128, 128, 128), Qt::black}, {QColor(127, 128, 128), Qt::white}, {QColor(255, 0, 0), Qt::white}, {QColor(255, 255, 0), Qt::black}};
    for (const auto& c : cases)
        EXPECT_EQ(TSplashForm::GetContrastColor(c.in), c.contrast) << c.in.name().toStdString();

    QImage half(200, 100, QImage::Format_RGB888);
    half.fill(QColor(10, 20, 30));
    for (int y = 0; y < 100; ++y)
        for (int x = 100; x < 200; ++x)
            half.setPixelColor(x, y, QColor(200, 100, 50));
    // The picture is shown at half its size: sampling scales by two.
    EXPECT_EQ(TSplashForm::EstimateColor(QRect(QPoint(0, 0), QPoint(40, 40)), half, QSize(100, 50)), QColor(10, 20, 30));
    // Shown columns 55 to 99 are image columns 110 to 198, in the right half. Without scaling, 55
    // to 99 would lie in the left half and give the dark colour.
    EXPECT_EQ(TSplashForm::EstimateColor(QRect(QPoint(55, 0), QPoint(99, 40)), half, QSize(100, 50)), QColor(200, 100, 50));
    // A shown width of 0 leaves no usable scale, so the answer is the palette's text colour.
    EXPECT_EQ(TSplashForm::EstimateColor(QRect(0, 0, 10, 10), half, QSize(0, 50)),
              QApplication::palette().color(QPalette::WindowText));

    RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("MainFormMonitorNum"), 5);
    TSplashForm splash;
    const QRect screen = QGuiApplication::screens().first()->geometry();
    // The two halves are rounded separately: a form 527 wide on a screen 800 wide at 0 gets 400 -
    // 263 = 137, where (800 - 527) / 2 would give 136.
    EXPECT_EQ(splash.x(), (screen.left() + screen.left() + screen.width()) / 2 - splash.width() / 2);
    EXPECT_EQ(splash.y(), (screen.top() + screen.top() + screen.height()) / 2 - splash.height() / 2);
}

TEST(Splash, NoSplashKeepsTheWindowOutOfSightButStillHandsOver)
{
    // The setting is stored before the form is built, so the form finds it from the start.
    RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("NoSplash"), 1);
    int created = 0;
    SetMainFormFactory([&]() -> IMainFormHandOver* {
        ++created;
        return new FakeMain();
    });
    auto* splash = new TSplashForm();
    splash->show();
    // The form is still shown, only flat and fully transparent, since its activation starts the
    // timer that leads to the hand-over.
    EXPECT_LE(splash->height(), 1);
    EXPECT_EQ(splash->windowOpacity(), 0.0);
    runEvents(1800);
    EXPECT_EQ(created, 1);
    delete splash;
    ResetApplicationTerminating();
}
