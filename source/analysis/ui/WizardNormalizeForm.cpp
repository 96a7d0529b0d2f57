/*
 * Shows one option sheet for ReplayGain, one for the gain tool and a progress sheet, and carries a
 * run from start to end. ApplySettings and ControlSettings translate between the widgets and the
 * stored settings; ShowInfo picks the sheet and Execute opens the dialog. DoneClick asks, saves
 * and calls OnStart, which blocks until the run is over. Meanwhile Progress processes events, so
 * that Cancel and the timer still work. The m_running flag blocks a second start and turns Cancel
 * into a request to the job.
 */
#include "analysis/ui/WizardNormalizeForm.h"

#include "core/Language.h"
#include "core/Logging.h"
#include "core/ProgramState.h"
#include "core/QuestionService.h"
#include "core/TextUtils.h"
#include "core/WindowTimer.h"
#include "core/ui/FormScaling.h"
#include "core/ui/IconSets.h"
#include "core/ui/SmallControls.h"
#include "database/TimeEstimater.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QStyle>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

namespace {

// The base's page is 423 pixels wide; the longest option texts need more.
constexpr int kExtraWidth = 110;
// 423 + 110 gives 533. Full-width controls take kSheetWidth - 24 = 509 from x = 12, which leaves
// 12 pixels on both sides.
constexpr int kSheetWidth = 423 + kExtraWidth;
constexpr int kIconInfo = 104;

QLabel* MakeLabel(QWidget* parent, const QString& text, int x, int y, int w, int h, const char* name = nullptr, bool bold = false,
                  bool wrap = false)
{
    auto* l = new QLabel(text, parent);
    if (name)
        l->setObjectName(QLatin1String(name));
    l->setGeometry(x, y, w, h);
    l->setWordWrap(wrap);
    // Wrapped text starts at the top of its box; a single line is centred so that it lines up with
    // the controls beside it.
    l->setAlignment(Qt::AlignLeft | (wrap ? Qt::AlignTop : Qt::AlignVCenter));
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

template <class T>
T* Make(QWidget* parent, const char* name, const QString& text, int x, int y, int w, int h)
{
    auto* c = new T(text, parent);
    c->setObjectName(QLatin1String(name));
    c->setGeometry(x, y, w, h);
    return c;
}

TMkTrackBar* MakeTrackBar(QWidget* parent, const char* name, int x, int y)
{
    auto* t = new TMkTrackBar(Qt::Horizontal, parent);
    t->setObjectName(QLatin1String(name));
    // The range must be set before the value, because a slider clamps a new value to the range it
    // has at that moment.
    t->setRange(NormalizeTargetMin, NormalizeTargetMax);
    t->setPageStep(5);
    t->setSingleStep(1);
    t->setTickInterval(10);
    t->setTickPosition(QSlider::TicksBelow);
    t->setValue(NormalizeTargetReference);
    t->setGeometry(x, y, 268 + kExtraWidth, 30);
    return t;
}

QLineEdit* MakeEdit(QWidget* parent, const char* name, int x, int y)
{
    // The field has no validator, so other text than numbers can be typed; EditValue deals with it
    // when the field is left.
    auto* e = new QLineEdit(QString::number(NormalizeTargetReference), parent);
    e->setObjectName(QLatin1String(name));
    e->setGeometry(x, y, 40, 21);
    return e;
}

// The coloured panel with the info picture and the info text.
QFrame* MakeInfoPanel(QWidget* parent, const char* name, int y, int h, QLabel*& image, QLabel*& text, const char* textName)
{
    auto* p = new QFrame(parent);
    p->setObjectName(QLatin1String(name));
    p->setGeometry(12, y, kSheetWidth - 24, h);
    p->setFrameShape(QFrame::StyledPanel);
    // Without this the panel would not paint the window colour set in the palette below.
    p->setAutoFillBackground(true);
    QPalette pal = p->palette();
    pal.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xE1));
    p->setPalette(pal);
    image = new QLabel(p);
    image->setGeometry(8, 8, 32, 32);
    // The text starts right of the picture at 48 and ends 8 pixels before the edge: 509 - 56 = 453
    // wide. For a panel 120 high it is 104 high.
    text = MakeLabel(p, QString(), 48, 8, p->width() - 56, h - 16, textName, false, true);
    return p;
}

