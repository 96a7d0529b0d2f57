// TPlaylistEditor: moving, removing, sorting, shuffling the order, the quick
// filter, a new list and the clipboard texts. Every edit writes the undo
// file first.
#include "player/PlaylistEditor.h"

#include "core/Logging.h"
#include "core/MaskW.h"
#include "core/PathUtils.h"
#include "core/Registry.h"
#include "core/TextUtils.h"
#include "core/UnicodeCompare.h"
#include "player/PlaylistTool.h"

#include <QSet>

#include <algorithm>
#include <numeric>

namespace {

// Edits the playlist in memory: moving, removing, sorting and shuffling entries, filtering the
// view, starting a new list and building clipboard text. An edit writes the undo file through
// SaveUndo, rearranges m_nodes, and then updates the changed flag, the position and the dump file.
// Entries are held by unique_ptr, so a reorder moves only the owners and raw pointers such as
// m_focused stay valid. KeyText supplies the text that Sort, RemoveDuplicates and CompareNodes
// compare, so all three agree on what a key means. The filter only sets a flag on the entries and
// leaves the list itself alone.
QString KeyText(int key, const RPENodeData& d, bool forDuplicates)
{
    // The tab marks the field borders. Joined bare, artist "AB" with album "C" and artist "A" with
    // album "BC" would both read "ABC".
    const QChar tab = QLatin1Char('\t');
    switch (key) {
    case TPlaylistEditor::KeyTags:
        // Entries whose tags were not read yet are told apart by their
        // files, not taken as duplicates of each other.
        if (forDuplicates && !d.Scanned)
            return QStringLiteral("\x01") + d.FileName;
        return d.Artist + tab + d.Album + tab + d.Title;
    case TPlaylistEditor::KeyAlbumTitle:
        return d.Album + tab + d.Title;
    case TPlaylistEditor::KeyTitle:
        return d.Title;
    // Only the name counts here, so the same file name in two folders gives equal keys; the
    // default case compares the full path.
    case TPlaylistEditor::KeyFileName:
        return TPlaylistTool::NameOfPath(d.FileName);
    default:
        return d.FileName;
    }
}

} // namespace

// A null entry sorts before a real one and two nulls are equal, which keeps the order consistent
// for a caller that has gaps.
int TPlaylistEditor::CompareNodes(int key, const RPENodeData* a, const RPENodeData* b)
{
    if (!a || !b)
        return a == b ? 0 : (a ? 1 : -1);
    return CompareTextWide(KeyText(key, *a, false), KeyText(key, *b, false));
}

void TPlaylistEditor::SetChanged(bool value)
{
    // An unchanged value ends here, so repeated edits cause neither a registry write nor another
    // OnChanged call.
    if (Changed == value)
        return;
    try {
        RegistryWriteBoolean(QStringLiteral("Settings"), QStringLiteral("PlaylistChanged"), value);
    } catch (const std::exception& e) {
        // A failed registry write is only logged; the flag in memory must still follow, because
        // QuerySave decides by it.
        LogException("TPlaylistEditor", QStringLiteral("SetChanged"), &e);
    }
    Changed = value;
    if (OnChanged)
        OnChanged(this);
}

