#pragma once
// Caption texts of menus and windows: the "Caption (hint)" convention of menu
// items, accelerator ampersands, and names made from captions.
#include <QString>

// "Play (Ctrl+P)" gives caption "Play" and hint "Ctrl+P". A text without
// " (" or without the closing ")" at its end is all caption.
void SplitCaption(const QString& text, QString& caption, QString& hint);
// "&Play" gives "Play", "Rock && Roll" gives "Rock & Roll".
QString StripMenuAmpersands(const QString& caption);
// The caption of an action without its trailing hint: "Als erledigt markieren
// (F6)" gives "Als erledigt markieren"; a text whose last "(" stands before
// its third character stays whole ("(F6)").
QString ActionCaptionWithoutHint(const QString& caption);
// Only 0-9, A-Z and a-z kept ("Lyrics & Info" gives "LyricsInfo").
QString StripToAlphanumeric(const QString& text);
