/*
 * Reads the library's titles into records grouped by the folder of their file, builds a folder
 * tree from those groups, and carries out file operations that keep disk and database in step.
 * FillTreeView and RefreshFolder run the statement of BuildQuery and hand each row to processRow,
 * which fills m_folders and m_trackFolder; BuildFolderTree then derives all nodes from m_folders.
 * Rename, move, delete and paste change the disk first, then the rows through TMerge, then the
 * view. Each of them holds a TFileOperation, so nested steps end in one OnFilesChanged. Paths are
 * compared without a trailing slash, prefixes in the database with one.
 */
#include "FileSystemView.h"

#include "FileDragDrop.h"
#include "FileSystemViewColumns.h"
#include "ListConditions.h"

#include "core/AppFolders.h"
#include "core/Errors.h"
#include "core/FolderCleanup.h"
#include "core/Logging.h"
#include "core/QuestionService.h"
#include "core/Translator.h"
#include "core/UnicodeCompare.h"
#include "core/WatchSuspension.h"
#include "database/DatabaseFile.h"
#include "database/Query.h"
#include "database/Settings.h"
#include "import/Merge.h"
#include "tags/MP3List.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace {

constexpr const char* kSender = "TFileSystemView";

const TTranslator Tr("TFileSystemView");

// Stops at one character so that the root "/" survives; "/music//" becomes "/music". Keys of
// m_folders and paths of nodes have this form, so a path from outside has to pass through here
// before it is looked up.
QString NoSlash(QString p)
{
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return p;
}

QString WithSlash(const QString& p) { return p.endsWith(QLatin1Char('/')) ? p : p + QLatin1Char('/'); }

// The slash added to the folder keeps neighbours apart: "/music2/a" begins with "/music" but not
// with "/music/".
bool IsSameOrBelow(const QString& path, const QString& folder)
{
    const QString f = NoSlash(folder);
    return path == f || path.startsWith(WithSlash(f));
}

// The mount point holding a path (the path may not exist yet).
QString MountPoint(const QString& path)
{
    QString p = NoSlash(path);
    // A path that does not exist yet has no storage info, so the nearest existing ancestor is
    // asked instead. The test for "/" ends the climb.
    while (!p.isEmpty() && !QFileInfo::exists(p) && p != QLatin1String("/"))
        p = QFileInfo(p).path();
    const QStorageInfo info(p.isEmpty() ? QStringLiteral("/") : p);
    return info.isValid() ? NoSlash(info.rootPath()) : QStringLiteral("/");
}

// The statement ends inside its where clause, so whatever BuildQuery adds has to start with "and".
// TFsColumns finds the columns by these names and aliases; one that is removed or renamed here
// makes every fill raise an error.
const char* const kSelect =
    " select    artist.artistname, artist.artistid, artist.mbid as artistmbid,   album.albumname, album.albumartist, album.albumid, "
    "album.mbid as albummbid, album.complete, album.reviewed, album.sampler,    album.asin, album.folderid,    title.trackid, "
    "title.trackname, title.filename, title.sourcefilename, title.preview, title.deleted,    title.tracknumber, title.duration, "
    "title.bitrate, title.isvbr, title.samplerate, title.channelmode,    title.genreid, title.genre, title.fingerprint, title.filesize, "
    "title.imported, title.rating, title.md5sum,    title.isprotected, title.quality, title.ID3Year, title.filetype, title.puid, "
    "title.orchestra,    title.conductor, title.remixartist, title.lyrics, title.composer, title.comment, title.trackgain,    "
    "title.albumgain, title.hasReplayGain, title.playcount, title.lastplayed, title.frequency, title.estimatedbitrate, title.piccount,    "
    // What the list and the details panel show beyond the folder view's own columns.
    "title.ID3OrigYear, title.changed, title.replaced, title.bpm, title.videourl, artist.artistcomment, album.albumcomment, "
    "artist.dgid as artistdgid, album.dgid as albumdgid  "
    "from title, artist, album  where         artist.artistid = title.artistid     and artist.main=1     and album.albumid = "
    "title.albumid     and album.main=1     and title.main=1     ";

// Live titles naming the file.
QList<int> TitlesNaming(const QString& file)
{
    // The source name counts only while the title has no file name of its own. A title already
    // stored elsewhere is therefore not found by the place it was imported from.
    QList<int> r;
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select trackid from title where deleted = 0 and (filename = ? or (filename = '' and sourcefilename = ?))");
    q->Params = {file, file};
    q->Open();
    for (; !q->Eof(); q->Next())
        r << q->Fields(0)->AsInteger();
    return r;
}

// The rows of table ("title" or "metadata") whose files lay below prefix.
void DeletePrefix(const char* table, const QString& prefix)
{
    // Any table name other than "metadata" is treated as "title". The prefix should end in a
    // slash, as otherwise a folder with a longer name could match too.
    if (qstrcmp(table, "metadata") == 0)
        TMerge::DeleteSideFileRowsBelow(prefix);
    else
        TMerge::DeleteTitleRowsBelow(prefix);
}

// Clears the status line when an operation that showed texts in it ends.
struct TStatusClear {
    // Held by reference, so the guard has to be a local of a method of that view. It clears the
    // line on every return after its declaration.
    TFileSystemView& View;
    ~TStatusClear() { View.ShowStatus(QString(), true); }
};

// Command ids of the two task dialogs: the overwrite question and the error questions.
enum { btSkip = 101, btSkipAll, btOverwrite, btOverwriteAll, btCancel };
// Both sets of ids start at 101 and overlap: 102 is btSkipAll in one dialog and erSkip in the
// other. An answer must be compared only with the set its dialog was built from.
enum { erRetry = 101, erSkip, erSkipAll, erCancel };

TQuestionCustomButton Button(int id, const char* caption) { return {id, Tr(caption), QString()}; }

} // namespace

