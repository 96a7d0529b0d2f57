/*
 * Shows the frequency spectrum of one file, with a tab for each channel, or of two files one above
 * the other. ShowFile starts a TFileAnalyzerThread for each file; its pictures go to temporary
 * files that AnalysisDone loads into the image labels and then deletes. m_running counts the
 * analyses under way: the first one locks the window and the last one to end unlocks it. m_views
 * holds the file, thread, progress and tag data of each of the two places, and the captions and
 * the status bar are made from it.
 */
#include "analysis/ui/ShowSpectrumForm.h"

#include "analysis/FileAnalyzer.h"
#include "analysis/FileAnalyzerThread.h"
#include "analysis/ui/SpectrogramPicture.h"
#include "analysis/ui/SpectrumSettingsForm.h"
#include "core/AppFolders.h"
#include "core/Language.h"
#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/QuestionService.h"
#include "core/Registry.h"
#include "core/TextUtils.h"
#include "core/Translator.h"
#include "core/WindowTimer.h"
#include "core/ui/HelpTopics.h"
#include "core/ui/IconSets.h"
#include "database/DBRegistry.h"
#include "tags/ID3Access.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

namespace {

constexpr const char* kSender = "TShowSpectrumForm";
const QString kSection = QStringLiteral("Settings\\SpectrumAnalyzer");

const TTranslator Tr("TShowSpectrumForm");

// Rounds to whole seconds before splitting, so that 59.5 gives "01:00" and not "00:60". Hours
// appear from 3600 seconds on: 3725 gives "01:02:05".
QString ClockText(double seconds)
{
    const qint64 s = qint64(std::floor(seconds + 0.5));
    if (s >= 3600)
        return QStringLiteral("%1:%2:%3").arg(s / 3600, 2, 10, QLatin1Char('0')).arg((s / 60) % 60, 2, 10, QLatin1Char('0')).arg(s % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(s / 60, 2, 10, QLatin1Char('0')).arg(s % 60, 2, 10, QLatin1Char('0'));
}

QString MissingText(const QString& file)
{
    return MmkTr("Die angegebene Datei \"%1\" existiert nicht.").arg(file);
}

} // namespace

TShowSpectrumForm::TShowSpectrumForm(QWidget* parent) : TBaseForm(parent, QStringLiteral("ShowSpectrumForm"))
{
    InstallSpectrogramCanvas();
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Tr("Frequenzspektrum"));
    resize(880, 720);
    MainMenu = new QMenuBar(this);
    MainMenu->setObjectName(QStringLiteral("MainMenu"));
    // Adding the action to the form makes its shortcut work outside the menu too, and puts it in
    // actions(), which SetInputEnabled goes through.
    auto action = [this](const char* name, const QString& text, const QKeySequence& key, void (TShowSpectrumForm::*slot)()) {
        auto* a = new QAction(text, this);
        a->setObjectName(QLatin1String(name));
        if (!key.isEmpty())
            a->setShortcut(key);
        addAction(a);
        connect(a, &QAction::triggered, this, [this, slot] { (this->*slot)(); });
        return a;
    };
    acSaveAs = action("acSaveAs", Tr("Speichern unter..."), QKeySequence(QStringLiteral("Ctrl+S")), &TShowSpectrumForm::SaveAs);
    acClose = action("acClose", Tr("Schließen"), QKeySequence(), &TShowSpectrumForm::CancelAnalysis);
    // The helper accepts only member functions of this class that return void, which close() is
    // not. Its connection is removed again so that the action closes the window and does not also
    // call CancelAnalysis directly.
    disconnect(acClose, &QAction::triggered, this, nullptr);
    connect(acClose, &QAction::triggered, this, [this] { close(); });
    ac100 = action("ac100", Tr("Zoom 100%"), QKeySequence(QStringLiteral("Ctrl+1")), &TShowSpectrumForm::Zoom100);
    acZoom200 = new QAction(Tr("Zoom 200%"), this);
    acZoom300 = new QAction(Tr("Zoom 300%"), this);
    acZoom50 = new QAction(Tr("Zoom 50%"), this);
    const std::pair<QAction*, double> fixed[] = {{acZoom200, 2.0}, {acZoom300, 3.0}, {acZoom50, 0.5}};
    const char* fixedNames[] = {"acZoom200", "acZoom300", "acZoom50"};
    const char* fixedKeys[] = {"Ctrl+2", "Ctrl+3", "Ctrl+5"};
    for (int i = 0; i < 3; ++i) {
        QAction* a = fixed[i].first;
        const double z = fixed[i].second;
        a->setObjectName(QLatin1String(fixedNames[i]));
        a->setShortcut(QKeySequence(QLatin1String(fixedKeys[i])));
        addAction(a);
        connect(a, &QAction::triggered, this, [this, z] { SetZoom(z); });
    }
    acZoomIn = action("acZoomIn", Tr("Zoom +"), QKeySequence(), &TShowSpectrumForm::ZoomIn);
    acZoomOut = action("acZoomOut", Tr("Zoom -"), QKeySequence(), &TShowSpectrumForm::ZoomOut);
    acReload = action("acReload", Tr("Vollständig neu laden"), QKeySequence(Qt::Key_F5), &TShowSpectrumForm::Reload);
    acSettings = action("acSettings", Tr("Einstellungen..."), QKeySequence(), &TShowSpectrumForm::OpenSettings);
    acHelp = new QAction(MmkTr("Hilfe"), this);
    acHelp->setObjectName(QStringLiteral("acHelp"));
    connect(acHelp, &QAction::triggered, this, [] { ShowHelpTopic(QStringLiteral("bitrate.htm")); });
    QMenu* file = MainMenu->addMenu(Tr("&Datei"));
    file->addAction(acSaveAs);
    file->addSeparator();
    file->addAction(acClose);
    QMenu* view = MainMenu->addMenu(Tr("&Ansicht"));
    for (QAction* a : {ac100, acZoom200, acZoom300, acZoom50})
        view->addAction(a);
    view->addSeparator();
    view->addAction(acZoomIn);
    view->addAction(acZoomOut);
    QMenu* extras = MainMenu->addMenu(Tr("&Extras"));
    extras->addAction(acReload);
    extras->addAction(acSettings);
    QMenu* help = MainMenu->addMenu(MmkTr("Hilfe"));
    help->addAction(acHelp);

