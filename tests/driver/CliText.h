#pragma once
// Values printed by the driver as name=value lines: line breaks and
// backslashes are escaped so that one value stays on one line.
#include <QString>

namespace clitext {

inline QString Escape(const QString& s)
{
    QString r = s;
    r.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    r.replace(QLatin1String("\r\n"), QLatin1String("\\n"));
    r.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    r.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    return r;
}

inline QString Unescape(const QString& s)
{
    QString r;
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('\\') && i + 1 < s.size()) {
            const QChar n = s[++i];
            r += n == QLatin1Char('n') ? QChar(QLatin1Char('\n')) : n == QLatin1Char('r') ? QChar(QLatin1Char('\r')) : n;
        } else {
            r += s[i];
        }
    }
    return r;
}

} // namespace clitext
