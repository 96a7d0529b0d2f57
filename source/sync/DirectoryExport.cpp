/*
 * Exports a list of library titles to a folder or a portable device, with folder and file names
 * built from masks and with tags written from the database. Run resets the per-run state, prepares
 * the destination and hands the titles one by one to ExportTitle, which makes and tags a copy.
 * That copy then takes one of three ways: it is renamed to its target, uploaded to the device, or
 * given to an encoder thread whose end comes back through TranscoderDone. The member m_device
 * decides between folder and device throughout, and m_transcoders holds the jobs still running.
 * Run waits for those jobs before it lets go of the device, because finished encodings are
 * uploaded through it.
 */
#include "sync/DirectoryExport.h"

#include "core/AppFolders.h"
#include "core/Errors.h"
#include "core/ExecuteProgram.h"
#include "core/FilenameTemplate.h"
#include "core/FolderCleanup.h"
#include "core/Logging.h"
#include "core/MkThread.h"
#include "core/ProgramState.h"
#include "core/SystemUtils.h"
#include "core/TextUtils.h"
#include "core/Translator.h"
#include "database/DBRegistry.h"
#include "database/FileValueForms.h"
#include "database/Query.h"
#include "database/Settings.h"
#include "import/Merge.h"
#include "media/LameAccess.h"
#include "media/Transcoder.h"
#include "media/TranscoderThread.h"
#include "player/PlaylistTool.h"
#include "sync/PortableDeviceManager.h"
#include "tags/ID3Access.h"
#include "tags/ID3AccessBase.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const kSender = "TDirectoryExport";
const QString kSection = QStringLiteral("Settings");
const QString kAudioType = QStringLiteral("audio");
const QString kPictureType = QStringLiteral("image");

const TTranslator Tr("TDirectoryExport");

QString Str(TDebugAdoQuery& q, const char* name) { return q.FieldByName(QString::fromLatin1(name))->AsString(); }
// A NULL column gives the fallback, so callers can keep "no value" apart from a stored 0, as with
// the rating (-1) and the owner ids (-1).
int Int(TDebugAdoQuery& q, const char* name, int fallback = 0)
{
    TField* f = q.FieldByName(QString::fromLatin1(name));
    return f->IsNull() ? fallback : f->AsInteger();
}

// Without a slash the whole text is the name, and FolderOf gives an empty string. "/mnt/a/b.mp3"
// splits into "b.mp3" and "/mnt/a/"; the folder keeps its slash, so a name can be appended
// directly.
QString NameOf(const QString& path) { return path.section(QLatin1Char('/'), -1); }
QString FolderOf(const QString& path) { return path.left(path.lastIndexOf(QLatin1Char('/')) + 1); }

// What a tag may need beyond its values: frame headers, padding, a version 1 tag.
constexpr qint64 kTagRoomSlack = 16 * 1024;

// Sets room for `bytes` more aside behind the end of the file (the file
// keeps its size); 0, or the error when the file system has not that much
// room. A file system that cannot set room aside is taken as it is (0).
int ReserveRoom(const QString& file, qint64 bytes)
{
    // Opened for writing without O_CREAT or O_TRUNC: a missing file is an error, and an existing
    // one keeps its content.
    const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat st;
    int error = 0;
    // The range starts at the present end of the file, so the blocks lie behind the data and the
    // visible size does not change. errno is taken before close, which could overwrite it.
    if (::fstat(fd, &st) != 0 || ::fallocate(fd, FALLOC_FL_KEEP_SIZE, st.st_size, bytes) != 0)
        error = errno;
    ::close(fd);
    return error == EOPNOTSUPP || error == ENOSYS ? 0 : error;
}

// Gives back what of the room set aside the write did not use.
void ReleaseRoom(const QString& file)
{
    // Cutting the file to the size it already has leaves its content alone and drops only blocks
    // allocated behind the end. A failure costs disk space but no data, so it is only logged.
    const QByteArray path = QFile::encodeName(file);
    struct stat st;
    if (::stat(path.constData(), &st) == 0 && ::truncate(path.constData(), st.st_size) != 0)
        WriteLog(kSender, LOG_INFO, QStringLiteral("ReleaseRoom(%1): %2").arg(file, GetOSErrorText(errno)));
}

QString LowerExtension(const QString& path)
{
    // The result is lower case and includes the dot: "Song.MP3" gives ".mp3". A name that merely
    // starts with a dot, such as ".hidden", counts as having no extension.
    const QString name = NameOf(path);
    const int dot = int(name.lastIndexOf(QLatin1Char('.')));
    return dot > 0 ? name.mid(dot).toLower() : QString();
}

// The album as the copies show it: a trailing disc part that is a disc
// token becomes the disc's subtitle ("Live (CD 2)" → "Live" + subtitle).
QString AlbumValue(const QString& album)
{
    // Folder, file name and album tag all take the album through this function, so a disc part is
    // spelled the same way in all three.
    const QString disc = TMerge::GetDiscSuffix(album, true);
    if (!disc.isEmpty() && TMerge::IsDiscToken(disc))
        return TMerge::GetAlbumNameWithoutDisc(album) + TMerge::GetDiscSubtitle(disc);
    return album;
}

