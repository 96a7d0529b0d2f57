// The cover wizard and the shop dialogs in "mmkcli gui":
//   open TWizardSearchAlbumCoverForm [ALBUMID,…] [--spacing MS] [--web-only TEXT] [--additional]
//        (press WizFinish runs the search; retries are answered "abort")
//   open TSearchAmazonAlbumForm ARTIST ALBUM [ASIN]
//   open TSearchAmazonAlbumResultForm asin|upc|ean CODE
// Dumps:
//   covers   page|N, the check boxes as NAME|0/1|enabled, count|TEXT,
//            sizes|W|H|Q, examples|E1|E2|E3, wait|TEXT, power|ACTION,
//            imported|N, then album|ID|ARTIST|ALBUM|N per searched album
//   amazon   product|ARTIST|TITLE|ASIN (selected marked by *) or
//            disc|TEXT and track|NR|ARTIST|ALBUM|CD|TITLE, edits|ARTIST|ALBUM, ok|0/1
#include "AnalysisCli.h"
#include "CliEngine.h"
#include "CliLibrary.h"
#include "GuiDriver.h"

#include "core/ui/RootForm.h"
#include "online/ui/SearchAmazonAlbumForm.h"
#include "online/ui/SearchAmazonAlbumResultForm.h"
#include "online/ui/WizardSearchAlbumCoverForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using CliEngine::Bit;

namespace {

template <class F>
F* Open(TGuiRun& run, const char* what)
{
    for (QWidget* w = run.Window(); w; w = w->parentWidget())
        if (auto* f = qobject_cast<F*>(w))
            return f;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<F*>(top); f && f->isVisible())
            return f;
    throw TGuiNotHere(QStringLiteral("no %1 is open").arg(QLatin1String(what)));
}


} // namespace

MMK_GUI_WINDOW("TWizardSearchAlbumCoverForm", "[ALBUMID,…] [--spacing MS] [--web-only TEXT] [--additional]",
               [](const QStringList& a, TGuiRun& run) -> QWidget* {
    run.NeedLibrary();
    UseStoredLanguage();
    auto* w = CreateMmkForm<TWizardSearchAlbumCoverForm>();
    for (int i = 0; i < a.size(); ++i) {
        if (a[i] == QLatin1String("--spacing")) {
            const int ms = int(CliIntArg(a, ++i, "spacing"));
            w->ConfigureThread = [ms](TGetAlbumCoverThread& t) {
                t.AmazonGapMs = t.SearchGapMs = t.DownloadGapMs = ms;
                t.CatalogueDelayMs = ms;
            };
        } else if (a[i] == QLatin1String("--web-only")) {
            w->SetWebSearchOnly(true);
            w->SetSearchText(CliArg(a, ++i, "text"));
        } else if (a[i] == QLatin1String("--additional")) {
            w->SetAdditionalWebSearch(true);
        } else {
            for (const QString& id : a[i].split(QLatin1Char(','), Qt::SkipEmptyParts))
                w->AlbumIds << id.toInt();
        }
    }
    w->RetryQuery = [](QWidget*, const QString&, bool& abort) { abort = true; };
    w->show();
    return w;
});

MMK_GUI_DUMP("covers", "", [](const QStringList&, TGuiRun& run) {
    auto* w = Open<TWizardSearchAlbumCoverForm>(run, "cover wizard");
    run.Out.row({QStringLiteral("page"), QString::number(w->GetActivePageIndex())});
    for (QCheckBox* c : {w->cCoverArtArchive, w->cAmazon, w->cLastfm, w->cDiscogs, w->cGoogle, w->cSearchSubset, w->cResize})
        run.Out.row({c->objectName(), Bit(c->isChecked()), c->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled")});
    run.Out.row({QStringLiteral("count"), w->cImageCount->currentText()});
    run.Out.row({QStringLiteral("sizes"), w->sMaxX->text(), w->sMaxY->text(), w->sJpgQiality->text()});
    run.Out.row({QStringLiteral("examples"), w->sExample1->text(), w->sExample2->text(), w->sExample3->text()});
    run.Out.row({QStringLiteral("search"), !w->sGoogleSearch->isHidden() ? QStringLiteral("shown") : QStringLiteral("hidden"), w->sGoogleSearch->text()});
    run.Out.row({QStringLiteral("hint"), w->LabelHint->text()});
    run.Out.row({QStringLiteral("wait"), w->lWait->text()});
    run.Out.row({QStringLiteral("power"), w->PowerActionTaken()});
    run.Out.row({QStringLiteral("imported"), QString::number(w->ImportedCount())});
    for (const QString& line : w->RunLines())
        run.Out.row({QStringLiteral("album"), line});
});

MMK_GUI_WINDOW("TSearchAmazonAlbumForm", "ARTIST ALBUM [ASIN]", [](const QStringList& a, TGuiRun& run) -> QWidget* {
    run.NeedLibrary();
    UseStoredLanguage();
    auto* w = CreateMmkForm<TSearchAmazonAlbumForm>();
    w->show();
    w->Search(CliArg(a, 0, "artist"), CliArg(a, 1, "album"));
    if (a.size() > 2)
        w->SelectASIN(a[2]);
    return w;
});

MMK_GUI_WINDOW("TSearchAmazonAlbumResultForm", "asin|upc|ean CODE", [](const QStringList& a, TGuiRun& run) -> QWidget* {
    run.NeedLibrary();
    UseStoredLanguage();
    const QString kind = CliArg(a, 0, "asin|upc|ean").toLower();
    const int k = kind == QLatin1String("upc") ? 1 : kind == QLatin1String("ean") ? 2 : 0;
    auto* w = CreateMmkForm<TSearchAmazonAlbumResultForm>();
    w->show();
    w->SearchAlbum(CliArg(a, 1, "code").toLatin1(), k);
    return w;
});

MMK_GUI_DUMP("amazon", "", [](const QStringList&, TGuiRun& run) {
    if (auto* r = qobject_cast<TSearchAmazonAlbumResultForm*>(run.Window()); r || !qobject_cast<TSearchAmazonAlbumForm*>(run.Window())) {
        if (!r)
            r = Open<TSearchAmazonAlbumResultForm>(run, "shop dialog");
        for (int i = 0; i < r->ComboBox1->count(); ++i)
            run.Out.row({QStringLiteral("disc"), r->ComboBox1->itemText(i) + (i == r->ComboBox1->currentIndex() ? QStringLiteral(" *") : QString())});
        for (int i = 0; i < r->Tree->topLevelItemCount(); ++i) {
            QStringList row{QStringLiteral("track")};
            for (int c = 0; c < 5; ++c)
                row << r->Tree->topLevelItem(i)->text(c);
            run.Out.row(row);
        }
        run.Out.row({QStringLiteral("edits"), r->sArtist->text(), r->sAlbum->text()});
        run.Out.row({QStringLiteral("ok"), Bit(r->btnOK->isEnabled())});
        return;
    }
    auto* f = Open<TSearchAmazonAlbumForm>(run, "shop dialog");
    for (int i = 0; i < f->Tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = f->Tree->topLevelItem(i);
        run.Out.row({QStringLiteral("product"), item->text(0), item->text(1), item->text(2) + (item == f->Tree->currentItem() ? QStringLiteral(" *") : QString())});
    }
    run.Out.row({QStringLiteral("selected"), f->GetSelectedASIN()});
    run.Out.row({QStringLiteral("ok"), Bit(f->btnOK->isEnabled())});
});
