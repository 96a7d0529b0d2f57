// The batch lookup of lyrics over the library and its wizard, and the lyrics
// editor: previews stored, titles with lyrics skipped unless forced, a title
// whose page never answers passed over, the closing texts.
#include "LyricsTestSupport.h"
#include "ResearchTestSupport.h"

#include "core/QuestionService.h"
#include "core/ui/RootForm.h"
#include "online/LyricsRun.h"
#include "online/ui/EditLyricsForm.h"
#include "online/ui/WizardSearchLyricsForm.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

using namespace lyricstest;
using researchtest::CountOf;
using researchtest::Exec;

namespace {

// Reads the preview row alone, so a title without one gives a null string. A text returned here
// shows that the run stored a preview; it says nothing about the title's own row.
QString PreviewLyrics(int trackId)
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select lyrics from title where trackid = ? and preview = 1");
    q->Params = {trackId};
    q->Open();
    return q->IsEmpty() ? QString() : q->Fields(0)->AsString();
}

// Each test gets a fresh library, a local server with canned answers and a scripted question
// service. Outcomes and the server's request counts add up over a whole test, so a test with
// several runs compares running totals, not counts per run.
class LyricsRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        onlinetest::AllowLoopbackOnly();
        // The spacing is reached through a static call and not through a run, so it is reset here
        // rather than carried over from the test before.
        TLyricsAccess::Spacing().Reset();
        researchtest::CreateResearchLibrary();
        // 100 Come Together: found; 102 Here Comes the Sun: its page never
        // answers; every other title: not found.
        m_server.Song(QStringLiteral("The Beatles"), QStringLiteral("Come Together"),
                      Answer(QStringLiteral("Here"), QStringLiteral("wiki/come")));
        m_server.PageAt(QStringLiteral("wiki/come"), Page("<div class='lyricbox'>Here come old flat top<br>He come grooving</div>"));
        m_server.Song(QStringLiteral("The Beatles"), QStringLiteral("Here Comes the Sun"), Answer(QStringLiteral("Sun"), QStringLiteral("wiki/sun")));
        // The search for 102 succeeds and only its page hangs, so the title can end only through
        // the time limit that the run is given.
        m_server.HangingPage(QStringLiteral("wiki/sun"));
        // The empty artist and title stand for whatever has no entry of its own; 101 and 104 are
        // answered from here.
        m_server.Song(QString(), QString(), Answer(QStringLiteral("NOT FOUND"), QString()));
        // The answers are registered before the start. If the server fails to start, the test body
        // is not run, but TearDown still is.
        ASSERT_TRUE(m_server.Start());
        m_questions = std::make_shared<TScriptedQuestionService>();
        SetQuestionService(m_questions);
    }
    void TearDown() override
    {
        // The question service is set globally, so it is taken out again before the next fixture
        // puts in its own.
        SetQuestionService(nullptr);
        TWebRequest::SetHostResolver(nullptr);
        FreeGlobalConnection();
    }
    // Must be called before Run. It points the run at the local server, removes the pause between
    // requests and records each outcome in the order it is reported.
    void Prepare(TLyricsRun& run)
    {
        run.ServiceURL = m_server.Root();
        run.SpacingMs = 0;
        // Bounds the wait for the hanging page of 102, which would otherwise hold up the whole
        // run.
        run.TitleTimeLimitMs = 1500;
        run.OnOutcome = [this](int id, const QString&, const QString&, TLyricsOutcome o) { m_outcomes << qMakePair(id, o); };
    }
    LyricsServer m_server;
    std::shared_ptr<TScriptedQuestionService> m_questions;
    QList<QPair<int, TLyricsOutcome>> m_outcomes;
};

TEST_F(LyricsRun, StoresPreviewsAndGoesOnAfterAPageThatNeverAnswers)
{
    TLyricsRun run;
    Prepare(run);
    // One id for each way a title can end: 100 is found, 102 runs into the time limit, 104 has no
    // lyrics and 999 is not in the library. That gives a total of 4 but only 3 processed.
    run.TrackIds = {100, 102, 104, 999};
    run.Run();
    const TLyricsRunStats& s = run.Stats();
    EXPECT_EQ(s.Total, 4);
    EXPECT_EQ(s.Processed, 3); // 999 has no row
    // The timeout of 102 counts as not found, just like the plain miss of 104.
    EXPECT_EQ(s.NotFound, 2);
    EXPECT_EQ(s.Saved, 1);
    const QList<QPair<int, TLyricsOutcome>> expected{
        {100, TLyricsOutcome::Found}, {102, TLyricsOutcome::NotFound}, {104, TLyricsOutcome::NotFound}};
    EXPECT_EQ(m_outcomes, expected);
    // The line break tag of the page has become a line feed in the stored text.
    EXPECT_EQ(PreviewLyrics(100), QStringLiteral("Here come old flat top\nHe come grooving"));
    EXPECT_EQ(CountOf(QStringLiteral("select count(*) from title where preview = 1")), 1);
    // One search each for 100, 102 and 104; the missing row 999 causes no request.
    EXPECT_EQ(m_server.CountTo(QStringLiteral("/api.php")), 3);
    EXPECT_EQ(TLyricsRun::ClosingMessage(false, s.Total, s.Processed, s.NotFound),
              QStringLiteral("Die Suche nach Liedtexten wurde abgeschlossen.\n3 Dateien wurden verarbeitet. 2 Liedtexte konnten nicht gefunden werden."));
}

