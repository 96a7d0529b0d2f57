/*
 * Asks for the location of the LAME program, either by a file dialog or by a search, and passes
 * the result to TLameAccess::StorePath() at once, not when the dialog closes. A successful search
 * closes the dialog by itself, while a manual pick leaves it open. Install() connects the dialog
 * to TLameAccess through a hook and has to run before that class can bring it up.
 */
#include "media/ui/LameAccessForm.h"
#include "core/Translator.h"
#include "media/ui/DialogSize.h"

#include "core/Logging.h"
#include "core/QuestionService.h"
#include "core/Registry.h"
#include "core/ui/WindowHelpers.h"
#include "media/LameAccess.h"
#include "media/ui/EncoderPages.h"

#include <QApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace {

const TTranslator Tr("TLameAccessForm");
} // namespace

TLameAccessForm::TLameAccessForm(QWidget* parent, const QString& name) : TDialogBaseForm(parent, name)
{
    ResizeDialog(this, 460, 330);
    lblDialog->setText(Tr("LAME Encoder"));
    lblDialogDescription->setText(Tr("Der LAME Encoder konnte nicht auf Ihrem System gefunden werden. Bitte geben Sie einen gültigen "
                                     "Pfad zu einer Installation von LAME oder einem kompatiblen Encoder an."));
    Label3 = new QLabel(Tr("Melomark liefert den LAME Encoder nicht mit aus. Installieren Sie das Paket \"lame\" Ihrer "
                           "Distribution (z.B. mit \"sudo apt install lame\") oder wählen Sie einen kompatiblen Encoder."),
                        this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setWordWrap(true);
    Label3->setGeometry(8, 76, 444, 48);
    SetAnchors(Label3, akLeft | akTop | akRight);
    sLamePathA = new QLineEdit(this);
    sLamePathA->setObjectName(QStringLiteral("sLamePathA"));
    sLamePathA->setGeometry(8, 132, 340, 22);
    SetAnchors(sLamePathA, akLeft | akTop | akRight);
    btSelect = new QPushButton(Tr("Auswählen"), this);
    btSelect->setObjectName(QStringLiteral("btSelect"));
    // In a dialog, push buttons react to the Enter key by default. This is switched off so that
    // Enter in the path field does not open the file dialog; the search and info buttons are
    // treated alike.
    btSelect->setAutoDefault(false);
    btSelect->setGeometry(354, 131, 98, 24);
    SetAnchors(btSelect, akTop | akRight);
    GroupBox1 = new QGroupBox(Tr(" Automatische Suche "), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 166, 444, 74);
    SetAnchors(GroupBox1, akLeft | akTop | akRight);
    Button1 = new QPushButton(Tr("Suche Starten"), GroupBox1);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setAutoDefault(false);
    Button1->setGeometry(12, 24, 120, 25);
    lStatus = new QLabel(GroupBox1);
    lStatus->setObjectName(QStringLiteral("lStatus"));
    lStatus->setWordWrap(true);
    lStatus->setGeometry(140, 20, 296, 48);
    btLameInfo = new QPushButton(Tr("Über LAME"), this);
    btLameInfo->setObjectName(QStringLiteral("btLameInfo"));
    btLameInfo->setAutoDefault(false);
    btLameInfo->setGeometry(8, height() - 37, 100, 25);
    SetAnchors(btLameInfo, akLeft | akBottom);
    btnOK->setText(Tr("Schließen"));
    btnCancel->hide();
    // With the cancel button hidden, the remaining button takes over its place. Hiding does not
    // change the position that is read here.
    btnOK->move(btnCancel->pos());
    connect(btSelect, &QPushButton::clicked, this, [this] { btSelectClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(btLameInfo, &QPushButton::clicked, this, [] { OpenLameHomePage(); });
}

void TLameAccessForm::FormCreate()
{
    TDialogBaseForm::FormCreate();
    SetDialogImage(162);
    // The stored value, not what a search would find.
    sLamePathA->setText(RegistryReadStringDefault(QStringLiteral("Settings"), QStringLiteral("L3Encoder"), QString()));
}

void TLameAccessForm::btSelectClick()
{
    TFileQuery q;
    q.Kind = TFileDialogKind::Open;
    q.Caption = Tr("LAME Encoder");
    // The file dialog starts from the path now in the field, split into folder and name.
    q.Folder = QFileInfo(sLamePathA->text()).path();
    q.FileName = QFileInfo(sLamePathA->text()).fileName();
    q.Filter = Tr("Ausführbare Dateien") + QStringLiteral(" (lame* *enc*);;") + Tr("Alle Dateien") + QStringLiteral(" (*)");
    const QString chosen = ChooseFile(q);
    if (chosen.isEmpty())
        return;
    // The field shows the pick before StorePath() has judged it. A result of false means the file
    // is not an executable program and is reported to the user; an exception is only logged.
    sLamePathA->setText(chosen);
    try {
        if (!TLameAccess::StorePath(chosen))
            ShowError(Tr("Die Datei \"%1\" ist kein ausführbares Programm.").arg(chosen));
    } catch (const std::exception& e) {
        LogException("TLameAccessForm", QStringLiteral("btSelectClick"), &e);
    }
}

// Runs the search and ends in one of two ways: nothing found puts an explanation into the status
// label and keeps the dialog open, a hit fills the field, is passed on for storing and closes the
// dialog.
void TLameAccessForm::Button1Click()
{
    lStatus->setText(Tr("Suche..."));
    const QString found = FindEncoderProgram(QStringLiteral("lame"));
    if (found.isEmpty()) {
        lStatus->setText(MissingEncoderMessage(QStringLiteral("lame")));
        return;
    }
    sLamePathA->setText(found);
    try {
        TLameAccess::StorePath(found);
    } catch (const std::exception& e) {
        LogException("TLameAccessForm", QStringLiteral("Button1Click"), &e);
    }
    lStatus->setText(Tr("Fertig."));
    accept();
}

void TLameAccessForm::Install()
{
    // The lambda captures nothing, so the hook does not depend on the lifetime of any object.
    TLameAccess::SetConfigDialogHook([] {
        // exec() runs its own event loop, in which the form may be destroyed, for example together
        // with its parent. QPointer then becomes null and the delete below does nothing; a plain
        // pointer would be deleted twice.
        QPointer<TLameAccessForm> form = CreateMmkForm<TLameAccessForm>(GetActiveForm());
        form->exec();
        delete form;
    });
}
