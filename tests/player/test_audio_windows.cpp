// The audio windows on the offscreen platform: the history window's list,
// exports and removal, the playback filter dialog, the equalizer dialog and
// the visualisation window on "No sound".
#include "HistoryFixture.h"
#include "PlayerFixture.h"

#include "core/QuestionService.h"
#include "core/WindowTimer.h"
#include "database/Settings.h"
#include "player/Visualization.h"
#include "player/ui/EqualizerConfigForm.h"
#include "player/ui/PlayInfoForm.h"
#include "player/ui/ReplayFilterForm.h"
#include "player/ui/ProjectMView.h"
#include "player/ui/VisualizationForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTreeWidget>

namespace {

// Installs a question service that answers from a queue instead of opening dialogs. The test keeps
// the pointer to queue answers and to read what was asked, and sets the service back to null at
// its end, because the setting is global.
std::shared_ptr<TScriptedQuestionService> Scripted()
{
    auto s = std::make_shared<TScriptedQuestionService>();
    SetQuestionService(s);
    return s;
}

class HistoryWindow : public HistoryFixture {
protected:
    void SetUp() override
    {
        // The base class goes first, as the delete below needs the database connection.
        HistoryFixture::SetUp();
        // Each test starts with an empty history.
        GlobalConnection->Execute(QStringLiteral("delete from playinfo"));
    }
    // Records three plays, a to c, so that c is the newest. The one-letter title is cut from the
    // path: mid(3, 1) of "/m/a.mp3" is "a".
    void Fill(TPlayInfo& p)
    {
        for (const char* f : {"/m/a.mp3", "/m/b.mp3", "/m/c.mp3"}) {
            p.TrackStarted(QString::fromLatin1(f), QStringLiteral("Artist"), QString(), QString::fromLatin1(f).mid(3, 1),
                           Day(125));
            // Ten seconds pass within each play. The next TrackStarted follows without a stop in
            // between; only the last title is ended by TrackStopped.
            StepSeconds(10);
        }
        p.TrackStopped();
    }
};

} // namespace

TEST_F(HistoryWindow, ListsNewestFirstAndPlaysAgain)
{
    TPlayInfo& p = Recorder();
    Fill(p);
    TPlayInfoForm w(&p);
    ASSERT_EQ(w.List()->topLevelItemCount(), 3);
    EXPECT_EQ(w.List()->topLevelItem(0)->text(5), QStringLiteral("/m/c.mp3"));
    // The length given was 125 s, which is two minutes and five seconds.
    EXPECT_EQ(w.List()->topLevelItem(0)->text(4), QStringLiteral("00:02:05"));
    // The newest row is already current when the window opens, so acPlay below works without a
    // selection made by the test.
    EXPECT_EQ(w.List()->currentItem(), w.List()->topLevelItem(0));
    QString played;
    int code = -1;
    w.OnPlayTrack = [&](const QString& f, int c) {
        played = f;
        code = c;
    };
    w.Action(QStringLiteral("acPlay"))->trigger();
    EXPECT_EQ(played, QStringLiteral("/m/c.mp3"));
    EXPECT_EQ(code, 0);
    // A new play reaches the open window through the history's refresh.
    p.OnHistoryChanged = [&] { w.RefreshList(); };
    p.TrackStarted(QStringLiteral("/m/d.mp3"), QString(), QString(), QString(), Day(60));
    EXPECT_EQ(w.List()->topLevelItem(0)->text(5), QStringLiteral("/m/d.mp3"));
    // The callback holds a reference to the window, which is gone when the test ends while the
    // recorder belongs to the fixture. It has to be cleared before that.
    p.OnHistoryChanged = nullptr;
}

