#pragma once
// The drag-and-drop collector's headless parts: which dropped addresses it
// takes (local files that exist; nothing from the network), and its progress
// text.
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

struct TDndDropFiles {
    QStringList Files;    // local files that exist, in drop order
    QStringList Vanished; // local files that are gone
    QStringList Refused;  // addresses that are no local file
};
TDndDropFiles SortDroppedAddresses(const QList<QUrl>& urls);
// The user's text for what a drop left out; empty when it took everything.
QString DndLeftOutText(const TDndDropFiles& drop);

// "1/10 (10%)" for position 0 of maximum 9; "Ermittle Vorschau..." for a
// negative position (the import ended, the preview is being prepared).
QString DndProgressText(int position, int maximum);
