#pragma once
// Reading the tag values of one music file for the iTunes exchange (the names
// a file added to iTunes gets, the sort order of the playlist exporter),
// through the tag facade under the process-wide tag lock.
#include <QString>

#include <memory>

class TID3Access;

struct TTrackTags {
    QString Title, Artist, AlbumArtist, Album, Genre, Composer;
    int TrackNumber = 0;
    int DiscNumber = 0;
    int DiscCount = 0;
    bool Compilation = false;
};

class TTrackTagReader {
public:
    TTrackTagReader();
    ~TTrackTagReader();
    TTrackTagReader(const TTrackTagReader&) = delete;
    TTrackTagReader& operator=(const TTrackTagReader&) = delete;

    // False (and tags emptied) when the back end could not read the file;
    // error then says why. Never raises.
    bool Read(const QString& file, TTrackTags& tags, QString* error = nullptr);

private:
    std::unique_ptr<TID3Access> m_access;
};
