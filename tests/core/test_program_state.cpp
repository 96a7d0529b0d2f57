// Program-wide state, private main-window messages, the question service,
// language choice and the process figures.
#include "common/TestEnv.h"
#include "core/Language.h"
#include "core/MainMessages.h"
#include "core/ProcessStatus.h"
#include "core/ProgramState.h"
#include "core/QuestionService.h"
#include "core/Registry.h"

#include <QFile>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Stands in for the main window. Each main message adds one entry to got and one to texts, so the
// same index in both lists refers to the same message.
class Receiver : public QObject {
public:
    QList<std::tuple<int, qintptr, qintptr>> got;
    QStringList texts;
    bool event(QEvent* e) override
    {
        // The check must come before the cast, since event() also receives ordinary Qt events;
        // those go on to QObject.
        if (IsMainMessageEvent(e)) {
            const auto* m = static_cast<const TMainMessageEvent*>(e);
            got.append({m->Id, m->WParam, m->LParam});
            texts.append(m->Text);
            return true;
        }
        return QObject::event(e);
    }
};

} // namespace

TEST(ProgramState, WizardMetricsScaleWithTheScreenDensity)
{
    // Width, height and bar scale by ppi/96 from 95, 25 and 42. The offset is half the space the
    // button leaves in the bar, taken from the rounded values: at 120 ppi (53 - 31) / 2 = 11, at
    // 144 ppi (63 - 38) / 2 = 12.5, which becomes 12. At 96 ppi 8.5 likewise becomes 8.
    const struct {
        int ppi, width, height, bar, offset;
    } cases[] = {
        {96, 95, 25, 42, 8},
        {120, 119, 31, 53, 11},  // 52.5 rounds away from zero
        {144, 143, 38, 63, 12},  // offset 12.5 rounds to the even 12
        {192, 190, 50, 84, 17},
    };
    for (const auto& c : cases) {
        // The results land in program-wide variables, so each row overwrites those of the row
        // before.
        UpdateWizardMetrics(c.ppi);
        EXPECT_EQ(ScreenPixelsPerInch, c.ppi);
        EXPECT_EQ(WizardButtonWidth, c.width) << c.ppi;
        EXPECT_EQ(WizardButtonHeight, c.height) << c.ppi;
        EXPECT_EQ(WizardButtonBarHeight, c.bar) << c.ppi;
        EXPECT_EQ(WizardButtonOffset, c.offset) << c.ppi;
    }
}

TEST(ProgramState, FlagsHandlersAndTermination)
{
    EXPECT_TRUE(StartingUp);
    EXPECT_FALSE(IsJobRunning());
    QList<bool> applied;
    // The handler sees each change of the job flag, in order and before SetJobRunning returns, as
    // the list {true, false} shows.
    SetThreadExecutionStateHandler([&](bool running) { applied.append(running); });
    SetJobRunning(true);
    EXPECT_TRUE(IsJobRunning());
    SetJobRunning(false);
    EXPECT_EQ(applied, (QList<bool>{true, false}));
    // The lambda refers to a local list, so it must be removed before this test ends. The cancel
    // handler and the progress callback below are taken out for the same reason.
    SetThreadExecutionStateHandler(nullptr);

    // The return value says whether a handler was there to call, not whether anything was
    // cancelled.
    EXPECT_FALSE(CallJobCancelHandler(nullptr));
    int cancelled = 0;
    SetJobCancelHandler([&](QObject*) { ++cancelled; });
    EXPECT_TRUE(CallJobCancelHandler(nullptr));
    ClearJobCancelHandler();
    EXPECT_FALSE(HasJobCancelHandler());
    EXPECT_EQ(cancelled, 1);

    EXPECT_FALSE(CallMainProgressCallback(1, 2)) << "callers may report before the main window exists";
    QList<QPair<int, int>> progress;
    SetMainProgressCallback([&](int p, int m) { progress.append({p, m}); });
    EXPECT_TRUE(CallMainProgressCallback(3, 10));
    SetMainProgressCallback(nullptr);
    EXPECT_FALSE(HasMainProgressCallback());
    EXPECT_EQ(progress, (QList<QPair<int, int>>{{3, 10}}));

    EXPECT_EQ(DiscIDToken(), QStringLiteral("disc"));
    EXPECT_EQ(DiscIDTokenBlank(), QStringLiteral("disc "));
    // Three dots mean a four-part version number.
    EXPECT_EQ(FileVersionText().count(QLatin1Char('.')), 3);

    EXPECT_FALSE(IsApplicationTerminating());
    // ShuttingDown alone is enough to count as terminating. It is set back to false before
    // TerminateApplication(), so the next check proves the second route on its own.
    ShuttingDown = true;
    EXPECT_TRUE(IsApplicationTerminating()) << "true from the start of the main window's destruction";
    ShuttingDown = false;
    TerminateApplication();
    EXPECT_TRUE(IsApplicationTerminating());
    // The state belongs to the whole process. Left set, it would make PostMainMessage refuse
    // everything in later tests.
    ResetApplicationTerminating();
}

