#pragma once
// The stored choices of "Feldübergreifende Änderung" (section
// Settings\ModifyTags of the library's settings). The expressions themselves
// are kept as the histories of their boxes.
#include <QString>

#include <optional>

struct TTagModifyStoredOptions {
    int SourceField = 2;
    int TargetField = 3;
    int PresetId = 1;     // SourceOptionID: the preset chosen last (0 user-defined)
    int TargetOption = 0; // 0..4 as TTagModifyOptions::TargetOption; anything else 0
    bool ReplaceSource = true;
    // Unset while the library holds no choice: the dialog then keeps what
    // the preset set up (off for the user-defined preset).
    std::optional<bool> UsePart;
    QString ReplaceSeparator = QStringLiteral(" ");

    static TTagModifyStoredOptions Load();
    // UsePart is written as off when unset.
    void Save() const;
};
