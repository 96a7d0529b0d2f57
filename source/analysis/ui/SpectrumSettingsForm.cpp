/*
 * Edits the spectrum options in a dialog that adds picture size, FFT resolution and channel
 * splitting to the excerpt controls of its base class. SetOptions fills the controls, CheckValues
 * tests the input and GetOptions copies it back without testing, so the check has to come first.
 * Edits in the controls added here set the changed flag, which SetOptions clears once it has
 * filled them.
 */
#include "analysis/ui/SpectrumSettingsForm.h"

#include "analysis/ui/ExcerptControls.h"
#include "core/ui/FormScaling.h"
#include "core/Language.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TSpectrumSettingsForm::TSpectrumSettingsForm(QWidget* parent) : TExcerptDialog(parent, QStringLiteral("SpectrumSettingsForm"))
{
    setWindowTitle(MmkTr("Einstellungen"));
    lblDialog->setText(MmkTr("Einstellungen für das Frequenzspektrum"));
    lblDialogDescription->setText(MmkTr("Legen Sie fest, welcher Teil einer Datei zuerst geladen wird und wie das Spektrum gezeichnet wird."));
    ResizeDesignedDialog(this, 444, 500);
    // The controls below hang on the lower edge of the excerpt block, so they move along when it
    // grows; the last row ends at y + 187 and must still fit the fixed dialog height.
    const int y = Excerpt->Bottom() + 4;
    Button1 = new QPushButton(MmkTr("Standardwerte aus Einstellungen übernehmen"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(36, y, 300, 25);
    // Without this, Enter in a field could trigger the button and overwrite the excerpt, as push
    // buttons in a QDialog are auto-default.
    Button1->setAutoDefault(false);
    lNote = new QLabel(MmkTr("Die Einschränkung betrifft nur das initiale Laden der Datei. Wenn Sie die Anzeige aktualisieren "
                             "(F5-Taste), so wird die gesamte Datei eingelesen"),
                       this);
    lNote->setObjectName(QStringLiteral("lNote"));
    lNote->setWordWrap(true);
    lNote->setGeometry(36, y + 32, 392, 44);
    lSize = new QLabel(MmkTr("Bildgröße"), this);
    lSize->setObjectName(QStringLiteral("lSize"));
    lSize->setGeometry(16, y + 88, 120, 15);
    sWidth = new QLineEdit(this);
    sWidth->setObjectName(QStringLiteral("sWidth"));
    sWidth->setGeometry(150, y + 84, 60, 21);
    auto* times = new QLabel(QStringLiteral("x"), this);
    times->setGeometry(216, y + 88, 10, 15);
    sHeight = new QLineEdit(this);
    sHeight->setObjectName(QStringLiteral("sHeight"));
    sHeight->setGeometry(230, y + 84, 60, 21);
    auto* pixels = new QLabel(MmkTr("Pixel"), this);
    pixels->setGeometry(298, y + 88, 60, 15);
    lResolution = new QLabel(MmkTr("Auflösung der Fast-Fourier-Transformation"), this);
    lResolution->setObjectName(QStringLiteral("lResolution"));
    lResolution->setGeometry(16, y + 118, 300, 15);
    cResolution = new QComboBox(this);
    cResolution->setObjectName(QStringLiteral("cResolution"));
    // The position in the list is what SetOptions and GetOptions translate through FFTIndex and
    // FFTOfIndex, so a changed order or a new entry needs both adapted.
    cResolution->addItems({MmkTr("128 Werte"), MmkTr("256 Werte"), MmkTr("512 Werte"), MmkTr("1024 Werte"),
                           MmkTr("2048 Werte"), MmkTr("4096 Werte")});
    cResolution->setGeometry(150, y + 136, 140, 21);
    cSeparatechannels = new QCheckBox(MmkTr("Mehrkanal-Songs: Jeden Kanal auf einem eigenen Reiter anzeigen"), this);
    cSeparatechannels->setObjectName(QStringLiteral("cSeparatechannels"));
    cSeparatechannels->setGeometry(16, y + 168, 412, 19);

    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    for (QLineEdit* e : {sWidth, sHeight})
        connect(e, &QLineEdit::textChanged, this, [this, e] {
            SetChanged(true);
            // A marked field gets the dialog's normal background back on its first edit, so the
            // mark does not outlast the value it complained about.
            if (e->property("markedInvalid").toBool()) {
                e->setProperty("markedInvalid", false);
                QPalette p = e->palette();
                p.setColor(QPalette::Base, palette().color(QPalette::Base));
                e->setPalette(p);
            }
        });
    // Connected after the list is filled, because adding the first entries moves the index from -1
    // to 0 and would already report a change.
    connect(cResolution, &QComboBox::currentIndexChanged, this, [this] { SetChanged(true); });
    connect(cSeparatechannels, &QCheckBox::toggled, this, [this] { SetChanged(true); });
}

void TSpectrumSettingsForm::FormCreate()
{
    TExcerptDialog::FormCreate();
    SetDialogImage(162);
}

void TSpectrumSettingsForm::UpdateControls()
{
    Excerpt->UpdateControls();
}

void TSpectrumSettingsForm::SetOptions(const TSpectrumOptions& o)
{
    Excerpt->SetFields(SpectrumExcerptFields(o.StartPosSec, o.StopPosSec));
    sWidth->setText(QString::number(o.Width));
    sHeight->setText(QString::number(o.Height));
    cSeparatechannels->setChecked(o.SplitChannels);
    cResolution->setCurrentIndex(TSpectrumOptions::FFTIndex(o.FFT));
    UpdateControls();
    // Has to stay last: filling the controls above fires their change signals, which set the flag
    // although the user has edited nothing.
    SetChanged(false);
}

void TSpectrumSettingsForm::GetOptions(TSpectrumOptions& o) const
{
    o.Width = LeadingNumber(sWidth->text());
    o.Height = LeadingNumber(sHeight->text());
    ExcerptValues(Excerpt->Fields(), o.StartPosSec, o.StopPosSec);
    o.FFT = TSpectrumOptions::FFTOfIndex(cResolution->currentIndex());
    o.SplitChannels = cSeparatechannels->isChecked();
}

// Takes over just the excerpt from the stored trigger options; size, resolution and channel
// splitting keep their current input. Nothing is stored here, the values merely land in the
// controls.
void TSpectrumSettingsForm::Button1Click()
{
    TTriggerFrequencyOptions t;
    t.Load();
    TExcerptFields f = TriggerExcerptFields(t.Start, t.Duration);
    f.EntireFile = false;
    // Start and duration both 0 are entered as plain zeros, not as percentages, with the
    // entire-file choice still off.
    if (t.Start == 0 && t.Duration == 0) {
        f.Start = 0;
        f.Percent = false;
        f.Duration = 0;
    }
    Excerpt->SetFields(f);
    SetChanged(true);
}

// Reports one field at a time, the excerpt first, then width, then height. The limits are
// inclusive: width 600 passes and 599 fails; with 500 x 100 just the width is marked, and the
// height comes up on the next attempt.
bool TSpectrumSettingsForm::CheckValues()
{
    QLineEdit* wrong = Excerpt->Validate();
    if (!wrong) {
        const int w = LeadingNumber(sWidth->text()), h = LeadingNumber(sHeight->text());
        if (w < 600 || w > 2048)
            wrong = sWidth;
        else if (h < 200 || h > 2048)
            wrong = sHeight;
        if (wrong)
            Excerpt->MarkInvalid(wrong);
    }
    if (wrong) {
        ShowInvalidValue();
        return false;
    }
    return true;
}
