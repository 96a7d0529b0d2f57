/*
 * Lets the user set up a folder backup, runs it and shows the result. The options are loaded in
 * FormCreate and collected again when a run starts and when the dialog is destroyed. btnOKClick
 * checks both folders, hands options and callbacks to m_run and calls Run, which blocks until the
 * backup is over; finished then shows the summary. Meanwhile the callbacks statusText and progress
 * process pending events, which is how a click on Cancel gets through. Handlers can therefore run
 * in the middle of a backup, and m_running and m_cancelAsked tell them so.
 */
#include "maintenance/ui/BackupDirectoryForm.h"

#include "core/AppFolders.h"
#include "core/Logging.h"
#include "core/PowerSave.h"
#include "core/QuestionService.h"
#include "core/SystemUtils.h"
#include "core/ui/FormScaling.h"
#include "core/ui/WindowHelpers.h"
#include "database/DBRegistry.h"
#include "database/Settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

constexpr const char* kSender = "TBackupDirectoryForm";
// Files from this size on show the progress of their own copy.
constexpr qint64 kLargeFile = 16 * 1024 * 1024;

// Days are split off and named in singular or plural: 93784000 ms is 93784 s, one day and 7384 s,
// which gives "1 Tag, 02:03:04". Under one day only the clock part is returned.
QString Elapsed(qint64 ms)
{
    const qint64 s = ms / 1000;
    const qint64 days = s / 86400;
    const QString hms = QStringLiteral("%1:%2:%3")
                            .arg(QString::number((s / 3600) % 24).rightJustified(2, QLatin1Char('0')),
                                 QString::number((s / 60) % 60).rightJustified(2, QLatin1Char('0')),
                                 QString::number(s % 60).rightJustified(2, QLatin1Char('0')));
    if (days == 0)
        return hms;
    return QStringLiteral("%1 %2, %3")
        .arg(QString::number(days), days == 1 ? QCoreApplication::translate("TBackupDirectoryForm", "Tag")
                                              : QCoreApplication::translate("TBackupDirectoryForm", "Tage"),
             hms);
}

} // namespace

