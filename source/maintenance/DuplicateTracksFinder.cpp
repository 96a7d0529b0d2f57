/*
 * Moves same-name titles of one artist together in stages. Execute settles the scope, collects
 * title ids either directly or through ProcessArtist, and hands them to Gather, which finds the
 * partners of each id and passes them to m_merge. Gather also notes the artists it meets, and
 * UnifySmallAlbums works from that set afterwards, so it has to run last. The batch counter and
 * the cancel flag are shared by all stages: CountOperation is called ahead of the writes, and the
 * loops test m_cancel between items.
 */
#include "maintenance/DuplicateTracksFinder.h"

#include "core/Errors.h"
#include "core/Logging.h"
#include "database/Connection.h"
#include "database/Query.h"
#include "database/RowLookup.h"
#include "database/Settings.h"
#include "import/Merge.h"

#include <QList>
#include <QObject>
#include <QUuid>

#include <algorithm>
#include <cmath>

TDuplicateTracksfinder::TDuplicateTracksfinder() : m_merge(std::make_unique<TMerge>())
{
    // Versions of one title differ in duration, checksum, fingerprint, year
    // or remix artist: none of that makes them two titles here.
    m_merge->SetCreateDupsOnDurationDiff(false);
    m_merge->SetCreateDupsOnMD5Diff(false);
    m_merge->SetCreateDupsOnPUIDDiff(false);
    m_merge->SetCreateDupsOnYearDiff(false);
    m_merge->CreateDupsOnRemixDiff = false;
    SetUnifyAlbumName(QString());
}

// A name made only of blanks counts as empty. The fallback is translated at the time of the call
// and stored, so a later change of language does not alter it.
void TDuplicateTracksfinder::SetUnifyAlbumName(const QString& name)
{
    m_unifyAlbumName = name.trimmed().isEmpty() ? QObject::tr("Unbekanntes Album") : name.trimmed();
}

TDuplicateTracksfinder::~TDuplicateTracksfinder() = default;

// Returns a piece of SQL that starts with " and ", to be appended to a where clause that already
// reads the album table. With both include flags set it is empty and restricts nothing.
QString TDuplicateTracksfinder::AlbumCondition() const
{
    QString a;
    if (!IncludeCompleteAlbums)
        a += QStringLiteral(" and album.complete = 0 ");
    if (!IncludeReviewedAlbums)
        a += QStringLiteral(" and album.reviewed = 0 ");
    return a;
}

void TDuplicateTracksfinder::Progress(double v)
{
    if (m_onProgress)
        m_onProgress(int(std::lround(v)), 100);
}

void TDuplicateTracksfinder::Execute()
{
    // -1 means not set, so an id of 0 is a valid scope.
    if (m_albumId < 0 && m_artistId < 0 && m_folderId < 0 && !m_allTracks)
        throw EMelomark(QStringLiteral("Either Artist, Album oder Folder must be specified"));
    m_writes = 0;
    m_committed = false;
    m_moved = 0;
    m_touchedArtists.clear();
    // All tracks means compilations as well. The setting stays on for later runs of the same
    // object.
    if (m_allTracks)
        m_includeSampler = true;
    // The scopes have an order: all tracks overrides everything, then an album goes before an
    // artist and an artist before a folder.
    if (m_albumId >= 0 && !m_allTracks) {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral("select title.trackid from title, album where title.albumid = ? and title.main=1 and title.deleted = 0 "
                                "and album.albumid = title.albumid and album.main=1 and album.deleted = 0 order by title.trackid");
        q->Params = {m_albumId};
        q->Open();
        QList<int> ids;
        for (; !q->Eof(); q->Next())
            ids << q->Fields(0)->AsInteger();
        // Gather leaves the first 20 percent of its share to the reading of ids, so a run over one
        // album starts its progress at 20.
        Gather(ids, 100, 0);
    } else if (m_artistId >= 0 && !m_allTracks) {
        ProcessArtist(m_artistId, 100, 0);
    } else {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        QString sql = QStringLiteral("select distinct artist.artistid, artist.artistname from artist, album, title where album.main=1 "
                                     "and album.deleted = 0 and title.albumid = album.albumid and title.main=1 and title.deleted = 0 "
                                     "and artist.artistid = title.artistid and artist.main=1 and artist.deleted = 0 and album.folderid <> 3 ");
        if (!m_allTracks) {
            sql += QStringLiteral(" and album.folderid = ? ");
            q->Params = {m_folderId};
        }
        q->SQL = sql + QStringLiteral(" order by artist.artistname");
        q->Open();
        QList<int> artists;
        for (; !q->Eof(); q->Next())
            artists << q->Fields(0)->AsInteger();
        // Both figures are whole numbers. With 8 artists each gets a share of 12 and the offsets
        // run 0, 12, 25, 37. With 250 artists the share is 0 and only the offset moves the
        // display. Without artists the loop body, and with it the division by n, is not reached.
        const int n = int(artists.size());
        for (int i = 0; i < n && !m_cancel; ++i)
            ProcessArtist(artists.at(i), 100 / n, i * 100 / n);
    }
    if (m_unifyTrackCount > 0 && !m_cancel)
        UnifySmallAlbums();
    // The rest is committed only if CountOperation has already committed a batch in this run. A
    // smaller run leaves its writes in the open transaction for the caller to end, and an open
    // savepoint is left alone as well.
    if (m_committed && GlobalConnection->SavepointDepth == 0) {
        GlobalConnection->CommitTrans();
        GlobalConnection->EnsureTransaction();
    }
    // Cleared at the end and not at the start, so a Cancel that arrives just before Execute still
    // stops that run.
    m_cancel = false;
}

