/*
 * Edits the further artists of a title in memory and writes them when Save is called. List()
 * yields either the editor's own list (track mode) or the caller's (list mode), and every edit
 * works on that one. In track mode the rollback point opens lazily: the first artist lookup or
 * Save calls OpenTransaction, and m_pending says that none is open yet. Line numbers refer to the
 * sort order, which Renumber makes equal to the list index.
 */
#include "editing/ArtistListEditor.h"

#include "core/Errors.h"
#include "core/LibraryEvents.h"
#include "core/Logging.h"
#include "core/ProgramState.h"
#include "core/UnicodeCompare.h"
#include "database/Connection.h"
#include "database/Query.h"
#include "database/RowLookup.h"
#include "database/Settings.h"
#include "database/TagSupport.h"
#include "editing/FieldToolRun.h"
#include "explorer/MP3Explorer.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// Stand-ins that keep "," and "/" out of the split when lists are not asked for.
const QChar kComma(0xE000);
const QChar kSlash(0xE001);

} // namespace

// The own list exists from the start, so List() has something to refer to before EditTrack is
// called.
TArtistListEditor::TArtistListEditor() : m_own(std::make_unique<TAdditionalArtistList>()) {}

TArtistListEditor::~TArtistListEditor()
{
    // An editor closed without saving keeps nothing of its own writes.
    if (m_savepoint)
        RunLogged([&] { m_savepoint->Rollback(); });
}

void TArtistListEditor::EditTrack(int trackId, TMP3Explorer* explorer, int rowState)
{
    m_trackId = trackId;
    m_explorer = explorer;
    // Clearing the external list is what switches the editor to track mode, since ListMode() tests
    // this pointer.
    m_external = nullptr;
    m_saved = false;
    auto q = CreateQuery(TQueryMode::ReadOnly);
    // Only the main, undeleted row of the title counts: a title with no such row raises like an
    // unknown id.
    q->SQL = QStringLiteral(
        "select c.trackname, a.artistname, b.albumname from title c, artist a, album b where c.trackid = ? and c.main = 1 and "
        "c.deleted = 0 and a.artistid = c.artistid and b.albumid = c.albumid");
    q->Params = {trackId};
    q->Open();
    if (q->IsEmpty())
        throw EMelomark(QCoreApplication::translate("TManageArtistsForm", "Der Titel %1 wurde nicht gefunden.").arg(trackId));
    Title = q->FieldByName(QStringLiteral("trackname"))->AsString();
    MainArtist = q->FieldByName(QStringLiteral("artistname"))->AsString();
    Album = q->FieldByName(QStringLiteral("albumname"))->AsString();
    m_own = std::make_unique<TAdditionalArtistList>(trackId);
    LoadAdditionalArtists(trackId, *m_own, rowState);
    m_modified = false;
}

void TArtistListEditor::EditList(const QString& mainArtist, const QString& album, TAdditionalArtistList* list, const QString& title)
{
    m_trackId = -1;
    m_explorer = nullptr;
    // The list stays the caller's and is edited in place, so it must outlive its use here. A null
    // pointer would leave the editor in track mode.
    m_external = list;
    MainArtist = mainArtist;
    Album = album;
    Title = title;
    m_modified = false;
}

QStringList TArtistListEditor::Lines()
{
    QStringList r;
    for (const TAdditionalArtistItem* i : List().Sorted())
        r << i->Name.trimmed();
    return r;
}

QString TArtistListEditor::FeaturingText() { return List().GetCaption(); }

QStringList TArtistListEditor::SeparatorEntries()
{
    return {QString(),
            QCoreApplication::translate("TEditAdditionalArtistForm", "and"),
            QCoreApplication::translate("TEditAdditionalArtistForm", "feat."),
            QCoreApplication::translate("TEditAdditionalArtistForm", "vs."),
            QStringLiteral("&"),
            QCoreApplication::translate("TEditAdditionalArtistForm", "feat.", "second spelling"),
            QCoreApplication::translate("TEditAdditionalArtistForm", "featuring"),
            QCoreApplication::translate("TEditAdditionalArtistForm", "ft.")};
}

