// The commands of the fingerprint result window: choosing and editing,
// the list commands, the album information, pre-listening, applying and
// closing.
#include "analysis/ui/FingerprintResultForm.h"
#include "analysis/ui/FingerprintResultRows.h"

#include "analysis/ui/AlbumInfoForm.h"
#include "analysis/ui/EditAlbumForm.h"
#include "analysis/ui/FingerPrintResultOptionsForm.h"
#include "analysis/ui/FingerprintFilterForm.h"
#include "core/Errors.h"
#include "core/Logging.h"
#include "core/QuestionService.h"
#include "core/Registry.h"
#include "core/TextUtils.h"
#include "core/Translator.h"
#include "core/UnicodeCompare.h"
#include "core/WideStringHashMap.h"
#include "core/ui/EditDialogs.h"
#include "core/ui/HelpTopics.h"
#include "core/ui/LibraryFollow.h"
#include "core/ui/SmallControls.h"
#include "core/ui/WindowHelpers.h"
#include "database/LibraryLists.h"
#include "database/RowLookup.h"
#include "explorer/MP3Explorer.h"
#include "import/Merge.h"

#include <QAction>
#include <QGuiApplication>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>
#include <memory>
#include <utility>

using namespace fpdata;

using namespace fpdata;
using namespace fpresultui;

namespace {
const TTranslator Tr("TFingerprintResultForm");
} // namespace

// ---- choosing and editing ------------------------------------------------------------------------

void TFingerprintResultForm::TakeCandidate(int index)
{
    TFileItem* f = FocusedFile();
    if (!m_results.TakeCandidate(f, index))
        return;
    SetModified(true);
    refreshRow(RowOf(f));
    ShowCurrentFile();
}

// The match is looked up by address among the matches of the focused file; one that belongs to
// another file, or nullptr, is ignored. Unlike TakeCandidate() this also refills the candidate
// list.
void TFingerprintResultForm::ChooseAlbumCandidate(TMatchItem* match)
{
    TFileItem* f = FocusedFile();
    if (!f || !match)
        return;
    for (const TMatchItem* m : f->Matches)
        if (m == match) {
            TakeCandidate(match->Index);
            FillCandidateList(f);
            return;
        }
}

void TFingerprintResultForm::TakeFocusedCandidate()
{
    if (const TMatchItem* m = MatchOfItem(lvMatches->currentItem()))
        TakeCandidate(m->Index);
}

void TFingerprintResultForm::EditCell(int column, const QString& text)
{
    QList<TFileItem*> files = SelectedFiles();
    if (TFileItem* f = FocusedFile(); f && !files.contains(f))
        files << f;
    if (files.isEmpty())
        return;
    m_results.EditColumn(files, column, text);
    SetModified(true);
    for (TFileItem* f : files)
        refreshRow(RowOf(f));
    // This may move the focus, so the details and candidates are filled after it, for the file
    // that is then focused.
    afterCellEdit(files, column);
    ShowCurrentFile();
    FillCandidateList(FocusedFile());
}