    Pages = new QStackedWidget(this);
    Pages->setObjectName(QStringLiteral("Pages"));
    PageControl1 = new QTabWidget(Pages);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TwoFileSheet = new QWidget(Pages);
    TwoFileSheet->setObjectName(QStringLiteral("TwoFileSheet"));
    // Pictures 1..6 on the channel tabs, 7 and 8 the halves of the two-file sheet.
    for (int i = 0; i < 8; ++i) {
        // The first six boxes need no parent here because addTab takes them over; the last two
        // belong to the two-file sheet and are placed by LayoutTwoFileSheet.
        auto* box = new QScrollArea(i < 6 ? nullptr : TwoFileSheet);
        box->setObjectName(QStringLiteral("ScrollBox%1").arg(i + 1));
        box->setBackgroundRole(QPalette::Base);
        auto* image = new QLabel();
        image->setObjectName(QStringLiteral("Image%1").arg(i + 1));
        // Zooming only resizes the label and lets it scale the picture. The pixmap keeps its full
        // resolution, which SavePicture relies on.
        image->setScaledContents(true);
        box->setWidget(image);
        // A resizable widget would be stretched to the viewport and lose the size set by
        // ApplyZoom.
        box->setWidgetResizable(false);
        image->hide();
        ScrollBoxes[i] = box;
        Images[i] = image;
        if (i < 6)
            PageControl1->addTab(box, Tr("Kanal %1").arg(i + 1));
    }
    Pages->addWidget(PageControl1);
    Bevel1 = new QFrame(TwoFileSheet);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Pages->addWidget(TwoFileSheet);
    // Both the label and the viewport are watched, so dragging and the wheel also work on the
    // empty area beside a small picture.
    for (int i = 0; i < 8; ++i) {
        Images[i]->installEventFilter(this);
        ScrollBoxes[i]->viewport()->installEventFilter(this);
    }

    pnlProgress = new QFrame(this);
    pnlProgress->setObjectName(QStringLiteral("pnlProgress"));
    ProgressBar1 = new QProgressBar(pnlProgress);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 1000);
    btCancel = new QPushButton(MmkTr("Abbrechen"), pnlProgress);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    btCancel->setAutoDefault(false);
    connect(btCancel, &QPushButton::clicked, this, [this] { CancelAnalysis(); });
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    for (int i = 0; i < 3; ++i) {
        StatusPanels[i] = new QLabel(StatusBar1);
        StatusPanels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        StatusBar1->addWidget(StatusPanels[i], i == 2 ? 1 : 0);
    }
    m_hintTimer = new TTimer(this, 30000);
    // The timer hides the hint once, 30 seconds after it was last shown.
    m_hintTimer->SingleShot = true;
    m_hintTimer->OnTimer = [this] {
        if (m_hint)
            m_hint->hide();
    };
}

TShowSpectrumForm::~TShowSpectrumForm()
{
    // No analysis outlives its window (a program that ends right after
    // would pull the decoder from under it): each is cancelled and waited
    // for; its termination handler then finds the window gone and cleans up
    // after itself.
    m_closing = true;
    // Both threads are told to stop before either is waited for, so they wind down at the same
    // time.
    for (TView& v : m_views)
        if (v.thread)
            v.thread->Cancel();
    for (TView& v : m_views)
        if (v.thread)
            v.thread->WaitFor();
}

void TShowSpectrumForm::FormCreate()
{
    TBaseForm::FormCreate();
    Options.Load();
    Options.Check();
    Pages->setCurrentWidget(PageControl1);
    PageControl1->setCurrentIndex(0);
    pnlProgress->hide();
    // The number of channels is known only when an analysis ends, so AnalysisDone brings the tabs
    // back.
    for (int i = 0; i < 6; ++i)
        PageControl1->setTabVisible(i, false);
    setWindowIcon(ExtractProgramIcon(167));
    SetTwoFileMode(false);
}

