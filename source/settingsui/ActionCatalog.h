#pragma once
// The catalogue of the main window's commands: the 278 actions of its one
// action list with category, designed caption and hint, the keys the action
// list carries, the image indexes given at creation, and the entries of the
// main menu and the pop-up menus. Captions are German source texts
// (translated in the context "TMainForm"); a trailing "(…)" names a key that
// the keyboard handling maps and that menus show right-aligned.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

struct TActionDef {
    const char* Name;
    const char* Category;
    const char* Caption;
    const char* Hint;
};

struct TMenuDef {
    const char* Menu;    // MainMenu, PopupMenuTree, …
    const char* Name;    // empty for separators and placeholders
    int Level;           // 0: top-level entry of the menu
    const char* Caption; // nullptr: the bound action's caption
    const char* Action;  // empty: no action bound
    const char* Click;   // own click handler, empty when none
    int Tag;
    bool Hidden;
    bool Checked;
    bool Separator;
    bool Placeholder; // designed dummy entries that run-time code replaces
};

struct TCategoryDef {
    const char* Name;
    int Count;
};

const TActionDef* ActionCatalog(int* count);
const TMenuDef* MenuCatalog(int* count);
const TCategoryDef* ActionCategories(int* count);

// The keys of an action or menu entry as the action list carries them
// (Qt's portable text, "Ctrl+Shift+F"); empty when none.
QStringList CatalogShortcuts(const QString& itemName);
// The command a catalogue key runs: for a menu entry bound to an action that
// action, otherwise the item itself (an action, or an entry with a click of
// its own).
QString CatalogShortcutOwner(const QString& itemName);
// Every key of the catalogue with the command it runs, in catalogue order;
// a key belongs to one command.
QList<QPair<QString, QString>> CatalogShortcutTable();
// The keys that run a command (an action's own keys and those of the menu
// entries bound to it); the window registers each once, on the command.
QStringList CatalogCommandShortcuts(const QString& command);
// The image index SetIconIndex gives an action or entry; -1 when none.
int CatalogImageIndex(const QString& itemName);
// The design-time state of an action.
bool CatalogDesignEnabled(const QString& actionName);
bool CatalogDesignVisible(const QString& actionName);
// The Tag an action carries at design time (ratings 100…10, others 0).
int CatalogDesignTag(const QString& actionName);

// The key hint of a caption: the text of a trailing "(…)" when its "(" stands
// after position 5, else empty ("Umbenennen (F2)" gives "F2").
QString CaptionKeyHint(const QString& caption);
// Strips the trailing key hint as StripCaptionHint does ("Als erledigt
// markieren (F6)" gives "Als erledigt markieren ", the blank kept).
QString StripCaptionHint(const QString& caption);
// A German key hint in Qt's portable form ("Strg+Umsch+F" gives
// "Ctrl+Shift+F", "Entf" gives "Del"); empty when it names no key.
QString KeyHintToPortable(const QString& hint);
