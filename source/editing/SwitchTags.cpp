/*
 * Gives each of seven tag fields of a title the value of another field of the same title, as a
 * mapping of field numbers says. Preview and run share one select and one reader, so values sit in
 * the order of the field table and ApplySwitch works on positions alone. The run settles artist
 * and album first, then orchestra, conductor and composer, and title name and genre last. The move
 * and the rename each return a track id, and the steps after them must use that one. Changes stay
 * in the explorer's transaction unless the run grows long enough to renew it.
 */
#include "editing/SwitchTags.h"

#include "core/Logging.h"
#include "core/UnicodeCompare.h"
#include "database/Connection.h"
#include "database/Query.h"
#include "database/RowLookup.h"
#include "database/TagSupport.h"
#include "explorer/MP3Explorer.h"
#include "import/Merge.h"

#include <QCoreApplication>

#include <memory>

namespace {

int Int(TDebugAdoQuery& q, const char* column) { return q.FieldByName(QLatin1String(column))->AsInteger(); }

TSwitchValues ReadSwitchValues(TDebugAdoQuery& q)
{
    TSwitchValues v;
    for (int i = 0; i < kSwitchFieldCount; ++i)
        v[size_t(i)] = q.FieldByName(QLatin1String(SwitchFields()[size_t(i)].Column))->AsString();
    return v;
}

} // namespace

// The order is a contract. Execute uses the numbers directly: 0 artist, 1 album, 2 title, 3 genre,
// and from 4 on the columns that are set one by one. Saved mappings hold the same numbers, so a
// new field in the middle would change their meaning.
const std::array<TSwitchField, kSwitchFieldCount>& SwitchFields()
{
    static const std::array<TSwitchField, kSwitchFieldCount> fields = {{
        {"ArtistName", QT_TRANSLATE_NOOP("TSwitchTagsForm", "Interpret")},
        {"AlbumName", QT_TRANSLATE_NOOP("TSwitchTagsForm", "Album")},
        {"TrackName", QT_TRANSLATE_NOOP("TSwitchTagsForm", "Titel")},
        {"Genre", QT_TRANSLATE_NOOP("TSwitchTagsForm", "Genre")},
        {"Orchestra", QT_TRANSLATE_NOOP("TSwitchTagsForm", "Orchester")},
        {"Conductor", QT_TRANSLATE_NOOP("TSwitchTagsForm", "Dirigent")},
        {"Composer", QT_TRANSLATE_NOOP("TSwitchTagsForm", "Komponist")},
    }};
    return fields;
}

QString SwitchFieldCaption(int row)
{
    // A row outside 0..6 gives an empty caption, and SwitchFieldItem then gives "<>".
    if (row < 0 || row >= kSwitchFieldCount)
        return QString();
    return QCoreApplication::translate("TSwitchTagsForm", SwitchFields()[size_t(row)].Caption);
}

QString SwitchFieldItem(int row) { return QLatin1Char('<') + SwitchFieldCaption(row) + QLatin1Char('>'); }

TSwitchMapping IdentitySwitchMapping() { return {0, 1, 2, 3, 4, 5, 6}; }

bool IsIdentityMapping(const TSwitchMapping& mapping) { return mapping == IdentitySwitchMapping(); }

// Reads from the old values and writes to a separate result, so two fields can trade places:
// mapping {1, 0, 2, ...} turns artist "A", album "B" into artist "B", album "A". An entry outside
// 0..6 keeps the field's own value.
TSwitchValues ApplySwitch(const TSwitchMapping& mapping, const TSwitchValues& values)
{
    TSwitchValues r;
    for (int i = 0; i < kSwitchFieldCount; ++i) {
        const int from = mapping[size_t(i)];
        r[size_t(i)] = from >= 0 && from < kSwitchFieldCount ? values[size_t(from)] : values[size_t(i)];
    }
    return r;
}

QString TSwitchTagsStep::BuildSelectSQL(int limit) const
{
    QString sql = QStringLiteral(
        "select   a.artistid, a.artistname,   b.albumid, b.albumname, b.sampler,   b.folderid, b.sampler,   c.trackid, "
        "c.trackname, c.genre, c.conductor, c.composer, c.orchestra  from    artist a,   album b,   title c  where       "
        "a.artistid = c.artistid   and b.albumid = c.albumid   and a.deleted = 0 and a.main=1   and b.deleted = 0 and "
        "b.main=1   and c.deleted = 0 and c.main=1 ");
    sql += ScopeCondition(limit) + QStringLiteral(" order by ") + QStringLiteral("   b.albumid, a.artistid, c.trackid ");
    // A limit of 0 means every title in scope, which is how Execute asks.
    if (limit > 0)
        sql += QStringLiteral(" LIMIT ") + QString::number(limit);
    return sql;
}

QList<TSwitchValues> TSwitchTagsStep::LoadPreview(bool& complete, int limit) const
{
    QList<TSwitchValues> rows;
    auto q = CreateQuery(TQueryMode::ReadOnly);
    // Asks for one row more than is shown. With limit 50 the loop stops after 50 rows, and a 51st
    // still waiting means Eof is false, so the preview is reported as incomplete.
    q->SQL = BuildSelectSQL(limit + 1);
    q->Params = ScopeParams();
    q->Open();
    for (; !q->Eof() && rows.size() < limit; q->Next())
        rows << ReadSwitchValues(*q);
    complete = q->Eof();
    return rows;
}

