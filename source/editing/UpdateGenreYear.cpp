/*
 * Works out a year and a genre per album and writes them into the title rows that need them.
 * Execute settles the scope through CollectAlbums and calls ProcessAlbum for each entry of Ids,
 * which are album ids or, under ByTrack, track ids. ProcessAlbum tries the default, then the
 * album's most frequent value, then LookUpAlbum, which leaves its date in MusicBrainzDate as a
 * second result. LoadDefaults is a separate step that needs Ids filled beforehand. Cancelled is
 * shared with the callbacks and is checked between albums and between rows.
 */
#include "editing/UpdateGenreYear.h"

#include "core/LibraryEvents.h"
#include "core/Logging.h"
#include "core/TextUtils.h"
#include "core/Translator.h"
#include "database/LibraryLists.h"
#include "database/Query.h"
#include "database/RowQueries.h"
#include "online/MusicBrainz.h"
#include "player/LastFM.h"

#include <QCoreApplication>
#include <QLocale>

namespace {

class TOnlineLookup : public TGenreYearLookup {
public:
    std::unique_ptr<TAlbumInfo> AlbumInfo(const QString& album, const QString& artist) override
    {
        std::unique_ptr<TAlbumInfo> info;
        // A failed call may have left something in info; the reset makes failure come back as
        // null, which ProcessAlbum tests for.
        if (!m_lastFM.GetAlbumInfo(album, artist, info))
            info.reset();
        return info;
    }
    double DetermineYear(const QString& album, const QString& artist) override
    {
        return m_mb.DetermineYear(album, artist, QString(), QString());
    }

private:
    TLastFM m_lastFM;
    TMusicBrainz m_mb;
};

const TTranslator Tr("TFillTagsForm");

int YearOfDay(double day) { return YearOfDate(day); }

} // namespace

std::unique_ptr<TGenreYearLookup> CreateOnlineGenreYearLookup() { return std::make_unique<TOnlineLookup>(); }

// On a tie the earlier year wins through the second sort key: three titles of 1999 and three of
// 2004 give 1999.
int GetMostFrequentAlbumYear(int albumId)
{
    auto q = OpenQuery(TQueryMode::ReadOnly, QStringLiteral("select ID3Year, count(*) from title where albumid = %1 and main=1 and deleted = 0 "
                                         "and ID3Year > 1000 group by ID3Year order by count(*) desc, ID3Year")
                              .arg(albumId));
    return q->IsEmpty() ? 0 : q->Fields(0)->AsInteger();
}

TUpdateGenreYear::TUpdateGenreYear(TProgress progress) : OnProgress(std::move(progress))
{
    Ids.reserve(5000);
    AlbumsToDo.reserve(10000);
}

TUpdateGenreYear::~TUpdateGenreYear() = default;

// Empties the scope of a run; defaults, switches and counters keep their values.
void TUpdateGenreYear::Clear()
{
    Ids.clear();
    AlbumsToDo.clear();
}

void TUpdateGenreYear::Step(int position, int maximum)
{
    if (OnProgress)
        OnProgress(position, maximum);
}

// Begins with "and", so it has to follow an existing where clause. With both steps, a row
// qualifies when either value is missing; the brackets around the "or" are essential, as without
// them it would bind looser than the "and" before it and let in rows of other albums.
QString TUpdateGenreYear::FillCondition(bool yearStep, bool genreStep) const
{
    if (ForceAll || (!yearStep && !genreStep))
        return QString();
    QString c = QStringLiteral("  and ");
    if (yearStep && genreStep)
        c += QStringLiteral(" ( ");
    if (yearStep)
        c += QStringLiteral("  ((ID3Year is null) or (ID3Year <= 1000)) ");
    if (yearStep && genreStep)
        c += QStringLiteral(" or ");
    if (genreStep)
        c += QStringLiteral("  ((genre is null) or (genre = '') or (genre = ' ')) ");
    if (yearStep && genreStep)
        c += QStringLiteral(") ");
    return c;
}

// AlbumsToDo is added to, not emptied first. Ids grows only when addToList is set, so a selection
// made by the caller stays as it is.
void TUpdateGenreYear::CollectAlbums(bool addToList)
{
    // Only main rows: secondary rows are no titles of their own.
    auto q = OpenQuery(TQueryMode::ReadOnly, QStringLiteral(" select distinct albumid    from title   where deleted = 0 and main=1 ")
                              + FillCondition(FillYear, FillGenre));
    if (addToList)
        Ids.reserve(std::max<qsizetype>({qsizetype(q->RecordCount()), Ids.size(), 50}));
    for (q->First(); !q->Eof(); q->Next()) {
        const QString id = q->Fields(0)->AsString();
        AlbumsToDo.insert(id);
        if (addToList)
            Ids << id;
    }
}

