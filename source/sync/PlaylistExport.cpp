/*
 * Copies the tracks named by an M3U or PLS playlist into a folder or onto a portable device, names
 * them by a template, and can transcode them and write a new playlist beside them. Run resets its
 * state and calls ExportEntries, which reads the list and walks it in order. An entry goes
 * straight to CopyToTarget, or first through an encoder thread whose end calls TranscoderDone,
 * which then calls CopyToTarget. The map m_transcoders ties these paths together: a job is entered
 * before its thread starts and leaves in TranscoderDone, and WaitForTranscoders watches its size.
 * Run does not call CheckStart itself, so target and playlist have to be checked beforehand.
 */
#include "sync/PlaylistExport.h"

#include "core/AppFolders.h"
#include "core/Errors.h"
#include "core/FilenameTemplate.h"
#include "core/FolderCleanup.h"
#include "core/ExecuteProgram.h"
#include "core/Logging.h"
#include "core/MkThread.h"
#include "core/PathUtils.h"
#include "core/ProgramState.h"
#include "core/Registry.h"
#include "core/SystemUtils.h"
#include "core/Translator.h"
#include "database/DBRegistry.h"
#include "database/Settings.h"
#include "import/Merge.h"
#include "media/Transcoder.h"
#include "media/TranscoderThread.h"
#include "player/PlaylistTool.h"
#include "sync/PortableDeviceManager.h"
#include "tags/ID3Access.h"
#include "tags/ID3AccessBase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <cstdio>

