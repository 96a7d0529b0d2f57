// The encoding and burning dialogs on Qt's offscreen platform: enabling
// rules, what they store, the previews, the counter dialog, and the
// transcoding dialog running one title.
#include "MediaFixtures.h"
#include "common/TestEnv.h"
#include "core/QuestionService.h"
#include "core/Registry.h"
#include "database/Connection.h"
#include "database/DBRegistry.h"
#include "database/OpenDatabase.h"
#include "database/Query.h"
#include "media/CDComment.h"
#include "media/ExportDirOptions.h"
#include "media/LameAccess.h"
#include "media/ui/CDBurnOptionsForm.h"
#include "media/ui/CDCommentForm.h"
#include "media/ui/CDCommentSettingsForm.h"
#include "media/ui/EncoderPages.h"
#include "media/ui/ExportDirForm.h"
#include "media/ui/LameAccessForm.h"
#include "media/ui/TranscodeForm.h"

#include <QFileInfo>
#include <QFile>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

using namespace mediatest;

namespace {

// Gives each test an open library and a scripted question service in place of real message boxes.
// A dialog's questions are recorded there, so a test can call a button's handler, go on without a
// user, and then read from Asked() what was said.
struct Dialogs : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(OpenConnection());
        questions = std::make_shared<TScriptedQuestionService>();
        SetQuestionService(questions);
    }
    void TearDown() override
    {
        // The service is global, so it is taken out again before the next test installs its own.
        SetQuestionService(nullptr);
        FreeGlobalConnection();
    }
    std::shared_ptr<TScriptedQuestionService> questions;
};

} // namespace

TEST_F(Dialogs, ExportOptionsFollowTheMasksAndClampTheLength)
{
    std::unique_ptr<TExportDirForm> form(CreateMmkForm<TExportDirForm>());
    // With empty histories the library's mask comes first, then the three
    // built-in templates.
    ASSERT_EQ(form->cmb1A->count(), 4);
    EXPECT_EQ(form->cmb1A->itemText(1), QStringLiteral("%artist% - %album% - $num(%track%,2) - %title%"));
    EXPECT_EQ(form->cmb1A->itemText(3), QStringLiteral("%title%"));
    EXPECT_EQ(form->cmb2A->itemText(2), QStringLiteral("%album% - $num(%track%,2) - %artist% - %title%"));

    form->cNoSubfolders->setChecked(true);
    // A separator in the mask asks for subfolders, which contradicts the box: it must lose its
    // tick and be disabled, not merely the latter.
    form->cmb1A->setEditText(QStringLiteral("%artist%\\%album%\\%title%"));
    EXPECT_FALSE(form->cNoSubfolders->isEnabled());
    EXPECT_FALSE(form->cNoSubfolders->isChecked());
    form->cmb1A->setEditText(QStringLiteral("%title%"));
    EXPECT_TRUE(form->cNoSubfolders->isEnabled());
    // The first mask has no separator any more, so the second one alone is enough to disable the
    // box. A forward slash counts like a backslash.
    form->cmb2A->setEditText(QStringLiteral("%album%/%title%"));
    EXPECT_FALSE(form->cNoSubfolders->isEnabled());

    // Pairs of typed and resulting text. Numbers are kept between 10 and 259, so 5 becomes 10 and
    // 300 becomes 259, while text that is no number gives 255.
    const std::pair<const char*, const char*> lengths[] = {{"5", "10"}, {"300", "259"}, {"abc", "255"}, {"120", "120"}};
    for (const auto& l : lengths) {
        form->sMaxLen->setText(QLatin1String(l.first));
        // Called by hand, since setting the text does not move the focus out of the field.
        form->sMaxLenExit();
        EXPECT_EQ(form->sMaxLen->text(), QLatin1String(l.second)) << l.first;
    }
    // For text that is no number the second argument steps in, and it is held to the same upper
    // limit.
    EXPECT_EQ(ClampExportFileLen(QStringLiteral("x"), 30), 30);
    EXPECT_EQ(ClampExportFileLen(QStringLiteral("x"), 300), 259);

    // Transcoding controls follow their boxes.
    form->cTranscode->click();
    EXPECT_TRUE(form->cTranscodeMP3->isEnabled());
    EXPECT_TRUE(form->Pages->sCommandLine->isEnabled());
    // Writing WAV needs no encoder, so its command line and extension are disabled although
    // transcoding stays on.
    form->cWriteWav->click();
    EXPECT_FALSE(form->Pages->sCommandLine->isEnabled());
    EXPECT_FALSE(form->Pages->sExtension->isEnabled());
}

