/*
 * Reads and writes the tags, pictures and audio properties of one music file through the TagLib C
 * interface. SetFileName opens a file, fills the inherited value fields and keeps a copy of them
 * as the baseline. Commit writes the fields that differ from that baseline, saves, closes the file
 * and reads it again. Values that depend on the file type go through a format object that the
 * factory makes on demand and that lives as long as the open file. Pictures are held as a list
 * owned by the library, which is fetched again after it is changed.
 */
#include "tags/ID3AccessTaglib.h"

#include "core/FastMD5.h"
#include "core/FilenameTemplate.h"
#include "core/FolderCleanup.h"
#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/TextUtils.h"
#include "tags/AudioGenie3.h"
#include "tags/TagSettings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <ctime>
#include <mutex>
#include <string>
#include <utility>

#include <unistd.h>

namespace {

const char* const kSender = "TID3AccessTaglib";

// Types without a case give TAG_FORMAT_NONE. The library's own type stays in TaglibFileType, and
// the reading and writing code branches on that, not on the code returned here.
int FileFormatOf(int taglibType)
{
    switch (taglibType) {
    case TAGLIB_TYPE_APE: return TAG_FORMAT_MPEG; // kept as the MPEG code, as stored libraries expect
    case TAGLIB_TYPE_ASF: return TAG_FORMAT_WMA;
    case TAGLIB_TYPE_FLAC: return TAG_FORMAT_FLAC;
    case TAGLIB_TYPE_MP4: return TAG_FORMAT_MP4;
    case TAGLIB_TYPE_MPEG: return TAG_FORMAT_MPEG;
    case TAGLIB_TYPE_SPEEX: return TAG_FORMAT_SPEEX;
    case TAGLIB_TYPE_VORBIS: return TAG_FORMAT_OGG;
    case TAGLIB_TYPE_WAV: return TAG_FORMAT_WAV;
    case TAGLIB_TYPE_TTA: return TAG_FORMAT_TTA;
    case TAGLIB_TYPE_WAVPACK: return TAG_FORMAT_WAVPACK;
    case TAGLIB_TYPE_OPUS: return TAG_FORMAT_OPUS;
    default: return TAG_FORMAT_NONE;
    }
}

// Supplies the leading part of the file names ExtractPictures builds. Types 1 and 2 share "Icon",
// and unknown types become "Other"; the type number that follows in brackets still tells them
// apart.
QString PictureTypeFileName(int type)
{
    switch (type) {
    case 1:
    case 2: return QStringLiteral("Icon");
    case 3: return QStringLiteral("Front");
    case 4: return QStringLiteral("Back");
    case 5: return QStringLiteral("Leaflet");
    case 6: return QStringLiteral("MediaLabel");
    case 7: return QStringLiteral("Artist");
    case 8: return QStringLiteral("Performer");
    case 9: return QStringLiteral("Conductor");
    case 10: return QStringLiteral("Band");
    case 11: return QStringLiteral("Composer");
    case 12: return QStringLiteral("Lyricist");
    case 13: return QStringLiteral("RecordingLocation");
    case 14: return QStringLiteral("Recording");
    case 15: return QStringLiteral("Performance");
    case 16: return QStringLiteral("ScreenCapture");
    case 17: return QStringLiteral("Finish");
    case 18: return QStringLiteral("Illustration");
    case 19: return QStringLiteral("Logotype");
    case 20: return QStringLiteral("StudioLogotype");
    default: return QStringLiteral("Other");
    }
}

// Makes a deep copy with new[], so the record outlives the library's list, which is freed before
// the new list is set. Release it with FreeCopies, not with the library's picture function. The
// data and description pointers are non-null even for an empty picture, while an empty MIME type
// becomes null.
void CopyPictureRecord(const TaglibPicture& src, TaglibPicture& dst)
{
    dst.format = src.format;
    dst.size = src.size;
    dst.pictureType = src.pictureType;
    dst.data = new unsigned char[src.size ? src.size : 1];
    if (src.size && src.data)
        std::memcpy(dst.data, src.data, src.size);
    dst.mimeType = nullptr;
    if (src.mimeType && *src.mimeType) {
        const size_t n = std::strlen(src.mimeType);
        dst.mimeType = new char[n + 1];
        std::memcpy(dst.mimeType, src.mimeType, n + 1);
    }
    const size_t d = src.description ? std::strlen(src.description) : 0;
    dst.description = new char[d + 1];
    if (d)
        std::memcpy(dst.description, src.description, d);
    dst.description[d] = '\0';
}

// The day number of a file time (ms since the epoch, UTC) in local time, as
// DateTimeToDayNumber gives it for the local date-time. Qt's conversion has
// the C library look at the time-zone files on every call; reading a folder
// of thousands of files needs that only when TZ changed in between.
double LocalDayNumber(qint64 ms)
{
    // The zone state is shared by all threads. It remembers whether TZ was set as well as its
    // text, so that an unset TZ and an empty one count as different.
    static std::mutex zoneMutex;
    static std::string zoneSeen;
    static bool zoneSet = false;
    static bool zoneWasSet = false;
    // Division truncates toward zero, so times before 1970 need a borrow to keep the milliseconds
    // positive: -1 ms gives second 0 and rest -1, which becomes second -1 and rest 999.
    time_t seconds = time_t(ms / 1000);
    qint64 rest = ms % 1000;
    if (rest < 0) {
        --seconds;
        rest += 1000;
    }
    struct tm local {};
    {
        // tzset changes state of the whole process that localtime_r reads, so both run under the
        // same mutex.
        const std::lock_guard<std::mutex> guard(zoneMutex);
        const char* zone = ::getenv("TZ");
        if (!zoneSet || (zone != nullptr) != zoneWasSet || (zone && zoneSeen != zone)) {
            ::tzset();
            zoneWasSet = zone != nullptr;
            zoneSeen = zone ? zone : "";
            zoneSet = true;
        }
        if (!::localtime_r(&seconds, &local))
            return 0;
    }
    static const qint64 dayZero = QDate(1899, 12, 30).toJulianDay();
    const QDate date(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    if (!date.isValid())
        return 0;
    const qint64 days = date.toJulianDay() - dayZero;
    // A leap second reported as 60 counts as 59, which keeps the fraction of the day below 1.
    const qint64 msOfDay = (qint64(local.tm_hour) * 3600 + local.tm_min * 60 + qMin(local.tm_sec, 59)) * 1000 + rest;
    const double frac = double(msOfDay) / 86400000.0;
    // Before day zero the whole part is negative and the time of day is still added to its
    // magnitude: 06:00 on the day before 1899-12-30 is -1.25, not -0.75. Noon on 1970-01-01 is
    // 25569.5.
    return days >= 0 ? double(days) + frac : double(days) - frac;
}

// Counterpart of CopyPictureRecord. It relies on each pointer of the first count records being
// null or from new[], so a record must be filled completely before it gets here.
void FreeCopies(TaglibPicture* arr, int count)
{
    for (int i = 0; i < count; ++i) {
        delete[] arr[i].data;
        delete[] arr[i].mimeType;
        delete[] arr[i].description;
    }
    delete[] arr;
}

} // namespace

// ---- lifetime ----------------------------------------------------------------------

TID3AccessTaglib::TID3AccessTaglib()
{
    // ApplyNumberSettings has to follow Init, because Init sets IncludeDiscCount and
    // IncludeTrackCount to true and would overwrite what the settings say.
    Init(TagSettings().ID3V2_Encoding);
    ApplyNumberSettings();
}

// Takes the encoding from the caller and leaves the number forms at Init's defaults, as
// ApplyNumberSettings is not called. The format argument is ignored, since the type is found when
// a file is opened.
TID3AccessTaglib::TID3AccessTaglib(int /*format*/, int encoding)
{
    Init(encoding);
}

void TID3AccessTaglib::Init(int encoding)
{
    FileHandle = nullptr;
    FormatObject.reset();
    LockCount = 0;
    ID3V2Format = 3;
    // With AutoUTF8 on, code 3 replaces the encoding passed in, whichever constructor was used.
    SetID3V2Encoding(TagSettings().AutoUTF8 ? 3 : encoding);
    IncludeDiscCount = true;
    IncludeTrackCount = true;
    TrackCount = 0;
    Active = false;
    // The library then keeps track of the strings it returns, and CloseFile releases them together
    // with taglib_tag_free_strings.
    taglib_set_string_management_enabled(1);
    Clear();
}

// Destroying the object can write to the file: SetActive(false) commits pending changes first.
// ReleaseExistingFile then closes a descriptor that was handed over but never used for opening.
TID3AccessTaglib::~TID3AccessTaglib()
{
    PictureDescriptions.clear();
    SetActive(false);
    CloseFile();
    ReleaseExistingFile();
}

// ID3V2Encoding keeps the code as given, while the library gets 1 for a code outside 0 to 4: a 7
// is stored as 7 but set as 1. The library call names no file, so the default is not tied to this
// object.
void TID3AccessTaglib::SetID3V2Encoding(int code)
{
    ID3V2Encoding = code;
    taglib_id3v2_set_default_text_encoding((code == 0 || code == 2 || code == 3 || code == 4) ? code : 1);
}

// Empties the values without closing the file. With FileName empty, SetActive(false) no longer
// commits, so changes still pending at this point are dropped.
void TID3AccessTaglib::Clear()
{
    TID3AccessBase::Clear();
    ChannelMode = 0;
    FileName.clear();
    MoreArtistsCaption.clear();
    // -100 stands for "no gain": Commit writes a gain only when it is above this value.
    TrackGain = -100;
    AlbumGain = -100;
    MP3GainUndo = -100;
}

// Prepares the fields for reading another file. Track and disc numbers and their counts start at
// 1, and the disc values and track count keep that when the file type has no format object to
// supply them. Unlike Clear, it leaves FileName alone.
void TID3AccessTaglib::ResetValues()
{
    Compilation = false;
    Comment.clear();
    // The flag belongs to the file that was open. If it stayed set, Commit would skip keeping the
    // ID3v1 comment of the next file.
    m_commentsRemoved = false;
    Composer.clear();
    Conductor.clear();
    RemixArtist.clear();
    Orchestra.clear();
    MoreArtistsStorage.clear();
    MoreArtists.clear();
    MoreArtistsCaption.clear();
    Genre.clear();
    Artist.clear();
    Album.clear();
    Title.clear();
    AlbumArtist.clear();
    GenreID = -1;
    TrackNumber = 1;
    TrackCount = 1;
    DiscNumber = 1;
    DiscCount = 1;
    Duration = 0;
    StatedDuration = 0;
    Year = 0;
    OrigYear = -1;
    BPM = 0;
    TrackGain = -100;
    AlbumGain = -100;
    MP3GainUndo = -100;
    MBReleaseTrackID.clear();
    MBArtistID.clear();
    MBAlbumID.clear();
    AcoustID.clear();
    ForgetReadArtist();
}

// ---- opening and reading ----------------------------------------------------------------

bool TID3AccessTaglib::OpenFile()
{
    // A caller that has already found the file spares the existence check here. The path must
    // equal FileName exactly, and FileName has been through AddLongPathPrefix. The path stays
    // remembered after the first opening, so the re-read after a commit skips the check too.
    const bool handedOver = !m_existingFile.isEmpty() && FileName == m_existingFile;
    if (!handedOver && !SafeFileExists(FileName)) {
        // A refusal with a reason of its own is reported as such; the plain "does not exist" text
        // is used only when there is none.
        LastError = TagFileRefusal(FileName);
        if (LastError.isEmpty())
            LastError = QStringLiteral("File does not exist");
        return false;
    }
    try {
        if (handedOver && m_existingFd >= 0) {
            // Replacing the member with -1 gives the descriptor away with this call, so
            // ReleaseExistingFile will not close it a second time. A later opening of the same
            // path finds -1 and goes by name.
            FileHandle = taglib_file_new_fd(std::exchange(m_existingFd, -1), FileName, m_existingWritable ? 1 : 0);
            if (FileHandle && m_existingStatKnown)
                taglib_file_set_known_stat(FileHandle, m_existingSize, m_existingModified);
        } else {
            FileHandle = taglib_file_new_w(FileName);
        }
        Active = true;
        if (FileHandle && taglib_file_is_valid(FileHandle)) {
            PropertiesHandle = taglib_file_audioproperties(FileHandle);
            TagHandle = taglib_file_tag(FileHandle);
            LoadPictures();
            return true;
        }
        if (FileHandle) {
            // The reason has to be fetched before the handle is freed, as it is asked of that
            // handle.
            const QString reason = taglib_file_invalid_reason(FileHandle);
            taglib_file_free(FileHandle);
            FileHandle = nullptr;
            LastError = QStringLiteral("File is not a valid music file");
            if (!reason.isEmpty())
                LastError += QStringLiteral(": ") + reason;
            return false;
        }
        LastError = QStringLiteral("File could not be analyzed (null)");
        return false;
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("taglib_file_new_w(") + FileName + QLatin1Char(')'), &e);
        LastError = QStringLiteral("Exception while analyzing file: ") + QString::fromLocal8Bit(e.what());
        FreePictures();
        if (FileHandle)
            taglib_file_free(FileHandle);
        FileHandle = nullptr;
        TagHandle = nullptr;
        PropertiesHandle = nullptr;
        return false;
    }
}

