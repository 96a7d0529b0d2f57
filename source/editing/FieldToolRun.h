#pragma once
// The run frame that the field tools (tag modification, tag switching, tags
// from file names, the regular-expression editor) share: the scope of their
// title query, the explorer's edit transaction opened at the first change,
// the periodic commits inside it, progress, cancel and the change report.
#include "editing/BatchEdit.h"

#include <QString>
#include <QVariantList>

#include <functional>

class TDebugAdoQuery;
class TMerge;
class TMP3Explorer;

// A transaction level of the connection's own (counted, so that nested
// commits of the merge engine stay inside it): rolling it back undoes only the
// work since it was opened. At the outermost level a holder level is opened
// first, so that the rollback never reaches the session's pending work.
// Rolled back when it goes out of scope unreleased.
class TRunLevel {
public:
    TRunLevel();
    ~TRunLevel();
    TRunLevel(const TRunLevel&) = delete;
    TRunLevel& operator=(const TRunLevel&) = delete;
    void Release();
    void Rollback();

private:
    void End(bool keep);
    int m_depth = 0;
    bool m_holder = false;
    bool m_open = false;
};

class TFieldToolRun {
public:
    virtual ~TFieldToolRun() = default;

    TBatchScope Scope;
    // Not owned; may be null (the changes then wait in the library's own
    // transaction).
    TMP3Explorer* Explorer = nullptr;
    std::function<void(int position, int maximum)> OnProgress;
    // Called before every title: lets pending window events run (the cancel
    // button sets Cancelled).
    std::function<void()> ProcessEvents;
    std::function<void(const TBatchChange&)> OnChange;
    bool Cancelled = false;

    bool Running() const { return m_running; }
    bool ExplorerTransactionOpen() const { return m_explorerTransaction; }
    int CommitCount() const { return m_commits; }
    int ChangeCount() const { return m_changes; }

    // The scope condition over the aliases a (artist), b (album), c (title);
    // the letters of a letter-group node go in as the bound parameter of
    // ScopeParams.
    QString ScopeCondition(int limit) const;
    QVariantList ScopeParams() const;

    // Raises when no library is open or it is write-protected.
    static void CheckWritable();

protected:
    void Report(int id, const QString& field, const QString& oldText, const QString& newText);
    void OpenExplorerTransaction();
    // Makes the work so far durable inside the explorer's transaction.
    void PeriodicCommit();
    void BeginRun();
    void EndRun();
    bool BeforeTitle();

    // Moves a title to the artist and album of the given names (created when
    // missing) and sets the album artist; the track id afterwards (-1 when
    // the title is gone). Names that match the stored ones leave it alone.
    static int MoveTitle(TMerge& merge, TDebugAdoQuery& row, const QString& artist, const QString& album,
                         const QString& albumArtist, bool setAlbumArtist, int discNumber = 0, int discCount = 0);

    bool m_running = false;
    bool m_explorerTransaction = false;
    int m_commits = 0;
    int m_changes = 0;
};
