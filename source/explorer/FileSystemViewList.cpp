// The file-system view's title list: the explorer's track list filled with
// copies of the view's records for the focused folder, the refreshes of
// single titles, albums and artists that keep records and rows current, the
// way to a title, the update bracket, the play count, and the library's
// change notices that start the refreshes.
#include "explorer/FileSystemView.h"
#include "explorer/FileSystemViewColumns.h"

#include "core/LibraryEvents.h"
#include "core/Logging.h"
#include "core/UnicodeCompare.h"
#include "core/WindowTimer.h"
#include "database/Query.h"
#include "explorer/ListColumns.h"
#include "explorer/ListSortOrder.h"
#include "explorer/MP3Explorer.h"
#include "explorer/VirtualTree.h"
#include "tags/MP3List.h"

#include <QFileInfo>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

constexpr const char* kSender = "TFileSystemView";

// A list of ids as the text of an SQL "in" list (numbers only).
QString IdList(const QSet<qint64>& ids)
{
    QStringList parts;
    parts.reserve(ids.size());
    for (qint64 id : ids)
        parts << QString::number(id);
    return parts.join(QLatin1Char(','));
}

QString IdList(const QList<int>& ids)
{
    QSet<qint64> set;
    for (int id : ids)
        set.insert(id);
    return IdList(set);
}

} // namespace

// ---- the list ---------------------------------------------------------------------------------

void TFileSystemView::SetList(TVirtualTree* list, TMP3Explorer* explorer)
{
    m_list = list;
    m_explorer = explorer;
    m_rowOf.clear();
    followLibrary(list != nullptr);
}

TExplorerNode* TFileSystemView::RowOf(const TMP3Item* record) const
{
    if (!m_list || !record)
        return nullptr;
    const auto it = m_rowOf.constFind(record);
    return it == m_rowOf.constEnd() ? nullptr : m_list->NodeById(*it);
}

TMP3Item* TFileSystemView::FindTrack(int trackId) const
{
    const auto folder = m_trackFolder.constFind(trackId);
    if (folder == m_trackFolder.constEnd())
        return nullptr;
    const QList<TFsRecord>* files = FilesOf(*folder);
    if (!files)
        return nullptr;
    for (const TFsRecord& r : *files)
        if (r->TrackID == trackId && !r->Deleted)
            return r.get();
    return nullptr;
}

TFileSystemView::TListPosition TFileSystemView::listPosition() const
{
    TListPosition p;
    if (!m_list)
        return p;
    if (const TExplorerNode* f = m_list->Focused(); f && f->Track)
        p.Focused = f->Track->FileName;
    if (const TExplorerNode* t = m_list->TopNode(); t && t->Track)
        p.Top = t->Track->FileName;
    for (const TExplorerNode* n : m_list->SelectedNodes())
        if (n->Track)
            p.Selected.insert(n->Track->FileName);
    return p;
}

void TFileSystemView::restoreListPosition(const TListPosition& position)
{
    if (position.Focused.isEmpty() && position.Top.isEmpty() && position.Selected.isEmpty())
        return;
    TExplorerNode* focused = nullptr;
    TExplorerNode* top = nullptr;
    for (TExplorerNode* n : m_list->Root()->Children) {
        if (!n->Track)
            continue;
        const QString& file = n->Track->FileName;
        if (position.Selected.contains(file))
            m_list->SetSelected(n, true);
        if (!focused && file == position.Focused)
            focused = n;
        if (!top && file == position.Top)
            top = n;
    }
    if (top)
        m_list->SetTopNode(top);
    if (focused) {
        m_list->SetFocused(focused);
        if (!m_list->IsNodeInView(focused))
            m_list->ScrollIntoView(focused, false);
    }
}

void TFileSystemView::addListRow(const TFsRecord& record)
{
    TExplorerNode* row = m_list->AddChild(nullptr);
    row->Text = record->TrackName;
    auto data = std::make_unique<TNodeData>(record->FolderID, record->ArtistID, record->AlbumID, record->Deleted, record->Preview,
                                            false, record->Sampler, false, QString());
    data->KeyNumber = data->ID;
    row->Data = std::move(data);
    row->Track.reset(record->Clone());
    row->Count = 0;
    m_rowOf.insert(record.get(), row->Id);
}

