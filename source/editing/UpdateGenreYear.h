#pragma once
// Fills missing years and genres of library titles album by album: from a
// default the user gave, from the album's most frequent values, or from the
// online services. Changes are preview rows in the open edit transaction.
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TAlbumInfo;

// The online half of a look-up; tests hand in recorded answers.
class TGenreYearLookup {
public:
    virtual ~TGenreYearLookup() = default;
    // Last.fm album information, or null.
    virtual std::unique_ptr<TAlbumInfo> AlbumInfo(const QString& album, const QString& artist) = 0;
    // The earliest release date (day number) MusicBrainz knows, 0 when none.
    virtual double DetermineYear(const QString& album, const QString& artist) = 0;
};

// Last.fm and MusicBrainz as configured in the settings.
std::unique_ptr<TGenreYearLookup> CreateOnlineGenreYearLookup();

class TUpdateGenreYear {
public:
    using TProgress = std::function<void(int position, int maximum)>;
    explicit TUpdateGenreYear(TProgress progress = {});
    ~TUpdateGenreYear();

    TProgress OnProgress;
    std::function<void()> ProcessEvents;
    // Called with the track id of every posted row.
    std::function<void(int trackId)> OnTrackChanged;
    bool Cancelled = false;
    bool FillYear = true;
    bool FillGenre = true;
    bool ForceAll = false;
    int DefaultYear = 0;
    QString DefaultGenre;
    bool ByTrack = false;
    int CommonArtistID = -1;
    int CommonAlbumID = -1;
    QStringList Ids;
    QSet<QString> AlbumsToDo;
    int YearCount = 0;
    int GenreCount = 0;
    double MusicBrainzDate = 0;
    // Online look-ups; none means no look-up at all.
    std::unique_ptr<TGenreYearLookup> Lookup;
    // Albums looked up online during the last run.
    int LookupCount = 0;

    void Cancel() { Cancelled = true; }
    void Clear();
    void SetDefaultYear(int year) { DefaultYear = year; }
    void SetDefaultGenre(const QString& genre) { DefaultGenre = genre; }
    void LoadDefaults();
    void Execute();
    void CollectAlbums(bool addToList);
    void ProcessAlbum(int id);
    QString GetGenre(int albumId);
    std::unique_ptr<TAlbumInfo> LookUpAlbum(int albumId);

    // The status text of a run ("Vorgang wurde erfolgreich beendet. …").
    static QString StatusText(bool cancelled, int genreCount, int yearCount);
    // The SQL condition on rows with something to fill ("" under ForceAll).
    QString FillCondition(bool yearStep, bool genreStep) const;

private:
    void Step(int position, int maximum);
};

// The ID3Year above 1000 found most often among the album's main,
// undeleted titles; 0 when none.
int GetMostFrequentAlbumYear(int albumId);
