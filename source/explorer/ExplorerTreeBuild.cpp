// The tree query: the library folders of table folders, nested by their
// parents, and below each folder its albums, grouped by artist unless the
// folder holds compilations or shows no artist level, and by first letter
// where the folder asks for sub-categories. Builds the whole tree or one
// folder, letter group, artist or album in place.
#include "explorer/MP3Explorer.h"

#include "core/Language.h"
#include "core/LibraryEvents.h"
#include "core/Logging.h"
#include "core/MainMessages.h"
#include "core/TextUtils.h"
#include "database/ConsistencyCheck.h"
#include "database/NameForms.h"
#include "database/Query.h"
#include "database/RowQueries.h"
#include "database/Settings.h"
#include "import/Merge.h"

#include <QLocale>

#include <optional>

namespace {

const char* const kSender = "TMP3Explorer";

// Stands in the count column for the tags clause until the statement runs,
// so a tag expression the database refuses can be dropped and the statement
// run again.
const QString kTagPlaceholder = QString(QChar(0)) + QChar(1) + QChar(2);

struct TModeTexts {
    const char* Folder;      // "%1" is the table alias; empty: none
    const char* Title;
    const char* AlbumOnly;
    const char* ArtistAndAlbum;
};

const TModeTexts kModes[6] = {
    {"", "", "((album.preview = 0) or (album.deleted = 0)) ",
     " (    ((album.preview = 0) and (artist.preview = 0))         or ((album.deleted = 0) and (artist.deleted = 0))   ) "},
    {"(%1.deleted = 0)", " and ((title.preview=1) and (title.deleted = 0)) ", " (album.deleted = 0) ",
     " ((album.deleted = 0) and (artist.deleted = 0)) "},
    {"", " and ((title.preview = 0) and (title.deleted=1)) ", " (album.preview = 0) ",
     " ((album.preview = 0) and (artist.preview = 0)) "},
    {"", " and (    ((title.preview=1) and (title.deleted = 0))    or ((title.preview = 0) and (title.deleted=1))  )",
     "((album.preview = 0) or (album.deleted = 0)) ",
     " (    ((album.preview = 0) and (artist.preview = 0))    or ((album.deleted = 0) and (artist.deleted = 0)) ) "},
    {"(%1.deleted = 0)", " and (title.deleted = 0) ", " (album.deleted = 0) ",
     "     ((album.deleted = 0) and (artist.deleted = 0))    "},
    {"  (%1.preview = 0) ", " and (title.preview = 0) ", " (album.preview = 0) ",
     " ((album.preview = 0) and (artist.preview = 0)) "},
};

QString FolderCondition(int mode, const char* alias)
{
    const QString f = QLatin1String(kModes[mode].Folder);
    return f.isEmpty() ? QString() : QString(f).replace(QStringLiteral("%1"), QLatin1String(alias));
}

struct TFolderEntry {
    int FolderID;
    bool ShowArtistLevel;
    bool Sampler;
    bool IncludeAlbum;
};

// Column positions of one folder statement.
struct TTreeColumns {
    int ArtistName, ArtistComment, AlbumComment, ArtistID, ArD, ArP, ArtistMBID, ArtistDGID, ArtistAmbiguous, AlbumName,
        AlbumArtist, AlbumID, AlD, AlP, Sampler, AlbumMBID, AlbumDGID, AlbumAmbiguous, Complete, ArRev, AlRev,
        TrackCount, AlbumYear;
    explicit TTreeColumns(TDebugAdoQuery& q)
    {
        auto f = [&](const char* name) {
            TField* field = q.FindField(QLatin1String(name));
            if (!field)
                throw EMelomark(QStringLiteral("field not found"));
            return field->Index;
        };
        ArtistName = f("ArtistName"), ArtistComment = f("ArtistComment"), AlbumComment = f("AlbumComment"),
        ArtistID = f("ArtistID"), ArD = f("ArD"), ArP = f("ArP"), ArtistMBID = f("ArtistMBID"),
        ArtistDGID = f("ArtistDGID"), ArtistAmbiguous = f("ArtistAmbiguous"), AlbumName = f("AlbumName"),
        AlbumArtist = f("AlbumArtist"), AlbumID = f("AlbumID"), AlD = f("AlD"), AlP = f("AlP"), Sampler = f("Sampler"),
        AlbumMBID = f("AlbumMBID"), AlbumDGID = f("AlbumDGID"), AlbumAmbiguous = f("AlbumAmbiguous"),
        Complete = f("Complete"), ArRev = f("ArRev"), AlRev = f("AlRev"), TrackCount = f("trackcount2"),
        AlbumYear = f("AlbumYear");
    }
};

QString UpperFirst(const QString& name) { return QString(FirstCharOrSpace(name)).toUpper(); }

// The folder statement: all folders, or one folder with (unless a letter
// group is rebuilt) its sub-folders, in their sort order.
QString FolderSelectSQL(int mode, int folderID, const QString& letter)
{
    QString where;
    const QString fa = FolderCondition(mode, "a");
    if (folderID == -1) {
        if (!fa.isEmpty())
            where = QStringLiteral(" where ") + fa;
    } else {
        where = QStringLiteral(" where (a.folderid = %1) ").arg(folderID);
        if (!fa.isEmpty())
            where += QStringLiteral(" and ") + fa;
        if (letter.isEmpty()) {
            const QString fb = FolderCondition(mode, "b");
            where += QStringLiteral("       or a.folderid in (select b.folderid from folders b where b.parentfolderid = %1")
                         .arg(folderID)
                + (fb.isEmpty() ? QString() : QStringLiteral(" and ") + fb) + QStringLiteral(")");
        }
    }
    return QStringLiteral("select * from folders a  ") + where + QStringLiteral(" order by a.sortorder");
}

// A finishing step of the tree build: its failure is logged and the next
// step runs.
void RunFinishingStep(const char* what, const std::function<void()>& step)
{
    try {
        step();
    } catch (const std::exception& e) {
        LogException(kSender, QLatin1String(what), &e);
    }
}

} // namespace

