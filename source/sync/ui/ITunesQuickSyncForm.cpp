/*
 * Looks for tracks that iTunes has and the database lacks, and for iTunes entries whose files are
 * missing, then imports the former and removes or marks the latter. AutoRunTimer starts Scan
 * shortly after FormCreate; the results stay in m_sync, and UpdateControls derives from them which
 * boxes and buttons can be used. OK goes through accept to btnOKClick, which works once per dialog
 * and calls importNewFiles first. A caller that wants the import inside its own transaction has to
 * call SetExplorer or SetRunTransaction before that. Progress callbacks pump events, so m_running,
 * m_scanned, m_done and m_cancel guard the steps.
 */
#include "sync/ui/ITunesQuickSyncForm.h"

#include "core/AppFolders.h"
#include "core/Language.h"
#include "core/Logging.h"
#include "core/QuestionService.h"
#include "core/SystemUtils.h"
#include "core/Translator.h"
#include "core/ui/FormScaling.h"
#include "core/ui/FormStorage.h"
#include "database/MRUList.h"
#include "explorer/MP3Explorer.h"
#include "import/Merge.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr const char* kSender = "ITunesQuickSyncForm";

const TTranslator Tr("TITunesQuickSyncForm");

// Groups the digits to suit the program language: 12345 becomes "12,345" for ENU and "12.345" for
// any other language.
QString Count(qsizetype n)
{
    const QLocale locale(CurrentLanguage() == QLatin1String("ENU") ? QLocale::English : QLocale::German);
    return locale.toString(qint64(n));
}

// Keeps the dialog painting and its cancel button working during a job in the GUI thread; handlers
// may change the form's flags in here.
void Pump() { QCoreApplication::processEvents(); }

} // namespace

