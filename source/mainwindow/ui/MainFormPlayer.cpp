/*
 * Ties the playback engine to the main window: menu and toolbar actions, the docked playlist
 * panel, separate playlist windows and the title display act through one player control. Commands
 * go down through the action handlers to that control, and its callbacks come back up to update
 * sliders, labels, icons and check marks. The control's active editor decides where titles come
 * from: a playlist while one is set, otherwise the library explorer. Which widget has the focus
 * often decides which of the two a command means, so many handlers ask for that first.
 * Construction order matters, because the callbacks and the first display update use the control,
 * the editor and the panels built before them.
 */
#include "mainwindow/ui/MainFormPlayer.h"
#include "core/Translator.h"
#include "mainwindow/ui/MainFormRepair.h"

#include "core/MmkActions.h"
#include "mainwindow/ui/MainCommands.h"

#include "core/Logging.h"
#include "core/ProgramState.h"
#include "core/Registry.h"
#include "core/QuestionService.h"
#include "core/TextUtils.h"
#include "core/WindowTimer.h"
#include "database/Query.h"
#include "database/RowQueries.h"
#include "database/Settings.h"
#include "explorer/MP3Explorer.h"
#include "explorer/ui/ExplorerHostForm.h"
#include "explorer/VirtualTree.h"
#include "explorer/ui/ExplorerView.h"
#include "import/Merge.h"
#include "settingsui/ActionCatalog.h"
#include "mainwindow/ActionRules.h"
#include "mainwindow/MainFrame.h"
#include "mainwindow/MetaEntries.h"
#include "mainwindow/MainPlayer.h"
#include "mainwindow/PlaylistPanelOptions.h"
#include "mainwindow/ui/MainActionHandlers.h"
#include "mainwindow/ui/MainForm.h"
#include "mainwindow/WindowState.h"
#include "mainwindow/ui/MainRoad.h"
#include "player/BassAccess.h"
#include "player/PlayInfo.h"
#include "player/PlaylistEditor.h"
#include "player/PlaylistTool.h"
#include "sync/ui/ExportPlaylistForm.h"
#include "player/ui/FilterPlaylistDeleteForm.h"
#include "player/ui/PlayDetailsForm.h"
#include "player/ui/RepairPlaylistForm.h"
#include "player/ui/PlaylistEditorForm.h"
#include "player/ui/PlaylistPanel.h"
#include "player/ui/StarBox.h"
#include "tags/ID3Access.h"
#include "tags/MP3List.h"

#include <QApplication>
#include <QClipboard>
#include <QDockWidget>
#include <QScrollArea>
#include <QElapsedTimer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QStyle>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QProcess>
#include <QSlider>
#include <QTableView>
#include <QThread>
#include <algorithm>
#include <tuple>
#include <QToolButton>

namespace {
const char* const kSender = "TMainFormPlayer";

const TTranslator trMain("TMainForm");

// The skip actions and their seconds (the names keep their old numbers).
const struct {
    // Negative seconds jump back, positive ones forward; the handler for acSkip60L, for instance,
    // passes -20 to SkipSeconds. The table also drives enabling in showPlayLook, so an action
    // added here gets both its handler and its enabled state.
    const char* action;
    int seconds;
} kSkips[] = {{"acSkip15L", -5},  {"acSkip15R", 5},    {"Action1", 5},     {"acSkip60L", -20},
              {"acSkip60R", 20}, {"acSkip300L", -120}, {"acSkip300R", 120}};
} // namespace

// The form becomes the Qt parent, so this object is destroyed with it at the latest. The control
// and the editor exist before any panel is built, since the panel is constructed around the editor
// and its callbacks reach for the control.
TMainFormPlayer::TMainFormPlayer(TMainForm& form) : QObject(&form), m_form(form)
{
    // Of() finds this object by exactly this name, so the two strings have to stay equal;
    // otherwise InstallPlayerActions would build a second player on its next call.
    setObjectName(QStringLiteral("MainFormPlayer"));
    m_control = std::make_unique<TPlayerControl>(form.Road().Player());
    m_editor = std::make_unique<TPlaylistEditor>(QString(), true);
    m_editor->SetClipboardText = [](const QString& t) { QApplication::clipboard()->setText(t); };
    m_playlistMerge = std::make_unique<TMerge>();
    bindDialogs(*m_editor, m_playlistMerge.get());
    buildTitlePanel();
    buildPlaylistPanel();
    bindControl();
    m_abnormalStart = ReorgAfterAbnormalEnd;
    // Ticks every 100 ms, that is about ten display updates a second while it runs. stopped() ends
    // it once the player holds no title.
    m_refresh = new TTimer(this, 100);
    m_refresh->OnTimer = [this] { Refresh(); };
    RunLogged([this] { m_recent.LoadExternal(); });
    installHandlers();
    // Comes last because it writes to the actions, the panel and the title dock, and gives them
    // their idle look before the first title starts.
    showPlayLook();

    // The close query asks about unsaved playlists.
    form.SavePlaylistsOnClose = [this] { return SavePlaylistsOnClose(); };
}

