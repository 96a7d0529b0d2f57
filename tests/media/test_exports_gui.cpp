// The export windows on Qt's offscreen platform: the column-order dialog, the
// random library dialog and the statistics report in its text browser.
#include "ExportFixture.h"

#include "core/QuestionService.h"
#include "core/ui/RootForm.h"
#include "database/DBRegistry.h"
#include "database/TagSupport.h"
#include "media/ListExport.h"
#include "media/ui/ConfigTextExportForm.h"
#include "media/ui/CreateRandomLibraryForm.h"
#include "media/ui/StatisticsReportForm.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QStatusBar>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextBrowser>

using namespace exporttest;

namespace {

// Creates the export windows inside the test process, works them through their widgets and reads
// the effect back from the widgets, the settings and the tag tables. The fixture puts a scripted
// question service in place of message boxes: a test queues its answers before the click that asks
// and can look through the asked texts afterwards. The service is installed after the base fixture
// is set up and taken out before that is torn down. The last test runs mmkcli on the same library
// instead, and gives up its own connection for that time.
struct ExportWindows : ExportTest {
    void SetUp() override
    {
        ExportTest::SetUp();
        questions = std::make_shared<TScriptedQuestionService>();
        SetQuestionService(questions);
    }
    void TearDown() override
    {
        SetQuestionService(nullptr);
        ExportTest::TearDown();
    }
    QStringList AskedTexts() const
    {
        QStringList r;
        for (const TQuestion& q : questions->Asked())
            r << q.Text;
        return r;
    }
    std::shared_ptr<TScriptedQuestionService> questions;
};

int LibrarySize(const QString& name)
{
    // A library is stored as a tag whose name starts with the system prefix. Deleted tags do not
    // count, and a missing one gives -1, which keeps "not made" apart from "made but empty".
    const QString id = Scalar(QStringLiteral("select tagid from tags where deleted = 0 and tagname = '%1'")
                                  .arg(TTagSupport::SystemNamePrefix() + name));
    if (id.isEmpty())
        return -1;
    QList<int> tracks;
    TTagSupport::GetTracksOfTag(id.toInt(), tracks);
    return int(tracks.size());
}

} // namespace

TEST_F(ExportWindows, ColumnOrderDialogMovesRemovesAndRestores)
{
    // Of the six names, "bogus" is no known column and is dropped, which leaves five rows; "puid"
    // is accepted in lower case but listed as "Puid".
    TDBRegistry::WriteString(QStringLiteral("Settings"), QStringLiteral("TextExportOrder"),
                             QStringLiteral("TrackName,bogus,ArtistName,Genre,rating,puid"));
    std::unique_ptr<TConfigTextExportForm> form(CreateMmkForm<TConfigTextExportForm>());
    ASSERT_EQ(form->listbox1->count(), 5);
    EXPECT_EQ(form->ListedOrder(), QStringLiteral("TrackName,ArtistName,Genre,rating,Puid"));
    EXPECT_FALSE(form->btUp->isEnabled());
    EXPECT_TRUE(form->btDown->isEnabled());
    // Row 2 is Genre. Moving it to the top puts it in row 0, and the selection goes with it.
    form->listbox1->setCurrentRow(2);
    form->btTop->click();
    EXPECT_EQ(form->ListedOrder(), QStringLiteral("Genre,TrackName,ArtistName,rating,Puid"));
    EXPECT_EQ(form->listbox1->currentRow(), 0);
    // Row 4 is the last one, so removing it moves the selection up to row 3, the new last row,
    // where moving to the end has nothing left to do.
    form->listbox1->setCurrentRow(4);
    form->btRemove->click();
    EXPECT_EQ(form->listbox1->currentRow(), 3);
    EXPECT_FALSE(form->btEnd->isEnabled());
    EXPECT_TRUE(form->Changed());
    form->btDefault->click();
    // The default order holds all 31 columns, so there is none left for btAllColumns to add.
    EXPECT_EQ(form->listbox1->count(), 31);
    EXPECT_FALSE(form->btAllColumns->isEnabled());
    // The default order spells the name "puid" while the list gives back "Puid", so the expected
    // text is adjusted before comparing.
    EXPECT_EQ(form->ListedOrder(), TTextExporter::GetDefaultColumnOrder().replace(QStringLiteral("puid"), QStringLiteral("Puid")));
    // Closing with changes asks; Cancel keeps the dialog, Yes saves.
    questions->QueueAnswer(qbCancel);
    form->show();
    form->btnCancel->click();
    EXPECT_TRUE(form->isVisible());
    questions->QueueAnswer(qbYes);
    // The first cancel left the changes unsaved, so this second one asks again; that is why the
    // text is counted twice below.
    form->btnCancel->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(AskedTexts().count(QStringLiteral("Möchten Sie die Änderungen speichern?")), 2);
    // The saved order has as many comma-separated names as the list had rows, which shows that Yes
    // wrote the new order over the six names stored at the start.
    EXPECT_EQ(TDBRegistry::ReadString(QStringLiteral("Settings"), QStringLiteral("TextExportOrder"), QString()).split(',').size(),
              31);
}

