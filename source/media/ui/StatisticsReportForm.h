#pragma once
// The statistics report as the program shows it: the HTML report rendered in
// a text browser, with a button that saves it as HTML or workbook.
#include "core/ui/DialogBaseForm.h"

class QTextBrowser;
class QPushButton;

class TStatisticsReportForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TStatisticsReportForm(QWidget* parent = nullptr, const QString& name = QStringLiteral("StatisticsReportForm"));

    QTextBrowser* Browser = nullptr;
    QPushButton* btSave = nullptr;
    // Gathers the report and shows it; false (with the error shown) on failure.
    bool CreateReport();
    // Saves to an HTML or spreadsheet name; raises on failure.
    void SaveReport(const QString& fileName);
    void btSaveClick();
    const QStringList& Lines() const { return m_lines; }

private:
    QStringList m_lines;
};
