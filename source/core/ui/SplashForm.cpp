/*
 * Shows the start window, builds the main window behind it through a registered factory and hands
 * over by timers. The constructor prepares picture, labels and the memory check; the first
 * activation starts the show timer and queues the build. When the show timer fires, the main
 * window appears and the hide timer starts, and that one ends in SwitchToMainForm. The factory
 * must be set before the build begins. Outside preview mode this object must outlive the main
 * window's use, because its destructor deletes that window.
 */
#include "core/ui/SplashForm.h"

#include "core/AppFolders.h"
#include "core/Language.h"
#include "core/Logging.h"
#include "core/MainMessages.h"
#include "core/ProcessStatus.h"
#include "core/ProgramState.h"
#include "core/QuestionService.h"
#include "core/Registry.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QScreen>
#include <QTimer>
#include <cmath>

namespace {

const char* const kSender = "TSplashForm";
// Empty until SetMainFormFactory is called; BuildMainForm then logs an error and no main window
// appears.
TMainFormFactory g_factory;

// The font size is in pixels because the rectangles are too, so text and box keep their proportion
// at other resolutions. The parent owns the label.
QLabel* makeLabel(QWidget* parent, const QRect& geometry, int pixelSize, bool bold, Qt::Alignment align)
{
    auto* l = new QLabel(parent);
    l->setGeometry(geometry);
    QFont f = l->font();
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    l->setFont(f);
    l->setAlignment(align | Qt::AlignVCenter);
    l->setAttribute(Qt::WA_TranslucentBackground);
    return l;
}

void setTextColor(QLabel* l, const QColor& c)
{
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, c);
    l->setPalette(p);
}

} // namespace

void SetMainFormFactory(TMainFormFactory factory)
{
    g_factory = std::move(factory);
}

// Read once by the constructor, so it must be set before the window is created; a later change
// does not affect an existing window.
bool TSplashForm::SplashPreviewMode = false;
// Shared by all start windows: a second one finds it set and does not build another main window.
bool TSplashForm::MainFormCreated = false;
// Can be replaced by another function. The value stays -1 if the query sets nothing, and the
// constructor counts that as too little memory.
std::function<double()> TSplashForm::AvailableMemoryProbe = [] {
    double total = -1, available = -1;
    TProcessStatusAPI::GetPhysicalMemoryMB(total, available);
    return available;
};

// Drawn in code, so a start picture exists without any file. The program name is painted into it
// at the rectangle and size of LabelMelomark, which is why that label stays hidden until a picture
// file is used.
QImage TSplashForm::BuiltInPicture()
{
    QImage img(528, 347, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bg(0, 0, 528, 347);
    bg.setColorAt(0, QColor(18, 32, 64));
    bg.setColorAt(1, QColor(60, 18, 72));
    p.fillRect(img.rect(), bg);
    // A few soft rings: a record seen from far away.
    for (int i = 0; i < 6; ++i) {
        // The radius falls from 120 to 45 in steps of 15. The gradient is clear except near 95
        // percent of the radius, which leaves a faint ring instead of a disc.
        QRadialGradient g(QPointF(140, 170), 120 - i * 15);
        g.setColorAt(0.0, QColor(255, 255, 255, 0));
        g.setColorAt(0.95, QColor(255, 255, 255, 18));
        g.setColorAt(1.0, QColor(255, 255, 255, 0));
        p.setBrush(g);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(140, 170), 120 - i * 15, 120 - i * 15);
    }
    p.setBrush(QColor(255, 102, 0));
    p.drawEllipse(QPointF(140, 170), 14, 14);
    QFont f = p.font();
    f.setPixelSize(40);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(258, 104, 260, 50), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Melomark"));
    return img;
}

