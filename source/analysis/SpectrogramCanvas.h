#pragma once
// The picture a spectrogram is drawn on. The headless analyzer decides every
// pixel, line and label; a canvas renders them and writes the picture file.
// The window layer installs the canvas of its pictures
// (InstallSpectrogramCanvas in analysis/ui/SpectrogramPicture.h); without one,
// spectrograms cannot be drawn and say so.
#include <QString>

#include <functional>
#include <memory>

// The desktop colours a picture uses (the canvas maps them).
enum class TCanvasColor { Window, WindowText, Highlight, Black };

enum class TPictureFormat { Bitmap, Jpeg, Png };

class ISpectrogramCanvas {
public:
    virtual ~ISpectrogramCanvas() = default;
    // Arial 8 pt.
    virtual int TextWidth(const QString& text) const = 0;
    virtual int TextHeight() const = 0;
    // The rectangle x1 <= x < x2, y1 <= y < y2.
    virtual void FillRect(int x1, int y1, int x2, int y2, TCanvasColor color) = 0;
    // A one-pixel line from (x1, y1) to (x2, y2), the end point excluded.
    virtual void Line(int x1, int y1, int x2, int y2, TCanvasColor color) = 0;
    // A horizontal line whose pixels are XORed with the colour.
    virtual void XorLine(int x1, int y, int x2, TCanvasColor color) = 0;
    // Text with its top-left corner at (x, y), transparent background.
    virtual void Text(int x, int y, const QString& text, TCanvasColor color) = 0;
    // 0xRRGGBB; pixels outside the picture are ignored.
    virtual void SetPixel(int x, int y, unsigned rgb) = 0;
    // JPEG with quality 100, PNG with compression level 9, else a bitmap file.
    virtual bool Save(const QString& fileName, TPictureFormat format) = 0;
};

using TSpectrogramCanvasFactory = std::function<std::unique_ptr<ISpectrogramCanvas>(int width, int height)>;
void SetSpectrogramCanvasFactory(TSpectrogramCanvasFactory factory);
// nullptr when no canvas is installed.
std::unique_ptr<ISpectrogramCanvas> CreateSpectrogramCanvas(int width, int height);
