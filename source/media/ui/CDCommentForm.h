#pragma once
// "CD Kommentar": a comment for a physical CD (where it is kept), prefilled
// from a running counter and a format; "Zähler einstellen" changes both.
#include "core/ui/DialogBaseForm.h"

class QCheckBox;
class QPlainTextEdit;

class TCDCommentForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TCDCommentForm(QWidget* parent = nullptr, const QString& name = QStringLiteral("CDCommentForm"));

    QPlainTextEdit* mCommentA = nullptr;
    QPushButton* btSetCounter = nullptr;
    QCheckBox* cHideDialog = nullptr;
    // The comment after OK.
    QString Comment() const;

    void btnOKClick();
    void btSetCounterClick();

    // Shows the dialog when Settings/EditBarcodeComment is on; the comment
    // after OK, else empty (cancelled, when given, tells a cancel apart).
    static QString AskComment(QWidget* parent, bool* cancelled = nullptr);

protected:
    void FormCreate() override;

private:
    int m_counter = 1;
    QString m_format;
};
