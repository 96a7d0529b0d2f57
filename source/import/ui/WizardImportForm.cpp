#include "import/ui/WizardImportForm.h"

#include "core/AudioDeviceState.h"
#include "core/Language.h"
#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/PowerSave.h"
#include "core/ProgramState.h"
#include "core/QuestionService.h"
#include "core/TextUtils.h"
#include "core/Translator.h"
#include "core/ui/IconSets.h"
#include "database/LibraryLists.h"
#include "database/MRUList.h"
#include "database/DatabaseFile.h"
#include "database/RowLookup.h"
#include "database/Settings.h"
#include "database/TagSupport.h"
#include "import/ImportReports.h"
#include "import/Merge.h"
#include "import/ui/LastImportReview.h"
#include "import/ui/PowerNoticeForm.h"
#include "import/ui/WizardWidgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>

using namespace wizardwidgets;

namespace {

const char* const kSender = "TWizardImportForm";

const TTranslator Tr("TWizardImportForm");

enum { kFoldersAll = 0, kFoldersCompilation = 1 };

int ComboId(const QComboBox* c)
{
    return c->currentIndex() >= 0 ? c->currentData().toInt() : -1;
}

} // namespace

TWizardImportForm::TWizardImportForm(QWidget* parent, const QString& title, const QString& wizardName)
    : TWizardBaseForm(parent, title, wizardName, QStringLiteral("WizardImportForm"))
{
    setWindowTitle(Tr("Musik importieren"));
    setProperty("HelpKeyword", QStringLiteral("importwizard.htm"));
    CtrlHeld = [] { return (QApplication::keyboardModifiers() & Qt::ControlModifier) != 0; };
    buildPages();
}

TWizardImportForm::~TWizardImportForm()
{
    m_mru.reset();
    m_merge.reset();
    // Values changed only in memory during the dialog are dropped.
    if (TSettings* s = TMerge::EngineSettings())
        RunLogged([s] { s->Load(); });
}

