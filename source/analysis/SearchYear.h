#pragma once
// The release-year search: for every album of the selection it finds the
// album at MusicBrainz or Discogs (by the stored id, else by name with a
// threshold that rises with each better match), takes the earliest release
// after 1 January 1901 and writes that year to the album's titles as preview changes:
// without "update all" only to titles whose year is missing or below 1.
// Runs in the background; every database step on the main thread.
#include "analysis/AlbumSearchJob.h"

class TAlbumList;

class TSearchYear : public TAlbumSearchJob {
public:
    // Main thread; not started: call Start() (or use Create).
    TSearchYear(const QList<int>& albumIds, bool updateAll, bool useDiscogs, TStatus status, const QList<int>& trackIds = {});
    // Made, self-freeing with the termination handler, and started.
    static TSearchYear* Create(const QList<int>& albumIds, bool updateAll, bool useDiscogs, TStatus status,
                               std::function<void(TMkThread*)> onTerminate, const QList<int>& trackIds = {});

    // The year of the earliest release after 1 January 1901 that the
    // candidates give for the album: those with its service id, else those
    // whose title matches its name (with or without the disc part) at a
    // threshold that starts at 90 and rises to each taken candidate's
    // similarity, by an artist above 90 when the album has one. -1 when
    // none. `detail` says what matched.
    static int MatchYear(const TAlbumList& candidates, const QString& albumName, const QString& artistName, const QString& albumServiceId,
                         QString* detail = nullptr);

    int FoundYear = -1;

protected:
    void executeInternal() override;
};