// Text that is no number counts as the lowest value.
int EditValue(const QLineEdit* edit, const QSlider* bar)
{
    bool ok = false;
    const int v = edit->text().trimmed().toInt(&ok);
    // Text such as "abc" gives the slider's minimum, and a number beyond either end is pulled to
    // that end.
    return std::clamp(ok ? v : bar->minimum(), bar->minimum(), bar->maximum());
}

} // namespace

TWizardNormalizeForm::TWizardNormalizeForm(QWidget* parent)
    : TWizardBaseForm(parent, tr("Wiedergabelautstärke normalisieren"), QStringLiteral("WizardNormalize"),
                      QStringLiteral("WizardNormalizeForm"))
{
    setProperty("HelpKeyword", QStringLiteral("normalize.htm"));
    BuildReplayGainSheet();
    BuildGainToolSheet();
    BuildProgressSheet();
    // Both timers are only set up here. DoneClick starts this one for the length of a run, and
    // Execute starts the other for an automatic start.
    RefreshTimesTimer = new TTimer(this, 1000);
    RefreshTimesTimer->setObjectName(QStringLiteral("RefreshTimesTimer"));
    RefreshTimesTimer->OnTimer = [this] { RefreshTimesTimerTimer(); };
    AutoRunTimer = new TTimer(this, 200);
    AutoRunTimer->setObjectName(QStringLiteral("AutoRunTimer"));
    AutoRunTimer->OnTimer = [this] { AutoRunTimerTimer(); };

    // The classic layout widened: pages, button bar and window.
    resize(width() + kExtraWidth, height());
    for (QWidget* w : std::initializer_list<QWidget*>{Panel2, Panel4, PageControlDummy, PagecontrolN, Panel3})
        w->resize(w->width() + kExtraWidth, w->height());
    for (QWidget* sheet : {TabSheet1, TabSheet2, tsProgress})
        sheet->resize(PagecontrolN->size());
    for (QPushButton* b : {btBackward, btForward, btDone, btCancel})
        b->move(b->x() + kExtraWidth, b->y());

    // The user does not page through the sheets: ShowInfo chooses the option sheet and DoneClick
    // switches to the progress sheet.
    btForward->hide();
    btDone->setText(tr("Starten"));
    // Cancel ends a running pass before it closes anything.
    disconnect(btCancel, nullptr, this, nullptr);
    // The button's existing connections to this dialog were just removed, otherwise a click would
    // run those handlers as well as this one.
    connect(btCancel, &QPushButton::clicked, this, [this] { btCancelClick(true); });
    SetAlwaysAllowDone(true);
}

TWizardNormalizeForm::~TWizardNormalizeForm()
{
    // Keeps the choices on every way out, also after Cancel or a No to the warning. The widgets
    // can still be read here, since Qt deletes the children only later, in the base class
    // destructor.
    SaveSettings();
}

