#pragma once
// The in-memory records that carry library rows between the database, the
// explorer, the player, the merge engine and the tools: one track
// (TMP3Item), an owning list of tracks with a key index (TMP3List) and the
// payload of an explorer tree node (TNodeData).
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>
#include <QVariant>

#include <functional>

class TMP3Item {
public:
    TMP3Item();
    // Loads one title with its artist and album through the installed track
    // loader; raises EMelomark "Track not found" when there is no such row
    // (or no loader).
    static TMP3Item* CreateFromTrackID(int trackID);
    TMP3Item* Clone() const;

    int SampleRate = -1;
    QString FileName;
    int GenreID = -1;
    QString GenreName;
    QString Genre;
    int ArtistID = -1;
    bool Preview = false;
    bool Deleted = false;
    QString TrackName;
    int AlbumID = -1;
    int ChannelMode = -1;
    int Bitrate = -1;
    bool IsVBR = false;
    qint64 FileSize = -1;
    int TrackNumber = -1;
    QString ArtistName;
    QString AlbumName;
    double Duration = -1.0;
    int TrackID = -1;
    int Rating = 0;
    double Imported = 0;
    QString MD5Sum;
    int FolderID = 0;
    bool Sampler = false;
    QString ASIN;
    bool IsProtected = false;
    bool IncludeArtist = false;
    bool Subcategories = false;
    QString FolderName;
    QVariant AdditionalArtistsCache; // NullVariant() = not loaded
    double FileDate = 0;
    QVariant Quality;
    int Year = 0;
    int TrackCount = 0;
    QString TargetFileName;
    bool IsMetadata = false;
    bool Highlighted = false;
    bool IsPlaylist = false;
    QByteArray FileType;
    int DiscNumber = 0;
    int DiscCount = 0;
    bool Marked = false;
    QByteArray PUID;
    bool IsDuplicate = false;
    bool IncludeAlbum = false;
    int CompareMarks[6] = {-1, -1, -1, -1, -1, -1};
    QByteArray ArtistMBID;
    QByteArray AlbumMBID;
    bool AlbumComplete = false;
    bool AlbumReviewed = false;
    QString Comment;
    QString Orchestra;
    QString Conductor;
    QString Composer;
    float TrackGain = 0;
    float AlbumGain = 0;
    bool HasReplayGain = false;
    QString RemixArtist;
    QString OverrideMask;
    QString Lyrics;
    int PlayCount = 0;
    double LastPlayed = 0;
    bool UseGenre = false;
    QString MaskPath;
    double Replaced = 0;
    double Changed = 0;
    int Frequency = 0;
    int EstimatedBitrate = 0;
    QString AlbumArtist;
    int PicCount = 0;
    QUuid DeviceFormat;
    int BPM = 0;
    QByteArray AlbumDGID;
    QByteArray ArtistDGID;
    QString AlbumComment;
    QString ArtistComment;
    QString VideoURL;
    int OrigYear = 0;
    int RowID = -1;

    // FolderID "*" TrackID "*" Deleted "*" Preview, flags as "-1"/"0".
    QByteArray GetKey() const;
    int GetCompareMark(int index) const;
    void SetCompareMark(int index, int value);
    // The display text of the additional artists, loaded once (mode matters
    // only for that first load).
    QString AdditionalArtists(int mode);
    QVariant GetAdditionalArtistsValue() const { return AdditionalArtistsCache; }
    void SetAdditionalArtistsValue(const QVariant& v) { AdditionalArtistsCache = v; }
    void ClearAdditionalArtists();
    static QVariant NullVariant();
    static bool IsNullVariant(const QVariant& v);

