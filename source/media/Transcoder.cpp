/*
 * Converts one audio file by decoding it to a temporary WAV, running an external encoder on that,
 * checking the output, writing the tags and renaming the result over the target. Transcode drives
 * these steps and calls RunEncoder, ReadSourceTags, ApplyTags and GetTrackInfoFromDatabase in
 * between; a WAV result skips encoder and tags. Temporary names are held in TTempFiles, whose
 * destructor removes whatever has not become the result, on a return as well as on an exception.
 * Details of a failure are left in m_message, which a later step may fill even when the conversion
 * itself succeeds. The command line or the WAV mode has to be set before Transcode is called.
 */
#include "media/Transcoder.h"

#include "core/AppFolders.h"
#include "core/Errors.h"
#include "core/ExecuteProgram.h"
#include "core/FolderCleanup.h"
#include "core/Logging.h"
#include "core/MkThread.h"
#include "core/PathUtils.h"
#include "core/SystemUtils.h"
#include "core/TextUtils.h"
#include "core/Translator.h"
#include "core/UnicodeCompare.h"
#include "database/AdditionalArtists.h"
#include "database/Connection.h"
#include "database/FileValueForms.h"
#include "database/Query.h"
#include "import/Merge.h"
#include "media/LameAccess.h"
#include "media/LameQuality.h"
#include "player/EncoderPresets.h"
#include "core/audio/decode/AudioStream.h"
#include "player/BassAccess.h"
#include "tags/ID3Access.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <utility>
#include <vector>
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

const char* const kSender = "TTranscoder";

const TTranslator Tr("TTranscoder");

// Atomic because several transcoding threads may make names at the same moment.
std::atomic<int> g_tempCounter{0};

// "$<kind>tmp$" + GUID + "#" + n + "$" + extension in folder, a name no file
// has yet.
QString TempName(const QString& folder, int kind, const QString& extension)
{
    // Runs 1, 2, … 99, 0 and round again; the GUID in the name does the real work of keeping names
    // apart, so a repeated number does no harm.
    const int n = (g_tempCounter.fetch_add(1) + 1) % 100;
    const QString wanted = folder + QStringLiteral("$%1tmp$").arg(kind) + QString::fromLatin1(CreateGUIDHex()) +
                           QStringLiteral("#%1$").arg(n) + extension;
    return GetUniqueFilename(wanted, 1);
}