// The name lengths of the settings model, set for the run and restored
// afterwards (also when the run ends by an exception).
class TLengthSettings {
public:
    // The limit is kept between 10 and 255: a setting of 5 becomes 10, one of 300 becomes 255. The
    // settings object is the global one, so other code reading it during the run sees the changed
    // limit too. Without settings both constructor and destructor do nothing.
    explicit TLengthSettings(int fileLen)
    {
        if ((m_settings = GlobalSettings())) {
            m_dir = m_settings->MaxDirLen;
            m_file = m_settings->MaxFilenameLen;
            m_settings->MaxFilenameLen = qBound(10, fileLen, 255);
        }
    }
    ~TLengthSettings()
    {
        if (m_settings) {
            m_settings->MaxDirLen = m_dir;
            m_settings->MaxFilenameLen = m_file;
        }
    }

private:
    TSettings* m_settings = nullptr;
    int m_dir = 0;
    int m_file = 0;
};

} // namespace

TDirectoryExport::TDirectoryExport() : m_merge(std::make_unique<TMerge>()) {}

TDirectoryExport::~TDirectoryExport()
{
    // Encoders still running call back into this object: stop them first.
    if (!m_transcoders.isEmpty()) {
        // Cancel comes first so that TranscoderDone drops the results instead of finishing them.
        // The wait still calls Idle, so whatever OnIdle refers to must outlive this object.
        Cancel();
        WaitForTranscoders(0);
    }
}

void TDirectoryExport::LoadOptions()
{
    // The two masks fall back to the general naming masks when the export has none stored. Without
    // settings they stay empty, and ExportTitle then uses "%title%".
    Options = TExportDirSettings::Load();
    TSettings* s = GlobalSettings();
    Options.MaskNormal = TDBRegistry::ReadString(kSection, QStringLiteral("ExportMaskNormal"), s ? s->MaskStandard : QString());
    Options.MaskSampler = TDBRegistry::ReadString(kSection, QStringLiteral("ExportMaskSampler"), s ? s->MaskSampler : QString());
}

// Sets which folder levels the export creates, from the node it starts at; a negative id means not
// given, and an album wins over an artist. An album node keeps only the album level, an artist
// node artist and album, and everything else all three including the library folder path.
void TDirectoryExport::SetNode(int folderId, int artistId, int albumId, bool fileSystemView)
{
    Q_UNUSED(folderId);
    FileSystemView = fileSystemView;
    FolderPath = !fileSystemView;
    ArtistLevel = true;
    AlbumLevel = true;
    if (albumId >= 0) {
        FolderPath = false;
        ArtistLevel = false;
    } else if (artistId >= 0) {
        FolderPath = false;
    } else {
        FolderPath = true;
    }
}

// Takes the track id as its one parameter. The joins demand that title, album, artist and folder
// all exist and are not deleted; if one is missing there is no row, and ExportTitle ends the run
// with an exception.
QString TDirectoryExport::TitleQueryText()
{
    return QStringLiteral(
        " select title.trackname, title.artistid, title.albumid, title.tracknumber, title.genre, title.ID3Year,"
        "    title.conductor, title.orchestra, title.composer, title.remixartist, title.comment, title.preview,"
        "    title.genreid, title.rating, title.lyrics, bitrate, estimatedbitrate,"
        "    album.trackcount, album.albumname, album.albumartist, album.sampler, album.discnumber,"
        "    album.disccount, album.folderid, album.reviewed, album.complete,"
        "    album.mbid as albummbid, album.dgid as albumdgid,"
        "    artist.artistname, artist.mbid as artistmbid, artist.dgid as artistdgid,"
        "    folders.useGenre, folders.IncludeArtist, folders.IncludeAlbum, folders.Subcategories "
        " from title, album, artist, folders "
        " where title.trackid=?"
        " and title.main=1 and title.deleted = 0 "
        "   and album.albumid=title.albumid and album.main=1 and album.deleted = 0 "
        "   and artist.artistid=title.artistid and artist.main=1 and artist.deleted = 0 "
        "   and folders.folderid=album.folderid and folders.deleted = 0");
}

void TDirectoryExport::AddRecentFolder(QStringList& folders, const QString& folder)
{
    // A leading "&" is dropped before the comparison, so "&/media/x" is found as "/media/x" and
    // not entered twice.
    QString f = folder;
    if (f.startsWith(QLatin1Char('&')))
        f.remove(0, 1);
    const int at = int(folders.indexOf(f));
    // An entry among the first nine keeps its place, so the list does not reshuffle on each use. A
    // new folder, or one found at index 9 or later, goes to the front, and the list is then cut to
    // ten.
    if (at < 0 || at > 8) {
        if (at >= 0)
            folders.removeAt(at);
        folders.prepend(f);
    }
    while (folders.size() > 10)
        folders.removeLast();
}

void TDirectoryExport::Idle()
{
    if (OnIdle)
        OnIdle();
}

void TDirectoryExport::Cancel()
{
    // Run looks at this flag again after each Idle, so Cancel may be called from the OnIdle
    // callback. m_programs is still null before the first run, hence the check below.
    m_cancelled = true;
    for (auto it = m_transcoders.cbegin(); it != m_transcoders.cend(); ++it)
        static_cast<TTransCoderThread*>(it.key())->Cancel();
    // The encoders in hand end now instead of finishing files that are
    // dropped anyway; none starts for this run after it.
    if (m_programs)
        m_programs->EndAll();
}

