#pragma once
// Gives a designed dialog another size before its own controls are placed:
// the controls it has already (header, bottom panel, buttons) follow their
// anchors as they would when the user resizes the window.
class QWidget;

void ResizeDesigned(QWidget* dialog, int width, int height);