TEST(MainMessages, PostedToTheRegisteredReceiverOnlyWhileAllowed)
{
    EXPECT_FALSE(PostMainMessage(WM_EXPANDCOLLAPSEALL, 0, 0)) << "no receiver yet";
    Receiver r;
    RegisterMainMessageReceiver(&r);
    EXPECT_EQ(MainWindowHandle(), &r);
    EXPECT_TRUE(PostMainMessage(WM_REFRESHLIST, -1, 0));
    EXPECT_TRUE(PostMainMessage(WM_ACTIVATEMAINFORM));
    // Ids just outside the range from MMK_MESSAGE_FIRST to MMK_MESSAGE_LAST are refused even
    // though a receiver is registered.
    EXPECT_FALSE(PostMainMessage(MMK_MESSAGE_FIRST - 1, 0, 0));
    EXPECT_FALSE(PostMainMessage(MMK_MESSAGE_LAST + 1, 0, 0));
    {
        // The status text travels with its own copy: the caller's string may
        // change or go before the main window takes the message.
        QString text = QStringLiteral("Alben aktualisieren...");
        EXPECT_TRUE(PostMainStatusText(text));
        text = QStringLiteral("changed");
    }
    // Only new posts are dropped. The three messages queued before this point stay in the queue
    // and are still delivered below.
    TerminateApplication();
    EXPECT_FALSE(PostMainMessage(WM_EXPANDCOLLAPSEALL, 0, 0)) << "dropped while terminating";
    EXPECT_FALSE(PostMainStatusText(QStringLiteral("late"))) << "dropped while terminating";
    ResetApplicationTerminating();
    // Delivers the queued events to this receiver at once, without running an event loop. Until
    // here r.got is empty, because posting does not call the receiver directly.
    QCoreApplication::sendPostedEvents(&r);
    ASSERT_EQ(r.got.size(), 3);
    EXPECT_EQ(r.got[0], std::make_tuple(WM_REFRESHLIST, qintptr(-1), qintptr(0)));
    EXPECT_EQ(std::get<0>(r.got[1]), WM_ACTIVATEMAINFORM);
    EXPECT_EQ(std::get<0>(r.got[2]), WM_STATUSTEXT);
    EXPECT_EQ(r.texts[2], QStringLiteral("Alben aktualisieren..."));
    // Must happen before r goes out of scope, or the program would keep a pointer to a destroyed
    // receiver.
    UnregisterMainMessageReceiver(&r);
    EXPECT_EQ(MainWindowHandle(), nullptr);
}

TEST(QuestionService, ScriptedAnswersDefaultsAndRecord)
{
    auto service = std::make_shared<TScriptedQuestionService>();
    SetQuestionService(service);
    // Answers are separated by commas and used in order. "+checked" also ticks the verification
    // box, and a number selects a custom button by its id.
    ASSERT_TRUE(service->QueueAnswers(QStringLiteral("No, Retry+checked, 101")));
    // One unknown word rejects the whole script. The valid "Yes" in front of it is not queued
    // either, so three answers remain pending.
    EXPECT_FALSE(service->QueueAnswers(QStringLiteral("Yes,Perhaps")));
    EXPECT_EQ(service->PendingAnswers(), 3);

    EXPECT_FALSE(AskYesNo(QStringLiteral("Weiter?")));
    TQuestion q;
    q.Text = QStringLiteral("Fehler");
    q.Kind = TQuestionKind::Error;
    q.Buttons = {qbRetry, qbCancel};
    q.VerificationText = QStringLiteral("Nicht mehr fragen");
    const TQuestionAnswer a = AskQuestion(q);
    EXPECT_EQ(a.Button, qbRetry);
    EXPECT_TRUE(a.VerificationChecked);
    TQuestion custom;
    // Custom buttons carry their own ids, here 100 and 101, and the answer returns the id. The
    // queued "101" therefore picks "Zwei".
    custom.CustomButtons = {{100, QStringLiteral("Eins"), {}}, {101, QStringLiteral("Zwei"), {}}};
    EXPECT_EQ(AskQuestion(custom).Button, 101);
    // The queue is empty: default buttons answer.
    EXPECT_TRUE(AskYesNo(QStringLiteral("Sicher?"), true));
    EXPECT_EQ(MessageBoxQuestion(QStringLiteral("x"), TQuestionKind::Warning, {qbYes, qbNo, qbCancel}, qbCancel), qbCancel);
    // No default is set for this question, so with an empty queue its first custom button answers.
    EXPECT_EQ(AskQuestion(custom).Button, 100);

    const QList<TQuestion> asked = service->Asked();
    // Scripted and default answers are recorded alike: three questions took an answer from the
    // queue and three fell back to a default.
    ASSERT_EQ(asked.size(), 6);
    EXPECT_EQ(asked[0].Caption, QStringLiteral("Melomark"));
    EXPECT_EQ(asked[0].Text, QStringLiteral("Weiter?"));
    EXPECT_EQ(asked[1].Kind, TQuestionKind::Error);
    SetQuestionService(nullptr);
}