QString WithSlash(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// The extension with its dot, as written ("" when there is none).
QString DotExtension(const QString& path)
{
    // Only the file name is searched, so a dot in a folder name does not count. "a.tar.gz" gives
    // ".gz"; ".hidden" has its dot at position 0 and gives "".
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot <= 0 ? QString() : name.mid(dot);
}

QString ChangeExtension(const QString& path, const QString& dotExtension)
{
    return RemoveFileExt(path) + dotExtension;
}

void RemoveQuietly(const QString& file)
{
    if (!file.isEmpty())
        QFile::remove(file);
}

// Temporary files of one conversion, removed whatever way it ends.
struct TTempFiles {
    QString wav;        // a decoded WAV that is not the result
    QString target;     // the encoder's output until it is renamed
    QString pictureDir; // the folder of the extracted pictures
    QList<TPictureFile> pictures;
    ~TTempFiles()
    {
        // A name is cleared once its file has been renamed into the result, so an empty name means
        // there is nothing to remove. A WAV that was never written is no error either, hence the
        // test for existence before the removal that logs.
        if (!wav.isEmpty() && QFile::exists(wav) && !QFile::remove(wav))
            WriteLog(kSender, LOG_INFO, QStringLiteral("Could not delete temp file \"%1\": %2").arg(wav, GetOSErrorText(errno)));
        RemoveQuietly(target);
        for (const TPictureFile& p : pictures)
            RemoveQuietly(p.FileName);
        if (!pictureDir.isEmpty())
            QDir().rmdir(pictureDir); // only when empty
    }
};

// mkdir -p, telling the errno of the level that failed.
bool MakeFolder(const QString& folder, int& error)
{
    // Works from the deepest level upwards: for "/a/b/c" with only "/a" there, the call for "/a/b"
    // finds "/a", makes "b", and then "c" is made here. cleanPath drops a closing slash, without
    // which path() would answer the same folder again instead of its parent.
    const QString clean = QDir::cleanPath(folder);
    if (QFileInfo(clean).isDir())
        return true;
    const QString parent = QFileInfo(clean).path();
    if (parent != clean && !MakeFolder(parent, error))
        return false;
    // EEXIST is let through because another thread may have made the folder since the test above;
    // whether it really is a folder is asked again below.
    if (::mkdir(QFile::encodeName(clean).constData(), 0777) != 0 && errno != EEXIST) {
        error = errno;
        return false;
    }
    if (QFileInfo(clean).isDir())
        return true;
    // Something with this name exists but is not a folder, for which mkdir left only EEXIST.
    error = ENOTDIR;
    return false;
}

// Seconds of audio in a file as far as it decodes; -1 when it cannot be
// opened. With declared set, the length the file declares (no decoding).
double AudioSeconds(const QString& file, bool declared)
{
    mmkaudio::TAudioStreamPtr s = mmkaudio::OpenAudioFile(file, mmkaudio::TSampleFormat::Int16);
    if (!s || s->Rate() <= 0 || s->BytesPerFrame() <= 0)
        return -1;
    // A stream that knows no length answers -1 here, which WholeAudioArrived takes as nothing to
    // compare with.
    if (declared)
        return s->GetLengthFrames() > 0 ? double(s->GetLengthFrames()) / s->Rate() : -1;
    std::vector<char> buf(1 << 18);
    qint64 bytes = 0;
    for (;;) {
        const qint64 n = s->Read(buf.data(), qint64(buf.size()));
        // End of file and a read error both end the loop, so a damaged file simply counts as
        // shorter.
        if (n <= 0)
            break;
        bytes += n;
    }
    // The division by the frame size is in whole numbers and drops a partial frame. With 4 bytes
    // per frame at 44100 Hz, 1764000 bytes are 441000 frames, or 10.0 seconds.
    return double(bytes / s->BytesPerFrame()) / s->Rate();
}

// An encoder that cannot write all of its output (a full disk) may still end
// with exit code 0 and leave a cut-off file: the result must be audio that
// the program can play, and hold the whole of it.
bool WholeAudioArrived(const QString& wav, const QString& encoded, QString& detail)
{
    // The encoded file is decoded to its end, since the length in its header could be right
    // although the data is cut off. The WAV is only asked for its declared length, which saves a
    // second full pass.
    const double got = AudioSeconds(encoded, false);
    if (got < 0) {
        detail = QStringLiteral("not an audio file");
        return false;
    }
    const double expected = AudioSeconds(wav, true);
    // Without a usable length of the WAV there is no measure, and a file that decodes is accepted.
    if (expected <= 0)
        return true;
    // Half a second or 2 percent may be missing, whichever is more, as codecs do not keep the
    // length exactly. A WAV of 10 s needs 9.5 s in the result, one of 200 s needs 196 s; the two
    // limits meet at 25 s.
    if (got + qMax(0.5, expected * 0.02) >= expected)
        return true;
    detail = QStringLiteral("%1 s of %2 s").arg(got, 0, 'f', 1).arg(expected, 0, 'f', 1);
    return false;
}

} // namespace

// --- TTranscodeTags ----------------------------------------------------------

void TTranscodeTags::ReadFrom(const TID3AccessBase& t)
{
    Artist = t.Artist;
    AlbumArtist = t.AlbumArtist;
    MoreArtists = t.MoreArtists;
    Album = t.Album;
    Title = t.Title;
    GenreID = t.GenreID;
    TrackNumber = t.TrackNumber;
    Genre = t.Genre;
    MoreArtistsStorage = t.MoreArtistsStorage;
    Rating = t.Rating;
    DiscNumber = t.DiscNumber;
    DiscCount = t.DiscCount;
    Composer = t.Composer;
    Orchestra = t.Orchestra;
    Compilation = t.Compilation;
    Conductor = t.Conductor;
    Comment = t.Comment;
    RemixArtist = t.RemixArtist;
    Lyrics = t.Lyrics;
    Year = t.Year;
    TrackCount = t.TrackCount;
}

