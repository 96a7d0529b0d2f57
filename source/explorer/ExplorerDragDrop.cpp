// Dragging onto the explorer's tree: which nodes may be dragged, which
// targets take which drags, and what a drop changes in the library (folders
// moved in the folder order, artists moved or merged, albums and titles
// reassigned, titles imported again with Ctrl), inside the explorer
// transaction.
#include "explorer/MP3Explorer.h"

#include "core/Language.h"
#include "core/Logging.h"
#include "core/ProgramState.h"
#include "core/QuestionService.h"
#include "database/Connection.h"
#include "database/LibraryLists.h"
#include "database/RowLookup.h"
#include "database/RowQueries.h"
#include "database/Settings.h"
#include "explorer/FileDragDrop.h"
#include "import/Merge.h"

#include <QDateTime>
#include <QFileInfo>

namespace {

const char* const kSender = "TMP3Explorer";

bool isFolder(const TNodeData* d) { return d && d->IsFolder; }

// The merge engine options a drop switches, put back on every way out.
class TDropOptions {
public:
    explicit TDropOptions(TMerge& m) : m_merge(m), m_autoFolder(m.AutoDetectFolder), m_complete(m.CheckCompleteAlbums)
    {
        m.AutoDetectFolder = false;
    }
    ~TDropOptions()
    {
        m_merge.AutoDetectFolder = m_autoFolder;
        m_merge.CheckCompleteAlbums = m_complete;
    }
    TDropOptions(const TDropOptions&) = delete;
    TDropOptions& operator=(const TDropOptions&) = delete;

private:
    TMerge& m_merge;
    bool m_autoFolder;
    bool m_complete;
};

// Thrown to end a drop after the nodes already done.
struct TDropEnded {};

} // namespace

bool TMP3Explorer::treeAllowsEditing() const { return !FTree->ReadOnly && !LibraryReadOnlyMode(); }

bool TMP3Explorer::TreeDragAllowed(const TExplorerNode* node) const
{
    if (!node || !treeAllowsEditing())
        return false;
    if (FDisplayMode == 1)
        return node != FTree->GetFirst();
    const TNodeData* d = node->Data.get();
    if (!d || d->Deleted)
        return false;
    return (d->ArtistID != -1) || d->IsFolder || (d->AlbumID != -1 && d->Sampler);
}

bool TMP3Explorer::TreeDragOver(TDragSourceKind source, const TExplorerNode* sourceFocused, const TExplorerNode* target,
                                int mode, const QMimeData* data) const
{
    if (LibraryReadOnlyMode() || !target)
        return false;
    const TNodeData* t = target->Data.get();
    if (source == dsOutside) {
        // Files from outside are taken wherever they land: a node without
        // folder, artist or album (the top node, the view's empty space)
        // takes them into the library as an import places them.
        const TFileDragDrop drop(data, -1, -1, -1);
        return drop.HasFilesOrBitmap();
    }
    if (!treeAllowsEditing() || !sourceFocused)
        return false;
    const TNodeData* s = sourceFocused->Data.get();
    if (FDisplayMode == 1) {
        // The file-system view moves files and folders on disk through its
        // own drop handling; the library's drop steps do not apply there.
        return false;
    }
    if (!t)
        // A folder onto the top node.
        return source == dsTree && isFolder(s) && target == FTree->GetFirst();
    if (t->Deleted || !s)
        return false;
    if (source == dsTree) {
        if (s->IsFolder) {
            if (!t->IsFolder || target == sourceFocused)
                return false;
            const bool system = s->ID >= 1 && s->ID <= 4;
            const int depth = FolderDepthAbove(target);
            if (system && !(mode != dmOnNode && depth <= 1))
                return false;
            const int sum = depth + FolderDepthBelow(sourceFocused);
            return mode == dmOnNode ? sum <= 2 : sum <= 3;
        }
        const bool noOp = !(t->AlbumID != s->AlbumID || (t->AlbumID == s->AlbumID && t->ID != s->ID) ||
                            t->ArtistID != s->ArtistID || t->Sampler != s->Sampler || t->ID != s->ID);
        if (noOp)
            return false;
        const bool draggedArtist = s->AlbumID == -1;
        if (draggedArtist && t->AlbumID != -1)
            return false;
        bool sampler = false;
        if (t->IsFolder)
            sampler = t->Sampler;
        if (draggedArtist && t->IsFolder && !sampler)
            return true;
        if (!draggedArtist && t->AlbumID != -1)
            return true;
        if (!draggedArtist && (s->ArtistID != -1 || s->Sampler) && t->IsFolder)
            return true;
        return t->ArtistID != -1;
    }
    // A title of the list.
    const TMP3Item* track = sourceFocused->Track.get();
    if (!track || track->TrackID == -1)
        return false;
    if (t->AlbumID != -1)
        return t->AlbumID != track->AlbumID;
    if (t->ArtistID != -1)
        return true;
    return t->IsFolder;
}

