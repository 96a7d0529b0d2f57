#include "ProjectMView.h"

#include "core/Logging.h"
#include "player/Visualization.h"

#include <QGuiApplication>
#include <QFileInfo>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QSurfaceFormat>

#include <libprojectM/projectM.hpp>

#include <algorithm>
#include <vector>

namespace {

QSurfaceFormat ViewFormat()
{
    QSurfaceFormat f;
    f.setVersion(3, 3);
    f.setProfile(QSurfaceFormat::CoreProfile);
    f.setDepthBufferSize(0);
    return f;
}

} // namespace

// projectM reports a preset that fails to switch only through this event.
class TProjectMHost : public projectM {
public:
    explicit TProjectMHost(const Settings& s) : projectM(s, FLAG_DISABLE_PLAYLIST_LOAD) {}
    void presetSwitchFailedEvent(bool, unsigned int, const std::string& message) const override
    {
        failed = QString::fromStdString(message);
    }
    mutable QString failed;
};

TProjectMView::TProjectMView(QWidget* parent) : QOpenGLWidget(parent)
{
    setObjectName(QStringLiteral("ProjectMView"));
    setFormat(ViewFormat());
    setMinimumSize(200, 120);
}

TProjectMView::~TProjectMView()
{
    release();
}

void TProjectMView::release()
{
    if (!m_pm)
        return;
    // projectM frees its textures and buffers: its context must be current.
    const bool current = context() && isValid();
    if (current)
        makeCurrent();
    m_pm.reset();
    if (current)
        doneCurrent();
}

bool TProjectMView::OpenGLAvailable(QString& why)
{
    static int state = -1;
    static QString reason;
    if (state < 0) {
        QOpenGLContext ctx;
        ctx.setFormat(ViewFormat());
        QOffscreenSurface surface;
        surface.setFormat(ViewFormat());
        surface.create();
        if (!ctx.create())
            reason = tr("Die Plattform \"%1\" bietet kein OpenGL.").arg(QGuiApplication::platformName());
        else if (!surface.isValid() || !ctx.makeCurrent(&surface))
            reason = tr("Es kann kein OpenGL-Kontext aktiviert werden.");
        else {
            const QSurfaceFormat f = ctx.format();
            if (f.version() < qMakePair(3, 3))
                reason = tr("OpenGL %1.%2 ist zu alt (3.3 wird benötigt).").arg(QString::number(f.majorVersion()), QString::number(f.minorVersion()));
            ctx.doneCurrent();
        }
        state = reason.isEmpty() ? 1 : 0;
        if (state == 0)
            WriteLog("TProjectMView", LOG_WARN, QStringLiteral("OpenGL unavailable: ") + reason);
    }
    why = reason;
    return state == 1;
}

bool TProjectMView::SetPreset(const QString& path)
{
    m_preset = path;
    m_loaded = false;
    m_error.clear();
    if (!m_pm)
        return true;
    makeCurrent();
    const bool ok = loadPreset();
    doneCurrent();
    return ok;
}

bool TProjectMView::loadPreset()
{
    if (!m_pm || m_preset.isEmpty())
        return false;
    m_pm->failed.clear();
    try {
        m_pm->clearPlaylist();
        const std::string file = QFileInfo(m_preset).absoluteFilePath().toStdString();
        const std::string name = QFileInfo(m_preset).completeBaseName().toStdString();
        // Two ratings (hard and soft cut), as projectM expects of every entry.
        const unsigned index = m_pm->addPresetURL(file, name, RatingList{3, 3});
        m_pm->selectPreset(index, true);
        m_pm->setPresetLock(true);
    } catch (const std::exception& e) {
        LogException("TProjectMView", QStringLiteral("loading preset ") + m_preset, &e);
        m_pm->failed = QString::fromLocal8Bit(e.what());
    }
    if (m_pm->getErrorLoadingCurrentPreset() || !m_pm->failed.isEmpty()) {
        m_error = tr("Die Voreinstellung \"%1\" kann nicht dargestellt werden: %2")
                      .arg(m_preset, m_pm->failed.isEmpty() ? tr("projectM kann sie nicht laden.") : m_pm->failed);
        WriteLog("TProjectMView", LOG_WARN, m_error);
        return false;
    }
    m_loaded = true;
    return true;
}

void TProjectMView::Feed(const float* stereoFrames, int frames)
{
    if (!m_pm || !stereoFrames || frames <= 0)
        return;
    // At most 512 frames a call (projectM's own block); the frame count is
    // never more than what the buffer holds, whichever way projectM counts.
    const int n = std::min(frames, 512);
    m_pm->pcm()->addPCMfloat_2ch(stereoFrames + size_t(frames - n) * 2, n);
}

void TProjectMView::RenderNow()
{
    // Rendered into the view's framebuffer at once (the window clock may be
    // stepped with no event loop running); the update shows it.
    if (!m_pm || !isVisible() || !isValid())
        return;
    makeCurrent();
    m_pm->renderFrame();
    ++m_frames;
    m_fresh = true;
    doneCurrent();
    update();
}

void TProjectMView::initializeGL()
{
    projectM::Settings s;
    s.windowWidth = std::max(1, width());
    s.windowHeight = std::max(1, height());
    s.meshX = 32;
    s.meshY = 24;
    s.fps = 33;
    s.textureSize = 512;
    // The playlist is never loaded from a folder, only the chosen preset is
    // added; projectM looks for the pictures that presets name as textures
    // below its data folder: the preset folder.
    s.presetURL = std::string();
    const QString folder = m_preset.isEmpty() ? vis::PresetFolder() : QFileInfo(m_preset).absolutePath();
    s.datadir = folder.toStdString();
    s.presetDuration = 1000000;
    s.smoothPresetDuration = 0;
    s.shuffleEnabled = false;
    try {
        m_pm = std::make_unique<TProjectMHost>(s);
    } catch (const std::exception& e) {
        LogException("TProjectMView", QStringLiteral("starting projectM"), &e);
        m_error = tr("projectM kann nicht gestartet werden: %1").arg(QString::fromLocal8Bit(e.what()));
        return;
    }
    m_pm->projectM_resetGL(s.windowWidth, s.windowHeight);
    if (!m_preset.isEmpty())
        loadPreset();
    // The context goes with the window: free projectM before it.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] { release(); });
}

void TProjectMView::resizeGL(int w, int h)
{
    if (m_pm)
        m_pm->projectM_resetGL(std::max(1, w), std::max(1, h));
}

void TProjectMView::paintGL()
{
    if (!m_pm)
        return;
    // The frame of the last tick is still in the framebuffer: shown as is.
    if (m_fresh) {
        m_fresh = false;
        return;
    }
    m_pm->renderFrame();
    ++m_frames;
}
