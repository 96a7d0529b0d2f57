#pragma once
// The tag interface: one object holds the tag values and audio properties of
// one open audio file, reads them when the file is opened and writes them back
// on Commit. Back ends implement it; callers reach it through TID3Access.
//
// Every tag operation of the process is serialised by TagLock, a re-entrant
// critical section entered through the lock manager.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

#include "core/LockManager.h"
#include "core/SystemUtils.h"

class TAudioGenie3; // analysis object of the second tag engine

extern TCriticalSection TagLock;
// Nesting depth of the current holder of TagLock, across all tag objects.
extern std::atomic<int> TagLockDepth;

// FileFormat codes.
enum : int {
    TAG_FORMAT_NONE = 0,
    TAG_FORMAT_MPEG = 1,
    TAG_FORMAT_WMA = 2,
    TAG_FORMAT_APE = 3,
    TAG_FORMAT_FLAC = 4,
    TAG_FORMAT_WAV = 5,
    TAG_FORMAT_OGG = 6,
    TAG_FORMAT_OTHER = 7,
    TAG_FORMAT_AAC = 8,
    TAG_FORMAT_MP4 = 9,
    TAG_FORMAT_TTA = 10,
    TAG_FORMAT_WAVPACK = 11,
    TAG_FORMAT_OPUS = 12,
    TAG_FORMAT_SPEEX = 13,
};

// One picture file written by ExtractPictures.
struct TPictureFile {
    QString FileName;
    int PictureType = 0;
};

// The integer conversion every tag parser uses: leading blanks skipped, an
// optional sign, then decimal digits or a hexadecimal number introduced by
// "$", "x" or "0x"; anything else, trailing blanks included, fails.
bool TagStrToInt(const QString& text, int& value);

// The track or disc count that other taggers keep in a Vorbis comment of
// its own rather than in the "N/M" form: TRACKTOTAL (or TOTALTRACKS),
// DISCTOTAL (or TOTALDISCS); 0 without one. item(name) reads a field.
int VorbisTotal(const std::function<QString(const QString&)>& item, bool disc);

// Items joined by ","; an item holding a blank, a comma, a double quote or a
// control character is enclosed in double quotes with inner quotes doubled.
QString TagCommaText(const QStringList& items);

// Splits an artist text into the main artist and the additional artists with
// their joining words (both as comma text), by the settings of the artist
// separators. Separators inside the album or album-artist name never split.
void SplitArtists(const QString& artist, const QString& album, const QString& albumArtist, QString& attributes,
                  QString& moreArtists, QString& mainArtist);

// ClassNameOf for the tag lock's owner texts, demangled once per class and
// thread: every file read takes the lock at two levels.
const QString& TagOwnerClassName(const std::type_info& type);
// Nested levels (a thread entering TagLock again) neither record nor log
// anything: their label and owner need not be built.
bool TagLockHeldByCurrentThread();
bool IsNestedTagTicket(const QString& ticket);

class TID3AccessBase {
public:
    TID3AccessBase();
    virtual ~TID3AccessBase();
    TID3AccessBase(const TID3AccessBase&) = delete;
    TID3AccessBase& operator=(const TID3AccessBase&) = delete;

    // ---- values --------------------------------------------------------------
    int SampleRate = 0;
    int Year = 0;
    int OrigYear = -1;
    QString AlbumArtist;
    double FileDate = 0; // days since 1899-12-30
    int DiscNumber = 0;
    QString Genre;
    bool IncludeDiscCount = true;
    bool Modified = false;
    QString Comment;
    QString Orchestra;
    int TrackCount = 0;
    QString Composer;
    QString MoreArtistsStorage;
    int ID3V2Format = 0;
    int Rating = 0;
    QString Title;
    int ChannelMode = 0;
    int GenreID = 255;
    double Duration = 0; // days
    // Days the file's headers promise; more than Duration in a file cut short.
    double StatedDuration = 0;
    int Bitrate = 0;
    bool IsVBR = false;
    QString RemixArtist;
    QString Lyrics;
    int ID3V2Encoding = 1;
    QString Artist;
    int FileFormat = TAG_FORMAT_NONE;
    qint64 FileSize = 0;
    int DiscCount = 0;
    int TrackNumber = 0;
    bool Active = false;
    QString Conductor;
    QString Album;
    bool IncludeTrackCount = true;
    bool UserTrackFormatOn = false;
    QByteArray UserTrackFormat = "%track#%";
    bool Compilation = false;
    QString MoreArtists;
    QString MoreArtistsAttributes;
    QString MoreArtistsCaption;
    bool Valid = false;
    float TrackGain = -100;
    float AlbumGain = -100;
    QByteArray FileMD5;
    QByteArray AudioMD5;
    int ReadRating = -1;
    int ReadPlayCounter = 0;
    int ReadDiscNumber = -1;
    int ReadDiscCount = -1;
    int TaglibPictureCount = 0;
    QStringList PictureDescriptions;
    int BPM = 0;
    QByteArray MBReleaseTrackID;
    QByteArray MBArtistID;
    QByteArray MBAlbumID;
    QByteArray AcoustID;
    QByteArray MBAlbumType;
    int LockCount = 0;
    bool SupressZeroValues = true;

