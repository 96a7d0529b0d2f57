/*
 * Collects options for an iTunes export, stores them and runs the export inside a transaction
 * supplied by the caller. FormCreate fills the lists, restores the saved options and ends in
 * automation mode, so a switch to the XML file has to come after it. OK, or a timer on the first
 * show, leads to btnOKClick, which copies the controls into a TiTunesAccess object and gets
 * progress, status and questions back through callbacks. Meanwhile m_running and m_access make
 * reject cancel the run instead of closing the dialog. A local guard object restores the controls
 * and ends the transaction however the run ends.
 */
#include "sync/ui/ITunesExportForm.h"

#include "core/Language.h"
#include "core/Logging.h"
#include "core/QuestionService.h"
#include "core/SystemUtils.h"
#include "core/TextUtils.h"
#include "core/Translator.h"
#include "core/ui/FormScaling.h"
#include "core/ui/FormStorage.h"
#include "core/ui/WindowHelpers.h"
#include "database/MRUList.h"
#include "database/TagSupport.h"
#include "explorer/MP3Explorer.h"
#include "sync/ITunesAccess.h"
#include "sync/ITunesExportOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {

constexpr const char* kSender = "ITunesExportForm";
// Pixels the dialog loses in settings mode, where the compare box and the status, progress and
// time rows are hidden.
constexpr int kSettingsModeHeight = 87;

const TTranslator Tr("TITunesExportForm");

// Formats a count with thousands separators for the messages: 1234 becomes "1,234" when the
// language is ENU and "1.234" otherwise, German being the fallback.
QString Count(int n)
{
    const QLocale locale(CurrentLanguage() == QLatin1String("ENU") ? QLocale::English : QLocale::German);
    return locale.toString(n);
}

} // namespace

