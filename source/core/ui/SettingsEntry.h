#pragma once
// The way windows below the settings dialog open it on one of its pages (the
// commit wizard on the file names, the picture editor on the picture sizes):
// the program installs the opener once the dialog exists. Their buttons are
// enabled only while one is installed.
#include <QString>
#include <functional>

class QWidget;

// page: a page key or sheet name of the dialog ("N1", "tsFilenames");
// focus: a control to focus on that page, or empty. Answers whether the
// dialog was saved.
using TSettingsDialogOpener = std::function<bool(QWidget* parent, const QString& page, const QString& focus)>;
void SetSettingsDialogOpener(TSettingsDialogOpener opener);
bool HasSettingsDialog();
// False without an opener (nothing is shown).
bool OpenSettingsDialog(QWidget* parent, const QString& page, const QString& focus = QString());