namespace {

const char* const kSender = "TPlaylistExport";
const QString kSection = QStringLiteral("Settings");
const QString kTranscodeSection = QStringLiteral("Settings\\PlaylistExport\\Transcode");
// Handed to CreateObjectWithContent as the type of an uploaded track; kPlaylistType takes the same
// place for the uploaded list.
const QString kAudioType = QStringLiteral("{4AD2C85E-5E2D-45E5-8864-4F229E3C6CF0}");
const QString kPlaylistType = QStringLiteral("{1A33F7E4-AF13-48F5-994E-77369DFE04A3}");
// Longer target names are not tried.
constexpr int kMaxTargetName = 2000;

const TTranslator Tr("TExportPlaylistForm");

// Folders and names are joined by plain concatenation in this code, so a folder string must end
// with a slash before a name is added.
QString WithSlash(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// Keeps the dot and the case: "Song.MP3" gives ".MP3" and "a.b.flac" gives ".flac". A name without
// a dot, or with its last dot in first place such as ".hidden", has no extension here. Callers
// that compare must therefore ignore case or lower the result.
QString DotExtension(const QString& path)
{
    const QString name = TPlaylistTool::NameOfPath(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.mid(dot) : QString();
}

// The tag facade opened on one file under the shared tag lock.
class TTagsOf {
public:
    TTagsOf(const QString& file) : m_file(file)
    {
        m_tags.lock(this, "ExportPlaylist", m_ticket);
        // The exception stays inside the constructor on purpose: if it left, the destructor would
        // not run and the tag lock taken above would never be given back. A failed read shows
        // later as a null result of Access.
        try {
            m_tags.SetFileName(file);
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("Tags of \"%1\" not read").arg(file), &e);
        }
    }
    ~TTagsOf()
    {
        // An exception leaving a destructor would end the program, and it would also skip the
        // unlock below.
        try {
            m_tags.Setactive(false);
        } catch (...) {
            LogCaught();
        }
        m_tags.unlock(m_ticket, this);
    }
    // Null means that no usable tag is at hand. The name is compared as well, because after a
    // failed SetFileName the facade need not stand on this file. The pointer belongs to m_tags and
    // must not be used once this object is gone.
    TID3AccessBase* Access()
    {
        TID3AccessBase* a = m_tags.GetAccess();
        return a && a->Valid && m_tags.FileName == m_file ? a : nullptr;
    }

private:
    TID3Access m_tags;
    QString m_file;
    QString m_ticket;
};

// The tag layer opens the file as audio: it knows its format and finds
// sound in it.
bool IsMusicFile(const QString& file)
{
    // A pipe or a device (a FIFO, /dev/zero) is never opened: reading it
    // could wait or run for ever.
    if (!QFileInfo(file).isFile())
        return false;
    TTagsOf tags(file);
    const TID3AccessBase* a = tags.Access();
    // A valid tag alone is not enough: a file with neither a sample rate nor a duration is
    // refused. One of the two suffices, since a format may report just one of them.
    return a && (a->SampleRate > 0 || a->Duration > 0);
}

// Runs fn with the settings' name lengths set for the export, restoring
// them afterwards (also on an exception).
class TLengthSettings {
public:
    // The values are changed in the global settings object itself, so other readers see them too
    // while this object lives. The length is clamped once more after CheckMaxLen: 10 becomes 20
    // and 259 becomes 255.
    TLengthSettings(int fileLen)
    {
        if ((m_settings = GlobalSettings())) {
            m_dir = m_settings->MaxDirLen;
            m_file = m_settings->MaxFilenameLen;
            m_settings->MaxDirLen = 243;
            m_settings->MaxFilenameLen = qBound(20, fileLen, 255);
        }
    }
    ~TLengthSettings()
    {
        // Without global settings nothing was saved in the constructor, so there is nothing to put
        // back.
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

// Copies beside the target and renames over it, so that a failed copy never
// leaves a broken file under the target's name.
bool CopyFileOver(const QString& source, const QString& target)
{
    // A short name of its own: the target's name may already be as long as
    // the file system allows.
    const QString part = TPlaylistTool::FolderOfPath(target) +
                         QStringLiteral(".~mmk-export-%1.part").arg(QCoreApplication::applicationPid());
    // QFile::copy refuses an existing target, so a remnant under this name has to go first. The
    // name depends on the folder and the process id alone; two copies into one folder must
    // therefore not run at the same time within a process.
    QFile::remove(part);
    if (!QFile::copy(source, part)) {
        QFile::remove(part);
        return false;
    }
    // The copy takes over the permissions of its source. Without the write bit, a read-only source
    // would give a copy whose track number CopyToFolder could not write.
    QFile(part).setPermissions(QFile(part).permissions() | QFileDevice::WriteOwner);
    // QFile::rename would refuse an existing target, while rename of the C library replaces it on
    // POSIX systems. Both names lie in one folder, so no move between file systems is needed.
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(part);
        return false;
    }
    return true;
}

} // namespace

// ---- settings -----------------------------------------------------------------------

TPlaylistExportSettings TPlaylistExportSettings::Load()
{
    // The object starts with the defaults of the struct; Template and TargetPlaylistName are
    // passed on as fallbacks, so a missing entry leaves them unchanged. MaxLen is taken as stored,
    // and Run clamps it.
    TPlaylistExportSettings s;
    s.Template = TDBRegistry::ReadString(kSection, QStringLiteral("ExpLibFmt"), s.Template);
    s.Source = TDBRegistry::ReadString(kSection, QStringLiteral("ExpLibSource"), QString());
    s.Target = TDBRegistry::ReadString(kSection, QStringLiteral("ExpLibTarget"), QString());
    s.MaxLen = TDBRegistry::ReadInteger(kSection, QStringLiteral("ExpLibLen"), 255);
    s.CreateTargetPlaylist = TDBRegistry::ReadBool(kSection, QStringLiteral("ExpLibCreateTargetPlaylist"), true);
    s.TargetPlaylistName = TDBRegistry::ReadString(kSection, QStringLiteral("ExpLibTargetPlaylistName"), s.TargetPlaylistName);
    s.LAMEQuality = RegistryReadIntegerDefault(kTranscodeSection, QStringLiteral("LAMEQualityExport"), 2);
    s.Transcode = RegistryReadBoolDefault(kTranscodeSection, QStringLiteral("TranscodeOnExport"), false);
    s.TranscodeSameType = RegistryReadBoolDefault(kTranscodeSection, QStringLiteral("TranscodeMp3OnExport"), false);
    // A stored number outside the two pages is pulled to the nearest one, for instance 7 to 1.
    // SaveClose clamps in the same way.
    s.EncoderPage = qBound(0, RegistryReadIntegerDefault(kTranscodeSection, QStringLiteral("TranscodeOnExportEncoderSettings"), 0), 1);
    s.CommandLine = RegistryReadStringDefault(kTranscodeSection, QStringLiteral("LAMECommandlineExport"), TTranscoder::DefaultCommandLine());
    s.Extension = TTranscoder::NormalizeExtension(
        RegistryReadStringDefault(kTranscodeSection, QStringLiteral("LAMECommandlineExportExtension"), QStringLiteral("mp3")));
    return s;
}

// Stores what names the job: template, source, target and length. The encoder and playlist options
// are left to SaveClose, so both are needed to store what Load reads.
void TPlaylistExportSettings::SaveStart() const
{
    TDBRegistry::WriteString(kSection, QStringLiteral("ExpLibFmt"), Template);
    TDBRegistry::WriteString(kSection, QStringLiteral("ExpLibSource"), Source);
    TDBRegistry::WriteString(kSection, QStringLiteral("ExpLibTarget"), Target);
    TDBRegistry::WriteInteger(kSection, QStringLiteral("ExpLibLen"), MaxLen);
}

void TPlaylistExportSettings::SaveClose() const
{
    RegistryWriteInteger(kTranscodeSection, QStringLiteral("LAMEQualityExport"), LAMEQuality);
    RegistryWriteBoolean(kTranscodeSection, QStringLiteral("TranscodeOnExport"), Transcode);
    RegistryWriteBoolean(kTranscodeSection, QStringLiteral("TranscodeMp3OnExport"), TranscodeSameType);
    RegistryWriteInteger(kTranscodeSection, QStringLiteral("TranscodeOnExportEncoderSettings"), qBound(0, EncoderPage, 1));
    RegistryWriteString(kTranscodeSection, QStringLiteral("LAMECommandlineExport"), CommandLine);
    RegistryWriteString(kTranscodeSection, QStringLiteral("LAMECommandlineExportExtension"), TTranscoder::NormalizeExtension(Extension));
    TDBRegistry::WriteBool(kSection, QStringLiteral("ExpLibCreateTargetPlaylist"), CreateTargetPlaylist);
    // With the option off, the name stored earlier is left alone and is there again when the
    // option is switched on.
    if (CreateTargetPlaylist)
        TDBRegistry::WriteString(kSection, QStringLiteral("ExpLibTargetPlaylistName"), TargetPlaylistName);
}

// ---- the run ------------------------------------------------------------------------

TPlaylistExport::TPlaylistExport() = default;

TPlaylistExport::~TPlaylistExport()
{
    // A thread still running would call back into this object.
    if (!m_transcoders.isEmpty()) {
        // Cancel has to come first: it sets the flag by which TranscoderDone drops an output
        // instead of exporting it while the object is being destroyed.
        Cancel();
        WaitForTranscoders(0);
    }
}

// The message is set only when the result is false. A device path is accepted by its form alone;
// whether the device can be reached shows in PrepareDevice during the run.
bool TPlaylistExport::CheckStart(QString& message) const
{
    const QString target = Options.Target.trimmed();
    // GetLongFileName may give an empty string, in which case the path is checked as it was typed.
    // ExportEntries resolves the target by the same rule, so both look at the same folder.
    if (!TPortableDeviceManager::IsPortableDevicePath(target) &&
        (target.isEmpty() || !QFileInfo(GetLongFileName(target).isEmpty() ? target : GetLongFileName(target)).isDir())) {
        message = Tr("Das angegebene Zielverzeichnis \"%1\" ist ungültig").arg(target);
        return false;
    }
    if (Options.Playlist.trimmed().isEmpty() || !SafeFileExists(Options.Playlist.trimmed()) ||
        QFileInfo(Options.Playlist.trimmed()).isDir()) {
        message = Tr("Die angegebene Datei \"%1\" existiert nicht.").arg(Options.Playlist);
        return false;
    }
    return true;
}

// Text that is no number gives the fallback, and the fallback is clamped too. With a fallback of
// 255, "abc" gives 255, "5" gives 10 and "9999" gives 259.
int TPlaylistExport::CheckMaxLen(const QString& text, int fallback)
{
    bool ok = false;
    int n = text.trimmed().toInt(&ok);
    if (!ok)
        n = fallback;
    return qBound(10, n, 259);
}

// Finds out whether the template numbers the files by playlist position and how wide, so that
// CopyToTarget can number files that have no usable tag in the same way. "$Num(%Sequence%, 3)
// %Title%" becomes "$NUM(%SEQUENCE%,3)%TITLE%", which gives prefix true and width 3.
void TPlaylistExport::SequenceOf(const QString& templ, bool& prefix, int& width)
{
    QString t = templ.toUpper();
    t.remove(QLatin1Char(' '));
    prefix = false;
    // This width stays when the text after the comma is not a number.
    width = 2;
    for (const QString& head : {QStringLiteral("$NUM(%SEQUENCE%,"), QStringLiteral("$NUM(%SEQUENZ%,")}) {
        const qsizetype at = t.indexOf(head);
        if (at < 0)
            continue;
        prefix = true;
        const qsizetype from = at + head.size();
        // Without a closing bracket the rest of the template is taken as the number; if it holds
        // more than digits, toInt fails and the width is kept.
        const qsizetype close = t.indexOf(QLatin1Char(')'), from);
        bool ok = false;
        const int n = t.mid(from, close < 0 ? -1 : close - from).toInt(&ok);
        if (ok)
            width = n;
        return;
    }
}

// Includes the dot, as DotExtension does, so that the two can be compared and exchanged. WAV
// output takes precedence over the configured extension.
QString TPlaylistExport::TargetExtension() const
{
    if (Options.WriteWav)
        return QStringLiteral(".wav");
    return QLatin1Char('.') + TTranscoder::NormalizeExtension(Options.Extension);
}

// The callback runs in the middle of the loops and may call Cancel, which is why the loops test
// m_cancelled right after it.
void TPlaylistExport::Idle()
{
    if (OnIdle)
        OnIdle();
}

void TPlaylistExport::Cancel()
{
    // Set before the threads are told to stop, so that a thread ending from here on is already
    // treated as cancelled by TranscoderDone.
    m_cancelled = true;
    // The keys are stored as TMkThread, but TranscodeOrCopy inserts nothing other than
    // TTransCoderThread objects, so the cast holds. Another kind of thread in this map would break
    // it.
    for (auto it = m_transcoders.cbegin(); it != m_transcoders.cend(); ++it)
        static_cast<TTransCoderThread*>(it.key())->Cancel();
    // The encoders in hand end now instead of finishing files that are
    // dropped anyway; none starts for this run after it.
    if (m_programs)
        m_programs->EndAll();
}

// Returns once at most atMost jobs are left. With four processors the caller passes 3, which
// leaves room for a fourth encoder; with one processor it passes 0, and files are encoded one
// after another.
void TPlaylistExport::WaitForTranscoders(int atMost)
{
    // Waiting for a free encoder ends with a cancel; the final wait does not,
    // so that no thread calls back into a finished run (a cancelled thread
    // finishes the file in hand, whose output is then dropped).
    while (m_transcoders.size() > atMost && !IsApplicationTerminating()) {
        if (atMost > 0 && m_cancelled)
            break;
        Idle();
        // The map shrinks only in TranscoderDone, so this loop depends on the end of a thread
        // being delivered while it waits here.
        TMkThread::WaitForSynchronize(50);
    }
}

void TPlaylistExport::Run()
{
    m_running = true;
    m_cancelled = false;
    // Each run gets a group of its own, since Cancel and the end of a run call EndAll on the
    // current one. The threads hold the group as well, through their Programs member.
    m_programs = std::make_shared<TProgramGroup>();
    m_transcodeUsed = false;
    m_targetIsDevice = false;
    m_device.reset();
    EntryFiles.clear();
    ExportedFiles.clear();
    ErrorLog.clear();
    WrittenPlaylist.clear();
    MissingCount = 0;
    ExportedCount = 0;
    try {
        // Lives inside the try block, so the user's name lengths are back before the handler below
        // runs and before the caller sees an exception.
        TLengthSettings lengths(CheckMaxLen(QString::number(Options.MaxLen), 255));
        ExportEntries();
    } catch (...) {
        // The flag must not stay set after a failure, such as the exception ExportEntries throws
        // for an unreadable playlist.
        m_running = false;
        throw;
    }
    m_running = false;
}

void TPlaylistExport::ExportEntries()
{
    QString target = Options.Target.trimmed();
    m_targetIsDevice = TPortableDeviceManager::IsPortableDevicePath(target);
    if (!m_targetIsDevice) {
        const QString longName = GetLongFileName(target);
        if (!longName.isEmpty())
            target = longName;
    }
    if (m_targetIsDevice && !PrepareDevice())
        return;
    // Works on the template alone, so once per run is enough; CopyToTarget uses the result for
    // files that BuildTargetName cannot name.
    SequenceOf(Options.Template, SequencePrefix, SequenceWidth);
    m_targetFolder = WithSlash(target);
    // Has to be filled before EmptyTargetFolder runs, which takes from it the files it must spare.
    EntryFiles = ReadPlaylist(Options.Playlist);
    // A list that could not be read is no empty list: the run ends here, before
    // the target is emptied, and says why.
    if (!ReadError.isEmpty())
        throw EMelomark(ReadError);
    if (Options.EmptyTarget && !m_targetIsDevice)
        EmptyTargetFolder();

    // Relative entries count from the folder of the playlist, not from the current directory of
    // the program.
    const QString playlistFolder = TPlaylistTool::FolderOfPath(QFileInfo(Options.Playlist).absoluteFilePath());
    const int count = int(EntryFiles.size());
    for (int i = 0; i < count; ++i) {
        // The position in the playlist, counted from 1. Skipped entries keep their number: if the
        // second of three files is missing, the others are exported as 1 and 3.
        const int p = i + 1;
        if (OnProgress)
            OnProgress(p - 1, count);
        Idle();
        if (m_cancelled)
            break;
        const QString file = TPlaylistTool::ExpandPlaylistEntry(playlistFolder, EntryFiles.at(i));
        // Stream addresses are sorted out before the file system is asked; they are logged and
        // counted as missing like absent files.
        if (TPlaylistTool::IsUrl(file) || !SafeFileExists(file) || QFileInfo(file).isDir()) {
            WriteLog(kSender, LOG_INFO, QStringLiteral("Playlist entry not found: ") + file);
            ErrorLog << file;
            ++MissingCount;
            continue;
        }
        // A playlist names whatever its writer liked ("../../etc/passwd"):
        // only what the tag layer reads as music leaves for the target.
        if (!IsMusicFile(file)) {
            WriteLog(kSender, LOG_WARN, QStringLiteral("Playlist entry is no music file and is not exported: ") + file);
            ErrorLog << file + QStringLiteral(": ") + Tr("keine Musikdatei, nicht exportiert");
            ++RefusedCount;
            continue;
        }
        if (Options.Transcode)
            TranscodeOrCopy(file, p);
        else
            CopyToTarget(file, file, true, p);
    }
    // The list written below is built from ExportedFiles, which TranscoderDone still extends
    // through CopyToTarget. It would lack tracks if it were written while encoders run.
    WaitForTranscoders(0);
    // The threads are gone; whatever they started is ended and reaped before
    // the run reports its end.
    m_programs->EndAll();
    if (OnProgress)
        OnProgress(count, count);
    if (!m_cancelled && Options.CreatePlaylist)
        WriteTargetPlaylist();
}

// An empty result has two meanings, told apart by ReadError: with an empty ReadError the list
// simply has no entries, otherwise it could not be read. The kind is chosen by the extension, not
// by the content.
QStringList TPlaylistExport::ReadPlaylist(const QString& fileName)
{
    ReadError.clear();
    const QString ext = DotExtension(fileName).toLower();
    if (ext == QLatin1String(".pls"))
        return ReadPLS(fileName);
    if (ext == QLatin1String(".m3u") || ext == QLatin1String(".m3u8"))
        return ReadM3U(fileName);
    ReadError = Tr("Die Playliste \"%1\" hat ein Format, das nicht exportiert werden kann (nur M3U, M3U8 und PLS).")
                    .arg(fileName);
    WriteLog(kSender, LOG_WARN, QStringLiteral("Playlist of a kind that is not exported: ") + fileName);
    return {};
}

QStringList TPlaylistExport::ReadM3U(const QString& fileName)
{
    ReadError.clear();
    QStringList lines;
    try {
        TPlaylistTool::LoadPlaylistLines(fileName, lines);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Exception in ReadM3U.LoadFromFile"), &e);
        ReadError = QString::fromUtf8(e.what());
        lines.clear();
    }
    QStringList entries;
    for (const QString& raw : std::as_const(lines)) {
        Idle();
        if (m_cancelled)
            break;
        const QString line = raw.trimmed();
        // Trimming comes first, so that an indented "#EXTINF" line is also skipped. The extended
        // data in such lines is not used; titles come from the tags.
        if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')))
            entries << line;
    }
    return entries;
}

QStringList TPlaylistExport::ReadPLS(const QString& fileName)
{
    // The playlist's own text reader (byte-order mark, UTF-8 or Windows-1252)
    // and its reading of the [playlist] keys, which looks only at the entries
    // the file holds, whatever count it declares.
    ReadError.clear();
    QStringList lines;
    try {
        TPlaylistTool::LoadPlaylistLines(fileName, lines);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Exception in ReadPLS"), &e);
        ReadError = QString::fromUtf8(e.what());
        return {};
    }
    QStringList entries;
    for (const QString& value : TPlaylistTool::PlsFileEntries(lines)) {
        Idle();
        if (m_cancelled)
            break;
        const QString entry = value.trimmed();
        if (!entry.isEmpty())
            entries << entry;
    }
    return entries;
}

void TPlaylistExport::EmptyTargetFolder()
{
    // The playlist and the files it names are never deleted, also when they
    // lie in the target folder: they are what is about to be copied.
    QSet<QString> keep;
    // Paths are compared as absolute text, so the entries are expanded here in the same way as in
    // ExportEntries.
    keep.insert(QFileInfo(Options.Playlist).absoluteFilePath());
    const QString playlistFolder = TPlaylistTool::FolderOfPath(QFileInfo(Options.Playlist).absoluteFilePath());
    for (const QString& e : std::as_const(EntryFiles))
        keep.insert(QFileInfo(TPlaylistTool::ExpandPlaylistEntry(playlistFolder, e)).absoluteFilePath());
    const QDir dir(m_targetFolder);
    // Subfolders are not listed and stay with all they hold, while hidden files are removed like
    // the others.
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& f : files) {
        if (keep.contains(f.absoluteFilePath()))
            continue;
        // A file that cannot be deleted does not stop the run.
        if (!QFile::remove(f.absoluteFilePath()))
            WriteLog(kSender, LOG_WARN, QStringLiteral("Could not delete ") + f.absoluteFilePath());
    }
}

// On failure m_device is reset, so a non-null m_device means that the destination was prepared.
// PrepareDestination supplies m_deviceFolder, which later serves as the prefix of the target
// names.
bool TPlaylistExport::PrepareDevice()
{
    m_device = std::make_unique<TPortableDeviceManager>();
    try {
        if (!m_device->PrepareDestination(Options.Target.trimmed(), m_deviceFolder)) {
            m_device.reset();
            return false;
        }
        if (Options.EmptyTarget) {
            // The folder object itself is deleted, not just its files, so it has to be created
            // again before anything is uploaded. The uploads ask for its id anew instead of
            // keeping this one.
            const QString id = m_device->GetFolderObjectID(m_deviceFolder);
            if (!id.isEmpty())
                m_device->deleteObject(id, true);
            m_device->forceDirectories(m_deviceFolder);
        }
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("PrepareDevice"), &e);
        m_device.reset();
        return false;
    }
    return true;
}

