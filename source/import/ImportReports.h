#pragma once
// The records of import and commit runs: the import's rows of table logfile
// (types 0..99) while the run works, and afterwards the static HTML pages in
// the report folder that the wizards open and the report browser lists. The
// commit's rows (types 100..199) are the commit's own; only read here.
//
// Rows and pages hold real UTF-8. Texts of import rows are escaped ("<" and
// ">" become entities; "&" and quotes stay) before they are stored.
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

// Import log kinds.
enum {
    ilNotImported = 1,
    ilImported = 2,
    ilExisting = 3,
    ilMetadata = 4,
    ilReplaced = 5,
    // Imported into the untagged folder, for want of artist, album or title.
    ilImportedUntagged = 6,
};

// "<tr><td class="list">" + the escaped cells joined by "</td><td
// class="list">" + "</td></tr>".
QString ImportLogRowHtml(const QStringList& cells);
// Appends one import row (time now, resolved 0). A failure is logged
// ("Error writing logfile") and not passed on: the run goes on without it.
void WriteImportLogRow(int logType, const QString& fileName, const QStringList& cells, const QString& fileName2 = QString());
// Deletes the rows of the import's kinds (0..99); the commit's stay.
void ClearImportLog();
// Takes back the rows of that type written for the file: an answer the
// run revised (a side file that was not taken after all).
void DeleteImportLogRows(int logType, const QString& fileName);

// Deletes the oldest "*.html" files of the folder until at most maxCount are
// left (maxCount < 1: no limit), then every file older than maxAgeDays
// before now. Failing deletes are passed over. Answers how many went.
int CleanupReports(int maxCount, int maxAgeDays, const QString& folder = QString(),
                   const QDateTime& now = QDateTime::currentDateTime());

// The report folder followed by the time, "YYYYMMDDHHNNSS".
QString ReportBaseName(const QDateTime& when = QDateTime::currentDateTime());

// The totals of an import run's summary page, as its labels show them.
struct TImportReportSummary {
    QString Elapsed;
    int ProcessedFiles = 0;
    int OtherFiles = 0;
    QString NewFiles;
    QString ExistingFiles;
    QString UntaggedFiles;
    QString SkippedFiles = QStringLiteral("0");
};
// "Importlauf vom …" and "Quellverzeichnis: …" name the run.
// WriteImportReportHeader writes the head, the header row and the start of
// the table; WriteImportReportRows every row of the kinds, a page of 10000
// at a time (logType2 -1: one kind only).
class QIODevice;
void WriteImportReportHeader(QIODevice& out, const QString& title, const QStringList& headers, const QString& sourceDir);
void WriteImportReportRows(QIODevice& out, int logType, int logType2 = -1);
// The five files of an import; answers the base name. Raises on the first
// file that cannot be written (the files before it stay).
QString WriteImportReports(const TImportReportSummary& summary, const QString& sourceDir);

// "Übernahmelauf erfolgreich abgeschlossen" or "… mit Fehlern …".
QString CommitStatusText(bool committed);
// The commit left rows (types 100..199) in the log.
bool CommitLogHasErrors();
struct TCommitReportResult {
    QString BaseName;
    bool HasErrors = false;
};
// "_summary.html" (the status line, UTF-8 without BOM) and "_commit.html".
// Raises when a file cannot be written.
TCommitReportResult WriteCommitReport(bool committed, const QString& caption, const QString& targetDir);

// Opens a report page or "invalid.txt" in the desktop's viewer (xdg-open with
// an argument). Tests and the driver replace it.
using TReportOpener = std::function<void(const QString& path)>;
void SetReportOpener(TReportOpener opener);
void OpenReportFile(const QString& path);
// "invalid.txt" of the report folder.
QString InvalidFilesListName();
