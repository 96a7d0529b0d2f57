// The main window's audio area (see MainFormAudio.h).
#include "mainwindow/ui/MainFormAudio.h"
#include "core/Translator.h"
#include "mainwindow/ui/MainFormPlayer.h"

#include "core/Logging.h"
#include "core/QuestionService.h"
#include "core/Registry.h"
#include "mainwindow/EqualizerOptions.h"
#include "core/TextUtils.h"
#include "core/WindowTimer.h"
#include "database/Settings.h"
#include "explorer/FileSystemView.h"
#include "explorer/MP3Explorer.h"
#include "explorer/VirtualTree.h"
#include "explorer/ui/ExplorerHostForm.h"
#include "explorer/ui/SelectFlexFilterForm.h"
#include "mainwindow/ui/MainActionHandlers.h"
#include "mainwindow/ui/MainForm.h"
#include "mainwindow/ui/MainRoad.h"
#include "player/AudioDevices.h"
#include "player/BassAccess.h"
#include "player/EqualizerSettings.h"
#include "player/PlayInfo.h"
#include "player/PlaylistEditor.h"
#include "player/ui/PlaylistPanel.h"
#include "player/ui/EqualizerConfigForm.h"
#include "player/ui/PlayInfoForm.h"
#include "player/ui/ReplayFilterForm.h"
#include "player/ui/VisualizationForm.h"
#include "tags/MP3List.h"

#include <QAction>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QSlider>
#include <QScrollArea>
#include <QTimer>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Runs the equalizer, the pre-listening on player channel 1, the output device menus, and the play
// history and visualisation windows. Menu handlers are registered at construction, while the page
// controls are built on first use, once the window has its pages. PlayerCreated then loads
// settings and devices and sets m_playerSetUp, which the slider handlers wait for. After that,
// slider changes go to the player, and a timer brings the pre-listening position back to the page.
// m_updatingSliders marks changes made by the code, so that they are not sent to the player as
// user input.
const char* const kSender = "TMainForm";

const TTranslator trMain("TMainForm");

// A page's controls in a scroll area: however many there are, they never
// widen the window.
QWidget* Scrolled(QWidget* parent, QWidget* content)
{
    // The scroll area takes ownership of the content widget through setWidget, and resizable mode
    // lets the content fill the page when there is room.
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    return scroll;
}

// Finds a page by its object name and returns null when the window has none, so callers test the
// result before they use it.
QWidget* Sheet(TMainForm& f, const char* name)
{
    for (QWidget* w : f.PageSheetWidgets())
        if (w->objectName() == QLatin1String(name))
            return w;
    return nullptr;
}

QString TimeText(double seconds)
{
    return QString::fromLatin1(FormatDuration(std::max(0.0, seconds) / 86400.0));
}

} // namespace

TMainAudio::TMainAudio(TMainForm& form) : QObject(&form), m_form(form)
{
    // Existing, Of and InstallAudioActions find this object by its name among the form's direct
    // children. Changing the name here means changing it there too.
    setObjectName(QStringLiteral("MainAudio"));
    m_useEqualizer = TEqualizerOptions::Load().UseEqualizer;
    // One shot for the band sliders: they only start this timer, and the tick sends all bands to
    // the player together, so a drag does not write and save the equalizer at every step.
    m_eqTimer = new TTimer(this, 100);
    m_eqTimer->SingleShot = true;
    m_eqTimer->OnTimer = [this] { UpdateEqualizerTimer(); };
    // Started with a pre-listened title. RefreshPrelisten stops it again once the player reports
    // that nothing is loaded.
    m_refresh = new TTimer(this, 250);
    m_refresh->OnTimer = [this] { RunLogged([this] { RefreshPrelisten(); }); };
    // Created idle. PlayerCreated starts it at the end of its setup, so no check runs against a
    // player that is not ready.
    m_deviceCheck = new TTimer(this, 2000);
    m_deviceCheck->OnTimer = [this] { RunLogged([this] { CheckDevices(); }); };
    // The detected tempo of the main output, while the tempo effects are on.
    m_bpmTimer = new TTimer(this, 250);
    // Asks for the player at each tick instead of keeping a pointer, so a missing player just
    // leaves the status panel as it was. ApplyPlayerSettings starts and stops this timer.
    m_bpmTimer->OnTimer = [this] {
        if (TBassAccess* b = m_form.Road().Player().Bass())
            m_form.Frame().Status().SetPanel(3, QLocale().toString(double(b->GetBPM(0)), 'f', 0) + QStringLiteral(" bpm"));
    };
    install();
    // The visualisation stops drawing before the player and the window go.
    connect(&m_form, &TMainForm::CloseAnswered, this, [this](bool accepted) {
        // A refused close leaves the window open, and the visualisation then goes on running.
        if (accepted)
            CloseVisualization();
    });
}

void TMainAudio::ensureBuilt()
{
    // The window builds its pages and menus after the areas installed their
    // handlers: the audio controls join them on first use.
    if (m_built || !m_form.PageControl())
        return;
    // Set before the pages are built, so that a call of ensureBuilt during the building returns at
    // once and creates no second set of controls. The order below matters: hookDeviceMenus
    // attaches a menu that buildPrelistenPage creates, and UpdateEqualizerLabels writes to labels
    // from buildEqualizerPage.
    m_built = true;
    buildEqualizerPage();
    buildPrelistenPage();
    hookDeviceMenus();
    UpdateEqualizerLabels();
}

TMainAudio::~TMainAudio()
{
    // The window may outlive this area among the main window's children: it
    // must neither call back nor draw from the player any more.
    if (m_visualization) {
        m_visualization->OnClose = nullptr;
        m_visualization->StopVisualization();
    }
}

// Looks the area up without building its controls, so the caller may get an object whose sliders
// and labels do not exist yet.
TMainAudio* TMainAudio::Existing(TMainForm& form)
{
    return form.findChild<TMainAudio*>(QStringLiteral("MainAudio"), Qt::FindDirectChildrenOnly);
}

// Like Existing, but tries to build the controls first. Even then they are missing as long as the
// window has no page control.
TMainAudio* TMainAudio::Of(TMainForm& form)
{
    auto* a = form.findChild<TMainAudio*>(QStringLiteral("MainAudio"), Qt::FindDirectChildrenOnly);
    if (a)
        a->ensureBuilt();
    return a;
}

TBassAccess* TMainAudio::Bass() { return m_form.Road().Player().Bass(); }

// Names the action set does not know are ignored. Both the enabled and the visible state are
// written on each call. The form is not synchronised here, so a caller can change several actions
// and call SyncActions once at the end.
void TMainAudio::setAction(const char* name, bool enabled, bool visible)
{
    TActionSet& a = m_form.Frame().Actions();
    const QString n = QLatin1String(name);
    if (!a.Has(n))
        return;
    a.SetEnabled(n, enabled);
    a.SetVisible(n, visible);
}

