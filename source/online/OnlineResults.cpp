/*
 * Implements copying, sorting, filtering and freeing for the result lists. Clones are deep for
 * release events, but candidate entries are copied as references, so the tracks and albums they
 * point to must outlive the copies. Albums and artists also enter an id index when added; it is
 * counted by the ID an item has at that moment, so an ID must not change while its item is in a
 * list. Sorts are stable and leave that index untouched.
 */
#include "online/OnlineResults.h"

#include "core/TextUtils.h"

#include <algorithm>
#include <vector>

namespace {

// Runs the test on every item before the caller changes its list; mark i belongs to items[i].
// Items must not be null, since each is dereferenced.
template <class Item>
std::vector<char> Marks(const QList<Item*>& items, const std::function<bool(const Item&)>& test)
{
    std::vector<char> marks;
    marks.reserve(size_t(items.size()));
    for (const Item* i : items)
        marks.push_back(test(*i) ? 1 : 0);
    return marks;
}

// Takes the event at position 0, which is not necessarily the earliest, so sorting an album's
// events can change its place in SortByDate. An album without events counts as 0, like an undated
// one.
double FirstReleaseDate(const TAlbumItem* a)
{
    const TReleaseItem* r = a->Releases->GetItem(0);
    return r ? r->Date : 0;
}

} // namespace

// ---- Release events ----

TReleaseList* TReleaseList::Clone() const
{
    auto* copy = new TReleaseList;
    copy->CopyFrom(*this);
    return copy;
}

void TReleaseList::CopyFrom(const TReleaseList& other)
{
    // The target is emptied before the source is read, so other must be a different list.
    Clear();
    for (const TReleaseItem* r : other)
        Add(r->Country, r->Date);
}

void TReleaseList::SortByDate()
{
    // Undated events hold 0 and so end up last; events of the same date keep their order.
    std::stable_sort(m_items.begin(), m_items.end(), [](const TReleaseItem* a, const TReleaseItem* b) { return a->Date > b->Date; });
}

QString FormatReleaseDates(const TReleaseList& list)
{
    QString s;
    for (const TReleaseItem* r : list) {
        // An event dated 1999 in GB adds "1999 (GB), " and the final chop takes only the trailing
        // space. An event with neither date nor country still adds its ", ".
        if (r->Date > 0) {
            const int year = YearOfDate(r->Date);
            s += QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
        }
        if (!r->Country.isEmpty())
            s += QStringLiteral(" (") + r->Country + QLatin1Char(')');
        s += QStringLiteral(", ");
    }
    s.chop(1);
    return s;
}

int GetEarliestReleaseYear(const TReleaseList& list)
{
    int earliest = -1;
    for (const TReleaseItem* r : list) {
        if (r->Date <= 0)
            continue;
        const int year = YearOfDate(r->Date);
        // A negative value means no year found yet. With the years 1900, 2003 and 1987, the first
        // is passed over, 2003 is taken and 1987 then replaces it.
        if (year > 1900 && (earliest < 0 || year < earliest))
            earliest = year;
    }
    return earliest;
}

// ---- Alternative assignments ----

TAmbiguousItem::~TAmbiguousItem()
{
    if (OwnsItems) {
        delete Album;
        delete Track;
    }
}

TAmbiguousList* TAmbiguousList::Clone() const
{
    auto* copy = new TAmbiguousList;
    copy->CopyFrom(*this);
    return copy;
}

void TAmbiguousList::CopyFrom(const TAmbiguousList& other)
{
    Clear();
    // The new entry keeps OwnsItems false even if the source entry owns its objects, so they are
    // freed once, by the source.
    for (const TAmbiguousItem* e : other)
        Add(new TAmbiguousItem(e->Score, e->Track, e->Album, e->Index));
}

void TAmbiguousList::SortByScore()
{
    std::stable_sort(m_items.begin(), m_items.end(), [](const TAmbiguousItem* a, const TAmbiguousItem* b) {
        // If a track is missing, a goes first only when it alone has one. Two entries without
        // tracks compare as equal, which the sort needs for a consistent order. The entry's own
        // Score plays no part.
        if (!a->Track || !b->Track)
            return a->Track && !b->Track;
        return a->Track->Score > b->Track->Score;
    });
}

