#pragma once
// The two encoder pages that the transcoding, export and burn dialogs share:
// "LAME encoder" with the quality list and "Benutzerdefiniert" with a command
// line, a file extension and the preset menu.
#include <QRect>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;
class TDefaultEncoder;

class TEncoderPages {
public:
    // aboutButton is the object name of the "Über LAME" button.
    TEncoderPages(QWidget* parent, const QRect& geometry, const char* aboutButton);

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabLame = nullptr;
    QWidget* TabUser = nullptr;
    QComboBox* cLameQuality = nullptr;
    QPushButton* btAboutLame = nullptr;
    QLineEdit* sCommandLine = nullptr;
    QLineEdit* sExtension = nullptr;
    TDefaultEncoder* Presets = nullptr;

    // Shows a stored quality (none when out of the list) without rebuilding
    // the command line.
    void LoadQuality(int index);
    // 0 the LAME page, 1 user-defined.
    int Page() const;
    void SetPage(int page);
    // The LAME command line of the chosen quality into the command line and
    // "mp3" into the extension; nothing without a chosen quality.
    void QualityChanged();
};

// Opens the LAME project's home page.
void OpenLameHomePage();
