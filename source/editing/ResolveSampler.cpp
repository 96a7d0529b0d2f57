/*
 * Finds, for each title of a sampler, the album and artist it may really belong to, and moves the
 * title there. ResolveAlbum gathers candidates from the library, from equal titles and from the
 * online source, and appends one entry per title to several parallel lists, so one index means the
 * same title in all of them. Assign reads these lists, so resolving must come first; during a
 * folder run ResolveAlbum assigns its own titles at once, otherwise AssignAll or AssignTitle does
 * it. A candidate's score travels inside its display text and is parsed back by EntryScore.
 */
#include "editing/ResolveSampler.h"

#include "core/Logging.h"
#include "core/TextUtils.h"
#include "core/Translator.h"
#include "core/WideStringHashMap.h"
#include "database/NameForms.h"
#include "database/Query.h"
#include "database/RowLookup.h"
#include "database/RowQueries.h"
#include "import/Merge.h"
#include "online/MusicBrainz.h"
#include "online/OnlineResults.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace {

class TMusicBrainzSource : public TSamplerOnlineSource {
public:
    bool SearchTrack(const QString& title, int limit, TTrackList& list) override { return m_mb.SearchTrack(title, list, limit); }
    bool FindAlbumsOfRecording(const QString& artist, const QString& title, int limit, TAlbumList& list) override
    {
        return m_mb.FindAlbumsOfRecording(artist, title, limit, list);
    }

private:
    TMusicBrainz m_mb;
};

const TTranslator Tr("TResolveSampler");

// Case is ignored first and breaks ties afterwards, so "abc" and "ABC" stay neighbours in a fixed
// order.
bool TextLess(const TSamplerCandidate& a, const TSamplerCandidate& b)
{
    const int c = a.Text.compare(b.Text, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a.Text < b.Text;
}

// The title cut before its first "(" and "[".
QString CutAtBracket(const QString& s)
{
    // The second cut works on what the first left: "Song [Live] (Remix)" becomes "Song [Live] "
    // and then "Song". A title that starts with a bracket ends up empty.
    QString r = s;
    for (QChar c : {QLatin1Char('('), QLatin1Char('[')}) {
        const qsizetype p = r.indexOf(c);
        if (p >= 0)
            r = r.left(p);
    }
    return r.trimmed();
}

} // namespace

// Holds no tab, so EntryScore gives 0 for it and EntryName returns the fallback.
const QString TResolveSampler::Separator = QStringLiteral("----------");

std::unique_ptr<TSamplerOnlineSource> CreateMusicBrainzSamplerSource() { return std::make_unique<TMusicBrainzSource>(); }

TResolveSampler::TResolveSampler() : m_merge(std::make_unique<TMerge>())
{
    // IsVariousArtists looks names up in this list, so it is loaded here unless the merge engine
    // already has a filled one.
    if (!m_merge->ArtistStopwords() || m_merge->ArtistStopwords()->Count() == 0)
        RunLogged([this] { m_merge->LoadStopwords(); });
}

TResolveSampler::~TResolveSampler() = default;

// "Name" with 87 gives "Name", a tab and " (87%)". EntryScore and EntryName rely on exactly this
// form, so the three must change together.
QString TResolveSampler::EntryText(const QString& name, int score)
{
    return name + QStringLiteral("\t (") + QString::number(score) + QStringLiteral("%)");
}

int TResolveSampler::EntryScore(const QString& text)
{
    const qsizetype tab = text.indexOf(QStringLiteral("\t ("));
    if (tab < 0)
        return 0;
    // Skips the tab, the space and the opening bracket. A missing percent sign or text that is no
    // number counts as 0.
    const qsizetype start = tab + 3;
    const qsizetype pct = text.indexOf(QLatin1Char('%'), start);
    if (pct < 0)
        return 0;
    bool ok = false;
    const int n = text.mid(start, pct - start).toInt(&ok);
    return ok ? n : 0;
}

QString TResolveSampler::EntryName(const QString& text, const QString& fallback)
{
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    return tab < 0 ? fallback : text.left(tab).trimmed();
}

