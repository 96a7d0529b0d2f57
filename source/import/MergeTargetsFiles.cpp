// The side of target paths that touches the disk and the log: free target
// names, the folder settings files of the library tree, the settings dump and
// the log rows of a commit run, and the target of one title from its rows.
#include "import/Merge.h"

#include "core/TextUtils.h"
#include "core/AppFolders.h"
#include "core/FolderCleanup.h"
#include "core/Logging.h"
#include "core/QuestionService.h"
#include "database/Connection.h"
#include "database/FilenameCache.h"
#include "database/Query.h"
#include "database/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <sys/stat.h>

namespace {

const char* const kSender = "TMerge";

// Uses lstat, so a symbolic link counts as an entry even when what it points to is gone. Any
// failure of the call, not just a missing path, reads as "nothing there".
bool EntryThere(const QString& path)
{
    struct stat st;
    return lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// Compares device and inode after following links, so two spellings of one file on a case-folding
// file system match, as do hard links. If either path cannot be read, the answer is false.
bool SameEntry(const QString& a, const QString& b)
{
    // Equal texts match without asking the disk, so this holds even for a path that does not
    // exist.
    if (a == b)
        return true;
    struct stat sa, sb;
    if (stat(QFile::encodeName(a).constData(), &sa) != 0 || stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// The distinct titles whose file or source file is the path, and one of them
// (main and live rows first).
int OwnerOfPath(const QString& path, int& titles)
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select trackid from title where (filename = ? collate unicode_ci or sourcefilename = ? "
                            "collate unicode_ci) group by trackid order by max(main) desc, min(deleted) asc");
    q->Params = {path, path};
    q->Open();
    // The query groups by trackid, so the row count is the number of distinct titles, however many
    // rows each has. With no match titles becomes 0 and the result is -1.
    titles = q->RecordCount();
    return q->IsEmpty() ? -1 : q->Fields(0)->AsInteger();
}

// The byte-order mark picks the encoding, and text without one is read as UTF-8. This lets
// WriteRootIni take in its own UTF-16 output as well as a file the user saved in UTF-8.
QString DecodeIni(const QByteArray& bytes)
{
    // The size is halved because fromUtf16 counts 16-bit units. An odd last byte is dropped: 7
    // bytes give (7 - 2) / 2 = 2 units.
    if (bytes.startsWith("\xFF\xFE"))
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    return QString::fromUtf8(bytes);
}

// Adds the owner's write bit and keeps the other permissions; a missing file is left alone. It is
// needed because WriteRootIni leaves its file read-only.
void ClearReadOnly(const QString& path)
{
    if (QFileInfo::exists(path))
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
}

// Sets key=value in section [MeloMK] of the root's settings file, keeping
// whatever else the user put there; written in the folder files' format
// (UTF-16 with byte-order mark) through a temporary file.
void WriteRootIni(const QString& file)
{
    // A missing file leaves the list empty, and the section is then created from scratch. The
    // inner block closes the input before the same path is replaced further down.
    QStringList lines;
    {
        QFile in(file);
        if (in.open(QIODevice::ReadOnly))
            lines = DecodeIni(in.readAll()).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    }
    // The text ends with a line break, so the split yields an empty last line. Without this
    // trimming the file would grow by a blank line on each run.
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    int section = -1, end = int(lines.size());
    for (int i = 0; i < lines.size(); ++i) {
        const QString l = lines.at(i).trimmed();
        if (l.startsWith(QLatin1Char('[')) && l.endsWith(QLatin1Char(']'))) {
            // The next header after the wanted one closes the section. If none follows, end keeps
            // its start value, the end of the file.
            if (section >= 0) {
                end = i;
                break;
            }
            if (l.mid(1, l.size() - 2).trimmed().compare(QLatin1String("MeloMK"), Qt::CaseInsensitive) == 0)
                section = i;
        }
    }
    const QString entry = QStringLiteral("BaseFolder=-1");
    if (section < 0) {
        lines << QStringLiteral("[MeloMK]") << entry;
    } else {
        bool done = false;
        for (int i = section + 1; i < end; ++i) {
            const QString l = lines.at(i);
            const int eq = int(l.indexOf(QLatin1Char('=')));
            // eq > 0 passes over lines with no equals sign or with nothing before it. The loop
            // does not stop at a hit, so a key that stands there twice is replaced in both places.
            if (eq > 0 && l.left(eq).trimmed().compare(QLatin1String("BaseFolder"), Qt::CaseInsensitive) == 0) {
                lines[i] = entry;
                done = true;
            }
        }
        if (!done)
            lines.insert(end, entry);
    }
    const QString text = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    // The length 2 is given because these bytes are data, not text. utf16() delivers units in the
    // machine's byte order, which fits this mark on little-endian machines.
    QByteArray bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    // QSaveFile refuses to open over an existing file that is not writable, and the previous run
    // left this one read-only.
    ClearReadOnly(file);
    // The old content stays in place until commit succeeds. A short write counts as a failure too,
    // so a cut-off file never takes its place.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        throw EMelomark(QStringLiteral("Cannot write %1: %2").arg(file, out.errorString()));
    // Read-only stands for the file's protection; hidden has no meaning here.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
}

} // namespace

// Returns the target itself when it is free or already is the title's current file, otherwise a
// numbered variant. Nothing is reserved on disk, so the name can be taken before it is used;
// RenameCommittedFiles therefore moves with a call that never replaces.
QString TMergeContext::GetUniqueTargetFileName(int folderId, const QString& target, const QString& currentPath, int trackId)
{
    if (!EntryThere(target))
        return target;
    // The wanted spelling is returned here, not currentPath, even when both name the same entry.
    if (!currentPath.isEmpty() && SameEntry(currentPath, target))
        return target;
    // Whatever else sits there stays untouched: a file of another title, a
    // file no title names (the user's own), and even an older file of this
    // title, which the run removes itself once the title is in place.
    int titles = 0;
    // owner and titles serve the log line below only. That is why a failed lookup is logged and
    // the search for a free name goes on.
    int owner = -1;
    try {
        if (FilenameCache)
            owner = FilenameCache->Find(target, -1, titles);
        else
            owner = OwnerOfPath(target, titles);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("GetUniqueTargetFileName, owner of ") + target, &e);
    }
    // A numbered name the title already carries is its own; a numbered file
    // that merely holds the same bytes is someone else's and stays.
    bool identical = false;
    QString free = currentPath.isEmpty() ? GetUniqueFilename(target, 1) : GetUniqueFilename(target, 1, currentPath, &identical);
    // The first answer is dropped when it was found through equal content, and the search is
    // repeated without the current path so that it yields an unused name.
    if (identical)
        free = GetUniqueFilename(target, 1);
    WriteLog(kSender, LOG_DEBUG,
             QStringLiteral("GetUniqueTargetFileName: %1 is taken (owner %2, %3 title(s), track %4, folder %5), using %6")
                 .arg(target, QString::number(owner), QString::number(titles), QString::number(trackId),
                      QString::number(folderId), free));
    // An empty name must not reach a caller as a path. RenameCommittedFiles catches this exception
    // and counts the file as failed.
    if (free.isEmpty())
        throw EMelomark(QStringLiteral("No free file name for %1").arg(target));
    return free;
}

// Writes the root's settings file first, then the info of each folder not marked deleted. A
// failure in one place is collected in FolderInfoErrors and the rest still get their turn; the
// user sees one message at the end. The result is true when nothing failed and also when the
// feature is switched off.
bool TMergeContext::WriteAllFolderInfo()
{
    // Only an explicit NoFolderInfo stops the work; with no settings object the files are still
    // written.
    TSettings* s = GlobalSettings();
    if (s && s->NoFolderInfo)
        return true;
    FolderInfoErrors.clear();
    QString root = CommitTargetFolder;
    // With no target folder, or with the file system root as target, the application's data folder
    // serves as the root.
    if (root.isEmpty() || root == QLatin1String("/"))
        root = GetApplicationDataFolder();
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    const QString rootIni = root + QString::fromLatin1(kFolderSettingsFile);
    // The root has its own try block, so an uncreatable or write-protected root does not keep the
    // folders below from being handled.
    try {
        if (!QDir().mkpath(root))
            throw EMelomark(QStringLiteral("Cannot create folder %1").arg(root));
        const QString inf = root + QStringLiteral("Melomk.inf");
        ClearReadOnly(inf);
        // The result is ignored on purpose of the flow: a file that was not there is the normal
        // case and must not stop the writing of the settings file.
        QFile::remove(inf);
        WriteRootIni(rootIni);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("WriteAllFolderInfo, root folder"), &e);
        FolderInfoErrors += rootIni + QStringLiteral(", Message:\n") + QString::fromUtf8(e.what()) + QLatin1Char('\n');
    }
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select * from folders where deleted = 0");
    q->Open();
    for (; !q->Eof(); q->Next()) {
        const int id = q->FieldByName(QStringLiteral("folderid"))->AsInteger();
        try {
            WriteFolderInfo(id);
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("WriteAllFolderInfo, fid=%1").arg(id), &e);
            // Each entry already ends in a line break, so this extra one puts a blank line between
            // two entries.
            if (!FolderInfoErrors.isEmpty())
                FolderInfoErrors += QLatin1Char('\n');
            // arg() applies only to the literal it is called on, so a folder name that contains
            // "%1" stays as it is.
            FolderInfoErrors += QStringLiteral("Folder: ") + q->FieldByName(QStringLiteral("foldername"))->AsString()
                + QStringLiteral(" (%1), Message: \n").arg(id) + QString::fromUtf8(e.what()) + QLatin1Char('\n');
        }
    }
    if (FolderInfoErrors.isEmpty())
        return true;
    WriteLog(kSender, LOG_DEBUG, FolderInfoErrors, true);
    ShowError(QCoreApplication::translate("TMerge", "Fehler beim Erzeugen der Ordnerinfo-Dateien, bitte prüfen Sie die "
                                                    "Schreibrechte der folgenden Dateien:")
              + QStringLiteral("\n\n") + FolderInfoErrors);
    return false;
}

