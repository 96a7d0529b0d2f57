/*
 * Shows four burn settings as check boxes, loads them when the form is created and stores them
 * when the start button is clicked. The constructor builds the boxes, which FormCreate then fills,
 * and btnOKClick reads them back and closes the dialog as accepted; the burning itself is not done
 * here.
 */
#include "media/ui/CDBurnAudioOptionsForm.h"
#include "core/Translator.h"
#include "media/ui/DialogSize.h"

#include "core/Logging.h"
#include "media/BurnOptions.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QPushButton>

namespace {

const TTranslator Tr("TCDBurnAudioOptionsForm");
} // namespace

TCDBurnAudioOptionsForm::TCDBurnAudioOptionsForm(QWidget* parent, const QString& name) : TDialogBaseForm(parent, name)
{
    ResizeDialog(this, 444, 250);
    lblDialog->setText(Tr("Audio-CD brennen"));
    lblDialogDescription->setText(Tr("Passen Sie die Optionen an und starten Sie den Brennvorgang."));
    auto check = [this](const char* objectName, const QString& text, int y) {
        auto* c = new QCheckBox(text, this);
        c->setObjectName(QLatin1String(objectName));
        c->setGeometry(16, y, 412, 19);
        return c;
    };
    cEject = check("cEject", Tr("CD nach dem Brennen auswerfen"), 84);
    cFinalize = check("cFinalize", Tr("CD abschließen (finalisieren)"), 106);
    cVerify = check("cVerify", Tr("Daten nach dem Brennen überprüfen"), 128);
    cTruncateSilence = check("cTruncateSilence", Tr("Stille am Anfang und am Ende der Lieder abschneiden"), 150);
    btnOK->setText(Tr("&Starten"));
    // Drops every connection the button has so far, so that a click runs btnOKClick alone. It must
    // stand before the connect, or it would remove that one too.
    btnOK->disconnect();
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
}

void TCDBurnAudioOptionsForm::FormCreate()
{
    TDialogBaseForm::FormCreate();
    SetDialogImage(61);
    const TCDBurnAudioSettings s = TCDBurnAudioSettings::Load();
    cEject->setChecked(s.Eject);
    cFinalize->setChecked(s.Finalize);
    cVerify->setChecked(s.Verify);
    cTruncateSilence->setChecked(s.TruncateSilence);
}

void TCDBurnAudioOptionsForm::btnOKClick()
{
    TCDBurnAudioSettings s;
    s.Eject = cEject->isChecked();
    s.Finalize = cFinalize->isChecked();
    s.Verify = cVerify->isChecked();
    s.TruncateSilence = cTruncateSilence->isChecked();
    // A failure to store is logged and goes no further: the dialog is accepted all the same, and
    // the exception does not escape into Qt's event handling.
    try {
        s.Save();
    } catch (const std::exception& e) {
        LogException("TCDBurnAudioOptionsForm", QStringLiteral("btnOKClick"), &e);
    }
    accept();
}
