/*
 * Runs a wizard that gathers the options of a commit, stores them, carries out the run in its own
 * window and shows the outcome. ShowCommitWizard opens the form; FormCreate fills the controls
 * from stored options and DoneClick writes them back before it starts the job. Two members steer
 * the flow: m_runTag becomes 1 once a run is started and makes Finish close the form from then on,
 * while m_running is true during the job and makes Cancel ask about aborting. The job calls hooks
 * that update the progress page and process events, so clicks are handled during the run.
 */
#include "import/ui/WizardCommitForm.h"

#include "core/FolderCleanup.h"
#include "core/Logging.h"
#include "core/PowerSave.h"
#include "core/ProgramState.h"
#include "core/QuestionService.h"
#include "core/Registry.h"
#include "core/TextUtils.h"
#include "core/Translator.h"
#include "core/WindowTimer.h"
#include "core/ui/SettingsEntry.h"
#include "database/DatabaseFile.h"
#include "database/Settings.h"
#include "import/ImportReports.h"
#include "import/Merge.h"
#include "import/ui/PowerNoticeForm.h"
#include "import/ui/WizardWidgets.h"
#include "import/ui/SelectPictureTypeForm.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QToolButton>

using namespace wizardwidgets;

namespace {

const char* const kSender = "TWizardCommitForm";

const TTranslator Tr("TWizardCommitForm");

// The warning about moved or deleted source files is added only when the files are to be moved.
// CanFinish passes the state of rMoveFiles.
QString StartText(bool move)
{
    QString t = Tr("Hinweis: Der Übernahmelauf kann einige Zeit in Anspruch nehmen und sollte nicht unterbrochen werden.") +
                QStringLiteral("\r\n\r\n");
    if (move)
        t += Tr("Hierbei werden ggf. Dateien aus dem Quellverzeichnis verschoben oder gelöscht.") + QStringLiteral("\r\n\r\n");
    return t + Tr("Möchten Sie den Übernahmelauf jetzt starten?");
}

} // namespace

TWizardCommitForm::TWizardCommitForm(QWidget* parent, const QString& title, const QString& wizardName)
    : TWizardBaseForm(parent, title, wizardName, QStringLiteral("WizardCommitForm"))
{
    setWindowTitle(Tr("Änderungen übernehmen"));
    setProperty("HelpKeyword", QStringLiteral("committ.htm"));
    // CanFinish asks for the Ctrl key through this function object, so the key test can be
    // replaced without touching CanFinish.
    CtrlHeld = [] { return (QApplication::keyboardModifiers() & Qt::ControlModifier) != 0; };
    buildPages();
    TimerAutorun = new TTimer(this, 50);
    // Only the handler is attached here; StartAutorun starts the timer.
    TimerAutorun->OnTimer = [this] { TimerAutorunTimer(); };
}

// Defined here, where Merge.h has been included, because destroying the std::unique_ptr m_merge
// needs the complete type TMerge.
TWizardCommitForm::~TWizardCommitForm() = default;

