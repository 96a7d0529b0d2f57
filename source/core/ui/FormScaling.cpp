/*
 * Keeps controls at their distances from the parent's edges and rescales whole forms for a new
 * density or menu font size. SetAnchors stores anchors and distances as dynamic properties and
 * puts one shared event filter on the parent, which repositions the children on every resize.
 * ScaleForm, ScaleFormToRect and ScaleFormOnDpiChange lead to ApplyFormScaling, which suspends
 * that filter's work, scales each control itself and records the distances afresh. Code that moves
 * a control anchored right or bottom by hand must do the same recording, or the next resize undoes
 * the move.
 */
#include "core/ui/FormScaling.h"

#include "core/Logging.h"
#include "core/ProgramState.h"
#include "core/Registry.h"
#include "core/ui/FormStorage.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QFrame>
#include <QStatusBar>
#include <cmath>

// While this is true ScaleFormOnDpiChange returns at once.
bool ScalingInProgress = false;

namespace {

const char* const kAnchors = "mmkAnchors";
const char* const kRightDist = "mmkAnchorRight";
const char* const kBottomDist = "mmkAnchorBottom";
const char* const kPpi = "mmkPixelsPerInch";
const char* const kHost = "mmkAnchorHost";

// Applies to the whole program: while set, resizes leave the anchored children of every form
// alone.
bool g_anchorsSuspended = false;
std::optional<bool> g_hideHeaderOverride;

void applyAnchors(QWidget* parent)
{
    if (g_anchorsSuspended)
        return;
    const QSize ps = parent->size();
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow())
            continue;
        const QVariant a = w->property(kAnchors);
        // A child that never went through SetAnchors is left to its layout or its fixed place.
        if (!a.isValid())
            continue;
        const int anchors = a.toInt();
        QRect g = w->geometry();
        const int rd = w->property(kRightDist).toInt();
        const int bd = w->property(kBottomDist).toInt();
        // A button at x = 355, 81 wide, in a 444-pixel parent has a right distance of 8. When the
        // parent grows to 500 it moves to 500 - 8 - 81 = 411. With akLeft as well its left edge
        // stays and the width changes instead, never below 0.
        if (anchors & akRight) {
            if (anchors & akLeft)
                g.setWidth(qMax(0, ps.width() - rd - g.left()));
            else
                g.moveLeft(ps.width() - rd - g.width());
        }
        if (anchors & akBottom) {
            if (anchors & akTop)
                g.setHeight(qMax(0, ps.height() - bd - g.top()));
            else
                g.moveTop(ps.height() - bd - g.height());
        }
        if (g != w->geometry())
            w->setGeometry(g);
    }
}

class TAnchorFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize) {
            if (auto* w = qobject_cast<QWidget*>(watched))
                applyAnchors(w);
        }
        // The filter sees the event before the widget's own resizeEvent, though size() is new by
        // then; false lets the event go on.
        return false;
    }
};

TAnchorFilter* anchorFilter()
{
    // Owned by qApp, so the application object must exist before the first SetAnchors.
    static TAnchorFilter* f = new TAnchorFilter(qApp);
    return f;
}

void recordOne(QWidget* w)
{
    QWidget* p = w->parentWidget();
    if (!p || w->isWindow())
        return;
    // QRect::right() is x + width - 1, hence the extra 1: for x = 355 and width 81 it is 435, and
    // 444 - 435 - 1 gives 8.
    w->setProperty(kRightDist, p->width() - w->geometry().right() - 1);
    w->setProperty(kBottomDist, p->height() - w->geometry().bottom() - 1);
}

// Size limits put aside during scaling. The QPointer turns null when the widget is destroyed
// meanwhile.
struct TSavedConstraints {
    QPointer<QWidget> w;
    QSize min, max;
};

void collectWidgets(QWidget* container, QList<QWidget*>& out)
{
    // Direct children first, then each child's own children.
    QList<QWidget*> direct;
    for (QObject* o : container->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow())
            direct << w;
    out << direct;
    for (QWidget* w : direct)
        collectWidgets(w, out);
}

int scaleValue(int v, int m, int d)
{
    return MulDiv(v, m, d);
}

// Tries the screen under the centre, then the one under the top left corner; an invalid rectangle
// means that both lie off every screen.
QRect availableRectFor(const QRect& r)
{
    QScreen* s = QGuiApplication::screenAt(r.center());
    if (!s)
        s = QGuiApplication::screenAt(r.topLeft());
    if (!s)
        return QRect();
    QRect a = s->availableGeometry();
    return a.isValid() ? a : s->geometry();
}

} // namespace

