/*
 * Wraps a list of files in a TMP3DataObject and hands it to Qt as a drag or as clipboard contents;
 * Qt then owns the object.
 */
#include "core/ui/DragSource.h"

#include "core/DragData.h"

#include <QClipboard>
#include <QDrag>
#include <QGuiApplication>
#include <QWidget>

int StartFileDrag(QWidget* source, const QStringList& files)
{
    if (!source || files.isEmpty())
        return Qt::IgnoreAction;
    // Not deleted here: Qt frees the drag object once the drag is over.
    auto* drag = new QDrag(source);
    drag->setMimeData(new TMP3DataObject(files));
    return drag->exec(Qt::CopyAction, Qt::CopyAction);
}

bool CopyFilesToClipboard(const QStringList& files)
{
    if (files.isEmpty())
        return false;
    QClipboard* cb = QGuiApplication::clipboard();
    if (!cb)
        return false;
    cb->setMimeData(new TMP3DataObject(files));
    return true;
}