void TShowSpectrumForm::resizeEvent(QResizeEvent* event)
{
    TBaseForm::resizeEvent(event);
    Relayout();
}

// Places everything by hand, as the form has no layout. It must run whenever pnlProgress is shown
// or hidden, because the pages give up 32 pixels to it: with height 720, menu 22 and status bar 20
// they get 678, or 646 beside the progress panel.
void TShowSpectrumForm::Relayout()
{
    const int menu = MainMenu->sizeHint().height();
    const int status = StatusBar1->sizeHint().height();
    const int progress = pnlProgress->isVisible() ? 32 : 0;
    MainMenu->setGeometry(0, 0, width(), menu);
    StatusBar1->setGeometry(0, height() - status, width(), status);
    pnlProgress->setGeometry(0, height() - status - 32, width(), 32);
    ProgressBar1->setGeometry(8, 7, width() - 8 - 100 - 16, 18);
    btCancel->setGeometry(width() - 108, 4, 100, 25);
    Pages->setGeometry(0, menu, width(), height() - menu - status - progress);
    LayoutTwoFileSheet();
}

// Splits the sheet around the dividing line: a height of 600 gives 298 + 4 + 298. With an odd
// height the last row stays free.
void TShowSpectrumForm::LayoutTwoFileSheet()
{
    const int h = TwoFileSheet->height(), w = TwoFileSheet->width();
    const int bevel = 4;
    const int half = h / 2 - bevel / 2;
    ScrollBoxes[6]->setGeometry(0, 0, w, half);
    Bevel1->setGeometry(0, half, w, bevel);
    ScrollBoxes[7]->setGeometry(0, half + bevel, w, half);
}

void TShowSpectrumForm::SetTwoFileMode(bool on)
{
    m_twoFiles = on;
    // Saving works on the picture of the current tab, and the two-file sheet has none.
    acSaveAs->setEnabled(!on);
    if (on) {
        for (int i = 0; i < 6; ++i)
            PageControl1->setTabVisible(i, false);
        Pages->setCurrentWidget(TwoFileSheet);
        StatusPanels[0]->setMinimumWidth(200);
        StatusPanels[1]->setMinimumWidth(200);
    } else {
        Pages->setCurrentWidget(PageControl1);
        PageControl1->setCurrentIndex(0);
        StatusPanels[0]->setMinimumWidth(100);
        StatusPanels[1]->setMinimumWidth(100);
    }
}

int TShowSpectrumForm::VisibleChannelTabs() const
{
    int n = 0;
    for (int i = 0; i < 6; ++i)
        if (PageControl1->isTabVisible(i))
            ++n;
    return n;
}

QString TShowSpectrumForm::StatusText(int panel) const
{
    return panel >= 0 && panel < 3 ? StatusPanels[panel]->text() : QString();
}

// Locks the window during an analysis, leaving only the cancel button. Calls must come in pairs: a
// second call with false would empty m_disabled, find the widgets already disabled and record
// nothing, so the next call with true would leave them locked. ShowFile and AnalysisDone ensure
// this through m_running.
void TShowSpectrumForm::SetInputEnabled(bool on)
{
    if (!on) {
        m_disabled.clear();
        for (QWidget* w : {static_cast<QWidget*>(MainMenu), static_cast<QWidget*>(Pages)})
            if (w->isEnabled()) {
                w->setEnabled(false);
                m_disabled << w;
            }
        for (QAction* a : actions())
            a->setEnabled(false);
        btCancel->setEnabled(true);
        return;
    }
    for (QWidget* w : m_disabled)
        w->setEnabled(true);
    m_disabled.clear();
    for (QAction* a : actions())
        a->setEnabled(true);
    // The loop above enabled every action, so the rule from SetTwoFileMode has to be applied
    // again.
    acSaveAs->setEnabled(!m_twoFiles);
}

