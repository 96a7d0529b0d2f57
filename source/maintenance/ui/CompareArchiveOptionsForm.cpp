/*
 * Collects the options for comparing the library database with a folder and drives the
 * TCompareArchive that the caller sets through SetCompareArchive. Execute stores the folder and
 * two filters and opens the dialog modally. btnOKClick then validates the folder, saves the
 * options, copies them into m_compare and calls Run under temporary callbacks. Run hands back a
 * thread, which goes to the inherited launcher; when it ends, ThreadTerminated closes the dialog
 * with Accepted. m_cancelled links btnCancelClick with the check that follows Run.
 */
#include "maintenance/ui/CompareArchiveOptionsForm.h"

#include "core/Logging.h"
#include "core/QuestionService.h"
#include "core/ui/FormScaling.h"
#include "database/Settings.h"
#include "database/TimeEstimater.h"
#include "import/Merge.h"
#include "maintenance/CompareArchive.h"
#include "maintenance/CompareArchiveOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDateEdit>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Returns an empty string while there are no engine settings, so callers must cope with an empty
// root.
QString LibraryRoot() { return TMerge::EngineSettings() ? TMerge::EngineSettings()->TargetDir : QString(); }
} // namespace

TCompareArchiveOptionsForm::TCompareArchiveOptionsForm(QWidget* parent)
    : TBackgroundLauncherDialogBaseForm(parent, QStringLiteral("TCompareArchiveOptionsForm"))
{
    ResizeDesignedDialog(this, 560, 360);
    lblDialog->setText(tr("Neue, geänderte oder fehlende Dateien suchen"));
    lblDialogDescription->setText(tr("Vergleicht Ihre Melomark Datenbank mit den Dateien in einem Verzeichnis."));
    SetDialogImage(-1);
    btnOK->setText(tr("&Starten"));
    // Drops whatever the base class connected from btnOK to this form, so that one click runs
    // btnOKClick and nothing else.
    disconnect(btnOK, nullptr, this, nullptr);
    connect(btnOK, &QPushButton::clicked, this, &TCompareArchiveOptionsForm::btnOKClick);

    auto* g = new QGridLayout(pnlOptions);
    g->setContentsMargins(0, 0, 0, 0);
    sDir = new QComboBox(pnlOptions);
    sDir->setObjectName(QStringLiteral("sDir"));
    sDir->setEditable(true);
    SpeedButton1 = new QPushButton(QStringLiteral("⌂"), pnlOptions);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setToolTip(tr("Aktuelles Stamm-Verzeichnis Ihrer Musiksammlung"));
    Button1 = new QPushButton(tr("Auswählen"), pnlOptions);
    Button1->setObjectName(QStringLiteral("Button1"));
    cCompareTags = new QCheckBox(tr("Geänderte ID-Tags suchen (langsam)"), pnlOptions);
    cCompareTags->setObjectName(QStringLiteral("cCompareTags"));
    cCheckModificationTS = new QCheckBox(tr("Nur ID-Tags von Dateien vergleichen, die geändert wurden nach dem:"), pnlOptions);
    cCheckModificationTS->setObjectName(QStringLiteral("cCheckModificationTS"));
    DateTimePicker1 = new QDateEdit(pnlOptions);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setMaximumDate(QDate::currentDate());
    cDontComparePreview = new QCheckBox(tr("Titel im Vorschaumodus vom Vergleich ausnehmen"), pnlOptions);
    cDontComparePreview->setObjectName(QStringLiteral("cDontComparePreview"));
    auto* dirLabel = new QLabel(tr("Verzeichnis:"), pnlOptions);
    g->addWidget(dirLabel, 0, 0, 1, 3);
    g->addWidget(sDir, 1, 0);
    g->addWidget(SpeedButton1, 1, 1);
    g->addWidget(Button1, 1, 2);
    g->addWidget(cCompareTags, 2, 0, 1, 3);
    g->addWidget(cCheckModificationTS, 3, 0, 1, 2);
    g->addWidget(DateTimePicker1, 3, 2);
    g->addWidget(cDontComparePreview, 4, 0, 1, 3);
    g->setColumnStretch(0, 1);

    LayoutBody(560, 360);

    const TCompareArchiveOptions options = TCompareArchiveOptions::Load();
    // Dates are held as day counts from 1899-12-30: a stored 45292 shows as 2024-01-01. The
    // maximum set above limits a later stored date to today.
    DateTimePicker1->setDate(QDate(1899, 12, 30).addDays(options.LastSuccessfulCheck));
    cCompareTags->setChecked(options.CompTags);
    cDontComparePreview->setChecked(options.DontCompPreview);
    cCheckModificationTS->setChecked(options.CheckModificationTS);
    const QString root = LibraryRoot();
    if (!root.isEmpty() && sDir->findText(root) < 0)
        sDir->addItem(root);
    // Covers the case where no entry became current; with an empty root the field simply stays
    // blank.
    if (sDir->currentText().isEmpty())
        sDir->setEditText(root);
    connect(cCompareTags, &QCheckBox::toggled, this, [this] { UpdateControls(); });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { sDir->setEditText(LibraryRoot()); });
    connect(Button1, &QPushButton::clicked, this, [this] {
        TFileQuery q;
        q.Kind = TFileDialogKind::Folder;
        q.Caption = tr("Quellverzeichnis auswählen");
        q.Folder = sDir->currentText();
        // An empty result leaves the typed folder as it is.
        const QString d = ChooseFile(q);
        if (!d.isEmpty())
            sDir->setEditText(d);
    });
    // The stored ticks were set before toggled was connected, so the dependent controls need this
    // one explicit pass.
    UpdateControls();
}

