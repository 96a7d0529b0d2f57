// Loading, classification, album mode and the user's choices of the
// fingerprint result review. Applying is in FingerprintApply.cpp.
#include "analysis/FingerprintResults.h"

#include "core/Logging.h"
#include "core/Registry.h"
#include "core/UnicodeCompare.h"
#include "core/WideStringHashMap.h"
#include "database/AlbumNames.h"
#include "database/NameForms.h"
#include "database/Query.h"
#include "database/RowQueries.h"
#include "import/Merge.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QLocale>

#include <cmath>

using namespace fpdata;

namespace {

constexpr const char* kSender = "FingerprintResults";

bool SameCI(const QString& a, const QString& b) { return CompareTextWide(a, b) == 0; }

// The loading query; the two optional conditions and the order follow it.
const char* const kSelect =
    " select    title.trackid,    title.puidstate,    title.filename,    title.sourcefilename,    title.duration as orgduration, "
    "   title.trackname as akttrackname,    title.tracknumber as akttracknumber,    title.genre as aktgenre, "
    "   title.id3year as aktid3year,    artist.artistname as aktartistname,    album.albumname as aktalbumname, "
    "   album.folderid,    album.albumid,    puidcache.artistname,    puidcache.artistmbid,   puidcache.albumname, "
    "   puidcache.trackname,    puidcache.tracknumber,    puidcache.duration,    puidcache.AlbumMBID,    puidcache.status, "
    "   puidcache.genre,    puidcache.id3year,    puidcache.albumtype,    puidcache.albumcountry,   puidcache.score, "
    "  title.puid,    artist.artistid as aktartistid  from title   left join artist on artist.artistid = title.artistid "
    "and artist.main=1 and artist.deleted = 0   left join album on album.albumid = title.albumid and album.main=1 and "
    "album.deleted = 0   left join puidcache on puidcache.puid = title.puid  where    title.puidstate >= 0 and "
    "   title.deleted = 0 and    title.main=1 ";

// Positions of the columns in kSelect, counted from 0, so the order here must follow the select
// list exactly: title.trackid is 0, artist.artistid as aktartistid is 27. A column inserted into
// the statement needs its entry at the same place, or every later field is read from its
// neighbour.
enum Col {
    cTrackID, cPuidState, cFileName, cSourceFileName, cOrgDuration, cTitle, cTrackNumber, cGenre, cYear, cArtist, cAlbum,
    cFolderID, cAlbumID, cAnsArtist, cAnsArtistMBID, cAnsAlbum, cAnsTitle, cAnsTrackNumber, cAnsDuration, cAnsAlbumMBID,
    cAnsStatus, cAnsGenre, cAnsYear, cAnsAlbumType, cAnsCountry, cAnsScore, cPuid, cArtistID
};

// The left joins yield NULL when a track has no undeleted main artist or album, or no cached
// answer. Callers pass -1 for ids and 0 for years and status, so a missing id stays distinct from
// a stored 0.
int IntOr(TField* f, int def) { return f->IsNull() ? def : f->AsInteger(); }
QString Text(TField* f) { return f->IsNull() ? QString() : f->AsString(); }

// The number stored as text: integers without a fraction, empty for NULL.
QString NumberText(TField* f)
{
    if (f->IsNull())
        return QString();
    return f->AsString();
}

// The disc part of the current album carried over to an answer album that
// names the same album without one.
QString WithDiscPart(const QString& current, const QString& answer)
{
    // Only a current name with a disc part and an answer without one leads to a change; in the
    // other cases the answer comes back as it is.
    const QString discA = GetDiscSuffix(current, false);
    if (!IsDiscToken(discA) || IsDiscToken(GetDiscSuffix(answer, false)))
        return answer;
    // The names count as the same album when they are at least 75 alike or one contains the other,
    // ignoring case. With a disc part of "CD 2" and an answer base of "Live", the result is "Live
    // (CD 2)": the answer's spelling with the current disc.
    const QString baseA = GetAlbumNameWithoutDisc(current), baseB = GetAlbumNameWithoutDisc(answer);
    if (GetNameSimilarity(baseA, baseB) < 75 && !baseA.toUpper().contains(baseB.toUpper()) &&
        !baseB.toUpper().contains(baseA.toUpper()))
        return answer;
    return baseB + QStringLiteral(" (") + discA + QLatin1Char(')');
}

// Durations are kept as fractions of a day: 0.0025 becomes 216 seconds. Rounding instead of
// truncating keeps a value a hair below a full second from losing that second.
int Seconds(double days) { return int(std::lround(days * 86400.0)); }

} // namespace

TFingerprintResults::TFingerprintResults() = default;
// Defined here, where Merge.h is included, because deleting the object held by m_merge needs the
// complete type TMerge.
TFingerprintResults::~TFingerprintResults() = default;

