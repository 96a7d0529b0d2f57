// The main window in the notification area: "Anwendung in Infobereich
// minimieren" hides the window and shows the tray icon; a double click on
// the icon or its menu's "Wiederherstellen" brings the window back and hides
// the icon. Without a notification area (no tray host on the desktop) the
// entries get no handler and stay disabled.
#include "mainwindow/ui/MainActionHandlers.h"

#include "core/Logging.h"
#include "core/ui/IconSets.h"
#include "mainwindow/ui/MainForm.h"

#include <QApplication>
#include <QHash>
#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>

namespace {

QHash<TMainForm*, QSystemTrayIcon*>& Icons()
{
    static QHash<TMainForm*, QSystemTrayIcon*> icons;
    return icons;
}

void RestoreFromTray(TMainForm& form)
{
    if (QSystemTrayIcon* icon = Icons().value(&form))
        icon->hide();
    form.show();
    form.raise();
    form.activateWindow();
}

QSystemTrayIcon* TrayIcon(TMainForm& form)
{
    QSystemTrayIcon*& icon = Icons()[&form];
    if (icon)
        return icon;
    QIcon image(LoadProgramIconPixmap(195, 16));
    if (image.isNull())
        image = form.windowIcon();
    icon = new QSystemTrayIcon(image, &form);
    icon->setObjectName(QStringLiteral("TrayIcon1"));
    icon->setToolTip(QStringLiteral("Melomark"));
    icon->setContextMenu(form.Menu(QStringLiteral("PopupMenuSystemTray")));
    QObject::connect(icon, &QSystemTrayIcon::activated, &form, [&form](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::DoubleClick)
            RestoreFromTray(form);
    });
    QObject::connect(&form, &QObject::destroyed, [f = &form] { Icons().remove(f); });
    return icon;
}

void MinimizeToTray(TMainForm& form)
{
    TrayIcon(form)->show();
    form.hide();
}

} // namespace

bool TrayIconShown(TMainForm& form)
{
    const QSystemTrayIcon* icon = Icons().value(&form);
    return icon && icon->isVisible();
}

void InstallTrayActions(TMainForm& form, bool trayAvailable)
{
    if (!trayAvailable)
        return;
    form.SetActionHandler(QStringLiteral("acMinimizeToTray"), [&form] { MinimizeToTray(form); });
    form.SetActionHandler(QStringLiteral("Wiederherstellen2"), [&form] { RestoreFromTray(form); });
}

void InstallTrayActions(TMainForm& form) { InstallTrayActions(form, QSystemTrayIcon::isSystemTrayAvailable()); }
