#pragma once
// Finding library rows by name (exactly or by similarity), creating artist,
// album, title and folder rows, and handing out the ids of new rows. Every
// operation works on the global connection.
#include <QString>
#include <QVariant>
#include <QVariantList>

class TDebugAdoQuery;

// Results of LocateByName / LocateByNameFuzzy.
constexpr int LocateExact = 0;
constexpr int LocateSimilar = 1;
constexpr int LocateNotFound = 2;

// The name-similarity factor the lookups use (1.0 until the settings model
// loads; at or below 0.98 the lookups are fuzzy). Process-wide.
double GetActiveSimilarityFactor();
void SetActiveSimilarityFactor(double factor);

// " collate unicode_ci " for ArtistNameCI and TrackNameCI, " collate
// unicode_ciAlb " for AlbumNameCI, else empty.
QString GetNameCollation(const QString& column);

// 0 exact, 1 similar, 2 nothing; with 0 and 1 the query stays open on the row.
// extraParams are bound to the "?" of extraCondition, in order.
int LocateByName(const QString& table, const QString& name, TDebugAdoQuery& query, const QString& ciColumn,
                 const QString& keyColumn, int keyMode, const QString& extraCondition,
                 const QVariantList& extraParams = {});
int LocateByNameFuzzy(const QString& table, const QString& name, TDebugAdoQuery& query, const QString& ciColumn,
                      const QString& keyColumn, int keyMode, const QString& extraCondition,
                      const QVariantList& extraParams = {});

int GetArtistID(const QString& name, int keyMode, bool create, bool mainRowsOnly);
void AppendArtist(TDebugAdoQuery& query, const QString& name, int artistId, int keyMode, bool mainRow, bool preview);
// Raises EMelomark "Artist must not be null for non-sampler albums" for a
// non-compilation without artist.
int GetAlbumID(const QString& name, int artistId, int folderId, const QString& albumArtist, int keyMode,
               bool compilation, bool create, bool countTitle, int discNumber, int discCount);
void AppendAlbum(TDebugAdoQuery& query, const QString& name, const QString& albumArtist, int folderId, int artistId,
                 int albumId, int keyMode, bool mainRow, bool preview, bool compilation, bool countTitle,
                 int discNumber, int discCount);
int GetTitleID(const QString& name, int artistId, int albumId, int keyMode, bool create);
int GetTrackIDByName(const QString& name, int artistId, int keyMode);
// artistId -1: among the compilations. Out values untouched when not found.
bool FindAlbumByName(int artistId, const QString& name, int& folderId, int& albumId);
// Raises "Recordcount = n, expected: 1" unless exactly one album matches.
int FindAlbumOfSameName(int artistId, int albumId, int folderId);
// Raises "Ein Ordner mit diesem Namen existiert bereits." when the folder
// exists as the other kind (compilation / normal).
int GetTopFolderID(const QString& name, bool includeArtist, bool subcategories, bool compilation);
int FindFolder(const QString& name, int parentFolderId);

// Ids of new rows. The artist, album and track counters start at max + 1
// after each opening of the main connection; safe to call from any thread.
int GetNewArtistID();
int GetNewAlbumID();
int GetNewTrackID();
int GetNewDataID();
int GetNewFolderID();
// Forgets the three counters (done at every opening of the main connection).
void ResetIdCounters();