// The order of the Sheet calls sets the page indexes other methods rely on: 0 is the welcome page,
// 1 the settings page with the target folder, and the last one the progress page. The signal
// wiring stands at the end because it searches for controls that must exist by then.
void TWizardCommitForm::buildPages()
{
    TabSheet1 = Sheet(this, "TabSheet1", Tr("Herzlich willkommen beim Übernahme-Assistent."), -2);
    auto* intro = Label(TabSheet1,
                        Tr("Dieser Assistent schreibt die Änderungen der Vorschau in Ihre Musikdateien: die Dateien werden "
                           "umbenannt, in das Zielverzeichnis verschoben oder kopiert und ihre ID-Tags aktualisiert."),
                        QRect(16, 20, 390, 80));
    intro->setWordWrap(true);
    intro->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cShowHint = Make<QCheckBox>(TabSheet1, "cShowHint", Tr("Diese Seite nicht mehr anzeigen"), QRect(16, 250, 390, 19));
    // This choice is written on the click itself, so it is kept even if the wizard is cancelled
    // afterwards. For that reason the general change tracking below leaves this box out.
    connect(cShowHint, &QCheckBox::clicked, this, [this] {
        RunLogged([this] { WriteWizardSkipWelcome(QStringLiteral("WizardCommitForm"), QStringLiteral("ShowHint"), cShowHint->isChecked()); });
    });

    TabSheet3 = Sheet(this, "TabSheet3", Tr("Einstellungen"));
    Label(TabSheet3, Tr("Zielverzeichnis (für Musikdateien)"), QRect(16, 20, 300, 15));
    sTargetDirA = Make<QLineEdit>(TabSheet3, "sTargetDirA", QString(), QRect(16, 38, 300, 22));
    btSelectTarget = Make<QPushButton>(TabSheet3, "btSelectTarget", Tr("Auswählen"), QRect(322, 37, 84, 24));
    btSelectTarget->setProperty("Tag", 1);
    btChangeSettingsd = Make<QPushButton>(TabSheet3, "btChangeSettingsd", Tr("Namensschema für Dateien ändern..."), QRect(16, 64, 240, 24));
    auto* g1 = new QGroupBox(Tr(" Importierte Dateien... "), TabSheet3);
    g1->setGeometry(16, 92, 390, 90);
    rMoveFiles = Make<QRadioButton>(g1, "rMoveFiles", Tr("...in das Melomark-Zielverzeichnis verschieben"), QRect(10, 16, 370, 17));
    rCopyFiles = Make<QRadioButton>(g1, "rCopyFiles", Tr("...in das Melomark-Zielverzeichnis kopieren"), QRect(10, 34, 370, 17));
    rDontMoveFiles = Make<QRadioButton>(g1, "rDontMoveFiles", Tr("...an ihrem Ort belassen (weder kopieren noch verschieben)"),
                                        QRect(10, 52, 370, 17));
    cOnlyProcessReviewedAlbums = Make<QCheckBox>(g1, "cOnlyProcessReviewedAlbums",
                                                 Tr("Nur Alben verarbeiten, die als \"geprüft\" markiert sind"), QRect(10, 70, 370, 17));
    auto* g2 = new QGroupBox(Tr(" ID-Tag Optionen "), TabSheet3);
    g2->setGeometry(16, 184, 390, 50);
    cDeleteComment = Make<QCheckBox>(g2, "cDeleteComment", Tr("Kommentare aus den ID-Tags löschen"), QRect(10, 16, 370, 15));
    cDeleteURL = Make<QCheckBox>(g2, "cDeleteURL", Tr("URLs aus den ID-Tags löschen"), QRect(10, 32, 370, 15));
    auto* g3 = new QGroupBox(Tr(" Datei-Optionen "), TabSheet3);
    g3->setGeometry(16, 236, 390, 64);
    cDontRename = Make<QCheckBox>(g3, "cDontRename", Tr("Dateien NICHT umbenennen (Originalname bleibt erhalten)"), QRect(10, 14, 370, 15));
    cDeleteDuplicates = Make<QCheckBox>(g3, "cDeleteDuplicates", Tr("Duplikate löschen"), QRect(10, 30, 370, 15));
    cIgnoreReadOnly = Make<QCheckBox>(g3, "cIgnoreReadOnly", Tr("Schreibschutz ignorieren"), QRect(10, 46, 370, 15));

    TabSheet2 = Sheet(this, "TabSheet2", Tr("Eingebettete Bilder"));
    auto* g4 = new QGroupBox(Tr(" Optionen für eingebettete Bilder"), TabSheet2);
    g4->setGeometry(16, 20, 390, 254);
    rDeletePic = Make<QRadioButton>(g4, "rDeletePic", Tr("Eingebettete Bilder aus den Musikdateien löschen"), QRect(10, 16, 370, 17));
    rIntegratePics = Make<QRadioButton>(g4, "rIntegratePics", Tr("Bilder in Musikdatei einbetten"), QRect(10, 34, 370, 17));
    rIgnorePics = Make<QRadioButton>(g4, "rIgnorePics", Tr("Eingebettete Bilder nicht verändern"), QRect(10, 52, 370, 17));
    cIntegratePicsForCommitted = Make<QCheckBox>(g4, "cIntegratePicsForCommitted",
                                                 Tr("Alle Titel der Datenbank erneut bearbeiten (langsam)"), QRect(28, 72, 350, 17));
    cIAll = Make<QRadioButton>(g4, "cIAll", Tr("Alle Bilder"), QRect(28, 90, 110, 17));
    ciMain = Make<QRadioButton>(g4, "ciMain", Tr("Nur das erste Bild"), QRect(140, 90, 160, 17));
    cIMax = Make<QRadioButton>(g4, "cIMax", Tr("Nur die ersten "), QRect(28, 110, 110, 17));
    sPicCount = Make<QLineEdit>(g4, "sPicCount", QStringLiteral("2"), QRect(140, 108, 36, 21));
    // The number cannot be typed; it comes from the stored options or from UpDown1Click, which
    // also keeps it readable as a number.
    sPicCount->setReadOnly(true);
    UpDownUp = Make<QToolButton>(g4, "UpDown1Up", QStringLiteral("+"), QRect(178, 108, 18, 10));
    UpDownDown = Make<QToolButton>(g4, "UpDown1Down", QStringLiteral("-"), QRect(178, 119, 18, 10));
    lPicCount = Label(g4, Tr("Bilder"), QRect(202, 111, 60, 15), "lPicCount");
    cDeleteSuccessfullyIntegratedPics = Make<QCheckBox>(g4, "cDeleteSuccessfullyIntegratedPics",
                                                        Tr("Erfolgreich eingebettete Bilddateien löschen"), QRect(28, 132, 350, 17));
    cRemoveMaxPics = Make<QCheckBox>(g4, "cRemoveMaxPics", Tr("Alle weiteren Bilder aus der Musikdatei entfernen"), QRect(28, 150, 350, 17));
    cForceJpeg = Make<QCheckBox>(g4, "cForceJpeg", Tr("Wenn nötig in JPG-Format wandeln, Qualität:"), QRect(28, 170, 318, 17));
    sJPGQuality = Make<QLineEdit>(g4, "sJPGQuality", QString(), QRect(346, 168, 34, 21));
    cResize = Make<QCheckBox>(g4, "cResize", Tr("Große Bilder skalieren auf maximal..."), QRect(28, 190, 230, 17));
    sMaxX = Make<QLineEdit>(g4, "sMaxX", QString(), QRect(262, 188, 48, 21));
    sMaxX->setToolTip(Tr("Breite in Pixeln"));
    Label(g4, QStringLiteral("x"), QRect(314, 191, 10, 15));
    sMaxY = Make<QLineEdit>(g4, "sMaxY", QString(), QRect(326, 188, 48, 21));
    sMaxY->setToolTip(Tr("Höhe in Pixeln"));
    Label(g4, Tr("Pixel (Seitenverhältnis wird beibehalten)"), QRect(46, 210, 330, 15));
    cValidTypesOnly = Make<QCheckBox>(g4, "cValidTypesOnly", Tr("Nur folgende Bildtypen erlauben"), QRect(28, 230, 208, 17));
    sValidTypes = Make<QLineEdit>(g4, "sValidTypes", QString(), QRect(238, 228, 114, 21));
    sValidTypes->setReadOnly(true);
    sbSelectTypes = Make<QToolButton>(g4, "sbSelectTypes", QStringLiteral("..."), QRect(354, 228, 24, 21));
    // Two choices share the group box: what happens to pictures, and how many.
    auto* pictureChoice = new QButtonGroup(g4);
    // Qt makes radio buttons with the same parent exclusive by default. Without separate groups,
    // choosing cIMax would untick rIntegratePics, and the picture options would be lost.
    for (QRadioButton* b : {rDeletePic, rIntegratePics, rIgnorePics})
        pictureChoice->addButton(b);
    auto* countChoice = new QButtonGroup(g4);
    for (QRadioButton* b : {cIAll, ciMain, cIMax})
        countChoice->addButton(b);
    cSaveTags = Make<QCheckBox>(TabSheet2, "cSaveTags", Tr("Schlagworte/Bibliotheken sichern"), QRect(16, 278, 390, 17));
    // The pattern also accepts an empty text, so the user can clear a field. It limits the
    // characters but sets no upper bound for the number.
    const auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    for (QLineEdit* e : {sMaxX, sMaxY, sJPGQuality})
        e->setValidator(digits);

    TabSheet4 = Sheet(this, "TabSheet4", Tr("Lautstärke und Sonstiges"));
    auto* g5 = new QGroupBox(Tr(" Optionen für die Normalisierung der Wiedergabelautstärke "), TabSheet4);
    g5->setGeometry(16, 20, 390, 96);
    cNormalizeNONE = Make<QRadioButton>(g5, "cNormalizeNONE", Tr("Titel nicht normalisieren"), QRect(10, 16, 370, 17));
    cNormalizeReplayGain = Make<QRadioButton>(g5, "cNormalizeReplayGain", Tr("ReplayGain berechnen"), QRect(10, 34, 370, 17));
    cNormalizeMp3Gain = Make<QRadioButton>(g5, "cNormalizeMp3Gain", Tr("MP3Gain berechnen"), QRect(10, 52, 370, 17));
    btNormalizeSettings = Make<QPushButton>(g5, "btNormalizeSettings", Tr("Einstellungen berarbeiten..."), QRect(210, 68, 170, 24));
    auto* g6 = new QGroupBox(Tr(" Sonstiges "), TabSheet4);
    g6->setGeometry(16, 120, 390, 90);
    cDontSaveStatus = Make<QCheckBox>(g6, "cDontSaveStatus", Tr("Status der Alben und Interpreten NICHT sichern"), QRect(10, 16, 370, 17));
    cNoFolderInfo = Make<QCheckBox>(g6, "cNoFolderInfo", Tr("Versteckte folder.ini Dateien NICHT erstellen"), QRect(10, 36, 370, 17));
    cExportITunes = Make<QCheckBox>(g6, "cExportITunes", Tr("iTunes Export ausführen"), QRect(10, 60, 200, 17));
    btiITunesSettings = Make<QPushButton>(g6, "btiITunesSettings", Tr("Einstellungen"), QRect(240, 56, 140, 24));

    TabSheet5 = Sheet(this, "TabSheet5", Tr("Energieoptionen"));
    auto* g7 = new QGroupBox(Tr(" Nach dem Übernahmelauf... "), TabSheet5);
    g7->setGeometry(16, 20, 390, 90);
    cLrtNone = Make<QRadioButton>(g7, "cLrtNone", Tr("...nichts tun"), QRect(10, 18, 370, 19));
    cLrtSuspend = Make<QRadioButton>(g7, "cLrtSuspend", Tr("...Energiesparmodus aktivieren"), QRect(10, 40, 370, 19));
    cLrtShutdown = Make<QRadioButton>(g7, "cLrtShutdown", Tr("...Computer herunterfahren"), QRect(10, 62, 370, 19));

    TabSheetProgress = Sheet(this, "TabSheetProgress", Tr("Fortschritt"), -1);
    lTask = Label(TabSheetProgress, QString(), QRect(16, 20, 390, 15), "lTask");
    ProgressBar = Make<QProgressBar>(TabSheetProgress, "ProgressBar", QString(), QRect(16, 42, 390, 16));
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    lFolderA = Label(TabSheetProgress, QString(), QRect(16, 64, 390, 15), "lFolderA");
    lCurrFileA = Label(TabSheetProgress, QString(), QRect(16, 82, 390, 15), "lCurrFileA");
    Label15 = Label(TabSheetProgress, Tr("Bisher verstrichen:"), QRect(16, 104, 150, 15), "Label15");
    lElapsed = Label(TabSheetProgress, QString(), QRect(170, 104, 236, 15), "lElapsed");
    Label16 = Label(TabSheetProgress, Tr("Restzeit:"), QRect(16, 122, 150, 15), "Label16");
    lRemainig = Label(TabSheetProgress, QString(), QRect(170, 122, 236, 15), "lRemainig");
    lStatus = Label(TabSheetProgress, QString(), QRect(16, 146, 360, 17), "lStatus");
    QFont bold = lStatus->font();
    bold.setBold(true);
    lStatus->setFont(bold);
    lStatus->hide();
    btLog1 = Make<QToolButton>(TabSheetProgress, "btLog1", QStringLiteral("!"), QRect(382, 144, 24, 22));
    btLog1->setToolTip(Tr("Fehlerprotokoll des Übernahmelaufs anzeigen"));
    btLog1->setEnabled(false);
    btLog3 = Make<QPushButton>(TabSheetProgress, "btLog3", Tr("Fehlerprotokoll anzeigen"), QRect(16, 172, 190, 24));
    btLog3->hide();
    mErrorA = Make<QPlainTextEdit>(TabSheetProgress, "mErrorA", QString(), QRect(16, 200, 390, 80));
    mErrorA->hide();

    // Any check box or radio button created above is caught here, so a new one needs no wiring of
    // its own. One created after this loop would neither mark the data as changed nor refresh the
    // enabled states. The clicked signal comes from user action and not from setChecked, so
    // ApplyOptions can fill the controls without setting off this handler.
    for (QAbstractButton* b : findChildren<QAbstractButton*>())
        if ((qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) && b != cShowHint)
            connect(b, &QAbstractButton::clicked, this, [this] {
                SetDataChanged(true);
                UpdatePictureControls();
            });
    // textEdited, unlike textChanged, is not sent for setText, so loading the options does not
    // count as an edit.
    for (QLineEdit* e : {sTargetDirA, sMaxX, sMaxY, sJPGQuality})
        connect(e, &QLineEdit::textEdited, this, [this] { SetDataChanged(true); });
    connect(UpDownUp, &QToolButton::clicked, this, [this] { UpDown1Click(true); });
    connect(UpDownDown, &QToolButton::clicked, this, [this] { UpDown1Click(false); });
    connect(sbSelectTypes, &QToolButton::clicked, this, [this] { sbSelectTypesClick(); });
    connect(btSelectTarget, &QPushButton::clicked, this, [this] { btSelectTargetClick(); });
    connect(btChangeSettingsd, &QPushButton::clicked, this, [this] { OpenSettingsDialog(this, QStringLiteral("tsFilenames")); });
    connect(btiITunesSettings, &QPushButton::clicked, this, [this] {
        // Calling an empty std::function throws std::bad_function_call, hence the test at the time
        // of the click.
        if (ITunesExport)
            ITunesExport(this, true);
    });
    // m_reportBase is read when the button is clicked, not when it is wired. It gets its value in
    // DoneClick after the report has been written.
    connect(btLog1, &QToolButton::clicked, this, [this] { OpenReportFile(m_reportBase + QStringLiteral("_commit.html")); });
    connect(btLog3, &QPushButton::clicked, this, [this] { OpenReportFile(m_reportBase + QStringLiteral("_commit.html")); });
}