TBackupDirectoryForm::TBackupDirectoryForm(QWidget* parent) : TDialogBaseForm(parent, QStringLiteral("TBackupDirectoryForm"))
{
    ResizeDesignedDialog(this, 560, 480);
    lblDialog->setText(tr("Sicherung"));
    lblDialogDescription->setText(tr("Musiksammlung, Schlagworte, Status und Datenbank in ein anderes Verzeichnis sichern"));
    btnOK->setText(tr("&Starten"));
    btnCancel->setText(tr("Schließen"));
    // Removes the existing connections of both buttons to this dialog, so that starting a backup
    // and cancelling one run only the handlers connected below.
    disconnect(btnOK, nullptr, this, nullptr);
    disconnect(btnCancel, nullptr, this, nullptr);
    connect(btnOK, &QPushButton::clicked, this, &TBackupDirectoryForm::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TBackupDirectoryForm::btnCancelClick);
    btShowProtocol = new QPushButton(tr("Protokoll zeigen"), this);
    btShowProtocol->setObjectName(QStringLiteral("btShowProtocol"));
    btShowProtocol->setGeometry(8, 480 - 8 - 25 - 4, 130, 25);
    SetAnchors(btShowProtocol, akLeft | akBottom);
    // Stays hidden until finished shows it after a run.
    btShowProtocol->hide();
    connect(btShowProtocol, &QPushButton::clicked, this, &TBackupDirectoryForm::btShowProtocolClick);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->setGeometry(8, 76, 560 - 16, 480 - 76 - 50);
    SetAnchors(PageControl, akAll);

    tsSettings = new QWidget;
    tsSettings->setObjectName(QStringLiteral("tsSettings"));
    auto* g = new QGridLayout(tsSettings);
    // Each folder takes two grid rows, the label at row * 2 and the input below it. Rows 0 and 1
    // thus fill grid rows 0 to 3, and row 4 is free to take the stretch. The controls come back
    // through the reference parameters.
    const auto folderRow = [&](int row, const QString& label, QComboBox*& combo, const char* comboName, QPushButton*& button,
                               const char* buttonName) {
        g->addWidget(new QLabel(label, tsSettings), row * 2, 0, 1, 2);
        combo = new QComboBox(tsSettings);
        combo->setObjectName(QLatin1String(comboName));
        combo->setEditable(true);
        g->addWidget(combo, row * 2 + 1, 0);
        button = new QPushButton(tr("Auswählen"), tsSettings);
        button->setObjectName(QLatin1String(buttonName));
        g->addWidget(button, row * 2 + 1, 1);
    };
    folderRow(0, tr("Quellverzeichnis:"), cbSource, "cbSource", Button1, "Button1");
    folderRow(1, tr("Zielverzeichnis:"), cbTarget, "cbTarget", Button2, "Button2");
    g->setRowStretch(4, 1);
    connect(Button1, &QPushButton::clicked, this, &TBackupDirectoryForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TBackupDirectoryForm::Button2Click);
    PageControl->addTab(tsSettings, tr("Grundeinstellungen"));

    // Creates a page, stores it in the given member and adds it as a tab. The returned layout is
    // what the box helper fills.
    const auto page = [&](QWidget*& w, const char* name, const QString& caption) {
        w = new QWidget;
        w->setObjectName(QLatin1String(name));
        auto* v = new QVBoxLayout(w);
        PageControl->addTab(w, caption);
        return v;
    };
    const auto box = [](QVBoxLayout* v, QCheckBox*& c, const char* name, const QString& text) {
        // The layout was built on its page, so parentWidget() is that page and the box gets the
        // right parent at once.
        c = new QCheckBox(text, v->parentWidget());
        c->setObjectName(QLatin1String(name));
        v->addWidget(c);
    };
    QVBoxLayout* o = page(tsOptions, "tsOptions", tr("Erweiterte Einstellungen"));
    box(o, cCompOnlySizeAndDate, "cCompOnlySizeAndDate", tr("Nur Größe und Zeitstempel vergleichen, nicht den Inhalt (schneller)"));
    box(o, cIgnoreReadOnlyFlag, "cIgnoreReadOnlyFlag", tr("Beim Überschreiben / Löschen im Zielverzeichnis Schreibschutz ignorieren"));
    box(o, cRemoveEmptyDir, "cRemoveEmptyDir", tr("Leere Verzeichnisse im Zielverzeichnis entfernen"));
    box(o, cRemoveOrphaned, "cRemoveOrphaned", tr("Überflüssige Dateien im Zielverzeichnis löschen"));
    box(o, cCheckFreeDiskSpace, "cCheckFreeDiskSpace", tr("Prüfung auf freien Plattenplatz im Zielverzeichnis"));
    box(o, cBackupTags, "cBackupTags", tr("Schlagworte und Bibliotheken sichern"));
    box(o, cBackupStats, "cBackupStats", tr("Status der Alben/Interpreten sichern"));
    box(o, cBackupTitleStats, "cBackupTitleStats", tr("Status der Titel sichern"));
    box(o, cAutoCalcMD5, "cAutoCalcMD5", tr("Fehlende MD5-Prüfsummen automatisch berechnen (langsamer)"));
    box(o, cBackupLastPlayed, "cBackupLastPlayed", tr("Liste der zuletzt gespielten Titel sichern"));
    box(o, cBackupDatabase, "cBackupDatabase", tr("Datenbankdatei sichern"));
    o->addStretch();
    // clicked is emitted for the user's clicks but not by setChecked, so loadOptions has to call
    // the handler itself.
    connect(cBackupTitleStats, &QCheckBox::clicked, this, &TBackupDirectoryForm::cBackupTitleStatsClick);

    QVBoxLayout* l = page(TabSheet1, "TabSheet1", tr("Protokoll- und Energieoptionen"));
    box(l, cLogAdded, "cLogAdded", tr("Hinzugefügte Dateien protokollieren"));
    box(l, cLogUnchanged, "cLogUnchanged", tr("Unveränderte Dateien protokollieren"));
    box(l, cLogDeleted, "cLogDeleted", tr("Gelöschte Dateien protokollieren"));
    box(l, cLogErrors, "cLogErrors", tr("Fehler protokollieren"));
    box(l, cLogOverwritten, "cLogOverwritten", tr("Überschriebene Dateien protokollieren"));
    l->addSpacing(12);
    l->addWidget(new QLabel(tr("Nach der Sicherung..."), TabSheet1));
    // All three buttons have TabSheet1 as their parent, which makes them exclude one another
    // without a button group.
    const auto radio = [&](QRadioButton*& r, const char* name, const QString& text) {
        r = new QRadioButton(text, TabSheet1);
        r->setObjectName(QLatin1String(name));
        l->addWidget(r);
    };
    radio(cLrtNone, "cLrtNone", tr("...nichts tun"));
    radio(cLrtSuspend, "cLrtSuspend", tr("...Energiesparmodus aktivieren"));
    radio(cLrtShutdown, "cLrtShutdown", tr("...Computer herunterfahren"));
    cLrtNone->setChecked(true);
    {
        QString caption;
        bool enabled = false;
        // TPowerSave supplies the text and tells whether the choice is offered. finished checks
        // the enabled state again before it suspends.
        TPowerSave::GetRadioButtonSetup(caption, enabled);
        cLrtSuspend->setText(caption);
        cLrtSuspend->setEnabled(enabled);
    }
    l->addStretch();

    // Built here but not yet added to PageControl; the tab appears when btnOKClick starts the
    // first run.
    tsProgress = new QWidget;
    tsProgress->setObjectName(QStringLiteral("tsProgress"));
    auto* p = new QVBoxLayout(tsProgress);
    lProgress = new QLabel(tsProgress);
    lProgress->setObjectName(QStringLiteral("lProgress"));
    p->addWidget(lProgress);
    ProgressBar1 = new QProgressBar(tsProgress);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    p->addWidget(ProgressBar1);
    auto* times = new QHBoxLayout;
    lRemaining = new QLabel(tsProgress);
    lRemaining->setObjectName(QStringLiteral("lRemaining"));
    lTotal = new QLabel(tsProgress);
    lTotal->setObjectName(QStringLiteral("lTotal"));
    times->addWidget(lRemaining);
    times->addStretch();
    times->addWidget(lTotal);
    p->addLayout(times);
    mProgress = new QPlainTextEdit(tsProgress);
    mProgress->setObjectName(QStringLiteral("mProgress"));
    mProgress->setReadOnly(true);
    p->addWidget(mProgress, 1);
}

