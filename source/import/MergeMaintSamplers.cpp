// The automatic compilation search: normal albums of several artists that
// share a name are candidates for one compilation; the reviewed result moves
// them into a compilation folder as previews.
#include "import/Merge.h"
#include "import/MergeMaintenance.h"
#include "import/MergeRenames.h"
#include "import/MergeLikeLiteral.h"
#include "import/MergeRenameCommon.h"

#include <QCoreApplication>

#include "core/Errors.h"
#include "core/Logging.h"
#include "database/Connection.h"
#include "database/DatabaseFile.h"
#include "database/Query.h"
#include "database/Reorg.h"
#include "database/RowLookup.h"
#include "database/RowQueries.h"
#include "database/SamplerSearchLists.h"

#include <cmath>

using namespace mergerename;

namespace {

// The run reports through the caller's handlers; the album operations it
// calls must not, so both handlers are taken off and put back in every case.
struct DetachedHandlers {
    TMergeContext& m;
    std::function<void(int, int)> progress;
    std::function<void(const QString&)> status;
    // The members copy both handlers before the body clears them, so the destructor still has
    // something to put back. The object must outlive every album operation of the run.
    explicit DetachedHandlers(TMergeContext& engine) : m(engine), progress(engine.OnProgress), status(engine.OnStatus)
    {
        m.OnProgress = nullptr;
        m.OnStatus = nullptr;
    }
    ~DetachedHandlers()
    {
        m.OnProgress = progress;
        m.OnStatus = status;
    }
    // A failing progress handler does not stop the run.
    void report(int position, int maximum) const
    {
        // The stored copy is called, since the context's own handler is null by now; without a
        // handler the call does nothing.
        if (progress)
            RunLogged([&] { progress(position, maximum); });
    }
    void say(const QString& text) const
    {
        // Not wrapped as in report: an exception from the status handler reaches the caller of the
        // run.
        if (status)
            status(text);
    }
};

// Under the default rounding mode a half goes to the even neighbour: 12.5 gives 12, 37.5 gives 38.
int RoundHalfEven(double v) { return int(std::nearbyint(v)); }

} // namespace

