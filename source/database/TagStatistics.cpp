// Tag assignments of titles, the tag lists the views ask for and the tag
// statistics.
#include "database/TagSupport.h"

#include "core/Logging.h"
#include "core/LibraryEvents.h"
#include "core/UnicodeCompare.h"
#include "database/Connection.h"
#include "database/Query.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <algorithm>

namespace {

const char* const kSender = "TTagSupport";

// Titles gained or lost tags: both kinds of rows changed, and uncommitted
// changes exist.
void Notify(const QList<int>& trackIds, const QList<int>& tagIds)
{
    LibraryEvents().PreviewTagAssignments(ToLibraryIds(trackIds), ToLibraryIds(tagIds));
}

// A null callback is skipped, so callers need no test of their own. Position and maximum both -1
// mark the end of a run of reports.
void SafeProgress(const TTagProgress& progress, int position, int maximum)
{
    if (progress)
        RunLogged([&] { progress(position, maximum); });
}

// Runs a statement over a track list in batches: the first covers positions
// 0..batch, every further one the next batch positions.
template <typename F>
void ForEachBatch(const QList<int>& tracks, int batch, F f)
{
    // Both ends are inclusive, so a full first batch holds one track more than the later ones.
    // 1200 tracks with batch 500 give 0..500, 501..1000 and 1001..1199. For an empty list f is not
    // called.
    int first = 0;
    int last = std::min<int>(batch, int(tracks.size()) - 1);
    int number = 0;
    while (first < tracks.size()) {
        f(first, last, number++);
        first = last + 1;
        last = std::min<int>(last + batch, int(tracks.size()) - 1);
    }
}

// Both conditions begin with "and", so they have to follow another condition. The columns carry no
// table name because TagsOfTracksSQL uses the same text on Tags and on TagRel.
QString DeletedCondition(bool includeDeleted) { return includeDeleted ? QString() : QStringLiteral(" and deleted = 0"); }
QString PreviewCondition(bool includePreview) { return includePreview ? QString() : QStringLiteral(" and preview = 0"); }

// Expects the id in column 0 and the name in column 1, as TagsOfTracksSQL selects them. Rows are
// appended, so a caller that wants nothing else in the list clears it first.
void ReadTagRows(const QString& sql, TTagList& list)
{
    auto q = OpenQuery(TQueryMode::ReadOnly, sql);
    list.reserve(std::max<qsizetype>(25, list.size() + q->RecordCount()));
    for (; !q->Eof(); q->Next())
        list.append({q->Fields(1)->AsString(), q->Fields(0)->AsInteger()});
}

// Puts the whole list into one condition, without the batches that GetTrackIDCondition serves. The
// list must not be empty; GetTagsOfTracks checks that before it calls.
QString TracksPart(const QList<int>& tracks)
{
    if (tracks.size() == 1)
        return QStringLiteral(" TrackID = ") + QString::number(tracks.first());
    QStringList ids;
    for (int t : tracks)
        ids << QString::number(t);
    return QStringLiteral(" TrackID in (") + ids.join(QLatin1Char(',')) + QStringLiteral(") ");
}

// Turns the two flags into a filter on groups: 1 holds the libraries, 2 the system tags, and a
// user tag is in neither. With both flags set there is no filter, so system tags come through as
// well. With neither set there is nothing to ask for, and it raises.
QString KindCondition(bool libraries, bool userTags)
{
    if (libraries && userTags)
        return QString();
    if (libraries)
        return QStringLiteral(" and tagid in (select tagid from grouprel where groupid = 1) ");
    if (userTags)
        return QStringLiteral(" and tagid not in (select tagid from grouprel where groupid in (1, 2)) ");
    throw EMelomark(QStringLiteral("Invalid settings"));
}

// The deleted and preview conditions apply twice, to the assignment in TagRel and to the tag's own
// row. A live assignment of a tag that is itself flagged deleted is therefore left out unless
// includeDeleted is set. Because the assignments sit in a subquery, a tag that several titles
// share comes back once.
QString TagsOfTracksSQL(const QString& tracksPart, bool includeDeleted, bool includePreview, const QString& kind)
{
    const QString d = DeletedCondition(includeDeleted);
    const QString p = PreviewCondition(includePreview);
    return QStringLiteral(" Select tagid, TagName  from Tags  where tagid in    (      select TagID      from TagRel      where")
        + tracksPart + d + p + QStringLiteral("   )") + kind + d + p + QStringLiteral(" order by TagName ");
}

} // namespace

