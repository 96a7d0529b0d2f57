// Finding moved files again by their MD5 sums, and clean-ups of title rows:
// failed commits, immediate deletes, additional artists, lyrics, genres and
// file sizes. Changes are preview changes unless said otherwise.
#include "import/Merge.h"
#include "import/MergeMaintenance.h"
#include "import/MergeRenames.h"
#include "core/Translator.h"
#include "import/MergeEndProgress.h"
#include "import/MergeRenameCommon.h"

#include "core/LibraryEvents.h"
#include "core/AppFolders.h"
#include "core/Logging.h"
#include "core/SystemUtils.h"
#include "core/TextUtils.h"
#include "database/Connection.h"
#include "database/DatabaseFile.h"
#include "database/Query.h"
#include "database/RowQueries.h"
#include "database/TagSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryFile>

#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>

namespace {

// Walks a music folder and points titles at their files again: each audio file is hashed, and
// titles stored with that sum get the file's path as their source, with retries on copies cut
// short of a trailing ID3v1 tag. RelocateFile and RelocateWithoutID3v1 call each other, sharing
// m_relocateSums and an attempt number that bounds the recursion. The remaining methods clean up
// title rows by id or selection. Long runs commit in steps, so a late error does not undo earlier
// steps. Committed titles become preview rows before their path or genre is edited, while file
// sizes and immediate deletes go straight to the rows.
const TTranslator Tr("TMerge");

constexpr qint64 kCopyBlock = 10485760;
// Each retry strips one more trailing block; a file is not peeled for ever.
constexpr int kMaxRelocateAttempts = 4;

// Ends the running transaction and opens the next at once, so that the caller's following
// statements are again inside one. m may be null: the commit still happens, only the callback is
// left out.
void CommitIntermediate(TMergeContext* m)
{
    GlobalConnection->MmkCommitTrans();
    GlobalConnection->EnsureTransaction();
    if (m && m->OnIntermediateCommit)
        m->OnIntermediateCommit();
}

// The main undeleted titles of main undeleted albums, narrowed by each id
// that is not -1; the ids go into params.
QString SelectionSQL(int artistId, int albumId, int trackId, int folderId, QVariantList& params)
{
    QString sql = QStringLiteral(" select title.trackid from album, title     where album.albumid = title.albumid"
                                 "       and album.main=1       and album.deleted = 0       and title.main=1"
                                 "       and title.deleted = 0 ");
    const struct {
        int id;
        const char* condition;
    } parts[] = {{folderId, " and (album.folderid = ?) "},
                 {artistId, " and (title.artistid = ?) "},
                 {albumId, " and (title.albumid = ?) "},
                 {trackId, " and (title.trackid = ?) "}};
    // Placeholders are positional, so each condition and its value are added in the same step.
    // With folder 7 and album 12 the text ends in folderid, then albumid, and params holds 7, 12.
    // With all four ids at -1 nothing narrows the selection.
    for (const auto& p : parts) {
        if (p.id == -1)
            continue;
        sql += QLatin1String(p.condition);
        params << p.id;
    }
    return sql;
}

// Reads the whole list before returning, so callers can change the same tables and commit between
// rows while looping over plain numbers.
QList<int> IdsOf(const QString& sql, const QVariantList& params)
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = sql;
    q->Params = params;
    q->Open();
    QList<int> ids;
    for (; !q->Eof(); q->Next())
        ids << q->Fields(0)->AsInteger();
    return ids;
}

