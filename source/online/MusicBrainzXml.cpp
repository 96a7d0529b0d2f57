// The readers that turn the MusicBrainz web service's XML answers into result
// lists. Names are compared in lower case; children are read in document
// order, as the service writes them (status before release group before
// media), because later elements refine what earlier ones set.
#include "online/MusicBrainz.h"

#include "core/Errors.h"
#include "online/XmlAnswer.h"

#include <functional>

namespace {

// Durations are kept as fractions of a day, so milliseconds are divided by this: 216000 ms becomes
// 0.0025.
constexpr double kMsPerDay = 86400000.0;

// The document element of a MusicBrainz answer, which is always "metadata".
// Anything else (a well-formed error page of a proxy or of the service) is
// an error, never an empty result.
TXmlElement ParseMusicBrainzAnswer(const QByteArray& answer)
{
    TXmlElement doc = ParseXmlAnswer(answer);
    // The name in the message is cut to 40 characters, so a strange document element cannot make
    // the error text arbitrarily long.
    if (doc.Name != QLatin1String("metadata"))
        throw EOnlineAnswer(QStringLiteral("The answer is not one of MusicBrainz (its document element is <%1>)").arg(doc.Name.left(40)));
    return doc;
}

// The answer's one element below the document element; nullptr when there
// is none. More than one raises "Unexpected result".
const TXmlElement* OnlyChild(const TXmlElement& doc)
{
    // The pointer returned below points into doc.Children, so the caller has to keep doc alive and
    // unchanged while it uses the result.
    if (doc.Children.size() > 1)
        throw EMelomark(QStringLiteral("Unexpected result"));
    return doc.Children.empty() ? nullptr : &doc.Children.front();
}

// The release group's types: its secondary types joined by blanks when it
// has any, else its primary type.
QString ReleaseGroupTypes(const TXmlElement& group)
{
    // With secondary types "Live" and "Compilation" the result is "Live Compilation" and the
    // primary type is left out. A list that holds no secondary-type elements falls through to the
    // primary type.
    QStringList secondary;
    if (const TXmlElement* list = group.Child(QStringLiteral("secondary-type-list")))
        for (const TXmlElement& t : list->Children)
            if (t.Name == QLatin1String("secondary-type"))
                secondary << t.Text.trimmed();
    if (!secondary.isEmpty())
        return secondary.join(QLatin1Char(' '));
    return group.ChildText(QStringLiteral("primary-type")).trimmed();
}

// A date given as an attribute (older answers) or as a child element.
QString AttrOrChild(const TXmlElement& e, const QString& name, const QString& def = {})
{
    // The attribute wins as soon as it is present, even when it is empty. The default is returned
    // just when neither form exists; an empty child element yields its empty text.
    if (e.HasAttr(name))
        return e.Attr(name);
    if (const TXmlElement* c = e.Child(name))
        return c->Text;
    return def;
}

// Release events of a "release-event-list": the date of each event's "date"
// child and the name of its "area" as the country. An event without a date
// has none (0), so it neither sorts first nor passes for a recent release.
void ReadReleaseEvents(const TXmlElement& list, TReleaseList& events)
{
    for (const TXmlElement& ev : list.Children) {
        // Every child of the list becomes an event, whatever its element name. It starts with no
        // country and date 0, and is added even if neither is found.
        auto* r = new TReleaseItem(QString(), 0);
        for (const TXmlElement& c : ev.Children) {
            if (c.Name == QLatin1String("date"))
                r->Date = ParseReleaseDate(c.Text.trimmed());
            else if (c.Name == QLatin1String("area"))
                r->Country = c.ChildText(QStringLiteral("name")).trimmed();
        }
        events.Add(r);
    }
}

// Calls visit for every artist of a credit, in credit order.
void ForEachCreditedArtist(const TXmlElement& credit, const std::function<void(const TXmlElement& artist)>& visit)
{
    // The visitor runs synchronously, before this function returns, so callers can pass lambdas
    // that capture their locals by reference.
    for (const TXmlElement& nc : credit.Children)
        if (nc.Name == QLatin1String("name-credit"))
            for (const TXmlElement& a : nc.Children)
                if (a.Name == QLatin1String("artist"))
                    visit(a);
}

// The first credited artist and, from the further name credits, the other
// artists whose names differ (each once).
void ReadAlbumCredit(const TXmlElement& credit, TAlbumItem& album)
{
    // The flag, not an empty ArtistName, marks the lead artist, so a first artist without a name
    // still takes that role. A credit of "A", "B", "a", "B" gives ArtistName "A" and adds "B" once
    // to MoreArtists, because both comparisons ignore case.
    bool first = true;
    ForEachCreditedArtist(credit, [&](const TXmlElement& a) {
        const QString name = a.ChildText(QStringLiteral("name"));
        if (first) {
            album.ArtistID = a.Attr(QStringLiteral("id"));
            album.ArtistName = name;
            first = false;
        } else if (name.compare(album.ArtistName, Qt::CaseInsensitive) != 0 && !album.MoreArtists.contains(name, Qt::CaseInsensitive)) {
            album.MoreArtists << name;
        }
    });
}

// The children both release readers take alike; false for any other.
bool ReadReleaseBasics(const TXmlElement& c, TAlbumItem& album, QString& country, double& date)
{
    // Country and date go to the caller's variables instead of the album, since they are a
    // fallback that CloseReleaseEvents uses when no release events were listed. A true result
    // tells the caller that the element is dealt with and its own name tests can be skipped.
    if (c.Name == QLatin1String("title"))
        album.Title = c.Text;
    else if (c.Name == QLatin1String("asin"))
        album.ASIN = c.Text;
    else if (c.Name == QLatin1String("date"))
        date = ParseReleaseDate(c.Text.trimmed());
    else if (c.Name == QLatin1String("country"))
        country = c.Text.trimmed();
    else
        return false;
    return true;
}

// Runs after all children of a release have been read, because the event list may follow the plain
// date and country. The fallback event is added even with an empty country and date 0, so Releases
// holds at least one entry afterwards.
void CloseReleaseEvents(TAlbumItem& album, const QString& country, double date)
{
    if (album.Releases->IsEmpty())
        album.Releases->Add(country, date);
    album.Releases->SortByDate();
}

// Builds ReleaseKind step by step: status "Official", then a release group "Album", then a medium
// of format "CD" give "Official", "Album Official" and "Album Official (CD)". The status replaces
// the whole text, so a status read after the other two would wipe out what they added. The caller
// receives a new object and puts it into its list.
TAlbumItem* ReadRelease2(const TXmlElement& rel)
{
    auto* album = new TAlbumItem(rel.Attr(QStringLiteral("id")));
    album->Score = TextToInt(rel.Attr(QStringLiteral("score")), 0);
    album->ReleaseKind = rel.Attr(QStringLiteral("type"));
    QString country;
    double date = 0;
    for (const TXmlElement& c : rel.Children) {
        if (ReadReleaseBasics(c, *album, country, date))
            continue;
        if (c.Name == QLatin1String("status")) {
            album->ReleaseKind = c.Text.trimmed();
        } else if (c.Name == QLatin1String("release-group")) {
            // The types go in front of the status, and are left out if the text already contains
            // them, for example from the type attribute. The trim removes the blank that remains
            // when no status was given.
            const QString types = ReleaseGroupTypes(c);
            if (!types.isEmpty() && !album->ReleaseKind.contains(types))
                album->ReleaseKind = (types + QLatin1Char(' ') + album->ReleaseKind).trimmed();
        } else if (c.Name == QLatin1String("release-event-list")) {
            ReadReleaseEvents(c, *album->Releases);
        } else if (c.Name == QLatin1String("medium-list")) {
            // A medium list without a count attribute is taken as one disc.
            album->DiscCount = TextToInt(c.Attr(QStringLiteral("count"), QStringLiteral("1")), 1);
            for (const TXmlElement& m : c.Children) {
                if (m.Name == QLatin1String("track-count")) {
                    // This element sits directly below the medium list, beside the media, and not
                    // inside a medium.
                    album->TrackCount += TextToInt(m.Text, 0);
                } else if (m.Name == QLatin1String("medium")) {
                    for (const TXmlElement& mc : m.Children) {
                        if (mc.Name == QLatin1String("format")) {
                            const QString format = mc.Text.trimmed();
                            // A format already in the text is not appended again, so two CDs give
                            // one "(CD)" while a CD and a DVD give "(CD) (DVD)".
                            if (!format.isEmpty() && !album->ReleaseKind.contains(format))
                                album->ReleaseKind += QStringLiteral(" (") + format + QLatin1Char(')');
                        } else if (mc.Name == QLatin1String("track-list")) {
                            // Here an entry is the number of tracks on that medium, 0 if the list
                            // has no count. ReadDiscRelease fills the same field with first track
                            // numbers, so code that uses MediumNumbers has to know which reader
                            // filled it.
                            album->MediumNumbers << TextToInt(mc.Attr(QStringLiteral("count"), QStringLiteral("0")), 0);
                        }
                    }
                }
            }
        } else if (c.Name == QLatin1String("artist-credit")) {
            ReadAlbumCredit(c, *album);
        }
    }
    CloseReleaseEvents(*album, country, date);
    return album;
}

// The counterpart of ReadRelease2 with the same contract: a new album is returned and
// CloseReleaseEvents finishes it. It takes no score and no media formats, but collects disc IDs
// and track IDs, and it also accepts an artist element directly below the release.
TAlbumItem* ReadDiscRelease(const TXmlElement& rel)
{
    auto* album = new TAlbumItem(rel.Attr(QStringLiteral("id")));
    album->ReleaseKind = rel.Attr(QStringLiteral("type"));
    QString country;
    double date = 0;
    for (const TXmlElement& c : rel.Children) {
        if (ReadReleaseBasics(c, *album, country, date))
            continue;
        if (c.Name == QLatin1String("release-event-list")) {
            for (const TXmlElement& ev : c.Children) {
                // The country is looked for in three places in turn: the event's attribute, its
                // child element, and then the name of its area.
                QString evCountry = AttrOrChild(ev, QStringLiteral("country")).trimmed();
                if (evCountry.isEmpty())
                    if (const TXmlElement* area = ev.Child(QStringLiteral("area")))
                        evCountry = area->ChildText(QStringLiteral("name")).trimmed();
                album->Releases->Add(evCountry, ParseReleaseDate(AttrOrChild(ev, QStringLiteral("date"), QStringLiteral("1900")).trimmed()));
            }
        } else if (c.Name == QLatin1String("medium-list")) {
            // A missing count is recorded as -1, which keeps "not stated" apart from a stated
            // single disc. The default 1 applies to a count attribute that is present.
            album->DiscCount = c.HasAttr(QStringLiteral("count")) ? TextToInt(c.Attr(QStringLiteral("count")), 1) : -1;
            int firstTrack = 1;
            for (const TXmlElement& m : c.Children) {
                if (m.Name != QLatin1String("medium"))
                    continue;
                // The position has to be read before the disc list of the same medium, since each
                // disc ID is stored together with the value held at that moment. A medium without
                // a position counts as 1.
                int position = 1;
                for (const TXmlElement& mc : m.Children) {
                    if (mc.Name == QLatin1String("position")) {
                        position = TextToInt(mc.Text, 1);
                    } else if (mc.Name == QLatin1String("disc-list")) {
                        for (const TXmlElement& d : mc.Children)
                            if (d.Name == QLatin1String("disc"))
                                album->DiscIDs.append({d.Attr(QStringLiteral("id")).toLatin1(), position});
                    } else if (mc.Name == QLatin1String("track-list")) {
                        // Stores the number of the medium's first track, counted through the whole
                        // release, before the counter moves on. Media with 12, 10 and 8 tracks
                        // give 1, 13 and 23. A list without a count advances the counter by 1.
                        album->MediumNumbers << firstTrack;
                        firstTrack += TextToInt(mc.Attr(QStringLiteral("count"), QStringLiteral("1")), 1);
                    }
                }
            }
        } else if (c.Name == QLatin1String("artist")) {
            album->ArtistID = c.Attr(QStringLiteral("id"));
            album->ArtistName = c.ChildText(QStringLiteral("name"));
        } else if (c.Name == QLatin1String("artist-credit")) {
            ReadAlbumCredit(c, *album);
        } else if (c.Name == QLatin1String("track-list")) {
            // This is a track list directly below the release, not one inside a medium. Its count
            // is taken as stated, while tracks without a trackid attribute add no item, so
            // TrackCount can exceed the number of items in Tracks.
            album->TrackCount = TextToInt(c.Attr(QStringLiteral("count")), 0);
            for (const TXmlElement& t : c.Children)
                if (t.HasAttr(QStringLiteral("trackid")))
                    album->Tracks->Add(new TTrackItem(t.Attr(QStringLiteral("trackid"))));
        }
    }
    CloseReleaseEvents(*album, country, date);
    return album;
}

// The frame shared by the two release readers: the document element's only
// child is one release, a disc with its release list, or a release list.
int ReadReleases(const QByteArray& answer, TAlbumList& list, TAlbumItem* (*readRelease)(const TXmlElement&))
{
    // The document is held in a local for the whole function because top and releases point into
    // it.
    const TXmlElement doc = ParseMusicBrainzAnswer(answer);
    const TXmlElement* top = OnlyChild(doc);
    if (!top)
        return 0;
    if (top->Name == QLatin1String("release")) {
        list.Add(readRelease(*top));
        return TextToInt(top->Attr(QStringLiteral("count")), 0);
    }
    const TXmlElement* releases = top;
    // A disc without a release list raises an error, whereas a top element of an unexpected name
    // just leaves the list untouched and returns 0.
    if (top->Name == QLatin1String("disc")) {
        releases = top->Child(QStringLiteral("release-list"));
        if (!releases)
            throw EMelomark(QStringLiteral("disc not found"));
    } else if (top->Name != QLatin1String("release-list")) {
        return 0;
    }
    // The result is the total the service states, not the number of albums added: a list with
    // count 250 that carries 25 releases adds 25 and returns 250.
    const int reported = TextToInt(releases->Attr(QStringLiteral("count")), 0);
    for (const TXmlElement& r : releases->Children) {
        // Reading ends at the first element that is not a release; anything after it is ignored.
        if (r.Name != QLatin1String("release"))
            break;
        list.Add(readRelease(r));
    }
    return reported;
}

// What XMLToTrackList keeps while it reads: the current artist, the further
// artist names, the current recording and the working release events.
class TTrackReader {
public:
    // The reader keeps a reference to the list and appends to it directly, so the list must
    // outlive the reader.
    explicit TTrackReader(TTrackList& list) : m_list(list) {}