void TFingerprintResultForm::afterCellEdit(const QList<TFileItem*>& files, int column)
{
    // The next visible row after the last edited one (else the one before the
    // first) becomes the only selected row; Up ending the edit goes back one.
    const int move = std::exchange(m_pendingMoveKey, 0);
    // The files need not come in list order, so the outermost rows are found by index; files
    // without a row are skipped. With rows 4, 2 and 7 edited, first is 2 and last is 7: the focus
    // goes to 8, or to 1 when nothing visible follows or the edit ended with Up.
    QTreeWidgetItem* last = nullptr;
    QTreeWidgetItem* first = nullptr;
    for (TFileItem* f : files) {
        QTreeWidgetItem* row = RowOf(f);
        if (!row)
            continue;
        const int at = lvFiles->indexOfTopLevelItem(row);
        if (!last || at > lvFiles->indexOfTopLevelItem(last))
            last = row;
        if (!first || at < lvFiles->indexOfTopLevelItem(first))
            first = row;
    }
    if (!last)
        return;
    QTreeWidgetItem* target = nullptr;
    if (move == Qt::Key_Up) {
        target = lvFiles->itemAbove(first);
    } else {
        target = lvFiles->itemBelow(last);
        if (!target)
            target = lvFiles->itemAbove(first);
    }
    if (!target)
        return;
    // m_filling is raised during the change of selection and put back to its former value, in case
    // a caller had set it already. fileFocusChanged() is then called once by hand.
    const bool filling = std::exchange(m_filling, true);
    lvFiles->clearSelection();
    lvFiles->setCurrentItem(target, column);
    target->setSelected(true);
    m_filling = filling;
    fileFocusChanged();
    // Editing carries on in the next row if it was the keyboard that led here, by F2 or Down, and
    // no mouse button is held; Up ends the run.
    if (QGuiApplication::mouseButtons() == Qt::NoButton && (m_lastListKey == Qt::Key_F2 || m_lastListKey == Qt::Key_Down) &&
        move != Qt::Key_Up) {
        // Delayed until control is back in the event loop, as the current edit may still be
        // finishing. By then the list may have been refilled, so target is compared by address
        // before it is used.
        QTimer::singleShot(0, this, [this, target, column] {
            if (lvFiles->indexOfTopLevelItem(target) >= 0 && lvFiles->currentItem() == target)
                lvFiles->editItem(target, column);
        });
    }
}

void TFingerprintResultForm::RestoreOriginalValues(bool artist, bool album, bool number, bool title)
{
    const QList<TFileItem*> files = SelectedFiles();
    if (files.isEmpty())
        return;
    m_results.RestoreOriginalValues(files, artist, album, number, title);
    SetModified(true);
    refreshRows();
}

void TFingerprintResultForm::AssignAlbum(bool asCompilation)
{
    std::unique_ptr<TEditAlbumForm> popup(CreateMmkForm<TEditAlbumForm>(this));
    QStringList names;
    {
        THourglass wait;
        TIdStringList list;
        FillAlbumList(list, -1, false, -1);
        for (const auto& e : list.Items())
            names << e.Text;
    }
    if (asCompilation)
        popup->OfferCompilationFolders(-1);
    else
        popup->OfferAutomaticFolder();
    // m_samplerName serves as the suggestion and takes over the accepted name, so the next call
    // offers it again. Cancel and an empty name change nothing.
    popup->SetAlbumNames(names, m_samplerName);
    if (popup->exec() != QDialog::Accepted || popup->AlbumName().isEmpty())
        return;
    m_samplerName = popup->AlbumName();
    m_results.AssignAlbumToRows(SelectedFiles(), asCompilation, popup->GetSelectedFolderId(), m_samplerName);
    SetModified(true);
    refreshRows();
}

void TFingerprintResultForm::AddCommand()
{
    TFileItem* f = FocusedFile();
    if (!f)
        return;
    // The artists are read from the library at the first use and kept for later calls of this
    // window.
    if (m_artistNames.isEmpty()) {
        THourglass wait;
        TIdStringList list;
        FillArtistList(list, false, false, QString());
        for (const auto& e : list.Items())
            m_artistNames << e.Text;
    }
    std::unique_ptr<TEditTitleNrArtistAlbumForm> dialog(CreateMmkForm<TEditTitleNrArtistAlbumForm>(this));
    dialog->cKeepArtist->hide();
    dialog->sArtist->addItems(m_artistNames);
    // The dialog starts from the selected candidate, or from the file's current values when none
    // is selected.
    const TMatchItem* m = f->SelectedMatch();
    dialog->sArtist->setCurrentText(m ? m->Artist : f->CurArtist);
    dialog->sAlbum->setCurrentText(m ? m->Album : f->CurAlbum);
    dialog->sTitle->setText(m ? m->Title : f->CurTitle);
    dialog->sNr->setText(m ? m->TrackNumber : f->CurTrackNumber);
    if (dialog->exec() != QDialog::Accepted)
        return;
    const int folder = dialog->cFolder->currentIndex() >= 0 ? dialog->cFolder->currentData().toInt() : -1;
    m_results.AddCandidate(f, dialog->sArtist->currentText().trimmed(), false, folder, dialog->sNr->text().trimmed(),
                           dialog->sTitle->text().trimmed(), dialog->sAlbum->currentText().trimmed());
    SetModified(true);
    refreshRow(RowOf(f));
    ShowCurrentFile();
    FillCandidateList(f);
}

