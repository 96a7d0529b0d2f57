// Node look-ups, tests and operations on the explorer's tree: grouping
// nodes, paths, the searches by folder, letter, artist and album, expansion,
// the text filter over the loaded tree, node removal and the counts.
#include "explorer/MP3Explorer.h"

#include "core/Logging.h"
#include "core/MaskW.h"
#include "core/TextUtils.h"
#include "database/LibraryLists.h"
#include "database/Query.h"
#include "database/Settings.h"
#include "explorer/ListColumns.h"

#include <QElapsedTimer>

namespace {
const char* const kSender = "TMP3Explorer";

// Null nodes and nodes without Data answer false, so the helper can be called on a node straight
// from a child list or a climb.
bool IsFolderNode(const TExplorerNode* n) { return n && n->Data && n->Data->IsFolder; }
// A filled Caption on a non-folder node is the only mark of a letter group. Giving a caption to an
// artist or album node would make the searches below treat it as a letter.
bool IsLetterNode(const TExplorerNode* n) { return n && n->Data && !n->Data->IsFolder && !n->Data->Caption.isEmpty(); }
} // namespace

// Climbs from the node itself towards the root and returns the first node that has no Data, is a
// folder or, unless folderOnly is set, is a letter group. It throws for null and for the root, so
// callers that may hold either must catch, as IsInCompilationFolder does. Null comes back when the
// climb reaches the root without a hit.
TExplorerNode* TMP3Explorer::FindGroupingNode(TExplorerNode* node, bool folderOnly) const
{
    if (!node || node == FTree->Root())
        throw EMelomark(QStringLiteral("invalid node"));
    for (TExplorerNode* n = node; n && n != FTree->Root(); n = n->Parent) {
        if (!n->Data || (!folderOnly && !n->Data->Caption.isEmpty()) || n->Data->IsFolder)
            return n;
    }
    return nullptr;
}

// Joins the cell texts from the outermost level down to the node, with a slash after each part. A
// node "Abba" in the folder "Rock" below the top node gives "Rock/Abba/".
QString TMP3Explorer::GetPath(const TExplorerNode* node) const
{
    QString path;
    try {
        // The climb stops at the node directly under the root, so that node's own text never
        // enters the path. A failing cell text is logged, and the part built so far is returned.
        for (const TExplorerNode* n = node; n && n != FTree->Root() && n->Parent != FTree->Root(); n = n->Parent)
            path.prepend(FTree->CellText(n, 0) + QLatin1Char('/'));
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("GetPath"), &e);
    }
    return path;
}

// An ID of -1 matches any value, so with both at -1 the first child that has Data is returned. The
// last parameter is not used.
TExplorerNode* TMP3Explorer::FindNodeFor(TExplorerNode* parent, int artistID, int albumID, const QString&) const
{
    if (!parent)
        return nullptr;
    // The direct children are all tested before any of them is searched deeper, so a match on this
    // level wins over one further down.
    for (TExplorerNode* c : parent->Children) {
        if (!c->Data)
            continue;
        if ((artistID == -1 || artistID == c->Data->ArtistID) && (albumID == -1 || albumID == c->Data->AlbumID))
            return c;
    }
    // Children without Data can't match themselves, but they are still descended into here.
    for (TExplorerNode* c : parent->Children)
        if (TExplorerNode* found = FindNodeFor(c, artistID, albumID, QString()))
            return found;
    return nullptr;
}

// A null tree stands for the folder tree; list rows need FList passed in, as RestoreListPosition
// does.
bool TMP3Explorer::IsNodeVisible(const TExplorerNode* node, TVirtualTree* tree) const
{
    return node && (tree ? tree : FTree)->IsNodeInView(node);
}

// Takes the Sampler flag of the nearest enclosing folder. A null or root node makes
// FindGroupingNode throw, which is logged and answered with false.
bool TMP3Explorer::IsInCompilationFolder(TExplorerNode* node) const
{
    try {
        const TExplorerNode* g = FindGroupingNode(node, true);
        return g && g->Data && g->Data->Sampler;
    } catch (const std::exception&) {
        LogCaught(LOG_DEBUG);
        return false;
    }
}

