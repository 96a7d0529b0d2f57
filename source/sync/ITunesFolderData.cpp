/*
 * Keeps a model of the iTunes playlists and folders that can be searched by ID and by path.
 * m_items owns the entries, while the ID map, the path map, the top level list and the Children
 * lists hold plain pointers to them. New entries come in through AddFolder; RebuildTree then
 * renews children, paths and path keys from the parent IDs. Paths are built from escaped names, so
 * a backslash inside a name is not taken for a separator.
 */
#include "sync/ITunesFolderData.h"

#include "core/Errors.h"
#include "sync/ITunesAutomation.h"

namespace {

// Two backslash characters once the literal is read. A list Best in the folder Rock has the path
// \\Rock\\Best.
const QString kSeparator = QStringLiteral("\\\\");

} // namespace

TItunesFolderData::TItunesFolderData(std::shared_ptr<IITUserPlaylist> playlist) : Playlist(std::move(playlist))
{
    if (!Playlist)
        return;
    Name = Playlist->Name();
    PlaylistID = Playlist->PlaylistID();
    IsFolder = Playlist->SpecialKind() == ITUserPlaylistSpecialKindFolder;
    // Smart lists, folders and other special lists are therefore not editable.
    IsEditable = Playlist->SpecialKind() == ITUserPlaylistSpecialKindNone && !Playlist->Smart();
    const auto tracks = Playlist->Tracks();
    TrackCount = tracks ? tracks->Count() : 0;
    const auto parent = Playlist->Parent();
    ParentID = parent ? parent->PlaylistID() : -1;
}

TITunesFolderAccess::TITunesFolderAccess(std::shared_ptr<IiTunes> iTunes) : m_iTunes(std::move(iTunes))
{
    m_items.reserve(1000);
    m_idMap.reserve(2000);
    m_pathMap.reserve(2000);
    m_topLevel.reserve(100);
}

TITunesFolderAccess::~TITunesFolderAccess() = default;

// The caret has to be doubled first; the other way round, the caret put before a backslash would
// be doubled too. A^B\C becomes A^^B^\C.
QString TITunesFolderAccess::EscapeITunesName(const QString& name)
{
    QString s = name;
    s.replace(QLatin1Char('^'), QStringLiteral("^^"));
    s.replace(QLatin1Char('\\'), QStringLiteral("^\\"));
    return s;
}

QString TITunesFolderAccess::UnescapeITunesName(const QString& name)
{
    QString s = name;
    s.replace(QStringLiteral("^\\"), QStringLiteral("\\"));
    s.replace(QStringLiteral("^^"), QStringLiteral("^"));
    return s;
}

// For display only: \\Rock\\A^\B becomes \Rock\A\B, where separators and backslashes in names can
// no longer be told apart.
QString TITunesFolderAccess::ITunesPathToDisplayName(const QString& path)
{
    QString s = path;
    s.replace(kSeparator, QStringLiteral("\\"));
    return UnescapeITunesName(s);
}

// The prefix keeps a folder and a playlist of the same path apart, and upper case makes the search
// ignore case: the folder \\Rock gets the key 1*\\ROCK, a playlist of that name 0*\\ROCK.
QByteArray TITunesFolderAccess::MakePathKey(const QString& path, bool asFolder)
{
    QString p = path;
    if (p.endsWith(QLatin1Char('\\')))
        p.chop(1);
    return QByteArray(asFolder ? "1*" : "0*") + p.toUpper().toUtf8();
}

QString TITunesFolderAccess::BuildPath(const TItunesFolderData* entry) const
{
    QString path = EscapeITunesName(entry->Name);
    const TItunesFolderData* current = entry;
    // A parent chain longer than the model can only be a loop.
    for (size_t steps = 0; current->ParentID >= 0 && steps <= m_items.size(); ++steps) {
        const TItunesFolderData* parent = m_idMap.value(current->ParentID, nullptr);
        if (!parent)
            break;
        path = EscapeITunesName(parent->Name) + kSeparator + path;
        current = parent;
    }
    return kSeparator + path;
}

// Answers nullptr for a missing entry or a known playlist ID. The entry is not yet among its
// parent's Children, and its key follows keyAsFolder only until RebuildTree takes IsFolder
// instead, so callers rebuild afterwards.
TItunesFolderData* TITunesFolderAccess::AddFolder(std::unique_ptr<TItunesFolderData> entry, bool keyAsFolder)
{
    if (!entry || m_idMap.contains(entry->PlaylistID))
        return nullptr;
    TItunesFolderData* e = entry.get();
    if (e->ParentID < 0)
        m_topLevel << e;
    m_idMap.insert(e->PlaylistID, e);
    e->Path = BuildPath(e);
    m_pathMap.insert(MakePathKey(e->Path, keyAsFolder), e);
    m_items.push_back(std::move(entry));
    return e;
}

// Relies on m_idMap being complete. If two entries have the same path and kind, the later one in
// m_items takes the key; the other is still found by ID.
void TITunesFolderAccess::RebuildTree()
{
    m_pathMap.clear();
    for (const auto& e : m_items)
        e->Children.clear();
    for (const auto& e : m_items) {
        if (e->ParentID < 0)
            continue;
        if (TItunesFolderData* parent = m_idMap.value(e->ParentID, nullptr))
            parent->Children << e.get();
    }
    for (const auto& e : m_items) {
        e->Path = BuildPath(e.get());
        m_pathMap.insert(MakePathKey(e->Path, e->IsFolder), e.get());
    }
}

