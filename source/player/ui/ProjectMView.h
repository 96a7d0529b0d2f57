#pragma once
// Renders one ".milk" preset with projectM in an OpenGL view, fed with the
// stereo frames the main output plays. The preset is handed to projectM as a
// file of equations it interprets; nothing of it is loaded as code.
//
// projectM needs an OpenGL 3.3 core context. Where the platform has none (the
// offscreen platform, a remote display without GL) OpenGLAvailable says so
// and why, and the window keeps its built-in spectrum instead of making this
// view.
#include <QOpenGLWidget>
#include <QString>
#include <memory>

class TProjectMHost;

class TProjectMView : public QOpenGLWidget {
    Q_OBJECT
public:
    explicit TProjectMView(QWidget* parent = nullptr);
    ~TProjectMView() override;

    // True when an OpenGL context that projectM can use can be made here;
    // otherwise false with the reason. Probed once per run.
    static bool OpenGLAvailable(QString& why);

    // The preset to show; taken at once when the view already runs, else
    // when its context is ready. False (with Error() set) when projectM
    // cannot load it.
    bool SetPreset(const QString& path);
    QString Preset() const { return m_preset; }
    // Interleaved stereo frames, -1..1.
    void Feed(const float* stereoFrames, int frames);
    // Renders a frame now when the view is shown (the window's timer).
    void RenderNow();

    // The last failure (context, projectM start or preset load); empty when
    // none.
    QString Error() const { return m_error; }
    qint64 FrameCount() const { return m_frames; }

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;

private:
    bool loadPreset();
    void release();

    std::unique_ptr<TProjectMHost> m_pm;
    QString m_preset;
    QString m_error;
    qint64 m_frames = 0;
    bool m_loaded = false;
    bool m_fresh = false;
};
