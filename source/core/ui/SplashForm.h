#pragma once
// The start window: shows the start picture and the version, checks that
// enough memory is free, builds the main window once while it shows, shows
// it from a timer and hands over to it. It stays the application's hidden
// first window for the run.
#include <QColor>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;
class QTimer;
class TSplashForm;

// What the splash window needs of the main window.
class IMainFormHandOver {
public:
    virtual ~IMainFormHandOver() = default;
    virtual QWidget* FormWidget() = 0;
    // While a splash window is set, the main window's status texts also show
    // in its status label.
    virtual void SetSplashForm(TSplashForm* splash) = 0;
    // Second construction step; may raise.
    virtual void Initialize(TSplashForm* splash) = 0;
    // The loading the window would do when first shown, done while it is
    // still hidden (the start window shows meanwhile); may raise.
    virtual void PrepareShow() {}
};
using TMainFormFactory = std::function<IMainFormHandOver*()>;
// The program's main() installs the factory of its main window.
void SetMainFormFactory(TMainFormFactory factory);

class TSplashForm : public QWidget {
    Q_OBJECT
public:
    explicit TSplashForm(QWidget* parent = nullptr);
    ~TSplashForm() override;

    // Set by the settings dialog before it creates a preview.
    static bool SplashPreviewMode;
    // Set once the main window has been created.
    static bool MainFormCreated;
    // Available physical memory in MB; replaceable for tests.
    static std::function<double()> AvailableMemoryProbe;

    QLabel* Image1 = nullptr;
    QLabel* Label1Shadow = nullptr;
    QLabel* Label2Shadow = nullptr;
    QLabel* LabelMelomark = nullptr;
    QLabel* lStatus = nullptr;
    QTimer* ShowMainformTimer = nullptr;
    QTimer* HideSplashFormTimer = nullptr;
    QTimer* ExtraHideTimer = nullptr;

    // The status label shows text as given (callers frame it with blanks).
    void SetStatusText(const QString& text);
    // False when the file does not exist; true otherwise, also when it could
    // not be decoded (the built-in picture then stays).
    bool LoadSplashImage(const QString& path);
    bool PictureLoadedFromFile() const { return m_pictureLoaded; }
    QString PicturePath() const { return m_picturePath; }
    bool MemoryCheckFailed() const { return m_memoryCheckFailed; }
    IMainFormHandOver* MainForm() const { return m_mainForm; }
    // The main window has been shown (the start window's minimum time is over).
    bool MainFormShown() const { return m_mainShown; }

    void CenterOnMonitor();
    void AdjustLabels();
    void SwitchToMainForm();
    // Average colour of a label's rectangle (inclusive coordinates in the
    // picture control) sampled from the picture's bitmap.
    static QColor EstimateColor(const QRect& rect, const QImage& bitmap, const QSize& control);
    // Black on light colours, white on dark ones.
    static QColor GetContrastColor(const QColor& color);
    // The picture shown when there is no "start.jpg".
    static QImage BuiltInPicture();

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void FormActivate();
    void BuildMainForm();
    void ShowMainformTimerTimer();
    void HideSplashFormTimerTimer();
    void ExtraHideTimerTimer();
    void AdaptLabelColors(QLabel* label, const QImage& bitmap, bool opaque);

    int m_designWidth = 528;
    int m_designHeight = 347;
    bool m_noSplash = false;
    bool m_activationPending = false;
    bool m_mainShown = false;
    bool m_builtHere = false;
    bool m_pictureLoaded = false;
    bool m_memoryCheckFailed = false;
    bool m_preview = false;
    QString m_picturePath;
    IMainFormHandOver* m_mainForm = nullptr;
    QPointer<QWidget> m_mainWidget;
};