TSplashForm::TSplashForm(QWidget* parent)
    : QWidget(parent)
{
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Create Splash Form"));
    m_preview = SplashPreviewMode;
    setWindowTitle(QStringLiteral("Melomark"));
    if (m_preview)
        setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    else {
        setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
        // Override cursors stack, so this one has to be taken back once: SwitchToMainForm does it,
        // or the destructor if the hand-over never came.
        QApplication::setOverrideCursor(Qt::BusyCursor);
    }
    resize(m_designWidth, m_designHeight);

    Image1 = new QLabel(this);
    Image1->setGeometry(0, 0, m_designWidth, m_designHeight);
    Image1->setScaledContents(true);
    Image1->setPixmap(QPixmap::fromImage(BuiltInPicture()));

    Label1Shadow = makeLabel(this, QRect(323, 292, 196, 21), 16, false, Qt::AlignRight);
    Label2Shadow = makeLabel(this, QRect(250, 313, 268, 20), 16, false, Qt::AlignRight);
    LabelMelomark = makeLabel(this, QRect(258, 104, 260, 50), 40, true, Qt::AlignLeft);
    LabelMelomark->setText(QStringLiteral("Melomark"));
    LabelMelomark->hide();
    lStatus = makeLabel(this, QRect(8, 317, 285, 13), 11, false, Qt::AlignLeft);
    setTextColor(lStatus, Qt::white);
    setTextColor(Label1Shadow, Qt::white);
    setTextColor(Label2Shadow, Qt::white);
    lStatus->setText(QStringLiteral("starting..."));

    ShowMainformTimer = new QTimer(this);
    ShowMainformTimer->setInterval(50);
    ShowMainformTimer->setSingleShot(false);
    // The start window's time on screen is a minimum: a coarse timer could
    // fire up to a twentieth of it early.
    ShowMainformTimer->setTimerType(Qt::PreciseTimer);
    connect(ShowMainformTimer, &QTimer::timeout, this, &TSplashForm::ShowMainformTimerTimer);
    HideSplashFormTimer = new QTimer(this);
    HideSplashFormTimer->setInterval(500);
    connect(HideSplashFormTimer, &QTimer::timeout, this, &TSplashForm::HideSplashFormTimerTimer);
    ExtraHideTimer = new QTimer(this);
    ExtraHideTimer->setInterval(250);
    connect(ExtraHideTimer, &QTimer::timeout, this, &TSplashForm::ExtraHideTimerTimer);

    CenterOnMonitor();
    // The picture in the data folder goes first. LoadSplashImage reports true for a file that
    // exists but cannot be decoded, so in that case the program folder is not tried.
    if (!LoadSplashImage(GetApplicationDataFolder() + QStringLiteral("start.jpg")))
        LoadSplashImage(GetProgramFolder() + QStringLiteral("start.jpg"));

    // The window is still created and shown, only made transparent in showEvent, because its
    // activation and timers drive the building of the main window.
    if (!m_preview && RegistryReadIntegerDefault(QStringLiteral("Settings"), QStringLiteral("NoSplash"), 0) != 0) {
        m_noSplash = true;
        m_designHeight = 0;
    }

    Label2Shadow->setText(QCoreApplication::translate("Melomark", "Ihre Musiksammlung im Griff"));
    Label1Shadow->setText(QCoreApplication::translate("Melomark", "Version ") + FileVersionText());

    if (!m_preview) {
        // Set only outside preview, so a preview window never starts the timers or the build.
        m_activationPending = true;
        const double available = AvailableMemoryProbe ? AvailableMemoryProbe() : -1;
        if (available >= 100) {
            // Raises the 50 ms set above to one second, the least time the start window stays
            // alone on screen.
            ShowMainformTimer->setInterval(1000);
        } else {
            // Set before the message appears, so that an activation arriving meanwhile starts
            // neither timers nor build.
            m_memoryCheckFailed = true;
            WriteLog(kSender, LOG_ERROR,
                     QStringLiteral("Not enough free memory at start (%1 MB available)").arg(available, 0, 'f', 1), true);
            ShowError(QCoreApplication::translate("Melomark", "Nicht genügend freier Arbeitsspeicher vorhanden.") + QLatin1Char('\n')
                      + QCoreApplication::translate("Melomark", "Bitte starten Sie Melomark neu und beenden Sie ggf. nicht benötigte Programme.")
                      + QStringLiteral("\n\n") + QCoreApplication::translate("Melomark", "Programm wird beendet."));
            TerminateApplication();
        }
    }
}