void TWizardImportForm::buildPages()
{
    TabSheet1 = Sheet(this, "TabSheet1", Tr("Herzlich willkommen beim Import-Assistent."), -2);
    Label(TabSheet1, Tr("Dieser Assistent nimmt Ihre Musikdateien in die Melomark-Datenbank auf. Die Dateien selbst werden "
                        "dabei nicht verändert; erst ein Übernahmelauf schreibt die Änderungen."),
          QRect(16, 20, 390, 44))
        ->setWordWrap(true);
    Memo1 = Make<QPlainTextEdit>(TabSheet1, "Memo1", QString(), QRect(16, 70, 390, 170));
    cShowHint = Make<QCheckBox>(TabSheet1, "cShowHint", Tr("Diese Seite nicht mehr anzeigen"), QRect(16, 250, 390, 19));
    connect(cShowHint, &QCheckBox::clicked, this, [this] { cShowHintClick(); });

    TabSheet2 = Sheet(this, "TabSheet2", Tr("Grundeinstellungen"));
    Label(TabSheet2, Tr("Quellverzeichnis:"), QRect(16, 20, 300, 15));
    sSourceDirA = Make<QComboBox>(TabSheet2, "sSourceDirA", QString(), QRect(16, 38, 300, 22));
    sSourceDirA->setEditable(true);
    btSelectSource = Make<QPushButton>(TabSheet2, "btSelectSource", Tr("Auswählen"), QRect(322, 37, 84, 24));
    cScanSubfolders = Make<QCheckBox>(TabSheet2, "cScanSubfolders", Tr("Unterverzeichnisse mit einlesen"), QRect(16, 64, 390, 19));
    Label(TabSheet2, Tr("Zielordner für normale Alben"), QRect(16, 88, 300, 15));
    cbFolderA = Make<QComboBox>(TabSheet2, "cbFolderA", QString(), QRect(16, 104, 300, 22));
    Button1 = Make<QPushButton>(TabSheet2, "Button1", Tr("Neuer Ordner"), QRect(322, 103, 84, 24));
    lSamplerFolder = Label(TabSheet2, Tr("Zielordner für Compilations"), QRect(16, 130, 300, 15), "lSamplerFolder");
    cbSamplerFolderA = Make<QComboBox>(TabSheet2, "cbSamplerFolderA", QString(), QRect(16, 146, 300, 22));
    Button2 = Make<QPushButton>(TabSheet2, "Button2", Tr("Neuer Ordner"), QRect(322, 145, 84, 24));
    cAutoDetectFolder = Make<QCheckBox>(TabSheet2, "cAutoDetectFolder", Tr("Zielordner automatisch ermitteln"), QRect(16, 172, 390, 19));
    // The groups with the longest choices take the page's whole width.
    auto* g1 = new QGroupBox(Tr(" Behandlung von Compilations"), TabSheet2);
    g1->setGeometry(8, 196, 407, 84);
    cSamplerDetection = Make<QRadioButton>(g1, "cSamplerDetection", Tr("Automatische Erkennung  (standard)"), QRect(10, 18, 390, 19));
    cUseCPIL = Make<QRadioButton>(g1, "cUseCPIL", Tr("Nur das ID-Tag \"COMPILATION\" auswerten"), QRect(10, 38, 390, 19));
    cSamplerDetectionDeactivated = Make<QRadioButton>(
        g1, "cSamplerDetectionDeactivated", Tr("Deaktiviert (jeder Titel geht an seinen eigenen Interpreten)"), QRect(10, 58, 390, 19));

    TabSheet3 = Sheet(this, "TabSheet3", Tr("Import-Einstellungen"));
    auto* g2 = new QGroupBox(Tr(" Schreibweise der Interpreten/Alben/Titel... "), TabSheet3);
    g2->setGeometry(8, 20, 407, 154);
    const char* caseNames[] = {"rCCnothing", "rCCLowercase", "rCCUppercase", "rCCFirstCase", "rCCCamelCase", "rCCMusicBrainz"};
    const QString caseTexts[] = {Tr("...nicht verändern"),
                                 Tr("...alles in Kleinbuchstaben wandeln"),
                                 Tr("...alles in Großbuchstaben wandeln"),
                                 Tr("...nur das erste Zeichen groß, alle folgenden klein"),
                                 Tr("...in \"Title Case\"-Schreibweise (erstes Zeichen groß) wandeln"),
                                 Tr("...in MusicBrainz-Schreibweise (Title Case mit Ausnahmen)")};
    QRadioButton** caseButtons[] = {&rCCnothing, &rCCLowercase, &rCCUppercase, &rCCFirstCase, &rCCCamelCase, &rCCMusicBrainz};
    for (int i = 0; i < 6; ++i)
        *caseButtons[i] = Make<QRadioButton>(g2, caseNames[i], caseTexts[i], QRect(10, 16 + 18 * i, 390, 18));
    Label(g2, Tr("Einschränkung:"), QRect(10, 130, 90, 15));
    cbCCExecModeA = Make<QComboBox>(g2, "cbCCExecModeA", QString(), QRect(100, 126, 297, 22));
    cbCCExecModeA->addItems({Tr("Immer (Alle Texte anpassen)"), Tr("Nur, wenn alles in Kleinbuchstaben ist"),
                             Tr("Nur, wenn alles in Großbuchstaben ist"), Tr("Nur, wenn alles in Klein- oder Großbuchstaben ist")});
    auto* g3 = new QGroupBox(Tr(" Nicht vertaggte Dateien... "), TabSheet3);
    g3->setGeometry(8, 178, 407, 70);
    rNTIgnore = Make<QRadioButton>(g3, "rNTIgnore", Tr("...nicht importieren"), QRect(10, 16, 390, 19));
    rNTCopyTrash = Make<QRadioButton>(g3, "rNTCopyTrash", Tr("...in folgenden Ordner kopieren:"), QRect(10, 40, 206, 19));
    cbTrashFolderA = Make<QComboBox>(g3, "cbTrashFolderA", QString(), QRect(218, 38, 96, 22));
    btSelectTrash = Make<QPushButton>(g3, "btSelectTrash", Tr("Neuer Ordner"), QRect(317, 37, 84, 24));
    auto* g4 = new QGroupBox(Tr(" Albuminterpret "), TabSheet3);
    g4->setGeometry(8, 252, 407, 44);
    cImportAlbumArtist = Make<QCheckBox>(g4, "cImportAlbumArtist", Tr("Albuminterpret importieren"), QRect(10, 18, 390, 19));

    TabSheet6 = Sheet(this, "TabSheet6", Tr("Behandlung von Dubletten"));
    cUseMD5 = Make<QCheckBox>(TabSheet6, "cUseMD5", Tr("MD5-Summe zur Dublettenerkennung verwenden (langsam)"), QRect(16, 20, 390, 19));
    // One condition a row: two of them side by side do not fit the page's
    // width in every language.
    auto* g5 = new QGroupBox(Tr(" Dubletten ZULASSEN "), TabSheet6);
    g5->setGeometry(16, 42, 390, 134);
    cDupDurationDiff = Make<QCheckBox>(g5, "cDupDurationDiff", Tr("...bei unterschiedlicher Spieldauer"), QRect(10, 16, 370, 19));
    cDupYearDiff = Make<QCheckBox>(g5, "cDupYearDiff", Tr("...bei unterschiedlichem Jahr"), QRect(10, 35, 370, 19));
    cDupMD5Diff = Make<QCheckBox>(g5, "cDupMD5Diff", Tr("...bei unterschiedlicher MD5-Summe"), QRect(10, 54, 370, 19));
    cDupPUIDDiff = Make<QCheckBox>(g5, "cDupPUIDDiff", Tr("...bei unterschiedlicher PUID"), QRect(10, 73, 370, 19));
    cDupTracknumber = Make<QCheckBox>(g5, "cDupTracknumber", Tr("...bei unterschiedlicher Tracknummer"), QRect(10, 92, 370, 19));
    cAllowDuplicatesInDifferentFolders =
        Make<QCheckBox>(g5, "cAllowDuplicatesInDifferentFolders", Tr("...in unterschiedlichen Ordnern"), QRect(10, 111, 370, 19));
    auto* g6 = new QGroupBox(Tr(" Bestehende Titel "), TabSheet6);
    g6->setGeometry(16, 180, 390, 150);
    cOverwriteNever = Make<QRadioButton>(g6, "cOverwriteNever", Tr("...nie überschreiben"), QRect(10, 16, 370, 19));
    cOverwriteAlways = Make<QRadioButton>(g6, "cOverwriteAlways", Tr("...immer überschreiben"), QRect(10, 36, 370, 19));
    rAutoDecide = Make<QRadioButton>(g6, "rAutoDecide", Tr("...die bessere Version übernehmen:"), QRect(10, 56, 340, 19));
    sbConfigTriggerFrequency = Make<QToolButton>(g6, "sbConfigTriggerFrequency", QStringLiteral("..."), QRect(352, 54, 24, 22));
    cVerifyBitrate = Make<QCheckBox>(g6, "cVerifyBitrate", Tr("Bitrate überprüfen"), QRect(30, 76, 170, 19));
    cExtendedCheck = Make<QCheckBox>(g6, "cExtendedCheck", Tr("Erweiterte Qualitätsprüfung"), QRect(200, 76, 180, 19));
    cOneTrackPerArtist = Make<QCheckBox>(g6, "cOneTrackPerArtist", Tr("Nur einen Titel pro Interpret"), QRect(10, 100, 370, 19));
    cOneTrackPerArtistSampler =
        Make<QCheckBox>(g6, "cOneTrackPerArtistSampler", Tr("...Compilations dabei nicht berücksichtigen"), QRect(30, 122, 350, 19));

    TabSheet4 = Sheet(this, "TabSheet4", Tr("Metadaten und Suchempfindlichkeit"));
    SoundExLevel = Make<QSlider>(TabSheet4, "SoundExLevel", QString(), QRect(16, 22, 390, 24));
    SoundExLevel->setOrientation(Qt::Horizontal);
    SoundExLevel->setRange(0, 20);
    SoundExLevel->setTickPosition(QSlider::TicksBelow);
    Label(TabSheet4, Tr("Sehr tolerant"), QRect(16, 48, 120, 15));
    Label(TabSheet4, Tr("Standard"), QRect(180, 48, 80, 15));
    Label(TabSheet4, Tr("Sehr exakt"), QRect(330, 48, 76, 15))->setAlignment(Qt::AlignRight);
    cExtractPics = Make<QCheckBox>(TabSheet4, "cExtractPics", Tr("Albencover aus Musikdateien extrahieren"), QRect(16, 72, 390, 19));
    cImportPlaylists = Make<QCheckBox>(TabSheet4, "cImportPlaylists", Tr("Playlisten importieren"), QRect(16, 94, 390, 19));
    auto* g7 = new QGroupBox(Tr(" Dateien importieren "), TabSheet4);
    g7->setGeometry(16, 118, 390, 120);
    rImportAllFiles = Make<QRadioButton>(g7, "rImportAllFiles", Tr("Alle Dateien importieren"), QRect(10, 16, 340, 19));
    btWarn = Make<QToolButton>(g7, "btWarn", QStringLiteral("!"), QRect(352, 14, 24, 22));
    rImportOnlyMusicFiles = Make<QRadioButton>(g7, "rImportOnlyMusicFiles", Tr("Nur Musikdateien importieren"), QRect(10, 38, 370, 19));
    rImportFileTypes = Make<QRadioButton>(g7, "rImportFileTypes", Tr("Nur folgende Dateien importieren:"), QRect(10, 60, 370, 19));
    cFileTypesA = Make<QComboBox>(g7, "cFileTypesA", QString(), QRect(30, 84, 150, 22));
    Label(g7, Tr("außer:"), QRect(184, 88, 46, 15));
    cExceptFileTypesA = Make<QComboBox>(g7, "cExceptFileTypesA", QString(), QRect(230, 84, 150, 22));
    for (QComboBox* c : {cFileTypesA, cExceptFileTypesA}) {
        c->setEditable(true);
        c->setCompleter(nullptr);
        c->addItem(QLatin1Char(' ') + (c == cFileTypesA ? ImportMaskAllItem() : ImportMaskNoneItem()));
        c->addItems({QStringLiteral(" *.mp3"), QStringLiteral(" *.flac;*.ogg"), QStringLiteral(" *.mp4;*.m4a;*.aac")});
    }

    TabSheet5 = Sheet(this, "TabSheet5", Tr("Schnellabgleich und Schlagworte"));
    Label(TabSheet5, Tr("Schlagworte für die importierten Titel:"), QRect(16, 20, 390, 15));
    sTagsA = Make<QLineEdit>(TabSheet5, "sTagsA", QString(), QRect(16, 38, 330, 22));
    btEditTags = Make<QToolButton>(TabSheet5, "btEditTags", QStringLiteral("..."), QRect(352, 37, 24, 24));
    btEditTags->setToolTip(Tr("Bearbeiten..."));
    SpeedButton1 = Make<QToolButton>(TabSheet5, "SpeedButton1", QStringLiteral("x"), QRect(380, 37, 24, 24));
    SpeedButton1->setToolTip(Tr("Zurücksetzen"));
    cDeltaMode = Make<QCheckBox>(TabSheet5, "cDeltaMode", Tr("Schnellabgleich durchführen"), QRect(16, 72, 390, 19));
    Label28 = Label(TabSheet5, QString(), QRect(34, 94, 372, 60), "Label28");
    Label28->setWordWrap(true);
    Label28->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label(TabSheet5, Tr("Bibliothek:"), QRect(16, 164, 390, 15));
    cbLibraryA = Make<QComboBox>(TabSheet5, "cbLibraryA", QString(), QRect(16, 182, 280, 22));
    btNewLibrary = Make<QPushButton>(TabSheet5, "btNewLibrary", Tr("Neue Bibliothek"), QRect(302, 181, 104, 24));
    // Shown once the main window can make a library.
    btNewLibrary->hide();

    tsEnergy = Sheet(this, "tsEnergy", Tr("Energieoptionen"));
    auto* g8 = new QGroupBox(Tr(" Nach dem Import... "), tsEnergy);
    g8->setGeometry(16, 20, 390, 90);
    cLrtNone = Make<QRadioButton>(g8, "cLrtNone", Tr("...nichts tun"), QRect(10, 18, 370, 19));
    cLrtSuspend = Make<QRadioButton>(g8, "cLrtSuspend", Tr("...Energiesparmodus aktivieren"), QRect(10, 40, 370, 19));
    cLrtShutdown = Make<QRadioButton>(g8, "cLrtShutdown", Tr("...Computer herunterfahren"), QRect(10, 62, 370, 19));

    TabSheetProgress = Sheet(this, "TabSheetProgress", Tr("Import-Status"), -1);
    lTask = Label(TabSheetProgress, Tr("Dateien ermitteln..."), QRect(16, 20, 390, 15), "lTask");
    Label(TabSheetProgress, Tr("Neue Musikdateien:"), QRect(16, 42, 150, 15));
    // The counters end before the skipped files' column.
    lNew = Label(TabSheetProgress, QStringLiteral("0"), QRect(170, 42, 74, 15), "lNew");
    Label(TabSheetProgress, Tr("Bereits vorhanden:"), QRect(16, 60, 150, 15));
    lExist = Label(TabSheetProgress, QStringLiteral("0"), QRect(170, 60, 74, 15), "lExist");
    Label(TabSheetProgress, Tr("Nicht vertaggt:"), QRect(16, 78, 150, 15), "lNoTagCaption");
    lNoTag = Label(TabSheetProgress, QStringLiteral("0"), QRect(170, 78, 74, 15), "lNoTag");
    Label(TabSheetProgress, Tr("Übersprungen:"), QRect(250, 60, 100, 15));
    lSkipped = Label(TabSheetProgress, QStringLiteral("0"), QRect(350, 60, 56, 15), "lSkipped");
    lSkipped->setAlignment(Qt::AlignRight);
    lFileCount = Label(TabSheetProgress, QString(), QRect(290, 78, 116, 15), "lFileCount");
    lFileCount->setAlignment(Qt::AlignRight);
    ProgressBar = Make<QProgressBar>(TabSheetProgress, "ProgressBar", QString(), QRect(16, 98, 390, 16));
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    lFolderA = Label(TabSheetProgress, QString(), QRect(16, 120, 390, 15), "lFolderA");
    lCurrFileA = Label(TabSheetProgress, QString(), QRect(16, 138, 390, 15), "lCurrFileA");
    Label15 = Label(TabSheetProgress, Tr("Bisher verstrichen:"), QRect(16, 160, 150, 15), "Label15");
    lElapsed = Label(TabSheetProgress, QString(), QRect(170, 160, 236, 15), "lElapsed");
    Label16 = Label(TabSheetProgress, Tr("Restzeit:"), QRect(16, 178, 150, 15), "Label16");
    lRemaining = Label(TabSheetProgress, QString(), QRect(170, 178, 236, 15), "lRemaining");
    lStatus = Label(TabSheetProgress, QString(), QRect(16, 200, 390, 17), "lStatus");
    QFont bold = lStatus->font();
    bold.setBold(true);
    lStatus->setFont(bold);
    lStatus->hide();
    btLog1 = Make<QPushButton>(TabSheetProgress, "btLog1", Tr("Importierte Dateien"), QRect(16, 226, 126, 24));
    btLog2 = Make<QPushButton>(TabSheetProgress, "btLog2", Tr("Dubletten"), QRect(148, 226, 126, 24));
    btLog3 = Make<QPushButton>(TabSheetProgress, "btLog3", Tr("Fehler"), QRect(280, 226, 126, 24));
    btCheckDup = Make<QPushButton>(TabSheetProgress, "btCheckDup", Tr("Dubletten überprüfen"), QRect(16, 256, 190, 24));
    btShowErrors = Make<QPushButton>(TabSheetProgress, "btShowErrors", Tr("Fehler anzeigen"), QRect(216, 256, 190, 24));
    for (QPushButton* b : {btLog1, btLog2, btLog3})
        b->setEnabled(false);
    btCheckDup->hide();
    btShowErrors->hide();

    // Handlers.
    auto changed = [this] {
        SetDataChanged(true);
        cbCCExecModeA->setEnabled(!rCCnothing->isChecked());
    };
    for (QAbstractButton* b : findChildren<QAbstractButton*>())
        if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b))
            if (b != cShowHint)
                connect(b, &QAbstractButton::clicked, this, changed);
    for (QComboBox* c : findChildren<QComboBox*>())
        connect(c, &QComboBox::currentIndexChanged, this, [this] { SetDataChanged(true); });
    for (QRadioButton* b : {cSamplerDetection, cUseCPIL, cSamplerDetectionDeactivated})
        connect(b, &QRadioButton::toggled, this, [this] { UpdateSamplerControls(); });
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{cOverwriteNever, cOverwriteAlways, rAutoDecide, cOneTrackPerArtist,
                                                                      cOneTrackPerArtistSampler})
        connect(b, &QAbstractButton::toggled, this, [this] { UpdateDuplicateControls(); });
    for (QCheckBox* b : {cVerifyBitrate, cExtendedCheck})
        connect(b, &QCheckBox::clicked, this, [this] {
            rAutoDecide->setChecked(true);
            UpdateDuplicateControls();
        });
    for (QRadioButton* b : {rImportAllFiles, rImportOnlyMusicFiles, rImportFileTypes})
        connect(b, &QRadioButton::clicked, this, [this] {
            UpdateDuplicateControls();
            btWarn->setVisible(rImportAllFiles->isChecked());
            if (rImportAllFiles->isChecked())
                cImportPlaylists->setChecked(true);
        });
    for (QComboBox* c : {cFileTypesA, cExceptFileTypesA})
        connect(c, &QComboBox::editTextChanged, this, [this] { rImportFileTypes->setChecked(true); });
    connect(rNTIgnore, &QRadioButton::clicked, this, [this] { SetUntaggedIgnore(true); });
    connect(rNTCopyTrash, &QRadioButton::clicked, this, [this] { SetUntaggedIgnore(false); });
    connect(btWarn, &QToolButton::clicked, this, [] {
        MessageBoxQuestion(Tr("Sie haben angegeben, dass nicht nur Musikdateien importiert werden sollen.\r\nHierdurch werden alle "
                              "zusätzlichen Dateien, die neben Musikdateien gefunden werden, als Metadaten importiert und beim "
                              "Übernahmelauf ggf. verschoben.\r\nWenn Sie also Verzeichnisse durchsuchen, die z.B. auch "
                              "Programmdateien enthalten können, so wird von der Verwendung dieser Option dringend abgeraten."),
                           TQuestionKind::Warning, {qbOK});
    });
    connect(btSelectSource, &QPushButton::clicked, this, [this] {
        TFileQuery q;
        q.Kind = TFileDialogKind::Folder;
        q.Caption = Tr("Quellverzeichnis auswählen");
        q.Folder = sSourceDirA->currentText();
        const QStringList chosen = ChooseFiles(q);
        if (!chosen.isEmpty())
            sSourceDirA->setEditText(chosen.first());
    });
    connect(Button1, &QPushButton::clicked, this, [this] { NewFolderClick(cbFolderA, false); });
    connect(Button2, &QPushButton::clicked, this, [this] { NewFolderClick(cbSamplerFolderA, true); });
    connect(btSelectTrash, &QPushButton::clicked, this, [this] { NewFolderClick(cbTrashFolderA, true); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { sTagsA->clear(); });
    connect(btLog1, &QPushButton::clicked, this, [this] { OpenReportFile(m_reportBase + QStringLiteral("_success.html")); });
    connect(btLog2, &QPushButton::clicked, this, [this] { OpenReportFile(m_reportBase + QStringLiteral("_duplicate.html")); });
    connect(btLog3, &QPushButton::clicked, this, [this] { OpenReportFile(m_reportBase + QStringLiteral("_error.html")); });
    connect(btShowErrors, &QPushButton::clicked, this, [] { OpenReportFile(InvalidFilesListName()); });
    connect(btCheckDup, &QPushButton::clicked, this, [this] { btCheckDupClick(); });
}

