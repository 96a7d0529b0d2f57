#pragma once
// The genre search: for every album of the selection the genre from Last.fm
// (the album's first tag, else the artist's first top tag) or from Discogs
// (the genre most of the matching releases name; on a tie the first in
// alphabetical order), written to the album's titles as preview changes:
// without "update all" only to titles without a genre. Runs in the
// background; every database step on the main thread.
#include "analysis/AlbumSearchJob.h"

#include <QStringList>

class TLastFM;

class TSearchGenre : public TAlbumSearchJob {
public:
    // Main thread; not started: call Start() (or use Create).
    TSearchGenre(const QList<int>& albumIds, bool updateAll, bool useDiscogs, TStatus status, const QList<int>& trackIds = {});
    static TSearchGenre* Create(const QList<int>& albumIds, bool updateAll, bool useDiscogs, TStatus status,
                                std::function<void(TMkThread*)> onTerminate, const QList<int>& trackIds = {});

    // The genre with the most votes; on equal counts the first in
    // case-insensitive order. Empty for no votes.
    static QString VoteWinner(const QList<QPair<QString, int>>& votes);
    // Adds one vote for the genre (or, with count 0, enters it without one).
    static void AddVote(QList<QPair<QString, int>>& votes, const QString& genre, int count = 1);

    QString FoundGenre;

protected:
    void executeInternal() override;
    // Last.fm keeps its own id column of MusicBrainz ids.
    QString IdColumn() const override { return m_useDiscogs ? QStringLiteral("dgid") : QStringLiteral("mbid"); }

private:
    QString LastFMGenre(TLastFM& lastfm, const TAlbumRow& album);
    QString DiscogsGenre(TMusicBrainz& client, const TAlbumRow& album);
    void Apply(const TAlbumRow& album, const QString& genre);
};