    void ReadRecordings(const TXmlElement& recordings)
    {
        for (const TXmlElement& rec : recordings.Children) {
            // Title and length are reset for each recording, otherwise one that lacks them would
            // pass on those of the recording before it. Both must come before the release list,
            // because ReadReleaseMedia copies them into the tracks as it goes.
            m_duration = 0;
            m_recordingTitle.clear();
            m_recordingScore = TextToInt(rec.Attr(QStringLiteral("score")), 100);
            // These stay empty if the recording has no credit of its own; each release then
            // supplies the artist from its own credit.
            Artist saved;
            QStringList savedFurther;
            for (const TXmlElement& c : rec.Children) {
                if (c.Name == QLatin1String("title")) {
                    m_recordingTitle = c.Text;
                } else if (c.Name == QLatin1String("length")) {
                    m_duration = Duration(c.Text, 0);
                } else if (c.Name == QLatin1String("artist-credit")) {
                    m_further.clear();
                    ReadArtistCredit(c, m_artist, m_further);
                    saved = m_artist;
                    savedFurther = m_further;
                    m_recordingArtistName = m_artist.Name;
                } else if (c.Name == QLatin1String("release-list")) {
                    for (const TXmlElement& rel : c.Children) {
                        // ReadReleaseMedia may replace an incomplete current artist with the
                        // release's. Restoring the recording's artist before each release keeps
                        // that replacement from reaching the next one.
                        m_artist = saved;
                        m_further = savedFurther;
                        ReadReleaseMedia(rel);
                    }
                }
            }
        }
    }