// Bundles nested operations into one notice. Each public step holds one of these, and steps call
// each other, for example MoveTracksToFolder calls renameFile for every title. Only the outermost
// guard, the one that brings the depth back to zero, calls OnFilesChanged, and only if a step set
// m_filesChanged.
class TFileSystemView::TFileOperation {
public:
    explicit TFileOperation(TFileSystemView& view) : m_view(view) { ++m_view.m_operationDepth; }
    ~TFileOperation()
    {
        if (--m_view.m_operationDepth > 0 || !m_view.m_filesChanged)
            return;
        // Cleared before the callback runs, so an operation started from within it begins with a
        // clean flag and does not announce the same change again.
        m_view.m_filesChanged = false;
        // A destructor must not let an exception out; RunLogged keeps an error of the callback
        // inside.
        if (m_view.OnFilesChanged)
            RunLogged([this] { m_view.OnFilesChanged(); });
    }
    TFileOperation(const TFileOperation&) = delete;
    TFileOperation& operator=(const TFileOperation&) = delete;

private:
    TFileSystemView& m_view;
};

// Builds the tree while there are no records, so that m_root exists from the start. Other methods
// use it without a null check.
TFileSystemView::TFileSystemView() { BuildFolderTree(); }

TFileSystemView::~TFileSystemView()
{
    followLibrary(false);
    m_rowOf.clear();
}

// Puts the statement together from the fixed select, the version and title conditions of the mode,
// the caller's conditions and an optional folder prefix. The conditions are inserted as SQL text
// and have to begin with "and". Values for the placeholders go to params, which is emptied first,
// so it stays empty without a path.
QString TFileSystemView::BuildQuery(const QString& pathFilter, const QString& conditions, int exploreMode, QVariantList& params)
{
    const QString mode0 = QStringLiteral(" and (    ((album.preview = 0) and (artist.preview = 0) and (title.preview = 0))    or ((album.deleted = 0) "
                                         "and (artist.deleted = 0) and (title.deleted = 0)) )");
    const QString mode2 = QStringLiteral(" and ((album.preview = 0) and (artist.preview = 0) and (title.preview = 0)) ");
    QString version, title;
    // Mode 0 shows rows that are wholly out of preview or wholly undeleted. Modes 1 to 3 narrow
    // this to new titles, deleted titles, or both; 4 takes what is not deleted, 5 what is not in
    // preview. Any other number adds no condition at all.
    switch (exploreMode) {
    case 0:
        version = mode0;
        break;
    case 1:
        version = QStringLiteral(" and ((album.deleted = 0) and (artist.deleted = 0) and (title.deleted = 0)) ");
        title = QStringLiteral(" and ((title.preview=1) and (title.deleted = 0)) ");
        break;
    case 2:
        version = mode2;
        title = QStringLiteral(" and ((title.preview = 0) and (title.deleted=1)) ");
        break;
    case 3:
        version = mode0;
        title = QStringLiteral(" and (    ((title.preview=1) and (title.deleted = 0))    or ((title.preview = 0) and (title.deleted=1))  )");
        break;
    case 4:
        version = QStringLiteral(" and ((album.deleted = 0) and (artist.deleted = 0) and (title.deleted = 0))   ");
        title = QStringLiteral(" and (title.deleted = 0) ");
        break;
    case 5:
        version = mode2;
        title = QStringLiteral(" and (title.preview = 0) ");
        break;
    default:
        break;
    }
    QString path;
    params.clear();
    if (!pathFilter.trimmed().isEmpty()) {
        // A bound prefix: no character of the folder name acts as a mask.
        const QString p = WithSlash(pathFilter);
        // The filter "/music/Abba" is bound as "/music/Abba/", so a file in "/music/Abba 2" does
        // not match, and an underscore or percent sign in a name is an ordinary character. The
        // same value is bound four times, twice for each of the two columns.
        path = QStringLiteral(" and (substr(title.filename, 1, length(?)) = ? or substr(title.sourcefilename, 1, length(?)) = ?) ");
        params = {p, p, p, p};
    }
    const QString four = QStringLiteral("    ");
    return QLatin1String(kSelect) + version + four + title + four + conditions + four + path;
}

// Looks up each column's index once per statement, so that the row loop reads by number instead of
// by name. A missing column raises an error here, before the first row is read.
TFsColumns::TFsColumns(TDebugAdoQuery& q)
{
    auto f = [&q](const char* name) {
        TField* field = q.FindField(QLatin1String(name));
        if (!field)
            throw EMelomark(QStringLiteral("TFileSystemView: column not found: ") + QLatin1String(name));
        return field->Index;
    };
    FileName = f("filename"), SourceFileName = f("sourcefilename"), TrackID = f("trackid"), ArtistName = f("artistname"),
    AlbumName = f("albumname"), AlbumArtist = f("albumartist"), TrackName = f("trackname"), ArtistID = f("artistid"),
    AlbumID = f("albumid"), Sampler = f("sampler"), Asin = f("asin"), FolderID = f("folderid"), Deleted = f("deleted"),
    Preview = f("preview"), TrackNumber = f("tracknumber"), Duration = f("duration"), Bitrate = f("bitrate"), IsVBR = f("isvbr"),
    SampleRate = f("samplerate"), ChannelMode = f("channelmode"), GenreID = f("genreid"), Genre = f("genre"),
    FileSize = f("filesize"), Imported = f("imported"), Rating = f("rating"), MD5 = f("md5sum"), IsProtected = f("isprotected"),
    Quality = f("quality"), Year = f("ID3Year"), FileType = f("filetype"), Puid = f("puid"), ArtistMBID = f("artistmbid"),
    AlbumMBID = f("albummbid"), Orchestra = f("orchestra"), Conductor = f("conductor"), RemixArtist = f("remixartist"),
    Lyrics = f("lyrics"), Composer = f("composer"), Comment = f("comment"), TrackGain = f("trackgain"),
    AlbumGain = f("albumgain"), HasReplayGain = f("hasReplayGain"), PlayCount = f("playcount"),
    EstimatedBitrate = f("estimatedbitrate"), Frequency = f("frequency"), LastPlayed = f("lastplayed"), PicCount = f("piccount"),
    Complete = f("complete"), Reviewed = f("reviewed"), OrigYear = f("ID3OrigYear"), Changed = f("changed"),
    Replaced = f("replaced"), BPM = f("bpm"), VideoURL = f("videourl"), ArtistComment = f("artistcomment"),
    AlbumComment = f("albumcomment"), ArtistDGID = f("artistdgid"), AlbumDGID = f("albumdgid");
    // No member takes this index. The call only makes sure that the column is part of the
    // statement.
    f("fingerprint");
}

