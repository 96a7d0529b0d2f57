#pragma once
// What the about box tells about the program and the libraries it runs
// with: each line a name and its version (or why there is none).
#include <QList>
#include <QPair>
#include <QString>

// "Melomark", "Datum", "Qt", "SQLite", "TagLib", "FFmpeg", "libcurl", in this order.
QList<QPair<QString, QString>> AboutVersions();