    // ---- operations of the back ends -------------------------------------------
    virtual TAudioGenie3* GetAudioGenie() = 0;
    virtual QString GetLastErrorText() = 0;
    virtual QByteArray GetAudioMD5() = 0;
    virtual QByteArray GetFileMD5() = 0;
    virtual void SetActive(bool value) = 0;
    virtual void SetAlbum(const QString& v);
    virtual void SetArtist(const QString& v);
    virtual void SetAlbumArtist(const QString& v);
    virtual void SetBitrate(int v);
    virtual void SetChannelMode(int v);
    virtual void SetComment(const QString& v);
    virtual void SetComposer(const QString& v);
    virtual void SetConductor(const QString& v);
    virtual void SetDiscCount(int v);
    virtual void SetDiscNumber(int v);
    virtual void SetDuration(double v);
    virtual void SetFileDate(double v);
    virtual void SetFileName(const QString& fileName) = 0;
    virtual void SetFileSize(qint64 v);
    virtual void SetGenre(const QString& v);
    virtual void SetGenreID(int v);
    virtual void SetID3V2Encoding(int v);
    virtual void SetID3V2Format(int v);
    virtual void SetCompilation(bool v);
    virtual void SetIsVBR(bool v);
    virtual void SetMoreArtists(const QString& v);
    virtual void SetMoreArtistsCaption(const QString& v);
    virtual void SetOrchestra(const QString& v);
    virtual void SetMoreArtistsStorage(const QString& v);
    // Rounds to a multiple of 10 (halves to even); answers Modified.
    virtual bool SetRating(int v);
    virtual void SetRemixArtist(const QString& v);
    virtual void SetLyrics(const QString& v);
    virtual void SetSampleRate(int v);
    virtual void SetTitle(const QString& v);
    virtual void SetTrackNumber(int v);
    virtual void SetYear(int v);
    virtual void SetOrigYear(int v);
    virtual void SetBPM(int v);
    virtual void Clear();
    virtual void RemoveComments() = 0;
    virtual void RemoveUrls() = 0;
    virtual void RemovePictures() = 0;
    virtual void ReadAudioProperties() = 0;
    virtual bool Commit(bool force) = 0;
    virtual QString GetLibraryVersion() = 0;
    virtual bool IsLibraryVersionOK() = 0;
    // Writes every embedded picture to a file in folder; files is emptied
    // first and receives what was written. Refills PictureDescriptions.
    virtual int ExtractPictures(const QString& folder, QList<TPictureFile>& files) = 0;
    virtual bool AddPicture(const QString& fileName, int pictureType, const QString& description) = 0;
    virtual int GetPictureCount() = 0;
    // index counts from 1; empty when out of range.
    virtual QByteArray GetPictureMD5(int index) = 0;
    virtual void DeletePicture(int index) = 0;
    virtual double GetMP3GainUndo();
    virtual double GetTrackGain() = 0;
    virtual void SetTrackGain(float gain);
    virtual double GetAlbumGain() = 0;
    virtual void SetAlbumGain(float gain);
    virtual void RemoveGainTags() = 0;
    // An MPEG file whose ID3v2 tag is version 2.4.
    virtual bool IsID3V24() { return false; }

    // ---- shared parsers and formatters -------------------------------------------
    static double ParseVersionHigh(const QString& version);
    static double ParseVersionLow(const QString& version);
    // Also sets TrackCount.
    int ParseTrackNumber(const QString& text);
    static int ParseDiscNumber(const QString& text);
    static int ParseDiscCount(const QString& text, bool wholeTextIsCount);
    static int StrToIntSafe(const QString& text);
    static int GetYearFromDate(const QString& date);
    QByteArray FormatDiscNumber(int number, int count) const;
    QByteArray FormatTrackNumber(int number, int count) const;
    static bool IsValidGain(float gain);
    void SetUserTrackFormat(bool on);

