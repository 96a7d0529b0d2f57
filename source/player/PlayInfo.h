#pragma once
// The play history: what the main output plays, newest first, in memory and
// in the table playinfo; the play counts of the library (title.playcount and
// title.lastplayed) once a title has played long enough, kept until the
// database commits them and written again after a rollback; "now playing"
// and scrobbles to Last.fm; and the play-info backup file.
//
// Whoever plays a title tells the one recorder (PlayInfo) about it:
//   PlayInfo->TrackStarted(file, artist, album, title, duration)
//       when a title starts on the main output (the player's play action and
//       the playlist editor's next title);
//   PlayInfo->TrackStopped()
//       when playback stops (TBassAccess::Stop calls it through the player's
//       track-stopped hook, which the recorder installs).
// In between, the title's progress is the output clock's: the recorder's two
// timers count the play and scrobble it when they fall due.
#include "database/Connection.h"
#include "player/PlayClock.h"

#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// One history entry.
class TPlayInfoItem {
public:
    TPlayInfoItem(const QString& fileName, double playedAt) : FileName(fileName), PlayedAt(playedAt) {}
    QString FileName;
    double PlayedAt; // day number
    QString Title;
    double Duration = 0; // day fraction
    QString Artist;
    QString Album;
};

// The history list; owns its entries.
class TPlayInfoList {
public:
    int Count() const { return int(m_items.size()); }
    TPlayInfoItem* GetItem(int index) const { return m_items.at(size_t(index)).get(); }
    TPlayInfoItem* operator[](int index) const { return GetItem(index); }
    void Insert(int index, std::unique_ptr<TPlayInfoItem> item);
    void Add(std::unique_ptr<TPlayInfoItem> item) { m_items.push_back(std::move(item)); }
    void Delete(int index);
    void Clear() { m_items.clear(); }
    // -1 when the entry is not in the list.
    int IndexOf(const TPlayInfoItem* item) const;

private:
    std::vector<std::unique_ptr<TPlayInfoItem>> m_items;
};

// A count statement as it ran: text with "?" and the values bound to it.
struct TPendingStatement {
    QString SQL;
    QVariantList Params;
};

// What a restore of the backup file did.
struct TRestorePlayInfoResult {
    int Lines = 0;      // lines read (empty lines are not counted)
    int Applied = 0;    // statements that ran
    int Matched = 0;    // titles they changed
    int BadLines = 0;   // lines skipped: no name, a count or time that is no number
    int Failed = 0;     // statements that failed
};

class TPlayInfo : public IPlayInfoHooks {
public:
    static constexpr int MaxHistory = 2000;
    static constexpr int MaxStoredHistory = 1000;

    // Reads NewTrackSeconds and CountAsPlayedMS, loads the history and
    // becomes the connection's play-info hooks and the player's
    // track-stopped hook.
    TPlayInfo();
    // Saves the history (when changed) and gives the hooks up.
    ~TPlayInfo() override;
    TPlayInfo(const TPlayInfo&) = delete;
    TPlayInfo& operator=(const TPlayInfo&) = delete;

    bool Changed = false;
    TPlayInfoList History;
    int NewTrackSeconds = 4;
    QList<TPendingStatement> PendingStatements;
    QString CurrentFile;
    int CountAsPlayedMS = 60000;
    double StartedAt = 0;

    // Fired after a play was counted (file, started at); exceptions are
    // swallowed.
    std::function<void(const QString& fileName, double startedAt)> OnPlayCounted;
    // Receives the scrobble result texts.
    std::function<void(const QString& text)> OnMessage;
    // The play-history window's refresh (TPlayInfoForm.RefreshList): after
    // every change of the history; exceptions are swallowed.
    std::function<void()> OnHistoryChanged;

    void TrackStarted(const QString& fileName, const QString& artist, const QString& album, const QString& title,
                      double duration);
    void TrackStopped();
    // Counts one play of the file now. Raises when the statement fails.
    void CountPlay(const QString& fileName);
    void RemoveFile(const QString& fileName);
    void RenameFile(const QString& oldName, const QString& newName);
    // Removes that entry (by its identity) from the history; false when it
    // is not in it.
    bool RemoveEntry(const TPlayInfoItem* item);
    void LoadHistory();
    void SaveHistory();
    void ClearPending() override;
    void ReplayPending() override;
    // Writes the backup file; answers the number of titles written. Raises
    // when the file cannot be written (nothing is replaced then). Neither
    // needs a recorder: the archive tools call them without one.
    static int BackupPlayInfo(const QString& fileName);
    // Applies a backup file. Raises when it cannot be read, and after more
    // than 50 failing statements (those that ran stay applied).
    static TRestorePlayInfoResult RestorePlayInfo(const QString& fileName);
    void SetOnMessage(std::function<void(const QString&)> handler) { OnMessage = std::move(handler); }
    void UpdateNowPlaying();
    // The settings dialog hands a changed threshold over.
    void SetCountAsPlayedMS(int ms) { CountAsPlayedMS = ms; }

    void PlayCountTimerTimer();
    void ScrobbleTimerTimer();

    // Observation of the timers (tests, the driver).
    const TClockTimer& PlayCountTimer() const { return m_playCountTimer; }
    const TClockTimer& ScrobbleTimer() const { return m_scrobbleTimer; }
    QString CurrentArtist() const { return m_artist; }
    QString CurrentAlbum() const { return m_album; }
    QString CurrentTitle() const { return m_title; }
    double CurrentDuration() const { return m_duration; }

    // The text of the count statement (values bound as lastplayed, the file
    // name twice).
    static QString CountStatementSQL();

private:
    void NotifyHistoryChanged();
    void ExecutePending(const TPendingStatement& s);

    TClockTimer m_playCountTimer;
    TClockTimer m_scrobbleTimer;
    QString m_artist, m_album, m_title;
    int m_trackNumber = 0;
    double m_duration = 0;
    std::mutex m_pendingLock;
};

// The one recorder of the program (nullptr while there is none).
extern TPlayInfo* PlayInfo;
// Frees a previous recorder, creates one and makes it PlayInfo; a failure is
// logged as "TPlayInfo.create" and leaves PlayInfo empty.
TPlayInfo* CreatePlayInfo();
void FreePlayInfo();

// The condition of the count and restore statements: two values, the file
// name for filename and for sourcefilename.
QString PlayInfoFileCondition();

// A day number as the history's files and statements write it: six decimals
// and a point ("40123.500000").
QString FormatPlayInfoTime(double day);
