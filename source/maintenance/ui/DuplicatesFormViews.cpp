// The duplicate explorer's views into its groups and into other windows:
// the search dialog and its masks, the folder filter and the folder marking,
// the column choice, the spectrum of one or two titles, the file manager,
// and the recognition results cached for a title's fingerprint.
#include "maintenance/ui/DuplicatesForm.h"
#include "maintenance/ui/DuplicatesColumns.h"

#include "analysis/ui/ShowSpectrumForm.h"
#include "core/Logging.h"
#include "core/QuestionService.h"
#include "core/WindowTimer.h"
#include "core/ui/RootForm.h"
#include "database/LibraryLists.h"
#include "explorer/ui/DetailSearchForm.h"

#include <QAction>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSet>
#include <QTreeWidget>
#include <QUrl>

namespace {

// Holds a title's track id on its row, in the check-box column. A negative value is treated as a
// row that is not a title.
constexpr int kTrackRole = Qt::UserRole + 1;

} // namespace

// Creates the actions and menus of the views. The folder menus stay empty here and are filled by
// buildFolderMenus, which needs them to exist; the column menu is filled each time it opens.
void TDuplicatesForm::buildViewMenus()
{
    auto make = [this](QAction*& a, const char* name, const QString& caption, const QKeySequence& key = {}) {
        a = new QAction(caption, this);
        a->setObjectName(QLatin1String(name));
        if (!key.isEmpty())
            a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
        // Adding the action to the form makes its shortcut work even when no open menu or tool bar
        // shows it.
        addAction(a);
    };
    make(acSearch, "acSearch", tr("Suchen..."), QKeySequence(Qt::CTRL | Qt::Key_F));
    make(acAutosizeColumns, "acAutosizeColumns", tr("Optimale Spaltenbreite"));
    make(acShowSpectrum, "acShowSpectrum", tr("Frequenzspektrum anzeigen..."), QKeySequence(Qt::CTRL | Qt::Key_T));
    make(acExplorer, "acExplorer", tr("Zeige in Windows-Explorer..."));
    connect(acSearch, &QAction::triggered, this, [this] { RunLogged([this] { searchDialog(); }); });
    connect(acAutosizeColumns, &QAction::triggered, this, [this] {
        // Starts at 1 so that the check-box column keeps its width.
        for (int c = 1; c < Tree->columnCount(); ++c)
            Tree->resizeColumnToContents(c);
    });
    connect(acShowSpectrum, &QAction::triggered, this, [this] { RunLogged([this] { showSpectrum(); }); });
    connect(acExplorer, &QAction::triggered, this, [this] { RunLogged([this] { showInFileManager(); }); });

    mnFolders = new QMenu(tr("Ordner auswählen"), this);
    mnFolders->setObjectName(QStringLiteral("mnFolders"));
    mnSelectDuplicatesFromFolder = new QMenu(tr("Markiere Dubletten aus Ordner..."), this);
    mnSelectDuplicatesFromFolder->setObjectName(QStringLiteral("mnSelectDuplicatesFromFolder"));
    mnSelectDuplicatesFromFolder2 = new QMenu(tr("Markiere Dubletten aus Ordner..."), this);
    mnSelectDuplicatesFromFolder2->setObjectName(QStringLiteral("mnSelectDuplicatesFromFolder2"));
    // With compilations hidden their folders cannot be chosen.
    connect(mnFolders, &QMenu::aboutToShow, this, [this] {
        QSet<int> samplers;
        if (acSuppressSampler->isChecked()) {
            TIdStringList s;
            RunLogged([&] { FillFolderList(s, false, true); });
            for (int i = 0; i < s.Count(); ++i)
                samplers.insert(s.Id(i));
        }
        for (QAction* a : FolderItems(mnFolders))
            a->setEnabled(!samplers.contains(a->data().toInt()));
    });

    mnColumns = new QMenu(tr("Spalten auswählen"), this);
    mnColumns->setObjectName(QStringLiteral("mnColumns"));
    connect(mnColumns, &QMenu::aboutToShow, this, [this] {
        // Built anew at each opening, because the user may have moved or hidden columns since.
        mnColumns->clear();
        QHeaderView* h = Tree->header();
        // Goes through the columns in the order they are seen, leaving out the first. The action
        // keeps the logical index, which stays right when columns are moved later.
        for (int pos = 1; pos < h->count(); ++pos) {
            const int c = h->logicalIndex(pos);
            QAction* a = mnColumns->addAction(Tree->headerItem()->text(c));
            a->setCheckable(true);
            a->setChecked(!Tree->isColumnHidden(c));
            connect(a, &QAction::triggered, this, [this, c](bool on) { Tree->setColumnHidden(c, !on); });
        }
    });

    mnAutoTagging = new QMenu(tr("Musikerkennung"), this);
    mnAutoTagging->setObjectName(QStringLiteral("mnAutoTagging"));
}

