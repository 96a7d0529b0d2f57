/*
 * Asks for a comment on a CD, suggesting a text built from a format and a running counter, and
 * stores the counter for the next disc. AskComment is the entry point: it checks whether asking is
 * switched on, runs the dialog and returns the text. Inside the dialog, m_counter and m_format
 * carry the state from FormCreate through the counter settings to btnOKClick.
 */
#include "media/ui/CDCommentForm.h"
#include "core/Translator.h"
#include "media/ui/DialogSize.h"

#include "core/Logging.h"
#include "media/CDComment.h"
#include "media/ui/CDCommentSettingsForm.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace {

const TTranslator Tr("TCDCommentForm");
} // namespace

TCDCommentForm::TCDCommentForm(QWidget* parent, const QString& name) : TDialogBaseForm(parent, name)
{
    ResizeDialog(this, 444, 300);
    lblDialog->setText(Tr("CD Kommentar"));
    lblDialogDescription->setText(Tr("Erfassen Sie einen Kommentar zur CD, z.B. den Ablageort etc."));
    mCommentA = new QPlainTextEdit(this);
    mCommentA->setObjectName(QStringLiteral("mCommentA"));
    mCommentA->setGeometry(8, 76, 428, 140);
    SetAnchors(mCommentA, akAll);
    btSetCounter = new QPushButton(Tr("Zähler einstellen"), this);
    btSetCounter->setObjectName(QStringLiteral("btSetCounter"));
    // Push buttons in a QDialog are auto-default, so Enter would trigger this one while it has the
    // focus.
    btSetCounter->setAutoDefault(false);
    btSetCounter->setGeometry(8, 222, 130, 25);
    SetAnchors(btSetCounter, akLeft | akBottom);
    cHideDialog = new QCheckBox(Tr("Nicht mehr nachfragen"), this);
    cHideDialog->setObjectName(QStringLiteral("cHideDialog"));
    cHideDialog->setGeometry(150, 225, 280, 19);
    SetAnchors(cHideDialog, akLeft | akBottom);
    btnOK->disconnect();
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btSetCounter, &QPushButton::clicked, this, [this] { btSetCounterClick(); });
}

void TCDCommentForm::FormCreate()
{
    TDialogBaseForm::FormCreate();
    SetDialogImage(60);
    const TCDCommentSettings s = TCDCommentSettings::Load();
    m_counter = s.Counter;
    m_format = s.Format;
    mCommentA->setPlainText(FormatCDComment(m_format, m_counter));
}

QString TCDCommentForm::Comment() const
{
    return mCommentA->toPlainText();
}

// The counter moves on with an accepted comment, not with a cancelled one: if the text was
// suggested with 7, 8 is stored. A failed save is logged and the comment still counts.
void TCDCommentForm::btnOKClick()
{
    TCDCommentSettings s;
    s.Counter = m_counter + 1;
    s.Format = m_format;
    try {
        s.SaveCounter();
    } catch (const std::exception& e) {
        LogException("TCDCommentForm", QStringLiteral("btnOKClick"), &e);
    }
    accept();
}

void TCDCommentForm::btSetCounterClick()
{
    QPointer<TCDCommentSettingsForm> form = CreateMmkForm<TCDCommentSettingsForm>(this);
    form->SetFmt(m_format);
    form->SetNr(m_counter);
    const bool ok = form->exec() == QDialog::Accepted;
    // The form can be destroyed while exec runs, possibly along with this dialog, so no member is
    // touched after that.
    if (!form)
        return;
    if (ok) {
        m_format = form->Fmt();
        m_counter = form->Nr();
        // Builds the suggestion anew, replacing whatever was typed so far.
        mCommentA->setPlainText(FormatCDComment(m_format, m_counter));
        TCDCommentSettings s;
        // Stored without adding one, since no comment has used the number yet. Setting 20 stores
        // 20 at once, even if this dialog is cancelled later; OK then stores 21.
        s.Counter = m_counter;
        s.Format = m_format;
        try {
            s.SaveCounter();
        } catch (const std::exception& e) {
            LogException("TCDCommentForm", QStringLiteral("btSetCounterClick"), &e);
        }
    }
    delete form;
}

// An empty result can mean a cancel, an empty comment or a dialog that is switched off. The
// cancelled flag separates the first from the others; it may be null.
QString TCDCommentForm::AskComment(QWidget* parent, bool* cancelled)
{
    if (cancelled)
        *cancelled = false;
    if (!TCDCommentSettings::Load().Edit)
        return QString();
    QPointer<TCDCommentForm> form = CreateMmkForm<TCDCommentForm>(parent);
    const bool ok = form->exec() == QDialog::Accepted;
    // Set before the null check, so a form destroyed during exec is reported as a cancel.
    if (cancelled)
        *cancelled = !ok;
    if (!form)
        return QString();
    const QString comment = ok ? form->Comment() : QString();
    TCDCommentSettings s;
    // Stored after a cancel too: ticking the box and cancelling also stops later questions.
    s.Edit = !form->cHideDialog->isChecked();
    try {
        s.SaveEdit();
    } catch (const std::exception& e) {
        LogException("TCDCommentForm", QStringLiteral("Storing EditBarcodeComment"), &e);
    }
    delete form;
    return comment;
}