// Reads all ids of the artist before anything is moved, so the moves cannot disturb the rows being
// walked. A cancel during the reading returns without calling Gather.
void TDuplicateTracksfinder::ProcessArtist(int artistId, int share, int offset)
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    QString sql = QStringLiteral("select title.trackid from title, album where title.artistid = ? and title.main=1 and title.deleted = 0 "
                                 "and album.albumid = title.albumid and album.main=1 and album.deleted = 0 ");
    QVariantList params{artistId};
    // A folder scope takes the place of the sampler filter: within a chosen folder compilations
    // are searched whatever m_includeSampler says.
    if (m_folderId >= 0 && !m_allTracks) {
        sql += QStringLiteral(" and album.folderid = ? ");
        params << m_folderId;
    } else if (!m_includeSampler) {
        sql += QStringLiteral(" and album.sampler = 0 ");
    }
    q->SQL = sql + AlbumCondition() + QStringLiteral(" and album.folderid <> 3 order by title.trackid");
    q->Params = params;
    q->Open();
    QList<int> ids;
    const int rows = q->RecordCount();
    for (int k = 0; !q->Eof(); q->Next(), ++k) {
        if (m_cancel)
            return;
        // Reading fills the first fifth of the share. With share 12, offset 25 and row 25 of 50
        // this gives 0.5 * 12 * 0.2 + 25 = 26.2, shown as 26.
        Progress(double(k) / rows * share * 20 / 100 + offset);
        ids << q->Fields(0)->AsInteger();
    }
    Gather(ids, share, offset);
}