void TWizardNormalizeForm::BuildReplayGainSheet()
{
    TabSheet1 = NewSheet(QStringLiteral("TabSheet1"));
    QWidget* s = TabSheet1;
    MakeLabel(s, tr("Normalisieren mit Replay Gain"), 12, 8, kSheetWidth - 24, 16, "lTitleRG", true);
    MakeLabel(s, tr("Funktioniert nicht auf allen Playern!"), 12, 26, kSheetWidth - 24, 16, "lWarnRG");
    MakeLabel(s, tr("Die Musikdateien selbst werden nicht verändert, es werden nur Tag-Informationen angepasst."), 12, 44, kSheetWidth - 24, 30, "lHintRG", false, true);
    cReplayGainSet = Make<QRadioButton>(s, "cReplayGainSet", tr("ReplayGain berechnen"), 12, 80, kSheetWidth - 24, 18);
    cReplayGainSet->setChecked(true);
    cReplayGainXX = Make<QRadioButton>(s, "cReplayGainXX", tr("Alle Titel einzeln auf die Ziellautstärke normalisieren"), 12, 100,
                                       kSheetWidth - 24, 18);
    // Hidden because it shares its place with the next button. A stored RGSingle can still check
    // it, and ControlSettings then reports it like a visible one.
    cReplayGainXX->hide();
    cUndoReplayGain = Make<QRadioButton>(s, "cUndoReplayGain", tr("ReplayGain-Tags aus den Musikdateien entfernen"), 12, 100, kSheetWidth - 24, 18);
    MakeLabel(s, tr("Ziel-Lautstärke in dB (89 dB ist standard)"), 12, 130, kSheetWidth - 24, 16, "lTargetRG");
    sldb2 = MakeTrackBar(s, "sldb2", 12, 150);
    sdb2 = MakeEdit(s, "sdb2", 288 + kExtraWidth, 154);
    Button1 = Make<QPushButton>(s, "Button1", tr("Standard"), 336 + kExtraWidth, 152, 75, 25);
    cOnlyMissingRG = Make<QCheckBox>(s, "cOnlyMissingRG", tr("Nur Titel verarbeiten, die noch nicht analysiert wurden"), 12, 192,
                                     kSheetWidth - 24, 18);
    pnlInfoRG = MakeInfoPanel(s, "pnlInfoRG", 224, 120, imgInfoRG, lInfoRG, "lInfoRG");

    for (QRadioButton* r : {cReplayGainSet, cReplayGainXX})
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            // A change of choice fires toggled twice, for the button going off and for the one
            // going on. Reacting to the second alone handles the change once.
            if (on) {
                sldb2->setEnabled(true);
                sdb2->setEnabled(true);
                MarkChanged();
            }
        });
    connect(cUndoReplayGain, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            // Removing the tags needs no target loudness.
            sldb2->setEnabled(false);
            sdb2->setEnabled(false);
            MarkChanged();
        }
    });
    // Moving the slider updates the text at once, while typed text moves the slider only when the
    // field is left. The setText here does not fire textEdited, so the two cannot chase each
    // other.
    connect(sldb2, &QSlider::valueChanged, this, [this](int v) {
        sdb2->setText(QString::number(v));
        MarkChanged();
    });
    connect(sdb2, &QLineEdit::editingFinished, this, [this] { sdb2Exit(); });
    connect(sdb2, &QLineEdit::textEdited, this, [this] { MarkChanged(); });
    connect(Button1, &QPushButton::clicked, this, [this] { btDefaultClick(); });
    connect(cOnlyMissingRG, &QCheckBox::toggled, this, [this] { MarkChanged(); });
}