// The preview and date options matter only for the tag comparison and follow its box. Disabling
// does not untick them: btnOKClick reads the ticks without asking whether a box is enabled.
void TCompareArchiveOptionsForm::UpdateControls()
{
    cDontComparePreview->setEnabled(cCompareTags->isChecked());
    const bool on = cCompareTags->isEnabled() && cCompareTags->isChecked();
    cCheckModificationTS->setEnabled(on);
    DateTimePicker1->setEnabled(on);
}

// Expects SetCompareArchive to have been called, as btnOKClick returns without doing anything when
// m_compare is null. The given folder replaces the root preset by the constructor, even when it is
// empty. The filters wait in members until just before Run.
int TCompareArchiveOptionsForm::Execute(const QString& folder, const QString& titleFilter, const QString& metadataFilter)
{
    sDir->setEditText(folder);
    m_titleFilter = titleFilter;
    m_metadataFilter = metadataFilter;
    return exec();
}

void TCompareArchiveOptionsForm::btnOKClick()
{
    const QString folder = sDir->currentText().trimmed();
    // A leading dot rules out entries such as "." or "..", which would pass the directory test.
    if (folder.isEmpty() || folder.startsWith(QLatin1Char('.')) || !QFileInfo(folder).isDir()) {
        ShowError(tr("Das angegebene Quellverzeichnis \"%1\" ist ungültig").arg(folder));
        sDir->setFocus();
        return;
    }
    if (!m_compare)
        return;
    m_cancelled = false;
    resetRun();
    m_estimater->SetMaxValueCount(200);
    RunLogged([&] {
        TCompareArchiveOptions options;
        options.BasePath = folder;
        options.DontCompPreview = cDontComparePreview->isChecked();
        options.CompTags = cCompareTags->isChecked();
        options.CheckModificationTS = cCheckModificationTS->isChecked();
        options.Save();
    });
    m_compare->SetBaseFolder(folder);
    m_compare->CompareTags = cCompareTags->isChecked();
    m_compare->CheckModificationTime = cCheckModificationTS->isChecked();
    // The reverse of the conversion in the constructor: 2024-01-01 becomes 45292.0, always a whole
    // day.
    m_compare->ReferenceDate = double(QDate(1899, 12, 30).daysTo(DateTimePicker1->date()));
    m_compare->ComparePreviews = !cDontComparePreview->isChecked();
    // Tested before the button caption and callbacks change, so this return has neither to
    // restore.
    if (!m_compare->CheckMemory()) {
        ShowError(tr("Nicht genügend Arbeitsspeicher verfügbar."));
        return;
    }
    btnCancel->setText(tr("Abbrechen"));
    StartIndeterminate();
    // m_compare belongs to the caller and the new callbacks capture this form. The old ones are
    // therefore put back after Run, also when it threw a std::exception.
    const auto savedProgress = m_compare->OnProgress;
    const auto savedStatus = m_compare->OnStatus;
    m_compare->OnProgress = [this](int p, int m) { DoProgress(p, m); };
    m_compare->OnStatus = [this](const QString& t) { DoStatus(t); };
    TScanFolderThread* t = nullptr;
    try {
        m_compare->TitleFilter = m_titleFilter;
        m_compare->MetadataFilter = m_metadataFilter;
        t = m_compare->Run();
    } catch (const std::exception& e) {
        m_cancelled = true;
        ShowError(QString::fromUtf8(e.what()));
    }
    m_compare->OnProgress = savedProgress;
    m_compare->OnStatus = savedStatus;
    btnCancel->setText(tr("S&chließen"));
    // t is null when Run threw or delivered no thread, so there is nothing to start.
    if (!t)
        return;
    // Replaces the thread's callbacks before it is started, so that its status goes to the
    // caller's handler.
    t->SetOnProgress(nullptr);
    t->SetOnStatus(savedStatus);
    // A cancel can be noted in this form or in m_compare, so both are asked. The unstarted thread
    // is given up through m_compare and not deleted here.
    if (m_cancelled || m_compare->Cancelled()) {
        DoStatus(tr("Vorgang wurde abgebrochen."));
        m_compare->DiscardThread();
        return;
    }
    SetThread(t);
    StartIndeterminate();
    StartThread();
}

// Answering "No" during a run leaves everything untouched. "Yes" sets both flags, one for the
// check after Run and one for m_compare itself, before the base class does its own part.
void TCompareArchiveOptionsForm::btnCancelClick()
{
    if (m_running) {
        if (!AskYesNo(tr("Möchten Sie die Verarbeitung wirklich abbrechen?")))
            return;
        m_cancelled = true;
        if (m_compare)
            m_compare->Cancel();
    }
    TBackgroundLauncherDialogBaseForm::btnCancelClick();
}

// Hides the dialog before the base class handles the end of the thread; done then ends the exec()
// begun in Execute.
void TCompareArchiveOptionsForm::ThreadTerminated(TMkThread* sender)
{
    hide();
    TBackgroundLauncherDialogBaseForm::ThreadTerminated(sender);
    done(QDialog::Accepted);
}
