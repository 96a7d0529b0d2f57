#pragma once
// The comment of a physical CD (where it is kept, say), prefilled from a
// running counter and a format such as "CD %d". The number goes in where the
// format holds the literal token "%d"; the rest of the format is plain text,
// never a printf format.
#include <QString>

// The format with every "%d" replaced by the counter.
QString FormatCDComment(const QString& format, int counter);
// The counter dialog shows "%" where the format has "%d" …
QString CDCommentEditText(const QString& format);
// … and stores "%d" for every "%" the user typed.
QString CDCommentFormat(const QString& editText);
// A whole number not below 0.
bool ParseCDCounter(const QString& text, int& counter);

struct TCDCommentSettings {
    // The library's settings (section Settings): CDID and CDFMT.
    int Counter = 1;
    QString Format = QStringLiteral("CD %d");
    // Settings/EditBarcodeComment: the comment dialog is shown.
    bool Edit = true;

    static TCDCommentSettings Load();
    void SaveCounter() const;
    void SaveEdit() const;
};
