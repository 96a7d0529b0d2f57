/*
 * Adds a tolerance field and a defaults button to the excerpt controls of the base dialog and
 * moves their values between the widgets and the stored options. The first show loads the stored
 * options unless the caller has put in its own before. Edits only mark the dialog as changed; the
 * settings are written when Save is called, which takes what Values reads from the fields.
 */
#include "analysis/ui/TriggerFrequencySettingsForm.h"

#include "analysis/AnalysisOptions.h"
#include "analysis/ui/ExcerptControls.h"
#include "core/Language.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

TTriggerFrequencySettingsForm::TTriggerFrequencySettingsForm(QWidget* parent)
    : TExcerptDialog(parent, QStringLiteral("TriggerFrequencySettingsForm"))
{
    setWindowTitle(MmkTr("Einstellungen"));
    lblDialog->setText(MmkTr("Korrigierte Bitrate"));
    lblDialogDescription->setText(MmkTr("Legen Sie fest, welcher Teil einer Datei für die Berechnung der höchsten Frequenz gelesen wird."));
    const int y = Excerpt->Bottom() + 12;
    lTolerance = new QLabel(MmkTr("Toleranz:"), this);
    lTolerance->setObjectName(QStringLiteral("lTolerance"));
    lTolerance->setGeometry(36, y + 4, 90, 15);
    sBitrateTolerance = new QLineEdit(this);
    sBitrateTolerance->setObjectName(QStringLiteral("sBitrateTolerance"));
    sBitrateTolerance->setGeometry(131, y, 60, 21);
    // The pattern admits digits only but also an empty field, so Values can meet an empty text.
    sBitrateTolerance->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    auto* hz = new QLabel(MmkTr("Hz"), this);
    hz->setGeometry(201, y + 4, 40, 15);
    btnDefault = new QPushButton(MmkTr("Standartwerte setzen"), this);
    btnDefault->setObjectName(QStringLiteral("btnDefault"));
    btnDefault->setGeometry(16, 371 - 8 - 25 - 4, 150, 25);
    btnDefault->setAutoDefault(false);
    SetAnchors(btnDefault, akLeft | akBottom);
    connect(btnDefault, &QPushButton::clicked, this, [this] { btnDefaultClick(); });
    connect(sBitrateTolerance, &QLineEdit::textChanged, this, [this] { SetChanged(true); });
    for (QLineEdit* e : {Excerpt->sStart, Excerpt->sDuration})
        connect(e, &QLineEdit::editingFinished, this, [this] {
            if (isVisible() && Excerpt->cPart->isChecked())
                CheckValues();
        });
}

void TTriggerFrequencySettingsForm::FormCreate()
{
    TExcerptDialog::FormCreate();
    SetDialogImage(162);
}

void TTriggerFrequencySettingsForm::FormShow()
{
    TExcerptDialog::FormShow();
    // Values the caller loaded before the first show survive, and a later show does not discard
    // edits.
    if (!m_loaded)
        LoadValues();
}

void TTriggerFrequencySettingsForm::LoadValues()
{
    TTriggerFrequencyOptions o;
    o.Load();
    LoadValues(o);
}

void TTriggerFrequencySettingsForm::LoadValues(const TTriggerFrequencyOptions& o)
{
    m_loaded = true;
    Excerpt->SetFields(TriggerExcerptFields(o.Start, o.Duration));
    sBitrateTolerance->setText(QString::number(o.Tolerance));
    (Excerpt->cPart->isChecked() ? static_cast<QWidget*>(Excerpt->sStart) : Excerpt->cEntireFile)->setFocus();
    // Has to come last: filling the tolerance field fires textChanged, which marks the dialog as
    // changed.
    SetChanged(false);
}

void TTriggerFrequencySettingsForm::btnDefaultClick()
{
    Excerpt->SetFields(TExcerptFields{false, 20, true, 60});
    sBitrateTolerance->setText(QStringLiteral("200"));
    // Needed besides the textChanged handler, which stays silent when the field already holds 200
    // and only the excerpt changes.
    SetChanged(true);
    Excerpt->sStart->setFocus();
    CheckValues();
}

TTriggerFrequencyOptions TTriggerFrequencySettingsForm::Values() const
{
    TTriggerFrequencyOptions o;
    o.Tolerance = LeadingNumber(sBitrateTolerance->text());
    // Start and duration are filled in by reference from the excerpt fields.
    ExcerptValues(Excerpt->Fields(), o.Start, o.Duration);
    return o;
}

void TTriggerFrequencySettingsForm::Save()
{
    Values().Save();
}
