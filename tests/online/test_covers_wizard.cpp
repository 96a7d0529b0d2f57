// The cover wizard: its checks before a run, the size rule, a run against a
// local server, and a cancel that ends the run without the power action.
#include "CoverTestSupport.h"

#include "core/PowerSave.h"
#include "core/QuestionService.h"
#include "core/ui/RootForm.h"
#include "database/PictureSize.h"
#include "database/Settings.h"
#include "online/ui/WizardSearchAlbumCoverForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace covertest;

namespace {

// Records what the wizard would do to the computer.
class RecordingPower : public IPowerBackend {
public:
    // Describes a computer that can suspend but not hibernate.
    bool CanHibernate() override { return false; }
    bool CanSuspend() override { return true; }
    bool Hibernate() override { return Note("hibernate"); }
    bool Suspend() override { return Note("suspend"); }
    bool PowerOff() override { return Note("poweroff"); }
    QStringList Actions;

private:
    // Notes the action and reports success, so the wizard goes on as if the computer had obeyed.
    // The list keeps the order and would show an action taken twice.
    bool Note(const char* what)
    {
        Actions << QLatin1String(what);
        return true;
    }
};

// Builds a wizard over a small cover library with its network traffic, questions and power actions
// redirected. FinishClick returns when the run is over, so the tests read results directly after
// it.
class CoverWizard : public ::testing::Test {
protected:
    // The question service and the power backend are installed before the form is created, so the
    // form meets the redirected ones from its first moment.
    void SetUp() override
    {
        CreateCoverLibrary();
        FenceAndFreshCache();
        TGetAlbumCoverThread::ResetPacing();
        PointLastFMAt(server);
        SetQuestionService(questions);
        SetPowerBackend(power);
        w = CreateMmkForm<TWizardSearchAlbumCoverForm>(nullptr);
        // The wizard hands its search threads to this callback, which turns them towards the local
        // server. It captures the fixture, so the form must not outlive it.
        w->ConfigureThread = [this](TGetAlbumCoverThread& t) { PointAt(t, server); };
        // Answers a failed connection with "abort" at once; otherwise a failing source would ask
        // the user whether to try again.
        w->RetryQuery = [](QWidget*, const QString&, bool& abort) { abort = true; };
    }
    void TearDown() override
    {
        // The form goes first and the threads are then waited for, because a thread still running
        // could use the resolver, the caches or the database connection that are taken away below.
        delete w;
        PumpUntil([] { return RunningThreadCount() == 0; });
        SetQuestionService(nullptr);
        SetPowerBackend(nullptr);
        FreeHTTPCaches();
        TWebRequest::SetHostResolver(nullptr);
        FreeGlobalConnection();
    }
    // Returns the texts of the recorded questions in the order asked. Confirmations are among them
    // as well as errors.
    QStringList ErrorsAsked() const
    {
        QStringList list;
        for (const TQuestion& q : questions->Asked())
            list << q.Text;
        return list;
    }
    CoverServer server;
    std::shared_ptr<TScriptedQuestionService> questions = std::make_shared<TScriptedQuestionService>();
    std::shared_ptr<RecordingPower> power = std::make_shared<RecordingPower>();
    // Owned by the fixture through a plain pointer. Tests that replace the form delete the old one
    // and store the new one here, so that TearDown frees the last.
    TWizardSearchAlbumCoverForm* w = nullptr;
};

} // namespace

TEST_F(CoverWizard, WithoutAProviderItRefusesToStart)
{
    // Some sources may be ticked when the form opens, so the five boxes are cleared explicitly.
    for (QCheckBox* c : {w->cAmazon, w->cGoogle, w->cLastfm, w->cCoverArtArchive, w->cDiscogs})
        c->setChecked(false);
    w->FinishClick();
    EXPECT_EQ(ErrorsAsked(), QStringList{QStringLiteral("Bitte wählen Sie mindestens einen Suchanbieter aus!")});
    // The refusal leaves the wizard on its first page, where the choice can be corrected.
    EXPECT_EQ(w->GetActivePageIndex(), 0);
    EXPECT_FALSE(w->RunFinished());
    EXPECT_TRUE(server.Requests().isEmpty());
}