// IsAncestor takes the ancestor first, the reverse of this method's parameter order.
bool TMP3Explorer::IsDescendantNode(const TExplorerNode* node, const TExplorerNode* ancestor) const
{
    return node && ancestor && FTree->IsAncestor(ancestor, node);
}

// The order of the tests is the precedence: an explicit includeArtist wins even in a sampler
// folder, and the setting only counts when neither flag decides.
bool TMP3Explorer::ShowArtistLevel(bool samplerFolder, bool includeArtist)
{
    if (includeArtist)
        return true;
    if (samplerFolder)
        return false;
    return !ExplorerSettings().HideExcludedArtists;
}

int TMP3Explorer::GetTrackCountCached()
{
    const double now = ExplorerNow();
    // A count of -1 marks an empty cache. Otherwise the stored number is reused until the clock
    // value has moved on by more than 1/24, so it can lag behind the database for that long.
    if (FTrackCountCache != -1 && now - FTrackCountTime <= 1.0 / 24)
        return FTrackCountCache;
    FTrackCountCache = GetNumberOfTracks();
    FTrackCountTime = now;
    return FTrackCountCache;
}

bool TMP3Explorer::IsMoreArtistsColumnVisible() const { return FList->ColumnVisible(ColMoreArtists); }

TExplorerNode* TMP3Explorer::FindFolderNode(int folderID) const
{
    // The index can still hold pointers to nodes that were deleted by another route, so the
    // pointer is checked against the tree before it is handed out.
    TExplorerNode* n = FFolderNodeIndex.value(folderID, nullptr);
    return FTree->IsValid(n) ? n : nullptr;
}

TExplorerNode* TMP3Explorer::FindLetterNode(const QString& letter, TExplorerNode* parent) const
{
    if (!parent)
        return nullptr;
    // Only direct children are compared, and the comparison is case-sensitive.
    for (TExplorerNode* c : parent->Children)
        if (IsLetterNode(c) && c->Data->Caption == letter)
            return c;
    return nullptr;
}

// Finds the node below which an entry belongs. With an empty letter that is the node itself if it
// is a folder, else its first folder child; with a letter it is the matching letter group. If
// nothing fits, the node itself is returned, so the result is null only for a null node.
TExplorerNode* TMP3Explorer::FindLetterOrFolderNode(TExplorerNode* node, const QString& letter) const
{
    if (!node)
        return nullptr;
    if (IsFolderNode(node) && letter.isEmpty())
        return node;
    for (TExplorerNode* c : node->Children) {
        if (!letter.isEmpty() && IsLetterNode(c) && c->Data->Caption == letter)
            return c;
        if (letter.isEmpty() && IsFolderNode(c))
            return c;
    }
    return node;
}

// Looks for an artist directly below the parent or inside its letter group; subfolders are not
// entered. The name only picks the letter group, the match itself is made by ID.
TExplorerNode* TMP3Explorer::FindArtistNode(TExplorerNode* parent, const QString& name, int artistID) const
{
    if (!parent)
        return nullptr;
    const QString first = QString(FirstCharOrSpace(name)).toUpper();
    for (TExplorerNode* c : parent->Children) {
        if (!c->Data)
            continue;
        if (IsLetterNode(c)) {
            // Only the group of the name's upper-cased first character is searched: "abba" leads
            // to "A". A name that no longer fits the group its node sits in finds nothing there.
            if (c->Data->Caption == first)
                if (TExplorerNode* found = FindArtistNode(c, name, artistID))
                    return found;
        } else if (c->Data->ArtistID == artistID && c->Data->AlbumID == -1 && !c->Data->IsFolder) {
            // Album nodes carry the artist's ID too, so AlbumID must be -1 for the node to be the
            // artist's own.
            return c;
        }
    }
    return nullptr;
}

// Builds the cache key from the parent's Id, the name and the album ID, separated by tabs: parent
// 12, "Gold" and 7 give "12\tGold\t7". A null parent counts as 0.
QByteArray TMP3Explorer::GetAlbumNodeKey(const TExplorerNode* parent, const QString& name, int albumID)
{
    return QByteArray::number(parent ? parent->Id : 0) + '\t' + name.toUtf8() + '\t' + QByteArray::number(albumID);
}

