#pragma once
// The rows one commit run works on, by id: the rows that waited to be
// committed when the run began, and the rows the run itself makes wait (new
// preview rows, rows it marks deleted). Every statement of the run that
// chooses or finalises rows is limited to them, so that rows another program
// adds or changes while the run goes on (an import beside it) stay exactly as
// that program left them: the run commits between its steps, and another
// program writes in those moments.
//
// The ids live in a temporary table of the run's connection, and the run's
// own writes are noted there by temporary triggers; both belong to that one
// connection, so no other program's rows ever enter them.
#include <QString>

class TMP3UNIDacConnection;

class TCommitRows {
public:
    // Notes the waiting rows of every table the run finalises and begins to
    // note the connection's own writes. Raises when it cannot: a run that
    // does not know its rows must not finalise any.
    void Begin(TMP3UNIDacConnection* connection);
    // Ends the noting of own writes: the finalisation's own updates add
    // nothing. The noted rows stay.
    void StopNoting();
    // Forgets the rows. Never raises.
    void End();
    bool Active() const { return m_connection != nullptr; }

    // " and COLUMN in (…)": limits a statement to the rows of a set (a
    // table's name and a state: "title.files", "album.deleted", …). Empty
    // while no run is active, so that a step called on its own works on
    // every row as before.
    QString Only(const char* set, const QString& column = QStringLiteral("row_id")) const;
    // The same as a condition of its own ("1 = 1" while no run is active).
    QString Rows(const char* set, const QString& column = QStringLiteral("row_id")) const;

private:
    TMP3UNIDacConnection* m_connection = nullptr;
    bool m_noting = false;
};