void TFingerprintResultForm::ResearchResult(const QString& artist, const QString& number, const QString& title, const QString& album)
{
    TFileItem* f = FocusedFile();
    if (!f)
        return;
    m_results.AddCandidate(f, artist, false, -1, number, title, album);
    SetModified(true);
    refreshRow(RowOf(f));
    ShowCurrentFile();
    FillCandidateList(f);
}

void TFingerprintResultForm::newFieldLeft(int field)
{
    TFileItem* f = FocusedFile();
    if (!f)
        return;
    // Fields 0 to 3 are artist, album, title and number and together make one new candidate; a
    // field left without a change adds none. Genre (4) and year (5) are written straight to the
    // file.
    if (field < 4) {
        if (!m_fieldsChanged)
            return;
        // AddCandidate() wants number, title and album after the folder, hence the fields in the
        // order 3, 2, 1.
        m_results.AddCandidate(f, NewFields[0]->text(), true, -1, NewFields[3]->text(), NewFields[2]->text(), NewFields[1]->text());
        SetModified(true);
        m_fieldsChanged = false;
    } else {
        f->NewGenre = NewFields[4]->text();
        bool ok = false;
        // A text that is no whole number, such as "" or "19x9", leaves NewYear as it was.
        const int year = NewFields[5]->text().trimmed().toInt(&ok);
        if (ok)
            f->NewYear = year;
        f->Checked = true;
    }
    refreshRow(RowOf(f));
    FillCandidateList(f);
}

void TFingerprintResultForm::copyOriginal(int field)
{
    NewFields[field]->setText(OrgFields[field]->text());
    // Set by hand, since newFieldLeft() would otherwise drop the copied text as unchanged.
    if (field < 4)
        m_fieldsChanged = true;
    newFieldLeft(field);
    ShowCurrentFile();
}

// ---- list commands ---------------------------------------------------------------------------

void TFingerprintResultForm::RemoveSelected()
{
    const QList<TFileItem*> files = SelectedFiles();
    // The TFileItem pointers are still needed after this call to find the rows. The rows are
    // hidden rather than deleted, which keeps the indexes of the others.
    m_results.RemoveFiles(files);
    for (TFileItem* f : files)
        if (QTreeWidgetItem* row = RowOf(f))
            row->setHidden(true);
    fileFocusChanged();
}

void TFingerprintResultForm::RemoveMatching()
{
    QTreeWidgetItem* focused = lvFiles->currentItem();
    // Noted before the rows are refreshed, because the refresh can hide the focused one. Without a
    // focus the search starts at row 0.
    const int focusIndex = focused ? lvFiles->indexOfTopLevelItem(focused) : 0;
    QList<TFileItem*> all;
    for (int i = 0; i < lvFiles->topLevelItemCount(); ++i)
        if (TFileItem* f = FileOfItem(lvFiles->topLevelItem(i)))
            all << f;
    m_results.RemoveMatching(all, m_expert);
    for (int i = 0; i < lvFiles->topLevelItemCount(); ++i)
        refreshRow(lvFiles->topLevelItem(i));
    // The focus stays where it was, else goes to the nearest visible row before, else after.
    QTreeWidgetItem* target = nullptr;
    // With the focus on 5 and rows 3 to 6 hidden, this loop finds 2; the second one is needed when
    // nothing at or above the focus is visible. r is null for an empty list, where focusIndex is
    // 0.
    for (int i = focusIndex; i >= 0 && !target; --i)
        if (QTreeWidgetItem* r = lvFiles->topLevelItem(i); r && !r->isHidden())
            target = r;
    for (int i = focusIndex + 1; i < lvFiles->topLevelItemCount() && !target; ++i)
        if (!lvFiles->topLevelItem(i)->isHidden())
            target = lvFiles->topLevelItem(i);
    lvFiles->clearSelection();
    if (target) {
        lvFiles->setCurrentItem(target);
        target->setSelected(true);
        lvFiles->scrollToItem(target);
    }
    fileFocusChanged();
}

