// Tag backup files: one hidden file per tag beside the music ("$TG<id>.mmk"
// in ".Melomk.tag"), UTF-16LE without byte-order mark, CR LF line ends:
//   #TAG=<name as stored>
//   #SYS=<1 for libraries and system tags, else 0>
//   <file name of each title that carries the tag>
// After a rebuilt or lost library the tags come back by matching these file
// names against the titles of the new library.
#include "database/TagSupport.h"

#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/QuestionService.h"
#include "core/Registry.h"
#include "core/AppFolders.h"
#include "core/WideStringHashMap.h"
#include "database/ConsistencyCheck.h"
#include "database/Connection.h"
#include "database/DBRegistry.h"
#include "database/Query.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <QUuid>
#include <cmath>

namespace {

const char* const kSender = "TTagSupport";

// Adds the slash when it is missing, so it can be applied twice without harm: "music" and "music/"
// both give "music/".
QString WithSlash(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// Milliseconds since the first call in this process, not a time of day. Just the difference
// between two results has a meaning.
double NowMs()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return double(clock.elapsed());
}

// Writes each UTF-16 code unit low byte first by hand, so the result does not depend on the byte
// order of the machine: "A" (0x0041) becomes the bytes 41 00. A character outside the basic plane
// passes through as its two surrogates. The line end is added here, so callers pass the bare text.
QByteArray EncodeLine(const QString& line)
{
    QByteArray out;
    const QString text = line + QStringLiteral("\r\n");
    out.reserve(text.size() * 2);
    for (QChar c : text) {
        out.append(char(c.unicode() & 0xFF));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}

// One backup file read and checked, ready to be applied.
struct TBackupFile {
    QString Path;
    QString TagName;
    // 0 is a user tag; any other number makes ApplyBackupFile treat the tag as a library or system
    // tag.
    int Sys = 0;
    QStringList FileNames;
};

// Reads and checks a backup file; raises with a message naming the file.
TBackupFile ReadBackupFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw EMelomark(QStringLiteral("Cannot open tag backup file %1: %2").arg(path, f.errorString()));
    const QByteArray bytes = f.readAll();
    // The first line always begins with "#": as UTF-16LE that is '#', 0. A
    // byte-order mark or 8-bit text means a file of another kind.
    if (bytes.size() < 2 || bytes.size() % 2 != 0 || bytes.at(0) != '#' || bytes.at(1) != 0)
        throw EMelomark(QStringLiteral("Not a tag backup file in UTF-16LE: %1").arg(path));
    // May stay uninitialized because the loop below writes each code unit. The size check above
    // has made sure that the bytes come in pairs.
    QString text(bytes.size() / 2, Qt::Uninitialized);
    // The step through uchar matters where char is signed: a low byte such as 0xE4 would otherwise
    // be extended with ones and overwrite the high byte.
    for (int i = 0; i < text.size(); ++i)
        text[i] = QChar(ushort(uchar(bytes.at(2 * i))) | (ushort(uchar(bytes.at(2 * i + 1))) << 8));
    QStringList lines;
    // The CR LF pair stands first in the pattern so that it counts as one break. Files with lone
    // CR or LF are read too. Empty lines are dropped before the header is looked for, so blank
    // lines at the top do not shift it.
    for (const QString& l : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))))
        if (!l.isEmpty())
            lines << l;
    TBackupFile b;
    b.Path = path;
    bool haveTag = false, haveSys = false;
    QString sysText;
    // The two header lines are looked for in the first two lines, in either order and in any case
    // of letters. The lower bound on the line count keeps a file with one line from being read
    // past its end; it then fails the checks below.
    for (int i = 0; i < std::min<qsizetype>(2, lines.size()); ++i) {
        const QString name = lines[i].section(QLatin1Char('='), 0, 0);
        // Takes everything after the first "=", so a tag name may contain that sign itself:
        // "#TAG=a=b" gives "a=b".
        const QString value = lines[i].section(QLatin1Char('='), 1);
        if (name.compare(QLatin1String("#Tag"), Qt::CaseInsensitive) == 0) {
            b.TagName = value;
            haveTag = true;
        } else if (name.compare(QLatin1String("#Sys"), Qt::CaseInsensitive) == 0) {
            sysText = value;
            haveSys = true;
        }
    }
    if (!haveTag || b.TagName.trimmed().isEmpty())
        throw EMelomark(QStringLiteral("Tagname not provided in file ") + path);
    // A value that is missing or not a number raises instead of counting as 0, which would turn a
    // library into a user tag.
    bool ok = false;
    b.Sys = sysText.trimmed().toInt(&ok);
    if (!haveSys || !ok)
        throw EMelomark(QStringLiteral("Invalid #SYS value in file ") + path);
    // Relies on the checks above: both headers were found in the first two lines, so the file
    // names begin with the third.
    b.FileNames = lines.mid(2);
    return b;
}

