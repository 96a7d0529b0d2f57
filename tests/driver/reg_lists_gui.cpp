// Windows over the user catalog and the delimited-text imports: catalog
// tagging, the two pages of the catalog and title-properties imports and
// their whole runs. Dumps "catalogtag" and "mapping"; steps "import-catalog"
// and "import-props" run an import as the main window does (its pages are
// then the modal windows the next steps act on).
#include "CliRegistry.h"
#include "GuiDriver.h"
#include "core/ui/RootForm.h"
#include "media/ui/ImportRuns.h"
#include "media/ui/ImportTrackProperties2Form.h"
#include "media/ui/ImportUserCatalog1Form.h"
#include "media/ui/ImportUserCatalog2Form.h"
#include "media/ui/UserCatalogTagForm.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// "sep=;" "quote='" "header=1" after the file name.
template <class TPage>
QWidget* OpenMappingPage(const QStringList& a, TGuiRun& run)
{
    run.NeedLibrary();
    const QString file = CliArg(a, 0, "FILE");
    // Tab, double quote and no header line hold for whichever option is not given.
    QChar sep(u'\t'), quote(u'"');
    bool header = false;
    // The options may come in any order; when one is repeated, the last wins. A word that matches
    // none of the three is passed over.
    for (const QString& s : a.mid(1)) {
        // Both "sep=tab" and a bare "sep=" mean the tab. Otherwise only the character after the
        // equals sign counts: "sep=;" has five characters and at(4) is the semicolon. The size
        // test also keeps at(4) within the string.
        if (s.startsWith(QLatin1String("sep=")))
            sep = s.mid(4) == QLatin1String("tab") || s.size() == 4 ? QChar(u'\t') : s.at(4);
        else if (s.startsWith(QLatin1String("quote=")) && s.size() > 6)
            quote = s.at(6);
        else if (s.startsWith(QLatin1String("header=")))
            header = s.mid(7) == QLatin1String("1");
    }
    auto* page = CreateMmkForm<TPage>();
    // When the file is not loaded, the command prints a row and returns no window instead of
    // throwing, so a script can tell a cancelled load from an error.
    if (!page->LoadFile(file, sep, header, quote)) {
        run.Out.row({QStringLiteral("loadfile"), QStringLiteral("cancelled")});
        // The page has not been handed to the caller yet, so it has to be deleted here.
        delete page;
        return nullptr;
    }
    return page;
}

} // namespace

MMK_GUI_WINDOW("TUserCatalogTagForm", "ALBUMID", [](const QStringList& a, TGuiRun& run) -> QWidget* {
    run.NeedLibrary();
    QString albumName;
    // The call also fills albumName through the pointer, so it has to come before LoadTracks,
    // which takes both.
    const QList<TCatalogTitle> titles = TUserCatalogTagger::TitlesOfAlbum(int(CliIntArg(a, 0, "ALBUMID")), &albumName);
    auto* form = CreateMmkForm<TUserCatalogTagForm>();
    form->LoadTracks(albumName, titles);
    return form;
});

// The first pages of both imports are created without NeedLibrary; the second pages ask for the
// library in OpenMappingPage.
MMK_GUI_WINDOW("TImportUserCatalog1Form", "", [](const QStringList&, TGuiRun&) -> QWidget* {
    return CreateMmkForm<TImportUserCatalog1Form>();
});

MMK_GUI_WINDOW("TImportTrackProperties1Form", "", [](const QStringList&, TGuiRun&) -> QWidget* {
    return CreateMmkForm<TImportTrackProperties1Form>();
});

// Both second pages share one opener, which only requires that the form class has a LoadFile
// taking file, separator, header flag and quote in that order.
MMK_GUI_WINDOW("TImportUserCatalog2Form", "FILE [sep=C|tab] [quote=C] [header=0|1]",
               [](const QStringList& a, TGuiRun& run) { return OpenMappingPage<TImportUserCatalog2Form>(a, run); });

MMK_GUI_WINDOW("TImportTrackProperties2Form", "FILE [sep=C|tab] [quote=C] [header=0|1]",
               [](const QStringList& a, TGuiRun& run) { return OpenMappingPage<TImportTrackProperties2Form>(a, run); });