void TFingerprintResultForm::SetMarkedForDeletion(bool marked)
{
    const QList<TFileItem*> files = SelectedFiles();
    m_results.SetMarkedForDeletion(files, marked);
    for (TFileItem* f : files)
        refreshRow(RowOf(f));
    QTreeWidgetItem* current = lvFiles->currentItem();
    if (current && current->isHidden()) {
        const int at = lvFiles->indexOfTopLevelItem(current);
        QTreeWidgetItem* target = nullptr;
        // Here the search goes down first, the other way round from RemoveMatching(), so repeated
        // Delete works its way through the list: from a hidden 5 it goes to 6, and with nothing
        // visible below it goes back up. If no row is visible, the selection stays empty.
        for (int i = at; i < lvFiles->topLevelItemCount() && !target; ++i)
            if (!lvFiles->topLevelItem(i)->isHidden())
                target = lvFiles->topLevelItem(i);
        for (int i = at; i >= 0 && !target; --i)
            if (!lvFiles->topLevelItem(i)->isHidden())
                target = lvFiles->topLevelItem(i);
        lvFiles->clearSelection();
        if (target) {
            lvFiles->setCurrentItem(target);
            target->setSelected(true);
        }
    }
    fileFocusChanged();
}

void TFingerprintResultForm::FilterCommand()
{
    // The command toggles. Switching off keeps the old filter in m_previousFilter, and switching
    // on offers it in the dialog again.
    if (m_results.FilterActive()) {
        m_previousFilter = m_results.Filter();
        m_results.SetFilter(QString());
        SetFilterActive(false);
        LoadResults(m_results.AllPending());
        return;
    }
    std::unique_ptr<TFingerprintFilterForm> dialog(CreateMmkForm<TFingerprintFilterForm>(this));
    dialog->SetFilter(m_previousFilter);
    if (dialog->exec() != QDialog::Accepted)
        return;
    // With all boxes ticked the filter is cleared instead of set to "0,1,2,3,4,5,6", which would
    // leave out state 7, the one without a box.
    m_results.SetFilter(dialog->ShowAll() ? QString() : dialog->GetFilter());
    SetFilterActive(m_results.FilterActive());
    LoadResults(m_results.AllPending());
}

void TFingerprintResultForm::ShowAlbumInfo()
{
    if (!m_albumInfo) {
        m_albumInfo = CreateMmkForm<TAlbumInfoForm>(this);
        // Clears the pointer on closing, so that the next call creates a new window and
        // pointAlbumInfo() leaves the closed one alone.
        m_albumInfo->SetOnClose([this](TAlbumInfoForm*) { m_albumInfo = nullptr; });
    }
    m_albumInfo->show();
    pointAlbumInfo();
}

