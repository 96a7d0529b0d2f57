#pragma once
// The edited state of the main window's actions while the tool-bar and
// short-cut dialog is open: one item per action, in the order of the
// window's action list, also for the actions the dialog does not list.
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

struct TConfigItem {
    QString Action;   // the action's object name
    QString Caption;  // as listed: accelerators and a trailing "(…)" removed
    QString Category; // the action's category as designed
    // The stored short-cut code (toolbarcfg::EncodeShortcut); 0 none.
    int ShortCut = 0;
    // The caption names the key ("Umbenennen (F2)"): the key cannot be edited.
    bool HardCoded = false;
    // The short-cut column's text of a hard-coded key: "F2 (*)".
    QString HardCodedText;
    // The code of the key a hard-coded caption names (0 when it names none):
    // no other action may take it.
    int HardCodedKey = 0;
    // Further keys of the action, which the dialog leaves as they are.
    QList<int> OtherKeys;
    int ImageIndex = -1;
    // Listed in the dialog (visible and runs something).
    bool Listed = false;
    // Index of the item's row in the full list; -1 when not listed.
    int FullListRow = -1;
};

class TConfigItemList {
public:
    void Clear() { m_items.clear(); }
    int Count() const { return int(m_items.size()); }
    TConfigItem* GetItem(int index) const;
    TConfigItem* Add();
    // The item of the action (names compared without case); nullptr when none.
    TConfigItem* Find(const QString& action) const;
    int IndexOf(const QString& action) const;
    // The first other item that has this short-cut code or names it in its
    // caption (0 never matches).
    TConfigItem* ShortcutOwner(int shortCut, const TConfigItem* except) const;

private:
    std::vector<std::unique_ptr<TConfigItem>> m_items;
};

// The caption as the dialog lists it: "&&" stays one "&", other "&" go; a
// trailing "(…)" becomes the key text (hardCoded set) and is cut off.
QString CleanActionCaption(const QString& caption, QString* keyText, bool* hardCoded);
// The group shown for an action's category (case-insensitive; unknown
// categories as they stand).
QString GetCategoryCaption(const QString& category);
// A row is listed under a filter when the upper-cased filter occurs in the
// upper-cased caption, or the caption matches the filter as ";"-separated
// masks. An empty filter lists everything.
bool ToolbarFilterMatches(const QString& filter, const QString& caption);
