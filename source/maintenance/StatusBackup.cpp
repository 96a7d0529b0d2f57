/*
 * Copies folder, artist, album and title state from the database into text files, one record per
 * line, and puts it back into a database whose ids may have changed. The restore finds folders by
 * path, artists by name, albums by folder, artist and name, and titles by file name or else by MD5
 * sum. Its steps must keep their order, because the album step needs the folder map and the artist
 * map built before it. Titles have a file and a pair of methods of their own. The restores commit
 * in batches on the global connection.
 */
#include "maintenance/StatusBackup.h"

#include "core/AppFolders.h"
#include "core/Logging.h"
#include "database/Connection.h"
#include "database/Query.h"
#include "editing/SearchTypesDao.h"
#include "import/Merge.h"
#include "maintenance/MmkFileStream.h"
#include "maintenance/StatusFields.h"
#include "player/PlayInfo.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QVariant>

#include <cmath>
#include <memory>

using namespace StatusFields;

namespace {

constexpr const char* kSender = "TStatusBackup";
// These three are the widths handed to SplitLine(). ParseTrackLine() reads indexes 0 to 18, so a
// further title column needs a higher count, a new item at the end of the written line and a read
// for it.
constexpr int kTrackFields = 19;
constexpr int kArtistFields = 15;
constexpr int kAlbumFields = 15;
// Artist and album updates are committed when their counter passes this value, that is on the
// 501st. Titles go by kTrackBatch instead, which counts rows read, changed or not, and commits on
// every 100th.
constexpr int kBatchPosts = 500;
constexpr int kTrackBatch = 100;

QString WithSlash(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// With deleteExisting a leftover file of that name is removed first; the path returned is the same
// whether or not there was one.
QString NameIn(const QString& base, const QString& name, bool deleteExisting)
{
    const QString f = WithSlash(base) + name;
    if (deleteExisting && QFile::exists(f))
        QFile::remove(f);
    return f;
}

// NULL and an empty text both become an empty field, so the file cannot tell them apart;
// TextValue() turns both into NULL on the way back.
QString Text(TField* f) { return f->IsNull() ? QString() : f->AsString(); }
QString IntText(TField* f) { return f->IsNull() ? QString() : QString::number(f->AsLargeInt()); }
// True is written as -1, and NULL counts as false, so a flag that was NULL comes back as 0 if its
// row is updated.
QString BoolText(TField* f) { return (!f->IsNull() && f->AsLargeInt() != 0) ? QStringLiteral("-1") : QStringLiteral("0"); }
QString FloatText(TField* f) { return f->IsNull() ? QString() : FormatFloat(f->AsFloat()); }

// NULL for the no-value markers and empty texts.
QVariant IntValue(int v) { return v == NoInt ? QVariant() : QVariant(v); }
QVariant FloatValue(double v) { return v == NoFloat ? QVariant() : QVariant(v); }
QVariant TextValue(const QString& v) { return v.isEmpty() ? QVariant() : QVariant(v); }

// Text that ParseInt() rejects turns into the marker and not into 0, so that IntValue() can write
// NULL and a real 0 stays distinct.
int ReadInt(const QString& t)
{
    bool ok = false;
    const int v = ParseInt(t, &ok);
    return ok ? v : NoInt;
}

double ReadFloat(const QString& t)
{
    bool ok = false;
    const double v = ParseFloat(t, &ok);
    return ok ? v : NoFloat;
}

// Ends the running transaction and asks for the next one at once, so that the updates that follow
// are again grouped until the next call.
void CommitBatch()
{
    GlobalConnection->CommitTrans();
    GlobalConnection->EnsureTransaction();
}

int Exec(const QString& sql, const QVariantList& params)
{
    auto q = CreateQuery(TQueryMode::Editable);
    q->SQL = sql;
    q->Params = params;
    return q->ExecSQL();
}

// The lookup form of names and paths: "\Rock\Live" and "\ROCK\live" meet under one key.
QString Key(const QString& s) { return s.toCaseFolded(); }

// One artist line. Id is the artist id at the time of the backup, which the album files refer to,
// not the id of the current row.
struct TArtistData {
    int Id = 0;
    QString MBID, MBArtistName, defaultgenre, DGID, DGArtistName, artistcomment;
    bool reviewed = false, ambiguous = false, forcedefaultgenre = false, forcedefaultgenresampler = false;
};

// One album line. ArtistId is the artist id of the backup, or -1 in a sampler folder. Checked is
// in days, with 0 standing for no value.
struct TAlbumData {
    int ArtistId = 0;
    double Checked = 0;
    bool complete = false, reviewed = false, ambiguous = false;
    QString MBID, MBType, MBAlbumName, ASIN, AlbumArtist, DGID, DGAlbumName, albumComment;
};

// One title line. The numbers start at the no-value markers, which IntValue() and FloatValue()
// write as NULL.
struct TTrackData {
    QString md5sum, mbid, puid;
    int puidstate = NoInt, bpm = NoInt, frequency = NoInt, estimatedbitrate = NoInt, playcount = NoInt, fpchk = NoInt,
        quality = NoInt;
    double lastplayed = NoFloat, imported = NoFloat, replaced = NoFloat, changed = NoFloat, trackgain = NoFloat,
           albumgain = NoFloat;
    QString videourl, fileName;
};

// Rejects nothing: a number that does not parse becomes a marker, and the rest of the line still
// counts. Index 1 is passed over because the backup writes the same name there and at index 16.
// The order has to match the list given to JoinLine() in BackupTrackStatus().
TTrackData ParseTrackLine(const QString& line)
{
    const QStringList f = SplitLine(line, kTrackFields);
    TTrackData d;
    d.md5sum = Unescape(f.at(0));
    d.mbid = Unescape(f.at(2));
    d.puid = Unescape(f.at(3));
    d.puidstate = ReadInt(f.at(4));
    d.bpm = ReadInt(f.at(5));
    d.frequency = ReadInt(f.at(6));
    d.estimatedbitrate = ReadInt(f.at(7));
    d.playcount = ReadInt(f.at(8));
    d.lastplayed = ReadFloat(f.at(9));
    d.imported = ReadFloat(f.at(10));
    d.replaced = ReadFloat(f.at(11));
    d.changed = ReadFloat(f.at(12));
    d.fpchk = ReadInt(f.at(13));
    d.quality = ReadInt(f.at(14));
    d.videourl = Unescape(f.at(15));
    d.fileName = Unescape(f.at(16));
    d.trackgain = ReadFloat(f.at(17));
    d.albumgain = ReadFloat(f.at(18));
    return d;
}

// Reads every non-empty line of a status file.
QStringList ReadLines(const QString& file)
{
    QStringList lines;
    TMmkFileStream s(file, TMmkFileStream::fmOpenReadShareDenyNone);
    // The flag is tested before a read and not after it, which keeps a last line without a line
    // break, as that one arrives together with the flag.
    while (!s.EndOfFile) {
        const QString l = s.ReadLine();
        if (!l.isEmpty())
            lines << l;
    }
    return lines;
}

// elapsed() gives milliseconds, so 1234 is logged as 1.234s.
void LogTime(const char* what, int lines, const QElapsedTimer& t)
{
    WriteLog(kSender, LOG_DEBUG,
             QStringLiteral("%1 (%2): %3s").arg(QLatin1String(what), QString::number(lines), QString::number(t.elapsed() / 1000.0, 'f', 3)));
}

} // namespace

QString TStatusBackup::GetFolderStatusFileName(const QString& base, bool deleteExisting)
{
    return NameIn(base, QStringLiteral("$folder.txt"), deleteExisting);
}

QString TStatusBackup::GetArtistStatusFileName(const QString& base, bool deleteExisting)
{
    return NameIn(base, QStringLiteral("$AR.artist"), deleteExisting);
}

// Each folder has its own file: folder 12 gives "$AF12.album" in base. The restore asks for it
// with the id from its folder map, which can differ from the current folder id.
QString TStatusBackup::GetAlbumStatusFileName(const QString& base, int folderId, bool deleteExisting)
{
    return NameIn(base, QStringLiteral("$AF") + QString::number(folderId) + QStringLiteral(".album"), deleteExisting);
}

QString TStatusBackup::GetDictionaryFileName(const QString& base)
{
    return NameIn(base, QStringLiteral("$") + QStringLiteral("dictionary.txt"), false);
}

// A name from the caller is returned untouched, and deleteExisting then has no effect; only the
// default file in the personal folder goes through NameIn().
QString TStatusBackup::GetTrackStatusFileName(const QString& fileName, bool deleteExisting)
{
    if (!fileName.isEmpty())
        return fileName;
    return NameIn(GetPersonalFolder(), QStringLiteral("$TR.track"), deleteExisting);
}

// Writes id, parent id and name of the folders not marked as deleted. Paths are not stored, since
// BuildFolderPath() derives them from the parent ids at restore.
int TStatusBackup::BackupFolders(const QString& base, QStringList* writtenFiles)
{
    QElapsedTimer t;
    t.start();
    const QString file = GetFolderStatusFileName(base);
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select folderid, parentfolderid, foldername from folders where deleted = 0 order by folderid");
    q->Open();
    TMmkFileStream s(file, TMmkFileStream::fmCreate);
    int n = 0;
    for (; !q->Eof(); q->Next(), ++n)
        s.WriteLine(JoinLine({IntText(q->Fields(0)), IntText(q->Fields(1)), Escape(Text(q->Fields(2)))}));
    // The file is listed only once it is in place, so an error before this point leaves
    // writtenFiles without it.
    s.Commit();
    if (writtenFiles)
        writtenFiles->append(file);
    LogTime("FolderBackup", n, t);
    return n;
}

// The id goes first because album lines refer to it, and the name second because the restore looks
// the artist up by it. Positions 0 to 11 are read back by index, so the order of the items is part
// of the file format.
int TStatusBackup::BackupArtists(const QString& base, QStringList* writtenFiles)
{
    QElapsedTimer t;
    t.start();
    const QString file = GetArtistStatusFileName(base);
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral(
        "select artistid, artistname, mbid, mbArtistName, reviewed, ambiguous, defaultgenre, forcedefaultgenre, "
        "ForceDefaultGenreSampler, dgid, dgArtistName, artistcomment from artist where main = 1 and deleted = 0 "
        "order by artistid");
    q->Open();
    TMmkFileStream s(file, TMmkFileStream::fmCreate);
    int n = 0;
    for (; !q->Eof(); q->Next(), ++n) {
        s.WriteLine(JoinLine({IntText(q->Fields(0)), Escape(Text(q->Fields(1))), Escape(Text(q->Fields(2))),
                              Escape(Text(q->Fields(3))), BoolText(q->Fields(4)), BoolText(q->Fields(5)),
                              Escape(Text(q->Fields(6))), BoolText(q->Fields(7)), BoolText(q->Fields(8)),
                              Escape(Text(q->Fields(9))), Escape(Text(q->Fields(10))), Escape(Text(q->Fields(11)))}));
    }
    s.Commit();
    if (writtenFiles)
        writtenFiles->append(file);
    LogTime("ArtistBackup", n, t);
    return n;
}

// One pass over the albums, split into a file per folder. This depends on the query sorting by
// folderid: if a folder came up again later, its second file would replace the first.
int TStatusBackup::BackupAlbums(const QString& base, QStringList* writtenFiles)
{
    QElapsedTimer t;
    t.start();
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral(
        "select a.folderid, a.artistid, a.albumname, a.checked, a.complete, a.mbid, a.mbtype, a.mbAlbumName, a.asin, "
        "a.reviewed, a.ambiguous, a.albumartist, a.dgid, a.dgAlbumName, a.albumcomment, "
        "coalesce((select max(f.samplerfolder) from folders f where f.folderid = a.folderid and f.deleted = 0), 0) "
        "from album a where a.main = 1 and a.deleted = 0 order by a.folderid, a.albumid");
    q->Open();
    std::unique_ptr<TMmkFileStream> s;
    QString file;
    int folder = 0;
    bool first = true;
    int n = 0;
    // Finishes the file of the folder just done. With no stream open it does nothing, which covers
    // the first row and an empty result.
    const auto close = [&]() {
        if (!s)
            return;
        s->Commit();
        s.reset();
        if (writtenFiles)
            writtenFiles->append(file);
    };
    for (; !q->Eof(); q->Next(), ++n) {
        const int f = q->Fields(0)->AsInteger();
        // The flag makes the first row open a file even if its folder id is 0, the start value of
        // folder.
        if (first || f != folder) {
            close();
            first = false;
            folder = f;
            file = GetAlbumStatusFileName(base, folder);
            s = std::make_unique<TMmkFileStream>(file, TMmkFileStream::fmCreate);
        }
        // Field 15 is the sampler flag of the folder, or 0 when there is no such folder row.
        // Albums of a sampler folder are written with artist -1, so their match does not depend on
        // an artist.
        const bool sampler = q->Fields(15)->AsLargeInt() != 0;
        // checked counts in days: 0.5 times 1440 gives 720 minutes, and the restore divides by
        // 1440 to get 0.5 again. NULL stays an empty field.
        TField* checked = q->Fields(3);
        // Whole minutes, halves to even.
        const QString minutes =
            checked->IsNull() ? QString() : QString::number(qint64(std::nearbyint(checked->AsFloat() * 1440.0)));
        s->WriteLine(JoinLine({sampler ? QStringLiteral("-1") : IntText(q->Fields(1)), Escape(Text(q->Fields(2))), minutes,
                               BoolText(q->Fields(4)), Escape(Text(q->Fields(5))), Escape(Text(q->Fields(6))),
                               Escape(Text(q->Fields(7))), Escape(Text(q->Fields(8))), BoolText(q->Fields(9)),
                               BoolText(q->Fields(10)), Escape(Text(q->Fields(11))), Escape(Text(q->Fields(12))),
                               Escape(Text(q->Fields(13))), Escape(Text(q->Fields(14)))}));
    }
    close();
    LogTime("AlbumBackup", n, t);
    return n;
}

// The folder has to exist before a stream can open its temporary file in it. An error in one step
// ends the run, but files committed by earlier steps stay.
void TStatusBackup::WriteStatusFiles(const QString& base, QStringList* writtenFiles)
{
    if (!QDir().mkpath(base))
        throw EMelomark(QStringLiteral("Cannot create folder \"%1\"").arg(base));
    BackupFolders(base, writtenFiles);
    BackupArtists(base, writtenFiles);
    BackupAlbums(base, writtenFiles);
    // Listed before it is written, unlike the other files, so the list names it even when
    // BackupToFile() raises.
    const QString dict = GetDictionaryFileName(base);
    if (writtenFiles)
        writtenFiles->append(dict);
    TSearchTypesDao::BackupToFile(dict);
}

// Walks from the folder up to parent id 0 and puts each name in front. With folder 7 as "Live"
// under 3, and 3 as "Rock" under 0, the result is "\Rock\Live"; if 3 is not in the map, it is
// "\?\Live".
QString TStatusBackup::BuildFolderPath(int id, const QHash<int, QPair<int, QString>>& folders)
{
    QString path;
    // Parent ids could lead back to a folder already passed, and without this set the loop would
    // then never end.
    QSet<int> seen;
    int cur = id;
    for (;;) {
        if (seen.contains(cur))
            throw EMelomark(QStringLiteral("The parent folders of folder %1 form a cycle").arg(id));
        seen.insert(cur);
        const auto it = folders.constFind(cur);
        if (it == folders.constEnd()) {
            path.prepend(QStringLiteral("\\?"));
            break;
        }
        path.prepend(QLatin1Char('\\') + it->second);
        cur = it->first;
        if (cur == 0)
            break;
    }
    return path;
}

// Errors in step 1 go to the caller before any row is changed. Steps 2 and 3 log theirs and go on,
// so that one bad row or album file does not keep the others from being restored.
TStatusRestoreResult TStatusBackup::RestoreStatusFiles(const QString& base)
{
    TStatusRestoreResult r;
    // 1. Folder mapping: current id -> backup id of the folder with the same
    // path from the top.
    QHash<int, int> folderMap;
    QHash<int, QPair<int, QString>> current;
    QList<int> currentIds;
    {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral("select folderid, parentfolderid, foldername from folders where deleted = 0 order by folderid");
        q->Open();
        for (; !q->Eof(); q->Next()) {
            const int id = q->Fields(0)->AsInteger();
            current.insert(id, {q->Fields(1)->AsInteger(), Text(q->Fields(2))});
            currentIds << id;
        }
    }
    // Each folder starts out mapped to itself, which holds when there is no folder file or no
    // equal path in it.
    for (int id : currentIds)
        folderMap.insert(id, id);
    const QString folderFile = GetFolderStatusFileName(base);
    if (QFile::exists(folderFile)) {
        QHash<int, QPair<int, QString>> backup;
        for (const QString& line : ReadLines(folderFile)) {
            const QStringList f = SplitLine(line, 3);
            bool ok1 = false, ok2 = false;
            const int id = ParseInt(f.at(0), &ok1);
            const int parent = ParseInt(f.at(1), &ok2);
            if (!ok1 || !ok2) {
                WriteLog(kSender, LOG_WARN, QStringLiteral("Failed to read folder status backup file: ") + line);
                ++r.BadLines;
                continue;
            }
            backup.insert(id, {parent, Unescape(f.at(2))});
            ++r.Folders;
        }
        // The backup's folders turned round for a lookup by path. With two folders under one key
        // the match would depend on the order of the hash, so that case raises.
        QHash<QString, int> byPath;
        for (auto it = backup.cbegin(); it != backup.cend(); ++it) {
            const QString key = Key(BuildFolderPath(it.key(), backup));
            if (byPath.contains(key))
                throw EMelomark(QStringLiteral("Two folders of the status backup have the path \"%1\"").arg(key));
            byPath.insert(key, it.key());
        }
        // If "\Rock\Live" is folder 7 now and was 12 in the backup, folderMap gets 12 for 7, and
        // step 3 reads "$AF12.album" for folder 7.
        for (int id : currentIds) {
            const auto it = byPath.constFind(Key(BuildFolderPath(id, current)));
            if (it != byPath.constEnd())
                folderMap.insert(id, *it);
        }
    }

    // 2. Artists, by name.
    QHash<int, TArtistData> artistByRowArtist; // current artist id -> record
    const QString artistFile = GetArtistStatusFileName(base);
    if (QFile::exists(artistFile)) {
        try {
            QHash<QString, TArtistData> records;
            for (const QString& line : ReadLines(artistFile)) {
                const QStringList f = SplitLine(line, kArtistFields);
                bool ok = false;
                TArtistData d;
                // Only an unreadable id rejects the line, because the albums need it for their
                // match; whether the flags could be parsed is not checked.
                d.Id = ParseInt(f.at(0), &ok);
                if (!ok) {
                    ++r.BadLines;
                    continue;
                }
                d.MBID = Unescape(f.at(2));
                d.MBArtistName = Unescape(f.at(3));
                d.reviewed = ParseBool(f.at(4), nullptr);
                d.ambiguous = ParseBool(f.at(5), nullptr);
                d.defaultgenre = Unescape(f.at(6));
                d.forcedefaultgenre = ParseBool(f.at(7), nullptr);
                d.forcedefaultgenresampler = ParseBool(f.at(8), nullptr);
                d.DGID = Unescape(f.at(9));
                d.DGArtistName = Unescape(f.at(10));
                d.artistcomment = Unescape(f.at(11));
                const QString key = Key(Unescape(f.at(1)));
                // Names that differ only in case share a key, and the first line of the file wins.
                if (!records.contains(key))
                    records.insert(key, d);
            }
            auto q = CreateQuery(TQueryMode::ReadOnly);
            q->SQL = QStringLiteral(
                "select row_id, artistid, artistname, mbid, mbArtistName, reviewed, ambiguous, defaultgenre, "
                "forcedefaultgenre, forcedefaultgenresampler, dgid, dgArtistName, artistComment from artist "
                "where main = 1 and deleted = 0");
            q->Open();
            int posts = 0;
            for (; !q->Eof(); q->Next()) {
                const auto it = records.constFind(Key(Text(q->Fields(2))));
                if (it == records.constEnd())
                    continue;
                const TArtistData& d = *it;
                // This has to come before the test for equal values: step 3 needs the backup id of
                // the artist even when the artist's own row needs no update.
                artistByRowArtist.insert(q->Fields(1)->AsInteger(), d);
                const auto b = [](TField* f) { return !f->IsNull() && f->AsLargeInt() != 0; };
                // Rows that already hold these values are left alone, so r.Artists counts updates
                // and not matches. NULL passes as equal to an empty text and to a false flag.
                const bool same = Text(q->Fields(3)) == d.MBID && Text(q->Fields(4)) == d.MBArtistName
                    && b(q->Fields(5)) == d.reviewed && b(q->Fields(6)) == d.ambiguous
                    && Text(q->Fields(7)) == d.defaultgenre && b(q->Fields(8)) == d.forcedefaultgenre
                    && b(q->Fields(9)) == d.forcedefaultgenresampler && Text(q->Fields(10)) == d.DGID
                    && Text(q->Fields(11)) == d.DGArtistName && Text(q->Fields(12)) == d.artistcomment;
                if (same)
                    continue;
                // A failed update is logged with the artist's name and not counted, and the loop
                // goes on with the next row.
                try {
                    Exec(QStringLiteral("update artist set mbid = ?, mbArtistName = ?, reviewed = ?, ambiguous = ?, "
                                        "defaultgenre = ?, forcedefaultgenre = ?, forcedefaultgenresampler = ?, dgid = ?, "
                                        "dgArtistName = ?, artistComment = ? where row_id = ?"),
                         {TextValue(d.MBID), TextValue(d.MBArtistName), int(d.reviewed), int(d.ambiguous),
                          TextValue(d.defaultgenre), int(d.forcedefaultgenre), int(d.forcedefaultgenresampler),
                          TextValue(d.DGID), TextValue(d.DGArtistName), TextValue(d.artistcomment),
                          q->Fields(0)->AsLargeInt()});
                    ++r.Artists;
                    if (++posts > kBatchPosts) {
                        posts = 0;
                        CommitBatch();
                    }
                } catch (const std::exception& e) {
                    LogException(kSender, QStringLiteral("restoreArtist: ") + Text(q->Fields(2)), &e);
                }
            }
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("restoreArtist"), &e);
        }
    }