// Creates the merge object on first use and keeps it for the life of this object, so the stop word
// list is reached without building a new one for each check.
TMerge& TFingerprintResults::Merge()
{
    if (!m_merge)
        m_merge = std::make_unique<TMerge>();
    return *m_merge;
}

// Without a word list no name is a stop word, so the album choice still works and merely excludes
// nothing.
bool TFingerprintResults::IsAlbumStopWord(const QString& name)
{
    TWideStringHashMap* words = Merge().AlbumStopwords();
    return words && words->Has(name);
}

// With strict off every type passes, an empty one too; only strict compares the text, ignoring
// case.
bool TFingerprintResults::IsAlbumType(const QString& type, bool strict)
{
    return !strict || type.compare(QLatin1String("Album"), Qt::CaseInsensitive) == 0;
}

bool TFingerprintResults::IsSingleType(const QString& type, bool strict)
{
    return !strict || type.compare(QLatin1String("Single"), Qt::CaseInsensitive) == 0;
}

// Rereads the current tags of the loaded files and carries changes into their candidates without
// reloading, so the user's choices survive. Returns true when at least one file differed from what
// was held.
bool TFingerprintResults::RefreshCurrentValues()
{
    QStringList ids;
    for (const TFileItem* f : Files)
        ids << QString::number(f->TrackID); // integers only: no outside text
    // Without files the statement would end in an empty "in ()" list, so nothing is queried.
    if (ids.isEmpty())
        return false;
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral(" select title.trackid, artist.artistname, album.albumname, title.trackname, title.tracknumber, title.genre, "
                            " title.id3year, title.artistid, album.albumid, album.folderid from title "
                            " left join artist on artist.artistid = title.artistid and artist.main=1 and artist.deleted = 0 "
                            " left join album on album.albumid = title.albumid and album.main=1 and album.deleted = 0 "
                            " where title.main=1 and title.deleted = 0 and title.trackid in (%1) ")
                 .arg(ids.join(QLatin1Char(',')));
    q->Open();
    struct TNow {
        QString Artist, Album, Title, Number, Genre;
        int Year = 0, ArtistId = -1, AlbumId = -1, FolderId = -1;
    };
    // Keyed by track id because the statement has no order of its own; each file then finds its
    // row directly.
    QHash<int, TNow> now;
    for (; !q->Eof(); q->Next())
        now.insert(q->Fields(0)->AsInteger(), {Text(q->Fields(1)), Text(q->Fields(2)), Text(q->Fields(3)), NumberText(q->Fields(4)),
                                               Text(q->Fields(5)), IntOr(q->Fields(6), 0), IntOr(q->Fields(7), -1), IntOr(q->Fields(8), -1),
                                               IntOr(q->Fields(9), -1)});
    bool changed = false;
    for (TFileItem* f : Files) {
        const auto it = now.constFind(f->TrackID);
        // A track that is no longer a main, undeleted row has no entry; its file keeps the values
        // it had.
        if (it == now.constEnd())
            continue;
        const TNow& n = *it;
        if (f->CurArtist == n.Artist && f->CurAlbum == n.Album && f->CurTitle == n.Title && f->CurTrackNumber == n.Number
            && f->CurGenre == n.Genre && f->CurYear == n.Year && f->CurArtistID == n.ArtistId && f->CurAlbumID == n.AlbumId
            && f->CurFolderID == n.FolderId)
            continue;
        // The candidates carry the current values as they were read: those
        // still equal to them follow; a genre or year that only repeated the
        // current one follows it too.
        for (TMatchItem* m : f->Matches) {
            // The comparison needs the old current value, so the candidates are updated before the
            // file's own fields are overwritten further down. If the title was "A" and is now "B",
            // a candidate with OrgTitle "A" gets "B", while one holding something else stays.
            if (m->OrgTitle == f->CurTitle)
                m->OrgTitle = n.Title;
            if (m->OrgArtist == f->CurArtist)
                m->OrgArtist = n.Artist;
            if (m->OrgAlbum == f->CurAlbum)
                m->OrgAlbum = n.Album;
            if (m->OrgTrackNumber == f->CurTrackNumber)
                m->OrgTrackNumber = n.Number;
        }
        // A genre taken from an answer or typed by the user differs from the current one and is
        // kept. The same test guards the year.
        if (f->NewGenre == f->CurGenre)
            f->NewGenre = n.Genre;
        if (f->NewYear == f->CurYear)
            f->NewYear = n.Year;
        f->CurArtist = n.Artist;
        f->CurAlbum = n.Album;
        f->CurTitle = n.Title;
        f->CurTrackNumber = n.Number;
        f->CurGenre = n.Genre;
        f->CurYear = n.Year;
        f->CurArtistID = n.ArtistId;
        f->CurAlbumID = n.AlbumId;
        f->CurFolderID = n.FolderId;
        changed = true;
    }
    return changed;
}