// Returns once no more than atMost encoders are left. The number falls only when TranscoderDone
// takes a job out of m_transcoders, so the loop has to let the threads deliver their calls while
// it waits. A terminating application ends the wait early, whatever is still running.
void TDirectoryExport::WaitForTranscoders(int atMost)
{
    // Waiting for a free encoder ends with a cancel; the final wait does not,
    // so that no encoder calls back into a finished run.
    while (m_transcoders.size() > atMost && !IsApplicationTerminating()) {
        if (atMost > 0 && m_cancelled)
            break;
        Idle();
        TMkThread::WaitForSynchronize(50);
    }
}

void TDirectoryExport::AddFailure(const QString& text)
{
    // Failures and FailCount grow together here. Encoder errors do not pass through this method;
    // they are collected in TranscodeErrors.
    WriteLog(kSender, LOG_INFO, text);
    Failures << text;
    ++FailCount;
}

// Returns false only when the device could not be prepared or a title was no longer found, with
// the reason in Error. A cancelled run and one with failed titles both return true, so callers
// have to look at Failures and TranscodeErrors as well.
bool TDirectoryExport::Run(const QString& folder)
{
    Error.clear();
    Failures.clear();
    FailCount = 0;
    TranscodeErrors.clear();
    ExportedFiles.clear();
    m_device.reset();
    m_folderPaths.clear();
    m_picturesDone.clear();
    m_maskFolderSeen = false;
    m_cancelled = false;
    // Each run gets a new group, because after EndAll the old one starts no more programs. The
    // threads share ownership of it.
    m_programs = std::make_shared<TProgramGroup>();

    QString root = folder;
    // From here on a non-null m_device means that target paths are paths on the device, which
    // ordinary file functions must not be used on. It is reset when the preparation fails, so no
    // later step takes a half-prepared device for a usable one.
    if (TPortableDeviceManager::IsPortableDevicePath(folder)) {
        m_device = std::make_unique<TPortableDeviceManager>();
        QString dest;
        bool ok = false;
        try {
            ok = m_device->PrepareDestination(folder, dest, OnStatus);
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("PrepareDestination ") + folder, &e);
        }
        if (!ok) {
            Error = m_device->LastError.isEmpty() ? Tr("Das Gerät konnte nicht vorbereitet werden.") : m_device->LastError;
            m_device.reset();
            return false;
        }
        root = dest;
    }
    // Kept without the dot, which is added wherever a file name is built. WAV output overrides the
    // configured extension, and an empty one becomes "mp3".
    m_targetExtension = Options.TranscodeToWavOnExport ? QStringLiteral("wav") : TTranscoder::NormalizeExtension(Options.Extension);
    if (m_targetExtension.isEmpty())
        m_targetExtension = QStringLiteral("mp3");
    // When the check below finds no encoder the run does not fail: the titles are copied in their
    // source format.
    m_transcode = Options.TranscodeOnExport;
    // A command line of another encoder names its own program; the MP3
    // encoder is looked for (and offered to be set up) when it is the one.
    if (m_transcode && !Options.TranscodeToWavOnExport &&
        (Options.CommandLine.trimmed().isEmpty() || Options.CommandLine.contains(QLatin1String("lame"), Qt::CaseInsensitive)) &&
        !TLameAccess::CheckAvailable())
        m_transcode = false;
    // This changes the flags that SetNode sets, and they stay cleared after the run. Folders
    // written into the file name mask are still created.
    if (Options.ExportNoSubfolder) {
        FolderPath = false;
        ArtistLevel = false;
        AlbumLevel = false;
    }
    m_root = root;
    // Folder and file names are appended to the root without a separator, so it has to end in a
    // slash.
    if (!m_root.endsWith(QLatin1Char('/')))
        m_root += QLatin1Char('/');
    // Has to be a named local: its destructor restores the limits at the end of Run, after all
    // names have been built.
    const TLengthSettings lengths(Options.ExportFileLen);
    if (Options.ExportEmptyDir && !m_device)
        EmptyDirectory(m_root, true, false);

    const int count = int(Titles.size());
    if (OnProgress)
        OnProgress(0, count);
    QElapsedTimer clock;
    clock.start();
    bool stopped = false;
    for (int i = 0; i < count && !m_cancelled; ++i) {
        Idle();
        // Idle may have led to a Cancel, so the flag is tested again before a new title is begun.
        if (m_cancelled)
            break;
        try {
            ExportTitle(Titles[i].first, Titles[i].second, i + 1, count);
        } catch (const EMelomark& e) {
            // A title that left the library stops the run; what is copied stays.
            Error = e.message();
            LogException(kSender, QStringLiteral("ExportToDirectory"), &e);
            stopped = true;
            break;
        }
        if (OnProgress)
            OnProgress(i + 1, count);
        const qint64 elapsed = clock.elapsed();
        // Time left is projected from the titles done so far: 20 of 100 after 10000 ms give 10000
        // * 100 / 20 = 50000 in total and 40000 left. Nothing is shown in the first five seconds
        // or when five seconds or less remain. The division turns milliseconds into the fraction
        // of a day that the formatter takes.
        if (elapsed > 5000 && OnStatus) {
            const qint64 total = elapsed * count / (i + 1);
            const qint64 remaining = total - elapsed;
            if (remaining > 5000)
                OnStatus(Tr("Verbleibende Zeit: %1").arg(FormatDaysAndTime(double(remaining) / 86400000.0)));
        }
    }
    // Must come before the device is reset, since TranscoderDone uploads finished files through
    // m_device. It runs after a cancel or a stopped run too.
    WaitForTranscoders(0);
    // The threads are gone; whatever they started is ended and reaped before
    // the run reports its end.
    m_programs->EndAll();
    if (m_device)
        m_device.reset();
    // The pair -1, -1 tells the receiver that the progress is over; real steps run from 0 to
    // count.
    if (OnProgress)
        OnProgress(-1, -1);
    if (OnStatus)
        OnStatus(Tr("Export beendet."));
    return !stopped;
}