// Logs the members as they stand at the time of the call, so the options of the run must be set
// before it.
void TMergeContext::LogCommitSettings()
{
    auto b = BoolToText;
    LogOptionsBlock(QStringLiteral("Commit-run initiated"),
                    {
                        {QStringLiteral("Target-Folder         : "), CommitTargetFolder},
                        {QStringLiteral("MoveFiles             : "), b(MoveFiles)},
                        {QStringLiteral("RenameFiles           : "), b(RenameFiles)},
                        {QStringLiteral("DeleteDuplicates      : "), b(DeleteDuplicates)},
                        {QStringLiteral("DeleteFromSourceFolder: "), b(DeleteSourceFiles)},
                        {QStringLiteral("CalcMD5               : "), b(CalcMD5)},
                        {QStringLiteral("IgnoreReadOnlyFlag    : "), b(IgnoreReadOnlyFlag)},
                        {QStringLiteral("RemoveComments        : "), b(RemoveComments)},
                        {QStringLiteral("RemoveUrls            : "), b(RemoveUrls)},
                        {QStringLiteral("RemovePics            : "), b(RemovePics)},
                        {QStringLiteral("IntegratePics         : "), QString::number(IntegratePics)},
                    },
                    false);
}

void TMergeContext::AddCommitLogRow(TCommitLogCode code, const QString& fileName, const QString& message, const QString& fileName2)
{
    // Bound texts reach the table as they are, in UTF-8; an absent text is
    // stored as an empty one so readers never meet NULL.
    auto q = CreateQuery(TQueryMode::Editable);
    q->SQL = QStringLiteral("insert into logfile (logtimestamp, logtype, filename, filename2, logmessage, resolved) "
                            "values (?, ?, ?, ?, ?, 0)");
    // A null QString would be bound as NULL. One built from an empty literal is empty but not
    // null, which is what the table should get.
    auto text = [](const QString& s) { return s.isNull() ? QString(QLatin1String("")) : s; };
    // The values follow the column order of the statement: fileName2 comes before message,
    // although the method's parameters have them the other way round.
    q->Params = {DatabaseNow(), int(code), text(fileName), text(fileName2), text(message)};
    q->ExecSQL();
}