// Takes a comma-separated list of states and keeps the entries that parse as integers, written
// anew: "1, 2,x" becomes "1,2". If none is left the filter is empty, which means no restriction at
// all.
void TFingerprintResults::SetFilter(const QString& states)
{
    // The filter becomes part of the loading statement: only numbers pass.
    QStringList kept;
    for (const QString& s : states.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int v = s.trimmed().toInt(&ok);
        if (ok)
            kept << QString::number(v);
    }
    m_filter = kept.join(QLatin1Char(','));
}

// Rebuilds the file list from the database. One row is one answer for one track, and rows of the
// same file follow each other thanks to the order clause; each run of equal names becomes a file
// with its candidates and a tree of title, artist and album. The old items are dropped first, so
// pointers from an earlier load must not be used afterwards.
void TFingerprintResults::LoadResults(bool allPending)
{
    m_allPending = allPending;
    Files.Clear();
    m_leftList.clear();
    QString conditions;
    if (!m_filter.isEmpty())
        conditions += QStringLiteral(" and (title.puidstate in (") + m_filter + QStringLiteral(")) ");
    // kSelect ends inside its where clause, so each condition has to begin with "and".
    if (!allPending)
        conditions += QStringLiteral(" and (fpchk = 1)");
    const QString order = QStringLiteral(" order by    title.filename,    title.sourcefilename,    puidcache.trackname, "
                                         "   puidcache.artistname,    puidcache.albumname ");
    // This state lives outside the page loop because the answers of one file may continue on the
    // next page. Reset per page, such a file would appear twice.
    TFileItem* file = nullptr;
    int bestPenalty = 999999;
    TTrackItem* groupTitle = nullptr;
    TArtistItem* groupArtist = nullptr;
    // A page size of zero or less would never advance the offset, hence the minimum of 1.
    const int page = qMax(1, PageSize);
    for (qint64 offset = 0;; offset += page) {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QLatin1String(kSelect) + conditions + order + QStringLiteral(" limit ") + QString::number(offset) +
                 QLatin1Char(',') + QString::number(page);
        q->Open();
        // A page with fewer rows than asked for is the last one. With a page of 500 and exactly
        // 1000 rows, a third query runs, returns nothing and ends the loop.
        const int rows = q->RecordCount();
        for (; !q->Eof(); q->Next()) {
            QString name = Text(q->Fields(cFileName));
            if (name.isEmpty())
                name = Text(q->Fields(cSourceFileName));
            // A new name closes the file before it: only now are all its candidates known, which
            // the album choice and the state need.
            if (!file || name != file->FileName) {
                if (file)
                    FinishFile(file);
                file = Files.Add(new TFileItem);
                file->Puid = Text(q->Fields(cPuid));
                file->TrackID = q->Fields(cTrackID)->AsInteger();
                file->State = 0;
                file->FileName = name;
                file->Duration = q->Fields(cOrgDuration)->AsFloat();
                // -1 means that no candidate is chosen; other values are indexes into Matches.
                file->Selected = -1;
                file->CurArtistID = IntOr(q->Fields(cArtistID), -1);
                file->CurFolderID = IntOr(q->Fields(cFolderID), -1);
                file->CurAlbumID = IntOr(q->Fields(cAlbumID), -1);
                file->CurArtist = Text(q->Fields(cArtist));
                file->CurAlbum = Text(q->Fields(cAlbum));
                file->CurTitle = Text(q->Fields(cTitle));
                file->CurTrackNumber = NumberText(q->Fields(cTrackNumber));
                file->CurGenre = Text(q->Fields(cGenre));
                const QString answerGenre = Text(q->Fields(cAnsGenre));
                // The proposed genre and year come from the file's first answer row. They fall
                // back to the current values if the answer has no genre, or a year of 1900 or
                // less.
                file->NewGenre = answerGenre.isEmpty() ? file->CurGenre : answerGenre;
                file->CurYear = IntOr(q->Fields(cYear), 0);
                const int answerYear = IntOr(q->Fields(cAnsYear), 0);
                file->NewYear = answerYear > 1900 ? answerYear : file->CurYear;
                bestPenalty = 999999;
                groupTitle = nullptr;
                groupArtist = nullptr;
            }
            const QString title = Text(q->Fields(cAnsTitle)), artist = Text(q->Fields(cAnsArtist)),
                          album = Text(q->Fields(cAnsAlbum));
            const int status = IntOr(q->Fields(cAnsStatus), 0);
            TMatchItem* previous = file->Matches.Last();
            // Compared with the last candidate only, which is enough for repeated rows that the
            // order clause puts next to each other.
            const bool differs = !previous || title != previous->Title || artist != previous->Artist || album != previous->Album;
            if (!differs) {
                // A repeated row adds no candidate, but its status still counts: a nonzero one
                // selects the candidate already made from the same names.
                if (status != 0) {
                    if (!file->Exact)
                        file->Selected = previous->Index;
                    bestPenalty = -1;
                }
                continue;
            }
            // A track without a cached answer still yields one row, with the answer columns NULL.
            // The file is then listed without candidates.
            if (title.isEmpty() && artist.isEmpty() && album.isEmpty())
                continue;
            auto* m = new TMatchItem;
            m->Title = title;
            m->Artist = artist;
            m->Album = WithDiscPart(file->CurAlbum, album);
            m->AlbumType = Text(q->Fields(cAnsAlbumType));
            m->Country = Text(q->Fields(cAnsCountry));
            // The cached score is a fraction, kept as a rounded percentage: 0.874 gives 87.
            m->Score = int(std::lround(q->Fields(cAnsScore)->AsFloat() * 100.0));
            m->TrackNumber = NumberText(q->Fields(cAnsTrackNumber));
            m->Duration = q->Fields(cAnsDuration)->AsFloat();
            // The current values are copied into the candidate so that later comparisons, as in
            // RemoveMatching, need the candidate alone.
            m->OrgTitle = file->CurTitle;
            m->OrgArtist = file->CurArtist;
            m->OrgAlbum = file->CurAlbum;
            m->OrgTrackNumber = file->CurTrackNumber;
            m->AlbumMBID = Text(q->Fields(cAnsAlbumMBID)).toUtf8();
            m->ArtistMBID = Text(q->Fields(cAnsArtistMBID)).toUtf8();
            m->Status = status;
            m->Genre = Text(q->Fields(cAnsGenre));
            m->Year = IntOr(q->Fields(cAnsYear), 0);
            file->AddMatch(m);
            // Penalty is the difference in seconds plus 4 for a single and 6 for a type that is
            // neither single nor album. An album 5 seconds off (5) therefore beats a single 3
            // seconds off (7).
            int penalty = std::abs(Seconds(m->Duration) - Seconds(file->Duration));
            if (m->AlbumType.compare(QLatin1String("Single"), Qt::CaseInsensitive) == 0)
                penalty += 4;
            else if (m->AlbumType.compare(QLatin1String("Album"), Qt::CaseInsensitive) != 0)
                penalty += 6;
            // Only complete answers compete by penalty, and not at all for a file whose Puid
            // starts with "#". On a tie the earlier candidate stays.
            if (penalty < bestPenalty && !title.isEmpty() && !artist.isEmpty() && !album.isEmpty() &&
                !file->Puid.startsWith(QLatin1Char('#'))) {
                if (!file->Exact)
                    file->Selected = m->Index;
                bestPenalty = penalty;
            }
            // A nonzero status outranks the penalty. Since a penalty is never below 0, the -1
            // shuts out all later candidates on that path; another row with a status can still
            // take over.
            if (status != 0) {
                if (!file->Exact)
                    file->Selected = m->Index;
                bestPenalty = -1;
            }
            // Title, artist and album as in the answer equal the current tags. This choice is
            // final against penalty and status, and ChooseAlbum leaves it alone. The answer's own
            // album name is compared, before WithDiscPart.
            if (SameCI(file->CurTitle, title) && SameCI(file->CurArtist, artist) && SameCI(file->CurAlbum, album)) {
                file->Selected = m->Index;
                bestPenalty = -1;
                file->Exact = true;
            }
            // The tree groups by neighbouring rows, with exact comparison. A new title also resets
            // the artist, so every title item has at least one artist and every artist at least
            // one album; Classify relies on that.
            if (!groupTitle || groupTitle->Title != title) {
                groupTitle = file->Tracks.Add(new TTrackItem);
                groupTitle->Title = title;
                groupTitle->TrackNumber = m->TrackNumber;
                groupTitle->Duration = m->Duration;
                groupArtist = nullptr;
            }
            if (!groupArtist || groupArtist->Name != artist) {
                groupArtist = groupTitle->Artists.Add(new TArtistItem);
                groupArtist->Name = artist;
            }
            auto* entry = groupArtist->Albums.Add(new TAlbumItem);
            entry->Name = album;
            entry->Match = m;
        }
        q->Close();
        if (rows < page)
            break;
    }
    // The last file has no successor to close it.
    if (file)
        FinishFile(file);
    // Album mode compares the choices of a whole folder, so it has to wait until every file has
    // made its own.
    if (AlbumMode)
        RunAlbumMode();
    Modified = false;
}