// Does its work once: m_playerSetUp turns later calls away. It can be called before the pages
// exist, and then queues a second attempt on the event loop.
void TMainAudio::PlayerCreated(TBassAccess* bass)
{
    if (!bass || m_playerSetUp)
        return;
    ensureBuilt();
    if (!m_built) {
        // The player came before the window's pages (it is made while the
        // window is built): set it up once they exist.
        if (m_playerDeferred)
            return;
        // Allows a single queued attempt, however often the method is called before the pages are
        // there.
        m_playerDeferred = true;
        // The player is fetched again when the attempt runs, because the pointer passed in may no
        // longer be valid by then.
        QTimer::singleShot(0, this, [this] {
            if (TBassAccess* b = Bass())
                PlayerCreated(b);
        });
        return;
    }
    // Must be set before the steps below: updateSlidersFromPlayer and RebuildDeviceMenus treat the
    // player as absent until then, and the slider handlers ignore changes.
    m_playerSetUp = true;
    ApplyPlayerSettings();
    try {
        // A failure is logged and the setup goes on with the preset name held before, so broken
        // equalizer settings do not keep the devices and the pre-listening from being set up.
        m_presetName = eq::LoadCurrent(*bass);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("LoadEqualizerSettings"), &e);
    }
    SetEqualizerPresetName(m_presetName);
    updateSlidersFromPlayer();
    bass->SetUseEffects(m_useEqualizer);
    SetUseEqualizer(m_useEqualizer);
    // The slider is inverted with 0 at the top, so a volume of 70 puts it at 30. Its handler turns
    // 30 back into 70 and sends the player the value it already has.
    m_volume->setValue(100 - bass->GetVolume(1));
    // Has to come before SetPrelistenAvailable, since it works out m_hasSecondDevice, which the
    // next line reads.
    RebuildDeviceMenus();
    SetPrelistenAvailable(m_hasSecondDevice);
    m_deviceCheck->Start();
}

// Copies the global settings into the player and brings the tempo controls and the menu ticks into
// line. It can run again after the settings change. Without a player or settings it changes
// nothing.
void TMainAudio::ApplyPlayerSettings()
{
    TBassAccess* b = m_form.Road().Player().Bass();
    TSettings* s = GlobalSettings();
    if (!b || !s)
        return;
    b->SetFading(s->UseFading);
    b->SetFadingDuration(s->UseFadingDuration);
    b->SetAutoSense(s->UseFadingAutoSense);
    b->SetCropEnd(s->UseFadingCropEnd);
    b->SetAutoSenseEnd(s->UseFadingAutoSenseEnd);
    b->SetAutoSenseLevel(s->UseFadingAutoSenseLevel);
    b->SetStopFadeDuration(s->UseFadingQuick);
    b->SetPreampRG(float(s->PreAmpReplayGain));
    b->SetPreampNonRG(float(s->PreAmpNonReplayGain));
    b->SetUseReplayGain(s->ApplyReplayGain);
    b->UseFX = s->UseFX;
    b->CalcBPMImmediately = s->CalcBPMImmediately;
    // The tempo display costs a player query four times a second, so it runs only while the
    // effects are on.
    if (s->UseFX)
        m_bpmTimer->Start();
    else
        m_bpmTimer->Stop();
    if (TMainFormPlayer* p = TMainFormPlayer::Of(m_form))
        p->ShowTempoControls(s->UseFX);
    TActionSet& a = m_form.Frame().Actions();
    a.SetChecked(QStringLiteral("mnCrossfade"), s->UseFading);
    a.SetChecked(QStringLiteral("mnApplyReplayGain"), s->ApplyReplayGain);
    m_form.SyncActions();
}

// ---- devices ---------------------------------------------------------------------

void TMainAudio::fillDeviceMenu(QMenu* menu, int channel)
{
    // The menu is emptied and filled from scratch each time, so it shows the devices and the tick
    // as they are when it opens.
    menu->clear();
    // Until the player is set up the list is built without one, so the menus can already be opened
    // at that stage.
    const TDeviceMenus m = BuildDeviceMenus(m_playerSetUp ? Bass() : nullptr);
    for (const TDeviceChoice& c : channel == 0 ? m.Main : m.Prelisten) {
        QAction* a = menu->addAction(c.Name);
        a->setCheckable(true);
        a->setChecked(c.Checked);
        a->setEnabled(c.Enabled);
        a->setData(c.Id);
        // The id is copied because the slot runs long after the device list, a local of this
        // method, is gone.
        const int id = c.Id;
        connect(a, &QAction::triggered, this, [this, channel, id] {
            RunLogged([&] {
                if (channel == 0)
                    SelectMainDevice(id);
                else
                    SelectPrelistenDevice(id);
            });
        });
    }
}

// Refreshes the menus and m_hasSecondDevice but does not switch the pre-listening controls. The
// callers follow up with SetPrelistenAvailable, which must come second to see the new value.
void TMainAudio::RebuildDeviceMenus()
{
    TBassAccess* b = m_playerSetUp ? Bass() : nullptr;
    const TDeviceMenus m = BuildDeviceMenus(b);
    m_hasSecondDevice = m.HasSecondDevice;
    fillDeviceMenu(m_mainDevices, 0);
    fillDeviceMenu(m_prelistenDevices, 1);
    TActionSet& a = m_form.Frame().Actions();
    if (a.Has(QStringLiteral("mnSelectOutputDevice")))
        a.SetEnabled(QStringLiteral("mnSelectOutputDevice"), m.AnyDevice);
    if (a.Has(QStringLiteral("mnSelectPrelistenDevice"))) {
        a.SetEnabled(QStringLiteral("mnSelectPrelistenDevice"), m.AnyDevice);
        a.SetVisible(QStringLiteral("mnSelectPrelistenDevice"), m.HasSecondDevice);
    }
    // Moves the pre-listening channel to the device the menu builder chose, if it is a valid one
    // and not already in use. The volume slider is then read from the player again, so that it
    // matches the channel after the change.
    if (b && m.PrelistenDevice >= 1 && b->GetDeviceID2() != m.PrelistenDevice) {
        b->SetDeviceID2(m.PrelistenDevice);
        m_volume->setValue(100 - b->GetVolume(1));
    }
    m_form.SyncActions();
}

void TMainAudio::SelectMainDevice(int device)
{
    TBassAccess* b = Bass();
    if (!b)
        return;
    // Channel 0 is the main output and channel 1 the pre-listening. The rebuild afterwards moves
    // the tick and may give the pre-listening another device, so its availability is worked out
    // again too.
    SelectOutputDevice(*b, 0, device);
    RebuildDeviceMenus();
    SetPrelistenAvailable(m_hasSecondDevice);
}