// Restores the tag of a checked file and inserts its assignments as previews.
void ApplyBackupFile(const TBackupFile& b, TCaseInsensitiveWideStringHashMap& fileMap, int top, int base,
                     const TTagProgress& progress)
{
    int tagId;
    if (b.Sys == 0) {
        tagId = TTagSupport::GetTagID(b.TagName, true, true);
    } else {
        // The stored name carries the prefix already; older files may not.
        const QString prefix = TTagSupport::SystemNamePrefix();
        // The prefix is added just when it is missing, so that names from both kinds of files lead
        // to the same tag.
        const QString name = b.TagName.startsWith(prefix) ? b.TagName : prefix + b.TagName;
        tagId = TTagSupport::GetTagID(name, true, true);
        // Group 2 takes the two system tags and group 1 the libraries. The tag lists and
        // statistics tell user tags from the others by these two groups, so a tag restored without
        // its group would show up as a user tag.
        const bool systemTag = name == prefix + QStringLiteral("PLAYLIST") || name == prefix + QStringLiteral("REGEX");
        TTagSupport::AddTagToGroup(tagId, systemTag ? 2 : 1);
    }
    double last = 0;
    // Two lines of the file can lead to the same track, for instance a repeated file name. The set
    // keeps the track from getting a second row for this tag.
    QSet<qintptr> done;
    for (int i = 0; i < b.FileNames.size(); ++i) {
        // A file name that no title carries is passed over without a message, since the new
        // library need not hold all the old files.
        THashValue track = 0;
        if (!fileMap.Find(b.FileNames[i], track) || done.contains(track))
            continue;
        done.insert(track);
        TTagSupport::ReportProgress(i + 1, b.FileNames.size(), last, progress, top, base);
        GlobalConnection->Execute(QStringLiteral(" insert into tagrel  (trackid, tagid, preview, deleted)  values  (%1, %2, 1, 0)")
                                      .arg(qint64(track))
                                      .arg(tagId));
    }
}

} // namespace

// Returns the folder of the tag backup files, without a slash at the end, and creates it if
// needed. If that fails, the error is logged and the path is returned all the same, so a caller
// finds out when it opens a file there.
QString GetTagMarkerFileName()
{
    const QString target = TDBRegistry::ReadString(QStringLiteral("Settings"), QStringLiteral("TargetDir"),
                                                   WithSlash(GetMyMusicFolder()) + QStringLiteral("Melomark/"));
    const QString folder = WithSlash(target) + QStringLiteral(".Melomk.tag");
    if (!QDir().mkpath(folder))
        WriteLog(kSender, LOG_ERROR, QStringLiteral("Cannot create the tag backup folder ") + folder);
    return folder;
}

void SetIncrementalTagBackup(bool value)
{
    RegistryWriteBoolean(QStringLiteral("Settings"), QStringLiteral("IncrementalTagBackup"), value);
}

// Reads as true as long as no value has been stored.
bool GetIncrementalTagBackup()
{
    return RegistryReadBoolDefault(QStringLiteral("Settings"), QStringLiteral("IncrementalTagBackup"), true);
}

