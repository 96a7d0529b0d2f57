#pragma once
// The open-with sub-menu: one entry per application the desktop associates
// with a file type, the user's default first.
#include "sync/ShellIntegration.h"

class QMenu;

// Replaces the menu's entries by the applications for the extension; a click
// runs TShellIntegration::OpenWithItem. Answers the number of entries.
int FillOpenWithMenu(TShellIntegration& shell, QMenu* menu, const QString& extension);