    void ReadReleaseMedia(const TXmlElement& release);
    void ForgetArtist()
    {
        // Emptying the artist is what makes ReadReleaseMedia accept the credit of the next
        // release, as it replaces the current artist only when the ID or the name is missing.
        m_artist = Artist();
        m_further.clear();
    }

private:
    struct Artist {
        QString ID, Name, Disambiguation;
    };

    // A length beyond a day (or negative) is no length of a track: refused
    // as unknown.
    static double Duration(const QString& ms, double def)
    {
        // Text that is not a number returns def, so a caller that passes the present duration
        // keeps it. A number outside 0 to 86400000 returns 0 instead and does replace an earlier
        // value.
        bool ok = false;
        const double v = ms.trimmed().toDouble(&ok);
        if (!ok)
            return def;
        return v >= 0 && v <= kMsPerDay ? v / kMsPerDay : 0;
    }

    // Overwrites the lead artist but only appends to further, so callers pass an empty list or
    // clear it first. A credit without artists leaves both arguments as they were.
    void ReadArtistCredit(const TXmlElement& credit, Artist& artist, QStringList& further) const
    {
        bool first = true;
        ForEachCreditedArtist(credit, [&](const TXmlElement& a) {
            const QString name = a.ChildText(QStringLiteral("name"));
            if (first) {
                artist.ID = a.Attr(QStringLiteral("id"));
                artist.Name = name;
                artist.Disambiguation = a.ChildText(QStringLiteral("disambiguation"));
                first = false;
            } else if (name.compare(artist.Name, Qt::CaseInsensitive) != 0 && !further.contains(name, Qt::CaseInsensitive) &&
                       artist.Name.compare(m_recordingArtistName, Qt::CaseInsensitive) != 0) {
                further << name;
            }
        });
    }

