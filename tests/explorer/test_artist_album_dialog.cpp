// The artist, album and folder choice dialog offscreen over the small
// library, and the dialog path that moves the selected list rows; the gui
// driver's "choose" step and "choice" dump.
#include "ExplorerFixture.h"

#include "core/ProgramState.h"
#include "core/QuestionService.h"
#include "core/WindowTimer.h"
#include "database/ui/DatabaseWindowHooks.h"
#include "explorer/ui/ArtistAlbumDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>

#include <memory>

using namespace explorertest;

namespace {

// Adds to the explorer fixture what the dialog needs: the small library, scripted answers in place
// of message boxes, and a window clock that the test moves by hand.
struct ChoiceDialog : ExplorerTest {
    void SetUp() override
    {
        // The base opens the connection, and SmallLibrary cannot write without it.
        ExplorerTest::SetUp();
        SmallLibrary();
        GlobalConnection->CommitTrans();
        InstallEditDialogFolderList();
        // The fixture keeps its own share of the service, so that tests can queue answers and read
        // the questions after handing it over.
        scripted = std::make_shared<TScriptedQuestionService>();
        SetQuestionService(scripted);
        SetWindowClockStepped(true);
    }
    void TearDown() override
    {
        // The form goes before the clock, the question service and the connection it may still
        // use. The resets are here and not in the tests, because a failed ASSERT leaves a test
        // early and the global state would reach the next one.
        form.reset();
        SetWindowClockStepped(false);
        SetQuestionService(nullptr);
        SetLibraryReadOnlyMode(false);
        ExplorerTest::TearDown();
    }
    TEditArtistAlbumChoiceForm& Show(const QString& artist, const QString& album, int folder)
    {
        // The new form is created before the old one is deleted. The texts are set before show(),
        // and they must not count as an edit: the Cancel test expects Changed() to be false right
        // after this call.
        form.reset(CreateMmkForm<TEditArtistAlbumChoiceForm>(nullptr));
        form->sArtist->setEditText(artist);
        form->sAlbum->setEditText(album);
        form->SetFolderID(folder);
        form->show();
        QApplication::processEvents();
        return *form;
    }
    // Inside the fixture this name hides the helper that writes a folder row, so Folder(5) in a
    // test picks an entry of the combo box. A failed ASSERT leaves only this function; the test
    // itself goes on.
    void Folder(int id) { ASSERT_TRUE(SelectComboByData(form->cFolder, id)); }
    static bool SelectComboByData(QComboBox* c, int id)
    {
        // findData answers -1 for an unknown id. The box is then left without a selection and the
        // result is false.
        const int i = c->findData(id);
        c->setCurrentIndex(i);
        return i >= 0;
    }
    QStringList Messages() const
    {
        // Holds the questions of all forms shown in the test, in order, until the service is
        // cleared.
        QStringList r;
        for (const TQuestion& q : scripted->Asked())
            r << q.Text;
        return r;
    }
    std::unique_ptr<TEditArtistAlbumChoiceForm> form;
    std::shared_ptr<TScriptedQuestionService> scripted;
};

} // namespace

TEST_F(ChoiceDialog, EmptyArtistOnlyInACompilationFolderAndEmptyAlbumOnlyWhenKept)
{
    // The same empty artist passes in folder 2, the compilation folder, and is refused in folder
    // 5.
    Show(QString(), QStringLiteral("Bravo Hits"), 2);
    Folder(2);
    EXPECT_TRUE(form->ValidateInput());
    Folder(5);
    EXPECT_FALSE(form->ValidateInput());
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("Interpret darf nicht leer sein!")});
    form->sArtist->setEditText(QStringLiteral("ABBA"));
    // Blanks alone count as an empty album.
    form->sAlbum->setEditText(QStringLiteral("  "));
    EXPECT_FALSE(form->ValidateInput());
    EXPECT_EQ(Messages().value(1), QStringLiteral("Album darf nicht leer sein!"));
    // The field still holds the two blanks, but with the box ticked it is disabled and no longer
    // checked.
    form->cKeepAlbum->setChecked(true);
    EXPECT_FALSE(form->sAlbum->isEnabled());
    EXPECT_TRUE(form->ValidateInput());
}