// Lowers a search score by the kind of release, so that regular albums win. Each word found
// divides again: 90 for "Compilation, Live" gives 90 / 1.6 / 2 = 28.1, stored as 28.
int TResolveSampler::ReleaseScore(int searchScore, const QString& releaseType)
{
    static const struct {
        const char* word;
        double divisor;
    } words[] = {{"SINGLE", 1.3}, {"EP", 1.4}, {"COMPILATION", 1.6}, {"LIVE", 2}, {"BOOTLEG", 3}, {"PSEUDO", 3.1},
                 {"PROMOTION", 3.2}, {"OTHER", 3.2}};
    const QString upper = releaseType.toUpper();
    double s = searchScore;
    for (const auto& w : words)
        if (upper.contains(QLatin1String(w.word)))
            s /= w.divisor;
    return int(std::nearbyint(s));
}

// Up to five entries stay as they are. A longer list becomes its first few in the order of
// arrival, the separator, and then the whole list sorted by text, so the first few appear twice.
// Ten entries give 5 + 1 + 10 = 16 lines.
void TResolveSampler::LayoutArtists(TSamplerCandidates& list)
{
    if (list.size() <= 5)
        return;
    const int keep = list.size() > 8 ? 5 : 3;
    const TSamplerCandidates kept = list.mid(0, keep);
    std::stable_sort(list.begin(), list.end(), TextLess);
    list.prepend({Separator, 1});
    // Counts down because each prepend goes to the front; this restores the original order of the
    // kept entries.
    for (int i = keep - 1; i >= 0; --i)
        list.prepend(kept.at(i));
}

// Like LayoutArtists, but the entries put on top are those with the highest scores. Seven entries
// give 3 + 1 + 7 = 11 lines.
void TResolveSampler::LayoutAlbums(TSamplerCandidates& list)
{
    if (list.size() <= 5)
        return;
    const int take = list.size() > 8 ? 5 : 3;
    TSamplerCandidates sorted = list;
    std::stable_sort(sorted.begin(), sorted.end(), TextLess);
    // Highest score first; among equal scores the later one in text order.
    TSamplerCandidates best = sorted;
    std::reverse(best.begin(), best.end());
    std::stable_sort(best.begin(), best.end(),
                     [](const TSamplerCandidate& a, const TSamplerCandidate& b) { return EntryScore(a.Text) > EntryScore(b.Text); });
    list = best.mid(0, take);
    list.append({Separator, 1});
    list.append(sorted);
}

// The first of several equal scores wins, and 100 ends the search early. An empty list gives -1,
// which callers must check before using it as an index.
int TResolveSampler::BestIndex(const TSamplerCandidates& list)
{
    int best = -1, bestScore = -1;
    for (int i = 0; i < list.size(); ++i) {
        const int s = EntryScore(list.at(i).Text);
        if (s > bestScore) {
            bestScore = s;
            best = i;
            if (s >= 100)
                break;
        }
    }
    return best;
}

bool TResolveSampler::IsVariousArtists(const QString& name) const
{
    if (IsUnknownArtist(name))
        return true;
    TWideStringHashMap* stop = m_merge->ArtistStopwords();
    return stop && stop->Has(name);
}