void TWizardImportForm::btCheckDupClick()
{
    RunLogged([this] { ShowLastImportReview(this, DateTimeToDayNumber(m_importTime)); });
}

void TWizardImportForm::FormCreate()
{
    TWizardBaseForm::FormCreate();
    m_importTime = QDateTime::currentDateTime();
    SetDialogImage(102);
    lRemaining->setText(QStringLiteral("---"));
    m_commitAfterImport = false;
    lFileCount->clear();
    SetAlwaysAllowDone(true);
    m_merge = std::make_unique<TMerge>();
    m_mru = std::make_unique<TMRUList>(QStringLiteral("MRU\\Import"), 15);
    sSourceDirA->addItems(m_mru->Items());
    TSettings* s = TMerge::EngineSettings();
    TImportWizardOptions o = s ? LoadImportWizardOptions(*s) : TImportWizardOptions();
    Memo1->setPlainText(Tr("Melomark importiert Alben, die aus mehreren CDs bestehen, immer in der Form Album (disc 1), Album "
                           "(disc 2) usw.") +
                        QStringLiteral("\n\n") + Tr("Sie sollten dieses Namensschema innerhalb Melomark beibehalten.") +
                        QStringLiteral("\n\n") +
                        Tr("In den Einstellungen können Sie festlegen, ob die Alben auch tatsächlich so auf der Festplatte "
                           "gespeichert oder in ein gemeinsames Album geschrieben werden sollen.") +
                        QStringLiteral("\n\n") +
                        Tr("Weitere Informationen finden Sie in der Hilfe unter \"Einstellungen/Albumoptionen\"."));
    QString caption;
    bool enabled = true;
    TPowerSave::GetRadioButtonSetup(caption, enabled);
    cLrtSuspend->setText(caption);
    cLrtSuspend->setEnabled(enabled);
    lFolderA->clear();
    lCurrFileA->clear();
    FillFolderCombo(cbFolderA, kFoldersAll, 1);
    FillFolderCombo(cbSamplerFolderA, kFoldersCompilation, 2);
    FillFolderCombo(cbTrashFolderA, kFoldersCompilation, 4);
    FillLibraryCombo();
    ApplyOptions(o);
    SetDataChanged(false);
    btWarn->hide();
}