namespace {

// A title's record from a result row of the view's statement.
TFsRecord RecordOfRow(TDebugAdoQuery& q, const TFsColumns& c)
{
    auto s = [&q](int i) { return q.Fields(i)->AsString(); };
    auto n = [&q](int i) { return q.Fields(i)->AsInteger(); };
    auto b = [&q](int i) { return q.Fields(i)->AsBoolean(); };
    auto d = [&q](int i) { return q.Fields(i)->AsFloat(); };
    auto bytes = [&q](int i) { return q.Fields(i)->AsString().toLatin1(); };
    auto t = std::make_shared<TMP3Item>();
    t->FileName = s(c.FileName);
    // A title without a file name of its own is listed where its source file lies. A row that has
    // neither keeps an empty name, and processRow drops it.
    if (t->FileName.isEmpty())
        t->FileName = s(c.SourceFileName);
    t->TrackID = n(c.TrackID);
    t->ArtistName = s(c.ArtistName);
    t->AlbumName = s(c.AlbumName);
    t->AlbumArtist = s(c.AlbumArtist);
    t->TrackName = s(c.TrackName);
    t->FolderID = n(c.FolderID);
    t->ArtistID = n(c.ArtistID);
    t->AlbumID = n(c.AlbumID);
    t->ASIN = s(c.Asin);
    t->TrackNumber = n(c.TrackNumber);
    t->Duration = d(c.Duration);
    t->Bitrate = n(c.Bitrate);
    t->IsVBR = b(c.IsVBR);
    t->SampleRate = n(c.SampleRate);
    t->ChannelMode = n(c.ChannelMode);
    t->Quality = q.Fields(c.Quality)->Value();
    t->Year = n(c.Year);
    t->OrigYear = n(c.OrigYear);
    t->FileType = bytes(c.FileType);
    // The text from the row is assigned after the id, so the stored genre name is what stands in
    // the record.
    t->SetGenreID(n(c.GenreID));
    t->Genre = s(c.Genre);
    t->FileSize = q.Fields(c.FileSize)->AsLargeInt();
    t->Imported = d(c.Imported);
    t->MD5Sum = s(c.MD5);
    t->PUID = bytes(c.Puid);
    t->ArtistMBID = bytes(c.ArtistMBID);
    t->AlbumMBID = bytes(c.AlbumMBID);
    t->ArtistDGID = bytes(c.ArtistDGID);
    t->AlbumDGID = bytes(c.AlbumDGID);
    t->Rating = n(c.Rating);
    t->Preview = b(c.Preview);
    t->Deleted = b(c.Deleted);
    t->Sampler = b(c.Sampler);
    t->AlbumComplete = b(c.Complete);
    t->AlbumReviewed = b(c.Reviewed);
    t->IsProtected = b(c.IsProtected);
    t->Orchestra = s(c.Orchestra);
    t->Conductor = s(c.Conductor);
    t->RemixArtist = s(c.RemixArtist);
    t->Lyrics = s(c.Lyrics);
    t->Composer = s(c.Composer);
    t->Comment = s(c.Comment);
    t->ArtistComment = s(c.ArtistComment);
    t->AlbumComment = s(c.AlbumComment);
    t->TrackGain = float(d(c.TrackGain));
    t->AlbumGain = float(d(c.AlbumGain));
    t->HasReplayGain = n(c.HasReplayGain) != 0;
    t->LastPlayed = d(c.LastPlayed);
    t->PlayCount = n(c.PlayCount);
    // Null has a meaning of its own here: -2 keeps "no value" apart from a stored 0. For the
    // estimated bitrate below, null and 0 are the same.
    t->Frequency = q.Fields(c.Frequency)->IsNull() ? -2 : n(c.Frequency);
    t->PicCount = n(c.PicCount);
    t->EstimatedBitrate = q.Fields(c.EstimatedBitrate)->IsNull() ? 0 : n(c.EstimatedBitrate);
    t->BPM = n(c.BPM);
    t->VideoURL = s(c.VideoURL);
    t->Changed = d(c.Changed);
    t->Replaced = d(c.Replaced);
    return t;
}

} // namespace

// Files one row under its folder and returns the new record, or null when the row has no name or
// its file is already listed. The first row for a name wins, so reading a folder again needs
// removeFolderEntries beforehand. Neither the tree nor the list is updated here; callers do that
// after the last row.
TMP3Item* TFileSystemView::processRow(TDebugAdoQuery& q, const TFsColumns& c)
{
    TFsRecord f = RecordOfRow(q, c);
    if (f->FileName.isEmpty())
        return nullptr;
    const QString folder = QFileInfo(f->FileName).path();
    QList<TFsRecord>& list = m_folders[folder];
    // One record per file name; a live record replaces the same id's.
    for (const TFsRecord& e : list)
        if (e->FileName == f->FileName)
            return nullptr;
    // A live title has one place in the view. If its id is known from another folder or under
    // another name, the old record goes before the new one is added. Deleted records are not
    // tracked by id, so they neither replace others nor are replaced.
    if (!f->Deleted) {
        const auto old = m_trackFolder.constFind(f->TrackID);
        // contains() is asked first because operator[] would create an empty entry for a folder
        // that has been removed.
        if (old != m_trackFolder.constEnd() && m_folders.contains(*old)) {
            QList<TFsRecord>& ol = m_folders[*old];
            for (qsizetype i = ol.size() - 1; i >= 0; --i)
                if (ol.at(i)->TrackID == f->TrackID && !ol.at(i)->Deleted) {
                    // The row has to be forgotten while the record is still alive, as removing it
                    // from the list may release it. Walking backwards keeps the remaining indexes
                    // right.
                    forgetRow(ol.at(i).get());
                    ol.removeAt(i);
                }
        }
        m_trackFolder.insert(f->TrackID, folder);
    }
    list.append(f);
    m_touchedFolders.insert(folder);
    return f.get();
}

