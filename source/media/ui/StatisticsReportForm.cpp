/*
 * Shows the library statistics as HTML and saves them as HTML or as an Excel workbook. The
 * constructor only builds the window; CreateReport() has to be called to fill it, and false means
 * there is nothing new to show. Saving does not reuse the displayed lines but generates the report
 * afresh, so it reflects the library at that moment.
 */
#include "media/ui/StatisticsReportForm.h"
#include "core/Translator.h"
#include "media/ui/DialogSize.h"

#include "core/Errors.h"
#include "core/Logging.h"
#include "core/QuestionService.h"
#include "core/ui/FormScaling.h"
#include "media/Statistics.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QPushButton>
#include <QTextBrowser>

namespace {
const TTranslator Tr("TStatisticsReportForm");
} // namespace

TStatisticsReportForm::TStatisticsReportForm(QWidget* parent, const QString& name) : TDialogBaseForm(parent, name)
{
    ResizeDialog(this, 900, 640);
    lblDialog->setText(Tr("Statistik"));
    lblDialogDescription->setText(Tr("Was die Bibliothek enthält, insgesamt und je Ordner."));
    Browser = new QTextBrowser(this);
    Browser->setObjectName(QStringLiteral("Browser"));
    Browser->setGeometry(8, 66, 884, 520);
    Browser->setOpenLinks(true);
    SetAnchors(Browser, akAll);
    btSave = new QPushButton(Tr("Speichern..."), this);
    btSave->setObjectName(QStringLiteral("btSave"));
    btSave->setGeometry(8, 640 - 8 - 25 - 4, 110, 25);
    SetAnchors(btSave, akLeft | akBottom);
    connect(btSave, &QPushButton::clicked, this, [this] { btSaveClick(); });
    btnCancel->hide();
}

bool TStatisticsReportForm::CreateReport()
{
    // Override cursors are stacked, so each path out of here has to restore exactly once. On
    // failure this happens before ShowError(), so the message does not appear under a wait cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        TStatistics s;
        // Lets the windows repaint during the long run. Clicks and keys stay queued until later,
        // so the user cannot start a second action halfway through.
        s.SetOnProgress([](int, int) { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
        s.CreateReport();
        m_lines = s.Lines();
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        LogException("TStatisticsReportForm", QStringLiteral("CreateReport"), &e);
        ShowError(QString::fromUtf8(e.what()));
        return false;
    }
    QApplication::restoreOverrideCursor();
    Browser->setHtml(m_lines.join(QLatin1Char('\n')));
    return true;
}

void TStatisticsReportForm::SaveReport(const QString& fileName)
{
    // The suffix alone selects the format, regardless of case: "Bericht.XLSX" goes to the workbook
    // branch. A name without a suffix ends in the exception below, before any report is generated.
    const QString ext = QFileInfo(fileName).suffix().toLower();
    if (ext == QLatin1String("xlsx") || ext == QLatin1String("xls")) {
        TStatisticsXLS s;
        // The name has to be set before CreateReport(), as no separate save call follows here,
        // unlike in the HTML branch.
        s.SetFileName(fileName);
        s.CreateReport();
        return;
    }
    if (ext != QLatin1String("html") && ext != QLatin1String("htm"))
        throw EMelomark(QStringLiteral("invalid format"));
    TStatistics s;
    s.CreateReport();
    s.SaveToFile(fileName);
}

void TStatisticsReportForm::btSaveClick()
{
    TFileQuery q;
    q.Kind = TFileDialogKind::Save;
    // Year, month and day come first with leading zeros, so saved reports sort by date. The .html
    // ending makes HTML the format unless the user changes it.
    q.FileName = QDate::currentDate().toString(QStringLiteral("yyyy MM dd")) + QStringLiteral(" - Melomark ") + Tr("Bericht")
        + QStringLiteral(".html");
    q.Filter = Tr("HTML-Dateien") + QStringLiteral(" (*.html *.htm);;") + Tr("Excel-Dateien") + QStringLiteral(" (*.xlsx)");
    const QString file = ChooseFile(q);
    if (file.isEmpty())
        return;
    try {
        SaveReport(file);
    } catch (const std::exception& e) {
        LogException("TStatisticsReportForm", QStringLiteral("SaveReport"), &e);
        ShowError(QString::fromUtf8(e.what()));
    }
}