// Releases everything that depends on the open file and commits nothing; saving pending changes is
// the job of SetActive(false). Pictures and strings go before the file handle. The format object
// is dropped as well because it was built with these handles, and pointers from GetFormatObject,
// Picture or GetAudioGenie end here. With no file open it merely resets the members.
void TID3AccessTaglib::CloseFile()
{
    if (FileHandle) {
        FreePictures();
        taglib_tag_free_strings();
        taglib_file_free(FileHandle);
    }
    FileHandle = nullptr;
    TagHandle = nullptr;
    PropertiesHandle = nullptr;
    delete GenieEngine;
    GenieEngine = nullptr;
    FormatObject.reset();
    Active = false;
}

// Replaces the list with a fresh one from the library. The count is forced to 0 when no array
// comes back, so loops bounded by TaglibPictureCount do not touch a null array.
void TID3AccessTaglib::LoadPictures()
{
    FreePictures();
    int count = 0;
    TaglibPictures = taglib_file_picture_new(FileHandle, &count);
    TaglibPictureCount = TaglibPictures ? count : 0;
}

// The library needs the count to free the array, so pointer and count must be changed together.
void TID3AccessTaglib::FreePictures()
{
    if (TaglibPictures)
        taglib_file_picture_free(TaglibPictures, TaglibPictureCount);
    TaglibPictures = nullptr;
    TaglibPictureCount = 0;
}