    void SetTargetFileName(const QString& v) { TargetFileName = v; }
    void SetAlbumArtist(const QString& v) { AlbumArtist = v; }
    void SetAlbumID(int v) { AlbumID = v; }
    void SetAlbumName(const QString& v) { AlbumName = v; }
    void SetTrackCount(int v) { TrackCount = v; }
    void SetArtistID(int v) { ArtistID = v; }
    void SetArtistName(const QString& v) { ArtistName = v; }
    void SetBitrate(int v) { Bitrate = v; }
    void SetChannelMode(int v) { ChannelMode = v; }
    void SetDeleted(bool v) { Deleted = v; }
    void SetDiscCount(int v) { DiscCount = v; }
    void SetDiscNumber(int v) { DiscNumber = v; }
    void SetDuration(double v) { Duration = v; }
    void SetFileDate(double v) { FileDate = v; }
    void SetFileName(const QString& v) { FileName = v; }
    void SetFileSize(qint64 v) { FileSize = v; }
    void SetFileType(const QByteArray& v) { FileType = v; }
    void SetFolderID(int v) { FolderID = v; }
    void SetFolderName(const QString& v) { FolderName = v; }
    void SetIncludeAlbum(bool v) { IncludeAlbum = v; }
    void SetIncludeArtist(bool v) { IncludeArtist = v; }
    void SetIsDuplicate(bool v) { IsDuplicate = v; }
    void SetIsProtected(bool v) { IsProtected = v; }
    void SetIsMetadata(bool v) { IsMetadata = v; }
    void SetIsPlaylist(bool v) { IsPlaylist = v; }
    void SetSampler(bool v) { Sampler = v; }
    void SetIsVBR(bool v) { IsVBR = v; }
    void SetPicCount(int v) { PicCount = v; }
    void SetPreview(bool v) { Preview = v; }
    void SetQuality(const QVariant& v) { Quality = v; }
    void SetSampleRate(int v) { SampleRate = v; }
    void SetTrackID(int v) { TrackID = v; }
    void SetTrackName(const QString& v) { TrackName = v; }
    void SetTrackNumber(int v) { TrackNumber = v; }
    void SetSubcategories(bool v) { Subcategories = v; }
    void SetYear(int v) { Year = v; }
    void SetGenre(const QString& v) { Genre = v; }
    // Also sets GenreName (empty for a negative or unknown index).
    void SetGenreID(int v);
};

class TMP3List {
public:
    TMP3List();
    ~TMP3List();
    TMP3List(const TMP3List&) = delete;
    TMP3List& operator=(const TMP3List&) = delete;

    // Takes ownership; indexes the item's key unless the key is known.
    int Add(TMP3Item* item);
    void Delete(int index);
    TMP3Item* GetItem(int index) const { return m_items.at(index); }
    // Replaces the pointer without freeing the old item or touching the index.
    void PutItem(int index, TMP3Item* item) { m_items[index] = item; }
    int IndexOfKey(const QString& key) const;
    void Clear();
    int Count() const { return int(m_items.size()); }

    QHash<QByteArray, int> TrackKeyIndex;

private:
    QList<TMP3Item*> m_items;
};

class TNodeData {
public:
    TNodeData(int id, int artistID, int albumID, bool deleted, bool preview, bool isFolder, bool sampler,
              bool complete, const QString& caption);

    QString Caption;
    int KeyNumber = 0;
    int ID = 0;
    int ArtistID = -1;
    int AlbumID = -1;
    // The fields below that the record's own operations never read belong
    // to the explorer, which names them after what its tree keeps there.
    int AlbumYear = 0;
    bool Deleted = false;
    bool Preview = false;
    bool Sampler = false;
    bool Complete = false;
    bool Highlighted = false;
    bool IsFolder = false;
    bool ShowArtistLevel = false;
    bool IncludeAlbum = false;
    bool SubCategories = false;
    // The folder path of a file-system node. (A letter-group node keeps its
    // letter as the Caption.)
    QString FolderPath;
    bool ArtistReviewed = false;
    bool AlbumReviewed = false;
    bool ArtistAmbiguous = false;
    bool AlbumAmbiguous = false;
    QString ArtistComment;
    QString AlbumComment;
    QByteArray ArtistMBID;
    QByteArray ArtistDGID;
    QByteArray AlbumMBID;
    QByteArray AlbumDGID;
    QString AlbumArtist;
    // The node's title count: -1 not counted, -2 not built yet (deferred).
    int CachedCount = -1;

    // KeyNumber "*" Caption "*" ArtistID "*" AlbumID "*" Deleted "*" Preview
    // "*" Sampler; the caption UTF-8 encoded, flags as "-1"/"0".
    QByteArray GetKey() const;
};

// Where CreateFromTrackID and AdditionalArtists get their rows: the library
// installs these at the start of the program. Each answers false / an empty
// text when it has nothing (as does a missing loader). The loader fills an
// all-zero record.
using TTrackLoader = std::function<bool(int trackID, TMP3Item& item)>;
using TAdditionalArtistsLoader = std::function<QString(int trackID, int mode)>;
void SetTrackLoader(TTrackLoader loader);
void SetAdditionalArtistsLoader(TAdditionalArtistsLoader loader);