// Starts an encoder for the file, or copies it at once if it already has the target type. It
// returns without waiting for the result, which arrives in TranscoderDone.
void TPlaylistExport::TranscodeOrCopy(const QString& file, int p)
{
    m_transcodeUsed = true;
    const QString ext = TargetExtension();
    // With ".mp3" as target, "Song.MP3" is copied as it is unless re-encoding of the same type is
    // wanted. The type is judged by the extension alone.
    if (!Options.TranscodeSameType && DotExtension(file).compare(ext, Qt::CaseInsensitive) == 0) {
        CopyToTarget(file, file, true, p);
        return;
    }
    const QString output = CreateTempFileName(ext);
    // One less than the number of processors may still be running, so the thread started below
    // fills the last place. The temporary file already exists at this point, which is why a cancel
    // has to remove it.
    WaitForTranscoders(qMax(1, GetProcessorCount()) - 1);
    if (m_cancelled || IsApplicationTerminating()) {
        QFile::remove(output);
        return;
    }
    if (output.isEmpty()) {
        ErrorLog << file + QStringLiteral(": ") + Tr("Beim Transcodieren sind folgende Fehler aufgetreten:") +
                        QStringLiteral(" no temporary file");
        // Without a temporary file the original is exported untranscoded; false makes it keep its
        // own extension.
        CopyToTarget(file, file, false, p);
        return;
    }
    auto* t = new TTransCoderThread;
    t->SourceFile = file;
    t->TargetFile = output;
    t->LookupName = file;
    t->CommandLine = Options.WriteWav ? QString() : Options.CommandLine;
    t->ReencodeSameFormat = Options.TranscodeSameType;
    t->WriteWav = Options.WriteWav;
    // The thread object frees itself, so the pointer must not be used after Start except as a key
    // in m_transcoders.
    t->FreeOnTerminate = true;
    t->Programs = m_programs;
    t->OnTerminate = [this](TMkThread* sender) { TranscoderDone(sender); };
    // Must precede Start: TranscoderDone throws if it does not find the thread in the map. The job
    // keeps the list position, because encoders may finish in another order than they were
    // started.
    m_transcoders.insert(t, TJob{file, output, p});
    t->Start();
}

