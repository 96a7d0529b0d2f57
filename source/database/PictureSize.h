#pragma once
// The largest width and height of a picture (the settings ResizeX and
// ResizeY) in pixels. The settings dialog, the cover wizard and the settings
// store keep to this one range; the key table's bounds are checked against it.
constexpr int PictureSizeMin = 64;
constexpr int PictureSizeMax = 4096;
