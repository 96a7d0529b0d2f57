#pragma once
// The field forms of the status side files: numbers with "." and no
// grouping whatever the language (readers also take the grouped and comma
// forms of older files), Booleans as "-1" and "0", texts with backslash,
// TAB and line breaks escaped so that one value stays one field of one line.
#include <QString>
#include <QStringList>

namespace StatusFields {

// The no-value markers of the readers: written to the database as NULL.
inline constexpr int NoInt = -123456;
inline constexpr double NoFloat = -123456.5;

// "%1.8f" with "." as decimal separator.
QString FormatFloat(double v);
// A number as written by any version: "1234.5", "1234,5", "1.234,5",
// "1,234.5". Empty or unreadable: ok = false.
double ParseFloat(const QString& text, bool* ok);
// Decimal integer, also with groups of three ("1.234", "1,234").
int ParseInt(const QString& text, bool* ok);
// A number (non-zero is true) or True/False in any case.
bool ParseBool(const QString& text, bool* ok);
// "\" → "\\", CR → "\r", LF → "\n", TAB → "\t".
QString Escape(const QString& text);
// The reverse; an unknown escape keeps its backslash.
QString Unescape(const QString& text);
// A line split at every TAB, padded with empty fields to count.
QStringList SplitLine(const QString& line, int count);
// The fields joined, each followed by a TAB.
QString JoinLine(const QStringList& fields);

} // namespace StatusFields