// Searches the parent's albums, going through the fitting letter group and through every artist
// node on the way, and remembers hits in FNodeCache while that cache exists. The recursive calls
// cache under their own parent, so one search can store the same node under several keys.
TExplorerNode* TMP3Explorer::FindAlbumNode(TExplorerNode* parent, const QString& name, int albumID)
{
    if (!parent)
        return nullptr;
    const QByteArray key = GetAlbumNodeKey(parent, name, albumID);
    if (FNodeCache) {
        TExplorerNode* cached = FNodeCache->value(key, nullptr);
        // A cached node may have been deleted since it was stored, so it must pass IsValid before
        // use; a stale entry falls through to the search and is overwritten by a new hit.
        if (cached && FTree->IsValid(cached))
            return cached;
    }
    const QString first = QString(FirstCharOrSpace(name)).toUpper();
    TExplorerNode* found = nullptr;
    for (TExplorerNode* c : parent->Children) {
        if (!c->Data)
            continue;
        if (IsLetterNode(c)) {
            if (c->Data->Caption == first)
                found = FindAlbumNode(c, name, albumID);
        } else if (c->Data->AlbumID == -1 && !c->Data->IsFolder) {
            // An artist node is searched whatever its own name is, because the name passed in only
            // selects letter groups.
            found = FindAlbumNode(c, name, albumID);
        } else if (c->Data->AlbumID == albumID) {
            found = c;
        }
        if (found)
            break;
    }
    // Misses are not cached, so an album node added later is found by the next call.
    if (found && FNodeCache)
        FNodeCache->insert(key, found);
    return found;
}

int TMP3Explorer::GetTopFolderID(const TExplorerNode* node) const
{
    int id = -1;
    // The climb doesn't stop at the first folder: each one further up overwrites the ID, so the
    // outermost remains. Without a folder on the way the result is -1.
    for (const TExplorerNode* n = node; n && n != FTree->Root(); n = n->Parent)
        if (IsFolderNode(n))
            id = n->Data->ID;
    return id;
}

// Counts the folders on the deepest chain from the node down, the node included. A folder with one
// subfolder gives 2, an album node without children gives 0; letter and artist nodes on the way
// add nothing.
int TMP3Explorer::FolderDepthBelow(const TExplorerNode* node) const
{
    if (!node)
        return 0;
    int deepest = 0;
    for (const TExplorerNode* c : node->Children)
        deepest = std::max(deepest, FolderDepthBelow(c));
    return deepest + (IsFolderNode(node) ? 1 : 0);
}

// The counterpart towards the root, which counts the node itself as well if it is a folder.
int TMP3Explorer::FolderDepthAbove(const TExplorerNode* node) const
{
    int depth = 0;
    for (const TExplorerNode* n = node; n && n != FTree->Root(); n = n->Parent)
        if (IsFolderNode(n))
            ++depth;
    return depth;
}

// Track comes before Data, so the same method serves list rows and tree nodes. A node with neither
// gets a fixed key, which all such nodes share.
QByteArray TMP3Explorer::GetNodeKey(const TExplorerNode* node) const
{
    if (!node)
        return QByteArray();
    if (node->Track)
        return node->Track->GetKey();
    if (node->Data)
        return node->Data->GetKey();
    return QByteArrayLiteral("(root)");
}

// Only the top node and folders can be expressed as a folder mask. For anything else the mask is
// left empty and false tells the caller to work with album IDs instead, as ShowNodeTracks does.
bool TMP3Explorer::GetNodeFolderMask(const TExplorerNode* node, QString& mask) const
{
    mask.clear();
    if (!node)
        return false;
    if (node == topNode()) {
        mask = QStringLiteral("*");
        return true;
    }
    if (IsFolderNode(node)) {
        mask = GetFolderIDList(node->Data->ID);
        return true;
    }
    return false;
}

// The pointer is taken by reference and set to null in the caller's variable when it is stale.
// Callers that must keep a member as it is pass a local copy.
TExplorerNode* TMP3Explorer::CheckNodeValid(TVirtualTree* tree, TExplorerNode*& node) const
{
    if (node && !tree->IsValid(node)) {
        WriteLog(nullptr, LOG_ERROR, QStringLiteral("found invalid node"));
        node = nullptr;
    }
    return node;
}

