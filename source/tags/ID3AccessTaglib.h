#pragma once
// The tag back end over TagLib: common fields through the binding's generic
// tag calls, everything else through the per-format object of the open file.
#include <memory>

#include "tags/ID3AccessBase.h"
#include "tags/TaglibBase.h"
#include "tags/TaglibBinding.h"

class TID3AccessTaglib : public TID3AccessBase {
public:
    // Reads the tag settings.
    TID3AccessTaglib();
    // Reads none; the ID3v2 format argument plays no part here (always 2.4).
    TID3AccessTaglib(int format, int encoding);
    ~TID3AccessTaglib() override;

    // Made by GetAudioGenie for the open file, freed by CloseFile.
    TAudioGenie3* GenieEngine = nullptr;
    std::unique_ptr<TTaglibBase> FormatObject;
    TaglibPicture* TaglibPictures = nullptr;
    QString LastError;
    TaglibFileHandle FileHandle = nullptr;
    TaglibTagHandle TagHandle = nullptr;
    TaglibPropertiesHandle PropertiesHandle = nullptr;
    float MP3GainUndo = -100;
    int TaglibFileType = -1;
    QString FileName;

    TAudioGenie3* GetAudioGenie() override;
    QString GetLastErrorText() override { return LastError; }
    QByteArray GetAudioMD5() override;
    QByteArray GetFileMD5() override;
    void SetActive(bool value) override;
    void SetFileName(const QString& fileName) override;
    void SetID3V2Encoding(int code) override;
    void SetID3V2Format(int) override {}
    void Clear() override;
    void RemoveComments() override;
    void RemoveUrls() override;
    void RemovePictures() override;
    void ReadAudioProperties() override;
    bool Commit(bool force) override;
    QString GetLibraryVersion() override { return QString(); }
    bool IsLibraryVersionOK() override { return true; }
    int ExtractPictures(const QString& folder, QList<TPictureFile>& files) override;
    bool AddPicture(const QString& fileName, int pictureType, const QString& description) override;
    int GetPictureCount() override { return TaglibPictureCount; }
    QByteArray GetPictureMD5(int index) override;
    void DeletePicture(int index) override;
    double GetMP3GainUndo() override { return MP3GainUndo; }
    double GetTrackGain() override { return TrackGain; }
    double GetAlbumGain() override { return AlbumGain; }
    void RemoveGainTags() override;
    bool IsID3V24() override;

    // The raw pictures as last loaded (index from 0), for callers that show
    // them; null beyond the count.
    const TaglibPicture* Picture(int index) const;

    // A caller that has just found this path to be an existing regular file
    // and opened it hands the descriptor over here (with whether it is
    // writable, and the size and last-write time in ms since the epoch that
    // it found), so that opening the file asks the file system neither for
    // the path nor for the file again. The next open of exactly that path
    // takes it; ReleaseExistingFile closes it when no open did and forgets
    // the path. A commit in between makes the size and time count no more.
    void HandOverExistingFile(const QString& path, int fd, bool writable, qint64 size, qint64 modifiedMs);
    void ReleaseExistingFile();

private:
    void Init(int encoding);
    void ResetValues();
    bool OpenFile();
    void CloseFile();
    void LoadPictures();
    void FreePictures();
    TTaglibBase* GetFormatObject();
    int m_id3v2Version = 0;
    // RemoveComments ran since the file was read.
    bool m_commentsRemoved = false;
    QString m_existingFile;
    int m_existingFd = -1;
    bool m_existingWritable = false;
    bool m_existingStatKnown = false;
    qint64 m_existingSize = -1;
    qint64 m_existingModified = -1;
    // Text fields that held a NUL character when read, with the part before
    // it that they were given: a commit writes such a field only when the
    // caller set another value, so a file never loses the rest silently.
    enum NulField { NulArtist, NulAlbumArtist, NulAlbum, NulTitle, NulGenre, NulComment, NulComposer, NulFieldCount };
    QString m_cutAtNul[NulFieldCount];
    bool m_hasNul[NulFieldCount] = {};
    QString cutAtNul(NulField field, const char* name, QString value);
    bool keepsReadValue(NulField field, const QString& value) const { return m_hasNul[field] && m_cutAtNul[field] == value; }
};

// Largest and smallest picture file AddPicture embeds.
inline constexpr qint64 kMinPictureFileSize = 25;
inline constexpr qint64 kMaxPictureFileSize = 7340032;
