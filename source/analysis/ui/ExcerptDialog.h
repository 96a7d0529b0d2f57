#pragma once
// The base of the two excerpt option dialogs: their changed flag, the check
// of the values on OK ("Bitte geben Sie einen gültigen Wert ein!" keeps the
// dialog open) and the question on closing with changes ("Möchten Sie die
// Änderungen speichern?": Yes acts as OK, No closes, Cancel stays).
#include "core/ui/DialogBaseForm.h"

class TExcerptControls;

class TExcerptDialog : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TExcerptDialog(QWidget* parent, const QString& name);

    bool Changed() const { return m_changed; }
    void SetChanged(bool on) { m_changed = on; }
    // Checks every value; false after telling the user about the first wrong one.
    virtual bool CheckValues();

    TExcerptControls* Excerpt = nullptr;

protected:
    void done(int result) override;
    // Shows the error of a wrong value.
    static void ShowInvalidValue();

private:
    bool m_changed = false;
    bool m_asking = false;
};
