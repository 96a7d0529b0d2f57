#pragma once
// Our second tag engine. It offers the call set the second back end
// (TID3AccessAG3) is written against: one analysed file at a time per engine
// object (no process-wide current file), families of calls by prefix
// (AUDIO, ID3V1, ID3V2, APE, FLAC, MP4, WMA, OGG, WAV, LYRICS). Tags are read
// and written through TagLib's C++ API; FFmpeg computes the checksum of the
// audio data of formats whose audio bytes TagLib cannot delimit.
//
// Booleans answer true for success; texts are QString. Frame and picture
// numbers count from 1. Every call on an engine whose analysis failed answers
// an empty value and sets the last error.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

namespace TagLib {
class File;
}
namespace tagtext {
enum class CommonField;
}

// The checksum of a file's audio data, defined once for both tag back ends:
// - MPEG files (and ADTS AAC): the MD5 of the bytes between a leading ID3v2
//   tag and the trailing tags (APE, Lyrics3, ID3v1), as TagLib delimits them;
// - every other format: the MD5 of the payload of every packet of the first
//   audio stream, in file order, as FFmpeg demuxes them.
// Tags and pictures lie outside both, so changing only tags keeps the value,
// and any change of the audio changes it. Upper-case hexadecimal; empty when
// the file cannot be read.
QByteArray AudioDataMD5Hex(const QString& fileName);

struct TAG3Picture {
    QByteArray Data;
    QString Mime;
    QString Description;
    int Type = 3;
};

class TAudioGenie3 {
public:
    TAudioGenie3();
    ~TAudioGenie3();
    TAudioGenie3(const TAudioGenie3&) = delete;
    TAudioGenie3& operator=(const TAudioGenie3&) = delete;

    static QString GetAudioGenieVersionW();
    static QByteArray GetMD5ValueFromFileW(const QString& fileName);

    // ---- AUDIO ------------------------------------------------------------------
    // Analyses fileName (by content, the extension deciding only where the
    // content does not) and makes it the engine's file; answers the format code.
    int AUDIOAnalyzeFileW(const QString& fileName);
    // Releases the file (pending engine changes are dropped).
    void Close();
    bool AUDIOIsValidFormatW() const;
    QString AUDIOGetArtistW();
    QString AUDIOGetAlbumW();
    QString AUDIOGetTitleW();
    QString AUDIOGetTrackW();
    QString AUDIOGetYearW();
    QString AUDIOGetGenreW();
    QString AUDIOGetCommentW();
    void AUDIOSetArtistW(const QString& v);
    void AUDIOSetAlbumW(const QString& v);
    void AUDIOSetTitleW(const QString& v);
    void AUDIOSetYearW(const QString& v);
    void AUDIOSetTrackW(const QString& v);
    void AUDIOSetGenreW(const QString& v);
    void AUDIOSetCommentW(const QString& v);
    bool AUDIOSaveChangesW();
    qint64 AUDIOGetFileSizeW() const;
    // The last-write time (seconds and nanoseconds since the epoch) that the
    // analysis found, while nothing was saved through the engine since; false
    // otherwise, and the caller asks the file system.
    bool AUDIOGetFileTimeW(qint64& seconds, qint64& nanoseconds) const;
    int AUDIOGetBitrateW();
    int AUDIOGetSampleRateW();
    double AUDIOGetDurationW();
    // The length the file's headers promise: more than the one above in a
    // file cut short.
    double AUDIOGetStatedDurationW();
    int AUDIOGetChannelsW();
    QString AUDIOGetChannelModeW();
    QByteArray AUDIOGetMD5ValueW();
    QString AUDIOGetLastErrorTextW() const { return m_errorText; }
    int AUDIOGetLastErrorNumberW() const { return m_errorNumber; }
    bool MPEGIsVBRW();

    // ---- ID3V1 ------------------------------------------------------------------
    bool ID3V1ExistsW();
    QString ID3V1GetArtistW();
    QString ID3V1GetAlbumW();
    QString ID3V1GetTitleW();
    QString ID3V1GetCommentW();
    // The comment field's bytes as the tag holds them (Id3v1CommentBytes).
    QByteArray ID3V1GetCommentBytesW();
    QString ID3V1GetYearW();
    QString ID3V1GetTrackW();
    int ID3V1GetGenreIDW();

