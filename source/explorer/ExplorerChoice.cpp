// The artist/album/folder dialog's path: the selected list rows are moved to
// the artist, album and folder the user chose. The dialog itself lives with
// the windows; this is the change it causes.
#include "explorer/MP3Explorer.h"

#include "core/Logging.h"
#include "database/Connection.h"
#include "database/DatabaseFile.h"
#include "database/NameForms.h"
#include "database/RowLookup.h"
#include "database/RowQueries.h"
#include "database/Settings.h"
#include "import/Merge.h"
#include "import/SearchManager.h"

#include <QMap>
#include <QSet>

namespace {

const char* const kSender = "TMP3Explorer";

QString trimmedText(const QString& text)
{
    int b = 0, e = int(text.size());
    while (b < e && text.at(b) <= QLatin1Char(' '))
        ++b;
    while (e > b && text.at(e - 1) <= QLatin1Char(' '))
        --e;
    return text.mid(b, e - b);
}

QString albumCondition(const TMP3Item* t)
{
    return t->Sampler ? QStringLiteral(" and (sampler=1) ")
                      : QStringLiteral(" and ArtistID = %1 and (sampler = 0) ").arg(t->ArtistID);
}

} // namespace

bool TMP3Explorer::ApplyArtistAlbumChoice(const TArtistAlbumChoice& choice)
{
    QSet<int> affected;
    SaveListStatus();
    FList->BeginUpdate();
    SaveTreeStatus();
    FTree->BeginUpdate();
    bool changed = false;
    bool albumChanged = false;
    bool outerCommitted = false;
    int newAlbumID = -1;
    const double saved = GetActiveSimilarityFactor();
    SetActiveSimilarityFactor(1.0);
    try {
        // Where the focus goes afterwards.
        TExplorerNode* refocus = nullptr;
        if (TExplorerNode* f = FList->Focused()) {
            for (TExplorerNode* n = f->NextSibling(); n && !refocus; n = n->NextSibling())
                if (!n->Selected)
                    refocus = n;
            for (TExplorerNode* n = f->PrevSibling(); n && !refocus; n = n->PrevSibling())
                if (!n->Selected)
                    refocus = n;
        }
        const QString refocusKey = refocus && refocus->Track ? refocus->Track->FileName : QString();
        const int folder = choice.FolderID;
        const bool compilation = IsSamplerFolder(folder);
        const int chosenArtist = choice.ArtistItemID;
        const QString artistName = TMerge::GetSearchManager().Apply(trimmedText(choice.Artist), 2);
        if (!artistName.isEmpty())
            TMerge::DeleteSecondaryRows(QStringLiteral("Artist"), QStringLiteral("ArtistNameCI"), QString(), -1,
                                        GetNameCI(artistName));
        QList<TExplorerNode*> rows = FList->SelectedNodes();
        QMap<int, int> albumOfArtist;
        bool opened = false;
        const auto open = [&] {
            if (!opened) {
                BeginTrans();
                opened = true;
            }
        };
        int count = 0, sinceCommit = 0;
        for (TExplorerNode* row : rows) {
            ++count;
            progress(count, int(rows.size()));
            TMP3Item* t = row->Track.get();
            if (!t || t->TrackID == -1)
                continue;
            const QString boxAlbum = TMerge::GetSearchManager().Apply(trimmedText(choice.Album), 4);
            QString albumName = choice.KeepAlbum ? QString() : boxAlbum;
            if (albumName.isEmpty())
                albumName = t->AlbumName;
            bool artistChanged = false;
            if (artistName != t->ArtistName) {
                open();
                artistChanged = true;
                if (!artistName.isEmpty()) {
                    t->ArtistID = GetArtistID(artistName, FNameMatchMode, true, false);
                    QString stored;
                    GetArtistName(t->ArtistID, stored);
                    if (stored != artistName)
                        merge().RenameArtist(t->ArtistID, t->FolderID, artistName, false);
                }
            }
            t->Sampler = compilation;
            int albumID;
            if (albumOfArtist.contains(t->ArtistID)) {
                albumID = albumOfArtist.value(t->ArtistID);
            } else if (!choice.Album.trimmed().isEmpty() && !choice.KeepAlbum) {
                if (t->AlbumName != choice.Album)
                    open();
                TMerge::DeleteSecondaryRows(QStringLiteral("Album"), QStringLiteral("AlbumNameCI"), albumCondition(t),
                                            folder, GetNameCI(boxAlbum));
                albumID = GetAlbumID(boxAlbum, t->ArtistID, folder, t->AlbumArtist, FNameMatchMode,
                                     compilation, true, false, 0, 0);
                albumOfArtist.insert(t->ArtistID, albumID);
            } else {
                if (t->AlbumName != albumName)
                    open();
                albumID = GetAlbumID(albumName, t->ArtistID, folder, t->AlbumArtist, FNameMatchMode,
                                     compilation, true, false, 0, 0);
            }
            affected.insert(t->AlbumID);
            if (albumID != t->AlbumID || albumName != t->AlbumName || artistChanged) {
                open();
                albumChanged = true;
                TMerge::DeleteSecondaryRows(QStringLiteral("Album"), QStringLiteral("AlbumNameCI"), albumCondition(t),
                                            folder, GetNameCI(albumName));
                t->AlbumID = albumID;
                affected.insert(albumID);
                merge().ReassignTitle(t->TrackID, albumID, folder, t->ArtistID, false, albumName, artistName,
                                      compilation, false);
                t->AlbumName = albumName;
                t->FolderID = folder;
                if (!artistName.isEmpty())
                    t->ArtistName = artistName;
                newAlbumID = albumID;
                changed = true;
            }
            if (++sinceCommit > 1000) {
                sinceCommit = 0;
                GlobalConnection->MmkCommitTrans();
                GlobalConnection->EnsureTransaction();
                outerCommitted = true;
            }
        }
        if (outerCommitted)
            EndTrans(true);
        if (changed) {
            FList->ClearSelection();
            for (TExplorerNode* n = FList->GetFirst(); n; n = FList->GetNext(n))
                if (n->Track && !refocusKey.isEmpty() && n->Track->FileName == refocusKey) {
                    FList->SetFocused(n);
                    FList->ScrollIntoView(n, false);
                    break;
                }
        }
        if (affected.size() < 21)
            for (int a : affected)
                UpdateAlbumTrackCount(a, -1, -1);
        else
            UpdateAlbumTrackCount(-1, -1, -1);
        progress(-1, -1);
        if (changed) {
            // The tree follows without a list refresh on every step.
            for (TExplorerNode* n = FTree->Focused(); n && n != FTree->Root(); n = n->Parent)
                if (n->Data)
                    n->Data->CachedCount = -1;
            RefreshTree(folder, chosenArtist, albumChanged ? -1 : newAlbumID, QString(), QString(), false);
        }
    } catch (...) {
        SetActiveSimilarityFactor(saved);
        progress(-1, -1);
        RunLogged([this] { FTree->EndUpdate(); });
        RunLogged([this] { FList->EndUpdate(); });
        throw;
    }
    SetActiveSimilarityFactor(saved);
    RunLogged([this] { FTree->EndUpdate(); });
    RunLogged([this] { RestoreTreeStatus(false, false); });
    RunLogged([this] { FList->EndUpdate(); });
    RunLogged([this] { RestoreListStatus(false); });
    progress(-1, -1);
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("artist/album choice applied to %1 rows").arg(affected.size()));
    return changed;
}
