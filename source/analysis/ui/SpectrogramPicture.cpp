/*
 * Draws spectrograms into an in-memory QImage and registers a factory, so that code which knows
 * just ISpectrogramCanvas gets such a canvas. Fills, lines and text go through a QPainter that
 * lives for one call, while single pixels and XOR lines write the image rows directly. Font and
 * colours are fixed when a canvas is created.
 */
#include "analysis/ui/SpectrogramPicture.h"

#include "analysis/SpectrogramCanvas.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPalette>

#include <atomic>

namespace {

class TImageCanvas : public ISpectrogramCanvas {
public:
    TImageCanvas(int width, int height)
        : m_image(width, height, QImage::Format_RGB32), m_font(QStringLiteral("Arial")), m_metrics(m_font)
    {
        m_font.setPointSize(8);
        // QFontMetrics does not follow later changes of the font, so it is rebuilt after the size
        // is set; otherwise measured and drawn text would differ.
        m_metrics = QFontMetrics(m_font);
        const QPalette pal = QGuiApplication::palette();
        m_colors[int(TCanvasColor::Window)] = pal.color(QPalette::Base);
        m_colors[int(TCanvasColor::WindowText)] = pal.color(QPalette::Text);
        m_colors[int(TCanvasColor::Highlight)] = pal.color(QPalette::Highlight);
        m_colors[int(TCanvasColor::Black)] = Qt::black;
        m_image.fill(m_colors[0]);
    }

    int TextWidth(const QString& text) const override { return m_metrics.horizontalAdvance(text); }
    int TextHeight() const override { return m_metrics.height(); }

    // Right and bottom edges are exclusive: (0, 0, 10, 5) fills columns 0 to 9 and rows 0 to 4.
    void FillRect(int x1, int y1, int x2, int y2, TCanvasColor color) override
    {
        if (x2 <= x1 || y2 <= y1)
            return;
        QPainter p(&m_image);
        p.fillRect(QRect(x1, y1, x2 - x1, y2 - y1), m_colors[int(color)]);
    }

    void Line(int x1, int y1, int x2, int y2, TCanvasColor color) override
    {
        QPainter p(&m_image);
        p.setPen(QPen(m_colors[int(color)], 1));
        p.drawLine(x1, y1, x2, y2);
    }

    // Drawing the same line twice restores the pixels. The ends may come in either order and the
    // larger one is excluded: 5 and 2 touch columns 2 to 4. Writing to the row bypasses QPainter's
    // clipping, so the limits are checked here.
    void XorLine(int x1, int y, int x2, TCanvasColor color) override
    {
        if (y < 0 || y >= m_image.height())
            return;
        const QRgb c = m_colors[int(color)].rgb() & 0xFFFFFF;
        auto* row = reinterpret_cast<QRgb*>(m_image.scanLine(y));
        for (int x = std::max(0, std::min(x1, x2)); x < std::min(m_image.width(), std::max(x1, x2)); ++x)
            row[x] = 0xFF000000u | ((row[x] ^ c) & 0xFFFFFF);
    }

    void Text(int x, int y, const QString& text, TCanvasColor color) override
    {
        QPainter p(&m_image);
        p.setFont(m_font);
        p.setPen(m_colors[int(color)]);
        // drawText expects the baseline while y is the top of the text, hence the added ascent.
        p.drawText(QPoint(x, y + m_metrics.ascent()), text);
    }

    void SetPixel(int x, int y, unsigned rgb) override
    {
        if (x < 0 || y < 0 || x >= m_image.width() || y >= m_image.height())
            return;
        reinterpret_cast<QRgb*>(m_image.scanLine(y))[x] = 0xFF000000u | rgb;
    }

    bool Save(const QString& fileName, TPictureFormat format) override
    {
        switch (format) {
        case TPictureFormat::Jpeg:
            return m_image.save(fileName, "JPEG", 100);
        case TPictureFormat::Png:
            return m_image.save(fileName, "PNG", 0); // 0: the strongest compression
        default:
            return m_image.save(fileName, "BMP");
        }
    }

private:
    QImage m_image;
    QFont m_font;
    QFontMetrics m_metrics;
    // Indexed by TCanvasColor, whose values must therefore stay within 0 to 3.
    QColor m_colors[4];
};

} // namespace

void InstallSpectrogramCanvas()
{
    static std::atomic<bool> installed{false};
    if (installed.exchange(true))
        return;
    SetSpectrogramCanvasFactory([](int width, int height) -> std::unique_ptr<ISpectrogramCanvas> {
        return std::make_unique<TImageCanvas>(width, height);
    });
}
