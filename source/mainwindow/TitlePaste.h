#pragma once
// Pasting copied or cut titles into an album of the library: a cut moves each
// title there, a copy imports its file again into the album. The outer
// transaction is committed (with all its levels) and begun anew every 1,000
// titles, so that a paste of many titles never grows one transaction without
// bound. Afterwards the touched albums are recounted.
#include <QList>
#include <QSet>
#include <QString>

class TMerge;
class TMP3Item;

namespace titlepaste {

struct TTarget {
    int AlbumID = -1;
    int FolderID = -1;
    int ArtistID = -1;
    // From the target row's title when the target is a row of the track list.
    QString AlbumName;
    QString ArtistName;
    bool Sampler = false;
};

struct TResult {
    int Pasted = 0;
    // The outer transaction was committed on the way.
    bool Committed = false;
    // The copied title whose file was gone: the paste ended there.
    QString MissingFile;
    // The target album and the albums the titles came from.
    QSet<int> Albums;
};

constexpr int kCommitEvery = 1000;

// Records: cut or copied titles (track ids not -1). importTime: the day
// number the re-imported copies get. Other errors than a missing file pass on.
TResult PasteTitles(TMerge& merge, const QList<TMP3Item*>& records, const TTarget& target, bool cut, double importTime,
                    int commitEvery = kCommitEvery);
// The albums of a paste recounted: one by one up to 20 albums, else all at once.
void RecountAlbums(const QSet<int>& albums);

} // namespace titlepaste
