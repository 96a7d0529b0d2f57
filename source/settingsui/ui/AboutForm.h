#pragma once
// The about box: the program's version and date, the versions of the
// libraries it runs with, the credits, the log file and (when the program
// offers it) the version check.
#include "core/ui/DialogBaseForm.h"

#include <functional>

class QLabel;
class QStackedWidget;

class TAboutForm : public TDialogBaseNoScaleForm {
    Q_OBJECT
public:
    explicit TAboutForm(QWidget* parent = nullptr);

    // "Name|Version" lines as the library page shows them.
    QStringList VersionLines() const;
    void ShowLibraries(bool show);

    QStackedWidget* Pages = nullptr;
    QWidget* Page1 = nullptr;
    QWidget* Page2 = nullptr;
    QLabel* lVersionNumber = nullptr;
    QLabel* lversionDate = nullptr;
    QPushButton* btShowLogfile = nullptr;
    QPushButton* Button1 = nullptr;

    // Starts a version check asked for by the user; the button shows only
    // while one is installed.
    static std::function<void()> CheckVersion;
    // Opens a file in the desktop's viewer (the driver records it).
    static std::function<bool(const QString& file)> OpenFile;

private:
    void ShowLogfile();
    QList<QPair<QString, QString>> m_versions;
};