// Outside preview, deleting this window ends the program and takes the main window with it. The
// interface pointer is cleared first, so it does not dangle while the widget is being destroyed.
TSplashForm::~TSplashForm()
{
    if (!m_preview) {
        if (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        TerminateApplication();
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("Freeing MainForm..."));
        m_mainForm = nullptr;
        try {
            delete m_mainWidget.data();
        } catch (...) {
            LogCaught();
        }
    }
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("destroyed."));
}

void TSplashForm::SetStatusText(const QString& text)
{
    lStatus->setText(text);
}

// The result tells whether the file exists, not whether it was decoded. Only a decoded picture
// sets m_pictureLoaded, and with it the label adjustment in showEvent.
bool TSplashForm::LoadSplashImage(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    QImage img;
    if (img.load(path)) {
        Image1->setPixmap(QPixmap::fromImage(img));
        m_picturePath = path;
        m_pictureLoaded = true;
    } else {
        WriteLog(kSender, LOG_WARN, QStringLiteral("Start picture %1 cannot be decoded; the built-in picture stays").arg(path));
    }
    return true;
}

void TSplashForm::CenterOnMonitor()
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return;
    int index = RegistryReadIntegerDefault(QStringLiteral("Settings"), QStringLiteral("MainFormMonitorNum"), 0);
    // A stored number can point to a monitor that is no longer connected; the first screen is used
    // then.
    if (index < 0 || index >= screens.size())
        index = 0;
    const QRect r = screens.at(index)->geometry();
    // QRect::right() would be one less than left plus width. For a screen at 1920 with a width of
    // 1920 the middle is 2880, and a window 528 wide goes to x 2616.
    const int right = r.left() + r.width();
    const int bottom = r.top() + r.height();
    move((r.left() + right) / 2 - width() / 2, (r.top() + bottom) / 2 - height() / 2);
}

// Compares the plain average of the three channels with 128: 255, 102, 0 averages 119 and gets
// white text.
QColor TSplashForm::GetContrastColor(const QColor& c)
{
    return (c.red() + c.green() + c.blue()) / 3 >= 128 ? QColor(Qt::black) : QColor(Qt::white);
}

// Averages a grid of picture pixels under the rectangle, which is given in the control's
// coordinates. sx and sy convert to picture pixels: a picture 1056 wide in a control of 528 has sx
// 2. An empty control or picture gives the palette's text colour.
QColor TSplashForm::EstimateColor(const QRect& rect, const QImage& bitmap, const QSize& control)
{
    const QColor windowText = QApplication::instance() ? QApplication::palette().color(QPalette::WindowText) : QColor(Qt::black);
    if (control.width() <= 0 || control.height() <= 0 || bitmap.isNull())
        return windowText;
    const double sx = double(bitmap.width()) / control.width();
    const double sy = double(bitmap.height()) / control.height();
    if (sx == 0 || sy == 0)
        return windowText;
    const int left = rect.left(), top = rect.top(), right = rect.right(), bottom = rect.bottom();
    // Integer division comes first: a width of 196 gives 196 / 40 = 4, and anything below 80 gives
    // a step of 1.
    const double stepX = std::max(1.0, double((right - left + 1) / 40));
    const double stepY = std::max(1.0, double((bottom - top + 1) / 15));
    long long r = 0, g = 0, b = 0, n = 0;
    // Sampling starts 3 control pixels below the top and, in each row, 10 from the left, and stops
    // as far before the opposite edges. The do loops take at least one point even when a small
    // rectangle leaves nothing between the margins.
    double y = sy * top + sy * 3;
    do {
        double x = sx * left + sx * 10;
        do {
            const int px = int(x), py = int(y);
            if (px >= 0 && py >= 0 && px < bitmap.width() && py < bitmap.height()) {
                const QRgb c = bitmap.pixel(px, py);
                r += qRed(c);
                g += qGreen(c);
                b += qBlue(c);
                ++n;
            }
            x += stepX;
        } while (x < sx * right - sx * 10);
        y += stepY;
    } while (y < sy * bottom - sy * 3);
    // Happens when the rectangle lies wholly outside the picture; it also guards the divisions
    // below.
    if (n == 0) {
        WriteLog(kSender, LOG_ERROR, QStringLiteral("EstimateColor at %1 / %2: no pixel inside the picture").arg(left).arg(top), true);
        return windowText;
    }
    return QColor(int(std::lround(double(r) / n)), int(std::lround(double(g) / n)), int(std::lround(double(b) / n)));
}

