/*
 * Splits and cleans caption strings by scanning them, each function working on its arguments
 * alone.
 */
#include "core/MenuCaption.h"

void SplitCaption(const QString& text, QString& caption, QString& hint)
{
    const qsizetype open = text.indexOf(QStringLiteral(" ("));
    if (open >= 0 && text.endsWith(QLatin1Char(')'))) {
        caption = text.left(open);
        // For "Play (Ctrl+P)" open is 4 and the size 13, so 13 - 4 - 3 = 6 characters from
        // position 6 are the hint.
        hint = text.mid(open + 2, text.size() - open - 3);
    } else {
        caption = text;
        hint.clear();
    }
}

QString StripMenuAmpersands(const QString& caption)
{
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&')) {
            // A pair yields one ampersand and skips its second half; a lone one is dropped, also
            // at the end.
            if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) {
                out += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        out += caption[i];
    }
    return out;
}

QString ActionCaptionWithoutHint(const QString& caption)
{
    if (!caption.endsWith(QLatin1Char(')')))
        return caption;
    // Without any "(" this is -1, and the text stays whole.
    const qsizetype open = caption.lastIndexOf(QLatin1Char('('));
    // Positions count from 1 in the rule "at position 3 or later".
    if (open + 1 >= 3)
        return caption.left(open).trimmed();
    return caption;
}

QString StripToAlphanumeric(const QString& text)
{
    QString out;
    for (QChar c : text) {
        const ushort u = c.unicode();
        if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z'))
            out += c;
    }
    return out;
}
