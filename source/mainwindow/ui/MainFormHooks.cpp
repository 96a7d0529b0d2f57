// The main window's steps of the start-up and the shut-down, all in one
// place: what each hook of the frame does, and which of the window's areas
// take part in it, in the order they act. The areas keep the work in
// functions of their own; nothing else sets or wraps these hooks.
#include "mainwindow/ui/MainForm.h"

#include "core/AppFolders.h"
#include "core/Logging.h"
#include "core/ProgramState.h"
#include "core/StartUp.h"
#include "core/ui/IconSets.h"
#include "database/DBRegistry.h"
#include "database/Settings.h"
#include "explorer/FileDragDrop.h"
#include "explorer/MP3Explorer.h"
#include "explorer/VirtualTree.h"
#include "explorer/ui/ExplorerHostForm.h"
#include "import/Merge.h"
#include "mainwindow/MainLayout.h"
#include "mainwindow/ui/MainActionHandlers.h"
#include "mainwindow/ui/MainFormAudio.h"
#include "mainwindow/ui/MainFormPlayer.h"
#include "mainwindow/ui/MainRoad.h"
#include "mainwindow/ui/QuickSearchPanel.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTemporaryFile>
#include <QToolBar>

#include <stdexcept>

namespace {
const char* const kSender = "TMainForm";
} // namespace

void TMainForm::installHooks()
{
    TMainFrameHooks& h = m_frame->Hooks;
    installStartHooks(h);
    installEndHooks(h);
    installFrameCallbacks();
}

// FormCreate, Initialize and the first show and activation. The frame's
// ReloadTree and EndTrans steps stay unset: the explorer fills its tree when
// it is made and ends its transaction when it is freed.
void TMainForm::installStartHooks(TMainFrameHooks& h)
{
    h.SplashStatus = [this](const QString& text) { SetSplashStatus(text); };
    h.CreateSettings = [this] { return createSettings(); };
    h.BuildWindow = [this] { buildWindow(); };
    h.ReadStartValues = [this] { readStartValues(); };
    h.CreateMerge = [this] {
        m_merge = std::make_unique<TMerge>();
        m_merge->OnStatus = [this](const QString& text) { ShowStatus(text); };
    };
    h.CreateExplorer = [this] { createExplorer(); };
    // The window's status and actions, then the main road's details panel
    // and track callbacks.
    h.BindExplorer = [this] {
        bindExplorer();
        if (m_road)
            m_road->BindExplorer();
    };
    // The play history lives from the start-up to the window's end.
    h.CreatePlayInfo = [this] {
        if (TMainAudio* audio = TMainAudio::Existing(*this))
            audio->CreateHistory();
    };
    h.LoadIcons = [] {
        TImageList l16(16), l22(LargeIconSize()), l32(32), l48(48);
        if (LoadProgramIcons(l16, l22, l32, l48, true) == 0)
            throw std::runtime_error("invalid iconfile");
    };
    h.DataFolderWritable = [] {
        const QString folder = GetApplicationDataFolder();
        if (!QFileInfo(folder).isWritable())
            return false;
        QTemporaryFile probe(folder + QStringLiteral("/.write-probe-XXXXXX"));
        return probe.open();
    };
    h.DataFolder = [] { return GetApplicationDataFolder(); };
    h.RestoreActivePage = [this] { restoreActivePage(); };
    h.ShowInitErrors = [this] { showInitErrors(); };
    h.Terminate = [](int exitCode) {
        TerminateApplication();
        QCoreApplication::exit(exitCode);
    };
    h.RestoreUndockedTabs = [this] { restoreUndockedTabs(); };
    // The tree and the list as the last run left them, then the extra
    // playlist windows of the last run.
    h.RestoreTreeStatus = [this] {
        restoreTreeStatus();
        if (TMainFormPlayer* player = TMainFormPlayer::Of(*this))
            player->RestoreAtStart();
    };
    h.ExecuteCommandLine = [this] {
        if (m_road)
            m_road->ExecuteStartCommandLine(WideParams());
    };
    h.StartVersionCheck = [this] { StartVersionCheckSoon(*this); };
    h.CommitCounts = [] { return LibraryCommitCounts(); };
    h.Context = [this] { return actionContext(); };
}