// Adds the assignment as a preview, or revives its row if that is flagged deleted. A row that is
// already live is left as it is, so a repeated call adds nothing.
void TTagSupport::AddTagToTrack(int trackId, int tagId)
{
    auto q = OpenQuery(TQueryMode::Editable, QStringLiteral(" select *  from TagRel  where TrackID = %1   and TagID   = %2").arg(trackId).arg(tagId));
    if (q->IsEmpty()) {
        q->Append();
        q->FieldByName(QStringLiteral("TrackID"))->SetAsInteger(trackId);
        q->FieldByName(QStringLiteral("TagID"))->SetAsInteger(tagId);
        q->FieldByName(QStringLiteral("preview"))->SetAsInteger(1);
        q->FieldByName(QStringLiteral("deleted"))->SetAsInteger(0);
        q->Post();
        Notify({trackId}, {tagId});
        return;
    }
    if (q->FieldByName(QStringLiteral("deleted"))->AsBoolean()) {
        q->Edit();
        q->FieldByName(QStringLiteral("deleted"))->SetAsInteger(0);
        q->FieldByName(QStringLiteral("preview"))->SetAsInteger(1);
        q->Post();
    }
}

void TTagSupport::AddTagsToTrack(int trackId, TTagList& tags) { AddTagsToTracks({trackId}, tags); }

// Finds out first which pairs of track and tag have a row already, revives those flagged deleted,
// and then inserts the pairs that have none. Looking the rows up in batches saves one query for
// each pair.
void TTagSupport::AddTagsToTracks(const QList<int>& tracks, TTagList& tags, const TTagProgress& progress)
{
    if (tracks.isEmpty() || tags.isEmpty())
        return;
    // Has to come first: the ids collected below and those in the tag condition are read from the
    // list this call works on.
    GetTagIDs(tags, true);
    QList<int> tagIds;
    for (const TTagEntry& e : tags)
        if (e.Id != 0 && !tagIds.contains(e.Id))
            tagIds << e.Id;
    if (tagIds.isEmpty())
        return;
    // Packs both ids into one number, the track in the upper half: track 5 and tag 7 give 5 * 2^32
    // + 7 = 21474836487. The cast to quint32 keeps a negative tag id from spilling into the
    // track's half.
    auto key = [](qint64 track, qint64 tag) { return (track << 32) ^ quint32(tag); };
    // Pairs still to insert, in the order they were asked for.
    QHash<qint64, int> pending;
    // QHash has no fixed order of iteration, so the order lives in this list, while pending tells
    // which of its pairs still lack a row.
    QList<QPair<int, int>> order;
    for (int t : tracks)
        for (int g : tagIds)
            if (!pending.contains(key(t, g))) {
                pending.insert(key(t, g), int(order.size()));
                order.append({t, g});
            }
    // The number of batches times 500, in step with ForEachBatch, whose first batch takes one
    // track more. 1200 tracks give (1698 / 500) * 500 = 1500, and 501 tracks still make one batch,
    // hence 500.
    const int total = ((int(tracks.size()) - 1 + 499) / 500) * 500;
    SafeProgress(progress, 0, total);
    const QString tagCondition = GetTagIDCondition(tags);
    ForEachBatch(tracks, 500, [&](int first, int last, int number) {
        auto q = OpenQuery(TQueryMode::Editable, QStringLiteral("select * from TagRel where ") + GetTrackIDCondition(tracks, first, last)
                                  + QStringLiteral(" and ") + tagCondition);
        SafeProgress(progress, number * 500, total);
        QSet<qint64> seen;
        const int rows = q->RecordCount();
        int row = 0;
        for (; !q->Eof(); q->Next(), ++row) {
            if (rows > 0)
                SafeProgress(progress, number * 500 + int(double(row) / rows * 500), total);
            const qint64 k = key(q->FieldByName(QStringLiteral("TrackID"))->AsInteger(),
                                 q->FieldByName(QStringLiteral("TagID"))->AsInteger());
            const bool deleted = q->FieldByName(QStringLiteral("deleted"))->AsBoolean();
            // The first row of a pair is kept or revived and any further one is flagged, so one
            // live row remains. If the first is deleted and the second live, they change places.
            if (seen.contains(k)) {
                // A second row of the same pair.
                if (!deleted) {
                    q->Edit();
                    q->FieldByName(QStringLiteral("deleted"))->SetAsInteger(1);
                    q->Post();
                }
                continue;
            }
            seen.insert(k);
            // Done for revived rows as well as live ones: what is left in pending has no row at
            // all.
            pending.remove(k);
            if (deleted) {
                q->Edit();
                q->FieldByName(QStringLiteral("deleted"))->SetAsInteger(0);
                q->FieldByName(QStringLiteral("preview"))->SetAsInteger(1);
                q->Post();
            }
        }
    });
    SafeProgress(progress, -1, -1);
    const int todo = int(pending.size());
    int done = 0;
    QList<int> insertedTracks;
    for (const auto& pair : order) {
        if (!pending.contains(key(pair.first, pair.second)))
            continue;
        GlobalConnection->Execute(QStringLiteral("insert into tagrel (trackid, tagid, preview, deleted) values (%1, %2, 1,0)")
                                      .arg(pair.first)
                                      .arg(pair.second));
        insertedTracks << pair.first;
        ++done;
        // Up to 250 inserts run without a second series of progress reports.
        if (todo > 250)
            SafeProgress(progress, done, todo);
    }
    if (todo > 250)
        SafeProgress(progress, -1, -1);
    // A track stands in insertedTracks once for each tag it gained, so ids can repeat. tagIds
    // holds all the tags asked for, including those a track had before.
    if (!insertedTracks.isEmpty())
        Notify(insertedTracks, tagIds);
}