// Returns the artist's own albums as candidates, each scored by the title on it that is most like
// the one sought. Albums without a similar title are returned too, with score 0.
TSamplerCandidates TResolveSampler::SearchLibrary(int artistId, const QString& title, bool& found)
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select album.albumname, title.trackname, album.folderid, album.sampler from album, title "
                            "where album.artistid = ? and title.artistid = ? and title.albumid = album.albumid "
                            "and album.main=1 and album.deleted = 0 and title.main=1 and title.deleted = 0 "
                            "order by album.albumname");
    q->Params = {artistId, artistId};
    q->Open();
    TSamplerCandidates result;
    int best = 0;
    int lastNormalFolder = DefaultFolder;
    QString current;
    int score = 0, folder = DefaultFolder;
    bool open = false;
    // Closes the album being collected. It runs when the album name changes and once more after
    // the loop, or the last album would be lost. This grouping depends on the query's order by
    // album name.
    auto flush = [&] {
        if (!open)
            return;
        result.append({EntryText(current, score), folder});
        best = std::max(best, score);
    };
    for (q->First(); !q->Eof(); q->Next()) {
        const QString album = q->Fields(0)->AsString();
        if (!open || album != current) {
            flush();
            open = true;
            current = album;
            score = 0;
            const bool sampler = q->Fields(3)->AsBoolean();
            if (!sampler)
                lastNormalFolder = q->Fields(2)->AsInteger();
            // A sampler's own folder is no target, so the folder of the last normal album before
            // it is used. With album A in folder 4 followed by sampler B in folder 9, B gets 4;
            // without such an A it gets DefaultFolder.
            folder = sampler ? lastNormalFolder : q->Fields(2)->AsInteger();
        }
        const QString name = q->Fields(1)->AsString();
        if (name.compare(title, Qt::CaseInsensitive) == 0) {
            score = 100;
        } else if (score < 99) {
            const int sim = GetNameSimilarity(name, title);
            // Similarities up to 70 count as no match. Titles at 65, 82 and 75 leave the album at
            // 82.
            if (sim > 70 && sim > score)
                score = sim;
        }
    }
    flush();
    // From 96 on the library's answer is good enough for ResolveAlbum to skip the further
    // searches.
    found = best >= 96;
    return result;
}

// Collects the albums and artists of other titles with the same name, leaving out the title
// itself. Names differing only in case are merged; the first row gives the spelling and the
// folder. All get score 100, as the title name matched.
void TResolveSampler::SearchSameTitle(int trackId, const QString& title, TSamplerCandidates& albums, TSamplerCandidates& artists)
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select artist.artistname, album.albumname, album.folderid, album.sampler from artist, album, title "
                            "where title.TrackNameCI = ? and title.trackid <> ? and title.albumid = album.albumid "
                            "and title.artistid = artist.artistid and artist.main=1 and artist.deleted = 0 "
                            "and album.main=1 and album.deleted = 0 and title.main=1 and title.deleted = 0 "
                            "order by artist.artistname, album.albumname");
    q->Params = {GetNameCI(title), trackId};
    q->Open();
    QMap<QString, int> artistMap, albumMap; // case-blind keys keep each once
    QMap<QString, QString> artistNames, albumNames;
    for (q->First(); !q->Eof(); q->Next()) {
        const QString artist = q->Fields(0)->AsString(), album = q->Fields(1)->AsString();
        const int folder = q->Fields(2)->AsInteger();
        if (!artistMap.contains(artist.toLower())) {
            artistMap.insert(artist.toLower(), folder);
            artistNames.insert(artist.toLower(), artist);
        }
        if (!albumMap.contains(album.toLower())) {
            albumMap.insert(album.toLower(), folder);
            albumNames.insert(album.toLower(), album);
        }
    }
    for (auto it = albumMap.cbegin(); it != albumMap.cend(); ++it)
        albums.append({EntryText(albumNames.value(it.key()), 100), it.value()});
    for (auto it = artistMap.cbegin(); it != artistMap.cend(); ++it)
        artists.append({EntryText(artistNames.value(it.key()), 100), it.value()});
}