void TWizardNormalizeForm::BuildGainToolSheet()
{
    TabSheet2 = NewSheet(QStringLiteral("TabSheet2"));
    QWidget* s = TabSheet2;
    MakeLabel(s, tr("Normalisieren mit mp3Gain"), 12, 8, kSheetWidth - 24, 16, "lTitleMP3Gain", true);
    MakeLabel(s, tr("Verfügbar nur für mp3-Dateien"), 12, 26, kSheetWidth - 24, 16, "lHintMP3Gain");
    cTrackAuto = Make<QRadioButton>(s, "cTrackAuto", tr("Jeden Titel einzeln auf die Ziellautstärke normalisieren"), 12, 48, kSheetWidth - 24, 18);
    cAlbumAuto = Make<QRadioButton>(s, "cAlbumAuto", tr("Alle Titel albenweise auf die Ziellautstärke normailisieren"), 12, 67, kSheetWidth - 24, 18);
    // Checked before the handlers below are connected: UpdateEnabledStates would otherwise reach
    // for the slider, the field and the button while they are still null.
    cAlbumAuto->setChecked(true);
    cTrackMax = Make<QRadioButton>(s, "cTrackMax",
                                   tr("Jeden Titel einzeln auf die maximale Lautstärke (ohne Clipping) normalisieren"), 12, 86, kSheetWidth - 24, 18);
    cAlbumMax = Make<QRadioButton>(s, "cAlbumMax",
                                   tr("Alle Titel albumweise auf die maximale Lautstärke (ohne Clipping) normalisieren"), 12, 105, kSheetWidth - 24, 18);
    cUndo = Make<QRadioButton>(s, "cUndo", tr("Alle Normalisierungsinformationen aus den Musikdateien entfernen"), 12, 124, kSheetWidth - 24, 18);
    MakeLabel(s, tr("Ziel-Lautstärke in dB (89 dB ist standard)"), 12, 150, kSheetWidth - 24, 16, "lTargetMP3Gain");
    sldB = MakeTrackBar(s, "sldB", 12, 168);
    sdB = MakeEdit(s, "sdB", 288 + kExtraWidth, 172);
    btDefault = Make<QPushButton>(s, "btDefault", tr("Standard"), 336 + kExtraWidth, 170, 75, 25);
    cForceRecalc = Make<QCheckBox>(s, "cForceRecalc", tr("Neue Berechnung erzwingen"), 12, 206, kSheetWidth - 24, 18);
    cOnlyMissingMp3Gain = Make<QCheckBox>(s, "cOnlyMissingMp3Gain", tr("Nur Titel verarbeiten, die noch nicht analysiert wurden"),
                                          12, 225, kSheetWidth - 24, 18);
    QLabel* image = nullptr;
    MakeInfoPanel(s, "pnlInfoMP3Gain", 252, 92, image, lInfoMP3Gain, "lInfoMP3Gain");
    // FormShow looks the picture up by this name, because no member keeps a pointer to it.
    image->setObjectName(QStringLiteral("imgInfoMP3Gain"));

    for (QRadioButton* r : {cTrackAuto, cAlbumAuto, cTrackMax, cAlbumMax, cUndo})
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on) {
                // Unlike on the ReplayGain sheet, one handler serves all five choices and leaves
                // it to UpdateEnabledStates which controls apply.
                UpdateEnabledStates();
                MarkChanged();
            }
        });
    connect(sldB, &QSlider::valueChanged, this, [this](int v) {
        sdB->setText(QString::number(v));
        MarkChanged();
    });
    // Fires on Enter as well as on loss of focus, so sdBExit must give the same result when it
    // runs twice in a row.
    connect(sdB, &QLineEdit::editingFinished, this, [this] { sdBExit(); });
    connect(sdB, &QLineEdit::textEdited, this, [this] { MarkChanged(); });
    connect(btDefault, &QPushButton::clicked, this, [this] { btDefaultClick(); });
    connect(cForceRecalc, &QCheckBox::toggled, this, [this] { MarkChanged(); });
    connect(cOnlyMissingMp3Gain, &QCheckBox::toggled, this, [this] { MarkChanged(); });
}

void TWizardNormalizeForm::BuildProgressSheet()
{
    tsProgress = NewSheet(QStringLiteral("tsProgress"));
    QWidget* s = tsProgress;
    MakeLabel(s, tr("Fortschritt"), 12, 8, kSheetWidth - 24, 16, "lTitleProgress", true);
    MakeLabel(s, tr("Verstrichen:"), 12, 40, 90, 16, "lElapsedCaption");
    lElapsed = MakeLabel(s, QStringLiteral("00:00:00"), 110, 40, kSheetWidth - 122, 16, "lElapsed");
    MakeLabel(s, tr("Restzeit:"), 12, 60, 90, 16, "lRemainingCaption");
    lRemaining = MakeLabel(s, QStringLiteral("00:00:00"), 110, 60, kSheetWidth - 122, 16, "lRemaining");
    MakeLabel(s, tr("Album:"), 12, 80, 90, 16, "lAlbumCaption");
    lAlbumName = MakeLabel(s, QString(), 110, 80, kSheetWidth - 122, 16, "lAlbumName");
    lProgess = MakeLabel(s, QString(), 12, 112, kSheetWidth - 24, 16, "lProgess");
    ProgressBar1 = new QProgressBar(s);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(12, 132, kSheetWidth - 24, 20);
    // Only a starting range; Progress replaces the maximum with the number it is given.
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
}

