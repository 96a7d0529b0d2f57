/*
 * Runs the two text-file imports from the first dialog page to the closing message. Each run reads
 * file name and format from page one into an importer on its own stack, then hands over to
 * MapAndImport, which shows the column mapping and starts the import under a progress window. The
 * import works in the calling thread and stays operable because its progress callback processes
 * events. The importer's counters finally supply the message and the return value.
 */
#include "media/ui/ImportRuns.h"
#include "core/Translator.h"
#include "media/ui/ImportTrackProperties2Form.h"
#include "media/ui/ImportUserCatalog1Form.h"
#include "media/ui/ImportUserCatalog2Form.h"

#include "core/Errors.h"
#include "core/Logging.h"
#include "core/QuestionService.h"
#include "core/ui/ProgressForm.h"
#include "core/ui/RootForm.h"
#include "media/TitlePropertiesImport.h"
#include "media/UserCatalogImport.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLocale>
#include <QPointer>

#include <memory>

namespace {

const TTranslator Tr("ImportRuns");

// Runs an import under a progress window; its cancel asks first.
template <class TImporter>
void RunWithProgress(QWidget* parent, TImporter& importer, const QString& fileName)
{
    auto progress = std::make_unique<TProgressForm>(parent);
    // Holds the importer by reference, which is sound because the importer belongs to the caller
    // and outlives this window.
    progress->SetOnCancel([&importer](TProgressForm*) {
        if (AskYesNo(Tr("Möchten Sie die Verarbeitung wirklich abbrechen?"), false))
            importer.Cancel();
    });
    progress->show();
    QPointer<TProgressForm> window(progress.get());
    // The callback stays in the importer after this function returns and the window is gone; the
    // QPointer is null by then and the window is skipped.
    importer.OnProgress = [window](int position, int maximum) {
        if (window)
            window->SetProgress(position, maximum);
        // Lets the window repaint and a click on cancel arrive while ImportFile is still running.
        QCoreApplication::processEvents();
    };
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        importer.ImportFile(fileName);
    } catch (...) {
        // Override cursors are stacked, so each set needs one restore, also on the way out with an
        // exception. The exception goes on to MapAndImport, which reports it.
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
}

// The mapping page over the file, then the import under a progress window.
// False when the file holds nothing to import, the page is cancelled or the
// import failed (its error shown).
template <class TMappingForm, class TImporter>
bool MapAndImport(QWidget* parent, TImporter& importer, const QString& fileName, const char* where)
{
    {
        // The block ends the page's life before the progress window opens.
        std::unique_ptr<TMappingForm> page2(CreateMmkForm<TMappingForm>(parent));
        if (!page2->LoadFile(fileName, importer.Separator, importer.HasHeader, importer.Quote)) {
            ShowError(Tr("Die Datei \"%1\" enthält keine Daten, die importiert werden können.").arg(fileName));
            return false;
        }
        if (page2->exec() != QDialog::Accepted)
            return false;
        // Targets without a chosen field, marked by a negative index, are not mapped. Fields count
        // from 0 here and from 1 in the importer: field 0 chosen for target 2 becomes
        // SetFieldMapping(1, TargetColumn(2)).
        for (int t = 0; t < page2->TargetCount(); ++t)
            if (page2->SelectedField(t) >= 0)
                importer.SetFieldMapping(page2->SelectedField(t) + 1, page2->TargetColumn(t));
    }
    try {
        RunWithProgress(parent, importer, fileName);
    } catch (const std::exception& e) {
        LogException(where, QStringLiteral("ImportFile(\"%1\")").arg(fileName), &e);
        ShowError(QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

// What a run did, as its closing message says it.
template <class TImporter>
QString ImportTally(const TImporter& importer)
{
    const QLocale locale;
    // The numbers follow the default locale, so 1234 reads "1.234" in German. After a cancelled
    // run the counts still appear, below the line that says so.
    return (importer.Cancelled() ? Tr("Der Import wurde abgebrochen.") + QLatin1Char('\n') : QString())
           + Tr("Importierte Datensätze: %1, Fehler: %2")
                 .arg(locale.toString(importer.RecordsImported()), locale.toString(importer.Errors()));
}

} // namespace

bool RunUserCatalogImport(QWidget* parent)
{
    TUserCatalogImport importer;
    QString fileName;
    {
        // The importer and the file name are declared outside this block because they are needed
        // after the page has been destroyed.
        std::unique_ptr<TImportUserCatalog1Form> page1(CreateMmkForm<TImportUserCatalog1Form>(parent));
        if (page1->exec() != QDialog::Accepted)
            return false;
        fileName = page1->FileName();
        importer.HasHeader = page1->cHasHeader->isChecked();
        importer.Separator = page1->Getseparator();
        importer.Quote = page1->Getquote();
        importer.FullImport = page1->cFullImport->isChecked();
    }
    if (!MapAndImport<TImportUserCatalog2Form>(parent, importer, fileName, "RunUserCatalogImport"))
        return false;
    const QString text = ImportTally(importer);
    if (importer.Errors() > 0)
        ShowWarning(text);
    else
        ShowMessage(text);
    // False here just for a full import that was cancelled. A cancelled partial import, or a run
    // with errors, still returns true.
    return !(importer.FullImport && importer.Cancelled());
}

bool RunTitlePropertiesImport(QWidget* parent)
{
    TTitlePropertiesImport importer;
    QString fileName;
    {
        std::unique_ptr<TImportTrackProperties1Form> page1(CreateMmkForm<TImportTrackProperties1Form>(parent));
        if (page1->exec() != QDialog::Accepted)
            return false;
        fileName = page1->FileName();
        importer.HasHeader = page1->cHasHeader->isChecked();
        importer.Separator = page1->Getseparator();
        importer.Quote = page1->Getquote();
    }
    if (!MapAndImport<TImportTrackProperties2Form>(parent, importer, fileName, "RunTitlePropertiesImport"))
        return false;
    TQuestion q;
    q.Kind = importer.Errors() > 0 ? TQuestionKind::Warning : TQuestionKind::Information;
    q.Text = ImportTally(importer);
    // One line for each entry of the protocol, in the part of the message that can be unfolded.
    q.ExpandedText = importer.ErrorProtocol().join(QLatin1Char('\n'));
    AskQuestion(q);
    // Unlike the catalog import, success is measured by the records: a run cancelled after 3 of
    // them returns true, a complete run without one returns false.
    return importer.RecordsImported() > 0;
}