// Asks for the search texts and marks the titles that match them. The settings prefix is set
// before the dialog runs, and the modal flag is cleared before the result is checked, so a cancel
// also gives the actions back.
void TDuplicatesForm::searchDialog()
{
    auto dlg = std::make_unique<TDetailSearchForm>(this);
    dlg->SetSettingsPrefix(QStringLiteral("Duplicates"));
    m_modalOpen = true;
    UpdateActionStates();
    const int result = dlg->exec();
    m_modalOpen = false;
    UpdateActionStates();
    if (result != QDialog::Accepted)
        return;
    m_masks = TDupSearchMasks::FromInput(dlg->EdFilename->text(), dlg->EdArtist->text(), dlg->EdAlbum->text(), dlg->EdTitle->text());
    if (!ApplySearchMasks(m_masks))
        ShowMessage(tr("Keine Titel gefunden"));
    Tree->setFocus();
}

// Replaces the present marks: each title is marked or unmarked by its match. The filter is on only
// if something matched, so a search without a result does not leave an empty list. Returns whether
// there was a match.
bool TDuplicatesForm::ApplySearchMasks(const TDupSearchMasks& masks)
{
    m_masks = masks;
    Tree->clearSelection();
    int n = 0;
    for (const TDupGroup& g : m_groups)
        for (const TDupTitle& t : g.Titles) {
            const bool on = masks.Matches(t);
            SetMarked(t.TrackId, on);
            n += on ? 1 : 0;
        }
    SetShowOnlyMarked(n > 0);
    return n > 0;
}

// Marks the titles in the folder and unmarks all others, so earlier marks are lost. The filter is
// turned off, which keeps the copies in other folders in view beside the marked ones.
void TDuplicatesForm::SelectDuplicatesFromFolder(int folderId)
{
    Tree->clearSelection();
    for (const TDupGroup& g : m_groups)
        for (const TDupTitle& t : g.Titles)
            SetMarked(t.TrackId, t.FolderId == folderId);
    SetShowOnlyMarked(false);
}

// Updates the set of excluded folders, brings the menu in line for calls that did not come from
// it, and reads the duplicates anew with the changed set.
void TDuplicatesForm::SetFolderIncluded(int folderId, bool on)
{
    if (on)
        m_options.ExcludedFolders.remove(folderId);
    else
        m_options.ExcludedFolders.insert(folderId);
    for (QAction* a : FolderItems(mnFolders))
        if (a->data().toInt() == folderId)
            a->setChecked(on);
    // Last, because the search uses the options changed above.
    ReadDuplicates();
}

void TDuplicatesForm::showSpectrum()
{
    QStringList files;
    for (int id : checkedIds())
        for (const TDupGroup& g : m_groups)
            for (const TDupTitle& t : g.Titles)
                if (t.TrackId == id)
                    files << t.FileName;
    // One or two checked titles are needed; with none or with three or more nothing opens.
    if (files.isEmpty() || files.size() > 2)
        return;
    auto* f = CreateMmkForm<TShowSpectrumForm>(this);
    // The window is not modal and outlives this method, so it deletes itself on closing.
    f->setAttribute(Qt::WA_DeleteOnClose);
    if (files.size() == 2) {
        f->ShowTwoFiles(files[0], files[1], false);
    } else if (!f->ShowFile(files[0], 1, false)) {
        return; // the window showed the error and closes itself
    }
    f->show();
}