// The name depends on the tag's id and not on its text: id 12 gives "$TG12.mmk", and renaming a
// tag keeps its file. With deleteExisting false nothing on disk is touched, which is how
// PurgeTagBackupFiles works out the names to keep. A file that cannot be deleted is logged and its
// name still returned.
QString TTagSupport::GetTagBackupFileName(const QString& folder, int tagId, bool deleteExisting)
{
    const QString name = WithSlash(folder) + QStringLiteral("$TG%1.mmk").arg(tagId);
    if (deleteExisting && QFileInfo::exists(name) && !QFile::remove(name))
        WriteLog(kSender, LOG_WARN, QStringLiteral("Cannot delete ") + name);
    return name;
}

// Maps a position to the part of the bar from base to top: position 50 of 100 with base 0 and top
// 25 gives lround(0 + 0.5 * 26) = 13. lastReport belongs to the caller, so each operation is
// throttled by itself.
void TTagSupport::ReportProgress(qint64 position, qint64 maximum, double& lastReport, const TTagProgress& progress,
                                 int top, int base)
{
    if (!progress || maximum <= 0)
        return;
    const double now = NowMs();
    // At most one report in 50 ms, so that loops over many rows may call this for each row.
    if (now - lastReport <= 50)
        return;
    // Event handlers run in the middle of the caller's loop here, so a caller must be ready for
    // other code of the program to run between two rows.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
    lastReport = now;
    progress(int(std::lround(base + double(position) / double(maximum) * (top - base + 1))), 100);
}

// Works in two passes: the file names of all titles concerned are read into a map first, then the
// assignments are walked tag by tag and one file is written for each tag. A null or empty tag list
// exports all tags.
void TTagSupport::ExportTaggedFiles(const QString& folder, const TTagList* tags, QStringList* writtenFiles,
                                    const TTagProgress& progress)
{
    double last = 0;
    QString c;
    const bool selected = tags && !tags->isEmpty();
    if (selected) {
        // The condition ends with "and" because both queries put "deleted = 0" behind it. It stays
        // empty when no tags are selected.
        if (tags->size() == 1)
            c = QStringLiteral(" (tagid = %1) and ").arg(tags->first().Id);
        else
            c = QStringLiteral(" (tagid in (") + TagIDsToText(*tags) + QStringLiteral(")) and ");
    }
    QHash<int, QString> titles;
    {
        auto q = OpenQuery(TQueryMode::ReadOnly, QStringLiteral(" select title.trackid, title.filename, title.sourcefilename  from title where "
                                             "title.trackid in (select trackid from tagrel where ")
                                  + c + QStringLiteral(" (deleted = 0)  )    and main=1    and deleted = 0"));
        // Reserves room within limits: 100 rows ask for 300 and get 1000, 100000 rows ask for
        // 300000 and get 200000.
        titles.reserve(std::clamp(q->RecordCount() * 3, 1000, 200000));
        const int rows = q->RecordCount();
        int row = 0;
        for (; !q->Eof(); q->Next()) {
            QString file = q->Fields(1)->AsString();
            // The same choice of name as in FillTitleFileMap. The two must agree, or a restored
            // file name would not find its title.
            if (file.isEmpty())
                file = q->Fields(2)->AsString();
            titles.insert(q->Fields(0)->AsInteger(), file);
            ReportProgress(++row, rows, last, progress, 25, 0);
        }
    }
    // The order by tagid is essential: a new file is begun whenever the tag changes, so a tag
    // whose rows were scattered would have its file replaced by a later, partial one.
    auto q = OpenQuery(TQueryMode::ReadOnly, QStringLiteral(" select tagid, trackid  from tagrel  where ") + c
                              + QStringLiteral(" deleted = 0  order by tagid"));
    const int rows = q->RecordCount();
    int row = 0;
    int currentTag = 0;
    bool haveFile = false;
    std::unique_ptr<QSaveFile> out;
    // QSaveFile writes to a temporary file and puts it in place on commit. Without the commit the
    // backup would not appear at all.
    auto closeFile = [&] {
        if (out && !out->commit())
            WriteLog(kSender, LOG_ERROR, QStringLiteral("Cannot write tag backup file ") + out->fileName());
        out.reset();
    };
    for (; !q->Eof(); q->Next()) {
        ReportProgress(++row, rows, last, progress, 100, 25);
        const int tag = q->Fields(0)->AsInteger();
        // haveFile covers the first row, whose tag id could equal the initial value of currentTag.
        if (!haveFile || tag != currentTag) {
            closeFile();
            haveFile = true;
            currentTag = tag;
            const QString name = GetTagBackupFileName(folder, tag, true);
            if (writtenFiles)
                writtenFiles->append(name);
            QString tagName;
            try {
                tagName = GetTagName(tag);
            } catch (const EMelomark&) {
                // The tag row is gone: the tag gets a made-up name so that
                // its assignments stay restorable.
                tagName = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
                CreateTagWithID(tag, tagName);
            }
            out = std::make_unique<QSaveFile>(name);
            if (!out->open(QIODevice::WriteOnly)) {
                WriteLog(kSender, LOG_ERROR, QStringLiteral("Cannot create tag backup file ") + name);
                out.reset();
                // out stays empty, so the remaining rows of this tag are read and skipped until
                // the next tag begins.
                continue;
            }
            out->write(EncodeLine(QStringLiteral("#TAG=") + tagName));
            out->write(EncodeLine(QStringLiteral("#SYS=") + (IsLibraryOrSystemTag(tag) ? QStringLiteral("1") : QStringLiteral("0"))));
        }
        // An assignment whose title is deleted or not a main title is absent from the map and gets
        // no line.
        auto it = titles.constFind(q->Fields(1)->AsInteger());
        if (out && it != titles.constEnd())
            out->write(EncodeLine(*it));
    }
    // No change of tag follows the last tag, so its file is committed here.
    closeFile();
    if (!selected)
        SetIncrementalTagBackup(true);
    try {
        PurgeTagBackupFiles();
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("PurgeTagBackupFiles"), &e);
    }
    if (progress) {
        try {
            progress(-1, -1);
        } catch (...) {
            LogCaught();
        }
    }
}

