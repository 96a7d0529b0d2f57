#pragma once
// The lines of a text, such as the test driver's output.
#include <QString>
#include <QStringList>

namespace textlines {

// Its lines without the empty ones.
inline QStringList Lines(const QString& text) { return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }

// The lines of a driver's output that start with "kind|".
inline QStringList Rows(const QString& out, const QString& kind)
{
    QStringList rows;
    for (const QString& line : out.split(QLatin1Char('\n')))
        if (line.startsWith(kind + QLatin1Char('|')))
            rows << line;
    return rows;
}

} // namespace textlines