// Adds the IDs of the node's albums without duplicates. The two flags are only ever cleared, so
// the caller has to start them at true, and they stay true when no album is found.
void TMP3Explorer::CollectNodeAlbumIDs(TExplorerNode* node, QStringList& list, bool& allPreview, bool& allDeleted)
{
    if (!node)
        throw EMelomark(QStringLiteral("Node-data not assigned"));
    auto take = [&](const TNodeData* d) {
        const QString id = QString::number(d->AlbumID);
        if (!list.contains(id))
            list << id;
        if (!d->Deleted)
            allDeleted = false;
        if (!d->Preview)
            allPreview = false;
    };
    // An album node that is passed in directly counts whatever its CachedCount is; the count test
    // applies only to albums met as children.
    if (node->Data && node->Data->AlbumID != -1)
        take(node->Data.get());
    for (TExplorerNode* c : node->Children) {
        // Letter, artist and folder nodes are descended into. An album with a count of 0 or a
        // count not yet known (-1) is left out.
        if (!c->Data || c->Data->AlbumID == -1)
            CollectNodeAlbumIDs(c, list, allPreview, allDeleted);
        else if (c->Data->CachedCount > 0)
            take(c->Data.get());
    }
}

// Yields two keys per node: the present one and the one it would have with Preview flipped. That
// way a saved state can still be matched to a node whose Preview flag has changed in between.
void TMP3Explorer::NodeStatusKeys(const TExplorerNode* node, QList<QByteArray>& keys, bool atFront)
{
    if (!node)
        return;
    QByteArray key, inverted;
    if (node->Track) {
        key = node->Track->GetKey();
        // GetKey reads the live item, so the flag is flipped for one call and flipped back at
        // once; the item ends up unchanged.
        node->Track->Preview = !node->Track->Preview;
        inverted = node->Track->GetKey();
        node->Track->Preview = !node->Track->Preview;
    } else if (node->Data) {
        key = node->Data->GetKey();
        node->Data->Preview = !node->Data->Preview;
        inverted = node->Data->GetKey();
        node->Data->Preview = !node->Data->Preview;
    } else {
        key = inverted = QByteArrayLiteral("(root)");
    }
    if (atFront) {
        // The present key goes first and the flipped one second, ahead of what the list already
        // holds.
        keys.insert(0, key);
        keys.insert(1, inverted);
    } else {
        keys << key << inverted;
    }
}

// ---- tree operations --------------------------------------------------------------------

bool TMP3Explorer::quickFilterMatch(TExplorerNode* node, bool parentMatched, bool& keepAlbums, double started,
                                    bool& hourglass)
{
    // Returns whether the node or anything below it is to be seen, and sets the visibility of the
    // whole subtree on the way. The result starts with parentMatched, so a matching node keeps all
    // its descendants.
    const bool hideExcluded = ExplorerSettings().HideExcludedAlbums;
    const QString& text = FQuickFilterTreeText;
    const bool all = text.isEmpty() || text == QLatin1String("*");
    bool result = parentMatched;
    for (TExplorerNode* child : node->Children) {
        try {
            // The flag goes up once the run has lasted longer than 0.2 seconds and is shared by
            // all recursion levels, so the clock is no longer asked after that.
            if (!hourglass && GetPerfSeconds() - started > 0.2)
                hourglass = true;
            if (child->Data && child->Data->IsFolder && !child->Data->IncludeAlbum)
                keepAlbums = false;
            bool matches;
            if (parentMatched)
                matches = true;
            else if (child->Data && !child->Data->IsFolder)
                matches = all || MatchesMaskW(child->Text, text, true);
            else
                matches = all;
            bool childKeep = keepAlbums;
            // The children are matched also below a matching node, so that
            // none keeps the visibility of an earlier filter text.
            const bool below = quickFilterMatch(child, matches, childKeep, started, hourglass);
            const bool visible = matches || below;
            bool shown = visible;
            result = result || visible;
            if (result && !keepAlbums && child->Data && child->Data->AlbumID != -1 && hideExcluded)
                shown = false;
            FTree->SetVisible(child, shown);
            if (shown && !all)
                for (TExplorerNode* p = child->Parent; p && p != FTree->Root() && !p->Expanded; p = p->Parent)
                    FTree->SetExpanded(p, true);
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("ApplyQuickFilterTree.GetMatch.1"), &e);
        }
    }
    try {
        if (node != FTree->Root())
            FTree->SetVisible(node, result);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("ApplyQuickFilterTree.GetMatch.2"), &e);
    }
    return result;
}

