#pragma once
// Helpers the files of the iTunes exchange share (not for other callers).
#include "database/RowLookup.h"

#include <QString>

#include <exception>

namespace itunes {

inline const char* const kSender = "TiTunesAccess";

// "text" in double quotes.
QString Quoted(const QString& text);
// A number as the English log texts write it ("1,234.50").
QString EnglishNumber(double value, int decimals);
// The text of an error: an EMelomark's message, else what() as UTF-8.
QString ErrorText(const std::exception& e);
// Lets the windows breathe between tracks (no-op without an application).
void PumpEvents();

// Name look-ups with exact names only, for the duration of a scope.
struct TExactNames {
    double Saved = GetActiveSimilarityFactor();
    TExactNames() { SetActiveSimilarityFactor(1.0); }
    ~TExactNames() { SetActiveSimilarityFactor(Saved); }
    TExactNames(const TExactNames&) = delete;
    TExactNames& operator=(const TExactNames&) = delete;
};

// The values of one track dict of the library XML file, with the value nodes
// the write-back edits (-1: the key is absent).
struct TDictValues {
    QString PersistentID, Location, Path, LocationError, Name, Artist, Album, AlbumArtist, Genre, Composer;
    int Rating = -1;
    int TrackNumber = -1;
    int DiscNumber = 1;
    int PlayCount = -1;
    bool Compilation = false;
    int LocationNode = -1, RatingNode = -1, ArtistNode = -1, AlbumNode = -1, AlbumArtistNode = -1, NameNode = -1,
        TrackNumberNode = -1, GenreNode = -1, ComposerNode = -1;
};

// A library title found by artist, album and title names (exact names):
// the artist (not created); the album among the artist's albums that are no
// compilation, else among compilations (skipped for an empty album); the
// title in that album, else the title by name among the artist's titles.
// -1 when none; the ids found on the way are given back (-1 for none).
int FindTitleByTags(const QString& artist, const QString& album, const QString& name, int& artistId, int& albumId);

} // namespace itunes