// FormDestroy; the commands that need the library to themselves stop the
// background jobs the same way.
void TMainForm::installEndHooks(TMainFrameHooks& h)
{
    h.StopBackgroundJobs = [this] {
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("Cancelling background tasks..."));
        StopAlbumJobs(*this);
    };
    h.CleanupPictureFiles = [] {
        const int n = ::CleanupPictureFiles(GetFiledataFolder(), MetaDataNamesFile);
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("CleanupPictureFiles: %1 file(s) deleted").arg(n));
    };
    h.SaveLastExternalPlaylists = [this] {
        if (TMainFormPlayer* player = TMainFormPlayer::Of(*this))
            player->SaveAtEnd();
    };
    h.SaveWindowState = [this] {
        // A window whose start-up failed has no state worth keeping.
        if (!m_frame->InitFailed() && m_pages)
            saveWindowState();
    };
    // The quick search's recent list and the play history save into the
    // library, which is gone once the window is.
    h.FreeObjects = [this] {
        if (TQuickSearchPanel* panel = QuickSearchPanel(*this))
            panel->ReleaseFilterMemories();
        if (TMainAudio* audio = TMainAudio::Existing(*this))
            audio->FreeHistory();
    };
}

// What the frame tells the window while it runs: action states, status,
// progress, hints, and the input a job locks.
void TMainForm::installFrameCallbacks()
{
    m_frame->OnActionsChanged = [this] { SyncActions(); };
    m_frame->MainWindowActive = [this] {
        QWidget* active = QApplication::activeWindow();
        return isEnabled() && (!active || active == this || active->inherits("TUndockedPagecontrolItemForm") ||
                               active->inherits("TPlaylistEditorForm"));
    };
    m_frame->Status().OnChanged = [this] {
        for (int i = 0; i < TStatusModel::PanelCount; ++i)
            if (m_panels[i] && m_panels[i]->text() != m_frame->Status().Panel(i))
                m_panels[i]->setText(m_frame->Status().Panel(i));
    };
    m_frame->Progress().ProcessMessages = [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 10); };
    m_frame->Progress().OnChanged = [this] {
        if (!m_progress)
            return;
        const TProgressModel& p = m_frame->Progress();
        m_progress->setRange(p.Minimum(), qMax(p.Minimum(), p.Maximum()));
        m_progress->setValue(p.Position());
        m_progress->setVisible(p.Visible());
    };
    m_frame->Hints().OnChanged = [this] { placeBalloon(); };
    // A drop from outside ends with its summary, as a balloon of this window.
    TFileDragDrop::SetSummaryHandler([this](const QString& title, const QString& text, int ms) {
        m_frame->Hints().ShowBalloonHint(title, text, ms, QStringLiteral("drop"));
    });
    m_frame->Jobs().DisableInput = [this](bool keepCancel) -> std::shared_ptr<void> {
        auto saved = std::make_shared<QList<QPair<QPointer<QWidget>, bool>>>();
        QList<QWidget*> controls;
        controls << menuBar();
        for (QToolBar* t : std::as_const(m_bands))
            controls << t;
        controls << centralWidget();
        for (QWidget* w : std::as_const(controls)) {
            saved->append({w, w->isEnabled()});
            w->setEnabled(false);
        }
        if (keepCancel && m_cancel) {
            m_cancel->setEnabled(true);
            m_cancel->show();
            m_cancel->setFocus();
        }
        return saved;
    };
    m_frame->Jobs().RestoreInput = [](const std::shared_ptr<void>& state) {
        auto saved = std::static_pointer_cast<QList<QPair<QPointer<QWidget>, bool>>>(state);
        if (!saved)
            return;
        for (const auto& p : std::as_const(*saved))
            if (p.first)
                p.first->setEnabled(p.second);
    };
    SetMainProgressCallback([this](int position, int maximum) {
        QMetaObject::invokeMethod(this, [this, position, maximum] { ShowProgress(position, maximum); }, Qt::AutoConnection);
    });
}