// Starts the analysis of one file and returns at once; the result arrives in AnalysisDone. View 1
// uses index 0 of m_views, any other value index 1. False means that the file is missing and
// nothing was started.
bool TShowSpectrumForm::ShowFile(const QString& fileName, int view, bool fullLoad)
{
    // Start and stop both at 0 mean the whole file, so no hint about an excerpt is needed
    // afterwards.
    m_fullLoad = fullLoad || (Options.StartPosSec == 0 && Options.StopPosSec == 0);
    const int v = view == 1 ? 0 : 1;
    if (view == 1) {
        m_views[0].file = fileName;
        for (int i = 0; i < 6; ++i)
            Images[i]->hide();
    } else {
        Images[6]->hide();
        Images[7]->hide();
        m_views[1].file = fileName;
    }
    if (!SafeFileExists(AddLongPathPrefix(fileName))) {
        // With two files the caller collects the messages and the window stays open for the other
        // file. A single missing file leaves nothing to show, so the window closes.
        if (!m_twoFiles) {
            ShowError(MissingText(fileName));
            close();
        }
        return false;
    }
    // The plus binds tighter than the conditional, so the file name is added to the single-file
    // title only.
    setWindowTitle(m_twoFiles ? Tr("Frequenzspektrum von zwei Dateien") : Tr("Frequenzspektrum von ") + QFileInfo(fileName).fileName());
    // Only the first of two analyses sets up the waiting state. AnalysisDone undoes it once, after
    // the last, which keeps the override cursor balanced.
    if (m_running == 0) {
        ShowProgress(0);
        pnlProgress->show();
        btCancel->show();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        SetInputEnabled(false);
        Relayout();
    }
    // The analyzer stays alive until the termination handler below, which deletes it either in
    // AnalysisDone or, if the window is gone, by itself.
    auto* analyzer = new TFileAnalyzer;
    analyzer->PictureWidth = Options.Width;
    analyzer->PictureHeight = Options.Height;
    analyzer->SetFFTMode(Options.FFT);
    analyzer->SetFileName(fileName);
    analyzer->ExtraTop = 10;
    analyzer->ExtraBottom = 15;
    const QString picture = CreateTempFileName(QStringLiteral(".png"));
    // Counted before the start, so that AnalysisDone finds the analysis included however soon it
    // ends.
    ++m_running;
    // The callbacks can run after the window is destroyed. The guarded pointer turns null then,
    // where a captured this would dangle.
    QPointer<TShowSpectrumForm> self(this);
    auto* thread = new TFileAnalyzerThread(
        view,
        [self, v](TFileAnalyzerThread*, qint64 position, qint64 maximum) {
            if (self)
                self->ViewProgress(v, position, maximum);
        },
        [self](TMkThread* sender) {
            if (self) {
                self->AnalysisDone(sender);
                return;
            }
            auto* t = static_cast<TFileAnalyzerThread*>(sender);
            for (const QString& f : t->Analyzer()->PictureFiles())
                QFile::remove(f);
            delete t->Analyzer();
        },
        analyzer);
    m_views[v].thread = thread;
    m_views[v].progress = 0;
    if (m_fullLoad)
        thread->StartSpectrogram(picture, QString(), 0, 0, Options.SplitChannels && !m_twoFiles);
    else
        thread->StartSpectrogram(picture, QString(), Options.StartPosSec, Options.StopPosSec, Options.SplitChannels && !m_twoFiles);
    return true;
}

// Shows two files with half the picture height each and without split channels. Options is changed
// only while the analyses are started: ShowFile hands the values to the analyzer and the thread,
// so they can be put back while both still run. A height of 600 gives two pictures of 300.
void TShowSpectrumForm::ShowTwoFiles(const QString& file1, const QString& file2, bool fullLoad)
{
    m_cancelled = false;
    const int height = Options.Height;
    const bool split = Options.SplitChannels;
    Options.Height = height / 2;
    Options.SplitChannels = false;
    QStringList missing;
    try {
        SetTwoFileMode(true);
        if (!ShowFile(file1, 1, fullLoad))
            missing << MissingText(file1);
        // A cancel during the first start must also keep the second file from starting.
        if (!m_cancelled && !ShowFile(file2, 2, fullLoad))
            missing << MissingText(file2);
    } catch (...) {
        Options.Height = height;
        Options.SplitChannels = split;
        throw;
    }
    Options.Height = height;
    Options.SplitChannels = split;
    // Reported together after both attempts, so that two missing files give one message.
    if (!missing.isEmpty())
        ShowError(missing.join(QStringLiteral("\n\n")));
}

// Turns a position into thousandths, so 250 of 1000 gives 250 and 1 of 3 gives 333. Unknown
// positions and an empty range are ignored, which also avoids a division by zero.
void TShowSpectrumForm::ViewProgress(int view, qint64 position, qint64 maximum)
{
    if (m_closing || position < 0 || maximum <= 0)
        return;
    m_views[view].progress = int(std::lround(1000.0 * double(position) / double(maximum)));
    int shown = m_views[view].progress;
    // One bar serves both files and follows the slower one: 700 and 300 show 300. A finished file
    // has no thread any more and no longer counts.
    if (m_twoFiles) {
        shown = 1000;
        for (const TView& v : m_views)
            if (v.thread)
                shown = std::min(shown, v.progress);
    }
    ShowProgress(shown);
}