void TMP3Explorer::ApplyQuickFilterTree(const QString& text)
{
    // The state is saved in full only when no filter was set before. Going from "ab" to "abc"
    // therefore keeps the expansion from before the first filter.
    if (FQuickFilterTreeText.isEmpty())
        saveViewStatus(FTree, FTreeStatus);
    FQuickFilterTreeText = text;
    const double started = GetPerfSeconds();
    bool hourglass = false;
    FTree->BeginUpdate();
    try {
        // Every filter text starts from the expansion of before the first
        // filter, with the present focus: the focus is saved again, the
        // expansion of now goes into a map that is dropped.
        QHash<QByteArray, bool> expandedNow;
        saveViewStatus(FTree, FTreeStatus, &expandedNow);
        restoreViewStatus(FTree, FTreeStatus.FocusList, FTreeStatus.Expanded, FTreeStatus.TopNodeKey, QByteArray(), nullptr,
                          false, false, false);
        for (TExplorerNode* top : FTree->Root()->Children) {
            // Starts afresh for each top-level node, because the recursion may clear the variable
            // it is handed.
            bool keepAlbums = true;
            if (top->Data && top->Data->IsFolder && !top->Data->IncludeAlbum)
                keepAlbums = !ExplorerSettings().HideExcludedAlbums;
            quickFilterMatch(top, false, keepAlbums, started, hourglass);
        }
    } catch (...) {
        // The update block has to be closed on the error path too, or the tree would stay locked
        // against repainting.
        FTree->EndUpdate();
        throw;
    }
    FTree->EndUpdate();
}

void TMP3Explorer::ScrollToFocused(TVirtualTree* tree)
{
    if (!tree)
        tree = FTree;
    // Scrolls only when the focused node is out of view, so a visible one doesn't jump.
    if (TExplorerNode* f = tree->Focused())
        if (!tree->IsNodeInView(f))
            tree->ScrollIntoView(f, true);
}

// Without a level the whole subtree is opened or closed. With level 2, expand=true opens depths 0
// to 2 and leaves deeper nodes alone, while expand=false opens depths 0 and 1 and closes the rest.
// Callers pass the start node's depth; a null node means the focused one.
void TMP3Explorer::SetExpandedRecursive(TExplorerNode* node, bool expand, int depth, int level)
{
    if (level > 0 && expand && level < depth)
        return;
    if (!node)
        node = FTree->Focused();
    if (!node)
        return;
    FTree->BeginUpdate();
    for (TExplorerNode* c : node->Children)
        SetExpandedRecursive(c, expand, depth + 1, level);
    if (expand || level <= 0)
        FTree->SetExpanded(node, expand);
    else
        FTree->SetExpanded(node, depth < level);
    FTree->EndUpdate();
}

void TMP3Explorer::CollapseTopFoldersExcept(int folderID)
{
    TExplorerNode* top = topNode();
    if (!top)
        return;
    FTree->BeginUpdate();
    for (TExplorerNode* c : top->Children) {
        if (c->Data && c->Data->ID != folderID) {
            // GetNext runs through the tree in display order, so the first node that isn't below c
            // ends this folder's subtree. Nested folders are closed as well and won't reappear
            // open later.
            for (TExplorerNode* n = c; n; n = FTree->GetNext(n)) {
                if (n != c && !FTree->IsAncestor(c, n))
                    break;
                FTree->SetExpanded(n, false);
            }
        }
    }
    FTree->EndUpdate();
}

// An album ID decides alone, and the other two IDs are then ignored. Without it the node must be
// of that artist, carry no album, and belong to the folder or to none. The first match in tree
// order wins; without a match, focus and selection stay as they are.
void TMP3Explorer::SelectTreeNode(int folderID, int artistID, int albumID)
{
    for (TExplorerNode* n = FTree->GetFirst(); n; n = FTree->GetNext(n)) {
        const TNodeData* d = n->Data.get();
        if (!d)
            continue;
        const bool match = albumID != -1 ? d->AlbumID == albumID
                                         : (d->ArtistID == artistID && (d->ID == folderID || d->ID == -1) && d->AlbumID == -1);
        if (match) {
            FTree->SetFocused(n);
            FTree->ClearSelection();
            FTree->SetSelected(n, true);
            if (!IsNodeVisible(n))
                FTree->ScrollIntoView(n, true);
            return;
        }
    }
}

