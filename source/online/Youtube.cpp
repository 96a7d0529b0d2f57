/*
 * Forces the two search settings into their accepted values; a count of zero or below becomes 5,
 * like any other small one.
 */
#include "online/Youtube.h"

int TYoutube::ValidateResultCount(int n)
{
    if (n <= 4)
        return 5;
    if (n > 50)
        return 50;
    return n;
}

QString TYoutube::ValidateSearchMode(const QString& mode)
{
    const QString lower = mode.toLower();
    if (lower == QLatin1String("strict") || lower == QLatin1String("moderate") || lower == QLatin1String("none"))
        return lower;
    return QStringLiteral("strict");
}
