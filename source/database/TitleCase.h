#pragma once
// Title case: every word starts with a capital letter, the rest is lower
// case; optional word lists put chosen words back into a fixed spelling.
#include <QStringList>

class TTitleCase {
public:
    // Entry i of the search list is looked for in the prepared text; the
    // inner part (without first and last character) of replacement entry i
    // replaces the match. Both empty unless a caller fills them.
    QStringList SearchList;
    QStringList ReplaceList;

    // skipWordLists 0 applies the word lists, any other value skips them.
    QString Convert(const QString& text, int skipWordLists = 0) const;
};

// A text in one of the case modes of the import and the wording tools:
// 1 lower case, 2 upper case, 3 first letter capital and the rest lower,
// 4 title case without the word lists, 5 title case with them. Any other
// mode answers the text as it is.
QString ConvertToCaseMode(const QString& text, int mode, const TTitleCase& titleCase);
