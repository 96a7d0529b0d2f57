/*
 * Resizes a dialog by passing the difference between its old and new size down the widget tree:
 * each control stretches or shifts by its anchors, and a stretched one hands its own growth on to
 * its children.
 */
#include "editing/ui/DesignedSize.h"

#include "core/ui/FormScaling.h"

#include <QWidget>

namespace {

void FollowAnchors(QWidget* parent, int dx, int dy)
{
    for (QWidget* w : parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (w->isWindow())
            continue;
        const TAnchors a = GetAnchors(w);
        QRect g = w->geometry();
        int wx = 0, wy = 0;
        // Anchored on both sides means stretching: with dx 40 a width of 200 becomes 240.
        if ((a & akLeft) && (a & akRight))
            wx = dx;
        else if (a & akRight)
            g.translate(dx, 0);
        if ((a & akTop) && (a & akBottom))
            wy = dy;
        else if (a & akBottom)
            g.translate(0, dy);
        g.setSize(g.size() + QSize(wx, wy));
        if (wx || wy)
            FollowAnchors(w, wx, wy);
        w->setGeometry(g);
    }
}

} // namespace

void ResizeDesigned(QWidget* dialog, int width, int height)
{
    FollowAnchors(dialog, width - dialog->width(), height - dialog->height());
    dialog->resize(width, height);
    RecordAnchorDistances(dialog);
}