// The order of the ids decides where titles end up: the callers sort by trackid, so the lowest id
// is handled first and draws its namesakes into its own album. With ids 5, 9 and 12 of one name in
// three albums, 5 pulls 9 and 12 over.
void TDuplicateTracksfinder::Gather(const QList<int>& ids, int share, int offset)
{
    // Exact names only while the ids are processed; track numbers do not
    // tell versions apart either. Both settings come back in every case.
    struct Restore {
        // The old values are read while the object is built, so it has to exist before the
        // settings are changed below. Its destructor also runs when a merge throws.
        double factor = GetActiveSimilarityFactor();
        TSettings* settings = GlobalSettings();
        bool trackNumber = settings ? settings->ConsiderTracknumber : false;
        ~Restore()
        {
            SetActiveSimilarityFactor(factor);
            if (settings)
                settings->ConsiderTracknumber = trackNumber;
        }
    } restore;
    SetActiveSimilarityFactor(1.0);
    if (restore.settings)
        restore.settings->ConsiderTracknumber = false;
    const int n = int(ids.size());
    for (int k = 0; k < n && !m_cancel; ++k) {
        // Goes on where the reading of ids stopped, at 20 percent of the share. With share 12,
        // offset 25 and half of the ids done: 4.8 + 25 + 2.4 = 32.2.
        Progress(double(k) / n * share * 80 / 100 + offset + share * 20.0 / 100);
        auto q = CreateQuery(TQueryMode::ReadOnly);
        // The title is read afresh because an earlier round of this loop may have changed its
        // album or removed it. The filters for complete and reviewed albums are left off when an
        // album id is set, so a chosen album is processed whatever its state.
        q->SQL = QStringLiteral("select title.albumid, title.trackname, album.folderid, album.albumname, album.sampler, title.artistid, "
                                "artist.artistname from album, title, artist where title.trackid = ? and title.main=1 and title.deleted = 0 "
                                "and album.albumid = title.albumid and album.main=1 and album.deleted = 0 and album.folderid <> 3 "
                                "and artist.artistid = title.artistid ")
                 + (m_albumId >= 0 ? QString() : AlbumCondition());
        q->Params = {ids.at(k)};
        q->Open();
        if (q->Eof())
            continue; // moved or deleted meanwhile
        const int albumId = q->Fields(0)->AsInteger();
        const QString name = q->Fields(1)->AsString();
        const int folderId = q->Fields(2)->AsInteger();
        const QString albumName = q->Fields(3)->AsString();
        const bool sampler = q->Fields(4)->AsInteger() != 0;
        const int artistId = q->Fields(5)->AsInteger();
        const QString artistName = q->Fields(6)->AsString();
        // The artist is noted whether or not a duplicate turns up, so UnifySmallAlbums also covers
        // artists without any.
        m_touchedArtists.insert(artistId);
        if (m_onStatus)
            m_onStatus(QObject::tr("Verarbeite Interpret:") + QLatin1Char(' ') + artistName);
        auto d = CreateQuery(TQueryMode::ReadOnly);
        // IsProtected is tested only here, for the titles to be moved; null counts as unprotected.
        // A protected title can still be the one that draws others into its album, since the query
        // above does not ask for it.
        QString sql = QStringLiteral("select title.trackid, title.albumid, title.trackname from title, album where title.trackid <> ? "
                                     "and title.artistid = ? and title.main=1 and title.deleted = 0 and coalesce(title.IsProtected, 0) = 0 "
                                     "and album.albumid = title.albumid and album.main=1 and album.deleted = 0 and album.folderid <> 3 ");
        QVariantList params{ids.at(k), artistId};
        // In an album run the partners come from that album only, so each of them takes the way
        // through the temporary album below.
        if (m_albumId >= 0 && !m_allTracks) {
            sql += QStringLiteral(" and title.albumid = ? ");
            params << m_albumId;
        } else {
            sql += AlbumCondition();
            if (m_folderId >= 0 && !m_allTracks) {
                sql += QStringLiteral(" and album.folderid = ? ");
                params << m_folderId;
            } else if (!m_includeSampler) {
                sql += QStringLiteral(" and album.sampler = 0 ");
            }
        }
        d->SQL = sql + QStringLiteral(" order by title.trackid");
        d->Params = params;
        d->Open();
        // The ids are collected before the first move, so the moves do not change the result being
        // read. sameAlbum holds those of found that already lie in the target album.
        QList<int> found, sameAlbum;
        for (; !d->Eof(); d->Next()) {
            // Exact names only (case aside): the similarity of the name rules plays no part here.
            if (d->Fields(2)->AsString().compare(name, Qt::CaseInsensitive) != 0)
                continue;
            found << d->Fields(0)->AsInteger();
            if (d->Fields(1)->AsInteger() == albumId)
                sameAlbum << d->Fields(0)->AsInteger();
        }
        for (int id : found) {
            if (m_cancel)
                break;
            // Set before the merge, so Changed() also reports a run that an exception breaks off
            // halfway.
            m_changed = true;
            CountOperation();
            if (sameAlbum.contains(id)) {
                // Both in one album: out through a temporary album and back,
                // so that the merge rules of the album keep one version.
                const int temp = GetAlbumID(QUuid::createUuid().toString(), artistId, folderId, QString(),
                                            TSettings::GetNameMatchMode(), sampler, true, false, 0, 0);
                // Removes the temporary album at the end of this branch, also when one of the two
                // moves throws. An exception escaping a destructor would end the program, which is
                // why the delete runs inside RunLogged.
                struct DropTemp {
                    TMerge& m;
                    int album;
                    ~DropTemp() { RunLogged([&] { m.DeleteAlbum(album); }); }
                } drop{*m_merge, temp};
                // The first move may hand back another id, and the way back has to use that one.
                // If title 9 returns 40, then 40 is moved back; if it returns 0, 9 is used again.
                const int moved = m_merge->ReassignTitle(id, temp, folderId, artistId, false, QString(), artistName, sampler, true);
                m_merge->ReassignTitle(moved > 0 ? moved : id, albumId, folderId, artistId, false, albumName, artistName, sampler, true);
            } else {
                m_merge->ReassignTitle(id, albumId, folderId, artistId, false, albumName, artistName, sampler, true);
            }
            // Counts duplicates and not calls: the round trip through the temporary album adds
            // one.
            ++m_moved;
        }
    }
}