// Deletes backup files whose tag no longer exists. It works on the folder from
// GetTagMarkerFileName, even if the export went to another one. The deleting comes last, so an
// exception while the tags are read costs no file.
void TTagSupport::PurgeTagBackupFiles()
{
    const QString folder = WithSlash(GetTagMarkerFileName());
    QHash<QString, QString> files;
    // Paths are keyed in upper case so that they compare without regard to case; the value keeps
    // the real path for deleting. Hidden files have to be asked for, since the backup files are
    // hidden.
    for (const QFileInfo& fi : QDir(folder).entryInfoList({QStringLiteral("*.mmk")}, QDir::Files | QDir::Hidden))
        files.insert(fi.absoluteFilePath().toUpper(), fi.absoluteFilePath());
    TTagList all;
    GetAllTags(all, true);
    for (const TTagEntry& e : all)
        files.remove(QFileInfo(GetTagBackupFileName(folder, e.Id, false)).absoluteFilePath().toUpper());
    for (const QString& path : std::as_const(files))
        if (!QFile::remove(path))
            WriteLog(kSender, LOG_WARN, QStringLiteral("Cannot delete ") + path);
}

// A std::exception while reading or applying ends in the log and not at the caller, and the result
// is 0 in either case.
int TTagSupport::RestoreTagFromFile(const QString& path, TCaseInsensitiveWideStringHashMap& fileMap, int top, int base,
                                    const TTagProgress& progress)
{
    try {
        ApplyBackupFile(ReadBackupFile(path), fileMap, top, base, progress);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("TTagSupport.RestoreTagFromFile failed"), &e);
    }
    return 0;
}