TItunesFolderData* TITunesFolderAccess::FindByPath(const QString& pathIn, bool asFolder) const
{
    QString path = pathIn.toUpper();
    if (path.isEmpty() || path == kSeparator)
        return nullptr;
    if (!path.startsWith(kSeparator))
        path = kSeparator + path;
    if (path.endsWith(kSeparator))
        path.chop(2);
    return m_pathMap.value(MakePathKey(path, asFolder), nullptr);
}

TItunesFolderData* TITunesFolderAccess::FindByID(int playlistId) const { return m_idMap.value(playlistId, nullptr); }

// Returns the folder at an escaped path and creates the missing levels on the way, one after the
// other, since each new folder is created through its parent's playlist.
TItunesFolderData* TITunesFolderAccess::ForceFolderPath(const QString& path)
{
    if (path.isEmpty())
        return nullptr;
    QString target = path;
    if (target.endsWith(kSeparator))
        target.chop(2);
    // Split from the end, so that a name ending in an escaped backslash
    // ("^\") keeps it.
    QStringList lines;
    QString current;
    for (qsizetype i = target.size() - 1; i >= 0; --i) {
        if (i > 0 && target.at(i) == QLatin1Char('\\') && target.at(i - 1) == QLatin1Char('\\')) {
            lines.prepend(current);
            current.clear();
            --i;
        } else {
            current.prepend(target.at(i));
        }
    }
    lines.prepend(current);

    QString accumulated;
    TItunesFolderData* folder = nullptr;
    // \\A\\B is split into an empty part, A and B. The empty part is skipped, so the first real
    // name has index 1, which is why the top level is accepted up to there.
    for (qsizetype line = 0; line < lines.size(); ++line) {
        const QString& name = lines.at(line);
        if (name.isEmpty())
            continue;
        accumulated += kSeparator + name;
        if (TItunesFolderData* known = m_pathMap.value(MakePathKey(accumulated, true), nullptr)) {
            folder = known;
            continue;
        }
        std::shared_ptr<IITPlaylist> created;
        if (folder) {
            if (!folder->Playlist)
                throw EMelomark(QStringLiteral("Playlist not assigned"));
            // iTunes gets the plain name, while accumulated goes on with the escaped one used in
            // the keys.
            created = folder->Playlist->CreateFolder(UnescapeITunesName(name));
        } else if (line <= 1) {
            created = m_iTunes->CreateFolder(UnescapeITunesName(name));
        } else {
            throw EMelomark(QStringLiteral("Parent not found"));
        }
        folder = AddFolder(std::make_unique<TItunesFolderData>(AsUserPlaylist(created)), true);
        RebuildTree();
        if (!folder)
            throw EMelomark(QStringLiteral("Parent not found"));
    }
    const QByteArray key = MakePathKey(target, true);
    if (!m_pathMap.contains(key))
        throw EMelomark(QStringLiteral("Could not find target-path(1): ") + path);
    TItunesFolderData* result = m_pathMap.value(key);
    if (!result)
        throw EMelomark(QStringLiteral("Could not find target-path(2): ") + path);
    return result;
}

// The folder path is escaped and must already be in the model, otherwise this throws; name is
// plain. The separator alone stands for the top level.
TItunesFolderData* TITunesFolderAccess::CreatePlaylist(const QString& folderPathIn, const QString& name)
{
    if (folderPathIn.isEmpty())
        return nullptr;
    QString folderPath = folderPathIn.startsWith(kSeparator) ? folderPathIn : kSeparator + folderPathIn;
    std::shared_ptr<IITPlaylist> created;
    if (folderPath != kSeparator) {
        const QByteArray key = MakePathKey(folderPath, true);
        TItunesFolderData* folder = m_pathMap.value(key, nullptr);
        if (!folder)
            throw EMelomark(QStringLiteral("Path \"%1\" not found").arg(folderPath));
        if (!folder->Playlist)
            throw EMelomark(QStringLiteral("Playlist not assigned"));
        created = folder->Playlist->CreatePlaylist(name);
    } else {
        created = m_iTunes->CreatePlaylist(name);
        // Otherwise the key looked up at the end would start with two separators and miss the new
        // list.
        folderPath.clear();
    }
    AddFolder(std::make_unique<TItunesFolderData>(AsUserPlaylist(created)), false);
    RebuildTree();
    return m_pathMap.value(MakePathKey(folderPath + kSeparator + EscapeITunesName(name), false), nullptr);
}

// Puts another iTunes playlist behind an existing entry, so pointers to the entry and its path
// stay in use. The ID map must follow the new ID, or FindByID would go on answering to the old
// one.
void TITunesFolderAccess::ReplacePlaylist(TItunesFolderData* entry, std::shared_ptr<IITUserPlaylist> playlist)
{
    m_idMap.remove(entry->PlaylistID);
    entry->Playlist = std::move(playlist);
    entry->PlaylistID = entry->Playlist ? entry->Playlist->PlaylistID() : -1;
    entry->TrackCount = 0;
    m_idMap.insert(entry->PlaylistID, entry);
}
