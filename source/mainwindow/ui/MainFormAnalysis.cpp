// The main window's analysis and file commands: loudness normalisation of the
// albums under the focused node (gain tool or ReplayGain), the search for
// music files with errors and the transcoding of music files, over the node,
// the filtered list or the selection; the spectrum window of listed titles.
#include "mainwindow/ui/MainActionHandlers.h"

#include "analysis/NormalizeJob.h"
#include "analysis/ui/WizardNormalizeForm.h"
#include "analysis/ui/ShowSpectrumForm.h"
#include "analysis/ui/WizardSearchMusicErrorsForm.h"
#include "core/SystemUtils.h"
#include "core/Translator.h"
#include "core/ui/RootForm.h"
#include "core/ui/WindowHelpers.h"
#include "explorer/MP3Explorer.h"
#include "explorer/VirtualTree.h"
#include "media/ui/TranscodeForm.h"
#include "explorer/ui/ExplorerHostForm.h"
#include "explorer/ui/ExplorerView.h"
#include "mainwindow/MainFrame.h"
#include "mainwindow/MainPlayer.h"
#include "mainwindow/ui/MainForm.h"
#include "mainwindow/ui/MainRoad.h"
#include "mainwindow/ui/MainSearchPanels.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLocale>

#include <algorithm>
#include <memory>