// Reads the whole view anew. The filter is kept twice: m_filterText as it was passed in,
// m_filterSQL with the sampler condition added. Callers who repeat the fill have to pass
// m_filterText, as PasteFiles does; otherwise the condition would be added a second time.
void TFileSystemView::FillTreeView(const QString& filterSQL, int exploreMode)
{
    m_exploreMode = exploreMode;
    m_filterText = filterSQL;
    m_filterSQL = filterSQL;
    if (SamplerFilter == 1)
        m_filterSQL += QStringLiteral(" and (album.sampler = 0) ");
    else if (SamplerFilter == 2)
        m_filterSQL += QStringLiteral(" and (album.sampler <> 0) ");
    // What the notices asked for so far is part of this read.
    m_pendingTracks.clear();
    m_pendingAlbums.clear();
    m_pendingArtists.clear();
    m_pendingFull = false;
    // Taken before the rows and records are cleared, since it describes the list as it stands now.
    // fillList uses it at the end to return to that position.
    const TListPosition position = listPosition();
    m_rowOf.clear();
    m_folders.clear();
    m_trackFolder.clear();
    QVariantList params;
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = BuildQuery(QString(), m_filterSQL, exploreMode, params);
    // No parameters are bound: the empty path filter yields a statement without placeholders.
    q->Open();
    if (!q->IsEmpty()) {
        const TFsColumns columns(*q);
        for (; !q->Eof(); q->Next())
            processRow(*q, columns);
    }
    q.reset();
    m_filled = true;
    BuildFolderTree();
    // A folder that is gone leaves the top node in the list.
    if (!NodeOfPath(m_listFolder))
        m_listFolder.clear();
    folderTreeChanged();
    fillList(position);
}

// Reads one folder and everything below it again, with the filter and mode of the last fill. The
// old entries go first, because processRow would otherwise refuse each file as already listed.
// While m_updateCount is above zero the call does nothing.
void TFileSystemView::RefreshFolder(const QString& folder)
{
    if (m_updateCount > 0)
        return;
    const TListPosition position = listPosition();
    const QString f = NoSlash(folder);
    removeFolderEntries(f);
    QVariantList params;
    auto q = CreateQuery(TQueryMode::ReadOnly);
    // m_filterSQL already holds the sampler condition, so it is passed on as it is.
    q->SQL = BuildQuery(f, m_filterSQL, m_exploreMode, params);
    q->Params = params;
    q->Open();
    if (!q->IsEmpty()) {
        const TFsColumns columns(*q);
        for (; !q->Eof(); q->Next())
            processRow(*q, columns);
    }
    q.reset();
    BuildFolderTree();
    // A folder that is gone leaves the top node in the list.
    if (!NodeOfPath(m_listFolder))
        m_listFolder.clear();
    folderTreeChanged();
    fillList(position);
}

void TFileSystemView::removeFolderEntries(const QString& folder)
{
    for (auto it = m_folders.begin(); it != m_folders.end();) {
        if (IsSameOrBelow(it.key(), folder)) {
            for (const TFsRecord& f : it.value()) {
                forgetRow(f.get());
                // The id may meanwhile point to another folder, when the title was read again from
                // its new place. Only an entry that still names this folder is removed.
                if (!f->Deleted && m_trackFolder.value(f->TrackID) == it.key())
                    m_trackFolder.remove(f->TrackID);
            }
            // erase() returns the next valid position, so the iterator is advanced only in the
            // other branch.
            it = m_folders.erase(it);
        } else {
            ++it;
        }
    }
}

// A mount point and "/" are their own parent. ensureNode relies on this to end its climb, and
// removeDirectory uses it to recognize a mount point.
QString TFileSystemView::GetParentFolder(const QString& path)
{
    const QString p = NoSlash(path);
    if (p.isEmpty() || p == QLatin1String("/") || p == MountPoint(p))
        return p;
    return QFileInfo(p).path();
}

// An empty path means the top node, which is also how m_listFolder says "no folder chosen".
// Otherwise the search goes down only into children that are the path or lie above it, and returns
// null if no node matches.
TFsNode* TFileSystemView::NodeOfPath(const QString& path) const
{
    const QString p = NoSlash(path);
    std::function<TFsNode*(TFsNode*)> find = [&](TFsNode* n) -> TFsNode* {
        if (n->Path == p && n != m_root.get())
            return n;
        for (auto& c : n->Children)
            if (c->Path == p || p.startsWith(WithSlash(c->Path)))
                if (TFsNode* r = find(c.get()))
                    return r;
        return nullptr;
    };
    return p.isEmpty() ? m_root.get() : find(m_root.get());
}

// Returns the node of a folder and creates it together with all missing ancestors up to the mount
// point. For "/mnt/usb/Rock/Abba" on a volume mounted at "/mnt/usb" this gives the nodes
// "/mnt/usb", "Rock" and "Abba". Nodes directly below the top show their full path, the others
// only the last part.
TFsNode* TFileSystemView::ensureNode(const QString& folder)
{
    if (TFsNode* n = NodeOfPath(folder))
        return n;
    const QString parentPath = GetParentFolder(folder);
    TFsNode* parent = parentPath == folder ? m_root.get() : ensureNode(parentPath);
    auto node = std::make_unique<TFsNode>();
    node->Path = folder;
    node->Caption = parent == m_root.get() ? folder : QFileInfo(folder).fileName();
    node->Parent = parent;
    node->FolderNumber = FolderNumber(folder);
    node->Expanded = parent == m_root.get();
    // The plain pointer is taken before the node is moved into the parent's list, because the
    // unique_ptr is empty afterwards. The parent owns the node from then on.
    TFsNode* r = node.get();
    // The children are kept in caption order without regard to case. lower_bound needs this order,
    // so nodes must not be appended in any other way.
    auto pos = std::lower_bound(parent->Children.begin(), parent->Children.end(), r,
                                [](const std::unique_ptr<TFsNode>& a, const TFsNode* b) { return a->Caption.compare(b->Caption, Qt::CaseInsensitive) < 0; });
    parent->Children.insert(pos, std::move(node));
    return r;
}

// Replaces the whole tree, so every TFsNode pointer from before the call is invalid. Callers keep
// a path and look the node up again. Nodes exist only for folders with records and for their
// ancestors; an empty folder on disk gets none.
void TFileSystemView::BuildFolderTree()
{
    m_root = std::make_unique<TFsNode>();
    m_root->Caption = Tr("Mein Computer");
    m_root->Expanded = true;
    QStringList folders = m_folders.keys();
    folders.sort();
    for (const QString& f : folders)
        if (!m_folders.value(f).isEmpty())
            ensureNode(f);
    UpdateNodeCount(m_root.get());
}