// The index counts from 0 here, whereas GetPictureMD5 and DeletePicture count from 1. The pointer
// ends with the next FreePictures.
const TaglibPicture* TID3AccessTaglib::Picture(int index) const
{
    return (TaglibPictures && index >= 0 && index < TaglibPictureCount) ? &TaglibPictures[index] : nullptr;
}

// Creates the object for the current type on first use and answers the same one until CloseFile.
// Null means that the factory has no class for the type, so callers must test the result.
// TaglibFileType must already be that of the open file.
TTaglibBase* TID3AccessTaglib::GetFormatObject()
{
    if (FormatObject) {
        FormatObject->TagHandle = TagHandle;
        return FormatObject.get();
    }
    const TTaglibClassFactory make = TTaglibFactory::Instance().FindClass(TaglibFileType);
    if (!make)
        return nullptr;
    FormatObject.reset(make(TaglibFileType, FileName, TagHandle, FileHandle));
    // These settings are copied at creation only. A change made on this object afterwards reaches
    // the format object when the file is next opened.
    FormatObject->IncludeDiscCount = IncludeDiscCount;
    FormatObject->IncludeTrackCount = IncludeTrackCount;
    FormatObject->SetUserTrackFormatOn(UserTrackFormatOn);
    FormatObject->UserTrackFormat = UserTrackFormat;
    FormatObject->SupressZeroValues = SupressZeroValues;
    return FormatObject.get();
}

