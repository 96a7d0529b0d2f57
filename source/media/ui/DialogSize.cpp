/*
 * Resizes the dialog, then sends it a resize event with the old and the actually reached size.
 */
#include "media/ui/DialogSize.h"

#include <QCoreApplication>
#include <QResizeEvent>
#include <QWidget>

void ResizeDialog(QWidget* dialog, int width, int height)
{
    const QSize old = dialog->size();
    dialog->resize(width, height);
    QResizeEvent event(dialog->size(), old);
    QCoreApplication::sendEvent(dialog, &event);
}