void TShowSpectrumForm::ShowProgress(int perMille)
{
    if (perMille < 0)
        return;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Redraws at most every 50 milliseconds, so that frequent steps do not slow the work down.
    // Zero passes at any time, because it resets the bar for a new run.
    if (perMille != 0 && now - m_lastProgressMs < 50)
        return;
    m_lastProgressMs = now;
    ProgressBar1->setValue(std::min(perMille, 1000));
    // Lets the bar repaint while leaving mouse and keyboard events in the queue, so no command can
    // start in the middle of a progress step.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Ends one analysis, whether it succeeded, failed or was cancelled, and frees its files and its
// analyzer. A positive result is the number of channel pictures. The window is unlocked only when
// no other analysis is running.
void TShowSpectrumForm::AnalysisDone(TMkThread* sender)
{
    auto* t = static_cast<TFileAnalyzerThread*>(sender);
    --m_running;
    const int v = t->Identifier() == 1 ? 0 : 1;
    // The entry is cleared only if it still refers to this thread; a newer one must stay reachable
    // for cancelling.
    if (m_views[v].thread == t)
        m_views[v].thread = nullptr;
    TFileAnalyzer* analyzer = t->Analyzer();
    const int result = t->Result();
    if (result > 0 && !t->IsCancelled()) {
        // This has to come before DrawPictureCaption, which takes bitrate, duration and size from
        // m_views.
        ShowFileInfo(v, analyzer->FileName(), analyzer->SampleRate());
        if (m_twoFiles) {
            QLabel* image = Images[6 + v];
            QPixmap picture(analyzer->PictureFiles().value(0));
            DrawPictureCaption(picture, v);
            image->setPixmap(picture);
            image->resize(picture.size());
            image->show();
        } else {
            // A result of 2 shows the first two tabs and hides the other four. Channels beyond the
            // sixth have no tab and are dropped.
            for (int i = 0; i < 6; ++i)
                PageControl1->setTabVisible(i, i < result);
            for (int i = 0; i < result && i < 6; ++i) {
                QPixmap picture(analyzer->PictureFiles().value(i));
                DrawPictureCaption(picture, v);
                Images[i]->setPixmap(picture);
                Images[i]->resize(picture.size());
                Images[i]->show();
            }
        }
    }
    // The pixmaps are in memory by now. The files are removed after a failed or cancelled run as
    // well.
    for (const QString& f : analyzer->PictureFiles())
        QFile::remove(f);
    delete analyzer;
    // The first of two analyses stops here, and the window stays locked until the other has ended.
    if (m_running > 0)
        return;
    SetInputEnabled(true);
    btCancel->hide();
    btCancel->setEnabled(false);
    QApplication::restoreOverrideCursor();
    pnlProgress->hide();
    Relayout();
    Zoom100();
    PageControl1->setFocus();
    if (m_twoFiles) {
        // ShowFileInfo left the data of the last finished file in the panels; here both files are
        // put side by side.
        StatusPanels[0]->setText(m_views[0].bitrate + QStringLiteral(" / ") + m_views[1].bitrate);
        StatusPanels[1]->setText(m_views[0].duration + QStringLiteral(" / ") + m_views[1].duration);
        StatusPanels[2]->setText(QFileInfo(m_views[0].file).fileName() + QStringLiteral(" / ") + QFileInfo(m_views[1].file).fileName());
    }
    if (!m_fullLoad)
        CheckShowHint();
}

// Reads the tag data of a file into its m_views entry and the status bar. If the tags cannot be
// read, the zeros remain and the caption shows "0 kbps" and "00:00".
void TShowSpectrumForm::ShowFileInfo(int view, const QString& fileName, int sampleRate)
{
    TView& v = m_views[view];
    v.sampleRate = sampleRate;
    int bitrate = 0, channelMode = 0;
    bool vbr = false;
    double duration = 0;
    TID3Access tags;
    QString ticket;
    tags.lock(this, "ShowFileInfo", ticket);
    try {
        tags.SetFileName(fileName);
        if (const TID3AccessBase* a = tags.GetAccess(); a && a->Valid) {
            bitrate = a->Bitrate;
            vbr = a->IsVBR;
            channelMode = a->ChannelMode;
            duration = a->Duration;
        }
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("ShowFileInfo ") + fileName, &e);
    }
    tags.unlock(ticket, this);
    v.bitrate = QString::number(bitrate) + QStringLiteral(" kbps");
    if (vbr)
        v.bitrate += QStringLiteral(" ") + Tr("(vbr)");
    v.channelMode = ChannelModeToText(channelMode);
    // The duration is a fraction of a day, so it is multiplied by the 86400 seconds of a day:
    // 0.0025 becomes 216 seconds, shown as "03:36".
    v.duration = ClockText(duration * 86400.0);
    v.size = FormatFileSize(true, GetFileSize64(fileName));
    StatusPanels[0]->setText(v.bitrate);
    StatusPanels[1]->setText(v.size);
    StatusPanels[2]->setText(fileName);
}

// Replaces folders after the root with "..." until the text fits, cutting more in each round.
// "C:\Music\Some Long Artist\Album\Song.mp3" first becomes "C:\...\Some Long
// Artist\Album\Song.mp3" and, if that is too wide, "C:\...\Album\Song.mp3". The width comes from
// the function passed in, so the method depends on no font.
QString TShowSpectrumForm::ShortenPathToWidth(const QString& path, int width, const std::function<int(const QString&)>& measure)
{
    if (measure(path) <= width)
        return path;
    int n = 5;
    QString result = path;
    for (;;) {
        // The start of the path stays readable: three characters for "C:\", or, on a network path,
        // everything up to the separator after the server name.
        int keep = 3;
        if (path.startsWith(QLatin1String("\\\\")) || path.startsWith(QLatin1String("//"))) {
            int server = -1;
            for (int i = 2; i < path.size(); ++i)
                if (path.at(i) == QLatin1Char('\\') || path.at(i) == QLatin1Char('/')) {
                    server = i;
                    break;
                }
            keep = server < 0 ? path.size() : server + 1;
        }
        keep = std::min<int>(keep, int(path.size()));
        int cut = std::min<int>(n, int(path.size()) - keep);
        // Extends the cut to the next separator, so that no half folder name remains. If none
        // follows within 40 characters, the cut stays inside the name.
        for (int k = keep + cut; k < path.size() && k < keep + cut + 40; ++k)
            if (path.at(k) == QLatin1Char('\\') || path.at(k) == QLatin1Char('/')) {
                cut = k - keep;
                break;
            }
        result = path.left(keep) + QStringLiteral("...") + path.mid(keep + cut);
        // Ends when the text fits, when it is down to 30 characters, even if still too wide, or
        // when nothing is left to cut. As n grows each round, one of these is reached.
        if (measure(result) <= width || result.size() <= 30 || keep + cut >= path.size())
            return result;
        ++n;
    }
}