void TMP3Explorer::SyncListAndTree(bool refresh)
{
    // The file-system view's folders are not this tree: it stays as it is.
    if (FDisplayMode == 1)
        return;
    TExplorerNode* row = FList->Focused();
    if (!row || !row->Track)
        return;
    // The list keeps showing the same titles while the tree moves, so the node it belongs to is
    // put back at the end.
    TExplorerNode* savedListNode = FListNode;
    const TMP3Item* t = row->Track.get();
    try {
        TExplorerNode* match = nullptr;
        for (TExplorerNode* n = FTree->GetFirst(); n && !match; n = FTree->GetNext(n)) {
            const TNodeData* d = n->Data.get();
            if (!d || d->ID != t->FolderID)
                continue;
            // Under lazy loading the album node may not exist yet. A childless node of the title's
            // folder is then accepted in its place, and its content is loaded further down.
            if (d->AlbumID == t->AlbumID || (FLazyLoading && refresh && d->AlbumID == -1 && !n->HasChildren()))
                match = n;
        }
        if (match) {
            auto handler = std::move(FTree->OnChange);
            // Moving focus and selection would otherwise report a change to the handler. The delay
            // is set to 0 as well, so that no change is reported late, after the handler is back.
            FTree->OnChange = nullptr;
            const int delay = FTree->ChangeDelay;
            FTree->ChangeDelay = 0;
            try {
                TExplorerNode* target = match;
                // If the text filter hides the album, the nearest visible ancestor is chosen. A
                // node that is merely inside a collapsed branch stays the target.
                if (!FTree->IsShown(match) && !match->Visible)
                    for (TExplorerNode* p = match->Parent; p && p != FTree->Root(); p = p->Parent)
                        if (p->Visible) {
                            target = p;
                            break;
                        }
                FTree->SetFocused(target);
                if (OnShowPath)
                    OnShowPath(GetPath(target));
                FTree->ClearSelection();
                FTree->SetSelected(target, true);
                if (!IsNodeVisible(target))
                    FTree->ScrollIntoView(target, true);
            } catch (...) {
                // Handler and delay are restored before the error goes on to the outer catch,
                // which only logs it.
                FTree->OnChange = handler;
                FTree->ChangeDelay = delay;
                throw;
            }
            FTree->OnChange = handler;
            FTree->ChangeDelay = delay;
            TExplorerNode* f = FTree->Focused();
            if (FLazyLoading && refresh && f && f->Data && f->Data->IsFolder) {
                RefreshTree(f->Data->ID, -1, -1, f->Data->Caption, QString(), true);
                // The folder's albums exist now, so a second pass can reach the album itself.
                // Passing false keeps that pass from loading again and ends the recursion.
                SyncListAndTree(false);
            }
        }
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("SyncListAndTree"), &e);
    }
    // RefreshTree may have deleted the remembered node, so it is checked before it is stored
    // again.
    FListNode = FTree->IsValid(savedListNode) ? savedListNode : nullptr;
}

// Changes the texts held in the loaded nodes only. An ID of -1 switches its condition off. The ID
// has to suit the column: an artist ID with an album column would write the text to every album
// node of that artist.
void TMP3Explorer::UpdateTreeNodeTexts(int artistID, int albumID, const QByteArray& text, int columnID)
{
    for (TExplorerNode* n = FTree->GetFirst(); n; n = FTree->GetNext(n)) {
        TNodeData* d = n->Data.get();
        if (!d)
            continue;
        if (!((artistID != -1 && d->ArtistID == artistID) || (albumID != -1 && d->AlbumID == albumID)))
            continue;
        switch (Col(columnID)) {
        case TListColumn::ArtistMBID: d->ArtistMBID = text; break;
        case TListColumn::AlbumMBID: d->AlbumMBID = text; break;
        case TListColumn::AlbumArtist: d->AlbumArtist = QString::fromUtf8(text); break;
        case TListColumn::ArtistComment: d->ArtistComment = QString::fromUtf8(text); break;
        case TListColumn::AlbumComment: d->AlbumComment = QString::fromUtf8(text); break;
        default: break;
        }
    }
}

