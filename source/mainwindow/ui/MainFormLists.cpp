// The main window's list exports, statistics, property import, user catalog and CDs.
#include "mainwindow/ui/MainActionHandlers.h"

#include "mainwindow/ui/MainForm.h"

void InstallListActions(TMainForm& form)
{
    (void)form;
}
