#pragma once
// The clean-up rules of the "Schreibweise bereinigen" tool: checksum and
// identifier suffixes, web addresses, brackets, special characters, leading
// and trailing characters of chosen sets, and double blanks. Clean runs the
// switched-on rules in rounds until a round changes nothing.
#include <QString>

class TCleanTitels {
public:
    TCleanTitels();

    // The cleaned text; may be empty (the tools then keep the input).
    QString Clean(const QString& text) const;

    bool RemoveChecksumOn = false;
    bool RemoveUrlsOn = false;
    bool RemoveBracketsOn = false;
    bool RemoveTextInBrackets = false;
    bool RemoveSpecialOn = false;
    bool RemoveLeadingOn = true;
    bool RemoveTrailingOn = true;
    bool RemoveDoubleBlanksOn = true;
    QString SpecialChars;
    QString LeadingChars;
    QString TrailingChars;

    void SetRemoveChecksum(bool v) { RemoveChecksumOn = v; }
    void SetRemoveUrls(bool v) { RemoveUrlsOn = v; }
    void SetRemoveBrackets(bool v) { RemoveBracketsOn = v; }
    void SetRemoveTextInBrackets(bool v) { RemoveTextInBrackets = v; }
    void SetRemoveSpecial(bool v) { RemoveSpecialOn = v; }
    void SetRemoveLeading(bool v) { RemoveLeadingOn = v; }
    void SetRemoveTrailing(bool v) { RemoveTrailingOn = v; }
    void SetRemoveDoubleBlanks(bool v) { RemoveDoubleBlanksOn = v; }
    void SetSpecialChars(const QString& v) { SpecialChars = v; }
    void SetLeadingChars(const QString& v) { LeadingChars = v; }
    void SetTrailingChars(const QString& v) { TrailingChars = v; }

    static QString DefaultSpecialChars();
    static QString DefaultLeadingChars();
    static QString DefaultTrailingChars();

    // The single rules, each on its own.
    static QString RemoveChecksum(const QString& text);
    static QString RemoveUrls(const QString& text);
    QString RemoveBrackets(const QString& text) const;
    QString RemoveSpecialChars(const QString& text) const;
    QString RemoveLeadingTrailing(const QString& text) const;
    static QString RemoveDoubleBlanks(const QString& text);

    static bool IsTimeText(const QString& s);
    static bool IsHexText(const QString& s);
    static bool IsDashedId(const QString& s);
    static bool IsPrefixedId(const QString& s);
};