void TWizardImportForm::BuildWizard()
{
    TWizardBaseForm::BuildWizard();
    WizFinish->setText(Tr("Starten"));
    disconnect(WizCancel, &QPushButton::clicked, this, nullptr);
    connect(WizCancel, &QPushButton::clicked, this, [this] { btCancelClick(WizCancel); });
    // Next stops at the energy page: the progress page is reached by Finish.
    disconnect(WizNext, &QPushButton::clicked, this, nullptr);
    connect(WizNext, &QPushButton::clicked, this, [this] {
        NextClick();
        WizNext->setEnabled(GetActivePageIndex() < SheetCount() - 2);
    });
    if (cShowHint->isChecked())
        SetActivePage(1);
}

void TWizardImportForm::FillFolderCombo(QComboBox* combo, int kind, int folderId)
{
    const QSignalBlocker block(combo);
    combo->clear();
    TIdStringList list;
    RunLogged([&] { FillFolderList(list, kind == kFoldersAll, true); });
    for (int i = 0; i < list.Count(); ++i)
        combo->addItem(list.Text(i), list.Id(i));
    if (combo->count() > 0)
        combo->setCurrentIndex(0);
    const int found = combo->findData(folderId);
    if (found >= 0)
        combo->setCurrentIndex(found);
}