void TID3AccessTaglib::SetFileName(const QString& fileName)
{
    QString ticket;
    lock(this, "SetFileName", ticket);
    // Leaves the tag lock on each return below. Commit calls this method while holding the lock
    // itself, which works because the lock is re-entrant.
    struct Unlock {
        TID3AccessTaglib* self;
        QString& ticket;
        ~Unlock() { self->unlock(ticket, self); }
    } unlocker{this, ticket};

    LastError.clear();
    FileFormat = TAG_FORMAT_NONE;
    Valid = false;
    // Must run while FileName still names the previous file, because pending changes are committed
    // to it here. Such a commit reads that file again, which is why the values are reset after
    // this step.
    SetActive(false);
    FileName = AddLongPathPrefix(fileName);
    ReadRating = -1;
    ReadDiscNumber = -1;
    ReadDiscCount = -1;
    Rating = -1;
    TrackCount = 0;
    FileMD5.clear();
    AudioMD5.clear();
    m_id3v2Version = 0;
    ResetValues();
    CloseFile();

    if (!OpenFile())
        return;
    Valid = true;
    TaglibFileType = taglib_get_file_type(FileHandle);
    FileFormat = FileFormatOf(TaglibFileType);
    if (TaglibFileType == TAGLIB_TYPE_MPEG) {
        // A file can open as MPEG and still have no usable audio header. It is closed again and
        // counts as invalid, with no tag values read.
        if (!taglib_audioproperties_mpeg_isHeaderValid(PropertiesHandle)) {
            CloseFile();
            LastError = QStringLiteral("File has no valid format");
            Valid = false;
            return;
        }
        m_id3v2Version = taglib_id3v2_version(FileHandle);
    }

    // Every key read below comes from one pass over the tag.
    taglib_tag_read_index(TagHandle, true);
    // Turns the index off at the end of the method, on the early exits of an exception too. Being
    // declared after the unlocker it is destroyed before it, so the tag lock is still held at that
    // moment.
    struct DropIndex {
        TID3AccessTaglib* self;
        ~DropIndex()
        {
            if (self->TagHandle)
                taglib_tag_read_index(self->TagHandle, false);
        }
    } dropIndex{this};

    // The marks describe the previous file; one left over could make Commit treat a field of this
    // file as cut short.
    for (bool& b : m_hasNul)
        b = false;
    Artist = cutAtNul(NulArtist, "Artist", taglib_tag_artist_w(TagHandle));
    AlbumArtist = cutAtNul(NulAlbumArtist, "AlbumArtist", taglib_tag_album_artist_w(TagHandle));
    Album = cutAtNul(NulAlbum, "Album", taglib_tag_album_w(TagHandle));
    Title = cutAtNul(NulTitle, "Title", taglib_tag_title_w(TagHandle));
    Genre = cutAtNul(NulGenre, "Genre", taglib_tag_genre_w(TagHandle));
    Comment = cutAtNul(NulComment, "Comment", taglib_tag_comment_w(TagHandle));
    Composer = cutAtNul(NulComposer, "Composer", taglib_tag_composer_w(TagHandle));
    TrackNumber = int(taglib_tag_track(TagHandle));
    Year = int(taglib_tag_year(TagHandle));

    ReadAudioProperties();

    // SplitArtists gets Artist both as its input and as the place for the main artist, so the full
    // text is saved first. Album and AlbumArtist must have been read by now, as separators inside
    // those names do not split.
    const QString artistText = Artist;
    SplitArtists(Artist, Album, AlbumArtist, MoreArtistsAttributes, MoreArtists, Artist);
    KeepReadArtist(artistText);

    if (TTaglibBase* fo = GetFormatObject()) {
        Compilation = fo->GetCompilation();
        TrackCount = fo->GetTrackCount();
        // The general track number wins; the format object is asked only when that gave nothing
        // above 0.
        if (TrackNumber <= 0)
            TrackNumber = fo->GetTrackNumber();
        DiscNumber = fo->GetDiscNumber();
        DiscCount = fo->GetDiscCount();
        // Keeps the count from being below the number: disc 2 with no count becomes 2 of 2.
        if (DiscCount < DiscNumber)
            DiscCount = DiscNumber;
        Rating = fo->GetRating();
        Orchestra = fo->GetOrchestra();
        Conductor = fo->GetConductor();
        RemixArtist = fo->GetRemixArtist();
        TrackGain = fo->GetTrackGain();
        AlbumGain = fo->GetAlbumGain();
        MP3GainUndo = fo->GetMP3GainUndo();
        Lyrics = fo->GetLyrics();
        BPM = fo->GetBPM();
        OrigYear = fo->GetOrigYear();
        // A comment found by the format object replaces the general one read above, but an empty
        // one does not erase it.
        const QString ownComment = fo->GetComment();
        if (!ownComment.isEmpty())
            Comment = ownComment;
        if (TagSettings().ReadMusicbrainzIDs) {
            AcoustID = fo->GetAcoustID();
            MBArtistID = fo->GetMBArtistID();
            MBAlbumID = fo->GetMBAlbumID();
            MBReleaseTrackID = fo->GetMBReleaseTrackID();
        }
    }
    // From here on the object counts as unchanged. KeepValuesAsRead has to stay after the last
    // assignment, since the Changed methods compare with that copy: a field filled later would
    // look edited and be written by the next Commit.
    Modified = false;
    ReadRating = Rating;
    ReadDiscNumber = DiscNumber;
    ReadDiscCount = DiscCount;
    KeepValuesAsRead();
}

// Fills the technical values from the properties handle, then the size and date of the file. An
// exception in the first part is logged and leaves the remaining values as they were, and the size
// and date are still read.
void TID3AccessTaglib::ReadAudioProperties()
{
    IsVBR = true;
    try {
        if (TaglibFileType == TAGLIB_TYPE_MPEG || TaglibFileType == TAGLIB_TYPE_VORBIS) {
            Bitrate = taglib_audioproperties_bitrate(PropertiesHandle);
            // Only for MPEG does the library decide this; the other types keep the true set above.
            IsVBR = TaglibFileType == TAGLIB_TYPE_MPEG ? taglib_audioproperties_mpeg_isVBR(PropertiesHandle) != 0 : true;
            SampleRate = taglib_audioproperties_samplerate(PropertiesHandle);
            // Milliseconds become days: 216000 ms are 216 s, which is 0.0025.
            Duration = taglib_audioproperties_length_ms(PropertiesHandle) / 1000.0 / 86400.0;
            StatedDuration = taglib_audioproperties_stated_length_ms(PropertiesHandle) / 1000.0 / 86400.0;
            // One channel is mode 3. Two channels in an MPEG file take the mode from its header,
            // and the remaining cases stay 0, among them a Vorbis file with two or six channels.
            ChannelMode = 0;
            const int channels = taglib_audioproperties_channels(PropertiesHandle);
            if (channels == 1)
                ChannelMode = 3;
            else if (channels == 2 && TaglibFileType == TAGLIB_TYPE_MPEG)
                ChannelMode = taglib_audioproperties_mpeg_channelmode(PropertiesHandle);
        } else {
            Bitrate = taglib_audioproperties_bitrate(PropertiesHandle);
            SampleRate = taglib_audioproperties_samplerate(PropertiesHandle);
            // Milliseconds, not whole seconds: a short file must not show 0.
            Duration = taglib_audioproperties_length_ms(PropertiesHandle) / 1000.0 / 86400.0;
            StatedDuration = taglib_audioproperties_stated_length_ms(PropertiesHandle) / 1000.0 / 86400.0;
            ChannelMode = taglib_audioproperties_channels(PropertiesHandle) == 1 ? 3 : 0;
        }
    } catch (...) {
        LogCaught();
    }
    qint64 size = -1;
    qint64 modifiedMs = -1;
    // The open file is asked first. If it cannot tell, the length comes from the library and the
    // date from the path, with 0 for an unknown date.
    if (taglib_file_stat(FileHandle, &size, &modifiedMs)) {
        FileDate = LocalDayNumber(modifiedMs);
    } else {
        size = taglib_file_length(FileHandle);
        const QDateTime modified = QFileInfo(FileName).lastModified();
        FileDate = modified.isValid() ? DateTimeToDayNumber(modified) : 0;
    }
    FileSize = int(size);
}

