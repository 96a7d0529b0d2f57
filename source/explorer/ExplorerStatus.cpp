// The status stores: what the tree and the list looked like (expanded
// nodes, focus candidates, top rows), saved before a rebuild and restored
// after it, and kept in the database across program runs.
#include "explorer/MP3Explorer.h"

#include "core/Compression.h"
#include "core/Logging.h"
#include "database/Connection.h"
#include "database/DBRegistry.h"
#include "database/Settings.h"

namespace {
const char* const kSender = "TMP3Explorer";
const QByteArray kRootKey = QByteArrayLiteral("(root)");
// Limits each sibling walk in one direction, so a level adds keys from at most 1000 following and
// 1000 preceding siblings of a node.
constexpr int kMaxSiblings = 1000;

// Base64 is plain ASCII, so the Latin-1 conversions here and in Decode lose nothing, whatever
// bytes the keys hold.
QString Encode(const QByteArray& text) { return QString::fromLatin1(TCompressionTools::CompressToBase64(text)); }

QByteArray Decode(const QString& text) { return TCompressionTools::DecompressFromBase64(text.toLatin1()); }
} // namespace

// Collects keys in order of preference, nearest replacement first, because restoreViewStatus
// focuses the surviving node whose key stands earliest. If the focused node is gone after a
// rebuild, a following sibling takes over, then a preceding one, then the same search repeats one
// level up for each ancestor.
void TMP3Explorer::focusCandidates(TVirtualTree* view, QList<QByteArray>& list, QByteArray& topKey)
{
    list.clear();
    TExplorerNode* f = view->Focused();
    if (f) {
        int n = 0;
        // The walk starts at the focused node itself only when FTreeStatusFull is set; until then
        // it starts at the next sibling.
        for (TExplorerNode* s = FTreeStatusFull ? f : f->NextSibling(); s && n < kMaxSiblings; s = s->NextSibling(), ++n)
            NodeStatusKeys(s, list, false);
        n = 0;
        for (TExplorerNode* s = f->PrevSibling(); s && n < kMaxSiblings; s = s->PrevSibling(), ++n)
            NodeStatusKeys(s, list, false);
        for (TExplorerNode* a = f->Parent; a && a != view->Root(); a = a->Parent) {
            // An ancestor without a caption goes in ahead of its siblings, so it is preferred to
            // them; a captioned one, such as a letter group, comes after them. The second entry
            // made below does no harm, since the restore keeps a key's first position.
            if (!a->Data || a->Data->Caption.isEmpty())
                NodeStatusKeys(a, list, false);
            n = 0;
            for (TExplorerNode* s = a->NextSibling(); s && n < kMaxSiblings; s = s->NextSibling(), ++n)
                NodeStatusKeys(s, list, false);
            n = 0;
            for (TExplorerNode* s = a->PrevSibling(); s && n < kMaxSiblings; s = s->PrevSibling(), ++n)
                NodeStatusKeys(s, list, false);
            NodeStatusKeys(a, list, false);
        }
    }
    // The top row goes in last, as the fallback when neither the focused node's surroundings nor
    // its ancestors survive.
    topKey = GetNodeKey(view->TopNode());
    list << topKey;
}

void TMP3Explorer::saveViewStatus(TVirtualTree* view, TStatusStore& store, QHash<QByteArray, bool>* expandedTarget)
{
    // A target passed in receives the expanded keys, and store.Expanded then stays as it was.
    QHash<QByteArray, bool>& expanded = expandedTarget ? *expandedTarget : store.Expanded;
    expanded.clear();
    focusCandidates(view, store.FocusList, store.TopNodeKey);
    if (view == FTree) {
        try {
            // FListNode may have been deleted since it was set, so it is checked before anything
            // is read through it.
            TExplorerNode* node = FListNode;
            if (!CheckNodeValid(FTree, node))
                FListNode = nullptr;
            if (!FListNode)
                store.ListNodeKey.clear();
            else if (FListNode == topNode())
                store.ListNodeKey = kRootKey;
            else
                store.ListNodeKey = FListNode->Data ? FListNode->Data->GetKey() : QByteArray();
        } catch (const std::exception&) {
            // A failure here costs only the list node; the expanded keys are still collected
            // below.
            LogCaught(LOG_INFO);
            FListNode = nullptr;
            store.ListNodeKey.clear();
        }
    }
    // Only expanded nodes are recorded, so a missing key means collapsed. The top node has neither
    // data nor track and is left out; the restore reopens it on its own.
    for (TExplorerNode* n = view->GetFirst(); n; n = view->GetNext(n))
        if (n->Expanded && (n->Data || n->Track))
            expanded.insert(GetNodeKey(n), true);
    if (store.FocusList.isEmpty())
        store.FocusList << QByteArray();
}

