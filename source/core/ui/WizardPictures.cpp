/*
 * Paints the two wizard pictures from proportions of the requested size and implements the list of
 * page names with its picture. The item offset becomes the list's top viewport margin, and a label
 * lying in that strip shows the picture, so the lines begin below it. Row heights come from
 * measuring each name in bold against the room left by margins and style padding. A resize places
 * the picture again and, when the width changed, measures the rows again.
 */
#include "core/ui/WizardPictures.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <cmath>

QPixmap PaintWizardSidePicture(int width, int height)
{
    // A pixmap without area is null and cannot be painted on, hence at least one pixel each way.
    QPixmap pm(qMax(1, width), qMax(1, height));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient ground(0, 0, 0, height);
    ground.setColorAt(0, QColor(0x1c, 0x35, 0x6b));
    ground.setColorAt(1, QColor(0x3f, 0x72, 0xc2));
    p.fillRect(pm.rect(), ground);

    // A record, partly outside the picture at the lower right.
    const double r = height * 0.62;
    // For 160 × 300 the centre is (128, 270) and the radius 186, so the pixmap's right and bottom
    // edges cut the disc.
    const QPointF c(width * 0.8, height * 0.9);
    QRadialGradient vinyl(c, r);
    vinyl.setColorAt(0, QColor(0x30, 0x30, 0x36));
    vinyl.setColorAt(1, QColor(0x0c, 0x0c, 0x10));
    p.setPen(Qt::NoPen);
    p.setBrush(vinyl);
    p.drawEllipse(c, r, r);
    p.setBrush(Qt::NoBrush);
    for (int i = 1; i <= 6; ++i) {
        p.setPen(QPen(QColor(255, 255, 255, 26), 1));
        // The rings run from 0.51 r to 0.96 r, between the label (0.3 r) and the rim.
        const double g = r * (0.42 + i * 0.09);
        p.drawEllipse(c, g, g);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xe8, 0x8a, 0x2c));
    p.drawEllipse(c, r * 0.3, r * 0.3);
    p.setBrush(QColor(0x1c, 0x35, 0x6b));
    // The extra pixel keeps the hole visible in a small picture.
    p.drawEllipse(c, r * 0.04 + 1, r * 0.04 + 1);

    // Two eighth notes.
    auto note = [&](double x, double y, double s) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 220));
        // The tilt applies to the note's head only; stem and flag are drawn after the restore, in
        // upright coordinates.
        p.save();
        p.translate(x, y);
        p.rotate(-20);
        p.drawEllipse(QPointF(0, 0), s * 0.55, s * 0.38);
        p.restore();
        p.setPen(QPen(QColor(255, 255, 255, 220), qMax(1.0, s * 0.12)));
        const double sx = x + s * 0.48;
        p.drawLine(QPointF(sx, y - s * 0.1), QPointF(sx, y - s * 2.2));
        QPainterPath flag(QPointF(sx, y - s * 2.2));
        flag.cubicTo(QPointF(sx + s * 0.2, y - s * 1.6), QPointF(sx + s * 1.0, y - s * 1.5),
                     QPointF(sx + s * 0.7, y - s * 0.9));
        p.setBrush(Qt::NoBrush);
        p.drawPath(flag);
    };
    const double s = height * 0.075;
    note(width * 0.12, height * 0.66, s);
    note(width * 0.28, height * 0.5, s * 0.8);

    QFont f(QStringLiteral("Sans Serif"));
    // A size in pixels ties the lettering to the picture's height, not to the screen's density:
    // 300 gives 39.
    f.setPixelSize(qMax(8, int(height * 0.13)));
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(width * 0.08, height * 0.06, width * 0.9, height * 0.2), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Melomark"));
    return pm;
}

QPixmap PaintWizardHeaderPicture(int size)
{
    size = qMax(8, size);
    QPixmap pm(size, size);
    // A new pixmap's content is undefined until it is filled.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(size * 0.45, size * 0.55);
    const double r = size * 0.4;
    QRadialGradient disc(c, r);
    disc.setColorAt(0, QColor(0xf4, 0xf6, 0xfa));
    disc.setColorAt(0.6, QColor(0xb9, 0xc8, 0xe2));
    disc.setColorAt(1, QColor(0x6f, 0x8c, 0xc0));
    p.setPen(QPen(QColor(0x3a, 0x55, 0x8c), qMax(1.0, size / 40.0)));
    p.setBrush(disc);
    p.drawEllipse(c, r, r);
    p.setBrush(Qt::white);
    p.drawEllipse(c, r * 0.22, r * 0.22);
    // A sparkle at the upper right: the wizard's step being taken.
    const QPointF s(size * 0.8, size * 0.2);
    // Points at distance a alternate with inner corners at (±b, ±b). At size 48 the star reaches
    // from about 1.4 to 17.8 vertically and so stays inside.
    const double a = size * 0.17, b = size * 0.05;
    QPainterPath star;
    star.moveTo(s.x(), s.y() - a);
    star.lineTo(s.x() + b, s.y() - b);
    star.lineTo(s.x() + a, s.y());
    star.lineTo(s.x() + b, s.y() + b);
    star.lineTo(s.x(), s.y() + a);
    star.lineTo(s.x() - b, s.y() + b);
    star.lineTo(s.x() - a, s.y());
    star.lineTo(s.x() - b, s.y() - b);
    star.closeSubpath();
    p.setPen(QPen(QColor(0xb0, 0x6a, 0x10), qMax(1.0, size / 48.0)));
    p.setBrush(QColor(0xf5, 0xb5, 0x3c));
    p.drawPath(star);
    return pm;
}

