// Library folders: the settings file a rescan restores a folder's rules from,
// the display order of the folder tree, and secondary name rows.
#include "import/Merge.h"

#include "core/Errors.h"
#include "core/Logging.h"
#include "core/TextUtils.h"
#include "database/Connection.h"
#include "database/Query.h"
#include "database/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>

namespace {

// The deepest number that is not zero gives the level: (2,0,0) is level 1, (2,3,0) level 2 and
// (2,3,1) level 3. An order of all zeros counts as level 1.
int LevelOf(qint32 sortOrder)
{
    int a = 0, b = 0, c = 0;
    DecodeFolderSortOrder(sortOrder, a, b, c);
    return c != 0 ? 3 : (b != 0 ? 2 : 1);
}


// The file leaves the writable state: read-only is the Linux form of the
// folder file's protection (hidden and archive have no meaning here).
void MakeReadOnly(const QString& path)
{
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
}

void RemoveFile(const QString& path)
{
    if (!QFileInfo::exists(path))
        return;
    // MakeReadOnly left an earlier file without write permission, so the owner's is put back
    // before the removal.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    QFile::remove(path);
}

} // namespace

// Writes the folder's rules to Melomk.ini in the folder itself, unless the settings switch this
// off; without a settings object the file is written. Throws when the folder has no live row, has
// no path or the file cannot be written.
void TMergeContext::WriteFolderInfo(int folderId)
{
    TSettings* s = GlobalSettings();
    if (s && s->NoFolderInfo)
        return;
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select * from folders where folderid = ? and deleted = 0");
    q->Params = {folderId};
    q->Open();
    if (q->RecordCount() != 1)
        throw EMelomark(QStringLiteral("Folder not found"));
    QString dir = GetLibraryFolderPath(folderId);
    if (dir.isEmpty())
        throw EMelomark(QStringLiteral("No folder path found for id %1").arg(folderId));
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    // A folder that exists only in the library so far is created on disk here.
    QDir().mkpath(dir);
    RemoveFile(dir + QStringLiteral("Melomk.inf"));
    const QString ini = dir + QStringLiteral("Melomk.ini");
    // The last run left this file read-only, so it has to go before a new one can be opened for
    // writing.
    RemoveFile(ini);

    auto f = [&](const char* n) { return q->FieldByName(QLatin1String(n)); };
    const QList<QPair<QString, QString>> keys = {
        {QStringLiteral("FolderName"), f("foldername")->AsString()},
        {QStringLiteral("UseGenre"), BoolToText(f("UseGenre")->AsBoolean())},
        {QStringLiteral("IncludeArtist"), BoolToText(f("IncludeArtist")->AsBoolean())},
        {QStringLiteral("IncludeAlbum"), BoolToText(f("IncludeAlbum")->AsBoolean())},
        {QStringLiteral("Subcategories"), BoolToText(f("Subcategories")->AsBoolean())},
        {QStringLiteral("SamplerFolder"), BoolToText(f("SamplerFolder")->AsBoolean())},
        {QStringLiteral("SortOrder"), QString::number(f("sortorder")->AsInteger())},
        {QStringLiteral("FolderID"), QString::number(f("folderid")->AsInteger())},
        {QStringLiteral("ParentFolderID"), QString::number(f("parentfolderid")->AsInteger())},
        {QStringLiteral("OverrideMask"), f("OverrideMask")->AsString()},
        {QStringLiteral("Userdefined"), BoolToText(f("Userdefined")->AsBoolean())},
        {QStringLiteral("MaskPath"), f("MaskPath")->AsString()},
    };
    QString text = QStringLiteral("[MeloMK]\r\n");
    for (const auto& k : keys) {
        // A line break in a value would start a new key when the file is read back.
        QString v = k.second;
        // Each break character becomes one space, so a carriage return with line feed leaves two.
        v.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        text += k.first + QLatin1Char('=') + v + QStringLiteral("\r\n");
    }
    QFile out(ini);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EMelomark(QStringLiteral("Cannot write %1: %2").arg(ini, out.errorString()));
    // FF FE is the byte order mark of little-endian UTF-16. The text follows as 16-bit units,
    // hence two bytes for each unit of its size.
    QByteArray bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    // A short write, as on a full disk, counts as a failure too.
    if (out.write(bytes) != bytes.size())
        throw EMelomark(QStringLiteral("Cannot write %1: %2").arg(ini, out.errorString()));
    out.close();
    MakeReadOnly(ini);
}