// Rounds halves away from zero: 5 * 1 / 2 gives 3 and -5 * 1 / 2 gives -3. A zero divisor gives 0,
// where the Windows function of this name gives -1.
int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return 0;
    const double v = double(a) * double(b) / double(c);
    return int(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
}

// The distances are taken from the present geometry, so control and parent should have their sizes
// before this call.
void SetAnchors(QWidget* control, TAnchors anchors)
{
    if (!control)
        return;
    control->setProperty(kAnchors, anchors);
    recordOne(control);
    QWidget* p = control->parentWidget();
    if (p && !p->property(kHost).toBool()) {
        p->installEventFilter(anchorFilter());
        p->setProperty(kHost, true);
    }
}

TAnchors GetAnchors(const QWidget* control)
{
    const QVariant a = control ? control->property(kAnchors) : QVariant();
    // Null and never anchored controls count as left and top, which means they stay put.
    return a.isValid() ? a.toInt() : akLeftTop;
}

void RecordAnchorDistances(QWidget* root)
{
    QList<QWidget*> all;
    collectWidgets(root, all);
    for (QWidget* w : all)
        if (w->property(kAnchors).isValid())
            recordOne(w);
}

int GetFormPixelsPerInch(const QWidget* form)
{
    const QVariant v = form ? form->property(kPpi) : QVariant();
    return v.isValid() ? v.toInt() : 96;
}

void SetFormPixelsPerInch(QWidget* form, int ppi)
{
    if (form)
        form->setProperty(kPpi, ppi);
}

int FontSizeMenu()
{
    const int v = RegistryReadIntegerDefault(QStringLiteral("Settings"), QStringLiteral("FontSizeMenu"), DesignDialogFontSize);
    // A size of 0 or less would collapse every window; the design size stands in.
    return v > 0 ? v : DesignDialogFontSize;
}

QString FontNameMenu()
{
    return RegistryReadStringDefault(QStringLiteral("Settings"), QStringLiteral("FontNameMenu"),
                                     QApplication::font().family());
}

bool HideDialogHeader()
{
    // A set override wins even when it is false; only nullopt lets the stored setting count.
    if (g_hideHeaderOverride)
        return *g_hideHeaderOverride;
    return RegistryReadBoolDefault(QStringLiteral("Settings"), QStringLiteral("HideDialogHeader"), false);
}

void SetHideDialogHeaderOverride(std::optional<bool> value)
{
    g_hideHeaderOverride = value;
}

int GetMenuPixelsPerInch(const QWidget* form)
{
    // Menu size 8 is the neutral value: at 96 ppi a size of 10 gives 96 * 10 / 8 = 120.
    return MulDiv(GetFormPixelsPerInch(form), FontSizeMenu(), 8);
}

void ScaleForm(QWidget* form, int newDensity, int oldDensity, QWidget* header)
{
    ScaleFormToRect(form, newDensity, oldDensity, std::nullopt, header);
}

void ScaleFormToRect(QWidget* form, int newDensity, int oldDensity, const std::optional<QRect>& rect, QWidget* header)
{
    int m = newDensity;
    const int d = std::abs(oldDensity);
    const int fs = FontSizeMenu();
    // The font size enters the new density only: from 96 to 144 at size 10 the ratio becomes 180
    // to 96. A negative old density switches this factor off and counts by its absolute value.
    if (fs != 8 && oldDensity > 0)
        m = MulDiv(newDensity, fs, 8);
    ApplyFormScaling(form, m, d, rect, header, newDensity, GetFormPixelsPerInch(form));
}

int HideControlAndShrinkForm(QWidget* form, QWidget* control)
{
    if (!form || !control)
        return 0;
    const int h = control->height();
    if (h <= 0)
        return h;
    // Saved instead of simply cleared at the end, because ApplyFormScaling calls this with the
    // anchors already suspended.
    const bool wasSuspended = g_anchorsSuspended;
    g_anchorsSuspended = true;
    control->hide();
    for (QObject* o : form->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow() || w == control)
            continue;
        w->move(w->x(), w->y() - h);
    }
    QWidget* parent = control->parentWidget();
    // With a nested header the frame around it has just moved up by h with the other children;
    // cutting its height by h as well, 68 - 68 = 0 for the dialog header, leaves no gap.
    if (parent && parent != form && qobject_cast<QFrame*>(parent))
        parent->resize(parent->width(), qMax(0, parent->height() - h));
    const QSize minS = form->minimumSize();
    // Lowered first, since the old minimum could stop the resize that follows.
    form->setMinimumSize(minS.width(), qMax(0, minS.height() - h));
    form->resize(form->width(), form->height() - h);
    g_anchorsSuspended = wasSuspended;
    RecordAnchorDistances(form);
    return h;
}

