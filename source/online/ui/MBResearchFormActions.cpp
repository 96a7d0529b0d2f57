// The research window's commands on its results: playing and queueing
// library titles, ratings, libraries, copying and dragging, the main
// window's explorer, the tag chooser and the import of an online album.
#include "online/ui/MBResearchForm.h"

#include "core/LibraryEvents.h"
#include "core/Logging.h"
#include "core/ProgramState.h"
#include "core/QuestionService.h"
#include "core/Registry.h"
#include "core/WindowTimer.h"
#include "core/ui/SmallControls.h"
#include "core/ui/TreeView.h"
#include "database/RowQueries.h"
#include "database/Settings.h"
#include "database/TagSupport.h"
#include "explorer/MP3Explorer.h"
#include "import/Merge.h"
#include "online/ResearchText.h"
#include "player/PlaylistEditor.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QSlider>
#include <QTreeView>

#include <algorithm>

namespace {

const char* const kSender = "TMBResearchForm";

// The settings object wins. Without one, the number comes from the registry, and a missing entry
// counts as 0. TitleDoubleClicked chooses its command by this number, and Play hands the same
// number on to the player.
int DoubleClickAction()
{
    if (const TSettings* s = GlobalSettings())
        return s->DoubleClickAction;
    return RegistryReadIntegerDefault(QStringLiteral("Settings"), QStringLiteral("DoubleClickAction"), 0);
}

// Gives an empty string for a title that has no library track (LibraryTrackID -1). The callers
// test for empty before they use the path, so such a title is left out without a message.
QString TitleFile(const TTrackItem& t)
{
    if (t.LibraryTrackID == -1)
        return QString();
    return GetTrackFileNameInclDeleted(t.LibraryTrackID);
}

// Qt takes a single & in an action's text as the mnemonic mark, so a library named "R&B" has to
// reach the menu as "R&&B" to show its ampersand. The parameter is a copy because replace works in
// place.
QString Ampersands(QString text) { return text.replace(QLatin1Char('&'), QStringLiteral("&&")); }

// The digit 1..9 of a key, also when Shift turned it into its symbol (the
// main row's keys, by their position on X11; offscreen keys come as digits).
int DigitOfKey(const QKeyEvent* e)
{
    if (e->key() >= Qt::Key_1 && e->key() <= Qt::Key_9)
        return e->key() - Qt::Key_0;
    // With Shift held, key() holds the layout's symbol, so the key's position decides: scan code
    // 14, for example, gives 14 - 9 = 5. The result 0 means that the key is no digit from 1 to 9.
    const quint32 scan = e->nativeScanCode();
    if (scan >= 10 && scan <= 18)
        return int(scan) - 9;
    return 0;
}

} // namespace

QList<TTrackItem*> TMBResearchForm::SelectedTitles() const
{
    QList<int> rows;
    for (const QModelIndex& i : TitleList->selectionModel()->selectedRows())
        rows << i.row();
    // The selection model makes no promise about the order of its rows, so they are sorted;
    // queueing and copying then follow the list as the user sees it.
    std::sort(rows.begin(), rows.end());
    QList<TTrackItem*> titles;
    // The view's selection and the session's rows are separate lists. A row past the end, or one
    // without an item, is skipped, so callers get no null pointer, but the result can be shorter
    // than the selection or empty.
    for (int r : rows)
        if (r < m_session->TitleRows.size() && m_session->TitleRows.at(r).Item)
            titles << m_session->TitleRows.at(r).Item;
    return titles;
}

