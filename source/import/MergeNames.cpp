// Name keys and disc parts of album names, the album-artist rules of
// committed files, single facts about titles, folders and files, the commit's
// mask and selection checks, and the rollback of all previews.
#include "import/Merge.h"
#include "import/CheckInfoHooks.h"

#include "core/AppFolders.h"
#include "core/FastMD5.h"
#include "core/FilenameTemplate.h"
#include "core/LibraryEvents.h"
#include "core/Logging.h"
#include "core/Registry.h"
#include "core/TextUtils.h"
#include "database/AlbumNames.h"
#include "database/Connection.h"
#include "database/DatabaseFile.h"
#include "database/Query.h"
#include "database/Reorg.h"
#include "database/Settings.h"
#include "database/TagSupport.h"
#include "tags/AudioGenie3.h"
#include "tags/ID3Access.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

// The leading :: picks the free function. Without it, each of these members would find its own
// name first and call itself without end.
QString TMergeContext::AlbumNameCollationKey(const QString& name) { return ::AlbumNameCollationKey(name); }
QString TMergeContext::GetAlbumNameWithoutDisc(const QString& name) { return ::GetAlbumNameWithoutDisc(name); }
QString TMergeContext::GetDiscSuffix(const QString& name, bool u) { return ::GetDiscSuffix(name, u); }
int TMergeContext::FindDiscPartStart(const QString& text, bool u) { return ::FindDiscPartStart(text, u); }
QString TMergeContext::GetDiscSubtitle(const QString& discPart) { return ::GetDiscSubtitle(discPart); }
int TMergeContext::ParseDiscNumberText(const QString& discPart) { return ::ParseDiscNumberText(discPart); }
int TMergeContext::GetDiscNumberFromText(const QString& discPart) { return ::GetDiscNumberFromText(discPart); }
int TMergeContext::GetDiscCountFromText(const QString& discPart) { return ::GetDiscCountFromText(discPart); }
bool TMergeContext::IsDiscToken(const QString& text) { return ::IsDiscToken(text); }

// Searches backwards for a colon and returns it with the text behind it, so that
// JoinMultiDiscAlbum can append the result straight to a base name. "Album: Live" gives ": Live".
// A closing bracket or a slash behind the colon ends the search with an empty result, so a disc
// part has to be passed without its brackets. An empty name gives an empty result.
QString TMergeContext::GetColonSuffix(const QString& name)
{
    const int len = int(name.size());
    int i = len - 1;
    while (i >= 0 && i >= len / 3 && name.at(i) != QLatin1Char(':')) {
        const QChar c = name.at(i);
        if (c == QLatin1Char(')') || c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(']') ||
            c == QLatin1Char('}'))
            return QString();
        --i;
    }
    // The loop can also stop one place before len / 3, and a colon there still counts. In "A: Live
    // at Home", 15 characters long, the search ends at 4 and the colon at 1 is ignored, since too
    // little stands before it.
    if (i >= 0 && name.at(i) == QLatin1Char(':'))
        return name.mid(i).trimmed();
    return QString();
}

namespace {

// May be null; the functions below then fall back to fixed defaults.
TSettings* Settings() { return GlobalSettings(); }

// Picks the source of the album artist by mode. An unknown mode, like 0, takes the default branch:
// the track artist for an album, the album name for a compilation.
QString ResolveAlbumArtist(int mode, bool compilation, const QString& album, const QString& artist,
                           const QString& comment, const QString& composer)
{
    TSettings* s = Settings();
    switch (mode) {
    case 1:
        return QString();
    case 2:
        return (s ? (compilation ? s->FixedAlbumArtistCompilation : s->FixedAlbumArtistAlbums) : QString()).trimmed();
    case 3:
        return composer.trimmed();
    case 4:
        return TMergeContext::FirstLine(comment).trimmed();
    case 5:
        return artist.trimmed();
    default:
        if (!compilation)
            return artist.trimmed();
        // A compilation without a real album name gets no album artist, rather than a placeholder
        // as its name. Without settings this rule is on.
        if ((!s || s->UnknownAlbumHandling) && IsUnknownAlbum(album.trimmed()))
            return QString();
        return album.trimmed();
    }
}

// Values for the question marks travel in params and do not become part of the SQL text. The
// caller owns the opened query and has to check Eof before reading a field.
std::unique_ptr<TDebugAdoQuery> OpenRead(const QString& sql, const QVariantList& params = {})
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = sql;
    q->Params = params;
    q->Open();
    return q;
}

} // namespace