TEST_F(CoverWizard, APictureCountOutsideOneToSixIsRefused)
{
    // The nearest values outside the range on both sides, then a text that is no number and an
    // empty field; the four get the same message.
    for (const char* typed : {"0", "7", "x", ""}) {
        // Forgets the previous round's message, so that the comparison below also proves exactly
        // one message per attempt.
        questions->Clear();
        w->cImageCount->setEditText(QLatin1String(typed));
        EXPECT_FALSE(w->Validate()) << typed;
        EXPECT_EQ(ErrorsAsked(), QStringList{QStringLiteral("Ungültige Anzahl!\r\nBitte Geben Sie einen Wert zwischen 1 und 6 ein.")}) << typed;
    }
    questions->Clear();
    // The upper limit itself is still accepted, without a question.
    w->cImageCount->setEditText(QStringLiteral("6"));
    EXPECT_TRUE(w->Validate());
    EXPECT_TRUE(questions->Asked().isEmpty());
}

TEST_F(CoverWizard, SizesAndQualityKeepToOneRule)
{
    // The first three texts are typed, the last three expected. Sizes are held to 64 to 4096 and
    // the quality to 50 to 100, so 5000 becomes 4096, 10 becomes 64 and 101 becomes 100, while
    // values on a limit stay.
    struct Case {
        const char *x, *y, *q;
        const char *ex, *ey, *eq;
    } cases[] = {
        {"5000", "10", "20", "4096", "64", "50"},
        {"640", "480", "85", "640", "480", "85"},
        {"64", "4096", "101", "64", "4096", "100"},
        {"63", "3000", "49", "64", "3000", "50"},
    };
    for (const Case& c : cases) {
        w->sMaxX->setText(QLatin1String(c.x));
        w->sMaxY->setText(QLatin1String(c.y));
        w->sJpgQiality->setText(QLatin1String(c.q));
        // Unlike the picture count, a size or quality out of range is corrected and not refused:
        // Validate returns true and writes the corrected value back into the field.
        ASSERT_TRUE(w->Validate());
        EXPECT_EQ(w->sMaxX->text(), QLatin1String(c.ex));
        EXPECT_EQ(w->sMaxY->text(), QLatin1String(c.ey));
        EXPECT_EQ(w->sJpgQiality->text(), QLatin1String(c.eq));
        // The settings may be absent, in which case the fields are all that is checked. Where they
        // exist they must hold the corrected values and not the typed ones.
        if (const TSettings* s = GlobalSettings()) {
            EXPECT_EQ(s->ResizeX, QString::fromLatin1(c.ex).toInt());
            EXPECT_EQ(s->JpgQuality, QString::fromLatin1(c.eq).toInt());
        }
    }
    // The settings' range (ResizeX, ResizeY).
    EXPECT_EQ(ClampCoverSize(3000), 3000);
    EXPECT_EQ(ClampCoverSize(5000), PictureSizeMax);
    EXPECT_EQ(ClampCoverSize(10), PictureSizeMin);
    EXPECT_EQ(ClampJpgQuality(20), 50);
}

TEST_F(CoverWizard, ARunImportsAndEndsWithThePowerActionChosen)
{
    // The archive's answer points to a picture on the same server, so the second step, fetching
    // the image, also stays local. Album 21 gets no such answer, which is why it ends without a
    // picture.
    server.Set("/release/mb-20", 200, CaaAnswer(server.Root() + QStringLiteral("img/front.jpg")), "application/json");
    server.Set("/img/front.jpg", 200, NoisePicture("JPG", 120, 120), "image/jpeg");
    w->cLastfm->setChecked(false);
    w->cDiscogs->setChecked(false);
    w->cCoverArtArchive->setChecked(true);
    w->cImageCount->setCurrentIndex(0);
    w->cSearchSubset->setChecked(false);
    w->cLrtSuspend->setChecked(true);
    w->AlbumIds = {20, 21};
    w->FinishClick();
    EXPECT_TRUE(w->RunFinished());
    EXPECT_EQ(w->ImportedCount(), 1);
    EXPECT_EQ(w->lWait->text(), QStringLiteral("Suchlauf erfolgreich beendet."));
    // A line reads id, artist, album and number of pictures taken. The albums are not handled in
    // the order of AlbumIds: 21 (Harbour) comes before 20 (Lanterns).
    EXPECT_EQ(w->RunLines(), (QStringList{QStringLiteral("21|Harbour|Tides|0"), QStringLiteral("20|Lanterns|Night Lights|1")}));
    // Comparing the whole list also rules out a second action or a different one beside the
    // suspend.
    EXPECT_EQ(power->Actions, QStringList{QStringLiteral("suspend")});
    EXPECT_EQ(w->PowerActionTaken(), QStringLiteral("suspend"));
}