// The base class goes first, then the options are loaded and applied. The enabled states follow,
// because they depend on the ticks, and the change mark is cleared last so that an untouched form
// counts as unchanged.
void TWizardCommitForm::FormCreate()
{
    TWizardBaseForm::FormCreate();
    m_confirmation = 2;
    m_autorun = false;
    m_running = false;
    lTask->clear();
    SetDialogImage(146);
    SetAlwaysAllowDone(true);
    m_merge = std::make_unique<TMerge>();
    TSettings* s = TMerge::EngineSettings();
    // Without engine settings the form starts from default options. m_loaded is kept after that
    // because ControlOptions uses it as the base of its result.
    m_loaded = s ? LoadCommitWizardOptions(*s) : TCommitWizardOptions();
    QString caption;
    bool enabled = true;
    // Caption and enabled state of the suspend choice are taken from TPowerSave and replace the
    // text set in buildPages. enabled starts as true, so the choice stays available unless the
    // call changes it.
    TPowerSave::GetRadioButtonSetup(caption, enabled);
    cLrtSuspend->setText(caption);
    cLrtSuspend->setEnabled(enabled);
    ApplyOptions(m_loaded);
    bool committed = false;
    RunLogged([&] { committed = GetNumberOfCommittedTracks() > 0; });
    // Once tracks have been committed, the target folder is locked. If the folder fails its check,
    // the field stays editable, since the user must be able to enter another one.
    if (committed && CheckTargetFolder()) {
        sTargetDirA->setReadOnly(true);
        QPalette p = sTargetDirA->palette();
        // A read-only line edit keeps its normal text colour, so the disabled colour is set by
        // hand to show the lock. targetInvalid restores the palette.
        p.setColor(QPalette::Text, palette().color(QPalette::Disabled, QPalette::Text));
        sTargetDirA->setPalette(p);
    }
    UpdatePictureControls();
    SetDataChanged(false);
}

