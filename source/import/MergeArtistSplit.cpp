// Splitting combined artist names ("A feat. B") into a main artist and an
// additional artist of each of their titles: one artist at a separator, the
// artists of a run by one separator or by every known joining word.
#include "import/Merge.h"
#include "import/MergeMaintenance.h"
#include "import/MergeRenames.h"

#include "core/Logging.h"
#include "core/TextUtils.h"
#include "database/AdditionalArtists.h"
#include "database/Connection.h"
#include "database/Query.h"
#include "database/RowLookup.h"
#include "import/MergeEndProgress.h"

#include <QMap>

// Splits artists whose name contains a separator: the text before it becomes the main artist of
// their titles, the text after it an additional artist. SplitArtistsBySeparator selects the
// candidates and hands them one by one to SplitArtistAtSeparator, which rewrites the titles;
// ApplyPerformerSortOrder repeats that whole pass for each known joining word. Work is committed
// after every hundredth artist, so a caller can't roll back a long run as a whole.
void TMergeMaintenance::SplitArtistsBySeparator(const QString& separator, const QString& artistCondition, const QString& titleCondition)
{
    if (separator.isEmpty())
        return;
    QString cond = artistCondition.trimmed();
    if (!cond.isEmpty()) {
        if (!cond.startsWith(QLatin1String("AND "), Qt::CaseInsensitive) && !cond.startsWith(QLatin1String("OR "), Qt::CaseInsensitive))
            cond = QStringLiteral(" and ") + cond;
        // The condition tests titles, so it goes into a subquery: an artist qualifies through a
        // single matching title. Which of its titles are then changed depends on titleCondition
        // alone.
        cond = QStringLiteral(" and artistid in (select artistid from title where deleted = 0 ") + cond + QLatin1Char(')');
    }
    // The separator is a value: bound, with its LIKE wildcards taken literally.
    const QString literal = EscapeLike(separator);
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select artistid, artistname from artist where artistname like ? escape '!' ") + cond;
    q->Params = {QStringLiteral("%") + literal + QStringLiteral("%")};
    q->Open();
    QList<QPair<int, QString>> artists;
    for (; !q->Eof(); q->Next())
        artists.append({q->Fields(0)->AsInteger(), q->Fields(1)->AsString()});
    TMergeEndProgress end{C};
    for (int i = 0; i < artists.size(); ++i) {
        if (C.OnProgress)
            C.OnProgress(i, int(artists.size()));
        SplitArtistAtSeparator(artists.at(i).first, artists.at(i).second, separator, separator, titleCondition);
        // With 250 artists this commits after the 100th and the 200th; the last 50 stay in the
        // transaction that is open on return.
        if ((i + 1) % 100 == 0) {
            GlobalConnection->MmkCommitTrans();
            GlobalConnection->EnsureTransaction();
            // Callers' undo now covers only what follows.
            if (C.OnIntermediateCommit)
                C.OnIntermediateCommit();
        }
    }
}

void TMergeMaintenance::ApplyPerformerSortOrder(const QString& artistCondition, const QString& titleCondition)
{
    // Sorted and free of duplicates, both ignoring case.
    QMap<QString, QString> words;
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select distinct Attrib from moreartists where deleted = 0");
    q->Open();
    for (; !q->Eof(); q->Next()) {
        const QString w = q->Fields(0)->AsString();
        // The lower-case key removes duplicates, while the value keeps the spelling met first.
        if (!w.isEmpty() && !words.contains(w.toLower()))
            words.insert(w.toLower(), w);
    }
    // The leading space keeps a word such as "Defeat." from being split.
    for (const char* w : {" feat.", " ft.", " featuring", " vs.", " vs "})
        if (!words.contains(QLatin1String(w)))
            words.insert(QLatin1String(w), QLatin1String(w));
    // Each word queries the artists afresh, so a main name left by an earlier word can be split
    // again by a later one.
    for (const QString& w : std::as_const(words))
        SplitArtistsBySeparator(w, artistCondition, titleCondition);
}

void TMergeMaintenance::SplitArtistAtSeparator(int artistId, const QString& artistText, const QString& separator, const QString& joiningText,
                                    const QString& condition)
{
    // Found in the text itself: a position in an upper-cased copy would not
    // fit it ("ß" upper-cases to "SS").
    const int pos = int(artistText.indexOf(separator, 0, Qt::CaseInsensitive));
    if (separator.isEmpty() || pos < 0)
        return;
    const QString mainName = artistText.left(pos).trimmed();
    if (mainName.isEmpty())
        return;
    // For "A feat. B" and " feat.", pos is 1 and the rest starts at 1 + 6 = 7, giving "B". Only
    // the first occurrence splits; later ones stay in the rest.
    const QString rest = C.TreatText(artistText.mid(pos + separator.size()).trimmed(), false, 2);
    if (rest.isEmpty())
        return;
    // Exactly one leading space and none trailing: " vs " is stored as " vs".
    const QString joining = QLatin1Char(' ') + joiningText.trimmed();
    const int mode = C.NameKeyMode();
    const int restId = GetArtistID(rest, mode, true, false);
    const int mainId = GetArtistID(mainName, mode, true, false);

    auto q = CreateQuery(TQueryMode::ReadOnly);
    // The condition is inserted as SQL text and must bring its own leading "and". It is filled in
    // last, so a percent sign in it isn't taken for a placeholder.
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
    // The rows are copied and the query closed first, because the loop below reassigns the very
    // titles it selects.
    QList<Row> rows;
    for (; !q->Eof(); q->Next())
        rows.append({q->Fields(0)->AsString(), q->Fields(1)->AsInteger(), q->Fields(2)->AsBoolean(), q->Fields(3)->AsString(),
                     q->Fields(4)->AsInteger()});
    q->Close();
    QString previous;
    bool first = true;
    int albumId = -1;
    for (const Row& r : rows) {
        // Without the flag, an empty album name in the first row would equal the empty previous
        // and leave albumId at -1.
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
        // A title that already lists this artist gets no second entry, but is still reassigned
        // below. A new entry goes last: after sort ids 1 and 2 it gets 3, in an empty list 1.
        if (!present) {
            auto* item = new TAdditionalArtistItem(r.track, restId, next + 1, joining);
            item->SetName(rest);
            list.Add(item);
            SaveAdditionalArtists(r.track, list);
        }
        m_renames.ReassignTitle(r.track, albumId, r.folder, mainId, false, QString(), mainName, r.sampler, true);
    }
}
