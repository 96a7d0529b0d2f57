#include "maintenance/ui/CleanUpImages.h"

#include "core/ui/IconSets.h"
#include "import/CleanUpReview.h"

#include <QApplication>
#include <QHash>
#include <QPainter>

namespace {

// A drawn stand-in for a mark, warning or status picture that the icon set
// lacks, so that the comparison stays visible.
QPixmap DrawnImage16(int index)
{
    QString glyph;
    QColor colour;
    switch (index) {
    case cmSmaller: glyph = QStringLiteral("<"); colour = QColor(200, 0, 0); break;
    case cmEqual: glyph = QStringLiteral("="); colour = QColor(0, 140, 0); break;
    case cmGreater: glyph = QStringLiteral(">"); colour = QColor(0, 90, 200); break;
    case 65: glyph = QStringLiteral("?"); colour = Qt::darkGray; break;
    case 64: glyph = QStringLiteral("+"); colour = QColor(0, 140, 0); break;
    case 71: glyph = QStringLiteral("\u2022"); colour = Qt::darkGray; break;
    default: glyph = QStringLiteral("!"); colour = QColor(200, 0, 0); break;
    }
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    QFont f = QApplication::font();
    f.setBold(true);
    f.setPixelSize(14);
    painter.setFont(f);
    painter.setPen(colour);
    painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, glyph);
    return p;
}

} // namespace

QPixmap CleanUpImage16(int index)
{
    if (index < 0)
        return QPixmap();
    // Painting asks for the same few pictures over and over.
    // Kept to the end: pictures must not outlive the application object.
    static auto* cache = new QHash<int, QPixmap>;
    auto it = cache->find(index);
    if (it == cache->end()) {
        QPixmap p = LoadProgramIconPixmap(index, 16);
        it = cache->insert(index, p.isNull() ? DrawnImage16(index) : p);
    }
    return it.value();
}