void TPlaylistEditor::MoveSelected(PPENode target, TDropMode mode)
{
    SaveUndo();
    const QList<PPENode> moving = SelectedNodes();
    if (moving.isEmpty())
        return;
    // Without a target the block goes to the end: the mode becomes Nowhere, the last entry is the
    // target and "before" is false.
    if (!target)
        mode = TDropMode::Nowhere;
    if (!target || mode == TDropMode::Nowhere)
        target = Last();
    const bool before = mode == TDropMode::Above || mode == TDropMode::OnNode;
    // A selected target cannot be the anchor: the nearest unselected entry
    // after it (before) or before it (after) is.
    PPENode anchor = target;
    while (anchor && anchor->Selected)
        anchor = before ? Next(anchor) : Previous(anchor);
    // Splitting in list order keeps the relative order inside both groups. With A B C D, B and D
    // selected and C as target, kept is A C and block is B D; Above gives A B D C, Below gives A C
    // B D.
    std::vector<std::unique_ptr<TPENode>> kept, block;
    for (auto& n : m_nodes)
        (n->Selected ? block : kept).push_back(std::move(n));
    // These values hold when no anchor was found. Going forward, everything from the target on is
    // selected, so the block belongs at the end; going backward, it belongs at the start.
    size_t at = before ? kept.size() : 0;
    for (size_t i = 0; anchor && i < kept.size(); ++i)
        if (kept[i].get() == anchor) {
            at = before ? i : i + 1;
            break;
        }
    beginResetModel();
    m_nodes.clear();
    for (size_t i = 0; i < kept.size(); ++i) {
        if (i == at)
            for (auto& b : block)
                m_nodes.push_back(std::move(b));
        m_nodes.push_back(std::move(kept[i]));
    }
    // A position behind the last kept entry is never reached by the loop above. This also covers a
    // list in which every entry is selected and kept is empty.
    if (at >= kept.size())
        for (auto& b : block)
            if (b)
                m_nodes.push_back(std::move(b));
    renumber();
    endResetModel();
    SetChanged(true);
    SaveState();
}

void TPlaylistEditor::MoveSelectedToTop()
{
    // The pointer survives the move because MoveSelected destroys no entry. If the first entry is
    // itself selected, the anchor search there steps on to the first unselected one.
    const PPENode focused = m_focused;
    MoveSelected(First(), TDropMode::Above);
    SetFocusedNode(focused);
    NotifyPosition();
}

void TPlaylistEditor::MoveSelectedToEnd()
{
    const PPENode focused = m_focused;
    MoveSelected(Last(), TDropMode::Below);
    SetFocusedNode(focused);
    NotifyPosition();
}

void TPlaylistEditor::RemoveSelected()
{
    // ScanCursor may stand on an entry that is about to go, so the reader stops before the removal
    // and starts again below.
    StopScanner();
    SaveUndo();
    const QList<PPENode> selected = SelectedNodes();
    if (selected.isEmpty())
        return;
    // The entry to focus afterwards is chosen while the selected ones still exist, since Next and
    // Previous need a live starting point. The nearest unselected entry after the first selected
    // one wins, otherwise the nearest before it; null means nothing remains.
    PPENode keep = nullptr;
    for (PPENode n = Next(selected.first()); n && !keep; n = Next(n))
        if (!n->Selected)
            keep = n;
    for (PPENode n = Previous(selected.first()); n && !keep; n = Previous(n))
        if (!n->Selected)
            keep = n;
    for (PPENode n : selected)
        removeNode(n);
    SetChanged(true);
    if (keep)
        FocusNode(keep);
    else
        NotifyPosition();
    ScanRetries = 0;
    // Reading resumes at m_top. Unread entries before it wait until scannerDone starts another
    // pass from the first entry.
    StartScanner(m_top ? m_top : First());
    SaveState();
}

void TPlaylistEditor::RemoveMissingFiles()
{
    SaveUndo();
    // The entries are collected first, because removing them inside the loop would change m_nodes
    // while it is being walked.
    QList<PPENode> missing;
    for (const auto& n : m_nodes)
        if (!SafeFileExists(n->Data.FileName))
            missing << n.get();
    for (PPENode n : missing)
        removeNode(n);
    SetChanged(true);
    repaintAll();
    NotifyPosition();
    SaveState();
}

