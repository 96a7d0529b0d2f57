/*
 * Splits a combined artist text into its artists, keeps a title's further artists in table
 * moreartists and turns them back into text. SplitArtistText fills a list without ids;
 * SaveAdditionalArtists finds the ids by name, writes preview rows and refills the list from the
 * database, while LoadAdditionalArtists picks rows by their preview and deleted flags. The text
 * getters go through Sorted, so SortID and not the position in the list decides the order shown. A
 * list frees its items when it is loaded or saved, so item pointers taken earlier must not be used
 * afterwards.
 */
#include "database/AdditionalArtists.h"

#include "core/Errors.h"
#include "core/LibraryEvents.h"
#include "core/UnicodeCompare.h"
#include "database/CommaText.h"
#include "database/Connection.h"
#include "database/LibraryLists.h"
#include "database/Query.h"
#include "database/RowLookup.h"
#include "database/Settings.h"

#include <QCoreApplication>
#include <QSet>
#include <algorithm>

// Kinds 0 and 1 and unknown numbers give a null string. Kinds must stay single digits, because
// SplitArtistText writes them as one character into its marked text. Kinds 2 and 7 share a source
// text; the note on 7 lets a translation spell it differently.
QString ArtistJoiningText(int kind)
{
    switch (kind) {
    case 2: return QCoreApplication::translate("AdditionalArtists", "feat.");
    case 3: return QCoreApplication::translate("AdditionalArtists", "vs.");
    case 4: return QCoreApplication::translate("AdditionalArtists", "and");
    case 5: return QCoreApplication::translate("AdditionalArtists", "und");
    case 6: return QCoreApplication::translate("AdditionalArtists", "&");
    case 7: return QCoreApplication::translate("AdditionalArtists", "feat.", "second spelling");
    case 8: return QCoreApplication::translate("AdditionalArtists", "featuring");
    case 9: return QCoreApplication::translate("AdditionalArtists", "ft.");
    }
    return QString();
}

// The attribute brings its own leading blank, and the blank before the name is added here unless
// the attribute ends in one: " feat." and "B" give " feat. B", an empty attribute gives ", B".
QString TAdditionalArtistItem::GetCaption() const
{
    QString r;
    if (Attribute.isEmpty())
        r = QStringLiteral(",");
    r += Attribute;
    if (!r.endsWith(QLatin1Char(' ')))
        r += QLatin1Char(' ');
    return r + Name;
}

TAdditionalArtistList::~TAdditionalArtistList() { Clear(); }

// takeAt removes the pointer before the item is freed, so Clear cannot free it again. The index
// must be valid.
void TAdditionalArtistList::Delete(int index) { delete m_items.takeAt(index); }

void TAdditionalArtistList::Clear()
{
    qDeleteAll(m_items);
    m_items.clear();
}

// The result is a position in insertion order, which can differ from the position in Sorted. The
// first of several equal names wins.
int TAdditionalArtistList::IndexOfName(const QString& name) const
{
    for (int i = 0; i < m_items.size(); ++i)
        if (CompareTextWide(m_items.at(i)->Name, name) == 0)
            return i;
    return -1;
}

// Copies the pointers only; the list still owns the items. The stable sort keeps items with equal
// SortID in the order they were added.
QList<TAdditionalArtistItem*> TAdditionalArtistList::Sorted() const
{
    QList<TAdditionalArtistItem*> r = m_items;
    std::stable_sort(r.begin(), r.end(),
                     [](const TAdditionalArtistItem* a, const TAdditionalArtistItem* b) { return a->SortID < b->SortID; });
    return r;
}

QString TAdditionalArtistList::GetCaption() const
{
    QString r;
    for (const TAdditionalArtistItem* i : Sorted())
        r += i->GetCaption();
    return r;
}

QString TAdditionalArtistList::GetNamesCommaText() const
{
    if (m_items.isEmpty())
        return QString();
    QStringList v;
    for (const TAdditionalArtistItem* i : Sorted())
        v << i->Name;
    return CommaTextJoin(v);
}

QString TAdditionalArtistList::GetAttributesCommaText() const
{
    if (m_items.isEmpty())
        return QString();
    QStringList v;
    for (const TAdditionalArtistItem* i : Sorted())
        v << i->Attribute;
    return CommaTextJoin(v);
}

