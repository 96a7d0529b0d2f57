// Splitting a combined artist ("A feat. B") into a main artist and an
// additional artist of each of its titles.
#include "import/Merge.h"

#include "core/Logging.h"
#include "database/AdditionalArtists.h"
#include "database/Query.h"
#include "database/RowLookup.h"

// Moves the titles of a combined artist to its main part and records the rest as an additional
// artist of each title. The text is cut at the first separator, ignoring case: "A feat. B" with "
// feat. " matches at 1, so "A" lies before it and "B" starts at 1 + 7. When the separator is empty
// or not found, or either half is empty, it returns before touching the library. Both artist ids
// are fetched before the titles are collected and reassigned one by one.
void TMerge::SplitArtistAtSeparator(int artistId, const QString& artistText, const QString& separator, const QString& joiningText,
                                    const QString& condition)
{
    const int pos = int(artistText.toUpper().indexOf(separator.toUpper()));
    if (separator.isEmpty() || pos < 0)
        return;
    const QString mainName = artistText.left(pos).trimmed();
    if (mainName.isEmpty())
        return;
    const QString rest = TreatText(artistText.mid(pos + separator.size()).trimmed(), false, 2);
    if (rest.isEmpty())
        return;
    const QString joining = QLatin1Char(' ') + joiningText.trimmed();
    const int mode = NameKeyMode();
    const int restId = GetArtistID(rest, mode, true, false);
    const int mainId = GetArtistID(mainName, mode, true, false);

    auto q = CreateQuery(1);
    // condition is pasted onto the end of the where clause, so a non-empty one must bring its own
    // leading "and".
    q->SQL = QStringLiteral("Select album.albumname, album.folderid, album.sampler, album.albumartist, title.trackid from album, title "
                            "  where title.artistid = %1 and title.main=1 and title.deleted = 0 "
                            "  and album.albumid = title.albumid and album.main=1 and album.deleted=0 %2  order by title.albumid")
                 .arg(artistId)
                 .arg(condition);
    q->Open();
    struct Row {
        QString album;
        int folder;
        bool sampler;
        QString albumArtist;
        int track;
    };
    // The rows are copied out and the query closed before the loop changes the titles it selected.
    QList<Row> rows;
    for (; !q->Eof(); q->Next())
        rows.append({q->Fields(0)->AsString(), q->Fields(1)->AsInteger(), q->Fields(2)->AsBoolean(), q->Fields(3)->AsString(),
                     q->Fields(4)->AsInteger()});
    q->Close();
    QString previous;
    bool first = true;
    int albumId = -1;
    for (const Row& r : rows) {
        // Sorting by albumid keeps the titles of an album together, so the album is looked up once
        // per run of equal names. The first flag makes sure an empty name at the start is looked
        // up too, as it would equal the empty previous.
        if (first || r.album != previous) {
            albumId = GetAlbumID(r.album, r.sampler ? -1 : mainId, r.folder, r.albumArtist, mode, r.sampler, true, false, 0, 0);
            previous = r.album;
            first = false;
        }
        TAdditionalArtistList list(r.track);
        LoadAdditionalArtists(r.track, list, 0);
        bool present = false;
        int next = 0;
        for (int i = 0; i < list.Count(); ++i) {
            present = present || list.GetItem(i)->ArtistID == restId;
            next = std::max(next, list.GetItem(i)->SortID);
        }
        // An artist already listed is not added twice. A new one sorts last: SortIDs 1 and 2 give
        // 3, an empty list gives 1.
        if (!present) {
            auto* item = new TAdditionalArtistItem(r.track, restId, next + 1, joining);
            item->SetName(rest);
            list.Add(item);
            SaveAdditionalArtists(r.track, list);
        }
        ReassignTitle(r.track, albumId, r.folder, mainId, false, QString(), mainName, r.sampler, true);
    }
}
