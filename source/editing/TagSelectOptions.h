#pragma once
// The choice of the tag selection window how chosen tags are combined: all
// of them (and) or any of them (or). Kept in the library's settings
// (section Settings, value TagDefaultAndOperator).
struct TTagSelectOptions {
    bool AndOperator = false;

    static TTagSelectOptions Load();
    void Save() const;
};
