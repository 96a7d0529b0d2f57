#pragma once
// The spectrogram canvas of the window layer: a QImage drawn with QPainter in
// Arial 8 pt and the desktop's colours, saved as JPEG, PNG or bitmap.
// Installing it lets the headless analyzer draw spectrograms (on any thread).

// Installs the canvas once; later calls do nothing.
void InstallSpectrogramCanvas();
