/*
 * Works out glyph sizes and text completions as plain functions without shared state. The result
 * of SearchGlyphSize can go straight into SearchGlyphListSize, which picks the image list to draw
 * from.
 */
#include "SearchBoxRules.h"

#include <algorithm>

int SearchGlyphSize(int buttonWidth, int buttonHeight, int boxHeight)
{
    if (buttonWidth < 0 || buttonHeight < 0) {
        if (boxHeight > 48)
            return 32;
        if (boxHeight < 25)
            return 16;
        return 22;
    }
    // A button of 24 by 30 gives 25, which SearchGlyphListSize maps to 22.
    return std::max(16, std::min(buttonWidth + 1, buttonHeight + 1));
}

int SearchGlyphListSize(int glyphSize)
{
    // Rounds down to the nearest list size, so 47 gives 32; below 22 the answer is 16.
    if (glyphSize >= 48)
        return 48;
    if (glyphSize >= 32)
        return 32;
    if (glyphSize >= 22)
        return 22;
    return 16;
}

namespace {
// The first match in list order wins. An empty prefix would match the first item, so the caller
// returns before passing one.
int firstStartingWith(const QStringList& items, const QString& prefix)
{
    for (int i = 0; i < items.size(); ++i)
        if (items.at(i).startsWith(prefix, Qt::CaseInsensitive))
            return i;
    return -1;
}
} // namespace

TMultiCompletion CompleteMultiItem(const QStringList& items, const QString& text, QChar separator)
{
    TMultiCompletion r;
    // The early returns without a match leave this: the typed text, nothing selected, Found false.
    r.Text = text;
    r.SelStart = int(text.size());
    if (text.isEmpty())
        return r;
    const int whole = firstStartingWith(items, text);
    if (whole >= 0) {
        r.Found = true;
        r.ItemIndex = whole;
        // The item's own spelling replaces the typed one: "ab" becomes "Abba" with SelStart 2,
        // selecting "ba".
        r.Text = items.at(whole);
        r.SelStart = int(text.size());
        return r;
    }
    const int sep = int(text.lastIndexOf(separator));
    if (sep < 0)
        return r;
    QString tail = text.mid(sep + 1);
    const bool hadSpace = tail.startsWith(QLatin1Char(' '));
    while (tail.startsWith(QLatin1Char(' ')))
        tail.remove(0, 1);
    if (tail.isEmpty())
        return r;
    const int part = firstStartingWith(items, tail);
    if (part < 0)
        return r;
    const QString item = items.at(part);
    const QString head = text.left(sep);
    r.Found = true;
    r.ItemIndex = part;
    // For "Abba, ab" the match repeats the item before the separator, so the text stays although
    // Found is true.
    if (head.trimmed().compare(item, Qt::CaseInsensitive) == 0) {
        r.Text = text;
        r.SelStart = int(text.size());
        return r;
    }
    // Several spaces after the separator shrink to one: "Abba,  qu" becomes "Abba, Queen" with
    // SelStart 8, six for the prefix and two for the typed tail.
    const QString prefix = head + separator + (hadSpace ? QStringLiteral(" ") : QString());
    r.Text = prefix + item;
    r.SelStart = int(prefix.size() + tail.size());
    return r;
}
