/*
 * Sorts dropped addresses by whether a local file stands behind them, and words the message about
 * the rest and the progress line.
 */
#include "mainwindow/DndCollector.h"

#include "core/Translator.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {
const TTranslator Tr("TDNDModeForm");
} // namespace

TDndDropFiles SortDroppedAddresses(const QList<QUrl>& urls)
{
    TDndDropFiles d;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile() || !url.host().isEmpty()) {
            d.Refused << url.toDisplayString();
            continue;
        }
        const QString path = url.toLocalFile();
        if (QFileInfo::exists(path))
            d.Files << path;
        else
            d.Vanished << path;
    }
    return d;
}

QString DndLeftOutText(const TDndDropFiles& drop)
{
    QString text;
    if (!drop.Vanished.isEmpty())
        text += Tr("Diese Dateien gibt es nicht mehr:") + QLatin1Char('\n') + drop.Vanished.join(QLatin1Char('\n'));
    if (!drop.Refused.isEmpty()) {
        if (!text.isEmpty())
            text += QStringLiteral("\n\n");
        text += Tr("Nur lokale Dateien können übernommen werden:") + QLatin1Char('\n') + drop.Refused.join(QLatin1Char('\n'));
    }
    return text;
}

QString DndProgressText(int position, int maximum)
{
    if (position < 0)
        return Tr("Ermittle Vorschau...");
    // Both values count from 0: position 4 of maximum 9 gives "5/10 (50%)". A maximum of -1 makes
    // m zero, and the percentage is then 0 instead of a division by zero.
    const double p = position + 1.0;
    const double m = maximum + 1.0;
    return QStringLiteral("%1/%2 (%3%)")
        .arg(QString::number(p, 'f', 0), QString::number(m, 'f', 0), QString::number(m > 0 ? p * 100 / m : 0, 'f', 0));
}