// Paints the file name at the top and the technical data at the bottom into the picture itself, so
// both are scaled by the zoom and included when it is saved.
void TShowSpectrumForm::DrawPictureCaption(QPixmap& picture, int view)
{
    const TView& v = m_views[view];
    QPainter p(&picture);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    p.setFont(font);
    const QFontMetrics fm(font);
    // The name may be 15 pixels narrower than the area it is drawn in, which is the width less
    // 135.
    const QString name = ShortenPathToWidth(RemoveLongPathPrefix(v.file), picture.width() - 150,
                                            [&fm](const QString& s) { return fm.horizontalAdvance(s); });
    p.setPen(Qt::black);
    p.drawText(QRect(60, 5, picture.width() - 75 - 60, 50), Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, name);
    p.setPen(palette().color(QPalette::Disabled, QPalette::WindowText));
    const QString line = v.bitrate + QStringLiteral(" @ ") + QLocale().toString(v.sampleRate) + QStringLiteral(" Hz (")
                         + v.channelMode + QStringLiteral("), ") + v.duration + QStringLiteral(", ") + v.size;
    p.drawText(QRect(60, picture.height() - fm.height(), picture.width() - 75 - 60, fm.height()), Qt::AlignHCenter, line);
}

// ---- zoom, fitting, scrolling ------------------------------------------------------

void TShowSpectrumForm::SetZoom(double zoom)
{
    m_zoom = zoom;
    ApplyZoom();
}

// Resizes all eight labels, hidden ones too, so that the zoom is the same after a change of tab.
// With a height of 512 and zoom 0.5 a channel picture gets 256 pixels and each half of the
// two-file sheet 128.
void TShowSpectrumForm::ApplyZoom()
{
    for (int i = 0; i < 6; ++i)
        Images[i]->resize(int(std::lround(Options.Width * m_zoom)), int(std::lround(Options.Height * m_zoom)));
    for (int i = 6; i < 8; ++i)
        Images[i]->resize(int(std::lround(Options.Width * m_zoom)), int(std::lround(Options.Height / 2.0 * m_zoom)));
}

void TShowSpectrumForm::ZoomIn()
{
    SetZoom(std::min(5.0, m_zoom + 0.25));
}

void TShowSpectrumForm::ZoomOut()
{
    SetZoom(std::max(0.25, m_zoom - 0.25));
}

// Resets the zoom and fits the window around the picture. The difference between the window and
// its visible area is the space taken by menu, bars and frames, and it is added to the picture
// size: window 880, area 860 and picture 1000 give 1020.
void TShowSpectrumForm::Zoom100()
{
    SetZoom(1.0);
    QWidget* sheet = m_twoFiles ? TwoFileSheet : ScrollBoxes[0]->viewport();
    int w = width() + (Options.Width - sheet->width());
    int h = height() - sheet->height() + Options.Height + (m_twoFiles ? Bevel1->height() : 0);
    // No screen is found if the window's corner lies outside all of them; the primary screen then
    // sets the limit.
    if (const QScreen* screen = QGuiApplication::screenAt(geometry().topLeft()) ? QGuiApplication::screenAt(geometry().topLeft())
                                                                               : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        w = std::min(w, area.width() - 50);
        h = std::min(h, area.height() - 50);
    }
    resize(w, h);
}

// Fits the window when it first becomes active and remembers this in the registry, so later
// windows skip it. If the flag cannot be written, the error is logged and the next activation fits
// the window again.
void TShowSpectrumForm::changeEvent(QEvent* event)
{
    TBaseForm::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()
        && RegistryReadBoolDefault(kSection, QStringLiteral("InitFormSize"), true)) {
        Zoom100();
        try {
            RegistryWriteBoolean(kSection, QStringLiteral("InitFormSize"), false);
        } catch (...) {
            LogCaught();
        }
    }
}

QScrollArea* TShowSpectrumForm::ActiveScrollBox() const
{
    if (m_twoFiles)
        return ScrollBoxes[6];
    return qobject_cast<QScrollArea*>(PageControl1->currentWidget());
}