    // ---- the shared tag lock ---------------------------------------------------
    void lock(const QString& ownerClass, const QByteArray& name, QString& ticket);
    void unlock(const QString& ticket, const QString& ownerClass);
    // The owner's class name is wanted only where the lock manager records
    // the level, not for the nested levels of a thread that holds the lock.
    template <class T>
    void lock(const T* owner, const QByteArray& name, QString& ticket)
    {
        lock(owner && !TagLockHeldByCurrentThread() ? TagOwnerClassName(typeid(*owner)) : QString(), name, ticket);
    }
    template <class T>
    void unlock(const QString& ticket, const T* owner)
    {
        unlock(ticket, owner && !IsNestedTagTicket(ticket) ? TagOwnerClassName(typeid(*owner)) : QString());
    }

protected:
    // The track- and disc-number forms of the tag settings, for the back
    // ends' constructors that read the settings.
    void ApplyNumberSettings();
    // Stores a text and marks Modified when it differs (case-sensitive).
    void AssignText(QString& field, const QString& value);
    void AssignInt(int& field, int value);

    // What reading made of the artist item: its text (several values joined)
    // and the split of it into Artist and the additional artists. While the
    // split stays as read, a write gives the item that text again, so that
    // an item of several values is left as it is.
    void KeepReadArtist(const QString& text);
    void ForgetReadArtist();
    // The text read, while Artist and the names and joining words of
    // MoreArtists and MoreArtistsAttributes are as read; a null text
    // otherwise (and when the item was empty), and the writer builds the
    // text from the values.
    QString UnchangedArtistText() const;
    // Artist and the additional artists differ from what reading found.
    bool ArtistsChanged() const;

    // The tag values as the last reading found them. A commit writes only
    // the fields that differ from these: every other item of the file,
    // whatever this system makes of it, stays exactly as it is.
    struct TValuesAsRead {
        QString Title, Album, AlbumArtist, Genre, Comment, Composer, Conductor, Orchestra, RemixArtist, Lyrics;
        int Year = 0, OrigYear = -1, TrackNumber = 0, TrackCount = 0, DiscNumber = 0, DiscCount = 0, Rating = 0, BPM = 0;
        bool Compilation = false;
        float TrackGain = -100, AlbumGain = -100;
        QByteArray MBArtistID, MBAlbumID, MBAlbumType, MBReleaseTrackID, AcoustID;
    };
    // Called by a back end when it has read a file (and so after a commit,
    // which reads the file again).
    void KeepValuesAsRead();
    const TValuesAsRead& AsRead() const { return m_asRead; }
    bool TitleChanged() const { return Title != m_asRead.Title; }
    bool AlbumChanged() const { return Album != m_asRead.Album; }
    bool AlbumArtistChanged() const { return AlbumArtist != m_asRead.AlbumArtist; }
    bool GenreChanged() const { return Genre != m_asRead.Genre; }
    bool CommentChanged() const { return Comment != m_asRead.Comment; }
    bool ComposerChanged() const { return Composer != m_asRead.Composer; }
    bool ConductorChanged() const { return Conductor != m_asRead.Conductor; }
    bool OrchestraChanged() const { return Orchestra != m_asRead.Orchestra; }
    bool RemixArtistChanged() const { return RemixArtist != m_asRead.RemixArtist; }
    bool LyricsChanged() const { return Lyrics != m_asRead.Lyrics; }
    bool YearChanged() const { return Year != m_asRead.Year; }
    bool OrigYearChanged() const { return OrigYear != m_asRead.OrigYear; }
    bool TrackChanged() const { return TrackNumber != m_asRead.TrackNumber || TrackCount != m_asRead.TrackCount; }
    bool DiscChanged() const { return DiscNumber != m_asRead.DiscNumber || DiscCount != m_asRead.DiscCount; }
    // Ratings below 0 (none read) count as 0.
    bool RatingChanged() const { return qMax(0, Rating) != qMax(0, m_asRead.Rating); }
    bool BPMChanged() const { return BPM != m_asRead.BPM; }
    bool CompilationChanged() const { return Compilation != m_asRead.Compilation; }
    bool TrackGainChanged() const { return TrackGain != m_asRead.TrackGain; }
    bool AlbumGainChanged() const { return AlbumGain != m_asRead.AlbumGain; }
    bool MBArtistIDChanged() const { return MBArtistID != m_asRead.MBArtistID; }
    bool MBAlbumIDChanged() const { return MBAlbumID != m_asRead.MBAlbumID; }
    bool MBAlbumTypeChanged() const { return MBAlbumType != m_asRead.MBAlbumType; }
    bool MBReleaseTrackIDChanged() const { return MBReleaseTrackID != m_asRead.MBReleaseTrackID; }
    bool AcoustIDChanged() const { return AcoustID != m_asRead.AcoustID; }

private:
    struct TReadArtist {
        QString Text, Artist, MoreArtists, Attributes;
    } m_readArtist;
    TValuesAsRead m_asRead;
};

// Shared by the facade and the back ends: enter and leave TagLock through the
// lock manager, keeping TagLockDepth and the caller's own counter.
void EnterTagLock(int& lockCount, const QString& label, const QString& ownerClass, QString& ticket);
void LeaveTagLock(int& lockCount, const QString& ticket, const QString& label, const QString& ownerClass);
