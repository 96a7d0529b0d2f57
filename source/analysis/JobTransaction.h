#pragma once
// How the analysis jobs keep their work. A job commits only its own work:
// while the user has an edit open (a savepoint on the main connection), the
// job's writes stay inside that edit, so that the user's pending changes are
// never committed behind their back and keep their rollback point (which
// then also takes back what the job wrote since).
//
// Main thread only (the main connection).

// Commits the job's work since the last call when no edit is open and opens
// the next outer transaction; with an edit open it does nothing.
void CommitJobWork();
// True while the user has an edit open.
bool UserEditOpen();

// For work that commits through the connection itself (the merge engine's
// periodic commits): while an edit is open, the work runs in a savepoint level
// of its own above it, so that such a commit releases that level instead of
// the user's edit. Reopen() after each such commit; the destructor releases
// the level (keeping the work inside the edit).
class TJobSavepoint {
public:
    TJobSavepoint();
    ~TJobSavepoint();
    TJobSavepoint(const TJobSavepoint&) = delete;
    TJobSavepoint& operator=(const TJobSavepoint&) = delete;
    void Reopen();

private:
    int m_userDepth = 0;
};
