#pragma once
// A statement with its parameters on the program's global connection: how the
// support headers of several folders fill a test library row by row.
#include "database/Query.h"

#include <QString>
#include <QVariant>

namespace librarysql {

inline void Exec(const QString& sql, const QVariantList& params = {})
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = sql;
    q->Params = params;
    q->ExecSQL();
}

} // namespace librarysql