// ---- removing nodes and counts --------------------------------------------------------------

void TMP3Explorer::RemoveTreeNodes(TExplorerNode* start, int folderID, int artistID, int albumID, bool saveStatus)
{
    // Removes one node per call: the folder itself when artist and album are both -1, else the
    // first fitting node inside that folder or inside a letter group. Without a start node the
    // search begins at the top.
    if (saveStatus)
        SaveTreeStatus();
    TExplorerNode* n = start;
    if (!n || n == FTree->Root())
        n = FTree->GetFirst();
    if (n && n == topNode())
        n = n->FirstChild();
    bool removed = false;
    std::function<bool(TExplorerNode*)> walk = [&](TExplorerNode* first) -> bool {
        for (TExplorerNode* s = first; s; s = s->NextSibling()) {
            // Only folders and letter groups can hold the target, so artist and album nodes on
            // this level are skipped.
            if (!s->Data || !(s->Data->IsFolder || !s->Data->Caption.isEmpty()))
                continue;
            const bool caption = !s->Data->Caption.isEmpty() && !s->Data->IsFolder;
            if (s->Data->ID == folderID || caption) {
                TExplorerNode* target = nullptr;
                if (albumID != -1 || artistID != -1)
                    target = FindNodeFor(s, artistID, albumID, QString());
                else if (s->Data->ID == folderID)
                    target = s;
                if (target) {
                    // All counts from the target up to the root are marked unknown while the
                    // parent chain is still intact. Nodes without Data keep their count in the
                    // node itself.
                    for (TExplorerNode* p = target; p && p != FTree->Root(); p = p->Parent) {
                        if (p->Data)
                            p->Data->CachedCount = -1;
                        else
                            p->Count = -1;
                    }
                    TExplorerNode* parent = target->Parent;
                    FTree->DeleteNode(target);
                    if (!FShowEmptyAlbums)
                        while (parent && parent != FTree->Root() && parent != topNode() && !parent->HasChildren()) {
                            TExplorerNode* up = parent->Parent;
                            FTree->DeleteNode(parent);
                            parent = up;
                        }
                    // Deleting a folder node takes its subfolders along, so the whole index is
                    // swept and not just one entry.
                    for (auto it = FFolderNodeIndex.begin(); it != FFolderNodeIndex.end();)
                        it = FTree->IsValid(it.value()) ? std::next(it) : FFolderNodeIndex.erase(it);
                    return true;
                }
                if (caption)
                    continue;
            }
            if (s->Data->IsFolder && s->HasChildren()) {
                FTree->BeginUpdate();
                const bool done = walk(s->FirstChild());
                FTree->EndUpdate();
                if (done)
                    return true;
            }
        }
        return false;
    };
    removed = walk(n);
    if (saveStatus)
        RestoreFocus(FTree, FTreeStatus.FocusList);
    Q_UNUSED(removed);
}

void TMP3Explorer::RemoveEmptyFolderNodes(TExplorerNode* node)
{
    if (!node)
        return;
    // Works on a copy, since DeleteNode changes the child list during the loop.
    const QList<TExplorerNode*> children = node->Children;
    for (TExplorerNode* c : children) {
        RemoveEmptyFolderNodes(c);
        // The children were handled first, so a chain of empty folders disappears in one call. A
        // folder with a positive count is kept even without child nodes, as its content may not be
        // loaded yet. The node passed in is never removed.
        if (!c->HasChildren() && c->Data && c->Data->IsFolder && (c->Data->CachedCount == 0 || c->Data->CachedCount == -1)) {
            FFolderNodeIndex.remove(c->Data->ID);
            FTree->DeleteNode(c);
        }
    }
}

// Marks the counts of the node and its whole subtree as unknown; the count sits in Data or in the
// node, so both are reset.
void TMP3Explorer::InvalidateTrackCounts(TExplorerNode* node)
{
    if (!node)
        return;
    if (node->Data)
        node->Data->CachedCount = -1;
    node->Count = -1;
    for (TExplorerNode* c : node->Children)
        InvalidateTrackCounts(c);
}