TEST_F(HistoryWindow, SavesTextAndPlaylistOldestFirstAndCopies)
{
    TPlayInfo& p = Recorder();
    Fill(p);
    TPlayInfoForm w(&p);
    const QString dir = mmktest::FreshDir(QStringLiteral("historywin"));
    auto q = Scripted();
    // The file name is queued before the action is triggered, because the action asks for it while
    // trigger() is still running.
    q->QueueFile(dir + QStringLiteral("/h.txt"));
    w.List()->clearSelection();
    w.List()->topLevelItem(1)->setSelected(true); // one row: the whole list
    w.Action(QStringLiteral("acSaveToFile"))->trigger();
    QFile t(dir + QStringLiteral("/h.txt"));
    ASSERT_TRUE(t.open(QIODevice::ReadOnly));
    const QByteArray bytes = t.readAll();
    // The text file is UTF-16 with a little-endian byte order mark. The next step skips these two
    // bytes and halves the rest, since fromUtf16 counts 16-bit units, not bytes.
    ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    // Three line ends for three plays: a single selected row did not narrow the export.
    EXPECT_EQ(text.count(QStringLiteral("\r\n")), 3);
    // The window lists the newest play first, so the export has to turn the order round.
    EXPECT_LT(text.indexOf(QStringLiteral("/m/a.mp3")), text.indexOf(QStringLiteral("/m/c.mp3"))) << "oldest first";

    q->QueueFile(dir + QStringLiteral("/h.m3u"));
    w.Action(QStringLiteral("acSaveasPlaylist"))->trigger();
    QFile m(dir + QStringLiteral("/h.m3u"));
    ASSERT_TRUE(m.open(QIODevice::ReadOnly));
    const QString list = QString::fromUtf8(m.readAll());
    EXPECT_LT(list.indexOf(QStringLiteral("a.mp3")), list.indexOf(QStringLiteral("c.mp3")));

    w.List()->selectAll();
    // Rows 0 and 2 stay selected, which are c and a. From two rows on, the selection counts and b
    // is left out.
    w.List()->topLevelItem(1)->setSelected(false);
    w.Action(QStringLiteral("acCopyToClipboard"))->trigger();
    const QString clip = QApplication::clipboard()->text();
    EXPECT_EQ(clip.count(QStringLiteral("\r\n")), 2) << "two selected rows";
    EXPECT_FALSE(clip.contains(QStringLiteral("/m/b.mp3")));
    SetQuestionService(nullptr);
}

TEST_F(HistoryWindow, EmptyHistoryOpensNoPlaylistDialogAndRemovalAsks)
{
    TPlayInfo& p = Recorder();
    // This window is built while the history is still empty; a second one is built after Fill to
    // show the three rows.
    TPlayInfoForm empty(&p);
    auto q = Scripted();
    empty.Action(QStringLiteral("acSaveasPlaylist"))->trigger();
    // The action stops before it asks for a file name, so nothing had to be queued for it.
    EXPECT_TRUE(q->FilesAsked().isEmpty());

    Fill(p);
    TPlayInfoForm w(&p);
    w.List()->clearSelection();
    w.List()->topLevelItem(0)->setSelected(true);
    w.List()->topLevelItem(2)->setSelected(true);
    q->QueueAnswer(qbNo);
    w.Action(QStringLiteral("acRemoveSelected"))->trigger();
    EXPECT_EQ(p.History.Count(), 3) << "No changes nothing";
    // The rows are selected again so that the second attempt does not depend on what the refused
    // one did to the selection.
    w.List()->topLevelItem(0)->setSelected(true);
    w.List()->topLevelItem(2)->setSelected(true);
    q->QueueAnswer(qbYes);
    w.Action(QStringLiteral("acRemoveSelected"))->trigger();
    ASSERT_EQ(p.History.Count(), 1);
    // Rows 0 and 2 were c and a, so b is the one left.
    EXPECT_EQ(p.History[0]->FileName, QStringLiteral("/m/b.mp3"));
    EXPECT_EQ(w.List()->topLevelItemCount(), 1);
    EXPECT_EQ(dbtest::Scalar(QStringLiteral("select count(*) from playinfo")), QStringLiteral("1")) << "stored at once";
    ASSERT_FALSE(q->Asked().isEmpty());
    EXPECT_EQ(q->Asked().last().Text, QStringLiteral("Möchten Sie die markierten Einträge wirklich aus der Liste entfernen?"));
    SetQuestionService(nullptr);
}