void TWizardNormalizeForm::FormCreate()
{
    TWizardBaseForm::FormCreate();
    setWindowTitle(Title());
    // Flags and callbacks are reset here, so whoever sets them has to do so after FormCreate has
    // run, as UseNormalizeWizard does on the finished form.
    SettingsOnly = false;
    Warn = true;
    OnStart = nullptr;
    OnCancel = nullptr;
    LastPosition = -1;
    TNormalizeSettings s;
    s.Load();
    ApplySettings(s);
    // ApplySettings runs through the same handlers as the user's clicks and may mark the dialog as
    // changed, so the mark is taken back last.
    SetDataChanged(false);
}

void TWizardNormalizeForm::FormShow()
{
    TWizardBaseForm::FormShow();
    // The program's info picture when the icon set has it, else the style's.
    const QDir icons(ProgramIconFolder());
    QPixmap p;
    if (icons.exists(QStringLiteral("%1.png").arg(kIconInfo)) || icons.exists(QStringLiteral("%1.svg").arg(kIconInfo)))
        p = LoadProgramIconPixmap(kIconInfo, 32);
    // Covers a missing icon as well as a file that is there but yields no picture.
    if (p.isNull())
        p = style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32);
    imgInfoRG->setPixmap(p);
    if (auto* img = TabSheet2->findChild<QLabel*>(QStringLiteral("imgInfoMP3Gain")))
        img->setPixmap(p);
}

void TWizardNormalizeForm::MarkChanged()
{
    SetDataChanged(true);
}

void TWizardNormalizeForm::UpdateEnabledStates()
{
    // A target level matters only to the two modes that normalise to one. With cTrackMax, for
    // example, the slider, field and button go off while cForceRecalc stays usable; with cUndo
    // that one goes off too.
    const bool target = cTrackAuto->isChecked() || cAlbumAuto->isChecked();
    const bool undo = cUndo->isChecked();
    cForceRecalc->setEnabled(!undo);
    for (QWidget* w : std::initializer_list<QWidget*>{sldB, sdB, btDefault})
        w->setEnabled(target && !undo);
    // Repeats what the handlers of the other sheet do, so that ApplySettings ends in the right
    // state even when no button there was toggled.
    sldb2->setEnabled(!cUndoReplayGain->isChecked());
    sdb2->setEnabled(!cUndoReplayGain->isChecked());
}

TNormalizeSettings TWizardNormalizeForm::ControlSettings() const
{
    TNormalizeSettings s;
    s.RGSingle = cReplayGainXX->isChecked();
    s.RGAlbum = cReplayGainSet->isChecked();
    s.RGRemove = cUndoReplayGain->isChecked();
    s.RGMissing = cOnlyMissingRG->isChecked();
    // The level is read from the slider, not from the field. A typed number therefore counts only
    // once leaving the field has passed it on.
    s.RG = sldb2->value();
    s.MP3GSingle = cTrackAuto->isChecked();
    s.MP3GAlbum = cAlbumAuto->isChecked();
    s.MP3GTrackMax = cTrackMax->isChecked();
    s.MP3GAlbumMax = cAlbumMax->isChecked();
    s.MP3Force = cForceRecalc->isChecked();
    s.MP3GMissing = cOnlyMissingMp3Gain->isChecked();
    s.MP3GUndo = cUndo->isChecked();
    s.Mp3G = sldB->value();
    return s;
}

