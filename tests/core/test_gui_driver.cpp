// The window driver of mmkcli: steps, questions, modal dialogs, the stepped
// window clock and screenshots, on its probe window.
#include "common/TestEnv.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using GuiRun = mmktest::RunResult;

// Puts "gui" in front of the arguments, so each element of args is one step or option of a single
// mmkcli run. Nothing carries over between runs here: each test opens its own window first.
GuiRun runGui(const QStringList& args)
{
    return mmktest::Mmkcli(QStringList{QStringLiteral("gui")} + args);
}

TEST(GuiDriver, SetsControlsAndDumpsThem)
{
    // The inner quotes keep the blank in the value: the step makes two assignments, "sTitle=A b"
    // and cKeepAlbum=1.
    const GuiRun r = runGui({QStringLiteral("open TEditTitleNrArtistAlbumForm"), QStringLiteral("set \"sTitle=A b\" cKeepAlbum=1"),
                             QStringLiteral("dump widgets")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The closing line break pins the end of the value, so a title of "A bc" would not match.
    EXPECT_TRUE(r.out.contains(QStringLiteral("widget|QLineEdit|sTitle|1|1|A b\n"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("widget|QCheckBox|cKeepAlbum|1|1|1\n"))) << r.out.toStdString();
}

TEST(GuiDriver, QuestionsTakeTheScriptedAnswersInOrder)
{
    // One answer for two questions. The dump after each press records lResult before the next
    // question can overwrite it.
    const GuiRun r = runGui({QStringLiteral("--answer"), QStringLiteral("No"), QStringLiteral("open GuiProbe"),
                             QStringLiteral("press Ask"), QStringLiteral("dump widgets"), QStringLiteral("press btAsk"),
                             QStringLiteral("dump widgets")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("question|confirmation|Melomark|Really?|No\n"))) << r.out.toStdString();
    // The second question finds no answer left and takes the default (Yes).
    EXPECT_TRUE(r.out.contains(QStringLiteral("question|confirmation|Melomark|Really?|Yes\n"))) << r.out.toStdString();
    // indexOf gives -1 for a text that is absent. With no at -1 the comparison alone would pass
    // for any yes found, hence the separate check that no is at least 0.
    const int no = r.out.indexOf(QStringLiteral("lResult|1|1|no"));
    const int yes = r.out.indexOf(QStringLiteral("lResult|1|1|yes"));
    EXPECT_GE(no, 0);
    EXPECT_GT(yes, no);
}

TEST(GuiDriver, StepsAfterAModalDialogActOnIt)
{
    // The press on btModal must not hold up the steps behind it: the text and the press on
    // btInnerOK have to reach the dialog while it is open, and lResult shows the typed text
    // afterwards.
    const GuiRun r = runGui({QStringLiteral("open GuiProbe"), QStringLiteral("press btModal"), QStringLiteral("set sInner=typed"),
                             QStringLiteral("press btInnerOK"), QStringLiteral("dump widgets")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("lResult|1|1|typed\n"))) << r.out.toStdString();
}

TEST(GuiDriver, AModalDialogLeftOpenAtTheEndIsCancelled)
{
    // No step closes the dialog, so the run has to end it by itself, and a dialog left over does
    // not count as a failure.
    const GuiRun r = runGui({QStringLiteral("open GuiProbe"), QStringLiteral("press btModal")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
}

TEST(GuiDriver, WaitStepsTheWindowClock)
{
    // The waits add up: 249 ms bring no tick, 1 more makes 250 and the first tick, and 1000 more
    // make 1250, which is five ticks of 250.
    const GuiRun r = runGui({QStringLiteral("open GuiProbe"), QStringLiteral("wait 249"), QStringLiteral("dump widgets"),
                             QStringLiteral("wait 1"), QStringLiteral("dump widgets"), QStringLiteral("wait 1000"),
                             QStringLiteral("dump widgets")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Counted from 0, field 5 of a widget line is the value. The lambda is called on the spot so
    // that the list can be const.
    const QStringList ticks = [&] {
        QStringList l;
        for (const QString& line : r.out.split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String("widget|QLabel|lTicks|")))
                l << line.section(QLatin1Char('|'), 5);
        return l;
    }();
    EXPECT_EQ(ticks, (QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("5")}));
}

TEST(GuiDriver, ShotWritesAPicture)
{
    const QString file = mmktest::FreshDir(QStringLiteral("guishot")) + QStringLiteral("/probe.png");
    const GuiRun r = runGui({QStringLiteral("open GuiProbe"), QStringLiteral("shot ") + file});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // P is no hex digit, so the escape ends after 89 and the four bytes compared open the PNG
    // signature.
    EXPECT_TRUE(f.read(8).startsWith("\x89PNG"));
}

TEST(GuiDriver, BadStepsFailWithTheirReason)
{
    // In each case the last step is the faulty one; the steps before it are valid, so the message
    // belongs to that last step.
    struct Case {
        QStringList steps;
        const char* message;
    };
    const Case cases[] = {
        {{QStringLiteral("open NoSuchWindow")}, "no window class NoSuchWindow"},
        {{QStringLiteral("open GuiProbe"), QStringLiteral("set nothing=1")}, "no control named nothing"},
        {{QStringLiteral("open GuiProbe"), QStringLiteral("press Nowhere")}, "no button Nowhere"},
        {{QStringLiteral("open GuiProbe"), QStringLiteral("wait soon")}, "must be a number"},
        {{QStringLiteral("open GuiProbe"), QStringLiteral("fly away")}, "unknown step fly"},
        {{QStringLiteral("open GuiProbe"), QStringLiteral("dump nothing")}, "nothing to dump as nothing"},
    };
    for (const Case& c : cases) {
        const GuiRun r = runGui(c.steps);
        EXPECT_NE(r.exitCode, 0) << c.steps.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String(c.message))) << r.err.toStdString();
    }
}

} // namespace

#include "core/QuestionService.h"

namespace {

TEST(ScriptedDialogs, InputBoxesAndFileDialogsTakeTheirQueuesThenCancel)
{
    TScriptedQuestionService s;
    s.QueueInput(QStringLiteral("first"));
    // Only a dialog for several files splits a queued text at "|"; both entries have the same form
    // to show the difference.
    s.QueueFile(QStringLiteral("/a.m3u|/b.m3u"));
    s.QueueFile(QStringLiteral("/c.m3u|/d.m3u"));
    TInputQuery q;
    q.Value = QStringLiteral("proposed");
    EXPECT_TRUE(s.Input(q));
    EXPECT_EQ(q.Value, QStringLiteral("first"));
    // The only queued input is used up by the first call, so this one returns false, as a
    // cancelled box does.
    EXPECT_FALSE(s.Input(q));
    TFileQuery many;
    many.Kind = TFileDialogKind::OpenMany;
    EXPECT_EQ(s.ChooseFiles(many), (QStringList{QStringLiteral("/a.m3u"), QStringLiteral("/b.m3u")}));
    TFileQuery one; // a single-file dialog keeps "|" as part of the name
    EXPECT_EQ(s.ChooseFiles(one), QStringList{QStringLiteral("/c.m3u|/d.m3u")});
    EXPECT_TRUE(s.ChooseFiles(one).isEmpty());
    // Cancelled requests are noted too: two inputs with one answer, three file dialogs with two.
    EXPECT_EQ(s.InputsAsked().size(), 2);
    EXPECT_EQ(s.FilesAsked().size(), 3);
}

} // namespace
