// "Externer Player": the open-with sub-menus of the "Player" menu and of the
// track list's pop-up offer the applications the desktop associates with the
// focused title's file type; the chosen one opens the selected titles and
// becomes the repeat action (F4).
#include "mainwindow/ui/MainActionHandlers.h"

#include "core/Logging.h"
#include "core/MmkActions.h"
#include "explorer/VirtualTree.h"
#include "explorer/MP3Explorer.h"
#include "explorer/ui/ExplorerHostForm.h"
#include "mainwindow/ui/MainCommands.h"
#include "mainwindow/ui/MainForm.h"
#include "sync/ShellIntegration.h"
#include "sync/ui/OpenWithMenu.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QObject>

#include <memory>

namespace {

// One shell integration per sub-menu: each keeps the entries it was filled with.
struct TOpenWithMenus : QObject {
    TShellIntegration Player, List;
};

// The extension of the track list's focused title, "" without one.
QString FocusedExtension(TMainForm& form)
{
    TMP3Explorer* e = MainExplorer(form);
    TExplorerNode* n = e ? e->List()->Focused() : nullptr;
    if (!n || !n->Track)
        return {};
    const QString suffix = QFileInfo(n->Track->FileName).suffix();
    return suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
}

void Connect(TMainForm& form, TShellIntegration& shell)
{
    shell.OnGetFiles = [&form] {
        QStringList files;
        if (TMP3Explorer* e = MainExplorer(form))
            e->GetSelectedFileNames(files);
        return files;
    };
    shell.OnItemClick = [&form, &shell](const QString& caption, int index) {
        TMainCommands* c = TMainCommands::Of(form);
        if (!c)
            return;
        // The repeat runs the same application on the selection of its time.
        const TOpenWithEntry entry = shell.Entries().value(index);
        c->SetMMKAction(new TMmkPlayExternalAction(caption, index, [&form, entry](int) {
            QStringList files;
            if (TMP3Explorer* e = MainExplorer(form))
                e->GetSelectedFileNames(files);
            TShellIntegration::StartEntry(entry, files);
        }));
    };
}

// Fills the sub-menu for the focused title and enables it when it got entries.
void Fill(TMainForm& form, TShellIntegration& shell, const QString& entry)
{
    QMenu* menu = form.Menu(entry);
    QAction* a = form.EntryAction(entry);
    if (!menu || !a)
        return;
    const QString extension = FocusedExtension(form);
    const int count = extension.isEmpty() ? 0 : FillOpenWithMenu(shell, menu, extension);
    if (extension.isEmpty())
        menu->clear();
    a->setEnabled(count > 0);
}

} // namespace

void InstallOpenWithActions(TMainForm& form)
{
    auto* menus = new TOpenWithMenus;
    menus->setParent(&form);
    menus->setObjectName(QStringLiteral("OpenWithMenus"));
    Connect(form, menus->Player);
    Connect(form, menus->List);
    form.DeclareSubmenu(QStringLiteral("mnExternalPlayer2"));
    form.DeclareSubmenu(QStringLiteral("mnExternalPlayer"));
    form.SetMenuOpener(QStringLiteral("Player1"), [&form, menus] { Fill(form, menus->Player, QStringLiteral("mnExternalPlayer2")); });
    form.SetMenuOpener(QStringLiteral("PopupMenuList"), [&form, menus] { Fill(form, menus->List, QStringLiteral("mnExternalPlayer")); });
    if (TMainCommands* c = TMainCommands::Of(form))
        c->AddListPopupFiller([&form, menus] {
            Fill(form, menus->List, QStringLiteral("mnExternalPlayer"));
            // The key Ctrl+Shift+E pops up the "Player" menu's sub-menu from the list.
            Fill(form, menus->Player, QStringLiteral("mnExternalPlayer2"));
        });
}