void TFingerprintResultForm::pointAlbumInfo()
{
    const TMatchItem* m = MatchOfItem(lvMatches->currentItem());
    if (!m_albumInfo || !m)
        return;
    try {
        // The album is looked up under its artist first and then without an artist, which also
        // covers an unknown artist (-1). If both fail, the artist is shown instead.
        const int artist = GetArtistID(m->Artist, TMerge::NameKeyMode(), false, true);
        int album = artist == -1 ? -1
                                 : GetAlbumID(m->Album, artist, -1, QString(), TMerge::NameKeyMode(), false, false, false, 0, 0);
        if (album == -1)
            album = GetAlbumID(m->Album, -1, -1, QString(), TMerge::NameKeyMode(), true, false, false, 0, 0);
        if (album != -1)
            m_albumInfo->ShowAlbum(album);
        else
            m_albumInfo->ShowArtist(artist);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("AlbumInfo: %1 / %2").arg(m->Artist, m->Album), &e);
    }
}

void TFingerprintResultForm::OpenFolderCommand()
{
    const QString folder = QFileInfo(edFileName->text()).path().trimmed();
    // QFileInfo gives "." as the path of a text without a separator, so an empty field has to be
    // tested on its own.
    if (edFileName->text().trimmed().isEmpty() || folder.isEmpty())
        return;
    if (!QFileInfo(folder).isDir()) {
        TQuestion q;
        q.Text = Tr("Das Verzeichnis \"%1\" kann nicht gefunden werden.").arg(folder);
        q.Kind = TQuestionKind::Error;
        AskQuestion(q);
        return;
    }
    if (OpenFolder)
        OpenFolder(folder);
}

// ---- pre-listening ---------------------------------------------------------------------------

void TFingerprintResultForm::SetPlayerHost(const TFPPlayerHost& host)
{
    m_player = host;
    if (m_player.Volume)
        VolumeSlider->setValue(m_player.Volume());
    updateActions();
}

void TFingerprintResultForm::PlayCommand()
{
    if (!m_player.Usable())
        return;
    if (m_playing) {
        stopPreListening();
        return;
    }
    TFileItem* f = FocusedFile();
    if (!f || f->FileName.isEmpty())
        return;
    // Saved when pre-listening begins and not again during it, so that stopPreListening() restores
    // the playback from before.
    if (!m_preListening)
        m_player.SavePlayerState();
    PositionSlider->setEnabled(true);
    // The flags and the redirection are set before Play(), so that a failure in it can be undone
    // by stopPreListening() like a normal end.
    m_preListening = true;
    m_playing = true;
    // The end of the song comes back here, and ends the pre-listening.
    m_player.RedirectNextTrack([this] { stopPreListening(); });
    try {
        m_player.Play(f->FileName);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Play %1").arg(f->FileName), &e);
        stopPreListening();
        return;
    }
    m_positionTimer->start();
    acPlay->setText(Tr("Stopp"));
    acPlay->setToolTip(Tr("Stopp"));
    updateActions();
}

void TFingerprintResultForm::stopPreListening()
{
    m_positionTimer->stop();
    m_settingSlider = true;
    PositionSlider->setValue(0);
    m_settingSlider = false;
    PositionSlider->setEnabled(false);
    // The redirection goes first, so that stopping or restoring the player does not lead back into
    // this method.
    if (m_player.RedirectNextTrack)
        m_player.RedirectNextTrack({});
    // Without a saved state the player is merely stopped. An error is logged, and the flags and
    // the action text are still reset below.
    try {
        if (m_preListening && m_player.RestorePlayerState)
            m_player.RestorePlayerState();
        else if (m_player.Stop)
            m_player.Stop();
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("stopPreListening"), &e);
    }
    m_preListening = false;
    m_playing = false;
    acPlay->setText(Tr("Abs&pielen"));
    acPlay->setToolTip(Tr("Abs&pielen"));
    updateActions();
}

void TFingerprintResultForm::positionTick()
{
    try {
        // A length of 0 would divide by zero below; it ends the timer just as an inactive player
        // does.
        if (!m_player.Active || !m_player.Active() || !m_player.Length || m_player.Length() <= 0) {
            m_positionTimer->stop();
            return;
        }
        m_settingSlider = true;
        // Percent of the length: 45 of 180 gives 25.
        PositionSlider->setValue(int(std::lround(m_player.Position() * 100.0 / m_player.Length())));
        m_settingSlider = false;
    } catch (const std::exception& e) {
        m_settingSlider = false;
        m_positionTimer->stop();
        LogException(kSender, QStringLiteral("AudioRefreshTimerTimer"), &e);
        if (m_player.Stop)
            m_player.Stop();
    }
}