// A lyrics service whose name is not found: said once, in words, and the
// run ends instead of counting every title as not found.
TEST_F(LyricsRun, AServiceNotReachedEndsTheRunSayingSo)
{
    TLyricsRun run;
    Prepare(run);
    // The top-level domain invalid is reserved and never resolves, so the failure is in the name
    // lookup and not in a refused connection.
    run.ServiceURL = QStringLiteral("http://lyrics.invalid/");
    int retries = 0;
    // Would abort if asked, but the count must stay at 0: an unknown host ends the run without
    // offering a retry.
    run.OnRetryQuery = [&retries](const QString&, bool& abort) {
        ++retries;
        abort = true;
    };
    run.TrackIds = {100, 102, 104};
    run.Run();
    EXPECT_EQ(run.Failure(), QStringLiteral("Der Liedtextdienst ist nicht erreichbar (Name lyrics.invalid nicht gefunden)"));
    EXPECT_EQ(run.Stats().NotFound, 0);
    EXPECT_EQ(run.Stats().Saved, 0);
    EXPECT_EQ(retries, 0);
    // Leaves open whether the first title is still reported; a second outcome would mean that the
    // run had gone on.
    EXPECT_LE(m_outcomes.size(), 1);
    EXPECT_EQ(m_server.CountTo(QStringLiteral("/api.php")), 0);
    // Its closing text says why, and claims no lyrics found or missing.
    EXPECT_EQ(TLyricsRun::FailureMessage(run.Failure(), run.Stats().Total, run.Stats().Processed, run.Stats().NotFound),
              QStringLiteral("Der Liedtextdienst ist nicht erreichbar (Name lyrics.invalid nicht gefunden)\nDie Suche nach Liedtexten wurde abgebrochen."));
}

TEST_F(LyricsRun, TitlesWithLyricsAreSkippedUnlessForced)
{
    Exec(QStringLiteral("update title set lyrics = 'Known words' where trackid <> 104"));
    GlobalConnection->CommitTrans();
    {
        TLyricsRun run;
        Prepare(run);
        run.TrackIds = {101};
        run.Run();
        // A title named by its id is still reported when it is passed over, but no request is sent
        // for it.
        EXPECT_EQ(m_outcomes.value(0).second, TLyricsOutcome::Skipped);
        EXPECT_EQ(m_server.CountTo(QStringLiteral("/api.php")), 0);
    }
    {
        // The whole library: only the title without lyrics.
        TLyricsRun run;
        Prepare(run);
        // With TrackIds left empty the run picks its own titles. Those with lyrics are not even
        // counted, so the total is 1 and not the size of the library.
        run.Run();
        EXPECT_EQ(run.Stats().Total, 1);
        // Index 1, because index 0 is the skipped 101 of the block before.
        EXPECT_EQ(m_outcomes.value(1).first, 104);
        EXPECT_EQ(m_server.CountTo(QStringLiteral("/api.php")), 1);
    }
    {
        TLyricsRun run;
        Prepare(run);
        run.TrackIds = {101, 100};
        run.ForceRecalc = true;
        // Forced, both titles are looked up although they have lyrics: 101 is not found and 100 is
        // saved, so the requests go from 1 to 3.
        run.Run();
        EXPECT_EQ(run.Stats().Saved, 1);
        EXPECT_EQ(m_server.CountTo(QStringLiteral("/api.php")), 3);
        EXPECT_EQ(PreviewLyrics(100), QStringLiteral("Here come old flat top\nHe come grooving"));
    }
}