TEST(QuestionService, DriverAnswersFromTheEnvironmentAndRecordsQuestions)
{
    const QString record = mmktest::FreshDir(QStringLiteral("q")) + QStringLiteral("/asked.txt");
    // Both calls below get "No" from this one-word script, so each call starts it afresh instead
    // of using it up.
    qputenv("MMK_ANSWERS", "No");
    qputenv("MMK_QUESTIONS", record.toUtf8());
    auto r = mmktest::Mmkcli({QStringLiteral("call"), QStringLiteral("AskYesNo"), QStringLiteral("Löschen?")});
    EXPECT_EQ(r.out.trimmed(), QStringLiteral("False"));
    r = mmktest::Mmkcli({QStringLiteral("call"), QStringLiteral("MessageBoxQuestion"), QStringLiteral("Wirklich?"),
                         QStringLiteral("Yes,No,Cancel"), QStringLiteral("Cancel")});
    EXPECT_EQ(r.out.trimmed(), QStringLiteral("No"));
    // Without a script the default button given as the last argument answers, here Cancel.
    qunsetenv("MMK_ANSWERS");
    r = mmktest::Mmkcli({QStringLiteral("call"), QStringLiteral("MessageBoxQuestion"), QStringLiteral("Noch?"),
                         QStringLiteral("Yes,No,Cancel"), QStringLiteral("Cancel")});
    EXPECT_EQ(r.out.trimmed(), QStringLiteral("Cancel"));
    qunsetenv("MMK_QUESTIONS");
    QFile f(record);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // One line per question from three separate calls, so the record is appended to and not
    // rewritten. A line ends with caption and text, separated by "|".
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].endsWith(QString::fromUtf8("|Melomark|Löschen?")));
}