// Asks the online source for albums holding the title. If the given artist is only a collective
// name, a title search comes first: its artists go to the artists list and the best scored one is
// used for the album search. Artists found that way remain in the list even if the album search
// then fails.
TSamplerCandidates TResolveSampler::OnlineCandidates(const QString& title, const QString& artist, double duration,
                                                     TSamplerCandidates& artists)
{
    TSamplerCandidates result;
    if (!Online)
        return result;
    QString searchArtist = artist;
    if (IsVariousArtists(artist)) {
        TTrackList tracks;
        if (!Online->SearchTrack(title, 100, tracks))
            return result;
        QStringList seen;
        int bestScore = -1;
        for (TTrackItem* t : tracks.Items()) {
            if (!seen.contains(t->ArtistName, Qt::CaseInsensitive)) {
                seen << t->ArtistName;
                artists.append({EntryText(t->ArtistName, t->Score), DefaultFolder});
            }
            if (t->Score > bestScore) {
                bestScore = t->Score;
                searchArtist = t->ArtistName;
            }
        }
    }
    TAlbumList albums;
    if (!Online->FindAlbumsOfRecording(searchArtist, title, 100, albums))
        return result;
    QStringList taken;
    for (TAlbumItem* a : albums.Items()) {
        // Inside the lambda a return drops just this album, and the loop goes on with the next.
        RunLogged([&] {
            if (!a->ArtistName.isEmpty() && GetNameSimilarity(a->ArtistName, searchArtist) < 90)
                return;
            // An album is dropped only if the titles differ both in full and without their
            // bracketed parts, so "Song (Live)" still fits "Song".
            if (!a->MatchedTitle.isEmpty() && GetNameSimilarity(a->MatchedTitle, title) < 70
                && GetNameSimilarity(CutAtBracket(a->MatchedTitle), CutAtBracket(title)) < 70)
                return;
            // Durations are in days, hence the factor 86400 for seconds. 0.0025 against 0.0029 is
            // 34.6 seconds apart and is dropped. A duration of 0 on either side turns the test
            // off.
            if (duration > 0 && a->Duration > 0 && std::abs(duration - a->Duration) * 86400.0 > 30.0)
                return;
            if (taken.contains(a->Title, Qt::CaseInsensitive))
                return;
            // Noted only after the tests above, so a rejected release does not block a later one
            // with the same title.
            taken << a->Title;
            QString name = a->Title;
            if (!a->ReleaseKind.isEmpty())
                name += QStringLiteral(", ") + a->ReleaseKind;
            result.append({EntryText(name, ReleaseScore(a->Score, a->ReleaseKind)), DefaultFolder});
        });
    }
    return result;
}

void TResolveSampler::ResolveAlbum(int albumId)
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select artist.artistname, album.albumname, title.trackname, title.trackid, title.artistid, title.duration "
                            "from title, album, artist where title.albumid = ? and title.main=1 and title.deleted = 0 "
                            "and album.albumid = title.albumid and album.main=1 and album.deleted = 0 "
                            "and artist.artistid = title.artistid and artist.main=1 and artist.deleted = 0");
    q->Params = {albumId};
    q->Open();
    // The lists keep the titles of earlier albums, so this marks where the current album's begin.
    const int first = Count();
    const int n = q->RecordCount();
    int pos = 0;
    for (q->First(); !q->Eof() && !Cancelled; q->Next()) {
        ++pos;
        if (OnProgress)
            OnProgress(pos, n);
        // If Cancelled is set during these callbacks, the current title is still completed, which
        // keeps the parallel lists equally long.
        if (ProcessEvents)
            ProcessEvents();
        const QString artist = q->Fields(0)->AsString(), album = q->Fields(1)->AsString(), title = q->Fields(2)->AsString();
        const int trackId = q->Fields(3)->AsInteger(), artistId = q->Fields(4)->AsInteger();
        const double duration = q->Fields(5)->AsFloat();
        TSamplerCandidates artists;
        bool found = false;
        const TSamplerCandidates library = SearchLibrary(artistId, title, found);
        TSamplerCandidates albums;
        int sameTitleArtists = 0;
        // The searches go from near to far: the library alone if it has a good match or online use
        // is off, then equal titles for a collective artist, and the online source only if those
        // gave nothing.
        if (found || !UseMusicBrainz) {
            albums = library;
        } else {
            TSamplerCandidates sameAlbums, sameArtists;
            if (IsVariousArtists(artist))
                SearchSameTitle(trackId, title, sameAlbums, sameArtists);
            if (!sameAlbums.isEmpty() || !sameArtists.isEmpty()) {
                albums = sameAlbums + library;
                artists = sameArtists;
                sameTitleArtists = int(sameArtists.size());
            } else {
                albums = OnlineCandidates(title, artist, duration, artists) + library;
            }
        }
        LayoutArtists(artists);
        const bool va = IsVariousArtists(artist);
        // The title's present artist is added after the layout: behind the same-title artists if
        // there are some, otherwise first. A collective name gets 0, so that a real artist with a
        // higher score is preferred in Assign.
        artists.insert(std::min<qsizetype>(sameTitleArtists, artists.size()), {EntryText(artist, va ? 0 : 100), DefaultFolder});
        m_artists << artist;
        m_titles << title;
        m_trackIds << trackId;
        // Without candidates the present album stands in, so the list is not empty when the best
        // entry is chosen.
        if (albums.isEmpty())
            albums.append({EntryText(album, 50), DefaultFolder});
        LayoutAlbums(albums);
        // Added after the layout to stay last; with score 0 it loses a tie to the entries before
        // it.
        albums.append({EntryText(Tr("Unbekanntes Album"), 0), DefaultFolder});
        const int best = BestIndex(albums);
        m_folders << (best >= 0 ? albums.at(best).Folder : DefaultFolder);
        m_albums << albums;
        m_artistCandidates << artists;
    }
    if (FolderRun)
        AssignRange(first, Count());
}