// One run of RefreshTree: the part to rebuild (narrowed while it is
// located), what every way out puts back, the clauses of the statements and
// the walk over their rows.
struct TMP3Explorer::TTreeBuild {
    TTreeBuild(TSettings& settings, int folderID, int artistID, int albumID, const QString& letter, bool restore)
        : Settings(settings), FolderID(folderID), ArtistID(artistID), AlbumID(albumID), Letter(letter),
          Restore(restore)
    {
    }
    TSettings& Settings;
    int FolderID, ArtistID, AlbumID;
    QString Letter;
    const bool Restore;
    bool FullRebuild = false;

    // What every way out puts back.
    bool QSSaved = false, QSChanged = false;
    std::function<void(TExplorerNode*)> Handler;
    int OldDelay = 0;
    bool WasUpdating = false, OwnCache = false, WasReadOnly = false;
    std::unique_ptr<QHash<QByteArray, TExplorerNode*>> Cache;
    bool TreeUpdate = false, ListUpdate = false;

    // The node whose children are rebuilt and the restrictions of the
    // statements to it; without grouping the rows go straight below it.
    bool Grouping = true;
    TExplorerNode* Located = nullptr;
    QString NodeRestriction, AlbumRestriction;

    // The clauses of the filter switches and the count and year columns.
    int Mode = emFutureVersion;
    QString ArtistTodo, AlbumReview, NoPictures, Tags, CountColumn, YearColumn;
    bool TagsFailed = false;

    // The folder statement, then each folder's album statement on the same
    // query, with the column positions of the album statement.
    std::unique_ptr<TDebugAdoQuery> Query;
    std::optional<TTreeColumns> Columns;
    QList<TFolderEntry> Folders;
    bool ConsistencyBreak = false;
    int Total = 0;

    // The walk over the album rows.
    bool HideExcludedAlbums = false;
    QString LastArtist, LastAlbum;
    int CurrentFolder = -1;
    TExplorerNode* FolderNode = nullptr;
    bool FolderShowsArtists = true, FolderIncludesAlbums = true, FolderSubCategories = false;
    TExplorerNode* ArtistNode = nullptr;
    TExplorerNode* AlbumParent = nullptr;
    TExplorerNode* GroupingParent = nullptr;
};

void TMP3Explorer::RefreshTree(int folderID, int artistID, int albumID, const QString& letterIn, const QString&,
                               bool restore)
{
    TSettings& settings = ExplorerSettings();
    if (settings.PlayEntireLibrary)
        FPlayQueue->Clear();
    if ((!settings.AutoFillTree && !ForceTreeFill) || !FRefreshEnabled)
        return;
    if (FDisplayMode == 1 && OnFileSystemRefresh) {
        OnFileSystemRefresh();
        return;
    }
    TTreeBuild tb(settings, folderID, artistID, albumID, letterIn, restore);
    tb.QSSaved = FQSStatusSaved;
    tb.QSChanged = FQSTreeChanged;
    EndEditNodes();
    ShowFocusedTrack(nullptr, nullptr);

    // What every way out puts back.
    tb.Handler = std::move(FTree->OnChange);
    FTree->OnChange = nullptr;
    tb.OldDelay = FTree->ChangeDelay;
    FTree->ChangeDelay = 0;
    tb.WasUpdating = FTree->UpdateCount() > 0;
    tb.OwnCache = FNodeCache == nullptr;
    if (tb.OwnCache) {
        tb.Cache = std::make_unique<QHash<QByteArray, TExplorerNode*>>();
        tb.Cache->reserve(40000);
        FNodeCache = tb.Cache.get();
    }
    tb.WasReadOnly = FTree->ReadOnly;

    // The recycle bin first, when something was moved into it.
    if (folderID != -1 && !(folderID == 3 && tb.Letter.isEmpty()) && FMerge && FMerge->Modified && FDisplayMode == 0) {
        FMerge->SetModified(false);
        FTree->OnChange = tb.Handler;
        FTree->ChangeDelay = tb.OldDelay;
        RefreshTree(3, -1, -1, QString(), QString(), restore);
        tb.Handler = std::move(FTree->OnChange);
        FTree->OnChange = nullptr;
        FTree->ChangeDelay = 0;
        if (folderID == 3) {
            restoreTreeEvents(tb);
            resumeListEditing(tb);
            return;
        }
    }

    tb.FullRebuild = folderID == -1 && artistID == -1 && albumID == -1 && tb.Letter.isEmpty();
    try {
        FTree->ReadOnly = false;
        if (restore) {
            SaveListStatus();
            FList->BeginUpdate();
            tb.ListUpdate = true;
            SaveTreeStatus();
            if (IsFilterActive() && !FQSStatusSaved)
                SaveQuickSearchStatus();
        }
        SetListNode(nullptr);
        FTree->BeginUpdate();
        tb.TreeUpdate = true;

        locateTreePart(tb);
        buildTreeFilterClauses(tb);
        readTreeFolders(tb);
        if (!tb.ConsistencyBreak)
            fillTreeAlbums(tb);
    } catch (...) {
        if (tb.TreeUpdate)
            FTree->EndUpdate();
        if (tb.ListUpdate)
            FList->EndUpdate();
        restoreTreeEvents(tb);
        resumeListEditing(tb);
        throw;
    }
    finishTreeBuild(tb);
}