void TFileSystemView::addListRows(const TFsNode* node)
{
    if (const QList<TFsRecord>* files = FilesOf(node->Path); files && node != m_root.get())
        for (const TFsRecord& r : *files)
            addListRow(r);
    if (ShowChildren)
        for (const auto& child : node->Children)
            addListRows(child.get());
}

void TFileSystemView::FillListView(const QString& folder, bool saveStatus)
{
    const TFsNode* node = folder.isEmpty() ? nullptr : NodeOfPath(folder);
    const TListPosition position = saveStatus ? listPosition() : TListPosition();
    m_listFolder = node ? node->Path : QString();
    fillList(position);
}

void TFileSystemView::RefreshListOnly() { fillList(listPosition()); }

void TFileSystemView::fillList(const TListPosition& position)
{
    if (!m_list)
        return;
    const TFsNode* node = m_listFolder.isEmpty() ? nullptr : NodeOfPath(m_listFolder);
    if (!node)
        node = m_root.get();
    if (m_explorer)
        m_explorer->CancelEditNodes();
    // The handler runs once, for the row focused at the end.
    std::function<void(TExplorerNode*)> handler = std::move(m_list->OnChange);
    m_list->OnChange = nullptr;
    m_list->CancelPendingChange();
    bool updating = false;
    try {
        m_list->BeginUpdate();
        updating = true;
        m_list->Clear();
        m_rowOf.clear();
        addListRows(node);
        const int column = m_list->SortColumn;
        const bool descending = m_list->SortDirection == Qt::DescendingOrder;
        if (column >= 0 && ListColumnHasSortKey(column)) {
            SortListRows(*m_list, column, descending);
        } else if (column >= 0 && m_explorer) {
            TMP3Explorer* e = m_explorer;
            m_list->SortChildren(m_list->Root(), [e, column, descending](const TExplorerNode* a, const TExplorerNode* b) {
                const int c = e->ListCompareNodes(a, b, column);
                return descending ? c > 0 : c < 0;
            });
        }
        updating = false;
        m_list->EndUpdate();
        if (m_explorer) {
            // Every row of the folder is here: a header click sorts them in place.
            m_explorer->FListComplete = true;
            m_explorer->FFolderNames.clear();
            if (m_list->ColumnVisible(ColMoreArtists))
                RunLogged([this] { m_explorer->LoadAdditionalArtists(); });
        }
        restoreListPosition(position);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Error in FillListView()"), &e);
        if (updating)
            m_list->EndUpdate();
        m_list->OnChange = std::move(handler);
        throw;
    }
    m_list->OnChange = handler;
    if (handler) {
        try {
            handler(m_list->Focused());
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("fsv.call bak.Event()"), &e);
        }
    }
}

void TFileSystemView::selectRow(TExplorerNode* row)
{
    m_list->ClearSelection();
    m_list->SetFocused(row);
    m_list->SetSelected(row, true);
    if (!m_list->IsNodeInView(row))
        m_list->ScrollIntoView(row, false);
}

bool TFileSystemView::SelectTrackById(int trackId)
{
    try {
        TMP3Item* record = FindTrack(trackId);
        if (!record || !m_list)
            return false;
        if (TExplorerNode* row = RowOf(record)) {
            selectRow(row);
            return true;
        }
        // The list shows another folder: the title's own folder opens, once.
        const TFsNode* node = NodeOfPath(QFileInfo(record->FileName).path());
        if (!node)
            return false;
        FillListView(node->Path, true);
        if (OnListFolderChanged)
            OnListFolderChanged(node->Path);
        if (TExplorerNode* row = RowOf(FindTrack(trackId))) {
            selectRow(row);
            return true;
        }
        return false;
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Error in SelectTrackById()"), &e);
        throw;
    }
}

void TFileSystemView::SetShowChildren(bool on)
{
    if (on == ShowChildren)
        return;
    ShowChildren = on;
    UpdateNodeCount(m_root.get());
    folderTreeChanged();
}