// The base class must run first, because the buttons it sets up are rewired here.
void TWizardCommitForm::BuildWizard()
{
    TWizardBaseForm::BuildWizard();
    // A null slot removes every connection from this signal to the form. Without that, a click
    // would run the earlier handler as well as the new one.
    disconnect(WizCancel, &QPushButton::clicked, this, nullptr);
    connect(WizCancel, &QPushButton::clicked, this, [this] { btCancelClick(WizCancel); });
    disconnect(WizNext, &QPushButton::clicked, this, nullptr);
    connect(WizNext, &QPushButton::clicked, this, [this] {
        NextClick();
        // With the six sheets from buildPages, Next is turned off at index 4, the energy options.
        // The progress page at index 5 is therefore not reached by paging but when a run starts.
        WizNext->setEnabled(GetActivePageIndex() < SheetCount() - 2);
    });
    if (cShowHint->isChecked())
        SetActivePage(1);
}

// Counterpart of ControlOptions: what is set here is read back there. A choice with an unknown
// value falls to the last branch, which means copying files, leaving pictures alone, taking the
// first picture, no normalisation and no power action. Setting ticks in code does not refresh the
// enabled states, so the caller has to run UpdatePictureControls afterwards.
void TWizardCommitForm::ApplyOptions(const TCommitWizardOptions& o)
{
    sTargetDirA->setText(o.TargetDir);
    (o.FileMode == TCommitWizardOptions::FilesMove ? rMoveFiles : o.FileMode == TCommitWizardOptions::FilesKeep ? rDontMoveFiles : rCopyFiles)
        ->setChecked(true);
    cIgnoreReadOnly->setChecked(o.IgnoreReadOnly);
    cDeleteComment->setChecked(o.DeleteComment);
    cDeleteURL->setChecked(o.DeleteURL);
    cDontRename->setChecked(o.DontRename);
    cDeleteDuplicates->setChecked(o.DeleteDuplicates);
    cOnlyProcessReviewedAlbums->setChecked(o.OnlyProcessReviewedAlbums);
    cSaveTags->setChecked(o.SaveTags);
    cSaveTags->setVisible(o.SaveTagsVisible);
    cDontSaveStatus->setChecked(o.DontSaveStatus);
    cNoFolderInfo->setChecked(o.NoFolderInfo);
    cResize->setChecked(o.Resize);
    sMaxX->setText(o.MaxX);
    sMaxY->setText(o.MaxY);
    sJPGQuality->setText(o.JpgQuality);
    cForceJpeg->setChecked(o.ForceJpeg);
    // Goes through the setter because m_pictureTypes has to be filled along with the visible text.
    SetValidPictureTypes(o.PictureTypes);
    cValidTypesOnly->setChecked(o.ValidTypesOnly);
    (o.Pictures == TCommitWizardOptions::PicturesIntegrate ? rIntegratePics
     : o.Pictures == TCommitWizardOptions::PicturesDelete  ? rDeletePic
                                                           : rIgnorePics)
        ->setChecked(true);
    cExportITunes->setChecked(o.ExportITunes);
    cRemoveMaxPics->setChecked(o.RemoveMaxPics);
    cDeleteSuccessfullyIntegratedPics->setChecked(o.DeleteIntegratedPics);
    cIntegratePicsForCommitted->setChecked(o.IntegrateForCommitted);
    (o.IntegrateOption == TCommitWizardOptions::IntegrateAll ? cIAll : o.IntegrateOption == TCommitWizardOptions::IntegrateMax ? cIMax : ciMain)
        ->setChecked(true);
    sPicCount->setText(o.PicCount);
    (o.Normalize == 1 ? cNormalizeReplayGain : o.Normalize == 2 ? cNormalizeMp3Gain : cNormalizeNONE)->setChecked(true);
    (o.PowerAction == TImportWizardOptions::PowerSuspend    ? cLrtSuspend
     : o.PowerAction == TImportWizardOptions::PowerShutdown ? cLrtShutdown
                                                            : cLrtNone)
        ->setChecked(true);
    cShowHint->setChecked(o.SkipWelcome);
}

