/*
 * Shows a rating as five stars and reports clicks through OnRate. The mouse position becomes a
 * hover value, which takes precedence over the stored rating until the pointer leaves. A click
 * leaves m_rating as it is; a new rating arrives through SetRating.
 */
#include "player/ui/StarBox.h"

#include "player/RatingStars.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {
// Ten points, 36 degrees apart, alternate between the outer and inner radius, starting at the top
// tip.
QPainterPath starPath(double left, double top, double size)
{
    QPainterPath p;
    const double cx = left + size / 2, cy = top + size / 2, outer = size / 2, inner = outer * 0.45;
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 ? inner : outer;
        const double a = -M_PI / 2 + i * M_PI / 5;
        const QPointF pt(cx + r * std::cos(a), cy + r * std::sin(a));
        if (i == 0)
            p.moveTo(pt);
        else
            p.lineTo(pt);
    }
    p.closeSubpath();
    return p;
}
} // namespace

TStarBox::TStarBox(QWidget* parent) : QWidget(parent)
{
    // Without tracking, moves would arrive only while a button is held.
    setMouseTracking(true);
    setMinimumSize(stars::StripLeft + stars::StripWidth + 4, 20);
}

void TStarBox::SetRating(double rating)
{
    m_rating = rating;
    update();
}

void TStarBox::SetBlank(bool blank)
{
    m_blank = blank;
    update();
}

int TStarBox::ShownHalfStars() const
{
    if (m_blank)
        return 0;
    // A negative m_hover means that the pointer is not over the strip.
    return m_hover >= 0 ? stars::HoverHalfStars(m_hover) : stars::HalfStars(m_rating);
}

void TStarBox::HoverAt(int x)
{
    if (ReadOnly)
        return;
    m_hover = stars::HoverAt(x);
    update();
}

void TStarBox::ClickAt(int x)
{
    if (ReadOnly || m_blank)
        return;
    // Updates the hover first, so the reported rating matches this x even if no move came before.
    HoverAt(x);
    if (OnRate)
        OnRate(stars::RatingOfHover(m_hover));
}

void TStarBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (m_blank)
        return;
    p.setRenderHint(QPainter::Antialiasing);
    const double top = std::trunc(height() / 2.0 - stars::StarWidth / 2.0);
    QPainterPath all;
    for (int i = 0; i < 5; ++i)
        all.addPath(starPath(stars::StripLeft + i * stars::StarWidth, top, stars::StarWidth));
    p.fillPath(all, QColor(190, 190, 190));
    const int w = stars::BlendWidth(ShownHalfStars());
    if (w > 0) {
        p.save();
        // The gold stars are the same path clipped to the rated width, which allows half stars.
        p.setClipRect(QRectF(stars::StripLeft, 0, w, height()));
        p.fillPath(all, QColor(255, 190, 0));
        p.restore();
    }
}

void TStarBox::mouseMoveEvent(QMouseEvent* event) { HoverAt(int(event->position().x())); }

void TStarBox::mouseReleaseEvent(QMouseEvent* event) { ClickAt(int(event->position().x())); }

void TStarBox::leaveEvent(QEvent*)
{
    // Brings the stored rating back into view.
    m_hover = -1;
    update();
}
