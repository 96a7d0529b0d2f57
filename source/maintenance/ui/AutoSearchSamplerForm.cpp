/*
 * Searches the library for albums of the same name spread over artists, lets the user review the
 * hits and merges the accepted ones into a chosen folder. btnOKClick drives it all: it saves the
 * settings, locks the form, runs the search on a local TMerge and hands the result to
 * ReviewAndApply, which writes inside a transaction. Search and merge report through DoProgress
 * and DoStatus, which pump events, so clicks arrive in the middle of a run. m_running, m_cancelled
 * and m_merge are the shared state that keeps such clicks from starting a second run or closing
 * the dialog too early.
 */
#include "maintenance/ui/AutoSearchSamplerForm.h"

#include "core/Errors.h"
#include "core/Logging.h"
#include "core/PowerSave.h"
#include "core/QuestionService.h"
#include "core/ui/FormScaling.h"
#include "core/ui/FormStorage.h"
#include "core/ui/HelpTopics.h"
#include "core/ui/WindowHelpers.h"
#include "database/Connection.h"
#include "database/LibraryLists.h"
#include "database/RowLookup.h"
#include "database/SamplerSearchLists.h"
#include "import/Merge.h"
#include "maintenance/AutoSearchSamplerOptions.h"
#include "maintenance/ui/AutoSearchSamplerResultForm.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>

// Builds the form by hand, fills the spin boxes from the stored options and loads the folder list
// last, once the combo box exists.
TAutoSearchSamplerForm::TAutoSearchSamplerForm(QWidget* parent) : TDialogBaseForm(parent, QStringLiteral("TAutoSearchSamplerForm"))
{
    ResizeDesignedDialog(this, 520, 400);
    lblDialog->setText(tr("Compilations suchen"));
    lblDialogDescription->setText(tr("Sucht nach Alben gleichen Namens mit wenigen Titeln bei verschiedenen Interpreten und fasst sie "
                                     "zu einer Compilation im Zielordner zusammen."));
    SetDialogImage(194);
    btnOK->setText(tr("Vorschau ermitteln..."));
    // Removes the existing connections from the button to this form, so that a click does not also
    // trigger what the base class may have attached.
    disconnect(btnOK, nullptr, this, nullptr);
    connect(btnOK, &QPushButton::clicked, this, [this] { RunLogged([this] { btnOKClick(); }); });
    disconnect(btnCancel, nullptr, this, nullptr);
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });

    auto* body = new QWidget(this);
    body->setGeometry(16, 80, 520 - 32, 400 - 80 - 50);
    SetAnchors(body, akAll);
    auto* g = new QGridLayout(body);
    g->setContentsMargins(0, 0, 0, 0);
    const TAutoSearchSamplerOptions stored = TAutoSearchSamplerOptions::Load();
    // Takes the member pointer by reference, since it creates the box and stores it there. A
    // stored value outside the range is clamped by QSpinBox: a saved album count of 50 appears as
    // 30.
    auto spin = [&](QSpinBox*& s, const char* name, const char* upDown, int lo, int hi, int value, const QString& label, int row) {
        s = new QSpinBox(body);
        s->setObjectName(QLatin1String(name));
        s->setAccessibleName(QLatin1String(upDown));
        s->setRange(lo, hi);
        s->setValue(value);
        g->addWidget(new QLabel(label, body), row, 0);
        g->addWidget(s, row, 1);
    };
    spin(sMinAlbumCount, "sMinAlbumCount", "UpDownAlbumCount", 2, 30, stored.AlbumCount, tr("Mindestanzahl der Alben mit gleichem Namen"), 0);
    spin(sMaxTrackCount, "sMaxTrackCount", "UpDownMaxTrackCount", 1, 30, stored.MaxTrackCount, tr("Maximale Anzahl von Titeln pro Album"), 1);
    spin(sMinLen, "sMinLen", "UpDownMinLen", 2, 30, stored.MinLength, tr("Mindestlänge des Albumnamens"), 2);
    g->addWidget(new QLabel(tr("Zielordner"), body), 3, 0);
    cbSamplerFolder = new QComboBox(body);
    cbSamplerFolder->setObjectName(QStringLiteral("cbSamplerFolder"));
    cbSamplerFolder->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    g->addWidget(cbSamplerFolder, 3, 1);
    btNewFolder = new QPushButton(tr("Neuer Ordner"), body);
    btNewFolder->setObjectName(QStringLiteral("btNewFolder"));
    g->addWidget(btNewFolder, 3, 2);
    cSuspend = new QCheckBox(tr("Nach Beendigung: ") + TPowerSave::GetActionCaption(), body);
    cSuspend->setObjectName(QStringLiteral("cSuspend"));
    g->addWidget(cSuspend, 4, 0, 1, 3);
    lInfo = new QLabel(body);
    lInfo->setObjectName(QStringLiteral("lInfo"));
    lInfo->setWordWrap(true);
    g->addWidget(lInfo, 5, 0, 1, 3);
    lblStatus = new QLabel(body);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setVisible(false);
    g->addWidget(lblStatus, 7, 0, 1, 3);
    ProgressBar1 = new QProgressBar(body);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setVisible(false);
    g->addWidget(ProgressBar1, 8, 0, 1, 3);
    btHelp = new QPushButton(tr("Hilfe"), body);
    btHelp->setObjectName(QStringLiteral("btHelp"));
    g->addWidget(btHelp, 9, 2);
    // Row 6 stays empty and takes the spare height, pushing status, progress bar and help button
    // to the bottom.
    g->setRowStretch(6, 1);
    g->setColumnStretch(1, 1);

    connect(btNewFolder, &QPushButton::clicked, this, [this] { NewFolder(); });
    connect(btHelp, &QPushButton::clicked, this, [] { RunLogged([] { ShowHelpTopic(QStringLiteral("findsampler.htm")); }); });
    FillTargetFolders(2);
}

