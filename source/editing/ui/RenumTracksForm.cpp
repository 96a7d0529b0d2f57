/*
 * Adapts the wording dialog to renumbering: it passes its own step to the base class, hides the
 * base's group boxes and adds a start number and three pairs of sort key and direction. Options
 * are loaded into and saved from these controls, and ControlsToStep hands them to the step. The
 * start number is checked on each change and decides whether OK is enabled.
 */
#include "editing/ui/RenumTracksForm.h"

#include "core/Translator.h"
#include "editing/RenumTracksOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace {

const TTranslator Tr("TRenumTracksForm");
} // namespace

TRenumTracksForm::TRenumTracksForm(QWidget* parent, const QString& name)
    : TUnifyWordingForm(parent, name, std::make_unique<TRenumTracksStep>())
{
    lblDialog->setText(Tr("Titel neu nummerieren"));
    setWindowTitle(lblDialog->text());
    lblDialogDescription->setText(
        Tr("Die Titel-Nummern für die markierte Auswahl werden neu durchnummeriert. Klicken Sie auf OK, um den Vorgang zu starten."));
    GroupBox1->setVisible(false);
    GroupBox2->setVisible(false);
    auto label = [this](const QString& text, int x, int y) {
        auto* l = new QLabel(text, this);
        l->setGeometry(x, y, 120, 17);
        return l;
    };
    label(Tr("Start-Nummer:"), 16, 84);
    sStartNumber = new QLineEdit(QStringLiteral("1"), this);
    sStartNumber->setObjectName(QStringLiteral("sStartNumber"));
    sStartNumber->setGeometry(140, 80, 80, 21);
    label(Tr("Sortieren nach:"), 40, 112);
    label(Tr("Richtung:"), 260, 112);
    for (int i = 0; i < 3; ++i) {
        label(QStringLiteral("%1.").arg(i + 1), 16, 136 + 28 * i);
        cSortBy[i] = new QComboBox(this);
        cSortBy[i]->setObjectName(QStringLiteral("cSortBy%1").arg(i + 1));
        cSortBy[i]->setGeometry(40, 132 + 28 * i, 210, 22);
        // Entries are added in key order, so the list index is the key itself. Loading, saving and
        // ControlsToStep rely on this, as they do on index 0 for ascending and 1 for descending.
        for (int k = 0; k < TRenumTracksStep::SortKeys().size(); ++k)
            cSortBy[i]->addItem(TRenumTracksStep::SortKeyCaption(k));
        cDirection[i] = new QComboBox(this);
        cDirection[i]->setObjectName(QStringLiteral("cDirection%1").arg(i + 1));
        cDirection[i]->setGeometry(260, 132 + 28 * i, 180, 22);
        cDirection[i]->addItems({Tr("Aufsteigend"), Tr("Absteigend")});
    }
    Label1 = new QLabel(Tr("Fortschritt"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(16, 306, 200, 17);
    ProgressBar1->setVisible(true);
    connect(sStartNumber, &QLineEdit::textChanged, this, [this] { sStartNumberChange(); });
}

void TRenumTracksForm::FormCreate()
{
    TUnifyWordingForm::FormCreate();
    SetDialogImage(140);
    cArtist->setChecked(false);
    cAlbum->setChecked(false);
    cTitle->setChecked(true);
    ProgressBar1->setVisible(true);
    sStartNumberChange();
}

void TRenumTracksForm::sStartNumberChange()
{
    bool ok = false;
    // Surrounding blanks are allowed and any integer passes: " 7 " and "01" are accepted, while an
    // empty text or "1a" disables OK and turns the field red.
    sStartNumber->text().trimmed().toInt(&ok);
    btnOK->setEnabled(ok);
    QPalette pal = sStartNumber->palette();
    // The normal colour comes from the form's palette, because the field's own palette may still
    // hold the red.
    pal.setColor(QPalette::Base, ok ? palette().color(QPalette::Base) : QColor(Qt::red));
    sStartNumber->setPalette(pal);
}

void TRenumTracksForm::LoadOptions()
{
    const TRenumTracksOptions o = TRenumTracksOptions::Load();
    sStartNumber->setText(o.StartNumber);
    for (int i = 0; i < 3; ++i) {
        const int key = o.SortBy[i];
        // A stored key outside the list leaves the box without a selection: with 5 entries, 4 is
        // the last valid key and 5 gives -1.
        cSortBy[i]->setCurrentIndex(key >= 0 && key < cSortBy[i]->count() ? key : -1);
        cDirection[i]->setCurrentIndex(o.Direction[i]);
    }
}

void TRenumTracksForm::SaveOptions()
{
    TRenumTracksOptions o;
    o.StartNumber = sStartNumber->text();
    for (int i = 0; i < 3; ++i) {
        o.SortBy[i] = cSortBy[i]->currentIndex();
        o.Direction[i] = cDirection[i]->currentIndex();
    }
    o.Save();
}

void TRenumTracksForm::ControlsToStep()
{
    TUnifyWordingForm::ControlsToStep();
    // The cast holds because the constructor gives the base class a TRenumTracksStep.
    auto& s = static_cast<TRenumTracksStep&>(*m_step);
    s.ConvertMode = 0;
    s.StartNumber = sStartNumber->text();
    for (int i = 0; i < 3; ++i) {
        s.SortBy[i] = cSortBy[i]->currentIndex();
        s.Direction[i] = cDirection[i]->currentIndex();
    }
    // Must come last, as the sort keys and directions have to be in the step before the clause is
    // built.
    s.BuildOrderClause();
}
