#pragma once
// The visualisation window: a spectrum bar view drawn from what the main
// output plays (it needs no preset), the preset folder's ".milk" presets in
// a menu, rendered by projectM in an OpenGL view, the folder choice and full
// screen. Presets are listed by name only; no file of the folder is loaded
// as code. Without OpenGL the window keeps the bars and says why.
#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <vector>

class QMenu;
class QStackedWidget;
class TBassAccess;
class TProjectMView;
class TTimer;

// Bars 0..1, drawn bottom up with a falling peak mark.
class TSpectrumBarView : public QWidget {
    Q_OBJECT
public:
    explicit TSpectrumBarView(QWidget* parent = nullptr);
    void SetBars(const std::vector<float>& bars);
    const std::vector<float>& Bars() const { return m_bars; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    std::vector<float> m_bars;
    std::vector<float> m_peaks;
};

class TVisualizationForm : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int BarCount = 32;
    explicit TVisualizationForm(QWidget* parent = nullptr);
    ~TVisualizationForm() override;

    // Binds the player and starts drawing; the preset chosen last is taken
    // again when it is still there.
    void StartPlugin(TBassAccess* player);
    void StopVisualization();
    void LoadPluginList();
    // Chooses the preset at index of the list and shows it; false with a
    // message when its file is gone or is no preset (the current one stays),
    // or when projectM cannot show it (the bars come back). Without OpenGL
    // the choice is kept and the bars stay, with the reason in the status
    // line.
    bool ChoosePreset(int index);
    // Back to the built-in spectrum bars.
    void ShowBuiltInView();
    void SelectPluginDir();
    void SetFullScreen(bool on);
    // One drawing step (the timer's).
    void Tick();

    QStringList Presets() const { return m_presets; }
    // The folder's plug-ins of another system, listed as not loadable.
    QStringList ForeignPlugins() const { return m_foreign; }
    QString CurrentPreset() const { return m_current; }
    bool Active() const { return m_active; }
    bool FullScreen() const { return m_fullScreen; }
    TSpectrumBarView* View() const { return m_view; }
    // The projectM view; null until a preset was shown.
    TProjectMView* PresetView() const { return m_gl; }
    bool ShowsPreset() const;
    // The last notice of the status line (why the bars show, what failed).
    QString Message() const { return m_message; }
    QMenu* PresetMenu() const { return m_presetMenu; }
    std::function<void(TVisualizationForm*)> OnClose;

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void setMessage(const QString& text);
    TBassAccess* m_player = nullptr;
    QStackedWidget* m_stack = nullptr;
    TSpectrumBarView* m_view = nullptr;
    TProjectMView* m_gl = nullptr;
    QString m_message;
    QMenu* m_presetMenu = nullptr;
    TTimer* m_timer = nullptr;
    QStringList m_presets;
    QStringList m_foreign;
    QString m_current;
    bool m_active = false;
    bool m_fullScreen = false;
};