namespace {

const TTranslator Tr("TMainForm");

void Normalize(TMainForm& form, int mode)
{
    TMP3Explorer* e = MainExplorer(form);
    if (!e || !form.Frame().CanExecuteAction() || !CheckAvailableRAM(50))
        return;
    e->EndEditNodes();
    TExplorerNode* node = e->Tree()->Focused();
    if (!node)
        return;
    // The albums the tree shows under the node (a filter narrows them).
    QList<int> albums;
    e->GetNodeTrackIDs(node, 2, albums);
    form.Road().Player().StopPlaying();
    TNormalizeTree job;
    job.SetNormalizeMode(mode);
    UseNormalizeWizard(job, &form);
    // The run changes the files at once and writes their rows inside the
    // open edit: once a file is changed, that edit is kept, so that no undo
    // gives the rows back gains, sizes or checksums the files no longer have.
    const auto keepWrittenFiles = [&job, e] {
        if (std::any_of(job.Results.cbegin(), job.Results.cend(), [](const TNormalizeFileResult& r) { return r.Done; }))
            KeepEditOfWrittenFiles(e);
    };
    try {
        job.NormalizeAlbums(albums, false, [&form](int position, int maximum) { form.ShowProgress(position, maximum); });
    } catch (...) {
        form.ShowProgress(-1, -1);
        keepWrittenFiles();
        throw;
    }
    form.ShowProgress(-1, -1);
    keepWrittenFiles();
    // ReplayGain values live in the library: the list shows them afresh.
    if (mode == NORMALIZE_MODE_REPLAYGAIN)
        e->RefreshHighlighted();
}

void SearchMusicErrors(TMainForm& form)
{
    TMP3Explorer* e = MainExplorer(form);
    if (!e)
        return;
    e->EndEditNodes();
    std::unique_ptr<TWizardSearchMusicErrorsForm> wizard(CreateMmkForm<TWizardSearchMusicErrorsForm>(&form));
    QString hint = Tr("Es werden alle noch nicht geprüften Titel der Datenbank analysiert.");
    QList<int> ids;
    {
        THourglass wait;
        if (TrackListActive(form)) {
            e->GetSelectedIDs(ids, 0);
            if (!ids.isEmpty())
                hint = Tr("Es werden die aktuell markierten Titel analysiert.");
        } else if (TExplorerNode* n = e->Tree()->Focused(); n && n->Data && n != e->Tree()->GetFirst()) {
            const TNodeData& d = *n->Data;
            hint = d.AlbumID != -1    ? Tr("Es werden alle Titel des aktuell markierten Albums analysiert.")
                   : d.ArtistID != -1 ? Tr("Es werden alle Titel des aktuell markierten Interpreten analysiert.")
                                      : Tr("Es werden alle Titel des aktuell markierten Ordners analysiert.");
            if (e->IsFilterActive())
                e->GetAllIDs(ids, 0);
            else
                e->GetNodeTrackIDs(n, 0, ids);
        }
    }
    if (ids.isEmpty())
        hint = Tr("Es werden alle noch nicht geprüften Titel der Datenbank analysiert.");
    else
        hint += QStringLiteral(" (") + (ids.size() == 1 ? Tr("1 Titel") : Tr("%1 Titel").arg(QLocale().toString(int(ids.size())))) + QLatin1Char(')');
    wizard->TrackIds = ids;
    wizard->Explorer = e;
    wizard->LabelHint->setText(hint);
    wizard->exec();
    // The results are stored: the views show them.
    e->EndTrans(true);
    if (!SearchPanelsRefreshTree(form))
        e->RefreshTree();
}

// Transcoding replaces files on disk: each recorded file is committed at
// once, so that no rollback can point the library at a file that is gone.
void Transcode(TMainForm& form)
{
    TMP3Explorer* e = MainExplorer(form);
    if (!e || !form.Frame().CanExecuteAction() || !CheckAvailableRAM(50))
        return;
    e->EndEditNodes();
    const bool list = TrackListActive(form);
    TExplorerNode* node = list ? e->List()->Focused() : e->Tree()->Focused();
    if (!node || !node->Data)
        return;
    QString info = node->Data->AlbumID != -1    ? Tr("Es werden alle Titel des aktuell markierten Albums verarbeitet.")
                   : node->Data->ArtistID != -1 ? Tr("Es werden alle Titel des aktuell markierten Interpreten verarbeitet.")
                                                : Tr("Es werden alle Titel des aktuell markierten Ordners verarbeitet.");
    QList<int> ids;
    {
        THourglass wait;
        if (list) {
            e->GetSelectedIDs(ids, 0);
            info = Tr("Es werden alle markierten Titel verarbeitet.");
        } else if (e->IsFilterActive()) {
            e->GetAllIDs(ids, 0);
            info += QLatin1Char(' ') + Tr("(nur gefilterte)");
        } else {
            e->GetNodeTrackIDs(node, 0, ids);
        }
    }
    std::unique_ptr<TTranscodeForm> dialog(CreateMmkForm<TTranscodeForm>(&form));
    dialog->TrackIDs = ids;
    dialog->lInfo->setText(info);
    e->BeginTrans();
    dialog->OnCommitSavepoint = [e] {
        e->EndTrans(true);
        e->BeginTrans();
    };
    dialog->exec();
    if (dialog->ConvertedAnything()) {
        e->EndTrans(true);
        if (!SearchPanelsRefreshTree(form))
            e->RefreshTree();
    }
}

// "Frequenzspektrum anzeigen...": the spectrum of the focused title, or of
// the two selected titles one above the other. Ctrl alone shows the
// channels together, Ctrl with Shift split.
void ShowSpectrum(TMainForm& form)
{
    TMP3Explorer* e = MainExplorer(form);
    if (!e || !form.Frame().CanExecuteAction())
        return;
    TExplorerNode* focused = e->List()->Focused();
    if (!focused || !focused->Track)
        return;
    e->EndEditNodes();
    auto* w = CreateMmkForm<TShowSpectrumForm>(&form);
    w->setAttribute(Qt::WA_DeleteOnClose);
    const Qt::KeyboardModifiers keys = QApplication::keyboardModifiers();
    if (keys & Qt::ControlModifier)
        w->Options.SplitChannels = (keys & Qt::ShiftModifier) != 0;
    const QList<TExplorerNode*> selected = e->List()->SelectedNodes();
    w->show();
    if (selected.size() == 2) {
        TExplorerNode* other = selected.first() == focused ? selected.last() : selected.first();
        if (other->Track) {
            w->ShowTwoFiles(other->Track->FileName, focused->Track->FileName, false);
            return;
        }
    }
    // A missing file is reported and the window closes itself.
    w->ShowFile(focused->Track->FileName, 1, false);
}

} // namespace

void InstallAnalysisActions(TMainForm& form)
{
    form.SetActionHandler(QStringLiteral("acShowSpectrum"), [&form] { ShowSpectrum(form); });
    form.SetActionHandler(QStringLiteral("acNormalizeMP3Gain"), [&form] { Normalize(form, NORMALIZE_MODE_GAINTOOL); });
    form.SetActionHandler(QStringLiteral("acNormalizeReplayGain"), [&form] { Normalize(form, NORMALIZE_MODE_REPLAYGAIN); });
    form.SetActionHandler(QStringLiteral("MusikdateienmitFehlernsuchen1"), [&form] { SearchMusicErrors(form); });
    form.SetActionHandler(QStringLiteral("acTranscode"), [&form] { Transcode(form); });
}
