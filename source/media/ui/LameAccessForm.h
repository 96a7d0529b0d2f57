#pragma once
// "LAME Encoder": where the MP3 encoder is. The user picks the file, or lets
// the program look for it beside itself and on the PATH; nothing is
// downloaded: the notice names the Debian package that brings it.
#include "core/ui/DialogBaseForm.h"

class QGroupBox;
class QLabel;
class QLineEdit;

class TLameAccessForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TLameAccessForm(QWidget* parent = nullptr, const QString& name = QStringLiteral("LameAccessForm"));

    QLineEdit* sLamePathA = nullptr;
    QPushButton* btSelect = nullptr;
    QPushButton* btLameInfo = nullptr;
    QLabel* Label3 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QPushButton* Button1 = nullptr;
    QLabel* lStatus = nullptr;

    void btSelectClick();
    void Button1Click();

    // Installs the dialog as TLameAccess::ShowConfigDialog.
    static void Install();

protected:
    void FormCreate() override;
};
