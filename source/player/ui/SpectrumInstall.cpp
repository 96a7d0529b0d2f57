/*
 * Registers a factory that builds a TSpectrum of the requested size.
 */
#include "player/ui/Spectrum.h"

void InstallSpectrumPainter()
{
    SetSpectrumPainterFactory([](int width, int height) -> std::unique_ptr<ISpectrumPainter> {
        return std::make_unique<TSpectrum>(width, height);
    });
}
