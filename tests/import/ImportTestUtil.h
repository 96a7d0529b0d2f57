#pragma once
// Helpers shared by the merge-engine tests.
#include "database/Query.h"

#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace importtest {

// Every row of a statement on the global connection, its fields joined by "|".
inline QStringList Column(const QString& sql)
{
    auto q = CreateQuery(1);
    q->SQL = sql;
    q->Open();
    QStringList r;
    for (; !q->Eof(); q->Next()) {
        QStringList fields;
        for (int i = 0; i < q->FieldCount(); ++i)
            fields << q->Fields(i)->AsString();
        r << fields.join(QLatin1Char('|'));
    }
    return r;
}

inline QString Scalar(const QString& sql)
{
    const QStringList c = Column(sql);
    return c.isEmpty() ? QString() : c.first();
}

} // namespace importtest
