/*
 * Turns frequency magnitudes into a picture of bars with peak markers. UpdatePeaks collects the
 * highest value per frequency bin, DrawFrame groups the bins into bands and paints them into
 * m_draw, and DrawSpectrum copies that image to the target and clears the bins. Feeding
 * UpdatePeaks between two frames therefore lets short peaks still show in the next one.
 */
#include "player/ui/Spectrum.h"

#include "core/Logging.h"
#include "core/Errors.h"
#include "core/Language.h"

#include <QPainter>
#include <cmath>

namespace {
QColor toQColor(TMmkColor c)
{
    return QColor::fromRgb(QRgb(c));
}
} // namespace

void DrawGradient(QPainter& canvas, const QRect& rect, bool horizontal, int segments, const QList<QColor>& colors)
{
    if (segments <= 0 || colors.size() < segments + 1)
        throw EMelomark(MmkTr("Es müssen mindestens zwei Farben angegeben werden."));
    // Rectangles here keep the exclusive right and bottom edge of the design
    // (rect.right() + 1 - rect.left() is the width it names).
    const int length = horizontal ? rect.width() - 1 : rect.height() - 1;
    const QPen oldPen = canvas.pen();
    const int s = int(std::nearbyint(double(length) / segments));
    for (int i = 0; i < segments; ++i) {
        const int f = (i == segments - 1) ? length - i * s - 1 : s;
        const QColor a = colors[i], b = colors[i + 1];
        for (int r = 0; r <= f; ++r) {
            // A segment of a single line would otherwise divide by zero.
            const double t = f > 0 ? double(r) / f : 0.0;
            const QColor c(int(a.red() + (b.red() - a.red()) * t), int(a.green() + (b.green() - a.green()) * t),
                           int(a.blue() + (b.blue() - a.blue()) * t));
            canvas.setPen(QPen(c, 1, Qt::SolidLine));
            const int pos = i * s + r;
            // The end point of each line is not drawn, as with a line-to.
            if (horizontal)
                canvas.drawLine(rect.left() + pos, rect.top(), rect.left() + pos, rect.top() + rect.height() - 2);
            else
                canvas.drawLine(rect.left(), rect.top() + pos, rect.left() + rect.width() - 2, rect.top() + pos);
        }
    }
    canvas.setPen(oldPen);
}

// Sizes below 1 are raised to 1 so that the images are never null. The fills are needed because a
// new QImage has undefined content.
TSpectrum::TSpectrum(int width, int height)
    : m_width(qMax(1, width)), m_height(qMax(1, height)),
      m_draw(m_width, m_height, QImage::Format_RGB32),
      m_background(m_width, m_height, QImage::Format_RGB32),
      m_gradient(m_width, m_height, QImage::Format_RGB32)
{
    m_draw.fill(Qt::black);
    m_background.fill(Qt::black);
    m_gradient.fill(Qt::black);
    QPainter p(&m_gradient);
    DrawGradient(p, QRect(0, 0, m_width, m_height), false, 2,
                 {QColor(255, 0, 0), QColor(255, 255, 0), QColor(0, 128, 0)});
}

void TSpectrum::UpdatePeaks(const float* magnitudes, int count)
{
    if (!magnitudes)
        return;
    // m_binMax holds 4097 bins; further values are ignored.
    const int n = qMin(count, 4097);
    for (int i = 0; i < n; ++i) {
        const float v = magnitudes[i];
        if (std::isnan(v))
            continue;
        if (v > m_binMax[i])
            m_binMax[i] = v;
    }
}

// Clears the bin maxima only; the falling markers in m_peak and their hold counters keep running
// across frames.
void TSpectrum::ResetPeaks()
{
    std::fill(std::begin(m_binMax), std::end(m_binMax), 0.0f);
}

// Does not reset the bins, so repeated calls keep the maxima until ResetPeaks.
void TSpectrum::DrawFrame(const float* magnitudes, int count, int x, int y)
{
    ++m_frames;
    UpdatePeaks(magnitudes, count);
    QPainter p(&m_draw);
    if (ClearEachFrame) {
        p.fillRect(QRect(0, 0, m_width, m_height), toQColor(BackColor));
        if (UseBackgroundBitmap)
            p.drawImage(0, 0, m_background);
    }
    // BandCount_ is public and can bypass its setter, and m_peak and m_hold end at index 1024.
    const int bands = qBound(1, BandCount_, 1024);
    // Equal steps in log10 make each band wider than the last by the same factor, about 1.25 with
    // 30 bands up to 22050 Hz.
    const double step = (std::log10(HighFreq) - std::log10(30.0)) / bands;
    const double binWidth = HighFreq / 1024.0;
    m_barWidth = m_width / bands;
    int first = 0;
    for (int b = 1; b <= bands; ++b) {
        const double upper = std::pow(10.0, std::log10(30.0) + b * step);
        const int u = int(std::ceil(upper / binWidth));
        try {
            float m = 0;
            // The i == first test gives even the narrowest band one bin. With the default values
            // band 3 has first = 4 but u = 3, and still reads bin 4.
            for (int i = first; i == first || i <= u - 1; ++i) {
                if (i < 0 || i > 4096)
                    break;
                m = std::max(m, std::clamp(m_binMax[i], 0.0f, 1.0f));
            }
            int h = 0;
            const double hv = double(m_height) * m;
            if (std::isfinite(hv))
                h = qMin(int(hv), m_height);
            // A marker above its bar waits 20 frames, then drops by PeakFall pixels per frame. A
            // bar that reaches it lifts it and restarts the wait.
            if (h < m_peak[b]) {
                if (m_hold[b] > 0)
                    --m_hold[b];
                else
                    m_peak[b] -= PeakFall;
            } else {
                m_peak[b] = h;
                m_hold[b] = 20;
            }
            if (m_peak[b] < 0)
                m_peak[b] = 0;
            const int x1 = qBound(0, x + (b - 1) * m_barWidth, m_width);
            // Two columns stay free between bars: at a bar width of 10 and x = 0, band 1 fills
            // columns 0 to 7.
            const int x2 = qBound(0, x + b * m_barWidth - 2, m_width);
            // Drawn before the bar, so a bar standing at its peak covers the marker.
            if (ShowPeak && x2 > x1) {
                p.setPen(QPen(toQColor(PeakColor_), 1));
                const int py = y + m_height - m_peak[b];
                p.drawLine(x1, py, x2 - 1, py);
            }
            const int top = qBound(0, y + m_height - h, m_height);
            const int bottom = qBound(0, y + m_height, m_height);
            if (x2 > x1 && bottom > top) {
                const QRect r(x1, top, x2 - x1, bottom - top);
                // Source and target are the same rectangle, so a pixel's colour depends on its
                // height in the image and not on the bar's length.
                p.drawImage(r, m_gradient, r);
            }
        } catch (...) {
            // A band that fails is left out of this frame.
            LogCaught();
        }
        first = u + 1;
    }
}

void TSpectrum::DrawSpectrum(QPainter* target, const float* magnitudes, int count, float, int left, int top)
{
    DrawFrame(magnitudes, count, left, top);
    // Copied to 0,0 because left and top were already applied inside the image.
    if (target)
        target->drawImage(0, 0, m_draw);
    ResetPeaks();
}