bool TMP3Explorer::TreeDragDrop(TDragSourceKind source, const QList<TExplorerNode*>& nodes,
                                TExplorerNode* sourceFocused, TExplorerNode* target, int mode, bool ctrl,
                                const QMimeData* data)
{
    // The tree is rebuilt after a drop; the source's focus is restored from
    // the status store rather than moved by hand.
    Q_UNUSED(sourceFocused);
    if (LibraryReadOnlyMode() || !target || (FDisplayMode == 1 && source != dsOutside))
        return false;
    TMerge& m = merge();
    TDropOptions options(m);
    FTreeDropDone = true;
    struct TDropFlag {
        bool& flag;
        ~TDropFlag() { flag = false; }
    } dropFlag{FTreeDropDone};
    const int libraryID = (FLibraryID == -1 || FLibraryID == 1) ? -1 : FLibraryID;
    m.OnProgress = OnProgress;
    m.SetModified(false);
    TNodeData* t = target->Data.get();
    const int tArtist = t ? t->ArtistID : -1, tAlbum = t ? t->AlbumID : -1, tFolder = t ? t->ID : -1;

    if (source == dsOutside) {
        BeginTrans();
        TFileDragDrop drop(data, tArtist, tAlbum, tFolder);
        if (t && t->IsFolder && tArtist == -1 && tAlbum == -1 && tFolder != -1 && !IsSamplerFolder(tFolder))
            drop.SetTargetFolderID(-1);
        const bool changed = drop.ImportDroppedFiles(false, true, OnProgress, true, libraryID);
        if (changed)
            RefreshTree(-1, -1, -1, QString(), QString(), true);
        progress(-1, -1);
        return changed;
    }

    BeginTrans();
    if (m.OnStatus)
        m.OnStatus(MmkTr("Verschiebe Titel..."));
    bool commitAtEnd = false;
    bool ranToEnd = false;
    bool changed = false;
    bool folderMoved = false;
    const bool targetBelowFocus = IsDescendantNode(target, FTree->Focused());
    // The answer of the album dialog holds for the whole drop.
    bool albumAsked = false;
    QString chosenAlbum;
    int chosenAlbumID = -1;
    const auto endSteps = [&] {
        if (m.OnStatus)
            m.OnStatus(QString());
        progress(-1, -1);
        if (commitAtEnd)
            EndTrans(true);
    };
    try {
        int count = 0;
        for (TExplorerNode* node : nodes) {
            ++count;
            progress(count, int(nodes.size()));
            if (count % 1000 == 0) {
                GlobalConnection->CommitTrans();
                GlobalConnection->EnsureTransaction();
                commitAtEnd = true;
            }
            TNodeData* s = node->Data.get();
            if (!s)
                continue;
            // 1. A folder.
            if (source == dsTree && s->IsFolder) {
                const int parent = mode == dmOnNode ? tFolder : GetParentFolderID(tFolder);
                const int existing = FindFolder(node->Text, parent);
                if (existing == -1 || existing == s->ID) {
                    m.MoveFolder(s->ID, tFolder, mode == dmAbove ? -1 : mode == dmOnNode ? 0 : 1);
                    folderMoved = true;
                    changed = true;
                } else {
                    TQuestion q;
                    q.Text = MmkTr("Ein Ordner mit diesem Namen existiert bereits.");
                    q.Kind = TQuestionKind::Error;
                    AskQuestion(q);
                }
                break;
            }
            const TMP3Item* track = source == dsList ? node->Track.get() : nullptr;
            const int titleID = track ? track->TrackID : -1;
            const bool targetHasAlbum = tAlbum != -1;
            const auto copyTitle = [&](const QString& album) {
                if (!QFileInfo::exists(track->FileName)) {
                    WriteLog(kSender, LOG_WARN, QStringLiteral("drop: %1 is missing; the drop ends").arg(track->FileName));
                    if (OnStatus)
                        OnStatus(MmkTr("Die Datei %1 wurde nicht gefunden.").arg(track->FileName));
                    throw TDropEnded();
                }
                QString artist;
                GetArtistName(tArtist != -1 ? tArtist : track->ArtistID, artist);
                m.SetForcedArtist(artist);
                m.SetForcedAlbum(album);
                m.SetImportTargetFolder(tFolder);
                if (t && t->Sampler)
                    m.SetSamplerFolder(tFolder);
                m.SetUntaggedFolder(tFolder);
                m.SetImportTime(QDateTime::currentDateTime().toSecsSinceEpoch() / 86400.0 + 25569.0);
                const bool saved = m.NoSamplerDetection;
                m.NoSamplerDetection = true;
                try {
                    QStringList others;
                    m.ImportFile(track->FileName, &others, false);
                } catch (...) {
                    m.NoSamplerDetection = saved;
                    m.SetForcedArtist(QString());
                    m.SetForcedAlbum(QString());
                    throw;
                }
                m.NoSamplerDetection = saved;
                m.SetForcedArtist(QString());
                m.SetForcedAlbum(QString());
            };
            if (source == dsTree || targetHasAlbum) {
                const bool targetIsFolder = t && !t->Sampler && tArtist == -1;
                if (source == dsTree && targetIsFolder) {
                    if (s->AlbumID == -1) {
                        m.ReassignArtistOrAlbum(s->ArtistID, -1, s->ID, tFolder);
                    } else {
                        int artist = s->ArtistID;
                        if (s->Sampler && !SelectAlbumArtist(artist, s->AlbumID))
                            throw TDropEnded();
                        m.ReassignAlbum(artist, s->AlbumID, artist, -1, tFolder, s->Sampler, t->Sampler);
                    }
                    changed = true;
                } else if (source == dsTree && s->AlbumID == -1 && tArtist != -1) {
                    m.CheckCompleteAlbums = true;
                    m.ReassignArtist(s->ArtistID, tArtist, s->ID, tFolder);
                    changed = true;
                } else if (source == dsList && (targetHasAlbum || (t && t->Sampler))) {
                    if (ctrl) {
                        QString name;
                        bool compilation = false;
                        GetAlbumNameAndSampler(tAlbum, compilation, name);
                        copyTitle(name);
                    } else {
                        if (!targetHasAlbum)
                            m.CheckCompleteAlbums = true;
                        m.ReassignTitle(titleID, tAlbum, tFolder, -1, false, QString(), QString(), t->Sampler, true);
                    }
                    changed = true;
                } else if (source == dsTree && s->AlbumID != -1 && t && (tArtist != -1 || t->Sampler)) {
                    if (!targetHasAlbum)
                        m.CheckCompleteAlbums = true;
                    m.ReassignAlbum(s->ArtistID, s->AlbumID, tArtist, tAlbum, tFolder, s->Sampler, t->Sampler);
                    changed = true;
                }
                continue;
            }
            // 2. A title onto an artist or folder node: the album is asked once.
            if (!track || !t)
                continue;
            if (!albumAsked) {
                albumAsked = true;
                m.CheckCompleteAlbums = true;
                TAlbumRequest r;
                r.TitleAlbumName = track->AlbumName;
                r.TargetArtistID = tArtist;
                r.TargetFolderID = tFolder;
                r.SameFolder = tFolder == track->FolderID;
                if (!OnSelectAlbum || !OnSelectAlbum(r))
                    throw TDropEnded();
                chosenAlbum = r.Name.trimmed();
                chosenAlbumID = -1;
                if (!chosenAlbum.isEmpty())
                    chosenAlbumID = r.AlbumID != -1
                                        ? r.AlbumID
                                        : GetAlbumID(chosenAlbum, tArtist != -1 ? tArtist : track->ArtistID, tFolder,
                                                     t->AlbumArtist, FNameMatchMode, t->Sampler, true, true, 0, 0);
            }
            int albumID = chosenAlbumID;
            if (albumID == -1)
                albumID = GetAlbumID(track->AlbumName, tArtist != -1 ? tArtist : track->ArtistID, tFolder, t->AlbumArtist,
                                     FNameMatchMode, t->Sampler, true, true, 0, 0);
            if (ctrl)
                copyTitle(chosenAlbum.isEmpty() ? track->AlbumName : chosenAlbum);
            else
                m.ReassignTitle(titleID, albumID, tFolder, tArtist, false, chosenAlbum, QString(), t->Sampler, true);
            changed = true;
        }
        ranToEnd = true;
    } catch (const TDropEnded&) {
        WriteLog(kSender, LOG_INFO, QStringLiteral("the drop ended early"));
    } catch (...) {
        endSteps();
        throw;
    }
    endSteps();
    if (!ranToEnd && !changed)
        return false;
    // The tree follows: a rebuild keeps expansion and focus through the
    // status store; the list shows the titles of the focused node again.
    SaveTreeStatus();
    if (folderMoved)
        MarkHighlightedNodes(FTree->GetFirst());
    for (TExplorerNode* n = FTree->Focused(); n && n != FTree->Root(); n = n->Parent)
        if (n->Data)
            n->Data->CachedCount = -1;
    Q_UNUSED(targetBelowFocus);
    FTreeNodeChanged = false;
    RefreshTree(-1, -1, -1, QString(), QString(), true);
    if (!FTreeNodeChanged && FTree->Focused())
        RunLogged([this] { ShowNodeTracks(FTree->Focused()); });
    return changed;
}