// The tree's change handler and delay, its read-only state and the node
// cache as they were before the build.
void TMP3Explorer::restoreTreeEvents(const TTreeBuild& tb)
{
    if (tb.OwnCache)
        FNodeCache = nullptr;
    FTree->OnChange = tb.Handler;
    FTree->ChangeDelay = tb.OldDelay;
    FTree->ReadOnly = tb.WasReadOnly;
}

// The last step of every way out: the quick-search state and the pending
// edit of the list.
void TMP3Explorer::resumeListEditing(const TTreeBuild& tb)
{
    FQSTreeChanged = FQSStatusSaved != tb.QSSaved ? false : tb.QSChanged;
    StartEditListNode(FList, FList->Focused(), FList->FocusedColumn(), false);
}

// ---- locating the part to rebuild ----
// A full rebuild empties the tree down to a new top node. A part rebuild
// empties the located folder, letter group, artist or album and restricts
// the statements to it; an artist or album that is not in the tree widens
// the rebuild to its folder (an album's to its letter group).
void TMP3Explorer::locateTreePart(TTreeBuild& tb)
{
    if (tb.FullRebuild) {
        SetListNode(nullptr);
        FTree->Clear();
        FFolderNodeIndex.clear();
        TExplorerNode* top = FTree->AddChild(nullptr);
        top->Count = -1;
        UpdateRootCaption();
        return;
    }
    TExplorerNode* folderNode = FindFolderNode(tb.FolderID);
    if (!folderNode)
        return;
    for (TExplorerNode* n = folderNode; n && n != FTree->Root(); n = n->Parent) {
        if (n->Data)
            n->Data->CachedCount = -1;
        else
            n->Count = -1;
    }
    const TNodeData* fd = folderNode->Data.get();
    if (fd && (fd->Sampler || !fd->ShowArtistLevel))
        tb.ArtistID = -1;
    QString albumName;
    bool albumNameRead = false;
    if (tb.AlbumID != -1) {
        tb.NodeRestriction = QStringLiteral(" and (Album.AlbumID = %1) ").arg(tb.AlbumID);
        tb.AlbumRestriction = tb.NodeRestriction;
        tb.Grouping = false;
        bool compilation = false;
        GetAlbumNameAndSampler(tb.AlbumID, compilation, albumName);
        albumNameRead = true;
        if (fd && fd->Sampler) {
            tb.Located = FindAlbumNode(folderNode, albumName, tb.AlbumID);
        } else {
            QString artistName;
            GetArtistName(tb.ArtistID, artistName);
            if (TExplorerNode* a = FindArtistNode(folderNode, artistName, tb.ArtistID))
                tb.Located = FindAlbumNode(a, albumName, tb.AlbumID);
        }
    } else if (tb.ArtistID != -1) {
        tb.NodeRestriction = QStringLiteral(" and (Artist.ArtistID = %1) and (Album.ArtistID = %1) ").arg(tb.ArtistID);
        tb.AlbumRestriction = QStringLiteral(" and (Album.ArtistID = %1) ").arg(tb.ArtistID);
        tb.Grouping = false;
        QString artistName;
        GetArtistName(tb.ArtistID, artistName);
        tb.Located = FindArtistNode(folderNode, artistName, tb.ArtistID);
    }
    if ((tb.AlbumID != -1 || tb.ArtistID != -1) && !tb.Located) {
        tb.Grouping = true;
        tb.ArtistID = -1;
        tb.AlbumID = -1;
        tb.NodeRestriction.clear();
        tb.AlbumRestriction.clear();
        if (albumNameRead)
            tb.Letter = FirstCharOrSpace(albumName);
    }
    if (tb.AlbumID == -1 && tb.ArtistID == -1) {
        tb.Grouping = true;
        tb.Located = folderNode;
        if (!tb.Letter.isEmpty())
            locateLetterGroup(tb, folderNode);
    }
    if (tb.Located) {
        FTree->DeleteChildren(tb.Located);
        // Folder nodes that went with the children leave the index.
        for (auto it = FFolderNodeIndex.begin(); it != FFolderNodeIndex.end();) {
            if (!FTree->IsValid(it.value()))
                it = FFolderNodeIndex.erase(it);
            else
                ++it;
        }
    }
}