void TMainAudio::SelectPrelistenDevice(int device)
{
    TBassAccess* b = Bass();
    if (!b)
        return;
    SelectOutputDevice(*b, 1, device);
    RebuildDeviceMenus();
    SetPrelistenAvailable(m_hasSecondDevice);
}

// Shows or hides everything that belongs to pre-listening. The page's sliders are used without a
// null check, so the controls must have been built before this is called.
void TMainAudio::SetPrelistenAvailable(bool value)
{
    setAction("acPreListen", value, value);
    for (const char* n : {"acPreListenNext", "acPreListenPrev", "acActivatePrelistenSong", "acSetPrelistenTrackToPlayList",
                          "acSkip15R2", "acSkip60R2", "acSkip300R2", "acSkip15L2", "acSkip60L2", "acSkip300L2"})
        setAction(n, value);
    // Stopping also needs a title: with a second device but nothing pre-listened, the action stays
    // disabled.
    setAction("acStopPreListen", value && m_prelistenItem != nullptr);
    for (const char* n : {"mnPreListen1", "mnPreListen2"})
        if (m_form.Frame().Actions().Has(QLatin1String(n)))
            m_form.Frame().Actions().SetVisible(QLatin1String(n), value);
    m_volume->setEnabled(value);
    m_position->setEnabled(value);
    if (QWidget* sheet = Sheet(m_form, "tsPreListen")) {
        QTabWidget* pages = m_form.PageControl();
        const int i = pages->indexOf(sheet);
        if (i >= 0) {
            // If the page about to disappear is the open one, the window first goes to the first
            // page, so the user does not land on an arbitrary neighbour.
            if (!value && pages->currentIndex() == i)
                pages->setCurrentIndex(0);
            pages->setTabVisible(i, value);
        }
    }
    m_form.SyncActions();
}

void TMainAudio::CheckDevices()
{
    if (!m_playerSetUp)
        return;
    TBassAccess* b = Bass();
    if (!b)
        return;
    const int id = b->GetDeviceID1();
    TBassDeviceInfo info;
    // Normally the check ends here: either no device is assigned, or the assigned one is still
    // listed and enabled. Only a device that has vanished or been disabled leads to the repair
    // below.
    if (id < 0 || (b->GetDeviceInfo(id, info) && info.Enabled))
        return;
    try {
        // An error during the repair is logged and the menus are rebuilt all the same, so they
        // show what is left. If the device is still gone, the next tick tries again.
        RepairOutputDevices(*b);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Failed to reinit audio"), &e);
    }
    RebuildDeviceMenus();
    SetPrelistenAvailable(m_hasSecondDevice);
}

// ---- pre-listening ---------------------------------------------------------------

void TMainAudio::StartPrelisten(const TMP3Item* item)
{
    TBassAccess* b = Bass();
    if (!item || !b || item->FileName.isEmpty())
        return;
    // Playback starts before the display changes, so an exception from the player leaves the
    // previous title and labels in place.
    b->Play(item->FileName, 1, 0, 0);
    // Keeps an own copy, because the list or the playlist may drop its item while the title plays.
    // The old copy is freed here while item is still read below, so item must never be
    // m_prelistenItem itself.
    m_prelistenItem.reset(item->Clone());
    m_playButton->setChecked(true);
    m_artist->setText(item->ArtistName);
    m_title->setText(item->TrackName);
    setAction("acStopPreListen", true);
    setAction("acActivatePrelistenSong", true);
    setAction("acSetPrelistenTrackToPlayList", true);
    m_refresh->Start();
    m_form.SyncActions();
}

void TMainAudio::PrelistenFocused()
{
    // The playlist panel's list with the focus pre-listens its entries.
    TMainFormPlayer* player = TMainFormPlayer::Of(m_form);
    // Read before the page is switched, since showing the other page can take the focus away from
    // the playlist.
    const bool fromPlaylist = player && player->ListFocused();
    if (QWidget* sheet = Sheet(m_form, "tsPreListen"))
        m_form.SelectPage(sheet->objectName());
    // Remembered for prelistenStep, so that next and previous move through the same list the title
    // came from.
    m_prelistenFromPlaylist = fromPlaylist;
    if (fromPlaylist) {
        if (const TMP3Item* item = player->PanelEditor().GetFocusedItem()) {
            // Works on a copy, so that a change of the playlist during the start cannot take the
            // title away.
            const TMP3Item copy = *item;
            StartPrelisten(&copy);
        }
        return;
    }
    TExplorerHostForm* host = m_form.ExplorerHost();
    // With no focused row the item is null, which StartPrelisten ignores. A title already being
    // pre-listened then plays on.
    if (host && host->Explorer())
        StartPrelisten(host->Explorer()->GetFocusedItem());
}

// Handles the play button by player state: 1 is playing and gets paused, 2 is paused and gets
// resumed, and any other state starts the remembered title from the beginning. Without a
// remembered title it starts the focused one.
void TMainAudio::TogglePrelisten()
{
    TBassAccess* b = Bass();
    if (!b)
        return;
    if (!m_prelistenItem || m_prelistenItem->FileName.isEmpty()) {
        PrelistenFocused();
        return;
    }
    const int state = b->GetPrelistenState();
    if (state == 1) {
        b->Pause(1);
        // A click has already flipped the checkable button, so its state is set explicitly to
        // match the player. This does not emit clicked, so the method is not entered again.
        m_playButton->setChecked(false);
    } else {
        m_playButton->setChecked(true);
        if (state == 2)
            b->Resume(1);
        else {
            // StartPrelisten replaces m_prelistenItem while it still reads its argument, so it is
            // given a clone and not the member.
            const std::unique_ptr<TMP3Item> copy(m_prelistenItem->Clone());
            StartPrelisten(copy.get());
        }
    }
    setAction("acStopPreListen", true);
    m_form.SyncActions();
}

// Stops in two stages. While something is loaded, playback ends but the title stays, so the play
// button can start it again. Called when the player is already idle, it clears the title and the
// display.
void TMainAudio::StopPrelisten()
{
    TBassAccess* b = Bass();
    if (!b || b->GetPrelistenState() == 0) {
        ClearPrelistenDisplay();
        return;
    }
    // The length is read before the stop, while the title is still loaded on the channel, and
    // turned from fractions of a day into seconds.
    const double len = b->GetSongLength(1) * 86400.0;
    if (b->GetLengthBytes(1) <= 0) {
        m_length->clear();
        m_remaining->clear();
        m_elapsed->clear();
    } else {
        m_length->setText(TimeText(len));
        m_remaining->setText(TimeText(len));
        m_elapsed->setText(TimeText(0));
    }
    b->Stop(1);
    // If the player still reports a state after the stop, the timer keeps running, and
    // RefreshPrelisten ends it once the state reaches 0.
    m_refresh->SetEnabled(b->GetPrelistenState() != 0);
    m_playButton->setChecked(false);
    // Without this mark, setting the slider to 0 would go through its handler and send the player
    // a seek.
    m_updatingSliders = true;
    m_position->setValue(0);
    m_updatingSliders = false;
}