void TFileSystemView::IncrementPlayCount(const QString& fileName, double playedAt)
{
    const QList<TFsRecord>* files = FilesOf(QFileInfo(fileName).path());
    if (!files)
        return;
    // The library counted the play for every row of the name in any letter
    // case; so do the records.
    for (const TFsRecord& r : *files) {
        if (!SameTextWide(r->FileName, fileName))
            continue;
        ++r->PlayCount;
        r->LastPlayed = playedAt;
        if (TExplorerNode* row = RowOf(r.get()); row && row->Track) {
            row->Track->PlayCount = r->PlayCount;
            row->Track->LastPlayed = playedAt;
            rowChanged(row);
        }
    }
}

void TFileSystemView::ForEachItem()
{
    for (const QList<TFsRecord>& files : std::as_const(m_folders))
        for (const TFsRecord& r : files) {
            if (!r->Preview)
                continue;
            r->Preview = false;
            if (TExplorerNode* row = RowOf(r.get())) {
                if (row->Track)
                    row->Track->Preview = false;
                if (row->Data)
                    row->Data->Preview = false;
                rowChanged(row);
            }
        }
}

void TFileSystemView::rowChanged(TExplorerNode* row)
{
    emit m_list->dataChanged(m_list->IndexOf(row, 0), m_list->IndexOf(row, std::max(0, m_list->ColumnCount() - 1)));
}

void TFileSystemView::ShowStatus(const QString& text, bool force)
{
    if (!OnStatus)
        return;
    try {
        const qint64 now = WindowClockNowMs();
        if (!force && m_lastStatusMs >= 0 && now - m_lastStatusMs <= 150)
            return;
        m_lastStatusMs = now;
        OnStatus(text);
    } catch (...) {
        // A status line that cannot show a text is no reason to stop the work.
        LogCaught();
    }
}

// ---- refreshes --------------------------------------------------------------------------------

void TFileSystemView::EndUpdate(bool readAll)
{
    if (m_updateCount <= 0) {
        m_updateCount = 0;
        return;
    }
    if (--m_updateCount > 0) {
        m_readAllAtEnd = m_readAllAtEnd || readAll;
        return;
    }
    const bool all = readAll || std::exchange(m_readAllAtEnd, false);
    if (all)
        FillTreeView(m_filterText, m_exploreMode);
    else
        applyNotices();
}

void TFileSystemView::RefreshTrack(int trackId) { RefreshTracks({trackId}); }

void TFileSystemView::RefreshTracks(const QList<int>& trackIds)
{
    if (m_updateCount > 0 || trackIds.isEmpty())
        return;
    const TListPosition position = listPosition();
    // The explorer's filters do not apply: a changed title stays in view.
    refreshRows(QStringLiteral(" and title.trackid in (") + IdList(trackIds) + QStringLiteral(") "), trackIds);
    finishRefresh(position);
}

void TFileSystemView::RefreshAlbum(int albumId)
{
    if (m_updateCount > 0)
        return;
    const TListPosition position = listPosition();
    refreshRows(QStringLiteral(" and title.albumid = ") + QString::number(albumId) + m_filterSQL, {});
    finishRefresh(position);
}

void TFileSystemView::RefreshArtist(int artistId)
{
    if (m_updateCount > 0)
        return;
    const TListPosition position = listPosition();
    refreshRows(QStringLiteral(" and title.artistid = ") + QString::number(artistId) + m_filterSQL, {});
    finishRefresh(position);
}

void TFileSystemView::RemoveTrackNode(int trackId)
{
    if (m_updateCount > 0)
        return;
    TExplorerNode* focused = m_list ? m_list->Focused() : nullptr;
    m_touchedFolders.clear();
    if (!removeTrack(trackId, QString()))
        return;
    UpdateNodeCount(m_root.get());
    folderTreeChanged();
    // A focused row that went leaves nothing to show.
    if (m_list && focused && m_list->Focused() != focused && m_list->OnChange)
        m_list->OnChange(m_list->Focused());
}