// Starts from a copy of the loaded options, so a field without a control of its own, such as
// SaveTagsVisible, keeps its value instead of falling back to a default.
TCommitWizardOptions TWizardCommitForm::ControlOptions() const
{
    TCommitWizardOptions o = m_loaded;
    o.TargetDir = sTargetDirA->text();
    o.FileMode = rMoveFiles->isChecked()       ? TCommitWizardOptions::FilesMove
                 : rDontMoveFiles->isChecked() ? TCommitWizardOptions::FilesKeep
                                               : TCommitWizardOptions::FilesCopy;
    o.IgnoreReadOnly = cIgnoreReadOnly->isChecked();
    o.DeleteComment = cDeleteComment->isChecked();
    o.DeleteURL = cDeleteURL->isChecked();
    o.DontRename = cDontRename->isChecked();
    o.DeleteDuplicates = cDeleteDuplicates->isChecked();
    o.OnlyProcessReviewedAlbums = cOnlyProcessReviewedAlbums->isChecked();
    o.SaveTags = cSaveTags->isChecked();
    o.DontSaveStatus = cDontSaveStatus->isChecked();
    o.NoFolderInfo = cNoFolderInfo->isChecked();
    o.Resize = cResize->isChecked();
    o.MaxX = sMaxX->text();
    o.MaxY = sMaxY->text();
    o.JpgQuality = sJPGQuality->text();
    o.ForceJpeg = cForceJpeg->isChecked();
    // The text field holds only a display form of the types; the set itself is kept in
    // m_pictureTypes.
    o.PictureTypes = m_pictureTypes;
    o.ValidTypesOnly = cValidTypesOnly->isChecked();
    o.Pictures = rIntegratePics->isChecked() ? TCommitWizardOptions::PicturesIntegrate
                 : rDeletePic->isChecked()   ? TCommitWizardOptions::PicturesDelete
                                             : TCommitWizardOptions::PicturesIgnore;
    o.RemoveMaxPics = cRemoveMaxPics->isChecked();
    o.DeleteIntegratedPics = cDeleteSuccessfullyIntegratedPics->isChecked();
    o.IntegrateForCommitted = cIntegratePicsForCommitted->isChecked();
    // cIMax is tested first, then cIAll. If neither is ticked, the result is the first picture
    // only, the same fallback ApplyOptions uses.
    o.IntegrateOption = cIMax->isChecked()                   ? TCommitWizardOptions::IntegrateMax
                        : cIAll->isChecked() && !ciMain->isChecked() ? TCommitWizardOptions::IntegrateAll
                                                             : TCommitWizardOptions::IntegrateMain;
    o.PicCount = sPicCount->text();
    // Normalisation keeps its stored value while it is not offered here; so
    // does the iTunes export where the program has no export dialog.
    o.Normalize = m_loaded.Normalize;
    o.ExportITunes = ITunesExport ? cExportITunes->isChecked() : m_loaded.ExportITunes;
    o.PowerAction = cLrtShutdown->isChecked()  ? TImportWizardOptions::PowerShutdown
                    : cLrtSuspend->isChecked() ? TImportWizardOptions::PowerSuspend
                                               : TImportWizardOptions::PowerNone;
    o.SkipWelcome = cShowHint->isChecked();
    return o;
}

// Keeps the bit set and its displayed text in step. Assigning m_pictureTypes directly would leave
// the old text on the page, while ControlOptions would already return the new set.
void TWizardCommitForm::SetValidPictureTypes(quint32 set)
{
    m_pictureTypes = set;
    sValidTypes->setText(TSelectPictureTypeForm::TypeSetToDisplayText(set));
}

// Works out the enabled states afresh from the current ticks, so it can be called at any time and
// as often as needed. Code that changes a tick itself has to call it, as only user clicks do so on
// their own.
void TWizardCommitForm::UpdatePictureControls()
{
    const bool i = rIntegratePics->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{cIntegratePicsForCommitted, cIAll, ciMain, cIMax, cDeleteSuccessfullyIntegratedPics,
                                                      cForceJpeg, cResize, sbSelectTypes, cValidTypesOnly})
        w->setEnabled(i);
    // The count matters only for "the first n pictures". With rIntegratePics and ciMain ticked,
    // these four controls are off while cRemoveMaxPics below is on.
    for (QWidget* w : std::initializer_list<QWidget*>{sPicCount, UpDownUp, UpDownDown, lPicCount})
        w->setEnabled(i && cIMax->isChecked());
    // Removing all further pictures makes sense only with a limit; when all pictures are embedded,
    // there are none left over.
    cRemoveMaxPics->setEnabled(i && (ciMain->isChecked() || cIMax->isChecked()));
    sMaxX->setEnabled(i && cResize->isChecked());
    sMaxY->setEnabled(i && cResize->isChecked());
    sJPGQuality->setEnabled(i && cForceJpeg->isChecked());
    // The normaliser is another part's window, not offered here.
    for (QWidget* w : std::initializer_list<QWidget*>{cNormalizeReplayGain, cNormalizeMp3Gain, btNormalizeSettings})
        w->setEnabled(false);
    cExportITunes->setEnabled(bool(ITunesExport));
    btiITunesSettings->setEnabled(ITunesExport && cExportITunes->isChecked());
    btChangeSettingsd->setEnabled(HasSettingsDialog());
    // A filter with no types would admit nothing, so it is switched off. This also undoes a tick
    // on cValidTypesOnly at once while no type has been selected.
    if (m_pictureTypes == 0)
        cValidTypesOnly->setChecked(false);
}