// The order matters: Classify reads Selected, which ChooseAlbum may still set.
void TFingerprintResults::FinishFile(TFileItem* file)
{
    ChooseAlbum(file);
    Classify(file);
}

// Prefers the candidate whose album fits the file's current album, overriding the choice by
// penalty or status made while loading. It acts only with two or more candidates and no exact
// match; a single candidate keeps whatever selection the load gave it.
void TFingerprintResults::ChooseAlbum(TFileItem* file)
{
    if (!file->Exact && file->Matches.Count() >= 2) {
        QString chosen;
        int index = -1;
        // First attempt: the same name apart from case, over candidates of every type. Stop words
        // are left out since such a name says nothing about the right album.
        for (TMatchItem* m : file->Matches)
            if (!IsAlbumStopWord(m->Album) && SameCI(m->Album, file->CurAlbum)) {
                chosen = m->Album;
                break;
            }
        // Pass 1 looks at candidates of type "Album" only, pass 2 at all of them. A name found in
        // pass 1 is kept for pass 2.
        for (int pass = 1; pass <= 2; ++pass) {
            auto counts = [pass](const TMatchItem* m) {
                return pass == 2 || m->AlbumType.compare(QLatin1String("Album"), Qt::CaseInsensitive) == 0;
            };
            if (chosen.isEmpty()) {
                for (TMatchItem* m : file->Matches) {
                    if (!counts(m) || IsAlbumStopWord(m->Album))
                        continue;
                    // Second attempt: the shorter name must be the beginning of the longer one,
                    // with at least 4 characters. "Gold" fits "Golden Years" (l = 4), while "Go"
                    // is too short to count.
                    const int l = int(qMin(m->Album.size(), file->CurAlbum.size()));
                    if (l >= 4 && SameCI(m->Album.left(l), file->CurAlbum.left(l))) {
                        chosen = m->Album;
                        break;
                    }
                }
            }
            if (chosen.isEmpty()) {
                // Third attempt: the most similar name, which must score above 90; exactly 90 is
                // not enough.
                int best = 90;
                for (TMatchItem* m : file->Matches) {
                    if (!counts(m) || IsAlbumStopWord(m->Album))
                        continue;
                    const int s = GetNameSimilarity(m->Album, file->CurAlbum);
                    if (s > best) {
                        best = s;
                        chosen = m->Album;
                    }
                }
            }
            if (chosen.isEmpty())
                continue;
            // Several candidates may carry the chosen album. One with the file's current title is
            // preferred, and among those left the closest duration wins.
            QString keepTitle;
            double bestDiff = 9999999;
            for (TMatchItem* m : file->Matches) {
                if (!counts(m) || !SameCI(m->Album, chosen))
                    continue;
                // The first candidate with the current title discards a pick made before it, by
                // setting index back to -1; from then on only candidates with that title are
                // considered.
                if (keepTitle.isEmpty() && SameCI(m->Title, file->CurTitle) && !m->Title.isEmpty()) {
                    keepTitle = m->Title;
                    index = -1;
                }
                if (!keepTitle.isEmpty() && !SameCI(m->Title, keepTitle))
                    continue;
                const double diff = std::fabs(m->Duration - file->Duration);
                // The test for -1 takes the first candidate whatever its difference, also after
                // the reset above, when bestDiff still holds the value of the discarded pick.
                if (index == -1 || diff < bestDiff) {
                    index = m->Index;
                    bestDiff = diff;
                }
            }
            // A name found among the albums only of the first pass's type
            // may still have its candidate among the others.
            if (index != -1)
                break;
        }
        if (index != -1 && file->Matches[index]->Album.isEmpty() && !IsAlbumStopWord(file->CurAlbum)) {
            TMatchItem* copy = CopyMatchItem(*file->Matches[index]);
            copy->Album = file->CurAlbum;
            copy->Hidden = true;
            index = file->AddMatch(copy)->Index;
        }
        if (index != -1)
            file->Selected = index;
        // Still nothing chosen: the first candidate is the fallback, replaced by the first of type
        // "Album" with the current title if there is one.
        if (file->Selected == -1) {
            file->Selected = 0;
            for (TMatchItem* m : file->Matches)
                if (m->AlbumType.compare(QLatin1String("Album"), Qt::CaseInsensitive) == 0 && SameCI(m->Title, file->CurTitle)) {
                    file->Selected = m->Index;
                    break;
                }
        }
    }
}