// ---- applying --------------------------------------------------------------------------------

bool TFingerprintResultForm::ApplyCommand(bool quiet, bool andClose)
{
    // False means that the options dialog was cancelled; write failures are listed in a message
    // and still give true. The run goes from the dialog to the folders and options, then locks the
    // window, writes, and refills the list.
    m_applied = false;
    m_applyAndClose = andClose;
    std::unique_ptr<TFingerPrintResultOptionsForm> dialog(CreateMmkForm<TFingerPrintResultOptionsForm>(this));
    // Read before SetMergeEngine(), which copies the engine's folders into the drop-downs.
    m_results.ReadDefaultFolders();
    dialog->SetMergeEngine(&m_results.Merge());
    bool anyChecked = false;
    for (TFileItem* f : m_results.Rows())
        anyChecked = anyChecked || f->Checked;
    // The later setting wins: more than one selected row beats checked rows, and these beat all
    // rows. A single selected row does not count, as it may be no more than the focus.
    dialog->rbAllRows->setChecked(true);
    if (anyChecked)
        dialog->rbCheckedRows->setChecked(true);
    if (SelectedFiles().size() > 1)
        dialog->rbSelectedRows->setChecked(true);
    dialog->SetFilterActive(m_results.FilterActive());
    dialog->SetExpertMode(m_expert);
    if (!quiet && dialog->exec() != QDialog::Accepted)
        return false;
    // done() without exec() runs the dialog's store(), so the engine and the stored options get
    // the values as after OK.
    if (quiet)
        dialog->done(QDialog::Accepted);
    try {
        m_results.WriteDefaultFolders();
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("WriteDefaultFolders"), &e);
    }
    // The choices are copied out before dialog.reset() destroys the controls they are read from.
    const TFPStoredOptions options = dialog->Options();
    const TFPRowChoice choice = dialog->rbSelectedRows->isChecked()  ? TFPRowChoice::Selected
                                : dialog->rbCheckedRows->isChecked() ? TFPRowChoice::Checked
                                                                     : TFPRowChoice::All;
    m_applied = true;
    dialog.reset();

    const QString status3 = StatusPanels[3]->text();
    // The window reads its list anew when the run is done.
    const TLibraryFollow::THold hold(m_follow);
    m_cancelApply = false;
    btnAbort->show();
    ProgressBar->show();
    // The Progress hook calls processEvents(), so clicks and keys get through during the run.
    // These widgets are locked to keep the list from changing under it; btnAbort is left out so
    // that the run can be cancelled.
    for (QWidget* w : {static_cast<QWidget*>(lvFiles), static_cast<QWidget*>(lvMatches), static_cast<QWidget*>(pnlDetails),
                       static_cast<QWidget*>(btnOK), static_cast<QWidget*>(MenuBar), static_cast<QWidget*>(ToolBar)})
        w->setEnabled(false);
    // A failure here is logged and the writing goes on. The calls after the run are the
    // counterparts, EndListUpdate() for BeginListUpdate() and RestoreListStatus() for
    // SaveListStatus().
    if (m_explorer) {
        try {
            m_explorer->CheckBeginTrans();
            m_explorer->SaveListStatus();
            m_explorer->BeginListUpdate();
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("Explorer transaction"), &e);
        }
    }
    QStringList failures;
    TFPApplyHooks hooks;
    hooks.Status = [this](const QString& t) { StatusPanels[3]->setText(t); };
    hooks.Progress = [this](int position, int maximum) {
        // A maximum of 0 would turn the bar into a busy indicator, and QProgressBar ignores a
        // value above its maximum, so 12 of 10 is shown as 10.
        ProgressBar->setMaximum(qMax(1, maximum));
        ProgressBar->setValue(qMin(position, ProgressBar->maximum()));
        QCoreApplication::processEvents();
    };
    hooks.Cancelled = [this] { return m_cancelApply; };
    hooks.Failed = [&failures](TFileItem* f, const QString& text) { failures << f->FileName + QStringLiteral(": ") + text; };
    {
        THourglass wait;
        // Caught here so that the code below still unlocks the widgets and releases the explorer
        // list; the error joins the failures.
        try {
            m_results.ApplyCommand(options, choice, SelectedFiles(), hooks);
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("ApplyResults"), &e);
            failures << QString::fromLocal8Bit(e.what());
        }
    }
    for (QWidget* w : {static_cast<QWidget*>(lvFiles), static_cast<QWidget*>(lvMatches), static_cast<QWidget*>(pnlDetails),
                       static_cast<QWidget*>(btnOK), static_cast<QWidget*>(MenuBar), static_cast<QWidget*>(ToolBar)})
        w->setEnabled(true);
    if (m_explorer) {
        try {
            m_explorer->EndListUpdate();
            m_explorer->RestoreListStatus(true);
        } catch (const std::exception& e) {
            // The list shows its rows again at its next refresh.
            LogException(kSender, QStringLiteral("Explorer list"), &e);
        }
    }
    btnAbort->hide();
    ProgressBar->hide();
    StatusPanels[3]->setText(status3);
    FillFileList();
    SetModified(m_results.Modified);
    if (!failures.isEmpty()) {
        TQuestion q;
        q.Text = Tr("Einige Titel konnten nicht geschrieben werden und bleiben in der Liste:") + QLatin1Char('\n') +
                 failures.mid(0, 20).join(QLatin1Char('\n'));
        q.Kind = TQuestionKind::Error;
        AskQuestion(q);
    }
    if (lvFiles->topLevelItemCount() == 0) {
        // An empty list under a filter can still mean rows in other states, so the filter is
        // dropped and the rest shown. Without a filter nothing is left and the window closes; the
        // timer lets this method return first, and m_closing spares the question.
        if (m_results.FilterActive()) {
            m_results.SetFilter(QString());
            m_previousFilter.clear();
            SetFilterActive(false);
            FillFileList();
        } else {
            m_closing = true;
            QTimer::singleShot(0, this, [this] { close(); });
        }
    } else if (andClose && failures.isEmpty() && VisibleRowCount() == 0 && !m_results.FilterActive()) {
        // Rows are left but none is visible. m_closing is not needed: FormCloseQuery() asks
        // nothing when no row is visible and no filter is on.
        QTimer::singleShot(0, this, [this] { close(); });
    }
    return true;
}