// Moves the count one step and selects cIMax along with it. Steps stop at 1 and 99: 2 becomes 3 on
// the way up, 99 stays 99, and 1 stays 1 on the way down. A text that is not a number counts as 1,
// so a step up from it gives 2.
void TWizardCommitForm::UpDown1Click(bool up)
{
    cIMax->setChecked(true);
    bool ok = false;
    int v = sPicCount->text().toInt(&ok);
    if (!ok)
        v = 1;
    if (up && v < 99)
        ++v;
    else if (!up && v > 1)
        --v;
    sPicCount->setText(QString::number(v));
    UpdatePictureControls();
}

void TWizardCommitForm::sbSelectTypesClick()
{
    TSelectPictureTypeForm* f = CreateMmkForm<TSelectPictureTypeForm>(this);
    // The dialog opens with the current selection ticked. If it is cancelled, m_pictureTypes and
    // the change mark stay as they were.
    f->SetSelectedTypes(m_pictureTypes);
    if (f->exec() == QDialog::Accepted) {
        SetValidPictureTypes(f->GetSelectedTypes());
        SetDataChanged(true);
    }
    delete f;
    // Needed after the dialog because an empty selection has to untick cValidTypesOnly.
    UpdatePictureControls();
}

void TWizardCommitForm::btSelectTargetClick()
{
    // While committed tracks exist, the button explains why the folder cannot be changed and opens
    // no folder dialog.
    if (GetNumberOfCommittedTracks() > 0) {
        MessageBoxQuestion(Tr("Es befinden sich Titel in Ihrer Datenbank, die nicht mehr im Vorschaumodus sind.") + QStringLiteral("\r\n") +
                               Tr("Das Wechseln des Zielverzeichnis ist jedoch nur möglich, wenn alle Titel im Vorschaumodus sind!") +
                               QStringLiteral("\r\n\r\n") +
                               Tr("Über das Kontext-Menü (rechte Maus Taste) auf dem Ordner \"Meine Musik\" ist dies über den "
                                  "Menüpunkt \"In den Vorschaumodus setzen\" jederzeit möglich."),
                           TQuestionKind::Information, {qbOK});
        return;
    }
    TFileQuery q;
    q.Kind = TFileDialogKind::Folder;
    q.Caption = Tr("Zielverzeichnis auswählen");
    q.Folder = sTargetDirA->text();
    const QStringList chosen = ChooseFiles(q);
    // An empty list means that nothing was chosen, and the field then keeps its text.
    if (!chosen.isEmpty())
        sTargetDirA->setText(chosen.first());
}

// Tests the text now in the field rather than the stored option, so an edit that has not been
// saved yet is covered.
bool TWizardCommitForm::CheckTargetFolder()
{
    return CheckCommitTargetFolder(sTargetDirA->text());
}

// Leads the user back to the folder field and lifts the lock FormCreate may have set, since a
// locked field could not be corrected. The page is switched first because a field on a hidden page
// cannot take the focus.
void TWizardCommitForm::targetInvalid()
{
    SetActivePage(1);
    sTargetDirA->setReadOnly(false);
    sTargetDirA->setPalette(palette());
    btSelectTarget->setEnabled(true);
    sTargetDirA->setFocus();
}

// Decides whether Finish may go ahead. The folder is checked before both shortcuts, so neither
// Ctrl nor the suppressed question gets past an invalid target. The answer is also left in
// m_confirmation.
bool TWizardCommitForm::CanFinish()
{
    // A run has already been started, so Finish now just closes the form and needs neither check
    // nor question.
    if (m_runTag == 1)
        return true;
    if (!CheckTargetFolder()) {
        targetInvalid();
        ShowError(Tr("Das angegebene Zielverzeichnis \"%1\" ist ungültig").arg(sTargetDirA->text()));
        return false;
    }
    // Ctrl skips the question and also sets m_autorun, which lets the form close by itself after a
    // run without errors.
    if (CtrlHeld && CtrlHeld()) {
        m_autorun = true;
        m_confirmation = qbYes;
        return true;
    }
    // The question was switched off by its own check box. Unlike the Ctrl path, m_autorun is left
    // alone, so the form stays open with the result.
    if (RegistryReadBoolDefault(QStringLiteral("Settings"), QStringLiteral("SuppressCommitDialog"), false)) {
        m_confirmation = qbYes;
        return true;
    }
    TQuestion q;
    q.Caption = QStringLiteral("Melomark");
    q.Instruction = Tr("Übernahmelauf starten");
    q.Text = StartText(rMoveFiles->isChecked());
    q.Kind = rMoveFiles->isChecked() ? TQuestionKind::Warning : TQuestionKind::Information;
    q.Buttons = {qbYes, qbNo};
    q.VerificationText = Tr("Diesen Dialog zukünftig nicht mehr anzeigen");
    const TQuestionAnswer a = AskQuestion(q);
    // Closing the question without pressing a button counts as No.
    m_confirmation = a.Button == qbYes ? qbYes : qbNo;
    // The tick is saved with Yes as well as with No, but not when the question was closed without
    // a button.
    if (a.Button != qbNone && a.VerificationChecked)
        RegistryWriteBoolean(QStringLiteral("Settings"), QStringLiteral("SuppressCommitDialog"), true);
    return m_confirmation == qbYes;
}

// Static, so one assignment serves all instances. While it is empty, the iTunes controls are
// disabled and the stored export option is carried over unchanged. The flag is true when called
// from the settings button and false for the export after a run.
std::function<void(QWidget*, bool)> TWizardCommitForm::ITunesExport;

// Called before exec(), so the run is not started directly: the timer fires once the event loop of
// the dialog is working, and progress can then be seen.
void TWizardCommitForm::StartAutorun()
{
    TimerAutorun->Start();
}

