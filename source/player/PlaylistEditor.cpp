// TPlaylistEditor: the item model, the entries and the view state, adding
// entries, and choosing what plays.
#include "player/PlaylistEditor.h"

#include "core/FilenameTemplate.h"
#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/TextUtils.h"
#include "database/Query.h"
#include "player/BackgroundScanner.h"
#include "player/PlaylistTool.h"
#include "tags/ID3Access.h"
#include "tags/MP3List.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QMimeData>
#include <QSet>
#include <QUrl>

namespace {

// FormatEntry fills in the placeholders. With the word left untranslated the mask reads "%title%
// (von %artist%)", so "Song" by "Band" is shown as "Song (von Band)".
QString DefaultDisplayMask()
{
    // "von" alone means "of" in other texts of the catalog: here it names the
    // performer ("Title (by Artist)").
    return QStringLiteral("%title% (") + QCoreApplication::translate("TPlaylistEditor", "von", "the artist who performs the title") +
           QStringLiteral(" %artist%)");
}

QString AbsoluteFile(const QString& name)
{
    // Names that TPlaylistTool recognises as Windows paths pass through unchanged: on other
    // systems QFileInfo would take "C:\Music\a.mp3" for a relative name and put the working
    // directory in front of it.
    if (name.isEmpty() || TPlaylistTool::IsWindowsPathForm(name))
        return name;
    return QFileInfo(name).absoluteFilePath();
}

} // namespace

TPlaylistEditor::TPlaylistEditor(const QString& hostName, bool persistent, TPositionCallback onPosition, QObject* parent)
    : QAbstractTableModel(parent), OnPosition(std::move(onPosition)), Persistent(persistent)
{
    // Creating stays true until the dump is loaded. While it is set, LoadItem skips its file
    // existence check, so restoring a long list does not touch the disk for an entry loaded on the
    // way.
    Creating = true;
    // For a host named "Side" the prefix is "-Side"; the main window's editor has an empty one. It
    // is set before DumpFileName is asked for below.
    DumpPrefix = hostName.isEmpty() ? QByteArray() : (QStringLiteral("-") + hostName).toUtf8();
    DisplayMask = DefaultDisplayMask();
    SetRandomSeed(0);
    // LoadItem writes through this pointer without a check, so the object has to exist before
    // anything loads an entry.
    CurrentItem = std::make_unique<TMP3Item>();
    ShuffleHistory.reserve(500);
    SetPlaylistName(QString());
    if (Persistent)
        LoadDump(DumpFileName());
    Creating = false;
}

TPlaylistEditor::~TPlaylistEditor()
{
    // The background reader works on entries of this editor, so it is stopped before the state is
    // written and the entries are destroyed.
    StopScanner();
    if (Persistent) {
        // An exception that leaves a destructor ends the program, so a failed save is logged and
        // the shutdown goes on.
        try {
            SaveState();
        } catch (const std::exception& e) {
            LogException("TPlaylistEditor", QStringLiteral("Destroy.SaveState"), &e);
        }
    }
}

// ---- The item model -----------------------------------------------------------

int TPlaylistEditor::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Count(); }

// The list is flat: a valid parent is an entry, and entries have neither rows nor columns beneath
// them.
int TPlaylistEditor::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : PlaylistEditorColumnCount; }

QVariant TPlaylistEditor::data(const QModelIndex& index, int role) const
{
    // NodeAt returns null for a row outside the list, so a stale index yields an empty value
    // instead of a bad access.
    const PPENode n = index.isValid() ? NodeAt(index.row()) : nullptr;
    if (!n)
        return QVariant();
    const TPlaylistEditorColumn column = PlaylistEditorCol(index.column());
    switch (role) {
    case Qt::DisplayRole:
        // Row counts from 0 and the display from 1: the entry in row 0 shows "1.".
        if (column == TPlaylistEditorColumn::Number)
            return QString::number(n->Row + 1) + QLatin1Char('.');
        if (column == TPlaylistEditorColumn::Duration)
            return QString::fromLatin1(FormatDuration(n->Data.Duration));
        return n->Data.DisplayText;
    case Qt::TextAlignmentRole:
        return column == TPlaylistEditorColumn::Duration ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
    // This role and the ones below ignore the column, so a view may ask them through any cell of
    // the row.
    case NodeKeyRole:
        return n->Key;
    case IsCurrentRole:
        return n == CurrentNode;
    case ExistsRole:
        return n->Data.Exists;
    case IsQueuedRole:
        return n == QueuedNext;
    case IsSelectedRole:
        return n->Selected;
    case IsHiddenRole:
        return n->Hidden;
    case FileNameRole:
        return n->Data.FileName;
    default:
        return QVariant();
    }
}

