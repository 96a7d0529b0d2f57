// The commands "new folder", "new artist" and "new album": the preview rows
// they write inside the explorer transaction, their names ("Neuer Ordner",
// "Neuer Ordner (1)", …), the folder sort order, and the tree node that
// shows the new entry until the user names it.
#include "explorer/MP3Explorer.h"

#include "core/Language.h"
#include "core/LibraryEvents.h"
#include "core/MainMessages.h"
#include "core/QuestionService.h"
#include "core/TextUtils.h"
#include "database/Query.h"
#include "database/RowLookup.h"
#include "database/Settings.h"

namespace {

// Every write of the new-entry commands matches names exactly; the factor
// the user configured comes back afterwards, also on failure.
struct TExactNames {
    // Member initialisers run before the constructor body, so this still reads the configured
    // factor and not 1.0.
    double saved = GetActiveSimilarityFactor();
    TExactNames() { SetActiveSimilarityFactor(1.0); }
    ~TExactNames() { SetActiveSimilarityFactor(saved); }
};

// Callers count n up from 0 until the lookup finds nothing, so gaps are filled: if the plain name
// and "(2)" exist, the next one is "(1)".
QString Numbered(const QString& base, int n)
{
    return n == 0 ? base : base + QStringLiteral(" (") + QString::number(n) + QStringLiteral(")");
}

// A new entry is a preview row that a commit or a rollback decides. The
// tree shows its node already and its editor is about to open, so only the
// commit state is announced: a notice of rows would rebuild the tree under
// the editor.
void AnnounceNewEntry() { LibraryEvents().NotifyPending(true); }

} // namespace

