/*
 * Builds a dialog with one check box for each item of a panel and, on OK, shows or hides the
 * widgets of these items to match. SetPanel has to run before the dialog is shown, as it creates
 * the boxes; a toggle changes only m_states, so Cancel leaves the panel as it was. Boxes, states
 * and items are matched by index, so the panel's items must keep their order until OkClick has
 * run.
 */
#include "ConfigAutoArrangePanelForm.h"

#include "core/ui/SmallControls.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TConfigAutoArrangePanelForm::TConfigAutoArrangePanelForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TConfigAutoArrangePanelForm"));
    setWindowTitle(tr("Suchfelder anpassen"));
    auto* lay = new QVBoxLayout(this);
    m_area = new QWidget(this);
    m_area->setObjectName(QStringLiteral("PanelBoxes"));
    new QVBoxLayout(m_area);
    m_area->layout()->setContentsMargins(qRound(24 * logicalDpiX() / 96.0), 0, 8, 0);
    m_area->layout()->setSpacing(0);
    lay->addWidget(m_area);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &TConfigAutoArrangePanelForm::OkClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    lay->addWidget(buttons);
}

void TConfigAutoArrangePanelForm::SetPanel(TAutoArragnePanel* panel)
{
    m_panel = panel;
    // The old boxes go first, so a second call for another panel does not add to the earlier list;
    // a null panel leaves the dialog empty.
    qDeleteAll(m_boxes);
    m_boxes.clear();
    m_states.clear();
    if (!panel)
        return;
    const int rowHeight = qRound(18 * logicalDpiY() / 96.0);
    for (int i = 0; i < panel->Count(); ++i) {
        TControlItem* item = panel->Item(i);
        // isHidden reports only a hide asked for on the widget itself, so a group still counts as
        // shown while its window is not on screen. An item without an edit starts unchecked.
        const bool visible = item->Edit && !item->Edit->isHidden();
        const QString caption = item->Label ? item->Label->text() : (item->Edit ? item->Edit->objectName() : QString());
        auto* box = new QCheckBox(caption, m_area);
        box->setObjectName(QStringLiteral("cbGroup%1").arg(i));
        box->setChecked(visible);
        box->setMinimumHeight(rowHeight);
        m_area->layout()->addWidget(box);
        m_boxes << box;
        m_states << visible;
        // The index is captured by value, as the loop variable is gone when the box is toggled.
        connect(box, &QCheckBox::toggled, this, [this, i](bool on) { m_states[i] = on; });
    }
    adjustSize();
}

void TConfigAutoArrangePanelForm::OkClick()
{
    if (m_panel)
        for (int i = 0; i < m_panel->Count() && i < m_states.size(); ++i) {
            TControlItem* item = m_panel->Item(i);
            for (QWidget* w : {item->Edit.data(), static_cast<QWidget*>(item->Label.data()), item->Button.data()})
                if (w)
                    w->setVisible(m_states.at(i));
        }
    accept();
}