// Frees the remembered title, so a caller that still needs its file name has to copy it first, as
// ActivatePrelistenSong does.
void TMainAudio::ClearPrelistenDisplay()
{
    for (QLabel* l : {m_artist, m_title, m_length, m_remaining, m_elapsed})
        l->clear();
    m_prelistenItem.reset();
    // Nothing is pre-listened: nothing to play on or to queue.
    for (const char* n : {"acStopPreListen", "acActivatePrelistenSong", "acSetPrelistenTrackToPlayList"})
        setAction(n, false);
    m_form.SyncActions();
}

void TMainAudio::PrelistenNext()
{
    RunLogged([this] { prelistenStep(true); });
}

// Pre-listens the explorer list's next or previous title (round the end),
// which becomes the list's only selected and focused row.
void TMainAudio::prelistenStep(bool forward)
{
    // The playlist has its own model, so it is stepped through its editor. The explorer list is
    // handled further down.
    if (m_prelistenFromPlaylist) {
        TMainFormPlayer* player = TMainFormPlayer::Of(m_form);
        if (!player)
            return;
        TPlaylistEditor& e = player->PanelEditor();
        PPENode f = e.FocusedNode();
        if (!f) {
            StopPrelisten();
            return;
        }
        PPENode n = forward ? e.Next(f) : e.Previous(f);
        // Past either end the step goes on at the other one. With a single entry that is the same
        // entry, which starts again.
        if (!n)
            n = forward ? e.First() : e.Last();
        if (!n)
            return;
        // The focus moves in the model first and the panel, if there is one, is then synchronised
        // from it.
        e.FocusNode(n);
        if (player->Panel())
            player->Panel()->SyncFromModel();
        if (const TMP3Item* item = e.GetFocusedItem()) {
            const TMP3Item copy = *item;
            StartPrelisten(&copy);
        }
        return;
    }
    TExplorerHostForm* host = m_form.ExplorerHost();
    TVirtualTree* list = host && host->Explorer() ? host->Explorer()->List() : nullptr;
    if (!list || !list->Focused()) {
        StopPrelisten();
        return;
    }
    TExplorerNode* n = forward ? list->Focused()->NextSibling() : list->Focused()->PrevSibling();
    if (!n) {
        // Forward wraps to the first row. Backward walks from there to the last sibling: with rows
        // A, B, C and the focus on A, the loop ends at C.
        n = list->GetFirst();
        while (!forward && n && n->NextSibling())
            n = n->NextSibling();
    }
    // A row without a title ends the step before the selection is touched, so the focus stays
    // where it was.
    if (!n || !n->Track)
        return;
    list->ClearSelection();
    list->SetFocused(n);
    list->SetSelected(n, true);
    StartPrelisten(n->Track.get());
}

void TMainAudio::PrelistenPrevious()
{
    TBassAccess* b = Bass();
    // More than five seconds into the title, the button goes back to its start; otherwise it goes
    // to the previous title. At 12 seconds the title restarts, at 3 seconds the step is made.
    if (b && b->GetPosition(1) * 86400.0 > 5.0) {
        b->SetPosition(1, 0);
        return;
    }
    prelistenStep(false);
}

void TMainAudio::ActivatePrelistenSong()
{
    TBassAccess* b = Bass();
    if (!b || !m_prelistenItem || m_prelistenItem->FileName.isEmpty())
        return;
    // File name and position are taken first, because the calls below stop the channel and free
    // the remembered title.
    const QString file = m_prelistenItem->FileName;
    const double at = b->GetPosition(1);
    b->Play(file, 0, at, -100);
    // Stopping alone would keep the title on the page for another start. Clearing after it drops
    // the title, which now belongs to the main output.
    StopPrelisten();
    ClearPrelistenDisplay();
    if (m_form.Road().Player().OnStateChanged)
        m_form.Road().Player().OnStateChanged();
}

void TMainAudio::QueuePrelistenSong()
{
    TMainFormPlayer* player = TMainFormPlayer::Of(m_form);
    if (!player || !Bass() || !m_prelistenItem || m_prelistenItem->FileName.isEmpty())
        return;
    // Next after the playlist's current title.
    player->PanelEditor().AddFileAsNext(m_prelistenItem->FileName);
    // As the title is now queued, it is both stopped and removed from the page. This comes after
    // the file name has been used, since clearing frees the item.
    StopPrelisten();
    ClearPrelistenDisplay();
}

void TMainAudio::RefreshPrelisten()
{
    TBassAccess* b = m_playerSetUp ? Bass() : nullptr;
    if (!b)
        return;
    const int state = b->GetPrelistenState();
    // State 3 means the title has ended. StopPrelisten then resets the slider and the times but
    // keeps the title for another start.
    if (state == 3) {
        StopPrelisten();
        return;
    }
    if (state == 0) {
        m_refresh->Stop();
        return;
    }
    const int64_t len = b->GetLengthBytes(1);
    // Without a known length there is nothing to show, and the division below would be by zero.
    if (len <= 0) {
        m_length->clear();
        m_remaining->clear();
        m_elapsed->clear();
        return;
    }
    m_updatingSliders = true;
    // The slider has 2000 steps: byte 1,000,000 of 4,000,000 gives 500. The surrounding mark keeps
    // this change from being sent back to the player as a seek.
    m_position->setValue(int(std::lround(double(b->GetPositionBytes(1)) / double(len) * 2000.0)));
    m_updatingSliders = false;
    const double total = b->GetSongLength(1) * 86400.0;
    const double pos = b->GetPosition(1) * 86400.0;
    m_length->setText(TimeText(total));
    m_remaining->setText(TimeText(total - pos));
    m_elapsed->setText(TimeText(pos));
}

void TMainAudio::SetPrelistenVolume(int volume)
{
    // Only moves the slider, and its handler passes the volume on to the player. Input is limited
    // to 0 to 100, so 130 becomes 100 and puts the slider at 0, its top.
    m_volume->setValue(100 - std::clamp(volume, 0, 100));
}

// ---- equalizer ---------------------------------------------------------------------

void TMainAudio::updateSlidersFromPlayer()
{
    TBassAccess* b = m_playerSetUp ? Bass() : nullptr;
    if (!b)
        return;
    // Loading the sliders must not count as user input: each change would otherwise start the band
    // timer or write and save the reverb.
    m_updatingSliders = true;
    for (int i = 0; i < eq::BandCount; ++i)
        m_bands[i]->setValue(eq::GainToSlider(b->GetEQGain(i)));
    m_reverb->setValue(eq::ReverbMixToSlider(b->ReverbMix));
    m_updatingSliders = false;
    UpdateEqualizerLabels();
}