// Takes over ownership of fd and closes an earlier one that was not used. Call it before
// SetFileName, with the path in the form FileName will have. A negative fd is allowed: the path
// then only spares the existence check. The size and time are used only along with a descriptor
// and a size of at least 0.
void TID3AccessTaglib::HandOverExistingFile(const QString& path, int fd, bool writable, qint64 size, qint64 modifiedMs)
{
    ReleaseExistingFile();
    m_existingFile = path;
    m_existingFd = fd;
    m_existingWritable = writable;
    m_existingSize = size;
    m_existingModified = modifiedMs;
    m_existingStatKnown = fd >= 0 && size >= 0;
}

void TID3AccessTaglib::ReleaseExistingFile()
{
    if (m_existingFd >= 0)
        ::close(m_existingFd);
    m_existingFd = -1;
    m_existingStatKnown = false;
    m_existingFile.clear();
}

// Switching off saves first if the object is active, modified and has a name, and then closes the
// file. Switching on reads the file named by FileName again, and since SetFileName begins by
// switching off, pending changes are committed before the values are replaced.
void TID3AccessTaglib::SetActive(bool value)
{
    if (!value) {
        if (Active && Modified && !FileName.isEmpty()) {
            try {
                Commit(false);
            } catch (const std::exception& e) {
                LogException(kSender, QStringLiteral("SetActive(false)"), &e);
            }
        }
        CloseFile();
        Active = false;
        return;
    }
    SetFileName(FileName);
    Active = true;
}

// Cuts a text at its first NUL: "Abc", NUL, "def" becomes "Abc", and a leading NUL leaves an empty
// text. The shortened text is remembered per field, so that Commit can tell an untouched value
// from an edited one and leave the longer original in the file.
QString TID3AccessTaglib::cutAtNul(NulField field, const char* name, QString value)
{
    const qsizetype nul = value.indexOf(QChar(u'\0'));
    if (nul < 0)
        return value;
    value.truncate(nul);
    WriteLog(kSender, LOG_WARN, QStringLiteral("Tag field %1 of \"%2\" holds a NUL character: kept up to it (\"%3\")")
                                    .arg(QLatin1String(name), FileName, value));
    m_cutAtNul[field] = value;
    m_hasNul[field] = true;
    return value;
}

// The version is set to 0 at the start of each SetFileName, so the answer is false after a failed
// opening even if TaglibFileType is still that of an earlier MPEG file.
bool TID3AccessTaglib::IsID3V24()
{
    return TaglibFileType == TAGLIB_TYPE_MPEG && m_id3v2Version == 4;
}

// ---- writing ---------------------------------------------------------------------------

