// The lookup retry dialog: the countdown that retries on its own, the buttons,
// the error lines, and the error handler that shows it for a fingerprint job
// (one automatic retry per job, later failures wait for the user). Driven in
// this process on the stepped window clock and through "mmkcli gui".
#include "AnalysisTestSupport.h"

#include "online/ui/FPRetryForm.h"
#include "core/Logging.h"
#include "core/Registry.h"
#include "core/WindowTimer.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

using namespace analysistest;
using mmktest::Mmkcli;

namespace {

struct RetryDialogTest : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(OpenConnection());
        SetWindowClockStepped(true);
    }
    void TearDown() override { SetWindowClockStepped(false); }
};

int CountLines(const QString& lines, const QString& text) { return int(lines.count(text)); }

} // namespace

TEST_F(RetryDialogTest, CountdownRetriesOnItsOwnAfter180Seconds)
{
    std::unique_ptr<TFPRetryForm> w(CreateMmkForm<TFPRetryForm>());
    w->AddError(QStringLiteral("HTTP 503"));
    w->AddError(QStringLiteral("Server is busy"));
    EXPECT_EQ(w->ErrorText(), QStringLiteral("HTTP 503\nServer is busy"));
    EXPECT_EQ(w->lRetryTimer->text(), QStringLiteral("00:03:00"));
    EXPECT_EQ(w->RemainingSeconds(), 180);
    const QString marker = QStringLiteral("*** Lookup auto-resumed. Error was: HTTP 503");
    const int before = CountLines(GetRecentLogLines(200, 0), marker);
    w->show();
    StepWindowClock(1000);
    EXPECT_EQ(w->lRetryTimer->text(), QStringLiteral("00:02:59"));
    StepWindowClock(178000);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->lRetryTimer->text(), QStringLiteral("00:00:01"));
    StepWindowClock(1000);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(w->lRetryTimer->text(), QStringLiteral("00:00:00"));
    // The timer stopped: more time changes nothing and logs nothing more.
    StepWindowClock(5000);
    EXPECT_EQ(w->RemainingSeconds(), 0);
    EXPECT_EQ(CountLines(GetRecentLogLines(200, 0), marker), before + 1);
}

TEST_F(RetryDialogTest, ButtonsAndEscapeDecide)
{
    struct Case {
        const char* name;
        std::function<void(TFPRetryForm*)> act;
        int result;
    };
    const QList<Case> cases{
        {"retry", [](TFPRetryForm* w) { w->btnOK->click(); }, QDialog::Accepted},
        {"cancel", [](TFPRetryForm* w) { w->btnCancel->click(); }, QDialog::Rejected},
        {"escape", [](TFPRetryForm* w) { w->reject(); }, QDialog::Rejected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TFPRetryForm> w(CreateMmkForm<TFPRetryForm>());
        w->AddError(QStringLiteral("failure"));
        w->show();
        StepWindowClock(3000);
        c.act(w.get());
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(w->result(), c.result);
        // A closed dialog counts no further.
        const int left = w->RemainingSeconds();
        StepWindowClock(200000);
        EXPECT_EQ(w->RemainingSeconds(), left);
    }
}

TEST_F(RetryDialogTest, JobHandlerRetriesAutomaticallyOnlyOnce)
{
    int cancels = 0;
    const auto handler = FPRetryErrorHandler(nullptr, [&cancels] { ++cancels; });
    // Answers the dialog that the handler shows: by the clock or by a button.
    auto answer = [](const std::function<void(TFPRetryForm*)>& act) {
        QTimer::singleShot(0, [act] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* f = qobject_cast<TFPRetryForm*>(w); f && f->isVisible())
                    act(f);
        });
    };
    QList<bool> autoShown;
    auto byClock = [&autoShown](TFPRetryForm* f) {
        autoShown << f->AutoRetry();
        StepWindowClock(180000);
        // Without a countdown the dialog is still waiting: the user retries.
        if (f->isVisible())
            f->btnOK->click();
    };
    bool abort = true;
    answer(byClock);
    handler(QStringLiteral("first failure"), abort);
    EXPECT_FALSE(abort);
    answer(byClock);
    handler(QStringLiteral("second failure"), abort);
    EXPECT_FALSE(abort);
    EXPECT_EQ(autoShown, (QList<bool>{true, false}));
    EXPECT_EQ(cancels, 0);
    answer([](TFPRetryForm* f) { f->btnCancel->click(); });
    handler(QStringLiteral("third failure"), abort);
    EXPECT_TRUE(abort);
    EXPECT_EQ(cancels, 1);
}

TEST_F(RetryDialogTest, DrivenThroughMmkcli)
{
    RegistryWriteString(QStringLiteral("Settings"), QStringLiteral("Language"), QStringLiteral("DE"));
    GlobalConnection->CommitTrans();
    auto r = Mmkcli({"gui", "open TFPRetryForm \"Error one\" \"Error two\"", "dump fp-retry", "wait 1000", "dump fp-retry",
                     "wait 178000", "dump fp-retry"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("fp-retry|180|00:03:00|1|0|1\nerror|Error one\nerror|Error two\n"
                                    "fp-retry|179|00:02:59|1|0|1\nerror|Error one\nerror|Error two\n"
                                    "fp-retry|1|00:00:01|1|0|1\nerror|Error one\nerror|Error two\n"));
    // The last second closes the dialog, and with it the run.
    r = Mmkcli({"gui", "open TFPRetryForm Busy", "wait 180000"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Without the countdown it waits for the user however long it takes.
    r = Mmkcli({"gui", "open TFPRetryForm --no-auto Busy", "wait 200000", "dump fp-retry", "dump window"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("fp-retry|180|00:03:00|1|0|0\nerror|Busy\n"
                                    "window|TFPRetryForm|FPRetryForm|Melomark - Webservice-Aufruf fehlgeschlagen|444x371\n"));
}