    // ---- ID3V2 ------------------------------------------------------------------
    // "2.3", "2.4", … ; empty without an ID3v2 tag.
    QString ID3V2GetVersionW();
    void ID3V2SetFormatAndEncodingW(int format, int encoding);
    QString ID3V2GetTextFrameW(const QByteArray& id);
    // An empty text removes the frame.
    void ID3V2SetTextFrameW(const QByteArray& id, const QString& text);
    QString ID3V2GetGenreW();
    void ID3V2SetGenreW(const QString& genre);
    int ID3V2GetFrameCountW(const QByteArray& id);
    QString ID3V2GetCommentW(int n);
    QString ID3V2GetCommentDescriptionW(int n);
    QString ID3V2GetCommentLanguageW(int n);
    void ID3V2AddCommentW(const QString& language, const QString& description, const QString& text);
    QString ID3V2GetUserTextDescriptionW(int n);
    QString ID3V2GetUserTextW(int n);
    // Replaces a user text of that description (case-insensitive); an empty
    // text removes it.
    void ID3V2AddUserTextW(const QString& description, const QString& text);
    QString ID3V2GetLyricW(int n);
    QString ID3V2GetLyricLanguageW(int n);
    void ID3V2AddLyricW(const QString& language, const QString& description, const QString& text);
    QString ID3V2GetPopularimeterEmailW(int n);
    int ID3V2GetPopularimeterRatingW(int n);
    int ID3V2GetPopularimeterCounterW(int n);
    void ID3V2AddPopularimeterW(const QString& owner, int rating, int counter);
    bool ID3V2DeleteSelectedFrameW(const QByteArray& id, int n);
    void ID3V2DeleteAllFramesW(const QByteArray& id);
    bool ID3V2SaveChangesW();
    qint64 ID3V2GetPictureSizeW(int n);
    QByteArray ID3V2GetPictureArrayW(int n);
    int ID3V2GetPictureTypeW(int n);
    QString ID3V2GetPictureMimeW(int n);
    // A placeholder description ("#" and a three-digit number) reads empty.
    QString ID3V2GetPictureDescriptionW(int n);
    // The description as stored, placeholders included.
    QString ID3V2GetPictureRawDescriptionW(int n);
    bool ID3V2AddPictureFileW(const QString& file, const QString& description, int type, int index);

    // ---- APE --------------------------------------------------------------------
    QString APEGetUserItemW(const QString& name);

    // ---- WMA --------------------------------------------------------------------
    QString WMAGetUserItemW(const QString& name);
    void WMASetUserItemW(const QString& name, const QString& value);
    bool WMASaveChangesW();
    int WMAGetPictureCountW();
    qint64 WMAGetPictureSizeW(int n);
    QByteArray WMAGetPictureArrayW(int n);
    int WMAGetPictureTypeW(int n);
    QString WMAGetPictureMimeW(int n);
    QString WMAGetPictureDescriptionW(int n);
    bool WMAAddPictureFileW(const QString& file, const QString& description, int type, int index);
    bool WMADeletePictureW(int n);

    // ---- OGG --------------------------------------------------------------------
    QString OGGGetArtistW() { return OGGGetUserItemW(QStringLiteral("ARTIST")); }
    QString OGGGetAlbumW() { return OGGGetUserItemW(QStringLiteral("ALBUM")); }
    QString OGGGetTitleW() { return OGGGetUserItemW(QStringLiteral("TITLE")); }
    QString OGGGetTrackW() { return OGGGetUserItemW(QStringLiteral("TRACKNUMBER")); }
    QString OGGGetDateW() { return OGGGetUserItemW(QStringLiteral("DATE")); }
    QString OGGGetGenreW() { return OGGGetUserItemW(QStringLiteral("GENRE")); }
    QString OGGGetCommentW() { return OGGGetUserItemW(QStringLiteral("COMMENT")); }
    void OGGSetArtistW(const QString& v) { OGGSetUserItemW(QStringLiteral("ARTIST"), v); }
    void OGGSetAlbumW(const QString& v) { OGGSetUserItemW(QStringLiteral("ALBUM"), v); }
    void OGGSetTitleW(const QString& v) { OGGSetUserItemW(QStringLiteral("TITLE"), v); }
    void OGGSetTrackW(const QString& v) { OGGSetUserItemW(QStringLiteral("TRACKNUMBER"), v); }
    void OGGSetDateW(const QString& v) { OGGSetUserItemW(QStringLiteral("DATE"), v); }
    void OGGSetGenreW(const QString& v) { OGGSetUserItemW(QStringLiteral("GENRE"), v); }
    void OGGSetCommentW(const QString& v) { OGGSetUserItemW(QStringLiteral("COMMENT"), v); }
    QString OGGGetUserItemW(const QString& name);
    void OGGSetUserItemW(const QString& name, const QString& value);
    bool OGGSaveChangesW();

