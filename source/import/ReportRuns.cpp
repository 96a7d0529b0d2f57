/*
 * Finds the stored report runs of a folder by their summary files and derives each run's base path
 * and start time from the file name. ListReportRuns lets ReportRunTime decide which names count;
 * the base it yields is what IsCommitReportRun and the page suffixes are appended to.
 * ChooseReportPage picks the visible page from load results alone, without touching files.
 */
#include "import/ReportRuns.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

namespace {

const QString& SummarySuffix()
{
    static const QString s = QStringLiteral("_summary.html");
    return s;
}

bool Digits(const QString& text, int from, int count, int& value)
{
    // The length is checked before at() is used. A failure at a later character leaves value
    // partly built, so callers must not use it after false.
    if (text.size() < from + count)
        return false;
    value = 0;
    for (int i = from; i < from + count; ++i) {
        const QChar c = text.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        value = value * 10 + (c.unicode() - '0');
    }
    return true;
}

} // namespace

QDateTime ReportRunTime(const QString& fileName)
{
    int year, month, day, hour, minute, second = 0;
    if (!Digits(fileName, 0, 4, year) || !Digits(fileName, 4, 2, month) || !Digits(fileName, 6, 2, day) ||
        !Digits(fileName, 8, 2, hour) || !Digits(fileName, 10, 2, minute))
        return {};
    // The reset is needed: "5x" would leave 5 in second. A name with only "202401021530" gives
    // 15:30:00.
    if (!Digits(fileName, 12, 2, second))
        second = 0;
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    // Digits alone do not make a date: "20230230..." is refused here.
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time);
}

QList<TReportRun> ListReportRuns(const QString& folder)
{
    QList<TReportRun> runs;
    QDir dir(folder);
    const QFileInfoList files =
        dir.entryInfoList({QLatin1Char('*') + SummarySuffix()}, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& f : files) {
        const QString name = f.fileName();
        const QDateTime t = ReportRunTime(name);
        if (!t.isValid())
            continue;
        TReportRun r;
        r.Base = dir.filePath(name.left(name.size() - SummarySuffix().size()));
        r.Time = t;
        // Fixed width and most significant part first, so comparing the texts as strings compares
        // the times.
        r.SortKey = t.toString(QStringLiteral("yyyyMMddHHmmss"));
        r.Display = QLocale().toString(t, QLocale::ShortFormat);
        runs << r;
    }
    // Descending by time; runs with equal keys keep the name order of the listing.
    std::stable_sort(runs.begin(), runs.end(), [](const TReportRun& a, const TReportRun& b) { return a.SortKey > b.SortKey; });
    return runs;
}

bool IsCommitReportRun(const QString& base) { return QFileInfo::exists(base + QStringLiteral("_commit.html")); }

QString ReportPageSuffix(TReportPage page)
{
    switch (page) {
    case rpError:
        return QStringLiteral("_error.html");
    case rpReplaced:
        return QStringLiteral("_replaced.html");
    case rpDuplicate:
        return QStringLiteral("_duplicate.html");
    case rpSuccess:
        return QStringLiteral("_success.html");
    case rpPageCount:
        break;
    }
    return {};
}

int ChooseReportPage(int current, const bool loadedLarge[rpPageCount])
{
    int page = current;
    // Later pages overwrite earlier ones: with error and replaced both large, replaced is shown.
    for (TReportPage p : ReportLoadOrder)
        if (loadedLarge[p])
            page = p;
    return page;
}