void TPlaylistExport::TranscoderDone(TMkThread* thread)
{
    const auto it = m_transcoders.find(thread);
    if (it == m_transcoders.end())
        throw EMelomark(QStringLiteral("Thread not found (4)"));
    // Copied out because the erase below makes the iterator invalid.
    const TJob job = it.value();
    m_transcoders.erase(it);
    auto* t = static_cast<TTransCoderThread*>(thread);
    if (m_cancelled) {
        QFile::remove(job.Output);
        return;
    }
    const QString message = t->LastMessage();
    // An encoder may report success and still leave nothing behind. The size is 0 for an empty
    // file and also for one that does not exist, so both count as failure.
    if (!t->LastSucceeded() || QFileInfo(job.Output).size() == 0) {
        ErrorLog << job.Source + QStringLiteral(": ") + Tr("Beim Transcodieren sind folgende Fehler aufgetreten:") +
                        QLatin1Char(' ') + (message.isEmpty() ? QStringLiteral("?") : message);
        QFile::remove(job.Output);
        // The untouched original takes the place of the failed output and keeps its own extension.
        // The track can thus count as exported although the error log has a line for it.
        CopyToTarget(job.Source, job.Source, false, job.Position);
        return;
    }
    // From here CopyToTarget owns the temporary output and removes it.
    CopyToTarget(job.Output, job.Source, true, job.Position);
}

