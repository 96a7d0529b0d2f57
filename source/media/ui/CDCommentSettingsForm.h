#pragma once
// "Zähler einstellen": the counter of the CD comments and their format, in
// which "%" stands for the counter; a preview shows the result. A counter
// that is not a whole number of 0 or more is marked and keeps the dialog open.
#include "core/ui/DialogBaseForm.h"

class QLabel;
class QLineEdit;

class TCDCommentSettingsForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TCDCommentSettingsForm(QWidget* parent = nullptr, const QString& name = QStringLiteral("CDCommentSettingsForm"));

    QLineEdit* sCounter = nullptr;
    QLineEdit* sFormatA = nullptr;
    QLabel* sPreviewA = nullptr;

    // The format with "%d" where the counter goes.
    QString Fmt() const;
    void SetFmt(const QString& format);
    int Nr() const { return m_nr; }
    void SetNr(int nr);

    bool ValidateCounter();
    void UpdatePreview();

protected:
    bool FormCloseQuery() override;
    void done(int result) override;

private:
    int m_nr = 0;
};