void TMP3Explorer::SaveTreeStatus()
{
    // During an update the tree may be half built, so the earlier status is kept. RefreshTree
    // therefore has to save before it calls BeginUpdate.
    if (FTree->UpdateCount() > 0)
        return;
    try {
        saveViewStatus(FTree, FTreeStatus);
        // Set only after a successful save; from then on the focused node's own key leads the
        // candidates.
        FTreeStatusFull = true;
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("SaveTreeStatus"), &e);
    }
}

void TMP3Explorer::SaveListStatus()
{
    if (FList->UpdateCount() > 0)
        return;
    try {
        saveViewStatus(FList, FListStatus);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("SaveListStatus"), &e);
    }
}

// Keeps the view from before a filter in a store of its own, because rebuilds under the filter go
// on overwriting FTreeStatus.
void TMP3Explorer::SaveQuickSearchStatus()
{
    try {
        const bool full = FTreeStatusFull;
        // Switched on for this save so that the focused node itself is among the candidates, then
        // put back.
        FTreeStatusFull = true;
        saveViewStatus(FTree, FTreeStatusQS);
        FTreeStatusFull = full;
        // RefreshTree tests this flag, so further rebuilds under the same filter do not replace
        // the snapshot.
        FQSStatusSaved = true;
        FQSTreeChanged = false;
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("SaveQuickSearchStatus"), &e);
    }
}

