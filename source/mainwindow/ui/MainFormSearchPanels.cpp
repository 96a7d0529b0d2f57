// The main window's search box, flex filter and file-system panel commands.
#include "mainwindow/ui/MainActionHandlers.h"

#include "mainwindow/ui/MainForm.h"

void InstallSearchPanelActions(TMainForm& form)
{
    (void)form;
}