bool TID3AccessTaglib::Commit(bool /*force*/)
{
    QString ticket;
    lock(this, "commit", ticket);
    struct Unlock {
        TID3AccessTaglib* self;
        QString& ticket;
        ~Unlock() { self->unlock(ticket, self); }
    } unlocker{this, ticket};

    // What the facade found out about a file before this write holds no more.
    m_existingStatKnown = false;
    // With no open file nothing is written, and LastError stays as it was.
    if (!TagHandle || !FileHandle)
        return false;
    bool success = false;
    try {
        const TTagSettings& settings = TagSettings();
        // Only the fields that differ from what reading found are written:
        // every other item stays as the file has it, in the form and with
        // the values it has, whatever this system made of it on reading.
        TTaglibBase* fo = GetFormatObject();
        // An MPEG file's ID3v1 tag goes with the save (unless the settings
        // keep it): a value that only it held goes into the ID3v2 tag.
        const bool mpeg = TaglibFileType == TAGLIB_TYPE_MPEG;
        // True when an MPEG file has a value but no such ID3v2 frame. A title "Song" that came
        // from the ID3v1 tag has no TIT2 frame, so it is written although TitleChanged is false.
        const auto onlyOutsideId3v2 = [&](const char* frame, bool hasValue) {
            return mpeg && hasValue && taglib_tag_frame_get(TagHandle, frame).isEmpty();
        };
        // A field read up to a NUL and not changed since keeps what the file has.
        if ((ArtistsChanged() || onlyOutsideId3v2("TPE1", !Artist.isEmpty())) && !keepsReadValue(NulArtist, Artist)) {
            // A text that is not null means the artists are as read, so the joined original is
            // written back unsplit. Otherwise the format object joins the names, and without one
            // just the main artist is written.
            const QString unchanged = UnchangedArtistText();
            const QString artist = !unchanged.isNull() ? unchanged
                : fo ? fo->BuildArtistText(Artist, MoreArtists, MoreArtistsAttributes, MoreArtistsCaption) : Artist;
            taglib_tag_set_artist(TagHandle, artist.toUtf8());
        }
        if ((AlbumChanged() || onlyOutsideId3v2("TALB", !Album.isEmpty())) && !keepsReadValue(NulAlbum, Album))
            taglib_tag_set_album(TagHandle, Album.toUtf8());
        // Album artist and composer need no check for a missing frame: ID3v1 has no field for
        // either, so it cannot be the sole source of the value.
        if (AlbumArtistChanged() && !keepsReadValue(NulAlbumArtist, AlbumArtist))
            taglib_tag_set_album_artist(TagHandle, AlbumArtist.toUtf8());
        if ((TitleChanged() || onlyOutsideId3v2("TIT2", !Title.isEmpty())) && !keepsReadValue(NulTitle, Title))
            taglib_tag_set_title(TagHandle, Title.toUtf8());
        if ((GenreChanged() || onlyOutsideId3v2("TCON", !Genre.isEmpty())) && !keepsReadValue(NulGenre, Genre))
            taglib_tag_set_genre(TagHandle, Genre.toUtf8());
        const bool writeComment = (CommentChanged() || onlyOutsideId3v2("COMM", !Comment.isEmpty())) && !keepsReadValue(NulComment, Comment);
        if (writeComment)
            taglib_tag_set_comment(TagHandle, Comment.toUtf8());
        if (ComposerChanged() && !keepsReadValue(NulComposer, Composer))
            taglib_tag_set_composer(TagHandle, Composer.toUtf8());
        // A negative year is never written. A year of 0 is written only if it was changed to that.
        if (Year >= 0 && (YearChanged() || onlyOutsideId3v2("TDRC", Year > 0)))
            taglib_tag_set_year(TagHandle, unsigned(Year));
        // Done before DiscChanged is asked, so a raised count is seen as a change: number 3 with
        // count 2 is written as 3 of 3.
        if (DiscCount < DiscNumber)
            DiscCount = DiscNumber;

        if (fo) {
            if (CompilationChanged())
                fo->SetCompilation(Compilation);
            if (TrackChanged() || onlyOutsideId3v2("TRCK", TrackNumber > 0))
                fo->SetTrack(TrackCount, TrackNumber);
            if (DiscChanged())
                fo->SetDisc(DiscCount, DiscNumber);
            if (RatingChanged())
                fo->SetRating(qMax(0, Rating));
            if (OrchestraChanged())
                fo->SetOrchestra(Orchestra);
            if (ConductorChanged())
                fo->SetConductor(Conductor);
            if (RemixArtistChanged())
                fo->SetRemixArtist(RemixArtist);
            // Asked after the general comment was set above, so the format object writes its own
            // only where its comment still reads differently.
            if (writeComment && fo->GetComment() != Comment)
                fo->SetComment(Comment);
            if (BPMChanged())
                fo->SetBPM(BPM);
            if (LyricsChanged())
                fo->SetLyrics(Lyrics);
            // A gain goes in when it changed, or when the item it was read
            // from went with RemoveGainTags.
            if ((TrackGainChanged() || fo->GetTrackGain() < -99) && TrackGain > -100)
                fo->SetTrackGain(TrackGain);
            // Below -99 means the file holds no such gain now. If -7.5 was read, removed with
            // RemoveGainTags and set to -7.5 again, the value equals the baseline, yet the missing
            // item causes it to be written. A value of -100 writes nothing, so a gain is taken out
            // through RemoveGainTags and not by this path.
            if ((AlbumGainChanged() || fo->GetAlbumGain() < -99) && AlbumGain > -100)
                fo->SetAlbumGain(AlbumGain);
            // OrigYear is -1 when none is known, so neither that nor 0 is written.
            if (OrigYearChanged() && OrigYear > 0)
                fo->SetOrigYear(OrigYear);
            if (settings.ApplyMusicbrainzIDs) {
                if (MBArtistIDChanged())
                    fo->SetMBArtistID(MBArtistID);
                if (MBAlbumIDChanged())
                    fo->SetMBAlbumID(MBAlbumID);
                if (MBAlbumTypeChanged())
                    fo->SetMBAlbumType(MBAlbumType);
                if (MBReleaseTrackIDChanged())
                    fo->SetMBReleaseTrackID(MBReleaseTrackID);
                if (AcoustIDChanged())
                    fo->SetAcoustID(AcoustID);
            }
        }

        // The ID3v1 tag goes with the save: a comment of its own stays in
        // the ID3v2 tag, unless the user gave the title a comment of theirs.
        if (mpeg && FormatObject && !settings.SaveID3V1 && !CommentChanged() && !m_commentsRemoved)
            taglib_mpeg_keep_id3v1_comment(FileHandle, Comment);

        int saved = 0;
        if (TaglibFileType == TAGLIB_TYPE_MPEG && FormatObject)
            saved = taglib_file_save_ex(FileHandle, settings.SaveID3V1 ? (TAGLIB_SAVE_ID3V1 | TAGLIB_SAVE_ID3V2) : TAGLIB_SAVE_ID3V2, 1);
        else
            saved = taglib_file_save(FileHandle);
        success = saved == 1;

        if (!success) {
            // The values stay as the caller set them, Modified included, so a
            // later attempt can still write them; nothing is read back over them.
            LastError = taglib_file_save_error(FileHandle);
            if (LastError.isEmpty())
                LastError = QCoreApplication::translate("TID3AccessTaglib", "Datei ist möglicherweise schreibgeschützt.");
            WriteLog(kSender, LOG_WARN, QStringLiteral("Error committing ID-Tags: ") + LastError + QStringLiteral(" (") + FileName + QLatin1Char(')'));
            return false;
        }
        // fo and the handles are invalid after this line. With the file closed and Modified false,
        // the SetActive(false) inside SetFileName finds nothing to commit, so the two methods do
        // not call each other endlessly.
        CloseFile();
        Modified = false;
        FileSize = GetFileSize64(FileName);
        // SetFileName clears LastError, so the text is kept across the re-read. The name is copied
        // because FileName is emptied and SetFileName takes its argument by reference.
        const QString savedError = LastError;
        const QString name = FileName;
        FileName.clear();
        SetFileName(name);
        LastError = savedError;
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Commit(") + FileName + QLatin1Char(')'), &e);
        LastError = QString::fromLocal8Bit(e.what());
        return false;
    }
    return success;
}

// The member is emptied and the flag set even with no file open. The flag stops Commit from
// carrying the ID3v1 comment over into the ID3v2 tag, which would bring the removed comment back.
// Modified is set only if the format object reports a removal.
void TID3AccessTaglib::RemoveComments()
{
    Comment.clear();
    m_commentsRemoved = true;
    if (TTaglibBase* fo = FileHandle ? GetFormatObject() : nullptr)
        if (fo->RemoveComments())
            Modified = true;
}

// URLs have no field in this object, so the format object works directly on the tag, and Modified
// records that a save is due.
void TID3AccessTaglib::RemoveUrls()
{
    if (TTaglibBase* fo = FileHandle ? GetFormatObject() : nullptr)
        if (fo->RemoveUrls())
            Modified = true;
}

void TID3AccessTaglib::RemoveGainTags()
{
    TTaglibBase* fo = FileHandle ? GetFormatObject() : nullptr;
    if (!fo)
        return;
    if (fo->RemoveGainTags())
        Modified = true;
    // The gains read with the file would otherwise be written back by the
    // next Commit and the removal would not last.
    if (TrackGain > -100 || AlbumGain > -100)
        Modified = true;
    TrackGain = -100;
    AlbumGain = -100;
    MP3GainUndo = -100;
}

// ---- pictures ---------------------------------------------------------------------------

bool TID3AccessTaglib::AddPicture(const QString& fileName, int pictureType, const QString& description)
{
    try {
        // Descriptions are limited to 64 characters, counted before the conversion to UTF-8, so
        // the stored bytes can be more.
        const QString desc = description.left(64);
        const qint64 size = QFileInfo(fileName).size();
        if (size < kMinPictureFileSize) {
            WriteLog(kSender, LOG_DEBUG, QStringLiteral("File \"%1\" skipped because it is too small").arg(fileName));
            return false;
        }
        if (size > kMaxPictureFileSize) {
            WriteLog(kSender, LOG_DEBUG, QStringLiteral("File \"%1\" skipped because it is too big").arg(fileName));
            return false;
        }
        if (!FileHandle) {
            LastError = QStringLiteral("No file is open");
            return false;
        }
        QFile f(fileName);
        if (!f.open(QIODevice::ReadOnly)) {
            LastError = QStringLiteral("Cannot read picture file %1: %2").arg(fileName, f.errorString());
            WriteLog(kSender, LOG_ERROR, LastError);
            return false;
        }
        const QByteArray data = f.readAll();
        // A length that differs from the size taken earlier means a failed read or a file that
        // changed meanwhile; no incomplete picture is embedded.
        if (data.size() != size) {
            LastError = QStringLiteral("Cannot read picture file %1").arg(fileName);
            WriteLog(kSender, LOG_ERROR, LastError);
            return false;
        }
        // Makes the next SetActive(false) save the file, so a caller need not commit explicitly.
        Modified = true;
        const int count = TaglibPictureCount;
        // The library call replaces the whole list, so the present pictures are copied in front of
        // the new one.
        auto* arr = new TaglibPicture[size_t(count) + 1];
        for (int i = 0; i < count; ++i)
            CopyPictureRecord(TaglibPictures[i], arr[i]);

        QString ext = QFileInfo(fileName).suffix();
        if (ext.isEmpty())
            ext = QStringLiteral("jpg");
        TaglibPicture& p = arr[count];
        p.format = ext.compare(QLatin1String("png"), Qt::CaseInsensitive) == 0 ? 1 : 0;
        // Every JPEG spelling gets the registered type; others "image/" plus
        // the first three letters of the extension.
        QString kind = (ext + QStringLiteral("   ")).left(3).trimmed().toLower();
        // The suffix "JPEG" is cut to "jpe" and becomes "image/jpeg"; "gif" stays "image/gif", and
        // "tiff" becomes "image/tif".
        if (kind == QLatin1String("jpg") || kind == QLatin1String("jpe"))
            kind = QStringLiteral("jpeg");
        const QByteArray mime = "image/" + kind.toUtf8();
        p.mimeType = new char[size_t(mime.size()) + 1];
        // The extra byte copies the terminating NUL that QByteArray keeps behind its data;
        // CopyPictureRecord later measures this text with strlen.
        std::memcpy(p.mimeType, mime.constData(), size_t(mime.size()) + 1);
        p.size = unsigned(data.size());
        p.data = new unsigned char[p.size];
        std::memcpy(p.data, data.constData(), p.size);
        p.pictureType = pictureType;
        const QByteArray d = desc.toUtf8();
        p.description = new char[size_t(d.size()) + 1];
        std::memcpy(p.description, d.constData(), size_t(d.size()) + 1);

        // The copies in arr do not depend on the library's list, so that list can go first. The
        // list is then loaded again from the file, and its length shows whether the picture was
        // accepted.
        FreePictures();
        taglib_file_set_pictures(FileHandle, arr, count + 1);
        FreeCopies(arr, count + 1);
        LoadPictures();
        return GetPictureCount() == count + 1;
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("AddPicture(") + fileName + QLatin1Char(')'), &e);
        // Unlike the other methods here, this one passes the exception on, so callers must be
        // ready for it.
        throw;
    }
}

