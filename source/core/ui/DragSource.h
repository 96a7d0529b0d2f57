#pragma once
// Handing files to other programs from a view: a drag, or the clipboard.
#include <QStringList>

class QWidget;

// Starts a copy drag of the files from the view; returns the drop action
// taken (Qt::IgnoreAction when nothing was dropped or the list is empty).
int StartFileDrag(QWidget* source, const QStringList& files);
// Places the files on the clipboard; nothing happens without files. True when
// the clipboard took them.
bool CopyFilesToClipboard(const QStringList& files);
