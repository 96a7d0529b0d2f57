/*
 * Lays out the dialog for burning a data disc, fills it from the stored settings and writes the
 * choices back when the start button is clicked. FormCreate puts the settings, the volume label
 * and the template list into the widgets, which hold the state from then on; btnOKClick collects
 * them again. The volume label takes a path of its own: it is stored when the form is destroyed,
 * so it is kept after a cancel as well. AskBurnOptions reads the widgets directly, which is why it
 * deletes the form last.
 */
#include "media/ui/CDBurnOptionsForm.h"
#include "core/Translator.h"
#include "media/ui/DialogSize.h"

#include "core/Logging.h"
#include "database/MRUList.h"
#include "database/ui/MRUCombo.h"
#include "media/BurnOptions.h"
#include "media/ui/EncoderPages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const TTranslator Tr("TCDBurnOptionsForm");

// The width runs from x to a common right edge at 440, so an indented box gets narrower: x = 8
// gives 432, x = 24 gives 416.
QCheckBox* Check(QWidget* parent, const char* name, const QString& text, int x, int y)
{
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(QLatin1String(name));
    c->setGeometry(x, y, 440 - x, 19);
    return c;
}

} // namespace

TCDBurnOptionsForm::TCDBurnOptionsForm(QWidget* parent, const QString& name) : TDialogBaseForm(parent, name)
{
    ResizeDialog(this, 460, 520);
    lblDialog->setText(Tr("Daten-CD brennen"));
    lblDialogDescription->setText(Tr("Legen Sie die Datenträgerbezeichnung fest und definieren Sie optional einen abweichenden "
                                     "Format-String für Musikdateien"));
    auto* l1 = new QLabel(Tr("Datenträgerbezeichnung"), this);
    l1->setGeometry(8, 76, 300, 15);
    sCDLabelA = new QLineEdit(this);
    sCDLabelA->setObjectName(QStringLiteral("sCDLabelA"));
    sCDLabelA->setGeometry(8, 92, 444, 22);
    SetAnchors(sCDLabelA, akLeft | akTop | akRight);
    auto* l2 = new QLabel(Tr("Format-String für Musikdateien"), this);
    l2->setGeometry(8, 122, 300, 15);
    cFormatStringA = new QComboBox(this);
    cFormatStringA->setObjectName(QStringLiteral("cFormatStringA"));
    cFormatStringA->setEditable(true);
    // Enter does not add typed text to the drop-down; a new template joins the list through
    // m_templates in btnOKClick.
    cFormatStringA->setInsertPolicy(QComboBox::NoInsert);
    cFormatStringA->setGeometry(8, 138, 444, 23);
    SetAnchors(cFormatStringA, akLeft | akTop | akRight);
    auto* l3 = new QLabel(Tr("Vorschau:"), this);
    l3->setGeometry(8, 168, 70, 15);
    sPrevA = new QLabel(this);
    sPrevA->setObjectName(QStringLiteral("sPrevA"));
    sPrevA->setGeometry(80, 168, 372, 15);
    SetAnchors(sPrevA, akLeft | akTop | akRight);
    cTranscode = Check(this, "cTranscode", Tr("Musikdateien transcodieren"), 8, 196);
    cTranscodeMP3 = Check(this, "cTranscodeMP3", Tr("Auch Dateien des gleichen Typs neu codieren"), 24, 216);
    Pages = new TEncoderPages(this, QRect(8, 240, 444, 118), "SpeedButton2");
    cEject = Check(this, "cEject", Tr("CD nach dem Brennen auswerfen"), 8, 368);
    cFinalize = Check(this, "cFinalize", Tr("CD abschließen (finalisieren)"), 8, 388);
    cVerify = Check(this, "cVerify", Tr("Daten nach dem Brennen überprüfen"), 8, 408);
    btnOK->setText(Tr("&Starten"));
    // Drops every connection made to the button's signals before this point, so that a click runs
    // btnOKClick alone, which calls accept() itself.
    btnOK->disconnect();
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    // clicked comes from the user and not from setChecked, so SetTranscode can set the box without
    // running this handler again.
    connect(cTranscode, &QCheckBox::clicked, this, [this] { cTranscodeClick(); });
    connect(cFormatStringA, &QComboBox::editTextChanged, this, [this] { cFormatStringAChange(); });
}

// The line edit is a child widget and still exists here, because QWidget deletes its children
// after this body has run. An exception must not leave a destructor, so a failed save is logged
// and dropped.
TCDBurnOptionsForm::~TCDBurnOptionsForm()
{
    try {
        SaveCDVolumeLabel(sCDLabelA->text());
    } catch (const std::exception& e) {
        LogException("TCDBurnOptionsForm", QStringLiteral("FormDestroy"), &e);
    }
}