TEST_F(ExportWindows, RandomLibraryTakesEveryCandidateUnderTheLimit)
{
    Folder(7, 0, QStringLiteral("Many"), 7000000);
    Artist(1, QStringLiteral("A"));
    Album(1, 1, 7, QStringLiteral("B"));
    QList<int> ids;
    for (int i = 1; i <= 30; ++i) {
        Title(i, 1, 1, QStringLiteral("T%1").arg(i), i);
        ids << i;
    }
    UpdateAlbumTrackCount(-1, -1, -1);
    GlobalConnection->CommitTrans();
    std::unique_ptr<TCreateRandomLibrayForm> form(CreateMmkForm<TCreateRandomLibrayForm>());
    form->TitleIDs = ids;
    // A fixed seed makes the random choice the same in each run.
    form->RandomSeed = 3;
    form->show();
    EXPECT_EQ(form->StatusBar1->currentMessage(), QStringLiteral("30 Titel verfügbar."));
    // No name: an error and nothing made.
    form->btnOK->click();
    EXPECT_TRUE(AskedTexts().contains(QStringLiteral("Bitte geben Sie einen gültigen Namen für die Bibliothek an.")));
    // The spaces around the name have to be trimmed: LibrarySize looks for plain "Party" below.
    form->cLibraryA->setCurrentText(QStringLiteral("  Party  "));
    // A ticked limit holding no number.
    form->cLimitTracks->setChecked(true);
    // Zero is refused as a limit, and the -1 below shows that the refusal comes before anything is
    // created.
    form->sNumTracks->setText(QStringLiteral("0"));
    form->btnOK->click();
    EXPECT_TRUE(AskedTexts().contains(QStringLiteral("Ungültiger Wert")));
    EXPECT_EQ(LibrarySize(QStringLiteral("Party")), -1);
    // The limit of 50 is above the 30 candidates, so each of them is taken and the choice has to
    // end when they run out.
    form->sNumTracks->setText(QStringLiteral("50"));
    form->btnOK->click();
    EXPECT_EQ(LibrarySize(QStringLiteral("Party")), 30);
    EXPECT_TRUE(AskedTexts().contains(QStringLiteral("Bibliothek wurde erfolgreich erstellt.")));
    // The limit entered is also remembered in the settings.
    EXPECT_EQ(TDBRegistry::ReadString(QStringLiteral("Settings"), QStringLiteral("MaxRandomTracks"), QString()),
              QStringLiteral("50"));

    // A second run under the same name asks before replacing; No keeps it.
    std::unique_ptr<TCreateRandomLibrayForm> again(CreateMmkForm<TCreateRandomLibrayForm>());
    // Only five candidates this time, so the size tells the outcomes apart: 30 means the old
    // library was kept, 5 that it was replaced.
    again->TitleIDs = ids.mid(0, 5);
    again->show();
    again->cLibraryA->setCurrentText(QStringLiteral("Party"));
    again->cLimitTracks->setChecked(false);
    // Drops the questions of the first form, so that the count and the index below refer to this
    // click alone.
    questions->Clear();
    questions->QueueAnswer(qbYes); // no limit: go on
    questions->QueueAnswer(qbNo);  // do not replace
    again->btnOK->click();
    EXPECT_EQ(questions->Asked().size(), 2);
    EXPECT_TRUE(questions->Asked().value(1).Text.startsWith(QStringLiteral("Eine Bibliothek mit dem Namen \"Party\" existiert bereits!")));
    EXPECT_EQ(LibrarySize(QStringLiteral("Party")), 30);
    // The refused run changed nothing, so the same two questions come again and both need a new
    // answer.
    questions->QueueAnswer(qbYes);
    questions->QueueAnswer(qbYes);
    again->btnOK->click();
    EXPECT_EQ(LibrarySize(QStringLiteral("Party")), 5);
}

