/*
 * Small helpers for forms: finding the window that should own a dialog, measuring the desktop's
 * panels, selecting combo items by data, choosing a folder and showing the wait cursor.
 */
#include "core/ui/WindowHelpers.h"

#include <QGuiApplication>

#include "core/Logging.h"
#include "core/MainMessages.h"
#include "core/PathUtils.h"
#include "core/ProgramState.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QPointer>
#include <QScreen>
#include <QThread>

QWidget* GetActiveForm()
{
    // Without a widget application there are no windows to ask for; a missing instance fails the
    // cast too.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    return QApplication::activeWindow();
}

QWidget* GetActiveFormHandle()
{
    if (QWidget* w = GetActiveForm())
        return w;
    return qobject_cast<QWidget*>(MainWindowHandle());
}

int GetTaskbarHeight()
{
    QScreen* s = QGuiApplication::primaryScreen();
    if (!s)
        return 0;
    // A screen 1080 high with 1040 available gives 40; a panel at the side takes no height and
    // gives 0.
    return qMax(0, s->geometry().height() - s->availableGeometry().height());
}

bool SelectComboItemByObject(QComboBox* combo, const QVariant& object)
{
    if (!combo)
        return false;
    const int before = combo->currentIndex();
    const int i = combo->findData(object, Qt::UserRole, Qt::MatchExactly);
    if (i >= 0)
        combo->setCurrentIndex(i);
    // A value that isn't found leaves an existing selection as it is; item 0 is only for a combo
    // with none.
    if (combo->currentIndex() < 0 && combo->count() > 0)
        combo->setCurrentIndex(0);
    return combo->currentIndex() != before;
}

bool SelectFolderDialog(QWidget* owner, const QString& title, const QString& startFolder, QString& folder)
{
    folder = startFolder;
    QFileDialog dialog(owner, title, startFolder);
    dialog.setObjectName(QStringLiteral("SelectFolderDialog"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return false;
    // Forward slashes first, then cleanPath drops a trailing one; the cleaned path stays when
    // GetLongFileName answers empty.
    QString path = QDir::cleanPath(QDir::fromNativeSeparators(chosen.first()));
    const QString lng = GetLongFileName(path);
    folder = lng.isEmpty() ? path : lng;
    return true;
}

THourglass::THourglass() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }

THourglass::~THourglass() { QGuiApplication::restoreOverrideCursor(); }