// Derives the state from the choice and the shape of the tree: 0 no candidates, 1 a single
// candidate, 2 exact match, 3 several albums, 4 several artists for one title, 5 several titles by
// one artist, 6 several titles with differing artists, 7 candidates but no clear case.
void TFingerprintResults::Classify(TFileItem* file)
{
    if (file->Selected == -1) {
        file->State = file->Matches.IsEmpty() ? 0 : 7;
    } else {
        const int titles = file->Tracks.Count();
        if (titles >= 2) {
            // Each title must have exactly one artist, and the same one as the title before.
            // Titles "A" and "B" both by "X" give 5; if "B" is by "Y", or also by "Y", it is 6.
            bool oneArtist = true;
            QString name;
            for (int i = 0; i < titles && oneArtist; ++i) {
                const TTrackItem* t = file->Tracks[i];
                if (t->Artists.Count() != 1 || (i > 0 && t->Artists[0]->Name != name))
                    oneArtist = false;
                else
                    name = t->Artists[0]->Name;
            }
            file->State = oneArtist ? 5 : 6;
        } else if (titles == 1 && file->Tracks[0]->Artists.Count() > 1) {
            file->State = 4;
        } else if (titles == 1 && file->Tracks[0]->Artists[0]->Albums.Count() > 1) {
            file->State = 3;
        } else {
            file->State = file->Matches.Count() == 1 ? 1 : (file->Matches.IsEmpty() ? 0 : 7);
        }
    }
    // Set last because an exact match outranks whatever shape the other answers have.
    if (file->Exact)
        file->State = 2;
}

