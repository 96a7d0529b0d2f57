#pragma once
// The notice that discs cannot be burned here (no recorder that libburn can
// use), with a box that keeps it from showing again.
#include "core/ui/DialogBaseForm.h"

class QCheckBox;
class QLabel;

class TIMAPImissingForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TIMAPImissingForm(QWidget* parent = nullptr, const QString& name = QStringLiteral("IMAPImissingForm"));

    QLabel* Label1 = nullptr;
    QCheckBox* cHideDialog = nullptr;

    // Shows the notice unless it was switched off; stores the box on close.
    static void ShowUnlessHidden(QWidget* parent);

protected:
    void FormCreate() override;
};