// Determines the parent folder from the focus, derives the sort order from the parent row or the
// preceding folder, writes the row and then adds the matching node by hand. Sort orders have three
// levels, so a folder on the third level cannot take a subfolder.
void TMP3Explorer::NewFolder()
{
    BeginTrans();
    bool includeArtist = true, includeAlbum = true, subCategories = false, samplerFolder = false;
    TExplorerNode* anchor = FTree->Root();
    int parentID = 0;
    TExplorerNode* focused = FTree->Focused();
    if (focused) {
        TExplorerNode* n = focused;
        // Climbs from an artist or album node to the folder that contains it. A focused folder is
        // its own anchor, so the new folder is created inside it.
        while (n && n != FTree->Root() && n->Data && !n->Data->IsFolder)
            n = n->Parent;
        if (!n || n == FTree->Root())
            throw EMelomark(QStringLiteral("Parent-Folder not found"));
        anchor = n;
        parentID = n->Data ? n->Data->ID : 0;
    }
    int selectedID = -1;
    if (focused) {
        if (focused->Data && focused->Data->IsFolder) {
            selectedID = focused->Data->ID;
        } else {
            // For a focus that is not a folder, the nearest folder before it among its siblings
            // becomes the one the new folder follows. Without one, selectedID stays -1.
            for (TExplorerNode* s = focused->PrevSibling(); s; s = s->PrevSibling()) {
                if (s->Data && s->Data->IsFolder) {
                    selectedID = s->Data->ID;
                    break;
                }
            }
        }
    }

    auto q = CreateQuery(TQueryMode::Editable);
    // Fetches the parent together with its direct subfolders. The parent's lower levels are 0, so
    // it sorts before its children and arrives as the first row.
    q->SQL = QStringLiteral(" select *  from folders  where (folderid = ? or parentfolderid = ?)  and deleted = 0  order by "
                            "SortOrder");
    q->Params = {parentID, parentID};
    q->Open();
    int l1 = 1, l2 = 0, l3 = 0, level = 1;
    q->First();
    if (parentID != 0) {
        if (q->Eof())
            throw EMelomark(QStringLiteral("Parent-Folder not found"));
        DecodeFolderSortOrder(q->FieldByName(QStringLiteral("SortOrder"))->AsInteger(), l1, l2, l3);
        // Steps past the parent row, so that the loop below sees only its subfolders.
        q->Next();
        if (l3 != 0)
            throw EMelomark(QStringLiteral("no deeper folder-leves currently supported."));
        // The first zero level of the parent is the one to number. Parent (2, 0, 0) gives (2, 1,
        // 0) on level 2, and parent (2, 3, 0) gives (2, 3, 1) on level 3.
        if (l2 != 0) {
            level = 3;
            l3 = 1;
        } else {
            level = 2;
            l2 = 1;
        }
    }
    int sortOrder = EncodeFolderSortOrder(l1, l2, l3);
    // Raises only the part that belongs to the new folder's level: on level 2, (2, 1, 0) becomes
    // (2, 2, 0).
    auto bump = [level](int value) {
        int a, b, c;
        DecodeFolderSortOrder(value, a, b, c);
        (level == 1 ? a : level == 2 ? b : c) += 1;
        return EncodeFolderSortOrder(a, b, c);
    };
    bool afterSelected = false;
    for (; !q->Eof(); q->Next()) {
        const int id = q->FieldByName(QStringLiteral("folderid"))->AsInteger();
        const int current = q->FieldByName(QStringLiteral("SortOrder"))->AsInteger();
        // Rows behind the preceding folder move up by one to make room. With (1, 1, 0), (1, 2, 0)
        // and (1, 3, 0) and the second one selected, the new folder gets (1, 3, 0) and the third
        // moves to (1, 4, 0).
        if (afterSelected) {
            q->Edit();
            q->FieldByName(QStringLiteral("SortOrder"))->SetAsInteger(bump(current));
            q->Post();
        } else if (id == selectedID) {
            // The new folder takes over the settings of the folder it follows; otherwise the
            // defaults from the top of the method apply. SamplerFolder is read first because the
            // artist level depends on it.
            samplerFolder = q->FieldByName(QStringLiteral("SamplerFolder"))->AsBoolean();
            includeArtist = ShowArtistLevel(samplerFolder, q->FieldByName(QStringLiteral("IncludeArtist"))->AsBoolean());
            includeAlbum = q->FieldByName(QStringLiteral("IncludeAlbum"))->AsBoolean();
            subCategories = q->FieldByName(QStringLiteral("Subcategories"))->AsBoolean();
            sortOrder = bump(current);
            afterSelected = true;
        }
    }

    const QString base = MmkTr("Neuer Ordner");
    int n = 0;
    // The name only has to be free below this parent, so the same name may exist in other folders.
    while (FindFolder(Numbered(base, n), parentID) != -1)
        ++n;
    const QString name = Numbered(base, n);
    const int id = GetNewFolderID();
    // Uses the editable query that also shifted the sort orders, which is why it is released only
    // after this row is posted.
    q->Append();
    q->FieldByName(QStringLiteral("ParentFolderID"))->SetAsInteger(parentID);
    q->FieldByName(QStringLiteral("FolderID"))->SetAsInteger(id);
    q->FieldByName(QStringLiteral("FolderName"))->SetAsString(name);
    q->FieldByName(QStringLiteral("SortOrder"))->SetAsInteger(sortOrder);
    q->FieldByName(QStringLiteral("IncludeArtist"))->SetAsBoolean(includeArtist);
    q->FieldByName(QStringLiteral("IncludeAlbum"))->SetAsBoolean(includeAlbum);
    q->FieldByName(QStringLiteral("SubCategories"))->SetAsBoolean(subCategories);
    q->FieldByName(QStringLiteral("SamplerFolder"))->SetAsBoolean(samplerFolder);
    q->FieldByName(QStringLiteral("deleted"))->SetAsInteger(0);
    q->FieldByName(QStringLiteral("preview"))->SetAsInteger(1);
    q->Post();
    q.reset();
    AnnounceNewEntry();

    // The node goes where the row's sort order puts it: after the folder it
    // follows, else first below its parent folder (beside the top node when
    // nothing was focused).
    TExplorerNode* node;
    TExplorerNode* selected = selectedID != -1 ? FindFolderNode(selectedID) : nullptr;
    // A focused folder is both selected and anchor, and a folder cannot follow itself, so that
    // case ends in the last branch as first child.
    if (anchor == FTree->Root())
        node = FTree->AddChild(anchor);
    else if (selected && selected != anchor && selected->Parent == anchor)
        node = FTree->InsertAfter(selected);
    else
        node = FTree->InsertFirstChild(anchor);
    // No rebuild follows, so the index from folder id to node has to learn of the new node here.
    FFolderNodeIndex.insert(id, node);
    node->Text = name;
    // A folder node has -1 as artist and album. NewAlbum relies on that when it accepts a folder
    // as parent by its ID alone.
    auto data = std::make_unique<TNodeData>(id, -1, -1, false, false, true, samplerFolder, false, QString());
    data->KeyNumber = id;
    data->ShowArtistLevel = ShowArtistLevel(samplerFolder, includeArtist);
    data->IncludeAlbum = includeAlbum;
    data->SubCategories = subCategories;
    node->Data = std::move(data);
    FTree->SetFocused(node);
    // Posted, so the properties open only after this method has finished. The message carries the
    // node's Id and not its address, so it holds no dangling pointer if the node disappears first.
    postMessage(WM_FOLDERPROPERTIES, qintptr(node->Id), -1);
}

