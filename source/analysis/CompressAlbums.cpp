/*
 * Gathers the scattered titles of an artist on as few albums as it can, with MusicBrainz telling
 * which releases hold a title. SetAlbum or SetArtist fills the list of track ids; Run then loads
 * the titles, collects candidate releases, thins them out and moves the titles through the merge
 * engine. The steps are joined by m_titleTracks, which maps an album title in upper case to
 * indexes into Tracks, so Tracks must keep its order between them. Cancelled is polled in the
 * loops that load, search and move. Errors end in the report and do not leave Run.
 */
#include "analysis/CompressAlbums.h"

#include "core/AppFolders.h"
#include "core/Errors.h"
#include "core/Logging.h"
#include "core/TextUtils.h"
#include "core/Translator.h"
#include "database/Query.h"
#include "database/RowLookup.h"
#include "database/RowQueries.h"
#include "import/Merge.h"
#include "online/MusicBrainz.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include <cmath>

namespace {

constexpr const char* kSender = "TCompressAlbums";

const TTranslator Tr("TCompressAlbums");

// "2003-11-21: Live in Berlin": a title that begins with a date and a colon.
bool BeginsWithDate(const QString& title)
{
    // Tests the length first, since the colon is read at index 10. Just the separators are
    // compared, not the digits.
    return title.size() > 11 && title.at(4) == QLatin1Char('-') && title.at(7) == QLatin1Char('-') && title.at(10) == QLatin1Char(':');
}

// Artist types that LoadTitles passes over while the search offers another one.
bool IsAside(const QString& type)
{
    const QString t = type.toLower();
    return t == QLatin1String("other") || t == QLatin1String("character");
}

} // namespace

TCompressAlbums::TCompressAlbums() { TrackIDs.reserve(1000); }

TCompressAlbums::~TCompressAlbums() = default;

void TCompressAlbums::Cancel()
{
    // The flag is set before the request is ended, so the loop that wakes up from the request
    // already sees it.
    Cancelled = true;
    if (m_client)
        m_client->Cancel();
}

TMusicBrainz& TCompressAlbums::Client()
{
    // The client is created on first use and kept. MakeClient lets the caller supply one of its
    // own.
    if (!m_client)
        m_client = MakeClient ? MakeClient() : std::make_unique<TMusicBrainz>();
    return *m_client;
}

void TCompressAlbums::Clear()
{
    // Empties the selection and what was derived from it; the report lines, the options and the
    // client stay.
    TrackIDs.clear();
    Tracks.clear();
    Titles.clear();
    m_titleTracks.clear();
    m_officialReleases.clear();
    m_nonRemixReleases.clear();
    m_albumReleases.clear();
    ArtistMBID.clear();
    ArtistName.clear();
    ArtistID = -1;
}

void TCompressAlbums::SetAlbum(int albumId)
{
    Clear();
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral(" select title.trackid as tid, title.artistid as arid, artist.mbid as armbid  from title, artist  where title.albumid = ? "
                            "   and title.main=1    and title.deleted = 0   and artist.artistid = title.artistid    and artist.main = 1 "
                            "   and artist.deleted = 0");
    q->Params = {albumId};
    q->Open();
    // The artist is overwritten with each row, so the one of the last row stands for the album. An
    // album without matching rows leaves the id at -1 and the list empty.
    for (; !q->Eof(); q->Next()) {
        TrackIDs << q->Fields(0)->AsInteger();
        ArtistID = q->Fields(1)->AsInteger();
        ArtistMBID = q->Fields(2)->AsString();
    }
}

void TCompressAlbums::SetArtist(int artistId)
{
    // Adds to the track ids and does not clear them first. The artist's MusicBrainz id is not read
    // here; LoadTitles takes it from the titles. Sampler albums are left out.
    ArtistID = artistId;
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral(" select title.trackid as tid  from album, title  where album.artistid=?   and album.main=1    and album.deleted = 0"
                            "   and album.sampler=0   and title.albumid = album.albumid    and title.main=1    and title.deleted = 0");
    q->Params = {artistId};
    q->Open();
    for (; !q->Eof(); q->Next())
        TrackIDs << q->Fields(0)->AsInteger();
}