void TWizardCommitForm::TimerAutorunTimer()
{
    // Stopped before anything else, because DoneClick processes events during the run. A second
    // tick would enter DoneClick again, find m_runTag at 1 and take the branch that closes the
    // form.
    TimerAutorun->Stop();
    m_autorun = true;
    SetActivePage(SheetCount() - 1);
    // Calls DoneClick directly and thus without the start question in CanFinish. DoneClick repeats
    // the folder check, so an invalid target is still caught.
    DoneClick();
}

// Ends the running state but does not close the window: Finish becomes the close button and Cancel
// is switched off. m_runTag stays at 1, which sends the next Finish click to the closing branch of
// DoneClick.
void TWizardCommitForm::closing()
{
    m_running = false;
    SetDataChanged(false);
    SetJobRunning(false);
    WizCancel->setEnabled(false);
    WizFinish->setEnabled(true);
    WizFinish->setText(Tr("S&chließen"));
}

// Serves two purposes, told apart by m_runTag: the first successful call carries out the run, and
// a later one closes the form.
void TWizardCommitForm::DoneClick()
{
    if (m_runTag == 1) {
        TWizardBaseForm::DoneClick();
        // The base handler runs first, so the result set here is the one that remains. A caller of
        // exec() then sees an aborted run as rejected.
        if (m_merge && m_merge->AbortFlag != 0)
            setResult(QDialog::Rejected);
        return;
    }
    // Both early exits, here and after the write test, leave m_runTag untouched. The user can
    // correct the folder and press Finish again.
    if (!CheckTargetFolder()) {
        SetFinishing(false);
        ShowError(Tr("Das angegebene Zielverzeichnis \"%1\" ist ungültig").arg(sTargetDirA->text()));
        targetInvalid();
        return;
    }
    // A folder can pass the first check and still not be writable, so this is tested before
    // anything is stored or moved.
    if (!CheckWriteAccess(sTargetDirA->text().trimmed())) {
        SetFinishing(false);
        targetInvalid();
        return;
    }
    // Set before the work begins and not taken back on failure. After an exception the next Finish
    // click closes the form instead of starting a second run.
    m_runTag = 1;
    SetActivePage(SheetCount() - 1);
    WizFinish->setEnabled(false);
    WizBack->setEnabled(false);
    WizNext->setEnabled(false);
    TSettings* s = TMerge::EngineSettings();
    try {
        // The options are stored before the job starts, so they are kept even if the run is
        // aborted. If storing throws, m_running is still false and no job has begun.
        StoreCommitWizardOptions(ControlOptions(), *s);
        // From here until the job returns, Cancel and reject() ask about aborting instead of
        // closing the form.
        m_running = true;
        m_files = 0;
        TCommitRunParams p;
        QStringList ids;
        for (int id : m_selection)
            ids << QString::number(id);
        // Ids 3, 7 and 12 become "3,7,12"; without a selection the string is empty.
        p.Selection = ids.join(QLatin1Char(','));
        TCommitRunHooks hooks;
        hooks.OnProgress = [this](int position, int maximum) {
            // (-1, -1) ends a step: the bar keeps what it showed.
            if (position >= 0) {
                // The maximum is at least 1, because a QProgressBar with the range 0 to 0 shows a
                // busy indicator. Position 5 with maximum 0 gives a bar at 1 of 1, and a position
                // beyond the maximum is cut to it.
                ProgressBar->setMaximum(qMax(1, maximum));
                ProgressBar->setValue(qMin(position, qMax(1, maximum)));
            }
            // The job occupies the GUI thread, so clicks and repaints are handled here. This means
            // btCancelClick and reject() can run in the middle of RunCommitWizardJob.
            QCoreApplication::processEvents();
        };
        hooks.OnFile = [this](const QString& f) {
            const QFileInfo fi(f);
            // The folder label is recalculated only when the folder changes, since many files in a
            // row usually share one. Long names are shortened in the middle, which leaves the
            // start and the end readable.
            if (fi.path() != m_lastFolder) {
                m_lastFolder = fi.path();
                lFolderA->setText(lFolderA->fontMetrics().elidedText(m_lastFolder, Qt::ElideMiddle, lFolderA->width()));
            }
            lCurrFileA->setText(lCurrFileA->fontMetrics().elidedText(fi.fileName(), Qt::ElideMiddle, lCurrFileA->width()));
            ++m_files;
            if (OnFileCounted)
                OnFileCounted(m_files);
            QCoreApplication::processEvents();
        };
        hooks.OnStatus = [this](const QString& t) {
            lTask->setText(t);
            // Events are not processed in this hook, so the label is painted at once; otherwise
            // the new text might not appear until a later hook.
            lTask->repaint();
        };
        hooks.OnTime = [this](double e, double r) {
            lElapsed->setText(FormatDaysAndTime(e));
            // A negative remaining time stands for "no estimate" and is shown as dashes.
            lRemainig->setText(r >= 0 ? FormatElapsedDays(r) : QStringLiteral("---"));
        };
        // Any answer other than Yes, including a closed message, is returned as a refusal.
        hooks.AskSpace = [](const QString& text) { return MessageBoxQuestion(text, TQuestionKind::Warning, {qbYes, qbNo}) == qbYes; };
        hooks.FreeBytes = FreeBytes;
        hooks.NeededBytes = NeededBytes;
        // Returns only when the run has ended. The handler passed here leads a cancel request to
        // the same question as the Cancel button.
        const TCommitRunResult r = RunCommitWizardJob(*m_merge, p, hooks, [this](QObject* sender) { btCancelClick(sender); });
        m_running = false;
        Label16->hide();
        lRemainig->hide();
        lFolderA->hide();
        lCurrFileA->hide();
        lElapsed->setText(r.Elapsed);
        Label15->setText(Tr("Gesamtzeit: "));
        if (!r.Error.isEmpty()) {
            mErrorA->setPlainText(r.Error);
            mErrorA->show();
        }
        // Read once after the job and used for all decisions below, so power action, report,
        // export and status line agree about the abort.
        const bool aborted = m_merge->AbortFlag != 0;
        // Shutdown leaves the method at this point, so the report, the iTunes export and the final
        // status line are skipped. Suspend does not return and carries on with these steps.
        if (!aborted && cLrtShutdown->isChecked()) {
            RunPowerActionAfterJob(this, TImportWizardOptions::PowerShutdown);
            closing();
            return;
        }
        if (!aborted && cLrtSuspend->isChecked())
            RunPowerActionAfterJob(this, TImportWizardOptions::PowerSuspend);
        // A run that was not aborted gets its report without asking; after an abort the user
        // decides.
        bool writeReport = true;
        if (aborted)
            writeReport = MessageBoxQuestion(Tr("Sollen die Log-Dateien erzeugt werden?"), TQuestionKind::Information, {qbYes, qbNo}) == qbYes;
        if (writeReport) {
            // Has its own try block so that a failed report is only logged and does not turn a
            // finished run into an error. The log buttons then stay as buildPages set them,
            // disabled and hidden.
            try {
                const TCommitReportResult rep = WriteCommitReport(r.Committed, Title(), s->TargetDir);
                m_reportBase = rep.BaseName;
                btLog1->setEnabled(rep.HasErrors);
                btLog3->setVisible(rep.HasErrors);
            } catch (const std::exception& e) {
                LogException(kSender, QStringLiteral("Error while writing logfiles"), &e);
            }
        }
        // The export needs a run that was committed and not aborted, a registered export function
        // and the tick. RunLogged wraps it separately from the commit itself.
        if (!aborted && r.Committed && ITunesExport && cExportITunes->isChecked()) {
            WriteLog(kSender, LOG_INFO, QStringLiteral("AutoExportItunes..."));
            RunLogged([this] { ITunesExport(this, false); });
            WriteLog(kSender, LOG_INFO, QStringLiteral("AutoExportItunes done"));
        }
        // A result without Committed is shown like an abort, even if the abort flag is not set.
        if (aborted || !r.Committed) {
            lStatus->setText(Tr("Übernahmelauf vom Benutzer abgebrochen"));
            SetColour(lStatus, Qt::red);
        } else if (btLog1->isEnabled()) {
            // The enabled log button carries the HasErrors result of the report into this choice.
            // The run still counts as finished, so the bar is filled.
            ProgressBar->setValue(ProgressBar->maximum());
            lStatus->setText(Tr("Übernahmelauf mit Fehlern erfolgreich abgeschlossen"));
            lTask->setText(lStatus->text());
            SetColour(lStatus, QColor(255, 136, 0));
            lCurrFileA->hide();
        } else {
            // A finished run is a full bar, whatever its last step reported.
            ProgressBar->setValue(ProgressBar->maximum());
            lStatus->setText(Tr("Übernahmelauf erfolgreich abgeschlossen"));
            lTask->setText(lStatus->text());
            SetColour(lStatus, QColor(0, 128, 0));
            lCurrFileA->hide();
            lStatus->show();
            // Only a run without reported errors closes by itself; after errors or an abort the
            // form stays open so that the result can be read. closing() comes first to clear the
            // running and changed states before the base class finishes.
            if (m_autorun) {
                closing();
                TWizardBaseForm::DoneClick();
                return;
            }
        }
        lStatus->show();
    } catch (const std::exception& e) {
        // Reset first, because otherwise closing the form would ask about aborting a run that no
        // longer exists. closing() precedes the message, so the form can already be closed when
        // the message is gone.
        m_running = false;
        LogException(kSender, QStringLiteral("btDoneClick"), &e);
        closing();
        ShowError(QString::fromUtf8(e.what()));
        return;
    }
    closing();
}

