#pragma once
// The store of the auto-correct rules: the table "userdictionary" of the
// library and the backup text file (UTF-16LE with BOM, one rule a line:
// search text, replacement, stored type 1..4, field kinds, case flag "-1"/"0",
// each followed by a tab; "\\", "\r", "\n", "\t" escaped).
#include "editing/SearchItem.h"

#include <QList>
#include <QString>

class TSearchTypesDao {
public:
    // Every stored rule in row order. A rule that does not compile is still
    // listed (IsValid false) so that the editor can show and mark it; an
    // unknown stored type raises.
    static void LoadAll(TSearchItemList& list);
    // The new row id, also set on the rule.
    static qint64 InsertRule(TSearchItem& rule);
    // Raises "Dictionary with ID n not found for update." when the row is gone.
    static void UpdateRule(const TSearchItem& rule);
    static void DeleteRows(const QList<qint64>& rowIds);
    static void DeleteAll();

    static void BackupToFile(const QString& fileName);
    // Appends the rules of every line that parses; false when the file
    // cannot be read.
    static bool LoadFromFile(const QString& fileName, TSearchItemList& list);
    // Replaces every stored rule by the file's; nothing happens when the file
    // does not exist. All or nothing: a failure leaves the old rules.
    static void RestoreFromFile(const QString& fileName);

    static QString RuleToLine(const TSearchItem& rule);
    // False when the line holds no rule (fewer than five fields, unknown type).
    static bool ParseLine(const QString& line, TSearchItem& rule);

    // Stored type (1..4) from a search type (0..3) and back; raise on others.
    static int StoredType(int searchType);
    static int SearchTypeOf(int storedType);
    static QString Escape(const QString& text);
    static QString Unescape(const QString& text);
    // "dictionary.txt" in the data folder.
    static QString DefaultBackupFile();
};

// Makes the merge engine's shared rule manager load its rules from the
// library (rules that do not compile are skipped and logged).
void InstallSearchRulesLoader();
// The caption of a search type ("Jedes Vorkommen", …) in the current language.
QString SearchTypeCaption(int searchType);
