/*
 * Trims a list of album ids to those with titles left to do and builds progress lines with a time
 * estimate, keeping no state between calls.
 */
#include "analysis/AlbumJobs.h"

#include "core/Logging.h"
#include "core/TextUtils.h"
#include "core/Translator.h"
#include "database/Query.h"

#include <QCoreApplication>
#include <QLocale>
#include <QSet>

#include <algorithm>

namespace {

const TTranslator Tr("AlbumJobs");
} // namespace

QString JoinIds(const QList<int>& ids)
{
    QStringList parts;
    parts.reserve(ids.size());
    for (int id : ids)
        parts << QString::number(id);
    return parts.join(QLatin1Char(','));
}

void ReduceAlbumList(QList<int>& albums, const QString& condition, const std::function<bool()>& stop, const char* sender)
{
    if (albums.size() >= 6001) {
        WriteLog(sender, LOG_DEBUG, QStringLiteral("Optimizing albumlist skipped because albumlist is too long (%1)").arg(albums.size()));
        return;
    }
    const int before = int(albums.size());
    // Duplicates go and the ids are sorted, so 7, 3, 7 becomes "3,7" in the SQL. An empty list
    // skips the query.
    QList<int> ids(QSet<int>(albums.begin(), albums.end()).values());
    std::sort(ids.begin(), ids.end());
    QList<int> reduced;
    if (!ids.isEmpty() && !(stop && stop())) {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        // The condition stands before " and title.albumid in", so one containing "or" needs its
        // own brackets, or the album restriction binds to its last part only.
        q->SQL = QStringLiteral("select distinct albumid from title where ") + condition + QStringLiteral(" and title.albumid in (")
                 + JoinIds(ids) + QStringLiteral(") ");
        q->Open();
        for (; !q->Eof() && !(stop && stop()); q->Next())
            reduced << q->Fields(0)->AsInteger();
    }
    // After a stop the list holds just the albums read so far, possibly none.
    albums = reduced;
    WriteLog(sender, LOG_DEBUG, QStringLiteral("Optimizing albumlist done. Org: %1, new: %2").arg(before).arg(albums.size()));
}

double RemainingTime(double elapsed, double done, double total)
{
    if (done <= 0)
        return 0;
    // 10 minutes for 5 of 20 items give 10 / 5 * 20 - 10 = 30 minutes left. If done exceeds total,
    // the difference turns negative and is cut to 0.
    return std::max(0.0, elapsed / done * total - elapsed);
}

QString JobProgressText(const QString& format, double percent, double elapsed, double remaining)
{
    return format.arg(QLocale().toString(percent, 'f', 1)) + QStringLiteral(", ") + Tr("Verstrichen:") + QLatin1Char(' ')
           + QString::fromLatin1(FormatDurationWithDays(elapsed)) + QStringLiteral(", ") + Tr("Verbleibend:")
           + QLatin1Char(' ') + QString::fromLatin1(FormatDurationWithDays(std::max(0.0, remaining)));
}