TEST_F(Dialogs, ExportOptionsStoreOnOkAndRefuseABadFolder)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("export"));
    const QString file = dir + QStringLiteral("/not-a-folder");
    // A plain file takes the name, so no folder can be made beneath it.
    QFile(file).open(QIODevice::WriteOnly);
    std::unique_ptr<TExportDirForm> form(CreateMmkForm<TExportDirForm>());
    // The dialog has to be shown, or the visibility check below could not tell a refused OK from
    // an accepted one.
    form->show();
    // WAV on the LAME page is stored as false.
    form->cTranscode->click();
    form->cWriteWav->click();
    form->Pages->SetPage(0);
    form->cTargetDirA->setEditText(file + QStringLiteral("/sub"));
    form->btnOKClick();
    EXPECT_TRUE(form->isVisible()) << "an unusable folder keeps the dialog open";
    ASSERT_EQ(questions->Asked().size(), 1);
    EXPECT_TRUE(questions->Asked().first().Text.contains(QStringLiteral("ist ungültig")));
    // The transcoding settings are stored even then.
    EXPECT_TRUE(RegistryReadBoolDefault(QStringLiteral("Settings"), QStringLiteral("TranscodeOnExport"), false));
    // Reading with true as the fallback proves that false was really stored; a missing value would
    // give true.
    EXPECT_FALSE(RegistryReadBoolDefault(QStringLiteral("Settings"), QStringLiteral("TranscodeToWavOnExport"), true));

    // Neither of the two levels exists yet, so OK has to create both.
    const QString target = dir + QStringLiteral("/new/target");
    form->cTargetDirA->setEditText(target);
    // The field's exit handler is not called this time, so the limit must be applied on OK as
    // well: 300 is stored as 259.
    form->sMaxLen->setText(QStringLiteral("300"));
    form->btnOKClick();
    EXPECT_EQ(form->result(), int(QDialog::Accepted));
    EXPECT_TRUE(QFileInfo(target).isDir()) << "the folder is made";
    EXPECT_EQ(TDBRegistry::ReadInteger(QStringLiteral("Settings"), QStringLiteral("ExportFileLen"), 0), 259);
    EXPECT_EQ(form->TargetFolder(), target);
    // Destroys the first dialog, so the second can know the folder only from what was stored.
    form.reset();
    // The folder heads its history next time.
    std::unique_ptr<TExportDirForm> again(CreateMmkForm<TExportDirForm>());
    EXPECT_EQ(again->cTargetDirA->itemText(0), target);
}

TEST_F(Dialogs, TheQualityListWritesTheLameCommandLine)
{
    std::unique_ptr<TCDBurnOptionsForm> form(CreateMmkForm<TCDBurnOptionsForm>());
    TEncoderPages* p = form->Pages;
    ASSERT_EQ(p->cLameQuality->count(), 11);
    // A foreign extension, set to show that choosing a quality puts mp3 back.
    p->sExtension->setText(QStringLiteral("ogg"));
    p->cLameQuality->setCurrentIndex(0);
    // The first entry stands for a constant 320 kbit/s and the last, index 10, for the variable
    // setting -V 9.
    EXPECT_TRUE(p->sCommandLine->text().endsWith(QStringLiteral(" -b 320 \"%%sourcefilename%%\" \"%%targetfilename%%\"")))
        << p->sCommandLine->text().toStdString();
    EXPECT_EQ(p->sExtension->text(), QStringLiteral("mp3"));
    p->cLameQuality->setCurrentIndex(10);
    EXPECT_TRUE(p->sCommandLine->text().contains(QStringLiteral(" -V 9 ")));
    // An empty template keeps the names.
    form->cFormatStringA->setEditText(QString());
    EXPECT_EQ(form->sPrevA->text(), QStringLiteral("nicht verändern"));
    form->cFormatStringA->setEditText(QStringLiteral("%track#% - %artist% - %title%"));
    EXPECT_TRUE(form->sPrevA->text().contains(QStringLiteral("Come As You Are"))) << form->sPrevA->text().toStdString();
}

TEST_F(Dialogs, TheCommentCountsItsDiscs)
{
    {
        std::unique_ptr<TCDCommentForm> form(CreateMmkForm<TCDCommentForm>());
        EXPECT_EQ(form->mCommentA->toPlainText(), QStringLiteral("CD 1"));
        form->btnOKClick();
    }
    // The dialog showed number 1, and its OK stored the next one.
    EXPECT_EQ(TCDCommentSettings::Load().Counter, 2);
    // A "%" that the user types stays text for printf-free formatting.
    EXPECT_EQ(FormatCDComment(QStringLiteral("%s %n 100% Box %d"), 7), QStringLiteral("%s %n 100% Box 7"));

    std::unique_ptr<TCDCommentSettingsForm> s(CreateMmkForm<TCDCommentSettingsForm>());
    // The user sees a bare "%" where the stored format has "%d", and the way back turns it into
    // "%d" again. With counter 4, "Regal % links" previews as "Regal 4 links".
    s->SetFmt(QStringLiteral("CD %d"));
    s->SetNr(4);
    EXPECT_EQ(s->sFormatA->text(), QStringLiteral("CD %"));
    s->sFormatA->setText(QStringLiteral("Regal % links"));
    EXPECT_EQ(s->sPreviewA->text(), QStringLiteral("Regal 4 links"));
    EXPECT_EQ(s->Fmt(), QStringLiteral("Regal %d links"));
    // A negative number, a letter and an empty field are all refused, and the field is marked by a
    // property and by red text.
    for (const char* bad : {"-1", "x", ""}) {
        s->sCounter->setText(QLatin1String(bad));
        EXPECT_FALSE(s->ValidateCounter()) << bad;
        EXPECT_TRUE(s->sCounter->property("invalid").toBool());
        EXPECT_EQ(s->sCounter->palette().color(QPalette::Text), QColor(Qt::red));
        s->show();
        // Even cancelling is blocked while the counter is invalid.
        s->reject();
        EXPECT_TRUE(s->isVisible()) << "not closed with an invalid counter: " << bad;
    }
    // Zero is the lowest counter accepted, and it clears the way for closing.
    s->sCounter->setText(QStringLiteral("0"));
    EXPECT_TRUE(s->ValidateCounter());
    s->accept();
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(s->Nr(), 0);
}