// Builds the controls and connects m_sync to them. The scan itself waits for AutoRunTimer, which
// FormCreate starts.
TITunesQuickSyncForm::TITunesQuickSyncForm(QWidget* parent, const QString& name) : TDialogBaseForm(parent, name)
{
    setWindowTitle(Tr("Neue Titel von iTunes importieren"));
    lblDialog->setText(Tr("Neue Titel von iTunes importieren"));
    lblDialogDescription->setText(Tr("Melomark wird in iTunes nach Titeln suchen, die noch nicht in der Melomark Datenbank vorhanden sind. "
                                     "Falls Melomark hierbei Titel in der iTunes Datenbank findet, die nicht im Dateisystem existieren, so "
                                     "können Sie diese Dateien gleich aus iTunes entfernen lassen."));
    ResizeDesignedDialog(this, 620, 380);
    auto* Label1 = new QLabel(Tr("Status"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 76, 60, 17);
    lStatus = new QLabel(this);
    lStatus->setObjectName(QStringLiteral("lStatus"));
    lStatus->setGeometry(70, 76, 540, 34);
    lStatus->setWordWrap(true);
    lProgress = new QLabel(this);
    lProgress->setObjectName(QStringLiteral("lProgress"));
    lProgress->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lProgress->setGeometry(8, 112, 604, 17);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(8, 132, 604, 14);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setValue(0);

    GroupBox1 = new QGroupBox(Tr(" Neue Dateien in iTunes "), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 152, 604, 70);
    LabelNew = new QLabel(Tr("Anzahl neue Dateien:"), GroupBox1);
    LabelNew->setObjectName(QStringLiteral("LabelNew"));
    LabelNew->setGeometry(10, 20, 300, 17);
    cImportNew = new QCheckBox(Tr("Dateien in Melomark Datenbank importieren"), GroupBox1);
    cImportNew->setObjectName(QStringLiteral("cImportNew"));
    cImportNew->setGeometry(10, 42, 440, 19);
    btShowFilesNew = new QPushButton(Tr("Dateien anzeigen"), GroupBox1);
    btShowFilesNew->setObjectName(QStringLiteral("btShowFilesNew"));
    btShowFilesNew->setGeometry(470, 38, 124, 24);
    btShowFilesNew->setEnabled(false);

    GroupBox2 = new QGroupBox(Tr(" Nicht existierende Dateien in iTunes "), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    GroupBox2->setGeometry(8, 228, 604, 94);
    LabelDeleted = new QLabel(Tr("Anzahl nicht existierender Dateien: "), GroupBox2);
    LabelDeleted->setObjectName(QStringLiteral("LabelDeleted"));
    LabelDeleted->setGeometry(10, 20, 300, 17);
    cRemoveDeleted = new QCheckBox(Tr("Nicht existierende Dateien aus iTunes Datenbank entfernen"), GroupBox2);
    cRemoveDeleted->setObjectName(QStringLiteral("cRemoveDeleted"));
    cRemoveDeleted->setGeometry(10, 42, 450, 19);
    btShowFilesDelete = new QPushButton(Tr("Dateien anzeigen"), GroupBox2);
    btShowFilesDelete->setObjectName(QStringLiteral("btShowFilesDelete"));
    btShowFilesDelete->setGeometry(470, 38, 124, 24);
    btShowFilesDelete->setEnabled(false);
    cFlag = new QCheckBox(Tr("Mit Kategorie kennzeichnen:"), GroupBox2);
    cFlag->setObjectName(QStringLiteral("cFlag"));
    cFlag->setGeometry(10, 66, 220, 19);
    cCategoryName = new QComboBox(GroupBox2);
    cCategoryName->setObjectName(QStringLiteral("cCategoryName"));
    cCategoryName->setEditable(true);
    cCategoryName->setGeometry(232, 64, 362, 22);
    btnOK->setText(Tr("&Start"));
    AutoRunTimer = new QTimer(this);
    AutoRunTimer->setSingleShot(true);
    AutoRunTimer->setInterval(100);

    connect(AutoRunTimer, &QTimer::timeout, this, [this] { RunLogged([this] { Scan(); }); });
    // clicked reports the user's clicks but not setChecked, so UpdateControls can change these
    // boxes without calling itself again.
    for (QCheckBox* c : {cImportNew, cRemoveDeleted, cFlag})
        connect(c, &QCheckBox::clicked, this, [this] { UpdateControls(); });
    connect(btShowFilesNew, &QPushButton::clicked, this, [this] {
        QStringList lines;
        for (const auto& f : m_sync.NewFiles)
            lines << f.first;
        showList(lines, QStringLiteral("ITunesNew.txt"));
    });
    connect(btShowFilesDelete, &QPushButton::clicked, this, [this] { showList(m_sync.MissingFiles, QStringLiteral("ITunesNotFound.txt")); });
    // Calls with a negative position or maximum are dropped and don't pump events either.
    m_sync.OnProgress = [this](int position, int maximum) {
        if (position < 0 || maximum < 0)
            return;
        if (ProgressBar1->maximum() != maximum)
            ProgressBar1->setMaximum(maximum);
        ProgressBar1->setValue(qMin(position, maximum));
        Pump();
    };
    m_sync.OnStatus = [this](const QString& text) {
        lProgress->setText(text);
        Pump();
    };
    // Just reads the flag. A click on cancel gets in when OnProgress or OnStatus pumps the events.
    m_sync.Cancelled = [this] { return m_cancel; };
}

TITunesQuickSyncForm::~TITunesQuickSyncForm() = default;

// Both functions hold the plain pointer, so the explorer must live until an import has run its end
// function. nullptr removes the transaction.
void TITunesQuickSyncForm::SetExplorer(TMP3Explorer* explorer)
{
    if (explorer)
        SetRunTransaction([explorer] { explorer->BeginTrans(); }, [explorer] { explorer->EndTrans(true); });
    else
        SetRunTransaction({}, {});
}

// Set the two as a pair. Either may be empty; importNewFiles tests them before calling.
void TITunesQuickSyncForm::SetRunTransaction(std::function<void()> begin, std::function<void()> end)
{
    m_beginTrans = std::move(begin);
    m_endTrans = std::move(end);
}

void TITunesQuickSyncForm::FormCreate()
{
    TDialogBaseForm::FormCreate();
    m_categories = std::make_unique<TMRUList>(QStringLiteral("MRU/ITunesExportCategory"), 15);
    cCategoryName->addItems(m_categories->Items());
    // With no earlier categories, one default goes into both the stored list and the combo box, so
    // that index 0 below has an entry to select.
    if (cCategoryName->count() == 0) {
        m_categories->Add(QStringLiteral("Melomark"));
        cCategoryName->addItem(QStringLiteral("Melomark"));
    }
    cCategoryName->setCurrentIndex(0);
    btnCancel->setText(Tr("S&chließen"));
    SetDialogImage(106);
    // Nothing has been scanned yet, so this switches off the boxes, the file buttons and OK until
    // Scan has finished.
    UpdateControls();
    AutoRunTimer->start();
}

// Runs once per dialog: m_scanned is set at the end even if the scan was cancelled or threw, and
// later calls return at once.
void TITunesQuickSyncForm::Scan()
{
    if (m_scanned || m_running)
        return;
    m_cancel = false;
    auto access = std::make_unique<TiTunesAccess>();
    // Lent to reject so that it can cancel the access. It is valid while access lives, and End
    // sets it back to null before that ends.
    m_access = access.get();
    m_running = true;
    QList<QPointer<QObject>> objects;
    QList<int> states;
    // objects and states are filled here and handed to the matching call in End, which restores
    // the inputs from them.
    SetFormInputEnabled(this, false, objects, states, btnCancel);
    // Switched on again because these three report on the scan and would look greyed out
    // otherwise.
    for (QWidget* w : {static_cast<QWidget*>(lStatus), static_cast<QWidget*>(lProgress), static_cast<QWidget*>(ProgressBar1)})
        w->setEnabled(true);
    btnCancel->setText(Tr("Abbrechen"));
    lStatus->setText(Tr("Suche nach Titeln läuft..."));
    lStatus->setStyleSheet(QStringLiteral("color: green; font-weight: bold"));
    QPointer<TITunesQuickSyncForm> self(this);
    bool nothing = false;
    {
        // A destructor does the unlocking so that it also happens when the scan throws.
        // UpdateControls comes last: it needs the final flags, and it corrects the enabled states
        // that were just restored from before the scan.
        struct End {
            TITunesQuickSyncForm* f;
            QList<QPointer<QObject>>& objects;
            QList<int>& states;
            ~End()
            {
                f->m_running = false;
                f->m_scanned = true;
                SetFormInputEnabled(f, true, objects, states, f->btnCancel);
                f->btnCancel->setEnabled(true);
                f->btnCancel->setText(Tr("S&chließen"));
                f->m_access = nullptr;
                f->lStatus->setStyleSheet(QString());
                f->ProgressBar1->setValue(0);
                // Cleared so that a cancelled scan doesn't keep OK disabled; what was found until
                // then can still be processed.
                f->m_cancel = false;
                f->UpdateControls();
            }
        } end{this, objects, states};
        const bool read = m_sync.Scan(*access);
        LabelNew->setText(Tr("Anzahl neue Dateien:") + QLatin1Char(' ') + Count(m_sync.NewFiles.size()));
        LabelDeleted->setText(Tr("Anzahl nicht existierender Dateien: ") + QLatin1Char(' ') + Count(m_sync.MissingFiles.size()));
        // Import is preset and removal is not, so removing takes a click by the user.
        // UpdateControls clears the import box again when there are no new files.
        cImportNew->setChecked(true);
        cRemoveDeleted->setChecked(false);
        // OnStatus wrote to lProgress during the scan, so its last text is moved up as the result.
        lStatus->setText(lProgress->text());
        lProgress->clear();
        // Requires read as well, so that a scan returning false with empty lists isn't reported as
        // "nothing found".
        nothing = read && m_sync.NewFiles.isEmpty() && m_sync.MissingFiles.isEmpty();
    }
    // Placed after the inner block so that End has unlocked the form before the message appears.
    // The message box runs events of its own, hence the second look at self.
    if (nothing && self) {
        MessageBoxQuestion(Tr("Keine Titel gefunden"), TQuestionKind::Information, {qbOK});
        if (self)
            TDialogBaseForm::reject();
    }
}

// Brings boxes and buttons in line with the scan results and flags. It can be called at any time
// after the constructor, and has to be called when one of these flags changes.
void TITunesQuickSyncForm::UpdateControls()
{
    const bool haveNew = !m_sync.NewFiles.isEmpty(), haveMissing = !m_sync.MissingFiles.isEmpty();
    cImportNew->setEnabled(haveNew && !m_done);
    btShowFilesNew->setEnabled(haveNew);
    // A box without files behind it loses its tick as well, so that no stale choice is left in a
    // disabled box.
    if (!haveNew)
        cImportNew->setChecked(false);
    cRemoveDeleted->setEnabled(haveMissing && !m_done);
    cFlag->setEnabled(haveMissing && !m_done);
    btShowFilesDelete->setEnabled(haveMissing);
    if (!haveMissing) {
        cRemoveDeleted->setChecked(false);
        cFlag->setChecked(false);
    }
    // Removing and marking exclude each other, and removing wins when both are ticked.
    if (cRemoveDeleted->isChecked())
        cFlag->setChecked(false);
    if (cFlag->isChecked())
        cRemoveDeleted->setChecked(false);
    cCategoryName->setEnabled(cFlag->isChecked() && !m_done);
    // isEnabled is false as well while the group box around a box is disabled, so a tick in there
    // doesn't count as work to do.
    const bool any = (cImportNew->isEnabled() && cImportNew->isChecked()) || (cRemoveDeleted->isEnabled() && cRemoveDeleted->isChecked())
                     || (cFlag->isEnabled() && cFlag->isChecked());
    btnOK->setEnabled(any && !m_cancel && !m_running && !m_done && m_scanned);
}

// Keeps the dialog open after OK, so that the result can be read in lStatus.
void TITunesQuickSyncForm::accept()
{
    RunLogged([this] { btnOKClick(); });
}

// Closes the dialog when idle. During a scan or an import it asks first, and any answer but yes
// lets the work go on.
void TITunesQuickSyncForm::reject()
{
    if (!m_running) {
        TDialogBaseForm::reject();
        return;
    }
    if (MessageBoxQuestion(Tr("Möchten Sie die Verarbeitung wirklich abbrechen?"), TQuestionKind::Confirmation, {qbYes, qbNo}) != qbYes)
        return;
    // m_access is set during Scan and m_merge during importNewFiles, so this reaches the job that
    // is running. Both are null during RemoveMissing, where m_cancel is what remains.
    if (m_access)
        m_access->Cancel();
    if (m_merge)
        m_merge->Abort();
    // Stops further questions while the job winds down; the End object of the running step enables
    // the button again.
    btnCancel->setEnabled(false);
    m_cancel = true;
}

// Works once per dialog. m_done is set before the work starts and isn't cleared, so even a
// cancelled run can't be repeated here.
void TITunesQuickSyncForm::btnOKClick()
{
    if (m_running || m_done || !m_scanned)
        return;
    // A blank category matters just when marking is chosen; the check comes before any flag is
    // set, so the user can correct it and press OK again.
    if (cFlag->isChecked() && cCategoryName->currentText().trimmed().isEmpty()) {
        cCategoryName->setFocus();
        ShowError(Tr("Ungültiger Wert"));
        return;
    }
    // Taken before the group boxes are disabled (which disables their boxes).
    const bool importNew = cImportNew->isEnabled() && cImportNew->isChecked();
    const bool remove = cRemoveDeleted->isEnabled() && cRemoveDeleted->isChecked();
    const bool mark = cFlag->isEnabled() && cFlag->isChecked();
    btnOK->setEnabled(false);
    m_categories->Add(cCategoryName->currentText());
    m_running = true;
    m_done = true;
    btnCancel->setText(Tr("Abbrechen"));
    GroupBox1->setEnabled(false);
    GroupBox2->setEnabled(false);
    // Undoes the locking on any way out, exceptions included. The group boxes are enabled before
    // UpdateControls, because the boxes inside count as disabled until then.
    struct End {
        TITunesQuickSyncForm* f;
        ~End()
        {
            f->GroupBox1->setEnabled(true);
            f->GroupBox2->setEnabled(true);
            f->btnCancel->setText(Tr("S&chließen"));
            f->btnCancel->setEnabled(true);
            f->m_running = false;
            f->lProgress->clear();
            f->UpdateControls();
            f->btnOK->setEnabled(false);
        }
    } end{this};
    // The import comes first. If it is cancelled, the missing files are left alone, as m_cancel is
    // tested again before that step.
    if (!m_cancel && importNew)
        importNewFiles();
    if (!m_cancel && (remove || mark)) {
        // mark picks between the two actions: with it the entries get the category, without it
        // they are removed. The returned number goes into the status text, for example 3 as "3
        // Titel in iTunes gekennzeichnet."
        const int changed = m_sync.RemoveMissing(mark, cCategoryName->currentText());
        lStatus->setText(mark ? Tr("%1 Titel in iTunes gekennzeichnet.").arg(Count(changed)) : Tr("%1 Titel aus iTunes entfernt.").arg(Count(changed)));
    }
}

// Imports the files found by Scan and puts the outcome into lStatus. The optional begin and end
// functions enclose the whole import.
void TITunesQuickSyncForm::importNewFiles()
{
    lStatus->setText(Tr("Dateien werden importiert..."));
    m_duplicates = 0;
    // Set before the work, so it also stays set when the import is aborted or throws.
    m_libraryChanged = true;
    // The previews wait in the user's transaction: nothing is committed here.
    if (m_beginTrans)
        m_beginTrans();
    TMerge merge;
    m_merge = &merge;
    merge.SetOnDuplicateFile([this](const QString&, const QString&, bool) { ++m_duplicates; });
    // A rollback takes the duplicates of that batch back out of the count: with 5 at its start and
    // 2 more found, the count returns to 5.
    merge.SetOnBeginTrans([this](TMerge*) { m_savedDuplicates = m_duplicates; });
    merge.SetOnRollbackTrans([this](TMerge*) { m_duplicates = m_savedDuplicates; });
    // Declared after merge and thus destroyed before it, so m_merge never points to a dead object.
    // It is created after the begin function has returned; if that throws, the end function isn't
    // called.
    struct End {
        TITunesQuickSyncForm* f;
        ~End()
        {
            // Cleared first, so that a cancel arriving while the transaction ends no longer
            // reaches the merge.
            f->m_merge = nullptr;
            RunLogged([this] {
                if (f->m_endTrans)
                    f->m_endTrans();
            });
        }
    } end{this};
    const int batches = m_sync.ImportNewFiles(merge);
    WriteLog(kSender, LOG_INFO, QStringLiteral("%1 file(s) imported from iTunes in %2 batch(es)").arg(m_sync.NewFiles.size()).arg(batches));
    // What was imported, not what was offered; then the files that were
    // not, each with its reason.
    const TImportAnswerCounts& answers = m_sync.Answers;
    QString status = Tr("%1 Datei(en) importiert.").arg(Count(answers.Imported));
    // Twins and replaced files are reported as one number: 10 imported, 2 twins and 1 replaced
    // give "10 Datei(en) importiert. 3 Datei(en) bereits vorhanden."
    if (const int present = answers.Twins + answers.Replaced; present > 0)
        status += QLatin1Char(' ') + Tr("%1 Datei(en) bereits vorhanden.").arg(Count(present));
    const QStringList notImported = answers.NotImportedLines(3);
    if (!notImported.isEmpty())
        status += QLatin1Char('\n') + Tr("Nicht importiert (%1):").arg(Count(answers.Refused + answers.Skipped)) + QLatin1Char('\n')
                  + notImported.join(QLatin1Char('\n'));
    // The log gets a line for each refused or skipped file with its detail, whatever the status
    // text has room for.
    for (const TImportAnswer& a : m_sync.AnswerList)
        if (a.Kind == TImportAnswer::TKind::Refused || a.Kind == TImportAnswer::TKind::Skipped)
            WriteLog(kSender, LOG_INFO, QStringLiteral("Not imported from iTunes: %1 (%2)").arg(a.File, a.Detail));
    lStatus->setText(status);
}

// Writes the lines to a text file in the application data folder and opens it with the program the
// system has for it. The name is fixed per list, so an earlier file is overwritten.
void TITunesQuickSyncForm::showList(const QStringList& lines, const QString& fileName)
{
    const QString path = GetApplicationDataFolder() + fileName;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        ShowError(Tr("Die Datei \"%1\" kann nicht geschrieben werden.").arg(path));
        return;
    }
    QString text;
    for (const QString& l : lines)
        text += l + QStringLiteral("\r\n");
    f.write("\xFF\xFE", 2);
    // The length is in bytes, two per UTF-16 unit: a line of one letter with its CR LF makes 6.
    const QByteArray utf16(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    f.write(utf16);
    // Closed before opening it in the other program, because buffered text might not have reached
    // the disk yet.
    f.close();
    if (!ShellOpen(QFile::encodeName(path)))
        WriteLog(kSender, LOG_WARN, QStringLiteral("Could not open ") + path);
}
