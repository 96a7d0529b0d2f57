#pragma once
// Gives a dialog built on the 444 x 371 dialog frame its own client size
// before it is shown, moving the frame's anchored parts (buttons, bevel) at
// once: a hidden widget gets its resize event only when it is shown, after
// the form has measured its anchors again.
class QWidget;

void ResizeDialog(QWidget* dialog, int width, int height);
