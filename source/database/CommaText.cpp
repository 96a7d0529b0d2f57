/*
 * Turns a string list into one text and back. Joining quotes just the values that splitting would
 * otherwise cut, while splitting also skips blanks around values.
 */
#include "database/CommaText.h"

namespace {

bool NeedsQuotes(const QString& v)
{
    for (QChar c : v)
        if (c.unicode() <= 32 || c == QLatin1Char('"') || c == QLatin1Char(','))
            return true;
    return false;
}

bool IsBlankOrControl(QChar c) { return c.unicode() <= 32; }

} // namespace

QString CommaTextJoin(const QStringList& values)
{
    // An empty text splits into no values, so a single empty value needs quotes to survive the
    // round trip.
    if (values.size() == 1 && values.first().isEmpty())
        return QStringLiteral("\"\"");
    QString r;
    for (int i = 0; i < values.size(); ++i) {
        if (i > 0)
            r += QLatin1Char(',');
        const QString& v = values.at(i);
        if (NeedsQuotes(v)) {
            QString q = v;
            q.replace(QLatin1String("\""), QLatin1String("\"\""));
            r += QLatin1Char('"') + q + QLatin1Char('"');
        } else {
            r += v;
        }
    }
    return r;
}

QStringList CommaTextSplit(const QString& text)
{
    QStringList r;
    const int n = int(text.size());
    int p = 0;
    while (p < n && IsBlankOrControl(text[p]))
        ++p;
    while (p < n) {
        QString s;
        if (text[p] == QLatin1Char('"')) {
            ++p;
            while (p < n) {
                if (text[p] == QLatin1Char('"')) {
                    // A doubled quote stands for one, so "a""b" gives a"b; a lone quote ends the
                    // value, and without one the value runs to the end.
                    if (p + 1 < n && text[p + 1] == QLatin1Char('"')) {
                        s += QLatin1Char('"');
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                s += text[p++];
            }
        } else {
            const int start = p;
            // A blank ends a bare value as a comma does, so a b gives two values.
            while (p < n && text[p].unicode() > 32 && text[p] != QLatin1Char(','))
                ++p;
            s = text.mid(start, p - start);
        }
        r.append(s);
        while (p < n && IsBlankOrControl(text[p]))
            ++p;
        if (p < n && text[p] == QLatin1Char(',')) {
            // The loop stops after a final comma, so the empty last value of "a," is added here.
            if (p + 1 == n)
                r.append(QString());
            do
                ++p;
            while (p < n && IsBlankOrControl(text[p]));
        }
    }
    return r;
}