void TMainAudio::UpdateEqualizerLabels()
{
    TBassAccess* b = m_playerSetUp ? Bass() : nullptr;
    // The page is built before the player is set up, so the labels show the default centres until
    // the real ones can be read.
    for (int i = 0; i < eq::BandCount; ++i)
        m_bandLabels[i]->setText(eq::BandLabel(b ? b->GetEQCenter(i) : eq::DefaultCentres[i]));
}

void TMainAudio::SetBandSlider(int band, int position)
{
    // Bands out of range are ignored. A valid change runs through the slider's handler and so
    // reaches the player with the timer, not at once.
    if (band >= 0 && band < eq::BandCount)
        m_bands[band]->setValue(position);
}

void TMainAudio::SetReverbSlider(int position) { m_reverb->setValue(position); }

void TMainAudio::UpdateEqualizerTimer()
{
    m_eqTimer->Stop();
    TBassAccess* b = Bass();
    if (!b)
        return;
    // Takes all bands from the sliders, not just the one that moved, so several changes within one
    // interval are applied together. The player is updated once after the loop, and then the state
    // is saved.
    for (int i = 0; i < eq::BandCount; ++i)
        b->SetEQSliderGain(i, eq::SliderToGain(m_bands[i]->value()));
    b->UpdateEqualizer();
    eq::SaveCurrent(*b, m_presetName);
}

void TMainAudio::SetUseEqualizer(bool on)
{
    QWidget* sheet = Sheet(m_form, "tsEqualizer");
    QTabWidget* pages = m_form.PageControl();
    // Stays -1 when the page does not exist, and the tab is then left alone while the setting
    // itself is still changed.
    const int i = sheet ? pages->indexOf(sheet) : -1;
    if (i >= 0) {
        if (!on && pages->currentIndex() == i)
            pages->setCurrentIndex(0);
        pages->setTabVisible(i, on);
    }
    m_useEqualizer = on;
    TEqualizerOptions equalizer;
    equalizer.UseEqualizer = on;
    equalizer.Save();
    TActionSet& a = m_form.Frame().Actions();
    if (a.Has(QStringLiteral("mnUseEqualizer")))
        a.SetChecked(QStringLiteral("mnUseEqualizer"), on);
    setAction("acShowEqualizer", on);
    // Before the setup only the flag is kept. PlayerCreated hands it to the player later.
    if (m_playerSetUp)
        if (TBassAccess* b = Bass())
            b->SetUseEffects(on);
    for (QSlider* s : m_bands)
        s->setEnabled(on);
    m_reverb->setEnabled(on);
    m_form.SyncActions();
}

void TMainAudio::SetEqualizerPresetName(const QString& name)
{
    // An empty name only disables the save action and removes the name from its caption. The
    // stored name stays, because the current equalizer state is still saved under it.
    if (!name.isEmpty())
        m_presetName = name.left(eq::MaxPresetName);
    const QString caption = name.isEmpty() ? trMain("Equalizer speichern")
                                           : trMain("Equalizer speichern") + QStringLiteral(" (") + name + QLatin1Char(')');
    TActionSet& a = m_form.Frame().Actions();
    if (a.Has(QStringLiteral("acSaveEqualizer"))) {
        a.SetEnabled(QStringLiteral("acSaveEqualizer"), !name.isEmpty());
        a.SetCaption(QStringLiteral("acSaveEqualizer"), caption);
        a.SetHint(QStringLiteral("acSaveEqualizer"), caption);
    }
    m_form.SyncActions();
}

void TMainAudio::ResetEqualizer()
{
    TBassAccess* b = Bass();
    if (!b)
        return;
    // The save entry is disabled; the name itself stays.
    SetEqualizerPresetName(QString());
    // The player is reset first and the sliders are then read back from it, so page, player and
    // saved state agree.
    eq::Reset(*b);
    updateSlidersFromPlayer();
    eq::SaveCurrent(*b, m_presetName);
}

void TMainAudio::LoadEqualizer()
{
    TBassAccess* b = Bass();
    if (!b)
        return;
    TSelectFlexFilterForm dlg(&m_form);
    dlg.SetKeyPrefix(QStringLiteral("EQUALIZER"));
    dlg.LoadEntries();
    if (dlg.GetCount() == 0) {
        ShowError(trMain("Es sind keine Filter verfügbar."));
        return;
    }
    // A cancelled dialog returns before anything is touched, and so does an accepted one without a
    // current entry, because its name is empty.
    if (dlg.exec() != QDialog::Accepted)
        return;
    const QString name = dlg.List()->currentItem() ? dlg.List()->currentItem()->text() : QString();
    if (name.isEmpty())
        return;
    SetEqualizerPresetName(name);
    eq::LoadPreset(*b, name);
    // The sliders follow the player only after the preset is loaded. The state is then saved, so
    // the next start comes up with this preset.
    updateSlidersFromPlayer();
    eq::SaveCurrent(*b, m_presetName);
}

void TMainAudio::SaveEqualizer()
{
    TBassAccess* b = Bass();
    if (!b)
        return;
    if (m_presetName.isEmpty()) {
        setAction("acSaveEqualizer", false);
        m_form.SyncActions();
        return;
    }
    // The name that comes back is the one shown. If it is empty, the save action is disabled while
    // the stored name remains.
    SetEqualizerPresetName(eq::SavePreset(*b, m_presetName));
}

void TMainAudio::SaveEqualizerAs()
{
    TBassAccess* b = Bass();
    if (!b)
        return;
    QString name = m_presetName;
    if (!InputQuery(trMain("Filter speichern"), trMain("Bitte geben Sie einen Namen für den Filter ein:"), name))
        return;
    // The name is cut to the longest allowed length before saving. An empty result means nothing
    // was stored, and then the current preset name and the saved state stay as they were.
    const QString stored = eq::SavePreset(*b, name.left(eq::MaxPresetName));
    if (!stored.isEmpty()) {
        SetEqualizerPresetName(stored);
        eq::SaveCurrent(*b, m_presetName);
    }
}

void TMainAudio::ToggleCrossfade()
{
    TBassAccess* b = Bass();
    TSettings* s = GlobalSettings();
    if (!b || !s)
        return;
    s->UseFading = !s->UseFading;
    // Writes just this one value, not the whole settings, before the player and the menu tick
    // follow it.
    RegistryWriteBoolean(QStringLiteral("Settings"), QStringLiteral("UseFading"), s->UseFading);
    b->SetFading(s->UseFading);
    m_form.Frame().Actions().SetChecked(QStringLiteral("mnCrossfade"), s->UseFading);
    m_form.SyncActions();
}

