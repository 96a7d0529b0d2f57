#pragma once
// A read-only query run on a worker thread with a connection of its own; the
// open result is handed to a handler on the main thread.
#include "core/MkThread.h"

#include <QString>
#include <functional>
#include <memory>

class TMP3UNIDacConnection;
class TDebugAdoQuery;

class TDBThreadQuery : public TMkThread {
public:
    // Called on the main thread with the open query; RowCount is -1 when the
    // query failed (then Query() may be missing or closed). The query and the
    // connection are freed with the thread: copy what is needed.
    using THandler = std::function<void(TDBThreadQuery* sender)>;

    // Creates the thread on the global connection's library and starts it.
    // It frees itself when it has ended.
    static TDBThreadQuery* Create(const QString& statement, THandler handler);
    ~TDBThreadQuery() override;

    QString SQL;
    int RowCount = -1;
    TDebugAdoQuery* Query() const { return m_query.get(); }

protected:
    TDBThreadQuery(const QString& statement, THandler handler);
    void executeInternal() override;

private:
    void handOver();

    QString m_database;
    std::unique_ptr<TMP3UNIDacConnection> m_connection;
    std::unique_ptr<TDebugAdoQuery> m_query;
    THandler m_handler;
};
