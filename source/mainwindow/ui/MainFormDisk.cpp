// The main window's library-to-disk commands.
#include "mainwindow/ui/MainActionHandlers.h"

#include "mainwindow/ui/MainForm.h"

void InstallDiskActions(TMainForm& form)
{
    (void)form;
}