// Tears down from the outside in: windows, dock and details form first, then the link from editor
// to merge, and last the members themselves.
TMainFormPlayer::~TMainFormPlayer()
{
    for (const QPointer<TPlaylistEditorForm>& f : m_forms)
        if (f) {
            // Without this, deleting the form could call back into an object that is already being
            // destroyed.
            f->OnClosing = nullptr;
            delete f.data();
        }
    // The views go before the editor they show.
    delete m_panelDock.data();
    // The docks and this form are children of the main window, which may have destroyed them
    // already. The guarded pointer is null then, and deleting null does nothing.
    delete m_details.data();
    if (m_playingRead)
        m_playingRead->store(true);
    // The merge goes before the editor that names it.
    m_editor->SetMerge(nullptr);
}

// Returns null until a player has been created for the form, which InstallPlayerActions uses as
// its test.
TMainFormPlayer* TMainFormPlayer::Of(const TMainForm& form) { return form.findChild<TMainFormPlayer*>(QStringLiteral("MainFormPlayer")); }

// Null when the title dock is gone or holds no label of that name, so callers test the result
// before they write to it.
QLabel* TMainFormPlayer::Label(const QString& name) const
{
    return m_titleDock ? m_titleDock->findChild<QLabel*>(name) : nullptr;
}

// Gives the playlist windows that still exist. Entries of closed and destroyed windows stay in
// m_forms as null pointers and are skipped here. The result holds plain pointers, so use it at
// once and don't keep it across event processing.
QList<TPlaylistEditorForm*> TMainFormPlayer::EditorForms() const
{
    QList<TPlaylistEditorForm*> out;
    for (const QPointer<TPlaylistEditorForm>& f : m_forms)
        if (f)
            out << f.data();
    return out;
}

// ---- building ---------------------------------------------------------------------------

void TMainFormPlayer::buildPlaylistPanel()
{
    m_panelDock = new QDockWidget(trMain("Playliste"), &m_form);
    m_panelDock->setObjectName(QStringLiteral("PanelPlaylistDock"));
    m_panel = new TPlaylistPanel(m_editor.get(), m_panelDock);
    bindPanel(m_panel, m_editor.get());
    m_panelDock->setWidget(m_panel);
    m_form.addDockWidget(Qt::RightDockWidgetArea, m_panelDock);
    // Hidden before visibilityChanged is connected below, so this first hide is not taken for the
    // user closing the panel.
    m_panelDock->hide();
    m_panel->OnPlay = [this] { PlayCommand(true); };
    m_panel->OnDoubleClick = [this](PPENode node) { playlistDoubleClick(m_editor.get(), node); };
    m_panel->OnNewWindow = [this] { NewPlaylistWindow(); };
    m_panel->OnOpened = [this](const QString& f) { m_recent.AddExternal(f); };
    connect(m_panelDock, &QDockWidget::visibilityChanged, this, [this](bool) {
        // Closed by the user, not merely hidden with its window (minimised,
        // a change of the window's state, the end of the program).
        const bool shown = !m_panelDock->isHidden();
        // ShowPlaylistPanel changes the same flag. Whichever of the two gets there first does the
        // follow-up work, and the other finds the flag equal and leaves it alone, so the editor is
        // not forgotten twice.
        if (m_form.PlaylistPanelShown == shown)
            return;
        m_form.PlaylistPanelShown = shown;
        if (shown)
            m_control->SetActiveEditor(m_editor.get());
        else
            m_control->ForgetEditor(m_editor.get());
        m_form.Frame().EnableActions();
    });
}

// Loads the stored options into the control, passes them on to the editor and the audio access,
// and then fills in the control's callbacks. Loading comes first, so OnOptionsChanged is not yet
// set by this method when the options arrive.
void TMainFormPlayer::bindControl()
{
    TPlayerControl& c = *m_control;
    // The stored options, as the window's check marks show them once it has
    // started (the menus still hold their designed marks at this point).
    c.LoadOptions();
    m_editor->SetShuffle(c.Shuffle);
    if (TBassAccess* b = c.Player().Bass())
        b->Continuous = c.ContinuousPlaying;
    c.TrackFileName = [](int id) { return GetTrackFileNameInclDeleted(id); };
    // Supplies the next title when the explorer is the source. A null result means there is none,
    // also when no explorer is open.
    c.ExplorerItem = [this](int direction, bool stopAtEnd) -> const TMP3Item* {
        TExplorerHostForm* h = m_form.ExplorerHost();
        return h ? h->Explorer()->GetNextPlayItem(direction, stopAtEnd) : nullptr;
    };
    c.OnStatus = [this](const QString& t) { m_form.ShowStatus(t); };
    c.OnBalloon = [this](const QString& title, const QString& text) {
        WriteLog(kSender, LOG_INFO, QStringLiteral("%1: %2").arg(title, text));
        m_form.Frame().Status().ShowStatus(text);
    };
    // The wait after a failure keeps the window responsive; Escape pressed
    // meanwhile ends a chain of failing starts.
    c.Wait = [this](int ms, bool escapeEnds) {
        // Cleared at the start, so that an Escape from an earlier wait does not end this one.
        m_escapePressed = false;
        // Installed on the application, the filter sees key presses for every widget, whichever
        // has the focus. It is removed again as soon as the wait ends.
        qApp->installEventFilter(this);
        QElapsedTimer t;
        t.start();
        do {
            // Handles pending events, so other commands can run during the wait and change lists
            // or selections. Code that starts a title therefore works on its own copy of the item.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            // Sleeps in slices of at most 50 ms. With ms = 120 and no events pending, that makes
            // about 50, 50 and 20 ms, so Escape is noticed quickly and the wait does not overrun
            // by a whole slice.
            if (t.elapsed() < ms)
                QThread::msleep(quint64(std::min<qint64>(50, ms - t.elapsed())));
        } while (t.elapsed() < ms && !m_escapePressed);
        qApp->removeEventFilter(this);
        // Escape cuts the wait short in either case, but is reported to the caller only if it
        // asked for that with escapeEnds.
        return escapeEnds && m_escapePressed;
    };
    c.OnStarted = [this](const QString& f, const TMP3Item* item) { started(f, item); };
    c.OnStopped = [this] { stopped(); };
    c.OnPlayCommand = [this] { PlayCommand(listFocused()); };
    // Shuffle applies to both sources, so that a later switch between explorer and panel keeps the
    // same order mode.
    c.OnShuffle = [this](bool on) {
        if (TExplorerHostForm* h = m_form.ExplorerHost())
            h->Explorer()->SetShuffle(on);
        m_editor->SetShuffle(on);
    };
    c.OnOptionsChanged = [this] { syncOptions(); };
    c.OnTrackStarted = [](const QString& fileName, const TPlayTags& tags) {
        if (PlayInfo)
            PlayInfo->TrackStarted(fileName, tags.Artist, tags.Album, tags.Title, tags.Duration);
    };
    c.Player().OnStateChanged = [this] {
        showPlayLook();
        m_form.Frame().EnableActions();
    };
}

