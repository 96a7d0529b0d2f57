#pragma once
// The second tag back end, over our own engine TAudioGenie3. The facade gives
// it WMA, WAV and WavPack files, MPEG files that TagLib does not take, and the
// files TagLib cannot open. MPEG tags are written by a direct rewrite of the
// ID3v2 tag (ReSave) with the engine's own calls as the fallback.
#include <functional>
#include <memory>

#include "tags/AudioGenie3.h"
#include "tags/ID3AccessBase.h"

namespace TagLib::ID3v2 {
class Tag;
}
namespace TagLib::APE {
class Tag;
}

// TagKind: which reader filled the values (and so which writer serves).
enum : int {
    AG3_KIND_NONE = 0,
    AG3_KIND_ID3V2 = 1,
    AG3_KIND_WMA = 2,
    AG3_KIND_OGG = 3,
    AG3_KIND_MP4 = 4,
    AG3_KIND_FLAC = 6,
    AG3_KIND_AUDIO = 7,
};

class TID3AccessAG3 : public TID3AccessBase {
public:
    // Reads the tag settings.
    TID3AccessAG3();
    // Fixed ID3v2 format mode and text encoding; no settings read.
    TID3AccessAG3(int format, int encoding);
    ~TID3AccessAG3() override;

    std::unique_ptr<TAudioGenie3> Engine;
    QString AudioFileName;
    int TagKind = AG3_KIND_NONE;
    bool GainTagsRemoved = false;
    bool UrlsRemoved = false;
    bool CommentsRemoved = false;
    int PictureCountCache = -1;

    TAudioGenie3* GetAudioGenie() override;
    QString GetLastErrorText() override;
    QByteArray GetAudioMD5() override;
    QByteArray GetFileMD5() override;
    void SetActive(bool value) override;
    void SetFileName(const QString& fileName) override;
    void SetID3V2Encoding(int code) override;
    void SetID3V2Format(int format) override;
    void SetMoreArtistsCaption(const QString& v) override;
    void Clear() override;
    void RemoveComments() override;
    void RemoveUrls() override;
    void RemovePictures() override;
    void ReadAudioProperties() override;
    bool Commit(bool force) override;
    QString GetLibraryVersion() override;
    bool IsLibraryVersionOK() override;
    int ExtractPictures(const QString& folder, QList<TPictureFile>& files) override;
    bool AddPicture(const QString& fileName, int pictureType, const QString& description) override;
    int GetPictureCount() override;
    QByteArray GetPictureMD5(int index) override;
    void DeletePicture(int index) override;
    double GetMP3GainUndo() override;
    double GetTrackGain() override;
    void SetTrackGain(float gain) override;
    double GetAlbumGain() override;
    void SetAlbumGain(float gain) override;
    void RemoveGainTags() override;
    bool IsID3V24() override;

    // Genre numbers of the ID3v1 list with the Winamp extensions (0..147);
    // 255 for a name not in it, an empty text for a number outside it.
    static int GenreIDOf(const QString& name);
    static QString GenreNameOf(int id);
    // POPM byte to rating, and back (round trips for 0, 10, …, 100).
    static int PopularimeterToRating(int value);
    static int RatingToPopularimeter(int rating);
    // "WM/SharedUserRating" to rating and back.
    static int WmaSharedRatingToRating(int value);
    static QString RatingToWmaSharedRating(int rating);

private:
    // Why the last SetFileName found the file unreadable where the engine's
    // own error does not say; empty otherwise.
    QString m_refusal;
    // The embedded pictures were added, deleted or removed since the file
    // was read: only then does the MPEG rewrite put the engine's pictures
    // in place of the file's.
    bool m_picturesChanged = false;

    void Init(int format, int encoding);
    void ResetTagValues();
    void ReadMP3();
    void ReadWMA();
    void ReadOGG();
    void ReadFLAC();
    void ReadMP4();
    void ReadAUDIO();
    void ReadWavInfo();
    void ReadMP4Atoms();
    void ReadPopularimeters();
    QString GetID3v2Lyrics();
    bool GetID3v2Compilation();
    QString GetUserTextByDescription(const QString& description);

    bool CommitMp3();
    bool ReSave();
    void PrepareFramesForSave(TagLib::ID3v2::Tag* tag);
    // The values this write changed, into the APE tag kept beside the
    // ID3v2 tag (in the forms the ID3v2 tag got them).
    void WriteApeChanges(TagLib::APE::Tag* ape, const QString& artistText, const QString& year, const QString& track,
                         const QString& disc);
    void LegacyMp3Write();
    bool CommitWMA();
    bool CommitOgg();
    bool CommitFlac();
    bool CommitMp4();
    bool CommitAudio();
    bool CommitWavInfo();
    // Track and disc numbers of Ogg and FLAC files, in the fields and the
    // form the file keeps them in.
    void WriteVorbisTrack(TAudioGenie3* e, bool flac);
    void WriteVorbisDisc(TAudioGenie3* e, bool flac);
    // The credits and the tempo, in the items both Vorbis-comment formats
    // share, as far as they changed.
    void WriteVorbisCredits(const std::function<QString(const QString&)>& get,
                            const std::function<void(const QString&, const QString&)>& set);
    // Whether the MusicBrainz or AcoustID value of that place (artist,
    // album, album type, release track, AcoustID) was changed.
    bool IdChanged(int index) const;
    QString ArtistText(const QString& defaultSeparator, bool withAttributes, bool generic) const;
    void DeleteAllFrames(const QByteArray& id);
    void KeepTechnicalUserTexts();
    double UserTextGain(const QString& description, bool lastWins);
};

// Picture-type identifiers for file names ("Front", "Back", …; "Other" for
// numbers outside 0..20).
QString GetPictureTypeIdent(int type);