// Builds the full target path from the tags of the file to be copied, which is the encoder's
// output after transcoding. False tells CopyToTarget to fall back to the file's own name. The tag
// lock is held until the function returns.
bool TPlaylistExport::BuildTargetName(const QString& folder, const QString& file, int p, bool useTargetExtension,
                                      QString& name) const
{
    TTagsOf tags(file);
    const QString ext = useTargetExtension && Options.Transcode ? TargetExtension() : DotExtension(file);
    TID3AccessBase* a = tags.Access();
    // A file without a tag (a bare WAV, a file the facade reads as empty)
    // counts as untagged: it keeps its own name.
    if (!a || (a->Title.trimmed().isEmpty() && a->Artist.trimmed().isEmpty() && a->Album.trimmed().isEmpty()))
        return false;
    QString album = a->Album;
    // Takes the disc marker out of the album text but keeps a subtitle that belongs to it. The
    // disc number for the template comes from its own tag field below.
    const QString discPart = TMerge::GetDiscSuffix(album, false);
    if (!discPart.isEmpty())
        album = TMerge::GetAlbumNameWithoutDisc(album) + TMerge::GetDiscSubtitle(discPart);
    TFormatFilenameParams f;
    f.Template = Options.Template;
    f.TrackID = -1;
    // Several artists are stored in one field with this separator, and the first one names the
    // file: "A :: B" gives "A".
    const qsizetype more = a->Artist.indexOf(QStringLiteral(" :: "));
    f.Artist = more >= 0 ? a->Artist.left(more) : a->Artist;
    f.Album = album;
    f.AlbumArtist = a->AlbumArtist;
    f.Title = a->Title;
    f.TrackNumber = a->TrackNumber;
    f.TrackCount = a->TrackCount;
    // The place in the playlist, as opposed to TrackNumber, which is still the number found in the
    // tag. The copy's tag gets the playlist position later.
    f.Sequence = p;
    f.DiscNumber = a->DiscNumber;
    f.DiscCount = a->DiscCount;
    f.Genre = a->Genre;
    // An unknown year is passed as empty text, otherwise a "0" would turn up in the file name.
    f.Year = a->Year > 0 ? QString::number(a->Year) : QString();
    f.Conductor = a->Conductor;
    f.Composer = a->Composer;
    f.Orchestra = a->Orchestra;
    f.RemixArtist = a->RemixArtist;
    f.Comment = a->Comment;
    f.Bitrate = a->Bitrate;
    // The extension is appended after rendering, so its length is set aside here; for ".mp3" that
    // is 4 characters.
    f.ReservedLength = int(ext.size());
    if (const TSettings* s = GlobalSettings())
        f.AnsiOnly = s->UseAnsiEncodingForFilename;
    f.ArtistMBID = a->MBArtistID;
    f.AlbumMBID = a->MBAlbumID;
    const QString rendered = FormatFilename(f);
    if (rendered.trimmed().isEmpty())
        return false;
    // Shortened first and made unique afterwards: a name cut to the length
    // limit must not land on an existing file.
    QString wanted = folder + rendered + ext;
    if (const TSettings* s = GlobalSettings(); s && !m_targetIsDevice)
        wanted = TMerge::TruncateFileName(wanted, s->MaxTotalLen);
    // On a device, only the device manager can tell which names are taken; the local file system
    // knows nothing of them.
    if (m_targetIsDevice)
        name = m_device ? m_device->GetUniqueFileName(wanted) : wanted;
    else
        name = GetUniqueFilename(wanted, 0, file);
    return !name.isEmpty();
}