void TMP3Explorer::RefreshNodeTracks(TExplorerNode* node, bool saveStatus)
{
    if (saveStatus) {
        SaveTreeStatus();
        FTree->BeginUpdate();
    }
    auto handler = std::move(FTree->OnChange);
    // The handler is taken off during the rebuild, and finish puts it back on the normal and the
    // error path alike. Afterwards it can be called once by hand in place of the events that were
    // held back.
    FTree->OnChange = nullptr;
    auto finish = [&] {
        FTreeNodeChanged = false;
        if (saveStatus) {
            // The update block opened above is closed before focus and expansion are restored.
            FTree->EndUpdate();
            RestoreTreeStatus(false, false);
        }
        FTree->OnChange = handler;
        if (!FTreeNodeChanged && handler && FTree->UpdateCount() == 0) {
            // CheckNodeValid clears the variable it is given, so it gets a copy and FListNode
            // stays untouched. If the copy is stale, the focused node is used.
            TExplorerNode* n = FListNode;
            handler(CheckNodeValid(FTree, n) ? n : FTree->Focused());
        }
    };
    try {
        if (!node || !node->Data) {
            refreshAll();
        } else {
            const TNodeData* d = node->Data.get();
            // A caption whose first character lies above U+00FF, such as a Cyrillic letter, leads
            // to a full refresh; "Ä" (U+00C4) still takes the narrower one.
            if (!d->Caption.isEmpty() && d->Caption.at(0).unicode() > 0xFF)
                refreshAll();
            else
                RefreshTree(d->ID, d->ArtistID, d->AlbumID, d->Caption, QString(), true);
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

void TMP3Explorer::ShowNodeTracks(TExplorerNode* node)
{
    // A node over the list limit empties the list, so no titles of the previous node remain under
    // the new focus.
    if (node && !CheckListLimit(node)) {
        FList->Clear();
        return;
    }
    if (!node && FAlwaysSyncTree)
        node = FListNode;
    QString mask;
    if (node && GetNodeFolderMask(node, mask)) {
        // The top node and folders go to the query as a folder mask, without collecting album IDs
        // first.
        RunListQuery(QString(), mask, false, false);
        return;
    }
    QStringList ids;
    bool allPreview = true, allDeleted = true;
    if (node)
        CollectNodeAlbumIDs(node, ids, allPreview, allDeleted);
    if (node && ids.isEmpty()) {
        // A node without albums shows no titles (not the whole library).
        ids << QStringLiteral("-1");
    }
    // The mask is empty here, because GetNodeFolderMask clears it before it returns false; the
    // album IDs alone select the titles.
    RunListQuery(ids.join(QLatin1Char(',')), mask, allPreview, allDeleted);
}

// ---- list helpers ------------------------------------------------------------------------------

void TMP3Explorer::RestoreListPosition(int topTrackID, int focusTrackID)
{
    // Each ID can be switched off with -1, and a title that is no longer in the list is passed
    // over without an error.
    if (topTrackID == -1 && focusTrackID == -1)
        return;
    for (TExplorerNode* r : FList->Root()->Children) {
        if (!r->Track)
            continue;
        if (topTrackID != -1 && r->Track->TrackID == topTrackID)
            FList->SetTopNode(r);
        if (focusTrackID != -1 && r->Track->TrackID == focusTrackID) {
            FList->SetFocused(r);
            FList->ClearSelection();
            FList->SetSelected(r, true);
            // Scrolling only when the row is out of view keeps the scroll position set through the
            // top row.
            if (!IsNodeVisible(r, FList))
                FList->ScrollIntoView(r, true);
            return;
        }
    }
}

void TMP3Explorer::BeginListUpdate()
{
    // Acts only in display mode 1, and so does EndListUpdate. The mode must not change between the
    // two calls, or the list's update count would no longer balance.
    if (FDisplayMode == 1)
        FList->BeginUpdate();
}

void TMP3Explorer::EndListUpdate()
{
    if (FDisplayMode == 1)
        FList->EndUpdate();
}

void TMP3Explorer::BeginTreeUpdate()
{
    // The same pairing rule holds for the tree: EndTreeUpdate has to see the same display mode.
    if (FDisplayMode == 1)
        FTree->BeginUpdate();
}

void TMP3Explorer::EndTreeUpdate()
{
    if (FDisplayMode == 1)
        FTree->EndUpdate();
}