void TSplashForm::AdaptLabelColors(QLabel* label, const QImage& bitmap, bool opaque)
{
    const QRect rect(label->x(), label->y(), label->width(), label->height());
    // Image1 stretches its picture to its own size, so that size is the right scale for finding
    // the pixels behind the label.
    const QColor back = EstimateColor(rect, bitmap, Image1->size());
    QPalette p = label->palette();
    p.setColor(QPalette::Window, back);
    p.setColor(QPalette::WindowText, GetContrastColor(back));
    label->setPalette(p);
    if (opaque) {
        label->setAttribute(Qt::WA_TranslucentBackground, false);
        label->setAutoFillBackground(true);
        // Shrinks the filled box to its text, keeping the top left corner. The text must therefore
        // be set beforehand, as the constructor does.
        label->adjustSize();
    }
}

// Reads the picture file again, so it needs the path LoadSplashImage stored. On failure the error
// is logged and the window stays usable.
void TSplashForm::AdjustLabels()
{
    try {
        QImage bitmap(m_picturePath);
        if (bitmap.isNull())
            throw std::runtime_error("the start picture cannot be decoded");
        bitmap = bitmap.convertToFormat(QImage::Format_RGB888);
        AdaptLabelColors(Label1Shadow, bitmap, true);
        AdaptLabelColors(Label2Shadow, bitmap, true);
        AdaptLabelColors(LabelMelomark, bitmap, true);
        // Not opaque, so it keeps its full rectangle for longer texts that SetStatusText brings
        // later.
        AdaptLabelColors(lStatus, bitmap, false);
        LabelMelomark->show();
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("AdjustLabels"), &e);
    }
}

void TSplashForm::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    resize(m_designWidth, m_designHeight);
    if (m_noSplash)
        setWindowOpacity(0.0); // a window of height 0 is not possible everywhere
    if (m_pictureLoaded)
        AdjustLabels();
    CenterOnMonitor();
    // Not every platform activates a new window (offscreen, X without a window
    // manager): the first activation is then taken as done shortly after. A
    // window that is active already needs no wait. The first activation
    // starts the main window's build (FormActivate).
    if (m_activationPending) {
        // Both this path and changeEvent may reach FormActivate; the pending flag lets only the
        // first one act.
        if (isActiveWindow())
            FormActivate();
        else
            QTimer::singleShot(300, this, &TSplashForm::FormActivate);
    }
}