// Gives an empty text when the title has no live main row. Otherwise it gathers the same values as
// RenameCommittedFiles and hands them to BuildTargetFileName. The free-name search is not part of
// it, so the path may already be taken on disk.
QString TMergeContext::TargetFileNameOfTrack(int trackId)
{
    // The commit numbers the discs of preview albums before it builds any
    // target, so the answer applies that numbering too, in a savepoint that
    // is undone (no commits in between): the path given here is the one the
    // commit will use, and asking changes nothing.
    auto build = [&]() -> QString {
        auto t = CreateQuery(TQueryMode::ReadOnly);
        // A title can have both a preview and a committed main row; the sort puts the preview row
        // first, and only that one is read.
        t->SQL = QStringLiteral("select * from title where trackid = ? and main = 1 and deleted = 0 "
                                "order by preview desc limit 1");
        t->Params = {trackId};
        t->Open();
        if (t->Eof())
            return QString();
        auto f = [&](const char* n) { return t->FieldByName(QString::fromLatin1(n)); };
        const int artistId = f("artistid")->AsInteger(), albumId = f("albumid")->AsInteger();

        auto ar = CreateQuery(TQueryMode::ReadOnly);
        ar->SQL = QStringLiteral("select ArtistName, mbid, dgid from artist where artistid = ? and main = 1 and deleted = 0");
        ar->Params = {artistId};
        ar->Open();
        auto al = CreateQuery(TQueryMode::ReadOnly);
        // The join needs a live folder too, so an album whose folder is deleted is treated like no
        // album at all.
        al->SQL = QStringLiteral(
            "select album.*, folders.SamplerFolder, folders.Subcategories, folders.IncludeArtist, folders.IncludeAlbum, "
            "folders.UseGenre, folders.Userdefined, folders.OverrideMask, folders.MaskPath from album, folders "
            "where album.albumid = ? and album.main = 1 and album.deleted = 0 and folders.folderid = album.folderid "
            "and folders.deleted = 0");
        al->Params = {albumId};
        al->Open();
        auto a = [&](const char* n) { return al->FieldByName(QString::fromLatin1(n)); };

        const QString fileName = f("filename")->AsString();
        const QString current = fileName.isEmpty() ? f("sourcefilename")->AsString() : fileName;
        const QString name = current.mid(current.lastIndexOf(QLatin1Char('/')) + 1);
        const int dot = int(name.lastIndexOf(QLatin1Char('.')));
        // The extension keeps its dot: "Song.mp3" has its dot at 4 and gives ".mp3". A name that
        // merely starts with a dot, such as ".hidden", has none.
        const QString ext = dot > 0 ? name.mid(dot) : QString();

        QString artistName = ar->Eof() ? QString() : ar->Fields(0)->AsString();
        if (artistName.isEmpty())
            artistName = UnknownArtistText;
        // From here on each album field is read only behind this flag. Without an album the title
        // goes to TargetFolder with all folder options off, counts of 0 and empty texts.
        const bool haveAlbum = !al->Eof();
        QString albumName = haveAlbum ? a("AlbumName")->AsString() : QString();
        if (albumName.isEmpty())
            albumName = UnknownAlbumText;
        QString pathAlbum = albumName;
        if (ConvertAlbumToDiscNumber && IsDiscToken(GetDiscSuffix(albumName, false)))
            pathAlbum = GetAlbumNameWithoutDisc(albumName);
        const bool userDefined = haveAlbum && a("Userdefined")->AsBoolean();

        // The arguments are matched by position alone, and many neighbours share a type, so a swap
        // would still compile. A year of 0 or less is passed as an empty text.
        const TFilenameParams p = FillFilenameParams(
            haveAlbum ? a("folderid")->AsInteger() : TargetFolder, trackId, artistName, pathAlbum,
            haveAlbum ? a("albumartist")->AsString() : QString(), f("TrackName")->AsString(),
            haveAlbum && a("UseGenre")->AsBoolean(), haveAlbum && a("Subcategories")->AsBoolean(),
            haveAlbum && a("IncludeArtist")->AsBoolean(), haveAlbum && a("IncludeAlbum")->AsBoolean(),
            haveAlbum && a("sampler")->AsBoolean(), f("tracknumber")->AsInteger(),
            haveAlbum ? a("trackcount")->AsInteger() : 0, 1, haveAlbum ? a("discnumber")->AsInteger() : 0,
            haveAlbum ? a("disccount")->AsInteger() : 0, f("bitrate")->AsInteger(), f("estimatedbitrate")->AsInteger(),
            f("genre")->AsString(), f("ID3Year")->AsInteger() > 0 ? QString::number(f("ID3Year")->AsInteger()) : QString(),
            f("conductor")->AsString(), f("composer")->AsString(), f("orchestra")->AsString(),
            f("remixartist")->AsString(), f("comment")->AsString(), ar->Eof() ? QString() : ar->Fields(1)->AsString(),
            haveAlbum ? a("mbid")->AsString() : QString(), ar->Eof() ? QString() : ar->Fields(2)->AsString(),
            haveAlbum ? a("dgid")->AsString() : QString(), haveAlbum && a("reviewed")->AsBoolean(),
            haveAlbum && a("complete")->AsBoolean(), current, ext, haveAlbum ? a("OverrideMask")->AsString() : QString(),
            userDefined ? a("MaskPath")->AsString() : QString());
        return BuildTargetFileName(p);
    };
    GlobalConnection->BeginTrans();
    QString result;
    try {
        // Must come before build(), whose queries read the disc numbers changed here.
        Engine().NormalizeDiscNumbers(true, false);
        result = build();
    } catch (...) {
        // A failing rollback is logged and swallowed, so that the caller receives the error that
        // started it.
        try {
            GlobalConnection->Rollback();
        } catch (...) {
            LogCaught();
        }
        throw;
    }
    // The rollback is part of success as well: it takes the disc numbering back, while result is a
    // plain text that outlives it.
    GlobalConnection->Rollback();
    return result;
}

