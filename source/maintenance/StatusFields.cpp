/*
 * Turns numbers, Booleans and texts into fields of a TAB-separated line and back. Text has to be
 * escaped before JoinLine and unescaped only after SplitLine, since a raw TAB would cut one value
 * into two fields. The parsers return 0 or false for unreadable input and report it through ok,
 * which may be null.
 */
#include "maintenance/StatusFields.h"

#include <QRegularExpression>

#include <cmath>

namespace StatusFields {

// QString::number ignores the locale, so 0.5 gives "0.50000000" under any language setting.
QString FormatFloat(double v) { return QString::number(v, 'f', 8); }

double ParseFloat(const QString& text, bool* ok)
{
    QString t = text.trimmed();
    t.remove(QChar(0x00A0));
    t.remove(QChar(0x202F));
    t.remove(QLatin1Char(' '));
    const qsizetype dot = t.lastIndexOf(QLatin1Char('.'));
    const qsizetype comma = t.lastIndexOf(QLatin1Char(','));
    // The last separator counts as the decimal one: in "1.234,5" that is the comma, the dot is
    // dropped as a group mark and "1234.5" is parsed. A single separator is therefore decimal:
    // "1,234" gives 1.234 here, but 1234 in ParseInt.
    const qsizetype dec = std::max(dot, comma);
    if (dec >= 0) {
        const QChar decimal = t.at(dec);
        const QChar group = decimal == QLatin1Char('.') ? QLatin1Char(',') : QLatin1Char('.');
        QString intPart = t.left(dec);
        const QString frac = t.mid(dec + 1);
        // Groups only before the decimal separator, and the same separator
        // as the decimal one only as a group mark ("1.234.567").
        if (intPart.contains(decimal)) {
            intPart.remove(decimal);
            intPart.remove(group);
            t = intPart + frac; // "1.234.567": all groups, no fraction
        } else {
            intPart.remove(group);
            t = intPart + QLatin1Char('.') + frac;
        }
    }
    bool good = false;
    const double v = t.toDouble(&good);
    if (ok)
        *ok = good && std::isfinite(v);
    return good && std::isfinite(v) ? v : 0.0;
}

int ParseInt(const QString& text, bool* ok)
{
    const QString t = text.trimmed();
    bool good = false;
    int v = t.toInt(&good);
    // Each group needs exactly three digits, so "1.234" gives 1234 while "1.23" fails. A value
    // beyond the int range fails in both attempts.
    if (!good) {
        static const QRegularExpression grouped(QStringLiteral("^-?\\d{1,3}([.,\\x{00A0}\\x{202F} ]\\d{3})+$"));
        if (grouped.match(t).hasMatch()) {
            QString digits = t;
            digits.remove(QRegularExpression(QStringLiteral("[.,\\x{00A0}\\x{202F} ]")));
            v = digits.toInt(&good);
        }
    }
    if (ok)
        *ok = good;
    return good ? v : 0;
}

bool ParseBool(const QString& text, bool* ok)
{
    const QString t = text.trimmed();
    if (ok)
        *ok = true;
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool good = false;
    const int v = ParseInt(t, &good);
    if (ok)
        *ok = good;
    return good && v != 0;
}

QString Escape(const QString& text)
{
    QString r;
    r.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'\\': r += QStringLiteral("\\\\"); break;
        case u'\r': r += QStringLiteral("\\r"); break;
        case u'\n': r += QStringLiteral("\\n"); break;
        case u'\t': r += QStringLiteral("\\t"); break;
        default: r += c;
        }
    }
    return r;
}

QString Unescape(const QString& text)
{
    QString r;
    r.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A backslash at the very end has no partner and is kept.
        if (c != QLatin1Char('\\') || i + 1 >= text.size()) {
            r += c;
            continue;
        }
        const QChar n = text.at(i + 1);
        switch (n.unicode()) {
        // The extra step consumes the second character, so an escaped backslash followed by "n"
        // does not become a line feed.
        case u'\\': r += QLatin1Char('\\'); ++i; break;
        case u'r': r += QLatin1Char('\r'); ++i; break;
        case u'n': r += QLatin1Char('\n'); ++i; break;
        case u't': r += QLatin1Char('\t'); ++i; break;
        default: r += c;
        }
    }
    return r;
}

QStringList SplitLine(const QString& line, int count)
{
    // Surplus fields are kept. The TAB that JoinLine puts after the last field makes three joined
    // fields come back as four.
    QStringList f = line.split(QLatin1Char('\t'));
    while (f.size() < count)
        f << QString();
    return f;
}

QString JoinLine(const QStringList& fields)
{
    QString r;
    for (const QString& f : fields) {
        r += f;
        r += QLatin1Char('\t');
    }
    return r;
}

} // namespace StatusFields
