#pragma once
// The track count the merge engine works out again for an album after each
// title it adds there. A run of many titles into one album (a paste) counts
// that album once at the end instead: while a TAlbumsCountedLater lives on a
// thread, the engine's count after a title skips its albums whose stored count
// is not 0. Until the end a count only has to tell an empty album from one
// with titles (the album artist rules read it so), and an album that has
// titles keeps them while titles are added.
#include <QSet>

class TAlbumsCountedLater {
public:
    explicit TAlbumsCountedLater(const QSet<int>& albums);
    ~TAlbumsCountedLater();
    TAlbumsCountedLater(const TAlbumsCountedLater&) = delete;
    TAlbumsCountedLater& operator=(const TAlbumsCountedLater&) = delete;

private:
    QSet<int> m_saved;
};

namespace trackcounts {

// The engine's count of an album after a title went there: UpdateAlbumTrackCount
// with the album, unless a TAlbumsCountedLater of this thread names it and its
// stored count is not 0.
void UpdateAfterTitle(int albumId);

} // namespace trackcounts