void TWizardNormalizeForm::ApplySettings(const TNormalizeSettings& s)
{
    // Radio buttons of one sheet exclude each other: the last one set wins,
    // and one of them is always on.
    cReplayGainSet->setChecked(true);
    // The order decides when several flags are stored together: with RGSingle and RGRemove both
    // set, cUndoReplayGain ends up checked.
    if (s.RGSingle)
        cReplayGainXX->setChecked(true);
    if (s.RGAlbum)
        cReplayGainSet->setChecked(true);
    if (s.RGRemove)
        cUndoReplayGain->setChecked(true);
    cOnlyMissingRG->setChecked(s.RGMissing);
    sldb2->setValue(ClampTargetDB(s.RG));
    // Set explicitly because the slider reports only real changes. If it already stands at the
    // value, no signal comes and the field could keep an older text.
    sdb2->setText(QString::number(sldb2->value()));
    cAlbumAuto->setChecked(true);
    if (s.MP3GSingle)
        cTrackAuto->setChecked(true);
    if (s.MP3GAlbum)
        cAlbumAuto->setChecked(true);
    if (s.MP3GTrackMax)
        cTrackMax->setChecked(true);
    if (s.MP3GAlbumMax)
        cAlbumMax->setChecked(true);
    // Comes last in its group, so a stored undo beats the other four modes.
    if (s.MP3GUndo)
        cUndo->setChecked(true);
    cForceRecalc->setChecked(s.MP3Force);
    cOnlyMissingMp3Gain->setChecked(s.MP3GMissing);
    sldB->setValue(ClampTargetDB(s.Mp3G));
    sdB->setText(QString::number(sldB->value()));
    // Called directly because a radio button that was already checked does not fire toggled.
    UpdateEnabledStates();
}

void TWizardNormalizeForm::SaveSettings() const
{
    ControlSettings().Save();
}

TNormalizeOptions TWizardNormalizeForm::Options(int mode) const
{
    // Built from the controls as they stand now, not from the stored settings, so edits count even
    // before they are saved.
    return ControlSettings().OptionsFor(mode);
}

void TWizardNormalizeForm::ShowInfo(int mode, const QString& info)
{
    // Any mode other than the gain tool's leads to the ReplayGain sheet.
    if (mode == NORMALIZE_MODE_GAINTOOL) {
        lInfoMP3Gain->setText(info);
        PagecontrolN->setCurrentWidget(TabSheet2);
    } else {
        lInfoRG->setText(info);
        PagecontrolN->setCurrentWidget(TabSheet1);
    }
}

bool TWizardNormalizeForm::Execute(bool autoRun)
{
    // Must be started before exec, which blocks until the dialog closes; the timer then fires
    // inside the dialog's own event loop.
    if (autoRun)
        AutoRunTimer->Start();
    // True only for an accepted dialog. Settings-only mode, a No, a failed run and a cancelled one
    // all close with Rejected and give false.
    return exec() == QDialog::Accepted;
}

void TWizardNormalizeForm::ShowAlbum(const QString& name)
{
    lAlbumName->setText(name);
}

void TWizardNormalizeForm::ShowProgressText(const QString& text)
{
    lProgess->setText(text);
}

void TWizardNormalizeForm::btDefaultClick()
{
    // The default buttons of both sheets end here, and either one resets both sliders. The fields
    // follow through valueChanged.
    sldB->setValue(NormalizeTargetReference);
    sldb2->setValue(NormalizeTargetReference);
    MarkChanged();
}

void TWizardNormalizeForm::sdBExit()
{
    sldB->setValue(EditValue(sdB, sldB));
    // Writes back what the slider accepted: a number above the maximum turns into the maximum in
    // the field too. This cannot be left to valueChanged, which stays silent if the slider did not
    // move.
    sdB->setText(QString::number(sldB->value()));
}

void TWizardNormalizeForm::sdb2Exit()
{
    sldb2->setValue(EditValue(sdb2, sldb2));
    sdb2->setText(QString::number(sldb2->value()));
}

void TWizardNormalizeForm::AutoRunTimerTimer()
{
    // Stopped first, because DoneClick may show a question or take as long as the whole run, and
    // the timer would go on firing during that time.
    AutoRunTimer->Stop();
    DoneClick();
}

