#pragma once
// "Liedtext bearbeiten": the modal editor of one title's lyrics. Closing it
// with Escape or Cancel after a change asks whether to keep the change.
#include "core/ui/DialogBaseForm.h"

class QPlainTextEdit;

class TEditLyricsForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TEditLyricsForm(QWidget* parent = nullptr);

    // Fills the memo and clears the modified mark.
    void SetLyrics(const QString& text);
    QString GetLyrics() const;
    bool Modified() const { return m_modified; }
    // Escape and Cancel: after a change asks whether to keep it (Yes closes
    // with OK, No without, Cancel stays).
    void reject() override;

    QPlainTextEdit* mLyrics = nullptr;

protected:
    void FormCreate() override;

private:
    bool m_modified = false;
};