// Children are counted first because the parent adds up their results. Their own counts are
// computed even when ShowChildren is off; only the adding is left out.
void TFileSystemView::UpdateNodeCount(TFsNode* node)
{
    int children = 0;
    for (auto& c : node->Children) {
        UpdateNodeCount(c.get());
        children += c->Count;
    }
    node->Count = int(m_folders.value(node->Path).size()) + (ShowChildren ? children : 0);
}

// The result points into m_folders and is good only until the next change there. Null means that
// the folder is unknown, which differs from a known folder with an empty list.
const QList<TFsRecord>* TFileSystemView::FilesOf(const QString& folder) const
{
    const auto it = m_folders.constFind(NoSlash(folder));
    return it == m_folders.constEnd() ? nullptr : &it.value();
}

QList<TFsRecord> TFileSystemView::ListFiles(const TFsNode* node) const
{
    QList<TFsRecord> r;
    if (!node)
        return r;
    // The list holds shared pointers, so the records are the same objects the view uses and not
    // copies. A folder's own files come first, then those of each child in tree order.
    r = m_folders.value(node->Path);
    if (ShowChildren)
        for (auto& c : node->Children)
            r += ListFiles(c.get());
    return r;
}

// Covers the node and everything below it, whatever ShowChildren says, and counts the node itself
// as a folder. Names differing only in case count once.
TFolderStatistics TFileSystemView::GetFolderStatistics(const TFsNode* node) const
{
    TFolderStatistics s;
    QSet<QString> artists, albums, albumsNoDisc;
    std::function<void(const TFsNode*)> walk = [&](const TFsNode* n) {
        ++s.Folders;
        for (const TFsRecord& f : m_folders.value(n->Path)) {
            ++s.Files;
            s.Size += f->FileSize;
            s.Duration += f->Duration;
            artists.insert(f->ArtistName.toLower());
            // Equal album names of two artists are two albums, so the artist is part of the key.
            // The tab keeps the parts apart: "ab" with "c" is not the same as "a" with "bc".
            albums.insert(f->ArtistName.toLower() + QLatin1Char('\t') + f->AlbumName.toLower());
            albumsNoDisc.insert(f->ArtistName.toLower() + QLatin1Char('\t') + TMerge::GetAlbumNameWithoutDisc(f->AlbumName).toLower());
        }
        for (auto& c : n->Children)
            walk(c.get());
    };
    if (node)
        walk(node);
    s.Artists = int(artists.size());
    s.Albums = int(albums.size());
    s.AlbumsIgnoringDisc = int(albumsNoDisc.size());
    return s;
}

// kind 0 collects title ids, 1 artist ids, any other value album ids. Each id appears once, in the
// order of its first file, and -1 is left out. Subfolders are included regardless of ShowChildren.
QList<int> TFileSystemView::GetNodeIDs(const TFsNode* node, int kind) const
{
    QList<int> r;
    QSet<int> seen;
    std::function<void(const TFsNode*)> walk = [&](const TFsNode* n) {
        for (const TFsRecord& f : m_folders.value(n->Path)) {
            const int id = kind == 0 ? f->TrackID : (kind == 1 ? f->ArtistID : f->AlbumID);
            if (id != -1 && !seen.contains(id)) {
                seen.insert(id);
                r << id;
            }
        }
        for (auto& c : n->Children)
            walk(c.get());
    };
    if (node)
        walk(node);
    return r;
}

// Looks at the folder's own files only. One differing artist is enough for "Various"; case does
// not count as a difference, and the first file's spelling is returned.
QString TFileSystemView::GetFolderArtistName(const QString& folder) const
{
    const QList<TFsRecord>* files = FilesOf(folder);
    if (!files || files->isEmpty())
        return QString();
    const QString first = files->first()->ArtistName;
    for (const TFsRecord& f : *files)
        if (f->ArtistName.compare(first, Qt::CaseInsensitive) != 0)
            return QStringLiteral("Various");
    return first;
}

// Numbers start one above the counter's first value and are handed out in the order in which
// folders are first asked for. Rebuilding the tree does not reset them, so a folder keeps its
// number while the view lives.
int TFileSystemView::FolderNumber(const QString& folder)
{
    const QString key = NoSlash(folder);
    auto it = m_folderNumbers.constFind(key);
    if (it != m_folderNumbers.constEnd())
        return *it;
    m_folderNumbers.insert(key, ++m_folderCounter);
    return m_folderCounter;
}

// Similar text alone is not enough, since two names that differ in case can be two files. After
// the text test the file system is asked whether both names lead to the same file. An error, such
// as a file that does not exist, counts as no match.
bool TFileSystemView::namesFile(const QString& recordName, const QString& fileName)
{
    if (recordName == fileName)
        return true;
    if (!SameTextWide(recordName, fileName))
        return false;
    std::error_code ec;
    return std::filesystem::equivalent(QFile::encodeName(recordName).toStdString(), QFile::encodeName(fileName).toStdString(), ec) && !ec;
}

bool TFileSystemView::FileIsInView(const QString& fileName) const
{
    const QList<TFsRecord>* files = FilesOf(QFileInfo(fileName).path());
    return files && std::any_of(files->begin(), files->end(), [&](const TFsRecord& f) { return namesFile(f->FileName, fileName); });
}

void TFileSystemView::error(const QString& text)
{
    LastError = text;
    WriteLog(kSender, LOG_WARN, text);
    ShowError(text);
}

// Dots and blanks at the end are removed in turn: "Live. ." becomes "Live." and then "Live". A
// name made of dots alone becomes empty, and callers have to check for that.
QString TFileSystemView::CleanFolderName(const QString& name)
{
    QString n = name.trimmed();
    while (n.endsWith(QLatin1Char('.')))
        n = n.left(n.size() - 1).trimmed();
    return n;
}