// Gives the files of one folder a common album when most of their selected candidates already
// agree. Files must be sorted by name, since a folder is taken as a run of neighbours with the
// same path.
void TFingerprintResults::RunAlbumMode()
{
    const int maxFiles = RegistryReadIntegerDefault(QStringLiteral("Settings\\Import"), QStringLiteral("FPMaxFilesPerSampler"), 101);
    const int count = Files.Count();
    for (int start = 0; start < count;) {
        const QString folder = QFileInfo(Files[start]->FileName).path();
        int end = start + 1;
        while (end < count && SameCI(QFileInfo(Files[end]->FileName).path(), folder))
            ++end;
        const int n = end - start;
        // A lone file has nobody to agree with, and a folder above the configured limit (101 by
        // default) is left as it is.
        if (n >= 2 && n <= maxFiles) {
            QHash<QString, int> counts;
            QStringList order;
            QHash<QString, QString> names;
            int counted = 0, highest = 0;
            QString winner;
            for (int i = start; i < end; ++i) {
                const TMatchItem* m = Files[i]->SelectedMatch();
                const QString album = m ? m->Album : QString();
                // Files without a selection, with a blank album or with a stop word have no vote,
                // but still count in n.
                if (album.trimmed().isEmpty() || IsAlbumStopWord(album))
                    continue;
                ++counted;
                const QString key = album.toUpper();
                if (!names.contains(key))
                    names.insert(key, album);
                // Votes are counted regardless of case, and the first spelling seen is the one
                // used. On a tie the album that reached the count first stays the winner.
                const int c = ++counts[key];
                if (c > highest) {
                    highest = c;
                    winner = names.value(key);
                }
            }
            const int distinct = int(counts.size());
            // Ten files, all voting, 8 for the winner and 3 different names: 6.7 and 5.95 are both
            // below 8, so the album is applied. With 6 votes 6.7 is above 6 and the folder stays.
            // A folder that is already unanimous needs no change. Without any vote the second test
            // stops, so winner is never empty below.
            const bool stop = counted * 0.67 > highest || highest < (n - distinct) * 0.85 || (counted == n && distinct == 1);
            if (!stop) {
                for (int i = start; i < end; ++i) {
                    TFileItem* f = Files[i];
                    const TMatchItem* sel = f->SelectedMatch();
                    auto* m = new TMatchItem;
                    m->Album = winner;
                    // Only the album is imposed; title and artist stay those of the file's choice,
                    // or its current tags if it has none. The track number is the current one, not
                    // the candidate's.
                    m->Title = sel ? sel->Title : f->CurTitle;
                    m->Artist = sel ? sel->Artist : f->CurArtist;
                    m->TrackNumber = f->CurTrackNumber;
                    m->OrgTitle = f->CurTitle;
                    m->OrgArtist = f->CurArtist;
                    m->OrgAlbum = f->CurAlbum;
                    m->OrgTrackNumber = f->CurTrackNumber;
                    m->Genre = f->NewGenre;
                    m->Year = f->NewYear;
                    int same = -1;
                    for (TMatchItem* x : f->Matches)
                        if (SameCI(x->Artist, m->Artist) && SameCI(x->Album, m->Album) && SameCI(x->Title, m->Title)) {
                            same = x->Index;
                            break;
                        }
                    // An equal candidate is selected instead of adding a double. The new item was
                    // not handed to the file in that case and has to be freed here.
                    if (same != -1) {
                        delete m;
                        f->Selected = same;
                    } else {
                        f->Selected = f->AddMatch(m)->Index;
                    }
                }
            }
        }
        start = end;
    }
}

