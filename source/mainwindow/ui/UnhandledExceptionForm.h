#pragma once
// Shown after an exception that no handler caught: the report in a memo and
// a bug report with or without a copy of the database.
#include "core/ui/DialogBaseForm.h"

#include <functional>

class QAction;
class QMenu;
class QPlainTextEdit;
class QToolButton;

class TUnhandledExceptionForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TUnhandledExceptionForm(QWidget* parent = nullptr);

    QPlainTextEdit* MError = nullptr;
    QToolButton* btnBugReport = nullptr;
    QMenu* pmBugReport = nullptr;
    QAction* MitDatenbankdump1 = nullptr;
    QAction* NurFehlermeldung1 = nullptr;

    std::function<void(const QString& text)> OnStatus;
    std::function<void(int position, int maximum)> OnProgress;
    // Runs a report (withDatabase, changeRequest, withStackTrace); default:
    // a TBugReportTool with the dialog's callbacks.
    std::function<void(bool withDatabase)> SendReport;

protected:
    void FormCreate() override;

private:
    void sendReport(bool withDatabase);
};

// Makes the dialog with the report in its memo and saves the memo as
// "stacktrace.txt" in the data folder (deleted when it closes).
TUnhandledExceptionForm* PrepareUnhandledException(QWidget* parent, const QString& report,
                                                   const std::function<void(const QString&)>& status = {},
                                                   const std::function<void(int, int)>& progress = {});
// The same, shown modally over parent.
void ShowUnhandledException(QWidget* parent, const QString& report,
                            const std::function<void(const QString&)>& status = {},
                            const std::function<void(int, int)>& progress = {});