// Writes name and attribute in turn, so the number of values is even, as InternalSetCaption
// demands. Sort ids are not stored; only their order survives.
QString TAdditionalArtistList::GetStorageText() const
{
    if (m_items.isEmpty())
        return QString();
    QStringList v;
    for (const TAdditionalArtistItem* i : Sorted())
        v << i->Name << i->Attribute;
    return CommaTextJoin(v);
}

void TAdditionalArtistList::InternalSetCaption(const QString& storageText)
{
    Clear();
    const QStringList v = CommaTextSplit(storageText);
    if (v.size() % 2 != 0)
        throw EMelomark(QStringLiteral("TAdditionalArtistList.InternalSetCaption: Invalid format"));
    // The values B, " feat.", C and an empty one give B with SortID 0 and C with SortID 2. A pair
    // without a name is skipped but still uses up its number; the gap is harmless, as only the
    // order counts.
    for (int k = 0; 2 * k + 1 < v.size(); ++k) {
        const QString& name = v.at(2 * k);
        if (name.isEmpty())
            continue;
        const int artistId = GetArtistID(name, TSettings::GetNameMatchMode(), true, false);
        auto* item = new TAdditionalArtistItem(TrackID, artistId, 2 * k, v.at(2 * k + 1));
        item->Name = name;
        Add(item);
    }
}

namespace {

// Also the order of replacement in SplitArtistText: where kind 7 is spelled like kind 2, kind 2
// has taken the matches and 7 finds none.
const int kBasicKinds[] = {2, 3, 7, 8, 9};
// Used only when extended is set, as "B & C" may also be the name of a single act.
const int kExtendedKinds[] = {5, 4, 6};

} // namespace

// A quick, case-sensitive test. It asks only for the blank before a joining text, while
// SplitArtistText needs one behind it too, so true does not promise two artists: "A feat.B" passes
// here but stays one item.
bool TAdditionalArtistList::CanSplitArtistText(const QString& text, bool extended)
{
    if (text.contains(QLatin1Char(';')))
        return true;
    for (int k : kBasicKinds)
        if (text.contains(QLatin1Char(' ') + ArtistJoiningText(k)))
            return true;
    if (extended) {
        if (text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('/')))
            return true;
        for (int k : kExtendedKinds)
            if (text.contains(QLatin1Char(' ') + ArtistJoiningText(k)))
                return true;
    }
    return false;
}

// Turns each separator into a line break plus the digit of its kind; a leading 0 marks the main
// artist. "A feat. B; C" becomes the lines "0A", "2B" and "1 C", which give A with SortID 0, B
// with SortID 1 and attribute " feat.", and C with SortID 2 and no attribute.
void TAdditionalArtistList::SplitArtistText(const QString& text, TAdditionalArtistList& list, bool extended)
{
    QString t = text;
    t.replace(QLatin1String(";"), QLatin1String("\n1"));
    for (int k : kBasicKinds)
        t.replace(QLatin1Char(' ') + ArtistJoiningText(k) + QLatin1Char(' '), QStringLiteral("\n%1").arg(k));
    if (extended) {
        t.replace(QLatin1String(","), QLatin1String("\n1"));
        t.replace(QLatin1String("/"), QLatin1String("\n1"));
        for (int k : kExtendedKinds)
            t.replace(QLatin1Char(' ') + ArtistJoiningText(k) + QLatin1Char(' '), QStringLiteral("\n%1").arg(k));
    }
    const QStringList lines = (QStringLiteral("0") + t).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        // Only the digit is left when no name stood there. "A;;B" drops its middle line, and B
        // keeps SortID 2.
        if (line.size() <= 1)
            continue;
        const int kind = line.at(0).digitValue();
        // The attribute holds the text and not the kind, so saved rows keep the spelling of the
        // language in use at the split.
        const QString attribute = kind >= 2 ? QLatin1Char(' ') + ArtistJoiningText(kind) : QString();
        // -1 marks ids not known yet: SaveAdditionalArtists looks up the artist by name and writes
        // the track id it is given.
        auto* item = new TAdditionalArtistItem(-1, -1, i, attribute);
        item->Name = line.mid(1).trimmed();
        list.Add(item);
    }
}

