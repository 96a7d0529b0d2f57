/*
 * Gathers album descriptions from four sources into the common TAlbumChoice form and writes a
 * chosen one onto the disc's tracks and album fields. CD-TEXT, CDDB entries, MusicBrainz and the
 * user catalog each have a builder that fills a track list and a label naming the source in
 * brackets. ApplyAlbumChoice then pairs the choice's tracks with the disc's by position, splits
 * artist texts and proposes a folder. The builders keep no state between calls; the
 * artist-splitting switch comes from the settings that TMerge holds.
 */
#include "media/CDAlbumChoice.h"

#include "core/Logging.h"
#include "database/AdditionalArtists.h"
#include "database/LibraryLists.h"
#include "database/Query.h"
#include "database/RowLookup.h"
#include "database/RowQueries.h"
#include "database/Settings.h"
#include "database/TitleCase.h"
#include "import/Merge.h"
#include "online/MusicBrainz.h"
#include "online/OnlineResults.h"

namespace {

const char* const kSender = "CDAlbumChoice";
const int kMaxReleases = 6;

// The last comparison rules out text without letters: "1999" equals both its upper and its lower
// form and so does not count as capitals.
bool AllCapitals(const QString& text)
{
    return !text.isEmpty() && text == text.toUpper() && text != text.toLower();
}

QString CaseFixed(const QString& text)
{
    return AllCapitals(text) ? TTitleCase().Convert(text) : text;
}

// The artist all tracks share, compared ignoring case; "Various artists"
// when two differ or none names one.
QString CommonArtist(const TTrackList& tracks)
{
    QString common;
    for (int i = 0; i < tracks.Count(); ++i) {
        const QString a = tracks.GetItem(i)->ArtistName.trimmed();
        // Tracks without an artist do not count against a common one: "Abba", "" and "ABBA" give
        // "Abba", the first spelling found.
        if (a.isEmpty())
            continue;
        if (common.isEmpty())
            common = a;
        else if (common.compare(a, Qt::CaseInsensitive) != 0)
            return QStringLiteral("Various artists");
    }
    return common.isEmpty() ? QStringLiteral("Various artists") : common;
}

bool AllowAutoSplit()
{
    TSettings* s = TMerge::EngineSettings();
    return s ? s->AllowAutoSplitArtist : true;
}

} // namespace

int FindTitleSeparator(const QString& text)
{
    // The order of the array decides, not the position in the text: "A/B - C" splits at the
    // hyphen. The added 1 steps over the leading space to the middle character, so a caller skips
    // one character for either kind of separator.
    static const char* const kMiddle[] = {" - ", " / ", " \\ "};
    for (const char* sep : kMiddle) {
        const int at = text.indexOf(QLatin1String(sep));
        if (at >= 0)
            return at + 1;
    }
    static const char* const kPlain[] = {": ", "/", "\\"};
    for (const char* sep : kPlain) {
        const int at = text.indexOf(QLatin1String(sep));
        if (at >= 0)
            return at;
    }
    return -1;
}

void SplitCDTextTitle(const QString& text, QString& artist, QString& title)
{
    const int at = FindTitleSeparator(text);
    // "Xy - Song" gives 3 and splits into "Xy" and "Song"; "Xy: Song" gives 2 and stays whole as
    // the title. A result of -1 takes the same path.
    if (at > 2) {
        artist = text.left(at).trimmed();
        title = text.mid(at + 1).trimmed();
    } else {
        artist.clear();
        title = text;
    }
    artist = CaseFixed(artist);
    title = CaseFixed(title);
}

bool BuildCDTextChoice(const TCDTrackList& tracks, TAlbumChoice& choice)
{
    auto list = std::make_shared<TTrackList>();
    bool any = false;
    for (int i = 0; i < tracks.Count(); ++i) {
        const TCDTrack* t = tracks[i];
        if (t->IsDataTrack())
            continue;
        // One audio track without a CD-TEXT title drops the whole choice. The output parameter is
        // not yet touched here, so the caller's value survives a false result.
        if (!t->TitleFromCDText)
            return false;
        any = true;
        auto* item = new TTrackItem(QString());
        SplitCDTextTitle(t->Title, item->ArtistName, item->Title);
        // A title without an artist part keeps the CD-TEXT performer.
        if (item->ArtistName.isEmpty())
            item->ArtistName = t->Artist;
        item->TrackNumber = t->Number;
        list->Add(item);
    }
    if (!any)
        return false;
    choice = TAlbumChoice();
    choice.Text = QStringLiteral("[CDTEXT]");
    choice.Tracks = list;
    return true;
}