// Keeps the options even if no backup was started. The check boxes can still be read here, because
// the child widgets are deleted only later, in the base class destructor.
TBackupDirectoryForm::~TBackupDirectoryForm()
{
    RunLogged([&] { collectOptions().Save(); });
}

void TBackupDirectoryForm::FormCreate()
{
    TDialogBaseForm::FormCreate();
    setWindowTitle(QStringLiteral("Melomark - ") + lblDialog->text());
    PageControl->setCurrentIndex(0);
    loadOptions();
    TSettings* s = GlobalSettings();
    // The settings' TargetDir is passed as the default for the source folder, or an empty string
    // if there are no settings.
    const QString source = TDBRegistry::ReadString(QLatin1String(TBackupRun::kSection), QStringLiteral("SourcePath"),
                                                   s ? s->TargetDir : QString());
    cbSource->setEditText(source);
    // The target starts empty: the user names it.
    cbTarget->setEditText(QString());
}

void TBackupDirectoryForm::loadOptions()
{
    TBackupOptions o;
    o.Load();
    cCompOnlySizeAndDate->setChecked(o.CompareOnlySizeAndDate);
    cIgnoreReadOnlyFlag->setChecked(o.IgnoreReadonlyFlag);
    cRemoveEmptyDir->setChecked(o.RemoveEmptyDirectories);
    // Orphan removal is off at every start.
    cRemoveOrphaned->setChecked(false);
    cCheckFreeDiskSpace->setChecked(o.CheckFreeDiskSpace);
    cBackupTags->setChecked(o.BackupTags);
    cBackupStats->setChecked(o.BackupStats);
    cBackupTitleStats->setChecked(o.BackupTitleStats);
    cAutoCalcMD5->setChecked(o.AutoCalcMD5);
    cBackupLastPlayed->setChecked(o.BackupLastPlayed);
    cBackupDatabase->setChecked(o.BackupDatabase);
    cLogAdded->setChecked(o.LogAdded);
    cLogUnchanged->setChecked(o.LogUnchanged);
    cLogDeleted->setChecked(o.LogDeleted);
    cLogErrors->setChecked(o.LogErrors);
    cLogOverwritten->setChecked(o.LogOverwritten);
    // setChecked does not emit clicked, so the state of cAutoCalcMD5 is brought into line by hand,
    // after both boxes have their values.
    cBackupTitleStatsClick();
}