// Has to be called before the write it counts, so that a commit covers only finished operations.
// Calls 1 to 1000 just count; call 1001 commits the thousand before it and sets the counter back
// to 0, and its own write falls into the next batch.
void TDuplicateTracksfinder::CountOperation()
{
    if (++m_writes <= 1000)
        return;
    m_writes = 0;
    // With an edit of the user open the work stays inside it.
    if (GlobalConnection->SavepointDepth > 0) {
        // m_committed stays unset on this path, so this batch gives Execute no reason to commit at
        // the end.
        GlobalConnection->RenewSavepoint();
        return;
    }
    GlobalConnection->CommitTrans();
    GlobalConnection->EnsureTransaction();
    // Tells Execute that this run commits for itself, so the remainder after the last full batch
    // has to be committed too.
    m_committed = true;
}

void TDuplicateTracksfinder::UnifySmallAlbums()
{
    // A QSet has no fixed order; sorting makes runs over the same data handle the artists in the
    // same sequence.
    QList<int> artists(m_touchedArtists.begin(), m_touchedArtists.end());
    std::sort(artists.begin(), artists.end());
    for (int artistId : artists) {
        if (m_cancel)
            return;
        // Compilations are left out here even when the search itself includes them. The limit is
        // compared with the count stored in the album row and includes the limit itself: with 2,
        // albums of 0, 1 and 2 titles qualify.
        auto q = CreateQuery(TQueryMode::ReadOnly);
        QString sql = QStringLiteral("select album.trackcount, albumid, folderid, sampler from album where artistid = ? and main=1 "
                                     "and deleted = 0 and sampler = 0 and folderid <> 3 and trackcount <= ? ");
        QVariantList params{artistId, m_unifyTrackCount};
        if (m_folderId >= 0 && !m_allTracks) {
            sql += QStringLiteral(" and album.folderid = ? ");
            params << m_folderId;
        }
        q->SQL = sql + QStringLiteral(" order by albumid");
        q->Params = params;
        q->Open();
        QList<QPair<int, int>> albums; // album, folder
        for (; !q->Eof(); q->Next())
            albums << qMakePair(q->Fields(1)->AsInteger(), q->Fields(2)->AsInteger());
        q->Close();
        // A single small album has nothing to be merged with and keeps its name. The count runs
        // over all folders in scope, so two small albums in different folders pass, and each then
        // goes to the collecting album of its own folder.
        if (albums.size() <= 1)
            continue;
        for (const auto& [albumId, folderId] : albums) {
            const int target = GetAlbumID(m_unifyAlbumName, artistId, folderId, QString(), TSettings::GetNameMatchMode(), false, true,
                                          false, 0, 0);
            // The collecting album can itself be among the small ones, for instance from an
            // earlier run, and must not be merged into itself.
            if (target == albumId)
                continue;
            // An album counts as two operations, so a batch fills twice as fast as with single
            // titles.
            CountOperation();
            CountOperation();
            m_merge->ReassignAlbum(artistId, albumId, -1, target, folderId, false, false);
            m_changed = true;
        }
    }
}