QString TFileSystemView::newFolder(TFsNode* node)
{
    if (!node || node == m_root.get())
        return QString();
    const QString parent = WithSlash(node->Path);
    QString name = Tr("Neuer Ordner");
    // The first free name is taken: "Neuer Ordner", then "Neuer Ordner (1)", "Neuer Ordner (2)"
    // and so on.
    for (int n = 1; QFileInfo(parent + name).isDir(); ++n)
        name = Tr("Neuer Ordner") + QStringLiteral(" (") + QString::number(n) + QLatin1Char(')');
    TWatchSuspension watch;
    const QString path = parent + name;
    if (!QDir().mkpath(path)) {
        error(Tr("Das Verzeichnis \"%1\" konnte nicht angelegt werden: ").arg(path) + QStringLiteral("\n\n") + QString::fromLocal8Bit(strerror(errno)));
        return QString();
    }
    // The node is added directly, as no record leads to the new folder yet. The next
    // BuildFolderTree drops it again if it is still without files.
    ensureNode(path);
    return path;
}

// Deletes a folder with its content from the disk, then its rows from the database, then its
// records from the view. Every refusal and every question comes before the first deletion, and the
// rows are touched only after the disk work has succeeded.
bool TFileSystemView::removeDirectory(TFsNode* node, const QString& path)
{
    const TFileOperation operation(*this);
    // An own copy of the path. The caller may have passed the node's own string, which dies with
    // the node when the tree is rebuilt below.
    const QString p = NoSlash(path);
    if (!node || node == m_root.get() || node->Parent == m_root.get() || p.isEmpty())
        return false;
    // Never a mount point, nor a folder holding the home folder, the data
    // folder or the library root.
    const QString root = NoSlash(ExplorerSettings().TargetDir);
    // The arguments are deliberately this way round: the question is whether the protected folder
    // lies in the one to delete. With the home folder "/home/user", deleting "/home" is refused,
    // deleting "/home/user/old" is not. An unset library root is passed over.
    for (const QString& keep : {QDir::homePath(), NoSlash(GetApplicationDataFolder()), root})
        if (!keep.isEmpty() && IsSameOrBelow(keep, p)) {
            error(Tr("Das Verzeichnnis \"%1\" konnte nicht gelöscht werden.").arg(p));
            return false;
        }
    if (GetParentFolder(p) == p) {
        error(Tr("Das Verzeichnnis \"%1\" konnte nicht gelöscht werden.").arg(p));
        return false;
    }
    const QString last = QFileInfo(p).fileName();
    if (MessageBoxQuestion(Tr("Möchten Sie das Verzeichnis \"%1\" mit allen Dateien und Unterverzeichnissen wirklich löschen?").arg(last) +
                               QStringLiteral("\n\n") + Tr("Dieser Vorgang kann nicht rückgängig gemacht werden!"),
                           TQuestionKind::Confirmation, {qbYes, qbNo}) != qbYes)
        return false;
    TWatchSuspension watch;
    ShowStatus(Tr("Verzeichnis wird gelöscht..."), true);
    const TStatusClear clear{*this};
    // A folder with subfolders needs a second confirmation, this time with No as the default
    // button.
    if (HasSubfolders(p) &&
        MessageBoxQuestion(Tr("Das Verzeichnis \"%1\" enthält mindestens ein weiteres Unterverzeichnis!").arg(last) + QStringLiteral("\n\n") +
                               Tr("Möchten Sie WIRKLICH alle Dateien und Unterverzeichnisse löschen?") + QStringLiteral("\n\n") +
                               Tr("Dieser Vorgang kann nicht rückgängig gemacht werden!"),
                           TQuestionKind::Warning, {qbYes, qbNo}, qbNo) != qbYes)
        return false;
    if (!EmptyDirectory(p, true, false) || !RemoveEmptyFolder(p, true, root)) {
        error(Tr("Das Verzeichnnis \"%1\" konnte nicht gelöscht werden.").arg(last));
        return false;
    }
    ShowStatus(Tr("Titel werden aktualisiert..."), true);
    m_filesChanged = true;
    // The slash at the end confines both deletions to this folder; the rows of "/music/Abba 2"
    // stay when "/music/Abba" goes.
    DeletePrefix("title", WithSlash(p));
    DeletePrefix("metadata", WithSlash(p));
    const TListPosition position = listPosition();
    removeFolderEntries(p);
    BuildFolderTree();
    if (!NodeOfPath(m_listFolder))
        m_listFolder.clear();
    folderTreeChanged();
    fillList(position);
    RunLogged([] { UpdateAlbumTrackCount(-1, -1, -1); });
    return true;
}

void TFileSystemView::movePaths(const QString& oldPrefix, const QString& newPrefix)
{
    m_filesChanged = true;
    TMerge::MoveFilePaths(oldPrefix, newPrefix);
}