bool TCompressAlbums::IsOfficialCandidate(const QString& kind, const QString& title)
{
    // The excluding words win over OFFICIAL: "Album Official" passes, "Album Official Bootleg"
    // does not. An empty kind fails, and so does a title that begins with a date, which is how
    // concert recordings are often named.
    const QString k = kind.toUpper();
    for (const char* no : {"BOOTLEG", "PROMOTION", "PSEUDO", "OTHER"})
        if (k.contains(QLatin1String(no)))
            return false;
    return !k.isEmpty() && k.contains(QLatin1String("OFFICIAL")) && !BeginsWithDate(title);
}

void TCompressAlbums::Status(const QString& text)
{
    if (OnStatus)
        OnStatus(text);
}

void TCompressAlbums::Progress(int position)
{
    // One bar covers the run: loading fills 0 to 24, the search 24 to 62 and the moves 62 to 100.
    if (OnProgress)
        OnProgress(position, 100);
}

void TCompressAlbums::LoadTitles()
{
    const int count = int(TrackIDs.size());
    for (int i = 0; i < count; ++i) {
        Progress(int(std::lround(double(i) / count * 24)));
        if (Cancelled)
            return;
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral(" select title.trackname, title.trackid, title.artistid, title.tracknumber,         album.albumid, album.albumname, "
                                "album.trackcount,        artist.artistname, artist.mbid as armbid from title, album, artist  where title.trackid = ? "
                                "   and title.main=1 and title.deleted=0    and album.albumid=title.albumid and album.main=1 and album.deleted=0"
                                "   and artist.artistid=title.artistid and artist.main=1 and artist.deleted=0");
        q->Params = {TrackIDs.at(i)};
        q->Open();
        // A title that is gone, or whose album or artist row is, is skipped, so Tracks can be
        // shorter than TrackIDs.
        if (q->IsEmpty())
            continue;
        // The first id found serves for the whole run. The service is asked just when the library
        // has none, and its answer then spares the later titles the search.
        if (ArtistMBID.isEmpty())
            ArtistMBID = q->FieldByName(QStringLiteral("armbid"))->AsString().trimmed();
        if (ArtistMBID.isEmpty()) {
            TArtistList artists;
            Client().SearchArtist(q->FieldByName(QStringLiteral("artistname"))->AsString(), artists, 25);
            // No answer is no "not found".
            ThrowWhenUnanswered();
            if (artists.IsEmpty())
                throw EMelomark(Tr("Der gesuchte Interpret wurde nicht gefunden."));
            // The id is taken before the type is tested. With "Other" first and "Person" second
            // the second wins; if the list holds nothing but asides, its last entry remains.
            for (const TArtistItem* a : artists) {
                ArtistMBID = a->ID;
                ArtistName = a->Name;
                if (!IsAside(a->ArtistType))
                    break;
            }
        }
        TCTrackItem t;
        t.TitleName = q->FieldByName(QStringLiteral("trackname"))->AsString();
        t.TrackID = q->FieldByName(QStringLiteral("trackid"))->AsInteger();
        t.ArtistID = q->FieldByName(QStringLiteral("artistid"))->AsInteger();
        t.TrackNumber = q->FieldByName(QStringLiteral("tracknumber"))->AsInteger();
        t.AlbumID = q->FieldByName(QStringLiteral("albumid"))->AsInteger();
        t.AlbumName = q->FieldByName(QStringLiteral("albumname"))->AsString();
        t.ArtistName = q->FieldByName(QStringLiteral("artistname"))->AsString();
        Tracks.append(t);
    }
}