void TFileSystemView::refreshRows(const QString& condition, const QList<int>& removeMissing)
{
    m_touchedFolders.clear();
    QVariantList params;
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = BuildQuery(QString(), condition, m_exploreMode, params);
    q->Open();
    QSet<int> found;
    if (!q->IsEmpty()) {
        const TFsColumns columns(*q);
        for (; !q->Eof(); q->Next()) {
            found.insert(q->Fields(columns.TrackID)->AsInteger());
            refreshTrackRow(*q, columns);
        }
    }
    for (int id : removeMissing)
        if (!found.contains(id))
            removeTrack(id, QString());
}

void TFileSystemView::refreshTrackRow(TDebugAdoQuery& q, const TFsColumns& c)
{
    const int id = q.Fields(c.TrackID)->AsInteger();
    if (!removeTrack(id, QString())) {
        QString file = q.Fields(c.FileName)->AsString();
        if (file.isEmpty())
            file = q.Fields(c.SourceFileName)->AsString();
        removeFile(file);
    }
    processRow(q, c);
}

void TFileSystemView::finishRefresh(const TListPosition& position)
{
    bool rebuild = false;
    for (const QString& folder : std::as_const(m_touchedFolders)) {
        const QList<TFsRecord>* files = FilesOf(folder);
        const bool hasFiles = files && !files->isEmpty();
        const TFsNode* node = NodeOfPath(folder);
        if ((hasFiles && !node) || (!hasFiles && node && node->Children.empty())) {
            rebuild = true;
            break;
        }
    }
    m_touchedFolders.clear();
    if (rebuild)
        BuildFolderTree();
    else
        UpdateNodeCount(m_root.get());
    // A folder that is gone leaves the top node in the list.
    if (!NodeOfPath(m_listFolder))
        m_listFolder.clear();
    folderTreeChanged();
    fillList(position);
}

bool TFileSystemView::removeTrack(int trackId, const QString& fileName)
{
    bool removed = false;
    QString own;
    if (const TMP3Item* r = FindTrack(trackId)) {
        own = r->FileName;
        removeFile(own);
        removed = true;
    }
    if (!fileName.isEmpty() && !namesFile(own, fileName)) {
        removeFile(fileName);
        removed = true;
    }
    return removed;
}

void TFileSystemView::removeFile(const QString& fileName)
{
    const QString folder = QFileInfo(fileName).path();
    const auto it = m_folders.find(folder);
    if (it == m_folders.end())
        return;
    QList<TFsRecord>& files = *it;
    for (qsizetype i = files.size() - 1; i >= 0; --i) {
        const TFsRecord& r = files.at(i);
        if (!namesFile(r->FileName, fileName))
            continue;
        forgetRow(r.get());
        if (!r->Deleted && m_trackFolder.value(r->TrackID) == folder)
            m_trackFolder.remove(r->TrackID);
        files.removeAt(i);
    }
    m_touchedFolders.insert(folder);
}

void TFileSystemView::forgetRow(const TMP3Item* record)
{
    const auto it = m_rowOf.find(record);
    if (it == m_rowOf.end())
        return;
    const quint64 id = *it;
    m_rowOf.erase(it);
    if (m_list)
        if (TExplorerNode* row = m_list->NodeById(id))
            m_list->DeleteNode(row);
}

void TFileSystemView::folderTreeChanged()
{
    if (OnFolderTreeChanged)
        OnFolderTreeChanged();
}

// ---- the library's change notices ---------------------------------------------------------------

