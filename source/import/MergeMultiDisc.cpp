// Albums of several discs: one album row per disc, named "Name (disc N)" with
// disc number and count in their columns. These operations keep names and
// numbers of one album's discs in step.
#include "import/Merge.h"
#include "import/MergeMaintenance.h"
#include "import/MergeRenames.h"
#include "import/MergeLikeLiteral.h"

#include "core/LibraryEvents.h"
#include "core/Logging.h"
#include "core/ProgramState.h"
#include "database/Connection.h"
#include "database/AlbumNames.h"
#include "database/DBRegistry.h"
#include "database/DatabaseFile.h"
#include "database/NameForms.h"
#include "database/RowLookup.h"
#include "import/MergeRenameCommon.h"
#include "database/Query.h"

#include <QDateTime>
#include <QMap>

namespace {

// The disc part of an album name when it is one, else empty.
QString DiscPartOf(const QString& name)
{
    const QString d = TMergeContext::GetDiscSuffix(name, true);
    return TMergeContext::IsDiscToken(d) ? d : QString();
}

// The subtitle is appended with nothing in between, so it has to bring its own separator. With the
// token "disc" and number 2, a plain part "disc 02" becomes "disc 2".
QString CanonicalDiscPart(int number, const QString& presentPart)
{
    return DiscIDToken() + QLatin1Char(' ') + QString::number(number) + TMergeContext::GetDiscSubtitle(presentPart);
}

// Takes the callbacks out of the context for one scope and gives them back at its end, also when
// an exception leaves the scope. Nested operations on the context then find nothing to report to,
// while the owner of the pause still reports through the members held here, such as
// pause.progress. The context must outlive this object, which keeps a reference to it.
struct TCallbackPause {
    TMergeContext& m;
    decltype(TMergeContext::OnStatus) status;
    decltype(TMergeContext::OnFolder) folder;
    decltype(TMergeContext::OnFile) file;
    decltype(TMergeContext::OnTitleImported) titleImported;
    decltype(TMergeContext::OnImportError) importError;
    decltype(TMergeContext::OnProgress) progress;
    decltype(TMergeContext::OnTimeUpdate) timeUpdate;
    explicit TCallbackPause(TMergeContext& e)
        : m(e), status(std::move(e.OnStatus)), folder(std::move(e.OnFolder)), file(std::move(e.OnFile)),
          titleImported(std::move(e.OnTitleImported)), importError(std::move(e.OnImportError)),
          progress(std::move(e.OnProgress)), timeUpdate(std::move(e.OnTimeUpdate))
    {
        // Moving from a callable need not leave it empty, so each one is cleared by hand.
        m.OnStatus = nullptr;
        m.OnFolder = nullptr;
        m.OnFile = nullptr;
        m.OnTitleImported = nullptr;
        m.OnImportError = nullptr;
        m.OnProgress = nullptr;
        m.OnTimeUpdate = nullptr;
    }
    ~TCallbackPause()
    {
        // The closing call passes -1, -1, which the loops below never send, since their position
        // starts at 0. It has to come before the moves, which take the callback away from this
        // object.
        if (progress)
            progress(-1, -1);
        m.OnStatus = std::move(status);
        m.OnFolder = std::move(folder);
        m.OnFile = std::move(file);
        m.OnTitleImported = std::move(titleImported);
        m.OnImportError = std::move(importError);
        m.OnProgress = std::move(progress);
        m.OnTimeUpdate = std::move(timeUpdate);
    }
};

} // namespace