void TSwitchTagsStep::Execute()
{
    CheckWritable();
    m_rolledBack = false;
    // Leaves before any run or transaction is opened; the flag of an earlier cancelled run is
    // already cleared.
    if (IsIdentityMapping(Mapping))
        return;
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = BuildSelectSQL(0);
    q->Params = ScopeParams();
    q->Open();
    const int rows = q->RecordCount();
    TMerge merge;
    BeginRun();
    OpenExplorerTransaction();
    // The run's own rollback point: a cancel undoes this run and nothing of
    // the pending work before it.
    auto own = std::make_unique<TRunLevel>();
    bool renewed = false;
    int sinceRenewal = 0;
    const int keyMode = TMerge::NameKeyMode();
    try {
        int count = 0;
        for (q->First(); !q->Eof(); q->Next()) {
            if (OnProgress)
                OnProgress(++count, qMax(1, rows));
            if (!BeforeTitle())
                break;
            // Old and new values are both taken before the first write, so no later step sees a
            // half-switched title.
            const TSwitchValues old = ReadSwitchValues(*q);
            const TSwitchValues nv = ApplySwitch(Mapping, old);
            int trackId = Int(*q, "trackid");
            const int folderId = Int(*q, "folderid");
            const bool sampler = Int(*q, "sampler") != 0;
            const int oldArtistId = Int(*q, "artistid"), oldAlbumId = Int(*q, "albumid");
            int artistId = oldArtistId, albumId = oldAlbumId;
            bool changed = false;
            // An empty new artist name is ignored and the title keeps its artist.
            if (CompareTextWide(nv[0], old[0]) != 0 && !nv[0].isEmpty())
                artistId = GetArtistID(nv[0], keyMode, true, false);
            // The album is also looked up when only the artist changed, since a normal album is
            // searched under its artist. A sampler passes -1 in place of the artist. An empty new
            // album name falls back to the old one.
            if ((CompareTextWide(nv[1], old[1]) != 0 && !nv[1].isEmpty()) || artistId != oldArtistId)
                albumId = GetAlbumID(nv[1].isEmpty() ? old[1] : nv[1], sampler ? -1 : artistId, folderId, QString(), keyMode, sampler, true,
                                     false, 0, 0);
            if (artistId != oldArtistId || albumId != oldAlbumId) {
                // The move may answer with another id; -1 skips all further steps for this title.
                trackId = merge.ReassignTitle(trackId, albumId, folderId, artistId, false, nv[1], nv[0], sampler, true);
                changed = true;
                if (nv[0] != old[0])
                    Report(trackId, QStringLiteral("artistname"), old[0], nv[0]);
                if (nv[1] != old[1])
                    Report(trackId, QStringLiteral("albumname"), old[1], nv[1]);
            }
            if (trackId != -1) {
                // Remapped fields are written even when the value happens to be equal, and the
                // title then counts as changed; only real differences are reported.
                for (int r = 4; r < kSwitchFieldCount; ++r) {
                    if (Mapping[size_t(r)] == r)
                        continue;
                    QVariant stored;
                    merge.SetTitleProperty(trackId, QLatin1String(SwitchFields()[size_t(r)].Column), nv[size_t(r)], stored);
                    if (nv[size_t(r)] != old[size_t(r)])
                        Report(trackId, QLatin1String(SwitchFields()[size_t(r)].Column).toString().toLower(), old[size_t(r)], nv[size_t(r)]);
                    changed = true;
                }
                if (Mapping[2] != 2 || Mapping[3] != 3) {
                    // An emptied genre is passed as a single zero character, so that it differs
                    // from an empty string.
                    const QString genre = nv[3].isEmpty() ? QString(QChar(0)) : nv[3];
                    const int id = merge.RenameTitle(trackId, folderId, nv[2], -1, -1, genre, QString(), -1);
                    if (nv[2] != old[2])
                        Report(trackId, QStringLiteral("trackname"), old[2], nv[2]);
                    if (nv[3] != old[3])
                        Report(trackId, QStringLiteral("genre"), old[3], nv[3]);
                    trackId = id;
                    changed = true;
                }
            }
            if (changed) {
                ++m_changes;
                // With RenewAfter at 1000 the 1001st changed title triggers the renewal. The
                // rollback point is released before the commit and a new one is set after it, so
                // none spans a commit.
                if (++sinceRenewal > RenewAfter) {
                    sinceRenewal = 0;
                    own->Release();
                    PeriodicCommit();
                    own = std::make_unique<TRunLevel>();
                    renewed = true;
                }
            }
        }
    } catch (...) {
        // A failing rollback is only logged, so EndRun still happens and the caller gets the
        // original exception.
        RunLogged([&] { own->Rollback(); });
        EndRun();
        throw;
    }
    // After a renewal part of the run is already durable, so a cancel keeps the rest too instead
    // of undoing only the last stretch.
    if (Cancelled && !renewed) {
        own->Rollback();
        m_rolledBack = true;
    } else {
        own->Release();
    }
    EndRun();
    // A run without a renewal leaves the explorer's transaction open here, with its changes still
    // pending.
    if (renewed && Explorer)
        RunLogged([&] { Explorer->EndTrans(true); });
}