// Matches saved keys against the rebuilt nodes in a single pass, since node pointers do not
// survive a rebuild. Expansion is set during the pass, while focus, selection and top row wait
// until every node has been seen.
void TMP3Explorer::restoreViewStatus(TVirtualTree* view, const QList<QByteArray>& focusList,
                                     const QHash<QByteArray, bool>& expanded, const QByteArray& topNodeKey,
                                     const QByteArray& nodeKey, TExplorerNode** nodeSlot, bool showTracks,
                                     bool fireChanges, bool keepExpansion)
{
    std::function<void(TExplorerNode*)> handler;
    // Without fireChanges the handler is taken off the view, so moving the focus here does not
    // reach it; finish puts it back.
    if (!fireChanges) {
        handler = std::move(view->OnChange);
        view->OnChange = nullptr;
    }
    view->BeginUpdate();
    TExplorerNode* top = nullptr;
    // Runs on both the normal and the failing way out, so BeginUpdate is always paired and the
    // handler returns.
    auto finish = [&] {
        // The pass collapses the tree's first node, whose key is never saved as expanded, so it is
        // opened again here.
        if (TExplorerNode* first = view->GetFirst())
            if (view == FTree)
                view->SetExpanded(first, true);
        if (top)
            view->SetTopNode(top);
        view->EndUpdate();
        // Checked after the top row is set: a focused node outside the view is scrolled to, even
        // if that moves the saved top row.
        if (TExplorerNode* f = view->Focused())
            if (view->ViewScrollTo && !view->IsNodeInView(f))
                view->ViewScrollTo(f, true);
        if (!fireChanges)
            view->OnChange = handler;
    };
    try {
        // Maps each key to its first position. For the list A, B, A the index holds A at 0 and B
        // at 1.
        QHash<QByteArray, int> index;
        index.reserve(focusList.size());
        for (int i = 0; i < focusList.size(); ++i)
            if (!index.contains(focusList.at(i)))
                index.insert(focusList.at(i), i);
        view->ClearSelection();
        // Cleared first, so a list node that no longer exists leaves null and not a stale pointer.
        if (nodeSlot)
            *nodeSlot = nullptr;
        TExplorerNode* candidate = nullptr;
        int best = INT_MAX;
        for (TExplorerNode* n = view->GetFirst(); n; n = view->GetNext(n)) {
            // The top node has no payload; its key is "(root)".
            if (!n->Track && !n->Data && n != view->GetFirst())
                continue;
            const QByteArray key = GetNodeKey(n);
            const auto it = index.constFind(key);
            // The lowest position wins, not the first node met. With the list A, B, C and a tree
            // showing C before B, C is taken at 2 and then replaced by B at 1.
            if (it != index.constEnd() && it.value() < best) {
                best = it.value();
                candidate = n;
            }
            if (!keepExpansion)
                view->SetExpanded(n, expanded.value(key, false));
            if (!topNodeKey.isEmpty() && key == topNodeKey)
                top = n;
            if (nodeSlot && !nodeKey.isEmpty() && key == nodeKey)
                *nodeSlot = n;
        }
        if (nodeSlot && nodeKey == kRootKey)
            *nodeSlot = view->GetFirst();
        // Without a saved top row the view starts at the first node. A saved key that matches
        // nothing leaves top null, and no top row is set.
        if (topNodeKey == kRootKey || (topNodeKey.isEmpty() && !top))
            top = view->GetFirst();
        view->SetFocused(candidate);
        // If no candidate survived, the first node takes the focus, so a view that has nodes does
        // not end up without one.
        if (!view->Focused() && view->GetFirst())
            view->SetFocused(view->GetFirst());
        if (TExplorerNode* f = view->Focused())
            view->SetSelected(f, true);
        if (showTracks && view->Focused() && CheckListLimit(view->Focused()))
            ShowNodeTracks(view->Focused());
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

void TMP3Explorer::RestoreTreeStatus(bool showTracks, bool fireChanges)
{
    // RefreshTree ends its own update before calling this; if an outer update is still open,
    // nothing is restored.
    if (FTree->UpdateCount() > 0)
        return;
    try {
        restoreViewStatus(FTree, FTreeStatus.FocusList, FTreeStatus.Expanded, FTreeStatus.TopNodeKey,
                          FTreeStatus.ListNodeKey, &FListNode, showTracks, fireChanges, false);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("RestoreTreeStatus"), &e);
    }
}

void TMP3Explorer::RestoreListStatus(bool fireChanges)
{
    if (FList->UpdateCount() > 0)
        return;
    try {
        // The list has no list node to find again, hence the empty key and the null slot.
        restoreViewStatus(FList, FListStatus.FocusList, FListStatus.Expanded, FListStatus.TopNodeKey, QByteArray(), nullptr,
                          false, fireChanges, false);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("RestoreListStatus"), &e);
    }
    if (TExplorerNode* f = FList->Focused())
        if (FList->ViewScrollTo && !FList->IsNodeInView(f))
            FList->ViewScrollTo(f, false);
}

void TMP3Explorer::RestoreTreeStatusQS(bool showTracks, bool fireChanges)
{
    // The snapshot serves once: the flag drops even if the restore fails, so the next filtered
    // rebuild takes a new one.
    FQSStatusSaved = false;
    try {
        restoreViewStatus(FTree, FTreeStatusQS.FocusList, FTreeStatusQS.Expanded, FTreeStatusQS.TopNodeKey,
                          FTreeStatusQS.ListNodeKey, &FListNode, showTracks, fireChanges, false);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("RestoreTreeStatusQS"), &e);
    }
}

void TMP3Explorer::RestoreFocus(TVirtualTree* view, const QList<QByteArray>& focusList)
{
    try {
        view->ClearSelection();
        // With keepExpansion set, the expanded keys passed here are not applied, and the null slot
        // leaves FListNode alone.
        restoreViewStatus(view, focusList, FTreeStatus.Expanded, FTreeStatus.TopNodeKey, QByteArray(), nullptr, false, false,
                          true);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("RestoreFocus"), &e);
    }
}

// ---- the stored status of the last run ------------------------------------------------------