void TMBResearchForm::SelectTitleRows(const QList<int>& rows)
{
    if (rows.isEmpty())
        return;
    QItemSelectionModel* sel = TitleList->selectionModel();
    // The current row is set first because that also changes the selection. clearSelection then
    // empties it without touching the current row, and the loop selects the wanted rows. In the
    // reverse order, setting the current row could drop rows that were just selected.
    TitleList->setCurrentIndex(TitleList->model()->index(rows.first(), 0));
    sel->clearSelection();
    for (int r : rows)
        sel->select(TitleList->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    UpdateActions();
}

QStringList TMBResearchForm::selectedFiles() const
{
    QStringList files;
    // Online titles have no files to offer, so outside local mode the list stays empty and Enqueue
    // and CopyToClipboard do nothing.
    if (!m_session->IsLocal())
        return files;
    for (const TTrackItem* t : SelectedTitles()) {
        const QString f = TitleFile(*t);
        if (!f.isEmpty())
            files << f;
    }
    return files;
}

void TMBResearchForm::UpdateActions()
{
    // A call that comes before the title list is built has nothing to update.
    if (!TitleList)
        return;
    const bool local = m_session->IsLocal();
    const bool focused = m_session->FocusedTitle() != nullptr;
    const bool rows = !m_session->TitleRows.isEmpty();
    // A command is enabled only when every part it needs is there, and the player's functions are
    // optional. The editor and the explorer are held by QPointer, so a destroyed one reads as null
    // here and its commands go grey at the next update.
    const bool play = local && focused && bool(Player.PlayFile);
    acPlay->setEnabled(play);
    acEnqueue->setEnabled(play && m_editor);
    acPlayAsNext->setEnabled(play && m_editor);
    acStop->setEnabled(bool(Player.Stop));
    acCopyToClipboard->setEnabled(rows);
    acCopy->setEnabled(local && rows);
    acShowInExplorer->setEnabled(m_explorer && local && focused);
    const bool rate = local && focused;
    if (PositionSlider)
        PositionSlider->setEnabled(rate && bool(Player.Position));
    mnRate->setEnabled(rate);
    mnRateMain->setEnabled(rate);
    for (QAction* a : acRate)
        a->setEnabled(rate);
    mnLibrary->setEnabled(rate && !m_libraries.isEmpty());
    mnLibrary->menuAction()->setEnabled(rate && !m_libraries.isEmpty());
}

void TMBResearchForm::Play()
{
    // The timer may start before it is known whether anything plays: audioRefresh stops it again
    // on its first tick when the player reports no position.
    if (AudioRefreshTimer)
        AudioRefreshTimer->Start();
    const TTrackItem* t = m_session->FocusedTitle();
    if (!t || !Player.PlayFile)
        return;
    const QString file = TitleFile(*t);
    if (!file.isEmpty())
        Player.PlayFile(file, DoubleClickAction());
}

void TMBResearchForm::Enqueue()
{
    if (!m_session->FocusedTitle() || !m_editor)
        return;
    const QStringList files = selectedFiles();
    if (!files.isEmpty())
        m_editor->AddFiles(files);
}

void TMBResearchForm::PlayAsNext()
{
    const TTrackItem* focused = m_session->FocusedTitle();
    if (!focused || !m_editor)
        return;
    // The focused title leads, whatever its place in the list, and the rest follow in list order.
    // With rows A, B, C selected and B focused, files becomes B, A, C; the loop below inserts C,
    // then A, then B, and the playlist continues with B, A, C.
    QStringList files;
    const QString first = TitleFile(*focused);
    if (!first.isEmpty())
        files << first;
    for (const TTrackItem* t : SelectedTitles()) {
        if (t == focused)
            continue;
        const QString f = TitleFile(*t);
        if (!f.isEmpty())
            files << f;
    }
    // Each goes right after the current entry: the last first, so that they
    // follow it in this order.
    for (qsizetype i = files.size() - 1; i >= 0; --i)
        m_editor->AddFileAsNext(files.at(i));
}

void TMBResearchForm::StopPlaying()
{
    if (Player.Stop)
        Player.Stop();
}

void TMBResearchForm::TitleDoubleClicked()
{
    const TTrackItem* t = m_session->FocusedTitle();
    if (!t)
        return;
    // A result callback takes the double-click over completely: the configured action is not
    // looked at, and online titles are handed over as well as local ones.
    if (m_onResult) {
        m_onResult(this, t->ArtistName, QString::number(t->TrackNumber), t->Title, t->AlbumTitle);
        return;
    }
    // trigger() does nothing on a disabled action, so the enabled states are brought up to date
    // first. They then serve as the check for mode, player and editor.
    UpdateActions();
    switch (DoubleClickAction()) {
    case 0:
    case 3: acPlay->trigger(); break;
    case 1: acEnqueue->trigger(); break;
    case 2: acPlayAsNext->trigger(); break;
    case 4:
        // Pre-listening has no action whose enabled state could guard it, so the player function
        // and local mode are tested here.
        if (Player.PreListen && m_session->IsLocal()) {
            const QString file = TitleFile(*t);
            if (!file.isEmpty())
                Player.PreListen(file);
        }
        break;
    default: break;
    }
}

void TMBResearchForm::RateSelection(int value)
{
    for (TTrackItem* t : SelectedTitles()) {
        // The library stores stars and the list holds 0 to 100: a value of 70 is written as 70 /
        // 20.0 = 3.5. A title without a library track only changes in the list.
        if (t->LibraryTrackID != -1)
            TMerge::SetRating(t->LibraryTrackID, value / 20.0);
        SetTitleRating(*t, value);
    }
    // The items were changed directly, without a signal from the model, so the view is told to
    // repaint.
    TitleList->viewport()->update();
}

void TMBResearchForm::OnRateTrack(int value)
{
    try {
        RateSelection(value);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("OnRateTrack"), &e);
        ShowError(QString::fromUtf8(e.what()));
    }
    // Set after a failure too: titles rated before the exception have already changed, and other
    // windows need to hear of them through NotifyRatingsChanged.
    m_ratingsChanged = true;
}

