/*
 * Builds and runs the controls for loading a whole file or an excerpt of it, and converts between
 * them and TExcerptFields. SetFields() loads the controls under m_loading, which keeps OnChanged
 * silent; user input then runs through the signal handlers, which grey or free the fields, clear
 * an error mark and report the change. Fields() reads the state back, and Validate() passes it to
 * CheckExcerptFields() and marks the field at fault.
 */
#include "analysis/ui/ExcerptControls.h"

#include "core/Language.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>

// Stops after nine digits, so the result cannot overflow an int: "12 s" gives 12, "1234567890"
// gives 123456789, and "abc" or an empty text gives 0.
int LeadingNumber(const QString& text)
{
    int i = 0;
    const QString t = text.trimmed();
    while (i < t.size() && t.at(i).isDigit() && i < 9)
        ++i;
    return i == 0 ? 0 : t.left(i).toInt();
}

TExcerptControls::TExcerptControls(QWidget* parent, int left, int top) : QObject(parent)
{
    auto digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    cEntireFile = new QRadioButton(MmkTr("Gesamte Datei laden"), parent);
    cEntireFile->setObjectName(QStringLiteral("cEntireFile"));
    cEntireFile->setGeometry(left, top, 380, 19);
    cPart = new QRadioButton(MmkTr("Nur einen Ausschnitt der Datei laden"), parent);
    cPart->setObjectName(QStringLiteral("cPart"));
    cPart->setGeometry(left, top + 24, 380, 19);
    lStart = new QLabel(MmkTr("Ab Position:"), parent);
    lStart->setObjectName(QStringLiteral("lStart"));
    lStart->setGeometry(left + 20, top + 54, 90, 15);
    sStart = new QLineEdit(parent);
    sStart->setObjectName(QStringLiteral("sStart"));
    sStart->setGeometry(left + 115, top + 50, 60, 21);
    sStart->setValidator(digits);
    cUnit = new QComboBox(parent);
    cUnit->setObjectName(QStringLiteral("cUnit"));
    cUnit->addItems({MmkTr("Sekunden"), MmkTr("Prozent")});
    cUnit->setGeometry(left + 185, top + 50, 100, 21);
    lDuration = new QLabel(MmkTr("Dauer:"), parent);
    lDuration->setObjectName(QStringLiteral("lDuration"));
    lDuration->setGeometry(left + 20, top + 82, 90, 15);
    sDuration = new QLineEdit(parent);
    sDuration->setObjectName(QStringLiteral("sDuration"));
    sDuration->setGeometry(left + 115, top + 78, 60, 21);
    sDuration->setValidator(digits);
    lDurationUnit = new QLabel(MmkTr("Sekunden (min. 20)"), parent);
    lDurationUnit->setObjectName(QStringLiteral("lDurationUnit"));
    lDurationUnit->setGeometry(left + 185, top + 82, 200, 15);
    // The duration field is the lowest control and ends at top + 78 + 21 = top + 99.
    m_bottom = top + 100;

    sStart->installEventFilter(this);
    sDuration->installEventFilter(this);
    // A switch toggles both buttons, one off and one on, so changed() is tied to the button going
    // on and reports the switch once.
    connect(cEntireFile, &QRadioButton::toggled, this, [this](bool on) {
        UpdateControls();
        if (on)
            changed();
    });
    connect(cPart, &QRadioButton::toggled, this, [this](bool on) {
        UpdateControls();
        if (on)
            changed();
    });
    for (QLineEdit* e : {sStart, sDuration})
        connect(e, &QLineEdit::textChanged, this, [this, e] {
            unmark(e);
            changed();
        });
    // Switching to percent pulls the start into range: "250" becomes "100" and an empty field "0".
    // setText() fires textChanged, so the correction is reported although the unit itself is not.
    connect(cUnit, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index != 1)
            return;
        const int v = LeadingNumber(sStart->text());
        if (v > 100)
            sStart->setText(QStringLiteral("100"));
        else if (sStart->text().trimmed().isEmpty())
            sStart->setText(QStringLiteral("0"));
    });
}

bool TExcerptControls::eventFilter(QObject* watched, QEvent* event)
{
    // With the whole file the fields are read-only rather than disabled, so they can still take
    // the focus that selects the excerpt here.
    if (event->type() == QEvent::FocusIn && (watched == sStart || watched == sDuration) && !cPart->isChecked())
        cPart->setChecked(true);
    return QObject::eventFilter(watched, event);
}

void TExcerptControls::changed()
{
    if (!m_loading && OnChanged)
        OnChanged();
}

void TExcerptControls::SetFields(const TExcerptFields& f)
{
    m_loading = true;
    (f.EntireFile ? cEntireFile : cPart)->setChecked(true);
    // The start goes in before the unit, so that a change to percent caps the new start and not
    // the old one.
    sStart->setText(QString::number(f.Start));
    cUnit->setCurrentIndex(f.Percent ? 1 : 0);
    sDuration->setText(QString::number(f.Duration));
    // Needed when the choice is the same as before, because toggled does not fire then.
    UpdateControls();
    m_loading = false;
}

TExcerptFields TExcerptControls::Fields() const
{
    TExcerptFields f;
    f.EntireFile = !cPart->isChecked();
    f.Start = LeadingNumber(sStart->text());
    f.Percent = cUnit->currentIndex() == 1;
    f.Duration = LeadingNumber(sDuration->text());
    return f;
}

void TExcerptControls::UpdateControls()
{
    const bool whole = !cPart->isChecked();
    for (QLineEdit* e : {sStart, sDuration}) {
        e->setReadOnly(whole);
        QPalette p = e->palette();
        p.setColor(QPalette::Text, whole ? p.color(QPalette::Disabled, QPalette::WindowText) : p.color(QPalette::Active, QPalette::WindowText));
        e->setPalette(p);
    }
    cUnit->setEnabled(!whole);
}

void TExcerptControls::MarkInvalid(QLineEdit* edit)
{
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, p.color(QPalette::ToolTipBase));
    edit->setPalette(p);
    edit->setProperty("markedInvalid", true);
    edit->setFocus();
}

void TExcerptControls::unmark(QLineEdit* edit)
{
    if (!edit->property("markedInvalid").toBool())
        return;
    edit->setProperty("markedInvalid", false);
    QPalette p = edit->palette();
    // The normal background is taken from cEntireFile, whose palette this class leaves alone.
    p.setColor(QPalette::Base, cEntireFile->palette().color(QPalette::Base));
    edit->setPalette(p);
}

QLineEdit* TExcerptControls::Validate()
{
    switch (CheckExcerptFields(Fields())) {
    case 1:
        MarkInvalid(sStart);
        return sStart;
    case 2:
        MarkInvalid(sDuration);
        return sDuration;
    default:
        return nullptr;
    }
}