void TTranscodeTags::WriteTo(TID3AccessBase& t) const
{
    // Values go through the setters of the tag access, except TrackCount, which is assigned
    // directly. Nothing is on disk until the caller commits.
    t.SetArtist(Artist);
    t.SetAlbumArtist(AlbumArtist);
    t.SetMoreArtists(MoreArtists);
    t.SetAlbum(Album);
    t.SetTitle(Title);
    t.SetGenreID(GenreID);
    t.SetTrackNumber(TrackNumber);
    t.SetGenre(Genre);
    t.SetMoreArtistsStorage(MoreArtistsStorage);
    // A negative rating means that none is known; the file's rating is then left alone instead of
    // being set to a number.
    if (Rating >= 0)
        t.SetRating(Rating);
    t.SetDiscNumber(DiscNumber);
    t.SetDiscCount(DiscCount);
    t.SetComposer(Composer);
    t.SetOrchestra(Orchestra);
    t.SetCompilation(Compilation);
    t.SetConductor(Conductor);
    t.SetComment(Comment);
    t.SetRemixArtist(RemixArtist);
    t.SetLyrics(Lyrics);
    t.SetYear(Year);
    t.TrackCount = TrackCount;
}

void TTranscodeTags::KeepFileForms(const TTranscodeTags& file)
{
    // Called on the values from the library, with those of the file as argument. Only texts are
    // compared: numbers, the compilation flag and both MoreArtists texts stay as the library gave
    // them.
    Artist = FileValueUnlessEdited(Artist, file.Artist, true);
    Album = FileValueUnlessEdited(Album, file.Album, true);
    // The pairs hold pointers, so that the result is written back into this object's field; pairs
    // of values would change copies only.
    for (auto [value, own] : {std::pair{&AlbumArtist, &file.AlbumArtist}, {&Title, &file.Title}, {&Genre, &file.Genre},
                              {&Composer, &file.Composer}, {&Orchestra, &file.Orchestra}, {&Conductor, &file.Conductor},
                              {&Comment, &file.Comment}, {&RemixArtist, &file.RemixArtist}, {&Lyrics, &file.Lyrics}})
        *value = FileValueUnlessEdited(*value, *own);
}

// --- TTranscoder -----------------------------------------------------------------

TTranscoder::TTranscoder() : m_command(DefaultCommandLine()) {}

QString TTranscoder::DefaultCommandLine()
{
    return LameProgramWord() + QStringLiteral(" -V 2 \"%%sourcefilename%%\" \"%%targetfilename%%\"");
}

QString TTranscoder::DefaultCommandLineFor(const QString& extension)
{
    // Upper and lower case and a leading dot make no difference: ".OGG" is looked up as "ogg". An
    // empty answer means that there is no encoder for the extension, and Transcode then refuses
    // the job.
    const QString e = NormalizeExtension(extension).toLower();
    if (e == QLatin1String("mp3"))
        return DefaultCommandLine();
    if (e == QLatin1String("ogg") || e == QLatin1String("oga"))
        return EncoderPresetCommandLine(EncoderPresetOGG, 1);
    if (e == QLatin1String("opus"))
        return EncoderPresetCommandLine(EncoderPresetOpus, 1);
    if (e == QLatin1String("flac"))
        return EncoderPresetCommandLine(EncoderPresetFLAC, 1);
    return QString();
}

void TTranscoder::SetCommandLine(const QString& commandLine)
{
    m_command = TEncoderCommand(commandLine);
    // From here on Transcode keeps this command and no longer picks one by the target's extension.
    m_commandGiven = true;
}

// In this mode the decoded WAV itself is the result. The extension is fixed here because Transcode
// puts it in place of the one the target name carries.
void TTranscoder::SetWriteWav(bool on)
{
    m_writeWav = on;
    if (on)
        m_targetExtension = QStringLiteral(".wav");
}

QString TTranscoder::NormalizeExtension(const QString& text)
{
    // Strips every leading dot, so "..mp3" gives "mp3", but keeps the case; callers that compare
    // must fold it themselves.
    QString e = text.trimmed();
    while (e.startsWith(QLatin1Char('.')))
        e.remove(0, 1);
    return e;
}