// ---- Albums ----

TAlbumItem::TAlbumItem(const QString& id)
    : Releases(new TReleaseList), Tracks(new TTrackList), ID(id), InitialID(id), Candidates(new TAmbiguousList)
{
}

TAlbumItem::~TAlbumItem()
{
    delete Releases;
    delete Tracks;
    delete Candidates;
}

TAlbumItem* TAlbumItem::Clone() const
{
    // Constructed from InitialID so that the copy keeps it; ID may have changed since and is set
    // separately below. Fields are copied by hand, so a new member reaches the copy only if it
    // gets a line here.
    auto* c = new TAlbumItem(InitialID);
    c->Releases->CopyFrom(*Releases);
    c->ID = ID;
    c->MainRelease = MainRelease;
    c->ASIN = ASIN;
    c->Title = Title;
    c->StoredName = StoredName;
    c->StoredID = StoredID;
    c->StoredASIN = StoredASIN;
    c->Score = Score;
    c->ReleaseKind = ReleaseKind;
    c->TrackCount = TrackCount;
    c->Tag = Tag;
    c->ArtistName = ArtistName;
    c->ArtistID = ArtistID;
    c->MoreArtists = MoreArtists;
    c->Note = Note;
    c->Data = Data;
    c->Candidates->CopyFrom(*Candidates);
    c->ChosenCandidate = ChosenCandidate;
    c->FirstCandidate = FirstCandidate;
    c->LibraryAlbumID = LibraryAlbumID;
    c->LibraryArtistID = LibraryArtistID;
    c->LibraryFolderID = LibraryFolderID;
    c->TracksRead = TracksRead;
    c->Applied = Applied;
    c->NameEdited = NameEdited;
    c->IsSampler = IsSampler;
    c->DiscIDs = DiscIDs;
    c->MediumNumbers = MediumNumbers;
    c->DiscCount = DiscCount;
    c->DiscNumber = DiscNumber;
    c->IsDiscPart = IsDiscPart;
    c->Duration = Duration;
    c->MatchedTitle = MatchedTitle;
    c->Country = Country;
    c->Formats = Formats;
    c->ThumbURL = ThumbURL;
    c->WebPath = WebPath;
    return c;
}

void TAlbumList::Delete(int index)
{
    // Remove takes the item out with takeAt, which requires a valid index.
    if (index >= 0 && index < m_items.size())
        Remove(index);
}

TAlbumList* TAlbumList::Clone() const
{
    auto* copy = new TAlbumList;
    // Add enters each clone in the copy's own id index.
    for (const TAlbumItem* a : m_items)
        copy->Add(a->Clone());
    return copy;
}

void TAlbumList::SortByDate()
{
    std::stable_sort(m_items.begin(), m_items.end(), [](const TAlbumItem* a, const TAlbumItem* b) {
        const double da = FirstReleaseDate(a), db = FirstReleaseDate(b);
        // Albums without a dated first event come last, because their date is 0.
        if (da != db)
            return da > db;
        return QString::compare(a->Title, b->Title, Qt::CaseSensitive) > 0;
    });
}

void TAlbumList::SortByTitle()
{
    auto key = [](const TAlbumItem* a) {
        // Subtracting from 999 turns more tracks into a smaller text: 12 tracks give "987" and 10
        // give "989", so the 12-track album comes first. The padding to three digits makes text
        // order match number order for counts from 0 to 999.
        return a->Title + QStringLiteral(" (disc  ") + QStringLiteral("%1").arg(999 - a->TrackCount, 3, 10, QLatin1Char('0'));
    };
    std::stable_sort(m_items.begin(), m_items.end(), [&key](const TAlbumItem* a, const TAlbumItem* b) {
        return QString::compare(key(a), key(b), Qt::CaseSensitive) < 0;
    });
}