// Creates the artist together with a first album and shows only the artist node. Both focus checks
// come before BeginTrans, so a refused command opens no transaction.
void TMP3Explorer::NewArtist()
{
    TExplorerNode* focused = FTree->Focused();
    if (!focused)
        throw EMelomark(QStringLiteral("No folder selected"));
    TExplorerNode* grouping = FindGroupingNode(focused, false);
    if (!grouping)
        throw EMelomark(QStringLiteral("No valid groupingnode found"));
    BeginTrans();
    QString name;
    int artistID;
    {
        // Lives only in this block, so the configured factor is back before the new entry is
        // announced. With a looser factor a similar existing name could pass for the new one.
        TExactNames exact;
        const QString base = MmkTr("Neuer Interpret");
        int n = 0;
        // With false as third argument the call only looks up and gives -1 for an unknown name;
        // the call with true below creates the row. No folder is passed, so the numbering takes no
        // account of where an artist is filed.
        while (GetArtistID(Numbered(base, n), FNameMatchMode, false, false) != -1)
            ++n;
        name = Numbered(base, n);
        artistID = GetArtistID(name, FNameMatchMode, true, false);
        const TNodeData* g = grouping->Data.get();
        // The artist call receives no folder. The album is what ties the new artist to the
        // grouping node's folder, or to -1 if that node has no data.
        GetAlbumID(MmkTr("Neues Album"), artistID, g ? g->ID : -1, g ? g->AlbumArtist : QString(), FNameMatchMode,
                   g && g->Sampler, true, false, 0, 0);
    }
    AnnounceNewEntry();
    TExplorerNode* node = FTree->AddChild(grouping);
    node->Text = name;
    const TNodeData* g = grouping->Data.get();
    // The node stands for the artist, so its album stays -1 although an album row was created.
    // This lets NewAlbum accept the node as parent later.
    auto data = std::make_unique<TNodeData>(g ? g->ID : -1, artistID, -1, false, true, false, g && g->Sampler,
                                            g && g->Complete, QString());
    data->KeyNumber = data->ID;
    node->Data = std::move(data);
    if (!FShowEmptyAlbums)
        ShowMessage(MmkTr("Da die Option \"leere Alben anzeigen\" im Menü \"Ansicht\" nicht gewählt ist, ist der neue "
                          "Interpret im Baum zur Zeit nicht sichtbar. Über das Kontext-Menü \"Verschieben in...\" können Sie "
                          "jedoch Zuordnungen vornehmen."));
    postMessage(WM_STARTEDITING_TREE, qintptr(node->Id), -1);
}

// Creates the album below the nearest artist or folder node and copies folder, artist and sampler
// flag from it. The parent is checked before the transaction begins.
void TMP3Explorer::NewAlbum()
{
    TExplorerNode* focused = FTree->Focused();
    if (!focused)
        throw EMelomark(QStringLiteral("No folder selected"));
    TExplorerNode* parent = nullptr;
    // Takes the first node upwards that is not an album but has an artist or a folder. A focused
    // album leads to its artist, while a focused folder is used itself and gives an album with
    // artist -1. A node without data ends the search.
    for (TExplorerNode* n = focused; n && n != FTree->Root(); n = n->Parent) {
        if (!n->Data)
            break;
        if (n->Data->AlbumID == -1 && (n->Data->ArtistID != -1 || n->Data->ID != -1)) {
            parent = n;
            break;
        }
    }
    if (!parent)
        throw EMelomark(QStringLiteral("no artist node found"));
    BeginTrans();
    // Points into the parent's own data object, which stays in place when a child is added below,
    // so it can still be read for the new node.
    const TNodeData* p = parent->Data.get();
    QString name;
    int albumID;
    {
        TExactNames exact;
        const QString base = MmkTr("Neues Album");
        int n = 0;
        // Looks up with the same artist, folder and flags that the creating call uses, so a name
        // counts as taken only where the new album would go. Different arguments here could let
        // the creating call return an existing album.
        while (GetAlbumID(Numbered(base, n), p->ArtistID, p->ID, p->AlbumArtist, FNameMatchMode, p->Sampler, false, false, 0,
                          0)
               != -1)
            ++n;
        name = Numbered(base, n);
        albumID = GetAlbumID(name, p->ArtistID, p->ID, p->AlbumArtist, FNameMatchMode, p->Sampler, true, false, 0, 0);
    }
    AnnounceNewEntry();
    TExplorerNode* node = FTree->AddChild(parent);
    node->Text = name;
    auto data = std::make_unique<TNodeData>(p->ID, p->ArtistID, albumID, false, true, false, p->Sampler, p->Complete, QString());
    // As with a new artist, the key is the id of the containing folder and not that of the album.
    data->KeyNumber = p->ID;
    node->Data = std::move(data);
    // The hint does not stop anything: the row and the node exist already, and the editor is
    // requested in either case.
    if (!FShowEmptyAlbums)
        ShowMessage(MmkTr("Da die Option \"leere Alben anzeigen\" im Menü \"Ansicht\" nicht gewählt ist, ist das neue Album im "
                          "Baum zur Zeit nicht sichtbar. Über das Kontext-Menü \"Verschieben in...\" können Sie jedoch "
                          "Zuordnungen vornehmen."));
    postMessage(WM_STARTEDITING_TREE, qintptr(node->Id), -1);
}
