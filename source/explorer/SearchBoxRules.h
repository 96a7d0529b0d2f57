#pragma once
// The search box's rules that need no window: the size of its glyphs and the
// completion of the last comma-separated part of its text.
#include <QString>
#include <QStringList>

// The glyph size of a box: the smaller of the drop-down button's width + 1
// and height + 1, at least 16; without the button's size (buttonWidth < 0)
// 32 for a box higher than 48, 16 for one lower than 25, else 22.
int SearchGlyphSize(int buttonWidth, int buttonHeight, int boxHeight);
// The icon size whose image list serves a glyph size: 48, 32, 22 or 16.
int SearchGlyphListSize(int glyphSize);

// The outcome of completing a typed text against the items.
struct TMultiCompletion {
    bool Found = false;
    QString Text;       // the box's new text
    int SelStart = 0;   // the completed tail is selected from here to the end
    int ItemIndex = -1; // the item chosen
};
// Completes text against items (case-insensitive prefix): the whole text
// first, else, with a separator in it, the part after the last separator;
// a part that already equals the item before it keeps the typed text.
TMultiCompletion CompleteMultiItem(const QStringList& items, const QString& text, QChar separator = QLatin1Char(','));