TEST_F(HistoryFixture, PlaybackFilterDialogChecksBeforeOk)
{
    TSettings s;
    TReplayFilterForm d(s);
    d.cRatingFilter->setChecked(true);
    // Called by hand after setChecked, which emits toggled() but not clicked(). The text changes
    // below take effect without such a call.
    d.UpdateControls();
    // The rating fields hold text in the user's locale, for example "3,5" with a decimal comma, so
    // the test formats its numbers the same way. A minimum of 3.5 above a maximum of 3.0 blocks
    // OK.
    d.sMinRating->setText(QLocale().toString(3.5, 'f', 1));
    d.sMaxRating->setText(QLocale().toString(3.0, 'f', 1));
    EXPECT_TRUE(d.MinInvalid());
    EXPECT_FALSE(d.btnOK->isEnabled());
    d.sMaxRating->setText(QLocale().toString(4.0, 'f', 1));
    EXPECT_TRUE(d.btnOK->isEnabled());
    d.cGenreFilter->setChecked(true);
    d.UpdateControls();
    EXPECT_FALSE(d.btnOK->isEnabled()) << "genre filter without genres";
    d.sGenreFilter->setText(QStringLiteral("Rock"));
    EXPECT_TRUE(d.btnOK->isEnabled());
    // No CurrentTitle callback is set yet, so there is nothing to take the values from.
    EXPECT_FALSE(d.btFromCurrentTrack->isEnabled());
    d.CurrentTitle = [](QString& g, int& r) {
        g = QStringLiteral("Jazz");
        r = 50;
        return true;
    };
    d.FromCurrentTrack();
    EXPECT_EQ(d.sGenreFilter->text(), QStringLiteral("Jazz"));
    // The callback's rating is twenty times the value shown: 50 becomes 2.5.
    EXPECT_EQ(d.sMinRating->text(), QLocale().toString(2.5, 'f', 1));
    // click() does nothing on a disabled button, so the settings checked below also show that OK
    // was enabled.
    d.btnOK->click();
    EXPECT_TRUE(s.UseGenreFilter);
    EXPECT_EQ(s.GenreFilter, QStringLiteral("Jazz"));
    EXPECT_DOUBLE_EQ(s.MinRating, 2.5);
}

TEST_F(PlayerFixture, EqualizerDialogAppliesOnlyAWholeTable)
{
    auto q = Scripted();
    auto* d = new TEqualizerConfigForm;
    int changed = 0;
    d->Setup(&P(), [&](TEqualizerConfigForm*) { ++changed; });
    EXPECT_EQ(d->CentreEdit(8)->text(), QStringLiteral("1000"));
    EXPECT_FALSE(d->btApply->isEnabled());
    d->CentreEdit(0)->setText(QStringLiteral("30"));
    d->CentreEdit(5)->setText(QStringLiteral("30000"));
    d->WidthEdit(10)->clear();
    // Set by hand, as setText does not emit textEdited() the way typing does.
    d->SetModified(true);
    EXPECT_FALSE(d->ApplyBands());
    // Band 0 had a valid new value of 30 and comes before the empty width of band 10. Applying
    // band by band until the error would have left 30 here, so the table must be checked as a
    // whole first.
    EXPECT_EQ(P().GetEQCenter(0), 25.0f) << "no band changed before the empty field";
    d->WidthEdit(10)->setText(QStringLiteral("5"));
    EXPECT_TRUE(d->ApplyBands());
    EXPECT_EQ(P().GetEQCenter(0), 30.0f);
    // The field had 30000. After applying, it shows the value read back from the player, so the
    // user sees what is in force.
    EXPECT_EQ(d->CentreEdit(5)->text(), QStringLiteral("22050")) << "shown as the player limited it";
    EXPECT_FALSE(d->Modified());
    EXPECT_GE(changed, 1);
    // "Standard", then Cancel and No: the player keeps its bands.
    d->btDefault->click();
    // Queued before Cancel, which asks about the unapplied change. After No, band 0 stays at the
    // applied 30 and does not return to 25.
    q->QueueAnswer(qbNo);
    d->btnCancel->click();
    EXPECT_EQ(P().GetEQCenter(0), 30.0f);
    QCoreApplication::processEvents();
    SetQuestionService(nullptr);
}

