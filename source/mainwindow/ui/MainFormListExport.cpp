// The main window's exports to files: the titles of the focused tree node
// or of the track list as a spreadsheet, an HTML page, delimited text or
// XML, the album list of a tree branch, and the statistics report of the
// whole library. One save dialog for all of them, which proposes a dated
// name and the type last chosen in that export; the type of the file follows
// from the extension chosen.
#include "mainwindow/ui/MainActionHandlers.h"

#include "core/Logging.h"
#include "core/QuestionService.h"
#include "core/SystemUtils.h"
#include "core/Translator.h"
#include "database/DatabaseFile.h"
#include "explorer/ListConditions.h"
#include "explorer/MP3Explorer.h"
#include "explorer/VirtualTree.h"
#include "explorer/ui/ExplorerHostForm.h"
#include "explorer/ui/ExplorerView.h"
#include "mainwindow/JobFrame.h"
#include "mainwindow/MainFrame.h"
#include "mainwindow/ui/MainForm.h"
#include "media/ListExport.h"
#include "media/ListExportOptions.h"
#include "media/Statistics.h"
#include "media/XMLExport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>

#include <memory>

namespace {

const TTranslator Tr("TMainForm");

enum TExportType { etText = 0, etHtml = 1, etCsv = 2, etXml = 3, etSheet = 4 };

// The proposed name: "2024 05 31 - Melomark Export".
QString ProposedName(const QString& word)
{
    return QDate::currentDate().toString(QStringLiteral("yyyy MM dd")) + QStringLiteral(" - Melomark ") + word;
}

struct TExportChoice {
    bool Xml = false, Xls = false, Html = false, Csv = false, Txt = false;
};

// The filter entries of the save dialog in their fixed order, each with the
// extensions it stands for; "all files" always last.
struct TFilterEntry {
    QString Text;
    QStringList Extensions;
};

QList<TFilterEntry> FilterEntries(const TExportChoice& c)
{
    QList<TFilterEntry> entries;
    if (c.Html)
        entries.append({Tr("html-Dateien") + QStringLiteral(" (*.html *.htm)"), {QStringLiteral(".html"), QStringLiteral(".htm")}});
    // The workbooks are written by the program itself, so the spreadsheet
    // entry is always there.
    if (c.Xls)
        entries.append({Tr("Excel-Dateien") + QStringLiteral(" (*.xlsx *.xls)"), {QStringLiteral(".xlsx"), QStringLiteral(".xls")}});
    if (c.Xml)
        entries.append({Tr("xml-Dateien") + QStringLiteral(" (*.xml)"), {QStringLiteral(".xml")}});
    if (c.Txt)
        entries.append({Tr("Text-Dateien") + QStringLiteral(" (*.txt)"), {QStringLiteral(".txt")}});
    if (c.Csv)
        entries.append({Tr("csv-Dateien") + QStringLiteral(" (*.csv)"), {QStringLiteral(".csv")}});
    entries.append({Tr("Alle Dateien") + QStringLiteral(" (*)"), {}});
    return entries;
}

// The save dialog of every export here; false when the user cancelled.
bool ChooseExportFile(QString& fileName, const QString& initialName, const QString& preferredExt, const TExportChoice& c)
{
    if (!c.Xml && !c.Xls && !c.Html && !c.Csv && !c.Txt)
        throw EMelomark(QStringLiteral("Please specify at least one filetype"));
    TFileQuery q;
    q.Kind = TFileDialogKind::Save;
    q.Folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (q.Folder.isEmpty() || !QFileInfo(q.Folder).isDir())
        q.Folder = QDir::homePath();
    q.FileName = initialName;
    // The default extension: the first requested type in this order.
    q.DefaultSuffix = c.Html ? QStringLiteral("html") : c.Txt ? QStringLiteral("txt") : c.Xls ? QStringLiteral("xlsx") : c.Xml ? QStringLiteral("xml") : QStringLiteral("csv");
    const QList<TFilterEntry> entries = FilterEntries(c);
    QStringList filters;
    for (const TFilterEntry& e : entries)
        filters << e.Text;
    q.Filter = filters.join(QStringLiteral(";;"));
    q.SelectedFilter = entries.first().Text;
    for (const TFilterEntry& e : entries)
        if (e.Extensions.contains(preferredExt, Qt::CaseInsensitive)) {
            q.SelectedFilter = e.Text;
            q.DefaultSuffix = preferredExt.mid(1).toLower();
            break;
        }
    const QString chosen = ChooseFile(q);
    if (chosen.isEmpty())
        return false;
    fileName = chosen;
    return true;
}

QString Extension(const QString& fileName)
{
    const QString suffix = QFileInfo(fileName).suffix();
    return suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
}

int TypeOf(const QString& fileName) { return GetExportFileType(QFileInfo(fileName).suffix()); }

void FocusTree(TMainForm& form)
{
    if (TExplorerHostForm* h = form.ExplorerHost())
        RunLogged([h] { h->TreeView()->setFocus(Qt::OtherFocusReason); });
}

// Runs one title export into fileName with the given titles (a statement or
// ids), the Cancel button reaching the exporter while it runs.
void RunTitleExport(TMainForm& form, const QString& fileName, const QString& statement, const QList<int>* ids)
{
    TJobFrame& jobs = form.Frame().Jobs();
    QPointer<TMainForm> alive(&form);
    auto progress = [alive](int position, int maximum) {
        if (alive)
            alive->ShowProgress(position, maximum);
    };
    auto status = [alive](const QString& text) {
        if (alive)
            alive->ShowStatus(text);
    };
    struct TEnd {
        TJobFrame& jobs;
        ~TEnd()
        {
            jobs.ExportCancellers.clear();
            jobs.HideCancelButton();
        }
    } end{jobs};
    jobs.Cancelled = false;
    if (TypeOf(fileName) == etXml) {
        TXMLExporter x(progress, status);
        x.SetFileName(fileName);
        jobs.ExportCancellers = {[&x] { x.Cancel(); }};
        jobs.ShowCancelButton([&jobs](QObject* sender) { jobs.CancelExports(sender); });
        x.Export(statement, ids);
        return;
    }
    std::unique_ptr<TXLSExporter> e = CreateListExporter(fileName, progress, status);
    if (!e)
        return;
    TXLSExporter* exporter = e.get();
    jobs.ExportCancellers = {[exporter] { exporter->Cancel(); }};
    jobs.ShowCancelButton([&jobs](QObject* sender) { jobs.CancelExports(sender); });
    e->Export(statement, ids);
}

void ExportResult(TMainForm& form);

// The statement of the focused node's titles: the list's own when the list
// limit lets the node's titles into the list, else built anew.
QString NodeStatement(TMP3Explorer* e)
{
    TExplorerNode* n = e->Tree()->Focused();
    return n && e->CheckListLimit(n) && !e->ListSQL().isEmpty() ? e->ListSQL() : e->GetListSQL();
}

// The titles of the focused tree node.
void ExportNode(TMainForm& form)
{
    TMP3Explorer* e = MainExplorer(form);
    if (!e)
        return;
    if (e->DisplayMode() == 1) {
        ExportResult(form);
        return;
    }
    QString fileName;
    if (!ChooseExportFile(fileName, ProposedName(Tr("Export")), TListExportOptions::Load().NodeExtension, {true, true, true, true, true}))
        return;
    {
        TListExportOptions chosen;
        chosen.NodeExtension = Extension(fileName);
        chosen.SaveNodeExtension();
    }
    QList<int> ids;
    QString statement;
    if (TrackListActive(form)) {
        e->GetSelectedIDs(ids, 0);
    } else {
        statement = NodeStatement(e);
    }
    if (ids.isEmpty() && statement.isEmpty())
        return;
    RunTitleExport(form, fileName, ids.isEmpty() ? statement : QString(), ids.isEmpty() ? nullptr : &ids);
    form.ShowStatus(Tr("Export beendet."));
    FocusTree(form);
}

// The titles of the track list.
void ExportResult(TMainForm& form)
{
    TMP3Explorer* e = MainExplorer(form);
    if (!e)
        return;
    QString fileName;
    if (!ChooseExportFile(fileName, ProposedName(Tr("Export")), TListExportOptions::Load().ResultExtension, {true, true, true, true, true}))
        return;
    {
        TListExportOptions chosen;
        chosen.ResultExtension = Extension(fileName);
        chosen.SaveResultExtension();
    }
    QList<int> ids;
    QString statement;
    if (TypeOf(fileName) == etXml) {
        if (e->List()->SelectedCount() >= 2) {
            e->GetSelectedIDs(ids, 0);
        } else if (e->DisplayMode() == 1) {
            e->GetAllIDs(ids, 0);
        } else {
            statement = NodeStatement(e);
        }
    } else if (TrackListActive(form)) {
        e->GetSelectedIDs(ids, 0);
    } else {
        e->GetAllIDs(ids, 0);
    }
    if (ids.isEmpty() && statement.isEmpty())
        return;
    RunTitleExport(form, fileName, ids.isEmpty() ? statement : QString(), ids.isEmpty() ? nullptr : &ids);
    FocusTree(form);
}

// "Exportieren in Datei..." of the main menu: the list's selection when the
// list has the focus and a selection, else the focused node.
void ExportFromMainMenu(TMainForm& form)
{
    TMP3Explorer* e = MainExplorer(form);
    if (!e)
        return;
    TExplorerNode* focused = e->Tree()->Focused();
    struct TEnd {
        TMP3Explorer* e;
        TExplorerNode* focused;
        ~TEnd()
        {
            if (focused)
                RunLogged([this] { e->Tree()->SetFocused(focused); });
        }
    } end{e, focused};
    if (TrackListActive(form) && e->List()->SelectedCount() >= 1)
        ExportResult(form);
    else
        ExportNode(form);
}

// The album list of the focused tree branch.
void ExportAlbumList(TMainForm& form)
{
    TMP3Explorer* e = MainExplorer(form);
    if (!e)
        return;
    QString fileName;
    TExportChoice c;
    c.Txt = c.Csv = c.Html = c.Xls = true;
    if (!ChooseExportFile(fileName, ProposedName(Tr("Albumliste")), TListExportOptions::Load().AlbumListExtension, c))
        return;
    {
        TListExportOptions chosen;
        chosen.AlbumListExtension = Extension(fileName);
        chosen.SaveAlbumListExtension();
    }
    TExplorerNode* node = e->Tree()->Focused();
    if (!node)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct TEnd {
        TMainForm& form;
        ~TEnd()
        {
            QApplication::restoreOverrideCursor();
            form.ShowStatus(Tr("Export beendet."));
        }
    } end{form};
    e->ExportAlbumListToFile(node, fileName);
    if (TypeOf(fileName) != etSheet)
        ShellOpen(fileName.toUtf8());
    FocusTree(form);
}

// "Bericht erzeugen...": the statistics of the whole library.
void CreateStatisticsReport(TMainForm& form)
{
    QString fileName;
    TExportChoice c;
    c.Html = c.Xls = true;
    if (!ChooseExportFile(fileName, ProposedName(Tr("Bericht")), TListExportOptions::Load().StatsExtension, c))
        return;
    {
        TListExportOptions chosen;
        chosen.StatsExtension = Extension(fileName);
        chosen.SaveStatsExtension();
    }
    const int type = TypeOf(fileName);
    if (type != etHtml && type != etSheet)
        return;
    form.ShowStatus(Tr("Erzeuge Bericht..."));
    TJobFrame& jobs = form.Frame().Jobs();
    std::unique_ptr<TStatistics> report;
    jobs.ShowCancelButton([&report](QObject*) {
        if (report)
            report->Cancel();
    });
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct TEnd {
        TMainForm& form;
        std::unique_ptr<TStatistics>& report;
        ~TEnd()
        {
            report.reset();
            form.Frame().Jobs().HideCancelButton();
            form.ShowStatus(Tr("Bericht erstellt."));
            form.ShowProgress(-1, -1);
            QApplication::restoreOverrideCursor();
        }
    } end{form, report};
    UpdateAlbumTrackCount(-1, -1, -1);
    if (type == etHtml) {
        report = std::make_unique<TStatistics>();
    } else {
        auto sheet = std::make_unique<TStatisticsXLS>();
        sheet->SetFileName(fileName);
        report = std::move(sheet);
    }
    QPointer<TMainForm> alive(&form);
    report->SetOnProgress([alive](int position, int maximum) {
        if (alive)
            alive->ShowProgress(position, maximum);
    });
    report->CreateReport();
    if (type == etHtml && !report->Cancelled()) {
        report->SaveToFile(fileName);
        ShellOpen(fileName.toUtf8());
    }
}

} // namespace

void InstallListExportActions(TMainForm& form)
{
    form.SetActionHandler(QStringLiteral("mnXMLFile3"), [&form] { ExportFromMainMenu(form); });
    form.SetActionHandler(QStringLiteral("mnExportFile1"), [&form] { ExportNode(form); });
    form.SetActionHandler(QStringLiteral("mnExportFile2"), [&form] { ExportResult(form); });
    form.SetActionHandler(QStringLiteral("mnAlbenList"), [&form] { ExportAlbumList(form); });
    form.SetActionHandler(QStringLiteral("mnAlbenList2"), [&form] { ExportAlbumList(form); });
    form.SetActionHandler(QStringLiteral("mnCreateReport"), [&form] { CreateStatisticsReport(form); });
}