void TPlaylistEditor::RemoveDuplicates(int key, bool selectedOnly)
{
    SaveUndo();
    // Equal keys sit next to each other once sorted; of each run the entry
    // first in the list stays.
    std::vector<std::pair<QString, PPENode>> keys;
    for (const auto& n : m_nodes)
        if (!selectedOnly || n->Selected)
            keys.emplace_back(KeyText(key, n->Data, true), n.get());
    // The sort must be stable, as keys were gathered in list order. Keys b, a, b at rows 0, 1, 2
    // sort to a(1), b(0), b(2), so row 2 is removed and row 0 stays.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return CompareTextWide(a.first, b.first) < 0; });
    QList<PPENode> doomed;
    for (size_t i = 0; i < keys.size();) {
        size_t j = i + 1;
        while (j < keys.size() && CompareTextWide(keys[i].first, keys[j].first) == 0)
            ++j;
        for (size_t k = i + 1; k < j; ++k)
            doomed << keys[k].second;
        i = j;
    }
    for (PPENode n : doomed)
        removeNode(n);
    SetChanged(true);
    repaintAll();
    NotifyPosition();
    SaveState();
}

namespace {

// The rows an operation works on: every row, or the selected ones.
QList<int> Positions(const std::vector<std::unique_ptr<TPENode>>& nodes, bool selectedOnly)
{
    QList<int> rows;
    for (int i = 0; i < int(nodes.size()); ++i)
        if (!selectedOnly || nodes[size_t(i)]->Selected)
            rows << i;
    return rows;
}

} // namespace

void TPlaylistEditor::Sort(int key, bool selectedOnly)
{
    SaveUndo();
    // Only these rows exchange entries. With rows 0, 2 and 5 selected, the entries at 1, 3 and 4
    // keep their places.
    const QList<int> rows = Positions(m_nodes, selectedOnly);
    if (rows.size() < 2)
        return;
    // Selection and focus stay with the places; the entries move among them.
    const PPENode focusedPlace = m_focused;
    const int focusedRow = focusedPlace ? focusedPlace->Row : -1;
    std::vector<bool> selectedAt(m_nodes.size());
    for (size_t i = 0; i < m_nodes.size(); ++i)
        selectedAt[i] = m_nodes[i]->Selected;
    // Each key is built once, not at every comparison. From here the listed slots in m_nodes are
    // empty until the loop below refills them, so nothing may read entries through them in
    // between; the selection was saved above for that reason.
    std::vector<std::pair<QString, std::unique_ptr<TPENode>>> items;
    items.reserve(size_t(rows.size()));
    for (int r : rows)
        items.emplace_back(KeyText(key, m_nodes[size_t(r)]->Data, false), std::move(m_nodes[size_t(r)]));
    std::vector<PPENode> before;
    for (auto& it : items)
        before.push_back(it.second.get());
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b) { return CompareTextWide(a.first, b.first) < 0; });
    beginResetModel();
    // A list that was already in order is not marked as changed. Equal keys keep their order, so
    // they cannot count as a move either.
    bool moved = false;
    for (int i = 0; i < rows.size(); ++i) {
        moved = moved || items[size_t(i)].second.get() != before[size_t(i)];
        m_nodes[size_t(rows.at(i))] = std::move(items[size_t(i)].second);
    }
    renumber();
    for (size_t i = 0; i < m_nodes.size(); ++i)
        m_nodes[i]->Selected = selectedAt[i];
    m_focused = NodeAt(focusedRow);
    endResetModel();
    if (moved)
        SetChanged(true);
    NotifyPosition();
    SaveState();
}

