#pragma once
// The 16-pixel pictures of the duplicate review (compare marks, status,
// warnings) by their index in the program's icon set; a picture the set
// lacks is drawn as a coloured sign, so that the comparison stays visible.
#include <QPixmap>

QPixmap CleanUpImage16(int index);
