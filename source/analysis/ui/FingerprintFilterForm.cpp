/*
 * Lets the user pick the result states to list and turns the choice into a string of box indexes.
 * A change in a box runs boxesChanged(), which derives the state of cbAll and of OK from the
 * count; a click on cbAll goes the other way through allClicked(). m_updating keeps the two from
 * triggering each other, and a batch change ends with one explicit boxesChanged().
 */
#include "analysis/ui/FingerprintFilterForm.h"

#include "core/Translator.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const TTranslator Tr("TFingerprintFilterForm");
} // namespace

TFingerprintFilterForm::TFingerprintFilterForm(QWidget* parent) : TBaseForm(parent, QStringLiteral("FingerprintFilterForm"))
{
    setWindowTitle(QStringLiteral("Melomark - ") + Tr("Filter"));
    auto* layout = new QVBoxLayout(this);
    cbAll = new QCheckBox(Tr("Alle anzeigen"), this);
    cbAll->setObjectName(QStringLiteral("cbAll"));
    cbAll->setTristate(true);
    layout->addWidget(cbAll);
    const char* texts[] = {QT_TRANSLATE_NOOP("TFingerprintFilterForm", "Nicht gefunden"),
                           QT_TRANSLATE_NOOP("TFingerprintFilterForm", "Genau ein Treffer"),
                           QT_TRANSLATE_NOOP("TFingerprintFilterForm", "Übereinstimmung mit vorhandenem Titel"),
                           QT_TRANSLATE_NOOP("TFingerprintFilterForm", "Mehr als ein Album"),
                           QT_TRANSLATE_NOOP("TFingerprintFilterForm", "Mehr als ein Interpret"),
                           QT_TRANSLATE_NOOP("TFingerprintFilterForm", "Mehr als ein Titel (gleicher Interpret)"),
                           QT_TRANSLATE_NOOP("TFingerprintFilterForm", "Mehr als einen Titel (unterschiedliche Interpreten)")};
    for (int i = 0; i < 7; ++i) {
        auto* box = new QCheckBox(Tr(texts[i]), this);
        // Object names count from 1 while states count from 0: CheckBox1 is state 0.
        box->setObjectName(QStringLiteral("CheckBox%1").arg(i + 1));
        box->setContentsMargins(16, 0, 0, 0);
        // Ticked before the signal is connected: boxesChanged() uses btnOK, which is created after
        // this loop.
        box->setChecked(true);
        layout->addWidget(box);
        Boxes << box;
        connect(box, &QCheckBox::toggled, this, [this] { boxesChanged(); });
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(Tr("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(Tr("Abbre&chen"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // clicked is not fired by the setCheckState() calls of boxesChanged().
    connect(cbAll, &QCheckBox::clicked, this, [this] { allClicked(); });
    boxesChanged();
}

QString TFingerprintFilterForm::GetFilter() const
{
    QStringList states;
    for (int i = 0; i < Boxes.size(); ++i)
        if (Boxes[i]->isChecked())
            states << QString::number(i);
    return states.join(QLatin1Char(','));
}

// "3,9,x,0" ticks boxes 3 and 0. An empty text unticks every box, which disables OK.
void TFingerprintFilterForm::SetFilter(const QString& states)
{
    m_updating = true;
    for (QCheckBox* b : Boxes)
        b->setChecked(false);
    for (const QString& s : states.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int v = s.trimmed().toInt(&ok);
        if (ok && v >= 0 && v < Boxes.size())
            Boxes[v]->setChecked(true);
    }
    m_updating = false;
    boxesChanged();
}

// The box's toggled signal is left to run, so cbAll and OK follow.
void TFingerprintFilterForm::SetState(int state, bool ticked)
{
    if (state >= 0 && state < Boxes.size())
        Boxes[state]->setChecked(ticked);
}

bool TFingerprintFilterForm::ShowAll() const { return cbAll->checkState() == Qt::Checked; }

void TFingerprintFilterForm::boxesChanged()
{
    if (m_updating)
        return;
    int ticked = 0;
    for (QCheckBox* b : Boxes)
        ticked += b->isChecked() ? 1 : 0;
    m_updating = true;
    if (ticked == int(Boxes.size()))
        cbAll->setCheckState(Qt::Checked);
    else if (ticked == 0)
        cbAll->setCheckState(Qt::Unchecked);
    else
        cbAll->setCheckState(Qt::PartiallyChecked);
    m_updating = false;
    btnOK->setEnabled(ticked > 0);
}

// A tristate box steps from unticked to grey to ticked to unticked, and clicked arrives after the
// step. From unticked it is thus grey here and from grey ticked, and both tick all boxes; from
// ticked it is unticked and clears them. The closing boxesChanged() turns grey into ticked, or
// disables OK when nothing is left.
void TFingerprintFilterForm::allClicked()
{
    if (m_updating)
        return;
    // A click from grey ticks all, as from unticked.
    const bool tick = cbAll->checkState() != Qt::Unchecked;
    m_updating = true;
    for (QCheckBox* b : Boxes)
        b->setChecked(tick);
    m_updating = false;
    boxesChanged();
}