// The counterpart of loadOptions: a new option needs a line in both. The one difference is
// RemoveOrphanedFiles, which is read from its box here but not restored there.
TBackupOptions TBackupDirectoryForm::collectOptions() const
{
    TBackupOptions o;
    o.CompareOnlySizeAndDate = cCompOnlySizeAndDate->isChecked();
    o.IgnoreReadonlyFlag = cIgnoreReadOnlyFlag->isChecked();
    o.RemoveEmptyDirectories = cRemoveEmptyDir->isChecked();
    o.RemoveOrphanedFiles = cRemoveOrphaned->isChecked();
    o.CheckFreeDiskSpace = cCheckFreeDiskSpace->isChecked();
    o.BackupTags = cBackupTags->isChecked();
    o.BackupStats = cBackupStats->isChecked();
    o.BackupTitleStats = cBackupTitleStats->isChecked();
    o.AutoCalcMD5 = cAutoCalcMD5->isChecked();
    o.BackupLastPlayed = cBackupLastPlayed->isChecked();
    o.BackupDatabase = cBackupDatabase->isChecked();
    o.LogAdded = cLogAdded->isChecked();
    o.LogUnchanged = cLogUnchanged->isChecked();
    o.LogDeleted = cLogDeleted->isChecked();
    o.LogErrors = cLogErrors->isChecked();
    o.LogOverwritten = cLogOverwritten->isChecked();
    return o;
}

// Only the enabled state changes. The box keeps its check mark, and collectOptions reads it even
// while it is disabled.
void TBackupDirectoryForm::cBackupTitleStatsClick() { cAutoCalcMD5->setEnabled(cBackupTitleStats->isChecked()); }

void TBackupDirectoryForm::Button1Click()
{
    QString folder;
    // The chooser opens with the present text, and the field changes only if a folder was picked.
    if (SelectFolderDialog(this, tr("Quellverzeichnis auswählen"), cbSource->currentText(), folder))
        cbSource->setEditText(folder);
}

void TBackupDirectoryForm::Button2Click()
{
    QString folder;
    if (SelectFolderDialog(this, tr("Zielverzeichnis auswählen"), cbTarget->currentText(), folder))
        cbTarget->setEditText(folder);
}

void TBackupDirectoryForm::statusText(const QString& text)
{
    // Once a cancel is confirmed, later messages are dropped, so the label and the log stay as
    // they were until finished replaces them.
    if (m_cancelAsked)
        return;
    lProgress->setText(text);
    mProgress->appendPlainText(QLocale().toString(QTime::currentTime(), QLocale::LongFormat) + QStringLiteral(": ") + text);
    // The run occupies the GUI thread. Without this call the window would not repaint here, nor
    // would a click on Cancel be delivered.
    QCoreApplication::processEvents();
}

void TBackupDirectoryForm::progress(int position, int maximum)
{
    // The pair -1, -1 carries no position, so the bar is left as it is and only the remaining time
    // is cleared.
    if (position == -1 && maximum == -1) {
        lRemaining->clear();
    } else {
        if (maximum != ProgressBar1->maximum())
            ProgressBar1->setRange(0, std::max(0, maximum));
        // The upper bound is raised to at least 0, because std::clamp needs its low bound not to
        // exceed the high one. A position of 12 with a maximum of 10 shows 10.
        ProgressBar1->setValue(std::clamp(position, 0, std::max(0, maximum)));
    }
    QCoreApplication::processEvents();
}

