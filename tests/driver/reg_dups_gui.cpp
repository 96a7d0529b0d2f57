// The duplicate windows under "mmkcli gui".
//
//   open TDuplicatesForm [md5|puid|names]   the explorer; it reads after 100 ms ("wait 150")
//   open TArchiveDuplicatesForm DEST ID…    the archive dialog over those titles
//   open TDuplicateTracksfinderForm         the same-name finder's options
//   dups-check ID…                          check titles
//   dups-focus ID                           focus a title
//   dump dups                               "group|KEY|COUNT|hidden", "title|ID|CHECKED|FILE",
//                                           "action|NAME|enabled|text", "status|TEXT"
#include "CliEngine.h"
#include "GuiDriver.h"
#include "core/Language.h"
#include "core/ui/RootForm.h"
#include "maintenance/ui/ArchiveDuplicatesForm.h"
#include "maintenance/ui/DuplicateTracksfinderForm.h"
#include "maintenance/ui/DuplicatesForm.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QTreeWidget>

namespace {

TDuplicatesForm* Dups(TGuiRun& run)
{
    auto* f = qobject_cast<TDuplicatesForm*>(run.Window());
    if (!f)
        f = run.Window() ? run.Window()->findChild<TDuplicatesForm*>() : nullptr;
    if (!f)
        throw CliError(QStringLiteral("no duplicate explorer"));
    return f;
}

} // namespace

MMK_GUI_WINDOW("TDuplicatesForm", "[md5|puid|names]", [](const QStringList& a, TGuiRun& run) -> QWidget* {
    run.NeedLibrary();
    InitLanguage();
    const QString m = a.value(0, QStringLiteral("md5"));
    const TDupMode mode = m == QLatin1String("puid")    ? TDupMode::Fingerprint
                          : m == QLatin1String("names") ? TDupMode::Names
                                                        : TDupMode::Checksum;
    auto* f = CreateMmkForm<TDuplicatesForm>();
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->PlayFile = [&run](const QString& file) { run.Out.row({QStringLiteral("play"), file}); };
    f->StopPlaying = [&run] { run.Out.row({QStringLiteral("stop")}); };
    f->StartSearch(mode);
    return f;
});

MMK_GUI_WINDOW("TArchiveDuplicatesForm", "DEST ID…", [](const QStringList& a, TGuiRun& run) -> QWidget* {
    run.NeedLibrary();
    InitLanguage();
    TDupSearchOptions o;
    o.HideAccepted = false;
    QList<TDupTitle> titles;
    for (const TDupGroup& g : TDupSearch::Read(o))
        for (const TDupTitle& t : g.Titles)
            if (a.mid(1).contains(QString::number(t.TrackId)))
                titles << t;
    auto* f = CreateMmkForm<TArchiveDuplicatesForm>();
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->SetTitles(titles);
    f->cTargetDir->setEditText(a.value(0));
    return f;
});

MMK_GUI_WINDOW("TDuplicateTracksfinderForm", "", [](const QStringList&, TGuiRun& run) -> QWidget* {
    run.NeedLibrary();
    InitLanguage();
    auto* f = CreateMmkForm<TDuplicateTracksfinderForm>();
    f->setAttribute(Qt::WA_DeleteOnClose);
    return f;
});

MMK_GUI_STEP("dups-check", "ID…", [](const QStringList& a, TGuiRun& run) {
    TDuplicatesForm* f = Dups(run);
    for (const QString& id : a)
        f->SetMarked(CliEngine::ToInt(QStringLiteral("ID"), id), true);
});

MMK_GUI_STEP("dups-focus", "ID", [](const QStringList& a, TGuiRun& run) {
    Dups(run)->FocusTitle(CliEngine::I(a, 0, "ID"));
});

MMK_GUI_DUMP("dups", "", [](const QStringList&, TGuiRun& run) {
    TDuplicatesForm* f = Dups(run);
    for (int g = 0; g < f->Tree->topLevelItemCount(); ++g) {
        QTreeWidgetItem* gi = f->Tree->topLevelItem(g);
        run.Out.row({QStringLiteral("group"), QString::fromUtf8(f->Groups().value(g).Key), QString::number(gi->childCount()),
                     gi->isHidden() ? QStringLiteral("hidden") : QString()});
        for (int i = 0; i < gi->childCount(); ++i)
            run.Out.row({QStringLiteral("title"), gi->child(i)->data(0, Qt::UserRole + 1).toString(),
                         gi->child(i)->checkState(0) == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0"), gi->child(i)->text(17)});
    }
    for (QAction* a : f->findChildren<QAction*>())
        if (a->objectName().startsWith(QLatin1String("ac")))
            run.Out.row({QStringLiteral("action"), a->objectName(), a->isEnabled() ? QStringLiteral("1") : QStringLiteral("0"), a->text()});
    run.Out.row({QStringLiteral("status"), f->labelStatus->text()});
});