// Defaults are worked out for 1 to 100 albums and not under ByTrack; otherwise they stay reset.
// The year needs a single album, the genre just an artist shared by all albums, and it is then
// taken from the first of them.
void TUpdateGenreYear::LoadDefaults()
{
    DefaultYear = 0;
    DefaultGenre.clear();
    CommonArtistID = -1;
    CommonAlbumID = -1;
    if (Ids.isEmpty() || ByTrack || Ids.size() > 100)
        return;
    const int first = Ids.first().toInt();
    CommonArtistID = GetArtistIDOfAlbum(first);
    if (Ids.size() == 1)
        CommonAlbumID = first;
    // One album with another artist is enough to drop the common artist, and with it the default
    // genre.
    for (int i = 1; i < Ids.size(); ++i)
        if (GetArtistIDOfAlbum(Ids.at(i).toInt()) != CommonArtistID) {
            CommonArtistID = -1;
            break;
        }
    if (Ids.size() == 1)
        RunLogged([&] { DefaultYear = GetMostFrequentAlbumYear(first); });
    if (CommonArtistID != -1)
        RunLogged([&] { DefaultGenre = GetMostFrequentAlbumGenre(first); });
}

// A default genre takes precedence over what the album's own titles say.
QString TUpdateGenreYear::GetGenre(int albumId)
{
    return DefaultGenre.isEmpty() ? GetMostFrequentAlbumGenre(albumId) : DefaultGenre;
}

// Returns the album information and sets MusicBrainzDate. The date is reset first, so that the
// previous album's date cannot be taken for this one's. Without a Lookup the result is null and
// LookupCount stays unchanged; with an unknown artist the search runs with an empty artist name.
std::unique_ptr<TAlbumInfo> TUpdateGenreYear::LookUpAlbum(int albumId)
{
    MusicBrainzDate = 0;
    if (!Lookup)
        return nullptr;
    ++LookupCount;
    const int artistId = GetArtistIDOfAlbum(albumId);
    QString artist, album;
    if (artistId != -1)
        RunLogged([&] { GetArtistName(artistId, artist); });
    bool sampler = false;
    GetAlbumNameAndSampler(albumId, sampler, album);
    std::unique_ptr<TAlbumInfo> info;
    RunLogged([&] { info = Lookup->AlbumInfo(album, artist); });
    RunLogged([&] { MusicBrainzDate = Lookup->DetermineYear(album, artist); });
    return info;
}

// The steps are narrowed as values are found: a step without a usable value is switched off, and
// with both off no row is opened.
void TUpdateGenreYear::ProcessAlbum(int id)
{
    if (!FillYear && !FillGenre)
        return;
    const int albumId = ByTrack ? GetAlbumIDOfTrack(id) : id;
    std::unique_ptr<TAlbumInfo> info;
    bool lookedUp = false;
    int year = 0;
    bool yearStep = FillYear;
    if (yearStep) {
        year = DefaultYear > 0 ? DefaultYear : GetMostFrequentAlbumYear(albumId);
        // Anything below 1000 counts as no year and leads to the online look-up, even a default
        // such as 50.
        if (year < 1000) {
            RunLogged([&] {
                info = LookUpAlbum(albumId);
                lookedUp = true;
                double date = 0;
                // These are day numbers, not years. The MusicBrainz date goes first, then the
                // release date of the album information; a date of 10 or less is not converted,
                // and year keeps its value.
                if (MusicBrainzDate >= 10)
                    date = MusicBrainzDate;
                else if (info && info->ReleaseDate > 1000)
                    date = info->ReleaseDate;
                else
                    date = MusicBrainzDate;
                if (date > 10)
                    year = YearOfDay(date);
            });
        }
        if (year < 1000)
            yearStep = false;
    }
    QString genre;
    bool genreStep = FillGenre;
    if (genreStep) {
        genre = GetGenre(albumId);
        if (genre.isEmpty()) {
            // The year step may have fetched the information already; lookedUp saves a second
            // online query for the same album.
            if (!lookedUp)
                RunLogged([&] { info = LookUpAlbum(albumId); });
            if (info && !info->Tags.isEmpty())
                genre = info->Tags.first().Name;
        }
        if (genre.isEmpty())
            genreStep = false;
    }
    if (!yearStep && !genreStep)
        return;

    auto q = CreateQuery(TQueryMode::Editable);
    q->SQL = ByTrack ? QStringLiteral("select *  from title  where trackid = ?  and main=1   and deleted = 0 ")
                     : QStringLiteral("select *  from title  where albumid = ?  and main=1   and deleted = 0 ");
    // Uses the narrowed steps and not FillYear and FillGenre, so rows lacking just a value that
    // was not found are not selected.
    q->SQL += FillCondition(yearStep, genreStep);
    q->Params = {ByTrack ? id : albumId};
    q->Open();
    const QString yearText = QString::number(year);
    for (q->First(); !q->Eof(); q->Next()) {
        // Runs before the check of Cancelled, so that a Cancel made from within the callback stops
        // the loop ahead of this row. Rows posted earlier remain posted.
        if (ProcessEvents)
            ProcessEvents();
        if (Cancelled)
            break;
        const int rowYear = q->FieldByName(QStringLiteral("ID3Year"))->AsInteger();
        const QString rowGenre = q->FieldByName(QStringLiteral("genre"))->AsString();
        const bool yearNeeds = yearStep && (rowYear != year || rowYear <= 1000);
        const bool genreNeeds = genreStep && (rowGenre != genre || rowGenre.trimmed().isEmpty());
        if (!yearNeeds && !genreNeeds)
            continue;
        // Without ForceAll only gaps are filled. With 1987 and "Rock" found, a row holding 1990
        // and no genre gets the genre and keeps 1990; under ForceAll it gets 1987 as well.
        const bool writeYear = yearStep && year > 1000 && (ForceAll ? (rowYear != year || rowYear <= 1000) : rowYear <= 1000);
        const bool writeGenre = genreStep && !genre.isEmpty()
            && (ForceAll ? (rowGenre != genre || rowGenre.trimmed().isEmpty()) : rowGenre.trimmed().isEmpty());
        if (!writeYear && !writeGenre)
            continue;
        // The first change to a row keeps its old values in a copy marked deleted, which must be
        // made before the row is edited. A row that is already a preview gets no further copy, so
        // the new values do not overwrite or duplicate the saved state.
        if (!q->FieldByName(QStringLiteral("preview"))->AsBoolean()) {
            auto copy = CreateQuery(TQueryMode::Editable);
            // The condition matches no row: the query just opens an empty editable set of title
            // for the Append.
            copy->SQL = QStringLiteral("select * from title where 1 = 0");
            copy->Open();
            copy->Append();
            CopyFieldValues(*q, *copy);
            copy->FieldByName(QStringLiteral("deleted"))->SetAsInteger(1);
            copy->Post();
            q->Edit();
            const QString file = q->FieldByName(QStringLiteral("filename"))->AsString();
            // An empty filename must not wipe out a source path the row already has.
            if (!file.isEmpty())
                q->FieldByName(QStringLiteral("sourcefilename"))->SetAsString(file);
            q->FieldByName(QStringLiteral("preview"))->SetAsInteger(1);
        } else {
            q->Edit();
        }
        if (writeYear) {
            q->FieldByName(QStringLiteral("ID3Year"))->SetAsString(yearText);
            ++YearCount;
        }
        if (writeGenre) {
            q->FieldByName(QStringLiteral("genre"))->SetAsString(genre);
            ++GenreCount;
        }
        // Posted before the notifications below, so that listeners are told about a row that has
        // been written.
        q->Post();
        const int trackId = q->FieldByName(QStringLiteral("trackid"))->AsInteger();
        if (OnTrackChanged)
            OnTrackChanged(trackId);
        LibraryEvents().PreviewTitles({trackId});
    }
}

