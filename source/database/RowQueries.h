#pragma once
// One value of one library row at a time, title and picture lookups by file
// name and MD5 sum, and a few single-row updates of albums. Ids are -1 for
// none; out texts are emptied first.
#include <QString>

class TDebugAdoQuery;
class TMP3UNIDacConnection;

QString GetTrackFileName(int trackId);
QString GetTrackFileNameInclDeleted(int trackId);
QString GetTrackFileNameByRowID(qint64 rowId);
int GetArtistIDOfTrack(int trackId);
int GetAlbumIDOfTrack(int trackId);
bool IsTrackProtected(int trackId);
void GetTrackArtistNameAndID(int trackId, int& artistId, QString& name);
void GetArtistName(int artistId, QString& name, TMP3UNIDacConnection* connection = nullptr);
void GetArtistMBID(int artistId, QString& mbid, TMP3UNIDacConnection* connection = nullptr);
// mbName may be nullptr.
void GetArtistNameAndMBName(int artistId, QString* mbName, QString& name);
void GetAlbumArtist(int albumId, QString& text);
bool GetAlbumNameAndSampler(int albumId, bool& compilation, QString& name);
int GetArtistIDOfAlbum(int albumId);
void GetAlbumArtistNameAndID(int albumId, int& artistId, QString& name);
QString GetMostFrequentAlbumGenre(int albumId);
// Raises "no album found".
int GetFolderIDOfAlbum(int albumId);
// Raises "album %d not found".
bool IsSamplerAlbum(int albumId, bool includeDeleted);
QString GetFolderName(int folderId);
// "Music/Jazz"; a folder tree with a cycle ends the path where it repeats.
QString GetFolderPath(int folderId);
int GetParentFolderID(int folderId);
// Raises "folder %d not found" or "folder %d is duplicate, please run consistencycheck".
bool IsSamplerFolder(int folderId);

int GetTrackIDByFileNameInFolder(const QString& fileName, int folderId, int& rowCount);
int GetTrackIDByFileName(const QString& fileName, int folderId);
int GetMetaDataIDByFileName(const QString& fileName, int& rowCount, bool includeType3);
int CountMetaDataByFileName(const QString& fileName, bool includeDeleted, int& type1, int& type2, int& otherTypes);
void DeleteMetaDataByFileName(const QString& fileName);

struct TTrackByMD5 {
    int ArtistID = -1;
    int AlbumID = -1;
    int TrackID = -1;
    int TrackNumber = -1;
    QString TrackName;
    QString ITunesRef;
    QString ITunesID;
    QString FileName;
    int PicCount = -1;
    QString Imported; // day number as text, empty when none
};
bool FindTrackByMD5(TDebugAdoQuery& query, const QString& md5, int folderId, TTrackByMD5& out);

void SetAlbumArtistIfMissing(int albumId, const QString& albumArtist);
void CopyAlbumArtistIfMissing(int sourceAlbumId, int targetAlbumId);
// Raises "Albumdata not found".
void SetMainAlbumPicture(int albumId, qint64 pictureRowId);
void StripNumberFromAlbumPictureName(int albumId);