// ---- closing ---------------------------------------------------------------------------------

bool TFingerprintResultForm::FormCloseQuery()
{
    // Hidden rows alone do not bring up the question, unless a filter is on, since that may be
    // what hides changed rows.
    if (m_closing || !m_results.Modified || (VisibleRowCount() == 0 && !m_results.FilterActive()))
        return true;
    const int answer = MessageBoxQuestion(Tr("Möchten Sie die Änderungen speichern?"), TQuestionKind::Confirmation,
                                          {qbYes, qbNo, qbCancel});
    if (answer == qbCancel)
        return false;
    if (answer == qbNo) {
        SetModified(false);
        return true;
    }
    // m_closing lets a close request that arises during the run pass unasked. If the options
    // dialog is cancelled, ApplyCommand() gives false and the window stays open.
    m_closing = true;
    const bool confirmed = ApplyCommand(false, false);
    m_closing = false;
    return confirmed;
}

void TFingerprintResultForm::FormClose()
{
    if (m_playing || m_preListening)
        stopPreListening();
    try {
        SaveSettings();
        SaveColumnLayout(lvFiles, 1);
        SaveColumnLayout(lvMatches, 2);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("FormClose"), &e);
    }
    TDialogBaseWithStatusbarForm::FormClose();
    if (m_done) {
        try {
            // The last step: the owner receives the window here, and no member is used afterwards.
            m_done(this);
        } catch (const std::exception& e) {
            // The window goes anyway; the owner's failure is only logged.
            LogException(kSender, QStringLiteral("done callback"), &e);
        }
    }
}

