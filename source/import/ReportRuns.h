#pragma once
// The stored reports of earlier import and commit runs. A run's files share
// its base name (the report folder plus the run's start as
// "YYYYMMDDHHNNSS") and differ by their suffixes; a run is listed when its
// summary exists.
#include <QDateTime>
#include <QList>
#include <QString>

struct TReportRun {
    QString Base;    // folder and time stamp, without suffix
    QString SortKey; // "YYYYMMDDHHNNSS"
    QString Display; // the start in the default date-time format
    QDateTime Time;
};

// The report pages in the order the window shows them.
enum TReportPage { rpSuccess = 0, rpDuplicate, rpReplaced, rpError, rpPageCount };
// The order in which an import run's reports are loaded after its summary.
constexpr TReportPage ReportLoadOrder[rpPageCount] = {rpError, rpReplaced, rpDuplicate, rpSuccess};

// Runs whose "_summary.html" lies in folder, newest first. Names that do not
// start with a valid time stamp are left out (a stamp of 12 digits has
// second 0).
QList<TReportRun> ListReportRuns(const QString& folder);
// The start encoded in a report file name, or an invalid time.
QDateTime ReportRunTime(const QString& fileName);
// A commit run has a "_commit.html" report (and only that page).
bool IsCommitReportRun(const QString& base);
// The suffix of a page's report.
QString ReportPageSuffix(TReportPage page);
// The page that shows after loading an import run: the last in load order
// whose report was loaded and is larger than 800 bytes, else current.
// loadedLarge is indexed by page.
int ChooseReportPage(int current, const bool loadedLarge[rpPageCount]);
constexpr qint64 ReportLargeAbove = 800;
// Reports above this size are shown only after a question.
constexpr qint64 ReportAskAbove = 1048576;