// Cancelled is reset here, so a Cancel before the call has no effect.
void TUpdateGenreYear::Execute()
{
    YearCount = 0;
    GenreCount = 0;
    LookupCount = 0;
    Cancelled = false;
    // The destructor reports -1, -1 on each way out, including the early return and an exception,
    // so the progress display gets its end signal.
    struct TEnd {
        TUpdateGenreYear* self;
        ~TEnd() { self->Step(-1, -1); }
    } end{this};
    if (!FillYear && !FillGenre)
        return;
    // Empty Ids mean the whole library, and the collected albums become the list. Otherwise Ids
    // stay as given and AlbumsToDo serves as a filter. Under ByTrack nothing is collected, so
    // empty Ids do nothing.
    if (!ByTrack)
        CollectAlbums(Ids.isEmpty());
    const int count = int(Ids.size());
    for (int i = 0; i < count; ++i) {
        if (Cancelled)
            break;
        // Positions start at 0: three entries report 0, 1 and 2 with a maximum of 2. Skipped
        // albums are reported too.
        Step(i, count - 1);
        if (!ByTrack && !AlbumsToDo.contains(Ids.at(i)))
            continue;
        ProcessAlbum(Ids.at(i).toInt());
    }
}

// A count of 0 drops its sentence, and both at 0 give the one about no tags. A cancelled run still
// lists what it changed before it stopped.
QString TUpdateGenreYear::StatusText(bool cancelled, int genreCount, int yearCount)
{
    QString s = cancelled ? Tr("Vorgang wurde abgebrochen.") : Tr("Vorgang wurde erfolgreich beendet.");
    if (genreCount == 0 && yearCount == 0)
        return s + QLatin1Char(' ') + Tr("Es wurden Keine Tags angepasst.");
    const QLocale locale;
    if (genreCount > 0)
        s += QLatin1Char(' ') + (genreCount == 1 ? Tr("1 Genre-Tag wurden angepasst.")
                                                 : Tr("%1 Genre-Tags wurden angepasst.").arg(locale.toString(genreCount)));
    if (yearCount > 0)
        s += QLatin1Char(' ') + (yearCount == 1 ? Tr("1 Jahr-Tag wurden angepasst.")
                                                : Tr("%1 Jahr-Tags wurden angepasst.").arg(locale.toString(yearCount)));
    return s;
}
