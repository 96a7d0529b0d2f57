// The batch dialogs and the auto-correct editor under "mmkcli gui":
//   open TUnifyWordingForm|TCodepageConversionForm|TConvertTitlesUTF8Form|TCleanUpTitlesForm|TRenumTracksForm
//        [--node KIND=ID…] [--titles ID,…] [--info TEXT]
//   open TAutoCorrectDetailsForm [TYPE KINDS CASE SEARCH [REPLACE]]
//   open TUserDictionaryForm
//   dump preview     the preview rows: artist|album|title (shown values), and the group caption
//   dump batch       changed=0|1, the dialog's result; scope|TRACKIDS|INFO (the
//                    titles it works on and the text that says which)
//   dump rule        the details dialog's rule: type|kinds|case|search|replace|ok-enabled
//   dump rules       the table's rows: search|replace|case|type|kinds|changed|mark
//   select rules N   focuses row N of the rule table
#include "CliRegistry.h"
#include "CliEngine.h"
#include "GuiDriver.h"
#include "core/Language.h"
#include "editing/ui/AutoCorrectDetailsForm.h"
#include "editing/ui/CleanUpTitlesForm.h"
#include "editing/ui/CodepageConversionForm.h"
#include "editing/ui/RenumTracksForm.h"
#include "editing/ui/UnifyWordingForm.h"
#include "editing/ui/UserDictionaryTree.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

using CliEngine::Bit;