void TCompressAlbums::CollectCandidates()
{
    Status(Tr("Warte auf Antwort von MusicBrainz..."));
    m_officialReleases.clear();
    m_nonRemixReleases.clear();
    m_albumReleases.clear();
    Titles.clear();
    m_titleTracks.clear();
    {
        // Sorts the artist's releases into three sets, each contained in the one before: official,
        // without remixes and unwanted short formats, and proper albums. With IncludeSingles on,
        // an official single reaches the second set but not the third.
        TAlbumList releases;
        Client().GetAlbumsOfArtist(ArtistMBID, releases, -1);
        ThrowWhenUnanswered();
        for (const TAlbumItem* r : releases) {
            const QString k = r->ReleaseKind.toUpper();
            if (!IsOfficialCandidate(r->ReleaseKind, r->Title))
                continue;
            m_officialReleases.insert(r->ID);
            if ((!IncludeEPs && k.startsWith(QLatin1String("EP"))) || k.contains(QLatin1String("REMIX")) ||
                (!IncludeSingles && k.startsWith(QLatin1String("SINGLE"))))
                continue;
            m_nonRemixReleases.insert(r->ID);
            // The blank put in front lets LIVE match at the start of the kind as well, but not
            // inside a longer word. EPs and singles stay out here even when their options are on;
            // they serve only if no proper album has the title.
            if ((!IncludeLive && (QLatin1Char(' ') + k).contains(QLatin1String(" LIVE"))) ||
                (!IncludeCompilations && k.startsWith(QLatin1String("COMPILATION"))) || k.startsWith(QLatin1String("EP")) ||
                k.startsWith(QLatin1String("SINGLE")) || (!k.contains(QLatin1String("ALBUM")) && !k.contains(QLatin1String("COMPILATION"))))
                continue;
            m_albumReleases.insert(r->ID);
        }
    }
    const int count = int(Tracks.size());
    for (int i = 0; i < count; ++i) {
        // Title 5 of 10 gives 0.5 * 38 + 24, so 43.
        Progress(int(std::lround(double(i) / count * 38 + 24)));
        if (Cancelled) {
            Status(QString());
            return;
        }
        TCTrackItem& t = Tracks[i];
        Status(Tr("Suche Titel \"%1\"").arg(ShortenText(t.TitleName, 80)));
        TAlbumList candidates;
        Client().FindReleasesOfArtistRecording(ArtistMBID, t.TitleName, 300, candidates);
        // Asked again after the request, since a cancelled one may have brought an incomplete list
        // that must not be judged.
        if (Cancelled) {
            Status(QString());
            return;
        }
        ThrowWhenUnanswered();
        // These two tell which of the sets the title's candidates reach; that decides how strict
        // the filter below is.
        bool inAlbums = false, inNonRemix = false;
        for (const TAlbumItem* c : candidates) {
            inAlbums = inAlbums || m_albumReleases.contains(c->ID);
            inNonRemix = inNonRemix || m_nonRemixReleases.contains(c->ID);
        }
        // Keeps the candidates of the best set reached. If one is a proper album, the others drop
        // out; failing that, the second set counts. If neither is reached, just releases outside
        // the official set pass, so an official remix is refused while an unlisted release is
        // taken.
        auto passes = [&](const TAlbumItem* c) {
            if (BeginsWithDate(c->Title))
                return false;
            if (inAlbums && !m_albumReleases.contains(c->ID))
                return false;
            if (inNonRemix && !m_nonRemixReleases.contains(c->ID))
                return false;
            return inAlbums || inNonRemix || !m_officialReleases.contains(c->ID);
        };
        int best = 0;
        for (const TAlbumItem* c : candidates)
            if (passes(c))
                best = std::max(best, c->Score);
        // Accepts scores up to 5 below the best, but none under 50: a best of 100 gives 95, a best
        // of 52 gives 50, and a best of 40 leaves the title without candidates.
        const int threshold = std::max(50, best - 5);
        QSet<QString> taken;
        for (const TAlbumItem* c : candidates) {
            if (!passes(c) || c->Score < threshold)
                continue;
            // Editions whose titles differ at most in case count once, and the first one in the
            // list supplies the data. This also keeps the index of a title from entering the same
            // list twice.
            const QString key = c->Title.toUpper();
            if (taken.contains(key))
                continue;
            taken.insert(key);
            // The tag is used by ApplyMoves as the track number on that album.
            t.Candidates.append({c->Title, c->Tag, c->Role});
            // Titles and the map grow together: Titles keeps the first spelling and the order of
            // discovery, the map the upper-case key. ChooseBestAlbums throws when a title has no
            // key.
            if (!m_titleTracks.contains(key)) {
                Titles << c->Title;
                m_titleTracks.insert(key, {});
            }
            m_titleTracks[key].append(i);
        }
    }
    Status(QString());
}