// Here file is what gets copied and source is the playlist entry it came from. They differ only
// for encoder output; file is then a temporary file that is removed on both ways out, while a
// source is never deleted. Success adds to ExportedFiles, and failure adds to ErrorLog and
// MissingCount.
void TPlaylistExport::CopyToTarget(const QString& file, const QString& source, bool useTargetExtension, int p)
{
    const QString folder = m_targetIsDevice ? m_deviceFolder : m_targetFolder;
    QString name;
    if (!BuildTargetName(folder, file, p, useTargetExtension, name)) {
        // Numbers the name as the template would have done: position 7 with width 3 gives "007 "
        // in front of it.
        const QString prefix = SequencePrefix ? QStringLiteral("%1 ").arg(p, SequenceWidth, 10, QLatin1Char('0')) : QString();
        QString own = TPlaylistTool::NameOfPath(source);
        // The temporary file has a meaningless name, so the name of the source is used with the
        // new extension: "Song.flac" becomes "Song.mp3". A file copied as it is keeps its
        // extension.
        if (file != source && useTargetExtension) {
            const QString ext = DotExtension(own);
            own = own.left(own.size() - ext.size()) + TargetExtension();
        }
        const QString wanted = folder + prefix + own;
        name = m_targetIsDevice ? (m_device ? m_device->GetUniqueFileName(wanted) : wanted) : GetUniqueFilename(wanted, 0, file);
    }
    bool ok = false;
    if (name.isEmpty()) {
        ok = false;
    } else if (name.size() > kMaxTargetName) {
        ErrorLog << source + QStringLiteral(": ") + GetOSErrorText(ENAMETOOLONG);
        ++MissingCount;
        // This branch returns early, so it has to drop the encoder output itself, as the end of
        // the function does.
        if (Options.Transcode && m_transcodeUsed && file != source)
            QFile::remove(file);
        return;
    } else {
        ok = m_targetIsDevice ? CopyToDevice(file, name, p) : CopyToFolder(file, source, name, p);
    }
    if (ok) {
        ++ExportedCount;
        ExportedFiles << name;
    } else {
        WriteLog(kSender, LOG_WARN, QStringLiteral("Could not export \"%1\" as \"%2\"").arg(source, name));
        ErrorLog << source;
        ++MissingCount;
    }
    if (Options.Transcode && m_transcodeUsed && file != source)
        QFile::remove(file);
}