    // 3. Albums, folder by folder.
    for (int folderId : currentIds) {
        const QString file = GetAlbumStatusFileName(base, folderMap.value(folderId, folderId));
        if (!QFile::exists(file))
            continue;
        try {
            bool sampler = false;
            {
                auto q = CreateQuery(TQueryMode::ReadOnly);
                q->SQL = QStringLiteral("select coalesce(max(samplerfolder), 0) from folders where folderid = ? and deleted = 0");
                q->Params = {folderId};
                q->Open();
                sampler = !q->Eof() && q->Fields(0)->AsLargeInt() != 0;
            }
            const QString prefix = QString::number(folderId) + QLatin1Char('\t');
            QHash<QString, TAlbumData> records;
            for (const QString& line : ReadLines(file)) {
                const QStringList f = SplitLine(line, kAlbumFields);
                TAlbumData d;
                bool ok = false;
                d.ArtistId = ParseInt(f.at(0), &ok);
                if (!ok) {
                    ++r.BadLines;
                    continue;
                }
                // The flag of the folder as it is now decides, not the one at the time of the
                // backup. In a sampler folder the artist drops out of the match, and albums are
                // told apart by name alone.
                if (sampler)
                    d.ArtistId = -1;
                // A time that does not parse gives 0.0, which is later written as NULL; it does
                // not make the line a bad one.
                bool okc = false;
                const double minutes = ParseFloat(f.at(2), &okc);
                d.Checked = okc ? minutes / 1440.0 : 0.0;
                bool ok3 = false, ok8 = false, ok9 = false;
                d.complete = ParseBool(f.at(3), &ok3);
                d.reviewed = ParseBool(f.at(8), &ok8);
                d.ambiguous = ParseBool(f.at(9), &ok9);
                // Unlike with artists, a flag that does not parse rejects the whole line, which is
                // counted once even if more than one of the three is wrong.
                if (!ok3 || !ok8 || !ok9) {
                    ++r.BadLines;
                    continue;
                }
                d.MBID = Unescape(f.at(4));
                d.MBType = Unescape(f.at(5));
                d.MBAlbumName = Unescape(f.at(6));
                d.ASIN = Unescape(f.at(7));
                d.AlbumArtist = Unescape(f.at(10));
                d.DGID = Unescape(f.at(11));
                d.DGAlbumName = Unescape(f.at(12));
                d.albumComment = Unescape(f.at(13));
                // Folder 7, artist 12 and the name "Blue" give 7, tab, 12, tab, "blue". The row
                // loop below builds the same form, and since both sides use the current folder id
                // and the artist id of the backup, they can meet.
                const QString key = Key(prefix + QString::number(d.ArtistId) + QLatin1Char('\t') + Unescape(f.at(1)));
                if (!records.contains(key))
                    records.insert(key, d);
            }
            if (records.isEmpty())
                continue;
            auto q = CreateQuery(TQueryMode::ReadOnly);
            q->SQL = QStringLiteral(
                "select row_id, artistid, albumname, checked, complete, mbid, mbtype, mbAlbumName, asin, reviewed, "
                "ambiguous, albumartist, dgid, dgAlbumName, albumcomment from album "
                "where main = 1 and deleted = 0 and folderid = ?");
            q->Params = {folderId};
            q->Open();
            int posts = 0;
            for (; !q->Eof(); q->Next()) {
                QString artistPart;
                if (sampler) {
                    artistPart = QStringLiteral("-1");
                } else {
                    // The row holds the current artist id, the file the old one: if artist 30 had
                    // id 12 in the backup, artistPart becomes "12". An artist that step 2 did not
                    // match leaves nothing to compare with, so the album is skipped.
                    const auto a = artistByRowArtist.constFind(q->Fields(1)->AsInteger());
                    if (a == artistByRowArtist.constEnd())
                        continue;
                    artistPart = QString::number(a->Id);
                }
                const auto it = records.constFind(Key(prefix + artistPart + QLatin1Char('\t') + Text(q->Fields(2))));
                if (it == records.constEnd())
                    continue;
                const TAlbumData& d = *it;
                const auto b = [](TField* f) { return !f->IsNull() && f->AsLargeInt() != 0; };
                // NULL is compared as 0.0, the value a record without a time holds, so the two
                // count as equal and cause no update.
                const double checked = q->Fields(3)->IsNull() ? 0.0 : q->Fields(3)->AsFloat();
                const bool same = checked == d.Checked && b(q->Fields(4)) == d.complete && Text(q->Fields(5)) == d.MBID
                    && Text(q->Fields(6)) == d.MBType && Text(q->Fields(7)) == d.MBAlbumName && Text(q->Fields(8)) == d.ASIN
                    && b(q->Fields(9)) == d.reviewed && b(q->Fields(10)) == d.ambiguous
                    && Text(q->Fields(11)) == d.AlbumArtist && Text(q->Fields(12)) == d.DGID
                    && Text(q->Fields(13)) == d.DGAlbumName && Text(q->Fields(14)) == d.albumComment;
                if (same)
                    continue;
                try {
                    Exec(QStringLiteral("update album set checked = ?, complete = ?, mbid = ?, mbtype = ?, mbAlbumName = ?, "
                                        "asin = ?, reviewed = ?, ambiguous = ?, albumartist = ?, dgid = ?, dgAlbumName = ?, "
                                        "albumcomment = ? where row_id = ?"),
                         {d.Checked == 0.0 ? QVariant() : QVariant(d.Checked), int(d.complete), TextValue(d.MBID),
                          TextValue(d.MBType), TextValue(d.MBAlbumName), TextValue(d.ASIN), int(d.reviewed),
                          int(d.ambiguous), TextValue(d.AlbumArtist), TextValue(d.DGID), TextValue(d.DGAlbumName),
                          TextValue(d.albumComment), q->Fields(0)->AsLargeInt()});
                    ++r.Albums;
                    if (++posts > kBatchPosts) {
                        posts = 0;
                        CommitBatch();
                    }
                } catch (const std::exception& e) {
                    LogException(kSender, QStringLiteral("restoreAlbum: ") + Text(q->Fields(2)), &e);
                }
            }
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("restoreAlbum"), &e);
        }
    }

    // 4. Dictionary (nothing happens without its file).
    TSearchTypesDao::RestoreFromFile(GetDictionaryFileName(base));
    // Commits the updates made since the last full batch; the artist and album steps of a run with
    // few changes do not reach a commit of their own.
    CommitBatch();
    return r;
}

