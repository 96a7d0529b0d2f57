/*
 * Records what an import did as rows of the table logfile and turns those rows into HTML pages in
 * the report folder. An import row stores its finished table row as HTML when it is logged, so the
 * import pages only copy it between a head and an ending, while the commit page builds its rows
 * from three columns as it is written. Import and commit share the table: clearing the import log
 * removes types 0 to 99, and the commit report reads 100 to 199. Failing to log or delete single
 * rows is only logged, but failing to write a page raises.
 */
#include "import/ImportReports.h"

#include "core/AppFolders.h"
#include "core/HtmlTable.h"
#include "core/Logging.h"
#include "core/SystemUtils.h"
#include "core/Translator.h"
#include "core/WebEncoding.h"
#include "database/Connection.h"
#include "database/Query.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>

#include <algorithm>

namespace {

const char* const kSender = "TImportReports";
// Rows fetched by one query, so that a long log is never read in one piece.
constexpr int kPageRows = 10000;

const TTranslator Tr("TWizardImportForm");
const TTranslator TrCommit("TWizardCommitForm");

// Made on first use, so an opener can be set during static initialisation. Empty means that the
// system opens the file.
TReportOpener& Opener()
{
    static TReportOpener opener;
    return opener;
}

// In the user's short format, for display in the pages only; file names and sort keys use fixed
// digits.
QString Now()
{
    return QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
}

void Line(QIODevice& out, const QString& text)
{
    const QByteArray bytes = text.toUtf8() + '\n';
    // A short write counts as a failure too, not only the -1 of an error. The exception leaves the
    // page uncommitted.
    if (out.write(bytes) != bytes.size())
        throw std::runtime_error(QStringLiteral("Cannot write the report: %1").arg(out.errorString()).toStdString());
}

// Ends the folder with a slash, as the callers append the file name directly; an empty argument
// stands for the report folder.
QString Folder(const QString& folder)
{
    QString f = folder.isEmpty() ? GetReportFolder() : folder;
    if (!f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    return f;
}

void EnsureReportFolder()
{
    // A failure shows when the first file cannot be written.
    QDir().mkpath(GetReportFolder());
}

// One report page on its way to disk. QSaveFile writes to a temporary file and puts it in place on
// commit, so a page whose writing raises leaves no half file, and an existing file of that name
// stays untouched.
class TReportFile {
public:
    explicit TReportFile(const QString& path) : m_file(path)
    {
        if (!m_file.open(QIODevice::WriteOnly))
            throw std::runtime_error(QStringLiteral("Cannot write %1: %2").arg(path, m_file.errorString()).toStdString());
    }
    QIODevice& Device() { return m_file; }
    void Commit()
    {
        // Write errors that Qt met earlier also show here, so a page counts as written only after
        // this call.
        if (!m_file.commit())
            throw std::runtime_error(QStringLiteral("Cannot write %1: %2").arg(m_file.fileName(), m_file.errorString()).toStdString());
    }

private:
    QSaveFile m_file;
};

// The table of every report, "<" and ">" escaped: the attributes of its
// columns' cells, the last for all further columns.
THtmlTable ReportTable(const QStringList& columns = {QStringLiteral("class=\"list\"")})
{
    THtmlTable table(
        QStringLiteral("style=\"text-align: left;\" border=\"0\" bgcolor=\"808080\" cellpadding=\"4\" cellspacing=\"1\""),
        THtmlEscaping::AngleBrackets);
    table.Columns(columns);
    return table;
}

// The head of a report page up to "<body>".
QStringList ReportPageBegin(THtmlPage::TCharsetForm charset, const QString& title)
{
    // The title is escaped here, so callers pass it as plain text.
    return THtmlPage()
        .StyleSheetLink(QStringLiteral("style.css"))
        .Charset(charset)
        .Title(EscapeAngleBrackets(Now()) + QStringLiteral(" - ") + EscapeAngleBrackets(title))
        .Begin();
}

void Lines(QIODevice& out, const QStringList& lines)
{
    for (const QString& l : lines)
        Line(out, l);
}

} // namespace

QString ImportLogRowHtml(const QStringList& cells)
{
    // Kept between calls, as this runs for every logged file and the table's settings do not
    // change.
    static const THtmlTable table = ReportTable();
    return table.Row(cells);
}

// The cells are stored as a finished HTML row, so their number and order must fit the headers of
// the page that shows this type in WriteImportReports. Errors end in the log, so that a failed
// entry does not stop the caller.
void WriteImportLogRow(int logType, const QString& fileName, const QStringList& cells, const QString& fileName2)
{
    try {
        auto q = CreateQuery(TQueryMode::Editable);
        q->SQL = QStringLiteral("insert into logfile (logtimestamp, logtype, filename, filename2, logmessage, resolved) "
                                "values (?, ?, ?, ?, ?, 0)");
        // The file names are stored escaped; whoever looks a row up by name must escape it the
        // same way, as DeleteImportLogRows does.
        q->Params = {DatabaseNow(), logType, EscapeAngleBrackets(fileName), EscapeAngleBrackets(fileName2),
                     ImportLogRowHtml(cells)};
        q->ExecSQL();
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Error writing logfile"), &e);
    }
}

void DeleteImportLogRows(int logType, const QString& fileName)
{
    try {
        auto q = CreateQuery(TQueryMode::Editable);
        q->SQL = QStringLiteral("delete from logfile where logtype = ? and filename = ?");
        // A file named "a<b.mp3" is stored with its bracket escaped, so comparing with the plain
        // name would find nothing.
        q->Params = {logType, EscapeAngleBrackets(fileName)};
        q->ExecSQL();
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Error deleting logfile rows of ") + fileName, &e);
    }
}

// Commit failures, from 100 on, stay. Unlike the functions for single rows this one does not catch
// errors, so the caller learns when old rows remain.
void ClearImportLog()
{
    WriteLog(kSender, LOG_INFO, QStringLiteral("Removing 0..99..."));
    GlobalConnection->Execute(QStringLiteral("delete from logfile where logtype between 0 and 99"));
}

// Removes reports in two steps, first by number and then by age, both from the oldest end of one
// sorted list. Every HTML file in the folder counts on its own: one import run writes five, so a
// maxCount of 50 keeps about ten runs. Returns the number of files really deleted.
int CleanupReports(int maxCount, int maxAgeDays, const QString& folder, const QDateTime& now)
{
    const QString dir = Folder(folder);
    struct TEntry {
        QString Key, Path;
    };
    QList<TEntry> files;
    const QFileInfoList list = QDir(dir).entryInfoList({QStringLiteral("*.html")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& fi : list)
        files.append({fi.lastModified().toString(QStringLiteral("yyyyMMddHHmmsszzz")), fi.absoluteFilePath()});
    // The keys run from year to millisecond at fixed width, so comparing them as text sorts them
    // by time.
    std::stable_sort(files.begin(), files.end(), [](const TEntry& a, const TEntry& b) { return a.Key < b.Key; });
    int removed = 0;
    auto dropFirst = [&] {
        // A file that cannot be deleted is dropped from the list all the same.
        if (QFile::remove(files.first().Path))
            ++removed;
        else
            WriteLog(kSender, LOG_DEBUG, QStringLiteral("CleanupReports: cannot delete %1").arg(files.first().Path));
        files.removeFirst();
    };
    // A maxCount below 1 switches the limit by number off. With 53 files and a limit of 50 the
    // three oldest go.
    while (maxCount >= 1 && files.size() > maxCount)
        dropFirst();
    const QString cutoff = now.addDays(-maxAgeDays).toString(QStringLiteral("yyyyMMddHHmmsszzz"));
    // The list is sorted, so the first file that is young enough ends the loop. A file exactly at
    // the cutoff stays; with maxAgeDays 0 the cutoff is now itself.
    while (!files.isEmpty() && files.first().Key < cutoff)
        dropFirst();
    return removed;
}

// Folder and time to the second, without an ending; the callers append a suffix such as
// "_summary.html".
QString ReportBaseName(const QDateTime& when)
{
    return Folder(QString()) + when.toString(QStringLiteral("yyyyMMddHHmmss"));
}

// Leaves the table open after its header row: the caller adds the rows and must then close the
// table and the page.
void WriteImportReportHeader(QIODevice& out, const QString& title, const QStringList& headers, const QString& sourceDir)
{
    Lines(out, ReportPageBegin(THtmlPage::DoubleQuotes, title));
    Line(out, QStringLiteral("<h1>") + EscapeAngleBrackets(title) + QStringLiteral("</h1>"));
    Line(out, QStringLiteral("<p>"));
    Line(out, QStringLiteral("  ") + EscapeAngleBrackets(Tr("Importlauf vom %1").arg(Now())) + QStringLiteral("<br />"));
    Line(out, QStringLiteral("  ") + EscapeAngleBrackets(Tr("Quellverzeichnis: %1").arg(sourceDir)));
    Line(out, QStringLiteral("</p>"));
    const THtmlTable table = ReportTable();
    Line(out, table.Open());
    Line(out, table.HeaderRow(headers));
}

// Copies the stored rows as they are, without escaping, since logmessage already holds HTML. A
// negative logType2 means that only the first type is read.
void WriteImportReportRows(QIODevice& out, int logType, int logType2)
{
    QString where = QStringLiteral("select logmessage from logfile where logtype = ") + QString::number(logType);
    if (logType2 >= 0)
        where += QStringLiteral(" or logtype = ") + QString::number(logType2) + QLatin1Char(' ');
    int offset = 0;
    for (;;) {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = where + QStringLiteral(" order by filename  limit ") + QString::number(offset) + QLatin1Char(',') +
                 QString::number(kPageRows);
        // Each page is a query of its own: 25000 rows take three, at offsets 0, 10000 and 20000,
        // and the last ends the loop with 5000. With exactly 20000 rows the third query finds none
        // and ends it.
        q->Open();
        int rows = 0;
        for (; !q->Eof(); q->Next(), ++rows)
            Line(out, q->Fields(0)->AsString());
        // Only a full page can have a next one.
        if (rows < kPageRows)
            break;
        offset += kPageRows;
    }
}

namespace {

// Asks for one row at most, as only the existence matters and counting a long log would cost more.
bool HasImportLogRows(int logType)
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select 1 from logfile where logtype = ? limit 1");
    q->Params = {logType};
    q->Open();
    return !q->Eof();
}

} // namespace

// Writes four pages from the log and then the summary, and returns their common base name. A page
// without rows is still written, with its header only. An error raises and stops the rest, but
// pages committed before it stay.
QString WriteImportReports(const TImportReportSummary& summary, const QString& sourceDir)
{
    EnsureReportFolder();
    // Taken once, so that all pages of the run share the same time in their names even when
    // writing them takes several seconds.
    const QString base = ReportBaseName();
    struct TPage {
        const char* Suffix;
        QString Title;
        QStringList Headers;
        int Type;
    };
    const QString fileName = Tr("Dateiname");
    // The headers must match the cells given to WriteImportLogRow for the same type: four for
    // imported files, two for the others.
    const TPage pages[] = {
        {"_success.html", Tr("Erfolgreich importierte Dateien"), {Tr("Interpret"), Tr("Album"), Tr("Titel"), fileName}, ilImported},
        {"_duplicate.html", Tr("Bereits vorhandene Dateien"), {fileName, fileName}, ilExisting},
        {"_replaced.html", Tr("Ersetzte Dateien"), {fileName, fileName}, ilReplaced},
        {"_error.html", Tr("Nicht importierte Dateien"), {fileName, Tr("Fehlermeldung")}, ilNotImported},
    };
    // Closes whichever table is open last, so it fits the page with the second table as well.
    auto ending = [](QIODevice& out) {
        Line(out, THtmlTable::Close());
        Lines(out, THtmlPage::End());
    };
    for (const TPage& p : pages) {
        TReportFile f(base + QLatin1String(p.Suffix));
        WriteImportReportHeader(f.Device(), p.Title, p.Headers, sourceDir);
        WriteImportReportRows(f.Device(), p.Type);
        // The second table appears only when it has rows. The first must be closed before the
        // heading, or the heading would stand inside it.
        if (p.Type == ilImported && HasImportLogRows(ilImportedUntagged)) {
            // Imported as well, only without a place of their own.
            Line(f.Device(), THtmlTable::Close());
            Line(f.Device(), QStringLiteral("<h2>") + EscapeAngleBrackets(Tr("In den Ordner \"Nicht vertaggt\" importierte Dateien")) +
                                 QStringLiteral("</h2>"));
            const THtmlTable table = ReportTable();
            Line(f.Device(), table.Open());
            Line(f.Device(), table.HeaderRow({fileName, Tr("Grund")}));
            WriteImportReportRows(f.Device(), ilImportedUntagged);
        }
        ending(f.Device());
        f.Commit();
    }
    // Written last, so once this file is there the four pages before it are complete.
    TReportFile f(base + QStringLiteral("_summary.html"));
    WriteImportReportHeader(f.Device(), Tr("Zusammenfassung"), {Tr("Bezeichnung"), Tr("Wert")}, sourceDir);
    const QLocale loc;
    // The two plain numbers get the user's digit grouping here; the other values are shown as the
    // caller formatted them.
    const QPair<QString, QString> rows[] = {
        {Tr("Gesamtzeit: "), summary.Elapsed},
        {Tr("Dateien verarbeitet: "), loc.toString(qlonglong(summary.ProcessedFiles))},
        {Tr("Metadaten aufgenommen: "), loc.toString(qlonglong(summary.OtherFiles))},
        {Tr("Neue Musikdateien:"), summary.NewFiles},
        {Tr("Bereits vorhanden:"), summary.ExistingFiles},
        {Tr("Nicht vertaggt:"), summary.UntaggedFiles},
        {Tr("Übersprungen:"), summary.SkippedFiles},
    };
    // The second attribute set makes the value column bold.
    const THtmlTable summaryTable =
        ReportTable({QStringLiteral("class=\"list\""), QStringLiteral("class=\"list\" style=\"font-weight: bold;\"")});
    for (const auto& r : rows)
        Line(f.Device(), summaryTable.Row({r.first, r.second}));
    ending(f.Device());
    f.Commit();
    return base;
}

QString CommitStatusText(bool committed)
{
    return committed ? TrCommit("Übernahmelauf erfolgreich abgeschlossen")
                     : TrCommit("Übernahmelauf mit Fehlern erfolgreich abgeschlossen");
}

// Looks at the whole range 100 to 199, so a new kind of commit failure within it counts without a
// change here.
bool CommitLogHasErrors()
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("Select count(*) as anz from logfile   where logtype between 100 and 199");
    q->Open();
    return !q->Eof() && q->Fields(0)->AsInteger() > 0;
}