// The letter group of the folder: its artists (or, without an artist level,
// its albums) whose names begin with the letter. Without such a group the
// whole folder is rebuilt.
void TMP3Explorer::locateLetterGroup(TTreeBuild& tb, TExplorerNode* folderNode)
{
    const TNodeData* fd = folderNode->Data.get();
    tb.Located = FindLetterOrFolderNode(folderNode, tb.Letter);
    if (tb.Located->Data && !tb.Located->Data->Caption.isEmpty() && !tb.Located->Data->IsFolder) {
        const QString escaped = EscapeSQLText(GetNameCI(tb.Letter), false, true);
        const QString clause = LikeEscapeClause();
        const QString pattern = QStringLiteral("'") + escaped + QStringLiteral("%'") + clause;
        if (fd && fd->ShowArtistLevel) {
            tb.NodeRestriction = QStringLiteral(" and (ArtistNameCI like ") + pattern + QStringLiteral(") ");
            tb.AlbumRestriction.clear();
        } else {
            tb.NodeRestriction = QStringLiteral(" and (AlbumNameCI like ") + pattern + QStringLiteral(") ");
            tb.AlbumRestriction = tb.NodeRestriction;
        }
    } else {
        tb.NodeRestriction.clear();
        tb.AlbumRestriction.clear();
        tb.Letter.clear();
    }
}

// ---- clauses of the filter switches, count and year columns ----
// The track count comes from the album row while nothing filters the
// titles, else from counting the titles that pass the filters.
void TMP3Explorer::buildTreeFilterClauses(TTreeBuild& tb)
{
    const TSettings& settings = tb.Settings;
    const int mode = FExploreMode >= 0 && FExploreMode <= 5 ? FExploreMode : emFutureVersion;
    tb.Mode = mode;
    tb.ArtistTodo = FShowTodoArtist ? QStringLiteral(" and (artist.reviewed = 0) and (album.sampler = 0) ") : QString();
    tb.AlbumReview = FShowOnlyReviewed ? QStringLiteral(" and (album.reviewed=1) ")
        : FShowTodoAlbum               ? QStringLiteral(" and (album.reviewed = 0) ")
                                       : QString();
    const QString dnd = FDndOnly && !FShowEmptyAlbums ? QStringLiteral("  and title.dnd = 1") : QString();
    const QString fingerprint = FShowFPResult ? QStringLiteral(" and (title.fpchk=1) ") : QString();
    QString library;
    if (!IsAllLibrariesSelected())
        library = QStringLiteral(" and ") + BuildTagCondition(QStringLiteral("title"), LibraryTagToken(FLibraryID), mode);
    const QString errors = FShowTitlesWithErrors ? QStringLiteral(" and (title.quality > 0) ") : QString();
    QString gain;
    if (FShowWithoutReplayGain)
        gain = QStringLiteral(" and ((title.hasReplayGain = 0) and ((title.filetype = 'mp3') or (title.filetype = 'ogg'))) ");
    if (FShowWithoutMP3Gain)
        gain += QStringLiteral(" and ((title.hasMp3Gain = 0) and (title.filetype = 'mp3')) ");
    const QString bitrate = FShowSuspiciousBitrate
        ? QStringLiteral(" and ((title.estimatedbitrate > 0) and (title.estimatedbitrate < title.bitrate-") + QStringLiteral("14")
            + QStringLiteral(")) ")
        : QString();
    const QString duplicates = DuplicateFilterCondition(FDuplicateFilter);
    const QString incomplete = FShowIncompleteAlbums
        ? BuildIncompleteCondition(QStringLiteral("album"), settings.IncompleteUserdefined, settings.IncompleteDatabase,
                                   settings.IncompleteAnd)
        : QString();
    tb.NoPictures =
        FShowNoPictures ? QStringLiteral(" and (album.albumid in (select albumid from title where piccount <= 0)) ") : QString();
    if (!FSearchTags.isEmpty()) {
        try {
            const QString c = BuildTagCondition(QStringLiteral("title"), FSearchTags, mode);
            if (!c.isEmpty())
                tb.Tags = QStringLiteral(" and (") + c + QStringLiteral(")");
        } catch (const std::exception& e) {
            // An expression the tag support refuses is dropped like one
            // the database refuses.
            WriteLog(kSender, LOG_WARN, QStringLiteral("Tag expression not usable: ") + QString::fromUtf8(e.what()));
            PostMainMessage(WM_TAGSEARCHSYNTAX, 0, 0);
        }
    }

    // ---- count and year columns ----
    if (!IsFilterActive() && mode == emFutureVersion && !FDndOnly && !FShowFPResult && errors.isEmpty() && gain.isEmpty()
        && bitrate.isEmpty() && duplicates.isEmpty() && incomplete.isEmpty())
        tb.CountColumn = QStringLiteral(" album.trackcount ") + QStringLiteral(" as trackcount2 ");
    else
        tb.CountColumn = QStringLiteral("   (        select count(trackid)       from title       where         "
                                        "title.albumid=album.albumid and title.deleted=0     ")
            + BuildQuickSearchSQL(mode, QStringLiteral("title")) + QLatin1String(kModes[mode].Title) + kTagPlaceholder
            + dnd + fingerprint + errors + gain + bitrate + duplicates + incomplete + library + QStringLiteral("   ) ")
            + QStringLiteral(" as trackcount2 ");
    tb.YearColumn = QStringLiteral("0 as AlbumYear, ");
    if (FShowYearColumn)
        tb.YearColumn = settings.UseOrgYear
            ? QStringLiteral("(select min(ID3OrigYear) from title where title.albumid = album.albumid and title.deleted = 0 "
                             "and title.ID3OrigYear > 1900) as AlbumYear, ")
            : QStringLiteral("(select min(ID3Year) from title where title.albumid = album.albumid and title.deleted = 0 and "
                             "title.ID3Year > 1900) as AlbumYear, ");
}