// Numbers siblings by name while keeping the level their old sort order shows. The upper numbers
// are provisional, since rows come sorted by parent id; the closing call reads the sibling order
// from here and rebuilds the numbers from the real parents.
void TMergeContext::UpdateFolderSortOrder()
{
    auto q = CreateQuery(TQueryMode::Editable);
    q->SQL = QStringLiteral("select * from folders where deleted = 0 order by parentfolderid, foldername");
    q->Open();
    int counters[4] = {0, 0, 0, 0};
    // INT_MIN stands for no parent yet, so the first row starts at position 1.
    int previousParent = INT_MIN, position = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        const int parent = q->FieldByName(QStringLiteral("parentfolderid"))->AsInteger();
        // The position restarts with each new parent: parents 0, 0, 5 give positions 1, 2, 1.
        position = parent != previousParent ? 1 : position + 1;
        previousParent = parent;
        const int level = LevelOf(q->FieldByName(QStringLiteral("sortorder"))->AsInteger());
        counters[level] = position;
        if (level == 1)
            counters[2] = counters[3] = 0;
        else if (level == 2)
            counters[3] = 0;
        q->Edit();
        q->FieldByName(QStringLiteral("sortorder"))->SetAsInteger(EncodeFolderSortOrder(counters[1], counters[2], counters[3]));
        q->Post();
    }
    UpdateFolderSortOrderFromParent();
}

// Rebuilds the numbers level by level, keeping the present order among siblings. Pass 0 numbers
// the top folders (1,0,0) and (2,0,0); pass 1 then gives the children of the second one (2,1,0)
// and (2,2,0).
void TMergeContext::UpdateFolderSortOrderFromParent()
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select folderid, parentfolderid from folders where deleted = 0 order by SortOrder");
    q->Open();
    QList<int> ids, parentsInOrder;
    QHash<int, int> parentOf;
    QHash<int, QList<int>> children;
    for (; !q->Eof(); q->Next()) {
        const int id = q->Fields(0)->AsInteger(), parent = q->Fields(1)->AsInteger();
        ids << id;
        parentOf.insert(id, parent);
        if (!children.contains(parent))
            parentsInOrder << parent;
        children[parent] << id;
    }
    // Depth of a parent id: 0 for the root or an id no folder has.
    std::function<int(int, int)> depth = [&](int id, int guard) -> int {
        // The guard ends the climb when folders are each other's parents. Their depth then lies
        // beyond the last pass, so they get no new number and keep the old one.
        if (id == 0 || !parentOf.contains(id) || guard > 64)
            return 0;
        return 1 + depth(parentOf.value(id), guard + 1);
    };
    QHash<int, qint32> order;
    for (int pass = 0; pass <= 10; ++pass) {
        // The counters last for a whole pass. In pass 0 a folder whose parent has no live row is
        // therefore numbered on among the top folders.
        int counters[11] = {};
        for (int parent : parentsInOrder) {
            if (depth(parent, 0) != pass)
                continue;
            if (pass > 0) {
                int a = 0, b = 0, c = 0;
                // The parent got its number in the pass before, which is why the passes have to
                // run from the top down.
                DecodeFolderSortOrder(order.value(parent, 0), a, b, c);
                counters[0] = a;
                counters[1] = b;
                counters[2] = c;
            }
            for (int child : children.value(parent)) {
                // Below the third level a folder shares its parent's number.
                if (pass < 3)
                    ++counters[pass];
                order.insert(child, EncodeFolderSortOrder(counters[0], counters[1], counters[2]));
            }
        }
    }
    for (int id : ids)
        if (order.contains(id))
            GlobalConnection->Execute(QStringLiteral("Update folders set sortorder = %1 where Folderid = %2").arg(order.value(id)).arg(id));
}

// Closes gaps in the numbering without looking at parents; order and level alone decide. (1,0,0),
// (3,0,0), (3,4,0) become (1,0,0), (2,0,0), (2,1,0).
void TMergeContext::CompactFolderSortOrder()
{
    auto q = CreateQuery(TQueryMode::Editable);
    q->SQL = QStringLiteral("select * from folders where deleted = 0 order by sortorder");
    q->Open();
    int a = 0, b = 0, c = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        switch (LevelOf(q->FieldByName(QStringLiteral("sortorder"))->AsInteger())) {
        case 1: ++a; b = c = 0; break;
        case 2: ++b; c = 0; break;
        default: ++c; break;
        }
        q->Edit();
        q->FieldByName(QStringLiteral("sortorder"))->SetAsInteger(EncodeFolderSortOrder(a, b, c));
        q->Post();
    }
}

void TMergeContext::DeleteSecondaryAlbums(int folderId)
{
    // The rows are removed outright, not marked deleted. An id of -1 takes in all folders.
    GlobalConnection->Execute(QStringLiteral("Delete from album where main = 0")
                              + (folderId == -1 ? QString() : QStringLiteral(" and folderid = %1").arg(folderId)));
}

void TMergeContext::DeleteSecondaryArtists() { GlobalConnection->Execute(QStringLiteral("Delete from artist where main = 0")); }