void TSplashForm::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    // The event also comes when the window loses activation, hence the second test.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TSplashForm::FormActivate()
{
    if (!m_activationPending)
        return;
    // Cleared before the work starts, so that the delayed call from showEvent or a later
    // activation finds nothing left to do.
    m_activationPending = false;
    if (m_memoryCheckFailed)
        return;
    ShowMainformTimer->start();
    // Counts from the moment the show timer fires. With 1000 ms for that timer the main window
    // comes after about 1 second and the start window goes after about 2.5; a build of 3 seconds
    // blocks the event loop and shifts these to about 3 and 4.5.
    HideSplashFormTimer->setInterval(1500);
    // The main window is built while this window shows, after the activation
    // has started the show timer: its minimum time runs during the build, not
    // after it. The main window appears when the show timer fires.
    if (!MainFormCreated)
        QTimer::singleShot(0, this, &TSplashForm::BuildMainForm);
}

void TSplashForm::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        close();
        // Escape gives up the start only until the hand-over; afterwards it merely closes this
        // window.
        if (!m_preview && !m_mainShown)
            TerminateApplication();
        return;
    }
    QWidget::keyPressEvent(e);
}

// Called from the queued activation and again from the show timer; the flag makes the second call
// return at once.
void TSplashForm::BuildMainForm()
{
    if (MainFormCreated || m_memoryCheckFailed || IsApplicationTerminating())
        return;
    // The start window is on screen before the long build begins.
    if (isVisible())
        repaint();
    // Set before the factory runs, so a nested event loop cannot start a second build, and a
    // failed build is not repeated.
    MainFormCreated = true;
    m_builtHere = true;
    try {
        if (!g_factory)
            throw std::runtime_error("no main window is linked into this program");
        m_mainForm = g_factory();
        m_mainWidget = m_mainForm->FormWidget();
        // Caught separately, so that a failure to link the two windows does not skip Initialize.
        try {
            m_mainForm->SetSplashForm(this);
        } catch (...) {
            LogCaught();
        }
        m_mainForm->Initialize(this);
        m_mainForm->PrepareShow();
    } catch (const std::exception& e) {
        // An exception must not leave a Qt slot; the hand-over goes on.
        LogException(kSender, QStringLiteral("Creating the main window"), &e);
    }
}

void TSplashForm::ShowMainformTimerTimer()
{
    // The timer repeats, so it has to be stopped for this to run once.
    ShowMainformTimer->stop();
    if (m_mainShown || (MainFormCreated && !m_builtHere)) {
        WriteLog(kSender, LOG_INFO, QStringLiteral("Attempt to recreate MainForm, bailing out."));
    } else {
        // Built already unless the timer came first.
        BuildMainForm();
        m_mainShown = true;
        if (m_mainWidget) {
            // A disabled window gets no key events, so Escape no longer acts here once the main
            // window shows.
            setEnabled(false);
            m_mainWidget->show();
        }
    }
    // Started in both branches, so that the start window disappears even when no main window was
    // shown.
    HideSplashFormTimer->start();
}

void TSplashForm::HideSplashFormTimerTimer()
{
    HideSplashFormTimer->stop();
    if (ShowMainformTimer->isActive()) {
        HideSplashFormTimer->setInterval(250);
        HideSplashFormTimer->start();
    }
    SwitchToMainForm();
}

// Hides this window but does not delete it, since the destructor would take the main window along.
void TSplashForm::SwitchToMainForm()
{
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    try {
        // Done before hiding, so the main window lets go of the start window while that is still
        // on screen.
        if (m_mainForm)
            m_mainForm->SetSplashForm(nullptr);
    } catch (...) {
        LogCaught();
    }
    hide();
    if (isVisible())
        ExtraHideTimer->start();
    if (m_mainWidget) {
        try {
            m_mainWidget->setEnabled(true);
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("MainForm.enabled"), &e);
        }
        m_mainWidget->show();
        m_mainWidget->raise();
        if (!PostMainMessage(WM_ACTIVATEMAINFORM, 0, 0))
            WriteLog(kSender, LOG_WARN, QStringLiteral("WM_ACTIVATEMAINFORM: the main window does not take messages"));
    }
    setVisible(false);
}

void TSplashForm::ExtraHideTimerTimer()
{
    ExtraHideTimer->stop();
    setVisible(false);
    hide();
}
