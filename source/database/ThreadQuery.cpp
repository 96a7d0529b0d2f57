#include "database/ThreadQuery.h"

#include "core/Logging.h"
#include "core/ProgramState.h"
#include "database/Connection.h"
#include "database/Query.h"

TDBThreadQuery* TDBThreadQuery::Create(const QString& statement, THandler handler)
{
    auto* t = new TDBThreadQuery(statement, std::move(handler));
    t->Start();
    return t;
}

TDBThreadQuery::TDBThreadQuery(const QString& statement, THandler handler)
    : SQL(statement), m_handler(std::move(handler))
{
    // The global connection belongs to the main thread: its file name is taken
    // here, the worker's own connection is made on the worker.
    if (GlobalConnection)
        m_database = GlobalConnection->Database;
    FreeOnTerminate = true;
    // When the work failed, the handler is still set and hears of it here.
    OnTerminate = [this](TMkThread*) {
        if (IsApplicationTerminating())
            m_handler = nullptr;
        handOver();
    };
}

TDBThreadQuery::~TDBThreadQuery()
{
    m_query.reset();
    m_connection.reset();
}

void TDBThreadQuery::handOver()
{
    THandler handler = std::move(m_handler);
    m_handler = nullptr;
    if (!handler || Terminated())
        return;
    try {
        handler(this);
    } catch (...) {
        LogCaught();
    }
}

void TDBThreadQuery::executeInternal()
{
    try {
        TMP3UNIDacConnection source;
        source.Database = m_database;
        m_connection.reset(CreateThreadConnection(&source));
        m_query = CreateQuery(TQueryMode::ReadOnly, m_connection.get());
        m_query->SQL = SQL;
        m_query->Open();
        RowCount = m_query->RecordCount();
        Synchronize([this] { handOver(); });
    } catch (const std::exception& e) {
        LogException("TDBThreadQuery", QStringLiteral("Execute"), &e);
    }
}
