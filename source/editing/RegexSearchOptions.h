#pragma once
// The stored choices of "Suchen und Ersetzen (Regex)" (section Settings of
// the library's settings). The expression and the replacement are kept as
// the histories of their boxes.
struct TRegexSearchOptions {
    int Field = 0;        // RegexSearchField: the column searched
    bool Replace = false; // MRUReplace
    bool Global = false;  // RegexSearchGlobal: the whole library instead of the selection

    static TRegexSearchOptions Load();
    void Save() const;
};