// The steps' work -------------------------------------------------------------

QString TMainForm::createSettings()
{
    if (GlobalSettings())
        return QString();
    m_settings = std::make_unique<TSettings>();
    if (m_settings->InitFailed)
        return m_settings->InitMessage;
    return QString();
}

void TMainForm::readStartValues()
{
    m_start = ReadWindowStartValues();
    m_actionObjects.value(QStringLiteral("acExtendedTreeInfo"))->setChecked(m_start.ExtendedTreeInfo);
    m_actionObjects.value(QStringLiteral("acShowYearColumn"))->setChecked(m_start.ShowYearColumn);
    m_actionObjects.value(QStringLiteral("acShowEmptyAlbum"))->setChecked(m_start.ShowEmptyAlbum);
    TActionSet& a = m_frame->Actions();
    a.SetChecked(QStringLiteral("acExtendedTreeInfo"), m_start.ExtendedTreeInfo);
    a.SetChecked(QStringLiteral("acShowYearColumn"), m_start.ShowYearColumn);
    a.SetChecked(QStringLiteral("acShowEmptyAlbum"), m_start.ShowEmptyAlbum);
    a.SetChecked(QStringLiteral("cContinuousPlaying"), m_start.ContinuousPlaying);
    a.SetEnabled(QStringLiteral("cStopAtPlaylistEnd"), m_start.ContinuousPlaying);
    a.SetChecked(QStringLiteral("cHighlightScan"), m_start.UseHighlightScan);
    a.SetChecked(QStringLiteral("cStopAtPlaylistEnd"), m_start.StopAtPlaylistEnd);
    a.SetChecked(QStringLiteral("mnShuffle"), m_start.Shuffle);
    a.SetVisible(QStringLiteral("mnSaveTags"), m_start.AllowTagBackup);
    a.SetVisible(QStringLiteral("mnRestoreTags"), m_start.AllowTagBackup);
    a.SetCaption(QStringLiteral("acSearchNewMissingFiles"), QString::fromUtf8(QT_TRANSLATE_NOOP("TMainForm", "Verschobene oder geänderte Titel finden...")));
    a.SetHint(QStringLiteral("acSearchNewMissingFiles"), QString::fromUtf8(QT_TRANSLATE_NOOP("TMainForm", "Archiv-Verzeichnis nach Änderungen durchsuchen")));
    a.SetCaption(QStringLiteral("acSearchEmptyFolders"), QString::fromUtf8(QT_TRANSLATE_NOOP("TMainForm", "Leere Unterverzeichnisse suchen und löschen...")));
    a.SetHint(QStringLiteral("acSearchEmptyFolders"),
              QString::fromUtf8(QT_TRANSLATE_NOOP("TMainForm", "Dateisystem nach leeren Verzeichnissen durchsuchen und diese ggf. löschen")));
    a.SetCaption(QStringLiteral("acProtectTitle"), QString::fromUtf8(QT_TRANSLATE_NOOP("TMainForm", "Titel schützen")));
    a.SetCaption(QStringLiteral("acProtectTree"), QString::fromUtf8(QT_TRANSLATE_NOOP("TMainForm", "Alle Titel des Albums schützen")));
    a.SetCaption(QStringLiteral("acUnprotectTree"), QString::fromUtf8(QT_TRANSLATE_NOOP("TMainForm", "Schutz aller Titel des Albums aufheben")));
    a.SetCaption(QStringLiteral("acSearchFQ"), QString::fromUtf8(QT_TRANSLATE_NOOP("TMainForm", "Korrigierte Bitrate berechnen...")));
    a.SetHint(QStringLiteral("acSearchFQ"), QString::fromUtf8(QT_TRANSLATE_NOOP("TMainForm", "Korrigierte Bitrate berechnen...")));
    a.SetCaption(QStringLiteral("acSearchYear"), QString::fromUtf8(QT_TRANSLATE_NOOP("TMainForm", "Jahr-Informationen suchen...")));
    a.SetCaption(QStringLiteral("acSearchGenre"), QString::fromUtf8(QT_TRANSLATE_NOOP("TMainForm", "Genre suchen...")));
    a.SetCaption(QStringLiteral("acSearchBPM"), QString::fromUtf8(QT_TRANSLATE_NOOP("TMainForm", "BPM suchen...")));
    a.SetHint(QStringLiteral("acUndock"), QString::fromUtf8(QT_TRANSLATE_NOOP("TMainForm", "Abdocken")));
    a.SetHint(QStringLiteral("acShowPlayDetails"), QString::fromUtf8(QT_TRANSLATE_NOOP("TMainForm", "Zeige große Player-Steuerung")));
    for (const char* hidden : {"mnChangeDatabase", "mnNewDatabase", "CR1", "N15"})
        a.SetVisible(QLatin1String(hidden), false);
    a.SetVisible(QStringLiteral("mnCheckVersion"), true);
    // Objects of later parts of the program are absent: their actions stay off.
    for (const char* off : {"acSetPrelistenTrackToPlayList", "acActivatePrelistenSong", "acStopPreListen"})
        a.SetEnabled(QLatin1String(off), false);
    if (m_pages) {
        m_pages->setTabVisible(m_pages->indexOf(m_pageSheets.value(PageIndexOf(QStringLiteral("TabSheetVideo")))), m_chromium);
    }
    if (m_listSplitter) {
        const int h = EditPanelHeight(m_start.EditHeight, logicalDpiY(), m_listSplitter->height() > 0 ? m_listSplitter->height() : 600, 60, 5);
        m_listSplitter->setSizes({qMax(60, m_listSplitter->height() - h), h});
    }
}

