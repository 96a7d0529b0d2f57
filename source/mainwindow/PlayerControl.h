#pragma once
// TPlayerControl: the main window's steering of the main output beyond a
// single play: which list the next and previous titles come from (one
// playlist editor or the explorer's play queue), the chain of titles that
// cannot be played, the 100 ms refresh with its end-of-title decision, the
// playback options of the "Player" menu, seeking by seconds and by slider,
// and the display values of the position and time labels.
//
// A file that cannot be opened leaves the title that plays, its state and
// its stream as they were: the file is probed before the player is touched.
// Byte positions and lengths are 64-bit throughout. Main thread only.
#include "player/PlayTags.h"

#include <QString>
#include <QStringList>
#include <functional>

class TMainPlayer;
class TMP3Item;
class TPlaylistEditor;

// What the position displays show after one refresh.
struct TPlayerDisplay {
    bool Active = false;        // the main output has a title
    qint64 Position = 0;        // bytes
    qint64 Length = 0;          // bytes
    int Slider = 0;             // 0..100
    int SliderExt = 0;          // 0..2000
    double Elapsed = 0;         // seconds
    double Remaining = 0;       // seconds
    double SongLength = 0;      // seconds
    // 0 window text, 1 the silence colour (RGB 200, 150, 90), 2 red.
    int RemainingColour = 0;
};

class TPlayerControl {
public:
    explicit TPlayerControl(TMainPlayer& player);

    TMainPlayer& Player() const { return m_player; }
    bool HasPlayer() const;

    // ---- the source of next and previous -------------------------------------
    // Not owned; null: the explorer's play queue.
    TPlaylistEditor* ActiveEditor() const { return m_editor; }
    void SetActiveEditor(TPlaylistEditor* editor) { m_editor = editor; }
    // Binding a command to editor: a paused title of another source stops; a
    // playing title keeps its source.
    void BindEditor(TPlaylistEditor* editor);
    // The editor goes away: it stops being the source (and stops the player
    // when it was).
    void ForgetEditor(TPlaylistEditor* editor);

    // ---- playing ---------------------------------------------------------------
    // Plays a file; false when it did not start. A missing or unreadable file
    // runs the failure chain (status, one balloon, the next title).
    bool PlayFile(const QString& fileName, const TMP3Item* item, bool userStart);
    // A library title through its track id (the database's current file name),
    // a deleted one or one without id by its stored name.
    bool PlayItem(const TMP3Item* item, bool userStart);
    void PlayNext();
    void PlayPrevious();
    void Stop();
    // The refresh tick: display values, and the end-of-title decision.
    TPlayerDisplay Refresh();
    // Seeks by seconds (an idle output first runs OnPlayCommand).
    void SkipSeconds(int seconds);
    // A position slider moved to value of range (100 or 2000).
    void SeekSlider(int value, int range);
    // The display values without acting on the end of a title.
    TPlayerDisplay Display() const;

    // ---- options ---------------------------------------------------------------
    void LoadOptions();
    void SaveOptions() const;
    bool ContinuousPlaying = true;
    bool StopAtPlaylistEnd = false;
    bool HighlightScan = false;
    double HighlightShare = 0.2;
    bool Shuffle = false;
    bool LoopSameTrack() const;
    bool PlaySamePos() const;
    void ToggleContinuous();
    void ToggleStopAtEnd();
    void ToggleHighlightScan();
    void ToggleLoop();
    void ToggleLoopSpecial();
    void ToggleShuffle();

    // ---- state of the failure chain -------------------------------------------
    int PlayErrorCount = 0;
    static constexpr int MaxPlayErrors = 100;
    // The title started last by this control (the item's copy fields).
    QString StartedFile;
    int StartedRating = 0;
    QString StartedGenre;
    // The gain (dB; below -99 none) the title started with.
    double StartedGain = -100;

    // ---- what the host gives ----------------------------------------------------
    // The explorer's play queue: the next (+1) or previous (-1) title.
    std::function<const TMP3Item*(int direction, bool stopAtEnd)> ExplorerItem;
    // The file name of a library title (deleted rows included); empty: unknown.
    std::function<QString(int trackId)> TrackFileName;
    std::function<void(const QString& text)> OnStatus;
    std::function<void(const QString& title, const QString& text)> OnBalloon;
    // Waits ms while the window stays responsive; true when Escape ended it.
    std::function<bool(int ms, bool escapeEnds)> Wait;
    // A title has started (display, stars, marks).
    std::function<void(const QString& fileName, const TMP3Item* item)> OnStarted;
    // The player stopped (buttons, stars).
    std::function<void()> OnStopped;
    // The play command of the window (an idle output when skipping).
    std::function<void()> OnPlayCommand;
    // The shuffle switch reaches the explorer.
    std::function<void(bool on)> OnShuffle;
    // Option switches changed (menu check marks).
    std::function<void()> OnOptionsChanged;
    // Reads a file's tags as a start needs them (unset: none are read).
    std::function<TPlayTags(const QString& fileName)> ReadTags = ReadPlayTags;
    // A title started on the main output, with what its tags say (the play
    // history records it).
    std::function<void(const QString& fileName, const TPlayTags& tags)> OnTrackStarted;

private:
    void failed(const QString& message, bool missing);
    // Where a title of that many seconds (below 0: not known) starts.
    double startPosition(double seconds) const;
    void optionsChanged() const;

    TMainPlayer& m_player;
    TPlaylistEditor* m_editor = nullptr;
};

// Texts of the refresh's time labels: seconds as "m:ss" (or "h:mm:ss").
QString PlayerTimeText(double seconds);

// The argument vector of a command template run for one file: the template
// is split into words first, then %s, %1, %l and %L in a word become the
// file's path, so a path with blanks or quotes stays one argument. Without
// a placeholder the file is appended as the last argument; an empty
// template gives an empty vector.
QStringList CommandForFile(const QString& commandTemplate, const QString& fileName);