void TMainAudio::ToggleReplayGain()
{
    TBassAccess* b = Bass();
    TSettings* s = GlobalSettings();
    if (!b || !s)
        return;
    s->ApplyReplayGain = !s->ApplyReplayGain;
    m_form.Frame().Actions().SetChecked(QStringLiteral("mnApplyReplayGain"), s->ApplyReplayGain);
    try {
        // If saving fails, the error is logged and the switch still takes effect in the player for
        // the running program.
        s->Save();
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("ApplyReplayGain"), &e);
    }
    b->SetUseReplayGain(s->ApplyReplayGain);
    b->SetPreampRG(float(s->PreAmpReplayGain));
    b->SetPreampNonRG(float(s->PreAmpNonReplayGain));
    m_form.SyncActions();
}

// ---- windows ------------------------------------------------------------------------

void TMainAudio::ShowHistory()
{
    // The window is created once and then reused. If creating it fails, m_history stays null and
    // the next call tries again.
    if (!m_history) {
        try {
            m_history = new TPlayInfoForm(PlayInfo, &m_form);
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("PlayInfoForm.create"), &e);
            return;
        }
        m_history->OnPlayTrack = [this](const QString& file, int action) {
            // Action 6 does nothing here, action 4 pre-listens the file, and the others play it on
            // the main output.
            if (action == 6)
                return;
            if (action == 4) {
                // Only the file name is known, so the artist and title labels stay empty. The
                // local item is enough, as StartPrelisten makes its own copy.
                TMP3Item item;
                item.FileName = file;
                StartPrelisten(&item);
                return;
            }
            m_form.Road().Player().PlayFile(file);
        };
        m_history->OnShowInList = [this](const QString& file) {
            TExplorerHostForm* host = m_form.ExplorerHost();
            if (host && host->Explorer())
                host->Explorer()->GotoTrack(file, -1, true, false);
        };
        if (PlayInfo)
            PlayInfo->OnHistoryChanged = [this] {
                if (m_history)
                    m_history->RefreshList();
            };
    }
    // Set at each opening, because CreateHistory and FreeHistory can change the history object
    // while the window exists.
    m_history->SetHistory(PlayInfo);
    m_history->show();
    m_history->raise();
}

void TMainAudio::CreateHistory()
{
    // The window lets go of the old history before CreatePlayInfo runs, so it cannot use an object
    // that is being replaced.
    if (m_history)
        m_history->SetHistory(nullptr);
    TPlayInfo* info = CreatePlayInfo();
    if (!info)
        return; // logged; the program runs on without play history
    info->OnPlayCounted = [this](const QString& fileName, double playedAt) { PlayCounted(fileName, playedAt); };
    info->SetOnMessage([this](const QString& text) { m_form.ShowStatus(text); });
    // The window is looked up when the history changes, so it makes no difference whether it was
    // opened before or after this point.
    info->OnHistoryChanged = [this] {
        if (m_history)
            m_history->RefreshList();
    };
    if (m_history)
        m_history->SetHistory(info);
}

void TMainAudio::FreeHistory()
{
    // Must come before FreePlayInfo, or an open window would keep a pointer to a freed history.
    if (m_history)
        m_history->SetHistory(nullptr);
    FreePlayInfo();
}

void TMainAudio::PlayCounted(const QString& fileName, double playedAt)
{
    // The list's rows of that file show the new count at once; the library
    // has it already.
    TExplorerHostForm* host = m_form.ExplorerHost();
    TVirtualTree* list = host && host->Explorer() ? host->Explorer()->List() : nullptr;
    if (!list)
        return;
    // The file-system view keeps the file's record, which its row copies.
    if (TFileSystemView* view = host->Explorer()->FileSystemView()) {
        // The view updates its own record and the row takes the count from there, so counting in
        // the loop below as well would be wrong.
        view->IncrementPlayCount(fileName, playedAt);
        return;
    }
    bool any = false;
    for (TExplorerNode* n : list->Root()->Children) {
        TMP3Item* t = n->Track.get();
        // Comparing the lengths first skips most of the slower comparisons without regard to case.
        // A file can stand in several rows, so the loop goes on after a match.
        if (t && t->FileName.size() == fileName.size() && t->FileName.compare(fileName, Qt::CaseInsensitive) == 0) {
            ++t->PlayCount;
            t->LastPlayed = playedAt;
            any = true;
        }
    }
    const int rows = list->rowCount();
    // One signal covers all rows and columns, however many rows matched. The row check keeps
    // invalid indexes out of it when the list is empty.
    if (any && rows > 0)
        emit list->dataChanged(list->index(0, 0), list->index(rows - 1, std::max(0, list->columnCount() - 1)));
}

void TMainAudio::ShowReplayFilter()
{
    TSettings* s = GlobalSettings();
    if (!s)
        return;
    TReplayFilterForm dlg(*s, &m_form);
    // Tells the dialog whether a title is loaded. Genre and rating are filled in only if the
    // focused row is that very file; otherwise the result is still true and the dialog's own
    // values stay unchanged.
    dlg.CurrentTitle = [this](QString& genre, int& rating) {
        TBassAccess* b = m_playerSetUp ? Bass() : nullptr;
        if (!b || b->GetFileName().isEmpty())
            return false;
        TExplorerHostForm* host = m_form.ExplorerHost();
        const TMP3Item* it = host && host->Explorer() ? host->Explorer()->GetFocusedItem() : nullptr;
        if (it && it->FileName == b->GetFileName()) {
            genre = it->Genre;
            rating = it->Rating;
        }
        return true;
    };
    dlg.UpdateControls();
    dlg.exec();
    TActionSet& a = m_form.Frame().Actions();
    // The tick is set after the dialog has closed and shows whether at least one of the two
    // filters is on.
    if (a.Has(QStringLiteral("acReplayFilter")))
        a.SetChecked(QStringLiteral("acReplayFilter"), s->UseGenreFilter || s->UseRatingFilter);
    m_form.SyncActions();
}

void TMainAudio::ShowVisualization()
{
    TBassAccess* b = Bass();
    if (!b)
        return;
    // There is at most one visualisation window: while it exists it is brought to the front,
    // restored first if it was minimised.
    if (m_visualization) {
        if (m_visualization->isMinimized())
            m_visualization->showNormal();
        m_visualization->show();
        m_visualization->raise();
        return;
    }
    m_visualization = new TVisualizationForm(&m_form);
    // When the user closes the window this clears the pointer, so the next call creates a new one.
    // The destructor removes the callback, since it captures this object.
    m_visualization->OnClose = [this](TVisualizationForm*) { m_visualization = nullptr; };
    m_visualization->show();
    m_visualization->StartPlugin(b);
}