TEST_F(CoverWizard, CancelEndsTheRunWithoutThePowerAction)
{
    server.Set("/release/mb-20", 200, CaaAnswer(server.Root() + QStringLiteral("img/front.jpg")), "application/json");
    server.Set("/img/front.jpg", 200, NoisePicture("JPG", 120, 120), "image/jpeg");
    w->cLastfm->setChecked(false);
    w->cDiscogs->setChecked(false);
    w->cSearchSubset->setChecked(false);
    // A shutdown is chosen so that the empty action list at the end means something: the cancel,
    // and not a missing choice, kept it from happening.
    w->cLrtShutdown->setChecked(true);
    // The first album's end asks to stop; the user says yes.
    questions->QueueAnswer(qbYes);
    // Runs inside FinishClick, while the run is still going. One answer is queued, so the check
    // for an earlier cancel keeps a further album from raising a second confirmation that has no
    // answer.
    w->OnAlbumShown = [this](const QString&) {
        if (!w->RunCancelled())
            w->btCancelClick(w->WizCancel);
    };
    w->FinishClick();
    EXPECT_TRUE(w->RunCancelled());
    EXPECT_EQ(w->lWait->text(), QStringLiteral("Suchlauf wurde abgebrochen."));
    EXPECT_TRUE(power->Actions.isEmpty());
    EXPECT_TRUE(w->PowerActionTaken().isEmpty());
    // The album that was being shown when the cancel came keeps its line; no other album follows
    // it.
    EXPECT_EQ(w->RunLines().size(), 1);
    EXPECT_TRUE(ErrorsAsked().contains(QStringLiteral("Möchten Sie die Verarbeitung wirklich abbrechen?")));
}

TEST_F(CoverWizard, TheEndSaysWhetherSourcesFailedOrFoundNothing)
{
    // Discogs does not know the addresses it is asked (every request fails);
    // the Cover Art Archive answers that the releases have no cover.
    struct Case {
        bool discogs, caa;
        const char* start;
        const char* colour;
    } cases[] = {
        {true, false, "Suchlauf fehlgeschlagen: Keine Quelle hat geantwortet.", "red"},
        {false, true, "Suchlauf beendet: Es wurden keine Bilder gefunden.", ""},
        {true, true, "Suchlauf beendet, aber nicht jede Quelle hat geantwortet (0 Bilder übernommen).", "#b06000"},
    };
    for (const Case& c : cases) {
        // A new form for each case, so that the text, colour and run state of the previous case
        // cannot leak into the next.
        delete w;
        TGetAlbumCoverThread::ResetPacing();
        w = CreateMmkForm<TWizardSearchAlbumCoverForm>(nullptr);
        // The callbacks belong to the form that was just deleted and must be set again, or the new
        // form's threads would not be pointed at the local server.
        w->ConfigureThread = [this](TGetAlbumCoverThread& t) { PointAt(t, server); };
        w->RetryQuery = [](QWidget*, const QString&, bool& abort) { abort = true; };
        w->cLastfm->setChecked(false);
        w->cDiscogs->setChecked(c.discogs);
        w->cCoverArtArchive->setChecked(c.caa);
        w->cSearchSubset->setChecked(false);
        w->AlbumIds = {20};
        w->FinishClick();
        ASSERT_TRUE(w->RunFinished()) << c.start;
        EXPECT_EQ(w->ImportedCount(), 0) << c.start;
        // Compares just the beginning, because the names of the failed sources may follow it, as
        // the Discogs check below requires.
        EXPECT_TRUE(w->lWait->text().startsWith(QString::fromUtf8(c.start))) << w->lWait->text().toStdString();
        EXPECT_NE(w->lWait->text(), QStringLiteral("Suchlauf erfolgreich beendet."));
        // An empty colour means that no colour is expected at all: finding nothing is an ordinary
        // result and stays unmarked, while a full failure is red and a partial one has a shade of
        // its own.
        EXPECT_EQ(w->lWait->styleSheet().contains(QLatin1String("color")), *c.colour != 0) << w->lWait->styleSheet().toStdString();
        if (*c.colour)
            EXPECT_TRUE(w->lWait->styleSheet().contains(QLatin1String(c.colour))) << w->lWait->styleSheet().toStdString();
        if (c.discogs)
            EXPECT_TRUE(w->lWait->text().contains(QStringLiteral("Discogs"))) << w->lWait->text().toStdString();
    }
}