// Text that cannot be split comes back untouched. Otherwise item 0 is the first name that is not
// empty, as items are added in text order; separators alone, such as ";", give an empty string.
QString TAdditionalArtistList::GetMainArtistName(const QString& text, bool extended)
{
    if (!CanSplitArtistText(text, extended))
        return text;
    TAdditionalArtistList list;
    SplitArtistText(text, list, extended);
    return list.Count() > 0 ? list.GetItem(0)->Name : QString();
}

// c1 picks the moreartists rows by their flags, c2 also asks for an artist row in a fitting state.
// The inner join drops rows whose artist has no main row.
void LoadAdditionalArtists(int trackId, TAdditionalArtistList& list, int mode)
{
    list.Clear();
    QString c1, c2;
    switch (mode) {
    case 1:
        c1 = QStringLiteral(" and ((moreartists.preview=1) and (moreartists.deleted = 0)) ");
        c2 = QStringLiteral("  ((artist.deleted = 0) and (moreartists.deleted = 0)) ");
        break;
    case 2:
        c1 = QStringLiteral(" and ((moreartists.preview = 0) and (moreartists.deleted=1)) ");
        c2 = QStringLiteral("  ((artist.preview = 0) and (moreartists.preview = 0)) ");
        break;
    case 3:
        // The outer brackets are needed: "and" binds tighter than "or" in SQL, so without them the
        // second half would escape the conditions on track and artist.
        c1 = QStringLiteral(" and (    ((moreartists.preview=1) and (moreartists.deleted = 0))    or ((moreartists.preview = 0) and (moreartists.deleted=1))  )");
        c2 = QStringLiteral(" (    ((artist.preview = 0) and (moreartists.preview = 0))    or ((artist.deleted = 0) and (moreartists.deleted = 0)) )");
        break;
    case 5:
        c1 = QStringLiteral(" and (moreartists.preview = 0) ");
        c2 = QStringLiteral("  ((artist.preview = 0) and (moreartists.preview = 0)) ");
        break;
    default:
        c1 = QStringLiteral(" and (moreartists.deleted = 0) ");
        c2 = QStringLiteral("  ((artist.deleted = 0) and (moreartists.deleted = 0))   ");
        break;
    }
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select moreartists.*, artist.ArtistName from moreartists, artist   where moreartists.trackid = %1").arg(trackId)
        + QStringLiteral("    and artist.artistid = moreartists.artistid ") + QStringLiteral("    ") + c1 + QStringLiteral(" and ") + c2
        + QStringLiteral("    and artist.main=1 ") + QStringLiteral(" order by ") + QStringLiteral("   moreartists.trackid, sortid");
    q->Open();
    for (; !q->Eof(); q->Next()) {
        auto* item = new TAdditionalArtistItem(q->FieldByName(QStringLiteral("trackid"))->AsInteger(),
                                               q->FieldByName(QStringLiteral("artistid"))->AsInteger(),
                                               q->FieldByName(QStringLiteral("SortID"))->AsInteger(),
                                               q->FieldByName(QStringLiteral("attrib"))->AsString());
        item->Name = q->FieldByName(QStringLiteral("ArtistName"))->AsString();
        list.Add(item);
    }
}

QString GetAdditionalArtistsText(int trackId, int mode)
{
    TAdditionalArtistList list(-1);
    LoadAdditionalArtists(trackId, list, mode);
    return list.GetCaption();
}

