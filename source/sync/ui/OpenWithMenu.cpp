/*
 * Fills a menu with the applications found for a file extension and ties each entry to its
 * position in the shell object's list.
 */
#include "sync/ui/OpenWithMenu.h"

#include "core/Logging.h"

#include <QAction>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>

namespace {

QIcon ApplicationIcon(const QString& icon)
{
    if (icon.isEmpty())
        return {};
    // A leading slash means an image file; other names are looked up in the icon theme.
    if (icon.startsWith(QLatin1Char('/')))
        return QFileInfo(icon).isFile() ? QIcon(icon) : QIcon();
    return QIcon::fromTheme(icon);
}

} // namespace

int FillOpenWithMenu(TShellIntegration& shell, QMenu* menu, const QString& extension)
{
    if (!menu)
        return 0;
    menu->clear();
    const int count = shell.FillOpenWith(extension);
    const QList<TOpenWithEntry>& entries = shell.Entries();
    for (int i = 0; i < entries.size(); ++i) {
        QAction* a = menu->addAction(ApplicationIcon(entries.at(i).Icon), entries.at(i).Caption);
        a->setObjectName(QStringLiteral("openwith%1").arg(i));
        a->setData(i);
        // The action keeps a reference to shell and an index into its entries, so shell must
        // outlive the menu's actions.
        QObject::connect(a, &QAction::triggered, menu, [&shell, i] { RunLogged([&] { shell.OpenWithItem(i); }); });
    }
    return count;
}