// The explorer's status, path, progress and selection reach the window; a
// new list selection also tells the main road's details panel.
void TMainForm::bindExplorer()
{
    if (!m_host)
        return;
    TMP3Explorer* e = m_host->Explorer();
    e->OnStatus = [this](const QString& text) { ShowStatus(text); };
    e->OnShowPath = [this](const QString& text) { m_frame->Status().OnShowPath(text); };
    e->OnProgress = [this](int position, int maximum) { ShowProgress(position, maximum); };
    // In this order: the details panel, then the actions that depend on it.
    disconnect(e, &TMP3Explorer::ListSelectionChanged, this, nullptr);
    connect(e, &TMP3Explorer::ListSelectionChanged, this, [this](TVirtualTree*, int count) {
        if (m_road)
            m_road->SelectionCountChanged(count);
    });
    connect(e, &TMP3Explorer::ListSelectionChanged, this, [this] { m_frame->EnableActions(); });
    e->OnTreeNodeChange = [this](TNodeData*) { m_frame->EnableActions(); };
}

void TMainForm::restoreActivePage()
{
    QList<bool> visible;
    for (QWidget* sheet : std::as_const(m_pageSheets))
        visible << m_pages->isTabVisible(m_pages->indexOf(sheet));
    const int index = RestoredPageIndex(m_start.ActivePageIndex, m_chromium, visible);
    m_pages->setCurrentWidget(m_pageSheets.value(index));
}

void TMainForm::restoreTreeStatus()
{
    ListLoadingSuspended = false;
    // The tree and the list as the last run left them: open nodes, the
    // focused node with its titles, the list's focused title.
    const TSettings* s = GlobalSettings();
    TMP3Explorer* e = ExplorerHost() ? ExplorerHost()->Explorer() : nullptr;
    if (!e || !s || !s->SaveLastTreeStatus)
        return;
    const TExplorerNode* before = e->Tree()->Focused();
    e->LoadTreeStatus();
    if (TExplorerNode* now = e->Tree()->Focused(); now && now != before)
        e->ShowNodeTracks(now);
    if (s->ReFocusLastTrackInListview)
        e->RestoreListPosition(TDBRegistry::ReadDBInteger(QStringLiteral("Settings"), QStringLiteral("LastListTopNodeId"), -1),
                               TDBRegistry::ReadDBInteger(QStringLiteral("Settings"), QStringLiteral("LastListFocusedNodeId"), -1));
}