// Handles clicks on the hint, dragging the picture and the wheel for all the scroll areas. Presses
// and releases go on to the base class; handled moves and wheel events end here, so the scroll
// areas do not react to them a second time.
bool TShowSpectrumForm::eventFilter(QObject* watched, QEvent* event)
{
    auto boxOf = [this](QObject* o) -> QScrollArea* {
        for (QScrollArea* b : ScrollBoxes)
            if (b && (o == b->viewport() || o == b->widget()))
                return b;
        return nullptr;
    };
    if (m_hint && watched->objectName() == QLatin1String("FQHintText") && event->type() == QEvent::MouseButtonRelease) {
        HintClicked();
        return true;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(event);
        m_dragBox = boxOf(watched);
        if (m_dragBox) {
            m_dragging = true;
            // Global positions are needed because the label moves under the mouse while it
            // scrolls, which would falsify local ones.
            m_dragStart = me->globalPosition().toPoint();
            m_scrollStart = QPoint(m_dragBox->horizontalScrollBar()->value(), m_dragBox->verticalScrollBar()->value());
        }
        break;
    }
    case QEvent::MouseMove:
        if (m_dragging && m_dragBox) {
            const QPoint d = static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - m_dragStart;
            // The picture follows at half the speed of the mouse: a drag of 100 pixels to the left
            // scrolls 50 to the right. The sum starts from the saved position, so rounding does
            // not build up.
            m_dragBox->horizontalScrollBar()->setValue(std::max(0, m_scrollStart.x() - d.x() / 2));
            m_dragBox->verticalScrollBar()->setValue(std::max(0, m_scrollStart.y() - d.y() / 2));
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
    case QEvent::Leave:
        m_dragging = false;
        break;
    case QEvent::Wheel: {
        auto* we = static_cast<QWheelEvent*>(event);
        // One notch of a usual wheel is 120 units, so 240 counts as two steps.
        const int steps = we->angleDelta().y() / 120;
        if (we->modifiers() & Qt::ControlModifier) {
            // The lower limit keeps the zoom from reaching zero or turning negative, which would
            // leave nothing to show.
            SetZoom(std::max(0.1, m_zoom - 0.1 * steps));
            return true;
        }
        const bool horizontal = we->modifiers() & Qt::ShiftModifier;
        QList<QScrollArea*> boxes;
        if (m_twoFiles)
            boxes = {ScrollBoxes[6], ScrollBoxes[7]};
        else if (QScrollArea* b = ActiveScrollBox())
            boxes = {b};
        // With two files both halves scroll together, by 10 pixels a step, so that the same place
        // stays visible in each. The scroll bars limit the value themselves.
        for (QScrollArea* b : boxes) {
            QScrollBar* bar = horizontal ? b->horizontalScrollBar() : b->verticalScrollBar();
            bar->setValue(bar->value() - 10 * steps);
        }
        return true;
    }
    default:
        break;
    }
    return TBaseForm::eventFilter(watched, event);
}

// ---- commands ------------------------------------------------------------------------

void TShowSpectrumForm::CancelAnalysis()
{
    // Only asks the threads to stop; AnalysisDone unlocks the window when they have ended. The
    // button is disabled so that the request is made once, and SetInputEnabled enables it for the
    // next run.
    btCancel->setEnabled(false);
    for (TView& v : m_views) {
        // Each thread has its own try block, so a failure with one does not keep the other from
        // being cancelled.
        try {
            if (v.thread)
                v.thread->Cancel();
        } catch (...) {
            LogCaught();
        }
    }
    // Tells ShowTwoFiles not to start its second file.
    m_cancelled = true;
}

// Closing during an analysis cancels it and keeps the window open; a later attempt succeeds once
// the threads have ended, if the base class agrees.
bool TShowSpectrumForm::FormCloseQuery()
{
    if (m_running > 0) {
        CancelAnalysis();
        return false;
    }
    return TBaseForm::FormCloseQuery();
}

void TShowSpectrumForm::reject()
{
    // Esc: stops an analysis first, closes the window after.
    if (btCancel->isVisible() && btCancel->isEnabled()) {
        btCancel->click();
        return;
    }
    // Already cancelled but not yet finished: another Esc is ignored until AnalysisDone has run.
    if (m_running > 0)
        return;
    TBaseForm::reject();
}

// Loads the current files again from start to end, whatever excerpt is set. The options are read
// anew, so changed settings take effect here.
void TShowSpectrumForm::Reload()
{
    if (m_twoFiles)
        ShowTwoFiles(m_views[0].file, m_views[1].file, true);
    else
        ShowFile(m_views[0].file, 1, true);
}

// Writes the picture of the current tab in its full size, whatever the zoom. False means that
// there is no picture or that writing failed. The suffix "bmp" selects a bitmap; every other name
// gets JPEG data.
bool TShowSpectrumForm::SavePicture(const QString& fileName)
{
    const int tab = PageControl1->currentIndex();
    if (m_twoFiles || tab < 0 || tab >= 6 || Images[tab]->pixmap().isNull())
        return false;
    const QPixmap picture = Images[tab]->pixmap();
    if (QFileInfo(fileName).suffix().compare(QLatin1String("bmp"), Qt::CaseInsensitive) == 0)
        return picture.save(AddLongPathPrefix(fileName), "BMP");
    // The quality is 5 above the stored value, up to 100: the default 85 gives 90, while 98 gives
    // 100.
    const int quality = std::min(100, TDBRegistry::ReadInteger(QStringLiteral("Settings"), QStringLiteral("JpgQuality"), 85) + 5);
    return picture.save(AddLongPathPrefix(fileName), "JPEG", quality);
}