// Takes two steps. The update flags the row as deleted; the delete then drops rows that are both
// preview and deleted. An assignment that was just a preview is gone afterwards, while one with
// preview = 0 stays as a flagged row. The delete names no track, so it clears such rows for the
// whole library.
void TTagSupport::RemoveTagFromTrack(int trackId, int tagId)
{
    auto q = CreateQuery(TQueryMode::Editable);
    q->SQL = QStringLiteral(" update tagrel  set deleted = 1  where trackid = %1   and tagid = %2").arg(trackId).arg(tagId);
    if (q->ExecSQL() > 0)
        Notify({trackId}, {tagId});
    GlobalConnection->Execute(QStringLiteral("delete from TagRel where deleted=1 and preview=1"));
}

void TTagSupport::RemoveTagsFromTracks(const QList<int>& tracks, TTagList& tags)
{
    if (tracks.isEmpty() || tags.isEmpty())
        return;
    GetTagIDs(tags, true);
    const QString tagCondition = GetTagIDCondition(tags);
    bool changed = false;
    ForEachBatch(tracks, 800, [&](int first, int last, int) {
        auto q = CreateQuery(TQueryMode::Editable);
        q->SQL = QStringLiteral("update TagRel set deleted = 1 where ") + GetTrackIDCondition(tracks, first, last)
            + QStringLiteral(" and ") + tagCondition;
        // ExecSQL has to stand on the left: || stops at the first true value, so with changed in
        // front the batches after the first hit would not be run.
        changed = q->ExecSQL() > 0 || changed;
    });
    // The update returns no more than a number of rows, so all the given tracks and tags are
    // reported and not just the pairs that changed.
    if (changed) {
        QList<int> tagIds;
        for (const TTagEntry& e : tags)
            tagIds << e.Id;
        Notify(tracks, tagIds);
    }
    GlobalConnection->Execute(QStringLiteral("delete from TagRel where deleted=1 and preview=1"));
}

void TTagSupport::RemoveTagsOfTracks(const QList<int>& tracks)
{
    if (tracks.isEmpty())
        return;
    bool changed = false;
    // There is no tag condition here, so libraries and system tags are taken off the titles along
    // with the user tags.
    ForEachBatch(tracks, 800, [&](int first, int last, int) {
        auto q = CreateQuery(TQueryMode::Editable);
        q->SQL = QStringLiteral("update TagRel set deleted = 1 where ") + GetTrackIDCondition(tracks, first, last);
        changed = q->ExecSQL() > 0 || changed;
    });
    // Every tag of these titles: which tags they were is not known here.
    if (changed)
        Notify(tracks, {});
    GlobalConnection->Execute(QStringLiteral("delete from TagRel where deleted=1 and preview=1"));
}

// Flags the rows and does no more: unlike RemoveTagsOfTracks it sends no notification, and rows
// that are both preview and deleted stay until a later removal clears them.
void TTagSupport::DeleteTagsOfTrack(int trackId)
{
    GlobalConnection->Execute(QStringLiteral("update Tagrel set deleted = 1 where trackid = %1").arg(trackId));
}

