/*
 * Drives the visualisation window from one timer step: Tick takes recent samples from the bound
 * player, turns them into bars for the built-in view and, while a preset is on top, hands the same
 * samples to the projectM view. Both views sit in a stacked widget, and its current page decides
 * which one the user sees. StartPlugin has to bind the player before Tick does any work. When
 * OpenGL or projectM fails, control returns to the bars and the reason goes to the status line.
 */
#include "VisualizationForm.h"

#include "core/Logging.h"
#include "core/QuestionService.h"
#include "core/WindowTimer.h"
#include "player/BassAccess.h"
#include "player/Visualization.h"
#include "player/ui/ProjectMView.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStackedWidget>
#include <QStatusBar>

TSpectrumBarView::TSpectrumBarView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SpectrumBarView"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    setMinimumSize(200, 120);
}

// A peak jumps up with its bar at once but falls by only 0.02 a call: a peak of 0.50 over a bar of
// 0.30 becomes 0.48, and it never drops below the bar.
void TSpectrumBarView::SetBars(const std::vector<float>& bars)
{
    m_bars = bars;
    // Keeps the peaks already there and starts new ones at 0, so the loop can index both vectors
    // even when the number of bars changes.
    m_peaks.resize(bars.size(), 0.0f);
    for (size_t i = 0; i < bars.size(); ++i)
        m_peaks[i] = std::max(bars[i], m_peaks[i] - 0.02f);
    update();
}

void TSpectrumBarView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    const int n = int(m_bars.size());
    if (n == 0)
        return;
    // Each bar gets an equal slot: 320 pixels and 32 bars give slots of 10, of which 8 are filled
    // and one on each side stays black. In slots under 3 pixels the bar is still 1 pixel wide.
    const double w = double(width()) / n;
    for (int i = 0; i < n; ++i) {
        const int h = int(m_bars[size_t(i)] * height());
        const QRectF bar(i * w + 1, height() - h, std::max(1.0, w - 2), h);
        // The gradient spans the whole widget, not the bar, so a colour stands for a level: low
        // bars stay blue and only tall ones reach pink.
        QLinearGradient g(0, height(), 0, 0);
        g.setColorAt(0, QColor(0, 160, 255));
        g.setColorAt(1, QColor(255, 60, 160));
        p.fillRect(bar, g);
        const int peak = height() - int(m_peaks[size_t(i)] * height());
        p.fillRect(QRectF(i * w + 1, peak - 2, std::max(1.0, w - 2), 2), Qt::white);
    }
}

TVisualizationForm::TVisualizationForm(QWidget* parent) : QMainWindow(parent, Qt::Window)
{
    setObjectName(QStringLiteral("TVisualizationForm"));
    setWindowTitle(tr("Visualisierung"));
    // Qt deletes the form once its close is accepted, so OnClose is the owner's moment to drop its
    // pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    m_stack = new QStackedWidget(this);
    m_view = new TSpectrumBarView(m_stack);
    m_stack->addWidget(m_view);
    setCentralWidget(m_stack);
    QMenu* file = menuBar()->addMenu(tr("Datei"));
    QAction* dir = file->addAction(tr("Voreinstellungs-Verzeichnis ändern..."), this, [this] { SelectPluginDir(); });
    dir->setObjectName(QStringLiteral("acSelectPluginDir"));
    file->addSeparator();
    QAction* close = file->addAction(tr("Schließen"), this, [this] { this->close(); });
    close->setObjectName(QStringLiteral("acClose"));
    m_presetMenu = menuBar()->addMenu(tr("Voreinstellungen"));
    m_presetMenu->setObjectName(QStringLiteral("mnPlugin"));
    QMenu* view = menuBar()->addMenu(tr("Ansicht"));
    QAction* full = view->addAction(tr("Vollbildmodus"), this, [this] { SetFullScreen(!m_fullScreen); });
    full->setObjectName(QStringLiteral("acFullscreen"));
    QAction* bars = view->addAction(tr("Eingebaute Spektrumanzeige"), this, [this] { ShowBuiltInView(); });
    bars->setObjectName(QStringLiteral("acBuiltInView"));
    m_timer = new TTimer(this, 30);
    m_timer->OnTimer = [this] { Tick(); };
    resize(480, 300);
}

// Covers a form that is destroyed without having been closed.
TVisualizationForm::~TVisualizationForm() { StopVisualization(); }

// The list must be loaded before the stored preset is looked up in it. A preset no longer listed
// gives index -1 and is skipped, and the timer starts whether or not the preset could be shown.
void TVisualizationForm::StartPlugin(TBassAccess* player)
{
    m_player = player;
    LoadPluginList();
    SetFullScreen(isMaximized());
    m_active = true;
    const QString chosen = vis::ChosenPreset();
    const int i = m_presets.indexOf(chosen);
    if (i >= 0)
        ChoosePreset(i);
    m_timer->Start();
}

void TVisualizationForm::StopVisualization()
{
    if (m_timer)
        m_timer->Stop();
    m_active = false;
}

void TVisualizationForm::LoadPluginList()
{
    m_presetMenu->clear();
    m_presets = vis::ListPresets(vis::PresetFolder());
    for (int i = 0; i < m_presets.size(); ++i) {
        // The action captures an index, not a path. This holds because the menu and m_presets are
        // always rebuilt together here.
        QAction* a = m_presetMenu->addAction(QFileInfo(m_presets[i]).completeBaseName(), this, [this, i] { ChoosePreset(i); });
        a->setData(i);
        a->setCheckable(true);
        // Compared by path, since the same preset may stand at another index after the folder was
        // read again.
        a->setChecked(m_presets[i] == m_current);
    }
    if (m_presets.isEmpty()) {
        QAction* none = m_presetMenu->addAction(tr("(keine Voreinstellungen gefunden)"));
        none->setEnabled(false);
    }
    // Plug-ins of another system: named so the user sees why they do not
    // appear as presets, never loaded.
    m_foreign = vis::ListForeignPlugins(vis::PresetFolder());
    if (!m_foreign.isEmpty())
        m_presetMenu->addSeparator();
    for (const QString& f : m_foreign) {
        QAction* a = m_presetMenu->addAction(tr("%1 (Windows-Plugin, nicht ladbar)").arg(QFileInfo(f).fileName()));
        a->setEnabled(false);
    }
}

