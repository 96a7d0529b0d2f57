/*
 * Shows a notice with a single closing button and stores whether it should appear again.
 * ShowUnlessHidden is the way in: it asks the stored flag, runs the form modally, saves the state
 * of the box and deletes the form.
 */
#include "media/ui/IMAPImissingForm.h"
#include "core/Translator.h"
#include "media/ui/DialogSize.h"

#include "core/Logging.h"
#include "media/BurnOptions.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {

const TTranslator Tr("TIMAPImissingForm");
} // namespace

TIMAPImissingForm::TIMAPImissingForm(QWidget* parent, const QString& name) : TDialogBaseForm(parent, name)
{
    ResizeDialog(this, 444, 280);
    lblDialog->setText(Tr("CD Erstellen (brennen) ist nicht möglich"));
    lblDialogDescription->setText(Tr("Es wurde kein Brenner gefunden, den Melomark verwenden kann. Die Brennfunktion ist daher "
                                     "deaktiviert"));
    Label1 = new QLabel(Tr("Prüfen Sie, ob ein CD-, DVD- oder Blu-ray-Brenner angeschlossen ist und ob Ihr Benutzer auf ihn "
                           "zugreifen darf (unter Debian gehört er dazu zur Gruppe \"cdrom\")."),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setGeometry(16, 84, 412, 90);
    SetAnchors(Label1, akAll);
    cHideDialog = new QCheckBox(Tr("Diesen Hinweis nicht mehr anzeigen"), this);
    cHideDialog->setObjectName(QStringLiteral("cHideDialog"));
    cHideDialog->setGeometry(16, 190, 412, 19);
    SetAnchors(cHideDialog, akLeft | akBottom);
    btnOK->setText(Tr("Schließen"));
    btnCancel->hide();
    // With Cancel hidden, the remaining button takes its place; a hidden widget still knows its
    // position.
    btnOK->move(btnCancel->pos());
}

void TIMAPImissingForm::FormCreate()
{
    TDialogBaseForm::FormCreate();
    SetDialogImage(191);
}

void TIMAPImissingForm::ShowUnlessHidden(QWidget* parent)
{
    // Tested before the form is created, so a notice that is switched off costs nothing more.
    if (HideBurnNotice())
        return;
    // exec runs its own event loop, in which the form can be destroyed along with its parent. The
    // QPointer then turns null and the box must not be read.
    QPointer<TIMAPImissingForm> form = CreateMmkForm<TIMAPImissingForm>(parent);
    form->exec();
    if (!form)
        return;
    try {
        // Stored however the dialog was closed, since the result of exec is not looked at. A
        // failure is logged and the notice simply appears again next time.
        SetHideBurnNotice(form->cHideDialog->isChecked());
    } catch (const std::exception& e) {
        LogException("TIMAPImissingForm", QStringLiteral("Storing HideIMAPI"), &e);
    }
    delete form;
}