QString TDirectoryExport::FolderPathOf(int folderId)
{
    // Once a mask with folders has been seen, the library path is left out for the rest of the
    // run. ExportTitle sets that flag before it calls this, so it already holds for the title that
    // carries the mask.
    if (!FolderPath || m_maskFolderSeen)
        return QString();
    // Titles of one library folder share its path, so it is looked up once per run and folder id;
    // empty paths are cached as well.
    auto it = m_folderPaths.constFind(folderId);
    if (it != m_folderPaths.constEnd())
        return it.value();
    QString path = TMerge::GetFolderPath(folderId);
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    m_folderPaths.insert(folderId, path);
    return path;
}

// Builds the part of the path below the root and the library folder, from the folder's own
// settings and the levels chosen in SetNode. A non-empty maskPath carries the folder part of the
// export mask. Backslashes in the result become slashes, as the rest of the class splits paths at
// slashes.
QString TDirectoryExport::TitleFolder(TDebugAdoQuery& row, int trackId, const QString& maskPath)
{
    TSettings* s = GlobalSettings();
    const bool sampler = Int(row, "sampler") != 0;
    const QString artist = CutAtDoubleColon(Str(row, "artistname"));
    // Subcategories need the folder's setting and no file system view. They also need the artist
    // level, or a sampler at album level: starting from an album node, where ArtistLevel is off,
    // only samplers get them.
    const bool subCategories =
        Int(row, "Subcategories") != 0 && !FileSystemView && (ArtistLevel || (AlbumLevel && sampler));
    const int year = Int(row, "ID3Year");
    const int discNumber = Int(row, "discnumber");
    const int discCount = Int(row, "disccount");
    const TMerge::TTitlePathParams p = TMerge::FillTitlePathParams(
        trackId, artist, AlbumValue(Str(row, "albumname")), Str(row, "albumartist"), Str(row, "genre"),
        year > 0 ? QString::number(year) : QString(), Str(row, "conductor"), Str(row, "composer"), Str(row, "orchestra"),
        Str(row, "comment"), Str(row, "remixartist"), s ? (sampler ? s->MaskAlbumSampler : s->MaskAlbum) : QStringLiteral("%album%"),
        s ? s->MaskArtist : QStringLiteral("%artist%"), discNumber, discCount, Int(row, "useGenre") != 0,
        Int(row, "IncludeArtist") != 0 && ArtistLevel, Int(row, "IncludeAlbum") != 0 && AlbumLevel, subCategories,
        s && s->UseAnsiEncodingForFilename, sampler,
        TMerge::DiscNumberIfMultiDisc(discNumber, discCount) > 0 && s ? s->UseSubfolderForMultiDiscAlbum : 0,
        s ? s->UnknownArtist : QString(), maskPath, Int(row, "complete") != 0, Int(row, "reviewed") != 0,
        Str(row, "artistmbid").toLatin1(), Str(row, "artistdgid").toLatin1(), Str(row, "albummbid").toLatin1(),
        Str(row, "albumdgid").toLatin1());
    QString path = m_merge->ExpandNamingMask(p);
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

bool TDirectoryExport::MakeFolder(const QString& folder)
{
    if (m_device)
        return m_device->forceDirectories(folder);
    return QDir().mkpath(folder);
}

// Copies one title and passes it on by the way that fits the destination. A title without exactly
// one row throws outside the try block and so ends the run, while errors in naming, copying or
// tagging inside it become a failure entry and the next title follows.
void TDirectoryExport::ExportTitle(const QString& source, int trackId, int number, int count)
{
    Q_UNUSED(count);
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = TitleQueryText();
    q->Params = {trackId};
    q->Open();
    if (q->RecordCount() != 1)
        throw EMelomark(QStringLiteral("track id=%1 not found (%2)").arg(trackId).arg(q->RecordCount()));
    TSettings* s = GlobalSettings();
    const bool sampler = Int(*q, "sampler") != 0;
    // The mask is chosen in three steps: the export's own, then the general one from the settings,
    // then "%title%". A mask of blanks counts as empty.
    QString templ = sampler ? Options.MaskSampler : Options.MaskNormal;
    if (templ.trimmed().isEmpty())
        templ = s ? (sampler ? s->MaskSampler : s->MaskStandard) : QStringLiteral("%title%");
    templ.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString maskPath;
    if (templ.contains(QLatin1Char('/'))) {
        // Splits at the last slash: "%artist%/%album%/%title%" gives the folder part
        // "%artist%/%album%/" and leaves "%title%" for the file name.
        maskPath = templ.left(templ.lastIndexOf(QLatin1Char('/')) + 1);
        templ = templ.mid(maskPath.size());
        // From now on the template lays out the folders itself.
        m_maskFolderSeen = true;
    }
    const QString ext = LowerExtension(source);
    const QString folder = m_root + FolderPathOf(Int(*q, "folderid")) + TitleFolder(*q, trackId, maskPath);
    QString target;
    try {
        const QString artist = CutAtDoubleColon(Str(*q, "artistname"));
        const int year = Int(*q, "ID3Year");
        // The length of the extension goes in with the values, because the extension is appended
        // only afterwards. The argument number is the title's position in this run, counted from
        // 1, not its track number.
        const TFormatFilenameParams f = MakeFormatFilenameParams(
            templ, trackId, artist, AlbumValue(Str(*q, "albumname")), Str(*q, "albumartist"), Str(*q, "trackname"),
            Int(*q, "tracknumber"), Int(*q, "trackcount"), number, Int(*q, "discnumber"), Int(*q, "disccount"), Str(*q, "genre"),
            year > 0 ? QString::number(year) : QString(), Str(*q, "conductor"), Str(*q, "composer"), Str(*q, "orchestra"),
            Str(*q, "remixartist"), Str(*q, "comment"), Int(*q, "bitrate"), Int(*q, "estimatedbitrate"), int(ext.size()),
            s && s->UseAnsiEncodingForFilename, sampler, Str(*q, "artistmbid").toLatin1(), Str(*q, "artistdgid").toLatin1(),
            Str(*q, "albummbid").toLatin1(), Str(*q, "albumdgid").toLatin1(), Int(*q, "complete") != 0, Int(*q, "reviewed") != 0);
        target = TMerge::TruncateFileName(folder + FormatFilename(f) + ext, s ? s->MaxTotalLen : 255);
        const bool folderMade = MakeFolder(folder);
        // errno is read at once, before any further call can overwrite it.
        int error = folderMade ? 0 : errno;
        // A copy that has the target type already is only re-encoded when asked.
        const bool encode = m_transcode && (Options.TranscodeMp3OnExport || ext != QLatin1Char('.') + m_targetExtension);
        // A plain copy is made and tagged under a name of its own beside the
        // target and takes the target's name only when it is complete: a
        // folder that runs full keeps no half-written title under its name.
        const bool beside = !m_device && !encode;
        // For an encoding the copy keeps the target's name with the source's extension and serves
        // as the encoder's input. On the way to a device it is a local temporary file. The name
        // used beside the target can be the same for every title, since each is renamed or removed
        // before the next one starts; the process id keeps two running programs apart.
        QString copy = target;
        if (m_device)
            copy = CreateTempFileName(ext);
        else if (beside)
            copy = FolderOf(target) + QStringLiteral(".~mmk-export-%1%2").arg(QString::number(QCoreApplication::applicationPid()), ext);
        bool copied = false;
        // An empty copy name means that no temporary name was available. The error is then still 0
        // and is reported as ENOENT below.
        if (folderMade && !copy.isEmpty()) {
            copied = CopyFileWithProgress(source, copy, false);
            if (!copied)
                error = LastCopyFileError;
        }
        if (copied) {
            // A format without tags leaves the copy as it is (no error).
            SetTagsToFile(copy, *q, &error);
            // The rename needs both names in one folder, as it cannot cross file systems. It
            // replaces an existing target in one step, so until then an earlier export of the
            // title stays intact, also when copying or tagging fails.
            if (error == 0 && beside && std::rename(QFile::encodeName(copy).constData(), QFile::encodeName(target).constData()) != 0)
                error = errno;
            if (error != 0) {
                QFile::remove(copy);
                copied = false;
            }
        }
        if (!copied) {
            AddFailure(Tr("Fehler: Datei konnte nicht kopiert werden.") + QLatin1Char('"') + source + QStringLiteral("\" --> \"") + target +
                       QStringLiteral("\": ") + GetOSErrorText(error ? error : ENOENT));
        } else {
            if (encode) {
                // Leaves one processor's place for the encoder about to start: with four
                // processors it waits until at most three are running, with one until none is.
                WaitForTranscoders(qMax(1, GetProcessorCount()) - 1);
                // Only the extension is exchanged, so "Song.flac" becomes "Song.mp3".
                const QString encoded = target.left(target.size() - ext.size()) + QLatin1Char('.') + m_targetExtension;
                if (m_cancelled) {
                    if (m_device)
                        QFile::remove(copy);
                } else {
                    StartTranscoder(copy, source, encoded);
                }
            } else if (m_device) {
                if (Upload(copy, target, kAudioType))
                    ExportedFiles << target;
                // The temporary file goes whether or not the upload worked; Upload has already
                // recorded a failure.
                QFile::remove(copy);
            } else {
                ExportedFiles << target;
            }
        }
    } catch (const std::exception& e) {
        const QString text = Tr("Fehler: Datei konnte nicht kopiert werden.") + QStringLiteral(" \"") + source + QStringLiteral("\" --> \"") +
                             target + QStringLiteral("\": ") + QString::fromUtf8(e.what());
        LogException(kSender, text, &e);
        AddFailure(text);
    }
    if (Options.ExportMetadata) {
        // Artist and album of the title, each with its key prefix, its id column and its data type
        // in the metadata table. An id that is NULL reads as -1 and is skipped.
        const struct {
            const char* Prefix;
            const char* Column;
            int Type;
            int Id;
        } owners[] = {{"AR", "artistid", 1, Int(*q, "artistid", -1)}, {"AL", "albumid", 2, Int(*q, "albumid", -1)}};
        for (const auto& o : owners) {
            if (o.Id == -1)
                continue;
            // Pictures are exported once per owner and target folder, whatever the case of the
            // folder name. The key for artist 12 is "AR12", a tab and the folder; it is entered
            // before the export, so a failed attempt is not repeated for every further title.
            const QString key = QString::fromLatin1(o.Prefix) + QString::number(o.Id) + QLatin1Char('\t') + folder.toLower();
            if (m_picturesDone.contains(key))
                continue;
            m_picturesDone.insert(key);
            ExportMetadata(QString::fromLatin1(o.Column), o.Type, o.Id, folder);
        }
    }
}

// Puts a local file on the device in place of an object already at that path. It records its own
// failures, so callers only need the result, and it leaves the local file for the caller to
// remove.
bool TDirectoryExport::Upload(const QString& localFile, const QString& devicePath, const QString& contentType)
{
    try {
        const QString existing = m_device->getObjectID(devicePath);
        // The old object has to go first; if it cannot be deleted, nothing is uploaded and it
        // stays.
        if (!existing.isEmpty() && !m_device->deleteObject(existing, false)) {
            AddFailure(Tr("Eine Datei konnte nicht gelöscht werden.") + QStringLiteral(" \"") + devicePath + QLatin1Char('"'));
            return false;
        }
        QString newId;
        m_device->CreateObjectWithContent(m_device->GetFolderObjectID(FolderOf(devicePath)), localFile, newId, {}, contentType,
                                          NameOf(devicePath), NameOf(devicePath));
        // An empty id after the call means that the device did not create the object.
        if (newId.isEmpty()) {
            AddFailure(Tr("Fehler: Datei konnte nicht kopiert werden.") + QStringLiteral(" \"") + devicePath + QLatin1Char('"'));
            return false;
        }
    } catch (const std::exception& e) {
        AddFailure(QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

void TDirectoryExport::StartTranscoder(const QString& copy, const QString& source, const QString& target)
{
    // The encoder writes beside the copy (on a device: a local temporary
    // file that is uploaded when it is done) and removes the copy.
    // Re-encoding into the copy's own name goes through a name beside it.
    QString output = target;
    if (m_device)
        output = CreateTempFileName(QLatin1Char('.') + m_targetExtension);
    else if (output == copy)
        output = FolderOf(target) + QStringLiteral(".~mmk-encode-%1.%2").arg(m_transcoders.size() + 1).arg(m_targetExtension);
    // The thread object frees itself when it ends, so nothing here deletes it. m_transcoders uses
    // its address only as the key to the job.
    auto* t = new TTransCoderThread;
    t->SourceFile = copy;
    t->TargetFile = output;
    t->LookupName = source;
    t->CommandLine = Options.TranscodeToWavOnExport ? QString() : Options.CommandLine;
    t->ReencodeSameFormat = Options.TranscodeMp3OnExport;
    t->WriteWav = Options.TranscodeToWavOnExport;
    t->DeleteSource = copy != output;
    t->FreeOnTerminate = true;
    t->Programs = m_programs;
    // The callback holds a bare pointer to this object, which is why the destructor waits for the
    // threads.
    t->OnTerminate = [this](TMkThread* sender) { TranscoderDone(sender); };
    // Entered before the start, because TranscoderDone throws for a thread it does not find.
    m_transcoders.insert(t, TJob{copy, output, target});
    t->Start();
}

void TDirectoryExport::TranscoderDone(TMkThread* thread)
{
    const auto it = m_transcoders.find(thread);
    if (it == m_transcoders.end())
        throw EMelomark(QStringLiteral("Thread not found (3)"));
    // The job is copied out and its entry erased before anything else, so the number
    // WaitForTranscoders watches falls on every path below, including failures and cancels.
    const TJob job = it.value();
    m_transcoders.erase(it);
    auto* t = static_cast<TTransCoderThread*>(thread);
    if (m_cancelled) {
        if (job.Output != job.Source) {
            QFile::remove(job.Output);
            // An ended encoder did not take its input copy away: it is no
            // file the export promised either.
            if (!t->LastSucceeded())
                QFile::remove(job.Source);
        }
        return;
    }
    if (!t->LastSucceeded()) {
        const QString message = t->LastMessage();
        // An encoder that failed without a message is listed by its target path, so that the error
        // still names the title.
        TranscodeErrors << (message.isEmpty() ? job.Target : message);
        return;
    }
    if (!m_device) {
        // The names differ here only when a file was re-encoded into its own name. QFile::rename
        // does not overwrite, so whatever still has the target name is removed first.
        if (job.Output != job.Target) {
            QFile::remove(job.Target);
            if (!QFile::rename(job.Output, job.Target)) {
                AddFailure(Tr("Fehler: Datei konnte nicht kopiert werden.") + QStringLiteral(" \"") + job.Output + QStringLiteral("\" --> \"") +
                           job.Target + QLatin1Char('"'));
                return;
            }
        }
        ExportedFiles << job.Target;
        return;
    }
    // For a device the encoded file is local and becomes an export only with the upload;
    // afterwards it is removed in either case.
    if (Upload(job.Output, job.Target, kAudioType))
        ExportedFiles << job.Target;
    QFile::remove(job.Output);
}

// Copies the pictures stored for an artist or album next to the titles. Problems are at most
// logged and do not count as failed titles.
void TDirectoryExport::ExportMetadata(const QString& idColumn, int dataType, int id, const QString& targetFolder)
{
    try {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        // idColumn is one of two fixed column names, never outside input.
        q->SQL = QStringLiteral("select * from metadata  where ") + idColumn +
                 QStringLiteral("=?   and datatype=?   and deleted = 0  order by main desc");
        q->Params = {id, dataType};
        q->Open();
        int handled = 0;
        // At most five pictures are taken, and the main ones sort first. Rows without a file name
        // or with another file type do not use up the five.
        while (!q->Eof() && handled < 5) {
            QString file = Str(*q, "filename");
            if (file.isEmpty())
                file = Str(*q, "sourcefilename");
            // Moves on before the checks, so that the continue below cannot stay on the same row
            // forever; the file name has been read by then.
            q->Next();
            if (file.isEmpty() || !IsImageExtension(LowerExtension(file)))
                continue;
            ++handled;
            const QString target = targetFolder + NameOf(file);
            if (m_device) {
                QString newId;
                m_device->CreateObjectWithContent(m_device->GetFolderObjectID(targetFolder), file, newId, {}, kPictureType, NameOf(file),
                                                  NameOf(file));
            } else if (QFileInfo(file).absoluteFilePath() != QFileInfo(target).absoluteFilePath()) {
                CopyFileWithProgress(file, target, false);
            }
        }
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("exportmetadata(%1,%2,%3,%4)").arg(idColumn).arg(dataType).arg(id).arg(targetFolder), &e);
    }
}

// Returns true only when the tags were written. The value in writeError tells what the caller
// should do with the copy: it is set when the file may be damaged or the disk is full, and stays 0
// when the format has no tags or the file may not be written, so that such a copy is kept.
bool TDirectoryExport::SetTagsToFile(const QString& file, TDebugAdoQuery& row, int* writeError)
{
    TSettings* s = GlobalSettings();
    if (writeError)
        *writeError = 0;
    try {
        QString artist = Str(row, "artistname");
        if (artist.isEmpty())
            artist = Tr("Unbekannter Interpret");
        QString album = Str(row, "albumname");
        if (album.isEmpty())
            album = Tr("Unbekanntes Album");
        QString albumTag = AlbumValue(album);
        // The test uses the library's album name, before its disc part is rewritten. With the
        // setting on, an unknown album gets an empty tag value instead of a placeholder.
        if (s && s->UnknownAlbumHandling && IsUnknownAlbum(album))
            albumTag.clear();
        TID3Access tags;
        tags.SetFileName(file);
        tags.Setactive(true);
        TID3AccessBase* a = tags.GetAccess();
        if (!a || !a->Valid) {
            tags.Setactive(false);
            WriteLog(kSender, LOG_WARN, QStringLiteral("SetTagsToFile(%1): no tags in this format").arg(file));
            return false;
        }
        const bool sampler = Int(row, "sampler") != 0;
        const auto field = [&](const std::function<void()>& set) {
            try {
                set();
            } catch (const std::exception& e) {
                // One field that does not fit the format does not stop the others.
                LogException(kSender, QStringLiteral("SetTagsToFile(%1)").arg(file), &e);
            }
        };
        // The copy holds the source's own values: one the library keeps in a
        // narrower form (a name cut to 255 characters, blanks trimmed) stays
        // as the source has it, unless it was edited.
        const QString artistText = FileValueUnlessEdited(artist, a->Artist, true);
        const QString albumText = FileValueUnlessEdited(albumTag, a->Album, true);
        const QString comment = FileValueUnlessEdited(Str(row, "comment"), a->Comment);
        const QString composer = FileValueUnlessEdited(Str(row, "composer"), a->Composer);
        // All values are read before the first setter runs, so each comparison sees what the
        // source file held. The table is walked twice, once to set the fields and once to work out
        // the room needed; a text field set outside it has to be added to that sum, as albumArtist
        // is.
        const struct {
            void (TID3AccessBase::*Set)(const QString&);
            QString Value;
        } texts[] = {
            {&TID3AccessBase::SetArtist, artistText},
            {&TID3AccessBase::SetAlbum, albumText},
            {&TID3AccessBase::SetTitle, FileValueUnlessEdited(Str(row, "trackname"), a->Title)},
            {&TID3AccessBase::SetGenre, FileValueUnlessEdited(Str(row, "genre"), a->Genre)},
            {&TID3AccessBase::SetConductor, FileValueUnlessEdited(Str(row, "conductor"), a->Conductor)},
            {&TID3AccessBase::SetRemixArtist, FileValueUnlessEdited(Str(row, "remixartist"), a->RemixArtist)},
            {&TID3AccessBase::SetLyrics, FileValueUnlessEdited(Str(row, "lyrics"), a->Lyrics)},
            {&TID3AccessBase::SetComposer, composer},
            {&TID3AccessBase::SetOrchestra, FileValueUnlessEdited(Str(row, "orchestra"), a->Orchestra)},
            {&TID3AccessBase::SetComment, comment},
        };
        for (const auto& t : texts)
            field([&] { (a->*t.Set)(t.Value); });
        field([&] { a->SetGenreID(Int(row, "genreid", 255)); });
        field([&] { a->SetTrackNumber(Int(row, "tracknumber")); });
        field([&] { a->SetDiscNumber(Int(row, "discnumber")); });
        field([&] { a->SetDiscCount(Int(row, "disccount")); });
        field([&] { a->SetYear(Int(row, "ID3Year")); });
        field([&] { a->SetRating(Int(row, "rating", -1)); });
        field([&] { a->SetCompilation(sampler); });
        const int trackCount = Int(row, "trackcount");
        // A count below the track number cannot be right: for track 12 with a library count of 10
        // the file's own count stays.
        if (trackCount >= a->TrackNumber)
            a->TrackCount = trackCount;
        // Made up from the values the copy gets, so that an album artist
        // taken from the artist is the artist as the copy has it.
        QString albumArtist;
        if (sampler)
            TMerge::ResolveAlbumArtistCompilation(albumText, artistText, albumArtist, comment, composer);
        else
            TMerge::ResolveAlbumArtistAlbum(albumText, artistText, albumArtist, comment, composer);
        albumArtist = FileValueUnlessEdited(albumArtist, a->AlbumArtist);
        field([&] { a->SetAlbumArtist(albumArtist); });
        // The tag writer grows the file in place and does not notice a write
        // that finds the disk full (the file is left cut short): room for the
        // largest tag these values make (at most 3 bytes a character in any
        // of the tag formats' encodings) is set aside first. A file that may
        // not be written (a copy of a read-only source) stays as it is.
        const bool writable = ::access(QFile::encodeName(file).constData(), W_OK) == 0;
        // Ten texts and an album artist of 20 characters each give 16384 + 11 * (60 + 64) = 17748
        // bytes.
        qint64 tagBytes = kTagRoomSlack + 3 * albumArtist.size() + 64;
        for (const auto& t : texts)
            tagBytes += 3 * t.Value.size() + 64;
        // Stops before anything is written, so a full disk shows up as an error here and not as a
        // truncated file. ExportTitle then removes the copy and reports the title.
        if (const int error = writable ? ReserveRoom(file, tagBytes) : 0) {
            tags.Setactive(false);
            WriteLog(kSender, LOG_WARN, QStringLiteral("SetTagsToFile(%1): no room for the tags: %2").arg(file, GetOSErrorText(error)));
            if (writeError)
                *writeError = error;
            return false;
        }
        const bool ok = a->Commit(true);
        tags.Setactive(false);
        // Must follow the commit, since ReleaseRoom goes by the size the file has after the write.
        if (writable)
            ReleaseRoom(file);
        if (!ok) {
            WriteLog(kSender, LOG_WARN, QStringLiteral("SetTagsToFile(%1): tags not written").arg(file));
            // A failed write counts as an error only if the file could be written at all; a
            // read-only copy stays, with the tags of its source.
            if (writeError && writable)
                *writeError = EIO;
        }
        return ok;
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("SetTagsToFile(") + file + QLatin1Char(')'), &e);
        if (writeError)
            *writeError = EIO;
    }
    return false;
}

QString TDirectoryExport::ResultMessage() const
{
    // An empty text means that there is nothing to report. FailCount covers copies and uploads,
    // while encoder errors are listed separately below the count.
    if (FailCount < 1 && TranscodeErrors.isEmpty())
        return QString();
    QStringList errors = TranscodeErrors;
    // Up to five errors are shown in full. With eight, the first four are followed by a line for
    // the other four, so the list never exceeds five lines.
    if (errors.size() > 5) {
        const int others = int(errors.size()) - 4;
        errors = errors.mid(0, 4);
        errors << Tr("(+ %1 weitere)").arg(QLocale().toString(others));
    }
    QString text = Tr("%1 Titel konnte(n) nicht kopiert werden.").arg(FailCount);
    if (!errors.isEmpty())
        text += QStringLiteral("\n\n") + Tr("Beim Transcodieren sind folgende Fehler aufgetreten:") + QLatin1Char('\n') +
                errors.join(QLatin1Char('\n'));
    return text;
}

QString TDirectoryExport::FailureFileName()
{
    return GetApplicationDataFolder() + QStringLiteral("ExportFailed.txt");
}

QString TDirectoryExport::SaveFailures() const
{
    const QString name = FailureFileName();
    QString text;
    for (const QString& line : Failures)
        text += line + QStringLiteral("\r\n");
    // The file is UTF-16 with a byte order mark for little endian, and lines end in CR LF. utf16()
    // delivers the machine's own byte order, so the mark fits on little-endian machines; each unit
    // takes two bytes, hence the doubled size.
    QByteArray bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    try {
        TPlaylistTool::ReplaceFile(name, bytes, false, false);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("SaveFailures"), &e);
        // An empty name tells the caller that no list was written.
        return QString();
    }
    return name;
}
