#pragma once
// The statements behind the main window's flag commands: protection of
// titles, preview copies, the review marks of albums and artists, the OK mark
// of titles with detected errors, and the resets of normalisation flags,
// estimated bitrates and fingerprint results. Every value is bound; id lists
// are integers. The caller opens the explorer's transaction first.
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

namespace titleflags {

// Review values and kinds.
enum TReviewValue { rvReset = 0, rvReviewed = 1, rvComplete = 2 };
enum TReviewKind { rkArtist = 1, rkAlbum = 2 };

// The main, undeleted rows of the titles.
void ProtectTitles(const QList<int>& trackIds, bool on);
// A node's titles: an album (albumId), an artist inside a folder (artistId and
// folderId), or a folder; all ids -1 writes nothing. False when nothing ran.
bool ProtectNode(int albumId, int artistId, int folderId, bool on);

// The album template for a review value (the ids go in as %s).
QString AlbumReviewStatement(int value);
QString ArtistReviewStatement(int value);
// Copies each album to a preview, then marks the preview rows; true when at
// least one copy was made.
bool SetAlbumReview(const QList<int>& albumIds, int value);
// The distinct artists of the albums (-1 skipped).
QList<int> ArtistsOfAlbums(const QList<int>& albumIds);
void SetArtistReview(const QList<int>& artistIds, int value);

// The preview mode asks before more than this many ids.
constexpr int kPreviewAskAbove = 20;
// ... and commits the connection's level after every this many.
constexpr int kPreviewCommitEvery = 1000;

struct TPreviewResult {
    int Copied = 0;
    // The connection's level was committed on the way.
    bool Committed = false;
};
// Copies titles (albums: false) or whole albums (true) to the preview, in
// order. progress: (index, total) before each id; aborted is asked after
// each copy and ends the run, keeping the copies made.
TPreviewResult CopyToPreview(const QList<int>& ids, bool albums, const std::function<void(int, int)>& progress,
                             const std::function<bool()>& aborted, int commitEvery = kPreviewCommitEvery);

// Marks a title file as checked without error (the analysis installs the
// full version; by default its main undeleted titles get quality 0).
using TCheckInfoUpdater = std::function<void(const QString& fileName)>;
void SetCheckInfoUpdater(TCheckInfoUpdater updater);
void MarkFileOK(const QString& fileName);

void ResetReplayGainFlags();
void ResetMp3GainFlags();
// Scope of the estimated-bitrate reset.
enum TBitrateScope { bsAll = 0, bsTitles = 1, bsAlbums = 2 };
void ResetEstimatedBitrate(TBitrateScope scope, const QList<int>& ids);
// Clears puid, puidstate and fpchk of every title and empties the cache.
void ClearPuidInfo();

// The albums a paste recounts: the set itself with at most 20 entries,
// otherwise {-1} (all albums at once).
QList<int> PasteRecountAlbums(const QSet<int>& albumIds);

// Integers joined by commas.
QString IdList(const QList<int>& ids);

} // namespace titleflags
