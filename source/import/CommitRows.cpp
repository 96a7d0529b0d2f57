#include "import/CommitRows.h"

#include "core/Logging.h"
#include "database/Connection.h"

#include <QStringList>

namespace {

const char* const kSender = "TCommitRows";

// A set of rows and the state that puts a row into it, written over the
// row's columns with "%1" before each column name ("", "new." or "old.").
struct TRowSet {
    const char* name;
    const char* condition;
};

struct TTableSets {
    const char* table;
    // folders has no row_id: its rows are known by SQLite's own row number,
    // which stays until the library is reorganised after the finalisation.
    const char* id;
    QList<TRowSet> sets;
};

const char* const kPreview = "ifnull(%1preview, 0) <> 0";
const char* const kDeleted = "ifnull(%1deleted, 0) <> 0";

const QList<TTableSets>& Tables()
{
    static const QList<TTableSets> tables = {
        // The file phase commits each title it chooses in its own row; the
        // finalisation's title statements only see the others (secondary
        // name rows, deleted rows, committed rows with a source name left).
        {"title", "row_id",
         {{"title.files", "%1main = 1 and ifnull(%1preview, 0) <> 0 and ifnull(%1deleted, 0) = 0"},
          {"title.preview", "ifnull(%1preview, 0) <> 0 and not (%1main = 1 and ifnull(%1deleted, 0) = 0)"},
          {"title.source",
           "ifnull(%1sourcefilename, '') <> '' and not (%1main = 1 and ifnull(%1deleted, 0) = 0 and ifnull(%1preview, 0) <> 0)"},
          {"title.deleted", kDeleted}}},
        {"artist", "row_id", {{"artist.preview", kPreview}, {"artist.deleted", kDeleted}}},
        {"album", "row_id", {{"album.preview", kPreview}, {"album.deleted", kDeleted}}},
        {"MoreArtists", "row_id", {{"moreartists.preview", kPreview}, {"moreartists.deleted", kDeleted}}},
        {"PlaylistInfo", "row_id", {{"playlistinfo.preview", kPreview}, {"playlistinfo.deleted", kDeleted}}},
        {"MetaData", "row_id",
         {{"metadata.preview", kPreview},
          {"metadata.deleted", kDeleted},
          {"metadata.playlists", "ifnull(%1isPlaylist, 0) <> 0 and ifnull(%1main, 0) <> 0"}}},
        {"folders", "rowid", {{"folders.preview", kPreview}, {"folders.deleted", kDeleted}}},
    };
    return tables;
}

QString Condition(const TRowSet& s, const char* prefix) { return QString::fromLatin1(s.condition).arg(QLatin1String(prefix)); }

QString TriggerName(const TTableSets& t, const char* what)
{
    return QStringLiteral("mmk_commitrows_%1_%2").arg(QString::fromLatin1(t.table).toLower(), QLatin1String(what));
}

// Inside a trigger the table is named without its schema; the temporary
// one is found first.
QString NoteStatement(const TTableSets& t, const TRowSet& s, const QString& when)
{
    return QStringLiteral("insert or ignore into mmk_commitrows (kind, id) select '%1', new.%2 where %3;")
        .arg(QLatin1String(s.name), QLatin1String(t.id), when);
}

// Everything Begin makes; "if exists" throughout, as a reconnected handle
// has none of it.
QStringList DropStatements()
{
    QStringList statements;
    for (const TTableSets& t : Tables())
        for (const char* what : {"ins", "upd"})
            statements << QStringLiteral("drop trigger if exists temp.%1").arg(TriggerName(t, what));
    statements << QStringLiteral("drop table if exists temp.mmk_commitrows");
    return statements;
}

} // namespace

void TCommitRows::Begin(TMP3UNIDacConnection* connection)
{
    End();
    if (!connection)
        throw EMelomark(QStringLiteral("The library is not open"));
    // What an earlier run on this connection could not remove.
    for (const QString& s : DropStatements())
        connection->Execute(s);
    m_connection = connection;
    try {
        connection->Execute(QStringLiteral("create temp table mmk_commitrows (kind text not null, id integer not null, "
                                           "primary key (kind, id)) without rowid"));
        for (const TTableSets& t : Tables()) {
            for (const TRowSet& s : t.sets)
                connection->Execute(QStringLiteral("insert or ignore into temp.mmk_commitrows (kind, id) select '%1', %2 from main.%3 where %4")
                                        .arg(QLatin1String(s.name), QLatin1String(t.id), QLatin1String(t.table), Condition(s, "")));
            // A row the run writes in a state that makes it wait (a new preview,
            // a row it marks deleted) is the run's to finalise; a row that was
            // in that state already is known, or belongs to another program.
            QString inserted, updated;
            for (const TRowSet& s : t.sets) {
                inserted += NoteStatement(t, s, QLatin1Char('(') + Condition(s, "new.") + QLatin1Char(')'));
                updated += NoteStatement(t, s, QLatin1Char('(') + Condition(s, "new.") + QStringLiteral(") and not ifnull((")
                                                   + Condition(s, "old.") + QStringLiteral("), 0)"));
            }
            connection->Execute(QStringLiteral("create temp trigger %1 after insert on main.%2 begin %3 end")
                                    .arg(TriggerName(t, "ins"), QLatin1String(t.table), inserted));
            connection->Execute(QStringLiteral("create temp trigger %1 after update on main.%2 begin %3 end")
                                    .arg(TriggerName(t, "upd"), QLatin1String(t.table), updated));
        }
    } catch (...) {
        End();
        throw;
    }
    m_noting = true;
}

void TCommitRows::StopNoting()
{
    if (!m_connection || !m_noting)
        return;
    for (const TTableSets& t : Tables())
        for (const char* what : {"ins", "upd"})
            m_connection->Execute(QStringLiteral("drop trigger if exists temp.%1").arg(TriggerName(t, what)));
    m_noting = false;
}

void TCommitRows::End()
{
    TMP3UNIDacConnection* c = m_connection;
    m_connection = nullptr;
    m_noting = false;
    if (!c || !c->Connected())
        return;
    for (const QString& s : DropStatements()) {
        try {
            c->ExecRaw(s);
        } catch (const std::exception& e) {
            // Left behind, they only cost this connection a little until it closes.
            LogException(kSender, s, &e);
        }
    }
}

QString TCommitRows::Rows(const char* set, const QString& column) const
{
    if (!m_connection)
        return QStringLiteral("1 = 1");
    return QStringLiteral("%1 in (select id from temp.mmk_commitrows where kind = '%2')").arg(column, QLatin1String(set));
}

QString TCommitRows::Only(const char* set, const QString& column) const
{
    return m_connection ? QStringLiteral(" and ") + Rows(set, column) : QString();
}