// Opens the folder of the current title. On a group row the first title below it is used, so the
// command works there too.
void TDuplicatesForm::showInFileManager()
{
    const QTreeWidgetItem* cur = Tree->currentItem();
    const int id = cur ? cur->data(ColId(TDupColumn::Mark), kTrackRole).toInt() : -1;
    QString file;
    // The second half of the condition is for group rows: a negative id, at least one child, and
    // the track id of the first child.
    for (const TDupGroup& g : m_groups)
        for (const TDupTitle& t : g.Titles)
            if (t.TrackId == id || (id < 0 && cur && file.isEmpty() && cur->childCount() > 0
                                    && cur->child(0)->data(ColId(TDupColumn::Mark), kTrackRole).toInt() == t.TrackId))
                file = t.FileName;
    if (file.isEmpty())
        return;
    // File managers differ in selecting a file: the folder opens.
    const QString folder = QFileInfo(file).absolutePath();
    // The folder is tested first, so a missing drive or a moved folder gives the message instead
    // of a call to the system.
    if (!QFileInfo(folder).isDir() || !QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
        ShowMessage(tr("Der Ordner kann nicht geöffnet werden.") + QStringLiteral("\n\n") + file);
}

// Fills the recognition menu for the current title from cached results, or offers the recognition
// run in its place. Menu and candidates are cleared together, because the actions refer to the
// candidates by index.
void TDuplicatesForm::FillAutoTagging()
{
    mnAutoTagging->clear();
    m_candidates.clear();
    const QTreeWidgetItem* cur = Tree->currentItem();
    const int id = cur ? cur->data(ColId(TDupColumn::Mark), kTrackRole).toInt() : -1;
    QByteArray puid;
    for (const TDupGroup& g : m_groups) {
        bool here = false;
        // Finds out whether the group contains the current title; other groups are passed over, so
        // their fingerprints are not used.
        for (const TDupTitle& t : g.Titles)
            here = here || t.TrackId == id;
        if (!here)
            continue;
        // The title's own fingerprint comes first. Only if it has none does the first one found in
        // its group stand in, as the titles there are duplicates of each other.
        for (const TDupTitle& t : g.Titles)
            if (t.TrackId == id && !t.Puid.isEmpty())
                puid = t.Puid;
        for (const TDupTitle& t : g.Titles)
            if (puid.isEmpty() && !t.Puid.isEmpty())
                puid = t.Puid;
    }
    RunLogged([&] { m_candidates = TDupSearch::RecognitionCandidates(puid); });
    // Without results the entry runs the recognition; with them it is the
    // menu of the results and runs nothing itself.
    const bool none = m_candidates.isEmpty();
    mnAutoTagging->menuAction()->setVisible(!none);
    mnAutoTaggingRun->setVisible(none);
    if (none) {
        QString why;
        // The run can be started only if the fingerprint mode is available and at least one title
        // is marked. The reason the check gives becomes the hint of the entry.
        const bool possible = TDupSearch::FingerprintModeAvailable(&why) && !MarkedIds().isEmpty();
        mnAutoTaggingRun->setEnabled(possible);
        mnAutoTaggingRun->setToolTip(why);
        return;
    }
    mnAutoTagging->setEnabled(true);
    mnAutoTagging->setTitle(tr("Musikerkennung (%1)").arg(m_candidates.size()));
    for (int i = 0; i < m_candidates.size(); ++i) {
        QAction* a = mnAutoTagging->addAction(m_candidates[i].Caption);
        a->setData(i);
        connect(a, &QAction::triggered, this, [this, i, id] {
            // Taken as a copy, since applying it may lead to the menu and the list being filled
            // again. value() gives an empty candidate rather than failing if the index no longer
            // exists.
            const TDupCandidate c = m_candidates.value(i);
            int n = 0;
            try {
                n = m_actions->ApplyCandidate(id, c) ? 1 : 0;
            } catch (const std::exception& e) {
                LogCaught();
                ShowError(QString::fromUtf8(e.what()));
            }
            // Also called after an error, then with 0 changes.
            afterChange(n);
        });
    }
}

// Takes over changes made elsewhere in the library without a new search, and keeps marks, focus,
// filter and scroll position.
void TDuplicatesForm::refreshFromLibrary()
{
    // While the read timer runs, a full read is still to come, which makes a refresh now
    // pointless.
    if (m_groups.isEmpty() || m_readTimer->Enabled())
        return;
    if (!TDupSearch::RefreshTitles(m_groups, m_options.Mode))
        return;
    // The tree is built anew from the groups: what the user set in it is
    // taken over where its titles are still there.
    const QSet<int> checked = [this] {
        // The list is held in a variable so that begin() and end() belong to the same list; two
        // calls would give two lists.
        const QList<int> ids = checkedIds();
        return QSet<int>(ids.begin(), ids.end());
    }();
    // Focus, scroll position and filter must be read before fillTree, which builds new rows.
    const int focus = FocusedTrackId();
    const int scroll = Tree->verticalScrollBar()->value();
    const bool filter = m_filter;
    // The marks go into the groups before the tree is filled, since the new rows are made from
    // them. A title that is gone simply loses its mark.
    for (TDupGroup& g : m_groups)
        for (TDupTitle& t : g.Titles)
            t.Marked = checked.contains(t.TrackId);
    fillTree();
    if (focus > 0)
        FocusTitle(focus);
    SetShowOnlyMarked(filter);
    // Set last, because focusing a title and filtering rows can both move the view.
    Tree->verticalScrollBar()->setValue(scroll);
    updateStatus(false);
}
