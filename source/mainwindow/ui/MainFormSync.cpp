// The main window's device and sync commands.
#include "mainwindow/ui/MainActionHandlers.h"

#include "mainwindow/ui/MainForm.h"

void InstallSyncActions(TMainForm& form)
{
    (void)form;
}