TWizardRouteMap::TWizardRouteMap(QWidget* parent) : QListWidget(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);
    setWordWrap(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, QColor(0xe4, 0xec, 0xf8));
    // Base colours the viewport, Window the margins around it; both match so that the map looks
    // like one surface.
    pal.setColor(QPalette::Window, QColor(0xe4, 0xec, 0xf8));
    pal.setColor(QPalette::Highlight, QColor(0xc4, 0xd5, 0xf0));
    pal.setColor(QPalette::HighlightedText, QColor(0x10, 0x20, 0x40));
    setPalette(pal);
    // A child of the list itself, not of its viewport, so the picture stays put when the lines
    // scroll.
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("RoutePicture"));
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TWizardRouteMap::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QListWidget::currentChanged(current, previous);
    // The wizard moves the current line with the list's signals blocked: the
    // bold line follows here, where the selection model reports the change.
    for (int i = 0; i < count(); ++i) {
        QFont f = font();
        // An invalid index has row -1, so without a current line none is bold.
        f.setBold(i == current.row());
        item(i)->setFont(f);
    }
}

void TWizardRouteMap::SetPicture(const QPixmap& picture)
{
    // The unscaled picture is kept, so repeated resizing scales from the original and loses no
    // sharpness.
    m_picture = picture;
    placePicture();
}

void TWizardRouteMap::SetItemOffset(int offset)
{
    m_offset = qMax(0, offset);
    // The page lines keep a little distance from the window's left edge.
    setViewportMargins(qMax(2, m_offset / 16), m_offset, 0, 0);
    placePicture();
}

void TWizardRouteMap::SetItemHeight(int height)
{
    m_itemHeight = qMax(1, height);
    for (int i = 0; i < count(); ++i) {
        // The wizard sets the height after a change of its font.
        QFont f = font();
        // Each item carries a font of its own, which would not follow a new list font by itself.
        f.setBold(i == currentRow());
        item(i)->setFont(f);
    }
    fitLines();
}

QFont TWizardRouteMap::lineFont() const
{
    // Any line can become the current one; measuring all in bold keeps the row heights the same
    // when the current line moves.
    QFont f = font();
    f.setBold(true);
    return f;
}

int TWizardRouteMap::linePadding() const
{
    QStyleOptionViewItem opt;
    initViewItemOption(&opt);
    // Without this flag the style would leave the text out of its size, and the subtraction below
    // would be wrong.
    opt.features |= QStyleOptionViewItem::HasDisplay;
    opt.font = lineFont();
    opt.fontMetrics = QFontMetrics(opt.font);
    opt.text = QStringLiteral("x");
    const QSize s = style()->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), this);
    const QMargins m = viewportMargins();
    // If the style wants 14 pixels for an "x" 8 wide, its padding is 6; a left margin of 12 makes
    // 18.
    return s.width() - opt.fontMetrics.horizontalAdvance(opt.text) + m.left() + m.right() + 2 * frameWidth();
}

int TWizardRouteMap::NeededWidth() const
{
    const QFontMetrics fm(lineFont());
    int text = 0;
    for (int i = 0; i < count(); ++i)
        text = qMax(text, fm.horizontalAdvance(item(i)->text()));
    // At this width the room in fitLines equals the longest text, so no line wraps. An empty list
    // gives the padding alone.
    return text + linePadding();
}

void TWizardRouteMap::fitLines()
{
    const QFontMetrics fm(lineFont());
    const int room = qMax(1, width() - linePadding());
    for (int i = 0; i < count(); ++i) {
        // The item height is meant for one text line; wrapping adds only the extra lines. With
        // height 25 and font height 16, a text wrapped to 32 gets 25 + 32 - 16 = 41.
        int h = m_itemHeight;
        if (fm.horizontalAdvance(item(i)->text()) > room)
            h += fm.boundingRect(QRect(0, 0, room, 10000), Qt::TextWordWrap, item(i)->text()).height() - fm.height();
        // Unchanged rows are skipped, since setting a hint reports a data change to the view.
        if (item(i)->sizeHint().height() != h)
            item(i)->setSizeHint(QSize(0, h));
    }
    doItemsLayout();
}

void TWizardRouteMap::resizeEvent(QResizeEvent* event)
{
    QListWidget::resizeEvent(event);
    placePicture();
    // In a scroll area this event carries the viewport's size, so a new left margin also leads to
    // a new fit.
    if (event->size().width() != event->oldSize().width())
        fitLines();
}

void TWizardRouteMap::placePicture()
{
    const int h = qMax(0, m_offset);
    m_label->setGeometry(0, 0, width(), h);
    if (m_picture.isNull() || h == 0) {
        // Removes a picture shown earlier when the new one is null or the strip has no height.
        m_label->clear();
        return;
    }
    // The picture keeps its proportions and fills the width above the lines.
    m_label->setPixmap(m_picture.scaled(width(), h, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    m_label->raise();
}