TEST_F(LyricsRun, ClosingTexts)
{
    // The rows cover the wording for none, one and several. In the last one 5 titles were planned
    // and 2 processed: the text names the 2.
    const struct {
        bool cancelled;
        int total, processed, missing;
        const char* text;
    } cases[] = {
        {false, 0, 0, 0, "Die Suche nach Liedtexten wurde abgeschlossen.\nKeine Dateien zu verarbeiten."},
        {false, 1, 1, 0, "Die Suche nach Liedtexten wurde abgeschlossen.\nEine Datei wurde verarbeitet. Alle Liedtexte wurden erfolgreich ermittelt."},
        {true, 5, 2, 1, "Die Suche nach Liedtexten wurde abgebrochen.\n2 Dateien wurden verarbeitet. Ein Liedtext konnte nicht gefunden werden."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TLyricsRun::ClosingMessage(c.cancelled, c.total, c.processed, c.missing), QString::fromUtf8(c.text)) << c.text;
}

TEST_F(LyricsRun, WizardReportsNothingToDoAndRunsWithoutAPowerAction)
{
    Exec(QStringLiteral("update title set lyrics = 'Known words'"));
    GlobalConnection->CommitTrans();
    std::unique_ptr<TWizardSearchLyricsForm> w(CreateMmkForm<TWizardSearchLyricsForm>());
    w->ServiceURL = m_server.Root();
    w->SpacingMs = 0;
    // Cleared explicitly, since a forced run would look up every title and leave nothing of the
    // case tested here.
    w->cForceRecalc->setChecked(false);
    w->FinishClick();
    EXPECT_EQ(w->LastMessage(), QStringLiteral("Die Suche nach Liedtexten wurde abgeschlossen.\nKeine Dateien zu verarbeiten."));
    // Stops here on an empty list, because last() below needs an element.
    ASSERT_FALSE(m_questions->Asked().isEmpty());
    // The closing text is also the last thing asked, so no further question follows it.
    EXPECT_EQ(m_questions->Asked().last().Text, w->LastMessage());
    EXPECT_FALSE(w->LyricsSaved());
    EXPECT_EQ(m_server.CountTo(QStringLiteral("/api.php")), 0);
}

TEST_F(LyricsRun, WizardStoresWhatItFinds)
{
    std::unique_ptr<TWizardSearchLyricsForm> w(CreateMmkForm<TWizardSearchLyricsForm>());
    w->ServiceURL = m_server.Root();
    w->SpacingMs = 0;
    w->TitleTimeLimitMs = 1500;
    w->TrackIds = {100, 101};
    QStringList titles;
    w->OnTitleStarted = [&titles](const QString& artist, const QString& title) { titles << artist + QStringLiteral(": ") + title; };
    w->FinishClick();
    // Titles are announced in the order of TrackIds, including the one that is then not found.
    EXPECT_EQ(titles, QStringList({QStringLiteral("The Beatles: Come Together"), QStringLiteral("The Beatles: Something")}));
    EXPECT_TRUE(w->LyricsSaved());
    EXPECT_EQ(PreviewLyrics(100), QStringLiteral("Here come old flat top\nHe come grooving"));
    EXPECT_EQ(w->LastMessage(),
              QStringLiteral("Die Suche nach Liedtexten wurde abgeschlossen.\n2 Dateien wurden verarbeitet. Ein Liedtext konnte nicht gefunden werden."));
    EXPECT_EQ(w->lChecked->text(), QStringLiteral("2"));
}

TEST(LyricsEditor, EscapeAfterAChangeAsks)
{
    auto questions = std::make_shared<TScriptedQuestionService>();
    SetQuestionService(questions);
    // Yes closes as accepted, No as rejected, and Cancel keeps the editor open. The last row
    // changes nothing, so no answer is queued and no question may come.
    const struct {
        const char* answer;
        bool change;
        int result; // -1: still open
    } cases[] = {{"Yes", true, QDialog::Accepted}, {"No", true, QDialog::Rejected}, {"Cancel", true, -1}, {"", false, QDialog::Rejected}};
    for (const auto& c : cases) {
        questions->Clear();
        if (*c.answer)
            questions->QueueAnswers(QString::fromLatin1(c.answer));
        std::unique_ptr<TEditLyricsForm> w(CreateMmkForm<TEditLyricsForm>());
        w->SetLyrics(QStringLiteral("Line one\nLine two"));
        // Loading the text does not count as a change; only the edit below does.
        EXPECT_FALSE(w->Modified());
        if (c.change)
            w->mLyrics->appendPlainText(QStringLiteral("Line three"));
        // Neither Accepted nor Rejected has the value -1, so finding it after reject() shows that
        // the dialog was not closed.
        w->setResult(-1);
        w->show();
        // Escape in a QDialog ends in reject(), so calling it directly takes the same path without
        // a key event.
        w->reject();
        EXPECT_EQ(w->result(), c.result) << c.answer;
        EXPECT_EQ(questions->Asked().size(), c.change ? 1 : 0) << c.answer;
        if (c.change) {
            // The edited text is kept whichever answer was given.
            EXPECT_EQ(w->GetLyrics(), QStringLiteral("Line one\nLine two\nLine three"));
        }
    }
    SetQuestionService(nullptr);
}

} // namespace