TEST_F(ChoiceDialog, ExistingAlbumsPickTheirFolderNewOnesThePreset)
{
    Show(QStringLiteral("ABBA"), QString(), 3);
    form->RefreshAlbumList();
    ASSERT_GE(form->sAlbum->findText(QStringLiteral("Arrival")), 0);
    form->sAlbum->setEditText(QStringLiteral("Arrival"));
    // Arrival lies in folder 5, and that wins over the preset 3 given to Show.
    EXPECT_EQ(form->SelectedFolderID(), 5);
    ASSERT_TRUE(form->ValidateInput());
    EXPECT_EQ(form->FAlbumID, 1);
    // A new name goes to the preset folder, normal albums for the bin.
    form->SetFolderID(3);
    form->sAlbum->setEditText(QStringLiteral("Brand New"));
    EXPECT_EQ(form->SelectedFolderID(), 1);
    ASSERT_TRUE(form->ValidateInput());
    // ValidateInput leaves -1 in FAlbumID when no album of that name exists, and the album's id
    // when it does.
    EXPECT_EQ(form->FAlbumID, -1);
    // A suggestion with a folder suffix leaves the bare name.
    form->sAlbum->setEditText(QStringLiteral("Arrival \u00D7 [Rock] "));
    ASSERT_TRUE(form->ValidateInput());
    // It is ValidateInput that cuts the suffix and the blank before it; the field held the long
    // text until then.
    EXPECT_EQ(form->sAlbum->currentText(), QStringLiteral("Arrival"));
}

TEST_F(ChoiceDialog, ANewArtistKeepsTheAlbumSuggestionsAndTheTimerRefreshes)
{
    Show(QStringLiteral("ABBA"), QString(), 5);
    // The count to compare with after the unknown artist. It must not be 0, or an emptied list
    // would pass as a kept one.
    const int abbaAlbums = form->sAlbum->count();
    ASSERT_GT(abbaAlbums, 0);
    form->sArtist->setEditText(QStringLiteral("Nobody Known"));
    EXPECT_TRUE(form->AlbumListDirty());
    // Editing the artist only marks the list as dirty. The refresh waits for the timer, which runs
    // on the stepped clock, so without this step nothing would happen.
    StepWindowClock(1600);
    EXPECT_FALSE(form->AlbumListDirty());
    EXPECT_EQ(form->sAlbum->count(), abbaAlbums);
    form->sArtist->setEditText(QStringLiteral("Beatles"));
    StepWindowClock(1600);
    // A known artist does replace the suggestions, so the kept list above comes from the unknown
    // name and not from a refresh that failed to run.
    EXPECT_GE(form->sAlbum->findText(QStringLiteral("Abbey Road")), 0);
}

TEST_F(ChoiceDialog, CancelAfterAChangeAsksAndYesClosesWithOK)
{
    Show(QStringLiteral("ABBA"), QStringLiteral("Arrival"), 5);
    EXPECT_FALSE(form->Changed());
    // Without a change Cancel closes at once and asks nothing.
    form->reject();
    EXPECT_TRUE(scripted->Asked().isEmpty());
    EXPECT_EQ(form->result(), QDialog::Rejected);

    Show(QStringLiteral("ABBA"), QStringLiteral("Arrival"), 5);
    form->sArtist->setEditText(QStringLiteral("Beatles"));
    ASSERT_TRUE(form->Changed());
    // The answer has to be queued before reject(), which asks its question during the call. Cancel
    // as the answer keeps the dialog open, with the edit still in it.
    scripted->QueueAnswers(QStringLiteral("Cancel"));
    form->reject();
    EXPECT_TRUE(form->isVisible());
    scripted->QueueAnswers(QStringLiteral("Yes"));
    form->reject();
    EXPECT_EQ(Messages().value(0), QStringLiteral("Möchten Sie die Änderungen speichern?"));
    // Yes turns the rejection into an acceptance, so the caller takes over the new artist as if OK
    // had been pressed.
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(form->ResultArtist(), QStringLiteral("Beatles"));

    // In write protection no change is recorded: Cancel never asks.
    scripted->Clear();
    SetLibraryReadOnlyMode(true);
    Show(QStringLiteral("ABBA"), QStringLiteral("Arrival"), 5);
    form->sArtist->setEditText(QStringLiteral("Beatles"));
    EXPECT_FALSE(form->Changed());
    form->reject();
    EXPECT_TRUE(scripted->Asked().isEmpty());
}