QList<TAlbumChoice> CddbChoices(const QList<TCddbEntry>& entries)
{
    QList<TAlbumChoice> choices;
    for (const TCddbEntry& e : entries) {
        TAlbumChoice c;
        c.Text = QStringLiteral("[FreeDB] ") + e.Artist + QStringLiteral(" / ") + e.Title;
        c.AlbumName = e.Title;
        c.AlbumArtist = e.Artist;
        c.Genre = e.Genre;
        c.Year = e.Year;
        // Each choice gets a track list of its own, apart from the CDDB entry's; an entry without
        // tracks gets an empty list, not a null pointer.
        c.Tracks.reset(e.Tracks ? e.Tracks->Clone() : new TTrackList());
        choices << c;
    }
    return choices;
}

QList<TAlbumChoice> MusicBrainzChoices(TMusicBrainz& client, const QByteArray& discId,
                                        const std::function<bool()>& cancelled)
{
    QList<TAlbumChoice> choices;
    if (discId.isEmpty())
        return choices;
    // The try block encloses the whole loop, so a failure at the third release still returns the
    // first two.
    try {
        QList<TMusicBrainz::TDiscRelease> releases;
        client.LookupDiscID(discId, releases);
        for (int i = 0; i < releases.size() && i < kMaxReleases; ++i) {
            if (cancelled && cancelled())
                break;
            const TMusicBrainz::TDiscRelease& r = releases[i];
            auto tracks = std::make_shared<TTrackList>();
            client.GetAlbumTracks(QString::fromUtf8(r.ReleaseID), *tracks, 100);
            // The release's list starts with this disc's first track.
            const int offset = r.FirstTrack.toInt();
            // A FirstTrack of 13 deletes the front track twelve times, so the former thirteenth
            // leads the list. Text that is no number gives 0 and deletes nothing; the Count test
            // keeps the last remaining track.
            for (int k = 1; k < offset && tracks->Count() > 1; ++k)
                tracks->Delete(0);
            TAlbumChoice c;
            c.AlbumArtist = CommonArtist(*tracks);
            c.AlbumName = r.Title;
            c.Text = QStringLiteral("[MusicBrainz] ") + c.AlbumArtist + QStringLiteral(" / ") + r.Title;
            if (!r.YearText.isEmpty())
                c.Text += QStringLiteral(", ") + r.YearText;
            if (r.Year > 0)
                c.Year = QString::number(r.Year);
            c.Tracks = tracks;
            choices << c;
        }
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("GetAlbumMBIDsByDiscID"), &e);
    }
    return choices;
}

// The query comes back open on the first search that finds rows, or on the last, empty one, so the
// caller can loop without a test. Its row order also sets the order of albums and tracks in
// UserCatalogChoices.
std::unique_ptr<TDebugAdoQuery> OpenUserCatalogSearch(const QString& exact, const QString& likePattern)
{
    const QString order = QStringLiteral(" Order by discid, discnumber, tracknumber, foreignid, row_id");
    const QList<QPair<QString, QString>> searches = {
        {QStringLiteral("select * from usercatalog  where (discid = ? collate unicode_ci)"), exact},
        {QStringLiteral("select * from usercatalog  where (albumname = ? collate unicode_ci)"), exact},
        {QStringLiteral("select * from usercatalog  where (albumname like ? collate unicode_ci)"), likePattern},
    };
    auto q = CreateQuery(TQueryMode::ReadOnly);
    for (const auto& s : searches) {
        q->Close();
        q->SQL = s.first + order;
        q->Params = {s.second};
        q->Open();
        if (!q->IsEmpty())
            break;
    }
    return q;
}