// Builds the controls at fixed coordinates for a 560 x 600 design and wires them up. Positions
// inside a group box count from that box, not from the dialog. No options or list entries are
// loaded here; that waits for FormCreate.
TITunesExportForm::TITunesExportForm(QWidget* parent, const QString& name) : TDialogBaseForm(parent, name)
{
    setWindowTitle(Tr("iTunes aktualisieren"));
    lblDialog->setText(Tr("iTunes aktualisieren"));
    lblDialogDescription->setText(
        Tr("Exportieren Sie Ihre Änderungen nach iTunes. Hierzu ist es erforderlich, dass iTunes auf diesem Rechner installiert ist."));
    ResizeDesignedDialog(this, 560, 600);
    auto box = [](QWidget* parent, const char* objectName, const QString& text, int x, int y, int w) {
        auto* c = new QCheckBox(text, parent);
        c->setObjectName(QLatin1String(objectName));
        c->setGeometry(x, y, w, 19);
        return c;
    };
    auto* lLibrary = new QLabel(Tr("Zu exportierende Bibliothek:"), this);
    lLibrary->setGeometry(8, 76, 200, 21);
    cbLibrary = new QComboBox(this);
    cbLibrary->setObjectName(QStringLiteral("cbLibrary"));
    cbLibrary->setGeometry(210, 76, 342, 22);

    // Has no title yet: SetCOMMode sets it, because the wording depends on the mode.
    gbTags = new QGroupBox(this);
    gbTags->setObjectName(QStringLiteral("gbTags"));
    gbTags->setGeometry(8, 104, 544, 158);
    cArtist = box(gbTags, "cArtist", Tr("Interpret"), 10, 20, 170);
    cAlbum = box(gbTags, "cAlbum", Tr("Album"), 10, 40, 170);
    cTitle = box(gbTags, "cTitle", Tr("Titel"), 10, 60, 170);
    cRating = box(gbTags, "cRating", Tr("Bewertungen"), 10, 80, 170);
    cGenre = box(gbTags, "cGenre", Tr("Genre"), 190, 20, 170);
    cNumber = box(gbTags, "cNumber", Tr("Titel- und CD-Nummer"), 190, 40, 170);
    cComposer = box(gbTags, "cComposer", Tr("Komponist"), 190, 60, 170);
    cCompilation = box(gbTags, "cCompilation", Tr("iTunesCompilation"), 190, 80, 170);
    cUseDiscNumber = box(gbTags, "cUseDiscNumber", Tr("CD-Nummer in Albumname integrieren, z.B. \"Albumname (disc 2)\""), 10, 104, 524);
    lToken = new QLabel(Tr("Bezeichner für die CD"), gbTags);
    lToken->setObjectName(QStringLiteral("lToken"));
    lToken->setGeometry(30, 130, 160, 19);
    sDiscIDToken = new QLineEdit(gbTags);
    sDiscIDToken->setObjectName(QStringLiteral("sDiscIDToken"));
    sDiscIDToken->setGeometry(190, 128, 120, 22);
    Button1 = new QPushButton(Tr("Standard"), gbTags);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(316, 127, 80, 24);

    gbLibrary = new QGroupBox(Tr(" iTunes Mediathek "), this);
    gbLibrary->setObjectName(QStringLiteral("gbLibrary"));
    gbLibrary->setGeometry(8, 268, 544, 128);
    cAppendFiles = box(gbLibrary, "cAppendFiles", Tr("Neue Titel zur iTunes Datenbank hinzufügen"), 10, 20, 520);
    cUpdateFilenames = box(gbLibrary, "cUpdateFilenames", Tr("Dateinamen in iTunes Hauptsammlung aktualisieren"), 10, 40, 520);
    auto* lMissing = new QLabel(Tr("Nicht existierende Dateien...."), gbLibrary);
    lMissing->setGeometry(10, 62, 300, 17);
    // The three radio buttons share gbLibrary as parent, which is what makes Qt treat them as one
    // exclusive group. Another parent for one of them would let two be checked at once.
    auto radio = [this](const char* objectName, const QString& text, int y, int w) {
        auto* r = new QRadioButton(text, gbLibrary);
        r->setObjectName(QLatin1String(objectName));
        r->setGeometry(24, y, w, 19);
        return r;
    };
    cIgnoreDeleted = radio("cIgnoreDeleted", Tr("...in iTunes belassen (nicht ändern)"), 80, 500);
    cDeleteFiles = radio("cDeleteFiles", Tr("...aus iTunes Datenbank löschen"), 98, 240);
    cFlagDeleted = radio("cFlagDeleted", Tr("...mit Kategorie kennzeichnen:"), 98, 240);
    // Moves the button from the left column to the right one, directly above the category box at y
    // = 98 that belongs to it.
    cFlagDeleted->move(260, 80);
    cFlagDeletedCategory = new QComboBox(gbLibrary);
    cFlagDeletedCategory->setObjectName(QStringLiteral("cFlagDeletedCategory"));
    cFlagDeletedCategory->setEditable(true);
    cFlagDeletedCategory->setGeometry(280, 98, 250, 22);

    gbPlaylists = new QGroupBox(Tr(" iTunes Playlisten "), this);
    gbPlaylists->setObjectName(QStringLiteral("gbPlaylists"));
    gbPlaylists->setGeometry(8, 402, 544, 66);
    cUpdatePlaylists = box(gbPlaylists, "cUpdatePlaylists", Tr("Dateinamen in Playlisten aktualisieren"), 10, 20, 520);
    cCleanPlaylists = box(gbPlaylists, "cCleanPlaylists", Tr("Nicht existierende Dateien aus den Playlisten löschen"), 10, 40, 520);
    // The playlist backup of the export stays off (the backup dialog does it);
    // its controls keep their stored state.
    cExportPlaylists = box(gbPlaylists, "cExportPlaylists", Tr("Alle Playlisten aus iTunes in m3u-Playlisten in dieses Verzeichnis exportieren:"),
                           10, 60, 520);
    sPlaylistFolder = new QLineEdit(gbPlaylists);
    sPlaylistFolder->setObjectName(QStringLiteral("sPlaylistFolder"));
    btSelectFolder = new QPushButton(Tr("Auswählen"), gbPlaylists);
    btSelectFolder->setObjectName(QStringLiteral("btSelectFolder"));
    // An explicit hide keeps these three hidden when the dialog itself is shown. The group box is
    // 66 high and has room for the two visible rows only.
    for (QWidget* w : {static_cast<QWidget*>(cExportPlaylists), static_cast<QWidget*>(sPlaylistFolder), static_cast<QWidget*>(btSelectFolder)})
        w->hide();

    cCompare = box(this, "cCompare", Tr("Nur vergleichen und Protokoll erstellen, iTunes-Datenbank nicht verändern"), 8, 474, 544);
    lStatus = new QLabel(this);
    lStatus->setObjectName(QStringLiteral("lStatus"));
    lStatus->setGeometry(8, 496, 544, 17);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(8, 516, 544, 14);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setValue(0);
    Label1 = new QLabel(Tr("Vertrichen:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 532, 70, 17);
    lElapsed = new QLabel(QStringLiteral("00:00:00"), this);
    lElapsed->setObjectName(QStringLiteral("lElapsed"));
    lElapsed->setGeometry(80, 532, 120, 17);
    Label2 = new QLabel(Tr("Verbleibend:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(300, 532, 80, 17);
    lRemaining = new QLabel(QStringLiteral("00:00:00"), this);
    lRemaining->setObjectName(QStringLiteral("lRemaining"));
    lRemaining->setGeometry(380, 532, 120, 17);
    btnOK->setText(Tr("&Starten"));
    btnCancel->setText(Tr("S&chließen"));
    // Fires once, 800 ms after FormShow starts it, so that the dialog is on screen before an
    // automatic export begins.
    AutoExportTimer = new QTimer(this);
    AutoExportTimer->setObjectName(QStringLiteral("AutoExportTimer"));
    AutoExportTimer->setInterval(800);
    AutoExportTimer->setSingleShot(true);

    connect(AutoExportTimer, &QTimer::timeout, this, [this] { RunLogged([this] { btnOKClick(); }); });
    // toggled fires only when the state changes, so loadOptions sets the enabled state of these
    // two controls itself as well.
    connect(cUseDiscNumber, &QCheckBox::toggled, this, [this](bool on) {
        lToken->setEnabled(on);
        sDiscIDToken->setEnabled(on);
    });
    connect(Button1, &QPushButton::clicked, this, [this] { sDiscIDToken->setText(QStringLiteral("disc")); });
    // A change of selection calls updateDependent twice, for the button going off and the one
    // going on. That does no harm, as it only derives states from the current checks.
    for (QRadioButton* r : {cIgnoreDeleted, cDeleteFiles, cFlagDeleted})
        connect(r, &QRadioButton::toggled, this, [this] { updateDependent(); });
    connect(cExportPlaylists, &QCheckBox::toggled, this, [this] { updateDependent(); });
}

// Defined here and not in the header, because the unique_ptr member needs the complete TMRUList
// type to delete its object.
TITunesExportForm::~TITunesExportForm() = default;

// Turns the explorer's transaction into the two callbacks of a run. The lambdas keep the bare
// pointer, so the explorer has to outlive any run started from this dialog. Null clears both
// callbacks.
void TITunesExportForm::SetExplorer(TMP3Explorer* explorer)
{
    if (explorer)
        SetRunTransaction([explorer] { explorer->BeginTrans(); }, [explorer] { explorer->EndTrans(true); });
    else
        SetRunTransaction({}, {});
}

// Replaces both callbacks together. btnOKClick tests begin to decide whether to run at all, while
// an empty end is simply skipped when the run finishes.
void TITunesExportForm::SetRunTransaction(std::function<void()> begin, std::function<void()> end)
{
    m_beginTrans = std::move(begin);
    m_endTrans = std::move(end);
}

// The order matters: loadOptions can only select a stored library once fillLibraries has added the
// entries, and SetCOMMode comes last because it derives enabled states from the restored checks.
// m_categories is created here, so btnOKClick must not be called earlier.
void TITunesExportForm::FormCreate()
{
    TDialogBaseForm::FormCreate();
    fillLibraries();
    m_categories = std::make_unique<TMRUList>(QStringLiteral("MRU/ITunesExportCategory"), 15);
    cFlagDeletedCategory->addItems(m_categories->Items());
    // With nothing remembered yet, a default category goes into both the stored list and the box.
    // The box was filled from the list a line earlier and would otherwise stay empty, leaving
    // index 0 without an entry.
    if (m_categories->Items().isEmpty()) {
        m_categories->Add(QStringLiteral("Melomark"));
        cFlagDeletedCategory->addItem(QStringLiteral("Melomark"));
    }
    cFlagDeletedCategory->setCurrentIndex(0);
    SetDialogImage(106);
    loadOptions();
    SetCOMMode(true);
}

// Offers the whole collection under the value -1, then the libraries found, leaving out the one
// with Id 1. The number stored with each entry is what saveOptions and the run read back. With the
// whole collection as the only entry there is nothing to choose, so the box is disabled.
void TITunesExportForm::fillLibraries()
{
    cbLibrary->clear();
    cbLibrary->addItem(Tr("Gesamte Sammlung"), -1);
    TTagList libraries;
    RunLogged([&] { TTagSupport::GetTagList(true, false, libraries); });
    for (const TTagEntry& e : libraries)
        if (e.Id != 1)
            cbLibrary->addItem(e.Name, e.Id);
    cbLibrary->setCurrentIndex(0);
    cbLibrary->setEnabled(cbLibrary->count() > 1);
}

// Copies the stored options into the controls. The category for missing files is not among them;
// it comes from m_categories in FormCreate.
void TITunesExportForm::loadOptions()
{
    const TITunesExportOptions options = TITunesExportOptions::Load();
    cArtist->setChecked(options.TagArtist);
    cAlbum->setChecked(options.TagAlbum);
    cTitle->setChecked(options.TagTitle);
    cRating->setChecked(options.Rating);
    cGenre->setChecked(options.TagGenre);
    cNumber->setChecked(options.TagNumber);
    cComposer->setChecked(options.TagComposer);
    cCompilation->setChecked(options.TagCompilation);
    cUseDiscNumber->setChecked(options.UseDiscNumber);
    sDiscIDToken->setText(options.DiscToken);
    // Needed because setChecked emits no toggled signal if the box already had that state. An
    // unchecked box that stays unchecked would leave the token field enabled.
    lToken->setEnabled(cUseDiscNumber->isChecked());
    sDiscIDToken->setEnabled(cUseDiscNumber->isChecked());
    SelectComboItemByObject(cbLibrary, options.Library);
    cUpdateFilenames->setChecked(options.UpdateFilenames);
    // Restored in this order, each selection clearing the others; with
    // nothing stored the missing tracks stay in iTunes: deleting them is a
    // choice the user makes.
    if (options.DeleteFlag)
        cFlagDeleted->setChecked(true);
    if (options.DeleteNone)
        cIgnoreDeleted->setChecked(true);
    // The last check wins: if both DeleteNone and Delete are stored, cIgnoreDeleted is checked
    // first and then cleared again by cDeleteFiles.
    if (options.Delete)
        cDeleteFiles->setChecked(true);
    if (!cFlagDeleted->isChecked() && !cIgnoreDeleted->isChecked() && !cDeleteFiles->isChecked())
        cIgnoreDeleted->setChecked(true);
    cAppendFiles->setChecked(options.Append);
    cUpdatePlaylists->setChecked(options.UpdatePlaylists);
    cCleanPlaylists->setChecked(options.CleanPlaylists);
    // Unchecked whatever is stored, so updateDependent keeps the folder field disabled. The folder
    // text is still loaded and saved, so it survives a round trip through the dialog.
    cExportPlaylists->setChecked(false);
    sPlaylistFolder->setText(options.PlaylistBackupDir);
    cCompare->setChecked(options.Check);
}

// Starts from a default object, not from the stored options, so an option added later must be
// copied here as well as in loadOptions or its stored value is not carried over. Checks are saved
// as they stand, even for controls that SetCOMMode has disabled.
void TITunesExportForm::saveOptions()
{
    TITunesExportOptions options;
    options.TagArtist = cArtist->isChecked();
    options.TagAlbum = cAlbum->isChecked();
    options.TagTitle = cTitle->isChecked();
    options.Rating = cRating->isChecked();
    options.TagGenre = cGenre->isChecked();
    options.TagNumber = cNumber->isChecked();
    options.TagComposer = cComposer->isChecked();
    options.TagCompilation = cCompilation->isChecked();
    options.UseDiscNumber = cUseDiscNumber->isChecked();
    options.DiscToken = sDiscIDToken->text();
    options.Library = cbLibrary->currentData().toInt();
    options.UpdateFilenames = cUpdateFilenames->isChecked();
    options.DeleteFlag = cFlagDeleted->isChecked();
    options.DeleteNone = cIgnoreDeleted->isChecked();
    options.Delete = cDeleteFiles->isChecked();
    options.Append = cAppendFiles->isChecked();
    options.UpdatePlaylists = cUpdatePlaylists->isChecked();
    options.CleanPlaylists = cCleanPlaylists->isChecked();
    options.ExportPlaylist = cExportPlaylists->isChecked();
    options.PlaylistBackupDir = sPlaylistFolder->text();
    options.Check = cCompare->isChecked();
    options.Save();
}

// Adapts the heading to the XML mode, so SetCOMMode has to be called before the dialog shows. Only
// the first show can start the automatic export; hiding and showing the dialog again does not
// start another.
void TITunesExportForm::FormShow()
{
    TDialogBaseForm::FormShow();
    if (!m_comMode) {
        lblDialog->setText(Tr("iTunes XML-Datei aktualisieren"));
        lblDialogDescription->setText(Tr("Exportieren Sie Ihre Änderungen in die iTunes XML-Datenbank"));
    }
    if (m_firstShow && AutoExport)
        AutoExportTimer->start();
    m_firstShow = false;
}

// Enables the controls that count only with automation. Their checks are kept when disabled, which
// is why btnOKClick combines each of these options with m_comMode before passing it on.
void TITunesExportForm::SetCOMMode(bool on)
{
    m_comMode = on;
    for (QWidget* w : {static_cast<QWidget*>(cDeleteFiles), static_cast<QWidget*>(cAppendFiles), static_cast<QWidget*>(cUpdatePlaylists),
                       static_cast<QWidget*>(cExportPlaylists), static_cast<QWidget*>(cCleanPlaylists)})
        w->setEnabled(on);
    gbTags->setTitle(on ? Tr(" Tags aktualisieren ") + Tr("(abartig langsam bei großen Sammlungen)") + QLatin1Char(' ')
                        : Tr(" Tags aktualisieren "));
    updateDependent();
}

void TITunesExportForm::SetSettingsMode(bool on)
{
    // A repeated call with the same value must not get past here, as it would change the height a
    // second time.
    if (on == m_settingsMode)
        return;
    m_settingsMode = on;
    btnOK->setText(on ? Tr("Ok") : Tr("&Starten"));
    btnCancel->setText(on ? Tr("Abbrechen") : Tr("S&chließen"));
    const int delta = on ? -kSettingsModeHeight : kSettingsModeHeight;
    // The minimum has to drop before the resize, or it would stop the dialog from shrinking. From
    // a height of 600, settings mode gives 600 - 87 = 513. The lower bound of 0 avoids a negative
    // minimum, which Qt does not accept.
    setMinimumHeight(qMax(0, minimumHeight() + delta));
    resize(width(), height() + delta);
    for (QWidget* w : {static_cast<QWidget*>(cCompare), static_cast<QWidget*>(lStatus), static_cast<QWidget*>(ProgressBar1),
                       static_cast<QWidget*>(Label1), static_cast<QWidget*>(lElapsed), static_cast<QWidget*>(Label2),
                       static_cast<QWidget*>(lRemaining)})
        w->setVisible(!on);
}

// Derives enabled states from the checks and the mode and changes nothing else, so it can be
// called at any time and as often as needed.
void TITunesExportForm::updateDependent()
{
    sPlaylistFolder->setEnabled(cExportPlaylists->isChecked() && m_comMode);
    btSelectFolder->setEnabled(sPlaylistFolder->isEnabled() && m_comMode);
    cFlagDeletedCategory->setEnabled(cFlagDeleted->isChecked());
}

// Asked by the access object through its ConfirmDelete callback, with the number of tracks
// concerned. Only an explicit Yes returns true. One track has its own sentence, since the plural
// text would not fit.
bool TITunesExportForm::confirmDelete(int count)
{
    const QString text = count == 1
        ? Tr("1 Titel in iTunes verweist auf eine nicht mehr vorhandene Datei. Möchten Sie ihn jetzt aus der iTunes Datenbank löschen?")
        : Tr("%1 Titel in iTunes verweisen auf nicht mehr vorhandene Dateien. Möchten Sie diese Titel jetzt aus der iTunes Datenbank "
             "löschen?")
              .arg(Count(count));
    return MessageBoxQuestion(text, TQuestionKind::Confirmation, {qbYes, qbNo}) == qbYes;
}

// Replaces the default reaction to OK, so the dialog stays open after an export. Only the settings
// mode closes it, from within btnOKClick.
void TITunesExportForm::accept()
{
    RunLogged([this] { btnOKClick(); });
}

// During a run the dialog must stay, because btnOKClick is still on the stack and its callbacks
// use the controls. The run is asked to cancel and the button is disabled against further clicks
// until the guard in btnOKClick enables it again.
void TITunesExportForm::reject()
{
    if (m_running) {
        if (m_access)
            m_access->Cancel();
        btnCancel->setEnabled(false);
        return;
    }
    TDialogBaseForm::reject();
}

// Checks the input, saves the options, then either closes (settings mode), stops (no transaction
// set) or runs the export in this same call. It returns only when the run and its closing messages
// are over.
void TITunesExportForm::btnOKClick()
{
    // The OK button and the timer both lead here; a second run must not start while one is active.
    if (m_running)
        return;
    // A category is required only if tracks are to be marked with it. Spaces alone count as empty.
    // The check precedes saving, so it holds in settings mode too.
    if (cFlagDeleted->isChecked() && cFlagDeletedCategory->currentText().trimmed().isEmpty()) {
        cFlagDeletedCategory->setFocus();
        ShowError(Tr("Ungültiger Wert"));
        return;
    }
    // Lets the first time estimate of the run through at once, as the current time is far more
    // than one second past 0.
    m_lastTimeUpdate = 0;
    m_categories->Add(cFlagDeletedCategory->currentText());
    saveOptions();
    if (m_settingsMode) {
        // The qualified call reaches the base class directly. A plain accept() would come back to
        // this method without end.
        TDialogBaseForm::accept();
        return;
    }
    if (!m_beginTrans)
        return;
    m_beginTrans();
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Connecting iTunes..."));
    // Declared before the guard below and therefore destroyed after it, so m_access is already
    // null when the object goes away.
    auto access = std::make_unique<TiTunesAccess>();
    m_access = access.get();
    m_running = true;
    // A cancelled or failed run therefore leaves the summary empty.
    m_summary.clear();
    btnCancel->setText(Tr("Abbrechen"));
    QList<QPointer<QObject>> objects;
    QList<int> states;
    SetFormInputEnabled(this, false, objects, states, btnCancel);
    // Must follow the call that disables the form, so that status and times stay readable during
    // the run.
    for (QWidget* w : {static_cast<QWidget*>(lStatus), static_cast<QWidget*>(Label1), static_cast<QWidget*>(lElapsed),
                       static_cast<QWidget*>(Label2), static_cast<QWidget*>(lRemaining)})
        w->setEnabled(true);
    // Its destructor runs on each way out: XML file not loaded, exception, run not completed or
    // normal end. The transaction is thus ended after a failure too, and it stays open until the
    // closing message boxes are answered. No exception may leave the destructor, as that would
    // terminate the program.
    struct Cleanup {
        TITunesExportForm* f;
        QList<QPointer<QObject>>& objects;
        QList<int>& states;
        ~Cleanup()
        {
            SetFormInputEnabled(f, true, objects, states, f->btnCancel);
            f->btnCancel->setText(Tr("S&chließen"));
            f->btnCancel->setEnabled(true);
            f->m_running = false;
            f->m_access = nullptr;
            RunLogged([this] {
                if (f->m_endTrans)
                    f->m_endTrans();
            });
        }
    } cleanup{this, objects, states};
    TiTunesAccess& a = *access;
    a.ImportNewTracks = false;
    a.ShowTimeInStatus = false;
    a.UpdateMode = 1;
    a.LibraryID = cbLibrary->currentData().toInt();
    a.UpdateFilenames = cUpdateFilenames->isChecked();
    a.SyncArtist = cArtist->isChecked();
    a.SyncAlbum = cAlbum->isChecked();
    a.SyncTitle = cTitle->isChecked();
    a.SyncRating = cRating->isChecked();
    a.SyncGenre = cGenre->isChecked();
    a.SyncTrackNumber = cNumber->isChecked();
    a.SyncComposer = cComposer->isChecked();
    a.SyncCompilation = cCompilation->isChecked();
    a.UseDiscText = cUseDiscNumber->isChecked();
    a.SetDiscText(sDiscIDToken->text());
    a.RelocatePlaylistTracks = cUpdatePlaylists->isChecked() && m_comMode;
    a.CleanPlaylists = cCleanPlaylists->isChecked() && m_comMode;
    a.BackupPlaylists = false;
    a.AppendNewTracks = cAppendFiles->isChecked() && m_comMode;
    // The radio buttons exclude each other, so deleting and marking are never both requested; with
    // cIgnoreDeleted both are false. Marking does not depend on the mode.
    a.DeleteMissingTracks = cDeleteFiles->isChecked() && m_comMode;
    a.MarkCategory = cFlagDeletedCategory->currentText();
    a.MarkInsteadOfDelete = cFlagDeleted->isChecked();
    a.ConfirmDelete = [this](int count) { return confirmDelete(count); };
    // Negative values are ignored. The maximum is set before the value and the value is capped,
    // because QProgressBar ignores a value outside its range: 120 of 100 is shown as 100.
    a.SetOnProgress([this](int position, int maximum) {
        if (position < 0 || maximum < 0)
            return;
        if (ProgressBar1->maximum() != maximum)
            ProgressBar1->setMaximum(maximum);
        ProgressBar1->setValue(qMin(position, maximum));
    });
    a.SetOnStatus([this](const QString& text) {
        lStatus->setText(text);
        // Paints at once, without waiting for control to return to the event loop.
        lStatus->repaint();
    });
    // Updates the time labels at most once a second: after an update at 10.0 s, a call at 10.4 s
    // is dropped and one at 11.0 s is shown.
    a.OnTimeEstimate = [this](double elapsed, double remaining) {
        const double now = QDateTime::currentMSecsSinceEpoch() / 1000.0;
        if (now - m_lastTimeUpdate < 1.0)
            return;
        m_lastTimeUpdate = now;
        lElapsed->setText(FormatDaysAndTime(elapsed));
        lRemaining->setText(FormatElapsedDays(remaining));
    };
    a.SetCompareOnly(cCompare->isChecked());
    try {
        if (m_comMode) {
            a.ExportLibraryCOM();
        } else {
            if (!a.LoadLibraryXML(XMLFileName))
                return;
            a.UpdateLibrary();
        }
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("btnOKClick"), &e);
        lStatus->setText(QString::fromUtf8(e.what()));
        ShowError(QString::fromUtf8(e.what()));
        return;
    }
    if (!a.RunCompleted)
        return;
    // All five counts go into one arg call, which fills the placeholders in a single pass. %3
    // takes the count of files not found.
    m_summary = Tr("Export beendet.\r\n\r\n%1 Titel aktualisiert,\r\n%2 Titel unverändert,\r\n%3 Datei(en) nicht gefunden.\r\n"
                   "%4 Datei(en) gelöscht\r\n%5 Datei(en) hinzugefügt")
                    .arg(Count(a.UpdatedCount), Count(a.UnchangedCount), Count(a.FailedCount), Count(a.DeletedCount), Count(a.AddedCount));
    if (MessageBoxQuestion(m_summary + QStringLiteral("\r\n\r\n") + Tr("Möchten Sie die Protokolldatei anzeigen?"), TQuestionKind::Information,
                           {qbYes, qbNo})
        == qbYes) {
        const QString log = TiTunesAccess::ITunesLogFileName();
        // If the log cannot be opened, its path is shown so that the user can find it.
        if (!ShellOpen(QFile::encodeName(log)))
            MessageBoxQuestion(Tr("Die Protokolldatei kann nicht geöffnet werden: %1").arg(log), TQuestionKind::Information, {qbOK});
    }
}
