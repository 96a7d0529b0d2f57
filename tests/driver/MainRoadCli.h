#pragma once
// "edit FIELD TEXT" for the main window's details panel; the explorer's
// "edit tree|list …" step hands every other first word here.
#include "GuiDriver.h"

void EditDetailField(const QStringList& args, TGuiRun& run);
