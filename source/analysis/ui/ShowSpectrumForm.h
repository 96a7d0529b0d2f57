#pragma once
// "Frequenzspektrum": the spectrogram of one file (one tab per channel when
// channels are split) or of two files one above the other, to judge the real
// quality of a file. The pictures are drawn by file analyzers on worker
// threads; the window sets the jobs up, shows their progress and shows,
// captions, zooms and saves the pictures. It frees itself when closed.
#include "analysis/AnalysisOptions.h"
#include "core/ui/RootForm.h"

#include <QPointer>

#include <atomic>
#include <functional>

class QAction;
class QFrame;
class QLabel;
class QMenuBar;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QStatusBar;
class QTabWidget;
class TFileAnalyzerThread;
class TMkThread;
class TTimer;

class TShowSpectrumForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TShowSpectrumForm(QWidget* parent = nullptr);
    ~TShowSpectrumForm() override;

    // Starts the analysis of one file: view 1 is the first picture (the
    // channel tabs, or the upper half with two files), view 2 the lower half;
    // a full load ignores the excerpt of the options. False when the file
    // does not exist (one file alone: the error is shown and the window closes).
    bool ShowFile(const QString& fileName, int view, bool fullLoad);
    void ShowTwoFiles(const QString& file1, const QString& file2, bool fullLoad);

    // The options (loaded and checked at creation); callers may change
    // SplitChannels before ShowFile for this window only.
    TSpectrumOptions Options;
    double Zoom() const { return m_zoom; }
    void SetZoom(double zoom);
    bool TwoFileMode() const { return m_twoFiles; }
    int RunningAnalyses() const { return m_running; }
    bool FullLoad() const { return m_fullLoad; }
    // The pictures shown: channel tabs with a picture, or the two halves.
    int VisibleChannelTabs() const;
    QString StatusText(int panel) const;

    // Commands (the window's actions call them).
    void Zoom100();
    void ZoomIn();
    void ZoomOut();
    void SaveAs();
    void Reload();
    void OpenSettings();
    void CancelAnalysis();
    // Esc: stops an analysis first, closes the window after.
    void reject() override;
    // Saves the picture of the active tab (".bmp": a bitmap, else JPEG).
    bool SavePicture(const QString& fileName);
    // After a partial load: the hint that F5 loads the whole file.
    void CheckShowHint();
    bool HintVisible() const;
    void HintClicked();
    void HintClosed();

    // "C:\Musik\…\Datei.mp3": a path shortened in the middle until it fits
    // the width (or is 30 characters or shorter).
    static QString ShortenPathToWidth(const QString& path, int width, const std::function<int(const QString&)>& measure);

    QMenuBar* MainMenu = nullptr;
    QAction* ac100 = nullptr;
    QAction* acZoom200 = nullptr;
    QAction* acZoom300 = nullptr;
    QAction* acZoom50 = nullptr;
    QAction* acZoomIn = nullptr;
    QAction* acZoomOut = nullptr;
    QAction* acSaveAs = nullptr;
    QAction* acReload = nullptr;
    QAction* acSettings = nullptr;
    QAction* acClose = nullptr;
    QAction* acHelp = nullptr;
    QStackedWidget* Pages = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TwoFileSheet = nullptr;
    QScrollArea* ScrollBoxes[8] = {};
    QLabel* Images[8] = {};
    QFrame* Bevel1 = nullptr;
    QFrame* pnlProgress = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* btCancel = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* StatusPanels[3] = {};

protected:
    void FormCreate() override;
    bool FormCloseQuery() override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct TView {
        QString file;
        TFileAnalyzerThread* thread = nullptr;
        QString bitrate, duration, channelMode, size;
        int sampleRate = 0;
        int progress = 0; // per mille
    };
    void SetTwoFileMode(bool on);
    void ViewProgress(int view, qint64 position, qint64 maximum);
    void ShowProgress(int perMille);
    void AnalysisDone(TMkThread* sender);
    void ShowFileInfo(int view, const QString& fileName, int sampleRate);
    void DrawPictureCaption(QPixmap& picture, int view);
    void ApplyZoom();
    void SetInputEnabled(bool on);
    void LayoutTwoFileSheet();
    void Relayout();
    QScrollArea* ActiveScrollBox() const;

    TView m_views[2];
    double m_zoom = 1.0;
    bool m_twoFiles = false;
    bool m_cancelled = false;
    bool m_closing = false; // the destructor waits for the analyses
    bool m_fullLoad = false;
    std::atomic<int> m_running{0};
    qint64 m_lastProgressMs = 0;
    bool m_dragging = false;
    QPoint m_dragStart;
    QPoint m_scrollStart;
    QScrollArea* m_dragBox = nullptr;
    QPointer<QFrame> m_hint;
    TTimer* m_hintTimer = nullptr;
    QList<QWidget*> m_disabled;
};