// Copies the file and gives the copy the playlist position as its track number. Once the copy is
// in place the result is true: a tag that cannot be written is logged but does not fail the
// export.
bool TPlaylistExport::CopyToFolder(const QString& file, const QString& source, const QString& name, int p)
{
    // The target folder may hold the source itself: it is neither copied
    // onto itself nor retagged.
    if (QFileInfo(name).absoluteFilePath() == QFileInfo(source).absoluteFilePath() ||
        QFileInfo(name).absoluteFilePath() == QFileInfo(file).absoluteFilePath())
        return true;
    if (!CopyFileOver(file, name))
        return false;
    try {
        TTagsOf tags(name);
        // A copy that already has the right number is not written again. The tags are opened on
        // the copy, so the user's own file stays as it was.
        if (TID3AccessBase* a = tags.Access(); a && a->TrackNumber != p) {
            a->SetTrackNumber(p);
            if (!a->Commit(true))
                WriteLog(kSender, LOG_WARN, QStringLiteral("Track number of \"%1\" not written").arg(name));
        }
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Track number of \"%1\"").arg(name), &e);
    }
    return true;
}

// The track number has to be right before the upload, so it is changed in a local temporary copy
// and never in the source file.
bool TPlaylistExport::CopyToDevice(const QString& file, const QString& name, int p)
{
    if (!m_device)
        return false;
    QString upload = file;
    QString temp;
    // Stays -1 without a readable tag. Positions start at 1, so such a file also takes the way
    // through the temporary copy.
    int track = -1;
    {
        // The inner block ends the use of the tag lock before the tags of the temporary copy are
        // opened.
        TTagsOf tags(file);
        if (TID3AccessBase* a = tags.Access())
            track = a->TrackNumber;
    }
    if (track != p) {
        temp = CreateTempFileName(DotExtension(file), true);
        // QFile::copy fails on an existing target. If no copy can be made, the original is
        // uploaded with its old number rather than not at all.
        if (!temp.isEmpty() && QFile::copy(file, temp)) {
            QFile(temp).setPermissions(QFile(temp).permissions() | QFileDevice::WriteOwner);
            try {
                TTagsOf tags(temp);
                if (TID3AccessBase* a = tags.Access()) {
                    a->SetTrackNumber(p);
                    a->Commit(true);
                }
                // Reached only if writing the tag threw nothing; after an exception upload still
                // names the original.
                upload = temp;
            } catch (const std::exception& e) {
                LogException(kSender, QStringLiteral("Track number of \"%1\"").arg(temp), &e);
            }
        }
    }
    bool ok = false;
    try {
        const QString existing = m_device->getObjectID(name);
        // An object of the same name is removed first, so the upload replaces it.
        if (!existing.isEmpty())
            m_device->deleteObject(existing, false);
        QString newId;
        m_device->CreateObjectWithContent(m_device->GetFolderObjectID(m_deviceFolder), upload, newId, {}, kAudioType,
                                          TPlaylistTool::NameOfPath(name), TPlaylistTool::NameOfPath(name));
        // Success is judged by the id of the new object; an exception leaves ok false as well.
        ok = !newId.isEmpty();
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Copy to device \"%1\"").arg(name), &e);
    }
    if (!temp.isEmpty())
        QFile::remove(temp);
    return ok;
}