std::unique_ptr<TAutoSearchSamplerDetailList> TMergeMaintenance::FindDuplicateAlbumNames(int minCount, int minLength, int maxTracks,
                                                                             int folderId)
{
    // A flag left over from an earlier run would end the name loop before its first pass.
    C.AbortFlag = 0;
    DetachedHandlers handlers(C);
    WriteLog("TMerge", LOG_INFO,
             QStringLiteral("FindDuplicateAlbumNames(%1, %2, %3, %4)").arg(minCount).arg(minLength).arg(maxTracks).arg(folderId), false);
    auto result = std::make_unique<TAutoSearchSamplerDetailList>();

    QStringList names;
    // Both name queries pass through this filter, so the length limit and the stop words hold for
    // either source. With minLength 5 the name "Live" is dropped. The stop word list may be null,
    // and then nothing is held back by it.
    auto take = [&](const QString& name) {
        if (name.size() < minLength)
            return;
        if (C.AlbumStopwords() && C.AlbumStopwords()->Has(name))
            return;
        names << name;
    };
    // Names that repeat among normal albums. With minCount 3 a name borne by two albums is not
    // returned here, though the second query can still add it. A folderId of -1 counts over all
    // folders.
    auto q1 = CreateQuery(TQueryMode::ReadOnly);
    q1->SQL = QStringLiteral(" select AlbumNameCI, count(AlbumNameCI) as anz  from album  where main=1    and deleted = 0 "
                             "   and sampler = 0    and trackcount <= %1")
                  .arg(maxTracks)
              + (folderId != -1 ? QStringLiteral(" and folderid = %1").arg(folderId) : QString())
              + QStringLiteral(" group by AlbumNameCI having count(AlbumNameCI) >= %1").arg(minCount);
    q1->Open();
    for (; !q1->Eof(); q1->Next())
        take(q1->Fields(0)->AsString());
    q1->Close();
    // Names that a normal album shares with a compilation outside folders 3 and 4. One normal
    // album is enough: minCount, maxTracks and folderId play no part in this query.
    auto q2 = CreateQuery(TQueryMode::ReadOnly);
    q2->SQL = QStringLiteral(" select AlbumNameCI from album  where main=1    and deleted = 0    and sampler = 0 "
                             "   and AlbumNameCI in (             Select AlbumNameCI             from album "
                             "             where main=1                and deleted = 0                and sampler=1 "
                             "               and folderid <> 3               and folderid <> 4             ) ");
    q2->Open();
    for (; !q2->Eof(); q2->Next())
        take(q2->Fields(0)->AsString());
    q2->Close();
    // The second query gives one row per album, and both can give the same name. Without this step
    // a name would be searched twice and its albums would land in two items.
    names.sort();
    names.removeDuplicates();

    // Each name is worth 50 steps. With two names, the third of four rows of the second name
    // reports 50 + 25 = 75 of 100.
    const int maximum = 50 * int(names.size());
    auto q = CreateQuery(TQueryMode::ReadOnly);
    // Finds the albums of a name in every folder; folderId has only limited which names the first
    // query counted.
    q->SQL = QStringLiteral(" select albumid, folderid, artistid, AlbumName, trackcount  from album  where AlbumNameCI like ? "
                            "ESCAPE '!'    and main=1    and deleted = 0    and sampler = 0 ");
    for (int i = 0; i < names.size() && C.AbortFlag == 0; ++i) {
        q->Params = {LikeLiteral(names.at(i))};
        q->Open();
        const int rows = q->RecordCount();
        TAutoSearchSamplerItem* item = nullptr;
        for (int r = 0; !q->Eof(); q->Next(), ++r) {
            handlers.report(50 * i + RoundHalfEven(double(r) / rows * 50), maximum);
            const int trackCount = q->Fields(4)->AsInteger();
            // This query has no track limit of its own, and names from the second query come
            // without one, so long albums are dropped here.
            if (trackCount > maxTracks)
                continue;
            // The item is made at the first album that fits, so a name with only overlong albums
            // leaves no empty entry. It takes the AlbumName spelling of that row. The result list
            // owns the item.
            if (!item)
                item = result->Add(std::make_unique<TAutoSearchSamplerItem>(q->Fields(3)->AsString()));
            item->Albums.Add(std::make_unique<TSamplerAlbumItem>(q->Fields(1)->AsInteger(), trackCount, q->Fields(2)->AsInteger(),
                                                                 q->Fields(0)->AsInteger()));
        }
        q->Close();
    }
    handlers.report(-1, -1);
    handlers.say(QCoreApplication::translate("TMerge", "Suchlauf erfolgreich beendet."));
    // After an abort the list holds what was found up to then.
    return result;
}