void TAlbumList::RemoveIf(const std::function<bool(const TAlbumItem&)>& test)
{
    // One pass that keeps the order: a filter over thousands of albums must
    // not move the list once per removed item. The tests run first, so one
    // that raises leaves the list as it was.
    const std::vector<char> drop = Marks(m_items, test);
    qsizetype kept = 0;
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        TAlbumItem* item = m_items[i];
        if (drop[size_t(i)]) {
            // Must come before the delete, because it reads the item's ID.
            Unindex(item);
            if (OwnsItems)
                delete item;
        } else {
            // kept never exceeds i, so this overwrites only slots already read.
            m_items[kept++] = item;
        }
    }
    // Cuts off the leftover pointers at the end, some of which may refer to freed items.
    m_items.resize(kept);
}

// ---- Artists ----

TArtistList* TArtistList::Clone() const
{
    auto* copy = new TArtistList;
    for (const TArtistItem* a : m_items)
        copy->Add(a->Clone());
    return copy;
}

// ---- Tracks ----

TTrackItem::TTrackItem(const QString& id) : ID(id), Releases(new TReleaseList), Candidates(new TAmbiguousList) {}

TTrackItem::~TTrackItem()
{
    delete Releases;
    delete Candidates;
}

TTrackItem* TTrackItem::Clone() const
{
    // MatchedItem stays null in the copy, while Link is copied as a bare pointer and refers to the
    // same object as the source's. Clone is not virtual, so an item of a derived class is copied
    // as a plain TTrackItem.
    auto* c = new TTrackItem(ID);
    c->Score = Score;
    c->ReleaseKind = ReleaseKind;
    c->Title = Title;
    c->Duration = Duration;
    c->TrackNumber = TrackNumber;
    c->TrackCount = TrackCount;
    c->DiscNumber = DiscNumber;
    c->ArtistName = ArtistName;
    c->ArtistComment = ArtistComment;
    c->ArtistID = ArtistID;
    c->MoreArtists = MoreArtists;
    c->AlbumTitle = AlbumTitle;
    c->ReleaseID = ReleaseID;
    c->ASIN = ASIN;
    c->AlbumArtist = AlbumArtist;
    c->Releases->CopyFrom(*Releases);
    c->Year = Year;
    c->Genre = Genre;
    c->FormatsText = FormatsText;
    c->Candidates->CopyFrom(*Candidates);
    c->ChosenCandidate = ChosenCandidate;
    c->Accepted = Accepted;
    c->Locked = Locked;
    c->LibraryTrackID = LibraryTrackID;
    c->PUID = PUID;
    c->Country = Country;
    c->Status = Status;
    c->RefID = RefID;
    c->RefID2 = RefID2;
    c->AltID = AltID;
    c->Note = Note;
    c->Note2 = Note2;
    c->Note3 = Note3;
    c->Data = Data;
    c->Link = Link;
    return c;
}

void TTrackList::Delete(int index)
{
    if (index < 0 || index >= m_items.size())
        return;
    TTrackItem* item = m_items.takeAt(index);
    if (OwnsItems)
        delete item;
}

TTrackList* TTrackList::Clone() const
{
    // The copy owns its items even when this list does not, since the clones belong to nobody
    // else.
    auto* copy = new TTrackList(true);
    for (const TTrackItem* t : m_items)
        copy->Add(t->Clone());
    return copy;
}

void TTrackList::SortByNumber()
{
    // Disc numbers are not compared; tracks with equal numbers keep their order in the list.
    std::stable_sort(m_items.begin(), m_items.end(), [](const TTrackItem* a, const TTrackItem* b) { return a->TrackNumber < b->TrackNumber; });
}

void TTrackList::RemoveIf(const std::function<bool(const TTrackItem&)>& test)
{
    // Works like the album filter, front to back and with all tests run first, but has no id index
    // to update.
    const std::vector<char> drop = Marks(m_items, test);
    qsizetype kept = 0;
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        TTrackItem* item = m_items[i];
        if (drop[size_t(i)]) {
            if (OwnsItems)
                delete item;
        } else {
            m_items[kept++] = item;
        }
    }
    m_items.resize(kept);
}