// Lists the files to show, in load order. Files in m_leftList are left out, and so are those whose
// State is not in a filter that is set.
QList<TFileItem*> TFingerprintResults::Rows() const
{
    QList<TFileItem*> rows;
    // The commas on both sides make the search match whole numbers: in ",12,3," the text ",1," is
    // not found.
    const QString filter = QLatin1Char(',') + m_filter + QLatin1Char(',');
    for (TFileItem* f : Files) {
        if (m_leftList.contains(f))
            continue;
        if (!m_filter.isEmpty() && !filter.contains(QLatin1Char(',') + QString::number(f->State) + QLatin1Char(',')))
            continue;
        rows << f;
    }
    return rows;
}

bool TFingerprintResults::RowHidden(const TFileItem& f, bool hideDeleted)
{
    return f.Removed || (f.MarkedForDeletion && hideDeleted);
}

// Uses the window's translation context, so the texts are looked up among that form's entries. The
// number is grouped by locale, for instance 1.234 in German.
QString TFingerprintResults::RowCountText(int rows)
{
    if (rows == 0)
        return QCoreApplication::translate("TFingerprintResultForm", "Keine Datensätze");
    if (rows == 1)
        return QCoreApplication::translate("TFingerprintResultForm", "1 Datensatz");
    return QCoreApplication::translate("TFingerprintResultForm", "%1 Datensätze").arg(QLocale().toString(rows));
}

// ---- choices ------------------------------------------------------------------------------

int TFingerprintResults::AddCandidate(TFileItem* file, const QString& artist, bool hidden, int folderId,
                                      const QString& trackNumber, const QString& title, const QString& album)
{
    if (!file)
        return -1;
    auto* m = new TMatchItem;
    m->Artist = artist;
    m->Hidden = hidden;
    m->TrackNumber = trackNumber;
    m->Title = title;
    m->Album = album;
    m->OrgTitle = file->CurTitle;
    m->OrgAlbum = file->CurAlbum;
    m->OrgArtist = file->CurArtist;
    m->OrgTrackNumber = file->CurTrackNumber;
    // A negative folder id means no target: folder and sampler mode then keep their defaults.
    if (folderId >= 0) {
        m->TargetFolderID = folderId;
        m->SamplerMode = SamplerFolderCached(folderId) ? 1 : 0;
    }
    // AddMatch assigns the index, so the selection is only possible after it. The file becomes
    // checked and the results modified, as with every choice of the user.
    file->Selected = file->AddMatch(m)->Index;
    file->Checked = true;
    Modified = true;
    return -1;
}

// The index comes from outside and is tested first; on false neither the selection nor the flags
// have changed.
bool TFingerprintResults::TakeCandidate(TFileItem* file, int index)
{
    if (!file || index < 0 || index >= file->Matches.Count())
        return false;
    file->Selected = index;
    file->Checked = true;
    Modified = true;
    return true;
}

// An edit never alters an existing candidate. It takes the selected values, or the current tags
// without a selection, replaces the one edited and adds the result as a new hidden candidate, so
// the answers remain available to choose again.
void TFingerprintResults::EditColumn(const QList<TFileItem*>& files, int column, const QString& text)
{
    for (TFileItem* f : files) {
        const TMatchItem* sel = f->SelectedMatch();
        QString artist = sel ? sel->Artist : f->CurArtist, album = sel ? sel->Album : f->CurAlbum,
                title = sel ? sel->Title : f->CurTitle, number = sel ? sel->TrackNumber : f->CurTrackNumber;
        switch (FPFileCol(column)) {
        case TFPFileColumn::Title: title = text; break;
        case TFPFileColumn::Artist: artist = text; break;
        case TFPFileColumn::Album: album = text; break;
        case TFPFileColumn::TrackNumber: number = text; break;
        // Genre and year belong to the file and not to a candidate, so they are stored there
        // directly. A year that is no number leaves NewYear as it was.
        case TFPFileColumn::Genre: f->NewGenre = text; break;
        case TFPFileColumn::Year: {
            bool ok = false;
            const int y = text.trimmed().toInt(&ok);
            if (ok)
                f->NewYear = y;
            break;
        }
        // A column that can't be edited ends the whole call, since the column is the same for all
        // files.
        default: return;
        }
        AddCandidate(f, artist, true, -1, number, title, album);
    }
}