// "feat." becomes " feat.", ready to stand behind a name, while "," and blank text give an empty
// attribute.
QString TArtistListEditor::AttributeOf(const QString& separator)
{
    const QString s = separator.trimmed();
    if (s.isEmpty() || s == QLatin1String(","))
        return QString();
    return QLatin1Char(' ') + s;
}

void TArtistListEditor::MarkModified()
{
    // With a read-only library the editor never reports itself as modified.
    if (!LibraryReadOnlyMode())
        m_modified = true;
}

void TArtistListEditor::OpenTransaction()
{
    if (ListMode() || !m_pending)
        return;
    if (m_explorer)
        m_explorer->BeginTrans();
    else
        m_savepoint = std::make_unique<TRunLevel>();
    // Cleared only after the rollback point is open: if opening raises, the next call tries again.
    m_pending = false;
}

int TArtistListEditor::ArtistIdOf(const QString& name)
{
    if (ListMode())
        return -1;
    // Opened before the lookup, so that whatever the lookup writes can be rolled back. List mode
    // returns earlier with -1 and touches no library.
    OpenTransaction();
    return GetArtistID(name, TSettings::GetNameMatchMode(), true, false);
}

// Gives the entries the sort ids 1 to n without gaps: 1, 2, 1000, 1001 become 1, 2, 3, 4. The
// sorted pointers are taken before the slots are overwritten, so no entry gets lost in the
// reordering.
void TArtistListEditor::Renumber()
{
    QList<TAdditionalArtistItem*> sorted = List().Sorted();
    for (int n = 0; n < sorted.size(); ++n)
        sorted.at(n)->SortID = n + 1;
    // The list itself in sort order, so that list index and line agree.
    TAdditionalArtistList& l = List();
    for (int n = 0; n < sorted.size(); ++n)
        l.SetItem(n, sorted.at(n));
}

void TArtistListEditor::SetMainArtist(const QString& text)
{
    MainArtist = text;
    MarkModified();
}

bool TArtistListEditor::CanSplit() const
{
    if (m_splitDone || ListMode())
        return false;
    QString t = MainArtist;
    // The replacements are private-use characters, which names hardly contain. "AC/DC" therefore
    // reaches the splitter without a slash and stays whole.
    if (!AllowLists)
        t.replace(QLatin1Char(','), kComma).replace(QLatin1Char('/'), kSlash);
    return TAdditionalArtistList::CanSplitArtistText(t, true);
}

int TArtistListEditor::Split()
{
    if (!CanSplit())
        return 0;
    // Set before the parts are known: a second call returns 0 even if this one adds nothing.
    m_splitDone = true;
    QString t = MainArtist;
    if (!AllowLists)
        t.replace(QLatin1Char(','), kComma).replace(QLatin1Char('/'), kSlash);
    TAdditionalArtistList parts;
    TAdditionalArtistList::SplitArtistText(t, parts, true);
    // Puts the real characters back into each part; a part used without this would keep the
    // placeholders.
    auto restore = [](QString s) { return s.replace(kComma, QLatin1Char(',')).replace(kSlash, QLatin1Char('/')); };
    if (parts.Count() == 0)
        return 0;
    const QString first = restore(parts.GetItem(0)->Name);
    if (first != MainArtist)
        MarkModified();
    MainArtist = first;
    int added = 0;
    for (int i = 1; i < parts.Count(); ++i) {
        const QString name = restore(parts.GetItem(i)->Name);
        // Names already listed and names of one or two characters do not become entries.
        if (List().IndexOfName(name) >= 0 || name.size() <= 2)
            continue;
        MarkModified();
        // New entries start at sort id 1000 (the second part 1000, the third 1001), behind the
        // existing low numbers and in text order. Renumber closes the gap afterwards.
        auto* item = new TAdditionalArtistItem(m_trackId, ArtistIdOf(name), i - 1 + 1000, parts.GetItem(i)->Attribute);
        item->Name = name;
        List().Add(item);
        ++added;
    }
    Renumber();
    return added;
}