void TBackupDirectoryForm::btnOKClick()
{
    // Run lets events through, so this guard keeps a second run from starting inside the first.
    if (m_running)
        return;
    // Reset for each start; left over from a cancelled run, it would silence statusText and skip
    // the question on the next cancel.
    m_cancelAsked = false;
    const QString source = cbSource->currentText().trimmed();
    const QString target = cbTarget->currentText().trimmed();
    if (source.isEmpty() || !QFileInfo(source).isDir()) {
        ShowError(tr("Das angegebene Quellverzeichnis \"%1\" ist ungültig").arg(source));
        return;
    }
    // A missing target is created here. mkpath also succeeds for a folder that exists, so what is
    // refused is an empty entry or a path that cannot be made into a folder.
    if (target.isEmpty() || (!QDir().mkpath(target) || !QFileInfo(target).isDir())) {
        ShowError(tr("Das angegebene Zielverzeichnis \"%1\" ist ungültig").arg(target));
        return;
    }
    // An empty or newly created target needs no question, nor does one the user has confirmed for
    // good.
    if (TBackupRun::FolderHasEntries(target) && !TBackupRun::TargetConfirmed(target)) {
        TQuestion q;
        q.Caption = tr("Hinweis");
        q.Kind = TQuestionKind::Warning;
        q.Text = tr("Das gewählte Zielverzeichnis enthält bereits Dateien.") + QLatin1Char('\n')
            + tr("Sind Sie sicher, dass Sie die Sicherung in dieses Verzeichnis ausführen wollen?");
        q.Buttons = {qbYes, qbNo};
        q.VerificationText = tr("Diesen Dialog zukünftig nicht mehr anzeigen");
        const TQuestionAnswer a = AskQuestion(q);
        if (a.Button != qbYes)
            return;
        // Remembered only with a Yes.
        if (a.VerificationChecked)
            TBackupRun::SetTargetConfirmed(target);
    }
    // The run works on its own copy, so check boxes changed during the backup do not affect it.
    // Saving before Run keeps the choice even if the run fails.
    m_run.Options = collectOptions();
    m_run.Options.Save();
    m_run.Source = source;
    m_run.Target = target;
    // m_run is used again for each backup, so its callbacks are set anew every time. They may
    // capture this because m_run is a member of the dialog.
    m_run.OnStatus = [this](const QString& t) { statusText(t); };
    m_run.OnProgress = [this](int p, int m) { progress(p, m); };
    // A large file shows how far its copy got (and Cancel is heard within it).
    m_run.OnFileBytes = [this](const QString& file, qint64 done, qint64 total) {
        // A file of exactly 16 MiB already counts as large. The text goes only to the label, so
        // the log does not fill up with copy steps.
        if (total < kLargeFile)
            return;
        lProgress->setText(tr("Kopiere %1 (%2 von %3)")
                               .arg(QFileInfo(file).fileName(), QLocale().formattedDataSize(done),
                                    QLocale().formattedDataSize(total)));
    };
    m_run.OnCheckFreeSpace = [](const QString& t, qint64 needed, qint64 free) {
        TQuestion q;
        q.Kind = TQuestionKind::Warning;
        q.Text = tr("Nicht genügend freier Plattenplatz auf %1.").arg(t) + QLatin1Char('\n')
            + tr("Benötigt: %1, frei: %2!").arg(QLocale().formattedDataSize(needed), QLocale().formattedDataSize(free))
            + QLatin1Char('\n') + tr("Soll die Sicherung fortgesetzt werden?");
        q.Buttons = {qbYes, qbNo};
        // Anything but a clear Yes counts as a refusal, here and in the orphan question below.
        return AskQuestion(q).Button == qbYes;
    };
    m_run.OnConfirmOrphans = [](int count) {
        TQuestion q;
        q.Kind = TQuestionKind::Warning;
        q.Text = tr("Im Zielverzeichnis liegen %1 Dateien, die in der Quelle fehlen.").arg(QLocale().toString(count))
            + QLatin1Char('\n') + tr("Sollen diese Dateien gelöscht werden?");
        q.Buttons = {qbYes, qbNo};
        return AskQuestion(q).Button == qbYes;
    };
    // Later runs find the tab already there and use it again.
    if (PageControl->indexOf(tsProgress) < 0)
        PageControl->addTab(tsProgress, tr("Fortschritt"));
    PageControl->setCurrentWidget(tsProgress);
    mProgress->clear();
    lProgress->setText(tr("Vorbereiten..."));
    btnOK->setEnabled(false);
    btnCancel->setText(tr("Abbrechen"));
    cbSource->setEnabled(false);
    cbTarget->setEnabled(false);
    // Set before Run, because closing the dialog or clicking Cancel during the backup must be
    // handled as a cancel and not as a plain close.
    m_running = true;
    try {
        // Returns only when the backup has ended. A cancelled run that returns normally also goes
        // on to finished, which asks Cancelled() itself.
        m_run.Run();
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("btnOKClick"), &e);
        // Restores the controls as finished does, but shows no summary and starts no after-run
        // action. m_running is cleared before the message appears, so the dialog can be closed
        // again.
        m_running = false;
        btnOK->setEnabled(true);
        cbSource->setEnabled(true);
        cbTarget->setEnabled(true);
        btnCancel->setText(tr("S&chließen"));
        ShowError(QString::fromUtf8(e.what()));
        return;
    }
    finished();
}