// Last.fm without its key is not asked: the run says that it skipped it and
// why, whether other sources found pictures or none was left to ask.
TEST_F(CoverWizard, LastFmWithoutAKeyIsSkippedAndTheRunSaysSo)
{
    server.Set("/release/mb-20", 200, CaaAnswer(server.Root() + QStringLiteral("img/front.jpg")), "application/json");
    server.Set("/img/front.jpg", 200, NoisePicture("JPG", 120, 120), "image/jpeg");
    // Empties the key before the loop builds its forms, so both cases run without it.
    RegistryWriteString(QString::fromLatin1(kLastFMSection), QStringLiteral("APIKey"), QString());
    const QString skipped = QStringLiteral("Last.fm wurde übersprungen: Für Last.fm ist kein API-Schlüssel eingerichtet");
    // With no other source ticked the run ends as "no pictures found" and not as a failure; with
    // the archive ticked it ends as a success with one picture. The skip note has to appear in
    // both.
    struct Case {
        bool caa;
        int imported;
        const char* start;
    } cases[] = {
        {false, 0, "Suchlauf beendet: Es wurden keine Bilder gefunden."},
        {true, 1, "Suchlauf erfolgreich beendet."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        delete w;
        TGetAlbumCoverThread::ResetPacing();
        w = CreateMmkForm<TWizardSearchAlbumCoverForm>(nullptr);
        w->ConfigureThread = [this](TGetAlbumCoverThread& t) { PointAt(t, server); };
        w->RetryQuery = [](QWidget*, const QString&, bool& abort) { abort = true; };
        // Three sources and the subset option, which is no source but is switched off in the same
        // way.
        for (QCheckBox* b : {w->cAmazon, w->cGoogle, w->cDiscogs, w->cSearchSubset})
            b->setChecked(false);
        w->cLastfm->setChecked(true);
        w->cCoverArtArchive->setChecked(c.caa);
        w->cImageCount->setCurrentIndex(0);
        w->AlbumIds = {20};
        w->FinishClick();
        ASSERT_TRUE(w->RunFinished());
        EXPECT_EQ(w->ImportedCount(), c.imported);
        EXPECT_TRUE(w->lWait->text().startsWith(QString::fromUtf8(c.start))) << w->lWait->text().toStdString();
        // Exactly once: the note must be there but must not be repeated.
        EXPECT_EQ(w->lWait->text().count(skipped), 1) << w->lWait->text().toStdString();
        // Skipping means that the service is not contacted, not that its refusal is passed over.
        EXPECT_TRUE(server.RequestsUnder("/lastfm").isEmpty());
    }
}

// The search terms, their note and a hint of two lines stand one below the
// other, each as tall as its text needs: none reaches into the next.
TEST_F(CoverWizard, TheSearchTermsTheirNoteAndTheHintDoNotOverlap)
{
    w->SetAdditionalWebSearch(true);
    // Long enough to need a second line, which is the case in which the hint could run into its
    // neighbours.
    w->LabelHint->setText(QStringLiteral("Es werden alle Alben des aktuell markierten Ordners verarbeitet. (1.234 Alben) "
                                         "Es werden alle Alben des aktuell markierten Ordners verarbeitet."));
    w->show();
    // Lets the pending show and layout events run; before that the geometry read below would not
    // be the final one.
    QCoreApplication::processEvents();
    // Listed from top to bottom, since the loop below compares each line with the one after it.
    const QList<QWidget*> lines{w->lGoogleSearch, w->sGoogleSearch, w->lAdditionalGoogleSearch, w->LabelHint};
    for (QWidget* line : lines) {
        ASSERT_TRUE(line->isVisible()) << line->objectName().toStdString();
        // (A word-wrapping label's hint is for another width: its height for its own width counts.)
        if (line != w->LabelHint)
            EXPECT_GE(line->height(), line->sizeHint().height()) << line->objectName().toStdString();
    }
    // A wrapped label needs more height the narrower it is, so the needed height is asked for the
    // width it really got.
    EXPECT_GE(w->LabelHint->height(), w->LabelHint->heightForWidth(w->LabelHint->width()));
    // QRect::bottom() is the last row inside the widget, so a strict "less than" allows lines that
    // touch: a bottom of 19 and a next top of 20 pass. The positions are comparable because
    // geometry() counts from the parent, which the lines must therefore share.
    for (int i = 0; i + 1 < lines.size(); ++i)
        EXPECT_LT(lines[i]->geometry().bottom(), lines[i + 1]->geometry().top())
            << lines[i]->objectName().toStdString() << " reaches into " << lines[i + 1]->objectName().toStdString();
    // The hint's text starts at its top, right under the note.
    EXPECT_TRUE(w->LabelHint->alignment() & Qt::AlignTop);
    w->hide();
}
