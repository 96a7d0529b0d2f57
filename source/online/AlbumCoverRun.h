#pragma once
// One run of the album cover search over the library: the albums chosen by
// SQL (all, or only those without a picture, optionally restricted to given
// ids), handed one after another to one cover search thread; each album's
// pictures are shrunk when asked and imported as preview picture rows of the
// album (named by the metadata mask), so the main window's commit or
// rollback decides them. The wizard shows such a run; the driver runs it
// headless.
//
//   TAlbumCoverRun run;
//   run.Options = …;            // sources, count, subset, sizes, mask
//   run.SelectAlbums();
//   run.Start();                // the thread works; events on the main thread
//   … pump until run.Finished() (or RunToEnd())
#include "online/GetAlbumCoverThread.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

struct TAlbumSearchListItem {
    int ArtistId = -1;
    QByteArray Asin;
    int AlbumId = -1;
    QString ArtistName;
    QString AlbumName;
    QByteArray MBID;
    QByteArray DiscogsId;
};
using TAlbumSearchList = std::vector<TAlbumSearchListItem>;

// The picture size range of the settings (ResizeX, ResizeY).
int ClampCoverSize(int pixels);
int ClampJpgQuality(int quality);

struct TCoverRunOptions {
    bool UseAmazon = false;
    bool UseGoogle = false;
    bool UseLastFM = true;
    bool UseDiscogs = true;
    bool UseCoverArtArchive = true;
    int ImageCount = 1;
    // Only albums without an undeleted picture row.
    bool Subset = true;
    // Restricts the run to these albums (empty: no restriction).
    QList<int> AlbumIds;
    bool Resize = true;
    int MaxX = 1024;
    int MaxY = 1024;
    int Quality = 85;
    // The file-name mask of imported pictures (MaskMeta).
    QString Mask = QStringLiteral("folder");
    // The folder pictures go to when an album has no folder of its own.
    QString TargetFolder;
    // A free web search text for the first album (web-search-only mode).
    QString SearchText;
    // Words after artist and album in every web search.
    QString TuneWords;
    QString ProxyServer;
    int ProxyPort = 0;
};

// The album statement of a run (the subset condition and the restriction as
// the options say; ids are numbers, so they are part of the text).
QString AlbumCoverSelectSQL(bool subset, const QList<int>& albumIds);

class TAlbumCoverRun {
public:
    TAlbumCoverRun();
    ~TAlbumCoverRun();
    TAlbumCoverRun(const TAlbumCoverRun&) = delete;
    TAlbumCoverRun& operator=(const TAlbumCoverRun&) = delete;

    TCoverRunOptions Options;

    // Fills the album list; the number of albums.
    int SelectAlbums();
    const TAlbumSearchList& Albums() const { return m_albums; }

    // Starts the thread (main thread). False when no source is on or there
    // is nothing to search.
    bool Start();
    // Any answer of the user that ends the run; the thread stops soon.
    void Cancel();
    bool Running() const { return m_thread != nullptr; }
    bool Finished() const { return m_finished; }
    bool Cancelled() const { return m_cancelled; }
    // Main thread: serves the thread until the run ended.
    void RunToEnd();

    int HandedOut() const { return m_handedOut; }
    // The albums given to the thread so far.
    int AlbumsSearched() const { return m_cursor; }
    int ImportedCount() const { return m_imported; }
    // Albums for which a source failed, albums for which every source asked
    // failed, and the last failure's text.
    int AlbumsWithFailures() const { return m_albumsWithFailures; }
    int AlbumsWithoutAnswer() const { return m_albumsWithoutAnswer; }
    QString LastFailure() const { return m_lastFailure; }
    // The sources chosen but left out of the run, each with its reason
    // (Last.fm without its key): said to the user, never asked.
    QStringList SkippedSources() const { return m_skipped; }

    // Before the thread starts: addresses, gaps (tests and the driver).
    std::function<void(TGetAlbumCoverThread& thread)> ConfigureThread;
    // An album is handed to the thread (n albums so far, of total).
    std::function<void(int handedOut, int total)> OnProgress;
    // An album's pictures are imported: the album and the stored files.
    std::function<void(const TAlbumSearchListItem& album, const QStringList& stored)> OnAlbumDone;
    // A picture of the current album, before it is imported (the preview).
    std::function<void(const QString& file)> OnPicture;
    // Asked after repeated failures; abort true ends the run.
    std::function<void(const QString& message, bool& abort)> OnRetryQuery;
    // A source's server was not reached (the message names it and the
    // cause); it is left out for the rest of the run.
    std::function<void(const QString& message)> OnSourceUnreachable;
    // The run ended (also after a cancel).
    std::function<void()> OnFinished;

private:
    bool NextAlbum(TCoverAlbum& album);
    void AlbumRead(TGetAlbumCoverThread* thread);
    void ThreadEnded(TMkThread* thread);
    QStringList ImportPictures(TGetAlbumCoverThread* thread);

    TAlbumSearchList m_albums;
    int m_cursor = 0;
    int m_handedOut = 0;
    int m_imported = 0;
    int m_albumsWithFailures = 0;
    int m_albumsWithoutAnswer = 0;
    QString m_lastFailure;
    QStringList m_skipped;
    bool m_finished = false;
    bool m_cancelled = false;
    TGetAlbumCoverThread* m_thread = nullptr;
    QString m_threadKey;
};