void TWizardNormalizeForm::RefreshTimesTimerTimer()
{
    try {
        // Sends the last known position again, so that the times keep moving while a single file
        // takes long. Before the first report the position is -1 and only the elapsed time
        // advances.
        Progress(LastPosition, LastMax);
    } catch (...) {
        // An exception is logged here rather than let out into the event loop.
        LogCaught();
    }
}

void TWizardNormalizeForm::Progress(int position, int maximum)
{
    // Milliseconds become days, the unit of all times here: 43200000 ms give 0.5.
    const double elapsed = double(WindowClockNowMs() - StartTimeMs) / 86400000.0;
    lElapsed->setText(FormatDaysAndTime(elapsed));
    // The average is renewed only when the position moves; in between the estimate counts down. At
    // item 10 of 100 after 50 seconds it is 5 seconds an item, so 500 - 50 = 450 seconds remain.
    // Ten seconds later, still at item 10, 440 remain.
    if (position != LastPosition && position > 0)
        TimePerItem = elapsed / double(position);
    LastPosition = position;
    LastMax = maximum;
    // Without a finished item there is no average to estimate from. This also keeps a maximum of 0
    // away from the bar, which Qt would show as a busy indicator.
    if (position <= 0 || maximum <= 0) {
        ProgressBar1->setValue(0);
        return;
    }
    double remaining = double(maximum) * TimePerItem - elapsed;
    // An item that takes much longer than the average pushes the elapsed time past the estimated
    // total.
    if (remaining < 0)
        remaining = 0;
    const double shown = TTimeEstimater::FormatTimeSpan(elapsed, elapsed + remaining);
    // The value is in days, so 1 stands for a full day, and zero or less means there is no
    // estimate to show.
    if (shown >= 1)
        lRemaining->setText(tr(" > 1 Tag"));
    else if (shown > 0)
        lRemaining->setText(FormatElapsedDays(shown));
    else
        lRemaining->setText(tr("(unbekannt)"));
    ProgressBar1->setMaximum(maximum);
    ProgressBar1->setValue(std::min(position, maximum));
    // The run occupies this thread, so clicks, repaints and the timer are served only here. The
    // timer may call Progress again from inside this call; the position and maximum are stored by
    // then, so it repeats the same state and leaves the average alone.
    QCoreApplication::processEvents();
}