void TCompressAlbums::ChooseBestAlbums()
{
    Status(Tr("Alben werden zusammengefasst..."));
    // With a single album, or none, there is nothing to choose between.
    if (Titles.size() < 2)
        return;
    QList<QPair<int, QString>> sorted;
    for (const QString& title : std::as_const(Titles)) {
        const auto it = m_titleTracks.constFind(title.toUpper());
        if (it == m_titleTracks.cend())
            throw EMelomark(title + QStringLiteral(" not found in map (1)"));
        sorted.append({int(it->size()), title});
    }
    // Albums with few titles come first, so they give up their titles to fuller ones. The sort is
    // stable: among equal counts the order of discovery stands. The counts are those before the
    // thinning and are not updated.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (int k = 0; k + 1 < sorted.size(); ++k) {
        // The loop above has proved that the key exists, so nothing is inserted here, and the
        // reference stays valid because the inner loops just read the map.
        QList<int>& list = m_titleTracks[sorted[k].second.toUpper()];
        // Runs backwards, so that removing an entry does not shift those still to be visited.
        for (qsizetype j = list.size() - 1; j >= 0; --j) {
            const QString name = Tracks.at(list.at(j)).TitleName;
            bool later = false;
            // If X holds title 0 and Y holds 0, 1 and 2, X comes first and loses 0 to Y. The later
            // lists are still complete at this point, so a removed title remains in at least one
            // of them.
            for (int m = k + 1; m < sorted.size() && !later; ++m) {
                const auto it = m_titleTracks.constFind(sorted[m].second.toUpper());
                if (it == m_titleTracks.cend())
                    throw EMelomark(sorted[m].second + QStringLiteral(" not found in map (2)"));
                // Names are compared and not indexes: two copies of a song from different albums
                // count as the same title.
                for (int idx : *it)
                    if (Tracks.at(idx).TitleName.compare(name, Qt::CaseInsensitive) == 0) {
                        later = true;
                        break;
                    }
            }
            if (later)
                list.removeAt(j);
        }
    }
}

void TCompressAlbums::ApplyMoves()
{
    // Called once per run and before the first change. Nothing in this class commits or rolls
    // back, so that stays with the caller.
    if (OnBeginEdit && !m_inTransaction) {
        OnBeginEdit();
        m_inTransaction = true;
    }
    if (!m_merge)
        m_merge = std::make_unique<TMerge>();
    const int count = int(Tracks.size());
    for (int i = 0; i < count; ++i) {
        Progress(int(std::lround(62 + double(i) / std::max(1, count) * 38)));
        if (Cancelled)
            break;
        const TCTrackItem& t = Tracks.at(i);
        QString target;
        // Takes the first album that still lists the name. Searching by name and not by index
        // sends copies of the same song to the same album.
        for (const QString& title : std::as_const(Titles)) {
            for (int idx : m_titleTracks.value(title.toUpper()))
                if (Tracks.at(idx).TitleName.compare(t.TitleName, Qt::CaseInsensitive) == 0) {
                    target = title;
                    break;
                }
            if (!target.isEmpty())
                break;
        }
        // Such a title stays where it is and is reported.
        if (target.isEmpty()) {
            NotFoundLines << t.TitleName + QStringLiteral(" (") + Tr("von") + QLatin1Char(' ') + t.ArtistName + QStringLiteral("): ") +
                                 Tr("Keine Alben gefunden.");
            WriteLog(kSender, LOG_ERROR, QStringLiteral("Skipping %1 (by %2): No Album found").arg(t.TitleName, t.ArtistName));
            continue;
        }
        // The number on the chosen release replaces the old one if it is known, that is above 0;
        // otherwise the title keeps its number.
        int number = t.TrackNumber;
        for (const TCAlbumItem& c : t.Candidates)
            if (c.Title.compare(target, Qt::CaseInsensitive) == 0) {
                if (c.Tag > 0)
                    number = c.Tag;
                break;
            }
        // The artist of the selection comes before the title's own, which serves when no selection
        // has set one.
        const int artistId = ArtistID >= 0 ? ArtistID : t.ArtistID;
        int folderId = -1, albumId = -1;
        // When the engine yields no album, GetAlbumID supplies the id and the move is made without
        // a folder.
        if (!m_merge->FindOrCreateAlbum(artistId, target, folderId, albumId) || albumId < 0) {
            albumId = GetAlbumID(target, artistId, -1, QString(), 1, false, true, false, 0, 0);
            folderId = -1;
        }
        // A title already on its best album stays where it is.
        if (albumId == t.AlbumID)
            continue;
        Status(Tr("Verschiebe %1...").arg(ShortenText(t.TitleName, 80)));
        // Reached for real moves alone: a title already in place sets no flag and leaves no line
        // in the report.
        Moved = true;
        MovedLines << t.TitleName + QStringLiteral(" (") + Tr("von") + QLatin1Char(' ') + t.ArtistName + QStringLiteral("): ") + target;
        WriteLog(kSender, LOG_INFO, QStringLiteral("Moving %1 (by %2) to album \"%3\"").arg(t.TitleName, t.ArtistName, target));
        // Spares a preview change when the number stays the same.
        if (number != t.TrackNumber) {
            QVariant stored;
            m_merge->SetTitleProperty(t.TrackID, QStringLiteral("tracknumber"), number, stored);
        }
        m_merge->ReassignTitle(t.TrackID, albumId, folderId, artistId, false, target, t.ArtistName, false, true);
    }
    Status(QString());
}