TEST_F(Dialogs, TheLameSearchFindsTheEncoderOnThePath)
{
    if (!HaveTools({"lame"}))
        GTEST_SKIP() << "lame missing";
    // Without a stored path the encoder can only come from the search.
    RegistryDeleteValue(QStringLiteral("Settings"), QStringLiteral("L3Encoder"));
    std::unique_ptr<TLameAccessForm> form(CreateMmkForm<TLameAccessForm>());
    EXPECT_TRUE(form->sLamePathA->text().isEmpty()) << "the stored value is shown, not a search result";
    // The search stores its result at once, without waiting for an OK.
    form->Button1Click();
    EXPECT_TRUE(form->sLamePathA->text().endsWith(QLatin1String("/lame")));
    EXPECT_EQ(RegistryReadStringDefault(QStringLiteral("Settings"), QStringLiteral("L3Encoder"), QString()), form->sLamePathA->text());
    // A stored path that exists wins.
    const QString mine = FakeEncoder(mmktest::FreshDir(QStringLiteral("lame")), QStringLiteral("lame"), 200);
    ASSERT_TRUE(TLameAccess::StorePath(mine));
    EXPECT_EQ(TLameAccess::GetEncoderPath(), mine);
    EXPECT_FALSE(TLameAccess::StorePath(QStringLiteral("/nonexistent/lame")));
    RegistryDeleteValue(QStringLiteral("Settings"), QStringLiteral("L3Encoder"));
}

TEST_F(Dialogs, TheTranscodingDialogConvertsATitleAndReports)
{
    if (!HaveTools({"sox", "lame"}))
        GTEST_SKIP() << "sox or lame missing";
    const QString music = mmktest::FreshDir(QStringLiteral("music"));
    const QString wav = Tone(music + QStringLiteral("/one.wav"), 1.0);
    // The import runs in another process on the same library, so the connection is closed for it
    // and reopened to read the new title.
    FreeGlobalConnection();
    ASSERT_EQ(mmktest::Mmkcli({QStringLiteral("import"), wav}).exitCode, 0);
    ASSERT_TRUE(OpenConnection());
    auto q = CreateQuery(TQueryMode::ReadOnly);
    // The path may stand in either column, so both are compared.
    q->SQL = QStringLiteral("select trackid from title where sourcefilename = ? or filename = ?");
    q->Params = {wav, wav};
    q->Open();
    ASSERT_FALSE(q->Eof());
    const int id = q->Fields(0)->AsInteger();
    std::unique_ptr<TTranscodeForm> form(CreateMmkForm<TTranscodeForm>());
    // The ids are set before the dialog is shown, because its caption counts them.
    form->TrackIDs = {id};
    form->show();
    EXPECT_EQ(form->lInfo->text(), QStringLiteral("Ausgewählte Titel (1 Titel)"));
    EXPECT_EQ(form->lRemaining->text(), QStringLiteral("---"));
    int commits = 0;
    form->OnCommitSavepoint = [&commits] { ++commits; };
    // The whole run happens inside this call, so the results can be checked directly afterwards.
    form->btnOKClick();
    ASSERT_EQ(questions->Asked().size(), 1);
    EXPECT_EQ(questions->Asked().first().Text, QStringLiteral("Vorgang beendet. 1 Titel wurde erfolgreich transcodiert."));
    EXPECT_EQ(form->result(), int(QDialog::Accepted)) << "no report lines: the dialog closes";
    EXPECT_TRUE(form->ConvertedAnything());
    EXPECT_GE(commits, 1);
    EXPECT_TRUE(QFileInfo::exists(music + QStringLiteral("/one.mp3")));

    // Again: the title is an MP3 now, so the run only reports, and the dialog
    // stays open with its log.
    std::unique_ptr<TTranscodeForm> again(CreateMmkForm<TTranscodeForm>());
    again->TrackIDs = {id};
    again->show();
    again->btnOKClick();
    // Both dialogs report to the same service, so the second message is the last one. Zero takes
    // the plural wording, unlike the single title before.
    EXPECT_EQ(questions->Asked().last().Text, QStringLiteral("Vorgang beendet. 0 Titel wurden erfolgreich transcodiert."));
    EXPECT_TRUE(again->isVisible());
    EXPECT_TRUE(again->btnLog->isVisible());
    // After a run that leaves a report, the cancel button serves to close the dialog.
    EXPECT_EQ(again->btnCancel->text(), QStringLiteral("S&chließen"));
}
