/*
 * Extends the folder import wizard with an options page and a run that reads from iTunes.
 * SetITunesAccess switches the form over; without an access the overrides fall back to the folder
 * import. On finish, DoneClick collects the options, stores them, configures the access and lets
 * the base start the run. The base gets the iTunes work through PrepareRun, which puts a function
 * in place of the folder scan. m_loaded and the access's own flags then tell whether the run
 * failed or was cancelled.
 */
#include "sync/ui/WizardImportITunesForm.h"

#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/Translator.h"
#include "database/Settings.h"
#include "import/ImportReports.h"
#include "import/Merge.h"
#include "import/ui/WizardWidgets.h"
#include "sync/ITunesAccess.h"
#include "sync/ITunesImportRun.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace wizardwidgets;

namespace {

const TTranslator Tr("TWizardImportiTunesForm");

// The options page sits between the quick-import page and the energy page.
constexpr int kOptionsPage = 6;

} // namespace

TWizardImportiTunesForm::TWizardImportiTunesForm(QWidget* parent, const QString& title, const QString& wizardName)
    : TWizardImportForm(parent, title, wizardName)
{
    setWindowTitle(Tr("Musik aus iTunes importieren"));
    TabSheet7 = Sheet(this, "TabSheet7", Tr("iTunes Optionen"));
    auto* tags = new QGroupBox(Tr(" Tags aktualisieren "), TabSheet7);
    tags->setGeometry(16, 20, 390, 104);
    cRating = Make<QCheckBox>(tags, "cRating", Tr("Bewertungen"), QRect(10, 18, 180, 19));
    cArtist = Make<QCheckBox>(tags, "cArtist", Tr("Interpret"), QRect(10, 38, 180, 19));
    cAlbum = Make<QCheckBox>(tags, "cAlbum", Tr("Album"), QRect(10, 58, 180, 19));
    cTitle = Make<QCheckBox>(tags, "cTitle", Tr("Titel"), QRect(10, 78, 180, 19));
    cGenre = Make<QCheckBox>(tags, "cGenre", Tr("Genre"), QRect(200, 18, 180, 19));
    cNumber = Make<QCheckBox>(tags, "cNumber", Tr("Titel-Nummer"), QRect(200, 38, 180, 19));
    cComposer = Make<QCheckBox>(tags, "cComposer", Tr("Komponist"), QRect(200, 58, 180, 19));
    auto* more = new QGroupBox(Tr(" Weitere Optionen "), TabSheet7);
    more->setGeometry(16, 132, 390, 84);
    // The delete option's text is longer than a line of the page: the box
    // carries it for the accessibility tools, a wrapping label shows it.
    const QString deleteText = Tr("Entferne Titel aus Datenbank, die nicht in iTunes vorhanden sind");
    cDeleteFiles = Make<QCheckBox>(more, "cDeleteFiles", QString(), QRect(10, 18, 20, 19));
    cDeleteFiles->setAccessibleName(deleteText);
    auto* deleteLabel = new QLabel(deleteText, more);
    deleteLabel->setObjectName(QStringLiteral("lDeleteFiles"));
    deleteLabel->setWordWrap(true);
    deleteLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    deleteLabel->setGeometry(30, 20, 350, 32);
    deleteLabel->setEnabled(false);
    cDeleteFiles->setEnabled(false);
    cCompare = Make<QCheckBox>(more, "cCompare", Tr("Nur vergleichen und Protokoll erstellen, nichts verändern"), QRect(10, 56, 370, 19));
    // The clicked signal comes from the user only, so the setChecked calls in FormCreate do not
    // mark the data as changed. cDeleteFiles is left out because it is disabled.
    for (QCheckBox* b : {cRating, cArtist, cAlbum, cTitle, cGenre, cNumber, cComposer, cCompare})
        connect(b, &QCheckBox::clicked, this, [this] { SetDataChanged(true); });
    MoveSheet(TabSheet7, kOptionsPage);

    btShowiTunesLog = Make<QPushButton>(TabSheetProgress, "btShowiTunesLog", Tr("Protokoll zeigen"), QRect(16, 286, 190, 24));
    btShowiTunesLog->hide();
    connect(btShowiTunesLog, &QPushButton::clicked, this, [this] { btShowiTunesLogClick(); });
}

void TWizardImportiTunesForm::FormCreate()
{
    TWizardImportForm::FormCreate();
    m_useCOM = true;
    TITunesImportOptions o;
    // o starts with its default values, which remain if loading does not get as far as the
    // assignment.
    RunLogged([&o] { o = TITunesImportOptions::Load(); });
    cArtist->setChecked(o.Artist);
    cAlbum->setChecked(o.Album);
    cTitle->setChecked(o.Title);
    cRating->setChecked(o.Rating);
    cGenre->setChecked(o.Genre);
    cNumber->setChecked(o.Number);
    cComposer->setChecked(o.Composer);
    cDeleteFiles->setChecked(false);
    cCompare->setChecked(o.Compare);
    {
        // The blocker keeps the preselection from running the library combo's handlers. A stored
        // library that is no longer in the list gives -1, and the first entry is taken.
        const QSignalBlocker block(cbLibraryA);
        const int i = cbLibraryA->findData(o.Library);
        cbLibraryA->setCurrentIndex(i >= 0 ? i : 0);
    }
    // The iTunes import always detects compilations itself.
    cSamplerDetection->setChecked(true);
    for (QRadioButton* b : {cSamplerDetection, cUseCPIL, cSamplerDetectionDeactivated})
        b->setEnabled(false);
    // These two come last: the sampler controls follow the boxes set above, and the form then
    // starts as unchanged.
    UpdateSamplerControls();
    SetDataChanged(false);
}

