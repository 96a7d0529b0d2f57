#pragma once
class QWidget;

// Gives a dialog of the dialog bases another design size before it is shown:
// its direct controls move and stretch as their anchors say, and the anchors
// are measured anew for later resizes.
void ResizeDesignedDialog(QWidget* dialog, int width, int height);