// The first pass reads the albums with the disc token and queues the groups whose names, numbers
// or counts disagree. The second takes the disc count of each queued group from the names and
// writes numbers and names through previews. The last sets preview albums without a disc part to
// disc 1 of 1. With onlyPreview the first pass looks at preview rows alone, yet the second takes
// in committed discs of the same group, so that the whole set agrees.
void TMergeMaintenance::NormalizeDiscNumbers(bool onlyPreview, bool commitInBetween)
{
    TCallbackPause pause(C);
    const QString token = DiscIDToken();
    const QString tokenPattern = QStringLiteral("%(") + LikeLiteral(token.toUpper()) + QStringLiteral(" %)");
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select album.albumname, album.artistid, album.folderid, album.disccount, album.discnumber, "
                            "folders.SamplerFolder from album, folders where album.main=1 %1 and album.deleted = 0 "
                            "and album.AlbumNameCI like ? escape '!' and folders.folderid = album.folderid "
                            "and folders.deleted = 0 and album.folderid <> 3 "
                            "order by album.folderid, album.artistid, album.albumname")
                 .arg(onlyPreview ? QStringLiteral(" and album.preview=1 ") : QString());
    q->Params = {tokenPattern};
    q->Open();

    struct TGroup {
        int folder = 0, artist = 0;
        QString base;
    };
    // Key: folder, artist and upper-case base name; sorted, duplicates ignored.
    QMap<QString, TGroup> queue;
    QString key;
    TGroup group;
    int groupCount = 0;
    bool consistent = true, allOnes = false, open = false;
    // Judges the group just read. It is queued when a check failed, when its discs all claim
    // number 1, or when an album with the bare base name exists beside the numbered ones. It runs
    // when the key changes and once more after the loop, for the last group.
    auto close = [&] {
        if (!open)
            return;
        if (!consistent || allOnes || C.AlbumExists(group.base, group.artist, QString()))
            queue.insert(QStringLiteral("%1\t%2\t%3").arg(group.folder).arg(group.artist).arg(group.base.toUpper()), group);
    };
    for (; !q->Eof(); q->Next()) {
        const QString name = q->Fields(0)->AsString();
        const int folder = q->Fields(2)->AsInteger();
        const int count = q->Fields(3)->AsInteger();
        const int number = q->Fields(4)->AsInteger();
        const bool samplerFolder = q->Fields(5)->AsBoolean();
        int artist = q->Fields(1)->AsInteger();
        // In a sampler folder the artist is no part of the group, so discs by different artists
        // share the key with -1. Elsewhere -1 would make the second pass drop its artist
        // condition, so the run stops here, before anything is written.
        if (samplerFolder)
            artist = -1;
        else if (artist == -1)
            throw EMelomark(QStringLiteral("Invalid artistid (-1) for non-sampler album %1 in folder %2").arg(name, QString::number(folder)));
        const QString base = GetAlbumNameWithoutDisc(name);
        const QString part = DiscPartOf(name);
        const QString k = QStringLiteral("%1\t%2\t%3").arg(folder).arg(artist).arg(base);
        // A group is a run of neighbouring rows with one key, hence the sort order of the query.
        // This key respects case and the one of the queue does not: "Live" and "LIVE" are judged
        // apart but worked on once.
        if (!open || k != key) {
            close();
            key = k;
            group = {folder, artist, base};
            groupCount = count;
            consistent = true;
            // A lone "Live (disc 1)" stored as disc 1 of 2 passes the checks below, but this flag
            // queues it. The second pass then finds 1 as the highest number and renames the album
            // to "Live".
            allOnes = count > 1;
            open = true;
        }
        if (consistent && count != groupCount)
            consistent = false;
        if (consistent && number > groupCount)
            consistent = false;
        // Once the number or the count is above 1, the name must show the stored number in
        // canonical form: disc 2 named "disc 02" or "disc 3" fails.
        if (consistent && (number > 1 || groupCount > 1) && part != CanonicalDiscPart(number, part))
            consistent = false;
        // Disc 1 of 1 needs no disc part, but one with a subtitle is let through.
        if (consistent && number == 1 && count == 1 && !part.isEmpty() && GetDiscSubtitle(part).isEmpty())
            consistent = false;
        if (number != 1)
            allOnes = false;
    }
    close();

    // Times are fractions of a day, so 0.5 means twelve hours; the time callback gets its values
    // in this unit.
    const double start = double(QDateTime::currentMSecsSinceEpoch()) / 86400000.0;
    bool committed = false, posted = false;
    int i = 0;
    const int n = int(queue.size());
    for (const TGroup& g : queue) {
        if (pause.progress)
            pause.progress(i, n - 1);
        // Commits after 150 groups, and below after 150 albums of one group, keep the transaction
        // small. If one took place, the rest is committed at the end as well; otherwise this
        // method leaves the commit to its caller.
        if (commitInBetween && i > 0 && i % 150 == 0) {
            GlobalConnection->CommitTrans();
            committed = true;
        }
        auto a = CreateQuery(TQueryMode::ReadOnly);
        const QString upperBase = LikeLiteral(g.base.toUpper());
        a->SQL = QStringLiteral("select albumid, albumname, discnumber, disccount, preview, artistid from album "
                                "where main=1 and deleted = 0 and folderid = %1%2 "
                                "and ((AlbumNameCI like ? escape '!') or (AlbumNameCI like ? escape '!'))")
                     .arg(g.folder)
                     .arg(g.artist == -1 ? QString() : QStringLiteral(" and artistid = %1").arg(g.artist));
        a->Params = {upperBase + QStringLiteral(" (") + LikeLiteral(token.toUpper()) + QStringLiteral(" %)"), upperBase};
        a->Open();
        QList<int> ids;
        // The count comes from the names, not from the stored columns. If "Live (disc 1)" and
        // "Live (disc 3)" are the only discs, both get a count of 3.
        int discs = 1;
        for (; !a->Eof(); a->Next()) {
            ids << a->Fields(0)->AsInteger();
            const QString part = DiscPartOf(a->Fields(1)->AsString());
            if (!part.isEmpty())
                discs = std::max(discs, GetDiscNumberFromText(part));
        }
        for (int j = 0; j < ids.size(); ++j) {
            if (commitInBetween && j > 0 && j % 150 == 0) {
                GlobalConnection->CommitTrans();
                committed = true;
            }
            // Read again for its present state, because the rename of an earlier disc may have
            // changed it; an id without a current row is skipped.
            auto r = CreateQuery(TQueryMode::ReadOnly);
            r->SQL = QStringLiteral("select albumname, discnumber, disccount, preview, artistid from album "
                                    "where albumid = %1 and main=1 and deleted=0").arg(ids.at(j));
            r->Open();
            if (r->Eof())
                continue;
            const QString name = r->Fields(0)->AsString();
            const QString part = DiscPartOf(name);
            // The number in the name wins over the column, and 0 is taken as 1. A bare "Live" with
            // number 0 beside "Live (disc 2)" thus becomes "Live (disc 1)".
            int disc = part.isEmpty() ? r->Fields(1)->AsInteger() : GetDiscNumberFromText(part);
            if (disc == 0)
                disc = 1;
            const QString newPart = disc == 1 && discs == 1 ? QString() : CanonicalDiscPart(disc, part);
            const bool preview = r->Fields(3)->AsInteger() != 0;
            const int oldNumber = r->Fields(1)->AsInteger(), oldCount = r->Fields(2)->AsInteger();
            const QVariant artistId = r->Fields(4)->AsInteger();
            bool setNumbers = false;
            // A preview row is changed in place. A committed row whose numbers or name are off
            // first gets a preview copy, and the update below asks for preview=1 so that the
            // change lands there. This relies on the copy having the same album id.
            if (preview) {
                setNumbers = oldCount != discs || oldNumber != disc;
            } else if (!(oldCount != 0 && oldCount == discs && oldNumber == disc && part == newPart)) {
                C.CopyAlbumToPreview(ids.at(j));
                setNumbers = true;
                posted = true;
            }
            if (setNumbers)
                GlobalConnection->Execute(QStringLiteral("update album set disccount = %1, discnumber = %2 where albumid = %3 "
                                                         "and main=1 and deleted=0 and preview=1")
                                              .arg(discs)
                                              .arg(disc)
                                              .arg(ids.at(j)));
            if (newPart != part) {
                const QString newName = newPart.isEmpty() ? g.base : g.base + QStringLiteral(" (") + newPart + QLatin1Char(')');
                m_renames.RenameAlbum(artistId, ids.at(j), g.folder, newName, g.artist == -1, true, false, false);
            }
        }
        if (pause.timeUpdate) {
            const double elapsed = double(QDateTime::currentMSecsSinceEpoch()) / 86400000.0 - start;
            pause.timeUpdate(elapsed, i + 1 >= n ? 0 : std::max(0.0, (n - 1) * elapsed / (i + 1) - elapsed));
        }
        ++i;
    }
    if (committed)
        GlobalConnection->CommitTrans();
    // Albums whose name carries a disc part of another word ("Live (CD 2)")
    // keep the numbers from their tags; only albums without any disc part
    // become disc 1 of 1.
    QStringList keep;
    {
        auto k = CreateQuery(TQueryMode::ReadOnly);
        k->SQL = QStringLiteral("select albumid, albumname from album where album.main=1 and preview=1 and deleted = 0 "
                                "and NOT (album.AlbumNameCI like ? escape '!')");
        k->Params = {tokenPattern};
        k->Open();
        for (; !k->Eof(); k->Next())
            if (!DiscPartOf(k->Fields(1)->AsString()).isEmpty())
                keep << QString::number(k->Fields(0)->AsInteger());
    }
    auto u = CreateQuery(TQueryMode::ReadOnly);
    // Covers preview albums in no queued group too. The clause with the ids to keep is left out
    // when there are none.
    u->SQL = QStringLiteral("update album set disccount = 1, discnumber = 1 where album.main=1 and preview=1 and deleted = 0 "
                            "and NOT (album.AlbumNameCI like ? escape '!')")
             + (keep.isEmpty() ? QString() : QStringLiteral(" and albumid not in (%1)").arg(keep.join(QLatin1Char(','))));
    u->Params = {tokenPattern};
    u->ExecSQL();
    if (committed)
        GlobalConnection->CommitTrans();
    // Which albums the token touched is not known here.
    if (posted)
        LibraryEvents().PreviewAlbums();
}