// ---- the folders ----
// Makes or updates a node for every folder of the statement (below its
// parent folder) and lists the folders whose albums are read. A folder
// whose parent is missing starts the automatic consistency check once; the
// build then breaks off, the repaired folders bringing a tree of their own.
void TMP3Explorer::readTreeFolders(TTreeBuild& tb)
{
    tb.Query = CreateQuery(TQueryMode::ReadOnly);
    TDebugAdoQuery* q = tb.Query.get();
    q->SQL = FolderSelectSQL(tb.Mode, tb.FolderID, tb.Letter);
    q->Open();
    QSet<int> known;
    TField* fFolderID = q->FieldByName(QStringLiteral("folderid"));
    TField* fParent = q->FieldByName(QStringLiteral("parentfolderid"));
    TField* fName = q->FieldByName(QStringLiteral("foldername"));
    TField* fSampler = q->FieldByName(QStringLiteral("SamplerFolder"));
    TField* fIncludeArtist = q->FieldByName(QStringLiteral("IncludeArtist"));
    TField* fIncludeAlbum = q->FieldByName(QStringLiteral("IncludeAlbum"));
    TField* fSubCategories = q->FieldByName(QStringLiteral("Subcategories"));
    TField* fDeleted = q->FieldByName(QStringLiteral("deleted"));
    for (; !q->Eof(); q->Next()) {
        const int fid = fFolderID->AsInteger();
        const bool sampler = fSampler->AsInteger() != 0;
        const bool showArtists = ShowArtistLevel(sampler, fIncludeArtist->AsInteger() != 0);
        const bool includeAlbum = fIncludeAlbum->AsInteger() != 0;
        const bool repeated = known.contains(fid);
        if (!repeated) {
            known.insert(fid);
            tb.Folders.append({fid, showArtists, sampler, includeAlbum});
        }
        TExplorerNode* node = FFolderNodeIndex.value(fid, nullptr);
        if (!node) {
            const int parentID = fParent->AsInteger();
            TExplorerNode* parent = parentID == 0 ? topNode() : FFolderNodeIndex.value(parentID, nullptr);
            if (!parent) {
                if (!FConsistencyCheckStarted) {
                    FConsistencyCheckStarted = true;
                    try {
                        TConsistencyCheck check;
                        check.CheckFolders();
                    } catch (const std::exception& e) {
                        LogException(kSender, QStringLiteral("AutoConsistencyCheck"), &e);
                    }
                    // The repaired folders come back with a tree of their own.
                    LibraryEvents().NotifyFolders();
                    tb.ConsistencyBreak = true;
                    break;
                }
                parent = FFolderNodeIndex.value(sampler ? 2 : 1, nullptr);
                if (!parent)
                    throw EMelomark(QStringLiteral("Parent Folder ID for \"%1\" not found - Please run consistency-check "
                                                   "(Menu Database tools > ConsistencyCheck)")
                                        .arg(fid));
            }
            node = FTree->AddChild(parent);
            FFolderNodeIndex.insert(fid, node);
        }
        const bool deleted = fDeleted->AsInteger() != 0;
        if (repeated && deleted)
            continue;
        node->Text = fName->AsString();
        auto data = std::make_unique<TNodeData>(fid, -1, -1, deleted, false, true, sampler, false, QString());
        data->KeyNumber = fid;
        data->ShowArtistLevel = showArtists;
        data->IncludeAlbum = includeAlbum;
        data->SubCategories = fSubCategories->AsInteger() != 0;
        node->Data = std::move(data);
    }
}

// ---- the albums of each folder ----
// Large libraries load lazily: then only the system folders (and the folder
// being rebuilt) are filled, the others are marked to be read when opened.
void TMP3Explorer::fillTreeAlbums(TTreeBuild& tb)
{
    const TSettings& settings = tb.Settings;
    bool deferred = false;
    if (settings.AllowLazyLoading)
        deferred = tb.Folders.size() > 50 || (tb.Folders.size() > 10 && GetTrackCountCached() > 30000);
    FLazyLoading = FLazyLoading || deferred;

    tb.HideExcludedAlbums = settings.HideExcludedAlbums;
    tb.CurrentFolder = tb.FolderID;
    TExplorerNode* const located = tb.Located;
    tb.GroupingParent = located;
    if (located && !tb.Grouping) {
        tb.ArtistNode = located->Data && located->Data->AlbumID != -1 ? located->Parent : located;
        tb.AlbumParent = located->Data && located->Data->AlbumID != -1 ? located->Parent : located;
    }
    if (located) {
        TExplorerNode* f = located;
        while (f && f->Data && !f->Data->IsFolder)
            f = f->Parent;
        if (f && f->Data) {
            tb.FolderNode = f;
            tb.FolderShowsArtists = f->Data->ShowArtistLevel;
            tb.FolderIncludesAlbums = f->Data->IncludeAlbum;
            tb.FolderSubCategories = f->Data->SubCategories;
        }
    }

    for (const TFolderEntry& folder : tb.Folders) {
        const bool system = folder.FolderID >= 1 && folder.FolderID <= 4;
        if (deferred && !system && !(located && folder.FolderID == tb.FolderID)) {
            if (TExplorerNode* n = FFolderNodeIndex.value(folder.FolderID, nullptr))
                if (n->Data)
                    n->Data->CachedCount = -2;
            continue;
        }
        const QString sql = treeAlbumSQL(tb, folder.FolderID, folder.Sampler, folder.ShowArtistLevel);
        if (!openTreeAlbums(tb, sql))
            continue;
        tb.Columns.emplace(*tb.Query);
        for (; !tb.Query->Eof(); tb.Query->Next())
            addTreeAlbumRow(tb, folder.FolderID);
    }
    if (IsFilterActive() && settings.HideEmptyFoldersOnSearch)
        if (TExplorerNode* top = topNode())
            RemoveEmptyFolderNodes(top);
    if (tb.FullRebuild)
        if (TExplorerNode* top = topNode())
            FTree->SetExpanded(top, true);
}