// Answers false when the source cannot be decoded, no encoder fits or the encoder's result is no
// good. It throws when the source is missing, no target is named, a folder or temporary file
// cannot be made, the decoder throws or a rename fails. A caller has to deal with both. True can
// still come with a message, for instance when tags could not be set or the source could not be
// deleted.
bool TTranscoder::Transcode(const QString& sourceIn, const QString& targetIn, const QString& lookupName, bool deleteSource)
{
    m_message.clear();
    // Absolute names: a relative name that begins with "-" could pass for an
    // option of the encoder.
    const QString source = sourceIn.isEmpty() ? QString() : QFileInfo(sourceIn).absoluteFilePath();
    const QString target = targetIn.isEmpty() ? QString() : QFileInfo(targetIn).absoluteFilePath();
    if (source.isEmpty() || !SafeFileExists(source)) {
        m_message = Tr("Die angegebene Datei \"%1\" existiert nicht.").arg(sourceIn);
        throw EMelomark(QStringLiteral("Sourcefile does not exist"));
    }
    if (target.isEmpty())
        throw EMelomark(QStringLiteral("No target file given"));
    // Without a command line of the caller's, the target's extension names
    // the encoder: MP3 data under another format's name would pass for a
    // file it is not.
    if (!m_commandGiven && !m_writeWav) {
        const QString wanted = DotExtension(target);
        const QString commandLine = DefaultCommandLineFor(wanted);
        if (commandLine.isEmpty()) {
            m_message = Tr("Für Dateien mit der Endung \"%1\" ist kein Encoder eingestellt. Bitte geben Sie eine Kommandozeile für den Encoder an.")
                            .arg(wanted);
            WriteLog(kSender, LOG_WARN, QStringLiteral("Transcode of \"%1\": no encoder for \"%2\"").arg(source, wanted));
            return false;
        }
        // Chosen anew for each call, so one object can write an MP3 first and a FLAC next. The
        // extension goes along, as the format test and the temporary name below use it.
        m_command = TEncoderCommand(commandLine);
        m_targetExtension = wanted;
    }
    const QString targetFolder = WithSlash(QFileInfo(target).path());
    int folderError = 0;
    if (!MakeFolder(targetFolder, folderError)) {
        m_message = Tr("Das Verzeichnis \"%1\" konnte nicht angelegt werden: \r\n\r\n%2").arg(targetFolder, GetOSErrorText(folderError));
        throw EMelomark(m_message);
    }
    const QString sourceExt = DotExtension(source);
    // A source that already has the wanted extension counts as done: nothing is written to the
    // target and the source is not deleted. m_reencode overrides this for encoders, but not in WAV
    // mode, where ".wav" to ".wav" ends here in any case.
    if ((!m_reencode || m_writeWav) && sourceExt.compare(m_targetExtension, Qt::CaseInsensitive) == 0) {
        m_message = source + QStringLiteral(" is already a ") + sourceExt + QStringLiteral("-file");
        return true;
    }

    TTempFiles temp;
    const bool sourceIsWav = sourceExt.compare(QStringLiteral(".wav"), Qt::CaseInsensitive) == 0;
    // A WAV source is read where it lies and never renamed; it must be one.
    QString wav = source;
    // The extension alone proves nothing, so the file is opened once; the stream is dropped again
    // at once and the encoder reads the file itself.
    if (sourceIsWav && !mmkaudio::OpenAudioFile(source, mmkaudio::TSampleFormat::Int16)) {
        m_message = Tr("Die Datei \"%1\" konnte nicht gelesen werden. Möglicherweise ist sie DRM-geschützt.").arg(source);
        WriteLog(kSender, LOG_INFO, QStringLiteral("Could not decode \"%1\" (not a WAV file)").arg(source), true);
        return false;
    }
    if (!sourceIsWav) {
        // The WAV result is decoded beside the target and renamed over it
        // when complete, as every other result.
        wav = TempName(m_writeWav ? targetFolder : GetTempFolder(), m_writeWav ? 3 : 1, QStringLiteral(".wav"));
        if (wav.isEmpty())
            throw EMelomark(QStringLiteral("Cannot make a temporary file name in ") + targetFolder);
        // Noted before decoding starts, so that a half-written WAV is removed when the decoder
        // fails or throws.
        temp.wav = wav;
        bool decoded = false;
        try {
            decoded = TBassAccess::ConvertToWav(source, wav, true);
        } catch (const std::exception& e) {
            const QString error = QString::fromUtf8(e.what());
            m_message = Tr("Die Datei \"%1\" konnte nicht gelesen werden. Möglicherweise ist sie DRM-geschützt.").arg(source) +
                        QStringLiteral(" (") + error + QLatin1Char(')');
            LogException(kSender, QStringLiteral("Could not convert \"%1\" to wav file \"%2\": %3").arg(source, wav, error), &e);
            // Passed on after the message is set; the caller gets the exception and can still read
            // the translated text.
            throw;
        }
        if (!decoded) {
            m_message = Tr("Die Datei \"%1\" konnte nicht gelesen werden. Möglicherweise ist sie DRM-geschützt.").arg(source);
            WriteLog(kSender, LOG_INFO, QStringLiteral("Could not decode \"%1\" (maybe it is DRM protected)").arg(source), true);
            return false;
        }
        // The decoder's success is not enough: the encoder or the rename below needs the file to
        // be there.
        if (!SafeFileExists(wav))
            throw EMelomark(QStringLiteral("Converting to wav-file (\"%1\") failed (file not found).").arg(wav));
    }

    if (m_writeWav) {
        // The target's own extension gives way: with "song.mp3" as target the result is
        // "song.wav".
        const QString result = ChangeExtension(target, m_targetExtension);
        if (::rename(QFile::encodeName(wav).constData(), QFile::encodeName(result).constData()) != 0)
            throw EMelomark(QStringLiteral("Could not rename \"%1\" to \"%2\": %3").arg(wav, result, GetOSErrorText(errno)));
        // The file now lives under its final name, so the clean-up has to forget the temporary
        // one.
        temp.wav.clear();
    } else {
        TTranscodeTags tags;
        // Tags come from the source file where it can carry them; for a WAV source, or without tag
        // access, the library is asked instead, under lookupName.
        if (m_tagAccess && !sourceIsWav) {
            // The folder is named after the thread's id, so conversions running side by side do
            // not mix or remove each other's pictures.
            temp.pictureDir = GetFiledataFolder() + QString::number(long(::syscall(SYS_gettid))) + QLatin1Char('/');
            ReadSourceTags(source, tags, temp.pictureDir, &temp.pictures);
        } else {
            GetTrackInfoFromDatabase(lookupName, tags);
            // An empty artist serves as the sign that the library has no such title. The
            // conversion goes on all the same, with empty tags.
            if (tags.Artist.isEmpty()) {
                WriteLog(kSender, LOG_INFO, QStringLiteral("Transcode: ID-Tags from sourcefile could not be read (not found)."));
            } else if (m_tagAccess) {
                // A WAV file may hold tags of its own, whose values the
                // library may keep in a narrower form.
                TTranscodeTags own;
                if (ReadSourceTags(source, own, QString(), nullptr))
                    tags.KeepFileForms(own);
            }
        }

        // The encoder writes beside the target, so that the finished file
        // replaces the target by a rename on the same file system.
        temp.target = TempName(targetFolder, 2, m_targetExtension);
        {
            // Creating the file once shows a full or write-protected folder before the encoder
            // spends its time, and gives the system's reason for it, which an exit code would not.
            QFile probe(temp.target);
            if (temp.target.isEmpty() || !probe.open(QIODevice::WriteOnly)) {
                const QString error = temp.target.isEmpty() ? GetOSErrorText(EEXIST) : probe.errorString();
                m_message = Tr("Die Datei \"%1\" konnte nicht angelegt werden: %2").arg(temp.target, error);
                WriteLog(kSender, LOG_ERROR, QStringLiteral("Could not create target temp file \"%1\": %2").arg(temp.target, error));
                throw EMelomark(m_message);
            }
            probe.close();
            // Encoders that refuse to overwrite a file find none.
            probe.remove();
        }

        QString shown;
        int code = RunEncoder(wav, temp.target, shown);
        if (code == 0) {
            // A missing file gets -1, so the one test for less than 100 bytes catches it along
            // with an empty or stub file, and nothing is decoded in vain.
            const qint64 size = QFileInfo(temp.target).exists() ? QFileInfo(temp.target).size() : -1;
            QString detail;
            if (size < 100 || !WholeAudioArrived(wav, temp.target, detail)) {
                m_message = QStringLiteral("Call to encoder [") + shown + QStringLiteral("] resulted in invalid result-file.");
                WriteLog(kSender, LOG_INFO, m_message + (detail.isEmpty() ? QString() : QStringLiteral(" (") + detail + QLatin1Char(')')),
                         true);
                // Turns a bad result into a failure for the branch below, which keeps the message
                // set here because it only fills an empty one.
                code = -99;
            }
        }
        if (code != 0) {
            if (m_message.isEmpty())
                m_message = QStringLiteral("Call to encoder \"%1\" failed, error-code: %2").arg(shown).arg(code);
            WriteLog(kSender, LOG_WARN, QStringLiteral("Encoding with lame (Command: \"%1\") failed: %2").arg(shown).arg(code), true);
            return false;
        }
        // Tags are written while the file still has its temporary name, so the target never
        // appears without them. A failure in there only sets the message; the audio is good and is
        // still renamed into place.
        if (m_tagAccess)
            ApplyTags(temp.target, target, tags, temp.pictures);
        else
            WriteLog(kSender, LOG_WARN, QStringLiteral("Transcode: ID-Tags could not be applied to target file (not found)."));
        // rename(2) replaces an existing target in one step: it is either the
        // old file or the complete new one, never missing.
        if (::rename(QFile::encodeName(temp.target).constData(), QFile::encodeName(target).constData()) != 0) {
            const QString error = GetOSErrorText(errno);
            WriteLog(kSender, LOG_ERROR, QStringLiteral("rename temp target file failed"));
            throw EMelomark(QStringLiteral("Could not rename \"%1\" to \"%2\": %3").arg(temp.target, target, error));
        }
        // Done only after the rename has succeeded; when it throws, the name is still set and the
        // temporary file is removed.
        temp.target.clear();
    }

    // The source goes last, and only when the result exists under a name that differs from it;
    // otherwise the deletion would take away the result itself. In WAV mode the name is derived
    // again, as it may differ from the target given.
    const QString produced = m_writeWav ? ChangeExtension(target, m_targetExtension) : target;
    if (deleteSource && SafeFileExists(produced) && CompareTextWideFull(source, produced) != 0) {
        if (!QFile::remove(source)) {
            const QString error = GetOSErrorText(errno);
            m_message = Tr("Datei \"%1\" konnte nicht gelöscht werden.").arg(source) + QStringLiteral(" - ") + error;
            WriteLog(kSender, LOG_WARN, QStringLiteral("Could not delete sourcefile \"%1\": %2").arg(source, error));
        }
    }
    return true;
}

