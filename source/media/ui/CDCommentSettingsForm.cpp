/*
 * Lets the user edit the running CD counter and its format string, with a preview that follows
 * every keystroke. A change in either field reaches UpdatePreview, which first has ValidateCounter
 * turn the counter text into m_nr and then formats m_nr with Fmt. The same check guards both ways
 * out, FormCloseQuery and done, so the caller reads Nr and Fmt after an accepted counter.
 */
#include "media/ui/CDCommentSettingsForm.h"
#include "core/Translator.h"
#include "media/ui/DialogSize.h"

#include "media/CDComment.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const TTranslator Tr("TCDCommentSettingsForm");

QLabel* Caption(QWidget* parent, const QString& text, const QRect& r)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(r);
    return l;
}

} // namespace

TCDCommentSettingsForm::TCDCommentSettingsForm(QWidget* parent, const QString& name) : TDialogBaseForm(parent, name)
{
    ResizeDialog(this, 444, 260);
    lblDialog->setText(Tr("Zähler einstellen"));
    Caption(this, Tr("Zählerstand"), QRect(16, 78, 300, 15));
    sCounter = new QLineEdit(this);
    sCounter->setObjectName(QStringLiteral("sCounter"));
    sCounter->setGeometry(16, 94, 100, 22);
    sCounter->setAutoFillBackground(true);
    Caption(this, Tr("Format-String (Das % Zeichen wird durch den aktuellen Zähler ersetzt)"), QRect(16, 124, 412, 15));
    sFormatA = new QLineEdit(this);
    sFormatA->setObjectName(QStringLiteral("sFormatA"));
    sFormatA->setGeometry(16, 140, 412, 22);
    SetAnchors(sFormatA, akLeft | akTop | akRight);
    Caption(this, Tr("Vorschau"), QRect(16, 170, 300, 15));
    sPreviewA = new QLabel(this);
    sPreviewA->setObjectName(QStringLiteral("sPreviewA"));
    sPreviewA->setGeometry(16, 186, 412, 17);
    SetAnchors(sPreviewA, akLeft | akTop | akRight);
    SetDialogImage(162);
    connect(sCounter, &QLineEdit::textChanged, this, [this] { UpdatePreview(); });
    connect(sCounter, &QLineEdit::editingFinished, this, [this] { ValidateCounter(); });
    connect(sFormatA, &QLineEdit::textChanged, this, [this] { UpdatePreview(); });
}

QString TCDCommentSettingsForm::Fmt() const
{
    return CDCommentFormat(sFormatA->text());
}

void TCDCommentSettingsForm::SetFmt(const QString& format)
{
    sFormatA->setText(CDCommentEditText(format));
}

// setText emits textChanged only when the text differs, so the preview is refreshed explicitly for
// a number that is already shown.
void TCDCommentSettingsForm::SetNr(int nr)
{
    m_nr = nr;
    sCounter->setText(QString::number(nr));
    UpdatePreview();
}

// More than a test: it writes m_nr, recolours the field and sets its "invalid" property. Refused
// text leaves m_nr at 0, so the preview then shows the format with 0, and the focus is pulled back
// to the counter even while the format is being typed.
bool TCDCommentSettingsForm::ValidateCounter()
{
    int n = 0;
    QPalette pal = sCounter->palette();
    if (ParseCDCounter(sCounter->text(), n)) {
        m_nr = n;
        pal.setColor(QPalette::Base, palette().color(QPalette::Base));
        pal.setColor(QPalette::Text, palette().color(QPalette::Text));
        sCounter->setPalette(pal);
        sCounter->setProperty("invalid", false);
        return true;
    }
    m_nr = 0;
    pal.setColor(QPalette::Base, palette().color(QPalette::ToolTipBase));
    pal.setColor(QPalette::Text, Qt::red);
    sCounter->setPalette(pal);
    sCounter->setProperty("invalid", true);
    if (!sCounter->hasFocus())
        sCounter->setFocus();
    return false;
}

void TCDCommentSettingsForm::UpdatePreview()
{
    // Must run before the formatting, which would otherwise use the number of the previous text.
    ValidateCounter();
    sPreviewA->setText(FormatCDComment(Fmt(), m_nr));
}

bool TCDCommentSettingsForm::FormCloseQuery()
{
    return ValidateCounter();
}

void TCDCommentSettingsForm::done(int result)
{
    // Cancel as well: the dialog stays until the counter is fixed.
    if (!ValidateCounter())
        return;
    TDialogBaseForm::done(result);
}