// Handles Cancel in three states: before a run it cancels the wizard, after a run it closes the
// form as Finish would, and during a run it asks first.
void TWizardCommitForm::btCancelClick(QObject* sender)
{
    if (!m_running) {
        if (m_runTag == 1)
            TWizardBaseForm::DoneClick();
        else
            CancelClick();
        return;
    }
    // During a run this is reached from the event processing inside a hook, so the job waits until
    // the question is answered.
    const int answer = MessageBoxQuestion(
        Tr("Achtung: Das Abbrechen des Übernahmelaufs wird die Datenbank in einen inkonsistenten Zustand versetzen.") +
            QStringLiteral("\r\n") +
            Tr("Sie können den Übernahmelauf jedoch erneut starten, um den Vorgang fortzusetzen und die Datenbank zu bereinigen.") +
            QStringLiteral("\r\n") + Tr("Sind Sie sicher, dass sie den Vorgang trotzdem abbrechen möchten?"),
        TQuestionKind::Warning, {qbYes, qbNo});
    // After Abort the job still has to return; DoneClick then reads AbortFlag and finishes the
    // page. No other answer affects the run.
    if (answer == qbYes)
        m_merge->Abort();
    if (!sender)
        close();
}

// QDialog comes here for the Escape key and for the window's close button, so both follow the same
// rules as Cancel.
void TWizardCommitForm::reject()
{
    if (m_running) {
        // Passes the form as a non-null sender, because with a null one btCancelClick would call
        // close(), which leads back to this method.
        btCancelClick(this);
        return;
    }
    // After a run the form is closed through the base DoneClick, not as a cancelled wizard.
    if (m_runTag == 1) {
        TWizardBaseForm::DoneClick();
        return;
    }
    TWizardBaseForm::reject();
}

// A null selection means that none was given: the title is built with a count of 0 and
// SetSelection is not called. The call blocks until the wizard is closed.
void ShowCommitWizard(QWidget* owner, const QList<int>* selection)
{
    const int count = selection ? int(selection->size()) : 0;
    TWizardCommitForm* w = CreateMmkForm<TWizardCommitForm>(owner, CommitWizardTitle(count), QStringLiteral("CommitWizard"));
    if (selection)
        w->SetSelection(*selection);
    // Holding Ctrl while the wizard is opened starts the run without further input.
    if (QApplication::keyboardModifiers() & Qt::ControlModifier)
        w->StartAutorun();
    // A wait cursor set by the caller would otherwise stay over the modal dialog. Without an
    // override cursor the call does nothing.
    QApplication::restoreOverrideCursor();
    w->exec();
    delete w;
}