// Renames the albums that carry the present token, then switches to the new one. The old token is
// needed for the search pattern and for the comparison in each name, and an exception during the
// renames leaves it in force.
void TMergeMaintenance::ApplyDiscIDToken(const QString& newToken)
{
    TCallbackPause pause(C);
    const QString token = DiscIDToken();
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select albumid from album where albumname like ? escape '!' and main=1 and deleted=0");
    q->Params = {QStringLiteral("%(") + LikeLiteral(token.toUpper()) + QStringLiteral(" %)")};
    q->Open();
    QList<int> ids;
    for (; !q->Eof(); q->Next())
        ids << q->Fields(0)->AsInteger();
    for (int i = 0; i < ids.size(); ++i) {
        if (pause.progress)
            pause.progress(i, int(ids.size()));
        auto r = CreateQuery(TQueryMode::ReadOnly);
        r->SQL = QStringLiteral("select albumname, artistid, albumid, folderid, sampler from album where albumid=%1 and main=1 "
                                "and deleted=0").arg(ids.at(i));
        r->Open();
        if (r->Eof())
            continue;
        const QString name = r->Fields(0)->AsString();
        // The token follows the opening bracket of the trailing bracket group.
        const int bracket = int(std::max(name.lastIndexOf(QLatin1Char('(')), name.lastIndexOf(QLatin1Char('['))));
        // The pattern can also match a bracket further to the front: in "Live (disc 2) (Remix)"
        // the last bracket holds "Remix", so the name is left alone.
        if (bracket > 0 && !DiscPartOf(name).isEmpty() &&
            name.mid(bracket + 1, token.size()).compare(token, Qt::CaseInsensitive) == 0) {
            // When "disc" becomes "CD", "Live (disc 2)" has its bracket at 5. The first 6
            // characters, the new token and the rest from position 10 give "Live (CD 2)".
            const QString renamed = name.left(bracket + 1) + newToken + name.mid(bracket + 1 + token.size());
            m_renames.RenameAlbum(r->Fields(1)->AsInteger(), ids.at(i), r->Fields(3)->AsInteger(), renamed, r->Fields(4)->AsBoolean(),
                        false, false, false);
        }
    }
    // The token is stored for later runs and set for this one. Collation keys of album names
    // depend on it, so the cached keys must go before the indexes are rebuilt; an index sorted by
    // old keys would miss rows.
    TDBRegistry::WriteString(QStringLiteral("Settings"), QStringLiteral("DiscIDToken"), newToken);
    SetDiscIDToken(newToken);
    ClearAlbumNameCollationCache();
    GlobalConnection->Execute(QStringLiteral("REINDEX ALBUM"));
}