// Removes the rows themselves, live and flagged alike, so AddTagToTrack finds nothing to revive
// afterwards.
void TTagSupport::DeleteTagRows(int tagId)
{
    GlobalConnection->Execute(QStringLiteral("delete from Tagrel where tagid = %1").arg(tagId));
}

// Takes the live tags off the source, merges them with those the target has, and appends the rest.
// Example: the source has tag 3 with preview 0 and tag 5 with preview 1, the target has tag 3 as a
// preview. Source row 3 is flagged deleted and source row 5 removed; target row 3 gets preview 0,
// and tag 5 is appended with preview 1.
void TTagSupport::MoveTagsToTrack(int fromTrackId, int toTrackId)
{
    struct Flags {
        int Preview;
        int Deleted;
    };
    // Keyed by tag, so several rows of one tag shrink to a single entry. As the rows are read from
    // the end, the one nearest the start has the last word.
    QMap<int, Flags> remembered;
    {
        auto q = OpenQuery(TQueryMode::Editable, QStringLiteral("select * from tagrel where trackid = %1 and deleted = 0").arg(fromTrackId));
        // From the end, so that deleting a row never moves the cursor back.
        for (int i = q->RecordCount(); i >= 1; --i) {
            q->SetRecNo(i);
            const int tag = q->FieldByName(QStringLiteral("tagid"))->AsInteger();
            const bool preview = q->FieldByName(QStringLiteral("preview"))->AsBoolean();
            remembered.insert(tag, {preview ? 1 : 0, q->FieldByName(QStringLiteral("deleted"))->AsBoolean() ? 1 : 0});
            // Same outcome as in RemoveTagFromTrack: a preview row disappears, and a row with
            // preview = 0 stays behind flagged as deleted.
            if (preview) {
                q->Delete();
            } else {
                q->Edit();
                q->FieldByName(QStringLiteral("deleted"))->SetAsInteger(1);
                q->Post();
            }
        }
    }
    auto q = OpenQuery(TQueryMode::Editable, QStringLiteral("select * from tagrel where trackid = %1 and deleted = 0").arg(toTrackId));
    for (; !q->Eof(); q->Next()) {
        const int tag = q->FieldByName(QStringLiteral("tagid"))->AsInteger();
        auto it = remembered.find(tag);
        if (it == remembered.end())
            continue;
        // An assignment that was no preview on the source must not become one through the move, so
        // the target's row gives up its preview flag.
        if (q->FieldByName(QStringLiteral("preview"))->AsBoolean() && it->Preview == 0) {
            q->Edit();
            q->FieldByName(QStringLiteral("preview"))->SetAsInteger(0);
            q->Post();
        }
        // Tags that the target has leave the map, so the loop below cannot append a second row for
        // them.
        remembered.erase(it);
    }
    QList<int> moved;
    for (auto it = remembered.cbegin(); it != remembered.cend(); ++it) {
        q->Append();
        q->FieldByName(QStringLiteral("trackid"))->SetAsInteger(toTrackId);
        q->FieldByName(QStringLiteral("tagid"))->SetAsInteger(it.key());
        q->FieldByName(QStringLiteral("preview"))->SetAsInteger(it->Preview);
        q->FieldByName(QStringLiteral("deleted"))->SetAsInteger(it->Deleted);
        q->Post();
        moved << it.key();
    }
    if (!moved.isEmpty())
        Notify({fromTrackId, toTrackId}, moved);
}

bool TTagSupport::TrackHasTag(int trackId, int tagId)
{
    auto q = OpenQuery(TQueryMode::ReadOnly, QStringLiteral(" select *  from TagRel  where TrackID = %1   and TagID   = %2   and deleted = 0")
                              .arg(trackId)
                              .arg(tagId));
    return !q->IsEmpty();
}

void TTagSupport::GetTracksOfTag(int tagId, QList<int>& tracks)
{
    tracks.clear();
    // Several rows of one pair can exist, as AddTagsToTracks also allows for; distinct lists the
    // track once.
    auto q = OpenQuery(TQueryMode::ReadOnly, QStringLiteral("Select distinct TrackID from TagRel where TagID=%1 and deleted = 0").arg(tagId));
    tracks.reserve(std::max(10, q->RecordCount()));
    for (; !q->Eof(); q->Next())
        tracks << q->Fields(0)->AsInteger();
}