void TWizardNormalizeForm::DoneClick()
{
    // Events are processed during a run, so a second call can arrive before the first has
    // returned.
    if (m_running)
        return;
    if (SettingsOnly) {
        SaveSettings();
        SetDataChanged(false);
        // Closes with Rejected although the options were saved, so Execute returns false and the
        // caller starts nothing.
        QDialog::done(QDialog::Rejected);
        return;
    }
    // Stands when no question is needed, that is, when Warn is off or the warning has been
    // switched off before.
    int answer = qbYes;
    if (Warn && WarnNormalize()) {
        TQuestion q;
        q.Text = tr("Das Normalisieren verändert Ihre Musikdateien direkt im Dateisystem, die ") + QLatin1Char('"') + tr("Rückgängig")
                 + QLatin1Char('"') + tr("-Funktion von Melomark steht hier nicht zur Verfügung.") + QStringLiteral("\r\n")
                 + tr("Möchten Sie den Normalisierungslauf jetzt starten?");
        q.Kind = TQuestionKind::Confirmation;
        q.Buttons = {qbYes, qbNo, qbCancel};
        answer = AskQuestion(q).Button;
    }
    // No closes the dialog, while Cancel fails the next test and leaves it open with its options.
    if (answer == qbNo) {
        SetDataChanged(false);
        QDialog::done(QDialog::Rejected);
        return;
    }
    if (answer != qbYes)
        return;
    // One yes is enough: the warning stays off for later runs. A dialog opened with Warn off
    // leaves the setting untouched.
    if (Warn)
        SetWarnNormalize(false);
    SaveSettings();
    // The unqualified call reaches the form's own function, the one with the leading colons the
    // global function. Both marks are set here and taken back in cleanUp.
    SetJobRunning(true);
    ::SetJobRunning(true);
    // Lets a cancel from outside the dialog take the same way as the button. The handler holds
    // this form, so cleanUp has to remove it.
    SetJobCancelHandler([this](QObject*) { btCancelClick(false); });
    m_running = true;
    m_runCancelled = false;
    btDone->setEnabled(false);
    PagecontrolN->setCurrentWidget(tsProgress);
    // Set before the timer starts, since Progress measures the elapsed time from here.
    StartTimeMs = WindowClockNowMs();
    lRemaining->setText(tr("(unbekannt)"));
    RefreshTimesTimer->Start();
    // Runs after success, failure and cancel alike, because the catch blocks below let no
    // exception past. With m_running off, Cancel closes the dialog again.
    auto cleanUp = [this] {
        LastPosition = -1;
        RefreshTimesTimer->Stop();
        m_running = false;
        SetJobRunning(false);
        ClearJobCancelHandler();
        ::SetJobRunning(false);
    };
    // A failure of the run ends it here: nothing of it may leave through the
    // button's signal.
    QString failure;
    try {
        // Returns only when the run is over; progress and cancelling happen inside this call.
        if (OnStart)
            OnStart();
    } catch (const std::exception& e) {
        LogException("TWizardNormalizeForm", QStringLiteral("Normalising"), &e);
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        LogException("TWizardNormalizeForm", QStringLiteral("Normalising"), nullptr);
        failure = tr("Unbekannter Fehler");
    }
    cleanUp();
    if (!failure.isEmpty()) {
        ShowError(MmkTr("Fehler beim Normalisieren: ") + failure);
        SetDataChanged(false);
        QDialog::done(QDialog::Rejected);
        return;
    }
    // Shows the run as complete even if the last report stopped short of the maximum.
    ProgressBar1->setValue(ProgressBar1->maximum());
    lRemaining->setText(QString::fromLatin1(FormatDuration(0)));
    // Read only now, because btCancelClick merely sets the flag during a run and leaves the
    // closing to this place.
    if (m_runCancelled) {
        SetDataChanged(false);
        QDialog::done(QDialog::Rejected);
        return;
    }
    TWizardBaseForm::DoneClick();
}

void TWizardNormalizeForm::btCancelClick(bool fromButton)
{
    if (m_running) {
        // The run ends its album's tool and returns; the dialog closes then.
        m_runCancelled = true;
        // Asks the job to stop. The dialog stays open until OnStart has returned to DoneClick.
        if (OnCancel)
            OnCancel();
        return;
    }
    // Asked whether to leave, the user may stay: the job learns of the
    // cancel only when the dialog really closes.
    if (fromButton && !FormCloseQuery())
        return;
    if (OnCancel)
        OnCancel();
    // Uses done, since reject is overridden to call this method and would lead back here.
    QDialog::done(QDialog::Rejected);
}

void TWizardNormalizeForm::reject()
{
    // Escape arrives here, so it stops a run just as the button does instead of closing the dialog
    // over it.
    btCancelClick(true);
}

void UseNormalizeWizard(TNormalizeTree& job, QWidget* parent)
{
    // The factory keeps the parent pointer, so the parent must still exist when the job asks for
    // its wizard.
    job.WizardFactory = [parent](TNormalizeTree& j) -> std::unique_ptr<INormalizeWizard> {
        auto* form = CreateMmkForm<TWizardNormalizeForm>(parent);
        form->Warn = j.WarnBeforeStart;
        // The callbacks refer to the job itself, which therefore has to outlive the form.
        form->OnStart = [&j] { j.Run(); };
        form->OnCancel = [&j] { j.Cancel(); };
        // The returned pointer owns the form. Deleting it also takes it off its parent's list of
        // children, so Qt does not delete it again.
        return std::unique_ptr<INormalizeWizard>(form);
    };
}