// True means that the key is used up. Without Ctrl, or with a digit above 5, it returns false and
// the key goes its normal way.
bool TMBResearchForm::handleRatingKey(QKeyEvent* event)
{
    if (!event->modifiers().testFlag(Qt::ControlModifier))
        return false;
    const int digit = DigitOfKey(event);
    if (digit < 1 || digit > 5)
        return false;
    const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
    // Ctrl+Shift+5 would be five and a half stars: swallowed, nothing rated.
    if (!(shift && digit == 5)) {
        // Shift adds half a star: Ctrl+3 gives 3 * 20 = 60, which is three stars, and Ctrl+Shift+3
        // gives 70, which is three and a half.
        const int value = shift ? digit * 20 + 10 : digit * 20;
        RunLogged([this, value] { RateSelection(value); });
    }
    return true;
}

void TMBResearchForm::RefreshLibraryMenu(bool force)
{
    const qint64 now = WindowClockNowMs();
    // Within a second of the last rebuild the menu is kept as it is, unless the caller forces a
    // new one. A negative time means that no rebuild counts yet, so the first call always goes
    // through.
    if (!force && m_lastLibraryRebuild >= 0 && now - m_lastLibraryRebuild < 1000)
        return;
    m_libraries.clear();
    mnLibrary->clear();
    TTagList tags;
    TTagSupport::GetTagList(true, false, tags);
    // The library used last gets an extra entry at the top with the F4 key. If it is no longer
    // among the tags, no entry matches and the menu starts with the plain list.
    if (m_lastLibrary != -1) {
        for (const TTagEntry& t : tags) {
            if (t.Id != m_lastLibrary)
                continue;
            QAction* last = mnLibrary->addAction(tr("Zur letzen Bibliothek (%1) hinzufügen").arg(Ampersands(t.Name.mid(1))));
            last->setObjectName(QStringLiteral("mnLastLibrary"));
            last->setIcon(mnLibrary->icon());
            last->setShortcut(QKeySequence(Qt::Key_F4));
            last->setShortcutContext(Qt::WindowShortcut);
            last->setData(t.Id);
            addAction(last);
            const int id = t.Id;
            connect(last, &QAction::triggered, this, [this, id] { AddSelectionToLibrary(id); });
            mnLibrary->addSeparator();
            break;
        }
    }
    std::sort(tags.begin(), tags.end(), [](const TTagEntry& a, const TTagEntry& b) { return a.Name.compare(b.Name, Qt::CaseInsensitive) < 0; });
    for (const TTagEntry& t : tags) {
        // The main collection holds every title already.
        if (t.Id == 1)
            continue;
        const QString name = t.Name.trimmed();
        QAction* a = mnLibrary->addAction(Ampersands(name));
        a->setIcon(mnLibrary->icon());
        a->setData(t.Id);
        const int id = t.Id;
        connect(a, &QAction::triggered, this, [this, id] { AddSelectionToLibrary(id); });
        // Filled in the same sorted order as the menu, without the extra top entry and the main
        // collection. UpdateActions disables the submenu while this list is empty.
        m_libraries << qMakePair(name, t.Id);
    }
    m_lastLibraryRebuild = now;
    UpdateActions();
}

void TMBResearchForm::AddSelectionToLibrary(int libraryId)
{
    if (!m_session->FocusedTitle())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // Remembered before any title is added, because the forced rebuild below reads it to make
        // the F4 entry. The entry is there even if adding a title fails afterwards.
        m_lastLibrary = libraryId;
        m_session->SetStatus(QStringLiteral("F4: ") + tr("Zur letzen Bibliothek (%1) hinzufügen").arg(TTagSupport::GetTagName(libraryId).mid(1)));
        m_lastLibraryRebuild = -1;
        RefreshLibraryMenu(true);
        for (const TTrackItem* t : SelectedTitles())
            if (t->LibraryTrackID != -1)
                TTagSupport::AddTagToTrack(t->LibraryTrackID, libraryId);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("AddSelectionToLibrary"), &e);
        ShowError(QString::fromUtf8(e.what()));
    }
    QApplication::restoreOverrideCursor();
}

