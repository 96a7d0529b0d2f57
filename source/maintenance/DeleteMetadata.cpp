/*
 * Turns a folder restriction and a file-name mask into one SQL condition on both file-name
 * columns.
 */
#include "maintenance/DeleteMetadata.h"

#include "database/NameForms.h"

QString BuildDeleteMetadataCondition(bool restrictToFolder, const QString& folder, bool useMask, const QString& mask)
{
    if (!restrictToFolder && !useMask)
        return QString();
    QString d = restrictToFolder ? folder.trimmed() : QString();
    if (!d.isEmpty() && !d.endsWith(QLatin1Char('/')))
        d += QLatin1Char('/');
    const QString m = useMask ? mask.trimmed() : QStringLiteral("*.*");
    const QString p = QString::fromUtf8(EscapeSQLString(d + m));
    return QStringLiteral(" (    (CompFilename(filename, '") + p + QStringLiteral("')<>0)   or (CompFilename(sourcefilename, '") + p
           + QStringLiteral("')<>0) )");
}