void TMainAudio::CloseVisualization()
{
    if (!m_visualization)
        return;
    WriteLog("TMainForm", LOG_INFO, QStringLiteral("CloseVisualization..."));
    RunLogged([this] { m_visualization->close(); });
    // Leaves the pointer null even if the close callback did not run.
    m_visualization = nullptr;
}

void TMainAudio::ShowEqualizerConfig()
{
    TBassAccess* b = Bass();
    if (!b)
        return;
    auto* dlg = new TEqualizerConfigForm(&m_form);
    dlg->setModal(false);
    // The dialog can change the centre frequencies, so its callback rewrites the band labels on
    // the page.
    dlg->Setup(b, [this](TEqualizerConfigForm*) { UpdateEqualizerLabels(); });
    dlg->show();
}

// ---- pages -------------------------------------------------------------------------

void TMainAudio::buildEqualizerPage()
{
    QWidget* sheet = Sheet(m_form, "tsEqualizer");
    auto* host = new QWidget(sheet);
    host->setObjectName(QStringLiteral("pnlEqualizer"));
    auto* grid = new QGridLayout(host);
    for (int i = 0; i < eq::BandCount; ++i) {
        auto* s = new QSlider(Qt::Vertical, host);
        s->setObjectName(QStringLiteral("TrackBar%1").arg(i));
        // The values are tenths of a decibel with the sign turned round: -120 is shown as 12.0 db
        // in the tool tip.
        s->setRange(-150, 150);
        s->setInvertedAppearance(true); // top is +15 dB
        s->setMinimumHeight(100);
        auto* l = new QLabel(eq::BandLabel(eq::DefaultCentres[i]), host);
        // Slider names count from 0 and label names from 1, so band 0 has TrackBar0 and lEQBand1.
        l->setObjectName(QStringLiteral("lEQBand%1").arg(i + 1));
        l->setAlignment(Qt::AlignCenter);
        grid->addWidget(s, 0, i, Qt::AlignHCenter);
        grid->addWidget(l, 1, i);
        m_bands[i] = s;
        m_bandLabels[i] = l;
        // Changes made by the code or before the player is set up stop here. Others only start the
        // timer; the gains are written by UpdateEqualizerTimer.
        connect(s, &QSlider::valueChanged, this, [this, s](int v) {
            if (m_updatingSliders || !m_playerSetUp)
                return;
            s->setToolTip(QLocale().toString(v / -10.0, 'f', 1) + QStringLiteral(" db"));
            m_eqTimer->Start();
        });
    }
    auto* echo = new QLabel(trMain("Echo"), host);
    m_reverb = new QSlider(Qt::Horizontal, host);
    m_reverb->setObjectName(QStringLiteral("TrackBarReverb"));
    m_reverb->setRange(0, 200);
    auto* row = new QHBoxLayout;
    row->addWidget(echo);
    row->addWidget(new QLabel(trMain("aus"), host));
    row->addWidget(m_reverb, 1);
    row->addWidget(new QLabel(trMain("max"), host));
    grid->addLayout(row, 2, 0, 1, eq::BandCount);
    // Unlike the bands, the reverb is applied and saved at each change, without the timer.
    connect(m_reverb, &QSlider::valueChanged, this, [this](int v) {
        if (m_updatingSliders || !m_playerSetUp)
            return;
        if (TBassAccess* b = Bass()) {
            b->SetReverb(eq::ReverbSliderValue(v));
            b->UpdateReverb();
            eq::SaveCurrent(*b, m_presetName);
        }
    });
    if (sheet && sheet->layout())
        sheet->layout()->addWidget(Scrolled(sheet, host));
}

void TMainAudio::buildPrelistenPage()
{
    QWidget* sheet = Sheet(m_form, "tsPreListen");
    auto* host = new QWidget(sheet);
    host->setObjectName(QStringLiteral("pnlPreListen"));
    auto* lay = new QHBoxLayout(host);
    auto* left = new QVBoxLayout;
    auto* tools = new QHBoxLayout;
    auto button = [&](const char* name, const char* action) {
        auto* b = new QToolButton(host);
        b->setObjectName(QLatin1String(name));
        // As the button's default action, it passes on its icon, text and enabled state, so
        // setAction and SyncActions reach the button too. If the window has no such action, the
        // button stays plain.
        if (QAction* a = m_form.Action(QLatin1String(action)))
            b->setDefaultAction(a);
        tools->addWidget(b);
        return b;
    };
    button("ToolButton40", "acPreListenPrev");
    // Has no action behind it, because its pressed state must follow the player. StartPrelisten,
    // TogglePrelisten and StopPrelisten set it.
    m_playButton = new QToolButton(host);
    m_playButton->setObjectName(QStringLiteral("tbPreListen"));
    m_playButton->setCheckable(true);
    m_playButton->setText(trMain("Titel Vorhören"));
    m_playButton->setToolTip(trMain("Titel Vorhören"));
    connect(m_playButton, &QToolButton::clicked, this, [this] {
        RunLogged([this] { TogglePrelisten(); });
    });
    tools->addWidget(m_playButton);
    button("ToolButton42", "acStopPreListen");
    button("ToolButton43", "acPreListenNext");
    button("ToolButton44", "acActivatePrelistenSong");
    button("ToolButton45", "acSetPrelistenTrackToPlayList");
    auto* dev = new QToolButton(host);
    dev->setObjectName(QStringLiteral("tbSelectOutputDevice2"));
    dev->setToolTip(trMain("Ausgabegerät wählen"));
    dev->setText(trMain("Ausgabegerät wählen"));
    dev->setPopupMode(QToolButton::InstantPopup);
    m_prelistenDevices = new QMenu(host);
    m_prelistenDevices->setObjectName(QStringLiteral("PopupMenuOutputDevice2"));
    dev->setMenu(m_prelistenDevices);
    connect(m_prelistenDevices, &QMenu::aboutToShow, this, [this] { fillDeviceMenu(m_prelistenDevices, 1); });
    tools->addWidget(dev);
    left->addLayout(tools);
    m_artist = new QLabel(host);
    m_artist->setObjectName(QStringLiteral("lPreListenArtist"));
    m_title = new QLabel(host);
    m_title->setObjectName(QStringLiteral("lPreListenTrack"));
    left->addWidget(m_artist);
    left->addWidget(m_title);
    m_position = new QSlider(Qt::Horizontal, host);
    m_position->setObjectName(QStringLiteral("AudioPosition3"));
    // RefreshPrelisten and the handler below both count on 2000 steps, so the three have to change
    // together.
    m_position->setRange(0, 2000);
    m_position->setPageStep(100);
    m_position->setToolTip(trMain("Position"));
    // A move by the user becomes a byte position: step 500 of a title of 4,000,000 bytes seeks to
    // byte 1,000,000.
    connect(m_position, &QSlider::valueChanged, this, [this](int v) {
        if (m_updatingSliders || !m_playerSetUp)
            return;
        if (TBassAccess* b = Bass())
            b->SetPositionBytes(1, int64_t(std::llround(double(b->GetLengthBytes(1)) / 2000.0 * v)));
    });
    left->addWidget(m_position);
    auto* times = new QHBoxLayout;
    m_elapsed = new QLabel(host);
    m_elapsed->setObjectName(QStringLiteral("lPlayingTimePreListen"));
    m_remaining = new QLabel(host);
    m_remaining->setObjectName(QStringLiteral("lRemainingTimePreListen"));
    m_length = new QLabel(host);
    m_length->setObjectName(QStringLiteral("lTrackLenghPreListen"));
    times->addWidget(m_elapsed);
    times->addStretch();
    times->addWidget(m_remaining);
    times->addWidget(m_length);
    left->addLayout(times);
    lay->addLayout(left, 1);
    m_volume = new QSlider(Qt::Vertical, host);
    m_volume->setObjectName(QStringLiteral("TrackBarVolumePreListen"));
    m_volume->setRange(0, 100);
    m_volume->setInvertedAppearance(true); // top is 0: full volume
    m_volume->setToolTip(trMain("Lautstärke"));
    // Does not test m_updatingSliders, unlike the other sliders: changes made by the code have to
    // reach the player too, and SetPrelistenVolume relies on that.
    connect(m_volume, &QSlider::valueChanged, this, [this](int v) {
        if (!m_playerSetUp)
            return;
        if (TBassAccess* b = Bass())
            b->SetVolume(100 - v, 1);
    });
    lay->addWidget(m_volume);
    if (sheet && sheet->layout())
        sheet->layout()->addWidget(Scrolled(sheet, host));
    // Belongs to the form and not to this page, as hookDeviceMenus attaches it to an entry of the
    // window's menu.
    m_mainDevices = new QMenu(&m_form);
    m_mainDevices->setObjectName(QStringLiteral("PopupMenuSelectOutputDevice1"));
    connect(m_mainDevices, &QMenu::aboutToShow, this, [this] { fillDeviceMenu(m_mainDevices, 0); });
}