// Sorted entry names of a folder; raises with the system's text when the
// folder cannot be read.
void ListFolder(const QString& folder, QStringList& files, QStringList& subfolders)
{
    const QByteArray name = QFile::encodeName(folder);
    DIR* dir = ::opendir(name.constData());
    if (!dir) {
        const int err = errno;
        throw EMelomark(QStringLiteral("Could not read folder \"%1\": %2").arg(folder, GetOSErrorText(err)));
    }
    QStringList entries;
    errno = 0;
    while (dirent* e = ::readdir(dir)) {
        const QString entry = QFile::decodeName(e->d_name);
        if (entry != QLatin1String(".") && entry != QLatin1String(".."))
            entries << entry;
    }
    ::closedir(dir);
    // readdir gives entries in no fixed order; sorting makes each run go through a folder the same
    // way.
    entries.sort();
    const QString base = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    for (const QString& e : entries) {
        const QString path = base + e;
        // stat follows links, so a link to a folder counts as a folder. An entry that cannot be
        // examined, such as a dangling link, is passed over without failing the folder.
        struct stat st {};
        if (::stat(QFile::encodeName(path).constData(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode))
            subfolders << path;
        else if (IsAudioFile(path))
            files << path;
    }
}

// Handles the folder's own files, commits, then goes down into the subfolders and commits again.
// Only the top folder raises when it cannot be read; below it the error is logged and that branch
// skipped, so one locked subfolder does not end the run.
void RelocateTree(TMergeMaintenance& room, TMergeContext& m, const QString& folder, QSet<QPair<quint64, quint64>>& visited,
                  bool top)
{
    struct stat st {};
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0) {
        const int err = errno;
        const QString message = QStringLiteral("Could not read folder \"%1\": %2").arg(folder, GetOSErrorText(err));
        if (top)
            throw EMelomark(message);
        WriteLog("TMerge", LOG_ERROR, message);
        return;
    }
    // A folder reached twice through links is relocated once.
    const QPair<quint64, quint64> key{quint64(st.st_dev), quint64(st.st_ino)};
    // Device and inode name a folder whatever path led to it. Without this test a link back to a
    // parent would recurse without end.
    if (visited.contains(key))
        return;
    visited.insert(key);
    QStringList files, subfolders;
    try {
        ListFolder(folder, files, subfolders);
    } catch (const EMelomark& e) {
        if (top)
            throw;
        WriteLog("TMerge", LOG_ERROR, QString::fromUtf8(e.what()));
        return;
    }
    if (m.OnStatus)
        m.OnStatus(folder);
    for (const QString& f : files) {
        // Tested between files, so a file once begun is finished with its rows and tag.
        if (m.AbortFlag)
            return;
        room.RelocateFile(f, QString(), 0);
    }
    CommitIntermediate(&m);
    for (const QString& sub : subfolders) {
        if (m.AbortFlag)
            return;
        struct stat sst {};
        if (::stat(QFile::encodeName(sub).constData(), &sst) == 0
            && visited.contains({quint64(sst.st_dev), quint64(sst.st_ino)}))
            continue;
        RelocateTree(room, m, sub, visited, false);
    }
    CommitIntermediate(&m);
}

} // namespace

void TMergeMaintenance::RelocateFolder(const QString& folder, bool flag)
{
    Q_UNUSED(flag);
    QSet<QPair<quint64, quint64>> visited;
    TMergeClearStatus clear{C};
    RelocateTree(*this, C, folder, visited, true);
}

