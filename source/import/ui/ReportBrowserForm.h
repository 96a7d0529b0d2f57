#pragma once
// The window that lists the stored reports of earlier import and commit runs
// by their start and shows the chosen run's reports. Non-modal; it frees
// itself when closed. Reports are shown as they are stored: no remote or
// local resource is loaded and no link is followed.
#include "core/ui/DialogBaseForm.h"
#include "import/ReportRuns.h"

#include <QList>
#include <QTextBrowser>

class QLabel;
class QListWidget;
class QSplitter;
class QTabWidget;

// A report view that loads nothing beside the text it is given.
class TReportView : public QTextBrowser {
    Q_OBJECT
public:
    explicit TReportView(QWidget* parent = nullptr);
    QVariant loadResource(int type, const QUrl& name) override;
    // The file shown last (empty before the first).
    QString File;
};

class TReportBrowserForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TReportBrowserForm(QWidget* parent = nullptr);
    ~TReportBrowserForm() override;

    // Lists the runs of the report folder (or of folder, for tests).
    void ListRuns(const QString& folder = QString());
    const QList<TReportRun>& Runs() const { return m_runs; }
    // Shows the run of list row (newest first, from 0).
    void ShowRun(int row);
    void lbRunsClick();

    TReportView* Browser(TReportPage page) const { return m_views[page]; }
    TReportView* SummaryBrowser() const { return wbSummary; }
    bool PageVisible(TReportPage page) const;
    int ActivePage() const;

    QLabel* lblRuns = nullptr;
    QListWidget* lbRuns = nullptr;
    TReportView* wbSummary = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QSplitter* Splitter1 = nullptr;
    QSplitter* Splitter2 = nullptr;

protected:
    void FormCreate() override;
    void FormShow() override;

private:
    // Loads file into view; false when the user declined a large report.
    bool loadReport(TReportView* view, const QString& file);
    void restoreSplitters();
    void saveSplitters();

    QList<TReportRun> m_runs;
    TReportView* m_views[rpPageCount] = {};
    bool m_splittersRestored = false;
};

// Opens the window over owner (the main window's "Reports anzeigen...").
TReportBrowserForm* ShowReportBrowser(QWidget* owner);
