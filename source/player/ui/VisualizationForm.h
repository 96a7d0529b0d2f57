#pragma once
// The visualisation window: a spectrum bar view drawn from what the main
// output plays (it needs no preset), the preset folder's ".milk" presets in
// a menu, the folder choice and full screen. Presets are listed by name
// only; no file of the folder is loaded as code.
#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <vector>

class QMenu;
class TBassAccess;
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
    // Chooses the preset at index of the list; false with a message when its
    // file is gone or is no preset (the current one stays).
    bool ChoosePreset(int index);
    void SelectPluginDir();
    void SetFullScreen(bool on);
    // One drawing step (the timer's).
    void Tick();

    QStringList Presets() const { return m_presets; }
    QString CurrentPreset() const { return m_current; }
    bool Active() const { return m_active; }
    bool FullScreen() const { return m_fullScreen; }
    TSpectrumBarView* View() const { return m_view; }
    QMenu* PresetMenu() const { return m_presetMenu; }
    std::function<void(TVisualizationForm*)> OnClose;

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    TBassAccess* m_player = nullptr;
    TSpectrumBarView* m_view = nullptr;
    QMenu* m_presetMenu = nullptr;
    TTimer* m_timer = nullptr;
    QStringList m_presets;
    QString m_current;
    bool m_active = false;
    bool m_fullScreen = false;
};