void TMBResearchForm::CopyListToClipboard()
{
    QList<const TTrackItem*> titles;
    for (const TTitleRow& r : m_session->TitleRows)
        if (r.Item)
            titles << r.Item;
    // An empty list leaves the clipboard's present content alone.
    if (titles.isEmpty())
        return;
    QApplication::clipboard()->setText(TitleListText(titles));
}

bool TMBResearchForm::CopyToClipboard()
{
    if (!m_session->IsLocal() || focusWidget() != TitleList)
        return false;
    const QStringList files = selectedFiles();
    if (files.isEmpty())
        return false;
    return TitleList->CopyFilesToClipboard(files);
}

void TMBResearchForm::ShowInExplorer()
{
    const TTrackItem* t = m_session->FocusedTitle();
    if (!t || !m_explorer || t->LibraryTrackID == -1)
        return;
    m_explorer->GotoTrack(GetTrackFileName(t->LibraryTrackID), t->LibraryTrackID, false, true);
}

void TMBResearchForm::EditTags()
{
    if (!SelectTags)
        return;
    // The chooser works on a copy, and the field takes the text only when the chooser returns
    // true, so a cancelled choice changes nothing.
    QString text = sTagSearch->text();
    if (SelectTags(text))
        sTagSearch->setText(text);
}

int TMBResearchForm::ImportAlbumMetadata()
{
    const TAlbumItem* album = m_session->FocusedAlbum();
    if (!album || m_session->IsLocal())
        return -1;
    QString comment;
    // The question comes before the wait cursor and the transaction, so cancelling it leaves no
    // trace. Without a callback the comment is empty and the import goes on.
    if (AskBarcodeComment && !AskBarcodeComment(comment))
        return -1;
    int folder = -1;
    if (m_explorer)
        if (const TExplorerNode* n = m_explorer->Tree()->Focused(); n && n->Data)
            folder = n->Data->ID;
    // A compilation must land in a sampler folder. The explorer's focused folder is kept only if
    // it is one; otherwise, or if the check throws, folder 2 is used. Other albums take the
    // focused folder as it is, and folder 1 when nothing is focused.
    if (comment.contains(QLatin1String("COMPILATION"))) {
        bool compilationFolder = false;
        if (folder != -1) {
            try {
                compilationFolder = IsSamplerFolder(folder);
            } catch (const std::exception& e) {
                LogException(kSender, QStringLiteral("ImportAlbumMetadata: folder %1").arg(folder), &e);
            }
        }
        if (!compilationFolder)
            folder = 2;
    } else if (folder == -1) {
        folder = 1;
    }
    int albumId = -1;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // The previews wait in the explorer's transaction for the main
        // window's commit or rollback; the window never commits them.
        if (!m_savepointOpened && m_explorer) {
            m_explorer->BeginTrans();
            // Set only after BeginTrans has returned, so a failed start is tried again at the next
            // import. Later imports join the transaction that is already open.
            m_savepointOpened = true;
        }
        albumId = m_session->Client()->CreateAlbumFromRelease(album->InitialID, comment, folder);
        m_albumsImported = true;
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("ImportAlbumMetadata %1").arg(album->InitialID), &e);
        QApplication::restoreOverrideCursor();
        ShowError(QString::fromUtf8(e.what()));
        return -1;
    }
    QApplication::restoreOverrideCursor();
    // The client can also fail without an exception: it then returns -1 and leaves its reason in
    // LastError.
    if (albumId == -1 && !m_session->Client()->LastError.isEmpty())
        ShowError(m_session->Client()->LastError);
    return albumId;
}

void TMBResearchForm::NotifyRatingsChanged()
{
    if (!m_ratingsChanged)
        return;
    // Cleared before the event goes out, so a call that comes back here during the notification
    // does not report the same change twice.
    m_ratingsChanged = false;
    LibraryEvents().NotifyTitles();
}

void TMBResearchForm::NotifyAlbumsImported()
{
    if (MonitorVolumeTimer)
        MonitorVolumeTimer->Stop();
    // At the program's end nobody is notified. The volume timer is stopped in every case, even
    // when no album was imported.
    if (!m_albumsImported || IsApplicationTerminating())
        return;
    m_albumsImported = false;
    LibraryEvents().NotifyAlbums();
}

void TMBResearchForm::popupTitles(const QPoint& pos)
{
    UpdateActions();
    PopupMenuList->popup(TitleList->viewport()->mapToGlobal(pos));
}

void TMBResearchForm::popupAlbums(const QPoint& pos)
{
    // The import is an online command: local mode has no album menu.
    if (m_session->IsLocal())
        return;
    mnImportAlbumMetadata->setEnabled(m_session->FocusedAlbum() != nullptr);
    PopupMenuAlbum->popup(AlbumList->viewport()->mapToGlobal(pos));
}
