#pragma once
// Small row helpers shared by the rename and reassignment operations.
#include <QString>

class TDebugAdoQuery;
class TMergeContext;

namespace mergerename {

// Retires the current row: a preview row is deleted; a committed row is marked
// deleted (titles also resolved, optionally with a change time) with a quiet
// post, and deleted when that post fails.
void RetireRow(TDebugAdoQuery& q, bool isTitle, double changed = -1);

// Posts a row that keeps a committed state (a retired row or its retired
// copy) without logging the statement. When the write fails the row is
// cancelled, the failure logged under what, and EMelomark raised: the caller
// must not go on to change the committed row, since a rollback restores
// retired rows, not vanished ones.
void PostRetired(TDebugAdoQuery& q, const QString& what);

// Appends to dst a copy of the current row of src (every column but the row
// number); dst must be open on the same table. Leaves dst in insert state.
void AppendCopy(TDebugAdoQuery& src, TDebugAdoQuery& dst);

// Restores a saved value when the scope ends, also on exceptions.
template <typename T>
struct Restore {
    T& ref;
    T saved;
    explicit Restore(T& r) : ref(r), saved(r) {}
    ~Restore() { ref = saved; }
};

// What a title, album or artist move sets in the engine for its run, and
// gives back when the run ends: the import step's duplicate rules keep the
// loser's file in the trash, and the run's rows carry its own import time
// (now, until the run takes a title's).
struct TRenameRun {
    explicit TRenameRun(TMergeContext& c);
    Restore<bool> DuplicatesToTrash;
    Restore<double> ImportTime;
};

} // namespace mergerename