namespace {

// Shared opener of the batch dialogs. It needs no common base class, but T must have TrackIDs,
// lInfo, Changed and the setters used below, or the registrations further down do not compile.
template <typename T>
QWidget* OpenBatch(const QStringList& a, TGuiRun& run)
{
    run.NeedLibrary();
    InitLanguage();
    auto* f = CreateMmkForm<T>();
    f->setAttribute(Qt::WA_DeleteOnClose);
    for (int i = 0; i < a.size(); ++i) {
        if (a[i] == QLatin1String("--titles")) {
            // TrackIDs gives access to the dialog's own list, so the IDs are appended there
            // directly, and repeated --titles options add up.
            for (const QString& id : CliArg(a, ++i, "track ids").split(QLatin1Char(','), Qt::SkipEmptyParts))
                f->TrackIDs() << id.toInt();
        } else if (a[i] == QLatin1String("--info")) {
            f->lInfo->setText(CliArg(a, ++i, "text"));
        } else if (a[i] == QLatin1String("--node")) {
            const QString node = CliArg(a, ++i, "KIND=ID");
            const qsizetype eq = node.indexOf(QLatin1Char('='));
            const QString kind = node.left(eq).toLower(), v = node.mid(eq + 1);
            // Each kind has its own setter, so several --node options can describe one scope
            // together. An unknown kind throws before the dialog is returned.
            if (kind == QLatin1String("folder")) f->SetFolderID(v.toInt());
            else if (kind == QLatin1String("artist")) f->SetArtistID(v.toInt());
            else if (kind == QLatin1String("album")) f->SetAlbumID(v.toInt());
            else if (kind == QLatin1String("track")) f->SetTrackID(v.toInt());
            else if (kind == QLatin1String("letters")) f->SetFolderPath(v);
            else throw CliError(QStringLiteral("unknown node kind ") + kind, 2);
        } else {
            throw CliError(QStringLiteral("unknown option ") + a[i], 2);
        }
    }
    // The row is written when the dialog finishes, long after this function has returned. run is
    // held by reference and must therefore outlive the dialog; f is also the context object, so
    // the connection ends when the dialog is destroyed.
    QObject::connect(f, &QDialog::finished, f, [&run, f](int result) {
        run.Out.row({QStringLiteral("closed"), QStringLiteral("result=%1").arg(result), QStringLiteral("changed=%1").arg(f->Changed() ? 1 : 0)});
    });
    return f;
}

MMK_GUI_WINDOW("TUnifyWordingForm", "[--node KIND=ID…] [--titles ID,…] [--info TEXT]", OpenBatch<TUnifyWordingForm>);
MMK_GUI_WINDOW("TCodepageConversionForm", "[--node KIND=ID…] [--titles ID,…] [--info TEXT]", OpenBatch<TCodepageConversionForm>);
MMK_GUI_WINDOW("TConvertTitlesUTF8Form", "[--node KIND=ID…] [--titles ID,…] [--info TEXT]", OpenBatch<TConvertTitlesUTF8Form>);
MMK_GUI_WINDOW("TCleanUpTitlesForm", "[--node KIND=ID…] [--titles ID,…] [--info TEXT]", OpenBatch<TCleanUpTitlesForm>);
MMK_GUI_WINDOW("TRenumTracksForm", "[--node KIND=ID…] [--titles ID,…] [--info TEXT]", OpenBatch<TRenumTracksForm>);

// The lambda names QWidget* as its return type because it would otherwise deduce the type of the
// form. Unlike the batch dialogs, this one is opened without asking for the library.
MMK_GUI_WINDOW("TAutoCorrectDetailsForm", "[TYPE KINDS CASE SEARCH [REPLACE]]", [](const QStringList& a, TGuiRun& run) -> QWidget* {
    InitLanguage();
    auto* f = CreateMmkForm<TAutoCorrectDetailsForm>();
    f->setAttribute(Qt::WA_DeleteOnClose);
    // Four arguments are the least that make up a rule; with fewer they are ignored and the dialog
    // keeps its initial state. a.value(4) gives an empty replacement when REPLACE is left out.
    if (a.size() >= 4)
        f->SetItem(TSearchItem(a[3], CliBoolArg(a, 2, "CASE"), int(CliIntArg(a, 1, "KINDS")), int(CliIntArg(a, 0, "TYPE")), a.value(4)));
    QObject::connect(f, &QDialog::finished, f, [&run](int result) {
        run.Out.row({QStringLiteral("closed"), QStringLiteral("result=%1").arg(result)});
    });
    return f;
});

MMK_GUI_WINDOW("TUserDictionaryForm", "", [](const QStringList&, TGuiRun& run) -> QWidget* {
    run.NeedLibrary();
    InitLanguage();
    auto* f = CreateMmkForm<TUserDictionaryForm>();
    f->setAttribute(Qt::WA_DeleteOnClose);
    return f;
});


// qobject_cast also accepts classes derived from TCodepageConversionForm. It gives null for
// another window or none, which ends in the error. The rows are read from the grid itself, so the
// output is what the dialog shows at this moment.
MMK_GUI_DUMP("preview", "", [](const QStringList&, TGuiRun& run) {
    auto* f = qobject_cast<TCodepageConversionForm*>(run.Window());
    if (!f)
        throw CliError(QStringLiteral("no preview dialog open"));
    run.Out.row({QStringLiteral("caption"), f->GroupBox3->title()});
    for (int i = 0; i < f->PreviewGrid->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = f->PreviewGrid->topLevelItem(i);
        run.Out.row({QStringLiteral("row"), item->text(0), item->text(1), item->text(2)});
    }
});

// Reads the state of the open dialog without changing it. ok tells whether the OK button is
// enabled, so a script can check the form's own validation without closing it.
MMK_GUI_DUMP("batch", "", [](const QStringList&, TGuiRun& run) {
    auto* f = qobject_cast<TUnifyWordingForm*>(run.Window());
    if (!f)
        throw CliError(QStringLiteral("no batch dialog open"));
    run.Out.row({QStringLiteral("batch"), QStringLiteral("changed=") + Bit(f->Changed()), QStringLiteral("ok=") + Bit(f->btnOK->isEnabled())});
    QStringList ids;
    for (int id : f->TrackIDs())
        ids << QString::number(id);
    run.Out.row({QStringLiteral("scope"), ids.join(QLatin1Char(',')), f->lInfo->text()});
});

// Asks the dialog for its rule through GetItem, so the row shows the same object that other
// callers of GetItem receive. The state of the OK button is added behind it.
MMK_GUI_DUMP("rule", "", [](const QStringList&, TGuiRun& run) {
    auto* f = qobject_cast<TAutoCorrectDetailsForm*>(run.Window());
    if (!f)
        throw CliError(QStringLiteral("no rule dialog open"));
    const TSearchItem r = f->GetItem();
    run.Out.row({QStringLiteral("rule"), QString::number(r.SearchType()), QString::number(r.SearchKinds()), Bit(r.CaseSensitive()),
                 r.SearchText(), r.Replacement(), QStringLiteral("ok=") + Bit(f->btnOK->isEnabled())});
});

// Looks at the current window first and then at the visible top-level windows, so the table is
// also found while another dialog is the current one. Hidden forms are passed over. It throws when
// there is none, so callers can use the result without a null test.
TUserDictionaryForm* DictionaryForm(TGuiRun& run)
{
    if (auto* f = qobject_cast<TUserDictionaryForm*>(run.Window()))
        return f;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<TUserDictionaryForm*>(w); f && f->isVisible())
            return f;
    throw CliError(QStringLiteral("no auto-correct table open"));
}

MMK_GUI_DUMP("rules", "", [](const QStringList&, TGuiRun& run) {
    for (const QString& row : DictionaryForm(run)->Table()->Dump())
        run.Out.row({QStringLiteral("rule"), row});
});

// Rows count from 0: with three rules 0 to 2 are valid and 3 throws.
MMK_GUI_STEP("select-rule", "N", [](const QStringList& a, TGuiRun& run) {
    QTreeWidget* t = DictionaryForm(run)->Table()->Tree();
    const int n = int(CliIntArg(a, 0, "row"));
    if (n < 0 || n >= t->topLevelItemCount())
        throw CliError(QStringLiteral("no rule row %1").arg(n));
    // The old selection is cleared first, so that exactly this row is selected afterwards.
    // setCurrentItem moves the focus, but whether it also selects depends on the selection mode of
    // the tree, hence the explicit setSelected.
    t->clearSelection();
    t->setCurrentItem(t->topLevelItem(n));
    t->topLevelItem(n)->setSelected(true);
});

} // namespace