// Answers 0 for success and something else for any failure. shown receives the command for
// messages and is set before the first return. m_message is filled only where more is known than
// the exit code; Transcode words the rest.
int TTranscoder::RunEncoder(const QString& wav, const QString& tempTarget, QString& shown)
{
    const QStringList argv = m_command.Arguments(wav, tempTarget);
    shown = TEncoderCommand::Display(argv);
    const QString program = FindEncoderProgram(m_command.Program());
    if (program.isEmpty()) {
        m_message = MissingEncoderMessage(m_command.Program());
        WriteLog(kSender, LOG_ERROR, QStringLiteral("Encode with LAME, cmdLine=[%1]: encoder not found").arg(shown));
        return -1;
    }
    TExecuteOptions options;
    options.WorkingFolder = QFileInfo(program).path();
    options.TimeoutMs = EncoderTimeoutMs;
    // An encoder is never left running: not past its time, not past the job.
    options.EndOnTimeout = true;
    options.Group = Programs;
    options.ShouldStop = ShouldStop;
    // Declared outside the branch because options.Input holds a reference to it and reads from it
    // while ExecuteProgram runs; inside, it would be gone by then.
    QFile input(wav);
    if (m_command.UsesStandardInput()) {
        if (!input.open(QIODevice::ReadOnly)) {
            m_message = QStringLiteral("Call to encoder [") + shown + QStringLiteral("] failed: ") + input.errorString();
            WriteLog(kSender, LOG_ERROR, QStringLiteral("Encode with LAME, cmdLine=[%1]: %2").arg(shown, input.errorString()));
            return -1;
        }
        options.Input = [&input](char* buf, qint64 size) { return input.read(buf, size); };
    }
    const TExecuteResult r = ExecuteProgram(argv, options);
    if (r.Succeeded())
        return 0;
    // The group may have been ended from outside without this call being stopped itself, so both
    // are asked. Programs may be null when no group was given.
    if (r.Stopped || (Programs && Programs->Ended()))
        m_message = QStringLiteral("Call to encoder [") + shown + QStringLiteral("] was ended: its work was cancelled.");
    else if (r.TimedOut)
        m_message = QStringLiteral("Call to encoder [") + shown +
                    QStringLiteral("] did not end within %1 seconds and was ended.").arg(EncoderTimeoutMs / 1000);
    // A run that was stopped or timed out can carry exit code 0; it becomes -1, since the caller
    // takes 0 for success.
    return r.ExitCode != 0 ? r.ExitCode : -1;
}