void TMergeContext::ResolveAlbumArtistCompilation(const QString& album, const QString& artist, QString& albumArtist,
                                           const QString& comment, const QString& composer)
{
    TSettings* s = Settings();
    albumArtist = ResolveAlbumArtist(s ? s->AlbumArtistHandlingForCompilation : 0, true, album, artist, comment, composer);
}

void TMergeContext::ResolveAlbumArtistAlbum(const QString& album, const QString& artist, QString& albumArtist,
                                     const QString& comment, const QString& composer)
{
    TSettings* s = Settings();
    albumArtist = ResolveAlbumArtist(s ? s->AlbumArtistHandlingForAlbums : 0, false, album, artist, comment, composer);
}

// Cuts at whichever line break comes first. For "a\r\nb" the positions are 1 and 2, and the
// smaller one gives "a". If one kind is missing its position is -1, so the larger value is the one
// found; with neither, the text comes back whole.
QString TMergeContext::FirstLine(const QString& text)
{
    if (text.isEmpty())
        return QString();
    const int cr = int(text.indexOf(QLatin1Char('\r'))), lf = int(text.indexOf(QLatin1Char('\n')));
    int end = -1;
    if (cr >= 0 && lf >= 0)
        end = qMin(cr, lf);
    else
        end = qMax(cr, lf);
    return end < 0 ? text : text.left(end);
}

// A missing title is no error here: value becomes an empty string and a warning is logged. Two
// current rows for one id do throw, and a standard exception is logged and passed on with value
// left as it was. The column is looked up in the result of "select *", so its name never enters
// the statement.
void TMergeContext::GetTitleProperty(int trackId, const QString& column, QVariant& value)
{
    WriteLog("TMerge", LOG_DEBUG, QStringLiteral("GetTitleProperty(%1, %2)").arg(trackId).arg(column));
    try {
        auto q = OpenRead(QStringLiteral(" select *  from title  where        trackid=?   and main=1    and deleted = 0"), {trackId});
        if (q->Eof()) {
            value = QString();
            WriteLog("TMerge", LOG_WARN, QStringLiteral("Title not found in getTitleProperty, ID=%1").arg(trackId), true);
            return;
        }
        if (q->RecordCount() > 1)
            throw EMelomark(QStringLiteral("duplicate title for  Titleid=%1").arg(trackId));
        value = q->FieldByName(column)->Value();
    } catch (const std::exception& e) {
        LogException("GetTitleProperty", column, &e);
        throw;
    }
}

double TMergeContext::GetTitleSizeMB(int trackId)
{
    auto q = OpenRead(QStringLiteral(" Select filesize  from title  where trackid = ?   and main=1    and deleted = 0"), {trackId});
    if (q->Eof())
        return 0;
    const qint64 size = q->Fields(0)->AsLargeInt();
    // Rounds up to whole blocks of 2048 bytes: 5000 bytes make 3 blocks, or 6144 bytes, while 4096
    // stay 4096.
    const qint64 rounded = (size + 2047) / 2048 * 2048;
    return double(rounded) / 1024.0 / 1024.0;
}

double TMergeContext::GetTitleDuration(int trackId)
{
    auto q = OpenRead(QStringLiteral(" Select duration  from title  where trackid = ?   and main=1    and deleted = 0"), {trackId});
    return q->Eof() ? 0 : q->Fields(0)->AsFloat();
}

// A title counts if the path is its file or its source file, compared without regard to case. The
// two conditions are joined by OR, so a row that meets both counts once.
int TMergeContext::CountTitlesByFileName(const QString& path)
{
    auto q = OpenRead(QStringLiteral("select count(*) as anz from title  where  (       (filename = ? collate unicode_ci) "
                                     "   OR (sourcefilename = ? collate unicode_ci)) and  main=1 and deleted = 0"),
                      {path, path});
    return q->Eof() ? 0 : q->Fields(0)->AsInteger();
}

int TMergeContext::GetCommitFailedCount()
{
    // One track id can have a committed and a preview row, hence the distinct.
    return QueryCount(QStringLiteral("select count(distinct trackid) as anz from title where commitfailed=1"));
}