TAutoSearchSamplerForm::~TAutoSearchSamplerForm() = default;

void TAutoSearchSamplerForm::SetInfo(const QString& text) { lInfo->setText(text); }

// Rebuilds the target list and selects the folder with the given id. If no entry has that id, the
// first one stays current, because QComboBox selects the first item added to an empty list.
void TAutoSearchSamplerForm::FillTargetFolders(int selectId)
{
    TIdStringList folders;
    FillFolderList(folders, false, true);
    cbSamplerFolder->clear();
    for (int i = 0; i < folders.Count(); ++i) {
        // The recycle bin is kept like a compilation folder but receives no albums.
        if (folders.Id(i) == 3)
            continue;
        // The id travels as item data; TargetFolder reads it back from there, so the order and the
        // texts of the list do not matter.
        cbSamplerFolder->addItem(folders.Text(i), folders.Id(i));
        if (folders.Id(i) == selectId)
            cbSamplerFolder->setCurrentIndex(cbSamplerFolder->count() - 1);
    }
}

// Gives -1 when nothing is selected, which is the case for an empty list.
int TAutoSearchSamplerForm::TargetFolder() const
{
    return cbSamplerFolder->currentIndex() < 0 ? -1 : cbSamplerFolder->currentData().toInt();
}

void TAutoSearchSamplerForm::NewFolder()
{
    QString name;
    if (!InputQuery(tr("Neuer Ordner"), tr("Ordnername"), name) || name.trimmed().isEmpty())
        return;
    try {
        // The returned id is passed on to the refill, so the folder just entered becomes the
        // selected target. On an exception the old list and selection remain.
        const int id = GetTopFolderID(name.trimmed(), false, false, true);
        FillTargetFolders(id);
    } catch (const std::exception& e) {
        LogException("TAutoSearchSamplerForm", QStringLiteral("NewFolder %1").arg(name), &e);
        ShowError(QString::fromUtf8(e.what()));
    }
}

