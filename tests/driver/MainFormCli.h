#pragma once
// The main window that a "mmkcli gui" run drives: the window of the run or
// one of its parents, else any open main window.
#include "GuiDriver.h"
#include "mainwindow/ui/MainForm.h"

#include <QApplication>

inline TMainForm* GuiMainForm(TGuiRun& run)
{
    for (QWidget* p = run.Window(); p; p = p->parentWidget())
        if (auto* f = qobject_cast<TMainForm*>(p))
            return f;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<TMainForm*>(top))
            return f;
    throw CliError(QStringLiteral("no main window is open"));
}