void TFingerprintResultForm::showHeaderMenu(const QPoint& pos)
{
    QHeaderView* h = lvFiles->header();
    m_headerColumn = h->logicalIndexAt(pos);
    QMenu menu(this);
    QAction* hide = menu.addAction(Tr("Ausblenden"));
    hide->setEnabled(m_headerColumn >= 0);
    connect(hide, &QAction::triggered, this, [this] { lvFiles->setColumnHidden(m_headerColumn, true); });
    menu.addSeparator();
    for (int visual = 0; visual < h->count(); ++visual) {
        const int c = h->logicalIndex(visual);
        if (!m_expert && ExpertColumn(c))
            continue;
        // A single & would mark a shortcut letter in the menu: "A&B" has to be passed as "A&&B".
        QAction* a = menu.addAction(lvFiles->headerItem()->text(c).replace(QLatin1Char('&'), QStringLiteral("&&")));
        a->setCheckable(true);
        a->setChecked(!lvFiles->isColumnHidden(c));
        connect(a, &QAction::toggled, this, [this, c](bool on) { lvFiles->setColumnHidden(c, !on); });
    }
    menu.exec(h->mapToGlobal(pos));
}

bool TFingerprintResultForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lvFiles && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // Kept for afterCellEdit(), which continues editing after F2 or Down.
        m_lastListKey = k->key();
        if (k->key() == Qt::Key_Delete) {
            SetMarkedForDeletion(true);
            return true;
        }
        if (k->key() == Qt::Key_Space) {
            const QList<TFileItem*> files = SelectedFiles();
            for (TFileItem* f : files) {
                // Each file flips its own mark, so a mixed selection is inverted, not evened out.
                f->Checked = !f->Checked;
                refreshRow(RowOf(f));
            }
            if (!files.isEmpty())
                SetModified(true);
            return true;
        }
        if (k->modifiers() & Qt::AltModifier) {
            const int n = lvMatches->topLevelItemCount();
            // Without a current candidate at is -1, and Up and Down then both lead to 0. With no
            // candidates n is 0 and the range check below takes nothing, though the key still
            // counts as handled.
            int at = lvMatches->currentItem() ? lvMatches->indexOfTopLevelItem(lvMatches->currentItem()) : -1;
            switch (k->key()) {
            case Qt::Key_Up: at = qMax(0, at - 1); break;
            case Qt::Key_Down: at = qMin(n - 1, at + 1); break;
            case Qt::Key_Home: at = 0; break;
            case Qt::Key_End: at = n - 1; break;
            default: return TDialogBaseWithStatusbarForm::eventFilter(watched, event);
            }
            if (at >= 0 && at < n) {
                lvMatches->setCurrentItem(lvMatches->topLevelItem(at));
                TakeFocusedCandidate();
            }
            return true;
        }
    }
    if (event->type() == QEvent::FocusOut) {
        // indexOf() gives -1 for a widget that is not one of the fields. The event is passed on
        // afterwards, so that the field can finish losing the focus.
        const int field = int(NewFields.indexOf(qobject_cast<QLineEdit*>(watched)));
        if (field >= 0 && (field >= 4 || m_fieldsChanged))
            newFieldLeft(field);
    }
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F4) {
        const int field = int(NewFields.indexOf(qobject_cast<QLineEdit*>(watched)));
        if (field >= 0) {
            copyOriginal(field);
            return true;
        }
    }
    return TDialogBaseWithStatusbarForm::eventFilter(watched, event);
}
