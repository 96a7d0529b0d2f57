#pragma once
// Moving titles of the library into another folder: each title goes into the
// album of its name in the target folder (created when missing; compilation
// albums there when the folder is a compilation folder). The outer
// transaction is committed (with all its levels) and begun anew every 1,000
// titles. Fewer than 5 titles leave the album totals to the merge engine;
// more are recounted all at once afterwards.
#include <QList>
#include <QString>
#include <functional>

class TMerge;
class TMP3Item;

namespace titlemove {

constexpr int kCommitEvery = 1000;
// From this number of titles on the albums are recounted all at once.
constexpr int kRecountFrom = 5;

struct TResult {
    int Moved = 0;
    bool Committed = false;
    // The album recount after the move failed (logged; the move stands).
    bool RecountFailed = false;
};

// records: the titles to move (the list's rows). progress: (count, total).
// status: the recount's text while it runs, then empty.
TResult MoveTitlesToFolder(TMerge& merge, const QList<const TMP3Item*>& records, int folderId,
                           const std::function<void(int, int)>& progress = {},
                           const std::function<void(const QString&)>& status = {}, int commitEvery = kCommitEvery);

} // namespace titlemove