TEST_F(ChoiceDialog, DialogPathMovesTheSelectedRows)
{
    TMP3Explorer& e = Make();
    e.ShowNodeTracks(NodeByText(QStringLiteral("Arrival")));
    ASSERT_EQ(list.Root()->Children.size(), 2);
    for (TExplorerNode* n : list.Root()->Children)
        list.SetSelected(n, true);
    list.SetFocused(list.Root()->Children.first());
    TMP3Explorer::TArtistAlbumChoice c;
    // The blanks around the name are dropped: the rows end up with the existing artist 2.
    c.Artist = QStringLiteral("  Beatles ");
    c.Album = QStringLiteral("Abbey Road");
    c.FolderID = 5;
    ASSERT_TRUE(e.ApplyArtistAlbumChoice(c));
    EXPECT_TRUE(e.InTransaction());
    // Abbey Road has two rows that are not deleted, titles 3 and 4, and the two from Arrival make
    // four.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from title where albumid = 2 and artistid = 2 and deleted = 0")),
              QStringLiteral("4"));
    // Ends the transaction without keeping it, so Arrival has its two titles again and the second
    // half starts from the same library.
    e.EndTrans(false);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from title where albumid = 1 and deleted = 0")), QStringLiteral("2"));

    // Keeping the album: each title keeps its album name under the new artist.
    e.ShowNodeTracks(NodeByText(QStringLiteral("Arrival")));
    for (TExplorerNode* n : list.Root()->Children)
        list.SetSelected(n, true);
    c.Artist = QStringLiteral("Björk");
    c.Album.clear();
    c.KeepAlbum = true;
    ASSERT_TRUE(e.ApplyArtistAlbumChoice(c));
    // Looks for the album by name and not by id, since album 1 belongs to ABBA and the titles may
    // sit in another album of the same name under artist 3.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from title t join album a on a.albumid = t.albumid where "
                                    "t.artistid = 3 and a.albumname = 'Arrival' and t.deleted = 0")),
              QStringLiteral("2"));
}

TEST_F(ChoiceDialog, GuiDriverChoosesTheArtistOfTheSelectedRows)
{
    GlobalConnection->CommitTrans();
    // The command line tool opens the library itself. The rows are committed and this connection
    // is closed first; the test opens it again below to look at the result.
    FreeGlobalConnection();
    const auto r = mmktest::Mmkcli({QStringLiteral("gui"), QStringLiteral("select tree Rock/A/ABBA/Arrival"),
                                    QStringLiteral("select list 0,1"), QStringLiteral("choose"),
                                    QStringLiteral("dump choice"), QStringLiteral("set sArtist=Beatles"),
                                    QStringLiteral("dump choice"), QStringLiteral("press btnOK"),
                                    QStringLiteral("dump status")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    // The last field is 0 before the artist is edited and 1 in the second dump.
    EXPECT_TRUE(r.out.contains(QStringLiteral("choice|ABBA|Arrival|Rock|hidden|hidden|0"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("choice|Beatles|Arrival|Rock|hidden|hidden|1"))) << r.out.toStdString();
    ASSERT_TRUE(OpenConnection());
    // Beatles had three titles (one on a compilation); two more now.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from title where artistid = 2 and deleted = 0")), QStringLiteral("5"));
}