// Fills tags from the file and, when pictures is given, extracts its pictures into pictureDir. The
// answer tells whether the access was valid; an exception is logged and answered with false, and
// tags may then be filled in part.
bool TTranscoder::ReadSourceTags(const QString& source, TTranscodeTags& tags, const QString& pictureDir, QList<TPictureFile>* pictures)
{
    bool read = false;
    QString ticket;
    m_tagAccess->lock(this, "Transcode.1", ticket);
    try {
        m_tagAccess->SetFileName(source);
        if (TID3AccessBase* a = m_tagAccess->GetAccess()) {
            read = a->Valid;
            tags.ReadFrom(*a);
            if (pictures) {
                QDir().mkpath(pictureDir);
                a->ExtractPictures(pictureDir, *pictures);
            }
        }
    } catch (const std::exception& e) {
        read = false;
        LogException(kSender, QStringLiteral("could not read ID tags from \"%1\"").arg(source), &e);
    }
    // A block of its own, reached after success and error alike, so that the lock is given back
    // every time. An error in here is logged and does not undo the tags read.
    try {
        m_tagAccess->unlock(ticket, this);
        m_tagAccess->Setactive(false);
    } catch (...) {
        LogCaught();
    }
    return read;
}

// file is the temporary name that is written to; target serves the messages only, as it is the
// name the user knows. Errors do not leave this method: they end in the log and in m_message.
void TTranscoder::ApplyTags(const QString& file, const QString& target, const TTranscodeTags& tags,
                            const QList<TPictureFile>& pictures)
{
    QString ticket;
    m_tagAccess->lock(this, "Transcode.2", ticket);
    try {
        try {
            // Lets go of a file still open from earlier use before the name changes; trouble with
            // that old file must not stop the tagging of the new one.
            m_tagAccess->Setactive(false);
        } catch (...) {
            LogCaught();
        }
        m_tagAccess->SetFileName(file);
        TID3AccessBase* a = m_tagAccess->GetAccess();
        if (!a || !a->Valid)
            throw EMelomark(QStringLiteral("the encoded file cannot be read"));
        tags.WriteTo(*a);
        // Clearing first makes the source's pictures the full set instead of adding to what the
        // encoder may have put in. The list is empty when tags came from the library.
        a->RemovePictures();
        for (const TPictureFile& p : pictures)
            a->AddPicture(p.FileName, p.PictureType, TMerge::GetPictureDescriptionFromFileName(p.FileName));
        // Comes last, after all values and pictures are set, so a failure before it leaves the
        // changes uncommitted.
        a->Commit(true);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Could not apply ID3-Tags to \"%1\"").arg(target), &e);
        m_message = Tr("Fehler: ID-Tags konnten nicht gesetzt werden.") + QStringLiteral("(") + target + QStringLiteral("): ") +
                    QString::fromUtf8(e.what());
    }
    try {
        m_tagAccess->unlock(ticket, this);
        m_tagAccess->Setactive(false);
    } catch (...) {
        LogCaught();
    }
}

