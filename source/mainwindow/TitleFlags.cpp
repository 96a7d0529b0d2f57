/*
 * Builds and runs the SQL updates behind the flag commands, mostly as one statement per id or one
 * statement over a joined id list. Album reviews depend on preview rows, so these are created
 * through TMerge before the marks are written. Apart from the periodic commits in CopyToPreview,
 * nothing here opens or ends a transaction. Marking a file as OK can be redirected to an installed
 * function.
 */
#include "mainwindow/TitleFlags.h"

#include "database/Connection.h"
#include "database/Query.h"
#include "import/Merge.h"

#include <algorithm>

namespace titleflags {

namespace {

void Run(const QString& sql, const QVariantList& params = {})
{
    auto q = CreateQuery(TQueryMode::Editable);
    q->SQL = sql;
    q->Params = params;
    q->ExecSQL();
}

TCheckInfoUpdater& CheckInfoUpdater()
{
    // Built on first use, so an updater can be installed even during another file's static
    // initialisation.
    static TCheckInfoUpdater updater;
    return updater;
}

} // namespace

// An empty list gives an empty string, and "in ()" is not valid in every SQL dialect; the callers
// here return early on empty lists.
QString IdList(const QList<int>& ids)
{
    QStringList parts;
    parts.reserve(ids.size());
    for (int id : ids)
        parts << QString::number(id);
    return parts.join(QLatin1Char(','));
}

void ProtectTitles(const QList<int>& trackIds, bool on)
{
    for (int id : trackIds)
        Run(QStringLiteral("Update title set IsProtected = ? where trackid = ? and main=1 and deleted = 0"), {on ? 1 : 0, id});
}

bool ProtectNode(int albumId, int artistId, int folderId, bool on)
{
    const int v = on ? 1 : 0;
    // The most specific id wins: album 7 with artist 3 and folder 5 touches album 7 only, while
    // -1, 3, 5 takes the titles in artist 3's albums within folder 5.
    if (albumId != -1)
        Run(QStringLiteral("update title set IsProtected = ? where albumid = ?"), {v, albumId});
    else if (artistId != -1)
        Run(QStringLiteral("update title set IsProtected = ? where artistid = ? and albumid in "
                           "(select a.albumid from album a where a.folderid = ?) "),
            {v, artistId, folderId});
    else if (folderId != -1)
        Run(QStringLiteral("update title set IsProtected = ? where albumid in (select a.albumid from album a where a.folderid = ?)"),
            {v, folderId});
    else
        return false;
    return true;
}

QString AlbumReviewStatement(int value)
{
    switch (value) {
    case rvReset:
        // %1 takes the id list. The preview=1 condition keeps the album's other rows unchanged, so
        // without a preview row the statement changes nothing.
        return QStringLiteral(" update album  set reviewed = 0, complete = 0, ambiguous=0, mbid=null  where albumid in (%1) and main=1 and preview=1 and deleted = 0");
    case rvReviewed:
        return QStringLiteral(" update album  set reviewed = 1  where albumid in (%1) and main=1 and preview=1 and deleted = 0");
    // Any value other than reset or reviewed counts as complete, which also implies reviewed.
    default:
        return QStringLiteral(" update album  set reviewed = 1, complete = 1  where albumid in (%1) and main=1 and preview=1 and deleted = 0");
    }
}

QString ArtistReviewStatement(int value)
{
    if (value == rvReset)
        return QStringLiteral(" update artist  set reviewed = 0, ambiguous=0, mbid=null  where artistid in (%1) and main=1 and deleted = 0");
    // Artists have no complete mark here, so rvReviewed and rvComplete lead to the same statement.
    return QStringLiteral(" update artist  set reviewed = 1 where artistid in (%1) and main=1 and deleted = 0");
}

bool SetAlbumReview(const QList<int>& albumIds, int value)
{
    if (albumIds.isEmpty())
        return false;
    bool copied = false;
    // The copy call must stay on the left of ||: on the right it would be skipped for every album
    // after the first successful copy.
    for (int id : albumIds)
        copied = TMerge::CopyAlbumToPreview(id) > 0 || copied;
    Run(AlbumReviewStatement(value).arg(IdList(albumIds)));
    // Reports copies only; the marks are written even when no album needed one.
    return copied;
}

QList<int> ArtistsOfAlbums(const QList<int>& albumIds)
{
    QList<int> result;
    if (albumIds.isEmpty())
        return result;
    auto q = CreateQuery(TQueryMode::ReadOnly);
    // The ids are joined into the text because one bound parameter cannot stand for a whole list;
    // being integers, they need no quoting.
    q->SQL = QStringLiteral(" select distinct artistid from album  where albumid in (%1)    and main=1    and deleted = 0").arg(IdList(albumIds));
    q->Open();
    for (; !q->Eof(); q->Next()) {
        const int id = q->Fields(0)->AsInteger();
        if (id != -1 && !result.contains(id))
            result << id;
    }
    return result;
}

void SetArtistReview(const QList<int>& artistIds, int value)
{
    if (!artistIds.isEmpty())
        Run(ArtistReviewStatement(value).arg(IdList(artistIds)));
}

// Passing an empty function brings back the built-in statement in MarkFileOK.
void SetCheckInfoUpdater(TCheckInfoUpdater updater) { CheckInfoUpdater() = std::move(updater); }

void MarkFileOK(const QString& fileName)
{
    if (fileName.isEmpty())
        return;
    // An installed updater replaces the statement below entirely; the two never both run.
    if (CheckInfoUpdater()) {
        CheckInfoUpdater()(fileName);
        return;
    }
    Run(QStringLiteral("update title set quality = 0 where filename = ? and main=1 and deleted = 0"), {fileName});
}

void ResetReplayGainFlags() { Run(QStringLiteral("update title set hasReplayGain = 0")); }
void ResetMp3GainFlags() { Run(QStringLiteral("update title set hasMp3Gain = 0")); }

void ResetEstimatedBitrate(TBitrateScope scope, const QList<int>& ids)
{
    switch (scope) {
    // The ids are ignored for this scope; for the other two, an empty list writes nothing.
    case bsAll:
        Run(QStringLiteral("update title set estimatedbitrate=bitrate where deleted = 0"));
        break;
    case bsTitles:
        for (int id : ids)
            Run(QStringLiteral("update title set estimatedbitrate=bitrate where trackid = ? and deleted = 0"), {id});
        break;
    case bsAlbums:
        for (int id : ids)
            Run(QStringLiteral("update title set estimatedbitrate=bitrate where albumid = ? and deleted = 0"), {id});
        break;
    }
}

void ClearPuidInfo()
{
    // The null checks limit each update to rows that still hold a value.
    Run(QStringLiteral("update title set puid=null where puid is not null"));
    Run(QStringLiteral("update title set puidstate=null where puidstate is not null"));
    Run(QStringLiteral("update title set fpchk=null where fpchk is not null"));
    Run(QStringLiteral("delete from puidcache"));
}

QList<int> PasteRecountAlbums(const QSet<int>& albumIds)
{
    // 20 albums are returned one by one, 21 collapse into the single entry -1.
    if (albumIds.size() > 20)
        return {-1};
    QList<int> ids(albumIds.begin(), albumIds.end());
    // A QSet has no defined order; sorting makes the recount order repeatable.
    std::sort(ids.begin(), ids.end());
    return ids;
}

TPreviewResult CopyToPreview(const QList<int>& ids, bool albums, const std::function<void(int, int)>& progress,
                             const std::function<bool()>& aborted, int commitEvery)
{
    TPreviewResult r;
    for (int i = 0; i < ids.size(); ++i) {
        if (progress)
            progress(i, int(ids.size()));
        if (albums)
            TMerge::CopyAlbumToPreview(ids.at(i));
        else
            TMerge::CopyTitleToPreview(ids.at(i));
        ++r.Copied;
        // With 2500 ids and a step of 1000, commits follow the 1000th and 2000th copy; the last
        // 500 are left to the caller. Committed tells it that a rollback can no longer undo
        // everything. A step of 0 or less turns this off.
        if (commitEvery > 0 && (i + 1) % commitEvery == 0) {
            GlobalConnection->CommitTrans();
            r.Committed = true;
        }
        if (aborted && aborted())
            break;
    }
    return r;
}

} // namespace titleflags