// The committed flag only chooses the status text, while HasErrors comes from the log, so a
// committed run can still report errors. The log is only read and its rows stay.
TCommitReportResult WriteCommitReport(bool committed, const QString& caption, const QString& targetDir)
{
    TCommitReportResult result;
    const QString status = CommitStatusText(committed);
    result.HasErrors = CommitLogHasErrors();
    EnsureReportFolder();
    result.BaseName = ReportBaseName();
    {
        // This file holds nothing but the status line, without a page around it. The block ends
        // the file before the next one begins.
        TReportFile f(result.BaseName + QStringLiteral("_summary.html"));
        Line(f.Device(), status);
        f.Commit();
    }
    TReportFile f(result.BaseName + QStringLiteral("_commit.html"));
    QIODevice& out = f.Device();
    // The header texts get the rows' escaping of "<" and ">", so that a
    // folder or caption holding them cannot become markup.
    Lines(out, ReportPageBegin(THtmlPage::DoubleQuotesUnclosed, caption));
    Line(out, QStringLiteral("<h1>") + TrCommit("Protokoll des Übernahmelaufs") + QStringLiteral("</h1>"));
    Line(out, QStringLiteral("<p>"));
    Line(out, QStringLiteral("  ") + EscapeAngleBrackets(TrCommit("Übernahmelauf vom %1").arg(Now())) + QStringLiteral("<br />"));
    Line(out, QStringLiteral("  ") + EscapeAngleBrackets(TrCommit("Zielverzeichnis: %1").arg(targetDir)) + QStringLiteral("<br />"));
    Line(out, QStringLiteral("  ") + EscapeAngleBrackets(TrCommit("Status: %1").arg(status)));
    Line(out, QStringLiteral("</p>"));
    const THtmlTable table = ReportTable();
    Line(out, table.Open());
    Line(out, table.HeaderRow({TrCommit("Dateiname"), TrCommit("Dateiname"), TrCommit("Meldung")}));
    int offset = 0;
    for (;;) {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        // The highest type comes first, so a failed tag backup (106) stands above files that could
        // not be copied (101).
        q->SQL = QStringLiteral("Select filename, filename2, logmessage from logfile   where logtype between 100 and 199"
                                "  order by logtype desc limit ") +
                 QString::number(offset) + QLatin1Char(',') + QString::number(kPageRows);
        q->Open();
        int rows = 0;
        for (; !q->Eof(); q->Next(), ++rows) {
            // These rows are made into HTML only now, from the two file names and the message,
            // unlike the import rows, which are stored finished.
            Lines(out, table.RowLines({q->Fields(0)->AsString(), q->Fields(1)->AsString(), q->Fields(2)->AsString()},
                                      QString(), QStringLiteral("  ")));
        }
        // As in WriteImportReportRows, a page that is not full is the last one.
        if (rows < kPageRows)
            break;
        offset += kPageRows;
    }
    Line(out, THtmlTable::Close());
    Lines(out, THtmlPage::End());
    f.Commit();
    return result;
}

// Replaces the opener set before; an empty one brings back opening through the system.
void SetReportOpener(TReportOpener opener)
{
    Opener() = std::move(opener);
}

void OpenReportFile(const QString& path)
{
    if (Opener()) {
        Opener()(path);
        return;
    }
    // encodeName turns the path into the 8-bit form the system uses for file names.
    ShellOpen(QFile::encodeName(path));
}

// Only forms the path: the folder is not created and the file not checked. As a text file it is
// not touched by CleanupReports.
QString InvalidFilesListName()
{
    return Folder(QString()) + QStringLiteral("invalid.txt");
}