// mEff / d is the ratio for geometry and fonts and may contain the menu font size; newDensity and
// formDensity are the plain densities, used for status-bar panels and ScaleMenusAndControls.
// Without a rect the form is placed around its old centre.
void ApplyFormScaling(QWidget* form, int mEff, int d, const std::optional<QRect>& rect, QWidget* header,
                      int newDensity, int formDensity)
{
    if (!form)
        return;
    const bool visible = form->isVisible();
    if (visible)
        form->setUpdatesEnabled(false);
    if (mEff <= 0 && d <= 0) {
        // Painting was switched off above and must come back on this early way out too.
        if (visible)
            form->setUpdatesEnabled(true);
        return;
    }
    const QRect oldBounds = form->geometry();
    QList<QWidget*> all;
    collectWidgets(form, all);
    // Status-bar panels follow the density alone: their design widths are
    // taken before the form's pass scales them with the font size as well.
    struct TPanelWidth {
        QPointer<QWidget> w;
        int min, max, width;
    };
    QList<TPanelWidth> panels;
    for (QWidget* w : all)
        if (qobject_cast<QStatusBar*>(w->parentWidget()))
            panels.append({w, w->minimumWidth(), w->maximumWidth(), w->width()});
    QList<TSavedConstraints> constraints;
    constraints.append({form, form->minimumSize(), form->maximumSize()});
    for (QWidget* w : all)
        constraints.append({w, w->minimumSize(), w->maximumSize()});
    // Constraints would stop the resize below; they come back scaled.
    for (const auto& c : constraints) {
        c.w->setMinimumSize(0, 0);
        c.w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    const int controlsOld = formDensity > 0 ? formDensity : d;
    g_anchorsSuspended = true;
    int removed = 0;
    try {
        // Done before scaling, so the removed height is in old pixels and is scaled further down.
        if (header && HideDialogHeader())
            removed = HideControlAndShrinkForm(form, header);
        if (mEff != d && d > 0) {
            for (QWidget* w : all) {
                // Positions are relative to the parent, so one ratio fits every nesting level.
                // This holds only while the anchors are suspended; otherwise a resized parent
                // would shift its children a second time.
                const QRect g = w->geometry();
                w->setGeometry(scaleValue(g.x(), mEff, d), scaleValue(g.y(), mEff, d), scaleValue(g.width(), mEff, d),
                               scaleValue(g.height(), mEff, d));
                // Other widgets inherit the form's font, which is scaled once after the loop.
                if (w->testAttribute(Qt::WA_SetFont)) {
                    QFont f = w->font();
                    if (f.pixelSize() > 0)
                        f.setPixelSize(qMax(1, scaleValue(f.pixelSize(), mEff, d)));
                    else if (f.pointSizeF() > 0)
                        f.setPointSizeF(f.pointSizeF() * mEff / d);
                    w->setFont(f);
                }
            }
            QFont ff = form->font();
            if (ff.pixelSize() > 0)
                ff.setPixelSize(qMax(1, scaleValue(ff.pixelSize(), mEff, d)));
            else if (ff.pointSizeF() > 0)
                ff.setPointSizeF(ff.pointSizeF() * mEff / d);
            ff.setFamily(FontNameMenu());
            form->setFont(ff);
            SetFormPixelsPerInch(form, newDensity);
            ScaleMenusAndControls(form, newDensity, controlsOld);
        }
    } catch (const std::exception& e) {
        LogException("ApplyFormScaling", form->objectName(), &e);
    }
    // Repeated because the block above does not get to it when the ratio is 1 or an exception
    // comes first.
    SetFormPixelsPerInch(form, newDensity);
    g_anchorsSuspended = false;
    for (const auto& c : constraints) {
        if (!c.w)
            continue;
        // QWIDGETSIZE_MAX stands for no limit and must not be scaled into a real one.
        auto sc = [&](int v) { return v >= QWIDGETSIZE_MAX ? QWIDGETSIZE_MAX : scaleValue(v, mEff, qMax(1, d)); };
        int minH = sc(c.min.height()), maxH = sc(c.max.height());
        if (c.w == form && removed > 0) {
            minH = qMax(0, minH - removed);
            if (maxH < QWIDGETSIZE_MAX && maxH > 0)
                maxH = qMax(0, maxH - removed);
        }
        c.w->setMinimumSize(sc(c.min.width()), minH);
        c.w->setMaximumSize(sc(c.max.width()), maxH);
    }
    if (mEff != d && d > 0 && newDensity > 0 && controlsOld > 0) {
        // Runs after the limits are restored and replaces their result. At 96 ppi with menu size
        // 10 a panel 100 wide was scaled to 125 with everything else and returns to 100 here.
        auto sd = [&](int v) { return v >= QWIDGETSIZE_MAX ? QWIDGETSIZE_MAX : MulDiv(v, newDensity, controlsOld); };
        for (const auto& p : panels) {
            if (!p.w)
                continue;
            p.w->setMinimumWidth(sd(p.min));
            p.w->setMaximumWidth(sd(p.max));
            p.w->resize(sd(p.width), p.w->height());
        }
    }
    QRect target;
    // Worked out from the bounds before the header went. At a ratio of 120 to 96 a height of 371
    // becomes 464, the removed 68 become 85, and 379 remain.
    const int newW = (mEff != d && d > 0) ? scaleValue(oldBounds.width(), mEff, d) : oldBounds.width();
    const int newH = ((mEff != d && d > 0) ? scaleValue(oldBounds.height(), mEff, d) : oldBounds.height()) -
                     ((mEff != d && d > 0) ? scaleValue(removed, mEff, d) : removed);
    if (rect) {
        target = *rect;
    } else {
        // A form keeps its centre when it grows, then stays inside the work area.
        target = QRect(oldBounds.left() - (newW - oldBounds.width()) / 2,
                       oldBounds.top() - (newH - oldBounds.height()) / 2, newW, newH);
        const QRect area = availableRectFor(target);
        if (area.isValid()) {
            target = FitRectOntoArea(target, QMargins(), area, QSize(), false);
        } else {
            // With no screen found, the form is at least kept from negative coordinates.
            target.moveTo(qMax(0, target.left()), qMax(0, target.top()));
        }
    }
    // The form's own size change must not move the anchored children: they are
    // scaled already.
    g_anchorsSuspended = true;
    form->setGeometry(target);
    g_anchorsSuspended = false;
    RecordAnchorDistances(form);
    if (visible) {
        form->setUpdatesEnabled(true);
        form->update();
    }
}

int GetMonitorDpiAt(int x, int y)
{
    // A point off every screen falls back to the primary screen, and without a usable value 96 is
    // returned.
    QScreen* s = QGuiApplication::screenAt(QPoint(x, y));
    if (!s)
        s = QGuiApplication::primaryScreen();
    if (!s)
        return 96;
    const int dpi = qRound(s->logicalDotsPerInchX());
    return dpi > 0 ? dpi : 96;
}

void ScaleFormOnDpiChange(QWidget* form, int newDensity, const QRect& suggested)
{
    if (!form || ScalingInProgress)
        return;
    TScalingGuard guard;
    const int old = GetFormPixelsPerInch(form);
    if (old == newDensity || newDensity <= 0)
        return;
    const QRect g = form->geometry();
    const QRect target(g.left(), g.top(), MulDiv(g.width(), newDensity, old), MulDiv(g.height(), newDensity, old));
    // The form already contains the font size, and ScaleFormToRect multiplies it into the new
    // density. Putting it into the old one as well cancels it: from 96 to 144 at size 10 this is
    // 180 to 120, a plain 1.5.
    ScaleFormToRect(form, newDensity, MulDiv(old, FontSizeMenu(), 8), target, nullptr);
    // A valid suggested rectangle has the last word over the target computed here.
    if (suggested.isValid())
        form->setGeometry(suggested);
}

// Moves and stretches the controls inside `parent` for its change of size,
// and so on inwards.
static void FollowAnchors(QWidget* parent, int dx, int dy)
{
    for (QWidget* w : parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (w->isWindow())
            continue;
        const TAnchors a = GetAnchors(w);
        QRect g = w->geometry();
        int wx = 0, wy = 0;
        // Anchored on both sides a control grows by dx, on the right alone it shifts by dx,
        // otherwise it stays.
        if ((a & akLeft) && (a & akRight))
            wx = dx;
        else if (a & akRight)
            g.translate(dx, 0);
        if ((a & akTop) && (a & akBottom))
            wy = dy;
        else if (a & akBottom)
            g.translate(0, dy);
        g.setSize(g.size() + QSize(wx, wy));
        // Inner controls come before setGeometry. In the other order, a resize event delivered by
        // setGeometry would let the filter place them first, and this step would then move them
        // again.
        if (wx || wy)
            FollowAnchors(w, wx, wy);
        w->setGeometry(g);
    }
}

// Moves the controls itself because Qt holds back the resize event of a window not yet shown, so
// the filter cannot act in time. From 444 x 371 to 500 x 400 the changes are 56 and 29, and an OK
// button at (266, 334) goes to (322, 363).
void ResizeDesignedDialog(QWidget* dialog, int width, int height)
{
    // The differences come from the present size, so this has to run before the resize.
    FollowAnchors(dialog, width - dialog->width(), height - dialog->height());
    dialog->resize(width, height);
    RecordAnchorDistances(dialog);
}