void TWizardImportiTunesForm::SetITunesAccess(TiTunesAccess* access)
{
    m_access = access;
    applySourceState();
}

void TWizardImportiTunesForm::SetUseITunesCOM(bool on)
{
    m_useCOM = on;
    applySourceState();
}

void TWizardImportiTunesForm::SetLibraryXmlFile(const QString& path)
{
    SetUseITunesCOM(false);
    sSourceDirA->setEditText(path);
}

// With an access the folder controls are locked and only the music-files choice stays open. Both
// setters call this, so they may be used in either order. The source text is replaced only in
// automation mode, which leaves an XML path alone.
void TWizardImportiTunesForm::applySourceState()
{
    const bool with = m_access != nullptr;
    for (QWidget* w : std::initializer_list<QWidget*>{sSourceDirA, btSelectSource, cScanSubfolders, rImportAllFiles, rImportFileTypes,
                                                      cImportPlaylists})
        w->setEnabled(!with);
    rImportOnlyMusicFiles->setEnabled(with);
    if (with && m_useCOM)
        sSourceDirA->setEditText(QStringLiteral("iTunes"));
}

// In automation mode the text is just the word "iTunes" and needs no check; in XML mode it must
// name an existing file.
bool TWizardImportiTunesForm::SourceTextValid(const QString& text) const
{
    if (!m_access)
        return TWizardImportForm::SourceTextValid(text);
    if (m_useCOM)
        return true;
    // The file itself is read by the run; here only whether there is one.
    const QFileInfo fi(text);
    return !text.isEmpty() && fi.isFile();
}

void TWizardImportiTunesForm::AdjustOptionsToStore(TImportWizardOptions& o) const
{
    // The folder import's source and compilation choice stay as they were
    // stored: this wizard's source is iTunes, and its compilation choice is
    // fixed.
    TSettings* s = TMerge::EngineSettings();
    // Without settings there is nothing stored to restore, and o keeps what the caller put in.
    if (!s)
        return;
    const TImportWizardOptions stored = LoadImportWizardOptions(*s);
    o.SourceDir = stored.SourceDir;
    o.ScanSubfolders = stored.ScanSubfolders;
    o.SamplerMode = stored.SamplerMode;
}

void TWizardImportiTunesForm::PrepareRun(TImportRunParams& p, TImportRunTally& tally)
{
    if (!m_access)
        return;
    m_loaded = true;
    p.SourceDir = sSourceDirA->currentText();
    p.CompareOnly = m_access->CompareOnly;
    const bool com = m_useCOM;
    // The function below runs later, so it takes copies of the source, tags and library. tally is
    // held by reference and has to live until the run is over.
    const QString xml = p.SourceDir, tags = p.UserTags;
    const int library = p.Library;
    p.SourceRun = [this, &tally, com, xml, tags, library](TMerge& m) {
        // m_loaded is false while the import runs. If RunITunesImport throws, it stays false and
        // RunFailed reports the failure.
        m_loaded = false;
        m_loaded = RunITunesImport(m, *m_access, com, xml, tags, library, tally);
    };
}

void TWizardImportiTunesForm::AbortRun()
{
    if (m_access)
        m_access->Cancel();
    else
        TWizardImportForm::AbortRun();
}

bool TWizardImportiTunesForm::RunAborted() const
{
    return TWizardImportForm::RunAborted() || (m_access && m_access->Cancelled());
}

// A failure needs a started run: before that, m_loaded is true and RunCompleted says nothing yet.
// Folder imports without an access are not judged here.
bool TWizardImportiTunesForm::RunFailed() const
{
    return m_access && RunStarted() && (!m_loaded || !m_access->RunCompleted);
}

void TWizardImportiTunesForm::DoneClick()
{
    // Once a run has started, the click only concerns the base, so the options are not stored and
    // applied again.
    if (RunStarted() || !m_access) {
        TWizardImportForm::DoneClick();
        return;
    }
    TITunesImportOptions o;
    o.Rating = cRating->isChecked();
    o.Artist = cArtist->isChecked();
    o.Album = cAlbum->isChecked();
    o.Title = cTitle->isChecked();
    o.Genre = cGenre->isChecked();
    o.Number = cNumber->isChecked();
    o.Composer = cComposer->isChecked();
    o.DeleteFiles = cDeleteFiles->isChecked();
    o.Compare = cCompare->isChecked();
    // No selected library is stored as -1, which FormCreate turns back into the first entry when
    // the list lacks it.
    o.Library = cbLibraryA->currentIndex() >= 0 ? cbLibraryA->currentData().toInt() : -1;
    RunLogged([&o] { o.Store(); });
    // The access must be configured before the base starts the run, because PrepareRun already
    // reads CompareOnly from it.
    ConfigureITunesAccess(*m_access, o);
    TWizardImportForm::DoneClick();
    // The base can return without having started a run; there is then no log of this run to show.
    if (!RunStarted())
        return;
    const QString log = TiTunesAccess::ITunesLogFileName();
    const bool logExists = SafeFileExists(log);
    // A compare-only run has the log as its result, so it opens by itself. After other runs the
    // button offers it.
    if (o.Compare && logExists)
        OpenReportFile(log);
    btShowiTunesLog->setVisible(logExists);
}

void TWizardImportiTunesForm::btShowiTunesLogClick()
{
    const QString log = TiTunesAccess::ITunesLogFileName();
    // The log can disappear while the dialog is open; the button then goes away and nothing is
    // opened.
    if (!SafeFileExists(log)) {
        btShowiTunesLog->hide();
        return;
    }
    OpenReportFile(log);
}
