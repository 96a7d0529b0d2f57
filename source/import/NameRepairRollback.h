#pragma once
// The import's valid names (core/NameRepairs.h) follow the previews they
// were made for: a rollback gives the files their old names back, a commit
// makes the new names of the titles it committed final.
#include "core/NameRepairs.h"

#include <QList>
#include <QString>

#include <functional>

// One recorded file after a give-back.
struct TNameGiveBackAnswer {
    TNameGiveBack Outcome = TNameGiveBack::Failed;
    QString Renamed;
    // The old name with its stray bytes escaped.
    QString Original;
    // Why it was not restored (English, as logged).
    QString Reason;
};

// Gives the recorded files that no title or picture row of the library names
// their old names back (never replacing an entry) and drops their records;
// each outcome is logged. A file that a row still names keeps its name:
// with rowsAreFinal (the previews are rolled back, the rows left are
// committed) its record goes, otherwise it stays. which, when given, picks
// the records looked at. A record that cannot be reached stays for a later
// rollback.
QList<TNameGiveBackAnswer> GiveBackRepairedNames(bool rowsAreFinal,
                                                 const std::function<bool(const TNameRepair&)>& which = {});
// For the user: the files that keep the name the import gave them because
// their old one could not be given back, and why; empty when there are none.
QString NameGiveBackNotice(const QList<TNameGiveBackAnswer>& answers);

// Around a commit run: notes which preview titles and pictures name recorded
// files when it begins, and when it ends (also after a failure) drops the
// records of those it committed, moved or left in place; the others stay
// for a later commit or rollback.
class TNameRepairCommit {
public:
    // committedTrackIds: the run's list of committed titles, read at the end.
    explicit TNameRepairCommit(const QList<int>& committedTrackIds);
    ~TNameRepairCommit();
    TNameRepairCommit(const TNameRepairCommit&) = delete;
    TNameRepairCommit& operator=(const TNameRepairCommit&) = delete;

private:
    struct TWatched {
        TNameRepair Repair;
        QList<int> TrackIds;
        QList<qint64> MetadataRows;
    };
    void settle();
    const QList<int>& m_committed;
    QList<TWatched> m_watched;
};