// Writes a line for each title not marked as deleted, and with fillMD5 also stores missing sums in
// the database on the way. The queries run on the connection passed in, which is why the update
// does not go through Exec(), as that takes none.
TTrackStatusResult TStatusBackup::BackupTrackStatus(const QString& fileName, bool fillMD5, TMP3UNIDacConnection* connection,
                                                    QStringList* writtenFiles, const TStatusCancel& cancel,
                                                    const TStatusProgress& progress)
{
    QElapsedTimer t;
    t.start();
    TTrackStatusResult r;
    const QString file = GetTrackStatusFileName(fileName);
    if (writtenFiles)
        writtenFiles->append(file);
    std::unique_ptr<TMerge> merge;
    if (fillMD5)
        merge = std::make_unique<TMerge>();
    auto q = CreateQuery(TQueryMode::ReadOnly, connection);
    q->SQL = QStringLiteral(
        "select trackid, md5sum, filename, sourcefilename, mbid, puid, puidstate, bpm, frequency, estimatedbitrate, "
        "playcount, lastplayed, imported, replaced, changed, fpchk, quality, videourl, trackgain, albumgain "
        "from title where deleted = 0 order by row_id");
    q->Open();
    const int count = q->RecordCount();
    TMmkFileStream s(file, TMmkFileStream::fmCreate);
    for (int row = 0; !q->Eof(); q->Next(), ++row) {
        // Rows are reported from 0 here and from 1 in the restore. The pair -1, -1 after the loop
        // marks the end of the run, also after a stop.
        if (progress)
            RunLogged([&] { progress(row, count); });
        if (cancel && cancel()) {
            r.Stopped = true;
            break;
        }
        // sourcefilename stands in for an empty filename. The restore picks the name of a row in
        // the same way, so an unchanged title gives the same name on both sides.
        QString name = Text(q->Fields(2));
        if (name.isEmpty())
            name = Text(q->Fields(3));
        QString md5 = Text(q->Fields(1));
        // A title is hashed only if it has no sum and its file exists; an empty result leaves the
        // row and the line without one.
        if (merge && md5.isEmpty() && !name.isEmpty() && QFileInfo::exists(name)) {
            const QString sum = merge->GetMD5Sum(name, true);
            if (!sum.isEmpty()) {
                auto u = CreateQuery(TQueryMode::Editable, connection);
                u->SQL = QStringLiteral("update title set md5sum = ? where trackid = ? and deleted = 0");
                u->Params = {sum, q->Fields(0)->AsLargeInt()};
                u->ExecSQL();
                md5 = sum;
            }
        }
        s.WriteLine(JoinLine({Escape(md5), Escape(name), Escape(Text(q->Fields(4))), Escape(Text(q->Fields(5))),
                              IntText(q->Fields(6)), IntText(q->Fields(7)), IntText(q->Fields(8)), IntText(q->Fields(9)),
                              IntText(q->Fields(10)), FloatText(q->Fields(11)), FloatText(q->Fields(12)),
                              FloatText(q->Fields(13)), FloatText(q->Fields(14)), IntText(q->Fields(15)),
                              IntText(q->Fields(16)), Escape(Text(q->Fields(17))), Escape(name), FloatText(q->Fields(18)),
                              FloatText(q->Fields(19))}));
        // The two counts are equal here, while in the restore Lines counts lines of the file and
        // Rows titles of the database.
        ++r.Lines;
        ++r.Rows;
    }
    // A stopped run keeps the lines written so far.
    s.Commit();
    if (progress)
        RunLogged([&] { progress(-1, -1); });
    LogTime("TrackBackup", r.Lines, t);
    return r;
}

