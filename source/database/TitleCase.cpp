/*
 * Capitalises the letter after each separator and then lets word lists restore fixed spellings.
 * Convert keeps two strings with matching positions: result receives the capitals, while work
 * stays lower case with most separators turned into blanks, so that one search entry fits a word
 * whatever punctuation surrounds it. ConvertToCaseMode picks between this and the plain case
 * changes.
 */
#include "database/TitleCase.h"

namespace {

bool IsSeparator(QChar c)
{
    static const QString separators = QStringLiteral(" !\"&'()*+-./:<=>?[\\]_");
    return separators.contains(c);
}

} // namespace

QString TTitleCase::Convert(const QString& text, int skipWordLists) const
{
    QString result = text.toLower();
    // The extra blank lets an entry that ends in a blank match the last word too.
    QString work = result + QLatin1Char(' ');
    const int n = int(result.size());
    for (int i = 0; i < n; ++i) {
        if (i == 0)
            result[0] = result[0].toUpper();
        const QChar c = result[i];
        if (!IsSeparator(c))
            continue;
        // Parentheses stay visible to the word lists: "a-b(c" is searched as "a b(c ".
        if (c != QLatin1Char('(') && c != QLatin1Char(')'))
            work[i] = QLatin1Char(' ');
        if (i == n - 1)
            continue;
        // The t of don't stays small, the T of 'til does not.
        const bool innerApostrophe = c == QLatin1Char('\'') && i > 0 && result[i - 1] != QLatin1Char(' ');
        if (!innerApostrophe)
            result[i + 1] = result[i + 1].toUpper();
    }
    if (skipWordLists != 0)
        return result;
    // Entries without a partner in the other list are ignored.
    const int lists = int(qMin(SearchList.size(), ReplaceList.size()));
    for (int i = 0; i < lists; ++i) {
        const QString& search = SearchList.at(i);
        const QString& replacement = ReplaceList.at(i);
        if (search.isEmpty())
            continue;
        const int innerLength = int(replacement.size()) - 2;
        int j = int(work.indexOf(search));
        while (j >= 0) {
            // Mark this occurrence used so the next search moves on.
            for (int k = j; k <= j + int(replacement.size()) - 3 && k < work.size(); ++k)
                work[k] = QChar(0x00FF);
            if (innerLength > 0 && j + 1 < result.size()) {
                // Exactly as many characters are put in as taken out, which keeps the positions of
                // result and work aligned.
                const int count = qMin(innerLength, int(result.size()) - (j + 1));
                result.replace(j + 1, count, replacement.mid(1, count));
            }
            const int next = int(work.indexOf(search));
            // A replacement shorter than three characters marks nothing, so the same match would
            // come back forever.
            if (next == j)
                break;
            j = next;
        }
    }
    return result;
}

QString ConvertToCaseMode(const QString& text, int mode, const TTitleCase& titleCase)
{
    switch (mode) {
    case 1:
        return text.toLower();
    case 2:
        return text.toUpper();
    // Only the first character of the whole text is raised: "don GIOVANNI" becomes "Don giovanni".
    case 3: {
        QString r = text.toLower();
        if (!r.isEmpty())
            r[0] = r.at(0).toUpper();
        return r;
    }
    case 4:
        return titleCase.Convert(text, 1);
    case 5:
        return titleCase.Convert(text, 0);
    default:
        return text;
    }
}