TEST_F(ExportWindows, EnteringALimitTicksItsBox)
{
    std::unique_ptr<TCreateRandomLibrayForm> form(CreateMmkForm<TCreateRandomLibrayForm>());
    form->show();
    form->cLimitSize->setChecked(false);
    EXPECT_TRUE(form->sMaxSize->isReadOnly());
    form->activateWindow();
    form->sMaxSize->setFocus();
    QCoreApplication::processEvents();
    // setFocus brings a focus event only when the window is active, which the offscreen platform
    // need not grant. The event is therefore also sent by hand; sendEvent delivers it before it
    // returns, so the checks can follow directly.
    QFocusEvent in(QEvent::FocusIn);
    QCoreApplication::sendEvent(form->sMaxSize, &in);
    EXPECT_TRUE(form->cLimitSize->isChecked());
    EXPECT_FALSE(form->sMaxSize->isReadOnly());
}

TEST_F(ExportWindows, StatisticsReportShowsInTheBrowser)
{
    Library();
    std::unique_ptr<TStatisticsReportForm> form(CreateMmkForm<TStatisticsReportForm>());
    ASSERT_TRUE(form->CreateReport());
    const QString text = form->Browser->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("Gesamte Sammlung")));
    EXPECT_TRUE(text.contains(QStringLiteral("Anzahl Titel:")));
    EXPECT_TRUE(text.contains(QStringLiteral("Letzte Jahrzehnte")));
    // Answers the file dialog that btSave opens; the path has to be queued before the click.
    questions->QueueFile(dir + QStringLiteral("/saved.html"));
    form->btSave->click();
    EXPECT_TRUE(QFile::exists(dir + QStringLiteral("/saved.html")));
}

TEST_F(ExportWindows, DriverOpensTheWindows)
{
    Library();
    // The settings object goes before the connection, and at the end both come back in reverse
    // order, so that TearDown finds the state it expects. In between mmkcli opens the library by
    // itself.
    settings.reset();
    FreeGlobalConnection();
    auto r = mmktest::Mmkcli({QStringLiteral("gui"), QStringLiteral("open TConfigTextExportForm"),
                              QStringLiteral("press btDefault"), QStringLiteral("dump columns")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Either label of the fingerprint column is accepted.
    EXPECT_TRUE(r.out.contains(QStringLiteral("column|Fingerabdruck|")) || r.out.contains(QStringLiteral("column|Fingerprint|")));
    r = mmktest::Mmkcli({QStringLiteral("gui"), QStringLiteral("open TStatisticsReportForm"), QStringLiteral("dump report")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("text|Rock")));
    // The limit of 3 is below the number of titles on offer, so the dump has to hold exactly three
    // title lines.
    r = mmktest::Mmkcli({QStringLiteral("gui"), QStringLiteral("open TCreateRandomLibrayForm seed=1 all"),
                         QStringLiteral("set cLibraryA=Zufall"), QStringLiteral("set cLimitTracks=1"),
                         QStringLiteral("set sNumTracks=3"), QStringLiteral("press btnOK"), QStringLiteral("dump library Zufall")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("library|Zufall|"))) << r.out.toStdString();
    EXPECT_EQ(r.out.count(QStringLiteral("title|")), 3) << r.out.toStdString();
    ASSERT_TRUE(OpenConnection());
    settings = std::make_unique<TSettings>();
}
