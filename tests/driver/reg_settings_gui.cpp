// The settings dialog in "mmkcli gui":
//
//   open TSettingsForm [PAGEKEY]   the dialog on the library of the data folder
//                                  (the main window's "acSettings" opens it too)
// Dumps:  settings-pages           page|KEY|GROUP|CAPTION|VISIBLE|CURRENT
//         settings-keys            setting|KEY|CONTROL|SHOWN VALUE (secrets as ***)
//         settings-hits            hit|CONTROL (what the quick filter marks)
//         settings-state           state|MODIFIED|DISPLAYMODIFIED|APPLY|REFRESHTREE|PAGE|FOCUS
// A library update's log that would open in the desktop's viewer prints
// "openlog|FILE".
#include "CliText.h"
#include "CliEngine.h"
#include "GuiDriver.h"
#include "core/Language.h"
#include "core/ui/RootForm.h"
#include "core/ui/SettingsEntry.h"
#include "database/Settings.h"
#include "settingsui/SettingsBindings.h"
#include "settingsui/ui/SettingsForm.h"

#include <QApplication>
#include <QPushButton>
#include <memory>

using CliEngine::Bit;

namespace {

std::unique_ptr<TSettings> g_model;

void NeedModel(TGuiRun& run)
{
    run.NeedLibrary();
    if (GlobalSettings())
        return;
    g_model = std::make_unique<TSettings>();
    if (g_model->InitFailed)
        throw CliError(g_model->InitMessage);
}

TSettingsForm* FindDialog(TGuiRun& run)
{
    if (auto* d = qobject_cast<TSettingsForm*>(run.Window()))
        return d;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<TSettingsForm*>(top); d && d->isVisible())
            return d;
    return nullptr;
}

TSettingsForm& Dialog(TGuiRun& run)
{
    TSettingsForm* d = FindDialog(run);
    if (!d)
        throw TGuiNotHere(QStringLiteral("the settings dialog is not open"));
    return *d;
}


// Without the main window, windows that open the dialog on a page get it
// over themselves, on the library the run has open.
struct TDriverOpener {
    TDriverOpener()
    {
        SetSettingsDialogOpener([](QWidget* parent, const QString& page, const QString& focus) {
            // The window that asks has the library open; the model may be
            // missing (no main window loaded one).
            std::unique_ptr<TSettings> own;
            if (!GlobalSettings()) {
                own = std::make_unique<TSettings>();
                if (own->InitFailed)
                    throw CliError(own->InitMessage);
            }
            std::unique_ptr<TSettingsForm> d(CreateMmkForm<TSettingsForm>(parent));
            d->show();
            d->SelectPage(page);
            if (QWidget* w = d->Control(focus))
                w->setFocus();
            return d->exec() == QDialog::Accepted;
        });
    }
} g_opener;

} // namespace

MMK_GUI_WINDOW("TSettingsForm", "[PAGEKEY]", [](const QStringList& a, TGuiRun& run) -> QWidget* {
    NeedModel(run);
    CliOut* out = &run.Out;
    TSettingsForm::OpenLog = [out](const QString& file) {
        out->row({QStringLiteral("openlog"), file});
        out->stream().flush();
    };
    auto* form = CreateMmkForm<TSettingsForm>(nullptr);
    QObject::connect(form, &QObject::destroyed, [] { g_model.reset(); });
    form->show();
    if (!a.isEmpty() && !form->SelectPage(a.first()))
        throw CliError(QStringLiteral("no settings page %1").arg(a.first()));
    return form;
});

MMK_GUI_DUMP("settings-pages", "", [](const QStringList&, TGuiRun& run) {
    for (const TSettingsForm::TPageState& p : Dialog(run).PageStates())
        run.Out.row({QStringLiteral("page"), p.Key, p.Group, p.Caption, Bit(p.Visible), Bit(p.Current)});
});

MMK_GUI_DUMP("settings-keys", "", [](const QStringList&, TGuiRun& run) {
    const TSettingsForm& d = Dialog(run);
    const TShownValues shown = d.ShownValues();
    for (const TSettingBinding& b : SettingBindings()) {
        const QVariant v = b.Rule == TBindRule::Derived ? shown.value(b.key()) : shown.value(b.firstControl());
        run.Out.row({QStringLiteral("setting"), b.key(), QString::fromLatin1(b.Control), ShownText(b, v)});
    }
});

MMK_GUI_DUMP("settings-hits", "", [](const QStringList&, TGuiRun& run) {
    for (const QString& c : Dialog(run).FilterHits())
        run.Out.row({QStringLiteral("hit"), c});
});

MMK_GUI_DUMP("settings-state", "", [](const QStringList&, TGuiRun& run) {
    const TSettingsForm& d = Dialog(run);
    QWidget* focus = QApplication::focusWidget();
    run.Out.row({QStringLiteral("state"), Bit(d.Modified()), Bit(d.DisplayModified()),
                 Bit(d.Find<QPushButton>(QStringLiteral("btApply"))->isEnabled()), Bit(d.RefreshTreeOnClose()), d.CurrentPageKey(),
                 focus ? focus->objectName() : QString()});
});