void TMainAudio::install()
{
    TMainForm& f = m_form;
    // Wraps each handler so that the controls are built before it runs, because most of them use
    // sliders or labels. Registering alone builds nothing, which is why it can happen in the
    // constructor.
    auto on = [this, &f](const char* name, std::function<void()> run) {
        f.SetActionHandler(QLatin1String(name), [this, run = std::move(run)] {
            ensureBuilt();
            run();
        });
    };
    on("acShowPlayedFiles", [this] { ShowHistory(); });
    on("acReplayFilter", [this] { ShowReplayFilter(); });
    on("acVisualization", [this] { ShowVisualization(); });
    on("acConfigEqualizer", [this] { ShowEqualizerConfig(); });
    on("acResetEqualizer", [this] { ResetEqualizer(); });
    on("acLoadEqualizer", [this] { LoadEqualizer(); });
    on("acSaveEqualizer", [this] { SaveEqualizer(); });
    on("acSaveEqualizerAs", [this] { SaveEqualizerAs(); });
    on("acShowEqualizer", [this] {
        // While the equalizer is switched off its page stays hidden, and the action does nothing.
        if (!m_useEqualizer)
            return;
        if (QWidget* sheet = Sheet(m_form, "tsEqualizer")) {
            const int i = m_form.PageControl()->indexOf(sheet);
            if (i >= 0)
                m_form.PageControl()->setTabVisible(i, true);
            m_form.SelectPage(sheet->objectName());
        }
    });
    on("mnUseEqualizer", [this] { SetUseEqualizer(!m_useEqualizer); });
    on("mnCrossfade", [this] { ToggleCrossfade(); });
    on("mnApplyReplayGain", [this] { ToggleReplayGain(); });
    on("acPreListen", [this] { PrelistenFocused(); });
    on("acStopPreListen", [this] { StopPrelisten(); });
    on("acPreListenNext", [this] { PrelistenNext(); });
    on("acPreListenPrev", [this] { PrelistenPrevious(); });
    on("acActivatePrelistenSong", [this] { ActivatePrelistenSong(); });
    on("acSetPrelistenTrackToPlayList", [this] { QueuePrelistenSong(); });
    // The pre-listening skips: seconds forward (R) and back (L) on channel 1.
    const struct {
        const char* name;
        int seconds;
    } skips[] = {{"acSkip15R2", 5}, {"acSkip60R2", 30}, {"acSkip300R2", 300}, {"acSkip15L2", -5}, {"acSkip60L2", -30}, {"acSkip300L2", -300}};
    for (const auto& s : skips) {
        const int secs = s.seconds;
        // A handler that is already registered under the name is kept.
        if (!f.HasActionHandler(QLatin1String(s.name)))
            on(s.name, [this, secs] {
                TBassAccess* b = Bass();
                if (!b || b->GetPrelistenState() == 0)
                    return;
                // The step is converted to a fraction of a day and the target is not allowed below
                // zero: 30 seconds back from second 10 goes to the start.
                b->SetPosition(1, std::max(0.0, b->GetPosition(1) + secs / 86400.0));
            });
    }
}

void TMainAudio::hookDeviceMenus()
{
    // The two switches show their state as a tick.
    for (const char* n : {"mnCrossfade", "mnApplyReplayGain"})
        if (QAction* a = m_form.EntryAction(QLatin1String(n)))
            a->setCheckable(true);
    // The two device menus get their items when they open.
    if (QAction* a = m_form.EntryAction(QStringLiteral("mnSelectOutputDevice")))
        a->setMenu(m_mainDevices);
    if (QAction* a = m_form.EntryAction(QStringLiteral("mnSelectPrelistenDevice"))) {
        // Gets a menu of its own, separate from the one on the page's button. Both are filled for
        // channel 1 when they open.
        auto* m = new QMenu(&m_form);
        m->setObjectName(QStringLiteral("mnSelectPrelistenDeviceMenu"));
        connect(m, &QMenu::aboutToShow, this, [this, m] { fillDeviceMenu(m, 1); });
        a->setMenu(m);
    }
}

void InstallAudioActions(TMainForm& form)
{
    // A second call finds the existing area and creates nothing, so the handlers are not
    // registered twice. The form is the parent and deletes the area.
    if (!form.findChild<TMainAudio*>(QStringLiteral("MainAudio"), Qt::FindDirectChildrenOnly))
        new TMainAudio(form);
}

void AudioPlayerCreated(TMainForm& form, TBassAccess* bass)
{
    // Of also tries to build the controls, and PlayerCreated copes if that is still too early. If
    // the area was never installed, nothing happens.
    if (TMainAudio* a = TMainAudio::Of(form))
        RunLogged([a, bass] { a->PlayerCreated(bass); });
}
