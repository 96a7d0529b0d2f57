/*
 * Keeps an options dialog with excerpt fields open until its values are valid, and asks about
 * unsaved changes on the way out. OnChanged sets the changed flag; done() is the one gate through
 * which OK and Cancel both pass.
 */
#include "analysis/ui/ExcerptDialog.h"

#include "analysis/ui/ExcerptControls.h"
#include "core/Language.h"
#include "core/QuestionService.h"

TExcerptDialog::TExcerptDialog(QWidget* parent, const QString& name) : TDialogBaseForm(parent, name)
{
    Excerpt = new TExcerptControls(this, 16, 84);
    Excerpt->OnChanged = [this] { m_changed = true; };
}

void TExcerptDialog::ShowInvalidValue()
{
    MessageBoxQuestion(MmkTr("Bitte geben Sie einen gültigen Wert ein!"), TQuestionKind::Error, {qbOK});
}

bool TExcerptDialog::CheckValues()
{
    if (Excerpt->Validate()) {
        ShowInvalidValue();
        return false;
    }
    return true;
}

void TExcerptDialog::done(int result)
{
    if (result == QDialog::Accepted) {
        if (!CheckValues())
            return;
        TDialogBaseForm::done(result);
        return;
    }
    if (m_changed && !m_asking) {
        // The question runs its own event loop; m_asking keeps a close request arriving in it from
        // asking a second time.
        m_asking = true;
        const int answer = MessageBoxQuestion(MmkTr("Möchten Sie die Änderungen speichern?"), TQuestionKind::Confirmation,
                                              {qbYes, qbNo, qbCancel});
        m_asking = false;
        if (answer == qbCancel)
            return;
        if (answer == qbYes) {
            if (!CheckValues())
                return;
            TDialogBaseForm::done(QDialog::Accepted);
            return;
        }
    }
    TDialogBaseForm::done(result);
}