void TCompressAlbums::ThrowWhenUnanswered()
{
    TMusicBrainz& c = Client();
    // To be called after a request and before its result is judged. An empty list after a cancel
    // or from a reachable service is a valid outcome and passes.
    if (Cancelled || c.Cancelled || !c.Unreachable())
        return;
    // The flag and the text are stored before the throw, because Run catches the exception and the
    // caller learns the reason from these two.
    Unreachable = true;
    Failure = c.LastError;
    throw EMelomark(c.LastError);
}

void TCompressAlbums::Run()
{
    // Resets the state of a single run. Moved and the report lines are not cleared, so they add up
    // over several runs of the same object.
    Cancelled = false;
    Unreachable = false;
    Failure.clear();
    m_inTransaction = false;
    try {
        if (!Cancelled)
            LoadTitles();
        // Without a loaded title the service is not asked and OnBeginEdit is not called.
        if (!Cancelled && !Tracks.isEmpty())
            CollectCandidates();
        if (!Cancelled && !Tracks.isEmpty())
            ChooseBestAlbums();
        if (!Cancelled && !Tracks.isEmpty())
            ApplyMoves();
    } catch (const std::exception& e) {
        // The artist's name is looked up for the report. This can fail too, above all after a
        // database error, and must not displace the first message. Moves made before the exception
        // are not undone here.
        QString name;
        try {
            GetArtistName(ArtistID, name);
        } catch (...) {
            // Without the library name the message stands alone.
            LogCaught();
        }
        const QString message = QString::fromUtf8(e.what());
        NotFoundLines << (name.isEmpty() ? message : name + QStringLiteral(": ") + message);
        LogException(kSender, QStringLiteral("Run"), &e);
    }
    // Sent after success, cancel and failure alike, so that the caller can close its progress
    // display. The separate try keeps a throwing handler from leaving Run.
    try {
        if (OnProgress)
            OnProgress(-1, -1);
    } catch (...) {
        LogCaught();
    }
}

QStringList TCompressAlbums::ReportLines(const QStringList& moved, const QStringList& notFound)
{
    // If nothing is missing, the moved titles stand alone without headings. With 3 moved and 1 not
    // found there are 7 lines: heading, 3 titles, blank line, heading, 1 title.
    if (notFound.isEmpty())
        return moved;
    QStringList lines;
    lines << Tr("Erfolgreich zugeordnet: ") + QString::number(moved.size());
    lines << moved;
    lines << QString();
    lines << Tr("Nicht gefunden: ") + QString::number(notFound.size());
    lines << notFound;
    return lines;
}

QString TCompressAlbums::SaveReport(const QStringList& moved, const QStringList& notFound)
{
    const QString path = GetApplicationDataFolder() + QStringLiteral("autosearch.txt");
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failure leaves
    // an earlier report intact.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        WriteLog(kSender, LOG_ERROR, QStringLiteral("Cannot write %1: %2").arg(path, f.errorString()));
        return QString();
    }
    for (const QString& line : ReportLines(moved, notFound))
        f.write(line.toUtf8() + "\n");
    // Errors of the single writes surface here as well, which is why the loop does not test them.
    // The empty path tells the caller that nothing was saved.
    if (!f.commit()) {
        WriteLog(kSender, LOG_ERROR, QStringLiteral("Cannot write %1: %2").arg(path, f.errorString()));
        return QString();
    }
    return path;
}