QList<TAlbumChoice> UserCatalogChoices(const QString& albumText)
{
    QString wild = albumText;
    // "Abbey Road" ends up as "%Abbey%Road%", which lets other text stand between the words.
    wild.replace(QLatin1Char(' '), QLatin1Char('%'));
    auto q = OpenUserCatalogSearch(albumText, QLatin1Char('%') + wild + QLatin1Char('%'));
    auto text = [&](const char* name) {
        TField* f = q->FindField(QLatin1String(name));
        return f ? f->AsString() : QString();
    };
    auto number = [&](const char* name) {
        TField* f = q->FindField(QLatin1String(name));
        return f ? f->AsInteger() : 0;
    };
    QList<TAlbumChoice> albums;
    QStringList keys;
    for (; !q->Eof(); q->Next()) {
        const QString discId = text("discid");
        const int disc = number("discnumber");
        // Both lists grow together, so one index serves keys and albums. Rows with one disc id but
        // disc numbers 1 and 2 become two albums; without a disc id the album name takes its
        // place.
        const QString key = (discId.isEmpty() ? text("albumname") : discId) + QLatin1Char('\t') + QString::number(disc);
        int at = int(keys.indexOf(key));
        if (at < 0) {
            keys << key;
            TAlbumChoice c;
            c.AlbumName = text("albumname");
            c.DiscNumber = disc;
            // "Anthology" with disc 2 becomes "Anthology (CD 2)". ApplyAlbumChoice looks for the
            // disc in the name and does not read DiscNumber.
            if (disc > 1 || c.AlbumName.isEmpty())
                c.AlbumName += QStringLiteral(" (CD %1)").arg(disc);
            c.Tracks = std::make_shared<TTrackList>();
            albums << c;
            at = int(albums.size()) - 1;
        }
        // Taken after the append above, since growing the list may move its elements.
        TAlbumChoice& c = albums[at];
        if (c.Genre.isEmpty())
            c.Genre = text("genre");
        if (c.Year.isEmpty())
            c.Year = text("ID3Year");
        auto* item = new TTrackItem(text("row_id"));
        item->Title = text("trackname");
        item->AlbumTitle = text("albumname");
        item->ArtistName = text("artistname");
        item->Genre = text("genre");
        const int n = number("tracknumber");
        // Count is read before the item is added, so a third row without a usable number gets 3.
        item->TrackNumber = n >= 1 ? n : c.Tracks->Count() + 1;
        c.Tracks->Add(item);
    }
    // The common artist needs the complete track list, so the labels wait until the rows are read.
    for (TAlbumChoice& c : albums) {
        c.AlbumArtist = CommonArtist(*c.Tracks);
        c.Text = QStringLiteral("[Benutzerdefiniert] ") + c.AlbumArtist + QStringLiteral(" / ") + c.AlbumName;
    }
    return albums;
}

void ApplyAlbumChoice(const TAlbumChoice& choice, TCDTrackList& tracks, TAlbumFields& fields,
                      const QString& defaultGenre, const QString& defaultYear)
{
    // A known artist whose first folder is no compilation folder proposes
    // that folder; anything else the albums folder.
    int proposed = 1;
    const QString mainArtist = TAdditionalArtistList::GetMainArtistName(choice.AlbumArtist, false);
    if (!mainArtist.isEmpty()) {
        const int artistId = GetArtistID(mainArtist, TMerge::NameKeyMode(), false, true);
        if (artistId > 0) {
            // A result of "12,40" gives 12; an empty one gives 0 and leaves the proposal at 1.
            const int folder = GetFolderIDsOfArtist(artistId, false).section(QLatin1Char(','), 0, 0).toInt();
            if (folder > 0 && !IsSamplerFolder(folder))
                proposed = folder;
        }
    }
    fields.AlbumName = choice.AlbumName.trimmed();
    fields.Genre = choice.Genre.trimmed().isEmpty() ? defaultGenre : choice.Genre.trimmed();
    fields.Year = choice.Year.trimmed().isEmpty() ? defaultYear : choice.Year.trimmed();
    const QString discPart = TMerge::GetDiscSuffix(fields.AlbumName, false);
    if (!discPart.isEmpty()) {
        fields.DiscNumber = qMax(1, TMerge::GetDiscNumberFromText(discPart));
        fields.DiscCount = qMax(fields.DiscNumber, TMerge::GetDiscCountFromText(discPart));
        fields.AlbumName = TMerge::RebuildAlbumNameWithDisc(fields.AlbumName, fields.DiscNumber, 1);
    }
    if (!choice.Tracks)
        return;
    const bool split = AllowAutoSplit();
    const QString firstMain =
        choice.Tracks->Count() > 0
            ? TAdditionalArtistList::GetMainArtistName(choice.Tracks->GetItem(0)->ArtistName.trimmed(), false)
            : QString();
    // The shorter list sets the limit; disc tracks beyond it keep their titles and artists.
    const int n = qMin(tracks.Count(), choice.Tracks->Count());
    for (int i = 0; i < n; ++i) {
        TCDTrack* t = tracks[i];
        const TTrackItem* item = choice.Tracks->GetItem(i);
        t->Title = item->Title.trimmed();
        t->Artist = item->ArtistName.trimmed();
        t->MoreArtists.Clear();
        if (split && TAdditionalArtistList::CanSplitArtistText(t->Artist, false)) {
            TAdditionalArtistList::SplitArtistText(t->Artist, t->MoreArtists, false);
            if (t->MoreArtists.Count() > 0) {
                t->Artist = t->MoreArtists.GetItem(0)->Name;
                // The first name has just become the track's main artist, so it leaves the list of
                // further ones and is not held twice.
                t->MoreArtists.Delete(0);
            }
        }
        // A single track whose artist differs from the first track's main artist turns the
        // proposal to 2, even over a known artist's own folder.
        if (t->Artist.compare(firstMain, Qt::CaseInsensitive) != 0)
            proposed = 2;
    }
    fields.ProposedFolder = proposed;
}