    // ---- FLAC -------------------------------------------------------------------
    QString FLACGetUserItemW(const QString& name);
    void FLACSetUserItemW(const QString& name, const QString& value);
    bool FLACSaveChangesW();
    int FLACGetPictureCountW();
    qint64 FLACGetPictureSizeW(int n);
    QByteArray FLACGetPictureArrayW(int n);
    int FLACGetPictureTypeW(int n);
    QString FLACGetPictureMimeW(int n);
    QString FLACGetPictureDescriptionW(int n);
    bool FLACAddPictureFileW(const QString& file, const QString& description, int type, int index);
    bool FLACDeletePictureW(int n);
    bool FLACDeletePicturesW();

    // ---- MP4 --------------------------------------------------------------------
    // Atoms by their four characters (© as the Latin-1 byte 0xA9).
    QString MP4GetTextFrameW(const QString& atom);
    void MP4SetTextFrameW(const QString& atom, const QString& value);
    void MP4SetTrackW(const QString& value);
    void MP4SetGenreW(const QString& value);
    QString MP4GetiTuneFrameW(const QString& name);
    void MP4SetiTuneFrameW(const QString& name, const QString& value);
    bool MP4SaveChangesW();
    int MP4GetPictureCountW();
    qint64 MP4GetPictureSizeW(int n);
    QByteArray MP4GetPictureArrayW(int n);
    QString MP4GetPictureMimeW(int n);
    bool MP4AddPictureFileW(const QString& file);
    bool MP4DeletePictureW(int n);
    bool MP4DeletePicturesW();

    // ---- WAV (RIFF INFO) ----------------------------------------------------------
    QString WAVGetTextFrameW(const QByteArray& id);
    void WAVSetTextFrameW(const QByteArray& id, const QString& value);
    bool WAVSaveChangesW();

    // ---- LYRICS (Lyrics3 v2 block before an ID3v1 tag) -------------------------------
    bool LYRICSExistsW();
    QString LYRICSGetLyricsW();

    int FileFormat() const { return m_format; }
    QString FileName() const { return m_fileName; }

    struct Impl;

private:
    std::unique_ptr<Impl> d;
    QString m_fileName;
    int m_format = 0;
    int m_id3Format = 0;
    int m_id3Encoding = 1;
    QString m_errorText;
    int m_errorNumber = 0;

    void SetError(int number, const QString& text);
    int AnalyzeByPath(const QString& fileName);
    // Opens the analysed file as its format's TagLib class (through the open
    // descriptor or by its path) and checks it; the format, or 0.
    int OpenAnalyzed(int format, bool aiff, const QString& fileName, bool throughStream);
    QString Lyrics3(bool& exists);
    bool Ready(int format);
    bool SaveFile(TagLib::File* file, const char* what);
    // Why the analysed file of this format is not valid, for the error text.
    QString InvalidReason(int format) const;
    // A common field of the generic formats: several values joined, a WAV
    // file's ID3v2 chunk before its RIFF INFO chunk.
    QString CommonText(tagtext::CommonField field);
    void SetCommonText(tagtext::CommonField field, const QString& value);
    QList<TAG3Picture> Pictures(int format);
    bool PictureAt(int format, int n, TAG3Picture& out);
};

// Reads a picture file for embedding; the MIME type from its first bytes.
bool LoadPictureFile(const QString& fileName, TAG3Picture& picture);