// The index counts from 1, and one out of range changes nothing. The rest of the list is copied
// and set anew: of three pictures with index 2, the first goes to arr[0] and the third to arr[1].
void TID3AccessTaglib::DeletePicture(int index)
{
    if (!FileHandle || TaglibPictureCount == 0 || index > TaglibPictureCount || index < 1)
        return;
    Modified = true;
    if (TaglibPictureCount == 1) {
        RemovePictures();
        return;
    }
    const int count = TaglibPictureCount - 1;
    auto* arr = new TaglibPicture[size_t(count)];
    for (int i = 0, j = 0; i < TaglibPictureCount; ++i)
        if (i != index - 1)
            CopyPictureRecord(TaglibPictures[i], arr[j++]);
    FreePictures();
    taglib_file_set_pictures(FileHandle, arr, count);
    FreeCopies(arr, count);
    LoadPictures();
}

// Setting a null list of length 0 removes them all. FreePictures has already brought the count to
// 0, so no reload is needed.
void TID3AccessTaglib::RemovePictures()
{
    if (!FileHandle || TaglibPictureCount == 0)
        return;
    Modified = true;
    FreePictures();
    taglib_file_set_pictures(FileHandle, nullptr, 0);
}

// Covers just the image bytes, so two pictures with different types or descriptions but the same
// image give the same value. An index out of range, an empty picture and an exception all answer
// an empty result.
QByteArray TID3AccessTaglib::GetPictureMD5(int index)
{
    try {
        if (index < 1 || index > TaglibPictureCount || !TaglibPictures)
            return QByteArray();
        const TaglibPicture& p = TaglibPictures[index - 1];
        if (!p.data || p.size == 0)
            return QByteArray();
        TFastMD5 md5;
        md5.Update(p.data, p.size);
        return md5.DigestHex();
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("GetPictureMD5(%1, %2)").arg(FileName, QString::number(index)), &e);
        return QByteArray();
    }
}