TEST_F(PlayerFixture, EqualizerDialogScrollsItsBandsInALowWindow)
{
    auto* d = new TEqualizerConfigForm;
    d->Setup(&P(), nullptr);
    d->show();
    // The layout needs its events processed before the scroll range means anything; the same holds
    // after the resize below.
    QCoreApplication::processEvents();
    // At its own size every band shows without scrolling.
    QScrollArea* area = d->Bands();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->verticalScrollBar()->maximum(), 0);
    // Far lower than its content: the bands scroll, the buttons stay, and
    // every band can be brought into view (none is cut off for good).
    d->resize(d->width(), d->minimumSizeHint().height());
    QCoreApplication::processEvents();
    EXPECT_LT(d->height(), d->sizeHint().height());
    EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
    EXPECT_TRUE(d->btnOK->isVisible());
    // Maps the button's lower edge into the dialog, since isVisible() alone would also be true for
    // a button pushed below the window's edge.
    EXPECT_LE(d->btnOK->mapTo(d, QPoint(0, d->btnOK->height())).y(), d->height());
    for (int i = 0; i < eq::BandCount; ++i)
        for (QLineEdit* e : {d->CentreEdit(i), d->WidthEdit(i)}) {
            // Scrolled to its top, the whole field shows (a line edit's own
            // ensure-visible only brings its cursor into view).
            const int y = e->mapTo(area->widget(), QPoint(0, 0)).y();
            // The scroll bar limits the value to its maximum, so the lowest bands may not reach
            // the top. With a maximum of 200, a field at 260 ends up 60 below the top, which is
            // fine as long as it fits in the viewport.
            area->verticalScrollBar()->setValue(y);
            const QPoint top = e->mapTo(area->viewport(), QPoint(0, 0));
            EXPECT_GE(top.y(), 0) << i;
            EXPECT_LE(top.y() + e->height(), area->viewport()->height()) << i;
        }
    // Never narrower than a row of both band blocks.
    EXPECT_GE(area->width(), area->widget()->sizeHint().width());
    d->close();
    QCoreApplication::processEvents();
}

TEST_F(PlayerFixture, VisualizationDrawsBarsWithoutPresetsAndListsMilkFiles)
{
    // The window's timers now run only on StepWindowClock. The switch is global, so the test turns
    // it off again at its end.
    SetWindowClockStepped(true);
    const QString dir = mmktest::FreshDir(QStringLiteral("viswin"));
    for (const char* n : {"Aorta.svp", "vis_avs.dll", "one.milk", "broken.milk"}) {
        QFile f(dir + QLatin1Char('/') + QLatin1String(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Only one.milk gets preset text. The other literal is split after \x7f because the E that
        // follows is a hex digit and would be read as part of the escape.
        f.write(QByteArray(n) == "one.milk" ? "[preset00]\nzoom=1.0\n" : "\x7f" "ELF\n");
    }
    vis::SetPresetFolder(dir);
    auto q = Scripted();
    auto* v = new TVisualizationForm;
    v->show();
    v->StartPlugin(&P());
    // Only the two .milk files are listed, by name: broken.milk is 0 and one.milk is 1.
    EXPECT_EQ(v->Presets().size(), 2);
    EXPECT_FALSE(v->ChoosePreset(0)) << "broken.milk is refused";
    EXPECT_TRUE(v->CurrentPreset().isEmpty());
    EXPECT_TRUE(v->ChoosePreset(1));
    EXPECT_EQ(vis::ChosenPreset(), dir + QStringLiteral("/one.milk"));
    QString why;
    // Whether OpenGL works depends on the machine, so these checks run only where it does not.
    if (!TProjectMView::OpenGLAvailable(why)) {
        // Offscreen: the choice is kept, the bars stay and the window says why.
        EXPECT_FALSE(why.isEmpty());
        EXPECT_FALSE(v->ShowsPreset());
        EXPECT_TRUE(v->Message().contains(why)) << v->Message().toStdString();
    }
    P().Play(Wav(QStringLiteral("t.wav"), 3.0, ptest::Sine(1000, 0.7f)), 0, 0, -100);
    Step(300);
    // The output is stepped first so that there is sound to analyse, then the window clock lets
    // the view update its bars from it.
    StepWindowClock(60);
    ASSERT_EQ(v->View()->Bars().size(), size_t(TVisualizationForm::BarCount));
    EXPECT_GT(*std::max_element(v->View()->Bars().begin(), v->View()->Bars().end()), 0.5f);
    // Renders the view into an image and looks for one pixel that is not black; both loops stop at
    // the first hit. This shows that the bars reach the screen and not just the list of values.
    const QImage shot = v->View()->grab().toImage();
    bool lit = false;
    for (int y = 0; y < shot.height() && !lit; ++y)
        for (int x = 0; x < shot.width() && !lit; ++x)
            lit = shot.pixelColor(x, y) != QColor(Qt::black);
    EXPECT_TRUE(lit) << "bars were drawn";
    v->close();
    SetWindowClockStepped(false);
    SetQuestionService(nullptr);
}