void TWizardImportForm::FillLibraryCombo()
{
    const QSignalBlocker block(cbLibraryA);
    cbLibraryA->clear();
    cbLibraryA->addItem(Tr("(keine)"), -1);
    TTagList libs;
    RunLogged([&] { TTagSupport::GetTagList(true, false, libs); });
    for (const TTagEntry& t : libs)
        if (t.Id != 1)
            cbLibraryA->addItem(t.Name.trimmed(), t.Id);
    cbLibraryA->setCurrentIndex(0);
}

void TWizardImportForm::ApplyOptions(const TImportWizardOptions& o)
{
    SoundExLevel->setValue(o.SoundExLevel);
    sSourceDirA->setEditText(o.SourceDir);
    cScanSubfolders->setChecked(o.ScanSubfolders);
    cAutoDetectFolder->setChecked(o.AutoDetectFolder);
    (o.PowerAction == TImportWizardOptions::PowerSuspend    ? cLrtSuspend
     : o.PowerAction == TImportWizardOptions::PowerShutdown ? cLrtShutdown
                                                            : cLrtNone)
        ->setChecked(true);
    (o.SamplerMode == TImportWizardOptions::SamplerByTag ? cUseCPIL
     : o.SamplerMode == TImportWizardOptions::SamplerOff ? cSamplerDetectionDeactivated
                                                         : cSamplerDetection)
        ->setChecked(true);
    UpdateSamplerControls();
    SetUntaggedIgnore(!o.CopyUntagged);
    QRadioButton* cases[] = {rCCnothing, rCCLowercase, rCCUppercase, rCCFirstCase, rCCCamelCase, rCCMusicBrainz};
    cases[qBound(0, o.CaseConvertMode, 5)]->setChecked(true);
    cbCCExecModeA->setCurrentIndex(qBound(0, o.CaseConvertExecMode, 3));
    cbCCExecModeA->setEnabled(!rCCnothing->isChecked());
    for (auto [combo, id] : {std::pair{cbFolderA, o.AlbumFolderID}, std::pair{cbSamplerFolderA, o.SamplerAlbumFolderID},
                             std::pair{cbTrashFolderA, o.UntaggedFolderID}}) {
        const int i = combo->findData(id);
        combo->setCurrentIndex(i >= 0 ? i : (combo->count() > 0 ? 0 : -1));
    }
    cImportAlbumArtist->setChecked(o.ImportAlbumArtist);
    cDupDurationDiff->setChecked(o.DupDurationDiff);
    cDupYearDiff->setChecked(o.DupYearDiff);
    cDupMD5Diff->setChecked(o.DupMD5Diff);
    cDupPUIDDiff->setChecked(o.DupPUIDDiff);
    cDupTracknumber->setChecked(o.DupTracknumber);
    cAllowDuplicatesInDifferentFolders->setChecked(o.AllowDuplicatesInDifferentFolders);
    cShowHint->setChecked(o.SkipWelcome);
    (o.Overwrite == TImportWizardOptions::OverwriteNever    ? cOverwriteNever
     : o.Overwrite == TImportWizardOptions::OverwriteAlways ? cOverwriteAlways
                                                            : rAutoDecide)
        ->setChecked(true);
    cFileTypesA->setEditText(o.FileMask);
    cExceptFileTypesA->setEditText(o.ExceptMask);
    sTagsA->setText(o.UserTags);
    (o.FileKind == TImportWizardOptions::FilesAll     ? rImportAllFiles
     : o.FileKind == TImportWizardOptions::FilesMusic ? rImportOnlyMusicFiles
                                                      : rImportFileTypes)
        ->setChecked(true);
    cImportPlaylists->setChecked(o.ImportPlaylists);
    cExtractPics->setChecked(o.ExtractPictures);
    cDeltaMode->setChecked(o.DeltaMode);
    cUseMD5->setChecked(o.UseMD5);
    cExtendedCheck->setChecked(o.ExtendedCheck);
    cVerifyBitrate->setChecked(o.VerifyBitrate);
    cOneTrackPerArtist->setChecked(o.OneTrackPerArtist);
    cOneTrackPerArtistSampler->setChecked(o.OneTrackPerArtistSampler);
    UpdateDuplicateControls();
}