void TAutoSearchSamplerForm::SaveSettings()
{
    // The spin boxes hold their values inside their ranges: a value typed
    // outside is replaced by the nearest bound when the box is read.
    for (QSpinBox* s : {sMinAlbumCount, sMaxTrackCount, sMinLen})
        s->interpretText();
    TAutoSearchSamplerOptions o;
    o.AlbumCount = sMinAlbumCount->value();
    o.MaxTrackCount = sMaxTrackCount->value();
    o.MinLength = sMinLen->value();
    o.SuspendAfterSearch = cSuspend->isChecked();
    o.Save();
}

// Runs inside the search or merge. Negative positions are skipped, and a position beyond the
// maximum is cut to it: 12 of 10 shows as 10, whereas QProgressBar would ignore the 12.
void TAutoSearchSamplerForm::DoProgress(int position, int maximum)
{
    if (position < 0)
        return;
    // A maximum of 0 puts QProgressBar into its busy display, as its minimum is 0 too.
    const int max = std::max(0, maximum);
    if (ProgressBar1->maximum() != max)
        ProgressBar1->setMaximum(max);
    ProgressBar1->setValue(std::min(position, max));
    // Search and merge occupy the thread that handles the clicks, so a click on Cancel is
    // delivered at points like this one.
    QCoreApplication::processEvents();
}

void TAutoSearchSamplerForm::DoStatus(const QString& text)
{
    lblStatus->setText(text);
    QCoreApplication::processEvents();
}

// Performs one complete run. Both ways out, normal and by exception, must clear m_merge and
// m_running, unlock the form and enable Cancel again; a new step that changes state before the try
// block needs its counterpart in both places.
void TAutoSearchSamplerForm::btnOKClick()
{
    if (m_running)
        return;
    btnCancel->setText(tr("Abbrechen"));
    SaveSettings();
    m_cancelled = false;
    // Lives on the stack outside the try block, so it still exists in the catch handler. m_merge
    // points to it and is cleared before this function returns.
    TMerge merge;
    merge.OnProgress = [this](int p, int m) { DoProgress(p, m); };
    merge.OnStatus = [this](const QString& t) { DoStatus(t); };
    m_merge = &merge;
    m_running = true;
    lblStatus->setVisible(true);
    ProgressBar1->setVisible(true);
    // The two member lists go into this call and into the one that unlocks the form, so they must
    // not be changed in between. Cancel is passed separately because it has to stay usable during
    // the run.
    SetFormInputEnabled(this, false, m_inputObjects, m_inputStates, btnCancel);
    // Stays available during the run: the box is read when the search or merge has ended, so the
    // user can still change the choice. It has to follow the lock above.
    cSuspend->setEnabled(true);
    if (OnExplorerUpdate)
        OnExplorerUpdate(true);
    bool close = false;
    try {
        THourglass wait;
        std::unique_ptr<TAutoSearchSamplerDetailList> result;
        if (!m_cancelled) {
            btnCancel->setText(tr("S&chließen"));
            result = merge.FindDuplicateAlbumNames(sMinAlbumCount->value(), sMinLen->value(), sMaxTrackCount->value(), m_folderId);
            if (!m_cancelled && cSuspend->isChecked())
                TPowerSave::PowerDown();
        }
        // Three outcomes: a list without entries gives the message, a filled list goes to the
        // review, and a null result leaves the status as it is.
        if (result && result->Count() == 0) {
            DoStatus(tr("Keine Alben gefunden."));
        } else if (result) {
            // A search stopped by the user still shows what it found so far.
            close = ReviewAndApply(*result);
        }
        // Comes after the review, so this text replaces whatever status the steps before left
        // behind.
        if (m_cancelled)
            DoStatus(tr("Suchlauf wurde abgebrochen."));
    } catch (...) {
        m_merge = nullptr;
        m_running = false;
        SetFormInputEnabled(this, true, m_inputObjects, m_inputStates, btnCancel);
        if (OnExplorerUpdate)
            RunLogged([this] { OnExplorerUpdate(false); });
        btnCancel->setEnabled(true);
        throw;
    }
    m_merge = nullptr;
    m_running = false;
    SetFormInputEnabled(this, true, m_inputObjects, m_inputStates, btnCancel);
    if (OnExplorerUpdate)
        OnExplorerUpdate(false);
    btnCancel->setEnabled(true);
    // Closes the dialog as the last step, when m_running is already false and the form is
    // unlocked. Without applied changes it stays open for another search.
    if (close)
        accept();
}

