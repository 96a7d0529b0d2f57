#pragma once
// What the duplicate explorer does to library rows and files: confirming
// titles as no duplicates, deleting them (marked ones, the others of a group,
// the group-wide rules), replacing a group's files by one version. Every
// change is one undoable step: it opens a savepoint (through the hooks, the
// explorer's transaction in the window) that undo rolls back. Group-wide
// runs commit as they go once they pass 1,000 deletions; while the user has
// an edit open those commits stay inside it and never end it.
//
// Headless; the window asks its questions before it calls in here.
#include "maintenance/DuplicateSearch.h"

#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>

class TMerge;
class TTitleProperties;

// The values of a re-import under other names (the rename dialog or a
// recognition result); numbers 0 and empty texts keep the title's own.
struct TDupEdit {
    QString Artist, Album, Title, Genre;
    int FolderId = 1;
    int TrackNumber = 0, Year = 0;
};

enum class TDupKind { Accept = 0, Delete = 1, RemoveFromView = 2, Move = 3 };
enum class TDupRule { Sampler, Incomplete };

class TDupActions {
public:
    explicit TDupActions(TDupMode mode);
    ~TDupActions();
    TDupActions(const TDupActions&) = delete;
    TDupActions& operator=(const TDupActions&) = delete;

    TDupMode Mode;
    // Target of TDupKind::Move.
    int TargetFolder = 1;
    bool TargetSampler = false;
    // Intermediate commits after this many counted deletions.
    int BatchSize = 1000;

    // Transaction hooks; unset they work on the main connection's savepoints.
    std::function<void()> OnBeginTrans;         // commit the last step, open a new savepoint
    std::function<void(bool commit)> OnEndTrans; // release or roll back the savepoint

    // ---- undo ----------------------------------------------------------------
    // Inside a bracket only the first call opens a savepoint.
    void BeginUndoableChange();
    void OpenBracket() { m_inBracket = true; m_bracketStarted = false; }
    void CloseBracket() { m_inBracket = false; }
    bool UndoAvailable() const { return m_undo; }
    // Rolls the last change back; false when there is none.
    bool Undo();
    // Keeps every change made so far (releases the undo savepoint).
    void Keep();

    // ---- per title -------------------------------------------------------------
    // Accept toggles the accepted column, delete sets `deleted` and recounts
    // the album. False when the title is no longer a current row.
    bool ApplyToTitle(int trackId, TDupKind kind);
    // Kind on every title id in order; the number of titles changed.
    int ApplyToTitles(const QList<int>& trackIds, TDupKind kind);

    // Deletes every title of the groups holding a marked title that is
    // neither marked nor the focused one. Answers the deleted ids.
    QList<int> RemoveOther(const QList<TDupGroup>& groups, const QSet<int>& marked, int focusedTrackId);

    // The questions asked before a change of many titles: they name the
    // counts. True to go on.
    static bool ConfirmDeleteMany(int titles, int groups);
    static bool ConfirmMoveMany(int titles, const QString& folderName);
    static bool ConfirmReplace(const TDupTitle& source, int others);

    // What a group-wide rule would delete (asked about before the run).
    static QList<int> GroupWideVictims(const QList<TDupGroup>& groups, TDupRule rule);
    // Deletes them, counting for the intermediate commit.
    int DeleteGroupWide(const QList<TDupGroup>& groups, TDupRule rule);
    int BatchCount() const { return m_batch; }
    bool BatchCommitted() const { return m_batchCommitted; }
    // Intermediate commits made by the last group-wide run.
    int Commits() const { return m_commits; }

    // Replaces every other title's file of the source's group by a copy of
    // the source: copied under a temporary name into the other's folder,
    // tagged with the other's metadata (only fields the search loaded),
    // synced and renamed over the other (extension of the source). The other
    // title keeps its row and metadata and takes the source's file
    // properties. A failure leaves both files as they were and is listed in
    // Errors. Answers the number replaced. Once a file is replaced, its rows
    // are committed with the edit they were written in: no undo can give
    // them back a file that is gone.
    int ReplaceByVersion(const TDupGroup& group, int sourceTrackId);
    QStringList Errors;

    // Gives the title the artist, album, name, number, year and genre of a
    // recognition result, in its own folder. False when the title is no
    // longer a current row.
    bool ApplyCandidate(int trackId, const TDupCandidate& candidate);

    // Re-imports the title's file under the given artist, album and title
    // into the folder (the old row soft-deleted first, the new one looked up
    // by file name); then number, year and genre when given and different.
    // Answers the new track id; -1 when the file is missing and the user
    // cancelled the retry (the title stays as it was). An import that makes
    // no new row brings the old one back and raises.
    int EditTitleArtistAlbum(int trackId, const TDupEdit& edit);
    // Another main artist (the additional-artists dialog's): the title moves
    // to the album of its name under that artist in its folder. Answers the
    // new track id (the old one when nothing changed).
    int ChangeMainArtist(int trackId, const QString& artist);
    // The title properties dialog's answers on the titles, as one undoable
    // change; the number of titles changed.
    int ApplyTitleProperties(const TTitleProperties& values, const QList<int>& trackIds);
    // The step that the next change commits and undo rolls back, opened
    // before a dialog that writes by itself (additional artists).
    void BeginExternalChange() { BeginUndoableChange(); }
    // After that dialog: a dialog that saved nothing leaves no step behind
    // (its empty savepoint is rolled back and undo is off; the step before
    // it was kept when the dialog opened).
    void EndExternalChange(bool saved)
    {
        if (!saved)
            Undo();
    }

    // Main, undeleted titles the recognition could not identify (file name,
    // else source file name).
    static QStringList UnanalyzableFiles();
    // Writes them to "not_analyzed.txt" in the folder (UTF-8, one a line,
    // replacing an older list through a temporary file). Answers the path;
    // raises when it cannot be written.
    static QString WriteUnanalyzableList(const QString& folder);

private:
    void CountBatchCommit();
    void FlushBatchCommit();
    void IntermediateCommit();
    // Files were changed at once: everything up to here is committed, the
    // user's edit below any savepoint of ours too, and undo is off.
    void KeepWrittenFiles();
    TMerge& Merge();
    bool MoveTitle(int trackId);
    bool ReplaceOne(const TDupTitle& source, const TDupTitle& other);

    std::unique_ptr<TMerge> m_merge;
    bool m_undo = false;
    bool m_inBracket = false, m_bracketStarted = false;
    int m_batch = 0;
    bool m_batchCommitted = false;
    int m_commits = 0;
    int m_ownSavepoint = 0; // depth of the savepoint this object opened, 0 none
};