void TShowSpectrumForm::SaveAs()
{
    if (m_twoFiles)
        return;
    const QFileInfo audio(m_views[0].file);
    TFileQuery q;
    q.Kind = TFileDialogKind::Save;
    q.Caption = Tr("Bitte wählen Sie eine Datei aus");
    q.Folder = audio.absolutePath();
    // The suffix is added to the whole name, so "Song.mp3" suggests "Song.mp3.jpg".
    q.FileName = audio.fileName() + QStringLiteral(".jpg");
    q.Filter = Tr("Bild-Dateien") + QStringLiteral(" (*.bmp *.jpg);;") + Tr("Alle Dateien") + QStringLiteral(" (*)");
    QString name = ChooseFile(q);
    if (name.isEmpty())
        return;
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".jpg");
    if (!SavePicture(name))
        ShowError(Tr("Das Bild konnte nicht gespeichert werden: %1").arg(name));
}

void TShowSpectrumForm::OpenSettings()
{
    auto* dialog = CreateMmkForm<TSpectrumSettingsForm>(this);
    dialog->SetOptions(Options);
    if (dialog->exec() == QDialog::Accepted) {
        // The new values apply in this window even if storing them fails, which is only logged.
        // Pictures already loaded are not analyzed again until the next load.
        dialog->GetOptions(Options);
        try {
            Options.Save();
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("SaveSettings"), &e);
        }
    }
    delete dialog;
}

// ---- the excerpt hint ---------------------------------------------------------------------

bool TShowSpectrumForm::HintVisible() const
{
    return m_hint && m_hint->isVisible();
}

// Shows the hint at most five times, counted in the registry across windows. The count rises
// before the hint appears, and HintClosed raises it past the limit.
void TShowSpectrumForm::CheckShowHint()
{
    const int count = RegistryReadIntegerDefault(QStringLiteral("Settings"), QStringLiteral("ShowFQHintCount"), 0);
    if (count >= 5)
        return;
    try {
        RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("ShowFQHintCount"), count + 1);
    } catch (...) {
        LogCaught();
    }
    // Built at the first need and only shown again after that.
    if (!m_hint) {
        m_hint = new QFrame(this);
        m_hint->setObjectName(QStringLiteral("FQHint"));
        m_hint->setFrameShape(QFrame::Box);
        m_hint->setAutoFillBackground(true);
        QPalette pal = m_hint->palette();
        pal.setColor(QPalette::Window, pal.color(QPalette::ToolTipBase));
        m_hint->setPalette(pal);
        auto* title = new QLabel(MmkTr("Hinweis"), m_hint);
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        title->setGeometry(8, 6, 300, 16);
        auto* text = new QLabel(Tr("Aktuell wird nur ein Ausschnitt der Musikdatei angezeigt.\nDrücken Sie F5, um die gesamte "
                                   "Datei zu laden.\n\nIm Menü \"Extras > Einstellungen\" in diesem Dialog können Sie den \n"
                                   "Ausschnitt definieren, der beim ersten Öffnen geladen werden soll."),
                                m_hint);
        text->setObjectName(QStringLiteral("FQHintText"));
        text->setGeometry(8, 26, 420, 80);
        text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // A label has no click signal, so eventFilter recognizes this one by its object name.
        text->installEventFilter(this);
        auto* closeButton = new QPushButton(QStringLiteral("×"), m_hint);
        closeButton->setObjectName(QStringLiteral("FQHintClose"));
        closeButton->setGeometry(410, 4, 20, 20);
        closeButton->setFlat(true);
        connect(closeButton, &QPushButton::clicked, this, [this] { HintClosed(); });
        auto* open = new QPushButton(Tr("Einstellungen..."), m_hint);
        open->setObjectName(QStringLiteral("FQHintOpen"));
        open->setGeometry(8, 108, 120, 22);
        connect(open, &QPushButton::clicked, this, [this] { HintClicked(); });
        m_hint->resize(438, 136);
    }
    // Below the middle of the third menu ("Extras").
    const QList<QAction*> menus = MainMenu->actions();
    int x = 100;
    if (menus.size() > 2)
        x = MainMenu->actionGeometry(menus[2]).center().x();
    // Kept inside the window: with width 880 and a hint of 438 the left edge lies between 0 and
    // 442.
    m_hint->move(std::max(0, std::min(x - 20, width() - m_hint->width())), MainMenu->height());
    m_hint->show();
    m_hint->raise();
    // If the time runs out without a reaction, the hint is only hidden and may come again.
    m_hintTimer->Start();
}

void TShowSpectrumForm::HintClicked()
{
    // The hint goes first, since OpenSettings returns only after its dialog is closed.
    HintClosed();
    OpenSettings();
}

void TShowSpectrumForm::HintClosed()
{
    if (m_hint)
        m_hint->hide();
    // The user reacted: the hint does not come again.
    try {
        RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("ShowFQHintCount"), 99);
    } catch (...) {
        LogCaught();
    }
}