// The album statement of one folder: a compilation folder's albums alone,
// else the albums with their artists, sorted as the tree shows them.
QString TMP3Explorer::treeAlbumSQL(const TTreeBuild& tb, int folderID, bool sampler, bool showArtistLevel) const
{
    const TSettings& settings = tb.Settings;
    const int mode = tb.Mode;
    QString order;
    if (sampler || !showArtistLevel)
        order = (settings.SortCompilationByYear ? QStringLiteral(" AlbumYear, ") : QString())
            + QStringLiteral("album.AlbumNameCI collate unicode_ciAlb, album.main, album.deleted, album.preview");
    else
        order = QStringLiteral("artist.ArtistNameCI collate unicode_ci, artist.main, artist.deleted, "
                               "artist.preview,")
            + (settings.SortAlbumByYear ? QStringLiteral(" AlbumYear, ") : QString())
            + QStringLiteral("album.AlbumNameCI collate unicode_ciAlb, album.main, album.deleted, album.preview");
    const QString countCondition = FShowEmptyAlbums ? QString() : QStringLiteral(" and trackcount2 > 0");
    QString sql;
    if (sampler) {
        sql = QStringLiteral("  Select     null as ArtistName,     null as ArtistComment,     -1 as ArtistID,     0 "
                             "as ArD,     0 as ArP,     null as ArtistMBID,     null as ArtistDGID,     0 as "
                             "ArtistAmbiguous,     album.reviewed as alrev,     0 as arrev,     Album.AlbumName as "
                             "AlbumName,     ALbum.AlbumComment,     Album.AlbumArtist as AlbumArtist,     "
                             "Album.AlbumID as AlbumID,     Album.deleted as AlD,     Album.Preview as AlP,     "
                             "Album.Sampler as Sampler,     Album.mbid as AlbumMBID,     Album.dgid as AlbumDGID,  "
                             "   Album.Ambiguous as AlbumAmbiguous,     Album.Complete as Complete, ")
            + tb.YearColumn + tb.CountColumn + QStringLiteral("  From ") + QStringLiteral("    Album ")
            + QStringLiteral("  Where ");
        if (FShowTodoArtist)
            sql += QStringLiteral(" 1=0 ");
        else
            sql += QStringLiteral("        Album.Folderid = %1").arg(folderID) + QStringLiteral("    and Album.main=1 ")
                + QStringLiteral("    and ") + QLatin1String(kModes[mode].AlbumOnly) + tb.AlbumRestriction
                + tb.AlbumReview + countCondition + tb.NoPictures;
        sql += QStringLiteral(" order by ") + order;
    } else {
        sql = QStringLiteral(" Select    Artist.ArtistName as ArtistName,    Artist.ArtistComment,    Artist.ArtistID "
                             "as ArtistID,    Artist.deleted as ArD,    Artist.Preview as ArP,    Artist.mbid as "
                             "ArtistMBID,    Artist.dgid as ArtistDGID,    Artist.Ambiguous as ArtistAmbiguous,    "
                             "album.reviewed as alrev,    artist.reviewed as arrev,    Album.AlbumName as "
                             "AlbumName,    Album.AlbumComment,    Album.AlbumArtist as AlbumArtist,    "
                             "Album.AlbumID as AlbumID,    Album.deleted as AlD,    Album.Preview as AlP,    "
                             "Album.Sampler as Sampler,    Album.mbid as AlbumMBID,    Album.dgid as AlbumDGID,    "
                             "Album.Ambiguous as AlbumAmbiguous,    Album.Complete as Complete, ")
            + tb.YearColumn + tb.CountColumn
            + QStringLiteral(" from artist inner JOIN album ON album.artistid=artist.artistid ")
            + QStringLiteral(" Where  ") + QStringLiteral("    Album.Folderid = %1").arg(folderID)
            + QStringLiteral("    and Album.main=1 ") + QStringLiteral(" and ")
            + QLatin1String(kModes[mode].ArtistAndAlbum) + tb.NodeRestriction + QStringLiteral("    and Artist.main=1 ")
            + tb.AlbumReview + tb.ArtistTodo + countCondition + tb.NoPictures + QStringLiteral(" order by ") + order;
    }
    return sql;
}