// Climbs from the folder to the root and puts each name in front, so "Rock" below "Music" gives
// "Music/Rock/", with a slash at the end. A missing start folder gives an empty path; a missing
// parent ends the path with what has been gathered.
QString TMergeContext::GetFolderPath(int folderId)
{
    TSettings* s = Settings();
    // The limit holds for each folder name, not for the whole path. Settings are forced into 20 to
    // 243; without them it is 70.
    const int maxLen = s ? qBound(20, s->MaxDirLen, 243) : 70;
    QString path;
    QList<int> seen;
    int id = folderId;
    while (true) {
        if (seen.contains(id))
            break; // a cycle in the folder tree ends the path where it repeats
        seen << id;
        auto q = OpenRead(QStringLiteral("select * from folders where folderid = ? and deleted = 0"), {id});
        if (q->Eof())
            return id == folderId ? QString() : path;
        const QString part = MakeValidFilename(q->FieldByName(QStringLiteral("foldername"))->AsString(),
                                               s && s->UseAnsiEncodingForFilename, false);
        path = part.left(maxLen) + QLatin1Char('/') + path;
        id = q->FieldByName(QStringLiteral("parentfolderid"))->AsInteger();
        if (id == 0)
            break;
    }
    return path;
}

// An empty target or a bare "/" is replaced by the application data folder. The result ends with a
// slash, also when the folder is unknown and the base alone is returned.
QString TMergeContext::GetLibraryFolderPath(int folderId) const
{
    QString base = CommitTargetFolder;
    if (base.isEmpty() || base == QLatin1String("/"))
        base = GetApplicationDataFolder();
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    const QString sub = GetFolderPath(folderId);
    return sub.isEmpty() ? base : base + sub;
}

// Hashes the size as text, the first 4 MiB and the last 4 MiB. Of a 10 MiB file the 2 MiB in the
// middle are not read; below 8 MiB the two parts overlap. The size tells apart files that share
// both ends but differ in length. Changing the part size or the order gives other checksums, which
// no longer match earlier ones.
QString TMergeContext::LargeFileMD5(const QString& path)
{
    constexpr qint64 kPart = 4 * 1024 * 1024;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw EMelomark(QStringLiteral("Cannot open file %1").arg(path));
    const qint64 size = f.size();
    TFastMD5 md5;
    const QByteArray sizeText = QByteArray::number(size);
    md5.Update(sizeText.constData(), std::size_t(sizeText.size()));
    const QByteArray head = f.read(kPart);
    if (head.size() != qMin(size, kPart))
        throw EMelomark(QStringLiteral("Cannot read file %1").arg(path));
    md5.Update(head.constData(), std::size_t(head.size()));
    if (!f.seek(qMax<qint64>(0, size - kPart)))
        throw EMelomark(QStringLiteral("Cannot read file %1").arg(path));
    const QByteArray tail = f.read(kPart);
    md5.Update(tail.constData(), std::size_t(tail.size()));
    return QString::fromLatin1(md5.DigestHex());
}

// Returns an empty string when checksums are switched off and not forced, and also when a standard
// exception occurs, which is logged and not passed on. Callers must therefore take an empty result
// as "no checksum" and not as a value that two files share.
QString TMergeContext::GetMD5Sum(const QString& path, bool force)
{
    if (!force && !CalcMD5)
        return QString();
    try {
        const qint64 size = QFileInfo(path).size();
        if (!QFileInfo::exists(path))
            throw EMelomark(QStringLiteral("File not found"));
        // A large file is identified by its size and its ends: reading it
        // whole costs too much, and its path alone would call two different
        // files at one place the same. This comes before the opened file's
        // audio checksum, else a large file would get another checksum when
        // its tags happen to be open than at commit, and its copies would
        // never be found as duplicates.
        if (size >= LargeFileLimit)
            return LargeFileMD5(path);
        if (m_tags && m_tags->FileName == path) {
            if (TID3AccessBase* a = m_tags->GetAccess()) {
                const QByteArray audio = a->GetAudioMD5();
                if (!audio.isEmpty())
                    return QString::fromLatin1(audio).toUpper();
            }
        }
        // The audio data alone, so that a copy with other tags is the same
        // file; what no decoder accepts is identified by its whole content.
        const QByteArray audio = AudioDataMD5Hex(path);
        if (!audio.isEmpty())
            return QString::fromLatin1(audio);
        TFastMD5 md5;
        return QString::fromLatin1(md5.FileDigestHex(path));
    } catch (const std::exception& e) {
        LogException("GetMD5Sum", QStringLiteral("GetMD5Sum(") + path + QLatin1Char(')'), &e);
        return QString();
    }
}