void TArtistListEditor::NewArtist(const QString& name, const QString& separator)
{
    const QString n = name.trimmed();
    if (n.isEmpty())
        throw EMelomark(QCoreApplication::translate("TManageArtistsForm", "Bitte geben Sie einen Interpreten an."));
    auto* item = new TAdditionalArtistItem(m_trackId, -1, List().Count() + 1, AttributeOf(separator));
    item->ArtistID = ArtistIdOf(n);
    item->Name = n;
    List().Add(item);
    MarkModified();
    Renumber();
}

void TArtistListEditor::ChangeArtist(int line, const QString& name, const QString& separator)
{
    const QList<TAdditionalArtistItem*> sorted = List().Sorted();
    if (line < 0 || line >= sorted.size())
        return;
    const QString n = name.trimmed();
    if (n.isEmpty())
        throw EMelomark(QCoreApplication::translate("TManageArtistsForm", "Bitte geben Sie einen Interpreten an."));
    TAdditionalArtistItem* item = sorted.at(line);
    // The id is looked up before the other fields change, so an entry keeps its old name and
    // separator if the lookup raises.
    item->ArtistID = ArtistIdOf(n);
    item->Name = n;
    item->Attribute = AttributeOf(separator);
    MarkModified();
}

void TArtistListEditor::DeleteArtist(int line)
{
    // Delete takes a list index while the caller passes a line; renumbering first makes the two
    // agree.
    Renumber();
    if (line < 0 || line >= List().Count())
        return;
    List().Delete(line);
    MarkModified();
    Renumber();
}

bool TArtistListEditor::MoveUp(int line)
{
    // Besides matching index and line, this makes the sort ids distinct. Swapping two equal ids
    // would move nothing.
    Renumber();
    if (line <= 0 || line >= List().Count())
        return false;
    std::swap(List().GetItem(line)->SortID, List().GetItem(line - 1)->SortID);
    MarkModified();
    Renumber();
    return true;
}

bool TArtistListEditor::MoveDown(int line)
{
    Renumber();
    if (line < 0 || line + 1 >= List().Count())
        return false;
    std::swap(List().GetItem(line)->SortID, List().GetItem(line + 1)->SortID);
    MarkModified();
    Renumber();
    return true;
}

void TArtistListEditor::Save(const QList<int>& trackIds)
{
    // The caller's list already holds the edits, so only the flags change.
    if (ListMode()) {
        m_modified = false;
        m_saved = true;
        return;
    }
    if (LibraryReadOnlyMode())
        throw EMelomark(QCoreApplication::translate("TUnifyWordingForm", "Die Bibliothek ist schreibgeschützt."));
    // Deleting or moving entries opens no rollback point, so it may still be missing here.
    OpenTransaction();
    const QList<int> ids = trackIds.isEmpty() ? QList<int>{m_trackId} : trackIds;
    int n = 0;
    for (int id : ids) {
        SaveAdditionalArtists(id, List());
        // With 1200 titles and RenewEvery at 500, the transaction is renewed after 500 and 1000
        // titles, and once more after the loop for the last 200.
        if (m_explorer && ++n % RenewEvery == 0)
            m_explorer->BeginTrans();
    }
    if (m_explorer && ids.size() > RenewEvery)
        m_explorer->BeginTrans();
    // Whether rows changed the counts tell: an empty list over none writes none.
    LibraryEvents().NotifyTitles(ToLibraryIds(ids));
    // Saved rows stay: only a later rollback of the edit transaction
    // removes them.
    if (m_savepoint) {
        // Released and dropped so that neither the destructor nor Rollback undoes saved rows; the
        // next edit opens a new savepoint. With an explorer its transaction stays open and
        // m_pending stays false, so a later Rollback still ends it.
        m_savepoint->Release();
        m_savepoint.reset();
        m_pending = true;
    }
    m_modified = false;
    m_saved = true;
}

void TArtistListEditor::Rollback()
{
    // The explorer's transaction is ended only if this editor opened it. The entries in memory are
    // not reloaded: only the library writes are undone.
    if (m_explorer && !m_pending)
        m_explorer->EndTrans(false);
    if (m_savepoint) {
        m_savepoint->Rollback();
        m_savepoint.reset();
    }
    m_pending = true;
    m_modified = false;
}