MMK_GUI_STEP("import-catalog", "", [](const QStringList&, TGuiRun& run) {
    run.NeedLibrary();
    // The row is written only after the whole import has returned, so what the steps on its pages
    // print comes out before it.
    run.Out.row({QStringLiteral("import"), RunUserCatalogImport(nullptr) ? QStringLiteral("changed") : QStringLiteral("unchanged")});
});

MMK_GUI_STEP("import-props", "", [](const QStringList&, TGuiRun& run) {
    run.NeedLibrary();
    run.Out.row({QStringLiteral("import"), RunTitlePropertiesImport(nullptr) ? QStringLiteral("changed") : QStringLiteral("unchanged")});
});

MMK_GUI_DUMP("catalogtag", "", [](const QStringList&, TGuiRun& run) {
    auto* form = qobject_cast<TUserCatalogTagForm*>(run.Window());
    if (!form)
        throw CliError(QStringLiteral("no catalog tagging window is open"));
    run.Out.row({QStringLiteral("search"), form->sSearchTextA->text(), form->btSearch->isVisible() ? QStringLiteral("visible")
                                                                                                 : QStringLiteral("hidden")});
    run.Out.row({QStringLiteral("album"), form->sAlbumNameA->text()});
    // One row per entry of the list; the last field is "selected" for the current entry and empty
    // for the others.
    for (int i = 0; i < form->cCDIDA->count(); ++i)
        run.Out.row({QStringLiteral("found"), form->cCDIDA->itemText(i),
                     i == form->cCDIDA->currentIndex() ? QStringLiteral("selected") : QString()});
    for (int i = 0; i < form->Tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = form->Tree->topLevelItem(i);
        // Only a full check mark gives "x"; a partly checked row counts as "-". The texts of all
        // columns follow, so a tree of three columns gives five fields.
        QStringList row{QStringLiteral("row"), item->checkState(0) == Qt::Checked ? QStringLiteral("x") : QStringLiteral("-")};
        for (int c = 0; c < form->Tree->columnCount(); ++c)
            row << item->text(c);
        run.Out.row(row);
    }
    run.Out.row({QStringLiteral("refresh"), form->RefreshRequired() ? QStringLiteral("1") : QStringLiteral("0")});
});

MMK_GUI_DUMP("mapping", "", [](const QStringList&, TGuiRun& run) {
    // The window is tried as a first page, then as a second page, and each has its own set of
    // rows. A window that is neither ends in an error.
    if (auto* page1 = qobject_cast<TImportUserCatalog1Form*>(run.Window())) {
        run.Out.row({QStringLiteral("page1"), page1->FileName(), QString(page1->Getseparator()), QString(page1->Getquote()),
                     page1->sSeparatorA->isVisible() ? QStringLiteral("separator-edit") : QString(),
                     page1->sQuoteA->isVisible() ? QStringLiteral("quote-edit") : QString(),
                     page1->btnOK->isEnabled() ? QStringLiteral("next") : QStringLiteral("-")});
        return;
    }
    auto* page = qobject_cast<TImportUserCatalog2Form*>(run.Window());
    if (!page)
        throw CliError(QStringLiteral("no import page is open"));
    // One row per target. The selected field is printed one higher than its index, so index 0
    // comes out as 1 and an index of -1 would come out as 0.
    for (int t = 0; t < page->TargetCount(); ++t)
        run.Out.row({QStringLiteral("target"), page->TargetList(t)->objectName(), page->TargetColumn(t),
                     page->TargetList(t)->currentText(), QString::number(page->SelectedField(t) + 1)});
    QStringList enabled;
    // Only buttons that a user could press now are listed; those without an object name are left
    // out, as they could not be told apart.
    for (QPushButton* b : page->findChildren<QPushButton*>())
        if (b->isEnabled() && b->isVisible() && !b->objectName().isEmpty())
            enabled << b->objectName();
    // Sorting makes the row independent of the order in which the page created its buttons.
    enabled.sort();
    run.Out.row({QStringLiteral("enabled"), enabled.join(QLatin1Char(','))});
});