void TTagSupport::FillTitleFileMap(TCaseInsensitiveWideStringHashMap& fileMap, const TTagProgress& progress)
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select trackid, filename, sourcefilename from title where deleted = 0 and main = 1");
    q->Open();
    const int count = q->RecordCount();
    int row = 0;
    for (; !q->Eof(); q->Next()) {
        QString name = q->Fields(1)->AsString();
        if (name.isEmpty())
            name = q->Fields(2)->AsString();
        fileMap.Add(name, q->Fields(0)->AsInteger());
        // This pass fills the first 30 of 100: row 5000 of 10000 reports 15. RestoreTagBackups can
        // go on from there through progressStart.
        if (progress && ++row % 1000 == 0)
            progress(row * 30 / qMax(1, count), 100);
    }
}

// Replaces the library's tags by those of the backup files and returns the number of files
// applied, or 0 if there was nothing usable. Without a tag list the condition stays empty and the
// three tables are cleared completely.
int TTagSupport::RestoreTagBackups(const QString& folder, TCaseInsensitiveWideStringHashMap& fileMap, bool silent,
                                   int progressStart, const TTagProgress& progress, const TTagList* tags)
{
    QString where;
    if (tags && !tags->isEmpty()) {
        // A copy, because GetTagIDs works on the list it is given and the caller's list is const.
        TTagList resolved = *tags;
        GetTagIDs(resolved, true);
        where = resolved.size() == 1 ? QStringLiteral(" where (tagid = %1) ").arg(resolved.first().Id)
                                     : QStringLiteral(" where (tagid in (") + TagIDsToText(resolved) + QStringLiteral(")) ");
    }
    const QString dir = WithSlash(folder);
    const QFileInfoList entries = QDir(dir).entryInfoList({QStringLiteral("*.mmk")}, QDir::Files | QDir::Hidden, QDir::Name);
    const QString nothing = QCoreApplication::translate(
        "TTagSupport", "Das gewählte Verzeichnis enthält keine Daten, die rückgesichert werden können.");
    if (entries.isEmpty()) {
        if (!silent)
            ShowError(nothing);
        return 0;
    }
    // Every file is read and checked before anything is removed, so that a
    // folder of broken files never costs the library its tags.
    QList<TBackupFile> files;
    for (const QFileInfo& fi : entries) {
        try {
            files.append(ReadBackupFile(fi.absoluteFilePath()));
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("TTagSupport.RestoreTagFromFile failed"), &e);
        }
    }
    if (files.isEmpty()) {
        WriteLog(kSender, LOG_ERROR, QStringLiteral("No readable tag backup file in ") + dir + QStringLiteral("; nothing restored"));
        if (!silent)
            ShowError(nothing);
        return 0;
    }
    TMP3UNIDacConnection* c = GlobalConnection;
    // The deletes and all inserts stand or fall together: an exception while any file is applied
    // brings the old tags back and goes on to the caller.
    TLocalSavepoint savepoint;
    try {
        c->Execute(QStringLiteral("delete from tagrel ") + where);
        c->Execute(QStringLiteral("delete from tags ") + where);
        c->Execute(QStringLiteral("delete from grouprel ") + where);
        // Runs after grouprel was cleared and before the files are applied, which put their tags
        // into groups 1 and 2.
        TConsistencyCheck::CheckTagGroups();
        const int n = int(files.size());
        // A single file gets step 0, which avoids a division by n - 1 = 0.
        const double step = n > 1 ? double(101 - progressStart) / (n - 1) : 0.0;
        double last = 0;
        for (int b = 0; b < n; ++b) {
            ReportProgress(b + 1, n, last, progress, 100, progressStart);
            const int top = int(std::lround(progressStart + (b + 1) * step));
            const int base = int(progressStart + b * step);
            ApplyBackupFile(files[b], fileMap, top, base, progress);
        }
        savepoint.Release();
    } catch (...) {
        savepoint.Rollback();
        throw;
    }
    if (progress) {
        // The tags are already restored at this point, so an exception from the closing report is
        // logged and does not turn the result into a failure.
        try {
            progress(-1, -1);
        } catch (...) {
            LogCaught();
        }
    }
    return int(files.size());
}