// path is the file the titles are to point at; altPath is a shortened copy that is only hashed and
// never stored. Attempt 0 is the file itself and starts a new set of sums. The result speaks for
// this one hash: a match found by a nested retry is not passed up.
bool TMergeMaintenance::RelocateFile(const QString& path, const QString& altPath, int attempt)
{
    const QString source = altPath.isEmpty() ? path : altPath;
    if (attempt == 0)
        m_relocateSums.clear();
    const QString sum = C.GetMD5Sum(source, true);
    if (sum.isEmpty()) {
        // An empty sum would match every title that has none.
        if (attempt == 0)
            WriteLog("TMerge", LOG_ERROR, QStringLiteral("Could not relocate file (no checksum): ") + path);
        return false;
    }
    // A copy without ID3v1 that hashes like the file itself adds nothing.
    if (m_relocateSums.contains(sum))
        return false;
    m_relocateSums << sum;

    // The matches are collected first because the loop below edits title rows. The preview flag
    // tells which titles still need a preview copy.
    QList<QPair<int, bool>> matches;
    {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral("Select trackid, preview from title where md5sum = ? and main=1 and deleted=0");
        q->Params = {sum};
        q->Open();
        for (; !q->Eof(); q->Next())
            matches.append({q->Fields(0)->AsInteger(), q->Fields(1)->AsInteger() != 0});
    }
    if (matches.isEmpty()) {
        if (attempt == 0)
            WriteLog("TMerge", LOG_ERROR, QStringLiteral("Could not relocate file (") + sum + QStringLiteral("): ") + path);
        // The stored sum may stem from the file before an ID3v1 tag was added, so the hash is
        // tried again without it.
        RelocateWithoutID3v1(path, altPath, attempt + 1);
        return false;
    }

    const int tagId = TTagSupport::GetTagID(QStringLiteral("Relocated"), true, false);
    for (const auto& match : matches) {
        auto q = CreateQuery(TQueryMode::Editable);
        q->SQL = QStringLiteral("Select * from title where trackid = ? and main=1 and deleted=0");
        q->Params = {match.first};
        q->Open();
        if (q->IsEmpty())
            continue;
        const QString oldFile = q->FieldByName(QStringLiteral("filename"))->AsString();
        const QString oldSource = q->FieldByName(QStringLiteral("sourcefilename"))->AsString();
        const QString oldPath = oldFile.isEmpty() ? oldSource : oldFile;
        // A title that already points at this very file has nothing to relocate.
        if (oldPath == path)
            continue;
        // The copy to preview may change which row is current, so the query is closed around it
        // and run again; the edit must land on the row that is current afterwards.
        q->Close();
        if (!match.second)
            C.CopyTitleToPreview(match.first);
        q->Open();
        if (q->IsEmpty())
            continue;
        q->Edit();
        // With filename empty the source path is the one that counts. A title with filename
        // /a/x.mp3 found at /b/x.mp3 ends with source /b/x.mp3, and a second run skips it because
        // its path already equals the file's.
        q->FieldByName(QStringLiteral("filename"))->SetAsString(QString());
        q->FieldByName(QStringLiteral("sourcefilename"))->SetAsString(path);
        q->Post();
        TTagSupport::AddTagToTrack(match.first, tagId);
        WriteLog("TMerge", LOG_INFO,
                 QStringLiteral("Successfully relocated (") + sum + QStringLiteral("): ") + oldPath + QStringLiteral(" --> ") + path);
    }
    // Tried after a match as well: other titles may be stored under the sum of the shortened file.
    RelocateWithoutID3v1(path, altPath, attempt + 1);
    return true;
}

bool TMergeMaintenance::RelocateWithoutID3v1(const QString& path, const QString& altPath, int attempt)
{
    // Both methods add one, so the number rises by two per copy: the file itself is attempt 0, its
    // first copy 2, the second 4, and the next call arrives with 5 and stops here. At most two
    // trailing tags are taken off.
    if (attempt > kMaxRelocateAttempts)
        return false;
    const QString source = altPath.isEmpty() ? path : altPath;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        // Its checksum was read a moment ago: the file went or changed in
        // between. It costs only this retry; the run goes on.
        WriteLog("TMerge", LOG_ERROR, QStringLiteral("Could not open \"%1\": %2").arg(source, in.errorString()));
        return false;
    }
    const qint64 size = in.size();
    // An ID3v1 tag is the last 128 bytes of a file and begins with TAG. A shorter file cannot hold
    // one, and the seek position below would be negative.
    if (size <= 127)
        return false;
    if (!in.seek(size - 128) || in.read(3) != QByteArrayLiteral("TAG"))
        return false;
    const QString suffix = QFileInfo(source).suffix();
    // In the data folder, not beside the music: a folder being relocated may
    // be read-only or watched.
    QTemporaryFile temp(GetApplicationDataFolder() + QStringLiteral("relocate-XXXXXX")
                        + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix));
    // The copy is removed when temp goes out of scope, so the nested RelocateFile has to run
    // inside this method.
    temp.setAutoRemove(true);
    if (!temp.open())
        throw EMelomark(QStringLiteral("Could not create a temporary file: ") + temp.errorString());
    in.seek(0);
    // Copies all but the tag in blocks, so that a large file is not held in memory whole. For a
    // file of 25000128 bytes left starts at 25000000, and full reads bring 10485760, 10485760 and
    // 4028480 bytes.
    qint64 left = size - 128;
    while (left > 0) {
        const QByteArray block = in.read(qMin(left, kCopyBlock));
        // An empty read with bytes still due is an error or a file that shrank. A copy cut short
        // would give a wrong sum, so this raises, and RelocateTree lets it through: the run ends.
        if (block.isEmpty())
            throw EMelomark(QStringLiteral("Could not read \"%1\": %2").arg(source, in.errorString()));
        if (temp.write(block) != block.size())
            throw EMelomark(QStringLiteral("Could not write \"%1\": %2").arg(temp.fileName(), temp.errorString()));
        left -= block.size();
    }
    in.close();
    // The copy is read again by its name for hashing, so buffered bytes must reach the file first.
    temp.flush();
    RelocateFile(path, temp.fileName(), attempt + 1);
    return false;
}