void TTagSupport::GetTagsOfTrack(int trackId, bool includeDeleted, TTagList& list, bool libraries, bool userTags,
                                 bool includePreview)
{
    list.clear();
    ReadTagRows(TagsOfTracksSQL(QStringLiteral(" TrackID = ") + QString::number(trackId), includeDeleted,
                                includePreview, KindCondition(libraries, userTags)),
                list);
}

void TTagSupport::GetTagsOfTracks(const QList<int>& tracks, bool includeDeleted, TTagList& list, bool libraries,
                                  bool userTags, bool includePreview)
{
    if (tracks.isEmpty())
        return;
    list.clear();
    ReadTagRows(TagsOfTracksSQL(TracksPart(tracks), includeDeleted, includePreview, KindCondition(libraries, userTags)),
                list);
}

void TTagSupport::GetLibrariesOfTrack(int trackId, bool includeDeleted, TTagList& list, bool includePreview)
{
    GetTagsOfTrack(trackId, includeDeleted, list, true, false, includePreview);
}

void TTagSupport::GetUserTagsOfTracks(const QList<int>& tracks, bool includeDeleted, TTagList& list,
                                      bool includePreview)
{
    GetTagsOfTracks(tracks, includeDeleted, list, false, true, includePreview);
}

void TTagSupport::GetUserTagTextOfTrack(int trackId, bool includeDeleted, QString& text, bool includePreview)
{
    TTagList list;
    GetTagsOfTrack(trackId, includeDeleted, list, false, true, includePreview);
    text = TagNamesToText(list);
}

// Group -1 asks for tags that belong to no group at all. That is narrower than the user tags of
// KindCondition, which leaves out just groups 1 and 2.
void TTagSupport::GetTagsOfTrackInGroup(int trackId, bool includeDeleted, TTagList& list, int groupId,
                                        bool includePreview)
{
    const QString kind = groupId == -1
        ? QStringLiteral("  and tagid not in    (      select tagid      from grouprel    ) ")
        : QStringLiteral("  and tagid in    (      select tagid      from grouprel      where groupid = %1   ) ").arg(groupId);
    list.clear();
    ReadTagRows(TagsOfTracksSQL(QStringLiteral(" TrackID = ") + QString::number(trackId), includeDeleted,
                                includePreview, kind),
                list);
}

bool TTagSupport::ListHasTagID(int tagId, const TTagList& list)
{
    return std::any_of(list.begin(), list.end(), [tagId](const TTagEntry& e) { return e.Id == tagId; });
}

// Lists the user tags by name, each with the number of its live assignments. The entries carry
// that number in Id, in place of a tag id, so the list must not be handed to methods that read
// ids, such as GetTagIDCondition or ListHasTagID.
void TTagSupport::GetTagStats(TTagList& list)
{
    list.clear();
    QElapsedTimer timer;
    timer.start();
    // The destructor writes the line, so the time is logged when an exception leaves the method
    // too. timer is declared before this object and therefore outlives the reference.
    struct LogAtEnd {
        QElapsedTimer& t;
        ~LogAtEnd()
        {
            WriteLog(kSender, LOG_DEBUG, QStringLiteral("GetTagStats took %1 s").arg(t.elapsed() / 1000.0, 0, 'f', 3));
        }
    } logAtEnd{timer};
    const QString c = QStringLiteral(" and tagid <> 1 and tagid not in (select tagid from grouprel where groupid in (1, 2)) ");
    // A second filter, by name: a tag whose name is in this list is left out even if its id passes
    // the condition above.
    TTagList special;
    GetTagList(true, true, special);
    QSet<QString> specialNames;
    for (const TTagEntry& e : special)
        specialNames.insert(e.Name);
    QSet<int> counted;
    auto q = OpenQuery(TQueryMode::ReadOnly, QStringLiteral(" Select TagID, count(TagID) as anz  from tagrel  where deleted = 0 ") + c
                              + QStringLiteral(" group by TagID "));
    for (; !q->Eof(); q->Next()) {
        const int id = q->Fields(0)->AsInteger();
        if (id == 0)
            continue;
        // Recorded before the name is looked up, so that a tag which is skipped or whose name
        // cannot be read is not listed with 0 by the second query.
        counted.insert(id);
        try {
            const QString name = GetTagName(id);
            if (!specialNames.contains(name))
                list.append({name, q->Fields(1)->AsInteger()});
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("GetTagStats"), &e);
        }
    }
    // The grouped query has no row for a tag without live assignments. This one adds those tags
    // with the count 0.
    auto all = OpenQuery(TQueryMode::ReadOnly, QStringLiteral(" Select tagid, tagname  from tags  where deleted = 0 ") + c);
    for (; !all->Eof(); all->Next()) {
        const int id = all->Fields(0)->AsInteger();
        if (id == 0 || counted.contains(id))
            continue;
        const QString name = all->Fields(1)->AsString();
        if (!specialNames.contains(name))
            list.append({name, 0});
    }
    // The two queries deliver their rows one after the other, so the order by name is made here.
    // Names that compare as equal keep the order in which they were appended.
    std::stable_sort(list.begin(), list.end(),
                     [](const TTagEntry& a, const TTagEntry& b) { return CompareTextWide(a.Name, b.Name) < 0; });
}

