/*
 * Joins pieces of SQL with their values and turns quoted literals into bound parameters.
 * BindLiterals walks the condition once, copying everything but single-quoted literals, so the
 * order of Params matches the order of the "?" in Text. JoinBound keeps that same order when it
 * puts parts together.
 */
#include "database/BoundSql.h"

#include "core/Errors.h"

#include <QStringList>

QString TBoundSql::Describe() const
{
    QStringList values;
    for (const QVariant& v : Params)
        values << v.toString();
    return Text.simplified() + QStringLiteral(" [") + values.join(QLatin1Char('|')) + QLatin1Char(']');
}

TBoundSql JoinBound(const QList<TBoundSql>& parts, const QString& separator)
{
    TBoundSql r;
    // An empty part adds neither text nor separator, so "first" means the first part really
    // written.
    bool first = true;
    for (const TBoundSql& p : parts) {
        if (p.IsEmpty())
            continue;
        if (!first)
            r.Text += separator;
        first = false;
        r += p;
    }
    return r;
}

namespace {

// The word that ends right before position i, upper-cased (blanks skipped).
QString WordBefore(const QString& text, qsizetype i)
{
    qsizetype end = i;
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    qsizetype start = end;
    while (start > 0 && (text.at(start - 1).isLetterOrNumber() || text.at(start - 1) == QLatin1Char('_')))
        --start;
    return text.mid(start, end - start).toUpper();
}

} // namespace

// "name like 'O''Brien%' escape '!'" becomes "name like ? escape '!'" with the one parameter
// "O'Brien%".
TBoundSql BindLiterals(const QString& condition)
{
    TBoundSql r;
    r.Text.reserve(condition.size());
    const qsizetype n = condition.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = condition.at(i);
        if (c == QLatin1Char('"')) {
            // A quoted name: copied as it stands.
            const qsizetype close = condition.indexOf(QLatin1Char('"'), i + 1);
            // A quoted name without an end is copied up to the end of the text; only an open
            // literal raises.
            const qsizetype end = close < 0 ? n : close + 1;
            r.Text += condition.mid(i, end - i);
            i = end;
            continue;
        }
        if (c != QLatin1Char('\'')) {
            r.Text += c;
            ++i;
            continue;
        }
        QString value;
        qsizetype j = i + 1;
        bool closed = false;
        while (j < n) {
            if (condition.at(j) == QLatin1Char('\'')) {
                // Two quotes in a row stand for one quote inside the value and do not end it.
                if (j + 1 < n && condition.at(j + 1) == QLatin1Char('\'')) {
                    value += QLatin1Char('\'');
                    j += 2;
                    continue;
                }
                closed = true;
                break;
            }
            value += condition.at(j++);
        }
        if (!closed)
            throw EMelomark(QStringLiteral("Unclosed literal in a search condition"));
        if (WordBefore(condition, i) == QLatin1String("ESCAPE")) {
            r.Text += condition.mid(i, j + 1 - i);
        } else {
            r.Text += QLatin1Char('?');
            r.Params << value;
        }
        i = j + 1;
    }
    return r;
}