int TID3AccessTaglib::ExtractPictures(const QString& folderIn, QList<TPictureFile>& files)
{
    files.clear();
    PictureDescriptions.clear();
    int written = 0;
    try {
        QString folder = folderIn;
        if (!folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        // The folder is created only if there is a picture, so a file without pictures leaves no
        // empty folder behind.
        if (TaglibPictureCount > 0 && !QDir().mkpath(folder)) {
            LastError = QStringLiteral("Cannot create folder %1").arg(folder);
            WriteLog(kSender, LOG_ERROR, LastError);
            return 0;
        }
        for (int i = 1; i <= TaglibPictureCount; ++i) {
            QString target;
            // Each picture has its own handler, so an exception in one does not keep the others
            // from being written.
            try {
                const TaglibPicture& p = TaglibPictures[i - 1];
                QString mime = p.mimeType ? QString::fromLatin1(p.mimeType) : QString();
                if (mime.isEmpty())
                    mime = p.format == 1 ? QStringLiteral("image/png") : QStringLiteral("image/jpeg");
                const QString description = p.description ? QString::fromUtf8(p.description) : QString();
                // Added before the checks below, so linked, empty or failed pictures have an entry
                // as well and the list stays in step with the picture numbers.
                PictureDescriptions.append(description);
                if (mime.startsWith(QLatin1String("-->"))) {
                    // A path named inside tag data is never opened: the tag
                    // may come from anywhere and name any file.
                    WriteLog(kSender, LOG_INFO, QStringLiteral("Linked picture %1 of file \"%2\" not extracted").arg(i).arg(FileName));
                    continue;
                }
                if (!p.data || p.size == 0) {
                    WriteLog(kSender, LOG_WARN, QStringLiteral("Picture %1 of file \"%2\" holds no data").arg(i).arg(FileName));
                    continue;
                }
                // Takes what follows the last slash of either kind. Without a slash the result is
                // -1 and the whole text is used, so a bare "PNG" works as an extension.
                const int slash = int(qMax(mime.lastIndexOf(QLatin1Char('/')), mime.lastIndexOf(QLatin1Char('\\'))));
                QString ext = mime.mid(slash + 1);
                if (ext.isEmpty())
                    ext = QStringLiteral("dat");
                ext = ext.left(10);
                if (ext.compare(QLatin1String("jpeg"), Qt::CaseInsensitive) == 0)
                    ext = QStringLiteral("jpg");
                // The MIME type comes from the tag and may hold characters that do not belong in a
                // file name; the description is treated the same way below.
                ext = MakeValidFilename(ext, false, false);
                // Picture 1 of type 3 with type "image/jpeg" and description "Cover" becomes
                // "Front[03]_01_Cover.jpg".
                QString name = folder + PictureTypeFileName(p.pictureType) + QLatin1Char('[')
                    + QString::number(p.pictureType).rightJustified(2, QLatin1Char('0')) + QStringLiteral("]_")
                    + QString::number(i).rightJustified(2, QLatin1Char('0'));
                const QString safeDescription = MakeValidFilename(description, false, true);
                if (!safeDescription.isEmpty())
                    name += QLatin1Char('_') + safeDescription;
                name += QLatin1Char('.') + ext;
                target = GetUniqueFilename(name, 2);
                QFile out(target);
                // NewOnly makes the opening fail if the name has been taken since
                // GetUniqueFilename chose it, so an existing file is not overwritten. The flush
                // brings write errors to light before the picture is counted.
                if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)
                    || out.write(reinterpret_cast<const char*>(p.data), p.size) != qint64(p.size) || !out.flush()) {
                    WriteLog(kSender, LOG_ERROR, QStringLiteral("Error extracting picture.TagLib %1 from file \"%2\" to \"%3\": %4")
                                                     .arg(i).arg(FileName, target, out.errorString()), true);
                    out.close();
                    continue;
                }
                out.close();
                files.append({target, p.pictureType});
                ++written;
            } catch (const std::exception& e) {
                LogException(kSender, QStringLiteral("ExtractPictures.TagLib(") + FileName + QLatin1Char(')'), &e);
            }
        }
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("General Error in ExtractPictures.TagLib(") + FileName + QStringLiteral("): "), &e);
    }
    return written;
}

// ---- checksums --------------------------------------------------------------------------

TAudioGenie3* TID3AccessTaglib::GetAudioGenie()
{
    // The engine is created and analyses the file on the first call, then is reused. This object
    // owns it and CloseFile deletes it, so a caller must not keep the pointer across SetFileName
    // or Commit.
    if (!GenieEngine) {
        GenieEngine = new TAudioGenie3;
        GenieEngine->AUDIOAnalyzeFileW(FileName);
    }
    return GenieEngine;
}

// Closes the tag file first, so pictures and handles are gone afterwards and a Commit answers
// false until SetFileName or SetActive(true) opens the file again. Changes not yet saved are not
// part of the checksum.
QByteArray TID3AccessTaglib::GetAudioMD5()
{
    CloseFile();
    try {
        // Stored checksums must not depend on which back end read the file:
        // the second back end gives AudioDataMD5Hex for every file its engine
        // accepts, and so does this one. Files the engine does not accept get
        // the checksum of their whole content.
        TAudioGenie3 engine;
        engine.AUDIOAnalyzeFileW(FileName);
        if (engine.AUDIOIsValidFormatW()) {
            // The engine is closed before the audio data is read, since AudioDataMD5Hex opens the
            // file by name for itself.
            engine.Close();
            const QByteArray md5 = AudioDataMD5Hex(FileName);
            if (!md5.isEmpty())
                return md5;
            WriteLog(kSender, LOG_WARN, QStringLiteral("Audio checksum of \"%1\" falls back to the file's: the audio data could not be read").arg(FileName));
        }
        return TAudioGenie3::GetMD5ValueFromFileW(FileName);
    } catch (const std::exception& e) {
        WriteLog(kSender, LOG_WARN, QStringLiteral("Audio checksum of \"%1\" falls back to the file's: %2").arg(FileName, QString::fromLocal8Bit(e.what())));
    }
    // Reached only after an exception above; the other paths have returned by then.
    return FileMD5Hex(FileName).toLatin1();
}

// Computed anew on each call and not stored in the FileMD5 field. The open tag file is left open,
// unlike in GetAudioMD5.
QByteArray TID3AccessTaglib::GetFileMD5()
{
    return FileMD5Hex(FileName).toLatin1();
}