TImportWizardOptions TWizardImportForm::ControlOptions() const
{
    TImportWizardOptions o;
    o.SourceDir = sSourceDirA->currentText();
    o.ScanSubfolders = cScanSubfolders->isChecked();
    o.AutoDetectFolder = cAutoDetectFolder->isChecked();
    // A combo without items or selection keeps the stored id.
    o.AlbumFolderID = ComboId(cbFolderA);
    o.SamplerAlbumFolderID = ComboId(cbSamplerFolderA);
    o.UntaggedFolderID = ComboId(cbTrashFolderA);
    o.SamplerMode = cUseCPIL->isChecked()                       ? TImportWizardOptions::SamplerByTag
                    : cSamplerDetectionDeactivated->isChecked() ? TImportWizardOptions::SamplerOff
                                                                : TImportWizardOptions::SamplerAuto;
    const QRadioButton* cases[] = {rCCnothing, rCCLowercase, rCCUppercase, rCCFirstCase, rCCCamelCase, rCCMusicBrainz};
    o.CaseConvertMode = 0;
    for (int i = 0; i < 6; ++i)
        if (cases[i]->isChecked())
            o.CaseConvertMode = i;
    o.CaseConvertExecMode = cbCCExecModeA->currentIndex();
    o.CopyUntagged = rNTCopyTrash->isChecked();
    o.ImportAlbumArtist = cImportAlbumArtist->isChecked();
    o.UseMD5 = cUseMD5->isChecked();
    o.DupDurationDiff = cDupDurationDiff->isChecked();
    o.DupYearDiff = cDupYearDiff->isChecked();
    o.DupMD5Diff = cDupMD5Diff->isChecked();
    o.DupPUIDDiff = cDupPUIDDiff->isChecked();
    o.DupTracknumber = cDupTracknumber->isChecked();
    o.AllowDuplicatesInDifferentFolders = cAllowDuplicatesInDifferentFolders->isChecked();
    o.ExtendedCheck = cExtendedCheck->isChecked();
    o.VerifyBitrate = cVerifyBitrate->isChecked();
    o.OneTrackPerArtist = cOneTrackPerArtist->isChecked();
    o.OneTrackPerArtistSampler = cOneTrackPerArtistSampler->isChecked();
    o.Overwrite = cOverwriteNever->isChecked()    ? TImportWizardOptions::OverwriteNever
                  : cOverwriteAlways->isChecked() ? TImportWizardOptions::OverwriteAlways
                                                  : TImportWizardOptions::OverwriteDecide;
    o.SoundExLevel = SoundExLevel->value();
    o.ExtractPictures = cExtractPics->isChecked();
    o.ImportPlaylists = cImportPlaylists->isChecked();
    o.FileKind = rImportAllFiles->isChecked()         ? TImportWizardOptions::FilesAll
                 : rImportOnlyMusicFiles->isChecked() ? TImportWizardOptions::FilesMusic
                                                      : TImportWizardOptions::FilesByMask;
    o.FileMask = cFileTypesA->currentIndex() == 0 && cFileTypesA->currentText() == cFileTypesA->itemText(0) ? cFileTypesA->itemText(0)
                                                                                                          : cFileTypesA->currentText();
    o.ExceptMask = cExceptFileTypesA->currentText();
    o.UserTags = sTagsA->text();
    o.DeltaMode = cDeltaMode->isChecked();
    o.PowerAction = cLrtShutdown->isChecked()  ? TImportWizardOptions::PowerShutdown
                    : cLrtSuspend->isChecked() ? TImportWizardOptions::PowerSuspend
                                               : TImportWizardOptions::PowerNone;
    o.SkipWelcome = cShowHint->isChecked();
    return o;
}

void TWizardImportForm::cShowHintClick()
{
    RunLogged([this] { WriteWizardSkipWelcome(QStringLiteral("WizardImportForm"), QStringLiteral("ShowHint2"), cShowHint->isChecked()); });
}

void TWizardImportForm::UpdateDuplicateControls()
{
    sbConfigTriggerFrequency->setVisible(cVerifyBitrate->isChecked() && rAutoDecide->isChecked());
    cOneTrackPerArtistSampler->setEnabled(cOneTrackPerArtist->isChecked());
    cVerifyBitrate->setEnabled(rAutoDecide->isChecked());
    cExtendedCheck->setEnabled(rAutoDecide->isChecked());
    if (cOverwriteAlways->isChecked()) {
        Label28->setText(Tr("Der Schnellabgleich ist nicht möglich, da die Option \"Titel immer importieren\" aktiviert ist."));
        cDeltaMode->setEnabled(false);
        cDeltaMode->setChecked(false);
    } else {
        Label28->setText(Tr("Melomark wird nur die Titel in die Datenbank aufnehmen, die tatsächlich noch nicht vorhanden waren "
                            "bzw. eine bessere Qualität hatten. Duplikate werden nicht importiert. Ein Aufräumen der Quelle ist "
                            "daher nicht möglich."));
        cDeltaMode->setEnabled(true);
    }
    const QColor text = palette().color(rImportFileTypes->isChecked() ? QPalette::Active : QPalette::Disabled, QPalette::Text);
    for (QComboBox* c : {cFileTypesA, cExceptFileTypesA}) {
        QPalette p = c->palette();
        p.setColor(QPalette::Text, text);
        c->setPalette(p);
    }
}

void TWizardImportForm::UpdateSamplerControls()
{
    const bool on = cSamplerDetection->isChecked() || (cUseCPIL->isEnabled() && cUseCPIL->isChecked());
    lSamplerFolder->setEnabled(on);
    cbSamplerFolderA->setEnabled(on);
    Button2->setEnabled(on);
}

void TWizardImportForm::SetUntaggedIgnore(bool ignore)
{
    rNTIgnore->setChecked(ignore);
    rNTCopyTrash->setChecked(!ignore);
    cbTrashFolderA->setEnabled(!ignore);
    btSelectTrash->setEnabled(!ignore);
    SetDataChanged(true);
}

void TWizardImportForm::NewFolderClick(QComboBox* combo, bool compilation)
{
    QString name;
    if (!InputQuery(Tr("Neuer Ordner"), Tr("Ordnername"), name) || name.trimmed().isEmpty())
        return;
    try {
        const int id = GetTopFolderID(name.trimmed(), !compilation, !compilation, compilation);
        FillFolderCombo(combo, kFoldersAll, id);
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
    }
}

void TWizardImportForm::showSourceError()
{
    SetActivePage(1);
    sSourceDirA->setFocus();
    ShowError(Tr("Das angegebene Quellverzeichnis \"%1\" ist ungültig").arg(sSourceDirA->currentText()));
}

bool TWizardImportForm::CanFinish()
{
    if (m_runTag == 1)
        return true;
    if (SourceTextValid(sSourceDirA->currentText()))
        return true;
    showSourceError();
    return false;
}