void TMergeMaintenance::DeleteFailedTitles()
{
    // The relations go with their titles, as in an immediate delete: rows
    // left behind would name a title that no longer exists.
    const QString failed = QStringLiteral(" where trackid in (select trackid from title where commitfailed=1)");
    // Each statement finds its titles through commitfailed in the title table, so the titles must
    // go last: once they are deleted the subselect is empty and the relations would stay.
    GlobalConnection->Execute(QStringLiteral("delete from moreartists") + failed);
    GlobalConnection->Execute(QStringLiteral("update tagrel set deleted = 1") + failed);
    GlobalConnection->Execute(QStringLiteral("update checkrel set deleted = 1") + failed);
    GlobalConnection->Execute(QStringLiteral(" delete from title  where trackid in (select trackid from title where commitfailed=1)"));
    UpdateAlbumTrackCount(-1, -1, -1);
}

// Removes all rows of the id, retired and secondary ones included, so no retired copy is left to
// restore. The album steps need a current main row; without one they are skipped and the deletes
// still run.
void TMergeMaintenance::DeleteTitleImmediate(int trackId, bool updateTrackCount)
{
    TMergeClearStatus clear{C};
    C.FileMD5.clear();
    int albumId = -1;
    {
        // The album has to be read now, because the link to it goes with the title row.
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral("select albumid from title where trackid = ? and main=1 and deleted = 0 ");
        q->Params = {trackId};
        q->Open();
        if (!q->IsEmpty())
            albumId = q->Fields(0)->AsInteger();
    }
    if (albumId != -1)
        m_renames.ResetAlbumCompletion(albumId);
    auto exec = [](const QString& sql, int id) {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = sql;
        q->Params = {id};
        q->ExecSQL();
    };
    exec(QStringLiteral("delete from title where trackid = ? "), trackId);
    exec(QStringLiteral("delete from moreartists where trackid = ? "), trackId);
    TTagSupport::DeleteTagsOfTrack(trackId);
    exec(QStringLiteral("update checkrel set deleted = 1 where trackid = ?"), trackId);
    // Counted after the title is gone, so that the album's count is right.
    if (albumId != -1 && updateTrackCount) {
        if (C.OnStatus)
            C.OnStatus(Tr("Alben aktualisieren..."));
        UpdateAlbumTrackCount(albumId, -1, -1);
    }
    LibraryEvents().PreviewTitles({trackId});
}

void TMergeMaintenance::DeleteMoreArtistsOfFolder(int artistId, int albumId, int trackId, int folderId)
{
    QVariantList params;
    const QString selection = SelectionSQL(artistId, albumId, trackId, folderId, params);
    // The list has one entry per additional artist, not per title: a title with three of them
    // comes three times. Its first update marks all three rows, and the repeats write the same
    // value again.
    const QList<int> rows = IdsOf(QStringLiteral("select trackid from moreartists where trackid in  (") + selection
                                      + QStringLiteral(" ) ") + QStringLiteral(" and deleted = 0"),
                                  params);
    int n = 0;
    for (int id : rows) {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral("update moreartists set deleted = 1 where trackid = ?");
        q->Params = {id};
        q->ExecSQL();
        try {
            TMergeContext::CopyTitleToPreview(id);
        } catch (const std::exception& e) {
            LogException("TMerge", QStringLiteral("DeleteMoreArtistsOfFolder(%1)").arg(id), &e);
        }
        // With 1200 entries this commits after 500 and 1000, and the call after the loop takes the
        // last 200. A run of fewer than 500 is not committed here and stays in the caller's
        // transaction.
        if (++n % 500 == 0)
            CommitIntermediate(nullptr);
    }
    if (n > 500)
        CommitIntermediate(nullptr);
}

void TMergeMaintenance::RemoveLyrics(int artistId, int albumId, int trackId, int folderId)
{
    QVariantList params;
    const QList<int> titles = IdsOf(SelectionSQL(artistId, albumId, trackId, folderId, params), params);
    int n = 0;
    for (int id : titles) {
        // A title that fails is logged and the rest go on; it still counts towards the commit
        // step.
        try {
            QVariant stored;
            C.SetTitleProperty(id, QStringLiteral("lyrics"), QString(QLatin1String("")), stored);
        } catch (const std::exception& e) {
            LogException("TMerge", QStringLiteral("RemoveLyrics(%1)").arg(id), &e);
        }
        if (++n % 500 == 0)
            CommitIntermediate(&C);
    }
    if (n > 500)
        CommitIntermediate(&C);
}

