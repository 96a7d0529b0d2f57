#pragma once
// The rip run: the checked tracks of a disc are read, encoded (or written as
// WAV), tagged, named by the library's masks and imported through the merge
// engine as previews; the album of a complete disc is marked reviewed and
// complete. Runs on the calling thread; progress and status callbacks keep a
// window alive and may cancel between chunks.
#include "media/CDEncoder.h"

#include <QList>
#include <QStringList>
#include <QString>
#include <functional>

// What the rip dialog collects for one run.
struct TCDRipAlbum {
    QString AlbumName, Genre, Year, Comment;
    int DiscNumber = 1;
    int DiscCount = 1;
    int FolderID = 1;
    // Non-empty: every file goes into this folder under its file name.
    QString ManualFolder;
    bool WavMode = false;
    // The encoder template (see TEncoderCommand) and the target extension.
    QString CommandLine;
    QString Extension = QStringLiteral("mp3");
    // One per track of the list; missing entries count as checked for audio
    // tracks.
    QList<bool> Checked;
    // After the run: 1 ReplayGain, 0 the MP3Gain-style tool, -1 none.
    int NormalizeMode = -1;
    // Lyrics are looked up per track (through TCDRipRun::LyricsHook).
    bool GetLyrics = false;
    // The cover pictures chosen for the album; after the run they are
    // embedded into the files that have none and/or kept as picture files
    // beside the album, named by CoverFormat.
    QStringList Covers;
    bool IntegrateCovers = false;
    bool KeepCoverFiles = false;
    QString CoverFormat = QStringLiteral("%album%");
};

// Per-track outcome: 0 idle, 1..100 read progress, 100 imported, 101 read or
// encoding failed, 102 not imported, 103 not moved into the library folder.
enum : int { RipStateImported = 100, RipStateFailed = 101, RipStateNotImported = 102, RipStateNotMoved = 103 };

class TCDRipRun {
public:
    TCDRipRun(TEncoder& encoder, int drive, TCDTrackList& tracks);

    // False when a precondition failed or the user declined (Message then
    // says why, MessageKind is 1 warning, 2 error); true when the run went
    // through its tracks (some may have failed: see States and Message).
    bool Run(const TCDRipAlbum& album);

    std::function<void(int position, int maximum)> OnProgress;
    std::function<void(const QString& text)> OnStatus;
    // Asked when the tracks have different artists and the folder is no
    // compilation folder: true goes on. Default: the question service.
    std::function<bool(const QString& text)> ConfirmDifferentArtists;
    // Called about every 50 ms while an encoder runs (the window's events).
    std::function<void()> OnIdle;
    // Set from another callback (progress, idle) to stop after the current
    // chunk; an encoder running then is ended. Run returns only when every
    // encoder it started has been reaped.
    void Cancel();

    QList<int> States;
    QList<int> ImportedIDs, AlbumIDs, ArtistIDs;
    int LastTrackID = -1;
    int BetterQualityCount = 0;
    int FailedCount = 0;
    bool Cancelled = false;
    bool RefreshRequired = false;
    // The closing (or refusing) message for the user.
    QString Message;
    int MessageKind = 0;
    // Where the files went: the library root, or the data folder's "Ripped/".
    QString TargetRoot;
    // The loudness normaliser of the library (set by the program where the
    // analysis tools are linked): albums, mode, progress.
    using TNormalizeHook = std::function<void(const QList<int>& albumIds, int mode,
                                              const std::function<void(int, int)>& progress)>;
    static TNormalizeHook NormalizeHook;
    // The lyrics of a title (artist, title), set by the program where a
    // lyrics source is linked; may take long, answers "" when none is found.
    // Without it the lyrics option of the dialog is disabled.
    using TLyricsHook = std::function<QString(const QString& artist, const QString& title)>;
    static TLyricsHook LyricsHook;
    // Embeds or attaches the album's covers (see TCDRipAlbum); also run by the
    // dialog when covers are chosen after a run. Never raises: each failure
    // is logged with its file.
    void ProcessCovers(const TCDRipAlbum& album);
    // Eject after a run that was not cancelled.
    bool EjectAfterRip = false;

    // The library path of a track, a free name beside it when a file is
    // already there (an existing file is never replaced).
    static QString FreeTargetName(const QString& path);
    // The closing message by the counts.
    static QString ClosingMessage(bool cancelled, bool report, int betterQuality, int failed);

private:
    bool Checked(int index) const;
    void ImportTrack(class TMerge& m, int index, const QString& albumName, const QString& albumWithoutDisc,
                     const QString& discSubtitle, bool compilation, const struct TRipFolderFlags& flags,
                     const QString& extension, bool& report);
    TEncoder& m_encoder;
    // The encoders of the running rip (core/ExecuteProgram.h).
    std::shared_ptr<class TProgramGroup> m_programs;
    int m_drive;
    TCDTrackList& m_tracks;
    TCDRipAlbum m_album;
};