bool TWizardImportForm::ValidateOptions()
{
    if (cExtendedCheck->isChecked() && cExtendedCheck->isEnabled() && !AudioDeviceReady[0]) {
        ShowError(Tr("Keine Soundkarte gefunden, die zum Decodieren des Audiostreams verwendet werden kann."));
        return false;
    }
    if (rImportFileTypes->isChecked()) {
        const QString a = ImportMaskFromComboText(cFileTypesA->currentText(), ImportMaskAllItem());
        const QString b = ImportMaskFromComboText(cExceptFileTypesA->currentText(), ImportMaskNoneItem());
        if (!ImportMasksValid(a, b)) {
            SetActivePage(4);
            cFileTypesA->setFocus();
            ShowError(Tr("Ungültiger Dateinamensfilter!"));
            return false;
        }
    }
    bool missing = false;
    for (auto [combo, page] : {std::pair{cbFolderA, 1}, std::pair{cbSamplerFolderA, 1}, std::pair{cbTrashFolderA, 2}})
        if (combo->currentIndex() < 0) {
            SetActivePage(page);
            combo->setFocus();
            missing = true;
        }
    if (missing) {
        ShowError(Tr("Bitte wählen Sie einen gültigen Ordner aus!"));
        return false;
    }
    QString error;
    if (!ImportUserTagsValid(sTagsA->text(), &error)) {
        ShowError(error);
        return false;
    }
    return true;
}

bool TWizardImportForm::StoreOptions()
{
    TSettings* s = TMerge::EngineSettings();
    if (!s)
        return false;
    try {
        if (!s->CalcMD5 && cUseMD5->isChecked() && GetNumberOfTracksWithoutMD5() > 0) {
            const int answer = MessageBoxQuestion(
                Tr("Sie haben die Berechnung der MD5-Summe aktiviert. Für alle Titel, die ab jetzt importiert werden, wird "
                   "automatisch eine MD5-Prüfsumme berechnet und zur Dublettenerkennung verwendet.") +
                    QStringLiteral("\r\n\r\n") +
                    Tr("In Ihrer Datenbank sind jedoch bereits Titel, für die noch keine MD5-Summe berechnet wurde. Für diese "
                       "Titel funktioniert die Dublettenerkennung daher nicht.") +
                    QStringLiteral("\r\n\r\n") +
                    Tr("Über das Menü \"Extras > MD5-Summe neu berechnen\" können sie die Prüfsumme nachberechnen lassen, um "
                       "eine Dublettenerkennung auch für diese Titel zu ermöglichen."),
                TQuestionKind::Information, {qbOK, qbCancel});
            if (answer == qbCancel)
                return false;
        }
        TImportWizardOptions o = ControlOptions();
        AdjustOptionsToStore(o);
        StoreImportWizardOptions(o, *s);
        UpdateDuplicateControls();
        s->Save();
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("StoreOptions"), &e);
        ShowError(QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

void TWizardImportForm::idle()
{
    QCoreApplication::processEvents();
}

void TWizardImportForm::showLabelCount(QLabel* label, const QString& text)
{
    if (label->text() != text) {
        label->setText(text);
        label->repaint();
    }
}

void TWizardImportForm::counters()
{
    showLabelCount(lNew, TImportRunTally::CountText(m_tally.NewFiles));
    showLabelCount(lExist, TImportRunTally::CountText(m_tally.ExistingFiles));
    showLabelCount(lNoTag, m_tally.UntaggedText());
    showLabelCount(lSkipped, TImportRunTally::CountText(m_tally.SkippedFiles));
    showLabelCount(lFileCount, m_tally.FileCountText());
}

void TWizardImportForm::ShowCurrentFile(const QString& path)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now - m_lastFileRefresh < 50 && !path.isEmpty())
        return;
    m_lastFileRefresh = now;
    const QFileInfo fi(path);
    ShowCurrentFolder(fi.path());
    QString name = fi.fileName();
    // The name is shortened before its extension, so the type stays readable.
    name = lCurrFileA->fontMetrics().elidedText(name, Qt::ElideMiddle, lCurrFileA->width());
    lCurrFileA->setText(name.replace(QLatin1Char('&'), QStringLiteral("&&")));
    lCurrFileA->setVisible(true);
}

void TWizardImportForm::ShowCurrentFolder(const QString& path)
{
    if (path == m_lastFolder)
        return;
    m_lastFolder = path;
    QString text = lFolderA->fontMetrics().elidedText(path, Qt::ElideMiddle, lFolderA->width());
    lFolderA->setText(text.replace(QLatin1Char('&'), QStringLiteral("&&")));
}

void TWizardImportForm::ShowTimes(double elapsed, double remaining)
{
    lElapsed->setText(FormatDaysAndTime(elapsed));
    double total = elapsed + remaining;
    if (total == 0)
        total = 1;
    if (elapsed > 4.0 / 86400 || elapsed / total > 0.01) {
        if (remaining < 0)
            lRemaining->setText(QStringLiteral("---"));
        else if (remaining >= 1)
            lRemaining->setText(Tr(" > 1 Tag"));
        else
            lRemaining->setText(FormatElapsedDays(remaining));
    }
    lElapsed->repaint();
    lRemaining->repaint();
}