void TMergeMaintenance::FillMissingGenres(int artistId, const QString& oldGenre, const QString& newGenre, bool allTitles, bool force)
{
    auto q = CreateQuery(TQueryMode::Editable);
    // Only current titles: retired copies keep the genre a rollback restores.
    q->SQL = QStringLiteral(" Select *  from title  where title.artistid = ? and title.main=1 and title.deleted = 0");
    q->Params = {artistId};
    if (!allTitles) {
        // oldGenre is a LIKE pattern, so % and _ in it act as wildcards. Null and empty genres are
        // selected whatever it holds.
        q->SQL += QStringLiteral("  AND (    title.genre is null     or title.genre = ''     or title.genre like ?     )");
        q->Params << oldGenre;
    }
    q->SQL += QStringLiteral(" order by albumid");
    q->Open();
    auto added = CreateQuery(TQueryMode::Editable);
    added->SQL = QStringLiteral("Select * from title where 1 = 0");
    added->Open();

    TMergeEndProgress end{C};
    const int count = q->RecordCount();
    QList<int> changed;
    int lastAlbum = -2;
    bool compilation = false;
    int n = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        if (C.OnProgress)
            C.OnProgress(++n, count);
        const int albumId = q->FieldByName(QStringLiteral("albumid"))->AsInteger();
        // The rows come ordered by album, so the question is asked once per album. If it fails the
        // album is taken as no compilation and its titles are changed.
        if (albumId != lastAlbum && !force) {
            lastAlbum = albumId;
            try {
                compilation = IsSamplerAlbum(albumId, false);
            } catch (const std::exception&) {
                LogCaught(LOG_DEBUG);
                compilation = false;
            }
        }
        const QString genre = q->FieldByName(QStringLiteral("genre"))->AsString();
        if (genre == newGenre)
            continue;
        // Without force, a title that has a genre and sits on a compilation is kept. With oldGenre
        // Rock and newGenre Pop, a Rock title on an ordinary album becomes Pop, one on a
        // compilation stays Rock, and a title without genre becomes Pop on either.
        if (!(force || genre.trimmed().isEmpty() || !compilation))
            continue;
        if (q->FieldByName(QStringLiteral("preview"))->AsInteger() == 0) {
            // Here the copy becomes the retired state and the original row turns into the preview.
            // The copy is posted before the original is touched, so if that post fails the
            // committed row is unchanged.
            mergerename::AppendCopy(*q, *added);
            added->FieldByName(QStringLiteral("deleted"))->SetAsInteger(1);
            added->FieldByName(QStringLiteral("resolved"))->SetAsInteger(1);
            added->Post();
            q->Edit();
            const QString file = q->FieldByName(QStringLiteral("filename"))->AsString();
            if (!file.isEmpty())
                q->FieldByName(QStringLiteral("sourcefilename"))->SetAsString(file);
            q->FieldByName(QStringLiteral("preview"))->SetAsInteger(1);
        } else {
            q->Edit();
        }
        changed << q->FieldByName(QStringLiteral("trackid"))->AsInteger();
        q->FieldByName(QStringLiteral("genre"))->SetAsString(newGenre);
        q->Post();
    }
    if (!changed.isEmpty())
        LibraryEvents().PreviewTitles(ToLibraryIds(changed));
}

// Writes the size into the current row itself, committed or preview, and keeps no retired copy.
// Either path may match, compared under the unicode_ci collation. A failure is only logged, so the
// caller does not learn of it.
void TMergeMaintenance::UpdateTitleFileSize(const QString& fileName, qint64 size)
{
    try {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral("update title  set filesize=? where  (       (filename = ? collate unicode_ci)    OR "
                                "(sourcefilename = ? collate unicode_ci) )  and main=1  and deleted = 0");
        q->Params = {size, fileName, fileName};
        q->ExecSQL();
    } catch (const std::exception& e) {
        LogException("TMerge", QStringLiteral("UpdateTitleFileSize(") + fileName + QLatin1Char(')'), &e);
    }
}