// One title stands for the whole album, and which one is left open, since the query sets no order.
// Its source file is used while it has no file of its own. "/m/a/x.mp3" gives "/m/a/"; no title or
// no slash gives an empty string.
QString TMergeContext::GetAlbumFileFolder(int albumId)
{
    auto q = OpenRead(QStringLiteral(" select filename, sourcefilename  from title  where albumid = ?   and main=1    and "
                                     "deleted = 0  LIMIT 1"),
                      {albumId});
    if (q->Eof())
        return QString();
    QString f = q->Fields(0)->AsString();
    if (f.isEmpty())
        f = q->Fields(1)->AsString();
    const int slash = int(f.lastIndexOf(QLatin1Char('/')));
    return slash < 0 ? QString() : f.left(slash + 1);
}

QString TMergeContext::GetPictureDescriptionFromFileName(const QString& fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    const int open = int(name.indexOf(QLatin1Char('[')));
    const int close = int(name.indexOf(QLatin1Char(']')));
    // Two characters must stand between the brackets, followed by an underscore, two more
    // characters and another underscore. "a[03]_01_Front.jpg" leaves "_01_Front.jpg", from which
    // position 4 up to the last dot gives "Front". The size test has to come before rest.at(3).
    if (open < 0 || close != open + 3)
        return QString();
    const QString rest = name.mid(close + 1);
    if (!rest.startsWith(QLatin1Char('_')) || rest.size() < 4 || rest.at(3) != QLatin1Char('_'))
        return QString();
    QString desc = rest.mid(4);
    const int dot = int(desc.lastIndexOf(QLatin1Char('.')));
    if (dot >= 0)
        desc = desc.left(dot);
    return desc;
}

int TMergeContext::GetPictureTypeFromFileName(const QString& fileName, int defaultType)
{
    const QString name = QFileInfo(fileName).fileName();
    const int open = int(name.indexOf(QLatin1Char('[')));
    if (open < 0)
        return defaultType;
    const int close = int(name.indexOf(QLatin1Char(']'), open));
    if (close != open + 3)
        return defaultType;
    bool ok = false;
    // "[03]" gives 3; two characters that are no number, as in "[ab]", give the default.
    const int t = name.mid(open + 1, 2).toInt(&ok);
    return ok ? t : defaultType;
}