// Renames on the disk, or merges into an existing folder after asking, and then moves the stored
// paths from the old prefix to the new one. The new name is a single path part, so the folder
// stays with its parent.
bool TFileSystemView::renameDirectory(TFsNode* node, const QString& oldPath, const QString& newName)
{
    const TFileOperation operation(*this);
    const QString clean = CleanFolderName(newName);
    if (clean.isEmpty() || clean.contains(QLatin1Char('/')) || clean == QLatin1String(".."))
        return false;
    const QString oldP = NoSlash(oldPath);
    const QString newP = WithSlash(QFileInfo(oldP).path()) + clean;
    if (newP == oldP)
        return false;
    TWatchSuspension watch;
    if (QFileInfo(newP).isDir()) {
        if (!AskYesNo(Tr("Das Verzeichnis \"%1\" existiert bereits. Möchten Sie die Ordner zusammenführen?").arg(newP)))
            return false;
        // CopyOrMoveFile remembers "for all" answers in these two members. They are reset so that
        // a choice from an earlier operation does not decide this one.
        m_skipAll = m_overwriteAll = false;
        QStringList imported;
        CopyFolder(oldP, newP, true, imported);
        importArrived(imported);
        RemoveEmptyFolder(oldP, false, NoSlash(ExplorerSettings().TargetDir));
    } else if (!QDir().rename(oldP, newP)) {
        error(Tr("Das Verzeichnnis \"%1\" konnte nicht umbenannt werden.").arg(QFileInfo(oldP).fileName()) + QStringLiteral("\n") +
              QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    ShowStatus(Tr("Titel werden aktualisiert..."), true);
    // Both prefixes end in a slash, so only paths inside the folder change and the rest of each
    // path is kept: "/m/Old/cd1/a.mp3" becomes "/m/New/cd1/a.mp3".
    movePaths(WithSlash(oldP), WithSlash(newP));
    ShowStatus(Tr("Aktualisiere..."), true);
    // RefreshFolder clears only the new path, so the entries of the old one have to be removed
    // here, before the tree is rebuilt.
    removeFolderEntries(oldP);
    RefreshFolder(newP);
    ShowStatus(QString(), true);
    Q_UNUSED(node);
    return true;
}

void TFileSystemView::updateFilename(int trackId, const QString& oldName, const QString& newName)
{
    m_filesChanged = true;
    TMerge::SetTitleFileName(trackId, oldName, newName);
}

// The disk comes first: the title's stored name changes only after the file has its new one. An
// existing target is an error and is not replaced.
bool TFileSystemView::renameFile(int trackId, const QString& oldName, const QString& newName)
{
    const TFileOperation operation(*this);
    TWatchSuspension watch;
    // Rename semantics without replacing an existing file.
    if (QFileInfo::exists(newName) || !QFile::rename(oldName, newName)) {
        error(Tr("Datei Datei \"%1\" konnte nicht umbenannt werden:").arg(oldName) + QStringLiteral("\n") +
              (QFileInfo::exists(newName) ? QString::fromLocal8Bit(strerror(EEXIST)) : QString::fromLocal8Bit(strerror(errno))));
        return false;
    }
    updateFilename(trackId, oldName, newName);
    // The old folder is read again to lose the record, the new one to gain it. When both are the
    // same, one reading does both.
    RefreshFolder(QFileInfo(oldName).path());
    if (QFileInfo(oldName).path() != QFileInfo(newName).path())
        RefreshFolder(QFileInfo(newName).path());
    return true;
}

// Moves the files one after the other and stops at the first that fails; those moved before it
// stay at their new place. Ids without a live title or without a file name are passed over.
bool TFileSystemView::MoveTracksToFolder(const QList<int>& trackIds, const QString& folder)
{
    const TFileOperation operation(*this);
    const QString f = NoSlash(folder);
    if (!EnsureFolder(f)) {
        error(Tr("Das Verzeichnis \"%1\" konnte nicht angelegt werden: ").arg(f) + QStringLiteral("\n\n") + QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    TWatchSuspension watch;
    for (int id : trackIds) {
        QString name;
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral("select filename, sourcefilename from title where trackid = ? and deleted = 0");
        q->Params = {id};
        q->Open();
        if (!q->Eof())
            name = q->Fields(0)->AsString().isEmpty() ? q->Fields(1)->AsString() : q->Fields(0)->AsString();
        if (name.isEmpty())
            continue;
        if (!renameFile(id, name, WithSlash(f) + QFileInfo(name).fileName()))
            return false;
    }
    RunLogged([] { UpdateAlbumTrackCount(-1, -1, -1); });
    return true;
}

// Copies or moves one file and notes in imported what still needs a title. False means that the
// user cancelled and the whole paste should end; a skipped file returns true so that the next one
// follows.
bool TFileSystemView::CopyOrMoveFile(const QString& source, const QString& target, QStringList& imported, bool move)
{
    const TFileOperation operation(*this);
    if (source == target) {
        // Its own place: imported only when no title names it yet.
        if (!FileIsInView(target) && TitlesNaming(target).isEmpty())
            imported << target;
        return true;
    }
    if (QFileInfo::exists(target)) {
        // Skipping is tested first, so it wins should both flags be set. With m_overwriteAll the
        // code goes on to the copy without a question.
        if (m_skipAll)
            return true;
        if (!m_overwriteAll) {
            TQuestion q;
            q.Instruction = Tr("Überschreiben bestätigen");
            q.Text = Tr("Die Zieldatei \"%1\" existiert bereits.").arg(target) + QStringLiteral("\n") + Tr("Soll diese überschrieben werden?");
            q.Kind = TQuestionKind::Confirmation;
            q.Buttons = {};
            q.CustomButtons = {Button(btSkip, "Überspringen"), Button(btSkipAll, "Alle überspringen"), Button(btOverwrite, "Überschreiben"),
                               Button(btOverwriteAll, "Alle überschreiben"), Button(btCancel, "Abbrechen")};
            q.DefaultButton = btSkip;
            switch (AskQuestion(q).Button) {
            case btOverwrite:
                break;
            case btOverwriteAll:
                m_overwriteAll = true;
                break;
            case btSkipAll:
                m_skipAll = true;
                return true;
            case btSkip:
                return true;
            default:
                // Cancel, Esc and anything else end the paste.
                return false;
            }
        }
    }
    for (;;) {
        ShowStatus(Tr("Verarbeite") + QLatin1Char(' ') + source);
        std::error_code ec;
        // The names are turned into the bytes the file system uses, because std::filesystem knows
        // nothing of QString.
        const std::filesystem::path from = QFile::encodeName(source).toStdString(), to = QFile::encodeName(target).toStdString();
        bool done = false;
        // A rename is tried first, as it moves no data. It fails between two file systems, and
        // then the copy below takes over, followed by removing the source.
        if (move) {
            std::filesystem::rename(from, to, ec);
            done = !ec;
        }
        if (!done) {
            // Copy beside the target first: a failed copy leaves the target as it was.
            ec.clear();
            // The copy gets the target's name plus ".mmkpart", so it lies in the same folder and
            // the final rename stays within one file system.
            const std::filesystem::path part = to.string() + ".mmkpart";
            std::filesystem::copy_file(from, part, std::filesystem::copy_options::overwrite_existing, ec);
            if (!ec)
                std::filesystem::rename(part, to, ec);
            if (ec)
                std::filesystem::remove(part);
            else if (move)
                std::filesystem::remove(from, ec);
            done = !ec;
        }
        if (done)
            break;
        TQuestion q;
        q.Instruction = move ? Tr("Fehler beim Verschieben") : Tr("Fehler beim Kopieren");
        q.Text = (move ? Tr("Die Datei \"%1\" konnte nicht verschoben werden: ") : Tr("Die Datei \"%1\" konnte nicht kopiert werden: ")).arg(source) +
                 QStringLiteral("\n\n") + QString::fromStdString(ec.message());
        q.Kind = TQuestionKind::Error;
        q.Buttons = {};
        q.CustomButtons = {Button(erRetry, "Wiederholen"), Button(erSkip, "Überspringen"), Button(erSkipAll, "Alle überspringen"),
                           Button(erCancel, "Abbrechen")};
        q.DefaultButton = erSkip;
        LastError = q.Text;
        // "Skip all" is one flag for both dialogs: chosen at an overwrite question it also passes
        // over later errors without asking, and the other way round.
        const int answer = m_skipAll ? int(erSkip) : AskQuestion(q).Button;
        if (answer == erRetry)
            continue;
        if (answer == erSkipAll)
            m_skipAll = true;
        return answer == erSkip || answer == erSkipAll;
    }
    // The database is asked for the source name, which it still holds although the file has
    // already moved.
    const QList<int> titles = TitlesNaming(source);
    if (move && !titles.isEmpty()) {
        // The moved titles point at the new place; nothing is imported again.
        for (int id : titles)
            updateFilename(id, source, target);
    } else if (move) {
        // A moved file without a title may be a side file, so its metadata row follows it to the
        // new name. It is also offered for import, as a plain copy is.
        m_filesChanged = true;
        RunLogged([&] { TMerge::UpdateMetadataFileName(source, target, false); });
        imported << target;
    } else {
        imported << target;
    }
    return true;
}

// Creates the target, handles the entries and descends into subfolders. The result means the same
// as in CopyOrMoveFile: false ends the whole paste, while a folder that was passed over returns
// true.
bool TFileSystemView::CopyFolder(const QString& source, const QString& target, bool move, QStringList& imported)
{
    const TFileOperation operation(*this);
    const QString s = NoSlash(source), t = NoSlash(target);
    // Never into itself or one of its sub-folders.
    if (IsSameOrBelow(t, s))
        return true;
    if (!QDir().mkpath(t)) {
        TQuestion q;
        q.Instruction = Tr("Fehler beim Anlegen eines Verzeichnisses");
        q.Text = Tr("Das Verzeichnis \"%1\" konnte nicht angelegt werden: ").arg(t) + QStringLiteral("\n\n") + QString::fromLocal8Bit(strerror(errno));
        q.Kind = TQuestionKind::Error;
        q.Buttons = {};
        q.CustomButtons = {Button(erSkip, "Überspringen"), Button(erCancel, "Abbrechen")};
        LastError = q.Text;
        const int a = AskQuestion(q).Button;
        return a == erSkip;
    }
    // Files come before subfolders, each group by name. Hidden entries are included, as a move
    // would otherwise leave them behind.
    const QFileInfoList entries = QDir(s).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name | QDir::DirsLast);
    for (const QFileInfo& e : entries) {
        const QString to = t + QLatin1Char('/') + e.fileName();
        // A link to a folder is handed on as a single entry. Descending into it could lead back up
        // the tree.
        const bool ok = e.isDir() && !e.isSymLink() ? CopyFolder(e.filePath(), to, move, imported)
                                                    : CopyOrMoveFile(e.filePath(), to, imported, move);
        if (!ok)
            return false;
    }
    // Tried only after all entries went through. Files the user skipped are still in the source
    // folder at this point.
    if (move)
        RemoveEmptyFolder(s, false, NoSlash(ExplorerSettings().TargetDir));
    return true;
}

// Imports the files that arrived, leaving out those a live title already names, for example a
// target that was overwritten.
void TFileSystemView::importArrived(const QStringList& imported)
{
    QStringList files;
    for (const QString& f : imported)
        if (TitlesNaming(f).isEmpty())
            files << f;
    if (files.isEmpty())
        return;
    // The mime data may be null because the finished list is passed to the import. The ids of -1
    // avoid the constructor's folder lookup; the setters then fix folder 1 and compilation folder
    // 2. As folder 1 is now requested, the automatic choice of a folder is off.
    TFileDragDrop drop(nullptr, -1, -1, -1);
    drop.SetRequestedFolderID(1);
    drop.SetTargetFolderID(2);
    if (drop.ImportDroppedFiles(true, false, {}, true, -1, &files))
        MakeInternal(files);
}

// Copies or moves the entries, imports what is new and fills the view again. Questions asked on
// the way share their "for all" answers across all entries of one call.
bool TFileSystemView::PasteFiles(const QStringList& entries, const QString& targetFolder, bool move)
{
    const TFileOperation operation(*this);
    const QString target = NoSlash(targetFolder);
    m_skipAll = m_overwriteAll = false;
    LastError.clear();
    TWatchSuspension watch;
    const TStatusClear clear{*this};
    QStringList imported;
    for (const QString& entry : entries) {
        const QFileInfo fi(entry);
        if (fi.fileName() == QLatin1String(".") || fi.fileName() == QLatin1String(".."))
            continue;
        // A missing entry is reported and passed over, and the others are still pasted. LastError
        // keeps the text, so it can be set although the method returns true.
        if (!fi.exists()) {
            error(Tr("Die Datei \"%1\" konnte nicht kopiert werden: ").arg(entry) + QStringLiteral("\n\n") + QString::fromLocal8Bit(strerror(ENOENT)));
            continue;
        }
        const QString to = target + QLatin1Char('/') + fi.fileName();
        const bool ok = fi.isDir() ? CopyFolder(fi.absoluteFilePath(), to, move, imported) : CopyOrMoveFile(fi.absoluteFilePath(), to, imported, move);
        if (!ok)
            return false;
    }
    importArrived(imported);
    // The unextended filter is passed, because FillTreeView adds the sampler condition itself.
    FillTreeView(m_filterText, m_exploreMode);
    return true;
}

void TFileSystemView::MakeInternal(const QStringList& files)
{
    for (const QString& f : files) {
        // The try block is inside the loop, so a file that fails is logged and the next ones still
        // get their turn.
        try {
            TMerge::TakeFileNameFromSource(f);
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("MakeInternal (\"%1\")").arg(f), &e);
        }
    }
}
