// Single-value edits of committed titles (rating, artist default genre):
// the edited row becomes a preview and a retired copy keeps the old state.
#include "import/Merge.h"
#include "import/MergeRenameCommon.h"

#include "core/LibraryEvents.h"
#include "core/Logging.h"
#include "core/ProgramState.h"
#include "database/Connection.h"
#include "database/Query.h"
#include "database/RowQueries.h"

#include <QSet>

#include <cfenv>
#include <cmath>

using namespace mergerename;

namespace {

// Appends a retired copy of a committed title row and turns the row itself
// into a preview that keeps the file as its source.
void MakePreview(TDebugAdoQuery& row, TDebugAdoQuery& copy, bool resolved, bool quietCopy)
{
    // A row that is already a preview gets no second retired copy, so the copy made by its first
    // edit still holds the committed state. Its sourcefilename stays untouched too.
    if (row.FieldByName(QStringLiteral("preview"))->AsInteger() != 0) {
        row.Edit();
        return;
    }
    // The copy is taken before the row enters edit mode, so it carries the old values; the
    // caller's new value reaches only the row.
    AppendCopy(row, copy);
    copy.FieldByName(QStringLiteral("deleted"))->SetAsInteger(1);
    if (resolved)
        copy.FieldByName(QStringLiteral("resolved"))->SetAsInteger(1);
    if (quietCopy) {
        PostRetired(copy, QStringLiteral("retired copy of track %1").arg(row.FieldByName(QStringLiteral("trackid"))->AsInteger()));
    } else {
        copy.Post();
    }
    // The row is left in edit mode on both paths: the caller sets its own field and must call
    // Post.
    row.Edit();
    const QString file = row.FieldByName(QStringLiteral("filename"))->AsString();
    row.FieldByName(QStringLiteral("preview"))->SetAsInteger(1);
    // An empty filename must not wipe a source that is already recorded.
    row.FieldByName(QStringLiteral("sourcefilename"))
        ->SetAsString(file.isEmpty() ? row.FieldByName(QStringLiteral("sourcefilename"))->AsString() : file);
}

} // namespace

// Stores 0 to 5 stars as 0 to 100, so 3.5 becomes 70. Returns false, with nothing written, when
// there is no live main row or the rating is the same already.
bool TMergeContext::SetRating(int trackId, double stars)
{
    int rating;
    if (stars < 0) {
        rating = 0;
    } else if (stars > 5) {
        rating = 100;
    } else {
        // nearbyint follows the thread's rounding mode, so the mode is set here and put back
        // afterwards. 0.125 stars give 2.5 and become 2; 0.375 give 7.5 and become 8.
        const int mode = std::fegetround();
        std::fesetround(FE_TONEAREST); // halves go to the even neighbour
        rating = int(std::nearbyint(stars * 20.0));
        std::fesetround(mode);
    }
    auto q = CreateQuery(TQueryMode::Editable);
    q->SQL = QStringLiteral("select * from title where trackid = ? and main = 1 and deleted = 0");
    q->Params = {trackId};
    q->Open();
    // A NULL rating differs from 0: setting an unrated title to 0 stars still writes.
    if (q->IsEmpty() || (!q->FieldByName(QStringLiteral("rating"))->IsNull() && q->FieldByName(QStringLiteral("rating"))->AsInteger() == rating))
        return false;
    auto copy = CreateQuery(TQueryMode::Editable);
    // The condition matches no row; the query only supplies the columns for appending the copy.
    copy->SQL = QStringLiteral("select * from title where 1=0");
    copy->Open();
    MakePreview(*q, *copy, true, false);
    q->FieldByName(QStringLiteral("rating"))->SetAsInteger(rating);
    q->FieldByName(QStringLiteral("changed"))->SetAsFloat(DatabaseNow());
    q->Post();
    LibraryEvents().PreviewTitles({trackId});
    return true;
}

// An albumId of -1 takes in all albums of the artist.
void TMergeContext::ApplyArtistDefaultGenre(int artistId, int albumId)
{
    QString genre;
    bool force = false, forceSampler = false;
    GetArtistDefaultGenre(artistId, genre, force, forceSampler);
    if (genre.isEmpty())
        return;
    auto q = CreateQuery(TQueryMode::Editable);
    // The order by albumid keeps an album's titles together, so the compilation test below runs
    // once per album, not per title.
    q->SQL = QStringLiteral(" Select *  from title  where artistid = %1 and main = 1 and deleted = 0 %2 order by albumid")
                 .arg(artistId)
                 .arg(albumId == -1 ? QString() : QStringLiteral(" and albumid = %1").arg(albumId));
    q->Open();
    auto copy = CreateQuery(TQueryMode::Editable);
    copy->SQL = QStringLiteral("select * from title where 1=0");
    copy->Open();
    int lastAlbum = -2;
    bool sampler = false;
    for (q->First(); !q->Eof(); q->Next()) {
        const int album = q->FieldByName(QStringLiteral("albumid"))->AsInteger();
        if (album != lastAlbum) {
            lastAlbum = album;
            sampler = force && !forceSampler ? IsSamplerAlbum(album, false) : false;
        }
        const QString current = q->FieldByName(QStringLiteral("genre"))->AsString();
        // An empty genre is filled even on a compilation. With force but not forceSampler, "Pop"
        // becomes "Rock" on an ordinary album and stays on a compilation.
        const bool apply = current.isEmpty() || (force && current != genre && !(sampler && !forceSampler));
        if (!apply)
            continue;
        MakePreview(*q, *copy, false, true);
        q->FieldByName(QStringLiteral("genre"))->SetAsString(genre);
        q->Post();
    }
}

// Filters ids in place and keeps their order. Kind 0 means artists, any other value albums. Ids
// are compared as text after trimming, so "07" does not match 7.
void TMergeContext::KeepIdsWithMetadata(int kind, QStringList& ids)
{
    const QString column = kind == 0 ? QStringLiteral("ArtistID") : QStringLiteral("AlbumID");
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select distinct %1 from MetaData where deleted = 0 order by %1").arg(column);
    q->Open();
    QSet<QString> owners;
    for (; !q->Eof(); q->Next())
        if (!q->Fields(0)->IsNull())
            owners.insert(q->Fields(0)->AsString());
    // Runs backwards because removeAt shifts only the entries behind i, which are checked already.
    for (qsizetype i = ids.size() - 1; i >= 0; --i)
        if (!owners.contains(ids.at(i).trimmed()))
            ids.removeAt(i);
}