// Loads the records first, then goes through the titles and updates those that have one. The bits
// of flags choose groups of columns; in a chosen group, a value the record lacks replaces the
// current one with NULL.
TTrackStatusResult TStatusBackup::RestoreTrackStatus(const QString& fileName, bool fillMD5, unsigned char flags,
                                                     const TStatusCancel& cancel, const TStatusProgress& progress)
{
    QElapsedTimer t;
    t.start();
    TTrackStatusResult r;
    std::vector<TTrackData> records;
    // Both maps hold positions in records and not pointers, because push_back() may move the
    // elements.
    QHash<QString, int> byName, byMD5;
    {
        TMmkFileStream s(GetTrackStatusFileName(fileName), TMmkFileStream::fmOpenReadShareDenyWrite);
        while (!s.EndOfFile) {
            if (cancel && cancel()) {
                r.Stopped = true;
                break;
            }
            const QString line = s.ReadLine();
            if (line.isEmpty())
                continue;
            ++r.Lines;
            records.push_back(ParseTrackLine(line));
            const int idx = int(records.size()) - 1;
            const TTrackData& d = records.back();
            // Upper case makes the comparison of sums independent of case. If several lines have
            // the same sum or the same name, the first one is kept.
            if (!d.md5sum.isEmpty() && !byMD5.contains(d.md5sum.toUpper()))
                byMD5.insert(d.md5sum.toUpper(), idx);
            if (!d.fileName.isEmpty() && !byName.contains(Key(d.fileName)))
                byName.insert(Key(d.fileName), idx);
        }
    }
    std::unique_ptr<TMerge> merge;
    if (fillMD5)
        merge = std::make_unique<TMerge>();
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select row_id, trackid, md5sum, filename, sourcefilename from title where deleted = 0 order by row_id");
    // After a stop during reading the query stays closed, so the count and the loop must not touch
    // it; the end signal and the commit below still run.
    if (!r.Stopped)
        q->Open();
    const int count = r.Stopped ? 0 : q->RecordCount();
    try {
        for (int row = 0; !r.Stopped && !q->Eof(); q->Next()) {
            ++row;
            ++r.Rows;
            if (progress)
                RunLogged([&] { progress(row, count); });
            if (cancel && cancel()) {
                r.Stopped = true;
                break;
            }
            const qint64 rowId = q->Fields(0)->AsLargeInt();
            QString md5 = Text(q->Fields(2));
            QString name = Text(q->Fields(3));
            if (name.isEmpty())
                name = Text(q->Fields(4));
            if (merge && md5.isEmpty() && !name.isEmpty() && QFileInfo::exists(name)) {
                const QString sum = merge->GetMD5Sum(name, true);
                if (!sum.isEmpty()) {
                    Exec(QStringLiteral("update title set md5sum = ? where row_id = ?"), {sum, rowId});
                    md5 = sum;
                }
            }
            // The name is tried first, then the sum: a file moved to another folder no longer
            // matches by name but can be found by its sum, even one computed just above. An empty
            // name finds nothing, since byName holds no empty names.
            int idx = byName.value(Key(name), -1);
            if (idx < 0 && !md5.isEmpty())
                idx = byMD5.value(md5.toUpper(), -1);
            if (idx >= 0) {
                const TTrackData& d = records.at(size_t(idx));
                QStringList cols;
                QVariantList vals;
                // Columns and values grow in step, and rowId is added last, so each value meets
                // its own placeholder. With only rfBPM set and a sum present, the statement is
                // "update title set bpm = ? where row_id = ?" with two values.
                const auto set = [&](const char* col, const QVariant& v) {
                    cols << QLatin1String(col) + QStringLiteral(" = ?");
                    vals << v;
                };
                // This does not depend on flags, but it only fills a gap: a sum already in the row
                // or just computed is kept.
                if (md5.isEmpty() && !d.md5sum.isEmpty())
                    set("md5sum", d.md5sum);
                if (flags & rfPuid) {
                    set("puid", TextValue(d.puid));
                    set("puidstate", IntValue(d.puidstate));
                    set("fpchk", IntValue(d.fpchk));
                }
                if (flags & rfBPM)
                    set("bpm", IntValue(d.bpm));
                if (flags & rfFrequency) {
                    set("frequency", IntValue(d.frequency));
                    set("estimatedbitrate", IntValue(d.estimatedbitrate));
                }
                if (flags & rfPlayCount) {
                    set("playcount", IntValue(d.playcount));
                    set("lastplayed", FloatValue(d.lastplayed));
                }
                if (flags & rfTimestamps) {
                    set("imported", FloatValue(d.imported));
                    set("replaced", FloatValue(d.replaced));
                    set("changed", FloatValue(d.changed));
                }
                if (flags & rfQuality)
                    set("quality", IntValue(d.quality));
                if (flags & rfVideoURL)
                    set("videourl", TextValue(d.videourl));
                if (flags & rfReplayGain) {
                    set("trackgain", FloatValue(d.trackgain));
                    set("albumgain", FloatValue(d.albumgain));
                }
                // With no bit set and a sum already present there is no column to set, and an
                // update without one would not be valid SQL.
                if (!cols.isEmpty()) {
                    vals << rowId;
                    Exec(QStringLiteral("update title set ") + cols.join(QStringLiteral(", "))
                             + QStringLiteral(" where row_id = ?"),
                         vals);
                    ++r.Restored;
                }
            }
            if (row % kTrackBatch == 0)
                CommitBatch();
        }
    } catch (...) {
        // An error in a row ends the run here, unlike in the artist and album steps. The receiver
        // still gets its end signal, and a commit is tried for the rows done so far before the
        // error goes on to the caller.
        if (progress)
            RunLogged([&] { progress(-1, -1); });
        RunLogged([] { CommitBatch(); });
        throw;
    }
    if (progress)
        RunLogged([&] { progress(-1, -1); });
    RunLogged([] { CommitBatch(); });
    if (!r.Stopped)
        LogTime("TrackRestore", r.Rows, t);
    return r;
}

// Sets the function behind StatusBackupWriter(), which needs nothing but the target folder.
// WriteStatusFiles() has to come first because it creates that folder; if it raises,
// "$playInfo.txt" is not written.
void InstallStatusBackupWriter()
{
    StatusBackupWriter() = [](const QString& folder) {
        TStatusBackup::WriteStatusFiles(folder);
        TPlayInfo::BackupPlayInfo(WithSlash(folder) + QStringLiteral("$playInfo.txt"));
    };
}
