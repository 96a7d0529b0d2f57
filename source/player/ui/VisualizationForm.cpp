#include "VisualizationForm.h"

#include "core/Logging.h"
#include "core/QuestionService.h"
#include "core/WindowTimer.h"
#include "player/BassAccess.h"
#include "player/Visualization.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>

TSpectrumBarView::TSpectrumBarView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SpectrumBarView"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    setMinimumSize(200, 120);
}

void TSpectrumBarView::SetBars(const std::vector<float>& bars)
{
    m_bars = bars;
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
    const double w = double(width()) / n;
    for (int i = 0; i < n; ++i) {
        const int h = int(m_bars[size_t(i)] * height());
        const QRectF bar(i * w + 1, height() - h, std::max(1.0, w - 2), h);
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
    setAttribute(Qt::WA_DeleteOnClose);
    m_view = new TSpectrumBarView(this);
    setCentralWidget(m_view);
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
    m_timer = new TTimer(this, 30);
    m_timer->OnTimer = [this] { Tick(); };
    resize(480, 300);
}

TVisualizationForm::~TVisualizationForm() { StopVisualization(); }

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
        QAction* a = m_presetMenu->addAction(QFileInfo(m_presets[i]).completeBaseName(), this, [this, i] { ChoosePreset(i); });
        a->setData(i);
        a->setCheckable(true);
        a->setChecked(m_presets[i] == m_current);
    }
    if (m_presets.isEmpty()) {
        QAction* none = m_presetMenu->addAction(tr("(keine Voreinstellungen gefunden)"));
        none->setEnabled(false);
    }
}

bool TVisualizationForm::ChoosePreset(int index)
{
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
    vis::SetChosenPreset(path);
    m_current = path;
    for (QAction* a : m_presetMenu->actions())
        a->setChecked(a->data().toInt() == index && a->isCheckable());
    setWindowTitle(tr("Visualisierung") + QStringLiteral(" - ") + QFileInfo(path).completeBaseName());
    return true;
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
    const std::vector<float> frames = vis::RecentFrames(m_player, 1024);
    m_view->SetBars(vis::SpectrumBars(frames.data(), 1024, BarCount));
}

void TVisualizationForm::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && m_fullScreen) {
        SetFullScreen(false);
        return;
    }
    QMainWindow::keyPressEvent(e);
}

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