void TBackupDirectoryForm::finished()
{
    m_running = false;
    btnOK->setEnabled(true);
    btnCancel->setText(tr("S&chließen"));
    cbSource->setEnabled(true);
    cbTarget->setEnabled(true);
    // The range is set afresh so that the bar ends full whatever the last maximum was; a range of
    // 0 to 0 would show the busy display instead.
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(100);
    lTotal->setText(Elapsed(m_run.ElapsedMs));
    lProgress->setText(m_run.FinalStatus);
    // The live messages give way to the summary. Clearing comes first, since the outcome of the
    // after-run action is also appended to this field further down.
    mProgress->clear();
    mProgress->appendPlainText(tr("Gesamtzeit: ") + Elapsed(m_run.ElapsedMs));
    for (const QString& line : m_run.SummaryLines())
        mProgress->appendPlainText(line);
    btShowProtocol->show();
    // After a cancel the user is at the computer: it is left running.
    const TAfterRunAction action = cLrtShutdown->isChecked()                         ? TAfterRunAction::PowerOff
        : cLrtSuspend->isChecked() && cLrtSuspend->isEnabled() ? TAfterRunAction::Suspend
                                                                 : TAfterRunAction::None;
    // The radio buttons are read only now, so the choice can still be changed during the backup. A
    // checked but disabled cLrtSuspend counts as no action.
    if (action != TAfterRunAction::None && !m_run.Cancelled()) {
        const TAfterRunOutcome outcome = TPowerSave::Run(action);
        if (!outcome.Message.isEmpty())
            mProgress->appendPlainText(outcome.Message);
    }
}

void TBackupDirectoryForm::btnCancelClick()
{
    if (!m_running) {
        reject();
        return;
    }
    // The click comes from processEvents inside the run, so the backup waits while the question is
    // open. After the first Yes, further clicks call Cancel again without asking.
    if (m_cancelAsked || AskYesNo(tr("Möchten Sie die Verarbeitung wirklich abbrechen?"), false)) {
        m_cancelAsked = true;
        // Only asks the run to stop. The dialog stays open until Run returns and finished has
        // restored the controls.
        m_run.Cancel();
    }
}

// Closing during a backup is turned into a cancel request and refused; the user closes the dialog
// again once the run has ended. btnCancelClick does not call reject while m_running is set, so
// this does not lead back here.
bool TBackupDirectoryForm::FormCloseQuery()
{
    if (m_running) {
        btnCancelClick();
        return false;
    }
    return true;
}

void TBackupDirectoryForm::btShowProtocolClick()
{
    // encodeName converts the path to the byte encoding the platform uses for file names.
    ShellOpen(QFile::encodeName(TBackupRun::ProtocolFileName()));
}