void TResolveSampler::ResolveFolder(int folderId)
{
    FolderRun = true;
    auto q = OpenQuery(TQueryMode::ReadOnly, QStringLiteral("select albumid from album where folderid = %1 and main=1 and deleted = 0").arg(folderId));
    // The ids are read completely before the first album is resolved, since ResolveAlbum moves
    // titles during a folder run.
    QList<int> ids;
    for (q->First(); !q->Eof(); q->Next())
        ids << q->Fields(0)->AsInteger();
    const auto outer = OnProgress;
    const int albums = int(ids.size());
    for (int i = 0; i < albums && !Cancelled; ++i) {
        // Maps one album's progress to a percentage of the folder. In the second of three albums
        // (i = 1), title 5 of 10 gives (1 + 0.5) * 100 / 3 = 50.
        OnProgress = [outer, i, albums](int pos, int max) {
            if (outer && max > 0)
                outer(int(std::nearbyint((i + double(pos) / max) * 100.0 / albums)), 100);
        };
        ResolveAlbum(ids.at(i));
    }
    OnProgress = outer;
    FolderRun = false;
}

bool TResolveSampler::FolderIsSampler(int folder)
{
    // The answer for each folder is kept, so assigning many titles to one folder asks
    // IsSamplerFolder once.
    auto it = m_samplerFolders.constFind(folder);
    if (it != m_samplerFolders.cend())
        return it.value();
    const bool s = IsSamplerFolder(folder);
    m_samplerFolders.insert(folder, s);
    return s;
}

// Moves one title; index must be below Count(). An empty name means the best candidate, and a
// collective artist name is replaced in the same way even if the caller passed it.
void TResolveSampler::Assign(int index, QString artist, QString album, int folder)
{
    if (artist.isEmpty())
        artist = m_artists.at(index);
    if (artist.isEmpty() || IsVariousArtists(artist)) {
        const int best = BestIndex(m_artistCandidates.at(index));
        artist = best < 0 ? Tr("Unbekannter Interpret") : EntryName(m_artistCandidates.at(index).at(best).Text, Tr("Unbekannter Interpret"));
    }
    if (album.isEmpty()) {
        const int best = BestIndex(m_albums.at(index));
        album = best < 0 ? Tr("Unbekanntes Album") : EntryName(m_albums.at(index).at(best).Text, Tr("Unbekanntes Album"));
    }
    const int mode = TMerge::NameKeyMode();
    // The artist comes first because the album is looked up under the artist's id; the move then
    // needs both ids.
    const int artistId = GetArtistID(artist, mode, true, true);
    const bool sampler = FolderIsSampler(folder);
    const int albumId = GetAlbumID(album, artistId, folder, QString(), mode, false, true, false, 0, 0);
    m_merge->ReassignTitle(m_trackIds.at(index), albumId, folder, artistId, false, album, artist, sampler, true);
}

void TResolveSampler::AssignRange(int from, int to)
{
    // Cancelling stops between two titles, and those already moved stay moved.
    for (int i = from; i < to && !Cancelled; ++i)
        Assign(i, QString(), QString(), m_folders.at(i));
}

void TResolveSampler::AssignAll()
{
    if (!Cancelled)
        AssignRange(0, Count());
}

void TResolveSampler::AssignTitle(int index, const QString& artistName, int folderId, const QString& albumName)
{
    // A folder id of -1 stands for DefaultFolder; empty names are filled in by Assign.
    Assign(index, artistName, albumName, folderId == -1 ? DefaultFolder : folderId);
}