void TPlaylistEditor::Randomize(bool selectedOnly)
{
    SaveUndo();
    const QList<int> rows = Positions(m_nodes, selectedOnly);
    if (rows.size() < 2)
        return;
    const int focusedRow = m_focused ? m_focused->Row : -1;
    std::vector<bool> selectedAt(m_nodes.size());
    for (size_t i = 0; i < m_nodes.size(); ++i)
        selectedAt[i] = m_nodes[i]->Selected;
    std::vector<std::unique_ptr<TPENode>> pool;
    for (int r : rows)
        pool.push_back(std::move(m_nodes[size_t(r)]));
    beginResetModel();
    // Each place in list order receives one of the remaining entries.
    for (int r : rows) {
        // The index must lie from 0 to pool.size() - 1. The pool shrinks by one per place, so each
        // entry is used exactly once and no slot stays empty.
        const int pick = randomIndex(int(pool.size()));
        m_nodes[size_t(r)] = std::move(pool[size_t(pick)]);
        pool.erase(pool.begin() + pick);
    }
    renumber();
    for (size_t i = 0; i < m_nodes.size(); ++i)
        m_nodes[i]->Selected = selectedAt[i];
    m_focused = NodeAt(focusedRow);
    endResetModel();
    NotifyPosition();
    SetChanged(true);
    SaveState();
}

// Hidden entries remain in m_nodes, and PlaylistLines still writes them when the list is saved. An
// empty text shows everything again.
void TPlaylistEditor::QuickFilter(const QString& text)
{
    for (auto& n : m_nodes) {
        const RPENodeData& d = n->Data;
        const bool visible = text.isEmpty() || MatchesMaskW(d.Artist, text, true) || MatchesMaskW(d.Album, text, true)
            || MatchesMaskW(d.Title, text, true) || MatchesMaskW(TPlaylistTool::NameOfPath(d.FileName), text, true);
        n->Hidden = !visible;
    }
    repaintAll();
    emit visibilityChanged();
}

bool TPlaylistEditor::NewPlaylist()
{
    if (!QuerySave(false))
        return false;
    // The undo file also stores the list name, so it has to be written before the entries and both
    // names are cleared.
    SaveUndo();
    StopScanner();
    clearEntries();
    FocusNode(nullptr);
    SetPlaylistName(QString());
    LastPlaylistFileName.clear();
    SetChanged(false);
    ShuffleHistory.clear();
    ShuffleHistory.reserve(500);
    return true;
}

// An empty list gives an empty string without the heading, which CopyToClipboard takes as a reason
// to leave the clipboard untouched.
QString TPlaylistEditor::ClipboardText() const
{
    if (m_nodes.empty())
        return QString();
    const QString tab = QStringLiteral("\t"), eol = QStringLiteral("\r\n");
    QString s = QStringLiteral("Nr.") + tab + QStringLiteral("Zusammenfassung") + tab + QStringLiteral("Dauer") + eol;
    for (const auto& n : m_nodes)
        s += QString::number(n->Row + 1) + tab + n->Data.DisplayText + tab + QString::fromLatin1(FormatDuration(n->Data.Duration)) + eol;
    return s;
}

QString TPlaylistEditor::ClipboardTextLong() const
{
    if (m_nodes.empty())
        return QString();
    const QString tab = QStringLiteral("\t"), eol = QStringLiteral("\r\n");
    QString s = QStringList{QStringLiteral("Nr."), QStringLiteral("Titel"), QStringLiteral("Interpret"), QStringLiteral("Album"),
                            QStringLiteral("Dauer"), QStringLiteral("Genre"), QStringLiteral("Jahr"), QStringLiteral("Dateiname")}
                    .join(tab)
        + eol;
    for (const auto& n : m_nodes) {
        const RPENodeData& d = n->Data;
        // The order of these values must match the headings above, column by column.
        s += QStringList{QString::number(n->Row + 1), d.Title, CutAtDoubleColon(d.Artist), d.Album,
                         QString::fromLatin1(FormatDuration(d.Duration)), d.Genre, d.Year, d.FileName}
                 .join(tab)
            + eol;
    }
    return s;
}

void TPlaylistEditor::CopyToClipboard()
{
    const QString text = ClipboardText();
    if (!text.isEmpty() && SetClipboardText)
        SetClipboardText(text);
}

void TPlaylistEditor::CopyToClipboardLong()
{
    const QString text = ClipboardTextLong();
    if (!text.isEmpty() && SetClipboardText)
        SetClipboardText(text);
}