QVariant TPlaylistEditor::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (PlaylistEditorCol(section)) {
    case TPlaylistEditorColumn::Number:
        return QCoreApplication::translate("TPlaylistEditor", "Nr.");
    case TPlaylistEditorColumn::Title:
        return QCoreApplication::translate("TPlaylistEditor", "Titel");
    case TPlaylistEditorColumn::Duration:
        return QCoreApplication::translate("TPlaylistEditor", "Dauer");
    default:
        return QVariant();
    }
}

Qt::ItemFlags TPlaylistEditor::flags(const QModelIndex& index) const
{
    // An invalid index stands for the area outside the rows. Accepting drops there lets the user
    // append, because insertRow turns a null target into the end of the list.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

QStringList TPlaylistEditor::mimeTypes() const { return {QStringLiteral("text/uri-list"), QString::fromLatin1(kPlaylistNodesMime)}; }

QMimeData* TPlaylistEditor::mimeData(const QModelIndexList& indexes) const
{
    QList<int> rows;
    // A selection of whole rows brings one index per column, so each row is taken once.
    for (const QModelIndex& i : indexes)
        if (i.isValid() && !rows.contains(i.row()))
            rows << i.row();
    // Views hand over the indexes in no guaranteed order; sorting makes both formats follow the
    // list order.
    std::sort(rows.begin(), rows.end());
    QList<QUrl> urls;
    // The address lets the receiver tell a drag within one editor from a drag between two. With
    // keys 7 and 9 the data is the address in decimal followed by " 7 9".
    QByteArray nodes = QByteArray::number(quintptr(this));
    for (int r : rows)
        if (const PPENode n = NodeAt(r)) {
            urls << QUrl::fromLocalFile(n->Data.FileName);
            nodes += ' ' + QByteArray::number(n->Key);
        }
    auto* m = new QMimeData;
    m->setUrls(urls);
    m->setData(QString::fromLatin1(kPlaylistNodesMime), nodes);
    return m;
}

// ---- Entries and view state ------------------------------------------------------

PPENode TPlaylistEditor::NodeAt(int row) const
{
    return row >= 0 && row < Count() ? m_nodes[size_t(row)].get() : nullptr;
}

// Every insertion or removal shifts the entries behind it, so Row has to be renewed from the first
// changed position on. Next, Previous, repaint and removeNode all rely on Row matching the index
// in m_nodes.
void TPlaylistEditor::renumber(int from)
{
    for (int i = qMax(0, from); i < Count(); ++i)
        m_nodes[size_t(i)]->Row = i;
}

void TPlaylistEditor::repaint(PPENode node)
{
    // Null is accepted so that callers can pass an old mark without checking it. Column 2 is the
    // last one, so the signal covers the whole row.
    if (node && node->Row >= 0)
        emit dataChanged(index(node->Row, 0), index(node->Row, 2));
}

void TPlaylistEditor::repaintAll()
{
    if (Count() > 0)
        emit dataChanged(index(0, 0), index(Count() - 1, 2));
}

PPENode TPlaylistEditor::insertEntry(int row, const RPENodeData& data)
{
    row = qBound(0, row, Count());
    // The model announces the row before the list changes and closes the announcement after it, as
    // Qt requires; otherwise the persistent indexes and views would go out of step.
    beginInsertRows(QModelIndex(), row, row);
    auto node = std::make_unique<TPENode>();
    node->Data = data;
    node->Key = m_nextKey++;
    PPENode n = node.get();
    // The vector may move its elements, but they are pointers: the TPENode itself keeps its
    // address, so marks such as CurrentNode and the pointers in ShuffleHistory stay valid.
    m_nodes.insert(m_nodes.begin() + row, std::move(node));
    m_byKey.insert(n->Key, n);
    // Renumbering comes before endInsertRows because views query the model as soon as that signal
    // arrives.
    renumber(row);
    endInsertRows();
    return n;
}

QList<PPENode> TPlaylistEditor::insertBlock(int row, const QList<RPENodeData>& entries, bool selected)
{
    QList<PPENode> added;
    // An empty block has to leave here: the range below would end before it starts, which
    // beginInsertRows does not allow.
    if (entries.isEmpty())
        return added;
    row = qBound(0, row, Count());
    // The last row is inclusive: four entries inserted at row 3 are announced as rows 3 to 6.
    beginInsertRows(QModelIndex(), row, row + int(entries.size()) - 1);
    std::vector<std::unique_ptr<TPENode>> fresh;
    fresh.reserve(size_t(entries.size()));
    for (const RPENodeData& data : entries) {
        auto node = std::make_unique<TPENode>();
        node->Data = data;
        node->Key = m_nextKey++;
        node->Selected = selected;
        m_byKey.insert(node->Key, node.get());
        added << node.get();
        fresh.push_back(std::move(node));
    }
    // The nodes are gathered first and moved in together, so the entries behind the gap are
    // shifted once and not once per new entry.
    m_nodes.insert(m_nodes.begin() + row, std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
    renumber(row);
    endInsertRows();
    return added;
}

// For a target in row 4, Above and OnNode give 4 and push the target down, while the other modes
// give 5. Without a target the insertion goes to the end.
int TPlaylistEditor::insertRow(PPENode target, TDropMode mode) const
{
    if (!target)
        return Count();
    if (mode == TDropMode::Above || mode == TDropMode::OnNode)
        return target->Row;
    return target->Row + 1;
}

PPENode TPlaylistEditor::takeEntries(PPENode target, TDropMode mode, const QList<RPENodeData>& entries)
{
    // The block arrives selected, but entries that were selected before keep their mark as well.
    const QList<PPENode> added = insertBlock(insertRow(target, mode), entries, true);
    if (added.isEmpty())
        return nullptr;
    SetFocusedNode(added.last());
    LastInsertedNode = added.last();
    SetChanged(true);
    return added.first();
}

void TPlaylistEditor::appendLoaded(const RPENodeData& data)
{
    auto node = std::make_unique<TPENode>();
    node->Data = data;
    node->Key = m_nextKey++;
    // The entry goes to the end, so its row is the current count and no other entry needs a new
    // number.
    node->Row = Count();
    m_byKey.insert(node->Key, node.get());
    m_nodes.push_back(std::move(node));
}

void TPlaylistEditor::removeNode(PPENode node)
{
    if (!node)
        return;
    // The row is read first because the node is destroyed by the erase below. Every mark that
    // points to it has to be dropped before that, or it would dangle.
    const int row = node->Row;
    beginRemoveRows(QModelIndex(), row, row);
    if (node == CurrentNode)
        CurrentNode = nullptr;
    if (node == QueuedNext)
        QueuedNext = nullptr;
    // The background reader's cursor moves on to the following entry instead of being lost, so
    // reading can continue there; after the last entry it becomes null. The index is still the old
    // one, as nothing has been erased yet.
    if (node == ScanCursor)
        ScanCursor = NodeAt(row + 1);
    if (node == m_focused)
        m_focused = nullptr;
    if (node == m_top)
        m_top = nullptr;
    if (node == LastInsertedNode)
        LastInsertedNode = nullptr;
    // An entry can occur several times in the history, since MarkPlaying appends it on each start,
    // so all its occurrences go.
    ShuffleHistory.removeAll(node);
    m_byKey.remove(node->Key);
    m_nodes.erase(m_nodes.begin() + row);
    renumber(row);
    endRemoveRows();
}

void TPlaylistEditor::dropEntries()
{
    // The nodes die here, so every raw pointer to them is reset with them. No row signals are
    // sent: the caller must have the model in a reset, as clearEntries does.
    m_nodes.clear();
    m_byKey.clear();
    CurrentNode = QueuedNext = ScanCursor = LastInsertedNode = nullptr;
    m_focused = m_top = nullptr;
    ShuffleHistory.clear();
}

void TPlaylistEditor::clearEntries()
{
    beginResetModel();
    dropEntries();
    endResetModel();
}

void TPlaylistEditor::SetFocusedNode(PPENode node)
{
    // The old entry must still exist when the focus moves, because it is repainted too; removeNode
    // therefore clears m_focused itself.
    const PPENode old = m_focused;
    m_focused = node;
    repaint(old);
    repaint(node);
}

void TPlaylistEditor::SetSelected(PPENode node, bool selected)
{
    // An unchanged state sends no signal, which keeps ClearSelection from repainting the whole
    // list.
    if (node && node->Selected != selected) {
        node->Selected = selected;
        repaint(node);
    }
}

void TPlaylistEditor::ClearSelection()
{
    for (auto& n : m_nodes)
        SetSelected(n.get(), false);
}

QList<PPENode> TPlaylistEditor::SelectedNodes() const
{
    QList<PPENode> list;
    for (const auto& n : m_nodes)
        if (n->Selected)
            list << n.get();
    return list;
}

int TPlaylistEditor::SelectedCount() const
{
    int c = 0;
    for (const auto& n : m_nodes)
        c += n->Selected ? 1 : 0;
    return c;
}

void TPlaylistEditor::FocusNode(PPENode node)
{
    // In an empty list First is null too: the focus is then cleared and NotifyPosition reports
    // that there is no entry.
    if (!node)
        node = First();
    ClearSelection();
    SetFocusedNode(node);
    SetSelected(node, true);
    NotifyPosition();
}

void TPlaylistEditor::scrollTo(PPENode node)
{
    if (node && ScrollIntoView)
        ScrollIntoView(node);
}

void TPlaylistEditor::SetShuffle(bool value)
{
    // Setting shuffle forgets what was played, even if the value stays the same, so a new round
    // starts with every entry as a candidate.
    Shuffle = value;
    ShuffleHistory.clear();
    ShuffleHistory.reserve(500);
}

// A fixed seed makes the sequence of choices repeatable. Seed 0 is kept in m_seed as the mark for
// randomIndex to start again from the clock at each choice.
void TPlaylistEditor::SetRandomSeed(quint64 seed)
{
    m_seed = seed;
    m_random.seed(seed ? seed : quint64(QDateTime::currentMSecsSinceEpoch()));
}

int TPlaylistEditor::randomIndex(int count)
{
    // The distribution needs an upper bound that is not below the lower one. The -1 can go
    // straight to NodeAt, which answers it with null.
    if (count <= 0)
        return -1;
    // Without a fixed seed every choice starts from the clock.
    if (m_seed == 0)
        m_random.seed(quint64(QDateTime::currentMSecsSinceEpoch()) ^ quint64(count));
    return int(std::uniform_int_distribution<int>(0, count - 1)(m_random));
}

QString TPlaylistEditor::FormatEntry(const QString& fileName, const QString& artist, const QString& album,
                                     const QString& title) const
{
    const QString name = TPlaylistTool::NameOfPath(fileName);
    // The mask is used when both artist and title are known. With one of them missing, the file
    // name fills in: artist "Band" and file "01.mp3" give "Band - 01.mp3", and with neither the
    // name stands alone.
    if (!artist.isEmpty() && !title.isEmpty()) {
        QString s = DisplayMask;
        s = ReplacePlaceholder(s, QStringLiteral("%artist%"), CutAtDoubleColon(artist));
        s = ReplacePlaceholder(s, QStringLiteral("%title%"), title);
        s = ReplacePlaceholder(s, QStringLiteral("%album%"), album);
        s = ReplacePlaceholder(s, QStringLiteral("%filename%"), name);
        return s;
    }
    if (!artist.isEmpty())
        return artist + QStringLiteral(" - ") + name;
    if (!title.isEmpty())
        return title + QStringLiteral(" - ") + name;
    return name;
}

void TPlaylistEditor::SetDisplayMask(const QString& mask)
{
    if (mask == DisplayMask)
        return;
    DisplayMask = mask;
    // Entries lacking an artist or a title do not use the mask, so their text stays valid and is
    // left alone.
    for (auto& n : m_nodes)
        if (!n->Data.Artist.isEmpty() && !n->Data.Title.isEmpty())
            n->Data.DisplayText = FormatEntry(n->Data.FileName, n->Data.Artist, n->Data.Album, n->Data.Title);
    repaintAll();
}

// Builds an entry that knows its path but no tags. Scanned is not set, which leaves the tags to be
// filled in by the background reader.
RPENodeData TPlaylistEditor::fileEntry(const QString& fileName) const
{
    RPENodeData d;
    d.FileName = AbsoluteFile(fileName);
    d.DisplayText = TPlaylistTool::NameOfPath(d.FileName);
    return d;
}

RPENodeData TPlaylistEditor::recordEntry(const TMP3Item& t) const
{
    RPENodeData d;
    d.FileName = t.FileName;
    d.DisplayText = FormatEntry(t.FileName, t.ArtistName, t.AlbumName, t.TrackName);
    // A zero or negative duration becomes 0, so that the sums in GetDurationBefore cannot shrink.
    d.Duration = t.Duration > 0 ? t.Duration : 0;
    d.Artist = t.ArtistName;
    d.Album = t.AlbumName;
    d.Title = t.TrackName;
    // An unknown year is stored as empty text, not as "0". LoadItem turns it back into 0 when the
    // text is not a number.
    d.Year = t.Year > 0 ? QString::number(t.Year) : QString();
    d.TrackNumber = qMax(0, t.TrackNumber);
    d.Genre = t.Genre;
    d.ArtistID = t.ArtistID;
    d.AlbumID = t.AlbumID;
    // The tags come from the record, so the entry counts as read and does not need the background
    // reader.
    d.Scanned = true;
    d.FromLibrary = true;
    return d;
}

// ---- Adding -------------------------------------------------------------------------

PPENode TPlaylistEditor::AddFile(const QString& fileName)
{
    // A playlist file is opened as a list instead of becoming an entry. The null returned here
    // therefore does not mean failure: there is just no single node to name.
    if (IsPlaylistFile(fileName)) {
        OpenPlaylist(fileName, false);
        return nullptr;
    }
    return AddFiles({fileName});
}

PPENode TPlaylistEditor::AddFileAsNext(const QString& fileName)
{
    if (IsPlaylistFile(fileName)) {
        OpenPlaylist(fileName, false);
        return nullptr;
    }
    return AddFilesAsNext({fileName});
}

PPENode TPlaylistEditor::AddFileAfterFocused(const QString& fileName)
{
    // Without a focus there is no place to insert after, so the file goes to the end by the normal
    // way.
    if (!m_focused)
        return AddFile(fileName);
    if (IsPlaylistFile(fileName))
        return nullptr;
    SaveUndo();
    StopScanner();
    PPENode n = insertEntry(m_focused->Row + 1, fileEntry(fileName));
    SetChanged(true);
    ScanRetries = 0;
    StartScanner(n);
    SaveState();
    return n;
}

PPENode TPlaylistEditor::AddFiles(const QStringList& names)
{
    if (names.isEmpty())
        return nullptr;
    // The undo state has to be taken before the list changes. The reader is stopped before the
    // insertion and started again afterwards, from the first new entry.
    SaveUndo();
    StopScanner();
    QList<RPENodeData> entries;
    for (const QString& name : names)
        entries << fileEntry(name);
    // Names is not empty and each name yields one entry, so added has a first and a last element
    // below.
    const QList<PPENode> added = insertBlock(Count(), entries);
    SetChanged(true);
    ScanRetries = 0;
    StartScanner(added.first());
    SaveState();
    return added.last();
}

PPENode TPlaylistEditor::AddFilesAsNext(const QStringList& names)
{
    if (names.isEmpty())
        return nullptr;
    SaveUndo();
    StopScanner();
    // The place is fixed before the insertion. While playing it is the playing entry, otherwise
    // the focused one, so the new files land directly behind it.
    PPENode after = Count() > 0 ? GetInsertNode() : nullptr;
    QList<RPENodeData> entries;
    for (const QString& name : names)
        entries << fileEntry(name);
    const QList<PPENode> added = insertBlock(after ? after->Row + 1 : Count(), entries);
    PPENode first = added.first(), last = added.last();
    // While playing, the first new entry is queued; otherwise it becomes the current entry at
    // once. The others follow it in the list and are reached by normal order.
    SetNextNode(first);
    SetChanged(true);
    ScanRetries = 0;
    StartScanner(first);
    SaveState();
    return last;
}

PPENode TPlaylistEditor::AddSelectedFromExplorer(const QList<const TMP3Item*>& records, PPENode target, TDropMode mode)
{
    SaveUndo();
    QList<RPENodeData> entries;
    for (const TMP3Item* t : records)
        if (t)
            entries << recordEntry(*t);
    PPENode first = takeEntries(target, mode, entries);
    SaveState();
    return first;
}

PPENode TPlaylistEditor::AddTracksFromDatabase(const QList<int>& trackIds, PPENode target, TDropMode mode)
{
    if (trackIds.isEmpty())
        return nullptr;
    QStringList ids;
    // At most the first 1001 ids go into the statement; later ones are ignored, which bounds its
    // length.
    for (int i = 0; i < trackIds.size() && i < 1001; ++i)
        ids << QString::number(trackIds.at(i));
    // The order of the new entries comes from the statement (artist, album, track number), not
    // from trackIds. Ids whose title, album or artist is deleted bring no row, so fewer entries
    // than ids may arrive.
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select artist.artistname, artist.artistid, album.albumname, album.albumid, title.trackname, "
                            "title.duration,        title.filename, title.sourcefilename, title.genre, title.ID3Year, "
                            "title.tracknumber from artist, album, title where artist.artistid = title.artistid    and "
                            "artist.main=1    and artist.deleted = 0    and album.albumid = title.albumid    and album.main=1 "
                            "   and album.deleted = 0    and title.trackid in (")
        + ids.join(QLatin1Char(',')) + QStringLiteral(")    and title.deleted = 0  order by   artist.artistname,   album.albumname,   title.tracknumber");
    q->Open();
    QList<RPENodeData> entries;
    for (; !q->Eof(); q->Next()) {
        TMP3Item t;
        t.ArtistName = q->Fields(0)->AsString();
        t.ArtistID = q->Fields(1)->AsInteger();
        t.AlbumName = q->Fields(2)->AsString();
        t.AlbumID = q->Fields(3)->AsInteger();
        t.TrackName = q->Fields(4)->AsString();
        t.Duration = q->Fields(5)->AsFloat();
        // The stored file name has priority; the source file name stands in when it is empty.
        t.FileName = q->Fields(6)->AsString().isEmpty() ? q->Fields(7)->AsString() : q->Fields(6)->AsString();
        t.Genre = q->Fields(8)->AsString();
        t.Year = q->Fields(9)->AsInteger();
        t.TrackNumber = q->Fields(10)->AsInteger();
        entries << recordEntry(t);
    }
    return takeEntries(target, mode, entries);
}

PPENode TPlaylistEditor::DropFromPlaylist(const QList<RPENodeData>& entries, PPENode target, TDropMode mode)
{
    SaveUndo();
    // The marking is done on a copy, so the caller's list stays as it was.
    QList<RPENodeData> copies = entries;
    for (RPENodeData& d : copies)
        d.FromLibrary = true;
    PPENode first = takeEntries(target, mode, copies);
    SaveState();
    return first;
}

PPENode TPlaylistEditor::DropFiles(const QStringList& dropped, PPENode target, TDropMode mode)
{
    QStringList names = dropped;
    // A lone playlist file opens as the list. Among other files it is replaced by its entries in
    // the loop below.
    if (names.size() == 1 && IsPlaylistFile(names.first())) {
        OpenPlaylist(names.first(), false);
        return nullptr;
    }
    // Going backwards keeps the positions still to be visited valid while entries are inserted.
    // From a.mp3, x.m3u, b.mp3, with p.mp3 and q.mp3 in x.m3u, comes a.mp3, p.mp3, q.mp3, b.mp3. A
    // playlist named inside x.m3u is not expanded, because the loop has already passed that place.
    for (int i = int(names.size()) - 1; i >= 0; --i) {
        if (!IsPlaylistFile(names.at(i)))
            continue;
        TPlaylistTool tool(-1, QString(), names.at(i));
        names.removeAt(i);
        for (int k = 0; k < tool.Entries.size(); ++k)
            names.insert(i + k, tool.Entries.at(k));
        SetChanged(true);
    }
    TID3Access tags;
    QList<RPENodeData> entries;
    for (const QString& raw : names) {
        const QString name = AbsoluteFile(raw);
        if (!SafeFileExists(name))
            continue;
        RPENodeData d = fileEntry(name);
        QString ticket;
        // The tag reader is locked for each file by itself and released after the catch, so a file
        // that cannot be read does not keep the lock for the next one.
        tags.lock(this, "DropFiles", ticket);
        bool audio = false;
        try {
            tags.SetFileName(name);
            const TID3AccessBase* a = tags.GetAccess();
            // Comparing the file name makes sure that the tags read belong to this file and not to
            // one loaded earlier. A file that fails the test is left out of the list.
            audio = a && a->Valid && tags.FileName == name;
            if (audio) {
                d.Artist = a->Artist;
                d.Album = a->Album;
                d.Title = a->Title;
                d.Duration = a->Duration;
                d.Genre = a->Genre;
                d.Year = a->Year > 0 ? QString::number(a->Year) : QString();
                d.TrackNumber = a->TrackNumber;
            }
        } catch (const std::exception& e) {
            LogException("TPlaylistEditor", QStringLiteral("DropFiles ") + name, &e);
        }
        tags.unlock(ticket, this);
        if (!audio)
            continue;
        // The text is built again now that the tags are known; fileEntry had just the file name to
        // show.
        d.DisplayText = FormatEntry(name, d.Artist, d.Album, d.Title);
        d.Scanned = true;
        entries << d;
    }
    const QList<PPENode> added = insertBlock(insertRow(target, mode), entries);
    if (added.isEmpty())
        return nullptr;
    LastInsertedNode = added.last();
    SetChanged(true);
    ScanRetries = 0;
    StartScanner(added.last());
    return added.first();
}

// ---- Playing -------------------------------------------------------------------------

bool TPlaylistEditor::LoadItem(PPENode node)
{
    *CurrentItem = TMP3Item();
    CurrentItem->Duration = 0;
    CurrentItem->TrackNumber = 0;
    CurrentItem->Year = 0;
    // Null asks for the current entry. If there is none, the focused or else the first entry
    // becomes the current one, so such a call can change CurrentNode.
    if (!node) {
        if (!CurrentNode)
            CurrentNode = m_focused ? m_focused : First();
        node = CurrentNode;
    }
    // The list is empty: CurrentItem stays in its blank state and the caller is told that nothing
    // was loaded.
    if (!node)
        return false;
    // A missing file is marked but still loaded, and the result is true. The repaint at the end
    // makes the mark visible through ExistsRole.
    if (!Creating && !SafeFileExists(node->Data.FileName))
        node->Data.Exists = false;
    const RPENodeData& d = node->Data;
    // There is one CurrentItem for the whole editor. Pointers returned by GetNextItem, MakeCurrent
    // and the like refer to it, so its contents change with the next load, even one made by
    // NotifyPosition.
    CurrentItem->ArtistName = d.Artist;
    CurrentItem->TrackName = d.Title;
    CurrentItem->AlbumName = d.Album;
    CurrentItem->FileName = d.FileName;
    CurrentItem->Duration = d.Duration;
    CurrentItem->Genre = d.Genre;
    CurrentItem->TrackNumber = d.TrackNumber;
    CurrentItem->ArtistID = d.ArtistID;
    CurrentItem->AlbumID = d.AlbumID;
    bool ok = false;
    const int year = d.Year.trimmed().toInt(&ok);
    CurrentItem->Year = ok ? year : 0;
    repaint(node);
    return true;
}

TMP3Item* TPlaylistEditor::GetFocusedItem()
{
    // Asking for the focused item also makes that entry the current one, so the next title is
    // counted from there.
    PPENode n = m_focused ? m_focused : First();
    if (!n)
        return nullptr;
    CurrentNode = n;
    return LoadItem(n) ? CurrentItem.get() : nullptr;
}

TMP3Item* TPlaylistEditor::GetNextItem(bool stopAtEnd)
{
    // Entries the playback filter rejected in this call: once every entry
    // was tried, there is nothing to play (no endless search).
    QSet<PPENode> rejected;
    int tries = 0;
    for (;;) {
        PPENode candidate = nullptr;
        // A queued entry goes before both list order and shuffle, and is used up by being taken.
        if (QueuedNext) {
            candidate = QueuedNext;
            QueuedNext = nullptr;
        } else if (!CurrentNode) {
            // With no current entry, playing goes on behind the focused one. Next gives null at
            // the end of the list, and the search then wraps to the first entry unless stopAtEnd
            // is set.
            PPENode after = m_focused ? Next(m_focused) : nullptr;
            candidate = after ? after : (stopAtEnd ? nullptr : First());
        } else if (Shuffle) {
            candidate = GetRandomNode(stopAtEnd);
            if (candidate && rejected.contains(candidate)) {
                // Prefer an entry not tried yet in this call.
                for (auto& n : m_nodes)
                    if (!rejected.contains(n.get()) && !ShuffleHistory.contains(n.get())) {
                        candidate = n.get();
                        break;
                    }
            }
        } else {
            PPENode after = Next(CurrentNode);
            candidate = after ? after : (stopAtEnd ? nullptr : First());
        }
        // Set before the filter is asked: when the entry is rejected, the next pass moves on from
        // it instead of finding it again. At the end of the list it becomes null.
        CurrentNode = candidate;
        if (!candidate)
            return nullptr;
        const bool loaded = LoadItem(candidate);
        if (Count() > 0 && PlaybackFilter && !PlaybackFilter(CurrentItem->Genre, CurrentItem->Rating)) {
            rejected.insert(candidate);
            // With 3 entries the search ends once 3 different ones were rejected, or at the ninth
            // rejection at the latest, since shuffle may pick the same entry more than once.
            if (rejected.size() >= Count() || ++tries > 2 * Count() + 2) {
                WriteLog("TPlaylistEditor", LOG_INFO, QStringLiteral("No entry passes the playback filter"));
                CurrentNode = nullptr;
                return nullptr;
            }
            continue;
        }
        scrollTo(candidate);
        if (ShowPlayingEntry && ShowPlayingEntry()) {
            ClearSelection();
            SetFocusedNode(candidate);
            SetSelected(candidate, true);
        }
        return loaded ? CurrentItem.get() : nullptr;
    }
}

PPENode TPlaylistEditor::GetRandomNode(bool stopAtEnd)
{
    if (m_nodes.empty())
        return nullptr;
    // Copying the history into a set keeps each lookup short. It is rebuilt on every call because
    // the history is trimmed between the two uses.
    auto collect = [&] {
        const QSet<PPENode> played(ShuffleHistory.begin(), ShuffleHistory.end());
        QList<PPENode> list;
        for (const auto& n : m_nodes)
            if (!played.contains(n.get()))
                list << n.get();
        return list;
    };
    QList<PPENode> candidates = collect();
    if (candidates.isEmpty()) {
        // Every entry has been played and the round ends here. The cleared history lets the next
        // call begin a new one.
        if (stopAtEnd) {
            ShuffleHistory.clear();
            return nullptr;
        }
        // The most recently played third stays excluded.
        const int drop = int((ShuffleHistory.size() - 1) * 0.67) + 1;
        ShuffleHistory.erase(ShuffleHistory.begin(), ShuffleHistory.begin() + qMin(drop, int(ShuffleHistory.size())));
        candidates = collect();
    }
    if (!candidates.isEmpty())
        return candidates.at(randomIndex(int(candidates.size())));
    // Repeated titles in the history can cover a short list even after trimming. The history is
    // then dropped and the choice is made from all entries except the focused one.
    ShuffleHistory.clear();
    ShuffleHistory.reserve(500);
    if (Count() == 1 || !m_focused)
        return NodeAt(randomIndex(Count()));
    // Drawing from one fewer and stepping over the focused row leaves the others equally likely:
    // with 5 entries and the focus in row 2, picks 0 to 3 become rows 0, 1, 3 and 4.
    const int pick = randomIndex(Count() - 1);
    return NodeAt(pick >= m_focused->Row ? pick + 1 : pick);
}

TMP3Item* TPlaylistEditor::GetPreviousItem()
{
    PPENode candidate = nullptr;
    if (!CurrentNode) {
        candidate = m_focused ? m_focused : Last();
    } else if (!Shuffle) {
        candidate = Previous(CurrentNode);
        if (!candidate)
            candidate = Last();
    } else if (ShuffleHistory.size() < 2) {
        candidate = GetRandomNode(false);
    } else {
        // The entry returned stays in the history, and MarkPlaying appends it once more when it
        // starts. So from A, B, C the way back gives B and leaves A, B, B; the next step has to
        // remove both B to reach A, hence the loop.
        while (!ShuffleHistory.isEmpty() && ShuffleHistory.last() == CurrentNode)
            ShuffleHistory.removeLast();
        candidate = ShuffleHistory.isEmpty() ? GetRandomNode(false) : ShuffleHistory.last();
    }
    CurrentNode = candidate;
    if (!candidate)
        return nullptr;
    return LoadItem(candidate) ? CurrentItem.get() : nullptr;
}

PPENode TPlaylistEditor::GetInsertNode() const
{
    // While playing, new entries belong behind the playing one. Otherwise, or when no current
    // entry is known, the focus decides and then the first entry; null is left for an empty list.
    PPENode n = Playing ? CurrentNode : m_focused;
    if (n)
        return n;
    return m_focused ? m_focused : First();
}

void TPlaylistEditor::SetNextNode(PPENode node)
{
    // During playback the current entry must stay, so the node waits in QueuedNext until
    // GetNextItem takes it. A node queued earlier is replaced, and both rows are repainted to move
    // the mark.
    if (Playing) {
        const PPENode old = QueuedNext;
        QueuedNext = node;
        repaint(old);
        repaint(node);
        return;
    }
    QueuedNext = nullptr;
    CurrentNode = node;
    LoadItem(node);
}

void TPlaylistEditor::PlayFocusedAsNext() { SetNextNode(m_focused); }

TMP3Item* TPlaylistEditor::MakeCurrent(PPENode node)
{
    if (!node)
        return nullptr;
    const PPENode old = CurrentNode;
    CurrentNode = node;
    // LoadItem repaints the new entry, so just the old one needs it here.
    repaint(old);
    return LoadItem(node) ? CurrentItem.get() : nullptr;
}

void TPlaylistEditor::PlayNode(PPENode node)
{
    if (!node)
        return;
    // The entry is current and loaded before the host is called, so OnPlay finds the item filled
    // and may ask the editor for its state.
    MakeCurrent(node);
    if (OnPlay && CurrentItem)
        OnPlay(CurrentItem->FileName, CurrentItem.get(), false);
}

void TPlaylistEditor::MarkPlaying()
{
    // The history grows here, when a title starts, and not when it is chosen: an entry rejected by
    // the filter or not started remains a candidate for shuffle.
    if (!Playing) {
        Playing = true;
        repaintAll();
    }
    if (CurrentNode)
        ShuffleHistory.append(CurrentNode);
}

void TPlaylistEditor::ClearPlaying()
{
    if (Playing) {
        // CurrentNode is kept, so playing can later go on from the same place.
        Playing = false;
        repaintAll();
    }
}

void TPlaylistEditor::ClearCurrent()
{
    const PPENode old = CurrentNode;
    CurrentNode = nullptr;
    repaint(old);
}

// The loop stops at the node, whose own duration is not counted. Null matches no entry and so
// yields the length of the whole list.
double TPlaylistEditor::GetDurationBefore(PPENode node) const
{
    double sum = 0;
    for (const auto& n : m_nodes) {
        if (n.get() == node)
            break;
        sum += n->Data.Duration;
    }
    return sum;
}

void TPlaylistEditor::GetFileList(QStringList& list) const
{
    list.clear();
    list.reserve(Count() + 10);
    for (const auto& n : m_nodes)
        list << n->Data.FileName;
}

void TPlaylistEditor::NotifyPosition()
{
    if (!OnPosition)
        return;
    // With durations 100, 200 and 300 and the focus on the second entry, the callback receives
    // position 2, total 600, before 100 and count 3.
    const double total = GetDurationBefore(nullptr);
    if (m_focused && LoadItem(m_focused)) {
        OnPosition(CurrentItem.get(), m_focused->Row + 1, total, GetDurationBefore(m_focused), Count());
        return;
    }
    // Without a focus the callback gets no item and position 0, while the total and the count
    // still describe the list.
    LoadItem(nullptr);
    OnPosition(nullptr, 0, total, 0, Count());
}