bool TVisualizationForm::ChoosePreset(int index)
{
    // value() gives an empty string for an index outside the list, negative ones included, so such
    // a call ends without a message.
    const QString path = m_presets.value(index);
    if (path.isEmpty())
        return false;
    QString message;
    if (!QFileInfo::exists(path)) {
        ShowError(tr("Voreinstellung \"%1\" nicht gefunden").arg(path));
        return false;
    }
    if (!vis::CheckPreset(path, message)) {
        WriteLog("TVisualizationForm", LOG_WARN, message);
        ShowError(message);
        return false;
    }
    // Stored as soon as the file passes the check and before OpenGL is tried, so the choice is
    // remembered even where it cannot be drawn.
    vis::SetChosenPreset(path);
    m_current = path;
    // No exclusive group links the entries, so each mark is set here. Separators and disabled
    // entries carry no data, which reads as 0 and would match index 0; isCheckable() keeps them
    // out.
    for (QAction* a : m_presetMenu->actions())
        a->setChecked(a->data().toInt() == index && a->isCheckable());
    setWindowTitle(tr("Visualisierung") + QStringLiteral(" - ") + QFileInfo(path).completeBaseName());
    QString why;
    if (!TProjectMView::OpenGLAvailable(why)) {
        setMessage(tr("Ohne OpenGL kann die Voreinstellung nicht dargestellt werden; die eingebaute Spektrumanzeige wird gezeigt. (%1)").arg(why));
        ShowBuiltInView();
        return true;
    }
    // Created on first need, after the OpenGL test, and reused for later presets.
    if (!m_gl) {
        m_gl = new TProjectMView(m_stack);
        m_stack->addWidget(m_gl);
    }
    // The view starts projectM when it is first shown; a preset it cannot
    // load is told then or at once.
    m_stack->setCurrentWidget(m_gl);
    if (!m_gl->SetPreset(path) || !m_gl->Error().isEmpty()) {
        const QString error = m_gl->Error();
        ShowBuiltInView();
        setMessage(error);
        ShowError(error);
        return false;
    }
    setMessage(QString());
    return true;
}

void TVisualizationForm::ShowBuiltInView()
{
    m_stack->setCurrentWidget(m_view);
}

// Also guards m_gl: Tick uses the pointer only after this returned true.
bool TVisualizationForm::ShowsPreset() const
{
    return m_gl && m_stack->currentWidget() == m_gl;
}

// A repeated text is dropped, which keeps the log from filling with the same line. An empty text
// clears the status line and is not logged.
void TVisualizationForm::setMessage(const QString& text)
{
    if (text == m_message)
        return;
    m_message = text;
    if (!text.isEmpty())
        WriteLog("TVisualizationForm", LOG_INFO, text);
    statusBar()->showMessage(text);
}

void TVisualizationForm::SelectPluginDir()
{
    TFileQuery q;
    q.Kind = TFileDialogKind::Folder;
    q.Caption = tr("Verzeichnis auswählen");
    q.Folder = vis::PresetFolder();
    const QString folder = ChooseFile(q);
    if (folder.isEmpty())
        return;
    vis::SetPresetFolder(folder);
    LoadPluginList();
}

// Leaving calls showNormal() only when the window really is full screen; otherwise just the menu
// bar is brought back and the window keeps its size. As the menu is hidden in full screen,
// keyPressEvent offers Escape as the way out.
void TVisualizationForm::SetFullScreen(bool on)
{
    m_fullScreen = on;
    menuBar()->setVisible(!on);
    if (on)
        showFullScreen();
    else if (isFullScreen())
        showNormal();
}

void TVisualizationForm::Tick()
{
    if (!m_active)
        return;
    // SpectrumBars and Feed get a bare pointer and a count, so the 1024 in all three calls must
    // stay the same.
    const std::vector<float> frames = vis::RecentFrames(m_player, 1024);
    // Fed even while a preset covers the bars, so that they are current when the window falls back
    // to them.
    m_view->SetBars(vis::SpectrumBars(frames.data(), 1024, BarCount));
    if (!ShowsPreset())
        return;
    m_gl->Feed(frames.data(), 1024);
    m_gl->RenderNow();
    if (!m_gl->Error().isEmpty()) {
        // projectM failed when it started or took the preset: the bars go on.
        const QString error = m_gl->Error();
        // From here ShowsPreset() is false, so later ticks stop before the projectM part and do
        // not report the error again.
        ShowBuiltInView();
        setMessage(error);
    }
}

void TVisualizationForm::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && m_fullScreen) {
        SetFullScreen(false);
        return;
    }
    QMainWindow::keyPressEvent(e);
}

// Drawing stops before the callback runs, so no timer step meets an owner that is already tidying
// up. An exception from the callback is logged here because it must not pass through Qt's event
// handling, and the window closes all the same.
void TVisualizationForm::closeEvent(QCloseEvent* e)
{
    StopVisualization();
    if (OnClose) {
        try {
            OnClose(this);
        } catch (const std::exception& ex) {
            LogException("TVisualizationForm", QStringLiteral("VisualizationForm.FormClose()"), &ex);
        }
    }
    e->accept();
}