// Prepares the ground for NormalizeDiscNumbers: committed albums that look like one of several
// discs, by number, count or name, get a preview copy. This method itself changes no name or
// number.
void TMergeMaintenance::DetectMultiDiscAlbums()
{
    TCallbackPause pause(C);
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select distinct albumid from album where main=1 and deleted = 0 and preview = 0 "
                            "and ((discnumber > 1) or (disccount > 1) or (albumname like ? escape '!'))");
    q->Params = {QStringLiteral("% (") + LikeLiteral(DiscIDToken()) + QStringLiteral(" %)")};
    q->Open();
    QList<int> ids;
    for (; !q->Eof(); q->Next())
        ids << q->Fields(0)->AsInteger();
    for (int i = 0; i < ids.size(); ++i) {
        if (pause.progress)
            pause.progress(i, int(ids.size()));
        C.CopyAlbumToPreview(ids.at(i));
    }
}

namespace {

// The track number of a title through a preview: a preview row is edited, a
// committed row gets a preview copy with the new number and is retired.
void SetTrackNumberByPreview(int trackId, int number)
{
    auto q = CreateQuery(TQueryMode::Editable);
    q->SQL = QStringLiteral("select * from title where trackid = ? and main=1 and deleted=0");
    q->Params = {trackId};
    q->Open();
    if (q->Eof())
        return;
    if (q->FieldByName(QStringLiteral("preview"))->AsInteger() != 0) {
        q->Edit();
        q->FieldByName(QStringLiteral("tracknumber"))->SetAsInteger(number);
        q->Post();
        return;
    }
    auto c = CreateQuery(TQueryMode::Editable);
    // The condition 1=0 yields no rows; the query is opened for its columns, to which the copy is
    // appended.
    c->SQL = QStringLiteral("select * from title where 1=0");
    c->Open();
    mergerename::AppendCopy(*q, *c);
    c->FieldByName(QStringLiteral("preview"))->SetAsInteger(1);
    c->FieldByName(QStringLiteral("tracknumber"))->SetAsInteger(number);
    // The copy names the committed file as its source. A row without a file keeps the source
    // copied along.
    const QString file = q->FieldByName(QStringLiteral("filename"))->AsString();
    if (!file.isEmpty())
        c->FieldByName(QStringLiteral("sourcefilename"))->SetAsString(file);
    c->Post();
    // Retired last, so that the committed row is still the current one if Post throws.
    mergerename::RetireRow(*q, true);
}

} // namespace