TEST(Language, CodesChoiceHelpFileAndCatalog)
{
    // One-, two- and three-letter forms are accepted in either case and become the three-letter
    // code. Anything else gives an empty string.
    const struct {
        const char* in;
        const char* out;
    } codes[] = {{"D", "DEU"}, {"de", "DEU"}, {"Deu", "DEU"}, {"en", "ENU"}, {"ENU", "ENU"}, {"fr", ""}, {"", ""}};
    for (const auto& c : codes)
        EXPECT_EQ(NormalizeLanguageCode(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;

    // The test home stores German for the other tests: this one starts without.
    RegistryDeleteValue(QStringLiteral("Settings"), QStringLiteral("Language"));
    InitLanguage();
    EXPECT_EQ(CurrentLanguage(), QStringLiteral("ENU")) << "English without a stored language";
    EXPECT_EQ(GetHelpFileName(), QStringLiteral("Melomark-EN.chm"));
    EXPECT_EQ(MmkTr("Programm wird beendet."), QStringLiteral("The program will now end.")) << "the English catalog is installed";

    // An unsupported code falls back to German, unlike a missing registry value, which gave
    // English above. The false argument keeps the choice out of the registry, as the last check of
    // this block confirms.
    SetLanguage(QStringLiteral("xx"), false);
    EXPECT_EQ(CurrentLanguage(), QStringLiteral("DEU"));
    EXPECT_EQ(GetHelpFileName(), QStringLiteral("Melomark.chm"));
    // The German text is itself the lookup key, so in German it comes back unchanged.
    EXPECT_EQ(MmkTr("Programm wird beendet."), QStringLiteral("Programm wird beendet."));
    EXPECT_FALSE(RegistryValueExists(QStringLiteral("Settings"), QStringLiteral("Language")));

    // A short code in the registry is normalized when it is read; SetLanguage with true stores the
    // normalized form, so "DE" is written as "DEU".
    RegistryWriteString(QStringLiteral("Settings"), QStringLiteral("Language"), QStringLiteral("EN"));
    InitLanguage();
    EXPECT_EQ(CurrentLanguage(), QStringLiteral("ENU"));
    SetLanguage(QStringLiteral("DE"), true);
    EXPECT_EQ(RegistryReadStringDefault(QStringLiteral("Settings"), QStringLiteral("Language"), QString()), QStringLiteral("DEU"));
    InitLanguage();
    EXPECT_EQ(CurrentLanguage(), QStringLiteral("DEU"));
}

TEST(ProcessStatus, FiguresFromProc)
{
    // The impossible start values make the checks fail if the call leaves its outputs untouched.
    double total = -1, available = -1;
    TProcessStatusAPI::GetPhysicalMemoryMB(total, available);
    EXPECT_GT(total, 0);
    EXPECT_GT(available, 0);
    EXPECT_LE(available, total);
    EXPECT_GT(TProcessStatusAPI::GetVirtualSizeMB(), 1);
    double ws = 0, pf = -1;
    TProcessStatusAPI::GetProcessMemoryMB(ws, pf);
    EXPECT_GT(ws, 0);
    EXPECT_GE(pf, 0);
    EXPECT_GT(TProcessStatusAPI::GetFreeMemoryMB(), 10);
    EXPECT_NO_THROW(TProcessStatusAPI::EnsureFreeMemory(false));
    // A program can be given by its bare name, in any letter case, or by its full path as in the
    // next check.
    EXPECT_TRUE(TProcessStatusAPI::IsProcessRunning(QCoreApplication::applicationFilePath().section(QLatin1Char('/'), -1).toUpper()));
    EXPECT_TRUE(TProcessStatusAPI::IsProcessRunning(QCoreApplication::applicationFilePath()));
    EXPECT_FALSE(TProcessStatusAPI::IsProcessRunning(QStringLiteral("no-such-program-4711")));
    double maximum = 0, suggestion = 0;
    CalcMemoryBudget(10, maximum, suggestion);
    EXPECT_GT(maximum, 0);
    EXPECT_EQ(suggestion, 50) << "at least 50";
    CalcMemoryBudget(1000, maximum, suggestion);
    // The exact suggestion is not fixed here, only that it is a multiple of 25.
    EXPECT_EQ(std::fmod(suggestion, 25.0), 0.0);
    EXPECT_FALSE(IsWow64());
}

TEST(Language, VersionChangeAsksOnlyBeforeADowngradeOfMajorOrMinor)
{
    auto questions = std::make_shared<TScriptedQuestionService>();
    SetQuestionService(questions);
    // Counts how often the callback runs. It runs on the first start, when no version is stored,
    // and the count is still 1 at the end: neither the upgrade nor the accepted downgrade calls
    // it.
    int cleared = 0;
    const auto clear = [&] { ++cleared; };
    const QString running = QStringLiteral("16.0.0.1584");
    const auto stored = [] { return RegistryReadStringDefault(QString(), QStringLiteral("VersionNumber"), QString()); };

    EXPECT_TRUE(CheckVersionChange(running, clear)) << "first run";
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(stored(), running);

    // Build 1000 is older than the running 1584, which makes this an upgrade: it is accepted
    // without a question and sets NewVersionInstalled.
    RegistryWriteString(QString(), QStringLiteral("VersionNumber"), QStringLiteral("16.0.0.1000"));
    EXPECT_TRUE(CheckVersionChange(running, clear));
    EXPECT_TRUE(NewVersionInstalled);
    EXPECT_TRUE(questions->Asked().isEmpty());

    // Build 2000 is newer than the running one, but both are 16.0. Only major and minor decide
    // about the question, so the stored number is lowered to 1584 without asking.
    RegistryWriteString(QString(), QStringLiteral("VersionNumber"), QStringLiteral("16.0.0.2000"));
    EXPECT_TRUE(CheckVersionChange(running, clear)) << "a newer build of the same major.minor";
    EXPECT_TRUE(questions->Asked().isEmpty());
    EXPECT_EQ(stored(), running);

    // 17.2 is above the running 16.0, so the user is asked, and the question names both versions
    // as major.minor.
    RegistryWriteString(QString(), QStringLiteral("VersionNumber"), QStringLiteral("17.2.0.1"));
    questions->QueueAnswer(qbNo);
    EXPECT_FALSE(CheckVersionChange(running, clear));
    ASSERT_EQ(questions->Asked().size(), 1);
    EXPECT_TRUE(questions->Asked()[0].Text.contains(QStringLiteral("16.0")));
    EXPECT_TRUE(questions->Asked()[0].Text.contains(QStringLiteral("17.2")));
    EXPECT_EQ(stored(), QStringLiteral("17.2.0.1")) << "a declined run stores nothing";
    questions->QueueAnswer(qbYes);
    EXPECT_TRUE(CheckVersionChange(running, clear));
    EXPECT_EQ(stored(), running);
    EXPECT_EQ(cleared, 1);
    SetQuestionService(nullptr);
}
