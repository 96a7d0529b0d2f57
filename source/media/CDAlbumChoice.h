#pragma once
// The album descriptions offered for a disc: one from its CD-TEXT, the
// MusicBrainz releases of its disc id, the CDDB entries, and on request
// albums of the user catalog; and how a chosen one fills album fields and
// track names.
#include "media/CDDB.h"
#include "media/CDTrackList.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class TTrackList;
class TMusicBrainz;

struct TAlbumChoice {
    QString Text; // "[CDTEXT]", "[MusicBrainz] …", "[FreeDB] …", "[Benutzerdefiniert] …"
    QString AlbumName, Genre, Year, AlbumArtist;
    int DiscNumber = 0; // user-catalog albums: their disc number
    std::shared_ptr<TTrackList> Tracks;
};

// The album fields the choice fills.
struct TAlbumFields {
    QString AlbumName, Genre, Year;
    int DiscNumber = 1, DiscCount = 1;
    // 1 albums, 2 compilations: the folder the choice proposes.
    int ProposedFolder = 1;
};

// Where a CD-TEXT title splits into artist and title: " - ", " / ", " \ "
// (the middle character), then ": ", "/", "\"; -1 when none.
int FindTitleSeparator(const QString& text);
// Artist and title of a CD-TEXT title (the artist empty unless the
// separator lies beyond position 2); all-capital parts get title case.
void SplitCDTextTitle(const QString& text, QString& artist, QString& title);
// The "[CDTEXT]" choice, only when every audio track has a CD-TEXT title.
bool BuildCDTextChoice(const TCDTrackList& tracks, TAlbumChoice& choice);
QList<TAlbumChoice> CddbChoices(const QList<TCddbEntry>& entries);
// Up to six releases of the disc id; failures are logged and give fewer.
QList<TAlbumChoice> MusicBrainzChoices(TMusicBrainz& client, const QByteArray& discId,
                                        const std::function<bool()>& cancelled = {});
// The user catalog's albums for an album name or disc id (three searches in
// turn: disc id, album name, album name with wildcards).
QList<TAlbumChoice> UserCatalogChoices(const QString& albumText);

// The user catalog's rows of one album: by disc id, then by album name, then
// by a LIKE pattern of the name, whichever finds rows first (values bound).
class TDebugAdoQuery;
std::unique_ptr<TDebugAdoQuery> OpenUserCatalogSearch(const QString& exact, const QString& likePattern);
// Applies a choice: album name with its disc part, genre and year (the
// defaults when empty), track titles and artists, and the proposed folder.
void ApplyAlbumChoice(const TAlbumChoice& choice, TCDTrackList& tracks, TAlbumFields& fields,
                      const QString& defaultGenre = QString(), const QString& defaultYear = QString());
