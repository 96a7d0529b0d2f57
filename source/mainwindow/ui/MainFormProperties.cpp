// The main window's album, title, artist and folder properties.
#include "mainwindow/ui/MainActionHandlers.h"

#include "mainwindow/ui/MainForm.h"

void InstallPropertyActions(TMainForm& form)
{
    (void)form;
}