void TTranscoder::GetTrackInfoFromDatabase(const QString& lookupName, TTranscodeTags& tags)
{
    if (lookupName.isEmpty() || !GlobalConnection)
        return;
    // The query runs on the main thread, so a worker passes the whole call over; there it takes
    // the direct path and does not hand over again. tags is captured by reference and is filled
    // when the worker goes on.
    if (!IsMainThread()) {
        TMkThread::Synchronize([&] { GetTrackInfoFromDatabase(lookupName, tags); });
        return;
    }
    try {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        // The current file name is tried first, the name of the source file only when that finds
        // nothing. The break leaves the query on the found record for the reads below; after two
        // misses tags stays as it was.
        for (const char* column : {"filename", "sourcefilename"}) {
            q->Close();
            q->SQL = QStringLiteral(
                         "select title.*, artist.artistname, album.albumname, album.AlbumArtist, album.sampler, "
                         "album.trackcount, album.discnumber, album.disccount from title, artist, album "
                         "where title.artistid = artist.artistid and title.albumid = album.albumid "
                         "and title.main = 1 and title.deleted = 0 and artist.main = 1 and artist.deleted = 0 "
                         "and album.main = 1 and album.deleted = 0 and title.%1 = ? collate unicode_ci")
                         .arg(QLatin1String(column));
            // The name is bound as a parameter, so quotes in a file name cannot disturb the
            // statement; only the column, from the fixed list above, is put into the text.
            q->Params = {lookupName};
            q->Open();
            if (!q->Eof())
                break;
        }
        if (q->Eof())
            return;
        auto s = [&q](const char* name) { return q->FieldByName(QLatin1String(name))->AsString(); };
        auto i = [&q](const char* name) { return q->FieldByName(QLatin1String(name))->AsInteger(); };
        tags.Artist = s("artistname");
        tags.Album = s("albumname");
        tags.Composer = s("composer");
        tags.Comment = s("comment");
        tags.Title = s("TrackName");
        tags.Compilation = i("sampler") != 0;
        tags.AlbumArtist = s("AlbumArtist");
        // An album without an artist of its own gets one worked out from the other values, by
        // different rules for a compilation and for a plain album, which is why the sampler flag
        // has to be read first.
        if (tags.AlbumArtist.isEmpty()) {
            if (tags.Compilation)
                TMerge::ResolveAlbumArtistCompilation(tags.Album, tags.Artist, tags.AlbumArtist, tags.Comment, tags.Composer);
            else
                TMerge::ResolveAlbumArtistAlbum(tags.Album, tags.Artist, tags.AlbumArtist, tags.Comment, tags.Composer);
        }
        {
            TAdditionalArtistList more(i("trackid"));
            LoadAdditionalArtists(i("trackid"), more, 0);
            tags.MoreArtists = more.Count() > 0 ? more.GetNamesCommaText() : QString();
            tags.MoreArtistsStorage = more.Count() > 0 ? more.GetStorageText() : QString();
        }
        tags.TrackNumber = i("tracknumber");
        tags.Genre = s("genre");
        // NULL must not turn into a real value: the genre becomes 255 instead of 0, which is a
        // genre number itself, and the rating below becomes -1, which WriteTo leaves out.
        tags.GenreID = q->FieldByName(QStringLiteral("genreid"))->IsNull() ? 255 : i("genreid");
        tags.Rating = q->FieldByName(QStringLiteral("rating"))->IsNull() ? -1 : i("rating");
        tags.DiscNumber = i("discnumber");
        tags.DiscCount = i("disccount");
        tags.Orchestra = s("orchestra");
        tags.Conductor = s("conductor");
        tags.RemixArtist = s("remixartist");
        tags.Lyrics = s("lyrics");
        tags.Year = i("ID3Year");
        tags.TrackCount = i("trackcount");
    } catch (const std::exception& e) {
        // Missing tags are no reason to give up the conversion; values assigned before the error
        // stay in tags.
        LogException(kSender, QStringLiteral("Failed to get track info from database"), &e);
    }
}