// Works inside a transaction the caller has open: commitAndBegin ends that one, and a new one is
// left open on return. Albums are deleted, moved and renamed item by item first; changed artist
// names follow in a second pass.
void TMergeMaintenance::ApplySamplerSearchResults(int targetFolderId, TAutoSearchSamplerDetailList& results)
{
    WriteLog("TMerge", LOG_INFO, QStringLiteral("ApplySamplerSearchResults(%1, %2 item(s))").arg(targetFolderId).arg(results.Count()), false);
    // Raises for a folder that does not exist as well, before anything changes.
    if (!IsSamplerFolder(targetFolderId))
        throw EMelomark(QStringLiteral("Target folder must be a sampler folder"));
    // The flag lookup also answers for a deleted folder, which must not receive albums.
    if (!FolderExists(targetFolderId))
        throw EMelomark(QStringLiteral("folder %1 not found").arg(targetFolderId));
    C.AbortFlag = 0;
    DetachedHandlers handlers(C);
    // The factor lives outside this object, so the guard below puts it back on an exception too;
    // otherwise later callers would go on with 1.0.
    const double factor = GetActiveSimilarityFactor();
    SetActiveSimilarityFactor(1.0);
    struct RestoreFactor {
        double f;
        ~RestoreFactor() { SetActiveSimilarityFactor(f); }
    } restoreFactor{factor};

    // Records that part of the run is already committed, which decides on the last commit and the
    // statistics below.
    bool intermediate = false;
    // What is committed here survives a later exception; the caller can roll back only the part
    // since the last call.
    auto commitAndBegin = [&] {
        GlobalConnection->CommitTrans();
        GlobalConnection->BeginTrans();
        intermediate = true;
        if (C.OnIntermediateCommit)
            C.OnIntermediateCommit();
    };
    const int maximum = 50 * results.Count();
    int base = 0, moves = 0;
    for (int i = 0; i < results.Count() && C.AbortFlag == 0; ++i) {
        // Tested before the item is handled, so the first commit comes after 149 items, at i =
        // 149.
        if ((i + 1) % 150 == 0)
            commitAndBegin();
        TAutoSearchSamplerItem* item = results.GetItem(i);
        // DeleteAll applies even when the item is not selected, and takes every listed album
        // whatever its own marks.
        if (item->DeleteAll) {
            for (int j = 0; j < item->Albums.Count(); ++j)
                C.DeleteAlbum(item->Albums.GetItem(j)->AlbumId);
            continue;
        }
        const int n = item->Albums.Count();
        int firstTarget = -1;
        // Counting from 1 lets the last album report the full 50 steps; with four albums the
        // reports are 12, 25, 38 and 50 above base.
        for (int j = 1; j <= n; ++j) {
            handlers.report(base + RoundHalfEven(double(j) / n * 50), maximum);
            TSamplerAlbumItem* album = item->Albums.GetItem(j - 1);
            // Marked titles go before the album is moved, so they do not travel into the
            // compilation.
            for (int t = 0; t < album->Tracks.Count(); ++t)
                if (album->Tracks.GetItem(t)->Delete)
                    C.DeleteTitle(album->Tracks.GetItem(t)->TrackID, true);
            // Delete wins over Selected and does not need the item to be selected; a move needs
            // both the album and its item selected.
            if (album->Delete) {
                C.DeleteAlbum(album->AlbumId);
            } else if (album->Selected && item->Selected) {
                m_renames.ReassignAlbum(album->ArtistId, album->AlbumId, -1, -1, targetFolderId, false, true);
                // ResultAlbumID is read straight after the move; the first one is kept as the
                // album to rename.
                if (firstTarget == -1)
                    firstTarget = C.ResultAlbumID;
                // The count runs across items, so the 1000th move commits even in the middle of an
                // item.
                if (++moves % 1000 == 0)
                    commitAndBegin();
            }
        }
        base += 50;
        // Waits until all albums of the item are handled. The comparison is case-sensitive, so
        // "Live" changed to "LIVE" is a rename as well; with nothing moved there is no target to
        // rename.
        if (firstTarget != -1 && item->AlbumName != item->FoundAlbumName)
            m_renames.RenameAlbum(QVariant(), firstTarget, targetFolderId, item->AlbumName, true, true, false, false);
    }

    // The moves above use the artist ids recorded in the list, so artist names change only after
    // that loop has ended.
    for (int i = 0; i < results.Count(); ++i) {
        TAutoSearchSamplerItem* item = results.GetItem(i);
        if (!item->Selected)
            continue;
        for (int j = 0; j < item->Albums.Count(); ++j) {
            TSamplerAlbumItem* album = item->Albums.GetItem(j);
            if (!album->Selected || album->Delete || album->ArtistName == album->FoundArtistName)
                continue;
            // A failed rename is logged and the next artist follows, whereas an exception from a
            // move or deletion leaves the method.
            try {
                m_renames.RenameArtist(album->ArtistId, -1, album->ArtistName, true);
            } catch (const std::exception& e) {
                LogException("TMerge", QStringLiteral("ApplySamplerSearchResults: artist %1").arg(album->ArtistId), &e);
            }
        }
    }

    // Commits the artist renames and the last moves before the statistics are taken. A run without
    // an intermediate commit skips this and stays wholly in the caller's transaction.
    if (intermediate)
        commitAndBegin();
    handlers.say(QCoreApplication::translate("TMerge", "Datenbankstatistiken werden aktualisiert..."));
    if (intermediate) {
        WriteLog("TMerge", LOG_INFO, QStringLiteral("Reorg required because flag = true"), false);
        AnalyzeDatabase();
    }
    handlers.report(-1, -1);
    handlers.say(QCoreApplication::translate("TMerge", "Import abgeschlossen."));
}