// Merges the discs of one album into a single album: titles are read in disc order, renumbered so
// that later discs follow on, and their albums moved to the target. An artistId of -1 stands for a
// compilation. With sequential the titles are counted from 1 through all discs.
void TMergeMaintenance::JoinMultiDiscAlbum(int folderId, int artistId, const QString& name, bool recount, bool sequential,
                                const std::function<void(int position, int count)>& progress)
{
    C.AbortFlag = 0;
    const QString part = GetDiscSuffix(name, true);
    // The colon text of the disc part survives the merge: "disc 1: Encore" gives ": Encore", so
    // the base "Live" leads to the target "Live: Encore".
    const QString subtitle = IsDiscToken(part) ? C.GetColonSuffix(part) : QString();
    const QString base = GetAlbumNameWithoutDisc(name);
    const QString target = base + subtitle;
    const bool compilation = artistId == -1;
    const QString artistCond = compilation ? QStringLiteral(" and (sampler=1) ")
                                           : QStringLiteral(" and artistid = %1 and (sampler = 0) ").arg(artistId);
    m_renames.DeleteSecondaryRows(QStringLiteral("Album"), QStringLiteral("AlbumNameCI"), artistCond, folderId, GetNameCI(target));
    // The query below also accepts this id, so titles already in the target album enter the
    // numbering.
    const int targetId = GetAlbumID(target, artistId, folderId, QString(), C.NameKeyMode(), compilation, true, false, 0, 0);
    auto q = CreateQuery(TQueryMode::ReadOnly);
    // The sort order decides the result, since offsets build on the last number of the album
    // before. The rows are copied to a list first, because the loop changes the titles they come
    // from.
    q->SQL = QStringLiteral("select album.albumid, title.trackid, title.tracknumber from title, album where album.folderid = %1 "
                            "and (album.AlbumNameCI like ? escape '!' or album.albumid = %2)%3 and album.main=1 "
                            "and album.deleted = 0 and title.albumid = album.albumid and title.main=1 and title.deleted = 0 "
                            "order by album.discnumber, album.albumname, title.tracknumber, title.trackname")
                 .arg(folderId)
                 .arg(targetId)
                 .arg(compilation ? QString() : QStringLiteral(" and album.artistid = %1").arg(artistId));
    // The subtitle stands just before the closing bracket, so with ": Encore" discs with another
    // subtitle are left out. An empty one sets no such limit.
    q->Params = {LikeLiteral(GetNameCI(base)) + QStringLiteral("%(") + LikeLiteral(GetNameCI(DiscIDToken())) + QStringLiteral(" %") +
                 LikeLiteral(GetNameCI(subtitle)) + QLatin1Char(')')};
    q->Open();
    struct Row {
        int album, track, number;
    };
    QList<Row> rows;
    for (; !q->Eof(); q->Next())
        rows.append({q->Fields(0)->AsInteger(), q->Fields(1)->AsInteger(), q->Fields(2)->AsInteger()});
    QList<int> albums;
    int current = rows.isEmpty() ? -1 : rows.first().album;
    int offset = 0, last = 0;
    for (int k = 1; k <= rows.size() && !C.AbortFlag; ++k) {
        const Row& r = rows.at(k - 1);
        if (progress)
            progress(k, int(rows.size()));
        // After a disc that ends at 10, track 3 of the next one becomes 13, while a disc whose own
        // numbers start at 11 keeps them.
        if (r.album != current) {
            albums.append(current);
            offset = last;
            current = r.album;
        }
        int number = r.number < offset ? r.number + offset : r.number;
        // A disc numbered from 1 again continues after the last number of the one before.
        if (r.number <= offset)
            number = r.number + offset;
        if (sequential)
            number = k;
        last = number;
        if (number != r.number)
            SetTrackNumberByPreview(r.track, number);
    }
    // An album is listed when the next one begins, so the last is added here; -1 means that no
    // title was found.
    if (current != -1)
        albums.append(current);
    for (int album : albums)
        if (album != targetId)
            m_renames.ReassignAlbum(artistId, album, artistId, targetId, folderId, compilation, compilation);
    // The albums that lost their titles are counted too. The target is named separately, because
    // it is missing from the list when it had no titles before.
    if (recount) {
        for (int album : albums)
            UpdateAlbumTrackCount(album, artistId, folderId);
        UpdateAlbumTrackCount(targetId, artistId, folderId);
    }
}
