// The density-only parts of form scaling and the icon pickers of controls.
#include "core/ui/FormScaling.h"

#include "core/Logging.h"
#include "core/ui/FormStorage.h"
#include "core/ui/IconSets.h"
#include "core/ui/TreeHelpers.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeView>

namespace {

bool isFontClass(const QWidget* w)
{
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QGroupBox*>(w) ||
           qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QFrame*>(w);
}

} // namespace

void ScaleMenusAndControls(QWidget* form, int newDensity, int oldDensity)
{
    ScaleControls(form, form, newDensity, oldDensity);
}

void ScaleControls(QWidget* form, QWidget* container, int newDensity, int oldDensity)
{
    if (!form || !container)
        return;
    for (QObject* o : container->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow())
            continue;
        try {
            if (auto* tree = qobject_cast<QTreeView*>(w)) {
                ScaleVirtualTree(form, tree, newDensity, oldDensity);
                continue;
            }
            if (auto* bar = qobject_cast<QStatusBar*>(w)) {
                QFont f = form->font();
                bar->setFont(f);
                // Panel widths are fixed up after the form's constraints are
                // back (see ApplyFormScaling): they follow the density alone.
                ScaleControls(form, w, newDensity, oldDensity);
                continue;
            }
            if (auto* tb = qobject_cast<QToolBar*>(w))
                ScaleToolBar(tb, newDensity);
            if (isFontClass(w) && w->testAttribute(Qt::WA_SetFont) && !UsesParentFont(w) &&
                w->font().family().compare(QLatin1String("Tahoma"), Qt::CaseInsensitive) == 0) {
                QFont f = w->font();
                f.setFamily(form->font().family());
                w->setFont(f);
            }
            ScaleControls(form, w, newDensity, oldDensity);
        } catch (const std::exception& e) {
            LogException("ScaleControls", w->objectName(), &e);
        }
    }
}

void ScaleToolBar(QToolBar* toolBar, int density)
{
    if (!toolBar || density <= 0)
        return;
    int tag = toolBar->property("Tag").toInt();
    if (tag <= 0) {
        tag = toolBar->iconSize().height() > 0 ? toolBar->iconSize().height() : 16;
        toolBar->setProperty("Tag", tag);
    }
    const int size = MulDiv(tag, density, 96);
    int list = 16;
    if (size >= 48)
        list = 48;
    else if (size >= 32)
        list = 32;
    else if (size >= 22)
        list = LargeIconSize();
    toolBar->setIconSize(QSize(list, list));
}

int ButtonGlyphSize(int side)
{
    if (side >= 53)
        return 48;
    if (side >= 37)
        return 32;
    if (side >= 27)
        return LargeIconSize();
    return 16;
}

int ImageIconSize(int side)
{
    if (side > 48)
        return 48;
    if (side >= 32)
        return 32;
    if (side >= 22)
        return LargeIconSize();
    return 16;
}

void LoadButtonGlyph(QAbstractButton* button, int index)
{
    if (!button)
        return;
    try {
        const QRect r = button->contentsRect();
        const int size = ButtonGlyphSize(qMin(r.width(), r.height()));
        const QPixmap p = LoadProgramIconPixmap(index, size);
        if (p.isNull())
            return;
        button->setIcon(QIcon(p));
        button->setIconSize(QSize(size, size));
    } catch (...) {
        // A button without its glyph is still usable.
        LogCaught();
    }
}

void LoadIconIntoImage(QLabel* image, int index)
{
    if (!image)
        return;
    try {
        const int size = ImageIconSize(qMin(image->width(), image->height()));
        const QPixmap p = LoadProgramIconPixmap(index, size);
        if (!p.isNull())
            image->setPixmap(p);
    } catch (const std::exception& e) {
        LogException("LoadIconIntoImage", image->objectName(), &e);
    }
}

bool UsesParentFont(const QWidget* control)
{
    if (!control)
        return true;
    if (isFontClass(control) && control->testAttribute(Qt::WA_SetFont))
        return false;
    const QWidget* parent = control->parentWidget();
    return parent ? UsesParentFont(parent) : true;
}

void GetIconTitleFont(QString& name, int& size)
{
    const QFont f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    name = f.family();
    size = f.pointSize() > 0 ? f.pointSize() : 9;
}

int TPopupMenuHelper::MeasureItem(int proposedHeight, const QFontMetrics& metrics)
{
    return qMax(proposedHeight, metrics.boundingRect(QStringLiteral("Wydg")).height() + 4);
}

bool RestoreFormPlacementScaled(QWidget* form, TFormStorage* placement, QWidget* header)
{
    if (!form || !placement)
        return false;
    TScalingGuard guard;
    if (!placement->RestorePlacement())
        return false;
    // The stored bounds were taken on a screen of some density; a screen of
    // another one scales the form once more.
    const int monitor = GetMonitorDpiAt(form->x() + 4, form->y() + 4);
    const int formPpi = GetFormPixelsPerInch(form);
    if (monitor != formPpi && formPpi > 0) {
        const int fs = FontSizeMenu();
        // geometry() is the client area, as the placement stores it; x() and
        // y() would be the frame's corner.
        const QRect g = form->geometry();
        const QRect target(g.x(), g.y(), MulDiv(g.width(), monitor, formPpi), MulDiv(g.height(), monitor, formPpi));
        ApplyFormScaling(form, MulDiv(monitor, fs, 8), MulDiv(formPpi, fs, 8), target, header, monitor, formPpi);
    }
    return true;
}