// The left join keeps an assignment whose title is missing, deleted or not a main title, as a row
// of nulls. count and sum pass over nulls: three assignments, one of them to a deleted title, give
// anz = 2.
QString TTagSupport::GetTrackStatsSQL(int tagId)
{
    // The bytes are summed as stored: dividing each row by 1024 first would
    // drop up to a kilobyte per title.
    return QStringLiteral(" Select count(title.trackid) as anz, sum(title.filesize) as sumbytes, sum(title.duration) as "
                          "sumduration   from TagRel   left join title on     title.trackid = tagrel.trackid     and "
                          "title.main=1     and title.deleted=0   where     tagrel.TagID=%1    and tagrel.deleted = 0")
        .arg(tagId);
}

void TTagSupport::GetTrackStatsOfTag(int tagId, int& count, double& duration, double& size)
{
    // An aggregate without group by returns exactly one row, so the fields are read without a test
    // for Eof. For a tag without matching titles the sums are null and become 0.0 here, while the
    // count is 0 by itself.
    auto q = OpenQuery(TQueryMode::ReadOnly, GetTrackStatsSQL(tagId));
    count = q->FieldByName(QStringLiteral("anz"))->AsInteger();
    size = q->FieldByName(QStringLiteral("sumbytes"))->IsNull() ? 0.0 : q->FieldByName(QStringLiteral("sumbytes"))->AsFloat();
    duration = q->FieldByName(QStringLiteral("sumduration"))->IsNull()
        ? 0.0
        : q->FieldByName(QStringLiteral("sumduration"))->AsFloat();
}

// Each pair is an album id and the number of assignments of the tag among that album's titles.
// Titles that are deleted or not main do not count, and an album without a matching title has no
// entry.
void TTagSupport::GetAlbumCountsOfTag(int tagId, QList<QPair<int, int>>& list)
{
    list.clear();
    auto q = OpenQuery(TQueryMode::ReadOnly, QStringLiteral(" Select title.albumid, count(title.albumid) as anz  from TagRel, title  where "
                                         "tagrel.TagID=%1   and tagrel.deleted = 0    and title.trackid = tagrel.trackid "
                                         "   and title.main=1    and title.deleted = 0  group by title.albumid")
                              .arg(tagId));
    list.reserve(std::max(10, q->RecordCount()));
    for (; !q->Eof(); q->Next())
        list.append({q->Fields(0)->AsInteger(), q->Fields(1)->AsInteger()});
}

QString TTagSupport::GetTagIDCondition(const TTagList& list)
{
    return QStringLiteral(" (tagid in (") + TagIDsToText(list) + QStringLiteral(")) ");
}

// first and last are both inclusive, as ForEachBatch passes them, and the loop stops at the end of
// the list. Positions 0 to 2 of the tracks 4, 7, 9, 12 give " (trackid in (4,7,9)) ". The spaces
// at both ends let callers put the text straight after "where" or "and".
QString TTagSupport::GetTrackIDCondition(const QList<int>& tracks, int first, int last)
{
    QStringList ids;
    for (int i = first; i <= last && i < tracks.size(); ++i)
        ids << QString::number(tracks.at(i));
    return QStringLiteral(" (trackid in (") + ids.join(QLatin1Char(',')) + QStringLiteral(")) ");
}

// Ids 4 and 7 give "4,7", and an empty list gives an empty text. The ids are taken as they stand,
// so tags known by name alone have to go through GetTagIDs first.
QString TTagSupport::TagIDsToText(const TTagList& list)
{
    QStringList ids;
    for (const TTagEntry& e : list)
        ids << QString::number(e.Id);
    return ids.join(QLatin1Char(','));
}