void TFileSystemView::followLibrary(bool on)
{
    m_notices.reset();
    m_noticeTimer = nullptr;
    m_pendingTracks.clear();
    m_pendingAlbums.clear();
    m_pendingArtists.clear();
    m_pendingFull = false;
    if (!on)
        return;
    m_notices = std::make_unique<QObject>();
    QObject* context = m_notices.get();
    m_noticeTimer = new QTimer(context);
    m_noticeTimer->setSingleShot(true);
    m_noticeTimer->setInterval(0);
    QObject::connect(m_noticeTimer, &QTimer::timeout, context, [this] {
        try {
            applyNotices();
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("applyNotices"), &e);
        }
    });
    auto note = [this](QSet<qint64>& pending, const TLibraryIds& ids) {
        // Without ids nobody knows which rows changed.
        if (ids.isEmpty())
            m_pendingFull = true;
        for (qint64 id : ids)
            pending.insert(id);
        m_noticeTimer->start(0);
    };
    auto full = [this] {
        m_pendingFull = true;
        m_noticeTimer->start(0);
    };
    TLibraryEvents& events = LibraryEvents();
    QObject::connect(&events, &TLibraryEvents::TitlesChanged, context, [this, note](const TLibraryIds& ids) { note(m_pendingTracks, ids); });
    QObject::connect(&events, &TLibraryEvents::AlbumsChanged, context, [this, note](const TLibraryIds& ids) { note(m_pendingAlbums, ids); });
    QObject::connect(&events, &TLibraryEvents::ArtistsChanged, context, [this, note](const TLibraryIds& ids) { note(m_pendingArtists, ids); });
    // A commit moved, renamed and tagged the files of the titles it names;
    // in the future version no other row of the view changed. Any other
    // version shows rows the commit removed or made current.
    QObject::connect(&events, &TLibraryEvents::PreviewsCommitted, context, [this, note, full](const TLibraryIds& ids) {
        if (m_exploreMode == 4 && !ids.isEmpty())
            note(m_pendingTracks, ids);
        else
            full();
    });
    QObject::connect(&events, &TLibraryEvents::PendingChanges, context, [this](bool pending) {
        if (!pending)
            ForEachItem();
    });
    // Library folders and rollbacks may change any row.
    QObject::connect(&events, &TLibraryEvents::FoldersChanged, context, full);
    QObject::connect(&events, &TLibraryEvents::PreviewsRolledBack, context, full);
}

void TFileSystemView::applyNotices()
{
    // The end of the bracket decides what is read.
    if (m_updateCount > 0)
        return;
    if (!m_filled) {
        // Nothing read yet: the first read reads everything.
        m_pendingTracks.clear();
        m_pendingAlbums.clear();
        m_pendingArtists.clear();
        m_pendingFull = false;
        return;
    }
    if (m_list && m_list->IsEditing()) {
        // A refill would end the cell the user is typing in.
        m_noticeTimer->start(100);
        return;
    }
    if (m_pendingFull) {
        FillTreeView(m_filterText, m_exploreMode);
        return;
    }
    const QSet<qint64> tracks = std::exchange(m_pendingTracks, {});
    const QSet<qint64> albums = std::exchange(m_pendingAlbums, {});
    const QSet<qint64> artists = std::exchange(m_pendingArtists, {});
    if (tracks.isEmpty() && albums.isEmpty() && artists.isEmpty())
        return;
    const TListPosition position = listPosition();
    QSet<QString> touched;
    if (!tracks.isEmpty()) {
        QList<int> ids;
        for (qint64 id : tracks)
            ids << int(id);
        refreshRows(QStringLiteral(" and title.trackid in (") + IdList(tracks) + QStringLiteral(") "), ids);
        touched = m_touchedFolders;
    }
    if (!albums.isEmpty() || !artists.isEmpty()) {
        QStringList terms;
        if (!albums.isEmpty())
            terms << QStringLiteral("title.albumid in (") + IdList(albums) + QLatin1Char(')');
        if (!artists.isEmpty())
            terms << QStringLiteral("title.artistid in (") + IdList(artists) + QLatin1Char(')');
        refreshRows(QStringLiteral(" and (") + terms.join(QStringLiteral(" or ")) + QStringLiteral(") ") + m_filterSQL, {});
        m_touchedFolders.unite(touched);
    }
    finishRefresh(position);
}

// ---- the bracket of a job ------------------------------------------------------------------------

TFileSystemViewUpdate::TFileSystemViewUpdate(TMP3Explorer* explorer) : m_explorer(explorer)
{
    m_view = explorer ? explorer->FileSystemView() : nullptr;
    if (m_view)
        m_view->BeginUpdate();
}

TFileSystemViewUpdate::~TFileSystemViewUpdate()
{
    // A view that went away meanwhile (the library view is shown again) has
    // nothing left to read.
    if (!m_view || m_explorer->FileSystemView() != m_view)
        return;
    try {
        m_view->EndUpdate();
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("EndUpdate"), &e);
    }
}