// ---- playing ----------------------------------------------------------------------------

bool TMainFormPlayer::listFocused() const
{
    const QWidget* f = m_sourceFocus ? m_sourceFocus.data() : QApplication::focusWidget();
    return m_panel && f && (f == m_panel->List() || m_panel->isAncestorOf(f));
}

// Play and pause in one command. It first settles the source, then toggles the pause if a title
// plays or is paused, and otherwise starts the focused title of the active editor or, without one,
// of the explorer.
void TMainFormPlayer::PlayCommand(bool fromPanel)
{
    TMainPlayer& p = m_control->Player();
    if (!m_control->HasPlayer()) {
        m_form.ShowStatus(trMain("Keine Soundkarte gefunden, die zum Decodieren des Audiostreams verwendet werden kann."));
        return;
    }
    // With the focus neither in the panel nor in the track list, neither branch applies and the
    // active editor stays as it was.
    if (fromPanel)
        m_control->BindEditor(m_editor.get());
    else if (m_form.ExplorerHost() && QApplication::focusWidget() == static_cast<QWidget*>(m_form.ExplorerHost()->ListView()))
        m_control->SetActiveEditor(nullptr);
    if (p.IsPlaying() || p.IsPaused()) {
        p.TogglePause();
        return;
    }
    // An active editor without a focused entry ends the command here; the explorer is not tried in
    // its place.
    if (TPlaylistEditor* e = m_control->ActiveEditor()) {
        if (const TMP3Item* item = e->GetFocusedItem()) {
            // The item belongs to the editor's list, which can change while the start waits and
            // handles events. The copy keeps the record valid for the whole call.
            const TMP3Item copy = *item;
            m_control->PlayItem(&copy, true);
        }
        return;
    }
    TExplorerHostForm* h = m_form.ExplorerHost();
    if (!h)
        return;
    // The queue is built from the explorer's present list before the start, so that the titles
    // after this one follow what the user sees.
    h->Explorer()->BuildPlayQueue();
    if (const TMP3Item* item = h->Explorer()->GetFocusedItem()) {
        const TMP3Item copy = *item;
        // The focused title is already the loaded one, so it goes on instead of starting again
        // from the beginning. File names are compared without regard to case.
        if (copy.FileName.compare(p.CurrentFile(), Qt::CaseInsensitive) == 0 && p.State() != TMainPlayer::psNone)
            p.TogglePause();
        else
            m_control->PlayItem(&copy, true);
    }
}

// Makes the entry current in its editor and then runs the configured double-click action; without
// settings that is 0, plain playing.
void TMainFormPlayer::playlistDoubleClick(TPlaylistEditor* editor, PPENode node)
{
    if (!editor || !node)
        return;
    // The entry double-clicked becomes the current one, so that the next
    // title follows it.
    editor->FocusNode(node);
    const TMP3Item* current = editor->MakeCurrent(node);
    if (!current)
        return;
    const TMP3Item item = *current;
    TrackDoubleClick(item.FileName, &item, GlobalSettings() ? GlobalSettings()->DoubleClickAction : 0, editor);
}

