#pragma once
// Questions windows ask about the desktop and small services around forms:
// the active window, the panel height, combo selection by data, the folder
// chooser.
#include <QString>
#include <QVariant>

class QComboBox;
class QWidget;

// The active top-level window of the program, or nullptr.
QWidget* GetActiveForm();
// The owner for the program's message boxes: the active window, else the
// main window, else nullptr (no owner).
QWidget* GetActiveFormHandle();
// Height of the desktop's panels on the primary screen (screen height less
// the available height); 0 when there is none.
int GetTaskbarHeight();
// Selects the first item whose data (Qt::UserRole) equals the value; when
// none is selected afterwards, item 0. True when the selection changed.
bool SelectComboItemByObject(QComboBox* combo, const QVariant& object);
// Lets the user pick an existing folder, starting in startFolder. True and the
// chosen folder (with "/" separators, no trailing "/") on confirmation; a
// cancelled dialog answers false and leaves folder at startFolder.
bool SelectFolderDialog(QWidget* owner, const QString& title, const QString& startFolder, QString& folder);
// The hourglass while a window works: set on construction, restored when it
// goes out of scope (also on an exception).
class THourglass {
public:
    THourglass();
    ~THourglass();
    THourglass(const THourglass&) = delete;
    THourglass& operator=(const THourglass&) = delete;
};
// RemovePendingMessages lives with the messages (core/MainMessages.h).
#include "core/MainMessages.h"