void TWizardImportForm::RunImport()
{
    if (!ValidateOptions())
        return;
    m_cancelled = false;
    m_running = true;
    SetJobRunning(true);
    m_tally.OnCounters = [this] {
        counters();
        if (OnFileCounted)
            OnFileCounted(m_tally.ProcessedFiles);
    };
    m_tally.OnCurrentFile = [this](const QString& f) { ShowCurrentFile(f); };
    m_tally.OnCurrentFolder = [this](const QString& f) { ShowCurrentFolder(f); };
    m_tally.OnStatus = [this](const QString& t) {
        lTask->setText(t);
        lTask->repaint();
    };
    m_tally.OnProgress = [this](int position, int maximum) {
        if (ProgressBar->maximum() != maximum)
            ProgressBar->setMaximum(maximum);
        ProgressBar->setValue(qMin(position, maximum));
    };
    m_tally.OnTime = [this](double e, double r) { ShowTimes(e, r); };
    m_tally.OnIdle = [this] { idle(); };
    TImportRunParams p;
    TSettings* s = TMerge::EngineSettings();
    p.SourceDir = s ? s->SourceDir : sSourceDirA->currentText();
    p.Recurse = s ? s->ScanSubfolders : true;
    p.TargetFolder = ComboId(cbFolderA);
    p.SamplerFolder = ComboId(cbSamplerFolderA);
    p.UntaggedFolder = ComboId(cbTrashFolderA);
    p.Library = cbLibraryA->currentIndex() < 1 ? -1 : cbLibraryA->currentData().toInt();
    p.UserTags = sTagsA->text();
    p.SoundExLevel = SoundExLevel->value();
    p.DecideByQuality = rAutoDecide->isChecked();
    p.VerifyBitrate = cVerifyBitrate->isChecked();
    p.SamplerOff = cSamplerDetectionDeactivated->isChecked();
    p.SamplerByTag = cUseCPIL->isChecked();
    PrepareRun(p, m_tally);
    // A source of its own (iTunes) stamps its titles with the time its run
    // starts; the folder scan keeps the wizard's.
    if (p.SourceRun)
        m_importTime = QDateTime::currentDateTime();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TImportRunResult r;
    try {
        r = RunImportWizardJob(*m_merge, m_tally, p, [this](QObject* sender) { btCancelClick(sender); });
    } catch (...) {
        QApplication::restoreOverrideCursor();
        m_running = false;
        SetJobRunning(false);
        throw;
    }
    QApplication::restoreOverrideCursor();
    m_running = false;
    SetJobRunning(false);
    m_reportBase = r.ReportBase;
    Label16->hide();
    lRemaining->hide();
    lFolderA->hide();
    lCurrFileA->hide();
    Label15->setText(Tr("Gesamtzeit: "));
    lElapsed->setText(r.Elapsed);
    for (QPushButton* b : {btLog1, btLog2, btLog3})
        b->setEnabled(!m_reportBase.isEmpty());
    ProgressBar->setValue(ProgressBar->maximum());
    if (!m_cancelled)
        lFileCount->setText(m_tally.FileCountText(true));
    lNew->setText(TImportRunTally::CountText(m_tally.NewFiles));
    lExist->setText(TImportRunTally::CountText(m_tally.ExistingFiles));
    lNoTag->setText(m_tally.UntaggedText());
    lSkipped->setText(TImportRunTally::CountText(m_tally.SkippedFiles));
}

void TWizardImportForm::closing()
{
    SetDataChanged(false);
    SetJobRunning(false);
    WizCancel->setEnabled(false);
    WizFinish->setEnabled(true);
    WizFinish->setText(Tr("S&chließen"));
}

void TWizardImportForm::DoneClick()
{
    if (m_runTag == 1) {
        TWizardBaseForm::DoneClick();
        if (m_merge && RunAborted())
            setResult(QDialog::Rejected);
        return;
    }
    m_commitAfterImport = false;
    if (!SourceTextValid(sSourceDirA->currentText())) {
        SetFinishing(false);
        showSourceError();
        return;
    }
    if (!ValidateOptions() || !StoreOptions()) {
        SetFinishing(false);
        return;
    }
    if (CtrlHeld && CtrlHeld())
        m_commitAfterImport =
            MessageBoxQuestion(Tr("Möchten Sie direkt nach dem Import einen Übernahmelauf durchführen?"), TQuestionKind::Confirmation,
                               {qbYes, qbNo}) == qbYes;
    m_runTag = 1;
    SetActivePage(SheetCount() - 1);
    WizFinish->setEnabled(false);
    WizBack->setEnabled(false);
    WizNext->setEnabled(false);
    try {
        RunImport();
        const bool aborted = RunAborted();
        const bool failed = !aborted && RunFailed();
        if (!aborted && !failed && m_commitAfterImport) {
            lTask->setText(Tr("Übernahmelauf..."));
            CommitAfterImport(*m_merge);
        }
        if (!aborted && !failed && cLrtShutdown->isChecked()) {
            RunPowerActionAfterJob(this, TImportWizardOptions::PowerShutdown);
            closing();
            return;
        }
        if (!aborted && !failed && cLrtSuspend->isChecked())
            RunPowerActionAfterJob(this, TImportWizardOptions::PowerSuspend);
        if (aborted) {
            lStatus->setText(Tr("Import vom Benutzer abgebrochen"));
            SetColour(lStatus, Qt::red);
        } else if (failed) {
            lStatus->setText(Tr("Import nicht erfolgreich abgeschlossen"));
            SetColour(lStatus, Qt::red);
            lTask->setText(lStatus->text());
        } else {
            lStatus->setText(Tr("Import erfolgreich abgeschlossen"));
            SetColour(lStatus, QColor(0, 128, 0));
            lTask->setText(lStatus->text());
            lCurrFileA->hide();
        }
        lStatus->show();
        btCheckDup->setVisible(m_tally.ExistingFiles > 0 && !cDeltaMode->isChecked());
        btShowErrors->setVisible(m_tally.InvalidFiles != 0 && SafeFileExists(InvalidFilesListName()));
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("btDoneClick"), &e);
        closing();
        ShowError(QString::fromUtf8(e.what()));
        return;
    }
    closing();
}

void TWizardImportForm::btCancelClick(QObject* sender)
{
    if (m_runTag == 0) {
        CancelClick();
        return;
    }
    if (!m_running) {
        // After the run Cancel is disabled; closing the window only closes it.
        TWizardBaseForm::DoneClick();
        return;
    }
    if (sender) {
        TQuestion q;
        q.Caption = Title();
        q.Text = Tr("Der Assistent ist noch nicht vollständig ausgeführt.\r\nSind Sie sicher, dass Sie den Assistenten jetzt "
                    "abbrechen möchten?");
        q.Kind = TQuestionKind::Confirmation;
        q.Buttons = {qbYes, qbNo};
        if (AskQuestion(q).Button != qbYes)
            return;
    }
    WizFinish->setEnabled(true);
    WizFinish->setText(Tr("S&chließen"));
    WizCancel->setEnabled(false);
    m_cancelled = true;
    AbortRun();
    if (!sender)
        close();
}

bool TWizardImportForm::SourceTextValid(const QString& text) const
{
    return ImportSourceTextValid(text);
}

bool TWizardImportForm::RunAborted() const
{
    return m_merge && m_merge->AbortFlag != 0;
}

void TWizardImportForm::AbortRun()
{
    m_merge->Abort();
}

void TWizardImportForm::reject()
{
    if (m_running) {
        btCancelClick(this);
        return;
    }
    if (m_runTag == 1) {
        TWizardBaseForm::DoneClick();
        return;
    }
    TWizardBaseForm::reject();
}

void ShowImportWizard(QWidget* owner)
{
    TWizardImportForm* w = CreateMmkForm<TWizardImportForm>(owner, Tr("Musikimport"), QStringLiteral("ImportWizard"));
    w->exec();
    delete w;
}
