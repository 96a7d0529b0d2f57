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

} // namespace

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
    QString letter = letterIn;
    const bool qsSaved = FQSStatusSaved;
    const bool qsChanged = FQSTreeChanged;
    EndEditNodes();
    ShowFocusedTrack(nullptr, nullptr);

    // What every way out puts back.
    std::function<void(TExplorerNode*)> handler = std::move(FTree->OnChange);
    FTree->OnChange = nullptr;
    const int oldDelay = FTree->ChangeDelay;
    FTree->ChangeDelay = 0;
    const bool wasUpdating = FTree->UpdateCount() > 0;
    const bool ownCache = FNodeCache == nullptr;
    std::unique_ptr<QHash<QByteArray, TExplorerNode*>> cache;
    if (ownCache) {
        cache = std::make_unique<QHash<QByteArray, TExplorerNode*>>();
        cache->reserve(40000);
        FNodeCache = cache.get();
    }
    const bool wasReadOnly = FTree->ReadOnly;
    bool treeUpdate = false, listUpdate = false;
    auto finalStep = [&] {
        FQSTreeChanged = FQSStatusSaved != qsSaved ? false : qsChanged;
        StartEditListNode(FList, FList->Focused(), FList->FocusedColumn(), false);
    };
    auto restoreHandler = [&] {
        if (ownCache)
            FNodeCache = nullptr;
        FTree->OnChange = handler;
        FTree->ChangeDelay = oldDelay;
        FTree->ReadOnly = wasReadOnly;
    };

    // The recycle bin first, when something was moved into it.
    if (folderID != -1 && !(folderID == 3 && letter.isEmpty()) && FMerge && FMerge->Modified && FDisplayMode == 0) {
        FMerge->SetModified(false);
        FTree->OnChange = handler;
        FTree->ChangeDelay = oldDelay;
        RefreshTree(3, -1, -1, QString(), QString(), restore);
        handler = std::move(FTree->OnChange);
        FTree->OnChange = nullptr;
        FTree->ChangeDelay = 0;
        if (folderID == 3) {
            restoreHandler();
            finalStep();
            return;
        }
    }

    int total = 0;
    bool consistencyBreak = false;
    const bool fullRebuild = folderID == -1 && artistID == -1 && albumID == -1 && letter.isEmpty();
    try {
        FTree->ReadOnly = false;
        if (restore) {
            SaveListStatus();
            FList->BeginUpdate();
            listUpdate = true;
            SaveTreeStatus();
            if (IsFilterActive() && !FQSStatusSaved)
                SaveQuickSearchStatus();
        }
        SetListNode(nullptr);
        FTree->BeginUpdate();
        treeUpdate = true;

        // ---- locating the part to rebuild ----
        bool grouping = true;
        TExplorerNode* located = nullptr;
        QString nodeRestriction, albumRestriction;
        if (!fullRebuild) {
            TExplorerNode* folderNode = FindFolderNode(folderID);
            if (folderNode) {
                for (TExplorerNode* n = folderNode; n && n != FTree->Root(); n = n->Parent) {
                    if (n->Data)
                        n->Data->CachedCount = -1;
                    else
                        n->Count = -1;
                }
                const TNodeData* fd = folderNode->Data.get();
                if (fd && (fd->Sampler || !fd->ShowArtistLevel))
                    artistID = -1;
                QString albumName;
                bool albumNameRead = false;
                if (albumID != -1) {
                    nodeRestriction = QStringLiteral(" and (Album.AlbumID = %1) ").arg(albumID);
                    albumRestriction = nodeRestriction;
                    grouping = false;
                    bool compilation = false;
                    GetAlbumNameAndSampler(albumID, compilation, albumName);
                    albumNameRead = true;
                    if (fd && fd->Sampler) {
                        located = FindAlbumNode(folderNode, albumName, albumID);
                    } else {
                        QString artistName;
                        GetArtistName(artistID, artistName);
                        if (TExplorerNode* a = FindArtistNode(folderNode, artistName, artistID))
                            located = FindAlbumNode(a, albumName, albumID);
                    }
                } else if (artistID != -1) {
                    nodeRestriction = QStringLiteral(" and (Artist.ArtistID = %1) and (Album.ArtistID = %1) ").arg(artistID);
                    albumRestriction = QStringLiteral(" and (Album.ArtistID = %1) ").arg(artistID);
                    grouping = false;
                    QString artistName;
                    GetArtistName(artistID, artistName);
                    located = FindArtistNode(folderNode, artistName, artistID);
                }
                if ((albumID != -1 || artistID != -1) && !located) {
                    grouping = true;
                    artistID = -1;
                    albumID = -1;
                    nodeRestriction.clear();
                    albumRestriction.clear();
                    if (albumNameRead)
                        letter = FirstCharOrSpace(albumName);
                }
                if (albumID == -1 && artistID == -1) {
                    grouping = true;
                    located = folderNode;
                    if (!letter.isEmpty()) {
                        located = FindLetterOrFolderNode(folderNode, letter);
                        if (located->Data && !located->Data->Caption.isEmpty() && !located->Data->IsFolder) {
                            const QString escaped = EscapeSQLText(GetNameCI(letter), false, true);
                            const QString clause = LikeEscapeClause();
                            const QString pattern = QStringLiteral("'") + escaped + QStringLiteral("%'") + clause;
                            if (fd && fd->ShowArtistLevel) {
                                nodeRestriction = QStringLiteral(" and (ArtistNameCI like ") + pattern + QStringLiteral(") ");
                                albumRestriction.clear();
                            } else {
                                nodeRestriction = QStringLiteral(" and (AlbumNameCI like ") + pattern + QStringLiteral(") ");
                                albumRestriction = nodeRestriction;
                            }
                        } else {
                            nodeRestriction.clear();
                            albumRestriction.clear();
                            letter.clear();
                        }
                    }
                }
                if (located) {
                    FTree->DeleteChildren(located);
                    // Folder nodes that went with the children leave the index.
                    for (auto it = FFolderNodeIndex.begin(); it != FFolderNodeIndex.end();) {
                        if (!FTree->IsValid(it.value()))
                            it = FFolderNodeIndex.erase(it);
                        else
                            ++it;
                    }
                }
            }
        } else {
            SetListNode(nullptr);
            FTree->Clear();
            FFolderNodeIndex.clear();
            TExplorerNode* top = FTree->AddChild(nullptr);
            top->Count = -1;
            UpdateRootCaption();
        }

        // ---- clauses of the filter switches ----
        const int mode = FExploreMode >= 0 && FExploreMode <= 5 ? FExploreMode : emFutureVersion;
        const QString artistTodo = FShowTodoArtist ? QStringLiteral(" and (artist.reviewed = 0) and (album.sampler = 0) ") : QString();
        const QString albumReview = FShowOnlyReviewed ? QStringLiteral(" and (album.reviewed=1) ")
            : FShowTodoAlbum                          ? QStringLiteral(" and (album.reviewed = 0) ")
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
        const QString noPictures =
            FShowNoPictures ? QStringLiteral(" and (album.albumid in (select albumid from title where piccount <= 0)) ") : QString();
        QString tags;
        if (!FSearchTags.isEmpty()) {
            try {
                const QString c = BuildTagCondition(QStringLiteral("title"), FSearchTags, mode);
                if (!c.isEmpty())
                    tags = QStringLiteral(" and (") + c + QStringLiteral(")");
            } catch (const std::exception& e) {
                // An expression the tag support refuses is dropped like one
                // the database refuses.
                WriteLog(kSender, LOG_WARN, QStringLiteral("Tag expression not usable: ") + QString::fromUtf8(e.what()));
                PostMainMessage(WM_TAGSEARCHSYNTAX, 0, 0);
            }
        }

        // ---- count and year columns ----
        QString countColumn;
        if (!IsFilterActive() && mode == emFutureVersion && !FDndOnly && !FShowFPResult && errors.isEmpty() && gain.isEmpty()
            && bitrate.isEmpty() && duplicates.isEmpty() && incomplete.isEmpty())
            countColumn = QStringLiteral(" album.trackcount ") + QStringLiteral(" as trackcount2 ");
        else
            countColumn = QStringLiteral("   (        select count(trackid)       from title       where         "
                                         "title.albumid=album.albumid and title.deleted=0     ")
                + BuildQuickSearchSQL(mode, QStringLiteral("title")) + QLatin1String(kModes[mode].Title) + kTagPlaceholder
                + dnd + fingerprint + errors + gain + bitrate + duplicates + incomplete + library + QStringLiteral("   ) ")
                + QStringLiteral(" as trackcount2 ");
        QString yearColumn = QStringLiteral("0 as AlbumYear, ");
        if (FShowYearColumn)
            yearColumn = settings.UseOrgYear
                ? QStringLiteral("(select min(ID3OrigYear) from title where title.albumid = album.albumid and title.deleted = 0 "
                                 "and title.ID3OrigYear > 1900) as AlbumYear, ")
                : QStringLiteral("(select min(ID3Year) from title where title.albumid = album.albumid and title.deleted = 0 and "
                                 "title.ID3Year > 1900) as AlbumYear, ");

        // ---- the folders ----
        auto q = CreateQuery(1);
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
            q->SQL = QStringLiteral("select * from folders a  ") + where + QStringLiteral(" order by a.sortorder");
        }
        q->Open();
        QList<TFolderEntry> folders;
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
                folders.append({fid, showArtists, sampler, includeAlbum});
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
                        consistencyBreak = true;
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

        if (!consistencyBreak) {
            // ---- deferred loading of large libraries ----
            bool deferred = false;
            if (settings.AllowLazyLoading)
                deferred = folders.size() > 50 || (folders.size() > 10 && GetTrackCountCached() > 30000);
            FLazyLoading = FLazyLoading || deferred;

            bool tagsFailed = false;
            const bool hideExcludedAlbums = settings.HideExcludedAlbums;
            QString lastArtist, lastAlbum;
            int currentFolder = folderID;
            TExplorerNode* folderNode = nullptr;
            bool showArtistLevel = true, includeAlbum = true, subCategories = false;
            TExplorerNode* artistNode = nullptr;
            TExplorerNode* albumParent = nullptr;
            TExplorerNode* groupingParent = located;
            if (located && !grouping) {
                artistNode = located->Data && located->Data->AlbumID != -1 ? located->Parent : located;
                albumParent = located->Data && located->Data->AlbumID != -1 ? located->Parent : located;
            }
            if (located) {
                TExplorerNode* f = located;
                while (f && f->Data && !f->Data->IsFolder)
                    f = f->Parent;
                if (f && f->Data) {
                    folderNode = f;
                    showArtistLevel = f->Data->ShowArtistLevel;
                    includeAlbum = f->Data->IncludeAlbum;
                    subCategories = f->Data->SubCategories;
                }
            }

            for (const TFolderEntry& folder : folders) {
                const bool system = folder.FolderID >= 1 && folder.FolderID <= 4;
                if (deferred && !system && !(located && folder.FolderID == folderID)) {
                    if (TExplorerNode* n = FFolderNodeIndex.value(folder.FolderID, nullptr))
                        if (n->Data)
                            n->Data->CachedCount = -2;
                    continue;
                }
                QString order;
                if (folder.Sampler || !folder.ShowArtistLevel)
                    order = (settings.SortCompilationByYear ? QStringLiteral(" AlbumYear, ") : QString())
                        + QStringLiteral("album.AlbumNameCI collate unicode_ciAlb, album.main, album.deleted, album.preview");
                else
                    order = QStringLiteral("artist.ArtistNameCI collate unicode_ci, artist.main, artist.deleted, "
                                           "artist.preview,")
                        + (settings.SortAlbumByYear ? QStringLiteral(" AlbumYear, ") : QString())
                        + QStringLiteral("album.AlbumNameCI collate unicode_ciAlb, album.main, album.deleted, album.preview");
                const QString countCondition = FShowEmptyAlbums ? QString() : QStringLiteral(" and trackcount2 > 0");
                QString sql;
                if (folder.Sampler) {
                    sql = QStringLiteral("  Select     null as ArtistName,     null as ArtistComment,     -1 as ArtistID,     0 "
                                         "as ArD,     0 as ArP,     null as ArtistMBID,     null as ArtistDGID,     0 as "
                                         "ArtistAmbiguous,     album.reviewed as alrev,     0 as arrev,     Album.AlbumName as "
                                         "AlbumName,     ALbum.AlbumComment,     Album.AlbumArtist as AlbumArtist,     "
                                         "Album.AlbumID as AlbumID,     Album.deleted as AlD,     Album.Preview as AlP,     "
                                         "Album.Sampler as Sampler,     Album.mbid as AlbumMBID,     Album.dgid as AlbumDGID,  "
                                         "   Album.Ambiguous as AlbumAmbiguous,     Album.Complete as Complete, ")
                        + yearColumn + countColumn + QStringLiteral("  From ") + QStringLiteral("    Album ")
                        + QStringLiteral("  Where ");
                    if (FShowTodoArtist)
                        sql += QStringLiteral(" 1=0 ");
                    else
                        sql += QStringLiteral("        Album.Folderid = %1").arg(folder.FolderID) + QStringLiteral("    and Album.main=1 ")
                            + QStringLiteral("    and ") + QLatin1String(kModes[mode].AlbumOnly) + albumRestriction + albumReview
                            + countCondition + noPictures;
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
                        + yearColumn + countColumn
                        + QStringLiteral(" from artist inner JOIN album ON album.artistid=artist.artistid ")
                        + QStringLiteral(" Where  ") + QStringLiteral("    Album.Folderid = %1").arg(folder.FolderID)
                        + QStringLiteral("    and Album.main=1 ") + QStringLiteral(" and ")
                        + QLatin1String(kModes[mode].ArtistAndAlbum) + nodeRestriction + QStringLiteral("    and Artist.main=1 ")
                        + albumReview + artistTodo + countCondition + noPictures + QStringLiteral(" order by ") + order;
                }
                q->Close();
                q->SQL = QString(sql).replace(kTagPlaceholder, tagsFailed ? QString() : tags);
                try {
                    q->Open();
                } catch (const std::exception& e) {
                    if (tags.isEmpty() || tagsFailed)
                        throw;
                    WriteLog(kSender, LOG_WARN, QStringLiteral("Tag clause refused: ") + QString::fromUtf8(e.what()));
                    tagsFailed = true;
                    q->Close();
                    q->SQL = QString(sql).replace(kTagPlaceholder, QString());
                    PostMainMessage(WM_TAGSEARCHSYNTAX, 0, 0);
                    q->Open();
                }
                if (q->IsEmpty())
                    continue;
                const TTreeColumns c(*q);
                for (; !q->Eof(); q->Next()) {
                    auto s = [&](int i) { return q->Fields(i)->AsString(); };
                    auto n = [&](int i) { return q->Fields(i)->AsInteger(); };
                    auto b = [&](int i) { return q->Fields(i)->AsBoolean(); };
                    QString artistName = s(c.ArtistName);
                    QString albumName = s(c.AlbumName);
                    const int trackCount = n(c.TrackCount);
                    if (!FShowEmptyAlbums && trackCount == 0)
                        continue;
                    if (albumName.isEmpty())
                        albumName = QStringLiteral(" ");
                    if (artistName.isEmpty())
                        artistName = QStringLiteral(" ");
                    if (folder.FolderID != currentFolder || !folderNode) {
                        folderNode = FFolderNodeIndex.value(folder.FolderID, nullptr);
                        if (!folderNode)
                            throw EMelomark(QStringLiteral("FolderNode not found"));
                        if (!folderNode->Data)
                            throw EMelomark(QStringLiteral("Foldernode data not assigned"));
                        showArtistLevel = folderNode->Data->ShowArtistLevel;
                        includeAlbum = folderNode->Data->IncludeAlbum;
                        subCategories = folderNode->Data->SubCategories;
                        lastArtist.clear();
                        lastAlbum.clear();
                        artistNode = nullptr;
                        if (folder.FolderID != currentFolder)
                            groupingParent = nullptr;
                    }
                    const int rowAlbumID = n(c.AlbumID);
                    const int rowArtistID = n(c.ArtistID);
                    const bool arD = b(c.ArD), arP = b(c.ArP), sampler = b(c.Sampler);
                    // The grouping node (folder or letter group) below which
                    // the artist or the album hangs.
                    auto groupingFor = [&](const QString& name, const QString& last) -> TExplorerNode* {
                        if (!subCategories)
                            return folderNode;
                        if (letter.isEmpty() && UpperFirst(name) != UpperFirst(last)) {
                            const QString ch = UpperFirst(name);
                            TExplorerNode* l = FindLetterNode(ch, folderNode);
                            if (!l) {
                                l = FTree->AddChild(folderNode);
                                l->Text = ch;
                                auto d = std::make_unique<TNodeData>(folder.FolderID, -1, -1, false, false, false,
                                                                     folderNode->Data->Sampler, false, ch);
                                d->KeyNumber = folder.FolderID;
                                d->ShowArtistLevel = showArtistLevel;
                                d->IncludeAlbum = includeAlbum;
                                d->SubCategories = subCategories;
                                l->Data = std::move(d);
                            }
                            return l;
                        }
                        return groupingParent ? groupingParent : folderNode;
                    };
                    TExplorerNode* albumNode = nullptr;
                    if (!grouping) {
                        if (located->Data && located->Data->AlbumID != -1)
                            albumNode = located;
                        else
                            albumParent = located;
                    } else if (showArtistLevel) {
                        if (artistName != lastArtist || !artistNode) {
                            lastAlbum.clear();
                            TExplorerNode* parent = groupingFor(artistName, lastArtist);
                            groupingParent = parent;
                            artistNode = artistID != -1 ? FindArtistNode(parent, artistName, rowArtistID) : nullptr;
                            if (!artistNode)
                                artistNode = FTree->AddChild(parent);
                            artistNode->Text = artistName;
                            auto d = std::make_unique<TNodeData>(folder.FolderID, rowArtistID, -1,
                                                                 arD && mode != emPreviousVersion, arP, false,
                                                                 folderNode->Data->Sampler, false, QString());
                            d->KeyNumber = folder.FolderID;
                            d->ShowArtistLevel = showArtistLevel;
                            d->IncludeAlbum = includeAlbum;
                            d->SubCategories = subCategories;
                            d->ArtistComment = s(c.ArtistComment);
                            d->AlbumComment = s(c.AlbumComment);
                            d->ArtistReviewed = b(c.ArRev);
                            d->AlbumReviewed = b(c.AlRev);
                            d->ArtistAmbiguous = b(c.ArtistAmbiguous);
                            d->ArtistMBID = s(c.ArtistMBID).toLatin1();
                            d->ArtistDGID = s(c.ArtistDGID).toLatin1();
                            artistNode->Data = std::move(d);
                        }
                        albumParent = artistNode;
                    } else if (albumName != lastAlbum || !albumParent) {
                        albumParent = groupingFor(albumName, lastAlbum);
                        groupingParent = albumParent;
                    }
                    if (TExplorerNode* g = groupingParent) {
                        if (g->Data)
                            g->Data->CachedCount = -1;
                        else
                            g->Count = -1;
                    }
                    if (!albumNode) {
                        if (artistID != -1 || albumID != -1)
                            albumNode = FindAlbumNode(albumParent, albumName, rowAlbumID);
                        if (!albumNode) {
                            albumNode = FTree->AddChild(albumParent);
                            // Only a build that looks albums up reads the cache.
                            if (artistID != -1 || albumID != -1)
                                FNodeCache->insert(GetAlbumNodeKey(albumParent, albumName, rowAlbumID), albumNode);
                        }
                    }
                    albumNode->Text = albumName;
                    if (!includeAlbum && hideExcludedAlbums && showArtistLevel)
                        FTree->SetVisible(albumNode, false);
                    auto d = std::make_unique<TNodeData>(folder.FolderID, rowArtistID, rowAlbumID,
                                                         b(c.AlD) || (arD && !sampler && mode != emPreviousVersion),
                                                         b(c.AlP) || (arP && !sampler), false, sampler, b(c.Complete),
                                                         QString());
                    d->KeyNumber = folder.FolderID;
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
                    total += trackCount;
                    lastArtist = artistName;
                    lastAlbum = albumName;
                    currentFolder = folder.FolderID;
                    grouping = true;
                }
            }
            if (IsFilterActive() && settings.HideEmptyFoldersOnSearch)
                if (TExplorerNode* top = topNode())
                    RemoveEmptyFolderNodes(top);
            if (fullRebuild)
                if (TExplorerNode* top = topNode())
                    FTree->SetExpanded(top, true);
        }
    } catch (...) {
        if (treeUpdate)
            FTree->EndUpdate();
        if (listUpdate)
            FList->EndUpdate();
        restoreHandler();
        finalStep();
        throw;
    }

    // ---- finishing: each step on its own ----
    auto quietly = [&](const char* what, const std::function<void()>& step) {
        try {
            step();
        } catch (const std::exception& e) {
            LogException(kSender, QLatin1String(what), &e);
        }
    };
    quietly("RefreshHighlighted", [&] {
        RefreshHighlighted();
        if (!FQuickFilterTreeText.isEmpty())
            ApplyQuickFilterTree(FQuickFilterTreeText);
    });
    if (treeUpdate)
        FTree->EndUpdate();
    if (restore) {
        quietly("RestoreStatus", [&] {
            if (listUpdate)
                FList->EndUpdate();
            listUpdate = false;
            RestoreListStatus(false);
            const bool showTracks = !handler && !wasUpdating;
            if (!IsFilterActive() && FQSStatusSaved && !qsChanged)
                RestoreTreeStatusQS(showTracks, false);
            else
                RestoreTreeStatus(showTracks, false);
        });
    }
    if (listUpdate)
        FList->EndUpdate();
    if (!IsFilterActive())
        FQSStatusSaved = false;
    restoreHandler();
    if (handler) {
        quietly("RefreshTree.Change", [&] {
            TExplorerNode* node = FListNode;
            if (!(restore && CheckNodeValid(FTree, node)))
                node = FTree->Focused();
            handler(node);
        });
    }
    if (IsFilterActive() && !consistencyBreak) {
        if (total == 0)
            status(MmkTr("Keine Titel gefunden"));
        else if (total == 1)
            status(MmkTr("1 Titel gefunden"));
        else
            status(MmkTr("%1 Titel gefunden").arg(QLocale().toString(total)));
    }
    quietly("MarkHighlightedNodes", [&] {
        if (TExplorerNode* top = topNode())
            MarkHighlightedNodes(top);
    });
    finalStep();
}