namespace {
QString TargetDirWithSlash()
{
    TSettings* s = Settings();
    QString dir = s ? s->TargetDir : QString();
    if (!dir.isEmpty() && !dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}
} // namespace

// Creates the folder when needed. The path is returned whether or not that worked, and with no
// target folder set it is the relative path "Stats".
QString TMergeContext::GetStatsBackupFolder()
{
    const QString dir = TargetDirWithSlash() + QStringLiteral("Stats");
    QDir().mkpath(dir);
    return dir;
}

// The tag service owns the backup folder and its setting.
QString TMergeContext::GetTagMarkerFileName() { return ::GetTagMarkerFileName(); }

bool TMergeContext::GetIncrementalTagBackup() { return ::GetIncrementalTagBackup(); }

// The list is a member that is rebuilt on each call, so a reference from an earlier call shows the
// new content. An entry is taken when its second value is -1.
QList<int>& TMergeContext::GetAlbumsWithNewFiles()
{
    m_albumsWithNewFiles.clear();
    m_albumsWithNewFiles.reserve(RunAlbumList.size());
    for (const auto& e : RunAlbumList)
        if (e.second == -1)
            m_albumsWithNewFiles.append(e.first);
    return m_albumsWithNewFiles;
}

// Returns the albums whose current preview titles are all in the given list. If album 7 has the
// preview titles 1, 2 and 3, "1,2" leaves it out and "1,2,3" returns it. An empty list gives an
// empty result without a query, and a part that is not a number throws.
QString TMergeContext::GetFullySelectedAlbums(const QString& trackIds)
{
    // Only a list of numbers reaches the statement.
    QStringList ids;
    for (const QString& part : trackIds.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 v = part.trimmed().toLongLong(&ok);
        if (!ok)
            throw EMelomark(QStringLiteral("Invalid track id '%1'").arg(part.trimmed()));
        ids << QString::number(v);
    }
    if (ids.isEmpty())
        return QString();
    const QString list = ids.join(QLatin1Char(','));
    auto q = OpenRead(
        QStringLiteral(" select distinct    title.albumid  from title  where title.preview = 1    and title.deleted = 0    "
                       "and title.trackid in (%1)  and title.albumid not in (   select album.albumid from album, title t2 "
                       "where album.main = 1 and album.deleted = 0 and t2.albumid = album.albumid and t2.preview = 1 and "
                       "t2.deleted = 0 and t2.trackid not in (%1)) order by title.albumid")
            .arg(list));
    QStringList r;
    for (; !q->Eof(); q->Next())
        r << q->Fields(0)->AsString();
    return r.join(QLatin1Char(','));
}

// The masks in memory are tested first, which can spare the query for the masks that folders set
// for themselves. Upper-casing makes "%tags%" count as well.
bool TMergeContext::MasksUseTags() const
{
    auto uses = [](const QString& m) {
        const QString u = m.toUpper();
        return u.contains(QLatin1String("%TAGS%")) || u.contains(QLatin1String("%LIBRARIES%"));
    };
    if (uses(FileMaskWithAlbum) || uses(MaskArtist) || uses(MaskAlbum) || uses(FileMask))
        return true;
    auto q = OpenRead(QStringLiteral("Select distinct OverrideMask from folders"));
    for (; !q->Eof(); q->Next())
        if (uses(q->Fields(0)->AsString()))
            return true;
    return false;
}

// Removes the preview rows and brings the retired rows back. An error does not leave at once: it
// is kept, the counts and the status text are still brought up to date, and then it is thrown
// again. Without an open library it throws before touching anything.
void TMergeContext::RollbackPreview()
{
    TMP3UNIDacConnection* c = GlobalConnection;
    if (!c)
        throw EMelomark(QStringLiteral("The library is not open"));
    std::exception_ptr failure;
    try {
        TTagSupport::Rollback();
        // Within each table the previews are deleted before the old rows are restored, so that
        // both are not current side by side. Each step is committed by itself, so a failure keeps
        // the steps before it. The statements pick their rows by flags, so a repeated run finds
        // what is left.
        static const char* const kSteps[] = {
            "delete from artist where preview=1",         "delete from album where preview=1",
            "delete from folders where preview=1",        "delete from MetaData where preview=1",
            "delete from title where preview=1",          "delete from MoreArtists where preview=1",
            "delete from PlaylistInfo where preview=1",   "update artist set deleted = 0 where deleted=1",
            "update album set deleted = 0 where deleted=1", "update folders set deleted = 0 where deleted=1",
            "update MetaData set deleted = 0 where deleted=1", 
            // A retired or deleted title row was also marked decided (and,
            // when the user deleted it, deleted by hand); restored, it is a
            // current row again, as it was before the change.
            "update title set deleted = 0, deletedmanually = 0, resolved = 0 where deleted=1",
            "update MoreArtists set deleted = 0 where deleted=1",
        };
        for (const char* step : kSteps) {
            c->Execute(QLatin1String(step));
            c->CommitTrans();
            if (OnIntermediateCommit)
                OnIntermediateCommit();
        }
        c->Execute(QStringLiteral("update PlaylistInfo set deleted = 0 where deleted=1"));
        c->Execute(QStringLiteral("update metadata set main = 0 where isPlaylist=1 and main=1"));
        if (CheckInfoHooks().Rollback)
            CheckInfoHooks().Rollback();
        c->CommitTrans();
        // Listeners are told after the commit, when the restored state is in place. The second
        // commit takes in whatever they may have written.
        LibraryEvents().NotifyRolledBack();
        LibraryEvents().NotifyPending(false);
        c->CommitTrans();
    } catch (...) {
        failure = std::current_exception();
    }
    // Only once no preview is left may a renamed file have its old name
    // back: a preview that stayed would name a file that is gone.
    NameGiveBacks.clear();
    if (!failure)
        NameGiveBacks = GiveBackRepairedNames(true);
    if (OnStatus)
        OnStatus(QStringLiteral("Alben aktualisieren..."));
    // Runs after a failure too, but is then not committed here. An error in this part is kept only
    // if there was none before, so that the first cause is the one reported.
    try {
        AnalyzeDatabaseAndCount();
        UpdateAlbumTrackCount(-1, -1, -1);
        if (!failure)
            c->CommitTrans();
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    if (OnStatus)
        OnStatus(QString());
    if (failure)
        std::rethrow_exception(failure);
}