// Puts the flagged fields back to the current tags and keeps the others from the selection. It
// works on a copy, so the candidate it came from stays unchanged.
void TFingerprintResults::RestoreOriginalValues(const QList<TFileItem*>& files, bool artist, bool album, bool number, bool title)
{
    for (TFileItem* f : files) {
        f->Checked = true;
        Modified = true;
        TMatchItem* m;
        if (const TMatchItem* sel = f->SelectedMatch()) {
            m = CopyMatchItem(*sel);
        } else {
            m = new TMatchItem;
            m->Title = f->CurTitle;
            m->Artist = f->CurArtist;
            m->Album = f->CurAlbum;
            m->TrackNumber = f->CurTrackNumber;
            m->Duration = f->Duration;
            m->OrgTitle = f->CurTitle;
            m->OrgArtist = f->CurArtist;
            m->OrgAlbum = f->CurAlbum;
            m->OrgTrackNumber = f->CurTrackNumber;
        }
        m->Hidden = true;
        if (artist)
            m->Artist = f->CurArtist;
        if (album)
            m->Album = f->CurAlbum;
        if (number)
            m->TrackNumber = f->CurTrackNumber;
        if (title)
            m->Title = f->CurTitle;
        // Here the comparison is exact, unlike in album mode: restoring "abba" while a candidate
        // says "ABBA" must produce its own candidate, otherwise the original spelling would be
        // lost.
        int same = -1;
        for (TMatchItem* x : f->Matches)
            if (x->Artist == m->Artist && x->Album == m->Album && x->Title == m->Title && x->TrackNumber == m->TrackNumber) {
                same = x->Index;
                break;
            }
        if (same != -1) {
            delete m;
            f->Selected = same;
        } else {
            f->Selected = f->AddMatch(m)->Index;
        }
    }
}

// Sets the given album name for each file on a copy of its selection, or on one built from the
// current tags, and selects that copy. As a compilation it also records the target folder and
// sampler mode 1.
void TFingerprintResults::AssignAlbumToRows(const QList<TFileItem*>& files, bool asCompilation, int folderId, const QString& name)
{
    for (TFileItem* f : files) {
        TMatchItem* m;
        if (const TMatchItem* sel = f->SelectedMatch()) {
            m = CopyMatchItem(*sel);
        } else {
            m = new TMatchItem;
            m->Title = f->CurTitle;
            m->Artist = f->CurArtist;
            m->Album = f->CurAlbum;
        }
        m->Reserved.clear();
        if (asCompilation) {
            m->TargetFolderID = folderId;
            m->SamplerMode = 1;
        } else {
            m->SamplerMode = 0;
        }
        m->Album = name;
        f->Selected = f->AddMatch(m)->Index;
        Modified = true;
    }
}

// A puidstate of -1 takes the track out of later loads, which ask for values of 0 and above.
// Removed hides its row at once, while the item itself stays in Files and pointers to it remain
// valid.
void TFingerprintResults::RemoveFiles(const QList<TFileItem*>& files)
{
    for (TFileItem* f : files) {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral(" update title  set puidstate = -1  where trackid = ? and main=1 and deleted = 0");
        q->Params = {f->TrackID};
        q->ExecSQL();
        f->Removed = true;
    }
}

// Removes the files whose selection would change nothing: title and artist equal the current ones,
// in expert mode the album too. Files without a selection stay. Returns the track ids of those
// removed.
QList<int> TFingerprintResults::RemoveMatching(const QList<TFileItem*>& files, bool expertMode)
{
    QList<int> ids;
    for (TFileItem* f : files) {
        const TMatchItem* m = f->SelectedMatch();
        if (!m || !SameCI(m->OrgTitle, m->Title) || !SameCI(m->OrgArtist, m->Artist) ||
            (expertMode && !SameCI(m->OrgAlbum, m->Album)))
            continue;
        f->Removed = true;
        ids << f->TrackID;
    }
    // All ids go into one statement; with none there is nothing to update and no empty "in ()"
    // list to send.
    if (!ids.isEmpty()) {
        // Ids are numbers of our own rows: the list is built from them alone.
        QStringList list;
        for (int id : ids)
            list << QString::number(id);
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral(" update title  set puidstate = -1  where trackid in ( ") + list.join(QLatin1Char(',')) +
                 QStringLiteral(") and main=1 and deleted = 0");
        q->ExecSQL();
    }
    return ids;
}

// Only a flag in memory, which RowHidden combines with the view switch; the database is not
// touched here.
void TFingerprintResults::SetMarkedForDeletion(const QList<TFileItem*>& files, bool marked)
{
    for (TFileItem* f : files)
        f->MarkedForDeletion = marked;
}

// Remembers the answer for each folder, so many files assigned to the same one cause a single
// lookup. Negative ids are never looked up and give false.
bool TFingerprintResults::SamplerFolderCached(int folderId)
{
    auto it = m_samplerFolders.constFind(folderId);
    if (it != m_samplerFolders.constEnd())
        return it.value();
    bool sampler = false;
    if (folderId >= 0) {
        try {
            sampler = IsSamplerFolder(folderId);
        } catch (const std::exception& e) {
            // A failed lookup is logged and counts as no sampler folder. That answer is stored
            // too, so the same id does not fail again for every row.
            LogException(kSender, QStringLiteral("IsSamplerFolder(%1)").arg(folderId), &e);
        }
    }
    m_samplerFolders.insert(folderId, sampler);
    return sampler;
}