// Carries out the double-click action by number: 1 adds to the playlist, 2 queues as next title, 3
// runs the user's command line, 4 pre-listens, 5 opens the properties, 6 does nothing more. Other
// values play. Actions 1, 2 and 4 fall back to playing when their action is disabled. A null
// source stands for the explorer.
void TMainFormPlayer::TrackDoubleClick(const QString& fileName, const TMP3Item* item, int action, TPlaylistEditor* source)
{
    TMainPlayer& p = m_control->Player();
    if (!m_control->HasPlayer()) {
        m_form.ShowStatus(trMain("Keine Soundkarte gefunden, die zum Decodieren des Audiostreams verwendet werden kann."));
        return;
    }
    // Pre-listening leaves the source of the running playback alone. Without a source editor, only
    // plain playing switches back to the explorer; adding to a playlist, for example, must not
    // take the playlist out of use.
    if (action != 4) {
        if (source)
            m_control->BindEditor(source);
        else if (action == 0)
            m_control->SetActiveEditor(nullptr);
    }
    if (action == 6)
        return;
    // Both calls come before the checks below, because those read the enabled state from the
    // QAction, which has to match the focus and source as they are now.
    m_form.Frame().EnableActions();
    m_form.SyncActions();
    auto enabled = [this](const char* name) {
        const QAction* a = m_form.Action(QLatin1String(name));
        return a && a->isEnabled();
    };
    auto run = [this](const QString& name) {
        if (QAction* a = m_form.Action(name); a && a->isEnabled())
            a->trigger();
    };
    // Alt turns adding or queueing into playing at once; Shift with action 1 adds at the top of
    // the playlist instead of the end.
    const Qt::KeyboardModifiers mods = QApplication::keyboardModifiers();
    const TMP3Item copy = item ? *item : TMP3Item();
    auto play = [&] {
        if (item)
            m_control->PlayItem(&copy, true);
        else
            m_control->PlayFile(fileName, nullptr, true);
    };
    switch (action) {
    case 5:
        run(m_form.Frame().Actions().Item(QStringLiteral("mnProperties")).BoundAction);
        return;
    case 3: {
        const QString commandLine = GlobalSettings() ? GlobalSettings()->UserDefinedDoubleClickCommandline : QString();
        // The first element is the program, the rest are its arguments. An empty list is logged
        // like a failed start and nothing is played.
        const QStringList argv = CommandForFile(commandLine, fileName);
        if (argv.isEmpty() || !QProcess::startDetached(argv.first(), argv.mid(1)))
            WriteLog(kSender, LOG_WARN, QStringLiteral("Double click: the command line \"%1\" could not be started for %2").arg(commandLine, fileName));
        return;
    }
    case 4:
        if (enabled("acPreListen")) {
            run(QStringLiteral("acPreListen"));
            return;
        }
        break;
    case 1:
        if (enabled("acPlaylistAddCurrent")) {
            if (mods & Qt::AltModifier)
                play();
            else
                run(mods & Qt::ShiftModifier ? QStringLiteral("acPlaylistAddCurrentTop") : QStringLiteral("acPlaylistAddCurrent"));
            return;
        }
        break;
    case 2:
        if (enabled("acPlayAsNextTrack")) {
            if (mods & Qt::AltModifier)
                play();
            else
                run(QStringLiteral("acPlayAsNextTrack"));
            return;
        }
        break;
    default:
        break;
    }
    // Playing: the title itself, whatever plays now; the title that plays
    // already pauses or goes on.
    if (!source)
        if (TExplorerHostForm* h = m_form.ExplorerHost())
            h->Explorer()->BuildPlayQueue();
    // A different title, or no loaded title at all, starts anew. For the loaded title the state
    // decides between toggling the pause and, when it neither plays nor is paused, the last
    // branch.
    if (fileName.compare(p.CurrentFile(), Qt::CaseInsensitive) != 0 || p.State() == TMainPlayer::psNone)
        play();
    else if (p.IsPlaying() || p.IsPaused())
        p.TogglePause();
    else
        p.TogglePause(true, false);
}

// Runs from the control's OnStopped and takes the playing marks off the panel's editor and all
// open playlist windows, then empties the title display.
void TMainFormPlayer::stopped()
{
    m_editor->ClearPlaying();
    for (TPlaylistEditorForm* f : EditorForms())
        f->Editor()->ClearPlaying();
    m_stars->SetBlank(true);
    m_playingRating = -1;
    // QSlider::setValue emits valueChanged just as a drag by the user does. The flag marks these
    // changes as the program's own, so it has to enclose both calls.
    m_updatingSliders = true;
    m_position->setValue(0);
    m_positionExt->setValue(0);
    m_updatingSliders = false;
    for (const char* n : {"lPlayingTime", "lRemainingTime", "lRemainingTime2"})
        if (QLabel* l = Label(QLatin1String(n)))
            l->clear();
    // In any other state the timer keeps running, since there is still something to display.
    if (m_control->Player().State() == TMainPlayer::psNone)
        m_refresh->Stop();
    showPlayLook();
}