// Refreshes the members that BuildTargetFileName and the rename run work from. With no settings
// object they keep their present values.
void TMergeContext::LoadTargetPathSettings()
{
    TSettings* s = GlobalSettings();
    if (!s)
        return;
    CommitTargetFolder = s->TargetDir;
    FileMask = s->MaskStandard;
    FileMaskWithAlbum = s->MaskSampler;
    MaskArtist = s->MaskArtist;
    MaskAlbum = s->MaskAlbum;
    MaskAlbumSampler = s->MaskAlbumSampler;
    MoveFiles = s->MoveFilesOnCommit;
    RenameFiles = s->RenameFilesOnCommit;
    UseAnsiEncodingForFilename = s->UseAnsiEncodingForFilename;
    ConvertAlbumToDiscNumber = s->ConvertAlbumToDiscNumber;
    UseSubfolderForMultiDiscAlbum = MultiDiscSubfolderMode(s->UseSubfolderForMultiDiscAlbum);
    // An empty setting leaves the present text in place, since it stands in for a missing artist
    // name in a path; the album text below works likewise.
    if (!s->UnknownArtist.isEmpty())
        UnknownArtistText = s->UnknownArtist;
    if (!s->UnknownAlbum.isEmpty())
        UnknownAlbumText = s->UnknownAlbum;
}