void TPlaylistExport::WriteTargetPlaylist()
{
    // Only the last part of the name is used, so a path typed as playlist name cannot lead out of
    // the target folder.
    const QString playlistName = TPlaylistTool::NameOfPath(Options.PlaylistName.trimmed().isEmpty()
                                                               ? QStringLiteral("Playlist.m3u")
                                                               : Options.PlaylistName.trimmed());
    QString written;
    try {
        if (!m_targetIsDevice) {
            const QString path = m_targetFolder + playlistName;
            QFile::remove(path);
            TPlaylistTool::SavePlaylistFile(ExportedFiles, path, written, false);
            // Takes the path reported by SavePlaylistFile, not the requested one, since the two
            // may differ. The upload to a device below uses the reported path for the same reason.
            WrittenPlaylist = written;
            return;
        }
        if (!m_device)
            return;
        QStringList names;
        // The list lies in the same device folder as the tracks, so bare names are enough; the
        // folder variant hands over the full paths.
        for (const QString& f : std::as_const(ExportedFiles))
            names << TPlaylistTool::NameOfPath(f);
        const QString temp = CreateTempFileName(QStringLiteral(".m3u"), true);
        TPlaylistTool::SavePlaylistFile(names, temp, written, false);
        const QString path = m_deviceFolder + playlistName;
        const QString existing = m_device->getObjectID(path);
        if (!existing.isEmpty())
            m_device->deleteObject(existing, false);
        QString newId;
        m_device->CreateObjectWithContent(m_device->GetFolderObjectID(m_deviceFolder), written, newId, {}, kPlaylistType,
                                          playlistName, playlistName);
        QFile::remove(written);
        // WrittenPlaylist stays empty when the upload gave no id, so callers can tell that no list
        // was written.
        if (!newId.isEmpty())
            WrittenPlaylist = path;
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("WriteTargetPlaylist"), &e);
        ErrorLog << (m_targetIsDevice ? m_deviceFolder : m_targetFolder) + playlistName;
    }
}

// ---- results ------------------------------------------------------------------------

QString TPlaylistExport::SummaryText() const
{
    const QString done = Tr("Die Playliste wurde erfolgreich exportiert.");
    if (!SummaryOffersLog())
        return done;
    QString first;
    // Both counts can be 0 although the error log has lines: a failed transcode whose original was
    // copied instead is logged but not counted.
    if (MissingCount == 0 && RefusedCount == 0)
        first = done;
    else if (MissingCount == 1)
        first = Tr("Es konnten nicht alle Titel exportiert werden, eine Datei wurde nicht gefunden.");
    else if (MissingCount > 1)
        first = Tr("Es konnten nicht alle Titel exportiert werden, %1 Dateien wurden nicht gefunden.").arg(MissingCount);
    if (RefusedCount > 0) {
        // If there are only refused entries, the text is still empty here and must not begin with
        // a line break.
        if (!first.isEmpty())
            first += QStringLiteral("\r\n");
        first += RefusedCount == 1 ? Tr("Ein Eintrag der Playliste ist keine Musikdatei und wurde nicht exportiert.")
                                   : Tr("%1 Einträge der Playliste sind keine Musikdateien und wurden nicht exportiert.").arg(RefusedCount);
    }
    return first + QStringLiteral("\r\n") + Tr("Möchten Sie das Fehlerprotokoll jetzt anzeigen?");
}

QString TPlaylistExport::CancelledText() const
{
    return Tr("Export abgebrochen, %1 Datei(en) wurden exportiert.").arg(ExportedCount);
}

QString TPlaylistExport::ErrorLogFileName()
{
    return WithSlash(GetApplicationDataFolder()) + QStringLiteral("ExportPlaylistLog.txt");
}

// Returns the name of the written file, or an empty string if writing failed. Lines end with CR
// and LF.
QString TPlaylistExport::SaveErrorLog() const
{
    const QString name = ErrorLogFileName();
    QString text;
    for (const QString& line : ErrorLog)
        text += line + QStringLiteral("\r\n");
    // The byte-order mark of UTF-16 little endian. The text is appended as it lies in memory,
    // which matches the mark on little-endian machines. Each code unit takes two bytes, so "ab"
    // with its line end gives 8 bytes after the mark.
    QByteArray bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    try {
        TPlaylistTool::ReplaceFile(name, bytes, false, false);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("SaveErrorLog"), &e);
        return QString();
    }
    return name;
}