// Brings everything that shows play or pause into line with the player's state. It can be called
// at any time; it reads the state afresh and takes no arguments.
void TMainFormPlayer::showPlayLook()
{
    const bool playing = m_control->Player().IsPlaying();
    // Stop and the skips have something to act on only while a title plays
    // or pauses.
    const bool busy = playing || m_control->Player().IsPaused();
    TActionSet& actions = m_form.Frame().Actions();
    // The state of acStopPlaying stands for the whole group, so the skip actions and the sync are
    // touched only on a change. Code that enabled a skip action on its own would bypass this
    // comparison.
    if (actions.Enabled(QStringLiteral("acStopPlaying")) != busy) {
        actions.SetEnabled(QStringLiteral("acStopPlaying"), busy);
        for (const auto& skip : kSkips)
            actions.SetEnabled(QLatin1String(skip.action), busy);
        m_form.SyncActions();
    }
    // The text names what the next press does: pause while a title plays, play otherwise, also
    // when paused.
    if (QAction* a = m_form.Action(QStringLiteral("acPlayFile")))
        a->setText(playing ? trMain("&Pause") : trMain("Abs&pielen"));
    if (m_panel)
        m_panel->SetPlaying(playing);
    for (TPlaylistEditorForm* f : EditorForms())
        f->Panel()->SetPlaying(playing);
    if (m_titleDock)
        if (auto* b = m_titleDock->findChild<QToolButton*>(QStringLiteral("tbPlay2")))
            b->setIcon(b->style()->standardIcon(playing ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
    if (m_details)
        m_details->SetPlaying(playing);
}

// One tick of the display: lets the control advance, which may also start the next title, and then
// writes the values it returns to sliders and labels.
void TMainFormPlayer::Refresh()
{
    // A title that starts while a refresh plays on the next one shows itself
    // through a refresh: that one waits for the next tick, so titles that end
    // at once cannot chain without end.
    if (m_refreshing)
        return;
    m_refreshing = true;
    // Resets the flag on each way out, including the early returns and an exception. A flag left
    // set would block every later refresh.
    struct TDone {
        bool& flag;
        ~TDone() { flag = false; }
    } done{m_refreshing};
    TPlayerDisplay d;
    try {
        d = m_control->Refresh();
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("AudioRefreshTimerTimer"), &e);
        // A failing refresh would otherwise fail again at the next tick, so playback is stopped.
        // Stopping can throw as well and therefore runs logged.
        RunLogged([this] { m_control->Stop(); });
        return;
    }
    if (!d.Active)
        return;
    m_updatingSliders = true;
    // Without a known length there is no position to show: the sliders stay where they are, and
    // the elapsed time below is left blank.
    if (d.Length > 0) {
        m_position->setValue(d.Slider);
        m_positionExt->setValue(d.SliderExt);
    }
    m_updatingSliders = false;
    const QString remaining = PlayerTimeText(d.Remaining);
    const QColor colour = d.RemainingColour == 2 ? QColor(Qt::red) : d.RemainingColour == 1 ? QColor(200, 150, 90) : QColor();
    if (QLabel* l = Label(QStringLiteral("lPlayingTime")))
        l->setText(d.Length > 0 ? PlayerTimeText(d.Elapsed) : QString());
    for (const char* n : {"lRemainingTime", "lRemainingTime2"})
        if (QLabel* l = Label(QLatin1String(n))) {
            l->setText(remaining);
            // An invalid colour clears the style sheet, which returns the label to its normal text
            // colour after a red or tan phase.
            l->setStyleSheet(colour.isValid() ? QStringLiteral("color: %1").arg(colour.name()) : QString());
        }
    if (QLabel* l = Label(QStringLiteral("lTrackLength2")))
        l->setText(PlayerTimeText(d.SongLength));
}

// Copies the control's options to the check marks. The direction is one way: the handlers toggle
// the control, and OnOptionsChanged leads here. Stop at the playlist's end can be chosen only with
// continuous playing, but keeps its mark while disabled.
void TMainFormPlayer::syncOptions()
{
    TActionSet& a = m_form.Frame().Actions();
    const TPlayerControl& c = *m_control;
    a.SetChecked(QStringLiteral("cContinuousPlaying"), c.ContinuousPlaying);
    a.SetEnabled(QStringLiteral("cStopAtPlaylistEnd"), c.ContinuousPlaying);
    a.SetChecked(QStringLiteral("cStopAtPlaylistEnd"), c.StopAtPlaylistEnd);
    a.SetChecked(QStringLiteral("cHighlightScan"), c.HighlightScan);
    a.SetChecked(QStringLiteral("mnShuffle"), c.Shuffle);
    a.SetChecked(QStringLiteral("acLoop"), c.LoopSameTrack());
    a.SetChecked(QStringLiteral("acLoopSpecial"), c.PlaySamePos());
    m_form.SyncActions();
}

// Rates the loaded title. If the library knows the file, under its present or its source file
// name, each matching main entry is rated; otherwise the rating goes into the file's own tags.
// Does nothing in read-only mode or without a loaded file.
void TMainFormPlayer::SetPlayingRating(int value)
{
    TMainPlayer& p = m_control->Player();
    if (!p.Bass() || LibraryReadOnlyMode())
        return;
    const QString file = p.CurrentFile();
    if (file.isEmpty())
        return;
    QList<int> ids;
    {
        // The inner block closes the query before anything is written; the ids are collected first
        // for that reason.
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral("select trackid from title where (filename = ? collate unicode_ci OR sourcefilename = ? collate unicode_ci) "
                                "and main=1 and deleted=0 order by main desc, deleted asc");
        q->Params = {file, file};
        q->Open();
        for (; !q->Eof(); q->Next())
            ids << q->FieldByName(QStringLiteral("trackid"))->AsInteger();
    }
    if (ids.isEmpty()) {
        TID3Access tags;
        tags.SetFileName(file);
        if (TID3AccessBase* b = tags.GetAccess()) {
            b->SetRating(value);
            b->Commit(false);
        }
    } else {
        TMP3Explorer* e = m_form.ExplorerHost() ? m_form.ExplorerHost()->Explorer() : nullptr;
        if (e)
            e->BeginTrans();
        // The merge takes the rating on a scale twenty times smaller: 100 becomes 5.0 and 50
        // becomes 2.5. The division is by 20.0 so that half steps survive.
        for (int id : ids)
            TMerge::SetRating(id, value / 20.0);
    }
    m_playingRating = value;
    m_stars->SetRating(value);
}

// Starts a file and jumps to a point in it. The start must succeed first, because the position
// applies to the title that is loaded.
void TMainFormPlayer::ListenAt(const QString& fileName, double seconds)
{
    if (!m_control->PlayFile(fileName, nullptr, true))
        return;
    // The position is given as a fraction of a day: 21600 seconds become 0.25. Negative seconds
    // are raised to 0, the beginning of the title.
    if (TBassAccess* b = m_control->Player().Bass())
        b->SetPosition(0, std::max(0.0, seconds) / 86400.0);
    // Shows the new position at once instead of at the next tick.
    Refresh();
}

// ---- panel and windows -----------------------------------------------------------------

void TMainFormPlayer::ShowPlaylistPanel(bool show)
{
    if (!m_panelDock)
        return;
    // The width is taken before the dock is hidden, while it still reflects what the user set.
    if (!show && m_panelDock->isVisible())
        RunLogged([this] {
            TPlaylistPanelOptions o;
            o.PanelWidth = m_panelDock->width();
            o.SavePanelWidth();
        });
    m_panelDock->setVisible(show);
    if (show && m_form.PlaylistPanelShown != show) {
        // The stored width, at least the panel's smallest; a first start gets
        // the width at which a title and its artist fit.
        int width = 310;
        RunLogged([&width] { width = TPlaylistPanelOptions::Load().PanelWidth; });
        m_form.resizeDocks({m_panelDock.data()}, {std::max(width, 170)}, Qt::Horizontal);
    }
    if (m_form.PlaylistPanelShown != show) {
        m_form.PlaylistPanelShown = show;
        if (!show)
            m_control->ForgetEditor(m_editor.get());
        m_form.Frame().EnableActions();
    }
    // Shown on request, the panel is where the next title comes from (also
    // when it was open already, as after the start).
    if (show)
        m_control->SetActiveEditor(m_editor.get());
}

bool TMainFormPlayer::PlaylistPanelShown() const { return m_form.PlaylistPanelShown; }

// Opens the details window, creating it and its callbacks if there is none at the moment, and
// brings it to the front. It shows the active editor's playlist, or the panel's if that is
// visible; with neither, the list it already holds stays.
TPlayDetailsForm* TMainFormPlayer::ShowPlayDetails()
{
    if (!m_details) {
        m_details = new TPlayDetailsForm(&m_form);
        m_details->OnPlayTrack = [this](const QString& file) { m_control->PlayFile(file, nullptr, true); };
        m_details->OnAction = [this](const QString& name) {
            if (QAction* a = m_form.Action(name))
                a->trigger();
        };
        m_details->PlayerBusy = [this] { return m_control->Player().IsPlaying() || m_control->Player().IsPaused(); };
    }
    if (TPlaylistEditor* e = m_control->ActiveEditor())
        m_details->ShowPlaylist(*e);
    else if (m_panelDock && m_panelDock->isVisible())
        m_details->ShowPlaylist(*m_editor);
    m_details->SetCurrentFile(m_control->Player().CurrentFile());
    m_details->SetPlaying(m_control->Player().IsPlaying());
    m_details->show();
    m_details->raise();
    return m_details;
}

// ---- handlers ---------------------------------------------------------------------------

void TMainFormPlayer::installHandlers()
{
    TMainForm& f = m_form;
    TPlayerControl& c = *m_control;
    auto set = [&f](const char* name, std::function<void()> fn) { f.SetActionHandler(QLatin1String(name), std::move(fn)); };

    set("acPlayFile", [this] { PlayCommand(listFocused()); });
    // The playlist editor's entries: number, title and duration, or every field.
    set("mnPECopyToClipboard", [this] { m_editor->CopyToClipboard(); });
    set("mnPECopyToClipboardLong", [this] { m_editor->CopyToClipboardLong(); });
    set("acStopPlaying", [&c] { c.Stop(); });
    set("acPlayNextTrack", [&c] { c.PlayNext(); });
    set("acPlayPreviousTrack", [&c] { c.PlayPrevious(); });
    set("acPlayImmediate", [this, &c] {
        // Unlike acPlayFile, this action does not toggle the pause: the focused title starts even
        // if another one is playing.
        if (listFocused()) {
            if (const TMP3Item* item = m_editor->GetFocusedItem()) {
                const TMP3Item copy = *item;
                c.PlayFile(copy.FileName, &copy, true);
            }
            return;
        }
        c.SetActiveEditor(nullptr);
        if (TExplorerHostForm* h = m_form.ExplorerHost())
            if (const TMP3Item* item = h->Explorer()->GetFocusedItem()) {
                const TMP3Item copy = *item;
                c.PlayItem(&copy, true);
            }
    });
    for (const auto& s : kSkips) {
        const int secs = s.seconds;
        set(s.action, [&c, secs] { c.SkipSeconds(secs); });
    }
    set("acLoop", [&c] { c.ToggleLoop(); });
    set("acLoopSpecial", [&c] { c.ToggleLoopSpecial(); });
    set("cContinuousPlaying", [&c] { c.ToggleContinuous(); });
    set("cStopAtPlaylistEnd", [&c] { c.ToggleStopAtEnd(); });
    set("cHighlightScan", [&c] { c.ToggleHighlightScan(); });
    set("mnShuffle", [&c] { c.ToggleShuffle(); });
    set("acIncreaseVolume", [&c] { c.Player().StepVolume(1); });
    set("acDecreaseVolume", [&c] { c.Player().StepVolume(-1); });

    // The playlist panel and its editor.
    set("acPlaylistEdit", [this] { ShowPlaylistPanel(!PlaylistPanelShown()); });
    set("mnExportPlaylist", [this] { ShowExportPlaylistDialog(m_form, QString(), false); });
    set("mnExportCurrentPlaylist", [this] { ShowExportPlaylistDialog(m_form, m_editor->PlaylistFileName, true); });
    set("acPlaylistClose", [this] { ShowPlaylistPanel(false); });
    set("acPlaylistNew", [this] {
        // The name is shown again in any case, after the editor has settled which playlist it now
        // holds.
        RunLogged([this] { m_editor->NewPlaylist(); });
        m_panel->ShowName();
    });
    set("acPlaylistOpen", [this] {
        ShowPlaylistPanel(true);
        QString name;
        if (m_editor->OpenPlaylistDialog(name)) {
            m_panel->ResetFilter();
            m_panel->ShowName();
            m_recent.AddExternal(m_editor->PlaylistFileName);
            m_control->BindEditor(m_editor.get());
        }
    });
    set("acPlaylistSave", [this] {
        // A playlist without a file name yet goes through the save dialog. If that is cancelled or
        // saving fails, neither the recent list nor the shown name changes.
        const bool saved = m_editor->PlaylistFileName.isEmpty() ? m_editor->SavePlaylistAs() : m_editor->SavePlaylist(true);
        if (saved) {
            m_recent.AddExternal(m_editor->PlaylistFileName);
            m_panel->ShowName();
        }
    });
    set("acPlaylistSaveAs", [this] {
        if (m_editor->SavePlaylistAs()) {
            m_recent.AddExternal(m_editor->PlaylistFileName);
            m_panel->ShowName();
        }
    });
    set("acPlaylistRemoveTitle", [this] { m_panel->RemoveSelected(); });
    set("acPlaylistMoveTop", [this] { m_editor->MoveSelectedToTop(); });
    set("acPlaylistMoveEnd", [this] { m_editor->MoveSelectedToEnd(); });
    // A single selected entry is usually just the focused one, so shuffling, sorting and removing
    // duplicates then cover the whole list. From two selected entries on, they are limited to the
    // selection.
    auto selectedOnly = [this] { return m_editor->SelectedCount() > 1; };
    set("acPlaylistRandomize", [this, selectedOnly] { m_editor->Randomize(selectedOnly()); });
    const struct {
        const char* action;
        int key;
    } sorts[] = {{"acPlaylistSort1", TPlaylistEditor::KeyTags},
                 {"acPlaylistSort2", TPlaylistEditor::KeyAlbumTitle},
                 {"acPlaylistSort3", TPlaylistEditor::KeyTitle},
                 {"acPlaylistSortFilename", TPlaylistEditor::KeyFileName},
                 {"acPlaylistSortFilepath", TPlaylistEditor::KeyFullPath}};
    for (const auto& s : sorts) {
        // Copied because the handler outlives the local table, which is gone when this method
        // returns.
        const int key = s.key;
        set(s.action, [this, key, selectedOnly] { m_editor->Sort(key, selectedOnly()); });
    }
    set("acPlaylistRemoveDuplicates", [this, selectedOnly] { m_editor->RemoveDuplicates(TPlaylistEditor::KeyTags, selectedOnly()); });
    set("acPlaylistRemoveDuplicatesFilename",
        [this, selectedOnly] { m_editor->RemoveDuplicates(TPlaylistEditor::KeyFullPath, selectedOnly()); });
    set("acRemoveNonexistingFromPlaylist", [this] { m_editor->RemoveMissingFiles(); });
    set("acPlaylistPlayAsNext", [this, &c] {
        // The panel's editor has to be the active one, or the entry marked as next would not be
        // where the control looks for it.
        c.SetActiveEditor(m_editor.get());
        m_editor->PlayFocusedAsNext();
    });
    set("acPlayAsNextTrack", [this, &c] {
        c.SetActiveEditor(m_editor.get());
        if (listFocused()) {
            m_editor->PlayFocusedAsNext();
            return;
        }
        TExplorerHostForm* h = m_form.ExplorerHost();
        if (!h)
            return;
        QList<int> ids;
        QList<const TMP3Item*> records;
        QList<RPENodeData> entries;
        // A result of 2 means that records holds selected titles. In the other cases the focused
        // title of the explorer is taken, if there is one.
        if (playlistSource(ids, records, entries) != 2) {
            records.clear();
            if (const TMP3Item* item = h->Explorer()->GetFocusedItem())
                records << item;
        }
        // New titles go below the editor's insert position if an entry has the focus, otherwise
        // below the last entry. In an empty list the anchor is null and the mode becomes Nowhere.
        PPENode anchor = m_editor->FocusedNode() ? m_editor->GetInsertNode() : m_editor->Last();
        if (PPENode first = m_editor->AddSelectedFromExplorer(records, anchor, anchor ? TDropMode::Below : TDropMode::Nowhere))
            m_editor->SetNextNode(first);
    });
    // The library's selection: the track list's selected titles, or the
    // titles below the tree's focused node; else the focused title.
    auto addCurrent = [this](bool top) {
        TExplorerHostForm* h = m_form.ExplorerHost();
        if (!h)
            return;
        // Adding at the top goes above the first entry, adding at the end below the last. An empty
        // playlist has neither, so the target is null and the mode Nowhere.
        PPENode target = top ? m_editor->First() : m_editor->Last();
        const TDropMode mode = target ? (top ? TDropMode::Above : TDropMode::Below) : TDropMode::Nowhere;
        QList<int> ids;
        QList<const TMP3Item*> records;
        QList<RPENodeData> entries;
        const int source = playlistSource(ids, records, entries);
        // Result 1 delivers track ids to be read from the database rather than records. An empty
        // id list adds nothing and does not fall back to the focused title.
        if (source == 1) {
            if (!ids.isEmpty())
                m_editor->AddTracksFromDatabase(ids, target, mode);
            return;
        }
        if (source != 2) {
            records.clear();
            if (const TMP3Item* item = h->Explorer()->GetFocusedItem())
                records << item;
        }
        m_editor->AddSelectedFromExplorer(records, target, mode);
    };
    set("acPlaylistAddCurrent", [addCurrent] { addCurrent(false); });
    set("acPlaylistAddCurrentTop", [addCurrent] { addCurrent(true); });
    set("acNewPlaylistWindow", [this] { NewPlaylistWindow(); });
    set("acPlaylistAddTitle", [this] {
        // The mask lists extensions as "*.MP3;*.FLAC": the dialog takes blanks.
        const QString mask = QString(GetAudioFileMask()).replace(QLatin1Char(';'), QLatin1Char(' '));
        TFileQuery q;
        q.Kind = TFileDialogKind::OpenMany;
        q.Caption = trMain("Titel Hinzufügen...");
        // For a mask of "*.MP3;*.FLAC" the filter reads "Musik-Dateien (*.MP3 *.FLAC);;Alle
        // Dateien (*)" before translation; Qt separates the entries by two semicolons.
        q.Filter = trMain("Musik-Dateien") + QStringLiteral(" (%1);;").arg(mask) + trMain("Alle Dateien") + QStringLiteral(" (*)");
        const QStringList chosen = QuestionService().ChooseFiles(q);
        if (chosen.isEmpty())
            return;
        RunLogged([this, &chosen] { m_editor->AddFiles(chosen); });
        // The panel shows the editor's model, so it is brought up to date after the files have
        // been added.
        m_panel->SyncFromModel();
    });
    set("acSetPlaylistFormatString", [this] {
        // The new format goes to three places: the settings in memory, the stored panel options,
        // and the display of the panel's editor and each open playlist window. Without settings,
        // the editor's present mask is offered as the starting value.
        TSettings* s = GlobalSettings();
        TInputQuery q;
        q.Caption = trMain("Formatstring einstellen");
        q.Prompt = trMain("Passen Sie die Anzeige im Playlisten-Editor an, indem Sie einen eigenen Formatstring angeben. Die Platzhalter "
                          "%artist%, %album%, %title% und %filename% werden unterstützt.");
        q.Value = s ? s->PlaylistFormatString : m_editor->DisplayMask;
        if (!QuestionService().Input(q))
            return;
        if (s)
            s->PlaylistFormatString = q.Value;
        RunLogged([&q] {
            TPlaylistPanelOptions o;
            o.PlaylistFormatString = q.Value;
            o.SavePlaylistFormatString();
        });
        m_editor->SetDisplayMask(q.Value);
        for (TPlaylistEditorForm* f : EditorForms())
            f->Editor()->SetDisplayMask(q.Value);
    });
    set("acSendToNewPlaylist", [this] { SendToNewPlaylist(); });
    set("acSelectPlaylist", [this] { SelectPlaylist(); });
    set("mnDeletePlaylist", [this] { ManagePlaylists(); });
    set("acShowPlayDetails", [this] { ShowPlayDetails(); });
    set("acOpenPlaylistWithTextEditor", [this] { m_editor->OpenWithTextEditor(); });

    // Copy, cut and paste work on the playlist's entries while its list has the focus.
    for (const char* name : {"acCopy", "acCut", "acPaste"}) {
        const QString n = QLatin1String(name);
        // Keeps the handler registered so far, so that the three actions still work outside the
        // playlist. Handlers for them must therefore be registered before this method runs, or
        // they would replace this one or be missing from it.
        const std::function<void()> before = f.ActionHandler(n);
        f.SetActionHandler(n, [this, n, before] {
            if (listFocused()) {
                if (n == QLatin1String("acCopy"))
                    m_panel->CopyEntries();
                else if (n == QLatin1String("acCut"))
                    m_panel->CutEntries();
                else
                    m_panel->PasteEntries();
            } else if (before) {
                before();
            }
        });
    }

    // The rating actions rate every selected title of the track list.
    for (const char* rate : {"acRate50", "acRate45", "acRate40", "acRate35", "acRate30", "acRate25", "acRate20", "acRate15",
                             "acRate10", "acRate05", "acRate00"}) {
        // The value is read from the action catalogue once, at registration, and then fixed in the
        // handler.
        const int value = CatalogDesignTag(QLatin1String(rate));
        set(rate, [this, value] {
            if (LibraryReadOnlyMode())
                return;
            if (TExplorerHostForm* h = m_form.ExplorerHost())
                h->Explorer()->SetRatingOfSelected(value);
        });
    }
}

// Notes Escape for the wait in bindControl and passes the event on, so the key keeps its usual
// effect in the focused widget.
bool TMainFormPlayer::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
        m_escapePressed = true;
    return QObject::eventFilter(watched, event);
}

// Can be called repeatedly: the player is created only if the form has none, and the form owns it
// as its Qt parent, so the pointer is not kept here. The playlist repair is installed afterwards,
// when the player is certain to exist.
void InstallPlayerActions(TMainForm& form)
{
    if (!TMainFormPlayer::Of(form))
        new TMainFormPlayer(form);
    InstallPlaylistRepair(form);
}