// Runs a folder's album statement with the tags clause; a tags clause the
// database refuses is dropped (for the rest of the build) and the statement
// run again. False when the folder has no albums.
bool TMP3Explorer::openTreeAlbums(TTreeBuild& tb, const QString& sql)
{
    TDebugAdoQuery* q = tb.Query.get();
    q->Close();
    q->SQL = QString(sql).replace(kTagPlaceholder, tb.TagsFailed ? QString() : tb.Tags);
    try {
        q->Open();
    } catch (const std::exception& e) {
        if (tb.Tags.isEmpty() || tb.TagsFailed)
            throw;
        WriteLog(kSender, LOG_WARN, QStringLiteral("Tag clause refused: ") + QString::fromUtf8(e.what()));
        tb.TagsFailed = true;
        q->Close();
        q->SQL = QString(sql).replace(kTagPlaceholder, QString());
        PostMainMessage(WM_TAGSEARCHSYNTAX, 0, 0);
        q->Open();
    }
    return !q->IsEmpty();
}

// One album row: the album node below its artist (made when the artist
// changes) or below its grouping node, with the row's data and track count.
void TMP3Explorer::addTreeAlbumRow(TTreeBuild& tb, int folderID)
{
    TDebugAdoQuery* q = tb.Query.get();
    const TTreeColumns& c = *tb.Columns;
    auto s = [&](int i) { return q->Fields(i)->AsString(); };
    auto n = [&](int i) { return q->Fields(i)->AsInteger(); };
    auto b = [&](int i) { return q->Fields(i)->AsBoolean(); };
    QString artistName = s(c.ArtistName);
    QString albumName = s(c.AlbumName);
    const int trackCount = n(c.TrackCount);
    if (!FShowEmptyAlbums && trackCount == 0)
        return;
    if (albumName.isEmpty())
        albumName = QStringLiteral(" ");
    if (artistName.isEmpty())
        artistName = QStringLiteral(" ");
    if (folderID != tb.CurrentFolder || !tb.FolderNode) {
        tb.FolderNode = FFolderNodeIndex.value(folderID, nullptr);
        if (!tb.FolderNode)
            throw EMelomark(QStringLiteral("FolderNode not found"));
        if (!tb.FolderNode->Data)
            throw EMelomark(QStringLiteral("Foldernode data not assigned"));
        tb.FolderShowsArtists = tb.FolderNode->Data->ShowArtistLevel;
        tb.FolderIncludesAlbums = tb.FolderNode->Data->IncludeAlbum;
        tb.FolderSubCategories = tb.FolderNode->Data->SubCategories;
        tb.LastArtist.clear();
        tb.LastAlbum.clear();
        tb.ArtistNode = nullptr;
        if (folderID != tb.CurrentFolder)
            tb.GroupingParent = nullptr;
    }
    const int rowAlbumID = n(c.AlbumID);
    const int rowArtistID = n(c.ArtistID);
    const bool arD = b(c.ArD), arP = b(c.ArP), sampler = b(c.Sampler);
    TExplorerNode* albumNode = nullptr;
    if (!tb.Grouping) {
        if (tb.Located->Data && tb.Located->Data->AlbumID != -1)
            albumNode = tb.Located;
        else
            tb.AlbumParent = tb.Located;
    } else if (tb.FolderShowsArtists) {
        if (artistName != tb.LastArtist || !tb.ArtistNode) {
            tb.LastAlbum.clear();
            TExplorerNode* parent = treeGroupingNode(tb, folderID, artistName, tb.LastArtist);
            tb.GroupingParent = parent;
            addTreeArtistNode(tb, folderID, parent, artistName, rowArtistID, arD, arP);
        }
        tb.AlbumParent = tb.ArtistNode;
    } else if (albumName != tb.LastAlbum || !tb.AlbumParent) {
        tb.AlbumParent = treeGroupingNode(tb, folderID, albumName, tb.LastAlbum);
        tb.GroupingParent = tb.AlbumParent;
    }
    if (TExplorerNode* g = tb.GroupingParent) {
        if (g->Data)
            g->Data->CachedCount = -1;
        else
            g->Count = -1;
    }
    if (!albumNode) {
        if (tb.ArtistID != -1 || tb.AlbumID != -1)
            albumNode = FindAlbumNode(tb.AlbumParent, albumName, rowAlbumID);
        if (!albumNode) {
            albumNode = FTree->AddChild(tb.AlbumParent);
            // Only a build that looks albums up reads the cache.
            if (tb.ArtistID != -1 || tb.AlbumID != -1)
                FNodeCache->insert(GetAlbumNodeKey(tb.AlbumParent, albumName, rowAlbumID), albumNode);
        }
    }
    albumNode->Text = albumName;
    if (!tb.FolderIncludesAlbums && tb.HideExcludedAlbums && tb.FolderShowsArtists)
        FTree->SetVisible(albumNode, false);
    auto d = std::make_unique<TNodeData>(folderID, rowArtistID, rowAlbumID,
                                         b(c.AlD) || (arD && !sampler && tb.Mode != emPreviousVersion),
                                         b(c.AlP) || (arP && !sampler), false, sampler, b(c.Complete), QString());
    d->KeyNumber = folderID;
    d->ArtistComment = s(c.ArtistComment);
    d->AlbumComment = s(c.AlbumComment);
    d->ArtistReviewed = b(c.ArRev);
    d->AlbumReviewed = b(c.AlRev);
    d->AlbumAmbiguous = b(c.AlbumAmbiguous);
    d->AlbumMBID = s(c.AlbumMBID).toLatin1();
    d->AlbumDGID = s(c.AlbumDGID).toLatin1();
    d->AlbumArtist = s(c.AlbumArtist);
    d->AlbumYear = q->Fields(c.AlbumYear)->AsInteger();
    d->CachedCount = trackCount;
    albumNode->Data = std::move(d);
    tb.Total += trackCount;
    tb.LastArtist = artistName;
    tb.LastAlbum = albumName;
    tb.CurrentFolder = folderID;
    tb.Grouping = true;
}