// Shows the hits and merges them if the user accepts and applies. Returns true once the merge has
// gone through, which makes btnOKClick close the dialog; each false comes before a transaction is
// begun.
bool TAutoSearchSamplerForm::ReviewAndApply(TAutoSearchSamplerDetailList& result)
{
    std::unique_ptr<TAutoSearchSamplerResultForm> review(CreateMmkForm<TAutoSearchSamplerResultForm>(this));
    review->OnPicturesChanged = OnPicturesChanged;
    review->SetResult(&result);
    if (review->exec() != QDialog::Accepted || !review->Applied())
        return false;
    // Destroys the review form before the merge begins; the result list belongs to the caller and
    // outlives it.
    review.reset();
    if (m_cancelled)
        return false;
    DoStatus(tr("Vorgang gestartet."));
    // With the hook set, this function neither commits nor rolls back: an exception passes through
    // to btnOKClick and the transaction stays with its owner.
    if (OnBeginTrans) {
        // The changes wait in the library view's transaction for its commit.
        OnBeginTrans();
        m_merge->ApplySamplerSearchResults(TargetFolder(), result);
    } else {
        GlobalConnection->BeginTrans();
        // Recorded after BeginTrans, so it names the level opened here. Both the rollback and the
        // commits below are measured against it.
        const int depth = GlobalConnection->SavepointDepth;
        try {
            m_merge->ApplySamplerSearchResults(TargetFolder(), result);
        } catch (...) {
            // Rolls back just when the depth is still the recorded one. If the failing call left
            // another depth behind, a rollback here would hit a different level.
            if (GlobalConnection->SavepointDepth == depth)
                GlobalConnection->RollbackTrans();
            throw;
        }
        // Commits down to below the recorded level, including levels the merge left open: with a
        // recorded depth of 1 and a current depth of 2, two commits follow. The test against 0
        // ends the loop if the recorded depth was 0, where the first condition alone would stay
        // true.
        while (GlobalConnection->SavepointDepth >= depth && GlobalConnection->SavepointDepth > 0)
            GlobalConnection->CommitTrans();
    }
    // Set even if the user cancelled during the merge, since what was written up to then has been
    // kept.
    m_applied = true;
    if (!m_cancelled) {
        if (cSuspend->isChecked())
            TPowerSave::PowerDown();
        DoStatus(tr("Suchlauf erfolgreich beendet."));
    }
    return true;
}

// Has two roles. During a run it raises the flag, asks the merge to abort and returns while
// btnOKClick is still on the stack; that function later enables the button again. Otherwise it
// closes the dialog.
void TAutoSearchSamplerForm::btnCancelClick()
{
    if (m_running) {
        m_cancelled = true;
        // Disabled at once, so one click is enough and Abort is not called again by further
        // clicks.
        btnCancel->setEnabled(false);
        if (m_merge)
            m_merge->Abort();
        return;
    }
    TDialogBaseForm::reject();
}

void TAutoSearchSamplerForm::reject()
{
    // Esc while a run goes on stops the run; the dialog closes after it.
    if (m_running) {
        btnCancelClick();
        return;
    }
    TDialogBaseForm::reject();
}

// Closing the window during a run is treated like Cancel. The event must be ignored, or the window
// would go away while btnOKClick still uses its controls.
void TAutoSearchSamplerForm::closeEvent(QCloseEvent* event)
{
    if (m_running) {
        btnCancelClick();
        event->ignore();
        return;
    }
    TDialogBaseForm::closeEvent(event);
}
