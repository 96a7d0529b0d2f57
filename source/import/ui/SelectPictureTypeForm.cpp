/*
 * Shows one check box per picture type and exchanges the ticks with the caller as a bit set in
 * which bit n belongs to box n. The constructor already creates the boxes, so SetSelectedTypes
 * works before the dialog is shown. The Tag property of Button1 is shared state: 0 means the next
 * click ticks every box, 1 means it clears them.
 */
#include "import/ui/SelectPictureTypeForm.h"

#include "core/Translator.h"
#include "tags/ID3Access.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {

const TTranslator Tr("TSelectPictureTypeForm");
} // namespace

TSelectPictureTypeForm::TSelectPictureTypeForm(QWidget* parent) : TDialogBaseForm(parent, QStringLiteral("SelectPictureTypeForm"))
{
    setWindowTitle(Tr("Bildtypen auswählen"));
    lblDialog->setText(Tr("Bildtypen auswählen"));
    lblDialogDescription->setText(Tr("Markieren Sie die Bildtypen, die Sie verwenden möchten. "));
    Button1 = new QPushButton(Tr("Alle"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setProperty("Tag", 0);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    buildBoxes();
}

void TSelectPictureTypeForm::buildBoxes()
{
    // Sizes are written for 96 dpi and scaled: at 144 dpi, scaled(8) gives 12. A dpi of zero or
    // less falls back to 96.
    const int ppi = logicalDpiY() > 0 ? logicalDpiY() : 96;
    auto scaled = [ppi](int px) { return px * ppi / 96; };
    QWidget* header = GetHeaderPanel();
    int y = scaled(8) + (header ? header->height() : 0);
    const QFontMetrics fm(font());
    for (int n = 0; n < kPictureTypeCount; ++n) {
        auto* box = new QCheckBox(GetPictureTypeName(n), this);
        box->setObjectName(QStringLiteral("cType%1").arg(n));
        box->setFont(font());
        box->setGeometry(scaled(16), y, fm.horizontalAdvance(box->text()) + 16 + scaled(16), box->sizeHint().height());
        Boxes << box;
        y += scaled(2) + box->height();
    }
    // Measured before resize(), because the strip under the bevel has to keep its height while the
    // form grows with the list.
    const int bottom = bvlBottom ? height() - bvlBottom->y() : scaled(41);
    resize(width(), scaled(4) + y + bottom);
    Button1->setGeometry(scaled(8), height() - bottom + scaled(8), scaled(75), scaled(25));
    SetAnchors(Button1, akLeft | akBottom);
}

void TSelectPictureTypeForm::FormCreate()
{
    TDialogBaseForm::FormCreate();
    Button1->setText(Tr("Alle"));
    Button1->setProperty("Tag", 0);
}

void TSelectPictureTypeForm::Button1Click()
{
    const bool checkAll = Button1->property("Tag").toInt() == 0;
    for (QCheckBox* b : Boxes)
        b->setChecked(checkAll);
    Button1->setText(checkAll ? Tr("Keine") : Tr("Alle"));
    Button1->setProperty("Tag", checkAll ? 1 : 0);
}

void TSelectPictureTypeForm::SetSelectedTypes(quint32 set)
{
    bool all = true;
    for (int n = 0; n < Boxes.size(); ++n) {
        // A set of 5 (binary 101) ticks boxes 0 and 2; bits beyond the last box are ignored.
        Boxes[n]->setChecked(set & (1u << n));
        all = all && Boxes[n]->isChecked();
    }
    Button1->setText(all ? Tr("Keine") : Tr("Alle"));
    Button1->setProperty("Tag", all ? 1 : 0);
}

quint32 TSelectPictureTypeForm::GetSelectedTypes() const
{
    quint32 set = 0;
    for (int n = 0; n < Boxes.size(); ++n)
        if (Boxes[n]->isChecked())
            set |= 1u << n;
    return set;
}