// The grouping node (folder or letter group) below which the artist or the
// album of the name hangs; a letter group is made when the first letter
// differs from the last name's.
TExplorerNode* TMP3Explorer::treeGroupingNode(TTreeBuild& tb, int folderID, const QString& name, const QString& last)
{
    TExplorerNode* folderNode = tb.FolderNode;
    if (!tb.FolderSubCategories)
        return folderNode;
    if (tb.Letter.isEmpty() && UpperFirst(name) != UpperFirst(last)) {
        const QString ch = UpperFirst(name);
        TExplorerNode* l = FindLetterNode(ch, folderNode);
        if (!l) {
            l = FTree->AddChild(folderNode);
            l->Text = ch;
            auto d = std::make_unique<TNodeData>(folderID, -1, -1, false, false, false, folderNode->Data->Sampler,
                                                 false, ch);
            d->KeyNumber = folderID;
            d->ShowArtistLevel = tb.FolderShowsArtists;
            d->IncludeAlbum = tb.FolderIncludesAlbums;
            d->SubCategories = tb.FolderSubCategories;
            l->Data = std::move(d);
        }
        return l;
    }
    return tb.GroupingParent ? tb.GroupingParent : folderNode;
}

// The artist node of the current row below its grouping node: the one in
// the tree when an artist or album is rebuilt, else a new one.
void TMP3Explorer::addTreeArtistNode(TTreeBuild& tb, int folderID, TExplorerNode* parent, const QString& artistName,
                                     int rowArtistID, bool arD, bool arP)
{
    TDebugAdoQuery* q = tb.Query.get();
    const TTreeColumns& c = *tb.Columns;
    auto s = [&](int i) { return q->Fields(i)->AsString(); };
    auto b = [&](int i) { return q->Fields(i)->AsBoolean(); };
    tb.ArtistNode = tb.ArtistID != -1 ? FindArtistNode(parent, artistName, rowArtistID) : nullptr;
    if (!tb.ArtistNode)
        tb.ArtistNode = FTree->AddChild(parent);
    tb.ArtistNode->Text = artistName;
    auto d = std::make_unique<TNodeData>(folderID, rowArtistID, -1, arD && tb.Mode != emPreviousVersion, arP, false,
                                         tb.FolderNode->Data->Sampler, false, QString());
    d->KeyNumber = folderID;
    d->ShowArtistLevel = tb.FolderShowsArtists;
    d->IncludeAlbum = tb.FolderIncludesAlbums;
    d->SubCategories = tb.FolderSubCategories;
    d->ArtistComment = s(c.ArtistComment);
    d->AlbumComment = s(c.AlbumComment);
    d->ArtistReviewed = b(c.ArRev);
    d->AlbumReviewed = b(c.AlRev);
    d->ArtistAmbiguous = b(c.ArtistAmbiguous);
    d->ArtistMBID = s(c.ArtistMBID).toLatin1();
    d->ArtistDGID = s(c.ArtistDGID).toLatin1();
    tb.ArtistNode->Data = std::move(d);
}

// ---- finishing: each step on its own ----
// The highlights and the quick filter, the saved view state, the change
// handler (told of the list node), the count of a filtered tree and the
// highlight marks; a failing step is logged and the next one runs.
void TMP3Explorer::finishTreeBuild(TTreeBuild& tb)
{
    RunFinishingStep("RefreshHighlighted", [&] {
        RefreshHighlighted();
        if (!FQuickFilterTreeText.isEmpty())
            ApplyQuickFilterTree(FQuickFilterTreeText);
    });
    if (tb.TreeUpdate)
        FTree->EndUpdate();
    if (tb.Restore) {
        RunFinishingStep("RestoreStatus", [&] {
            if (tb.ListUpdate)
                FList->EndUpdate();
            tb.ListUpdate = false;
            RestoreListStatus(false);
            const bool showTracks = !tb.Handler && !tb.WasUpdating;
            if (!IsFilterActive() && FQSStatusSaved && !tb.QSChanged)
                RestoreTreeStatusQS(showTracks, false);
            else
                RestoreTreeStatus(showTracks, false);
        });
    }
    if (tb.ListUpdate)
        FList->EndUpdate();
    if (!IsFilterActive())
        FQSStatusSaved = false;
    restoreTreeEvents(tb);
    if (tb.Handler) {
        RunFinishingStep("RefreshTree.Change", [&] {
            TExplorerNode* node = FListNode;
            if (!(tb.Restore && CheckNodeValid(FTree, node)))
                node = FTree->Focused();
            tb.Handler(node);
        });
    }
    if (IsFilterActive() && !tb.ConsistencyBreak) {
        if (tb.Total == 0)
            status(MmkTr("Keine Titel gefunden"));
        else if (tb.Total == 1)
            status(MmkTr("1 Titel gefunden"));
        else
            status(MmkTr("%1 Titel gefunden").arg(QLocale().toString(tb.Total)));
    }
    RunFinishingStep("MarkHighlightedNodes", [&] {
        if (TExplorerNode* top = topNode())
            MarkHighlightedNodes(top);
    });
    resumeListEditing(tb);
}
