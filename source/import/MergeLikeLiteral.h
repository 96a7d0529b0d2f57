#pragma once
// A LIKE pattern piece that matches the text literally: "!", "%" and "_" are
// escaped with "!", so the statement says "escape '!'".
#include <QString>

inline QString LikeLiteral(const QString& text)
{
    QString r;
    r.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('!') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            r += QLatin1Char('!');
        r += c;
    }
    return r;
}