void SaveAdditionalArtists(int trackId, TAdditionalArtistList& list)
{
    // With nothing to write and nothing in force, the title gets no preview copy either. An empty
    // list with rows in force goes on, as those rows must be marked deleted.
    if (list.Count() == 0
        && QueryCount(QStringLiteral("select count(*) as anz from moreartists where trackid = %1 and deleted = 0").arg(trackId)) == 0)
        return;
    TMP3UNIDacConnection* c = GlobalConnection;
    if (!c)
        throw EMelomark(QStringLiteral("SaveAdditionalArtists: no database connection"));
    c->BeginTrans();
    try {
        auto q = CreateQuery(TQueryMode::Editable);
        // Pending rows of an earlier save are dropped for good, while committed ones are only
        // marked, so mode 2 can still read them.
        q->SQL = QStringLiteral("Delete from moreartists where preview=1 and trackid = %1").arg(trackId);
        q->ExecSQL();
        q->SQL = QStringLiteral("Update moreartists set deleted = 1 where preview = 0 and trackid = %1").arg(trackId);
        q->ExecSQL();
        // Selects no rows; it is opened for its columns, so that Append can add to it.
        q->SQL = QStringLiteral("select * from moreartists where 1=0");
        q->Open();
        // Two names that resolve to the same id are written once, with the SortID and attribute of
        // the item that comes first in the list.
        QSet<int> added;
        for (int i = 0; i < list.Count(); ++i) {
            TAdditionalArtistItem* item = list.GetItem(i);
            if (item->ArtistID == -1)
                item->ArtistID = GetArtistID(item->Name, TSettings::GetNameMatchMode(), true, false);
            if (added.contains(item->ArtistID))
                continue;
            added.insert(item->ArtistID);
            q->Append();
            q->FieldByName(QStringLiteral("TrackID"))->SetAsInteger(trackId);
            q->FieldByName(QStringLiteral("ArtistID"))->SetAsInteger(item->ArtistID);
            q->FieldByName(QStringLiteral("SortID"))->SetAsInteger(item->SortID);
            q->FieldByName(QStringLiteral("Attrib"))->SetAsString(item->Attribute);
            q->FieldByName(QStringLiteral("preview"))->SetAsInteger(1);
            q->FieldByName(QStringLiteral("deleted"))->SetAsInteger(0);
            q->Post();
        }
        c->CommitTrans();
    } catch (...) {
        c->RollbackTrans();
        throw;
    }

    // The reload takes the names from table artist. It does not filter on moreartists.deleted, so
    // rows marked above come back too.
    list.Clear();
    {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral("select moreartists.*, artist.ArtistName from moreartists, artist where moreartists.trackid = %1 "
                                "and artist.artistid = moreartists.artistid and artist.main=1 and artist.deleted=0 "
                                "order by sortid")
                     .arg(trackId);
        q->Open();
        for (; !q->Eof(); q->Next()) {
            auto* item = new TAdditionalArtistItem(trackId, q->FieldByName(QStringLiteral("artistid"))->AsInteger(),
                                                   q->FieldByName(QStringLiteral("SortID"))->AsInteger(),
                                                   q->FieldByName(QStringLiteral("attrib"))->AsString());
            item->Name = q->FieldByName(QStringLiteral("ArtistName"))->AsString();
            list.Add(item);
        }
    }

    auto t = CreateQuery(TQueryMode::Editable);
    // Runs after the commit, so the artist rows stay saved even when the title is not found.
    t->SQL = QStringLiteral("select * from title where trackid = %1 and main=1 and deleted=0").arg(trackId);
    t->Open();
    if (t->RecordCount() != 1)
        throw EMelomark(QStringLiteral("track missing"));
    // A title row that is already a preview needs no second copy; listeners are only told.
    if (t->FieldByName(QStringLiteral("preview"))->AsBoolean()) {
        LibraryEvents().PreviewTitles({trackId});
        return;
    }
    const QString fileName = t->FieldByName(QStringLiteral("FileName"))->AsString();
    const QString source = fileName.isEmpty() ? t->FieldByName(QStringLiteral("SourceFileName"))->AsString() : fileName;
    auto copy = CreateQuery(TQueryMode::Editable);
    copy->SQL = QStringLiteral("select * from title where 1=0");
    copy->Open();
    copy->Append();
    // Copies first and sets the fields below afterwards, as the copying would overwrite them. The
    // new row is posted before the old one is marked deleted, so a failed insert leaves the old
    // title row in force.
    CopyFieldValues(*t, *copy);
    copy->FieldByName(QStringLiteral("SourceFilename"))->SetAsString(source);
    copy->FieldByName(QStringLiteral("Filename"))->SetAsString(fileName);
    copy->FieldByName(QStringLiteral("deleted"))->SetAsInteger(0);
    copy->FieldByName(QStringLiteral("preview"))->SetAsInteger(1);
    copy->Post();
    t->Edit();
    t->FieldByName(QStringLiteral("deleted"))->SetAsInteger(1);
    t->Post();
    LibraryEvents().PreviewTitles({trackId});
}
