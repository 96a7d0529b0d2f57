/*
 * Turns the play history into plain rows and texts and removes entries by their play time.
 * HistoryRows copies the values, so rows stay usable after the list has changed. The file list and
 * the text both take their order from HistoryExportRows, which reverses the newest-first history.
 */
#include "PlayHistoryOps.h"

#include "core/Logging.h"
#include "core/TextUtils.h"
#include "player/PlayInfo.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QSaveFile>
#include <cmath>

QList<THistoryRow> HistoryRows(const TPlayInfoList& list)
{
    QList<THistoryRow> rows;
    rows.reserve(list.Count());
    for (int i = 0; i < list.Count(); ++i) {
        const TPlayInfoItem* e = list[i];
        rows.append({e->FileName, e->Artist, e->Album, e->Title, e->PlayedAt, e->Duration});
    }
    return rows;
}

QString HistoryDateText(double day, const QLocale& locale)
{
    const QDateTime dt = DayNumberToDateTime(day);
    const QString date = locale.toString(dt.date(), QLocale::ShortFormat);
    // A whole day number is midnight: 45000 gives the date alone, 45000.5 the date and noon.
    if (day == std::floor(day))
        return date;
    return date + QLatin1Char(' ') + locale.toString(dt.time(), QLocale::LongFormat);
}

QString HistoryDurationText(double duration) { return QString::fromLatin1(FormatDurationWithDays(duration)); }

QList<int> HistoryExportRows(int rowCount, const QList<int>& selected)
{
    QList<int> rows;
    // One selected row counts like none. Of 5 rows, a selection of 1 and 3 gives 3, 1, while 2
    // alone gives 4, 3, 2, 1, 0. Indexes outside the rows are dropped.
    if (selected.size() > 1) {
        QList<int> s = selected;
        std::sort(s.begin(), s.end());
        for (int i : s)
            if (i >= 0 && i < rowCount)
                rows.prepend(i);
    } else {
        for (int i = 0; i < rowCount; ++i)
            rows.prepend(i);
    }
    return rows;
}

QStringList HistoryFileList(const QList<THistoryRow>& rows, const QList<int>& selected)
{
    QStringList files;
    for (int i : HistoryExportRows(int(rows.size()), selected))
        files << rows[i].FileName;
    return files;
}

QString HistoryText(const QList<THistoryRow>& rows, const QList<int>& selected, const QLocale& locale)
{
    QString text;
    const QChar tab(9);
    for (int i : HistoryExportRows(int(rows.size()), selected)) {
        const THistoryRow& r = rows[i];
        text += HistoryDateText(r.PlayedAt, locale) + tab + r.Title + tab + r.Artist + tab + r.Album + tab +
                HistoryDurationText(r.Duration) + tab + r.FileName + QStringLiteral("\r\n");
    }
    return text;
}

bool WriteHistoryTextFile(const QString& fileName, const QString& text, QString& error)
{
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly)) {
        error = f.errorString();
        return false;
    }
    // The low byte goes first whatever the machine's byte order: "A" becomes 41 00.
    QByteArray bytes("\xFF\xFE", 2);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        bytes.append(char(u & 0xFF));
        bytes.append(char(u >> 8));
    }
    // QSaveFile replaces the target only in commit, so a failure leaves an existing file as it
    // was.
    if (f.write(bytes) != bytes.size() || !f.commit()) {
        error = f.errorString();
        return false;
    }
    return true;
}

int RemoveHistoryEntries(TPlayInfo& info, const QList<double>& playedAt)
{
    // A day has 864000 tenths of a second.
    const double tenth = 1.0 / 864000.0;
    int removed = 0;
    for (const double t : playedAt) {
        for (int i = 0; i < info.History.Count(); ++i) {
            if (std::fabs(info.History[i]->PlayedAt - t) < tenth) {
                info.History.Delete(i);
                ++removed;
                // One entry goes per given time, so a time listed twice can remove two
                // neighbouring entries.
                break;
            }
        }
    }
    if (removed > 0) {
        // SaveHistory returns at once unless Changed is set, so the flag must come first.
        info.Changed = true;
        info.SaveHistory();
    }
    return removed;
}