    TTrackList& m_list;
    Artist m_artist;
    QStringList m_further;
    // The lead name of the recording credit read last. While a credit's lead equals it, ignoring
    // case, ReadArtistCredit adds no further names.
    QString m_recordingArtistName;
    QString m_recordingTitle;
    // The score a track gets when it carries none of its own.
    int m_recordingScore = 100;
    double m_duration = 0;
    // Filled anew for each release and copied into every track of it, so clearing it for the next
    // release does not affect finished tracks.
    TReleaseList m_events;
};

// Works in two passes: first the release's own children up to the medium list, then the media,
// where each track becomes one item with the values gathered so far. It also accepts an element
// that is not called "release"; ID and type attributes are then not read.
void TTrackReader::ReadReleaseMedia(const TXmlElement& release)
{
    m_events.Clear();
    QString releaseId, kind, title, country, releaseArtist;
    double date = 0;
    if (release.Name == QLatin1String("release")) {
        releaseId = release.Attr(QStringLiteral("id"));
        kind = release.Attr(QStringLiteral("type"));
    }
    const TXmlElement* media = nullptr;
    for (const TXmlElement& c : release.Children) {
        if (c.Name == QLatin1String("title")) {
            title = c.Text;
        } else if (c.Name == QLatin1String("status")) {
            kind = c.Text.trimmed();
        } else if (c.Name == QLatin1String("date")) {
            date = ParseReleaseDate(c.Text.trimmed());
        } else if (c.Name == QLatin1String("country")) {
            country = c.Text.trimmed();
        } else if (c.Name == QLatin1String("release-group")) {
            kind = (ReleaseGroupTypes(c) + QLatin1Char(' ') + kind).trimmed();
        } else if (c.Name == QLatin1String("artist-credit")) {
            // The release's lead artist is always noted for AlbumArtist. The current artist is
            // replaced only if incomplete, so the artist of a recording survives on a compilation
            // credited to someone else.
            Artist credited;
            QStringList unused;
            ReadArtistCredit(c, credited, unused);
            releaseArtist = credited.Name;
            if (m_artist.ID.isEmpty() || m_artist.Name.isEmpty()) {
                m_further.clear();
                ReadArtistCredit(c, m_artist, m_further);
            }
        } else if (c.Name == QLatin1String("release-event-list")) {
            ReadReleaseEvents(c, m_events);
        } else if (c.Name == QLatin1String("medium-list")) {
            media = &c;
            // Children after the medium list are not read, so whatever the tracks are to receive
            // has to precede it.
            break;
        }
    }
    // Stricter than CloseReleaseEvents: the fallback needs both a date and a country, so a track's
    // event list can stay empty.
    if (m_events.IsEmpty() && date != 0 && !country.isEmpty())
        m_events.Add(country, date);
    if (!media)
        return;

    // The track count is sought in the medium list, then in the release; if neither gives at least
    // 1, each track takes the count of its own track list.
    int trackCount = TextToInt(media->ChildText(QStringLiteral("track-count")), 0);
    if (trackCount < 1)
        trackCount = TextToInt(release.ChildText(QStringLiteral("track-count")), 0);
    // Continues the numbering across media: if disc 1 ends at track 12, track 1 of disc 2 becomes
    // 13.
    int runningOffset = 0;
    for (const TXmlElement& medium : media->Children) {
        if (medium.Name != QLatin1String("medium"))
            continue;
        // Position and format belong to one medium and are copied into the items when its track
        // list is read, so they have to come before that list.
        int position = 1;
        QString format;
        for (const TXmlElement& mc : medium.Children) {
            if (mc.Name == QLatin1String("position")) {
                position = TextToInt(mc.Text, 1);
            } else if (mc.Name == QLatin1String("format")) {
                format = mc.Text.trimmed();
            } else if (mc.Name == QLatin1String("track-list")) {
                // The list's offset is the 0-based place of its first track:
                // a track whose own number is not a number ("B6") takes the
                // place that follows.
                const int offset = mc.HasAttr(QStringLiteral("offset")) ? TextToInt(mc.Attr(QStringLiteral("offset")), 0) : -1;
                const int listCount = TextToInt(mc.Attr(QStringLiteral("count"), QStringLiteral("-1")), -1);
                // An offset of 4 makes the base 5. Without an offset the base is 0, meaning that
                // the place is unknown.
                const int base = offset >= 0 ? offset + 1 : 0;
                TTrackItem* last = nullptr;
                for (const TXmlElement& t : mc.Children) {
                    if (t.Name != QLatin1String("track"))
                        continue;
                    auto* item = new TTrackItem(t.Attr(QStringLiteral("id")));
                    item->TrackCount = trackCount >= 1 ? trackCount : listCount;
                    item->Score = TextToInt(t.Attr(QStringLiteral("score")), m_recordingScore);
                    item->DiscNumber = position;
                    item->AlbumTitle = title;
                    item->ReleaseID = releaseId;
                    // The format is joined on per item and kind itself stays unchanged, so the
                    // next medium does not inherit this one's format.
                    item->ReleaseKind = format.isEmpty() ? kind : kind + QStringLiteral(" (") + format + QLatin1Char(')');
                    item->ArtistName = m_artist.Name;
                    item->ArtistID = m_artist.ID;
                    item->ArtistComment = m_artist.Disambiguation;
                    item->AlbumArtist = releaseArtist;
                    item->Releases->CopyFrom(m_events);
                    // Duration, further artists and title start from the recording or the credit
                    // in force; the track's own children below override them where present.
                    item->Duration = m_duration;
                    item->MoreArtists = m_further;
                    item->Title = m_recordingTitle;
                    // The item is already in the list while its children are read; the code below
                    // goes on filling it through the pointer.
                    m_list.Add(item);
                    for (const TXmlElement& tc : t.Children) {
                        // A position always sets the number, whereas "number" counts only while
                        // none is set. For number "A1" and position "1" on the first medium,
                        // without an offset, the first step gives 0 and the second 1.
                        if ((tc.Name == QLatin1String("number") && item->TrackNumber < 1) || tc.Name == QLatin1String("position")) {
                            item->TrackNumber = base + runningOffset;
                            const int n = TextToInt(tc.Text, 0);
                            if (n != 0)
                                item->TrackNumber = n + runningOffset;
                        } else if (tc.Name == QLatin1String("length")) {
                            // Passing the present duration as the default keeps it when the text
                            // is not a number.
                            item->Duration = Duration(tc.Text, item->Duration);
                        } else if (tc.Name == QLatin1String("title")) {
                            item->Title = tc.Text;
                        } else if (tc.Name == QLatin1String("recording")) {
                            for (const TXmlElement& rc : tc.Children) {
                                if (rc.Name == QLatin1String("title")) {
                                    item->Title = rc.Text;
                                } else if (rc.Name == QLatin1String("length")) {
                                    item->Duration = Duration(rc.Text, item->Duration);
                                } else if (rc.Name == QLatin1String("artist-credit")) {
                                    // A credit of the track's own recording replaces the artist
                                    // for this item alone. It is read into a local so that
                                    // m_artist still holds for the following tracks, and
                                    // MoreArtists is emptied first because ReadArtistCredit only
                                    // appends.
                                    Artist a;
                                    item->MoreArtists.clear();
                                    ReadArtistCredit(rc, a, item->MoreArtists);
                                    item->ArtistName = a.Name;
                                    item->ArtistComment = a.Disambiguation;
                                    item->ArtistID = a.ID;
                                }
                            }
                        }
                    }
                    last = item;
                }
                // Assigned, not added, because the last number already includes the earlier
                // offset: after 12 tracks, a second disc of 10 ends at 22. An empty list or a last
                // track without a number leaves the offset alone.
                if (last && last->TrackNumber > 0)
                    runningOffset = last->TrackNumber;
            }
        }
    }
}

} // namespace

