/*
 * Edits a text in a plain memo and uses m_modified to decide whether closing needs a question. The
 * caller fills it with SetLyrics, runs the dialog and fetches the text with GetLyrics after OK.
 */
#include "online/ui/EditLyricsForm.h"

#include "core/QuestionService.h"
#include "core/Translator.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

const TTranslator Tr("TEditLyricsForm");
} // namespace

TEditLyricsForm::TEditLyricsForm(QWidget* parent) : TDialogBaseForm(parent, QStringLiteral("EditLyricsForm"))
{
    setWindowTitle(Tr("Liedtext bearbeiten"));
    lblDialog->setText(Tr("Liedtext bearbeiten"));
    lblDialogDescription->setText(Tr("Hier können Sie den Text des Liedes bearbeiten"));
    mLyrics = new QPlainTextEdit(this);
    mLyrics->setObjectName(QStringLiteral("mLyrics"));
    mLyrics->setLineWrapMode(QPlainTextEdit::NoWrap);
    mLyrics->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mLyrics->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mLyrics->setGeometry(8, 70, 428, 250);
    // Any edit sets the mark, and undoing it does not clear it again.
    connect(mLyrics, &QPlainTextEdit::textChanged, this, [this] { m_modified = true; });
}

void TEditLyricsForm::FormCreate()
{
    TDialogBaseForm::FormCreate();
    SetDialogImage(74);
}

void TEditLyricsForm::SetLyrics(const QString& text)
{
    mLyrics->setPlainText(text);
    // Must follow setPlainText, whose textChanged signal has just set the mark.
    m_modified = false;
}

QString TEditLyricsForm::GetLyrics() const { return mLyrics->toPlainText(); }

void TEditLyricsForm::reject()
{
    if (m_modified) {
        const int answer = MessageBoxQuestion(Tr("Möchten Sie die Änderungen speichern?"), TQuestionKind::Confirmation, {qbYes, qbNo, qbCancel});
        // Returning without the base call keeps the dialog open with the text untouched.
        if (answer == qbCancel)
            return;
        if (answer == qbYes) {
            accept();
            return;
        }
    }
    TDialogBaseForm::reject();
}