void TCDBurnOptionsForm::FormCreate()
{
    TDialogBaseForm::FormCreate();
    SetDialogImage(61);
    const TCDBurnDataSettings s = TCDBurnDataSettings::Load();
    Pages->LoadQuality(s.LAMEQualityExport);
    SetTranscode(s.TranscodeOnExport);
    cTranscodeMP3->setChecked(s.TranscodeMp3OnExport);
    Pages->SetPage(s.EncoderSettings);
    Pages->sCommandLine->setText(s.CommandLine);
    Pages->sExtension->setText(s.Extension);
    cEject->setChecked(s.Eject);
    cFinalize->setChecked(s.Finalize);
    cVerify->setChecked(s.Verify);
    EnableTranscodeControls();
    sCDLabelA->setText(LoadCDVolumeLabel());
    m_templates = std::make_unique<TMRUList>(QStringLiteral("MRU\\CDBurn"));
    // Missing templates join at the end: the user's own stay first.
    QStringList items = m_templates->Items();
    for (const QString& d : DefaultCDBurnTemplates()) {
        // Case is ignored in the comparison, so a stored template that differs from a default in
        // case alone counts as present and keeps the user's spelling.
        bool present = false;
        for (const QString& t : items)
            present = present || (t.size() == d.size() && t.compare(d, Qt::CaseInsensitive) == 0);
        if (!present)
            items << d;
    }
    // Adding from back to front makes the first item the most recent one. With A and B stored and
    // C a missing default, the calls are C, B, A.
    for (int k = int(items.size()) - 1; k >= 0; --k)
        m_templates->Add(items.at(k));
    BindMRUList(*m_templates, cFormatStringA);
    cFormatStringA->setCurrentIndex(0);
    // Called directly because editTextChanged stays silent when selecting index 0 leaves the text
    // as it was, and the preview would then remain blank.
    cFormatStringAChange();
}

// An empty template means that file names stay unchanged. The label then says so in words, and the
// preview for the empty template moves to the tooltip; with a template, the tooltip is cleared.
void TCDBurnOptionsForm::cFormatStringAChange()
{
    const QString templ = cFormatStringA->currentText();
    sPrevA->setText(templ.isEmpty() ? Tr("nicht verändern") : CDBurnTemplatePreview(templ));
    sPrevA->setToolTip(templ.isEmpty() ? CDBurnTemplatePreview(templ) : QString());
}

void TCDBurnOptionsForm::SetTranscode(bool on)
{
    cTranscode->setChecked(on);
    Pages->cLameQuality->setEnabled(on);
    cTranscodeMP3->setEnabled(on);
}

// Unlike SetTranscode, this takes its state from the check box and also covers the command line
// and the extension.
void TCDBurnOptionsForm::EnableTranscodeControls()
{
    const bool on = cTranscode->isChecked();
    Pages->cLameQuality->setEnabled(on);
    Pages->sCommandLine->setEnabled(on);
    Pages->sExtension->setEnabled(on);
    cTranscodeMP3->setEnabled(on);
}

void TCDBurnOptionsForm::cTranscodeClick()
{
    SetTranscode(cTranscode->isChecked());
    EnableTranscodeControls();
}

void TCDBurnOptionsForm::btnOKClick()
{
    // Must come before the fields are read, so that anything the quality handler of page 0 changes
    // in them is part of what gets stored.
    if (Pages->Page() == 0)
        Pages->QualityChanged();
    // Starts from a fresh settings object instead of a loaded one. A setting added to FormCreate
    // has to be assigned here too, or saving would replace it with its default.
    TCDBurnDataSettings s;
    s.LAMEQualityExport = Pages->cLameQuality->currentIndex();
    s.TranscodeOnExport = cTranscode->isChecked();
    s.TranscodeMp3OnExport = cTranscodeMP3->isChecked();
    s.EncoderSettings = Pages->Page();
    s.CommandLine = Pages->sCommandLine->text();
    s.Extension = Pages->sExtension->text();
    s.Eject = cEject->isChecked();
    s.Finalize = cFinalize->isChecked();
    s.Verify = cVerify->isChecked();
    // A failed save does not stop the burn: the dialog is still accepted and the caller takes the
    // options from the widgets.
    try {
        s.Save();
    } catch (const std::exception& e) {
        LogException("TCDBurnOptionsForm", QStringLiteral("btnOKClick"), &e);
    }
    m_templates->Add(cFormatStringA->currentText());
    accept();
}