void TMP3Explorer::SaveStatusToDB()
{
    if (!GlobalConnection)
        return;
    // Called directly, not through SaveTreeStatus, so an open update does not stop it and an
    // exception reaches the caller.
    saveViewStatus(FTree, FTreeStatus);
    QList<QByteArray> lines;
    lines.reserve(FTreeStatus.Expanded.size());
    // A node with key K is written as K, a tab and 1. The leading break and the one added by join
    // leave blank lines between entries, which LoadTreeStatus skips.
    for (auto it = FTreeStatus.Expanded.constBegin(); it != FTreeStatus.Expanded.constEnd(); ++it)
        lines << QByteArrayLiteral("\r\n") + it.key() + '\t' + (it.value() ? '1' : '0');
    const QString section = QStringLiteral("Settings");
    TDBRegistry::WriteString(section, QStringLiteral("LastTreeStatus"), lines.isEmpty() ? QString() : Encode(lines.join("\r\n")));
    const QByteArray focus = FTreeStatus.FocusList.join("\r\n");
    TDBRegistry::WriteString(section, QStringLiteral("LastTreeFocus"), focus.isEmpty() ? QString() : Encode(focus));
    TDBRegistry::WriteString(section, QStringLiteral("LastTreeTopNode"),
                             FTreeStatus.TopNodeKey.isEmpty() ? QString() : Encode(FTreeStatus.TopNodeKey));
    // Gives -1 when there is no node or the node is not a track.
    auto trackOf = [](const TExplorerNode* n) { return n && n->Track ? n->Track->TrackID : -1; };
    TDBRegistry::WriteInteger(section, QStringLiteral("LastListTopNodeId"), trackOf(FList->TopNode()));
    TDBRegistry::WriteInteger(section, QStringLiteral("LastListFocusedNodeId"), trackOf(FList->Focused()));
    // Stored at once, unless the user's edit is open: its savepoint must
    // stay, and the status waits with it.
    if (!FInTransaction)
        GlobalConnection->CommitTrans();
}

void TMP3Explorer::LoadTreeStatus()
{
    try {
        TSettings& settings = ExplorerSettings();
        FTreeStatus.Expanded.clear();
        const QString section = QStringLiteral("Settings");
        // If the tree is to start collapsed, the map stays empty, and the restore then closes
        // everything below the top node.
        if (!settings.RestoreTreeCollapsed) {
            const QByteArray text = Decode(TDBRegistry::ReadDBString(section, QStringLiteral("LastTreeStatus"), QString()));
            for (const QByteArray& raw : text.split('\n')) {
                QByteArray line = raw;
                if (line.endsWith('\r'))
                    line.chop(1);
                if (line.isEmpty())
                    continue;
                // The last two characters are the tab and the flag: K, tab, 0 gives key K with
                // false.
                const bool flag = !line.endsWith('0');
                FTreeStatus.Expanded.insert(line.left(line.size() - 2), flag);
            }
        }
        FTreeStatus.FocusList.clear();
        const QByteArray focus = Decode(TDBRegistry::ReadDBString(section, QStringLiteral("LastTreeFocus"), QString()));
        // The order of the lines is kept, because position decides which candidate gets the focus.
        for (const QByteArray& raw : focus.split('\n'))
            FTreeStatus.FocusList << (raw.endsWith('\r') ? raw.left(raw.size() - 1) : raw);
        FTreeStatus.TopNodeKey = Decode(TDBRegistry::ReadDBString(section, QStringLiteral("LastTreeTopNode"), QString()));
        // The change handler is muted when the focus is about to move on to the top node, so it is
        // not told of the remembered node in between.
        RestoreTreeStatus(false, !settings.RestoreTreeFocuseTopNode);
        // Read before the focus moves, so the remembered node can still be scrolled into view
        // below.
        TExplorerNode* remembered = FTree->Focused();
        if (settings.RestoreTreeFocuseTopNode && topNode()) {
            FTree->SetFocused(topNode());
            FTree->ClearSelection();
            FTree->SetSelected(topNode(), true);
        }
        if (remembered && FTree->ViewScrollTo && !FTree->IsNodeInView(remembered))
            FTree->ViewScrollTo(remembered, false);
        if (settings.RestoreTreeCollapsed)
            CollapseTopFoldersExcept(-1);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("LoadTreeStatus"), &e);
    }
}