// Returns the count reported by the service; the albums themselves are appended to list.
int TMusicBrainz::XMLToAlbumList2(const QByteArray& answer, TAlbumList& list) const { return ReadReleases(answer, list, &ReadRelease2); }

int TMusicBrainz::XMLToAlbumList(const QByteArray& answer, TAlbumList& list) const { return ReadReleases(answer, list, &ReadDiscRelease); }

int TMusicBrainz::XMLToArtistList(const QByteArray& answer, TArtistList& list) const
{
    const TXmlElement doc = ParseMusicBrainzAnswer(answer);
    // Only the first element is looked at; unlike OnlyChild, this raises no error if there are
    // more.
    const TXmlElement* top = doc.Children.empty() ? nullptr : &doc.Children.front();
    if (!top || top->Name != QLatin1String("artist-list"))
        return 0;
    const int reported = TextToInt(top->Attr(QStringLiteral("count")), 0);
    for (const TXmlElement& a : top->Children) {
        if (a.Name != QLatin1String("artist"))
            break;
        auto* item = new TArtistItem(a.Attr(QStringLiteral("id")));
        item->Score = TextToInt(a.Attr(QStringLiteral("score")), 0);
        item->ArtistType = a.Attr(QStringLiteral("type"));
        for (const TXmlElement& c : a.Children) {
            // The begin of a life span may be a full date or just a year; its first four
            // characters are used, so "1969-01-05" gives 1969, and a missing one falls back to 0.
            if (c.Name == QLatin1String("sort-name"))
                item->SortName = c.Text;
            else if (c.Name == QLatin1String("name"))
                item->Name = c.Text;
            else if (c.Name == QLatin1String("disambiguation"))
                item->Disambiguation = c.Text;
            else if (c.Name == QLatin1String("life-span"))
                item->BeginYear = TextToInt(AttrOrChild(c, QStringLiteral("begin")).trimmed().left(4), 0);
        }
        list.Add(item);
    }
    return reported;
}

int TMusicBrainz::XMLToTrackList(const QByteArray& answer, TTrackList& list) const
{
    const TXmlElement doc = ParseMusicBrainzAnswer(answer);
    const TXmlElement* top = doc.Children.empty() ? nullptr : &doc.Children.front();
    if (!top)
        return list.Count();
    TTrackReader reader(list);
    if (top->Name == QLatin1String("recording-list")) {
        reader.ReadRecordings(*top);
    } else if (top->Name == QLatin1String("release-list")) {
        // Each release names its own artist.
        for (const TXmlElement& r : top->Children) {
            // Without this the artist of the first release would stay in force and be given to the
            // tracks of all later ones.
            reader.ForgetArtist();
            reader.ReadReleaseMedia(r);
        }
    } else {
        // Any other top element is read as if it were a single release; if it has no medium list,
        // no track is added.
        reader.ReadReleaseMedia(*top);
    }
    return list.Count();
}
